#include "fake_window.h"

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

void TTestEditor::ScrollbarBereichSetzen(tScrollbar leiste, std::int32_t minimum, std::int32_t maximum,
                                         std::int32_t seite) {
    std::int32_t* ziel = leiste == tScrollbar::Horizontal ? HBereich : VBereich;
    ziel[0] = minimum;
    ziel[1] = maximum;
    ziel[2] = seite;
}

void TTestEditor::ScrollbarPositionSetzen(tScrollbar leiste, std::int32_t position) {
    (leiste == tScrollbar::Horizontal ? HPosition : VPosition) = position;
}

std::int32_t TTestEditor::MeldungsfensterZeigen(const std::string& text, std::int32_t art, std::int32_t knoepfe) {
    Meldungen.push_back({text, art, knoepfe});
    if (Antworten.empty()) return 1;
    const std::int32_t antwort = Antworten.front();
    Antworten.pop_front();
    return antwort;
}

std::int32_t TTestEditor::MeldungsfensterZeigenBei(const std::string& text, std::int32_t art, std::int32_t knoepfe,
                                                   std::int32_t links, std::int32_t oben, std::int32_t /*breite*/,
                                                   std::int32_t /*hoehe*/) {
    const std::int32_t antwort = MeldungsfensterZeigen(text, art, knoepfe);
    Meldungen.back().links = links;
    Meldungen.back().oben = oben;
    return antwort;
}

bool TTestEditor::ZwischenablageTextSetzen(const std::string& utf8) {
    if (!ZwischenablageOffen) return false;
    Zwischenablage = utf8;
    return true;
}

bool TTestEditor::ZwischenablageTextLesen(std::string& utf8) {
    if (!ZwischenablageOffen) return false;
    utf8 = Zwischenablage;
    return true;
}

void TextSetzen(TTestEditor& editor, const std::vector<std::string>& zeilen) {
    if (zeilen.empty()) return;
    editor.ZeilentextSetzen(1, zeilen[0]);
    for (std::size_t i = 1; i < zeilen.size(); ++i) editor.ZeileAnhaengen(zeilen[i]);
    editor.UndolisteLeeren();
    editor.GeaendertSetzen(false);
}

}  // namespace km::test
