// Painting a view row by row on its control's canvas: colours per column, block and
// search-hit highlighting, repaint requests (rows, lines, all views, the paint lock),
// the paint handler, and the software caret that the row painter draws.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/text/code_pages.h"
#include "editor/editor.h"

namespace km {

// The small deduction pulls exact halves down, so 7.5 becomes 7, while 7.6 still becomes 8.
std::int32_t PixelRunden(double x) {
    return static_cast<std::int32_t>(std::nearbyint(x - 0.01));
}

namespace {

// Code page 850 with the euro at 0xD5, codes 128..255, as Unicode code points: the box
// drawing and block characters have no Windows-1252 code, so the display converts
// from the DOS code page directly.
constexpr std::array<char16_t, 128> Cp850Unicode = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x20AC, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Appends one code point as one to three bytes; 0x20AC becomes E2 82 AC. There is no four-byte
// form, so c must not exceed 0xFFFF, which the 16-bit table entries guarantee.
void Utf8Anhaengen(std::string& ziel, char32_t c) {
    if (c < 0x80) {
        ziel.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        ziel.push_back(static_cast<char>(0xC0 | (c >> 6)));
        ziel.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        ziel.push_back(static_cast<char>(0xE0 | (c >> 12)));
        ziel.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        ziel.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

// ---- Geometry ----

std::int32_t TEditor::ZeilenOben(std::int32_t fensterzeile) const {
    // Rows count from 1. Callers pass Fensterhoehe + 1 to get the bottom edge of the last row.
    return Randbreite + ObererRand + (fensterzeile - 1) * Zeichenhoehe;
}

std::int32_t TEditor::SpalteLinks(std::int32_t fensterspalte) const {
    // The offset is rounded as a whole, not summed from rounded widths, so errors do not add up
    // across the row. At a width of 7.5, column 2 starts at 7 and column 3 at 15, so cells may
    // differ by a pixel.
    return Randbreite + LinkerRand + PixelRunden((fensterspalte - 1) * Zeichenbreite);
}

tRechteck TEditor::ZellenrechteckBerechnen(std::int32_t ersteZeile, std::int32_t letzteZeile,
                                           std::int32_t ersteSpalte, std::int32_t letzteSpalte) const {
    // A value of 0 or less means the window's first or last row or column, so four zeros give the
    // whole text area.
    if (ersteZeile <= 0) ersteZeile = 1;
    if (letzteZeile <= 0) letzteZeile = Fensterhoehe;
    if (ersteSpalte <= 0) ersteSpalte = 1;
    if (letzteSpalte <= 0) letzteSpalte = Fensterbreite;
    // The right and bottom edges are where the next cell starts, so neighbouring rectangles meet
    // without a gap.
    return {SpalteLinks(ersteSpalte), ZeilenOben(ersteZeile), SpalteLinks(letzteSpalte + 1),
            ZeilenOben(letzteZeile + 1)};
}

// ---- Text output ----

std::string TEditor::TextNachUtf8(std::string_view text) const {
    if (Dokument && Dokument->AnzeigeAnsi) {
        // The conversion works in place, hence the copy.
        std::string puffer(text);
        TextpufferZuUtf8(puffer);
        return puffer;
    }
    std::string ergebnis;
    ergebnis.reserve(text.size() * 2);
    for (char z : text) {
        // Taken as unsigned so that codes from 128 up give table indexes 0 to 127; a negative char
        // would index before the table.
        const auto code = static_cast<std::uint8_t>(z);
        Utf8Anhaengen(ergebnis, code < 128 ? char32_t{code} : char32_t{Cp850Unicode[code - 128]});
    }
    return ergebnis;
}

void TEditor::TextAusgeben(std::int32_t x, std::int32_t y, std::string_view text) {
    if (tCanvas* canvas = Canvas()) canvas->TextAusgeben(x, y, TextNachUtf8(text));
}

// ---- Colours of a row ----

void TEditor::AnzeigefarbenErmitteln(PLine zeile, std::vector<TColorIndex>& farben,
                                     std::vector<std::uint8_t>& stile) {
    // First visible text column: with Spalte 50 in window column 10 it is 41, and a width of 80
    // reaches to column 120.
    const std::int32_t erste = Spalte - Fensterspalte + 1;
    const std::int32_t letzte = std::min(erste + Fensterbreite - 1, MaxSpalte);
    // Sized by the longest possible line, so every text column is a valid index, however far the
    // view is scrolled.
    const auto groesse = static_cast<std::size_t>(MaxSpalte) + 2;
    if (farben.size() < groesse) farben.resize(groesse);
    if (stile.size() < groesse) stile.resize(groesse);
    if (erste > letzte) return;
    // The base colours come first, also for a row without a line; the search hit or the block is
    // then laid over them.
    SpaltenfarbenErmitteln(zeile, farben, stile, erste, letzte);
    if (!zeile) return;
    // Clipped to column 1 and the last visible column. Cells left of the view may be coloured too,
    // which does no harm as they exist but are not painted.
    auto faerben = [&](std::int32_t von, std::int32_t bis, std::uint8_t vorn, std::uint8_t hinten) {
        von = std::max(von, 1);
        bis = std::min(bis, letzte);
        for (std::int32_t c = von; c <= bis; ++c) farben[static_cast<std::size_t>(c)] = {vorn, hinten};
    };
    if (Suchtreffer) {
        // While a hit is shown, no block is highlighted anywhere.
        if (Suchtreffer == zeile) faerben(Fundanfang, Fundende - 1, 4, 5);
        return;
    }
    if (!(zeile->Flags & lfInBlock) || !Dokument->BlockSichtbar) return;
    const TICB& b = Dokument->Block;
    if (Dokument->Auswahlmodus == smColumnBlock) {
        // The ends of a column block may lie either way round: columns 20 and 8 colour 8 to 19 in
        // each marked line.
        faerben(std::min(b.Anfang.Spalte, b.Ende.Spalte), std::max(b.Anfang.Spalte, b.Ende.Spalte) - 1, 2, 3);
        return;
    }
    // The first line starts at the block's start column, the last ends before its end column, and
    // lines between them are coloured in full.
    const std::int32_t von = zeile == b.Anfang.Zeile ? b.Anfang.Spalte : 1;
    std::int32_t bis = zeile == b.Ende.Zeile ? b.Ende.Spalte - 1 : letzte;
    // Under this key map the highlight stops one column behind the text instead of running to the
    // window's edge.
    if (Dokument->KeystrokeMap == kmCUA) bis = std::min<std::int32_t>(bis, Zeilenlaenge(zeile) + 1);
    faerben(von, bis, 2, 3);
}

// ---- Painting one row ----

void TEditor::FensterzeileZeichnen(std::int32_t fensterzeile) {
    tCanvas* canvas = Canvas();
    if (!FensterhandleVorhanden() || !canvas || !SetupShowErledigt || !Dokument) return;
    if (!ObersteZeile) ZeilenzeigerPruefen();
    // The row's line is found by walking down from the top line; it is null for a row below the
    // end of the text.
    PLine zeile = ObersteZeile;
    for (std::int32_t i = 1; i < fensterzeile && zeile; ++i) zeile = zeile->Nachfolger;
    AnzeigefarbenErmitteln(zeile, Spaltenfarben, Spaltenstile);
    const std::int32_t oben = ZeilenOben(fensterzeile);
    // Such a row is filled with the background and left without text, margin line or caret.
    if (!zeile) {
        canvas->Pinselstil = tPinselstil::Voll;
        canvas->Pinselfarbe = FarbeZuIndex(1);
        canvas->RechteckFuellen(ZellenrechteckBerechnen(fensterzeile, fensterzeile, 0, 0));
        return;
    }
    std::string text = ZeilentextVon(zeile);
    AnzeigetextAnpassen(zeile, text);
    const std::int32_t versatz = Spalte - Fensterspalte;
    std::int32_t erste = versatz + 1;
    std::int32_t letzte = std::min(erste + Fensterbreite - 1, MaxSpalte);
    // TeilAnfang and TeilEnde are window columns, and both 0 means the whole row. At a scroll
    // offset of 40, a part from 5 to 8 covers text columns 45 to 48.
    const bool teil = TeilAnfang != 0 || TeilEnde != 0;
    if (teil) {
        erste = std::max(erste, versatz + TeilAnfang);
        letzte = std::min(letzte, versatz + TeilEnde);
    }
    erste = std::max(erste, 1);
    // Padding with blanks lets a short line paint over what stood there before, and keeps every
    // run inside the string.
    if (letzte >= 1) text.resize(static_cast<std::size_t>(letzte), ' ');

    auto farbenSetzen = [&](const TColorIndex& f) {
        ZeichenfarbeSetzen(FarbeZuIndex(f.Vordergrund));
        canvas->Pinselstil = tPinselstil::Voll;
        canvas->Pinselfarbe = FarbeZuIndex(f.Hintergrund);
    };
    // The end is exclusive. The text is taken by text column, but the position on the canvas by
    // window column.
    auto laufZeichnen = [&](std::int32_t anfang, std::int32_t ende) {
        TextAusgeben(SpalteLinks(anfang - versatz), oben,
                     std::string_view(text).substr(static_cast<std::size_t>(anfang - 1),
                                                   static_cast<std::size_t>(ende - anfang)));
    };
    if (erste <= letzte) {
        // Adjacent columns of equal colours go out in one call.
        std::int32_t laufanfang = erste;
        TColorIndex lauf = Spaltenfarben[static_cast<std::size_t>(erste)];
        farbenSetzen(lauf);
        for (std::int32_t c = erste + 1; c <= letzte; ++c) {
            const TColorIndex& f = Spaltenfarben[static_cast<std::size_t>(c)];
            if (f.Vordergrund == lauf.Vordergrund && f.Hintergrund == lauf.Hintergrund) continue;
            laufZeichnen(laufanfang, c);
            laufanfang = c;
            lauf = f;
            farbenSetzen(lauf);
        }
        // No change of colour follows the last run, so it is written out here.
        laufZeichnen(laufanfang, letzte + 1);
    }
    // A window scrolled past the longest line shows white blanks behind column 255.
    std::int32_t fensterende = versatz + Fensterbreite;
    if (teil) fensterende = std::min(fensterende, versatz + TeilEnde);
    if (fensterende > MaxSpalte) {
        const tFarbe vorher = canvas->Pinselfarbe;
        canvas->Pinselfarbe = clWhite;
        for (std::int32_t c = std::max(MaxSpalte + 1, erste); c <= fensterende; ++c)
            TextAusgeben(SpalteLinks(c - versatz), oben, " ");
        canvas->Pinselfarbe = vorher;
    }
    // The margin line of word wrap.
    RandlinieX = -1;
    const std::int32_t rand = Dokument->RechterRand;
    // A margin of 0 stands for the window's right edge. Where no line is drawn RandlinieX stays
    // -1, which ZeilenZeichnen reads as none.
    if (Dokument->Wortumbruch && (rand == 0 || (rand > erste && rand < erste + Fensterbreite))) {
        // The index counts cells from 0, so at scroll offset 0 a margin of 73 puts the line
        // directly behind column 73.
        const std::int32_t index = rand == 0 ? Fensterbreite - 1 : rand - versatz;
        const std::int32_t x = Randbreite + LinkerRand + PixelRunden(index * Zeichenbreite);
        RandlinieX = x;
        canvas->BewegenZu(x, oben);
        canvas->LinieZu(x, oben + Zeichenhoehe - 1);
    }
    // The caret, only when the repaint covers its cell: a whole-row repaint never draws it.
    if (CaretGezeichnet && Caret && fensterzeile == CaretFensterzeile && teil && CaretFensterspalte >= TeilAnfang &&
        CaretFensterspalte <= TeilEnde) {
        const std::int32_t x = SpalteLinks(CaretFensterspalte);
        // The caret stands on the bottom edge of the row, whatever its height. In insert mode it
        // is a black box; in overwrite mode the cell is inverted, so the character stays readable.
        const std::int32_t unten = oben + Zeichenhoehe;
        const tRechteck r{x, unten - Caret->Hoehe, x + Caret->Breite, unten};
        if (Einfuegemodus) {
            canvas->Pinselfarbe = clBlack;
            canvas->Stiftfarbe = clBlack;
            canvas->Pinselstil = tPinselstil::Voll;
            canvas->Rechteck(r);
            canvas->Pinselfarbe = clWhite;
        } else {
            canvas->RechteckInvertieren(r);
        }
    }
}

// ---- Repaint requests ----

PLine TEditor::ZeilenabschnittNeuZeichnen(std::int32_t fensterzeile, std::int32_t ersteSpalte,
                                          std::int32_t letzteSpalte) {
    // The part stays set after the call; ZeilenNeuZeichnen sets it back before it paints whole
    // rows. The line returned lets the caller repaint the same line in other views.
    TeilAnfang = ersteSpalte;
    TeilEnde = letzteSpalte;
    FensterzeileZeichnen(fensterzeile);
    if (!ObersteZeile) return nullptr;
    PLine zeile = ObersteZeile;
    for (std::int32_t i = 1; i < fensterzeile && zeile; ++i) zeile = zeile->Nachfolger;
    return zeile;
}

void TEditor::ZeilenZeichnen(std::int32_t ersteZeile, std::int32_t letzteZeile) {
    tCanvas* canvas = Canvas();
    if (!FensterhandleVorhanden() || !canvas || Zeichensperre > 0 || !SetupShowErledigt || ClientbreiteLesen() <= 0 ||
        ClienthoeheLesen() <= 0 || !Dokument)
        return;
    // Text may have changed through another view, so a view that is not the active one checks its
    // line pointers before using them.
    if (Dokument->AktiveAnsicht != this) ZeilenzeigerPruefen();
    Zeichnet = true;
    // Painting the rows overwrites RandlinieX, so the old position is kept here in order to clear
    // its strips.
    const std::int32_t alteRandlinie = RandlinieX;
    if (ersteZeile < 1) ersteZeile = 1;
    if (letzteZeile < 1 || letzteZeile > Fensterhoehe) letzteZeile = Fensterhoehe;
    for (std::int32_t r = ersteZeile; r <= letzteZeile; ++r) FensterzeileZeichnen(r);
    // The margin line goes on through the top margin and below the last row.
    auto streifen = [&](std::int32_t x, tFarbe farbe) {
        ZeichenfarbeSetzen(farbe);
        canvas->BewegenZu(x, Randbreite + 1);
        canvas->LinieZu(x, Randbreite + ObererRand);
        canvas->BewegenZu(x, ZeilenOben(Fensterhoehe + 1) - 1);
        canvas->LinieZu(x, ClienthoeheLesen() - Randbreite);
    };
    // The old strips are cleared before the new ones are drawn; the other way round, an unchanged
    // margin line would be wiped out.
    if (alteRandlinie > 0) streifen(alteRandlinie, FarbeZuIndex(1));
    if (RandlinieX > 0) streifen(RandlinieX, FarbeZuIndex(6));
    // Whole rows are painted without the caret, so it has to be shown again.
    CaretAktualisieren();
    Zeichnet = false;
}

void TEditor::ZeilenNeuZeichnen(std::int32_t ersteZeile, std::int32_t letzteZeile) {
    // A request under the lock can be dropped, because ZeichnenFreigeben repaints everything.
    if (Zeichensperre > 0) return;
    // A request to a busy view is only noted; Nachricht1024 carries it out later as a full
    // repaint.
    if (Beschaeftigt) {
        NeuzeichnenAusstehend = true;
        return;
    }
    TeilAnfang = TeilEnde = 0;
    ZeilenZeichnen(ersteZeile, letzteZeile);
}

void TEditor::AlleAnsichtenNeuZeichnen(std::int32_t ersteZeile, std::int32_t letzteZeile) {
    ZeilenNeuZeichnen(ersteZeile, letzteZeile);
    // A view that is being set up does not reach its siblings.
    if (Beschaeftigt || WirtWirdGezeigt || !Dokument) return;
    // Loops over a copy, so a change to the document's list of views during painting cannot upset
    // the loop.
    const std::vector<TEditor*> ansichten = Dokument->Ansichten;
    for (TEditor* ansicht : ansichten)
        if (ansicht != this) ansicht->ZeilenNeuZeichnen(ersteZeile, letzteZeile);
}

void TEditor::ZeileNeuZeichnen(PLine zeile) {
    if (!zeile || !Dokument) return;
    // Skipped while painting is under way, so the line pointers are not checked again in the
    // middle of it.
    if (!Zeichnet) ZeilenzeigerPruefen();
    // Looks for the line among the visible rows. A line outside the window needs no painting.
    PLine p = ObersteZeile;
    for (std::int32_t r = 1; r <= Fensterhoehe && p; ++r, p = p->Nachfolger) {
        if (p == zeile) {
            ZeilenNeuZeichnen(r, r);
            return;
        }
    }
}

void TEditor::ZeileUeberallNeuZeichnen(PLine zeile) {
    ZeileNeuZeichnen(zeile);
    if (Beschaeftigt || WirtWirdGezeigt || !Dokument) return;
    const std::vector<TEditor*> ansichten = Dokument->Ansichten;
    for (TEditor* ansicht : ansichten)
        if (ansicht != this) ansicht->ZeileNeuZeichnen(zeile);
}

void TEditor::FensterzeileUeberallNeuZeichnen(std::int32_t fensterzeile) {
    // The other views are given the line and not the row, since each may be scrolled to a
    // different place.
    PLine zeile = ZeilenabschnittNeuZeichnen(fensterzeile, 0, 0);
    if (!zeile || Beschaeftigt || WirtWirdGezeigt || !Dokument) return;
    const std::vector<TEditor*> ansichten = Dokument->Ansichten;
    for (TEditor* ansicht : ansichten)
        if (ansicht != this) ansicht->ZeileNeuZeichnen(zeile);
}

void TEditor::CursorzeileNeuZeichnen() {
    if (tCanvas* canvas = Canvas()) canvas->Pinselstil = tPinselstil::Voll;
    // On a nonzero result everything from the cursor row down is repainted, the 0 standing for the
    // last row; otherwise the one row is enough.
    if (ZeileGeaendert(Cursorzeile) != 0) {
        AlleAnsichtenNeuZeichnen(Fensterzeile, 0);
        return;
    }
    if (Zeichensperre > 0) return;
    CaretVerbergen();
    FensterzeileUeberallNeuZeichnen(Fensterzeile);
    CaretAktualisieren();
}

// Locks nest, so each call needs its own ZeichnenFreigeben. After two locks the first release
// paints nothing and the second repaints all views.
void TEditor::ZeichnenSperren() {
    ++Zeichensperre;
}

void TEditor::ZeichnenFreigeben() {
    --Zeichensperre;
    if (Zeichensperre > 0) return;
    // One release too many leaves the count at 0, not below it.
    Zeichensperre = 0;
    AlleAnsichtenNeuZeichnen();
    AlleScrollbarsAktualisieren();
}

void TEditor::Neuzeichnen(const tRechteck& bereich) {
    tCanvas* canvas = Canvas();
    if (!canvas) return;
    // Only what the paint event found damaged: the strips around the rows where they
    // meet it, then the rows it touches.
    const std::int32_t breite = ClientbreiteLesen();
    const std::int32_t hoehe = ClienthoeheLesen();
    const std::int32_t b = Randbreite;
    canvas->Pinselstil = tPinselstil::Voll;
    canvas->Pinselfarbe = FarbeZuIndex(1);
    // In order: below the last row, above the first row, left of the first column and right of the
    // last. Top and bottom strips overlap the side ones in the corners.
    const tRechteck streifen[] = {
        {b, ZeilenOben(Fensterhoehe + 1) - 1, breite - b, hoehe - b},
        {b, b, breite - b, b + ObererRand},
        {b, b, b + LinkerRand, hoehe - b},
        {b + LinkerRand + PixelRunden(Fensterbreite * Zeichenbreite), b, breite - b, hoehe - b}};
    for (const tRechteck& s : streifen)
        if (const tRechteck teil = Schnittmenge(s, bereich); !teil.Leer()) canvas->RechteckFuellen(teil);
    // Without a character height or rows there is nothing to divide by, so all rows are requested.
    if (Zeichenhoehe <= 0 || Fensterhoehe <= 0) {
        ZeilenNeuZeichnen(0, 0);
        return;
    }
    const std::int32_t oben = ZeilenOben(1);
    // The bottom edge is exclusive, hence the 1 taken off. With rows 16 high from y 4, damage from
    // 40 to 60 touches rows 3 and 4.
    const std::int32_t erste = std::max(1, (bereich.Top - oben) / Zeichenhoehe + 1);
    const std::int32_t letzte = std::min(Fensterhoehe, (bereich.Bottom - 1 - oben) / Zeichenhoehe + 1);
    // Integer division rounds towards zero, so damage ending just above the first row would count
    // as row 1. The first test excludes it.
    if (bereich.Bottom - 1 < oben || erste > letzte) return;
    ZeilenNeuZeichnen(erste, letzte);
}

void TEditor::Nachricht1024(tNachricht& nachricht) {
    // Acts only on the message with parameter 2, and only if a repaint was put off meanwhile.
    if (nachricht.WParam != 2 || !NeuzeichnenAusstehend) return;
    NeuzeichnenAusstehend = false;
    AlleAnsichtenNeuZeichnen();
}

void TEditor::TextfarbeSetzen(tFarbe farbe) {
    Farben[0] = farbe;
    AlleAnsichtenNeuZeichnen();
}

// ---- The caret ----

void TEditor::CaretAktualisieren() {
    // The caret is taken away at its old place before it gets the new position.
    CaretVerbergen();
    std::int32_t x = 0;
    std::int32_t y = 0;
    PunktAusFensterposition(Fensterzeile, Fensterspalte, x, y);
    if (Caret) {
        Caret->X = x;
        Caret->Y = y;
    }
    // Only a view with the focus shows its caret.
    if (CaretGezeigt > 0) CaretZeigen();
}

void TEditor::CaretwortNeuZeichnen() {
    // The part is given in window columns: the caret's cell and the rest of the word around it. A
    // part must be set, because the row painter draws the caret only in a partial repaint.
    ZeilenabschnittNeuZeichnen(CaretFensterzeile, CaretFensterspalte - WortLinksVomCaret(),
                               CaretFensterspalte + WortRechtsVomCaret());
}

void TEditor::CaretZeigenEreignis() {
    if (CaretUnterdrueckt || !Dokument) return;
    // A caret drawn elsewhere is removed first, while the remembered position is still the old
    // one.
    if (CaretGezeichnet) CaretVerbergenEreignis();
    CaretGezeichnet = true;
    // The position is remembered as drawn, so that hiding finds the right cell after the cursor
    // has moved on.
    CaretFensterzeile = Fensterzeile;
    CaretFensterspalte = Fensterspalte;
    CaretLinie = Cursorzeile;
    CaretZeilennummer = Zeilennummer;
    CaretwortNeuZeichnen();
}

void TEditor::CaretVerbergenEreignis() {
    // A caret that is drawn is always taken away, also after the focus went: else it
    // would stay painted in a view that no longer has it.
    if (CaretUnterdrueckt || !Dokument) return;
    if (!CaretGezeichnet && !HatFokus()) return;
    const bool war = CaretGezeichnet;
    // Cleared before the repaint, since the row painter draws the caret as long as this is set.
    CaretGezeichnet = false;
    // If the line pointer is gone, the remembered line number leads back to a line.
    if (!CaretLinie) CaretLinie = ZeileNachNummer(CaretZeilennummer);
    if (war) CaretwortNeuZeichnen();
}

std::optional<std::string_view> TEditor::CaretText(std::int32_t& spalte) const {
    // Turns the caret's window column into a text column; it is set even when no text is returned.
    spalte = CaretFensterspalte + Spalte - Fensterspalte;
    const auto text = ZeilentextZeiger(CaretLinie ? CaretLinie : ZeileNachNummer(CaretZeilennummer));
    // Nothing around a caret behind the text or on a blank.
    if (!text || spalte < 1 || spalte > static_cast<std::int32_t>(text->size())) return std::nullopt;
    if ((*text)[static_cast<std::size_t>(spalte - 1)] == ' ') return std::nullopt;
    return text;
}

std::int32_t TEditor::WortLinksVomCaret() const {
    std::int32_t spalte = 0;
    const auto text = CaretText(spalte);
    std::int32_t n = 0;
    // Counts the characters from the caret to the blank before it. In "int main" with the caret in
    // column 6 the result is 1, and WortRechtsVomCaret gives 2. Without text the loop does not
    // start.
    for (std::int32_t i = spalte - 1; text && i >= 1 && (*text)[static_cast<std::size_t>(i - 1)] != ' '; --i) ++n;
    return n;
}

std::int32_t TEditor::WortRechtsVomCaret() const {
    std::int32_t spalte = 0;
    const auto text = CaretText(spalte);
    if (!text) return 0;
    std::int32_t n = 0;
    const auto laenge = static_cast<std::int32_t>(text->size());
    // Starts behind the caret's own cell, which CaretwortNeuZeichnen covers anyway, and stops at a
    // blank or the end of the text.
    for (std::int32_t i = spalte + 1; i <= laenge && (*text)[static_cast<std::size_t>(i - 1)] != ' '; ++i) ++n;
    return n;
}

}  // namespace km
