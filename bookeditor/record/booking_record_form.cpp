/*
 * Builds the window in which one booking line is edited and keeps it in step with a presenter
 * object, which holds the field texts, the choices and the booking logic. User input runs through
 * handlers that go by way of Ereignis: a handler puts the control's value into the presenter,
 * calls the matching presenter action, and then Anzeigen writes the presenter's state back into
 * the controls. While Anzeigen is writing, the flag Zeigt_ makes Ereignis drop the change events
 * this causes. The controls must be created before their handlers are connected, and the tab-order
 * wrapper must come last because it encloses the click handlers already in place. The free
 * functions at the end create the single window on demand, give the presenter its hooks to the
 * outside, and tie the window to the editor or release it again.
 */
#include "bookeditor/record/booking_record_form.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/record/record_editor.h"
#include "bookeditor/record/record_transfer.h"
#include "base/files/program_log.h"
#include "base/settings/firm_settings.h"
#include "dialogs/depreciation/depreciation_table.h"
#include "dialogs/fields/booking_fields.h"
#include "dialogs/gui_services.h"
#include "forms/control_helpers.h"
#include "forms/layout_fit.h"
#include "forms/dialogs.h"
#include "forms/messages.h"

namespace km {

namespace {

inline constexpr std::int32_t HilfeBuchungssatz = 87;
// The dialog's own placement slot of the settings.
inline constexpr std::int32_t BuchungssatzFormpos = 3;

// y for the factories (measured upwards) from a top edge in the parent.
std::int32_t VonOben(const tSteuerelement& eltern, std::int32_t oben, std::int32_t hoehe) {
    // The result is the distance from the parent's bottom to the control's lower edge. In a parent
    // with a client height of 100, a control 17 high whose top is 2 below the upper edge gets 100
    // - 2 - 17 = 81. The parent must already have its size when this is called, or the child lands
    // in the wrong place.
    return eltern.ClientHoehe() - oben - hoehe;
}

std::string U(std::string_view intern) { return TextZuUtf8(intern); }

// Holds the one window pointer as a function-local static and hands it out by reference, so
// callers can set and clear it as well as read it. It is null until the window is first made and
// again after it is destroyed or released, so callers test it before use.
tBuchungssatzFormular*& Fenster() {
    static tBuchungssatzFormular* fenster = nullptr;
    return fenster;
}

void TextSetzen(tSteuerelement& c, const std::string& intern) {
    const std::string utf8 = U(intern);
    // Only a differing text is written. Typing in a field triggers a full redraw through Ereignis,
    // and without this comparison that redraw would set the text of the very field being typed in
    // again on each change.
    if (c.Beschriftung() != utf8) c.BeschriftungSetzen(utf8);
}

std::string TextLesen(const tSteuerelement& c) { return TextAusUtf8(c.Beschriftung()); }

// Brings a combo box to the state of the presenter's account list. Entries and selection are
// assigned directly, so Geaendert has to follow, but only if one of them really differs.
void ListeSetzen(tComboBox& c, const tKontoliste& l) {
    std::vector<std::string> eintraege;
    for (const std::string& t : l.Texte) eintraege.push_back(U(t));
    if (c.Eintraege != eintraege) {
        c.Eintraege = std::move(eintraege);
        c.ItemIndex = l.Auswahl;
        c.Geaendert();
    } else if (c.ItemIndex != l.Auswahl) {
        c.ItemIndex = l.Auswahl;
        c.Geaendert();
    }
    // The text comes last so that it stands over whatever the new selection may have put there.
    // The presenter's text can be something typed that matches no entry of the list.
    TextSetzen(c, l.Text);
}

tFarbe LampenFarbe(bool an) { return an ? clRed : clSilver; }

// The name a control is found by (tab order, settings, tests).
void Benennen(tSteuerelement* c, const char* n) { c->Name = n; }

}  // namespace

tBuchungssatzFormular::tBuchungssatzFormular(tKomponente* besitzer, tBuchungssatzDialog& dialog)
    : tVuvurForm(besitzer), Dialog(dialog) {}

// Creates the controls first, then connects them. The handlers capture control pointers and the
// wrapping step reads captions, so both need finished controls.
void tBuchungssatzFormular::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form3";
    // The builders below place their controls in design pixels for this size of 560 by 512. The
    // fit to the font happens later, in BuchungssatzDialogOnSetupShow, so code that runs after it
    // must take positions from the controls instead of repeating these numbers.
    GrenzenSetzen(Links(), Oben(), 560, 512);
    BeschriftungSetzen("Buchungssatz");
    Hilfekontext = HilfeBuchungssatz;

    KopfzeileAnlegen();
    BuchungsfallGruppeAnlegen();
    MwstGruppeAnlegen();
    BetragsartGruppeAnlegen();
    KontenGruppeAnlegen();
    GegenstandGruppeAnlegen();
    BetragszeileAnlegen();
    PositionszeileAnlegen();
    KnopfzeileAnlegen();

    // The list is a child of the window, not of the accounts group, so that it can lie over other
    // controls. Its bounds here are placeholders: Anzeigen places it anew before it is shown.
    VorschlagsListe = ListBoxErzeugen(this, 0, 0, 190, 80, "");
    VorschlagsListe->Name = "VorschlagsListe";
    VorschlagsListe->Hide();

    // Events: the control's value into the presenter, then its action.
    FelderVerbinden();
    WahlenVerbinden();
    KnoepfeVerbinden();
    // Must stay the last connecting step. It moves the existing click handler of each numbered
    // control into a wrapper; a handler assigned to OnClick afterwards would replace the wrapper,
    // and the control could then no longer be numbered by a click.
    TabBearbeitungVerbinden();
}

// Labels lie 8 below the top and are 16 high, so the fields at 26 follow after a gap of 2. The
// three columns run from 8 to 98, 106 to 186 and 194 to 552, which leaves a margin of 8 at the
// right of the 560 wide form.
void tBuchungssatzFormular::KopfzeileAnlegen() {
    BelegnummerBeschriftung = LabelErzeugen(this, 8, VonOben(*this, 8, 16), 90, 16, "&Belegnummer");
    BelegnummerFeld = EditErzeugen(this, 8, VonOben(*this, 26, 21), 90, 21, "", "");
    DatumBeschriftung = LabelErzeugen(this, 106, VonOben(*this, 8, 16), 80, 16, "&Datum");
    DatumFeld = EditErzeugen(this, 106, VonOben(*this, 26, 21), 80, 21, "", "TT.MM.JJ oder TTMM");
    BuchungstextBeschriftung = LabelErzeugen(this, 194, VonOben(*this, 8, 16), 358, 16, "Buchungs&text incl. Positionsbezeichner");
    BuchungstextFeld = EditErzeugen(this, 194, VonOben(*this, 26, 21), 358, 21, "", "");
    Benennen(BelegnummerBeschriftung, "BelegnummerBeschriftung"), Benennen(BelegnummerFeld, "BelegnummerFeld"), Benennen(DatumBeschriftung, "DatumBeschriftung"), Benennen(DatumFeld, "DatumFeld");
    Benennen(BuchungstextBeschriftung, "BuchungstextBeschriftung"), Benennen(BuchungstextFeld, "BuchungstextFeld");
}

void tBuchungssatzFormular::BuchungsfallGruppeAnlegen() {
    // The three groups of this row share top 56 and height 118, and so end at 174; the accounts
    // group follows at 182. Side by side they reach from 8 to 188, 196 to 346 and 354 to 552.
    // Changing one width or height means moving the neighbours to keep the gaps of 8.
    BuchungsfallGruppe = GroupBoxErzeugen(this, 8, VonOben(*this, 56, 118), 180, 118, "Buchungsfall");
    AufwandOption = RadioButtonErzeugen(BuchungsfallGruppe, 8, VonOben(*BuchungsfallGruppe, 2, 17), 160, 17, "&Aufwand", "");
    ErtragOption = RadioButtonErzeugen(BuchungsfallGruppe, 8, VonOben(*BuchungsfallGruppe, 20, 17), 160, 17, "&Ertrag", "");
    NeutralOption = RadioButtonErzeugen(BuchungsfallGruppe, 8, VonOben(*BuchungsfallGruppe, 38, 17), 160, 17, "&Neutral", "");
    SonderOption = RadioButtonErzeugen(BuchungsfallGruppe, 8, VonOben(*BuchungsfallGruppe, 56, 17), 160, 17, "Sonde&r", "");
    KorrekturOption =
        RadioButtonErzeugen(BuchungsfallGruppe, 8, VonOben(*BuchungsfallGruppe, 74, 17), 160, 17, "&Korrekturbuchung", "");
    Benennen(BuchungsfallGruppe, "BuchungsfallGruppe"), Benennen(AufwandOption, "AufwandOption"), Benennen(ErtragOption, "ErtragOption");
    Benennen(NeutralOption, "NeutralOption"), Benennen(SonderOption, "SonderOption"), Benennen(KorrekturOption, "KorrekturOption");
}

void tBuchungssatzFormular::MwstGruppeAnlegen() {
    MwstGruppe = GroupBoxErzeugen(this, 196, VonOben(*this, 56, 118), 150, 118, "Mwst");
    MwstVollOption = RadioButtonErzeugen(MwstGruppe, 8, VonOben(*MwstGruppe, 2, 17), 130, 17, "&voll", "");
    MwstHalbOption = RadioButtonErzeugen(MwstGruppe, 8, VonOben(*MwstGruppe, 20, 17), 130, 17, "ha&lb", "");
    MwstOhneOption = RadioButtonErzeugen(MwstGruppe, 8, VonOben(*MwstGruppe, 38, 17), 130, 17, "&ohne", "");
    // This order of places is only provisional. BuchungssatzDialogOnSetupShow stacks the four
    // buttons anew, depending on whether a special rate exists, and reuses the places given here
    // after the fit.
    MwstSonderOption = RadioButtonErzeugen(MwstGruppe, 8, VonOben(*MwstGruppe, 56, 17), 130, 17, "&sonder", "");
    Benennen(MwstGruppe, "MwstGruppe"), Benennen(MwstVollOption, "MwstVollOption"), Benennen(MwstHalbOption, "MwstHalbOption");
    Benennen(MwstOhneOption, "MwstOhneOption"), Benennen(MwstSonderOption, "MwstSonderOption");
}

void tBuchungssatzFormular::BetragsartGruppeAnlegen() {
    BetragsartGruppe = GroupBoxErzeugen(this, 354, VonOben(*this, 56, 118), 198, 118, "Betragsart");
    BruttoOption = RadioButtonErzeugen(BetragsartGruppe, 8, VonOben(*BetragsartGruppe, 2, 17), 178, 17, "Br&uttobetrag", "");
    NettoOption = RadioButtonErzeugen(BetragsartGruppe, 8, VonOben(*BetragsartGruppe, 20, 17), 178, 17, "Nettobetra&g", "");
    InEuroKaestchen = CheckBoxErzeugen(BetragsartGruppe, 8, VonOben(*BetragsartGruppe, 44, 17), 178, 17, "&in Euro", "");
    RappenRundungKaestchen = CheckBoxErzeugen(BetragsartGruppe, 8, VonOben(*BetragsartGruppe, 62, 17), 178, 17, "5 Ra&ppen Rund.", "");
    Benennen(BetragsartGruppe, "BetragsartGruppe"), Benennen(BruttoOption, "BruttoOption"), Benennen(NettoOption, "NettoOption");
    Benennen(InEuroKaestchen, "InEuroKaestchen"), Benennen(RappenRundungKaestchen, "RappenRundungKaestchen");
}

void tBuchungssatzFormular::KontenGruppeAnlegen() {
    // Two sets of controls share this group and partly the same places: TauschenKnopf lies over
    // AnBeschriftung, GegenkontoKnopf over HabenKnopf, and GegenkontoFeld over HabenkontoWahl.
    // Anzeigen shows one set or the other according to Profimodus, so a control added to one set
    // needs its visibility switched there too.
    KontenGruppe = GroupBoxErzeugen(this, 8, VonOben(*this, 182, 84), 544, 84, "Konten Soll:Haben");
    SollKnopf = ButtonErzeugen(KontenGruppe, 8, VonOben(*KontenGruppe, 2, 23), 68, 23, "Soll", "Konto aus der Liste w\xC3\xA4hlen");
    SollkontoWahl = ComboBoxErzeugen(KontenGruppe, 80, VonOben(*KontenGruppe, 3, 21), 184, 21, tComboBoxStil::csDropDown);
    AnBeschriftung = LabelErzeugen(KontenGruppe, 270, VonOben(*KontenGruppe, 5, 16), 20, 16, "an");
    TauschenKnopf = ButtonErzeugen(KontenGruppe, 268, VonOben(*KontenGruppe, 2, 23), 24, 23, "<>",
                                  "Bestandskonto und Gegenkonto tauschen");
    HabenKnopf = ButtonErzeugen(KontenGruppe, 296, VonOben(*KontenGruppe, 2, 23), 62, 23, "&Haben", "Konto aus der Liste w\xC3\xA4hlen");
    GegenkontoKnopf = ButtonErzeugen(KontenGruppe, 296, VonOben(*KontenGruppe, 2, 23), 62, 23, "Gg.kto", "Gegenkonto w\xC3\xA4hlen");
    HabenkontoWahl = ComboBoxErzeugen(KontenGruppe, 362, VonOben(*KontenGruppe, 3, 21), 170, 21, tComboBoxStil::csDropDown);
    GegenkontoFeld = EditErzeugen(KontenGruppe, 362, VonOben(*KontenGruppe, 3, 21), 170, 21, "", "Gegenkonto");
    BestandskontoKaestchen = CheckBoxErzeugen(KontenGruppe, 8, VonOben(*KontenGruppe, 34, 17), 84, 17, "Bestands-", "");
    GegenkontoBeschriftung = LabelErzeugen(KontenGruppe, 96, VonOben(*KontenGruppe, 34, 16), 90, 16, "und Gegenkto");
    GegenkontoAnzeige = LabelErzeugen(KontenGruppe, 296, VonOben(*KontenGruppe, 34, 16), 236, 16, "");
    for (std::size_t i = 0; i < Lampen.size(); ++i) {
        tShape* l = Erzeugen<tShape>(KontenGruppe);
        l->ElternSetzen(KontenGruppe);
        // The lamps are 12 wide and start every 18 pixels: 196, 214, 232, 250 and 268. The last
        // one ends at 280, before GegenkontoAnzeige at 296.
        l->GrenzenSetzen(196 + static_cast<std::int32_t>(i) * 18, KontenGruppe->ClientHoehe() - 34 - 12, 12, 12);
        // The index decides which lamp is which. The array of lamp values in Anzeigen has the same
        // order, Aufwand, Ertrag, Neutral, Korrektur, Sonder, and must be changed together with
        // this one.
        l->Name = std::array{"AufwandLampe", "ErtragLampe", "NeutralLampe", "KorrekturLampe", "SonderLampe"}[i];
        Lampen[i] = l;
    }
    Benennen(KontenGruppe, "KontenGruppe"), Benennen(SollKnopf, "SollKnopf"), Benennen(SollkontoWahl, "SollkontoWahl"), Benennen(AnBeschriftung, "AnBeschriftung");
    Benennen(TauschenKnopf, "TauschenKnopf"), Benennen(HabenKnopf, "HabenKnopf"), Benennen(GegenkontoKnopf, "GegenkontoKnopf");
    Benennen(HabenkontoWahl, "HabenkontoWahl"), Benennen(GegenkontoFeld, "GegenkontoFeld"), Benennen(BestandskontoKaestchen, "BestandskontoKaestchen"), Benennen(GegenkontoBeschriftung, "GegenkontoBeschriftung");
    Benennen(GegenkontoAnzeige, "GegenkontoAnzeige");
    SollkontoWahl->BeschriftungSetzen("");
    SollkontoWahl->HinweisSetzen("Sollkonto", false);
    HabenkontoWahl->HinweisSetzen("Habenkonto", false);
}

void tBuchungssatzFormular::GegenstandGruppeAnlegen() {
    // The left half belongs to the debit side and the right half to the credit side, each with a
    // direction text, a quantity and an item. Anzeigen enables quantity and item of one side
    // together, from GegSollAktiv and GegHabenAktiv.
    GegenstandGruppe = GroupBoxErzeugen(this, 8, VonOben(*this, 274, 66), 544, 66, "Gegenstandsbezeichner");
    SollRichtungAnzeige = LabelErzeugen(GegenstandGruppe, 8, VonOben(*GegenstandGruppe, 2, 16), 200, 16, "");
    MengeSollFeld = EditErzeugen(GegenstandGruppe, 8, VonOben(*GegenstandGruppe, 20, 21), 44, 21, "", "Menge Soll");
    GegenstandSollWahl = ComboBoxErzeugen(GegenstandGruppe, 56, VonOben(*GegenstandGruppe, 20, 21), 208, 21, tComboBoxStil::csDropDown);
    HabenRichtungAnzeige = LabelErzeugen(GegenstandGruppe, 276, VonOben(*GegenstandGruppe, 2, 16), 200, 16, "");
    MengeHabenFeld = EditErzeugen(GegenstandGruppe, 276, VonOben(*GegenstandGruppe, 20, 21), 44, 21, "", "Menge Haben");
    GegenstandHabenWahl = ComboBoxErzeugen(GegenstandGruppe, 324, VonOben(*GegenstandGruppe, 20, 21), 208, 21, tComboBoxStil::csDropDown);
    Benennen(GegenstandGruppe, "GegenstandGruppe"), Benennen(SollRichtungAnzeige, "SollRichtungAnzeige"), Benennen(MengeSollFeld, "MengeSollFeld"), Benennen(GegenstandSollWahl, "GegenstandSollWahl");
    Benennen(HabenRichtungAnzeige, "HabenRichtungAnzeige"), Benennen(MengeHabenFeld, "MengeHabenFeld"), Benennen(GegenstandHabenWahl, "GegenstandHabenWahl");
}

void tBuchungssatzFormular::BetragszeileAnlegen() {
    BetragBeschriftung = LabelErzeugen(this, 8, VonOben(*this, 348, 16), 120, 16, "Betrag");
    BetragFeld = EditErzeugen(this, 8, VonOben(*this, 366, 21), 120, 21, "", "Betrag oder Rechenformel");
    BetragAnzeige = LabelErzeugen(this, 136, VonOben(*this, 368, 16), 150, 16, "");
    MwstAnzeige = LabelErzeugen(this, 290, VonOben(*this, 368, 16), 170, 16, "");
    WaehrungAnzeige = LabelErzeugen(this, 8, VonOben(*this, 392, 16), 452, 16, "");
    // This field and its button appear only while the presenter's Afamodus is set; the row is laid
    // out so that nothing has to move when they are hidden.
    AfaZeitraumFeld = EditErzeugen(this, 466, VonOben(*this, 348, 21), 44, 21, "", "Afa-Zeitraum");
    AfaKnopf = ButtonErzeugen(this, 514, VonOben(*this, 348, 23), 38, 23, "Afa", "Afa-Zeitraum w\xC3\xA4hlen");
    Benennen(BetragBeschriftung, "BetragBeschriftung"), Benennen(BetragFeld, "BetragFeld"), Benennen(BetragAnzeige, "BetragAnzeige"), Benennen(MwstAnzeige, "MwstAnzeige");
    Benennen(WaehrungAnzeige, "WaehrungAnzeige"), Benennen(AfaZeitraumFeld, "AfaZeitraumFeld"), Benennen(AfaKnopf, "AfaKnopf");
}

void tBuchungssatzFormular::PositionszeileAnlegen() {
    PositionsrechteAnzeige = LabelErzeugen(this, 8, VonOben(*this, 414, 16), 544, 16, "");
    PositionswortAnzeige = LabelErzeugen(this, 8, VonOben(*this, 435, 16), 250, 16, "");
    PositionKnopf = ButtonErzeugen(this, 262, VonOben(*this, 431, 23), 96, 23, "Positionsbe&z.",
                              "Positionsbezeichner aus der Positionsübersicht wählen");
    UeberweisungKnopf = ButtonErzeugen(this, 364, VonOben(*this, 431, 23), 188, 23,
                             TextZuUtf8("Überweisungsfor&mular ausdrucken"_cp), "");
    Benennen(PositionsrechteAnzeige, "PositionsrechteAnzeige"), Benennen(PositionswortAnzeige, "PositionswortAnzeige"), Benennen(PositionKnopf, "PositionKnopf"), Benennen(UeberweisungKnopf, "UeberweisungKnopf");
}

void tBuchungssatzFormular::KnopfzeileAnlegen() {
    UebertragenKnopf = ButtonErzeugen(this, 8, VonOben(*this, 462, 25), 96, 25, TextZuUtf8("&übertragen"_cp), "");
    NaechsterKnopf = ButtonErzeugen(this, 110, VonOben(*this, 462, 25), 96, 25, TextZuUtf8("+nächster"_cp),
                             "Der Buchungssatz wird in den Editor übertragen, darunter eine neue Zeile eingefügt "
                             "und erneut der Buchungsdialog gestartet");
    AehnlicherKnopf = ButtonErzeugen(this, 212, VonOben(*this, 462, 25), 96, 25, TextZuUtf8("+&ähnlicher"_cp), "");
    VerwerfenKnopf = ButtonErzeugen(this, 314, VonOben(*this, 462, 25), 96, 25, "ver&werfen", "");
    HilfeKnopf = ButtonErzeugen(this, 456, VonOben(*this, 462, 25), 96, 25, "Hil&fe", "");
    // Enter therefore transfers the line and goes on to the next one, while Escape discards. The
    // same button becomes "OK" while the tab order is edited, so it must remain visible in that
    // mode.
    NaechsterKnopf->StandardSetzen(true);
    VerwerfenKnopf->AbbrechenSetzen(true);
    Benennen(UebertragenKnopf, "UebertragenKnopf"), Benennen(NaechsterKnopf, "NaechsterKnopf"), Benennen(AehnlicherKnopf, "AehnlicherKnopf"), Benennen(VerwerfenKnopf, "VerwerfenKnopf");
    Benennen(HilfeKnopf, "HilfeKnopf");
}

void tBuchungssatzFormular::FelderVerbinden() {
    // Ties an edit field to a presenter text through member pointers. The text is read inside the
    // action, so nothing is copied when Ereignis drops the event. The text is stored before the
    // action runs, because the action works on the presenter's copy. A null action only stores the
    // text; the redraw after it still takes place.
    const auto edit = [this](tEdit* e, std::string tBuchungssatzDialog::*feld, void (tBuchungssatzDialog::*aktion)()) {
        e->OnChange = [this, e, feld, aktion](tEdit&) {
            tBuchungssatzDialog* d = &Dialog;
            Ereignis([d, e, feld, aktion] {
                d->*feld = TextLesen(*e);
                if (aktion) (d->*aktion)();
            });
        };
    };
    edit(BelegnummerFeld, &tBuchungssatzDialog::BelegnummerFeld, &tBuchungssatzDialog::BelegnummerFeldChange);
    edit(DatumFeld, &tBuchungssatzDialog::DatumFeld, &tBuchungssatzDialog::DatumFeldChange);
    edit(BuchungstextFeld, &tBuchungssatzDialog::BuchungstextFeld, &tBuchungssatzDialog::BuchungstextFeldChange);
    edit(BetragFeld, &tBuchungssatzDialog::BetragFeld, &tBuchungssatzDialog::BetragFeldChange);
    edit(MengeSollFeld, &tBuchungssatzDialog::MengeSollFeld, nullptr);
    edit(GegenkontoFeld, &tBuchungssatzDialog::GegenkontoFeld, &tBuchungssatzDialog::GegenkontoFeldChange);
    edit(MengeHabenFeld, &tBuchungssatzDialog::MengeHabenFeld, nullptr);
    edit(AfaZeitraumFeld, &tBuchungssatzDialog::AfaZeitraumFeld, nullptr);
    GegenstandSollWahl->OnTextChange = [this](tComboBox& c) { Ereignis([&, this] { Dialog.GegenstandSollWahl = TextLesen(c); }); };
    GegenstandHabenWahl->OnTextChange = [this](tComboBox& c) { Ereignis([&, this] { Dialog.GegenstandHabenWahl = TextLesen(c); }); };
    // An account combo has two ways in. Typed text is stored first and then handed to
    // ComboBoxTippen, while a picked entry goes to ComboBoxWaehlen by its index alone. Text and
    // index are read from the box before Ereignis is entered and passed on by value.
    const auto konten = [this](tComboBox* c, tKontoliste tBuchungssatzDialog::*liste) {
        c->OnTextChange = [this, liste](tComboBox& box) {
            tBuchungssatzDialog* d = &Dialog;
            const std::string text = TextLesen(box);
            Ereignis([d, liste, text] {
                (d->*liste).Text = text;
                d->ComboBoxTippen(d->*liste);
            });
        };
        c->OnChange = [this, liste](tListenelement& box) {
            tBuchungssatzDialog* d = &Dialog;
            const std::int32_t eintrag = box.ItemIndex;
            Ereignis([d, liste, eintrag] { d->ComboBoxWaehlen(d->*liste, eintrag); });
        };
    };
    konten(SollkontoWahl, &tBuchungssatzDialog::SollkontoWahl);
    konten(HabenkontoWahl, &tBuchungssatzDialog::HabenkontoWahl);
    // Hands over the index of the clicked entry only. What the entry means, a position name or an
    // account, is decided in the presenter, which also supplied the entries.
    VorschlagsListe->OnChange = [this](tListenelement& l) { Ereignis([&, this] { Dialog.VorschlagsListeWaehlen(l.ItemIndex); }); };
}

void tBuchungssatzFormular::WahlenVerbinden() {
    // The kind goes to the presenter and the button's own mark is not read. The redraw after the
    // action marks the option that matches Buchungsfall, so the group shows the presenter's
    // decision even if it differs from the click.
    const auto fall = [this](tRadioButton* r, std::uint8_t f) {
        r->OnClick = [this, f](tSteuerelement&) {
            tBuchungssatzDialog* d = &Dialog;
            Ereignis([d, f] { d->BuchungsfallWaehlen(f); });
        };
    };
    fall(AufwandOption, Buchungsfaelle::Aufwand);
    fall(ErtragOption, Buchungsfaelle::Ertrag);
    fall(NeutralOption, Buchungsfaelle::Neutral);
    fall(SonderOption, Buchungsfaelle::Sonder);
    fall(KorrekturOption, Buchungsfaelle::Korrektur);
    const auto mwst = [this](tRadioButton* r, tU art) {
        r->OnClick = [this, art](tSteuerelement&) {
            tBuchungssatzDialog* d = &Dialog;
            Ereignis([d, art] {
                // The kind has to be stored before WertAktualisieren, which is called to bring the
                // displayed values in line with it. The button "ohne" goes with tU::Null, here as
                // in Anzeigen.
                d->Mwstart = art;
                d->WertAktualisieren();
            });
        };
    };
    mwst(MwstVollOption, tU::Voll);
    mwst(MwstHalbOption, tU::Halb);
    mwst(MwstOhneOption, tU::Null);
    mwst(MwstSonderOption, tU::Sonderm);
    BruttoOption->OnClick = [this](tSteuerelement&) { Ereignis([&, this] { Dialog.BetragsartWaehlen(true); }); };
    NettoOption->OnClick = [this](tSteuerelement&) { Ereignis([&, this] { Dialog.BetragsartWaehlen(false); }); };
    InEuroKaestchen->OnClick = [this](tSteuerelement&) {
        Ereignis([&, this] {
            Dialog.InEuroKaestchen = InEuroKaestchen->Markiert();
            Dialog.WertAktualisieren();
        });
    };
    RappenRundungKaestchen->OnClick = [this](tSteuerelement&) {
        Ereignis([&, this] {
            Dialog.RappenRundungKaestchen = RappenRundungKaestchen->Markiert();
            Dialog.WertAktualisieren();
        });
    };
    BestandskontoKaestchen->OnClick = [this](tSteuerelement&) {
        Ereignis([&, this] {
            Dialog.BestandskontoKaestchen = BestandskontoKaestchen->Markiert();
            Dialog.ProfiWechseln();
        });
    };
    // The checkbox text "Bestands-" continues in this label, so a click on the label counts as a
    // click on the box. Here the presenter's flag is inverted instead of the box being read; the
    // redraw then sets the mark to match.
    GegenkontoBeschriftung->OnClick = [this](tSteuerelement&) {
        Ereignis([&, this] {
            Dialog.BestandskontoKaestchen = !Dialog.BestandskontoKaestchen;
            Dialog.ProfiWechseln();
        });
    };
}

void tBuchungssatzFormular::KnoepfeVerbinden() {
    TauschenKnopf->OnClick = [this](tSteuerelement&) { Ereignis([&, this] { Dialog.Tauschen(); }); };
    // Lets the user pick an account from a list for either side. The list pattern depends on the
    // mode: in expert mode it is SONDERKONTEN for the kind Sonder and BESTANDSKONTEN otherwise,
    // and outside it KontenwahlMuster decides by side. The start account for debit comes in expert
    // mode from the combo's chosen entry, because the list there holds balance accounts.
    const auto waehlen = [this](bool soll) {
        Ereignis([this, soll] {
            const bool profi = Dialog.Profimodus;
            std::string muster;
            if (profi)
                muster = Dialog.Buchungsfall == Buchungsfaelle::Sonder ? "SONDERKONTEN" : "BESTANDSKONTEN";
            else
                muster = Dialog.KontenwahlMuster(soll);
            bool ok = false;
            const std::int32_t start = soll ? (profi ? Dialog.SollkontoWahl.GewaehltesKonto() : Dialog.Sollkonto)
                                            : Dialog.Habenkonto;
            const std::int32_t konto = KontoAuswaehlen(this, muster, start, ok);
            // A cancelled choice leaves the presenter as it was. Ereignis still redraws the form
            // afterwards, which then changes nothing.
            if (!ok) return;
            if (soll) {
                Dialog.SollkontoWaehlen(konto);
                // Setting the account also sets the list's selection; passing that selection to
                // ComboBoxWaehlen sends the choice down the same path as a pick in the combo box
                // itself. Leaving this call out would skip what the presenter does after such a
                // pick.
                Dialog.ComboBoxWaehlen(Dialog.SollkontoWahl, Dialog.SollkontoWahl.Auswahl);
            } else {
                Dialog.HabenkontoWaehlen(konto);
                Dialog.ComboBoxWaehlen(Dialog.HabenkontoWahl, Dialog.HabenkontoWahl.Auswahl);
            }
        });
    };
    SollKnopf->OnClick = [waehlen](tSteuerelement&) { waehlen(true); };
    HabenKnopf->OnClick = [waehlen](tSteuerelement&) { waehlen(false); };
    GegenkontoKnopf->OnClick = [this](tSteuerelement&) {
        Ereignis([&, this] {
            bool ok = false;
            const std::int32_t konto = KontoAuswaehlen(this, "KONTEN", Dialog.Gegenkonto(), ok);
            if (!ok) return;
            Dialog.GegenkontoLaden(konto);
            // Called explicitly, since loading the account changes the presenter and not the edit
            // field. The edit is only filled by the redraw, whose change event is dropped.
            Dialog.GegenkontoFeldChange();
        });
    };
    UebertragenKnopf->OnClick = [this](tSteuerelement&) { Ereignis([&, this] { Dialog.UebertragenKnopfOnClick(); }); };
    NaechsterKnopf->OnClick = [this](tSteuerelement&) { Ereignis([&, this] { Dialog.NaechsterKnopfOnClick(); }); };
    AehnlicherKnopf->OnClick = [this](tSteuerelement&) { Ereignis([&, this] { Dialog.AehnlicherKnopfOnClick(); }); };
    VerwerfenKnopf->OnClick = [this](tSteuerelement&) { Ereignis([&, this] { Dialog.VerwerfenKnopfOnClick(); }); };
    HilfeKnopf->OnClick = [](tSteuerelement&) {
        // Help changes nothing in the presenter, so it bypasses Ereignis and needs no redraw.
        // Without a connected help function the click has no effect.
        if (EditorVerbindungen.Hilfethema) EditorVerbindungen.Hilfethema(HilfeBuchungssatz);
    };
    PositionKnopf->OnClick = [this](tSteuerelement&) {
        Ereignis([&, this] { Dialog.PositionKnopfOnClick(); });
        // The positions viewer was in front: the dialog comes back with the focus.
        NachVorneHolen();
        SteuerelementFokussieren(*BuchungstextFeld);
    };
    UeberweisungKnopf->OnClick = [this](tSteuerelement&) { Ereignis([&, this] { UeberweisungVorbereiten(Dialog); }); };
    AfaKnopf->OnClick = [this](tSteuerelement&) {
        // The table writes method letter and years into the field; the booking takes
        // them from the dialog's own copy of the field.
        AfaZeitraumAuswaehlen(*AfaZeitraumFeld);
        Ereignis([this] { Dialog.AfaZeitraumFeld = TextLesen(*AfaZeitraumFeld); });
        NachVorneHolen();
    };
}

// During tab-order editing a click on a numbered control gives it the next position
// and does nothing else.
void tBuchungssatzFormular::TabBearbeitungVerbinden() {
    for (std::uint8_t n : TabSteuerelemente()) {
        tSteuerelement* c = Nummernelement(n);
        if (!c) continue;
        // The original caption is kept here before any number is put in front of it. Anzeigen
        // composes the numbered caption from this copy each time; built from the current caption,
        // the numbers would pile up.
        Beschriftungen_[n] = c->Beschriftung();
        // Fields and combo boxes have no click handler of their own up to here, so the stored one
        // may be empty and is tested before it is called. The wrapper owns the old handler and
        // passes the click on unchanged outside tab-order editing.
        auto vorher = std::move(c->OnClick);
        c->OnClick = [this, n, vorher](tSteuerelement& sender) {
            if (Dialog.TabBearbeitung) {
                Dialog.TabmodusBearbeiten(n);
                Anzeigen();
                return;
            }
            if (vorher) vorher(sender);
        };
    }
}

// Translates the control numbers used in the tab rows and in TabNummern. The same numbers index
// those rows, so renumbering a case would give stored orders another meaning. Numbers below 15 are
// inputs whose caption is their content; from 15 on they are boxes and options with a fixed
// caption, a border that Anzeigen relies on. Gaps such as 8 to 10 yield null.
tSteuerelement* tBuchungssatzFormular::Nummernelement(std::uint8_t nummer) const {
    switch (nummer) {
        case 1: return BelegnummerFeld;
        case 2: return DatumFeld;
        case 3: return BuchungstextFeld;
        case 4: return BetragFeld;
        case 5: return MengeSollFeld;
        case 6: return GegenkontoFeld;
        case 7: return MengeHabenFeld;
        case 11: return SollkontoWahl;
        case 12: return HabenkontoWahl;
        case 13: return GegenstandSollWahl;
        case 14: return GegenstandHabenWahl;
        case 15: return InEuroKaestchen;
        case 16: return BestandskontoKaestchen;
        case 17: return RappenRundungKaestchen;
        case 21: return AufwandOption;
        case 22: return ErtragOption;
        case 23: return NeutralOption;
        case 24: return MwstVollOption;
        case 25: return MwstHalbOption;
        case 26: return MwstOhneOption;
        case 27: return BruttoOption;
        case 28: return NettoOption;
        case 29: return KorrekturOption;
        case 30: return MwstSonderOption;
        case 31: return SonderOption;
        default: return nullptr;
    }
}

// Rebuilds the tab sequence from the current row. The stop of each numbered control is cleared
// first, so that one missing from the new order is no longer reached; those in the order get it
// back below.
void tBuchungssatzFormular::TabReihenfolgeSetzen() {
    for (std::uint8_t n : TabSteuerelemente())
        if (tSteuerelement* c = Nummernelement(n)) c->TabStop = false;
    std::vector<tSteuerelement*> folge;
    const auto& zeile = Dialog.TabZeileAktuell();
    // Row and mode are remembered as the state this sequence was built for. Anzeigen compares them
    // with the presenter and calls this method again only when one of them differs.
    tabZeile_ = zeile;
    tabProfi_ = Dialog.Profimodus;
    for (std::uint8_t n : TabReihenfolgeBilden(zeile)) {
        tSteuerelement* c = nullptr;
        // The order mixes control numbers with the constants of the four buttons. Nummernelement
        // doesn't know the buttons, so they are resolved here first; a number that leads to no
        // control is skipped.
        switch (n) {
            case TabKnopfUebertragen: c = UebertragenKnopf; break;
            case TabKnopfNaechster: c = NaechsterKnopf; break;
            case TabKnopfAehnlicher: c = AehnlicherKnopf; break;
            case TabKnopfVerwerfen: c = VerwerfenKnopf; break;
            default:
                c = Nummernelement(n);
                if (c) LogdateiSchreiben("Reihung " + c->Name + " " + std::to_string(n) + " " +
                                         std::to_string(zeile[n]));
                break;
        }
        if (!c) continue;
        c->TabStop = true;
        folge.push_back(c);
    }
    if (folge != Tabfolge) Tabfolge = std::move(folge);
}

// Prepares the window for a fresh opening and does nothing when ErsteAnzeige is already cleared.
// It has to run before the window is shown, since size, place and the stacking of the VAT options
// are settled here. TabReihenfolgeBearbeiten sets the flag again after its run, so that the next
// booking line passes through here once more.
void tBuchungssatzFormular::BuchungssatzDialogOnSetupShow() {
    tBuchungssatzDialog& d = Dialog;
    if (!d.ErsteAnzeige) return;
    d.ErsteAnzeige = false;
    d.Laedt = false;
    // The saved placement is the size the user saw, fitted to the font already; fitted
    // after it is restored, the window would grow by the font's scale at every start.
    // The fit asks the controls' native widgets what they need, so they are made first.
    HandleSicherstellen();
    FormularEinpassen(*this);
    // With no saved placement the window opens over the editor whose line it edits, not
    // in the screen's top-left corner where it is made. A window of its own rather than a
    // dialog, it gets no owner from the layer that would place it so.
    const bool platziert = FormPosSetzen(this, true, dngemeinsam.NeueNotebookdaten.Formpos[BuchungssatzFormpos]);
    tKalmorenEditor* editor = Buchungsdialogsitzung.Editor;
    tFormular* fenster = editor ? editor->Formular() : nullptr;
    if (!platziert && fenster && fenster->Sichtbar() && fenster != this) UeberFensterZentrieren(*fenster);
    // "sonder" only with a special rate, then stacked voll, halb, sonder, ohne. The four
    // places are the ones the buttons hold now, fitted to the font: places in design
    // pixels would put the buttons over the group's title and closer together than
    // their text needs.
    const bool sonder = SondermwstsatzVorhanden();
    MwstSonderOption->SichtbarSetzen(sonder);
    std::array<std::int32_t, 4> plaetze{MwstVollOption->Oben(), MwstHalbOption->Oben(), MwstOhneOption->Oben(),
                                        MwstSonderOption->Oben()};
    std::sort(plaetze.begin(), plaetze.end());
    // With places 2, 20, 38 and 56 and no special rate, "ohne" gets 38 and the hidden "sonder" 56;
    // with a special rate the two change over. Because the places are sorted first, a repeated run
    // gives the same stack even when an earlier one has already swapped the buttons.
    const std::array<tRadioButton*, 4> stapel{MwstVollOption, MwstHalbOption, sonder ? MwstSonderOption : MwstOhneOption,
                                              sonder ? MwstOhneOption : MwstSonderOption};
    for (std::size_t i = 0; i < stapel.size(); ++i)
        stapel[i]->GrenzenSetzen(stapel[i]->Links(), plaetze[i], stapel[i]->Breite(), stapel[i]->Hoehe());
    HabenKnopf->HinweisSetzen(SollKnopf->Hinweis(), SollKnopf->HinweisZeigen());
    GegenkontoKnopf->HinweisSetzen(SollKnopf->Hinweis(), SollKnopf->HinweisZeigen());
    Hilfekontext = HilfeBuchungssatz;
    // Must precede Anzeigen, which draws the expert fields from the presenter. While the tab order
    // is edited no booking line is loaded into them.
    if (d.Profimodus && !d.TabBearbeitung) d.ProfifelderLaden();
    Anzeigen();
}

void tBuchungssatzFormular::TasteGedrueckt(tTastencode& code, std::int32_t) {
    // A key the function keys took is done. Escape they leave to the dialog keys, which
    // click "verwerfen".
    if (Dialog.BuchungssatzDialogOnScan(code)) code = 0;
}

// The gate between controls and presenter. Values written by Anzeigen raise change events too;
// without the test of Zeigt_ they would come back as user input and start another redraw in the
// middle of the first. The visibility is asked after the action, because an action such as a
// transfer can close the window, and then there is nothing to redraw.
void tBuchungssatzFormular::Ereignis(const std::function<void()>& aktion) {
    if (Zeigt_) return;
    aktion();
    if (Sichtbar()) Anzeigen();
}

// Runs on each attempt to close, by a button or by the close box. If the base class refuses,
// nothing is saved and DurchKnopf stays as it is. Placement and booking outcome are handled only
// for a window that has been set up and isn't editing the tab order.
bool tBuchungssatzFormular::SchliessenErlaubt() {
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    if (!Dialog.TabBearbeitung && !Dialog.ErsteAnzeige) {
        FormPosSichern(this, dngemeinsam.NeueNotebookdaten.Formpos[BuchungssatzFormpos]);
        // The close box closes without a transfer; the buttons have set the outcome.
        if (!DurchKnopf) Dialog.ZeileUebernehmen = Dialog.Naechster = Dialog.Aehnlicher = false;
        // Comes after the three outcome flags are settled, so the presenter's closing step finds
        // them cleared when the close box was used.
        Dialog.BuchungssatzDialogOnClose();
    }
    // Reset for the next opening; left set, a later click on the close box would pass for a button
    // and keep the old outcome.
    DurchKnopf = false;
    return true;
}

// Writes the complete state of the presenter into the controls and may be called at any time, as
// often as needed. It takes nothing from the controls except positions and sizes for the pop-up
// list. Everything between setting and clearing Zeigt_ counts as drawing, so code that is to react
// to events doesn't belong in here.
void tBuchungssatzFormular::Anzeigen() {
    Zeigt_ = true;
    tBuchungssatzDialog& d = Dialog;
    BeschriftungSetzen(U(d.Titel));
    TextSetzen(*BelegnummerFeld, d.BelegnummerFeld);
    TextSetzen(*DatumFeld, d.DatumFeld);
    TextSetzen(*BuchungstextFeld, d.BuchungstextFeld);
    TextSetzen(*BetragFeld, d.BetragFeld);
    TextSetzen(*MengeSollFeld, d.MengeSollFeld);
    TextSetzen(*GegenkontoFeld, d.GegenkontoFeld);
    TextSetzen(*MengeHabenFeld, d.MengeHabenFeld);
    TextSetzen(*AfaZeitraumFeld, d.AfaZeitraumFeld);
    TextSetzen(*GegenstandSollWahl, d.GegenstandSollWahl);
    TextSetzen(*GegenstandHabenWahl, d.GegenstandHabenWahl);
    ListeSetzen(*SollkontoWahl, d.SollkontoWahl);
    ListeSetzen(*HabenkontoWahl, d.HabenkontoWahl);
    // An empty date is neutral, not wrong. Text in the field counts as valid only when the
    // presenter has made a nonzero Datumscode of it.
    DatumFeld->FarbeSetzen(FeldartFarbe(d.DatumFeld.empty() ? tFeldart::Leer
                                                    : (d.Datumscode != 0 ? tFeldart::Gueltig : tFeldart::Ungueltig)));
    // Valid is what the amount display reads (a whole amount, a formula; in expert mode a
    // leading minus, which gives the direction).
    BetragFeld->FarbeSetzen(FeldartFarbe(d.BetragFeld.empty() ? tFeldart::Leer
                                                    : (d.BetragGueltig ? tFeldart::Gueltig : tFeldart::Ungueltig)));
    if (d.Profimodus) SchriftfarbeSetzen(*BetragFeld, d.BetragFeldSchriftfarbe);
    AufwandOption->MarkiertSetzen(d.Buchungsfall == Buchungsfaelle::Aufwand);
    ErtragOption->MarkiertSetzen(d.Buchungsfall == Buchungsfaelle::Ertrag);
    NeutralOption->MarkiertSetzen(d.Buchungsfall == Buchungsfaelle::Neutral);
    SonderOption->MarkiertSetzen(d.Buchungsfall == Buchungsfaelle::Sonder);
    KorrekturOption->MarkiertSetzen(d.Buchungsfall == Buchungsfaelle::Korrektur);
    MwstVollOption->MarkiertSetzen(d.Mwstart == tU::Voll);
    MwstHalbOption->MarkiertSetzen(d.Mwstart == tU::Halb);
    MwstOhneOption->MarkiertSetzen(d.Mwstart == tU::Null);
    MwstSonderOption->MarkiertSetzen(d.Mwstart == tU::Sonderm);
    // Only the VAT kinds the run books as shown can be chosen (all while the tab order is
    // edited, where a click numbers the option).
    for (const auto& [knopf, art] : {std::pair{MwstVollOption, tU::Voll}, std::pair{MwstHalbOption, tU::Halb},
                                     std::pair{MwstOhneOption, tU::Null}, std::pair{MwstSonderOption, tU::Sonderm}})
        knopf->AktiviertSetzen(d.TabBearbeitung || d.MwstWaehlbar(art));
    BruttoOption->MarkiertSetzen(d.BruttoOption);
    NettoOption->MarkiertSetzen(!d.BruttoOption);
    InEuroKaestchen->MarkiertSetzen(d.InEuroKaestchen);
    BestandskontoKaestchen->MarkiertSetzen(d.BestandskontoKaestchen);
    RappenRundungKaestchen->MarkiertSetzen(d.RappenRundungKaestchen);
    RappenRundungKaestchen->SichtbarSetzen(Daten.Hochkomma);
    TextSetzen(*BetragBeschriftung, d.BetragBeschriftung);
    TextSetzen(*BetragAnzeige, d.BetragAnzeige);
    SchriftfarbeSetzen(*BetragAnzeige, d.BetragAnzeigeFarbe);
    TextSetzen(*MwstAnzeige, d.MwstAnzeige);
    TextSetzen(*WaehrungAnzeige, d.WaehrungAnzeige);
    TextSetzen(*SollRichtungAnzeige, d.SollRichtungAnzeige);
    TextSetzen(*HabenRichtungAnzeige, d.HabenRichtungAnzeige);
    TextSetzen(*GegenkontoAnzeige, d.GegenkontoAnzeige);
    KontenGruppe->BeschriftungSetzen(U(d.Kontengruppe));
    // Item sides of accounts that keep no item list are greyed.
    const auto seite = [](tEdit& menge, tComboBox& gegenstand, bool aktiv) {
        menge.AktiviertSetzen(aktiv);
        gegenstand.AktiviertSetzen(aktiv);
        menge.FarbeSetzen(aktiv ? clWindow : 0x00D3D3D3);
        gegenstand.FarbeSetzen(aktiv ? clWindow : 0x00D3D3D3);
    };
    seite(*MengeSollFeld, *GegenstandSollWahl, d.GegSollAktiv);
    seite(*MengeHabenFeld, *GegenstandHabenWahl, d.GegHabenAktiv);
    AfaZeitraumFeld->SichtbarSetzen(d.Afamodus);
    AfaKnopf->SichtbarSetzen(d.Afamodus);
    // Expert mode: balance account, counter account and lamps instead of the kind.
    const bool p = d.Profimodus;
    // The group box itself stays visible in expert mode and is only disabled, so the row keeps its
    // shape while the options inside disappear.
    BuchungsfallGruppe->AktiviertSetzen(!p);
    for (tRadioButton* r : {AufwandOption, ErtragOption, NeutralOption, SonderOption, KorrekturOption})
        r->SichtbarSetzen(!p);
    AnBeschriftung->SichtbarSetzen(!p);
    HabenKnopf->SichtbarSetzen(!p);
    HabenkontoWahl->SichtbarSetzen(!p);
    GegenkontoKnopf->SichtbarSetzen(p);
    GegenkontoFeld->SichtbarSetzen(p);
    GegenkontoAnzeige->SichtbarSetzen(p);
    TauschenKnopf->SichtbarSetzen(p);
    TauschenKnopf->AktiviertSetzen(d.TauschenKnopfAktiv);
    SollKnopf->BeschriftungSetzen(p ? "Bst.kto" : "Soll");
    const tLampe lampen[] = {tLampe::Aufwand, tLampe::Ertrag, tLampe::Neutral, tLampe::Korrektur, tLampe::Sonder};
    for (std::size_t i = 0; i < Lampen.size(); ++i) {
        Lampen[i]->SichtbarSetzen(p);
        // The presenter holds a single lamp value, so at most one lamp is red and the others are
        // silver. They are coloured even while hidden, which keeps them right when the mode
        // changes.
        Lampen[i]->PinselfarbeSetzen(LampenFarbe(d.Lampe == lampen[i]));
    }
    for (tButton* b : {UebertragenKnopf, NaechsterKnopf, AehnlicherKnopf}) b->AktiviertSetzen(d.UebertragenErlaubt);
    TextSetzen(*PositionsrechteAnzeige, d.PositionsrechteAnzeige);
    SchriftfarbeSetzen(*PositionsrechteAnzeige, d.PositionsrechteAnzeigeFarbe);
    TextSetzen(*PositionswortAnzeige, d.PositionswortAnzeige);
    SchriftfarbeSetzen(*PositionswortAnzeige, d.PositionswortAnzeigeFarbe);
    UeberweisungKnopf->AktiviertSetzen(d.UeberweisungKnopfAktiv);
    // Tab-order editing: only "OK" closes; each numbered control shows its number.
    const bool tab = d.TabBearbeitung;
    PositionsrechteAnzeige->SichtbarSetzen(!tab);
    for (tButton* b : {UebertragenKnopf, VerwerfenKnopf, HilfeKnopf, AehnlicherKnopf}) b->SichtbarSetzen(!tab);
    if (tab) {
        NaechsterKnopf->BeschriftungSetzen("OK");
        NaechsterKnopf->HinweisSetzen("Drücken Sie OK, wenn Sie alle gewünschten Felder angeklickt haben.", true);
    } else {
        NaechsterKnopf->BeschriftungSetzen(TextZuUtf8("+nächster"_cp));
        NaechsterKnopf->HinweisSetzen("Der Buchungssatz wird in den Editor übertragen, darunter eine neue Zeile eingefügt "
                               "und erneut der Buchungsdialog gestartet",
                               true);
    }
    for (std::uint8_t n : TabSteuerelemente()) {
        tSteuerelement* c = Nummernelement(n);
        if (!c) continue;
        // Zero means that no position has been given. An option with position 2 and the caption
        // "&Aufwand" shows "2 &Aufwand", and with 0 its original caption. Inputs show the bare
        // number, but only during tab-order editing; this replaces the text set further up, which
        // outside that mode has to remain.
        const std::uint8_t nr = d.TabNummern[n];
        if (n >= 15)
            c->BeschriftungSetzen(nr != 0 ? std::to_string(nr) + " " + Beschriftungen_[n] : Beschriftungen_[n]);
        else if (tab)
            c->BeschriftungSetzen(nr != 0 ? std::to_string(nr) : std::string());
    }
    // The order is applied anew when the mode or the stored row changed.
    if (!tab && (Tabfolge.empty() || d.Profimodus != tabProfi_ || d.TabZeileAktuell() != tabZeile_))
        TabReihenfolgeSetzen();
    // The number pop-up under the list it belongs to.
    std::vector<std::string> popup;
    for (const std::string& t : d.VorschlagsListe.Texte) popup.push_back(U(t));
    // The entries are replaced only when they differ. The selection is then set to -1, since the
    // old index would point at an unrelated entry of the new list.
    if (VorschlagsListe->Eintraege != popup) {
        VorschlagsListe->Eintraege = std::move(popup);
        VorschlagsListe->ItemIndex = -1;
        VorschlagsListe->Geaendert();
    }
    if (d.VorschlagsListeSichtbar && d.PositionsModus) {
        // Position names under the right third of the text field, down to 30 pixels
        // above the window's bottom.
        const std::int32_t links = BuchungstextFeld->Links() + BuchungstextFeld->Breite() * 2 / 3;
        const std::int32_t oben = BuchungstextFeld->Oben() + BuchungstextFeld->Hoehe();
        VorschlagsListe->GrenzenSetzen(links, oben, BuchungstextFeld->Links() + BuchungstextFeld->Breite() - links,
                                std::max(24, ClientHoehe() - 30 - oben));
        VorschlagsListe->ZOrderSetzen(TZOrder::zoTop);
    } else if (d.VorschlagsListeSichtbar) {
        // The target is recognised by the address of the presenter's list; whatever isn't the
        // credit list puts the pop-up under the debit box.
        tComboBox* unter = d.VorschlagsListeZiel == &d.HabenkontoWahl ? HabenkontoWahl : SollkontoWahl;
        // The combo box's position is relative to its group while the list is a child of the
        // window, so the group's own offset has to be added, here and for the left edge.
        const std::int32_t oben = KontenGruppe->Oben() + unter->Oben() + unter->Hoehe() + 20;
        // A line of the list is 16 design pixels, scaled as the fit scaled the form.
        const double zeile = 16.0 * Formskala(*this).Y;
        // The height follows the entries up to the room that is left. With a scale of 1.25 a line
        // takes 20 pixels, so 5 entries need 5 * 20 + 8 = 108. In a client height of 500 with the
        // list starting at 400, only 500 - 400 - 10 = 90 remain and are used. The lower bound of
        // 24 keeps the limit from becoming tiny or negative in a small window.
        const std::int32_t hoehe = std::min<std::int32_t>(
            static_cast<std::int32_t>(std::lround(static_cast<double>(VorschlagsListe->Eintraege.size()) * zeile)) + 8,
            std::max(24, ClientHoehe() - oben - 10));
        VorschlagsListe->GrenzenSetzen(KontenGruppe->Links() + unter->Links(), oben, unter->Breite(), hoehe);
        VorschlagsListe->ZOrderSetzen(TZOrder::zoTop);
    }
    // Shown or hidden only after entries and bounds are set, so the list doesn't appear at its
    // previous place first.
    VorschlagsListe->SichtbarSetzen(d.VorschlagsListeSichtbar);
    Zeigt_ = false;
}

// Yields null as long as there is no window, and also returns a window that exists but is hidden.
tBuchungssatzFormular* BuchungssatzFormular() { return Fenster(); }

namespace {

// The window, made on first use, with the presenter's hooks to the outside world.
tBuchungssatzFormular* FensterBereitstellen(tKomponente* besitzer) {
    tBuchungssatzFormular*& f = Fenster();
    tBuchungssatzDialog& d = Buchungsdialog();
    if (!f) {
        f = Erzeugen<tBuchungssatzFormular>(besitzer, d);
        f->OnDestroy = [](tFormular&) { Fenster() = nullptr; };
    }
    d.FehlerZeigen = [](const std::string& m) { MeldungZeigen(Fenster(), m, 1); };
    d.HinweisZeigen = [](const std::string& m) { MeldungZeigen(Fenster(), m, 2); };
    d.Nachfragen = [](const std::string& m) { return JaNeinFragen(Fenster(), m); };
    d.FensterSchliessen = [] {
        if (!Fenster()) return;
        // Must be set before closing: SchliessenErlaubt takes a close without this mark for the
        // close box and clears the outcome that the button has just set.
        Fenster()->DurchKnopf = true;
        Fenster()->Schliessen();
    };
    d.Uebergeben = [] {
        // The transfer is normally posted to the main window as a command. If the command can't be
        // posted, it is carried out directly, so the line isn't lost.
        if (!HauptfensterBefehlPosten(BuchungssatzUebernehmenCode)) BuchungssatzUebernehmen();
    };
    d.ProfiAnzeigeSetzen = [] {
        if (Fenster()) Fenster()->Anzeigen();
    };
    d.PositionswahlFragen = [](const std::string& aktuell) {
        // Without a connected position chooser the answer is an empty string.
        return BuchungssatzPositionswahl ? BuchungssatzPositionswahl(aktuell) : std::string();
    };
    d.Protokoll = [](const std::string& zeile) { LogdateiSchreiben(zeile); };
    return f;
}

}  // namespace

tSteuerelement* tBuchungssatzFormular::Startfeld() const {
    // The field with tab position 1 takes the focus; the last of them in this order wins.
    const auto& zeile = Dialog.TabZeileAktuell();
    // The fallback when none of the five has position 1. The numbers in the loop all have a case
    // in Nummernelement, so the result doesn't become null. If both 3 and 11 carried position 1,
    // the debit account box would get the focus.
    tSteuerelement* fokus = BelegnummerFeld;
    for (std::uint8_t n : {1, 2, 3, 4, 11})
        if (zeile[n] == 1) fokus = Nummernelement(n);
    return fokus;
}

void BuchungssatzFormularZeigen(tKomponente* besitzer) {
    tBuchungssatzFormular* f = FensterBereitstellen(besitzer);
    // Read before the setup, which clears the flag, because the focus further down depends on it
    // as well. Focus is set only after Show and only on a first display; a window that is already
    // in use keeps the field the user was in.
    const bool erste = Buchungsdialog().ErsteAnzeige;
    if (erste)
        f->BuchungssatzDialogOnSetupShow();
    else
        f->Anzeigen();
    f->FensterzustandSetzen(tFensterzustand::wsNormal);
    f->Show();
    f->NachVorneHolen();
    if (erste) SteuerelementFokussieren(*f->Startfeld());
}

// Reuses the booking window modally to let the user click the fields in the order wanted. The
// preparation has to come before the setup, so that the first drawing already shows the numbers
// instead of a booking.
void TabReihenfolgeBearbeiten(tKomponente* besitzer, bool profiZeile) {
    // The dialog edits a booking line: its fields are not emptied for the tab order.
    if (Fenster() && Fenster()->Sichtbar()) {
        Fenster()->NachVorneHolen();
        return;
    }
    tBuchungssatzFormular* f = FensterBereitstellen(besitzer);
    tBuchungssatzDialog& d = Buchungsdialog();
    d.TabReihenfolge_Vorbereiten(profiZeile);
    f->BuchungssatzDialogOnSetupShow();
    f->FensterzustandSetzen(tFensterzustand::wsNormal);
    f->ZeigenModal();
    // The window may have gone with the program meanwhile.
    if (Fenster() != f) return;
    d.TabReihenfolge_Beenden();
    // The next booking line then goes through the complete setup again, with placement and start
    // focus, instead of merely being redrawn.
    d.ErsteAnzeige = true;
    f->Anzeigen();
}

// Connects the editor side with this window. The hooks ask for the window at the time of the call,
// so they may be installed before it exists; a hidden window is reported as null, as if there were
// none.
void BuchungssatzFormularAnbinden(tKomponente* besitzer) {
    BuchungsdialogfensterZeigen = [besitzer] { BuchungssatzFormularZeigen(besitzer); };
    EditorVerbindungen.Buchungsdialog = []() -> tFormular* {
        tBuchungssatzFormular* f = Fenster();
        return f && f->Sichtbar() ? f : nullptr;
    };
    EditorVerbindungen.BuchungsdialogGehoertZu = [](const tKalmorenEditor& editor) {
        return BuchungsdialogOffenFuer(editor);
    };
}

// Undoes the connection in an order that leaves no way back in: first the hooks and the session,
// then the window pointer, and finally the presenter.
void BuchungssatzFormularAbbinden() {
    BuchungsdialogfensterZeigen = nullptr;
    EditorVerbindungen.Buchungsdialog = nullptr;
    EditorVerbindungen.BuchungsdialogGehoertZu = nullptr;
    Buchungsdialogsitzung = {};
    // The window belongs to the main window, which frees it.
    if (tBuchungssatzFormular* f = Fenster()) {
        Fenster() = nullptr;
        // The pointer is already cleared, so the handler has nothing left to do. Removed, it can't
        // clear the pointer of a window created later when the old one is finally freed.
        f->OnDestroy = nullptr;
    }
    // Assigned in place, so references to the presenter stay valid. The new value also drops the
    // hooks that FensterBereitstellen had set.
    Buchungsdialog() = tBuchungssatzDialog{};
}

}  // namespace km
