// kamor's dialogs as a keyboard user meets them, in-process on the Qt backend with the
// sample firm: Escape pressed where the keyboard is closes every dialog as its cancel
// does and writes nothing; F1 and the help buttons show the window's page, from a modal
// window too; the window list shows only the windows that are open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/text/code_pages.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/record/booking_record_form.h"
#include "bookeditor/transfer/transfer_window.h"
#include "forms/printer.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "gui/main_window.h"
#include "gui/positions/positions_viewer.h"
#include "gui/programs/if_window.h"
#include "gui/programs/program_switch.h"
#include "gui_qt/kamor_qt_fixture.h"
#include "support/qt_wait.h"

namespace km {
namespace {

namespace fs = std::filesystem;

using test::Abwarten;

// The windows on the screen: top-level windows and dialogs, no menus or tips.
std::set<QWidget*> OffeneFenster() {
    std::set<QWidget*> r;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType art = w->windowType();
        if (w->isVisible() && (art == Qt::Window || art == Qt::Dialog)) r.insert(w);
    }
    return r;
}

// Every file below a directory with its content.
std::map<std::string, std::string> Dateistand(const fs::path& wurzel) {
    std::map<std::string, std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(wurzel)) {
        if (!e.is_regular_file()) continue;
        std::ifstream ein(e.path(), std::ios::binary);
        r[fs::relative(e.path(), wurzel).string()] = std::string(std::istreambuf_iterator<char>(ein), {});
    }
    return r;
}

std::string Unterschiede(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    std::string r;
    for (const auto& [name, inhalt] : a)
        if (!b.count(name)) r += " weg: " + name;
        else if (b.at(name) != inhalt) {
            // the lines one version has and the other not
            std::istringstream va(inhalt), vb(b.at(name));
            std::multiset<std::string> la, lb;
            for (std::string z; std::getline(va, z);) la.insert(z);
            for (std::string z; std::getline(vb, z);) lb.insert(z);
            r += " geändert: " + name;
            for (const std::string& z : la)
                if (la.count(z) > lb.count(z)) r += " -[" + z + "]";
            for (const std::string& z : lb)
                if (lb.count(z) > la.count(z)) r += " +[" + z + "]";
        }
    for (const auto& [name, inhalt] : b)
        if (!a.count(name)) r += " neu: " + name;
    return r;
}

// The action of a menu bar (searched through its menus) whose text, without its '&' and
// its shortcut, begins with `anfang`.
QAction* Menueaktion(QWidget* fenster, const QString& anfang) {
    std::function<QAction*(const QList<QAction*>&)> suchen = [&](const QList<QAction*>& aktionen) -> QAction* {
        for (QAction* a : aktionen) {
            if (!a->menu() && a->text().remove('&').section('\t', 0, 0).startsWith(anfang)) return a;
            if (a->menu())
                if (QAction* t = suchen(a->menu()->actions())) return t;
        }
        return nullptr;
    };
    auto* leiste = fenster ? fenster->findChild<QMenuBar*>() : nullptr;
    return leiste ? suchen(leiste->actions()) : nullptr;
}

// Presses Escape in every window that opens besides `vorher`, where its keyboard is,
// once the window is active: from a timer, so that a modal window's own loop runs it. A
// notice that comes before the dialog (nothing to compare yet) gets its Escape too.
struct tEscapeDruecker {
    QTimer Zeitgeber;
    std::set<QWidget*> Vorher;
    std::vector<QPointer<QWidget>> Gedrueckt;  // the windows Escape was pressed in
    std::vector<std::string> Titel;
    QPointer<QWidget> Fenster;                  // the window waiting for its key
    int Takte = 0;
    // Runs once, when the first window is there, before its key.
    std::function<void()> VorDerTaste;

    explicit tEscapeDruecker(std::set<QWidget*> vorher) : Vorher(std::move(vorher)) {
        Zeitgeber.setInterval(40);
        QObject::connect(&Zeitgeber, &QTimer::timeout, [this] { Takt(); });
        Zeitgeber.start();
    }

    // An editor or the main window is no dialog a case opens, and Escape there is the
    // window list by design: one that shows itself late (an editor opened again and
    // shown after the case began) is left to the user, as a key pressed into a dialog
    // never reaches it.
    static bool Arbeitsfenster(QWidget* w) {
        const tFormular* f = QtFormularVon(w);
        return f && (f == Anwendung.Hauptformular || dynamic_cast<const tEditorForm*>(f));
    }

    bool Bekannt(QWidget* w) const {
        if (Vorher.count(w)) return true;
        for (const auto& g : Gedrueckt)
            if (g == w) return true;
        return false;
    }

    void Takt() {
        if (!Fenster) {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && !Bekannt(modal)) Fenster = modal;
            for (QWidget* w : OffeneFenster())
                if (!Fenster && !Bekannt(w) && !Arbeitsfenster(w)) Fenster = w;
            if (!Fenster) return;
            Takte = 0;
            Fenster->activateWindow();
            return;
        }
        // A key goes to the active window, as a user's does: a key sent to a window not
        // yet active is handled by the one that is. The activation is asked again now
        // and then; a window that never becomes active is noted as such.
        if (QApplication::activeWindow() != Fenster) {
            ++Takte;
            if (Takte % 10 == 0) Fenster->activateWindow();
            if (Takte < 250) return;
            Titel.push_back("nicht aktiv");
        }
        QWidget* ziel = QApplication::focusWidget();
        if (!ziel || ziel->window() != Fenster) ziel = Fenster->focusWidget() ? Fenster->focusWidget() : Fenster.data();
        if (Gedrueckt.empty() && VorDerTaste) VorDerTaste();
        Gedrueckt.push_back(Fenster);
        Titel.push_back(Fenster->windowTitle().toStdString());
        QPointer<QWidget> w = Fenster;
        Fenster = nullptr;
        QTest::keyClick(ziel, Qt::Key_Escape);
    }

    bool AlleZu() const {
        if (Fenster) return false;
        for (const auto& g : Gedrueckt)
            if (g && g->isVisible()) return false;
        return true;
    }
};

class EscapeUndHilfeQt : public KamorQtTest {
  protected:
    tKalmorenEditor* Editor = nullptr;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MusterfirmaAnlegen("km_escape"));
        ASSERT_NO_FATAL_FAILURE(KamorStartenUndAbwarten());
        // The first editor of a new user-data directory tells that it makes its font
        // file; that notice is no part of the tests.
        QTimer hinweis;
        hinweis.setInterval(30);
        QObject::connect(&hinweis, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        hinweis.start();
        Editor = BuchungsdateiOeffnen("25/03.TXT");
        ASSERT_NE(Editor, nullptr);
        ASSERT_TRUE(Abwarten([] { return QApplication::activeModalWidget() == nullptr; }, 10));
        QApplication::processEvents();
    }

    void TearDown() override {
        if (QWidget* h = Hilfefenster()) h->close();
        KamorQtTest::TearDown();
    }

    QWidget* Hauptfenster() const { return QtWidgetVon(*Fenster); }
    QWidget* Editorfenster() const { return QtWidgetVon(*Editor)->window(); }

    // A key where the window's keyboard is, the window made active first.
    static void Taste(QWidget* fenster, Qt::Key taste, Qt::KeyboardModifiers umschalt = {}) {
        fenster->activateWindow();
        QTest::qWaitForWindowActive(fenster);
        QApplication::processEvents();
        QWidget* ziel = QApplication::focusWidget();
        if (!ziel || ziel->window() != fenster) ziel = fenster->focusWidget() ? fenster->focusWidget() : fenster;
        QTest::keyClick(ziel, taste, umschalt);
        QApplication::processEvents();
    }

    // The editor "Buchung sperren" closed, opened again as the user opens it, and
    // waited for until it is the active window.
    void EditorWiederOeffnen() {
        Editor = BuchungsdateiOeffnen("25/03.TXT");
        ASSERT_NE(Editor, nullptr);
        QWidget* fenster = Editorfenster();
        EXPECT_TRUE(Abwarten([fenster] { return QApplication::activeWindow() == fenster; }, 10));
        QApplication::processEvents();
    }

    static void MenueKlick(QWidget* fenster, const QString& text) {
        QAction* a = Menueaktion(fenster, text);
        ASSERT_NE(a, nullptr) << text.toStdString();
        a->trigger();
    }

    tBuchungssatzFormular* BuchungssatzdialogOeffnen(std::int32_t zeile) {
        return BuchungssatzdialogPerDoppelklick(*Editor, zeile);
    }

    static QWidget* Hilfefenster() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Hilfefenster" && w->isVisible()) return w;
        return nullptr;
    }
    static std::string Hilfeseite() {
        QWidget* h = Hilfefenster();
        auto* b = h ? h->findChild<QTextBrowser*>("Hilfetext") : nullptr;
        return b ? b->source().fileName().toStdString() : "";
    }
};

// Escape in every dialog kamor opens, from the main window, an editor and the
// booking-record dialog: the dialog closes as its cancel does, no other window (the
// window list) opens, and no file of the firm changes.
TEST_F(EscapeUndHilfeQt, EscapeSchliesstJedenDialogOhneZuSchreiben) {
    struct tFall {
        const char* Name;
        std::function<void()> Oeffnen;
        std::function<void()> Vorbereiten;  // before the windows are counted
        std::function<void()> Danach;       // after the check
    };
    // The windows are looked up when the case runs: "Buchung sperren" closes the
    // editors before its window opens, and the editor opens again after it.
    const auto haupt = [this] { return Hauptfenster(); };
    const auto editor = [this] { return Editorfenster(); };
    using tFenster = std::function<QWidget*()>;
    const auto menue = [](tFenster fenster, const char* text) {
        return [fenster, text] { MenueKlick(fenster(), QString::fromUtf8(text)); };
    };
    const auto taste = [](tFenster fenster, Qt::Key k, Qt::KeyboardModifiers u = {}) {
        return [fenster, k, u] { Taste(fenster(), k, u); };
    };
    tBuchungssatzFormular* buchung = nullptr;
    const std::vector<tFall> faelle = {
        {"Buchungssatz suchen (F3)", taste(haupt, Qt::Key_F3), {}, {}},
        {"Konto auswählen (F4)", taste(haupt, Qt::Key_F4), {}, {}},
        {"Positionen anzeigen (F5)", taste(haupt, Qt::Key_F5), {}, {}},
        {"Fensterliste (Esc)", taste(haupt, Qt::Key_Escape), {}, {}},
        {"Einstellungen", menue(haupt, "Einstellungen"), {}, {}},
        // The editors it closes come again after it; the dialogs after it (Qt's file
        // dialog, a question box) open while the editor that came again is the window
        // the user worked in last.
        {"Buchung sperren", menue(haupt, "Buchung sperren"), {}, [this] { EditorWiederOeffnen(); }},
        {"Sonstige öffnen", menue(haupt, "Sonstige öffnen"), {}, {}},
        {"ein Skript ausführen", menue(haupt, "ein Skript ausführen"), {}, {}},
        {"Buchung sperren, danach eine Frage", menue(haupt, "Buchung sperren"), {},
         [this] { EditorWiederOeffnen(); }},
        {"Neues Jahr anlegen", menue(haupt, "Neues Jahr anlegen"), {}, {}},
        // a notice (no logged versions) before its window
        {"Vergleichen", menue(haupt, "Vergleichen"), {}, {}},
        {"Afa-Zeiträume", menue(haupt, "Afa-Zeiträume"), {}, {}},
        {"Produktinfo", menue(haupt, "Produktinfo"), {}, {}},
        {"If-Bedingungen",
         [this] { QTest::mouseClick(QtWidgetVon(*Fenster->WennKnopf), Qt::LeftButton); }, {}, {}},
        {"Suchen im Editor (Strg+F)", taste(editor, Qt::Key_F, Qt::ControlModifier), {}, {}},
        {"Austauschen im Editor (Strg+R)", taste(editor, Qt::Key_R, Qt::ControlModifier), {}, {}},
        // a printer, as the machines of users have one: without, a notice comes instead
        {"Drucken", menue(editor, "Drucken"), [this] { Drucker.Ausgabedatei = (Wurzel / "druck.pdf").string(); },
         [] { Drucker.Ausgabedatei.clear(); }},
        {"Suchwortmarkierung", menue(editor, "Suchwortmarkierung"), {}, {}},
        {"Buchungssatzdialog", [this, &buchung] { buchung = BuchungssatzdialogOeffnen(3); }, {}, {}},
        {"Überweisung aus dem Buchungssatzdialog",
         [&buchung] { QTest::mouseClick(QtWidgetVon(*buchung->UeberweisungKnopf), Qt::LeftButton); },
         [this, &buchung] { buchung = BuchungssatzdialogOeffnen(3); },
         [&buchung] { Taste(QtWidgetVon(*buchung), Qt::Key_Escape); }},
        {"Buchungsdialog Barverkauf", menue(editor, "Barverkauf"), {}, {}},
    };
    const std::string zeilenVorher = TextZuUtf8(Editor->ZeilentextLesen(3));
    for (const tFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        if (fall.Vorbereiten) {
            fall.Vorbereiten();
            QApplication::processEvents();
        }
        const std::set<QWidget*> vorher = OffeneFenster();
        std::map<std::string, std::string> dateien;
        tEscapeDruecker druecker(vorher);
        druecker.VorDerTaste = [&] { dateien = Dateistand(Firma); };
        fall.Oeffnen();
        ASSERT_TRUE(Abwarten([&] { return !druecker.Gedrueckt.empty(); }, 30)) << "kein Fenster geöffnet";
        // A window list (or anything else) opened by the key would show a tick later.
        EXPECT_TRUE(Abwarten(
            [&] {
                if (!druecker.AlleZu()) return false;
                QTest::qWait(400);
                return druecker.AlleZu();
            },
            20));
        std::string titel;
        for (const std::string& t : druecker.Titel) titel += "[" + t + "]";
        SCOPED_TRACE(titel);
        std::string offen;
        for (const auto& w : druecker.Gedrueckt)
            if (w && w->isVisible()) offen += " " + w->windowTitle().toStdString();
        EXPECT_EQ(offen, "") << "bleibt offen";
        // Escape in a dialog opens no other window: each that came was a notice before
        // the dialog or the dialog itself, not the window list.
        for (std::size_t i = 1; i < druecker.Titel.size(); ++i) EXPECT_NE(druecker.Titel[i], "Fensterliste");
        EXPECT_EQ(Unterschiede(dateien, Dateistand(Firma)), "");
        if (fall.Danach) fall.Danach();
        QApplication::processEvents();
        ASSERT_NE(Editor, nullptr);
        EXPECT_FALSE(Editor->GeaendertLesen()) << titel;
    }
    EXPECT_EQ(TextZuUtf8(Editor->ZeilentextLesen(3)), zeilenVorher);
}

// The window list follows the open windows: a window closed after it was filled leaves
// the list at the next tick, whoever closed it.
TEST_F(EscapeUndHilfeQt, FensterlisteZeigtNurOffeneFenster) {
    Taste(Hauptfenster(), Qt::Key_F5);
    ASSERT_TRUE(Abwarten([] { return Positionsansicht && Positionsansicht->Sichtbar(); }, 10));
    Taste(Hauptfenster(), Qt::Key_Escape);
    ASSERT_TRUE(Abwarten([] { return Fensterlistenfenster && Fensterlistenfenster->Sichtbar(); }, 10));
    const auto eintraege = [] { return Fensterlistenfenster->FensterListe->Eintraege; };
    const std::string titel = Positionsansicht->Beschriftung();
    ASSERT_NE(std::find(eintraege().begin(), eintraege().end(), titel), eintraege().end());
    // Closed without telling the list, as "Abbildungen schließen" closes chart windows.
    Positionsansicht->Hide();
    EXPECT_TRUE(Abwarten(
        [&] {
            const auto e = eintraege();
            return std::find(e.begin(), e.end(), titel) == e.end();
        },
        5));
}

// F1 in the booking-record dialog shows its page in the help window, no box.
TEST_F(EscapeUndHilfeQt, F1ImBuchungssatzdialogZeigtSeineSeite) {
    tBuchungssatzFormular* f = BuchungssatzdialogOeffnen(3);
    ASSERT_NE(f, nullptr);
    Taste(QtWidgetVon(*f), Qt::Key_F1);
    ASSERT_TRUE(Abwarten([] { return Hilfefenster() != nullptr; }, 10));
    EXPECT_EQ(Hilfeseite(), "87.html");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Taste(QtWidgetVon(*f), Qt::Key_Escape);
}

// F1 in an editor shows the editor's keys and commands.
TEST_F(EscapeUndHilfeQt, F1ImEditorZeigtDieTastenDesEditors) {
    Taste(Editorfenster(), Qt::Key_F1);
    ASSERT_TRUE(Abwarten([] { return Hilfefenster() != nullptr; }, 10));
    EXPECT_EQ(Hilfeseite(), "65.html");
    auto* browser = Hilfefenster()->findChild<QTextBrowser*>("Hilfetext");
    const QString text = browser->toPlainText();
    for (const char* wort : {"Strg+S", "Strg+F", "F9", "Buchungssatzdialog", "Esc"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(wort))) << wort;
    // The help speaks of the program by the one name its main window shows.
    EXPECT_TRUE(Hilfefenster()->windowTitle().startsWith(QStringLiteral("KALMOREN-Hilfe: ")))
        << Hilfefenster()->windowTitle().toStdString();
    for (QPushButton* k : Hilfefenster()->findChildren<QPushButton*>())
        if (k->text() == "&Inhalt") QTest::mouseClick(k, Qt::LeftButton);
    EXPECT_EQ(Hilfeseite(), "1.html");
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("KALMOREN-Hilfe")));
    EXPECT_FALSE(browser->toPlainText().contains(QStringLiteral("kamor-Hilfe"), Qt::CaseInsensitive));
    EXPECT_TRUE(Hilfefenster()->windowTitle().startsWith(QStringLiteral("KALMOREN-Hilfe: ")))
        << Hilfefenster()->windowTitle().toStdString();
}

// The transfer form is modal: F1 and its "Hilfe" show its page in a help window that
// takes input while the form stays open, and the page's links work at once.
TEST_F(EscapeUndHilfeQt, HilfeAusDerModalenUeberweisung) {
    tBuchungssatzFormular* f = BuchungssatzdialogOeffnen(3);
    ASSERT_NE(f, nullptr);
    struct tErgebnis {
        std::string SeiteF1, SeiteKnopf, SeiteNachKlick;
        bool Nutzbar = false;
        bool Fertig = false;
    } e;
    QTimer zeitgeber;
    int schritt = 0;
    zeitgeber.setInterval(50);
    QObject::connect(&zeitgeber, &QTimer::timeout, [&] {
        tUeberweisungsformular* u = Ueberweisungsformular();
        QWidget* form = u ? QtWidgetVon(*u) : nullptr;
        if (!form || !form->isVisible() || QApplication::activeModalWidget() != form) return;
        switch (schritt) {
            case 0:
                ++schritt;
                form->activateWindow();
                // where the form's keyboard is: the field it opened with
                QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_F1);
                return;
            case 1: {
                QWidget* h = Hilfefenster();
                if (!h) return;
                ++schritt;
                e.SeiteF1 = Hilfeseite();
                // Qt blocks every window but the modal one and those it carries.
                QWindow* modal = QGuiApplication::modalWindow();
                e.Nutzbar = modal && h->windowHandle() &&
                            (modal == h->windowHandle() || modal->isAncestorOf(h->windowHandle(), QWindow::IncludeTransients));
                h->close();
                return;
            }
            case 2:
                if (Hilfefenster()) return;
                ++schritt;
                QTest::mouseClick(QtWidgetVon(*u->HilfeKnopf), Qt::LeftButton);
                return;
            case 3: {
                QWidget* h = Hilfefenster();
                if (!h) return;
                ++schritt;
                e.SeiteKnopf = Hilfeseite();
                // a link of the page: the contents
                for (QPushButton* k : h->findChildren<QPushButton*>())
                    if (k->text() == "&Inhalt") k->click();
                e.SeiteNachKlick = Hilfeseite();
                h->close();
                QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_Escape);
                e.Fertig = true;
                return;
            }
            default: return;
        }
    });
    zeitgeber.start();
    QTest::mouseClick(QtWidgetVon(*f->UeberweisungKnopf), Qt::LeftButton);
    ASSERT_TRUE(Abwarten([&] { return e.Fertig; }, 30)) << schritt;
    EXPECT_EQ(e.SeiteF1, "97.html");
    EXPECT_TRUE(e.Nutzbar);
    EXPECT_EQ(e.SeiteKnopf, "97.html");
    EXPECT_EQ(e.SeiteNachKlick, "1.html");
    EXPECT_TRUE(Abwarten([] { return !Ueberweisungsformular() || !Ueberweisungsformular()->Sichtbar(); }, 10));
    Taste(QtWidgetVon(*f), Qt::Key_Escape);
}

}  // namespace
}  // namespace km
