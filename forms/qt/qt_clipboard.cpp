// The layer's clipboard on Qt's: text and the program's own formats side by side.
#include "forms/qt/qt_backend.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "forms/qt/qt_backend_internal.h"

namespace km {

// Removes the formats of other programs as well, so a ZwischenablageSetzen that follows starts
// from nothing and does not carry old formats along.
void tQtFensterschicht::ZwischenablageLeeren() {
    QGuiApplication::clipboard()->clear();
}

bool tQtFensterschicht::ZwischenablageHat(const std::string& mime) {
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    if (!d) return false;
    if (mime == "text/plain") return d->hasText();
    return d->hasFormat(Q(mime));
}

// An absent format gives nullopt, a format that is present but holds no bytes an empty string. The
// bytes are copied with their length, so zero bytes inside a program's own format survive.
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
    // setMimeData replaces the whole content, so the present formats are copied over first. The
    // new value is set after them and wins over an old one of the same format.
    if (const QMimeData* alt = QGuiApplication::clipboard()->mimeData())
        for (const QString& format : alt->formats()) neu->setData(format, alt->data(format));
    if (mime == "text/plain")
        neu->setText(QString::fromUtf8(daten.data(), static_cast<qsizetype>(daten.size())));
    else
        neu->setData(Q(mime), QByteArray(daten.data(), static_cast<qsizetype>(daten.size())));
    // The clipboard takes ownership of the new object.
    QGuiApplication::clipboard()->setMimeData(neu);
}

}  // namespace km
