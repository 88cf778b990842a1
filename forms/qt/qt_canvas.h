// The canvas of a custom-drawn control on the Qt backend: a backing image at the
// screen's device pixel ratio, so that text is rasterised at the device's resolution
// and not scaled up from device-independent pixels.
//
// One painter stays open on the image from the first drawing call until the next paint
// event copies the image to the screen (or the image changes size); the font and its
// metrics are realised once per font. What the control draws outside a paint event is
// on the image at once and is only copied by the next paint event: the control is asked
// to repaint (through its paint hook, which learns the area as its clip rectangle) only
// the parts that nothing has drawn since they became out of date.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <optional>
#include <string>

#include "forms/canvas.h"

class QWidget;

namespace km {

class tQtCanvas : public tCanvas {
  public:
    explicit tQtCanvas(QWidget* ziel) : ziel_(ziel) {}
    ~tQtCanvas() override { Abschliessen(); }

    // Follows the widget's size and device pixel ratio; a new image keeps the old
    // picture and the whole area is out of date.
    void GroesseAnpassen(const QSize& groesse, qreal pixelverhaeltnis, const QColor& hintergrund);
    // The area must be repainted by the control at the next paint event.
    void Veraltet(const QRect& r) { frisch_ -= r; }

    // The paint event: the control repaints what of `bereich` is out of date and not
    // `verdeckt` (covered by children that paint all of their area), then the image goes
    // to the widget's painter. Returns false when the control need not be asked.
    bool ZeichnenBeginnen(const QRegion& bereich, const QRegion& verdeckt = {});
    void ZeichnenBeenden();
    // Copies `r` (logical pixels) of the image to the widget.
    void Kopieren(QPainter& ziel, const QRect& r);

    const QImage& Bild() const { return bild_; }

    void RechteckFuellen(const tRechteck& r) override;
    void Rechteck(const tRechteck& r) override;
    void LinieZu(std::int32_t x, std::int32_t y) override;
    void TextAusgeben(std::int32_t x, std::int32_t y, std::string_view utf8) override;
    void RechteckInvertieren(const tRechteck& r) override;
    std::int32_t TextBreite(std::string_view utf8) override;
    std::int32_t TextHoehe(std::string_view utf8) override;
    tRechteck ClipRechteck() override;
    void BildZeichnen(const tRechteck& ziel, std::string_view utf8Datei) override;

  private:
    // The open painter on the image; opened on first use.
    QPainter& Maler();
    // Ends the painter, so that the image can be read and copied.
    void Abschliessen();
    // The font of `Schrift` and its metrics, realised again only when the font changes.
    const QFontMetrics& Metrik();
    void Beruehrt(const QRect& r);

    QWidget* ziel_;
    QImage bild_;
    QSize logisch_;
    QPainter maler_;
    bool imZeichnen_ = false;
    // The paint event's area and the part of it that the control repaints.
    QRegion bereich_;
    QRect clip_;
    // Drawn since the last paint event and not out of date since.
    QRegion frisch_;
    std::optional<tSchrift> schriftGemerkt_;
    QFont font_;
    std::optional<QFontMetrics> metrik_;
    // The last picture drawn: a window repaints its background picture at every scroll
    // step, and reading the file each time would make scrolling crawl.
    std::string bildname_;
    QImage bildGelesen_;
    bool fontGesetzt_ = false;
};

}  // namespace km
