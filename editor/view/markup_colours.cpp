/*
 * Keeps the colour table that the general editors share and lays extra colours over a line's
 * column cells before it is painted. SpaltenfarbenErgaenzen runs the steps: markup first, then
 * line ends and control characters, then the position marker, each writing colour indexes that are
 * looked up later. The markup step feeds a small character scanner from the start of the
 * paragraph, so that its state is right when the visible columns begin. Changing the text,
 * background or normal colour means deriving the dependent colours again, as FarbenTauschen does.
 */
#include "editor/view/markup_colours.h"

#include <algorithm>

#include "base/text/text_basics.h"

namespace km {

namespace {

// Colour indexes of the shared table.
constexpr std::uint8_t FarbeAbsatzende = 10;
// These indexes are written as plain numbers in StandardfarbenSetzen, so a changed index has to be
// changed there too.
constexpr std::uint8_t FarbeWeicherUmbruch = 11;
constexpr std::uint8_t FarbeWorttrennung = 12;
constexpr std::uint8_t FarbePositionsmarke = 13;
constexpr std::uint8_t FarbeTag = 40;
constexpr std::uint8_t FarbeWert = 41;
constexpr std::uint8_t FarbeInnererWert = 42;
constexpr std::uint8_t FarbeTagklammer = 43;
constexpr std::uint8_t FarbeEntity = 44;
constexpr std::uint8_t FarbeSteuerzeichenGrund = 45;
constexpr std::uint8_t FarbeSteuerzeichen = 46;

// Columns are used directly as indexes, so column 80 needs 81 elements. The vector only grows
// here, and a negative column changes nothing.
void Platz(std::vector<TColorIndex>& farben, std::int32_t spalte) {
    if (spalte >= 0 && farben.size() <= static_cast<std::size_t>(spalte))
        farben.resize(static_cast<std::size_t>(spalte) + 1);
}

// The scanner of tags, quoted values and entities; its state runs over a whole
// paragraph, so a tag may span soft-broken lines.
struct tAuszeichnungszustand {
    bool ImTag = false;
    // Holds for the current character alone; Vorher clears it at the start of each one.
    bool Klammer = false;
    bool ImWert = false;
    bool WertDoppelt = false;
    // Set while the current character is the quote that opened the value, so that Nachher does not
    // take the same quote for the closing one.
    bool WertGeoeffnet = false;
    bool ImInneren = false;
    // Does the same for the quote that opens an inner value.
    bool InneresGeoeffnet = false;
    bool ImEntity = false;

    // Each character goes through Vorher, then Farbe if it is to be coloured, then Nachher. Things
    // that begin are opened here, so the opening character already has the new colour.
    void Vorher(char ch) {
        Klammer = false;
        WertGeoeffnet = false;
        InneresGeoeffnet = false;
        // A further "<" inside a tag is ordinary tag text.
        if (!ImTag && ch == '<') {
            Klammer = true;
            ImTag = true;
        } else if (ImTag) {
            if (!ImWert && (ch == '"' || ch == '\'')) {
                ImWert = true;
                WertDoppelt = ch == '"';
                WertGeoeffnet = true;
            }
            if (!ImWert && ch == '>') Klammer = true;
            // A quote that has just opened the value cannot match here, because AndereQuote is by
            // then the other kind. In "a 'b' c" the single quotes enclose the inner value.
            if (ImWert && !ImInneren && ch == AndereQuote()) {
                ImInneren = true;
                InneresGeoeffnet = true;
            }
        }
        if (ch == '&') ImEntity = true;
    }

    // Things that end are closed only after the character was coloured, so a closing quote or
    // semicolon keeps the colour of what it ends.
    void Nachher(char ch) {
        if (ImTag) {
            if (!ImWert && ch == '>') ImTag = false;
            // The value's own quote also ends an inner value that is still open, so ImInneren
            // never outlasts ImWert.
            if (ImWert && !WertGeoeffnet && ch == EigeneQuote()) {
                ImWert = false;
                ImInneren = false;
            } else if (ImWert && ImInneren && !InneresGeoeffnet && ch == AndereQuote()) {
                ImInneren = false;
            }
            WertGeoeffnet = false;
            InneresGeoeffnet = false;
        }
        if (ImEntity && ch == ';') ImEntity = false;
    }

    // An inner value lies within a value and a value within a tag, so the innermost state is asked
    // first. Brackets and entities come before them because they stand out wherever they occur.
    // The result 0 is the normal text colour.
    std::uint8_t Farbe() const {
        if (Klammer) return FarbeTagklammer;
        if (ImEntity) return FarbeEntity;
        if (ImInneren) return FarbeInnererWert;
        if (ImWert) return FarbeWert;
        if (ImTag) return FarbeTag;
        return 0;
    }

    char EigeneQuote() const { return WertDoppelt ? '"' : '\''; }
    char AndereQuote() const { return WertDoppelt ? '\'' : '"'; }
};

}  // namespace

void ZusatzfarbenInitialisieren() {
    Zusatzfarben = tZusatzfarben{};
}

// The range check also keeps the index inside the 256 elements.
void ZusatzfarbeSetzen(std::int32_t index, tFarbe farbe) {
    if (index < ErsterZusatzfarbindex || index > 255) return;
    Zusatzfarben.Farbe[static_cast<std::size_t>(index)] = farbe;
}

tFarbe ZusatzfarbeLesen(std::int32_t index) {
    if (index < ErsterZusatzfarbindex || index > 255) return clBlack;
    return Zusatzfarben.Farbe[static_cast<std::size_t>(index)];
}

// Indexes 13 to 16 are blended with the normal colour, so this has to run again whenever that
// colour changes; the others are fixed.
void StandardfarbenSetzen(tFarbe normalfarbe) {
    ZusatzfarbeSetzen(10, FarbenMischen(0x808000, 0xFFFFFF));
    ZusatzfarbeSetzen(11, FarbenMischen(0xFFFF00, 0xFFFFFF));
    ZusatzfarbeSetzen(12, 0xD3D3D3);
    ZusatzfarbeSetzen(13, FarbenMischen(FarbenMischen(0xFFFF00, 0xFFFFFF), normalfarbe));
    ZusatzfarbeSetzen(15, FarbeUeberblenden(FarbenMischen(0x00A5FF, 0x00FFFF), normalfarbe, 0.3));
    ZusatzfarbeSetzen(16, FarbeUeberblenden(FarbenMischen(0xFF00FF, 0xFFFFFF), normalfarbe, 0.3));
    ZusatzfarbeSetzen(14, FarbeUeberblenden(FarbenMischen(0x90EE90, 0x90EE90), normalfarbe, 0.3));
    ZusatzfarbeSetzen(40, 0x008000);
    ZusatzfarbeSetzen(41, 0x0000FF);
    ZusatzfarbeSetzen(42, 0x000080);
    ZusatzfarbeSetzen(43, 0x008000);
    ZusatzfarbeSetzen(44, 0xFF0000);
    ZusatzfarbeSetzen(46, 0xFFFFFF);
    ZusatzfarbeSetzen(45, 0x0000FF);
    ZusatzfarbeSetzen(29, FarbenMischen(0x0000FF, 0xFFFFFF));
}

// Indexes 2 and 3 are copies of the background and text colour, not links to them. After a change
// of index 0 or 1 they stay as they were until this runs again.
void BlockfarbenSetzen(TEditor& editor) {
    const tFarbe text = editor.FarbeZuIndex(0);
    const tFarbe hintergrund = editor.FarbeZuIndex(1);
    editor.FarbeSetzen(2, hintergrund);
    editor.FarbeSetzen(3, text);
}

void FarbenTauschen(TEditor& editor, tFarbe& normalfarbe) {
    // Both colours are read before either is written, otherwise the second assignment would copy
    // the first one back.
    const tFarbe text = editor.FarbeZuIndex(0);
    const tFarbe hintergrund = editor.FarbeZuIndex(1);
    editor.FarbeSetzen(1, text);
    editor.FarbeSetzen(0, hintergrund);
    normalfarbe = text;
    StandardfarbenSetzen(normalfarbe);
    // Reads indexes 0 and 1 again, so it has to follow the exchange.
    BlockfarbenSetzen(editor);
    editor.AlleAnsichtenNeuZeichnen();
}

void PositionsmarkeSetzen(TEditor& editor, bool& positionsmarke, bool an) {
    if (positionsmarke == an) return;
    positionsmarke = an;
    // The neighbours are repainted only if the window has them: with the cursor in row 1 of 20,
    // rows 1 and 2 are repainted.
    const std::int32_t zeile = editor.Fensterzeile;
    if (zeile > 1) editor.FensterzeileUeberallNeuZeichnen(zeile - 1);
    editor.FensterzeileUeberallNeuZeichnen(zeile);
    if (zeile < editor.Fensterhoehe) editor.FensterzeileUeberallNeuZeichnen(zeile + 1);
}

bool AuszeichnungErmitteln(std::string_view dateiname) {
    const std::string name = NurDateiname(dateiname);
    // The last dot counts: "index.old.html" is coloured, "index.html.bak" is not, and a name
    // without a dot never is.
    const auto punkt = name.rfind('.');
    if (punkt == std::string::npos) return false;
    const std::string endung = InGrossbuchstaben(std::string_view(name).substr(punkt));
    return endung == ".HTM" || endung == ".HTML" || endung == ".XML" || endung == ".XSD";
}

void SteuerzeichenAnzeigen(std::string& text) {
    for (char& c : text) {
        // The unsigned value matters: where char is signed, a byte such as 0xE4 would be negative
        // and pass the test. One character replaces one, so the columns stay where they are.
        const auto b = static_cast<std::uint8_t>(c);
        if (b <= 26) c = static_cast<char>(b + 64);
    }
}

// Colours the columns erste to letzte of one line. The scanner state is not kept between calls; it
// is rebuilt each time from the start of the paragraph.
void AuszeichnungFaerben(const TEditor& editor, PLine zeile, std::vector<TColorIndex>& farben,
                         std::vector<std::uint8_t>& attribute, std::int32_t erste, std::int32_t letzte) {
    if (!zeile || erste < 0 || letzte < erste) return;
    Platz(farben, letzte);
    if (attribute.size() <= static_cast<std::size_t>(letzte)) attribute.resize(static_cast<std::size_t>(letzte) + 1);
    // Whatever colours and styles the range had are replaced by text on background, so this step
    // has to run before the ones that add to it.
    for (std::int32_t c = erste; c <= letzte; ++c) {
        farben[static_cast<std::size_t>(c)] = {0, 1};
        attribute[static_cast<std::size_t>(c)] = 0;
    }
    const std::string text = editor.ZeilentextVon(zeile);
    if (text.empty()) return;

    // The paragraph starts after the nearest line above that ends one; the walk is
    // bounded by the text's line count.
    PLine anfang = zeile;
    for (std::int32_t n = editor.ZeilenanzahlLesen(); n > 0 && anfang->Vorgaenger; --n) {
        if (editor.IstAbsatzende(anfang->Vorgaenger)) break;
        anfang = anfang->Vorgaenger;
    }
    // The lines above are only scanned, not coloured. If a tag opens on the line before and closes
    // on this one, the scan arrives here with ImTag set.
    tAuszeichnungszustand z;
    for (PLine p = anfang; p && p != zeile; p = p->Nachfolger) {
        for (char ch : editor.ZeilentextVon(p)) {
            z.Vorher(ch);
            z.Nachher(ch);
        }
    }
    const auto laenge = static_cast<std::int32_t>(text.size());
    // Columns to the left of the range count as well: in a view that starts at column 11, columns
    // 1 to 10 are scanned first.
    for (std::int32_t c = 1; c < erste && c <= laenge; ++c) {
        z.Vorher(text[static_cast<std::size_t>(c - 1)]);
        z.Nachher(text[static_cast<std::size_t>(c - 1)]);
    }
    // Column c is character c - 1 of the text. Columns behind the text keep the plain colours set
    // above.
    for (std::int32_t c = std::max(erste, 1); c <= std::min(letzte, laenge); ++c) {
        const char ch = text[static_cast<std::size_t>(c - 1)];
        z.Vorher(ch);
        farben[static_cast<std::size_t>(c)].Vordergrund = z.Farbe();
        z.Nachher(ch);
    }
}

void SteuerzeichenFaerben(const TEditor& editor, PLine zeile, std::vector<TColorIndex>& farben,
                          std::int32_t erste, std::int32_t letzte, bool zeilenmarkierung, bool steuerzeichenZeigen) {
    if (!zeile) return;
    // The mark is the background of the last column in the range, so it shows at the window's edge
    // and not directly behind the text.
    if (zeilenmarkierung && letzte >= 0 && letzte >= erste) {
        Platz(farben, letzte);
        std::uint8_t farbe = FarbeWeicherUmbruch;
        if (editor.IstAbsatzende(zeile)) farbe = FarbeAbsatzende;
        else if (editor.IstWortgetrennt(zeile)) farbe = FarbeWorttrennung;
        farben[static_cast<std::size_t>(letzte)].Hintergrund = farbe;
    }
    if (!steuerzeichenZeigen) return;
    const std::string text = editor.ZeilentextVon(zeile);
    // Runs over the whole text, not just erste to letzte, so the vector may grow beyond the
    // visible columns.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<std::uint8_t>(text[i]) > 26) continue;
        Platz(farben, static_cast<std::int32_t>(i + 1));
        farben[i + 1] = {FarbeSteuerzeichen, FarbeSteuerzeichenGrund};
    }
}

void PositionsmarkeFaerben(const TEditor& editor, PLine zeile, std::vector<TColorIndex>& farben,
                           std::int32_t erste, std::int32_t letzte, bool kreuz) {
    if (!zeile || erste < 0 || letzte < erste) return;
    // Without a line pointer the cursor line is looked up by its number.
    const PLine cursorzeile = editor.Cursorzeile ? editor.Cursorzeile : editor.ZeileNachNummer(editor.Zeilennummer);
    if (!cursorzeile) return;
    Platz(farben, letzte);
    const std::int32_t c = editor.Spalte;
    // Only the background changes, and only within the visible range, so a marker near the edge is
    // cut off there.
    auto faerben = [&](std::int32_t von, std::int32_t bis) {
        for (std::int32_t s = std::max(von, erste); s <= std::min(bis, letzte); ++s)
            farben[static_cast<std::size_t>(s)].Hintergrund = FarbePositionsmarke;
    };
    if (!kreuz) {
        if (zeile == cursorzeile) faerben(erste, letzte);
        return;
    }
    // With the cursor in column 10 the cross covers columns 8 to 12 of the cursor line and column
    // 10 of the lines directly above and below.
    if (zeile == cursorzeile) faerben(c - 2, c + 2);
    else if (zeile->Nachfolger == cursorzeile || zeile->Vorgaenger == cursorzeile) faerben(c, c);
}

void SpaltenfarbenErgaenzen(const TEditor& editor, const tFarbschalter& schalter, PLine zeile,
                            std::vector<TColorIndex>& farben, std::vector<std::uint8_t>& attribute,
                            std::int32_t erste, std::int32_t letzte) {
    // The markup step resets the whole range, so it must come first. The marker comes last and
    // therefore also covers the line-end cell.
    if (schalter.AuszeichnungFaerben) AuszeichnungFaerben(editor, zeile, farben, attribute, erste, letzte);
    SteuerzeichenFaerben(editor, zeile, farben, erste, letzte, schalter.Zeilenmarkierung,
                         schalter.SteuerzeichenZeigen);
    if (schalter.Positionsmarke)
        PositionsmarkeFaerben(editor, zeile, farben, erste, letzte, schalter.PositionsmarkeKreuz);
}

}  // namespace km
