#include <gtest/gtest.h>

#include "base/text/cp1252_literal.h"
#include "converter/run/conversion_run.h"
#include "converter/run/link_table.h"
#include "converter/run/run_state.h"
#include "converter/settings/converter_settings.h"
#include "converter_fixture.h"

namespace km {
namespace {

class KonverterVerweistabelleTest : public test::KonverterTest {
  protected:
    void Leeren(const std::string& endungen) {
        LaufstandInitialisieren();
        Ziele() = tZiele{};
        Ziele().Ipf = true;
        IniDaten.Wortendungen = endungen;
        VerweistabelleLeeren();
    }
};

TEST_F(KonverterVerweistabelleTest, FaecherUndPassregel) {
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
        Leeren(f.endungen);
        EXPECT_EQ(WortPasst(f.eintrag, f.schluessel), f.passt) << f.endungen << " " << f.eintrag << " " << f.schluessel;
    }
}

TEST_F(KonverterVerweistabelleTest, EintragenSuchenUndVorziehen) {
    Leeren("en");
    const int haus = VerweisEintragen(false, "Haus", false, false, false);
    const int zweites = VerweisEintragen(false, "haus", false, false, false);
    EXPECT_EQ(Verweise.Eintraege[haus].Erstzeichen, 'H');
    EXPECT_EQ(Verweise.Eintraege[haus].Wort, "haus");
    EXPECT_EQ(Verweise.Eintraege[zweites].Id, Verweise.Eintraege[haus].Id);  // one word, one ID
    EXPECT_EQ(VerweisSuchen("Haus", -1, false), haus);
    EXPECT_EQ(VerweisSuchen("Haus", NaechsteFachstelle(haus), false), zweites);
    EXPECT_TRUE(WeitererVerweis("haus", haus));
    EXPECT_FALSE(WeitererVerweis("haus", zweites));

    const int nurIndex = VerweisEintragen(false, "Tisch", true, false, true);
    EXPECT_EQ(VerweisSuchen("Tisch", -1, false), KeinEintrag);  // index-only entries never link
    EXPECT_EQ(VerweisSuchen("Tisch", -1, true), nurIndex);

    // Without .IU only the first letter's case is ignored; with it the whole word's.
    VerweisEintragen(false, "HTML-Datei", false, false, false);
    EXPECT_EQ(VerweisSuchen("html-datei", -1, false), KeinEintrag);
    EXPECT_NE(VerweisSuchen("hTML-Datei", -1, false), KeinEintrag);
    Verweise.Kontext.OhneGrossschreibung = true;
    const int iu = VerweisEintragen(false, "Bahn-Hof", false, false, false);
    EXPECT_EQ(Verweise.Eintraege[iu].Wort, "bahn-hof");
    EXPECT_EQ(VerweisSuchen("BAHN-HOF", -1, false), iu);
    Verweise.Kontext.OhneGrossschreibung = false;

    // A phrase entered after the single word of the same start is met first.
    const int rote = VerweisEintragen(false, "rote", false, false, false);
    const int phrase = VerweisEintragen(false, "rote", false, false, false);
    TeilwortAnhaengen("Beete");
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
    const int e = VerweisEintragen(false, "Fremd", false, false, false);
    EXPECT_EQ(Verweise.Eintraege[e].Ueberschrift, 1);
    EXPECT_TRUE(Verweise.Eintraege[e].NichtGelistet);
    EXPECT_TRUE(Verweise.Eintraege[e].Extern);
    EXPECT_TRUE(Senke.Enthaelt("external links: use .ID before .IN"));
    Verweise.Kontext.PanelId = 42;
    EXPECT_EQ(Verweise.Eintraege[VerweisEintragen(false, "Zweit", false, false, false)].Ueberschrift, 42);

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
    for (const tZiel& z : {tZiel{"C:/prog/Edit.EXE datei", true, false}, {"run.com", true, false},
                           {"http://www.x.com", false, false}, {"skript.cmd", true, false}, {"a.bat", true, false},
                           {"hilfe.HLP", false, true}, {"buch.inf", false, true}, {"text.txt", false, false}}) {
        EXPECT_EQ(ProgrammZiel(z.ziel), z.programm) << z.ziel;
        EXPECT_EQ(HilfedateiZiel(z.ziel), z.hilfe) << z.ziel;
    }
}

TEST_F(KonverterVerweistabelleTest, KopfwortUndRest) {
    Leeren("");
    const int m = VerweisEintragen(false, "Hans", false, true, false);
    TeilwortAnhaengen("Peter");
    TeilwortAnhaengen("Meier");
    EXPECT_EQ(Kopfwort(Verweise.Eintraege[m], true), "Meier");
    EXPECT_EQ(Resttext(Verweise.Eintraege[m], true), "Hans Peter");
    EXPECT_EQ(Resttext(Verweise.Eintraege[m], false), "hans peter");
    const int r = VerweisEintragen(false, "rote", false, false, false);
    TeilwortAnhaengen("Beete");
    EXPECT_EQ(Kopfwort(Verweise.Eintraege[r], true), "rote");
    EXPECT_EQ(Resttext(Verweise.Eintraege[r], true), "Beete");
    EXPECT_EQ(Verweise.Sortierschluessel[0x81], 'U');
    EXPECT_EQ(Verweise.Sortierschluessel['q'], 'Q');
    EXPECT_EQ(Verweise.Sortierschluessel['-'], ' ');
    EXPECT_EQ(Verweise.Sortierschluessel['3'], '[');
}

}  // namespace
}  // namespace km
