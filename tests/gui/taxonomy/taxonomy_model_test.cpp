// The taxonomy view's model: the candidate lists by the item's code and the unions of
// the kinds, moving accounts with the counts following, the caption, the explanation's
// lines, the search with its parts and account look-up, the checks after saving and
// the comment files.
#include "gui/taxonomy/taxonomy_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/firm_fixture.h"
#include "taxonomy_fixture.h"

namespace km {
namespace {

namespace fs = std::filesystem;
using Liste = std::vector<std::int32_t>;

tTaxonomiemodell Modell(bool mitZuordnungen, const std::string& tabelle = taxtest::Tabelle()) {
    tTaxonomiemodell m;
    auto d = taxtest::Kontenplan();
    if (!mitZuordnungen) d->Benutzermengen.clear();
    m.T.Daten = d;
    TaxonomieEinlesen(m.T, tabelle, nullptr);
    return m;
}

Liste Unten(tTaxonomiemodell& m, std::int32_t knoten) {
    m.Aktuell = knoten;
    return m.UntereListe();
}

TEST(Taxonomiemodell, KandidatenNachDemCodeOhneDieSchonZugeordnetenIhrerArt) {
    tTaxonomiemodell m = Modell(false);
    // Account 8 is a clearing account and never listed.
    EXPECT_EQ(Unten(m, 4), (Liste{1}));              // bs.ass.fixAss.tan: fixed assets
    EXPECT_EQ(Unten(m, 6), (Liste{2, 3}));           // bs.ass.currAss.cash: current assets
    EXPECT_EQ(Unten(m, 2), (Liste{1, 2, 3}));        // bs.ass: the assets side
    EXPECT_EQ(Unten(m, 9), (Liste{3, 4}));           // bs.eqLiab.liab.bank: liabilities
    EXPECT_EQ(Unten(m, 7), (Liste{3, 4, 5}));        // bs.eqLiab: the other side
    EXPECT_EQ(Unten(m, 1), (Liste{1, 2, 3, 3, 4, 5}));  // bs: both sides
    EXPECT_EQ(Unten(m, 11), (Liste{6, 7}));          // is.*: profit and loss
    EXPECT_FALSE(m.T.Geaendert);

    // Assigning the bank to the fixed... to the cash item takes it out of every other
    // asset list but leaves it to the liabilities.
    m.Aktuell = 6;
    m.Zuordnen({3}, true);
    EXPECT_TRUE(m.T.Geaendert);
    EXPECT_EQ(m.ObereListe(), (Liste{3}));
    EXPECT_EQ(m.UntereListe(), (Liste{2}));
    EXPECT_EQ(Unten(m, 2), (Liste{1, 2}));
    EXPECT_EQ(Unten(m, 9), (Liste{3, 4}));
    EXPECT_EQ(Unten(m, 7), (Liste{3, 4, 5}));
    // The counts follow up the tree; the top-level item stays uncounted.
    EXPECT_EQ(m.T.Item(6).Gesamt, 1);
    EXPECT_EQ(m.T.Item(5).Gesamt, 1);
    EXPECT_EQ(m.T.Item(2).Gesamt, 1);
    EXPECT_EQ(m.T.Item(1).Gesamt, 0);
    EXPECT_EQ(m.T.Knotendaten(2).Text, "(1) Aktiva");
    m.Aktuell = 6;
    EXPECT_EQ(m.Ueberschrift(), "E-Bilanz Taxonomie-Dialog - Saldo Taxonomie-Kontenmenge: 200,00 H");
    // Taken away again: back in the lists, the counts at 0.
    m.Zuordnen({3}, false);
    EXPECT_EQ(Unten(m, 2), (Liste{1, 2, 3}));
    EXPECT_EQ(m.T.Item(2).Gesamt, 0);
    EXPECT_EQ(m.T.Knotendaten(2).Text, "Aktiva");
    m.Aktuell = 6;
    EXPECT_EQ(m.Ueberschrift(), "E-Bilanz Taxonomie-Dialog (Kleine Taxonomie 1.0)");
}

TEST(Taxonomiemodell, BvvUndGuvKontenBleibenInDenAnderenListenIhrerArt) {
    const std::string tabelle = std::string(
        "T\r\nK\r\nBVV;Steuerlicher Betriebsvermögensvergleich;B;;\r\n"
        "BVV.profitLoss.a;Steuerlicher Betriebsvermögensvergleich;A;;\r\n"
        "BVV.profitLoss.b;Steuerlicher Betriebsvermögensvergleich;B;;\r\n"
        "is;Gewinn- und Verlustrechnung;GuV;;\r\nis.a;Gewinn- und Verlustrechnung;A;;\r\n"
        "is.b;Gewinn- und Verlustrechnung;B;;\r\n"_cp);
    tTaxonomiemodell m = Modell(false, tabelle);
    ASSERT_EQ(m.T.Anzahl(), 6);
    m.Aktuell = 2;
    m.Zuordnen({2}, true);
    EXPECT_EQ(Unten(m, 3), (Liste{1, 2, 3, 4, 5, 6, 7}));
    m.Aktuell = 5;
    m.Zuordnen({6}, true);
    EXPECT_EQ(Unten(m, 6), (Liste{7}));
}

TEST(Taxonomiemodell, FilterUndNurBebuchteKonten) {
    tTaxonomiemodell m = Modell(true);
    m.Aktuell = 6;
    m.Filter = "KAS";
    EXPECT_EQ(m.ObereListe(), (Liste{2}));
    EXPECT_EQ(m.KontoAuswahltext(2), "K 1000  Kasse");
    auto d = std::make_shared<tKontenwahlDaten>(*m.T.Daten);
    d->BuchungenGeladen = true;
    d->Mengen[Menge::BEBUCHTEKONTEN][4] = true;
    m.T.Daten = d;
    m.NurBebuchte = true;
    EXPECT_TRUE(m.KontoRelevant(4));
    EXPECT_FALSE(m.KontoRelevant(5));
    EXPECT_EQ(Unten(m, 7), (Liste{4}));
}

TEST(Taxonomiemodell, ErklaerungUmbrechen) {
    const std::string lang = std::string(94, 'a') + " bb c " + std::string(300, 'x');
    const auto z = DokumentationUmbrechen("eins\r\nzwei " + lang);
    ASSERT_EQ(z.size(), 4u);
    EXPECT_EQ(z[0], "eins\n");
    // The blank after 99 characters goes on; the one after 102 ends the line.
    EXPECT_EQ(z[1], "zwei " + std::string(94, 'a') + " bb ");
    EXPECT_EQ(z[2], "c " + std::string(253, 'x'));
    EXPECT_EQ(z[3], std::string(47, 'x'));
    tTaxonomiemodell m = Modell(true);
    m.Aktuell = 6;
    EXPECT_EQ(m.Erklaerung(), std::vector<std::string>{"bs.ass.currAss.cash: Doku (Bemerkung) Quellen: Q1Q2"});
}

TEST(Taxonomiemodell, Suchen) {
    tTaxonomiemodell m = Modell(true);
    struct Fall {
        std::int32_t start;
        const char* text;
        std::int32_t knoten;
    };
    const Fall faelle[] = {
        {0, "kasse*BANK", 6},   {0, "bank*Kasse", 6},  {0, "*kasse*", 6},    {0, "**kasse", 0},
        {0, ":K", 6},           {0, "K", 0},           {0, "G", 10},         {0, "1200", 6},
        {6, "1200", 9},         {9, "1200", 0},        {0, "bs.eqLiab", 7},  {0, "BS.EQLIAB.L", 8},
        {0, "(3", 2},           {0, "umsatz", 0},      {0, "(1) umsatz", 11}, {0, "kasse*post", 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const tTaxSuche s = m.EBilanzSuchenVon(f.start, f.text);
        EXPECT_EQ(s.Befehl, tTaxBefehl::Keiner);
        EXPECT_EQ(s.Knoten, f.knoten);
    }
    EXPECT_EQ(m.EBilanzSuchenVon(0, "!taxvergleich").Befehl, tTaxBefehl::TaxVergleich);
    EXPECT_EQ(m.EBilanzSuchenVon(0, "!TaxBezeichnerListe").Befehl, tTaxBefehl::BezeichnerListe);
    EXPECT_EQ(m.EBilanzSuchenVon(0, "!taxonomiesktmitbez").Befehl, tTaxBefehl::SktMitBezeichner);
}

TEST(Taxonomiemodell, MehrAlsDreissigTeileBleibenImDreissigsten) {
    tTaxonomiemodell m = Modell(false, "T\r\nK\r\nbs;Bilanz;AB;;\r\nbs.x;Bilanz;A*B;;\r\n");
    std::string text;
    for (int i = 0; i < 29; ++i) text += "a*";
    // 29 parts "A", and the 30th keeps the rest "A*B": only the item that holds "A*B".
    EXPECT_EQ(m.EBilanzSuchenVon(0, text + "a*b").Knoten, 2);
    // 30 parts in all: every node with an A and a B.
    EXPECT_EQ(m.EBilanzSuchenVon(0, "a*b").Knoten, 1);
}

TEST(Taxonomiemodell, PruefungenNachDemSpeichern) {
    tTaxonomiemodell m = Modell(true);
    const tTaxPruefung p = m.PruefungenNachSpeichern();
    EXPECT_TRUE(p.Unvollstaendig);
    const std::vector<std::string> erwartet = {
        "Konto 1600, 0800 ist im Kontplan.txt, nicht jedoch bei der Taxonomie unter Passiva aufgef\xFChrt.",
        "Konto 4900 ist im Kontplan.txt unter Erfolgskonten (Aufwand oder Ertrag), nicht jedoch bei der Taxonomie "
        "als GuV-Konto aufgef\xFChrt.",
        "Konten, die je nach Saldo in der Bilanz in der Aktiva als auch in der Passiva stehen k\xF6nnen, m\xFCssen "
        "zweimal zugeordnet werden."};
    EXPECT_EQ(p.Fehlerzeilen, erwartet);
    EXPECT_TRUE(p.Zuordnungsfehler);

    // Everything assigned where it belongs, one account on a main group with sub-items.
    m.Aktuell = 9;
    m.Zuordnen({4}, true);
    m.Aktuell = 8;
    m.Zuordnen({5}, true);
    m.Aktuell = 11;
    m.Zuordnen({7}, true);
    const tTaxPruefung q = m.PruefungenNachSpeichern();
    EXPECT_FALSE(q.Unvollstaendig);
    ASSERT_EQ(q.Fehlerzeilen.size(), 1u) << q.Fehlerzeilen[0];
    EXPECT_EQ(q.Fehlerzeilen[0].rfind("((3!!!) Verbindlichkeiten) Seit Taxonomie 6.2 ist es nicht mehr erlaubt", 0), 0u);
    EXPECT_TRUE(q.Zuordnungsfehler);
    EXPECT_TRUE(m.KontenZugeordnet(m.T.Vordefiniert(Menge::ERFOLGSKONTEN), tezk::ezkGUV));
    EXPECT_FALSE(m.KontenZugeordnet(m.T.Vordefiniert(Menge::ERFOLGSKONTEN), tezk::ezkNull));
}

class TaxonomieKommentare : public test::FirmaTest {};

TEST_F(TaxonomieKommentare, LeererTextSchreibtNichtsUndDasVerzeichnisEntstehtEineEbeneTief) {
    const std::string datei = (Firma / "Ausgabe" / "footnotes-txt" / "bs.ass.txt").string();
    fs::create_directories(Firma / "Ausgabe");
    EXPECT_EQ(FussnoteSchreiben(datei, "<p>Anhang</p>"), tFussnotenErgebnis::Geschrieben);
    std::string text;
    ASSERT_TRUE(FussnoteLesen(datei, text));
    EXPECT_EQ(text, "<p>Anhang</p>");
    EXPECT_EQ(FussnoteSchreiben(datei, ""), tFussnotenErgebnis::Leer);
    ASSERT_TRUE(FussnoteLesen(datei, text));
    EXPECT_EQ(text, "<p>Anhang</p>");
    // Two missing levels: the one level made is not enough.
    EXPECT_EQ(FussnoteSchreiben((Firma / "a" / "b" / "c.txt").string(), "x"), tFussnotenErgebnis::Fehler);
    EXPECT_FALSE(FussnoteLesen((Firma / "fehlt.txt").string(), text));
}

}  // namespace
}  // namespace km
