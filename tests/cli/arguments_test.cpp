/*
 * Runs argument lists through KommandozeileAuswerten and checks the result it returns: the next
 * program step, the collected files, the period, the key date and the mode flags. Some arguments
 * also act outside that result, so the tests look at the global settings Daten and Daten2 and at
 * the lines recorded in Schirm. Settings files are real files, written into the fixture's
 * directory before the call. A rejected one has to show up both as the step VorDemLaufFehler and
 * as a message line.
 */
#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

class KommandozeileTest : public test::FirmaTest {
protected:
    // Needs the whole text to match and the line to be marked as an error; ZeileMit below accepts
    // either kind.
    bool FehlerzeileMit(const std::string& text) const {
        for (const auto& z : Schirm.Zeilen)
            if (z.fehler && z.text == text) return true;
        return false;
    }
    bool ZeileMit(const std::string& text) const {
        for (const auto& z : Schirm.Zeilen)
            if (z.text == text) return true;
        return false;
    }
};

TEST_F(KommandozeileTest, EachArgumentGoesWhereTheTableSays) {
    // "02.TXT" starts with digits but is still a booking file, and files of one kind keep the
    // order in which they were given.
    const auto k = KommandozeileAuswerten({"BUCH.TXT", "bilanz.skt", "ALT.SMA", "zeitraum:Q1", "PROGRAMM:ABCDEFGHIJKL",
                                          "31.12.25", "#MITPLAN", "/komplettdatei", "/SYNTAX", "02.TXT"});
    EXPECT_EQ(k.Schritt, tProgrammschritt::Verarbeiten);
    EXPECT_EQ(k.Buchungsdateien, (std::vector<std::string>{"BUCH.TXT", "02.TXT"}));
    EXPECT_EQ(k.Skripte, (std::vector<std::string>{"bilanz.skt", "ALT.SMA"}));
    EXPECT_EQ(k.Zeitraumname, "Q1");
    // The name after the colon has twelve letters and is cut to ten.
    EXPECT_EQ(k.AneZiffer, "ABCDEFGHIJ");
    EXPECT_EQ(k.Stichtag, TTMMJJZuDatum("31.12.25"));
    EXPECT_TRUE(k.Komplettdatei);
    EXPECT_TRUE(k.Syntaxpruefung);
    EXPECT_FALSE(k.Kontoblattmodus);
    EXPECT_FALSE(k.EingabeAmEnde);
    // Stays true because no .KMU file was among the arguments.
    EXPECT_TRUE(k.EinstellungenAusKontplan);
}

TEST_F(KommandozeileTest, EdgeCasesOfTheTable) {
    struct Fall {
        std::string argument;
        bool kontoblatt;
        std::vector<std::string> buchungsdateien;
        std::string zeitraum;
        tDatumscode stichtag;
    };
    // Up to nine digits count as an account number and switch on the account-sheet mode; with ten
    // digits the same kind of text becomes a file name, as does "12A" with its letter.
    const Fall faelle[] = {
        // Four digits are an account number, not a date or a file.
        {"2024", true, {}, "", 0},
        {"K", true, {}, "", 0},
        {"123456789", true, {}, "", 0},
        {"1234567890", false, {"1234567890"}, "", 0},
        {"12A", false, {"12A"}, "", 0},
        // Found anywhere in the argument, the period is still taken from the tenth character.
        {"xZEITRAUM:Q1", false, {}, ":Q1", 0},
        {"ZEITRAUM:", false, {}, "", 0},
        // Not a valid date: an ordinary booking-file name.
        {"31.02.25", false, {"31.02.25"}, "", 0},
        {"01.02.25", false, {}, "", TTMMJJZuDatum("01.02.25")},
        // Only "/R" in capitals is skipped by the loop.
        {"/r", false, {"/r"}, "", 0},
        {"/R", false, {}, "", 0},
        // The file switch of the account-sheet mode is not a booking file.
        {"*.kto", false, {}, "", 0},
        {"/SYNTAX", false, {}, "", 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.argument);
        // One argument per call, so a field that differs from its default can be traced to that
        // argument.
        const auto k = KommandozeileAuswerten({f.argument});
        EXPECT_EQ(k.Kontoblattmodus, f.kontoblatt);
        EXPECT_EQ(k.Buchungsdateien, f.buchungsdateien);
        EXPECT_EQ(k.Zeitraumname, f.zeitraum);
        EXPECT_EQ(k.Stichtag, f.stichtag);
    }
}

TEST_F(KommandozeileTest, EnterAtTheEndForSlashRInAnyCase) {
    // The case table above shows "/r" landing among the booking files as well; the flag is set
    // regardless of the case.
    EXPECT_TRUE(KommandozeileAuswerten({"/r"}).EingabeAmEnde);
    EXPECT_TRUE(KommandozeileAuswerten({"BUCH.TXT", "/R"}).EingabeAmEnde);
    EXPECT_FALSE(KommandozeileAuswerten({"BUCH.TXT"}).EingabeAmEnde);
}

TEST_F(KommandozeileTest, IbmSwitchSetsTheSetting) {
    // Cleared first, so that the true below can come from nothing but the switch. The returned
    // value is ignored because the switch acts on the global setting.
    Daten2.WinTrotzdemIBM = false;
    KommandozeileAuswerten({"/ibm"});
    EXPECT_TRUE(Daten2.WinTrotzdemIBM);
}

TEST_F(KommandozeileTest, PeriodNameIsCutAtFortyCharacters) {
    const auto k = KommandozeileAuswerten({"ZEITRAUM:" + std::string(50, 'A')});
    EXPECT_EQ(k.Zeitraumname, std::string(40, 'A'));
}

TEST_F(KommandozeileTest, ArgumentsArrivingInUtf8AreTakenInTheInternalCodePage) {
    // C3 84 is the UTF-8 form of the capital A umlaut; in code page 1252 it shrinks to the single
    // byte C4, which is what the _cp literal holds.
    const auto k = KommandozeileAuswerten({"M\xC3\x84RZ.TXT"});
    EXPECT_EQ(k.Buchungsdateien, (std::vector<std::string>{std::string("MÄRZ.TXT"_cp)}));
}

TEST_F(KommandozeileTest, SlashKAloneEndsWithoutARun) {
    const auto k = KommandozeileAuswerten({"/K"});
    EXPECT_EQ(k.Schritt, tProgrammschritt::Beenden);
}

TEST_F(KommandozeileTest, SlashKWithAMissingFileEndsBeforeTheRun) {
    // No file matches the pattern, so the run must not start; the message names the pattern as it
    // was typed.
    const auto k = KommandozeileAuswerten({"/k", "FEHLT*.TXT"});
    EXPECT_EQ(k.Schritt, tProgrammschritt::VorDemLaufFehler);
    EXPECT_TRUE(ZeileMit("EineDateiEinlesenJoker FEHLT*.TXT"));
}

TEST_F(KommandozeileTest, SettingsFileIsReadAndReplacesTheChartHeader) {
    const std::string kmu = DateiSchreiben("FIRMA.KMU", "[D]\r\nFirma=Muster GmbH\r\n");
    // Emptied so that the name checked below must have come from the settings file.
    Daten.Firma.clear();
    const auto k = KommandozeileAuswerten({kmu});
    EXPECT_EQ(k.Schritt, tProgrammschritt::Verarbeiten);
    // A settings file takes precedence, so the header of the chart of accounts is no longer used.
    EXPECT_FALSE(k.EinstellungenAusKontplan);
    EXPECT_EQ(Daten.Firma, "Muster GmbH");
    EXPECT_TRUE(ZeileMit("Einlesen von " + kmu));
}

TEST_F(KommandozeileTest, MissingOrOldSettingsFileEndsBeforeTheRun) {
    auto k = KommandozeileAuswerten({"FEHLT.KMU"});
    EXPECT_EQ(k.Schritt, tProgrammschritt::VorDemLaufFehler);
    EXPECT_TRUE(ZeileMit("Datei FEHLT.KMU nicht gefunden! Abbruch"));

    // Drops the messages of the previous case, so the checks below see those of the next call
    // alone.
    Schirm.Zeilen.clear();
    // The literal is split because "b" is a hex digit and would otherwise be read into the escape.
    // The length 7 is the one control byte plus the six letters of "binary".
    const std::string alt = DateiSchreiben("ALT.KMU", std::string("\x05" "binary", 7));
    k = KommandozeileAuswerten({alt});
    EXPECT_EQ(k.Schritt, tProgrammschritt::VorDemLaufFehler);
    EXPECT_TRUE(FehlerzeileMit(
        std::string("Das Dateiformat der KMU-Datei ist sehr alt und kann nicht mehr gelesen werden. Abbruch"_cp)));
    // The old format produces two lines: the error about the format and then the general abort
    // line.
    EXPECT_TRUE(ZeileMit("Datei " + alt + " nicht gefunden! Abbruch"));

    // A directory opens as a file but cannot be read: no run with default settings.
    Schirm.Zeilen.clear();
    std::filesystem::create_directory(Jahr / "ORDNER.KMU");
    const std::string ordner = ImJahr("ORDNER.KMU");
    // BUCH.TXT follows the unreadable settings file, so the empty list below proves that
    // evaluation stopped at the failure.
    k = KommandozeileAuswerten({ordner, "BUCH.TXT"});
    EXPECT_EQ(k.Schritt, tProgrammschritt::VorDemLaufFehler);
    EXPECT_TRUE(ZeileMit("Datei " + ordner + " nicht gefunden! Abbruch"));
    EXPECT_TRUE(k.Buchungsdateien.empty());
}

}  // namespace
}  // namespace km
