// The sample chart chooser: what the scan lists, the preview's cut after 101 lines, the
// choice through the question into the editor, and code 140 in the running program.
#include <gtest/gtest.h>

#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "bookeditor/windows/editor_list.h"
#include "dialogs/command_codes.h"
#include "forms/fake_backend.h"
#include "gui/starter/chart_chooser.h"
#include "gui/starter/chart_wiring.h"
#include "kamor_fixture.h"

namespace km {
namespace {

// Numbers the lines from 1 and ends each with CR LF, so a test can tell from a line's text where a
// cut fell; n = 0 gives an empty text.
std::string Zeilenweise(std::int32_t n) {
    std::string t;
    for (std::int32_t i = 1; i <= n; ++i) t += "Z" + std::to_string(i) + "\r\n";
    return t;
}

// Runs the chooser without the rest of the program. Its services are lambdas that record into
// these members, so a test clicks and then reads what was reported, asked, opened or set. The
// tests that build a window delete it at their end, before TearDown destroys the backend.
class Kontenplanwahl : public ::testing::Test {
  protected:
    fs::path Wurzel;
    std::unique_ptr<tFensterschichtAttrappe> Schicht;
    std::vector<std::pair<std::string, std::int32_t>> Meldungen;
    std::vector<std::string> Fragen, Geoeffnet;
    // Stays empty until the chooser hands over a template; a later choice overwrites it.
    std::string Vorlage;
    // Read at the moment a question is asked, so a test can change it between two clicks on the
    // same window.
    bool Antwort = true;

    void SetUp() override {
        // mkdtemp replaces the X's in place, which is why the path is held in a modifiable string
        // and copied to Wurzel only after the call succeeded.
        std::string muster = (fs::temp_directory_path() / "km_kplan_XXXXXX").string();
        ASSERT_NE(mkdtemp(muster.data()), nullptr);
        Wurzel = muster;
        Schicht = std::make_unique<tFensterschichtAttrappe>();
    }
    void TearDown() override {
        Schicht.reset();
        fs::remove_all(Wurzel);
    }
    fs::path Beispiele() const { return Wurzel / "Weitere_Kontenplaene"; }
    // The functions under test take the program's internal text, while the file system's paths are
    // treated as UTF-8 here.
    std::string Intern(const fs::path& p) const { return TextAusUtf8(p.string()); }

    // Builds and shows a chooser with the recording services. Buchungsjahr, Schreibname and
    // Lesename stay unset, so a test that copies files into a year has to fill in the services
    // itself. No parent is passed; the calling test deletes the window.
    tKontenplanwahl* Fenster() {
        tKontenplanwahlDienste d;
        d.Programmverzeichnis = Intern(Wurzel) + "/";
        d.Meldung = [this](const std::string& t, std::int32_t a) { Meldungen.emplace_back(t, a); };
        d.Frage = [this](const std::string& t) {
            Fragen.push_back(t);
            return Antwort;
        };
        d.KontenplanOeffnen = [this](const std::string& n) { Geoeffnet.push_back(n); };
        d.KontenplanVorlageSetzen = [this](const std::string& p) { Vorlage = p; };
        auto* f = Erzeugen<tKontenplanwahl>(static_cast<tKomponente*>(nullptr), std::move(d));
        f->Show();
        return f;
    }
};

// Entries are relative to the scanned directory, with a forward slash, and come in byte order: "H"
// before "V" before the lower-case "a", although Vereine was written first. Both the dotted and
// the underscored spelling of the name count as charts.
TEST_F(Kontenplanwahl, DurchsuchenFindetGrossUndKleinUndLaesstPunktverzeichnisse) {
    DateiSchreiben(Beispiele() / "Vereine" / "KONTPLAN.TXT", "x\r\n");
    DateiSchreiben(Beispiele() / "Handwerk" / "kontplan.txt", "x\r\n");
    DateiSchreiben(Beispiele() / "arzt_kontplan_txt", "x\r\n");
    // The name matches, but a directory beginning with a dot is not entered.
    DateiSchreiben(Beispiele() / ".versteckt" / "KONTPLAN.TXT", "x\r\n");
    // Two near misses: another text beside a chart, and the chart's name with another extension.
    DateiSchreiben(Beispiele() / "Vereine" / "LIESMICH.TXT", "x\r\n");
    DateiSchreiben(Beispiele() / "KONTPLAN.BAK", "x\r\n");
    fs::create_directories(Beispiele() / "leer");
    const tKontenplanfund f = KontenplanVerzeichnisDurchsuchen(Intern(Beispiele()));
    EXPECT_EQ(f.Eintraege,
              (std::vector<std::string>{"Handwerk/kontplan.txt", "Vereine/KONTPLAN.TXT", "arzt_kontplan_txt"}));
    // An empty subdirectory beside found charts is no reason for the explanation.
    EXPECT_TRUE(f.Erklaerung.empty());
}

TEST_F(Kontenplanwahl, LeeresOderFehlendesVerzeichnisErklaert) {
    // The order matters: the first round runs while the directory is still missing, the second
    // after it was created empty. Both must give the same explanation.
    for (bool anlegen : {false, true}) {
        if (anlegen) fs::create_directories(Beispiele());
        const tKontenplanfund f = KontenplanVerzeichnisDurchsuchen(Intern(Beispiele()));
        EXPECT_TRUE(f.Eintraege.empty());
        // rfind with position 0 can match only at the start, so the result 0 means "begins with".
        // The wording after "diese" is left open. The umlauts are single bytes, as this text is in
        // the internal encoding.
        EXPECT_EQ(f.Erklaerung.rfind("Es sind keine weiteren Kontenpl\xE4ne vorhanden im Verzeichnis " +
                                         Intern(Beispiele()) + "/. Sie k\xF6nnen diese",
                                     0),
                  0u)
            << f.Erklaerung;
    }
}

// The two closing lines come as soon as a 101st line is shown: 100 lines stay 100, while 101 and
// 150 both give 101 + 2 = 103. An empty file gives no lines at all.
TEST_F(Kontenplanwahl, VorschauSchneidetNach101Zeilen) {
    struct Fall {
        std::int32_t zeilen;
        std::size_t gezeigt;
        bool schluss;
    };
    for (const Fall& f : {Fall{100, 100, false}, Fall{101, 103, true}, Fall{150, 103, true}, Fall{0, 0, false}}) {
        // Written as K.TXT and asked for as k.txt, so the preview has to find the file whatever
        // the case of its name. Each round overwrites the same file.
        DateiSchreiben(Wurzel / "K.TXT", Zeilenweise(f.zeilen));
        const auto v = KontenplanVorschau(Intern(Wurzel / "k.txt"));
        // Has to stop the test on a wrong size, since the indexes up to 102 are read next.
        ASSERT_EQ(v.size(), f.gezeigt) << f.zeilen;
        if (f.schluss) {
            EXPECT_EQ(v[100], "Z101");
            EXPECT_EQ(v[101], "...");
            // Unlike the scan's explanation, the preview's lines are UTF-8: the umlaut takes two
            // bytes here.
            EXPECT_EQ(v[102], "Zum vollst\xC3\xA4ndigen Ansehen bitte den Editor benutzen!");
        }
    }
    // A missing file gives one line with the name as asked for, which sets it apart from an empty
    // file.
    EXPECT_EQ(KontenplanVorschau(Intern(Wurzel / "WEG.TXT")),
              std::vector<std::string>{Intern(Wurzel / "WEG.TXT") + " nicht gefunden!"});
}

TEST_F(Kontenplanwahl, AuswaehlenFragtSetztVorlageUndOeffnetDenKontenplan) {
    DateiSchreiben(Beispiele() / "Vereine" / "KONTPLAN.TXT", "Verein\r\n");
    tKontenplanwahl* f = Fenster();
    ASSERT_EQ(f->KontenplanListe->Eintraege, std::vector<std::string>{"Vereine/KONTPLAN.TXT"});

    // Nothing chosen yet.
    f->AuswaehlenClick();
    // Both buttons refuse without a selection, hence two messages, and the overwrite question is
    // not reached.
    f->ImEditorAnsehenClick();
    ASSERT_EQ(Meldungen.size(), 2u);
    EXPECT_EQ(Meldungen[1], std::make_pair(std::string(KontenplanZuerstWaehlenText), 1));
    EXPECT_TRUE(Fragen.empty());

    // Selecting an entry is enough to load its text into the preview; no button is needed.
    f->KontenplanListe->AuswahlVomBenutzer(0);
    EXPECT_EQ(f->BeschreibungMemo->Zeilen, std::vector<std::string>{"Verein"});

    // "Nein" leaves both the template and the editor alone, but the question was asked, so the
    // next click makes it the second in Fragen.
    Antwort = false;
    f->AuswaehlenClick();
    EXPECT_TRUE(Vorlage.empty());
    EXPECT_TRUE(Geoeffnet.empty());

    Antwort = true;
    f->AuswaehlenClick();
    ASSERT_EQ(Fragen.size(), 2u);
    EXPECT_EQ(Fragen[1], KontenplanUeberschreibenFrage);
    EXPECT_EQ(Vorlage, Intern(Beispiele()) + "/Vereine/KONTPLAN.TXT");
    f->ImEditorAnsehenClick();
    // The two buttons open different files: choosing opens the firm's own chart by its bare name,
    // with the sample set as template, while viewing opens the sample itself by its full path.
    EXPECT_EQ(Geoeffnet, (std::vector<std::string>{"Kontplan.txt", Vorlage}));
    EXPECT_TRUE(f->Sichtbar()) << "the chooser stays open";

    // Closed and shown again: scanned anew.
    DateiSchreiben(Beispiele() / "b_kontplan_txt", "x\r\n");
    // Closing does not destroy the window: the same object is shown again and deleted below.
    f->Schliessen();
    f->Show();
    EXPECT_EQ(f->KontenplanListe->Eintraege.size(), 2u);
    delete f;
}

// A sample chart with scripts and year files beside it: the question names them, "Nein"
// changes nothing, "Ja" copies them into the year before the chart editor opens, keeping
// the year's own file of the same name (in any case) as .bak; a file that cannot be
// written is named. Other files beside the chart stay where they are.
TEST_F(Kontenplanwahl, AuswaehlenBringtDieDateienDesKontenplansInsJahr) {
    DateiSchreiben(Beispiele() / "Verein" / "KONTPLAN.TXT", "Verein\r\n");
    DateiSchreiben(Beispiele() / "Verein" / "BILANZ.SKT", "neue Bilanz\r\n");
    DateiSchreiben(Beispiele() / "Verein" / "rozedar.sma", "Rozedar\r\n");
    DateiSchreiben(Beispiele() / "Verein" / "LIESMICH.TXT", "kein Skript\r\n");
    DateiSchreiben(Beispiele() / "Verein" / "BUDGET.TXT", "Budget des Vereins\r\n");
    DateiSchreiben(Beispiele() / "Verein" / "Position.txt", "// Positionen des Vereins\r\n");
    const fs::path firma = Wurzel / "firma";
    DateiSchreiben(firma / "26" / "BILANZ.SKT", "eigene Bilanz\r\n");
    // Differs from the sample's Position.txt only in case, so the copy must land on this name
    // instead of adding a second file.
    DateiSchreiben(firma / "26" / "POSITION.TXT", "$LAGER der Musterfirma\r\n");
    // The chart itself is not among its companions, nor is LIESMICH.TXT; the names keep the
    // spelling they have on disk.
    EXPECT_EQ(KontenplanDateien(Intern(Beispiele() / "Verein" / "KONTPLAN.TXT")),
              (std::vector<std::string>{"BILANZ.SKT", "BUDGET.TXT", "Position.txt", "rozedar.sma"}));

    // Captured by reference, so filling it later locks files for the window already open. An empty
    // name from abbilden stands for a file that may not be written.
    std::vector<std::string> gesperrt;
    auto abbilden = [&](const std::string& n) {
        return std::find(gesperrt.begin(), gesperrt.end(), n) != gesperrt.end() ? std::string()
                                                                                : Intern(firma / n);
    };
    tKontenplanwahlDienste d;
    d.Programmverzeichnis = Intern(Wurzel) + "/";
    d.Meldung = [this](const std::string& t, std::int32_t a) { Meldungen.emplace_back(t, a); };
    d.Frage = [this](const std::string& t) {
        Fragen.push_back(t);
        return Antwort;
    };
    d.KontenplanOeffnen = [this](const std::string& n) { Geoeffnet.push_back(n); };
    d.KontenplanVorlageSetzen = [this](const std::string& p) { Vorlage = p; };
    d.Buchungsjahr = [] { return std::string("26"); };
    d.Schreibname = abbilden;
    // Neither this nor abbilden changes the case of a name. Both refer to locals of this test, so
    // the window must not outlive it.
    d.Lesename = [&](const std::string& n) {
        return fs::exists(firma / n) ? Intern(firma / n) : std::string();
    };
    auto* f = Erzeugen<tKontenplanwahl>(static_cast<tKomponente*>(nullptr), std::move(d));
    f->Show();
    f->KontenplanListe->AuswahlVomBenutzer(0);

    Antwort = false;
    f->AuswaehlenClick();
    ASSERT_EQ(Fragen.size(), 1u);
    EXPECT_EQ(Fragen[0], std::string(KontenplanMitDateienFrage) +
                             "BILANZ.SKT, BUDGET.TXT, Position.txt, rozedar.sma. Fortfahren?");
    EXPECT_EQ(DateiLesen(firma / "26" / "BILANZ.SKT"), "eigene Bilanz\r\n");
    EXPECT_FALSE(fs::exists(firma / "26" / "rozedar.sma"));
    EXPECT_TRUE(Geoeffnet.empty());

    Antwort = true;
    f->AuswaehlenClick();
    EXPECT_EQ(DateiLesen(firma / "26" / "BILANZ.SKT"), "neue Bilanz\r\n");
    EXPECT_EQ(DateiLesen(firma / "26" / "BILANZ.SKT.bak"), "eigene Bilanz\r\n");
    EXPECT_EQ(DateiLesen(firma / "26" / "rozedar.sma"), "Rozedar\r\n");
    EXPECT_EQ(DateiLesen(firma / "26" / "BUDGET.TXT"), "Budget des Vereins\r\n");
    // The new text stands under the year's spelling, and the backup's name is that spelling with
    // .bak appended.
    EXPECT_EQ(DateiLesen(firma / "26" / "POSITION.TXT"), "// Positionen des Vereins\r\n");
    EXPECT_EQ(DateiLesen(firma / "26" / "POSITION.TXT.bak"), "$LAGER der Musterfirma\r\n");
    EXPECT_FALSE(fs::exists(firma / "26" / "LIESMICH.TXT"));
    EXPECT_TRUE(Meldungen.empty());
    EXPECT_EQ(Geoeffnet, std::vector<std::string>{"Kontplan.txt"});

    // A second choice with one script that may not be written: named, the rest copied.
    gesperrt = {"26/rozedar.sma"};
    DateiSchreiben(Beispiele() / "Verein" / "BILANZ.SKT", "dritte Bilanz\r\n");
    f->AuswaehlenClick();
    ASSERT_EQ(Meldungen.size(), 1u);
    // The message names the file without its year, and the failure does not keep BILANZ.SKT from
    // being copied.
    EXPECT_EQ(Meldungen[0], std::make_pair(std::string(KontenplanDateienFehlerText) + "rozedar.sma", 1));
    EXPECT_EQ(DateiLesen(firma / "26" / "BILANZ.SKT"), "dritte Bilanz\r\n");
    // One backup is kept: the second choice replaced "eigene Bilanz" with the text of the first.
    EXPECT_EQ(DateiLesen(firma / "26" / "BILANZ.SKT.bak"), "neue Bilanz\r\n");
    delete f;
}

// Tests of one suite must share a fixture class, so those needing a started kamor get a suite of
// their own.
class KontenplanwahlImProgramm : public KamorFixture {};

TEST_F(KontenplanwahlImProgramm, Code140ZeigtDieWahlUndDieVorlageGehtAnDenEditor) {
    DateiSchreiben(Programm / "Weitere_Kontenplaene" / "Vereine" / "KONTPLAN.TXT", "Verein\r\n");
    Starten();
    Fenster->Senden(Botschaft::KontenplanWaehlen, 0);
    Schicht->NachrichtenVerarbeiten();
    ASSERT_NE(KontenplanwahlFenster, nullptr);
    EXPECT_TRUE(KontenplanwahlFenster->Sichtbar());
    ASSERT_EQ(KontenplanwahlFenster->KontenplanListe->Eintraege.size(), 1u);
    KontenplanwahlFenster->KontenplanListe->AuswahlVomBenutzer(0);
    // Queued before the click, because the question is asked and answered inside it.
    Schicht->Meldungsantworten.push_back(mrYes);
    KontenplanwahlFenster->AuswaehlenClick();
    // The chart editor opened and took the sample over (the template is used once).
    ASSERT_NE(Editorliste.AktuellerEditor, nullptr);
    EXPECT_EQ(NurDateiname(Editorliste.AktuellerEditor->Dateiname()), "Kontplan.txt");
    EXPECT_TRUE(Editorliste.Kontenplanvorlage.empty());
}

// A firm whose year keeps its chart as 25/KONTPLAN, as the sample firm does: the chosen
// sample goes into the chart the run reads, not into a new Kontplan.txt beside it.
TEST_F(KontenplanwahlImProgramm, AuswaehlenUebernimmtInDenPlanDesLaufs) {
    // Comes before the start, so that kamor starts with the sample firm's files in place.
    MusterfirmaKopieren();
    DateiSchreiben(Programm / "Weitere_Kontenplaene" / "Vereine" / "KONTPLAN.TXT", "// Verein\r\nK 1000 Kasse\r\n");
    Starten();
    // The message is sent first and the queue worked off before the window is looked for.
    Fenster->Senden(Botschaft::KontenplanWaehlen, 0);
    Schicht->NachrichtenVerarbeiten();
    ASSERT_NE(KontenplanwahlFenster, nullptr);
    ASSERT_EQ(KontenplanwahlFenster->KontenplanListe->Eintraege.size(), 1u);
    KontenplanwahlFenster->KontenplanListe->AuswahlVomBenutzer(0);
    Schicht->Meldungsantworten.push_back(mrYes);
    KontenplanwahlFenster->AuswaehlenClick();
    ASSERT_NE(Editorliste.AktuellerEditor, nullptr);
    EXPECT_EQ(fs::path(Editorliste.AktuellerEditor->Dateiname()), Firma / "25" / "KONTPLAN");
    // The sample replaces the chart's text; nothing of the old chart stays behind it.
    EXPECT_EQ(Editorliste.AktuellerEditor->Textzeilen(), (std::vector<std::string>{"// Verein", "K 1000 Kasse", ""}));
    // The sample taken over counts as an unsaved change, which Sichern then writes to the year's
    // chart.
    EXPECT_TRUE(Editorliste.AktuellerEditor->Geaendert());
    // Saved without a word about another editor: the window still stands for the year's
    // chart, not for the sample it read.
    const std::size_t meldungen = Schicht->Meldungen.size();
    ASSERT_TRUE(Editorliste.AktuellerEditor->Sichern());
    // Compared with the earlier count, as the question answered above may already be among the
    // messages.
    EXPECT_EQ(Schicht->Meldungen.size(), meldungen);
    EXPECT_EQ(DateiLesen(Firma / "25" / "KONTPLAN"), "// Verein\r\nK 1000 Kasse\r\n");
    EXPECT_FALSE(fs::exists(Firma / "Kontplan.txt"));
}

}  // namespace
}  // namespace km
