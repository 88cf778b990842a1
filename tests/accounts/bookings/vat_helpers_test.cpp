/*
 * Checks the lookup of VAT periods and the conversion between net and gross amounts against fixed
 * tables. SetUp fills the global table Daten3, MwstFaktor picks a factor for a date from it, and
 * that factor is then handed to NettoAusBrutto or BruttoAusNetto. The helpers work on global
 * state, so a test sets Daten3 or Zeitraeume before calling them and reads MwstHilfen and Schirm
 * afterwards.
 */
#include "accounts/bookings/vat_helpers.h"

#include <gtest/gtest.h>

#include "accounts/year/periods.h"
#include "base/settings/firm_settings.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

// Packs a date so that plain integer comparison follows the calendar: month and day reach at most
// 12 * 32 + 31 = 415, below the 500 of a year. 30 June 2020 gives 60222 and 1 July 2020 gives
// 60225.
tDatumscode Code(std::int32_t tag, std::int32_t monat, std::int32_t jahr) {
    return (jahr - 1900) * 500 + monat * 32 + tag;
}

class MwstHilfenTest : public test::FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        // Slots after the third stay value-initialised, so dates from 2021 on must resolve to slot
        // 2 and not run into the unused rest.
        Daten3 = tDaten3{};
        // 19 %, from July to December 2020 16 %, then 19 % again.
        Daten3.MwstZeitraum[0] = {Code(1, 1, 1980), {1.0, 1.07, 1.19, 1.105}};
        Daten3.MwstZeitraum[1] = {Code(1, 7, 2020), {1.0, 1.05, 1.16, 1.105}};
        Daten3.MwstZeitraum[2] = {Code(1, 1, 2021), {1.0, 1.07, 1.19, 1.107}};
    }
};

TEST_F(MwstHilfenTest, PeriodOfTheDate) {
    EXPECT_EQ(MwstZeitraumIndex(Code(1, 1, 2020)), 0);
    EXPECT_EQ(MwstZeitraumIndex(Code(30, 6, 2020)), 0);
    EXPECT_EQ(MwstZeitraumIndex(Code(1, 7, 2020)), 1);
    EXPECT_EQ(MwstZeitraumIndex(Code(31, 12, 2020)), 1);
    EXPECT_EQ(MwstZeitraumIndex(Code(1, 1, 2021)), 2);
    EXPECT_EQ(MwstZeitraumIndex(Code(1, 1, 2079)), 2);
    // Before the first entry the first one counts.
    EXPECT_EQ(MwstZeitraumIndex(Code(1, 1, 1979)), 0);
    // The factors in a slot stand in the order Null, Halb, Voll, Sonderm; UFehler has no column
    // and yields 1.0.
    EXPECT_DOUBLE_EQ(MwstFaktor(Code(15, 8, 2020), tU::Voll), 1.16);
    EXPECT_DOUBLE_EQ(MwstFaktor(Code(15, 8, 2021), tU::Halb), 1.07);
    EXPECT_DOUBLE_EQ(MwstFaktor(Code(15, 8, 2021), tU::Null), 1.0);
    EXPECT_DOUBLE_EQ(MwstFaktor(Code(15, 8, 2021), tU::Sonderm), 1.107);
    EXPECT_DOUBLE_EQ(MwstFaktor(Code(15, 8, 2021), tU::UFehler), 1.0);
}

TEST_F(MwstHilfenTest, FullTableIsWalkedToTheEnd) {
    for (int i = 0; i < MwstZeitraeume; ++i)
        Daten3.MwstZeitraum[i] = {Code(1, 1, 2000 + i), {1.0, 1.0, 1.0 + i, 1.0}};
    // With yearly starts from 2000 on, 9 is the last slot, so no unused one follows to end the
    // search. In 2003 slot 3 applies, hence 1.0 + 3 = 4.0.
    EXPECT_EQ(MwstZeitraumIndex(Code(1, 6, 2050)), 9);
    EXPECT_DOUBLE_EQ(MwstFaktor(Code(1, 6, 2003), tU::Voll), 4.0);
}

TEST_F(MwstHilfenTest, NetAndGrossAcrossVatPeriods) {
    struct Fall {
        tDatumscode datum;
        bool rundung;
        double brutto;
        double netto;
    };
    const Fall faelle[] = {
        {Code(15, 3, 2020), false, 119.00, 100.00}, {Code(15, 8, 2020), false, 116.00, 100.00},
        {Code(15, 3, 2021), false, 119.00, 100.00}, {Code(15, 3, 2021), false, -119.00, -100.00},
        {Code(15, 3, 2021), false, 10.00, 8.40},  // 8.4033... cents drop
        {Code(15, 3, 2021), false, 0.01, 0.01},
    };
    for (const Fall& f : faelle) {
        const double faktor = MwstFaktor(f.datum, tU::Voll);
        EXPECT_NEAR(NettoAusBrutto(f.rundung, f.brutto, faktor), f.netto, 1e-9) << f.brutto;
    }
    EXPECT_NEAR(BruttoAusNetto(false, 100.0, MwstFaktor(Code(15, 8, 2020), tU::Voll)), 116.0, 1e-9);
    EXPECT_NEAR(BruttoAusNetto(false, 100.0, 1.19), 119.0, 1e-9);
    EXPECT_NEAR(BruttoAusNetto(false, -100.0, 1.19), -119.0, 1e-9);
    // 8.40 * 1.19 = 9.996 gives 10.00; 0.4999999 of a cent is still dropped.
    EXPECT_NEAR(BruttoAusNetto(false, 8.40, 1.19), 10.00, 1e-9);
    EXPECT_NEAR(BruttoAusNetto(false, 0.50, 1.19), 0.60, 1e-9);  // 59.5 cents go up
}

TEST_F(MwstHilfenTest, RappenRounding) {
    // VAT of 19.03 becomes 19.05.
    EXPECT_NEAR(BruttoAusNetto(true, 100.16, 1.19), 119.21, 1e-9);
    EXPECT_NEAR(BruttoAusNetto(true, -100.16, 1.19), -119.21, 1e-9);
    // The tax is rounded to steps of 0.05, not the total: 119.19 / 1.19 leaves a tax of 19.03,
    // which becomes 19.05, so the net is 100.14.
    EXPECT_NEAR(NettoAusBrutto(true, 119.19, 1.19), 100.14, 1e-9);
    EXPECT_NEAR(NettoAusBrutto(true, -119.19, 1.19), -100.14, 1e-9);
    // 19.02 goes down to 19.00.
    EXPECT_NEAR(BruttoAusNetto(true, 100.10, 1.19), 119.10, 1e-9);
}

TEST_F(MwstHilfenTest, MissingFactorKeepsTheAmountAndSaysSo) {
    EXPECT_DOUBLE_EQ(NettoAusBrutto(false, 119.0, 0.0), 119.0);
    EXPECT_TRUE(MwstHilfen.MwstFaktorFehlt);
    EXPECT_EQ(Schirm.Fehlerzeilen(), 1u);
    EXPECT_TRUE(Schirm.Enthaelt("Mehrwertsteuer ist auf 0 gesetzt"));
    // A usable factor clears the flag again, so it tells about the latest call alone.
    EXPECT_DOUBLE_EQ(NettoAusBrutto(false, 119.0, 1.19), 100.0);
    EXPECT_FALSE(MwstHilfen.MwstFaktorFehlt);
}

TEST_F(MwstHilfenTest, DaysOfTheBookingYearAndDateConversions) {
    Zeitraeume.Buchungsjahr = 2024;
    EXPECT_DOUBLE_EQ(TageImJahr(), 366.0);
    Zeitraeume.Buchungsjahr = 2023;
    EXPECT_DOUBLE_EQ(TageImJahr(), 365.0);
    Zeitraeume.Buchungsjahr = 2000;
    EXPECT_DOUBLE_EQ(TageImJahr(), 366.0);

    // The code is 107 * 500 + 12 * 32 + 31 = 53915, and the way back must give the same number.
    const tZeitpunkt z = DatumZuDateTime(Code(31, 12, 2007));
    EXPECT_EQ(z.Jahr, 2007);
    EXPECT_EQ(z.Monat, 12);
    EXPECT_EQ(z.Tag, 31);
    EXPECT_EQ(DateTimeZuDatum(z), Code(31, 12, 2007));
}

}  // namespace
}  // namespace km
