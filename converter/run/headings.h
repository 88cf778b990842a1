// The heading tree of a conversion: pass 1 builds it from the source's .1 to .6 lines,
// the writing pass walks it again and writes each heading for its target.
#pragma once

#include <cstdint>
#include <string>

namespace km {

bool UeberschriftenPruefen();
bool UeberschriftSchreiben(std::uint8_t ziffer);
void UeberschriftBeenden(bool amZeilenende);
// Repeats the finished heading text as the level's .DP options (or WinHelp) ask.
void UeberschriftWiederholen(bool amZeilenende);
// "Name, Vorname" becomes "Vorname Name".
std::string KommaTeileTauschen(const std::string& text);
// The .DP line ("DP" and its arguments): options per heading level.
void DpPunktbefehl(const std::string& zeile);
// .FU in passes 1 and 3: the two footnote characters and an optional font letter at
// the line end; fewer than two characters switch footnotes off.
void FussnotenEinstellen(const std::string& argument);

}  // namespace km
