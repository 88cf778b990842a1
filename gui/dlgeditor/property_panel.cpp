// The property panel of the dialog editor: it shows the element the user works on and
// writes what the user changes into every selected element.
#include <charconv>

#include "accounts/chart/account_tables.h"
#include "base/beep.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "dialogs/dlgfile/element_variables.h"
#include "dialogs/help/help_texts.h"
#include "dialogs/settings_record.h"
#include "dialogs/user_data.h"
#include "dialogs/window/element_behaviour.h"
#include "forms/colour_dialog.h"
#include "forms/control_helpers.h"
#include "forms/dialogs.h"
#include "forms/services.h"
#include "gui/dlgeditor/dialog_editor.h"

namespace km {

namespace {

// Gives the hint shown above the definition field, which tells the user how the text is divided by
// apostrophes and bars. The first match wins, so types with a syntax of their own are tested
// before the general kind of element. The result is in the program's code page; the caller
// converts it for display.
std::string DefinitionBeschriftungText(const tDialogelement& e) {
    const kmpTyp t = e.Eig.Typ;
    const tDialogelementart art = ElementartVon(t);
    if (t == kmpTyp::kmpButtonSkript || t == kmpTyp::kmpButtonSkriptWeiter) return "Buttontext'Dialogname.skt";
    if (t == kmpTyp::kmpZeitraumAuswahl) return "Kein Text erforderlich";
    if (IstVergleichstyp(t)) return "Ausdruck1 =,>=,<=,<> Ausdruck2'Text falls wahr'Text falls falsch";
    if (art == tDialogelementart::Optionsgruppe)
        return std::string("Überschrift'Stdwert'Spaltenzahl|erstes|zweites|drittes Element oder Dateiname.txt"_cp);
    if (t == kmpTyp::kmpKontenauswahl || t == kmpTyp::kmpMengenauswahl) return "Kontenmenge";
    if (t == kmpTyp::kmpGegAuswahl) return std::string("Kontonnummer oder Elementvariable, die Konto enthält, z.B. <KONTO1>"_cp);
    if (art == tDialogelementart::Auswahlliste) return "Standardwert|erstes|zweites|drittes Element oder Dateiname.txt";
    if (art == tDialogelementart::Haken) return "Bildschirmtext'Wert wenn Haken gesetzt'nicht gesetzt";
    if (art == tDialogelementart::Eingabe) return "Standardwert";
    if (art == tDialogelementart::Beschriftung) return "Text oder Bildschirmtext'Variablenwert";
    return "Text";
}

// Accepts a text only if the whole of it is a number that fits: "12" and "-5" pass, while an empty
// text, "12px", " 12", "+5" and 99999999999 give no value.
std::optional<std::int32_t> Ganzzahl(const std::string& text) {
    std::int32_t n = 0;
    const char* a = text.data();
    const char* e = a + text.size();
    const auto r = std::from_chars(a, e, n);
    if (r.ec != std::errc() || r.ptr != e || text.empty()) return std::nullopt;
    return n;
}

}  // namespace


// Steps through the selection, one element per call, leaving its index in IterElement. IterIndex
// holds the place between calls and -1 means a fresh start: with two elements the calls give
// positions 0 and 1, then false and -1 again. A loop must therefore run to its end, or the next
// loop would begin in the middle.
bool tDialogeditor::NaechstesMarkiertesElement() {
    if (Schliessend || !Flaeche || !Flaeche->Editiermodus()) return false;
    IterElement.reset();
    // Asked only at the start of a pass, so the message does not appear when a running loop
    // reaches its end.
    if (IterIndex == -1 && Flaeche->Auswahlanzahl() == 0)
        MeldungsfensterZeigen("Selektieren Sie zuerst ein Element (oder gleich mehrere mit gedrückter "
                              "Großschreibetaste)"_cp,
                              mtError, mbOK);
    ++IterIndex;
    while (IterIndex < static_cast<std::int32_t>(Flaeche->Auswahlanzahl())) {
        const auto e = Flaeche->MarkiertesElement(static_cast<std::size_t>(IterIndex));
        // An index that no longer fits the document is passed over, so callers may use IterElement
        // without a check of their own.
        if (e && *e < Flaeche->Dokument.Elemente.size()) {
            IterElement = e;
            return true;
        }
        ++IterIndex;
    }
    IterIndex = -1;
    return false;
}

// Shows the selected element in the panel. The details appear only when exactly one element is
// selected and the current index is valid; otherwise the fields are emptied. PanelAktualisierung
// is on meanwhile, because setting a field can start its change handler, which would write the
// shown value back as if the user had typed it.
void tDialogeditor::ResMessageText() {
    if (!Flaeche) return;
    PanelAktualisierung = true;
    const auto aktuell = Flaeche->AktuellesElement();
    if (!aktuell || *aktuell >= Flaeche->Dokument.Elemente.size() || Flaeche->Auswahlanzahl() != 1) {
        DefinitionFeld->BeschriftungSetzen("");
        NameFeld->BeschriftungSetzen("");
        SchriftAnzeige->BeschriftungSetzen("");
        EigenschaftenGruppe->BeschriftungSetzen("Eigenschaften");
        // With several elements selected the group stays usable although its texts are empty,
        // since a change then goes to the whole selection.
        EigenschaftenGruppe->AktiviertSetzen(Flaeche->Auswahlanzahl() > 0);
        DefinitionBeschriftung->BeschriftungSetzen("Text");
        // Several elements keep showing the place of the one last worked on, which the
        // fields then set for all; with none selected there is no place to show.
        if (Flaeche->Auswahlanzahl() == 0) {
            PositionAktualisierung = true;
            for (tEdit* feld : {HoeheFeld, BreiteFeld, LinksFeld, UntenFeld}) feld->BeschriftungSetzen("");
            PositionAktualisierung = false;
        }
    } else {
        const tDialogelement& e = Flaeche->Dokument.Elemente[*aktuell];
        VordergrundKnopf->FarbeSetzen(e.Schriftfarbe);
        HintergrundKnopf->FarbeSetzen(e.Farbe);
        VordergrundKnopf->Elternfarbe = HintergrundKnopf->Elternfarbe = false;
        DefinitionFeld->BeschriftungSetzen(TextZuUtf8(e.Eig.Definition));
        NameFeld->BeschriftungSetzen(TextZuUtf8(e.Eig.Name));
        PflichtfeldKaestchen->MarkiertSetzen(e.Eig.Pflicht);
        SichtbarKaestchen->MarkiertSetzen(e.Eig.Sichtbar);
        const tSteuerelement* c = Flaeche->ElementControl(*aktuell);
        // The record's font comes first, then the one the control really uses, and for the size 10
        // as a last resort. A record with no name and size 0 on a control in Arial 9 is shown as
        // "Arial 9".
        const std::string schriftname =
            !e.Schriftname.empty() ? e.Schriftname : (c ? TextAusUtf8(c->Schrift().Name) : std::string());
        const std::int32_t groesse = e.Schriftgroesse > 0 ? e.Schriftgroesse : (c ? c->Schrift().Groesse : 10);
        SchriftAnzeige->BeschriftungSetzen(TextZuUtf8(schriftname + " " + std::to_string(groesse)));
        SchriftgroesseZaehler.PositionSetzen(groesse);
        // The font shown becomes the standard: the next new element gets it, and the size counter
        // counts on from it.
        Flaeche->StandardSchriftname = schriftname;
        Flaeche->StandardSchriftgroesse = groesse;
        const std::string schluessel(ElementtypSchluessel(e.Eig.Typ));
        EigenschaftenGruppe->BeschriftungSetzen(TextZuUtf8("Eigenschaften (" + schluessel + ")"));
        EigenschaftenGruppe->AktiviertSetzen(true);
        DefinitionBeschriftung->BeschriftungSetzen(TextZuUtf8(DefinitionBeschriftungText(e)));
        // The help text comes as UTF-8 already.
        const std::string hilfe = DialogelementHilfetext(schluessel);
        HilfeMemo->Zeilen = {hilfe};
        HilfeMemo->BeschriftungSetzen(hilfe);
        HilfeMemo->Geaendert();
        ResMessagePos();
    }
    PanelAktualisierung = false;
}

// Fills the four position fields and their counters from one record. PositionAktualisierung keeps
// PositionsfeldChange from writing these numbers into the selected elements, which matters most
// when several are selected with different places.
void tDialogeditor::ResMessagePos() {
    if (!Flaeche) return;
    std::optional<std::size_t> e = Flaeche->AktuellesElement();
    // Without a current element the one last worked on is shown.
    if (!e) e = Flaeche->Steuerung.LetztesElement;
    if (!e || *e >= Flaeche->Dokument.Elemente.size()) return;
    const tKMproperties& p = Flaeche->Dokument.Elemente[*e].Eig;
    PositionAktualisierung = true;
    LinksFeld->BeschriftungSetzen(std::to_string(p.Links));
    LinksZaehler.PositionSetzen(p.Links);
    HoeheFeld->BeschriftungSetzen(std::to_string(p.Hoehe));
    HoeheZaehler.PositionSetzen(p.Hoehe);
    BreiteFeld->BeschriftungSetzen(std::to_string(p.Breite));
    BreiteZaehler.PositionSetzen(p.Breite);
    UntenFeld->BeschriftungSetzen(std::to_string(p.Unten));
    UntenZaehler.PositionSetzen(p.Unten);
    PositionAktualisierung = false;
}

// Changes the first entry equal to the old name, in its place in the list. The entries are UTF-8,
// so both names are converted; an unknown old name changes nothing.
void tDialogeditor::ElementListeAktualisieren(const std::string& neu, const std::string& alt) {
    const std::string a = TextZuUtf8(alt);
    for (auto& eintrag : ElementListe->Eintraege)
        if (eintrag == a) {
            eintrag = TextZuUtf8(neu);
            ElementListe->Geaendert();
            return;
        }
}

// Shows that the input was refused: a red field and a beep. The field must stop using its parent's
// colour for the red to show. The typed text stays, so the user can correct it.
void tDialogeditor::Zusammenstoss(tEdit& feld) {
    feld.FarbeSetzen(NamenfeldRot);
    feld.Elternfarbe = false;
    Piepton(100, 100);
}

// Works on the caller's text in place: "Konto;1" becomes "Konto1" in both the variable and the
// field, and the caller goes on with the shortened text.
bool tDialogeditor::TextErlaubt(tEdit& feld, std::string& text) {
    // The file separates its fields with ';': such a text could not be read back. The
    // character is taken out again, and the user is told why; the rest of the text
    // counts as typed (it was silently cut at the ';').
    if (text.find(';') != std::string::npos) {
        std::erase(text, ';');
        // The old value is put back rather than false, so a call made while the panel is being
        // filled does not switch the guard off too early.
        const bool vorher = PanelAktualisierung;
        PanelAktualisierung = true;
        feld.BeschriftungSetzen(TextZuUtf8(text));
        PanelAktualisierung = vorher;
        MeldungsfensterZeigen(SemikolonHinweis(), mtInformation, mbOK);
    }
    // Clears the red of an earlier refusal. The name field is left out because NameFeldChange
    // manages its colour itself.
    if (&feld != NameFeld) {
        feld.FarbeSetzen(clDefault);
        feld.Elternfarbe = true;
    }
    return true;
}

void tDialogeditor::TitelFeldChange() {
    if (!Flaeche || PanelAktualisierung || Schliessend) return;
    std::string titel = TextAusUtf8(TitelFeld->Beschriftung());
    TextErlaubt(*TitelFeld, titel);
    // Cut after the conversion from UTF-8, so the limit counts characters of the code page and
    // cannot split one in two.
    if (titel.size() > 255) titel.resize(255);
    AenderungVormerken();
    Flaeche->Dokument.Titel = titel;
    FlaechentitelAktualisieren();
    if (Fenstereintrag) DateinameSetzen(Dateiname);
}

void tDialogeditor::DefinitionFeldChange() {
    if (!Flaeche || PanelAktualisierung || Schliessend) return;
    std::string text = TextAusUtf8(DefinitionFeld->Beschriftung());
    TextErlaubt(*DefinitionFeld, text);
    // Every selected element's line must still fit before any changes.
    for (std::size_t i = 0; i < Flaeche->Auswahlanzahl(); ++i) {
        const auto e = Flaeche->MarkiertesElement(i);
        if (!e) continue;
        // Tried on a copy, so a refused text leaves the document as it was. One element whose line
        // does not fit stops the change for the whole selection.
        tDialogelement probe = Flaeche->Dokument.Elemente[*e];
        probe.Eig.Definition = text;
        std::string fehler;
        ElementzeileSchreiben(Flaeche->Dokument, probe, &fehler);
        if (!fehler.empty()) {
            Zusammenstoss(*DefinitionFeld);
            return;
        }
    }
    // Noted before the first write, since the undo snapshot must hold the old state, and after the
    // test, so a refused text leaves no undo step.
    AenderungVormerken();
    while (NaechstesMarkiertesElement()) {
        tDialogelement& e = Flaeche->Dokument.Elemente[*IterElement];
        DefinitionUndCaptionSetzen(Flaeche->Dokument, e, text);
    }
    Flaeche->AnzeigeAktualisieren();
}

// Renames the current element only, not the whole selection, since names must differ. This runs on
// each change of the field, so typing on from "A" to "ABC" is two renames, A to AB and AB to ABC.
// If a step is refused, the element keeps the last accepted name while the field shows the typed
// one.
void tDialogeditor::NameFeldChange() {
    if (!Flaeche || PanelAktualisierung || Schliessend) return;
    AenderungVormerken();
    // Takes back the red of an earlier clash before the new text is judged.
    NameFeld->FarbeSetzen(NamenfeldGrau);
    const auto aktuell = Flaeche->AktuellesElement();
    if (!aktuell || *aktuell >= Flaeche->Dokument.Elemente.size()) return;
    tDialogelement& e = Flaeche->Dokument.Elemente[*aktuell];
    const std::string alt = e.Eig.Name;
    std::string neu = TextAusUtf8(NameFeld->Beschriftung());
    TextErlaubt(*NameFeld, neu);
    // While the new name is tested the element's own name does not count, so a change
    // of case alone is allowed; an empty name is never free.
    e.Eig.Name.clear();
    const bool frei = ElementnameFrei(Flaeche->Dokument, neu);
    if (!frei) {
        // The name was emptied for the test and must be put back before leaving, or the element
        // would have none.
        e.Eig.Name = alt;
        Zusammenstoss(*NameFeld);
        return;
    }
    e.Eig.Name = neu;
    // An unchanged name needs no update of the list or of the references.
    if (neu != alt) {
        ElementListeAktualisieren(neu, alt);
        ElementverweiseUmbenennen(Flaeche->Dokument, alt, neu);
        Flaeche->AnzeigeAktualisieren();
        VeraendertSetzen(true);
    }
}

void tDialogeditor::PflichtfeldKaestchenClick() {
    // ResMessageText sets this box too; without the guard, selecting an element would count as a
    // click by the user.
    if (!Flaeche || PanelAktualisierung || Schliessend) return;
    AenderungVormerken();
    while (NaechstesMarkiertesElement()) Flaeche->Dokument.Elemente[*IterElement].Eig.Pflicht = PflichtfeldKaestchen->Markiert();
}

void tDialogeditor::SichtbarKaestchenClick() {
    // The same guard as for the mandatory box: only a real click may reach the selected elements.
    if (!Flaeche || PanelAktualisierung || Schliessend) return;
    AenderungVormerken();
    while (NaechstesMarkiertesElement()) Flaeche->Dokument.Elemente[*IterElement].Eig.Sichtbar = SichtbarKaestchen->Markiert();
}

// A plain click sets the text colour, one with Shift held the background. The state is a set of
// bits, so other keys held at the same time do not matter.
void tDialogeditor::FarbpaletteChange(tFarbe farbe, tUmschaltzustand umschalt) {
    if (!Flaeche) return;
    const bool hintergrund = (umschalt & ssShift) != 0;
    while (NaechstesMarkiertesElement()) {
        // Inside the loop, so that with nothing selected the user gets the message but no undo
        // step is noted.
        AenderungVormerken();
        tDialogelement& e = Flaeche->Dokument.Elemente[*IterElement];
        if (hintergrund) e.Farbe = farbe;
        else e.Schriftfarbe = farbe;
        VeraendertSetzen(true);
    }
    Flaeche->AnzeigeAktualisieren();
}

// Returns silently when nothing is selected, before the loop could show its message. The dialog
// begins with the colour of the first selected element, and the chosen colour then goes to every
// selected one.
void tDialogeditor::FarbknopfKlick(bool hintergrund) {
    if (!Flaeche || Flaeche->Auswahlanzahl() == 0) return;
    const auto erstes = Flaeche->MarkiertesElement(0);
    if (!erstes) return;
    const tDialogelement& e0 = Flaeche->Dokument.Elemente[*erstes];
    tFarbdialog d(this);
    d.Color = hintergrund ? e0.Farbe : e0.Schriftfarbe;
    // The default colour is only a placeholder, so the dialog is given a real one to start from:
    // white for the background, black for the text.
    if (d.Color == clDefault) d.Color = hintergrund ? clWhite : clBlack;
    // Cancelling leaves before the undo note, so neither the document nor the undo steps change.
    if (!d.Execute()) return;
    AenderungVormerken();
    while (NaechstesMarkiertesElement()) {
        tDialogelement& e = Flaeche->Dokument.Elemente[*IterElement];
        if (hintergrund) e.Farbe = d.Color;
        else e.Schriftfarbe = d.Color;
    }
    (hintergrund ? HintergrundKnopf : VordergrundKnopf)->FarbeSetzen(d.Color);
    VeraendertSetzen(true);
    Flaeche->AnzeigeAktualisieren();
}

void tDialogeditor::VordergrundKnopfClick() { FarbknopfKlick(false); }
void tDialogeditor::HintergrundKnopfClick() { FarbknopfKlick(true); }

namespace {

// Sets the font in the record, which belongs to the document, and in the live control, so the
// change shows at once. The name is in the code page for the record and UTF-8 for the control.
// Copying the control's font first keeps its other attributes; an element without a control still
// gets its record changed.
void SchriftAnwenden(TFormEditor& f, std::size_t i, const std::string& name, std::int32_t groesse) {
    tDialogelement& e = f.Dokument.Elemente[i];
    e.Schriftname = name;
    e.Schriftgroesse = groesse;
    if (tSteuerelement* c = f.ElementControl(i)) {
        tSchrift s = c->Schrift();
        s.Name = TextZuUtf8(name);
        s.Groesse = groesse;
        c->SchriftSetzen(s);
    }
}

}  // namespace

void tDialogeditor::SchriftKnopfClick() {
    if (!Flaeche || !Fensterschicht) return;
    tSchrift s;
    // The dialog starts with the font of the first selected element, or with the standard font
    // when nothing is selected.
    if (const auto erstes = Flaeche->MarkiertesElement(0)) {
        if (const tSteuerelement* c = Flaeche->ElementControl(*erstes)) s = c->Schrift();
    } else if (!Flaeche->StandardSchriftname.empty()) {
        s = SchriftErzeugen(Flaeche->StandardSchriftname, Flaeche->StandardSchriftgroesse);
    }
    if (!Fensterschicht->SchriftdialogAusfuehren(s, false)) return;
    const std::string name = TextAusUtf8(s.Name);
    // Stored even with nothing selected: the choice then applies to elements created later.
    Flaeche->StandardSchriftname = name;
    Flaeche->StandardSchriftgroesse = s.Groesse;
    AenderungVormerken();
    // Walks the selection by index instead of with NaechstesMarkiertesElement, which would show an
    // error message for an empty selection that is allowed here.
    for (std::size_t i = 0; i < Flaeche->Auswahlanzahl(); ++i)
        if (const auto e = Flaeche->MarkiertesElement(i)) SchriftAnwenden(*Flaeche, *e, name, s.Groesse);
    Flaeche->Ungueltig();
    SchriftAnzeige->BeschriftungSetzen(TextZuUtf8(name + " " + std::to_string(s.Groesse)));
    SchriftgroesseZaehler.PositionSetzen(s.Groesse);
    VeraendertSetzen(true);
    // The surface is raised first and this window second, so this window ends up in front.
    Flaeche->Anheben();
    Anheben();
}

void tDialogeditor::SchriftgroesseZaehlerClick(bool auf) {
    if (!Flaeche || Flaeche->Auswahlanzahl() == 0 || Flaeche->StandardSchriftname.empty()) return;
    // Counts from the standard size, not from the counter's own position: 10 becomes 11 or 9, and
    // at either limit it stays. The counter is then set to the result, which keeps the two
    // together.
    const std::int32_t groesse = std::clamp(Flaeche->StandardSchriftgroesse + (auf ? 1 : -1), SchriftgroesseZaehler.Min, SchriftgroesseZaehler.Max);
    Flaeche->StandardSchriftgroesse = groesse;
    SchriftgroesseZaehler.PositionSetzen(groesse);
    SchriftAnzeige->BeschriftungSetzen(TextZuUtf8(Flaeche->StandardSchriftname + " " + std::to_string(groesse)));
    AenderungVormerken();
    while (NaechstesMarkiertesElement()) SchriftAnwenden(*Flaeche, *IterElement, Flaeche->StandardSchriftname, groesse);
    Flaeche->Ungueltig();
}

// Writes one number into the same property of every selected element, so 50 in the left field
// lines up the selection at 50. The address of the field decides which property is meant; any
// field other than height, width and left counts as the bottom one.
void tDialogeditor::PositionsfeldChange(tEdit& feld) {
    if (!Flaeche || PositionAktualisierung || Schliessend) return;
    const auto wert = Ganzzahl(feld.Beschriftung());
    // An empty field or a lone minus sign occurs while typing and is passed over without a
    // message; the elements keep their last value.
    if (!wert) return;
    tAufAb& aufab = &feld == HoeheFeld ? HoeheZaehler : &feld == BreiteFeld ? BreiteZaehler : &feld == LinksFeld ? LinksZaehler : UntenZaehler;
    aufab.PositionSetzen(*wert);
    // With nothing selected only the counter follows the field; going on would bring up the
    // message of NaechstesMarkiertesElement.
    if (Flaeche->Auswahlanzahl() == 0) return;
    AenderungVormerken();
    while (NaechstesMarkiertesElement()) {
        tKMproperties& p = Flaeche->Dokument.Elemente[*IterElement].Eig;
        if (&feld == HoeheFeld) p.Hoehe = *wert;
        else if (&feld == BreiteFeld) p.Breite = *wert;
        else if (&feld == LinksFeld) p.Links = *wert;
        else p.Unten = *wert;
    }
    VeraendertSetzen(true);
    // The records are changed by now; the controller is brought up to date, then the controls are
    // moved to the new places, and the repaint comes last.
    Flaeche->NachAnordnenAktualisieren();
    Flaeche->ElementePositionieren();
    Flaeche->Ungueltig();
}

// Offers the element's name as a variable, so KONTO1 becomes <KONTO1>. It is typed straight into
// the template's editor if that is open and Formular is not set; otherwise it goes to the
// clipboard.
void tDialogeditor::NameFeldDblClick() {
    const std::string text = "<" + TextAusUtf8(NameFeld->Beschriftung()) + ">";
    auto& dienste = Dialogeditordienste;
    const std::string t = Schablonendatei();
    if (!Formular && dienste.EditorOffen && dienste.EditorOffen(t) && dienste.Eintippen) dienste.Eintippen(t, text);
    else {
        std::string block = text;
        // The clipboard must be open before it can be emptied and filled, and closed again so
        // other programs can use it. If it cannot be opened, nothing is copied.
        if (ZwischenablageOeffnen()) {
            ZwischenablageLeeren();
            ZwischenablageTextSetzen(block);
            ZwischenablageSchliessen();
        }
    }
}

void tDialogeditor::DefinitionFeldDblClick() {
    if (!Flaeche) return;
    std::string text = TextAusUtf8(DefinitionFeld->Beschriftung());
    // Guards the substr below: with fewer than four characters the start position would wrap round
    // to a huge number and substr would throw.
    if (text.size() < 4) return;
    // The endings count in any case: a script button appends ".skt".
    const std::string ende = InGrossbuchstabenMitUmlauten(text.substr(text.size() - 4));
    std::string datei;
    // A bar means that the choices are written out in the definition itself, so such a text is not
    // taken for the name of a list file even if it ends in ".txt".
    if ((ende == ".TXT" || ende == ".LST") && text.find('|') == std::string::npos) {
        datei = DialogverzeichnisName(Flaeche->Dokument) + "/" + text;
    } else if (IstSkriptdatei(text)) {
        // A script button's definition is the caption, an apostrophe and the file:
        // "Start'rechnung.skt" gives "rechnung.skt". Without an apostrophe the whole text is the
        // file name.
        const auto a = text.find('\'');
        // The script the button runs, found as the run finds it: the year's before the
        // firm's. The bare name opened a new empty script in the firm directory while
        // the button went on running the year's.
        datei = SkriptZumBearbeiten(dngemeinsam.NeueNotebookdaten.AktJahr,
                                    a == std::string::npos ? text : text.substr(a + 1));
    } else {
        return;
    }
    if (Dialogeditordienste.DateiOeffnen) Dialogeditordienste.DateiOeffnen(datei, 0, EdtypErmitteln(datei));
}

void tDialogeditor::ElementListeClick() {
    // An index of -1 means that no entry is chosen, and it must not be used as a position in the
    // list.
    if (!Flaeche || ElementListe->ItemIndex < 0) return;
    const std::string name = TextAusUtf8(ElementListe->Eintraege[static_cast<std::size_t>(ElementListe->ItemIndex)]);
    for (std::size_t i = 0; i < Flaeche->Dokument.Elemente.size(); ++i)
        if (Flaeche->Dokument.Elemente[i].Eig.Name == name) {
            // The old selection and current element are cleared first, so that the clicked element
            // ends up as the only one selected; MarkierungAbgeschlossen closes the change once
            // both are set.
            Flaeche->MarkierungAufheben();
            Flaeche->ElementMarkieren(std::nullopt);
            Flaeche->ElementMarkieren(i);
            Flaeche->AktuellesElementSetzen(i);
            Flaeche->AktuellesElementSetzen(i);
            Flaeche->MarkierungAbgeschlossen();
            return;
        }
}

}  // namespace km
