/*
 * Exercises the word table, comment and blank handling, path parts and the search for files
 * regardless of case. The splitters write into the shared Woerter, counted from 1, and the search
 * leaves its count and second hit in Textbasis, so results have to be read before the next call
 * replaces them. Names are asked for and returned in the Windows code page, while the disk holds
 * UTF-8.
 */
#include "base/text/text_basics.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/firm_fixture.h"

namespace km {
namespace {

using TextTest = test::FirmaTest;

// Copies the table without its trailing empty slots, so that whole lists can be compared. Empty
// words in the middle stay, but an empty last word cannot be told from an unused slot.
std::vector<std::string> Belegt() {
    std::vector<std::string> w;
    for (std::size_t i = 1; i <= WoerterAnzahl; ++i) w.push_back(Woerter[i]);
    while (!w.empty() && w.back().empty()) w.pop_back();
    return w;
}

using V = std::vector<std::string>;

TEST_F(TextTest, WoerterZerlegen) {
    // The second argument is the shortest word kept: 1 drops the empty word between two blanks, 0
    // keeps it.
    WoerterZerlegen("a  b", 1);
    EXPECT_EQ(Belegt(), (V{"a", "b"}));
    WoerterZerlegen("a  b", 0);
    EXPECT_EQ(Belegt(), (V{"a", "", "b"}));
    WoerterZerlegen("  01.01.24  1200 1800 100,00 Miete", 1);
    EXPECT_EQ(Belegt(), (V{"01.01.24", "1200", "1800", "100,00", "Miete"}));
    // words shorter than the minimum are dropped
    WoerterZerlegen("ab c defg hi jklm", 4);
    EXPECT_EQ(Belegt(), (V{"defg", "jklm"}));
    // a split clears the words of the previous one
    WoerterZerlegen("x", 1);
    EXPECT_EQ(Belegt(), (V{"x"}));
    WoerterZerlegen("", 1);
    EXPECT_EQ(Belegt(), V{});
}

TEST_F(TextTest, WoerterZerlegenSammeltRestInWort20) {
    std::string text;
    for (int i = 1; i <= 23; ++i) text += "w" + std::to_string(i) + " ";
    text += "ende";
    WoerterZerlegen(text, 1);
    // Slots 1 to 19 fill in order; each later word goes into slot 20 and replaces the one before,
    // so the 24th word is left there.
    EXPECT_EQ(Woerter[19], "w19");
    EXPECT_EQ(Woerter[20], "ende");
}

TEST_F(TextTest, WoerterZerlegenMitAnfuehrung) {
    WoerterZerlegenMitAnfuehrung(R"(***DATEI "Meine Bilanz.txt" x)");
    EXPECT_EQ(Belegt(), (V{"***DATEI", "Meine Bilanz.txt", "x"}));
    // runs of blanks give empty words
    WoerterZerlegenMitAnfuehrung("a  b");
    EXPECT_EQ(Belegt(), (V{"a", "", "b"}));
    // quotes are kept inside a word and removed only when they enclose it
    WoerterZerlegenMitAnfuehrung(R"(a"b c"d "" "x")");
    // The blank between b and c does not split, because it stands inside quotes. An empty pair of
    // quotes stays as two characters.
    EXPECT_EQ(Belegt(), (V{"a\"b c\"d", "\"\"", "x"}));
}

TEST_F(TextTest, WoerterZerlegenMitAnfuehrungBleibtInDerTabelle) {
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "w" + std::to_string(i) + "  ";
    WoerterZerlegenMitAnfuehrung(text);
    EXPECT_EQ(Woerter[1], "w1");
    EXPECT_EQ(Woerter[3], "w2");
    // The double blanks put an empty word after each real one, so word k lands in slot 2k - 1 and
    // w10 in 19. Words beyond slot 20 are dropped here, not written into it.
    EXPECT_EQ(Woerter[19], "w10");
    EXPECT_EQ(Woerter[20], "");
    EXPECT_EQ(Woerter.size(), WoerterAnzahl + 1);
    // many blanks alone
    WoerterZerlegenMitAnfuehrung(std::string(1000, ' '));
    EXPECT_EQ(Belegt(), V{});
}

TEST_F(TextTest, GrossbuchstabenUndKommentare) {
    // Only the ASCII letters change; the bytes \xE4 and \xE9 stay as they are.
    EXPECT_EQ(InGrossbuchstaben("buch.txt \xE4\xE9z"), "BUCH.TXT \xE4\xE9Z");
    EXPECT_EQ(Leerzeichenkette(3), "   ");
    EXPECT_EQ(Leerzeichenkette(0), "");
    EXPECT_EQ(Leerzeichenkette(-1), "");
    EXPECT_EQ(Leerzeichenkette(300).size(), 255u);

    EXPECT_TRUE(IstKommentarzeile("* Kommentar"));
    EXPECT_TRUE(IstKommentarzeile(".FI x"));
    EXPECT_TRUE(IstKommentarzeile("// x"));
    EXPECT_FALSE(IstKommentarzeile("/ x"));
    // The mark has to be the very first character, so an indented star is no comment.
    EXPECT_FALSE(IstKommentarzeile(" * x"));
    EXPECT_FALSE(IstKommentarzeile(""));

    std::string z = "01.01.24 1200 1800 5,00  // Porto";
    KommentarAbschneiden(z);
    EXPECT_EQ(z, "01.01.24 1200 1800 5,00");
    // Trailing blanks go even when there is no comment to cut.
    z = "ohne   ";
    KommentarAbschneiden(z);
    EXPECT_EQ(z, "ohne");
    z = "//";
    KommentarAbschneiden(z);
    EXPECT_EQ(z, "");

    EXPECT_EQ(BackslashZuSlash("a\\b\\c"), "a/b/c");
}

TEST_F(TextTest, Pfadteile) {
    EXPECT_EQ(SlashAmEndeEntfernen("/a/b/"), "/a/b");
    EXPECT_EQ(SlashAmEndeEntfernen("/a/b"), "/a/b");
    EXPECT_EQ(SlashAmEndeEntfernen(""), "");
    EXPECT_EQ(NurDateiname("/a/b/BUCH.TXT"), "BUCH.TXT");
    EXPECT_EQ(NurDateiname("BUCH.TXT"), "BUCH.TXT");
    EXPECT_EQ(NurDateiname("/a/"), "");
    EXPECT_EQ(NurVerzeichnis("/a/b/BUCH.TXT"), "/a/b");
    EXPECT_EQ(NurVerzeichnis("BUCH.TXT"), "");

    // The directory is taken over only when the name has none of its own and the second path has
    // one.
    std::string name = "X.TXT";
    VerzeichnisErgaenzen(name, "../23/BUCH.TXT");
    EXPECT_EQ(name, "../23/X.TXT");
    name = "sub/X.TXT";
    VerzeichnisErgaenzen(name, "../23/BUCH.TXT");
    EXPECT_EQ(name, "sub/X.TXT");
    name = "X.TXT";
    VerzeichnisErgaenzen(name, "BUCH.TXT");
    EXPECT_EQ(name, "X.TXT");
}

TEST_F(TextTest, EndungErsetzenNurImLetztenTeil) {
    // Only a dot after the last slash starts an ending. An empty new ending removes an existing
    // one, but a name that had none gets a trailing dot.
    struct Fall {
        const char* name;
        const char* endung;
        const char* ergebnis;
    } faelle[] = {
        {"BUCH.TXT", "", "BUCH"},
        {"BUCH", "", "BUCH."},
        {"BUCH.TXT", "ANE", "BUCH.ANE"},
        {"BUCH", "ANE", "BUCH.ANE"},
        {"a.b.c", "d", "a.b.d"},
        {"/opt/x.y/kamor", "log", "/opt/x.y/kamor.log"},
        {"/opt/x.y/kamor.bin", "log", "/opt/x.y/kamor.log"},
        {"../24/BILANZ", "", "../24/BILANZ."},
    };
    for (const auto& f : faelle) EXPECT_EQ(EndungErsetzen(f.name, f.endung), f.ergebnis) << f.name;
}

TEST_F(TextTest, DateinameNummerieren) {
    EXPECT_EQ(DateinameNummerieren("BILANZ.TXT", 2), "BILANZ_2.TXT");
    EXPECT_EQ(DateinameNummerieren("BILANZ", 2), "BILANZ_2");
    EXPECT_EQ(DateinameNummerieren("../x.y/BILANZ", 3), "../x.y/BILANZ_3");
    EXPECT_EQ(DateinameNummerieren("../x.y/BILANZ.TXT", 12), "../x.y/BILANZ_12.TXT");
    // Numbers below 1 leave the name alone.
    EXPECT_EQ(DateinameNummerieren("BILANZ.TXT", 0), "BILANZ.TXT");
    EXPECT_EQ(DateinameNummerieren("BILANZ.TXT", -1), "BILANZ.TXT");
}

TEST_F(TextTest, SchreibweiseAufPlatte) {
    DateiSchreiben("Buch.txt", "x");
    EXPECT_EQ(DateinameSchreibweiseFinden("BUCH.TXT"), "Buch.txt");
    EXPECT_EQ(Textbasis.SchreibweisenAnzahl, 1);
    EXPECT_EQ(Textbasis.ZweiteSchreibweise, "");
    EXPECT_EQ(DateinameSchreibweiseFinden(ImJahr("buch.TXT")), ImJahr("Buch.txt"));

    DateiSchreiben("BUCH.TXT", "y");
    const std::string gefunden = DateinameSchreibweiseFinden("buch.txt");
    EXPECT_EQ(Textbasis.SchreibweisenAnzahl, 2);
    // The order of directory entries is not fixed, so either spelling may come first. Two files
    // exist only on a file system that distinguishes case.
    EXPECT_TRUE((gefunden == "Buch.txt" && Textbasis.ZweiteSchreibweise == "BUCH.TXT") ||
                (gefunden == "BUCH.TXT" && Textbasis.ZweiteSchreibweise == "Buch.txt"));
    DateiSchreiben("buch.txt", "z");
    DateiSchreiben("bUCH.TXT", "z");
    DateinameSchreibweiseFinden("Buch.Txt");
    // Four spellings exist by now, but the count stops at 3.
    EXPECT_EQ(Textbasis.SchreibweisenAnzahl, 3);

    EXPECT_EQ(DateinameSchreibweiseFinden("FEHLT.TXT"), "FEHLT.TXT");
    EXPECT_EQ(Textbasis.SchreibweisenAnzahl, 0);
    EXPECT_EQ(DateinameSchreibweiseFinden("/gibt/es/nicht"), "/gibt/es/nicht");
}

TEST_F(TextTest, SchreibweiseMitUmlautenInVerzeichnisUndName) {
    // On disk the names are UTF-8; asked for and answered in the internal code page.
    DateiSchreiben("J\xC3\xB6rg/Buch.txt", "x");
    DateiSchreiben("J\xC3\xB6rg/BUCH.TXT", "y");
    const std::string gefunden = DateinameSchreibweiseFinden("J\xF6rg/buch.txt");
    EXPECT_EQ(Textbasis.SchreibweisenAnzahl, 2);
    // The second spelling comes without its directory, unlike the returned name.
    EXPECT_TRUE((gefunden == "J\xF6rg/Buch.txt" && Textbasis.ZweiteSchreibweise == "BUCH.TXT") ||
                (gefunden == "J\xF6rg/BUCH.TXT" && Textbasis.ZweiteSchreibweise == "Buch.txt"))
        << gefunden;

    DateiSchreiben("M\xC3\xBCller.txt", "x");
    EXPECT_EQ(DateinameSchreibweiseFinden("M\xFCLLER.TXT"), "M\xFCller.txt");
    EXPECT_EQ(Textbasis.SchreibweisenAnzahl, 1);
    // The literal is split because e is a hex digit and would be read as part of \x9F.
    DateiSchreiben(
        "\xC3\xA4/Gr\xC3\xBC\xC3\x9F"
        "e.txt",
        "x");
    EXPECT_EQ(DateinameSchreibweiseFinden("\xE4/GR\xFC\xDF"
                                          "E.TXT"),
              "\xE4/Gr\xFC\xDF"
              "e.txt");
}

TEST_F(TextTest, DateiVorhandenOhneRuecksichtAufSchreibweise) {
    DateiSchreiben("KONTPLAN", "x");
    DateiSchreiben("Sub/Ab.Txt", "x");
    EXPECT_TRUE(DateiVorhanden("KONTPLAN"));
    EXPECT_TRUE(DateiVorhanden("kontplan"));
    EXPECT_TRUE(DateiVorhanden("sub/AB.TXT"));
    EXPECT_TRUE(DateiVorhanden(ImJahr("SUB/ab.txt")));
    EXPECT_FALSE(DateiVorhanden("sub"));  // a directory is no file
    EXPECT_FALSE(DateiVorhanden("FEHLT"));
    EXPECT_FALSE(DateiVorhanden(""));
    // A name in the internal code page finds its UTF-8 spelling on disk.
    DateiSchreiben(
        "Gr\xC3\xBC\xC3\x9F"
        "e.txt",
        "x");
    // \xDC is the capital of the letter stored on disk, so the search ignores case for umlauts
    // too, although InGrossbuchstaben leaves \xE4 alone.
    EXPECT_TRUE(
        DateiVorhanden("GR\xDC\xDF"
                       "E.TXT"));
}

}  // namespace
}  // namespace km
