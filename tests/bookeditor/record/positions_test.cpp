// The booking-record dialog's help with position designators, its tab-order editing
// and the keys that reach the window itself.
#include <gtest/gtest.h>

#include "accounts/positions/positions.h"
#include "base/beep.h"
#include "base/text/cp1252_literal.h"
#include "forms/colours.h"
#include "record_fixture.h"

namespace km::test {
namespace {

// Covers the dialog's help with position designators, then its tab-order editing and the Tab key
// at the window. SetUp writes and reads a small position file, and TearDown releases the positions
// again. The designator tests load an account pair, type a booking text through Text and read back
// the permission line, the verdict on the designator or the suggestion list. What is allowed
// depends on the loaded pair, so Laden comes before typing. The last two tests need no positions
// and use the plain fixture.
class Buchungspositionen : public BuchungssatzTest {
  protected:
    void SetUp() override {
        BuchungssatzTest::SetUp();
        PositionenInitialisieren();
        // $ and # exclude each other; $ is required on 121; µ is named but has no
        // declared position.
        DateiSchreiben("Position.txt", std::string("$ SIND Kostenstellen\n"
                                                   "# SIND Kostenträger\n"
                                                   "µ SIND Projekte\n"
                                                   "$ ZULÄSSIG BEI 4400, 121\n"
                                                   "$ VERPFLICHTEND BEI 121\n"
                                                   "# ZULÄSSIG BEI 4400, 8400\n"
                                                   "$ ERLAUBT KEIN #\n"
                                                   "# ERLAUBT KEIN $\n"
                                                   "$LAGER Lager Nord;Stück\n"
                                                   "$BUERO Verwaltung\n"
                                                   "***SOLLSTÜCKZAHL VERPFLICHTEND\n"
                                                   "$WERK Werkstatt;Stunden\n"
                                                   "***SOLLSTÜCKZAHL NICHT\n"
                                                   "***PBT VERPFLICHTEND\n"
                                                   "***PBT A BEI 8400\n"
                                                   "#AUFTRAG Auftrag Meier\n"
                                                   "***PBT ENDE\n"_cp));
        // The lines with *** act on the positions declared below them. $WERK stands under the
        // required quantity and #AUFTRAG under the required PBT, so each is incomplete without it.
        // $LAGER stands above them and is accepted without a quantity.
        PositionsdateiLesen("Position.txt");
    }
    // Undoes SetUp in reverse: the positions are released before the base fixture is taken down.
    void TearDown() override {
        PositionenFreigeben();
        BuchungssatzTest::TearDown();
    }
    // The user types the booking text.
    void Text(const std::string& t) {
        f.BuchungstextFeld = t;
        // Assigning the field runs no handler, so the change is reported by hand. The handler
        // refreshes the verdict and the suggestion list.
        f.BuchungstextFeldChange();
    }
};

// A rule on one account of the pair is enough: 4400 on the debit side allows both markers, 8400 on
// the credit side only #. Navy means the text keeps the rules, red that it breaks one, by a
// forbidden marker, a missing required one or both of an excluding pair. The wording depends on
// the accounts alone; only the colour follows the text.
TEST_F(Buchungspositionen, PermissionTextsAndColours) {
    struct Fall {
        std::int32_t soll, haben;
        std::string text, positionsrechte;
        tFarbe farbe;
    } faelle[] = {
        {Kto::Waren, Kto::Bank, "Kauf", "# erlaubt, $ erlaubt, entweder # oder $", clNavy},
        {Kto::Waren, Kto::Bank, "Kauf $LAGER", "# erlaubt, $ erlaubt, entweder # oder $", clNavy},
        // Both of two markers that exclude each other.
        {Kto::Waren, Kto::Bank, "Kauf $LAGER #AUFTRAG", "# erlaubt, $ erlaubt, entweder # oder $", clRed},
        // A "nicht" leaves out the pair rules; a marker that is not allowed is a problem.
        {Kto::Bank, Kto::Erloese, "Verkauf", "# erlaubt, $ nicht erlaubt", clNavy},
        {Kto::Bank, Kto::Erloese, "Verkauf $LAGER", "# erlaubt, $ nicht erlaubt", clRed},
        // Required on 121: missing is a problem.
        {Kto::A121, Kto::Bank, "Miete", "# nicht erlaubt, $ verpflichtend", clRed},
        {Kto::A121, Kto::Bank, "Miete $BUERO", "# nicht erlaubt, $ verpflichtend", clNavy},
    };
    for (const auto& c : faelle) {
        Laden("R-1", c.text, c.soll, c.haben, "", "1,00");
        f.PositionserlaubnisSetzen();
        EXPECT_EQ(f.PositionsrechteAnzeige, c.positionsrechte) << c.text;
        EXPECT_EQ(f.PositionsrechteAnzeigeFarbe, c.farbe) << c.text;
    }
    // An account missing: no permissions at all.
    Laden("R-1", "Kauf", Kto::Waren, 0, "", "1,00");
    // Account 0 stands for none chosen. The display is then empty, even though the debit account
    // 4400 has rules of its own.
    f.PositionserlaubnisSetzen();
    EXPECT_EQ(f.PositionsrechteAnzeige, "");
}

// The quantity stands directly before the marker. "3x" is not a number and is reported as faulty,
// while "3" is readable but not permitted for $LAGER. The PBT follows after "!": Z is unknown
// because the file declares only A for 8400.
TEST_F(Buchungspositionen, CheckOfTheFirstDesignator) {
    std::vector<std::string> protokoll;
    f.Protokoll = [&](const std::string& z) { protokoll.push_back(z); };
    struct Fall {
        std::int32_t soll, haben;
        std::string text;
        std::string_view positionswort;
        tFarbe farbe;
    } faelle[] = {
        {Kto::Waren, Kto::Bank, "Kauf $LAGER", "Position OK (Einheit: Stück)"_cp, clGreen},
        {Kto::Waren, Kto::Bank, "Kauf $NIRGENDS", "falscher Pos.bezeichner", clRed},
        {Kto::Waren, Kto::Bank, "Kauf 3x$LAGER", "Fehler in Pos.stückzahl"_cp, clRed},
        {Kto::Waren, Kto::Bank, "Kauf $WERK", "Pos.stückzahl fehlt (Einheit: Stunden)"_cp, clRed},
        {Kto::Waren, Kto::Bank, "Kauf 3$LAGER", "Pos.stückzahl unzulässig"_cp, clRed},
        {Kto::Bank, Kto::Erloese, "Verkauf #AUFTRAG!Z", "Unbekannter Positionsbuchungs-Typ (PBT)", clRed},
        {Kto::Bank, Kto::Erloese, "Verkauf #AUFTRAG", "Positionsbuchungs-Typ (PBT) fehlt", clRed},
    };
    for (const auto& c : faelle) {
        // Loaded with an empty text so that the designator arrives by typing, the way that runs
        // the check.
        Laden("R-1", "", c.soll, c.haben, "", "1,00");
        Text(c.text);
        EXPECT_EQ(f.PositionswortAnzeige, c.positionswort) << c.text;
        EXPECT_EQ(f.PositionswortAnzeigeFarbe, c.farbe) << c.text;
    }
    // Drops what the cases above logged, so that only the next typing is compared. A text without
    // a designator clears the verdict but still writes both log lines.
    protokoll.clear();
    Text("Kauf");
    EXPECT_EQ(f.PositionswortAnzeige, "");
    EXPECT_EQ(protokoll, (std::vector<std::string>{"Buchungstext:Kauf", "Posfehler:7"}));
}

TEST_F(Buchungspositionen, PopupOffersTheDeclaredNamesAndInsertsTheChosenOne) {
    Laden("R-1", "", Kto::Waren, Kto::Bank, "", "1,00");
    Text("Kauf $");
    ASSERT_TRUE(f.VorschlagsListeSichtbar);
    ASSERT_TRUE(f.PositionsModus);
    // The names come sorted, not in the file's order, which has $LAGER before $BUERO. Index 1
    // below is therefore $LAGER.
    EXPECT_EQ(f.VorschlagsListe.Texte, (std::vector<std::string>{"$BUERO", "$LAGER", "$WERK"}));
    f.VorschlagsListeWaehlen(1);
    EXPECT_EQ(f.BuchungstextFeld, "Kauf $LAGER");
    EXPECT_FALSE(f.VorschlagsListeSichtbar);
    EXPECT_FALSE(f.PositionsModus);
    // Choosing from the list also renews the verdict; Text is not called in between.
    EXPECT_EQ(f.PositionswortAnzeige, "Position OK (Einheit: Stück)"_cp);
    // Typing on hides the list again when no marker stands alone.
    Text("Kauf $ x");
    ASSERT_TRUE(f.VorschlagsListeSichtbar);
    Text("Kauf $L x");
    EXPECT_FALSE(f.VorschlagsListeSichtbar);
}

TEST_F(Buchungspositionen, NoPopupWithoutDeclaredPositionsOrPermission) {
    // µ is named in the file but has no position of its own.
    Laden("R-1", "", Kto::Waren, Kto::Bank, "", "1,00");
    // The file was written in the internal code page, so µ must be converted here too; as two
    // UTF-8 bytes it would not be the same marker.
    Text(std::string("Kauf µ"_cp));
    EXPECT_FALSE(f.VorschlagsListeSichtbar);
    // $ is not allowed on this pair.
    Laden("R-1", "", Kto::Bank, Kto::Erloese, "", "1,00");
    Text("Verkauf $");
    EXPECT_FALSE(f.VorschlagsListeSichtbar);
    // Without a credit account every marker with positions is offered.
    Laden("R-1", "", Kto::Bank, 0, "", "1,00");
    // Same debit account and text as in the refused case. Only the credit account is missing, so
    // the pair's permission does not hold the list back.
    Text("Verkauf $");
    EXPECT_TRUE(f.VorschlagsListeSichtbar);
}

TEST_F(Buchungspositionen, PositionsViewerReplacesOrAppendsTheDesignator) {
    std::vector<std::string> gefragt;
    std::string antwort = "$BUERO";
    // Stands in for the positions viewer: it notes the designator it is given and returns the
    // choice. antwort is captured by reference, so changing it later changes the next answer.
    f.PositionswahlFragen = [&](const std::string& aktuell) {
        gefragt.push_back(aktuell);
        return antwort;
    };
    Laden("R-1", "", Kto::Waren, Kto::Bank, "", "1,00");
    Text("Kauf $LAGER heute");
    f.PositionKnopfOnClick();
    // Only the designator is exchanged; the words around it stay. Without one, the viewer is asked
    // with an empty string and the choice is appended after a blank.
    EXPECT_EQ(f.BuchungstextFeld, "Kauf $BUERO heute");
    Text("Kauf");
    f.PositionKnopfOnClick();
    EXPECT_EQ(f.BuchungstextFeld, "Kauf $BUERO");
    // Nothing chosen keeps the designator.
    antwort.clear();
    Text("Kauf $WERK");
    f.PositionKnopfOnClick();
    EXPECT_EQ(f.BuchungstextFeld, "Kauf $WERK");
    EXPECT_EQ(gefragt, (std::vector<std::string>{"$LAGER", "", "$WERK"}));
}

TEST_F(BuchungssatzTest, TabOrderEditingNumbersTheClickedControls) {
    auto& zeilen = dngemeinsam.NeueNotebookdaten.TabReihenfolge;
    // Row 0 holds the order for normal mode and row 1 the one for expert mode, indexed by control
    // number. These entries are planted to show that starting to edit a row wipes it.
    zeilen[0][1] = 1;
    zeilen[1][4] = 7;
    Laden("R-1", "Kauf", Kto::Waren, Kto::Bank, "", "119,00");
    f.TabReihenfolge_Vorbereiten(false);
    ASSERT_EQ(hinweise.size(), 1u);
    EXPECT_EQ(hinweise[0].rfind("Klicken Sie jeweils einmal", 0), 0u);
    EXPECT_TRUE(f.TabBearbeitung);
    EXPECT_EQ(f.BelegnummerFeld, "");
    EXPECT_EQ(f.BuchungstextFeld, "");
    EXPECT_EQ(f.BetragFeld, "");
    EXPECT_EQ(zeilen[0][1], 0);
    // The same control twice keeps the later number; the handlers do nothing meanwhile.
    for (std::uint8_t n : {3, 21, 11, 3}) f.TabmodusBearbeiten(n);
    f.BuchungsfallWaehlen(Buchungsfaelle::Ertrag);
    // The loaded pair made this an expense. The choice of income has no effect while the tab order
    // is being edited.
    EXPECT_EQ(f.Buchungsfall, Buchungsfaelle::Aufwand);
    EXPECT_EQ(zeilen[0][3], 4);
    EXPECT_EQ(zeilen[0][21], 2);
    EXPECT_EQ(zeilen[0][11], 3);
    EXPECT_EQ(f.TabNummern[3], 4);
    // "OK" closes without a transfer.
    f.NaechsterKnopfOnClick();
    EXPECT_EQ(uebergeben, 0);
    f.TabReihenfolge_Beenden();
    EXPECT_FALSE(f.TabBearbeitung);
    // Ending clears the numbers shown on the controls but leaves the stored row as it was edited.
    EXPECT_EQ(f.TabNummern[3], 0);
    EXPECT_EQ(zeilen[0][3], 4);
    // The expert row switches expert mode on for the editing and off afterwards.
    f.TabReihenfolge_Vorbereiten(true);
    EXPECT_TRUE(f.Profimodus);
    EXPECT_EQ(zeilen[1][4], 0);
    f.TabmodusBearbeiten(6);
    // Counting starts at 1 again for the new row, and the checks below show that the normal row
    // keeps its numbers.
    EXPECT_EQ(zeilen[1][6], 1);
    f.TabReihenfolge_Beenden();
    EXPECT_FALSE(f.Profimodus);
    EXPECT_FALSE(f.BestandskontoKaestchen);
    EXPECT_EQ(zeilen[0][3], 4);
}

// Records frequency and duration in place of sounding a tone.
struct Piepaufnahme : tPiepser {
    std::vector<std::pair<std::int32_t, std::int32_t>> Toene;
    void Piepton(std::int32_t frequenz, std::int32_t dauer) override { Toene.emplace_back(frequenz, dauer); }
};

TEST_F(BuchungssatzTest, TabReachingTheWindowBeeps) {
    Piepaufnahme p;
    tPiepser* vorher = Piepser;
    // Piepser is a global pointer and p lives only in this test, so the old one is put back before
    // the end. The check in between is EXPECT because a failing ASSERT would return early and
    // leave the pointer on a dead object.
    Piepser = &p;
    f.BuchungssatzDialogOnScan('A');
    EXPECT_TRUE(p.Toene.empty());
    // 9 is the Tab character. It gives one tone of frequency 2000 and duration 100, while 'A'
    // before it gives none.
    f.BuchungssatzDialogOnScan(9);
    Piepser = vorher;
    EXPECT_EQ(p.Toene, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2000, 100}}));
}

}  // namespace
}  // namespace km::test
