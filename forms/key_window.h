// The window a key was pressed in. What a key means may depend on that window (Escape
// cancels a dialog but shows the window list elsewhere), and it need not be the active
// one: a key reaches the window of the control it was sent to.
#pragma once

#include "forms/controls.h"

namespace km {

// The window a key is being handed to now, set by the window layer for as long as the
// key runs through the handlers of its control and window; null between keys.
tFormular* Tastenfenster();

// Sets it for one scope (the window of `empfaenger`).
class tTastenfensterBereich {
  public:
    explicit tTastenfensterBereich(tSteuerelement* empfaenger);
    ~tTastenfensterBereich();
    tTastenfensterBereich(const tTastenfensterBereich&) = delete;
    tTastenfensterBereich& operator=(const tTastenfensterBereich&) = delete;

  private:
    tHandle vorher_;
};

// Escape is the cancel of a dialog: of every window of its own except the main window,
// an editor's window and a window with a menu bar of its own (the dialog editor), where
// the key keeps its place among the function keys. A dialog without a cancel button is
// closed by Escape as by its close box (tFormular::DialogtasteAuswerten).
bool EscapeIstAbbruch(const tFormular& fenster);

}  // namespace km
