/*
 * Checks the comparison of an output folder with the mirror of what was uploaded last, and the
 * shell script made from it. UploadBatchSchreiben compares both folders, fills the lists in Upload
 * and writes the script. SkriptLaufen then runs it with /bin/sh and a recording curl first in
 * PATH, so the log shows what the client was given. The mirror follows after a successful run,
 * which is why log and mirror are checked together. The remaining tests cover stamps, password
 * form, shell quoting and the closing signal.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "base/beep.h"
#include "base/text/cp1252_literal.h"
#include "converter/run/messages.h"
#include "converter/settings/converter_settings.h"
#include "converter/settings/project_file.h"
#include "converter/upload/upload_script.h"
#include "converter_fixture.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// Runs a program with exactly this environment and standard input; its exit code.
int Ausfuehren(const std::vector<std::string>& argumente, const std::vector<std::string>& umgebung,
               const std::string& eingabedatei, const std::string& ausgabedatei) {
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    // The child carries out these actions in the order added, so standard output must be opened
    // before 2 becomes a copy of 1; error messages then land in the same file.
    posix_spawn_file_actions_addopen(&aktionen, 0, eingabedatei.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, 1, ausgabedatei.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&aktionen, 1, 2);
    // posix_spawn wants arrays of writable pointers ended by a null pointer. They point into these
    // copies, which must stay alive and unchanged until the spawn.
    std::vector<std::string> a = argumente, u = umgebung;
    std::vector<char*> argv, envp;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : u) envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // An error comes back as the return value. argv[0] must be a path, since PATH is not searched.
    // The result -1 stands for a failed start as well as for a child ended by a signal, and no
    // exit code can collide with it.
    const int rc = posix_spawn(&pid, argv[0], &aktionen, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&aktionen);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class UploadTest : public test::KonverterTest {
  protected:
    // Values a shell would take apart if they were not quoted.
    const std::string Boese = "a'b \"c\" $(touch BOOM) `x` ;&|$HOME";
    fs::path Ausgabe;  // the output folder
    fs::path Stub;     // the folder of the recording client

    void SetUp() override {
        test::KonverterTest::SetUp();
        IniDaten.Sprache = tLanguage::tLngGerman;
        // The folder name holds a blank and shell characters too, so the paths in the script need
        // quoting as much as the server data.
        Ausgabe = Jahr / "web $x;&'y";
        fs::create_directories(Ausgabe);
        Stub = Jahr / "stub";
        fs::create_directories(Stub);
        // The stub appends its arguments, each in angle brackets, and its standard input to
        // $STUB_LOG, then exits with $STUB_RC, or 0 if that is not set.
        DateiSchreiben("stub/curl",
                       "#!/bin/sh\n"
                       "{ printf 'ARGS'; for a in \"$@\"; do printf ' <%s>' \"$a\"; done; printf '\\n';\n"
                       "  printf 'STDIN '; cat; printf '\\n'; } >> \"$STUB_LOG\"\n"
                       "exit \"${STUB_RC:-0}\"\n");
        ::chmod((Stub / "curl").c_str(), 0755);
        DFPdaten.Servername = "ftp.example.org";
        DFPdaten.Benutzername = "nutzer" + Boese;
        DFPdaten.Serververzeichnis = "/htdocs/hilfe " + Boese;
        DFPdaten.Passwort = "geheim";
    }

    void Schreiben(const fs::path& p, const std::string& inhalt) {
        DateiSchreiben(fs::relative(p, Jahr).string(), inhalt);
    }

    std::string Skript() const { return Ausgabe.string() + "_ftpUpload.sh"; }

    // The child sees just these variables. The stub folder stands first in PATH, so curl means the
    // stub, while other tools come from the system folders. The log is appended to and holds both
    // runs when a test calls this twice.
    int SkriptLaufen(const std::string& kennwort, int clientRc = 0) {
        DateiSchreiben("eingabe", "\n\n\n\n");
        return Ausfuehren({"/bin/sh", Skript()},
                          {"PATH=" + Stub.string() + ":/usr/bin:/bin", "KM_FTP_KENNWORT=" + kennwort,
                           "STUB_LOG=" + (Jahr / "log").string(), "STUB_RC=" + std::to_string(clientRc),
                           "HOME=" + Jahr.string()},
                          ImJahr("eingabe"), ImJahr("ausgabe"));
    }
};

TEST_F(UploadTest, ErsterUploadMitBoesenWerten) {
    Schreiben(Ausgabe / "index.html", "<html>eins</html>");
    Schreiben(Ausgabe / ("seite " + Boese + ".html"), "zwei");
    UploadBatchSchreiben(Ausgabe.string() + "_uploaded", Ausgabe.string(), true);

    struct stat st {};
    ASSERT_EQ(::stat(Skript().c_str(), &st), 0) << Senke.AlsText();
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string text = DateiLesen(Skript());
    EXPECT_EQ(text.find("geheim"), std::string::npos);
    EXPECT_NE(text.find("Kennwort für"), std::string::npos) << "the script is UTF-8";
    EXPECT_EQ(Ausfuehren({"/bin/sh", "-n", Skript()}, {}, "/dev/null", ImJahr("pruefung")), 0) << DateiLesen(Jahr / "pruefung");

    ASSERT_EQ(SkriptLaufen("p\"w'$;& \\x"), 0) << DateiLesen(Jahr / "ausgabe") << text;
    // A shell that evaluated $(touch BOOM) in one of the values would leave this file behind.
    EXPECT_FALSE(fs::exists(Jahr / "BOOM"));
    EXPECT_FALSE(fs::exists(Ausgabe / "BOOM"));
    const std::string log = DateiLesen(Jahr / "log");
    // Every file went up over TLS, into a server folder created on the way; the
    // password reached the client on its standard input only, quoted for its config.
    EXPECT_NE(log.find("<--ssl-reqd>"), std::string::npos) << log;
    EXPECT_NE(log.find("<--ftp-create-dirs>"), std::string::npos) << log;
    // The URL path is percent-encoded: a blank is %20, a single quote %27. The leading slash
    // becomes %2F, which makes curl start at the server's root instead of the login folder.
    EXPECT_NE(log.find("<-T> <" + Ausgabe.string() + "/index.html> "
                       "<ftp://ftp.example.org/%2Fhtdocs/hilfe%20a%27b%20%22c%22%20%24%28touch%20BOOM%29%20%60x%60%20%3B%26%7C%24HOME/index.html>"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("<-T> <" + Ausgabe.string() + "/seite " + Boese + ".html>"), std::string::npos) << log;
    // Inside the quoted config value a double quote and a backslash each get a backslash in front,
    // so p"w becomes p\"w and \x becomes \\x; $ and the single quote stay as they are.
    EXPECT_NE(log.find("STDIN user = \"nutzer" + std::string("a'b \\\"c\\\" $(touch BOOM) `x` ;&|$HOME") +
                       ":p\\\"w'$;& \\\\x\""),
              std::string::npos)
        << log;
    for (std::size_t p = log.find("ARGS"); p != std::string::npos; p = log.find("ARGS", p + 1))
        EXPECT_EQ(log.substr(p, log.find('\n', p) - p).find("p\"w"), std::string::npos);
    // The mirror now holds what was uploaded.
    EXPECT_EQ(DateiLesen(fs::path(Ausgabe.string() + "_uploaded") / "index.html"), "<html>eins</html>");
    EXPECT_EQ(DateiLesen(fs::path(Ausgabe.string() + "_uploaded") / ("seite " + Boese + ".html")), "zwei");
    EXPECT_EQ(Upload.Hochzuladen.size(), 2u);
    EXPECT_TRUE(Upload.Zuloeschen.empty());
}

TEST_F(UploadTest, GeaendertUnveraendertGeloeschtUnlesbar) {
    // One case per file: equal, other length, same length with another last byte, a folder in
    // place of the mirror copy, and a name found just in the mirror. What cannot be compared
    // counts as changed and goes up; what has no output file any more is deleted on the server.
    const fs::path spiegel = Ausgabe.string() + "_uploaded";
    fs::create_directories(spiegel);
    Schreiben(Ausgabe / "gleich.html", "gleich");
    Schreiben(spiegel / "gleich.html", "gleich");
    Schreiben(Ausgabe / "neu.html", "andere Laenge");
    Schreiben(spiegel / "neu.html", "kurz");
    Schreiben(Ausgabe / "inhalt.html", "abcdef");
    Schreiben(spiegel / "inhalt.html", "abcdeX");
    Schreiben(Ausgabe / "unlesbar.html", "x");
    fs::create_directories(spiegel / "unlesbar.html");  // no file to compare with
    Schreiben(spiegel / "weg; rm -rf ~.html", "alt");

    UploadBatchSchreiben(spiegel.string(), Ausgabe.string(), true);
    EXPECT_EQ(Upload.Hochzuladen, (std::vector<std::string>{"inhalt.html", "neu.html", "unlesbar.html"}));
    EXPECT_EQ(Upload.Zuloeschen, (std::vector<std::string>{"weg; rm -rf ~.html"}));
    EXPECT_TRUE(Senke.Enthaelt(std::string("---Zu löschende Dateien:---"_cp)));
    EXPECT_EQ(Ausfuehren({"/bin/sh", "-n", Skript()}, {}, "/dev/null", ImJahr("pruefung")), 0);

    // A failing client: the mirror stays as it was.
    EXPECT_NE(SkriptLaufen("pw", 1), 0);
    // Neither the deletion nor the new copy reached the mirror, so running the same script again
    // still has all its work to do.
    EXPECT_TRUE(fs::exists(spiegel / "weg; rm -rf ~.html"));
    EXPECT_EQ(DateiLesen(spiegel / "neu.html"), "kurz");

    ASSERT_EQ(SkriptLaufen("pw"), 0) << DateiLesen(Jahr / "ausgabe");
    const std::string log = DateiLesen(Jahr / "log");
    // DELE gets the raw path, without the percent-encoding used in the URL.
    EXPECT_NE(log.find("<-Q> <DELE /htdocs/hilfe " + Boese + "/weg; rm -rf ~.html>"), std::string::npos) << log;
    EXPECT_EQ(log.find("--ftp-create-dirs"), std::string::npos) << log;
    EXPECT_EQ(log.find("gleich.html"), std::string::npos);
    EXPECT_FALSE(fs::exists(spiegel / "weg; rm -rf ~.html"));
    EXPECT_EQ(DateiLesen(spiegel / "neu.html"), "andere Laenge");
    EXPECT_TRUE(fs::exists(Ausgabe / "gleich.html"));
}

TEST_F(UploadTest, NichtsZuTun) {
    const fs::path spiegel = Ausgabe.string() + "_uploaded";
    fs::create_directories(spiegel);
    Schreiben(Ausgabe / "a.html", "a");
    Schreiben(spiegel / "a.html", "a");
    UploadBatchSchreiben(spiegel.string(), Ausgabe.string(), true);
    int keine = 0;
    for (const auto& z : Senke.Zeilen) keine += z == "keine";
    EXPECT_EQ(keine, 2);
    EXPECT_TRUE(Senke.Enthaelt(std::string("Keine Dateien müssen hochgeladen bzw. gelöscht werden"_cp)));
    // Only comparing: messages, no script.
    fs::remove(Skript());
    UploadBatchSchreiben(spiegel.string(), Ausgabe.string(), false);
    EXPECT_FALSE(fs::exists(Skript()));
}

TEST_F(UploadTest, StempelvergleichUndKennwortform) {
    struct Fall {
        std::string alt, neu;
        bool geaendert;
    };
    // A stamp: 'C' 19 bytes, '=' 12 bytes, 'H' 10 bytes and a blank 1 byte before the
    // first differing byte; four bytes of it may differ.
    const std::string vor = "0123456789AC123456=7H12345678 ";
    // vor has 30 bytes, so the difference starts at offset 30, with C at 11, = at 18, H at 20 and
    // the blank at 29. ABCD against WXYZ differs in four bytes and counts as unchanged; a fifth
    // byte makes it a change. With X in place of H the stamp is not recognised, and the same four
    // bytes count as a change.
    const Fall faelle[] = {
        {"abc", "abc", false},
        {"abc", "abd", true},
        {"abc", "abcd", true},
        {vor + "ABCD end", vor + "WXYZ end", false},
        {vor + "ABCDE end", vor + "WXYZF end", true},
        {"0123456789AC123456=7X12345678 ABCD end", "0123456789AC123456=7X12345678 WXYZ end", true},
        // a difference at offset 21 whose "=" lies 15 back: the test would read before the start
        {"012345=78901234567890A", "012345=78901234567890B", true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.neu);
        DateiSchreiben("alt", f.alt);
        DateiSchreiben("neu", f.neu);
        EXPECT_EQ(DateiGeaendert(ImJahr("neu"), ImJahr("alt")), f.geaendert);
    }
    // Without a file to compare with, the answer is "changed".
    EXPECT_TRUE(DateiGeaendert(ImJahr("neu"), ImJahr("fehlt")));

    // The round trip covers the empty string, quotes, a control character and a byte above 127.
    // rfind with position 0 looks at the beginning only.
    for (const std::string p : {"", "a", "geheim", "p\"w'$ \xE4\x01~ "}) {
        const std::string g = KennwortVerschleiern(p);
        EXPECT_EQ(g.rfind("encrypted:", 0), 0u);
        EXPECT_EQ(KennwortEntschleiern(g), p);
    }
    EXPECT_NE(KennwortVerschleiern("geheim"), "encrypted:geheim");
    EXPECT_EQ(KennwortEntschleiern("klartext"), "klartext");
    // Inside single quotes a shell knows no escape, so the word is closed, an escaped quote added
    // and a new quoted part opened.
    EXPECT_EQ(ShellWort("it's"), "'it'\\''s'");
    EXPECT_EQ(DateinameOhnePfad("a/b\\c"), "c");
    EXPECT_TRUE(VerzeichnisBeschreibbar(Jahr.string()));
    EXPECT_FALSE(VerzeichnisBeschreibbar(ImJahr("gibtsnicht")));
}

class Piepaufzeichnung : public tPiepser {
  public:
    std::vector<std::pair<int, int>> Toene;
    void Piepton(std::int32_t f, std::int32_t d) override { Toene.emplace_back(f, d); }
};

TEST_F(UploadTest, Endsignal) {
    Piepaufzeichnung p;
    // The global pointer now refers to a local object and must be null again before p goes out of
    // scope. The checks are EXPECT, not ASSERT, so a failure still reaches that last line.
    Piepser = &p;
    IniDaten.Piepen = false;
    KonverterEndsignal(true);
    EXPECT_TRUE(p.Toene.empty());
    IniDaten.Piepen = true;
    KonverterLauf.KonvertierungFehlerfrei = true;
    KonverterEndsignal(true);
    EXPECT_EQ(p.Toene, (std::vector<std::pair<int, int>>{{523, 90}, {659, 60}, {784, 60}, {1047, 60}}));
    p.Toene.clear();
    KonverterLauf.KonvertierungFehlerfrei = false;
    KonverterEndsignal(true);
    EXPECT_EQ(p.Toene, (std::vector<std::pair<int, int>>{{100, 500}}));
    Piepser = nullptr;
}

}  // namespace
}  // namespace km
