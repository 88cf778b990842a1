/*
 * Shows the bank transfer as a modal window over the presenter Ueberweisungsdialog, which holds
 * the state. A control's event normally goes through Ereignis: it changes the presenter, then
 * Anzeigen copies the presenter's state back into the controls, while zeigt_ stops the events
 * which that copying raises. Texts are UTF-8 in the controls and internal text in the presenter,
 * so they pass through TextSetzen and TextLesen on the way. UeberweisungsformularZeigenModal makes
 * the window when Fenster() holds none, and sets the presenter's hooks before it fills and shows
 * the form.
 */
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

// Turns a distance from the parent's top into the position the control makers take, which counts
// from the parent's bottom edge. In a parent with a client height of 200, a control 20 below the
// top and 21 high gets 200 - 20 - 21 = 159. The parent must have its final size before this is
// called.
std::int32_t VonOben(const tSteuerelement& eltern, std::int32_t oben, std::int32_t hoehe) {
    return eltern.ClientHoehe() - oben - hoehe;
}

// Returns the pointer by reference, so callers both read and replace the one stored window through
// it. It is null before the first showing and again after the window is destroyed or unbound.
tUeberweisungsformular*& Fenster() {
    static tUeberweisungsformular* fenster = nullptr;
    return fenster;
}

// Writes only when the converted text differs. Anzeigen runs after each keystroke, and the control
// being typed in is left alone as long as the presenter kept its text.
void TextSetzen(tSteuerelement& c, const std::string& intern) {
    const std::string utf8 = TextZuUtf8(intern);
    if (c.Beschriftung() != utf8) c.BeschriftungSetzen(utf8);
}

std::string TextLesen(const tSteuerelement& c) { return TextAusUtf8(c.Beschriftung()); }

// The colour comes from the field itself, so a field's text and its marking are always brought
// over together.
void FeldSetzen(tSteuerelement& c, const tUeberweisungsfeld& f) {
    TextSetzen(c, f.Text);
    if (c.Farbe() != f.Farbe()) c.FarbeSetzen(f.Farbe());
}

// List and index are both in place before Geaendert is called once, so the control never reacts to
// a new list with an old index.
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

// Keeps a reference to the presenter, not a copy, so the presenter has to outlive the window.
tUeberweisungsformular::tUeberweisungsformular(tKomponente* besitzer, tUeberweisungsdialog& form)
    : tVuvurForm(besitzer), Form(form) {}

void tUeberweisungsformular::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form9";
    RahmenstilSetzen(tRahmenstil::bsDialog);
    // The size has to stand before the first VonOben(*this, ...) below, which reads the client
    // height.
    GrenzenSetzen(Links(), Oben(), 468, 446);
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // "be" of the word would be read as part of \x9C. The "B." in the IBAN hint is split off for
    // the same reason. The caption is replaced by the presenter's Titel in Anzeigen.
    BeschriftungSetzen("\xC3\x9C" "berweisung drucken");
    Hilfekontext = HilfeUeberweisung;
    const auto name = [](tSteuerelement* c, const char* n) { c->Name = n; };

    // The recipient (outgoing payment) and the firm's account (incoming payment) share
    // the place; one of the two groups is shown.
    EmpfaengerGruppe = GroupBoxErzeugen(this, 8, VonOben(*this, 8, 170), 452, 170, "Empf\xC3\xA4nger");
    EmpfaengerBeschriftung = LabelErzeugen(EmpfaengerGruppe, 8, VonOben(*EmpfaengerGruppe, 2, 16), 240, 16, "&Name des Empf\xC3\xA4ngers");
    // This box also takes typed text, so it gets two handlers below: OnTextChange for typing and
    // OnChange for a pick from the list.
    EmpfaengerWahl = ComboBoxErzeugen(EmpfaengerGruppe, 8, VonOben(*EmpfaengerGruppe, 20, 21), 432, 21, tComboBoxStil::csDropDown);
    IbanBeschriftung = LabelErzeugen(EmpfaengerGruppe, 8, VonOben(*EmpfaengerGruppe, 48, 16), 290, 16, "&IBAN");
    IbanFeld = EditErzeugen(EmpfaengerGruppe, 8, VonOben(*EmpfaengerGruppe, 66, 21), 300, 21, "",
                         "Internationale Kontonummer, z.\xC2\xA0" "B. DE89 3704 0044 0532 0130 00");
    BicBeschriftung = LabelErzeugen(EmpfaengerGruppe, 316, VonOben(*EmpfaengerGruppe, 48, 16), 124, 16, "BI&C");
    BicFeld = EditErzeugen(EmpfaengerGruppe, 316, VonOben(*EmpfaengerGruppe, 66, 21), 124, 21, "",
                         "8 oder 11 Zeichen; innerhalb des SEPA-Raums nicht n\xC3\xB6tig");
    BankOrtBeschriftung = LabelErzeugen(EmpfaengerGruppe, 8, VonOben(*EmpfaengerGruppe, 94, 16), 240, 16, "&Bank Ort");
    BankOrtFeld = EditErzeugen(EmpfaengerGruppe, 8, VonOben(*EmpfaengerGruppe, 112, 21), 432, 21, "", "");
    name(EmpfaengerGruppe, "EmpfaengerGruppe"), name(EmpfaengerBeschriftung, "EmpfaengerBeschriftung"), name(EmpfaengerWahl, "EmpfaengerWahl"), name(IbanBeschriftung, "IbanBeschriftung");
    name(IbanFeld, "IbanFeld"), name(BicBeschriftung, "BicBeschriftung"), name(BicFeld, "BicFeld"), name(BankOrtBeschriftung, "BankOrtBeschriftung"), name(BankOrtFeld, "BankOrtFeld");

    AufKontoGruppe = GroupBoxErzeugen(this, 8, VonOben(*this, 8, 170), 452, 170, "\xC3\x9C" "berweisung auf Konto");
    FirmenkontoBeschriftung = LabelErzeugen(AufKontoGruppe, 8, VonOben(*AufKontoGruppe, 2, 16), 240, 16, "&Konto der Firma");
    // A pure selection list without free text: the presenter is told the index, and Anzeigen
    // mirrors list, index and colour but no text.
    FirmenkontoWahl = ComboBoxErzeugen(AufKontoGruppe, 8, VonOben(*AufKontoGruppe, 20, 21), 432, 21, tComboBoxStil::csDropDownList);
    KundennameBeschriftung = LabelErzeugen(AufKontoGruppe, 8, VonOben(*AufKontoGruppe, 48, 16), 240, 16, "&Name des Kunden");
    KundennameFeld = EditErzeugen(AufKontoGruppe, 8, VonOben(*AufKontoGruppe, 66, 21), 432, 21, "", "");
    name(AufKontoGruppe, "AufKontoGruppe"), name(FirmenkontoBeschriftung, "FirmenkontoBeschriftung"), name(FirmenkontoWahl, "FirmenkontoWahl"), name(KundennameBeschriftung, "KundennameBeschriftung");
    name(KundennameFeld, "KundennameFeld");

    VerwendungszweckGruppe = GroupBoxErzeugen(this, 8, VonOben(*this, 186, 106), 452, 106, "Verwendungszweck");
    ReferenzBeschriftung = LabelErzeugen(VerwendungszweckGruppe, 8, VonOben(*VerwendungszweckGruppe, 2, 16), 300, 16, "Kunden-&Referenznummer");
    ReferenzFeld = EditErzeugen(VerwendungszweckGruppe, 8, VonOben(*VerwendungszweckGruppe, 20, 21), 432, 21, "", "");
    VerwendungszweckBeschriftung = LabelErzeugen(VerwendungszweckGruppe, 8, VonOben(*VerwendungszweckGruppe, 46, 16), 300, 16, "noch &Verwendungszweck");
    VerwendungszweckFeld = EditErzeugen(VerwendungszweckGruppe, 8, VonOben(*VerwendungszweckGruppe, 64, 21), 432, 21, "", "");
    name(VerwendungszweckGruppe, "VerwendungszweckGruppe"), name(ReferenzBeschriftung, "ReferenzBeschriftung"), name(ReferenzFeld, "ReferenzFeld"), name(VerwendungszweckBeschriftung, "VerwendungszweckBeschriftung");
    name(VerwendungszweckFeld, "VerwendungszweckFeld");

    DruckerkorrekturGruppe = GroupBoxErzeugen(this, 8, VonOben(*this, 300, 56), 452, 56, "Korrektur f\xC3\xBCr diesen Drucker");
    LinkerRandBeschriftung = LabelErzeugen(DruckerkorrekturGruppe, 8, VonOben(*DruckerkorrekturGruppe, 6, 16), 120, 16, "Linker R&and");
    LinkerRandFeld = EditErzeugen(DruckerkorrekturGruppe, 132, VonOben(*DruckerkorrekturGruppe, 4, 21), 60, 21, "", "Millimeter, auch negativ");
    ObererRandBeschriftung = LabelErzeugen(DruckerkorrekturGruppe, 210, VonOben(*DruckerkorrekturGruppe, 6, 16), 140, 16, "&Oberer Rand mm");
    ObererRandFeld = EditErzeugen(DruckerkorrekturGruppe, 354, VonOben(*DruckerkorrekturGruppe, 4, 21), 60, 21, "", "Millimeter, auch negativ");
    name(DruckerkorrekturGruppe, "DruckerkorrekturGruppe"), name(LinkerRandBeschriftung, "LinkerRandBeschriftung"), name(LinkerRandFeld, "LinkerRandFeld"), name(ObererRandBeschriftung, "ObererRandBeschriftung");
    name(ObererRandFeld, "ObererRandFeld");

    // What is wrong with a field, in the field's words: the colour alone says nothing
    // to a screen reader and not what to mend.
    HinweisAnzeige = LabelErzeugen(this, 8, VonOben(*this, 362, 34), 452, 34, "");
    HinweisAnzeige->WordWrap = true;
    // In the captions above an '&' marks the shortcut letter; in a message it has to appear as
    // itself.
    HinweisAnzeige->ShowAccelChar = false;
    SchriftfarbeSetzen(*HinweisAnzeige, FarbeAusAnteilen(160, 0, 0));
    name(HinweisAnzeige, "HinweisAnzeige");

    DruckenKnopf = ButtonErzeugen(this, 8, VonOben(*this, 410, 27), 140, 27, "&Drucken Starten", "");
    DruckerKnopf = ButtonErzeugen(this, 156, VonOben(*this, 410, 27), 96, 27, "Dr&ucker", "Drucker ausw\xC3\xA4hlen");
    AbbrechenKnopf = ButtonErzeugen(this, 260, VonOben(*this, 410, 27), 96, 27, "Abbrechen", "");
    HilfeKnopf = ButtonErzeugen(this, 364, VonOben(*this, 410, 27), 96, 27, "&Hilfe", "");
    name(DruckenKnopf, "DruckenKnopf"), name(DruckerKnopf, "DruckerKnopf"), name(AbbrechenKnopf, "AbbrechenKnopf"), name(HilfeKnopf, "HilfeKnopf");
    // Escape closes without printing; Return gets no button, as it would start a print.
    AbbrechenKnopf->AbbrechenSetzen(true);

    // Ties an edit field to the presenter under the field's name. The lambda keeps the bare
    // pointer n, which is only sound for string literals as passed below, not for the text of a
    // temporary string.
    const auto feld = [this](tEdit* e, const char* n) {
        e->OnChange = [this, e, n](tEdit&) { Ereignis([this, e, n] { Form.FeldAendern(n, TextLesen(*e)); }); };
    };
    feld(BankOrtFeld, "BankOrtFeld"), feld(BicFeld, "BicFeld"), feld(IbanFeld, "IbanFeld"), feld(ReferenzFeld, "ReferenzFeld"), feld(VerwendungszweckFeld, "VerwendungszweckFeld");
    feld(KundennameFeld, "KundennameFeld");
    EmpfaengerWahl->OnTextChange = [this](tComboBox& c) {
        Ereignis([this, &c] { Form.FeldAendern("EmpfaengerWahl", TextLesen(c)); });
    };
    // The picked entry is taken from the presenter's own list, which is internal text already, so
    // no conversion is needed. The index is copied before the action runs and checked against the
    // list, since -1 stands for no selection.
    EmpfaengerWahl->OnChange = [this](tListenelement& l) {
        const std::int32_t i = l.ItemIndex;
        Ereignis([this, i] {
            if (i >= 0 && static_cast<std::size_t>(i) < Form.EmpfaengerWahlEintraege.size())
                Form.FeldAendern("EmpfaengerWahl", Form.EmpfaengerWahlEintraege[static_cast<std::size_t>(i)]);
        });
    };
    FirmenkontoWahl->OnChange = [this](tListenelement& l) {
        const std::int32_t i = l.ItemIndex;
        Ereignis([this, i] { Form.FirmenkontoWahlWaehlen(i); });
    };
    // The margins are stored as typed, straight into the presenter's strings and without
    // FeldAendern; a half-typed "-" therefore stays in the field.
    LinkerRandFeld->OnChange = [this](tEdit& e) { Ereignis([this, &e] { Form.LinkerRandFeld = TextLesen(e); }); };
    ObererRandFeld->OnChange = [this](tEdit& e) { Ereignis([this, &e] { Form.ObererRandFeld = TextLesen(e); }); };
    DruckenKnopf->OnClick = [this](tSteuerelement&) { Ereignis([this] { Form.DruckenStartenClick(); }); };
    DruckerKnopf->OnClick = [this](tSteuerelement&) { Ereignis([this] { Form.DruckerClick(); }); };
    AbbrechenKnopf->OnClick = [this](tSteuerelement&) { Ereignis([this] { Form.AbbrechenClick(); }); };
    // Goes to the presenter directly, without Ereignis, so no refresh of the controls follows.
    HilfeKnopf->OnClick = [this](tSteuerelement&) { Form.HilfeClick(); };
}

// The presenter's own preparation is not done here; UeberweisungsformularZeigenModal runs it
// before the window is shown.
void tUeberweisungsformular::SetupShow() {
    tVuvurForm::SetupShow();
}

// Runs a control's action on the presenter and then refreshes the controls. Events raised while
// Anzeigen fills the controls are dropped, otherwise each would write back into the presenter and
// start another refresh. The action may close the window, as Cancel does, so the refresh happens
// only while it is still visible.
void tUeberweisungsformular::Ereignis(const std::function<void()>& aktion) {
    if (zeigt_) return;
    aktion();
    if (Sichtbar()) Anzeigen();
}

// The base form is asked first; when it refuses, the presenter does not hear of a closing that
// never happens.
bool tUeberweisungsformular::SchliessenErlaubt() {
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    Form.UeberweisungsdialogOnClose();
    return true;
}

void tUeberweisungsformular::TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) {
    if (code == VK_F1) {
        HilfeZumAktivenFenster();
        // Zero marks the key as used up, so nothing further acts on F1. Other keys go on to the
        // base form.
        code = 0;
        return;
    }
    tVuvurForm::TasteGedrueckt(code, wiederholung);
}

// Copies the presenter into the controls; call it after changing the presenter from outside an
// event, since only Ereignis refreshes by itself.
void tUeberweisungsformular::Anzeigen() {
    zeigt_ = true;
    const tUeberweisungsdialog& f = Form;
    BeschriftungSetzen(TextZuUtf8(f.Titel));
    EmpfaengerGruppe->SichtbarSetzen(f.EmpfaengerGruppeSichtbar);
    AufKontoGruppe->SichtbarSetzen(f.AufKontoGruppeSichtbar);
    // The recipient box never keeps a selected index: after a pick the index differs from -1 and
    // is reset here. The text is set after that, so the presenter's text is what remains in the
    // box.
    EintraegeSetzen(*EmpfaengerWahl, f.EmpfaengerWahlEintraege, -1);
    FeldSetzen(*EmpfaengerWahl, f.EmpfaengerWahl);
    FeldSetzen(*BankOrtFeld, f.BankOrtFeld);
    FeldSetzen(*BicFeld, f.BicFeld);
    FeldSetzen(*IbanFeld, f.IbanFeld);
    FeldSetzen(*ReferenzFeld, f.ReferenzFeld);
    FeldSetzen(*VerwendungszweckFeld, f.VerwendungszweckFeld);
    FeldSetzen(*KundennameFeld, f.KundennameFeld);
    EintraegeSetzen(*FirmenkontoWahl, f.FirmenkontoWahlEintraege, f.FirmenkontoWahlIndex);
    if (FirmenkontoWahl->Farbe() != f.FirmenkontoWahl.Farbe()) FirmenkontoWahl->FarbeSetzen(f.FirmenkontoWahl.Farbe());
    TextSetzen(*LinkerRandFeld, f.LinkerRandFeld);
    TextSetzen(*ObererRandFeld, f.ObererRandFeld);
    TextSetzen(*HinweisAnzeige, f.HinweisAnzeige);
    // Until this is cleared Ereignis drops every event, so a return added above it would leave the
    // form without response to typing and clicks.
    zeigt_ = false;
}

tUeberweisungsformular* Ueberweisungsformular() { return Fenster(); }

// Makes the window if there is none, sets the hooks, lets the presenter prepare its state, copies
// it into the controls and only then shows the form. The order matters: Ereignis does not refresh
// an invisible window, so the first filling has to be asked for explicitly.
void UeberweisungsformularZeigenModal(tKomponente* besitzer) {
    tUeberweisungsformular*& f = Fenster();
    if (!f) {
        // The booking-record dialog asks for the form: owned by the main window, the
        // form would bring the main window up over the dialog it was opened from.
        tKomponente* eigner = BuchungssatzFormular();
        f = Erzeugen<tUeberweisungsformular>(eigner ? eigner : besitzer, Ueberweisungsdialog);
        // When the owner destroys the window, the stored pointer is cleared and the next call
        // builds a new one instead of using a dead one.
        f->OnDestroy = [](tFormular&) { Fenster() = nullptr; };
    }
    // The hooks are set on every call, because UeberweisungsformularAbbinden clears them. They
    // look the window up through Fenster() when they run rather than capturing it, so they do not
    // hold on to a destroyed window.
    Ueberweisungsdialog.Meldung = [](const std::string& m, std::int32_t art) { MeldungZeigen(Fenster(), m, art); };
    Ueberweisungsdialog.Posten = [](std::int32_t code) { return HauptfensterBefehlPosten(code); };
    Ueberweisungsdialog.Schliessen = [] {
        if (Fenster()) Fenster()->Schliessen();
    };
    Ueberweisungsdialog.Hilfe = [](std::int32_t thema) {
        if (EditorVerbindungen.Hilfethema) EditorVerbindungen.Hilfethema(thema);
    };
    // "Drucker": the system's printer choice; the caption then names the printer chosen.
    Ueberweisungsdialog.Druckereinrichtung = [] { DruckereinrichtungZeigen(); };
    // Comes after the hooks, so that whatever the presenter reports while preparing already has
    // somewhere to go.
    Ueberweisungsdialog.UeberweisungsdialogOnSetupShow();
    f->Anzeigen();
    // The focus goes to the first input of the group in use: the customer's name for an incoming
    // payment, the recipient otherwise. The casts give both branches the common base type that the
    // conditional needs.
    SteuerelementFokussieren(Ueberweisungsdialog.Eingang ? static_cast<tSteuerelement&>(*f->KundennameFeld)
                                           : static_cast<tSteuerelement&>(*f->EmpfaengerWahl));
    f->ZeigenModal();
}

// The owner is captured as a bare pointer and has to stay alive until
// UeberweisungsformularAbbinden drops this function.
void UeberweisungsformularAnbinden(tKomponente* besitzer) {
    UeberweisungsformularZeigen = [besitzer] { UeberweisungsformularZeigenModal(besitzer); };
}

// Takes back what binding and showing have set, so that no hook reaches into windows that are
// going away.
void UeberweisungsformularAbbinden() {
    UeberweisungsformularZeigen = nullptr;
    Ueberweisungsdialog.Meldung = nullptr;
    Ueberweisungsdialog.Posten = nullptr;
    Ueberweisungsdialog.Schliessen = nullptr;
    Ueberweisungsdialog.Hilfe = nullptr;
    Ueberweisungsdialog.Druckereinrichtung = nullptr;
    if (tUeberweisungsformular* f = Fenster()) {
        // The window is only forgotten here, not deleted; that stays with its owner. Its OnDestroy
        // is removed as well, so a later destruction no longer touches the stored pointer.
        Fenster() = nullptr;
        f->OnDestroy = nullptr;
    }
}

}  // namespace km
