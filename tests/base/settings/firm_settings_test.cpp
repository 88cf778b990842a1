/*
 * Runs the settings of one firm, held in the globals Daten, Daten2 and Daten3, through the
 * routines that exchange them with the firm's STANDARD.KMU. The same two exchange routines read,
 * compare or write, depending on the mode set on the TIniFile2 passed to them, so a save is a
 * compare pass followed by a write pass. The tests change the globals, run such passes and check
 * the globals, the bytes on disk and the messages caught in Schirm. Order matters: a read pass
 * also fixes what some keys take as their default, so several tests read before they write or
 * compare.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/settings/ini_file.h"
#include "cli/initialisation.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

// Works on the firm directory of FirmaTest. Lesen, Sichern and Unterschied each open their own
// TIniFile2, so each call starts from what is on disk at that moment and nothing cached in an
// earlier object can hide a fault.
class FirmeneinstellungenTest : public test::FirmaTest {
protected:
    std::string Pfad() const { return (Firma / "STANDARD.KMU").string(); }

    void Lesen() {
        TIniFile2 ini(Pfad());
        ini.ModusSetzen(tIniMode::imRead);
        EinstellungenDAustauschen(ini);
        EinstellungenD3Austauschen(ini);
    }

    // The save protocol of the graphical program: compare, then write when different.
    bool Sichern(bool allesSchreiben = false) {
        // Returns true when the file was written and false when the compare pass found no
        // difference. In that case the function leaves before write mode is set, even with
        // allesSchreiben.
        TIniFile2 ini(Pfad());
        ini.AllesSchreiben = allesSchreiben;
        ini.ModusSetzen(tIniMode::imCompare);
        EinstellungenDAustauschen(ini);
        EinstellungenD3Austauschen(ini);
        if (!ini.Unterschied) return false;
        ini.ModusSetzen(tIniMode::imWrite);
        // With the cache on, the many single key changes of the two routines reach the disk in the
        // one Aktualisieren below. Without it each changed key would write the file again.
        ini.ZwischengespeichertSetzen(true);
        EinstellungenDAustauschen(ini);
        EinstellungenD3Austauschen(ini);
        EXPECT_TRUE(ini.Aktualisieren());
        ini.ZwischengespeichertSetzen(false);
        return true;
    }

    // Compares without writing. The optional schluessel receives the key of the difference found
    // last, or an empty text when there is none.
    bool Unterschied(std::string* schluessel = nullptr) {
        TIniFile2 ini(Pfad());
        ini.ModusSetzen(tIniMode::imCompare);
        EinstellungenDAustauschen(ini);
        EinstellungenD3Austauschen(ini);
        if (schluessel) *schluessel = ini.UnterschiedSchluessel;
        return ini.Unterschied;
    }

    // Replaces the whole file. Binary mode keeps the line ends exactly as the test gives them, so
    // \r\n and \n can both be tried.
    void KmuSchreiben(const std::string& inhalt) {
        std::ofstream aus(Pfad(), std::ios::binary);
        aus << inhalt;
    }
};

// The first four assignments put in values that are not the defaults, including a list entry, so
// the test fails if BasisInitialisieren leaves an old value standing.
TEST_F(FirmeneinstellungenTest, InitialisationGivesTheDefaults) {
    Daten.Firma = "x";
    Daten2.WinTrotzdemIBM = true;
    Daten3.MwstZeitraum[3].Beginn = 5;
    Daten3.Kontenanfang[0].push_back("x");
    BasisInitialisieren();
    EXPECT_EQ(Daten.DMStellen, 10);
    EXPECT_EQ(Daten.Firma, "");
    EXPECT_EQ(Daten.SteuerNr, "000/000/00000");
    EXPECT_EQ(Daten.NeuesMwstDatum, DatumUltimo);
    EXPECT_TRUE(Daten.ProtokollEdtyp[1]);
    EXPECT_TRUE(Daten.ProtokollEdtyp[2]);
    EXPECT_FALSE(Daten.ProtokollEdtyp[3]);
    EXPECT_FALSE(Daten2.WinTrotzdemIBM);
    EXPECT_TRUE(Daten2.BelegnummerVerpflichtend);
    for (const auto& z : Daten3.MwstZeitraum) {
        EXPECT_EQ(z.Beginn, 0);
        EXPECT_DOUBLE_EQ(z.Faktoren[0], 1.0);
        EXPECT_DOUBLE_EQ(z.Faktoren[2], 0.0);
    }
    EXPECT_TRUE(Daten3.Kontenanfang[0].empty());
}

TEST_F(FirmeneinstellungenTest, VatPeriodTextForms) {
    // The text holds the start date and then factors 1 to 3; factor 0 has no place in it. Here the
    // third factor is missing and comes out as 1.0, which MwstToString then writes in full as
    // 1.000.
    StringToMwst(0, "01.01.07;1.070;1.190;");
    EXPECT_EQ(Daten3.MwstZeitraum[0].Beginn, TTMMJJZuDatum("01.01.07"));
    EXPECT_DOUBLE_EQ(Daten3.MwstZeitraum[0].Faktoren[1], 1.07);
    EXPECT_DOUBLE_EQ(Daten3.MwstZeitraum[0].Faktoren[2], 1.19);
    EXPECT_DOUBLE_EQ(Daten3.MwstZeitraum[0].Faktoren[3], 1.0);
    EXPECT_EQ(MwstToString(0), "01.01.07;1.070;1.190;1.000;");

    // The last factor, 1.1x, is no number as a whole. It comes out as 1.000 and not as the 1.1 its
    // beginning would give.
    StringToMwst(1, "01.07.20;1.05;1.16;1.1x;");
    EXPECT_EQ(MwstToString(1), "01.07.20;1.050;1.160;1.000;");

    // No first word empties the start and leaves the factors.
    StringToMwst(0, " ; ");
    EXPECT_EQ(Daten3.MwstZeitraum[0].Beginn, 0);
    EXPECT_DOUBLE_EQ(Daten3.MwstZeitraum[0].Faktoren[2], 1.19);
    // A start of 0 marks an empty period: its text is empty although factor 2 still holds 1.19.
    EXPECT_EQ(MwstToString(0), "");

    // Indices outside the table are ignored.
    EXPECT_EQ(MwstToString(10), "");
    EXPECT_EQ(MwstToString(-1), "");
    // The table has ten periods, 0 to 9, so 10 and -1 are the nearest indices outside it on either
    // side.
    StringToMwst(10, "01.01.07;1.070;1.190;");
    StringToMwst(-1, "01.01.07;1.070;1.190;");
}

TEST_F(FirmeneinstellungenTest, ReadingAFileWithoutD3LeavesThePeriodsEmpty) {
    // Period 0 gets a start before the read. The file has no section D3, so the read must clear
    // that start and not keep what was in memory.
    Daten3.MwstZeitraum[0].Beginn = TTMMJJZuDatum("01.01.07");
    KmuSchreiben("[D]\nFirma=HINZ und KUNZ GmbH\n");
    Lesen();
    EXPECT_EQ(Daten.Firma, "HINZ und KUNZ GmbH");
    for (const auto& z : Daten3.MwstZeitraum) EXPECT_EQ(z.Beginn, 0);
    EXPECT_TRUE(Daten3.EditorAutoAktualisieren);
    EXPECT_EQ(Daten3.EditorAutoFrequenz, 1);
    // A trace line per period.
    ASSERT_EQ(Schirm.LogZeilen.size(), 10u);
    // The trace line ends in a blank because the text of an empty period is empty. The size is
    // asserted first, since index 9 would otherwise lie outside the list.
    EXPECT_EQ(Schirm.LogZeilen[9], "D3MwstToString 9 ");
}

TEST_F(FirmeneinstellungenTest, WritingAfterReadingAnEmptyFileLeavesItEmpty) {
    Daten.NeuesMwstDatumSt = "01.01.07";
    // The read comes first so that the variables hold the defaults of their keys.
    // EditorAutoAktualisieren, for example, is false after the initialisation but true after
    // reading a file without it, and would otherwise be written as a change.
    Lesen();
    EXPECT_EQ(Daten.NeuesMwstDatumSt, "01.01.07");  // missing key: its own value stays
    TIniFile2 ini(Pfad());
    ini.ModusSetzen(tIniMode::imWrite);
    EinstellungenDAustauschen(ini);
    EinstellungenD3Austauschen(ini);
    // The write pass runs without the cache, so one single stored key would already have created
    // the file.
    EXPECT_FALSE(std::filesystem::exists(Pfad()));
    EXPECT_FALSE(Unterschied());
}

TEST_F(FirmeneinstellungenTest, CutsAndSpellingsWhenReading) {
    // Values that are too long or too large for their fields, mixed spellings of true, and factors
    // with comma and point. In Mwst.1.2 the first number counts from 1 and the second from 0, so
    // it lands in tMwstDaten[0][2].
    KmuSchreiben(
        "[D]\r\nSteuerNr=1234567890123456789012345678901234567890\r\nProtokollEdtyp.2=false\r\n"
        "ProtokollEdtyp.5=1\r\nHochkomma=TRUE\r\nDMStellen=300\r\nEuroUmrechnung=2.5\r\n"
        "[D2]\r\nDatevBerater=12345678901234567890123\r\nZeriBinary=" +
        std::string(120, 'z') + "\r\nMwst.1.2=1,19\r\nMwst.2.2=1.16\r\n");
    Lesen();
    EXPECT_EQ(Daten.SteuerNr, "123456789012345678901234567890");
    EXPECT_FALSE(Daten.ProtokollEdtyp[2]);
    EXPECT_TRUE(Daten.ProtokollEdtyp[5]);
    EXPECT_TRUE(Daten.Hochkomma);
    // The number is cut to one byte: 300 - 256 = 44. The texts above and below are cut to the
    // length of their own field, 30, 19 and 99 characters.
    EXPECT_EQ(Daten.DMStellen, 44);
    EXPECT_DOUBLE_EQ(Daten.EuroUmrechnung, 2.5);
    EXPECT_EQ(Daten2.DatevBerater, "1234567890123456789");
    EXPECT_EQ(Daten2.ZeriBinary.size(), 99u);
    EXPECT_DOUBLE_EQ(Daten2.tMwstDaten[0][2], 1.19);
    EXPECT_DOUBLE_EQ(Daten2.tMwstDaten[1][2], 1.16);
    EXPECT_DOUBLE_EQ(Daten2.tMwstDaten[0][1], 1.0);  // missing: the table as it was
}

TEST_F(FirmeneinstellungenTest, CommaAndPointDoublesBothRead) {
    for (const char* text : {"1,95583", "1.95583"}) {
        // Set to 0 in each round, so that the value of the first spelling cannot pass for a
        // successful read of the second.
        Daten.EuroUmrechnung = 0;
        KmuSchreiben(std::string("[D]\nEuroUmrechnung=") + text + "\n");
        Lesen();
        EXPECT_DOUBLE_EQ(Daten.EuroUmrechnung, 1.95583) << text;
        EXPECT_FALSE(Unterschied()) << text;
    }
    EXPECT_TRUE(Schirm.Zeilen.empty()) << Schirm.AlsText();
}

TEST_F(FirmeneinstellungenTest, WrittenFileReadBackComparesEqual) {
    // Defaults of the factor keys are the table as it was just before reading.
    Daten2.tMwstDaten[0] = {1.0, 1.07, 1.19, 1.0};
    // There is no file yet. This read serves to fix the defaults of the factor keys from the table
    // set above, which is why Mwst.1.2 is left out of the file later while the changed second row
    // is a difference.
    Lesen();

    Daten.Firma = "HINZ und KUNZ GmbH";
    Daten.Steuerberater = "Dr. Kunz";
    Daten.EuroUmrechnung = 1.5;
    Daten.NeuesMwstDatum = TTMMJJZuDatum("01.07.20");
    Daten.FinanzamtNr = 2166;
    Daten.Ust_Zeitraum = 2;
    Daten.Rappenrundung = true;
    Daten.Protokollfunktion = 3;
    Daten.ProtokollEdtyp[16] = true;
    Daten.ProtokollEdtyp[1] = false;
    Daten.Sitzungsperiode = 12;
    Daten2.tMwstDaten[1] = {1.0, 1.05, 1.16, 1.0};
    Daten2.ZeriBinary = "/usr/bin/zeri";
    Daten2.BelegnummerVerpflichtend = false;
    Daten3.Kontenanfang[0] = {"  Konto [KONTO]", "-----"};
    Daten3.Kontenanfang[1] = {"Datei"};
    Daten3.EditorAutoFrequenz = 4;
    StringToMwst(0, "01.01.07;1.070;1.190;1.000;");
    StringToMwst(1, "01.07.20;1.050;1.160;1.000;");

    std::string schluessel;
    EXPECT_TRUE(Unterschied(&schluessel));
    EXPECT_EQ(schluessel, "Mwst_1");  // the last difference in section order
    ASSERT_TRUE(Sichern());
    EXPECT_FALSE(Unterschied());
    const std::string datei = DateiLesen(Pfad());
    EXPECT_NE(datei.find("EuroUmrechnung=1,5"), std::string::npos) << datei;
    EXPECT_NE(datei.find("Mwst_0=01.01.07;1.070;1.190;1.000;"), std::string::npos) << datei;
    EXPECT_NE(datei.find("Kontenanfang.0_Anz=2"), std::string::npos) << datei;
    EXPECT_EQ(datei.find("Mwst.1.2"), std::string::npos) << datei;  // equal to its default
    EXPECT_EQ(datei.find("NeuesMwstDatumSt"), std::string::npos) << datei;
    EXPECT_EQ(datei.find("DMStellen"), std::string::npos) << datei;

    // Copies are needed because BasisInitialisieren resets the globals that the second read then
    // has to fill again.
    const tDaten d = Daten;
    const tDaten2 d2 = Daten2;
    const tDaten3 d3 = Daten3;
    BasisInitialisieren();
    // Keys equal to their default were not written, so the file cannot bring these factors back.
    // The table must hold them before the read or the comparison with d2 fails.
    Daten2.tMwstDaten[0] = {1.0, 1.07, 1.19, 1.0};
    Lesen();
    EXPECT_FALSE(Unterschied());
    EXPECT_EQ(Daten.Firma, d.Firma);
    EXPECT_EQ(Daten.Steuerberater, d.Steuerberater);
    EXPECT_DOUBLE_EQ(Daten.EuroUmrechnung, d.EuroUmrechnung);
    EXPECT_EQ(Daten.NeuesMwstDatum, d.NeuesMwstDatum);
    EXPECT_EQ(Daten.FinanzamtNr, d.FinanzamtNr);
    EXPECT_EQ(Daten.Ust_Zeitraum, d.Ust_Zeitraum);
    EXPECT_EQ(Daten.Rappenrundung, d.Rappenrundung);
    EXPECT_EQ(Daten.Protokollfunktion, d.Protokollfunktion);
    EXPECT_EQ(Daten.ProtokollEdtyp, d.ProtokollEdtyp);
    EXPECT_EQ(Daten.Sitzungsperiode, d.Sitzungsperiode);
    EXPECT_EQ(Daten2.tMwstDaten, d2.tMwstDaten);
    EXPECT_EQ(Daten2.ZeriBinary, d2.ZeriBinary);
    EXPECT_EQ(Daten2.BelegnummerVerpflichtend, d2.BelegnummerVerpflichtend);
    EXPECT_EQ(Daten3.Kontenanfang, d3.Kontenanfang);
    EXPECT_EQ(Daten3.EditorAutoFrequenz, d3.EditorAutoFrequenz);
    for (int n = 0; n < MwstZeitraeume; ++n) {
        EXPECT_EQ(Daten3.MwstZeitraum[n].Beginn, d3.MwstZeitraum[n].Beginn) << n;
        // An empty period is stored as an empty text, so its factors do not travel through the
        // file and are not compared.
        if (d3.MwstZeitraum[n].Beginn != 0) {
            EXPECT_EQ(Daten3.MwstZeitraum[n].Faktoren, d3.MwstZeitraum[n].Faktoren);
        }
    }

    // Nothing changed: the save protocol leaves the file alone.
    EXPECT_FALSE(Sichern());
}

TEST_F(FirmeneinstellungenTest, AllesSchreibenWritesEveryKey) {
    Daten.NeuesMwstDatumSt = "01.07.20";
    TIniFile2 ini(Pfad());
    ini.ModusSetzen(tIniMode::imWrite);
    // Keys whose value equals the default are now written too and not left out. This includes
    // NeuesMwstDatumSt, which otherwise counts as its own default.
    ini.AllesSchreiben = true;
    ini.ZwischengespeichertSetzen(true);
    EinstellungenDAustauschen(ini);
    EinstellungenD3Austauschen(ini);
    ASSERT_TRUE(ini.Aktualisieren());
    const std::string datei = DateiLesen(Pfad());
    // The closing \n makes each entry match a value to its end; DMStellen=10 would otherwise also
    // be found in DMStellen=100.
    for (const char* zeile : {"[D]\n", "DMStellen=10\n", "NeuesMwstDatumSt=01.07.20\n", "EuroUmrechnung=1,95583\n",
                              "SteuerNr=000/000/00000\n", "NeuesMwstDatum=2147483647\n", "ProtokollEdtyp.16=false\n",
                              "ProtokollEdtyp.1=true\n", "[D2]\n", "Mwst.2.3=1\n", "WinTrotzdemIBM=false\n",
                              "[D3]\n", "Kontenanfang.0_Anz=0\n", "EditorAutoAktualisieren=false\n", "Mwst_9=\n"})
        EXPECT_NE(datei.find(zeile), std::string::npos) << zeile << "\n" << datei;
    EXPECT_FALSE(Unterschied());
}

TEST_F(FirmeneinstellungenTest, ForeignKeysAndCommentsSurviveASave) {
    KmuSchreiben("; Einstellungen der Firma\r\n[D]\r\nFirma=Alt\r\n[Notizbuch]\r\nSeite=3\r\n");
    Lesen();
    Daten.Firma = "Neu";
    ASSERT_TRUE(Sichern());
    // Only the line of Firma differs. The other settings still equal their defaults after the read
    // and add no keys, and the \r\n line ends are kept.
    EXPECT_EQ(DateiLesen(Pfad()), "; Einstellungen der Firma\r\n[D]\r\nFirma=Neu\r\n[Notizbuch]\r\nSeite=3\r\n");
}

TEST_F(FirmeneinstellungenTest, SampleFirmSettingsReadAndCompareEqual) {
    TIniFile2 ini(std::string(KM_BEISPIELE) + "/hinz-kunz/STANDARD.KMU");
    // No mode is set, since a new TIniFile2 starts in read mode. The sample file is read and
    // compared here but not written.
    EinstellungenDAustauschen(ini);
    EinstellungenD3Austauschen(ini);
    EXPECT_EQ(Daten.Firma, "HINZ und KUNZ GmbH");
    // Every period read comes back in its text form.
    EXPECT_NE(Daten3.MwstZeitraum[0].Beginn, 0);
    for (int n = 0; n < MwstZeitraeume; ++n) {
        const std::string text = ini.WertLesen("D3", "Mwst_" + std::to_string(n), "");
        if (!text.empty()) {
            EXPECT_EQ(MwstToString(n), text) << n;
        }
    }
    ini.ModusSetzen(tIniMode::imCompare);
    EinstellungenDAustauschen(ini);
    EinstellungenD3Austauschen(ini);
    EXPECT_FALSE(ini.Unterschied) << ini.UnterschiedSchluessel;
    EXPECT_TRUE(Schirm.Zeilen.empty()) << Schirm.AlsText();
}

}  // namespace
}  // namespace km
