/*
 * Turns the print calls of the window layer into work for a QPrinter and a QPainter. A job runs
 * from Beginnen, which hands out a canvas, through NeueSeite between pages, to Beenden or
 * Abbrechen; maler_ being set is the sign that a job runs. Page size and text width can be asked
 * without a job, on a printer set up just for the question. Drawing goes through the canvas in
 * printer dots, with fonts measured against the same printer so that layout and output agree.
 * Aufraeumen ends both paths and also every failed start, so the next job finds the state empty.
 */
#include "forms/qt/qt_printer.h"

#include <QFontMetrics>
#include <QApplication>
#include <QImage>
#include <QPrintDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "base/files/atomic_file.h"
#include "forms/qt/qt_backend.h"

namespace km {

namespace {

QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Resolution of PDF output: the dots the print code lays its pages out in.
constexpr int PdfAufloesung = 600;

// A printer set up for the printer of that name, or for PDF output (the file name is
// set only when a job starts, so that measuring writes nothing).
std::unique_ptr<QPrinter> DruckerEinrichten(const std::string& drucker, const std::string& ausgabedatei) {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // A file name takes precedence: with one given, the printer name is not looked at.
    if (!ausgabedatei.empty()) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setResolution(PdfAufloesung);
        p->setPageSize(QPageSize(QPageSize::A4));
        // A file has no unprintable edge: the page is the whole sheet, so that a form
        // laid out for A4 (an address in an envelope's window) lands where it is meant
        // to, and the print settings' margins are the only ones.
        p->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        p->setPrinterName(Q(drucker));
    }
    return p;
}

// Takes only the size of the printable area, not its offset on the sheet, because drawing starts
// at that area's corner. For PDF output the margins are 0, so the area is the whole A4 sheet,
// roughly 4960 dots wide at 600 dpi.
tDruckerseite SeiteVon(QPrinter& p) {
    const QRect flaeche = p.pageLayout().paintRectPixels(p.resolution());
    tDruckerseite s;
    s.Breite = flaeche.width();
    s.Hoehe = flaeche.height();
    s.DpiX = p.logicalDpiX();
    s.DpiY = p.logicalDpiY();
    return s;
}

// The page canvas: draws with the job's painter in printer dots, from the top-left
// corner of the printable area.
class tQtDruckCanvas : public tCanvas {
  public:
    // Keeps references only: painter and printer belong to the print layer and must outlive the
    // canvas.
    tQtDruckCanvas(QPainter& maler, QPrinter& drucker) : maler_(maler), drucker_(drucker) {}

    void RechteckFuellen(const tRechteck& r) override {
        maler_.fillRect(QRect(r.Left, r.Top, r.Breite(), r.Hoehe()), QtFarbe(Pinselfarbe, true));
    }

    void Rechteck(const tRechteck& r) override {
        maler_.setPen(QPen(QtFarbe(Stiftfarbe, false), Stiftbreite));
        maler_.setBrush(Pinselstil == tPinselstil::Voll ? QBrush(QtFarbe(Pinselfarbe, true)) : QBrush(Qt::NoBrush));
        // Qt's outline reaches one dot beyond the width and height it is given. With a pen of
        // width 1, a rectangle 10 wide is passed as 9 and covers dots 0 to 9; without the
        // subtraction it would spill over to dot 10.
        maler_.drawRect(QRect(r.Left, r.Top, r.Breite() - 1, r.Hoehe() - 1));
    }

    void LinieZu(std::int32_t x, std::int32_t y) override {
        maler_.setPen(QPen(QtFarbe(Stiftfarbe, false), Stiftbreite));
        maler_.drawLine(Stiftposition.X, Stiftposition.Y, x, y);
        // The end point becomes the start of the next line, so successive calls draw a connected
        // path.
        Stiftposition = {x, y};
    }

    void TextAusgeben(std::int32_t x, std::int32_t y, std::string_view utf8) override {
        const QString text = Q(utf8);
        // The font is bound to the printer, so that its point size is converted with the printer's
        // resolution and not the screen's. TextBreite and TextHoehe do the same; a measure taken
        // any other way would not fit the printed text.
        const QFont font(QtSchrift(Schrift), &drucker_);
        const QFontMetrics fm(font, &drucker_);
        if (Pinselstil == tPinselstil::Voll)
            maler_.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), QtFarbe(Pinselfarbe, true));
        maler_.setFont(font);
        maler_.setPen(Schrift.Farbe == clDefault ? QColor(Qt::black) : QtFarbe(Schrift.Farbe, false));
        // Callers give the top edge of the text, while Qt expects the baseline, hence the ascent
        // is added. With y = 100 and an ascent of 80 the baseline lies at 180.
        maler_.drawText(x, y + fm.ascent(), text);
    }

    void RechteckInvertieren(const tRechteck& r) override {
        // Paper cannot be inverted; the frame is drawn instead.
        maler_.setPen(QPen(Qt::black, 1));
        maler_.setBrush(Qt::NoBrush);
        maler_.drawRect(QRect(r.Left, r.Top, r.Breite() - 1, r.Hoehe() - 1));
    }

    std::int32_t TextBreite(std::string_view utf8) override {
        return QFontMetrics(QFont(QtSchrift(Schrift), &drucker_), &drucker_).horizontalAdvance(Q(utf8));
    }

    std::int32_t TextHoehe(std::string_view) override {
        // The height comes from the font alone, so an empty text has the same height as any other.
        return QFontMetrics(QFont(QtSchrift(Schrift), &drucker_), &drucker_).height();
    }

    void BildZeichnen(const tRechteck& ziel, std::string_view utf8Datei) override {
        const QImage bild(Q(utf8Datei));
        // A picture that cannot be loaded, or an empty target, leaves the page unchanged and
        // reports nothing. Otherwise the picture is stretched to the target, whatever its own
        // proportions.
        if (bild.isNull() || ziel.Leer()) return;
        maler_.drawImage(QRect(ziel.Left, ziel.Top, ziel.Breite(), ziel.Hoehe()), bild);
    }

    tRechteck ClipRechteck() override {
        const tDruckerseite s = SeiteVon(drucker_);
        return RechteckAus(0, 0, s.Breite, s.Hoehe);
    }

  private:
    QPainter& maler_;
    QPrinter& drucker_;
};

}  // namespace

tQtDruckschicht::tQtDruckschicht() {
    // The backend found here is remembered and put back by the destructor.
    vorherige_ = Druckschicht;
    Druckschicht = this;
}

tQtDruckschicht::~tQtDruckschicht() {
    if (maler_) {
        // Must come before Abbrechen, which destroys the canvas: the global printer would
        // otherwise keep a pointer to it. A canvas set by someone else is left alone.
        if (Drucker.Canvas == canvas_.get()) Drucker.Canvas = nullptr;
        Abbrechen();
    }
    // Restores the earlier backend only if this one is still installed, so that one installed
    // later is not pushed out.
    if (Druckschicht == this) Druckschicht = vorherige_;
}

std::vector<std::string> tQtDruckschicht::DruckerListe() {
    std::vector<std::string> namen;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) namen.push_back(name.toUtf8().toStdString());
    return namen;
}

tDruckerseite tQtDruckschicht::Seite(const std::string& drucker, const std::string& ausgabedatei) {
    // While a job runs its own printer answers, whatever names are passed, so the layout matches
    // the pages being drawn.
    if (drucker_) return SeiteVon(*drucker_);
    auto p = DruckerEinrichten(drucker, ausgabedatei);
    // Only a real printer can turn out invalid here; PDF output skips the check. The caller then
    // gets a default page rather than an error.
    if (ausgabedatei.empty() && !p->isValid()) return {};
    return SeiteVon(*p);
}

std::int32_t tQtDruckschicht::TextBreite(const std::string& drucker, const std::string& ausgabedatei,
                                         const tSchrift& schrift, std::string_view utf8) {
    auto p = DruckerEinrichten(drucker, ausgabedatei);
    if (ausgabedatei.empty() && !p->isValid()) return 0;
    return QFontMetrics(QFont(QtSchrift(schrift), p.get()), p.get()).horizontalAdvance(Q(utf8));
}

tCanvas* tQtDruckschicht::Beginnen(const std::string& drucker, const std::string& ausgabedatei,
                                   const std::string& titel) {
    // One job at a time: a second start is refused and the running job stays untouched.
    if (maler_) return nullptr;
    drucker_ = DruckerEinrichten(drucker, ausgabedatei);
    drucker_->setDocName(Q(titel));
    if (!ausgabedatei.empty()) {
        datei_ = std::make_unique<tAtomareDatei>();
        if (!datei_->Oeffnen(ausgabedatei)) {
            Aufraeumen();
            return nullptr;
        }
        // The output name has to be set before the painter begins, since that is when Qt opens the
        // output.
        drucker_->setOutputFileName(Q(datei_->Temp()));
    } else if (!drucker_->isValid()) {
        Aufraeumen();
        return nullptr;
    }
    maler_ = std::make_unique<QPainter>();
    if (!maler_->begin(drucker_.get())) {
        Aufraeumen();
        return nullptr;
    }
    canvas_ = std::make_unique<tQtDruckCanvas>(*maler_, *drucker_);
    return canvas_.get();
}

bool tQtDruckschicht::NeueSeite() {
    return maler_ && drucker_->newPage();
}

bool tQtDruckschicht::Beenden() {
    if (!maler_) return false;
    // Ending the painter completes the output, so it comes before the file is put in place. If it
    // fails, Fertigstellen is skipped and Aufraeumen discards the temporary file.
    bool ok = maler_->end();
    if (datei_) ok = ok && datei_->Fertigstellen();
    Aufraeumen();
    return ok;
}

void tQtDruckschicht::Abbrechen() {
    if (!maler_) return;
    // Only a real print job is aborted, and before the painter ends, as ending it would complete
    // the job. A file job needs no abort, because its file is never put in place.
    if (!datei_) drucker_->abort();
    if (maler_->isActive()) maler_->end();
    Aufraeumen();
}

bool tQtDruckschicht::EinrichtungZeigen(std::string& drucker, std::string& ausgabedatei) {
    // Refused during a job. On refusal or cancel both arguments keep their values.
    if (maler_) return false;
    auto p = DruckerEinrichten(drucker, ausgabedatei);
    if (!ausgabedatei.empty()) p->setOutputFileName(Q(ausgabedatei));
    QPrintDialog dialog(p.get(), QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return false;
    // Exactly one target results: a chosen file leaves the printer name as it was, while a chosen
    // printer clears the file name, since a file name left there would win in DruckerEinrichten.
    if (p->outputFormat() == QPrinter::PdfFormat && !p->outputFileName().isEmpty()) {
        ausgabedatei = p->outputFileName().toUtf8().toStdString();
    } else {
        ausgabedatei.clear();
        drucker = p->printerName().toUtf8().toStdString();
    }
    return true;
}

void tQtDruckschicht::Aufraeumen() {
    // The order matters: the canvas refers to painter and printer, and the painter must be gone
    // before the printer it draws on. The file goes last, once nothing writes to it any more.
    canvas_.reset();
    maler_.reset();
    drucker_.reset();
    // A file not renamed into place is removed with it.
    datei_.reset();
}

}  // namespace km
