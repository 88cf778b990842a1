// The suggestion list of a booking file's editor on the Qt backend, offscreen: Ctrl+F11
// shows a list widget under the cursor line inside the window, the arrow keys and Enter
// pressed on the editor choose in it, and the chosen booking is formatted into the line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "accounts/basic_chart.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal.h"
#include "base/text/code_pages.h"
#include "bookeditor/editor/account_snapshot.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/suggestions/booking_suggestions.h"
#include "editor/initialisation.h"
#include "forms/initialisation.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "support/firm_fixture.h"
#include "support/layout_check.h"
#include "support/own_config_dir.h"

namespace km {
namespace {

class VorschlagslisteQt : public test::FirmaTest {
  protected:
    std::unique_ptr<tQtFensterschicht> Schicht;
    std::unique_ptr<tEditorForm> Fenster;
    tKalmorenEditor* Editor = nullptr;
    std::optional<test::tEigeneKonfiguration> Konfiguration;

    // A journal booking of rent, goods against cash with full VAT, as the run loads it.
    static void MieteBuchen(double betrag, const char* text) {
        DirGlied& g = Journaldaten.Speicher->Anhaengen(
            Journaldaten.Journal[static_cast<std::size_t>(KlasseIndex(Buchungsarten::Aufwand))]);
        g.Soll = KontoFinden("4400");
        g.Haben = KontoFinden("K");
        g.Mwstart = g.Standardmwstart = tU::Voll;
        g.Betrag = betrag;
        g.TextAblegen(Journaldaten.Speicher->Texte, text);
    }

    void SetUp() override {
        FirmaTest::SetUp();
        Konfiguration.emplace(Firma / "konfig");
        FensterschichtInitialisieren();
        EditorbereichInitialisieren();
        Schicht = std::make_unique<tQtFensterschicht>();
        EditorVerbindungen = {};
        Editorschalter = {};
        Editorschalter.Geladen = true;
        Editorschalter.BetragZentrieren = Editorschalter.BuchungssatzZentrieren = true;
        EditorKontenquelle = [] { return &LiveKontenquelle(); };
        DateiSchreiben("KONTPLAN", test::Grundplan);
        ASSERT_TRUE(KontenLaden());
        JournalInitialisieren();
        BuchungsvorschlaegeInitialisieren();
        // One booking of the year: "Miete Januar", goods against cash, 500,00.
        Journaldaten.Speicher = std::make_shared<tJournalblock>();
        MieteBuchen(500, "05.01.24 ( 1) Miete Januar");

        const std::string pfad = DateiSchreiben("BUCH.TXT", "15.01.24 Miete           4400:K       500,00\r\n");
        Editor = EditorfensterErzeugen(nullptr, EditortypBuchungen);
        Fenster.reset(Editor->Wirtsfenster);
        Fenster->GrenzenSetzen(0, 0, 640, 320);
        ASSERT_TRUE(Editor->DateiLaden(pfad));
        tSchrift schrift;
        schrift.Name = "Monospace";
        schrift.FesteBreite = true;
        Editor->FontSetzen(&schrift);
        Fenster->Show();
        QApplication::processEvents();
    }
    void TearDown() override {
        Fenster.reset();
        QApplication::processEvents();
        Schicht.reset();
        JournalInitialisieren();
        BuchungsvorschlaegeInitialisieren();
        FirmaTest::TearDown();
        Konfiguration.reset();
    }

    QWidget* Editorwidget() const { return QtInnenflaecheVon(*Editor); }
    static QListWidget* Liste() {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = qobject_cast<QListWidget*>(w)) return l;
        return nullptr;
    }
};

TEST_F(VorschlagslisteQt, StrgF11PfeileUndEnter) {
    QWidget* w = Editorwidget();
    ASSERT_NE(w, nullptr);
    Editor->GeheZu({Editor->ZeilenanzahlLesen(), 1});
    QTest::keyClick(w, Qt::Key_End);
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClicks(w, "16.01.24 Miet");
    const std::int32_t zeile = Editor->Zeilennummer;
    ASSERT_EQ(Editor->ZeilentextLesen(zeile), "16.01.24 Miet");
    QTest::keyClick(w, Qt::Key_F11, Qt::ControlModifier);
    QApplication::processEvents();
    QListWidget* l = Liste();
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(l->isVisible());
    ASSERT_EQ(l->count(), 1);
    EXPECT_EQ(l->item(0)->text().toStdString(), "Miete Januar  4400:K  500,00");
    // Under the cursor line, inside the window, never wider than 510 pixels.
    const QRect platz(l->mapTo(w->window(), QPoint(0, 0)), l->size());
    const QPoint editorOben = w->mapTo(w->window(), QPoint(0, 0));
    EXPECT_GE(platz.top(), editorOben.y() + Editor->ZeilenOben(Editor->Fensterzeile) + Editor->Zeichenhoehe);
    EXPECT_LE(platz.bottom(), editorOben.y() + w->height());
    EXPECT_LE(platz.width(), 510);
    EXPECT_GE(platz.width(), 110);
    // The keys go to the editor, which moves in the list and takes the item on Enter.
    QTest::keyClick(w, Qt::Key_Down);
    QTest::keyClick(w, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(Editor->ZeilentextLesen(zeile), "16.01.24 Miete Januar    4400:K       500,00");
    // Escape closes a shown list and leaves the line.
    Editor->GeheZu({zeile, 50});
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClicks(w, "17.01.24 miete");
    QTest::keyClick(w, Qt::Key_F11, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_TRUE(l->isVisible());
    // The list lies over the editor on purpose; it is placed for the window's present size.
    test::tLayoutpruefung pruefung;
    pruefung.UeberlappungErlauben(*Editor, *Editor->Vorschlagsliste);
    EXPECT_EQ(test::LayoutBefunde(*Fenster, pruefung), std::vector<std::string>{});
    QTest::keyClick(w, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(Editor->ZeilentextLesen(Editor->Zeilennummer), "17.01.24 miete");
    // A click on the item takes it.
    QTest::keyClick(w, Qt::Key_F11, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_TRUE(l->isVisible());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(0)).center());
    QApplication::processEvents();
    EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(Editor->ZeilentextLesen(zeile + 1), "17.01.24 Miete Januar    4400:K       500,00");
}

// Twelve rent bookings, each a suggestion line of its own: the list shows every row and
// every amount whole where it has the room, and where it is shortened its scroll bar
// lies beside the items, not over their amounts.
TEST_F(VorschlagslisteQt, ZeilenUndBetraegeGanzSichtbar) {
    for (int monat = 1; monat <= 12; ++monat) {
        char text[64];
        std::snprintf(text, sizeof text, "01.%02d.24 (%2d) Miete Lager %02d/2024", monat, monat + 1, monat);
        MieteBuchen(2380, text);
    }
    QWidget* w = Editorwidget();
    ASSERT_NE(w, nullptr);
    std::int32_t zeile = 0;
    const auto zeigen = [&](std::int32_t hoehe) -> QListWidget* {
        Fenster->GrenzenSetzen(0, 0, 640, hoehe);
        QApplication::processEvents();
        Editor->GeheZu({zeile, 15});
        QTest::keyClick(w, Qt::Key_F11, Qt::ControlModifier);
        QApplication::processEvents();
        QListWidget* l = Liste();
        return l && l->isVisible() ? l : nullptr;
    };
    QTest::keyClick(w, Qt::Key_End);
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClicks(w, "16.01.24 Lager");
    zeile = Editor->Zeilennummer;
    QListWidget* l = zeigen(560);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->count(), 12);
    EXPECT_EQ(l->item(11)->text().toStdString(), "Miete Lager 12/2024  4400:K  2.380,00");
    const auto ganz = [&l](int r) { return l->viewport()->rect().contains(l->visualItemRect(l->item(r))); };
    // Room enough: no scroll bar, every row whole.
    EXPECT_EQ(l->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(l->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(ganz(0));
    EXPECT_TRUE(ganz(11));
    // A low window shortens the list: it scrolls up and down, and its rows keep their
    // full width beside the scroll bar.
    QTest::keyClick(w, Qt::Key_Escape);
    ASSERT_FALSE(l->isVisible());
    l = zeigen(200);
    ASSERT_NE(l, nullptr);
    EXPECT_GT(l->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(l->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(ganz(0));
}

}  // namespace
}  // namespace km
