/*
 * Turns a key event into a key-down, characters, both or neither. TasteAuswerten decodes the
 * event's UTF-8 text into code points, lets the modifiers decide which parts apply, and encodes
 * each code point as a string of its own. TasteFuerZeichen works separately, from a character back
 * to the key that carries it on a German keyboard. No state is kept between calls.
 */
#include "forms/key_table.h"

namespace km {

std::vector<char32_t> Utf8Codepunkte(std::string_view s) {
    std::vector<char32_t> ergebnis;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t c = 0;
        if (b < 0x80) {
            n = 1;
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            n = 2;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            n = 3;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            n = 4;
            c = b & 0x07;
        } else {
            ++i;
            continue;
        }
        // A lead byte promising more bytes than remain ends the decoding, which keeps s[i + k]
        // within the text.
        if (i + n > s.size()) break;
        bool gut = true;
        for (std::size_t k = 1; k < n; ++k) {
            const auto f = static_cast<unsigned char>(s[i + k]);
            if ((f & 0xC0) != 0x80) {
                gut = false;
                break;
            }
            // Each continuation byte appends six bits: E2 82 AC grows from 0x2 through 0x82 to
            // 0x20AC, the euro sign.
            c = (c << 6) | (f & 0x3F);
        }
        if (gut) ergebnis.push_back(c);
        // After a bad continuation byte only the lead byte is skipped, so the bytes behind it get
        // their own chance: C3 41 still yields 'A'.
        i += gut ? n : 1;
    }
    return ergebnis;
}

namespace {

std::string Utf8Zeichen(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// A single control character disqualifies the whole text, so a carriage return produces no
// character and can only arrive as a key-down.
bool Druckbar(const std::vector<char32_t>& zeichen) {
    if (zeichen.empty()) return false;
    for (char32_t c : zeichen)
        if (c < 32 || c == 127) return false;
    return true;
}

}  // namespace

tTastenfolge TasteAuswerten(const tTastenereignis& e) {
    tTastenfolge f;
    // A dead key yields nothing, not even a key-down.
    if (e.ToteTaste) return f;
    const std::vector<char32_t> zeichen = Utf8Codepunkte(e.Text);
    const bool druckbar = Druckbar(zeichen);
    const bool strgUndAlt = (e.Umschalt & ssCtrl) && (e.Umschalt & ssAlt);
    // AltGr, as its own level or as Ctrl+Alt: a printable result is a character only.
    if (druckbar && (e.AltGr || (e.Umschalt & ssAltGr) || strgUndAlt)) {
        for (char32_t c : zeichen) f.Zeichen.push_back(Utf8Zeichen(c));
        return f;
    }
    // AltGr combinations without printable text also get here and become a key-down, with the
    // ssAltGr bit removed. Without a key code, printable text can still follow as characters
    // alone.
    if (e.Taste != 0) {
        f.TasteNieder = true;
        f.Taste = e.Taste;
        f.Umschalt = static_cast<tUmschaltzustand>(e.Umschalt & ~ssAltGr);
    }
    // Shift is not tested, so Shift+A gives both key-down and character; with Ctrl or Alt held the
    // key-down stands alone.
    if (druckbar && !(e.Umschalt & (ssCtrl | ssAlt)))
        for (char32_t c : zeichen) f.Zeichen.push_back(Utf8Zeichen(c));
    return f;
}

// Characters on the same key share one code, so 'q', 'Q' and '@' all return 'Q'; the modifier
// needed is not reported. 0 means no key is known.
std::uint16_t TasteFuerZeichen(char32_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<std::uint16_t>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<std::uint16_t>(c);
    if (c >= '0' && c <= '9') return static_cast<std::uint16_t>(c);
    switch (c) {
        // Shifted digits and AltGr on the digit row.
        case '!': return '1';
        case '"': case U'²': return '2';
        case U'§': case U'³': return '3';
        case '$': return '4';
        case '%': return '5';
        case '&': return '6';
        case '/': case '{': return '7';
        case '(': case '[': return '8';
        case ')': case ']': return '9';
        case '=': case '}': return '0';
        // Letters reached with AltGr.
        case '@': return 'Q';
        case U'€': return 'E';
        case U'µ': return 'M';
        // Punctuation keys.
        case U'ü': case U'Ü': return VK_OEM_1;
        case '+': case '*': case '~': return VK_OEM_PLUS;
        case ',': case ';': return VK_OEM_COMMA;
        case '-': case '_': return VK_OEM_MINUS;
        case '.': case ':': return VK_OEM_PERIOD;
        case '#': case '\'': return VK_OEM_2;
        case U'ö': case U'Ö': return VK_OEM_3;
        case U'ß': case '?': case '\\': return VK_OEM_4;
        case '^': case U'°': return VK_OEM_5;
        case U'´': case '`': return VK_OEM_6;
        case U'ä': case U'Ä': return VK_OEM_7;
        case '<': case '>': case '|': return VK_OEM_102;
        case ' ': return VK_SPACE;
        default: return 0;
    }
}

}  // namespace km
