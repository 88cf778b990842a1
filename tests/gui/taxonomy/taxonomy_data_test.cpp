// The taxonomy table's reader (records, skipped records, depths, documentation, the
// line ends, the limits), the counts and balances of the tree, the node texts with
// their DATEV marks, and the files written from the taxonomy.
#include "gui/taxonomy/taxonomy_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "support/firm_fixture.h"
#include "taxonomy_fixture.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged, so that line ends and code page characters can be compared. A file
// that cannot be opened gives an empty string, which is why absence is tested with fs::exists.
std::string Lesen(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The stream closes when the function returns, so the content is on disk before the code under
// test opens the file.
void Schreiben(const fs::path& p, const std::string& s) {
    std::ofstream f(p, std::ios::binary);
    f << s;
}

// The chart has to be in Daten before the table is read, because the reader takes the accounts,
// sets and balances for the counts from it. Lauf keeps its defaults; tests that need script names
// or the DATEV list build their own tTaxonomie.
tTaxonomie Gelesen(const std::string& tabelle, std::vector<std::string>* taxtext = nullptr) {
    tTaxonomie t;
    t.Daten = taxtest::Kontenplan();
    TaxonomieEinlesen(t, tabelle, taxtext);
    return t;
}

// The two lines in front of the records. They produce no node, so the tests can count just the
// records they append.
std::string Kopf() { return "Titel\r\nKopfzeile\r\n"; }

TEST(TaxonomieLesen, DerBaumDerKleinenTaxonomieMitZaehlungenUndSaldenVonHand) {
    tTaxonomie t = Gelesen(taxtest::Tabelle());
    EXPECT_EQ(t.Titel, "Kleine Taxonomie 1.0");
    ASSERT_EQ(t.Anzahl(), 11);
    // Positions count from 1, and a parent of 0 marks a top-level item. Eigene counts the accounts
    // assigned to the item itself, Gesamt adds those below it: bs.ass has 0 of its own and 1 + 2 =
    // 3 in total, and its balance is 1000 + 300 = 1300.
    struct Fall {
        std::int32_t pos;
        const char* code;
        std::int32_t ebene, eltern, gesamt, eigene;
        double saldo;
        const char* text;
    };
    // The bank (-200) is assigned to both sides: with its credit balance it counts
    // for the liabilities only. Top-level items are not summed up.
    const Fall faelle[] = {
        {1, "bs", 0, 0, 0, 0, 0.0, "Bilanz"},
        {2, "bs.ass", 1, 1, 3, 0, 1300.0, "(3) Aktiva"},
        {3, "bs.ass.fixAss", 2, 2, 1, 0, 1000.0, "(1) Anlageverm\xF6gen"},
        {4, "bs.ass.fixAss.tan", 3, 3, 1, 1, 1000.0, "(1) Sachanlagen"},
        {5, "bs.ass.currAss", 2, 2, 2, 0, 300.0, "(2) Umlaufverm\xF6gen"},
        {6, "bs.ass.currAss.cash", 3, 5, 2, 2, 300.0, "(2) Kasse und Bank"},
        {7, "bs.eqLiab", 1, 1, 1, 0, -200.0, "(1) Passiva"},
        {8, "bs.eqLiab.liab", 2, 7, 1, 0, -200.0, "(1) Verbindlichkeiten"},
        {9, "bs.eqLiab.liab.bank", 3, 8, 1, 1, -200.0, "(1) gegen\xFC" "ber Kreditinstituten"},
        {10, "is", 0, 0, 0, 0, 0.0, "GuV"},
        {11, "is.netIncome.sales", 1, 10, 1, 1, -1000.0, "(1) Umsatzerl\xF6se"},
    };
    // Item and Knotendaten are read with the same position, so this also checks that table entries
    // and tree nodes run in step. is.netIncome.sales has two dots but depth 1, because no
    // is.netIncome stands between it and is.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.code);
        EXPECT_EQ(t.Item(f.pos).Code, f.code);
        EXPECT_EQ(t.Knotendaten(f.pos).Ebene, f.ebene);
        EXPECT_EQ(t.Knotendaten(f.pos).Eltern, f.eltern);
        EXPECT_EQ(t.Item(f.pos).Gesamt, f.gesamt);
        EXPECT_EQ(t.Item(f.pos).Eigene, f.eigene);
        EXPECT_DOUBLE_EQ(t.Item(f.pos).Saldo, f.saldo);
        EXPECT_EQ(t.Knotendaten(f.pos).Text, f.text);
    }
    EXPECT_EQ(t.Item(3).Dokumentation, "Doku AV");
    EXPECT_EQ(t.Item(6).Dokumentation, "Doku (Bemerkung) Quellen: Q1Q2");
    EXPECT_EQ(t.Item(3).Berichtsteil, tBerichtsteil::btBilanz);
    EXPECT_EQ(t.Item(11).Berichtsteil, tBerichtsteil::btGuV);
    EXPECT_TRUE(t.ZuordnungenGeladen);
    // The unions of the kinds hold what the sets assigned.
    EXPECT_TRUE(t.In(t.Vereinigungsmenge(tezk::ezkAktiva), 3));
    // The second argument is the account's index in the chart, counted from 1. Index 3 is account
    // 1200, the bank, which is in the unions of both sides; index 2 is 1000, assigned to the
    // assets side alone; index 6 is 8400.
    EXPECT_TRUE(t.In(t.Vereinigungsmenge(tezk::ezkPassiva), 3));
    EXPECT_FALSE(t.In(t.Vereinigungsmenge(tezk::ezkPassiva), 2));
    EXPECT_TRUE(t.In(t.Vereinigungsmenge(tezk::ezkGUV), 6));
}

// The depth is the number of dots in the code, but at most one more than the depth of the node
// before it. bs.a.b.c.d.e has five dots and follows bs at depth 0, so it lands at depth 1. A
// skipped record leaves no gap in the positions.
TEST(TaxonomieLesen, SaetzeUndIhreEbenen) {
    struct Fall {
        const char* name;
        std::string saetze;
        std::vector<std::pair<std::string, std::int32_t>> erwartet;  // code, depth
    };
    // The second field is compared exactly: "bilanz" drops the record, "Bilanz" and
    // "Ergebnisverwendung" let it in. Most cases put a valid bs first, so a dropped record shows
    // as a smaller count; the last one reverses this and drops the record in front.
    const Fall faelle[] = {
        {"fixAss unter dem letzten Knoten der Tiefe 1",
         "bs;Bilanz;B;;\r\nbs.ass;Bilanz;A;;\r\nbs.ass.fixAss;Bilanz;AV;;Doku\r\n",
         {{"bs", 0}, {"bs.ass", 1}, {"bs.ass.fixAss", 2}}},
        {"kleines b im Berichtsteil", "bs;Bilanz;B;;\r\nbs.ass;bilanz;A;;\r\n", {{"bs", 0}}},
        {".comment trotz gueltigem Berichtsteil", "bs;Bilanz;B;;\r\nbs.comment;Bilanz;K;;\r\n", {{"bs", 0}}},
        {"die anderen drei Woerter",
         "bs;Bilanz;B;;\r\nbs.x.disclosure;Bilanz;K;;\r\nbs.description;Bilanz;K;;\r\nbs.Decision;Bilanz;K;;\r\n",
         {{"bs", 0}}},
        {"fuenf Punkte nach einem obersten Knoten", "bs;Bilanz;B;;\r\nbs.a.b.c.d.e;Bilanz;X;;\r\n",
         {{"bs", 0}, {"bs.a.b.c.d.e", 1}}},
        {"nur Zeilenvorschuebe", "bs;Bilanz;B;;\nbs.ass;Bilanz;A;;\nis;Ergebnisverwendung;E;;\n",
         {{"bs", 0}, {"bs.ass", 1}, {"is", 0}}},
        {"nur Wagenruecklaeufe", "bs;Bilanz;B;;\rbs.ass;Bilanz;A;;\r", {{"bs", 0}, {"bs.ass", 1}}},
        {"letzter Satz ohne Zeilenende", "bs;Bilanz;B;;\r\nbs.ass;Bilanz;A", {{"bs", 0}, {"bs.ass", 1}}},
        {"leerer Code", ";Bilanz;B;;\r\nbs;Bilanz;B;;\r\n", {{"bs", 0}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The header lines take the table's own line ends.
        const bool lf = f.saetze.find('\r') == std::string::npos;
        // The LF header goes to tables without any CR. The table with CR alone contains '\r' and
        // therefore gets the CR LF header, so the reader also has to cope with both kinds in one
        // text.
        tTaxonomie t = Gelesen((lf ? std::string("Titel\nKopf\n") : Kopf()) + f.saetze);
        // Has to stop on a wrong count, since the loop uses the position less one as an index into
        // the expected list.
        ASSERT_EQ(t.Anzahl(), static_cast<std::int32_t>(f.erwartet.size()));
        for (std::int32_t p = 1; p <= t.Anzahl(); ++p) {
            EXPECT_EQ(t.Item(p).Code, f.erwartet[static_cast<std::size_t>(p - 1)].first);
            EXPECT_EQ(t.Knotendaten(p).Ebene, f.erwartet[static_cast<std::size_t>(p - 1)].second);
        }
    }
}

TEST(TaxonomieLesen, GrenzenDerFelderUndDerTiefe) {
    // 26 levels deep: everything beyond level 20 sits at 20, under the last node of 19.
    std::string saetze;
    // Builds x, x.y, x.y.y and so on, with i dots in record i. The longest has 51 characters, well
    // under the 120 kept of a code, so the two limits do not mix.
    std::string code = "x";
    for (int i = 0; i <= 25; ++i) {
        saetze += code + ";Bilanz;E" + std::to_string(i) + ";;\r\n";
        code += ".y";
    }
    // Overlong fields are cut and the record stays: the label goes from 300 to 255 characters, the
    // documentation from 3000 to 2500 and the code of the next record from 130 to 120. That makes
    // 26 + 2 = 28 items.
    const std::string lang(3000, 'd');
    saetze += "lang;Bilanz;" + std::string(300, 'b') + ";" + std::string(100, 'r') + ";" + lang + "\r\n";
    saetze += std::string(130, 'c') + ";Bilanz;C;;\r\n";
    tTaxonomie t = Gelesen(Kopf() + saetze);
    ASSERT_EQ(t.Anzahl(), 28);
    // Position p holds p - 1 dots: positions 1 to 21 get depths 0 to 20, and 22 to 26 stay at 20.
    for (std::int32_t p = 1; p <= 26; ++p) EXPECT_EQ(t.Knotendaten(p).Ebene, std::min(p - 1, 20));
    // Position 20 is the last node of depth 19. All deeper records become its children instead of
    // hanging below one another.
    EXPECT_EQ(t.Knotendaten(21).Eltern, 20);
    EXPECT_EQ(t.Knotendaten(23).Eltern, 20);
    EXPECT_EQ(t.Knotendaten(26).Eltern, 20);
    EXPECT_EQ(t.Item(27).Dokumentation.size(), 2500u);
    EXPECT_EQ(t.Item(27).Bezeichner.size(), 255u);
    EXPECT_EQ(t.Item(28).Code.size(), 120u);
}

TEST(TaxonomieLesen, TaxtextZeilen) {
    std::vector<std::string> taxtext;
    // Four records, four outcomes: the valid one writes four lines and an empty one, .comment is
    // skipped silently, "bilanz" is reported as unknown, and an empty second field gives no line
    // at all. The returned tree is not needed here.
    Gelesen(Kopf() + "bs;Bilanz;B;;Doku\r\nbs.comment;Bilanz;K;;\r\nbs.x;bilanz;A;;\r\nbs.y;;A;;\r\n", &taxtext);
    const std::vector<std::string> erwartet = {"TaxName: bs", "Bezeichner: B", "Berichtsteil: Bilanz",
                                               "Dokumentation: Doku", "", "Unbekannter Berichtsteil: \"bilanz\""};
    EXPECT_EQ(taxtext, erwartet);
}

TEST(TaxonomieLesen, DatevMarkenNurMitDatevListe) {
    const std::string tabelle = Kopf() + "bs;Bilanz;B;;\r\nbs.ass;Bilanz;Aktiva;;\r\nbs.eqLiab;Bilanz;Passiva;;\r\n";
    tTaxonomie t;
    t.Daten = taxtest::Kontenplan();
    // bs.ass is not named itself but lies above the named bs.ass.fixAss, so it is marked as a
    // heading with ":". bs.eqLiab is named directly and gets "*". The named position need not be
    // in the table for its parents to be marked.
    t.Lauf.Taxonomienamen = {"bs.ass.fixAss", "bs.eqLiab"};
    t.Lauf.Datevliste = true;
    TaxonomieEinlesen(t, tabelle, nullptr);
    EXPECT_EQ(t.Knotendaten(2).Text, "Aktiva:");
    EXPECT_EQ(t.Knotendaten(3).Text, "*Passiva");
    EXPECT_EQ(t.Item(1).Datevtyp, ttmtyp::tmDatevUeberschrift);
    t.Lauf.Datevliste = false;
    // Reading again into the same object replaces the tree instead of appending to it, so
    // positions 2 and 3 still mean the same items.
    TaxonomieEinlesen(t, tabelle, nullptr);
    EXPECT_EQ(t.Knotendaten(2).Text, "Aktiva");
    EXPECT_EQ(t.Knotendaten(3).Text, "Passiva");
}

TEST(TaxonomieLesen, HauptgruppeMitEigenenKontenZeigtDreiAusrufezeichen) {
    tTaxonomie t = Gelesen(taxtest::Tabelle());
    // Account 1000 is already on the child item cash. It is counted again here, so the total rises
    // from 2 to 3, and the exclamation marks show that a group holds accounts of its own.
    t.Item(5).Konten[2] = true;  // cash also on bs.ass.currAss, a group with sub-items
    // Setting Konten changes neither counts nor text; the node shows the new state after this
    // call.
    AnzahlKontenOutlineNodeAktualisieren(t, 5);
    EXPECT_EQ(t.Knotendaten(5).Text, "(3!!!) Umlaufverm\xF6gen");
}

TEST(TaxonomieSkt, FuenfzehnKontenEineZeileSechzehnZweiZeilen) {
    // The chart is shared by pointer, so growing it here serves both passes, while the taxonomy in
    // the loop is new each time and starts without assignments from the pass before.
    auto d = taxtest::Kontenplan();
    const std::size_t n = 16;
    d->Kontenanzahl = static_cast<std::int32_t>(n);
    // Index 0 is unused, hence n + 1 entries. Numbers, sets, balances and user sets are all
    // indexed by the same account and must grow together, or an access to accounts 9 to 16 would
    // run past the end of one of them.
    d->Nummern.resize(n + 1);
    for (std::size_t k = 9; k <= n; ++k) d->Nummern[k] = std::to_string(5000 + k);
    for (auto& m : d->Mengen) m.resize(n + 1, false);
    d->Salden.resize(n + 1, 0.0);
    for (auto& b : d->Benutzermengen) b.Mitglieder.resize(n + 1, false);
    for (std::size_t anzahl : {15u, 16u}) {
        SCOPED_TRACE(anzahl);
        tTaxonomie t;
        t.Daten = d;
        TaxonomieEinlesen(t, Kopf() + "is;Gewinn- und Verlustrechnung;GuV;;\r\nis.a;Gewinn- und Verlustrechnung;A;;\r\n",
                          nullptr);
        // Assigns accounts 1 to anzahl. The script lists them in chart order and not by number, so
        // 0800 follows 1600. Eight given accounts and 5009 to 5015 fill the first line with
        // fifteen; 5016 moves to a "***weitere" line.
        for (std::size_t k = 1; k <= anzahl; ++k) t.Item(2).Konten[k] = true;
        std::string erwartet = "***Kontenmengen l\xF6schen\r\n***Konto 0420, 1000, 1200, 1600, 0800, 8400, 4900, 1360, "
                               "5009, 5010, 5011, 5012, 5013, 5014, 5015\r\n";
        if (anzahl == 16) erwartet += "***weitere 5016\r\n";
        // The label goes between the accounts and the assignment as a comment. bs and is type
        // items without accounts, here "is", get no block.
        erwartet += "//A\r\n***sind is.a\r\n";
        EXPECT_EQ(TaxonomieSktText(t), erwartet);
    }
}

class TaxonomieDateien : public test::FirmaTest {};

// A script the view did not write is replaced only after "Ja" and kept for good; one of
// the view's own is replaced without a question; a failed write keeps the old file.
TEST_F(TaxonomieDateien, SpeichernBehaeltDieVorigeDateiUndEinFehlerDasAlte) {
    tTaxonomie t = Gelesen(taxtest::Tabelle());
    const fs::path skt = Firma / "Taxonomie.skt";
    const std::string vonHand = "// von Hand\r\n***Konto 0420\r\n***sind bs.ass.fixAss.tan\r\n";
    Schreiben(skt, vonHand);
    std::vector<std::string> fragen;
    bool antwort = false;
    // Stands in for the question to the user: it records the text and returns antwort, which is
    // captured by reference and so can be switched between the calls.
    const auto ersetzen = [&](const std::string& frage) {
        fragen.push_back(frage);
        return antwort;
    };
    // With the answer "no" the result is Behalten, distinct from Fehler, and the script written by
    // hand stays as it was, byte for byte.
    EXPECT_EQ(TaxonomieSktSchreiben(t, skt.string(), ersetzen), tSkriptSpeichern::Behalten);
    EXPECT_EQ(Lesen(skt), vonHand);
    ASSERT_EQ(fragen.size(), 1u);
    EXPECT_NE(fragen[0].find("Taxonomie-ALT.skt"), std::string::npos) << fragen[0];
    antwort = true;
    // With "yes" the old script moves to the name given in the question before the new text takes
    // its place, so both are on disk afterwards.
    ASSERT_EQ(TaxonomieSktSchreiben(t, skt.string(), ersetzen), tSkriptSpeichern::Geschrieben);
    EXPECT_EQ(Lesen(Firma / "Taxonomie-ALT.skt"), vonHand);
    const std::string neu = Lesen(skt);
    EXPECT_EQ(neu, TaxonomieSktText(t));
    EXPECT_NE(neu.find("***Konto 1000, 1200\r\n//Kasse und Bank\r\n***sind bs.ass.currAss.cash\r\n"), std::string::npos);
    // The view's own file: no question, nothing kept while the text is the same.
    fragen.clear();
    ASSERT_EQ(TaxonomieSktSchreiben(t, skt.string(), ersetzen), tSkriptSpeichern::Geschrieben);
    EXPECT_TRUE(fragen.empty());
    // Taxonomie-ALT.skt already exists from the replacement above, so a second kept copy would
    // need another name.
    EXPECT_FALSE(fs::exists(Firma / "Taxonomie-ALT2.skt"));
    // A target that cannot be written: an error, and nothing of it is left behind.
    EXPECT_EQ(TaxonomieSktSchreiben(t, (Firma / "fehlt" / "Taxonomie.skt").string(), ersetzen),
              tSkriptSpeichern::Fehler);
    EXPECT_FALSE(fs::exists(Firma / "fehlt"));
    // A directory under the target's name makes the write fail whatever rights the user has.
    // antwort is still true, so the failure cannot come from a refused question, and the check
    // below shows that no kept copy was made.
    fs::create_directories(Firma / "verz" / "Taxonomie.skt");
    EXPECT_EQ(TaxonomieSktSchreiben(t, (Firma / "verz" / "Taxonomie.skt").string(), ersetzen),
              tSkriptSpeichern::Fehler);
    EXPECT_FALSE(fs::exists(Firma / "verz" / "Taxonomie-ALT.skt"));
}

TEST_F(TaxonomieDateien, TabelleAusDemErstenVerzeichnisDasSieHat) {
    tTaxonomie t;
    t.Daten = taxtest::Kontenplan();
    fs::create_directories(Firma / "jahr");
    fs::create_directories(Firma / "prog");
    Schreiben(Firma / "prog" / "TAXONOMIE.CSV", taxtest::Tabelle());
    // The folders are tried in the order given. jahr exists but holds no table, so the one in prog
    // is used, and passing over the first folder gives no message.
    EXPECT_TRUE(TaxonomieLaden(t, std::vector<std::string>{(Firma / "jahr").string(), (Firma / "prog").string()}, false));
    EXPECT_EQ(t.Anzahl(), 11);
    EXPECT_TRUE(t.Meldungen.empty());
    fs::remove(Firma / "prog" / "TAXONOMIE.CSV");
    EXPECT_FALSE(TaxonomieLaden(t, std::vector<std::string>{(Firma / "jahr").string(), (Firma / "prog").string()}, false));
    // A failed load also drops the tree of the load before, so the view cannot go on showing a
    // table that is gone.
    EXPECT_EQ(t.Anzahl(), 0);
    ASSERT_EQ(t.Meldungen.size(), 1u);
    EXPECT_EQ(t.Meldungen[0].rfind("Es wird eine Datei TAXONOMIE.CSV im Jahresverzeichnis", 0), 0u);
    // With the switch: TAXTEXT.TXT beside, and the message first.
    Schreiben(Firma / "jahr" / "taxonomie.csv", Kopf() + "bs;Bilanz;B;;D\r\n");
    EXPECT_TRUE(TaxonomieLaden(t, {(Firma / "jahr").string()}, true, (Firma / "TAXTEXT.TXT").string()));
    // The whole list is compared: the message from the failed load has gone, so TaxonomieLaden
    // starts with an empty list. The table was found under its lower-case name.
    EXPECT_EQ(t.Meldungen, std::vector<std::string>{"Datei TAXTEXT.TXT wird geschrieben"});
    EXPECT_EQ(Lesen(Firma / "TAXTEXT.TXT"),
              "TaxName: bs\r\nBezeichner: B\r\nBerichtsteil: Bilanz\r\nDokumentation: D\r\n\r\n");
}

TEST_F(TaxonomieDateien, VergleichBezeichnerlisteUndSkriptMitBezeichnern) {
    tTaxonomie t;
    t.Daten = taxtest::Kontenplan();
    // One name is in both places, one in the script alone. bs.ass therefore appears in neither
    // block, bs.fremd in the first, and bs and bs.eqLiab in the second. The comparison uses this
    // list; no Taxonomie.skt exists in the folder yet.
    t.Lauf.Taxonomienamen = {"bs.ass", "bs.fremd"};
    TaxonomieEinlesen(t, Kopf() + "bs;Bilanz;Bilanz;;\r\nbs.ass;Bilanz;Aktiva;;\r\nbs.eqLiab;Bilanz;Passiva;;\r\n",
                      nullptr);
    ASSERT_TRUE(EBilanzTaxVergleich(t, Firma.string()));
    EXPECT_EQ(Lesen(Firma / "TAXVERGLEICH.TXT"),
              "---------in Skript vorhanden, in Taxonomie.csv nicht vorhanden------------\r\nbs.fremd\r\n\r\n"
              "-------in Taxonomie.csv vorhanden, in Taxonomie.skt nicht vorhanden-------\r\nbs\r\nbs.eqLiab\r\n");
    ASSERT_TRUE(EBilanzBezeichnerListe(t, Firma.string()));
    // Labels are indented by two blanks per depth.
    EXPECT_EQ(Lesen(Firma / "TAXBEZEICHNERLISTE.TXT"), "Bilanz\r\n  Aktiva\r\n  Passiva\r\n");
    // Without TAXONOMIE.SKT: a message, nothing written.
    EXPECT_FALSE(TaxonomieSktMitBezeichner(t, Firma.string()));
    EXPECT_FALSE(fs::exists(Firma / "Taxonomie-Bez.skt"));
    t.Meldungen.clear();
    // Covers the label search: "SIND" in capitals and blanks after the name still match and are
    // copied unchanged, bs.weg between IF and ENDE gets neither label nor message, and bs.fehlt
    // after the block is reported.
    Schreiben(Firma / "Taxonomie.skt",
              "***Konto 1000\r\n***SIND bs.ass  \r\n***IF X\r\n***sind bs.weg\r\n***ENDE\r\n***sind bs.fehlt\r\n");
    // An unknown position does not make the call fail: the line is copied without a label and the
    // name goes into Meldungen.
    ASSERT_TRUE(TaxonomieSktMitBezeichner(t, Firma.string()));
    EXPECT_EQ(Lesen(Firma / "Taxonomie-Bez.skt"),
              "***Konto 1000\r\n//Aktiva\r\n***SIND bs.ass  \r\n***IF X\r\n***sind bs.weg\r\n***ENDE\r\n"
              "***sind bs.fehlt\r\n");
    EXPECT_EQ(t.Meldungen,
              std::vector<std::string>{"Skript-Taxonomieangabe \"bs.fehlt\" ist nicht in Taxonomie.CSV enthalten."});
}

TEST(TaxonomieFussnoten, DateinameUndDieAusnahmeFuerBs) {
    tTaxonomieData p;
    p.Code = "bs.ass";
    EXPECT_EQ(FussnotenDateiname("/a/Ausgabe", p), "/a/Ausgabe/footnotes-txt/bs.ass.txt");
    // The exception applies to the code "bs" as a whole; bs.ass above, which merely begins with
    // it, keeps its own name.
    p.Code = "bs";
    EXPECT_EQ(FussnotenDateiname("/a/Ausgabe", p), "/a/Ausgabe/footnotes-txt/nt.taxReport.txt");
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// The shipped table holds every position the sample firm's E-Bilanz script assigns, and
// its tree has the sets of that script where they belong.
TEST(TaxonomieBeispiel, DieMitgelieferteTabelleKenntAllePositionenDesBeispielskripts) {
    std::ifstream f(std::filesystem::path(KM_BEISPIELE) / ".." / "progdata" / "TAXONOMIE.CSV", std::ios::binary);
    const std::string tabelle{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    // An unreadable table would give an empty text, and the loop over its items at the end would
    // then pass without checking anything.
    ASSERT_FALSE(tabelle.empty());
    std::ifstream s(std::filesystem::path(KM_BEISPIELE) / "hinz-kunz" / "25" / "EBILANZ.SKT", std::ios::binary);
    std::vector<std::string> namen;
    for (std::string z; std::getline(s, z);) {
        // getline splits at LF and leaves the CR of a CR LF ending on the line. It has to go, or
        // the names would not match the codes of the table.
        if (!z.empty() && z.back() == '\r') z.pop_back();
        if (z.rfind("***SIND ", 0) == 0) namen.push_back(z.substr(8));
    }
    // Guards the comparison below: if the prefix matched no line, the list would be empty and so
    // would the block of unknown names, whatever the table holds.
    ASSERT_EQ(namen.size(), 25u);
    tTaxonomie t;
    t.Daten = taxtest::Kontenplan();
    t.Lauf.Taxonomienamen = namen;
    TaxonomieEinlesen(t, tabelle, nullptr);
    // No script name is missing from the table: the first block is empty.
    EXPECT_EQ(EBilanzTaxVergleichText(t).rfind(
                  "---------in Skript vorhanden, in Taxonomie.csv nicht vorhanden------------\r\n\r\n-------", 0),
              0u);
    for (std::int32_t p = 1; p <= t.Anzahl(); ++p) {
        EXPECT_EQ(t.Item(p).Code.find(".comment"), std::string::npos);
        // Every item hangs below the item whose code is its own without the last part.
        const std::string& code = t.Item(p).Code;
        // Cuts the code at its last dot to get the parent's code: bs.ass.fixAss must hang below
        // bs.ass. This is stricter than the reader, which also places codes whose parent is not in
        // the table.
        const auto punkt = code.rfind('.');
        if (punkt == std::string::npos) {
            EXPECT_EQ(t.Knotendaten(p).Eltern, 0) << code;
        } else {
            // Position 0 stands for "no parent" and is no item, so the test has to stop before
            // Item is called with it.
            ASSERT_GT(t.Knotendaten(p).Eltern, 0) << code;
            EXPECT_EQ(t.Item(t.Knotendaten(p).Eltern).Code, code.substr(0, punkt)) << code;
        }
    }
}

}  // namespace
}  // namespace km
