// The taxonomy view on the fake backend: its tree from the table, assigning through the
// check lists, the search field, the comment memo, and the close with its question,
// the save that keeps the earlier script, a failed save that keeps the view, and the
// refusal while a job runs; the layout check.
#include "gui/taxonomy/taxonomy_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/text/code_pages.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "gui/bus.h"
#include "support/firm_fixture.h"
#include "support/layout_check.h"
#include "taxonomy_fixture.h"

namespace km {
namespace {

namespace fs = std::filesystem;

std::string Lesen(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class Taxonomieansicht : public test::FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        attrappe = std::make_unique<tFensterschichtAttrappe>();
        std::ofstream(Firma / "TAXONOMIE.CSV", std::ios::binary) << taxtest::Tabelle();
        Taxonomiedienste.JobLaeuft = [this] { return job; };
        Taxonomiedienste.Posten = [this](std::int32_t c) { gepostet.push_back(c); };
        Taxonomiedienste.Fehlerzeile = [this](const std::string& z) { fehler.push_back(z); };
        Taxonomiedienste.Tabellenverzeichnisse = [this] { return std::vector<std::string>{Firma.string()}; };
        Taxonomiedienste.Ausgabeverzeichnis = [this] { return (Firma / "Ausgabe").string(); };
        Taxonomiedienste.Skriptdatei = [this] { return skript.string(); };
        Taxonomiedienste.Listenverzeichnis = [this] { return Firma.string(); };
        Taxonomiedienste.Geschlossen = [this] { ++geschlossen; };
        Taxonomiedienste.KommentarOeffnen = [this](const std::string& d) { geoeffnet.push_back(d); };
        skript = Firma / "Taxonomie.skt";
        fs::create_directories(Firma / "Ausgabe");
    }
    void TearDown() override {
        fenster.reset();
        Taxonomiedienste = {};
        attrappe.reset();
        FirmaTest::TearDown();
    }
    void Oeffnen(bool mitZuordnungen) {
        auto d = taxtest::Kontenplan();
        if (!mitZuordnungen) d->Benutzermengen.clear();
        fenster.reset(Erzeugen<tTaxonomieauswahl>(nullptr, d, tTaxonomieLauf{}));
        fenster->Show();
    }
    void Waehlen(std::int32_t knoten) { fenster->KontenmengenBaum->AuswahlVomBenutzer(knoten); }
    std::vector<std::string> Zeilen(const tListBox& l) const {
        std::vector<std::string> r;
        for (const auto& z : l.Eintraege) r.push_back(TextAusUtf8(z));
        return r;
    }
    std::vector<std::string> Meldungstexte() const {
        std::vector<std::string> r;
        for (const auto& m : attrappe->Meldungen) r.push_back(TextAusUtf8(m.Text));
        return r;
    }
    std::unique_ptr<tFensterschichtAttrappe> attrappe;
    std::unique_ptr<tTaxonomieauswahl> fenster;
    bool job = false;
    int geschlossen = 0;
    fs::path skript;
    std::vector<std::int32_t> gepostet;
    std::vector<std::string> fehler, geoeffnet;
};

TEST_F(Taxonomieansicht, BaumAusDerTabelleUndSchliessenOhneAenderungFragtNichts) {
    Oeffnen(false);
    EXPECT_TRUE(fenster->Modus);
    EXPECT_EQ(TextAusUtf8(fenster->Beschriftung()), "E-Bilanz Taxonomie-Dialog (Kleine Taxonomie 1.0)");
    ASSERT_EQ(fenster->KontenmengenBaum->Anzahl(), 11);
    EXPECT_EQ(fenster->KontenmengenBaum->Knoten(4).Eltern, 3);
    EXPECT_EQ(TextAusUtf8(fenster->KontenmengenBaum->Knoten(6).Text), "Kasse und Bank");
    EXPECT_EQ(fenster->KontenmengenBaum->Auswahl(), 0);
    EXPECT_TRUE(fenster->NichtZugeordnetHakenliste->Sichtbar());
    EXPECT_FALSE(fenster->KontendarstellungKnopf->Sichtbar());
    EXPECT_EQ(fenster->EBilanzKnopf->Beschriftung(), "&Konto");
    fenster->Schliessen();
    EXPECT_FALSE(fenster->Sichtbar());
    EXPECT_TRUE(attrappe->Meldungen.empty());
    EXPECT_FALSE(fs::exists(skript));
    EXPECT_EQ(geschlossen, 1);
}

TEST_F(Taxonomieansicht, ZuordnenUndSpeichernBehaeltDasAlteSkript) {
    Oeffnen(false);
    std::ofstream(skript, std::ios::binary) << "// von Hand\r\n";
    Waehlen(6);
    EXPECT_EQ(Zeilen(*fenster->NichtZugeordnetHakenliste), (std::vector<std::string>{"K 1000  Kasse", "1200  Bank"}));
    EXPECT_TRUE(Zeilen(*fenster->ZugeordnetHakenliste).empty());
    // Nothing checked: a message. The bank checked below: it moves up.
    fenster->AuswaehlenKnopf->BeiKlick();
    fenster->NichtZugeordnetHakenliste->MarkierungVomBenutzer(1, true);
    fenster->AuswaehlenKnopf->BeiKlick();
    EXPECT_EQ(Zeilen(*fenster->ZugeordnetHakenliste), (std::vector<std::string>{"1200  Bank"}));
    EXPECT_EQ(Zeilen(*fenster->NichtZugeordnetHakenliste), (std::vector<std::string>{"K 1000  Kasse"}));
    // Both lists checked: a message, nothing moves.
    fenster->ZugeordnetHakenliste->MarkierungVomBenutzer(0, true);
    fenster->NichtZugeordnetHakenliste->MarkierungVomBenutzer(0, true);
    fenster->AuswaehlenKnopf->BeiKlick();
    EXPECT_EQ(Zeilen(*fenster->ZugeordnetHakenliste), (std::vector<std::string>{"1200  Bank"}));
    fenster->ZugeordnetHakenliste->MarkierungVomBenutzer(0, false);
    fenster->AuswaehlenKnopf->BeiKlick();
    EXPECT_EQ(Zeilen(*fenster->ZugeordnetHakenliste), (std::vector<std::string>{"K 1000  Kasse", "1200  Bank"}));
    EXPECT_TRUE(Zeilen(*fenster->NichtZugeordnetHakenliste).empty());
    EXPECT_EQ(TextAusUtf8(fenster->KontenmengenBaum->Knoten(6).Text), "(2) Kasse und Bank");
    EXPECT_EQ(TextAusUtf8(fenster->KontenmengenBaum->Knoten(2).Text), "(2) Aktiva");
    EXPECT_EQ(fenster->KontenmengenBaum->Auswahl(), 6);
    EXPECT_EQ(TextAusUtf8(fenster->Beschriftung()), "E-Bilanz Taxonomie-Dialog - Saldo Taxonomie-Kontenmenge: 100,00 S");
    // One back again.
    fenster->ZugeordnetHakenliste->MarkierungVomBenutzer(1, true);
    fenster->AuswaehlenKnopf->BeiKlick();
    EXPECT_EQ(Zeilen(*fenster->ZugeordnetHakenliste), (std::vector<std::string>{"K 1000  Kasse"}));
    ASSERT_EQ(Meldungstexte().size(), 2u);
    EXPECT_EQ(Meldungstexte()[0].rfind("Bitte in der unteren oder in der oberen Liste", 0), 0u);
    EXPECT_EQ(Meldungstexte()[1], "Bitte nur entweder in der unteren oder in der oberen Liste Konten ausw\xE4hlen!");

    // The script on disk was not written by the view: replacing it is asked, once more.
    attrappe->Meldungsantworten = {mrYes, mrYes};
    fenster->Schliessen();
    EXPECT_FALSE(fenster->Sichtbar());
    const auto m = Meldungstexte();
    ASSERT_GE(m.size(), 5u);
    EXPECT_EQ(m[2], "Sollen die \xC4nderungen abgespeichert werden? (Fester Dateiname Taxonomie.skt)");
    EXPECT_EQ(m[3].rfind("Die Datei " + TextAusUtf8(skript.string()) + " wurde nicht von der E-Bilanz-Zuordnung", 0),
              0u)
        << m[3];
    EXPECT_NE(m[3].find("Die bisherige Fassung bleibt als Taxonomie-ALT.skt erhalten."), std::string::npos) << m[3];
    EXPECT_EQ(m[4], "Bislang wurden noch nicht alle Konten zugeordnet, E-Bilanz darf noch nicht erzeugt werden.");
    EXPECT_EQ(Lesen(skript), "***Kontenmengen l\xF6schen\r\n***Konto 1000\r\n//Kasse und Bank\r\n"
                             "***sind bs.ass.currAss.cash\r\n");
    EXPECT_EQ(Lesen(Firma / "Taxonomie-ALT.skt"), "// von Hand\r\n");
    EXPECT_FALSE(fehler.empty());
    EXPECT_EQ(geschlossen, 1);
}

// A hand-written script survives every later save of the view: the first save asks
// before it replaces it and keeps it in Taxonomie-ALT.skt; the next saves of the view
// ask nothing and keep their own earlier version beside it, never over it. "Nein" to
// the question keeps the file and the view with its assignments. The view kept one
// ".bak", so that the second save left no file with the hand version, and it never
// asked.
TEST_F(Taxonomieansicht, HandgeschriebenesSkriptUeberstehtJedesSpeichern) {
    const std::string vonHand = "// von Hand\r\n***Konto 1200\r\n***sind bs.ass.currAss.cash\r\n";
    std::ofstream(skript, std::ios::binary) << vonHand;
    auto zuordnenUndSchliessen = [this](std::deque<std::int32_t> antworten) {
        Oeffnen(false);
        Waehlen(6);
        fenster->NichtZugeordnetHakenliste->MarkierungVomBenutzer(0, true);
        fenster->AuswaehlenKnopf->BeiKlick();
        attrappe->Meldungen.clear();
        attrappe->Meldungsantworten = std::move(antworten);
        fenster->Schliessen();
    };
    zuordnenUndSchliessen({mrYes, mrNo});
    EXPECT_TRUE(fenster->Sichtbar());
    EXPECT_EQ(Lesen(skript), vonHand);
    EXPECT_FALSE(fs::exists(Firma / "Taxonomie-ALT.skt"));
    EXPECT_EQ(Zeilen(*fenster->ZugeordnetHakenliste), (std::vector<std::string>{"K 1000  Kasse"}));
    attrappe->Meldungen.clear();
    attrappe->Meldungsantworten = {mrYes, mrYes};
    fenster->Schliessen();
    EXPECT_FALSE(fenster->Sichtbar());
    EXPECT_EQ(Lesen(Firma / "Taxonomie-ALT.skt"), vonHand);
    const std::string erste = Lesen(skript);
    EXPECT_NE(erste.find("***Konto 1000\r\n"), std::string::npos) << erste;

    // Saved again by the view, twice: no question about the file, the hand version stays,
    // and the view's own earlier version takes the next name.
    std::string vorige = erste;
    for (const std::vector<std::int32_t>& zeilen : {std::vector<std::int32_t>{0, 1}, std::vector<std::int32_t>{1}}) {
        SCOPED_TRACE(zeilen.size());
        Oeffnen(false);
        Waehlen(6);
        for (std::int32_t z : zeilen) fenster->NichtZugeordnetHakenliste->MarkierungVomBenutzer(z, true);
        fenster->AuswaehlenKnopf->BeiKlick();
        attrappe->Meldungen.clear();
        attrappe->Meldungsantworten = {mrYes};
        fenster->Schliessen();
        EXPECT_FALSE(fenster->Sichtbar());
        for (const std::string& m : Meldungstexte()) EXPECT_EQ(m.find("Die Datei"), std::string::npos) << m;
        EXPECT_EQ(Lesen(Firma / "Taxonomie-ALT.skt"), vonHand);
        EXPECT_EQ(Lesen(Firma / "Taxonomie-ALT2.skt"), vorige);
        EXPECT_NE(Lesen(skript), vorige);
        vorige = Lesen(skript);
    }
    EXPECT_NE(vorige.find("***Konto 1200\r\n"), std::string::npos) << vorige;
    EXPECT_FALSE(fs::exists(Firma / "Taxonomie-ALT3.skt"));
}

// A line marked by a click, without a check mark, is chosen as a list's selection is;
// checked lines go before it, and a marked line in each list is the "only one list"
// message.
TEST_F(Taxonomieansicht, MarkierteZeileOhneHakenWirdZugeordnet) {
    Oeffnen(false);
    Waehlen(6);
    fenster->NichtZugeordnetHakenliste->AuswahlVomBenutzer(1);
    fenster->AuswaehlenKnopf->BeiKlick();
    EXPECT_EQ(Zeilen(*fenster->ZugeordnetHakenliste), (std::vector<std::string>{"1200  Bank"}));
    EXPECT_EQ(Zeilen(*fenster->NichtZugeordnetHakenliste), (std::vector<std::string>{"K 1000  Kasse"}));
    EXPECT_TRUE(Meldungstexte().empty());

    // The bank marked above, the cash box checked below: the check mark decides.
    fenster->ZugeordnetHakenliste->AuswahlVomBenutzer(0);
    fenster->NichtZugeordnetHakenliste->MarkierungVomBenutzer(0, true);
    fenster->AuswaehlenKnopf->BeiKlick();
    EXPECT_EQ(Zeilen(*fenster->ZugeordnetHakenliste), (std::vector<std::string>{"K 1000  Kasse", "1200  Bank"}));
    EXPECT_TRUE(Zeilen(*fenster->NichtZugeordnetHakenliste).empty());
    EXPECT_TRUE(Meldungstexte().empty());

    // The bank back down by its marked line; then a marked line in each list.
    fenster->ZugeordnetHakenliste->AuswahlVomBenutzer(1);
    fenster->AuswaehlenKnopf->BeiKlick();
    EXPECT_EQ(Zeilen(*fenster->NichtZugeordnetHakenliste), (std::vector<std::string>{"1200  Bank"}));
    fenster->ZugeordnetHakenliste->AuswahlVomBenutzer(0);
    fenster->NichtZugeordnetHakenliste->AuswahlVomBenutzer(0);
    fenster->AuswaehlenKnopf->BeiKlick();
    EXPECT_EQ(Zeilen(*fenster->ZugeordnetHakenliste), (std::vector<std::string>{"K 1000  Kasse"}));
    EXPECT_EQ(Meldungstexte(),
              std::vector<std::string>{"Bitte nur entweder in der unteren oder in der oberen Liste Konten ausw\xE4hlen!"});
}

TEST_F(Taxonomieansicht, FehlgeschlagenesSpeichernLaesstDieAnsichtOffen) {
    Oeffnen(true);
    skript = Firma / "verz" / "Taxonomie.skt";
    fs::create_directories(skript);  // a directory in the way
    attrappe->Meldungsantworten = {mrYes};
    fenster->Schliessen();
    EXPECT_TRUE(fenster->Sichtbar());
    const auto m = Meldungstexte();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1], "Datei " + skript.string() + " konnte nicht geschrieben werden.");
    EXPECT_EQ(fenster->M.T.Item(6).Eigene, 2);
    EXPECT_EQ(geschlossen, 0);
    // Answered "Nein": the view closes without writing.
    attrappe->Meldungsantworten = {mrNo};
    fenster->Schliessen();
    EXPECT_FALSE(fenster->Sichtbar());
    EXPECT_EQ(geschlossen, 1);
}

TEST_F(Taxonomieansicht, SpeichernWaehrendEinesJobsWirdAbgelehnt) {
    Oeffnen(true);
    job = true;
    fenster->Schliessen();
    EXPECT_TRUE(fenster->Sichtbar());
    EXPECT_EQ(Meldungstexte(), std::vector<std::string>{VerarbeitungLaeuftText});
    job = false;
    attrappe->Meldungsantworten = {mrNo};
    fenster->Schliessen();
    EXPECT_FALSE(fenster->Sichtbar());
}

TEST_F(Taxonomieansicht, KommentarSchreibenLeerenUndNeuLaden) {
    Oeffnen(true);
    Waehlen(4);
    EXPECT_TRUE(fenster->KommentarMemo->Sichtbar());
    EXPECT_EQ(TextAusUtf8(fenster->KommentarMemo->Zeilen.at(0)), "bislang kein Anhang (Fu\xDFnote) definiert");
    EXPECT_FALSE(fenster->KommentarGeladen);
    const std::int32_t klein = fenster->KommentarMemo->Hoehe();
    fenster->KommentarMemo->BeiKlick();
    EXPECT_TRUE(fenster->KommentarGeladen);
    EXPECT_GT(fenster->KommentarMemo->Hoehe(), klein);
    fenster->KommentarMemo->TextVomBenutzer("<p>Maschinen</p>\n<p>zweite</p>");
    Waehlen(6);  // leaving the item saves its comment
    const fs::path datei = Firma / "Ausgabe" / "footnotes-txt" / "bs.ass.fixAss.tan.txt";
    EXPECT_EQ(Lesen(datei), "<p>Maschinen</p>\r\n<p>zweite</p>");
    Waehlen(4);
    EXPECT_TRUE(fenster->KommentarGeladen);
    EXPECT_EQ(fenster->KommentarMemo->Zeilen, (std::vector<std::string>{"<p>Maschinen</p>", "<p>zweite</p>"}));
    // Emptied: a beep, and the file stays.
    fenster->KommentarMemo->TextVomBenutzer("");
    attrappe->Pieptoene.clear();
    Waehlen(6);
    EXPECT_EQ(attrappe->Pieptoene, (std::vector<std::pair<std::int32_t, std::int32_t>>{{100, 100}}));
    EXPECT_EQ(Lesen(datei), "<p>Maschinen</p>\r\n<p>zweite</p>");
    // Saved in an editor: code 153 reloads the memo of the item whose file it was.
    Waehlen(4);
    std::ofstream(datei, std::ios::binary) << "neu";
    fenster->FussnoteNeuLaden((Firma / "Ausgabe" / "footnotes-txt" / "andere.txt").string());
    EXPECT_EQ(fenster->KommentarMemo->Zeilen.at(0), "<p>Maschinen</p>");
    fenster->FussnoteNeuLaden(datei.string());
    EXPECT_EQ(fenster->KommentarMemo->Zeilen, std::vector<std::string>{"neu"});
    fenster->KommentarMemo->BeiDoppelklick();
    EXPECT_EQ(geoeffnet, std::vector<std::string>{datei.string()});
}

// Tabbing into the memo prepares it as a click does, so that a comment typed without
// the mouse is saved when the user moves on; a memo that already holds a comment keeps it.
TEST_F(Taxonomieansicht, KommentarPerTastaturWirdGespeichert) {
    Oeffnen(true);
    Waehlen(4);
    ASSERT_TRUE(fenster->KommentarMemo->Sichtbar());
    fenster->KommentarMemo->FokusSetzen();
    EXPECT_TRUE(fenster->KommentarGeladen);
    EXPECT_TRUE(fenster->KommentarMemo->Zeilen.empty());
    fenster->KommentarMemo->TextVomBenutzer("<p>Anlagen</p>");
    Waehlen(6);
    const fs::path datei = Firma / "Ausgabe" / "footnotes-txt" / "bs.ass.fixAss.tan.txt";
    EXPECT_EQ(Lesen(datei), "<p>Anlagen</p>");
    fenster->KontenmengenBaum->FokusSetzen();
    Waehlen(4);
    fenster->KommentarMemo->FokusSetzen();
    EXPECT_EQ(fenster->KommentarMemo->Zeilen, std::vector<std::string>{"<p>Anlagen</p>"});
}

TEST_F(Taxonomieansicht, SuchfeldUndWeitersuchen) {
    Oeffnen(true);
    fenster->UebersichtKnopf->BeiKlick();
    EXPECT_EQ(attrappe->Pieptoene, (std::vector<std::pair<std::int32_t, std::int32_t>>{{100, 300}}));
    fenster->SchnelleingabeFeld->TextVomBenutzer("1200");
    EXPECT_EQ(fenster->KontenmengenBaum->Auswahl(), 6);
    EXPECT_EQ(Zeilen(*fenster->ZugeordnetHakenliste), (std::vector<std::string>{"K 1000  Kasse", "1200  Bank"}));
    fenster->UebersichtKnopf->BeiKlick();
    EXPECT_EQ(fenster->KontenmengenBaum->Auswahl(), 9);
    fenster->SchnelleingabeFeld->TextVomBenutzer("bank*KASSE");
    EXPECT_EQ(fenster->KontenmengenBaum->Auswahl(), 6);
    fenster->SchnelleingabeFeld->TextVomBenutzer("!TaxVergleich");
    EXPECT_TRUE(fs::exists(Firma / "TAXVERGLEICH.TXT"));
    EXPECT_EQ(fenster->KontenmengenBaum->Auswahl(), 6);
}

TEST_F(Taxonomieansicht, LayoutMitUndOhneKommentar) {
    Oeffnen(true);
    EXPECT_EQ(test::LayoutPruefen(*fenster), std::vector<std::string>{});
    Waehlen(6);
    fenster->KommentarMemo->BeiKlick();
    ASSERT_TRUE(fenster->KommentarMemo->Sichtbar());
    EXPECT_EQ(test::LayoutPruefen(*fenster), std::vector<std::string>{});
    attrappe->Skalierung = 2;
    fenster->TaxonomieLayout();  // the new metrics, as a change of scale lays out again
    EXPECT_EQ(test::LayoutPruefen(*fenster), std::vector<std::string>{});
    attrappe->Meldungsantworten = {mrNo};
}

}  // namespace
}  // namespace km
