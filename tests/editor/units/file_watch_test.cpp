// The file watch, the write lock between editors and the automatic backup, with two
// editors in one process, the timer driven by the test.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "editor/files/auto_backup.h"
#include "editor/files/file_watch.h"
#include "editor/initialisation.h"
#include "editor/files/write_lock.h"
#include "fake_window.h"
#include "support/other_user.h"
#include "forms/language.h"

namespace km {
namespace {

namespace fs = std::filesystem;
using test::TextSetzen;

struct tVerzeichnis {
    tVerzeichnis() {
        Pfad = fs::temp_directory_path() /
               ("km_wache_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Pfad);
        fs::create_directories(Pfad);
    }
    ~tVerzeichnis() {
        std::error_code f;
        fs::permissions(Pfad, fs::perms::owner_all, fs::perm_options::add, f);
        fs::remove_all(Pfad, f);
    }
    std::string Name(const std::string& datei) const { return (Pfad / datei).string(); }
    fs::path Pfad;
};

void Schreiben(const std::string& name, const std::string& inhalt) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << inhalt;
}
std::string Lesen(const std::string& name) {
    std::ifstream datei(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

// An editor wired to the watch and the backup as the general editor wires them.
class tWachEditor : public test::TTestEditor, public tDateiwacheWirt {
public:
    using TTestEditor::TTestEditor;
    tDateiwache Wache;
    tAutoSicherung Sicherung;
    bool SperreVerwenden = true;
    bool WordKonvertiert = false;
    bool AntwortJa = false;
    int Fragen = 0;
    int Neuladungen = 0;

    bool DateiLaden(const std::string& name) override {
        if (!TTestEditor::DateiLaden(name)) return false;
        NurLesenSetzen(Wache.NachLaden(*this, DateinameLesen(), WordKonvertiert));
        return true;
    }
    bool DateiSpeichern(const std::string& name) override {
        const bool ok = TTestEditor::DateiSpeichern(name);
        Wache.NachSpeichern(name, ok);
        if (ok) Sicherung.Gespeichert();
        return ok;
    }
    bool SpeichernUnter(const std::string& name) override {
        Wache.VorSpeichernUnter(*this, name);
        const bool ok = TTestEditor::DateiSpeichern(name);
        if (!Wache.NachSpeichernUnter(*this, name, ok)) NurLesenSetzen(true);
        return ok;
    }
    void AutosaveZaehlen() override {
        Sicherung.Aenderung();
        TTestEditor::AutosaveZaehlen();
    }
    void Zeittakt() { Wache.Zeittakt(*this); }
    void Takte(int n) {
        for (int i = 0; i < n; ++i) Zeittakt();
    }

    std::string WacheDateiname() const override { return DateinameLesen(); }
    bool WacheGeaendert() const override { return GeaendertLesen(); }
    bool WacheNurLesen() override { return NurLesenPruefen(); }
    void WacheNurLesenSetzen(bool n) override { NurLesenSetzen(n); }
    bool WacheAenderungUebernehmen() override {
        ++Fragen;
        return AntwortJa;
    }
    bool WacheSperreVerwenden() override { return SperreVerwenden; }
    bool WacheNeuLaden() override {
        ++Neuladungen;
        const TEditorPos cursor = CursorLesen();
        const std::string name = DateinameLesen();
        TextSetzen(*this, {""});
        GeheZu({1, 1});
        const bool ok = DateiLaden(name);
        GeheZu(cursor);
        return ok;
    }
};

class Dateiwache : public ::testing::Test {
protected:
    Dateiwache() { EditorbereichInitialisieren(); }
    tWachEditor& Editor() {
        editoren_.emplace_back(Erzeugen<tWachEditor>(nullptr));
        auto& e = *editoren_.back();
        e.GrenzenSetzen(0, 0, 600, 400);
        e.HandleSicherstellen();
        e.Einrichten();
        return e;
    }
    void Schliessen(tWachEditor& e) { e.Wache.Schliessen(); }
    test::tUmgebung umgebung_;
    std::vector<std::unique_ptr<tWachEditor>> editoren_;
    tVerzeichnis v_;
};

// A file read-only on disk (a locked booking file) opens read-only, also for a user the
// system would let write it (root), and takes no lock.
TEST_F(Dateiwache, SchreibgeschuetzteDateiOeffnetNurLesend) {
    const std::string name = v_.Name("01.TXT");
    Schreiben(name, "eins\r\n");
    ASSERT_EQ(::chmod(name.c_str(), 0444), 0);
    EXPECT_TRUE(DateiSchreibgeschuetzt(name));
    auto& a = Editor();
    ASSERT_TRUE(a.DateiLaden(name));
    EXPECT_TRUE(a.NurLesenLesen());
    EXPECT_FALSE(a.Wache.Sperre.Gehalten());
    ::chmod(name.c_str(), 0644);
    EXPECT_FALSE(DateiSchreibgeschuetzt(name));
}

// A file whose saves go to a copy elsewhere (the user-data directory of a shared
// program directory): the lock lies beside the copy, and the file is read-only only by
// the copy's read-only attribute. An ordinary user, who may not write the shared
// directory, opened every file there read-only, and a file left 0444 by the
// installation ("chmod -R a-w") stayed read-only although its save goes to the copy.
TEST_F(Dateiwache, SpeicherortAnderswo) {
    const fs::path geteilt = v_.Pfad / "programm", kopien = v_.Pfad / "nutzer";
    fs::create_directories(geteilt / "25");
    const std::string name = (geteilt / "25" / "BUCH.TXT").string(), kopie = (kopien / "25" / "BUCH.TXT").string();
    Schreiben(name, "eins\r\n");
    SpeicherortLiefern = [&](const std::string& n) { return n == name ? kopie : n; };
    EXPECT_EQ(SperrdateinameErmitteln(name), (kopien / "25" / ".BUCH.TXT.sperre").string());
    auto& a = Editor();
    ASSERT_TRUE(a.DateiLaden(name));
    EXPECT_FALSE(a.NurLesenLesen());
    EXPECT_TRUE(a.Wache.Sperre.Gehalten());
    EXPECT_TRUE(fs::exists(kopien / "25" / ".BUCH.TXT.sperre"));
    EXPECT_FALSE(fs::exists(geteilt / "25" / ".BUCH.TXT.sperre"));
    Schliessen(a);
    EXPECT_FALSE(fs::exists(kopien / "25" / ".BUCH.TXT.sperre"));

    // As an ordinary user, who may not write the shared directory but the copies.
    ::chmod(v_.Pfad.c_str(), 0755);
    test::DemKindGeben(kopien);
    test::AlsFremdesProgrammverzeichnis(geteilt);
    struct Fall {
        mode_t original;
        int kopie;  // its mode; -1: no copy yet
        bool schreibgeschuetzt;
    };
    for (const Fall f : {Fall{0644, -1, false}, Fall{0444, -1, false}, Fall{0644, 0644, false},
                         Fall{0644, 0444, true}, Fall{0444, 0644, false}}) {
        SCOPED_TRACE(std::to_string(f.original) + " " + std::to_string(f.kopie));
        test::SchreibbarMachen(geteilt);
        ::chmod(name.c_str(), f.original);
        test::AlsFremdesProgrammverzeichnis(geteilt);
        const auto b = test::OhneRechteAusfuehren([&] {
            std::error_code e;
            fs::remove(kopie, e);
            if (f.kopie >= 0) {
                Schreiben(kopie, "kopie\r\n");
                ::chmod(kopie.c_str(), static_cast<mode_t>(f.kopie));
            }
            const bool ist = DateiSchreibgeschuetzt(name);
            ::chmod(kopie.c_str(), 0644);
            return ist == f.schreibgeschuetzt ? std::string() : std::string(ist ? "schreibgeschuetzt" : "schreibbar");
        });
        EXPECT_TRUE(b.Normal);
        EXPECT_EQ(b.Text, "");
    }
    SpeicherortLiefern = nullptr;
    test::SchreibbarMachen(geteilt);
    ::chmod(name.c_str(), 0644);
}

TEST_F(Dateiwache, ZweiEditorenEineDatei) {
    const std::string name = v_.Name("BUCH.TXT");
    Schreiben(name, "eins\r\nzwei");
    auto& a = Editor();
    auto& b = Editor();
    ASSERT_TRUE(a.DateiLaden(name));
    EXPECT_FALSE(a.NurLesenLesen());
    EXPECT_TRUE(a.Wache.Sperre.Gehalten());
    EXPECT_EQ(SperrinhaberLesen(name).substr(0, SperrinhaberLesen(name).find('@')), std::to_string(::getpid()));
    // The lock is not the file's write permission: the file itself stays writable.
    EXPECT_FALSE(DateiSchreibgeschuetzt(name));

    ASSERT_TRUE(b.DateiLaden(name));
    EXPECT_TRUE(b.NurLesenLesen());
    EXPECT_TRUE(b.Wache.FremdGesperrt);
    EXPECT_TRUE(b.Wache.WartetAufSperre);

    // While a holds it, b's re-checks change nothing.
    b.Takte(32);
    EXPECT_TRUE(b.NurLesenLesen());
    EXPECT_EQ(b.Neuladungen, 0);
    // a saves: the lock is kept throughout, b stays read-only and follows the file.
    a.ZeilentextSetzen(1, "EINS");
    ASSERT_TRUE(a.DateiSpeichern(name));
    EXPECT_TRUE(DateiFremdGesperrt(name));
    b.Takte(16);
    EXPECT_TRUE(b.NurLesenLesen());
    EXPECT_EQ(b.Zeilen()[0], "EINS");

    // a closes: b takes over within 4 s (16 ticks), reloaded and writable.
    Schliessen(a);
    b.Takte(16);
    EXPECT_FALSE(b.NurLesenLesen());
    EXPECT_TRUE(b.Wache.Sperre.Gehalten());
    EXPECT_FALSE(b.Wache.FremdGesperrt);
    // a opens again and waits in turn.
    ASSERT_TRUE(a.DateiLaden(name));
    EXPECT_TRUE(a.NurLesenLesen());
}

TEST_F(Dateiwache, GleichzeitigesOeffnenGibtGenauEinenHalter) {
    const std::string name = v_.Name("gleich.txt");
    Schreiben(name, "x");
    for (int runde = 0; runde < 20; ++runde) {
        constexpr int Anzahl = 8;
        std::vector<std::unique_ptr<tDateisperre>> sperren;
        for (int i = 0; i < Anzahl; ++i) sperren.push_back(std::make_unique<tDateisperre>());
        std::atomic<int> bereit{0};
        std::atomic<int> gehalten{0};
        std::vector<std::thread> faeden;
        for (int i = 0; i < Anzahl; ++i)
            faeden.emplace_back([&, i] {
                ++bereit;
                while (bereit < Anzahl) {
                }
                if (sperren[static_cast<std::size_t>(i)]->Nehmen(name) == tSperrergebnis::Gehalten) ++gehalten;
            });
        for (auto& f : faeden) f.join();
        ASSERT_EQ(gehalten, 1) << "Runde " << runde;
    }
}

TEST_F(Dateiwache, VerwaisteSperreEinesBeendetenEditors) {
    const std::string name = v_.Name("verwaist.txt");
    Schreiben(name, "Text");
    int rohr[2];
    ASSERT_EQ(::pipe(rohr), 0);
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        tDateisperre sperre;
        const char antwort = sperre.Nehmen(name) == tSperrergebnis::Gehalten ? 'j' : 'n';
        [[maybe_unused]] auto n = ::write(rohr[1], &antwort, 1);
        for (;;) ::pause();
    }
    char antwort = 0;
    ASSERT_EQ(::read(rohr[0], &antwort, 1), 1);
    ASSERT_EQ(antwort, 'j');
    EXPECT_TRUE(DateiFremdGesperrt(name));
    EXPECT_EQ(SperrinhaberLesen(name).substr(0, SperrinhaberLesen(name).find('@')), std::to_string(kind));
    auto& a = Editor();
    ASSERT_TRUE(a.DateiLaden(name));
    EXPECT_TRUE(a.NurLesenLesen());

    // The owner is killed: its lock file stays behind but counts for nothing.
    ::kill(kind, SIGKILL);
    int status = 0;
    ::waitpid(kind, &status, 0);
    ::close(rohr[0]);
    ::close(rohr[1]);
    EXPECT_TRUE(fs::exists(SperrdateinameErmitteln(name)));
    EXPECT_FALSE(DateiFremdGesperrt(name));
    a.Takte(16);
    EXPECT_FALSE(a.NurLesenLesen());
    EXPECT_TRUE(a.Wache.Sperre.Gehalten());
    // A release removes the lock file.
    Schliessen(a);
    EXPECT_FALSE(fs::exists(SperrdateinameErmitteln(name)));
}

TEST_F(Dateiwache, FremdeAenderungUndEigenesSpeichern) {
    const std::string name = v_.Name("brief.txt");
    Schreiben(name, "alpha\r\nbeta\r\ngamma");
    auto& a = Editor();
    a.SperreVerwenden = false;
    a.Wache.DateiUeberwachen = true;
    a.Wache.Pruefintervall = PruefintervallFuerStufe(1, 0);
    ASSERT_EQ(a.Wache.Pruefintervall, 8);
    ASSERT_TRUE(a.DateiLaden(name));
    a.GeheZu({2, 3});

    // Another program writes the same size within the same second: still a change.
    Schreiben(name, "ALPHA\r\nbeta\r\ngamma");
    a.Takte(8);
    EXPECT_EQ(a.Neuladungen, 1);
    EXPECT_EQ(a.Fragen, 0);
    EXPECT_EQ(a.Zeilen()[0], "ALPHA");
    EXPECT_EQ(a.CursorLesen(), (TEditorPos{2, 3}));

    // The own save is taken at once, without reloading; a change right after it is seen.
    a.ZeilentextSetzen(3, "GAMMA");
    ASSERT_TRUE(a.DateiSpeichern(name));
    a.Takte(8);
    EXPECT_EQ(a.Neuladungen, 1);
    Schreiben(name, "ALPHA\r\nbeta\r\nGAMMA!");
    a.Takte(8);
    EXPECT_EQ(a.Neuladungen, 2);
    EXPECT_EQ(a.Zeilen()[2], "GAMMA!");

    // A modified text asks; No keeps the text and is not asked again for that change.
    a.ZeilentextSetzen(1, "eigene Aenderung");
    ASSERT_TRUE(a.GeaendertLesen());
    Schreiben(name, "von aussen");
    a.Takte(24);
    EXPECT_EQ(a.Fragen, 1);
    EXPECT_EQ(a.Neuladungen, 2);
    EXPECT_EQ(a.Zeilen()[0], "eigene Aenderung");
    // The next change asks again; Yes takes it over.
    Schreiben(name, "noch einmal von aussen");
    a.AntwortJa = true;
    a.Takte(8);
    EXPECT_EQ(a.Fragen, 2);
    EXPECT_EQ(a.Zeilen()[0], "noch einmal von aussen");
    // A file that has gone is skipped silently.
    fs::remove(name);
    a.Takte(16);
    EXPECT_EQ(a.Fragen, 2);
    EXPECT_EQ(a.Neuladungen, 3);
}

TEST_F(Dateiwache, WordDokumentWirdNichtStaendigNeuGeladen) {
    const std::string name = v_.Name("bericht.doc");
    Schreiben(name, "umgewandelt");
    auto& a = Editor();
    a.WordKonvertiert = true;
    a.Wache.DateiUeberwachen = true;
    ASSERT_TRUE(a.DateiLaden(name));
    EXPECT_TRUE(a.NurLesenLesen());
    EXPECT_FALSE(a.Wache.Sperre.Gehalten());
    a.Takte(400);  // 100 s
    EXPECT_EQ(a.Neuladungen, 0);
    EXPECT_TRUE(a.NurLesenLesen());
}

TEST_F(Dateiwache, PruefintervallStufen) {
    EXPECT_EQ(PruefintervallFuerStufe(0, 8), 40);
    EXPECT_EQ(PruefintervallFuerStufe(1, 40), 8);
    EXPECT_EQ(PruefintervallFuerStufe(2, 8), 2);
    EXPECT_EQ(PruefintervallFuerStufe(3, 40), 40);
    EXPECT_EQ(PruefintervallFuerStufe(-1, 2), 2);
}

TEST_F(Dateiwache, SpeichernUnterNimmtDieSperreMit) {
    const std::string alt = v_.Name("alt.txt");
    const std::string neu = v_.Name("neu.txt");
    Schreiben(alt, "Text");
    auto& a = Editor();
    ASSERT_TRUE(a.DateiLaden(alt));
    ASSERT_TRUE(a.SpeichernUnter(neu));
    EXPECT_FALSE(a.NurLesenLesen());
    EXPECT_FALSE(DateiFremdGesperrt(alt));
    EXPECT_TRUE(DateiFremdGesperrt(neu));
    auto& b = Editor();
    ASSERT_TRUE(b.DateiLaden(neu));
    EXPECT_TRUE(b.NurLesenLesen());
    auto& c = Editor();
    ASSERT_TRUE(c.DateiLaden(alt));
    EXPECT_FALSE(c.NurLesenLesen());
    // Saving under a name another editor holds leaves this one waiting read-only.
    ASSERT_TRUE(c.SpeichernUnter(neu));
    EXPECT_TRUE(c.NurLesenLesen());
    EXPECT_TRUE(c.Wache.WartetAufSperre);
    EXPECT_FALSE(DateiFremdGesperrt(alt));
}

TEST_F(Dateiwache, SchreibrechtAbgebenUndZurueckholen) {
    const std::string name = v_.Name("abgabe.txt");
    Schreiben(name, "Text");
    auto& a = Editor();
    ASSERT_TRUE(a.DateiLaden(name));
    a.Wache.SchreibrechtAbgeben(a);
    EXPECT_TRUE(a.NurLesenLesen());
    EXPECT_FALSE(DateiFremdGesperrt(name));
    // Nobody takes it: a stays read-only.
    a.Takte(64);
    EXPECT_TRUE(a.NurLesenLesen());
    // b takes and later releases it: then a takes it back.
    auto& b = Editor();
    ASSERT_TRUE(b.DateiLaden(name));
    EXPECT_FALSE(b.NurLesenLesen());
    a.Takte(16);
    EXPECT_TRUE(a.NurLesenLesen());
    Schliessen(b);
    a.Takte(16);
    EXPECT_FALSE(a.NurLesenLesen());
    EXPECT_TRUE(a.Wache.Sperre.Gehalten());
}

TEST_F(Dateiwache, SicherungNachJederArtVonAenderung) {
    auto& a = Editor();
    TextSetzen(a, {"eins", "zwei", "drei"});
    struct Fall {
        const char* art;
        std::function<void()> aenderung;
    };
    const Fall faelle[] = {
        {"Tippen", [&] { char z = 'x'; a.ZeichenEingabe(z, 1); }},
        {"Zeile loeschen", [&] { a.AktuelleZeileLoeschen(); }},
        {"Enter", [&] { a.Zeilenumbruch(); }},
        {"Einfuegen", [&] { a.TextAnCursorEinfuegen("neu", false); }},
        {"Rueckgaengig", [&] { a.Rueckgaengig(); }},
    };
    for (const auto& f : faelle) {
        a.Sicherung.GetipptSeitSicherung = false;
        a.GeheZu({1, 1});
        f.aenderung();
        EXPECT_TRUE(a.Sicherung.GetipptSeitSicherung) << f.art;
    }
}

TEST_F(Dateiwache, SicherungErstNachIntervallUndRuhe) {
    tAutoSicherung s;
    s.SicherungAktiv = true;
    s.Aenderung();
    int getippt = 0;
    // Typing on: no backup, however long.
    for (int i = 0; i < 4 * 400; ++i) {
        s.Taste();
        ++getippt;
        ASSERT_FALSE(s.Zeittakt(true)) << i;
    }
    // At rest: due at the first tick with more than 5 s (20 ticks) of rest; the tick of
    // the last key already counted one.
    int takte = 0;
    while (!s.Zeittakt(true)) ASSERT_LT(++takte, 100);
    EXPECT_EQ(takte + 1, 20);
    EXPECT_FALSE(s.GetipptSeitSicherung);
    EXPECT_EQ(s.TakteSeitSicherung, 0);
    // Nothing changed since: no further backup.
    for (int i = 0; i < 4 * 400; ++i) ASSERT_FALSE(s.Zeittakt(true));
    // Saved less than 180 s ago: none either.
    s.Aenderung();
    s.Gespeichert();
    for (int i = 0; i < 4 * 180; ++i) ASSERT_FALSE(s.Zeittakt(true));
    EXPECT_TRUE(s.Zeittakt(true));
    // An unmodified document is never backed up; with backup off nothing is due but
    // the counters start over.
    s.Aenderung();
    for (int i = 0; i < 4 * 400; ++i) ASSERT_FALSE(s.Zeittakt(false));
    s.SicherungAktiv = false;
    for (int i = 0; i < 4 * 400; ++i) ASSERT_FALSE(s.Zeittakt(true));
    EXPECT_FALSE(s.GetipptSeitSicherung);
}

TEST_F(Dateiwache, SicherungsdateinameJeDatei) {
    EXPECT_EQ(SicherungsdateinameErmitteln("temp_bk.txt", "/home/u/a.txt", false, "/daten/"),
              "/home/u/a.txt.temp_bk.txt");
    EXPECT_EQ(SicherungsdateinameErmitteln("temp_bk.txt", "/home/u/b.txt", false, "/daten/"),
              "/home/u/b.txt.temp_bk.txt");
    // Untitled: into the data directory, never the current directory.
    EXPECT_EQ(SicherungsdateinameErmitteln("temp_bk.txt", "", true, "/daten/"), "/daten/unbenannt.temp_bk.txt");
    EXPECT_EQ(SicherungsdateinameErmitteln("temp_bk.txt", "neu.txt", true, "/daten/"), "/daten/neu.txt.temp_bk.txt");
    EXPECT_EQ(SicherungsdateinameErmitteln("/sicher/x.txt", "/home/u/a.txt", false, "/daten/"), "/sicher/x.txt");
    EXPECT_EQ(SicherungsdateinameErmitteln("", "/home/u/a.txt", false, "/daten/"), "");
}

TEST_F(Dateiwache, SicherungSchreibenUndFehlschlag) {
    SpracheSetzen(tLanguage::tLngGerman);
    const std::string name = v_.Name("tief/unten/a.txt.temp_bk.txt");
    const std::string text(120, 'x');
    // Missing directories are made.
    auto r = SicherungskopieSchreiben(name, text);
    EXPECT_TRUE(r.Geschrieben);
    EXPECT_EQ(r.Fehlermeldung, "");
    EXPECT_EQ(Lesen(name), text);
    // Digits and blanks only, under 100 bytes: the good backup stays.
    r = SicherungskopieSchreiben(name, "12 34 56");
    EXPECT_FALSE(r.Geschrieben);
    EXPECT_EQ(Lesen(name), text);
    r = SicherungskopieSchreiben(name, "12 a");
    EXPECT_TRUE(r.Geschrieben);
    EXPECT_EQ(Lesen(name), "12 a");

    // A backup that cannot be written is reported and leaves the earlier one whole.
    const std::string verzeichnis = v_.Name("tief/unten");
    fs::permissions(verzeichnis, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    if (::access(verzeichnis.c_str(), W_OK) != 0) {  // not when the tests run as root
        r = SicherungskopieSchreiben(name, std::string(200, 'y'));
        EXPECT_FALSE(r.Geschrieben);
        EXPECT_EQ(r.Fehlermeldung, "Schreibfehler: " + name);
        EXPECT_EQ(Lesen(name), "12 a");
    }
    fs::permissions(verzeichnis, fs::perms::owner_all, fs::perm_options::replace);
    // A path through a file cannot be made at all.
    Schreiben(v_.Name("datei"), "x");
    r = SicherungskopieSchreiben(v_.Name("datei/b.temp_bk.txt"), "Text");
    EXPECT_FALSE(r.Geschrieben);
    EXPECT_EQ(r.Fehlermeldung, "Schreibfehler: " + v_.Name("datei/b.temp_bk.txt"));
    SpracheSetzen(tLanguage::tLngDefault);
    EXPECT_EQ(SicherungskopieSchreiben(v_.Name("datei/b.temp_bk.txt"), "Text").Fehlermeldung,
              "Error writing: " + v_.Name("datei/b.temp_bk.txt"));
}

}  // namespace
}  // namespace km
