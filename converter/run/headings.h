// The heading tree of a conversion: pass 1 builds it from the source's .1 to .6 lines,
// the writing pass walks it again and writes each heading for its target.
#pragma once

#include <cstdint>

namespace km {

bool UeberschriftenPruefen();
bool UeberschriftSchreiben(std::uint8_t ziffer);
void UeberschriftBeenden(bool amZeilenende);

}  // namespace km
