// The booking years: the range found among the firm directory's names, the current year,
// the "&Jahr" menu's model and the creation of a new year, with recorded hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/bus.h"
#include "gui/years/booking_years.h"

namespace km {
namespace {

// Tests the handling of booking years without windows or disk: the year logic gets a set of hooks,
// and each hook writes its call into the test's own recorder or returns a prepared value. A test
// first queues the answers, then reads the year range from directory names, builds or changes the
// menu, and compares the recorder with the expected calls. The order matters, because questions
// can be asked while the range is still being read.
struct Aufzeichnung {
    std::vector<std::string> Meldungen;  // "1:" or "2:" + text
    std::vector<std::string> Fragen;
    std::vector<bool> Antworten;
    std::vector<std::string> Verzeichnisse;
    bool Anlegbar = true;
    std::vector<int> Jobs;
    std::vector<int> Endstatus;
    std::vector<std::string> Einstellung;  // AktJahr as set
    int Sperrpruefungen = 0;
    int Menueneubau = 0;
    bool JobLaeuft = false;
};

// The hooks capture the recorder by reference, so it must outlive the returned services and the
// years object built from them. The tests declare it first, which destroys it last.
tJahresdienste Dienste(Aufzeichnung& a) {
    tJahresdienste d;
    d.SperrenChecken = [&a] { ++a.Sperrpruefungen; };
    d.AktJahrEinstellung = [&a](const std::string& t) { a.Einstellung.push_back(t); };
    d.Meldung = [&a](const std::string& t, std::int32_t art) { a.Meldungen.push_back(std::to_string(art) + ":" + t); };
    // Answers are used up from the front, one per question. With none queued the reply is "no", so
    // an unexpected question cannot create a year, yet it still shows up in the recorded
    // questions.
    d.Frage = [&a](const std::string& t) {
        a.Fragen.push_back(t);
        if (a.Antworten.empty()) return false;
        const bool ja = a.Antworten.front();
        a.Antworten.erase(a.Antworten.begin());
        return ja;
    };
    d.JobLaeuft = [&a] { return a.JobLaeuft; };
    d.NutzerdatenverzeichnisEinrichten = [] { return true; };
    // A fixed calendar year keeps the expected texts and directory names independent of the day
    // the tests run.
    d.HeutigesJahr = [] { return 2026; };
    // The name is recorded before the result is returned, so an attempt that fails is recorded
    // too.
    d.VerzeichnisAnlegen = [&a](const std::string& n) {
        a.Verzeichnisse.push_back(n);
        return a.Anlegbar;
    };
    d.MenuepunkteNeuAnlegen = [&a] { ++a.Menueneubau; };
    d.VerarbeitenStarten = [&a](std::uint8_t m) { a.Jobs.push_back(m); };
    d.Beenden = [&a](int s) { a.Endstatus.push_back(s); };
    return d;
}

// The years of the menu, the checked ones marked with '*'.
std::string Menue(const tBuchungsjahre& j) {
    std::string r;
    for (const tJahrmenuepunkt& p : j.Jahrmenue()) {
        r += p.Beschriftung + (p.Markiert ? "*" : "") + " ";
        // Checked here for each item, so every test that renders the menu also verifies the item
        // names, such as "Jahr_2026" for the caption "2026".
        EXPECT_EQ(p.Name, "Jahr_" + p.Beschriftung);
    }
    return r;
}

TEST(Buchungsjahre, DirectoryNamesGiveTheYears) {
    struct Fall {
        const char* name;
        std::int32_t jahr;
    };
    // Two digits fall into 1980 to 2079: "79" gives 2079, "80" gives 1980. Four digits must lie in
    // the same span, so "1975" and "2080" give 0, the value for "no year". Signs, blanks and
    // letters give 0 as well, and so does a long run of zeros before 25, although its number would
    // be in range.
    const Fall faelle[] = {{"98", 1998}, {"05", 2005}, {"2010", 2010}, {"79", 2079}, {"80", 1980}, {"00", 2000},
                           {"1975", 0},  {"2080", 0},  {"abc", 0},     {"", 0},     {"2a", 0},    {"-5", 0},
                           {"25 ", 0},   {"0000000000025", 0}};
    for (const Fall& f : faelle) EXPECT_EQ(JahrAusVerzeichnisname(f.name), f.jahr) << f.name;
    EXPECT_EQ(JahrVerzeichnisname(2026), "26");
    EXPECT_EQ(JahrVerzeichnisname(1998), "98");
}

TEST(Buchungsjahre, RangeAndCurrentYearFromTheFirmDirectory) {
    Aufzeichnung a;
    tBuchungsjahre j(Dienste(a));
    ASSERT_TRUE(j.JahreszahlenHolen({"98", "05", "2010", "1975", "abc", "KONTPLAN", "STANDARD.KMU"}, ""));
    // "1975" is a number but no valid year; if it counted, the range would begin there instead of
    // at 1998.
    EXPECT_EQ(j.ErstesJahr, 1998);
    EXPECT_EQ(j.LetztesJahr, 2010);
    // Without a stored current year the last one is current.
    EXPECT_EQ(j.AktJahr, 2010);
    EXPECT_TRUE(a.Meldungen.empty());

    // A stored year before the range is clamped into it when it is made current.
    tBuchungsjahre k(Dienste(a));
    ASSERT_TRUE(k.JahreszahlenHolen({"08", "09", "10", "11", "12"}, "07"));
    k.JahrmenueAufbauen();
    // The stored "07" means 2007, one year before the first directory, so building the menu moves
    // it up to 2008 and stores "08" as the new setting.
    EXPECT_EQ(k.AktJahr, 2008);
    EXPECT_EQ(k.AktJahrText, "08");
    // Both year objects write into the same recorder, so only the last entry is looked at.
    EXPECT_EQ(a.Einstellung.back(), "08");
    EXPECT_EQ(Menue(k), "2008* 2009 2010 2011 2012 ");
    EXPECT_GE(a.Sperrpruefungen, 1);

    // A stored year that is no number leaves the choice to the clamp as well.
    tBuchungsjahre m(Dienste(a));
    ASSERT_TRUE(m.JahreszahlenHolen({"24", "25"}, "x5"));
    m.JahrmenueAufbauen();
    // An unreadable stored year ends at the first year, 2024, whereas an empty one selects the
    // last.
    EXPECT_EQ(m.AktJahr, 2024);
}

TEST(Buchungsjahre, TheMenuHoldsEveryYearOfAWideRange) {
    // A range wider than any fixed table: 1980 to 2079, one item each, the last current.
    Aufzeichnung a;
    tBuchungsjahre j(Dienste(a));
    ASSERT_TRUE(j.JahreszahlenHolen({"80", "79"}, ""));
    j.JahrmenueAufbauen();
    // Only two directories are named, but the gap between them is filled: 2079 - 1980 + 1 = 100
    // items.
    ASSERT_EQ(j.Jahrmenue().size(), 100u);
    EXPECT_EQ(j.Jahrmenue().front().Name, "Jahr_1980");
    EXPECT_EQ(j.Jahrmenue().back().Name, "Jahr_2079");
    EXPECT_TRUE(j.Jahrmenue().back().Markiert);
    EXPECT_EQ(j.AktJahrText, "79");
    // An item is made once per year.
    j.MenuepunktJahrErzeugen(2000);
    // 2000 already lies in the range, so the extra call must not add a 101st item.
    EXPECT_EQ(j.Jahrmenue().size(), 100u);
}

TEST(Buchungsjahre, SwitchingMovesTheCheckMark) {
    Aufzeichnung a;
    tBuchungsjahre j(Dienste(a));
    ASSERT_TRUE(j.JahreszahlenHolen({"23", "24", "25"}, "25"));
    j.JahrmenueAufbauen();
    EXPECT_EQ(Menue(j), "2023 2024 2025* ");
    // Building the menu may have checked the lock already, so the test compares with this count
    // rather than with zero.
    const int vorher = a.Sperrpruefungen;
    j.AktJahrSetzen(2023, true);
    EXPECT_EQ(Menue(j), "2023* 2024 2025 ");
    EXPECT_EQ(a.Einstellung.back(), "23");
    // Every change checks the booking-file lock first.
    EXPECT_EQ(a.Sperrpruefungen, vorher + 1);
    // Beyond the range: the nearest year.
    j.AktJahrSetzen(2031, true);
    EXPECT_EQ(Menue(j), "2023 2024 2025* ");
    // Without menu the check marks stay as they are.
    j.AktJahrSetzen(2024, false);
    EXPECT_EQ(j.AktJahr, 2024);
    EXPECT_EQ(Menue(j), "2023 2024 2025* ");
}

TEST(Buchungsjahre, NewYearAfterTheLastStartsTheCarryForward) {
    Aufzeichnung a;
    tBuchungsjahre j(Dienste(a));
    ASSERT_TRUE(j.JahreszahlenHolen({"24", "25"}, "24"));
    j.JahrmenueAufbauen();
    a.Antworten = {true};
    EXPECT_TRUE(j.NeuesJahrAnlegen());
    ASSERT_EQ(a.Fragen.size(), 1u);
    EXPECT_EQ(a.Fragen[0],
              "KALMOREN legt ein neues Verzeichnis f\xFCr das Buchungsjahr 2026 (Verzeichnisname 26) an. Wollen Sie "
              "das wirklich?");
    EXPECT_EQ(a.Verzeichnisse, std::vector<std::string>{"26"});
    // The new year follows the last one, 2025 + 1, even though 2024 was the current year; the
    // range grows and the new year becomes current.
    EXPECT_EQ(j.LetztesJahr, 2026);
    EXPECT_EQ(j.AktJahr, 2026);
    EXPECT_EQ(Menue(j), "2024 2025 2026* ");
    EXPECT_EQ(a.Einstellung.back(), "26");
    EXPECT_EQ(a.Jobs, std::vector<int>{9});
    EXPECT_EQ(a.Menueneubau, 1);

    // "Nein": nothing changes, and the current year keeps its check mark.
    a.Antworten = {false};
    EXPECT_FALSE(j.NeuesJahrAnlegen());
    EXPECT_EQ(j.LetztesJahr, 2026);
    EXPECT_EQ(Menue(j), "2024 2025 2026* ");
    // The one job is still that of the first creation; a refusal starts no second one.
    EXPECT_EQ(a.Jobs.size(), 1u);
}

TEST(Buchungsjahre, NewYearRefusedWhileAJobRuns) {
    Aufzeichnung a;
    tBuchungsjahre j(Dienste(a));
    ASSERT_TRUE(j.JahreszahlenHolen({"25"}, "25"));
    a.JobLaeuft = true;
    // A "yes" is waiting, so the refusal can only come from the running job and not from an empty
    // answer queue.
    a.Antworten = {true};
    EXPECT_FALSE(j.NeuesJahrAnlegen());
    EXPECT_EQ(a.Meldungen, std::vector<std::string>{std::string("2:") + VerarbeitungLaeuftText});
    EXPECT_TRUE(a.Fragen.empty());
    EXPECT_TRUE(a.Verzeichnisse.empty());
    EXPECT_EQ(j.LetztesJahr, 2025);
}

TEST(Buchungsjahre, AYearThatCannotBeMadeLeavesTheRange) {
    Aufzeichnung a;
    tBuchungsjahre j(Dienste(a));
    ASSERT_TRUE(j.JahreszahlenHolen({"24", "25"}, "25"));
    j.JahrmenueAufbauen();
    a.Anlegbar = false;
    // The user agrees here, so the failing directory is the only reason to stop. Range, current
    // year and check mark must then stay at 2025.
    a.Antworten = {true};
    EXPECT_FALSE(j.NeuesJahrAnlegen());
    EXPECT_EQ(a.Meldungen, std::vector<std::string>{"1:Es konnte kein Verzeichnis 26 neu angelegt werden!"});
    EXPECT_EQ(j.LetztesJahr, 2025);
    EXPECT_EQ(j.AktJahr, 2025);
    EXPECT_EQ(Menue(j), "2024 2025* ");
    EXPECT_TRUE(a.Jobs.empty());
    EXPECT_EQ(a.Menueneubau, 0);

    // Without a user-data directory nothing is asked.
    Aufzeichnung b;
    // The hook is replaced before the services are handed to the years object.
    tJahresdienste d = Dienste(b);
    d.NutzerdatenverzeichnisEinrichten = [] { return false; };
    tBuchungsjahre k(d);
    ASSERT_TRUE(k.JahreszahlenHolen({"25"}, ""));
    EXPECT_FALSE(k.NeuesJahrAnlegen());
    EXPECT_EQ(b.Meldungen, std::vector<std::string>{"2:Es wurde kein neues Jahresverzeichnis angelegt."});
    // An unanswered question would also return false, so only the empty list proves that the
    // attempt stopped before asking.
    EXPECT_TRUE(b.Fragen.empty());
}

TEST(Buchungsjahre, FirstYearOfAFirmWithoutYears) {
    // "Ja" at once: this calendar year is the only one, and nothing is carried forward.
    {
        Aufzeichnung a;
        tBuchungsjahre j(Dienste(a));
        // Must be queued before the call below, which asks its question while it looks for years.
        a.Antworten = {true};
        EXPECT_TRUE(j.JahreszahlenHolen({"KONTPLAN"}, ""));
        ASSERT_EQ(a.Meldungen.size(), 1u);
        EXPECT_EQ(a.Meldungen[0], "2:" + std::string(KeinJahresverzeichnisText));
        ASSERT_EQ(a.Fragen.size(), 1u);
        EXPECT_NE(a.Fragen[0].find("Buchungsjahr 2026 (Verzeichnisname 26)"), std::string::npos);
        EXPECT_NE(a.Fragen[0].find("ein Verzeichnis f\xFCr Jahr 2025 anzulegen."), std::string::npos);
        EXPECT_EQ(j.ErstesJahr, 2026);
        EXPECT_EQ(j.LetztesJahr, 2026);
        // The menu is already filled here without a separate call to build it.
        EXPECT_EQ(Menue(j), "2026* ");
        EXPECT_TRUE(a.Jobs.empty());
    }
    // "Nein", then "Ja" for the year before.
    {
        Aufzeichnung a;
        tBuchungsjahre j(Dienste(a));
        // The first answer refuses 2026, the second accepts 2025, the calendar year less one.
        a.Antworten = {false, true};
        EXPECT_TRUE(j.JahreszahlenHolen({}, ""));
        ASSERT_EQ(a.Fragen.size(), 2u);
        EXPECT_EQ(a.Fragen[1],
                  "KALMOREN legt ein neues Verzeichnis f\xFCr das Buchungsjahr 2025 (Verzeichnisname 25) an. Wollen "
                  "Sie das wirklich?");
        EXPECT_EQ(a.Verzeichnisse, std::vector<std::string>{"25"});
        EXPECT_EQ(j.ErstesJahr, 2025);
        EXPECT_EQ(j.LetztesJahr, 2025);
        EXPECT_EQ(Menue(j), "2025* ");
    }
    // Refusing both ends the program as a failed start.
    {
        Aufzeichnung a;
        tBuchungsjahre j(Dienste(a));
        a.Antworten = {false, false};
        EXPECT_FALSE(j.JahreszahlenHolen({}, ""));
        // The hook only records the status and returns, so the call still comes back, with false
        // and an empty range.
        EXPECT_EQ(a.Endstatus, std::vector<int>{1});
        ASSERT_EQ(a.Meldungen.size(), 3u);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(a.Meldungen[1].rfind("1:KALMOREN muss beendet werden!", 0), 0u);
        EXPECT_EQ(a.Meldungen[2].rfind("2:Bitte legen Sie selbst ein Verzeichnis", 0), 0u);
        EXPECT_TRUE(a.Verzeichnisse.empty());
        EXPECT_TRUE(j.Leer());
    }
}

TEST(Buchungsjahre, CopyCommandNeedsAFollowingYear) {
    Aufzeichnung a;
    tBuchungsjahre j(Dienste(a));
    ASSERT_TRUE(j.JahreszahlenHolen({"24", "25"}, "24"));
    j.JahrmenueAufbauen();
    // With 2024 current, the following year 2025 exists and the check passes silently. Once 2025
    // is current, 2026 is missing and the check refuses with a message.
    EXPECT_TRUE(j.EBnachABPruefen());
    EXPECT_TRUE(a.Meldungen.empty());
    j.AktJahrSetzen(2025, true);
    EXPECT_FALSE(j.EBnachABPruefen());
    EXPECT_EQ(a.Meldungen, std::vector<std::string>{"1:Es ist gar kein Buchungsjahr 2026 eingerichtet! Alter "
                                                    "Endbestand konnte nicht kopiert werden."});
}

}  // namespace
}  // namespace km
