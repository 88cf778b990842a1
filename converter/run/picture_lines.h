// Pictures in running text: a picture in a line of its own (.BM) and characters that
// stand for a picture wherever they occur (.BT).
#pragma once

#include <string>

namespace km {

// The picture file of a .BM/.BT argument: the HTML picture directory in front, a
// default extension, and registered for copying into the output folder.
std::string BilddateiBilden(const std::string& argument);
// .BM: an alignment word or a picture written in a line of its own.
void BildzeileSchreiben(const std::string& argument);
// .BT: the character of the argument stands for the picture after it from now on;
// the character alone removes its mapping.
void BildzeichenDefinieren(const std::string& argument);
bool IstBildzeichen(char c);
void BildzeichenSchreiben(char c);

}  // namespace km
