// kamor in-process on a renamed copy of the sample firm: a full run of 2025 carries the
// closing balances into 2026's opening balances (figures worked out by hand in
// tests/processing/run/golden), and a later run keeps a hand edit of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "forms/keys.h"
#include "forms/qt/qt_backend.h"
#include "gui/main_window.h"
#include "gui/processing_thread.h"
#include "gui/start.h"
#include "gui_qt/kamor_qt_fixture.h"
#include "support/files.h"
#include "support/qt_wait.h"

namespace km {
namespace {

namespace fs = std::filesystem;

using test::Abwarten;
using test::DateiInhalt;

class Jahreswechsel : public KamorQtTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MusterfirmaAnlegen("km_jahre"));
        ASSERT_NO_FATAL_FAILURE(KamorStartenUndAbwarten());
    }

    bool JobEnde() { return JobEndeAbwarten(); }
    void F9() {
        // A short run may start and end between two looks at the window: the wait is
        // for one more ended job.
        const std::int64_t vorher = Fenster->BeendeteJobs;
        Fenster->BeiTasteNieder(VK_F1 + 8, 0);
        ASSERT_TRUE(Abwarten([this, vorher] { return Fenster->BeendeteJobs > vorher; }));
        ASSERT_TRUE(JobEnde());
    }
    // Captions of the input menu's run-time items and their sub-menus' items.
    std::vector<std::string> Eingabemenue() {
        std::vector<std::string> r;
        std::function<void(tMenuepunkt*)> sammeln = [&](tMenuepunkt* p) {
            for (tMenuepunkt* u : p->Unterpunkte())
                if (u->Name.rfind("MENU_", 0) == 0) {
                    r.push_back(u->Beschriftung);
                    sammeln(u);
                }
        };
        sammeln(Fenster->Menuepunkt("EingabeMenue"));
        return r;
    }
    static bool Jahresdateien(const std::vector<std::string>& menue, const std::string& jahr) {
        for (const std::string& b : menue)
            if (b.rfind(jahr + "/", 0) == 0 || b.rfind(jahr + "  >>>", 0) == 0) return true;
        return false;
    }
    std::string Memo(tProtokollmemo& m) const {
        std::string t;
        for (std::int32_t i = 0; i < m.Zeilenzahl(); ++i) t += m.ZeilenText(i) + "\n";
        return t;
    }
};

TEST_F(Jahreswechsel, FullRunCarriesTheClosingBalancesIntoTheNextYear) {
    // The sample's years, 2025 current.
    ASSERT_EQ(Fenster->Jahre.Jahrmenue().size(), 2u);
    EXPECT_TRUE(Fenster->Jahre.Jahrmenue()[0].Markiert);
    EXPECT_EQ(Fenster->Jahre.LetztesJahr, 2026);
    EXPECT_FALSE(fs::exists(Firma / "26" / "AB.TXT"));
    F9();
    // The closing balances of 31.12.2025 as worked out by hand (golden/README.md).
    const std::string erwartet =
        "Anfangsbest\xE4nde der Bestandskonten 2026\r\n"
        "     0027          3.000,00 S\r\n"
        "     0320         45.833,33 S\r\n"
        "     0420         11.400,00 S\r\n"
        "     0490         13.926,15 S\r\n"
        "     0480            800,00 S\r\n"
        "     3980         46.700,00 S\r\n"
        "K    1000          2.080,90 S\r\n"
        "B    1200         29.403,14 S\r\n"
        "V    1210         12.585,00 S\r\n"
        "     0630         25.000,00 H\r\n"
        "     0950          6.050,00 H\r\n"
        "     0970          6.000,00 H\r\n"
        "     0800         25.000,00 H\r\n"
        "     0840         10.000,00 H\r\n"
        "     0860         69.384,98 H\r\n"
        "     0868         21.620,86 H\r\n"
        "     1800         19.000,00 S\r\n"
        "     1890         10.000,00 H\r\n"
        // the VAT accounts 1576, 1771, 1776 and 1780 close as one line
        "     1790         11.672,68 H\r\n";
    EXPECT_EQ(DateiInhalt(Firma / "26" / "AB.TXT"), erwartet) << Memo(Fenster->Protokollmemo()) << Memo(Fenster->Fehlermemo());
    // The item list, with the items' explanations from the catalogue.
    const std::string liste = DateiInhalt(Firma / "26" / "ABLISTE.TXT");
    EXPECT_NE(liste.find("15.03.22    1,000 S      15.833,33 S   VW-Caddy      @L6      30.000,00  //VW Caddy"),
              std::string::npos)
        << liste;
    EXPECT_NE(liste.find("16.06.25    1,000 S      30.000,00 S   Lieferwagen"), std::string::npos) << liste;
    EXPECT_NE(Memo(Fenster->Protokollmemo()).find("26/AB.TXT aktualisiert"), std::string::npos) << Memo(Fenster->Protokollmemo());
    EXPECT_FALSE(fs::exists(Firma / "26" / "AB-ALT.TXT"));
    // 2025 stays current.
    EXPECT_EQ(Fenster->Jahre.AktJahr, 2025);

    // A hand edit of 2026's opening balances survives the next run, which says so.
    const std::string vonHand = erwartet + "// Kasse nach Z\xE4hlung am 02.01.2026 korrigiert\r\n";
    std::ofstream(Firma / "26" / "AB.TXT", std::ios::binary | std::ios::trunc) << vonHand;
    F9();
    EXPECT_EQ(DateiInhalt(Firma / "26" / "AB.TXT"), vonHand);
    EXPECT_NE(Memo(Fenster->Fehlermemo()).find("Datei 26/AB.TXT wurde von Hand ge\xE4ndert und bleibt erhalten"),
              std::string::npos)
        << Memo(Fenster->Fehlermemo());
    EXPECT_FALSE(fs::exists(Firma / "26" / "AB-ALT.TXT"));
}

// The sample's second year runs clean in kamor: a full run of 2025 carries its closing
// balances over, the "Jahr" menu switches to 2026, and F9 runs its program without a
// warning or an error. The figures are those of tests/processing/run/golden/26, worked
// out by hand there.
TEST_F(Jahreswechsel, TheSampleYear2026RunsCleanAfterTheCarryForward) {
    F9();
    ASSERT_TRUE(fs::exists(Firma / "26" / "AB.TXT")) << Memo(Fenster->Fehlermemo());
    ASSERT_TRUE(Jahresdateien(Eingabemenue(), "25"));
    tMenuepunkt* jahr = Fenster->Menuepunkt("Jahr_2026");
    ASSERT_NE(jahr, nullptr);
    jahr->Klick();
    ASSERT_TRUE(Abwarten([this] { return Fenster->Jahre.AktJahr == 2026; }));
    // The input menu offers the new year's booking files only: a click on last year's
    // would have the user book into a file this year's run never reads.
    const std::vector<std::string> eingabe = Eingabemenue();
    EXPECT_TRUE(Jahresdateien(eingabe, "26"));
    EXPECT_FALSE(Jahresdateien(eingabe, "25")) << ::testing::PrintToString(eingabe);
    // the switch starts a run of its own, which loads 2026's chart and checks its scripts
    ASSERT_TRUE(Abwarten([this] {
        const std::string m = Memo(Fenster->Protokollmemo());
        const std::size_t jahr26 = m.find("lese 26/Position.txt");
        return jahr26 != std::string::npos && m.find("lese VORTRAG.SKT", jahr26) != std::string::npos &&
               !Fenster->JobLaeuft() && !Fenster->Thread;
    }, 60)) << Memo(Fenster->Protokollmemo()) << Memo(Fenster->Fehlermemo());
    F9();
    const std::string rot = Memo(Fenster->Fehlermemo());
    for (const char* wort : {"Fehler", "Warnung", "Vorsicht", "nicht gefunden", "Abbruch", "nicht geschrieben"})
        EXPECT_EQ(rot.find(wort), std::string::npos) << wort << "\n" << rot << Memo(Fenster->Protokollmemo());
    const std::string bilanz = DateiInhalt(Firma / "26" / "Ausgabe" / "BILANZ.TXT");
    EXPECT_NE(bilanz.find("Summe Aktiva                                                            150.129,14"),
              std::string::npos)
        << bilanz << rot;
    EXPECT_NE(bilanz.find("0868  Jahresergebnis                                    -14.503,37"), std::string::npos)
        << bilanz;
    const std::string ust = DateiInhalt(Firma / "26" / "Ausgabe" / "Q1" / "UST-Q1.TXT");
    EXPECT_NE(ust.find("Kz 83  Umsatzsteuer-Vorauszahlung                                    +4.473,84"),
              std::string::npos)
        << ust;
    // the chart script drew its two charts of the quarter's figures
    EXPECT_NE(DateiInhalt(Firma / "26" / "Ausgabe" / "GRAFIK.TXT").find("42.690,00"), std::string::npos);
}

}  // namespace
}  // namespace km
