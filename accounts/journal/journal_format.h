// The journal and history lines of stored bookings, in the one fixed form the readers
// of the journal and the history expect.
#pragma once

#include <cstddef>
#include <string>

#include "accounts/journal/journal_store.h"

namespace km {

// The longest booking text a journal line can carry and stay readable (at most 254
// characters a line); longer texts are cut when they enter the store.
std::size_t MaxBuchungstextlaenge();

// Width of the amount column of journal and history lines: DMStellen, at most 100.
std::size_t JournalBetragsbreite();
// Amount in the one fixed form of journal and history: decimal comma, thousands
// dots, two decimals, right-aligned in the width JournalBetragsbreite.
std::string JournalbetragFormatieren(double betrag);
// One journal line of a stored booking.
std::string JournalzeileBilden(const DirGlied1& b);
// One history line; neu: "+! ", else "-! ".
std::string HistorienzeileBilden(const DirGlied1& b, Buchungsarten k, bool neu);
// The same lines appended to `ziel`, which keeps its capacity from line to line.
void JournalzeileAnhaengen(std::string& ziel, const DirGlied1& b);
void HistorienzeileAnhaengen(std::string& ziel, const DirGlied1& b, Buchungsarten k, bool neu);

}  // namespace km
