// What the files of the Qt backend share among themselves: texts and states in Qt's
// terms, and the frame the window system draws around the layer's windows.
#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

#include <string>
#include <string_view>

#include "forms/controls.h"
#include "forms/layout_fit.h"

class QWidget;

namespace km {

inline QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string S(const QString& text) {
    return text.toUtf8().toStdString();
}

inline QRect QRechteck(const tRechteck& r) {
    return QRect(r.Left, r.Top, r.Breite(), r.Hoehe());
}

inline tUmschaltzustand Umschaltung(Qt::KeyboardModifiers m, Qt::MouseButtons knoepfe = Qt::NoButton) {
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

inline tMaustaste Maustaste(Qt::MouseButton b) {
    if (b == Qt::RightButton) return tMaustaste::mbRight;
    if (b == Qt::MiddleButton) return tMaustaste::mbMiddle;
    return tMaustaste::mbLeft;
}

// The text an '&'-marked caption shows where the widget knows no accelerators.
inline QString OhneAkzeleratoren(const QString& text) { return Q(SichtbareBeschriftung(S(text))); }

// The frame the window system draws around our windows. A window has its frame once
// it is shown; the window manager gives all of ours the same, so a window yet to be
// shown takes that of one that shows. Before the first shows, a platform that knows
// the frame beforehand tells it for the window itself.
QMargins Fensterrahmen(QWidget* fenster);

}  // namespace km
