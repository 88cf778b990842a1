// Loading a booking line into the booking-record dialog and composing it again at the
// file's columns; the buttons' outcome and the close handler's voucher advance.
#include <gtest/gtest.h>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "record_fixture.h"

namespace km::test {
namespace {

// Checks how a booking record passes from its parts into the dialog's fields and back out as
// Buchungszeile. Two free functions come first, one padding to a column and one reading an amount.
// The fixture tests then share one path: Laden fills the fields, a test may change some of them,
// and a button handler composes the line and sets the outcome flags. The fixture records errors,
// questions, closings and hand-overs in members that keep growing until a test resets them.
TEST(SpalteAnhaengen, PlacesAtTheColumnOrThreeBlanksAfter) {
    struct Fall {
        std::string zeile, text;
        std::int32_t spalte;
        std::string erwartet;
    } faelle[] = {
        {"", "R-1", 1, "R-1"},
        {"", "05.03.24", 6, "     05.03.24"},
        {"R-1", "05.03.24", 6, "R-1  05.03.24"},
        {"R-123", "x", 6, "R-123   x"},      // no room: three blanks
        {"R-1234", "x", 6, "R-1234   x"},    // past the column: three blanks
        {"a", "x", 120, "a   x"},            // more than 100 blanks: three
        {"a", "x", 102, "a" + std::string(100, ' ') + "x"},
    };
    for (const auto& c : faelle) {
        std::string z = c.zeile;
        // The line is extended in place, hence the copy z. Columns count from 1, so the blanks are
        // spalte - 1 - length: "R-1" before column 6 gets 6 - 1 - 3 = 2. An empty line may get
        // zero blanks; after other text, zero, a negative number or more than 100 turns into
        // three.
        SpalteAnhaengen(z, c.text, c.spalte);
        EXPECT_EQ(z, c.erwartet) << c.zeile << " / " << c.spalte;
    }
}

// The outcome is read from BetragsfeldFehler and BetragsfeldWert, which the next call overwrites,
// so each call is checked before the following one. The dot groups thousands, the comma is the
// decimal mark, and a sum is worked out. For "12x" only the error flag is checked.
TEST(BetragsfeldAuswerten, AmountsAndFormulas) {
    BetragsfeldAuswerten("1.234,50");
    EXPECT_FALSE(BetragsfeldFehler);
    EXPECT_DOUBLE_EQ(BetragsfeldWert, 1234.5);
    BetragsfeldAuswerten("100+19");
    EXPECT_FALSE(BetragsfeldFehler);
    EXPECT_DOUBLE_EQ(BetragsfeldWert, 119.0);
    BetragsfeldAuswerten("12x");
    EXPECT_TRUE(BetragsfeldFehler);
}

// The debit account is right-aligned against the colon and the amount against the end column. The
// front part is 4 + 1 + 8 + 2 + 10 = 25 characters, 33 blanks lead to index 58, "K:1200" ends at
// 64, and 5 blanks plus the 6 characters of "100,00" give 75.
TEST_F(BuchungssatzTest, AccountFieldStandsWithItsColonAtTheColonColumn) {
    Laden("R-17", "Einzahlung", Kto::Kasse, Kto::Bank, "", "100,00");
    f.UebertragenKnopfOnClick();
    EXPECT_TRUE(fehler.empty());
    EXPECT_TRUE(fragen.empty());
    const std::string erwartet = "R-17 05.03.24  Einzahlung" + std::string(33, ' ') + "K:1200" +
                                 std::string(5, ' ') + "100,00";
    EXPECT_EQ(f.Buchungszeile, erwartet);
    EXPECT_EQ(f.Buchungszeile.find("K:1200"), 58u);  // column 59, ':' at 60
    EXPECT_EQ(f.Buchungszeile.size(), 75u);
    EXPECT_TRUE(f.ZeileUebernehmen);
    EXPECT_EQ(geschlossen, 1);
    EXPECT_EQ(uebergeben, 1);
}

// The text starts at index 15 and ends at 65, already past the colon column. The pair therefore
// follows after three blanks and ends at 74, which leaves the amount no room before column 75, so
// it gets three blanks too.
TEST_F(BuchungssatzTest, TextPastTheColonColumnPushesThePairThreeBlanksOn) {
    const std::string lang(50, 't');
    Laden("R-1", lang, Kto::Kasse, Kto::Bank, "", "5,00");
    f.UebertragenKnopfOnClick();
    EXPECT_EQ(f.Buchungszeile, "R-1  05.03.24  " + lang + "   K:1200   5,00");
}

// A quantity of 1 is left out and other quantities stand before the name. The same item on both
// sides is written once, while different ones are joined by a colon. Of the depreciation period,
// the letter L is dropped ("L5" becomes "@5") and D is kept ("@D10").
TEST_F(BuchungssatzTest, ItemDesignators) {
    struct Fall {
        std::int32_t soll, haben;
        std::string mengeSoll, gegenstandSoll, mengeHaben, gegenstandHaben, afa;
        std::string erwartet;
    } faelle[] = {
        {Kto::Inventar, Kto::Kasse, "1", "Stuhl", "", "", "", "[Stuhl] Kauf"},
        {Kto::Inventar, Kto::Kasse, "2", "Stuhl", "", "", "", "[2 Stuhl] Kauf"},
        {Kto::Kasse, Kto::Inventar, "", "", "2", "Stuhl", "", "[2 Stuhl] Kauf"},
        {Kto::Inventar, Kto::Anlagen, "1", "Stuhl", "1", "Stuhl", "", "[Stuhl] Kauf"},
        {Kto::Inventar, Kto::Anlagen, "1", "Stuhl", "1", "Tisch", "", "[Stuhl:Tisch] Kauf"},
        {Kto::Inventar, Kto::Anlagen, "1", "Stuhl", "3", "Tisch", "", "[Stuhl:3 Tisch] Kauf"},
        {Kto::Anlagen, Kto::Bank, "1", "Stuhl", "", "", "L5", "[Stuhl @5] Kauf"},
        {Kto::Anlagen, Kto::Bank, "1", "Stuhl", "", "", "D10", "[Stuhl @D10] Kauf"},
    };
    for (const auto& c : faelle) {
        Laden("R-1", "Kauf", c.soll, c.haben, "", "10,00");
        // The item fields are set after Laden because loading fills them itself from a bracket in
        // the text.
        f.MengeSollFeld = c.mengeSoll;
        f.GegenstandSollWahl = c.gegenstandSoll;
        f.MengeHabenFeld = c.mengeHaben;
        f.GegenstandHabenWahl = c.gegenstandHaben;
        f.AfaZeitraumFeld = c.afa;
        f.UebertragenKnopfOnClick();
        EXPECT_TRUE(fehler.empty()) << c.erwartet;
        // Index 15 is text column 16. Only the length of the expected text is compared, so the
        // padding up to the account pair plays no part.
        EXPECT_EQ(f.Buchungszeile.substr(15, c.erwartet.size()), c.erwartet);
        fehler.clear();
    }
}

// Round trip: Laden takes the bracket apart into item, quantity and period, and composing must
// rebuild the same bracket, including a quantity of 1 that was never written.
TEST_F(BuchungssatzTest, LoadedItemsComeBackUnchanged) {
    struct Fall {
        std::int32_t soll, haben;
        std::string text;
    } faelle[] = {
        {Kto::Inventar, Kto::Kasse, "[2 Stuhl] Kauf"},
        {Kto::Inventar, Kto::Kasse, "[Stuhl] Kauf"},
        {Kto::Inventar, Kto::Anlagen, "[Stuhl:Tisch] Tausch"},
        {Kto::Anlagen, Kto::Bank, "[Stuhl @5] Kauf"},
    };
    for (const auto& c : faelle) {
        Laden("R-1", c.text, c.soll, c.haben, "", "10,00");
        f.UebertragenKnopfOnClick();
        EXPECT_EQ(f.Buchungszeile.substr(15, c.text.size()), c.text);
    }
    // Loaded afresh and not transferred, because the transfer empties the fields that are read
    // here.
    Laden("R-1", "[2 Stuhl] Kauf", Kto::Inventar, Kto::Kasse, "", "10,00");
    EXPECT_EQ(f.MengeSollFeld, "2");
    EXPECT_EQ(f.GegenstandSollWahl, "Stuhl");
    EXPECT_EQ(f.BuchungstextFeld, "Kauf");
}

// The quantity must be filled in even where it is 1, although the composed line then leaves it
// out. An item name without it brings the error message and then the question whether to go back.
TEST_F(BuchungssatzTest, IncompleteItemIsRefused) {
    Laden("R-1", "Kauf", Kto::Inventar, Kto::Kasse, "", "10,00");
    f.GegenstandSollWahl = "Stuhl";
    f.MengeSollFeld.clear();
    f.UebertragenKnopfOnClick();
    // ASSERT ends the test on a wrong count, so fehler[0] is not read from an empty vector.
    ASSERT_EQ(fehler.size(), 1u);
    EXPECT_EQ(fehler[0], "Gegenstandsbezeichner ist nicht vollständig ausgefüllt!"_cp);
    EXPECT_EQ(fragen.size(), 1u);
}

TEST_F(BuchungssatzTest, ModeLettersOnlyWhereTheyDifferFromThePair) {
    // Goods on bank: full VAT and gross entry are the pair's defaults.
    Laden("R-1", "Waren", Kto::Waren, Kto::Bank, "", "119,00");
    f.UebertragenKnopfOnClick();
    // The debit account starts at index 55, which puts the colon at index 59. The 9 characters of
    // the pair, 5 blanks and the 6 of the amount end at 75. Comparing the whole tail shows that no
    // letter follows the pair.
    EXPECT_EQ(f.Buchungszeile.substr(55), "4400:1200     119,00");
    struct Fall {
        tU art;
        bool brutto, rappen;
        std::string paar;
    } faelle[] = {
        {tU::Voll, true, false, "4400:1200"},
        {tU::Null, true, false, "4400:1200 o"},
        {tU::Halb, true, false, "4400:1200 h"},
        {tU::Sonderm, false, false, "4400:1200 sn"},
        {tU::Voll, true, true, "4400:1200 r"},
    };
    for (const auto& c : faelle) {
        Laden("R-1", "Waren", Kto::Waren, Kto::Bank, "", "119,00");
        // Set after Laden, which derives the entry mode from the pair and its letters. The VAT
        // letter comes before the net letter: Sonderm with net entry gives "sn".
        f.Mwstart = c.art;
        f.BruttoOption = c.brutto;
        f.RappenRundungKaestchen = c.rappen;
        f.UebertragenKnopfOnClick();
        // The ':' stays at column 60 whatever letters follow.
        EXPECT_EQ(f.Buchungszeile.substr(55, c.paar.size()), c.paar);
    }
}

TEST_F(BuchungssatzTest, NetPairReadByItsDefaultAndGrossEntryWritesB) {
    // Must precede Laden, which looks up the pair's default. With the goods account in this set
    // the default is net, so net needs no letter and gross becomes the exception.
    KontoInMengeAufnehmen(Kto::Waren, Menge::NETTOBUCHUNGSKONTEN);
    // A loaded net pair without a letter is net and transfers unchanged.
    Laden("R-1", "Waren", Kto::Waren, Kto::Bank, "", "100,00");
    EXPECT_FALSE(f.BruttoOption);
    f.UebertragenKnopfOnClick();
    EXPECT_EQ(f.Buchungszeile.substr(55, 10), "4400:1200 ");
    EXPECT_EQ(f.Buchungszeile.find(" b"), std::string::npos);
    // Gross entry on it writes 'b', and a loaded 'b' is gross again.
    Laden("R-1", "Waren", Kto::Waren, Kto::Bank, "", "100,00");
    f.BruttoOption = true;
    f.UebertragenKnopfOnClick();
    EXPECT_EQ(f.Buchungszeile.substr(55, 11), "4400:1200 b");
    Laden("R-1", "Waren", Kto::Waren, Kto::Bank, "b", "100,00");
    EXPECT_TRUE(f.BruttoOption);
}

TEST_F(BuchungssatzTest, AmountsInTheOldCurrencyAreConverted) {
    dngemeinsam.NeueNotebookdaten.EuroUmstellung = 3;
    Daten.EuroUmrechnung = 1.95583;
    // The year is set in the shared periods and in the dialog before loading, because Laden
    // presets InEuroKaestchen from it: ticked for 2004, clear for 2000.
    Zeitraeume.Buchungsjahr = f.Buchungsjahr = 2004;
    f.Laden("R-1", "05.03.04", "Kauf", Kto::Kasse, Kto::Bank, "", "195,58", Spalten);
    EXPECT_TRUE(f.InEuroKaestchen);
    // Clearing the box marks 195,58 as old currency, and the transfer divides by the rate: 195.58
    // / 1.95583 is rounded to 100,00. The case for 2000 multiplies instead: 100 * 1.95583 gives
    // 195,58.
    f.InEuroKaestchen = false;
    f.UebertragenKnopfOnClick();
    // A six-character amount ending at column 75 starts at index 69.
    EXPECT_EQ(f.Buchungszeile.substr(69), "100,00");
    // Before the change-over a euro amount becomes the old currency.
    Zeitraeume.Buchungsjahr = f.Buchungsjahr = 2000;
    f.Laden("R-1", "05.03.00", "Kauf", Kto::Kasse, Kto::Bank, "", "100,00", Spalten);
    EXPECT_FALSE(f.InEuroKaestchen);
    f.InEuroKaestchen = true;
    f.UebertragenKnopfOnClick();
    EXPECT_EQ(f.Buchungszeile.substr(69), "195,58");
}

// The flags, not the hand-over itself, tell what is to happen with the line: "Verwerfen" hands
// over as well, with the three flags false. "Aehnlicher" sets Naechster too and differs from it by
// keeping entries such as the quantity 2.
TEST_F(BuchungssatzTest, ButtonsSetTheOutcome) {
    struct Fall {
        void (tBuchungssatzDialog::*knopf)();
        bool uebernehmen, naechster, aehnlicher;
        std::string beleg, menge;
    } faelle[] = {
        {&tBuchungssatzDialog::UebertragenKnopfOnClick, true, false, false, "", ""},
        {&tBuchungssatzDialog::NaechsterKnopfOnClick, false, true, false, "R-18", ""},
        {&tBuchungssatzDialog::AehnlicherKnopfOnClick, false, true, true, "R-18", "2"},
        {&tBuchungssatzDialog::VerwerfenKnopfOnClick, false, false, false, "", ""},
    };
    for (const auto& c : faelle) {
        // Loaded again for each button, since the one before has emptied the fields or advanced
        // the voucher number.
        Laden("R-17", "[2 Stuhl] Kauf", Kto::Inventar, Kto::Kasse, "", "10,00");
        (f.*c.knopf)();
        EXPECT_EQ(f.ZeileUebernehmen, c.uebernehmen);
        EXPECT_EQ(f.Naechster, c.naechster);
        EXPECT_EQ(f.Aehnlicher, c.aehnlicher);
        // The voucher number advances once, in the dialog.
        EXPECT_EQ(f.BelegnummerFeld, c.beleg);
        EXPECT_EQ(f.MengeSollFeld, c.menge);
        EXPECT_TRUE(f.ErsteAnzeige);
    }
    EXPECT_EQ(uebergeben, 4);
    EXPECT_TRUE(fehler.empty());
}

TEST_F(BuchungssatzTest, FaultyFieldsAskWhetherToGoBack) {
    struct Fall {
        std::string beleg, datum, text;
        std::string meldung;  // empty: only the question
    } faelle[] = {
        {"R-1", "31.02.24", "Kauf", "Fehlerhaftes Datum!"},
        {"", "05.03.24", "Kauf", "Bei Fibu-Buchungen ist eine Belegnummer verpflichtend!"},
        {"R-1", "05.03.24", "", ""},
    };
    for (bool zurueck : {true, false}) {
        for (const auto& c : faelle) {
            // The recorders grow across cases, so they are reset to let the counts below belong to
            // this case alone.
            fehler.clear();
            fragen.clear();
            geschlossen = 0;
            frageAntwort = zurueck;
            // After a Yes the dialog keeps its values. The number left by the case before is wiped
            // so that the second case really starts without a voucher.
            f.BelegnummerFeld.clear();
            f.Laden(c.beleg, c.datum, c.text, Kto::Kasse, Kto::Bank, "", "10,00", Spalten);
            f.UebertragenKnopfOnClick();
            // An empty booking text brings the question alone. In the other cases the whole vector
            // is compared, which also rules out a second message.
            if (c.meldung.empty())
                EXPECT_TRUE(fehler.empty());
            else
                EXPECT_EQ(fehler, std::vector<std::string>{c.meldung});
            ASSERT_EQ(fragen.size(), 1u) << c.text;
            // Yes keeps the dialog open with its values; No closes it without a transfer.
            EXPECT_EQ(geschlossen, zurueck ? 0 : 1);
            // The flag alone does not prove a transfer: after Yes it is true although the dialog
            // has not closed.
            EXPECT_EQ(f.ZeileUebernehmen, zurueck);
        }
    }
}

// Date, text and end fall on the same columns as in the other tests. Only the colon, at 59 and not
// 60, shows that the dialog used its own layout.
TEST_F(BuchungssatzTest, MissingColumnLayoutUsesItsOwn) {
    f.SpaltenFehlen = true;
    Laden("R-1", "Kauf", Kto::Kasse, Kto::Bank, "", "10,00");
    f.UebertragenKnopfOnClick();
    // Voucher at 1, date at 6, text at 16, ':' at 16 + 40 + 3 = 59, end at 59 + 10 + 6.
    EXPECT_EQ(f.Buchungszeile.find("05.03.24"), 5u);
    EXPECT_EQ(f.Buchungszeile.find("Kauf"), 15u);
    EXPECT_EQ(f.Buchungszeile.find(':'), 58u);
    EXPECT_EQ(f.Buchungszeile.size(), 75u);
}

// An empty text makes the booking new even with a voucher and an amount. A voucher starting with
// ".." or "*" marks it as deactivated. A text starting with "Storno", or the revenue account on
// the debit side, marks a correction.
TEST_F(BuchungssatzTest, Title) {
    struct Fall {
        std::string beleg, text;
        std::int32_t soll;
        std::string titel;
    } faelle[] = {
        {"R-1", "Kauf", Kto::Kasse, "Bestehenden Buchungssatz ändern"},
        {"R-1", "", Kto::Kasse, "Neuer Buchungssatz"},
        {"..R-1", "Kauf", Kto::Kasse, "Buchungssatz DEAKTIVIERT"},
        {"*R-1", "Kauf", Kto::Kasse, "Buchungssatz DEAKTIVIERT"},
        {"R-1", "Storno Kauf", Kto::Kasse, "Buchungssatz KORREKTURBUCHUNG"},
        {"R-1", "Kauf", Kto::Erloese, "Buchungssatz KORREKTURBUCHUNG"},
    };
    for (const auto& c : faelle) {
        Laden(c.beleg, c.text, c.soll, Kto::Bank, "", "1,00");
        // The table holds UTF-8 while the dialog's title is internal text, so the umlaut in
        // "ändern" must be converted before comparing.
        EXPECT_EQ(f.Titel, TextAusUtf8(c.titel)) << c.text;
    }
}

}  // namespace
}  // namespace km::test
