// The account chooser on the Qt backend with the sample firm's chart: the tree of
// account sets as the native tree shows it, the layout check, and the window opened
// while a job holds the tables, which shows the snapshot the job published.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTreeWidget>

#include <atomic>
#include <thread>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/chart_loader.h"
#include "base/text/code_pages.h"
#include "dialogs/core_access.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "gui/chooser/account_chooser.h"
#include "gui/core_data.h"
#include "support/layout_check.h"
#include "support/sample_firm.h"

namespace km {
namespace {

// Opens the account chooser on real Qt widgets, once with the tables free and once while a second
// thread holds them as a job. The fixture loads the sample firm's chart and creates the Qt backend
// before a window exists. Each test keeps its window in fenster and reads the results from both
// sides: the native tree found by Baum, and the window's own list of accounts.
class KontenwahlQt : public test::Beispielfirma {
  protected:
    void SetUp() override {
        Beispielfirma::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        schicht = std::make_unique<tQtFensterschicht>();
        // A fatal failure here skips the test body, while TearDown still runs.
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
    }
    // The window goes first, while the backend it was built on still exists. The hooks set by the
    // snapshot test capture its local variables by reference; those are gone by now, so the hooks
    // are emptied before another test could call them.
    void TearDown() override {
        fenster.reset();
        Kontenwahldienste = {};
        KerndatenZugriff = nullptr;
        QApplication::processEvents();
        schicht.reset();
        SpracheSetzen(tLanguage::tLngDefault);
        Beispielfirma::TearDown();
    }
    static QTreeWidget* Baum() {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* b = qobject_cast<QTreeWidget*>(w); b && b->isVisible()) return b;
        return nullptr;
    }
    // Declared before fenster, so that plain member destruction also removes the window before the
    // backend.
    std::unique_ptr<tQtFensterschicht> schicht;
    std::unique_ptr<tKontenauswahl> fenster;
};

TEST_F(KontenwahlQt, BaumAusDemBeispielkontenplan) {
    fenster.reset(Erzeugen<tKontenauswahl>(nullptr));
    fenster->Show();
    QApplication::processEvents();
    QTreeWidget* baum = Baum();
    ASSERT_NE(baum, nullptr);
    EXPECT_EQ(baum->accessibleName(), "Kontenmengen");
    QStringList wurzeln;
    for (int i = 0; i < baum->topLevelItemCount(); ++i) wurzeln << baum->topLevelItem(i)->text(0);
    EXPECT_EQ(wurzeln, (QStringList{"Konten", "bzgl. Umsatzsteuer", "sonstige", "In Kontenplan zus.",
                                     "In Skripten (ohne E-Bil.)"}));
    // KONTEN is expanded and selected; its list holds every account of the chart.
    EXPECT_TRUE(baum->topLevelItem(0)->isExpanded());
    EXPECT_EQ(fenster->KontenListe->Eintraege.size(), static_cast<std::size_t>(Konten.Kontenanzahl));
    EXPECT_EQ(test::LayoutPruefen(*fenster), std::vector<std::string>{});

    // A click on "Aufwandskonten" lists the expense accounts.
    const auto treffer = baum->findItems("Aufwandskonten", Qt::MatchExactly | Qt::MatchRecursive);
    // The entry is not one of the five roots, so only the recursive search finds it.
    ASSERT_FALSE(treffer.isEmpty());
    baum->setCurrentItem(treffer.first());
    QApplication::processEvents();
    ASSERT_FALSE(fenster->KontenListe->Eintraege.empty());
    std::string zeilen;
    // Each row is closed with "|", so the text searched for below must match up to the end of its
    // row.
    for (const auto& z : fenster->KontenListe->Eintraege) zeilen += TextAusUtf8(z) + "|";
    EXPECT_NE(zeilen.find("3400  W  Wareneingang 19 % Vorsteuer|"), std::string::npos) << zeilen;
}

TEST_F(KontenwahlQt, WaehrendEinesJobsDerSchnappschuss) {
    tKerndaten kerndaten;
    // Published before the job starts, because the Schnappschuss service below dereferences the
    // snapshot as soon as it is called.
    kerndaten.Veroeffentlichen();
    // Steps of the two threads: 0 until the job has begun, 1 while it holds the data, 2 when it
    // may end.
    std::atomic<int> schritt{0};
    std::thread job([&] {
        kerndaten.JobBeginnt();
        schritt = 1;
        while (schritt == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kerndaten.JobEndet();
    });
    while (schritt == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    KerndatenZugriff = [&](const std::function<void()>& leser) { return kerndaten.LesenVersuchen(leser); };
    Kontenwahldienste.Schnappschuss = [&] { return KontenwahlDatenAusSchnappschuss(*kerndaten.Schnappschuss()); };
    fenster.reset(Erzeugen<tKontenauswahl>(nullptr));
    fenster->Show();
    QApplication::processEvents();
    // Copied while the job still holds the data, so the values describe the window as it opened.
    const bool ausSchnappschuss = fenster->Daten->AusSchnappschuss;
    const std::size_t zeilen = fenster->KontenListe->Eintraege.size();
    schritt = 2;
    // Joined before the checks and before the end of the test: destroying a joinable std::thread
    // ends the program, and the job uses local variables by reference.
    job.join();
    EXPECT_TRUE(ausSchnappschuss);
    EXPECT_EQ(zeilen, static_cast<std::size_t>(Konten.Kontenanzahl));
    EXPECT_EQ(test::LayoutPruefen(*fenster), std::vector<std::string>{});
}

}  // namespace
}  // namespace km
