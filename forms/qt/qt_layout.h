// The Qt backend's part in fitting forms (forms/layout_fit.h): what a control needs by
// the style's own measures, the inner area of group boxes, a form's minimum size and
// the window a dialog belongs to.
#pragma once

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

}  // namespace km
