/*
 * Checks how chart commands and output events pass through one replaceable object. Abbildungen()
 * hands out the object that Abbildungszustand.Abbildungen points to, and still gives a usable one
 * when nothing is installed. The tests drive that default object, then an installed recorder whose
 * event sequence is compared, and last AbbildungDefinieren with whole ***ABB lines. They share the
 * flag AbbildungAktiv, which commands switch and the checks read back.
 */
#include "processing/chart_hook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text/cp1252_literal.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

using test::FirmaTest;

// Records every event it receives, as the graphical program's subclass would use them.
class tAbbildungenAufzeichnung : public tAbbildungenAllgemein {
  public:
    std::vector<std::string> Ereignisse;

    // Passes the command on to the base, which is what moves AbbildungAktiv; a subclass that only
    // recorded it would leave the flag behind.
    void AbbBefehl(const std::string& p) override {
        Ereignisse.push_back("Befehl " + p);
        tAbbildungenAllgemein::AbbBefehl(p);
    }
    void AbbVariablenname(const std::string& n) override { Ereignisse.push_back("Variable " + n); }
    // std::to_string writes six decimals, so 100 is recorded as "Wert 100.000000".
    void AbbWert(double w) override { Ereignisse.push_back("Wert " + std::to_string(w)); }
    void AbbZeileBeginn() override { Ereignisse.push_back("ZeileBeginn"); }
    void AbbZeileEnde() override { Ereignisse.push_back("ZeileEnde"); }
    void AbbVorAusgabezeile() override { Ereignisse.push_back("VorAusgabezeile"); }
    void AbbAusgabezeile(const std::string& z) override { Ereignisse.push_back("Ausgabezeile " + z); }
    void AbbAusgabeBeginn() override { Ereignisse.push_back("AusgabeBeginn"); }
    void AbbAusgabeEnde() override { Ereignisse.push_back("AusgabeEnde"); }
};

class Abbildungshaken : public FirmaTest {
  protected:
    // A recorder is local to its test body and already destroyed here, so the global pointer must
    // be cleared before anything calls Abbildungen() again.
    void TearDown() override {
        Abbildungszustand.Abbildungen = nullptr;
        FirmaTest::TearDown();
    }
};

TEST_F(Abbildungshaken, DieBasisSchaltetNurAnUndAus) {
    tAbbildungenAllgemein& basis = Abbildungen();
    EXPECT_FALSE(Abbildungszustand.AbbildungAktiv);
    basis.AbbBefehl("SÄULE Umsätze"_cp.data());
    EXPECT_TRUE(Abbildungszustand.AbbildungAktiv);
    // Values and output lines are data, not commands, and leave the flag as it is.
    basis.AbbWert(12.5);
    basis.AbbAusgabezeile("x");
    EXPECT_TRUE(Abbildungszustand.AbbildungAktiv);
    basis.AbbBefehl("ende");
    EXPECT_FALSE(Abbildungszustand.AbbildungAktiv);
    // Only the leading word counts, in either case: with text after it, this is still an end and
    // does not start a chart.
    basis.AbbBefehl("Ende der Grafik");
    EXPECT_FALSE(Abbildungszustand.AbbildungAktiv);
    // An empty command is not an end, so it switches the chart on.
    basis.AbbBefehl("");
    EXPECT_TRUE(Abbildungszustand.AbbildungAktiv);
}

TEST_F(Abbildungshaken, EineUnterklasseSiehtDieEreignisseInFolge) {
    tAbbildungenAufzeichnung aufzeichnung;
    Abbildungszustand.Abbildungen = &aufzeichnung;
    tAbbildungenAllgemein& a = Abbildungen();
    ASSERT_EQ(&a, &aufzeichnung);
    // One output pass with one chart, as the engine reports it.
    a.AbbAusgabeBeginn();
    a.AbbBefehl("TORTE Kosten");
    a.AbbZeileBeginn();
    a.AbbVariablenname("SALDO");
    a.AbbWert(100);
    a.AbbZeileEnde();
    a.AbbVorAusgabezeile();
    a.AbbAusgabezeile("Summe");
    a.AbbBefehl("ENDE");
    a.AbbAusgabeEnde();
    EXPECT_EQ(aufzeichnung.Ereignisse,
              (std::vector<std::string>{"AusgabeBeginn", "Befehl TORTE Kosten", "ZeileBeginn", "Variable SALDO",
                                        "Wert 100.000000", "ZeileEnde", "VorAusgabezeile", "Ausgabezeile Summe",
                                        "Befehl ENDE", "AusgabeEnde"}));
    EXPECT_FALSE(Abbildungszustand.AbbildungAktiv);
}

TEST_F(Abbildungshaken, DefinitionsdurchlaufLiestArtUndEnde) {
    struct Fall {
        std::string zeile;
        bool aktiv;
        bool torte;
    };
    // The rows build on each other and must keep their order, because Torte survives from line to
    // line. Row 2 is true only through row 1, and the bare marker in the last row is false because
    // SAEULE came before it.
    const std::vector<Fall> faelle = {
        {"***ABB TORTE Kosten", true, true},
        {std::string("***ABB Überschrift"_cp), true, true},  // no kind word: the kind stays
        {std::string("***abb säule"_cp), true, false},
        {"***ABB ende", false, false},
        {"***ABB TORTE", true, true},
        {"***ABB SAEULE", true, false},
        {"***ABB ENDE", false, false},
        {"***ABB", true, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        AbbildungDefinieren(f.zeile);
        EXPECT_EQ(Abbildungszustand.AbbildungAktiv, f.aktiv);
        EXPECT_EQ(Abbildungen().Torte, f.torte);
    }
}

}  // namespace
}  // namespace km
