// The booking years in kamor: the automatic carry-forward after a full run, the command
// "EB nach AB kopieren" (job 6), a new year with its carry-forward (job 9), and a firm
// without any year.
#include <gtest/gtest.h>

#include "base/files/output_files.h"
#include "forms/controls.h"
#include "kamor_fixture.h"

namespace km {
namespace {

class Jahresjobs : public KamorFixture {
  protected:
    // A run of 2025 whose chart names the output directory "Ausgabe" and that writes
    // its closing balances there.
    static std::function<bool()> Lauf(std::string bestand) {
        return [bestand] {
            Ausgabe.Ausgabepfadmuster = "Ausgabe";
            Bildschirm->JahrBasiscode();
            DateiSchreiben(fs::path("25") / "Ausgabe" / "EB.TXT",
                           "Endbest\xE4nde 2025\r\nK 1000 " + bestand + " S\r\n0800 " + bestand + " H\r\n");
            return true;
        };
    }
    static std::string AB(const std::string& bestand) {
        return "Anfangsbest\xE4nde der Bestandskonten 2026\r\nK 1000 " + bestand + " S\r\n0800 " + bestand + " H\r\n";
    }
};

TEST_F(Jahresjobs, FullRunCarriesForwardAndKeepsAHandEdit) {
    fs::create_directories(Firma / "26");
    Starten();
    EXPECT_EQ(Fenster->Jahre.LetztesJahr, 2026);
    EXPECT_EQ(Fenster->Jahre.AktJahr, 2025);
    Job(4, Lauf("10,00"));
    EXPECT_EQ(DateiLesen(Firma / "26" / "AB.TXT"), AB("10,00"));
    EXPECT_NE(Zeilen(Fenster->Memo1()).find("26/AB.TXT aktualisiert"), std::string::npos) << Zeilen(Fenster->Memo1());
    EXPECT_EQ(Fenster->Memo2().Zeilenzahl(), 0) << Zeilen(Fenster->Memo2());

    // A hand edit of next year's opening balances survives the next run.
    const std::string vonHand = AB("10,00") + "// nachgebucht\r\n";
    DateiSchreiben(Firma / "26" / "AB.TXT", vonHand);
    Job(4, Lauf("20,00"));
    EXPECT_EQ(DateiLesen(Firma / "26" / "AB.TXT"), vonHand);
    EXPECT_NE(Zeilen(Fenster->Memo2()).find("Datei 26/AB.TXT wurde von Hand ge\xE4ndert"), std::string::npos)
        << Zeilen(Fenster->Memo2());

    // "EB nach AB kopieren" asks and, after "Ja", replaces it and keeps the edit.
    Schicht->Meldungsantworten = {mrYes};
    Job(6, nullptr);
    EXPECT_EQ(Schicht->Meldungen.size(), 1u);
    EXPECT_EQ(DateiLesen(Firma / "26" / "AB.TXT"), AB("20,00"));
    EXPECT_EQ(DateiLesen(Firma / "26" / "AB-ALT.TXT"), vonHand);
}

TEST_F(Jahresjobs, NoCarryForwardFromTheLastYearOrForAPeriod) {
    Starten();
    Job(4, Lauf("10,00"));
    EXPECT_FALSE(fs::exists(Firma / "26"));

    KamorBeenden(Fenster);
    Fenster = nullptr;
    fs::current_path(Vorher);
    fs::create_directories(Firma / "26");
    Starten();
    Fenster->ComboBox1->BeschriftungSetzen("Q1");
    Job(4, Lauf("10,00"));
    EXPECT_FALSE(fs::exists(Firma / "26" / "AB.TXT"));
}

TEST_F(Jahresjobs, NewYearIsCreatedAndReceivesTheBalances) {
    DateiSchreiben(Firma / "25" / "AUSG25" / "EB.TXT", "Endbest\xE4nde 2025\r\nK 1000 5,00 S\r\n0800 5,00 H\r\n");
    Starten();
    ASSERT_EQ(Fenster->Jahre.Jahrmenue().size(), 1u);
    Schicht->Meldungsantworten = {mrYes};
    EXPECT_TRUE(Fenster->Jahre.NeuesJahrAnlegen());
    ASSERT_TRUE(JobEndeAbwarten());
    // Code 36 makes the new year current once its opening balances are there.
    ASSERT_TRUE(Abwarten([this] { return Fenster->Jahre.AktJahr == 2026; }));
    EXPECT_TRUE(fs::is_directory(Firma / "26"));
    EXPECT_EQ(DateiLesen(Firma / "26" / "AB.TXT"), AB("5,00"));
    EXPECT_EQ(Fenster->Beschriftung().rfind("Jahr 26 ", 0), 0u) << Fenster->Beschriftung();
    ASSERT_EQ(Fenster->Jahre.Jahrmenue().size(), 2u);
    EXPECT_TRUE(Fenster->Jahre.Jahrmenue()[1].Markiert);
    EXPECT_FALSE(Fenster->Jahre.Jahrmenue()[0].Markiert);

    // While a job runs the command is refused before it asks anything.
    Fenster->JobLaeuftFlag = true;
    Schicht->Meldungen.clear();
    EXPECT_FALSE(Fenster->Jahre.NeuesJahrAnlegen());
    Fenster->JobLaeuftFlag = false;
    ASSERT_EQ(Schicht->Meldungen.size(), 1u);
    EXPECT_NE(Schicht->Meldungen[0].Text.find("Verarbeitung l\xC3\xA4uft noch"), std::string::npos);
    EXPECT_FALSE(fs::exists(Firma / "27"));
}

TEST_F(Jahresjobs, RefusingEveryYearEndsWithStatusOne) {
    fs::remove_all(Firma / "25");
    Schicht->Meldungsantworten = {mrOk, mrNo, mrNo};
    LaufFunktion = [] { return false; };
    fs::current_path(Firma);
    tKamorStart s;
    s.Programmpfad = (Programm / "kamor").string();
    Fenster = KamorStarten(s);
    EXPECT_EQ(Endstatus, 1);
    ASSERT_GE(Schicht->Meldungen.size(), 5u);
    EXPECT_NE(Schicht->Meldungen[1].Text.find("Buchungsjahr 2"), std::string::npos);
    EXPECT_NE(Schicht->Meldungen[3].Text.find("beendet werden"), std::string::npos);
    ASSERT_TRUE(JobEndeAbwarten());
}

}  // namespace
}  // namespace km
