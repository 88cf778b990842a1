// The bank-transfer form and the element clipboard in the graphical program: the
// booking-record dialog's transfer button opens the form, job 105 prints it, and the
// private clipboard format of dialog elements is announced at start-up.
#pragma once

#include <functional>

namespace km {

class tHauptfenster;
class tBildschirmAllgemein;

void UeberweisungAnbinden(tHauptfenster& hauptfenster);
void UeberweisungAbbinden();

// Job 105 on the processing thread: the form is drawn through a synchronised call on
// the GUI thread, which owns the printer layer; a failure gets a red line.
void UeberweisungsdruckAusfuehren(const std::function<bool(const std::function<void()>&)>& synchron,
                                  tBildschirmAllgemein& frontend);

}  // namespace km
