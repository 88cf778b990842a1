// The processing thread: one job of the graphical program that may take long (a run and
// its variants, the search, print jobs). A fresh thread runs each job; it never touches
// a window: what it shows goes through the front end's synchronised calls and posted
// bus codes, and its own steps on the GUI thread (VorLauf, IfbedingungenVorLauf,
// NachLauf, the search hits) are synchronised calls as well.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/threads.h"
#include "gui/core_data.h"
#include "gui/memo_frontend.h"

namespace km {

// The run and the converter, replaceable so that tests drive fake runs.
inline std::function<bool()> LaufFunktion;
inline std::function<bool(const std::string& quelle, const std::string& inidatei, const std::string& ziel)>
    KonverterFunktion;
// Sets both to the real run driver and converter.
void LaufFunktionenZuruecksetzen();

// The work of the print jobs, filled by the windows that own it (gui/print/). Code 5:
// the print dialog's editor, on the GUI thread; job 106: the form in a dialog slot
// (1-50), called on the GUI thread through a synchronised call. Both answer false with
// the line to show when nothing was printed.
inline std::function<bool(bool nurBlock, std::string& meldung)> EditordruckFunktion;
inline std::function<bool(std::int32_t platz, std::string& meldung)> FormulardruckFunktion;
// The pause of code 5 between its first log line and the print.
inline std::chrono::milliseconds EditordruckPause{600};

// The options of a search, copied from the search dialog when the job starts.
struct tSuchauftrag {
    std::string Begriff1;
    std::string Begriff2;
    std::int32_t Verknuepfung = 1;  // 1 "und zugleich", 2 "oder", 3 "aber nicht"
    bool GrossKlein = false;        // case-sensitive
    bool NurGeoeffnete = false;     // "nur geöffnete Dateien durchsuchen"
    std::vector<std::string> Jahre;  // chosen booking years (two-digit folders), in order
    std::vector<std::string> Skripte;  // the scripts menu's files, in order
};

// What the thread needs of the main window beyond the front end's needs.
class tThreadFenster : public tFrontendFenster {
  public:
    // GUI thread (synchronised): the steps around a run.
    // Before a full run; false: the run must not start (an input file was not saved).
    virtual bool VorLauf() = 0;
    virtual void IfbedingungenVorLauf() = 0;
    virtual void NachLauf() = 0;
    // GUI thread (synchronised): the lines of an open editor holding the file, or none.
    virtual std::optional<std::vector<std::string>> EditorZeilen(const std::string& name, bool& dosText) = 0;
    // Any thread: the RTF file that code 38 copies to the clipboard.
    virtual void RtfDateiMerken(const std::string& name) = 0;
    // Any thread: the E-Bilanz starter asked for code 40 after the run; cleared by reading.
    virtual bool TaxonomieNachLaufAbholen() = 0;
};

class tBearbeitungsThread : public tAuftragsThread {
  public:
    tBearbeitungsThread(tThreadFenster& fenster, tBildschirmMemo& frontend, tBildschirmMemoDF* senke,
                        tKerndaten* kerndaten = nullptr, std::int32_t prioritaetsstufe = PrioritaetNormal);
    tBearbeitungsThread(const tBearbeitungsThread&) = delete;
    tBearbeitungsThread& operator=(const tBearbeitungsThread&) = delete;

    bool SucheBuchungen = false;
    bool SucheSkripte = false;
    bool Druckjob = false;
    bool EBnachAB = false;
    bool Datumslauf = false;
    bool Ueberweisungsdruck = false;
    bool PositionenNeu = false;
    std::int32_t Argument = 0;
    bool NeuesJahr = false;
    std::uint8_t Modus = 0;
    tSuchauftrag Suche;

    void Execute() override;
    // `logLeeren` false: the log is kept (a print that waited for a run follows its log).
    void DruckjobAusfuehren(std::uint8_t modus, std::int32_t argument, bool logLeeren = true);
    void KtoposSchreiben();
    bool DateiDurchsuchen(std::uint8_t art, const std::string& name);
    bool ZeileVergleichen(std::uint8_t art, const std::string& zeile, std::int32_t zeilennummer, bool dosText,
                          const std::string& datei);

  private:
    // The job the flags choose.
    void Auftrag();
    // Ends a job that threw: what it left half done is dropped and `meldung` shown as an error.
    void NachAusnahme(const std::string& meldung);
    void Vollauf();
    // The carry-forward of the current year's closing files into `zieljahr`.
    bool InFolgejahrVortragen(std::int32_t zieljahr, bool automatisch);
    void Suchen();
    void Konverterjobs();
    tThreadFenster& fenster_;
    tBildschirmMemo& frontend_;
    tBildschirmMemoDF* senke_;
    tKerndaten* kerndaten_;
    bool gefunden_ = false;
};

}  // namespace km
