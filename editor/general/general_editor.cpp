// The general editor's frame: set-up, the timer, the wrap column, mouse, wheel and
// pointer shape, the soft-wrap switch, the snapshot, and the path routines.
#include "editor/general/general_editor.h"

#include <unistd.h>

#include <algorithm>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "editor/document/case_conversion.h"
#include "editor/view/markup_colours.h"
#include "editor/files/word_import.h"
#include "forms/dialogs.h"
#include "forms/language.h"

namespace km {

// ---- Timer ----

tGeneralTimer::tGeneralTimer(TGeneralEditor& editor) : tVuvurTimer(&editor), editor_(editor) {}

// While a tick is still running, a second one is dropped rather than queued, so Zeittakt is never
// entered twice and its counters simply miss those ticks.
void tGeneralTimer::Zeitschritt() {
    // A question the tick asks runs a nested message loop in which further ticks arrive.
    if (Beschaeftigt) return;
    Beschaeftigt = true;
    editor_.Zeittakt();
    Beschaeftigt = false;
}

// ---- Construction and set-up ----

TGeneralEditor::TGeneralEditor(tKomponente* besitzer) : TWrapEditor(besitzer) {}

TGeneralEditor::~TGeneralEditor() {
    // The timer goes first: no tick may reach a half-destroyed editor.
    Zeitgeber.reset();
}

// The list of deleted texts is freed only once the base agrees to close. After a refusal the
// editor lives on and can still put its deleted texts back.
bool TGeneralEditor::DarfSchliessen() {
    const bool darf = TWrapEditor::DarfSchliessen();
    if (darf) Muell.MuellListeFreigeben();
    return darf;
}

// ---- File watch, write lock and backup ----

bool TGeneralEditor::DateiLaden(const std::string& name) {
    VorDemLaden(name);
    // An empty file never reaches the read hook: it must not inherit the forms the
    // file read before it had.
    WordKonvertiert = false;
    // Zeilenende and WordKonvertiert are what the read hook NachDateiLesen hands back to this
    // method: preset here, filled during the base load, and copied into the document's fields only
    // after success. A failed load therefore leaves those document fields as they were.
    Zeilenende = fr_PC;
    if (!TWrapEditor::DateiLaden(name)) return false;
    // The lock is taken, and the file's version recorded, as soon as the text is in.
    NurLesenSetzen(Wache.NachLaden(*this, DateinameLesen(), WordKonvertiert));
    Dokumentfelder().AuszeichnungFaerben = AuszeichnungErmitteln(DateinameLesen());
    Dokumentfelder().DokumentWordKonvertiert = WordKonvertiert;
    ZeilenendeSetzen(Zeilenende);
    SuchwoerterAusEingabefeld();
    return true;
}

// The template goes through the complete load, and only then does the editor take the new name. If
// the load fails, the name is not changed.
bool TGeneralEditor::VorlageAlsNeueDateiLaden(const std::string& vorlage, const std::string& name) {
    if (!DateiLaden(vorlage)) return false;
    DateinameSetzen(name);
    // Taking the new file's lock lets go of the template's.
    NurLesenSetzen(Wache.NachLaden(*this, DateinameLesen(), WordKonvertiert));
    return true;
}

// ---- Line ends and Word import ----

void TGeneralEditor::NachDateiLesen(tTextblock& block) {
    DateiformNachLesen(*this, block, ZeilenendenWandeln, WordErkennen, WordAnsiAnzeigen, WordKonvertiert,
                       Zeilenende);
}

// The line end comes from the document's fields, not from this view's Zeilenende, so it makes no
// difference which view of a shared document does the saving.
void TGeneralEditor::VorDateiSchreiben(tTextblock& text) {
    if (ZeilenendenWandeln) ZeilenendenSchreiben(text, Dokumentfelder().DokumentZeilenende);
}

bool TGeneralEditor::DateiSpeichern(const std::string& name) {
    // A read-only editor may save its text under another name, never over its own file.
    if (NurLesenPruefen() && name == DateinameLesen()) {
        std::string text;
        if (Dokumentfelder().DokumentWordKonvertiert)
            MeldungDocNurLesen(text);
        else
            MeldungSchreibgeschuetzt(text);
        FrageZeigen(text, mtError, mbOK);
        return false;
    }
    // A code-page command typed into the first line decides how the file is written.
    PunktFormat(*this, ZeilentextLesen(1));
    // The file watch hears of the result either way, but the backup is told only of a successful
    // save.
    const bool ok = TWrapEditor::DateiSpeichern(name);
    Wache.NachSpeichern(name, ok);
    if (ok) Sicherung.Gespeichert();
    return ok;
}

// The name is completed first, because the watch, the markup check and the base must all work on
// the same full path. The watch is called before and after the save, the second time with the
// result, and its answer says whether this editor may write the new file.
bool TGeneralEditor::SpeichernUnter(const std::string& name) {
    const std::string voll = VollerName(name);
    Wache.VorSpeichernUnter(*this, voll);
    tDokumentfelder& felder = Dokumentfelder();
    const bool wordKonvertiert = felder.DokumentWordKonvertiert;
    // A text converted from a Word document may be saved under a new name.
    felder.DokumentWordKonvertiert = false;
    felder.AuszeichnungFaerben = AuszeichnungErmitteln(voll);
    const bool ok = TWrapEditor::SpeichernUnter(voll);
    const bool schreibbar = Wache.NachSpeichernUnter(*this, voll, ok);
    if (!ok) {
        felder.DokumentWordKonvertiert = wordKonvertiert;
        return false;
    }
    // NeuerDateiname lifts the read-only state, so a refused lock has to be applied after it. In
    // the opposite order the editor would be writable without holding the file.
    NeuerDateiname();
    // Another editor holds the new file: this one waits read-only until it lets go.
    if (!schreibbar) NurLesenSetzen(true);
    return true;
}

void TGeneralEditor::NeuerDateiname() {
    VorDemLaden(DateinameLesen());
    ZeilenendeSetzen(fr_PC);
    NurLesenSetzen(false);
    tDokumentfelder& felder = Dokumentfelder();
    felder.DokumentWordKonvertiert = false;
    felder.AuszeichnungFaerben = false;
}

// Without file locks, or when read-only, there is nothing to hand over. Changed text is saved
// first, and if that save fails the right to write is kept, so unsaved work never sits in an
// editor that has given up its file.
void TGeneralEditor::SchreibrechtAbgeben() {
    if (!DateisperreVerwenden() || NurLesenPruefen()) return;
    if (GeaendertLesen() && !DateiSpeichern(DateinameLesen())) return;
    Wache.SchreibrechtAbgeben(*this);
}

// The watch ends only after the base has agreed to close; if the user cancels, the file stays
// watched.
bool TGeneralEditor::SchliessenAbfragen() {
    const bool darf = TWrapEditor::SchliessenAbfragen();
    if (darf) Wache.Schliessen();
    return darf;
}

// Up to 300 characters are accepted unseen. Of longer texts the first 300 are sampled, and more
// than 150 of them must be ASCII letters or digits: 151 pass, 150 lead to the question. Blanks,
// punctuation and umlauts do not count. Any answer but Yes rejects the file.
bool TGeneralEditor::DateitextAnnehmen(const tTextblock& block) {
    // The block ends with its closing zero.
    const std::string_view text(block.data(), block.empty() ? 0 : block.size() - 1);
    if (text.size() <= 300) return true;
    const std::string_view anfang = text.substr(0, 300);
    std::int32_t zeichen = 0;
    for (char c : anfang)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ++zeichen;
    // A PDF file starts with a readable header but is no text.
    if (zeichen > 150 && !anfang.starts_with("%PDF-")) return true;
    std::string frage;
    MeldungKeineTextdatei(frage);
    return FrageZeigen(frage, mtWarning, mbYesNo) == mrYes;
}

void TGeneralEditor::PruefintervallSetzen(std::int32_t stufe) {
    Wache.Pruefintervall = PruefintervallFuerStufe(stufe, Wache.Pruefintervall);
}

std::string TGeneralEditor::WacheDateiname() const {
    return DateinameLesen();
}

bool TGeneralEditor::WacheGeaendert() const {
    return GeaendertLesen();
}

bool TGeneralEditor::WacheAenderungUebernehmen() {
    std::string text;
    MeldungDateiGeaendert(text);
    return FrageZeigen(text, mtWarning, mbYesNo) == mrYes;
}

std::string TGeneralEditor::SicherungsdateinameErmitteln() {
    std::string datenverzeichnis;
    DatenverzeichnisErmitteln(datenverzeichnis);
    // The km:: prefix is needed: inside the class the plain name finds this method, which hides
    // the free function of the same name.
    return km::SicherungsdateinameErmitteln(Sicherung.Sicherungsdatei, DateinameLesen(), UnbenanntLesen(),
                                            datenverzeichnis);
}

bool TGeneralEditor::SicherungskopieSchreiben() {
    // A read-only editor has nothing of its own to keep.
    if (NurLesenPruefen()) return false;
    const std::string name = SicherungsdateinameErmitteln();
    if (name.empty()) return false;
    tTextblock block;
    // A false result with an empty block is taken as an empty document and still written as an
    // empty copy; only a false result with something in the block counts as a failure. The last
    // byte of a filled block is its closing zero, which the next line leaves out.
    if (!GesamttextHolen(block) && !block.empty()) return false;
    const std::string_view text = block.empty() ? std::string_view() : std::string_view(block.data(), block.size() - 1);
    const tSicherungsergebnis ergebnis = km::SicherungskopieSchreiben(name, text);
    if (!ergebnis.Fehlermeldung.empty()) StatustextZeigen(ergebnis.Fehlermeldung);
    return ergebnis.Geschrieben;
}

void TGeneralEditor::AutosaveZaehlen() {
    // Every command that changes the text passes here, typing or not.
    Sicherung.Aenderung();
    TWrapEditor::AutosaveZaehlen();
}

void TGeneralEditor::FarbeSetzen(std::int32_t nummer, tFarbe farbe) {
    // Colours from 7 on are one table for all general editors.
    if (nummer >= 7 && nummer <= 255) {
        ZusatzfarbeSetzen(nummer, farbe);
        Invalidieren();
        return;
    }
    TWrapEditor::FarbeSetzen(nummer, farbe);
}

// The bounds must match those in FarbeSetzen, or a colour would be stored in one table and read
// from another. Index 6 goes to the base in both methods, index 7 to the shared table.
tFarbe TGeneralEditor::FarbeZuIndex(std::int32_t index) const {
    if (index >= 7 && index <= 255) return ZusatzfarbeLesen(index);
    return TWrapEditor::FarbeZuIndex(index);
}

void TGeneralEditor::SetupComponent() {
    TWrapEditor::SetupComponent();
    Beschaeftigt = true;
    SpaltenPruefen = true;
    WordAnsiAnzeigen = true;
    Schrifttabelle.GewaehlteSchrift = 0;
    for (tEditorFont& schrift : Schrifttabelle.Schriften) schrift.Schriftobjekte = {};
    Kommentarzeichen = "..";
    Satzzeichenmodus = 2;
    Schreibschutzfarbe = 0xD3D3D3;
    NormalfarbeSetzen(0xFFFFFF);
    EinfuegungMarkiertLassen = true;
    EinfuegungCursorAmAnfang = false;
    KlickHebtLeerblockAuf = false;
    BlockkopieUnmarkiert = false;
    EntfLaesstBlock = false;
    SuchwortUebernehmen = false;
    SteuerzeichenZeigen = false;
    ZeilenendenWandeln = false;
    WordErkennen = false;
    Zeilenmarkierung = false;
    ShiftMitStrgIgnorieren = true;
    // Dropping the timer here means no tick comes while the fields are being set; SetupShow finds
    // the pointer empty and creates a new one.
    Zeitgeber.reset();
    SpaltensummeGueltig = false;
    const std::string schriftdatei = SchriftdateiName();
    // The font file is checked before it is read into the table, whose chosen number and font
    // objects were cleared above.
    SchriftdateiPruefen(schriftdatei);
    SchriftlisteLesen(Schrifttabelle, schriftdatei);
    Wache.DateiUeberwachen = false;
    Wache.Pruefintervall = 8;
    Wache.Dateizeit = {};
    Muell.MuellListeFreigeben();
    BlockmarkierungLaeuft = false;
    MaustasteGedrueckt = false;
    Takte = RuheTakte = TakteSeitZeichen = TakteSeitMausbewegung = 0;
    Positionsmarke = false;
    PositionsmarkeKreuz = true;
    StandardfarbenSetzen();
    Sicherung = tAutoSicherung{};
    Beschaeftigt = false;
}

void TGeneralEditor::SetupShow() {
    TWrapEditor::SetupShow();
    Beschaeftigt = true;
    Zahlzeichen = ZahlzeichenBilden(Tausendertrennzeichen(), Dezimaltrennzeichen());
    if (Dokument) UndogrenzeSetzen(1000);
    // SetupShow may run more than once. The timer is made only the first time, so a later call
    // neither restarts it nor sets Takte back to zero. It is switched on last, after its interval
    // and its flag are set.
    if (!Zeitgeber) {
        Zeitgeber = std::make_unique<tGeneralTimer>(*this);
        Zeitgeber->IntervallSetzen(250);
        Zeitgeber->Beschaeftigt = false;
        Takte = 0;
        Zeitgeber->AktivSetzen(true);
    }
    Beschaeftigt = false;
}

// Several views can show one document, and the fields that belong to the document live in the
// editor that owns it. A second view therefore gets the owner's fields, so both see the same
// values. If there is no document, no owner, or an owner of another editor class, the view uses
// its own. The reference points into the owner and must not be kept beyond its life.
TGeneralEditor::tDokumentfelder& TGeneralEditor::Dokumentfelder() {
    if (Dokument && Dokument->Eigentuemer && Dokument->Eigentuemer != this)
        if (auto* besitzer = dynamic_cast<TGeneralEditor*>(Dokument->Eigentuemer)) return besitzer->eigeneDokumentfelder_;
    return eigeneDokumentfelder_;
}

void TGeneralEditor::DokumentInitialisieren() {
    TWrapEditor::DokumentInitialisieren();
    eigeneDokumentfelder_.DokumentZeilenende = fr_PC;
    eigeneDokumentfelder_.Suchwortzustand = {};
}

void TGeneralEditor::AnsichtInitialisieren(TEditor& eigentuemer) {
    TWrapEditor::AnsichtInitialisieren(eigentuemer);
    // The view starts with the line end of the document it shows, which for a second view is the
    // owner's value.
    Zeilenende = Dokumentfelder().DokumentZeilenende;
    VorherigePosition = {1, 1};
}

// ---- Wrap column ----

void TGeneralEditor::VorUmbruch(PLine /*zeile*/) {
    // With soft wrap off, lines still break at column 250. ZeilenumbruchSetzen makes the same
    // choice, and the two must agree, or the column it compares would not be the one used for
    // wrapping.
    Umbruchspalte = Dokumentfelder().Zeilenumbruch ? Fensterumbruchbreite : 250;
}

void TGeneralEditor::ZeilenumbruchSetzen(bool an) {
    tDokumentfelder& felder = Dokumentfelder();
    if (felder.Zeilenumbruch == an) return;
    felder.Zeilenumbruch = an;
    // Fensterumbruchbreite is computed afresh before it is read below. With a window width of 80,
    // switching off moves the column from 80 to 250 and wraps everything again; were the width
    // itself 250, the text would stay as it is.
    FensterbreiteBerechnen();
    Umbruchspalte = an ? Fensterumbruchbreite : 250;
    ScrollbarsAnpassen();
    // A switch that leaves the column where the text stands changes nothing.
    if (Umbruchspalte != TextUmbruchspalte) AllesUmbrechen();
}

// ---- Operations of the table with their own work here ----

void TGeneralEditor::NormalfarbeSetzen(tFarbe farbe) {
    Normalfarbe = farbe;
    StandardfarbenSetzen();
    BlockfarbenSetzen();
}

void TGeneralEditor::SchriftNummerWaehlen(std::int32_t& eintrag, std::int32_t nummer) {
    eintrag = nummer;
    SchriftInAllenAnsichten(nummer);
}

// This view comes first and is then skipped in the loop, so it gets the font once. The others are
// called through SchriftAnwenden, because calling this method on them would send the views round
// in a circle. Views of another editor class are passed over.
void TGeneralEditor::SchriftInAllenAnsichten(std::int32_t nummer) {
    SchriftAnwenden(nummer);
    if (!Dokument) return;
    for (TEditor* ansicht : Dokument->Ansichten)
        if (ansicht != this)
            if (auto* allgemein = dynamic_cast<TGeneralEditor*>(ansicht)) allgemein->SchriftAnwenden(nummer);
}

tSchrift TGeneralEditor::SchriftWaehlen(std::int32_t n) {
    bool oem = false;
    const tSchrift schrift = km::SchriftWaehlen(Schrifttabelle, n, AnzeigeAnsiLesen(), oem);
    // The current entry is read from the table after the call instead of relying on n. Entries
    // count from 1, so 0 or a number beyond SchriftAnzahl stores nothing.
    const std::int32_t aktuell = Schrifttabelle.AktuelleSchrift;
    if (aktuell >= 1 && aktuell <= Schrifttabelle.SchriftAnzahl)
        Schrifttabelle.Schriften[static_cast<std::size_t>(aktuell)].Schriftobjekte[1] =
            std::make_shared<tSchrift>(schrift);
    return schrift;
}

void TGeneralEditor::SchriftAnwenden(std::int32_t nummer) {
    Schrifttabelle.GewaehlteSchrift = nummer;
    const tSchrift schrift = SchriftWaehlen(nummer);
    // Gives every view of the document the font and recomputes the window's cells.
    SchriftSetzen(&schrift);
    Invalidieren();
    // Another cell width is another wrap width; the same width changes no line.
    FensterbreiteBerechnen();
    // The order matters: the font gives the cell width, the cell width gives the wrap width, and
    // only then can lines be wrapped. The lines belong to the document, so only its owner wraps
    // them, although SchriftInAllenAnsichten comes here for each general editor view.
    if (IstDokumenteigentuemer()) UmbrechenWennBreiteGeaendert();
    SchriftGewechselt(nummer);
}

void TGeneralEditor::VorherigeSchrift(std::int32_t& n) {
    n = km::VorherigeSchrift(Schrifttabelle, n, AnzeigeAnsiLesen());
    SchriftInAllenAnsichten(n);
}

void TGeneralEditor::NaechsteSchrift(std::int32_t& n) {
    n = km::NaechsteSchrift(Schrifttabelle, n, AnzeigeAnsiLesen());
    SchriftInAllenAnsichten(n);
}

void TGeneralEditor::SchriftDialog(std::int32_t& eintrag) {
    // The dialog offers fixed-pitch fonts only: no notice asks the user to pick one.
    auto dialog = std::make_unique<tEditorFontdialog>(this);
    if (!dialog->Execute()) return;
    // The work is done on a copy, so a rejected font or a full table leaves the caller's entry
    // unchanged. Only a new or an already known font reaches the last line, which writes the
    // entry.
    std::int32_t nummer = eintrag;
    switch (SchriftAusDialog(Schrifttabelle, SchriftdateiName(), TextAusUtf8(dialog->Font.Name),
                             dialog->Font.Groesse, nummer)) {
        case tSchriftwahl::Abgelehnt: return;
        case tSchriftwahl::TabelleVoll: MeldungsfensterZeigen(SchrifttabelleVollMeldung(), mtInformation, mbOK); return;
        case tSchriftwahl::Neu:
            SchriftEintragNeu(nummer, false);
            SchriftEintragNeu(nummer, true);
            break;
        case tSchriftwahl::Vorhanden: break;
    }
    SchriftNummerWaehlen(eintrag, nummer);
}

void TGeneralEditor::Zeittakt() {
    ++Takte;
    // The watch may ask the user a question through WacheAenderungUebernehmen; the ticks arriving
    // meanwhile are held off by the flag in Zeitschritt.
    Wache.Zeittakt(*this);
    // The counter is tested before it is raised, so the tick that finds it at 0 leaves the status
    // line alone and the next one updates it.
    if (TakteSeitZeichen > 0) StatusAktualisieren(false);
    ++RuheTakte;
    ++TakteSeitZeichen;
    ++TakteSeitMausbewegung;
    if (Sicherung.Zeittakt(GeaendertLesen())) SicherungskopieSchreiben();
    const bool minimiert = FensterzustandLesen() == tFensterzustand::wsMinimized;
    // Compares with the state of the previous tick, so FensterMinimiert runs once when the window
    // becomes minimised and not again on each tick while it stays so.
    if (minimiert && !Minimiert) FensterMinimiert();
    Minimiert = minimiert;
    Fokussiert = HatFokus();
}

bool TGeneralEditor::DateiNeuLaden() {
    const std::string name = DateinameLesen();
    if (name.empty()) return false;
    const TEditorPos cursor = CursorLesen();
    ZeichnenSperren();
    const bool nurLesen = Dokument->NurLesen;
    // The flag is cleared directly in the document, since the old text has to be deleted even in a
    // read-only editor. Going through NurLesenSetzen would also change the background colour.
    Dokument->NurLesen = false;
    AllesAuswaehlen();
    MarkiertenBlockLoeschen();
    BlockgrenzenLoeschen();
    CursorSetzen({1, 1});
    const bool geladen = DateiLaden(name);
    // A successful load decided the read-only state anew (lock, write protection).
    if (!geladen) Dokument->NurLesen = nurLesen;
    CursorSetzen({std::clamp(cursor.Zeile, 1, ZeilenanzahlLesen()), std::clamp(cursor.Spalte, 1, MaxSpalte)});
    ZeichnenFreigeben();
    AlleAnsichtenNeuZeichnen();
    return geladen;
}

void TGeneralEditor::SpaltenblockUmschalten() {
    AuswahlmodusWechseln();
    StatusAktualisieren(true);
}

void TGeneralEditor::ZeilenendeSetzen(tFileReturnType wert) {
    Dokumentfelder().DokumentZeilenende = wert;
}

void TGeneralEditor::WortAnPosition(std::string& text, PLine zeile, std::int32_t spalte, bool rest) {
    text = km::WortAnPosition(*this, zeile, spalte, rest);
}

void TGeneralEditor::WortInZeile(std::string& text, std::int32_t zeile, std::int32_t spalte, bool rest) {
    WortAnPosition(text, ZeileNachNummer(zeile), spalte, rest);
}

// ---- Deleted-text list ----

void TGeneralEditor::AktuelleZeileLoeschen() {
    // A read-only editor deletes nothing, so it keeps nothing either.
    if (!NurLesenPruefen() && Cursorzeile && Zeilennummer <= ZeilenanzahlLesen()) {
        // Both flags describe the entry about to be stored and are set before it;
        // MuellEintragEinfuegen reads them to decide how the text goes back. All this must happen
        // before the base call, which removes the line.
        Muell.GanzeZeileFolgt = true;
        Muell.AbsatzFolgt = IstAbsatzende(Cursorzeile);
        Muell.MuellEintragAblegen(ZeilentextVon(Cursorzeile));
    }
    TWrapEditor::AktuelleZeileLoeschen();
}

void TGeneralEditor::BisZeilenendeLoeschen() {
    if (NurLesenPruefen() || !Cursorzeile) return TWrapEditor::BisZeilenendeLoeschen();
    const std::string zeile = ZeilentextVon(Cursorzeile);
    Muell.GanzeZeileFolgt = false;
    // Stores the text from the cursor on: in "abcdef" at column 4 that is "def". With the cursor
    // behind the last character, here from column 7, the entry is empty.
    Muell.MuellEintragAblegen(Spalte >= 1 && static_cast<std::size_t>(Spalte) <= zeile.size()
                                  ? std::string_view(zeile).substr(static_cast<std::size_t>(Spalte - 1))
                                  : std::string_view());
    TWrapEditor::BisZeilenendeLoeschen();
    UmbruchPruefen();
}

void TGeneralEditor::MuellEintragEinfuegen() {
    if (NurLesenPruefen() || !Cursorzeile) return;
    std::string text = Muell.MuellEintragHolen();
    const std::int32_t n = Zeilennummer;
    if (Muell.GanzeZeileFolgt) {
        // At column 1 the deleted line goes back as a line of its own in front of the current one,
        // with the paragraph end it had when it was deleted.
        if (Spalte == 1) {
            if (ZeileEinfuegen(n, text) < 0) return;
            AbsatzendeSetzenNr(n, Muell.AbsatzFolgt);
            CursorSetzen({n, 1});
        } else {
            // The line is split at the cursor: the text goes in front of the cut, the rest
            // becomes the next line and keeps the paragraph end the line had.
            const std::string zeile = ZeilentextLesen(n);
            const auto schnitt = std::min<std::size_t>(static_cast<std::size_t>(Spalte - 1), zeile.size());
            std::string vorn = zeile.substr(0, schnitt);
            // With "abc" and the cursor at column 4 the text follows directly; from column 5 on a
            // single blank is put between, however far out the cursor stands.
            if (static_cast<std::size_t>(Spalte) > zeile.size() + 1) vorn += ' ';
            const bool absatz = IstAbsatzendeNr(n);
            // The rest is inserted as the next line before the current line is touched, so if that
            // fails the line is still whole. For "abcdef" at column 4 and the text "XY" the result
            // is "abcXY" and "def".
            if (ZeileEinfuegen(n + 1, zeile.substr(schnitt)) < 0) return;
            ZeilentextSetzen(n, vorn + text);
            AbsatzendeSetzenNr(n + 1, absatz);
            AbsatzendeSetzenNr(n, Muell.AbsatzFolgt);
        }
        AlleAnsichtenNeuZeichnen();
        return;
    }
    if (text.empty()) return;
    std::string zeile = ZeilentextLesen(n);
    // A cursor beyond the end of the line is reached with blanks: "ab" at column 5 becomes four
    // characters long. Without this the insert position would lie outside the string.
    if (zeile.size() < static_cast<std::size_t>(Spalte - 1)) zeile.append(static_cast<std::size_t>(Spalte - 1) - zeile.size(), ' ');
    const auto stelle = static_cast<std::size_t>(Spalte - 1);
    // A word taken back in front of a full stop keeps its blank in front of it.
    if (Satzzeichenmodus == 2 && stelle < zeile.size() && IstSatzzeichen(zeile[stelle]) && text.back() == ' ') {
        text.pop_back();
        if (stelle > 0 && zeile[stelle - 1] != ' ') text.insert(text.begin(), ' ');
    }
    zeile.insert(stelle, text);
    if (zeile.size() > static_cast<std::size_t>(MaxSpalte)) {
        // Never a cut: the text stays in the list and the line as it was.
        FehlerZeigen(Sprachtext(SprachtextZeileZuLang) + ".");
        return;
    }
    ZeilentextSetzen(n, zeile);
    ZeileUeberallNeuZeichnen(Cursorzeile);
    AbsatzUmbrechen(n);
}

// ---- Snapshot ----

void TGeneralEditor::SchnappschussNehmen() {
    // A new snapshot replaces the earlier one. An empty block stands for an empty text, whereas a
    // null pointer means that no snapshot was taken.
    Schnappschuss = std::make_unique<tTextblock>();
    SchnappschussPosition = CursorLesen();
    if (!TextHolen(false, *Schnappschuss)) Schnappschuss->clear();
}

void TGeneralEditor::AufBlockReduzieren() {
    const bool nurLesen = NurLesenPruefen();
    Dokument->NurLesen = false;
    ZeichnenSperren();
    tTextblock block;
    // The marked block must be fetched before AllesAuswaehlen replaces the marking with the whole
    // text. If nothing is marked, nothing is put back and the document ends up empty.
    const bool markiert = TextHolen(true, block);
    AllesAuswaehlen();
    MarkiertenBlockLoeschen();
    if (markiert && !block.empty()) TextAnCursorEinfuegen(std::string_view(block.data(), block.size() - 1), false);
    BlockgrenzenLoeschen();
    ZeichnenFreigeben();
    Dokument->NurLesen = nurLesen;
    AlleAnsichtenNeuZeichnen();
}

void TGeneralEditor::SchnappschussZurueckholen() {
    if (!Schnappschuss) return;
    const bool nurLesen = Dokument->NurLesen;
    Dokument->NurLesen = false;
    ZeichnenSperren();
    AllesAuswaehlen();
    MarkiertenBlockLoeschen();
    if (!Schnappschuss->empty())
        TextAnCursorEinfuegen(std::string_view(Schnappschuss->data(), Schnappschuss->size() - 1), false);
    BlockgrenzenLoeschen();
    // If the remembered line no longer exists, the cursor goes to the start of the last line;
    // otherwise line and column are kept within their limits.
    if (SchnappschussPosition.Zeile <= ZeilenanzahlLesen())
        CursorSetzen({std::max(SchnappschussPosition.Zeile, 1), std::clamp(SchnappschussPosition.Spalte, 1, MaxSpalte)});
    else
        CursorSetzen({ZeilenanzahlLesen(), 1});
    ZeichnenFreigeben();
    Dokument->NurLesen = nurLesen;
    AlleAnsichtenNeuZeichnen();
    // A snapshot can be restored once; a second call finds no pointer and returns at the top.
    Schnappschuss.reset();
}

// ---- Replaced operations ----

bool TGeneralEditor::BloeckeBleibend() const {
    // MaustasteGedrueckt is set before the base handles the press and cleared at the start of the
    // release, so this answer holds for the whole time a block is dragged.
    return BlockmarkierungLaeuft || MaustasteGedrueckt || TWrapEditor::BloeckeBleibend();
}

// The answer is no only while BlockKopieren is running and the option BlockkopieUnmarkiert is set;
// any other insertion is marked.
bool TGeneralEditor::EinfuegungMarkieren() const {
    return !(BlockkopieLaeuft && BlockkopieUnmarkiert);
}

void TGeneralEditor::BlockKopieren() {
    BlockkopieLaeuft = true;
    TWrapEditor::BlockKopieren();
    BlockkopieLaeuft = false;
}

void TGeneralEditor::NurLesenSetzen(bool nurLesen) {
    TWrapEditor::NurLesenSetzen(nurLesen);
    // The background shows the read-only state, so it changes together with it here, for loading,
    // saving under a new name and giving up the lock alike.
    ControlfarbeSetzen(nurLesen ? Schreibschutzfarbe : Normalfarbe);
}

void TGeneralEditor::MenueBefehl(tMenuepunkt& punkt) {
    MenuepunkteAktualisieren(&punkt);
}

void TGeneralEditor::Nachricht1033(tNachricht& nachricht) {
    switch (nachricht.WParam) {
        case 1: {
            SchriftlisteLesen(Schrifttabelle, SchriftdateiName());
            SchriftlisteGeladen();
            const std::int32_t gewaehlt = Schrifttabelle.GewaehlteSchrift;
            std::int32_t eintrag = gewaehlt;
            // The list read anew may be shorter than the old one. Number 5 in a list of 3 falls
            // back to font 1, as does 0, which means that none was chosen.
            SchriftNummerWaehlen(eintrag, gewaehlt >= 1 && gewaehlt <= Schrifttabelle.SchriftAnzahl ? gewaehlt : 1);
            break;
        }
        case 2: NachVorneHolen(); break;
        default: break;
    }
}

// ---- Mouse, wheel, pointer ----

void TGeneralEditor::BeiMausNieder(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    MaustasteGedrueckt = true;
    PositionsmarkeSetzen(false);
    // Block state and selection mode are taken before the base handles the click, which may change
    // both. BeiMausHoch needs the mode to restore it.
    BlockVorKlick = BlockMarkiert();
    MausAuswahlmodus = AuswahlmodusLesen();
    TWrapEditor::BeiMausNieder(taste, umschalt, x, y);
    // Each tick raises TakteSeitMausbewegung and each movement sets it to 0, so 0 means the mouse
    // moved since the last tick. Only a block that was not there before the click is removed.
    if (taste == tMaustaste::mbLeft && TakteSeitMausbewegung == 0 && KlickHebtLeerblockAuf && !BlockVorKlick &&
        BlockAnzeigeLesen())
        BlockAufheben();
}

void TGeneralEditor::BeiMausBewegung(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    TWrapEditor::BeiMausBewegung(umschalt, x, y);
    if (umschalt & ssLeft) {
        // Shift marks a column block during the drag. As soon as it is let go, the mode from
        // before the click applies again, even in the middle of the same drag.
        const TSelectMode gewuenscht = (umschalt & ssShift) ? smColumnBlock : MausAuswahlmodus;
        if (gewuenscht != AuswahlmodusLesen()) AuswahlmodusSetzen(gewuenscht);
    }
    TakteSeitMausbewegung = 0;
}

void TGeneralEditor::BeiMausHoch(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    MaustasteGedrueckt = false;
    bool popup = false;
    if (taste == tMaustaste::mbLeft && (umschalt & ssCtrl)) {
        Kopieren();
        BlockAufheben();
    } else if (taste == tMaustaste::mbRight) {
        if (Popupmenue) {
            PopupPosition = {x, y};
            MenuepunkteAktualisieren(nullptr);
            popup = true;
        } else {
            MeldungsfensterZeigen("Dieses Fenster hat kein Kontextmenü."_cp, 2, 4);
        }
    }
    // The column block mode from a drag with Shift lasts only until the button is released. The
    // column sum is formed after the base has finished its work on the release.
    if (AuswahlmodusLesen() != MausAuswahlmodus) AuswahlmodusSetzen(MausAuswahlmodus);
    TWrapEditor::BeiMausHoch(taste, umschalt, x, y);
    SpaltensummeBilden();
    // Last: the chosen command may close this editor's window.
    if (popup) PopupmenueZeigen(*Popupmenue, PopupPosition);
}

void TGeneralEditor::MausradGedreht(std::int32_t delta) {
    // The view keeps what a small touchpad step leaves over, so such steps add up.
    TWrapEditor::MausradGedreht(delta, MausradZeilen());
}

void TGeneralEditor::BeiMausrad(std::int32_t delta, tUmschaltzustand /*umschalt*/, std::int32_t /*x*/,
                                std::int32_t /*y*/) {
    MausradGedreht(delta);
}

// The hourglass is laid over the normal pointer: only AktuellerMauszeiger changes, while
// Mauszeiger keeps the last other shape. A following crDefault brings that shape back instead of
// the default one. Any other shape replaces both and so ends the hourglass as well.
void TGeneralEditor::MauszeigerSetzen(std::int16_t form) {
    if (form == crHourGlass) {
        AktuellerMauszeiger = form;
        return;
    }
    if (form == crDefault && AktuellerMauszeiger == crHourGlass) {
        AktuellerMauszeiger = Mauszeiger;
        return;
    }
    AktuellerMauszeiger = form;
    Mauszeiger = form;
}

// ---- Path routines ----

std::string TextInGrossbuchstaben(std::string text) {
    // Only the ASCII letters a to z change, each by 32, as from 97 to 65. Umlauts and other
    // characters stay as they are.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
}

// The result has no slash at its end: "/a/b.txt" gives "/a". A bare name without a slash belongs
// to the current directory.
std::string VerzeichnisAusPfad(const std::string& pfad) {
    const auto schnitt = pfad.rfind('/');
    if (schnitt == std::string::npos) return AktuellesVerzeichnisErmitteln();
    return pfad.substr(0, schnitt);
}

std::string DateinameAusPfad(const std::string& pfad) {
    const auto schnitt = pfad.rfind('/');
    return schnitt == std::string::npos ? pfad : pfad.substr(schnitt + 1);
}

// A name containing a slash anywhere is taken as a path and returned unchanged. Otherwise the two
// parts are joined without a separator, so the data directory has to end with its slash.
std::string PfadMitDatenverzeichnis(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    std::string verzeichnis;
    DatenverzeichnisErmitteln(verzeichnis);
    return verzeichnis + name;
}

}  // namespace km
