// How a key event of the desktop becomes the layer's input: at most one key-down (the
// control builds its key code from it) followed by the typed characters, in that order.
// The backend fills a tTastenereignis from its own event; this table decides, without
// any display:
// - a dead key (´ ` ^ on a German keyboard) gives nothing; the composed character
//   arrives with the next key or through the input method;
// - a character typed with AltGr (@ { [ ] } \ ~ | € ...) arrives as a character only,
//   never as a Ctrl+Alt key code, whether the desktop reports AltGr as its own level
//   or as Ctrl+Alt;
// - with Ctrl or Alt held the key gives its key-down only (no character);
// - otherwise the key-down and then every character of the key's text.
// Characters outside the internal code page are dropped later, by the control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/keys.h"

namespace km {

struct tTastenereignis {
    std::uint16_t Taste = 0;  // virtual key; 0 when the key has none
    tUmschaltzustand Umschalt = 0;
    bool AltGr = false;        // the desktop reports the AltGr level (ISO level 3)
    bool ToteTaste = false;    // a dead key
    std::string Text;          // UTF-8 text the key produces (may be empty)
};

struct tTastenfolge {
    bool TasteNieder = false;  // a key-down is reported
    std::uint16_t Taste = 0;
    tUmschaltzustand Umschalt = 0;
    std::vector<std::string> Zeichen;  // typed characters in order, each one UTF-8 character
};

tTastenfolge TasteAuswerten(const tTastenereignis& e);

// The virtual key of the German keyboard's key that types the character (letters,
// digits, punctuation, with or without Shift or AltGr); 0 for none.
std::uint16_t TasteFuerZeichen(char32_t zeichen);

// The code points of a UTF-8 text; malformed bytes are skipped.
std::vector<char32_t> Utf8Codepunkte(std::string_view utf8);

}  // namespace km
