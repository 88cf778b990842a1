#include "forms/keys.h"

namespace km {

bool TastencodeBilden(std::uint16_t taste, tUmschaltzustand umschalt, tTastencode& code) {
    // A plain letter or digit arrives as a typed character; any flag at all (a lock
    // key, a mouse button) makes it a key code as well.
    if (umschalt == 0 && taste >= 48 && taste <= 90) return false;
    if (taste == VK_SHIFT || taste == VK_CONTROL || taste == VK_MENU) return false;
    code = taste;
    if (umschalt & ssShift) code += TastencodeShift;
    if (umschalt & ssCtrl) code += TastencodeCtrl;
    if (umschalt & ssAlt) code += TastencodeAlt;
    return true;
}

std::string TildeZuUndZeichen(std::string_view text) {
    std::string s(text);
    for (auto& c : s)
        if (c == '~') c = '&';
    return s;
}

}  // namespace km
