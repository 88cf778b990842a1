// kamor's own help window and the layer's way of showing a help page in it.
#include "forms/qt/qt_backend.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include "forms/layout_fit.h"
#include "forms/qt/qt_backend_internal.h"
#include "forms/qt/qt_layout.h"
#include "forms/services.h"

namespace km {

namespace {

// kamor's own help window: the converter's HTML pages in a text browser, for machines
// without a help viewer or a desktop that opens HTML files. One window for the program;
// a new topic replaces the page, and "Zurück" goes back to the one before.
class tQtHilfefenster : public QWidget {
  public:
    tQtHilfefenster() {
        setObjectName(QStringLiteral("Hilfefenster"));
        setAttribute(Qt::WA_DeleteOnClose);
        auto* spalte = new QVBoxLayout(this);
        auto* zeile = new QHBoxLayout;
        Zurueck = new QPushButton(QStringLiteral("&Zurück"), this);
        Vor = new QPushButton(QStringLiteral("&Vor"), this);
        Inhalt = new QPushButton(QStringLiteral("&Inhalt"), this);
        auto* schliessen = new QPushButton(QStringLiteral("&Schließen"), this);
        for (QPushButton* k : {Zurueck, Vor, Inhalt, schliessen}) zeile->addWidget(k);
        zeile->addStretch(1);
        spalte->addLayout(zeile);
        Browser = new QTextBrowser(this);
        Browser->setObjectName(QStringLiteral("Hilfetext"));
        Browser->setOpenLinks(true);
        // Pages of the help folder open here; a link out of it goes to the desktop.
        Browser->setOpenExternalLinks(true);
        spalte->addWidget(Browser, 1);
        Zurueck->setEnabled(false);
        Vor->setEnabled(false);
        connect(Zurueck, &QPushButton::clicked, Browser, &QTextBrowser::backward);
        connect(Vor, &QPushButton::clicked, Browser, &QTextBrowser::forward);
        connect(Browser, &QTextBrowser::backwardAvailable, Zurueck, &QWidget::setEnabled);
        connect(Browser, &QTextBrowser::forwardAvailable, Vor, &QWidget::setEnabled);
        connect(Inhalt, &QPushButton::clicked, this, [this] { Zeigen(InhaltUrl); });
        connect(schliessen, &QPushButton::clicked, this, &QWidget::close);
        connect(Browser, &QTextBrowser::sourceChanged, this, [this] {
            const QString titel = Browser->documentTitle();
            setWindowTitle(titel.isEmpty() ? QStringLiteral("KALMOREN-Hilfe") : titel);
        });
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(escape, &QShortcut::activated, this, &QWidget::close);
        // Alt+Left and Alt+Right as in a browser.
        auto* links = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
        connect(links, &QShortcut::activated, Browser, &QTextBrowser::backward);
        auto* rechts = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
        connect(rechts, &QShortcut::activated, Browser, &QTextBrowser::forward);
    }
    void Zeigen(const QUrl& url) {
        if (!url.isEmpty()) Browser->setSource(url);
    }
    QTextBrowser* Browser = nullptr;
    QPushButton* Zurueck = nullptr;
    QPushButton* Vor = nullptr;
    QPushButton* Inhalt = nullptr;
    QUrl InhaltUrl;
    // The window it was last placed over.
    QPointer<QWidget> Besitzer;
};

QPointer<tQtHilfefenster> Hilfefenster;

}  // namespace

bool tQtFensterschicht::HilfefensterZeigen(const std::string& seite, const std::string& anker,
                                           const std::string& inhalt) {
    QUrl url = QUrl::fromLocalFile(Q(seite));
    if (!anker.empty()) url.setFragment(Q(anker));
    if (!Hilfefenster) Hilfefenster = new tQtHilfefenster;
    // The window that asked: the active one, else the one the layer's dialogs take when
    // the window system names none (no window manager, just after a box closed).
    QWidget* fenster = QApplication::activeWindow();
    if (fenster == Hilfefenster) fenster = nullptr;
    for (tFormular* f : {ZuletztAktivesFenster(), Anwendung.Hauptformular})
        if (!fenster && f && f->Sichtbar())
            if (QWidget* w = QtWidgetVon(*f)) fenster = w->window();
    // Over the window that asked, on its screen, in a size for reading, as every other
    // window opens, and kept on the screen. When another window asks, the help moves
    // over that one (an editor's help does not stay over the main window); the window
    // that asked before finds it where the user put it.
    if (!Hilfefenster->isVisible() || (fenster && fenster != Hilfefenster->Besitzer)) {
        const QScreen* schirm = fenster ? fenster->screen() : QGuiApplication::primaryScreen();
        const QRect frei = schirm ? schirm->availableGeometry() : QRect(0, 0, 1024, 768);
        const QSize groesse = Hilfefenster->isVisible() ? Hilfefenster->size() : QSize(760, 640);
        QRect ort(QPoint(0, 0), groesse);
        ort.moveCenter(fenster ? fenster->frameGeometry().center() : frei.center());
        // Kept on the screen with its frame as every window of the layer is.
        const QMargins m = Fensterrahmen(Hilfefenster);
        const tRechteck rahmen{m.left(), m.top(), m.right(), m.bottom()};
        const tRechteck r = AufDenSchirmGelegt(RechteckAus(ort.x(), ort.y(), ort.width(), ort.height()), rahmen,
                                               RechteckAus(frei.x(), frei.y(), frei.width(), frei.height()), {200, 150},
                                               true);
        Hilfefenster->resize(r.Breite(), r.Hoehe());
        // move() places the frame, the fit the client area inside it.
        Hilfefenster->move(r.Left - rahmen.Left, r.Top - rahmen.Top);
        Hilfefenster->Besitzer = fenster;
    }
    // Asked from a modal window (the transfer form's "Hilfe", F1 in a modal dialog), the
    // help belongs to that window: Qt blocks every other window while it is open, and
    // the page would stand there taking no input until the dialog closed.
    Hilfefenster->winId();
    if (QWindow* eigen = Hilfefenster->windowHandle()) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == Hilfefenster) modal = nullptr;
        if (modal) modal->winId();
        eigen->setTransientParent(modal ? modal->windowHandle() : nullptr);
    }
    Hilfefenster->InhaltUrl = inhalt.empty() ? QUrl() : QUrl::fromLocalFile(Q(inhalt));
    Hilfefenster->Inhalt->setEnabled(!inhalt.empty());
    Hilfefenster->Zeigen(url);
    Hilfefenster->show();
    Hilfefenster->raise();
    Hilfefenster->activateWindow();
    Hilfefenster->Browser->setFocus();
    return true;
}

}  // namespace km
