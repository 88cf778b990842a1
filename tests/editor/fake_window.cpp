#include "fake_window.h"

#include "cli/initialisation.h"
#include "forms/initialisation.h"

namespace km::test {

std::vector<std::string> TTestEditor::Zeilen() const {
    std::vector<std::string> zeilen;
    std::int32_t n = 0;
    for (PLine p = ErsteZeileLesen(); p && n <= ZeilenanzahlLesen(); p = p->Nachfolger, ++n)
        zeilen.push_back(*ZeilentextZeiger(p));
    return zeilen;
}

std::vector<std::string> TTestEditor::ZeilenRueckwaerts() const {
    std::vector<std::string> zeilen;
    std::int32_t n = 0;
    for (PLine p = LetzteZeileLesen(); p && n <= ZeilenanzahlLesen(); p = p->Vorgaenger, ++n)
        zeilen.insert(zeilen.begin(), *ZeilentextZeiger(p));
    return zeilen;
}

TLineX TTestEditor::TextEinfuegen(std::string_view text, bool /*markieren*/) {
    std::int32_t n = Zeilennummer;
    bool erste = true;
    while (true) {
        const auto ende = text.find("\r\n");
        const std::string_view zeile = text.substr(0, ende);
        if (erste)
            ZeilentextSetzen(n, std::string(ZeilentextVon(Cursorzeile)) + std::string(zeile));
        else
            ZeileEinfuegen(++n, zeile);
        erste = false;
        if (ende == std::string_view::npos) break;
        text.remove_prefix(ende + 2);
    }
    return {ZeileNachNummer(n), 1};
}

tUmgebung::tUmgebung() {
    BasisInitialisieren();
    FensterschichtInitialisieren();
}

tUmgebung::~tUmgebung() {
    // Further views first, the owners last, each the reverse of its making.
    while (!editoren_.empty()) editoren_.pop_back();
}

TTestEditor& tUmgebung::Control() {
    editoren_.emplace_back(Erzeugen<TTestEditor>(nullptr));
    TTestEditor& e = *editoren_.back();
    e.GrenzenSetzen(0, 0, 600, 400);
    e.HandleSicherstellen();
    return e;
}

TTestEditor& tUmgebung::Editor(std::int32_t breite, std::int32_t hoehe) {
    TTestEditor& e = Control();
    e.Einrichten(breite, hoehe);
    return e;
}

std::size_t tUmgebung::Neuzeichnungen(const TTestEditor& e) {
    const tNativAttrappe* nativ = Attrappe.NativVon(e);
    return nativ ? nativ->Ungueltige.size() : 0;
}

void TextSetzen(TTestEditor& editor, const std::vector<std::string>& zeilen) {
    if (zeilen.empty()) return;
    while (editor.ZeilenanzahlLesen() > 1) editor.ZeileLoeschen(editor.ZeilenanzahlLesen());
    editor.ZeilentextSetzen(1, zeilen[0]);
    for (std::size_t i = 1; i < zeilen.size(); ++i) editor.ZeileAnhaengen(zeilen[i]);
    editor.UndolisteLeeren();
    editor.GeaendertSetzen(false);
}

}  // namespace km::test
