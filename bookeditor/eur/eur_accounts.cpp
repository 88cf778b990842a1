/*
 * Runs the window in which the user picks an income or expense account and its VAT treatment.
 * Laden fills the list from the chart, selecting a row presets the VAT group, and Uebertragen
 * splits the selected row again into Ergebnis and Ergebniserklaerung. MwstWahl travels both ways:
 * the caller sets it before Laden, the first handled selection uses it up, and Uebertragen stores
 * the final choice in it. Row text is UTF-8 in the controls and is converted back to internal text
 * before an account is looked up.
 */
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

// Gives the space left below a control whose top lies `oben` under the parent's upper edge: with a
// client height of 360, 8 and 100 give 360 - 8 - 100 = 252. It reads the parent's current height,
// so the window's bounds must be set before the controls are made.
std::int32_t VonOben(const tSteuerelement& eltern, std::int32_t oben, std::int32_t hoehe) {
    return eltern.ClientHoehe() - oben - hoehe;
}

}  // namespace

std::int32_t EuerStandardMwst(std::int32_t konto) {
    const std::int32_t gegen = Konten.Gegenkontoautomatik;
    std::string meldung;
    // The debit account comes first. An income account is credited, so the counter account takes
    // the debit place; any other account is debited itself.
    const tU art = KontoInMenge(konto, Menge::ERTRAGSKONTEN) ? StandardMwstArt(gegen, konto, meldung, false)
                                                             : StandardMwstArt(konto, gegen, meldung, false);
    const auto n = static_cast<std::int32_t>(art);
    // The result serves as a row index of the VAT group, which has the rows 0 to 3. A kind outside
    // that range becomes 0, "ohne".
    return n >= 0 && n <= 3 ? n : 0;
}

tEuerKonten::tEuerKonten(tKomponente* besitzer) : tVuvurForm(besitzer) {}

void tEuerKonten::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form18";
    GrenzenSetzen(Links(), Oben(), 460, 360);
    BeschriftungSetzen(TextZuUtf8("Einnahmen- und Ausgabenkonten für EÜR"_cp));
    Hilfekontext = HilfeEuer;

    KontenartAuswahl = RadioGroupErzeugen(this, 8, VonOben(*this, 8, 100), 200, 100, "&Konten");
    KontenartAuswahl->Name = "KontenartAuswahl";
    km::HinweisSetzen(*KontenartAuswahl, "Einnahmen: die Konten der Kontenmenge ERTRAGSKONTEN\r"
                                "Ausgaben: die Konten der Kontenmenge AUFWANDSKONTEN\r"
                                "(wie im Kontenplan festgelegt)");
    MwstAuswahl = RadioGroupErzeugen(this, 216, VonOben(*this, 8, 100), 236, 100, "&Mehrwertsteuer");
    MwstAuswahl->Name = "MwstAuswahl";
    KontenListe = ListBoxErzeugen(this, 8, VonOben(*this, 116, 196), 444, 196, "");
    KontenListe->Name = "KontenListe";
    KontenListe->BeschriftungSetzen("Konten");
    UebertragenKnopf = BitBtnErzeugen(this, 8, VonOben(*this, 322, 28), 110, 28, tKnopfart::bkCustom,
                             TextZuUtf8("Ü&bertragen"_cp), "");
    UebertragenKnopf->Name = "UebertragenKnopf";
    UebertragenKnopf->StandardSetzen(true);
    AbbrechenKnopf = BitBtnErzeugen(this, 126, VonOben(*this, 322, 28), 110, 28, tKnopfart::bkCancel, "&Abbrechen", "");
    AbbrechenKnopf->Name = "AbbrechenKnopf";
    HilfeKnopf = BitBtnErzeugen(this, 342, VonOben(*this, 322, 28), 110, 28, tKnopfart::bkCustom, "&Hilfe", "");
    HilfeKnopf->Name = "HilfeKnopf";

    // Laden calls Geaendert on this group itself; the Laedt test keeps such a notification from
    // starting Laden again from within. A switch by the user passes account 0, which matches no
    // row, so the new list starts without a selection.
    KontenartAuswahl->OnChange = [this](tListenelement& g) {
        if (!Laedt) Laden(g.ItemIndex == 0, 0);
    };
    KontenListe->OnChange = [this](tListenelement&) { AuswahlGeaendert(); };
    KontenListe->OnDblClick = [this](tListenelement&) { Uebertragen(); };
    UebertragenKnopf->OnClick = [this](tSteuerelement&) { Uebertragen(); };
    // The caller takes an empty Ergebnis to mean that nothing was chosen, so both results are
    // emptied before the window closes.
    AbbrechenKnopf->OnClick = [this](tSteuerelement&) {
        Ergebnis.clear();
        Ergebniserklaerung.clear();
        Schliessen();
    };
    HilfeKnopf->OnClick = [](tSteuerelement&) {
        if (EuerHilfeZeigen)
            EuerHilfeZeigen(HilfeEuer);
        else
            HilfeZeigen(HilfeEuer, "");
    };
}

void tEuerKonten::Laden(bool einnahmen, std::int32_t konto) {
    Laedt = true;
    KontenartAuswahl->Eintraege = {"Einnahmen", "Ausgaben"};
    KontenartAuswahl->ItemIndex = einnahmen ? 0 : 1;
    KontenartAuswahl->Geaendert();
    MwstAuswahl->Eintraege = {"ohne", "halb", "voll", "sonder"};
    KontenListe->Eintraege.clear();
    KontenListe->ItemIndex = -1;
    // Stays false when the chart cannot be read, so the VAT group is then disabled along with the
    // empty list.
    bool mwst = false;
    KerndatenLesen([&] {
        mwst = Konten.Automatikkonten[UstVollSlot] != 0;
        const int menge = einnahmen ? Menge::ERTRAGSKONTEN : Menge::AUFWANDSKONTEN;
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
            if (!KontoInMenge(i, menge)) continue;
            if (i == konto) {
                // The row is appended after this test, so the present size is the index it will
                // get: with three rows in the list the match becomes index 3.
                KontenListe->ItemIndex = static_cast<std::int32_t>(KontenListe->Eintraege.size());
                if (MwstWahl != EuerMwstKeine) MwstAuswahl->ItemIndex = MwstWahl;
            }
            // The two blanks are the separator that AuswahlGeaendert and Uebertragen search for; a
            // change here needs the same change in both.
            KontenListe->Eintraege.push_back(TextZuUtf8(KontoKurzzeichen(i) + "  " + KontoErklaerung(i)));
        }
    });
    MwstAuswahl->AktiviertSetzen(mwst);
    MwstAuswahl->Geaendert();
    KontenListe->Geaendert();
    Laedt = false;
}

// Presets the VAT group with the account's default, except when MwstWahl still holds the choice
// the caller brought along. That choice is honoured for one selection and then reset to 4, so
// later selections show the defaults of their own accounts.
void tEuerKonten::AuswahlGeaendert() {
    const std::int32_t i = KontenListe->ItemIndex;
    if (i < 0 || static_cast<std::size_t>(i) >= KontenListe->Eintraege.size()) return;
    const std::string zeile = TextAusUtf8(KontenListe->Eintraege[static_cast<std::size_t>(i)]);
    const std::size_t p = zeile.find("  ");
    if (MwstWahl == EuerMwstKeine && p != std::string::npos) {
        KerndatenLesen([&] {
            const std::int32_t konto = KontoFinden(std::string_view(zeile).substr(0, p));
            if (konto > 0) MwstAuswahl->ItemIndex = EuerStandardMwst(konto);
        });
        MwstAuswahl->Geaendert();
    }
    MwstWahl = EuerMwstKeine;
}

void tEuerKonten::Uebertragen() {
    // Emptied first, so that closing without a selected row reports no choice instead of an
    // earlier one.
    Ergebnis.clear();
    Ergebniserklaerung.clear();
    const std::int32_t i = KontenListe->ItemIndex;
    if (i >= 0 && static_cast<std::size_t>(i) < KontenListe->Eintraege.size()) {
        MwstWahl = MwstAuswahl->ItemIndex;
        const std::string zeile = TextAusUtf8(KontenListe->Eintraege[static_cast<std::size_t>(i)]);
        const std::size_t p = zeile.find("  ");
        if (p != std::string::npos) {
            Ergebniserklaerung = zeile.substr(p + 2);
            Ergebnis = zeile.substr(0, p);
            // Without a chosen treatment (VAT disabled) there is no letter to add.
            if (MwstWahl >= 0 && MwstWahl <= 3) {
                KerndatenLesen([&] {
                    const std::int32_t konto = KontoFinden(Ergebnis);
                    // The letter is written only when it differs from the default. An account 4711
                    // with default 2 gives "4711" for choice 2, but "4711 h" for choice 1.
                    if (konto > 0 && EuerStandardMwst(konto) != MwstWahl)
                        Ergebnis += std::string(" ") + MwstKennbuchstabe(static_cast<tU>(MwstWahl));
                });
            }
        }
    }
    if (IstModal()) ModalResultSetzen(mrOk);
    Schliessen();
}

void tEuerKonten::ZeigenBehandeln() {
    if (ErstesZeigen) {
        ErstesZeigen = false;
        Laedt = false;
        Hilfekontext = HilfeEuer;
    }
    tVuvurForm::ZeigenBehandeln();
    // A negative listeRechts_ means that the margins have not been measured. They are taken once,
    // from the layout at the first showing; with a client width of 460 the list's right margin is
    // 460 - 8 - 444 = 8.
    if (listeRechts_ < 0) {
        listeRechts_ = ClientBreite() - KontenListe->Links() - KontenListe->Breite();
        listeUnten_ = ClientHoehe() - KontenListe->Oben() - KontenListe->Hoehe();
        knopfUnten_ = ClientHoehe() - UebertragenKnopf->Oben();
        hilfeRechts_ = ClientBreite() - HilfeKnopf->Links();
    }
}

void tEuerKonten::GroesseGeaendert() {
    tVuvurForm::GroesseGeaendert();
    // Size changes can arrive before the controls exist or the margins are known; the layout is
    // then left alone.
    if (listeRechts_ < 0 || !KontenListe) return;
    KontenListe->GrenzenSetzen(KontenListe->Links(), KontenListe->Oben(),
                            std::max(0, ClientBreite() - KontenListe->Links() - listeRechts_),
                            std::max(0, ClientHoehe() - KontenListe->Oben() - listeUnten_));
    // The buttons stay below the list.
    for (tSteuerelement* k : {static_cast<tSteuerelement*>(UebertragenKnopf), static_cast<tSteuerelement*>(AbbrechenKnopf)})
        k->ObenSetzen(ClientHoehe() - knopfUnten_);
    HilfeKnopf->GrenzenSetzen(ClientBreite() - hilfeRechts_, ClientHoehe() - knopfUnten_, HilfeKnopf->Breite(),
                           HilfeKnopf->Hoehe());
}

bool tEuerKonten::SchliessenErlaubt() {
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    // Set only once the base class agrees to close, so the next showing runs the first-show steps
    // again.
    ErstesZeigen = true;
    return true;
}

void tEuerKonten::TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) {
    if (FunktionstasteAuswerten(code)) {
        // Zero tells the caller that the key is used up.
        code = 0;
        return;
    }
    tVuvurForm::TasteGedrueckt(code, wiederholung);
}

}  // namespace km
