#include "bookeditor/transfer/transfer_window.h"

#include "base/text/code_pages.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/record/booking_record_form.h"
#include "bookeditor/record/record_transfer.h"
#include "dialogs/gui_services.h"
#include "forms/control_helpers.h"
#include "forms/dialogs.h"
#include "forms/keys.h"
#include "forms/messages.h"
#include "forms/printer.h"

namespace km {

namespace {

std::int32_t VonOben(const tSteuerelement& eltern, std::int32_t oben, std::int32_t hoehe) {
    return eltern.ClientHoehe() - oben - hoehe;
}

tUeberweisungsformular*& Fenster() {
    static tUeberweisungsformular* fenster = nullptr;
    return fenster;
}

void TextSetzen(tSteuerelement& c, const std::string& intern) {
    const std::string utf8 = TextZuUtf8(intern);
    if (c.Beschriftung() != utf8) c.BeschriftungSetzen(utf8);
}

std::string TextLesen(const tSteuerelement& c) { return TextAusUtf8(c.Beschriftung()); }

void FeldSetzen(tSteuerelement& c, const tUeberweisungsfeld& f) {
    TextSetzen(c, f.Text);
    if (c.Farbe() != f.Farbe()) c.FarbeSetzen(f.Farbe());
}

void EintraegeSetzen(tComboBox& c, const std::vector<std::string>& intern, std::int32_t index) {
    std::vector<std::string> utf8;
    for (const auto& t : intern) utf8.push_back(TextZuUtf8(t));
    if (c.Eintraege != utf8 || c.ItemIndex != index) {
        c.Eintraege = std::move(utf8);
        c.ItemIndex = index;
        c.Geaendert();
    }
}

}  // namespace

tUeberweisungsformular::tUeberweisungsformular(tKomponente* besitzer, TForm9& form)
    : tVuvurForm(besitzer), Form(form) {}

void tUeberweisungsformular::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form9";
    RahmenstilSetzen(tRahmenstil::bsDialog);
    GrenzenSetzen(Links(), Oben(), 468, 446);
    BeschriftungSetzen("\xC3\x9C" "berweisung drucken");
    Hilfekontext = HilfeUeberweisung;
    const auto name = [](tSteuerelement* c, const char* n) { c->Name = n; };

    // The recipient (outgoing payment) and the firm's account (incoming payment) share
    // the place; one of the two groups is shown.
    GroupBox1 = GroupBoxErzeugen(this, 8, VonOben(*this, 8, 170), 452, 170, "Empf\xC3\xA4nger");
    Label1 = LabelErzeugen(GroupBox1, 8, VonOben(*GroupBox1, 2, 16), 240, 16, "&Name des Empf\xC3\xA4ngers");
    ComboBox1 = ComboBoxErzeugen(GroupBox1, 8, VonOben(*GroupBox1, 20, 21), 432, 21, tComboBoxStil::csDropDown);
    Label3 = LabelErzeugen(GroupBox1, 8, VonOben(*GroupBox1, 48, 16), 290, 16, "&IBAN");
    Edit3 = EditErzeugen(GroupBox1, 8, VonOben(*GroupBox1, 66, 21), 300, 21, "",
                         "Internationale Kontonummer, z.\xC2\xA0" "B. DE89 3704 0044 0532 0130 00");
    Label2 = LabelErzeugen(GroupBox1, 316, VonOben(*GroupBox1, 48, 16), 124, 16, "BI&C");
    Edit2 = EditErzeugen(GroupBox1, 316, VonOben(*GroupBox1, 66, 21), 124, 21, "",
                         "8 oder 11 Zeichen; innerhalb des SEPA-Raums nicht n\xC3\xB6tig");
    Label4 = LabelErzeugen(GroupBox1, 8, VonOben(*GroupBox1, 94, 16), 240, 16, "&Bank Ort");
    Edit1 = EditErzeugen(GroupBox1, 8, VonOben(*GroupBox1, 112, 21), 432, 21, "", "");
    name(GroupBox1, "GroupBox1"), name(Label1, "Label1"), name(ComboBox1, "ComboBox1"), name(Label3, "Label3");
    name(Edit3, "Edit3"), name(Label2, "Label2"), name(Edit2, "Edit2"), name(Label4, "Label4"), name(Edit1, "Edit1");

    GroupBox2 = GroupBoxErzeugen(this, 8, VonOben(*this, 8, 170), 452, 170, "\xC3\x9C" "berweisung auf Konto");
    Label5 = LabelErzeugen(GroupBox2, 8, VonOben(*GroupBox2, 2, 16), 240, 16, "&Konto der Firma");
    ComboBox2 = ComboBoxErzeugen(GroupBox2, 8, VonOben(*GroupBox2, 20, 21), 432, 21, tComboBoxStil::csDropDownList);
    Label6 = LabelErzeugen(GroupBox2, 8, VonOben(*GroupBox2, 48, 16), 240, 16, "&Name des Kunden");
    Edit6 = EditErzeugen(GroupBox2, 8, VonOben(*GroupBox2, 66, 21), 432, 21, "", "");
    name(GroupBox2, "GroupBox2"), name(Label5, "Label5"), name(ComboBox2, "ComboBox2"), name(Label6, "Label6");
    name(Edit6, "Edit6");

    GroupBox3 = GroupBoxErzeugen(this, 8, VonOben(*this, 186, 106), 452, 106, "Verwendungszweck");
    Label7 = LabelErzeugen(GroupBox3, 8, VonOben(*GroupBox3, 2, 16), 300, 16, "Kunden-&Referenznummer");
    Edit4 = EditErzeugen(GroupBox3, 8, VonOben(*GroupBox3, 20, 21), 432, 21, "", "");
    Label8 = LabelErzeugen(GroupBox3, 8, VonOben(*GroupBox3, 46, 16), 300, 16, "noch &Verwendungszweck");
    Edit5 = EditErzeugen(GroupBox3, 8, VonOben(*GroupBox3, 64, 21), 432, 21, "", "");
    name(GroupBox3, "GroupBox3"), name(Label7, "Label7"), name(Edit4, "Edit4"), name(Label8, "Label8");
    name(Edit5, "Edit5");

    GroupBox4 = GroupBoxErzeugen(this, 8, VonOben(*this, 300, 56), 452, 56, "Korrektur f\xC3\xBCr diesen Drucker");
    Label9 = LabelErzeugen(GroupBox4, 8, VonOben(*GroupBox4, 6, 16), 120, 16, "Linker R&and");
    Edit9 = EditErzeugen(GroupBox4, 132, VonOben(*GroupBox4, 4, 21), 60, 21, "", "Millimeter, auch negativ");
    Label10 = LabelErzeugen(GroupBox4, 210, VonOben(*GroupBox4, 6, 16), 140, 16, "&Oberer Rand mm");
    Edit8 = EditErzeugen(GroupBox4, 354, VonOben(*GroupBox4, 4, 21), 60, 21, "", "Millimeter, auch negativ");
    name(GroupBox4, "GroupBox4"), name(Label9, "Label9"), name(Edit9, "Edit9"), name(Label10, "Label10");
    name(Edit8, "Edit8");

    // What is wrong with a field, in the field's words: the colour alone says nothing
    // to a screen reader and not what to mend.
    Label11 = LabelErzeugen(this, 8, VonOben(*this, 362, 34), 452, 34, "");
    Label11->WordWrap = true;
    Label11->ShowAccelChar = false;
    SchriftfarbeSetzen(*Label11, FarbeAusAnteilen(160, 0, 0));
    name(Label11, "Label11");

    Button1 = ButtonErzeugen(this, 8, VonOben(*this, 410, 27), 140, 27, "&Drucken Starten", "");
    Button2 = ButtonErzeugen(this, 156, VonOben(*this, 410, 27), 96, 27, "Dr&ucker", "Drucker ausw\xC3\xA4hlen");
    Button3 = ButtonErzeugen(this, 260, VonOben(*this, 410, 27), 96, 27, "Abbrechen", "");
    Button4 = ButtonErzeugen(this, 364, VonOben(*this, 410, 27), 96, 27, "&Hilfe", "");
    name(Button1, "Button1"), name(Button2, "Button2"), name(Button3, "Button3"), name(Button4, "Button4");
    // Escape closes without printing; Return gets no button, as it would start a print.
    Button3->AbbrechenSetzen(true);

    const auto feld = [this](tEdit* e, const char* n) {
        e->OnChange = [this, e, n](tEdit&) { Ereignis([this, e, n] { Form.FeldAendern(n, TextLesen(*e)); }); };
    };
    feld(Edit1, "Edit1"), feld(Edit2, "Edit2"), feld(Edit3, "Edit3"), feld(Edit4, "Edit4"), feld(Edit5, "Edit5");
    feld(Edit6, "Edit6");
    ComboBox1->OnTextChange = [this](tComboBox& c) {
        Ereignis([this, &c] { Form.FeldAendern("ComboBox1", TextLesen(c)); });
    };
    ComboBox1->OnChange = [this](tListenelement& l) {
        const std::int32_t i = l.ItemIndex;
        Ereignis([this, i] {
            if (i >= 0 && static_cast<std::size_t>(i) < Form.ComboBox1Eintraege.size())
                Form.FeldAendern("ComboBox1", Form.ComboBox1Eintraege[static_cast<std::size_t>(i)]);
        });
    };
    ComboBox2->OnChange = [this](tListenelement& l) {
        const std::int32_t i = l.ItemIndex;
        Ereignis([this, i] { Form.ComboBox2Waehlen(i); });
    };
    Edit9->OnChange = [this](tEdit& e) { Ereignis([this, &e] { Form.Edit9 = TextLesen(e); }); };
    Edit8->OnChange = [this](tEdit& e) { Ereignis([this, &e] { Form.Edit8 = TextLesen(e); }); };
    Button1->OnClick = [this](tSteuerelement&) { Ereignis([this] { Form.DruckenStartenClick(); }); };
    Button2->OnClick = [this](tSteuerelement&) { Ereignis([this] { Form.DruckerClick(); }); };
    Button3->OnClick = [this](tSteuerelement&) { Ereignis([this] { Form.AbbrechenClick(); }); };
    Button4->OnClick = [this](tSteuerelement&) { Form.HilfeClick(); };
}

void tUeberweisungsformular::SetupShow() {
    tVuvurForm::SetupShow();
}

void tUeberweisungsformular::Ereignis(const std::function<void()>& aktion) {
    if (zeigt_) return;
    aktion();
    if (Sichtbar()) Anzeigen();
}

bool tUeberweisungsformular::SchliessenErlaubt() {
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    Form.Form9OnClose();
    return true;
}

void tUeberweisungsformular::TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) {
    if (code == VK_F1) {
        HilfeZumAktivenFenster();
        code = 0;
        return;
    }
    tVuvurForm::TasteGedrueckt(code, wiederholung);
}

void tUeberweisungsformular::Anzeigen() {
    zeigt_ = true;
    const TForm9& f = Form;
    BeschriftungSetzen(TextZuUtf8(f.Titel));
    GroupBox1->SichtbarSetzen(f.GroupBox1Sichtbar);
    GroupBox2->SichtbarSetzen(f.GroupBox2Sichtbar);
    EintraegeSetzen(*ComboBox1, f.ComboBox1Eintraege, -1);
    FeldSetzen(*ComboBox1, f.ComboBox1);
    FeldSetzen(*Edit1, f.Edit1);
    FeldSetzen(*Edit2, f.Edit2);
    FeldSetzen(*Edit3, f.Edit3);
    FeldSetzen(*Edit4, f.Edit4);
    FeldSetzen(*Edit5, f.Edit5);
    FeldSetzen(*Edit6, f.Edit6);
    EintraegeSetzen(*ComboBox2, f.ComboBox2Eintraege, f.ComboBox2Index);
    if (ComboBox2->Farbe() != f.ComboBox2.Farbe()) ComboBox2->FarbeSetzen(f.ComboBox2.Farbe());
    TextSetzen(*Edit9, f.Edit9);
    TextSetzen(*Edit8, f.Edit8);
    TextSetzen(*Label11, f.Label11);
    zeigt_ = false;
}

tUeberweisungsformular* Ueberweisungsformular() { return Fenster(); }

void UeberweisungsformularZeigenModal(tKomponente* besitzer) {
    tUeberweisungsformular*& f = Fenster();
    if (!f) {
        // The booking-record dialog asks for the form: owned by the main window, the
        // form would bring the main window up over the dialog it was opened from.
        tKomponente* eigner = BuchungssatzFormular();
        f = Erzeugen<tUeberweisungsformular>(eigner ? eigner : besitzer, Form9);
        f->OnDestroy = [](tFormular&) { Fenster() = nullptr; };
    }
    Form9.Meldung = [](const std::string& m, std::int32_t art) { MeldungZeigen(Fenster(), m, art); };
    Form9.Posten = [](std::int32_t code) { return HauptfensterBefehlPosten(code); };
    Form9.Schliessen = [] {
        if (Fenster()) Fenster()->Schliessen();
    };
    Form9.Hilfe = [](std::int32_t thema) {
        if (EditorVerbindungen.Hilfethema) EditorVerbindungen.Hilfethema(thema);
    };
    // "Drucker": the system's printer choice; the caption then names the printer chosen.
    Form9.Druckereinrichtung = [] { DruckereinrichtungZeigen(); };
    Form9.Form9OnSetupShow();
    f->Anzeigen();
    SteuerelementFokussieren(Form9.Eingang ? static_cast<tSteuerelement&>(*f->Edit6)
                                           : static_cast<tSteuerelement&>(*f->ComboBox1));
    f->ZeigenModal();
}

void UeberweisungsformularAnbinden(tKomponente* besitzer) {
    UeberweisungsformularZeigen = [besitzer] { UeberweisungsformularZeigenModal(besitzer); };
}

void UeberweisungsformularAbbinden() {
    UeberweisungsformularZeigen = nullptr;
    Form9.Meldung = nullptr;
    Form9.Posten = nullptr;
    Form9.Schliessen = nullptr;
    Form9.Hilfe = nullptr;
    Form9.Druckereinrichtung = nullptr;
    if (tUeberweisungsformular* f = Fenster()) {
        Fenster() = nullptr;
        f->OnDestroy = nullptr;
    }
}

}  // namespace km
