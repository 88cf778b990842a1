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

void SucheBeendet() { SucheLaeuft = false; }

TForm4::TForm4(tKomponente* besitzer, tSuchdialogDienste dienste)
    : tVuvurForm(besitzer), dienste_(std::move(dienste)) {}

TForm4::~TForm4() {
    if (Form4 == this) Form4 = nullptr;
}

void TForm4::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form4";
    GrenzenSetzen(220, 160, 500, 330);
    RahmenstilSetzen(tRahmenstil::bsSizeable);
    BeschriftungSetzen("Buchungssatz suchen");
    Label1 = LabelErzeugen(this, 0, 0, 140, 18, "durchsuche &Jahre");
    Label1->Name = "Label1";
    km::GrenzenSetzen(*Label1, 8, 8, 140, 18);
    ListBox1 = CheckListBoxErzeugen(this, 0, 0, 140, 210, "");
    ListBox1->Name = "ListBox1";
    km::GrenzenSetzen(*ListBox1, 8, 32, 140, 206);
    Button4 = ButtonErzeugen(this, 0, 0, 54, 27, "&alle", "");
    Button4->Name = "Button4";
    km::GrenzenSetzen(*Button4, 8, 246, 54, 27);
    Button4->OnClick = [this](tSteuerelement&) { Button4OnClick(); };
    Button5 = ButtonErzeugen(this, 0, 0, 82, 27, "&nur 20xx", "");
    Button5->Name = "Button5";
    km::GrenzenSetzen(*Button5, 66, 246, 82, 27);
    Button5->OnClick = [this](tSteuerelement&) { Button5OnClick(); };
    CheckBox1 = CheckBoxErzeugen(this, 0, 0, 330, 22, TextZuUtf8("nur ge\xF6" "ffnete &Dateien durchsuchen"), "");
    CheckBox1->Name = "CheckBox1";
    km::GrenzenSetzen(*CheckBox1, 160, 8, 330, 22);
    CheckBox2 = CheckBoxErzeugen(this, 0, 0, 330, 22,
                                 TextZuUtf8("zwischen Gro\xDF- und &Kleinschreibung unterscheiden"), "");
    CheckBox2->Name = "CheckBox2";
    km::GrenzenSetzen(*CheckBox2, 160, 34, 330, 22);
    Label2 = LabelErzeugen(this, 0, 0, 200, 18, "&erster Suchbegriff");
    Label2->Name = "Label2";
    km::GrenzenSetzen(*Label2, 160, 68, 200, 18);
    Edit1 = EditErzeugen(this, 0, 0, 330, 24, "", "");
    Edit1->Name = "Edit1";
    km::GrenzenSetzen(*Edit1, 160, 88, 330, 24);
    Label3 = LabelErzeugen(this, 0, 0, 200, 18, "z&weiter Suchbegriff");
    Label3->Name = "Label3";
    km::GrenzenSetzen(*Label3, 160, 120, 200, 18);
    Edit2 = EditErzeugen(this, 0, 0, 330, 24, "", "");
    Edit2->Name = "Edit2";
    km::GrenzenSetzen(*Edit2, 160, 140, 330, 24);
    RadioButton1 = RadioButtonErzeugen(this, 0, 0, 120, 22, "&und zugleich", "");
    RadioButton1->Name = "RadioButton1";
    km::GrenzenSetzen(*RadioButton1, 160, 176, 120, 22);
    RadioButton1->MarkiertSetzen(true);
    RadioButton2 = RadioButtonErzeugen(this, 0, 0, 80, 22, "&oder", "");
    RadioButton2->Name = "RadioButton2";
    km::GrenzenSetzen(*RadioButton2, 284, 176, 80, 22);
    RadioButton3 = RadioButtonErzeugen(this, 0, 0, 118, 22, "a&ber nicht", "");
    RadioButton3->Name = "RadioButton3";
    km::GrenzenSetzen(*RadioButton3, 368, 176, 118, 22);
    Button1 = ButtonErzeugen(this, 0, 0, 100, 27, "&Suchen", "");
    Button1->Name = "Button1";
    km::GrenzenSetzen(*Button1, 160, 246, 100, 27);
    Button1->StandardSetzen(true);
    Button1->OnClick = [this](tSteuerelement&) { Button1OnClick(); };
    Button2 = ButtonErzeugen(this, 0, 0, 100, 27, TextZuUtf8("S&chlie\xDF" "en"), "");
    Button2->Name = "Button2";
    km::GrenzenSetzen(*Button2, 270, 246, 100, 27);
    Button2->OnClick = [this](tSteuerelement&) { Button2OnClick(); };
    Button3 = ButtonErzeugen(this, 0, 0, 100, 27, "&Hilfe", "");
    Button3->Name = "Button3";
    km::GrenzenSetzen(*Button3, 380, 246, 100, 27);
    Button3->OnClick = [this](tSteuerelement&) { Button3OnClick(); };
    listeOben_ = ListBox1->Oben();
    listeUnten_ = ClientHoehe() - ListBox1->Oben() - ListBox1->Hoehe();
    MindestgroesseSetzen({ClientBreite(), ClientHoehe()});
    ErsteAnzeige = true;
}

void TForm4::ModusSetzen(bool skripte) {
    Skriptmodus = skripte;
    BeschriftungSetzen(skripte ? "Skripte durchsuchen" : "Buchungssatz suchen");
    for (tSteuerelement* s : {static_cast<tSteuerelement*>(Label1), static_cast<tSteuerelement*>(ListBox1),
                              static_cast<tSteuerelement*>(Button4), static_cast<tSteuerelement*>(Button5)})
        s->SichtbarSetzen(!skripte);
    Hilfekontext = skripte ? SkriptsucheHilfethema : BuchungssucheHilfethema;
}

void TForm4::ZeigenBehandeln() {
    tVuvurForm::ZeigenBehandeln();
    Form4OnShow();
}

void TForm4::Form4OnShow() {
    if (ErsteAnzeige) {
        ErsteAnzeige = false;
        ListBox1->Leeren();
        if (dienste_.PlatzSetzen) dienste_.PlatzSetzen(*this);
        Hilfekontext = Skriptmodus ? SkriptsucheHilfethema : BuchungssucheHilfethema;
        AnzeigeJahr = dienste_.AktJahr ? dienste_.AktJahr() : 0;
        Button5->BeschriftungSetzen("&nur " + std::to_string(AnzeigeJahr));
        const std::int32_t erstes = dienste_.ErstesJahr ? dienste_.ErstesJahr() : 0;
        const std::int32_t letztes = dienste_.LetztesJahr ? dienste_.LetztesJahr() : -1;
        // A longer range than the years can have keeps its latest years.
        ErstesGelistetesJahr = std::max(erstes, letztes - MaxSuchjahre + 1);
        for (std::int32_t j = ErstesGelistetesJahr; j <= letztes; ++j)
            ListBox1->EintragHinzufuegen(std::to_string(j), dienste_.JahrMarkiert && dienste_.JahrMarkiert(j));
        // With more than five years the latest ones come into view.
        ListBox1->ItemIndex = ListBox1->Anzahl() > 5 ? ListBox1->Anzahl() - 1 : (ListBox1->Anzahl() > 0 ? 0 : -1);
        ListBox1->Geaendert();
    }
    if (dienste_.UnterHauptfenster) dienste_.UnterHauptfenster(*this);
    SteuerelementFokussieren(*Edit1);
}

void TForm4::GroesseGeaendert() { Form4OnResize(); }

void TForm4::Form4OnResize() {
    if (!ListBox1 || listeUnten_ == 0) return;
    // The list keeps its design top and grows with the window; its buttons stay below it.
    const std::int32_t hoehe = std::max(60, ClientHoehe() - listeUnten_ - listeOben_);
    ListBox1->GrenzenSetzen(ListBox1->Links(), listeOben_, ListBox1->Breite(), hoehe);
    const std::int32_t knopfOben = listeOben_ + hoehe + 8;
    Button4->ObenSetzen(knopfOben);
    Button5->ObenSetzen(knopfOben);
    for (tButton* b : {Button1, Button2, Button3}) b->ObenSetzen(knopfOben);
}

std::vector<std::int32_t> TForm4::GewaehlteJahre() const {
    std::vector<std::int32_t> jahre;
    for (std::size_t k = 0; k < JahrGewaehlt.size(); ++k)
        if (JahrGewaehlt[k]) jahre.push_back(ErstesGelistetesJahr + static_cast<std::int32_t>(k));
    return jahre;
}

void TForm4::SucheStarten() {
    NurGeoeffnete = CheckBox1->Markiert();
    GrossKleinBeachten = CheckBox2->Markiert();
    Verknuepfung = RadioButton1->Markiert() ? 1 : RadioButton2->Markiert() ? 2 : 3;
    Suchbegriff1 = TextAusUtf8(Edit1->Beschriftung());
    Suchbegriff2 = TextAusUtf8(Edit2->Beschriftung());
    if (!GrossKleinBeachten) {
        Suchbegriff1 = InGrossbuchstabenMitUmlauten(Suchbegriff1);
        Suchbegriff2 = InGrossbuchstabenMitUmlauten(Suchbegriff2);
    }
    JahrGewaehlt.assign(static_cast<std::size_t>(ListBox1->Anzahl()), false);
    bool einJahr = false;
    for (std::int32_t k = 0; k < ListBox1->Anzahl(); ++k) {
        JahrGewaehlt[static_cast<std::size_t>(k)] = ListBox1->Markiert(k);
        einJahr = einJahr || ListBox1->Markiert(k);
    }
    if (Suchbegriff1.empty() || (!Skriptmodus && !einJahr)) {
        if (dienste_.Meldung) dienste_.Meldung(SuchbegriffFehltText, 1);
        return;
    }
    if (dienste_.Posten) dienste_.Posten(Botschaft::Suchen, Skriptmodus ? 1 : 0);
}

void TForm4::Button1OnClick() {
    if (SucheLaeuft) {
        if (dienste_.Meldung) dienste_.Meldung(SucheLaeuftText, 2);
        return;
    }
    SucheStarten();
}

void TForm4::Button2OnClick() {
    if (SucheLaeuft) {
        if (dienste_.Meldung) dienste_.Meldung(SucheLaeuftText, 2);
        return;
    }
    SucheStarten();
    Schliessen();
}

void TForm4::Button3OnClick() {
    if (dienste_.Hilfe) dienste_.Hilfe(Skriptmodus ? SkriptsucheHilfethema : BuchungssucheHilfethema);
}

void TForm4::Button4OnClick() {
    for (std::int32_t k = 0; k < ListBox1->Anzahl(); ++k) ListBox1->MarkiertSetzen(k, true);
    ListBox1->Geaendert();
}

void TForm4::Button5OnClick() {
    for (std::int32_t k = 0; k < ListBox1->Anzahl(); ++k)
        ListBox1->MarkiertSetzen(k, ErstesGelistetesJahr + k == AnzeigeJahr);
    ListBox1->Geaendert();
}

bool TForm4::SchliessenErlaubt() {
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    return Form4OnClose();
}

bool TForm4::Form4OnClose() {
    if (dienste_.PlatzSichern) dienste_.PlatzSichern(*this);
    ErsteAnzeige = true;
    if (dienste_.Geschlossen) dienste_.Geschlossen();
    return true;
}

void TForm4::BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) {
    // Return is the default button "Suchen", unless another button has the focus.
    const bool knopf = AktivesElement && AktivesElement != Button1 && dynamic_cast<tButton*>(AktivesElement);
    if (taste == VK_RETURN && umschalt == 0 && !knopf) {
        Button1OnClick();
        return;
    }
    if (Form4OnKeyDown(taste, umschalt)) return;
    tVuvurForm::BeiTasteNieder(taste, umschalt);
}

bool TForm4::Form4OnKeyDown(std::uint16_t taste, tUmschaltzustand umschalt) {
    tTastencode code{};
    if (!TastencodeBilden(taste, umschalt, code)) return false;
    return Form4OnScan(code);
}

bool TForm4::Form4OnScan(tTastencode code) { return dienste_.Funktionstaste && dienste_.Funktionstaste(code); }

tSuchauftrag SuchauftragAusDialog(const TForm4& dialog) {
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
