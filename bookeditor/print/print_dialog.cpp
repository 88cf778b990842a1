/*
 * Runs the print dialog of the editor window: it carries the print settings between section "Pr"
 * of the settings file, the shared record Druck.Druckeinstellungen and the fields on screen. At
 * the first showing the fields are filled from the file. Edits go into counters, and FelderLesen
 * moves these into the record and writes the section before printing, page counting or leaving.
 * Printing itself is not done by the button, which posts a command to the main window;
 * DruckdialogDrucken then works on the editor the dialog is still bound to. The flag fuellt_ keeps
 * the change handlers quiet while code fills the fields, and the editor pointer must be cleared
 * through DruckdialogEditorEntfernt when that editor goes away.
 */
#include "bookeditor/print/print_dialog.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "base/files/program_log.h"
#include "base/settings/ini_file.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "dialogs/command_codes.h"
#include "dialogs/gui_services.h"
#include "dialogs/help/help_topic.h"
#include "dialogs/print/form_printing.h"
#include "dialogs/settings_file.h"
#include "dialogs/settings_record.h"
#include "editor/general/font_table.h"
#include "editor/printing/print_settings.h"
#include "forms/backend.h"
#include "forms/control_helpers.h"
#include "forms/dialogs.h"
#include "forms/printer.h"

namespace km {

namespace {

constexpr std::int32_t SchriftgroesseVorgabe = 10;
constexpr std::int32_t Randvorgabe = 20;

// Turns a distance from the top edge into one from the bottom edge: with a client height of 372, a
// field 24 high at 10 from the top gets 372 - 10 - 24 = 338. The height is read at each call, so
// the form must have its size before controls are placed.
std::int32_t VonOben(const tSteuerelement& eltern, std::int32_t oben, std::int32_t hoehe) {
    return eltern.ClientHoehe() - oben - hoehe;
}

// Changes ASCII letters only; umlauts and other bytes stay as they are, which is enough for
// comparing font names with "COURIER NEW", "BOLD" and "ITALIC".
std::string Grossbuchstaben(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// A whole number as "von" and "bis" take it: optional sign and digits, nothing else.
bool GanzeZahl(const std::string& text, std::int32_t& wert) {
    // On each failure `wert` keeps its old content, so a caller must look at the result before
    // using it.
    if (text.empty()) return false;
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return false;
    long long n = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        n = n * 10 + (text[i] - '0');
        // Tested after every digit, so the long long cannot overflow however long the text is. The
        // limit applies to the digits without their sign: -2147483647 is accepted, -2147483648 is
        // not.
        if (n > std::numeric_limits<std::int32_t>::max()) return false;
    }
    wert = static_cast<std::int32_t>(text[0] == '-' ? -n : n);
    return true;
}

}  // namespace

// Reads a number field and forces it into 0 to 255: " 300 " gives 255, "-5" gives 0, and
// 99999999999, which GanzeZahl refuses, gives 255 as well. Empty text or text with other
// characters returns false and leaves `wert` alone.
bool Achtbitzahl(const std::string& utf8, std::int32_t& wert) {
    std::int32_t n = 0;
    std::string text = utf8;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    if (!GanzeZahl(text, n)) {
        // Digits beyond the 32-bit range still make a whole number; it is taken as 255.
        const bool ziffern = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        if (!ziffern) return false;
        n = 255;
    }
    wert = std::clamp(n, 0, 255);
    return true;
}

// ---------------------------------------------------------------------------
// Section "Pr"

namespace {

// Exchanges section "Pr" of the settings file, or a part of it, with the print settings
// in the given mode.
using tDruckaustausch = void (*)(tPrSettings&, TIniFile2&);

// Fills the shared print record through the given exchange function and then copies the whole
// record into NeueNotebookdaten, so that both hold the same values. Without a settings file
// nothing happens and the record keeps what it had. Mode and section are set before the exchange
// because the same function also compares and writes.
void DruckteilLesen(tDruckaustausch austauschen) {
    auto& ini = Einstellungsstand.Ini;
    if (!ini) return;
    ini->ModusSetzen(tIniMode::imRead);
    ini->Abschnitt = "Pr";
    austauschen(Druck.Druckeinstellungen, *ini);
    dngemeinsam.NeueNotebookdaten.PrSettings = Druck.Druckeinstellungen;
}

// Writes what differs from the file; true when nothing differs or the write succeeded.
bool DruckteilSchreiben(tDruckaustausch austauschen) {
    auto& stand = Einstellungsstand;
    // The copy is brought up to date before anything can fail, so the program works with the new
    // settings even when they cannot be stored.
    dngemeinsam.NeueNotebookdaten.PrSettings = Druck.Druckeinstellungen;
    if (!stand.Ini) return false;
    stand.Ini->ModusSetzen(tIniMode::imCompare);
    stand.Ini->Abschnitt = "Pr";
    // The exchange function takes a non-const reference and may therefore change what it is given.
    // Comparing and writing each work on their own copy, so the live record stays as it is.
    tPrSettings vergleich = Druck.Druckeinstellungen;
    austauschen(vergleich, *stand.Ini);
    const bool unterschied = stand.Ini->Unterschied;
    stand.Ini->ModusSetzen(tIniMode::imRead);
    if (!unterschied) return true;
    // Asked only after a difference was found, so an unchanged record counts as success even where
    // the settings cannot be saved.
    if (!EinstellungenSpeicherbar()) return false;
    TIniFile2& ini = *stand.Ini;  // the move into the user-data directory may have replaced it
    ini.ZwischengespeichertSetzen(true);
    ini.ModusSetzen(tIniMode::imWrite);
    ini.Abschnitt = "Pr";
    tPrSettings schreiben = Druck.Druckeinstellungen;
    austauschen(schreiben, ini);
    // The result of the write is that of Aktualisieren. Buffering and write mode are ended
    // afterwards whether or not it succeeded, so later readers find the file in read mode.
    const bool ok = ini.Aktualisieren();
    ini.ZwischengespeichertSetzen(false);
    ini.ModusSetzen(tIniMode::imRead);
    return ok;
}

// The record as the dialog showed it, with the margins it fills in for a file that has
// none: a dialog closed without a change (Escape, its close box) writes nothing, not
// even those margins into a settings file that never had a print section.
tPrSettings GezeigteEinstellungen;

// Compares field by field, including the corrections of each printer. A field added to tPrSettings
// must be added here too, or a change to it alone will go unnoticed when the dialog closes.
bool GleicheEinstellungen(const tPrSettings& a, const tPrSettings& b) {
    const auto gleich = [](const tDruckerkorrektur& x, const tDruckerkorrektur& y) {
        return x.LinkerRand == y.LinkerRand && x.ObererRand == y.ObererRand;
    };
    if (a.Kopfzeile != b.Kopfzeile || a.Fusszeile != b.Fusszeile || a.ObererRand != b.ObererRand ||
        a.UntererRand != b.UntererRand || a.LinkerRand != b.LinkerRand || a.RechterRand != b.RechterRand ||
        a.Kopien != b.Kopien || a.Zeilenschaltung != b.Zeilenschaltung ||
        a.ZusammenhaengendeZeilen != b.ZusammenhaengendeZeilen || a.Reserve != b.Reserve ||
        a.Schriftnamen != b.Schriftnamen || a.Schriftgroessen != b.Schriftgroessen || a.Farbig != b.Farbig ||
        !gleich(a.Dateiausgabe, b.Dateiausgabe))
        return false;
    for (std::size_t i = 0; i < a.Druckerdaten.size(); ++i)
        if (!gleich(a.Druckerdaten[i], b.Druckerdaten[i])) return false;
    return true;
}

}  // namespace

void DruckabschnittLesen() { DruckteilLesen(DruckeinstellungenAustauschen); }

bool DruckabschnittSchreiben() { return DruckteilSchreiben(DruckeinstellungenAustauschen); }

// The corrections are read on demand, while KorrekturenGelesen is still false. A repeated read
// would replace corrections changed in memory by those in the file.
void DruckerkorrekturenLesen() {
    if (!Druck.KorrekturenGelesen) DruckteilLesen(DruckerkorrekturenAustauschen);
}

bool DruckerkorrekturenSchreiben() {
    // Corrections that were never read are not written, since the record would then put its
    // initial values over those in the file. Having nothing to store counts as success, and so
    // does a missing settings file, unlike in DruckabschnittSchreiben.
    if (!Druck.KorrekturenGelesen || !Einstellungsstand.Ini) return true;
    return DruckteilSchreiben(DruckerkorrekturenAustauschen);
}

// ---------------------------------------------------------------------------
// The dialog

TDruckDial::TDruckDial(tKomponente* besitzer) : tVuvurForm(besitzer) {}

TDruckDial::~TDruckDial() {
    // Clearing the global pointer lets DruckdialogOeffnen create a new dialog and keeps the free
    // functions below from reaching a destroyed one.
    if (DruckDial == this) DruckDial = nullptr;
}

void TDruckDial::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "DruckDial";
    // The size comes before the controls, because VonOben computes their positions from the client
    // height.
    GrenzenSetzen(Links(), Oben(), 620, 372);
    RahmenstilSetzen(tRahmenstil::bsDialog);
    BeschriftungSetzen("Drucken");
    KeyPreview = true;

    // Left column: the number fields, each behind its label (its accelerator focuses it).
    const auto zahlfeld = [this](tEdit*& feld, const char* name, const char* beschriftung, std::int32_t zeile,
                                 tAufAb& aufab) {
        // Rows are 32 apart: row 0 starts at 10 from the top, row 6 at 10 + 6 * 32 = 202. The
        // label sits 4 lower than its field so that the two texts line up.
        const std::int32_t oben = 10 + zeile * 32;
        auto* l = LabelErzeugen(this, 10, VonOben(*this, oben + 4, 16), 190, 16, beschriftung);
        l->Name = std::string("Label_") + name;
        feld = EditErzeugen(this, 205, VonOben(*this, oben, 24), 50, 24, "", "");
        feld->Name = name;
        // The handler keeps a reference to the counter, not a copy. That works because the
        // counters are members of the dialog and live as long as its handlers are needed.
        feld->OnChange = [this, &aufab](tEdit& e) { ZahlfeldGeaendert(e, aufab); };
    };
    zahlfeld(ObererRandFeld, "ObererRandFeld", "&Oberer Rand (mm)", 0, ObererRandZaehler);
    zahlfeld(UntererRandFeld, "UntererRandFeld", "&Unterer Rand (mm)", 1, UntererRandZaehler);
    zahlfeld(LinkerRandFeld, "LinkerRandFeld", "&Linker Rand (mm)", 2, LinkerRandZaehler);
    zahlfeld(RechterRandFeld, "RechterRandFeld", "&Rechter Rand (mm)", 3, RechterRandZaehler);
    zahlfeld(KopienFeld, "KopienFeld", "&Kopien", 4, KopienZaehler);
    zahlfeld(ZeilenschaltungFeld, "ZeilenschaltungFeld", "&Zeilenschaltung (Achtel)", 5, ZeilenschaltungZaehler);
    zahlfeld(ZusammenhangFeld, "ZusammenhangFeld", "Zusammenhä&ngende Zeilen", 6, ZusammenhangZaehler);
    ZeilenschaltungFeld->HinweisSetzen("8 = einzeilig, 12 = anderthalbzeilig", true);
    ZusammenhangFeld->HinweisSetzen("So viele Zeilen werden am Seitenende nicht getrennt", true);

    // Right column: header, footer, fonts and switches.
    auto* l8 = LabelErzeugen(this, 275, VonOben(*this, 14, 16), 90, 16, "Ko&pfzeile");
    l8->Name = "Label_KopfzeileFeld";
    KopfzeileFeld = EditErzeugen(this, 370, VonOben(*this, 10, 24), 240, 24, "", "");
    KopfzeileFeld->Name = "KopfzeileFeld";
    auto* l9 = LabelErzeugen(this, 275, VonOben(*this, 46, 16), 90, 16, "&Fußzeile");
    l9->Name = "Label_FusszeileFeld";
    FusszeileFeld = EditErzeugen(this, 370, VonOben(*this, 42, 24), 240, 24, "", "");
    FusszeileFeld->Name = "FusszeileFeld";
    KopfzeileFeld->HinweisSetzen("# steht für die Seitenzahl", true);

    auto* l1 = LabelErzeugen(this, 275, VonOben(*this, 78, 16), 90, 16, "S&chrift für");
    l1->Name = "Label_SchriftFuerWahl";
    SchriftFuerWahl = ComboBoxErzeugen(this, 370, VonOben(*this, 74, 24), 120, 24, tComboBoxStil::csDropDownList);
    SchriftFuerWahl->Name = "SchriftFuerWahl";
    SchriftFuerWahl->Eintraege = {"Text", "Kopfzeile", "Fußzeile"};
    SchriftFuerWahl->Geaendert();
    // Attached after the entries are set, so the Geaendert call above cannot start it. Later
    // changes made by code are held off by fuellt_, because SchriftFuerWahlOnChange would store
    // the shown font under a part of the text.
    SchriftFuerWahl->OnChange = [this](tListenelement&) {
        if (!fuellt_) SchriftFuerWahlOnChange();
    };
    auto* l2 = LabelErzeugen(this, 275, VonOben(*this, 110, 16), 90, 16, "Schrift&art");
    l2->Name = "Label_SchriftartWahl";
    SchriftartWahl = ComboBoxErzeugen(this, 370, VonOben(*this, 106, 24), 240, 24, tComboBoxStil::csDropDownList);
    SchriftartWahl->Name = "SchriftartWahl";
    auto* l12 = LabelErzeugen(this, 275, VonOben(*this, 142, 16), 90, 16, "&Größe");
    l12->Name = "Label_SchriftgroesseFeld";
    SchriftgroesseFeld = EditErzeugen(this, 370, VonOben(*this, 138, 24), 50, 24, "", "");
    SchriftgroesseFeld->Name = "SchriftgroesseFeld";
    SchriftgroesseFeld->OnChange = [this](tEdit&) { SchriftgroesseFeldOnChange(); };

    FesteTeilungKaestchen = CheckBoxErzeugen(this, 275, VonOben(*this, 172, 22), 160, 22, "nur feste &Teilung", "");
    FesteTeilungKaestchen->Name = "FesteTeilungKaestchen";
    // The switch changes what ValidFont lets through, so the font list is built anew at each
    // click.
    FesteTeilungKaestchen->OnClick = [this](tSteuerelement&) { ResetFonts(); };
    FarbigKaestchen = CheckBoxErzeugen(this, 445, VonOben(*this, 172, 22), 165, 22, "far&biger Ausdruck", "");
    FarbigKaestchen->Name = "FarbigKaestchen";
    NurBlockKaestchen = CheckBoxErzeugen(this, 275, VonOben(*this, 200, 22), 200, 22, "nur &markierter Block", "");
    NurBlockKaestchen->Name = "NurBlockKaestchen";
    SeitenauswahlKaestchen = CheckBoxErzeugen(this, 275, VonOben(*this, 228, 22), 130, 22, "Seitenaus&wahl", "");
    SeitenauswahlKaestchen->Name = "SeitenauswahlKaestchen";
    auto* l10 = LabelErzeugen(this, 410, VonOben(*this, 231, 16), 30, 16, "von");
    l10->Name = "Label_VonSeiteFeld";
    VonSeiteFeld = EditErzeugen(this, 442, VonOben(*this, 227, 24), 55, 24, "1", "");
    VonSeiteFeld->Name = "VonSeiteFeld";
    auto* l11 = LabelErzeugen(this, 505, VonOben(*this, 231, 16), 30, 16, "b&is");
    l11->Name = "Label_BisSeiteFeld";
    BisSeiteFeld = EditErzeugen(this, 537, VonOben(*this, 227, 24), 55, 24, "1", "");
    BisSeiteFeld->Name = "BisSeiteFeld";

    SeitenzahlKnopf = ButtonErzeugen(this, 275, VonOben(*this, 262, 28), 110, 28, "S&eitenzahl?", "");
    SeitenzahlKnopf->Name = "SeitenzahlKnopf";
    SeitenzahlKnopf->OnClick = [this](tSteuerelement&) { SeitenzahlKnopfOnClick(); };
    SeitenzahlAnzeige = LabelErzeugen(this, 395, VonOben(*this, 268, 16), 215, 16, "X Seiten X Zeilen");
    SeitenzahlAnzeige->Name = "SeitenzahlAnzeige";
    SeitenzahlAnzeige->AutoSize = false;

    // Bottom row.
    const std::int32_t knopfOben = 330;
    DruckerauswahlKnopf = ButtonErzeugen(this, 10, VonOben(*this, knopfOben, 30), 130, 30, "&Druckerauswahl", "");
    DruckerauswahlKnopf->Name = "DruckerauswahlKnopf";
    DruckerauswahlKnopf->OnClick = [this](tSteuerelement&) { DruckerauswahlKnopfOnClick(); };
    DruckenKnopf = ButtonErzeugen(this, 150, VonOben(*this, knopfOben, 30), 140, 30, "drucken &starten", "");
    DruckenKnopf->Name = "DruckenKnopf";
    DruckenKnopf->StandardSetzen(true);
    DruckenKnopf->OnClick = [this](tSteuerelement&) { DruckenKnopfOnClick(); };
    VerlassenKnopf = ButtonErzeugen(this, 300, VonOben(*this, knopfOben, 30), 110, 30, "&verlassen", "");
    VerlassenKnopf->Name = "VerlassenKnopf";
    VerlassenKnopf->OnClick = [this](tSteuerelement&) { VerlassenKnopfOnClick(); };
    HilfeKnopf = ButtonErzeugen(this, 500, VonOben(*this, knopfOben, 30), 110, 30, "&Hilfe", "");
    HilfeKnopf->Name = "HilfeKnopf";
    HilfeKnopf->OnClick = [this](tSteuerelement&) { HilfeKnopfOnClick(); };

    // Comes last because it selects an entry in SchriftFuerWahl, which must exist by then.
    DruckDialOnCreate();
}

void TDruckDial::DruckDialOnCreate() {
    // Textteil names the part whose font is on display and has to agree with the entry selected in
    // SchriftFuerWahl; both start at 0, the body text.
    Textteil = 0;
    fuellt_ = true;
    SchriftFuerWahl->ItemIndex = 0;
    SchriftFuerWahl->Geaendert();
    fuellt_ = false;
    Drucker.DruckerIndex = -1;
    ErstesZeigen = true;
}

void TDruckDial::EditorAnbinden(tKalmorenEditor& editor) {
    // The dialog does not own the editor. EditorEntfernt resets the pointer when the editor closes
    // first, and therefore methods that use editor_ test it for null.
    editor_ = &editor;
    editor.DruckdialogAktiv = true;
}

void TDruckDial::EditorEntfernt(const tKalmorenEditor& editor) {
    if (editor_ == &editor) editor_ = nullptr;
}

void TDruckDial::ZeigenBehandeln() {
    tVuvurForm::ZeigenBehandeln();
    DruckDialOnSetupShow();
}

void TDruckDial::DruckDialOnSetupShow() {
    // Showing a dialog that is already open must not load the fields again, or input not yet
    // stored would be lost. DruckDialOnClose sets the flag again, so the next opening starts from
    // the file.
    if (!ErstesZeigen) return;
    ErstesZeigen = false;
    // The order of the following steps matters: ResetFonts asks this switch through ValidFont,
    // FelderLaden looks for the stored font in the list ResetFonts built, and the title names the
    // printer after FelderLaden has refreshed the printer list.
    FesteTeilungKaestchen->MarkiertSetzen(true);
    Hilfekontext = DruckdialogHilfethema;
    FormPosSetzen(this, true, dngemeinsam.NeueNotebookdaten.Formpos[DruckdialogFormpos]);
    ResetFonts();
    FelderLaden();
    TitelzeileAktualisieren();
}

void TDruckDial::ZahlfeldZeigen(tEdit& feld, const tAufAb& aufab) {
    // The guard is a plain flag, not a counter: it is false after this call even if the caller had
    // set it. Callers therefore set their own guard only after their calls to this method.
    fuellt_ = true;
    feld.BeschriftungSetzen(std::to_string(aufab.Position));
    fuellt_ = false;
}

void TDruckDial::ZahlfeldGeaendert(tEdit& feld, tAufAb& aufab) {
    if (fuellt_) return;
    std::int32_t wert = 0;
    // Unreadable text leaves the counter at the last valid number: typing "12x" keeps 12.
    // FelderLesen takes the counters and not the texts, so that number is the one used.
    if (Achtbitzahl(feld.Beschriftung(), wert)) aufab.PositionSetzen(wert);
}

void TDruckDial::SchriftgroesseFeldOnChange() {
    if (fuellt_) return;
    std::int32_t wert = 0;
    if (!Achtbitzahl(SchriftgroesseFeld->Beschriftung(), wert)) return;
    const std::int32_t vorher = SchriftgroesseZaehler.Position;
    SchriftgroesseZaehler.PositionSetzen(wert);
    // The position is read back after setting it, so the comparison uses what the counter really
    // holds. Text that means the same size, such as "10" and "010", leaves the line pitch alone.
    if (SchriftgroesseZaehler.Position == vorher) return;
    // A larger face needs more room between lines: the pitch follows the size shown
    // before the change.
    const auto mindestens = static_cast<std::int32_t>(std::lround(0.67 * vorher));
    // If the size was 18 before the change, 0.67 * 18 = 12.06 gives a minimum of 12, and a pitch
    // of 8 is raised to 12. A pitch already above the minimum is not lowered.
    if (ZeilenschaltungZaehler.Position < mindestens) {
        ZeilenschaltungZaehler.PositionSetzen(mindestens);
        ZahlfeldZeigen(*ZeilenschaltungFeld, ZeilenschaltungZaehler);
    }
}

void TDruckDial::FelderLaden() {
    // Without a chosen printer the default one (the first listed) is taken; the section
    // holds the fonts of the chosen printer only.
    DruckerlisteAktualisieren();
    DruckabschnittLesen();
    tPrSettings& e = Druck.Druckeinstellungen;
    // Top and left margin both being 0 is taken as the sign of a file without stored margins. The
    // right margin is not filled in and keeps the value read.
    if (e.ObererRand == 0 && e.LinkerRand == 0) {
        e.ObererRand = Randvorgabe;
        e.UntererRand = Randvorgabe;
        e.LinkerRand = Randvorgabe;
    }
    GezeigteEinstellungen = e;
    // Fields and values are paired by position, so both arrays need the same order and length. The
    // loop runs over the length of this one and uses its index for both.
    const std::pair<tEdit*, tAufAb*> felder[] = {{ObererRandFeld, &ObererRandZaehler}, {UntererRandFeld, &UntererRandZaehler}, {LinkerRandFeld, &LinkerRandZaehler},
                                                 {RechterRandFeld, &RechterRandZaehler}, {ZeilenschaltungFeld, &ZeilenschaltungZaehler}, {ZusammenhangFeld, &ZusammenhangZaehler}};
    const std::int32_t werte[] = {e.ObererRand, e.UntererRand, e.LinkerRand,
                                  e.RechterRand, e.Zeilenschaltung, e.ZusammenhaengendeZeilen};
    for (std::size_t i = 0; i < std::size(felder); ++i) {
        felder[i].second->PositionSetzen(werte[i]);
        ZahlfeldZeigen(*felder[i].first, *felder[i].second);
    }
    // The number of copies is asked for anew at every showing.
    KopienZaehler.PositionSetzen(1);
    ZahlfeldZeigen(*KopienFeld, KopienZaehler);
    fuellt_ = true;
    KopfzeileFeld->BeschriftungSetzen(TextZuUtf8(e.Kopfzeile));
    FusszeileFeld->BeschriftungSetzen(TextZuUtf8(e.Fusszeile));
    fuellt_ = false;
    FarbigKaestchen->MarkiertSetzen(e.Farbig);
    // Called with fuellt_ already back at false, since the method sets and clears the flag itself.
    RadiobuttonSetzen();
}

void TDruckDial::RadiobuttonSetzen() {
    if (SchriftFuerWahl->ItemIndex < 0) {
        fuellt_ = true;
        SchriftFuerWahl->ItemIndex = 0;
        SchriftFuerWahl->Geaendert();
        fuellt_ = false;
    }
    const auto teil = static_cast<std::size_t>(std::clamp(SchriftFuerWahl->ItemIndex, 0, 2));
    const tPrSettings& e = Druck.Druckeinstellungen;
    const std::int32_t groesse = e.Schriftgroessen[teil];
    // Stored sizes outside 3 to 18 are replaced by the default: 0 or 24 is shown as 10, while 3
    // and 18 are kept.
    SchriftgroesseZaehler.PositionSetzen(groesse >= 3 && groesse <= 18 ? groesse : SchriftgroesseVorgabe);
    fuellt_ = true;
    SchriftgroesseFeld->BeschriftungSetzen(std::to_string(SchriftgroesseZaehler.Position));
    const std::string gespeichert = TextZuUtf8(e.Schriftnamen[teil]);
    // The searches below run in order of preference, and each is skipped once an entry is found:
    // the stored name, Courier New in any ASCII case, the system's fixed-pitch font and at last
    // the first entry. With an empty list the index stays -1 and the caption is empty.
    std::int32_t wahl = -1;
    const auto& liste = SchriftartWahl->Eintraege;
    for (std::size_t i = 0; i < liste.size() && wahl < 0; ++i)
        if (liste[i] == gespeichert) wahl = static_cast<std::int32_t>(i);
    for (std::size_t i = 0; i < liste.size() && wahl < 0; ++i)
        if (Grossbuchstaben(liste[i]) == "COURIER NEW") wahl = static_cast<std::int32_t>(i);
    // Where Courier New is not installed (the rule on Linux), the system's fixed-pitch
    // font: the first of the list would be any font, whose columns need not line up.
    const std::string systemschrift = Fensterschicht ? Fensterschicht->FesteSystemschrift() : std::string();
    for (std::size_t i = 0; i < liste.size() && wahl < 0 && !systemschrift.empty(); ++i)
        if (liste[i] == systemschrift) wahl = static_cast<std::int32_t>(i);
    if (wahl < 0 && !liste.empty()) wahl = 0;
    SchriftartWahl->ItemIndex = wahl;
    SchriftartWahl->BeschriftungSetzen(wahl >= 0 ? liste[static_cast<std::size_t>(wahl)] : std::string());
    SchriftartWahl->Geaendert();
    fuellt_ = false;
}

void TDruckDial::RadiobuttonLesen(std::int32_t teil) {
    // `teil` is used as an index into the font arrays, so a value outside them is dropped before
    // anything is touched.
    if (teil < 0 || teil >= DruckSchriftAnzahl) return;
    tPrSettings& e = Druck.Druckeinstellungen;
    const auto i = static_cast<std::size_t>(teil);
    if (SchriftFuerWahl->ItemIndex < 0) {
        e.Schriftgroessen[i] = SchriftgroesseVorgabe;
        return;
    }
    e.Schriftgroessen[i] = SchriftgroesseZaehler.Position;
    const std::int32_t wahl = SchriftartWahl->ItemIndex;
    // Without a selected font the stored name stays. This happens when the list is empty or when
    // ResetFonts has filtered out the font shown before.
    if (wahl >= 0 && static_cast<std::size_t>(wahl) < SchriftartWahl->Eintraege.size())
        e.Schriftnamen[i] = TextAusUtf8(SchriftartWahl->Eintraege[static_cast<std::size_t>(wahl)]);
}

void TDruckDial::SchriftFuerWahlOnChange() {
    // The box already holds the new part here, so the font on display must be stored under the old
    // one. Going from "Text" to "Fußzeile" stores entry 0, shows entry 2 and then sets Textteil to
    // 2; setting Textteil first would store the body font as the footer's.
    RadiobuttonLesen(Textteil);
    RadiobuttonSetzen();
    Textteil = std::clamp(SchriftFuerWahl->ItemIndex, 0, 2);
}

void TDruckDial::ResetFonts() {
    plattformschriften_ = Fensterschicht ? Fensterschicht->Schriftfamilien() : std::vector<std::string>{};
    // Copied as text before the list is cleared, because the index means nothing in the new list.
    const std::string gewaehlt = SchriftartWahl->ItemIndex >= 0 &&
                                         static_cast<std::size_t>(SchriftartWahl->ItemIndex) < SchriftartWahl->Eintraege.size()
                                     ? SchriftartWahl->Eintraege[static_cast<std::size_t>(SchriftartWahl->ItemIndex)]
                                     : std::string();
    fuellt_ = true;
    SchriftartWahl->Eintraege.clear();
    // ValidFont takes an index into plattformschriften_, not into the box, so that list has to be
    // fresh before this loop.
    for (std::size_t i = 0; i < plattformschriften_.size(); ++i)
        if (ValidFont(static_cast<std::int32_t>(i))) SchriftartWahl->Eintraege.push_back(plattformschriften_[i]);
    // The font shown stays chosen while the list still offers it.
    SchriftartWahl->ItemIndex = -1;
    // If the font is no longer offered, the index stays -1 and RadiobuttonLesen leaves the stored
    // name unchanged.
    for (std::size_t i = 0; i < SchriftartWahl->Eintraege.size(); ++i)
        if (SchriftartWahl->Eintraege[i] == gewaehlt) SchriftartWahl->ItemIndex = static_cast<std::int32_t>(i);
    SchriftartWahl->Geaendert();
    fuellt_ = false;
}

bool TDruckDial::ValidFont(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= plattformschriften_.size()) return false;
    // The name is needed in two forms: in the internal text encoding for SchriftErzeugen and
    // SchriftnameZulaessig, and as the platform's own UTF-8 name for the width question below.
    const std::string name = TextAusUtf8(plattformschriften_[static_cast<std::size_t>(index)]);
    const tSchrift schrift = SchriftErzeugen(name, SchriftgroesseVorgabe);
    const std::string gross = Grossbuchstaben(name);
    if (schrift.Fett || schrift.Kursiv) return false;
    // Catches families that carry the style in their name, whatever the style flags of the created
    // font say.
    if (gross.find("BOLD") != std::string::npos || gross.find("ITALIC") != std::string::npos) return false;
    if (!FesteTeilungKaestchen->Markiert()) return true;
    // "nur feste Teilung" offers the fonts whose characters all have one width, so
    // that the columns of an account sheet line up on paper.
    return SchriftnameZulaessig(name) &&
           (!Fensterschicht || Fensterschicht->SchriftHatFesteBreite(plattformschriften_[static_cast<std::size_t>(index)]));
}

void TDruckDial::TitelzeileAktualisieren() {
    const std::string name = GewaehlterDruckername();
    if (!name.empty())
        BeschriftungSetzen("Drucken mit " + name);
    else
        BeschriftungSetzen(TextZuUtf8("Es ist kein gültiger Drucker ausgewählt"_cp));
}

bool TDruckDial::PdfAnbieten() {
    // The text's file names the PDF.
    const std::string datei = editor_ ? DateinameZuUtf8(editor_->DateinameLesen()) : std::string();
    // The name without directory and extension is offered, so "konto.txt" becomes "konto". Without
    // an editor or a file name "Ausdruck" is used.
    const std::string dokument = std::filesystem::path(datei).stem().string();
    if (!PdfDateiAnbieten(this, dokument.empty() ? std::string("Ausdruck") : dokument, PdfStandardverzeichnis()))
        return false;
    TitelzeileAktualisieren();
    return true;
}

bool TDruckDial::FelderLesen(bool zumDrucken) {
    // A failure does not end the method: the fields are still taken over and written, so no input
    // is lost. The result just tells the caller whether it may go on.
    bool ergebnis = true;
    DruckerlisteAktualisieren();
    // A PDF file chosen in the printer set-up is somewhere to print to as well, and one
    // is offered where no printer is installed. Leaving the dialog prints nothing and
    // needs neither.
    if (zumDrucken && Drucker.Druckernamen.empty() && Drucker.Ausgabedatei.empty() && !PdfAnbieten())
        ergebnis = false;
    tPrSettings& e = Druck.Druckeinstellungen;
    e.ObererRand = ObererRandZaehler.Position;
    e.UntererRand = UntererRandZaehler.Position;
    e.LinkerRand = LinkerRandZaehler.Position;
    e.RechterRand = RechterRandZaehler.Position;
    e.Kopien = KopienZaehler.Position;
    e.Zeilenschaltung = ZeilenschaltungZaehler.Position;
    e.ZusammenhaengendeZeilen = ZusammenhangZaehler.Position;
    // Cut after the conversion, so the limit of 255 counts bytes of the internal text and not
    // those of the UTF-8 form.
    e.Kopfzeile = TextAusUtf8(KopfzeileFeld->Beschriftung()).substr(0, 255);
    e.Fusszeile = TextAusUtf8(FusszeileFeld->Beschriftung()).substr(0, 255);
    e.Farbig = FarbigKaestchen->Markiert();
    // SchriftFuerWahlOnChange stores a font when the user moves to another part, so the part still
    // on display has to be stored here.
    RadiobuttonLesen(Textteil);
    // This range covers the whole text and holds unless both page fields are whole numbers. If one
    // is not, the user is told and the result is false, which keeps the dialog open for
    // "verlassen" too.
    Druck.VonSeite = 1;
    Druck.BisSeite = std::numeric_limits<std::int32_t>::max();
    if (SeitenauswahlKaestchen->Markiert()) {
        std::int32_t von = 0, bis = 0;
        if (GanzeZahl(VonSeiteFeld->Beschriftung(), von) && GanzeZahl(BisSeiteFeld->Beschriftung(), bis)) {
            Druck.VonSeite = von;
            Druck.BisSeite = bis;
        } else {
            MeldungZeigen(this, "In den Feldern Seite von bis müssen Zahlen stehen!"_cp, mtError);
            ergebnis = false;
        }
    }
    DruckabschnittSchreiben();
    return ergebnis;
}

void TDruckDial::DruckerauswahlKnopfOnClick() {
    DruckereinrichtungZeigen();
    TitelzeileAktualisieren();
}

void TDruckDial::DruckenKnopfOnClick() {
    if (!FelderLesen()) return;
    if (editor_) {
        editor_->NachVorneHolen();
        editor_->Fokussieren();
    }
    // The block switch travels with the command as 1 or 0. Closing the dialog leaves editor_ set,
    // and DruckdialogDrucken depends on that to find the text to print.
    HauptfensterBefehlPosten(Botschaft::Editordruck, NurBlockKaestchen->Markiert() ? 1 : 0);
    Schliessen();
}

void TDruckDial::VerlassenKnopfOnClick() {
    // With false no printer or PDF file is asked for.
    if (!FelderLesen(false)) return;
    if (editor_) {
        editor_->NachVorneHolen();
        editor_->Fokussieren();
    }
    Schliessen();
}

void TDruckDial::SeitenzahlKnopfOnClick() {
    // The fields are stored first so that the count uses the margins, pitch and fonts now entered.
    // As this counts as printing, a PDF file is offered where there is no printer.
    if (!FelderLesen() || !editor_) return;
    editor_->SeitenZaehlen(NurBlockKaestchen->Markiert());
    // After the count DruckSeite stands one past the last page: a value of 4 is shown as 3 pages.
    SeitenzahlAnzeige->BeschriftungSetzen(std::to_string(Druck.DruckSeite - 1) + " Seiten und " +
                               std::to_string(Druck.DruckZeile) + " Zeilen");
    // The page length is handed over before the page view is switched on, so the view starts with
    // the lines per page just counted.
    editor_->ZeilenProSeite = Druck.DruckZeilenProSeite;
    editor_->SeitenansichtSetzen(true);
}

void TDruckDial::HilfeKnopfOnClick() {
    if (HilfethemaOeffnen) HilfethemaOeffnen(DruckdialogHilfethema);
}

bool TDruckDial::SchliessenErlaubt() {
    // The base form may refuse, and then nothing is undone. Once it agrees, the closing work runs
    // right here, so this method must not be called merely to ask.
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    DruckDialOnClose();
    return true;
}

void TDruckDial::DruckDialOnClose() {
    if (editor_) {
        editor_->SeitenansichtSetzen(false);
        editor_->DruckdialogAktiv = false;
        // The title is written anew only when the cursor moves: it would go on naming
        // page and line of a page view that is off.
        editor_->StatusAktualisieren(true);
    } else {
        LogdateiSchreiben("Druckdialog geschlossen: das Editorfenster war schon geschlossen");
    }
    FormPosSichern(this, dngemeinsam.NeueNotebookdaten.Formpos[DruckdialogFormpos]);
    // "verlassen" and "drucken starten" have stored what the user set; the record is
    // written again only when it changed since the dialog showed it.
    if (!GleicheEinstellungen(Druck.Druckeinstellungen, GezeigteEinstellungen)) DruckabschnittSchreiben();
    ErstesZeigen = true;
}

void TDruckDial::TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) {
    if (FunktionstasteAuswerten(code)) {
        // Setting the code to 0 marks the key as used up, and the base form does not see it.
        code = 0;
        return;
    }
    tVuvurForm::TasteGedrueckt(code, wiederholung);
}

// ---------------------------------------------------------------------------

void DruckdialogOeffnen(tKalmorenEditor& editor, tKomponente* besitzer) {
    // One dialog serves all editors and is reused, so `besitzer` matters only when it is created.
    // An open dialog keeps its fields and is bound to the new editor.
    if (!DruckDial) DruckDial = Erzeugen<TDruckDial>(besitzer);
    DruckDial->EditorAnbinden(editor);
    DruckDial->Show();
    DruckDial->NachVorneHolen();
}

void DruckdialogEditorEntfernt(const tKalmorenEditor& editor) {
    if (DruckDial) DruckDial->EditorEntfernt(editor);
}

bool DruckdialogDrucken(bool nurBlock, std::string& meldung) {
    // The editor can be closed between the posted command and this call, so it is looked up again
    // here. `meldung` is set only on failure.
    tKalmorenEditor* editor = DruckDial ? DruckDial->Editor() : nullptr;
    if (!editor) {
        // The literal is split because a hex escape takes in all hex digits that follow: unsplit,
        // the two letters f would become part of \xF6.
        meldung = "Ausdruck entf\xE4llt: das Editorfenster ist nicht mehr ge\xF6" "ffnet";
        LogdateiSchreiben(meldung);
        return false;
    }
    editor->Drucken(nurBlock);
    return true;
}

}  // namespace km
