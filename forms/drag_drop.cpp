/*
 * Carries one drag at a time through the shared state Ziehvorgang. A start sets the source, each
 * move asks the control under the pointer and keeps its answer, and a release or cancel clears the
 * state before the source is told of the end. Handlers run in the middle of these steps and may
 * end the drag, so the state is read again after they return.
 */
#include "forms/drag_drop.h"

#include "forms/controls.h"

namespace km {

void ZiehenInitialisieren() {
    Ziehvorgang = {};
}

void ZiehenStarten(tSteuerelement& quelle) {
    Ziehvorgang = {};
    Ziehvorgang.Quelle = &quelle;
}

bool ZiehenLaeuft() {
    return Ziehvorgang.Quelle != nullptr;
}

void ZiehenBewegen(tSteuerelement* ziel, std::int32_t x, std::int32_t y) {
    if (!ZiehenLaeuft()) return;
    tSteuerelement* vorher = Ziehvorgang.Ueber;
    if (vorher && vorher != ziel) {
        bool egal = false;
        // The old control's answer is thrown away; x and y are the caller's point, given for the
        // new target.
        vorher->BeiZiehenUeber(Ziehvorgang.Quelle, x, y, tZiehstatus::Austritt, egal);
        // The control may have ended the drag or gone meanwhile.
        if (!ZiehenLaeuft()) return;
    }
    Ziehvorgang.Ueber = ziel;
    Ziehvorgang.Angenommen = false;
    Ziehvorgang.Cursor = tZiehcursor::Kein;
    if (!ziel) return;
    bool annehmen = false;
    // The cursor was reset above, so a shape the handler sets itself, such as Mehrfach, survives
    // an acceptance.
    ziel->BeiZiehenUeber(Ziehvorgang.Quelle, x, y, vorher == ziel ? tZiehstatus::Bewegung : tZiehstatus::Eintritt,
                         annehmen);
    if (!ZiehenLaeuft()) return;
    Ziehvorgang.Angenommen = annehmen;
    if (annehmen && Ziehvorgang.Cursor == tZiehcursor::Kein) Ziehvorgang.Cursor = tZiehcursor::Einzeln;
    if (!annehmen) Ziehvorgang.Cursor = tZiehcursor::Kein;
}

void ZiehenLoslassen(tSteuerelement* ziel, std::int32_t x, std::int32_t y) {
    if (!ZiehenLaeuft()) return;
    // The pointer's last report decides, so a drop lands where the user saw it accepted.
    if (ziel != Ziehvorgang.Ueber) ZiehenBewegen(ziel, x, y);
    if (!ZiehenLaeuft()) return;
    tSteuerelement* quelle = Ziehvorgang.Quelle;
    tSteuerelement* nehmer = Ziehvorgang.Angenommen ? Ziehvorgang.Ueber : nullptr;
    if (nehmer) nehmer->BeiAblegen(quelle, x, y);
    // The drop may have closed a window: the layer forgets controls that go away.
    quelle = Ziehvorgang.Quelle;
    // A taker forgotten during the drop is no longer in Ueber, so the source gets null instead of
    // a dead pointer.
    if (nehmer && Ziehvorgang.Ueber != nehmer) nehmer = nullptr;
    // Cleared before the callback, so a drag started in it is not wiped out.
    Ziehvorgang = {};
    if (quelle) quelle->BeiZiehenEnde(nehmer, x, y);
}

void ZiehenAbbrechen() {
    if (!ZiehenLaeuft()) return;
    tSteuerelement* quelle = Ziehvorgang.Quelle;
    Ziehvorgang = {};
    quelle->BeiZiehenEnde(nullptr, 0, 0);
}

// Losing the source drops the whole drag without an end call; losing the target leaves it running.
void ZiehelementVergessen(const tSteuerelement& element) {
    if (Ziehvorgang.Ueber == &element) {
        Ziehvorgang.Ueber = nullptr;
        Ziehvorgang.Angenommen = false;
    }
    if (Ziehvorgang.Quelle == &element) Ziehvorgang = {};
}

}  // namespace km
