/*
 * Writes pairs of small text files into the fixture's folder and checks which kind of difference
 * DateivergleichErmitteln reports for them. The order of the arguments matters: the first file is
 * the old state, and only lines added in the second give ergaenzt.
 */
#include "accounts/bookings/file_compare.h"

#include <gtest/gtest.h>

#include "support/firm_fixture.h"

namespace km {
namespace {

using DateivergleichTest = test::FirmaTest;

TEST_F(DateivergleichTest, KindsOfDifference) {
    struct Fall {
        const char* alt;
        const char* neu;
        tDateivergleich erwartet;
    };
    // Swapping the files turns ergaenzt into unterschiedlich: a, b against a, b, c is an addition,
    // while the reverse has lost a line. Blanks, tabs, empty lines, comment lines and a lone dot
    // only lower the result to inhaltlichidentisch, and CR LF against LF does not even do that.
    const Fall faelle[] = {
        {"a\nb\n", "a\nb\n", tDateivergleich::voelligidentisch},
        {"a\r\nb\r\n", "a\nb\n", tDateivergleich::voelligidentisch},
        {"", "", tDateivergleich::voelligidentisch},
        {"a\nb\n", "a\nb\nc\n", tDateivergleich::ergaenzt},
        {"a\nb\nc\n", "a\nb\n", tDateivergleich::unterschiedlich},
        {"a\nb\n", "a\nx\n", tDateivergleich::unterschiedlich},
        {"01.01.24 K:4400 10,00 Porto\n// alt\n\n", "  01.01.24  K:4400 10,00\tPorto\n* neu\n   \n.\n",
         tDateivergleich::inhaltlichidentisch},
        {"a b\n", "// Kopf\nab\n\nc\n", tDateivergleich::ergaenzt},
        {"a\n// x\nb\n", "a\n", tDateivergleich::unterschiedlich},
    };
    for (const Fall& f : faelle) {
        const std::string a = DateiSchreiben("ALT.TXT", f.alt);
        const std::string b = DateiSchreiben("NEU.TXT", f.neu);
        EXPECT_EQ(DateivergleichErmitteln(a, b), f.erwartet) << f.alt << "|" << f.neu;
    }
}

TEST_F(DateivergleichTest, StarLinesCountInScripts) {
    const std::string a = DateiSchreiben("bilanz.skt", "***DATEI A\nx\n");
    const std::string b = DateiSchreiben("bilanz2.skt", "***DATEI B\nx\n");
    EXPECT_EQ(DateivergleichErmitteln(a, b), tDateivergleich::unterschiedlich);
    // The same contents as above under another extension: in .txt a line starting with a star is a
    // comment, in .skt it counts.
    const std::string c = DateiSchreiben("buch.txt", "***DATEI A\nx\n");
    const std::string d = DateiSchreiben("buch2.txt", "***DATEI B\nx\n");
    EXPECT_EQ(DateivergleichErmitteln(c, d), tDateivergleich::inhaltlichidentisch);
}

TEST_F(DateivergleichTest, MissingFileAndNamesInAnyCase) {
    const std::string a = DateiSchreiben("ALT.TXT", "a\n");
    EXPECT_EQ(DateivergleichErmitteln(a, ImJahr("FEHLT.TXT")), tDateivergleich::tdatfehler);
    EXPECT_EQ(DateivergleichErmitteln(ImJahr("FEHLT.TXT"), a), tDateivergleich::tdatfehler);
    // The file was written as ALT.TXT, so it must be found under a name that differs in case.
    EXPECT_EQ(DateivergleichErmitteln(ImJahr("alt.txt"), a), tDateivergleich::voelligidentisch);
    // A directory is no text file, however empty it reads.
    EXPECT_EQ(DateivergleichErmitteln(ImJahr("."), ImJahr(".")), tDateivergleich::tdatfehler);
    EXPECT_EQ(DateivergleichErmitteln(a, ImJahr(".")), tDateivergleich::tdatfehler);
}

}  // namespace
}  // namespace km
