// An item view that gains the keyboard focus without a current item keeps none.
#pragma once

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QItemSelectionModel>

namespace km {

// Qt makes the first item current when the keyboard brings the focus to a list or tree
// without one, and the layer took that for the user's choice: the window list, which
// Escape opens with the focus in its list, switched at once to the first window listed,
// and the taxonomy view, opened with no node chosen, filled its lists for the first node.
// As in the system's own lists, the arrow keys choose the first item from there.
template <class Ansicht>
class tOhneFokuswahl : public Ansicht {
  public:
    using Ansicht::Ansicht;
    // the focus is coming: a change of the current item now is not the user's
    bool Fokuswechsel = false;

  protected:
    void focusInEvent(QFocusEvent* e) override {
        const bool ohneEintrag = !this->currentIndex().isValid();
        Fokuswechsel = true;
        Ansicht::focusInEvent(e);
        if (ohneEintrag && this->currentIndex().isValid() && this->selectionModel())
            this->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        Fokuswechsel = false;
    }
};

}  // namespace km
