/*
 * Puts the accounts units into their starting state by calling their initialisers one after
 * another in a fixed order. Nothing is passed in or handed back, so a unit added to this area
 * needs its own call here.
 */
#include "accounts/initialisation.h"

#include "accounts/bookings/account_pairs.h"
#include "accounts/bookings/booking_reader.h"
#include "accounts/bookings/foreign_formats.h"
#include "accounts/bookings/vat_helpers.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_file.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/items.h"
#include "accounts/items/opening_balances.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_store.h"
#include "accounts/positions/position_sums.h"
#include "accounts/positions/positions.h"
#include "accounts/year/date_patterns.h"
#include "accounts/year/periods.h"

namespace km {

void KontenbereichInitialisieren() {
    KontenmengenauswertungInitialisieren();
    KontentabellenInitialisieren();
    AnfangsdatenInitialisieren();
    BuchungsleserInitialisieren();
    KontozeileInitialisieren();
    KontenladenInitialisieren();
    DatumsmusterInitialisieren();
    FremdformateInitialisieren();
    // Replaces the whole item store, so a second run would drop the bookings, current items and
    // catalogue entries collected so far.
    GegenstaendeInitialisieren();
    JournalInitialisieren();
    JournalspeicherInitialisieren();
    KontenpaarInitialisieren();
    MwstHilfenInitialisieren();
    ZeitraeumeInitialisieren();
    PositionenInitialisieren();
    PositionssummenInitialisieren();
}

}  // namespace km
