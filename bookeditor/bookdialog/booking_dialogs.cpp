#include "bookeditor/bookdialog/booking_dialogs.h"

#include <algorithm>

#include "accounts/chart/chart_loader.h"
#include "base/files/program_log.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/record/record_editor.h"
#include "bookeditor/search_word/search_word_box.h"
#include "bookeditor/typing/booking_line_format.h"
#include "dialogs/core_access.h"
#include "dialogs/dlgfile/element_variables.h"
#include "dialogs/registry/dialog_registry.h"
#include "dialogs/template/template_expansion.h"
#include "dialogs/window/kmform.h"
#include "editor/search/search_words.h"
#include "forms/dialogs.h"
#include "forms/messages.h"

namespace km {

namespace {

constexpr std::uint32_t EditorNachricht = 1028;

tIndividuellerDialog& Sitzung(tKalmorenEditor& editor) {
    for (auto& s : IndividuelleDialoge)
        if (s.Editor == &editor) return s;
    IndividuelleDialoge.push_back({});
    IndividuelleDialoge.back().Editor = &editor;
    return IndividuelleDialoge.back();
}

tIndividuellerDialog* SitzungSuchen(const tKalmorenEditor& editor) {
    for (auto& s : IndividuelleDialoge)
        if (s.Editor == &editor) return &s;
    return nullptr;
}

tHandle Fensterhandle(const tKalmorenEditor& editor) {
    return editor.Wirtsfenster && editor.Wirtsfenster->HatHandle() ? editor.Wirtsfenster->Handle() : tHandle{0};
}

// Posted to the editor's own window, so the dialog or menu that asks has finished its
// handler first; without a window the step runs at once.
void AnEditorPosten(tKalmorenEditor& editor, std::int32_t code, std::int32_t argument) {
    const tHandle h = Fensterhandle(editor);
    if (h != 0 && NachrichtPosten(h, EditorNachricht, code, argument)) return;
    EditorenMessageBearbeiten(editor, code, argument);
}

void Hinweis(tKalmorenEditor& editor, const std::string& text) { editor.FrageZeigen(text, mtInformation, mbOK); }

bool LeereZeile(const std::string& zeile) { return zeile.find_first_not_of(' ') == std::string::npos; }

std::vector<std::string> Eintraege(const tKalmorenEditor& editor) {
    std::vector<std::string> liste = editor.Buchungsdialogliste;
    if (EditorVerbindungen.Skriptdialoge)
        for (const std::string& d : EditorVerbindungen.Skriptdialoge()) liste.push_back(d);
    if (liste.size() > static_cast<std::size_t>(DialogplaetzeJeArt)) liste.resize(DialogplaetzeJeArt);
    return liste;
}

std::string Schablonenname(const std::string& dialogdatei) {
    const auto punkt = dialogdatei.rfind('.');
    const auto strich = dialogdatei.rfind('/');
    if (punkt == std::string::npos || (strich != std::string::npos && punkt < strich)) return dialogdatei + ".TXT";
    return dialogdatei.substr(0, punkt) + ".TXT";
}

// The date of the nearest booking line above `zeile`; empty when none above has one.
std::string DatumDerBuchungDavor(const tKalmorenEditor& editor, std::int32_t zeile) {
    for (std::int32_t z = std::min(zeile, editor.ZeilenanzahlLesen() + 1) - 1; z >= 1; --z) {
        std::string text = editor.ZeilentextLesen(z);
        if (const auto kommentar = text.find("//"); kommentar != std::string::npos) text.erase(kommentar);
        if (text.find(':') == std::string::npos) continue;
        const std::string datum = BuchungszeileZerlegen(text).Datum;
        if (!datum.empty()) return datum;
    }
    return {};
}

// A booking is entered among the bookings around it: a date field whose definition
// computes nothing proposes the date of the booking above the dialog's line, not the
// fixed date the dialog was designed with. Fields that compute their date keep it.
void DatumsfelderVorbelegen(KMForm& f, const std::string& datum) {
    if (datum.empty()) return;
    for (tDialogelement& e : f.Dokument.Elemente) {
        if (e.Eig.Typ != kmpTyp::kmpDatumsfeld || e.Eig.Definition.find('<') != std::string::npos) continue;
        e.Beschriftung = datum;
        EVcaptionsAktualisieren(f.Dokument, &e);
    }
}

// A voucher series as its numbers look: every run of digits stands for any number, so
// that K01-9 and K03-3 are one series (the cash vouchers, numbered by month) and BA03-8
// another.
std::string Belegserie(const std::string& beleg) {
    std::string serie;
    for (char c : beleg) {
        const bool ziffer = c >= '0' && c <= '9';
        if (!ziffer)
            serie += c;
        else if (serie.empty() || serie.back() != '#')
            serie += '#';
    }
    return serie;
}

// The voucher number of the nearest booking line above `zeile` that belongs to the
// series of `beleg`; empty when none above does.
std::string BelegDerSerieDavor(const tKalmorenEditor& editor, std::int32_t zeile, const std::string& beleg) {
    const std::string serie = Belegserie(beleg);
    if (serie.find('#') == std::string::npos) return {};
    for (std::int32_t z = std::min(zeile, editor.ZeilenanzahlLesen() + 1) - 1; z >= 1; --z) {
        std::string text = editor.ZeilentextLesen(z);
        if (const auto kommentar = text.find("//"); kommentar != std::string::npos) text.erase(kommentar);
        if (text.find(':') == std::string::npos) continue;
        const std::string nummer = BuchungszeileZerlegen(text).Beleg;
        if (!nummer.empty() && Belegserie(nummer) == serie) return nummer;
    }
    return {};
}

// A booking is numbered on from the vouchers of its own file: the voucher field takes
// the next number after the last one of its series above the dialog's line (in March's
// file K03-4 after K03-3), not the number the dialog showed last in another month's
// file or the one it was designed with. Without such a voucher above, it counts on from
// what it remembers.
void BelegnummernAusDateiMerken(KMForm& f, const tKalmorenEditor& editor, std::int32_t zeile) {
    for (tDialogelement& e : f.Dokument.Elemente) {
        if (e.Eig.Typ != kmpTyp::kmpBelegNr || e.Eig.Merktext.empty()) continue;
        const std::string davor = BelegDerSerieDavor(editor, zeile, e.Eig.Merktext);
        if (!davor.empty()) e.Eig.Merktext = davor;
    }
}

void DialogzeileLoesen(tKalmorenEditor& editor, tIndividuellerDialog& s) {
    s.Zeile = 0;
    s.Zeilentext.clear();
    editor.Buchungsdialogzeile = 0;
}

}  // namespace

std::string BuchungsdialogDateiname(const tKalmorenEditor& editor, std::int32_t index) {
    const std::vector<std::string> liste = Eintraege(editor);
    if (index < 1 || index > static_cast<std::int32_t>(liste.size())) return {};
    std::string name = liste[static_cast<std::size_t>(index - 1)];
    if (const auto tab = name.find('\t'); tab != std::string::npos) name.erase(tab);
    if (name.empty()) return {};
    return name.find('/') == std::string::npos ? "Buchungsdialoge/" + name : name;
}

std::int32_t BuchungsdialogIndex(const tKalmorenEditor& editor, const std::string& name) {
    const std::vector<std::string> liste = Eintraege(editor);
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (liste[i] == name) return static_cast<std::int32_t>(i + 1);
    return 0;
}

bool IndividuellerDialogOffenFuer(const tKalmorenEditor& editor) {
    const tIndividuellerDialog* s = SitzungSuchen(editor);
    return s && (s->Dialog || s->Zeile != 0);
}

void IndividuellerDialogEditorEntfernt(const tKalmorenEditor& editor) {
    for (auto it = IndividuelleDialoge.begin(); it != IndividuelleDialoge.end(); ++it) {
        if (it->Editor != &editor) continue;
        if (it->Dialog && it->Dialog->OeffnenderEditor == Fensterhandle(editor)) it->Dialog->OeffnenderEditor = 0;
        IndividuelleDialoge.erase(it);
        return;
    }
}

void BuchungsdialogStarten(tKalmorenEditor& editor, std::int32_t index) {
    const std::string datei = BuchungsdialogDateiname(editor, index);
    if (datei.empty()) return;
    if (editor.NurLesenLesen()) {
        Hinweis(editor, std::string("Individuelle Buchungsdialoge nicht verfügbar, da Textdatei auf NUR LESEN gestellt "
                                    "oder ein anderer individueller Buchungsdialog geöffnet ist"_cp));
        return;
    }
    if (KerndatenBelegt()) {
        Hinweis(editor, KerndatenBelegtDialogText);
        return;
    }
    std::int32_t zeile = editor.CursorLesen().Zeile;
    if (zeile < 1 || zeile > editor.ZeilenanzahlLesen()) {
        if (editor.ZeileAnhaengen("") < 0) return;
        zeile = editor.ZeilenanzahlLesen();
    }
    const std::string text = editor.ZeilentextLesen(zeile);
    if (!LeereZeile(text)) {
        Hinweis(editor, std::string("Individuelle Buchungsdialoge dürfen nur von leeren Zeilen aus aufgerufen werden."_cp));
        return;
    }
    tIndividuellerDialog& s = Sitzung(editor);
    // One window serves one editor at a time: another editor's dialog of the same file
    // stays with that editor.
    const KMForm* vorhanden = DialogSuchen(0, datei);
    const bool anderswo = vorhanden && vorhanden->OeffnenderEditor != 0 && vorhanden->OeffnenderEditor != Fensterhandle(editor);
    if (s.Dialog || s.Zeile != 0 || anderswo) {
        Hinweis(editor, std::string("Es ist schon ein Buchungsdialog geöffnet!"_cp));
        return;
    }
    s.Zeile = zeile;
    s.Zeilentext = text;
    s.Index = index;
    editor.Buchungsdialogzeile = zeile;
    editor.GeheZuOhneBlock({zeile, 1});
    AnEditorPosten(editor, BuchungsdialogAnfangCode, index);
}

void ManuellerBuchungsdialogSchleifeAnfang(tKalmorenEditor& editor, std::int32_t index) {
    LogdateiSchreiben("ManuellerBuchungsdialogSchleifeAnfang Anfang");
    tIndividuellerDialog& s = Sitzung(editor);
    const std::string datei = BuchungsdialogDateiname(editor, index);
    const tHandle eigenes = Fensterhandle(editor);
    KMForm* vorhanden = datei.empty() ? nullptr : DialogSuchen(0, datei);
    if (vorhanden && vorhanden->OeffnenderEditor != 0 && vorhanden->OeffnenderEditor != eigenes) {
        // Asked for again before the refusal: the window is not reloaded under the other editor.
        Hinweis(editor, std::string("Es ist schon ein Buchungsdialog geöffnet!"_cp));
        if (!s.Dialog) DialogzeileLoesen(editor, s);
        LogdateiSchreiben("ManuellerBuchungsdialogSchleifeAnfang Ende");
        return;
    }
    // The numbers shown last are remembered before the window is set up again.
    std::vector<std::pair<std::string, std::string>> belege;
    if (vorhanden)
        for (const auto& e : vorhanden->Dokument.Elemente)
            if (e.Eig.Typ == kmpTyp::kmpBelegNr) belege.emplace_back(e.Eig.Name, e.Beschriftung);
    bool existierte = false;
    const std::int32_t platz = datei.empty() ? 0 : NeuerDialogEvtlCreate(0, datei, existierte);
    KMForm* f = DialogImPlatz(0, platz);
    if (!f) {
        if (!s.Dialog) DialogzeileLoesen(editor, s);
        LogdateiSchreiben("ManuellerBuchungsdialogSchleifeAnfang Ende");
        return;
    }
    f->Buchungsjahr = editor.Buchungsjahr;
    BelegnummernMerken(*f);
    for (const auto& [name, nummer] : belege)
        if (tDialogelement* e = ElementSuchen(f->Dokument, name); e && e->Eig.Typ == kmpTyp::kmpBelegNr)
            e->Eig.Merktext = nummer;
    // Computed afresh (the first opening, or after a close): the date follows the file;
    // "+ähnlicher" keeps what the user typed.
    if (f->Geschlossen) AlleCaptionsSetzen(f->Dokument, true, false);
    if (f->Geschlossen || !existierte) {
        DatumsfelderVorbelegen(*f, DatumDerBuchungDavor(editor, s.Zeile));
        BelegnummernAusDateiMerken(*f, editor, s.Zeile);
    }
    BelegnummernWeiterzaehlen(*f);
    f->Editorwert = index;
    f->OeffnenderEditor = eigenes;
    f->AusgangZuruecksetzen();
    s.Dialog = f;
    s.Index = index;
    if (!editor.NurLesenLesen()) {
        // Marked before: the editor keeps its colour for a protection of the dialog's making.
        s.NurLesenDurchDialog = true;
        editor.NurLesenSetzen(true);
    }
    f->FensterzustandSetzen(tFensterzustand::wsNormal);
    f->Show();
    f->NachVorneHolen();
    f->ElementePositionieren();
    LogdateiSchreiben("ManuellerBuchungsdialogSchleifeAnfang Ende");
}

void BuchungsdialogBeendet(tKalmorenEditor& editor) {
    tIndividuellerDialog* sp = SitzungSuchen(editor);
    if (!sp) return;
    tIndividuellerDialog& s = *sp;
    if (s.NurLesenDurchDialog) {
        editor.NurLesenSetzen(false);
        s.NurLesenDurchDialog = false;
    }
    KMForm* f = s.Dialog;
    if (!f) return;
    const kmpTyp knopf = f->LetzterKnopf;
    const bool vollstaendig = f->Vollstaendig;
    // Read once: a later close by the window's box must not insert these lines again.
    f->AusgangZuruecksetzen();
    const bool uebertragen = vollstaendig && (knopf == kmpTyp::kmpButtonUeb || knopf == kmpTyp::kmpButtonNaech ||
                                              knopf == kmpTyp::kmpButtonAehn);
    const bool weiter = knopf == kmpTyp::kmpButtonNaech || knopf == kmpTyp::kmpButtonAehn;
    // The line is still the one the dialog was opened on: the editor was read-only and
    // its reloads waited.
    const bool zeileDa = s.Zeile >= 1 && s.Zeile <= editor.ZeilenanzahlLesen() &&
                         editor.ZeilentextLesen(s.Zeile) == s.Zeilentext;
    bool eingefuegt = false;
    // The lines come in the code page the editor shows the file in.
    if (uebertragen && zeileDa &&
        SchablonendateiAusfuellen(f->Dokument, Schablonenname(f->Dokument.Dateiname), !editor.AnzeigeAnsiLesen())) {
        std::int32_t n = s.Zeile;
        for (const std::string& ausgabe : f->Dokument.Ausgabezeilen) {
            // '#' is the position marker the template or the chosen entry wrote
            std::string z = BuchungszeilenplatzhalterErsetzen(ausgabe, 0);
            z = BuchungszeileFormatieren(editor, z);
            editor.ZeileEinfuegen(n++, z);
        }
        f->Dokument.Ausgabezeilen.clear();
        s.Zeile = n;
        s.Zeilentext = editor.ZeilentextLesen(n);
        eingefuegt = true;
    } else if (uebertragen && !zeileDa) {
        LogdateiSchreiben("BuchungsdialogBeendet: die Zeile des Dialogs ist nicht mehr da");
    }
    if (eingefuegt && weiter) {
        editor.Buchungsdialogzeile = s.Zeile;
        editor.GeheZuOhneBlock({s.Zeile, 1});
        AnEditorPosten(editor, BuchungsdialogAnfangCode, s.Index);
        return;
    }
    if (f->OeffnenderEditor == Fensterhandle(editor)) f->OeffnenderEditor = 0;
    s.Dialog = nullptr;
    DialogzeileLoesen(editor, s);
    editor.Ungueltig();
    editor.Fokussieren();
}

void EditorenMessageBearbeiten(tKalmorenEditor& editor, std::intptr_t code, std::intptr_t argument) {
    switch (code) {
        case BuchungsdialogAnfangCode:
            ManuellerBuchungsdialogSchleifeAnfang(editor, static_cast<std::int32_t>(argument));
            break;
        case BuchungsdialogBeendetCode: BuchungsdialogBeendet(editor); break;
        case SuchwortEndeCode:
        case SuchwortNeuCode:
        case SuchwortZurueckCode:
        case SuchwortVorCode: SuchwortNachrichtBearbeiten(editor, code, argument); break;
        default: break;
    }
}

}  // namespace km
