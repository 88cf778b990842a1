// Printing the editor's text or block with the print settings, and the page view that
// shades each page's lines so that page ends show on screen.
#pragma once

#include "editor/language_editor.h"

namespace km {

class TGeneralPrintEditor : public TGeneralLanguageEditor {
public:
    using TGeneralLanguageEditor::TGeneralLanguageEditor;
};

}  // namespace km
