// The door through which the parts beside the main window reach it: the tables of
// requests they fill (tHauptfensterHaken, tSchliessdienste), the services every part
// may ask of the window, and the state the parts keep on it. A part includes this
// header, never the main window's own; only the program's start knows the main window
// whole, makes it and hands it on as a tHauptfenster.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/controls.h"
#include "gui/bus.h"
#include "gui/core_data.h"
#include "gui/memo_frontend.h"
#include "gui/processing_thread.h"
#include "gui/years/booking_years.h"

namespace km {

// Ends the process at once (the user's "end at once" during a run, a failed start);
// replaceable so that tests see the code instead of ending.
inline std::function<void(int)> SofortBeenden;
// Ends the program once the user has closed the main window and its close query has
// saved what is to be saved: the program's event loop returns and the program tidies
// up. Unset, as in tests, closing the main window only hides it.
inline std::function<void()> ProgrammBeenden;

// What the main window's menus, keys and fields ask of windows and parts that other
// units bring (processing programs, years, the editors, the dialog editor, help, the
// starter files, the lock). An empty entry: the request is logged and, where a list of
// the main window keeps such requests, kept there.
struct tHauptfensterHaken {
    // Switches to processing program 1..20 (the digit keys, the radio buttons, the chooser).
    std::function<void(std::int32_t)> ProgrammAktualisieren;
    // Reads a changed if-condition field before the if-condition window opens.
    std::function<void()> IfbedAuslesenNachholen;
    std::function<void()> IfbedingungsfensterStarten;
    // The conditions of the script files that the if-condition window lists.
    std::function<std::vector<std::string>()> SkriptdateiBedingungen;
    // Opens a file in an editor: name, line, editor type, program, option flag; true when opened.
    std::function<bool(const std::string&, std::int32_t, std::uint8_t, std::int32_t, bool)> AktiviereDatei;
    // Writes a missing input file from its template; true when written.
    std::function<bool(const std::string&)> StarterdateiAnlegen;
    // Every open editor window, for options and menus.
    std::function<void(const std::function<void(tEditorForm&)>&)> EditorenDurchlaufen;
    std::function<void(tEditorForm&)> EditorVerhaltenAktualisieren;
    std::function<void(tEditorForm&)> EditorMenuesAktualisieren;
    // The chart has accounts marked for item lists.
    std::function<bool()> ListenkontenVorhanden;
    // Years: makes a year current (with its menu check) and creates a new one.
    std::function<void(std::int32_t, bool)> AktJahrSetzen;
    std::function<void()> NeuesJahrAnlegen;
    // Dialog editor of a menu item: kind (0 booking dialog, 1 form) and file name (empty: new).
    std::function<void(tMenuepunkt&, std::uint8_t, const std::string&)> DialogeditorZeigen;
    std::function<void()> SperrdialogAufrufen;
    std::function<void()> Vergleichsdialog;
    std::function<void()> Produktinfo;
    std::function<void()> AbbildungenZeigen;
    // Help: 0 contents, 1 index, 2 help on help.
    std::function<void(std::int32_t)> Hilfeaufruf;
};

// What the close asks of the windows and stores that later parts of the program bring:
// the editors, the dialog editors, the chart windows, the other dialogs, the settings
// file and the year locks. Each part fills its entries; an empty entry means there is
// nothing of that kind yet, and the close goes on past its step.
struct tSchliessdienste {
    std::function<bool()> EditorenGeaendert;         // an editor holds unsaved changes
    std::function<void()> AlleEditorenSpeichern;
    // false: an editor stayed open. `ohneFrage`: the user declined to save them all, so
    // no editor asks again and none is saved.
    std::function<bool(bool ohneFrage)> AlleEditorenSchliessen;
    std::function<bool()> DialogeditorenSchliessen;  // false: one is still visible
    std::function<void()> ProgrammSichern;           // the current processing program
    std::function<void()> AbbildungenSchliessen;     // chart windows, storing placements
    std::function<void()> DialogeSchliessen;         // settings book, choosers, viewer, print dialog
    std::function<void()> EinstellungenSchreiben;    // the settings file, by comparison
    std::function<void()> SperrenChecken;
};

// The question of the close when an editor holds unsaved changes.
inline constexpr std::string_view TextdateienGeaendertFrage = "Textdateien wurden ge\xE4ndert. Alle abspeichern ?";

// The program directory's sample chart is missing, or no year could be had: the status
// the program ends with.
inline constexpr int StartfehlerStatus = 1;

// The chart of accounts of the year `jahr` that a run reads, for the editor; "Kontplan.txt"
// in the firm directory when there is none.
std::string KontenplanZumBearbeiten(const std::string& jahr);

class tKontenauswahl;
class tTaxonomieauswahl;
struct tTaxonomieUebergabe;

// The main window as the parts see it: a form that owns their windows, takes the bus's
// codes and the processing thread's calls, and keeps the tables above. The bus codes a
// part answers are declared here and defined in that part's folder.
class tHauptfenster : public tVuvurForm, public tHauptfensterAktionen, public tThreadFenster {
  public:
    using tVuvurForm::tVuvurForm;

    tHauptfensterHaken Haken;
    tSchliessdienste Schliessdienste;
    tKerndaten Kerndaten;
    std::unique_ptr<tBildschirmMemo> Frontend;
    // The program directory, with a trailing '/'.
    std::string Programmverzeichnis;
    // The booking years and the "&Jahr" menu's year items (gui/years/window_years.cpp).
    tBuchungsjahre Jahre;
    tSuchauftrag Suchauftrag;  // filled by the search dialog
    // Set by the editors: the chart was saved; the account chooser's text file was saved.
    bool KontenplanGeaendert = false;
    std::string TaxonomieEditordatei;
    std::string FormulardialogDatei;  // exchange field of code 33
    // The program is closing: synchronised calls return without running from now on.
    bool Schliesst() const { return schliesst_; }
    // The window list is refreshed one tick after a window was shown or closed.
    bool FensterlisteNeu = false;

    // `vomBenutzer` false: help the program opens by itself (at start-up), which says
    // nothing when no help can be shown.
    virtual void HilfethemaZeigen(std::int32_t thema, bool vomBenutzer = true) = 0;
    // A static menu item by its component name; null when there is none.
    virtual tMenuepunkt* Menuepunkt(std::string_view name) const = 0;
    virtual void EinSkriptAusfuehren(const std::string& name) = 0;
    virtual void FormularInMenu(std::int32_t platz, const std::string& titel, const std::string& dialogdatei) = 0;
    // Opens a file in an editor of the kind `art` at the line; true when opened.
    virtual bool DateiOeffnen(const std::string& name, std::int32_t zeile, std::uint8_t art, bool option) = 0;

    // ---- Processing programs and the if-condition field (gui/programs/program_switch.cpp)
    tRadioButton* ErstesProgrammOption = nullptr;
    tRadioButton* ZweitesProgrammOption = nullptr;
    tRadioButton* DrittesProgrammOption = nullptr;
    tComboBox* ProgrammWahl = nullptr;  // programs 4 to 20
    tEdit* WennFeld = nullptr;          // the if-condition field
    // The program chooser filled with the programs' names.
    virtual void WeitereProgrammeAktualisieren() = 0;
    // Set while the program itself checks the first radio button: no switch then.
    bool ProgrammwahlSperre = false;
    // The if-condition field's text as last applied, and whether the user changed it since.
    std::string WennFeldGelesen;
    bool WennFeldBearbeitet = false;
    // Leaves program alt (0: none) and makes neu (1 to 20; anything else selects nothing)
    // the current one; with laden its if-condition words are defined and put into WennFeld.
    void ProgrammAktualisieren(std::uint8_t alt, std::uint8_t neu, bool laden);
    // Removes the program's if-condition words from the active condition set.
    void ProgrammSichern(std::uint8_t programm);
    // Applies the text of the if-condition field.
    void IfbedAuslesenNachholen();
    // The window list (code 155).
    void FensterlisteZeigen() override;
    // The timer's steps for them: the window list refreshed one tick after a window was
    // shown or closed, and an edited if-condition field applied once it lost the focus.
    void ProgrammeImTakt();

    // ---- Booking years (gui/years/window_years.cpp)
    // The "&Jahr" menu shows the year list's model.
    virtual void JahrmenueZeigen() = 0;
    void JahreAnbinden();
    void JahreszahlenHolen();
    void LetztesJahrAnmelden() override;  // 36

    // ---- Account chooser (gui/chooser/chooser_wiring.cpp)
    tKontenauswahl* Kontenwahlfenster = nullptr;  // made by the first code 8 or 15, owned by this window
    // After a run has loaded its data (code 151): the account chooser, when it is shown,
    // rebuilds the lists it had put off and refreshes itself. The chooser fills this;
    // empty until it exists.
    std::function<void()> KontenwahlAktualisieren;
    void KontosuchenDialog() override;       // 8
    void Kontenwahl() override;              // 15
    void KontenwahlIndexWaehlen() override;  // 131
    // Connects the chooser's services and the core-data try-read (an), or lets go of them.
    void KontenwahlAnbinden(bool an);
    // The end of a run: a visible chooser lists the script sets anew.
    void KontenwahlNachLauf();

    // ---- E-Bilanz taxonomy view (gui/taxonomy/taxonomy_wiring.cpp)
    tTaxonomieauswahl* Taxonomiefenster = nullptr;  // the open view; null when none exists
    std::string TaxonomieSkriptname;              // the script code 37 with argument 0 runs
    void TaxonomieDialogStarten() override;       // 154
    void TaxonomieDialogOeffnen() override;       // 40
    void TaxonomieAktualisieren() override;       // 153
    void TaxonomieAnbinden(bool an);
    // After the run that code 154 started, the view is to open (the thread posts 40).
    void TaxonomieNachLaufSetzen(bool an) { taxonomieNachLauf_ = an; }
    bool TaxonomieNachLaufAbholen() override { return taxonomieNachLauf_.exchange(false); }
    // NachLauf, while the job waits: the chart copy and the run's taxonomy names that
    // the view to be opened is built from, before anything discards the run's sets.
    void TaxonomieDatenFesthalten();
    std::shared_ptr<tTaxonomieUebergabe> TaxonomieDaten;
    tTaxonomieauswahl* TaxonomiefensterAlt = nullptr;  // closed, freed at the next opening

    // ---- Search dialog (gui/search/search_wiring.cpp)
    void BuchungssatzSuchenDialog() override;  // 7
    void SkriptSuchenDialog() override;        // 39

    // ---- The positions viewer (codes 20, 23, 24, 26), in gui/positions/positions_bus.cpp.
    void PositionsDialog() override;
    void PositionsDialogLoeschen() override;
    void PositionsDialogAktualisieren() override;
    void Positionswahl() override;
    std::function<bool(const std::string&, std::int32_t)> Positionsdatei();

    // ---- The depreciation table (code 12) and the help of the depreciation and EÜR
    // windows, in gui/help/window_help_links.cpp.
    void AfaInfoAnzeigen() override;
    void FensterhilfenAnbinden();

    // ---- The firm's forms (gui/dialogs_wiring.cpp)
    void FormularskriptAusfuehren(std::int32_t platz) override;   // 152
    void FormularAnzeigen(std::int32_t platz, bool modal) override;  // 28, 31
    void NeuesFormularInMenu(std::int32_t platz) override;        // 30

    // ---- The booking-record dialog (gui/editors/)
    void BuchungsdialogSchleife() override;     // 16: the booking-record dialog shown
    void BuchungsdialogGeschlossen() override;  // 17: its line taken into the editor
    void TabReihenfolgeBearbeiten(std::int32_t zeile) override;  // 13: gui/editors/record_wiring.cpp

    void AbbildungsbefehlAusfuehren() override;  // 101: gui/charts/chart_wiring.cpp
    void KontenplanWaehlen() override;  // 140: the chart chooser (gui/starter/chart_wiring.cpp)

  protected:
    std::atomic<bool> schliesst_{false};

  private:
    std::atomic<bool> taxonomieNachLauf_{false};
};

}  // namespace km
