// The Qt side of the outline tree control: a tree widget that follows the layer's
// nodes, selection and expansion, and reports the user's selection, expansion and
// double clicks back.
#pragma once

#include <QWidget>

namespace km {

class tTreeView;

// `stumm` is the native side's flag that is set while it follows the layer; nothing
// is reported back then.
QWidget* QtBaumErzeugen(tTreeView& baum, QWidget* eltern, const bool* stumm);
// Follows the layer: rebuilds the items when the node set changed, then the expansion
// and the selection.
void QtBaumAbgleichen(QWidget* widget, const tTreeView& baum);

}  // namespace km
