// The Qt backend's part in fitting forms (forms/layout_fit.h): what a control needs by
// the style's own measures, the inner area of group boxes, a form's minimum size and
// the window a dialog belongs to.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace km {

class tFormular;
class tSteuerelement;

// The native widget of a control (for a form its window); null without one.
QWidget* QtWidgetVon(const tSteuerelement& element);
// Where the control's children lie: a form's client area, else its widget.
QWidget* QtInnenflaecheVon(const tSteuerelement& element);
// The form whose window the widget is or lies in; null when it is none of ours.
tFormular* QtFormularVon(QWidget* widget);

// The form's minimum size on its client surface (the window adds its menu bar).
void QtMindestgroesseSetzen(QWidget& flaeche, const tFormular& formular);
// The window system keeps a dialog above the window it belongs to.
void QtFuehrungSetzen(QWidget& fenster, const tFormular& formular);

// Where a window's client area goes so that its frame (margins `rand`) keeps the title
// bar within the screen's free area `frei`. The layer places a window by its client
// area, and one placed at the top or left edge had its title bar beyond it, out of reach
// of the mouse. Only a client area that lies on the screen while its frame does not is
// moved, by the frame's width; a window placed off the screen stays there.
QPoint QtRahmenAufDemSchirm(QPoint ort, const QMargins& rand, const QRect& frei);
// The same for the top-level window `fenster` at `ort`: the margins of its own frame
// once the window system gave it one, else of another shown window's frame.
QPoint QtFensterortMitRahmen(const QWidget& fenster, QPoint ort);

}  // namespace km
