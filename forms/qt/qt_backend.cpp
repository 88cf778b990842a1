#include "forms/qt/qt_backend.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include "forms/dialogs.h"
#include "forms/qt/qt_layout.h"
#include "forms/services.h"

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
QString OhneAkzeleratoren(const QString& text) {
    QString s;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                s += '&';
                ++i;
            }
            continue;
        }
        s += text[i];
    }
    return s;
}

// ---------------------------------------------------------------------------
// Canvas over a backing image

class tQtCanvas : public tCanvas {
  public:
    explicit tQtCanvas(QWidget* ziel) : ziel_(ziel) {}

    QImage Bild;
    bool ImZeichnen = false;
    QRect Clip;

    void GroesseAnpassen(const QSize& groesse, const QColor& hintergrund) {
        if (Bild.size() == groesse) return;
        QImage neu(groesse.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        neu.fill(hintergrund);
        if (!Bild.isNull()) {
            QPainter p(&neu);
            p.drawImage(0, 0, Bild);
        }
        Bild = std::move(neu);
    }

    void RechteckFuellen(const tRechteck& r) override {
        {
            QPainter p(&Bild);
            p.fillRect(QRechteck(r), QtFarbe(Pinselfarbe, true));
        }
        Beruehrt(QRechteck(r));
    }

    void Rechteck(const tRechteck& r) override {
        {
            QPainter p(&Bild);
            p.setPen(QPen(QtFarbe(Stiftfarbe, false), Stiftbreite));
            if (Pinselstil == tPinselstil::Voll)
                p.setBrush(QtFarbe(Pinselfarbe, true));
            else
                p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(r.Left, r.Top, r.Breite() - 1, r.Hoehe() - 1));
        }
        Beruehrt(QRechteck(r));
    }

    void LinieZu(std::int32_t x, std::int32_t y) override {
        {
            QPainter p(&Bild);
            p.setPen(QPen(QtFarbe(Stiftfarbe, false), Stiftbreite));
            p.drawLine(Stiftposition.X, Stiftposition.Y, x, y);
        }
        Beruehrt(QRect(QPoint(Stiftposition.X, Stiftposition.Y), QPoint(x, y)).normalized().adjusted(-Stiftbreite, -Stiftbreite, Stiftbreite, Stiftbreite));
        Stiftposition = {x, y};
    }

    void TextAusgeben(std::int32_t x, std::int32_t y, std::string_view utf8) override {
        const QString text = Q(utf8);
        const QFont font = QtSchrift(Schrift);
        const QFontMetrics fm(font);
        const QRect flaeche(x, y, fm.horizontalAdvance(text), fm.height());
        {
            QPainter p(&Bild);
            if (Pinselstil == tPinselstil::Voll) p.fillRect(flaeche, QtFarbe(Pinselfarbe, true));
            p.setFont(font);
            p.setPen(Schrift.Farbe == clDefault ? QColor(Qt::black) : QtFarbe(Schrift.Farbe, false));
            p.drawText(x, y + fm.ascent(), text);
        }
        Beruehrt(flaeche);
    }

    void RechteckInvertieren(const tRechteck& r) override {
        {
            QPainter p(&Bild);
            // "not destination": the source colour does not matter.
            p.setCompositionMode(QPainter::RasterOp_NotDestination);
            p.fillRect(QRechteck(r), Qt::black);
        }
        Beruehrt(QRechteck(r));
    }

    std::int32_t TextBreite(std::string_view utf8) override {
        return QFontMetrics(QtSchrift(Schrift)).horizontalAdvance(Q(utf8));
    }

    std::int32_t TextHoehe(std::string_view) override { return QFontMetrics(QtSchrift(Schrift)).height(); }

    tRechteck ClipRechteck() override {
        const QRect c = ImZeichnen ? Clip : Bild.rect();
        return RechteckAus(c.x(), c.y(), c.width(), c.height());
    }

  private:
    void Beruehrt(const QRect& r) {
        // Inside a paint event the image is copied right afterwards.
        if (!ImZeichnen && ziel_) ziel_->update(r);
    }
    QWidget* ziel_;
};

// ---------------------------------------------------------------------------
// The drawing surface of custom-drawn controls and of forms' client areas

class tQtFlaeche : public QWidget {
  public:
    tQtFlaeche(tSteuerelement* element, QWidget* eltern) : QWidget(eltern), Element(element), Leinwand(this) {
        setAttribute(Qt::WA_InputMethodEnabled);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFocusPolicy(element->Art() == tElementart::Eigen ? Qt::StrongFocus : Qt::ClickFocus);
        Leinwand.GroesseAnpassen(QSize(std::max(1, element->Breite()), std::max(1, element->Hoehe())), Hintergrund());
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

  protected:
    bool event(QEvent* e) override {
        // Tab belongs to the control (the editor types it), not to the focus chain.
        if (e->type() == QEvent::KeyPress && Element && Element->Art() == tElementart::Eigen) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                keyPressEvent(k);
                return true;
            }
        }
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent* e) override {
        Leinwand.GroesseAnpassen(size(), Hintergrund());
        if (Element) {
            Leinwand.ImZeichnen = true;
            Leinwand.Clip = e->rect();
            Element->BeiZeichnen(RechteckAus(e->rect().x(), e->rect().y(), e->rect().width(), e->rect().height()));
            Leinwand.ImZeichnen = false;
        }
        QPainter p(this);
        p.drawImage(e->rect(), Leinwand.Bild, e->rect());
    }

    void resizeEvent(QResizeEvent* e) override {
        Leinwand.GroesseAnpassen(e->size(), Hintergrund());
        if (Element && Oberflaeche) Element->BeiNativerGroesse(e->size().width(), e->size().height());
        QWidget::resizeEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override {
        if (!Element) return;
        const tTastenfolge folge = TasteAuswerten(QtTastenereignis(*e));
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

    int MenueHoehe() const { return Menueleiste->isVisible() ? Menueleiste->sizeHint().height() : 0; }

  protected:
    void closeEvent(QCloseEvent* e) override {
        // The layer decides: the close query, then hiding or ending the modal loop.
        e->ignore();
        if (Formular) Formular->BeiSchliessknopf();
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
                auto* b = new QPushButton(eltern);
                QObject::connect(b, &QPushButton::clicked, [this] { element_.BeiKlick(); });
                widget_ = b;
                break;
            }
            case tElementart::Edit: {
                auto* e = new QLineEdit(eltern);
                QObject::connect(e, &QLineEdit::textEdited, [this](const QString& t) {
                    static_cast<tEdit&>(element_).TextVomBenutzer(S(t));
                });
                widget_ = e;
                break;
            }
            case tElementart::Memo: widget_ = new QPlainTextEdit(eltern); break;
            case tElementart::ListBox: {
                auto* l = new QListWidget(eltern);
                QObject::connect(l, &QListWidget::currentRowChanged, [this](int zeile) {
                    if (!stumm_) static_cast<tListenelement&>(element_).AuswahlVomBenutzer(zeile);
                });
                widget_ = l;
                break;
            }
            case tElementart::ComboBox: {
                auto* c = new QComboBox(eltern);
                QObject::connect(c, &QComboBox::currentIndexChanged, [this](int i) {
                    if (!stumm_) static_cast<tListenelement&>(element_).AuswahlVomBenutzer(i);
                });
                // The text typed into an editable box is the control's caption.
                QObject::connect(c, &QComboBox::editTextChanged, [this](const QString& t) {
                    if (stumm_) return;
                    stumm_ = true;
                    element_.BeschriftungSetzen(S(t));
                    stumm_ = false;
                });
                widget_ = c;
                break;
            }
            case tElementart::ScrollBar: {
                auto* s = new QScrollBar(eltern);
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
                auto* r = new QRadioButton(eltern);
                r->setAutoExclusive(false);  // the layer keeps the group
                QObject::connect(r, &QRadioButton::clicked, [this] { element_.BeiKlick(); });
                widget_ = r;
                break;
            }
            case tElementart::GroupBox:
            case tElementart::RadioGroup: widget_ = new QGroupBox(eltern); break;
            case tElementart::Shape:
                widget_ = new QWidget(eltern);
                widget_->setAutoFillBackground(true);
                break;
        }
        for (tAenderung a : {tAenderung::Inhalt, tAenderung::Beschriftung, tAenderung::Hinweis, tAenderung::Schrift,
                             tAenderung::Farbe, tAenderung::Aktiviert, tAenderung::Rahmen, tAenderung::Menue,
                             tAenderung::Mindestgroesse, tAenderung::Fuehrung, tAenderung::Grenzen,
                             tAenderung::Sichtbar})
            Aktualisieren(a);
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
        if (flaeche_) flaeche_->update(QRechteck(r));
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

    void ModalAusfuehren() override {
        if (!fenster_) return;
        auto& form = static_cast<tFormular&>(element_);
        // Modality takes effect only when the window is shown after it is set.
        if (fenster_->windowModality() != Qt::ApplicationModal) {
            fenster_->hide();
            fenster_->setWindowModality(Qt::ApplicationModal);
        }
        fenster_->show();
        if (form.ModalResult() != mrNone) return;
        QEventLoop schleife;
        QPointer<tQtFenster> fenster(fenster_);
        fenster_->Schleife = &schleife;
        schleife.exec(QEventLoop::DialogExec);
        if (fenster) {
            fenster->Schleife = nullptr;
            fenster->setWindowModality(Qt::NonModal);
        }
    }

    void ModalBeenden() override {
        if (fenster_ && fenster_->Schleife) fenster_->Schleife->quit();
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
        if (f.Rahmenstil() == tRahmenstil::bsDialog || f.NurSystemmenue)
            return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
        return Qt::Window;
    }

    void Grenzen() {
        QWidget* w = widget_.data();
        const int zusatz = fenster_ ? fenster_->MenueHoehe() : 0;
        w->setGeometry(element_.Links(), element_.Oben(), element_.Breite(), element_.Hoehe() + zusatz);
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
                l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                l->setText(e.ShowAccelChar ? OhneAkzeleratoren(text) : text);
                break;
            }
            case tElementart::Button:
            case tElementart::BitBtn: static_cast<QPushButton*>(w)->setText(text); break;
            case tElementart::Edit:
                if (static_cast<QLineEdit*>(w)->text() != text) static_cast<QLineEdit*>(w)->setText(text);
                break;
            case tElementart::CheckBox:
            case tElementart::RadioButton: static_cast<QAbstractButton*>(w)->setText(text); break;
            case tElementart::ComboBox: {
                auto* c = static_cast<QComboBox*>(w);
                if (c->isEditable() && c->currentText() != text) c->setEditText(text);
                break;
            }
            case tElementart::GroupBox:
            case tElementart::RadioGroup: static_cast<QGroupBox*>(w)->setTitle(OhneAkzeleratoren(text)); break;
            default: break;
        }
    }

    void Farbe() {
        QWidget* w = widget_.data();
        if (element_.Art() == tElementart::Shape) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, QtFarbe(static_cast<tShape&>(element_).Pinselfarbe(), true));
            w->setPalette(p);
            return;
        }
        if (element_.Farbe() == clDefault || flaeche_) {
            if (flaeche_) flaeche_->update();
            return;
        }
        QPalette p = w->palette();
        p.setColor(QPalette::Window, QtFarbe(element_.Farbe(), true));
        p.setColor(QPalette::Base, QtFarbe(element_.Farbe(), true));
        w->setPalette(p);
    }

    void Inhalt() {
        QWidget* w = widget_.data();
        switch (element_.Art()) {
            case tElementart::ScrollBar: {
                auto* s = static_cast<QScrollBar*>(w);
                const auto& b = static_cast<tScrollBar&>(element_);
                s->setOrientation(b.Kind() == tScrollBarKind::sbHorizontal ? Qt::Horizontal : Qt::Vertical);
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
            case tElementart::ListBox: {
                auto* l = static_cast<QListWidget*>(w);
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
                c->setEditable(e.Stil != tComboBoxStil::csDropDownList);
                c->setCurrentIndex(e.ItemIndex);
                // Refilling the list must not replace the text the control holds.
                if (c->isEditable()) c->setEditText(Q(e.Beschriftung()));
                break;
            }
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

    // A radio group's items as radio buttons stacked in the box; a click selects the item.
    void Optionsgruppe() {
        auto* box = static_cast<QGroupBox*>(widget_.data());
        const auto& e = static_cast<tListenelement&>(element_);
        auto* anordnung = qobject_cast<QVBoxLayout*>(box->layout());
        if (!anordnung) anordnung = new QVBoxLayout(box);
        const QList<QRadioButton*> alte = box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        if (alte.size() != static_cast<qsizetype>(e.Eintraege.size())) {
            for (QRadioButton* r : alte) delete r;
            for (std::size_t i = 0; i < e.Eintraege.size(); ++i) {
                auto* r = new QRadioButton(box);
                r->setAutoExclusive(false);  // the layer keeps the selection
                const int index = static_cast<int>(i);
                QObject::connect(r, &QRadioButton::clicked, [this, index] {
                    if (stumm_) return;
                    static_cast<tListenelement&>(element_).AuswahlVomBenutzer(index);
                    Optionsgruppe();
                });
                anordnung->addWidget(r);
            }
        }
        const QList<QRadioButton*> knoepfe = box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i < knoepfe.size(); ++i) {
            knoepfe[i]->setText(Q(e.Eintraege[static_cast<std::size_t>(i)]));
            knoepfe[i]->setChecked(i == e.ItemIndex);
        }
    }

    void MenueAufbauen(QWidget* ziel, tMenuepunkt& punkt) {
        for (tMenuepunkt* u : punkt.Unterpunkte()) {
            if (!u->Sichtbar) continue;
            QAction* aktion = nullptr;
            if (!u->Unterpunkte().empty()) {
                auto* untermenue = new QMenu(Q(u->Beschriftung), ziel);
                MenueAufbauen(untermenue, *u);
                aktion = untermenue->menuAction();
            } else if (u->Beschriftung == "-") {
                aktion = new QAction(ziel);
                aktion->setSeparator(true);
            } else {
                aktion = new QAction(Q(u->Beschriftung), ziel);
                const tHandle fenster = element_.Handle();
                QObject::connect(aktion, &QAction::triggered, [u, fenster] {
                    // The item is looked up anew: the window (and its menu) may be gone.
                    auto* f = dynamic_cast<tFormular*>(ElementZuHandle(fenster));
                    if (f && f->Menue()) u->Klick();
                });
                aktion->setCheckable(u->Markiert);
                aktion->setChecked(u->Markiert);
            }
            aktion->setEnabled(u->Aktiviert);
            ziel->addAction(aktion);
        }
    }

    void Menue() {
        if (!fenster_) return;
        auto& form = static_cast<tFormular&>(element_);
        fenster_->Menueleiste->clear();
        if (form.Menue()) MenueAufbauen(fenster_->Menueleiste, *form.Menue());
        fenster_->Menueleiste->setVisible(form.Menue() != nullptr);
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

    tSteuerelement& element_;
    QPointer<QWidget> widget_;
    tQtFlaeche* flaeche_ = nullptr;
    tQtFenster* fenster_ = nullptr;
    bool stumm_ = false;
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

tQtFensterschicht::tQtFensterschicht() {
    zusteller_ = new tZusteller();
    vorherige_ = Fensterschicht;
    vorherigerPiepser_ = Piepser;
    Fensterschicht = this;
    Piepser = this;
    druckschicht_ = std::make_unique<tQtDruckschicht>();
    DruckerlisteAktualisieren();
}

tQtFensterschicht::~tQtFensterschicht() {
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

std::int32_t tQtFensterschicht::MeldungZeigen(const tMeldung& m) {
    QMessageBox box(QApplication::activeWindow());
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
    for (const auto& [knopf, ergebnis] : knoepfe)
        if (box.clickedButton() == knopf) return ergebnis;
    return mrCancel;
}

bool tQtFensterschicht::DateidialogAusfuehren(tDateidialogAuftrag& a) {
    QFileDialog d(QApplication::activeWindow(), Q(a.Titel));
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setAcceptMode(a.Speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(a.Speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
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
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    a.Dateiname = S(d.selectedFiles().front());
    a.FilterIndex = static_cast<std::int32_t>(filter.indexOf(d.selectedNameFilter())) + 1;
    if (a.FilterIndex < 1) a.FilterIndex = 1;
    return true;
}

bool tQtFensterschicht::SchriftdialogAusfuehren(tSchrift& schrift, bool nurFesteBreite) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, QtSchrift(schrift), QApplication::activeWindow(), QString(),
                                         nurFesteBreite ? QFontDialog::MonospacedFonts : QFontDialog::FontDialogOptions());
    if (!ok) return false;
    schrift.Name = S(f.family());
    schrift.Groesse = f.pointSize() > 0 ? f.pointSize() : schrift.Groesse;
    schrift.Fett = f.bold();
    schrift.Kursiv = f.italic();
    schrift.Unterstrichen = f.underline();
    schrift.Durchgestrichen = f.strikeOut();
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
