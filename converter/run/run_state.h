// Working state of one conversion run that the main loop, the heading writer and the
// paragraph writer share, and the heading tree that pass 1 builds.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace km {

inline constexpr int KeinKnoten = -1;

struct tUeb {
    std::size_t Position = 0;  // first character after the heading's dot line
    std::uint16_t Nummer = 0;
    std::uint16_t Baumindex = 0;
    int ErstesKind = KeinKnoten;
    std::int32_t Seite = 0;
    std::int32_t Zeile = 0;
    bool Rahmen = false;
    bool Fussrahmen = false;
    bool FastLeer = false;
    std::string KontextId;
    int Naechster = KeinKnoten;
    std::uint8_t Ebene = 0;
};

// Options of one heading level from .DP.
struct tEindop {
    char Schrift = '\0';
    bool SchriftGegeben = false;
    bool Stichwort = false;  // the level's titles become keywords
    bool Index = false;      // ... and are also listed in the index
    bool Komma = false;      // a comma splits the title
};

inline constexpr std::size_t BildzeichenHoechstens = 100;

// One window of a frame layout: its size in per cent and its corner.
struct tLevelEigenschaften {
    std::uint8_t Hoehe = 0;
    std::uint8_t Breite = 0;
    bool Links = false;
    bool Oben = false;
};

struct tLaufstand {
    // Heading tree.
    std::vector<tUeb> Ueberschriften;
    int ErsterKnoten = KeinKnoten;
    std::array<int, 7> AktuellerKnoten{KeinKnoten, KeinKnoten, KeinKnoten, KeinKnoten, KeinKnoten, KeinKnoten, KeinKnoten};
    int GeschriebenerKnoten = KeinKnoten;
    std::uint8_t HoechsteEbene = 0;
    bool Blaettern = false;          // .<> asked for browse buttons
    bool MitFenstergruppen = false;  // some heading asked for frames
    bool FussnotenAn = false;        // .FU
    char FussnoteAuf = 0;
    char FussnoteZu = 0;
    std::array<bool, 1000> Fussrahmenseite{};  // pages 0..999 holding a footnote
    bool SeiteOhneFussrahmenGemeldet = false;
    // A footnote that no footnote frame can take (before the first heading, or on a
    // page beyond the table): HTML writes it to the notes page.
    bool FussnoteOhneRahmen = false;
    // Writing pass.
    std::string Titel = "(undefined title)";
    std::string Punktpuffer;
    bool SammeltPunktzeile = false;
    bool UeberschriftAusstehend = false;
    std::string Ueberschrifttext;
    std::uint8_t UeberschriftEbeneAktuell = 0;
    std::uint8_t VorigeEbene = 0;
    bool UeberschriftGeschrieben = false;
    std::int32_t TextzeichenSeitUeberschrift = 0;
    std::array<std::int32_t, 7> Ebenenzaehler{};  // rtftext heading numbers per level
    char Textschrift = '@';
    // Paragraph state.
    bool Absatzstart = true;
    std::int32_t Leerzeichen = 0;
    std::int32_t UebergebeneZeilenenden = 0;
    bool WeicherUmbruch = false;  // the count came from a soft line end between two text lines
    bool TextzeileDavor = false;  // the line before was running text, not a dot line
    std::int32_t Spalte = 0;
    bool AutomatischerRand = true;
    std::int32_t RandInKraft = 0;
    // Settings of the writing pass made by dot commands.
    bool TabelleOhneSpannen = false;       // .TE
    bool TabelleMitLeerzeichen = false;    // .TW
    std::int32_t TabellenAusrichtung = 0;  // .TP: 0 none, 1 left, 2 right, 3 centre
    std::string TabellenTags = "BORDER CELLPADDING=5";
    std::string Ueberschriftgroessen = "123456";
    char TabellenFortsetzung = '+';
    std::string Fussnotenmarke = "**";
    std::string UnterkapitelStil = "RETURN";
    std::uint8_t FussnotenHoehe = 15;
    std::string Bildverzeichnis;
    bool OhneUeberschrift = false;  // .OH
    bool UeberschriftUnterdrueckt = false;  // .OH keeps this heading's text off the page
    bool ExternModus = false;
    bool UrlModus = false;
    bool OhneGrossschreibung = false;  // .IU
    std::int32_t Listentyp = 0;        // 0 bulleted, 1 numbered
    char Indexzeichen = 0;
    bool RohBlock = false;
    std::string Rohzeile;
    char HartesLeerzeichen = ' ';
    // Pictures: .BM alignment (1 centred, 2 left, 3 right) and the .BT characters.
    std::int32_t BildAusrichtung = 2;
    std::array<std::uint8_t, 256> Bildzeichen{};  // entry number + 1, 0 none
    std::vector<std::string> Bildnamen;            // at most BildzeichenHoechstens
    char Fussnotenschrift = '@';
    std::array<tEindop, 7> Eindop{};  // levels 1..6
    // Frame layout of the next window group (.WA/.FA): 2 or 3 frames, records 1..4.
    std::uint8_t Rahmenzahl = 0;
    std::array<tLevelEigenschaften, 5> Rahmen{};
    bool PanelIdAusgabe = false;  // IPF headings carry global panel IDs
    // Lists: the list character of the current line and its column, the item counters.
    char Listenzeichen = 0;
    std::int32_t ListenzeichenSpalte = 0;
    std::array<std::int32_t, 11> Listenzaehler{};  // levels 1..10
    std::int32_t ListentypGeoeffnet = 0;
    // star4 sources: the list character, its column and the item text's indent per level.
    std::array<char, 11> Star4Zeichen{};
    std::array<std::int32_t, 11> Star4Spalte{};
    std::array<std::int32_t, 11> Star4Einzug{};
    std::int32_t ZeilenendenAmZeilenanfang = 0;
    bool FussnotenOffen = false;  // inside a footnote's text
};

inline tLaufstand Lauf;

// Starting state of the program; LaufstandInitialisieren prepares one run.
void LaufzustandInitialisieren();
void LaufstandInitialisieren();

}  // namespace km
