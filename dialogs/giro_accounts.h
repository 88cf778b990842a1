// The chart account each of the firm's six bank entries (section "NB",
// Girodaten.0 .. Girodaten.5) stands for. An entry names its account by letter or
// number; after every run that loaded the chart the main window looks the names up
// among the balance-sheet accounts and records what it found, here and in the entry.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/settings_record.h"

namespace km {

// The account index per bank entry (0: no account found since the program started).
// The bank-transfer form and the settings book's bank page read it.
inline std::array<std::int32_t, GirokontenAnzahl> Girokontenindex{};

// An account that may stand for a bank entry.
struct tGirokandidat {
    std::int32_t Index = 0;
    std::uint8_t Buchstabe = 0;  // 0: the account has no letter
    std::string Nummer;
};

// Compares each candidate's letter (as a one-character text), then its number, with
// the letter or number of every bank entry; a match records the candidate's index in
// the entry and in Girokontenindex. An entry without a letter or number matches
// nothing, and an entry no candidate matches keeps what it had.
void GirokontenZuordnen(const std::vector<tGirokandidat>& kandidaten);

}  // namespace km
