// The general editor's frame: set-up, the timer, the wrap column, mouse, wheel and
// pointer shape, the soft-wrap switch, the snapshot, and the path routines.
#include "editor/general_editor.h"

#include <unistd.h>

#include <algorithm>

#include "base/text/code_pages.h"
#include "editor/case_conversion.h"
#include "editor/markup_colours.h"
#include "forms/dialogs.h"

namespace km {

// ---- Timer ----

tGeneralTimer::tGeneralTimer(TGeneralEditor& editor) : tVuvurTimer(&editor), editor_(editor) {}

void tGeneralTimer::Zeitschritt() {
    // A question the tick asks runs a nested message loop in which further ticks arrive.
    if (Beschaeftigt) return;
    // The flag belongs to the timer and is separate from the editor's own field of the same name.
    // A tick that arrives while Zeittakt still runs returns at the check above and is dropped, not
    // queued, so the editor's counters do not advance for it.
    Beschaeftigt = true;
    editor_.Zeittakt();
    Beschaeftigt = false;
}

// ---- Construction and set-up ----

TGeneralEditor::TGeneralEditor(tKomponente* besitzer) : TWrapEditor(besitzer) {}

TGeneralEditor::~TGeneralEditor() {
    // The timer goes first: no tick may reach a half-destroyed editor.
    Zeitgeber.reset();
    // Frees what is left if the editor goes without an agreed close; after DarfSchliessen has
    // emptied the list this does nothing.
    MuelllisteFreigeben();
}

// Deletes the singly linked list from its head. The pointer ends null and the count 0, so a second
// call is harmless, and it is called from the set-up, the close and the destructor.
void TGeneralEditor::MuelllisteFreigeben() {
    while (Muellliste) {
        // The successor has to be read before the delete, because the link lies inside the node
        // being freed.
        tMuellzeile* naechste = Muellliste->Naechste;
        delete Muellliste;
        Muellliste = naechste;
    }
    MuellAnzahl = 0;
}

// The base class decides first. A refused close leaves the editor in use, so the list is given up
// only after a yes.
bool TGeneralEditor::DarfSchliessen() {
    const bool darf = TWrapEditor::DarfSchliessen();
    if (darf) MuelllisteFreigeben();
    return darf;
}

bool TGeneralEditor::DateiLaden(const std::string& name) {
    // Runs before the base class reads anything, so the preparation also takes place for a load
    // that then fails.
    VorDemLaden(name);
    return TWrapEditor::DateiLaden(name);
}

// Numbers 0 to 6 and those above 255 go to the base class, 7 to 255 to the shared table.
// FarbeZuIndex must split at the same limits, or a colour would be written to one place and read
// from the other.
void TGeneralEditor::FarbeSetzen(std::int32_t nummer, tFarbe farbe) {
    // Colours from 7 on are one table for all general editors.
    if (nummer >= 7 && nummer <= 255) {
        ZusatzfarbeSetzen(nummer, farbe);
        Invalidieren();
        return;
    }
    TWrapEditor::FarbeSetzen(nummer, farbe);
}

tFarbe TGeneralEditor::FarbeZuIndex(std::int32_t index) const {
    if (index >= 7 && index <= 255) return ZusatzfarbeLesen(index);
    return TWrapEditor::FarbeZuIndex(index);
}

void TGeneralEditor::SetupComponent() {
    TWrapEditor::SetupComponent();
    // Stays set until the last line of the set-up, so code that asks for the flag in between finds
    // the editor busy.
    Beschaeftigt = true;
    SpaltenPruefen = true;
    Pruefintervall = 8;
    WordAnsiAnzeigen = true;
    GewaehlteSchrift = 0;
    for (tEditorFont& schrift : Schriften) schrift.Schriftobjekte = {};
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
    // SetupShow creates a timer only when this pointer is empty, so dropping it here makes the
    // next showing start a fresh one.
    Zeitgeber.reset();
    SpaltensummeGueltig = false;
    // Making sure of the font file and reading the font table belong to the font
    // table's unit; until it is wired in, the editor keeps the font its control has.
    DateiUeberwachen = false;
    Dateizeit = 0;
    MuelllisteFreigeben();
    BlockmarkierungLaeuft = false;
    MaustasteGedrueckt = false;
    Takte = RuheTakte = TakteSeitZeichen = TakteSeitMausbewegung = 0;
    Positionsmarke = false;
    PositionsmarkeKreuz = true;
    StandardfarbenSetzen();
    SicherungAktiv = false;
    SicherungIntervall = 180;
    SicherungRuhezeit = 5;
    Sicherungsdatei = "temp_bk.txt";
    TakteSeitSicherung = 0;
    GetipptSeitSicherung = false;
    Beschaeftigt = false;
}

void TGeneralEditor::SetupShow() {
    TWrapEditor::SetupShow();
    Beschaeftigt = true;
    // Cleared first, so that separators from an earlier showing do not remain marked as number
    // characters when the settings have changed since. The casts to an unsigned byte keep a
    // separator above 127 from becoming a negative index.
    Zahlzeichen.fill(false);
    for (char c = '0'; c <= '9'; ++c) Zahlzeichen[static_cast<std::uint8_t>(c)] = true;
    Zahlzeichen[static_cast<std::uint8_t>('-')] = true;
    Zahlzeichen[static_cast<std::uint8_t>(Tausendertrennzeichen())] = true;
    Zahlzeichen[static_cast<std::uint8_t>(Dezimaltrennzeichen())] = true;
    if (Dokument) UndogrenzeSetzen(1000);
    // Showing the editor again keeps the timer that already runs, and with it the count of ticks.
    if (!Zeitgeber) {
        Zeitgeber = std::make_unique<tGeneralTimer>(*this);
        Zeitgeber->IntervallSetzen(250);
        Zeitgeber->Beschaeftigt = false;
        Takte = 0;
        // Switched on last, when the busy flag and the tick count already have their starting
        // values.
        Zeitgeber->AktivSetzen(true);
    }
    Beschaeftigt = false;
}

// Views of one document share the fields of the editor that owns it, so a change through any view
// reaches them all. An owner that is no general editor has no such fields; the cast then yields
// null and the view uses its own. The reference points into the owner and must not be kept beyond
// its life.
TGeneralEditor::tDokumentfelder& TGeneralEditor::Dokumentfelder() {
    if (Dokument && Dokument->Eigentuemer && Dokument->Eigentuemer != this)
        if (auto* besitzer = dynamic_cast<TGeneralEditor*>(Dokument->Eigentuemer)) return besitzer->eigeneDokumentfelder_;
    return eigeneDokumentfelder_;
}

void TGeneralEditor::DokumentInitialisieren() {
    TWrapEditor::DokumentInitialisieren();
    eigeneDokumentfelder_.DokumentZeilenende = fr_PC;
    eigeneDokumentfelder_.Suchwoerter = {};
}

void TGeneralEditor::AnsichtInitialisieren(TEditor& eigentuemer) {
    TWrapEditor::AnsichtInitialisieren(eigentuemer);
    // Needs the base call above, since Dokumentfelder finds the owner through the document. A
    // further view thus starts with the line end of the document, not with one of its own.
    Zeilenende = Dokumentfelder().DokumentZeilenende;
    VorherigePosition = {1, 1};
}

// ---- Wrap column ----

void TGeneralEditor::VorUmbruch(PLine /*zeile*/) {
    // Derived anew before each wrap, so the column follows both the switch and the window. With a
    // window width of 80 it is 80 while wrapping is on and 250 while it is off.
    Umbruchspalte = Dokumentfelder().Zeilenumbruch ? Fensterumbruchbreite : 250;
}

void TGeneralEditor::ZeilenumbruchSetzen(bool an) {
    tDokumentfelder& felder = Dokumentfelder();
    if (felder.Zeilenumbruch == an) return;
    felder.Zeilenumbruch = an;
    // Has to come before the next line, which takes its column from the window width computed
    // here.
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

bool TGeneralEditor::SpeichernUnter(const std::string& name) {
    // After a failed save the old name still holds, so the file time and the own-save mark must
    // stay as they are.
    if (!TWrapEditor::SpeichernUnter(name)) return false;
    NeuerDateiname();
    return true;
}

void TGeneralEditor::NeuerDateiname() {
    // Nothing is loaded here. The same preparation runs because it depends on the file name, which
    // has just changed.
    VorDemLaden(DateinameLesen());
    Dateizeit = 0;
    SelbstGespeichert = false;
}

void TGeneralEditor::SchriftNummerWaehlen(std::uint8_t& eintrag, std::int32_t nummer) {
    // Only the stored entry is limited to a byte. The number itself goes on unchanged, and
    // SchriftAnwenden ignores it when it lies outside the font table.
    eintrag = static_cast<std::uint8_t>(std::clamp(nummer, 0, 255));
    SchriftInAllenAnsichten(nummer);
}

void TGeneralEditor::SchriftInAllenAnsichten(std::int32_t nummer) {
    SchriftAnwenden(nummer);
    if (!Dokument) return;
    // This editor has its font already and is left out. Views of another kind are passed over, as
    // they have no SchriftAnwenden.
    for (TEditor* ansicht : Dokument->Ansichten)
        if (ansicht != this)
            if (auto* allgemein = dynamic_cast<TGeneralEditor*>(ansicht)) allgemein->SchriftAnwenden(nummer);
}

void TGeneralEditor::SchriftAnwenden(std::int32_t nummer) {
    // Without a font table there is nothing to select.
    if (nummer < 1 || nummer > SchriftAnzahl) return;
    AktuelleSchrift = static_cast<std::uint8_t>(nummer);
    SchriftGewechselt(nummer);
    // Another cell width is another wrap width.
    FensterbreiteBerechnen();
    // The text is shared by all views, so only the owner may break it anew. Any other view just
    // recomputes its own window width.
    if (IstDokumenteigentuemer()) UmbrechenWennBreiteGeaendert();
}

void TGeneralEditor::SchriftDialog(std::uint8_t& /*eintrag*/) {
    // The font dialog adds to the font table, which is not part of this layer yet.
}

std::string TGeneralEditor::SicherungsdateinameErmitteln() {
    return PfadMitDatenverzeichnis(Sicherungsdatei);
}

void TGeneralEditor::Zeittakt() {
    // The tick's own work (file watch, read-only check, backup) comes with its unit;
    // the counters it relies on run from the start.
    ++Takte;
    ++RuheTakte;
    ++TakteSeitZeichen;
    ++TakteSeitMausbewegung;
    ++TakteSeitSicherung;
    const bool minimiert = FensterzustandLesen() == tFensterzustand::wsMinimized;
    // Compares with the state of the previous tick, so FensterMinimiert runs once on the change
    // and not on each tick spent minimised. Minimiert may be updated only after this test.
    if (minimiert && !Minimiert) FensterMinimiert();
    Minimiert = minimiert;
    Fokussiert = HatFokus();
}

bool TGeneralEditor::DateiNeuLaden() {
    const std::string name = DateinameLesen();
    // Without a file name there is nothing to read back, so the text is left untouched.
    if (name.empty()) return false;
    const TEditorPos cursor = CursorLesen();
    ZeichnenSperren();
    const bool nurLesen = Dokument->NurLesen;
    // Lifted so that the old text can be deleted and the new one read in; the saved value is put
    // back whether or not the load succeeds.
    Dokument->NurLesen = false;
    AllesAuswaehlen();
    MarkiertenBlockLoeschen();
    BlockgrenzenLoeschen();
    CursorSetzen({1, 1});
    const bool geladen = DateiLaden(name);
    Dokument->NurLesen = nurLesen;
    CursorSetzen({std::clamp(cursor.Zeile, 1, ZeilenanzahlLesen()), std::clamp(cursor.Spalte, 1, MaxSpalte)});
    ZeichnenFreigeben();
    AlleAnsichtenNeuZeichnen();
    return geladen;
}

void TGeneralEditor::SpaltenblockUmschalten() {
    AuswahlmodusWechseln();
}

void TGeneralEditor::ZeilenendeSetzen(tFileReturnType wert) {
    Dokumentfelder().DokumentZeilenende = wert;
}

// Columns count from 1. The text is emptied first, so a null line or a column outside the line
// yields an empty result. With rest set, everything from the column to the line end is returned,
// without regard to word limits.
void TGeneralEditor::WortAnPosition(std::string& text, PLine zeile, std::int32_t spalte, bool rest) {
    text.clear();
    if (!zeile) return;
    const std::string inhalt = ZeilentextVon(zeile);
    const auto laenge = static_cast<std::int32_t>(inhalt.size());
    if (spalte < 1 || spalte > laenge) return;
    if (rest) {
        text = inhalt.substr(static_cast<std::size_t>(spalte - 1));
        return;
    }
    // Both ends grow outwards from the column, and ende stops one past the word. In "ab cde f"
    // column 5 gives anfang 4 and ende 7, hence "cde". On the blank in column 3 only the start
    // moves, to 1, which gives "ab": a position just behind a word still finds it.
    std::int32_t anfang = spalte;
    while (anfang > 1 && IstWortzeichen(inhalt[static_cast<std::size_t>(anfang - 2)])) --anfang;
    std::int32_t ende = spalte;
    while (ende <= laenge && IstWortzeichen(inhalt[static_cast<std::size_t>(ende - 1)])) ++ende;
    text = inhalt.substr(static_cast<std::size_t>(anfang - 1), static_cast<std::size_t>(ende - anfang));
}

void TGeneralEditor::WortInZeile(std::string& text, std::int32_t zeile, std::int32_t spalte, bool rest) {
    WortAnPosition(text, ZeileNachNummer(zeile), spalte, rest);
}

// ---- Snapshot ----

void TGeneralEditor::SchnappschussNehmen() {
    Schnappschuss = std::make_unique<tTextblock>();
    SchnappschussPosition = CursorLesen();
    // A failed fetch leaves an empty snapshot, not a missing one, so SchnappschussZurueckholen
    // still acts on it: it clears the text and inserts nothing.
    if (!TextHolen(false, *Schnappschuss)) Schnappschuss->clear();
}

void TGeneralEditor::AufBlockReduzieren() {
    const bool nurLesen = NurLesenPruefen();
    Dokument->NurLesen = false;
    ZeichnenSperren();
    tTextblock block;
    // The block is fetched before everything is selected, because the new selection replaces the
    // marking it is read from.
    const bool markiert = TextHolen(true, block);
    AllesAuswaehlen();
    MarkiertenBlockLoeschen();
    // The last element of the block is not part of the inserted text. The test for an empty block
    // must stay, as size minus one would otherwise wrap round to a huge length.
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
    // If the restored text no longer reaches the remembered line, the cursor goes to the first
    // column of the last line.
    if (SchnappschussPosition.Zeile <= ZeilenanzahlLesen())
        CursorSetzen({std::max(SchnappschussPosition.Zeile, 1), std::clamp(SchnappschussPosition.Spalte, 1, MaxSpalte)});
    else
        CursorSetzen({ZeilenanzahlLesen(), 1});
    ZeichnenFreigeben();
    Dokument->NurLesen = nurLesen;
    AlleAnsichtenNeuZeichnen();
    // A snapshot serves once; a second call finds none and returns at the top.
    Schnappschuss.reset();
}

// ---- Replaced operations ----

bool TGeneralEditor::BloeckeBleibend() const {
    // During marking or while a mouse button is down the answer is yes, whatever the base class
    // would say.
    return BlockmarkierungLaeuft || MaustasteGedrueckt || TWrapEditor::BloeckeBleibend();
}

// The answer is no only inside BlockKopieren, which raises the flag just for the length of the
// base call, and only when unmarked copies are chosen.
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
    ControlfarbeSetzen(nurLesen ? Schreibschutzfarbe : Normalfarbe);
}

void TGeneralEditor::MenueBefehl(tMenuepunkt& punkt) {
    // BeiMausHoch calls the same routine with null before the popup menu, so it has to cope with
    // both a chosen item and none.
    MenuepunkteAktualisieren(&punkt);
}

void TGeneralEditor::Nachricht1033(tNachricht& nachricht) {
    switch (nachricht.WParam) {
        case 1: {
            SchriftlisteGeladen();
            std::uint8_t eintrag = GewaehlteSchrift;
            // The set-up leaves the choice at 0, which is outside the table, so the first message
            // of this kind selects font 1. A valid earlier choice is kept.
            SchriftNummerWaehlen(eintrag, GewaehlteSchrift >= 1 && GewaehlteSchrift <= SchriftAnzahl ? GewaehlteSchrift
                                                                                                        : 1);
            GewaehlteSchrift = eintrag;
            break;
        }
        case 2: NachVorneHolen(); break;
        default: break;
    }
}

// ---- Mouse, wheel, pointer ----

void TGeneralEditor::BeiMausNieder(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    MaustasteGedrueckt = true;
    Positionsmarke = false;
    // Marking and mode are noted before the base class handles the click, since that may change
    // both. The test below and the two other mouse handlers rely on the state at the press.
    BlockVorKlick = BlockMarkiert();
    MausAuswahlmodus = AuswahlmodusLesen();
    TWrapEditor::BeiMausNieder(taste, umschalt, x, y);
    // Zero ticks means that the mouse moved since the last timer tick. Only a marking that was not
    // there before the press is lifted.
    if (taste == tMaustaste::mbLeft && TakteSeitMausbewegung == 0 && KlickHebtLeerblockAuf && !BlockVorKlick &&
        BlockAnzeigeLesen())
        BlockAufheben();
}

void TGeneralEditor::BeiMausBewegung(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    TWrapEditor::BeiMausBewegung(umschalt, x, y);
    if (umschalt & ssLeft) {
        // Shift during a drag gives a column block, and letting go of it returns to the mode noted
        // at the press. The comparison below avoids setting a mode that already holds.
        const TSelectMode gewuenscht = (umschalt & ssShift) ? smColumnBlock : MausAuswahlmodus;
        if (gewuenscht != AuswahlmodusLesen()) AuswahlmodusSetzen(gewuenscht);
    }
    TakteSeitMausbewegung = 0;
}

void TGeneralEditor::BeiMausHoch(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    MaustasteGedrueckt = false;
    if (taste == tMaustaste::mbLeft && (umschalt & ssCtrl)) {
        Kopieren();
        BlockAufheben();
    } else if (taste == tMaustaste::mbRight) {
        if (Popupmenue) {
            PopupPosition = {x, y};
            MenuepunkteAktualisieren(nullptr);
        } else {
            MeldungsfensterZeigen("Popupmenu not available yet", 2, 4);
        }
    }
    // Ends a column mode that was only switched on for the drag. It comes after the copying above,
    // which must still see the block in the mode it was drawn in.
    if (AuswahlmodusLesen() != MausAuswahlmodus) AuswahlmodusSetzen(MausAuswahlmodus);
    TWrapEditor::BeiMausHoch(taste, umschalt, x, y);
}

void TGeneralEditor::MausradGedreht(std::int32_t delta) {
    // The view keeps what a small touchpad step leaves over, so such steps add up.
    TWrapEditor::MausradGedreht(delta, MausradZeilen());
}

void TGeneralEditor::BeiMausrad(std::int32_t delta, tUmschaltzustand /*umschalt*/, std::int32_t /*x*/,
                                std::int32_t /*y*/) {
    MausradGedreht(delta);
}

void TGeneralEditor::MauszeigerSetzen(std::int16_t form) {
    // The hourglass does not touch Mauszeiger, which keeps the shape to return to. Shape A, then
    // the hourglass, then crDefault gives A again, while crDefault without an hourglass is stored
    // like any other shape.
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
    // Only the letters a to z change, for example 97 to 65; umlauts and other bytes above 127 stay
    // as they are.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
}

std::string VerzeichnisAusPfad(const std::string& pfad) {
    const auto schnitt = pfad.rfind('/');
    // A bare file name is taken to lie in the current directory. Otherwise the result has no
    // closing slash: "/tmp/x.txt" gives "/tmp".
    if (schnitt == std::string::npos) return AktuellesVerzeichnisErmitteln();
    return pfad.substr(0, schnitt);
}

std::string DateinameAusPfad(const std::string& pfad) {
    const auto schnitt = pfad.rfind('/');
    return schnitt == std::string::npos ? pfad : pfad.substr(schnitt + 1);
}

std::string PfadMitDatenverzeichnis(const std::string& name) {
    // A name that contains a slash already says where it lies and is returned unchanged.
    if (name.find('/') != std::string::npos) return name;
    std::string verzeichnis;
    DatenverzeichnisErmitteln(verzeichnis);
    // The parts are joined without a separator, so the directory has to be delivered with its
    // closing slash.
    return verzeichnis + name;
}

}  // namespace km
