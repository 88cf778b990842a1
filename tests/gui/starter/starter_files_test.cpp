// The templates for opening balances, item lists, item definitions and budget: which
// accounts get lines, the widths of the leading blanks, the sample lines once per file,
// and the refusal while a run goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/text/code_pages.h"
#include "gui/bus.h"
#include "gui/starter/starter_files.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// Splits at CR LF and drops the terminators. An empty line stays as an empty string, so
// "a\r\n\r\nb\r\n" gives {"a", "", "b"}, and an empty text gives an empty vector. A tail without
// CR LF fails the test and is left out of the result.
std::vector<std::string> Zeilen(const std::string& text) {
    std::vector<std::string> r;
    std::size_t a = 0;
    while (a < text.size()) {
        const std::size_t e = text.find("\r\n", a);
        EXPECT_NE(e, std::string::npos) << "every line ends in CR LF";
        // EXPECT_NE reports but does not stop the function. Without this break, e + 2 would wrap
        // from npos to 1 and the loop could search from the same place for ever.
        if (e == std::string::npos) break;
        r.push_back(text.substr(a, e - a));
        a = e + 2;
    }
    return r;
}

// Fills just the four fields that appear in the output. The switches (Bestand, Liste, Aufwand and
// so on) are left to the test, since they decide which template an account gets into. A letter of
// 0 means the account has none, and a side of ' ' prints as a blank.
tStarterkonto Konto(char buchstabe, std::string nummer, std::string erkl, char seite) {
    tStarterkonto k;
    k.Buchstabe = static_cast<std::uint8_t>(buchstabe);
    k.Nummer = std::move(nummer);
    k.Erklaerung = std::move(erkl);
    k.Seite = seite;
    return k;
}

TEST(Starterdateien, AbTxtNurBestandskontenOhneUmsatzsteuerMitBreite) {
    tStarterdaten d;
    auto kasse = Konto('K', "1000", "Kasse", 'S');
    kasse.Bestand = true;
    auto vst = Konto('V', "1570", "Vorsteuer", 'S');
    // Bestand is set as well, so that Umsatzsteuer alone can be the reason why this account gets
    // no line.
    vst.Bestand = vst.Umsatzsteuer = true;
    auto ohne = Konto(0, "1800", "Privat", ' ');
    ohne.Bestand = true;
    auto aufwand = Konto('A', "4000", "Miete", ' ');
    d.Konten = {kasse, vst, ohne, aufwand};
    struct Fall {
        std::int32_t stellen;
        std::string pad;
    };
    // The padding is DMStellen less the three digits before the cents column, and not below zero:
    // 10 gives seven blanks, 4 gives one, 3 and 2 give none.
    for (const Fall& f : {Fall{10, "       "}, Fall{3, ""}, Fall{2, ""}, Fall{4, " "}}) {
        d.DMStellen = f.stellen;
        // An account without a letter still fills the letter's column, so 1800 starts at the same
        // place as 1000.
        EXPECT_EQ(Zeilen(AbTxtText(d)),
                  (std::vector<std::string>{TextAusUtf8("Anfangsbestände der Bestandskonten"),
                                            "K   1000   " + f.pad + "0,00 S  Kasse",
                                            "    1800   " + f.pad + "0,00    Privat"}))
            << "DMStellen " << f.stellen;
    }
}

TEST(Starterdateien, AbListeBeispielzeilenEinmalUndGegenstaende) {
    tStarterdaten d;
    auto inventar = Konto('I', "0400", "Inventar", 'S');
    inventar.Liste = true;
    // The first name holds a blank: the part after it comes out behind "//", while the one-word
    // "Tisch" gets no "//".
    inventar.Gegenstaende = {TextAusUtf8("Stuhl Bürostuhl"), "Tisch"};
    auto leer1 = Konto(0, "0410", "Leer eins", ' ');
    leer1.Liste = true;
    auto leer2 = Konto('L', "0420", "Leer zwei", 'H');
    leer2.Liste = true;
    // Stands between the two empty list accounts but has no Liste, so it must leave no block and
    // no blank lines between theirs.
    auto kein = Konto('K', "1000", "Kasse", 'S');
    d.Konten = {inventar, leer1, kein, leer2};
    d.DMStellen = 10;
    // "0,000" takes five places, so a width of 7 puts two blanks in front. With DMStellen 10 the
    // value gets one separating blank plus seven of padding. The second pass below, with 5 and 3,
    // leaves just the separator.
    d.Gegenstandsstellen = 7;
    const auto z = Zeilen(AbListeText(d));
    const std::vector<std::string> erwartet{
        "", "", TextAusUtf8("Anfangsbestände der Gegenstände (Inventar, offene Rechnungen usw.)"), "",
        TextAusUtf8("(Einbuchungsdatum), Stückzahl, Gesamtwert, Gegenstandsbezeichner, [ (Position), Afa-Info, "
                    "Einbuchungsbetrag virtuell, (real) ]"),
        "",
        "Konto I 0400 Inventar", "",
        "  0,000 S        0,00 S   Stuhl //" + TextAusUtf8("Bürostuhl"),
        "  0,000 S        0,00 S   Tisch",
        "", "",
        "Konto 0410 Leer eins", "",
        TextAusUtf8("****Beispiel: je Gegenstand eine Zeile mit Stückzahl, Gesamtwert und Bezeichner, so wie "
                    "die folgende ohne //."),
        "****optional kann am Zeilenanfang auch das erste Einbuchungsdatum TT.MM.JJ stehen.",
        "//  1,000          0,00     Gegenstand1",
        "", "",
        "Konto L 0420 Leer zwei", "",
        "", ""};
    EXPECT_EQ(z, erwartet);
    d.Gegenstandsstellen = 5;
    d.DMStellen = 3;
    EXPECT_EQ(Zeilen(AbListeText(d))[8], "0,000 S 0,00 S   Stuhl //" + TextAusUtf8("Bürostuhl"));
}

TEST(Starterdateien, GegListeUndBudget) {
    tStarterdaten d;
    d.DMStellen = 8;
    auto fix = Konto('F', "0400", "Fix", 'S');
    // A fixed-list account is a list account too; Fixliste then selects the other heading and the
    // note that the items are compulsory.
    fix.Liste = fix.Fixliste = true;
    auto frei = Konto(0, "0410", "Frei", ' ');
    frei.Liste = true;
    auto miete = Konto('M', "4000", "Miete", ' ');
    miete.Aufwand = true;
    auto erloes = Konto(0, "8000", "Erl", ' ');
    erloes.Ertrag = true;
    d.Konten = {fix, frei, miete, erloes};
    const auto g = Zeilen(GegListeText(d));
    // Stops here on a wrong count, because the checks below index up to 11. Both accounts take
    // five lines from heading to heading (5 to 10), and the two without Liste add nothing.
    ASSERT_EQ(g.size(), 15u);
    EXPECT_EQ(g[5], "Fixlistenkonto F 0400 Fix");
    EXPECT_EQ(g[6], TextAusUtf8("// verpflichtende Angabe aller Gegenstände"));
    EXPECT_EQ(g[10], "Listenkonto 0410 Frei");
    EXPECT_EQ(g[11], TextAusUtf8("// optionale Angabe von Gegenständen für Dropdownliste im Buchungsdialog beim Einbuchen"));
    // The same four accounts now sort by Aufwand and Ertrag: the expense block comes first, then
    // an empty line and the income block. The two list accounts have neither switch and do not
    // appear.
    EXPECT_EQ(Zeilen(BudgetText(d)),
              (std::vector<std::string>{TextAusUtf8("Budget-Limite der Aufwandskonten, abrufbar über [BUDGET] in Skripten"),
                                        TextAusUtf8("***** überflüssige Zeilen bitte löschen *****"),
                                        "M   4000        500,00   Miete", "",
                                        TextAusUtf8("*****Plansoll-Werte der Ertragskonten (ggfs. löschen)*****"),
                                        "    8000        500,00   Erl"}));
}

// Runs the writers against a real temporary folder, with the program around them replaced by the
// callbacks in U. The callbacks capture this and read Job and GegenstaendeOk when called, so a
// test can flip them after SetUp.
class StarterSchreiben : public ::testing::Test {
  protected:
    fs::path Wurzel;
    std::vector<std::pair<std::string, std::int32_t>> Meldungen;
    bool Job = false;
    bool GegenstaendeOk = true;
    tStarterumgebung U;

    void SetUp() override {
        // The process number keeps test processes running side by side out of each other's folder.
        // Tests within one process share the path, so TearDown has to empty it.
        Wurzel = fs::temp_directory_path() / ("km_starter_" + std::to_string(::getpid()));
        fs::create_directories(Wurzel);
        U.JobLaeuft = [this] { return Job; };
        U.Meldung = [this](const std::string& t, std::int32_t a) { Meldungen.emplace_back(t, a); };
        U.DatenLesen = [](tStarterdaten& d) {
            auto k = Konto('K', "1000", "Kasse", 'S');
            k.Bestand = k.Liste = true;
            d.Konten = {k};
            return true;
        };
        // Reads the accounts first, so with GegenstaendeOk false the failure comes from the items
        // and not from an empty account list.
        U.GegenstaendeLaden = [this](tStarterdaten& d) { return U.DatenLesen(d) && GegenstaendeOk; };
    }
    void TearDown() override { fs::remove_all(Wurzel); }
    std::string Name(const std::string& n) { return TextAusUtf8((Wurzel / n).string()); }
    // Binary mode keeps CR LF visible to the checks. A file that cannot be opened gives an empty
    // string.
    static std::string Lesen(const fs::path& p) {
        std::ifstream e(p, std::ios::binary);
        std::stringstream s;
        s << e.rdbuf();
        return s.str();
    }
};

TEST_F(StarterSchreiben, SchreibtUndMeldetDenHinweisNachAbTxt) {
    fs::create_directories(Wurzel / "25");
    ASSERT_TRUE(StarterdateiAnlegen(U, Name("25/AB.TXT")));
    EXPECT_NE(Lesen(Wurzel / "25" / "AB.TXT").find("K   1000          0,00 S  Kasse\r\n"), std::string::npos);
    ASSERT_EQ(Meldungen.size(), 1u);
    // The second value is the kind of message: 2 for this note, 1 for the errors in the test
    // below.
    EXPECT_EQ(Meldungen[0], std::make_pair(std::string(AbHinweis), 2));
    Meldungen.clear();
    // The lower-case name shows that the template is chosen without regard to case, while the file
    // keeps the spelling passed in.
    for (const char* n : {"BUDGET.TXT", "GEGLISTE.TXT", "25/abliste.txt"}) {
        EXPECT_TRUE(StarterdateiAnlegen(U, Name(n))) << n;
        EXPECT_TRUE(fs::exists(Wurzel / n)) << n;
    }
    EXPECT_TRUE(Meldungen.empty());
    // A name without a template gives false and creates no file.
    EXPECT_FALSE(StarterdateiAnlegen(U, Name("25/ABPOS.TXT")));
    EXPECT_FALSE(fs::exists(Wurzel / "25" / "ABPOS.TXT"));
}

TEST_F(StarterSchreiben, FehlerfaelleSchreibenNichts) {
    // A run going on: refused with the run's message, nothing written.
    Job = true;
    EXPECT_FALSE(StarterdateiAnlegen(U, Name("BUDGET.TXT")));
    EXPECT_FALSE(fs::exists(Wurzel / "BUDGET.TXT"));
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_EQ(Meldungen[0].first, VerarbeitungLaeuftText);
    Job = false;
    Meldungen.clear();

    // Item definitions not loadable.
    GegenstaendeOk = false;
    EXPECT_FALSE(AbListeAnlegen(U, Name("ABLISTE.TXT")));
    EXPECT_FALSE(fs::exists(Wurzel / "ABLISTE.TXT"));
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_EQ(Meldungen[0], std::make_pair(std::string("Fehler beim Laden der Gegenstandsdatei, ABLISTE konnte nicht "
                                                       "angelegt werden"),
                                           1));
    Meldungen.clear();

    // A folder that does not exist: the write error, no note.
    EXPECT_FALSE(StarterdateiAnlegen(U, Name("99/AB.TXT")));
    // A count of one also rules out AbHinweis after the failed write. GegenstaendeOk is still
    // false here, yet the error reported is the one from writing.
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_EQ(Meldungen[0], std::make_pair(" Fehler beim Schreiben der Datei " + Name("99/AB.TXT"), 1));
}

}  // namespace
}  // namespace km
