// Compile-time conversion of UTF-8 source literals to the internal Windows-1252 text.
// Messages are written readably in the source ("Datei ungültig"_cp) and arrive as the
// single bytes every other unit works with; a character without a Windows-1252 byte
// does not compile.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace km {

namespace cp1252_detail {

// Unicode code points of the bytes 0x80..0x9F; 0 where Windows-1252 has no character.
inline constexpr char32_t Sonderzeichen[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

consteval unsigned char ZeichenNachCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i)
        if (Sonderzeichen[i] == c && c != 0) return static_cast<unsigned char>(0x80 + i);
    throw "character has no Windows-1252 byte";
}

template <std::size_t N>
struct Utf8Text {
    char daten[N]{};
    consteval Utf8Text(const char (&s)[N]) { std::copy_n(s, N, daten); }
};

template <std::size_t N>
struct Cp1252Text {
    char daten[N]{};
    std::size_t laenge = 0;
};

template <std::size_t N>
consteval Cp1252Text<N> Umwandeln(const Utf8Text<N>& quelle) {
    Cp1252Text<N> ziel;
    std::size_t i = 0;
    while (i + 1 < N) {  // the last element is the terminating NUL
        auto b = static_cast<unsigned char>(quelle.daten[i]);
        char32_t c;
        if (b < 0x80) {
            c = b;
            i += 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = ((b & 0x1F) << 6) | (static_cast<unsigned char>(quelle.daten[i + 1]) & 0x3F);
            i += 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = ((b & 0x0F) << 12) | ((static_cast<unsigned char>(quelle.daten[i + 1]) & 0x3F) << 6) |
                (static_cast<unsigned char>(quelle.daten[i + 2]) & 0x3F);
            i += 3;
        } else {
            throw "unsupported UTF-8 sequence";
        }
        ziel.daten[ziel.laenge++] = static_cast<char>(ZeichenNachCp1252(c));
    }
    return ziel;
}

template <Utf8Text L>
struct Konstante {
    static constexpr auto wert = Umwandeln(L);
};

}  // namespace cp1252_detail

// "Ändern"_cp is the Windows-1252 text of the literal, as a view of static storage.
template <cp1252_detail::Utf8Text L>
constexpr std::string_view operator""_cp() {
    return {cp1252_detail::Konstante<L>::wert.daten, cp1252_detail::Konstante<L>::wert.laenge};
}

}  // namespace km
