// The system beep. Core code that wants the user's attention (a date typed without a
// leading digit) sounds it through this interface; each program installs its own
// implementation, and without one the core stays silent.
#pragma once

#include <cstdint>

namespace km {

class tPiepser {
  public:
    virtual ~tPiepser() = default;
    // frequenz in Hz, dauer in ms
    virtual void Piepton(std::int32_t frequenz, std::int32_t dauer) = 0;
};

// The program's beeper; null keeps the core silent.
inline tPiepser* Piepser = nullptr;

// Sounds the installed beeper, if any.
inline void Piepton(std::int32_t frequenz, std::int32_t dauer) {
    if (Piepser) Piepser->Piepton(frequenz, dauer);
}

}  // namespace km
