/*
 * Focus changes keep one shared pointer on the last non-modal window, which is reactivated once no
 * modal window remains.
 */
#include "forms/qt/qt_modal.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace km {

namespace {
QPointer<QWindow> Arbeitsfenster;
}  // namespace

void ArbeitsfensterVerfolgen(QObject* kontext) {
    Arbeitsfenster = QGuiApplication::focusWindow();
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, kontext, [](QWindow* fenster) {
        // Focus leaving the program reports null; skipping it keeps the remembered window.
        if (fenster && fenster->modality() == Qt::NonModal) Arbeitsfenster = fenster;
    });
}

void NachModalemFenster() {
    QWindow* ziel = QGuiApplication::modalWindow();
    if (!ziel) ziel = Arbeitsfenster.data();
    if (ziel && ziel->isVisible()) ziel->requestActivate();
}

}  // namespace km
