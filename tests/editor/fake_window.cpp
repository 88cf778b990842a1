/*
 * Gives the editor tests their environment: it initialises the layers, makes editors and keeps
 * them until it is destroyed, and fills them with text. The test editor lists its lines along
 * either direction of the chain, so a test can check both sets of links. Editors come either as a
 * bare control with a handle or also set up with a width and height.
 */
#include "fake_window.h"

#include "cli/initialisation.h"
#include "editor/initialisation.h"
#include "forms/initialisation.h"

namespace km::test {

std::vector<std::string> TTestEditor::Zeilen() const {
    std::vector<std::string> zeilen;
    std::int32_t n = 0;
    // The count bounds the walk, so a chain that runs in a circle still ends. One line beyond the
    // count is let through, which makes an overlong chain show up in the comparison.
    for (PLine p = ErsteZeileLesen(); p && n <= ZeilenanzahlLesen(); p = p->Nachfolger, ++n)
        zeilen.emplace_back(*ZeilentextZeiger(p));
    return zeilen;
}

std::vector<std::string> TTestEditor::ZeilenRueckwaerts() const {
    std::vector<std::string> zeilen;
    std::int32_t n = 0;
    // Each text goes in at the front, so the result is in document order and can be compared with
    // Zeilen directly.
    for (PLine p = LetzteZeileLesen(); p && n <= ZeilenanzahlLesen(); p = p->Vorgaenger, ++n)
        zeilen.emplace(zeilen.begin(), *ZeilentextZeiger(p));
    return zeilen;
}

// Returns the position behind the inserted text, but leaves Cursorzeile on the line where the
// insertion began; moving the cursor is up to the caller.
TLineX TTestEditor::TextEinfuegen(std::string_view text, bool markieren) {
    if (text.empty() || !Cursorzeile) return {Cursorzeile, Spalte};
    if (AuswahlmodusLesen() == smColumnBlock) markieren = false;
    ArbeitszeileSichern();
    PLine anfang = Cursorzeile;
    if (markieren) {
        BlockzeilenLoeschen();
        Dokument->Block.Anfang = {Cursorzeile, Spalte};
    }
    std::string vorn(*ZeilentextZeiger(anfang));
    std::string rest;
    // Columns start at 1, so column 4 splits "abcdef" into "abc" and "def". If the cursor stands
    // beyond the text, the front part is padded with blanks up to it.
    const auto schnitt = static_cast<std::size_t>(Spalte - 1);
    if (vorn.size() > schnitt) rest = vorn.substr(schnitt);
    vorn.resize(schnitt, ' ');
    PLine aktuell = anfang;
    while (true) {
        const auto ende = text.find("\r\n");
        if (ende == std::string_view::npos) break;
        ZeilentextSpeichern(aktuell, vorn + std::string(text.substr(0, ende)));
        aktuell = ZeileAnlegen(aktuell);
        vorn.clear();
        text.remove_prefix(ende + 2);
    }
    vorn += std::string(text);
    // Taken before the rest is added: "x", a line break and "y" at column 2 of "ab" give "ax" and
    // "yb", with the end at column 2.
    const TLineX endpunkt{aktuell, static_cast<std::int32_t>(vorn.size()) + 1};
    ZeilentextSpeichern(aktuell, vorn + rest);
    if (markieren) Dokument->Block.Ende = endpunkt;
    BlockspaltenBegrenzen();
    BlockzeilenSetzen();
    BlockAnzeigeSetzen(true);
    AlleScrollbarsAktualisieren();
    ZeilenbereichGeaendert(anfang, aktuell);
    Cursorzeile = anfang;
    GeaendertSetzen(true);
    return endpunkt;
}

tUmgebung::tUmgebung() {
    BasisInitialisieren();
    FensterschichtInitialisieren();
    EditorbereichInitialisieren();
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

// An empty list changes nothing; pass one empty string to get an empty document.
void TextSetzen(TTestEditor& editor, const std::vector<std::string>& zeilen) {
    if (zeilen.empty()) return;
    while (editor.ZeilenanzahlLesen() > 1) editor.ZeileLoeschen(editor.ZeilenanzahlLesen());
    editor.ZeilentextSetzen(1, zeilen[0]);
    for (std::size_t i = 1; i < zeilen.size(); ++i) editor.ZeileAnhaengen(zeilen[i]);
    // Filling the text must not count as an edit, so undo list and changed mark are reset last.
    editor.UndolisteLeeren();
    editor.GeaendertSetzen(false);
}

}  // namespace km::test
