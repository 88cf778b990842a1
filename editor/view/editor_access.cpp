// What a screen reader reads of the editor: the text as shown and the caret.
#include <algorithm>

#include "editor/editor.h"
#include "editor/search/search_words.h"
#include "forms/key_table.h"

namespace km {

std::string TEditor::ZugangText() const {
    if (!Dokument) return {};
    std::string text;
    std::int32_t n = 0;
    for (PLine p = Dokument->ErsteZeile; p && n < Dokument->Zeilenanzahl; p = p->Nachfolger, ++n) {
        if (n > 0) text += '\n';
        if (const auto zeile = ZeilentextZeiger(p)) text += AnzeigetextZuUtf8(std::string(*zeile), AnzeigeAnsiLesen());
    }
    return text;
}

tPunkt TEditor::ZugangCaret() const {
    // The caret may stand behind the line's end; the reader gets the end.
    const std::string zeile = AnzeigetextZuUtf8(ZeilentextLesen(Zeilennummer), AnzeigeAnsiLesen());
    const auto laenge = static_cast<std::int32_t>(Utf8Codepunkte(zeile).size());
    return {std::min(Spalte - 1, laenge), Zeilennummer - 1};
}

}  // namespace km
