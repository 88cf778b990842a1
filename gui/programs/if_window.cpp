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
bool Listenfaehig(const tFormular* f, const TForm12* selbst) {
    return f != selbst && f->HatHandle() && f->Sichtbar();
}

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

TForm12::TForm12(tKomponente* besitzer, bool fensterliste) : tVuvurForm(besitzer), Fensterlistenmodus(fensterliste) {}

void TForm12::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form12";
    GrenzenSetzen(200, 150, 300, 320);
    BeschriftungSetzen(TextZuUtf8("If-Bedingungen in Skripten"));
    KeyPreview = true;
    Label1 = LabelErzeugen(this, 3, 300, 200, 16, TextZuUtf8(Fensterlistenmodus ? "&Fenster:" : "&Bedingungen:"));
    Label1->Name = "Label1";
    CheckListBox1 = CheckListBoxErzeugen(this, 3, 35, 294, 262, "");
    CheckListBox1->Name = "CheckListBox1";
    CheckListBox1->OnStateChanged = [this](tCheckListBox&, std::int32_t i) { CheckListBox1OnStateChanged(i); };
    ListBox1 = ListBoxErzeugen(this, 3, 35, 294, 262, "");
    ListBox1->Name = "ListBox1";
    ListBox1->OnChange = [this](tListenelement&) { ListBox1OnClick(); };
    // Only the list of the window's mode is shown.
    (Fensterlistenmodus ? CheckListBox1 : static_cast<tListBox*>(ListBox1))->Hide();
    if (Fensterlistenmodus) ListBox1->Show(); else CheckListBox1->Show();
    Button1 = ButtonErzeugen(this, 3, 5, 80, 25, "OK", "");
    Button1->Name = "Button1";
    Button1->StandardSetzen(true);
    // "OK" is the window's only way out: Escape takes it too, so that the window list
    // that Escape opens from the main window closes with a second Escape.
    Button1->AbbrechenSetzen(true);
    Button1->OnClick = [this](tSteuerelement&) { Button1OnClick(); };
    Button2 = ButtonErzeugen(this, 90, 5, 80, 25, "&Hilfe", "");
    Button2->Name = "Button2";
    Button2->OnClick = [this](tSteuerelement&) { Button2OnClick(); };
}

void TForm12::ZeigenBehandeln() {
    Form12OnSetupShow();
    tVuvurForm::ZeigenBehandeln();
    Form12OnResize();
}

void TForm12::Form12OnSetupShow() {
    if (!NeuLaden) return;
    NeuLaden = false;
    if (Fensterlistenmodus) {
        BeschriftungSetzen("Fensterliste");
        CheckListBox1->Hide();
        ListBox1->Show();
        FensterlisteAktualisieren();
        return;
    }
    ListBox1->Hide();
    CheckListBox1->Show();
    Skriptbedingungen.IfFensterOffen = true;
    LetzterIndex = -1;
    // The saved placement is the size the user saw, fitted to the font already; fitted
    // after it is restored, the window would grow by the font's scale at every start.
    FormularEinpassen(*this);
    FormPosSetzen(this, true, dngemeinsam.NeueNotebookdaten.Formpos[IfFensterFormpos]);
    BeschriftungSetzen(TextZuUtf8("If-Bedingungen in Skriptdateien"));
    Melden(126);
    Fenstergeschlossen = true;
}

bool TForm12::SchliessenErlaubt() {
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    return Form12OnClose();
}

bool TForm12::Form12OnClose() {
    if (!Fensterlistenmodus) {
        FormPosSichern(this, dngemeinsam.NeueNotebookdaten.Formpos[IfFensterFormpos]);
        Melden(126);
        Fenstergeschlossen = true;
        Skriptbedingungen.IfFensterOffen = false;
    }
    NeuLaden = true;
    return true;
}

void TForm12::Form12OnResize() {
    if (!CheckListBox1) return;
    // The lists end 35 pixels above the bottom (more when the font makes the buttons
    // taller) and begin below their label; the buttons stand in the strip below them.
    const std::int32_t leiste = std::max(35, Button1->Hoehe() + 10);
    const std::int32_t oben = Label1->Oben() + Label1->Hoehe() + 2;
    const std::int32_t b = std::max(0, ClientBreite() - 6);
    const std::int32_t h = std::max(0, ClientHoehe() - leiste - oben);
    LageVonUntenSetzen(*CheckListBox1, 3, leiste, b, h);
    LageVonUntenSetzen(*ListBox1, 3, leiste, b, h);
    Button1->ObenSetzen(ClientHoehe() - leiste + (leiste - Button1->Hoehe()) / 2);
    Button2->ObenSetzen(Button1->Oben());
}

void TForm12::Button1OnClick() {
    if (Fensterlistenmodus) ShowSelectedForm();
    Schliessen();
}

void TForm12::Button2OnClick() {
    if (Fensterlistenmodus) {
        MeldungZeigen(this, FensterlisteHilfetext, 2);
        return;
    }
    if (Hilfe) Hilfe(IfFensterHilfethema);
}

void TForm12::CheckListBox1OnStateChanged(std::int32_t index) {
    LetzterIndex = index;
    SMAifbedlisteLaden();
    Melden(126);
}

void TForm12::ListBox1OnClick() {
    if (Fensterlistenmodus) ShowSelectedForm();
}

void TForm12::SMAifbedlisteLaden() {
    Skriptbedingungen.Woerter.fill(std::string());
    std::size_t n = 0;
    const std::int32_t bis = std::min<std::int32_t>(CheckListBox1->Anzahl(), BedingungsvariablenPlaetze);
    for (std::int32_t i = 0; i < bis; ++i)
        if (CheckListBox1->Markiert(i))
            Skriptbedingungen.Woerter[n++] = TextAusUtf8(CheckListBox1->Eintraege[static_cast<std::size_t>(i)]).substr(0, 255);
}

void TForm12::FensterlisteAktualisieren() {
    if (!Fensterlistenmodus) return;
    ListBox1->Eintraege.clear();
    ListBox1->ItemIndex = -1;
    Fensterliste.clear();
    for (tFormular* f : Bildschirmformulare()) {
        if (!Listenfaehig(f, this)) continue;
        ListBox1->Eintraege.push_back(f->Beschriftung());
        Fensterliste.push_back(f);
    }
    ListBox1->Geaendert();
}

bool TForm12::FensterlisteVeraltet() const {
    if (!Fensterlistenmodus) return false;
    std::size_t n = 0;
    for (tFormular* f : Bildschirmformulare()) {
        if (!Listenfaehig(f, this)) continue;
        if (n >= Fensterliste.size() || Fensterliste[n] != f || n >= ListBox1->Eintraege.size() ||
            ListBox1->Eintraege[n] != f->Beschriftung())
            return true;
        ++n;
    }
    return n != Fensterliste.size();
}

void TForm12::ShowSelectedForm() {
    const std::int32_t i = ListBox1->ItemIndex;
    if (i < 0 || static_cast<std::size_t>(i) >= Fensterliste.size()) return;
    ListBox1->ItemIndex = -1;
    ListBox1->Geaendert();
    tFormular* f = Fensterliste[static_cast<std::size_t>(i)];
    // A window closed since the list was filled is passed over.
    const std::vector<tFormular*> alle = Bildschirmformulare();
    if (std::find(alle.begin(), alle.end(), f) == alle.end()) return;
    f->Show();
    f->NachVorneHolen();
}

void IfbedingungslisteFuellen(TForm12& fenster, const std::string& feldtext) {
    tCheckListBox& liste = *fenster.CheckListBox1;
    liste.Leeren();
    std::vector<std::string> woerter;
    if (Bedingungen.AlleBedingungsvariablen)
        for (const std::string& w : *Bedingungen.AlleBedingungsvariablen)
            if (!w.empty()) woerter.push_back(w);
    std::sort(woerter.begin(), woerter.end());
    const std::string feld = InGrossbuchstaben(feldtext);
    for (const std::string& w : woerter) {
        const bool markiert = IstGanzesWort(feld, InGrossbuchstaben(w)) || BedingungsvariableDefiniert(w);
        const std::int32_t i = liste.EintragHinzufuegen(TextZuUtf8(w), markiert);
        liste.EintragAktiviertSetzen(i, w.front() != '(');
    }
    if (woerter.empty()) {
        const std::int32_t i = liste.EintragHinzufuegen(TextZuUtf8(IfFensterHinweis));
        liste.EintragAktiviertSetzen(i, false);
    }
    fenster.SMAifbedlisteLaden();
}

}  // namespace km
