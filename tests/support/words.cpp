/*
 * Stream extraction drops surrounding and repeated whitespace: "  a   b " becomes "a b".
 */
#include "support/words.h"

#include <sstream>

namespace km::test {

std::string Woerter(const std::string& zeile) {
    std::istringstream ein(zeile);
    std::string w, r;
    while (ein >> w) r += (r.empty() ? "" : " ") + w;
    return r;
}

}  // namespace km::test
