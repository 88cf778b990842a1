// The processing front end: the one object through which all processing writes its
// lines, messages and located errors, reports progress and asks for dialogs. Each
// program supplies its own subclass; the base does nothing visible, so a run can
// complete with a bare base instance.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace km {

using tHandle = std::uintptr_t;

// Value `JahrBasiscode` returns in the base class: the code of booking year 2000
// (two-digit year 00, plus 100, times 500), so a bare base instance has a real year.
inline constexpr std::int32_t BasisJahrBasiscode = 100 * 500;

// The year base code of a two-digit year name ("25" -> (25 + 100) * 500); a name that is
// not all digits counts as 00. Years 80 to 99 are the 1900s.
std::int32_t JahrBasiscodeAusJahrname(std::string_view jahrName);
// The four-digit year of a two-digit one by the same rule.
inline std::int32_t VierstelligesJahr(std::int32_t zweistellig) {
    return zweistellig < 80 ? 2000 + zweistellig : 1900 + zweistellig;
}

// What a message of a run is, from harmless to serious; kalmoren's exit status follows
// the worst one of its run.
enum class tMeldungsschwere : std::uint8_t { Keine = 0, Hinweis = 1, Warnung = 2, Fehler = 3 };

// The kind of a located report by its kind word: "Hinweis ..." a note, "Warnung ..." and
// the booking reader's "Fehler?" (a booking that may be wrong) a warning, anything else
// an error.
tMeldungsschwere MeldungsartAusSchwere(std::string_view schwere);

class tBildschirmAllgemein {
public:
    std::string AneZiffer;          // front-end id, at most 10 characters; part of journal file names
    bool VerarbeitungOk = false;    // set true by the run driver, cleared by error output
    bool FehlerNichtWerten = false; // while true, error output leaves VerarbeitungOk alone
    // What an error line written now is: an error unless `HinweisZeile` or
    // `WarnungZeile` writes it.
    tMeldungsschwere Fehlerzeilenart = tMeldungsschwere::Fehler;
    bool Beschaeftigt = true;       // a job of the graphical program is running

    tBildschirmAllgemein();
    virtual ~tBildschirmAllgemein();
    tBildschirmAllgemein(const tBildschirmAllgemein&) = delete;
    tBildschirmAllgemein& operator=(const tBildschirmAllgemein&) = delete;

    virtual void TextZeigen(const std::string& text, bool rot);
    virtual void ZeileZeigen(const std::string& text, bool fehler);
    virtual void VerarbeitungBeendet();
    virtual void FundstelleMelden(std::uint8_t dateiart, const std::string& schwere, const std::string& dateiname,
                                  std::int32_t zeilennummer, const std::string& zeilentext,
                                  const std::string& meldung);
    virtual std::string JahrName();
    virtual std::int32_t JahrBasiscode();
    virtual void AusgabedateiAnzeigen(const std::string& dateiname, const std::string& zweiterText);
    virtual void DatenGeladen();
    virtual void KontoblattZeileMerken(std::int32_t konto, std::int32_t zeile);
    virtual double Waehrungsfaktor(std::uint8_t zweistelligesJahr);
    virtual tHandle HauptfensterHandle();
    virtual void EditorOeffnen(const std::string& dateiname, bool ansi, bool ausgabedatei);
    virtual std::int32_t DialogAktivieren(std::uint8_t art, const std::string& dateiname, std::uint8_t merkmal);
    virtual void FormularZeigen(std::int32_t platz, bool modal);
    virtual void FormularAusdrucken(std::int32_t platz, bool mitDruckereinrichtung);
    virtual std::string ElementdefinitionHolen(std::uint8_t art, std::int32_t platz);
    virtual void ElementwertUebergeben(std::uint8_t art, std::int32_t platz, const std::string& text);
    virtual std::string PlatzhalterAufloesen(const std::string& text, std::int32_t nummer, std::int32_t jahr);
    virtual void FormularvariablenErsetzen(std::string& text);
    virtual void FormularVergessen();
    virtual void LogZeile(const std::string& text);
    virtual std::string BenutzerdatenPfad(const std::string& dateiname, bool zumSchreiben);
    virtual bool BenutzerdatenverzeichnisSichern();
    virtual std::string IniDateiname();

protected:
    // The ok-flag rule every concrete front end applies to error output.
    void FehlerWerten() {
        if (!FehlerNichtWerten) VerarbeitungOk = false;
    }
};

// The one front-end instance of the process; the programs create it, the core never does.
inline tBildschirmAllgemein* Bildschirm = nullptr;

// A line through the front end, for code that may run before a program has installed one.
inline void ZeileMelden(const std::string& text, bool fehler) {
    if (Bildschirm) Bildschirm->ZeileZeigen(text, fehler);
}
inline void Fehlerzeile(const std::string& text) { ZeileMelden(text, true); }
// A red line that is a note: it changes neither the ok flag nor the lamp.
void HinweisZeile(const std::string& text);
// A red line that is a warning: the run goes on, and ends with warnings.
void WarnungZeile(const std::string& text);

// The user asked to stop; set by the user-interface thread, polled by the processing thread.
inline std::atomic<bool> AbbruchGewuenscht{false};

void FrontendInitialisieren();

}  // namespace km
