// The main window of kamor: the strip with the lamp and the switches, the blue log
// Memo1, the red error memo Memo2 and ListBox1 with the located errors. It carries the
// command bus (UserMessage), starts the jobs on a fresh processing thread each, and runs
// the life cycle: creation, first showing (the start-up job), the 500 ms timer, close.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "forms/controls.h"
#include "forms/panels.h"
#include "forms/window_modes.h"
#include "gui/menus/menu_model.h"
#include "forms/threads.h"
#include "forms/services.h"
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

// A control of the main window that offers the function keys to the window first: the
// keys reach the control that has the focus, and F9 must work wherever it is.
template <class T>
class tMitFunktionstasten : public T {
  public:
    using T::T;
    std::function<bool(std::uint16_t, tUmschaltzustand)> Funktionstaste;  // true: taken
    void BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) override {
        if (Funktionstaste && Funktionstaste(taste, umschalt)) return;
        T::BeiTasteNieder(taste, umschalt);
    }
};

// The error list: a double click opens the line's file like a selection does.
class tFehlerListBox : public tListBox {
  public:
    using tListBox::tListBox;
    std::function<void()> OnDoppelklick;
    void BeiDoppelklick() override {
        if (OnDoppelklick) OnDoppelklick();
    }
};

// The strip: a double click writes diagnostics.
class tLeiste : public tGroupBox {
  public:
    using tGroupBox::tGroupBox;
    std::function<void()> OnDoppelklick;
    void BeiDoppelklick() override {
        if (OnDoppelklick) OnDoppelklick();
    }
};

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

class TForm5;
class TForm5Taxonomie;
struct tTaxonomieUebergabe;

class tForm1 : public tVuvurForm, public tHauptfensterAktionen, public tThreadFenster {
  public:
    tForm1(tKomponente* besitzer, std::vector<std::string> argumente);
    ~tForm1() override;

    // Controls (names as the users' documentation knows them).
    tMitFunktionstasten<tPanel>* ToolBar1 = nullptr;
    tLeiste* GroupBox1 = nullptr;
    tShape* Led1 = nullptr;
    tRadioButton* RadioButton1 = nullptr;
    tRadioButton* RadioButton2 = nullptr;
    tRadioButton* RadioButton3 = nullptr;
    tLabel* Label4 = nullptr;
    tLabel* Label5 = nullptr;
    tLabel* Label6 = nullptr;
    tButton* Button2 = nullptr;
    tComboBox* ComboBox2 = nullptr;
    tLabel* Label2 = nullptr;
    tComboBox* ComboBox1 = nullptr;
    tBitBtn* BitBtn1 = nullptr;
    tBitBtn* BitBtn2 = nullptr;
    tBitBtn* BitBtn3 = nullptr;
    tCheckBox* CheckBox1 = nullptr;
    tCheckBox* CheckBox2 = nullptr;
    tCheckBox* CheckBox3 = nullptr;
    tCheckBox* CheckBox4 = nullptr;
    tButton* Button1 = nullptr;
    tEdit* Edit2 = nullptr;
    tMitFunktionstasten<tProtokollmemo>* Memo1_ = nullptr;
    tMitFunktionstasten<tProtokollmemo>* Memo2_ = nullptr;
    tMitFunktionstasten<tPanel>* ToolBar2 = nullptr;
    tSplitter* SizeBorder1 = nullptr;
    tSplitter* SizeBorder2 = nullptr;
    tFehlerListBox* ListBox1_ = nullptr;
    tVuvurTimer* Timer1 = nullptr;
    tMenuepunkt* MainMenu1 = nullptr;
    std::unique_ptr<tUniLED> Lampe;

    // Start-up state.
    bool SetupShowAusstehend = true;
    bool StartLaeuft = true;
    std::int32_t TimerZaehler = 0;
    bool ParameterdateiGeoeffnet = false;
    bool ProgrammwechselAusstehend = false;
    bool Tick8Erledigt = false;

    // The program directory, with a trailing '/'.
    std::string Programmverzeichnis;

    // The running job.
    std::atomic<bool> JobLaeuftFlag{false};
    // GUI thread: the jobs ended so far. A short job starts and ends between two looks
    // at JobLaeuft; whoever waits for a job it asked for waits for this to grow.
    std::int64_t BeendeteJobs = 0;
    std::unique_ptr<tBearbeitungsThread> Thread;
    std::unique_ptr<tBildschirmMemo> Frontend;
    std::unique_ptr<tBildschirmMemoDF> Konvertersenke;
    tFehlerliste Fehler;
    tSuchauftrag Suchauftrag;  // filled by the search dialog
    tKerndaten Kerndaten;
    tSchliessdienste Schliessdienste;
    // The booking years and the "&Jahr" menu's year items (gui/years/window_years.cpp).
    tBuchungsjahre Jahre;
    void JahreAnbinden();
    // The "&Jahr" menu shows the year list's model.
    void JahrmenueZeigen();
    // Binds the entries of Haken (and the program services) to the parts beside the window.
    void HakenAnschliessen();
    void JahreszahlenHolen();

    // Exchange fields of the bus.
    std::string AusgabedateiName, AusgabedateiText;
    std::string EditorName;
    bool EditorAnsi = false, EditorAusgabe = false;
    std::string RtfDatei;
    std::string ExternerName;
    std::vector<std::string> Ausgabemenue;  // announced output files of the last run
    std::vector<std::string> GeoeffneteDateien;  // editor requests, as logged
    // Set by the editors: the chart was saved; the account chooser's text file was saved.
    bool KontenplanGeaendert = false;
    std::string TaxonomieEditordatei;
    std::vector<std::int32_t> Hilfethemen;       // help topics asked for, in order
    std::vector<std::int32_t> Einstellungsbuchseiten;  // settings-book pages asked for, in order

    // After a run has loaded its data (code 151): the account chooser, when it is shown,
    // rebuilds the lists it had put off and refreshes itself. The chooser fills this;
    // empty until it exists.
    std::function<void()> KontenwahlAktualisieren;
    // The bank entries of the settings matched against the balance-sheet accounts of
    // the chart the last run published.
    void GirokontenAktualisieren();

    // Program sequences.
    void Form1OnCreate();
    void Form1OnSetupShow();
    void Timer1OnTimer();
    bool Form1OnCloseQuery();
    void ParamSonstigeOeffnen(bool oeffnen);
    void SonstigeParamdateiOeffnen(const std::string& name, bool oeffnen);
    void KontenplanReparieren();
    void FirmendatenAnlegen();
    void AutobackupAufrufen();
    // Moves a text saved before a crash (`zeile` of the editor list, below the auto-backup
    // directory) into this start's recovery directory and names it in the log; the name
    // it has then (the old one when it could not be moved).
    std::string GesichertenTextAufheben(const std::string& verzeichnis, const std::string& zeile);
    void EinstellungsbuchZeigen(std::int32_t seite);
    // `vomBenutzer` false: help the program opens by itself (at start-up), which says
    // nothing when no help can be shown.
    void HilfethemaZeigen(std::int32_t thema, bool vomBenutzer = true);
    void BearbeitenInit();
    bool BuchungsdialogNochOffen_NeuerJob(const std::string& text);
    void EinSkriptAusfuehren(const std::string& name);
    void BearbeiteEditorenMessage(std::int64_t code, std::int64_t argument);
    void Memo1OnDblClick();
    void Listbox1Auswaehlen();
    void ResizeItems();
    // The panels' heights from the settings at the first showing (a third and a sixth
    // of the client height when a stored value does not fit).
    void PanelhoehenSetzen();
    // The strip's two rows laid out for the shown font, and the window's minimum size.
    void LeisteEinpassen();
    // A key of the main window: true when it is one of the window's function keys.
    bool Form1key(std::uint16_t taste, tUmschaltzustand umschalt);

    // tHauptfensterAktionen
    bool JobLaeuft() const override { return JobLaeuftFlag; }
    void Ablehnen(const std::string& text) override;
    void VerarbeitenStarten(std::uint8_t modus, std::int32_t argument) override;
    void LayoutNeu() override;
    void Editordruck(std::int32_t nurBlock) override;
    void HinweiseUmschalten() override;
    void HauptfensterZeigen() override;
    void ZeitraumcomboLaden() override;
    void AktiviereEditor() override;
    void AusgabedateiInMenue() override;
    void ThreadFortsetzen() override;
    void LampenfarbeSetzen(std::int32_t farbe) override;
    void SkriptAufruf(std::int32_t art) override;
    void RtfInZwischenablage() override;
    void CaptionSetzen() override;
    void Form1Normal() override;
    void Form1ObenKlein() override;
    void KontoAufrufenAktualisieren_Hauptthread() override;
    void FormularskriptAusfuehren(std::int32_t platz) override;  // 152: gui/dialogs_wiring.cpp
    void FormularAnzeigen(std::int32_t platz, bool modal) override;  // 28, 31: gui/dialogs_wiring.cpp
    void ExternerNameLeeren() override;
    void ExternerNameAnhaengen(std::int32_t zeichen) override;
    void ExternenNamenOeffnen() override;
    void ThreadVergessen() override;
    void LetztesJahrAnmelden() override;
    void KontoInAusgabedateiZeigen() override;  // 11: the account remembered before the run
    void AbbildungsbefehlAusfuehren() override;  // 101: gui/charts/chart_wiring.cpp
    void BuchungsdialogSchleife() override;     // 16: the booking-record dialog shown
    void BuchungsdialogGeschlossen() override;  // 17: its line taken into the editor
    void TabReihenfolgeBearbeiten(std::int32_t zeile) override;  // 13: gui/editors/record_wiring.cpp

    // tThreadFenster
    bool Synchron(const std::function<void()>& aufruf) override;
    void Posten(std::int64_t code, std::int64_t argument) override;
    void Senden(std::int64_t code, std::int64_t argument) override;
    bool ThreadVorhanden() const override { return threadVorhanden_; }
    const tJobvorgaben& Vorgaben() const override { return jobvorgaben_; }
    tProtokollmemo& Memo1() override { return *Memo1_; }
    tProtokollmemo& Memo2() override { return *Memo2_; }
    tListBox& ListBox1() override { return *ListBox1_; }
    tFehlerliste& Fehlerliste() override { return Fehler; }
    void JobBeendet() override;
    void LaufNachbereiten(bool datumslaufOderStart) override;
    void AusgabedateiMerken(const std::string& name, const std::string& text) override;
    void EditoranfrageMerken(const std::string& name, bool ansi, bool ausgabe) override;
    void AufFormularWarten() override;
    bool VorLauf() override;
    void IfbedingungenVorLauf() override;
    void NachLauf() override;
    std::optional<std::vector<std::string>> EditorZeilen(const std::string& name, bool& dosText) override;
    void RtfDateiMerken(const std::string& name) override;
    bool TaxonomieNachLaufAbholen() override { return taxonomieNachLauf_.exchange(false); }

    // Window events.
    void ErzeugenBehandeln() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void BeiNachricht(tNachricht& nachricht) override;
    void BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) override;
    void GroesseGeaendert() override;

    // ---- Processing programs and the if-condition field (gui/programs/program_switch.cpp)
    // Set while the program itself checks the first radio button: no switch then.
    bool ProgrammwahlSperre = false;
    // The if-condition field's text as last applied, and whether the user changed it since.
    std::string Edit2Gelesen;
    bool Edit2Bearbeitet = false;
    // Leaves program alt (0: none) and makes neu (1 to 20; anything else selects nothing)
    // the current one; with laden its if-condition words are defined and put into Edit2.
    void ProgrammAktualisieren(std::uint8_t alt, std::uint8_t neu, bool laden);
    // Removes the program's if-condition words from the active condition set.
    void ProgrammSichern(std::uint8_t programm);
    // Applies the text of the if-condition field.
    void IfbedAuslesenNachholen();
    // The window list (code 155).
    void FensterlisteZeigen() override;
    // The timer's steps for them: the window list refreshed one tick after a window was
    // shown or closed, and an edited if-condition field applied once it lost the focus.
    bool FensterlisteNeu = false;
    void ProgrammeImTakt();
    // ---- end of processing programs

    // ---- Search dialog (gui/search/search_wiring.cpp)
    void BuchungssatzSuchenDialog() override;  // 7
    void SkriptSuchenDialog() override;        // 39
    // ---- end of search dialog

    // ---- Account chooser (gui/chooser/chooser_wiring.cpp)
    TForm5* Kontenwahlfenster = nullptr;  // made by the first code 8 or 15, owned by this window
    void KontosuchenDialog() override;       // 8
    void Kontenwahl() override;              // 15
    void KontenwahlIndexWaehlen() override;  // 131
    // Connects the chooser's services and the core-data try-read (an), or lets go of them.
    void KontenwahlAnbinden(bool an);
    // The end of a run: a visible chooser lists the script sets anew.
    void KontenwahlNachLauf();
    // ---- end of account chooser

    // ---- E-Bilanz taxonomy view (gui/taxonomy/taxonomy_wiring.cpp)
    TForm5Taxonomie* Taxonomiefenster = nullptr;  // the open view; null when none exists
    std::string TaxonomieSkriptname;              // the script code 37 with argument 0 runs
    void TaxonomieDialogStarten() override;       // 154
    void TaxonomieDialogOeffnen() override;       // 40
    void TaxonomieAktualisieren() override;       // 153
    void TaxonomieAnbinden(bool an);
    // After the run that code 154 started, the view is to open (the thread posts 40).
    void TaxonomieNachLaufSetzen(bool an) { taxonomieNachLauf_ = an; }
    // NachLauf, while the job waits: the chart copy and the run's taxonomy names that
    // the view to be opened is built from, before anything discards the run's sets.
    void TaxonomieDatenFesthalten();
    std::shared_ptr<tTaxonomieUebergabe> TaxonomieDaten;
    TForm5Taxonomie* TaxonomiefensterAlt = nullptr;  // closed, freed at the next opening
    // ---- end of taxonomy view

    // The program is closing: synchronised calls return without running from now on.
    bool Schliesst() const { return schliesst_; }
    // Waits, handling events, until the processing thread has ended (GUI thread).
    void AufThreadWarten();

    // --- Menus, period field, program chooser, compact mode (gui/mainwin/main_window_menus.cpp)
    tHauptfensterHaken Haken;
    tLaufzeitmenues Laufzeitmenues;
    std::vector<std::string> Jahresaufrufe;  // requests of the year commands without a hook
    // A static menu item by its component name; null when there is none.
    tMenuepunkt* Menuepunkt(std::string_view name) const;
    void MenuepunkteNeuAnlegen() override;
    void UnterpunkteLoeschen(std::uint8_t menue);
    void MenueEingabe();
    // Adds a file entry to a run-time menu and shows it; the entry's place (see tLaufzeitmenues).
    std::int32_t MenuepunktSetzen(std::uint8_t menue, const std::string& name, std::uint8_t art,
                                  const std::string& text);
    void MenuEvent(tMenuepunkt& sender);
    // The "Jahr" menu's years below its separator, the current one checked.
    void JahrmenueSetzen(const std::vector<tJahrmenuepunkt>& punkte);
    void NeuesFormularInMenu(std::int32_t platz) override;
    void FormularInMenu(std::int32_t platz, const std::string& titel, const std::string& dialogdatei);
    tMenuepunkt* NeuerDialogeditor(std::uint8_t art);
    void DialogeditorMenuitemOnClick(tMenuepunkt& punkt);
    void AktiviereFormulardialogEditor(const std::string& dialogdatei);
    void FormulardialogEditor() override;
    void KontenplanWaehlen() override;  // 140: the chart chooser (gui/starter/chart_wiring.cpp)
    std::string FormulardialogDatei;  // exchange field of code 33
    void ZeitraumComboboxColor();
    void WeitereProgrammeAktualisieren();
    void ProgrammwahlErneuern() override;
    // The program chooser widened for its open list gets its normal width back once the
    // user has left it.
    void ProgrammwahlBreiteZuruecksetzen();
    void PositionsBitButtonAktualisieren() override;
    // The positions viewer (codes 20, 23, 24, 26), in gui/positions/positions_bus.cpp.
    void PositionsDialog() override;
    void PositionsDialogLoeschen() override;
    void PositionsDialogAktualisieren() override;
    void Positionswahl() override;
    std::function<bool(const std::string&, std::int32_t)> Positionsdatei();
    // The depreciation table (code 12) and the help of the depreciation and EÜR windows,
    // in gui/help/window_help_links.cpp.
    void AfaInfoAnzeigen() override;
    void FensterhilfenAnbinden();
    std::string IfbedingungenAuslesen();
    void IfbedingungenZeigen() override;
    void IfbedingungsfensterStarten();
    void AlleEditorenVerhaltenAktualisieren() override;
    void AlleEditorenMenuesAktualisieren() override;
    void Leistendiagnose();
    void EBnachABkopieren(std::int32_t aktuellesJahr, std::int32_t letztesJahr);
    void SonstigeOeffnen();
    void EinSkriptWaehlen();
    // A digit key: '1'..'3' check their radio button; any digit 1..9 switches programs.
    bool Ziffertaste(std::uint16_t taste, tUmschaltzustand umschalt);
    bool Kompaktmodus() const { return kompakt_.Aktiv; }

  private:
    void StatischesMenueVerbinden();
    void LaufzeitmenueZeigen(std::uint8_t menue);
    void DateiOeffnenMitFrage(const std::string& name, std::uint8_t art, const std::string& erklaerung);
    bool DateiOeffnen(const std::string& name, std::int32_t zeile, std::uint8_t art, bool option);
    void ControlsVerbinden();
    std::array<std::vector<tMenuepunkt*>, LaufzeitmenueAnzahl> laufzeitpunkte_{};
    std::vector<tMenuepunkt*> jahrpunkte_;
    std::string eingabemenueJahr_;  // the year whose booking files the input menu lists
    tKompaktfenster kompakt_;
    std::int32_t obenVorKompakt_ = 0;
    std::int32_t comboBox2Normalbreite_ = 0;
    bool programmwahlStumm_ = false;
    bool zeitraumStumm_ = false;
    // --- end of menus, period field, program chooser, compact mode

    void ControlsAnlegen();
    void MenueAnlegen();

    std::vector<std::string> argumente_;
    tJobvorgaben jobvorgaben_;
    std::atomic<bool> threadVorhanden_{false};
    // "drucken starten" during a job: the print (its marked-block argument) follows the job.
    std::optional<std::int32_t> druckNachJob_;
    std::atomic<bool> schliesst_{false};
    // The directory that takes the texts recovered at this start; empty before the first.
    std::string wiederherstellung_;
    std::atomic<bool> taxonomieNachLauf_{false};
    std::mutex rtfSperre_;
    tZaehlsemaphor formularSemaphor_{0};
    bool layoutSperre_ = false;
    std::int32_t letzteHoehe_ = 0, letzteOben_ = 0, letzteUnten_ = 0;
};

// The chart of accounts of the year `jahr` that a run reads, for the editor; "Kontplan.txt"
// in the firm directory when there is none.
std::string KontenplanZumBearbeiten(const std::string& jahr);

// The main window's slot in the settings' table of window placements.
inline constexpr std::int32_t HauptfensterFormpos = 1;

// The program directory's sample chart is missing: the message and the ending status.
inline constexpr int StartfehlerStatus = 1;

}  // namespace km
