#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QTextBrowser>
#include <QScreen>

#include <filesystem>
#include <fstream>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <thread>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/initialisation.h"
#include "editor/search/find_dialogs.h"
#include "forms/check_list.h"
#include "forms/control_helpers.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/initialisation.h"
#include "forms/keys.h"
#include "forms/language.h"
#include "forms/panels.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_language.h"
#include "forms/qt/qt_layout.h"
#include "forms/services.h"
#include "forms/tree_view.h"

namespace km {
namespace {

class QtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        schicht = std::make_unique<tQtFensterschicht>();
    }
    void TearDown() override {
        QApplication::processEvents();
        schicht.reset();
    }
    std::unique_ptr<tQtFensterschicht> schicht;
};

// Shows the window and waits until it is the active one.
bool ZeigenUndAktivieren(tFormular& f) {
    f.Show();
    QtWidgetVon(f)->activateWindow();
    return QTest::qWaitForWindowActive(QtWidgetVon(f)->windowHandle());
}

// The user presses Tab in the control `von`; the widget that has the focus then.
QWidget* TabNach(tSteuerelement& von) {
    von.FokusSetzen();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget();
}

// A caption without its shortcut mark.
QString OhneKuerzel(QString text) {
    return text.remove('&');
}

// The shown top-level window with this title; null when none is shown.
QWidget* FensterMitTitel(const QString& titel) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == titel && w->isVisible()) return w;
    return nullptr;
}

// A control that records its input and paints a fixed picture.
class Probe : public tVuvurScrollControl {
  public:
    using tVuvurScrollControl::tVuvurScrollControl;
    std::vector<std::string> ereignisse;
    void TasteGedrueckt(tTastencode& code, std::int32_t) override { ereignisse.push_back("T" + std::to_string(code)); }
    void ZeichenEingabe(char& z, std::int32_t) override {
        ereignisse.push_back("Z" + std::to_string(static_cast<unsigned char>(z)));
    }
    void ScrollbarBewegt(tScrollBar&, std::int32_t code, std::int32_t& pos) override {
        ereignisse.push_back("S" + std::to_string(code) + ":" + std::to_string(pos));
    }
};

// A shown form holding a shown probe of the given size.
Probe* ProbeImFormular(std::unique_ptr<tFormular>& f, int breite, int hoehe) {
    f.reset(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(10, 10, breite + 100, hoehe + 70);
    auto* p = Erzeugen<Probe>(f.get());
    p->GrenzenSetzen(0, 0, breite, hoehe);
    p->ElternSetzen(f.get());
    f->Show();
    p->Show();
    return p;
}

TEST_F(QtTest, ControlMaltInSeinHintergrundbild) {
    std::unique_ptr<tFormular> f;
    auto* p = ProbeImFormular(f, 100, 80);
    tCanvas* c = p->Canvas();
    ASSERT_NE(c, nullptr);
    c->Pinselfarbe = 0x0000FF;  // red
    c->RechteckFuellen({10, 10, 30, 20});
    c->Pinselfarbe = clWhite;
    c->RechteckFuellen({40, 40, 60, 60});
    // The caret frame: inverted once it shows, inverted again it is gone.
    c->RechteckInvertieren({15, 12, 45, 45});

    QWidget* w = nullptr;
    for (QWidget* kandidat : QApplication::allWidgets())
        if (kandidat->size() == QSize(100, 80) && !kandidat->isWindow()) w = kandidat;
    ASSERT_NE(w, nullptr);
    const QImage bild = w->grab().toImage();
    EXPECT_EQ(bild.pixelColor(12, 11), QColor(255, 0, 0));    // filled, not inverted
    EXPECT_EQ(bild.pixelColor(20, 15), QColor(0, 255, 255));  // red inverted: cyan
    EXPECT_EQ(bild.pixelColor(42, 42), QColor(0, 0, 0));      // white inverted: black
    EXPECT_EQ(bild.pixelColor(50, 50), QColor(255, 255, 255)); // outside the frame
    c->RechteckInvertieren({15, 12, 45, 45});
    const QImage danach = w->grab().toImage();
    EXPECT_EQ(danach.pixelColor(20, 15), QColor(255, 0, 0));
    EXPECT_EQ(danach.pixelColor(42, 42), QColor(255, 255, 255));
}

// The font's colour reaches the widget: a grey check list and label (the settings
// book's logging page while logging is off) draw their text grey, beside a background
// colour of their own, and the default colour brings the palette's text back. A
// disabled control keeps the style's disabled look.
TEST_F(QtTest, SchriftfarbeErreichtDieStandardelemente) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(10, 10, 400, 300);
    tCheckListBox* liste = CheckListBoxErzeugen(f.get(), 10, 100, 200, 120, "");
    liste->EintragHinzufuegen("Kontenplan KONTPLAN.TXT");
    tLabel* label = LabelErzeugen(f.get(), 10, 260, 200, 20, "Protok");
    tCheckBox* haken = CheckBoxErzeugen(f.get(), 10, 230, 200, 20, "via Zeri", "");
    tEdit* feld = EditErzeugen(f.get(), 220, 260, 150, 24, "", "");
    tButton* knopf = ButtonErzeugen(f.get(), 220, 220, 150, 28, "OK", "");
    f->Show();
    const QColor grau(128, 128, 128);
    const QPalette normal = QApplication::palette();
    // Each control with the role its text is drawn in.
    const std::vector<std::pair<tSteuerelement*, QPalette::ColorRole>> faelle = {
        {liste, QPalette::Text}, {label, QPalette::WindowText}, {haken, QPalette::WindowText},
        {feld, QPalette::Text},  {knopf, QPalette::ButtonText}};
    for (const auto& [c, rolle] : faelle) {
        QWidget* w = QtWidgetVon(*c);
        ASSERT_NE(w, nullptr);
        SchriftfarbeSetzen(*c, FarbeAusAnteilen(128, 128, 128));
        EXPECT_EQ(w->palette().color(QPalette::Active, rolle), grau) << c->Beschriftung();
        EXPECT_EQ(w->palette().color(QPalette::Inactive, rolle), grau) << c->Beschriftung();
        EXPECT_EQ(w->palette().color(QPalette::Disabled, rolle), normal.color(QPalette::Disabled, rolle));
        SchriftfarbeZuruecksetzen(*c);
        EXPECT_EQ(w->palette().color(QPalette::Active, rolle), normal.color(QPalette::Active, rolle))
            << c->Beschriftung();
    }

    // A file field's background and a grey font stand side by side; either goes back
    // alone.
    QWidget* w = QtWidgetVon(*feld);
    const QColor gruen(160, 255, 160);
    feld->FarbeSetzen(FarbeAusAnteilen(160, 255, 160));
    SchriftfarbeSetzen(*feld, FarbeAusAnteilen(128, 128, 128));
    EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), gruen);
    EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Text), grau);
    SchriftfarbeZuruecksetzen(*feld);
    EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), gruen);
    EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Text), normal.color(QPalette::Active, QPalette::Text));
    SchriftfarbeSetzen(*feld, FarbeAusAnteilen(128, 128, 128));
    feld->FarbeSetzen(clDefault);
    EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), normal.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Text), grau);
}

// A window the user minimises, maximises or restores tells its form once per change;
// the form's own change, coming back from the window system, is no news.
TEST_F(QtTest, FensterzustandDesBenutzersErreichtDasFormular) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(50, 50, 300, 200);
    f->BeschriftungSetzen("Zustandsprobe");
    std::vector<tFensterzustand> gemeldet;
    f->OnWindowStateChange = [&](tFormular& x) { gemeldet.push_back(x.Fensterzustand()); };
    f->Show();
    QApplication::processEvents();
    QWidget* fenster = FensterMitTitel("Zustandsprobe");
    ASSERT_NE(fenster, nullptr);

    fenster->showMinimized();
    QApplication::processEvents();
    fenster->showMaximized();
    QApplication::processEvents();
    fenster->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(gemeldet, (std::vector<tFensterzustand>{tFensterzustand::wsMinimized, tFensterzustand::wsMaximized,
                                                      tFensterzustand::wsNormal}));

    f->FensterzustandSetzen(tFensterzustand::wsMinimized);
    QApplication::processEvents();
    EXPECT_TRUE(fenster->isMinimized());
    EXPECT_EQ(gemeldet.size(), 3u);
}

TEST_F(QtTest, RollbalkenAktionenGebenDieRollcodes) {
    std::unique_ptr<tFormular> f;
    auto* p = ProbeImFormular(f, 300, 200);
    p->ScrollbarsSetzen(2);
    p->ScrollbarBereichSetzen(*p->RightScrollbar, 0, 100, 10);
    p->RightScrollbar->PositionSetzen(50);
    QScrollBar* bar = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* s = qobject_cast<QScrollBar*>(w); s && s->orientation() == Qt::Vertical && s->isVisible()) bar = s;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 91);
    EXPECT_EQ(bar->value(), 50);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // small change 5
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(p->ereignisse, (std::vector<std::string>{"S1:55", "S0:50", "S3:60", "S2:50", "S6:0", "S7:91"}));
    EXPECT_EQ(p->RightScrollbar->Position(), 91);
}

// A scroll bar that is a tab stop, a slider set by the arrow keys, shows when it has the
// focus, in the palette's selection colour along its edges: the style draws no focus for
// a scroll bar, and a keyboard user could not see where Tab had gone.
TEST_F(QtTest, RollbalkenMitTabstoppZeigtDenFokus) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(10, 10, 400, 200);
    f->BeschriftungSetzen("Reglerfokus");
    tEdit* feld = EditErzeugen(f.get(), 10, 150, 150, 24, "", "");
    tScrollBar* regler = ScrollBarErzeugen(f.get(), 10, 90, 160, 20, tScrollBarKind::sbHorizontal);
    regler->BereichSetzen(0, 6, 1);
    regler->PositionSetzen(3);
    ASSERT_TRUE(ZeigenUndAktivieren(*f));
    QWidget* balken = QtWidgetVon(*regler);
    ASSERT_NE(balken, nullptr);
    const QColor auswahl = balken->palette().color(QPalette::Highlight);
    // How many of the bar's four edges (at their middles) show the selection colour.
    const auto raender = [balken, auswahl] {
        const QImage bild = balken->grab().toImage();
        const int b = bild.width(), h = bild.height();
        int n = 0;
        for (const QPoint p : {QPoint(0, h / 2), QPoint(b - 1, h / 2), QPoint(b / 2, 0), QPoint(b / 2, h - 1)})
            n += bild.pixelColor(p) == auswahl ? 1 : 0;
        return n;
    };
    feld->FokusSetzen();
    ASSERT_TRUE(feld->HatFokusSelbst());
    EXPECT_EQ(raender(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), balken);
    EXPECT_EQ(raender(), 4);
    QTest::keyClick(balken, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(feld->HatFokusSelbst());
    EXPECT_EQ(raender(), 0);
}

TEST_F(QtTest, TastenUndZeichen) {
    std::unique_ptr<tFormular> f;
    auto* p = ProbeImFormular(f, 100, 100);
    QWidget* w = nullptr;
    for (QWidget* k : QApplication::allWidgets())
        if (k->focusPolicy() == Qt::StrongFocus && k->size() == QSize(100, 100)) w = k;
    ASSERT_NE(w, nullptr);
    auto senden = [w](int taste, Qt::KeyboardModifiers m, const QString& text) {
        QKeyEvent e(QEvent::KeyPress, taste, m, text);
        QApplication::sendEvent(w, &e);
    };
    senden(Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));           // Ctrl+A
    senden(Qt::Key_A, Qt::ShiftModifier, "A");                           // Shift+A
    senden(Qt::Key_F9, Qt::NoModifier, "");                              // F9
    senden(Qt::Key_At, Qt::GroupSwitchModifier, "@");                    // AltGr+Q
    senden(Qt::Key_BraceLeft, Qt::ControlModifier | Qt::AltModifier, "{");  // AltGr as Ctrl+Alt
    senden(0x20AC, Qt::GroupSwitchModifier, QString::fromUtf8("€"));
    senden(Qt::Key_Dead_Acute, Qt::NoModifier, "");                      // dead key: nothing
    QInputMethodEvent komponiert;
    komponiert.setCommitString(QString::fromUtf8("é"));
    QApplication::sendEvent(w, &komponiert);
    senden(Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("ő"));    // outside the code page
    senden(Qt::Key_Tab, Qt::NoModifier, "\t");                           // stays with the control
    EXPECT_EQ(p->ereignisse, (std::vector<std::string>{"T577", "T1089", "Z65", "T120", "Z64", "Z123", "Z128",
                                                        "Z233", "T9"}));
}

// The main window's way: fields on a panel, the log beside them. The panel is no stop
// of the Tab key, and Tab leaves the log, which is read, not typed into; before, the
// focus stayed in the first of them for good.
TEST_F(QtTest, TabDurchPanelUndProtokoll) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(10, 10, 400, 300);
    tPanel* leiste = PanelErzeugen(f.get(), 0, 200, 400, 100);
    tEdit* feld1 = EditErzeugen(leiste, 10, 50, 150, 24, "", "");
    tProtokollmemo* protokoll = ProtokollmemoErzeugen(f.get(), 0, 0, 400, 200, "");
    tEdit* feld2 = EditErzeugen(leiste, 200, 50, 150, 24, "", "");
    ASSERT_TRUE(ZeigenUndAktivieren(*f));
    EXPECT_EQ(QtWidgetVon(*leiste)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(QtWidgetVon(*protokoll)->focusPolicy(), Qt::StrongFocus);
    protokoll->FokusSetzen();
    ASSERT_TRUE(protokoll->HatFokusSelbst());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(protokoll->HatFokusSelbst());
    EXPECT_TRUE(feld1->HatFokusSelbst() || feld2->HatFokusSelbst());
    QTest::keyClicks(QApplication::focusWidget(), "Miete");
    EXPECT_EQ(feld1->Beschriftung() + feld2->Beschriftung(), "Miete");
}

// A memo reached by Tab tells the layer it took the focus, as a click on it does, and
// a second Tab moves on instead of typing a tab character into it.
TEST_F(QtTest, MemoMeldetFokusUndTabFuehrtWeiter) {
    struct Fokusmemo : tMemo {
        using tMemo::tMemo;
        int erhalten = 0;
        void BeiFokusErhalt() override {
            tMemo::BeiFokusErhalt();
            ++erhalten;
        }
    };
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(10, 10, 400, 300);
    tEdit* feld1 = EditErzeugen(f.get(), 10, 250, 150, 24, "", "");
    auto* memo = Erzeugen<Fokusmemo>(f.get());
    memo->GrenzenSetzen(10, 60, 300, 120);
    memo->ElternSetzen(f.get());
    memo->SichtbarSetzen(true);
    tEdit* feld2 = EditErzeugen(f.get(), 10, 10, 150, 24, "", "");
    ASSERT_TRUE(ZeigenUndAktivieren(*f));
    feld1->FokusSetzen();
    ASSERT_TRUE(feld1->HatFokusSelbst());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(memo->HatFokusSelbst());
    EXPECT_EQ(memo->erhalten, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(memo->HatFokusSelbst());
    EXPECT_TRUE(feld2->HatFokusSelbst());
    for (const std::string& z : memo->Zeilen) EXPECT_EQ(z.find('\t'), std::string::npos);
}

// The keyboard focus makes no line of a list box the user's choice: the window list,
// opened with the focus in its list, switched to the first window listed at once. The
// arrow keys choose from there, and a line the program chose stays.
TEST_F(QtTest, ListeWaehltBeimFokusKeineZeile) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(10, 10, 400, 300);
    f->BeschriftungSetzen("Listenfokus");
    tEdit* feld = EditErzeugen(f.get(), 10, 250, 150, 24, "", "");
    tListBox* liste = ListBoxErzeugen(f.get(), 10, 60, 300, 120, "");
    liste->Eintraege = {"Jahr 25", "BUCH.TXT", "KONTEN.TXT"};
    liste->Geaendert();
    std::vector<std::int32_t> gewaehlt;
    liste->OnChange = [&](tListenelement& l) { gewaehlt.push_back(l.ItemIndex); };
    ASSERT_TRUE(ZeigenUndAktivieren(*f));
    auto* qliste = FensterMitTitel("Listenfokus")->findChild<QListWidget*>();
    ASSERT_NE(qliste, nullptr);

    ASSERT_EQ(TabNach(*feld), qliste);
    EXPECT_TRUE(gewaehlt.empty());
    EXPECT_EQ(liste->ItemIndex, -1);
    EXPECT_EQ(qliste->currentRow(), -1);

    QTest::keyClick(qliste, Qt::Key_Down);
    QTest::keyClick(qliste, Qt::Key_Down);
    EXPECT_EQ(gewaehlt, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(liste->ItemIndex, 1);

    // the line chosen by the program stays when the focus comes back, and nothing is reported
    liste->ItemIndex = 2;
    liste->Geaendert();
    ASSERT_EQ(TabNach(*feld), qliste);
    EXPECT_EQ(qliste->currentRow(), 2);
    EXPECT_EQ(liste->ItemIndex, 2);
    EXPECT_EQ(gewaehlt.size(), 2u);
}

// The same for a tree: the focus brought by Tab chooses no node, the arrow keys do, and
// a node the program chose stays.
TEST_F(QtTest, BaumWaehltBeimFokusKeinenKnoten) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(10, 10, 400, 300);
    f->BeschriftungSetzen("Baumfokus");
    tEdit* feld = EditErzeugen(f.get(), 10, 250, 150, 24, "", "");
    tTreeView* baum = TreeViewErzeugen(f.get(), 10, 10, 300, 200, "");
    const std::int32_t bilanz = baum->KnotenHinzufuegen(0, "Bilanz");
    baum->KnotenHinzufuegen(bilanz, "Aktiva");
    baum->KnotenHinzufuegen(0, "Gewinn- und Verlustrechnung");
    std::vector<std::int32_t> gewaehlt;
    baum->OnChange = [&](tTreeView& b) { gewaehlt.push_back(b.Auswahl()); };
    ASSERT_TRUE(ZeigenUndAktivieren(*f));
    auto* qbaum = FensterMitTitel("Baumfokus")->findChild<QTreeWidget*>();
    ASSERT_NE(qbaum, nullptr);

    ASSERT_EQ(TabNach(*feld), qbaum);
    EXPECT_TRUE(gewaehlt.empty());
    EXPECT_EQ(baum->Auswahl(), 0);
    EXPECT_EQ(qbaum->currentItem(), nullptr);

    QTest::keyClick(qbaum, Qt::Key_Down);
    QTest::keyClick(qbaum, Qt::Key_Down);
    EXPECT_EQ(gewaehlt, (std::vector<std::int32_t>{1, 3}));

    baum->AuswahlSetzen(2);
    ASSERT_EQ(TabNach(*feld), qbaum);
    EXPECT_EQ(baum->Auswahl(), 2);
    EXPECT_EQ(qbaum->currentItem()->text(0), "Aktiva");
    EXPECT_EQ(gewaehlt.size(), 2u);
}

// A field the program fills while the focus is elsewhere shows the start of its text,
// the account number of an account field; the field being typed into keeps its cursor.
TEST_F(QtTest, GefuelltesFeldZeigtDenTextanfang) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(10, 10, 400, 300);
    f->BeschriftungSetzen("Textanfang");
    tEdit* feld = EditErzeugen(f.get(), 10, 10, 150, 24, "", "");
    tComboBox* konto = ComboBoxErzeugen(f.get(), 10, 60, 90, 24, tComboBoxStil::csDropDown);
    tEdit* schmal = EditErzeugen(f.get(), 10, 110, 60, 24, "", "");
    ASSERT_TRUE(ZeigenUndAktivieren(*f));
    QWidget* fenster = FensterMitTitel("Textanfang");
    auto* kombi = fenster->findChild<QComboBox*>();
    ASSERT_NE(kombi, nullptr);
    ASSERT_NE(kombi->lineEdit(), nullptr);
    QLineEdit* qschmal = nullptr;
    for (QLineEdit* e : fenster->findChildren<QLineEdit*>())
        if (e != kombi->lineEdit() && e->width() < QtWidgetVon(*feld)->width()) qschmal = e;
    ASSERT_NE(qschmal, nullptr);

    feld->FokusSetzen();
    ASSERT_TRUE(feld->HatFokusSelbst());
    const QString lang = QString::fromUtf8("4900 Sonstige betriebliche Aufwendungen");
    konto->BeschriftungSetzen(lang.toStdString());
    schmal->BeschriftungSetzen(lang.toStdString());
    EXPECT_EQ(kombi->currentText(), lang);
    EXPECT_EQ(kombi->lineEdit()->cursorPosition(), 0);
    EXPECT_EQ(qschmal->text(), lang);
    EXPECT_EQ(qschmal->cursorPosition(), 0);
    // refilled, the list keeps the text and shows its start
    konto->Eintraege = {"1200 Bank", "4900 Sonstige betriebliche Aufwendungen"};
    konto->Geaendert();
    EXPECT_EQ(kombi->currentText(), lang);
    EXPECT_EQ(kombi->lineEdit()->cursorPosition(), 0);

    // the focus coming by the program or by Tab puts the cursor at the end again, for typing on
    const int laenge = static_cast<int>(lang.size());
    schmal->FokusSetzen();
    ASSERT_TRUE(schmal->HatFokusSelbst());
    EXPECT_EQ(qschmal->cursorPosition(), laenge);
    feld->FokusSetzen();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(konto->HatFokusSelbst());
    EXPECT_EQ(kombi->lineEdit()->cursorPosition(), laenge);

    // the field being typed into: the cursor stays behind what the user typed
    schmal->FokusSetzen();
    ASSERT_TRUE(schmal->HatFokusSelbst());
    schmal->BeschriftungSetzen("1200 Bank und Kasse");
    EXPECT_EQ(qschmal->cursorPosition(), static_cast<int>(std::string_view("1200 Bank und Kasse").size()));
}

TEST_F(QtTest, NachrichtAnZerstoertesFensterVerfaellt) {
    struct Empfaenger : tEditorControl {
        using tEditorControl::tEditorControl;
        int* zaehler = nullptr;
        void Nachricht1024(tNachricht& n) override { *zaehler += static_cast<int>(n.WParam); }
    };
    int zaehler = 0;
    auto* f = Erzeugen<tEditorForm>(nullptr);
    auto* e = Erzeugen<Empfaenger>(f);
    e->zaehler = &zaehler;
    f->Show();
    const tHandle h = f->Handle();
    std::thread faden([h] {
        for (int i = 0; i < 10; ++i) EXPECT_TRUE(NachrichtPosten(h, 1024, 1, 0));
    });
    faden.join();
    QApplication::processEvents();
    EXPECT_EQ(zaehler, 10);
    EXPECT_TRUE(NachrichtPosten(h, 1024, 100, 0));
    delete f;  // the message still waits in the queue
    QApplication::processEvents();
    EXPECT_EQ(zaehler, 10);
    EXPECT_FALSE(NachrichtPosten(h, 1024, 1, 0));
}

TEST_F(QtTest, DeutscheJaNeinAbbrechenBox) {
    SpracheSetzen(tLanguage::tLngGerman);
    // Each answer by Alt and its letter, as a user at the keyboard gives it; a question
    // of the notice kind is shown as a question.
    const struct {
        Qt::Key taste;
        std::int32_t art;
        std::int32_t ergebnis;
    } faelle[] = {{Qt::Key_J, mtConfirmation, mrYes},
                  {Qt::Key_N, mtConfirmation, mrNo},
                  {Qt::Key_A, mtConfirmation, mrCancel},
                  {Qt::Key_N, mtInformation, mrNo}};
    for (const auto& fall : faelle) {
        QString titel;
        QStringList knoepfe;
        QMessageBox::Icon symbol = QMessageBox::NoIcon;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            titel = box->windowTitle();
            symbol = box->icon();
            for (QAbstractButton* b : box->buttons()) knoepfe << b->text();
            knoepfe.sort();
            box->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(box, 2000));
            QTest::keyClick(box->windowHandle(), fall.taste, Qt::AltModifier);
            // A key that answers nothing must not leave the test waiting.
            QPointer<QMessageBox> offen(box);
            QTimer::singleShot(3000, [offen] {
                if (offen && offen->isVisible()) offen->done(0);
            });
        });
        EXPECT_EQ(MeldungsfensterZeigen("Datei speichern?", fall.art, mbYesNoCancel), fall.ergebnis)
            << fall.taste;
        EXPECT_EQ(titel, QString::fromUtf8("Bestätigung"));
        EXPECT_EQ(symbol, QMessageBox::Question);
        EXPECT_EQ(knoepfe, (QStringList{"&Abbrechen", "&Ja", "&Nein"}));
    }
    // An error shows as one: its title and icon.
    QString titel;
    QMessageBox::Icon symbol = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        titel = box->windowTitle();
        symbol = box->icon();
        box->buttons().front()->click();
    });
    EXPECT_EQ(MeldungsfensterZeigen("Schreibfehler", mtError, mbOK), mrOk);
    EXPECT_EQ(titel, QString("Fehler"));
    EXPECT_EQ(symbol, QMessageBox::Critical);
    // Closing without a button is a cancel.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
    });
    EXPECT_EQ(MeldungsfensterZeigen("x", mtConfirmation, mbYesNo), mrCancel);
}

// A box shown while the window system names no active window (at start-up, just after
// another dialog closed) opens over the main window, not in the middle of the screen.
TEST_F(QtTest, MeldungOhneAktivesFensterOeffnetUeberDemHauptfenster) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(50, 50, 300, 200);
    f->BeschriftungSetzen("Hauptprobe");
    tFormular* vorher = Anwendung.Hauptformular;
    Anwendung.Hauptformular = f.get();
    f->Show();
    QApplication::processEvents();
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QWidget* besitzer = nullptr;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        besitzer = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        box->buttons().front()->click();
    });
    MeldungsfensterZeigen("Hinweis", mtInformation, mbOK);
    EXPECT_EQ(besitzer, QtWidgetVon(*f)->window());
    Anwendung.Hauptformular = vorher;
}

TEST_F(QtTest, VuvurMessageBoxModal) {
    SpracheSetzen(tLanguage::tLngGerman);
    std::unique_ptr<TVuvurMessageBox> box(Erzeugen<TVuvurMessageBox>(nullptr));
    box->Meldungstext = "Weiter?";
    box->Knopfsatz = KnopfBit(tMeldungsknopfNr::Yes) | KnopfBit(tMeldungsknopfNr::No);
    QTimer::singleShot(0, [&] {
        ASSERT_EQ(box->Knoepfe.size(), 2u);
        box->Knoepfe[1]->BeiKlick();  // "Nein"
    });
    EXPECT_FALSE(box->DialogAusfuehren());
    EXPECT_EQ(box->ModalResult(), mrNo);
    EXPECT_FALSE(box->HatHandle());
    QTimer::singleShot(0, [&] { box->Knoepfe[0]->BeiKlick(); });
    EXPECT_TRUE(box->DialogAusfuehren());  // shown again without a second set-up
    EXPECT_EQ(box->Knoepfe.size(), 2u);
}

TEST_F(QtTest, ZwischenablageMitRegistriertemFormat) {
    ZwischenablageOeffnen();
    ZwischenablageLeeren();
    std::string block(std::string_view("Größe €"_cp));
    ZwischenablageTextSetzen(block);
    const tZwischenablageformat rtf = RichtextFormatRegistrieren();
    ZwischenablageDatenSetzen(rtf, "{\\rtf1 Gr\\'f6\\'dfe}");
    ZwischenablageSchliessen();

    ZwischenablageOeffnen();
    EXPECT_TRUE(ZwischenablageFormatVorhanden(ZwischenablageTextformat()));
    EXPECT_TRUE(ZwischenablageFormatVorhanden(rtf));
    const char* text = ZwischenablageTextLesen(ZwischenablageTextformat());
    ASSERT_NE(text, nullptr);
    std::string zurueck(text);
    TextpufferAusUtf8(zurueck);
    EXPECT_EQ(zurueck, "Größe €"_cp);
    std::size_t n = 0;
    const char* daten = ZwischenablageDatenLesen(rtf, n);
    ASSERT_NE(daten, nullptr);
    EXPECT_EQ(std::string(daten, n), "{\\rtf1 Gr\\'f6\\'dfe}");
    ZwischenablageLeeren();
    EXPECT_FALSE(ZwischenablageFormatVorhanden(rtf));
    ZwischenablageSchliessen();
}

TEST_F(QtTest, ZeitgeberUndCaret) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(0, 0, 50, 50);
    f->Show();
    TCaret caret(f.get());
    int gezeigt = 0;
    caret.BeimZeigen = [&](TCaret&) { ++gezeigt; };
    caret.GroesseSetzen(2, 10);
    caret.BlinkzeitSetzen(10);
    QEventLoop schleife;
    QTimer::singleShot(100, &schleife, &QEventLoop::quit);
    schleife.exec();
    EXPECT_GE(gezeigt, 2);
}

// The print dialog's "nur feste Teilung" asks the layer which faces have one width, and
// takes the system's fixed face where Courier New is missing.
TEST_F(QtTest, SchriftenGleicherBreiteUndDieFesteDesSystems) {
    EXPECT_TRUE(schicht->SchriftHatFesteBreite("DejaVu Sans Mono"));
    EXPECT_FALSE(schicht->SchriftHatFesteBreite("DejaVu Sans"));
    const std::string fest = schicht->FesteSystemschrift();
    ASSERT_FALSE(fest.empty());
    EXPECT_TRUE(schicht->SchriftHatFesteBreite(fest)) << fest;
    const QFontMetrics m{QFont(QString::fromStdString(fest), 10)};
    EXPECT_EQ(m.horizontalAdvance(QStringLiteral("iiiii")), m.horizontalAdvance(QStringLiteral("WWWWW"))) << fest;
}

// kamor's own help window: the page at its anchor, the page's title in the caption, the
// contents page and back again by its buttons, closed by its button; a second topic
// reuses the window.
TEST_F(QtTest, EigenesHilfefensterMitZurueckUndInhalt) {
    const std::filesystem::path ordner = std::filesystem::temp_directory_path() / "km hilfefenster";
    std::filesystem::create_directories(ordner);
    std::ofstream(ordner / "1.html") << "<html><head><title>Inhalt der Hilfe</title></head><body>"
                                        "<p><a href=\"92.html\">Drucken</a></p></body></html>";
    std::ofstream(ordner / "92.html") << "<html><head><title>KALMOREN-Hilfe: Drucken</title></head><body>"
                                         "<h1><a name=\"hd1\">Drucken</a></h1><p>Text</p></body></html>";
    const std::string inhalt = (ordner / "1.html").string();
    ASSERT_TRUE(schicht->HilfefensterZeigen((ordner / "92.html").string(), "hd1", inhalt));
    QApplication::processEvents();
    auto* browser = qApp->findChild<QTextBrowser*>(QStringLiteral("Hilfetext"));
    if (!browser)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = w->findChild<QTextBrowser*>(QStringLiteral("Hilfetext"))) browser = b;
    ASSERT_NE(browser, nullptr);
    QWidget* fenster = browser->window();
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("92.html"));
    EXPECT_EQ(browser->source().fragment(), QStringLiteral("hd1"));
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("KALMOREN-Hilfe: Drucken"));

    const auto knopf = [fenster](const char* text) {
        for (QPushButton* k : fenster->findChildren<QPushButton*>())
            if (k->text() == QString::fromUtf8(text)) return k;
        return static_cast<QPushButton*>(nullptr);
    };
    ASSERT_NE(knopf("&Inhalt"), nullptr);
    EXPECT_FALSE(knopf("&Zurück")->isEnabled());
    QTest::mouseClick(knopf("&Inhalt"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("1.html"));
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Inhalt der Hilfe"));
    ASSERT_TRUE(knopf("&Zurück")->isEnabled());
    QTest::mouseClick(knopf("&Zurück"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("92.html"));

    // The next topic goes to the same window.
    ASSERT_TRUE(schicht->HilfefensterZeigen(inhalt, "", inhalt));
    QApplication::processEvents();
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("1.html"));
    QPointer<QWidget> weg = fenster;
    QTest::mouseClick(knopf("&Schließen"), Qt::LeftButton);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(weg.isNull() || !weg->isVisible());
    std::filesystem::remove_all(ordner);
}

// F1 in a window opens the help over that window, kept on the screen; F1 in another
// window brings it over that one, and the same window asking again leaves it where the
// user moved it.
TEST_F(QtTest, HilfefensterUeberDemFensterDasFragt) {
    const std::filesystem::path ordner = std::filesystem::temp_directory_path() / "km hilfe lage";
    std::filesystem::create_directories(ordner);
    const std::string seite = (ordner / "1.html").string();
    std::ofstream(seite) << "<html><head><title>Inhalt</title></head><body><p>Text</p></body></html>";
    const QRect schirm = QGuiApplication::primaryScreen()->availableGeometry();
    std::unique_ptr<tFormular> links(Erzeugen<tFormular>(nullptr));
    std::unique_ptr<tFormular> rechts(Erzeugen<tFormular>(nullptr));
    for (tFormular* f : {links.get(), rechts.get()})
        f->OnKeyDown = [&](tFormular&, std::uint16_t& taste, tUmschaltzustand) {
            if (taste == VK_F1) schicht->HilfefensterZeigen(seite, "", seite);
        };
    links->GrenzenSetzen(0, 0, 200, 150);
    rechts->GrenzenSetzen(schirm.width() - 200, schirm.height() - 150, 200, 150);
    // The frame's corner: centred over the window, then kept on the screen.
    const auto erwartet = [&](const tFormular& f, QSize aussen) {
        const QRect r = QtWidgetVon(f)->frameGeometry();
        QPoint p = r.center() - QPoint(aussen.width() / 2, aussen.height() / 2);
        return QPoint(std::clamp(p.x(), schirm.left(), schirm.right() - aussen.width() + 1),
                      std::clamp(p.y(), schirm.top(), schirm.bottom() - aussen.height() + 1));
    };
    const auto hilfe = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("Hilfefenster") && w->isVisible()) return w;
        return static_cast<QWidget*>(nullptr);
    };

    ASSERT_TRUE(ZeigenUndAktivieren(*links));
    QTest::keyClick(QtWidgetVon(*links), Qt::Key_F1);
    QWidget* fenster = hilfe();
    ASSERT_NE(fenster, nullptr);
    const QSize groesse = fenster->size();
    EXPECT_EQ(groesse, QSize(std::min(760, schirm.width()), std::min(640, schirm.height())));
    EXPECT_EQ(fenster->pos(), erwartet(*links, groesse));

    ASSERT_TRUE(ZeigenUndAktivieren(*rechts));
    QTest::keyClick(QtWidgetVon(*rechts), Qt::Key_F1);
    ASSERT_EQ(hilfe(), fenster);
    EXPECT_EQ(fenster->pos(), erwartet(*rechts, fenster->frameGeometry().size()));
    EXPECT_TRUE(schirm.contains(fenster->frameGeometry()));

    // Moved by the user, it stays there when the same window asks again.
    fenster->move(schirm.topLeft() + QPoint(3, 0));
    ASSERT_TRUE(ZeigenUndAktivieren(*rechts));
    QTest::keyClick(QtWidgetVon(*rechts), Qt::Key_F1);
    EXPECT_EQ(fenster->pos(), schirm.topLeft() + QPoint(3, 0));
    fenster->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::filesystem::remove_all(ordner);
}

// German speaks German in Qt's own dialogs too: the file dialog's date column takes its
// month names from the program's locale.
TEST_F(QtTest, DeutschGibtDemProgrammDasDeutscheGebietsschema) {
    const QLocale vorher;
    schicht->SpracheAnwenden(tLanguage::tLngGerman);
    EXPECT_EQ(QLocale().monthName(3), QStringLiteral("März"));
    EXPECT_EQ(QLocale().toString(QDate(2025, 3, 4), QStringLiteral("d. MMMM yyyy")), QStringLiteral("4. März 2025"));
    QLocale::setDefault(vorher);
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// A menu with the caption under `wurzel`, whose items the test adds.
tMenuepunkt* Untermenue(tMenuepunkt& wurzel, const char* beschriftung) {
    tMenuepunkt* m = Erzeugen<tMenuepunkt>(&wurzel);
    m->Beschriftung = beschriftung;
    wurzel.Hinzufuegen(m);
    return m;
}

class MenueEditor : public tEditorControl {
  public:
    using tEditorControl::tEditorControl;
    std::vector<std::string> befehle;
    bool darfSchliessen = false;
    void MenueBefehl(tMenuepunkt& p) override { befehle.push_back(p.Beschriftung); }
    bool DarfSchliessen() override { return darfSchliessen; }
};

TEST_F(QtTest, EditorfensterMitMenueUndSchliessknopf) {
    std::unique_ptr<tEditorForm> f(Erzeugen<tEditorForm>(nullptr));
    auto* e = Erzeugen<MenueEditor>(f.get());
    auto* wurzel = Erzeugen<tMenuepunkt>(f.get());
    tMenuepunkt* datei = Untermenue(*wurzel, "&Datei");
    tMenuepunkt* oeffnen = nullptr;
    tMenuepunkt* schliessen = nullptr;
    MenuepunktErzeugen(*e, *datei, oeffnen, "Öffnen"_cp);
    MenuepunktErzeugen(*e, *datei, schliessen, "Schließen"_cp);
    e->MenueSetzen(wurzel);
    f->Show();
    e->CaptionSetzen("Bücher"_cp);

    QWidget* fenster = FensterMitTitel(QString::fromUtf8("Bücher"));
    ASSERT_NE(fenster, nullptr);
    auto* leiste = fenster->findChild<QMenuBar*>();
    ASSERT_NE(leiste, nullptr);
    ASSERT_EQ(leiste->actions().size(), 1);
    QMenu* menue = leiste->actions()[0]->menu();
    ASSERT_NE(menue, nullptr);
    ASSERT_EQ(menue->actions().size(), 2);
    menue->actions()[1]->trigger();
    EXPECT_EQ(e->befehle, (std::vector<std::string>{"Schlie\xC3\x9F" "en"}));

    delete oeffnen;  // the menu follows
    ASSERT_EQ(leiste->actions()[0]->menu()->actions().size(), 1);

    // The close box asks the editor.
    fenster->close();
    QApplication::processEvents();
    EXPECT_TRUE(f->Sichtbar());
    e->darfSchliessen = true;
    fenster->close();
    QApplication::processEvents();
    EXPECT_FALSE(f->Sichtbar());
    EXPECT_FALSE(fenster->isVisible());
}

// An item only enabled, disabled or checked keeps the bar: the menu the user may have
// open stays the same and shows the new state (an editor changes them while the user
// marks text or types). A new caption or a new item builds the bar anew.
TEST_F(QtTest, MenueleisteFolgtZustaendenOhneNeuaufbau) {
    std::unique_ptr<tEditorForm> f(Erzeugen<tEditorForm>(nullptr));
    auto* e = Erzeugen<MenueEditor>(f.get());
    auto* wurzel = Erzeugen<tMenuepunkt>(f.get());
    tMenuepunkt* datei = Untermenue(*wurzel, "&Datei");
    tMenuepunkt* sichern = nullptr;
    MenuepunktErzeugen(*e, *datei, sichern, "Sichern");
    e->MenueSetzen(wurzel);
    f->Show();
    e->CaptionSetzen("Zustaende");

    QWidget* fenster = FensterMitTitel(QString("Zustaende"));
    ASSERT_NE(fenster, nullptr);
    auto* leiste = fenster->findChild<QMenuBar*>();
    ASSERT_NE(leiste, nullptr);
    QPointer<QMenu> menue = leiste->actions()[0]->menu();
    ASSERT_NE(menue, nullptr);
    EXPECT_TRUE(menue->actions()[0]->isEnabled());
    EXPECT_FALSE(menue->actions()[0]->isChecked());

    sichern->Aktiviert = false;
    sichern->Markiert = true;
    wurzel->Geaendert();
    ASSERT_EQ(leiste->actions().size(), 1);
    EXPECT_EQ(leiste->actions()[0]->menu(), menue.data());
    ASSERT_EQ(menue->actions().size(), 1);
    EXPECT_FALSE(menue->actions()[0]->isEnabled());
    EXPECT_TRUE(menue->actions()[0]->isChecked());
    sichern->Aktiviert = true;
    wurzel->Geaendert();
    EXPECT_TRUE(menue->actions()[0]->isEnabled());
    menue->actions()[0]->trigger();
    EXPECT_EQ(e->befehle, (std::vector<std::string>{"Sichern"}));

    sichern->Beschriftung = "Speichern";
    wurzel->Geaendert();
    ASSERT_EQ(leiste->actions().size(), 1);
    ASSERT_EQ(leiste->actions()[0]->menu()->actions().size(), 1);
    EXPECT_EQ(leiste->actions()[0]->menu()->actions()[0]->text(), QString("Speichern"));
    tMenuepunkt* neu = nullptr;
    MenuepunktErzeugen(*e, *datei, neu, "Neu");
    ASSERT_EQ(leiste->actions()[0]->menu()->actions().size(), 2);
}

// A window with a menu keeps the bounds it was given: the menu bar goes above the client
// area the form asked for, also when the window is first shown and when the menu is
// built again while it is shown (an editor does both). The bar's height was taken from
// that area instead, so an editor remembered and opened again came back a menu bar
// lower every time, and the main window at every start.
TEST_F(QtTest, FensterMitMenueBehaeltSeineGrenzen) {
    std::unique_ptr<tEditorForm> f(Erzeugen<tEditorForm>(nullptr));
    auto* e = Erzeugen<MenueEditor>(f.get());
    e->darfSchliessen = true;
    const auto menue = [&] {
        auto* wurzel = Erzeugen<tMenuepunkt>(f.get());
        for (const char* n : {"&Datei", "&Editieren", "&Hilfe"}) {
            tMenuepunkt* m = Untermenue(*wurzel, n);
            tMenuepunkt* eins = nullptr;
            MenuepunktErzeugen(*e, *m, eins, "Eins");
        }
        return wurzel;
    };
    e->MenueSetzen(menue());
    e->CaptionSetzen("Grenzen");
    for (int mal = 1; mal <= 3; ++mal) {
        // as a remembered editor is opened: bounds first, then shown, then its menu built
        // again for the file it shows
        f->GrenzenSetzen(100, 100, 448, 408);
        f->Show();
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        EXPECT_EQ(f->Hoehe(), 408) << mal;
        e->MenueSetzen(nullptr);
        e->MenueSetzen(menue());
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        EXPECT_EQ(f->Breite(), 448) << mal;
        EXPECT_EQ(f->Hoehe(), 408) << mal;
        QWidget* fenster = FensterMitTitel("Grenzen");
        ASSERT_NE(fenster, nullptr);
        auto* leiste = fenster->findChild<QMenuBar*>();
        ASSERT_NE(leiste, nullptr);
        EXPECT_GT(leiste->height(), 0);
        EXPECT_EQ(fenster->height(), 408 + leiste->height()) << mal;
        f->Hide();
        QApplication::processEvents();
    }
}

// The editor's replace dialog on the real backend: text typed into the boxes, a
// radio item clicked and the All button reach the dialog; Enter in the find box
// accepts with the default button.
TEST_F(QtTest, ErsetzdialogMitEingaben) {
    SpracheSetzen(tLanguage::tLngGerman);
    std::unique_ptr<TReplaceDialog> d(Erzeugen<TReplaceDialog>(nullptr));
    d->FindTextSetzen("alt");
    d->FindHistorySetzen({"eins", "zwei"});
    auto tippen = [](QWidget* ziel, const QString& text) {
        for (QChar c : text) {
            QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(ziel, &druck);
        }
    };
    QString titel;
    QStringList optionen;
    // Each step ends the dialog itself when it could not, so a failure cannot hang.
    auto schritt = [&](std::function<void(QWidget*)> handlung) {
        QTimer::singleShot(0, [&d, handlung] {
            QWidget* fenster = QApplication::activeModalWidget();
            EXPECT_NE(fenster, nullptr);
            if (fenster) handlung(fenster);
            if (d->ModalResult() == mrNone) d->ModalResultSetzen(mrAbort);
        });
    };
    schritt([&](QWidget* fenster) {
        titel = fenster->windowTitle();
        const auto kombis = fenster->findChildren<QComboBox*>();
        ASSERT_EQ(kombis.size(), 2);
        EXPECT_EQ(kombis[0]->currentText(), QString("alt"));
        EXPECT_EQ(kombis[0]->count(), 2);
        kombis[0]->lineEdit()->selectAll();
        tippen(kombis[0]->lineEdit(), QString::fromUtf8("Straße"));
        tippen(kombis[1]->lineEdit(), "Weg");
        for (QRadioButton* r : fenster->findChildren<QRadioButton*>()) {
            optionen << r->text();
            if (r->text() == "Ab &Cursorposition") r->click();
        }
        for (QPushButton* b : fenster->findChildren<QPushButton*>())
            if (b->text() == "&Alle") b->click();
    });
    EXPECT_EQ(d->ZeigenModal(), mrAll);
    EXPECT_EQ(titel, QString("Text ersetzen"));
    EXPECT_EQ(optionen.size(), 6);
    EXPECT_EQ(d->FindText(), "Stra\xC3\x9F" "e");
    EXPECT_EQ(d->ReplaceText(), "Weg");
    EXPECT_EQ(d->Origin(), foCursor);
    EXPECT_EQ(d->Scope(), fsGlobal);

    schritt([&](QWidget* fenster) {
        const auto kombis = fenster->findChildren<QComboBox*>();
        ASSERT_EQ(kombis.size(), 2);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(kombis[0]->lineEdit(), &enter);
    });
    EXPECT_EQ(d->ZeigenModal(), mrOk);
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// Qt's own texts come in German once the program loaded the translations.
TEST_F(QtTest, QtsEigeneTexteDeutsch) {
    ASSERT_TRUE(QtUebersetzungenLaden());
    EXPECT_TRUE(QtUebersetzungenLaden());  // a second call changes nothing
    QDialogButtonBox knoepfe(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    EXPECT_EQ(OhneKuerzel(knoepfe.button(QDialogButtonBox::Cancel)->text()), QString("Abbrechen"));
    EXPECT_EQ(OhneKuerzel(knoepfe.button(QDialogButtonBox::Yes)->text()), QString("Ja"));
}

}  // namespace
}  // namespace km
