// The document's state flags, the message boxes through which the editor asks the
// user, the clipboard exchange and the default column colouring.
#include <algorithm>

#include "base/text/code_pages.h"
#include "editor/editor.h"
#include "forms/dialogs.h"
#include "forms/language.h"

namespace km {

namespace {
// Entries of the language table.
constexpr std::int32_t SprachtextClipboardVerweigert = 170;
constexpr std::int32_t SprachtextZeichenketteErsetzen = 175;
}  // namespace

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
    tSchrift schrift = CanvasSchriftLesen();
    schrift.Groesse = 12;
    // The DOS code page is shown in the OEM face; the text is converted when painted.
    if (!ansi) schrift.Name = "Terminal";
    CanvasSchriftSetzen(schrift);
    Dokument->AnzeigeAnsi = ansi;
}

void TEditor::DateiUtf8Setzen(bool utf8) {
    Dokument->DateiUtf8 = utf8;
}

void TEditor::FehlerZeigen(const std::string& text) {
    km::MeldungsfensterZeigen(text, mtError, mbOK);
}

std::int32_t TEditor::FrageZeigen(const std::string& text, std::int32_t art, std::int32_t knoepfe) {
    return km::MeldungsfensterZeigen(text, art, knoepfe);
}

std::int32_t TEditor::ErsetzenBestaetigen() {
    constexpr std::int32_t breite = 350;
    constexpr std::int32_t hoehe = 130;
    std::int32_t x = 0;
    std::int32_t yUnten = 0;
    PunktAusFensterposition(Fensterzeile, Fensterspalte, x, yUnten);
    // The cell's top edge, measured down from the top of the client area.
    std::int32_t y = ClienthoeheLesen() - yUnten - Zeichenhoehe;
    ClientZuBildschirm(x, y);
    const std::int32_t oben = y - hoehe >= 0 ? y - hoehe : y + Zeichenhoehe;
    const std::int32_t rechts = BildschirmbreiteLesen();
    if (x + breite > rechts) x = rechts - breite;
    std::unique_ptr<TVuvurMessageBox> box(Erzeugen<TVuvurMessageBox>(nullptr));
    box->Meldungstext = SprachtextHolen(SprachtextZeichenketteErsetzen);
    box->Knopfsatz = KnopfBit(tMeldungsknopfNr::Yes) | KnopfBit(tMeldungsknopfNr::No) |
                     KnopfBit(tMeldungsknopfNr::Cancel);
    // It asks: the question's title and symbol, not the notice's.
    box->Meldungsart = 3;
    box->GrenzenSetzen(x, oben, breite, hoehe);
    box->DialogAusfuehren();
    const std::int32_t antwort = box->ModalResult();
    return antwort == mrYes || antwort == mrNo ? antwort : mrCancel;
}

void TEditor::DateinameSetzen(const std::string& name) {
    if (name != Dokument->Dateiname) DateinameGeaendert(Dokument->Dateiname, name);
    Dokument->Dateiname = name;
}

void TEditor::SpaltenfarbenErmitteln(PLine /*zeile*/, std::vector<TColorIndex>& farben,
                                     std::vector<std::uint8_t>& attribute, std::int32_t erste, std::int32_t letzte) {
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
    const auto text = ZeilentextZeiger(zeile);
    return text ? std::string(*text) : std::string();
}


// ---- Clipboard ----

bool TEditor::ZwischenablageSetzen(tTextblock& block) {
    if (!ZwischenablageOeffnen()) {
        FehlerZeigen(Sprachtext(SprachtextClipboardVerweigert) + ".");
        return false;
    }
    ZwischenablageLeeren();
    ZwischenablageTextSetzen(block);
    ZwischenablageSchliessen();
    return true;
}

bool TEditor::ZwischenablageHolen(tTextblock& block) {
    block.clear();
    if (!ZwischenablageOeffnen()) {
        FehlerZeigen(Sprachtext(SprachtextClipboardVerweigert) + ".");
        return false;
    }
    const char* text = ZwischenablageTextLesen(ZwischenablageTextformat());
    // The clipboard's own terminator is not text; nothing after it is read.
    std::string utf8 = text ? std::string(text) : std::string();
    ZwischenablageSchliessen();
    if (utf8.empty()) return false;
    TextpufferAusUtf8(utf8);
    block = std::move(utf8);
    block.push_back('\0');
    return true;
}

}  // namespace km
