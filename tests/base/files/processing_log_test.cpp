/*
 * Reads input files line by line and checks the log that is kept of them on the side: its
 * directory, its headers, its split into continuation files and its behaviour when it cannot be
 * written. The global Protokoll and Daten hold the settings, which must stand before the input
 * file is opened. Lesen drives a whole run and waits for the log at its end, so the tests may look
 * at the finished files straight afterwards. Messages are looked up in Schirm.
 */
#include "base/files/processing_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/settings/firm_settings.h"
#include "base/files/input_files.h"
#include "base/logic/thread_policy.h"
#include "support/file_size_limit.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

namespace fs = std::filesystem;

class ProtokollTest : public test::FirmaTest {
  protected:
    // Function 5 gives one directory per year, such as Protok/2024. The settings follow the base
    // set-up, so that it cannot overwrite them.
    void SetUp() override {
        FirmaTest::SetUp();
        Protokoll.ProtokollAktiv = true;
        Daten.Protokollfunktion = 5;
    }
    static void Lesen(const std::string& name, tEditortyp art = Edtyp::Buchungsdatei) {
        tkml::resetdat(art, name);
        // The top of the input stack is looked up again in each pass, because reading a line may
        // open an insert, return from one or leave no file at all.
        while (Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende) {
            ZeileLesen(Eingabe.Eingabestapel);
            // An abort leaves at once, without the closing and the waiting below.
            if (EingabeAbbruchPruefen()) return;
        }
        if (Eingabe.Eingabestapel) Eingabe.Eingabestapel->Schliessen(true);
        // as at the end of a run
        ProtokollAbwarten();
    }
    // Built anew at each call, so it follows a change of Daten.Protokollfunktion within a test.
    fs::path LogVerzeichnis() { return Jahr / ProtokollDateinameBilden(); }
};

TEST_F(ProtokollTest, Zeitraumtexte) {
    // The weekday counts from Monday as 1, so 4 is Thursday, 7 March 2024. Function 1 names the
    // day, 2 the week, 3 the month, 4 the quarter and 5 the year; 0 adds no subdirectory, and the
    // unknown 9 gets a fixed text instead of an error.
    struct Fall {
        int funktion, tag, monat, jahr, wochentag;
        std::string erwartet;
    } faelle[] = {
        {1, 7, 3, 2024, 4, "Protok/07_03_2024"},
        {2, 7, 3, 2024, 4, "Protok/KW10_2024"},
        {3, 7, 3, 2024, 4, "Protok/Mrz_2024"},
        {4, 7, 3, 2024, 4, "Protok/I_2024"},
        {4, 1, 4, 2024, 1, "Protok/II_2024"},
        {4, 24, 12, 2024, 2, "Protok/IV_2024"},
        {5, 7, 3, 2024, 4, "Protok/2024"},
        {0, 7, 3, 2024, 4, "Protok"},
        {9, 7, 3, 2024, 4, "Protok/Unbekannte_Zeitangabe"},
    };
    for (const auto& f : faelle) {
        Daten.Protokollfunktion = static_cast<std::uint8_t>(f.funktion);
        // The date is passed in full, so the result does not depend on the day of the test run.
        EXPECT_EQ(ProtokollDateinameBilden(f.tag, f.monat, f.jahr, f.wochentag), f.erwartet) << f.funktion;
    }
}

TEST_F(ProtokollTest, EinschubStehtMitKopfUndFortsetzungImProtokollDerAeusserenDatei) {
    DateiSchreiben("AUSSEN.TXT", "a1\r\n.FI INNEN.TXT\r\na3\r\n");
    DateiSchreiben("INNEN.TXT", "i1\r\ni2\r\n");
    Lesen("AUSSEN.TXT");
    EXPECT_FALSE(fs::exists(LogVerzeichnis() / "INNEN.TXT"));
    std::string log = DateiLesen(LogVerzeichnis() / "AUSSEN.TXT");
    std::vector<std::string> zeilen;
    for (std::size_t p = 0; p < log.size();) {
        auto e = log.find('\n', p);
        zeilen.push_back(log.substr(p, e - p));
        p = e + 1;
    }
    // Three lines of header, a1, four lines of header for the insert, i1 and i2, three lines for
    // the continuation and a3 make 14. ASSERT, because the checks below index up to 13.
    ASSERT_EQ(zeilen.size(), 14u) << log;
    EXPECT_EQ(zeilen[0].substr(0, 4), "//==");
    // The frame is as wide as the text line inside it, whose length depends on the path of the
    // test directory; hence lengths are compared with each other and not with a number.
    EXPECT_EQ(zeilen[0].size(), zeilen[1].size());
    EXPECT_EQ(zeilen[1].rfind("//    Datei ", 0), 0u);
    EXPECT_NE(zeilen[1].find("AUSSEN.TXT ("), std::string::npos);
    EXPECT_EQ(zeilen[1].substr(zeilen[1].size() - 6), "    //");
    EXPECT_EQ(zeilen[2].substr(0, 4), "//--");
    EXPECT_EQ(zeilen[3], "a1");
    EXPECT_NE(zeilen[5].find("INNEN.TXT ("), std::string::npos);
    EXPECT_EQ(zeilen[6].rfind("//      aufgerufen aus ", 0), 0u);
    EXPECT_NE(zeilen[6].find("AUSSEN.TXT, Zeile 2"), std::string::npos);
    EXPECT_EQ(zeilen[5].size(), zeilen[6].size());
    EXPECT_EQ(zeilen[8], "i1");
    EXPECT_EQ(zeilen[9], "i2");
    EXPECT_EQ(zeilen[11].rfind("//    Fortsetzung ", 0), 0u);
    EXPECT_EQ(zeilen[13], "a3");
}

TEST_F(ProtokollTest, OhneFunktionOderArtKeinProtokoll) {
    DateiSchreiben("A.TXT", "a\r\n");
    Daten.Protokollfunktion = 0;
    Lesen("A.TXT");
    // The runs that must not log come first: the last one creates Protok, and after it this check
    // would prove nothing.
    EXPECT_FALSE(fs::exists(Jahr / "Protok"));
    Daten.Protokollfunktion = 5;
    Lesen("A.TXT", Edtyp::Skript);  // scripts are not logged by default
    EXPECT_FALSE(fs::exists(Jahr / "Protok"));
    Protokoll.ProtokollAktiv = false;
    Lesen("A.TXT");
    EXPECT_FALSE(fs::exists(Jahr / "Protok"));
    Protokoll.ProtokollAktiv = true;
    Daten.Protokollkommentar = false;
    Lesen("A.TXT");
    // Without comments the log holds just the lines read, with LF in place of CR LF.
    EXPECT_EQ(DateiLesen(LogVerzeichnis() / "A.TXT"), "a\n");
}

TEST_F(ProtokollTest, LangeDateiWirdInFortsetzungsdateienProtokolliert) {
    // Headers would add bytes and spoil the exact sizes below.
    Daten.Protokollkommentar = false;
    {
        std::ofstream f(Jahr / "GROSS.TXT", std::ios::binary);
        for (int i = 0; i < 250000; ++i) f << "z\n";
    }
    Lesen("GROSS.TXT");
    // A log file is full after 100,000 lines, here of 2 bytes each. The 250,000 lines thus give
    // two files of 200,000 bytes and a last one with 50,000 lines.
    EXPECT_EQ(fs::file_size(LogVerzeichnis() / "GROSS.TXT"), 200000u);
    EXPECT_EQ(fs::file_size(LogVerzeichnis() / "GROSS_1.TXT"), 200000u);
    EXPECT_EQ(fs::file_size(LogVerzeichnis() / "GROSS_2.TXT"), 100000u);
}

// A full log file is completed on a thread of its own while the reading goes on into
// the next, and so is the last one when the input file ends; with one processor (or
// KM_THREADS=1) in order on the reading thread. The files are the same either way,
// each continuation begins where the one before ended, and a log file that cannot be
// completed (here the file size limit, hit when the second one is synced) is reported
// by the run's end, also from the thread.
TEST_F(ProtokollTest, FortsetzungsdateienMitUndOhneNebenfadenGleich) {
    Daten.Protokollkommentar = false;
    {
        std::ofstream f(Jahr / "GROSS.TXT", std::ios::binary);
        // Numbered lines show a lost, doubled or swapped line at the file boundaries, which equal
        // lines would hide.
        for (int i = 0; i < 250000; ++i) f << "z" << i << "\n";
    }
    // The range is half open: bis is the first number that no longer belongs to the file, and so
    // the von of the next one.
    const auto erwartet = [](int von, int bis) {
        std::string t;
        for (int i = von; i < bis; ++i) t += "z" + std::to_string(i) + "\n";
        return t;
    };
    for (const unsigned prozessoren : {1u, 4u}) {
        SCOPED_TRACE(prozessoren);
        NutzbareProzessorenFestlegen(prozessoren);
        // The thread count checked below must belong to this pass alone.
        FadenHoechststaendeZuruecksetzen();
        fs::remove_all(Jahr / "Protok");
        Lesen("GROSS.TXT");
        EXPECT_EQ(DateiLesen(LogVerzeichnis() / "GROSS.TXT"), erwartet(0, 100000));
        EXPECT_EQ(DateiLesen(LogVerzeichnis() / "GROSS_1.TXT"), erwartet(100000, 200000));
        EXPECT_EQ(DateiLesen(LogVerzeichnis() / "GROSS_2.TXT"), erwartet(200000, 250000));
        // One thread for each of the three log files, the last one included. Checked before the
        // second reading, which would start more.
        EXPECT_EQ(FadenGestartet(tFadenart::Nebenarbeit), prozessoren > 1 ? 3 : 0);
        EXPECT_FALSE(Schirm.Enthaelt("Protokollierdatei"));

        fs::remove_all(Jahr / "Protok");
        fs::create_directories(LogVerzeichnis());
        {
            // the first file's 688,890 bytes pass, the second's 800,000 do not
            test::DateigroessenGrenze grenze(750000);
            // Lesen waits for the logs before it returns, so the second file is also completed
            // while the limit is still in force.
            Lesen("GROSS.TXT");
        }
        EXPECT_TRUE(Schirm.Enthaelt("GROSS_1.TXT kann nicht geschrieben werden.")) << Schirm.AlsText();
        EXPECT_TRUE(fs::exists(LogVerzeichnis() / "GROSS.TXT"));
        EXPECT_FALSE(fs::exists(LogVerzeichnis() / "GROSS_1.TXT"));
        // The third file has 50,000 lines of 8 bytes, 400,000 in all, and stays below the limit;
        // the failure of the second does not stop it.
        EXPECT_EQ(DateiLesen(LogVerzeichnis() / "GROSS_2.TXT"), erwartet(200000, 250000));
        EXPECT_EQ(Eingabe.Eingabetiefe, 0);
        // Otherwise the message of this pass would still be there when the next one checks that
        // nothing was reported.
        Schirm.Zeilen.clear();
        Schirm.Fundstellen.clear();
    }
    // The processor count outlives the test, so the 4 of the last pass must not stay set.
    NutzbareProzessorenFestlegen(0);
}

TEST_F(ProtokollTest, NichtBeschreibbaresVerzeichnisWirdGemeldetUndLesenGehtWeiter) {
    // A plain file takes the name of the log directory, so the directory cannot be created.
    DateiSchreiben("Protok", "eine Datei, kein Verzeichnis");
    DateiSchreiben("A.TXT", "a\r\nb\r\n");
    // Opened directly and not through Lesen, so that the message can be checked before the first
    // line is read: it comes from the opening.
    tkml::resetdat(Edtyp::Buchungsdatei, "A.TXT");
    EXPECT_TRUE(Schirm.Enthaelt("Protokollierdatei"));
    EXPECT_TRUE(ProtokollDateiname().empty());
    int n = 0;
    while (!Eingabe.Eingabestapel->Dateiende) {
        ZeileLesen(Eingabe.Eingabestapel);
        ++n;
    }
    EXPECT_EQ(n, 2);
    AlleEingabedateienSchliessen();
}

// A full disk (here: a file size limit) while logging is reported; reading goes on.
TEST_F(ProtokollTest, SchreibfehlerImProtokollWirdGemeldet) {
    Daten.Protokollkommentar = false;
    {
        std::ofstream f(Jahr / "VIEL.TXT", std::ios::binary);
        // 2,000 lines of 61 bytes are 122,000 bytes: far above the limit of 4,096, yet too few
        // lines for a second log file.
        for (int i = 0; i < 2000; ++i) f << std::string(60, 'z') << "\n";
    }
    fs::create_directories(LogVerzeichnis());
    {
        test::DateigroessenGrenze grenze(4096);
        Lesen("VIEL.TXT");
    }
    EXPECT_TRUE(Schirm.Enthaelt("kann nicht geschrieben werden.")) << Schirm.AlsText();
    // The part written before the error is removed and not left behind as a seemingly complete
    // log.
    EXPECT_FALSE(fs::exists(LogVerzeichnis() / "VIEL.TXT"));
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

}  // namespace
}  // namespace km
