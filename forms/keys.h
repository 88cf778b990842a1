// Keyboard input in the program's own terms. Every key-down reaches a control as a
// key code (`tTastencode`: the virtual key plus 1024 for Shift, 512 for Ctrl and 2048
// for Alt), every typed character as one character of the internal code page. The
// virtual keys are the classic PC key numbers (letters and digits their capital ASCII
// code, F1 = 112, cursor left = 37 ...); the native backend maps its own keys onto them.
// The editor's keystroke maps are written against these numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace km {

// Key code of a key-down: virtual key + 1024 Shift + 512 Ctrl + 2048 Alt. The editor
// adds its own prefix-key bits above 4096 (Ctrl+K 8192 ...), so the type is 32-bit.
using tTastencode = std::int32_t;

inline constexpr std::int32_t TastencodeShift = 1024;
inline constexpr std::int32_t TastencodeCtrl = 512;
inline constexpr std::int32_t TastencodeAlt = 2048;

// Shift state of a key or mouse event, a set of flags.
using tUmschaltzustand = std::uint16_t;
inline constexpr tUmschaltzustand ssShift = 1 << 0;
inline constexpr tUmschaltzustand ssAlt = 1 << 1;
inline constexpr tUmschaltzustand ssCtrl = 1 << 2;
inline constexpr tUmschaltzustand ssLeft = 1 << 3;    // left mouse button held
inline constexpr tUmschaltzustand ssRight = 1 << 4;   // right mouse button held
inline constexpr tUmschaltzustand ssMiddle = 1 << 5;  // middle mouse button held
inline constexpr tUmschaltzustand ssDouble = 1 << 6;  // double click
inline constexpr tUmschaltzustand ssMeta = 1 << 7;
inline constexpr tUmschaltzustand ssSuper = 1 << 8;
inline constexpr tUmschaltzustand ssHyper = 1 << 9;
inline constexpr tUmschaltzustand ssAltGr = 1 << 10;
inline constexpr tUmschaltzustand ssCaps = 1 << 11;    // caps lock on
inline constexpr tUmschaltzustand ssNum = 1 << 12;     // num lock on
inline constexpr tUmschaltzustand ssScroll = 1 << 13;  // scroll lock on

enum class tMaustaste : std::uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// Virtual keys.
inline constexpr std::uint16_t VK_BACK = 8;
inline constexpr std::uint16_t VK_TAB = 9;
inline constexpr std::uint16_t VK_CLEAR = 12;
inline constexpr std::uint16_t VK_RETURN = 13;
inline constexpr std::uint16_t VK_SHIFT = 16;
inline constexpr std::uint16_t VK_CONTROL = 17;
inline constexpr std::uint16_t VK_MENU = 18;  // Alt
inline constexpr std::uint16_t VK_PAUSE = 19;
inline constexpr std::uint16_t VK_CAPITAL = 20;
inline constexpr std::uint16_t VK_ESCAPE = 27;
inline constexpr std::uint16_t VK_SPACE = 32;
inline constexpr std::uint16_t VK_PRIOR = 33;  // page up
inline constexpr std::uint16_t VK_NEXT = 34;   // page down
inline constexpr std::uint16_t VK_END = 35;
inline constexpr std::uint16_t VK_HOME = 36;
inline constexpr std::uint16_t VK_LEFT = 37;
inline constexpr std::uint16_t VK_UP = 38;
inline constexpr std::uint16_t VK_RIGHT = 39;
inline constexpr std::uint16_t VK_DOWN = 40;
inline constexpr std::uint16_t VK_SELECT = 41;
inline constexpr std::uint16_t VK_PRINT = 42;
inline constexpr std::uint16_t VK_SNAPSHOT = 44;
inline constexpr std::uint16_t VK_INSERT = 45;
inline constexpr std::uint16_t VK_DELETE = 46;
inline constexpr std::uint16_t VK_HELP = 47;
inline constexpr std::uint16_t VK_0 = 48;  // .. VK_9 = 57
inline constexpr std::uint16_t VK_A = 65;  // .. VK_Z = 90
inline constexpr std::uint16_t VK_LWIN = 91;
inline constexpr std::uint16_t VK_RWIN = 92;
inline constexpr std::uint16_t VK_APPS = 93;  // context-menu key
inline constexpr std::uint16_t VK_NUMPAD0 = 96;  // .. VK_NUMPAD9 = 105
inline constexpr std::uint16_t VK_MULTIPLY = 106;
inline constexpr std::uint16_t VK_ADD = 107;
inline constexpr std::uint16_t VK_SEPARATOR = 108;
inline constexpr std::uint16_t VK_SUBTRACT = 109;
inline constexpr std::uint16_t VK_DECIMAL = 110;
inline constexpr std::uint16_t VK_DIVIDE = 111;
inline constexpr std::uint16_t VK_F1 = 112;  // .. VK_F24 = 135
inline constexpr std::uint16_t VK_NUMLOCK = 144;
inline constexpr std::uint16_t VK_SCROLL = 145;
// Punctuation keys of the German layout, by the character of the unshifted key.
inline constexpr std::uint16_t VK_OEM_1 = 186;       // ü
inline constexpr std::uint16_t VK_OEM_PLUS = 187;    // +
inline constexpr std::uint16_t VK_OEM_COMMA = 188;   // ,
inline constexpr std::uint16_t VK_OEM_MINUS = 189;   // -
inline constexpr std::uint16_t VK_OEM_PERIOD = 190;  // .
inline constexpr std::uint16_t VK_OEM_2 = 191;       // #
inline constexpr std::uint16_t VK_OEM_3 = 192;       // ö
inline constexpr std::uint16_t VK_OEM_4 = 219;       // ß
inline constexpr std::uint16_t VK_OEM_5 = 220;       // ^
inline constexpr std::uint16_t VK_OEM_6 = 221;       // ´
inline constexpr std::uint16_t VK_OEM_7 = 222;       // ä
inline constexpr std::uint16_t VK_OEM_102 = 226;     // <

// Virtual keys above VK_HIGHESTVALUE are reserved for the backend's special keys and
// never reach a control as key codes.
inline constexpr std::uint16_t VK_HIGHESTVALUE = 0xFF;

// Builds the key code of a key-down. False for a letter or digit key without any
// flag in the shift state (it arrives as a typed character instead) and for Shift,
// Ctrl and Alt alone.
bool TastencodeBilden(std::uint16_t taste, tUmschaltzustand umschalt, tTastencode& code);

// Every '~' replaced by '&': the program marks accelerators with '~'.
std::string TildeZuUndZeichen(std::string_view text);

}  // namespace km
