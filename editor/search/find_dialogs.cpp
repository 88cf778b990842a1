/*
 * Builds the find and replace dialogs and translates between their controls and the search types.
 * One routine creates the controls for both, with a flag that adds those for replacing.
 * SetupComponent must have run before a value is set or read, because the accessors use the
 * control pointers without a test. The callers then set the values, show the dialog, which sets
 * focus and default button, and read the values back. In the radio groups the second entry, index
 * 1, stands for the non-default choice.
 */
#include "editor/search/find_dialogs.h"

#include "forms/language.h"

namespace km {

namespace {

// Entries of the language table.
constexpr std::int32_t TextFinden = 15;
constexpr std::int32_t TextFindenKnopf = 16;
constexpr std::int32_t TextVorwaerts = 18;
constexpr std::int32_t TextRueckwaerts = 20;
constexpr std::int32_t TextErsetzen = 23;
constexpr std::int32_t TextErsetzenKnopf = 24;
constexpr std::int32_t TextBestaetigung = 26;
constexpr std::int32_t TextAlle = 28;
constexpr std::int32_t TextAbbruch = 4;
constexpr std::int32_t TextHilfe = 6;
constexpr std::int32_t HinweisFortfahren = 70;
constexpr std::int32_t HinweisAbbrechen = 71;
constexpr std::int32_t HinweisHilfe = 72;
constexpr std::int32_t TextSuchen = 99;
constexpr std::int32_t TextOptionen = 100;
constexpr std::int32_t TextGrossKlein = 101;
constexpr std::int32_t TextGanzeWoerter = 102;
constexpr std::int32_t TextBereich = 103;
constexpr std::int32_t TextGesamt = 104;
constexpr std::int32_t TextSelektiert = 105;
constexpr std::int32_t TextStartpunkt = 106;
constexpr std::int32_t TextTextanfang = 107;
constexpr std::int32_t TextAbCursor = 108;
constexpr std::int32_t TextRichtung = 109;
constexpr std::int32_t TextTextErsetzen = 129;

// The layout is given from the top-left corner of the parent's client area; the
// factories measure y upwards from its bottom.
std::int32_t VonUnten(const tSteuerelement& eltern, std::int32_t oben, std::int32_t hoehe) {
    // With a parent 300 high, a control 20 high placed 20 below the top gets y = 260.
    return eltern.ClientHoehe() - oben - hoehe;
}

// The order of the two entries carries meaning: the getters compare with index 1, so swapping
// erstes and zweites would reverse the choice.
tRadioGroup* Optionsgruppe(tSteuerelement& eltern, std::int32_t links, std::int32_t oben, std::int32_t titel,
                           std::int32_t erstes, std::int32_t zweites) {
    tRadioGroup* g = RadioGroupErzeugen(&eltern, links, VonUnten(eltern, oben, 75), 180, 75, SprachtextHolen(titel));
    g->Eintraege = {SprachtextHolen(erstes), SprachtextHolen(zweites)};
    g->ItemIndex = 0;
    g->Geaendert();
    return g;
}

// A negative hinweis gives the button no hint.
tBitBtn* Knopf(tSteuerelement& eltern, std::int32_t links, std::int32_t oben, std::int32_t breite, tKnopfart art,
               std::int32_t beschriftung, std::int32_t hinweis) {
    return BitBtnErzeugen(&eltern, links, VonUnten(eltern, oben, 30), breite, 30, art, SprachtextHolen(beschriftung),
                          hinweis >= 0 ? Sprachtext(hinweis) : std::string());
}

// Geaendert has to follow, as ItemIndex is assigned directly.
void Waehlen(tRadioGroup* g, bool zweites) {
    g->ItemIndex = zweites ? 1 : 0;
    g->Geaendert();
}

void ListeSetzen(tComboBox* box, const std::vector<std::string>& liste) {
    box->Eintraege = liste;
    box->Geaendert();
}

}  // namespace

void TDialog::TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) {
    // Enter presses the default button wherever the focus is, as long as that button is enabled;
    // otherwise the key goes on to the base class. The code is set to 0 before the click handler
    // runs.
    if (code == 13 && Standardknopf && Standardknopf->Aktiviert()) {
        code = 0;
        Standardknopf->BeiKlick();
        return;
    }
    // Escape closes with mrCancel, which the find and replace commands treat as no change to their
    // state.
    if (code == 27) {
        code = 0;
        ModalResultSetzen(mrCancel);
        return;
    }
    TVuvurDialog::TasteGedrueckt(code, wiederholung);
}

// ---------------------------------------------------------------------------

void TFindDialog::SetupComponent() {
    TDialog::SetupComponent();
    SteuerelementeErzeugen(false);
}

// Creates all controls for one of the two dialogs. ReplaceLabel, ReplaceEdit, ConfirmBox and
// AllButton are created only with ersetzen, so code shared by both dialogs must not touch them.
void TFindDialog::SteuerelementeErzeugen(bool ersetzen) {
    const std::int32_t zusatz = ersetzen ? 40 : 0;  // the replace dialog is 40 pixels taller
    // The size must be set before the first control is created, since VonUnten works from the
    // client height.
    GrenzenSetzen(Links(), Oben(), 430, 310 + zusatz);
    BeschriftungSetzen(SprachtextHolen(ersetzen ? TextTextErsetzen : TextSuchen));

    FindLabel = LabelErzeugen(this, 20, VonUnten(*this, 20, 20), 70, 20, SprachtextHolen(TextFinden) + ":");
    FindEdit = ComboBoxErzeugen(this, 110, VonUnten(*this, 20, 20), 300, 20, tComboBoxStil::csDropDown);
    if (ersetzen) {
        ReplaceLabel = LabelErzeugen(this, 20, VonUnten(*this, 60, 20), 70, 20, SprachtextHolen(TextErsetzen) + ":");
        ReplaceEdit = ComboBoxErzeugen(this, 110, VonUnten(*this, 60, 20), 300, 20, tComboBoxStil::csDropDown);
    }

    // The replace row pushes the options down by 25, and the third check box makes their frame 20
    // taller. The frame then covers 90 to 185 and the groups below start at 200; without replacing
    // it covers 65 to 140 and they start at 165.
    const std::int32_t optionenOben = ersetzen ? 90 : 65;
    const std::int32_t optionenHoehe = ersetzen ? 95 : 75;
    OptionenBox = GroupBoxErzeugen(this, 20, VonUnten(*this, optionenOben, optionenHoehe), 180, optionenHoehe,
                                   SprachtextHolen(TextOptionen));
    // The check boxes are children of the frame, so their offsets count from the frame's top and
    // not from the dialog's.
    CaseSensitiveBox = CheckBoxErzeugen(OptionenBox, 15, VonUnten(*OptionenBox, 10, 20), 160, 20,
                                        SprachtextHolen(TextGrossKlein), "");
    WordsOnlyBox = CheckBoxErzeugen(OptionenBox, 15, VonUnten(*OptionenBox, 30, 20), 160, 20,
                                    SprachtextHolen(TextGanzeWoerter), "");
    if (ersetzen)
        ConfirmBox = CheckBoxErzeugen(OptionenBox, 15, VonUnten(*OptionenBox, 50, 20), 160, 20,
                                      SprachtextHolen(TextBestaetigung), "");

    // The whole text comes first and the selection second, as Scope and ScopeSetzen expect.
    ScopeGroup = Optionsgruppe(*this, 230, optionenOben, TextBereich, TextGesamt, TextSelektiert);
    const std::int32_t gruppenOben = ersetzen ? 200 : 165;
    OriginGroup = Optionsgruppe(*this, 20, gruppenOben, TextStartpunkt, TextTextanfang, TextAbCursor);
    DirectionGroup = Optionsgruppe(*this, 230, gruppenOben, TextRichtung, TextVorwaerts, TextRueckwaerts);

    // The buttons are 30 high and end at 330 of 350 with replacing, at 290 of 310 without. In both
    // rows the last one ends at x = 410, leaving the same margin of 20 as on the left.
    const std::int32_t knopfOben = ersetzen ? 300 : 260;
    if (ersetzen) {
        OKButton = Knopf(*this, 20, knopfOben, 110, tKnopfart::bkOK, TextErsetzenKnopf, HinweisFortfahren);
        AllButton = Knopf(*this, 140, knopfOben, 75, tKnopfart::bkAll, TextAlle, -1);
        CancelButton = Knopf(*this, 225, knopfOben, 95, tKnopfart::bkCancel, TextAbbruch, HinweisAbbrechen);
        HelpButton = Knopf(*this, 330, knopfOben, 80, tKnopfart::bkHelp, TextHilfe, HinweisHilfe);
    } else {
        OKButton = Knopf(*this, 20, knopfOben, 90, tKnopfart::bkOK, TextFindenKnopf, HinweisFortfahren);
        CancelButton = Knopf(*this, 130, knopfOben, 100, tKnopfart::bkCancel, TextAbbruch, HinweisAbbrechen);
        HelpButton = Knopf(*this, 320, knopfOben, 90, tKnopfart::bkHelp, TextHilfe, HinweisHilfe);
    }
}

// StandardSetzen tells the button itself, while Standardknopf is what TasteGedrueckt consults for
// Enter. In the replace dialog this is OKButton too, so Enter does not trigger AllButton.
void TFindDialog::SetupShow() {
    TDialog::SetupShow();
    FindEdit->FokusSetzen();
    OKButton->StandardSetzen(true);
    Standardknopf = OKButton;
}

std::string TFindDialog::FindText() const {
    return FindEdit->Beschriftung();
}

void TFindDialog::FindTextSetzen(std::string_view utf8) {
    FindEdit->BeschriftungSetzen(utf8);
}

// Built up from 0, so option bits without a check box are lost on the way through the dialog.
TFindOptions TFindDialog::Options() const {
    TFindOptions o = 0;
    if (CaseSensitiveBox->Markiert()) o |= foCaseSensitive;
    if (WordsOnlyBox->Markiert()) o |= foWordsOnly;
    return o;
}

void TFindDialog::OptionsSetzen(TFindOptions optionen) {
    CaseSensitiveBox->MarkiertSetzen((optionen & foCaseSensitive) != 0);
    WordsOnlyBox->MarkiertSetzen((optionen & foWordsOnly) != 0);
}

// An index other than 1, including no selection, counts as the entire scope.
TFindOrigin TFindDialog::Origin() const {
    return OriginGroup->ItemIndex == 1 ? foCursor : foEntireScope;
}

void TFindDialog::OriginSetzen(TFindOrigin ursprung) {
    Waehlen(OriginGroup, ursprung == foCursor);
}

// No selection in the group counts as the whole text.
TFindScope TFindDialog::Scope() const {
    return ScopeGroup->ItemIndex == 1 ? fsSelection : fsGlobal;
}

void TFindDialog::ScopeSetzen(TFindScope bereich) {
    Waehlen(ScopeGroup, bereich == fsSelection);
}

// Forward is the result unless the second entry is chosen.
TFindDirection TFindDialog::Direction() const {
    return DirectionGroup->ItemIndex == 1 ? fdBackward : fdForward;
}

void TFindDialog::DirectionSetzen(TFindDirection richtung) {
    Waehlen(DirectionGroup, richtung == fdBackward);
}

// The list replaces the existing entries and keeps its order; the commands insert the newest text
// at the front, so that one comes first.
void TFindDialog::FindHistorySetzen(const std::vector<std::string>& liste) {
    ListeSetzen(FindEdit, liste);
}

// ---------------------------------------------------------------------------

void TReplaceDialog::SetupComponent() {
    // Calls the setup of TDialog directly and skips that of TFindDialog, which would create the
    // find controls first and leave them doubled under the replace controls.
    TDialog::SetupComponent();
    SteuerelementeErzeugen(true);
}

std::string TReplaceDialog::ReplaceText() const {
    return ReplaceEdit->Beschriftung();
}

void TReplaceDialog::ReplaceTextSetzen(std::string_view utf8) {
    ReplaceEdit->BeschriftungSetzen(utf8);
}

// Relies on the check box that SteuerelementeErzeugen creates only when called with true, as this
// class does.
bool TReplaceDialog::Confirm() const {
    return ConfirmBox->Markiert();
}

void TReplaceDialog::ConfirmSetzen(bool bestaetigen) {
    ConfirmBox->MarkiertSetzen(bestaetigen);
}

void TReplaceDialog::ReplaceHistorySetzen(const std::vector<std::string>& liste) {
    ListeSetzen(ReplaceEdit, liste);
}

}  // namespace km
