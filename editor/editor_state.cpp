// The document's state flags, the message boxes through which the editor asks the
// user, the clipboard exchange and the default column colouring.
#include <algorithm>

#include "base/text/code_pages.h"
#include "editor/editor.h"

namespace km {

bool TEditor::NurLesenPruefen() {
    return Dokument->NurLesen;
}

bool TEditor::NurLesenLesen() const {
    return Dokument->NurLesen;
}

void TEditor::NurLesenSetzen(bool nurLesen) {
    Dokument->NurLesen = nurLesen;
}

void TEditor::GeaendertSetzen(bool geaendert) {
    Dokument->Geaendert = geaendert;
}

void TEditor::AnzeigeAnsiSetzen(bool ansi) {
    // The font is edited as a copy, so nothing changes on the canvas until CanvasSchriftSetzen
    // hands it over.
    tSchrift schrift = CanvasSchriftLesen();
    schrift.Groesse = 12;
    if (!ansi) {
        schrift.Zeichensatz = 255;
        schrift.Name = "Terminal";
    }
    CanvasSchriftSetzen(schrift);
    Dokument->AnzeigeAnsi = ansi;
}

void TEditor::DateiUtf8Setzen(bool utf8) {
    Dokument->DateiUtf8 = utf8;
}

void TEditor::FehlerZeigen(const std::string& text) {
    MeldungsfensterZeigen(text, 1, 4);
}

std::int32_t TEditor::FrageZeigen(const std::string& text, std::int32_t art, std::int32_t knoepfe) {
    return MeldungsfensterZeigen(text, art, knoepfe);
}

// Places the question above or below the cell at Fensterzeile and Fensterspalte, so that the box
// does not cover that cell. An answer other than 6 or 7 is turned into 2, so callers have three
// cases to handle.
std::int32_t TEditor::ErsetzenBestaetigen() {
    constexpr std::int32_t breite = 350;
    constexpr std::int32_t hoehe = 130;
    std::int32_t x = 0;
    std::int32_t yUnten = 0;
    PunktAusFensterposition(Fensterzeile, Fensterspalte, x, yUnten);
    // The cell's top edge, measured down from the top of the client area.
    std::int32_t y = ClienthoeheLesen() - yUnten - Zeichenhoehe;
    ClientZuBildschirm(x, y);
    // Needs the screen coordinates from ClientZuBildschirm. With y at 200 the box starts at 200 -
    // 130 = 70, above the cell; with y at 100 it would not fit there and, for a character height
    // of 16, starts at 116, right below the cell.
    const std::int32_t oben = y - hoehe >= 0 ? y - hoehe : y + Zeichenhoehe;
    const std::int32_t rechts = BildschirmbreiteLesen();
    // With x at 1700 on a screen 1920 wide the box would end at 2050, so it moves left to 1570.
    if (x + breite > rechts) x = rechts - breite;
    const std::int32_t antwort = MeldungsfensterZeigenBei(
        Sprachtext("Diese Zeichenkette ersetzen?", "Replace this string?"), 11, 2, x, oben, breite, hoehe);
    return antwort == 6 || antwort == 7 ? antwort : 2;
}

void TEditor::DateinameSetzen(const std::string& name) {
    // The document must still hold the old name here, because it is passed on as the first
    // argument; setting the same name again reports nothing.
    if (name != Dokument->Dateiname) DateinameGeaendert(Dokument->Dateiname, name);
    Dokument->Dateiname = name;
}

void TEditor::SpaltenfarbenErmitteln(PLine /*zeile*/, std::vector<TColorIndex>& farben,
                                     std::vector<std::uint8_t>& attribute, std::int32_t erste, std::int32_t letzte) {
    // Both ends belong to the range, and an invalid range leaves the vectors untouched. They only
    // ever grow: columns 2 to 4 on empty vectors make 5 entries, of which the loop fills the last
    // three.
    if (erste < 0 || letzte < erste) return;
    const auto groesse = static_cast<std::size_t>(letzte) + 1;
    if (farben.size() < groesse) farben.resize(groesse);
    if (attribute.size() < groesse) attribute.resize(groesse);
    for (std::int32_t i = erste; i <= letzte; ++i) {
        farben[static_cast<std::size_t>(i)] = {0, 1};
        attribute[static_cast<std::size_t>(i)] = 0;
    }
}

std::string TEditor::ZeilentextVon(PLine zeile) const {
    const std::string* text = ZeilentextZeiger(zeile);
    // A line without a text pointer gives an empty string, which the caller cannot tell from an
    // empty line.
    return text ? *text : std::string();
}

void TEditor::AutosaveZaehlen() {
    // Counting edits toward an automatic save belongs to file saving; with the interval
    // this system leaves at -1 no edit ever triggers a save.
}

// ---- Clipboard ----

bool TEditor::ZwischenablageSetzen(tTextblock& block) {
    // Converting a copy keeps the caller's block unchanged when the clipboard refuses the text.
    std::string text = block;
    if (!text.empty() && text.back() == '\0') text.pop_back();
    TextpufferZuUtf8(text);
    if (!ZwischenablageTextSetzen(text)) {
        FehlerZeigen(Sprachtext("Zugriff auf das ClipBoard verweigert", "Could not access clipboard") + ".");
        return false;
    }
    block = text;
    block.push_back('\0');
    return true;
}

// The block is emptied first, so a false result leaves no old text in it. False has two causes: a
// clipboard that cannot be read, which shows a message, and one without text, which stays silent.
bool TEditor::ZwischenablageHolen(tTextblock& block) {
    block.clear();
    std::string utf8;
    if (!ZwischenablageTextLesen(utf8)) {
        FehlerZeigen(Sprachtext("Zugriff auf das ClipBoard verweigert", "Could not access clipboard") + ".");
        return false;
    }
    // The clipboard's own terminator is not text.
    const auto null = utf8.find('\0');
    // Drops everything from the first zero on, not just one byte.
    if (null != std::string::npos) utf8.erase(null);
    if (utf8.empty()) return false;
    TextpufferAusUtf8(utf8);
    block = std::move(utf8);
    block.push_back('\0');
    return true;
}

}  // namespace km
