// Keys the editor tests press by name.
#pragma once

#include "editor/keys/keystroke_maps.h"
#include "forms/keys.h"

namespace km::test {

// Keys the tests press: the prefix keys (Ctrl with a letter), and the prefix bits as the
// key code a pending prefix hands on with the next key.
inline constexpr tTastencode StrgK = TastencodeCtrl + 'K';
inline constexpr tTastencode StrgO = TastencodeCtrl + 'O';
inline constexpr tTastencode StrgQ = TastencodeCtrl + 'Q';
inline constexpr tTastencode StrgU = TastencodeCtrl + 'U';
inline constexpr tTastencode NachStrgK = PraefixStrgK;
inline constexpr tTastencode NachStrgO = PraefixStrgO;
inline constexpr tTastencode NachStrgQ = PraefixStrgQ;
inline constexpr tTastencode NachStrgU = PraefixStrgU;

}  // namespace km::test
