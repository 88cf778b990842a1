// Input after a modal window has closed, sent the way the window system sends it: key
// and mouse events go to the owner's QWindow (QTest on the window), so Qt's check of
// windows blocked by a modal one lies on the path. Every kind of modal window the layer
// runs is closed by input to its own window, then the editor behind it must take keys
// and clicks again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "base/initialisation.h"
#include "base/text/code_pages.h"
#include "fake_window.h"
#include "forms/control_helpers.h"
#include "forms/dialogs.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"

namespace km {
namespace {

using test::TextSetzen;
using test::TTestEditor;

// Types the text into the window key by key, as a keyboard does.
void Tippen(QWindow* fenster, const char* text) {
    for (const char* z = text; *z; ++z) QTest::keyClick(fenster, *z);
}

// Acts on each modal window as it appears: step i on the i-th one, then rests. A window
// still waiting for a step after a few seconds is closed by its close box, so a failing
// test ends instead of hanging.
class tModalSkript {
  public:
    explicit tModalSkript(std::vector<std::function<void(QWindow*)>> schritte) : schritte_(std::move(schritte)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Takt(); });
        timer_.start();
    }
    std::size_t Erledigt() const { return naechster_; }

  private:
    void Takt() {
        QWidget* w = QApplication::activeModalWidget();
        if (naechster_ >= schritte_.size()) {
            timer_.stop();
            return;
        }
        if (!w || !w->isVisible() || w == letztes_.data() || !w->windowHandle()) return;
        if (++takte_ > 500) {
            w->close();
            return;
        }
        letztes_ = w;
        schritte_[naechster_++](w->windowHandle());
    }
    std::vector<std::function<void(QWindow*)>> schritte_;
    std::size_t naechster_ = 0;
    int takte_ = 0;
    QPointer<QWidget> letztes_;
    QTimer timer_;
};

class ModalEingabeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BasiseinheitenInitialisieren();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        schicht = std::make_unique<tQtFensterschicht>();
        fenster.reset(Erzeugen<tEditorForm>(nullptr));
        fenster->GrenzenSetzen(0, 0, 480, 300);
        editor = Erzeugen<TTestEditor>(fenster.get());
        fenster->HandleSicherstellen();
        editor->Einrichten();
        fenster->Show();
        tSchrift schrift;
        schrift.Name = "Monospace";
        schrift.FesteBreite = true;
        editor->FontSetzen(&schrift);
        TextSetzen(*editor, {"Kasse 100", "Bank 200", "Kasse 300"});
        // The user works in the editor's window: it is the active one.
        editor->Fokussieren();
        QWidget* f = Flaeche();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()->windowHandle()));
    }
    void TearDown() override {
        fenster.reset();
        QApplication::processEvents();
        schicht.reset();
        SpracheSetzen(tLanguage::tLngDefault);
    }

    QWidget* Flaeche() const {
        for (QWidget* w : QApplication::allWidgets())
            if (!w->isWindow() && w->focusPolicy() == Qt::StrongFocus &&
                w->size() == QSize(editor->Breite(), editor->Hoehe()))
                return w;
        return nullptr;
    }

    // Types into the editor's window and clicks into a character cell of it, both
    // through the window; the editor must see both.
    void EditorNimmtEingabe(const char* fall) {
        QWidget* flaeche = Flaeche();
        ASSERT_NE(flaeche, nullptr) << fall;
        QWindow* besitzer = flaeche->window()->windowHandle();
        ASSERT_NE(besitzer, nullptr) << fall;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << fall;

        // The user's input comes after the event loop has handled what the closing left.
        QApplication::processEvents();
        editor->GeheZu({3, 1});
        const std::string vorher = editor->ZeilentextLesen(3);
        Tippen(besitzer, "Xy");
        EXPECT_EQ(editor->ZeilentextLesen(3), "Xy" + vorher) << fall;

        // Into the line just typed, which holds no marked hit (a click on a block drags it).
        const QPoint zelle(editor->SpalteLinks(6) + static_cast<int>(editor->Zeichenbreite / 2),
                           editor->ZeilenOben(3) + editor->Zeichenhoehe / 2);
        QTest::mouseClick(besitzer, Qt::LeftButton, Qt::NoModifier, flaeche->mapTo(flaeche->window(), zelle));
        EXPECT_EQ(editor->CursorLesen(), (TEditorPos{3, 6})) << fall;
    }

    std::unique_ptr<tQtFensterschicht> schicht;
    std::unique_ptr<tEditorForm> fenster;
    TTestEditor* editor = nullptr;
};

TEST_F(ModalEingabeTest, NachDemSuchdialog) {
    // Found: the text typed into the dialog's window, Enter accepts.
    editor->GeheZu({1, 1});
    tModalSkript treffer({[](QWindow* d) {
        Tippen(d, "Bank");
        QTest::keyClick(d, Qt::Key_Return);
    }});
    editor->SuchenDialog();
    EXPECT_EQ(treffer.Erledigt(), 1u);
    EXPECT_EQ(editor->Suchzustand.Suchtext, "Bank");
    EXPECT_EQ(editor->CursorLesen().Zeile, 2);
    EditorNimmtEingabe("gefunden");

    // Cancelled with Escape.
    tModalSkript abbruch({[](QWindow* d) { QTest::keyClick(d, Qt::Key_Escape); }});
    editor->SuchenDialog();
    EXPECT_EQ(abbruch.Erledigt(), 1u);
    EditorNimmtEingabe("abgebrochen");
}

TEST_F(ModalEingabeTest, NachDemErsetzdialogUndSeinerRueckfrage) {
    editor->GeheZu({1, 1});
    editor->Ersetzzustand.Ursprung = foEntireScope;
    // Find text, Tab to the replacement, Enter ("Ersetzen": the next hit only); then the
    // question for the hit: "Ja" has the focus, Space presses it.
    tModalSkript ersetzen({
        [](QWindow* d) {
            Tippen(d, "Kasse");
            QTest::keyClick(d, Qt::Key_Tab);
            Tippen(d, "Bar");
            QTest::keyClick(d, Qt::Key_Return);
        },
        [](QWindow* frage) { QTest::keyClick(frage, Qt::Key_Space); },
    });
    editor->ErsetzenDialog();
    EXPECT_EQ(ersetzen.Erledigt(), 2u);
    EXPECT_EQ(editor->ZeilentextLesen(1), "Bar 100");
    EXPECT_EQ(editor->ZeilentextLesen(3), "Kasse 300");
    EditorNimmtEingabe("ersetzt");

    tModalSkript abbruch({[](QWindow* d) { QTest::keyClick(d, Qt::Key_Escape); }});
    editor->ErsetzenDialog();
    EXPECT_EQ(abbruch.Erledigt(), 1u);
    EditorNimmtEingabe("abgebrochen");
}

// The layer's other modal windows: the message service (a Qt message box), the
// layer's own message box form, and the file dialog.
TEST_F(ModalEingabeTest, NachMeldungenUndDateidialog) {
    const struct {
        const char* name;
        std::function<void()> zeigen;
        std::function<void(QWindow*)> schliessen;
    } faelle[] = {
        {"Meldung",
         [] { EXPECT_EQ(MeldungsfensterZeigen("Speichern?", mtConfirmation, mbYesNo), mrYes); },
         [](QWindow* w) { QTest::keyClick(w, Qt::Key_Return); }},
        {"Meldungsform",
         [this] { EXPECT_EQ(ErsetzenBestaetigen(fenster.get()), mrNo); },
         [](QWindow* w) {
             QTest::keyClick(w, Qt::Key_Tab);
             QTest::keyClick(w, Qt::Key_Space);
         }},
        {"Dateidialog",
         [this] {
             std::unique_ptr<tSibOpenDialog> d(DateiOeffnenDialogErzeugen(fenster.get()));
             EXPECT_FALSE(d->Execute());
         },
         [](QWindow* w) { QTest::keyClick(w, Qt::Key_Escape); }},
    };
    for (const auto& fall : faelle) {
        tModalSkript skript({fall.schliessen});
        fall.zeigen();
        EXPECT_EQ(skript.Erledigt(), 1u) << fall.name;
        EditorNimmtEingabe(fall.name);
    }
}

// A form of the layer is a plain window, not a Qt dialog: Return typed into its text
// field and Escape reach the form through the field, which leaves them, and press its
// default and its cancel button.
TEST_F(ModalEingabeTest, FormularMitStandardUndAbbrechenKnopf) {
    std::unique_ptr<tVuvurForm> form(Erzeugen<tVuvurForm>(fenster.get()));
    form->GrenzenSetzen(0, 0, 300, 120);
    tEdit* feld = EditErzeugen(form.get(), 10, 80, 200, 24, "", "");
    tButton* ok = ButtonErzeugen(form.get(), 10, 10, 90, 27, "OK", "");
    ok->ModalResultWert = mrOk;
    ok->StandardSetzen(true);
    tButton* abbruch = ButtonErzeugen(form.get(), 110, 10, 90, 27, "Abbrechen", "");
    abbruch->ModalResultWert = mrAbort;  // not the result of a window closed by its box
    abbruch->AbbrechenSetzen(true);
    form->OnShow = [feld](tFormular&) { feld->FokusSetzen(); };

    const struct {
        Qt::Key taste;
        std::int32_t ergebnis;
    } faelle[] = {{Qt::Key_Return, mrOk}, {Qt::Key_Enter, mrOk}, {Qt::Key_Escape, mrAbort}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.taste);
        bool imFeld = false;
        const Qt::Key taste = f.taste;
        tModalSkript skript({[&imFeld, taste](QWindow* w) {
            // The focus widget is known once the window is the focus window; under load
            // that may come a moment after it is shown, and the field's focus a moment
            // after that. A window with an owner counts as active already while its owner
            // is (QWindow::isActive), so that is no sign.
            imFeld = QTest::qWaitFor([w] {
                return QGuiApplication::focusWindow() == w &&
                       qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
            });
            Tippen(w, "ab");
            QTest::keyClick(w, taste, taste == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        }});
        EXPECT_EQ(form->ZeigenModal(), f.ergebnis);
        EXPECT_EQ(skript.Erledigt(), 1u);
        EXPECT_TRUE(imFeld);
        EXPECT_EQ(feld->Beschriftung(), "ab");
        feld->BeschriftungSetzen("");
    }
    form.reset();
    EditorNimmtEingabe("nach dem Formular");
}

}  // namespace
}  // namespace km
