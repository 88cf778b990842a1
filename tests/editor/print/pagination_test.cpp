// Pagination of the print: page-break lines, the rule that keeps paragraphs together,
// the count without a job (also of a block, which leaves the text as it is), the print
// width that fixes the soft wrap, and the page view's shading line by line.
#include <gtest/gtest.h>

#include "forms/colours.h"
#include "print_fixture.h"

namespace km {
namespace {

using test::tDruckUmgebung;
using test::TDruckTestEditor;

// Pages and lines of the last page after a count.
struct tZaehlung {
    std::int32_t Seiten;
    std::int32_t Zeilen;
    friend bool operator==(const tZaehlung&, const tZaehlung&) = default;
};

tZaehlung Zaehlen(TDruckTestEditor& e, bool nurBlock = false) {
    e.SeitenZaehlen(nurBlock);
    return {Druck.DruckSeite, Druck.DruckZeile};
}

TEST(Seitenumbruch, PageBreakLinesEndThePageWhateverTheirPosition) {
    struct tFall {
        std::string Zeile;
        bool Umbruch;
    };
    const tFall faelle[] = {
        {".pa", true},          {".PA", true},          {".Pa", true},
        {".pA", true},          {".pa   ", true},       {std::string(20, '.'), true},
        {std::string(25, '.'), true}, {std::string(19, '.'), false}, {".pa weiter", false},
        {" .pa", false},        {".pax", false},        {"pa", false},
    };
    for (const tFall& f : faelle) {
        tDruckUmgebung u;
        TDruckTestEditor& e = u.Editor({"eins", f.Zeile, "drei"});
        // The break line is the second line of a page of 12: nothing else ends it.
        const tZaehlung z = Zaehlen(e);
        EXPECT_EQ(z.Seiten, f.Umbruch ? 2 : 1) << "'" << f.Zeile << "'";
        EXPECT_EQ(z.Zeilen, f.Umbruch ? 1 : 3) << "'" << f.Zeile << "'";
    }
}

TEST(Seitenumbruch, PagesHoldTheLinesTheLayoutGives) {
    tDruckUmgebung u;
    TDruckTestEditor& e = u.Editor(tDruckUmgebung::Nummeriert(40));
    // 1200 dots of 100-dot lines: P = 12. The first page of a copy starts at line 0
    // and ends after line P + 1; every further page starts at line 2.
    EXPECT_EQ(Zaehlen(e), (tZaehlung{4, 2}));  // 14 + 12 + 12 + 2 lines
    EXPECT_EQ(Druck.DruckZeilenProSeite, 12);
    // A footer takes three lines of every page; a header starts the first page at 2.
    Druck.Druckeinstellungen.Fusszeile = "Fuss";
    Druck.Druckeinstellungen.Kopfzeile = "Kopf";
    EXPECT_EQ(Zaehlen(e), (tZaehlung{5, 4}));  // P = 9: 9 + 9 + 9 + 9 + 4
    EXPECT_EQ(Druck.DruckZeilenProSeite, 9);
}

TEST(Seitenumbruch, AZeroLinePitchFallsBackToTheDefault) {
    tDruckUmgebung u;
    TDruckTestEditor& e = u.Editor(tDruckUmgebung::Nummeriert(40));
    const tZaehlung mitVorgabe = Zaehlen(e);
    Druck.Druckeinstellungen.Zeilenschaltung = 0;
    EXPECT_EQ(Zaehlen(e), mitVorgabe);
    Druck.Druckeinstellungen.Zeilenschaltung = -3;
    EXPECT_EQ(Zaehlen(e), mitVorgabe);
}

TEST(Seitenumbruch, ParagraphsAreKeptTogetherWhenTheRuleIsOn) {
    tDruckUmgebung u;
    Druck.Druckeinstellungen.ZusammenhaengendeZeilen = 5;
    // P = 12. A paragraph of 6 lines begins after an empty line at position 9 = P - 3:
    // it does not fit before the page's last line, so the page ends before it.
    std::vector<std::string> zeilen = tDruckUmgebung::Nummeriert(9);
    zeilen.push_back("");
    for (const std::string& z : tDruckUmgebung::Nummeriert(6, 20)) zeilen.push_back(z);
    TDruckTestEditor& e = u.Editor(zeilen);
    ASSERT_TRUE(DruckerseiteErmitteln());
    DruckBeginnen();
    ASSERT_EQ(Druck.DruckZeilenProSeite, 12);
    e.DruckbereichSetzen(false);
    Druck.DruckZeile = 10;  // line 11 printed at P - 2: the rest of the page has no empty line
    EXPECT_TRUE(e.SeitenumbruchNach(11, 1, 16));
    EXPECT_EQ(Druck.DruckZeile, 13);
    Druck.DruckZeile = 7;  // positions up to P - K never end the page
    EXPECT_FALSE(e.SeitenumbruchNach(11, 1, 16));
    // After a line that is not empty the page runs to its end.
    Druck.DruckZeile = 12;
    EXPECT_FALSE(e.SeitenumbruchNach(12, 1, 16));
    Druck.DruckZeile = 13;
    EXPECT_TRUE(e.SeitenumbruchNach(12, 1, 16));

    // With an empty line within the page's rest the paragraph may start.
    tDruckUmgebung u2;
    Druck.Druckeinstellungen.ZusammenhaengendeZeilen = 5;
    TDruckTestEditor& e2 = u2.Editor({"a", "", "b", "", "c", "d"});
    ASSERT_TRUE(DruckerseiteErmitteln());
    DruckBeginnen();
    e2.DruckbereichSetzen(false);
    Druck.DruckZeile = 9;
    EXPECT_FALSE(e2.SeitenumbruchNach(3, 1, 6));
}

TEST(Seitenumbruch, ADotLineFillsItsPlaceButIsNotPrinted) {
    tDruckUmgebung u;
    std::vector<std::string> zeilen = tDruckUmgebung::Nummeriert(13);
    zeilen.push_back(".dot am Seitenende");
    zeilen.push_back("naechste Seite");
    TDruckTestEditor& e = u.Editor(zeilen);
    EXPECT_EQ(Zaehlen(e), (tZaehlung{2, 1}));
    e.Drucken(false);
    ASSERT_EQ(u.Drucker_.Blaetter.size(), 2u);
    const auto erstes = test::Texte(u.Drucker_.Blaetter[0]);
    EXPECT_EQ(erstes.size(), 13u);
    EXPECT_EQ(test::Texte(u.Drucker_.Blaetter[1]), std::vector<std::string>{"naechste Seite"});
}

TEST(Seitenzaehlung, CountingStartsNoJobAndMatchesThePrintedSheets) {
    for (const bool mitKopf : {false, true}) {
        tDruckUmgebung u;
        if (mitKopf) Druck.Druckeinstellungen.Kopfzeile = "Kopf";
        Druck.Druckeinstellungen.Fusszeile = "Fuss";
        TDruckTestEditor& e = u.Editor(tDruckUmgebung::Nummeriert(50));
        const tZaehlung z = Zaehlen(e);
        EXPECT_EQ(u.Drucker_.Begonnen, 0);
        EXPECT_EQ(Drucker.Canvas, nullptr);
        e.Drucken(false);
        EXPECT_EQ(static_cast<std::int32_t>(u.Drucker_.Blaetter.size()), z.Zeilen > 0 ? z.Seiten : z.Seiten - 1)
            << mitKopf;
    }
}

TEST(Seitenzaehlung, CountingABlockLeavesTheDocumentAsItWas) {
    tDruckUmgebung u;
    TDruckTestEditor& e = u.Editor(tDruckUmgebung::Nummeriert(60));
    e.BlockanfangSetzen({11, 1});
    e.BlockendeSetzen({40, 4});
    const std::string vorher = e.Gesamttext();
    const std::int32_t undo = e.UndoAnzahl();
    const tZaehlung z = Zaehlen(e, true);
    EXPECT_EQ(e.Gesamttext(), vorher);
    EXPECT_EQ(e.ZeilenanzahlLesen(), 60);
    EXPECT_EQ(e.UndoAnzahl(), undo);
    EXPECT_FALSE(e.GeaendertLesen());
    EXPECT_TRUE(e.BlockMarkiert());
    EXPECT_EQ(e.Schnappschuss, nullptr);
    EXPECT_EQ(u.Drucker_.Begonnen, 0);
    EXPECT_EQ(e.ErsteDruckzeile, 11);
    EXPECT_EQ(e.LetzteDruckzeile, 40);
    // The block's 30 lines paginate as a text of those lines alone would.
    tDruckUmgebung u2;
    TDruckTestEditor& allein = u2.Editor(tDruckUmgebung::Nummeriert(30, 11));
    EXPECT_EQ(z, Zaehlen(allein));
    EXPECT_EQ(z, (tZaehlung{3, 4}));  // 14 + 12 + 4
}

TEST(Seitenzaehlung, WithoutAPrinterTheCountFailsAndKeepsTheLastOne) {
    tDruckUmgebung u;
    TDruckTestEditor& e = u.Editor(tDruckUmgebung::Nummeriert(20));
    Druck.DruckSeite = 7;
    Druck.DruckZeile = 3;
    Druckschicht = nullptr;
    e.SeitenZaehlen(false);
    Druckschicht = &u.Drucker_;
    EXPECT_EQ(Druck.DruckSeite, 7);
    EXPECT_EQ(Druck.DruckZeile, 3);
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_EQ(u.Attrappe.Meldungen[0].Text, "Calculation Failed");
}

TEST(Druckbreite, SoftWrapFollowsThePrintedWidthUntilPageViewIsSwitchedOff) {
    tDruckUmgebung u;
    TDruckTestEditor& e = u.Editor({test::Woerter(60)});
    e.ZeilenumbruchSetzen(true);
    const std::int32_t fenster = e.Umbruchspalte;
    ASSERT_NE(fenster, 80);
    // 10 points at 600 dpi: 50 dots a character; 4000 dots are 80 characters.
    e.SeitenZaehlen(false);
    EXPECT_EQ(e.DruckZeichenProZeile, 80);
    EXPECT_EQ(e.Umbruchspalte, 80);
    for (std::int32_t n = 1; n <= e.ZeilenanzahlLesen(); ++n) EXPECT_LE(e.ZeilentextLesen(n).size(), 81u);
    EXPECT_EQ(e.Gesamttext(), test::Woerter(60));
    e.SeitenansichtSetzen(true);
    EXPECT_EQ(e.Umbruchspalte, 80);
    e.SeitenansichtSetzen(false);
    EXPECT_EQ(e.Umbruchspalte, fenster);

    // Margins of 12.7 cm leave 20 characters (and a wide page 250): the wrap stays.
    for (const auto& [breite, rand] : std::vector<std::pair<std::int32_t, std::int32_t>>{{4000, 127}, {12500, 0}}) {
        u.Drucker_.Seitenmasse.Breite = breite;
        Druck.Druckeinstellungen.LinkerRand = rand / 2;
        Druck.Druckeinstellungen.RechterRand = rand - rand / 2;
        e.SeitenZaehlen(false);
        EXPECT_TRUE(e.DruckZeichenProZeile == 20 || e.DruckZeichenProZeile == 250) << e.DruckZeichenProZeile;
        EXPECT_EQ(e.Umbruchspalte, fenster);
    }
}

TEST(Seitenansicht, EveryPagesLinesAreShadedFromTopToBottomColour) {
    tDruckUmgebung u;
    TDruckTestEditor& e = u.Editor(tDruckUmgebung::Nummeriert(9));
    EXPECT_EQ(e.FarbeZuIndex(FarbeSeitenanfang), 0xFFFFFFu);
    EXPECT_EQ(e.FarbeZuIndex(FarbeSeitenende), 0x7FFFFFu);
    e.ZeilenProSeite = 4;
    e.SeitenansichtSetzen(true);
    const tFarbe erwartet[] = {
        0xFFFFFF,
        FarbeUeberblenden(0xFFFFFF, 0x7FFFFF, 0.25),
        FarbeUeberblenden(0xFFFFFF, 0x7FFFFF, 0.5),
        FarbeUeberblenden(0xFFFFFF, 0x7FFFFF, 0.75),
    };
    for (std::int32_t n = 1; n <= 9; ++n) {
        std::vector<TColorIndex> farben;
        std::vector<std::uint8_t> attribute;
        PLine zeile = e.ZeileNachNummer(n);
        e.SpaltenfarbenErmitteln(zeile, farben, attribute, 1, 7);
        EXPECT_EQ(e.SeiteVonZeile(zeile), (n - 1) / 4 + 1);
        EXPECT_EQ(e.ZeileAufSeite(zeile), (n - 1) % 4 + 1);
        EXPECT_EQ(e.FarbeZuIndex(FarbeSeitenzeile), erwartet[(n - 1) % 4]) << n;
        for (std::int32_t i = 1; i <= 7; ++i) {
            EXPECT_EQ(farben[static_cast<std::size_t>(i)].Hintergrund, FarbeSeitenzeile) << n << " " << i;
            EXPECT_EQ(farben[static_cast<std::size_t>(i)].Vordergrund, 0) << n << " " << i;
        }
    }
    // Off, or without lines per page: the editor's own colours.
    for (const bool an : {false, true}) {
        e.SeitenansichtSetzen(an);
        e.ZeilenProSeite = an ? 0 : 4;
        std::vector<TColorIndex> farben;
        std::vector<std::uint8_t> attribute;
        e.SpaltenfarbenErmitteln(e.ZeileNachNummer(2), farben, attribute, 1, 7);
        EXPECT_EQ(farben[3].Hintergrund, 1);
        EXPECT_EQ(e.SeiteVonZeile(e.ZeileNachNummer(2)), an ? 0 : 1);
    }
}

TEST(Seitenansicht, PaintedRowsCarryTheirPageColour) {
    tDruckUmgebung u;
    TDruckTestEditor& e = u.Editor(tDruckUmgebung::Nummeriert(6));
    e.ZeilenProSeite = 3;
    e.SeitenansichtSetzen(true);
    tNativAttrappe* nativ = u.Attrappe.NativVon(e);
    ASSERT_NE(nativ, nullptr);
    nativ->Leinwand.Textlaeufe.clear();
    e.AlleAnsichtenNeuZeichnen();
    std::vector<tFarbe> hintergruende;
    for (const tTextlauf& l : nativ->Leinwand.Textlaeufe)
        if (l.Text.starts_with("Zeile")) hintergruende.push_back(l.Pinselfarbe);
    ASSERT_EQ(hintergruende.size(), 6u);
    const tFarbe mitte = FarbeUeberblenden(0xFFFFFF, 0x7FFFFF, 1.0 / 3);
    const tFarbe ende = FarbeUeberblenden(0xFFFFFF, 0x7FFFFF, 2.0 / 3);
    EXPECT_EQ(hintergruende, (std::vector<tFarbe>{0xFFFFFF, mitte, ende, 0xFFFFFF, mitte, ende}));
}

TEST(Druckeditor, SetUpEmptiesTheHeaderDefault) {
    tDruckUmgebung u;
    Druck.Kopfzeilenvorgabe = "Vorgabe";
    TDruckTestEditor& e = u.Editor({"x"});
    EXPECT_TRUE(Druck.Kopfzeilenvorgabe.empty());
    EXPECT_FALSE(e.Seitenansicht);
    EXPECT_EQ(e.ZeilenProSeite, 0);
    EXPECT_FALSE(e.DruckdialogAktiv);
}

TEST(Druckeditor, TheClipboardCarriesWindowsTextWhileTheDosCodePageIsShown) {
    tDruckUmgebung u;
    TDruckTestEditor& e = u.Editor({"x"});
    e.AnzeigeAnsiSetzen(false);
    tTextblock block = std::string("\x84\x94") + '\0';  // "ä" "ö" in the DOS code page
    ASSERT_TRUE(e.ZwischenablageSetzen(block));
    EXPECT_EQ(u.Attrappe.Zwischenablage["text/plain"], "\xC3\xA4\xC3\xB6");
    u.Attrappe.Zwischenablage["text/plain"] = "\xC3\xBC" "a\nb";
    tTextblock geholt;
    ASSERT_TRUE(e.ZwischenablageHolen(geholt));
    EXPECT_EQ(geholt, std::string("\x81" "a\r\nb") + '\0');
}

}  // namespace
}  // namespace km
