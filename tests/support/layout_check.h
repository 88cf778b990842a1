// A layout check without screenshots, for every form of the program. It walks the
// form's controls in the window layer's model and asks the installed backend for its
// metrics, so it runs the same on the fake backend and on Qt:
//
//   - every visible control lies inside its parent's client area (for a group box the
//     part inside its frame and below its title);
//   - visible siblings do not overlap, unless the form places them so (declared);
//   - every caption fits its control: the text by the backend's text metrics, and the
//     control at least as large as the backend says its caption or items need;
//   - the form has a minimum size, and all of this holds at that size and at a large one.
//
// Run it at scale factors 1 and 2: on the fake backend through its Skalierung, on Qt
// through QT_SCALE_FACTOR (the Qt layout tests are registered at both).
//
//   tLayoutpruefung p;
//   p.UeberlappungErlauben(*dialog->Lampe, *dialog->Rahmen);
//   EXPECT_EQ(LayoutPruefen(*dialog, p), std::vector<std::string>{});
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "forms/controls.h"
#include "forms/geometry.h"

namespace km::test {

struct tLayoutpruefung {
    // Sibling pairs the form places over each other on purpose (either order).
    std::vector<std::pair<const tSteuerelement*, const tSteuerelement*>> ErlaubteUeberlappungen;
    // Client sizes to check at; empty: the form's minimum size and a large size.
    std::vector<tPunkt> Groessen;

    // Every Alt letter reaches one thing of the window, its menu bar included; off only
    // for windows whose captions are the language table's fixed texts, which share
    // letters in English ("~Find" and "~Forward", "~Ok" and "N~o to all").
    bool ZugriffstastenPruefen = true;

    tLayoutpruefung& UeberlappungErlauben(const tSteuerelement& a, const tSteuerelement& b) {
        ErlaubteUeberlappungen.emplace_back(&a, &b);
        return *this;
    }
};

// The check for a window of the language table's fixed texts (see ZugriffstastenPruefen).
inline tLayoutpruefung FesteSprachtexte() {
    tLayoutpruefung p;
    p.ZugriffstastenPruefen = false;
    return p;
}

// The findings at the form's present size, one line each; empty when it is sound.
std::vector<std::string> LayoutBefunde(const tFormular& formular, const tLayoutpruefung& pruefung = {});

// The caption rule alone, for every visible control of the form: its text (by the
// backend's text metrics) within the control's width and height. For windows whose
// controls the user places (dialog files), where the other rules are the user's.
std::vector<std::string> BeschriftungsBefunde(const tFormular& formular);

// Sets the form to each size of the check in turn (its minimum size and a large size
// unless the check names others), collects the findings, each prefixed with the size,
// and gives the form its size back.
std::vector<std::string> LayoutPruefen(tFormular& formular, const tLayoutpruefung& pruefung = {});

// How a finding names a control: its kind and shown caption, or its component name.
std::string Steuerelementname(const tSteuerelement& element);

}  // namespace km::test
