// The chooser of the sample charts of accounts that come with the program (tKontenplanwahl) and
// the information box about the program (tInfofenster).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/panels.h"

namespace km {

inline constexpr std::int32_t KontenplanwahlHilfethema = 6;
inline constexpr std::int32_t ProduktinfoHilfethema = 341;
inline constexpr const char* KontenplanDownloadAdresse = "https://www.kalmoren.de/kontenplaene.html";
inline constexpr const char* KontenplanZuerstWaehlenText = "W\xE4hlen Sie bitte zuerst einen Kontenplan aus!";
inline constexpr const char* KontenplanUeberschreibenFrage =
    "Wenn Sie fortfahren, wird der bisherige Inhalt von KONTPLAN.TXT \xFC"
    "berschrieben. Fortfahren?";

// The question when the chosen sample brings scripts and year files along: the list of
// their names follows it, then "Fortfahren?".
inline constexpr const char* KontenplanMitDateienFrage =
    "Wenn Sie fortfahren, wird der bisherige Inhalt von KONTPLAN.TXT \xFC"
    "berschrieben, und die folgenden Skripte und Dateien des Buchungsjahres werden durch die zum "
    "Kontenplan passenden ersetzt (die bisherigen bleiben als .bak erhalten): ";
inline constexpr const char* KontenplanDateienFehlerText =
    "Diese Dateien des Kontenplans konnten nicht in das Buchungsjahr geschrieben werden: ";

// The result of scanning the sample directory: entries relative to it ('/' between
// levels, internal text) and, when the directory is missing or empty, the explanation
// for the preview.
struct tKontenplanfund {
    std::vector<std::string> Eintraege;
    std::string Erklaerung;
};

// Scans the directory (internal text, without trailing '/') and its subdirectories for
// files named KONTPLAN.TXT or ending in KONTPLAN_TXT (compared in capitals); directories
// whose names begin with a dot are not entered. Entries are sorted per level, so the list
// does not depend on the order in which the file system hands them out.
tKontenplanfund KontenplanVerzeichnisDurchsuchen(const std::string& verzeichnis);

// The preview of a sample chart: up to 101 lines in UTF-8, and two closing lines when the
// 101st was read; "<path> nicht gefunden!" when the file does not open. The name is
// matched on disk without regard to case.
std::vector<std::string> KontenplanVorschau(const std::string& pfad);

// The year files a sample chart may bring besides its scripts: the input files that
// name accounts (budget, positions, item catalogue). A firm copied from the sample
// keeps the sample's, whose accounts another chart does not have, and its run stops.
inline constexpr const char* KontenplanJahresdateien[] = {"BUDGET.TXT", "Position.txt", "ABPOS.TXT",
                                                         "GEGLISTE.TXT"};

// The files that belong to a sample chart: the files ending in .SKT or .SMA and the
// year files above (each in any case) in the chart's own directory, by name. A sample
// chart and its files name the same accounts, so a new firm that takes the chart runs
// its reports at once.
std::vector<std::string> KontenplanDateien(const std::string& kontenplanpfad);

// Copies the files of the sample chart into the year directory `jahr` (relative to
// the firm directory). `schreibname` maps a firm file name ("26/BILANZ.SKT") to the
// full name to write (the firm-file mapping; empty: not to be written). Each script is
// written whole to a temporary file and renamed into place; the year's file of the
// same name, when there is one, is kept beside it as "<name>.bak". Returns the names
// that could not be written (empty when all were).
std::vector<std::string> KontenplanDateienUebernehmen(
    const std::string& kontenplanpfad, const std::string& jahr,
    const std::function<std::string(const std::string&)>& schreibname,
    const std::function<std::string(const std::string&)>& lesename);

// What the chooser needs of the program around it.
struct tKontenplanwahlDienste {
    std::string Programmverzeichnis;  // with trailing '/'
    std::function<bool()> JobLaeuft;
    std::function<void(const std::string&, std::int32_t)> Meldung;
    std::function<bool(const std::string&)> Frage;
    // Opens a file in the bookkeeping editor as a chart (kind 1) with the current program.
    std::function<void(const std::string&)> KontenplanOeffnen;
    // The name of the chart the run reads, which a chosen sample replaces; without it
    // "Kontplan.txt".
    std::function<std::string()> Jahreskontenplan;
    // The sample chart the next chart editor is to take over.
    std::function<void(const std::string&)> KontenplanVorlageSetzen;
    // The booking year the chosen sample's files go into (two digits); without it the
    // files stay where they are.
    std::function<std::string()> Buchungsjahr;
    // The firm-file mapping for writing and for reading ("26/BILANZ.SKT" to a full name).
    std::function<std::string(const std::string&)> Schreibname, Lesename;
    std::function<void(std::int32_t)> Hilfe;
};

class tKontenplanwahl : public tVuvurForm {
  public:
    tKontenplanwahl(tKomponente* besitzer, tKontenplanwahlDienste dienste);
    ~tKontenplanwahl() override;

    tListBox* KontenplanListe = nullptr;
    tMemo* BeschreibungMemo = nullptr;
    tButton* AuswaehlenKnopf = nullptr;  // "Auswählen"
    tButton* AbbrechenKnopf = nullptr;  // "Abbrechen"
    tButton* HilfeKnopf = nullptr;  // "Hilfe"
    tBitBtn* ImEditorAnsehenKnopf = nullptr;  // "im Editor ansehen"

    bool ZeigenAusstehend = true;
    std::vector<std::string> Eintraege;  // internal text, as listed
    std::int32_t MemoRandRechts = 0, MemoRandUnten = 0, KnopfRandUnten = 0;

    std::string Beispielverzeichnis() const;
    // The full path of the selected entry; empty without a selection.
    std::string GewaehlterKontenplan() const;
    void Memoladen(const std::string& eintrag);
    void KontenplanwahlFensterOnSetupShow();
    void KontenplanListeOnClick();
    void AuswaehlenClick();
    void ImEditorAnsehenClick();
    void AbbrechenClick();

    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void GroesseGeaendert() override;

  private:
    tKontenplanwahlDienste dienste_;
};

// A picture of our own for the information box: the program's name on a band of colours.
class tKamorBild : public tPanel {
  public:
    using tPanel::tPanel;
    void Neuzeichnen(const tRechteck& bereich) override;
};

class tInfofenster : public tVuvurForm {
  public:
    tInfofenster(tKomponente* besitzer, std::function<void(std::int32_t)> hilfe, std::function<void()> gezeigt);

    tKamorBild* ProgrammBild = nullptr;
    tLabel* InfoAnzeige = nullptr;
    tButton* OkKnopf = nullptr;  // "OK"
    tButton* HilfeKnopf = nullptr;  // "Hilfe"
    bool ZeigenAusstehend = true;

    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;

  private:
    std::function<void(std::int32_t)> hilfe_;
    std::function<void()> gezeigt_;
};

}  // namespace km
