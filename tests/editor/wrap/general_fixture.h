// A general editor for the tests: the texts and separators the language layer gives
// in the program, here fixed short German words.
#pragma once

#include <string>

#include "editor/general_editor.h"

namespace km::test {

class TAllgemeinerTestEditor : public TGeneralEditor {
public:
    using TGeneralEditor::TGeneralEditor;
    void WeitereAnsichtOeffnen() override {}
    char Tausendertrennzeichen() const override { return '.'; }
    char Dezimaltrennzeichen() const override { return ','; }
    void MeldungSpalteEinfuegen(std::string& t) override { t = "Spalte?"; }
    void MeldungKeineSpalte(std::string& t) override { t = "keine Spalte"; }
    void MeldungDateiGeaendert(std::string& t) override { t = "geaendert"; }
    void MeldungKeineTextdatei(std::string& t) override { t = "keine Textdatei"; }
    void MeldungNichtVeraendert(std::string& t) override { t = "nicht veraendert"; }
    void StrgName(std::string& t) override { t = "Strg"; }
    void MeldungSchreibgeschuetzt(std::string& t) override { t = "schreibgeschuetzt"; }
    void MeldungDocNurLesen(std::string& t) override { t = "nur lesen"; }
    void MeldungDruckfehler(std::string& t) override { t = "Druckfehler"; }
};

}  // namespace km::test
