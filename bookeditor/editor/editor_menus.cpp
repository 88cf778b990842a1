// The menus of a bookkeeping editor window built from their model, and what their
// commands do.
#include <algorithm>
#include <functional>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/bookdialog/booking_dialogs.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/search_word/search_word_box.h"
#include "bookeditor/typing/booking_line_format.h"
#include "bookeditor/record/record_editor.h"
#include "dialogs/command_codes.h"
#include "forms/colour_dialog.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/keys.h"
#include "forms/messages.h"
#include "forms/services.h"

namespace km {

namespace {

// The script word at a column (from 1): the run of non-blanks there, or the one that
// ends just before it. The script help's lines begin with a command's "***" or a
// variable's bracket, which the editor's word characters leave out: with those cut
// off a command found nothing, or a heading of another topic.
std::string SkriptwortAnSpalte(const std::string& zeile, std::int32_t spalte) {
    const auto leer = [](char c) { return c == ' ' || c == '\t'; };
    // Columns below 1 count as column 1. In "ab cd", column 3 is the blank (i = 2), so the step
    // back below lands on "b" and yields "ab". Column 6, just past the end, yields "cd", and
    // column 7 yields an empty string.
    std::size_t i = static_cast<std::size_t>(std::max(spalte, 1) - 1);
    if (i >= zeile.size() || leer(zeile[i])) {
        if (i == 0 || i > zeile.size() || leer(zeile[i - 1])) return {};
        --i;
    }
    std::size_t anfang = i, ende = i;
    while (anfang > 0 && !leer(zeile[anfang - 1])) --anfang;
    while (ende < zeile.size() && !leer(zeile[ende])) ++ende;
    return zeile.substr(anfang, ende - anfang);
}

// Turns the model entries into menu items under ober, calling itself for submenus. Each entry gets
// a slot in the editor's Menuebefehle, and the item carries only the slot's index in its Tag;
// MenueBefehl and MenuepunkteAktualisieren find the command through it. The table must therefore
// not be reordered or shortened while the items exist.
void Einhaengen(tKalmorenEditor& editor, tMenuepunkt& ober, const std::vector<tMenueEintrag>& eintraege) {
    for (const tMenueEintrag& e : eintraege) {
        auto* punkt = Erzeugen<tMenuepunkt>(&ober);
        punkt->Beschriftung = TextZuUtf8(TildeZuUndZeichen(e.Beschriftung));
        punkt->Markiert = e.Haken;
        // Read before the push_back, so it is the index of the entry added next: with 7 entries in
        // the table the item gets Tag 7.
        punkt->Tag = static_cast<std::intptr_t>(editor.Menuebefehle.size());
        editor.Menuebefehle.push_back({e.Befehl, e.Argument});
        ober.Hinzufuegen(punkt);
        if (!e.Unterpunkte.empty()) {
            Einhaengen(editor, *punkt, e.Unterpunkte);
        } else {
            // Only items without a submenu get a click handler. It holds a plain pointer, so the
            // editor has to live as long as its menu items.
            tKalmorenEditor* ziel = &editor;
            punkt->OnClick = [ziel](tMenuepunkt& p) { ziel->MenueBefehl(p); };
        }
        if (e.TrennerDanach) {
            auto* trenner = Erzeugen<tMenuepunkt>(&ober);
            trenner->Beschriftung = "-";
            // A separator has no slot in the command table; the negative Tag makes the lookups
            // skip it.
            trenner->Tag = -1;
            ober.Hinzufuegen(trenner);
        }
    }
}

// Visits an item before its subitems. Null is allowed because the main menu does not exist while
// the menu bar is switched off.
void Durchlaufen(tMenuepunkt* punkt, const std::function<void(tMenuepunkt&)>& tun) {
    if (!punkt) return;
    tun(*punkt);
    for (tMenuepunkt* u : punkt->Unterpunkte()) Durchlaufen(u, tun);
}

}  // namespace

// Gathers the state the menu models are built from, so the models need no access to the editor.
// Buchungsdialogliste is taken as it stands; EditorMenueAufbauen refreshes it before calling this.
// Whatever changes a value read here needs a rebuild before the menus show it.
tMenueLage tKalmorenEditor::MenueLage() const {
    tMenueLage l;
    l.Editortyp = Editortyp;
    l.Tastenbelegung = static_cast<std::int32_t>(KeystrokeMapLesen());
    l.Menueleiste = Editorschalter.Menueleiste;
    l.PopupWindowsLike = Editorschalter.PopupWindowsLike;
    // Dokument is tested first, so an editor without a document is not asked for its wrapping;
    // Spaltenblock below does the same.
    l.Zeilenumbruch = Dokument && ZeilenumbruchAktiv();
    l.SchreibrechtErlaubt = EditorVerbindungen.SchreibrechtAbgebenErlaubt && EditorVerbindungen.SchreibrechtAbgebenErlaubt();
    l.Spaltenblock = Dokument && AuswahlmodusLesen() == smColumnBlock;
    l.BetragZentrieren = Editorschalter.BetragZentrieren;
    l.BuchungssatzZentrieren = Editorschalter.BuchungssatzZentrieren;
    l.AutoBuchungsauswahl = Editorschalter.AutoBuchungsauswahl;
    for (std::int32_t i = 1; i <= Schrifttabelle.SchriftAnzahl && i <= MaxSchriften; ++i)
        l.Schriften.push_back(Schrifttabelle.Schriften[static_cast<std::size_t>(i)].Anzeigetext);
    // The font table counts from 1 and the list in the model from 0, so font 3 becomes entry 2.
    // BefehlAusfuehren adds the 1 again for the Schrift command.
    l.Schrift = Schrifttabelle.AktuelleSchrift - 1;
    l.Dialogdateien = Buchungsdialogliste;
    if (EditorVerbindungen.Skriptdialoge) l.Skriptdialoge = EditorVerbindungen.Skriptdialoge();
    l.Doppelklickdialog = Doppelklickdialog;
    return l;
}

// Replaces both menus of the editor. The order matters: the dialog list is read before MenueLage
// copies it, the old items go before the command table is cleared, and only then are new items
// hung in. It must not run from inside a click on one of these items, which is why
// EditorMenueNeuAufbauen exists.
void EditorMenueAufbauen(tKalmorenEditor& editor) {
    // Cleared for every editor type, so an editor that does not hold bookings is left with an
    // empty list.
    editor.Buchungsdialogliste.clear();
    if (editor.Editortyp == EditortypBuchungen && EditorVerbindungen.Buchungsdialogverzeichnis)
        editor.Buchungsdialogliste = BuchungsdialogdateienLesen(EditorVerbindungen.Buchungsdialogverzeichnis());
    const tMenueLage lage = editor.MenueLage();
    // The old objects go first: their items' tags index the command table.
    if (editor.Hauptmenue) {
        // The menu is detached before it is deleted, so that the window does not keep a pointer to
        // a freed menu.
        editor.MenueSetzen(nullptr);
        delete editor.Hauptmenue;
        editor.Hauptmenue = nullptr;
    }
    delete editor.Popupmenue;
    editor.Popupmenue = nullptr;
    // Both menus share this table. The main menu fills it first and the popup menu continues:
    // after 40 main entries the first popup item has Tag 40, without a menu bar it has Tag 0.
    editor.Menuebefehle.clear();
    if (lage.Menueleiste) {
        editor.Hauptmenue = Erzeugen<tMenuepunkt>(editor.Wirtsfenster ? static_cast<tKomponente*>(editor.Wirtsfenster)
                                                                      : static_cast<tKomponente*>(&editor));
        Einhaengen(editor, *editor.Hauptmenue, EditorHauptmenueModell(lage));
        editor.MenueSetzen(editor.Hauptmenue);
    }
    // Built whether or not there is a menu bar, so the commands stay within reach, including the
    // one that brings the bar back.
    editor.Popupmenue = Erzeugen<tMenuepunkt>(&editor);
    Einhaengen(editor, *editor.Popupmenue, EditorPopupModell(lage));
}

void EditorMenueNeuAufbauen(tKalmorenEditor& editor) {
    // Posted, never at once: the request comes from a menu command, whose item the
    // rebuild frees. A window without a handle shows no menus; its first show builds them.
    if (editor.Wirtsfenster && editor.Wirtsfenster->HatHandle())
        NachrichtPosten(editor.Wirtsfenster->Handle(), 1028, MenueNeuAufbauenCode, 0);
}

void tKalmorenEditor::Nachricht1028(tNachricht& nachricht) {
    // The WParam separates a posted rebuild from the other codes, which go to
    // EditorenMessageBearbeiten. The base class gets the message in both cases.
    if (nachricht.WParam == MenueNeuAufbauenCode) EditorMenueAufbauen(*this);
    else EditorenMessageBearbeiten(*this, nachricht.WParam, nachricht.LParam);
    TNotMEditor::Nachricht1028(nachricht);
}

void tKalmorenEditor::SchriftGewechselt(std::int32_t /*nummer*/) {
    // The current font is part of the menu model, so the menus are out of date after a change.
    EditorMenueNeuAufbauen(*this);
}

void tKalmorenEditor::SchriftEintragNeu(std::int32_t /*nummer*/, bool /*zweiter*/) {
    // The model also holds the display texts of the fonts, so a changed entry needs new items.
    EditorMenueNeuAufbauen(*this);
}

// Enables or disables the items whose use depends on a changed text, a marked block or text on the
// clipboard. The three states are read once and then applied to both menu trees, whichever item
// the call names.
void tKalmorenEditor::MenuepunkteAktualisieren(tMenuepunkt* /*punkt*/) {
    const bool geaendert = GeaendertLesen();
    const bool block = BlockMarkiert();
    const bool text = ZwischenablageFormatVorhanden(ZwischenablageTextformat());
    bool hauptmenueGeaendert = false;
    const auto freigeben = [&](tMenuepunkt& p, bool hauptmenue) {
        if (p.Tag < 0 || static_cast<std::size_t>(p.Tag) >= Menuebefehle.size()) return;
        // Starting from the present state leaves the commands not listed in the switch as they
        // are.
        bool aktiviert = p.Aktiviert;
        switch (Menuebefehle[static_cast<std::size_t>(p.Tag)].Befehl) {
            case tEditorbefehl::Sichern: aktiviert = geaendert; break;
            case tEditorbefehl::Ausschneiden:
            case tEditorbefehl::Kopieren:
            case tEditorbefehl::Loeschen: aktiviert = block; break;
            case tEditorbefehl::Einfuegen: aktiviert = text; break;
            default: break;
        }
        // Leaving early on an unchanged item keeps hauptmenueGeaendert false unless something in
        // the main menu really switched.
        if (aktiviert == p.Aktiviert) return;
        p.Aktiviert = aktiviert;
        if (hauptmenue) hauptmenueGeaendert = true;
    };
    Durchlaufen(Hauptmenue, [&](tMenuepunkt& p) { freigeben(p, true); });
    Durchlaufen(Popupmenue, [&](tMenuepunkt& p) { freigeben(p, false); });
    // Reported once after the whole walk, not for each item, and not at all when only popup items
    // changed.
    if (Hauptmenue && hauptmenueGeaendert) Hauptmenue->Geaendert();
}

void tKalmorenEditor::MenueBefehl(tMenuepunkt& punkt) {
    TNotMEditor::MenueBefehl(punkt);
    if (punkt.Tag < 0 || static_cast<std::size_t>(punkt.Tag) >= Menuebefehle.size()) return;
    // A copy, not a reference: a command may open a dialog, and a rebuild arriving meanwhile would
    // clear Menuebefehle. The item itself is not used after this point for the same reason.
    const tMenuebefehl b = Menuebefehle[static_cast<std::size_t>(punkt.Tag)];
    BefehlAusfuehren(b.Befehl, b.Argument);
}

// Lets the user choose a new colour for the syntax class under the cursor. Returns true only when
// the dialog was confirmed; a class without a name ends the method before a dialog opens.
bool tKalmorenEditor::SyntaxfarbeAendern() {
    const std::uint8_t klasse = KlasseAmCursor();
    const std::string_view name = SyntaxfarbenName(klasse);
    if (name.empty()) return false;
    tFarbdialog dialog(nullptr);
    dialog.Color = FarbeZuIndex(klasse);
    dialog.Title = "Syntaxfarbe \"" + std::string(name) + "\" " + std::string("ändern"_cp);
    const bool ok = dialog.Execute();
    if (ok) {
        // The class colours are one table for all editors.
        FarbeSetzen(klasse, dialog.Color);
        // The views of this document are repainted here directly, because the hook for all the
        // other editors may be empty.
        if (Dokument)
            for (TEditor* ansicht : Dokument->Ansichten) ansicht->AlleAnsichtenNeuZeichnen();
        if (EditorVerbindungen.AlleNeuZeichnen) EditorVerbindungen.AlleNeuZeichnen();
        AlleAnsichtenNeuZeichnen();
    }
    // The dialog took the focus, so it is returned after a cancel as well.
    FokusSetzen();
    return ok;
}

void tKalmorenEditor::FarbeWaehlen(bool hintergrund) {
    tFarbdialog dialog(nullptr);
    // The background is entry 1 of the colour table that SyntaxfarbeAendern also writes to, while
    // the text colour has its own getter and setter. Cancelling leaves both unchanged.
    dialog.Color = hintergrund ? FarbeZuIndex(1) : TextfarbeLesen();
    if (dialog.Execute()) {
        if (hintergrund) FarbeSetzen(1, dialog.Color);
        else TextfarbeSetzen(dialog.Color);
        AlleAnsichtenNeuZeichnen();
    }
    FokusSetzen();
}

// Carries out one menu command. The argument matters only to a few of them: a font or dialog
// index, a help topic or a settings page. Commands that change something MenueLage reads end by
// posting a rebuild, and those meant for the main window are only posted to it, so they have not
// run yet when this method returns.
void tKalmorenEditor::BefehlAusfuehren(tEditorbefehl befehl, std::int32_t argument) {
    using B = tEditorbefehl;
    // Without the help hook the help commands do nothing.
    const auto hilfe = [](std::int32_t thema) {
        if (EditorVerbindungen.Hilfethema) EditorVerbindungen.Hilfethema(thema);
    };
    switch (befehl) {
        case B::Keiner: break;
        case B::WeiteresFenster: WeitereAnsichtOeffnen(); break;
        case B::Importieren: BlockAusDateiLesen(); break;
        case B::Exportieren: BlockInDateiSchreiben(); break;
        case B::Sichern: Speichern(); break;
        case B::SichernUnter: SichernUnterDialog(); break;
        case B::Vorjahr: JahrOeffnen(-1); break;
        case B::Folgejahr: JahrOeffnen(1); break;
        case B::SchreibrechtAbgeben: SchreibrechtAbgeben(); break;
        case B::Drucken:
            if (EditorVerbindungen.Druckdialog) EditorVerbindungen.Druckdialog(*this);
            break;
        case B::Beenden:
            if (Wirtsfenster) Wirtsfenster->Schliessen();
            break;
        case B::Widerrufen: Rueckgaengig(); break;
        case B::Wiederherstellen: Wiederherstellen(); break;
        case B::Ausschneiden: Ausschneiden(); break;
        case B::Kopieren: Kopieren(); break;
        case B::Einfuegen: Einfuegen(); break;
        case B::Loeschen: BlockLoeschen(); break;
        case B::ZeileLoeschen: AktuelleZeileLoeschen(); break;
        case B::BuchungszeileZentrieren:
            ZeileFormatieren(*this);
            break;
        case B::VariablenAusfuehren:
            if (EditorVerbindungen.VariablenAusfuehren) EditorVerbindungen.VariablenAusfuehren(*this);
            break;
        case B::AllesAuswaehlen: AllesAuswaehlen(); break;
        case B::BlockKommentieren: BlockEinAuskommentieren(); break;
        case B::Spaltenblock:
            // The column-block state is part of MenueLage, hence the rebuild after switching.
            SpaltenblockUmschalten();
            EditorMenueNeuAufbauen(*this);
            break;
        case B::Suchen: SuchenDialog(); break;
        case B::Austauschen: ErsetzenDialog(); break;
        case B::Wiederholen: WeiterSuchen(); break;
        case B::Suchwortmarkierung: BefehlOF(); break;
        case B::SyntaxfarbeAendern: SyntaxfarbeAendern(); break;
        // The result of this and the following posts is ignored: without a main window the command
        // has no effect.
        case B::Fensterliste: HauptfensterBefehlPosten(Botschaft::FensterlisteZeigen); break;
        case B::BuchungssatzSuchen: HauptfensterBefehlPosten(Botschaft::BuchungssatzSuchenDialog); break;
        case B::SkripteDurchsuchen: HauptfensterBefehlPosten(Botschaft::SkriptSuchenDialog); break;
        case B::KontoAufrufen: HauptfensterBefehlPosten(Botschaft::KontosuchenDialog); break;
        case B::PositionenAufrufen: HauptfensterBefehlPosten(Botschaft::PositionsDialog); break;
        case B::HilfefensterUmschalten: HauptfensterBefehlPosten(Botschaft::HinweiseUmschalten); break;
        case B::Hauptfenster: HauptfensterBefehlPosten(Botschaft::HauptfensterZeigen); break;
        case B::VerarbeitenStarten: HauptfensterBefehlPosten(Botschaft::Verarbeiten); break;
        case B::Buchungsauswahl:
            BuchungsauswahlUmschalten();
            break;
        case B::SkriptStarten:
            // The file name has to be in the shared text before the command is posted, because the
            // main window reads it from there when it handles the message.
            if (EditorVerbindungen.GemeinsamerText) EditorVerbindungen.GemeinsamerText(DateinameLesen());
            HauptfensterBefehlPosten(Botschaft::SkriptAufruf);
            break;
        case B::StandardBuchungsdialog:
            // An empty name stands for the standard dialog, so this also drops a dialog chosen
            // earlier through the Buchungsdialog command.
            Doppelklickdialog.clear();
            if (EditorVerbindungen.BuchungsdialogStarten) {
                EditorVerbindungen.BuchungsdialogStarten(*this, {});
            } else {
                // No firm dialogs connected: the booking-record dialog on the cursor line.
                const TEditorPos pos = CursorLesen();
                BuchungssatzDialogOeffnen(*this, pos.Zeile, pos.Spalte);
            }
            EditorMenueNeuAufbauen(*this);
            break;
        case B::Buchungsdialog: {
            // The argument counts through the dialog files first and then the dialogs of the
            // scripts: with 3 files, argument 3 is the first script dialog.
            std::vector<std::string> dialoge = MenueLage().Dialogdateien;
            if (EditorVerbindungen.Skriptdialoge)
                for (const std::string& d : EditorVerbindungen.Skriptdialoge()) dialoge.push_back(d);
            // The script dialogs are asked for anew at the click and may be fewer than when the
            // menu was built, so an index past the end does nothing.
            if (argument < 0 || static_cast<std::size_t>(argument) >= dialoge.size() ||
                static_cast<std::size_t>(argument) >= BuchungsdialogeHoechstens)
                break;
            // The choice is remembered even when no hook is there to start the dialog, and the
            // rebuild below passes it to the menu model.
            Doppelklickdialog = dialoge[static_cast<std::size_t>(argument)];
            if (EditorVerbindungen.BuchungsdialogStarten)
                EditorVerbindungen.BuchungsdialogStarten(*this, Doppelklickdialog);
            EditorMenueNeuAufbauen(*this);
            break;
        }
        case B::FreieKontobuchstaben:
            if (EditorVerbindungen.FreieKontobuchstaben)
                FrageZeigen(std::string("noch nicht verwendete mögliche Konto-Buchstaben: "_cp) +
                                EditorVerbindungen.FreieKontobuchstaben(),
                            mtInformation, mbOK);
            break;
        case B::WeitereKontenplaene: HauptfensterBefehlPosten(Botschaft::KontenplanWaehlen); break;
        case B::ZusatzkontenSkr04:
            if (EditorVerbindungen.DateiAktivieren && EditorVerbindungen.Programmverzeichnis)
                EditorVerbindungen.DateiAktivieren(EditorVerbindungen.Programmverzeichnis() + "ZUSKONT.TXT", 0,
                                                   EditortypKontenplan, Programmnummer);
            break;
        case B::Zeilenumbruch:
            ZeilenumbruchSetzen(!ZeilenumbruchLesen());
            EditorMenueNeuAufbauen(*this);
            break;
        case B::Menueleiste:
            // The switch is flipped and stored first; the posted rebuild then reads it through
            // MenueLage and creates the main menu or leaves it out.
            Editorschalter.Menueleiste = !Editorschalter.Menueleiste;
            EditorschalterSichern();
            EditorMenueNeuAufbauen(*this);
            break;
        case B::PopupWindowsLike:
            Editorschalter.PopupWindowsLike = !Editorschalter.PopupWindowsLike;
            EditorschalterSichern();
            EditorMenueNeuAufbauen(*this);
            break;
        case B::SchriftNaechste: {
            // No rebuild is posted in the font cases; SchriftGewechselt and SchriftEintragNeu do
            // that when they are called.
            std::int32_t n = Schrifttabelle.AktuelleSchrift;
            NaechsteSchrift(n);
            break;
        }
        case B::SchriftVorherige: {
            std::int32_t n = Schrifttabelle.AktuelleSchrift;
            VorherigeSchrift(n);
            break;
        }
        case B::SchriftWeitere: {
            std::int32_t n = Schrifttabelle.AktuelleSchrift;
            SchriftDialog(n);
            break;
        }
        case B::SchriftHilfe: hilfe(argument); break;
        // Turns the list index back into a font number: argument 0 is font 1.
        case B::Schrift: SchriftInAllenAnsichten(argument + 1); break;
        case B::Schriftfarbe: FarbeWaehlen(false); break;
        case B::Hintergrundfarbe: FarbeWaehlen(true); break;
        case B::TastenCua:
        case B::TastenWordstar:
        case B::TastenGemischt:
            // The three commands share this code, and TastenGemischt is the one left over for
            // kmDefault. The value goes both into the stored switch and into this editor, because
            // MenueLage reads the editor's active key map and not the switch.
            Editorschalter.Tastenbelegung =
                befehl == B::TastenCua ? kmCUA : befehl == B::TastenWordstar ? kmWordStar : kmDefault;
            KeystrokeMapSetzen(Editorschalter.Tastenbelegung);
            EditorschalterSichern();
            EditorMenueNeuAufbauen(*this);
            break;
        case B::BetragZentrieren:
            Editorschalter.BetragZentrieren = !Editorschalter.BetragZentrieren;
            EditorschalterSichern();
            EditorMenueNeuAufbauen(*this);
            break;
        case B::BuchungssatzZentrieren:
            Editorschalter.BuchungssatzZentrieren = !Editorschalter.BuchungssatzZentrieren;
            EditorschalterSichern();
            EditorMenueNeuAufbauen(*this);
            break;
        case B::AutoBuchungsauswahl:
            Editorschalter.AutoBuchungsauswahl = !Editorschalter.AutoBuchungsauswahl;
            EditorschalterSichern();
            EditorMenueNeuAufbauen(*this);
            break;
        case B::Verhalten:
            if (EditorVerbindungen.Einstellungsbuch) EditorVerbindungen.Einstellungsbuch(argument);
            break;
        case B::HilfeInhalt:
        // Contents and index both open topic 0; the argument is not used.
        case B::HilfeIndex: hilfe(0); break;
        case B::Hilfethema: hilfe(argument); break;
        case B::HilfeBegriff:
            if (EditorVerbindungen.Skripthilfe) {
                // Done before the line is read, so that the word comes from the saved state of the
                // line being edited.
                ArbeitszeileSichern();
                const TEditorPos pos = CursorLesen();
                // With the cursor between blanks the word is empty, and the hook is still called
                // with it.
                EditorVerbindungen.Skripthilfe(SkriptwortAnSpalte(ZeilentextLesen(pos.Zeile), pos.Spalte));
            }
            break;
        case B::AfaZeitraeume: HauptfensterBefehlPosten(Botschaft::AfaInfoAnzeigen); break;
    }
}

}  // namespace km
