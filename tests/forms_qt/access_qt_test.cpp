// Keyboard and screen-reader access on the Qt backend: clicks on a dialog's background,
// arrow keys in a radio group, a label's accelerator, the names a screen reader hears,
// and the editor's text and caret as a screen reader reads them. Input goes through the
// window (QTest on the QWindow), as the window system sends it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "base/initialisation.h"
#include "base/text/cp1252_literal.h"
#include "editor/search/find_dialogs.h"
#include "fake_window.h"
#include "forms/control_helpers.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/panels.h"
#include "forms/qt/qt_backend.h"

namespace km {
namespace {

class QtZugangTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        schicht = std::make_unique<tQtFensterschicht>();
    }
    void TearDown() override {
        QApplication::processEvents();
        schicht.reset();
        SpracheSetzen(tLanguage::tLngDefault);
    }

    // The replace dialog shown (not modally) and active, its find box focused.
    QWidget* DialogZeigen(std::unique_ptr<TReplaceDialog>& d) {
        d.reset(Erzeugen<TReplaceDialog>(nullptr));
        d->Show();
        QWidget* fenster = Fenster("Text ersetzen");
        if (!fenster) return nullptr;
        fenster->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(fenster->windowHandle()));
        return fenster;
    }

    // The form shown and active: its window, found by its title; nullptr when it is not
    // there or did not become active.
    static QWidget* AktivZeigen(tFormular& f) {
        f.Show();
        QWidget* fenster = Fenster(QString::fromStdString(f.Beschriftung()));
        if (!fenster) return nullptr;
        fenster->activateWindow();
        return QTest::qWaitForWindowActive(fenster->windowHandle()) ? fenster : nullptr;
    }

    static QWidget* Fenster(const QString& titel) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == titel) return w;
        return nullptr;
    }

    static QString Name(QWidget* w) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        return i ? i->text(QAccessible::Name) : QString();
    }

    std::unique_ptr<tQtFensterschicht> schicht;
};

TEST_F(QtZugangTest, KlickAufDenHintergrundLaesstDenFokus) {
    std::unique_ptr<TReplaceDialog> d;
    QWidget* fenster = DialogZeigen(d);
    ASSERT_NE(fenster, nullptr);
    auto* suchfeld = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(suchfeld, nullptr);
    // A point of the bare client area: the fitted layout decides where the gaps are.
    QPoint leer(-1, -1);
    for (int y = 4; y < fenster->height() && leer.x() < 0; y += 4)
        for (int x = 4; x < fenster->width(); x += 4) {
            QWidget* w = fenster->childAt(QPoint(x, y));
            if (w && w->parentWidget() == fenster) {  // the client area itself, no control on it
                leer = QPoint(x, y);
                break;
            }
        }
    ASSERT_GE(leer.x(), 0) << "no bare background in the replace dialog";
    QTest::mouseClick(fenster->windowHandle(), Qt::LeftButton, Qt::NoModifier, leer);
    EXPECT_EQ(QApplication::focusWidget(), suchfeld);
}

// A form without a control to focus still gets the keys typed into its window, also
// after a click on its background.
TEST_F(QtZugangTest, FormOhneFokussierbaresElementBekommtDieTasten) {
    struct tTastenform : tVuvurForm {
        using tVuvurForm::tVuvurForm;
        std::vector<tTastencode> codes;
        void TasteGedrueckt(tTastencode& code, std::int32_t) override { codes.push_back(code); }
    };
    std::unique_ptr<tTastenform> f(Erzeugen<tTastenform>(nullptr));
    f->GrenzenSetzen(30, 30, 200, 100);
    f->BeschriftungSetzen("Tasten");
    QWidget* fenster = AktivZeigen(*f);
    ASSERT_NE(fenster, nullptr) << "shown and active";
    QTest::keyClick(fenster->windowHandle(), Qt::Key_F5);
    QTest::mouseClick(fenster->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::keyClick(fenster->windowHandle(), Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(f->codes, (std::vector<tTastencode>{116, 116 + 512}));
}

TEST_F(QtZugangTest, PfeiltastenBleibenInDerOptionsgruppe) {
    std::unique_ptr<TReplaceDialog> d;
    QWidget* fenster = DialogZeigen(d);
    ASSERT_NE(fenster, nullptr);
    QList<QRadioButton*> ursprung;
    for (QGroupBox* g : fenster->findChildren<QGroupBox*>())
        if (g->title() == "Startpunkt") ursprung = g->findChildren<QRadioButton*>();
    ASSERT_EQ(ursprung.size(), 2);
    ursprung[0]->setFocus();
    QWindow* w = fenster->windowHandle();
    // Down checks the next item; at the last one it stays there; Up goes back.
    const struct {
        Qt::Key taste;
        int fokus;
        TFindOrigin ergebnis;
    } schritte[] = {{Qt::Key_Down, 1, foCursor}, {Qt::Key_Down, 1, foCursor}, {Qt::Key_Up, 0, foEntireScope}};
    for (const auto& s : schritte) {
        QTest::keyClick(w, s.taste);
        EXPECT_EQ(QApplication::focusWidget(), ursprung[s.fokus]);
        EXPECT_TRUE(ursprung[s.fokus]->isChecked());
        EXPECT_FALSE(ursprung[1 - s.fokus]->isChecked());
        EXPECT_EQ(d->Origin(), s.ergebnis);
    }
}

TEST_F(QtZugangTest, LabelFuehrtMitSeinemKuerzelZumFeld) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(40, 40, 300, 120);
    f->BeschriftungSetzen("Buchung");
    f->HandleSicherstellen();
    tEdit* text = EditErzeugen(f.get(), 100, 80, 150, 22, "", "");
    LabelErzeugen(f.get(), 10, 40, 80, 22, "&Konto:");
    tEdit* konto = EditErzeugen(f.get(), 100, 40, 150, 22, "", "");
    QWidget* fenster = AktivZeigen(*f);
    ASSERT_NE(fenster, nullptr) << "shown and active";
    text->FokusSetzen();
    ASSERT_TRUE(text->HatFokusSelbst());

    QLabel* label = fenster->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "&Konto:");
    ASSERT_NE(label->buddy(), nullptr);
    QTest::keyClick(fenster->windowHandle(), Qt::Key_K, Qt::AltModifier);
    EXPECT_TRUE(konto->HatFokusSelbst());
    EXPECT_EQ(Name(label->buddy()), "Konto:");

    // The find label names its box and is its buddy.
    std::unique_ptr<TReplaceDialog> d;
    QWidget* dialog = DialogZeigen(d);
    ASSERT_NE(dialog, nullptr);
    for (QLabel* l : dialog->findChildren<QLabel*>())
        EXPECT_TRUE(qobject_cast<QComboBox*>(l->buddy())) << l->text().toStdString();
}

// The accelerator of a group's title leads into the group: to its checked item, else to
// its first. What counts is the selection as it stands, also one the program made after
// the user last stood in the group; the keys choose nothing, and a disabled group is
// not entered.
TEST_F(QtZugangTest, GruppentitelFuehrtMitSeinemKuerzelInDieGruppe) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(40, 40, 460, 330);
    f->BeschriftungSetzen("Gruppen");
    f->HandleSicherstellen();
    tEdit* text = EditErzeugen(f.get(), 10, 290, 150, 22, "", "");
    tRadioGroup* konten = RadioGroupErzeugen(f.get(), 10, 170, 200, 100, "&Konten");
    konten->Eintraege = {"Einnahmen", "Ausgaben"};
    konten->ItemIndex = 1;
    konten->Geaendert();
    tRadioGroup* mwst = RadioGroupErzeugen(f.get(), 220, 170, 230, 100, "&Mehrwertsteuer");
    mwst->Spalten = 2;
    mwst->Eintraege = {"ohne", "halb", "voll", "sonder"};
    mwst->Geaendert();
    // A plain box with controls of its own, as the booking-record dialog has them.
    tGroupBox* fall = GroupBoxErzeugen(f.get(), 10, 10, 200, 140, "&Buchungsfall");
    RadioButtonErzeugen(fall, 10, 70, 160, 22, "normal", "");
    tRadioButton* storno = RadioButtonErzeugen(fall, 10, 40, 160, 22, "Storno", "");
    storno->MarkiertSetzen(true);
    QWidget* fenster = AktivZeigen(*f);
    ASSERT_NE(fenster, nullptr) << "shown and active";

    QGroupBox* box[3] = {};
    for (QGroupBox* g : fenster->findChildren<QGroupBox*>()) {
        if (g->title() == "&Konten") box[0] = g;
        if (g->title() == "&Mehrwertsteuer") box[1] = g;
        if (g->title() == "&Buchungsfall") box[2] = g;
    }
    // The titles keep their marks, so the letters show underlined.
    for (QGroupBox* g : box) ASSERT_NE(g, nullptr);
    auto knopf = [&](int gruppe, const char* beschriftung) -> QWidget* {
        for (QRadioButton* r : box[gruppe]->findChildren<QRadioButton*>())
            if (r->text() == beschriftung) return r;
        return nullptr;
    };
    ASSERT_NE(knopf(0, "Ausgaben"), nullptr);
    ASSERT_NE(knopf(1, "ohne"), nullptr);
    ASSERT_NE(knopf(1, "voll"), nullptr);
    ASSERT_NE(knopf(2, "Storno"), nullptr);
    QWindow* w = fenster->windowHandle();

    const struct {
        Qt::Key taste;
        int gruppe;
        const char* ziel;
    } schritte[] = {{Qt::Key_K, 0, "Ausgaben"}, {Qt::Key_M, 1, "ohne"}, {Qt::Key_B, 2, "Storno"}};
    for (const auto& s : schritte) {
        text->FokusSetzen();
        QTest::keyClick(w, s.taste, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), knopf(s.gruppe, s.ziel)) << s.ziel;
    }
    EXPECT_EQ(konten->ItemIndex, 1);
    EXPECT_EQ(mwst->ItemIndex, -1);

    // The user stood on "ohne"; the program then selected "voll".
    text->FokusSetzen();
    mwst->ItemIndex = 2;
    mwst->Geaendert();
    QTest::keyClick(w, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), knopf(1, "voll"));
    EXPECT_EQ(mwst->ItemIndex, 2);

    text->FokusSetzen();
    mwst->AktiviertSetzen(false);
    QTest::keyClick(w, Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(text->HatFokusSelbst());
}

// Tab enters a radio group at its checked item, as any exclusive group is entered, and
// the arrow keys check the next item from there; the program's own later choice moves
// the entry. Before, Tab entered at the first item, from which the arrows only moved
// the focus and left the choice where it was.
TEST_F(QtZugangTest, TabFuehrtZumGewaehltenEintragUndPfeileWaehlen) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(40, 40, 460, 200);
    f->BeschriftungSetzen("Gruppe");
    f->HandleSicherstellen();
    tEdit* text = EditErzeugen(f.get(), 10, 10, 150, 22, "", "");
    tRadioGroup* mwst = RadioGroupErzeugen(f.get(), 10, 50, 230, 120, "&Mehrwertsteuer");
    mwst->Eintraege = {"ohne", "halb", "voll"};
    mwst->ItemIndex = 1;
    mwst->Geaendert();
    QWidget* fenster = AktivZeigen(*f);
    ASSERT_NE(fenster, nullptr) << "shown and active";
    auto knopf = [&](const char* beschriftung) -> QWidget* {
        for (QRadioButton* r : fenster->findChildren<QRadioButton*>())
            if (r->text() == beschriftung) return r;
        return nullptr;
    };
    ASSERT_NE(knopf("halb"), nullptr);
    QWindow* w = fenster->windowHandle();

    text->FokusSetzen();
    QTest::keyClick(w, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), knopf("halb"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), knopf("voll"));
    EXPECT_EQ(mwst->ItemIndex, 2);

    // The program chooses "ohne"; Tab from the field comes back to it.
    mwst->ItemIndex = 0;
    mwst->Geaendert();
    text->FokusSetzen();
    QTest::keyClick(w, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), knopf("ohne"));
}

// Every control of the replace dialog has a name a screen reader can announce: its
// caption, or the label before it.
TEST_F(QtZugangTest, JedesElementHatEinenNamen) {
    std::unique_ptr<TReplaceDialog> d;
    QWidget* fenster = DialogZeigen(d);
    ASSERT_NE(fenster, nullptr);
    QStringList namen;
    int elemente = 0;
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        const bool element = qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
                             qobject_cast<QGroupBox*>(w) || qobject_cast<QLabel*>(w);
        if (!element || !w->isVisible()) continue;
        ++elemente;
        const QString name = Name(w);
        EXPECT_FALSE(name.isEmpty()) << w->metaObject()->className();
        namen << name;
    }
    EXPECT_GE(elemente, 20);
    // The labels name themselves and the boxes they stand before.
    const struct {
        const char* name;
        int anzahl;
    } erwartet[] = {{"Finden:", 2}, {"Ersetzen:", 2}, {"Ersetzen", 1}, {"Groß-/Kleinschreibung", 1},
                    {"Ab Cursorposition", 1}, {"Startpunkt", 1}, {"Alle", 1}, {"Abbruch", 1}};
    for (const auto& e : erwartet) EXPECT_EQ(namen.count(QString::fromUtf8(e.name)), e.anzahl) << e.name;
}

// A screen reader reads the editor's text, in UTF-8, and where its caret stands.
TEST_F(QtZugangTest, EditorMeldetTextUndCaret) {
    std::unique_ptr<tEditorForm> f(Erzeugen<tEditorForm>(nullptr));
    f->GrenzenSetzen(0, 0, 400, 200);
    auto* e = Erzeugen<test::TTestEditor>(f.get());
    f->HandleSicherstellen();
    e->Einrichten();
    f->Show();
    e->CaptionSetzen("BUCH.TXT");
    test::TextSetzen(*e, {std::string("Grüße 100"_cp), "Haben"});
    e->GeheZu({2, 3});
    QWidget* flaeche = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (!w->isWindow() && w->focusPolicy() == Qt::StrongFocus && w->size() == QSize(e->Breite(), e->Hoehe()))
            flaeche = w;
    ASSERT_NE(flaeche, nullptr);
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(flaeche);
    ASSERT_NE(zugang, nullptr);
    EXPECT_EQ(zugang->role(), QAccessible::EditableText);
    EXPECT_EQ(zugang->text(QAccessible::Name), "BUCH.TXT");
    QAccessibleTextInterface* text = zugang->textInterface();
    ASSERT_NE(text, nullptr);
    const QString erwartet = QString::fromUtf8("Grüße 100\nHaben");
    EXPECT_EQ(text->characterCount(), erwartet.size());
    EXPECT_EQ(text->text(0, text->characterCount()), erwartet);
    EXPECT_EQ(text->cursorPosition(), 12);  // line 2, third column
    int anfang = 0, ende = 0;
    EXPECT_EQ(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &anfang, &ende), "Haben");
    EXPECT_EQ(anfang, 10);
    EXPECT_EQ(text->textBeforeOffset(12, QAccessible::LineBoundary, &anfang, &ende), QString::fromUtf8("Grüße 100\n"));
    EXPECT_EQ(text->textAtOffset(2, QAccessible::WordBoundary, &anfang, &ende), QString::fromUtf8("Grüße"));

    // Typing moves the caret the reader reports; behind the line's end it reports the end.
    for (char z : std::string("xy")) e->ZeichenEingabe(z, 1);
    EXPECT_EQ(text->cursorPosition(), 14);
    EXPECT_EQ(text->text(10, 17), "Haxyben");
    e->GeheZu({1, 40});
    EXPECT_EQ(text->cursorPosition(), 9);
}

// The log is custom drawn: a screen reader reads its lines through the same text
// interface, as text that cannot be edited.
TEST_F(QtZugangTest, ProtokollWirdAlsTextGelesen) {
    std::unique_ptr<tFormular> f(Erzeugen<tFormular>(nullptr));
    f->GrenzenSetzen(0, 0, 400, 200);
    f->BeschriftungSetzen("Jahr 25");
    auto* memo = ProtokollmemoErzeugen(f.get(), 0, 0, 300, 120, "");
    f->Show();
    memo->Anhaengen("lese KONTPLAN - ");
    memo->Anhaengen("Gr\xFC\xDF" "e fehlt - ", clRed);
    memo->ZeileHinzufuegen("zweite Zeile");
    QApplication::processEvents();
    QWidget* flaeche = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (!w->isWindow() && w->size() == QSize(300, 120)) flaeche = w;
    ASSERT_NE(flaeche, nullptr);
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(flaeche);
    ASSERT_NE(zugang, nullptr);
    EXPECT_EQ(zugang->role(), QAccessible::EditableText);
    EXPECT_TRUE(zugang->state().readOnly);
    EXPECT_FALSE(zugang->state().editable);
    QAccessibleTextInterface* text = zugang->textInterface();
    ASSERT_NE(text, nullptr);
    const QString erwartet = QString::fromUtf8("lese KONTPLAN - Grüße fehlt - \nzweite Zeile");
    EXPECT_EQ(text->characterCount(), erwartet.size());
    EXPECT_EQ(text->text(0, text->characterCount()), erwartet);
    int anfang = 0, ende = 0;
    EXPECT_EQ(text->textAtOffset(35, QAccessible::LineBoundary, &anfang, &ende), "zweite Zeile");
}

}  // namespace
}  // namespace km
