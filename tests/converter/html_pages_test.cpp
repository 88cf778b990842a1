#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "converter/run/conversion_run.h"
#include "converter/run/messages.h"
#include "converter/settings/converter_settings.h"
#include "converter/writers/html_pages.h"
#include "converter_fixture.h"

extern char** environ;

namespace km {
namespace {

namespace fs = std::filesystem;

const char* const Grundstil =
    "language = german\r\nsource format = soft\r\nsource codepage = iso\r\nnew file level = 1\r\n"
    "default frame = main\r\ncontents frame = inhalt\r\nindex char = #\r\n";

class HtmlSeitenTest : public test::KonverterTest {
  protected:
    std::string Stil = Grundstil;

    bool Umwandeln(const std::string& inhalt, const char* ziel = "html") {
        DateiSchreiben("stil.ini", Stil);
        DateiSchreiben("buch.txt", inhalt);
        return Konvertieren(ImJahr("buch.txt"), ImJahr("stil.ini"), ziel);
    }
    fs::path Ordner() const { return Jahr / "buch"; }
    std::string Seite(const std::string& name) { return DateiLesen(Ordner() / name); }

    // Every href and src between the generated pages names a file of the output folder.
    void LinksPruefen() {
        const std::regex verweis("(?:href|src|HREF|SRC)=\"([^\"]*)\"");
        for (const auto& e : fs::directory_iterator(Ordner())) {
            if (e.path().extension() != ".html") continue;
            const std::string text = DateiLesen(e.path());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), verweis); it != std::sregex_iterator(); ++it) {
                std::string ziel = (*it)[1].str();
                if (ziel.rfind("http:", 0) == 0 || ziel.rfind("https:", 0) == 0 || ziel.rfind("mailto:", 0) == 0) continue;
                ziel = ziel.substr(0, ziel.find('#'));
                if (ziel.empty()) continue;
                EXPECT_TRUE(fs::exists(Ordner() / ziel)) << e.path().filename() << " verweist auf " << ziel;
            }
        }
    }
};

// xmllint --html --noout on one file: 0 when it parses without a message.
int Xmllint(const fs::path& datei, std::string& ausgabe) {
    const fs::path protokoll = datei.string() + ".lint";
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 2, protokoll.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&aktionen, 1, protokoll.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::string p = datei.string();
    char a0[] = "xmllint", a1[] = "--html", a2[] = "--noout";
    char* argv[] = {a0, a1, a2, p.data(), nullptr};
    pid_t pid = 0;
    const int r = posix_spawnp(&pid, "xmllint", &aktionen, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&aktionen);
    if (r != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    {
        std::ifstream f(protokoll, std::ios::binary);
        ausgabe.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    fs::remove(protokoll);
    if (!ausgabe.empty()) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

bool XmllintDa() {
    for (const char* d : {"/usr/bin/xmllint", "/usr/local/bin/xmllint", "/bin/xmllint"})
        if (fs::exists(d)) return true;
    return false;
}

const char* const Handbuch =
    ".TI Mein Buch\r\n"
    "Vorwort vor allem.\r\n"
    ".1\r\n"
    "Einleitung\r\n"
    "\r\n"
    "Die #Einleitung f\xfchrt in <Grundlagen> & mehr ein.\r\n"
    ".IN Buchung\r\n"
    ".2\r\n"
    "Ziele \"zitiert\"\r\n"
    "\r\n"
    "Ein Ziel.\r\n"
    "  - erster Punkt\r\n"
    "  - zweiter Punkt\r\n"
    "\r\n"
    ".1\r\n"
    "Buchung\r\n"
    "\r\n"
    ".HT\r\n"
    "<b>roh</b>\r\n"
    ".HY\r\n"
    "Text mit Verweis auf Einleitung und http://example.org/seite.\r\n"
    ".1\r\n"
    "Anhang\r\n"
    "\r\n"
    "Ende.\r\n";

TEST_F(HtmlSeitenTest, HandbuchSeitenParsenUndVerweisenAufVorhandeneDateien) {
    Stil += "function for first line = back forward content index\r\ntext for first line = Zur\xfc" "ck Vor Inhalt Index\r\n"
            "function for last line = back forward\r\ntext for last line = Zur\xfc" "ck Vor\r\n"
            "file title = DOCTITLE: HEADING\r\nmeta content = Handbuch HEADING\r\n"
            "statusbar mouseover = Zu HEADING\r\nstatusbar default = DOCTITLE\r\nlist chars = -\r\n"
            "horizontal rule level = 2\r\n";
    ASSERT_TRUE(Umwandeln(Handbuch)) << Senke.AlsText();
    for (const char* n : {"n000.html", "n001.html", "n002.html", "empty.html", "index.html", "idx_w.html"})
        EXPECT_TRUE(fs::exists(Ordner() / n)) << n;
    EXPECT_FALSE(fs::exists(Ordner() / "n003.html"));
    LinksPruefen();
    if (!XmllintDa()) {
        std::printf("xmllint fehlt: die HTML-Seiten werden nicht geprüft\n");
        GTEST_SKIP() << "xmllint fehlt (Paket libxml2-utils)";
    }
    for (const auto& e : fs::directory_iterator(Ordner())) {
        if (e.path().extension() != ".html" || e.path().filename() == "empty.html") continue;
        std::string meldung;
        EXPECT_EQ(Xmllint(e.path(), meldung), 0) << e.path().filename() << "\n" << meldung << "\n" << DateiLesen(e.path());
    }
    EXPECT_TRUE(Senke.Enthaelt("3 HTML-Dateien erfolgreich erstellt") || Senke.Enthaelt("4 HTML-Dateien erfolgreich erstellt"))
        << Senke.AlsText();
}

}  // namespace
}  // namespace km
