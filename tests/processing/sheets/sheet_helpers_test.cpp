// The helpers the account sheets, item lists and script commands share.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "base/files/converter_handover.h"
#include "base/files/output_files.h"
#include "base/logic/longset.h"
#include "processing/sheets/sheet_helpers.h"
#include "sheet_chart.h"

namespace km {
namespace {

using Blatthilfe = test::Blattfirma;

// A balance under half a thousandth counts as zero: 0.0004 gives blanks, 0.0006 already gives S.
// Positive balances are marked S, negative ones H. The mark keeps its width in each mode, two
// characters normally and one with SHohneLeerzeichen, so columns stay aligned for a zero balance
// too.
TEST_F(Blatthilfe, SideMarkOfABalance) {
    struct Fall {
        double wert;
        bool ohneLeerzeichen;
        std::string erwartet;
    };
    const Fall faelle[] = {
        {0.0004, false, "  "}, {0.0006, false, " S"}, {-0.0006, false, " H"}, {-0.0004, false, "  "},
        {0.0, false, "  "},    {1234.5, true, "S"},   {-0.01, true, "H"},     {0.0, true, " "},
    };
    for (const Fall& f : faelle) {
        // The switch is shared state, so it is set anew for each case; the table mixes both modes.
        Blatthilfen.SHohneLeerzeichen = f.ohneLeerzeichen;
        EXPECT_EQ(SollHabenKennung(f.wert), f.erwartet) << f.wert << " " << f.ohneLeerzeichen;
    }
}

// The designation joins short name and number when the account has both, and falls back to
// whichever one exists. Account 0 yields an empty text.
TEST_F(Blatthilfe, SheetDesignationOfAnAccount) {
    PlanLaden(test::Blattplan + "***Aufwandskonten\r\nZ Ohne Nummer\r\n");
    EXPECT_EQ(KontoblattBezeichnung(K("K")), "K 1000");
    EXPECT_EQ(KontoblattBezeichnung(K("4711")), "4711");
    EXPECT_EQ(KontoblattBezeichnung(K("Z")), "Z");
    EXPECT_EQ(KontoblattBezeichnung(0), "");
}

TEST_F(Blatthilfe, TextBuilders) {
    EXPECT_EQ(Leerfeld(3), "   ");
    EXPECT_EQ(Leerfeld(0), "");
    // A negative width counts as zero, so callers may pass a computed difference. The width of 300
    // below shows that the field is not limited to 255 characters.
    EXPECT_EQ(Leerfeld(-4), "");
    EXPECT_EQ(Leerfeld(300).size(), 300u);
    PlanLaden();
    // The text is taken from the last booking date and drops the year, so 07.03.24 becomes 07.03.
    // with its closing dot.
    Zeitraeume.LetztesBuchungsdatum = Tag("07.03.24");
    EXPECT_EQ(BisDatumText(), "bis 07.03.");
}

TEST_F(Blatthilfe, OutputIsEnabledByTheSwitchAndTheOutputFile) {
    EXPECT_TRUE(AusgabeAktiv());
    Blatthilfen.AusgabeEin = false;
    EXPECT_FALSE(AusgabeAktiv());
    // Switched on again so that the next result can only come from AusgabeErlaubt; both flags must
    // be set for output.
    Blatthilfen.AusgabeEin = true;
    Ausgabe.AusgabeErlaubt = false;
    EXPECT_FALSE(AusgabeAktiv());
}

TEST_F(Blatthilfe, TextListWithAndWithoutTheFirmLine) {
    Daten.Firma = "Muster GmbH";
    Zeitraeume.HeuteText = "15.01.2025";
    ASSERT_TRUE(rewritedat("liste.txt"));
    TextlisteSchreiben({"Kopf 1", "Kopf 2"}, true);
    TextlisteSchreiben({"nur"}, false);
    // The file stays open while output is off, so the third list must leave no trace in it, not
    // even its firm line.
    Blatthilfen.AusgabeEin = false;
    TextlisteSchreiben({"nie"}, true);
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(ImJahr("liste.txt")),
              "Kopf 1\r\nKopf 2\r\nMuster GmbH  Tag der Aufstellung: 15.01.2025\r\nnur\r\n");
}

TEST_F(Blatthilfe, ConverterHeadingOnlyWhileCapturedAndLevelKept) {
    ASSERT_TRUE(rewritedat("kopf.txt"));
    KonverterUeberschrift();  // nothing captured: nothing written
    ZeileSchreiben("x");
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(ImJahr("kopf.txt")), "x\r\n");

    // Captured: the heading marker is one level below the last dot line, which stays 2.
    Konverter.KonverterErfassung = true;
    // Any level above the marker's would do; what matters is that writing the heading does not
    // alter it for later headings.
    Konverter.Ueberschriftebene = 2;
    KonverterUeberschrift();
    EXPECT_EQ(Konverter.Ueberschriftebene, 2);
    EXPECT_TRUE(Konverter.KontoblattUeberschriftGeschrieben);
    EXPECT_FALSE(Konverter.UeberschriftebeneGesperrt);
    Konverter.KonverterErfassung = false;
}

class Gegenstandsheap : public test::Blattfirma {
protected:
    // Books on list account F with quantity 1 and always on the debit side; a reduction is passed
    // as a negative value.
    void Buchen(const std::string& name, double wert, const std::string& datum, bool anfang) {
        std::string n = name;
        GegenstandsbuchungAnlegen(1.0, wert, 0.0, 0.0, anfang, true, K("F"), 0, Tag(datum), n, "", nullptr);
    }
    // Joins name and value in list order, so a comparison also checks the order. std::to_string
    // writes six decimals, hence 50.000000.
    static std::vector<std::string> Namen() {
        std::vector<std::string> n;
        for (const auto& g : AktuelleGegenstaende(K("F"))) n.push_back(g.Name + "=" + std::to_string(g.Wert));
        return n;
    }
};

TEST_F(Gegenstandsheap, CurrentItemsUpToTheEndOfThePeriodOnlyRebuiltForANewPeriod) {
    PlanLaden();
    Buchen("AR-1", 100.0, "15.12.23", true);
    Buchen("AR-2", 50.0, "10.03.24", false);
    Buchen("AR-1", -100.0, "20.03.24", false);
    Buchen("AR-3", 70.0, "05.08.24", false);
    // Taken out of the set by hand, so the check further down proves that building the items puts
    // the account back in.
    LongsetEntfernen(Konten.Kontenmengen[Menge::BENUTZTELISTENKONTEN], K("F"));

    Zeitraeume.ZeitraumAnfang = Tag("01.01.24");
    Zeitraeume.ZeitraumEnde = Tag("31.03.24");
    KontoGegenstaendeInDenHeap(K("F"));
    // AR-1 nets 100 - 100 = 0 and is still listed. AR-3 is dated 05.08.24, after the period's end,
    // and is left out.
    EXPECT_EQ(Namen(), (std::vector<std::string>{"AR-1=0.000000", "AR-2=50.000000"}));
    EXPECT_EQ(Gegenstandsanzahl(K("F")), 2);
    EXPECT_TRUE(KontoInMenge(K("F"), Menge::BENUTZTELISTENKONTEN));

    // The same period again: the items stay as built (a change made to them stays too).
    AktuelleGegenstaendeFreigeben(K("F"));
    // Stands in for the built items: a rebuild would bring back AR-1 and AR-2, so a size of 1
    // proves that none took place. Releasing a single account's items therefore does not mark them
    // stale, whereas releasing those of all accounts, further down, does.
    Gegenstandsdaten.AktuelleGegenstaende[static_cast<std::size_t>(K("F"))].Liste.emplace_back().Name = "gemerkt";
    KontoGegenstaendeInDenHeap(K("F"));
    EXPECT_EQ(AktuelleGegenstaende(K("F")).size(), 1u);
    // A further item booking (a journal read again) makes them stale.
    Buchen("AR-4", 5.0, "01.02.24", false);
    KontoGegenstaendeInDenHeap(K("F"));
    EXPECT_EQ(Namen(), (std::vector<std::string>{"AR-1=0.000000", "AR-2=50.000000", "AR-4=5.000000"}));
    // So do released items.
    AlleKontoGegenstaendeFreigeben(tGegenstandskette::Aktuelle);
    KontoGegenstaendeInDenHeap(K("F"));
    EXPECT_EQ(Gegenstandsanzahl(K("F")), 3);

    // Another period: rebuilt from all item bookings before its end.
    Zeitraeume.ZeitraumEnde = Tag("31.12.24");
    // Only the end of the period has moved, which is enough for a rebuild; AR-3 of August now
    // falls inside it.
    KontoGegenstaendeInDenHeap(K("F"));
    EXPECT_EQ(Namen(),
              (std::vector<std::string>{"AR-1=0.000000", "AR-2=50.000000", "AR-3=70.000000", "AR-4=5.000000"}));

    // An account that is no list account gets no items.
    KontoGegenstaendeInDenHeap(K("K"));
    EXPECT_EQ(Gegenstandsanzahl(K("K")), 0);
    // Account 0 and the number just past the last account must be ignored; returning without a bad
    // access is the whole check.
    KontoGegenstaendeInDenHeap(0);
    KontoGegenstaendeInDenHeap(Konten.Kontenanzahl + 1);
}

// The current items sum the quantities of their bookings in every form the booking
// record keeps them: 1 and 0 signed by the side, and the others (fractions, a 0 whose
// sign is not the side's, -1 on the debit side); the sign of a lone -0 or 0 stays.
TEST_F(Gegenstandsheap, CurrentItemsSumQuantitiesOfEveryForm) {
    PlanLaden();
    const auto buchen = [](const char* name, double menge, double wert, bool soll, bool anfang) {
        std::string n = name;
        GegenstandsbuchungAnlegen(menge, wert, 0.0, 0.0, anfang, soll, K("F"), 0,
                                  Tag(anfang ? "15.12.23" : "10.03.24"), n, "", nullptr);
    };
    // Chairs: 2.5 at the opening, then +1, -1, -0 and -0.75 leave 1.75. Debit additions are 1,
    // credit ones 1 + 0 + 0.75 = 1.75; the opening quantity belongs to neither.
    buchen("Stuhl", 2.5, 250.0, true, true);
    buchen("Stuhl", 1.0, 100.0, true, false);
    buchen("Stuhl", -1.0, -100.0, false, false);
    buchen("Stuhl", -0.0, -10.0, false, false);
    buchen("Stuhl", -0.75, -75.0, false, false);
    // A lone -0 must not be added to a sum starting at +0, because 0.0 + -0.0 is +0.0 and the sign
    // would be lost.
    buchen("Regal", -0.0, -20.0, false, false);
    buchen("Tisch", 0.0, -30.0, false, false);
    // The quantity keeps its sign, but the debit addition holds the magnitude, so -1 here gives 1.
    buchen("Lampe", -1.0, 40.0, true, false);
    Zeitraeume.ZeitraumAnfang = Tag("01.01.24");
    Zeitraeume.ZeitraumEnde = Tag("31.12.24");
    KontoGegenstaendeInDenHeap(K("F"));
    const auto suchen = [](const char* name) { return GegenstandAktuellSuchen(K("F"), name); };
    const tGegenstand* stuhl = suchen("Stuhl");
    ASSERT_NE(stuhl, nullptr);
    EXPECT_EQ(stuhl->AnfangMenge, 2.5);
    EXPECT_EQ(stuhl->Menge, 1.75);
    EXPECT_EQ(stuhl->SollZugangMenge, 1.0);
    EXPECT_EQ(stuhl->HabenZugangMenge, 1.75);
    const tGegenstand* regal = suchen("Regal");
    const tGegenstand* tisch = suchen("Tisch");
    const tGegenstand* lampe = suchen("Lampe");
    ASSERT_TRUE(regal && tisch && lampe);
    EXPECT_EQ(regal->Menge, 0.0);
    // The comparison with 0.0 holds for -0.0 as well; only signbit tells the two apart.
    EXPECT_TRUE(std::signbit(regal->Menge));
    EXPECT_EQ(tisch->Menge, 0.0);
    EXPECT_FALSE(std::signbit(tisch->Menge));
    EXPECT_EQ(lampe->Menge, -1.0);
    EXPECT_EQ(lampe->SollZugangMenge, 1.0);
}

TEST_F(Blatthilfe, ChangedClosingBalancesAreNamed) {
    PlanLaden();
    DateiSchreiben("AB", std::string("Anfangsbestände\r\n1000 100,00 S\r\n1200 50,00 S\r\n0800 150,00 H\r\n"_cp));
    // Against the first file, 1000 is unchanged, 1200 goes from 50 to 60 and 0800 from 150 to 160.
    // Debits and credits still cancel out in both.
    const std::string neu = DateiSchreiben("AB.neu", std::string("Anfangsbestände\r\n"_cp) + "1000 100,00 S\r\n1200 60,00 S\r\n0800 160,00 H\r\n");
    EXPECT_TRUE(VeraenderteEndbestaende("AB", neu));
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    std::string rot;
    // Collects only the error-coloured pieces and marks each line end with a bar, so the expected
    // text also shows that the message is a single line.
    for (const auto& z : Schirm.Zeilen)
        if (z.fehler) rot += z.text + (z.ganzeZeile ? "|" : "");
    EXPECT_EQ(rot, std::string("Veränderte Endbestände: "_cp) + "B 0800 |");
    // After the comparison the opening balances in memory are those of the new file.
    EXPECT_DOUBLE_EQ(Konten.Anfangsbestaende[static_cast<std::size_t>(K("B"))], 60.0);

    Schirm.Zeilen.clear();
    // A file compared with itself has no changes and prints no error; a missing new file below
    // also counts as unchanged.
    EXPECT_FALSE(VeraenderteEndbestaende("AB", ImJahr("AB")));
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
    EXPECT_FALSE(VeraenderteEndbestaende("AB", ImJahr("fehlt")));
}

}  // namespace
}  // namespace km
