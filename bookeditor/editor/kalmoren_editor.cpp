/*
 * Adapts the general text editor to bookkeeping files by overriding its set-up, painting, file,
 * key and timer operations, with the base class still doing the general part.
 * EditorfensterErzeugen makes host window and editor and attaches them to a new document or to
 * that of another view; SetupComponent and SetupShow supply defaults, booking year and menus. Text
 * changes void the remembered line colours in the document's views, and painting rebuilds them
 * through Faerber. Saving goes through DateiSpeichern, which can refuse or redirect it. Links to
 * the rest of the program are the callbacks in EditorVerbindungen, which may be unset and are
 * tested before use.
 */
#include "bookeditor/editor/kalmoren_editor.h"

#include "bookeditor/bookdialog/booking_dialogs.h"
#include "bookeditor/search_word/search_word_box.h"
#include "bookeditor/print/print_dialog.h"
#include "bookeditor/eur/simplified_bookings.h"
#include "base/files/program_log.h"
#include "base/settings/firm_settings.h"
#include "bookeditor/windows/editor_list.h"
#include "dialogs/command_codes.h"
#include "dialogs/help/help_topic.h"
#include "dialogs/user_data.h"
#include "bookeditor/record/record_editor.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/files/output_files.h"
#include "base/frontend.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/editor/account_snapshot.h"
#include "bookeditor/editor/editor_links.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "editor/keys/keystroke_maps.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/messages.h"
#include "forms/services.h"

namespace km {

namespace {

// The casts matter: isdigit is undefined for negative values, and a character above 127, such as
// an umlaut in a file name, can be negative as a plain char.
bool ZweiZiffern(std::string_view s) {
    return s.size() == 2 && std::isdigit(static_cast<unsigned char>(s[0])) &&
           std::isdigit(static_cast<unsigned char>(s[1]));
}

}  // namespace

// The command is queued, not carried out, when this returns. False also covers the case that there
// is no display or no main window yet, so callers may ignore the result.
bool HauptfensterBefehlPosten(std::int32_t code, std::int32_t argument) {
    const tHandle haupt = Bildschirm ? Bildschirm->HauptfensterHandle() : tHandle{0};
    if (haupt == 0) return false;
    return NachrichtPosten(haupt, 1025, code, argument);
}

// Copies the name piece by piece and shifts the pieces that are exactly two digits and are
// followed by a slash. The last piece, the file name, is copied as it is: "AB/98/12" with richtung
// 1 becomes "AB/99/12".
std::string JahresdateiName(const std::string& name, std::int32_t richtung) {
    std::string ergebnis;
    std::size_t anfang = 0;
    while (anfang <= name.size()) {
        const std::size_t schraegstrich = name.find('/', anfang);
        if (schraegstrich == std::string::npos) {
            ergebnis += name.substr(anfang);
            break;
        }
        std::string teil = name.substr(anfang, schraegstrich - anfang);
        if (ZweiZiffern(teil)) {
            // Adding 100 before the modulo keeps the value from going negative, so the years wrap
            // round: "00" with -1 gives 99, and "99" with +1 gives 200 % 100 = 0, written "00".
            // This holds for a richtung down to -100.
            const std::int32_t jahr = ((teil[0] - '0') * 10 + (teil[1] - '0') + richtung + 100) % 100;
            teil = {static_cast<char>('0' + jahr / 10), static_cast<char>('0' + jahr % 10)};
        }
        ergebnis += teil + "/";
        anfang = schraegstrich + 1;
    }
    return ergebnis;
}

// Takes the year from the last directory alone: "DATEN/98/BUCH.TXT" passes 98 on to
// VierstelligesJahr, while "98/ALT/BUCH.TXT" returns `jahr`, as "ALT" is not two digits.
std::int32_t BuchungsjahrAusName(const std::string& name, std::int32_t jahr) {
    // The directory directly above the file, for relative and full names alike.
    const std::size_t ende = name.rfind('/');
    // Requiring the last slash at position 2 or later leaves room for two digits before it. It
    // also keeps `ende - 1` below from wrapping round when the slash is the first character.
    if (name.size() <= 3 || ende == std::string::npos || ende < 2) return jahr;
    const std::size_t anfang = name.rfind('/', ende - 1);
    const std::string verzeichnis =
        name.substr(anfang == std::string::npos ? 0 : anfang + 1, ende - (anfang == std::string::npos ? 0 : anfang + 1));
    if (!ZweiZiffern(verzeichnis)) return jahr;
    return VierstelligesJahr((verzeichnis[0] - '0') * 10 + (verzeichnis[1] - '0'));
}

tKalmorenEditor::tKalmorenEditor(tKomponente* besitzer)
    : TNotMEditor(besitzer) {}

// Destroying an editor does not pass through DarfSchliessen, so a dialog session may still point
// to it here. The three dialogs are told first, while the object is still whole.
tKalmorenEditor::~tKalmorenEditor() {
    BuchungsdialogEditorEntfernt(*this);
    IndividuellerDialogEditorEntfernt(*this);
    DruckdialogEditorEntfernt(*this);
}

// Three fields of the record are stored as negations and are inverted here and again in
// EditorschalterSichern, so a change to one function needs the same change in the other.
void EditorschalterLaden() {
    const tNeueNotebookdaten& n = dngemeinsam.NeueNotebookdaten;
    Editorschalter.Menueleiste = n.Menubar;
    Editorschalter.PopupWindowsLike = n.WindowslikePopup;
    Editorschalter.BetragZentrieren = !n.BetragNichtZentrieren;
    Editorschalter.BuchungssatzZentrieren = !n.BuchungssatzNichtZentrieren;
    Editorschalter.AutoBuchungsauswahl = !n.KeinBuchungsauswahlfenster;
    Editorschalter.Tastenbelegung = n.CuaWordstar == 0 ? kmWordStar : n.CuaWordstar == 1 ? kmCUA : kmDefault;
    Editorschalter.Geladen = true;
}

void EditorschalterSichern() {
    tNeueNotebookdaten& n = dngemeinsam.NeueNotebookdaten;
    n.Menubar = Editorschalter.Menueleiste;
    n.WindowslikePopup = Editorschalter.PopupWindowsLike;
    n.BetragNichtZentrieren = !Editorschalter.BetragZentrieren;
    n.BuchungssatzNichtZentrieren = !Editorschalter.BuchungssatzZentrieren;
    n.KeinBuchungsauswahlfenster = !Editorschalter.AutoBuchungsauswahl;
    // The number of the enumerator is stored. EditorschalterLaden reads 0 as kmWordStar, 1 as
    // kmCUA and anything else as kmDefault, so the enumerators must keep matching numbers for the
    // choice to survive a restart.
    n.CuaWordstar = static_cast<std::uint8_t>(Editorschalter.Tastenbelegung);
}

// Does nothing until the program sets DateiwacheAusEinstellungen, so the defaults given in
// SetupComponent stay in force until then.
void tKalmorenEditor::DateiwacheEinstellen() {
    if (!DateiwacheAusEinstellungen) return;
    Wache.DateiUeberwachen = Daten3.EditorAutoAktualisieren;
    // A stored level beyond the three the settings book offers counts as "normal".
    PruefintervallSetzen(Daten3.EditorAutoFrequenz <= 2 ? Daten3.EditorAutoFrequenz : 1);
}

void tKalmorenEditor::SetupComponent() {
    // The switches are shared by all editors, so they are read once. Reading them again for a
    // later window would overwrite a choice made in the meantime and not yet stored.
    if (!Editorschalter.Geladen) EditorschalterLaden();
    TNotMEditor::SetupComponent();
    EditorBezeichnung = Druckkennung;
    // Without a pointer set by the program the editor works directly on the options in the
    // settings record, not on a copy, so the record must outlive the editor.
    Feeling = Verhalten ? Verhalten : &dngemeinsam.NeueNotebookdaten.Feeling;
    Befehlspraefix = Zeilenpraefix;
    Wache.DateiUeberwachen = true;
    PruefintervallSetzen(Pruefstufe);
    // Must follow the two default settings above, since it replaces them when the program has
    // asked for its own settings to be used.
    DateiwacheEinstellen();
    Sicherung.SicherungAktiv = true;
    Sicherung.SicherungIntervall = SicherungIntervallSekunden;
    Sicherung.SicherungRuhezeit = SicherungRuhezeitSekunden;
    Sicherung.Sicherungsdatei = Sicherungsdateiname;
    Kommentarzeichen = Kommentarpraefix;
    WordAnsiAnzeigen = false;
    ZeilenendenWandeln = true;
    WordErkennen = true;
    Unterart = 1;
    Buchungsdialogzeile = 0;
    Doppelklickdialog.clear();
    Skripthinweise = {};
    HinweisZeile = HinweisSpalte = 0;
    SuchwortmarkierungAn = false;
    StatusGezeigt = false;
    if (Faerber_) Faerber_->AllesVergessen();
}

void tKalmorenEditor::SetupShow() {
    const bool ersteAnsicht = IstDokumenteigentuemer();
    TNotMEditor::SetupShow();
    VerhaltenAnwenden();
    const std::int32_t jahr = EditorVerbindungen.AktuellesJahr ? EditorVerbindungen.AktuellesJahr() : 0;
    // A further view has been given the year of the view it came from by EditorfensterErzeugen and
    // keeps it. The document's owner works it out from the file name, and so does a view whose
    // year is still 0.
    if (ersteAnsicht || Buchungsjahr == 0) Buchungsjahr = BuchungsjahrAusName(DateinameLesen(), jahr);
    EditorMenueAufbauen(*this);
    VorschlaglisteAnlegen();
    // A new window must not hide under the main window's compact strip.
    if (Wirtsfenster) UnterHauptfensterVerschieben(*Wirtsfenster);
    AlleAnsichtenNeuZeichnen();
    // Posted rather than called, so that the window handles it from the message queue after this
    // method has finished.
    if (Wirtsfenster) NachrichtPosten(Wirtsfenster->Handle(), 1024, 2, 0);
    if (EditorlistenHauptfenster.FensterlisteErneuern) EditorlistenHauptfenster.FensterlisteErneuern();
}

void tKalmorenEditor::GroesseGeaendert() {
    TNotMEditor::GroesseGeaendert();
    if (Editortyp == EditortypBuchungen) LogdateiSchreiben("Resize");
}

void tKalmorenEditor::DokumentInitialisieren() {
    TNotMEditor::DokumentInitialisieren();
    KeystrokeMapSetzen(Editorschalter.Tastenbelegung);
}

// Returns true when the caption was set. Without `erzwingen` it compares line, column and modified
// flag with the values last shown; a change in something else, such as the number of views, needs
// a forced call.
bool tKalmorenEditor::StatusAktualisieren(bool erzwingen) {
    if (!Wirtsfenster || !Dokument) return false;
    // A key prefix being typed takes the place of the whole caption, and the remembered position
    // is left as it was.
    if (PraefixanzeigeAktiv) {
        CaptionSetzen(Praefixanzeige);
        return true;
    }
    const bool geaendert = GeaendertLesen();
    if (!erzwingen && Zeilennummer == GezeigteZeile && Spalte == GezeigteSpalte && geaendert == GezeigtGeaendert)
        return false;
    std::string text;
    if (SpaltensummeGueltig) {
        std::string strg;
        StrgName(strg);
        text = "Spaltensumme (" + strg + "-U) = " + Spaltensumme;
    } else {
        text = DateinameLesen() + " (" + std::to_string(Spalte) + "," + std::to_string(Zeilennummer) +
               (geaendert ? " *" : "") + ")";
        // Read-only only while a booking dialog edits a line is no state of the file.
        if (NurLesenLesen() && !NurLesenDurchDialog()) text += " NUR LESEN!";
        if (AuswahlmodusLesen() == smColumnBlock) text += "  SPALTENBLOCK";
        if (Editortyp == EditortypSicherungskopie) text = "SICHERUNGSKOPIE VON " + text;
        // The page numbers are worked out for the focused window alone. The cursor line pointer
        // may be null, in which case the line is looked up by its number.
        if (Seitenansicht && HatFokus()) {
            PLine zeile = Cursorzeile ? Cursorzeile : ZeileNachNummer(Zeilennummer);
            text += " Seite " + std::to_string(SeiteVonZeile(zeile)) + " Zeile " + std::to_string(ZeileAufSeite(zeile));
        }
        // Counts the views of the document, this one included, so a document open in two windows
        // shows " (2)" in both.
        const std::size_t ansichten = Dokument->Ansichten.size();
        if (ansichten > 1) text += " (" + std::to_string(ansichten) + ")";
    }
    CaptionSetzen(text);
    GezeigteZeile = Zeilennummer;
    GezeigteSpalte = Spalte;
    GezeigtGeaendert = geaendert;
    return true;
}

void tKalmorenEditor::SeiteBeginnt(const std::string& text, bool /*zweites*/) {
    if (Bildschirm) Bildschirm->TextZeigen(text, false);
}

void tKalmorenEditor::KopieBeginnt(const std::string& text, bool /*zweites*/) {
    if (Bildschirm) Bildschirm->TextZeigen(text, false);
}

std::string tKalmorenEditor::KopfFusszeileAufbereiten(const std::string& text, std::int32_t seite,
                                                      std::int32_t /*reserve*/) {
    return Bildschirm ? Bildschirm->PlatzhalterAufloesen(text, seite, Buchungsjahr) : text;
}

void tKalmorenEditor::WeitereAnsichtOeffnen() {
    tKalmorenEditor* neu = EditorfensterErzeugen(Wirtsfenster ? Wirtsfenster->Besitzer() : nullptr, Editortyp, this);
    if (!neu || !neu->Wirtsfenster) return;
    // The new window comes up with its caption, the status line with the number of views.
    neu->StatusAktualisieren(true);
    neu->Wirtsfenster->Show();
}

// Builds the backup name as the backup directory plus the file's path below the firm directory, so
// files of the same name in different year directories do not share a backup.
std::string tKalmorenEditor::SicherungsdateinameErmitteln() {
    const std::string verzeichnis = Notebookdaten2.AutoBackupVerzeichnis.empty() ? std::string()
                                                                                  : AutobackupVerzeichnisErmitteln();
    if (verzeichnis.empty() || verzeichnis == "/") {
        // No directory set: this editor keeps no automatic backup.
        Sicherung.SicherungAktiv = false;
        return {};
    }
    // The user's copy of a file and the file itself have one backup.
    std::string name = FirmendateiRelativ(DateinameLesen());
    std::string firma = FirmenverzeichnisErmitteln();
    // The closing slash makes the comparison stop at a directory boundary: without it a firm
    // directory "/KM/A" would also match "/KM/AB/X.TXT".
    if (!firma.empty() && firma.back() != '/') firma += '/';
    // Case is ignored for the comparison alone; the name keeps its own spelling. Cutting by
    // firma.size() relies on the conversion to capitals leaving the length unchanged.
    if (!firma.empty() && InGrossbuchstabenMitUmlauten(name).starts_with(InGrossbuchstabenMitUmlauten(firma)))
        name = name.substr(firma.size());
    while (!name.empty() && name.front() == '/') name.erase(0, 1);
    // No separator is added here, so the directory has to end with one already.
    return verzeichnis + name;
}

// ---- Colouring ----

tSyntaxfaerber& tKalmorenEditor::Faerber() {
    // The window list sets the type after construction; the colourer follows it.
    if (!Faerber_ || FaerberTyp_ != Editortyp) {
        // A new colourer starts without the line states and element names of the old one, so names
        // given to it before the type changed have to be set again.
        Faerber_ = std::make_unique<tSyntaxfaerber>(Editortyp, Zeilen_);
        FaerberTyp_ = Editortyp;
    }
    return *Faerber_;
}

void tKalmorenEditor::SteuerzeichenFaerben(PLine zeile, std::vector<TColorIndex>& farben, std::int32_t erste,
                                           std::int32_t letzte) {
    // Page view gets no colouring of the editor type. Lines without a valid number are skipped
    // below as well, since the colourer finds its text by line number.
    if (zeile && !Seitenansicht && erste >= 1 && letzte >= erste) {
        tSyntaxfaerber& faerber = Faerber();
        // Account source and dialog line are handed over at each painting because both can change
        // between two paintings while the colourer lives on.
        faerber.KontenquelleSetzen(EditorKontenquelle ? EditorKontenquelle() : nullptr);
        faerber.BuchungsdialogzeileSetzen(Buchungsdialogzeile);
        const std::int32_t n = ZeilennummerErmitteln(zeile);
        const tToenung toenen = [this, zeile, erste, letzte](std::vector<TColorIndex>& f) {
            IfZeileEinfaerben(zeile, f, erste, letzte);
        };
        if (n > 0) faerber.ZeileFaerben(n, farben, erste, letzte, toenen);
    }
    TNotMEditor::SteuerzeichenFaerben(zeile, farben, erste, letzte);
}

// In a chart of accounts the nesting level comes from the colourer, which works it out from the
// text; a line without a number has level 0. Other types use the base's levels.
std::int32_t tKalmorenEditor::IfEbene(PLine zeile) {
    if (Editortyp == EditortypKontenplan) {
        const std::int32_t n = ZeilennummerErmitteln(zeile);
        return n > 0 ? Faerber().KontplanEbeneAn(n) : 0;
    }
    return TNotMEditor::IfEbene(zeile);
}

void tKalmorenEditor::FaerbungErneuern() {
    if (!Dokument) return;
    // Each view has its own colourer, so all have to be cleared. Faerber_ is tested directly
    // because calling Faerber() would build a colourer merely to empty it.
    for (TEditor* ansicht : Dokument->Ansichten)
        if (auto* k = dynamic_cast<tKalmorenEditor*>(ansicht); k && k->Faerber_) k->Faerber_->AllesVergessen();
    AlleAnsichtenNeuZeichnen();
}

void tKalmorenEditor::FaerbungVergessenAb(std::int32_t n) {
    // Skipped while loading: DateiLaden clears the colourers of all views once the text is
    // complete, which spares one pass over the views for each line read.
    if (!Dokument || Laedt) return;
    for (TEditor* ansicht : Dokument->Ansichten)
        if (auto* k = dynamic_cast<tKalmorenEditor*>(ansicht); k && k->Faerber_) k->Faerber_->AbZeileVergessen(n);
}

void tKalmorenEditor::FaerbungVergessenAb(PLine zeile) {
    if (!Dokument || Laedt || !zeile) return;
    FaerbungVergessenAb(std::max(1, ZeilennummerErmitteln(zeile)));
}

PLine tKalmorenEditor::ZeileAnlegen(PLine nach) {
    PLine neu = TNotMEditor::ZeileAnlegen(nach);
    if (!Laedt) FaerbungVergessenAb(nach ? nach : neu);
    return neu;
}

PLine tKalmorenEditor::ZeileEntfernen(PLine zeile) {
    if (!Laedt && zeile) FaerbungVergessenAb(zeile->Vorgaenger ? zeile->Vorgaenger : zeile);
    return TNotMEditor::ZeileEntfernen(zeile);
}

void tKalmorenEditor::ZeilentextSpeichern(PLine zeile, std::string_view text) {
    TNotMEditor::ZeilentextSpeichern(zeile, text);
    if (!Laedt) FaerbungVergessenAb(zeile);
}

std::int32_t tKalmorenEditor::ZeileGeaendert(PLine zeile) {
    FaerbungVergessenAb(zeile);
    return TNotMEditor::ZeileGeaendert(zeile);
}

void tKalmorenEditor::Rueckgaengig() {
    TNotMEditor::Rueckgaengig();
    // Undoing a step can touch lines anywhere in the text, so the whole document is coloured
    // afresh; the same goes for Wiederherstellen.
    FaerbungVergessenAb(1);
}

void tKalmorenEditor::Wiederherstellen() {
    TNotMEditor::Wiederherstellen();
    FaerbungVergessenAb(1);
}

// Colours the cursor line into scratch arrays as if it were being painted and reads the foreground
// entry at the cursor column. Returns 0 when there is no cursor line.
std::uint8_t tKalmorenEditor::KlasseAmCursor() {
    PLine zeile = Cursorzeile ? Cursorzeile : ZeileNachNummer(Zeilennummer);
    if (!zeile) return 0;
    // The cursor may stand beyond the end of the text. With column 10 in a line of 4 characters
    // the range runs to 10 and the arrays get 12 entries, so index 10 exists; columns count from
    // 1.
    const std::int32_t letzte = std::max<std::int32_t>(Spalte, Zeilenlaenge(zeile));
    std::vector<TColorIndex> farben(static_cast<std::size_t>(letzte) + 2);
    std::vector<std::uint8_t> attribute(farben.size());
    SpaltenfarbenErmitteln(zeile, farben, attribute, 1, letzte);
    return farben[static_cast<std::size_t>(std::clamp<std::int32_t>(Spalte, 1, letzte))].Vordergrund;
}

void tKalmorenEditor::ElementnamenSetzen(std::vector<std::string> namen) {
    Faerber().ElementnamenSetzen(std::move(namen));
}

// ---- Files ----

bool tKalmorenEditor::DateiLaden(const std::string& name) {
    const std::string gross = InGrossbuchstabenMitUmlauten(name);
    // The search covers the whole name in capitals, so ".html" matches ".HTM" and case makes no
    // difference. The flag is set before the load and is not taken back here for other names.
    if (gross.find(".XML") != std::string::npos || gross.find(".HTM") != std::string::npos)
        Dokumentfelder().AuszeichnungFaerben = true;
    // Keeps the line operations called during the load from voiding colours one by one. It must be
    // false again before editing, or changed lines would keep their old colours.
    Laedt = true;
    const bool ok = TNotMEditor::DateiLaden(name);
    Laedt = false;
    // Every run writes journals and outputs anew, so an edit there would be lost: the
    // window only shows them, after a reload (which decides the state anew) as well.
    if (ok && (Editortyp == EditortypJournal || Editortyp == EditortypAusgabe)) NurLesenSetzen(true);
    // Runs after a failed load too, since the text may have been changed by then.
    for (TEditor* ansicht : Dokument->Ansichten)
        if (auto* k = dynamic_cast<tKalmorenEditor*>(ansicht); k && k->Faerber_) k->Faerber_->AllesVergessen();
    return ok;
}

bool tKalmorenEditor::DateiNeuLaden() {
    // While a booking dialog edits a line of this file the text stays as it is; the
    // file watch reloads it once the dialog has closed.
    if (BuchungsdialogOffenFuer(*this) || IndividuellerDialogOffenFuer(*this)) return false;
    const bool ok = TNotMEditor::DateiNeuLaden();
    // The same callback as after a save: in both cases the text in the window and the file have
    // just been brought together.
    if (ok && EditorVerbindungen.NachSpeichern) EditorVerbindungen.NachSpeichern(*this);
    return ok;
}

// Both refusals come before the name is touched, so a refused save leaves the document as it was.
// False means refused, no target name, or a failed write.
bool tKalmorenEditor::DateiSpeichern(const std::string& name) {
    if (Editortyp == EditortypKontenplan && EditorVerbindungen.Buchungsdialog && EditorVerbindungen.Buchungsdialog()) {
        FrageZeigen(std::string("Der Kontenplan darf bei geöffnetem Buchungsdialog nicht gespeichert werden!"_cp),
                    mtWarning, mbOK);
        return false;
    }
    // The editor is read-only only while a dialog edits one of its lines: that is what
    // the user is told, not that the file were write-protected.
    if (NurLesenDurchDialog() && name == DateinameLesen()) {
        FrageZeigen(std::string("Die Datei kann erst gespeichert werden, wenn der Buchungsdialog geschlossen ist. "
                                "Bitte übertragen oder verwerfen Sie zuerst die Buchung im Buchungsdialog."_cp),
                    mtWarning, mbOK);
        return false;
    }
    // The editor may hold the program directory's file: the user's changes belong into
    // the user-data directory, whose year or dialog directory may not exist yet.
    const std::string ziel = FirmendateiSchreibname(name);
    if (ziel.empty()) return false;
    // The document takes the redirected name before writing, so later saves, the caption and the
    // file checks refer to the file that is really written.
    if (ziel != DateinameLesen()) DateinameSetzen(ziel);
    const bool ok = TNotMEditor::DateiSpeichern(ziel);
    if (ok && EditorVerbindungen.NachSpeichern) EditorVerbindungen.NachSpeichern(*this);
    return ok;
}

bool tKalmorenEditor::Speichern() {
    return DateiSpeichern(DateinameLesen());
}

bool tKalmorenEditor::SichernUnterDialog() {
    std::unique_ptr<tSibSaveDialog> dialog(DateiSpeichernDialogErzeugen(this));
    dialog->Title = "Textdatei unter anderem Namen sichern";
    dialog->DefaultExt = "TXT";
    dialog->Filter.clear();
    dialog->AddFilter("Textdatei", "*.TXT");
    dialog->FileName = DateinameLesen();
    if (!dialog->Execute()) return false;
    // The old name has to be read before the save, which can change it. Umbenannt then gets the
    // name the document has afterwards, which may differ from the one typed when the save was
    // redirected.
    const std::string alt = DateinameLesen();
    const std::string neu = dialog->DateinameLesen();
    if (!SpeichernUnter(neu)) return false;
    if (EditorVerbindungen.Umbenannt) EditorVerbindungen.Umbenannt(*this, alt, DateinameLesen());
    StatusAktualisieren(true);
    return true;
}

void tKalmorenEditor::JahrOeffnen(std::int32_t richtung) {
    const std::string name = DateinameLesen();
    std::string andere = JahresdateiName(name, richtung);
    // An unchanged name means that the path has no two-digit directory, so there is no other year
    // to open.
    if (andere == name) return;
    std::error_code fehler;
    // With the error code passed in, a path that cannot be examined counts as missing instead of
    // throwing an exception.
    bool vorhanden = std::filesystem::exists(DateinameZuUtf8(andere), fehler);
    if (!vorhanden && ImProgrammverzeichnis()) {
        // Beside the user's copy of a shared program directory's file the other year's
        // file may still be only the program directory's.
        const std::string relativ = FirmendateiRelativ(andere);
        vorhanden = !PfadIstAbsolut(relativ) && FirmendateiVorhanden(relativ);
        if (vorhanden) andere = relativ;
    }
    if (!vorhanden) {
        // A missing file is reported for the previous year alone; for the following year the
        // command ends silently.
        if (richtung < 0)
            FrageZeigen(std::string("Es gibt keine entsprechende Datei ") + andere +
                            std::string(" für das Vorjahr."_cp),
                        mtInformation, mbOK);
        return;
    }
    if (!EditorVerbindungen.DateiAktivieren) return;
    tKalmorenEditor* neu = EditorVerbindungen.DateiAktivieren(andere, 1, Editortyp, Programmnummer);
    // The window is shifted by 25 down and 25 to the left or right according to the direction, so
    // both years stay visible. If this same editor comes back, it must not be moved.
    if (neu && neu != this && neu->Wirtsfenster && Wirtsfenster)
        neu->Wirtsfenster->GrenzenSetzen(Wirtsfenster->Links() + (richtung < 0 ? -25 : 25),
                                         Wirtsfenster->Oben() + 25, Wirtsfenster->Breite(),
                                         Wirtsfenster->Hoehe());
}

// ---- Tick ----

void tKalmorenEditor::Zeittakt() {
    // The work in this block concerns the window the user is in; the base's tick and the
    // suggestion list below run for unfocused editors too.
    if (HatFokus()) {
        if (EditorVerbindungen.Fokusfenster) EditorVerbindungen.Fokusfenster(*this);
        // The search-word box steps through the hits of the editor used last.
        if (Wirtsfenster) SuchwortZielfenster = Wirtsfenster->Handle();
        if (!Beschaeftigt && Editortyp == EditortypBuchungen && EditorVerbindungen.Buchungsdialog &&
            EditorVerbindungen.BuchungsdialogGehoertZu) {
            tFormular* dialog = EditorVerbindungen.Buchungsdialog();
            // Raised only: activating it would take the focus the editor has, and the
            // next tick of the dialog's editor would take it back.
            if (dialog && dialog->Sichtbar() && EditorVerbindungen.BuchungsdialogGehoertZu(*this)) dialog->Anheben();
        }
        HauptfensterBefehlPosten(Botschaft::HauptfensterObenKlein);
        // The menu bar, unlike the popup, is not brought up to date before it opens: it
        // follows the text, the marked block and the clipboard here, in the window the
        // user works in.
        if (Hauptmenue) MenuepunkteAktualisieren(nullptr);
    }
    TNotMEditor::Zeittakt();
    VorschlaegeImTakt();
}

// ---- Keys ----

void tKalmorenEditor::TextEintippen(std::string_view text) {
    for (char c : text) {
        // ZeichenEingabe takes its character by reference and may alter it, so it gets a copy and
        // the caller's text stays as it is.
        char zeichen = c;
        ZeichenEingabe(zeichen, 1);
    }
}

bool tKalmorenEditor::WordstarZusatztaste(tTastencode& code) {
    switch (code) {
        case TastencodeCtrl + 'B': BefehlAusfuehren(tEditorbefehl::BuchungszeileZentrieren, 0); return true;
        case PraefixStrgO + 'E': BefehlAusfuehren(tEditorbefehl::SchriftNaechste, 0); return true;
        case PraefixStrgO + 'R': BefehlAusfuehren(tEditorbefehl::SchriftVorherige, 0); return true;
        default: return false;
    }
}

bool tKalmorenEditor::CuaZusatztaste(tTastencode code, bool rest) {
    switch (code) {
        case TastencodeCtrl + 'B': BefehlAusfuehren(tEditorbefehl::BuchungszeileZentrieren, 0); return true;
        case TastencodeCtrl + 'D': BefehlAusfuehren(tEditorbefehl::SchriftVorherige, 0); return true;
        case TastencodeCtrl + 'E': BefehlAusfuehren(tEditorbefehl::SchriftNaechste, 0); return true;
        default: return TNotMEditor::CuaZusatztaste(code, rest);
    }
}

// Tries the suggestion list first, then the keys of this editor, then the main window's function
// keys and last the base. Setting `code` to 0 marks the key as used up; a key passed to the base
// keeps whatever the base leaves in it.
void tKalmorenEditor::TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) {
    constexpr tTastencode F1 = VK_F1;
    const bool skript = Editortyp == EditortypSkript;
    if (VorschlagstasteAuswerten(code)) {
        code = 0;
        return;
    }
    // Function key codes follow one another, so F1 + 1 is F2, F1 + 5 is F6 and F1 + 10 is F11;
    // with TastencodeCtrl added they stand for the same keys with Ctrl.
    if (code == F1 + 1) {
        Speichern();
    } else if (code == TastencodeCtrl + F1 + 4) {
        SyntaxfarbeAendern();
    } else if (code == TastencodeCtrl + F1 + 8 && skript) {
        BefehlAusfuehren(tEditorbefehl::SkriptStarten, 0);
    } else if ((code == F1 + 5 || code == TastencodeCtrl + F1) && skript) {
        BefehlAusfuehren(tEditorbefehl::HilfeBegriff, 0);
    } else if (code == TastencodeCtrl + F1 + 10 && Editortyp == EditortypBuchungen) {
        BefehlAusfuehren(tEditorbefehl::Buchungsauswahl, 0);
    } else if (code == F1) {
        // The editor's own page; a script word's topic is on F6 and Ctrl+F1.
        if (HilfethemaOeffnen) HilfethemaOeffnen(EditorHilfethema);
    } else if (code == F1 + 2 && skript) {
        HauptfensterBefehlPosten(Botschaft::SkriptSuchenDialog);
    } else if (!FunktionstasteAuswerten(code)) {
        // Here the base alone decides about `code`, hence the return before it is cleared.
        TNotMEditor::TasteGedrueckt(code, wiederholung);
        return;
    }
    code = 0;
}

}  // namespace km

namespace km {

tKalmorenEditor* EditorfensterErzeugen(tKomponente* besitzer, std::int32_t editortyp, tKalmorenEditor* dokumentVon) {
    auto* fenster = Erzeugen<tEditorForm>(besitzer);
    fenster->HandleSicherstellen();
    auto* editor = Erzeugen<tKalmorenEditor>(fenster);
    editor->HandleSicherstellen();
    editor->Editortyp = editortyp;
    // The copied values must be set after the editor's set-up, as SetupComponent resets Unterart
    // to 1 and Buchungsdialogzeile to 0.
    if (dokumentVon) {
        editor->Programmnummer = dokumentVon->Programmnummer;
        editor->Unterart = dokumentVon->Unterart;
        editor->Buchungsjahr = dokumentVon->Buchungsjahr;
        editor->Buchungsdialogzeile = dokumentVon->Buchungsdialogzeile;
        dokumentVon->WeitereAnsichtEinrichten(*editor);
        // The view shows the text in the font of the view it came from; it has none of
        // its own, and a view without a font paints no line.
        editor->SchriftAnwenden(dokumentVon->Schrifttabelle.GewaehlteSchrift);
    } else {
        editor->DokumentInitialisieren();
        editor->AnsichtInitialisieren(*editor);
    }
    return editor;
}

}  // namespace km

namespace km {

void tKalmorenEditor::NurLesenSetzen(bool nurLesen) {
    TNotMEditor::NurLesenSetzen(nurLesen);
    // Puts the normal colour back after the base call. The dialog session must already carry its
    // flag when this is called, or NurLesenDurchDialog returns false and the colour is left as the
    // base set it.
    if (nurLesen && NurLesenDurchDialog()) ControlfarbeSetzen(Normalfarbe);
}

// Looks through the standard dialog's session and those of the individual dialogs; one that names
// this editor and has the flag set is enough.
bool tKalmorenEditor::NurLesenDurchDialog() const {
    if (Buchungsdialogsitzung.Editor == this && Buchungsdialogsitzung.NurLesenDurchDialog) return true;
    for (const tIndividuellerDialog& s : IndividuelleDialoge)
        if (s.Editor == this && s.NurLesenDurchDialog) return true;
    return false;
}

bool tKalmorenEditor::DarfSchliessen() {
    if (BuchungsdialogOffenFuer(*this) || IndividuellerDialogOffenFuer(*this)) {
        FrageZeigen(std::string("Bitte schließen Sie zuerst den Buchungsdialog"_cp), mtWarning, mbOK);
        return false;
    }
    if (!TNotMEditor::DarfSchliessen()) return false;
    // A further window leaves its document and goes: merely hidden it would still count
    // as a view in the status line of the windows left.
    if (Dokument && !IstDokumenteigentuemer()) {
        // The other views are collected beforehand because they are reached through Dokument,
        // which this editor is about to leave.
        std::vector<tKalmorenEditor*> andere;
        for (TEditor* ansicht : Dokument->Ansichten)
            if (auto* k = dynamic_cast<tKalmorenEditor*>(ansicht); k && k != this) andere.push_back(k);
        if (AnsichtAbmelden()) {
            // Forced, because neither position nor modified flag has changed in those windows and
            // StatusAktualisieren would otherwise keep the old number of views.
            for (tKalmorenEditor* ansicht : andere) ansicht->StatusAktualisieren(true);
            if (Wirtsfenster) Wirtsfenster->Freigeben();
        }
    }
    return true;
}

}  // namespace km
