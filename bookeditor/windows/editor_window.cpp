#include "bookeditor/windows/editor_window.h"

#include "base/settings/firm_settings.h"

#include <algorithm>
#include <utility>

#include "base/files/output_files.h"
#include "base/frontend.h"
#include "base/text/text_basics.h"
#include "bookeditor/memory/editor_memory.h"
#include "bookeditor/windows/file_names.h"
#include "dialogs/user_data.h"
#include "forms/controls.h"

namespace km {

namespace {

bool Gelistet(const tListenEditor* e) {
    const auto& l = Editorliste.Dateiliste;
    return std::any_of(l.begin(), l.end(), [&](const tDateilisteEintrag& x) { return x.Editor == e; });
}

// Halfway between yellow and white (red 255, green 255, blue 127).
constexpr tFarbe Zielfarbe = 0x7FFFFF;

}  // namespace

tGelisteterEditor::tGelisteterEditor(tKomponente* besitzer) : tKalmorenEditor(besitzer) {}

tGelisteterEditor::~tGelisteterEditor() {
    // A window freed with its owner while still listed leaves no entry behind.
    auto& l = Editorliste.Dateiliste;
    const tListenEditor* e = Eintrag.get();
    l.erase(std::remove_if(l.begin(), l.end(), [&](const tDateilisteEintrag& x) { return x.Editor == e; }), l.end());
    if (Editorliste.AktuellerEditor == e) Editorliste.AktuellerEditor = nullptr;
}

bool tGelisteterEditor::DarfSchliessen() {
    if (!tKalmorenEditor::DarfSchliessen()) return false;
    if (Eintrag && Gelistet(Eintrag.get())) {
        // The further windows on the same text go with it; the close query has already
        // asked about its changes.
        std::vector<tEditorForm*> weitere;
        if (Dokument)
            for (TEditor* ansicht : Dokument->Ansichten)
                if (ansicht != this && ansicht->Wirtsfenster && ansicht->Wirtsfenster != Wirtsfenster)
                    weitere.push_back(ansicht->Wirtsfenster);
        for (tEditorForm* f : weitere) {
            f->Hide();
            f->Freigeben();
        }
        EditoreinstellungenSichern(*Eintrag, Editorliste.SitzungsendeLaeuft);
        DateilisteEintragEntfernen(Eintrag.get());
        // Freed from the message loop once the close has finished with it.
        if (Wirtsfenster) Wirtsfenster->Freigeben();
    }
    return true;
}

bool tGelisteterEditor::SchliessenAbfragen() {
    if (!Editorliste.OhneFrageSchliessen || !GeaendertLesen()) return tKalmorenEditor::SchliessenAbfragen();
    // The user has already answered "Nein" for every text: the changes go unasked. The
    // flag comes back should the window stay open after all.
    GeaendertSetzen(false);
    if (tKalmorenEditor::SchliessenAbfragen()) return true;
    GeaendertSetzen(true);
    return false;
}

bool tGelisteterEditor::SicherungskopieSchreiben() {
    if (!tKalmorenEditor::SicherungskopieSchreiben()) return false;
    SicherungGeschrieben = true;
    if (Eintrag && Gelistet(Eintrag.get())) EditorlisteSchreiben();
    return true;
}

bool tListeneintragEditor::DateiLaden(const std::string& name) { return K.DateiLaden(name); }

void tListeneintragEditor::LeerAnlegen(const std::string& name) {
    K.DateinameSetzen(name);
    K.GeaendertSetzen(false);
}

bool tListeneintragEditor::VorlageLaden(const std::string& vorlage, const std::string& name) {
    if (!K.VorlageAlsNeueDateiLaden(vorlage, name)) return false;
    K.GeaendertSetzen(true);
    return true;
}

bool tListeneintragEditor::VorlageUebernehmen(const std::string& vorlage) {
    // Loading the template as a file would put it in front of the text and make the
    // window watch the template instead of its own file.
    if (!DateiVorhanden(vorlage)) return false;
    K.AllesAuswaehlen();
    K.MarkiertenBlockLoeschen();
    if (!K.DateiEinfuegen(vorlage)) return false;
    // As a loaded file: nothing marked, the cursor at the top.
    K.BlockAufheben();
    K.GeheZuOhneBlock({1, 1});
    K.GeaendertSetzen(true);
    return true;
}

void tListeneintragEditor::NurLesenSetzen(bool nurLesen) { K.NurLesenSetzen(nurLesen); }
void tListeneintragEditor::EditortypSetzen(std::uint8_t typ) { K.Editortyp = typ; }

tRechteck tListeneintragEditor::Fensterplatz() const {
    const tEditorForm* f = K.Wirtsfenster;
    if (!f) return {};
    // Restored on a smaller screen or at another scale, the window was moved onto the
    // screen for this session; it keeps its place for the next while the user did not
    // move it.
    return f->GesetzteLage();
}

void tListeneintragEditor::FensterplatzSetzen(const tRechteck& p) {
    if (K.Wirtsfenster) K.Wirtsfenster->GrenzenSetzen(p.Left, p.Top, p.Breite(), p.Hoehe());
}

void tListeneintragEditor::StandardschriftAnwenden() { K.SchriftInAllenAnsichten(0); }

void tListeneintragEditor::DarstellungSetzen(std::uint8_t fontnummer, tFarbe text, tFarbe hintergrund) {
    K.ZeichnenSperren();
    if (fontnummer != 0) K.SchriftInAllenAnsichten(fontnummer);
    K.TextfarbeSetzen(text);
    K.NormalfarbeSetzen(hintergrund);
    K.ZeichnenFreigeben();
    K.Ungueltig();
}

std::uint8_t tListeneintragEditor::Fontnummer() const {
    return static_cast<std::uint8_t>(std::clamp(K.Schrifttabelle.GewaehlteSchrift, 0, 255));
}
tFarbe tListeneintragEditor::Textfarbe() const { return K.TextfarbeLesen(); }
tFarbe tListeneintragEditor::Hintergrundfarbe() const { return K.Normalfarbe; }

std::vector<std::string> tListeneintragEditor::Textzeilen() const {
    std::vector<std::string> z;
    for (std::int32_t i = 1; i <= K.ZeilenanzahlLesen(); ++i) z.push_back(K.ZeilentextLesen(i));
    return z;
}

void tListeneintragEditor::ZeileErsetzen(std::int32_t zeile, const std::string& text) {
    K.ZeileNachNummerErsetzen(zeile, text);
}

bool tListeneintragEditor::Blockzeilen(std::int32_t& erste, std::int32_t& letzte) const {
    TEditorPos anfang, ende;
    if (!K.BlockMarkiert() || !K.BlockanfangLesen(anfang) || !K.BlockendeLesen(ende)) return false;
    if (ende.Zeile < anfang.Zeile || (ende.Zeile == anfang.Zeile && ende.Spalte < anfang.Spalte))
        std::swap(anfang, ende);
    erste = anfang.Zeile;
    // a block of whole lines ends at the start of the line after them
    letzte = ende.Spalte <= 1 && ende.Zeile > anfang.Zeile ? ende.Zeile - 1 : ende.Zeile;
    return true;
}

std::string tListeneintragEditor::Dateiname() const { return K.DateinameLesen(); }
std::uint8_t tListeneintragEditor::Editortyp() const { return static_cast<std::uint8_t>(K.Editortyp); }
bool tListeneintragEditor::NurLesen() const { return K.NurLesenLesen(); }
bool tListeneintragEditor::Geaendert() const { return K.GeaendertLesen(); }
std::int32_t tListeneintragEditor::Cursorzeile() const { return K.CursorLesen().Zeile; }

bool tListeneintragEditor::Sichern() { return K.Sichern() && !K.GeaendertLesen(); }
bool tListeneintragEditor::NeuLaden() { return K.DateiNeuLaden(); }

void tListeneintragEditor::NeuZeichnen() {
    // Redrawing all windows follows a change of the settings, which may switch the watch.
    K.DateiwacheEinstellen();
    K.FensterbreiteBerechnen();
    K.Ungueltig();
}

void tListeneintragEditor::ZeilenzustandErneuern() { K.ZustandsspeicherLeeren(); }
void tListeneintragEditor::FaerbungErneuern() { K.FaerbungErneuern(); }
void tListeneintragEditor::StatusAktualisieren() { K.StatusAktualisieren(true); }

void tListeneintragEditor::NachVorneBringen() {
    tEditorForm* f = K.Wirtsfenster;
    if (!f) return;
    // The caption is the status line: a window that comes up carries its file name and
    // position from the start, not only after the timer's second tick.
    K.StatusAktualisieren(true);
    f->FensterzustandSetzen(tFensterzustand::wsNormal);
    f->Show();
    f->NachVorneHolen();
    K.FokusSetzen();
}

void tListeneintragEditor::ZeileAnsteuern(std::int32_t zeile) {
    const bool marke = K.Positionsmarke;
    K.PositionsmarkeSetzen(false);
    K.GeheZu({zeile, 1});
    K.PositionsmarkeSetzen(marke);
}

bool tListeneintragEditor::Schliessen() {
    if (!K.Wirtsfenster) return false;
    K.Wirtsfenster->Schliessen();
    // A window that closed has left the list (and is freed later, from the message loop).
    return !Gelistet(this);
}

void tListeneintragEditor::Aktiviert() {
    // A backup offered after a crash shows the read-only colour (the whole window: with
    // the text's colours alone it stayed white).
    if (K.Editortyp == EditortypSicherungskopie) K.FensterfarbeSetzen(K.Schreibschutzfarbe);
}

tListenEditor* GelistetesEditorfensterErzeugen(tKomponente* besitzer, const tDateiauftrag& a) {
    auto* fenster = Erzeugen<tEditorForm>(besitzer);
    fenster->HandleSicherstellen();
    auto* editor = Erzeugen<tGelisteterEditor>(fenster);
    editor->HandleSicherstellen();
    editor->Editortyp = a.Editortyp;
    editor->Programmnummer = a.Programm == 0 ? 1 : a.Programm;
    editor->Unterart = a.Editortyp == 10 ? a.Unterart : 1;
    editor->DokumentInitialisieren();
    editor->AnsichtInitialisieren(*editor);
    // A firm whose files are in the DOS code page edits them in it, unless the caller
    // keeps the Windows one.
    if (Daten2.WinTrotzdemIBM && !a.WindowsCodepage) editor->AnzeigeAnsiSetzen(false);
    editor->DateinameSetzen(a.Dateiname);
    editor->FarbeSetzen(IfZielFarbe, Zielfarbe);
    if (a.Editortyp == 11 || a.Editortyp == EditortypKontenwahltext || a.Markup) editor->ZeilenumbruchSetzen(true);
    editor->Eintrag = std::make_unique<tListeneintragEditor>(*editor);
    return editor->Eintrag.get();
}

}  // namespace km
