/*
 * Builds the settings window as a list of pages beside stacked group boxes, of which SeiteSetzen
 * shows one at a time, and carries values between the controls and the book object Buch. Page
 * builders bind most controls to addresses inside Buch.Felder; FelderZeigen copies the values out
 * to the controls and FelderLesen copies them back. Controls without such a binding pass their
 * value on in their own handlers, which mostly stay silent while zeigtGerade_ is set. Showing the
 * form loads the book and fills the fields; closing it reads them, except after "Abbrechen", and
 * tells the book how it was closed through schluss_.
 */
#include "gui/settings/settings_window.h"

#include <algorithm>

#include "base/files/processing_log.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "dialogs/gui_services.h"
#include "dialogs/user_data.h"
#include "editor/general/language_editor.h"
#include "forms/control_helpers.h"
#include "forms/dialogs.h"
#include "base/text/text_basics.h"
#include "forms/keys.h"

namespace km {

namespace {

// Two encodings meet in this window: controls take UTF-8, while the program page and many captions
// use the internal code page. A literal with a single byte such as \xFC needs this conversion,
// which Text, Haken and Wahl do for their captions; one that already holds \xC3\xBC goes to a
// control unconverted. Converting twice, or not at all, garbles the umlauts.
std::string U(std::string_view intern) { return TextZuUtf8(intern); }

std::vector<std::string> InUtf8(const std::vector<std::string>& zeilen) {
    std::vector<std::string> r;
    for (const std::string& z : zeilen) r.push_back(U(z));
    return r;
}
std::vector<std::string> AusUtf8(const std::vector<std::string>& zeilen) {
    std::vector<std::string> r;
    for (const std::string& z : zeilen) r.push_back(TextAusUtf8(z));
    return r;
}

// Returns the pointer it was given, with its type kept, so that a control can be created, placed
// and assigned in one expression.
template <typename T>
T* Setzen(T* c, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h) {
    km::GrenzenSetzen(*c, x, y, b, h);
    return c;
}

}  // namespace

// The help callback may be empty; the "Hilfe" buttons test it before calling.
tEinstellungsfenster::tEinstellungsfenster(tKomponente* besitzer, tEinstellungsbuchDienste dienste, std::function<void(std::int32_t)> hilfe)
    : tVuvurForm(besitzer), Buch(std::move(dienste)), hilfe_(std::move(hilfe)) {}

tEinstellungsfenster::~tEinstellungsfenster() {
    // The global pointer is cleared only if it still names this window, so destroying one window
    // can't make the program forget another that has taken its place.
    if (Einstellungsfenster == this) Einstellungsfenster = nullptr;
}

// The label sits 3 lower than the field to line up with its text, and the field starts 8 after the
// label: x 8 with lb 170 puts it at 186, and with fb 400 it ends at 586. A non-null wert binds the
// field for FelderZeigen and FelderLesen. The list keeps the bare address, so the string must stay
// where it is for as long as the form uses it.
tEdit* tEinstellungsfenster::Text(tGroupBox* seite, std::int32_t x, std::int32_t y, std::int32_t lb, std::int32_t fb,
                    std::string_view beschriftung, std::string* wert) {
    Setzen(LabelErzeugen(seite, 0, 0, lb, 18, U(beschriftung)), x, y + 3, lb, 18);
    auto* e = Setzen(EditErzeugen(seite, 0, 0, fb, 22, "", ""), x + lb + 8, y, fb, 22);
    if (wert) texte_.push_back({e, wert});
    return e;
}

// Works as Text does, with the caption in the box itself. With a null wert the box would be shown
// but neither filled nor read by the common loops.
tCheckBox* tEinstellungsfenster::Haken(tGroupBox* seite, std::int32_t x, std::int32_t y, std::int32_t b,
                         std::string_view beschriftung, bool* wert) {
    auto* c = Setzen(CheckBoxErzeugen(seite, 0, 0, b, 20, U(beschriftung), ""), x, y, b, 20);
    if (wert) haken_.push_back({c, wert});
    return c;
}

// What is stored is the index of the entry, not its text, so the order of eintraege is part of the
// settings' meaning: with {"selten", "normal", "häufig"} the value 1 is "normal". New entries
// belong at the end. A null wert leaves filling and reading to the caller, as for the program,
// country and logging choices, whose change has to run code in the book.
tComboBox* tEinstellungsfenster::Wahl(tGroupBox* seite, std::int32_t x, std::int32_t y, std::int32_t lb, std::int32_t fb,
                        std::string_view beschriftung, std::vector<std::string> eintraege, std::int32_t* wert) {
    Setzen(LabelErzeugen(seite, 0, 0, lb, 18, U(beschriftung)), x, y + 3, lb, 18);
    auto* c = Setzen(ComboBoxErzeugen(seite, 0, 0, fb, 24, tComboBoxStil::csDropDownList), x + lb + 8, y, fb, 24);
    c->Eintraege = InUtf8(eintraege);
    if (wert) wahlen_.push_back({c, wert});
    return c;
}

void tEinstellungsfenster::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form2";
    GrenzenSetzen(80, 60, 830, 580);
    RahmenstilSetzen(tRahmenstil::bsSizeable);
    // With KeyPreview the form gets keys before the focused control does, which TasteGedrueckt
    // relies on.
    KeyPreview = true;
    BeschriftungSetzen("KALMOREN - Einstellungen");
    // Taken after the bounds are set, so the designed size becomes the smallest one. The controls
    // have fixed places, and a smaller window would cut them off.
    MindestgroesseSetzen({ClientBreite(), ClientHoehe()});
    Setzen(LabelErzeugen(this, 0, 0, 150, 18, "&Seiten:"), 8, 8, 150, 18);
    BuchSeiten = Setzen(ListBoxErzeugen(this, 0, 0, 150, 480, ""), 8, 28, 150, 480);
    BuchSeiten->Name = "BuchSeiten";
    for (const char* r : EinstellungsbuchReiter) BuchSeiten->Eintraege.push_back(U(r));
    BuchSeiten->OnChange = [this](tListenelement& l) { SeiteSetzen(l.ItemIndex); };
    // The pages are made between the list and the two closing buttons because Tab follows the
    // order of creation: list, page fields, "OK", "Abbrechen".
    SeitenAnlegen();
    OkKnopf = Setzen(ButtonErzeugen(this, 0, 0, 120, 28, "OK", ""), 560, 520, 120, 28);
    OkKnopf->Name = "OkKnopf";
    // Return takes the settings. Escape is one of the program's keys, which the book
    // hands on (the window list), so only "Abbrechen" drops them.
    OkKnopf->StandardSetzen(true);
    // The buttons only record how the book is to end and then close the form. Reading the fields
    // and telling the book is left to SchliessenErlaubt, so closing by the window frame takes the
    // same path.
    OkKnopf->OnClick = [this](tSteuerelement&) {
        schluss_ = tBuchschluss::OK;
        Schliessen();
    };
    AbbrechenKnopf = Setzen(ButtonErzeugen(this, 0, 0, 120, 28, "Abbrechen", ""), 690, 520, 120, 28);
    AbbrechenKnopf->Name = "AbbrechenKnopf";
    AbbrechenKnopf->AbbrechenSetzen(true);
    AbbrechenKnopf->OnClick = [this](tSteuerelement&) {
        schluss_ = tBuchschluss::Abbrechen;
        Schliessen();
    };
    // Comes last, since SeiteSetzen uses both the list and the complete TabSheet array.
    SeiteSetzen(0);
}

// Makes the empty frames first, since the page builders fetch theirs from TabSheet by a fixed
// index from 0 to 10. That index also selects the entry in the tab names, headings and help
// topics, so a page that is moved or inserted must be changed in all of them, and in the test for
// page 7 in SeiteSetzen. Control names count from 1: page 0 is "TabSheet1" with the button
// "Hilfe1".
void tEinstellungsfenster::SeitenAnlegen() {
    for (std::int32_t s = 0; s < EinstellungsbuchSeiten; ++s) {
        auto* g = Setzen(GroupBoxErzeugen(this, 0, 0, 646, 500, U(EinstellungsbuchUeberschrift[s])), 166, 8, 646, 500);
        g->Name = "TabSheet" + std::to_string(s + 1);
        TabSheet[static_cast<std::size_t>(s)] = g;
    }
    MwstSeiteAnlegen();
    NamenSeiteAnlegen();
    ProgrammSeiteAnlegen();
    ComputerSeiteAnlegen();
    FormateSeiteAnlegen();
    MehrplatzSeiteAnlegen();
    ProtokollSeiteAnlegen();
    GiroSeiteAnlegen();
    ZeitraumSeiteAnlegen();
    RozedarSeiteAnlegen();
    EditorverhaltenSeiteAnlegen();

    // Each page's "Hilfe" comes after its fields: Tab takes the order in which the
    // controls were made, and from the list of pages it must reach the page's first
    // field, not its help.
    for (std::int32_t s = 0; s < EinstellungsbuchSeiten; ++s) {
        auto* hilfe = Setzen(ButtonErzeugen(TabSheet[static_cast<std::size_t>(s)], 0, 0, 110, 27, "&Hilfe", ""), 526,
                             464, 110, 27);
        hilfe->Name = "Hilfe" + std::to_string(s + 1);
        // The page number is captured by value because the handler runs long after the loop has
        // ended.
        hilfe->OnClick = [this, s](tSteuerelement&) {
            if (hilfe_) hilfe_(EinstellungsbuchHilfethemen[static_cast<std::size_t>(s)]);
        };
    }
}

// A field whose every change reaches the book at once.
void tEinstellungsfenster::SofortMelden(tEdit* e, void (tEinstellungsbuch::*m)(const std::string&)) {
    // Setting a text from the program must not count as typing, so the handler does nothing while
    // zeigtGerade_ is set. It takes the field's OnChange for itself; a second handler assigned
    // later would replace it.
    e->OnChange = [this, m](tEdit& x) {
        if (!zeigtGerade_) (Buch.*m)(x.Beschriftung());
    };
}

void tEinstellungsfenster::MwstSeiteAnlegen() {
    tEinstellungsfelder& f = Buch.Felder;
    tGroupBox* g = TabSheet[0];
    const char* kopf[4] = {"ab Tag", "\"halb\" %", "voll %", "sonder %"};
    const std::int32_t spalteX[4] = {8, 108, 188, 268}, spalteB[4] = {92, 72, 72, 72};
    for (int c = 0; c < 4; ++c) Setzen(LabelErzeugen(g, 0, 0, spalteB[c], 18, kopf[c]), spalteX[c], 24, spalteB[c], 18);
    // The rows are 24 apart, starting at 44, so row 2 lies at 92. Each cell is bound directly to
    // the book's cell with the same row and column, and the control name carries both numbers, as
    // in "MwstTabelle_2_3".
    for (std::size_t r = 0; r < MwstZeitraeume; ++r)
        for (std::size_t c = 0; c < 4; ++c) {
            auto* e = Setzen(EditErzeugen(g, 0, 0, spalteB[c], 22, "", ""), spalteX[c], 44 + static_cast<std::int32_t>(r) * 24,
                             spalteB[c], 22);
            e->Name = "MwstTabelle_" + std::to_string(r) + "_" + std::to_string(c);
            MwstTabelle[r][c] = e;
            texte_.push_back({e, &f.MwstZellen[r][c]});
        }
    Setzen(LabelErzeugen(g, 0, 0, 260, 18, U("&Umrechnungskurs 1 DM/\xF6S/ChF   x")), 360, 44, 260, 18);
    EditKurs = Setzen(EditErzeugen(g, 0, 0, 110, 22, "", ""), 360, 64, 110, 22);
    // The rate is not in the bound list: FelderZeigen fills it by name and FelderLesen passes over
    // it, so this handler is the way a typed rate gets into the book.
    EditKurs->OnChange = [this](tEdit& e) {
        if (!zeigtGerade_) Buch.UmrechnungskursGeaendert(e.Beschriftung());
    };
    Setzen(LabelErzeugen(g, 0, 0, 100, 18, "=   1 Euro"), 478, 67, 100, 18);
    LabelAmtlich = Setzen(LabelErzeugen(g, 0, 0, 270, 18, "Amtl. Umrechenkurs DM in Euro: 1.95583"), 360, 94, 270, 18);
    UmstellungWahl = Wahl(g, 360, 124, 140, 120, "Umstellungs&zeitpunkt", UmstellungsListe(), &f.Umstellung);
    StandardwerteWahl = Wahl(g, 360, 160, 140, 120, "Standardwerte aktivieren f\xFCr",
                     {"Deutschland", "\xD6sterreich", "Schweiz", "Luxemburg", "Niederlande"}, nullptr);
    StandardwerteWahl->OnChange = [this](tListenelement& l) {
        if (zeigtGerade_) return;
        // The page shows the country's values; what was typed on the other pages stays.
        FelderLesen();
        Buch.LandGewaehlt(l.ItemIndex);
        FelderZeigen();
    };
    Haken(g, 8, 300, 620, "standardm\xE4ssig auf 5 Rappen runden (Schweiz)", &f.Rappenrundung);
    Haken(g, 8, 324, 620, "bei Abweichung relative/absolute Mwst-Behandlung Warnung ausgeben", &f.MwstAltAlgoTest);
    // The literal is split after \xFC because a hex escape takes in all hex digits that follow,
    // and the "b" of "blich" is one. The same split is needed before a to f and before digits
    // wherever an umlaut is written this way.
    Haken(g, 8, 348, 620, "absolute Standard-Mwst.-Behandlung (\xFC" "blich bis KALMOREN 3.04)", &f.MwstAbsolut);
}

void tEinstellungsfenster::NamenSeiteAnlegen() {
    tEinstellungsfelder& f = Buch.Felder;
    tGroupBox* g = TabSheet[1];
    // These three fields are bound and also report at once: the book hears of each change while
    // the user types, and FelderLesen still collects the final text with the rest.
    SofortMelden(Text(g, 8, 30, 170, 400, "&Firma", &f.Firma), &tEinstellungsbuch::FirmaGeaendert);
    SofortMelden(Text(g, 8, 60, 170, 400, "S&teuerberater", &f.Steuerberater), &tEinstellungsbuch::SteuerberaterGeaendert);
    SofortMelden(Text(g, 8, 90, 170, 250, "Steuer&nummer", &f.SteuerNr), &tEinstellungsbuch::SteuerNrGeaendert);
    Setzen(LabelErzeugen(g, 0, 0, 400, 18, "Zusatzinfo f\xC3\xBCr Datev-Export"), 8, 130, 400, 18);
    Text(g, 8, 154, 170, 200, "&Beraternummer", &f.DatevBerater);
    Text(g, 8, 184, 170, 200, "&Mandantennummer", &f.DatevMandant);
    Text(g, 8, 224, 170, 200, "Benutzer&kennung", &f.Benutzerkennung);
}

void tEinstellungsfenster::ProgrammSeiteAnlegen() {
    tEinstellungsfelder& f = Buch.Felder;
    tGroupBox* g = TabSheet[2];
    std::vector<std::string> programme;
    for (std::int32_t p = 1; p <= ProgrammAnzahl; ++p) programme.push_back(std::to_string(p));
    ComboProgramm = Wahl(g, 8, 30, 100, 80, "P&rogramm", programme, nullptr);
    ComboProgramm->OnChange = [this](tListenelement& l) {
        if (zeigtGerade_ || l.ItemIndex < 0) return;
        // The fields on screen belong to the program chosen so far. They are stored before
        // ProgrammWechseln, or the edits would be lost or land in the newly chosen program.
        // Programs count from 1 and entries from 0, so entry 0 is program 1; FelderZeigen
        // subtracts the 1 again.
        FelderLesen();
        Buch.Programmseite.ProgrammWechseln(l.ItemIndex + 1);
        FelderZeigen();
    };
    Text(g, 8, 60, 100, 300, "&Name", &f.Programmname);
    Setzen(LabelErzeugen(g, 0, 0, 300, 18, "S&kript-Dateien"), 8, 92, 300, 18);
    MemoSkripte = Setzen(MemoErzeugen(g, 0, 0, 300, 150, ""), 8, 112, 300, 150);
    Setzen(LabelErzeugen(g, 0, 0, 300, 18, "&Buchungssatz-Dateien"), 320, 92, 300, 18);
    MemoBuchungsdateien = Setzen(MemoErzeugen(g, 0, 0, 300, 150, ""), 320, 112, 300, 150);
    // The page's buttons change the page's program: what was typed is read first and
    // the page shows the result.
    auto programmknopf = [this, g](std::int32_t x, std::int32_t y, std::int32_t b, std::string_view text,
                                   void (tProgrammseite::*m)()) {
        auto* k = Setzen(ButtonErzeugen(g, 0, 0, b, 26, U(text), ""), x, y, b, 26);
        k->OnClick = [this, m](tSteuerelement&) {
            FelderLesen();
            (Buch.Programmseite.*m)();
            FelderZeigen();
        };
        return k;
    };
    programmknopf(8, 268, 100, "&weitere", &tProgrammseite::WeitereSkripteClick);
    programmknopf(320, 268, 100, "w&eitere", &tProgrammseite::WeitereBuchungsdateienClick);
    programmknopf(428, 268, 92, "BUCH0&1 -12", &tProgrammseite::Buch01bis12Click);
    programmknopf(528, 268, 92, "B&UCH_I - IV", &tProgrammseite::BuchIbisIVClick);
    // "Edit" ends where the file fields' chooser buttons do, inside the page's frame
    // once the style has widened it.
    Text(g, 8, 304, 260, 260, "&Vorlage f\xFCr neue Buchungssatz-Datei", &f.Vorlage);
    programmknopf(544, 302, 52, "E&dit", &tProgrammseite::VorlageEditClick);
    Text(g, 8, 334, 260, 260, "Verzeichnis f\xFCr &Ausgabedateien", &f.Ausgabepfad);
    Haken(g, 8, 364, 500, "Meckern wenn nicht gefunden", &f.Meckern);
    Haken(g, 8, 388, 500, "EB automatisch nach AB kopieren", &f.ABnachEBkopieren);
    Haken(g, 8, 412, 500, "Buchungsdatum au\xDF" "erhalb des Buchungsjahres zulassen", &f.JedesDatumZulassen);
    Text(g, 8, 440, 100, 300, "&If-Bed", &f.Ifbedingungen);
    programmknopf(526, 430, 110, "S&tandardwerte", &tProgrammseite::StandardwerteClick);
}

void tEinstellungsfenster::ComputerSeiteAnlegen() {
    tEinstellungsfelder& f = Buch.Felder;
    tGroupBox* g = TabSheet[3];
    Setzen(LabelErzeugen(g, 0, 0, 300, 18, "Priorit\xC3\xA4t bei Verarbeitung"), 8, 28, 300, 18);
    Setzen(LabelErzeugen(g, 0, 0, 60, 18, "niedrig"), 8, 52, 60, 18);
    PrioritaetRegler = Setzen(ScrollBarErzeugen(g, 0, 0, 160, 20, tScrollBarKind::sbHorizontal), 72, 50, 160, 20);
    PrioritaetRegler->Name = "PrioritaetRegler";
    // Positions run from 0 to 6, so the 3 set by the "Standardwert" button is the middle.
    PrioritaetRegler->BereichSetzen(0, 6, 1);
    PrioritaetRegler->OnScroll = [this](tScrollBar&, std::int32_t, std::int32_t& p) { Buch.PrioritaetGeaendert(p); };
    Setzen(LabelErzeugen(g, 0, 0, 50, 18, "hoch"), 240, 52, 50, 18);
    auto* standard = Setzen(ButtonErzeugen(g, 0, 0, 120, 26, "Standard&wert", ""), 300, 48, 120, 26);
    standard->OnClick = [this](tSteuerelement&) {
        Buch.StandardPrioritaetClick();
        // The slider has to move along with the book: FelderLesen takes the priority from the
        // slider's position, so a slider left at its old place would bring the old value back.
        PrioritaetRegler->PositionSetzen(3);
    };
    Haken(g, 8, 90, 620, "alte Untermen\xFCpunkte unter \"Eingabe\" und \"Ausgabe\" l\xF6schen", &f.AlteUnterpunkteLoeschen);
    Haken(g, 8, 114, 620, "Bevorzugung von Konto-Nummern statt Konto-Buchstaben", &f.KontonummernBevorzugen);
    Haken(g, 8, 138, 620, "Sortiere Konten nach H\xE4ufigkeit der Buchungen", &f.SortiereAnzbuch);
    Haken(g, 8, 162, 620, "nur schon bebuchte Konten anzeigen", &f.NurBebuchteKonten);
    Setzen(LabelErzeugen(g, 0, 0, 300, 18, "Tab-Reihenfolge \xC3\xA4ndern"), 8, 196, 300, 18);
    auto* sh = Setzen(ButtonErzeugen(g, 0, 0, 150, 26, "&bei Soll-Haben", ""), 8, 216, 150, 26);
    sh->OnClick = [this](tSteuerelement&) { Buch.TabReihenfolgeClick(0); };
    auto* kg = Setzen(ButtonErzeugen(g, 0, 0, 150, 26, "bei Konto-&Gegenk.", ""), 166, 216, 150, 26);
    kg->OnClick = [this](tSteuerelement&) { Buch.TabReihenfolgeClick(1); };
    Text(g, 8, 256, 300, 100, "Anzeige Anzahl Konten in Dropdownmen\xFCs", &f.AnzahlKonten);
    Text(g, 8, 286, 300, 60, "max. L\xE4nge der Konto-Texte", &f.KTextlen);
    // Text binds the field to its setting, and Dateifeld then adds the colour and the chooser. The
    // field ends at 8 + 120 + 8 + 400 = 536, which leaves 8 before the button at 544.
    Dateifeld(Text(g, 8, 316, 120, 400, "&Zeri-Binary", &f.ZeriBinary), g, 544, 316, "PE.EXE");
}

void tEinstellungsfenster::FormateSeiteAnlegen() {
    tEinstellungsfelder& f = Buch.Felder;
    tGroupBox* g = TabSheet[4];
    Text(g, 8, 30, 420, 60, "Anzahl Zeichen f\xFCr Buchungstexte in Kontendarstellungen", &f.PlatzBuchungstexte);
    Text(g, 8, 60, 420, 60, "Anzahl Stellen f\xFCr Geldbetr\xE4ge", &f.DMStellen);
    Haken(g, 8, 90, 620, "Schweizer Schreibweise f\xFCr Geldbetr\xE4ge 1'000.00 statt 1.000,00", &f.Hochkomma);
    Setzen(LabelErzeugen(g, 0, 0, 300, 18, "Behandlung von Gegenst\xC3\xA4nden"), 8, 120, 300, 18);
    Text(g, 8, 142, 420, 60, "Ausgabe Anzahl Stellen", &f.Gegenstandsstellen);
    Haken(g, 8, 172, 620, "ignoriere Gro\xDF/Kleinschreibung", &f.GegIgnoriereGrossKlein);
    Haken(g, 8, 196, 620, "ausf\xFChrliche Schreibweise [Geg:Geg] wird verlangt", &f.GegAusfuehrlich);
    Haken(g, 8, 220, 620, "Belegnummer bei Fibu-Buchungen verpflichtend", &f.BelegnummerVerpflichtend);
    Haken(g, 8, 244, 620, "IBM Zeichensatz", &f.WinTrotzdemIBM);
    Setzen(LabelErzeugen(g, 0, 0, 400, 18, "Anfangs&text bei jeder Kontodarstellung"), 8, 272, 400, 18);
    MemoAnfangstext = Setzen(MemoErzeugen(g, 0, 0, 620, 150, ""), 8, 292, 620, 150);
}

void tEinstellungsfenster::MehrplatzSeiteAnlegen() {
    tEinstellungsfelder& f = Buch.Felder;
    tGroupBox* g = TabSheet[5];
    Haken(g, 8, 30, 620, "Datei in Editor auf \"nur lesen\" stellen wenn schon ge\xF6" "ffnet", &f.EditorWorkgroups);
    Text(g, 8, 60, 300, 60, "Anzahl Leseversuche f\xFCr Eingabedateien", &f.Leseversuche);
    Haken(g, 8, 94, 620, "Fehlerfreie Buchungsdateien kopieren als TOK-Datei", &f.NachTOKkopieren);
    Haken(g, 8, 118, 620, "Autom. Aktualisieren wenn Datei auf Platte ver\xE4ndert", &f.EditorAutoAktualisieren);
    Wahl(g, 8, 146, 300, 120, "Pr\xFC" "fh\xE4ufigkeit", {"selten", "normal", "h\xE4ufig"}, &f.AutoFrequenz);
}

void tEinstellungsfenster::ProtokollSeiteAnlegen() {
    tEinstellungsfelder& f = Buch.Felder;
    tGroupBox* g = TabSheet[6];
    ComboProtokoll = Wahl(g, 8, 30, 120, 180, "H\xE4ufigkeit",
                          {"deaktiviert", "t\xE4glich", "w\xF6" "chentlich", "monatlich", "viertelj\xE4hrlich", "j\xE4hrlich"},
                          nullptr);
    ComboProtokoll->OnChange = [this](tListenelement& l) {
        if (zeigtGerade_) return;
        // The fields are stored first because FelderZeigen rewrites the whole window afterwards,
        // including the logging folder and the grey state that depend on this choice.
        FelderLesen();
        Buch.ProtokollfunktionGewaehlt(l.ItemIndex);
        FelderZeigen();
    };
    Setzen(LabelErzeugen(g, 0, 0, 100, 18, "Verzeichnis:"), 8, 64, 100, 18);
    LabelVerzeichnis = Setzen(LabelErzeugen(g, 0, 0, 400, 18, ""), 116, 64, 400, 18);
    ProtokollListe = Setzen(CheckListBoxErzeugen(g, 0, 0, 320, 160, ""), 8, 90, 320, 160);
    ProtokollListe->Name = "ProtokollListe";
    // The position in this list is the index into ProtokollEdtyp, both when showing and when
    // reading. Reordering the entries would attach saved ticks to other kinds of file.
    for (const char* t : {"Kontenplan KONTPLAN.TXT", "Buchungssatz-Dateien", "Anfangsbestand AB.TXT",
                          "Anf.bestandsliste ABLISTE.TXT", "Budget BUDGET.TXT", "Skript-Dateien", "ANE-Dateien"})
        ProtokollListe->EintragHinzufuegen(t);
    Haken(g, 8, 260, 620, "Dateinamen und Datum schreiben", &f.Protokollkommentar);
    // The chooser button ends where the Zeri one does: the style widens a captioned
    // button beyond its 40 pixels, and it must keep inside the page's frame.
    Dateifeld(Text(g, 8, 290, 200, 320, "Dateivergleichs- programm", &f.Vergleichsprogramm), g, 544, 290, "*.EXE");
    Haken(g, 8, 320, 620, "via Zeri", &f.VergleichViaZeri);
}

void tEinstellungsfenster::GiroSeiteAnlegen() {
    tEinstellungsfelder& f = Buch.Felder;
    tGroupBox* g = TabSheet[7];
    Setzen(LabelErzeugen(g, 0, 0, 250, 18, "&Konten"), 8, 28, 250, 18);
    ListBoxGiro = Setzen(ListBoxErzeugen(g, 0, 0, 250, 150, ""), 8, 48, 250, 150);
    ListBoxGiro->OnChange = [this](tListenelement& l) {
        if (zeigtGerade_) return;
        // The bank fields show the account chosen before, so they are read before
        // GirokontoGewaehlt changes the account, and filled again from the new one.
        FelderLesen();
        Buch.GirokontoGewaehlt(l.ItemIndex);
        FelderZeigen();
    };
    SofortMelden(Text(g, 8, 214, 200, 400, "Name und Sitz unserer Bank", &f.Bankname), &tEinstellungsbuch::BanknameGeaendert);
    // IBAN and BIC show at once whether they can be stored, and why not.
    const auto bankkennung = [this](tEdit* e, void (tEinstellungsbuch::*m)(const std::string&)) {
        e->OnChange = [this, m](tEdit& x) {
            if (zeigtGerade_) return;
            (Buch.*m)(x.Beschriftung());
            // Only the colours and the hint are refreshed here. A full FelderZeigen would write
            // all the controls again, including the one the user is typing in.
            GiroAnzeigen();
        };
    };
    EditIban = Text(g, 8, 244, 200, 400, "Unsere I&BAN", &f.Iban);
    bankkennung(EditIban, &tEinstellungsbuch::IbanGeaendert);
    EditBic = Text(g, 8, 274, 200, 160, "BI&C unserer Bank", &f.Bic);
    bankkennung(EditBic, &tEinstellungsbuch::BicGeaendert);
    SofortMelden(Text(g, 8, 304, 200, 400, "Konto&inhaber", &f.Kontoinhaber), &tEinstellungsbuch::KontoinhaberGeaendert);
    LabelGiroHinweis = Setzen(LabelErzeugen(g, 0, 0, 620, 36, ""), 8, 334, 620, 36);
    LabelGiroHinweis->WordWrap = true;
    // An "&" in the hint is to be shown as it is, not taken as the mark of a shortcut letter.
    LabelGiroHinweis->ShowAccelChar = false;
    SchriftfarbeSetzen(*LabelGiroHinweis, FarbeAusAnteilen(160, 0, 0));
}

void tEinstellungsfenster::ZeitraumSeiteAnlegen() {
    tEinstellungsfelder& f = Buch.Felder;
    tGroupBox* g = TabSheet[8];
    Setzen(LabelErzeugen(g, 0, 0, 400, 18, "&Zeitr\xC3\xA4ume"), 8, 28, 400, 18);
    ZeitraumTabelle = Setzen(ListBoxErzeugen(g, 0, 0, 400, 320, ""), 8, 48, 400, 320);
    ZeitraumTabelle->Name = "ZeitraumTabelle";
    ZeitraumTabelle->OnChange = [this](tListenelement&) { ZeitraumlisteZeigen(); };
    const char* spalten[3] = {"Name des Zeitraums", "von Datum TT.MM", "bis Datum TT.MM"};
    for (std::size_t c = 0; c < 3; ++c) {
        const std::int32_t y = 48 + static_cast<std::int32_t>(c) * 48;
        Setzen(LabelErzeugen(g, 0, 0, 200, 18, spalten[c]), 420, y, 200, 18);
        ZeitraumFeld[c] = Setzen(EditErzeugen(g, 0, 0, 200, 22, "", ""), 420, y + 20, 200, 22);
        // The period cells have no binding either: a change goes straight into the cell of the
        // selected row, so row 2 and field 1 write Zeitraumzellen[2][1]. Without a selected row
        // there is no cell to write to, and the text is dropped. The list is rebuilt afterwards
        // because its lines are put together from these cells.
        ZeitraumFeld[c]->OnChange = [this, c](tEdit& e) {
            const std::int32_t z = ZeitraumTabelle->ItemIndex;
            if (zeigtGerade_ || z < 0 || z >= ZeitraumAnzahl) return;
            Buch.Felder.Zeitraumzellen[static_cast<std::size_t>(z)][c] = e.Beschriftung();
            ZeitraumlisteZeigen();
        };
    }
    auto* monats = Setzen(ButtonErzeugen(g, 0, 0, 120, 26, "&Monats", ""), 420, 200, 120, 26);
    monats->OnClick = [this](tSteuerelement&) {
        Buch.MonatsClick();
        ZeitraumlisteZeigen();
    };
    auto* quartals = Setzen(ButtonErzeugen(g, 0, 0, 120, 26, "&Quartals", ""), 420, 234, 120, 26);
    quartals->OnClick = [this](tSteuerelement&) {
        Buch.QuartalsClick();
        ZeitraumlisteZeigen();
    };
    Wahl(g, 8, 384, 100, 180, "SITZUNG",
         {"w\xF6" "chentlich", "zweiw\xF6" "chentlich", "monatlich", "zweimonatlich", "viertelj\xE4hrlich",
          "halbj\xE4hrlich", "j\xE4hrlich"},
         &f.Sitzungsperiode);
}

void tEinstellungsfenster::RozedarSeiteAnlegen() {
    tEinstellungsfelder& f = Buch.Felder;
    tGroupBox* g = TabSheet[9];
    Text(g, 8, 30, 240, 80, "4-stellige Finanzamts-Nr.", &f.FinanzamtNr);
    Wahl(g, 8, 64, 240, 150, "Umsatzsteuer- Voranmeldung", {"monatlich", "viertelj\xE4hrlich", "j\xE4hrlich"}, &f.UstZeitraum);
    Haken(g, 8, 94, 400, "auch vor Stichtag erzeugen", &f.UstAuchVorStichtag);
    Wahl(g, 8, 124, 240, 150, "Lohnsteuer- Anmeldung", {"monatlich", "viertelj\xE4hrlich", "j\xE4hrlich"}, &f.LstZeitraum);
    Haken(g, 8, 154, 400, "auch vor Stichtag erzeugen ", &f.LstAuchVorStichtag);
    Text(g, 8, 184, 240, 360, "Rozedar Datenverzeichnis (\"Ausgangskorb\")", &f.RozedarPfad);
    Text(g, 8, 214, 240, 80, "Anzahl Arbeitnehmer", &f.AnzahlArbeitnehmer);
}

void tEinstellungsfenster::EditorverhaltenSeiteAnlegen() {
    tEinstellungsfelder& f = Buch.Felder;
    tGroupBox* g = TabSheet[10];
    EditorverhaltenListe = Setzen(CheckListBoxErzeugen(g, 0, 0, 620, 380, ""), 8, 28, 620, 380);
    EditorverhaltenListe->Name = "EditorverhaltenListe";
    // Entry n stands for Feeling[n], so the ticks can be copied by position in both directions.
    for (std::int32_t n = 0; n < VerhaltenAnzahl; ++n) EditorverhaltenListe->EintragHinzufuegen(U(Verhaltenstext(n)));
    Text(g, 8, 420, 200, 300, "Autobackup- Verzeichnis", &f.AutoBackupVerzeichnis);
}

// An empty field keeps the normal window colour, since no file is named. A named file gives a
// green field if it is found and the other tint if it is not. The control's text is UTF-8 and is
// converted to the internal code page for the file test.
tFarbe DateifeldFarbe(const std::string& utf8) {
    if (utf8.empty()) return clWindow;
    return FirmendateiVorhanden(TextAusUtf8(utf8)) ? FarbeAusAnteilen(160, 255, 160)
                                                    : FarbeAusAnteilen(160, 160, 255);
}

void tEinstellungsfenster::Dateifeld(tEdit* feld, tGroupBox* seite, std::int32_t x, std::int32_t y, std::string_view maske) {
    dateifelder_.push_back(feld);
    // This takes the field's OnChange, so a field can't be given to both Dateifeld and
    // SofortMelden: the later call would undo the earlier one.
    feld->OnChange = [](tEdit& e) { e.FarbeSetzen(DateifeldFarbe(e.Beschriftung())); };
    auto* knopf = Setzen(ButtonErzeugen(seite, 0, 0, 40, 22, "...", ""), x, y, 40, 22);
    knopf->HinweisSetzen("Datei ausw\xC3\xA4hlen", true);
    // The mask is copied into a string of its own because the click comes later, when the
    // characters behind the view may be gone.
    const std::string m(maske);
    knopf->OnClick = [this, feld, m](tSteuerelement&) {
        tSibOpenDialog dialog(this);
        dialog.Title = "Datei ausw\xC3\xA4hlen";
        dialog.StartverzeichnisSetzen(TextZuUtf8(ProgrammverzeichnisErmitteln()));
        dialog.DefaultExt = "EXE";
        // Programs of this system carry no extension: they are offered beside the mask.
        dialog.AddFilter("Datei", m);
        dialog.AddFilter("Programme", "*");
        // A cancelled dialog leaves the field as it was. A chosen name goes only into the control
        // here and reaches the book with the next FelderLesen.
        if (dialog.Execute() && !dialog.FileName.empty()) {
            feld->BeschriftungSetzen(dialog.FileName);
            feld->FarbeSetzen(DateifeldFarbe(dialog.FileName));
        }
    };
}

// A number outside the pages is ignored, which also covers -1 from a list without a selection.
// Buch.Seite keeps the page, so ZeigenBehandeln can open the window on it again.
void tEinstellungsfenster::SeiteSetzen(std::int32_t seite) {
    if (seite < 0 || seite >= EinstellungsbuchSeiten) return;
    Buch.Seite = seite;
    for (std::int32_t s = 0; s < EinstellungsbuchSeiten; ++s)
        TabSheet[static_cast<std::size_t>(s)]->SichtbarSetzen(s == seite);
    // A call that came from the list finds the selection already right and leaves it alone; calls
    // from the program bring the list into line with the page.
    if (BuchSeiten->ItemIndex != seite) {
        BuchSeiten->ItemIndex = seite;
        BuchSeiten->Geaendert();
    }
    Hilfekontext = EinstellungsbuchHilfethemen[static_cast<std::size_t>(seite)];
    if (seite == 7 && Buch.Felder.Girokonto < 0) Buch.GirokontoGewaehlt(0);
}

void tEinstellungsfenster::ZeitraumlisteZeigen() {
    // The earlier state is restored at the end instead of clearing the flag, because FelderZeigen
    // calls this method while its own guard is on.
    const bool vorher = zeigtGerade_;
    zeigtGerade_ = true;
    // The selection is noted before the list is emptied and put back after it is refilled, so the
    // user stays on the same row. Without a valid row the three fields are blanked.
    const std::int32_t gewaehlt = ZeitraumTabelle->ItemIndex;
    ZeitraumTabelle->Eintraege.clear();
    for (const auto& z : Buch.Felder.Zeitraumzellen) ZeitraumTabelle->Eintraege.push_back(z[0] + "  " + z[1] + " - " + z[2]);
    ZeitraumTabelle->ItemIndex = gewaehlt;
    ZeitraumTabelle->Geaendert();
    for (std::size_t c = 0; c < 3; ++c)
        ZeitraumFeld[c]->BeschriftungSetzen(gewaehlt >= 0 && gewaehlt < ZeitraumAnzahl
                                                ? Buch.Felder.Zeitraumzellen[static_cast<std::size_t>(gewaehlt)][c]
                                                : std::string());
    zeigtGerade_ = vorher;
}

// Copies the book to the controls and overwrites whatever they hold. A handler that changes the
// book must therefore call FelderLesen first if typed text is to survive. It ends by clearing
// zeigtGerade_ outright, so it isn't meant to run inside another guarded section.
void tEinstellungsfenster::FelderZeigen() {
    zeigtGerade_ = true;
    tEinstellungsfelder& f = Buch.Felder;
    const tProgrammseitenfelder& p = Buch.Programmseite.Felder;
    // The program page keeps its own record in the internal code page, while the bound controls
    // point to UTF-8 copies in Buch.Felder. The copies are refreshed before the loops below, which
    // would otherwise show the values of the previous program.
    f.Programmname = U(p.Name);
    f.Vorlage = U(p.Vorlage);
    f.Ausgabepfad = U(p.Ausgabepfad);
    f.Meckern = p.Meckern;
    f.ABnachEBkopieren = p.ABnachEBkopieren;
    f.JedesDatumZulassen = p.JedesDatumZulassen;
    f.Ifbedingungen = U(p.Ifbedingungen);
    for (const tText& t : texte_) t.Feld->BeschriftungSetzen(*t.Wert);
    for (tEdit* e : dateifelder_) e->FarbeSetzen(DateifeldFarbe(e->Beschriftung()));
    for (const tHaken& h : haken_) h.Feld->MarkiertSetzen(*h.Wert);
    for (const tWahl& w : wahlen_) {
        w.Feld->ItemIndex = *w.Wert;
        w.Feld->Geaendert();
    }
    EditKurs->BeschriftungSetzen(f.Umrechnungskurs);
    StandardwerteWahl->ItemIndex = f.Land;
    StandardwerteWahl->Geaendert();
    PrioritaetRegler->PositionSetzen(f.Prioritaet);
    ComboProtokoll->ItemIndex = f.Protokollfunktion;
    ComboProtokoll->Geaendert();
    // Today's logging folder for the choice ("Protok" while logging is off); the folder
    // and the list are grey while logging is off.
    LabelVerzeichnis->BeschriftungSetzen(U(ProtokollDateinameBilden()));
    const tFarbe schrift = f.Protokollfunktion == 0 ? FarbeAusAnteilen(128, 128, 128) : clDefault;
    SchriftfarbeSetzen(*ProtokollListe, schrift);
    SchriftfarbeSetzen(*LabelVerzeichnis, schrift);
    for (std::int32_t k = 0; k < ProtokollListe->Anzahl(); ++k)
        ProtokollListe->MarkiertSetzen(k, f.ProtokollEdtyp[static_cast<std::size_t>(k)]);
    for (std::int32_t n = 0; n < EditorverhaltenListe->Anzahl(); ++n)
        EditorverhaltenListe->MarkiertSetzen(n, f.Feeling[static_cast<std::size_t>(n)]);
    MemoAnfangstext->Zeilen = f.Anfangstext;
    MemoAnfangstext->Geaendert();
    MemoSkripte->Zeilen = InUtf8(p.Skripte);
    MemoSkripte->Geaendert();
    MemoBuchungsdateien->Zeilen = InUtf8(p.Buchungsdateien);
    MemoBuchungsdateien->Geaendert();
    ComboProgramm->ItemIndex = Buch.Programmseite.P - 1;
    ComboProgramm->Geaendert();
    ListBoxGiro->Eintraege = f.Girokonten;
    ListBoxGiro->ItemIndex = f.Girokonto;
    ListBoxGiro->Geaendert();
    GiroAnzeigen();
    ZeitraumlisteZeigen();
    zeigtGerade_ = false;
}

void tEinstellungsfenster::GiroAnzeigen() {
    const tEinstellungsfelder& f = Buch.Felder;
    const tFarbe ungueltig = FarbeAusAnteilen(255, 160, 160);
    EditIban->FarbeSetzen(f.IbanGueltig ? clWindow : ungueltig);
    EditBic->FarbeSetzen(f.BicGueltig ? clWindow : ungueltig);
    LabelGiroHinweis->BeschriftungSetzen(f.GiroHinweis);
}

// Copies the controls back to the book. The rate, country, logging choice, account, program number
// and period cells are not read here, because their handlers have already passed them on.
void tEinstellungsfenster::FelderLesen() {
    tEinstellungsfelder& f = Buch.Felder;
    for (const tText& t : texte_) *t.Wert = t.Feld->Beschriftung();
    for (const tHaken& h : haken_) *h.Wert = h.Feld->Markiert();
    for (const tWahl& w : wahlen_)
        if (w.Feld->ItemIndex >= 0) *w.Wert = w.Feld->ItemIndex;
    f.Prioritaet = PrioritaetRegler->Position();
    for (std::int32_t k = 0; k < ProtokollListe->Anzahl(); ++k)
        f.ProtokollEdtyp[static_cast<std::size_t>(k)] = ProtokollListe->Markiert(k);
    for (std::int32_t n = 0; n < EditorverhaltenListe->Anzahl() && n < VerhaltenAnzahl; ++n)
        f.Feeling[static_cast<std::size_t>(n)] = EditorverhaltenListe->Markiert(n);
    f.Anfangstext = MemoAnfangstext->Zeilen;
    tProgrammseitenfelder& p = Buch.Programmseite.Felder;
    // Follows the loops above, which have just brought the typed texts into Buch.Felder; from
    // there they go back to the program's record in the internal code page. The two file lists
    // come straight from their memos, while the opening text stays UTF-8 and needs no conversion.
    p.Name = TextAusUtf8(f.Programmname);
    p.Vorlage = TextAusUtf8(f.Vorlage);
    p.Ausgabepfad = TextAusUtf8(f.Ausgabepfad);
    p.Meckern = f.Meckern;
    p.ABnachEBkopieren = f.ABnachEBkopieren;
    p.JedesDatumZulassen = f.JedesDatumZulassen;
    p.Ifbedingungen = TextAusUtf8(f.Ifbedingungen);
    p.Skripte = AusUtf8(MemoSkripte->Zeilen);
    p.Buchungsdateien = AusUtf8(MemoBuchungsdateien->Zeilen);
}

void tEinstellungsfenster::EinstellungenUebernehmen() {
    // Fields that were never filled from the book hold no settings, and reading them would replace
    // good values with empty ones.
    if (!Buch.Gezeigt) return;
    FelderLesen();
    Buch.EinstellungenUebernehmen();
}

void tEinstellungsfenster::ZeigenBehandeln() {
    tVuvurForm::ZeigenBehandeln();
    // If the book asks for no reload, showing the window again leaves the fields and what was
    // typed in them alone.
    if (!Buch.NeuLaden) return;
    const bool gesichert = FormPosSetzen(this, true, dngemeinsam.NeueNotebookdaten.Formpos[2]);
    Buch.Zeigen(Einstellungsstand.AktuellesProgramm);
    // Until a button says otherwise, the book counts as closed by its window. The book is loaded
    // before FelderZeigen, which reads from it, and the page is chosen after that.
    schluss_ = tBuchschluss::Fenster;
    FelderZeigen();
    SeiteSetzen(Buch.Seite);
    UnterHauptfensterVerschieben(*this);
    // Without a placement the user saved, the book lies wholly on the screen: at its
    // designed place a screen of 720 points (1440 pixels at scale 2) cut off its lower
    // edge below "OK" and "Abbrechen".
    if (!gesichert) AufDemSchirmHalten();
}

bool tEinstellungsfenster::SchliessenErlaubt() {
    // The base form may refuse to close; nothing is stored then, and the book stays open.
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    if (Buch.Gezeigt) {
        // Slot 2 is the one ZeigenBehandeln restores the placement from, so the two numbers must
        // agree. The placement is saved after "Abbrechen" too; only the fields are left unread in
        // that case.
        FormPosSichern(this, dngemeinsam.NeueNotebookdaten.Formpos[2]);
        if (schluss_ != tBuchschluss::Abbrechen) FelderLesen();
        Buch.Schliessen(schluss_);
    }
    // The form can be shown again, so the choice is reset: an "Abbrechen" from this time must not
    // decide the next closing.
    schluss_ = tBuchschluss::Fenster;
    return true;
}

void tEinstellungsfenster::TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) {
    // Escape is the book's "Abbrechen" (the dialog keys click it), not the window list
    // that the key opens elsewhere.
    if (code == VK_ESCAPE) return;
    if (FunktionstasteAuswerten(code)) {
        // Zero marks the key as used, so that it has no further effect once a program key has been
        // carried out.
        code = 0;
        return;
    }
    tVuvurForm::TasteGedrueckt(code, wiederholung);
}

}  // namespace km
