// The booking-file lock: the window tSperrfenster lists the booking files of the current year,
// checked when the file is locked, and lets the user lock more of them. The lock is the
// file's write permission taken away (for everyone); the program never gives it back,
// though the file's owner can outside the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/check_list.h"
#include "forms/controls.h"

namespace km {

inline constexpr std::int32_t SperrfensterHilfethema = 95;

inline constexpr const char* SperrfensterText =
    "Wenn eine Buchungs-Sitzung abgeschlossen wurde, z.B. nach Abgabe einer Ust- Voranmeldung, d\xFCrfen die "
    "Buchungss\xE4tze nicht mehr nachtr\xE4glich ge\xE4ndert werden. Hierf\xFCr k\xF6nnen Sie abgeschlossene "
    "Dateien durch Ankreuzen (Klick oder Leertaste) mit einer Schreib- Sperre versehen.";
inline constexpr const char* EntsperrenVerbotenText =
    "Ein nachtr\xE4gliches Entsperren von Buchungssatzdateien ist nicht zul\xE4ssig. Verwenden Sie stattdessen "
    "Korrekturbuchungen!";

// The question before a file is locked, and the message when the lock cannot be set.
std::string SperrenFrage(const std::string& zeile);
std::string SperrenFehlgeschlagenText(const std::string& datei);

// One line of the window: the text shown (indented by include depth) and the file.
struct tSperrzeile {
    std::string Text;      // internal text
    std::string Dateiname; // the year directory, '/' and the file's name
};

// The lines for the booking files of the last run (name and include depth), or, when no
// run has listed any, for the current program's booking files without depths.
std::vector<tSperrzeile> SperrzeilenBilden();

class tSperrfenster : public tVuvurForm {
  public:
    explicit tSperrfenster(tKomponente* besitzer);
    ~tSperrfenster() override;

    tCheckListBox* BuchungsdateienListe = nullptr;
    tButton* OkKnopf = nullptr;  // "OK"
    tButton* HilfeKnopf = nullptr;  // "Hilfe"
    tLabel* ErklaerungAnzeige = nullptr;

    bool ZeigenAusstehend = true;
    bool ImPruefen = false;  // guard of the check handler
    std::vector<tSperrzeile> Zeilen;
    // Distances of the controls' right edges from the client's right edge, from creation.
    std::int32_t ListeRand = 0, OkKnopfRand = 0, HilfeKnopfRand = 0, ErklaerungAnzeigeRand = 0;

    void SperrfensterOnCreate();
    void SperrfensterOnSetupShow();
    void SperrfensterOnResize();
    void SperrfensterOnClose();
    void OkKnopfOnClick();
    void HilfeKnopfOnClick();
    void BuchungsdateienListeOnStateChanged(std::int32_t index);

    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void GroesseGeaendert() override { SperrfensterOnResize(); }
};

// The window while it exists (made on first use, owned by the main window).
inline tSperrfenster* Sperrfenster = nullptr;

// The two lock question flags are the run's VAT-posting check results: set when a run
// found unposted VAT balances (open) and when one found them posted (closed); both set
// means a period was closed since the program started.

// Makes the window when needed and shows it modally. Refused with the bus's refusal
// while a job runs: the list comes from the run's data and locking changes its files.
void SperrdialogAufrufen();
// When both lock question flags are set: the window; then both flags are cleared.
// Called at every change of the booking year and at the close.
void SperrenChecken();

}  // namespace km
