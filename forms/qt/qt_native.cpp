// The native side of one control: the Qt widget made for the layer's control, kept
// in step with it, and the user's input on it reported back.
#include "forms/qt/qt_backend.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include "forms/access.h"
#include "forms/check_list.h"
#include "forms/qt/qt_access.h"
#include "forms/qt/qt_backend_internal.h"
#include "forms/qt/qt_controls.h"
#include "forms/qt/qt_layout.h"
#include "forms/qt/qt_modal.h"
#include "forms/qt/qt_surface.h"
#include "forms/qt/qt_tree.h"
#include "forms/tree_view.h"

namespace km {

namespace {

class tQtNativ : public tNativ {
  public:
    tQtNativ(tSteuerelement& element) : element_(element) {
        QWidget* eltern = ElternWidget();
        switch (element.Art()) {
            case tElementart::Eigen:
                flaeche_ = new tQtFlaeche(&element, eltern);
                widget_ = flaeche_;
                break;
            case tElementart::Formular: FensterAnlegen(element, eltern); break;
            case tElementart::Label: widget_ = new QLabel(eltern); break;
            case tElementart::Button:
            case tElementart::BitBtn: {
                auto* b = new tQtKnopf(eltern);
                QObject::connect(b, &QPushButton::clicked, [this] { element_.BeiKlick(); });
                widget_ = b;
                break;
            }
            case tElementart::Edit: EingabefeldAnlegen(element, eltern); break;
            case tElementart::Memo: MemoAnlegen(eltern); break;
            case tElementart::ListBox: ListeAnlegen(element, eltern); break;
            case tElementart::ComboBox: KombifeldAnlegen(element, eltern); break;
            case tElementart::ScrollBar: RollbalkenAnlegen(eltern); break;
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

    void FensterAnlegen(tSteuerelement& element, QWidget* eltern) {
        auto* fenster = new tQtFenster(static_cast<tFormular*>(&element), eltern);
        fenster_ = fenster;
        flaeche_ = fenster->Innen;
        widget_ = fenster;
        // Files dropped anywhere on the window reach the form (the controls on it
        // take no drops, so the drop travels up to the client area).
        flaeche_->setAcceptDrops(static_cast<tFormular&>(element).DateienAnnehmen);
    }

    void EingabefeldAnlegen(tSteuerelement& element, QWidget* eltern) {
        auto* e = new QLineEdit(eltern);
        e->installEventFilter(new tKlickfilter(element, e));
        e->installEventFilter(new tTextanfangFilter(e));
        QObject::connect(e, &QLineEdit::textEdited, [this](const QString& t) {
            static_cast<tEdit&>(element_).TextVomBenutzer(S(t));
        });
        widget_ = e;
    }

    void MemoAnlegen(QWidget* eltern) {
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
    }

    void ListeAnlegen(tSteuerelement& element, QWidget* eltern) {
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
    }

    void KombifeldAnlegen(tSteuerelement& element, QWidget* eltern) {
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
    }

    void RollbalkenAnlegen(QWidget* eltern) {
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

std::unique_ptr<tNativ> tQtFensterschicht::NativErzeugen(tSteuerelement& element) {
    return std::make_unique<tQtNativ>(element);
}

}  // namespace km
