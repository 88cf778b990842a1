/*
 * One window class serves two modes, fixed at construction by Fensterlistenmodus. As the
 * if-conditions window it turns ticked words into Skriptbedingungen.Woerter and sends code 126 so
 * that others can react. As the window list it mirrors the visible forms and brings a clicked one
 * to the front. NeuLaden lets the setup run once per opening and is set again on closing. The
 * check list is filled from outside by IfbedingungslisteFuellen, the window list by the window
 * itself.
 */
#include "gui/programs/if_window.h"

#include <algorithm>

#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "dialogs/gui_services.h"
#include "dialogs/user_data.h"
#include "forms/control_helpers.h"
#include "forms/layout_fit.h"
#include "gui/programs/condition_words.h"

namespace km {

namespace {

// The window-list instance is the one window this leaves out.
bool Listenfaehig(const tFormular* f, const tBedingungsfenster* selbst) {
    return f != selbst && f->HatHandle() && f->Sichtbar();
}

// Tests each hit for a separator or the text's end on both sides. For "EU" in "EUR EU" the hit at
// 0 fails because an R follows, and the hit at 4 counts. The separators are those of
// BedingungstextZerlegen, so both agree on what a word is.
bool IstGanzesWort(const std::string& text, const std::string& wort) {
    if (wort.empty()) return false;
    const auto trenner = [](char c) { return c == ' ' || c == ';' || c == '\t'; };
    for (std::size_t p = text.find(wort); p != std::string::npos; p = text.find(wort, p + 1)) {
        const bool links = p == 0 || trenner(text[p - 1]);
        const bool rechts = p + wort.size() == text.size() || trenner(text[p + wort.size()]);
        if (links && rechts) return true;
    }
    return false;
}

}  // namespace

tBedingungsfenster::tBedingungsfenster(tKomponente* besitzer, bool fensterliste) : tVuvurForm(besitzer), Fensterlistenmodus(fensterliste) {}

void tBedingungsfenster::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form12";
    GrenzenSetzen(200, 150, 300, 320);
    BeschriftungSetzen(TextZuUtf8("If-Bedingungen in Skripten"));
    KeyPreview = true;
    ListeBeschriftung = LabelErzeugen(this, 3, 300, 200, 16, TextZuUtf8(Fensterlistenmodus ? "&Fenster:" : "&Bedingungen:"));
    ListeBeschriftung->Name = "ListeBeschriftung";
    BedingungenListe = CheckListBoxErzeugen(this, 3, 35, 294, 262, "");
    BedingungenListe->Name = "BedingungenListe";
    BedingungenListe->OnStateChanged = [this](tCheckListBox&, std::int32_t i) { BedingungenListeOnStateChanged(i); };
    // Lies in the same place as the check list. Both lists exist in both modes, so the resize code
    // can place them without asking for the mode.
    FensterListe = ListBoxErzeugen(this, 3, 35, 294, 262, "");
    FensterListe->Name = "FensterListe";
    FensterListe->OnChange = [this](tListenelement&) { FensterListeOnClick(); };
    // Only the list of the window's mode is shown.
    (Fensterlistenmodus ? BedingungenListe : static_cast<tListBox*>(FensterListe))->Hide();
    if (Fensterlistenmodus) FensterListe->Show(); else BedingungenListe->Show();
    OkKnopf = ButtonErzeugen(this, 3, 5, 80, 25, "OK", "");
    OkKnopf->Name = "OkKnopf";
    OkKnopf->StandardSetzen(true);
    // "OK" is the window's only way out: Escape takes it too, so that the window list
    // that Escape opens from the main window closes with a second Escape.
    OkKnopf->AbbrechenSetzen(true);
    OkKnopf->OnClick = [this](tSteuerelement&) { OkKnopfOnClick(); };
    HilfeKnopf = ButtonErzeugen(this, 90, 5, 80, 25, "&Hilfe", "");
    HilfeKnopf->Name = "HilfeKnopf";
    HilfeKnopf->OnClick = [this](tSteuerelement&) { HilfeKnopfOnClick(); };
}

void tBedingungsfenster::ZeigenBehandeln() {
    // The content and the saved placement come first; the controls are laid out last, from the
    // size the window has after the base class has handled the showing.
    BedingungsfensterOnSetupShow();
    tVuvurForm::ZeigenBehandeln();
    BedingungsfensterOnResize();
}

void tBedingungsfenster::BedingungsfensterOnSetupShow() {
    // Showing the window again without a close in between keeps its list and placement.
    if (!NeuLaden) return;
    NeuLaden = false;
    if (Fensterlistenmodus) {
        BeschriftungSetzen("Fensterliste");
        BedingungenListe->Hide();
        FensterListe->Show();
        FensterlisteAktualisieren();
        return;
    }
    FensterListe->Hide();
    BedingungenListe->Show();
    Skriptbedingungen.IfFensterOffen = true;
    LetzterIndex = -1;
    // The saved placement is the size the user saw, fitted to the font already; fitted
    // after it is restored, the window would grow by the font's scale at every start.
    FormularEinpassen(*this);
    FormPosSetzen(this, true, dngemeinsam.NeueNotebookdaten.Formpos[IfFensterFormpos]);
    BeschriftungSetzen(TextZuUtf8("If-Bedingungen in Skriptdateien"));
    Melden(126);
    // Opening sets the flag too, because the window list has to gain this window just as it loses
    // a closed one.
    Fenstergeschlossen = true;
}

bool tBedingungsfenster::SchliessenErlaubt() {
    // When the base class refuses, the window stays open, so its placement must not be saved yet
    // nor NeuLaden set.
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    return BedingungsfensterOnClose();
}

bool tBedingungsfenster::BedingungsfensterOnClose() {
    if (!Fensterlistenmodus) {
        FormPosSichern(this, dngemeinsam.NeueNotebookdaten.Formpos[IfFensterFormpos]);
        Melden(126);
        Fenstergeschlossen = true;
        Skriptbedingungen.IfFensterOffen = false;
    }
    NeuLaden = true;
    return true;
}

void tBedingungsfenster::BedingungsfensterOnResize() {
    // GroesseGeaendert leads here as well and may come before SetupComponent has created the list.
    if (!BedingungenListe) return;
    // The lists end 35 pixels above the bottom (more when the font makes the buttons
    // taller) and begin below their label; the buttons stand in the strip below them.
    const std::int32_t leiste = std::max(35, OkKnopf->Hoehe() + 10);
    const std::int32_t oben = ListeBeschriftung->Oben() + ListeBeschriftung->Hoehe() + 2;
    const std::int32_t b = std::max(0, ClientBreite() - 6);
    // A window smaller than strip and label together would otherwise give a negative height.
    const std::int32_t h = std::max(0, ClientHoehe() - leiste - oben);
    LageVonUntenSetzen(*BedingungenListe, 3, leiste, b, h);
    LageVonUntenSetzen(*FensterListe, 3, leiste, b, h);
    // Centres the button in the strip: 25 pixels high in a strip of 35, it has 5 above and 5
    // below.
    OkKnopf->ObenSetzen(ClientHoehe() - leiste + (leiste - OkKnopf->Hoehe()) / 2);
    HilfeKnopf->ObenSetzen(OkKnopf->Oben());
}

void tBedingungsfenster::OkKnopfOnClick() {
    // A click has already shown its window and reset ItemIndex to -1, so after a click this does
    // nothing and OK merely closes the list.
    if (Fensterlistenmodus) ShowSelectedForm();
    Schliessen();
}

void tBedingungsfenster::HilfeKnopfOnClick() {
    if (Fensterlistenmodus) {
        MeldungZeigen(this, FensterlisteHilfetext, 2);
        return;
    }
    if (Hilfe) Hilfe(IfFensterHilfethema);
}

void tBedingungsfenster::BedingungenListeOnStateChanged(std::int32_t index) {
    LetzterIndex = index;
    // The words are reloaded before code 126 goes out, so that its receiver finds the new choice.
    SMAifbedlisteLaden();
    Melden(126);
}

void tBedingungsfenster::FensterListeOnClick() {
    if (Fensterlistenmodus) ShowSelectedForm();
}

void tBedingungsfenster::SMAifbedlisteLaden() {
    Skriptbedingungen.Woerter.fill(std::string());
    std::size_t n = 0;
    const std::int32_t bis = std::min<std::int32_t>(BedingungenListe->Anzahl(), BedingungsvariablenPlaetze);
    for (std::int32_t i = 0; i < bis; ++i)
        if (BedingungenListe->Markiert(i))
            Skriptbedingungen.Woerter[n++] = TextAusUtf8(BedingungenListe->Eintraege[static_cast<std::size_t>(i)]).substr(0, 255);
}

void tBedingungsfenster::FensterlisteAktualisieren() {
    if (!Fensterlistenmodus) return;
    FensterListe->Eintraege.clear();
    FensterListe->ItemIndex = -1;
    // Runs parallel to the list's lines: line i belongs to Fensterliste[i]. Both must be cleared
    // and filled together, or a click would show the wrong window.
    Fensterliste.clear();
    for (tFormular* f : Bildschirmformulare()) {
        if (!Listenfaehig(f, this)) continue;
        FensterListe->Eintraege.push_back(f->Beschriftung());
        Fensterliste.push_back(f);
    }
    FensterListe->Geaendert();
}

bool tBedingungsfenster::FensterlisteVeraltet() const {
    if (!Fensterlistenmodus) return false;
    // Compares position by position, with the same filter as FensterlisteAktualisieren. If B of A,
    // B, C has closed, C meets B's place and the list is stale. A changed order counts as stale
    // too.
    std::size_t n = 0;
    for (tFormular* f : Bildschirmformulare()) {
        if (!Listenfaehig(f, this)) continue;
        if (n >= Fensterliste.size() || Fensterliste[n] != f || n >= FensterListe->Eintraege.size() ||
            FensterListe->Eintraege[n] != f->Beschriftung())
            return true;
        ++n;
    }
    // Catches windows missing at the end: if C of A, B, C has closed, the loop finds no difference
    // but n is 2 against 3 entries.
    return n != Fensterliste.size();
}

void tBedingungsfenster::ShowSelectedForm() {
    const std::int32_t i = FensterListe->ItemIndex;
    if (i < 0 || static_cast<std::size_t>(i) >= Fensterliste.size()) return;
    // Deselecting lets the same line be chosen again. Should the update report a change, the
    // nested call finds -1 and returns.
    FensterListe->ItemIndex = -1;
    FensterListe->Geaendert();
    // The form may be gone by now, so the pointer is only compared until it is found among the
    // open ones.
    tFormular* f = Fensterliste[static_cast<std::size_t>(i)];
    // A window closed since the list was filled is passed over.
    const std::vector<tFormular*> alle = Bildschirmformulare();
    if (std::find(alle.begin(), alle.end(), f) == alle.end()) return;
    f->Show();
    f->NachVorneHolen();
}

void IfbedingungslisteFuellen(tBedingungsfenster& fenster, const std::string& feldtext) {
    tCheckListBox& liste = *fenster.BedingungenListe;
    liste.Leeren();
    std::vector<std::string> woerter;
    if (Bedingungen.AlleBedingungsvariablen)
        for (const std::string& w : *Bedingungen.AlleBedingungsvariablen)
            if (!w.empty()) woerter.push_back(w);
    std::sort(woerter.begin(), woerter.end());
    const std::string feld = InGrossbuchstaben(feldtext);
    for (const std::string& w : woerter) {
        // The field's text and the word are both in capitals here: the field "test;euro" ticks a
        // buffer word "Euro". A word defined by other means is ticked even when the field lacks
        // it.
        const bool markiert = IstGanzesWort(feld, InGrossbuchstaben(w)) || BedingungsvariableDefiniert(w);
        const std::int32_t i = liste.EintragHinzufuegen(TextZuUtf8(w), markiert);
        // Reading the first character needs a word that isn't empty; empty ones were left out when
        // the buffer was copied.
        liste.EintragAktiviertSetzen(i, w.front() != '(');
    }
    if (woerter.empty()) {
        const std::int32_t i = liste.EintragHinzufuegen(TextZuUtf8(IfFensterHinweis));
        liste.EintragAktiviertSetzen(i, false);
    }
    // Replaces the choice left from an earlier filling with the ticks just set.
    fenster.SMAifbedlisteLaden();
}

}  // namespace km
