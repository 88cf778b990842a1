// TOK copies of booking files on temporary directories: the first copy, the copy that is
// newer and the one with the same time, a write-locked file, a missing file, a write that
// fails; and in the running program after a run with and without errors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/files/input_files.h"
#include "base/text/code_pages.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "gui/records/tok_copies.h"
#include "kamor_fixture.h"
#include "support/recording_frontend.h"

namespace km {
namespace {

// Each test works on a fresh temporary directory, hands TokKopienErzeugen a job built by Auftrag,
// and then compares the files on disk with the lines the recording screen has collected. The
// program itself is not started here; the fixture at the end of the file does that.
class TokKopien : public ::testing::Test {
  protected:
    // The year directory lies one level below the temporary directory, because TearDown removes
    // its parent.
    fs::path Jahr;
    test::tBildschirmAufzeichnung Schirm;
    // Counts calls of the wait callback, so a test sees the pauses between attempts without any
    // real waiting.
    std::int32_t Wartezeiten = 0;

    void SetUp() override {
        std::string muster = (fs::temp_directory_path() / "km_tok_XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs a writable buffer and not the path's
        // constant text.
        ASSERT_NE(mkdtemp(muster.data()), nullptr);
        Jahr = fs::path(muster) / "25";
        fs::create_directories(Jahr);
    }
    void TearDown() override {
        std::error_code f;
        // Tests leave write-protected files behind. The owner's rights are added back before the
        // removal, and the error code keeps a failed change of rights from throwing.
        for (const auto& e : fs::recursive_directory_iterator(Jahr.parent_path(), f))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, f);
        fs::remove_all(Jahr.parent_path(), f);
    }
    // File names are relative to the year directory. The wait callback holds the fixture pointer,
    // so a job must not outlive its test.
    tTokAuftrag Auftrag(std::vector<std::string> dateien, std::int32_t versuche = 1) {
        tTokAuftrag a;
        a.Jahrverzeichnis = TextAusUtf8(Jahr.string());
        a.Dateien = std::move(dateien);
        a.Versuche = versuche;
        a.Warten = [this] { ++Wartezeiten; };
        return a;
    }
    // The functions under test take paths in the internal code page, and their messages show them
    // that way, while fs::path gives UTF-8 here.
    std::string Intern(const fs::path& p) const { return TextAusUtf8(p.string()); }
    // Gives the texts alone; whether a line is an error must be checked separately.
    std::vector<std::string> Texte() const {
        std::vector<std::string> t;
        for (const auto& z : Schirm.Zeilen) t.push_back(z.text);
        return t;
    }
};

TEST_F(TokKopien, ErsteKopieIstSchreibgeschuetztUndWirdGemeldet) {
    DateiSchreiben(Jahr / "BUCH.TXT", "01.01.25 Miete 4210:1200 100,00\r\n");
    DateiSchreiben(Jahr / "unter" / "TEIL.TXT", "02.01.25 Porto 4910:1000 5,00\r\n");
    TokKopienErzeugen(Schirm, Auftrag({"BUCH.TXT", "unter/TEIL.TXT"}));
    EXPECT_EQ(DateiLesen(Jahr / "BUCH.TOK"), "01.01.25 Miete 4210:1200 100,00\r\n");
    EXPECT_EQ(DateiLesen(Jahr / "unter" / "TEIL.TOK"), "02.01.25 Porto 4910:1000 5,00\r\n");
    EXPECT_TRUE(SchreibschutzPruefen(Intern(Jahr / "BUCH.TOK")));
    // The message names the copy without its subdirectory: "unter/TEIL.TXT" is reported as
    // "TEIL.TOK".
    EXPECT_EQ(Texte(), (std::vector<std::string>{"Erzeuge BUCH.TOK", "Erzeuge TEIL.TOK"}));
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u);
}

TEST_F(TokKopien, NeuereKopieBleibtGleicheZeitWirdErneuert) {
    DateiSchreiben(Jahr / "BUCH.TXT", "neu\r\n");
    DateiSchreiben(Jahr / "BUCH.TOK", "alt\r\n");
    // The old copy is protected as a finished one would be, so the second half also proves that a
    // protected copy can be replaced.
    ASSERT_TRUE(SchreibschutzSetzen(Intern(Jahr / "BUCH.TOK"), true));
    const auto t = fs::last_write_time(Jahr / "BUCH.TXT");
    // The time is derived from the source file and not from the clock, so the copy is newer by
    // exactly one second however fast the test runs.
    fs::last_write_time(Jahr / "BUCH.TOK", t + std::chrono::seconds(1));
    TokKopienErzeugen(Schirm, Auftrag({"BUCH.TXT"}));
    EXPECT_EQ(DateiLesen(Jahr / "BUCH.TOK"), "alt\r\n");
    EXPECT_TRUE(Schirm.Zeilen.empty()) << Schirm.AlsText();
    // The same modification time: the copy is written anew and protected again.
    fs::last_write_time(Jahr / "BUCH.TOK", t);
    TokKopienErzeugen(Schirm, Auftrag({"BUCH.TXT"}));
    EXPECT_EQ(DateiLesen(Jahr / "BUCH.TOK"), "neu\r\n");
    EXPECT_TRUE(SchreibschutzPruefen(Intern(Jahr / "BUCH.TOK")));
    // A single line for both runs: the first one, which kept the newer copy, reported nothing.
    EXPECT_EQ(Texte(), std::vector<std::string>{"Erzeuge BUCH.TOK"});
}

TEST_F(TokKopien, GesperrteDateiGibtNichtsFehlendeDateiFehler1) {
    DateiSchreiben(Jahr / "ZU.TXT", "x\r\n");
    ASSERT_TRUE(SchreibschutzSetzen(Intern(Jahr / "ZU.TXT"), true));
    // The locked file comes first, so the error line for the second name also shows that skipping
    // a file does not end the job.
    TokKopienErzeugen(Schirm, Auftrag({"ZU.TXT", "FEHLT.TXT"}));
    EXPECT_FALSE(fs::exists(Jahr / "ZU.TOK"));
    ASSERT_EQ(Schirm.Zeilen.size(), 1u) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Zeilen[0].text, "Fehler 1 beim Kopieren der Datei " + Intern(Jahr / "FEHLT.TXT"));
    EXPECT_TRUE(Schirm.Zeilen[0].fehler);
}

TEST_F(TokKopien, SchreibfehlerNachAllenVersuchenOhneTeilkopieUndOhneErzeuge) {
    DateiSchreiben(Jahr / "BUCH.TXT", "x\r\n");
    DateiSchreiben(Jahr / "ZWEI.TXT", "y\r\n");
    // A directory where the copy should go: no attempt can put a file there.
    fs::create_directories(Jahr / "BUCH.TOK");
    // The directory was made after BUCH.TXT and would count as a newer copy, which is skipped. An
    // hour earlier than the source, it forces the write attempts.
    fs::last_write_time(Jahr / "BUCH.TOK", fs::last_write_time(Jahr / "BUCH.TXT") - std::chrono::hours(1));
    TokKopienErzeugen(Schirm, Auftrag({"BUCH.TXT", "ZWEI.TXT"}, 3));
    // Three attempts have two pauses between them; there is no wait after the last failure.
    EXPECT_EQ(Wartezeiten, 2);
    ASSERT_EQ(Schirm.Zeilen.size(), 2u) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Zeilen[0].text, " Fehler beim Schreiben der Datei " + Intern(Jahr / "BUCH.TOK"));
    EXPECT_TRUE(Schirm.Zeilen[0].fehler);
    // The next file follows.
    EXPECT_EQ(Schirm.Zeilen[1].text, "Erzeuge ZWEI.TOK");
    EXPECT_TRUE(fs::is_directory(Jahr / "BUCH.TOK"));
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(Jahr)) namen.push_back(e.path().filename().string());
    // directory_iterator promises no order, so the names are sorted. The exact list proves that no
    // partial or temporary file is left.
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(namen, (std::vector<std::string>{"BUCH.TOK", "BUCH.TXT", "ZWEI.TOK", "ZWEI.TXT"}));
}

// ---------------------------------------------------------------------------
// After a run

class TokNachLauf : public KamorFixture {
  protected:
    // These settings are global and would otherwise carry over into the next test.
    void TearDown() override {
        Notebookdaten2.NachTOKkopieren = false;
        Eingabe.GeleseneBuchungsdateien.clear();
        KamorFixture::TearDown();
    }
    // A run that read BUCH.TXT and ends with or without errors.
    std::function<bool()> Lauf(bool fehlerfrei) {
        // Stands in for the processing job. Both variants set the same file list and flag and
        // return true; the error line is the only difference. The flag is captured by value
        // because the function runs after Lauf has returned.
        return [fehlerfrei] {
            Eingabe.GeleseneBuchungsdateien = {{1, "BUCH.TXT"}};
            Bildschirm->VerarbeitungOk = true;
            if (!fehlerfrei) Bildschirm->ZeileZeigen("Fehler in Zeile 1", true);
            return true;
        };
    }
};

TEST_F(TokNachLauf, NurEinFehlerfreierLaufKopiert) {
    DateiSchreiben(Firma / "25" / "BUCH.TXT", "01.01.25 Miete 4210:1200 100,00\r\n");
    Starten();
    Notebookdaten2.NachTOKkopieren = true;
    // The run with the error comes first, while no copy exists yet; after a good run the missing
    // file would prove nothing.
    Job(4, Lauf(false));
    EXPECT_FALSE(fs::exists(Firma / "25" / "BUCH.TOK"));
    Job(4, Lauf(true));
    EXPECT_EQ(DateiLesen(Firma / "25" / "BUCH.TOK"), "01.01.25 Miete 4210:1200 100,00\r\n");
    EXPECT_NE(Zeilen(Fenster->Protokollmemo()).find("Erzeuge BUCH.TOK"), std::string::npos) << Zeilen(Fenster->Protokollmemo());
    // Switched off, nothing is copied.
    fs::permissions(Firma / "25" / "BUCH.TOK", fs::perms::owner_write, fs::perm_options::add);
    // The copy of the good run has to go, or the last check would find that old file.
    fs::remove(Firma / "25" / "BUCH.TOK");
    Notebookdaten2.NachTOKkopieren = false;
    Job(4, Lauf(true));
    EXPECT_FALSE(fs::exists(Firma / "25" / "BUCH.TOK"));
}

}  // namespace
}  // namespace km
