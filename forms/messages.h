// The program's window messages (numbers 1024 to 1033, the in-process command bus) and
// the registry of window handles they are addressed to. A handle is a number, never a
// pointer: a message for a window that no longer exists finds no entry and is dropped.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "base/frontend.h"  // tHandle

namespace km {

class tSteuerelement;

struct tNachricht {
    std::uint32_t Nummer = 0;
    std::intptr_t WParam = 0;  // first parameter (the message's code)
    std::intptr_t LParam = 0;  // second parameter
    std::intptr_t Ergebnis = 0;
};

inline constexpr std::uint32_t NachrichtErste = 1024;
inline constexpr std::uint32_t NachrichtLetzte = 1033;
// The layer's own message: a form carries out a close or free that had to wait.
inline constexpr std::uint32_t NachrichtAufgeschoben = 0xB000;

// Handles are handed out when a control gets its native side and withdrawn when it
// loses it. Lookups and withdrawals happen on the GUI thread; the lock makes the
// existence test of NachrichtPosten safe from the processing thread.
struct tFensterhandles {
    std::mutex Sperre;
    std::unordered_map<tHandle, tSteuerelement*> Tabelle;
    tHandle Naechstes = 1;
};

inline tFensterhandles Fensterhandles;

tHandle HandleVergeben(tSteuerelement& element);
void HandleZuruecknehmen(tHandle handle);
// The control of a live handle; null when there is none (GUI thread only).
tSteuerelement* ElementZuHandle(tHandle handle);
bool HandleLebt(tHandle handle);

// Queues the message for the window and returns at once; true when it was queued.
// Safe from any thread. Delivery happens on the GUI thread through NachrichtZustellen.
bool NachrichtPosten(tHandle fenster, std::uint32_t nummer, std::intptr_t wparam, std::intptr_t lparam);
// Delivers at once and returns the handler's result (GUI thread only); 0 for a dead handle.
std::intptr_t NachrichtSenden(tHandle fenster, std::uint32_t nummer, std::intptr_t wparam, std::intptr_t lparam);
// The backend's delivery of a posted message on the GUI thread; a dead handle drops it.
// True when a window received it.
bool NachrichtZustellen(tHandle fenster, tNachricht& nachricht);

}  // namespace km
