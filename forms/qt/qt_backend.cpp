#include "forms/qt/qt_backend.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "forms/messages.h"
#include "forms/qt/qt_access.h"
#include "forms/qt/qt_backend_internal.h"
#include "forms/qt/qt_design.h"
#include "forms/qt/qt_language.h"
#include "forms/qt/qt_layout.h"
#include "forms/qt/qt_modal.h"
#include "forms/qt/qt_surface.h"
#include "forms/services.h"

namespace km {

namespace {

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

QMargins Fensterrahmen(QWidget* fenster) {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowHandle() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
            !(w->windowFlags() & Qt::FramelessWindowHint))
            if (const QMargins m = w->windowHandle()->frameMargins(); !m.isNull()) return m;
    if (!fenster || !fenster->isWindow()) return {};
    fenster->winId();
    return fenster->windowHandle() ? fenster->windowHandle()->frameMargins() : QMargins();
}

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

void tQtFensterschicht::AusstehendesVerarbeiten() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool tQtFensterschicht::NachrichtEinreihen(tHandle fenster, const tNachricht& nachricht) {
    // postEvent may be called from any thread; the event is handled in the GUI thread.
    QCoreApplication::postEvent(zusteller_, new tNachrichtEreignis(fenster, nachricht));
    return true;
}

}  // namespace km
