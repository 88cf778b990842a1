// The taxonomy view in kamor: code 154 runs Taxonomie.skt and the view opens after that
// run with the sets the run defined, even while the account chooser is shown (whose
// refresh at the run's end discards them); without the script the user is asked for
// one, and a cancelled choice opens the view once, not again after a later run.
#include <gtest/gtest.h>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "base/logic/longset.h"
#include "base/text/code_pages.h"
#include "dialogs/command_codes.h"
#include "gui/chooser/account_chooser.h"
#include "gui/taxonomy/taxonomy_view.h"
#include "kamor_fixture.h"
#include "processing/run/run_driver.h"
#include "processing/script/commands_values.h"

namespace km {
namespace {

class TaxonomieImProgramm : public KamorFixture {
  protected:
    void SetUp() override {
        KamorFixture::SetUp();
        const std::string plan = "***Bestandskonten des Anlageverm\xF6gens\r\n"
                                 "0420 Maschinen\r\n"
                                 "***Aufwandskonten\r\n"
                                 "4900 Porto (o)\r\n";
        for (const fs::path& d : {Firma, Firma / "25"}) DateiSchreiben(d / "KONTPLAN.TXT", plan);
        DateiSchreiben(Firma / "25" / "TAXONOMIE.CSV",
                       "Probe\r\nKopf\r\nbs;Bilanz;Bilanz;;\r\nbs.ass;Bilanz;Aktiva;;\r\n"
                       "bs.ass.fixAss;Bilanz;AV;;\r\nbs.ass.fixAss.tan;Bilanz;Sachanlagen;;\r\n");
        Starten([] {
            const bool ok = KontenLaden();
            Bildschirm->DatenGeladen();
            return ok;
        });
    }
    // A run as Taxonomie.skt would make it: the chart, and one taxonomy set.
    static bool TaxonomieLauf() {
        if (!KontenLaden()) return false;
        tHeapmenge& h = HeapmengeAnhaengen("bs.ass.fixAss.tan");
        h.Art = tGruppentyp::gTaxonomie;
        LongsetEinfuegen(h.Mitglieder, KontoFinden("0420"));
        Wertbefehle.Taxonomiemengen = {"bs.ass.fixAss.tan"};
        Bildschirm->DatenGeladen();
        return true;
    }
};

TEST_F(TaxonomieImProgramm, NachDemLaufDesSkriptsMitDessenMengen) {
    DateiSchreiben(Firma / "25" / "Taxonomie.skt", "***Konto 0420\r\n***sind bs.ass.fixAss.tan\r\n");
    // The account chooser is shown: its refresh at the end of the run drops the sets.
    Fenster->Posten(Botschaft::KontosuchenDialog, 0);
    ASSERT_TRUE(Abwarten([&] { return Fenster->Kontenwahlfenster && Fenster->Kontenwahlfenster->Sichtbar(); }));
    LaufFunktion = [] { return TaxonomieLauf(); };
    Fenster->Posten(Botschaft::TaxonomieDialogStarten, 0);
    ASSERT_TRUE(Abwarten([&] { return Fenster->Taxonomiefenster && Fenster->Taxonomiefenster->Sichtbar(); }));
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ(Fenster->TaxonomieSkriptname, "Taxonomie.skt");
    tTaxonomieauswahl& v = *Fenster->Taxonomiefenster;
    ASSERT_EQ(v.M.T.Anzahl(), 4);
    EXPECT_EQ(v.M.T.Item(4).Eigene, 1);
    EXPECT_TRUE(v.M.T.ZuordnungenGeladen);
    EXPECT_EQ(TextAusUtf8(v.KontenmengenBaum->Knoten(2).Text), "(1) Aktiva");
    // Loaded assignments: the close asks; "Nein" writes nothing.
    Schicht->Meldungsantworten = {mrNo};
    v.Schliessen();
    EXPECT_EQ(Fenster->Taxonomiefenster, nullptr);
    EXPECT_TRUE(Wertbefehle.Taxonomiemengen.empty());
}

TEST_F(TaxonomieImProgramm, AbgebrocheneSkriptwahlOeffnetDieAnsichtNurEinmal) {
    Fenster->Posten(Botschaft::TaxonomieDialogStarten, 0);
    ASSERT_TRUE(Abwarten([&] { return Fenster->Taxonomiefenster && Fenster->Taxonomiefenster->Sichtbar(); }));
    ASSERT_FALSE(Schicht->Meldungen.empty());
    EXPECT_EQ(TextAusUtf8(Schicht->Meldungen[0].Text).rfind("Vor dem erstmaligen Verwenden der E-Bilanz", 0), 0u);
    ASSERT_EQ(Schicht->Dateidialoge.size(), 1u);
    EXPECT_EQ(Schicht->Dateidialoge[0].Dateiname, "tax*.skt");
    Fenster->Taxonomiefenster->Schliessen();
    EXPECT_EQ(Fenster->Taxonomiefenster, nullptr);
    // A later run of any kind does not bring the view back.
    Job(4, [] { return TaxonomieLauf(); });
    for (int i = 0; i < 20; ++i) Schicht->NachrichtenVerarbeiten();
    EXPECT_EQ(Fenster->Taxonomiefenster, nullptr);
}

// The shipped assignments are complete: the sample firm's Taxonomie.skt and the one each
// offered chart brings leave no account of their chart unassigned, booked or not, so the
// view shows no "Konten-Zuordnungsfehler" (accounts that may stand on either side of
// the balance sheet are assigned on both).
class TaxonomieMitgeliefert : public KamorFixture {
  protected:
    void Pruefen(const std::string& plan) {
        const fs::path progdata = fs::path(KM_BEISPIELE) / ".." / "progdata";
        MusterfirmaKopieren();
        fs::copy_file(progdata / "TAXONOMIE.CSV", Programm / "TAXONOMIE.CSV", fs::copy_options::overwrite_existing);
        if (!plan.empty()) {
            const fs::path quelle = progdata / "Weitere_Kontenplaene" / plan;
            fs::copy_file(quelle / "KONTPLAN.TXT", Firma / "25" / "KONTPLAN", fs::copy_options::overwrite_existing);
            fs::copy_file(quelle / "Taxonomie.skt", Firma / "25" / "Taxonomie.skt",
                          fs::copy_options::overwrite_existing);
            // a year of its own: the sample's bookings and data name the sample's accounts
            for (const char* n : {"BUDGET.TXT", "Position.txt", "ABPOS.TXT", "GEGLISTE.TXT"})
                fs::remove(Firma / "25" / n);
            DateiSchreiben(Firma / "25" / "BUCH.TXT", "BA-1 02.01.25 Zahlung L:B 100,00\r\n");
            DateiSchreiben(Firma / "25" / "AB.TXT", "Anfangsbest\xE4nde\r\nB 1.000,00 S\r\nL 1.000,00 H\r\n");
            DateiSchreiben(Firma / "25" / "ABLISTE.TXT", "Gegenst\xE4nde\r\n");
        }
        Starten([] { return Verarbeiten(); });
        LaufFunktion = [] { return Verarbeiten(); };
        Fenster->Posten(Botschaft::TaxonomieDialogStarten, 0);
        const bool offen =
            Abwarten([&] { return Fenster->Taxonomiefenster && Fenster->Taxonomiefenster->Sichtbar(); });
        std::string meldungen;
        for (const auto& m : Schicht->Meldungen) meldungen += m.Text + "\n";
        ASSERT_TRUE(offen) << meldungen << Zeilen(Fenster->Fehlermemo());
        ASSERT_TRUE(JobEndeAbwarten());
        tTaxonomieauswahl& v = *Fenster->Taxonomiefenster;
        ASSERT_GT(v.M.T.Anzahl(), 40);
        for (const bool nurBebuchte : {true, false}) {
            SCOPED_TRACE(nurBebuchte);
            v.M.NurBebuchte = nurBebuchte;
            const tTaxPruefung p = v.M.PruefungenNachSpeichern();
            std::string zeilen;
            for (const auto& z : p.Fehlerzeilen) zeilen += TextZuUtf8(z) + "\n";
            EXPECT_FALSE(p.Zuordnungsfehler) << zeilen;
            EXPECT_FALSE(p.Unvollstaendig) << zeilen;
        }
        Schicht->Meldungsantworten = {mrNo};
        v.Schliessen();
    }
};

TEST_F(TaxonomieMitgeliefert, DieMusterfirma) { Pruefen(""); }
TEST_F(TaxonomieMitgeliefert, Prozessgliederung) { Pruefen("Prozessgliederung"); }
TEST_F(TaxonomieMitgeliefert, Abschlussgliederung) { Pruefen("Abschlussgliederung"); }

}  // namespace
}  // namespace km
