// The print settings: defaults, the exchange with the settings file, dots from
// centimetres, the print fonts and the page-break lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "base/settings/ini_file.h"
#include "cli/initialisation.h"
#include "editor/initialisation.h"
#include "editor/printing/print_settings.h"
#include "forms/control_helpers.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "forms/printer.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// Checks how print settings get their defaults, travel to and from an INI file, become printer
// dots and reach the printer canvas, and which text lines count as page breaks. Each test works on
// its own settings file, named after the process id and the test. Schreiben and Lesen go through
// the same exchange routine, and only the mode set on the INI object decides the direction, so a
// record can be written and then read into a fresh one. Drucker, Druck and Druckeraufloesung are
// globals shared with the code under test, so a test sets them before it calls that code.
class Druckeinstellungen : public ::testing::Test {
protected:
    void SetUp() override {
        BasisInitialisieren();
        FensterschichtInitialisieren();
        EditorbereichInitialisieren();
        // The dot counts below assume the default resolution, and one test changes DpiX to 300, so
        // every test starts from a fresh value.
        Druckeraufloesung = tDruckeraufloesung{};
        pfad_ = fs::temp_directory_path() / ("km_druck_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini");
        // Several tests read without writing first and expect pure defaults; a file left over
        // under the same name would feed them old values.
        fs::remove(pfad_);
    }
    void TearDown() override {
        // With an error_code argument, remove reports a failure in f instead of throwing, so
        // clean-up cannot fail a test.
        std::error_code f;
        fs::remove(pfad_, f);
        // The canvas may be a local variable of the test body, which is already destroyed when
        // TearDown runs, so the global must not keep pointing to it.
        Drucker.Canvas = nullptr;
    }
    std::string Pfad() const { return pfad_.string(); }
    // Binary mode keeps the \r\n of the literals unchanged. The temporary stream closes at the end
    // of the statement, so the content is complete before anything reads it.
    void DateiSchreiben(const std::string& inhalt) { std::ofstream(pfad_, std::ios::binary) << inhalt; }
    std::string DateiLesen() const {
        std::ifstream d(pfad_, std::ios::binary);
        return {std::istreambuf_iterator<char>(d), std::istreambuf_iterator<char>()};
    }
    // Starts from a new record, so a value in the result comes from the file or from a default,
    // not from an earlier record. The exchange also sets Drucker.DruckerIndex, which is why a test
    // may call this and ignore the result.
    tPrSettings Lesen() {
        tPrSettings e;
        TIniFile2 ini(Pfad());
        ini.ModusSetzen(tIniMode::imRead);
        ini.Abschnitt = "Pr";
        DruckeinstellungenAustauschen(e, ini);
        return e;
    }
    // Takes a copy because the exchange needs a record it may change, whichever way the data
    // flows; the caller's record stays intact for comparing later.
    void Schreiben(tPrSettings e) {
        TIniFile2 ini(Pfad());
        ini.ModusSetzen(tIniMode::imWrite);
        ini.Abschnitt = "Pr";
        DruckeinstellungenAustauschen(e, ini);
    }
    fs::path pfad_;
};

TEST_F(Druckeinstellungen, VorbelegenFuelltNurEinenNieGefuelltenSatz) {
    tPrSettings leer;
    leer.Kopfzeile = "alt";
    // Only a text and a margin are set here, not the copies or the line pitch. The record still
    // counts as unfilled: the text is cleared, the margin survives.
    leer.LinkerRand = 12;
    DruckeinstellungenVorbelegen(leer);
    EXPECT_EQ(leer.Kopien, 1);
    EXPECT_EQ(leer.Zeilenschaltung, 8);
    EXPECT_EQ(leer.ZusammenhaengendeZeilen, 5);
    EXPECT_EQ(leer.Schriftgroessen[0], 10);
    EXPECT_EQ(leer.Schriftgroessen[1], 10);
    EXPECT_EQ(leer.Schriftgroessen[2], 10);
    EXPECT_EQ(leer.Kopfzeile, "");
    EXPECT_EQ(leer.Fusszeile, "");
    EXPECT_EQ(leer.LinkerRand, 12);  // margins are left as they are

    tPrSettings gefuellt;
    gefuellt.Kopien = 2;
    gefuellt.Zeilenschaltung = 6;
    gefuellt.Kopfzeile = "Kopf";
    gefuellt.Farbig = false;
    // A filled record keeps its other values, but the first three font sizes are set again here
    // too: 2, 14 and 16 all come back as 10.
    gefuellt.Schriftgroessen = {2, 14, 16, 0, 0, 0};
    DruckeinstellungenVorbelegen(gefuellt);
    EXPECT_EQ(gefuellt.Kopien, 2);
    EXPECT_EQ(gefuellt.Zeilenschaltung, 6);
    EXPECT_EQ(gefuellt.Kopfzeile, "Kopf");
    EXPECT_FALSE(gefuellt.Farbig);
    EXPECT_EQ(gefuellt.Schriftgroessen[0], 10);
    EXPECT_EQ(gefuellt.Schriftgroessen[1], 10);
    EXPECT_EQ(gefuellt.Schriftgroessen[2], 10);
}

TEST_F(Druckeinstellungen, FarbvorgabeImSatzUndInDerDateiGleich) {
    // A record never filled and a file without the key must print alike.
    tPrSettings frisch;
    DruckeinstellungenVorbelegen(frisch);
    // SetUp removed the file and nothing has written one, so this record holds nothing but the
    // defaults of the exchange.
    const tPrSettings gelesen = Lesen();
    EXPECT_EQ(frisch.Farbig, gelesen.Farbig);
    EXPECT_TRUE(gelesen.Farbig);
    EXPECT_EQ(gelesen.Kopien, 1);
}

TEST_F(Druckeinstellungen, ZeilenschaltungNullAusDerDateiWirdVorgabe) {
    for (const std::string& datei : {std::string("[Pr]\r\nZeilenschaltung=0\r\n"), std::string("[Pr]\r\nKopien=2\r\n"),
                                    std::string("[Pr]\r\nZeilenschaltung=-3\r\n")}) {
        // Zero, a missing key and a negative pitch must all end as 8, while the valid 12 further
        // down is taken as it stands.
        DateiSchreiben(datei);
        const tPrSettings e = Lesen();
        EXPECT_EQ(e.Zeilenschaltung, 8) << datei;
        // Lines per page can be worked out without dividing by zero.
        EXPECT_GT(DruckZeilenProSeiteBerechnen(e, 7000), 0);
    }
    DateiSchreiben("[Pr]\r\nZeilenschaltung=12\r\n");
    EXPECT_EQ(Lesen().Zeilenschaltung, 12);
    // Even a record set to 0 in memory never gives lines of no height.
    tPrSettings null;
    null.Zeilenschaltung = 0;
    EXPECT_GT(DruckzeilenhoeheInPunkten(null), 0);
    tPrSettings acht;
    acht.Zeilenschaltung = 8;
    // A pitch of 0 in memory is worked out as if it were 8, so both records give the same number
    // of lines.
    EXPECT_EQ(DruckZeilenProSeiteBerechnen(null, 7000), DruckZeilenProSeiteBerechnen(acht, 7000));
}

TEST_F(Druckeinstellungen, ZeilenProSeiteNachHandGerechnet) {
    // 600 dpi: 23622 dots per metre (600 / 0.0254 = 23622.05). A4 height 29.7 cm is
    // 7016 dots. Margins 20 + 15 mm = 3.5 cm = 826.77 -> 827 dots. Pitch 8 x 0.05292 =
    // 0.42336 cm = 100.007 -> 100 dots. (7016 - 827) / 100 = 61.89 -> 62 lines.
    tPrSettings e;
    e.Zeilenschaltung = 8;
    e.ObererRand = 20;
    e.UntererRand = 15;
    EXPECT_EQ(ZentimeterNachDruckerY(29.7), 7016);
    EXPECT_EQ(DruckzeilenhoeheInPunkten(e), 100);
    EXPECT_EQ(DruckZeilenProSeiteBerechnen(e, 7016), 62);
    e.Fusszeile = "Seite";
    // The footer takes the room of three lines: 62 - 3 = 59.
    EXPECT_EQ(DruckZeilenProSeiteBerechnen(e, 7016), 59);
    // A page smaller than its margins still has one line.
    EXPECT_EQ(DruckZeilenProSeiteBerechnen(e, 10), 1);
}

TEST_F(Druckeinstellungen, ZentimeterInPunkten) {
    // 2.54 cm is one inch, so the result must be the dpi value itself.
    EXPECT_EQ(ZentimeterNachDruckerY(2.54), 600);
    EXPECT_EQ(ZentimeterNachDruckerX(2.54), 600);
    EXPECT_EQ(ZentimeterNachDruckerHoehe(1.0), 236);  // 236.22
    // X and Y have separate resolutions; after this line the X conversion has to follow the new
    // value.
    Druckeraufloesung.DpiX = 300;
    EXPECT_EQ(ZentimeterNachDruckerX(2.54), 300);
    EXPECT_EQ(ZentimeterNachDruckerX(0), 0);
    // Negative lengths keep their sign, 300 / 2.54 = 118.11 becoming -118.
    EXPECT_EQ(ZentimeterNachDruckerX(-1.0), -118);  // 118.11
}

TEST_F(Druckeinstellungen, AustauschMitDruckerHinUndZurueck) {
    // Fonts and corrections take part in the exchange only when a printer is there, so the list is
    // filled before anything is written.
    Drucker.Druckernamen = {"Laser", "Tinte", "PDF"};
    Drucker.DruckerIndex = 1;
    tPrSettings e;
    DruckeinstellungenVorbelegen(e);
    e.Kopfzeile = "Buchungen %s";
    e.Fusszeile = "Seite";
    e.ObererRand = 10;
    e.UntererRand = 12;
    e.LinkerRand = 25;
    e.RechterRand = 8;
    e.Kopien = 3;
    e.Zeilenschaltung = 9;
    e.ZusammenhaengendeZeilen = 4;
    e.Schriftnamen[0] = "Courier BOLD";
    // The first three sizes differ from the default 10 and are written; the last three equal it,
    // get no key and come back as 10 on reading.
    e.Schriftgroessen = {11, 12, 9, 10, 10, 10};
    e.Druckerdaten[0] = {3, -2};
    // Entry 49 proves that the exchange reaches that far into the table, while the untouched entry
    // 1 must leave no key.
    e.Druckerdaten[49] = {7, 8};
    e.Farbig = false;
    Schreiben(e);

    const std::string text = DateiLesen();
    for (const char* zeile : {"Kopfzeile=Buchungen %s", "Fusszeile=Seite", "ObererRand=10", "Kopien=3",
                              "Zeilenschaltung=9", "ZusammenhaengendeZeilen=4",
                              "DruckSchriftname.0=Courier BOLD", "DruckSchriftgroesse.0=11",
                              "Druckerdaten.0.LinkerRand=3", "Druckerdaten.0.ObererRand=-2",
                              "Druckerdaten.49.ObererRand=8", "Farbig=false"})
        EXPECT_NE(text.find(zeile), std::string::npos) << zeile;
    // Values equal to their defaults are not written.
    for (const char* schluessel : {"DruckSchriftgroesse.3", "Druckerdaten.1.LinkerRand", "DruckSchriftname.1"})
        EXPECT_EQ(text.find(schluessel), std::string::npos) << schluessel;

    // The printer choice has the current printer as its default, so it is written
    // only with AllesSchreiben; reading without the key keeps the choice.
    EXPECT_EQ(text.find("DruckerIndex"), std::string::npos);
    const tPrSettings g = Lesen();
    EXPECT_EQ(Drucker.DruckerIndex, 1);
    EXPECT_EQ(g.Kopfzeile, e.Kopfzeile);
    EXPECT_EQ(g.Fusszeile, e.Fusszeile);
    EXPECT_EQ(g.ObererRand, 10);
    EXPECT_EQ(g.UntererRand, 12);
    EXPECT_EQ(g.LinkerRand, 25);
    EXPECT_EQ(g.RechterRand, 8);
    EXPECT_EQ(g.Kopien, 3);
    EXPECT_EQ(g.Zeilenschaltung, 9);
    EXPECT_EQ(g.ZusammenhaengendeZeilen, 4);
    EXPECT_EQ(g.Schriftnamen, e.Schriftnamen);
    EXPECT_EQ(g.Schriftgroessen, e.Schriftgroessen);
    EXPECT_EQ(g.Druckerdaten[0].LinkerRand, 3);
    EXPECT_EQ(g.Druckerdaten[0].ObererRand, -2);
    EXPECT_EQ(g.Druckerdaten[49].LinkerRand, 7);
    EXPECT_FALSE(g.Farbig);

    // Compare mode finds no difference against what was written, then one.
    {
        tPrSettings v = g;
        TIniFile2 ini(Pfad());
        ini.ModusSetzen(tIniMode::imCompare);
        ini.Abschnitt = "Pr";
        DruckeinstellungenAustauschen(v, ini);
        EXPECT_FALSE(ini.Unterschied);
        // The file still says 3, so this one change must be found and reported under its key.
        v.Kopien = 4;
        ini.ModusSetzen(tIniMode::imCompare);
        DruckeinstellungenAustauschen(v, ini);
        EXPECT_TRUE(ini.Unterschied);
        EXPECT_EQ(ini.UnterschiedSchluessel, "Kopien");
    }
}

TEST_F(Druckeinstellungen, DruckerwahlUndSchriftenNurMitGewaehltemDrucker) {
    DateiSchreiben(
        "[Pr]\r\nDruckerIndex=7\r\nDruckSchriftname.0=Mono\r\nDruckSchriftgroesse.0=14\r\n"
        "Druckerdaten.2.LinkerRand=5\r\n");
    // Index 7 while only three printers exist: the choice stays.
    Drucker.Druckernamen = {"a", "b", "c"};
    // Index 2 is the last valid one of three, so both an accepted 7 and a fall back to 0 would be
    // noticed.
    Drucker.DruckerIndex = 2;
    tPrSettings e = Lesen();
    EXPECT_EQ(Drucker.DruckerIndex, 2);
    EXPECT_EQ(e.Schriftnamen[0], "Mono");
    EXPECT_EQ(e.Schriftgroessen[0], 14);
    EXPECT_EQ(e.Druckerdaten[2].LinkerRand, 5);
    DateiSchreiben("[Pr]\r\nDruckerIndex=0\r\n");
    // Only the effect on the global printer choice matters here; the record is dropped.
    Lesen();
    EXPECT_EQ(Drucker.DruckerIndex, 0);
    // No printer installed: neither fonts nor corrections are read.
    Drucker = tDrucker{};
    e = Lesen();
    EXPECT_EQ(e.Schriftnamen[0], "");
    // With a printer present a missing size key reads as 10, so 0 shows that the font part was
    // skipped altogether.
    EXPECT_EQ(e.Schriftgroessen[0], 0);
    EXPECT_EQ(e.Druckerdaten[2].LinkerRand, 0);
}

TEST_F(Druckeinstellungen, KopfzeilenvorgabeIstDerVorgabewert) {
    Druck.Kopfzeilenvorgabe = "Vorgabe";
    // There is no file, so the key is missing and the global default header is used.
    EXPECT_EQ(Lesen().Kopfzeile, "Vorgabe");
}

TEST_F(Druckeinstellungen, StiftUndSchriftenAufDerDruckerleinwand) {
    tAufzeichnungsCanvas leinwand;
    // Red is neither of the expected colours, so white and black can only come from the call
    // below.
    leinwand.Pinselfarbe = clRed;
    leinwand.Stiftfarbe = clRed;
    Drucker.Canvas = &leinwand;
    DruckerStiftVorbereiten();
    EXPECT_EQ(leinwand.Pinselfarbe, clWhite);
    EXPECT_EQ(leinwand.Stiftfarbe, clBlack);
    EXPECT_EQ(leinwand.Stiftbreite, 12);  // 0.05 cm at 600 dpi: 11.81

    Druck.Druckeinstellungen.Schriftgroessen = {10, 14, 8, 10, 10, 10};
    // One string holds both name and style: the BOLD at the end is split off and becomes the Fett
    // flag.
    Druck.Druckeinstellungen.Schriftnamen[1] = "Helvetica BOLD";
    DruckSchriftWaehlen(1);
    EXPECT_EQ(Druck.DruckSchrift, 1);
    EXPECT_EQ(leinwand.Schrift.Name, "Helvetica");
    EXPECT_TRUE(leinwand.Schrift.Fett);
    EXPECT_EQ(leinwand.Schrift.Groesse, 14);
    DruckSchriftWaehlen(2);
    // This test gives entry 2 no name, and the font chosen is then Courier.
    EXPECT_EQ(leinwand.Schrift.Name, "Courier");
    EXPECT_EQ(leinwand.Schrift.Groesse, 8);
    // A font number outside 0..5 takes the body font and never reads past the table.
    DruckSchriftWaehlen(9);
    EXPECT_EQ(Druck.DruckSchrift, 0);
    EXPECT_EQ(leinwand.Schrift.Groesse, 10);
}

TEST_F(Druckeinstellungen, SeitenumbruchUndPunktzeilen) {
    struct Fall {
        const char* text;
        bool umbruch;
        bool punkt;
    };
    // A page break is .pa in any mix of case, with nothing but blanks behind it, or a long enough
    // row of dots. A dot line only needs a dot in the first column, so each page break in the
    // table is a dot line as well, and a leading blank rules out both.
    const Fall faelle[] = {
        {".pa", true, true},          {".PA", true, true},       {".pA", true, true},
        {".Pa", true, true},          {".pa   ", true, true},    {".pa x", false, true},
        {".pax", false, true},        {" .pa", false, false},    {".p", false, true},
        {"....................", true, true},
        {".........................", true, true},
        {"...................", false, true},
        {"", false, false},           {"Text", false, false},
    };
    for (const auto& f : faelle) {
        // The quotes in the failure text make trailing blanks and the empty line visible.
        EXPECT_EQ(IstSeitenumbruchZeile(f.text), f.umbruch) << '"' << f.text << '"';
        EXPECT_EQ(IstPunktzeile(f.text), f.punkt) << '"' << f.text << '"';
    }
}

}  // namespace
}  // namespace km
