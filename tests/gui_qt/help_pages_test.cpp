// The help kamor ships in its program directory: a page for every topic of the topic
// table, built by the build from the page sources, and the help texts beside them. The
// sources are converted once more here to show that the converter says nothing about
// them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
