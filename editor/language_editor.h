// The language layer of the editor family: the texts and number separators the general
// editor leaves open, in the user-interface language, and the editor's behaviour options.
#pragma once

#include "editor/general_editor.h"

namespace km {

class TGeneralLanguageEditor : public TGeneralEditor {
public:
    using TGeneralEditor::TGeneralEditor;
};

}  // namespace km
