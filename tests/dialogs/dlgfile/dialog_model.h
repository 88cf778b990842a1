// Small dialogs built in code for the evaluation tests, and what a user does to them.
#pragma once

#include <string>

#include "dialogs/dlgfile/dialog_document.h"
#include "dialogs/dlgfile/element_variables.h"

namespace km::test {

inline tDialogelement Element(const std::string& name, kmpTyp typ, const std::string& definition) {
    tDialogelement e;
    e.Eig.Name = name;
    e.Eig.Typ = typ;
    e.Eig.Definition = definition;
    e.Eig.Sichtbar = true;
    e.Beschriftung = definition;
    return e;
}

// The user types into an edit field.
inline void Eintippen(tDialogdokument& d, const std::string& name, const std::string& text) {
    tDialogelement* e = ElementSuchen(d, name);
    e->Beschriftung = text;
    EVcaptionsAktualisieren(d, e);
}

// The user picks entry i of a combo box or radio group.
inline void Waehlen(tDialogdokument& d, const std::string& name, int i) {
    tDialogelement* e = ElementSuchen(d, name);
    e->Auswahlindex = i;
    if (ElementartVon(e->Eig.Typ) == tDialogelementart::Auswahlliste) e->Beschriftung = e->Eintraege.at(i);
    EVcaptionsAktualisieren(d, e);
}

}  // namespace km::test
