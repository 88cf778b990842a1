// The booking years in kamor: the automatic carry-forward after a full run, the command
// "EB nach AB kopieren" (job 6), a new year with its carry-forward (job 9), and a firm
// without any year.
#include <gtest/gtest.h>

#include "accounts/chart/chart_loader.h"
#include "base/files/output_files.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/record/booking_record_form.h"
#include "dialogs/settings_record.h"
#include "gui/bus.h"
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
    EXPECT_NE(Zeilen(Fenster->Protokollmemo()).find("26/AB.TXT aktualisiert"), std::string::npos) << Zeilen(Fenster->Protokollmemo());
    EXPECT_EQ(Fenster->Fehlermemo().Zeilenzahl(), 0) << Zeilen(Fenster->Fehlermemo());

    // A hand edit of next year's opening balances survives the next run.
    const std::string vonHand = AB("10,00") + "// nachgebucht\r\n";
    DateiSchreiben(Firma / "26" / "AB.TXT", vonHand);
    Job(4, Lauf("20,00"));
    EXPECT_EQ(DateiLesen(Firma / "26" / "AB.TXT"), vonHand);
    EXPECT_NE(Zeilen(Fenster->Fehlermemo()).find("Datei 26/AB.TXT wurde von Hand ge\xE4ndert"), std::string::npos)
        << Zeilen(Fenster->Fehlermemo());

    // "EB nach AB kopieren" asks and, after "Ja", replaces it and keeps the edit.
    Schicht->Meldungsantworten = {mrYes};
    Job(6, nullptr);
    EXPECT_EQ(Schicht->Meldungen.size(), 1u);
    EXPECT_EQ(DateiLesen(Firma / "26" / "AB.TXT"), AB("20,00"));
    EXPECT_EQ(DateiLesen(Firma / "26" / "AB-ALT.TXT"), vonHand);
}

// The user's own opening balances outlive the runs after "EB nach AB kopieren": after
// "Ja" AB-ALT.TXT holds them, and the next run with changed bookings, which replaces
// AB.TXT with its balances, keeps its earlier copy in AB-ALT2.TXT and says so. The run
// overwrote AB-ALT.TXT, and no file held the hand version any more.
TEST_F(Jahresjobs, AHandVersionKeptByTheCommandOutlivesTheNextRuns) {
    fs::create_directories(Firma / "26");
    const std::string plan = "***Bestandskonten Umlaufverm\xF6gen bzw. Verbindlichkeiten\r\nK 1000 Kasse\r\n"
                             "***Bestandskonten des Eigenkapitals\r\n0800 Gezeichnetes Kapital\r\n";
    for (const fs::path& d : {Firma, Firma / "25"}) DateiSchreiben(d / "KONTPLAN.TXT", plan);
    // The run reads the chart, as a real one does, so that the balances can be compared.
    auto lauf = [](std::string bestand) {
        return [bestand, inner = Lauf(bestand)] { return KontenLaden() && inner(); };
    };
    Starten();
    Job(4, lauf("10,00"));
    ASSERT_EQ(DateiLesen(Firma / "26" / "AB.TXT"), AB("10,00"));
    const std::string vonHand = AB("10,00") + "// nachgebucht\r\n";
    DateiSchreiben(Firma / "26" / "AB.TXT", vonHand);
    Job(4, lauf("20,00"));
    Schicht->Meldungsantworten = {mrYes};
    Job(6, nullptr);
    ASSERT_EQ(DateiLesen(Firma / "26" / "AB-ALT.TXT"), vonHand);
    EXPECT_NE(Zeilen(Fenster->Protokollmemo()).find("Die von Hand ge\xE4nderte Fassung von 26/AB.TXT steht in 26/AB-ALT.TXT"),
              std::string::npos)
        << Zeilen(Fenster->Protokollmemo());

    for (const char* bestand : {"30,00", "40,00"}) {
        Job(4, lauf(bestand));
        EXPECT_EQ(DateiLesen(Firma / "26" / "AB.TXT"), AB(bestand));
        EXPECT_EQ(DateiLesen(Firma / "26" / "AB-ALT.TXT"), vonHand);
    }
    // The carry-forward's own copies replace only each other.
    EXPECT_EQ(DateiLesen(Firma / "26" / "AB-ALT2.TXT"), AB("30,00"));
    EXPECT_FALSE(fs::exists(Firma / "26" / "AB-ALT3.TXT"));
    EXPECT_NE(Zeilen(Fenster->Protokollmemo()).find("Die bisherige Fassung von 26/AB.TXT steht in 26/AB-ALT2.TXT"),
              std::string::npos)
        << Zeilen(Fenster->Protokollmemo());
}

// A year chosen in the "Jahr" menu while a job runs is refused before anything
// changes; after the job the same choice switches the year and its start-up run follows.
TEST_F(Jahresjobs, JahrwechselWaehrendEinesJobsWirdAbgewiesen) {
    fs::create_directories(Firma / "26");
    Starten();
    const std::string titel = Fenster->Beschriftung();
    std::atomic<int> schritt{0};
    JobHalten(schritt);
    tMenuepunkt* jahr = Fenster->Menuepunkt("Jahr_2026");
    ASSERT_NE(jahr, nullptr);
    jahr->Klick();
    const std::string meldung = Schicht->Meldungen.empty() ? std::string() : Schicht->Meldungen.back().Text;
    const std::int32_t aktJahr = Fenster->Jahre.AktJahr;
    const std::string einstellung = dngemeinsam.NeueNotebookdaten.AktJahr, beschriftung = Fenster->Beschriftung();
    schritt = 2;
    EXPECT_EQ(meldung, TextZuUtf8(VerarbeitungLaeuftText));
    EXPECT_EQ(aktJahr, 2025);
    EXPECT_EQ(einstellung, "25");
    EXPECT_EQ(beschriftung, titel);
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ(Fenster->Jahre.AktJahr, 2025);

    std::atomic<bool> gelaufen{false};
    LaufFunktion = [&gelaufen] {
        gelaufen = Ausgabe.AktJahrVerzeichnis == "26";
        return false;
    };
    Fenster->Menuepunkt("Jahr_2026")->Klick();
    ASSERT_TRUE(Abwarten([&] { return gelaufen.load(); }));
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ(Fenster->Jahre.AktJahr, 2026);
    EXPECT_EQ(dngemeinsam.NeueNotebookdaten.AktJahr, "26");
}

// While the booking-record dialog is open, neither a year from the "Jahr" menu nor a
// new year is taken, and the program does not close: a message asks to close the
// dialog first, which comes to the front.
TEST_F(Jahresjobs, OffenerBuchungsdialogHaeltJahrwechselUndSchliessenAuf) {
    fs::create_directories(Firma / "26");
    Starten();
    BuchungssatzFormularZeigen(Fenster);
    ASSERT_NE(BuchungssatzFormular(), nullptr);
    ASSERT_TRUE(BuchungssatzFormular()->Sichtbar());
    struct Fall {
        const char* name;
        const char* text;
    };
    for (const Fall& f : {Fall{"Jahr_2026", "ein neues Jahr anmelden"}, Fall{"NeuesJahrPunkt", "ein neues Jahr anlegen"}}) {
        SCOPED_TRACE(f.name);
        Schicht->Meldungen.clear();
        Schicht->Meldungsantworten = {mrOk};
        Fenster->Menuepunkt(f.name)->Klick();
        ASSERT_EQ(Schicht->Meldungen.size(), 1u);
        EXPECT_EQ(TextAusUtf8(Schicht->Meldungen[0].Text),
                  std::string("Schließen Sie bitte zuerst den Buchungsdialog, bevor Sie "_cp) + f.text);
        EXPECT_EQ(Fenster->Jahre.AktJahr, 2025);
        EXPECT_EQ(Fenster->Jahre.LetztesJahr, 2026);
    }
    Schicht->Meldungsantworten = {mrOk};
    EXPECT_FALSE(Fenster->SchliessenErlaubt());
    BuchungssatzFormular()->Hide();
    Schicht->Meldungen.clear();
    Fenster->Menuepunkt("Jahr_2026")->Klick();
    EXPECT_TRUE(Schicht->Meldungen.empty());
    EXPECT_EQ(Fenster->Jahre.AktJahr, 2026);
    ASSERT_TRUE(JobEndeAbwarten());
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
    Fenster->ZeitraumWahl->BeschriftungSetzen("Q1");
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
