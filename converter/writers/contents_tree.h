// The contents page of HTML output as a JavaScript tree: the headings become arrays of a
// script that rewrites the tree frame whenever the reader opens or closes a folder.
#pragma once

#include <cstdint>
#include <string>

namespace km {

struct tJsBaum {
    std::uint16_t Anzahl = 0;  // headings shown (m)
};

inline tJsBaum JsBaum;

void JsBaumInitialisieren();

// A text made safe for a double-quoted JavaScript string inside an HTML page: a
// backslash, a quote or "</" (which would end the script element) cannot break out.
std::string JsText(const std::string& text);
// Gives every shown heading its tree index, depth-first; returns their number.
std::uint16_t JsBaumNummerieren();
// Writes the whole tree page into the current output file.
void JsBaumSchreiben();

}  // namespace km
