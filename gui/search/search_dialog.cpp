/*
 * Lets the user enter search terms and options and turns them into a posted search request.
 * SetupComponent builds the controls, showing the window fills the year list from the services,
 * and SucheStarten copies the controls into the public fields, checks them and posts the code.
 * SuchauftragAusDialog reads those fields and not the controls, so it returns the options as
 * SucheStarten last stored them. Closing sets ErsteAnzeige again, which makes the next showing
 * read the years afresh. Every service is optional and is tested before it is called.
 */
#include "gui/search/search_dialog.h"

#include <algorithm>

#include "base/text/code_pages.h"
#include "dialogs/command_codes.h"
#include "forms/control_helpers.h"
#include "forms/keys.h"
#include "gui/years/booking_years.h"

namespace km {

namespace {

// Years are 1980 to 2079 (their directory names have two digits): never more entries.
constexpr std::int32_t MaxSuchjahre = 100;

}  // namespace

// While the flag is set, the buttons that start a search only show a message; clearing it lets
// them work again.
void SucheBeendet() { SucheLaeuft = false; }

// Only the services are stored here. The control pointers stay null until SetupComponent has run.
tSuchdialog::tSuchdialog(tKomponente* besitzer, tSuchdialogDienste dienste)
    : tVuvurForm(besitzer), dienste_(std::move(dienste)) {}

tSuchdialog::~tSuchdialog() {
    // Clears the shared pointer so that the next request creates a new dialog instead of using a
    // destroyed one. The test keeps another instance's pointer intact.
    if (Suchfenster == this) Suchfenster = nullptr;
}

void tSuchdialog::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form4";
    GrenzenSetzen(220, 160, 500, 330);
    RahmenstilSetzen(tRahmenstil::bsSizeable);
    BeschriftungSetzen("Buchungssatz suchen");
    JahreBeschriftung = LabelErzeugen(this, 0, 0, 140, 18, "durchsuche &Jahre");
    JahreBeschriftung->Name = "JahreBeschriftung";
    // The km:: prefix is needed: inside the form the bare name finds the form's own member, which
    // hides the free function.
    km::GrenzenSetzen(*JahreBeschriftung, 8, 8, 140, 18);
    JahreListe = CheckListBoxErzeugen(this, 0, 0, 140, 210, "");
    JahreListe->Name = "JahreListe";
    km::GrenzenSetzen(*JahreListe, 8, 32, 140, 206);
    AlleJahreKnopf = ButtonErzeugen(this, 0, 0, 54, 27, "&alle", "");
    AlleJahreKnopf->Name = "AlleJahreKnopf";
    km::GrenzenSetzen(*AlleJahreKnopf, 8, 246, 54, 27);
    AlleJahreKnopf->OnClick = [this](tSteuerelement&) { AlleJahreKnopfOnClick(); };
    NeueJahreKnopf = ButtonErzeugen(this, 0, 0, 82, 27, "&nur 20xx", "");
    NeueJahreKnopf->Name = "NeueJahreKnopf";
    km::GrenzenSetzen(*NeueJahreKnopf, 66, 246, 82, 27);
    NeueJahreKnopf->OnClick = [this](tSteuerelement&) { NeueJahreKnopfOnClick(); };
    NurGeoeffneteKaestchen = CheckBoxErzeugen(this, 0, 0, 330, 22, TextZuUtf8("nur ge\xF6" "ffnete &Dateien durchsuchen"), "");
    NurGeoeffneteKaestchen->Name = "NurGeoeffneteKaestchen";
    km::GrenzenSetzen(*NurGeoeffneteKaestchen, 160, 8, 330, 22);
    GrossKleinKaestchen = CheckBoxErzeugen(this, 0, 0, 330, 22,
                                 TextZuUtf8("zwischen Gro\xDF- und &Kleinschreibung unterscheiden"), "");
    GrossKleinKaestchen->Name = "GrossKleinKaestchen";
    km::GrenzenSetzen(*GrossKleinKaestchen, 160, 34, 330, 22);
    ErsterBegriffBeschriftung = LabelErzeugen(this, 0, 0, 200, 18, "&erster Suchbegriff");
    ErsterBegriffBeschriftung->Name = "ErsterBegriffBeschriftung";
    km::GrenzenSetzen(*ErsterBegriffBeschriftung, 160, 68, 200, 18);
    ErsterBegriffFeld = EditErzeugen(this, 0, 0, 330, 24, "", "");
    ErsterBegriffFeld->Name = "ErsterBegriffFeld";
    km::GrenzenSetzen(*ErsterBegriffFeld, 160, 88, 330, 24);
    ZweiterBegriffBeschriftung = LabelErzeugen(this, 0, 0, 200, 18, "z&weiter Suchbegriff");
    ZweiterBegriffBeschriftung->Name = "ZweiterBegriffBeschriftung";
    km::GrenzenSetzen(*ZweiterBegriffBeschriftung, 160, 120, 200, 18);
    ZweiterBegriffFeld = EditErzeugen(this, 0, 0, 330, 24, "", "");
    ZweiterBegriffFeld->Name = "ZweiterBegriffFeld";
    km::GrenzenSetzen(*ZweiterBegriffFeld, 160, 140, 330, 24);
    UndZugleichOption = RadioButtonErzeugen(this, 0, 0, 120, 22, "&und zugleich", "");
    UndZugleichOption->Name = "UndZugleichOption";
    km::GrenzenSetzen(*UndZugleichOption, 160, 176, 120, 22);
    // One option has to be marked from the start, because SucheStarten reads "none of the first
    // two" as "aber nicht". This one matches the initial value 1 of Verknuepfung.
    UndZugleichOption->MarkiertSetzen(true);
    OderOption = RadioButtonErzeugen(this, 0, 0, 80, 22, "&oder", "");
    OderOption->Name = "OderOption";
    km::GrenzenSetzen(*OderOption, 284, 176, 80, 22);
    AberNichtOption = RadioButtonErzeugen(this, 0, 0, 118, 22, "a&ber nicht", "");
    AberNichtOption->Name = "AberNichtOption";
    km::GrenzenSetzen(*AberNichtOption, 368, 176, 118, 22);
    SuchenKnopf = ButtonErzeugen(this, 0, 0, 100, 27, "&Suchen", "");
    SuchenKnopf->Name = "SuchenKnopf";
    km::GrenzenSetzen(*SuchenKnopf, 160, 246, 100, 27);
    SuchenKnopf->StandardSetzen(true);
    SuchenKnopf->OnClick = [this](tSteuerelement&) { SuchenKnopfOnClick(); };
    SchliessenKnopf = ButtonErzeugen(this, 0, 0, 100, 27, TextZuUtf8("S&chlie\xDF" "en"), "");
    SchliessenKnopf->Name = "SchliessenKnopf";
    km::GrenzenSetzen(*SchliessenKnopf, 270, 246, 100, 27);
    SchliessenKnopf->OnClick = [this](tSteuerelement&) { SchliessenKnopfOnClick(); };
    HilfeKnopf = ButtonErzeugen(this, 0, 0, 100, 27, "&Hilfe", "");
    HilfeKnopf->Name = "HilfeKnopf";
    km::GrenzenSetzen(*HilfeKnopf, 380, 246, 100, 27);
    HilfeKnopf->OnClick = [this](tSteuerelement&) { HilfeKnopfOnClick(); };
    // Both distances are measured from the finished layout and must be taken before any resize is
    // handled. With a client height of 330, listeUnten_ is 330 - 32 - 206 = 92.
    listeOben_ = JahreListe->Oben();
    listeUnten_ = ClientHoehe() - JahreListe->Oben() - JahreListe->Hoehe();
    MindestgroesseSetzen({ClientBreite(), ClientHoehe()});
    ErsteAnzeige = true;
}

// Has to run before the window is shown, since showing picks the help topic by Skriptmodus. It can
// also switch a dialog that is already open; terms and year marks are kept.
void tSuchdialog::ModusSetzen(bool skripte) {
    Skriptmodus = skripte;
    BeschriftungSetzen(skripte ? "Skripte durchsuchen" : "Buchungssatz suchen");
    // The casts give the braced list one common element type, which the loop needs.
    for (tSteuerelement* s : {static_cast<tSteuerelement*>(JahreBeschriftung), static_cast<tSteuerelement*>(JahreListe),
                              static_cast<tSteuerelement*>(AlleJahreKnopf), static_cast<tSteuerelement*>(NeueJahreKnopf)})
        s->SichtbarSetzen(!skripte);
    Hilfekontext = skripte ? SkriptsucheHilfethema : BuchungssucheHilfethema;
}

void tSuchdialog::ZeigenBehandeln() {
    tVuvurForm::ZeigenBehandeln();
    SuchfensterOnShow();
}

void tSuchdialog::SuchfensterOnShow() {
    // True for the first showing and again after each close. Showing a dialog that is still open
    // skips this block, so the user's year marks survive.
    if (ErsteAnzeige) {
        ErsteAnzeige = false;
        JahreListe->Leeren();
        if (dienste_.PlatzSetzen) dienste_.PlatzSetzen(*this);
        Hilfekontext = Skriptmodus ? SkriptsucheHilfethema : BuchungssucheHilfethema;
        AnzeigeJahr = dienste_.AktJahr ? dienste_.AktJahr() : 0;
        NeueJahreKnopf->BeschriftungSetzen("&nur " + std::to_string(AnzeigeJahr));
        const std::int32_t erstes = dienste_.ErstesJahr ? dienste_.ErstesJahr() : 0;
        // Without the services the range is 0 to -1, which leaves the list empty.
        const std::int32_t letztes = dienste_.LetztesJahr ? dienste_.LetztesJahr() : -1;
        // A longer range than the years can have keeps its latest years.
        ErstesGelistetesJahr = std::max(erstes, letztes - MaxSuchjahre + 1);
        // Example: years 1900 to 2079 start at max(1900, 2079 - 100 + 1) = 1980 and give 100
        // entries. Entry k stands for ErstesGelistetesJahr + k throughout the class, so the list
        // must stay gapless and ascending.
        for (std::int32_t j = ErstesGelistetesJahr; j <= letztes; ++j)
            JahreListe->EintragHinzufuegen(std::to_string(j), dienste_.JahrMarkiert && dienste_.JahrMarkiert(j));
        // With more than five years the latest ones come into view.
        JahreListe->ItemIndex = JahreListe->Anzahl() > 5 ? JahreListe->Anzahl() - 1 : (JahreListe->Anzahl() > 0 ? 0 : -1);
        JahreListe->Geaendert();
    }
    if (dienste_.UnterHauptfenster) dienste_.UnterHauptfenster(*this);
    SteuerelementFokussieren(*ErsterBegriffFeld);
}

void tSuchdialog::GroesseGeaendert() { SuchfensterOnResize(); }

void tSuchdialog::SuchfensterOnResize() {
    // A resize can arrive while SetupComponent is still building the window. Until the distances
    // are measured, the buttons moved below may not exist yet.
    if (!JahreListe || listeUnten_ == 0) return;
    // The list keeps its design top and grows with the window; its buttons stay below it.
    const std::int32_t hoehe = std::max(60, ClientHoehe() - listeUnten_ - listeOben_);
    // Example with listeOben_ 32 and listeUnten_ 92: a client height of 430 gives a list height of
    // 306 and buttons at 32 + 306 + 8 = 346. At 330 the result is the design layout again, 206 and
    // 246.
    JahreListe->GrenzenSetzen(JahreListe->Links(), listeOben_, JahreListe->Breite(), hoehe);
    const std::int32_t knopfOben = listeOben_ + hoehe + 8;
    AlleJahreKnopf->ObenSetzen(knopfOben);
    NeueJahreKnopf->ObenSetzen(knopfOben);
    for (tButton* b : {SuchenKnopf, SchliessenKnopf, HilfeKnopf}) b->ObenSetzen(knopfOben);
}

// Works on the stored choice, so marks changed after the last SucheStarten do not count. With 1995
// as the first listed year, entry 2 yields 1997.
std::vector<std::int32_t> tSuchdialog::GewaehlteJahre() const {
    std::vector<std::int32_t> jahre;
    for (std::size_t k = 0; k < JahrGewaehlt.size(); ++k)
        if (JahrGewaehlt[k]) jahre.push_back(ErstesGelistetesJahr + static_cast<std::int32_t>(k));
    return jahre;
}

// The fields are overwritten before the check, so a rejected input also replaces the options of
// the previous search. Posting comes last because the receiver reads these fields.
void tSuchdialog::SucheStarten() {
    NurGeoeffnete = NurGeoeffneteKaestchen->Markiert();
    GrossKleinBeachten = GrossKleinKaestchen->Markiert();
    Verknuepfung = UndZugleichOption->Markiert() ? 1 : OderOption->Markiert() ? 2 : 3;
    Suchbegriff1 = TextAusUtf8(ErsterBegriffFeld->Beschriftung());
    Suchbegriff2 = TextAusUtf8(ZweiterBegriffFeld->Beschriftung());
    if (!GrossKleinBeachten) {
        Suchbegriff1 = InGrossbuchstabenMitUmlauten(Suchbegriff1);
        Suchbegriff2 = InGrossbuchstabenMitUmlauten(Suchbegriff2);
    }
    // Sized anew each time, because the list may have been refilled with another number of years
    // since the last search.
    JahrGewaehlt.assign(static_cast<std::size_t>(JahreListe->Anzahl()), false);
    bool einJahr = false;
    for (std::int32_t k = 0; k < JahreListe->Anzahl(); ++k) {
        JahrGewaehlt[static_cast<std::size_t>(k)] = JahreListe->Markiert(k);
        einJahr = einJahr || JahreListe->Markiert(k);
    }
    // The second term may be empty. In script mode the years are hidden and not required, even if
    // some are still marked.
    if (Suchbegriff1.empty() || (!Skriptmodus && !einJahr)) {
        if (dienste_.Meldung) dienste_.Meldung(SuchbegriffFehltText, 1);
        return;
    }
    // The argument tells the receiver the mode: 1 for scripts, 0 for booking lines.
    if (dienste_.Posten) dienste_.Posten(Botschaft::Suchen, Skriptmodus ? 1 : 0);
}

void tSuchdialog::SuchenKnopfOnClick() {
    // The options are left untouched while a search runs; the user only gets the message.
    if (SucheLaeuft) {
        if (dienste_.Meldung) dienste_.Meldung(SucheLaeuftText, 2);
        return;
    }
    SucheStarten();
}

void tSuchdialog::SchliessenKnopfOnClick() {
    if (SucheLaeuft) {
        if (dienste_.Meldung) dienste_.Meldung(SucheLaeuftText, 2);
        return;
    }
    SucheStarten();
    Schliessen();
}

void tSuchdialog::HilfeKnopfOnClick() {
    if (dienste_.Hilfe) dienste_.Hilfe(Skriptmodus ? SkriptsucheHilfethema : BuchungssucheHilfethema);
}

void tSuchdialog::AlleJahreKnopfOnClick() {
    for (std::int32_t k = 0; k < JahreListe->Anzahl(); ++k) JahreListe->MarkiertSetzen(k, true);
    JahreListe->Geaendert();
}

void tSuchdialog::NeueJahreKnopfOnClick() {
    // Also clears every other mark. With 1995 as the first entry and 1998 as the current year,
    // only entry 3 stays marked; if the current year is not listed, none does.
    for (std::int32_t k = 0; k < JahreListe->Anzahl(); ++k)
        JahreListe->MarkiertSetzen(k, ErstesGelistetesJahr + k == AnzeigeJahr);
    JahreListe->Geaendert();
}

bool tSuchdialog::SchliessenErlaubt() {
    // The base class decides first. If it refuses, the window stays open, and neither the
    // placement is saved nor ErsteAnzeige reset.
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    return SuchfensterOnClose();
}

// Never refuses the close; the result only fits the call in SchliessenErlaubt.
bool tSuchdialog::SuchfensterOnClose() {
    if (dienste_.PlatzSichern) dienste_.PlatzSichern(*this);
    ErsteAnzeige = true;
    if (dienste_.Geschlossen) dienste_.Geschlossen();
    return true;
}

void tSuchdialog::BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) {
    // Return is the default button "Suchen", unless another button has the focus.
    const bool knopf = AktivesElement && AktivesElement != SuchenKnopf && dynamic_cast<tButton*>(AktivesElement);
    // Return with a modifier, or with the focus on another button, is not taken here and goes on
    // to the function keys and then to the base class.
    if (taste == VK_RETURN && umschalt == 0 && !knopf) {
        SuchenKnopfOnClick();
        return;
    }
    // The main window's function keys come before the base class, which sees only keys they did
    // not take.
    if (SuchfensterOnKeyDown(taste, umschalt)) return;
    tVuvurForm::BeiTasteNieder(taste, umschalt);
}

bool tSuchdialog::SuchfensterOnKeyDown(std::uint16_t taste, tUmschaltzustand umschalt) {
    tTastencode code{};
    if (!TastencodeBilden(taste, umschalt, code)) return false;
    return SuchfensterOnScan(code);
}

bool tSuchdialog::SuchfensterOnScan(tTastencode code) { return dienste_.Funktionstaste && dienste_.Funktionstaste(code); }

// Copies the options so that the job does not depend on the dialog afterwards. For scripts Jahre
// stays empty, whatever is marked in the hidden list.
tSuchauftrag SuchauftragAusDialog(const tSuchdialog& dialog) {
    tSuchauftrag a;
    a.Begriff1 = dialog.Suchbegriff1;
    a.Begriff2 = dialog.Suchbegriff2;
    a.Verknuepfung = dialog.Verknuepfung;
    a.GrossKlein = dialog.GrossKleinBeachten;
    a.NurGeoeffnete = dialog.NurGeoeffnete;
    if (!dialog.Skriptmodus)
        for (std::int32_t jahr : dialog.GewaehlteJahre()) a.Jahre.push_back(JahrVerzeichnisname(jahr));
    return a;
}

}  // namespace km
