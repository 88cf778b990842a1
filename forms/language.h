// The table of user-interface texts in two languages and the current language. Texts
// are internal text with '~' marking accelerators; SprachtextHolen and
// SprachtextFormatieren give them ready for a caption (UTF-8, '&' marks).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text/language.h"

namespace km {

inline constexpr std::size_t SprachtabelleGroesse = 280;

struct tSprache {
    tLanguage Sprache = tLanguage::tLngDefault;
    std::array<std::string, SprachtabelleGroesse> Sprachtabelle;
};
inline tSprache Sprache;

// Stores the language and refills the table: German for tLngGerman, English otherwise.
void SpracheSetzen(tLanguage sprache);
tLanguage SpracheLesen();
// The entry as internal text, '~' kept; empty outside the table.
std::string Sprachtext(std::int32_t index);
// The entry with every '~' turned into '&', in UTF-8; empty outside the table.
std::string SprachtextHolen(std::int32_t index);
// As SprachtextHolen with the argument (internal text) in place of the first "%s".
std::string SprachtextFormatieren(std::int32_t index, std::string_view argument);

void SpracheInitialisieren();

}  // namespace km
