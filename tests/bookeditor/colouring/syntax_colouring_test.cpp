// The colouring of booking files, charts of accounts and dialog templates, read back
// from the class buffer as one character per column, and the cost of the line states
// while a long booking file is scrolled.
#include "bookeditor/colouring/syntax_colouring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/basic_chart.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/positions/positions.h"
#include "base/text/cp1252_literal.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

class tTextzeilen : public tZeilenquelle {
  public:
    std::vector<std::string> Zeilen;
    std::int32_t ZeilenanzahlLesen() const override { return static_cast<std::int32_t>(Zeilen.size()); }
    std::string ZeilentextLesen(std::int32_t n) const override {
        return Zeilen.at(static_cast<std::size_t>(n - 1));
    }
};

constexpr std::int32_t Breite = 40;

// One character per column 1..Breite: '.' for the base classes, else a letter per class.
char Zeichen(std::uint8_t k) {
    switch (k) {
        case 0:
        case 1:
            return '.';
        case Syntaxfarbe::falsch:
            return 'F';
        case Syntaxfarbe::falschzeile:
            return 'Z';
        case Syntaxfarbe::Korr:
            return 'R';
        case Syntaxfarbe::Kommentar:
            return 'K';
        case Syntaxfarbe::OK_Aufwand:
            return 'A';
        case Syntaxfarbe::OK_Neutral:
            return 'N';
        case Syntaxfarbe::OK_Ertrag:
            return 'E';
        case Syntaxfarbe::Hauptkontenmenge:
            return 'H';
        case Syntaxfarbe::Unterkontenmenge:
            return 'U';
        case Syntaxfarbe::KontenEigenschaften:
            return 'P';
        case Syntaxfarbe::Ifbed:
            return 'I';
        case Syntaxfarbe::Pubef:
            return 'D';
        case Syntaxfarbe::Pubefbk:
            return 'd';
        case Syntaxfarbe::Sternkommando:
            return 'S';
        case Syntaxfarbe::SkriptKontenmenge:
            return 'M';
        case Syntaxfarbe::ZeileProKonto:
            return 'k';
        case Syntaxfarbe::Positionsbezeichner:
            return 'W';
        case 31:
            return 'T';  // the tint the test's tint callback writes
        default:
            return '?';
    }
}

struct tGefaerbt {
    std::string Vorn, Hinten;
};

tGefaerbt Faerben(tSyntaxfaerber& f, std::int32_t n, bool toenen = false) {
    std::vector<TColorIndex> farben(Breite + 1, TColorIndex{0, 1});
    tToenung t;
    if (toenen)
        t = [](std::vector<TColorIndex>& b) {
            for (std::size_t i = 1; i < b.size(); ++i) b[i].Hintergrund = 31;
        };
    f.ZeileFaerben(n, farben, 1, Breite, t);
    tGefaerbt r;
    for (std::int32_t i = 1; i <= Breite; ++i) {
        r.Vorn += Zeichen(farben[static_cast<std::size_t>(i)].Vordergrund);
        r.Hinten += Zeichen(farben[static_cast<std::size_t>(i)].Hintergrund);
    }
    return r;
}

// Masks are written column by column: text, then '.' up to the width.
std::string M(const std::string& s) {
    return s + std::string(static_cast<std::size_t>(Breite) - s.size(), '.');
}

class Syntaxfarben : public test::FirmaTest {
  protected:
    tTextzeilen Text;
    tTabellenKontenquelle Tabellen;

    void SetUp() override {
        FirmaTest::SetUp();
        DateiSchreiben(
            "KONTPLAN",
            test::Grundplan + std::string("***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n"
                                          "1200 Bank\r\n"
                                          "***Aufwandskonten\r\n"
                                          "4000 Material (v)\r\n"_cp));
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
    }
};

TEST(Syntaxfarbnamen, KlassenTragenIhreNamen) {
    EXPECT_EQ(SyntaxfarbenName(51), "falsch");
    EXPECT_EQ(SyntaxfarbenName(56), "OK_Aufwand");
    EXPECT_EQ(SyntaxfarbenName(61), "falschzeile");
    EXPECT_EQ(SyntaxfarbenName(74), "Ifbed");
    EXPECT_EQ(SyntaxfarbenName(50), "");
    EXPECT_EQ(SyntaxfarbenName(75), "");
}

TEST_F(Syntaxfarben, Buchungszeilen) {
    struct tFall {
        const char* zeile;
        std::string vorn, hinten;
    };
    // Columns: "01.03.24" 1-8, "text" 10-13, the pair 15-23, the amount from 25.
    const std::vector<tFall> faelle = {
        // Expense against a balance account, a valid amount.
        {"01.03.24 text 4000:1200 850,00", M("..............AAAAAAAAA"), M("")},
        // Between two balance accounts; balance against income.
        {"01.03.24 text 1000:1200 850,00", M("..............NNNNNNNNN"), M("")},
        {"01.03.24 text 1200:8400 850,00", M("..............EEEEEEEEE"), M("")},
        // No pair: a comment, whatever its first words look like.
        {"Nur ein Hinweis 7.7 vom Chef", M(std::string(28, 'K')), M("")},
        // A further word: the amount is marked from its second character on.
        {"01.03.24 text 4000:1200 850,00 mehr", M("..............AAAAAAAAA"),
         std::string(25, '.') + std::string(15, 'Z')},
        // A letter that is no VAT letter, with the blanks on either side.
        {"01.03.24 text 4000:1200 x 850,00", M("..............AAAAAAAAA"), M(".......................FFF")},
        {"01.03.24 text 4000:1200 v 850,00", M("..............AAAAAAAAA"), M("")},
        // Unknown credit account: from the ':' to the field's end; unknown debit up to it.
        {"01.03.24 text 4000:9999 850,00", M(""), M("..................FFFFF")},
        {"01.03.24 text 9999:1200 850,00", M(""), M("..............FFFF")},
        // An amount that does not read, marked to the last painted column.
        {"01.03.24 text 4000:1200 85x,00", M("..............AAAAAAAAA"),
         std::string(24, '.') + std::string(16, 'F')},
        // A bad date; a document number before a good date is no fault.
        {"41.03.24 text 4000:1200 850,00", M("..............AAAAAAAAA"), M("FFFFFFFF")},
        {"4711 01.03.24 t 4000:1200 8,00", M("................AAAAAAAAA"), M("")},
        {"4711 41.03.24 t 4000:1200 8,00", M("................AAAAAAAAA"), M(".....FFFFFFFF")},
        // Income against expense is no booking, unless the text says it is a correction.
        {"01.03.24 Storno 8400:4000 9,00", M(".........RRRRRR.RRRRRRRRR"), M("")},
        {"01.03.24 Irrtum 8400:4000 9,00", M(""), M("................FFFFFFFFF")},
        // Parts-list and import commands: the line in the correction colour, the pair
        // around the last ':' checked.
        {"***ST\xDC"
         "CKLISTE 4000:1200",
         M(std::string(14, 'R') + std::string(9, 'A')), M("")},
        {"***IMPORTIERE a.csv 4000:9999", M(std::string(29, 'R')), M("........................FFFFF")},
        // Comment lines, "//" comments and command lines.
        {"* Januar", M("KKKKKKKK"), M("")},
        {"***NEUERBEFEHL", M(std::string(14, 'K')), M("")},
        {"01.03.24 text 4000:1200 8,00 // x", M("..............AAAAAAAAA.....KKKKK"), M("")},
        {".IF X", M("DDDDD"), M("ddddd")},
    };
    for (const tFall& fall : faelle) {
        Text.Zeilen = {fall.zeile};
        tSyntaxfaerber f(EditortypBuchungen, Text);
        f.KontenquelleSetzen(&Tabellen);
        const tGefaerbt g = Faerben(f, 1);
        EXPECT_EQ(g.Vorn, fall.vorn) << fall.zeile;
        EXPECT_EQ(g.Hinten, fall.hinten) << fall.zeile;
    }
}

TEST_F(Syntaxfarben, UnterKontoZeileGiltDieVereinfachtePruefung) {
    Text.Zeilen = {
        "***KONTO 4000:1200",                 // 1
        "01.03.24 Material 850,00",           // 2
        "Pauschale ohne Datum 12,50",         // 3: no dot in the first word, so no date
        "01.13.24 Fehler 5,00",               // 4: month 13
        "01.03.24 Fehler 5x00",               // 5: no quantity
        "***KONTO 1200:8400",                 // 6
        std::string("02.03.24 Erlös 10"_cp),  // 7
        "***KONTO",                           // 8
        "Nur Text",                           // 9
    };
    tSyntaxfaerber f(EditortypBuchungen, Text);
    f.KontenquelleSetzen(&Tabellen);
    EXPECT_EQ(f.BuchungszeilentypAn(2), tBuchungszeilentyp::bzKontoAufwand);
    EXPECT_EQ(f.BuchungszeilentypAn(7), tBuchungszeilentyp::bzKontoErtrag);
    EXPECT_EQ(f.BuchungszeilentypAn(9), tBuchungszeilentyp::bzNormal);

    const tGefaerbt kopf = Faerben(f, 1);
    EXPECT_EQ(kopf.Vorn, M("RRRRRRRRRAAAAAAAAA"));
    EXPECT_EQ(kopf.Hinten, M(""));
    for (std::int32_t n : {2, 3, 7}) {
        const tGefaerbt g = Faerben(f, n);
        EXPECT_EQ(g.Vorn, M("")) << n;
        EXPECT_EQ(g.Hinten, M("")) << n;
    }
    EXPECT_EQ(Faerben(f, 4).Hinten, M("FFFFFFFF"));
    EXPECT_EQ(Faerben(f, 5).Hinten, M("................FFFF"));
    // Back in the normal mode a line without a pair is a comment again.
    EXPECT_EQ(Faerben(f, 9).Vorn, M("KKKKKKKK"));
}

TEST_F(Syntaxfarben, EineAndereKontenquelleErsetztDieTabellen) {
    // While a run loads the tables, the window hands over what the run published; the
    // engine must not fall back to the live tables.
    struct tVeroeffentlicht : tKontenquelle {
        std::int32_t KontoFinden(std::string_view b) const override {
            return b == "7" ? 1 : (b == "88" ? 2 : 0);
        }
        bool KontoInMenge(std::int32_t k, int menge) const override {
            if (menge == Menge::KONTEN) return k == 1 || k == 2;
            return (menge == Menge::AUFWANDSKONTEN && k == 1) || (menge == Menge::BESTANDSKONTEN && k == 2);
        }
        bool AutoGegenkontoEinsetzen(std::string&, std::size_t) const override { return false; }
        bool KontenmengeBekannt(const std::string&) const override { return false; }
        bool IstPositionszeichen(char) const override { return false; }
    } quelle;
    Text.Zeilen = {"01.03.24 t 7:88 1,00", "01.03.24 t 4000:1200 1,00", "01.03.24 t :88 1,00"};
    tSyntaxfaerber f(EditortypBuchungen, Text);
    f.KontenquelleSetzen(&quelle);
    EXPECT_EQ(Faerben(f, 1).Vorn, M("...........AAAA"));
    EXPECT_EQ(Faerben(f, 2).Hinten, M("...........FFFFFFFFF"));
    // No automatic counter account: the whole field.
    EXPECT_EQ(Faerben(f, 3).Hinten, M("...........FFF"));
}

TEST_F(Syntaxfarben, DoppelteKontonummerSchreibtBeimMalenKeineFehlerzeile) {
    DateiSchreiben("KONTPLAN", test::Grundplan + std::string("***Aufwandskonten\r\n"
                                                             "4000 Material\r\n"
                                                             "4000 Material nochmal\r\n"));
    KontenLaden();
    ASSERT_EQ(Konten.Nummernindex.Finden("4000")->Anzahl, 2);
    Schirm.Zeilen.clear();
    Schirm.Fundstellen.clear();
    Text.Zeilen = {"01.03.24 text 4000:1000 850,00"};
    tSyntaxfaerber f(EditortypBuchungen, Text);
    f.KontenquelleSetzen(&Tabellen);
    for (int i = 0; i < 3; ++i) Faerben(f, 1);
    EXPECT_FALSE(Schirm.Enthaelt("kommt")) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Zeilen.empty() && Schirm.Fundstellen.empty()) << Schirm.AlsText();
}

TEST_F(Syntaxfarben, Kontenplan) {
    Text.Zeilen = {
        "***Aufwandskonten",                 // 1  level 0
        "***  Raumkosten (",                 // 2  level 0, opens
        "4210 Miete (liste) {Gruppe:Text}",  // 3  level 1
        "***  Fahrzeug (",                   // 4  level 1, opens
        "4500 Kfz",                          // 5  level 2
        "***  )",                            // 6  level 2, closes
        "***  )",                            // 7  level 1, closes
        "4600 Werbung",                      // 8  level 0
        "***  )",                            // 9  level 0, cannot go below 0
        "4700 Porto",                        // 10 level 0
        "* Kommentar",                       // 11
        "***Was auch immer",                 // 12
        "***SOLLTE AKTIV 1000",              // 13
        "****Sterne",                        // 14
    };
    tSyntaxfaerber f(EditortypKontenplan, Text);
    f.KontenquelleSetzen(&Tabellen);
    const std::vector<std::int32_t> ebenen = {0, 0, 1, 1, 2, 2, 1, 0, 0, 0};
    for (std::size_t i = 0; i < ebenen.size(); ++i)
        EXPECT_EQ(f.KontplanEbeneAn(static_cast<std::int32_t>(i) + 1), ebenen[i]) << "Zeile " << i + 1;
    // Asked out of order, from a fresh engine, the same levels.
    tSyntaxfaerber g(EditortypKontenplan, Text);
    EXPECT_EQ(g.KontplanEbeneAn(7), 1);
    EXPECT_EQ(g.KontplanEbeneAn(5), 2);

    const tGefaerbt gruppe = Faerben(f, 1, true);
    EXPECT_EQ(gruppe.Vorn, M(std::string(17, 'H')));
    EXPECT_EQ(gruppe.Hinten, std::string(40, 'T'));
    EXPECT_EQ(Faerben(f, 2).Vorn, M(std::string(17, 'U')));
    const tGefaerbt konto = Faerben(f, 3, true);
    EXPECT_EQ(konto.Vorn, M("...........PPPPPPP.UUUUUUUUUUUUU"));
    EXPECT_EQ(konto.Hinten, std::string(40, 'T'));
    EXPECT_EQ(Faerben(f, 11).Vorn, M(std::string(11, 'K')));
    const tGefaerbt unbekannt = Faerben(f, 12);
    EXPECT_EQ(unbekannt.Vorn, M(""));
    EXPECT_EQ(unbekannt.Hinten, M(std::string(17, 'Z')));
    EXPECT_EQ(Faerben(f, 13).Vorn, M(std::string(20, 'P')));
    EXPECT_EQ(Faerben(f, 14).Vorn, M(std::string(10, 'K')));
}

TEST_F(Syntaxfarben, ElementnamenDerDialogvorlage) {
    Text.Zeilen = {"<Betrag> an <konto> und <Fehlt>"};
    tSyntaxfaerber f(EditortypDialogvorlage, Text);
    // Without its dialog a template's names are not judged.
    EXPECT_EQ(Faerben(f, 1).Hinten, M(""));
    EXPECT_EQ(Faerben(f, 1).Vorn, M(""));
    f.ElementnamenSetzen({"BETRAG", "Konto"});
    const tGefaerbt g = Faerben(f, 1);
    EXPECT_EQ(g.Vorn, M("HHHHHHHH....HHHHHHH"));
    EXPECT_EQ(g.Hinten, M("........................FFFFFFF"));
}

TEST_F(Syntaxfarben, Skript) {
    Text.Zeilen = {
        "* Kommentar",               // 1
        "***IF X",                   // 2
        "***DRUCKE AUFWANDSKONTEN",  // 3
        "***[",                      // 4
        "Zeile [Aufwand:1]",         // 5: below "***[", a set name before ':'
        "\"in Anfuehrung\"",         // 6
        "***SCHLUSS",                // 7
        "Text [Unbekannt:1]",        // 8
    };
    tSyntaxfaerber f(EditortypSkript, Text);
    f.KontenquelleSetzen(&Tabellen);
    EXPECT_EQ(Faerben(f, 1).Vorn, M("KKKKKKKKKKK"));
    EXPECT_EQ(Faerben(f, 2).Vorn, M("IIIIIII"));
    EXPECT_EQ(Faerben(f, 3).Vorn, M("SSSSSSSSSS" + std::string(14, 'M')));
    EXPECT_EQ(Faerben(f, 5).Vorn, M("kkkkkkkMMMMMMMkkk"));
    EXPECT_EQ(Faerben(f, 6).Vorn, M(""));
    EXPECT_EQ(Faerben(f, 8).Vorn, M(""));
}

TEST_F(Syntaxfarben, PositionenUndStuecklisten) {
    Positionen.IstPositionszeichen[static_cast<unsigned char>('#')] = true;
    Text.Zeilen = {
        std::string("***SOLLSTÜCKZAHL 4000"_cp),  // 1
        std::string("***sollstückzahl 4000"_cp),  // 2
        "***PBT AUFWANDSKONTEN",                  // 3
        "***IF X",                                // 4
        "* Notiz",                                // 5
        "Miete #Halle",                           // 6
        "01.03.24 text #Halle 4000:1200 8,00",    // 7
    };
    tSyntaxfaerber p(EditortypPositionen, Text);
    p.KontenquelleSetzen(&Tabellen);
    EXPECT_EQ(Faerben(p, 1).Vorn, M(std::string(21, 'S')));
    EXPECT_EQ(Faerben(p, 2).Vorn, M(std::string(21, 'S')));
    EXPECT_EQ(Faerben(p, 3).Vorn, M("PPPPPPP" + std::string(14, 'M')));
    EXPECT_EQ(Faerben(p, 4).Vorn, M("IIIIIII"));
    EXPECT_EQ(Faerben(p, 5).Vorn, M("KKKKKKK"));
    EXPECT_EQ(Faerben(p, 6).Vorn, M("......WWWWWW"));

    tSyntaxfaerber b(EditortypBuchungen, Text);
    b.KontenquelleSetzen(&Tabellen);
    EXPECT_EQ(Faerben(b, 7).Vorn, M("..............WWWWWW.AAAAAAAAA"));
    EXPECT_EQ(Faerben(b, 7).Hinten, M(""));

    Text.Zeilen = {"* Kopf", "01.03.24 Teil 2,5", "Teil ohne Menge xx"};
    tSyntaxfaerber s(EditortypStueckliste, Text);
    s.KontenquelleSetzen(&Tabellen);
    EXPECT_EQ(Faerben(s, 1).Vorn, M("KKKKKK"));
    EXPECT_EQ(Faerben(s, 2).Hinten, M(""));
    EXPECT_EQ(Faerben(s, 3).Hinten, M("................FF"));
    Positionen.IstPositionszeichen[static_cast<unsigned char>('#')] = false;
}

// The mode at every line, worked out from line 1 without the engine's states.
std::vector<tBuchungszeilentyp> ModiVonOben(const tTextzeilen& t) {
    std::vector<tBuchungszeilentyp> r;
    tBuchungszeilentyp m = tBuchungszeilentyp::bzNormal;
    for (const std::string& z : t.Zeilen) {
        r.push_back(m);
        if (z == "***KONTO 4000:1200") m = tBuchungszeilentyp::bzKontoAufwand;
        if (z == "***KONTO 1200:8400") m = tBuchungszeilentyp::bzKontoErtrag;
        if (z == "***KONTO") m = tBuchungszeilentyp::bzNormal;
    }
    return r;
}

TEST_F(Syntaxfarben, LangeDateiKostetProSeiteGleichViel) {
    constexpr std::int32_t Zeilen = 50000, Seite = 40;
    for (std::int32_t i = 1; i <= Zeilen; ++i) {
        if (i % 997 == 0)
            Text.Zeilen.push_back(i % 3 == 0 ? "***KONTO 4000:1200"
                                             : (i % 3 == 1 ? "***KONTO 1200:8400" : "***KONTO"));
        else
            Text.Zeilen.push_back("01.03.24 Zeile 4000:1200 1,00");
    }
    const std::vector<tBuchungszeilentyp> erwartet = ModiVonOben(Text);
    tSyntaxfaerber f(EditortypBuchungen, Text);
    f.KontenquelleSetzen(&Tabellen);

    std::int64_t teuerste = 0;
    std::int32_t falsch = 0;
    const auto malen = [&](std::int32_t oben) {
        const std::int64_t vorher = f.GescannteZeilen();
        for (std::int32_t n = oben; n < oben + Seite && n <= Zeilen; ++n) {
            Faerben(f, n);
            if (f.BuchungszeilentypAn(n) != erwartet[static_cast<std::size_t>(n - 1)]) ++falsch;
        }
        teuerste = std::max(teuerste, f.GescannteZeilen() - vorher);
    };
    // Page by page to the end, back to the top at once, to the end at once, and page by
    // page up again.
    for (std::int32_t oben = 1; oben <= Zeilen; oben += Seite) malen(oben);
    malen(1);
    malen(Zeilen - Seite + 1);
    for (std::int32_t oben = Zeilen - Seite + 1; oben >= 1; oben -= Seite) malen(oben);
    EXPECT_EQ(falsch, 0);
    // A screen costs its own lines and at most the distance to the remembered state
    // above it, however long the file is.
    EXPECT_LE(teuerste, tSyntaxfaerber::Merkabstand + 2 * Seite);

    // A new ***KONTO line near the top changes the mode far below once it is reported.
    Text.Zeilen[9] = "***KONTO 4000:1200";
    f.AbZeileVergessen(10);
    EXPECT_EQ(f.BuchungszeilentypAn(500), tBuchungszeilentyp::bzKontoAufwand);
    EXPECT_EQ(f.BuchungszeilentypAn(Zeilen), ModiVonOben(Text).back());
}

}  // namespace
}  // namespace km
