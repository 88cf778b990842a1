#include "bookeditor/eur/eur_accounts.h"

#include <algorithm>

#include "accounts/bookings/account_pairs.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/core_access.h"
#include "dialogs/gui_services.h"
#include "forms/control_helpers.h"
#include "forms/help.h"

namespace km {

namespace {

constexpr std::int32_t HilfeEuer = 91;
// The slot of the full-rate output-VAT account among the chart's automatic accounts.
constexpr std::size_t UstVollSlot = 4;

std::int32_t VonOben(const tSteuerelement& eltern, std::int32_t oben, std::int32_t hoehe) {
    return eltern.ClientHoehe() - oben - hoehe;
}

}  // namespace

std::int32_t EuerStandardMwst(std::int32_t konto) {
    const std::int32_t gegen = Konten.Gegenkontoautomatik;
    std::string meldung;
    const tU art = KontoInMenge(konto, Menge::ERTRAGSKONTEN) ? StandardMwstArt(gegen, konto, meldung, false)
                                                             : StandardMwstArt(konto, gegen, meldung, false);
    const auto n = static_cast<std::int32_t>(art);
    return n >= 0 && n <= 3 ? n : 0;
}

TForm18::TForm18(tKomponente* besitzer) : tVuvurForm(besitzer) {}

void TForm18::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form18";
    GrenzenSetzen(Links(), Oben(), 460, 360);
    BeschriftungSetzen(TextZuUtf8("Einnahmen- und Ausgabenkonten für EÜR"_cp));
    Hilfekontext = HilfeEuer;

    RadioGroup1 = RadioGroupErzeugen(this, 8, VonOben(*this, 8, 100), 200, 100, "&Konten");
    RadioGroup1->Name = "RadioGroup1";
    km::HinweisSetzen(*RadioGroup1, "Einnahmen: die Konten der Kontenmenge ERTRAGSKONTEN\r"
                                "Ausgaben: die Konten der Kontenmenge AUFWANDSKONTEN\r"
                                "(wie im Kontenplan festgelegt)");
    RadioGroup2 = RadioGroupErzeugen(this, 216, VonOben(*this, 8, 100), 236, 100, "&Mehrwertsteuer");
    RadioGroup2->Name = "RadioGroup2";
    ListBox1 = ListBoxErzeugen(this, 8, VonOben(*this, 116, 196), 444, 196, "");
    ListBox1->Name = "ListBox1";
    ListBox1->BeschriftungSetzen("Konten");
    Button1 = BitBtnErzeugen(this, 8, VonOben(*this, 322, 28), 110, 28, tKnopfart::bkCustom,
                             TextZuUtf8("Ü&bertragen"_cp), "");
    Button1->Name = "Button1";
    Button1->StandardSetzen(true);
    Button2 = BitBtnErzeugen(this, 126, VonOben(*this, 322, 28), 110, 28, tKnopfart::bkCancel, "&Abbrechen", "");
    Button2->Name = "Button2";
    Button3 = BitBtnErzeugen(this, 342, VonOben(*this, 322, 28), 110, 28, tKnopfart::bkCustom, "&Hilfe", "");
    Button3->Name = "Button3";

    RadioGroup1->OnChange = [this](tListenelement& g) {
        if (!Laedt) Laden(g.ItemIndex == 0, 0);
    };
    ListBox1->OnChange = [this](tListenelement&) { AuswahlGeaendert(); };
    ListBox1->OnDblClick = [this](tListenelement&) { Uebertragen(); };
    Button1->OnClick = [this](tSteuerelement&) { Uebertragen(); };
    Button2->OnClick = [this](tSteuerelement&) {
        Ergebnis.clear();
        Ergebniserklaerung.clear();
        Schliessen();
    };
    Button3->OnClick = [](tSteuerelement&) {
        if (EuerHilfeZeigen)
            EuerHilfeZeigen(HilfeEuer);
        else
            HilfeZeigen(HilfeEuer, "");
    };
}

void TForm18::Laden(bool einnahmen, std::int32_t konto) {
    Laedt = true;
    RadioGroup1->Eintraege = {"Einnahmen", "Ausgaben"};
    RadioGroup1->ItemIndex = einnahmen ? 0 : 1;
    RadioGroup1->Geaendert();
    RadioGroup2->Eintraege = {"ohne", "halb", "voll", "sonder"};
    ListBox1->Eintraege.clear();
    ListBox1->ItemIndex = -1;
    bool mwst = false;
    KerndatenLesen([&] {
        mwst = Konten.Automatikkonten[UstVollSlot] != 0;
        const int menge = einnahmen ? Menge::ERTRAGSKONTEN : Menge::AUFWANDSKONTEN;
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
            if (!KontoInMenge(i, menge)) continue;
            if (i == konto) {
                ListBox1->ItemIndex = static_cast<std::int32_t>(ListBox1->Eintraege.size());
                if (MwstWahl != EuerMwstKeine) RadioGroup2->ItemIndex = MwstWahl;
            }
            ListBox1->Eintraege.push_back(TextZuUtf8(KontoKurzzeichen(i) + "  " + KontoErklaerung(i)));
        }
    });
    RadioGroup2->AktiviertSetzen(mwst);
    RadioGroup2->Geaendert();
    ListBox1->Geaendert();
    Laedt = false;
}

void TForm18::AuswahlGeaendert() {
    const std::int32_t i = ListBox1->ItemIndex;
    if (i < 0 || static_cast<std::size_t>(i) >= ListBox1->Eintraege.size()) return;
    const std::string zeile = TextAusUtf8(ListBox1->Eintraege[static_cast<std::size_t>(i)]);
    const std::size_t p = zeile.find("  ");
    if (MwstWahl == EuerMwstKeine && p != std::string::npos) {
        KerndatenLesen([&] {
            const std::int32_t konto = KontoFinden(std::string_view(zeile).substr(0, p));
            if (konto > 0) RadioGroup2->ItemIndex = EuerStandardMwst(konto);
        });
        RadioGroup2->Geaendert();
    }
    MwstWahl = EuerMwstKeine;
}

void TForm18::Uebertragen() {
    Ergebnis.clear();
    Ergebniserklaerung.clear();
    const std::int32_t i = ListBox1->ItemIndex;
    if (i >= 0 && static_cast<std::size_t>(i) < ListBox1->Eintraege.size()) {
        MwstWahl = RadioGroup2->ItemIndex;
        const std::string zeile = TextAusUtf8(ListBox1->Eintraege[static_cast<std::size_t>(i)]);
        const std::size_t p = zeile.find("  ");
        if (p != std::string::npos) {
            Ergebniserklaerung = zeile.substr(p + 2);
            Ergebnis = zeile.substr(0, p);
            // Without a chosen treatment (VAT disabled) there is no letter to add.
            if (MwstWahl >= 0 && MwstWahl <= 3) {
                KerndatenLesen([&] {
                    const std::int32_t konto = KontoFinden(Ergebnis);
                    if (konto > 0 && EuerStandardMwst(konto) != MwstWahl)
                        Ergebnis += std::string(" ") + MwstKennbuchstabe(static_cast<tU>(MwstWahl));
                });
            }
        }
    }
    if (IstModal()) ModalResultSetzen(mrOk);
    Schliessen();
}

void TForm18::ZeigenBehandeln() {
    if (ErstesZeigen) {
        ErstesZeigen = false;
        Laedt = false;
        Hilfekontext = HilfeEuer;
    }
    tVuvurForm::ZeigenBehandeln();
    if (listeRechts_ < 0) {
        listeRechts_ = ClientBreite() - ListBox1->Links() - ListBox1->Breite();
        listeUnten_ = ClientHoehe() - ListBox1->Oben() - ListBox1->Hoehe();
        knopfUnten_ = ClientHoehe() - Button1->Oben();
        hilfeRechts_ = ClientBreite() - Button3->Links();
    }
}

void TForm18::GroesseGeaendert() {
    tVuvurForm::GroesseGeaendert();
    if (listeRechts_ < 0 || !ListBox1) return;
    ListBox1->GrenzenSetzen(ListBox1->Links(), ListBox1->Oben(),
                            std::max(0, ClientBreite() - ListBox1->Links() - listeRechts_),
                            std::max(0, ClientHoehe() - ListBox1->Oben() - listeUnten_));
    // The buttons stay below the list.
    for (tSteuerelement* k : {static_cast<tSteuerelement*>(Button1), static_cast<tSteuerelement*>(Button2)})
        k->ObenSetzen(ClientHoehe() - knopfUnten_);
    Button3->GrenzenSetzen(ClientBreite() - hilfeRechts_, ClientHoehe() - knopfUnten_, Button3->Breite(),
                           Button3->Hoehe());
}

bool TForm18::SchliessenErlaubt() {
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    ErstesZeigen = true;
    return true;
}

void TForm18::TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) {
    if (FunktionstasteAuswerten(code)) {
        code = 0;
        return;
    }
    tVuvurForm::TasteGedrueckt(code, wiederholung);
}

}  // namespace km
