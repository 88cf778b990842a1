// Connects printing to the main window: the editors' "Drucken" opens the print dialog,
// code 5 prints the dialog's editor, job 106 prints the form of a dialog slot.
#pragma once

#include <cstdint>
#include <functional>

namespace km {

class KMForm;

// The form window in a dialog slot (1-50); null when the slot holds none. The dialog
// registry fills it.
inline std::function<KMForm*(std::int32_t platz)> FormularImPlatz;

void DruckenAnschliessen();

}  // namespace km
