/*
 * Runs a table of script lines through the command matcher and checks both its verdict and the
 * parameter it hands back.
 */
#include "processing/script/script_run.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text/cp1252_literal.h"
#include "base/text/code_pages.h"

namespace km {
namespace {

TEST(BefehlMitParameter, KeywordAfterStarsAndParameterAsWritten) {
    struct Fall {
        std::string text;
        std::string schluessel;
        bool treffer;
        std::string parameter;
    };
    const Fall faelle[] = {
        {"***Sind Meine Menge", "SIND", true, "Meine Menge"},
        {"***sind", "SIND", true, ""},
        {"***SINDX a", "SIND", true, "a"},  // prefix test
        {"** SIND a", "SIND", false, ""},
        {"***SIN", "SIND", false, ""},
        {"***Tausche Euro gegen EUR", "TAUSCHE ", true, "Euro gegen EUR"},
    };
    for (const auto& f : faelle) {
        // Starting from "x" shows that a miss empties the parameter as well: "***SIN" must leave
        // "" and not the old text, while a match keeps the parameter's own case.
        std::string p = "x";
        EXPECT_EQ(BefehlMitParameter(InGrossbuchstabenMitUmlauten(f.text), f.text, f.schluessel, p), f.treffer)
            << f.text;
        EXPECT_EQ(p, f.parameter) << f.text;
    }
}

}  // namespace
}  // namespace km
