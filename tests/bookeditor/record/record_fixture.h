// A small chart for the booking-record dialog: cash with the letter K, bank 1200
// (expected on the debit side), a supplier account (credit side), goods 4400 (expense,
// full VAT), revenue 8400 (full VAT), two list accounts 0400 and 0410 (fixed assets,
// the first also a depreciation list account), three expense accounts 120, 121 and 1250
// for the number pop-up, and a booking year 2024 with the rates 7% and 19%.
#pragma once

#include <string>

#include "accounts/chart/account_tables.h"
#include "accounts/year/periods.h"
#include "base/logic/longset.h"
#include "base/settings/firm_settings.h"
#include "base/text/date_codes.h"
#include "bookeditor/record/booking_record.h"
#include "dialogs/settings_record.h"
#include "support/firm_fixture.h"

namespace km::test {

namespace Kto {
// These values are positions in the chart arrays and match the order of the nummern list in SetUp.
// A new account needs a constant here, its number at the same position there and a higher Anzahl.
inline constexpr std::int32_t Kasse = 1;        // K / 1000
inline constexpr std::int32_t Bank = 2;         // 1200
inline constexpr std::int32_t Lieferanten = 3;  // 1600
inline constexpr std::int32_t Waren = 4;        // 4400
inline constexpr std::int32_t Erloese = 5;      // 8400
inline constexpr std::int32_t Anlagen = 6;      // 0400
inline constexpr std::int32_t Inventar = 7;     // 0410
inline constexpr std::int32_t A120 = 8;
inline constexpr std::int32_t A121 = 9;
inline constexpr std::int32_t A1250 = 10;
// Counting starts at 1, so the count equals the index of the last account, A1250.
inline constexpr std::int32_t Anzahl = 10;
}  // namespace Kto

// Gives each test a fresh dialog whose callbacks record into the fields below instead of opening
// windows. A test loads a booking with Laden, types with Betrag and then looks at the messages,
// questions and counters.
class BuchungssatzTest : public FirmaTest {
  protected:
    tBuchungssatzDialog f;
    std::vector<std::string> fehler, hinweise, fragen;
    bool frageAntwort = false;  // No: close without transfer
    int geschlossen = 0, uebergeben = 0;

    // The base set-up comes first, then the globals are reset, then the chart is filled, and the
    // dialog's callbacks are wired last. Chart, settings and periods are globals, so each value a
    // test relies on is set here.
    void SetUp() override {
        FirmaTest::SetUp();
        EinstellungenInitialisieren();
        ProfimodusMerken = false;
        LetztesBestandskonto = 0;
        Initialisieren(Kto::Anzahl);
        Konten.Kontenanzahl = Kto::Anzahl;
        // The account sets are emptied before the loops below add members, so that a set holds
        // just what this fixture puts in.
        for (auto& menge : Konten.Kontenmengen) LongsetLeeren(menge);
        // The empty string at position 0 keeps list position and account index equal: nummern[2]
        // is "1200", which is Kto::Bank.
        const char* nummern[] = {"", "1000", "1200", "1600", "4400", "8400", "0400", "0410", "120", "121", "1250"};
        for (std::int32_t i = 1; i <= Kto::Anzahl; ++i) {
            Konten.Nummern[static_cast<std::size_t>(i)] = nummern[i];
            NummerEintragen(i, nummern[i]);
            KontoInMengeAufnehmen(i, Menge::KONTEN);
        }
        // The letter is entered in both directions, from account to letter and from letter to
        // account. The two entries must agree.
        Konten.Buchstaben[Kto::Kasse] = 'K';
        Konten.Buchstabenkonto['K'] = Kto::Kasse;
        // Comes after the loop and the letter, when all ten numbers and the K are in place.
        SortierfolgenBilden();
        for (auto i : {Kto::Waren, Kto::A120, Kto::A121, Kto::A1250}) {
            KontoInMengeAufnehmen(i, Menge::AUFWANDSKONTEN);
            KontoInMengeAufnehmen(i, Menge::ERFOLGSKONTEN);
        }
        KontoInMengeAufnehmen(Kto::Erloese, Menge::ERTRAGSKONTEN);
        KontoInMengeAufnehmen(Kto::Erloese, Menge::ERFOLGSKONTEN);
        // The five balance accounts are divided by the next two steps: four go to the debit side,
        // Lieferanten alone to the credit side.
        for (auto i : {Kto::Kasse, Kto::Bank, Kto::Lieferanten, Kto::Anlagen, Kto::Inventar})
            KontoInMengeAufnehmen(i, Menge::BESTANDSKONTEN);
        for (auto i : {Kto::Kasse, Kto::Bank, Kto::Anlagen, Kto::Inventar})
            KontoInMengeAufnehmen(i, Menge::SOLLTEAKTIVKONTEN);
        KontoInMengeAufnehmen(Kto::Lieferanten, Menge::SOLLTEPASSIVKONTEN);
        for (auto i : {Kto::Anlagen, Kto::Inventar}) KontoInMengeAufnehmen(i, Menge::LISTENKONTEN);
        KontoInMengeAufnehmen(Kto::Anlagen, Menge::AFALISTENKONTEN);
        for (auto i : {Kto::Waren, Kto::Erloese}) {
            KontoInMengeAufnehmen(i, Menge::MWSTKONTEN);
            KontoInMengeAufnehmen(i, Menge::VOLLEMWSTKONTEN);
        }
        // The year is held as text and as a number, and the dialog gets it once more below. All
        // three must name the same year, and the date in Laden lies in it.
        Zeitraeume.BuchungsjahrText = "2024";
        Zeitraeume.Buchungsjahr = 2024;
        Daten3.MwstZeitraum[0].Beginn = TTMMJJZuDatum("01.01.00");
        // Each factor is one plus the rate, so 119,00 gross divided by 1.19 gives 100,00 net; 1.0
        // leaves an amount unchanged.
        Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.07, 1.19, 1.055};
        Daten.DMStellen = 10;
        Daten.PlatzBuchungstexte = 40;
        Daten2.BelegnummerVerpflichtend = true;
        f.Buchungsjahr = 2024;
        f.FehlerZeigen = [this](const std::string& m) { fehler.push_back(m); };
        f.HinweisZeigen = [this](const std::string& m) { hinweise.push_back(m); };
        // Keeps the question and answers with the value frageAntwort has at that moment, so a test
        // can change the answer between two steps.
        f.Nachfragen = [this](const std::string& m) {
            fragen.push_back(m);
            return frageAntwort;
        };
        // Stands in for the window: closing it runs the dialog's own close handler, as the form
        // would.
        f.FensterSchliessen = [this] {
            ++geschlossen;
            f.BuchungssatzDialogOnClose();
        };
        f.Uebergeben = [this] { ++uebergeben; };
    }
    // The globals outlive the fixture, so they are put back before the base class cleans up.
    void TearDown() override {
        EinstellungenInitialisieren();
        ProfimodusMerken = false;
        LetztesBestandskonto = 0;
        FirmaTest::TearDown();
    }

    // The columns of the sample files: voucher 1, date 6, text 16, ':' at 60, end 75.
    static constexpr tSpalten Spalten{1, 6, 16, 60, 75};

    void Laden(const std::string& beleg, const std::string& text, std::int32_t soll, std::int32_t haben,
               const std::string& buchstaben, const std::string& betrag) {
        f.Laden(beleg, "05.03.24", text, soll, haben, buchstaben, betrag, Spalten);
    }
    // Types an amount as the user would.
    void Betrag(const std::string& text) {
        // The change handler takes no argument, so the new text must be in the field before it is
        // called.
        f.BetragFeld = text;
        f.BetragFeldChange();
    }
};

}  // namespace km::test
