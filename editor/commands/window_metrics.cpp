// The widest the control may usefully be, and the resize notification that keeps the
// window's rows and columns in step with the control's size.
#include <algorithm>
#include <cmath>

#include "editor/editor.h"

namespace km {

std::int32_t TEditor::HoechstbreiteBerechnen() const {
    const std::int32_t text = Zeichenbreite > 0 ? static_cast<std::int32_t>(std::lround(254 * Zeichenbreite))
                                                : BildschirmbreiteLesen();
    return text + 2 * Randbreite + LinkerRand + RechterFensterrand;
}

void TEditor::GroesseGeaendert() {
    if (CaptionWirdGesetzt || Beschaeftigt) return;
    const std::int32_t hoechstens = HoechstbreiteBerechnen();
    // Narrowing the host makes the layer resize this control again: that nested
    // notification must not narrow once more, and a maximised window keeps its size.
    if (hoechstens < Breite() && Wirtsfenster && !GroesseWirdAngepasst &&
        FensterzustandLesen() != tFensterzustand::wsMaximized) {
        const std::int32_t neu = Wirtsfenster->Breite() - (Breite() - hoechstens);
        if (neu > 0 && neu < Wirtsfenster->Breite()) {
            GroesseWirdAngepasst = true;
            Wirtsfenster->GrenzenSetzen(Wirtsfenster->Links(), Wirtsfenster->Oben(), neu, Wirtsfenster->Hoehe());
            GroesseWirdAngepasst = false;
            return;
        }
    }
    if (ClienthoeheLesen() == GemerkteClienthoehe && ClientbreiteLesen() == GemerkteClientbreite) return;
    GemerkteClienthoehe = ClienthoeheLesen();
    GemerkteClientbreite = ClientbreiteLesen();
    tEditorControl::GroesseGeaendert();
    if (SetupShowErledigt && Dokument) FenstermasseBerechnen();
}

}  // namespace km
