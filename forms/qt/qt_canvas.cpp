/*
 * Keeps a control's picture in an image and copies it to the widget. Drawing goes through Maler(),
 * which opens one painter on demand and leaves it open; Beruehrt() then marks the rectangle as
 * fresh and schedules its update. For a paint event ZeichnenBeginnen tells whether the control
 * must draw at all, and ZeichnenBeenden ends that drawing. The painter is closed before the image
 * is copied or replaced.
 */
#include "forms/qt/qt_canvas.h"

#include <QPen>
#include <QWidget>
#include <QtMath>

#include "forms/qt/qt_backend.h"

namespace km {

namespace {

QRect QRechteck(const tRechteck& r) {
    return QRect(r.Left, r.Top, r.Breite(), r.Hoehe());
}

// Fonts that differ only in colour are one font to Qt; the colour goes to the pen.
bool GleicheSchrift(const tSchrift& a, const tSchrift& b) {
    return a.Name == b.Name && a.Groesse == b.Groesse && a.Fett == b.Fett && a.Kursiv == b.Kursiv &&
           a.Unterstrichen == b.Unterstrichen && a.Durchgestrichen == b.Durchgestrichen &&
           a.FesteBreite == b.FesteBreite;
}

}  // namespace

void tQtCanvas::GroesseAnpassen(const QSize& groesse, qreal pixelverhaeltnis, const QColor& hintergrund) {
    const QSize logisch = groesse.expandedTo(QSize(1, 1));
    if (pixelverhaeltnis <= 0) pixelverhaeltnis = 1;
    if (!bild_.isNull() && logisch == logisch_ && bild_.devicePixelRatio() == pixelverhaeltnis) return;
    Abschliessen();
    // Rounded up so that the image covers a broken last pixel: 101 units at a ratio of 1.5 need
    // 152 device pixels, not 151.
    const QSize geraet(qCeil(logisch.width() * pixelverhaeltnis), qCeil(logisch.height() * pixelverhaeltnis));
    QImage neu(geraet, QImage::Format_RGB32);
    neu.setDevicePixelRatio(pixelverhaeltnis);
    neu.fill(hintergrund);
    if (!bild_.isNull()) {
        // The old picture stays until the control has painted the new area.
        QPainter p(&neu);
        p.drawImage(QPointF(0, 0), bild_);
    }
    bild_ = std::move(neu);
    logisch_ = logisch;
    // With nothing marked fresh, the next paint event has the control draw its area again over the
    // old picture.
    frisch_ = QRegion();
}

QPainter& tQtCanvas::Maler() {
    if (!maler_.isActive()) {
        maler_.begin(&bild_);
        fontGesetzt_ = false;
    }
    return maler_;
}

void tQtCanvas::Abschliessen() {
    if (maler_.isActive()) maler_.end();
}

const QFontMetrics& tQtCanvas::Metrik() {
    // The painter may still be open with the old font; clearing fontGesetzt_ makes TextAusgeben
    // set the new one.
    if (!metrik_ || !schriftGemerkt_ || !GleicheSchrift(*schriftGemerkt_, Schrift)) {
        font_ = QtSchrift(Schrift);
        metrik_.emplace(font_);
        schriftGemerkt_ = Schrift;
        fontGesetzt_ = false;
    }
    return *metrik_;
}

bool tQtCanvas::ZeichnenBeginnen(const QRegion& bereich, const QRegion& verdeckt) {
    Abschliessen();
    // What was drawn since the last paint event needs no second drawing. This must be worked out
    // before frisch_ loses the area: of 100 columns with the first 40 fresh, 60 stay open.
    const QRegion offen = bereich - frisch_ - verdeckt;
    frisch_ -= bereich;
    bereich_ = bereich;
    if (offen.isEmpty()) return false;
    imZeichnen_ = true;
    clip_ = offen.boundingRect();
    return true;
}

void tQtCanvas::ZeichnenBeenden() {
    imZeichnen_ = false;
    bereich_ = QRegion();
    Abschliessen();
}

void tQtCanvas::Kopieren(QPainter& ziel, const QRect& r) {
    Abschliessen();
    const qreal d = bild_.devicePixelRatio();
    // The target counts in logical units, the source in the image's own pixels: at ratio 2, x = 10
    // with width 20 is read from 20 with width 40.
    ziel.drawImage(QRectF(r), bild_, QRectF(r.x() * d, r.y() * d, r.width() * d, r.height() * d));
}

void tQtCanvas::Beruehrt(const QRect& r) {
    const QRect b = r.normalized() & QRect(QPoint(0, 0), logisch_);
    if (b.isEmpty()) return;
    // Inside the area of the running paint event the image is copied right afterwards;
    // anything else the control draws goes to the screen with the next paint event.
    if (imZeichnen_ && (QRegion(b) - bereich_).isEmpty()) return;
    frisch_ += b;
    if (ziel_) ziel_->update(b);
}

void tQtCanvas::RechteckFuellen(const tRechteck& r) {
    Maler().fillRect(QRechteck(r), QtFarbe(Pinselfarbe, true));
    Beruehrt(QRechteck(r));
}

void tQtCanvas::BildZeichnen(const tRechteck& ziel, std::string_view utf8Datei) {
    if (ziel.Leer()) return;
    // The last picture stays in memory, and a failed read is remembered as well: the same name is
    // not read again until another comes between.
    if (bildname_ != utf8Datei) {
        bildname_ = std::string(utf8Datei);
        bildGelesen_ = QImage(QString::fromUtf8(utf8Datei.data(), static_cast<qsizetype>(utf8Datei.size())));
    }
    if (bildGelesen_.isNull()) return;
    Maler().drawImage(QRechteck(ziel), bildGelesen_);
    Beruehrt(QRechteck(ziel));
}

void tQtCanvas::Rechteck(const tRechteck& r) {
    QPainter& p = Maler();
    p.setPen(QPen(QtFarbe(Stiftfarbe, false), Stiftbreite));
    if (Pinselstil == tPinselstil::Voll)
        p.setBrush(QtFarbe(Pinselfarbe, true));
    else
        p.setBrush(Qt::NoBrush);
    // The outline of a one-wide pen reaches one past the given width, so a rectangle 10 wide is
    // passed as 9 to lie on columns 0 to 9.
    p.drawRect(QRect(r.Left, r.Top, r.Breite() - 1, r.Hoehe() - 1));
    Beruehrt(QRechteck(r));
}

void tQtCanvas::LinieZu(std::int32_t x, std::int32_t y) {
    QPainter& p = Maler();
    p.setPen(QPen(QtFarbe(Stiftfarbe, false), Stiftbreite));
    p.drawLine(Stiftposition.X, Stiftposition.Y, x, y);
    Beruehrt(QRect(QPoint(Stiftposition.X, Stiftposition.Y), QPoint(x, y))
                 .normalized()
                 .adjusted(-Stiftbreite, -Stiftbreite, Stiftbreite, Stiftbreite));
    Stiftposition = {x, y};
}

void tQtCanvas::TextAusgeben(std::int32_t x, std::int32_t y, std::string_view utf8) {
    const QFontMetrics& fm = Metrik();
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QRect flaeche(x, y, fm.horizontalAdvance(text), fm.height());
    QPainter& p = Maler();
    if (Pinselstil == tPinselstil::Voll) p.fillRect(flaeche, QtFarbe(Pinselfarbe, true));
    if (!fontGesetzt_) {
        p.setFont(font_);
        fontGesetzt_ = true;
    }
    p.setPen(Schrift.Farbe == clDefault ? QColor(Qt::black) : QtFarbe(Schrift.Farbe, false));
    // y is the text's top, but drawText wants the baseline: a top of 20 and an ascent of 12 give
    // 32.
    p.drawText(x, y + fm.ascent(), text);
    Beruehrt(flaeche);
}

void tQtCanvas::RechteckInvertieren(const tRechteck& r) {
    QPainter& p = Maler();
    // "not destination": the source colour does not matter.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.fillRect(QRechteck(r), Qt::black);
    // The painter stays open after this call; left in this mode, it would invert under later
    // drawing too.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Beruehrt(QRechteck(r));
}

std::int32_t tQtCanvas::TextBreite(std::string_view utf8) {
    return Metrik().horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::int32_t tQtCanvas::TextHoehe(std::string_view) {
    return Metrik().height();
}

tRechteck tQtCanvas::ClipRechteck() {
    // Within a paint event this is the bounding box of the open region, so it may include parts
    // that are already fresh.
    const QRect c = imZeichnen_ ? clip_ : QRect(QPoint(0, 0), logisch_);
    return RechteckAus(c.x(), c.y(), c.width(), c.height());
}

}  // namespace km
