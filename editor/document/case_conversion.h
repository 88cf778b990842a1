// Capitals and small letters of the editor's two display code pages (Windows-1252 and
// DOS code page 850). The same rule decides which characters belong to a word.
#pragma once

#include <array>
#include <cstdint>

namespace km {

// ansi: true for the Windows code page, false for the DOS code page. The byte is
// changed in place; a byte without a partner stays.
void KleinbuchstabeEditor(bool ansi, std::uint8_t& zeichen);
void GrossbuchstabeEditor(bool ansi, std::uint8_t& zeichen);
inline void KleinbuchstabeEditor(bool ansi, char& zeichen) {
    auto b = static_cast<std::uint8_t>(zeichen);
    KleinbuchstabeEditor(ansi, b);
    zeichen = static_cast<char>(b);
}
inline void GrossbuchstabeEditor(bool ansi, char& zeichen) {
    auto b = static_cast<std::uint8_t>(zeichen);
    GrossbuchstabeEditor(ansi, b);
    zeichen = static_cast<char>(b);
}

// Word characters per code page: [0] DOS, [1] Windows. A digit, a character whose
// capital and small forms differ, and the sharp s of that page.
using tWortzeichentabelle = std::array<std::array<bool, 256>, 2>;
const tWortzeichentabelle& Wortzeichentabelle();

}  // namespace km
