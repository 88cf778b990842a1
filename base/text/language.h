// The languages a user can choose. The window layer's texts and the document converter's
// messages both follow it, so a program that has both holds one definition.
#pragma once

#include <cstdint>

namespace km {

enum class tLanguage : std::int32_t { tLngDefault = 0, tLngGerman = 1, tLngDutch = 2, tLngItalien = 3, tLngRussian = 4 };

}  // namespace km
