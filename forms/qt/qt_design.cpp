/*
 * Turns the input of designed controls into calls to a receiver and keeps it from the controls
 * themselves. Each designed element has an entry, keyed by its widget, and one event filter sits
 * on that widget and its inner parts. An event is traced from the part it hits up to the nearest
 * widget with an entry, whose receiver gets it in that element's coordinates. Painting and other
 * events not listed pass through, so the controls still look as usual. Selection marks are drawn
 * by a separate widget that is kept on top of the form's controls.
 */
#include "forms/qt/qt_design.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <map>
#include <vector>

#include "forms/controls.h"
#include "forms/key_table.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"

namespace km {

namespace {

// The bits for the buttons come from the buttons held, not from the one that caused the event.
tUmschaltzustand Umschaltung(Qt::KeyboardModifiers m, Qt::MouseButtons knoepfe) {
    tUmschaltzustand u = 0;
    if (m & Qt::ShiftModifier) u |= ssShift;
    if (m & Qt::ControlModifier) u |= ssCtrl;
    if (m & Qt::AltModifier) u |= ssAlt;
    if (knoepfe & Qt::LeftButton) u |= ssLeft;
    if (knoepfe & Qt::RightButton) u |= ssRight;
    if (knoepfe & Qt::MiddleButton) u |= ssMiddle;
    return u;
}

// Every button other than right and middle counts as the left one.
tMaustaste Maustaste(Qt::MouseButton b) {
    if (b == Qt::RightButton) return tMaustaste::mbRight;
    if (b == Qt::MiddleButton) return tMaustaste::mbMiddle;
    return tMaustaste::mbLeft;
}

Qt::CursorShape Cursorform(tCursorform f) {
    switch (f) {
        case tCursorform::crArrow: return Qt::ArrowCursor;
        case tCursorform::crSizeAll: return Qt::SizeAllCursor;
        case tCursorform::crDrag: return Qt::DragCopyCursor;
        case tCursorform::crSizeWE: return Qt::SizeHorCursor;
        case tCursorform::crSizeNS: return Qt::SizeVerCursor;
        case tCursorform::crSizeNWSE: return Qt::SizeFDiagCursor;
        case tCursorform::crSizeNESW: return Qt::SizeBDiagCursor;
    }
    return Qt::ArrowCursor;
}

// The marks above a form's controls; the mouse passes through it.
class tQtUeberlagerung : public QWidget {
  public:
    // The filter on the parent lets the overlay follow the parent's size. The object name is what
    // UeberlagerungSetzen finds it by; the two must stay the same.
    explicit tQtUeberlagerung(QWidget* eltern) : QWidget(eltern) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName("Entwurfsueberlagerung");
        eltern->installEventFilter(this);
        setGeometry(eltern->rect());
    }
    std::vector<tUeberlagerungsteil> Teile;

  protected:
    bool eventFilter(QObject* ziel, QEvent* e) override {
        if (ziel == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        // The resize is only observed; the parent still handles it.
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (const auto& t : Teile) {
            const QRect r(t.R.Left, t.R.Top, t.R.Breite(), t.R.Hoehe());
            const QColor farbe = QtFarbe(t.Farbe, false);
            switch (t.Art) {
                case tMarkenart::Gefuellt: p.fillRect(r, farbe); break;
                case tMarkenart::Umriss:
                    p.setPen(QPen(farbe, 1));
                    p.setBrush(Qt::NoBrush);
                    // A one-pixel pen draws the right and bottom edge one pixel beyond the
                    // rectangle's size. A 10 by 10 area at 0,0 is therefore drawn as 9 by 9, which
                    // covers pixels 0 to 9.
                    p.drawRect(r.adjusted(0, 0, -1, -1));
                    break;
                case tMarkenart::Rahmen: {
                    // White under black dashes: visible on every background.
                    p.setBrush(Qt::NoBrush);
                    p.setPen(QPen(Qt::white, 1));
                    p.drawRect(r.adjusted(0, 0, -1, -1));
                    QPen strich(Qt::black, 1, Qt::DotLine);
                    p.setPen(strich);
                    p.drawRect(r.adjusted(0, 0, -1, -1));
                    break;
                }
            }
        }
    }
};

class tQtEntwurfsschicht : public QObject, public tEntwurfsschicht {
  public:
    struct tEintrag {
        tSteuerelement* Element = nullptr;
        tEntwurfsempfaenger* Empfaenger = nullptr;
        std::map<QWidget*, Qt::FocusPolicy> Fokus;  // the widgets' own policies
    };

    // A receiver starts design mode for the element, a null receiver ends it and gives the parts
    // back their focus policies. For an element already designed only the receiver is exchanged:
    // running the setup again would save NoFocus as the parts' own policy.
    void EntwurfsmodusSetzen(tSteuerelement& c, tEntwurfsempfaenger* empfaenger) override {
        QWidget* w = QtWidgetVon(c);
        if (!w) return;
        auto it = eintraege_.find(w);
        if (!empfaenger) {
            if (it == eintraege_.end()) return;
            for (auto& [kind, politik] : it->second.Fokus) {
                kind->removeEventFilter(this);
                kind->setFocusPolicy(politik);
                kind->unsetCursor();
            }
            eintraege_.erase(it);
            return;
        }
        if (it != eintraege_.end()) {
            it->second.Empfaenger = empfaenger;
            return;
        }
        tEintrag& e = eintraege_[w];
        e.Element = &c;
        e.Empfaenger = empfaenger;
        std::vector<QWidget*> alle{w};
        // The search is recursive, so parts nested at any depth get the filter too.
        for (QWidget* k : w->findChildren<QWidget*>()) alle.push_back(k);
        for (QWidget* k : alle) {
            // Must be read before the policy is overwritten below, as this is the value put back
            // at the end of design mode.
            e.Fokus[k] = k->focusPolicy();
            // No inner part takes the keyboard while the element is designed.
            k->setFocusPolicy(Qt::NoFocus);
            // Without tracking, a widget gets move events only while a button is down, and the
            // receiver would not learn of the pointer passing over the element.
            k->setMouseTracking(true);
            k->installEventFilter(this);
            k->setCursor(Qt::ArrowCursor);
        }
        if (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget())) w->clearFocus();
        // The entry goes with its widget, so that no later lookup finds a dead one. Erasing by key
        // does nothing if design mode had already ended.
        QObject::connect(w, &QObject::destroyed, this, [this, w] { eintraege_.erase(w); });
    }

    void CursorSetzen(tSteuerelement& c, tCursorform form) override {
        QWidget* w = QtWidgetVon(c);
        if (!w) return;
        const QCursor cursor(Cursorform(form));
        w->setCursor(cursor);
        // The designed elements on the window show the same shape as its background.
        for (auto& [widget, e] : eintraege_)
            if (widget->window() == w->window())
                for (auto& [kind, politik] : e.Fokus) kind->setCursor(cursor);
    }

    void UeberlagerungSetzen(tFormular& f, const std::vector<tUeberlagerungsteil>& teile) override {
        QWidget* innen = QtInnenflaecheVon(f);
        if (!innen) return;
        // Only direct children are searched, so the overlay of an area nested deeper is not taken
        // for this one. The class has no meta-object of its own, hence the name and the
        // dynamic_cast.
        auto* u = dynamic_cast<tQtUeberlagerung*>(
            innen->findChild<QWidget*>(QStringLiteral("Entwurfsueberlagerung"), Qt::FindDirectChildrenOnly));
        if (!u) u = new tQtUeberlagerung(innen);
        u->Teile = teile;
        u->setGeometry(innen->rect());
        // Controls added since the last call lie above the overlay until it is raised again.
        u->raise();
        // A new child widget of a visible parent stays hidden until shown; without marks the
        // overlay is hidden.
        u->setVisible(!teile.empty());
        u->update();
    }

  protected:
    // Returning true ends the event here, and the control does not see it.
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        auto* widget = qobject_cast<QWidget*>(ziel);
        if (!widget) return false;
        QWidget* oben = widget;
        auto it = eintraege_.end();
        for (; oben; oben = oben->parentWidget())
            if ((it = eintraege_.find(oben)) != eintraege_.end()) break;
        if (!oben) return false;
        if (ereignis->type() == QEvent::ChildAdded) {
            // An inner part made later (the entries of a radio group) is designed too.
            if (auto* kind = qobject_cast<QWidget*>(static_cast<QChildEvent*>(ereignis)->child());
                kind && !it->second.Fokus.count(kind)) {
                // The test above leaves a part already known alone; its saved policy would
                // otherwise be replaced by NoFocus.
                it->second.Fokus[kind] = kind->focusPolicy();
                kind->setFocusPolicy(Qt::NoFocus);
                kind->setMouseTracking(true);
                kind->installEventFilter(this);
            }
            return false;
        }
        tSteuerelement& c = *it->second.Element;
        tEntwurfsempfaenger& empfaenger = *it->second.Empfaenger;
        switch (ereignis->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::MouseButtonRelease: {
                auto* m = static_cast<QMouseEvent*>(ereignis);
                // The event may have hit an inner part, but the receiver expects the element's
                // coordinates. A press at 3,4 in a part that lies at 10,5 in the element arrives
                // as 13,9.
                const QPoint p = oben->mapFromGlobal(m->globalPosition().toPoint());
                // On a release buttons() no longer holds the button let go; the receiver learns it
                // from the separate button argument.
                const tUmschaltzustand u = Umschaltung(m->modifiers(), m->buttons());
                if (ereignis->type() == QEvent::MouseMove && (m->buttons() & Qt::LeftButton)) {
                    // The pressed widget holds the mouse; the designed element under the
                    // pointer is the one the move is over (Shift-dragging across
                    // elements adds them to the selection).
                    QWidget* unter = QApplication::widgetAt(m->globalPosition().toPoint());
                    // The widget under the pointer may be an inner part, so the search climbs to
                    // the nearest designed element, or to null over undesigned ground.
                    for (; unter && !eintraege_.count(unter); unter = unter->parentWidget()) {}
                    if (unter && unter != oben) {
                        const QPoint q = unter->mapFromGlobal(m->globalPosition().toPoint());
                        auto& anderer = eintraege_[unter];
                        anderer.Empfaenger->EntwurfMausBewegt(*anderer.Element, u, q.x(), q.y());
                        return true;
                    }
                    // Over the same element or none at all, the move stays with the pressed
                    // element, and its coordinates may then lie outside it.
                    empfaenger.EntwurfMausBewegt(c, u, p.x(), p.y());
                } else if (ereignis->type() == QEvent::MouseMove)
                    empfaenger.EntwurfMausBewegt(c, u, p.x(), p.y());
                else if (ereignis->type() == QEvent::MouseButtonRelease)
                    empfaenger.EntwurfMausOben(c, Maustaste(m->button()), u, p.x(), p.y());
                else
                    empfaenger.EntwurfMausUnten(c, Maustaste(m->button()), u, p.x(), p.y());
                return true;
            }
            case QEvent::KeyPress: {
                const tTastenfolge folge = TasteAuswerten(QtTastenereignis(*static_cast<QKeyEvent*>(ereignis)));
                if (folge.TasteNieder) empfaenger.EntwurfTaste(folge.Taste, folge.Umschalt);
                // The key may have removed the element; its receiver is looked up again.
                if (eintraege_.find(oben) == eintraege_.end()) return true;
                for (const auto& z : folge.Zeichen) empfaenger.EntwurfZeichen(z);
                return true;
            }
            // Swallowed without a call to the receiver, so that the control does not scroll, open
            // a menu or react to hovering while it is designed.
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Wheel:
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::ContextMenu:
            case QEvent::InputMethod:
            case QEvent::DragEnter:
            case QEvent::Drop:
            case QEvent::HoverEnter:
            case QEvent::HoverMove: return true;
            default: return false;
        }
    }

  private:
    // Holds exactly the elements in design mode; the filter leaves events of widgets outside them
    // alone.
    std::map<QWidget*, tEintrag> eintraege_;
};

}  // namespace

std::unique_ptr<tEntwurfsschicht> QtEntwurfsschichtErzeugen() { return std::make_unique<tQtEntwurfsschicht>(); }

}  // namespace km
