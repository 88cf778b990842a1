// Keyboard and screen-reader access to the layer's controls: the control a label names
// (its buddy, which the label's accelerator focuses) and the name a screen reader
// announces for each control.
#pragma once

#include <string>
#include <string_view>

#include "forms/controls.h"

namespace km {

// The caption as read aloud: every accelerator mark '&' dropped, "&&" read as '&'.
std::string OhneKuerzel(std::string_view utf8);

// The control a label stands before: the first sibling created after it that takes
// input. None when another label or a group box comes first, when nothing follows, and
// for a label that shows '&' as it is.
tSteuerelement* LabelPartner(const tSteuerelement& label);
// The label that stands before the control (whose partner it is); null when none.
tSteuerelement* LabelVor(const tSteuerelement& element);

// The name a screen reader gives the control: the caption of buttons, boxes, labels and
// windows; for fields without a caption of their own (edits, lists, combo boxes, custom
// drawn controls) the label standing before them, else their own caption, and for a
// custom-drawn control without either the caption of its window.
std::string ZugangsName(const tSteuerelement& element);

}  // namespace km
