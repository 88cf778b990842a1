// IBAN and BIC checks of the transfer form and the settings book's bank page. The valid
// IBANs are published examples; their check digits, and the expected ones below, were
// verified by a second computation (the rearranged number modulo 97).
#include "dialogs/iban.h"

#include <gtest/gtest.h>

#include "base/text/code_pages.h"

namespace km {
namespace {

// Spacing and case must not matter: three of the entries are the same German IBAN, printed in
// groups, in small letters and run together. The others span the lengths from 15 (NO) to 32
// characters (LC), some with letters in the account part, which count as numbers in the modulo 97
// check.
TEST(Iban, ValidIbansOfSeveralCountriesAndForms) {
    const char* gueltig[] = {
        "DE89370400440532013000",
        "DE89 3704 0044 0532 0130 00",   // as printed, in groups
        "de89 3704 0044 0532 0130 00",   // typed in small letters
        "GB82 WEST 1234 5698 7654 32",   // letters inside the account part
        "FR14 2004 1010 0505 0001 3M02 606",
        "NL91ABNA0417164300",
        "BE68539007547034",              // the shortest in the SEPA area but Norway's
        "NO9386011117947",               // 15
        "CH9300762011623852957",
        "AT611904300234573201",
        "MT84MALT011000012345MTLCAST001S",  // 31
        "LC55HEMM000100010012001200023015",  // 32
    };
    for (const char* i : gueltig) {
        const tBankkennungPruefung p = IbanPruefen(i);
        EXPECT_TRUE(p.Gueltig) << i << ": " << p.Fehler;
        EXPECT_FALSE(p.Leer) << i;
        EXPECT_EQ(p.Fehler, "") << i;
    }
    // Kennung holds the normalised form, without blanks and in capitals, whatever the user typed.
    EXPECT_EQ(IbanPruefen("de89 3704 0044 0532 0130 00").Kennung, "DE89370400440532013000");
}

// Only one message comes back per input, so the table also fixes which fault wins. A 21-character
// German IBAN is told its length, not that its check digits fail, and the hyphenated one is told
// about the "-" although its 27 characters are also too many.
TEST(Iban, EachFaultGetsItsOwnMessage) {
    struct Fall {
        const char* iban;
        // A changed digit shifts the number by 1 to 9 times a power of ten, and swapping the
        // neighbours 32 to 23 shifts it by 9 times one; 97 divides neither, so both faults show.
        const char* meldung;  // UTF-8
    } faelle[] = {
        // One digit changed, two digits swapped: the check digits catch both.
        {"DE89370400440532013001",
         "Die Prüfziffern 89 passen nicht zum Rest der IBAN; wahrscheinlich ist ein Zeichen vertippt oder vertauscht."},
        {"DE89370400440523013000",
         "Die Prüfziffern 89 passen nicht zum Rest der IBAN; wahrscheinlich ist ein Zeichen vertippt oder vertauscht."},
        {"DE8937040044053201300", "Eine IBAN aus DE hat 22 Zeichen, diese hat 21."},
        {"DE893704004405320130000", "Eine IBAN aus DE hat 22 Zeichen, diese hat 23."},
        {"AT61190430023457320", "Eine IBAN aus AT hat 20 Zeichen, diese hat 19."},
        {"0532013000", "Die IBAN beginnt mit dem Länderkennzeichen aus zwei Buchstaben (DE für Deutschland)."},
        {"D", "Die IBAN beginnt mit dem Länderkennzeichen aus zwei Buchstaben (DE für Deutschland)."},
        {"DEX9370400440532013000", "Auf das Länderkennzeichen DE folgen in der IBAN zwei Prüfziffern."},
        {"US64SVBKUS6S3300958879", "Das Länderkennzeichen US am Anfang der IBAN gehört zu keinem Land mit IBAN."},
        {"DE89-3704-0044-0532-0130-00",
         "Die IBAN enthält das Zeichen \"-\"; sie besteht nur aus Buchstaben und Ziffern."},
    };
    for (const auto& f : faelle) {
        const tBankkennungPruefung p = IbanPruefen(f.iban);
        EXPECT_FALSE(p.Gueltig) << f.iban;
        // Fehler is converted first because the expected texts are UTF-8 and the umlauts would
        // otherwise differ in their bytes.
        EXPECT_EQ(TextZuUtf8(p.Fehler), f.meldung) << f.iban;
    }
    // Blanks alone count as an empty field: not valid, yet without a message. A caller has to look
    // at Leer before it treats a false Gueltig as a mistake.
    const tBankkennungPruefung leer = IbanPruefen("   ");
    EXPECT_TRUE(leer.Leer);
    EXPECT_FALSE(leer.Gueltig);
    EXPECT_EQ(leer.Fehler, "");
}

// 0 means that the country has no IBAN. The lookup takes capitals only: "de" gives 0, although
// IbanPruefen accepts small letters.
TEST(Iban, LengthsPerCountry) {
    struct Fall {
        const char* land;
        std::int32_t laenge;
    } faelle[] = {{"DE", 22}, {"AT", 20}, {"CH", 21}, {"FR", 27}, {"NO", 15}, {"MT", 31}, {"RU", 33},
                  {"GB", 22}, {"XK", 20}, {"AD", 24}, {"US", 0},  {"de", 0},  {"", 0},   {"ZZ", 0}};
    for (const auto& f : faelle) EXPECT_EQ(IbanLaenge(f.land), f.laenge) << f.land;
}

// Grouping drops old blanks and capitalises but does not validate, so a half-typed number works
// too. A full last group gets no trailing blank.
TEST(Iban, GroupsOfFour) {
    EXPECT_EQ(IbanGruppiert("DE89370400440532013000"), "DE89 3704 0044 0532 0130 00");
    EXPECT_EQ(IbanGruppiert("de8937 04"), "DE89 3704");
    EXPECT_EQ(IbanGruppiert("DE89"), "DE89");
    EXPECT_EQ(IbanGruppiert(""), "");
}

TEST(Iban, ThePreSepaAccountOfAGermanBank) {
    // Bank code and account number as the older EINKAUF.TXT lines hold them.
    EXPECT_EQ(IbanAusKontonummer("37040044", "532013000"), "DE89370400440532013000");
    // The account is filled with zeros on the left to ten digits: 1234567 becomes 0001234567,
    // which makes 4 + 8 + 10 = 22 characters.
    EXPECT_EQ(IbanAusKontonummer("63050000", "1234567"), "DE98630500000001234567");
    // Worked by hand: 100000000000000001131400 modulo 97 is 48, so the check digits are 98 - 48 =
    // 50.
    EXPECT_TRUE(IbanPruefen(IbanAusKontonummer("10000000", "1")).Gueltig);
    // Wrong input gives an empty string, never a shortened or padded bank code: seven and nine
    // digits, an eleven-digit account, an empty one, and characters other than digits.
    for (const auto& [blz, konto] : std::initializer_list<std::pair<const char*, const char*>>{
             {"6305000", "1234567"}, {"630500000", "1"}, {"63050000", "12345678901"}, {"63050000", ""},
             {"6305000X", "1"}, {"63050000", "12-3"}})
        EXPECT_EQ(IbanAusKontonummer(blz, konto), "") << blz << " " << konto;
}

// As with the IBAN, a foreign character is reported before the length: "COBA.DEFF" has nine
// characters but gets the message about the ".".
TEST(Bic, EightOrElevenCharactersOfBankCountryAndPlace) {
    struct Fall {
        const char* bic;
        bool gueltig;
        const char* meldung;  // UTF-8
    } faelle[] = {
        {"COBADEFFXXX", true, ""},
        {"cobadeff", true, ""},
        {"GENO DEF1 S10", true, ""},
        {"COBADEFF1", false, "Eine BIC hat 8 oder 11 Zeichen, diese hat 9."},
        {"C0BADEFF", false, "Eine BIC beginnt mit vier Buchstaben für die Bank und zwei für ihr Land."},
        {"COBAZZFF", false, "Das Länderkennzeichen ZZ an der 5. und 6. Stelle der BIC gehört zu keinem Land mit IBAN."},
        {"COBA.DEFF", false, "Die BIC enthält das Zeichen \".\"; sie besteht nur aus Buchstaben und Ziffern."},
    };
    for (const auto& f : faelle) {
        const tBankkennungPruefung p = BicPruefen(f.bic);
        EXPECT_EQ(p.Gueltig, f.gueltig) << f.bic;
        // For the valid entries the empty text checks that no message is left behind.
        EXPECT_EQ(TextZuUtf8(p.Fehler), f.meldung) << f.bic;
    }
    EXPECT_EQ(BicPruefen("cobadeff").Kennung, "COBADEFF");
    EXPECT_TRUE(BicPruefen("").Leer);
}

}  // namespace
}  // namespace km
