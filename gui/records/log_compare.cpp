/*
 * Lists the logging folders of one year, pairs the files of two chosen folders by name and shows
 * for each pair how the two differ. Showing the window leads to Vorbereiten, which fills both
 * folder lists; choosing an older folder narrows the newer list, and choosing a newer one then
 * builds the rows and compares them. The cells of a row are also the source from which file paths
 * are rebuilt for the editors and the external comparison program, so rows, AlterOrdner,
 * NeuerOrdner and Jahr must always belong together. Text is held in the internal encoding and
 * converted to UTF-8 where it enters a control.
 */
#include "gui/records/log_compare.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "dialogs/user_data.h"
#include "forms/backend.h"
#include "forms/control_helpers.h"
#include "forms/layout_fit.h"

namespace km {

namespace fs = std::filesystem;

namespace {

// Gives a folder's modification time in clock ticks, which serve only to order the folders against
// each other. The error code overload keeps a folder that vanishes or cannot be read from
// throwing; it then counts as 0.
std::int64_t Zeitwert(const fs::path& p) {
    std::error_code f;
    const auto t = fs::last_write_time(p, f);
    return f ? 0 : static_cast<std::int64_t>(t.time_since_epoch().count());
}

}  // namespace

// The runs log into the year directory, which in a shared program directory lies in the
// user-data directory: the entries are the firm's and the user's (sorted by name, so
// that equal times keep a fixed order).
std::vector<tVerzeichnisliste> ProtokollverzeichnisseLesen(const std::string& protokverzeichnis) {
    std::vector<tVerzeichnisliste> liste;
    for (const tFirmeneintrag& e : FirmenverzeichnisLesen(protokverzeichnis)) {
        const std::string& name = e.Name;
        if (!e.Verzeichnis || name.empty() || name[0] == '.') continue;
        const tVerzeichnisliste neu{name, Zeitwert(fs::path(TextZuUtf8(e.Pfad)))};
        // Inserting before the first strictly later time keeps the list sorted and puts an equal
        // time behind those already there. With times 5, 7 in the list, a new 6 goes between them
        // and a new 7 goes to the end.
        const auto vor = std::find_if(liste.begin(), liste.end(), [&](const auto& v) { return v.Zeit > neu.Zeit; });
        liste.insert(vor, neu);
    }
    return liste;
}

// A null `nach` counts as already found, so every name is taken. Otherwise the names start only
// behind the match, which is itself left out: for A, B, C and `nach` B the result is C, and for
// `nach` C it is empty.
std::vector<std::string> VerzeichnislisteEintragen(const std::vector<tVerzeichnisliste>& liste,
                                                   const std::string* nach) {
    std::vector<std::string> namen;
    bool gefunden = nach == nullptr;
    for (const tVerzeichnisliste& v : liste) {
        if (gefunden) namen.push_back(v.Name);
        else if (v.Name == *nach) gefunden = true;
    }
    return namen;
}

// Comparing capitals makes the order independent of case while the name keeps its own spelling. A
// name equal but for case goes behind the one already there: "ABC" lands after "Abc". The new
// entry starts with Gefunden false, which the pairing of the two folders relies on.
void DateiEinordnen(std::vector<tProtokdateiListe>& liste, const std::string& name) {
    const std::string gross = InGrossbuchstaben(name);
    const auto vor =
        std::find_if(liste.begin(), liste.end(), [&](const auto& d) { return InGrossbuchstaben(d.Name) > gross; });
    liste.insert(vor, {name, false});
}

std::vector<tProtokdateiListe> DateilisteLesen(const std::string& verzeichnis) {
    std::vector<tProtokdateiListe> liste;
    for (const tFirmeneintrag& e : FirmenverzeichnisLesen(verzeichnis))
        if (!e.Verzeichnis) DateiEinordnen(liste, e.Name);
    return liste;
}

// The umlaut is a single byte of the internal encoding; ChangeItem converts the text for the list.
// The switch names each result without a default, and a read failure falls through to the empty
// text.
std::string DateivergleichText(tDateivergleich v) {
    switch (v) {
        case tDateivergleich::unterschiedlich: return "untersch.";
        case tDateivergleich::voelligidentisch: return "identisch";
        case tDateivergleich::inhaltlichidentisch: return "inhaltl. id.";
        case tDateivergleich::ergaenzt: return "erg\xE4nzt";
        case tDateivergleich::tdatfehler: break;
    }
    return {};
}

// ---------------------------------------------------------------------------
// tProtokollvergleich

tProtokollvergleich::tProtokollvergleich(tKomponente* besitzer, tVergleichsdienste dienste)
    : tVuvurForm(besitzer), dienste_(std::move(dienste)), selbst_(std::make_shared<tProtokollvergleich*>(this)) {}

tProtokollvergleich::~tProtokollvergleich() {
    *selbst_ = nullptr;
    // Only the registered window clears the global pointer. VergleichsdialogZeigen then finds null
    // and builds a new window.
    if (Vergleichsfenster == this) Vergleichsfenster = nullptr;
}

// Builds the controls at design coordinates and connects their events; no folder is read here.
// Neuladen is left true, so the first showing fetches the data through Vorbereiten.
void tProtokollvergleich::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form17";
    GrenzenSetzen(120, 100, 640, 480);
    RahmenstilSetzen(tRahmenstil::bsSizeable);
    BeschriftungSetzen("Protokollierungen vergleichen");
    AeltereBeschriftung = LabelErzeugen(this, 0, 0, 300, 18, TextZuUtf8("&\xE4ltere Protokollierung"));
    AeltereBeschriftung->Name = "AeltereBeschriftung";
    // The km:: is needed: inside the class the form's own GrenzenSetzen hides the free function
    // that takes a control.
    km::GrenzenSetzen(*AeltereBeschriftung, 8, 8, 300, 18);
    AeltereListe = ListBoxErzeugen(this, 0, 0, 300, 100, "");
    AeltereListe->Name = "AeltereListe";
    km::GrenzenSetzen(*AeltereListe, 8, 30, 300, 100);
    AeltereListe->OnChange = [this](tListenelement&) { AltenOrdnerGewaehlt(); };
    NeuereBeschriftung = LabelErzeugen(this, 0, 0, 300, 18, "&neuere Protokollierung");
    NeuereBeschriftung->Name = "NeuereBeschriftung";
    km::GrenzenSetzen(*NeuereBeschriftung, 332, 8, 300, 18);
    NeuereListe = ListBoxErzeugen(this, 0, 0, 300, 100, "");
    NeuereListe->Name = "NeuereListe";
    km::GrenzenSetzen(*NeuereListe, 332, 30, 300, 100);
    NeuereListe->OnChange = [this](tListenelement&) { NeuenOrdnerGewaehlt(); };
    DateienListe = ListViewErzeugen(this, 0, 0, 624, 280);
    DateienListe->Name = "DateienListe";
    km::GrenzenSetzen(*DateienListe, 8, 140, 624, 290);
    DateienListe->OnChange = [this](tTreeView&) { ZeileGewaehlt(); };
    DateienListe->OnDblClick = [this](tTreeView&) { ZweiDateienVergleichen(); };
    AelterEditorKnopf = ButtonErzeugen(this, 0, 0, 90, 27, "&Editor", "");
    AelterEditorKnopf->Name = "AelterEditorKnopf";
    km::GrenzenSetzen(*AelterEditorKnopf, 8, 440, 90, 27);
    AelterEditorKnopf->OnClick = [this](tSteuerelement&) { EditorAlt(); };
    VergleichenKnopf = ButtonErzeugen(this, 0, 0, 170, 27, "&2 Dateien vergleichen", "");
    VergleichenKnopf->Name = "VergleichenKnopf";
    km::GrenzenSetzen(*VergleichenKnopf, 106, 440, 170, 27);
    VergleichenKnopf->OnClick = [this](tSteuerelement&) { ZweiDateienVergleichen(); };
    NeuerEditorKnopf = ButtonErzeugen(this, 0, 0, 90, 27, "E&ditor", "");
    NeuerEditorKnopf->Name = "NeuerEditorKnopf";
    km::GrenzenSetzen(*NeuerEditorKnopf, 284, 440, 90, 27);
    NeuerEditorKnopf->OnClick = [this](tSteuerelement&) { EditorNeu(); };
    HilfeKnopf = ButtonErzeugen(this, 0, 0, 90, 27, "&Hilfe", "");
    HilfeKnopf->Name = "HilfeKnopf";
    km::GrenzenSetzen(*HilfeKnopf, 444, 440, 90, 27);
    HilfeKnopf->OnClick = [this](tSteuerelement&) {
        if (dienste_.Hilfe) dienste_.Hilfe(VergleichsdialogHilfethema);
    };
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, the "e" of "en" would become part of the escape.
    SchliessenKnopf = ButtonErzeugen(this, 0, 0, 90, 27, TextZuUtf8("&Schlie\xDF" "en"), "");
    SchliessenKnopf->Name = "SchliessenKnopf";
    km::GrenzenSetzen(*SchliessenKnopf, 542, 440, 90, 27);
    SchliessenKnopf->OnClick = [this](tSteuerelement&) { Schliessen(); };
    km::HinweisSetzen(*AelterEditorKnopf, "die \xE4ltere Datei der gew\xE4hlten Zeile im Editor");
    km::HinweisSetzen(*NeuerEditorKnopf, "die neuere Datei der gew\xE4hlten Zeile im Editor");
    // The size at set-up is also the smallest one, so a resize can only add room to the layout.
    MindestgroesseSetzen({ClientBreite(), ClientHoehe()});
    Neuladen = true;
}

std::string tProtokollvergleich::Protokverzeichnis() const {
    // The year the folders were read from: the rows keep naming their files when the
    // main window moves on to another year while this window is open.
    return Jahr + "/Protok";
}

// Does nothing while a reload is pending anyway or while the year is unchanged, so the chosen
// folders and rows survive a repeated menu call.
void tProtokollvergleich::JahrPruefen() {
    if (Neuladen || !dienste_.AktJahr || dienste_.AktJahr() == Jahr) return;
    // Asked for again in another year: that year's folders, not the old year's, whose
    // files are not found below the new year.
    Neuladen = true;
    // A hidden window is left to ZeigenBehandeln, which sees Neuladen when the window is shown.
    if (Sichtbar()) Vorbereiten();
}

void tProtokollvergleich::ZeigenBehandeln() {
    tVuvurForm::ZeigenBehandeln();
    // Measured once, with -1 meaning not yet. At the design size of 640 by 480 this gives 480 -
    // 440 = 40 below the buttons' top, 640 - 8 - 624 = 8 to the right of the list and 440 - 140 -
    // 290 = 10 between list and buttons.
    if (knopfUnten_ < 0) {
        knopfUnten_ = ClientHoehe() - SchliessenKnopf->Oben();
        listeRechts_ = ClientBreite() - DateienListe->Links() - DateienListe->Breite();
        listeAbstand_ = SchliessenKnopf->Oben() - DateienListe->Oben() - DateienListe->Hoehe();
    }
    if (Neuladen) Vorbereiten();
}

// Brings the window back to its starting state: both lists offer all folders, nothing is chosen
// and there are no rows.
void tProtokollvergleich::Vorbereiten() {
    Neuladen = false;
    Offen = true;
    // Jahr must be set before the folders are read, since Protokverzeichnis builds its path from
    // it.
    Jahr = dienste_.AktJahr ? dienste_.AktJahr() : std::string();
    Verzeichnisse = ProtokollverzeichnisseLesen(Protokverzeichnis());
    AlterOrdner.clear();
    NeuerOrdner.clear();
    AeltereListe->Eintraege.clear();
    NeuereListe->Eintraege.clear();
    for (const std::string& n : VerzeichnislisteEintragen(Verzeichnisse, nullptr)) {
        AeltereListe->Eintraege.push_back(TextZuUtf8(n));
        NeuereListe->Eintraege.push_back(TextZuUtf8(n));
    }
    // An index of -1 makes both folder handlers return at once, so refreshing the lists cannot
    // start a comparison.
    AeltereListe->ItemIndex = NeuereListe->ItemIndex = -1;
    AeltereListe->Geaendert();
    NeuereListe->Geaendert();
    // The columns outlive a reload; adding them again would double them. ColumnBreiten needs them
    // in place.
    if (DateienListe->Spalten().empty()) {
        DateienListe->SpalteHinzufuegen(TextZuUtf8("\xE4ltere Dateien"), 100);
        DateienListe->SpalteHinzufuegen("verglichen mit", 90);
        DateienListe->SpalteHinzufuegen("neueren Dateien", 100);
    }
    ColumnBreiten();
    DateienListe->ZeilenLeeren();
    KnoepfeSetzen();
    Hilfekontext = VergleichsdialogHilfethema;
    // Comes last, so the window is already consistent and empty when the message appears.
    if (Verzeichnisse.empty() && dienste_.Meldung) dienste_.Meldung(KeineProtokollverzeichnisseText, 2);
}

// Fixes the older side and resets all that depended on the previous choice. With S1, S2, S3 in
// ascending time, choosing S2 leaves only S3 as the newer folder; choosing S3 leaves none.
void tProtokollvergleich::AltenOrdnerGewaehlt() {
    const std::int32_t i = AeltereListe->ItemIndex;
    if (i < 0 || static_cast<std::size_t>(i) >= AeltereListe->Eintraege.size()) return;
    AlterOrdner = TextAusUtf8(AeltereListe->Eintraege[static_cast<std::size_t>(i)]);
    // The newer list offers only the folders after the older one.
    NeuereListe->Eintraege.clear();
    for (const std::string& n : VerzeichnislisteEintragen(Verzeichnisse, &AlterOrdner))
        NeuereListe->Eintraege.push_back(TextZuUtf8(n));
    NeuereListe->ItemIndex = -1;
    NeuereListe->Geaendert();
    // The old rows must go together with the newer folder: _AltName joins a row's name to the
    // current AlterOrdner, so a remaining row would point into the wrong folder.
    NeuerOrdner.clear();
    DateienListe->ZeilenLeeren();
    KnoepfeSetzen();
}

void tProtokollvergleich::NeuenOrdnerGewaehlt() {
    const std::int32_t i = NeuereListe->ItemIndex;
    if (i < 0 || static_cast<std::size_t>(i) >= NeuereListe->Eintraege.size()) return;
    NeuerOrdner = TextAusUtf8(NeuereListe->Eintraege[static_cast<std::size_t>(i)]);
    // Without an older folder the choice is only noted, and choosing the older one afterwards
    // clears it again. A comparison therefore starts only when the older folder was chosen first.
    if (!AlterOrdner.empty()) DateivergleichAktualisieren();
}

// Pairs the files of both folders regardless of case. Old a.txt, B.txt and new A.TXT, c.txt give
// the rows a.txt/A.TXT, B.txt/- and -/c.txt. Both lists are read afresh each time, so every
// Gefunden starts false.
void tProtokollvergleich::DateivergleichAktualisieren() {
    AlteDateien = DateilisteLesen(Protokverzeichnis() + "/" + AlterOrdner);
    NeueDateien = DateilisteLesen(Protokverzeichnis() + "/" + NeuerOrdner);
    DateienListe->ZeilenLeeren();
    for (const tProtokdateiListe& alt : AlteDateien) {
        const std::string gross = InGrossbuchstaben(alt.Name);
        // Skipping entries already found gives each newer file to one row at most, even where two
        // older names differ only in case.
        auto neu = std::find_if(NeueDateien.begin(), NeueDateien.end(),
                                [&](const auto& n) { return !n.Gefunden && InGrossbuchstaben(n.Name) == gross; });
        if (neu != NeueDateien.end()) {
            neu->Gefunden = true;
            AddItem(alt.Name, "???", neu->Name);
        } else {
            AddItem(alt.Name, "", "-");
        }
    }
    // What no older file claimed exists only in the newer folder and follows at the end.
    for (const tProtokdateiListe& neu : NeueDateien)
        if (!neu.Gefunden) AddItem("-", "", neu.Name);
    DateienVergleichen();
    KnoepfeSetzen();
}

void tProtokollvergleich::DateienVergleichen() {
    // The list counts its rows from 1; 0 is no row, as the test of the selection in KnoepfeSetzen
    // also assumes.
    for (std::int32_t z = 1; z <= DateienListe->Anzahl(); ++z) {
        const std::string alt = _AltName(z), neu = _NeuName(z);
        const tDateivergleich v = DateivergleichErmitteln(FirmendateiLesename(alt), FirmendateiLesename(neu));
        // A failed comparison leaves the row as it was and goes on with the next, so one
        // unreadable file does not stop the rest.
        if (v == tDateivergleich::tdatfehler) {
            if (dienste_.Piepton) dienste_.Piepton();
            continue;
        }
        // Only the bare names go back into the row, because _AltName and _NeuName put the folder
        // in front of the cell again.
        ChangeItem(z, NurDateiname(alt), DateivergleichText(v), NurDateiname(neu));
    }
}

void tProtokollvergleich::AddItem(const std::string& alt, const std::string& status, const std::string& neu) {
    DateienListe->ZeileHinzufuegen({TextZuUtf8(alt), TextZuUtf8(status), TextZuUtf8(neu)});
}

void tProtokollvergleich::ChangeItem(std::int32_t zeile, const std::string& alt, const std::string& status,
                         const std::string& neu) {
    DateienListe->ZeileAendern(zeile, {TextZuUtf8(alt), TextZuUtf8(status), TextZuUtf8(neu)});
}

// Rebuilds the path from the first cell, _NeuName from the third; the middle one holds the result.
// A row without that cell yields the folder path with a trailing slash, so callers that open files
// first check the row through the buttons' state.
std::string tProtokollvergleich::_AltName(std::int32_t zeile) const {
    const auto& z = DateienListe->Zellen(zeile);
    return Protokverzeichnis() + "/" + AlterOrdner + "/" + (z.empty() ? std::string() : TextAusUtf8(z[0]));
}

std::string tProtokollvergleich::_NeuName(std::int32_t zeile) const {
    const auto& z = DateienListe->Zellen(zeile);
    return Protokverzeichnis() + "/" + NeuerOrdner + "/" + (z.size() < 3 ? std::string() : TextAusUtf8(z[2]));
}

// Has to run after each change of the rows, the selection or VergleichLaeuft, since the editor and
// comparison methods take the buttons' state as their permission to act.
void tProtokollvergleich::KnoepfeSetzen() {
    // A side shown as "-" has no file: its editor and the comparison stay off.
    const std::int32_t z = DateienListe->Auswahl();
    const auto& zellen = DateienListe->Zellen(z);
    const bool alt = z > 0 && !zellen.empty() && zellen[0] != "-";
    const bool neu = z > 0 && zellen.size() >= 3 && zellen[2] != "-";
    AelterEditorKnopf->AktiviertSetzen(alt && !VergleichLaeuft);
    NeuerEditorKnopf->AktiviertSetzen(neu && !VergleichLaeuft);
    VergleichenKnopf->AktiviertSetzen(alt && neu && !VergleichLaeuft);
}

void tProtokollvergleich::ZeileGewaehlt() { KnoepfeSetzen(); }

void tProtokollvergleich::EditorAlt() {
    // The button's state stands for the whole check: a row is selected, its older side has a file
    // and no comparison is running.
    if (AelterEditorKnopf->Aktiviert() && dienste_.Oeffnen) dienste_.Oeffnen(_AltName(DateienListe->Auswahl()));
}

void tProtokollvergleich::EditorNeu() {
    if (NeuerEditorKnopf->Aktiviert() && dienste_.Oeffnen) dienste_.Oeffnen(_NeuName(DateienListe->Auswahl()));
}

// Reached from the button and from a double click on a row. The program setting is checked first,
// so a missing program is reported even when the row has no pair to compare.
void tProtokollvergleich::ZweiDateienVergleichen() {
    const std::string programm = dienste_.Vergleichsprogramm ? dienste_.Vergleichsprogramm() : std::string();
    std::error_code f;
    if (programm.empty() || !fs::is_regular_file(DateinameWieAufPlatteUtf8(programm), f)) {
        if (dienste_.Meldung)
            dienste_.Meldung("Dateivergleichsprogramm " + programm +
                                 " nicht gefunden. Bitte tragen Sie im Einstellungen-Buch unter "
                                 "Indexzunge \"Protok\" ein entsprechendes Programm ein.",
                             1);
        return;
    }
    // A double click does not pass through the button, so a one-sided row or a comparison already
    // running has to be turned away here.
    if (!VergleichenKnopf->Aktiviert() || !dienste_.Starten) return;
    const std::int32_t z = DateienListe->Auswahl();
    const std::string basis = dienste_.Arbeitsverzeichnis ? dienste_.Arbeitsverzeichnis() : std::string(".");
    const auto voll = [&basis](const std::string& name) {
        // A relative name is put below the working directory: with the base /firm,
        // 2024/Protok/S1/a.txt becomes /firm/2024/Protok/S1/a.txt. An absolute one stays as it is.
        const std::string ort = FirmendateiLesename(name);
        return PfadIstAbsolut(ort) ? ort : basis + "/" + ort;
    };
    // Two arguments, each a whole path: no quoting, no shell.
    const std::vector<std::string> argumente = {programm, voll(_AltName(z)), voll(_NeuName(z))};
    // The window waits for the program without holding the GUI thread up.
    VergleichLaeuft = true;
    // The window is locked before Starten is called, because Starten may call back at once, as
    // VergleichStarten does when no thread can be created. Locking afterwards would undo that
    // release and leave the window disabled.
    AktiviertSetzen(false);
    KnoepfeSetzen();
    std::shared_ptr<tProtokollvergleich*> selbst = selbst_;
    // The callback holds the shared cell, not `this`, and looks into it only when it runs. Its
    // bool is ignored: the window is released in the same way whether or not the program started.
    dienste_.Starten(argumente, [selbst](bool) {
        tProtokollvergleich* f = *selbst;
        if (!f) return;
        f->VergleichLaeuft = false;
        f->AktiviertSetzen(true);
        f->KnoepfeSetzen();
    });
}

void tProtokollvergleich::ColumnBreiten() {
    // A resize may come before Vorbereiten has added the columns.
    if (DateienListe->Spalten().size() < 2) return;
    // The middle column's 90 design pixels, scaled as the fit scaled the form, and never
    // narrower than its title.
    std::int32_t mitte = static_cast<std::int32_t>(std::lround(90 * Formskala(*this).X));
    // Measuring the title needs the fitted form's font and a window backend; without them the
    // scaled width stands alone.
    if (Eingepasst && Fensterschicht)
        mitte = std::max(mitte, Fensterschicht->TextBreite(DateienListe->Schrift(), DateienListe->Spalten()[1].Titel) +
                                    2 * EntwurfZeichenbreite);
    // The outer columns share the rest equally: a list 624 wide with a middle of 90 leaves 534, so
    // 267 each. The division rounds down, so an odd rest leaves one pixel unused.
    const std::int32_t w = (DateienListe->Breite() - mitte) * 50 / 100;
    DateienListe->SpaltenbreiteSetzen(0, w);
    DateienListe->SpaltenbreiteSetzen(1, mitte);
    DateienListe->SpaltenbreiteSetzen(2, w);
}

void tProtokollvergleich::GroesseGeaendert() {
    // Resizes can arrive before the list exists or before the first showing has measured the
    // distances; there is nothing to keep yet.
    if (!DateienListe || knopfUnten_ < 0) return;
    // The rows take what the window gains; the buttons stay at the lower edge. The
    // margins are those of the fitted form: in design pixels a larger font would push
    // the buttons and the list's edge out of the window.
    const std::int32_t knopfOben = ClientHoehe() - knopfUnten_;
    for (tButton* b : {SchliessenKnopf, HilfeKnopf, VergleichenKnopf, AelterEditorKnopf, NeuerEditorKnopf}) b->ObenSetzen(knopfOben);
    // With the design distances and a client height of 580 the buttons move to 540 and the list
    // becomes 540 - 10 - 140 = 390 high. The lower bounds of 100 and 60 keep the list from
    // shrinking to nothing or to a negative size.
    DateienListe->GrenzenSetzen(DateienListe->Links(), DateienListe->Oben(),
                             std::max(100, ClientBreite() - listeRechts_ - DateienListe->Links()),
                             std::max(60, knopfOben - listeAbstand_ - DateienListe->Oben()));
    ColumnBreiten();
}

// When the base class refuses, nothing changes. Otherwise Neuladen makes the next showing read the
// folders anew, and Geschlossen lets the main window refresh its window list.
bool tProtokollvergleich::SchliessenErlaubt() {
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    Offen = false;
    Neuladen = true;
    if (dienste_.Geschlossen) dienste_.Geschlossen();
    return true;
}

}  // namespace km
