/*
 * Checks the conversion of lines from foreign files, such as bank exports, into booking lines. A
 * foreign pattern cuts a line into variables, replacement rules change their values, and the own
 * pattern lays them out in columns. Patterns, rules and the error text sit in the shared
 * Fremdformate and findings collect in Schirm.Fundstellen, so a test sets the patterns before it
 * converts and clears what an earlier case left behind. The tests end with a complete import of a
 * sample firm's bank file and a run on pseudo-random input.
 */
#include "accounts/bookings/foreign_formats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "base/text/cp1252_literal.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

class FremdformatTest : public test::FirmaTest {
  protected:
    void Formate(const std::string& fremd, const std::string& eigen) {
        Fremdformate.Fremdformat = fremd;
        Fremdformate.Eigenformat = eigen;
    }
    std::string Umwandeln(const std::string& fremdzeile, bool ok = true) {
        // The preset text shows that the result replaces the old contents of the line, even when
        // the conversion fails.
        std::string zeile = "alt";
        EXPECT_EQ(FremdformatZeileUmwandeln(zeile, fremdzeile), ok) << fremdzeile << "\n"
                                                                    << Fremdformate.Importfehlertext;
        return zeile;
    }
};

TEST_F(FremdformatTest, BankLineBecomesBookingLine) {
    Formate("{DATUM};{BETRAG};{TEXT}", "{DATUM} 1200:8400 {BETRAG} {TEXT}");
    // 12,50 has five characters, so three blanks fill up the eight columns and the blank of the
    // pattern comes before them.
    EXPECT_EQ(Umwandeln("1.2.2007;12,50;Miete"), "01.02.07 1200:8400    12,50 Miete");
    // The amount is right-aligned in the eight columns of {BETRAG}.
    EXPECT_EQ(Umwandeln("24.12.2024;1.234,50;Miete"), "24.12.24 1200:8400 1.234,50 Miete");
    // Ten characters do not fit into eight columns: the blank before the amount is given up, the
    // one before the text stays.
    EXPECT_EQ(Umwandeln("24.12.2024;100.234,50;Miete"), "24.12.24 1200:8400100.234,50 Miete");
    EXPECT_TRUE(Schirm.Fundstellen.empty());
}

TEST_F(FremdformatTest, DateValuesGetTwoDigitParts) {
    // Only the date variables are rewritten: 1.2.2007 becomes 01.02.07, but the same value in {X}
    // stays as it is. A year such as 1999 keeps its four digits.
    Formate("{BUDATUM};{FDATUM};{DATUM};{X}", "{BUDATUM}|{FDATUM}|{DATUM}|{X}");
    EXPECT_EQ(Umwandeln("1.2.2007;01.2.2007;1.12.1999;1.2.2007"), "01.02.07|01.02.07|01.12.1999|1.2.2007");
}

TEST_F(FremdformatTest, SingleCharacterLastFieldIsKept) {
    Formate("{A};{B};{C}", "{A} {B} {C}");
    // {A} is three columns wide, so x gets two blanks of filling before the blank of the pattern.
    // The last value is not filled up.
    EXPECT_EQ(Umwandeln("x;y;z"), "x   y   z");
}

TEST_F(FremdformatTest, FieldsOfTheForeignLine) {
    // Only a separator written after a variable splits the line; the last variable
    // takes the rest, separators included, and an empty last field is no field.
    struct Fall {
        const char* fremd;
        const char* zeile;
        const char* erwartet;
        bool ok;
    };
    // Rows that fail still expect a filled line: with {A};{B}; the line x;y;z gives "x   y" and
    // leaves z over. An empty field in front, as in ;y, is valid and leaves its columns blank.
    const Fall faelle[] = {
        {"{A};{B}", "x;y;z", "x   y;z", true},   {"{A};{B}", ";y", "    y", true},
        {"{A};{B}", "x;", "x   ", false},        {"{A};{B}", "", "    ", false},
        {"{A};{B};", "x;y;", "x   y", true},     {"{A};{B};", "x;y;z", "x   y", false},
        {"Konto {A};{B}", "x;y", "x   y", true},  // literals before a variable are not matched
    };
    for (const Fall& f : faelle) {
        Formate(f.fremd, "{A} {B}");
        // Findings add up over conversions, so without this the count below would include those of
        // earlier rows.
        Schirm.Fundstellen.clear();
        EXPECT_EQ(Umwandeln(f.zeile, f.ok), f.erwartet) << f.fremd << " / " << f.zeile;
        EXPECT_EQ(Schirm.Fundstellen.size(), f.ok ? 0u : 1u) << f.fremd << " / " << f.zeile;
    }
}

TEST_F(FremdformatTest, LongTextSkipsBlanksButKeepsOne) {
    Formate("{T};{B}", "{T}      {B}");
    // "Miete Mai" is 9 long, {T} takes 3 columns: 6 blanks available, 5 are given up.
    EXPECT_EQ(Umwandeln("Miete Mai;Ende"), "Miete Mai Ende");
    // With a single blank in the pattern nothing can be given up, so the long text pushes the rest
    // to the right and the result is the same.
    Formate("{T};{B}", "{T} {B}");
    EXPECT_EQ(Umwandeln("Miete Mai;Ende"), "Miete Mai Ende");
}

TEST_F(FremdformatTest, WrongNumberOfFieldsIsReported) {
    // The separator after {TEXT} ends the third field, so Mai; remains as a surplus. Without it,
    // {TEXT} would take the rest of the line and the conversion would succeed.
    Formate("{DATUM};{BETRAG};{TEXT};", "{DATUM} {BETRAG} {TEXT}");
    Umwandeln("1.2.2007;12,50;Miete;Mai;", false);
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u);
    EXPECT_EQ(Schirm.Fundstellen[0].dateiart, 11);
    EXPECT_EQ(Schirm.Fundstellen[0].schwere, "Fremddatei");
    EXPECT_EQ(Schirm.Fundstellen[0].meldung, "Falsche Anzahl von Elementen");
    EXPECT_EQ(Schirm.Fundstellen[0].zeilentext, "1.2.2007;12,50;Miete;Mai;");
    EXPECT_NE(Fremdformate.Importfehlertext.find("stimmt nicht mit der Anzahl"), std::string::npos);

    Schirm.Fundstellen.clear();
    Formate("{DATUM};{BETRAG};{TEXT}", "{DATUM} {BETRAG} {TEXT}");
    // The opposite case: two fields for three variables are reported as well, again with one
    // finding.
    Umwandeln("1.2.2007;12,50", false);
    EXPECT_EQ(Schirm.Fundstellen.size(), 1u);
}

TEST_F(FremdformatTest, UnknownVariableInOwnPattern) {
    Formate("{A};{B}", "{A} {C}");
    Umwandeln("1;2", false);
    EXPECT_EQ(Fremdformate.Importfehlertext,
              "Die im Befehl ***FREMDFORMAT definierte Variable {C} ist nicht bei ***EIGENFORMAT verwendet "
              "worden.");
}

TEST_F(FremdformatTest, EscapedBracketsAndSquareVariables) {
    // A slash makes the bracket after it a plain character, so the { in the line separates the two
    // fields. The semicolon behind it in the pattern does not occur in the line and is not
    // required. [konto] and [[KONTO]/] show that square brackets can enclose a variable too.
    Formate("[konto]/{;{text}", "/[[KONTO]/] {TEXT}");
    EXPECT_EQ(Umwandeln("4400{Porto"), "[4400] Porto");
}

TEST_F(FremdformatTest, NamesAreCaseInsensitive) {
    Formate("{Datum};{Text}", "{DATUM} {text}");
    EXPECT_EQ(Umwandeln("1.1.2024;Porto"), "01.01.24 Porto");
}

TEST_F(FremdformatTest, ReplacementsOfWordsAndCharacters) {
    Formate("{KTO};{TEXT}", "{KTO} {TEXT}");
    ASSERT_TRUE(TauscheBefehlAuswerten("bei {TEXT} Zeichen , gegen .", false));
    // The quotes keep "Bank 1" together as one search text despite its blank. Keywords and the
    // variable name match in any case, so {kto} applies to {KTO}.
    ASSERT_TRUE(TauscheBefehlAuswerten("BEI {kto} WORT \"Bank 1\" GEGEN 1200", false));
    EXPECT_EQ(Umwandeln("Bank 1;a,b,c"), "1200 a.b.c");
    EXPECT_EQ(Umwandeln("Kasse;x"), "Kasse x");
}

TEST_F(FremdformatTest, ReplacementContainingItsSearchTerminates) {
    Formate("{T}", "{T}");
    ASSERT_TRUE(TauscheBefehlAuswerten("bei {T} Zeichen a gegen a", false));
    // Repeating the search until no b is left would never end, because ba contains b again. The
    // expected abba shows that this rule leaves the text alone, while the word rule below is
    // applied exactly once and turns x into xx, not xxx.
    ASSERT_TRUE(TauscheBefehlAuswerten("bei {T} Zeichen b gegen ba", false));
    ASSERT_TRUE(TauscheBefehlAuswerten("bei {T} Wort x gegen xx", false));
    EXPECT_EQ(Umwandeln("abba"), "abba");
    EXPECT_EQ(Umwandeln("x"), "xx");
}

TEST_F(FremdformatTest, ReplacementSyntax) {
    // One mistake per entry: no text, no replacement, a wrong opening word, an unknown mode, a
    // wrong word instead of gegen, and a surplus word at the end. They share one error message.
    const char* falsch[] = {"",
                            "bei {T} Zeichen a gegen",
                            "mit {T} Zeichen a gegen b",
                            "bei {T} Buchstabe a gegen b",
                            "bei {T} Zeichen a durch b",
                            "bei {T} Zeichen a gegen b c"};
    for (const char* t : falsch) {
        Fremdformate.Importfehlertext.clear();
        EXPECT_FALSE(TauscheBefehlAuswerten(t, false)) << t;
        EXPECT_EQ(
            Fremdformate.Importfehlertext,
            "Falsche Schreibweise. Richtig ist: ***TAUSCHE bei {XYZ} Wort/Zeichen VORHER gegen NACHHER");
    }
    // With true as second argument the command is only checked: it returns true but adds no rule
    // to the list.
    EXPECT_TRUE(TauscheBefehlAuswerten("bei {T} Zeichen a gegen b", true));
    EXPECT_TRUE(Fremdformate.Tauscheliste.empty());
    EXPECT_TRUE(TauscheBefehlAuswerten("bei {t} zeichen a gegen b", false));
    ASSERT_EQ(Fremdformate.Tauscheliste.size(), 1u);
    // The name was given as {t}; the rule stores it in capitals.
    EXPECT_EQ(Fremdformate.Tauscheliste[0].Variable, "{T}");
    EXPECT_TRUE(Fremdformate.Tauscheliste[0].Zeichenmodus);
    TauscheListeFreigeben(Fremdformate.Tauscheliste);
    EXPECT_TRUE(Fremdformate.Tauscheliste.empty());
}

TEST_F(FremdformatTest, ImportOptions) {
    struct Fall {
        const char* text;
        bool ok;
        const char* name;
        std::int32_t ersteZeile;
        bool windows;
        bool utf8;
    };
    const Fall faelle[] = {
        {"BANK.CSV", true, "BANK.CSV", 1, true, false},
        {"bank.csv zeichensatz ibm ab zeile 3", true, "bank.csv", 3, false, false},
        {"bank.csv Zeichensatz Win", true, "bank.csv", 1, true, false},
        {"bank.csv ZEICHENSATZ UTF8 AB ZEILE 12", true, "bank.csv", 12, true, true},
        {"bank.csv AB ZEILE 2 ZEICHENSATZ IBM", true, "bank.csv", 2, false, false},
        {"bank.csv AB ZEILE x", false, "bank.csv", 0, true, false},
        {"bank.csv AB ZEILE ", false, "bank.csv", 0, true, false},
    };
    for (const Fall& f : faelle) {
        // A new object for each row, so that options of the previous row cannot pass for defaults.
        tImportParameter p;
        Fremdformate.Importfehlertext.clear();
        EXPECT_EQ(ImportiereOptionenLesen(p, f.text), f.ok) << f.text;
        EXPECT_EQ(p.Dateiname, f.name) << f.text;
        EXPECT_EQ(p.ErsteZeile, f.ersteZeile) << f.text;
        EXPECT_EQ(p.Windows, f.windows) << f.text;
        EXPECT_EQ(p.Utf8, f.utf8) << f.text;
        if (!f.ok) {
            EXPECT_EQ(Fremdformate.Importfehlertext,
                      "Hinter  \"***IMPORTIERE ... AB ZEILE\" wird eine Zahl erwartet.");
        }
    }
}

TEST_F(FremdformatTest, PatternsMustBeGivenBeforeImport) {
    EXPECT_TRUE(ImportFormateFehlen());
    EXPECT_EQ(Fremdformate.Importfehlertext,
              std::string("Vor ***IMPORTIERE muss ***FREMDFORMAT und ***EIGENFORMAT verwendet werden"_cp));
    // One empty pattern is enough to count as missing.
    Formate("{A}", "");
    EXPECT_TRUE(ImportFormateFehlen());
    Formate("{A}", "{A}");
    EXPECT_FALSE(ImportFormateFehlen());
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// Lines of a Windows-1252 text file with CR LF or LF line ends.
std::vector<std::string> Zeilen(const std::string& pfad) {
    std::vector<std::string> z;
    // Binary mode keeps CR LF as it is in the file on every platform; the loop removes the CR
    // itself. A file that cannot be opened gives no lines rather than an error.
    std::ifstream ein(pfad, std::ios::binary);
    const std::string inhalt((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
    std::size_t a = 0;
    while (a < inhalt.size()) {
        std::size_t e = inhalt.find('\n', a);
        // A last line without a line end is kept, and a line end at the close of the file adds no
        // empty line: "a\r\nb" and "a\r\nb\r\n" both give a and b.
        if (e == std::string::npos) e = inhalt.size();
        std::string zeile = inhalt.substr(a, e - a);
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        z.push_back(zeile);
        a = e + 1;
    }
    return z;
}

using BeispielImportTest = test::FirmaTest;

TEST_F(BeispielImportTest, BankExportOfTheSampleFirmBecomesBookingLines) {
    const std::string jahr = std::string(KM_BEISPIELE) + "/hinz-kunz/25/";
    tImportParameter parameter;
    // Plays the part of the command interpreter: each command is recognised by its prefix
    // including the blank, and the number given to substr is the length of that prefix, 15 for
    // "***FREMDFORMAT ". Other lines are skipped.
    for (const std::string& zeile : Zeilen(jahr + "BANKIMPORT.TXT")) {
        if (zeile.rfind("***FREMDFORMAT ", 0) == 0) {
            Fremdformate.Fremdformat = zeile.substr(15);
            // A new foreign pattern starts a new import definition, so replacement rules must
            // follow it in the file to take effect.
            TauscheListeFreigeben(Fremdformate.Tauscheliste);
        } else if (zeile.rfind("***EIGENFORMAT ", 0) == 0) {
            Fremdformate.Eigenformat = zeile.substr(15);
        } else if (zeile.rfind("***TAUSCHE ", 0) == 0) {
            ASSERT_TRUE(TauscheBefehlAuswerten(zeile.substr(11), false)) << zeile;
        } else if (zeile.rfind("***IMPORTIERE ", 0) == 0) {
            ASSERT_FALSE(ImportFormateFehlen());
            ASSERT_TRUE(ImportiereOptionenLesen(parameter, zeile.substr(14))) << zeile;
        }
    }
    EXPECT_EQ(parameter.Dateiname, "VOBA-2025.CSV");
    EXPECT_EQ(parameter.ErsteZeile, 2);
    EXPECT_TRUE(parameter.Windows);
    std::vector<std::string> buchungen;
    const auto fremd = Zeilen(jahr + parameter.Dateiname);
    // ErsteZeile counts from 1 and the vector from 0: the value 2 starts at index 1 and passes
    // over the first line of the file.
    for (std::size_t i = static_cast<std::size_t>(parameter.ErsteZeile) - 1; i < fremd.size(); ++i) {
        if (fremd[i].empty()) continue;
        std::string zeile;
        EXPECT_TRUE(FremdformatZeileUmwandeln(zeile, fremd[i])) << fremd[i];
        buchungen.push_back(zeile);
    }
    // The column positions are part of the expectation, since whole lines are compared byte by
    // byte. The line with an umlaut therefore goes through _cp to match the Windows-1252 text from
    // the file.
    const std::vector<std::string> erwartet = {
        "VB 03.02.25 Anzeige Leipziger Volkszeitung Februar 4600:1210      595,00",
        "VB 14.03.25 Anzahlung Geschirr Hotel am Markt      1210:8400 b       3.570,00",
        "VB 02.05.25 Werkstatt Inspektion Lieferwagen       4540:1210          476,00",
        "VB 04.08.25 Messestand Haushaltswaren Herbst       4600:1210      1.190,00",
        std::string("VB 30.09.25 Kontoführung 3. Quartal                4970:1210   24,00"_cp),
        "VB 01.12.25 Privatentnahme Gesellschafter Kunz     1800:1210       1.000,00",
    };
    EXPECT_EQ(buchungen, erwartet);
    EXPECT_TRUE(Schirm.Fundstellen.empty());
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// A linear congruential generator whose state is passed by reference, so successive calls continue
// one sequence. Unsigned overflow is the intended modulus, and the shift takes the upper bits
// because the lower ones repeat after short periods.
std::string Zufall(std::uint32_t& zustand, std::size_t laenge) {
    static const std::string zeichen = "{}[]/;, .-0123456789abXYZ";
    std::string s;
    for (std::size_t i = 0; i < laenge; ++i) {
        zustand = zustand * 1664525u + 1013904223u;
        s += zeichen[(zustand >> 16) % zeichen.size()];
    }
    return s;
}

TEST_F(FremdformatTest, ArbitraryPatternsAndLinesNeitherCrashNorHang) {
    // The fixed start value makes a failure repeatable with the same build.
    std::uint32_t zustand = 815;
    for (int i = 0; i < 3000; ++i) {
        // The lengths run from 0 to 29 and therefore include empty patterns; the factor 7 pairs
        // different lengths for the two patterns.
        Fremdformate.Fremdformat = Zufall(zustand, i % 30);
        Fremdformate.Eigenformat = Zufall(zustand, (i * 7) % 30);
        // Drops the rule of the previous pass, so that at most one is active and the list does not
        // grow over 3000 passes.
        TauscheListeFreigeben(Fremdformate.Tauscheliste);
        TauscheBefehlAuswerten(
            "bei " + Zufall(zustand, 4) + " Zeichen " + Zufall(zustand, 1) + " gegen " + Zufall(zustand, 2),
            false);
        std::string zeile;
        FremdformatZeileUmwandeln(zeile, Zufall(zustand, i % 50));
        tImportParameter p;
        ImportiereOptionenLesen(p, Zufall(zustand, 10) + " ab zeile " + Zufall(zustand, 3));
    }
    // The return values above are ignored because random input may be valid or not; reaching this
    // point is the result.
    SUCCEED();
}

}  // namespace
}  // namespace km
