// The input-file stack: every text file the processing core reads line by line is
// one `tkml` on it. A ".FI name" line opens an include whose lines are delivered in
// place of that line; the reader returns to the including file when the include
// ends. The reader finds files (year, firm and output directory, parent
// directories, any case), converts the three code pages an input file can be in,
// expands tabs, cuts comments and refuses over-long lines.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/values.h"

namespace km {

struct tDateikennung;

// Deepest include nesting; one more means a file includes itself.
inline constexpr std::int32_t MaxEingabetiefe = 25;
// A delivered line has at most this many characters after tab expansion.
inline constexpr std::size_t MaxZeilenlaenge = 254;

// Where and how tkml::resetdat looks for a file.
struct tOeffnenOptionen {
    bool Aufwaerts = false;            // also in the directories above (bare names only)
    bool ImJahresverzeichnis = false;  // the search starts in the year directory
    bool MitAusgabepfad = false;       // the file lies in the output directory
    bool OptionalBeiSchalter = false;  // missing is no error while OptionaleDateienErlaubt
    bool Optional = false;             // missing is no error
    bool OhneJahrespfad = false;       // the name is not put below the year directory
    std::uint8_t Jahr = 255;           // booking year of the file; 255 the current one
};

class tkml {
  public:
    bool Offen = false;
    std::string Verzeichnis;  // directory prefix ending in '/', or empty
    std::string Dateiname;    // full path as opened
    // The full path looked for, before a front end mapped it into its user-data
    // directory: an include is looked for beside this name, so that it is found there
    // too when only the including file has a copy in the user-data directory.
    std::string Bezugsname;
    bool Dateiende = true;
    bool OhneUmsetzung = false;  // characters are taken as they are (Windows code page)
    bool Utf8Modus = false;
    bool WordDokument = false;
    bool Fatal = false;
    bool NichtGefunden = false;
    bool Geschlossen = false;
    std::int32_t Zeilennummer = 0;
    tkml* Einschub = nullptr;
    tkml* Aufrufer = nullptr;
    tEditortyp Art = 0;
    std::int32_t Vorgriff = -1;  // a byte read ahead after a line end; -1 none
    std::string NameAufPlatte;   // UTF-8
    std::string Warnung;
    bool Aufwaerts = false;
    bool MitAusgabepfad = false;
    bool OptionalBeiSchalter = false;
    bool Optional = false;
    bool OhneJahrespfad = false;
    std::uint8_t Jahr = 255;
    bool ImJahresverzeichnis = false;
    // Unique for the life of the program: a reference kept as this number finds the
    // file only while it exists (EingabedateiSuchen).
    std::uint64_t Kennung = 0;

    // Creates the file object, pushes it on the stack and opens it when it can be
    // found; its first line is not read yet. The stack owns the object:
    // `Schliessen(true)` or `AlleEingabedateienSchliessen` releases it.
    static tkml* resetdat(tEditortyp art, const std::string& name, const tOeffnenOptionen& optionen = {},
                          tkml* aufrufer = nullptr);

    // Closes the file and pops it (`Eingabestapel` := `Aufrufer`). With `freigeben`
    // the object is released; without it the caller owns it from now on.
    void Schliessen(bool freigeben);

    // One raw character (the taxonomy reader's way of reading); -1 at the end.
    int ZeichenLesen();

    ~tkml();
    tkml(const tkml&) = delete;
    tkml& operator=(const tkml&) = delete;

  private:
    tkml() = default;
    friend void ZeileLesen(tkml* datei);
    friend bool EingabedateiKennung(const tkml& datei, tDateikennung& kennung);
    friend std::int64_t EingabedateiStelle(const tkml& datei);
    friend std::string_view EingabedateiGepuffert(const tkml& datei);
    friend void EingabedateiVersetzen(tkml* datei, std::uint64_t stelle, std::int32_t zeilen);
    friend void AlleEingabedateienSchliessen();
    friend struct EingabeIntern;
    std::FILE* datei_ = nullptr;
    // The last attempt found the file but could not open it (another program may
    // hold it); only then is another attempt worth waiting for.
    bool gesperrt_ = false;

    // The file's bytes pass through one buffer of our own: a line is taken from it in
    // runs up to the next control character instead of byte by byte through the stream.
    std::unique_ptr<char[]> puffer_;
    std::size_t pufferPos_ = 0;
    std::size_t pufferEnde_ = 0;

    bool DateiOeffnenProbieren(std::string& name);
    // Reads the file as UTF-8 when it is written so; once it is opened, before its
    // first line.
    void Utf8Erkennen();
    bool PufferFuellen();
    int ByteLesen();
    bool AmEnde();
    // Appends the bytes up to the next CR, LF or tab, at most `hoechstens`, mapped
    // through the input table unless `roh`.
    void GewoehnlicheZeichenAnhaengen(std::string& ziel, bool roh, std::size_t hoechstens);
};

class tUtf8Pruefer;
// Feeds `pruefer`, which has seen the bytes of the open file `fd` before `von`, the
// rest of the file: a large file in pieces on threads side by side, as the thread
// policy allows, with the answer of feeding it byte after byte.
void Utf8RestPruefen(int fd, std::int64_t von, tUtf8Pruefer& pruefer);

struct tGeleseneBuchungsdatei {
    std::int32_t Eingabetiefe = 0;
    std::string Name;  // as given, without a leading "<year directory>/"
};

struct tEingabe {
    tkml* Eingabestapel = nullptr;     // innermost open input file
    tkml* LetzteEingabe = nullptr;     // file whose line was read last; error reports point to it
    tkml* VorherigeEingabe = nullptr;  // innermost file when the last one was created
    std::int32_t Eingabetiefe = 0;
    std::string Zeile;                                // the line delivered by the last ZeileLesen
    std::array<unsigned char, 256> EingabeTabelle{};  // DOS -> internal
    std::array<unsigned char, 256> AusgabeTabelle{};  // internal -> DOS
    bool OptionaleDateienErlaubt = false;
    bool LeseMelden = true;
    bool BuchungsdateienSammeln = false;
    std::vector<tGeleseneBuchungsdatei> GeleseneBuchungsdateien;
    // Set by the graphical program: the run executes in the firm directory.
    bool GrafischesProgramm = false;
    std::uint64_t LetzteKennung = 0;
};

inline tEingabe Eingabe;

// Reads the next line of `datei` into `Eingabe.Zeile`. Callers read from
// `Eingabe.Eingabestapel`, loop while its `Dateiende` is false, and call
// `EingabeAbbruchPruefen` after every line.
void ZeileLesen(tkml* datei);

// The comment ZeileLesen cuts from a line: from the first "//" on, unless the line is
// an address ("://"), starts with it, or the "//" directly follows a leading quote.
std::string_view ZeilenkommentarAbschneiden(std::string_view zeile);

// Where the file `datei` the stack has open lies on disk; false when none is open. A
// reader on another thread that opens the file by its name checks so that it reads
// the very same file.
bool EingabedateiKennung(const tkml& datei, tDateikennung& kennung);

// Delivers line `nummer` of `datei`, which a reader on another thread split from the
// same file as ZeileLesen would (`zeile` with its comment cut), in place of ZeileLesen:
// the line, its number, the file read last, the processing log and, after the last
// line (`letzte`), the end of the file and of a finished include are as ZeileLesen
// leaves them. The file's own position stays where it was.
void VorgeleseneZeileAbgeben(tkml* datei, std::int32_t nummer, std::string_view zeile, bool letzte);

// The byte of `datei`'s file where the next line ZeileLesen reads begins; -1 when none
// is open. A reader on another thread starts there.
std::int64_t EingabedateiStelle(const tkml& datei);
// The bytes of `datei`'s file from where the next line ZeileLesen reads begins, as far
// as they lie in the stack's buffer already, as read (none when a byte was read ahead
// past a line end); valid until the file is read on.
std::string_view EingabedateiGepuffert(const tkml& datei);
// Puts `datei` where a reader on another thread stopped: its next line begins at byte
// `stelle` and is line `zeilen` + 1. The lines before it are not read again.
void EingabedateiVersetzen(tkml* datei, std::uint64_t stelle, std::int32_t zeilen);

// True when reading must stop (fatal error, include loop, user abort); all input
// files are then already closed.
bool EingabeAbbruchPruefen();

// The input file with that number while it is open or kept for error reports;
// nullptr once it is released. Readers that put a file reference back later keep it
// as its number, so it can never point to a released file.
tkml* EingabedateiSuchen(std::uint64_t kennung);

// Closes and releases every open input file, innermost first, whatever order
// they were opened in.
void AlleEingabedateienSchliessen();

// Reads a whole file into `inhalt`; false when it cannot be opened or read.
bool DateiInSpeicherLaden(const std::string& name, std::string& inhalt);
// The same for a name in the file system's spelling. Only a regular file is read: a
// pipe or a device never blocks the reader.
bool Utf8DateiInSpeicherLaden(const std::string& utf8Name, std::string& inhalt);

// The output path of a booking year (255: the current one).
std::string AusgabepfadFuerJahr(std::uint8_t jahr);
// The file tkml::resetdat opens first for `name` with these options, as the file
// system spells it (before any upward search or added ".TXT"): a reader on another
// thread can start on it before the input stack opens it.
std::string EingabedateiVoraus(const std::string& name, const tOeffnenOptionen& optionen);

void EingabeInitialisieren();

}  // namespace km
