/*
 * Checks the table of link and index words at two levels. The first fixture fills an emptied table
 * by hand through VerweisEintragen and TeilwortAnhaengen and tests matching, lookup and ordering;
 * the second runs whole conversions and looks at the entries the collection pass has left. Entries
 * are addressed by their index in Verweise.Eintraege, with KeinEintrag for a failed lookup. A
 * lookup goes through a bucket chosen by VerweisHash and can be continued from a given place to
 * reach further entries for the same word. Both fixtures work on global state.
 */
#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "converter/run/conversion_run.h"
#include "converter/run/link_table.h"
#include "converter/run/run_state.h"
#include "converter/settings/converter_settings.h"
#include "converter_fixture.h"

namespace km {
namespace {

// Works on the table without a conversion; a test calls Leeren first to get a known state.
class KonverterVerweistabelleTest : public test::KonverterTest {
  protected:
    // Resets the run state first and empties the table last, when target and word endings are
    // already in place.
    void Leeren(const std::string& endungen) {
        LaufstandInitialisieren();
        Ziele() = tZiele{};
        Ziele().Ipf = true;
        IniDaten.Wortendungen = endungen;
        VerweistabelleLeeren();
    }
};

TEST_F(KonverterVerweistabelleTest, FaecherUndPassregel) {
    // Two-letter words share the fixed bucket 170. Longer ones use the low four bits of their
    // first and third characters: for Haus, H gives 8 and u gives 5, so 8 * 16 + 5 = 133. Upper
    // and lower case of a letter agree in these bits, and an ending added to such a word does not
    // change its bucket.
    EXPECT_EQ(VerweisHash("ab"), 170);
    EXPECT_EQ(VerweisHash("xy"), 170);
    EXPECT_EQ(VerweisHash("Haus"), VerweisHash("haus"));
    EXPECT_EQ(VerweisHash("Haus"), ((('H' & 15) << 4) + ('u' & 15)));

    struct tFall {
        const char* endungen;
        const char* eintrag;
        const char* schluessel;
        bool passt;
    };
    // The word in the text may be longer than the entry by a listed ending, never the other way
    // round: kette meets Ketten, ketten does not meet Kette. The ending en may share its e with
    // the entry, while n alone does not join the same pair. Apart from the first letter, case must
    // agree, so HAUS fails. Only the first row names its type; the others take it from there.
    for (const tFall& f : {
             tFall{"en", "kette", "Kette", true},
             {"en", "kette", "Ketten", true},
             {"en", "ketten", "Ketten", true},
             {"en", "ketten", "Kette", false},
             {"n", "kette", "Ketten", false},
             {"es en", "haus", "Hauses", true},
             {"en", "haus", "Hauses", false},
             {"en", "haus", "haus", true},
             {"en", "haus", "Haus", true},
             {"en", "haus", "HAUS", false},
             {"en", "haus", "", false},
             {"en", "aa", "aa", true},
             {"", "xyz", "xyzen", false},
             {"e  en", "kind", "Kinden", true},  // blanks only separate the endings
         }) {
        // Needed for each row, as every case brings its own endings.
        Leeren(f.endungen);
        EXPECT_EQ(WortPasst(f.eintrag, f.schluessel), f.passt) << f.endungen << " " << f.eintrag << " " << f.schluessel;
    }
}

TEST_F(KonverterVerweistabelleTest, EintragenSuchenUndVorziehen) {
    Leeren("en");
    const int haus = VerweisEintragen(false, "Haus", false, false, false);
    // A repeated word gets an entry of its own behind the first one but shares its Id.
    const int zweites = VerweisEintragen(false, "haus", false, false, false);
    // Wort holds the word with its first letter lowered, and Erstzeichen keeps that letter as
    // written, so the original spelling can be restored.
    EXPECT_EQ(Verweise.Eintraege[haus].Erstzeichen, 'H');
    EXPECT_EQ(Verweise.Eintraege[haus].Wort, "haus");
    EXPECT_EQ(Verweise.Eintraege[zweites].Id, Verweise.Eintraege[haus].Id);  // one word, one ID
    // -1 starts at the head of the bucket; passing NaechsteFachstelle of a hit continues behind
    // it.
    EXPECT_EQ(VerweisSuchen("Haus", -1, false), haus);
    EXPECT_EQ(VerweisSuchen("Haus", NaechsteFachstelle(haus), false), zweites);
    EXPECT_TRUE(WeitererVerweis("haus", haus));
    EXPECT_FALSE(WeitererVerweis("haus", zweites));

    // The third argument makes an entry index-only. VerweisSuchen returns it only if its own last
    // argument is true.
    const int nurIndex = VerweisEintragen(false, "Tisch", true, false, true);
    EXPECT_EQ(VerweisSuchen("Tisch", -1, false), KeinEintrag);  // index-only entries never link
    EXPECT_EQ(VerweisSuchen("Tisch", -1, true), nurIndex);

    // Without .IU only the first letter's case is ignored; with it the whole word's.
    VerweisEintragen(false, "HTML-Datei", false, false, false);
    EXPECT_EQ(VerweisSuchen("html-datei", -1, false), KeinEintrag);
    EXPECT_NE(VerweisSuchen("hTML-Datei", -1, false), KeinEintrag);
    // The flag applies to entries made while it is set, so it has to be cleared again before the
    // next ordinary word.
    Verweise.Kontext.OhneGrossschreibung = true;
    const int iu = VerweisEintragen(false, "Bahn-Hof", false, false, false);
    EXPECT_EQ(Verweise.Eintraege[iu].Wort, "bahn-hof");
    EXPECT_EQ(VerweisSuchen("BAHN-HOF", -1, false), iu);
    Verweise.Kontext.OhneGrossschreibung = false;

    // A phrase entered after the single word of the same start is met first.
    const int rote = VerweisEintragen(false, "rote", false, false, false);
    const int phrase = VerweisEintragen(false, "rote", false, false, false);
    // Takes no entry index: the word goes to the entry made last, so it must directly follow its
    // VerweisEintragen.
    TeilwortAnhaengen("Beete");
    // Swaps the contents, not the places: the phrase now sits at index rote and the bare word at
    // index phrase. The lookup meets the longer form first; otherwise the single word would hide
    // it.
    LaengerenVerweisVorziehen(phrase);
    ASSERT_EQ(Verweise.Eintraege[rote].Nachwoerter.size(), 1u);
    EXPECT_EQ(Verweise.Eintraege[rote].Nachwoerter[0].Wort, "beete");
    EXPECT_EQ(Verweise.Eintraege[rote].Nachwoerter[0].Erstzeichen, 'B');
    EXPECT_TRUE(Verweise.Eintraege[phrase].Nachwoerter.empty());
    EXPECT_EQ(TeilwortAnzahl(VerweisSuchen("rote", -1, false)), 1u);

    // File words are lowered wholly and kept apart.
    const int datei = VerweisEintragen(true, "Bild.GIF", false, false, true);
    EXPECT_EQ(DateiwortSuchen("BILD.gif"), datei);
    EXPECT_EQ(VerweisSuchen("Bild.GIF", -1, true), KeinEintrag);

    VerweisEintragen(false, "", false, false, false);
    EXPECT_TRUE(Senke.Enthaelt("Error in index word can occur program termination"));
}

TEST_F(KonverterVerweistabelleTest, ExterneEintraegeUndSeitenliste) {
    Leeren("");
    Verweise.Kontext.ExternModus = true;
    Verweise.Kontext.InterneVerweise = false;
    Verweise.Kontext.ExternesZiel = "hilfe.inf";
    // No panel ID is set yet, so the entry falls back to heading 1, is kept out of the index and
    // causes a message. Once PanelId is 42, that number takes the place of the heading.
    const int e = VerweisEintragen(false, "Fremd", false, false, false);
    EXPECT_EQ(Verweise.Eintraege[e].Ueberschrift, 1);
    EXPECT_TRUE(Verweise.Eintraege[e].NichtGelistet);
    EXPECT_TRUE(Verweise.Eintraege[e].Extern);
    EXPECT_TRUE(Senke.Enthaelt("external links: use .ID before .IN"));
    Verweise.Kontext.PanelId = 42;
    EXPECT_EQ(Verweise.Eintraege[VerweisEintragen(false, "Zweit", false, false, false)].Ueberschrift, 42);

    // Notes the entry as linked on the current page. With JedesVorkommenVerlinken the note is
    // ignored but not deleted; only SeitenverweiseLoeschen removes it.
    SeitenverweisMerken(e);
    EXPECT_TRUE(SchonVerlinkt(e));
    IniDaten.JedesVorkommenVerlinken = true;
    EXPECT_FALSE(SchonVerlinkt(e));
    IniDaten.JedesVorkommenVerlinken = false;
    SeitenverweiseLoeschen();
    EXPECT_FALSE(SchonVerlinkt(e));

    struct tZiel {
        const char* ziel;
        bool programm;
        bool hilfe;
    };
    // Only the part before the first blank counts, and case does not matter, so Edit.EXE with an
    // argument is a program. A web address ending in .com is not one.
    for (const tZiel& z : {tZiel{"C:/prog/Edit.EXE datei", true, false}, {"run.com", true, false},
                           {"http://www.x.com", false, false}, {"skript.cmd", true, false}, {"a.bat", true, false},
                           {"hilfe.HLP", false, true}, {"buch.inf", false, true}, {"text.txt", false, false}}) {
        EXPECT_EQ(ProgrammZiel(z.ziel), z.programm) << z.ziel;
        EXPECT_EQ(HilfedateiZiel(z.ziel), z.hilfe) << z.ziel;
    }
}

TEST_F(KonverterVerweistabelleTest, KopfwortUndRest) {
    Leeren("");
    // The fourth argument makes this a multi-word entry: its head is the last word, Meier, and the
    // rest is Hans Peter. Without it, as for rote Beete below, the first word is the head.
    const int m = VerweisEintragen(false, "Hans", false, true, false);
    TeilwortAnhaengen("Peter");
    TeilwortAnhaengen("Meier");
    EXPECT_EQ(Kopfwort(Verweise.Eintraege[m], true), "Meier");
    EXPECT_EQ(Resttext(Verweise.Eintraege[m], true), "Hans Peter");
    // With false the stored lower-case first letters are returned instead of the written ones.
    EXPECT_EQ(Resttext(Verweise.Eintraege[m], false), "hans peter");
    const int r = VerweisEintragen(false, "rote", false, false, false);
    TeilwortAnhaengen("Beete");
    EXPECT_EQ(Kopfwort(Verweise.Eintraege[r], true), "rote");
    EXPECT_EQ(Resttext(Verweise.Eintraege[r], true), "Beete");
    // Sort keys fold case and turn a hyphen into a blank, which sorts before the letters. Digits
    // become '[', the character after Z; '[' - 'A' is 26, the group behind the 26 letters.
    EXPECT_EQ(Verweise.Sortierschluessel[0x81], 'U');
    EXPECT_EQ(Verweise.Sortierschluessel['q'], 'Q');
    EXPECT_EQ(Verweise.Sortierschluessel['-'], ' ');
    EXPECT_EQ(Verweise.Sortierschluessel['3'], '[');
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// Runs real conversions and then inspects the table; the source text differs from test to test and
// is passed to Sammeln.
class KonverterSammelTest : public test::KonverterTest {
  protected:
    std::string Stil = "language = german\r\nsource format = soft\r\nindex char = #\r\nending of words = en\r\n";
    // Returns the result instead of asserting it, because some tests expect the conversion to
    // fail.
    bool Sammeln(const std::string& text) {
        DateiSchreiben("s.ini", Stil);
        DateiSchreiben("s.txt", text);
        return Konvertieren(ImJahr("s.txt"), ImJahr("s.ini"), "ipf");
    }
    // Gives the first match or null. The pointer leads into the table itself, so it must not be
    // used after another Sammeln.
    const tQuer* Suchen(const std::string& wort, bool index = true) {
        const int e = VerweisSuchen(wort, -1, index);
        return e == KeinEintrag ? nullptr : &Verweise.Eintraege[static_cast<std::size_t>(e)];
    }
    // Joins the follow-up words in their written case. Each must have at least one character, or
    // substr(1) throws.
    static std::string Nach(const tQuer& e) {
        std::string r;
        for (const auto& n : e.Nachwoerter) r += (r.empty() ? "" : " ") + std::string(1, n.Erstzeichen) + n.Wort.substr(1);
        return r;
    }
};

TEST_F(KonverterSammelTest, StichwortzeilenUndAusdruecke) {
    ASSERT_TRUE(Sammeln(".1\r\nStart\r\n.SW Haus\r\n.IN rote Beete\r\nEin #Dach und #:Meier Hans; und #:gelbe Rueben: hier.\r\n"
                        ".IV Kater Mikesch\r\n.IF nie\r\nEin #Geheim.\r\n.EN\r\n"))
        << Senke.AlsText();
    const tQuer* haus = Suchen("Haus");
    ASSERT_NE(haus, nullptr);
    EXPECT_FALSE(haus->NichtGelistet);
    EXPECT_EQ(haus->Ueberschrift, 1);
    EXPECT_EQ(haus->Knoten, 0);
    const tQuer* rote = Suchen("rote");
    ASSERT_NE(rote, nullptr);
    EXPECT_EQ(Nach(*rote), "Beete");
    ASSERT_NE(Suchen("Dach"), nullptr);
    // An expression closed by a semicolon yields two entries: Meier with Hans as follow-up word,
    // and an index-only one for the last word, Hans. The colon after gelbe Rueben closes an
    // ordinary phrase.
    const tQuer* meier = Suchen("Meier");
    ASSERT_NE(meier, nullptr);
    EXPECT_TRUE(meier->Mehrwort);
    EXPECT_EQ(Nach(*meier), "Hans");
    const tQuer* hans = Suchen("Hans");
    ASSERT_NE(hans, nullptr);
    EXPECT_TRUE(hans->NurIndex && hans->NichtGelistet && hans->Mehrwort);
    EXPECT_EQ(Suchen("Hans", false), nullptr);
    EXPECT_EQ(Nach(*Suchen("gelbe")), "Rueben");
    // .IV lists the line under its last word; the last word's own entry is for the index only.
    const tQuer* kater = Suchen("Kater");
    ASSERT_NE(kater, nullptr);
    EXPECT_TRUE(kater->Mehrwort);
    EXPECT_FALSE(kater->NichtGelistet);
    const tQuer* mikesch = Suchen("Mikesch");
    ASSERT_NE(mikesch, nullptr);
    EXPECT_TRUE(mikesch->NurIndex && mikesch->NichtGelistet);
    EXPECT_EQ(Suchen("Geheim"), nullptr);  // inactive text
}

TEST_F(KonverterSammelTest, UeberschriftenAlsStichworte) {
    // .DP names levels 2 and 3, so the level 1 title gives no keyword. The comma option turns
    // Müller, Hans around: Hans leads and Müller follows.
    ASSERT_TRUE(Sammeln(".DP 2 3 # ,\r\n.1\r\nEins\r\n.2\r\nMüller, Hans\r\n\r\nText\r\n"_cp.data())) << Senke.AlsText();
    EXPECT_EQ(Suchen("Eins"), nullptr);
    const tQuer* hans = Suchen("Hans");
    ASSERT_NE(hans, nullptr);
    EXPECT_EQ(Nach(*hans), std::string("Müller"_cp));
    EXPECT_TRUE(hans->NichtGelistet);  // one '#': a keyword, not in the index
    EXPECT_EQ(hans->Ueberschrift, 2);
    EXPECT_TRUE(Lauf.Eindop[3].Stichwort && Lauf.Eindop[3].Komma);
    EXPECT_FALSE(Lauf.Eindop[1].Stichwort);

    // A lone minus cancels what the earlier .DP line switched on, for all six levels.
    ASSERT_TRUE(Sammeln(".DP 2#\r\n.DP -\r\n.1\r\nEins\r\n.2\r\nZwei\r\n"));
    for (std::size_t e = 1; e <= 6; ++e) EXPECT_FALSE(Lauf.Eindop[e].Stichwort) << e;
}

TEST_F(KonverterSammelTest, FehlerUndExterneWoerter) {
    // A keyword needs a heading as its target, so the run fails here. Between .URL and .LO below,
    // the same position is allowed because the address is the target.
    EXPECT_FALSE(Sammeln(".SW Frueh\r\n.1\r\nStart\r\nText\r\n"));
    EXPECT_TRUE(Senke.Enthaelt("Index entry before first heading not allowed"));
    EXPECT_EQ(Suchen("Frueh", false), nullptr);  // no link word; the writing pass keeps it for the index only

    EXPECT_TRUE(Sammeln(".URL http://Beispiel.example/a\r\n.SW Netz\r\n.LO\r\n.1\r\nStart\r\nText\r\n")) << Senke.AlsText();
    const tQuer* netz = Suchen("Netz");
    ASSERT_NE(netz, nullptr);
    EXPECT_TRUE(netz->Extern && netz->Url);
    // The address keeps its capital letter; unlike the keywords it is not lowered.
    EXPECT_EQ(netz->Ziel, "http://Beispiel.example/a");

    // The blank after the command is passed over.
    EXPECT_TRUE(Sammeln(std::string(".1\r\nStart\r\n.ST §\r\nEin §Wort.\r\n"_cp)));
    // .ST replaces the # from the ini file, and the new sign marks Wort as a keyword.
    EXPECT_EQ(Lauf.Indexzeichen, std::string("§"_cp)[0]);
    EXPECT_NE(Suchen("Wort"), nullptr);

    // The expression runs on for 151 characters without an end marker, which ends the run with
    // result 31.
    EXPECT_FALSE(Sammeln(".1\r\nStart\r\nEin #:" + std::string(151, 'x') + "\r\n"));
    EXPECT_EQ(KonverterLauf.KonverterErgebnis, 31);
    EXPECT_TRUE(Senke.Enthaelt("end marker \":\" for index expression in running text missing"));
}

}  // namespace
}  // namespace km
