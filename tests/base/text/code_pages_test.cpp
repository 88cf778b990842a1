/*
 * Checks the conversions between UTF-8, the internal Windows-1252 bytes and the DOS code page, and
 * then the path, directory, search and file attribute helpers. Conversions are compared byte by
 * byte, including what becomes of characters without a counterpart. The file tests first create
 * their files through the fixture and then reach them by full path under Jahr or by a relative
 * name. Some tests change state shared by the whole process, such as XDG_CONFIG_HOME, which they
 * put back before they end.
 */
#include "base/text/code_pages.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>

#include "support/firm_fixture.h"

namespace km {
namespace {

using CodeseitenTest = test::FirmaTest;

// Builds a text from numeric codes, which avoids hex escapes that would swallow a following letter
// such as "e". Codes above 127 become the same byte whether char is signed or not.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int x : b) s += static_cast<char>(x);
    return s;
}

TEST_F(CodeseitenTest, Utf8NachInternUndZurueck) {
    // The literal is split because "\x9Fe" would be read as one longer hex escape. The pair C3 BC
    // becomes 252 and C3 9F becomes 223.
    EXPECT_EQ(TextAusUtf8("Gr\xC3\xBC\xC3\x9F"
                          "e"),
              Bytes({71, 114, 252, 223, 101}));
    EXPECT_EQ(TextZuUtf8(Bytes({71, 114, 252, 223, 101})),
              "Gr\xC3\xBC\xC3\x9F"
              "e");
    EXPECT_EQ(TextZuUtf8("\x80"), "\xE2\x82\xAC");  // euro
    EXPECT_EQ(TextAusUtf8("\xE2\x82\xAC"), "\x80");
    // ő has no internal code: one blank; ą's bytes have no length at all: two blanks
    EXPECT_EQ(TextAusUtf8("\xC5\x91"), " ");
    EXPECT_EQ(TextAusUtf8("\xC4\x85"), "  ");
}

TEST_F(CodeseitenTest, JedesByteHinUndZurueck) {
    for (int code = 1; code < 256; ++code) {
        const std::string intern(1, static_cast<char>(code));
        // Windows-1252 assigns no character to these five codes. They turn into an empty text, so
        // there is nothing to convert back and the round trip is skipped for them.
        const bool undefiniert = code == 129 || code == 141 || code == 143 || code == 144 || code == 157;
        const std::string utf8 = TextZuUtf8(intern);
        if (undefiniert) {
            EXPECT_EQ(utf8, "") << code;
            EXPECT_EQ(ZeichenZuUtf8(static_cast<std::uint8_t>(code)), "") << code;
            continue;
        }
        EXPECT_EQ(ZeichenZuUtf8(static_cast<std::uint8_t>(code)), utf8) << code;
        EXPECT_EQ(TextAusUtf8(utf8), intern) << code;
        // The variants that work in place must agree with those that return a new string, in both
        // directions.
        std::string puffer = intern;
        TextpufferZuUtf8(puffer);
        EXPECT_EQ(puffer, utf8) << code;
        TextpufferAusUtf8(puffer);
        EXPECT_EQ(puffer, intern) << code;
    }
}

TEST_F(CodeseitenTest, TabelleEntsprichtWindows1252) {
    EXPECT_EQ(Codeseiten.Utf8Tabelle[0x41], "A");
    EXPECT_EQ(Codeseiten.Utf8Tabelle[0xE4], "\xC3\xA4");      // ä
    EXPECT_EQ(Codeseiten.Utf8Tabelle[0x8A], "\xC5\xA0");      // Š
    EXPECT_EQ(Codeseiten.Utf8Tabelle[0x83], "\xC6\x92");      // ƒ
    EXPECT_EQ(Codeseiten.Utf8Tabelle[0x98], "\xCB\x9C");      // small tilde
    EXPECT_EQ(Codeseiten.Utf8Tabelle[0x99], "\xE2\x84\xA2");  // trade mark
    EXPECT_EQ(Codeseiten.Utf8Tabelle[0xA0], "\xC2\xA0");
    for (int b = 0; b < 128; ++b) EXPECT_EQ(Codeseiten.Utf8Laengen[b], 1) << b;
    for (int b = 128; b < 256; ++b) {
        // Only lead bytes that occur in the UTF-8 forms of Windows-1252 characters have a length.
        // Any other byte above 127 has length 0 and is handled singly, which is why C4 85 became
        // two blanks above, while C5 91, with a known lead byte, became one.
        const bool fuehrend = b == 194 || b == 195 || b == 197 || b == 198 || b == 203;
        EXPECT_EQ(Codeseiten.Utf8Laengen[b], fuehrend ? 2 : (b == 226 ? 3 : 0)) << b;
    }
}

TEST_F(CodeseitenTest, TextpufferZuUtf8LaesstUndefinierteWeg) {
    // Codes without a character vanish instead of turning into blanks, so seven bytes shrink to
    // two.
    std::string puffer = Bytes({'a', 129, 141, 143, 144, 157, 'b'});
    TextpufferZuUtf8(puffer);
    EXPECT_EQ(puffer, "ab");
}

TEST_F(CodeseitenTest, PufferWandelnLiestNieUeberDasEnde) {
    // Lead bytes at the very end of the block, alone or with one continuation byte.
    for (const std::string& quelle : {Bytes({'x', 0xE2}), Bytes({'x', 0xE2, 0x82}), Bytes({0xC3}),
                                      Bytes({0xC3, 0xA4}), Bytes({0xE2, 0x82, 0xAC, 0xE2})}) {
        // a copy on the heap of exactly that size lets the address checker see overreads
        std::unique_ptr<char[]> genau(new char[quelle.size()]);
        std::memcpy(genau.get(), quelle.data(), quelle.size());
        std::string ziel;
        // The view covers a block without a terminating zero, so the length is the only thing that
        // stops the converter.
        Utf8PufferWandeln(std::string_view(genau.get(), quelle.size()), ziel);
        EXPECT_LE(ziel.size(), quelle.size());
    }
    std::string ziel;
    // A sequence cut off by the end of the block yields one blank for all that is left of it: E2
    // alone and E2 82 both give a single blank. The target is replaced on each call, not appended
    // to, so one string can serve them all.
    Utf8PufferWandeln(Bytes({'x', 0xE2}), ziel);
    EXPECT_EQ(ziel, "x ");
    Utf8PufferWandeln(Bytes({'x', 0xE2, 0x82}), ziel);
    EXPECT_EQ(ziel, "x ");
    Utf8PufferWandeln(Bytes({0xE2, 0x82, 0xAC, 0xE2}), ziel);
    EXPECT_EQ(ziel, "\x80 ");
    // every two-byte combination converts without fault
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            Utf8PufferWandeln(Bytes({a, b}), ziel);
            // A pair that forms one sequence, such as C3 A4, gives one character, and two separate
            // characters such as "ab" give two. Nothing may vanish or grow.
            ASSERT_GE(ziel.size(), 1u);
            ASSERT_LE(ziel.size(), 2u);
        }
    }
}

// A text is UTF-8 when it holds non-ASCII characters and every one of them is a
// well-formed sequence; the answer does not depend on where the text was cut into pieces.
TEST_F(CodeseitenTest, Utf8PrueferErkenntNurWohlgeformteTexte) {
    struct Fall {
        const char* name;
        std::string text;
        bool utf8;
    };
    // Pure ASCII counts as false because it reads the same in both encodings and proves nothing.
    // One stray Windows-1252 byte outweighs valid sequences elsewhere in the text. Overlong forms,
    // surrogates and values above U+10FFFF are rejected although their bytes follow the lead and
    // continuation pattern.
    const Fall faelle[] = {
        {"nur ASCII", "Miete 4210:1200 2.380,00\r\n", false},
        {"Umlaute", "B\xC3\xBCrobedarf M\xC3\xBCller \xE2\x82\xAC 1,00", true},
        {"vierbytige Folge", "Zeichen \xF0\x9F\x98\x80 Ende", true},
        {"Windows-1252", "B\xFCrobedarf M\xFCller", false},
        {"UTF-8 und ein Byte Windows-1252", "B\xC3\xBCrobedarf M\xFCller", false},
        {"Folgebyte ohne Anfang", "x\x80y", false},
        {"abgeschnittene Folge am Ende", "Gr\xC3", false},
        {"ueberlange Form", "\xC0\xAF", false},
        {"ueberlange dreibytige Form", "\xE0\x80\xAF", false},
        {"Ersatzzeichen eines Paares", "\xED\xA0\x80", false},
        {"jenseits von U+10FFFF", "\xF4\x90\x80\x80", false},
        {"groesste Stelle", "\xF4\x8F\xBF\xBF", true},
    };
    for (const Fall& f : faelle) {
        // The cut runs from 0 to the full length, so either piece can be empty and a cut can fall
        // inside a sequence. The checker must therefore carry an unfinished sequence from one call
        // of Weiter to the next.
        for (std::size_t schnitt = 0; schnitt <= f.text.size(); ++schnitt) {
            tUtf8Pruefer p;
            p.Weiter(std::string_view(f.text).substr(0, schnitt));
            p.Weiter(std::string_view(f.text).substr(schnitt));
            // An unfinished sequence at the end, as in "Gr\xC3", only counts against the text when
            // the result is asked for.
            EXPECT_EQ(p.Utf8(), f.utf8) << f.name << ", geteilt bei " << schnitt;
        }
    }
    // a long ASCII run is skipped in words; the byte after it still counts
    tUtf8Pruefer p;
    p.Weiter(std::string(1000, 'a') + "\xFC");
    // FC can never be part of well-formed UTF-8, so no later text could change the answer.
    EXPECT_TRUE(p.Entschieden());
    EXPECT_FALSE(p.Utf8());
}

TEST_F(CodeseitenTest, Utf8ErgebnisWirdNieInEinemZeichenGeschnitten) {
    // 254 ASCII characters and then the euro: 257 bytes in UTF-8.
    std::string text(254, 'a');
    text += '\x80';
    const std::string utf8 = TextZuUtf8(text);
    // Results are limited to 255 bytes. The euro needs three and would end at 257, so it is left
    // out whole and the result stops at 254.
    EXPECT_EQ(utf8.size(), 254u);
    EXPECT_EQ(utf8, std::string(254, 'a'));
    // 127 umlauts are 254 bytes; the 128th would cross the limit
    const std::string umlaute(128, '\xE4');
    EXPECT_EQ(TextZuUtf8(umlaute).size(), 254u);
    EXPECT_EQ(TextAusUtf8(TextZuUtf8(umlaute)), std::string(127, '\xE4'));
    EXPECT_EQ(TextAusUtf8(std::string(300, 'b')).size(), 255u);
    // file names are never cut
    EXPECT_EQ(DateinameZuUtf8(std::string(300, '\xE4')).size(), 600u);
}

TEST_F(CodeseitenTest, EinzelzeichenGetippt) {
    char z = 0;
    EXPECT_TRUE(Utf8ZeichenWandeln("\xC3\xA4", z));
    EXPECT_EQ(z, '\xE4');
    EXPECT_TRUE(Utf8ZeichenWandeln("a", z));
    EXPECT_EQ(z, 'a');
    EXPECT_TRUE(Utf8ZeichenWandeln("\xE2\x82\xAC", z));
    EXPECT_EQ(z, '\x80');
    // Exactly one printable character with an internal code is accepted. A control character, two
    // characters and an empty text all fail, and so does the last case, which TextAusUtf8 would
    // have turned into a blank.
    EXPECT_FALSE(Utf8ZeichenWandeln("\t", z));
    EXPECT_FALSE(Utf8ZeichenWandeln("ab", z));
    EXPECT_FALSE(Utf8ZeichenWandeln("", z));
    EXPECT_FALSE(Utf8ZeichenWandeln("\xC5\x91", z));
}

TEST_F(CodeseitenTest, DosCodeseite) {
    std::string t = Bytes({132, 148, 129, 225});
    ZeichensatzIbmZuWin(t);
    EXPECT_EQ(t, Bytes({228, 246, 252, 223}));  // äöüß
    ZeichensatzWinZuIbm(t);
    EXPECT_EQ(t, Bytes({132, 148, 129, 225}));

    t = Bytes({128, 146, 154, 132, 147, 130});
    ZeichensatzWinZuIbm(t);
    EXPECT_EQ(t, Bytes({213, 39, 32, 34, 34, 39}));

    // every WIN code that a DOS code reaches converts back to a DOS code that maps to it
    for (int d = 0; d < 256; ++d) {
        const std::uint8_t w = Codeseiten.IbmZuWinTabelle[d];
        const std::uint8_t zurueck = Codeseiten.WinZuIbmTabelle[w];
        // Several DOS codes can share one WIN code, as 170 and 191 both give 172. The way back
        // therefore need not return d itself, only a code with the same meaning, so the WIN codes
        // are compared.
        EXPECT_EQ(Codeseiten.IbmZuWinTabelle[zurueck], w) << d;
    }
    for (int w : {129, 131, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144,
                  145, 148, 150, 151, 152, 153, 154, 155, 156, 157, 158, 160, 162})
        EXPECT_EQ(Codeseiten.WinZuIbmTabelle[w], 32) << w;
    EXPECT_EQ(Codeseiten.IbmZuWinTabelle[191], 172);
    EXPECT_EQ(Codeseiten.IbmZuWinTabelle[170], 172);
    EXPECT_EQ(Codeseiten.WinZuIbmTabelle[172], 170);
    for (int d : {159, 189, 242, 255, 176, 219}) EXPECT_EQ(Codeseiten.IbmZuWinTabelle[d], d);
}

TEST_F(CodeseitenTest, GrossbuchstabenMitUmlauten) {
    // Upper and lower case lie 32 apart: 228 gives 196 and 'z' (122) gives 'Z' (90). '{' is 123,
    // directly behind 'z', and guards the upper end of the ASCII range.
    EXPECT_EQ(GrossbuchstabeMitUmlauten(std::uint8_t{228}), 196);
    EXPECT_EQ(GrossbuchstabeMitUmlauten(std::uint8_t{255}), 223);
    EXPECT_EQ(GrossbuchstabeMitUmlauten(std::uint8_t{223}), 223);
    EXPECT_EQ(GrossbuchstabeMitUmlauten(std::uint8_t{247}), 215);
    EXPECT_EQ(GrossbuchstabeMitUmlauten(std::uint8_t{'z'}), 'Z');
    EXPECT_EQ(GrossbuchstabeMitUmlauten(std::uint8_t{'{'}), '{');
    EXPECT_EQ(InGrossbuchstabenMitUmlauten("-log \xE4"), "-LOG \xC4");
}

TEST_F(CodeseitenTest, DateinameZerlegen) {
    struct Fall {
        const char* pfad;
        const char* verzeichnis;
        const char* name;
        const char* endung;
    } faelle[] = {
        {"/home/a/BUCH.TXT", "/home/a/", "BUCH", ".TXT"},
        {"BUCH", "", "BUCH", ""},
        {"C:BUCH.TXT", "C:", "BUCH", ".TXT"},
        {"a\\b.c\\x.y.z", "a\\b.c\\", "x.y", ".z"},
        {"/a.b/c", "/a.b/", "c", ""},
        {"/a/.profil", "/a/", "", ".profil"},
        {"", "", "", ""},
    };
    for (const auto& f : faelle) {
        const tDateinamenteile t = DateinameZerlegen(f.pfad);
        EXPECT_EQ(t.Verzeichnis, f.verzeichnis) << f.pfad;
        EXPECT_EQ(t.Name, f.name) << f.pfad;
        EXPECT_EQ(t.Endung, f.endung) << f.pfad;
    }
}

TEST_F(CodeseitenTest, PfadHelfer) {
    EXPECT_EQ(EndungSetzen("kamor", "log"), "kamor.log");
    EXPECT_EQ(EndungSetzen("kamor.bin", "log"), "kamor.log");
    // Only a dot behind the last slash is replaced, so the one in "x.y" stays.
    EXPECT_EQ(EndungSetzen("/opt/x.y/kamor", "log"), "/opt/x.y/kamor.log");
    EXPECT_EQ(EndungSetzen("BUCH.TXT", ""), "BUCH.");
    EXPECT_EQ(SlashAmEndeAbschneiden("/a/"), "/a");
    EXPECT_EQ(SlashAmEndeAbschneiden("/a"), "/a");
    EXPECT_EQ(VerzeichnisteilErmitteln("/opt/prog/kamor"), "/opt/prog");
    // A bare name has no directory part, so the current directory is the answer.
    EXPECT_EQ(VerzeichnisteilErmitteln("kamor"), AktuellesVerzeichnisErmitteln());
    EXPECT_EQ(UebergeordnetesVerzeichnis("/a/b/c/"), "/a/b");
    EXPECT_EQ(UebergeordnetesVerzeichnis("/a/b/c"), "/a/b");
    // With no directory above it in the text, the argument comes back unchanged, final slash
    // included.
    EXPECT_EQ(UebergeordnetesVerzeichnis("abc/"), "abc/");
    EXPECT_EQ(InHochkommasFassen("Meine Datei.txt"), "'Meine Datei.txt'");
    // Quotes are added only when the text holds a blank and neither kind of quote, so "a'b c"
    // stays as it is.
    EXPECT_EQ(InHochkommasFassen("a'b c"), "a'b c");
    EXPECT_EQ(InHochkommasFassen("a\"b c"), "a\"b c");
    EXPECT_EQ(InHochkommasFassen("abc"), "abc");
    EXPECT_EQ(HochkommasEntfernen("'a b'"), "a b");
    EXPECT_EQ(HochkommasEntfernen("\"a b\""), "a b");
    EXPECT_EQ(HochkommasEntfernen("'ab'"), "ab");
    EXPECT_EQ(HochkommasEntfernen("'a'"), "'a'");  // not longer than 3
    EXPECT_EQ(HochkommasEntfernen("'abc"), "'abc");
    // The closing mark must be the same character as the opening one.
    EXPECT_EQ(HochkommasEntfernen("'abc\""), "'abc\"");
    // The upper-case form is followed by the mask as given. If both are alike, as for "*", it is
    // listed once.
    EXPECT_EQ(MaskeGrossUndKlein("*.txt"), "*.TXT;*.txt");
    EXPECT_EQ(MaskeGrossUndKlein("*"), "*");
    EXPECT_EQ(MaskeGrossUndKlein("*.\xE4"), "*.\xC4");
}

TEST_F(CodeseitenTest, SchreibweiseAufPlatte) {
    DateiSchreiben(
        "Unter/Gr\xC3\xBC\xC3\x9F"
        "e.Txt",
        "x");
    // The argument is in Windows-1252 and matches regardless of case, umlauts included. The result
    // takes its spelling from the disk.
    EXPECT_EQ(DateinameWieAufPlatteUtf8("UNTER/GR\xDC\xDF"
                                        "E.TXT"),
              "Unter/Gr\xC3\xBC\xC3\x9F"
              "e.Txt");
    EXPECT_EQ(DateinameWieAufPlatte("unter/gr\xFC\xDF"
                                    "e.txt"),
              "Unter/Gr\xFC\xDF"
              "e.Txt");
    EXPECT_EQ(DateinameWieAufPlatteUtf8(ImJahr("unter/GR\xDC\xDF"
                                               "E.TXT"))
                  .substr(Jahr.string().size()),
              "/Unter/Gr\xC3\xBC\xC3\x9F"
              "e.Txt");
    // nothing resolves: the name in UTF-8
    EXPECT_EQ(DateinameWieAufPlatteUtf8("fehlt/\xE4.txt"), "fehlt/\xC3\xA4.txt");
    // The ".." stays as typed while the last part is still matched against the disk.
    EXPECT_EQ(DateinameWieAufPlatteUtf8("../24/unter"), "../24/Unter");
}

TEST_F(CodeseitenTest, VerzeichnisseUndProgramm) {
    const std::string programm = ProgrammpfadErmitteln();
    // This relies on the test program being called km_base_tests, as do the data directory names
    // checked below.
    EXPECT_NE(programm.find("km_base_tests"), std::string::npos);
    EXPECT_EQ(ProgrammverzeichnisErmitteln(), programm.substr(0, programm.rfind('/') + 1));
    EXPECT_EQ(AktuellesVerzeichnisErmitteln(), std::filesystem::current_path().string());
    EXPECT_TRUE(VerzeichnisVorhanden(Jahr.string()));
    EXPECT_FALSE(VerzeichnisVorhanden(ImJahr("fehlt")));
    DateiSchreiben("\xC3\xA4rger/x", "");
    // The directory was created under its UTF-8 name. This variant converts its argument first,
    // while the plain one takes the bytes as they are and finds nothing.
    EXPECT_TRUE(VerzeichnisVorhandenCp1252("\xE4rger"));
    EXPECT_FALSE(VerzeichnisVorhanden("\xE4rger"));

    const char* alt = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string altWert = alt ? alt : "";
    ::setenv("XDG_CONFIG_HOME", (Firma / "konfig").string().c_str(), 1);
    std::string verzeichnis;
    DatenverzeichnisErmitteln(verzeichnis);
    EXPECT_EQ(verzeichnis, (Firma / "konfig" / "km_base_tests").string() + "/");
    EXPECT_TRUE(VerzeichnisVorhanden(verzeichnis));
    EXPECT_EQ(Schirm.Zeilen.size(), 0u);
    // A variable that was unset has to be removed again, since an empty one is not the same as
    // none.
    if (alt)
        ::setenv("XDG_CONFIG_HOME", altWert.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(CodeseitenTest, DatenverzeichnisDasNichtAngelegtWerdenKannWirdGemeldet) {
    // A file where the configuration directory should be: neither it nor its parent can
    // be created, whoever runs the test.
    const std::string datei = DateiSchreiben("keinVerzeichnis", "x");
    const char* alt = std::getenv("XDG_CONFIG_HOME");
    const std::string altWert = alt ? alt : "";
    ::setenv("XDG_CONFIG_HOME", (datei + "/konfig").c_str(), 1);
    std::string verzeichnis;
    DatenverzeichnisErmitteln(verzeichnis);
    // The environment is restored before the first check, because a failing ASSERT leaves the test
    // at once.
    if (alt)
        ::setenv("XDG_CONFIG_HOME", altWert.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    const std::string erwartet = datei + "/konfig/km_base_tests/";
    EXPECT_EQ(verzeichnis, erwartet);  // returned all the same
    ASSERT_EQ(Schirm.Zeilen.size(), 1u) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Zeilen[0].text,
              "Creating data directory " + erwartet + " failed. Please create it manually.");
}

TEST_F(CodeseitenTest, Dateisuche) {
    DateiSchreiben("01.TXT", "a");
    DateiSchreiben("02.TXT", "bb");
    DateiSchreiben("03.txt", "c");
    DateiSchreiben(".versteckt.TXT", "c");
    DateiSchreiben("UNTER.TXT/x", "");
    std::vector<std::string> gefunden;
    tDateisuche suche;
    // The first call already delivers a match, so the body runs before DateisucheWeiter. Any
    // result other than 0 ends the search. With attribute 0 the hidden file and the directory
    // UNTER.TXT are left out, and "03.txt" does not match because case counts.
    for (std::int32_t r = DateisucheAnfangen(ImJahr("*.TXT"), 0, suche); r == 0;
         r = DateisucheWeiter(suche)) {
        gefunden.push_back(suche.Name);
        EXPECT_EQ(suche.Attribute & Dateiattribut::Verzeichnis, 0);
    }
    DateisucheBeenden(suche);
    // The order of directory entries is not fixed, so the names are sorted before comparing.
    std::sort(gefunden.begin(), gefunden.end());
    EXPECT_EQ(gefunden, (std::vector<std::string>{"01.TXT", "02.TXT"}));

    gefunden.clear();
    for (std::int32_t r = DateisucheAnfangen("0?.*", Dateiattribut::Alle, suche); r == 0;
         r = DateisucheWeiter(suche))
        gefunden.push_back(suche.Name);
    std::sort(gefunden.begin(), gefunden.end());
    EXPECT_EQ(gefunden, (std::vector<std::string>{"01.TXT", "02.TXT", "03.txt"}));

    gefunden.clear();
    for (std::int32_t r = DateisucheAnfangen("*", Dateiattribut::Alle, suche); r == 0;
         r = DateisucheWeiter(suche))
        gefunden.push_back(suche.Name);
    // The three numbered files, the hidden file and the directory UNTER.TXT make five.
    EXPECT_EQ(gefunden.size(), 5u);  // "." and ".." are never reported

    // A missing directory and a mask without a match both give a result other than 0.
    EXPECT_NE(DateisucheAnfangen(ImJahr("fehlt/*"), Dateiattribut::Alle, suche), 0);
    EXPECT_NE(DateisucheAnfangen("*.XYZ", Dateiattribut::Alle, suche), 0);
}

TEST_F(CodeseitenTest, DateiDatumEinerPipeWartetNicht) {
    // A named pipe has no writer: reading its date must not wait for one.
    const std::string pipe = ImJahr("PIPE.TXT");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer appears, so the call runs in its
    // own thread, where the test can give up waiting after five seconds.
    auto datum = std::async(std::launch::async, [&] { return DateiDatumLesen(pipe); });
    if (datum.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Without this a blocked reader would hang the test itself, since the future waits for its
        // thread. With O_NONBLOCK the open fails if no reader is there, hence the check before
        // closing.
        const int schreiber = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);  // releases the reader
        datum.wait();
        if (schreiber >= 0) ::close(schreiber);
        FAIL() << "DateiDatumLesen waited for a writer";
    }
    EXPECT_GT(datum.get(), 36526.0);
}

TEST_F(CodeseitenTest, AttributeUndZeiten) {
    const std::string datei = DateiSchreiben("A.TXT", "x");
    // -1 has all bits set, so it would pass for a directory if it were masked before being
    // compared.
    EXPECT_EQ(DateiattributeLesen(ImJahr("FEHLT")), -1);
    EXPECT_EQ(DateiattributeLesen(datei) & Dateiattribut::Verzeichnis, 0);
    EXPECT_NE(DateiattributeLesen(Jahr.string()) & Dateiattribut::Verzeichnis, 0);
    // The read-only attribute takes away the owner's write permission, and setting 0 gives it
    // back.
    EXPECT_EQ(DateiattributeSetzen(datei, Dateiattribut::NurLesen), 0);
    struct stat st {};
    ASSERT_EQ(::stat(datei.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(DateiattributeSetzen(datei, 0), 0);
    ASSERT_EQ(::stat(datei.c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(DateiattributeSetzen(ImJahr("FEHLT"), 0), -1);

    EXPECT_EQ(DateiDatumLesen(ImJahr("FEHLT")), -1.0);
    const double datum = DateiDatumLesen(datei);
    std::int32_t j, m, t, h, mi, s;
    ASSERT_EQ(DateiZeitstempelLesen(datei, j, m, t, h, mi, s), 0);
    EXPECT_EQ(DateiZeitstempelLesen(ImJahr("FEHLT"), j, m, t, h, mi, s), -1);
    // 1 January 2000 is day 36526 of the date-time count
    EXPECT_GT(datum, 36526.0);
    // The fraction is the time of day: 12:30:00 is 45000 of 86400 seconds, about 0.5208. The
    // tolerance of 1e-6 days is under a tenth of a second, so an error of one second would be
    // noticed.
    EXPECT_NEAR(datum - static_cast<int>(datum), (h * 3600 + mi * 60 + s) / 86400.0, 1e-6);

    DateimodusSetzen(55217);
    EXPECT_EQ(Codeseiten.Dateimodus, 64);
    DateimodusSetzen(55218);
    EXPECT_EQ(Codeseiten.Dateimodus, 1);
    DateimodusSetzen(55219);
    EXPECT_EQ(Codeseiten.Dateimodus, 2);
    // An unlisted number leaves the mode alone, so the 2 set by 55219 is still there.
    DateimodusSetzen(1);
    EXPECT_EQ(Codeseiten.Dateimodus, 2);
}

}  // namespace
}  // namespace km
