// HTML character entities and the small converter of ***KONVERTIERE, which turns a
// text file into a simple HTML page or an RTF text, honouring the formatting codes
// the script defined and headings written as ".1" to ".6" lines.
#pragma once

#include <array>
#include <string>

namespace km {

// Index of the formatting codes.
namespace Formatcode {
inline constexpr int Tiefgestellt = 0;
inline constexpr int Hochgestellt = 1;
inline constexpr int Fettdruck = 2;
inline constexpr int Unterstreichen = 3;
inline constexpr int Kursiv = 4;
inline constexpr int Courier = 5;
inline constexpr int Zentriert = 6;
inline constexpr int Rechtsbuendig = 7;
}  // namespace Formatcode

struct tHtmlRtf {
    // One or two characters each (at most 10 stored); any other length never matches.
    std::array<std::string, 8> Formatcodes;
};

inline tHtmlRtf HtmlRtf;

// The HTML entity of a character of the internal code page, or empty.
std::string HtmlEntitaetenErsetzen(char c);

bool DateienKonvertieren(const std::string& quelle, const std::string& ziel);
bool DateiKonvertieren(const std::string& quelle, const std::string& ziel);
bool HtmlSeiteSchreiben(const std::string& ziel, const std::string& text);
bool RtfDateiSchreiben(const std::string& ziel, const std::string& text);
std::string RtfErzeugen(const std::string& text);

void HtmlRtfInitialisieren();

}  // namespace km
