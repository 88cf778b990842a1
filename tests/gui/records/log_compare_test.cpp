// The comparison of logged file versions: the logging folders in time order, the rows
// of two folders with the comparison results, the buttons of rows with one side only,
// the messages, and the comparison program started with the two full paths.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>

#include "base/text/code_pages.h"
#include "dialogs/settings_record.h"
#include "forms/fake_backend.h"
#include "gui/records/compare_wiring.h"
#include "gui/records/log_compare.h"
#include "kamor_fixture.h"
#include "support/layout_check.h"

namespace km {
namespace {

using std::chrono::hours;

class Protokollvergleich : public ::testing::Test {
  protected:
    fs::path Vorher, Wurzel;
    std::unique_ptr<tFensterschichtAttrappe> Schicht;
    std::vector<std::pair<std::string, std::int32_t>> Meldungen;
    std::vector<std::string> Geoeffnet;
    std::vector<std::vector<std::string>> Gestartet;
    std::function<void(bool)> Fertig;
    std::string Programm;
    std::int32_t Toene = 0;
    tProtokollvergleich* Fenster = nullptr;

    void SetUp() override {
        Vorher = fs::current_path();
        std::string muster = (fs::temp_directory_path() / "km_protok_XXXXXX").string();
        ASSERT_NE(mkdtemp(muster.data()), nullptr);
        Wurzel = muster;
        fs::create_directories(Wurzel / "25");
        fs::current_path(Wurzel);
        Schicht = std::make_unique<tFensterschichtAttrappe>();
    }
    void TearDown() override {
        delete Fenster;
        Schicht.reset();
        fs::current_path(Vorher);
        fs::remove_all(Wurzel);
    }
    fs::path Protok() const { return Wurzel / "25" / "Protok"; }
    void Ordner(const std::string& name, std::int32_t stundenAlt) {
        fs::create_directories(Protok() / name);
        fs::last_write_time(Protok() / name, fs::file_time_type::clock::now() - hours(stundenAlt));
    }
    void Zeigen() {
        tVergleichsdienste d;
        d.AktJahr = [] { return std::string("25"); };
        d.Arbeitsverzeichnis = [this] { return TextAusUtf8(Wurzel.string()); };
        d.Vergleichsprogramm = [this] { return Programm; };
        d.Meldung = [this](const std::string& t, std::int32_t a) { Meldungen.emplace_back(t, a); };
        d.Piepton = [this] { ++Toene; };
        d.Oeffnen = [this](const std::string& n) { Geoeffnet.push_back(n); };
        d.Starten = [this](const std::vector<std::string>& a, std::function<void(bool)> f) {
            Gestartet.push_back(a);
            Fertig = std::move(f);
        };
        Fenster = Erzeugen<tProtokollvergleich>(static_cast<tKomponente*>(nullptr), std::move(d));
        Fenster->Show();
    }
    std::vector<std::string> Zeile(std::int32_t z) const { return Fenster->DateienListe->Zellen(z); }
    void Waehlen(tListBox* liste, std::int32_t i) { liste->AuswahlVomBenutzer(i); }
};

TEST_F(Protokollvergleich, OrdnerNachZeitOhnePunktordnerUndDateienNachGrossbuchstaben) {
    Ordner("2025-03", 1);
    Ordner("2025-01", 30);
    Ordner("2025-02", 20);
    Ordner(".versteckt", 40);
    DateiSchreiben(Protok() / "LIESMICH.TXT", "x");
    const auto liste = ProtokollverzeichnisseLesen("25/Protok");
    std::vector<std::string> namen;
    for (const auto& v : liste) namen.push_back(v.Name);
    EXPECT_EQ(namen, (std::vector<std::string>{"2025-01", "2025-02", "2025-03"}));
    const std::string zweiter = "2025-02", letzter = "2025-03", fehlt = "1999";
    EXPECT_EQ(VerzeichnislisteEintragen(liste, &zweiter), std::vector<std::string>{"2025-03"});
    EXPECT_TRUE(VerzeichnislisteEintragen(liste, &letzter).empty());
    EXPECT_TRUE(VerzeichnislisteEintragen(liste, &fehlt).empty());
    std::vector<tProtokdateiListe> dateien;
    for (const char* n : {"b.txt", "A.TXT", "C.skt", "a2.TXT"}) DateiEinordnen(dateien, n);
    namen.clear();
    for (const auto& d : dateien) namen.push_back(d.Name);
    EXPECT_EQ(namen, (std::vector<std::string>{"A.TXT", "a2.TXT", "b.txt", "C.skt"}));
}

TEST_F(Protokollvergleich, OhneProtokollierungDieMeldung) {
    Zeigen();
    EXPECT_EQ(Meldungen, (std::vector<std::pair<std::string, std::int32_t>>{{KeineProtokollverzeichnisseText, 2}}));
    EXPECT_TRUE(Fenster->AeltereListe->Eintraege.empty());
    EXPECT_TRUE(Fenster->NeuereListe->Eintraege.empty());
    EXPECT_EQ(Fenster->DateienListe->Anzahl(), 0);
}

TEST_F(Protokollvergleich, ZeilenMitErgebnissenUndKnoepfeJeSeite) {
    Ordner("alt", 20);
    Ordner("neu", 2);
    DateiSchreiben(Protok() / "alt" / "A.TXT", "eins\r\nzwei\r\n");
    DateiSchreiben(Protok() / "neu" / "A.TXT", "eins\r\nzwei\r\n");
    DateiSchreiben(Protok() / "alt" / "B.TXT", "eins\r\n");
    DateiSchreiben(Protok() / "neu" / "B.TXT", "eins\r\nzwei\r\n");
    DateiSchreiben(Protok() / "alt" / "C.TXT", "eins\r\nzwei\r\n");
    DateiSchreiben(Protok() / "neu" / "C.TXT", "eins\r\n\r\nzwei\r\n");
    DateiSchreiben(Protok() / "alt" / "d.txt", "eins\r\n");
    DateiSchreiben(Protok() / "neu" / "D.TXT", "anders\r\n");
    DateiSchreiben(Protok() / "alt" / "WEG.TXT", "x\r\n");
    DateiSchreiben(Protok() / "neu" / "NEU.TXT", "x\r\n");
    Zeigen();
    EXPECT_TRUE(Meldungen.empty());
    ASSERT_EQ(Fenster->AeltereListe->Eintraege, (std::vector<std::string>{"alt", "neu"}));
    // The newest folder as the older one leaves nothing to compare it with.
    Waehlen(Fenster->AeltereListe, 1);
    EXPECT_TRUE(Fenster->NeuereListe->Eintraege.empty());
    Waehlen(Fenster->AeltereListe, 0);
    ASSERT_EQ(Fenster->NeuereListe->Eintraege, std::vector<std::string>{"neu"});
    Waehlen(Fenster->NeuereListe, 0);
    ASSERT_EQ(Fenster->DateienListe->Anzahl(), 6);
    const std::vector<std::vector<std::string>> erwartet = {
        {"A.TXT", "identisch", "A.TXT"},  {"B.TXT", "ergänzt", "B.TXT"}, {"C.TXT", "inhaltl. id.", "C.TXT"},
        {"d.txt", "untersch.", "D.TXT"},  {"WEG.TXT", "", "-"},           {"-", "", "NEU.TXT"}};
    for (std::int32_t z = 1; z <= 6; ++z) EXPECT_EQ(Zeile(z), erwartet[static_cast<std::size_t>(z - 1)]) << z;
    EXPECT_EQ(Toene, 2);
    // Before a row is chosen, and for the side a row lacks, the buttons are off.
    EXPECT_FALSE(Fenster->VergleichenKnopf->Aktiviert());
    struct tFall {
        std::int32_t Zeile;
        bool Alt, Neu;
    };
    for (const tFall f : {tFall{4, true, true}, tFall{5, true, false}, tFall{6, false, true}}) {
        Fenster->DateienListe->AuswahlVomBenutzer(f.Zeile);
        EXPECT_EQ(Fenster->AelterEditorKnopf->Aktiviert(), f.Alt) << f.Zeile;
        EXPECT_EQ(Fenster->NeuerEditorKnopf->Aktiviert(), f.Neu) << f.Zeile;
        EXPECT_EQ(Fenster->VergleichenKnopf->Aktiviert(), f.Alt && f.Neu) << f.Zeile;
    }
    Fenster->DateienListe->AuswahlVomBenutzer(4);
    Fenster->AelterEditorKnopf->BeiKlick();
    Fenster->NeuerEditorKnopf->BeiKlick();
    EXPECT_EQ(Geoeffnet, (std::vector<std::string>{"25/Protok/alt/d.txt", "25/Protok/neu/D.TXT"}));
}

TEST_F(Protokollvergleich, VergleichsprogrammFehltOderLaeuftMitZweiVollenPfaden) {
    Ordner("alt", 20);
    Ordner("neu 2", 2);
    DateiSchreiben(Protok() / "alt" / "A.TXT", "eins\r\n");
    DateiSchreiben(Protok() / "neu 2" / "A.TXT", "zwei\r\n");
    Programm = TextAusUtf8((Wurzel / "vergleich").string());
    Zeigen();
    Waehlen(Fenster->AeltereListe, 0);
    Waehlen(Fenster->NeuereListe, 0);
    Fenster->DateienListe->AuswahlVomBenutzer(1);
    Fenster->VergleichenKnopf->BeiKlick();
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_EQ(Meldungen[0].first, "Dateivergleichsprogramm " + Programm +
                                      " nicht gefunden. Bitte tragen Sie im Einstellungen-Buch unter Indexzunge "
                                      "\"Protok\" ein entsprechendes Programm ein.");
    EXPECT_EQ(Meldungen[0].second, 1);
    EXPECT_TRUE(Gestartet.empty());
    DateiSchreiben(Wurzel / "vergleich", "#!/bin/sh\n");
    Fenster->DateienListe->BeiDoppelklick();
    const std::string w = TextAusUtf8(Wurzel.string());
    ASSERT_EQ(Gestartet, (std::vector<std::vector<std::string>>{
                             {Programm, w + "/25/Protok/alt/A.TXT", w + "/25/Protok/neu 2/A.TXT"}}));
    // While the program runs the window takes no input; its end gives it back.
    EXPECT_FALSE(Fenster->Aktiviert());
    Fertig(true);
    EXPECT_TRUE(Fenster->Aktiviert());
    EXPECT_TRUE(Fenster->VergleichenKnopf->Aktiviert());
}

// The menu's window in the running program starts a real program with both paths.
class ProtokollvergleichImProgramm : public KamorFixture {};

TEST_F(ProtokollvergleichImProgramm, MenueStartetProgrammMitZweiArgumenten) {
    fs::create_directories(Firma / "25" / "Protok" / "a");
    fs::create_directories(Firma / "25" / "Protok" / "b c");
    fs::last_write_time(Firma / "25" / "Protok" / "a", fs::file_time_type::clock::now() - hours(5));
    DateiSchreiben(Firma / "25" / "Protok" / "a" / "BUCH.TXT", "1\r\n");
    DateiSchreiben(Firma / "25" / "Protok" / "b c" / "BUCH.TXT", "2\r\n");
    const fs::path skript = Wurzel / "vergleich.sh";
    DateiSchreiben(skript, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + (Wurzel / "args").string() + "\"\n");
    fs::permissions(skript, fs::perms::owner_all);
    Starten();
    dngemeinsam.NeueNotebookdaten.Dateivergleichsprogramm = TextAusUtf8(skript.string());
    ASSERT_TRUE(Fenster->Haken.Vergleichsdialog);
    Fenster->Haken.Vergleichsdialog();
    ASSERT_NE(Vergleichsfenster, nullptr);
    Vergleichsfenster->AeltereListe->AuswahlVomBenutzer(0);
    Vergleichsfenster->NeuereListe->AuswahlVomBenutzer(0);
    Vergleichsfenster->DateienListe->AuswahlVomBenutzer(1);
    Vergleichsfenster->VergleichenKnopf->BeiKlick();
    ASSERT_TRUE(Abwarten([] { return Vergleichsfenster->Aktiviert(); }, 10000));
    const std::string firma = fs::current_path().string();
    EXPECT_EQ(DateiLesen(Wurzel / "args"),
              firma + "/25/Protok/a/BUCH.TXT\n" + firma + "/25/Protok/b c/BUCH.TXT\n");
    dngemeinsam.NeueNotebookdaten.Dateivergleichsprogramm.clear();
}

// The program is closed while the comparison program is still open: the thread that
// waits for it gives up and is joined, so no thread of the program outlives it, and the
// close does not wait for the user to close the comparison program.
TEST_F(ProtokollvergleichImProgramm, BeimSchliessenEndetDasWartenAufDasVergleichsprogramm) {
    fs::create_directories(Firma / "25" / "Protok" / "a");
    fs::create_directories(Firma / "25" / "Protok" / "b");
    fs::last_write_time(Firma / "25" / "Protok" / "a", fs::file_time_type::clock::now() - hours(5));
    DateiSchreiben(Firma / "25" / "Protok" / "a" / "BUCH.TXT", "1\r\n");
    DateiSchreiben(Firma / "25" / "Protok" / "b" / "BUCH.TXT", "2\r\n");
    const fs::path skript = Wurzel / "vergleich.sh";
    const fs::path pid = Wurzel / "pid";
    DateiSchreiben(skript, "#!/bin/sh\necho $$ > \"" + pid.string() + ".tmp\"\nmv \"" + pid.string() + ".tmp\" \"" +
                               pid.string() + "\"\nexec sleep 60\n");
    fs::permissions(skript, fs::perms::owner_all);
    Starten();
    const auto threads = [] {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/task")) ++n;
        return n;
    };
    const std::size_t vorher = threads();
    dngemeinsam.NeueNotebookdaten.Dateivergleichsprogramm = TextAusUtf8(skript.string());
    Fenster->Haken.Vergleichsdialog();
    ASSERT_NE(Vergleichsfenster, nullptr);
    Vergleichsfenster->AeltereListe->AuswahlVomBenutzer(0);
    Vergleichsfenster->NeuereListe->AuswahlVomBenutzer(0);
    Vergleichsfenster->DateienListe->AuswahlVomBenutzer(1);
    Vergleichsfenster->VergleichenKnopf->BeiKlick();
    ASSERT_TRUE(Abwarten([&] { return fs::exists(pid); }, 10000));
    EXPECT_FALSE(Vergleichsfenster->Aktiviert());
    EXPECT_EQ(WartendeVergleiche(), 1u);
    KamorBeenden(Fenster);
    Fenster = nullptr;
    EXPECT_EQ(WartendeVergleiche(), 0u);
    // a joined thread may stand in the task list for a moment while the system ends it
    bool zurueck = false;
    for (int i = 0; i < 2000 && !zurueck; ++i) {
        zurueck = threads() == vorher;
        if (!zurueck) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(zurueck) << threads() << " threads, vorher " << vorher;
    // the comparison program ran on; it is ended here, as the user would close it
    const pid_t programm = static_cast<pid_t>(std::stol(DateiLesen(pid)));
    ::kill(programm, SIGTERM);
    ::waitpid(programm, nullptr, 0);
    dngemeinsam.NeueNotebookdaten.Dateivergleichsprogramm.clear();
}

// The window left open across a change of year: shown again from the menu, it lists the
// new year's logging folders (here none, with the message), not the old year's, whose
// files it no longer found. While it stays open, its rows keep naming the year they
// were read from.
TEST_F(ProtokollvergleichImProgramm, NachJahreswechselDieOrdnerDesNeuenJahres) {
    fs::create_directories(Firma / "25" / "Protok" / "a");
    fs::create_directories(Firma / "25" / "Protok" / "b");
    fs::last_write_time(Firma / "25" / "Protok" / "a", fs::file_time_type::clock::now() - hours(5));
    DateiSchreiben(Firma / "25" / "Protok" / "a" / "BUCH.TXT", "1\r\n");
    DateiSchreiben(Firma / "25" / "Protok" / "b" / "BUCH.TXT", "2\r\n");
    fs::create_directories(Firma / "26");
    Starten();
    Fenster->Haken.Vergleichsdialog();
    ASSERT_NE(Vergleichsfenster, nullptr);
    ASSERT_EQ(Vergleichsfenster->AeltereListe->Eintraege, (std::vector<std::string>{"a", "b"}));
    tMenuepunkt* jahr26 = Fenster->Menuepunkt("Jahr_2026");
    ASSERT_NE(jahr26, nullptr);
    jahr26->Klick();
    ASSERT_TRUE(JobEndeAbwarten());
    ASSERT_EQ(Fenster->Jahre.AktJahrText, "26");
    // Still open: a row of the lists shown names the year they came from.
    Vergleichsfenster->AeltereListe->AuswahlVomBenutzer(0);
    Vergleichsfenster->NeuereListe->AuswahlVomBenutzer(0);
    ASSERT_EQ(Vergleichsfenster->DateienListe->Anzahl(), 1);
    EXPECT_EQ(Vergleichsfenster->DateienListe->Zellen(1), (std::vector<std::string>{"BUCH.TXT", "untersch.", "BUCH.TXT"}));
    EXPECT_EQ(Vergleichsfenster->_AltName(1), "25/Protok/a/BUCH.TXT");
    const std::size_t meldungen = Schicht->Meldungen.size();
    Schicht->Meldungsantworten = {mrOk};
    Fenster->Haken.Vergleichsdialog();
    EXPECT_TRUE(Vergleichsfenster->AeltereListe->Eintraege.empty());
    EXPECT_TRUE(Vergleichsfenster->NeuereListe->Eintraege.empty());
    EXPECT_EQ(Vergleichsfenster->DateienListe->Anzahl(), 0);
    ASSERT_EQ(Schicht->Meldungen.size(), meldungen + 1);
    EXPECT_EQ(TextAusUtf8(Schicht->Meldungen.back().Text), KeineProtokollverzeichnisseText);
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// A resize after the fit to the font keeps the fitted form's margins: at scale factors 1
// and 2 the buttons and the list stay inside the window, at its smallest and a large size.
TEST_F(Protokollvergleich, LayoutNachDemEinpassenInBeidenSkalen) {
    for (const std::int32_t skala : {1, 2}) {
        Schicht->Skalierung = skala;
        Zeigen();
        EXPECT_EQ(test::LayoutPruefen(*Fenster), std::vector<std::string>{}) << skala;
        // The middle column shows its title whole.
        const auto& spalten = Fenster->DateienListe->Spalten();
        ASSERT_EQ(spalten.size(), 3u);
        EXPECT_GE(spalten[1].Breite, Schicht->TextBreite(Fenster->DateienListe->Schrift(), spalten[1].Titel)) << skala;
        delete Fenster;
        Fenster = nullptr;
    }
}

}  // namespace
}  // namespace km
