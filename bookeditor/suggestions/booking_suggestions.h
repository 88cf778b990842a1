// Suggestions while the user types the text of a new booking line: earlier bookings of
// the loaded journals (the current year's, then the one kept from the year before)
// whose text holds the words typed so far, one line per distinct suggestion. Without a
// loaded journal a tip says once how to get them.
//
// The journal belongs to a running job while one runs, and a job may reload it: the
// search reads it only through the caller's access, which runs the reader when no job
// holds the core tables and refuses otherwise (the graphical program passes its core
// data's try-read). Refused, the search offers nothing. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "forms/controls.h"

namespace km {

// Runs the reader on the journal when it may be read now; false without running it.
using tJournalzugriff = std::function<bool(const std::function<void()>& leser)>;

struct tBuchungsvorschlaege {
    // Each tip is shown once while the program runs.
    bool ErsterTippGezeigt = false;
    bool ZweiterTippGezeigt = false;
};
inline tBuchungsvorschlaege Buchungsvorschlaege;

void BuchungsvorschlaegeInitialisieren();

// At most this many hits are taken per search.
inline constexpr std::int32_t VorschlaegeHoechstens = 50;

// Fills the list with the suggestions for the typed text (internal text), or with a
// tip; true when the list was filled and is to be shown, false when there is nothing
// to show (the list is then left as it was). Without an access of its own the search
// goes through KerndatenLesen (dialogs/core_access.h).
bool BuchungsvorschlaegeSuchen(tListBox& liste, std::string_view getippt, const tJournalzugriff& zugriff = {});

}  // namespace km
