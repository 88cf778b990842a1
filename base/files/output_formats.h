// The output formats of the current output file: plain text with optional
// paragraph markers, TAB files, HTML tables, WordStar files and the screen targets
// BLAU and ROT; below them the character set (DOS, internal, UTF-8, HTML entities)
// and the line end.
#pragma once

#include <string>

namespace km {

void TextImAusgabeformatSchreiben(const std::string& text);
void ZeileImAusgabeformatSchreiben(const std::string& text);
void ZeichenSchreiben(char c);
void ZeilenendeSchreiben();
void TabellenzelleSchreiben(const std::string& zelle);
// Converts a UTF-8 text to the internal code page and writes it as one line.
void ZeileAusUtf8Schreiben(const std::string& text);

}  // namespace km
