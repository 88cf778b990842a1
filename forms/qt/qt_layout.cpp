#include "forms/qt/qt_layout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "forms/layout_fit.h"
#include "forms/qt/qt_backend.h"

namespace km {

namespace {

tPunkt Punkt(const QSize& s) {
    return {s.width(), s.height()};
}

}  // namespace

tPunkt tQtFensterschicht::Wunschgroesse(const tSteuerelement& e) {
    QWidget* w = QtWidgetVon(e);
    if (!w) return WunschgroesseAusTextmassen(e);
    switch (e.Art()) {
        case tElementart::Label: {
            auto* l = static_cast<QLabel*>(w);
            if (l->text().isEmpty()) return {0, 0};
            if (l->wordWrap()) return {0, l->heightForWidth(e.Breite())};
            return Punkt(l->sizeHint());
        }
        case tElementart::Button:
        case tElementart::BitBtn:
        case tElementart::CheckBox:
        case tElementart::RadioButton: return Punkt(w->sizeHint());
        // The title and frame, and for a radio group its stacked items.
        case tElementart::GroupBox:
        case tElementart::RadioGroup: return Punkt(w->minimumSizeHint());
        case tElementart::Edit:
        case tElementart::ComboBox: return {0, w->sizeHint().height()};
        default: return {0, 0};
    }
}

tRechteck tQtFensterschicht::Innenbereich(const tSteuerelement& e) {
    if (e.Art() != tElementart::GroupBox && e.Art() != tElementart::RadioGroup) return e.ClientRechteck();
    QWidget* w = QtWidgetVon(e);
    if (!w) return InnenbereichAusTextmassen(e);
    // The box's contents margins are where the style draws its frame and title.
    const QMargins m = w->contentsMargins();
    return {m.left(), m.top(), std::max(m.left(), e.Breite() - m.right()), std::max(m.top(), e.Hoehe() - m.bottom())};
}

tPunkt tQtFensterschicht::Listengroesse(const tListenelement& liste) {
    auto* l = qobject_cast<QListWidget*>(QtWidgetVon(liste));
    if (!l) return tFensterschicht::Listengroesse(liste);
    // A row is taller than the font's line, and the frame lies inside the widget.
    l->ensurePolished();
    const int rahmen = 2 * l->frameWidth();
    int hoehe = 0;
    for (int i = 0; i < l->count(); ++i) hoehe += l->sizeHintForRow(i) + 2 * l->spacing();
    return {l->count() > 0 ? l->sizeHintForColumn(0) + rahmen : 0, hoehe + rahmen};
}

tFormular* tQtFensterschicht::AktivesFenster() {
    if (tFormular* f = QtFormularVon(QApplication::activeWindow())) return f;
    return QtFormularVon(QApplication::focusWidget());
}

void QtMindestgroesseSetzen(QWidget& flaeche, const tFormular& formular) {
    const tPunkt m = formular.Mindestgroesse();
    flaeche.setMinimumSize(m.X, m.Y);
}

void QtFuehrungSetzen(QWidget& fenster, const tFormular& formular) {
    if (!fenster.isWindow()) return;
    tFormular* besitzer = formular.Fuehrungsfenster();
    QWidget* b = besitzer ? QtWidgetVon(*besitzer) : nullptr;
    if (!b && !fenster.windowHandle()) return;
    // A transient parent, not a parent widget: the owner's widget must not take the
    // dialog's window with it when it goes.
    fenster.winId();
    QWindow* eigen = fenster.windowHandle();
    if (!eigen) return;
    QWindow* ziel = nullptr;
    if (b && b->window()) {
        b->window()->winId();
        ziel = b->window()->windowHandle();
    }
    if (ziel != eigen) eigen->setTransientParent(ziel);
}

QPoint QtRahmenAufDemSchirm(QPoint ort, const QMargins& rand, const QRect& frei) {
    if (ort.y() >= frei.top() && ort.y() < frei.top() + rand.top()) ort.setY(frei.top() + rand.top());
    if (ort.x() >= frei.left() && ort.x() < frei.left() + rand.left()) ort.setX(frei.left() + rand.left());
    return ort;
}

QPoint QtFensterortMitRahmen(const QWidget& fenster, QPoint ort) {
    QMargins rand;
    if (const QWindow* h = fenster.windowHandle(); h && h->isVisible()) rand = h->frameMargins();
    // before its first showing a window has no frame yet; the window system gives all
    // of ours the same
    if (rand.isNull())
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w != &fenster && w->isVisible() && w->windowHandle() && !w->windowHandle()->frameMargins().isNull()) {
                rand = w->windowHandle()->frameMargins();
                break;
            }
    if (rand.isNull()) return ort;
    const QScreen* schirm = QGuiApplication::screenAt(ort);
    if (!schirm) schirm = fenster.screen();
    return schirm ? QtRahmenAufDemSchirm(ort, rand, schirm->availableGeometry()) : ort;
}

}  // namespace km
