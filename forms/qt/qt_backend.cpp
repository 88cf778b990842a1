#include "forms/qt/qt_backend.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QChildEvent>
#include <QEventLoop>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QFileInfo>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLocale>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QBoxLayout>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "forms/access.h"
#include "forms/check_list.h"
#include "forms/key_window.h"
#include "forms/dialogs.h"
#include "forms/layout_fit.h"
#include "forms/qt/qt_access.h"
#include "forms/qt/qt_canvas.h"
#include "forms/qt/qt_design.h"
#include "forms/qt/qt_language.h"
#include "forms/qt/qt_focus.h"
#include "forms/qt/qt_layout.h"
#include "forms/qt/qt_modal.h"
#include "forms/qt/qt_tree.h"
#include "forms/services.h"
#include "forms/tree_view.h"

namespace km {

namespace {

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string S(const QString& text) {
    return text.toUtf8().toStdString();
}

QRect QRechteck(const tRechteck& r) {
    return QRect(r.Left, r.Top, r.Breite(), r.Hoehe());
}

tUmschaltzustand Umschaltung(Qt::KeyboardModifiers m, Qt::MouseButtons knoepfe = Qt::NoButton) {
    tUmschaltzustand u = 0;
    if (m & Qt::ShiftModifier) u |= ssShift;
    if (m & Qt::ControlModifier) u |= ssCtrl;
    if (m & Qt::AltModifier) u |= ssAlt;
    if (m & Qt::MetaModifier) u |= ssMeta;
    if (m & Qt::GroupSwitchModifier) u |= ssAltGr;
    if (knoepfe & Qt::LeftButton) u |= ssLeft;
    if (knoepfe & Qt::RightButton) u |= ssRight;
    if (knoepfe & Qt::MiddleButton) u |= ssMiddle;
    return u;
}

tMaustaste Maustaste(Qt::MouseButton b) {
    if (b == Qt::RightButton) return tMaustaste::mbRight;
    if (b == Qt::MiddleButton) return tMaustaste::mbMiddle;
    return tMaustaste::mbLeft;
}

// The text an '&'-marked caption shows where the widget knows no accelerators.
QString OhneAkzeleratoren(const QString& text) { return Q(SichtbareBeschriftung(S(text))); }

// ---------------------------------------------------------------------------
// The drawing surface of custom-drawn controls and of forms' client areas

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

// ---------------------------------------------------------------------------
// Native side of one control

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
void TextanfangZeigen(QLineEdit* feld, QWidget* steuerelement) {
    if (!feld || feld->hasFocus() || steuerelement->hasFocus()) return;
    const QWidget* fokus = feld->window()->focusWidget();
    if (fokus && (fokus == feld || fokus == steuerelement)) return;
    feld->setCursorPosition(0);
    steuerelement->setProperty("kmTextanfang", true);
}

// The program's text in an editable combo box, shown from its start.
void KombitextSetzen(QComboBox* c, const QString& text) {
    c->setEditText(text);
    TextanfangZeigen(c->lineEdit(), c);
}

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

class tQtNativ : public tNativ {
  public:
    tQtNativ(tSteuerelement& element) : element_(element) {
        QWidget* eltern = ElternWidget();
        switch (element.Art()) {
            case tElementart::Eigen:
                flaeche_ = new tQtFlaeche(&element, eltern);
                widget_ = flaeche_;
                break;
            case tElementart::Formular: {
                auto* fenster = new tQtFenster(static_cast<tFormular*>(&element), eltern);
                fenster_ = fenster;
                flaeche_ = fenster->Innen;
                widget_ = fenster;
                // Files dropped anywhere on the window reach the form (the controls on it
                // take no drops, so the drop travels up to the client area).
                flaeche_->setAcceptDrops(static_cast<tFormular&>(element).DateienAnnehmen);
                break;
            }
            case tElementart::Label: widget_ = new QLabel(eltern); break;
            case tElementart::Button:
            case tElementart::BitBtn: {
                auto* b = new tQtKnopf(eltern);
                QObject::connect(b, &QPushButton::clicked, [this] { element_.BeiKlick(); });
                widget_ = b;
                break;
            }
            case tElementart::Edit: {
                auto* e = new QLineEdit(eltern);
                e->installEventFilter(new tKlickfilter(element, e));
                e->installEventFilter(new tTextanfangFilter(e));
                QObject::connect(e, &QLineEdit::textEdited, [this](const QString& t) {
                    static_cast<tEdit&>(element_).TextVomBenutzer(S(t));
                });
                widget_ = e;
                break;
            }
            case tElementart::Memo: {
                auto* m = new tQtMemo(eltern);
                // Tab moves on to the next control instead of typing a tab character:
                // no memo of the program wants tabs, and one that took them would trap
                // the keyboard user.
                m->setTabChangesFocus(true);
                QObject::connect(m, &QPlainTextEdit::textChanged, [this, m] {
                    if (!stumm_) static_cast<tMemo&>(element_).TextVomBenutzer(S(m->toPlainText()));
                });
                m->Klick = [this] { if (!stumm_) element_.BeiKlick(); };
                m->Doppelklick = [this] { if (!stumm_) element_.BeiDoppelklick(); };
                m->Fokus = [this] { if (!stumm_) element_.BeiFokusErhalt(); };
                widget_ = m;
                break;
            }
            case tElementart::ListBox: {
                const bool checkliste = dynamic_cast<tCheckListBox*>(&element) != nullptr;
                // a check list keeps Qt's first current line: the space bar then ticks it
                tQtListe* liste = checkliste ? nullptr : new tQtListe(eltern);
                if (liste) liste->Element = &static_cast<tListBox&>(element);
                QListWidget* l = liste ? liste : new QListWidget(eltern);
                QObject::connect(l, &QListWidget::currentRowChanged, [this, liste](int zeile) {
                    if (stumm_ || (liste && liste->Fokuswechsel)) return;
                    static_cast<tListenelement&>(element_).AuswahlVomBenutzer(zeile);
                });
                QObject::connect(l, &QListWidget::itemDoubleClicked, [this](QListWidgetItem*) {
                    if (!stumm_) element_.BeiDoppelklick();
                });
                // A check list: the mouse and the space bar change a line's mark natively.
                if (checkliste)
                    QObject::connect(l, &QListWidget::itemChanged, [this, l](QListWidgetItem* eintrag) {
                        if (stumm_) return;
                        static_cast<tCheckListBox&>(element_).MarkierungVomBenutzer(
                            l->row(eintrag), eintrag->checkState() == Qt::Checked);
                    });
                widget_ = l;
                break;
            }
            case tElementart::ComboBox: {
                auto* c = new tQtKombifeld(eltern);
                c->installEventFilter(new tKlickfilter(element, c));
                c->installEventFilter(new tTextanfangFilter(c));
                c->Aufklappen = [this] {
                    if (!stumm_) static_cast<tComboBox&>(element_).AufklappenVomBenutzer();
                };
                // The user's choice: a new entry, and also the entry chosen already (the
                // box may show a typed text meanwhile). Qt reports a change of the index
                // first and then the choice; one choice is reported once.
                QObject::connect(c, &QComboBox::currentIndexChanged, [this](int i) {
                    if (stumm_) return;
                    gemeldeteWahl_ = i;
                    QTimer::singleShot(0, widget_.data(), [this] { gemeldeteWahl_ = -2; });
                    static_cast<tListenelement&>(element_).AuswahlVomBenutzer(i);
                });
                QObject::connect(c, &QComboBox::activated, [this](int i) {
                    const bool gemeldet = gemeldeteWahl_ == i;
                    gemeldeteWahl_ = -2;
                    if (!stumm_ && !gemeldet) static_cast<tListenelement&>(element_).AuswahlVomBenutzer(i);
                });
                // The box's text is the control's caption, whoever set it; the program
                // may have replaced what was reported, so the box is read again.
                QObject::connect(c, &QComboBox::editTextChanged, [this, c](const QString&) {
                    if (stumm_) return;
                    stumm_ = true;
                    element_.BeschriftungSetzen(S(c->currentText()));
                    stumm_ = false;
                });
                widget_ = c;
                break;
            }
            case tElementart::ScrollBar: {
                auto* s = new tQtRollbalken(eltern);
                // Qt's scroll bars take no focus; one that is a tab stop is set by keys.
                s->setFocusPolicy(element_.TabStop ? Qt::StrongFocus : Qt::NoFocus);
                QObject::connect(s, &QScrollBar::actionTriggered, [this, s](int aktion) { Rollen(s, aktion); });
                QObject::connect(s, &QScrollBar::sliderReleased, [this, s] {
                    auto& bar = static_cast<tScrollBar&>(element_);
                    bar.BeiScroll(scPosition, s->sliderPosition());
                    bar.BeiScroll(scEndScroll, bar.Position());
                });
                widget_ = s;
                break;
            }
            case tElementart::CheckBox: {
                auto* c = new QCheckBox(eltern);
                QObject::connect(c, &QCheckBox::clicked, [this] { element_.BeiKlick(); });
                widget_ = c;
                break;
            }
            case tElementart::RadioButton: {
                auto* r = new tQtOption(eltern);
                r->setAutoExclusive(false);  // the layer keeps the group
                QObject::connect(r, &QRadioButton::clicked, [this] { element_.BeiKlick(); });
                widget_ = r;
                break;
            }
            case tElementart::GroupBox:
            case tElementart::RadioGroup: widget_ = new tQtGruppe(eltern); break;
            case tElementart::Shape:
                widget_ = new QWidget(eltern);
                widget_->setAutoFillBackground(true);
                break;
            case tElementart::TreeView: widget_ = QtBaumErzeugen(static_cast<tTreeView&>(element), eltern, &stumm_); break;
            case tElementart::Image: {
                auto* l = new QLabel(eltern);
                l->setScaledContents(true);
                widget_ = l;
                break;
            }
        }
        for (tAenderung a : {tAenderung::Inhalt, tAenderung::Beschriftung, tAenderung::Hinweis, tAenderung::Schrift,
                             tAenderung::Farbe, tAenderung::Aktiviert, tAenderung::Rahmen, tAenderung::Menue,
                             tAenderung::Mindestgroesse, tAenderung::Fuehrung, tAenderung::Grenzen,
                             tAenderung::Sichtbar})
            Aktualisieren(a);
        // The label before this control names it and takes it as buddy (the control has
        // no handle yet, so the label cannot look it up).
        if (tSteuerelement* label = LabelVor(element); label && label->HatHandle() && widget_)
            static_cast<tQtNativ*>(label->Nativ())->LabelPartnerSetzen(&element, widget_.data());
    }

    ~tQtNativ() override {
        if (flaeche_) flaeche_->Element = nullptr;
        if (fenster_) fenster_->Formular = nullptr;
        if (fenster_ && fenster_->Schleife) fenster_->Schleife->quit();
        delete widget_.data();
    }

    QWidget* Widget() const { return widget_.data(); }
    // Where children of this control go.
    QWidget* Innenflaeche() const { return fenster_ ? static_cast<QWidget*>(flaeche_) : widget_.data(); }

    void Aktualisieren(tAenderung a) override {
        QWidget* w = widget_.data();
        if (!w) return;
        const bool stumm = stumm_;
        stumm_ = true;
        switch (a) {
            case tAenderung::Grenzen: Grenzen(); break;
            case tAenderung::Sichtbar:
                if (element_.Art() == tElementart::Formular && element_.Sichtbar()) Grenzen();
                w->setVisible(element_.Sichtbar());
                break;
            case tAenderung::Aktiviert: w->setEnabled(element_.Aktiviert()); break;
            case tAenderung::Beschriftung: Beschriftung(); break;
            case tAenderung::Hinweis: w->setToolTip(element_.HinweisZeigen() ? Q(element_.Hinweis()) : QString()); break;
            case tAenderung::Schrift:
                if (element_.Art() != tElementart::Eigen) w->setFont(QtSchrift(element_.Schrift()));
                if (flaeche_) flaeche_->Leinwand.Schrift = element_.Schrift();
                // A stock control draws its text in the palette's colours, not the font's.
                Farbe();
                break;
            case tAenderung::Farbe: Farbe(); break;
            case tAenderung::Eltern: {
                const bool sichtbar = element_.Sichtbar();
                w->setParent(ElternWidget());
                if (element_.Art() == tElementart::Formular) w->setWindowFlags(Fensterart());
                Grenzen();
                w->setVisible(sichtbar);
                break;
            }
            case tAenderung::Inhalt: Inhalt(); break;
            case tAenderung::Menue: Menue(); break;
            case tAenderung::Fensterzustand: {
                const auto z = static_cast<tFormular&>(element_).Fensterzustand();
                w->setWindowState(z == tFensterzustand::wsMaximized   ? Qt::WindowMaximized
                                  : z == tFensterzustand::wsMinimized ? Qt::WindowMinimized
                                                                      : Qt::WindowNoState);
                break;
            }
            case tAenderung::Rahmen:
                if (element_.Art() == tElementart::Formular) {
                    const bool sichtbar = w->isVisible();
                    w->setWindowFlags(Fensterart());
                    // A single border is fixed: the window keeps the size its bounds give.
                    if (static_cast<tFormular&>(element_).Rahmenstil() == tRahmenstil::bsSingle && w->isWindow()) {
                        Grenzen();
                    } else if (w->isWindow()) {
                        // The window's layout sets its minimum again from the client area's.
                        w->setMinimumSize(0, 0);
                        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                        if (w->layout()) w->layout()->activate();
                    }
                    if (sichtbar) w->show();
                }
                break;
            case tAenderung::Mindestgroesse:
                if (fenster_) QtMindestgroesseSetzen(*fenster_->Innen, static_cast<tFormular&>(element_));
                break;
            case tAenderung::Fuehrung:
                if (fenster_) QtFuehrungSetzen(*fenster_, static_cast<tFormular&>(element_));
                break;
        }
        stumm_ = stumm;
    }

    tCanvas* Canvas() override { return flaeche_ ? &flaeche_->Leinwand : nullptr; }

    void Ungueltig(const tRechteck& r) override {
        if (flaeche_) flaeche_->NeuAnfordern(QRechteck(r));
    }

    void FokusSetzen() override {
        QWidget* w = Innenflaeche();
        if (!w) return;
        if (w->window()->isVisible()) w->window()->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }

    bool HatFokus() const override {
        QWidget* w = Innenflaeche();
        return w && w->hasFocus();
    }

    void NachVorne() override {
        if (widget_) {
            widget_->raise();
            if (widget_->isWindow() && widget_->isVisible()) widget_->activateWindow();
        }
    }

    void NachHinten() override {
        if (widget_) widget_->lower();
    }

    void Anheben() override {
        if (widget_) widget_->raise();
    }

    void ModalAusfuehren() override {
        if (!fenster_) return;
        auto& form = static_cast<tFormular&>(element_);
        // Qt takes a window's modality when it is shown and lifts the block on the other
        // windows only when a window that is modal at that moment hides: the modality
        // changes only while the window is hidden, in both directions.
        if (fenster_->windowModality() != Qt::ApplicationModal) {
            fenster_->hide();
            fenster_->setWindowModality(Qt::ApplicationModal);
        }
        fenster_->show();
        QPointer<tQtFenster> fenster(fenster_);
        if (form.ModalResult() == mrNone) {
            QEventLoop schleife;
            fenster_->Schleife = &schleife;
            schleife.exec(QEventLoop::DialogExec);
        }
        if (fenster) {
            fenster->Schleife = nullptr;
            fenster->hide();
            fenster->setWindowModality(Qt::NonModal);
            NachModalemFenster();
        }
    }

    void ModalBeenden() override {
        if (fenster_ && fenster_->Schleife) fenster_->Schleife->quit();
    }

    void PopupZeigen(tMenuepunkt& menue, tPunkt position) override {
        QWidget* w = Innenflaeche();
        if (!w) return;
        // The chosen item is clicked after the menu's loop has ended: a command that
        // closes the window must not delete the menu while it still runs. Nothing of
        // this native is used after the loop, which may have freed it.
        tMenuepunkt* gewaehlt = nullptr;
        const tHandle element = element_.Handle();
        QPointer<QMenu> popup = new QMenu(w);
        popup->setAccessibleName(QStringLiteral("Kontextmen\u00fc"));
        MenueAufbauen(popup, menue, &gewaehlt);
        popup->exec(w->mapToGlobal(QPoint(position.X, position.Y)));
        delete popup.data();
        if (gewaehlt && ElementZuHandle(element)) gewaehlt->Klick();
    }

  private:
    QWidget* ElternWidget() const {
        tSteuerelement* e = element_.Eltern();
        if (!e || !e->Nativ()) return nullptr;
        return static_cast<tQtNativ*>(e->Nativ())->Innenflaeche();
    }

    Qt::WindowFlags Fensterart() const {
        const auto& f = static_cast<const tFormular&>(element_);
        if (f.Eltern()) return Qt::Widget;
        const Qt::WindowFlags oben = f.ObenBleiben() ? Qt::WindowStaysOnTopHint : Qt::WindowFlags();
        if (f.Rahmenstil() == tRahmenstil::bsDialog || f.NurSystemmenue)
            return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | oben;
        return Qt::Window | oben;
    }

    void Grenzen() {
        QWidget* w = widget_.data();
        const int zusatz = fenster_ ? fenster_->MenueHoehe(element_.Breite()) : 0;
        if (element_.Art() == tElementart::Formular && w->isWindow() &&
            static_cast<tFormular&>(element_).Rahmenstil() == tRahmenstil::bsSingle)
            w->setFixedSize(element_.Breite(), element_.Hoehe() + zusatz);
        QPoint ort(element_.Links(), element_.Oben());
        if (w->isWindow()) ort = QtFensterortMitRahmen(*w, ort);
        w->setGeometry(ort.x(), ort.y(), element_.Breite(), element_.Hoehe() + zusatz);
        // A message symbol is drawn as large as its label.
        if (element_.Art() == tElementart::Label && static_cast<tLabel&>(element_).Meldungssymbol >= 0)
            Beschriftung();
    }

    void Beschriftung() {
        QWidget* w = widget_.data();
        const QString text = Q(element_.Beschriftung());
        switch (element_.Art()) {
            case tElementart::Formular: w->setWindowTitle(text); break;
            case tElementart::Label: {
                auto* l = static_cast<QLabel*>(w);
                const auto& e = static_cast<tLabel&>(element_);
                l->setTextFormat(Qt::PlainText);
                l->setWordWrap(e.WordWrap);
                l->setAlignment((e.Rechtsbuendig ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
                if (e.Meldungssymbol >= 0) {
                    // The symbol a message box of the desktop shows for the kind, as
                    // large as the label, sharp at any scale.
                    static constexpr QStyle::StandardPixmap symbole[] = {
                        QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                        QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion};
                    const int i = std::min<int>(e.Meldungssymbol, 3);
                    const int seite = std::max(1, std::min(l->width(), l->height()));
                    l->setPixmap(l->style()->standardIcon(symbole[i], nullptr, l).pixmap(QSize(seite, seite),
                                                                                      l->devicePixelRatioF()));
                    l->setAccessibleName(Q(e.Hinweis()));
                    break;
                }
                tSteuerelement* partner = LabelPartner(element_);
                LabelPartnerSetzen(partner, partner && partner->HatHandle()
                                                ? static_cast<tQtNativ*>(partner->Nativ())->Widget()
                                                : nullptr);
                break;
            }
            case tElementart::Button:
            case tElementart::BitBtn: static_cast<QPushButton*>(w)->setText(text); break;
            case tElementart::Edit: {
                auto* feld = static_cast<QLineEdit*>(w);
                const bool rechts = static_cast<tEdit&>(element_).Rechtsbuendig;
                feld->setAlignment((rechts ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
                if (feld->text() != text) {
                    feld->setText(text);
                    TextanfangZeigen(feld, feld);
                }
                break;
            }
            case tElementart::CheckBox:
            case tElementart::RadioButton: static_cast<QAbstractButton*>(w)->setText(text); break;
            case tElementart::ComboBox: {
                auto* c = static_cast<QComboBox*>(w);
                if (c->isEditable() && c->currentText() != text) KombitextSetzen(c, text);
                break;
            }
            // The title keeps its '&': the letter shows underlined and Alt with it enters the group.
            case tElementart::GroupBox:
            case tElementart::RadioGroup: static_cast<QGroupBox*>(w)->setTitle(text); break;
            default: break;
        }
        if (element_.Art() != tElementart::Eigen) ZugangsnameSetzen(w, element_);
    }

    // The control the label stands before is its buddy: the label's accelerator focuses
    // it, and the label's text names it. Without one the label shows no accelerator.
    void LabelPartnerSetzen(tSteuerelement* partner, QWidget* buddy) {
        auto* l = static_cast<QLabel*>(widget_.data());
        const auto& e = static_cast<tLabel&>(element_);
        const QString text = Q(e.Beschriftung());
        l->setBuddy(buddy);
        l->setText(e.ShowAccelChar && !buddy ? OhneAkzeleratoren(text) : text);
        if (buddy && partner) ZugangsnameSetzen(buddy, *partner);
    }

    void Farbe() {
        QWidget* w = widget_.data();
        if (element_.Art() == tElementart::Shape) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, QtFarbe(static_cast<tShape&>(element_).Pinselfarbe(), true));
            w->setPalette(p);
            return;
        }
        if (flaeche_) {
            flaeche_->NeuAnfordern(flaeche_->rect());
            return;
        }
        const tFarbe grund = element_.Farbe();
        const tFarbe schrift = element_.Schrift().Farbe;
        if (grund == clDefault && schrift == clDefault) {
            if (eigeneFarbe_) {
                // Back to the default: the widget takes its colours from its parent again.
                w->setPalette(QPalette());
                eigeneFarbe_ = false;
            }
            return;
        }
        // Built afresh from both colours: a role not set here follows the parent, so
        // either colour can go back to the default while the other stays.
        QPalette p;
        if (grund != clDefault) {
            p.setColor(QPalette::Window, QtFarbe(grund, true));
            p.setColor(QPalette::Base, QtFarbe(grund, true));
        }
        if (schrift != clDefault) {
            // The text roles of labels and boxes, of fields and lists, and of buttons.
            // A disabled control keeps the style's disabled text.
            const QColor c = QtFarbe(schrift, false);
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
                for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                    p.setColor(g, r, c);
        }
        w->setPalette(p);
        eigeneFarbe_ = true;
    }

    void Inhalt() {
        QWidget* w = widget_.data();
        switch (element_.Art()) {
            case tElementart::ScrollBar: {
                auto* s = static_cast<QScrollBar*>(w);
                const auto& b = static_cast<tScrollBar&>(element_);
                s->setOrientation(b.Kind() == tScrollBarKind::sbHorizontal ? Qt::Horizontal : Qt::Vertical);
                // Qt turns the keys of a scroll bar round; one set as a slider moves right
                // with the right arrow, as a slider does.
                if (b.TabStop && b.Kind() == tScrollBarKind::sbHorizontal) s->setInvertedControls(false);
                s->setRange(b.Min(), b.HoechstePosition());
                s->setPageStep(std::max(1, b.PageSize()));
                s->setSingleStep(std::max(1, b.SmallChange));
                s->setValue(b.Position());
                break;
            }
            case tElementart::CheckBox:
            case tElementart::RadioButton:
                static_cast<QAbstractButton*>(w)->setChecked(static_cast<tCheckBox&>(element_).Markiert());
                break;
            case tElementart::Button:
            case tElementart::BitBtn:
                static_cast<QPushButton*>(w)->setDefault(static_cast<tButton&>(element_).Standard());
                break;
            case tElementart::RadioGroup: Optionsgruppe(); break;
            case tElementart::Image:
                static_cast<QLabel*>(w)->setPixmap(QPixmap(Q(static_cast<tImage&>(element_).Datei())));
                break;
            case tElementart::ListBox: {
                auto* l = static_cast<QListWidget*>(w);
                if (auto* c = dynamic_cast<tCheckListBox*>(&element_)) {
                    CheckListeFuellen(*l, *c);
                    break;
                }
                const auto& e = static_cast<tListenelement&>(element_);
                l->clear();
                for (const auto& t : e.Eintraege) l->addItem(Q(t));
                l->setCurrentRow(e.ItemIndex);
                break;
            }
            case tElementart::ComboBox: {
                auto* c = static_cast<QComboBox*>(w);
                const auto& e = static_cast<tComboBox&>(element_);
                c->clear();
                for (const auto& t : e.Eintraege) c->addItem(Q(t));
                const bool warEditierbar = c->isEditable();
                c->setEditable(e.Stil != tComboBoxStil::csDropDownList);
                if (c->isEditable() && !warEditierbar) EditfeldAnbinden(c);
                c->setCurrentIndex(e.ItemIndex);
                // Refilling the list must not replace the text the control holds.
                if (c->isEditable()) KombitextSetzen(c, Q(e.Beschriftung()));
                break;
            }
            case tElementart::TreeView: QtBaumAbgleichen(w, static_cast<tTreeView&>(element_)); break;
            case tElementart::Memo: {
                QString text;
                for (const auto& z : static_cast<tMemo&>(element_).Zeilen) {
                    if (!text.isEmpty()) text += '\n';
                    text += Q(z);
                }
                static_cast<QPlainTextEdit*>(w)->setPlainText(text);
                break;
            }
            default: break;
        }
    }

    // A check list's lines, marks and enabled lines. Lines are kept when their number
    // stays: a handler of a mark change may set marks while Qt still holds the line.
    static void CheckListeFuellen(QListWidget& l, const tCheckListBox& c) {
        if (l.count() != c.Anzahl()) {
            l.clear();
            for (std::int32_t i = 0; i < c.Anzahl(); ++i) l.addItem(QString());
        }
        for (std::int32_t i = 0; i < c.Anzahl(); ++i) {
            QListWidgetItem* eintrag = l.item(i);
            const QString text = Q(c.Eintraege[static_cast<std::size_t>(i)]);
            if (eintrag->text() != text) eintrag->setText(text);
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
            if (c.EintragAktiviert(i)) flags |= Qt::ItemIsEnabled;
            if (eintrag->flags() != flags) eintrag->setFlags(flags);
            const Qt::CheckState zustand = c.Markiert(i) ? Qt::Checked : Qt::Unchecked;
            // A new line holds no check state at all, which reads as unchecked: without
            // one set, the view draws no box and neither click nor space bar can tick it.
            if (!eintrag->data(Qt::CheckStateRole).isValid() || eintrag->checkState() != zustand)
                eintrag->setCheckState(zustand);
        }
        if (l.currentRow() != c.ItemIndex) l.setCurrentRow(c.ItemIndex);
    }

    // A radio group's items as radio buttons in the box, filling its columns from top
    // to bottom; a click selects the item.
    void Optionsgruppe() {
        auto* box = static_cast<QGroupBox*>(widget_.data());
        const auto& e = static_cast<tListenelement&>(element_);
        const auto* rg = dynamic_cast<const tRadioGroup*>(&element_);
        const int spalten = rg ? std::clamp(rg->Spalten, 1, 9) : 1;
        auto* anordnung = qobject_cast<QGridLayout*>(box->layout());
        if (!anordnung) anordnung = new QGridLayout(box);
        // An exclusive group: the arrow keys check the next item and stay in the group.
        auto* gruppe = box->findChild<QButtonGroup*>();
        if (!gruppe) gruppe = new QButtonGroup(box);
        const QList<QRadioButton*> alte = box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        if (alte.size() != static_cast<qsizetype>(e.Eintraege.size()) || spalten != optionsspalten_) {
            for (QRadioButton* r : alte) delete r;
            optionsspalten_ = spalten;
            const int anzahl = static_cast<int>(e.Eintraege.size());
            const int zeilen = std::max(1, (anzahl + spalten - 1) / spalten);
            for (int i = 0; i < anzahl; ++i) {
                auto* r = new QRadioButton(box);
                gruppe->addButton(r);
                QObject::connect(r, &QRadioButton::clicked, [this, i] {
                    if (stumm_) return;
                    static_cast<tListenelement&>(element_).AuswahlVomBenutzer(i);
                    Optionsgruppe();
                });
                anordnung->addWidget(r, i % zeilen, i / zeilen);
            }
            for (int sp = 0; sp < 9; ++sp) anordnung->setColumnStretch(sp, sp < spalten ? 1 : 0);
        }
        const QList<QRadioButton*> knoepfe = box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        // The layer may hold no selection, which an exclusive group cannot show.
        gruppe->setExclusive(false);
        for (qsizetype i = 0; i < knoepfe.size(); ++i) {
            knoepfe[i]->setText(Q(e.Eintraege[static_cast<std::size_t>(i)]));
            knoepfe[i]->setAccessibleName(OhneAkzeleratoren(knoepfe[i]->text()));
            knoepfe[i]->setChecked(i == e.ItemIndex);
        }
        gruppe->setExclusive(true);
        // Tab enters an exclusive group at its checked item (without one, at its first),
        // and the arrow keys check the next item only from a checked one. Qt moves the
        // Tab stop only to the item last focused, so that Tab came in at the first item
        // and the arrows then only moved the focus.
        const qsizetype tabstopp = e.ItemIndex >= 0 && e.ItemIndex < knoepfe.size() ? e.ItemIndex : 0;
        for (qsizetype i = 0; i < knoepfe.size(); ++i) {
            const Qt::FocusPolicy p = knoepfe[i]->focusPolicy();
            knoepfe[i]->setFocusPolicy(i == tabstopp ? Qt::FocusPolicy(p | Qt::TabFocus)
                                                     : Qt::FocusPolicy(p & ~Qt::TabFocus));
        }
    }

    // One shown item of the menu bar and the action made for it.
    struct tMenuebild {
        const tMenuepunkt* Punkt;
        std::string Beschriftung;
        bool Untermenue;
        QPointer<QAction> Aktion;
    };

    // The shown items of the menu in the order the bar is built from them.
    static void MenuepunkteSammeln(const tMenuepunkt& punkt, std::vector<const tMenuepunkt*>& punkte) {
        for (const tMenuepunkt* u : punkt.Unterpunkte()) {
            if (!u->Sichtbar) continue;
            punkte.push_back(u);
            MenuepunkteSammeln(*u, punkte);
        }
    }

    // The bar still shows these very items under these captions: only their states changed.
    bool MenueGleichGebaut(const tMenuepunkt& wurzel) const {
        if (&wurzel != menuewurzel_) return false;
        std::vector<const tMenuepunkt*> punkte;
        MenuepunkteSammeln(wurzel, punkte);
        if (punkte.size() != menuebild_.size()) return false;
        for (std::size_t i = 0; i < punkte.size(); ++i) {
            const tMenuebild& b = menuebild_[i];
            if (b.Punkt != punkte[i] || !b.Aktion || b.Beschriftung != punkte[i]->Beschriftung ||
                b.Untermenue != !punkte[i]->Unterpunkte().empty())
                return false;
        }
        return true;
    }

    // A window's menu bar clicks its items at once; a popup (`wahl` given) only notes the
    // chosen one. `bild` collects the bar's items with their actions.
    void MenueAufbauen(QWidget* ziel, tMenuepunkt& punkt, tMenuepunkt** wahl = nullptr,
                       std::vector<tMenuebild>* bild = nullptr) {
        for (tMenuepunkt* u : punkt.Unterpunkte()) {
            if (!u->Sichtbar) continue;
            QAction* aktion = nullptr;
            const std::size_t stelle = bild ? bild->size() : 0;
            if (bild) bild->push_back({u, u->Beschriftung, !u->Unterpunkte().empty(), nullptr});
            if (!u->Unterpunkte().empty()) {
                auto* untermenue = new QMenu(Q(u->Beschriftung), ziel);
                MenueAufbauen(untermenue, *u, wahl, bild);
                aktion = untermenue->menuAction();
            } else if (u->Beschriftung == "-") {
                aktion = new QAction(ziel);
                aktion->setSeparator(true);
            } else {
                aktion = new QAction(Q(u->Beschriftung), ziel);
                const tHandle fenster = element_.Handle();
                if (wahl) {
                    QObject::connect(aktion, &QAction::triggered, [u, wahl] { *wahl = u; });
                } else {
                    QObject::connect(aktion, &QAction::triggered, [u, fenster] {
                        // The item is looked up anew: the window (and its menu) may be gone.
                        auto* f = dynamic_cast<tFormular*>(ElementZuHandle(fenster));
                        if (f && f->Menue()) u->Klick();
                    });
                }
                aktion->setCheckable(u->Markiert);
                aktion->setChecked(u->Markiert);
            }
            aktion->setEnabled(u->Aktiviert);
            if (bild) (*bild)[stelle].Aktion = aktion;
            ziel->addAction(aktion);
        }
    }

    void Menue() {
        if (!fenster_) return;
        auto& form = static_cast<tFormular&>(element_);
        // An owner that only enabled, disabled or checked items (an editor does so while
        // the user marks text or types) keeps its bar: a menu the user has open stays open
        // and shows the new states, and no menu is built anew for it.
        if (form.Menue() && MenueGleichGebaut(*form.Menue())) {
            for (const tMenuebild& b : menuebild_) {
                b.Aktion->setEnabled(b.Punkt->Aktiviert);
                if (!b.Untermenue && !b.Aktion->isSeparator()) {
                    b.Aktion->setCheckable(b.Punkt->Markiert);
                    b.Aktion->setChecked(b.Punkt->Markiert);
                }
            }
            return;
        }
        // The client area keeps its size and the window takes the bar's height on or off;
        // in a shown window the bar coming or going resizes the client area at once.
        const std::int32_t breite = form.Breite(), hoehe = form.Hoehe();
        fenster_->Menueleiste->clear();
        menuebild_.clear();
        menuewurzel_ = form.Menue();
        if (form.Menue()) MenueAufbauen(fenster_->Menueleiste, *form.Menue(), nullptr, &menuebild_);
        fenster_->Menueleiste->setVisible(form.Menue() != nullptr);
        if (form.Breite() != breite || form.Hoehe() != hoehe)
            form.GrenzenSetzen(form.Links(), form.Oben(), breite, hoehe);
        Grenzen();
    }

    void Rollen(QScrollBar* s, int aktion) {
        std::int32_t code = -1;
        switch (aktion) {
            case QAbstractSlider::SliderSingleStepAdd: code = scLineDown; break;
            case QAbstractSlider::SliderSingleStepSub: code = scLineUp; break;
            case QAbstractSlider::SliderPageStepAdd: code = scPageDown; break;
            case QAbstractSlider::SliderPageStepSub: code = scPageUp; break;
            case QAbstractSlider::SliderToMinimum: code = scTop; break;
            case QAbstractSlider::SliderToMaximum: code = scBottom; break;
            case QAbstractSlider::SliderMove: code = scTrack; break;
            default: return;
        }
        auto& bar = static_cast<tScrollBar&>(element_);
        const bool stumm = stumm_;
        stumm_ = true;
        bar.BeiScroll(code, s->sliderPosition());
        // The hook may have changed the position; the bar follows the layer.
        s->setSliderPosition(bar.Position());
        stumm_ = stumm;
    }

    // The edit field of an editable combo box, once it is made. Only what the user types
    // there is typing: the text Qt puts in for a chosen entry is the choice, reported as
    // such, and the program decides what the field shows while the user types, so Qt's
    // completion of the typed start to an entry stays off.
    void EditfeldAnbinden(QComboBox* c) {
        c->setCompleter(nullptr);
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, [this, c](const QString&) {
            if (!stumm_) static_cast<tComboBox&>(element_).TextVomBenutzer(S(c->currentText()));
        });
    }

    tSteuerelement& element_;
    QPointer<QWidget> widget_;
    tQtFlaeche* flaeche_ = nullptr;
    tQtFenster* fenster_ = nullptr;
    // What the window's menu bar was last built from.
    const tMenuepunkt* menuewurzel_ = nullptr;
    std::vector<tMenuebild> menuebild_;
    bool stumm_ = false;
    // The entry whose change of index was just reported; -2 for none.
    int gemeldeteWahl_ = -2;
    bool eigeneFarbe_ = false;  // the control was given a colour of its own
    int optionsspalten_ = 0;    // columns the radio buttons were laid out in
};

// ---------------------------------------------------------------------------

class tQtZeitgeber : public tZeitgeberNativ {
  public:
    explicit tQtZeitgeber(tVuvurTimer& zeitgeber) {
        QObject::connect(&timer_, &QTimer::timeout, [&zeitgeber] { zeitgeber.BeiZeitgeber(); });
    }
    void Einstellen(bool aktiv, std::int32_t intervallMs) override {
        if (timer_.interval() != intervallMs) timer_.setInterval(intervallMs);
        if (aktiv && !timer_.isActive()) timer_.start();
        if (!aktiv) timer_.stop();
    }

  private:
    QTimer timer_;
};

const QEvent::Type NachrichtEreignistyp = static_cast<QEvent::Type>(QEvent::registerEventType());

class tNachrichtEreignis : public QEvent {
  public:
    tNachrichtEreignis(tHandle fenster, const tNachricht& n) : QEvent(NachrichtEreignistyp), Fenster(fenster), Nachricht(n) {}
    tHandle Fenster;
    tNachricht Nachricht;
};

// The accessible interface of our custom-drawn surfaces (the editor's among them).
QAccessibleInterface* Flaechenfabrik(const QString&, QObject* objekt) {
    auto* f = dynamic_cast<tQtFlaeche*>(objekt);
    if (!f) return nullptr;
    QPointer<tQtFlaeche> flaeche(f);
    return FlaechenzugangErzeugen(f, [flaeche]() -> tSteuerelement* { return flaeche ? flaeche->Element : nullptr; });
}

class tZusteller : public QObject {
  protected:
    void customEvent(QEvent* e) override {
        if (e->type() != NachrichtEreignistyp) return;
        auto* n = static_cast<tNachrichtEreignis*>(e);
        // A window gone since the message was posted is not found: the message is dropped.
        NachrichtZustellen(n->Fenster, n->Nachricht);
    }
};

}  // namespace

QWidget* QtWidgetVon(const tSteuerelement& element) {
    auto* n = dynamic_cast<tQtNativ*>(element.Nativ());
    return n ? n->Widget() : nullptr;
}

QWidget* QtInnenflaecheVon(const tSteuerelement& element) {
    auto* n = dynamic_cast<tQtNativ*>(element.Nativ());
    return n ? n->Innenflaeche() : nullptr;
}

tFormular* QtFormularVon(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* f = dynamic_cast<tQtFenster*>(w)) return f->Formular;
    return nullptr;
}

// ---------------------------------------------------------------------------

QColor QtFarbe(tFarbe farbe, bool hintergrund) {
    const QPalette p = QApplication::palette();
    if (farbe == clDefault || farbe == clNone) return hintergrund ? p.base().color() : p.text().color();
    if (IstSystemfarbe(farbe)) {
        switch (farbe) {
            case clWindow: return p.base().color();
            case clWindowText: return p.text().color();
            case clHighlight: return p.highlight().color();
            case clHighlightText: return p.highlightedText().color();
            case clBtnFace: return p.button().color();
            case clBtnText: return p.buttonText().color();
            case clInfoBk: return p.toolTipBase().color();
            case clForm: return p.window().color();
            default: return hintergrund ? p.window().color() : p.windowText().color();
        }
    }
    return QColor(RotAnteil(farbe), GruenAnteil(farbe), BlauAnteil(farbe));
}

QFont QtSchrift(const tSchrift& s) {
    QFont f = QApplication::font();
    if (s.Name != "default" && !s.Name.empty()) f.setFamily(Q(s.Name));
    if (s.FesteBreite) f.setStyleHint(QFont::Monospace);
    if (s.Groesse > 0) f.setPointSize(s.Groesse);
    f.setBold(s.Fett);
    f.setItalic(s.Kursiv);
    f.setUnderline(s.Unterstrichen);
    f.setStrikeOut(s.Durchgestrichen);
    return f;
}

std::uint16_t QtTasteZuVirtuell(int k, bool ziffernblock) {
    if (ziffernblock && k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<std::uint16_t>(VK_NUMPAD0 + (k - Qt::Key_0));
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<std::uint16_t>(k);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<std::uint16_t>(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<std::uint16_t>(VK_F1 + (k - Qt::Key_F1));
    if (ziffernblock) {
        switch (k) {
            case Qt::Key_Asterisk: return VK_MULTIPLY;
            case Qt::Key_Plus: return VK_ADD;
            case Qt::Key_Minus: return VK_SUBTRACT;
            case Qt::Key_Slash: return VK_DIVIDE;
            case Qt::Key_Comma:
            case Qt::Key_Period: return VK_DECIMAL;
            default: break;
        }
    }
    switch (k) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Clear: return VK_CLEAR;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Alt: return VK_MENU;
        case Qt::Key_Pause: return VK_PAUSE;
        case Qt::Key_CapsLock: return VK_CAPITAL;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Select: return VK_SELECT;
        case Qt::Key_Print: return VK_SNAPSHOT;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Help: return VK_HELP;
        case Qt::Key_Menu: return VK_APPS;
        case Qt::Key_Meta: return VK_LWIN;
        case Qt::Key_NumLock: return VK_NUMLOCK;
        case Qt::Key_ScrollLock: return VK_SCROLL;
        default: break;
    }
    // Printable keys: the key of the German keyboard that types the character.
    if (k > 0 && k < 0x110000) return TasteFuerZeichen(static_cast<char32_t>(k));
    return 0;
}

tTastenereignis QtTastenereignis(const QKeyEvent& e) {
    tTastenereignis t;
    const int k = e.key();
    t.ToteTaste = k >= Qt::Key_Dead_Grave && k <= Qt::Key_Dead_Longsolidusoverlay;
    t.AltGr = (e.modifiers() & Qt::GroupSwitchModifier) || k == Qt::Key_AltGr;
    t.Umschalt = static_cast<tUmschaltzustand>(Umschaltung(e.modifiers()) & ~ssAltGr);
    t.Text = S(e.text());
    if (!t.ToteTaste && k != Qt::Key_AltGr) t.Taste = QtTasteZuVirtuell(k, (e.modifiers() & Qt::KeypadModifier) != 0);
    return t;
}

// ---------------------------------------------------------------------------

namespace {

// The program's switch for hints covers every window: a tooltip event is dropped while
// it is off, whatever hint the control carries.
class tHinweisfilter : public QObject {
  public:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::ToolTip && !Anwendung.HinweiseAn) return true;
        return QObject::eventFilter(ziel, ereignis);
    }
};

}  // namespace

tQtFensterschicht::tQtFensterschicht() {
    zusteller_ = new tZusteller();
    vorherige_ = Fensterschicht;
    vorherigerPiepser_ = Piepser;
    Fensterschicht = this;
    Piepser = this;
    druckschicht_ = std::make_unique<tQtDruckschicht>();
    DruckerlisteAktualisieren();
    QAccessible::installFactory(Flaechenfabrik);
    ArbeitsfensterVerfolgen(zusteller_);
    hinweisfilter_ = new tHinweisfilter();
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(hinweisfilter_);
    entwurfsschicht_ = QtEntwurfsschichtErzeugen();
    vorherigeEntwurfsschicht_ = Entwurfsschicht;
    Entwurfsschicht = entwurfsschicht_.get();
}

tQtFensterschicht::~tQtFensterschicht() {
    Entwurfsschicht = vorherigeEntwurfsschicht_;
    entwurfsschicht_.reset();
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(hinweisfilter_);
    delete hinweisfilter_;
    QAccessible::removeFactory(Flaechenfabrik);
    druckschicht_.reset();
    Fensterschicht = vorherige_;
    Piepser = vorherigerPiepser_;
    delete zusteller_;
}

std::unique_ptr<tNativ> tQtFensterschicht::NativErzeugen(tSteuerelement& element) {
    return std::make_unique<tQtNativ>(element);
}

std::unique_ptr<tZeitgeberNativ> tQtFensterschicht::ZeitgeberErzeugen(tVuvurTimer& zeitgeber) {
    return std::make_unique<tQtZeitgeber>(zeitgeber);
}

tPunkt tQtFensterschicht::Bildschirmgroesse() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {1024, 768};
    return {s->size().width(), s->size().height()};
}

tRechteck tQtFensterschicht::Arbeitsbereich() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return tFensterschicht::Arbeitsbereich();
    const QRect r = s->availableGeometry();
    return RechteckAus(r.x(), r.y(), r.width(), r.height());
}

namespace {

// The frame the window system draws around our windows. A window has its frame once
// it is shown; the window manager gives all of ours the same, so a window yet to be
// shown takes that of one that shows. Before the first shows, a platform that knows
// the frame beforehand tells it for the window itself.
QMargins Fensterrahmen(QWidget* fenster) {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowHandle() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
            !(w->windowFlags() & Qt::FramelessWindowHint))
            if (const QMargins m = w->windowHandle()->frameMargins(); !m.isNull()) return m;
    if (!fenster || !fenster->isWindow()) return {};
    fenster->winId();
    return fenster->windowHandle() ? fenster->windowHandle()->frameMargins() : QMargins();
}

}  // namespace

tRechteck tQtFensterschicht::Rahmenbreiten(const tFormular& f) {
    QWidget* w = QtWidgetVon(f);
    const QMargins m = Fensterrahmen(w ? w->window() : nullptr);
    // The menu bar lies within the window above the client area: the window is as much
    // higher than the form's client height.
    auto* fenster = dynamic_cast<tQtFenster*>(w);
    const int menue = fenster ? fenster->MenueHoehe(f.Breite()) : 0;
    // A shown window the window system made larger than the form asked for (never below
    // what its menu bar and layout need) reaches as much further right and down.
    const int breiter = w && w->isVisible() ? std::max(0, w->width() - f.Breite()) : 0;
    const int hoeher = w && w->isVisible() ? std::max(0, w->height() - menue - f.Hoehe()) : 0;
    return {m.left(), m.top(), m.right() + breiter, m.bottom() + menue + hoeher};
}

std::int32_t tQtFensterschicht::BildschirmDpi() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? static_cast<std::int32_t>(s->logicalDotsPerInch() + 0.5) : 96;
}

tUmschaltzustand tQtFensterschicht::Umschalttasten() {
    return Umschaltung(QGuiApplication::queryKeyboardModifiers());
}

tPunkt tQtFensterschicht::Mausposition() {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void tQtFensterschicht::Piepton(std::int32_t, std::int32_t) {
    QApplication::beep();
}

std::int32_t tQtFensterschicht::TextBreite(const tSchrift& schrift, std::string_view utf8) {
    return QFontMetrics(QtSchrift(schrift)).horizontalAdvance(Q(utf8));
}

std::int32_t tQtFensterschicht::TextHoehe(const tSchrift& schrift, std::string_view) {
    return QFontMetrics(QtSchrift(schrift)).height();
}

namespace {

// The window a message box or one of Qt's dialogs opens over: the active one, else the
// one the layer's own dialogs take when the window system names none (at start-up,
// just after another dialog closed): the last active window, the main window. Without
// an owner Qt centres the box on the screen, away from the window it speaks of.
QWidget* Dialogbesitzer() {
    if (QWidget* w = QApplication::activeWindow()) return w;
    for (tFormular* f : {ZuletztAktivesFenster(), Anwendung.Hauptformular})
        if (f && f->Sichtbar())
            if (QWidget* w = QtWidgetVon(*f)) return w->window();
    return nullptr;
}

}  // namespace

std::int32_t tQtFensterschicht::MeldungZeigen(const tMeldung& m) {
    // For unattended runs and tests: with KM_MELDUNGEN_STANDARDKNOPF=1 no box is shown;
    // its text goes to the error output and it is answered with its default button (the
    // first one when it names none), as a user pressing Enter would.
    // With "nein" a box that offers "Nein" is answered with it.
    const QString unbeaufsichtigt = qEnvironmentVariable("KM_MELDUNGEN_STANDARDKNOPF");
    if (unbeaufsichtigt == QStringLiteral("1") || unbeaufsichtigt == QStringLiteral("nein")) {
        std::fprintf(stderr, "Meldung: %s: %s\n", m.Titel.c_str(), m.Text.c_str());
        std::fflush(stderr);
        if (m.Knoepfe.empty()) return mrCancel;
        if (unbeaufsichtigt == QStringLiteral("nein"))
            for (const auto& k : m.Knoepfe)
                if (k.Ergebnis == mrNo) return mrNo;
        const bool gueltig = m.Standardknopf >= 0 && static_cast<std::size_t>(m.Standardknopf) < m.Knoepfe.size();
        return m.Knoepfe[gueltig ? static_cast<std::size_t>(m.Standardknopf) : 0].Ergebnis;
    }
    QMessageBox box(Dialogbesitzer());
    switch (m.Art) {
        case tMeldungsart::mtWarning: box.setIcon(QMessageBox::Warning); break;
        case tMeldungsart::mtError: box.setIcon(QMessageBox::Critical); break;
        case tMeldungsart::mtInformation: box.setIcon(QMessageBox::Information); break;
        case tMeldungsart::mtConfirmation: box.setIcon(QMessageBox::Question); break;
        case tMeldungsart::mtCustom: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setWindowTitle(Q(m.Titel));
    box.setTextFormat(Qt::PlainText);
    box.setText(Q(m.Text));
    std::vector<std::pair<QAbstractButton*, std::int32_t>> knoepfe;
    for (const auto& k : m.Knoepfe) {
        const auto rolle = k.Ergebnis == mrCancel ? QMessageBox::RejectRole
                           : (k.Ergebnis == mrNo ? QMessageBox::NoRole : QMessageBox::AcceptRole);
        QPushButton* b = box.addButton(Q(k.Beschriftung), rolle);
        knoepfe.emplace_back(b, k.Ergebnis);
        if (k.Ergebnis == mrCancel) box.setEscapeButton(b);
    }
    if (m.Standardknopf >= 0 && static_cast<std::size_t>(m.Standardknopf) < knoepfe.size())
        box.setDefaultButton(static_cast<QPushButton*>(knoepfe[static_cast<std::size_t>(m.Standardknopf)].first));
    box.exec();
    NachModalemFenster();
    for (const auto& [knopf, ergebnis] : knoepfe)
        if (box.clickedButton() == knopf) return ergebnis;
    return mrCancel;
}

namespace {

// The file dialog's sizes and dates in the program's language: Qt's file list writes
// them in the machine's locale ("17 Dec 2026", "457 bytes" under LANG=C) while every
// other text of the dialog is German. The program's locale (SpracheAnwenden) writes
// them instead.
class tDateilisteImProgrammgebiet : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        auto* dateien = qobject_cast<QFileSystemModel*>(sourceModel());
        if (dateien && role == Qt::DisplayRole && (index.column() == 1 || index.column() == 3)) {
            const QModelIndex q = mapToSource(index);
            if (index.column() == 1) return dateien->isDir(q) ? QString() : QLocale().formattedDataSize(dateien->size(q));
            return QLocale().toString(dateien->lastModified(q), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The directory chooser of the layer. A directory typed by name that is not there yet
// is made after asking: Qt's own dialog only answered that it could not be found, so a
// user could not choose a new, empty directory as a program asks for one.
class tVerzeichniswahl : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList gewaehlt = selectedFiles();
        if (fileMode() == QFileDialog::Directory && !gewaehlt.isEmpty() && !gewaehlt.front().isEmpty() &&
            !QFileInfo::exists(gewaehlt.front())) {
            const QString pfad = QDir::cleanPath(gewaehlt.front());
            QMessageBox frage(QMessageBox::Question, windowTitle(),
                              QString::fromUtf8("Das Verzeichnis %1 gibt es noch nicht. Soll es angelegt werden?")
                                  .arg(QDir::toNativeSeparators(pfad)),
                              QMessageBox::NoButton, this);
            QPushButton* ja = frage.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
            QPushButton* nein = frage.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
            frage.setDefaultButton(ja);
            frage.setEscapeButton(nein);
            frage.exec();
            if (frage.clickedButton() != ja) return;
            if (!QDir().mkpath(pfad)) {
                QMessageBox::critical(this, windowTitle(),
                                      QString::fromUtf8("Das Verzeichnis %1 konnte nicht angelegt werden.")
                                          .arg(QDir::toNativeSeparators(pfad)));
                return;
            }
            selectFile(pfad);
        }
        QFileDialog::accept();
    }
};

}  // namespace

bool tQtFensterschicht::DateidialogAusfuehren(tDateidialogAuftrag& a) {
    tVerzeichniswahl d(Dialogbesitzer(), Q(a.Titel));
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setProxyModel(new tDateilisteImProgrammgebiet(&d));
    d.setAcceptMode(a.Speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(a.Speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (a.Verzeichnis) {
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly, true);
    }
    const QStringList filter = Q(FilterFuerDialog(a.Filter)).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filter.isEmpty()) {
        d.setNameFilters(filter);
        const int index = a.FilterIndex - 1;
        if (index >= 0 && index < filter.size()) d.selectNameFilter(filter[index]);
    }
    if (!a.Startverzeichnis.empty()) d.setDirectory(Q(a.Startverzeichnis));
    if (!a.Dateiname.empty()) d.selectFile(Q(a.Dateiname));
    std::string endung = a.Standardendung;
    if (!endung.empty() && endung.front() == '.') endung.erase(0, 1);
    if (!endung.empty()) d.setDefaultSuffix(Q(endung));
    const int angenommen = d.exec();
    NachModalemFenster();
    if (angenommen != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    a.Dateiname = S(d.selectedFiles().front());
    a.FilterIndex = static_cast<std::int32_t>(filter.indexOf(d.selectedNameFilter())) + 1;
    if (a.FilterIndex < 1) a.FilterIndex = 1;
    return true;
}

void tQtFensterschicht::SpracheAnwenden(tLanguage sprache) {
    // Qt's own texts (the file dialog, standard buttons, text fields' context menus)
    // follow a program that speaks German. Nothing is taken back for another language:
    // a program that wants Qt's English never loads the translations.
    if (sprache == tLanguage::tLngGerman) {
        QtUebersetzungenLaden();
        // Dates and month names in Qt's dialogs (the file dialog's date column) follow
        // the program's locale, not the machine's (often C or English).
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
}

std::vector<std::string> tQtFensterschicht::Schriftfamilien() {
    std::vector<std::string> namen;
    for (const QString& name : QFontDatabase::families()) namen.push_back(S(name));
    return namen;
}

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

bool tQtFensterschicht::SchriftHatFesteBreite(const std::string& familie) {
    return QFontDatabase::isFixedPitch(Q(familie));
}

std::string tQtFensterschicht::FesteSystemschrift() {
    // The desktop's fixed font is fontconfig's "monospace" on Linux; the family it
    // resolves to is the one set there (or fontconfig's own choice).
    const QFontInfo info(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (info.fixedPitch() && QFontDatabase::isFixedPitch(info.family())) return S(info.family());
    // DejaVu Sans Mono comes with the program's fonts.
    const QString mitgeliefert = QStringLiteral("DejaVu Sans Mono");
    if (QFontDatabase::hasFamily(mitgeliefert)) return S(mitgeliefert);
    return {};
}

bool tQtFensterschicht::SchriftdialogAusfuehren(tSchrift& schrift, bool nurFesteBreite) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, QtSchrift(schrift), Dialogbesitzer(), QString(),
                                         nurFesteBreite ? QFontDialog::MonospacedFonts : QFontDialog::FontDialogOptions());
    NachModalemFenster();
    if (!ok) return false;
    schrift.Name = S(f.family());
    schrift.Groesse = f.pointSize() > 0 ? f.pointSize() : schrift.Groesse;
    schrift.Fett = f.bold();
    schrift.Kursiv = f.italic();
    schrift.Unterstrichen = f.underline();
    schrift.Durchgestrichen = f.strikeOut();
    return true;
}

bool tQtFensterschicht::FarbdialogAusfuehren(tFarbe& farbe, const std::string& titel) {
    const QColor c = QColorDialog::getColor(QtFarbe(farbe, false), Dialogbesitzer(),
                                            QString::fromStdString(titel));
    NachModalemFenster();
    if (!c.isValid()) return false;
    farbe = FarbeAusAnteilen(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                             static_cast<std::uint8_t>(c.blue()));
    return true;
}

void tQtFensterschicht::AusstehendesVerarbeiten() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool tQtFensterschicht::NachrichtEinreihen(tHandle fenster, const tNachricht& nachricht) {
    // postEvent may be called from any thread; the event is handled in the GUI thread.
    QCoreApplication::postEvent(zusteller_, new tNachrichtEreignis(fenster, nachricht));
    return true;
}

void tQtFensterschicht::ZwischenablageLeeren() {
    QGuiApplication::clipboard()->clear();
}

bool tQtFensterschicht::ZwischenablageHat(const std::string& mime) {
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    if (!d) return false;
    if (mime == "text/plain") return d->hasText();
    return d->hasFormat(Q(mime));
}

std::optional<std::string> tQtFensterschicht::ZwischenablageLesen(const std::string& mime) {
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    if (!d) return std::nullopt;
    if (mime == "text/plain") {
        if (!d->hasText()) return std::nullopt;
        return S(d->text());
    }
    if (!d->hasFormat(Q(mime))) return std::nullopt;
    const QByteArray b = d->data(Q(mime));
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

void tQtFensterschicht::ZwischenablageSetzen(const std::string& mime, const std::string& daten) {
    // The clipboard offers every format set since it was last emptied.
    auto* neu = new QMimeData();
    if (const QMimeData* alt = QGuiApplication::clipboard()->mimeData())
        for (const QString& format : alt->formats()) neu->setData(format, alt->data(format));
    if (mime == "text/plain")
        neu->setText(QString::fromUtf8(daten.data(), static_cast<qsizetype>(daten.size())));
    else
        neu->setData(Q(mime), QByteArray(daten.data(), static_cast<qsizetype>(daten.size())));
    QGuiApplication::clipboard()->setMimeData(neu);
}

}  // namespace km
