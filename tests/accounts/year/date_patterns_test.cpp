/*
 * Checks the texts that letter patterns such as TT.MM.JJJJ give for dates and times. The tests
 * first set shared state, the pattern in Datumsmusterstand or the clock and mode in Zeitraeume,
 * then call a formatter. The time formatter reads that clock, so it has to be set before the call.
 */
#include "accounts/year/date_patterns.h"

#include <gtest/gtest.h>

#include "accounts/year/periods.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

// Month and day reach at most 12 * 32 + 31 = 415, below the 500 per year, so years can't overlap:
// 5 March 2024 is 62000 + 96 + 5 = 62101.
tDatumscode Code(std::int32_t tag, std::int32_t monat, std::int32_t jahr) {
    return (jahr - 1900) * 500 + monat * 32 + tag;
}

class DatumsmusterTest : public test::FirmaTest {
  protected:
    void UhrStellen(std::int32_t stunde, std::int32_t minute, std::int32_t sekunde, std::int32_t ms) {
        tZeitpunkt z;
        z.Jahr = 2024;
        z.Monat = 3;
        z.Tag = 5;
        z.Stunde = stunde;
        z.Minute = minute;
        z.Sekunde = sekunde;
        z.Millisekunde = ms;
        // Captured by value, because the clock is read after this method has returned.
        Zeitraeume.Uhr = [z] { return z; };
    }
};

TEST_F(DatumsmusterTest, DateCodesInPatterns) {
    struct Fall {
        const char* muster;
        tDatumscode code;
        const char* erwartet;
    };
    // A single letter drops leading zeros: J gives 5 for 2005 and 0 for 2000. Capitals are
    // replaced even inside words. Code 0 gives question marks only with the empty pattern.
    const Fall faelle[] = {
        {"JJJJ-MM-TT", Code(5, 3, 2024), "2024-03-05"},
        {"T.M.J", Code(5, 3, 2024), "5.3.24"},
        {"TT.MM.JJ", Code(5, 3, 2024), "05.03.24"},
        {"T.M.J", Code(31, 12, 2005), "31.12.5"},
        {"T.M.J", Code(1, 1, 2000), "1.1.0"},
        {"Monat MM", Code(5, 3, 2024), "3onat 03"},
        {"Jahr JJJJ", Code(5, 3, 2024), "24ahr 2024"},
        {"TT.MM.JJJJ", 0, "00.00.1900"},
        {"TT.MM.JJJJ", 3 * 32 + 5, "05.03.1900"},
        {"", Code(5, 3, 2024), "05.03.24"},
        {"", 0, "??.??.??"},
    };
    for (const Fall& f : faelle) {
        Datumsmusterstand.Datumsmuster = f.muster;
        EXPECT_EQ(DatumscodeNachMuster(f.code), f.erwartet) << f.muster;
    }
}

TEST_F(DatumsmusterTest, CalendarDatesInPatterns) {
    tZeitpunkt z;
    z.Jahr = 2024;
    z.Monat = 3;
    z.Tag = 5;
    // The empty pattern shows four year digits here, but two for a date code.
    Datumsmusterstand.Datumsmuster = "";
    EXPECT_EQ(DatumNachMuster(z), "05.03.2024");
    Datumsmusterstand.Datumsmuster = "T. M. JJJJ";
    EXPECT_EQ(DatumNachMuster(z), "5. 3. 2024");
    // Complete-file mode leaves dates alone.
    Zeitraeume.Komplettdatei = true;
    EXPECT_EQ(DatumNachMuster(z), "5. 3. 2024");
}

TEST_F(DatumsmusterTest, TimeOfDayInPatterns) {
    struct Fall {
        std::int32_t h, m, s, ms;
        const char* muster;
        const char* erwartet;
    };
    // Here M is minutes and T milliseconds; CC is hundredths, so 250 ms gives 25.
    const Fall faelle[] = {
        {9, 5, 0, 0, "", "09:05"},
        {9, 5, 0, 0, "H.MM Uhr", "9.05 Uhr"},
        {14, 3, 7, 250, "HH:MM:SS,CC", "14:03:07,25"},
        {14, 3, 7, 7, "TTT", "007"},
        {14, 3, 7, 57, "TTT", "057"},
        {14, 3, 7, 999, "SS.TTT", "07.999"},
        {0, 0, 0, 0, "H:M", "0:0"},
        {23, 59, 0, 0, "HH-MM-SS", "23-59-00"},
    };
    for (const Fall& f : faelle) {
        UhrStellen(f.h, f.m, f.s, f.ms);
        EXPECT_EQ(UhrzeitNachMuster(f.muster), f.erwartet) << f.muster;
    }
}

TEST_F(DatumsmusterTest, CompleteFileModeHidesTheTime) {
    UhrStellen(9, 5, 0, 0);
    Zeitraeume.Komplettdatei = true;
    EXPECT_EQ(UhrzeitNachMuster(""), "XX:XX");
    EXPECT_EQ(UhrzeitNachMuster("HH-MM-SS Uhr"), "XX-XX-XX Uhr");
}

}  // namespace
}  // namespace km
