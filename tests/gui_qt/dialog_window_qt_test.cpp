// The sample booking dialog on the Qt backend: its elements at their bottom-measured
// places, the account choice filled from the sample chart, and the layout check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <memory>

#include "base/initialisation.h"
#include "dialogs/settings_record.h"
#include "dialogs/window/kmform.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "support/layout_check.h"
#include "support/sample_firm.h"

namespace km::test {
namespace {

class DialogfensterQt : public Beispielfirma {
  protected:
    void SetUp() override {
        Beispielfirma::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        EinstellungenInitialisieren();
        schicht = std::make_unique<tQtFensterschicht>();
        JahrLaden();
    }
    void TearDown() override {
        QApplication::processEvents();
        schicht.reset();
        SpracheSetzen(tLanguage::tLngDefault);
        EinstellungenInitialisieren();
        Beispielfirma::TearDown();
    }
    std::unique_ptr<tQtFensterschicht> schicht;
};

TEST_F(DialogfensterQt, BarverkaufOeffnetMitSeinenElementen) {
    std::unique_ptr<KMForm> f(Erzeugen<KMForm>(nullptr));
    InDieFirmaWechseln();
    ASSERT_TRUE(f->DialogLaden("Barverkauf.DLG", true));
    f->Show();
    QApplication::processEvents();
    tSteuerelement* brutto = f->ElementControl(3);
    EXPECT_EQ(brutto->Links(), 210);
    EXPECT_EQ(brutto->Oben(), f->ClientHoehe() - 260 - 24);
    // The account choice holds the two revenue accounts of the sample chart.
    bool gefunden = false;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->isVisible() && c->count() == 2) gefunden = true;
    EXPECT_TRUE(gefunden);
    tLayoutpruefung p;
    p.Groessen = {{f->ClientBreite(), f->ClientHoehe()}};
    EXPECT_EQ(LayoutPruefen(*f, p), std::vector<std::string>{});
}

// Escape pressed in a field of "Barverkauf" discards the booking as its "verwerfen"
// button does: the window closes and nothing is transferred.
TEST_F(DialogfensterQt, EscapeVerwirftBarverkauf) {
    std::unique_ptr<KMForm> f(Erzeugen<KMForm>(nullptr));
    InDieFirmaWechseln();
    ASSERT_TRUE(f->DialogLaden("Barverkauf.DLG", true));
    f->Show();
    QApplication::processEvents();
    QLineEdit* brutto = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isVisible() && e->text() == QStringLiteral("0,00")) brutto = e;
    ASSERT_NE(brutto, nullptr);
    brutto->window()->activateWindow();
    brutto->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(brutto, "12,50");
    QTest::keyClick(brutto, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(f->Sichtbar());
    EXPECT_EQ(f->LetzterKnopf, kmpTyp::kmpButtonVerw);
    EXPECT_FALSE(f->Vollstaendig);
}

TEST_F(DialogfensterQt, FormularMitHintergrundbildScrollt) {
    std::unique_ptr<KMForm> f(Erzeugen<KMForm>(nullptr));
    f->Dokument.Art = 1;
    InDieFirmaWechseln();
    ASSERT_TRUE(f->DialogLaden("Quittung.DLG", true));
    f->Show();
    QApplication::processEvents();
    EXPECT_EQ(f->Scrollbars, 3);
    EXPECT_TRUE(f->RightScrollbar->Sichtbar());
    tSteuerelement* betrag = f->ElementControl(0);
    const std::int32_t vorher = betrag->Oben();
    f->RightScrollbar->BeiScroll(scPosition, 51);
    QApplication::processEvents();
    EXPECT_EQ(betrag->Oben(), vorher - 50);
}

// A form of our own whose picture is red on the left and blue on the right: the
// window's pixels show it where the picture record puts it, measured from the
// bottom, and follow the scroll bar.
TEST_F(DialogfensterQt, HintergrundbildPixelFolgenDemBildlauf) {
    namespace fs = std::filesystem;
    fs::create_directories("Formulare");
    QImage bild(600, 600, QImage::Format_RGB32);
    bild.fill(Qt::red);
    QPainter(&bild).fillRect(300, 0, 300, 600, Qt::blue);
    ASSERT_TRUE(bild.save("Formulare/Probe.png"));
    std::ofstream("Formulare/Probe.DLG", std::ios::binary)
        << ".WIN\r\nDIALOG;DIALOG;100;100;420;320;Probe\r\n"
           "HINTERGRUNDBITMAP;HINTERGRUNDBITMAP;20;900;0;0;Probe.png\r\n"
           "Betrag;BETRAG;300;1000;100;22;0,00;;clDefault;clDefault;;-1;Wahlweise;sichtbar;\r\n";
    std::unique_ptr<KMForm> f(Erzeugen<KMForm>(nullptr));
    f->Dokument.Art = 1;
    ASSERT_TRUE(f->DialogLaden("Probe.DLG", true));
    f->Show();
    QApplication::processEvents();
    ASSERT_TRUE(f->BildGeladen);
    const auto pixel = [&](std::int32_t x, std::int32_t y) {
        QApplication::processEvents();
        const QImage b = QtInnenflaecheVon(*f)->grab().toImage();
        const double s = b.devicePixelRatio();
        return b.pixelColor(static_cast<int>(x * s), static_cast<int>(y * s));
    };
    // The picture's dots are print dots at 300 per inch.
    const tRechteck r = f->Hintergrundbildrechteck();
    EXPECT_EQ(r.Breite(), static_cast<std::int32_t>(std::lround(600 * f->Massstab)));
    EXPECT_EQ(r.Hoehe(), r.Breite());
    EXPECT_EQ(r.Left + f->HorizontalerVersatz, 20);
    // Its bottom lies 900 pixels above the bottom of the virtual page.
    EXPECT_EQ(f->ClientHoehe() - r.Bottom + f->VertikalerVersatz, 900);
    const std::int32_t mitte = r.Top + r.Hoehe() / 2;
    ASSERT_GT(mitte, 0);
    ASSERT_LT(mitte + 10, f->ClientHoehe());
    EXPECT_EQ(pixel(r.Left + 5, mitte), QColor(Qt::red));
    EXPECT_EQ(pixel(r.Right - 5, mitte), QColor(Qt::blue));
    EXPECT_NE(pixel(r.Right + 5, mitte), QColor(Qt::blue));
    // Scrolling down by 10 lifts the picture by 10 pixels; the place it left shows the
    // window's background again.
    f->RightScrollbar->BeiScroll(scPosition, f->RightScrollbar->Position() + 10);
    EXPECT_EQ(f->Hintergrundbildrechteck().Top, r.Top - 10);
    EXPECT_EQ(pixel(r.Left + 5, r.Bottom - 15), QColor(Qt::red));
    const QColor unten = pixel(r.Left + 5, r.Bottom - 5);
    EXPECT_NE(unten, QColor(Qt::red));
    EXPECT_NE(unten, QColor(Qt::blue));
}

// A BITMAP element shows its picture on screen, stretched over the element, and is
// named by its definition for a screen reader: red on the left half, blue on the right.
TEST_F(DialogfensterQt, BildelementZeigtSeinBild) {
    namespace fs = std::filesystem;
    fs::create_directories("Formulare");
    QImage bild(200, 100, QImage::Format_RGB32);
    bild.fill(Qt::red);
    QPainter(&bild).fillRect(100, 0, 100, 100, Qt::blue);
    ASSERT_TRUE(bild.save("Formulare/Logo.png"));
    std::ofstream("Formulare/Logo.DLG", std::ios::binary)
        << ".WIN\r\nDIALOG;DIALOG;100;100;420;320;Logo\r\n"
           "Logo;BITMAP;20;100;120;60;Firmenzeichen;Logo.png;clDefault;clDefault;;-1;;sichtbar;\r\n";
    std::unique_ptr<KMForm> f(Erzeugen<KMForm>(nullptr));
    f->Dokument.Art = 1;
    ASSERT_TRUE(f->DialogLaden("Logo.DLG", true));
    f->Show();
    QApplication::processEvents();
    QWidget* w = QtWidgetVon(*f->ElementControl(0));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), QRect(20, f->ClientHoehe() - 100 - 60, 120, 60));
    EXPECT_EQ(w->accessibleName(), "Firmenzeichen");
    const QImage b = w->grab().toImage();
    const double s = b.devicePixelRatio();
    EXPECT_EQ(b.pixelColor(static_cast<int>(10 * s), static_cast<int>(30 * s)), QColor(Qt::red));
    EXPECT_EQ(b.pixelColor(static_cast<int>(110 * s), static_cast<int>(30 * s)), QColor(Qt::blue));
}

// Amounts, numbers and the right-aligned text types stand at the right edge of their
// element, on screen as their keywords say; the other fields and texts at the left.
TEST_F(DialogfensterQt, BetraegeUndRechtsbuendigeTypenStehenRechts) {
    namespace fs = std::filesystem;
    fs::create_directories("Buchungsdialoge");
    struct tFall {
        const char* Name;
        const char* Schluessel;
        bool Rechts;
    };
    const tFall faelle[] = {
        {"Eingabe", "EINGABE", false},  {"Beleg", "BELEGNR", false},    {"Betrag", "BETRAG", true},
        {"Zahl", "ZAHL", true},         {"EingabeR", "EINGABER", true}, {"Text", "FIXTEXT", false},
        {"TextR", "FIXTEXTR", true},    {"FixBetrag", "FIXBETRAG", true}, {"FixZahl", "FIXZAHL", true},
        {"VirtBetrag", "VIRTBETRAG", true}, {"VirtZahl", "VIRTZAHL", true}, {"VirtText", "VIRTTEXT", false},
    };
    std::ofstream datei("Buchungsdialoge/Ausrichtung.DLG", std::ios::binary);
    datei << ".WIN\r\nDIALOG;DIALOG;100;100;420;420;Ausrichtung\r\n";
    std::int32_t unten = 10;
    for (const tFall& f : faelle) {
        datei << f.Name << ';' << f.Schluessel << ";10;" << unten << ";200;24;12;;clDefault;clDefault;;-1;Wahlweise;"
              << "sichtbar;\r\n";
        unten += 30;
    }
    datei.close();
    std::unique_ptr<KMForm> f(Erzeugen<KMForm>(nullptr));
    ASSERT_TRUE(f->DialogLaden("Ausrichtung.DLG", true));
    f->Show();
    QApplication::processEvents();
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        const tSteuerelement* c = f->ElementControl(i);
        ASSERT_NE(c, nullptr) << faelle[i].Name;
        QWidget* w = QtWidgetVon(*c);
        Qt::Alignment a;
        if (auto* e = qobject_cast<QLineEdit*>(w)) a = e->alignment();
        else if (auto* l = qobject_cast<QLabel*>(w)) a = l->alignment();
        else FAIL() << faelle[i].Name << " ist weder Feld noch Text";
        EXPECT_EQ((a & Qt::AlignRight) != 0, faelle[i].Rechts) << faelle[i].Name;
    }
}

}  // namespace
}  // namespace km::test
