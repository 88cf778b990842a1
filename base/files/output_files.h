// The current output file: everything a run writes (script output, account sheets,
// journal files, history) goes into one target at a time. Besides real files the
// target can be a screen target ("NUL", "BLAU", "ROT"), and "..." continues a
// numbered series. Also home of the small path services that readers and writers
// share (output directory, firm directory, the '*' year substitution).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/atomic_file.h"

namespace km {

// The current output file's file: a replacement goes through tAtomareDatei, so a
// failed or cancelled write leaves the earlier file as it was. Appending writes
// into the file itself.
class tSichereDatei {
  public:
    tSichereDatei() = default;
    ~tSichereDatei() { Verwerfen(); }
    tSichereDatei(const tSichereDatei&) = delete;
    tSichereDatei& operator=(const tSichereDatei&) = delete;

    // utf8Name is the final name as the file system spells it.
    bool Oeffnen(const std::string& utf8Name, bool anhaengen = false);
    // Short pieces (an account sheet writes millions of lines, each as text and line
    // end) are gathered in a buffer of our own and handed on in large pieces: a stream
    // write per piece took a lock and a call each time.
    void Schreiben(std::string_view daten) {
        if (grenze_ != 0 && daten.size() <= grenze_ - belegt_) {
            std::memcpy(puffer_.get() + belegt_, daten.data(), daten.size());
            belegt_ += daten.size();
            return;
        }
        GrossSchreiben(daten);
    }
    void Schreiben(const char* daten, std::size_t laenge) { Schreiben(std::string_view(daten, laenge)); }
    // Hands the file (a replacement, not one appended to) to writers on other threads,
    // as tAtomareDatei::Abgeben does. Until Zuruecknehmen, whatever would write here,
    // close or drop the file first calls `anhalten(ziel)`, which must stop the others
    // and call Zuruecknehmen: their bytes and these stay in one order.
    int Abgeben(std::uint64_t& stelle, void (*anhalten)(void*), void* ziel);
    void FremdGeschrieben(std::uint64_t laenge, bool fehler) { ersatz_.FremdGeschrieben(laenge, fehler); }
    void Zuruecknehmen(std::uint64_t bis);
    // Completes the file; false when anything went wrong (the earlier file then stays).
    bool Schliessen();
    // Drops what was written; the earlier file stays.
    void Verwerfen();
    bool Offen() const { return anhang_ != nullptr || ersatz_.Offen(); }
    bool Fehler() const { return fehler_ || ersatz_.Fehler(); }

  private:
    static constexpr std::size_t Puffergroesse = std::size_t{1} << 16;
    // Hands the gathered bytes on to the file.
    void Leeren();
    // A piece that does not fit into the buffer: what is gathered goes first.
    void GrossSchreiben(std::string_view daten);
    void Weitergeben(std::string_view daten);
    // The file is handed to others: they are stopped before anything is done here.
    void FremdeAnhalten() {
        if (!anhalten_) return;
        const auto anhalten = anhalten_;
        anhalten_ = nullptr;
        anhalten(anhaltziel_);
    }

    tAtomareDatei ersatz_;
    std::FILE* anhang_ = nullptr;
    bool fehler_ = false;
    // Bytes written and not yet handed on to the open file.
    std::unique_ptr<char[]> puffer_;
    std::size_t grenze_ = 0;  // the buffer's size while a file is open and not handed on, else 0
    std::size_t belegt_ = 0;
    void (*anhalten_)(void*) = nullptr;  // set while the file is handed to others
    void* anhaltziel_ = nullptr;
};

enum class tZeilenende : std::uint8_t { ze_PC, ze_Unix, ze_Mac };

struct tAusgabezustand {
    bool AusgabedateiOffen = false;
    std::string AusgabedateiName;  // full name announced at closing; empty: not announced
    bool AusgabeNichtMelden = false;
    // A report of the run could not be created or put in place (the file before it
    // stays): the run wrote less than it says. Cleared when a run begins.
    bool AusgabeFehlgeschlagen = false;
    bool AusgabeNUL = false;
    bool AusgabeBLAU = false;
    bool AusgabeROT = false;
    // The console: every line goes to the front end as an ordinary line (the account
    // sheets of kalmoren's account-sheet mode). No script name reaches it.
    bool AusgabeKonsole = false;
    std::string Konsolenzeile;  // the console line begun and not yet ended
    std::string AusgabeSerienName;
    std::int32_t AusgabeSerienNummer = 0;
    bool AusgabeSerieOhnePfad = false;  // the OhnePfad option that came with the series name
    bool AusgabeRoh = true;             // internal code page; false: through the DOS table
    bool AusgabeIBM = false;
    bool AusgabeWIN = false;
    bool AusgabeUTF8 = false;
    bool AusgabeHTML = false;
    std::int32_t AusgabeZeichenzahl = 0;
    std::int32_t AusgabeZeilenzahl = 1;
    bool Textausgabe = true;
    bool AusgabeErlaubt = true;
    bool TabDatei = false;
    bool HtmlTabelle = false;
    bool RozedarDatei = false;
    bool WordstarDatei = false;
    bool OhneZeilenende = false;
    std::string AbsatzAnfang;
    std::string AbsatzEnde;
    bool ImAbsatz = false;
    bool ZeileAbgeschlossen = true;
    tZeilenende Zeilenendemodus = tZeilenende::ze_PC;
    char Trennzeichen = '\t';

    // Paths, set by the programs (front end's JahrBasiscode) and the period commands.
    std::string AktJahrVerzeichnis;  // year directory relative to the firm directory; empty: we run inside it
    std::string Ausgabepfadmuster;   // configured output path, '*' standing for the year
    std::string AusgabepfadAktuell;  // that path for the current year
    std::string AusgabeZeitraumName;  // period sub-directory of output files; empty: none
    bool GanzesJahr = true;           // the current period is the whole year

    // The program's parameters (argv without the program name, UTF-8); a program sets
    // them after the initialisation, which clears them.
    std::vector<std::string> Programmparameter;
};

inline tAusgabezustand Ausgabe;

// Makes the named target the current one; false after the error message when the
// file cannot be created. `wiederholung` is only set by its own second attempt.
bool rewritedat(const std::string& name, bool ohnePfad = false, bool ohneUnterpfad = false,
                bool anhaengen = false, bool wiederholung = false);
void TextSchreiben(const std::string& text);
void ZeileSchreiben(const std::string& text);
// As ZeileSchreiben; returns the warning of the XML conversion (empty when none).
std::string ZeileSchreibenMitMeldung(const std::string& text);
// Closes the current target (also while output is not allowed) and announces it.
void AusgabedateiSchliessen();
// Drops the output file being written; the file before it stays.
void AusgabedateiVerwerfen();
// Makes the console the current target, until the next rewritedat or closing.
void KonsolenausgabeBeginnen();
void AusgabeformatZuruecksetzen();
void AusgabeZeichensatzZuruecksetzen();

std::string AusgabeverzeichnisErmitteln();
std::string SternDurchJahrErsetzen(const std::string& name);
std::string FirmenverzeichnisErmitteln();
bool IstAbsoluterPfad(const std::string& name);
bool ParameterVorhanden(const std::string& schalter);
// Sets Ausgabe.Programmparameter from main's arguments.
void ProgrammparameterSetzen(int argc, const char* const* argv);
void LogZeileSchreiben(const std::string& text);

// The raw bytes go into the open output file (used by the format writers).
void AusgabedateiBytesSchreiben(const char* daten, std::size_t laenge);

// The open output file handed to writers on other threads (see tSichereDatei::Abgeben):
// they write its next bytes with StueckSchreibenAn(Deskriptor, place, bytes) at places
// from Anfang on. False when the file is not open, is appended to, or could not take
// what was written before.
struct tAusgabeabgabe {
    int Deskriptor = -1;
    std::uint64_t Anfang = 0;
};
bool AusgabedateiAbgeben(tAusgabeabgabe& abgabe, void (*anhalten)(void*), void* ziel);
// The next `laenge` bytes were written by the others (`fehler`: not all of them).
void AusgabedateiFremdGeschrieben(std::uint64_t laenge, bool fehler);
// The others are stopped; they wrote up to `bis`, of which only what was passed on
// stays.
void AusgabedateiZuruecknehmen(std::uint64_t bis);

void AusgabeInitialisieren();

}  // namespace km
