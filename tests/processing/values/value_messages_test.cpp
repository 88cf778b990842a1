// Messages of the account values, raised while a script runs with the real expansion:
// each names the script file, the line number and the line's text, and a note after an
// error leaves the run's error flag standing.
#include <gtest/gtest.h>

#include <string>

#include "accounts/chart/account_tables.h"
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "processing/templates/template_line.h"
#include "script/script_fixture.h"

namespace km {
namespace {

class Wertmeldungen : public test::Skriptfirma {
protected:
    void SetUp() override {
        Skriptfirma::SetUp();
        Vorlagendienste.Zielzeile = [](tSkriptlauf& lauf, const std::string& zeile, bool schreiben) {
            return ZielzeileErzeugen(lauf, zeile, tZeilenart::Allgemein, nullptr, nullptr, schreiben);
        };
    }
};

TEST_F(Wertmeldungen, NennenSkriptdateiZeileUndZeilentext) {
    SkriptLaden("***DATEI X.TXT\n// 2\n// 3\n// 4\n// 5\n// 6\nVor=[SUM7]\n", "WERTE.SKT");
    ASSERT_TRUE(SkripteAusfuehren(true)) << Schirm.AlsText();
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u) << Schirm.AlsText();
    const auto& f = Schirm.Fundstellen[0];
    EXPECT_EQ(f.dateiart, Edtyp::Skript);
    EXPECT_EQ(f.schwere, "Warnung Skriptdatei");
    EXPECT_EQ(f.dateiname, "WERTE.SKT");
    EXPECT_EQ(f.zeilennummer, 7);
    EXPECT_EQ(f.zeilentext, "Vor=[SUM7]");
    EXPECT_EQ(f.meldung, "Variable SUM7 ist nicht gesetzt worden.");
    EXPECT_TRUE(Konten.FehlerGemeldet);
}

TEST_F(Wertmeldungen, EinHinweisNachEinerWarnungLaesstDenLaufAbbrechen) {
    // The VAT table changes on 01.07.24 (input VAT from then on to 1577) and purchases with
    // VAT are booked on either side of it, so [VMWST] draws its note in the output pass.
    std::string plan = test::Blattplan;
    const std::string vst = "1576 Vorsteuer 19% (AutoVstV)\r\n";
    plan.insert(plan.find(vst) + vst.size(), "1577 Vorsteuer 19% neu (AutoVstVN)\r\n");
    PlanLaden(plan);
    Daten3.MwstZeitraum[1].Beginn = Tag("01.07.24");
    Daten3.MwstZeitraum[1].Faktoren = {1.0, 1.07, 1.19, 1.0};
    JahrBuchen(std::string("B-1 02.01.24 Wareneinkauf W:B 119,00\r\nB-2 05.08.24 Wareneinkauf W:B 238,00\r\n"),
               std::string("Anfangsbestände\r\nK 1000 500,00 S\r\n0800 500,00 H\r\n"_cp));
    SkriptLaden("***DATEI X.TXT\n***AUS\n***ALLE KONTEN\n[KONTO]\n***EIN\n***KONTO K\n[SALDO/0]\n[VMWST]\n");
    ASSERT_TRUE(SkripteAusfuehren(true)) << Schirm.AlsText();
    ASSERT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    ASSERT_FALSE(Konten.FehlerGemeldet);
    SkripteAusfuehren(false);
    ASSERT_EQ(Schirm.Fundstellen.size(), 2u) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Fundstellen[0].schwere, "Warnung Skriptdatei");
    EXPECT_EQ(Schirm.Fundstellen[0].zeilennummer, 7);
    EXPECT_EQ(Schirm.Fundstellen[0].zeilentext, "[SALDO/0]");
    EXPECT_EQ(Schirm.Fundstellen[1].schwere, "Hinweis Skriptdatei");
    EXPECT_EQ(Schirm.Fundstellen[1].zeilennummer, 8);
    EXPECT_NE(Schirm.Fundstellen[1].meldung.find("[VMWST]"), std::string::npos);
    // The warning stands: the run driver's check after the pass stops the run.
    EXPECT_TRUE(Konten.FehlerGemeldet);
    EXPECT_TRUE(AbbruchMelden());
}

}  // namespace
}  // namespace km
