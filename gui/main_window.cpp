#include "gui/main_window.h"
#include "dialogs/command_codes.h"
#include "gui/settings/settings_wiring.h"
#include "gui/print/print_wiring.h"

#include "gui/editors/editor_account_source.h"
#include "gui/lock/lock_window.h"
#include "gui/programs/program_switch.h"
#include "accounts/year/periods.h"
#include "gui/help/help_viewer.h"
#include "gui/script_versions.h"
#include "gui/user_data_wiring.h"
#include "gui/charts/chart_wiring.h"
#include "gui/mainwin/panel_layout.h"
#include "gui/mainwin/period_field.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "accounts/chart/account_tables.h"
#include "accounts/bookings/booking_reader.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/chart/string_lists.h"
#include "accounts/journal/journal_store.h"
#include "base/files/atomic_file.h"
#include "base/files/converter_handover.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/text/cp1252_literal.h"
#include "base/logic/conditions.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "bookeditor/memory/editor_memory.h"
#include "bookeditor/record/booking_record_form.h"
#include "bookeditor/windows/editor_list.h"
#include "gui/editors/editor_connection.h"
#include "converter/run/messages.h"
#include "base/settings/ini_file.h"
#include "dialogs/giro_accounts.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_file.h"
#include "dialogs/settings_record.h"
#include "dialogs/user_data.h"
#include "forms/backend.h"
#include "forms/control_helpers.h"
#include "forms/dialogs.h"
#include "forms/keys.h"
#include "forms/layout_fit.h"
#include "processing/export/rozedar.h"
#include "processing/run/run_driver.h"
#include "processing/script/commands_output.h"
#include "processing/script/script_lines.h"

namespace km {

namespace {

tNeueNotebookdaten& NB() { return dngemeinsam.NeueNotebookdaten; }

std::vector<std::string> ListeErweitert(const std::vector<std::string>& namen) {
    std::vector<std::string> r;
    for (const std::string& n : namen)
        if (!n.empty()) r.push_back(PlatzhalterErsetzen(n, 0, 0));
    return r;
}

// Hint texts of the designed window: " / " stands for a line break inside the hint.
std::string Hinweiszeilen(std::initializer_list<const char*> zeilen) {
    std::string r;
    for (const char* z : zeilen) {
        if (!r.empty()) r += "\r\n";
        r += z;
    }
    return r;
}

// A control of the designed window placed and shown under its name.
void Platzieren(tSteuerelement* c, const char* name, int x, int y, int b, int h) {
    c->Name = name;
    c->GrenzenSetzen(x, y, b, h);
    c->Show();
}

}  // namespace

tKamorHauptfenster::tKamorHauptfenster(tKomponente* besitzer, std::vector<std::string> argumente)
    : tHauptfenster(besitzer), argumente_(std::move(argumente)) {
    Name = "Form1";
    // F1 opens the main window's page.
    Hilfekontext = 48;
}

tKamorHauptfenster::~tKamorHauptfenster() {
    schliesst_ = true;
    AbbruchGewuenscht = true;
    ProgrammSchliessenMelden();
    formularSemaphor_.Freigeben();
    if (Thread) Thread->WartenBisEnde();
    Thread.reset();
    if (Bildschirm == Frontend.get()) Bildschirm = nullptr;
    EditorKontenquelleVerbinden(nullptr);
    KontenwahlAnbinden(false);
    TaxonomieAnbinden(false);
    if (KonverterLauf.KonverterBildschirm == Konvertersenke.get()) KonverterLauf.KonverterBildschirm = nullptr;
    Bedingungen.AlleBedingungsvariablen.reset();
    NutzerdatenTrennen(*this);
    AbbildungenTrennen(*this);
    AbbruchGewuenscht = false;
}

void tKamorHauptfenster::ErzeugenBehandeln() {
    tVuvurForm::ErzeugenBehandeln();
    HauptfensterOnCreate();
}

void tKamorHauptfenster::ControlsAnlegen() {
    BeschriftungSetzen("KALMOREN");
    GrenzenSetzen(40, 40, 640, 480);
    km::HinweisSetzen(*this, Hinweiszeilen({"Sie k\xF6nnen dieses Fenster in der", "Gr\xF6\xDF" "e ver\xE4ndern. Die Gr\xF6\xDF" "e der",
                                        "Teilfenster lassen sich ebenso ver\xE4ndern."}));
    ObereLeiste = Erzeugen<tMitFunktionstasten<tPanel>>(this);
    ObereLeiste->Funktionstaste = [this](std::uint16_t t, tUmschaltzustand u) { return HauptfensterTaste(t, u); };
    ObereLeiste->Name = "ObereLeiste";
    ObereLeiste->ElternSetzen(this);
    ObereLeiste->AusrichtungSetzen(tAusrichtung::alTop);
    ObereLeiste->HoeheSetzen(200);
    ObereLeiste->Show();
    LeisteAnlegen();
    ProtokollmemoAnlegen();
    FundlisteAnlegen();
    FehlermemoAnlegen();
    Taktzeitgeber = new tVuvurTimer(this);
    Taktzeitgeber->Name = "Taktzeitgeber";
    Taktzeitgeber->AktivSetzen(false);
    Taktzeitgeber->IntervallSetzen(500);
    Taktzeitgeber->OnTimer = [this](tVuvurTimer&) { TaktzeitgeberOnTimer(); };
    MenueAnlegen();
    ControlsVerbinden();
}

// The strip above the progress memo: the lamp, the program chooser, the search
// buttons, the switches and the if field.
void tKamorHauptfenster::LeisteAnlegen() {
    BedienGruppe = Erzeugen<tLeiste>(ObereLeiste);
    BedienGruppe->Name = "BedienGruppe";
    BedienGruppe->ElternSetzen(ObereLeiste);
    BedienGruppe->AusrichtungSetzen(tAusrichtung::alTop);
    BedienGruppe->HoeheSetzen(62);
    BedienGruppe->Show();
    StatusLampe = Erzeugen<tShape>(BedienGruppe);
    StatusLampe->ElternSetzen(BedienGruppe);
    StatusLampe->PinselfarbeSetzen(clGreen);
    Platzieren(StatusLampe, "StatusLampe", 6, 8, 15, 15);
    km::HinweisSetzen(*StatusLampe, Hinweiszeilen({"Leuchtfarbe = Verarbeitung", "l\xE4uft. Gr\xFCn = bislang keine",
                                        "Fehler. Rot = Fehler sind", "vorhanden"}));
    const std::string programmhinweis =
        Hinweiszeilen({"Mit Verarbeiten - Einstellungen -", "Programme k\xF6nnen Sie 3", "verschiedene",
                       "Verarbeitungsprogramme definieren."});
    tRadioButton** knoepfe[] = {&ErstesProgrammOption, &ZweitesProgrammOption, &DrittesProgrammOption};
    tLabel** marken[] = {&ErstesProgrammBeschriftung, &ZweitesProgrammBeschriftung, &DrittesProgrammBeschriftung};
    const char* knopfnamen[] = {"ErstesProgrammOption", "ZweitesProgrammOption", "DrittesProgrammOption"};
    const char* markennamen[] = {"ErstesProgrammBeschriftung", "ZweitesProgrammBeschriftung", "DrittesProgrammBeschriftung"};
    for (int i = 0; i < 3; ++i) {
        *knoepfe[i] = Erzeugen<tRadioButton>(BedienGruppe);
        (*knoepfe[i])->ElternSetzen(BedienGruppe);
        Platzieren(*knoepfe[i], knopfnamen[i], 28 + 36 * i, 6, 20, 20);
        km::HinweisSetzen(**knoepfe[i], programmhinweis);
        *marken[i] = Erzeugen<tLabel>(BedienGruppe);
        (*marken[i])->ElternSetzen(BedienGruppe);
        (*marken[i])->BeschriftungSetzen(std::to_string(i + 1));
        Platzieren(*marken[i], markennamen[i], 48 + 36 * i, 8, 12, 18);
    }
    ProgrammlisteKnopf = Erzeugen<tButton>(BedienGruppe);
    ProgrammlisteKnopf->ElternSetzen(BedienGruppe);
    ProgrammlisteKnopf->BeschriftungSetzen("+");
    Platzieren(ProgrammlisteKnopf, "ProgrammlisteKnopf", 136, 5, 24, 24);
    ProgrammWahl = Erzeugen<tComboBox>(BedienGruppe);
    ProgrammWahl->ElternSetzen(BedienGruppe);
    ProgrammWahl->Name = "ProgrammWahl";
    ProgrammWahl->GrenzenSetzen(136, 5, 120, 24);
    ZeitraumBeschriftung = Erzeugen<tLabel>(BedienGruppe);
    ZeitraumBeschriftung->ElternSetzen(BedienGruppe);
    ZeitraumBeschriftung->BeschriftungSetzen("bis/ ZR");
    Platzieren(ZeitraumBeschriftung, "ZeitraumBeschriftung", 166, 9, 52, 18);
    ZeitraumWahl = Erzeugen<tComboBox>(BedienGruppe);
    ZeitraumWahl->ElternSetzen(BedienGruppe);
    Platzieren(ZeitraumWahl, "ZeitraumWahl", 220, 5, 110, 24);
    BuchungKnopf = Erzeugen<tBitBtn>(BedienGruppe);
    BuchungKnopf->ElternSetzen(BedienGruppe);
    BuchungKnopf->BeschriftungSetzen("Buchung");
    Platzieren(BuchungKnopf, "BuchungKnopf", 336, 5, 84, 24);
    km::HinweisSetzen(*BuchungKnopf, Hinweiszeilen({"Dialogfenster Buchungssatz", "suchen (oder F3 dr\xFC" "cken)"}));
    BuchungKnopf->OnClick = [this](tSteuerelement&) { Posten(Botschaft::BuchungssatzSuchenDialog, 0); };
    KontoKnopf = Erzeugen<tBitBtn>(BedienGruppe);
    KontoKnopf->ElternSetzen(BedienGruppe);
    KontoKnopf->BeschriftungSetzen("Konto");
    Platzieren(KontoKnopf, "KontoKnopf", 424, 5, 70, 24);
    km::HinweisSetzen(*KontoKnopf, Hinweiszeilen({"Dialogfenster Konto aufrufen", "(oder F4 dr\xFC" "cken)"}));
    KontoKnopf->OnClick = [this](tSteuerelement&) { Posten(Botschaft::KontosuchenDialog, 0); };
    PositionKnopf = Erzeugen<tBitBtn>(BedienGruppe);
    PositionKnopf->ElternSetzen(BedienGruppe);
    PositionKnopf->Name = "PositionKnopf";
    PositionKnopf->BeschriftungSetzen("Position");
    PositionKnopf->GrenzenSetzen(498, 5, 80, 24);
    const char* kastennamen[] = {"BubblehilfeKaestchen", "GrafikenKaestchen", "KonverterKaestchen", "ImmerObenKaestchen"};
    const char* kastentexte[] = {"Bubblehilfe", "Grafiken", "Konverter", "immer oben"};
    tCheckBox** kaesten[] = {&BubblehilfeKaestchen, &GrafikenKaestchen, &KonverterKaestchen, &ImmerObenKaestchen};
    const int kastenbreiten[] = {100, 84, 90, 100};
    int x = 6;
    for (int i = 0; i < 4; ++i) {
        *kaesten[i] = Erzeugen<tCheckBox>(BedienGruppe);
        (*kaesten[i])->ElternSetzen(BedienGruppe);
        (*kaesten[i])->BeschriftungSetzen(kastentexte[i]);
        Platzieren(*kaesten[i], kastennamen[i], x, 34, kastenbreiten[i], 22);
        x += kastenbreiten[i] + 4;
    }
    km::HinweisSetzen(*BubblehilfeKaestchen, Hinweiszeilen({"gelbe rechteckige", "Hinweisfenster anzeigen (oder", "F7 dr\xFC" "cken)"}));
    WennKnopf = Erzeugen<tButton>(BedienGruppe);
    WennKnopf->ElternSetzen(BedienGruppe);
    WennKnopf->BeschriftungSetzen("if");
    Platzieren(WennKnopf, "WennKnopf", x, 33, 30, 24);
    WennFeld = Erzeugen<tEdit>(BedienGruppe);
    WennFeld->ElternSetzen(BedienGruppe);
    Platzieren(WennFeld, "WennFeld", x + 34, 33, 120, 24);
}

void tKamorHauptfenster::ProtokollmemoAnlegen() {
    Protokollmemo_ = Erzeugen<tMitFunktionstasten<tProtokollmemo>>(ObereLeiste);
    Protokollmemo_->Funktionstaste = [this](std::uint16_t t, tUmschaltzustand u) { return HauptfensterTaste(t, u); };
    Protokollmemo_->ElternSetzen(ObereLeiste);
    Protokollmemo_->AusrichtungSetzen(tAusrichtung::alClient);
    Protokollmemo_->FarbeSetzen(15724527);
    Protokollmemo_->Textfarbe = clBlue;
    Protokollmemo_->OnDoppelklick = [this](tProtokollmemo&) { ProtokollmemoOnDblClick(); };
    Platzieren(Protokollmemo_, "Protokollmemo", 0, 0, 100, 100);
    km::HinweisSetzen(*Protokollmemo_, Hinweiszeilen({"Hier wird der Fortschritt bei der", "Verarbeitung der Daten angezeigt.",
                                          "Ein Doppelklick oder F9 startet", "die Verarbeitung."}));
}

void tKamorHauptfenster::FundlisteAnlegen() {
    UntereLeiste = Erzeugen<tMitFunktionstasten<tPanel>>(this);
    UntereLeiste->Funktionstaste = [this](std::uint16_t t, tUmschaltzustand u) { return HauptfensterTaste(t, u); };
    UntereLeiste->ElternSetzen(this);
    UntereLeiste->AusrichtungSetzen(tAusrichtung::alBottom);
    Platzieren(UntereLeiste, "UntereLeiste", 0, 0, 640, 100);
    Fundliste_ = Erzeugen<tFehlerListBox>(UntereLeiste);
    Fundliste_->OnDoppelklick = [this] { FundlisteAuswaehlen(); };
    // A digit chooses the program with the focus here too.
    Fundliste_->ZeichenAnsFenster = true;
    Fundliste_->ElternSetzen(UntereLeiste);
    Fundliste_->AusrichtungSetzen(tAusrichtung::alClient);
    Platzieren(Fundliste_, "Fundliste", 0, 0, 100, 100);
    km::HinweisSetzen(*Fundliste_, Hinweiszeilen({"Hier erscheinen Fehler oder", "Suchergebnisse, die sich auf eine Zeile",
                                             "der Eingabedaten beziehen. Per", "Doppelklick gelangen Sie zur",
                                             "entsprechendenTextstelle. Rechte", "Maustaste = in Zw.abl. kopieren"}));
    Fundliste_->OnChange = [this](tListenelement& l) {
        if (l.ItemIndex < 0 || static_cast<std::size_t>(l.ItemIndex) >= l.Eintraege.size()) return;
        l.HinweisSetzen("(Rechtsklick=Zw.abl.) " + l.Eintraege[static_cast<std::size_t>(l.ItemIndex)], true);
        FundlisteAuswaehlen();
    };
}

void tKamorHauptfenster::FehlermemoAnlegen() {
    // The splitters between the panels and the error memo, at least 13 pixels each side.
    ObererTrennRand = SplitterErzeugen(this, tAusrichtung::alTop, 5, 13);
    ObererTrennRand->Name = "ObererTrennRand";
    UntererTrennRand = SplitterErzeugen(this, tAusrichtung::alBottom, 5, 13);
    UntererTrennRand->Name = "UntererTrennRand";
    Fehlermemo_ = Erzeugen<tMitFunktionstasten<tProtokollmemo>>(this);
    Fehlermemo_->Funktionstaste = [this](std::uint16_t t, tUmschaltzustand u) { return HauptfensterTaste(t, u); };
    Fehlermemo_->ElternSetzen(this);
    Fehlermemo_->AusrichtungSetzen(tAusrichtung::alClient);
    Fehlermemo_->FarbeSetzen(15724527);
    Fehlermemo_->Textfarbe = 200;
    Platzieren(Fehlermemo_, "Fehlermemo", 0, 0, 100, 100);
    km::HinweisSetzen(*Fehlermemo_, Hinweiszeilen({"Wenn allgemeine Fehler beim", "Verarbeiten auftreten,",
                                          "erscheinen diese hier"}));
}

void tKamorHauptfenster::MenueAnlegen() {
    Hauptmenue = new tMenuepunkt(this);
    Hauptmenue->Name = "Hauptmenue";
    for (const tStatischerPunkt& z : StatischeMenues()) {
        tMenuepunkt* ober = z.Oberpunkt.empty() ? Hauptmenue : Menuepunkt(z.Oberpunkt);
        auto* p = new tMenuepunkt(ober);
        p->Name = std::string(z.Name);
        p->Beschriftung = TextZuUtf8(std::string(z.Beschriftung));
        ober->Hinzufuegen(p);
    }
    StatischesMenueVerbinden();
    MenueSetzen(Hauptmenue);
}

void tKamorHauptfenster::HauptfensterOnCreate() {
    LogdateiSchreiben("Form1.OnCreate Anfang");
    HandleSicherstellen();
    SetupShowAusstehend = true;
    StartLaeuft = true;
    KeyPreview = true;
    ControlsAnlegen();
    ParamSonstigeOeffnen(false);
    Thread.reset();
    // Every condition variable a run tests or defines is recorded for the user.
    Bedingungen.AlleBedingungsvariablen = std::make_unique<tWoerterListeIf>();
    Frontend = std::make_unique<tBildschirmMemo>(*this);
    Frontend->AneZiffer = "1";
    Frontend->Handle = Handle();
    Frontend->Kerndaten = &Kerndaten;
    EditorKontenquelleVerbinden(&Kerndaten);
    KontenwahlAnbinden(true);
    TaxonomieAnbinden(true);
    Bildschirm = Frontend.get();
    Konvertersenke = std::make_unique<tBildschirmMemoDF>(*Frontend);
    KonverterLauf.KonverterBildschirm = Konvertersenke.get();
    LogdateiSchreiben("b.AneZiffer " + Frontend->AneZiffer);
    ProgrammwahlSperre = true;
    ErstesProgrammOption->MarkiertSetzen(true);
    ProgrammwahlSperre = false;
    Einstellungsstand.AktuellesProgramm = 1;
    NutzerdatenAnschliessen(*this);
    AbbildungenAnschliessen(*this);
    KalmorenIniInit();
    Schliessdienste.ProgrammSichern = [this] {
        ProgrammSichern(static_cast<std::uint8_t>(Einstellungsstand.AktuellesProgramm));
    };
    Schliessdienste.SperrenChecken = [] { SperrenChecken(); };
    SkriptbedingungenInitialisieren();
    // A settings file the user chose not to go on without ends the start (status 1).
    if (KMUlesen(argumente_) == tKmuErgebnis::Beenden) {
        schliesst_ = true;
        if (SofortBeenden) SofortBeenden(StartfehlerStatus);
    }
    Konverter.KonverterAktiv = NB().KonverterAktiv;
    JahreAnbinden();
    HakenAnschliessen();
    DruckenAnschliessen();
    FensterhilfenAnbinden();
    if (!schliesst_) JahreszahlenHolen();
    TimerZaehler = 0;
    Taktzeitgeber->AktivSetzen(true);
    Lampe = std::make_unique<tUniLED>(StatusLampe);
    LogdateiSchreiben("Form1.OnCreate Ende");
}

void tKamorHauptfenster::ZeigenBehandeln() {
    tVuvurForm::ZeigenBehandeln();
    HauptfensterOnSetupShow();
}

void tKamorHauptfenster::HauptfensterOnSetupShow() {
    if (!SetupShowAusstehend) return;
    SetupShowAusstehend = false;
    LogdateiSchreiben("Form1.OnSetupshow Anfang");
    LeisteEinpassen();
    // Already being shown: the placement only moves and sizes the window.
    FormPosSetzen(this, true, NB().Formpos[HauptfensterFormpos]);
    PanelhoehenSetzen();
    BubblehilfeKaestchen->MarkiertSetzen(NB().Hints);
    Anwendung.HinweiseAn = NB().Hints;
    GrafikenKaestchen->MarkiertSetzen(!NB().KeineGrafiken);
    KonverterKaestchen->MarkiertSetzen(NB().KonverterAktiv);
    ImmerObenKaestchen->MarkiertSetzen(Notebookdaten2.ImmerOben);
    Jahre.JahrmenueAufbauen();
    JahrmenueZeigen();
    km::HinweisSetzen(*GrafikenKaestchen, "Wenn in Skripten Grafiken generiert werden, werden sie beim n\xE4" "chsten "
                              "Verarbeitungslauf angezeigt.");
    km::HinweisSetzen(*KonverterKaestchen, "konvertiert die Ausgaben nach z. B. HTML, wenn dies in den Skripten programmiert ist");
    km::HinweisSetzen(*ImmerObenKaestchen, "verkleinert das KALMOREN-Hauptfenster und l\xE4sst es st\xE4ndig oben");
    ZeitraumcomboLaden();
    ZeitraumWahl->BeschriftungSetzen(TextZuUtf8(Einstellungsstand.EingabefeldZeitraumSt));
    CaptionSetzen();
    MenuepunkteNeuAnlegen();
    ParamSonstigeOeffnen(true);
    if (Notebookdaten2.Programmnummer > ProgrammAnzahl || Notebookdaten2.Programmnummer < 1)
        Notebookdaten2.Programmnummer = 1;
    ProgrammwechselAusstehend = true;
    LogdateiSchreiben("VerarbeitenStarten 2 SetupShow");
    VerarbeitenStarten(2, 0);
    // The windows left open at the end of the last session, once the start-up run is going.
    if (EditorenAngebunden()) SitzungWiederherstellen();
    LogdateiSchreiben("Form1.OnSetupshow Ende");
    StartLaeuft = false;
}

void tKamorHauptfenster::ParamSonstigeOeffnen(bool oeffnen) {
    for (const std::string& a : argumente_) SonstigeParamdateiOeffnen(TextAusUtf8(a), oeffnen);
}

void tKamorHauptfenster::SonstigeParamdateiOeffnen(const std::string& name, bool oeffnen) {
    const std::string gross = InGrossbuchstaben(name);
    if (gross.find(".TXT") == std::string::npos && gross.find(".KONTPLAN_TXT") == std::string::npos &&
        gross.find(".SMA") == std::string::npos && gross.find(".SKT") == std::string::npos)
        return;
    if (!oeffnen) {
        if (!Programmverzeichnis.empty() && chdir(TextZuUtf8(Programmverzeichnis).c_str()) != 0)
            LogdateiSchreiben("Programmverzeichnis nicht erreichbar");
    } else {
        GeoeffneteDateien.push_back(name);
        LogdateiSchreiben("Parameterdatei " + name);
        HauptfensterAktiviereDatei(name, 0, static_cast<std::uint8_t>(EdtypErmitteln(name)), 0);
    }
    ParameterdateiGeoeffnet = true;
}

void tKamorHauptfenster::TaktzeitgeberOnTimer() {
    ++TimerZaehler;
    ProgrammeImTakt();
    ProgrammwahlBreiteZuruecksetzen();
    if (TimerZaehler == 2) ResizeItems();
    // The checks of tick 8 wait until the start-up job has ended, so they never judge a
    // chart that is still loading and Start.skt never meets a running job. Nor one not
    // yet begun: a message box in the first showing (an editor opened for an argument
    // creating its font file) lets the timer run before the showing starts the job.
    if (TimerZaehler >= 8 && !Tick8Erledigt && !StartLaeuft && !JobLaeuftFlag && !Thread) {
        Tick8Erledigt = true;
        if (Konten.Kontenanzahl <= 0) {
            KontenplanReparieren();
            if (Schliesst()) return;
        } else {
            if (!ParameterdateiGeoeffnet && Daten.Firma.rfind("HINZ und KUNZ GmbH", 0) == 0) {
                if (FirmenverzeichnisErmitteln() + "/" == Programmverzeichnis)
                    HilfethemaZeigen(41, false);
                else
                    FirmendatenAnlegen();
            }
            // The user's own Start.skt of a shared program directory counts as well.
            for (const tFirmeneintrag& e : FirmenverzeichnisLesen("")) {
                if (!e.Verzeichnis && InGrossbuchstaben(e.Name) == "START.SKT") {
                    EinSkriptAusfuehren(e.Name);
                    break;
                }
            }
        }
        if (Daten3.MwstZeitraum[0].Beginn == 0) {
            MeldungZeigen(this,
                          "In KALMOREN 4.50 wurde die Speicherung der Mehrwertsteuer-Werte \xFC"
                          "berarbeitet. "
                          "W\xE4hlen Sie bitte im Einstellungen-Buch Seite Mwst/Euro ihr Land aus und "
                          "kontrollieren die Werte.",
                          2);
            EinstellungsbuchZeigen(0);
        }
        SMAvergleich(this, Programmverzeichnis);
        AutobackupAufrufen();
    }
}

void tKamorHauptfenster::KontenplanReparieren() {
    MeldungZeigen(this, "Die Datei Kontplan.txt konnte im angemeldeten Verzeichnis nicht korrekt eingelesen werden.", 2);
    std::ifstream muster(TextZuUtf8(Programmverzeichnis + "Kontplan.txt"), std::ios::binary);
    if (!muster) {
        MeldungZeigen(this,
                      SlashAmEndeEntfernen(Programmverzeichnis) +
                          "/Kontplan.txt nicht gefunden! Der Beispielkontenplan muss sich im angemeldeten "
                          "Verzeichnis befinden! Programmabbruch.",
                      1);
        // A failed start is no success: the status is 1.
        schliesst_ = true;
        if (SofortBeenden) SofortBeenden(StartfehlerStatus);
        return;
    }
    if (!FirmendateiVorhanden("Kontplan.txt")) {
        MeldungZeigen(this, "Es wird nun eine Datei Kontplan.txt im Firmenverzeichnis neu angelegt.", 1);
        std::string inhalt((std::istreambuf_iterator<char>(muster)), std::istreambuf_iterator<char>());
        tAtomareDatei neu;
        const std::string ziel = FirmendateiSchreibname("Kontplan.txt");
        bool geschrieben = !ziel.empty() && neu.Oeffnen(TextZuUtf8(ziel));
        if (geschrieben) {
            neu.Schreiben(inhalt);
            geschrieben = neu.Fertigstellen();
        }
        if (!geschrieben) {
            // A chart that could not be written is said, not passed over as done.
            MeldungZeigen(this, "Kontplan.txt konnte im Firmenverzeichnis nicht geschrieben werden.", 1);
            return;
        }
        FirmendatenAnlegen();
    }
}

void tKamorHauptfenster::FirmendatenAnlegen() {
    LogdateiSchreiben("FirmendatenAnlegen");
    // A new firm: vouchers are required, and the user starts with the firm's names.
    Daten2.BelegnummerVerpflichtend = true;
    EinstellungsbuchZeigen(1);
    // The chart the run reads: a copy of the sample keeps it in the year as KONTPLAN, and
    // a firm-level Kontplan.txt would be a new file beside it that no run reads.
    const std::string kontenplan = KontenplanZumBearbeiten(NB().AktJahr);
    GeoeffneteDateien.push_back(Programmverzeichnis + "ZusKont.txt");
    GeoeffneteDateien.push_back(kontenplan);
    HauptfensterAktiviereDatei(Programmverzeichnis + "ZusKont.txt", 0, 1, 0);
    HauptfensterAktiviereDatei(kontenplan, 0, 1, 0);
    HilfethemaZeigen(43, false);
    Posten(Botschaft::KontenplanWaehlen, 0);
}

void tKamorHauptfenster::HilfethemaZeigen(std::int32_t thema, bool vomBenutzer) {
    // Kept and logged, then shown by the viewer or the topic's page.
    Hilfethemen.push_back(thema);
    LogdateiSchreiben("Hilfethema " + std::to_string(thema));
    km::HilfethemaZeigenIn(Programmverzeichnis, thema, vomBenutzer);
}

void tKamorHauptfenster::EinstellungsbuchZeigen(std::int32_t seite) {
    // The page asked for is kept and logged, then the book shows it (gui/settings/).
    Einstellungsbuchseiten.push_back(seite);
    LogdateiSchreiben("Einstellungsbuch Seite " + std::to_string(seite));
    EinstellungsbuchZeigenIn(*this, seite);
}

namespace {

// The name of the recovery of this start: a directory beside the backups, named by the
// time, that no file of the firm gives as a backup name.
std::string WiederherstellungsverzeichnisBilden(const std::string& verzeichnis) {
    const std::time_t jetzt = std::time(nullptr);
    std::tm t{};
    ::localtime_r(&jetzt, &t);
    char zeit[32];
    std::strftime(zeit, sizeof zeit, "%Y-%m-%d_%H-%M-%S", &t);
    std::string name = verzeichnis + "/Absturz_" + zeit;
    std::error_code f;
    for (std::int32_t n = 2; std::filesystem::exists(TextZuUtf8(name), f); ++n)
        name = verzeichnis + "/Absturz_" + zeit + "_" + std::to_string(n);
    return name;
}

}  // namespace

std::string tKamorHauptfenster::GesichertenTextAufheben(const std::string& verzeichnis, const std::string& zeile) {
    const std::string gesichert = verzeichnis + "/" + zeile;
    namespace fs = std::filesystem;
    std::error_code f;
    // A listed file that is gone: the editor says so when it opens it.
    if (!fs::is_regular_file(fs::path(TextZuUtf8(gesichert)), f)) return gesichert;
    if (wiederherstellung_.empty()) wiederherstellung_ = WiederherstellungsverzeichnisBilden(verzeichnis);
    const std::string ziel = wiederherstellung_ + "/" + zeile;
    const fs::path zielPfad(TextZuUtf8(ziel));
    fs::create_directories(zielPfad.parent_path(), f);
    if (!f) fs::rename(fs::path(TextZuUtf8(gesichert)), zielPfad, f);
    if (f) {
        if (Frontend)
            Frontend->ZeileZeigen("Der vor dem Absturz gesicherte Text " + gesichert +
                                      " konnte nicht nach " + ziel + " verschoben werden (" +
                                      TextAusUtf8(f.message()) +
                                      ") und wird mit der n\xE4" "chsten automatischen Sicherung \xFC" "berschrieben.",
                                  true);
        return gesichert;
    }
    if (Frontend) Frontend->ZeileZeigen("Der vor dem Absturz gesicherte Text von " + zeile + " steht in " + ziel, false);
    return ziel;
}

void tKamorHauptfenster::AutobackupAufrufen() {
    const std::string name = EditorlisteDateiname();
    if (name.empty()) return;
    const std::string verzeichnis = AutobackupVerzeichnisErmitteln();
    std::ifstream liste(TextZuUtf8(name), std::ios::binary);
    if (!liste) return;
    bool gemeldet = false;
    std::string zeile;
    while (std::getline(liste, zeile)) {
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        if (zeile.empty()) continue;
        if (!gemeldet) {
            gemeldet = true;
            MeldungZeigen(this,
                          std::string(
                              "Evtl. war KALMOREN in der letzten Sitzung abgest\xFCrzt. Es wurden im Verzeichnis ") +
                              SlashAmEndeEntfernen(verzeichnis) +
                              " neuere St\xE4nde von Textdateien gesichert. Nutzen Sie die Zwischenablage zum "
                              "Aktualisieren.",
                          2);
        }
        // Editor type 17: placed by the cascade, no settings memory. The saved text first
        // goes where no automatic backup writes: the editor of the file itself backs up
        // under the listed name, and would overwrite the text before it is taken over.
        const std::string name = GesichertenTextAufheben(SlashAmEndeEntfernen(verzeichnis), zeile);
        GeoeffneteDateien.push_back(name);
        LogdateiSchreiben("Autobackup " + name + " Editortyp 17");
        HauptfensterAktiviereDatei(name, 0, 17, 0);
    }
}

// ---------------------------------------------------------------------------
// Bus

void tKamorHauptfenster::BeiNachricht(tNachricht& n) {
    if (n.Nummer == UserMessage) {
        BearbeiteUserMessage(*this, static_cast<std::int64_t>(n.WParam), static_cast<std::int64_t>(n.LParam));
        return;
    }
    if (n.Nummer == EditorenMessage) {
        BearbeiteEditorenMessage(n.WParam, n.LParam);
        return;
    }
    tVuvurForm::BeiNachricht(n);
}

void tKamorHauptfenster::BearbeiteEditorenMessage(std::int64_t code, std::int64_t argument) {
    // Relayed unchanged to every editor window.
    if (!Haken.EditorenDurchlaufen) return;
    Haken.EditorenDurchlaufen([&](tEditorForm& f) {
        if (f.HatHandle())
            NachrichtPosten(f.Handle(), EditorenMessage, static_cast<std::intptr_t>(code),
                            static_cast<std::intptr_t>(argument));
    });
}

void tKamorHauptfenster::Posten(std::int64_t code, std::int64_t argument) {
    NachrichtPosten(Handle(), UserMessage, static_cast<std::intptr_t>(code), static_cast<std::intptr_t>(argument));
}

void tKamorHauptfenster::Senden(std::int64_t code, std::int64_t argument) { BearbeiteUserMessage(*this, code, argument); }

bool tKamorHauptfenster::Synchron(const std::function<void()>& aufruf) {
    if (ImGuiThread()) {
        aufruf();
        return true;
    }
    // While the job waits on the GUI thread, the core tables are consistent and free;
    // they are the job's again however the call ends (what it threw goes on to the job).
    struct tWiedernehmen {
        tKerndaten& Daten;
        ~tWiedernehmen() { Daten.Wiedernehmen(); }
    };
    Kerndaten.Loslassen();
    const tWiedernehmen wiedernehmen{Kerndaten};
    return SynchronAufrufen(aufruf);
}

// A refusal tells what to wait for; nothing went wrong, so it is no error box.
void tKamorHauptfenster::Ablehnen(const std::string& text) { MeldungZeigen(this, text, 2); }

void tKamorHauptfenster::BearbeitenInit() {
    Protokollmemo_->Leeren();
    Fehlermemo_->Leeren();
    Fundliste_->Eintraege.clear();
    Fundliste_->Geaendert();
    std::string jahr = NB().AktJahr.substr(0, 10);
    Frontend->AktJahrName = jahr;
    Ausgabe.AktJahrVerzeichnis = jahr;
    BuchungsjahrSetzen(jahr);
    Verarbeitung.GewaehlterZeitraum = TextAusUtf8(ZeitraumWahl->Beschriftung()).substr(0, 40);
    Zeitraeume.Zeitraumtabelle = NB().ZeitraumArray;
    Ausgabe.AusgabeErlaubt = true;
    Journaldateien.Buchungsdateiliste = jobvorgaben_.Buchungsdateien;
    Rozedar.RozedarVerzeichnis = NB().RozedarPfad;
    Rozedar.Stichtag = StichtagAusZeitraumfeld(TextAusUtf8(ZeitraumWahl->Beschriftung()), NB().ZeitraumArray,
                                               JahrAusVerzeichnisname(jahr));
    Ausgabebefehle.UstImmerRelevant = NB().UstAuchVorStichtag;
    Ausgabebefehle.LstImmerRelevant = NB().LstAuchVorStichtag;
}

void tKamorHauptfenster::VerarbeitenStarten(std::uint8_t modus, std::int32_t argument) {
    // A job is handed only to a fresh thread, and only one job runs at a time; a mode 9
    // job asked for meanwhile is refused like a second F9.
    if (JobLaeuftFlag) {
        Ablehnen(VerarbeitungLaeuftText);
        return;
    }
    // A run reads what the settings book shows, taken over first.
    EinstellungsbuchUebernehmen();
    // The carry-forward into a new year starts from the year before it.
    if (modus == 9) {
        Jahre.AktJahrSetzen(Jahre.LetztesJahr - 1, true);
        JahrmenueZeigen();
    }
    if (Thread) {
        Thread->WartenBisEnde();
        Thread.reset();
        threadVorhanden_ = false;
    }
    const bool sucheBuchungen = modus == 3 && argument == 0;
    const bool sucheSkripte = modus == 3 && argument == 1;
    const bool druck = modus == 5 || modus == 105 || modus == 106;
    const bool vortrag = modus == 6;
    const bool datumslauf = modus == 4 || modus == 211 || modus == 212 || modus == 213;
    if ((sucheBuchungen || sucheSkripte) && Suchauftrag.Begriff1.empty()) return;
    NB().KonverterAktiv = KonverterKaestchen->Markiert();
    Notebookdaten2.ImmerOben = ImmerObenKaestchen->Markiert();
    Konverter.KonverterAktiv = NB().KonverterAktiv;

    // The job's copy of the settings.
    const std::int32_t nummer = std::clamp(Einstellungsstand.AktuellesProgramm, 1, ProgrammAnzahl);
    const tProgrammdaten& prg = Notebookdaten2.Programm[static_cast<std::size_t>(nummer)];
    jobvorgaben_.AktJahr = NB().AktJahr;
    jobvorgaben_.LetztesJahr = Jahre.LetztesJahr;
    jobvorgaben_.Programm = nummer;
    jobvorgaben_.AusgabePfadPrg = prg.AusgabePfadPrg.empty() ? std::string("AUSG[JR]") : prg.AusgabePfadPrg;
    jobvorgaben_.Buchungsdateien = ListeErweitert(prg.Buchungsdatei);
    jobvorgaben_.Skripte = ListeErweitert(prg.Schemadatei);
    jobvorgaben_.Meckern = prg.Meckern;
    jobvorgaben_.JedesDatumZulassen = prg.JedesDatumZulassen;
    jobvorgaben_.ABnachEBkopieren = prg.ABnachEBkopieren;
    jobvorgaben_.NachTOKkopieren = Notebookdaten2.NachTOKkopieren;
    jobvorgaben_.KonverterAktiv = NB().KonverterAktiv;
    jobvorgaben_.EuroUmstellung = NB().EuroUmstellung;
    jobvorgaben_.EuroUmrechnung = Daten.EuroUmrechnung;
    jobvorgaben_.Zeitraum = TextAusUtf8(ZeitraumWahl->Beschriftung());
    // kalmoren.ini is read on the GUI thread only: the job maps with this value.
    Frontend->Nutzerdatenverzeichnis = NutzerdatenverzeichnisLesen();

    Lampe->FarbeSetzen(clGreen);
    Lampe->Schalten(true);
    JobLaeuftFlag = true;
    if (vortrag || sucheBuchungen || sucheSkripte) {
        Protokollmemo_->Leeren();
        Fehlermemo_->Leeren();
        if (sucheBuchungen || sucheSkripte) {
            Fundliste_->Eintraege.clear();
            Fundliste_->Geaendert();
        }
    }
    if (!(sucheBuchungen || sucheSkripte || druck || vortrag)) {
        BearbeitenInit();
        if (modus != 213) StringListeAusStrings(Skriptzeilen.Skriptdateiliste, jobvorgaben_.Skripte);
        if (datumslauf && ZeitraumWahl->Farbe() == ZeitraumFehlerfarbe) {
            Frontend->ZeileZeigen("Datumsbegrenzer-Editierfeld (im KALMOREN-Hauptfenster) Datum/Teilabschnitt "
                                  "fehlerhaft! Rot=falsche Eingabe!",
                                  true);
            Lampe->Schalten(false);
            JobLaeuftFlag = false;
            return;
        }
    }
    if (!druck) {
        Buchungsleser.JahresgrenzeIgnorieren = jobvorgaben_.JedesDatumZulassen;
        Fehler.clear();
        if (!(sucheBuchungen || sucheSkripte)) {
            Fundliste_->Eintraege.clear();
            Fundliste_->Geaendert();
        }
    }
    Verarbeitung.Startlauf = modus == 2;
    // The booking reader sets it again; a full run that read no booking file says so.
    Buchungsleser.BuchungsdateiGelesen = false;
    // The job takes the complete-file switch as it is now; a key pressed meanwhile
    // changes the next job.
    Zeitraeume.Komplettdatei = KomplettdateiAktiv;
    Frontend->Startlauf = modus == 2;
    Frontend->Datumslauf = datumslauf;
    Kontenladen.EinstellungenAusKontplan = false;
    // The chart may name the output directory; the program's own is taken otherwise.
    Ausgabe.Ausgabepfadmuster.clear();

    Thread = std::make_unique<tBearbeitungsThread>(*this, *Frontend, Konvertersenke.get(), &Kerndaten,
                                                   std::clamp<std::int32_t>(NB().ThreadPrioritaet, 0, 6));
    Thread->Modus = modus;
    Thread->Argument = argument;
    Thread->SucheBuchungen = sucheBuchungen;
    Thread->SucheSkripte = sucheSkripte;
    Thread->Druckjob = druck;
    Thread->EBnachAB = vortrag;
    Thread->Datumslauf = datumslauf;
    Thread->NeuesJahr = modus == 9;
    Thread->Ueberweisungsdruck = modus == 105;
    Thread->PositionenNeu = modus == 24;
    Thread->Suche = Suchauftrag;
    Thread->Suche.Skripte = jobvorgaben_.Skripte;
    threadVorhanden_ = true;
    if (!Thread->Starten()) {
        Thread.reset();
        threadVorhanden_ = false;
        Lampe->Schalten(false);
        JobLaeuftFlag = false;
        Frontend->ZeileZeigen("Verarbeitung konnte nicht gestartet werden", true);
    }
}

bool tKamorHauptfenster::BuchungsdialogNochOffen_NeuerJob(const std::string& text) {
    // The dialog composes a line for an editor of the current year: the year changes,
    // and the program ends, only once it is closed.
    tBuchungssatzFormular* dialog = BuchungssatzFormular();
    if (!dialog || !dialog->Sichtbar()) return false;
    MeldungZeigen(this, std::string("Schließen Sie bitte zuerst den Buchungsdialog, bevor Sie "_cp) + text, 2);
    dialog->FensterzustandSetzen(tFensterzustand::wsNormal);
    dialog->Show();
    dialog->FokusSetzen();
    return true;
}

void tKamorHauptfenster::EinSkriptAusfuehren(const std::string& name) {
    Skriptzeilen.Skriptdateiliste.clear();
    StringListeAusStrings(Skriptzeilen.Skriptdateiliste, {name});
    Posten(Botschaft::EinSkriptAusfuehren, 0);
}

void tKamorHauptfenster::ProtokollmemoOnDblClick() { BearbeiteUserMessage(*this, Botschaft::Verarbeiten, 0); }

namespace {

// The file an error-list entry is about: a script named by its bare name is the one the
// run read, which is the year's when the year has one.
std::string FehlerlistenDatei(const tFehlerlisteneintrag& e) {
    if (e.Dateiart != static_cast<std::uint8_t>(Edtyp::Skript)) return e.Datei;
    return SkriptZumBearbeiten(NB().AktJahr, e.Datei);
}

}  // namespace

void tKamorHauptfenster::FundlisteAuswaehlen() {
    // Only the GUI thread changes the list, so reading it here is safe during a search.
    const std::int32_t i = Fundliste_->ItemIndex;
    if (i < 0 || static_cast<std::size_t>(i) >= Fehler.size()) return;
    const tFehlerlisteneintrag& e = Fehler[static_cast<std::size_t>(i)];
    GeoeffneteDateien.push_back(e.Datei + ":" + std::to_string(e.Zeile));
    LogdateiSchreiben("Listbox1Auswaehlen " + e.Datei + " " + std::to_string(e.Zeile) + " Art " +
                      std::to_string(e.Dateiart) + " Programm " + std::to_string(Einstellungsstand.AktuellesProgramm));
    HauptfensterAktiviereDatei(FehlerlistenDatei(e), e.Zeile, static_cast<std::uint8_t>(e.Dateiart),
                               static_cast<std::uint8_t>(Einstellungsstand.AktuellesProgramm));
}

// ---------------------------------------------------------------------------
// Bus actions

void tKamorHauptfenster::LayoutNeu() { ResizeItems(); }

void tKamorHauptfenster::Editordruck(std::int32_t nurBlock) {
    // The print clears the log and writes through the front end, which belong to a
    // running job until it ends: the print waits for the job's end, and says so.
    if (Thread || JobLaeuftFlag) {
        druckNachJob_ = nurBlock;
        Protokollmemo_->Anhaengen("Der Ausdruck folgt, sobald die Verarbeitung beendet ist.");
        Protokollmemo_->Anhaengen(" - ");
        return;
    }
    tBearbeitungsThread druck(*this, *Frontend, nullptr);
    druck.DruckjobAusfuehren(5, nurBlock);
}

void tKamorHauptfenster::HinweiseUmschalten() {
    NB().Hints = !NB().Hints;
    Anwendung.HinweiseAn = NB().Hints;
    BubblehilfeKaestchen->MarkiertSetzen(NB().Hints);
}

void tKamorHauptfenster::HauptfensterZeigen() {
    Show();
    FokusSetzen();
}


void tKamorHauptfenster::AktiviereEditor() {
    GeoeffneteDateien.push_back(EditorName);
    LogdateiSchreiben("Editor " + EditorName);
    const auto typ = EditorAusgabe ? std::uint8_t{14} : static_cast<std::uint8_t>(EdtypErmitteln(EditorName));
    HauptfensterAktiviereDatei(EditorName, 0, typ, static_cast<std::uint8_t>(Einstellungsstand.AktuellesProgramm),
                               EditorAnsi);
}

void tKamorHauptfenster::AusgabedateiInMenue() {
    Ausgabemenue.push_back(AusgabedateiName);
    MenuepunktSetzen(MenueAusgabeNr, AusgabedateiName, 14, AusgabedateiText);
}

void tKamorHauptfenster::ThreadFortsetzen() { formularSemaphor_.Freigeben(); }

void tKamorHauptfenster::LampenfarbeSetzen(std::int32_t farbe) {
    if (!Lampe) return;
    switch (farbe) {
        case 0: Lampe->FarbeSetzen(0x0000FF); break;
        case 1: Lampe->FarbeSetzen(0x008000); break;
        case 2: Lampe->FarbeSetzen(0x00FFFF); break;
        default: break;
    }
}

void tKamorHauptfenster::SkriptAufruf(std::int32_t art) {
    if (art == 0) {
        if (!TaxonomieSkriptname.empty()) EinSkriptAusfuehren(TaxonomieSkriptname);
        return;
    }
    tDateidialogAuftrag a;
    a.Dateiname = "tax*.skt";
    a.Standardendung = "SKT";
    a.Filter = "Skriptdatei (SKT)|*.skt|Skriptdatei alt (SMA)|*.sma";
    a.FilterIndex = 1;
    if (Fensterschicht && Fensterschicht->DateidialogAusfuehren(a))
        EinSkriptAusfuehren(TextAusUtf8(a.Dateiname));
    else {
        // No run follows: the view opens now, and not again after some later run.
        TaxonomieNachLaufSetzen(false);
        Posten(Botschaft::TaxonomieDialogOeffnen, 0);
    }
}

void tKamorHauptfenster::RtfInZwischenablage() {
    std::string name;
    {
        std::lock_guard<std::mutex> s(rtfSperre_);
        name = RtfDatei;
    }
    // An unreadable file or clipboard is said as an error line.
    DateiInZwischenablageKopieren(name);
}

void tKamorHauptfenster::CaptionSetzen() {
    std::string c = "Jahr " + NB().AktJahr;
    const auto nr = static_cast<std::size_t>(std::clamp(Einstellungsstand.AktuellesProgramm, 1, ProgrammAnzahl));
    if (nr > 1) c += " (" + Notebookdaten2.Programm[nr].Name + ")";
    c += " - ";
    c += Daten.Steuerberater.empty() ? std::string("KALMOREN") : Daten.Firma;
    if (KomplettdateiAktiv) c += " (KOMPLETTDATEI)";
    BeschriftungSetzen(TextZuUtf8(c));
    // The menu item's check mark shows the switch, however it was toggled.
    if (tMenuepunkt* p = Menuepunkt("KomplettdateiPunkt"); p && p->Markiert != KomplettdateiAktiv.load()) {
        p->Markiert = KomplettdateiAktiv.load();
        p->Geaendert();
    }
}

void tKamorHauptfenster::GirokontenAktualisieren() {
    // Posted while the job may still hold the live tables: the published copy is read.
    const auto schnappschuss = Kerndaten.Schnappschuss();
    if (!schnappschuss) return;
    std::vector<tGirokandidat> kandidaten;
    for (std::size_t i = 1; i < schnappschuss->Konten.size(); ++i) {
        const tKontoImSchnappschuss& k = schnappschuss->Konten[i];
        if (k.Bestandskonto) kandidaten.push_back({static_cast<std::int32_t>(i), k.Buchstabe, k.Nummer});
    }
    GirokontenZuordnen(kandidaten);
}

void tKamorHauptfenster::KontoAufrufenAktualisieren_Hauptthread() {
    if (KontenwahlAktualisieren) KontenwahlAktualisieren();
    GirokontenAktualisieren();
    if (ProgrammwechselAusstehend) {
        ProgrammwechselAusstehend = false;
        ProgrammAktualisieren(0, static_cast<std::uint8_t>(std::clamp<std::int32_t>(Notebookdaten2.Programmnummer, 1,
                                                                                   ProgrammAnzahl)),
                              false);
    }
}

void tKamorHauptfenster::ExternerNameLeeren() { ExternerName.clear(); }
void tKamorHauptfenster::ExternerNameAnhaengen(std::int32_t zeichen) {
    if (ExternerName.size() < 255) ExternerName += static_cast<char>(zeichen & 0xFF);
}
void tKamorHauptfenster::ExternenNamenOeffnen() {
    Frontend->ZeileZeigen("externer Editoraufruf " + NurDateiname(ExternerName), false);
    GeoeffneteDateien.push_back(ExternerName);
    HauptfensterAktiviereDatei(ExternerName, 0, static_cast<std::uint8_t>(EdtypErmitteln(ExternerName)), 0);
}

void tKamorHauptfenster::KontoInAusgabedateiZeigen() {
    if (Editorliste.KontoNachLauf > 0) km::KontoInAusgabedateiZeigen(Editorliste.KontoNachLauf);
}

void tKamorHauptfenster::ThreadVergessen() {
    if (Thread) Thread->WartenBisEnde();
    Thread.reset();
    threadVorhanden_ = false;
    if (druckNachJob_ && !JobLaeuftFlag) {
        const std::int32_t nurBlock = *druckNachJob_;
        druckNachJob_.reset();
        // The run's log stays: the print that waited for it is told below it, to its end.
        tBearbeitungsThread druck(*this, *Frontend, nullptr);
        druck.DruckjobAusfuehren(5, nurBlock, false);
    }
}

// ---------------------------------------------------------------------------
// Thread services

void tKamorHauptfenster::JobBeendet() {
    // An account the user wanted to see after the run is shown once the run got through.
    if (!Frontend->KeinSprung && Editorliste.KontoNachLauf > 0) Posten(Botschaft::KontoInAusgabedateiZeigen, 0);
    if (Lampe) Lampe->Schalten(false);
    JobLaeuftFlag = false;
    ++BeendeteJobs;
    KontenwahlNachLauf();
    if (!Frontend->AusgabepfadVomKontenplan.empty()) {
        std::string pfad = Frontend->AusgabepfadVomKontenplan;
        if (const auto stern = pfad.find('*'); stern != std::string::npos) pfad.replace(stern, 1, "[JR]");
        Notebookdaten2.Programm[1].AusgabePfadPrg = pfad;
        Frontend->AusgabepfadVomKontenplan.clear();
    }
}

void tKamorHauptfenster::LaufNachbereiten(bool datumslaufOderStart) {
    if (!datumslaufOderStart) return;
    // The outputs the run rewrote are shown anew. Every window colours its text with
    // the chart the run read: one restored at the start was painted before the chart
    // was there.
    AusgabedateienNeuLaden();
    EditorenFaerbungErneuern();
}

void tKamorHauptfenster::AusgabedateiMerken(const std::string& name, const std::string& text) {
    AusgabedateiName = name;
    AusgabedateiText = text;
}

void tKamorHauptfenster::EditoranfrageMerken(const std::string& name, bool ansi, bool ausgabe) {
    EditorName = name;
    EditorAnsi = ansi;
    EditorAusgabe = ausgabe;
}

void tKamorHauptfenster::AufFormularWarten() {
    // Code 32 may come before the wait begins: the semaphore keeps it. A cancel or the
    // close releases the wait as well.
    Kerndaten.Loslassen();
    while (!formularSemaphor_.WartenHoechstens(20))
        if (schliesst_ || AbbruchGewuenscht || ProgrammSchliesst()) break;
    Kerndaten.Wiedernehmen();
}

bool tKamorHauptfenster::VorLauf() {
    Ausgabemenue.clear();
    UnterpunkteLoeschen(MenueAusgabeNr);
    // The run must read what the editors show: modified input files are saved first.
    return EingabedateienVorLaufSichern();
}

void tKamorHauptfenster::IfbedingungenVorLauf() {
    // The run defines the words of the if-condition field and of the chosen script conditions.
    if (Bedingungen.AlleBedingungsvariablen) Bedingungen.AlleBedingungsvariablen->fill(std::string());
    IfbedAuslesenNachholen();
    if (Programmdienste.IfbedingungenAuslesen) Programmdienste.IfbedingungenAuslesen();
}
void tKamorHauptfenster::NachLauf() {
    TaxonomieDatenFesthalten();
    // A run that got this far has read the input files as they are now.
    Editorliste.EingabedateienGeaendert = false;
    // The run has loaded its data: the positions viewer shows the new sums.
    PositionsDialogAktualisieren();
}

std::optional<std::vector<std::string>> tKamorHauptfenster::EditorZeilen(const std::string& name, bool& dosText) {
    return OffeneEditorzeilen(name, dosText);
}

void tKamorHauptfenster::RtfDateiMerken(const std::string& name) {
    std::lock_guard<std::mutex> s(rtfSperre_);
    RtfDatei = name;
}

// ---------------------------------------------------------------------------
// Layout, keys, close

namespace {

// The if-condition field reaches to 5 pixels before the strip's right edge, in either
// mode, and is never narrower than its text needs.
void IfFeldEinpassen(tSteuerelement& leiste, tSteuerelement& feld) {
    const std::int32_t rand = std::max(0, leiste.ClientBreite() - Innenbereich(leiste).Right);
    const std::int32_t breite = std::max(Wunschgroesse(feld).X, leiste.ClientBreite() - rand - 5 - feld.Links());
    if (breite != feld.Breite()) feld.BreiteSetzen(breite);
}

}  // namespace

void tKamorHauptfenster::GroesseGeaendert() {
    ResizeItems();
    if (BedienGruppe && WennFeld && !layoutSperre_) IfFeldEinpassen(*BedienGruppe, *WennFeld);
}

void tKamorHauptfenster::ResizeItems() {
    if (layoutSperre_ || !ObereLeiste || !UntereLeiste->Sichtbar() || ClientHoehe() <= 0) return;
    layoutSperre_ = true;
    const std::int32_t h = ClientHoehe();
    const std::int32_t leiste = BedienGruppe->Hoehe();
    const tPanelmasse neu = PanelmasseBerechnen(h, letzteHoehe_, {letzteOben_, letzteUnten_},
                                                {ObereLeiste->Hoehe(), UntereLeiste->Hoehe()}, leiste);
    ObereLeiste->HoeheSetzen(neu.Oben);
    UntereLeiste->HoeheSetzen(neu.Unten);
    letzteHoehe_ = h;
    letzteOben_ = neu.Oben;
    letzteUnten_ = neu.Unten;
    layoutSperre_ = false;
    IfFeldEinpassen(*BedienGruppe, *WennFeld);
}

void tKamorHauptfenster::LeisteEinpassen() {
    // The strip sits in a panel, where the form's fitting does not reach: its two rows
    // are laid out here by what the shown font and style need, the design sizes being
    // the least each control gets.
    constexpr std::int32_t abstand = 4;
    const tRechteck innen = Innenbereich(*BedienGruppe);
    const std::int32_t links = innen.Left, oben = innen.Top;
    const std::int32_t rechts = std::max(0, BedienGruppe->Breite() - innen.Right);
    const std::int32_t unten = std::max(0, BedienGruppe->Hoehe() - innen.Bottom);
    auto groesse = [](tSteuerelement* c) {
        const tPunkt w = Wunschgroesse(*c);
        return tPunkt{std::max(c->Breite(), w.X), std::max(c->Hoehe(), w.Y)};
    };
    std::int32_t breiteste = 0;
    auto reihe = [&](std::initializer_list<tSteuerelement*> elemente, std::int32_t y) {
        std::int32_t hoehe = 0;
        for (tSteuerelement* c : elemente) hoehe = std::max(hoehe, groesse(c).Y);
        std::int32_t x = links;
        for (tSteuerelement* c : elemente) {
            const tPunkt g = groesse(c);
            c->GrenzenSetzen(x, y + (hoehe - g.Y) / 2, g.X, g.Y);
            // The period combo of a later window shares the place of the "+" button.
            if (c == ProgrammlisteKnopf) ProgrammWahl->GrenzenSetzen(x, c->Oben(), ProgrammWahl->Breite(), c->Hoehe());
            x += g.X + abstand;
        }
        breiteste = std::max(breiteste, x - abstand);
        return hoehe;
    };
    // The positions button joins the first row once positions exist.
    std::vector<tSteuerelement*> erste{StatusLampe,   ErstesProgrammOption, ErstesProgrammBeschriftung,    ZweitesProgrammOption, ZweitesProgrammBeschriftung, DrittesProgrammOption,
                                       DrittesProgrammBeschriftung, ProgrammlisteKnopf,      ZeitraumBeschriftung,    ZeitraumWahl,    BuchungKnopf, KontoKnopf};
    if (PositionKnopf->Sichtbar()) erste.push_back(PositionKnopf);
    std::int32_t hoehe1 = 0;
    for (tSteuerelement* c : erste) hoehe1 = std::max(hoehe1, groesse(c).Y);
    {
        std::int32_t x = links;
        for (tSteuerelement* c : erste) {
            const tPunkt g = groesse(c);
            c->GrenzenSetzen(x, oben + (hoehe1 - g.Y) / 2, g.X, g.Y);
            if (c == ProgrammlisteKnopf) ProgrammWahl->GrenzenSetzen(x, c->Oben(), ProgrammWahl->Breite(), c->Hoehe());
            x += g.X + abstand;
        }
        breiteste = std::max(breiteste, x - abstand);
    }
    const std::int32_t hoehe2 = reihe({BubblehilfeKaestchen, GrafikenKaestchen, KonverterKaestchen, ImmerObenKaestchen, WennKnopf, WennFeld}, oben + hoehe1 + abstand);
    BedienGruppe->HoeheSetzen(oben + hoehe1 + abstand + hoehe2 + unten);
    // The smallest window shows the whole strip and leaves each of the three panes room
    // for a line beside the splitters.
    const std::int32_t rand = std::max(0, ClientBreite() - BedienGruppe->Breite());
    const std::int32_t zeile = std::max<std::int32_t>(Wunschgroesse(*Protokollmemo_).Y, 2 * EntwurfZeilenhoehe);
    MindestgroesseSetzen({breiteste + rechts + rand, BedienGruppe->Hoehe() + 3 * zeile + 2 * ObererTrennRand->Hoehe()});
}

void tKamorHauptfenster::PanelhoehenSetzen() {
    const std::int32_t h = ClientHoehe();
    const std::int32_t t1 = NB().Toolbar1Height, t2 = NB().Toolbar2Height;
    ObereLeiste->HoeheSetzen(t1 >= 1 && t1 <= h ? t1 : h / 3);
    UntereLeiste->HoeheSetzen(t2 >= 1 && t2 <= h ? t2 : h / 6);
    letzteHoehe_ = h;
    letzteOben_ = ObereLeiste->Hoehe();
    letzteUnten_ = UntereLeiste->Hoehe();
}

void tKamorHauptfenster::BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) {
    if (HauptfensterTaste(taste, umschalt)) return;
    tVuvurForm::BeiTasteNieder(taste, umschalt);
}

bool tKamorHauptfenster::HauptfensterTaste(std::uint16_t taste, tUmschaltzustand umschalt) {
    if (Ziffertaste(taste, umschalt)) return true;
    tTastencode code = 0;
    return TastencodeBilden(taste, umschalt, code) && FunktionstasteAuswerten(code);
}

bool tKamorHauptfenster::SchliessenErlaubt() {
    if (!HauptfensterOnCloseQuery()) return false;
    // The main window going means the program goes: hidden alone, it would leave an
    // invisible process running behind the user's back.
    if (ProgrammBeenden) ProgrammBeenden();
    return true;
}

void tKamorHauptfenster::AufThreadWarten() {
    while (threadVorhanden_ && Thread && !Thread->Fertig()) {
        formularSemaphor_.Freigeben();
        if (Fensterschicht) Fensterschicht->AusstehendesVerarbeiten();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (Thread) Thread->WartenBisEnde();
}

bool tKamorHauptfenster::HauptfensterOnCloseQuery() {
    LogdateiSchreiben("Form1.CloseQuery Anfang");
    // The placement and panel heights kept are those of the normal mode.
    if (Kompaktmodus()) HauptfensterNormal();
    if (Lampe && Lampe->An) {
        AbbruchGewuenscht = true;
        // The box has "Ja" and "Nein": the text names those, and what each does.
        if (JaNeinFragen(this, std::string("Die Verarbeitung läuft noch. Soll KALMOREN sofort abgebrochen werden? "
                                           "Bei „Ja“ endet KALMOREN sofort, ohne die Verarbeitung abzuschließen und "
                                           "ohne die Einstellungen zu sichern; bei „Nein“ wird die Verarbeitung "
                                           "abgebrochen, und KALMOREN endet, sobald die grüne Lampe erlischt."_cp))) {
            // Every file a job replaces is written atomically: ending now loses no data.
            if (SofortBeenden) SofortBeenden(0);
            return false;
        }
        // "Nein": the job stops at its next poll; nothing it writes to is freed before it has ended.
        AufThreadWarten();
    }
    LogdateiSchreiben("Form1.CloseQuery 3");
    if (BuchungsdialogNochOffen_NeuerJob("KALMOREN beenden")) return false;
    LogdateiSchreiben("Form1.CloseQuery 4");
    const tSchliessdienste& d = Schliessdienste;
    bool ohneFrage = false;
    if (d.EditorenGeaendert && d.EditorenGeaendert()) {
        const std::int32_t antwort = MeldungsfensterZeigen(TextdateienGeaendertFrage, mtConfirmation, mbYesNoCancel);
        if (antwort != mrYes && antwort != mrNo) return false;
        if (antwort == mrYes && d.AlleEditorenSpeichern) d.AlleEditorenSpeichern();
        // "Nein" answered for every text: no editor asks once more. After "Ja" an editor
        // whose save failed still asks about its own text.
        ohneFrage = antwort == mrNo;
    }
    LogdateiSchreiben("Form1.CloseQuery 5");
    if (d.AlleEditorenSchliessen && !d.AlleEditorenSchliessen(ohneFrage)) return false;
    LogdateiSchreiben("Form1.CloseQuery 6");
    if (d.DialogeditorenSchliessen && !d.DialogeditorenSchliessen()) return false;
    LogdateiSchreiben("Form1.CloseQuery 7");
    if (d.ProgrammSichern) d.ProgrammSichern();
    // A maximised or minimised window keeps the panel heights and placement of its last
    // normal state.
    if (Fensterzustand() == tFensterzustand::wsNormal) {
        NB().Toolbar1Height = ObereLeiste->Hoehe();
        NB().Toolbar2Height = UntereLeiste->Hoehe();
    }
    FormPosSichern(this, NB().Formpos[HauptfensterFormpos]);
    if (d.AbbildungenSchliessen) d.AbbildungenSchliessen();
    if (d.DialogeSchliessen) d.DialogeSchliessen();
    NB().AlteVersionsnummer = Versionsnummer;
    Notebookdaten2.Programmnummer =
        static_cast<std::uint8_t>(std::clamp(Einstellungsstand.AktuellesProgramm, 1, ProgrammAnzahl));
    if (Lampe && Lampe->An) AbbruchGewuenscht = true;
    if (d.DialogeSchliessen) d.DialogeSchliessen();
    NB().KonverterAktiv = KonverterKaestchen->Markiert();
    Notebookdaten2.ImmerOben = ImmerObenKaestchen->Markiert();
    if (d.EinstellungenSchreiben) d.EinstellungenSchreiben();
    if (d.SperrenChecken) d.SperrenChecken();
    LogdateiSchreiben("Form1.CloseQuery Ende");
    schliesst_ = true;
    if (Taktzeitgeber) Taktzeitgeber->AktivSetzen(false);
    ProgrammSchliessenMelden();
    ThreadVergessen();
    SetupShowAusstehend = true;
    return true;
}

}  // namespace km
