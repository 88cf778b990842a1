// The main window of kamor: the strip with the lamp and the switches, the blue log
// Protokollmemo, the red error memo Fehlermemo and Fundliste with the located errors. It carries the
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
#include "gui/main_window_hooks.h"
#include "gui/memo_frontend.h"
#include "gui/processing_thread.h"
#include "gui/years/booking_years.h"

namespace km {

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

class tKamorHauptfenster : public tHauptfenster {
  public:
    tKamorHauptfenster(tKomponente* besitzer, std::vector<std::string> argumente);
    ~tKamorHauptfenster() override;

    // Controls (names as the users' documentation knows them).
    tMitFunktionstasten<tPanel>* ObereLeiste = nullptr;
    tLeiste* BedienGruppe = nullptr;
    tShape* StatusLampe = nullptr;
    tLabel* ErstesProgrammBeschriftung = nullptr;
    tLabel* ZweitesProgrammBeschriftung = nullptr;
    tLabel* DrittesProgrammBeschriftung = nullptr;
    tButton* ProgrammlisteKnopf = nullptr;
    tLabel* ZeitraumBeschriftung = nullptr;
    tComboBox* ZeitraumWahl = nullptr;
    tBitBtn* BuchungKnopf = nullptr;
    tBitBtn* KontoKnopf = nullptr;
    tBitBtn* PositionKnopf = nullptr;
    tCheckBox* BubblehilfeKaestchen = nullptr;
    tCheckBox* GrafikenKaestchen = nullptr;
    tCheckBox* KonverterKaestchen = nullptr;
    tCheckBox* ImmerObenKaestchen = nullptr;
    tButton* WennKnopf = nullptr;
    tMitFunktionstasten<tProtokollmemo>* Protokollmemo_ = nullptr;
    tMitFunktionstasten<tProtokollmemo>* Fehlermemo_ = nullptr;
    tMitFunktionstasten<tPanel>* UntereLeiste = nullptr;
    tSplitter* ObererTrennRand = nullptr;
    tSplitter* UntererTrennRand = nullptr;
    tFehlerListBox* Fundliste_ = nullptr;
    tVuvurTimer* Taktzeitgeber = nullptr;
    tMenuepunkt* Hauptmenue = nullptr;
    std::unique_ptr<tUniLED> Lampe;

    // Start-up state.
    bool SetupShowAusstehend = true;
    bool StartLaeuft = true;
    std::int32_t TimerZaehler = 0;
    bool ParameterdateiGeoeffnet = false;
    bool ProgrammwechselAusstehend = false;
    bool Tick8Erledigt = false;

    // The running job.
    std::atomic<bool> JobLaeuftFlag{false};
    // GUI thread: the jobs ended so far. A short job starts and ends between two looks
    // at JobLaeuft; whoever waits for a job it asked for waits for this to grow.
    std::int64_t BeendeteJobs = 0;
    std::unique_ptr<tBearbeitungsThread> Thread;
    std::unique_ptr<tBildschirmMemoDF> Konvertersenke;
    tFehlerliste Fehler;
    void JahrmenueZeigen() override;
    // Binds the entries of Haken (and the program services) to the parts beside the window.
    void HakenAnschliessen();

    // Exchange fields of the bus.
    std::string AusgabedateiName, AusgabedateiText;
    std::string EditorName;
    bool EditorAnsi = false, EditorAusgabe = false;
    std::string RtfDatei;
    std::string ExternerName;
    std::vector<std::string> Ausgabemenue;  // announced output files of the last run
    std::vector<std::string> GeoeffneteDateien;  // editor requests, as logged
    std::vector<std::int32_t> Hilfethemen;       // help topics asked for, in order
    std::vector<std::int32_t> Einstellungsbuchseiten;  // settings-book pages asked for, in order

    // The bank entries of the settings matched against the balance-sheet accounts of
    // the chart the last run published.
    void GirokontenAktualisieren();

    // Program sequences.
    void HauptfensterOnCreate();
    void HauptfensterOnSetupShow();
    void TaktzeitgeberOnTimer();
    bool HauptfensterOnCloseQuery();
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
    void HilfethemaZeigen(std::int32_t thema, bool vomBenutzer = true) override;
    void BearbeitenInit();
    bool BuchungsdialogNochOffen_NeuerJob(const std::string& text);
    void EinSkriptAusfuehren(const std::string& name) override;
    void BearbeiteEditorenMessage(std::int64_t code, std::int64_t argument);
    void ProtokollmemoOnDblClick();
    void FundlisteAuswaehlen();
    void ResizeItems();
    // The panels' heights from the settings at the first showing (a third and a sixth
    // of the client height when a stored value does not fit).
    void PanelhoehenSetzen();
    // The strip's two rows laid out for the shown font, and the window's minimum size.
    void LeisteEinpassen();
    // A key of the main window: true when it is one of the window's function keys.
    bool HauptfensterTaste(std::uint16_t taste, tUmschaltzustand umschalt);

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
    void HauptfensterNormal() override;
    void HauptfensterObenKlein() override;
    void KontoAufrufenAktualisieren_Hauptthread() override;
    void ExternerNameLeeren() override;
    void ExternerNameAnhaengen(std::int32_t zeichen) override;
    void ExternenNamenOeffnen() override;
    void ThreadVergessen() override;
    void KontoInAusgabedateiZeigen() override;  // 11: the account remembered before the run

    // tThreadFenster
    bool Synchron(const std::function<void()>& aufruf) override;
    void Posten(std::int64_t code, std::int64_t argument) override;
    void Senden(std::int64_t code, std::int64_t argument) override;
    bool ThreadVorhanden() const override { return threadVorhanden_; }
    const tJobvorgaben& Vorgaben() const override { return jobvorgaben_; }
    tProtokollmemo& Protokollmemo() override { return *Protokollmemo_; }
    tProtokollmemo& Fehlermemo() override { return *Fehlermemo_; }
    tListBox& Fundliste() override { return *Fundliste_; }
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

    // Window events.
    void ErzeugenBehandeln() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void BeiNachricht(tNachricht& nachricht) override;
    void BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) override;
    void GroesseGeaendert() override;

    // Waits, handling events, until the processing thread has ended (GUI thread).
    void AufThreadWarten();

    // --- Menus, period field, program chooser, compact mode (gui/main_window_menus.cpp)
    tLaufzeitmenues Laufzeitmenues;
    std::vector<std::string> Jahresaufrufe;  // requests of the year commands without a hook
    tMenuepunkt* Menuepunkt(std::string_view name) const override;
    void MenuepunkteNeuAnlegen() override;
    void UnterpunkteLoeschen(std::uint8_t menue);
    void MenueEingabe();
    // Adds a file entry to a run-time menu and shows it; the entry's place (see tLaufzeitmenues).
    std::int32_t MenuepunktSetzen(std::uint8_t menue, const std::string& name, std::uint8_t art,
                                  const std::string& text);
    void MenuEvent(tMenuepunkt& sender);
    // The "Jahr" menu's years below its separator, the current one checked.
    void JahrmenueSetzen(const std::vector<tJahrmenuepunkt>& punkte);
    void FormularInMenu(std::int32_t platz, const std::string& titel, const std::string& dialogdatei) override;
    tMenuepunkt* NeuerDialogeditor(std::uint8_t art);
    void DialogeditorMenuitemOnClick(tMenuepunkt& punkt);
    void AktiviereFormulardialogEditor(const std::string& dialogdatei);
    void FormulardialogEditor() override;
    void ZeitraumComboboxColor();
    void WeitereProgrammeAktualisieren() override;
    void ProgrammwahlErneuern() override;
    // The program chooser widened for its open list gets its normal width back once the
    // user has left it.
    void ProgrammwahlBreiteZuruecksetzen();
    void PositionsBitButtonAktualisieren() override;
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
    bool DateiOeffnen(const std::string& name, std::int32_t zeile, std::uint8_t art, bool option) override;

  private:
    void StatischesMenueVerbinden();
    void LaufzeitmenueZeigen(std::uint8_t menue);
    void DateiOeffnenMitFrage(const std::string& name, std::uint8_t art, const std::string& erklaerung);
    void ControlsVerbinden();
    std::array<std::vector<tMenuepunkt*>, LaufzeitmenueAnzahl> laufzeitpunkte_{};
    std::vector<tMenuepunkt*> jahrpunkte_;
    std::string eingabemenueJahr_;  // the year whose booking files the input menu lists
    tKompaktfenster kompakt_;
    std::int32_t obenVorKompakt_ = 0;
    std::int32_t programmWahlNormalbreite_ = 0;
    bool programmwahlStumm_ = false;
    bool zeitraumStumm_ = false;
    // --- end of menus, period field, program chooser, compact mode

    void ControlsAnlegen();
    void LeisteAnlegen();
    void ProtokollmemoAnlegen();
    void FundlisteAnlegen();
    void FehlermemoAnlegen();
    void MenueAnlegen();

    std::vector<std::string> argumente_;
    tJobvorgaben jobvorgaben_;
    std::atomic<bool> threadVorhanden_{false};
    // "drucken starten" during a job: the print (its marked-block argument) follows the job.
    std::optional<std::int32_t> druckNachJob_;
    // The directory that takes the texts recovered at this start; empty before the first.
    std::string wiederherstellung_;
    std::mutex rtfSperre_;
    tZaehlsemaphor formularSemaphor_{0};
    bool layoutSperre_ = false;
    std::int32_t letzteHoehe_ = 0, letzteOben_ = 0, letzteUnten_ = 0;
};

// The main window's slot in the settings' table of window placements.
inline constexpr std::int32_t HauptfensterFormpos = 1;


}  // namespace km
