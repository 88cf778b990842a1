// The graphical program's processing front end: everything a run writes reaches the main
// window through it. Log lines go to Protokollmemo, errors to Fehlermemo, located errors and search
// hits to Fundliste and the error list beside it, and the lamp follows the run. The run
// calls it on the processing thread; every window access happens on the GUI thread, in
// a synchronised call (the thread waits) or through a posted bus code (it goes on).
#pragma once

#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/frontend.h"
#include "gui/core_data.h"
#include "converter/run/messages.h"

namespace km {

class tProtokollmemo;
class tListBox;

// One line of Fundliste: the file and line a double click opens.
struct tFehlerlisteneintrag {
    std::string Art;      // "Warnung", "Fehler" or another kind word; empty for search hits
    std::string Datei;    // at most 120 characters
    std::int32_t Zeile = 0;
    std::string Meldung;  // at most 150 characters; empty for search hits
    std::uint8_t Dateiart = 0;  // tEditortyp of the file
};
using tFehlerliste = std::vector<tFehlerlisteneintrag>;

// What a job copies from the settings at its start, so that the settings book may
// change the settings while the job runs.
struct tJobvorgaben {
    std::string AktJahr = "10";           // two-digit year folder
    std::int32_t LetztesJahr = 0;         // the last booking year (four digits)
    std::int32_t Programm = 1;            // current processing program
    std::string AusgabePfadPrg = "AUSG[JR]";
    std::vector<std::string> Buchungsdateien;
    std::vector<std::string> Skripte;
    bool Meckern = false;
    bool JedesDatumZulassen = false;
    bool ABnachEBkopieren = false;
    bool NachTOKkopieren = false;
    bool KonverterAktiv = false;
    std::int32_t EuroUmstellung = 3;      // change-over year 1998 + this
    double EuroUmrechnung = 1.95583;
    std::string Zeitraum;                 // the period field's text
};

// What the front end needs of the main window.
class tFrontendFenster {
  public:
    virtual ~tFrontendFenster() = default;
    // Any thread: runs the function on the GUI thread and waits; false when it was not
    // run because the program is closing. On the GUI thread it runs at once.
    virtual bool Synchron(const std::function<void()>& aufruf) = 0;
    // Any thread: queues a bus code.
    virtual void Posten(std::int64_t code, std::int64_t argument) = 0;
    // GUI thread: carries out a bus code now.
    virtual void Senden(std::int64_t code, std::int64_t argument) = 0;
    // Any thread: a processing thread exists.
    virtual bool ThreadVorhanden() const = 0;
    // Any thread: the job's copy of the settings (valid while the job runs).
    virtual const tJobvorgaben& Vorgaben() const = 0;
    // GUI thread.
    virtual tProtokollmemo& Protokollmemo() = 0;
    virtual tProtokollmemo& Fehlermemo() = 0;
    virtual tListBox& Fundliste() = 0;
    virtual tFehlerliste& Fehlerliste() = 0;
    // GUI thread: the end of a job (lamp off, job-running flag cleared).
    virtual void JobBeendet() = 0;
    // GUI thread: the refresh after a run (output editors, if-condition window).
    virtual void LaufNachbereiten(bool datumslaufOderStart) = 0;
    // GUI thread: an announced output file (code 27 is sent after it).
    virtual void AusgabedateiMerken(const std::string& name, const std::string& text) = 0;
    // GUI thread: an editor request (code 25 is posted after it).
    virtual void EditoranfrageMerken(const std::string& name, bool ansi, bool ausgabe) = 0;
    // Any thread: the processing thread waits for a modal form until code 32.
    virtual void AufFormularWarten() = 0;
};

class tBildschirmMemo : public tBildschirmAllgemein {
  public:
    explicit tBildschirmMemo(tFrontendFenster& fenster);

    // The no-jump mark: set at a job's start, cleared after a run's post-processing.
    std::atomic<bool> KeinSprung{false};
    // A search job runs (its hits go to the list).
    std::atomic<bool> Suchmodus{false};
    // The start-up run and the date-limited runs refresh the editors at their end.
    std::atomic<bool> Startlauf{false};
    std::atomic<bool> Datumslauf{false};
    // The run records where accounts are written (KTOPOS).
    std::atomic<bool> KontopositionenErfassen{false};
    // The current year folder name of the run (at most 10 characters).
    std::string AktJahrName;
    // The output directory pattern the chart named during this job; empty when none.
    std::string AusgabepfadVomKontenplan;
    // Current dialog form slot; 0 none.
    std::int32_t AktuellesFormular = 0;

    // KTOPOS tables, one entry per account index; the file's number in Ausgabedateien
    // from 1 (0: none yet) is filled when an output file is announced, the line by
    // KontoblattZeileMerken.
    std::vector<std::int32_t> KtoposDatei;
    std::vector<std::int32_t> KtoposZeile;
    std::vector<std::string> Ausgabedateien;  // announced output files, in order
    void KtoposLeeren(std::int32_t kontenanzahl);

    void TextZeigen(const std::string& text, bool rot) override;
    void ZeileZeigen(const std::string& text, bool fehler) override;
    void VerarbeitungBeendet() override;
    void FundstelleMelden(std::uint8_t dateiart, const std::string& schwere, const std::string& dateiname,
                          std::int32_t zeilennummer, const std::string& zeilentext,
                          const std::string& meldung) override;
    std::string JahrName() override;
    std::int32_t JahrBasiscode() override;
    void AusgabedateiAnzeigen(const std::string& dateiname, const std::string& zweiterText) override;
    void DatenGeladen() override;
    void KontoblattZeileMerken(std::int32_t konto, std::int32_t zeile) override;
    double Waehrungsfaktor(std::uint8_t zweistelligesJahr) override;
    tHandle HauptfensterHandle() override;
    void EditorOeffnen(const std::string& dateiname, bool ansi, bool ausgabedatei) override;
    std::int32_t DialogAktivieren(std::uint8_t art, const std::string& dateiname, std::uint8_t merkmal) override;
    void FormularZeigen(std::int32_t platz, bool modal) override;
    void FormularAusdrucken(std::int32_t platz, bool mitDruckereinrichtung) override;
    std::string ElementdefinitionHolen(std::uint8_t art, std::int32_t platz) override;
    void ElementwertUebergeben(std::uint8_t art, std::int32_t platz, const std::string& text) override;
    std::string PlatzhalterAufloesen(const std::string& text, std::int32_t nummer, std::int32_t jahr) override;
    void FormularvariablenErsetzen(std::string& text) override;
    void FormularVergessen() override;
    void LogZeile(const std::string& text) override;
    std::string BenutzerdatenPfad(const std::string& dateiname, bool zumSchreiben) override;
    bool BenutzerdatenverzeichnisSichern() override;
    std::string IniDateiname() override;

    // The main window's handle (set by the window).
    tHandle Handle = 0;
    // Where a job publishes the core data once loaded.
    tKerndaten* Kerndaten = nullptr;
    // The user-data directory the job maps its names into ("" maps nothing): set on the
    // GUI thread before the job starts, then changed only by the job when it asked for
    // one.
    std::string Nutzerdatenverzeichnis;

  private:
    void Schreiben(const std::string& text, bool rot, bool zeile);
    tFrontendFenster& fenster_;
    bool abbruchGemeldet_ = false;
    std::set<std::int32_t> seitAnmeldung_;  // accounts written since the last announced file
};

// The converter's message sink: prefixes its texts and maps converter source lines back
// to the script lines that wrote them.
class tBildschirmMemoDF : public tBildschirmAllgemeinDF {
  public:
    explicit tBildschirmMemoDF(tBildschirmAllgemein& frontend) : frontend_(frontend) {}

    // A converter job of the processing thread runs (only then are located messages listed).
    std::atomic<bool> KonverterjobLaeuft{false};
    // The converter source of the running job (its map lies beside it).
    std::string Quelle;

    void TextOhneZeilenende(const std::string& text, bool fehler) override;
    void MeldungZeile(const std::string& text, bool fehler) override;
    void MeldungMitStelle(const std::string& deutsch, const std::string& englisch, std::uint8_t typ) override;
    void LaufBeginnt() override;
    void LaufEnde() override;
    std::string Versionstext() override;

    // Maps converter line n of the source to the script file and line it came from.
    void ZeilennummerUmrechnen(const std::string& quelle, std::int32_t n);
    std::string SkriptdateiGemappt;
    std::int32_t SkriptzeileGemappt = 0;

  private:
    tBildschirmAllgemein& frontend_;
    std::string offeneQuelle_;
    std::ifstream karte_;
    bool karteOffen_ = false;
    std::int32_t gelesen_ = 0;
    std::string letzteZeile_;
};

}  // namespace km
