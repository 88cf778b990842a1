// The drawing surface of custom-drawn controls and of forms' client areas, and the
// window of a top-level form around its client area. The native side of a control
// makes them; the layer finds its controls and forms through them.
#pragma once

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/drag_drop.h"
#include "forms/key_table.h"
#include "forms/key_window.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_backend_internal.h"
#include "forms/qt/qt_canvas.h"

namespace km {

class tQtFlaeche : public QWidget {
  public:
    tQtFlaeche(tSteuerelement* element, QWidget* eltern) : QWidget(eltern), Element(element), Leinwand(this) {
        setAttribute(Qt::WA_InputMethodEnabled);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        // A form's client area takes no focus from a click on its background: the field
        // being typed in keeps it. Neither does a panel or a splitter.
        auto* eigen = element->Art() == tElementart::Eigen ? dynamic_cast<tVuvurControl*>(element) : nullptr;
        setFocusPolicy(eigen && eigen->Fokussierbar ? Qt::StrongFocus : Qt::NoFocus);
        tabBehalten_ = eigen && eigen->TabBehalten;
        Leinwand.GroesseAnpassen(QSize(std::max(1, element->Breite()), std::max(1, element->Hoehe())), devicePixelRatioF(),
                                 Hintergrund());
    }

    tSteuerelement* Element;
    tQtCanvas Leinwand;
    bool Oberflaeche = false;  // the client area of a top-level form

    QColor Hintergrund() const {
        if (!Element) return palette().window().color();
        const tFarbe f = Element->Farbe();
        if (f == clDefault) return Element->Art() == tElementart::Eigen ? palette().base().color() : palette().window().color();
        return QtFarbe(f, true);
    }

    // The area must be painted by the control again, not only copied from the image.
    void NeuAnfordern(const QRect& r) {
        Leinwand.Veraltet(r);
        update(r);
    }

  protected:
    bool event(QEvent* e) override {
        // Tab belongs to a control that keeps it (the editor types it), not to the focus
        // chain; from any other the focus moves on.
        if (e->type() == QEvent::KeyPress && Element && tabBehalten_) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                keyPressEvent(k);
                return true;
            }
        }
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent* e) override {
        Leinwand.GroesseAnpassen(size(), devicePixelRatioF(), Hintergrund());
        // What the control drew since the last paint event is on the image already, and
        // its scroll bars cover what lies beneath them: a moved scroll bar repaints no row.
        QRegion verdeckt;
        for (QObject* o : children())
            if (auto* balken = qobject_cast<QScrollBar*>(o); balken && balken->isVisible())
                verdeckt += balken->geometry();
        if (Leinwand.ZeichnenBeginnen(e->region(), verdeckt) && Element) {
            const tRechteck clip = Leinwand.ClipRechteck();
            Element->BeiZeichnen(clip);
        }
        Leinwand.ZeichnenBeenden();
        QPainter p(this);
        Leinwand.Kopieren(p, e->rect());
    }

    void resizeEvent(QResizeEvent* e) override {
        Leinwand.GroesseAnpassen(e->size(), devicePixelRatioF(), Hintergrund());
        if (Element && Oberflaeche) Element->BeiNativerGroesse(e->size().width(), e->size().height());
        QWidget::resizeEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override {
        if (!Element) return;
        // A panel takes no keyboard of its own: a key it sees was left by a control on
        // it and goes on to the window, as it does from a control placed on the window
        // itself (Escape to the dialog's cancel, F1 to its help). Kept here, the key was
        // lost: the account chooser, whose controls sit on panels, did nothing on Escape.
        if (!Oberflaeche && focusPolicy() == Qt::NoFocus && QApplication::focusWidget() != this) {
            e->ignore();
            return;
        }
        const tTastenfolge folge = TasteAuswerten(QtTastenereignis(*e));
        const tTastenfensterBereich bereich(Element);
        QPointer<QWidget> selbst(this);
        if (folge.TasteNieder) Element->BeiTasteNieder(folge.Taste, folge.Umschalt);
        for (const auto& z : folge.Zeichen) {
            if (!selbst || !Element) return;
            Element->BeiUtf8Zeichen(z);
        }
    }

    void inputMethodEvent(QInputMethodEvent* e) override {
        // Dead keys and composed characters arrive here as committed text.
        if (Element)
            for (char32_t c : Utf8Codepunkte(S(e->commitString()))) {
                if (!Element) break;
                Element->BeiUtf8Zeichen(S(QString::fromUcs4(&c, 1)));
            }
        e->accept();
    }

    QVariant inputMethodQuery(Qt::InputMethodQuery abfrage) const override {
        if (abfrage == Qt::ImEnabled) return true;
        return QWidget::inputMethodQuery(abfrage);
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (Element)
            Element->BeiMausNieder(Maustaste(e->button()), Umschaltung(e->modifiers(), e->buttons()),
                                   static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
    }

    // The control of ours under a screen point and the point in its client area.
    static tSteuerelement* ElementUnter(const QPoint& global, QPoint& lokal) {
        for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget()) {
            if (auto* f = dynamic_cast<tQtFlaeche*>(w); f && f->Element) {
                lokal = f->mapFromGlobal(global);
                return f->Element;
            }
        }
        return nullptr;
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        if (Element && ZiehenLaeuft()) {
            QPoint lokal;
            tSteuerelement* ziel = ElementUnter(e->globalPosition().toPoint(), lokal);
            QPointer<QWidget> selbst(this);
            ZiehenLoslassen(ziel, lokal.x(), lokal.y());
            if (!selbst || !Element) return;
            unsetCursor();
        }
        if (Element)
            Element->BeiMausHoch(Maustaste(e->button()), Umschaltung(e->modifiers(), e->buttons()),
                                 static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
    }

    void mouseMoveEvent(QMouseEvent* e) override {
        if (Element && ZiehenLaeuft()) {
            QPoint lokal;
            tSteuerelement* ziel = ElementUnter(e->globalPosition().toPoint(), lokal);
            ZiehenBewegen(ziel, lokal.x(), lokal.y());
            if (Ziehvorgang.Cursor == tZiehcursor::Mehrfach)
                setCursor(Qt::DragCopyCursor);
            else if (Ziehvorgang.Cursor == tZiehcursor::Einzeln)
                setCursor(Qt::DragMoveCursor);
            else
                setCursor(Qt::ForbiddenCursor);
            return;
        }
        if (Element)
            Element->BeiMausBewegung(Umschaltung(e->modifiers(), e->buttons()), static_cast<int>(e->position().x()),
                                     static_cast<int>(e->position().y()));
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (!Element) return;
        Element->BeiMausNieder(Maustaste(e->button()),
                               static_cast<tUmschaltzustand>(Umschaltung(e->modifiers(), e->buttons()) | ssDouble),
                               static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
        if (Element) Element->BeiDoppelklick();
    }

    void wheelEvent(QWheelEvent* e) override {
        if (!Element) return;
        const QPoint p = e->position().toPoint();
        Element->BeiMausrad(e->angleDelta().y(), Umschaltung(e->modifiers(), e->buttons()), p.x(), p.y());
        e->accept();
    }

    void keyReleaseEvent(QKeyEvent* e) override {
        // Escape ends a drag without a drop.
        if (e->key() == Qt::Key_Escape && ZiehenLaeuft()) ZiehenAbbrechen();
        QWidget::keyReleaseEvent(e);
    }

    void focusInEvent(QFocusEvent* e) override {
        QWidget::focusInEvent(e);
        if (Element) Element->BeiFokusErhalt();
    }

    void focusOutEvent(QFocusEvent* e) override {
        QWidget::focusOutEvent(e);
        if (Element) Element->BeiFokusVerlust();
    }

    void dragEnterEvent(QDragEnterEvent* e) override {
        auto* f = dynamic_cast<tFormular*>(Element);
        if (f && f->DateienAnnehmen && e->mimeData()->hasUrls()) e->acceptProposedAction();
    }

    void dropEvent(QDropEvent* e) override {
        auto* f = dynamic_cast<tFormular*>(Element);
        if (!f) return;
        std::vector<std::string> namen;
        for (const QUrl& url : e->mimeData()->urls())
            if (url.isLocalFile()) namen.push_back(S(url.toLocalFile()));
        e->acceptProposedAction();
        f->BeiDateienFallengelassen(namen);
    }

  private:
    bool tabBehalten_ = false;
};

// The window of a top-level form: an optional menu bar above the client area.
class tQtFenster : public QWidget {
  public:
    tQtFenster(tFormular* formular, QWidget* eltern) : QWidget(eltern), Formular(formular) {
        auto* anordnung = new QVBoxLayout(this);
        anordnung->setContentsMargins(0, 0, 0, 0);
        anordnung->setSpacing(0);
        Menueleiste = new QMenuBar(this);
        Menueleiste->hide();
        anordnung->addWidget(Menueleiste);
        Innen = new tQtFlaeche(formular, this);
        Innen->Oberflaeche = true;
        anordnung->addWidget(Innen, 1);
    }

    tFormular* Formular;
    QMenuBar* Menueleiste;
    tQtFlaeche* Innen;
    QEventLoop* Schleife = nullptr;

    // The menu bar's height above a client area of the given width. Asked before the
    // window is first shown too, when no child counts as visible yet: the bar is then
    // only not hidden, and a height of 0 took it from the client area the form asked for.
    int MenueHoehe(int breite) const {
        if (Menueleiste->isHidden()) return 0;
        return Menueleiste->hasHeightForWidth() ? Menueleiste->heightForWidth(breite)
                                                : Menueleiste->sizeHint().height();
    }

  protected:
    // Tab from any control of the window ends here; a form with its own sequence takes it.
    bool focusNextPrevChild(bool next) override {
        if (Formular && Formular->TabSchritt(next)) {
            // Qt's styles draw the focus of buttons, options and check boxes only once the
            // keyboard has moved it in the window; the form moved it itself, so Tab left
            // a button with the focus that looked like any other.
            window()->setAttribute(Qt::WA_KeyboardFocusChange);
            if (QWidget* fokus = QApplication::focusWidget()) fokus->update();
            return true;
        }
        return QWidget::focusNextPrevChild(next);
    }

    void keyPressEvent(QKeyEvent* e) override {
        // With no control focused (the client area takes no focus) the window receives
        // the keys; they belong to the form.
        if (Innen) QApplication::sendEvent(Innen, e);
    }

    void closeEvent(QCloseEvent* e) override {
        // The layer decides: the close query, then hiding or ending the modal loop.
        e->ignore();
        if (Formular) Formular->BeiSchliessknopf();
    }

    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (e->type() != QEvent::WindowStateChange || !Formular || !isWindow()) return;
        const Qt::WindowStates z = windowState();
        Formular->BeiNativemFensterzustand(z & Qt::WindowMinimized   ? tFensterzustand::wsMinimized
                                           : z & Qt::WindowMaximized ? tFensterzustand::wsMaximized
                                                                     : tFensterzustand::wsNormal);
    }

    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        // The layer's bounds are the client geometry that setGeometry sets; the frame's
        // position (x(), y()) differs by the frame, and taking it would move the window
        // again on every move.
        const QPoint p = geometry().topLeft();
        if (Formular && isWindow() && (Formular->Links() != p.x() || Formular->Oben() != p.y()))
            Formular->GrenzenSetzen(p.x(), p.y(), Formular->Breite(), Formular->Hoehe());
    }
};

}  // namespace km
