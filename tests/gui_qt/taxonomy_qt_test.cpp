// The taxonomy view on the Qt backend with the sample firm's chart and the shipped
// taxonomy table: the native tree, the layout check, a list filled by a click in the
// tree, and the comment memo that hands typed text to the window layer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <filesystem>

#include "accounts/chart/chart_loader.h"
#include "base/text/code_pages.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "gui/chooser/chooser_tree.h"
#include "gui/taxonomy/taxonomy_view.h"
#include "support/layout_check.h"
#include "support/sample_firm.h"

namespace km {
namespace {

// The layer and the window are fixture members because teardown has to drop them in a fixed order
// around the global Taxonomiedienste.
class TaxonomieQt : public test::Beispielfirma {
  protected:
    // If the chart does not load, the assertion leaves SetUp before the services are set. TearDown
    // still runs and copes, since the window pointer stays empty until a test fills it.
    void SetUp() override {
        Beispielfirma::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        schicht = std::make_unique<tQtFensterschicht>();
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
        const std::string progdata = (std::filesystem::path(KM_BEISPIELE) / ".." / "progdata").string();
        // The path is captured by value because the function is called after SetUp has returned
        // and its local is gone.
        Taxonomiedienste.Tabellenverzeichnisse = [progdata] { return std::vector<std::string>{progdata}; };
        Taxonomiedienste.Ausgabeverzeichnis = [this] { return (Firma / "Ausgabe").string(); };
    }
    // The window goes first, then the services, whose output function holds this fixture's
    // pointer. Events still queued then run while the layer exists.
    void TearDown() override {
        fenster.reset();
        Taxonomiedienste = {};
        QApplication::processEvents();
        schicht.reset();
        SpracheSetzen(tLanguage::tLngDefault);
        Beispielfirma::TearDown();
    }
    // Returns the visible widget of type T at index nummer, counted from 0, or null. The countdown
    // stands last in the condition, so hidden widgets and other types do not use it up.
    template <class T>
    static T* Sichtbares(int nummer = 0) {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* b = qobject_cast<T*>(w); b && b->isVisible() && nummer-- == 0) return b;
        return nullptr;
    }
    std::unique_ptr<tQtFensterschicht> schicht;
    std::unique_ptr<tTaxonomieauswahl> fenster;
};

TEST_F(TaxonomieQt, BaumAusDerMitgeliefertenTabelle) {
    fenster.reset(Erzeugen<tTaxonomieauswahl>(nullptr, KontenwahlDatenAufnehmen(), tTaxonomieLauf{}));
    fenster->Show();
    QApplication::processEvents();
    QTreeWidget* baum = Sichtbares<QTreeWidget>();
    ASSERT_NE(baum, nullptr);
    QStringList wurzeln;
    for (int i = 0; i < baum->topLevelItemCount(); ++i) wurzeln << baum->topLevelItem(i)->text(0);
    EXPECT_EQ(wurzeln, (QStringList{"Bilanz", "Gewinn- und Verlustrechnung", "Ergebnisverwendung"}));
    EXPECT_EQ(baum->topLevelItem(0)->childCount(), 2);
    // Comparing with an empty list, rather than testing for emptiness, prints the findings when
    // the check fails.
    EXPECT_EQ(test::LayoutPruefen(*fenster), std::vector<std::string>{});

    // The position lies below the roots, and without MatchRecursive only top-level items would be
    // compared.
    const auto treffer =
        baum->findItems(QString::fromUtf8("Kassenbestand, Guthaben bei Kreditinstituten"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(treffer.isEmpty());
    baum->setCurrentItem(treffer.first());
    QApplication::processEvents();
    EXPECT_EQ(fenster->M.T.Item(fenster->M.Aktuell).Code, "bs.ass.currAss.cashEquiv");
    // Nothing is assigned to this position yet, so accounts are offered on the unassigned side
    // only.
    EXPECT_FALSE(fenster->NichtZugeordnetHakenliste->Eintraege.empty());
    EXPECT_TRUE(fenster->ZugeordnetHakenliste->Eintraege.empty());

    // Assigned, the comment memo shows; typing in it reaches the layer.
    fenster->NichtZugeordnetHakenliste->MarkierungVomBenutzer(0, true);
    fenster->AuswaehlenKnopf->BeiKlick();
    QApplication::processEvents();
    ASSERT_TRUE(fenster->KommentarMemo->Sichtbar());
    fenster->KommentarMemo->BeiKlick();
    QApplication::processEvents();
    QPlainTextEdit* memo = nullptr;
    // A visible memo whose text begins with "bs." is passed over, as it is not the comment field.
    // The loop runs on after a hit, so the last match counts.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* m = qobject_cast<QPlainTextEdit*>(w); m && m->isVisible() && !m->toPlainText().startsWith("bs."))
            memo = m;
    ASSERT_NE(memo, nullptr);
    // insertPlainText enters the tags as literal characters, so the layer must hold them unchanged
    // as one line.
    memo->insertPlainText("<p>Bank</p>");
    EXPECT_EQ(fenster->KommentarMemo->Zeilen, std::vector<std::string>{"<p>Bank</p>"});
    EXPECT_TRUE(fenster->KommentarGeaendert);
    EXPECT_EQ(test::LayoutPruefen(*fenster), std::vector<std::string>{});
}

}  // namespace
}  // namespace km
