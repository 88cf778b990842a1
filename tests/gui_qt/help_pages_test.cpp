// The help kamor ships in its program directory: a page for every topic of the topic
// table, built by the build from the page sources, and the help texts beside them. The
// sources are converted once more here to show that the converter says nothing about
// them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/initialisation.h"
#include "bookeditor/search_word/search_word_box.h"
#include "converter/initialisation.h"
#include "dialogs/help/help_texts.h"
#include "gui/dlgeditor/dialog_editor.h"
#include "gui/help/help_pages.h"
#include "gui/help/help_viewer.h"
#include "gui/menus/menu_model.h"
#include "gui/settings/settings_book.h"
#include "base/files/programs.h"
#include "base/text/text_basics.h"
#include "forms/fake_backend.h"
#include "gui/lock/lock_window.h"
#include "gui/positions/positions_viewer.h"
#include "gui/programs/if_window.h"
#include "gui/records/log_compare.h"
#include "gui/search/search_dialog.h"
#include "gui/starter/chart_chooser.h"

namespace km {
namespace {

namespace fs = std::filesystem;

TEST(HilfeImProgrammverzeichnis, JedesThemaDerTabelleHatSeineSeite) {
    const fs::path verzeichnis(KM_KAMOR_VERZEICHNIS);
    for (const std::int32_t thema : Hilfeseitenthemen())
        EXPECT_TRUE(fs::is_regular_file(verzeichnis / "kamor-html" / (std::to_string(thema) + ".html"))) << thema;
    for (const char* datei : {"LANG/PANELID.PAS", "LANG/GER/SKTHELP.TXT", "LANG/GER/DLGHELP.TXT"})
        EXPECT_TRUE(fs::is_regular_file(verzeichnis / datei)) << datei;
}

// The help buttons of the windows open their topics' pages: a topic without one ends in
// a message that the help is missing.
TEST(HilfeImProgrammverzeichnis, JedesThemaEinesHilfeknopfsHatSeineSeite) {
    const fs::path verzeichnis(KM_KAMOR_VERZEICHNIS);
    const std::int32_t themen[] = {IfFensterHilfethema,      KontenplanwahlHilfethema, ProduktinfoHilfethema,
                                   SperrfensterHilfethema,   VergleichsdialogHilfethema, BuchungssucheHilfethema,
                                   SkriptsucheHilfethema,    DialogeditorHilfethema,   DialogelementeHilfethema,
                                   PositionsfensterHilfethema, SuchwortHilfethema};
    for (const std::int32_t thema : themen)
        EXPECT_TRUE(fs::is_regular_file(verzeichnis / "kamor-html" / (std::to_string(thema) + ".html"))) << thema;
}

// The editor's help key opens the topic of the script word at the cursor: every command
// and variable of the shipped script help leads to a topic with its page, and so does a
// sum over an account set.
TEST(HilfeImProgrammverzeichnis, JedesThemaDerSkripthilfeHatSeineSeite) {
    const fs::path verzeichnis(KM_KAMOR_VERZEICHNIS);
    HilfetexteInitialisieren();
    Hilfetexte.Verzeichnis = verzeichnis.string() + "/";
    std::ifstream datei(verzeichnis / "LANG" / "GER" / "SKTHELP.TXT", std::ios::binary);
    ASSERT_TRUE(datei);
    std::string zeile;
    std::set<std::int32_t> themen{186};
    std::int32_t woerter = 0;
    while (std::getline(datei, zeile)) {
        if (zeile.empty() || (zeile[0] != '*' && zeile[0] != '[' && zeile[0] != '{')) continue;
        const std::string wort = zeile.substr(0, zeile.find_first_of(" \r"));
        const std::int32_t thema = SkriptHilfethema(wort);
        EXPECT_GT(thema, 0) << wort;
        themen.insert(thema);
        ++woerter;
    }
    EXPECT_GT(woerter, 200);
    for (const std::int32_t thema : themen)
        EXPECT_TRUE(fs::is_regular_file(verzeichnis / "kamor-html" / (std::to_string(thema) + ".html"))) << thema;
    HilfetexteInitialisieren();
}

// Every topic number kamor's windows ask for, read from the sources of the windows: the
// topic constants, the help contexts and help calls with a number, the editor's help
// menu, and the tables of the main window's help menu and of the settings book.
std::set<std::int32_t> ThemenDerFenster() {
    std::set<std::int32_t> themen;
    const fs::path wurzel = fs::path(KM_BEISPIELE) / "..";
    const std::regex muster[] = {
        std::regex(R"(constexpr\s+std::int32_t\s+(?:Hilfe\w*|\w*Hilfethema)\s*=\s*(\d+)\s*;)"),
        std::regex(R"(Hilfekontext\s*=\s*(\d+)\s*;)"),
        std::regex(R"(Hilfe\w*\(\s*(\d+)\s*[,)])"),
        std::regex(R"(B::(?:Hilfethema|\w*Hilfe),\s*\{\},\s*(\d+)\))"),
        std::regex(R"(thema\("[^"]*"(?:_cp)?,\s*(\d+)\))"),
    };
    for (const char* ordner : {"forms", "dialogs", "gui", "bookeditor", "editor"}) {
        for (const auto& e : fs::recursive_directory_iterator(wurzel / ordner)) {
            const std::string endung = e.path().extension().string();
            if (!e.is_regular_file() || (endung != ".cpp" && endung != ".h")) continue;
            std::ifstream datei(e.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(datei)), {});
            for (const std::regex& m : muster)
                for (std::sregex_iterator i(text.begin(), text.end(), m), ende; i != ende; ++i)
                    themen.insert(std::stoi((*i)[1].str()));
        }
    }
    for (const tHilfethemenpunkt& t : Hilfethemenpunkte()) themen.insert(t.Thema);
    for (const std::int32_t t : EinstellungsbuchHilfethemen) themen.insert(t);
    themen.erase(0);
    return themen;
}

// Help for every topic a window of kamor asks for is a page of its own, and asked for
// through the program's help the topic opens that page, not the contents and not a box.
TEST(HilfeImProgrammverzeichnis, JedesThemaDerFensterHatSeineSeite) {
    const fs::path verzeichnis(KM_KAMOR_VERZEICHNIS);
    const std::set<std::int32_t> themen = ThemenDerFenster();
    // the collection finds what it is written for: constants, contexts, menus, tables
    for (const std::int32_t t : {87, 97, 65, 75, 216, 48, 102, 359, 226, 140, 92, 88})
        EXPECT_TRUE(themen.count(t)) << t;
    tFensterschichtAttrappe schicht;
    static std::vector<std::vector<std::string>> starts;
    Programme.Programmstarter = [](const std::vector<std::string>& a) {
        starts.push_back(a);
        return true;
    };
    for (const std::int32_t thema : themen) {
        const std::string name = std::to_string(thema) + ".html";
        EXPECT_TRUE(fs::is_regular_file(verzeichnis / "kamor-html" / name)) << thema;
        EXPECT_TRUE(StringFromPanelID(thema) != "") << thema;
        starts.clear();
        HilfeFehlenGemeldet = false;
        EXPECT_EQ(HilfethemaZeigenIn(verzeichnis.string(), thema), tHilfeweg::Seite) << thema;
        ASSERT_EQ(starts.size(), 1u) << thema;
        EXPECT_EQ(NurDateiname(starts[0].back()), name);
    }
    EXPECT_TRUE(schicht.Meldungen.empty());
    Programme.Programmstarter = nullptr;
}

// The topics a page links to.
std::set<std::int32_t> Verweisziele(const fs::path& seite) {
    std::ifstream datei(seite, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(datei)), {});
    std::set<std::int32_t> ziele;
    const std::regex verweis(R"(href="(\d+)\.html")");
    for (std::sregex_iterator i(text.begin(), text.end(), verweis), ende; i != ende; ++i)
        ziele.insert(std::stoi((*i)[1].str()));
    return ziele;
}

// The contents leads to every page, and no page is a dead end: each links to the
// contents and to other pages, and only to pages that are there.
TEST(HilfeImProgrammverzeichnis, InhaltUndSeitenVerweisenAufeinander) {
    const fs::path seiten = fs::path(KM_KAMOR_VERZEICHNIS) / "kamor-html";
    const std::vector<std::int32_t>& themen = Hilfeseitenthemen();
    const std::set<std::int32_t> alle(themen.begin(), themen.end());
    const std::set<std::int32_t> vomInhalt = Verweisziele(seiten / "1.html");
    for (const std::int32_t thema : themen)
        if (thema != 1) EXPECT_TRUE(vomInhalt.count(thema)) << "der Inhalt verweist nicht auf " << thema;
    std::size_t mitWeiterenZielen = 0;
    for (const std::int32_t thema : themen) {
        const std::set<std::int32_t> ziele = Verweisziele(seiten / (std::to_string(thema) + ".html"));
        if (thema != 1) EXPECT_TRUE(ziele.count(1)) << thema;
        EXPECT_FALSE(ziele.count(thema)) << thema;
        for (const std::int32_t z : ziele) EXPECT_TRUE(alle.count(z)) << thema << " -> " << z;
        if (ziele.size() >= 2) ++mitWeiterenZielen;
    }
    // most pages name others in their text (the short script pages need not)
    EXPECT_GT(mitWeiterenZielen, themen.size() / 2);
}

// Every page's title names the program as its main window does.
TEST(HilfeImProgrammverzeichnis, JedeSeiteNenntDasProgrammMitSeinemEinenNamen) {
    const fs::path seiten = fs::path(KM_KAMOR_VERZEICHNIS) / "kamor-html";
    const std::regex titel("<title>([^<]*)</title>", std::regex::icase);
    for (const std::int32_t thema : Hilfeseitenthemen()) {
        std::ifstream ein(seiten / (std::to_string(thema) + ".html"), std::ios::binary);
        const std::string html(std::istreambuf_iterator<char>(ein), {});
        std::smatch m;
        ASSERT_TRUE(std::regex_search(html, m, titel)) << thema;
        EXPECT_EQ(m[1].str().rfind("KALMOREN-Hilfe: ", 0), 0u) << thema << ": " << m[1].str();
    }
}

TEST(HilfeImProgrammverzeichnis, QuellenWerdenOhneMeldungUmgewandelt) {
    std::string muster = (fs::temp_directory_path() / "km_hilfeseiten_XXXXXX").string();
    ASSERT_NE(mkdtemp(muster.data()), nullptr);
    const fs::path w = muster;
    BasiseinheitenInitialisieren();
    KonverterbereichInitialisieren();
    const fs::path quellen = fs::path(KM_BEISPIELE) / ".." / "gui" / "help" / "pages";
    const tHilfeseitenLauf lauf = HilfeseitenBauen(quellen, w / "kamor-html", w / "arbeit");
    std::string meldungen;
    for (const auto& m : lauf.Meldungen) meldungen += m + "\n";
    EXPECT_TRUE(lauf.Erfolg) << meldungen;
    EXPECT_TRUE(lauf.Meldungen.empty()) << meldungen;
    // every source is a topic of the table and every topic has its source
    EXPECT_EQ(lauf.Themen, Hilfeseitenthemen());
    for (const std::int32_t thema : lauf.Themen) {
        const std::string name = std::to_string(thema) + ".html";
        EXPECT_TRUE(fs::is_regular_file(w / "kamor-html" / name)) << name;
    }
    std::error_code f;
    fs::remove_all(w, f);
}

}  // namespace
}  // namespace km
