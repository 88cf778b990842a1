// Dragging between the program's own controls: a control starts a drag, the backend
// reports where the pointer is (the control under it and the point in that control's
// client area) and where the button went up; the layer asks the control under the
// pointer whether it takes the drag, hands it the drop, and tells the source how the
// drag ended. Only one drag runs at a time, on the GUI thread.
#pragma once

#include <cstdint>

namespace km {

class tSteuerelement;

enum class tZiehstatus : std::uint8_t { Eintritt, Bewegung, Austritt };
// What the pointer shows: no drop here, a moved item, a copied item.
enum class tZiehcursor : std::uint8_t { Kein, Einzeln, Mehrfach };

struct tZiehzustand {
    tSteuerelement* Quelle = nullptr;  // null: no drag runs
    tSteuerelement* Ueber = nullptr;   // the control under the pointer
    bool Angenommen = false;           // its last answer
    tZiehcursor Cursor = tZiehcursor::Kein;
};
inline tZiehzustand Ziehvorgang;

void ZiehenInitialisieren();
void ZiehenStarten(tSteuerelement& quelle);
bool ZiehenLaeuft();
// The pointer is over `ziel` (null: over nothing of this program) at its client point.
void ZiehenBewegen(tSteuerelement* ziel, std::int32_t x, std::int32_t y);
// The button went up over `ziel`: the drop, when `ziel` took the drag, then the end
// of the drag at the source (with no target when nothing took it).
void ZiehenLoslassen(tSteuerelement* ziel, std::int32_t x, std::int32_t y);
void ZiehenAbbrechen();
// A control that goes away leaves the drag.
void ZiehelementVergessen(const tSteuerelement& element);

}  // namespace km
