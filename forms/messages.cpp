/*
 * Maps window handles to controls and brings messages to them, either queued through the backend
 * or delivered at once. Both ways end in NachrichtZustellen, which looks the handle up again and
 * calls the control's handler. The table is touched under its lock only.
 */
#include "forms/messages.h"

#include "forms/backend.h"
#include "forms/controls.h"
#include "forms/threads.h"

namespace km {

tHandle HandleVergeben(tSteuerelement& element) {
    std::lock_guard<std::mutex> sperre(Fensterhandles.Sperre);
    // The counter only goes up, so a withdrawn number is not given to a later window and an old
    // message cannot reach the wrong one.
    const tHandle h = Fensterhandles.Naechstes++;
    Fensterhandles.Tabelle[h] = &element;
    return h;
}

void HandleZuruecknehmen(tHandle handle) {
    std::lock_guard<std::mutex> sperre(Fensterhandles.Sperre);
    Fensterhandles.Tabelle.erase(handle);
}

tSteuerelement* ElementZuHandle(tHandle handle) {
    std::lock_guard<std::mutex> sperre(Fensterhandles.Sperre);
    auto it = Fensterhandles.Tabelle.find(handle);
    return it == Fensterhandles.Tabelle.end() ? nullptr : it->second;
}

bool HandleLebt(tHandle handle) {
    std::lock_guard<std::mutex> sperre(Fensterhandles.Sperre);
    return Fensterhandles.Tabelle.count(handle) != 0;
}

bool NachrichtPosten(tHandle fenster, std::uint32_t nummer, std::intptr_t wparam, std::intptr_t lparam) {
    // The window may still go between this test and its delivery; NachrichtZustellen covers that
    // with its own lookup.
    if (!Fensterschicht || !HandleLebt(fenster)) return false;
    return Fensterschicht->NachrichtEinreihen(fenster, tNachricht{nummer, wparam, lparam, 0});
}

std::intptr_t NachrichtSenden(tHandle fenster, std::uint32_t nummer, std::intptr_t wparam, std::intptr_t lparam) {
    GuiThreadPruefen("NachrichtSenden");
    tNachricht n{nummer, wparam, lparam, 0};
    NachrichtZustellen(fenster, n);
    // Still the initial 0 when no window was found.
    return n.Ergebnis;
}

bool NachrichtZustellen(tHandle fenster, tNachricht& nachricht) {
    // Tested before the lookup, because this handle stands for waiting synchronous calls and not
    // for a control.
    if (fenster == SynchronAufrufHandle) {
        SynchronAufrufeAusfuehren();
        return true;
    }
    // Looked up at delivery, on the GUI thread that also destroys windows: a window
    // gone since the message was posted is simply not found.
    tSteuerelement* ziel = ElementZuHandle(fenster);
    if (!ziel) return false;
    if (nachricht.Nummer == NachrichtAufgeschoben) {
        if (auto* formular = dynamic_cast<tFormular*>(ziel)) formular->AufgeschobenesAusfuehren();
        return true;
    }
    ziel->BeiNachricht(nachricht);
    return true;
}

}  // namespace km
