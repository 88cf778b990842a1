// A line compared by its words: the columns a writer aligns with blanks do not count.
#pragma once

#include <string>

namespace km::test {

// The words of a line, one blank between them.
std::string Woerter(const std::string& zeile);

}  // namespace km::test
