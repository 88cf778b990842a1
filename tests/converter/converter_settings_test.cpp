/*
 * Reads small settings files with KonverterIniLesen and checks the values, result code and error
 * list it leaves in the global KonverterEinstellungen. The last test goes one step further and
 * hands a section to the converter, whose output lines are filtered by the settings read for it.
 */
#include "converter/converter_settings.h"

#include <gtest/gtest.h>

#include "base/files/converter_handover.h"
#include "base/files/output_files.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

class KonverterIniTest : public test::FirmaTest {};

TEST_F(KonverterIniTest, UmschaltzeichenWerdenSteuerzeichen) {
    DateiSchreiben("standard.ini",
                   "[Allgemein]\r\n"
                   "; Kommentar\r\n"
                   "language = german  // deutsch\r\n"
                   "toggles = ~^%????????x\r\n"
                   "toggle bold = ^B\r\n"
                   "index char = #\r\n"
                   "html default font = A\r\n"
                   "create index = none\r\n");
    ASSERT_TRUE(KonverterIniLesen(ImJahr("standard.ini")));
    auto& k = KonverterEinstellungen;
    EXPECT_EQ(k.IniDaten.Sprache, tLanguage::tLngGerman);
    EXPECT_EQ(k.IniDaten.Umschaltzeichen, std::string("~^\x02????????x"));
    EXPECT_TRUE(IstSteuerzeichen('~'));
    EXPECT_TRUE(IstSteuerzeichen('\x02'));
    EXPECT_TRUE(IstSteuerzeichen('x'));
    EXPECT_FALSE(IstSteuerzeichen('?'));  // an unused position
    EXPECT_FALSE(IstSteuerzeichen('%'));  // overwritten by the bold toggle
    EXPECT_EQ(k.Indexzeichen, '#');
}

TEST_F(KonverterIniTest, Fehler) {
    EXPECT_FALSE(KonverterIniLesen(ImJahr("fehlt.ini")));
    EXPECT_EQ(KonverterEinstellungen.KonverterErgebnis, 11);

    // Two characters instead of the twelve places the other cases give.
    DateiSchreiben("a.ini", "toggles = ab\r\n");
    EXPECT_FALSE(KonverterIniLesen(ImJahr("a.ini")));
    EXPECT_EQ(KonverterEinstellungen.KonverterErgebnis, 1);

    DateiSchreiben("b.ini", "gibtsnicht = 1\r\nlanguage = deutsch\r\n");
    EXPECT_FALSE(KonverterIniLesen(ImJahr("b.ini")));
    // Reading goes on after the first error, so one pass reports both lines in file order.
    ASSERT_EQ(KonverterEinstellungen.IniFehler.size(), 2u);
    EXPECT_NE(KonverterEinstellungen.IniFehler[0].find("unbekannter Schalter"), std::string::npos);
    EXPECT_NE(KonverterEinstellungen.IniFehler[1].find("unbekannte Sprache"), std::string::npos);

    // The letter b is used as a toggle and again as a list character, and the file is rejected
    // with code 12.
    DateiSchreiben("c.ini", "toggles = ab??????????\r\nlist chars = -b\r\n");
    EXPECT_FALSE(KonverterIniLesen(ImJahr("c.ini")));
    EXPECT_EQ(KonverterEinstellungen.KonverterErgebnis, 12);

    DateiSchreiben("d.ini", "index char = x\r\n");
    EXPECT_FALSE(KonverterIniLesen(ImJahr("d.ini")));
}

// The hand-over asks the converter's reader when a section starts.
TEST_F(KonverterIniTest, UebergabeFiltertMitDenEinstellungen) {
    DateiSchreiben("k.ini", "toggles = *???????????\r\nindex char = #\r\n");
    ASSERT_TRUE(rewritedat("AUS.TXT"));
    std::string fehler;
    // The order matters: the output file is open first, then the section starts with its settings,
    // and the line is written before the section ends. Both the * toggles and the index character
    // # are removed from it.
    KonverterStarten("hilfe.txt HTML " + ImJahr("k.ini"), fehler);
    EXPECT_EQ(fehler, "");
    ZeileSchreiben("*fett* #Index");
    KonverterBeenden(false);
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(Jahr / "AUS.TXT"), "fett Index\r\n");
}

}  // namespace
}  // namespace km
