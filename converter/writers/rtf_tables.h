// The header groups of the converter's RTF output: colour table, font table and,
// with automatic heading numbering, the style sheet and list table.
#pragma once

#include "converter/writers/text_file.h"

namespace km {

inline constexpr int RtfLinkfarbe = 1;

void RtfFarbtabelle(tTextdatei& datei);
void RtfFonttabelle(tTextdatei& datei);
void RtfFormatvorlagen(tTextdatei& datei);

}  // namespace km
