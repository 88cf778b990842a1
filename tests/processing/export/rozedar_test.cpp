/*
 * Checks how a tax return file gets its name and period, is written, and reaches the outbox
 * directory. RozedarDateiname works out the period and the order number and leaves them in the
 * shared Rozedar state, which the file head prints later, so it has to run before the file is
 * opened and its head written. Writing goes to a file ending in .tmp, and
 * RozedarDateienAbschliessen, called at the end of a pass, either gives that file its real name
 * and announces it or removes it. The period rules are also tested through ZeitraumNummer, which
 * fills entries of the period table. The tests set the global settings directly and read results
 * from those globals, the recorded screen and the directory.
 */
#include "processing/export/rozedar.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/year/periods.h"
#include "base/files/output_files.h"
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "support/file_size_limit.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

using test::FirmaTest;

// Packs a date into one number that sorts like the date. Month and day together reach at most 12 *
// 32 + 31 = 415, so they stay below the 500 reserved for a year. 14.05.2023 gives 123 * 500 + 5 *
// 32 + 14 = 61674, and the remainder by 500, 174, is the day-in-year code used in the period
// table.
tDatumscode Datum(std::int32_t tag, std::int32_t monat, std::int32_t jahr) {
    return (jahr - 1900) * 500 + monat * 32 + tag;
}

// Supplies a complete set of settings with an outbox inside the test firm's directory. Tests
// change single values from there; the latest booking, 14.05.2023, makes May the period wherever
// no reference date is set.
class RozedarTest : public FirmaTest {
  protected:
    std::filesystem::path Ausgang;

    void SetUp() override {
        FirmaTest::SetUp();
        Ausgang = Firma / "Rozedar" / "Ausgang";
        Rozedar.RozedarVerzeichnis = Ausgang.string();
        Daten.FinanzamtNr = 9181;
        Daten.AnzahlArbeitnehmer = 3;
        Zeitraeume.LetztesBuchungsdatum = Datum(14, 5, 2023);
    }
    // The files in the outbox, by name.
    std::vector<std::string> ImAusgang() const {
        // With the error code, a missing outbox directory gives an empty list instead of an
        // exception, so an empty result does not prove that the directory exists.
        std::vector<std::string> namen;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(Ausgang, ec))
            namen.push_back(e.path().filename().string());
        // Directory iteration has no defined order; sorting makes the lists comparable.
        std::sort(namen.begin(), namen.end());
        return namen;
    }
    // Writes a whole return as a script would, up to the closing of the file.
    std::string ErklaerungSchreiben(const std::string& betrag = "1234,56") {
        // The checks here are EXPECT because ASSERT needs a function returning void. A failed step
        // therefore does not stop the later ones.
        std::string name;
        EXPECT_TRUE(RozedarDateiname(name, "UST"));
        EXPECT_TRUE(RozedarEinstellungenVollstaendig());
        EXPECT_TRUE(RozedarDateiOeffnen(name)) << Schirm.AlsText();
        RozedarKopfSchreiben();
        ZeileSchreiben(RozedarKennzahlzeile("81", betrag));
        RozedarEndeSchreiben();
        AusgabedateiSchliessen();
        return name;
    }
};

// The outbox lies below the user's home, where he may write; the root only without a
// home.
TEST_F(RozedarTest, Ausgangspfad) {
    const char* vorher = std::getenv("HOME");
    // The value is copied before HOME is changed, since setenv and unsetenv may invalidate the
    // pointer from getenv. Afterwards the pointer only tells whether HOME was set at all.
    const std::string heim = vorher ? vorher : "";
    ::setenv("HOME", "/home/buchhalter/", 1);
    // The trailing slash of HOME must not be doubled in the result.
    EXPECT_EQ(RozedarAusgangspfad(), "/home/buchhalter/Rozedar/Ausgang");
    RozedarInitialisieren();
    EXPECT_EQ(Rozedar.RozedarVerzeichnis, "/home/buchhalter/Rozedar/Ausgang");
    ::unsetenv("HOME");
    EXPECT_EQ(RozedarAusgangspfad(), "/Rozedar/Ausgang");
    if (vorher) ::setenv("HOME", heim.c_str(), 1);
}

// A name is U or L, two digits of period, two digits of year, then the order number. The period is
// the month's number, 40 plus the quarter's number, or 19 for a whole year. The order number is
// the tax office, a 0 and the last eight digits of the tax number without slashes: 21/815/08150
// becomes 9181 0 81508150. A shorter number is not padded, so /1/2/3 gives 91810123.
TEST_F(RozedarTest, DateinamenUndZeitraeume) {
    struct Fall {
        const char* art;
        std::int32_t ust, lst;   // period kinds of the settings
        tDatumscode bezug;       // reference date, 0: the latest booking (14.05.2023)
        const char* steuernummer;
        const char* verzeichnis;
        const char* name;
        std::int32_t zeitraum, jahr;
        tDatumscode ende;
        const char* ordnungsnummer;
    };
    // The rows also cover a type in small letters, a directory with and without a closing slash,
    // and two-digit years with a leading zero. In the third row 3.11.2024 lies in the fourth
    // quarter, hence 44, 24 and an end on 31.12.2024.
    const std::vector<Fall> faelle = {
        {"UST", 0, 0, 0, "000/000/00000", "/Rozedar/Ausgang", "/Rozedar/Ausgang/U05239181000000000.XML", 5,
         2023, Datum(31, 5, 2023), "9181000000000"},
        {"ust", 1, 0, 0, "000/000/00000", "/out/", "/out/U42239181000000000.XML", 42, 2023, Datum(30, 6, 2023),
         "9181000000000"},
        {"LST", 0, 1, Datum(3, 11, 2024), "12345678", "/out", "/out/L44249181012345678.XML", 44, 2024,
         Datum(31, 12, 2024), "9181012345678"},
        {"LST", 0, 2, Datum(3, 2, 2009), "123/45678", "/out", "/out/L19099181012345678.XML", 19, 2009,
         Datum(31, 12, 2009), "9181012345678"},
        {"UST", 0, 0, Datum(29, 2, 2024), "21/815/08150", "/out", "/out/U02249181081508150.XML", 2, 2024,
         Datum(29, 2, 2024), "9181081508150"},
        {"UST", 2, 0, Datum(1, 12, 2000), "/1/2/3", "/out", "/out/U190091810123.XML", 19, 2000,
         Datum(31, 12, 2000), "91810123"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Daten.Ust_Zeitraum = f.ust;
        Daten.Lst_Zeitraum = f.lst;
        Daten.SteuerNr = f.steuernummer;
        Rozedar.Stichtag = f.bezug;
        Rozedar.RozedarVerzeichnis = f.verzeichnis;
        std::string name;
        ASSERT_TRUE(RozedarDateiname(name, f.art));
        EXPECT_EQ(name, f.name);
        EXPECT_EQ(Rozedar.RozedarAnmeldeZeitraum, f.zeitraum);
        EXPECT_EQ(Rozedar.RozedarAnmeldeJahr, f.jahr);
        EXPECT_EQ(Rozedar.RozedarOrdnungsnummer, f.ordnungsnummer);
        // The exact comparison is enough because the table spells only UST in small letters as
        // well. The end of the period goes to a separate field for each of the two taxes.
        const bool lst = std::string(f.art) == "LST";
        EXPECT_EQ(lst ? Rozedar.LstZeitraumEnde : Rozedar.UstZeitraumEnde, f.ende);
    }
}

TEST_F(RozedarTest, VoranmeldungszeitraeumeDerZeitraumtabelle) {
    struct Fall {
        const char* name;
        std::int32_t ust, lst;
        tDatumscode bezug;
        std::int32_t eintrag;
        std::int32_t anfang, ende;  // day-in-year codes
    };
    // Entry 28 belongs to the wage tax and 29 to the VAT; kinds 0, 1 and 2 mean month, quarter and
    // year. For 1.2.2024 with kind 1 the quarter runs from 1 * 32 + 1 = 33 to 3 * 32 + 31 = 127.
    // The codes carry no year.
    const std::vector<Fall> faelle = {
        {"LSTVORANMELDUNG", 0, 1, Datum(17, 11, 2023), 28, 10 * 32 + 1, 12 * 32 + 31},
        {"USTVORANMELDUNG", 0, 0, 0, 29, 5 * 32 + 1, 5 * 32 + 31},
        {"ustvoranmeldung", 2, 0, Datum(17, 11, 2023), 29, 1 * 32 + 1, 12 * 32 + 31},
        {"USTVORANMELDUNG", 1, 0, Datum(1, 2, 2024), 29, 1 * 32 + 1, 3 * 32 + 31},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.name) + " " + std::to_string(f.bezug));
        Daten.Ust_Zeitraum = f.ust;
        Daten.Lst_Zeitraum = f.lst;
        Rozedar.Stichtag = f.bezug;
        // The period look-up of the scripts computes the entry.
        ASSERT_EQ(ZeitraumNummer(f.name), f.eintrag);
        const auto& z = Zeitraeume.Zeitraumtabelle[static_cast<std::size_t>(f.eintrag)];
        EXPECT_EQ(z.Name, f.eintrag == 28 ? "LSTVORANMELDUNG" : "USTVORANMELDUNG");
        EXPECT_EQ(z.Anfang, f.anfang);
        EXPECT_EQ(z.Ende, f.ende);
    }
}

TEST_F(RozedarTest, OhneBuchungKeinZeitraumUndKeineDatei) {
    Zeitraeume.LetztesBuchungsdatum = 0;
    std::string name = "vorher";
    EXPECT_FALSE(RozedarDateiname(name, "UST"));
    // On failure the caller's name must stay as it was.
    EXPECT_EQ(name, "vorher");
    EXPECT_EQ(Schirm.Fehlerzeilen(), 1u);
    EXPECT_TRUE(Schirm.Enthaelt("keine Buchungen")) << Schirm.AlsText();
    // The period entry is not made up either.
    Zeitraeume.Zeitraumtabelle[29] = {};
    // The number is returned even when no period could be found, so a caller has to look at the
    // entry itself: an empty name and an end of 0 mean that there is no period.
    EXPECT_EQ(ZeitraumNummer("USTVORANMELDUNG"), 29);
    EXPECT_EQ(Zeitraeume.Zeitraumtabelle[29].Name, "");
    EXPECT_EQ(Zeitraeume.Zeitraumtabelle[29].Ende, 0);
}

// The return scripts' USTMONAT and USTQUARTAL in a year without bookings (a new year's
// first run): the year's first month or quarter, empty, and no error line; the filing
// period of the firm's return, and with it the file for the tax office, still needs a
// booking.
TEST_F(RozedarTest, MonatUndQuartalOhneBuchungSindDerJahresanfang) {
    Zeitraeume.LetztesBuchungsdatum = 0;
    Rozedar.Stichtag = 0;
    Zeitraeume.JahrAnfang = Datum(1, 1, 2027);
    for (const auto& [name, ende] : {std::pair{"USTMONAT", 1 * 32 + 31}, std::pair{"USTQUARTAL", 3 * 32 + 31}}) {
        SCOPED_TRACE(name);
        // Cleared in each round so that the month's entry cannot pass for the quarter's.
        Zeitraeume.Zeitraumtabelle[29] = {};
        ASSERT_EQ(ZeitraumNummer(name), 29);
        EXPECT_EQ(Zeitraeume.Zeitraumtabelle[29].Name, name);
        EXPECT_EQ(Zeitraeume.Zeitraumtabelle[29].Anfang, 1 * 32 + 1);
        EXPECT_EQ(Zeitraeume.Zeitraumtabelle[29].Ende, ende);
    }
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
    Zeitraeume.Zeitraumtabelle[29] = {};
    EXPECT_EQ(ZeitraumNummer("USTVORANMELDUNG"), 29);
    EXPECT_EQ(Zeitraeume.Zeitraumtabelle[29].Name, "");
    // The count was 0 just before, so this line comes from USTVORANMELDUNG alone.
    EXPECT_EQ(Schirm.Fehlerzeilen(), 1u);
}

TEST_F(RozedarTest, Einstellungen) {
    struct Fall {
        const char* was;
        // The lambdas capture nothing and so convert to plain function pointers; they can still
        // change the settings because those are global.
        void (*aendern)();
        bool vollstaendig;
    };
    // The limits are tested on both sides: office numbers 1 to 9999 and period kinds 0 to 2 are
    // accepted. The check does not know which return is meant, so a bad wage tax setting also
    // blocks a VAT return.
    const std::vector<Fall> faelle = {
        {"vollständig", [] {}, true},
        {"Finanzamt 0", [] { Daten.FinanzamtNr = 0; }, false},
        {"Finanzamt 9999", [] { Daten.FinanzamtNr = 9999; }, true},
        {"Finanzamt 10000", [] { Daten.FinanzamtNr = 10000; }, false},
        {"keine Arbeitnehmer, auch nur für die Umsatzsteuer", [] { Daten.AnzahlArbeitnehmer = 0; }, false},
        {"kein Ausgangskorb", [] { Rozedar.RozedarVerzeichnis.clear(); }, false},
        {"Ust jährlich", [] { Daten.Ust_Zeitraum = 2; }, true},
        {"Ust-Zeitraum 3", [] { Daten.Ust_Zeitraum = 3; }, false},
        {"Lst-Zeitraum 3", [] { Daten.Lst_Zeitraum = 3; }, false},
        {"Lst-Zeitraum -1", [] { Daten.Lst_Zeitraum = -1; }, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        // Everything a case may change is reset first; otherwise the office number 0 of one case
        // would make the following ones fail.
        Daten.FinanzamtNr = 9181;
        Daten.AnzahlArbeitnehmer = 3;
        Daten.Ust_Zeitraum = Daten.Lst_Zeitraum = 0;
        Rozedar.RozedarVerzeichnis = "/Rozedar/Ausgang";
        f.aendern();
        EXPECT_EQ(RozedarEinstellungenVollstaendig(), f.vollstaendig);
    }
    EXPECT_EQ(RozedarEinstellungenUnvollstaendig,
              "Rozedar Einstellungsdaten (Verarbeiten - Einstellungen - Rozedar) nicht vollständig! Abbruch!"_cp);
}

TEST_F(RozedarTest, DateiErhaeltIhrenNamenErstAmEndeDesDurchlaufs) {
    const std::string name = ErklaerungSchreiben();
    // Closed, but the pass has not ended: the tax program finds nothing to collect.
    EXPECT_EQ(ImAusgang(), (std::vector<std::string>{"U05239181000000000.XML.tmp"}));
    EXPECT_TRUE(Schirm.AngezeigteDateien.empty());

    RozedarDateienAbschliessen(true);
    EXPECT_EQ(ImAusgang(), (std::vector<std::string>{"U05239181000000000.XML"}));
    // The number, year and period in the head come from the earlier RozedarDateiname call, not
    // from arguments. The whole text is compared, so line ends and indentation count too.
    EXPECT_EQ(DateiLesen(name),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
              "<!-- Diese Datei bitte nicht veraendern -->\n"
              "<RozedarAusgang>\n"
              "  <Formular Typ=\"UST\"></Formular>\n"
              "  <Ordnungsnummer>9181000000000</Ordnungsnummer>\n"
              "  <AnmeldeJahr>2023</AnmeldeJahr>\n"
              "  <AnmeldeZeitraum>5</AnmeldeZeitraum>\n"
              "  <Kennzahl nr=\"Kz81\">1234,56</Kennzahl>\n"
              "</RozedarAusgang>\n");
    ASSERT_EQ(Schirm.AngezeigteDateien.size(), 1u);
    // The announcement carries a prefix and the bare file name, without the directory.
    EXPECT_EQ(Schirm.AngezeigteDateien[0].first, "Rozedar:U05239181000000000.XML");
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
    EXPECT_TRUE(Rozedar.Wartend.empty());
}

TEST_F(RozedarTest, EinFehlgeschlagenerDurchlaufLaesstNichtsImAusgang) {
    ErklaerungSchreiben();
    RozedarDateienAbschliessen(false);
    EXPECT_TRUE(ImAusgang().empty());
    EXPECT_TRUE(Schirm.AngezeigteDateien.empty());
}

TEST_F(RozedarTest, EineNochOffeneDateiWirdBeimAbbruchVerworfen) {
    std::string name;
    ASSERT_TRUE(RozedarDateiname(name, "LST"));
    ASSERT_TRUE(RozedarDateiOeffnen(name));
    RozedarKopfSchreiben();
    // Cancelled before the file was closed.
    RozedarDateienAbschliessen(false);
    // Ending the pass has to close the open file as well as remove it, or the next output would
    // find one still open.
    EXPECT_FALSE(Ausgabe.AusgabedateiOffen);
    EXPECT_TRUE(ImAusgang().empty());
}

TEST_F(RozedarTest, EineFruehereDateiBleibtBeiEinemFehlschlag) {
    const std::string name = ErklaerungSchreiben();
    RozedarDateienAbschliessen(true);
    const std::string vorher = DateiLesen(name);
    // The second return has the same period and number and therefore the same name. Only the
    // separate .tmp file keeps the first one intact until the new one succeeds.
    ErklaerungSchreiben("99,00");
    RozedarDateienAbschliessen(false);
    EXPECT_EQ(ImAusgang(), (std::vector<std::string>{"U05239181000000000.XML"}));
    EXPECT_EQ(DateiLesen(name), vorher);
}

TEST_F(RozedarTest, EinFehlgeschlagenesSchreibenLaesstNichtsImAusgang) {
    std::filesystem::create_directories(Ausgang);
    {
        // The XML declaration alone takes 45 bytes with its line end, so the limit of 40 is
        // already passed by the first line. The block ends the limit before the checks run.
        test::DateigroessenGrenze grenze(40);
        ErklaerungSchreiben();
        // Although the pass reports success, the write error must win and keep the incomplete file
        // out of the outbox.
        RozedarDateienAbschliessen(true);
    }
    EXPECT_TRUE(ImAusgang().empty());
    EXPECT_TRUE(Schirm.AngezeigteDateien.empty());
    EXPECT_GE(Schirm.Fehlerzeilen(), 1u);
}

TEST_F(RozedarTest, TexteWerdenFuerXmlMaskiert) {
    // A purely numeric field number gets the prefix Kz, while 10a and a number that already starts
    // with Kz stay as given. Number and amount are both escaped.
    EXPECT_EQ(RozedarKennzahlzeile("81", "<1&2>"), "  <Kennzahl nr=\"Kz81\">&lt;1&amp;2&gt;</Kennzahl>");
    EXPECT_EQ(RozedarKennzahlzeile("Kz\"9", "0,00"), "  <Kennzahl nr=\"Kz&quot;9\">0,00</Kennzahl>");
    EXPECT_EQ(RozedarKennzahlzeile("10a", "1"), "  <Kennzahl nr=\"10a\">1</Kennzahl>");

    // Only the slashes are known to drop out of a tax number; other characters reach the order
    // number, here 9181012<3&4, and must be escaped in the head.
    Daten.SteuerNr = "12<3&4";
    std::string name;
    ASSERT_TRUE(RozedarDateiname(name, "UST"));
    ASSERT_TRUE(RozedarDateiOeffnen(name));
    RozedarKopfSchreiben();
    RozedarEndeSchreiben();
    // The file is still open here, so a successful end of the pass must close it before giving it
    // its final name.
    RozedarDateienAbschliessen(true);
    EXPECT_TRUE(Enthaelt(DateiLesen(name), "<Ordnungsnummer>9181012&lt;3&amp;4</Ordnungsnummer>"))
        << DateiLesen(name);
}

}  // namespace
}  // namespace km
