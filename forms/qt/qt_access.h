// Screen-reader access of the Qt backend: the interface of a custom-drawn control's
// surface (its name from the layer; for the editor also its text and caret), and the
// names, buddies and exclusive radio groups of the stock controls.
#pragma once

#include <functional>

class QAccessibleInterface;
class QWidget;

namespace km {

class tSteuerelement;

// The accessible interface of a custom-drawn surface. `element` gives the layer's
// control of the surface, null once it is gone.
QAccessibleInterface* FlaechenzugangErzeugen(QWidget* flaeche, std::function<tSteuerelement*()> element);

// A stock control's accessible name from the layer (access.h).
void ZugangsnameSetzen(QWidget* widget, const tSteuerelement& element);

}  // namespace km
