/*
 * Checks the table of named periods and the dates derived from it: the session period, the
 * business year, the current period and today's texts. The tests write their input into the shared
 * state in Zeitraeume, Daten and Ausgabe, call a function and read the results back from that
 * state. Looking up a reserved name can recalculate its entry, so a lookup is more than a search.
 * ZeitraumInit builds on the year entry that ZeitraumJahrInit finds or creates, and fails when
 * there is no room for it.
 */
#include "accounts/year/periods.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "accounts/year/filing_period_kind.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/files/output_files.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

tDatumscode Code(std::int32_t tag, std::int32_t monat, std::int32_t jahr) {
    return (jahr - 1900) * 500 + monat * 32 + tag;
}

class PeriodenTest : public test::FirmaTest {
  protected:
    // Freezes the clock at the given moment, noon unless told otherwise. Texts and codes that were
    // already stored don't follow it; TagesdatumSetzen has to run again.
    void UhrStellen(std::int32_t jahr, std::int32_t monat, std::int32_t tag, std::int32_t stunde = 12,
                    std::int32_t minute = 0) {
        tZeitpunkt z;
        z.Jahr = jahr;
        z.Monat = monat;
        z.Tag = tag;
        z.Stunde = stunde;
        z.Minute = minute;
        Zeitraeume.Uhr = [z] { return z; };
    }
};

TEST_F(PeriodenTest, ReservedNamesIgnoreCaseUserNamesDoNot) {
    // Both limits are day codes without a year: 33 is 1 * 32 + 1, 1 January, and 3 * 32 + 31 = 127
    // is 31 March.
    Zeitraeume.Zeitraumtabelle[3] = {"Q1", 33, 3 * 32 + 31};
    EXPECT_EQ(ZeitraumNummer("sitzung"), ZeitraumSitzung);
    EXPECT_EQ(ZeitraumNummer("Sitzung"), ZeitraumSitzung);
    EXPECT_EQ(ZeitraumNummer("skriptaktuell"), ZeitraumSkriptaktuell);
    EXPECT_EQ(ZeitraumNummer("Q1"), 3);
    EXPECT_EQ(ZeitraumNummer("q1"), -1);
    EXPECT_EQ(ZeitraumNummer(""), -1);
    EXPECT_EQ(ZeitraumNummer("Unbekannt"), -1);
}

TEST_F(PeriodenTest, FilingPeriodsAreComputedOnEveryLookup) {
    std::vector<int> berechnet;
    // Records the index and the requested kind together, as they are at the moment of the call.
    // The kind must therefore be set before the calculation starts, or the recorded numbers would
    // be wrong.
    Zeitraeume.VoranmeldungszeitraumBerechnen = [&](int i) { berechnet.push_back(i * 10 + UstZeitraumartAngefragt); };
    EXPECT_EQ(ZeitraumNummer("UStVoranmeldung"), ZeitraumUstVoranmeldung);
    EXPECT_EQ(ZeitraumNummer("LSTVORANMELDUNG"), ZeitraumLstVoranmeldung);
    EXPECT_EQ(ZeitraumNummer("USTVORANMELDUNG"), ZeitraumUstVoranmeldung);
    EXPECT_EQ(ZeitraumNummer("UStMonat"), ZeitraumUstVoranmeldung);
    EXPECT_EQ(ZeitraumNummer("USTQUARTAL"), ZeitraumUstVoranmeldung);
    // Five lookups give five entries, so the repeated USTVORANMELDUNG isn't answered from an
    // earlier result. The plain name, the month and the quarter share one table entry and differ
    // only in the kind: 289, 290 and 291.
    EXPECT_EQ(berechnet, (std::vector<int>{289, 279, 289, 290, 291}));
}

TEST_F(PeriodenTest, SessionPeriodByLength) {
    struct Fall {
        std::uint8_t periode;
        tDatumscode letzte;
        tDatumscode anfang;
        tDatumscode ende;
    };
    // Lengths 1 to 7 stand for one week, two weeks, a month, two months, a quarter, a half-year
    // and a year. Longer blocks are counted from January, so two months starting in May are May
    // and June, never April and May. Two-week blocks pair the weeks counted from the year's first
    // Monday: 17 and 24 January 2024 lie in weeks 3 and 4 and share a block, while 10 January lies
    // in week 2 and belongs to the block before.
    const Fall faelle[] = {
        {5, Code(14, 5, 2024), Code(1, 4, 2024), Code(30, 6, 2024)},
        {6, Code(14, 5, 2024), Code(1, 1, 2024), Code(30, 6, 2024)},
        {6, Code(1, 7, 2024), Code(1, 7, 2024), Code(31, 12, 2024)},
        {4, Code(14, 5, 2024), Code(1, 5, 2024), Code(30, 6, 2024)},
        {4, Code(29, 2, 2024), Code(1, 1, 2024), Code(29, 2, 2024)},
        {3, Code(14, 2, 2023), Code(1, 2, 2023), Code(28, 2, 2023)},
        {7, Code(14, 5, 2024), Code(1, 1, 2024), Code(31, 12, 2024)},
        // 2024 starts on a Monday: 17 January lies in week 3 (15 to 21 January).
        {1, Code(17, 1, 2024), Code(15, 1, 2024), Code(21, 1, 2024)},
        {2, Code(17, 1, 2024), Code(15, 1, 2024), Code(28, 1, 2024)},
        {2, Code(24, 1, 2024), Code(15, 1, 2024), Code(28, 1, 2024)},
        {2, Code(10, 1, 2024), Code(1, 1, 2024), Code(14, 1, 2024)},
        // A Sunday ends its week.
        {1, Code(21, 1, 2024), Code(15, 1, 2024), Code(21, 1, 2024)},
        // 2023 starts on a Sunday, its first Monday is 2 January; weeks end in the next year.
        {1, Code(2, 1, 2023), Code(2, 1, 2023), Code(8, 1, 2023)},
        {1, Code(31, 12, 2023), Code(25, 12, 2023), Code(31, 12, 2023)},
        // A day before the year's first Monday belongs to the week that ends before it.
        {1, Code(1, 1, 2023), Code(26, 12, 2022), Code(1, 1, 2023)},
        {2, Code(1, 1, 2023), Code(19, 12, 2022), Code(1, 1, 2023)},
        // The last week of 2024 runs into 2025; its days in 2025 find the same week.
        {1, Code(31, 12, 2024), Code(30, 12, 2024), Code(5, 1, 2025)},
        {1, Code(5, 1, 2025), Code(30, 12, 2024), Code(5, 1, 2025)},
    };
    for (const Fall& f : faelle) {
        Daten.Sitzungsperiode = f.periode;
        Zeitraeume.LetztesBuchungsdatum = f.letzte;
        // The lookup itself calculates the session entry from the two values set above; without it
        // the table would still hold the previous case.
        ASSERT_EQ(ZeitraumNummer("SITZUNG"), ZeitraumSitzung);
        const auto& e = Zeitraeume.Zeitraumtabelle[ZeitraumSitzung];
        EXPECT_EQ(e.Name, "SITZUNG");
        // Compared as text so that a failure shows readable dates instead of codes.
        EXPECT_EQ(DatumZuTTMMJJJJ(e.Anfang), DatumZuTTMMJJJJ(f.anfang))
            << "Periode " << int(f.periode) << " " << DatumZuTTMMJJJJ(f.letzte);
        EXPECT_EQ(DatumZuTTMMJJJJ(e.Ende), DatumZuTTMMJJJJ(f.ende))
            << "Periode " << int(f.periode) << " " << DatumZuTTMMJJJJ(f.letzte);
    }
}

TEST_F(PeriodenTest, SessionWithoutBookingsIsEmptyAndUnknownLengthKeepsEntry) {
    Zeitraeume.LetztesBuchungsdatum = 0;
    SitzungszeitraumBerechnen();
    EXPECT_EQ(Zeitraeume.Zeitraumtabelle[ZeitraumSitzung].Anfang, 0);
    EXPECT_EQ(Zeitraeume.Zeitraumtabelle[ZeitraumSitzung].Ende, 0);

    // 111 and 222 are mere markers: an unknown length must leave the entry as it was, whereas a
    // missing booking date clears it to 0.
    Zeitraeume.Zeitraumtabelle[ZeitraumSitzung] = {"SITZUNG", 111, 222};
    Daten.Sitzungsperiode = 0;
    Zeitraeume.LetztesBuchungsdatum = Code(3, 3, 2024);
    SitzungszeitraumBerechnen();
    EXPECT_EQ(Zeitraeume.Zeitraumtabelle[ZeitraumSitzung].Anfang, 111);
    EXPECT_EQ(Zeitraeume.Zeitraumtabelle[ZeitraumSitzung].Ende, 222);
}

TEST_F(PeriodenTest, YearEntryIsCreatedOnceAndFoundAgain) {
    // The base is the year part of a date code alone, 124 * 500 = 62000 for 2024. Adding 33 for 1
    // January gives 62033, the expected start.
    Zeitraeume.Jahresbasis = 124 * 500;
    ASSERT_TRUE(ZeitraumJahrInit());
    const std::int32_t i = ZeitraumNummer("Jahr");
    ASSERT_GT(i, 0);
    EXPECT_LT(i, ZeitraumSkriptaktuell);  // never a slot the system fills itself
    EXPECT_EQ(Zeitraeume.JahrAnfang, Code(1, 1, 2024));
    EXPECT_EQ(Zeitraeume.JahrEnde, Code(31, 12, 2024));
    // ZeitraumInit sets up the year entry too. If each call took a new slot, the count below would
    // rise and the table could fill up.
    for (int k = 0; k < 40; ++k) ASSERT_TRUE(ZeitraumInit());
    int jahre = 0;
    for (const auto& e : Zeitraeume.Zeitraumtabelle)
        if (e.Name == "Jahr") ++jahre;
    EXPECT_EQ(jahre, 1);
    EXPECT_EQ(ZeitraumNummer("Jahr"), i);
}

TEST_F(PeriodenTest, BusinessYearRunsIntoNextCalendarYear) {
    // The limits carry no year. 30 June (222) comes before 1 July (225), so the end belongs to the
    // year after the base: 61500 + 225 for the start, but 62000 + 222 for the end.
    Zeitraeume.Zeitraumtabelle[1] = {"Jahr", TTMMZuTagescode("01.07"), TTMMZuTagescode("30.06")};
    Zeitraeume.Jahresbasis = 123 * 500;
    ASSERT_TRUE(ZeitraumJahrInit());
    EXPECT_EQ(Zeitraeume.JahrAnfang, Code(1, 7, 2023));
    EXPECT_EQ(Zeitraeume.JahrEnde, Code(30, 6, 2024));
}

TEST_F(PeriodenTest, YearEntryWithAbsoluteDates) {
    // These limits already contain their year, so the base must not be added a second time. The
    // entry sits in slot 2 to show that it is found by name, not by place.
    Zeitraeume.Zeitraumtabelle[2] = {"Jahr", Code(1, 4, 2024), Code(31, 3, 2025)};
    Zeitraeume.Jahresbasis = 124 * 500;
    ASSERT_TRUE(ZeitraumJahrInit());
    EXPECT_EQ(Zeitraeume.JahrAnfang, Code(1, 4, 2024));
    EXPECT_EQ(Zeitraeume.JahrEnde, Code(31, 3, 2025));
}

TEST_F(PeriodenTest, FullTableStopsTheRunWithAnError) {
    for (int k = 1; k < ZeitraumAnzahl; ++k) Zeitraeume.Zeitraumtabelle[k].Name = "Z" + std::to_string(k);
    // A free entry 0 does not help.
    EXPECT_FALSE(ZeitraumJahrInit());
    EXPECT_TRUE(Schirm.Enthaelt(std::string("Fehler: zu viele Zeiträume definiert."_cp)));
    EXPECT_EQ(Schirm.Fehlerzeilen(), 1u);
    EXPECT_FALSE(Schirm.VerarbeitungOk);
    // The failure is passed on by the wider initialisation as well. This call comes last because
    // the error lines have already been counted.
    EXPECT_FALSE(ZeitraumInit());
}

// The slots from ZeitraumSkriptaktuell upwards stay free here, yet creating the year must fail
// rather than use one, and must leave their names empty.
TEST_F(PeriodenTest, ReservedEntriesAreNotTakenForTheYear) {
    for (int k = 1; k < ZeitraumSkriptaktuell; ++k)
        Zeitraeume.Zeitraumtabelle[k].Name = "Z" + std::to_string(k);
    EXPECT_FALSE(ZeitraumJahrInit());
    for (int k = ZeitraumSkriptaktuell; k < ZeitraumAnzahl; ++k)
        EXPECT_TRUE(Zeitraeume.Zeitraumtabelle[k].Name.empty());
}

TEST_F(PeriodenTest, InitMakesTheWholeYearCurrent) {
    Zeitraeume.Jahresbasis = 124 * 500;
    // Leftovers of an earlier period, including the counter below, which the initialisation has to
    // replace or clear.
    Zeitraeume.ZeitraumName = "Q1";
    Ausgabe.AusgabeZeitraumName = "Q1";
    Ausgabe.GanzesJahr = false;
    Zeitraeume.AnzahlMwst[3] = 7;
    Daten.Sitzungsperiode = 3;
    Zeitraeume.LetztesBuchungsdatum = Code(14, 5, 2024);
    ASSERT_TRUE(ZeitraumInit());
    EXPECT_EQ(Zeitraeume.ZeitraumAnfang, Code(1, 1, 2024));
    EXPECT_EQ(Zeitraeume.ZeitraumEnde, Code(31, 12, 2024));
    EXPECT_EQ(Zeitraeume.ZeitraumName, "Jahr");
    EXPECT_EQ(Ausgabe.AusgabeZeitraumName, "");
    EXPECT_TRUE(Ausgabe.GanzesJahr);
    EXPECT_EQ(Zeitraeume.AnzahlMwst[3], 0);
    EXPECT_EQ(Zeitraeume.SitzungszeitraumIndex, ZeitraumSitzung);
    EXPECT_EQ(Zeitraeume.Zeitraumtabelle[ZeitraumSitzung].Anfang, Code(1, 5, 2024));
    // Both ends count, and 2024 is a leap year.
    EXPECT_EQ(ZeitraumTage(), 366);
}

TEST_F(PeriodenTest, DaysOfThePeriod) {
    // 28 days of February plus 1 March make 29. Subtracting the codes would give 32, since every
    // month takes up 32 numbers whatever its length.
    Zeitraeume.ZeitraumAnfang = Code(1, 2, 2023);
    Zeitraeume.ZeitraumEnde = Code(1, 3, 2023);
    EXPECT_EQ(ZeitraumTage(), 29);
    // An open end or a missing start has no length, so the result is 0 rather than a huge number.
    Zeitraeume.ZeitraumEnde = DatumUltimo;
    EXPECT_EQ(ZeitraumTage(), 0);
    Zeitraeume.ZeitraumAnfang = 0;
    Zeitraeume.ZeitraumEnde = Code(1, 3, 2023);
    EXPECT_EQ(ZeitraumTage(), 0);
}

TEST_F(PeriodenTest, BookingYearFromDirectoryName) {
    struct Fall {
        const char* name;
        const char* text;
        std::int32_t jahr;
    };
    // Two digits from 80 up mean 19xx and those below mean 20xx, so 80 gives 1980 and 79 gives
    // 2079. The names without a year come last, so they also show that the year and text of the
    // case before are cleared.
    const Fall faelle[] = {{"24", "2024", 2024},       {"23", "2023", 2023}, {"99", "1999", 1999},
                           {"80", "1980", 1980},       {"79", "2079", 2079}, {"00", "2000", 2000},
                           {"Jahr2025", "2025", 2025}, {"abc", "", 0},       {"7a", "", 0}};
    for (const Fall& f : faelle) {
        std::filesystem::create_directories(Firma / f.name);
        // The function takes no argument and reads the working directory, so it has to be changed
        // before the call.
        std::filesystem::current_path(Firma / f.name);
        EXPECT_EQ(BuchungsjahrAusVerzeichnis(), f.jahr) << f.name;
        EXPECT_EQ(Zeitraeume.BuchungsjahrText, f.text) << f.name;
        EXPECT_EQ(Zeitraeume.Buchungsjahr, f.jahr) << f.name;
    }
}

TEST_F(PeriodenTest, TodaysTextsAndCodes) {
    UhrStellen(2025, 1, 5);
    // Works before TagesdatumSetzen has run, as it takes the date from the clock.
    EXPECT_EQ(Datumsstempel('-'), "05-01-2025");
    TagesdatumSetzen();
    EXPECT_EQ(Zeitraeume.HeuteText, "05.01.2025");
    EXPECT_EQ(Zeitraeume.HeuteKurz, "05.01.25");
    EXPECT_EQ(Zeitraeume.HeuteJahr, 2025);
    EXPECT_EQ(Zeitraeume.HeuteDatumscode, Code(5, 1, 2025));
    // In January the previous month lies in the year before; the March date below checks the leap
    // day.
    EXPECT_EQ(Zeitraeume.VormonatsEnde, Code(31, 12, 2024));

    UhrStellen(2024, 3, 17);
    TagesdatumSetzen();
    EXPECT_EQ(Zeitraeume.VormonatsEnde, Code(29, 2, 2024));
    EXPECT_EQ(Zeitraeume.HeuteText, "17.03.2024");
}

TEST_F(PeriodenTest, CompleteFileModeHidesDigitsButKeepsCodes) {
    UhrStellen(2025, 11, 23);
    Zeitraeume.Komplettdatei = true;
    TagesdatumSetzen();
    EXPECT_EQ(Zeitraeume.HeuteText, "XX.XX.XXXX");
    EXPECT_EQ(Zeitraeume.HeuteKurz, "XX.XX.XX");
    // Only the texts are masked; calculations still get the real date.
    EXPECT_EQ(Zeitraeume.HeuteDatumscode, Code(23, 11, 2025));
}

TEST_F(PeriodenTest, SystemClockGivesAPlausibleToday) {
    // No clock is set in this test, so only wide limits can be checked.
    const tZeitpunkt jetzt = JetztLesen();
    EXPECT_GE(jetzt.Jahr, 2020);
    EXPECT_GE(jetzt.Monat, 1);
    EXPECT_LE(jetzt.Monat, 12);
    EXPECT_GE(jetzt.Millisekunde, 0);
    EXPECT_LT(jetzt.Millisekunde, 1000);
}

}  // namespace
}  // namespace km
