// Reading the core tables (chart, account sets, journal, items) from a window. While a
// job runs, its processing thread owns them and may reload them; a window reads them
// only when no job holds them. The graphical program connects its core data's
// try-read here; programs without jobs leave it empty and read directly.
#pragma once

#include <functional>

namespace km {

// Runs the reader when the core tables may be read now and returns true; false
// without running it.
inline std::function<bool(const std::function<void()>& leser)> KerndatenZugriff;

inline bool KerndatenLesen(const std::function<void()>& leser) {
    if (KerndatenZugriff) return KerndatenZugriff(leser);
    leser();
    return true;
}

// True while a job holds the core tables (nothing is read).
inline bool KerndatenBelegt() {
    return !KerndatenLesen([] {});
}

// What a booking dialog answers while a job holds the tables: its lists and choices
// read the chart, and a line composed from them would be what the job left there.
inline constexpr const char* KerndatenBelegtDialogText =
    "Verarbeitung l\xE4uft noch. Ein Buchungsdialog kann erst nach ihrem Ende ge\xF6" "ffnet werden.";

inline constexpr const char* KerndatenBelegtKontenwahlText =
    "Verarbeitung l\xE4uft noch. Ein Konto kann erst nach ihrem Ende ausgew\xE4hlt werden.";

}  // namespace km
