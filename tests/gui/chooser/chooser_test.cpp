// The account chooser: the tree of account sets and its depth limit, the list that waits
// for a tree click above 2,000 accounts, the quick entry in look-up and choosing use,
// the choice pattern, the double click, the caption sums and the refresh after a run.
#include "gui/chooser/account_chooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/core_access.h"
#include "dialogs/fields/booking_fields.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "support/firm_fixture.h"
#include "support/layout_check.h"

namespace km {
namespace {

// A chart-free copy with n accounts, all of them expense accounts.
std::shared_ptr<const tKontenwahlDaten> Aufwandskonten(std::int32_t n) {
    // Builds the snapshot by hand, so a test can set the account count without writing a chart
    // file. The tests below use 3, 2000 and 2001 accounts.
    auto d = std::make_shared<tKontenwahlDaten>();
    d->Kontenanzahl = n;
    // Accounts count from 1, so every per-account vector needs n + 1 slots; slot 0 stays empty.
    // With n = 3 the slots 1 to 3 are filled.
    const auto g = static_cast<std::size_t>(n) + 1;
    d->Nummern.resize(g);
    d->Buchstaben.resize(g);
    d->Erklaerungen.resize(g);
    d->Salden.resize(g);
    d->Kontenplandateien.resize(g);
    d->Kontenplanzeilen.resize(g);
    // Each set gets a flag for every account slot, all false at first. The sets not named in the
    // loop below therefore stay empty but can still be indexed with any account.
    for (auto& m : d->Mengen) m.assign(g, false);
    for (std::int32_t k = 1; k <= n; ++k) {
        // For the counts used here the numbers all have five digits, 10001 to 12001 at most, so
        // their order as text equals the order of the indices stored in Sortierfolge.
        d->Nummern[static_cast<std::size_t>(k)] = std::to_string(10000 + k);
        d->Erklaerungen[static_cast<std::size_t>(k)] = "Konto";
        d->Sortierfolge.push_back(k);
        // An expense account also belongs to the two sets above it, so all three are marked; with
        // only the last one set, the parent nodes would list nothing.
        for (int m : {Menge::KONTEN, Menge::ERFOLGSKONTEN, Menge::AUFWANDSKONTEN})
            d->Mengen[static_cast<std::size_t>(m)][static_cast<std::size_t>(k)] = true;
    }
    return d;
}

TEST(Kontenmengenbaum, TiefeEbenenStehenAufDerTiefstenUnterIhremNaechstenElternknoten) {
    // The helper hands out a pointer to const, but the object behind it was made non-const and
    // nobody else holds it here, so adding sets through the cast is allowed.
    auto d = std::const_pointer_cast<tKontenwahlDaten>(Aufwandskonten(1));
    // A chain of round-bracket sets below AUFWANDSKONTEN (level 3), 22 levels deep.
    for (std::uint8_t e = 1; e <= 22; ++e) {
        tWahlmenge w;
        w.Name = "E" + std::to_string(e);
        // Ebene counts from the set the chain hangs on: below level 3, E16 belongs on level 19 and
        // E17 on 3 + 17 = 20. E18 would need level 21, which is where the limit begins to act.
        w.Ebene = e;
        w.Gruppen.set(Menge::AUFWANDSKONTEN);
        d->Benutzermengen.push_back(w);
    }
    tKontenmengenbaum b;
    b.KontenmengenbaumAufbauen(*d);
    // KnotenSuchen gives a position counted from 1, which is why the checks ask for more than 0
    // and the accesses to Knoten subtract 1.
    const std::int32_t e17 = b.KnotenSuchen("(E17)");
    ASSERT_GT(e17, 0);
    EXPECT_EQ(b.Tiefe(e17), 20);
    for (const char* tief : {"(E18)", "(E19)", "(E20)"}) {
        const std::int32_t p = b.KnotenSuchen(tief);
        ASSERT_GT(p, 0) << tief;
        EXPECT_EQ(b.Tiefe(p), 20) << tief;
        // E17 is itself on level 20 and can't take children there. The deeper sets therefore
        // become its siblings under E16, the last node on level 19.
        EXPECT_EQ(b.Knoten[static_cast<std::size_t>(p - 1)].Eltern, b.KnotenSuchen("(E16)")) << tief;
    }
    // Nodes stay in outline order: every parent comes before its child, no level beyond 20.
    for (std::size_t i = 0; i < b.Knoten.size(); ++i) {
        // Eltern counts from 1 and i from 0, so i + 1 is the node's own position and the parent
        // must lie strictly before it.
        EXPECT_LT(b.Knoten[i].Eltern, static_cast<std::int32_t>(i) + 1);
        EXPECT_LE(b.Knoten[i].Ebene, TiefsteEbene);
    }
    // ERTRAGSKONTEN follows at level 3 again, under ERFOLGSKONTEN.
    const std::int32_t ertrag = b.KnotenSuchen("ERTRAGSKONTEN");
    EXPECT_EQ(b.Tiefe(ertrag), 3);
    EXPECT_EQ(b.Knoten[static_cast<std::size_t>(ertrag - 1)].Eltern, b.KnotenSuchen("ERFOLGSKONTEN"));
}

TEST(Kontenmengenbaum, SummeImTitel) {
    struct Fall {
        double summe;
        std::string text;
    };
    // The side letter follows the rounded amount: -0.004 rounds to 0,00 and gets neither letter
    // nor minus sign. Otherwise a positive sum gets S, and a negative one gets H in place of its
    // minus sign.
    const Fall faelle[] = {{-0.004, "; Summe EB 0,00"}, {12.5, "; Summe EB 12,50 S"}, {-12.5, "; Summe EB 12,50 H"}};
    for (const Fall& f : faelle) EXPECT_EQ(SummeEBText(f.summe), f.text) << f.summe;
}

// Puts a chooser on the fake backend over a small chart with two expense accounts, 4400 and 4900.
// The window's outgoing calls are recorded in gezeigt and gepostet instead of being carried out,
// so a test has to perform a posted step itself. The window is made once in SetUp but not shown;
// each test decides whether it opens for looking up or modally for choosing.
class Kontenwahlfenster : public test::FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        attrappe = std::make_unique<tFensterschichtAttrappe>();
        // The chart has to be on disk before KontenLaden reads it. The rows, letters and marks
        // such as (v) and (o) in this text are what the expected lists and captions below rest on.
        DateiSchreiben("KONTPLAN", std::string("***Bestandskonten des Anlagevermögens\r\n"
                                               "0400 Maschinen (v)\r\n"
                                               "***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n"
                                               "K 1000 Kasse (AutoGegKto)\r\n"
                                               "1200 Bank\r\n"
                                               "***Bestandskonten des Eigenkapitals\r\n"
                                               "0800 Kapital\r\n"
                                               "***Aufwandskonten\r\n"
                                               "W 4400 Wareneinkauf (v)\r\n"
                                               "4900 Porto (o)\r\n"
                                               "***Ertragskonten\r\n"
                                               "E 8400 Erlöse (v)\r\n"_cp));
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
        Kontenwahldienste.KontoZeigen = [this](std::int32_t k) { gezeigt.push_back(k); };
        Kontenwahldienste.Posten = [this](std::int32_t c) { gepostet.push_back(c); };
        fenster.reset(Erzeugen<tKontenauswahl>(nullptr));
    }
    void TearDown() override {
        // The window goes first, while the backend and the services it was made with still exist.
        // The services hold lambdas that capture this fixture, and some tests replace the global
        // KerndatenZugriff, so all of them are reset before the next test.
        fenster.reset();
        Kontenwahldienste = {};
        KerndatenZugriff = nullptr;
        Kontenwahl = {};
        attrappe.reset();
        FirmaTest::TearDown();
    }
    std::string Zeilen() const {
        // Every row ends with a bar, the last one too, so an empty list gives an empty text and a
        // list of one row still shows its bar.
        std::string t;
        for (const auto& z : fenster->KontenListe->Eintraege) t += TextAusUtf8(z) + "|";
        return t;
    }
    std::string Knotentext() const {
        return TextAusUtf8(fenster->KontenmengenBaum->Knoten(fenster->KontenmengenBaum->Auswahl()).Text);
    }
    void Tippen(const char* text) { fenster->SchnelleingabeFeld->TextVomBenutzer(text); }
    std::unique_ptr<tFensterschichtAttrappe> attrappe;
    std::unique_ptr<tKontenauswahl> fenster;
    std::vector<std::int32_t> gezeigt, gepostet;
};

TEST_F(Kontenwahlfenster, ZweitausendKontenSofortEinsMehrNachDemBaumklick) {
    // Refuses access to the live tables without running the function passed in, as during a job;
    // the window then has to fall back on the snapshot.
    KerndatenZugriff = [](const std::function<void()>&) { return false; };
    for (std::int32_t n : {2000, 2001}) {
        Kontenwahldienste.Schnappschuss = [n] { return Aufwandskonten(n); };
        fenster->Show();
        EXPECT_EQ(fenster->KontenListe->Eintraege.size(), n == 2000 ? 2000u : 0u) << n;
        // The click fills the list for both counts, which shows that the 2001 accounts were held
        // back and not cut off.
        fenster->KontenmengenBaum->AuswahlVomBenutzer(1);
        EXPECT_EQ(fenster->KontenListe->Eintraege.size(), static_cast<std::size_t>(n)) << n;
        // The second pass must start from a closed window with no messages left over, otherwise
        // its Show would not be a fresh opening.
        fenster->Schliessen();
        attrappe->NachrichtenVerarbeiten();
    }
}

TEST_F(Kontenwahlfenster, SchnelleingabeImNachschlagen) {
    fenster->Show();
    // Without a blank at the end the entry moves the tree to the set of the account and posts one
    // request, but does not show the account.
    Tippen("1200");
    EXPECT_EQ(Knotentext(), "Umlaufoderverbindkonten");
    EXPECT_TRUE(gezeigt.empty());
    ASSERT_EQ(gepostet.size(), 1u);
    // The posted request was merely recorded, so the test selects the row itself.
    fenster->ZeileWaehlen();
    EXPECT_EQ(TextAusUtf8(fenster->KontenListe->Eintraege[static_cast<std::size_t>(fenster->KontenListe->ItemIndex)]),
              "1200  Bank");
    EXPECT_EQ(fenster->SchnelleingabeFeld->Farbe(), static_cast<tFarbe>(0xA0FFA0));
    // The trailing blank confirms the entry: the account is shown and the blank is removed from
    // the field. In look-up use the window stays open for the next search.
    Tippen("1200 ");
    EXPECT_EQ(TextAusUtf8(fenster->SchnelleingabeFeld->Beschriftung()), "1200");
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_EQ(gezeigt[0], KontoFinden("1200"));
    EXPECT_TRUE(fenster->Sichtbar());
    // A letter with '#' acts like the blank; an unknown text only colours the field.
    Tippen("W#");
    ASSERT_EQ(gezeigt.size(), 2u);
    EXPECT_EQ(gezeigt[1], KontoFinden("W"));
    Tippen("77");
    EXPECT_EQ(fenster->SchnelleingabeFeld->Farbe(), static_cast<tFarbe>(0xFFA0A0));
    // The count is still 2, so the unknown text did not repeat the last account.
    EXPECT_EQ(gezeigt.size(), 2u);
}

TEST_F(Kontenwahlfenster, WahlNachMusterSchnelleingabeUndDoppelklick) {
    struct Fall {
        const char* name;
        std::function<void(tKontenauswahl&)> benutzer;
        const char* ergebnis;
    };
    // The double click acts on the selected row, so the selection comes first. Row 1 is 4900, as
    // 4400 stands in row 0.
    const auto doppelklick = [](tKontenauswahl& f) {
        f.KontenListe->AuswahlVomBenutzer(1);
        f.KontenListe->BeiDoppelklick();
    };
    const Fall faelle[] = {
        {"Schnelleingabe mit Blank", [](tKontenauswahl& f) { f.SchnelleingabeFeld->TextVomBenutzer("1200 "); }, "1200"},
        {"Doppelklick", doppelklick, "4900"},
        {"Auswählen", [](tKontenauswahl& f) { f.KontenListe->AuswahlVomBenutzer(0); f.AuswaehlenKnopf->BeiKlick(); }, "4400"},
    };
    for (const Fall& fall : faelle) {
        Kontenwahl.KontenwahlMuster = "AUFWANDSKONTEN";
        Kontenwahl.KontenwahlStartkonto = KontoFinden("4900");
        // Preset to a value no account has, so a result left by the previous case can't pass for
        // this one; the same window serves all three cases.
        Kontenwahl.KontenwahlErgebnis = -1;
        // The window is opened directly here and not through the main window's message, so the
        // test hands over the pattern and the start account itself.
        fenster->Wahlmuster = Kontenwahl.KontenwahlMuster;
        fenster->WahlStartkonto = Kontenwahl.KontenwahlStartkonto;
        std::string knoten, zeilen;
        // The script has to be queued before ZeigenModal, which runs it while the window is open
        // and returns after the close. Node and rows are therefore copied out inside the script
        // and compared afterwards.
        attrappe->Modalskripte.push_back([&](tFormular& f) {
            auto& t = static_cast<tKontenauswahl&>(f);
            knoten = Knotentext();
            zeilen = Zeilen();
            EXPECT_TRUE(t.AuswaehlenKnopf->Sichtbar());
            EXPECT_FALSE(t.KontendarstellungKnopf->Sichtbar());
            fall.benutzer(t);
        });
        fenster->ZeigenModal();
        EXPECT_EQ(knoten, "Aufwandskonten") << fall.name;
        EXPECT_EQ(zeilen, "4400  W  Wareneinkauf|4900  Porto|") << fall.name;
        EXPECT_EQ(Kontenwahl.KontenwahlErgebnis, KontoFinden(fall.ergebnis)) << fall.name;
        EXPECT_FALSE(fenster->Sichtbar()) << fall.name;
        // Choosing reports through KontenwahlErgebnis alone; showing the account belongs to
        // look-up use.
        EXPECT_TRUE(gezeigt.empty()) << fall.name;
    }
    // The start account's row was to be selected once the window had appeared.
    EXPECT_NE(std::find(gepostet.begin(), gepostet.end(), 131), gepostet.end());
}

TEST_F(Kontenwahlfenster, SchnelleingabeOhneBlankWaehltNurAus) {
    fenster->Wahlmuster = "AUFWANDSKONTEN";
    attrappe->Modalskripte.push_back([&](tFormular& f) {
        auto& t = static_cast<tKontenauswahl&>(f);
        // 1200 lies outside the set of the pattern, yet the tree follows the entry there. Without
        // the blank the window stays open.
        t.SchnelleingabeFeld->TextVomBenutzer("1200");
        EXPECT_TRUE(t.Sichtbar());
        EXPECT_EQ(Knotentext(), "Umlaufoderverbindkonten");
        t.OkKnopf->BeiKlick();
        t.Schliessen();
    });
    fenster->ZeigenModal();
    // Finding an account by typing is not a choice: after OK and the close the result is 0, which
    // stands for no account since they count from 1.
    EXPECT_EQ(Kontenwahl.KontenwahlErgebnis, 0);
}

TEST_F(Kontenwahlfenster, OhneZeileMeldungFilterUndUeberschrift) {
    fenster->Show();
    // The answer is queued before the click because the message box opens during it. No row is
    // selected yet, so the button has no account to call up.
    attrappe->Meldungsantworten.push_back(mrOk);
    fenster->KontendarstellungKnopf->BeiKlick();
    ASSERT_EQ(attrappe->Meldungen.size(), 1u);
    fenster->KontenmengenBaum->AuswahlVomBenutzer(fenster->Baum.KnotenSuchen("Konten"));
    EXPECT_EQ(TextAusUtf8(fenster->Beschriftung()), "Konto aus KONTEN auswählen; Summe EB 0,00"_cp);
    fenster->FilterFeld->TextVomBenutzer("kas");
    EXPECT_EQ(Zeilen(), "1000  K  Kasse|");
    fenster->FilterFeld->TextVomBenutzer("zzz");
    EXPECT_EQ(Zeilen(), "");
    // The filter is cleared again because the list is empty after "zzz" and the search for the
    // three accounts below would fail.
    fenster->FilterFeld->TextVomBenutzer("");
    struct Fall {
        const char* konto;
        const char* ueberschrift;
    };
    // The mark in brackets appears just where the chart gives one: 0400 has (v), 4900 has (o),
    // 1200 has none.
    const Fall faelle[] = {{"0400", "Konto 0400 (v) aufrufen; EB 0,00"},
                           {"1200", "Konto 1200 aufrufen; EB 0,00"},
                           {"4900", "Konto 4900 (o) aufrufen; EB 0,00"}};
    for (const Fall& f : faelle) {
        // Zeilenkonten runs parallel to the rows of the list, so the position of an account in it
        // is the row to click.
        const auto& z = fenster->Zeilenkonten;
        const auto it = std::find(z.begin(), z.end(), KontoFinden(f.konto));
        ASSERT_NE(it, z.end()) << f.konto;
        fenster->KontenListe->AuswahlVomBenutzer(static_cast<std::int32_t>(it - z.begin()));
        EXPECT_EQ(TextAusUtf8(fenster->Beschriftung()), f.ueberschrift);
    }
    // A heading lists nothing.
    fenster->KontenmengenBaum->AuswahlVomBenutzer(fenster->Baum.KnotenSuchen("sonstige"));
    EXPECT_EQ(Zeilen(), "");
}

TEST_F(Kontenwahlfenster, AktualisierungNachDemLaufBehaeltDenBaum) {
    fenster->Show();
    const std::int32_t p = fenster->Baum.KnotenSuchen("Aufwandskonten");
    fenster->KontenmengenBaum->AuswahlVomBenutzer(p);
    // Node count and selection are taken before the refresh: a tree built twice over would show in
    // the count, a lost selection in the position.
    const std::int32_t anzahl = fenster->KontenmengenBaum->Anzahl();
    fenster->NachLaufAktualisieren();
    EXPECT_EQ(fenster->KontenmengenBaum->Anzahl(), anzahl);
    EXPECT_EQ(fenster->KontenmengenBaum->Auswahl(), p);
    EXPECT_EQ(Zeilen(), "4400  W  Wareneinkauf|4900  Porto|");
    // No account chosen yet: the caption names the set, not an account without a number.
    EXPECT_EQ(TextAusUtf8(fenster->Beschriftung()), "Konto aus AUFWANDSKONTEN auswählen; Summe EB 0,00"_cp);
    // A chosen account keeps its caption over the refresh.
    const auto& z = fenster->Zeilenkonten;
    const auto it = std::find(z.begin(), z.end(), KontoFinden("4900"));
    ASSERT_NE(it, z.end());
    // The iterator is turned into a row number before the refresh, which may refill Zeilenkonten
    // and leave the iterator invalid.
    fenster->KontenListe->AuswahlVomBenutzer(static_cast<std::int32_t>(it - z.begin()));
    fenster->NachLaufAktualisieren();
    EXPECT_EQ(TextAusUtf8(fenster->Beschriftung()), "Konto 4900 (o) aufrufen; EB 0,00");
}

TEST_F(Kontenwahlfenster, WaehrendEinesJobsDerSchnappschuss) {
    KerndatenZugriff = [](const std::function<void()>&) { return false; };
    Kontenwahldienste.Schnappschuss = [] { return Aufwandskonten(3); };
    fenster->Show();
    fenster->KontenmengenBaum->AuswahlVomBenutzer(fenster->Baum.KnotenSuchen("Aufwandskonten"));
    // The loaded chart has 4400 and 4900 in this set, so these three rows can come from the
    // snapshot alone. They have no letter, hence just number and name.
    EXPECT_EQ(Zeilen(), "10001  Konto|10002  Konto|10003  Konto|");
}

}  // namespace
}  // namespace km
