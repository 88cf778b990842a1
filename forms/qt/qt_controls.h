// The stock controls as the layer wants them, where Qt's own differ: a memo and a
// combo box that report clicks and opening, a list that lets typed characters pass on,
// buttons, options, scroll bars and groups that show and take the focus as the
// keyboard user expects, and the filters that watch clicks and the start of a text.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QObject>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>
#include <functional>

#include "forms/check_list.h"
#include "forms/controls.h"
#include "forms/qt/qt_focus.h"

namespace km {

// A memo that tells the layer of clicks and double clicks on its text.
class tQtMemo : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;
    std::function<void()> Klick;
    std::function<void()> Doppelklick;
    std::function<void()> Fokus;

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        QPlainTextEdit::mousePressEvent(e);
        if (Klick) Klick();
    }
    // Reached by Tab as well as by a click: a memo that prepares itself for typing on a
    // click must do so here too, or what the keyboard user types goes nowhere.
    void focusInEvent(QFocusEvent* e) override {
        QPlainTextEdit::focusInEvent(e);
        if (Fokus) Fokus();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QPlainTextEdit::mouseDoubleClickEvent(e);
        if (Doppelklick) Doppelklick();
    }
};

// A plain list box: a check list keeps Qt's first current line, so that the space bar
// ticks it. A list whose window takes the typed characters lets them pass on to it:
// Qt's search by the first letters swallowed them.
class tQtListe : public tOhneFokuswahl<QListWidget> {
  public:
    using tOhneFokuswahl<QListWidget>::tOhneFokuswahl;
    const tListBox* Element = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        const Qt::KeyboardModifiers zusatz = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (Element && Element->ZeichenAnsFenster && zusatz == Qt::NoModifier && !e->text().isEmpty() &&
            e->text().at(0).isPrint()) {
            e->ignore();
            return;
        }
        tOhneFokuswahl<QListWidget>::keyPressEvent(e);
    }
};

// A combo box that tells the layer when the user opens its list, before it shows. The
// list opens as wide as its longest entry (within the screen): entries cut to the box's
// width lost the middle of an account's name.
class tQtKombifeld : public QComboBox {
  public:
    using QComboBox::QComboBox;
    std::function<void()> Aufklappen;
    void showPopup() override {
        if (Aufklappen) Aufklappen();
        QAbstractItemView* liste = view();
        int breite = liste->sizeHintForColumn(modelColumn()) + 2 * liste->frameWidth();
        if (liste->verticalScrollBar()) breite += liste->verticalScrollBar()->sizeHint().width();
        if (const QScreen* schirm = screen()) breite = std::min(breite, schirm->availableGeometry().width());
        liste->setMinimumWidth(std::max(breite, width()));
        QComboBox::showPopup();
    }
};

// A push button that shows the keyboard focus also as the default button: styles draw
// the default button with the frame they draw for the focus, so Tab onto it changed
// nothing to see. With the focus it gets the style's focus rectangle inside.
class tQtKnopf : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPushButton::paintEvent(e);
        if (!hasFocus() || !isDefault()) return;
        QStylePainter p(this);
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = rect().adjusted(4, 4, -4, -4);
        o.backgroundColor = palette().color(QPalette::Button);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, o);
    }
};

// A radio button that a click or the space bar checks and never unchecks: a group of
// options always has one chosen. The layer keeps the group itself (auto-exclusive is
// off), so without this a click on the chosen option left the group with none.
class tQtOption : public QRadioButton {
  public:
    using QRadioButton::QRadioButton;

  protected:
    void nextCheckState() override {
        if (!isChecked()) setChecked(true);
    }
};

// When the focus comes to a field that shows the start of its text, other than by a
// click that places the cursor itself, the cursor goes to the end again: typing goes on
// behind the text, as it did before the field showed its start. Installed on every edit
// and combo box; it acts only after TextanfangZeigen.
class tTextanfangFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::FocusIn || !o->property("kmTextanfang").toBool()) return false;
        o->setProperty("kmTextanfang", false);
        auto* feld = qobject_cast<QLineEdit*>(o);
        if (auto* kombi = qobject_cast<QComboBox*>(o)) feld = kombi->lineEdit();
        if (feld && static_cast<QFocusEvent*>(e)->reason() != Qt::MouseFocusReason) feld->end(false);
        return false;
    }
};

// A field that the program fills while the focus is elsewhere shows the start of its
// text. Qt leaves the cursor at the end, so a text wider than the field showed only its
// end: an account field read "nstige betriebliche Aufwendungen", without the number.
// In the field being typed into the cursor stays where Qt puts it. `steuerelement` is
// the control that takes the focus: the field, or the combo box it belongs to. That is
// also the field that is its window's focus while the window is not the active one: a
// window shown again (the booking-record dialog after "+nächster") gets the keys before
// the window system has made it active, and a blank typed after an account number the
// list had completed went to the front of the account's text, where it was no account.
void TextanfangZeigen(QLineEdit* feld, QWidget* steuerelement);

// The program's text in an editable combo box, shown from its start.
void KombitextSetzen(QComboBox* c, const QString& text);

// A scroll bar that shows when it has the focus. Qt's styles draw no focus for a scroll
// bar, as scroll bars take none; one set by keys as a slider does, and without a mark a
// keyboard user reaching it by Tab cannot see where the focus went. The mark is a frame
// in the palette's selection colour, as the style marks the focus of the other controls,
// filled in whole pixels so that it stays sharp at any scale.
class tQtRollbalken : public QScrollBar {
  public:
    using QScrollBar::QScrollBar;

  protected:
    void paintEvent(QPaintEvent* e) override {
        QScrollBar::paintEvent(e);
        if (!hasFocus()) return;
        QPainter p(this);
        const QColor farbe = palette().color(QPalette::Highlight);
        const QRect r = rect();
        const int d = std::min({2, r.width() / 4, r.height() / 4});
        if (d < 1) return;
        p.fillRect(QRect(r.left(), r.top(), r.width(), d), farbe);
        p.fillRect(QRect(r.left(), r.bottom() - d + 1, r.width(), d), farbe);
        p.fillRect(QRect(r.left(), r.top() + d, d, r.height() - 2 * d), farbe);
        p.fillRect(QRect(r.right() - d + 1, r.top() + d, d, r.height() - 2 * d), farbe);
    }
};

// A group box or radio group whose title's accelerator leads into the group: to its
// checked radio button, else to the first control that Tab would reach. QGroupBox
// itself goes back to the control last focused in it, which is no longer the checked
// one once the program changed the selection (a window that presets a choice for each
// row the user moves to does so all the time).
class tQtGruppe : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

  protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::Shortcut || isCheckable()) return QGroupBox::event(e);
        if (QWidget* ziel = Einstieg()) ziel->setFocus(Qt::ShortcutFocusReason);
        return true;
    }

  private:
    QWidget* Einstieg() const {
        QWidget* erstes = nullptr;
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (!isAncestorOf(w) || !w->isVisibleTo(this) || !w->isEnabled()) continue;
            // Qt leaves the Tab stop of an exclusive group on the button last focused;
            // the others still take the focus.
            auto* r = qobject_cast<QRadioButton*>(w);
            const Qt::FocusPolicy noetig = r ? Qt::ClickFocus : Qt::TabFocus;
            if ((w->focusPolicy() & noetig) != noetig) continue;
            if (r && r->isChecked()) return w;
            if (!erstes) erstes = w;
        }
        return erstes;
    }
};

// A press of the mouse into an edit or a combo box is the control's click (a window can
// let the user pick its input fields one by one), and a double click with the left
// button its double click (the dialog editor opens the script or list a field names);
// the events themselves go on as usual. An editable combo box's text field, made later,
// is watched as well.
class tKlickfilter : public QObject {
  public:
    tKlickfilter(tSteuerelement& element, QObject* eltern) : QObject(eltern), element_(element) {}
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::MouseButtonPress) element_.BeiKlick();
        if (ereignis->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(ereignis)->button() == Qt::LeftButton) {
            // The handler may open a window and take the control's own away with it.
            QPointer<QObject> bleibt(ziel);
            element_.BeiDoppelklick();
            if (!bleibt) return true;
        }
        // The child is fully made only once it is polished; installing twice is harmless.
        if (ereignis->type() == QEvent::ChildAdded || ereignis->type() == QEvent::ChildPolished) {
            QObject* kind = static_cast<QChildEvent*>(ereignis)->child();
            if (qobject_cast<QLineEdit*>(kind)) kind->installEventFilter(this);
        }
        return QObject::eventFilter(ziel, ereignis);
    }

  private:
    tSteuerelement& element_;
};

}  // namespace km
