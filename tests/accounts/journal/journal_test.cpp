// The loaded journal: the journal files read back into the four class lists, with
// VAT treatment, gross amounts, booked accounts and item bookings.
#include "accounts/journal/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/bookings/booking_reader.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/items.h"
#include "accounts/journal/journal_store.h"
#include "accounts/year/periods.h"
#include "base/text/amounts.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/files/input_files.h"
#include "base/logic/longset.h"
#include "base/files/output_files.h"
#include "journal_fixture.h"

namespace km {
namespace {

using test::Crlf;

class GeladenesJournal : public test::JournalFirma {
  protected:
    void SetUp() override {
        JournalFirma::SetUp();
        KontenplanLaden();
        Zeitraeume.ErstesBuchungsdatum = DatumUltimo;
        Zeitraeume.LetztesBuchungsdatum = 0;
    }

    bool BuchenUndLaden(const std::string& inhalt) {
        DateiSchreiben("BUCH.TXT", Crlf(inhalt));
        Journaldateien.Buchungsdateiliste = {"BUCH.TXT"};
        if (!AneSchreiben("")) return false;
        return ANEladen();
    }

    static std::vector<const DirGlied*> Liste(Buchungsarten k) {
        std::vector<const DirGlied*> r;
        std::size_t schutz = 0;
        for (const DirGlied* g = Journaldaten.Journal[KlasseIndex(k)]; g && schutz < 100000;
             g = g->Naechster(), ++schutz)
            r.push_back(g);
        return r;
    }

    static std::int32_t Konto(const std::string& nummer) {
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i)
            if (Konten.Nummern[i] == nummer) return i;
        return 0;
    }
};

TEST_F(GeladenesJournal, KlassenlistenInDateireihenfolge) {
    ASSERT_TRUE(
        BuchenUndLaden("20.01.24 Miete Februar 4210:1200 500,00\n"
                       "05.01.24 Miete Januar 4210:1200 500,00\n"
                       "10.01.24 Verkauf 1200:8400 1.190,00\n"
                       "12.01.24 Einzahlung 1200:1000 300,00\n"));
    auto a = Liste(Buchungsarten::Aufwand);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0]->Datum, TTMMJJZuDatum("05.01.24"));
    EXPECT_EQ(a[0]->Text().Sicht(), "05.01.24 ( 1) Miete Januar");
    EXPECT_EQ(a[0]->Buchungsart, 'A');
    EXPECT_EQ(a[0]->Soll, Konto("4210"));
    EXPECT_EQ(a[0]->Haben, Konto("1200"));
    EXPECT_EQ(a[0]->Mwstart, tU::Voll);
    EXPECT_DOUBLE_EQ(a[0]->Betrag, 500.0);
    EXPECT_EQ(Liste(Buchungsarten::Ertrag).size(), 1u);
    EXPECT_EQ(Liste(Buchungsarten::Ertrag)[0]->Buchungsart, 'E');
    EXPECT_EQ(Liste(Buchungsarten::Neutral).size(), 1u);
    EXPECT_EQ(Journaldaten.Journalanzahl[KlasseIndex(Buchungsarten::Aufwand)], 2);
    EXPECT_TRUE(Schirm.Enthaelt("4 Buchungss"));
    EXPECT_EQ(Zeitraeume.ErstesBuchungsdatum, TTMMJJZuDatum("05.01.24"));
    EXPECT_EQ(Zeitraeume.LetztesBuchungsdatum, TTMMJJZuDatum("20.01.24"));
    EXPECT_TRUE(AneListenGeladen());
    // booked accounts and their counts; VAT accounts always count as booked
    EXPECT_TRUE(KontoInMenge(Konto("4210"), Menge::BEBUCHTEKONTEN));
    EXPECT_TRUE(KontoInMenge(Konto("1776"), Menge::BEBUCHTEKONTEN));
    EXPECT_FALSE(KontoInMenge(Konto("1776"), Menge::NEUBEBUCHTEKONTEN));
    EXPECT_FALSE(KontoInMenge(Konto("4100"), Menge::BEBUCHTEKONTEN));
    EXPECT_EQ(Konten.Buchungsanzahl[Konto("1200")], 4);
    EXPECT_TRUE(Journaldaten.BuchungsanzahlBekannt);
}

TEST_F(GeladenesJournal, NettobetraegeWerdenBrutto) {
    ASSERT_TRUE(
        BuchenUndLaden("10.01.24 Verkauf netto 1200:8400 n 100,00\n"
                       "11.01.24 Verkauf Nettokonto 1200:8410 100,00\n"
                       "12.01.24 Verkauf brutto trotz Nettokonto 1200:8410 b 119,00\n"
                       "13.01.24 Verkauf netto gerundet 1200:8400 nr 100,16\n"));
    auto e = Liste(Buchungsarten::Ertrag);
    ASSERT_EQ(e.size(), 4u);
    EXPECT_DOUBLE_EQ(e[0]->Betrag, 119.0);
    EXPECT_DOUBLE_EQ(e[1]->Betrag, 119.0);
    EXPECT_DOUBLE_EQ(e[2]->Betrag, 119.0);
    // 100,16 * 0.19 = 19,03 VAT, rounded to 19,05
    EXPECT_TRUE(e[3]->Rappenrundung);
    EXPECT_DOUBLE_EQ(e[3]->Betrag, 119.21);
}

// A net booking whose VAT rate is missing from the settings must not load as 0,00.
TEST_F(GeladenesJournal, NettobuchungOhneSteuersatzHaeltDasLadenAn) {
    ASSERT_TRUE(BuchenUndLaden("10.01.24 Verkauf netto 1200:8400 n 100,00\n"));
    Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.07, 0.0, 1.0};
    EXPECT_FALSE(ANEladen());
    EXPECT_TRUE(Schirm.Enthaelt("Mehrwertsteuer ist auf 0 gesetzt"));
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
    for (const DirGlied* g : Liste(Buchungsarten::Ertrag)) EXPECT_NE(g->Betrag, 0.0);
}

TEST_F(GeladenesJournal, ZeileOhneDoppelpunktWirdGemeldetUndUebersprungen) {
    ASSERT_TRUE(BuchenUndLaden("05.01.24 Miete 4210:1200 500,00\n"));
    const auto pfad = Jahr / "AUFWAND.ANE";
    std::string inhalt = DateiLesen(pfad);
    DateiSchreiben("AUFWAND.ANE", Crlf("04.01.24 ( 9) kaputt 4210 1200 5,00\n") + inhalt);
    ASSERT_TRUE(ANEladen());
    EXPECT_TRUE(Schirm.Enthaelt("Buchungssatz fehlt! Sie sollten ANE-Dateien nicht von Hand"));
    EXPECT_EQ(Liste(Buchungsarten::Aufwand).size(), 1u);
    // the error of the first line stays remembered after the good lines
    EXPECT_TRUE(Konten.FehlerGemeldet);
}

// A missing journal file ends the load: nothing may run on a partial journal.
TEST_F(GeladenesJournal, FehlendeJournaldateiIstFatal) {
    ASSERT_TRUE(BuchenUndLaden("05.01.24 Miete 4210:1200 500,00\n10.01.24 Verkauf 1200:8400 v 119,00\n"));
    std::filesystem::remove(Jahr / "ERTRAG.ANE");
    Konten.FehlerGemeldet = false;
    EXPECT_FALSE(ANEladen());
    EXPECT_TRUE(Konten.FehlerGemeldet);
    EXPECT_TRUE(Schirm.Enthaelt("ERTRAG.ANE nicht gefunden")) << Schirm.AlsText();
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

TEST_F(GeladenesJournal, FalscherBetragIstFatal) {
    ASSERT_TRUE(BuchenUndLaden("05.01.24 Miete 4210:1200 500,00\n"));
    DateiSchreiben("AUFWAND.ANE", Crlf("05.01.24 ( 1) Miete 4210:1200 500,0\n"));
    EXPECT_FALSE(ANEladen());
    EXPECT_TRUE(Schirm.Enthaelt("Falsche Schreibweise Betrag"));
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

// Amounts in the journal's own form are read on a short path; its value must be the
// very double the general amount reader gives, and every other form must still fail
// (or pass) exactly as the general reader decides.
TEST_F(GeladenesJournal, BetraegeWieDerAllgemeineBetragsleser) {
    struct Fall {
        const char* betrag;
        bool gueltig;
    };
    const Fall faelle[] = {
        {"500,00", true},           {"0,01", true},           {"0,07", true},
        {"0000,10", true},          {"1.234,56", true},       {"1234,56", true},
        {"1.234.567,89", true},     {"1234.567,89", true},    {"123456789,12", true},
        {"999.999.999.999,99", true}, {"9999999999999999,99", true}, {"4.503.599.627.370,49", true},
        {"500,0", false},           {"1.23,00", false},       {"12.34,56", false},
        {"1,234,56", false},        {"5,00.", false},         {"-5,00", false},
        {"5.00", false},            {",500", false},          {"5,0a", false},
        {".500,00", false},         {"500,000", false},
    };
    ASSERT_TRUE(BuchenUndLaden("05.01.24 Miete 4210:1200 500,00\n"));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.betrag);
        Schirm.Fundstellen.clear();
        DateiSchreiben("AUFWAND.ANE", Crlf(std::string("05.01.24 ( 1) Miete 4210:1200 ") + f.betrag + "\n"));
        std::string text = f.betrag;
        tBetrag erwartet = 0.0;
        ASSERT_EQ(BetragLesen(text, erwartet, false) == Betragfehler::Keiner, f.gueltig);
        EXPECT_EQ(ANEladen(), f.gueltig);
        if (f.gueltig) {
            ASSERT_EQ(Liste(Buchungsarten::Aufwand).size(), 1u);
            EXPECT_EQ(Liste(Buchungsarten::Aufwand)[0]->Betrag, erwartet);
            EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
        } else {
            EXPECT_TRUE(Schirm.Enthaelt("Falsche Schreibweise Betrag"));
            EXPECT_EQ(Eingabe.Eingabetiefe, 0);
        }
    }
}

TEST_F(GeladenesJournal, BetraegeWerdenUnabhaengigVomMengenformatGelesen) {
    ASSERT_TRUE(BuchenUndLaden("05.01.24 Miete 4210:1200 500,00\n"));
    Konten.Mengenformat = true;
    ASSERT_TRUE(ANEladen());
    EXPECT_DOUBLE_EQ(Liste(Buchungsarten::Aufwand)[0]->Betrag, 500.0);
}

TEST_F(GeladenesJournal, GegenstandsbuchungenZwischenZweiListenkonten) {
    ASSERT_TRUE(
        BuchenUndLaden(std::string("05.02.24 Umlagerung [2 Stühle @5L:Lager] 0420:0480 o 300,00\n"
                                   "06.02.24 Kauf [Schrank @10] 0420:1200 v 1.190,00\n"
                                   "07.02.24 Korrektur [KORR!] 0420:1200 o 10,00\n"_cp)));
    const auto& soll = Gegenstandsbuchungen(Konto("0420"));
    ASSERT_EQ(soll.size(), 2u) << Schirm.AlsText();
    EXPECT_EQ(soll[0].Name(), std::string("Stühle"_cp));
    EXPECT_DOUBLE_EQ(soll[0].Menge(), 2.0);
    EXPECT_TRUE(soll[0].Sollseite);
    EXPECT_EQ(soll[0].Afatyp, 'L');
    EXPECT_EQ(soll[0].Nutzungsdauer, 5);
    ASSERT_NE(soll[0].Buchung, nullptr);
    EXPECT_EQ(soll[0].Buchung->Datum, TTMMJJZuDatum("05.02.24"));
    // the value of a VAT account's item is net
    EXPECT_EQ(soll[1].Name(), "Schrank");
    EXPECT_DOUBLE_EQ(soll[1].Wert, 1000.0);
    EXPECT_EQ(soll[1].Nutzungsdauer, 10);
    const auto& haben = Gegenstandsbuchungen(Konto("0480"));
    ASSERT_EQ(haben.size(), 1u);
    EXPECT_EQ(haben[0].Name(), "Lager");
    EXPECT_DOUBLE_EQ(haben[0].Menge(), -1.0);
    EXPECT_DOUBLE_EQ(haben[0].Wert, -300.0);
    EXPECT_FALSE(haben[0].Sollseite);
}

// The quantity of a journal item booking is signed by its side: no quantity on the
// credit side is -0, which the item lists print apart from 0.
TEST_F(GeladenesJournal, GegenstandsmengenBehaltenIhrVorzeichen) {
    ASSERT_TRUE(
        BuchenUndLaden(std::string("08.02.24 Nachlass [0 Stühle:2,5 Lager] 0420:0480 o 20,00\n"
                                   "09.02.24 Rücknahme [0 Stühle] 0480:0420 o 5,00\n"_cp)));
    const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    const auto& a = Gegenstandsbuchungen(Konto("0420"));
    ASSERT_EQ(a.size(), 2u) << Schirm.AlsText();
    EXPECT_EQ(bits(a[0].Menge()), bits(0.0));
    EXPECT_TRUE(a[0].Sollseite);
    EXPECT_EQ(bits(a[1].Menge()), bits(-0.0));
    EXPECT_FALSE(a[1].Sollseite);
    EXPECT_DOUBLE_EQ(a[1].Wert, -5.0);
    const auto& b = Gegenstandsbuchungen(Konto("0480"));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].Name(), "Lager");
    EXPECT_EQ(bits(b[0].Menge()), bits(-2.5));
    EXPECT_EQ(bits(b[1].Menge()), bits(0.0));
    EXPECT_TRUE(b[1].Sollseite);
}

TEST_F(GeladenesJournal, EinlesenBehaeltBebuchteKontenUndErsetztDieListen) {
    ASSERT_TRUE(BuchenUndLaden("05.01.24 Miete 4210:1200 500,00\n"));
    const std::string historie = DateiLesen(Jahr / "BUCHHIST.TXT");
    DateiSchreiben("NACH.TXT", Crlf("06.01.24 Lohn 4100:1000 50,00\n"));
    Journaldateien.Nachladezaehler = 1;
    ASSERT_TRUE(AneSchreiben("NACH.TXT"));
    EXPECT_TRUE(std::filesystem::exists(Jahr / "AUFWAND_1.ANE"));
    // the run's own bookings were not deleted: no history lines
    EXPECT_EQ(DateiLesen(Jahr / "BUCHHIST.TXT"), historie);
    ASSERT_TRUE(ANEladen());
    auto a = Liste(Buchungsarten::Aufwand);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0]->Soll, Konto("4100"));
    EXPECT_TRUE(KontoInMenge(Konto("4210"), Menge::BEBUCHTEKONTEN));
    EXPECT_TRUE(KontoInMenge(Konto("4100"), Menge::BEBUCHTEKONTEN));
    EXPECT_FALSE(KontoInMenge(Konto("4210"), Menge::NEUBEBUCHTEKONTEN));
    EXPECT_TRUE(KontoInMenge(Konto("4100"), Menge::NEUBEBUCHTEKONTEN));
}

TEST_F(GeladenesJournal, GemerkteListenBleibenGueltig) {
    ASSERT_TRUE(BuchenUndLaden("05.01.24 Miete 4210:1200 500,00\n"));
    AneListenAltesJahrMerken();
    EXPECT_FALSE(AneListenGeladen());
    ASSERT_TRUE(BuchenUndLaden("07.01.24 Lohn 4100:1000 50,00\n"));
    const DirGlied* alt = Journaldaten.Vorjahresjournal[KlasseIndex(Buchungsarten::Aufwand)];
    ASSERT_NE(alt, nullptr);
    EXPECT_EQ(alt->Text().Sicht(), "05.01.24 ( 1) Miete");
    EXPECT_EQ(Liste(Buchungsarten::Aufwand).size(), 1u);
}

TEST_F(GeladenesJournal, Zeitraumtests) {
    Zeitraeume.ZeitraumAnfang = TTMMJJZuDatum("01.04.24");
    Zeitraeume.ZeitraumEnde = TTMMJJZuDatum("30.06.24");
    Ausgabe.GanzesJahr = false;
    EXPECT_TRUE(DatumVorZeitraum(TTMMJJZuDatum("31.03.24")));
    EXPECT_FALSE(DatumImZeitraum(TTMMJJZuDatum("31.03.24"), false));
    EXPECT_TRUE(DatumImZeitraum(TTMMJJZuDatum("31.03.24"), true));
    EXPECT_TRUE(DatumImZeitraum(TTMMJJZuDatum("30.06.24"), false));
    EXPECT_FALSE(DatumImZeitraum(TTMMJJZuDatum("01.07.24"), true));
    Journaldaten.Datumsgrenze = TTMMJJZuDatum("15.05.24");
    EXPECT_FALSE(DatumImZeitraum(TTMMJJZuDatum("16.05.24"), false));
    EXPECT_DOUBLE_EQ(ZeitraumKalendertage(), 91.0);
    EXPECT_DOUBLE_EQ(ZeitraumJahresanteil(), 91.0 / 366.0);
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// A journal line with a date that is no date stops the loading: the journal was edited
// by hand and every report built on it would be wrong.
TEST_F(GeladenesJournal, FalschesDatumIstFatal) {
    for (const char* zeile : {"31.02.24 ( 1) Miete 4210:B 500,00\n", "5.01.24 ( 1) Miete 4210:B 500,00\n"}) {
        SCOPED_TRACE(zeile);
        ASSERT_TRUE(BuchenUndLaden("05.01.24 Miete 4210:1200 500,00\n"));
        Schirm.Fundstellen.clear();
        DateiSchreiben("AUFWAND.ANE", Crlf(zeile));
        EXPECT_FALSE(ANEladen());
        ASSERT_EQ(Schirm.Fundstellen.size(), 1u) << Schirm.AlsText();
        EXPECT_EQ(Schirm.Fundstellen[0].meldung,
                  std::string("Falsches Datum. Sie haben vermutlich ANE-Dateien von Hand geändert."_cp));
        EXPECT_EQ(Schirm.Fundstellen[0].zeilennummer, 1);
        EXPECT_EQ(Eingabe.Eingabetiefe, 0);
    }
}

// The loaded text is the journal line up to the end of its booking text, byte for byte,
// whether its start is the one the journal writer makes or a hand-edited one; with the
// reader threads and without.
TEST_F(GeladenesJournal, TexteKommenZeichengenauZurueck) {
    const std::string lang = "05.01.24 ( 7) " + std::string(200, 'x');
    const std::vector<std::string> texte = {
        "05.01.24 ( 1) Miete",                    // as the writer makes it: one digit padded
        "05.01.24 (123456) R-1|Miete (Lager) )",  // brackets in the text after the number
        "05.01.24 (16777217) vier Stellen",       // a number of four bytes
        "05.01.24 (62) 62",                       // on both sides of where a number takes a byte more
        "05.01.24 (63) 63",
        "05.01.24 (16382) 16382",
        "05.01.24 (16383) 16383",
        "05.01.24 (4194302) 4194302",
        "05.01.24 (4194303) 4194303",
        "05.01.24 (1073741822) groesste kurze",  // the largest kept short
        "05.01.24 (1073741823) ganz",            // from here on kept whole
        "05.01.24 (4294967295) ganz",
        "05.01.24 (4294967296) zu gross",
        "05.01.24 ( 0) Null",
        "05.01.24 (1) ohne Auffuellung",
        "05.01.24 (  12) zwei Blanks",
        "05.01.24 (01) fuehrende Null",
        "05.01.24 ( 12) Blank vor zwei Ziffern",
        "05.01.24 (-5) negativ",
        "05.01.24 () leer",
        "05.01.24 (12)ohne Blank",
        "05.01.24  ( 3) zwei Blanks vor der Klammer",
        "05.01.24 ohne Nummer",
        "05.01.24 ( 2) ",
        lang,
    };
    for (const bool faeden : {true, false}) {
        SCOPED_TRACE(faeden);
        JournalLeserfaeden = faeden;
        ASSERT_TRUE(BuchenUndLaden("05.01.24 Miete 4210:1200 500,00\n"));
        std::string ane;
        for (const std::string& t : texte) ane += t + " 4210:1200 5,00\n";
        DateiSchreiben("AUFWAND.ANE", Crlf(ane));
        ASSERT_TRUE(ANEladen());
        const auto liste = Liste(Buchungsarten::Aufwand);
        ASSERT_EQ(liste.size(), texte.size());
        for (std::size_t i = 0; i < texte.size(); ++i) {
            // the writer's blank before the pair is not part of the text
            std::string erwartet = texte[i];
            while (!erwartet.empty() && erwartet.back() == ' ') erwartet.pop_back();
            EXPECT_EQ(liste[i]->Text().Sicht(), erwartet) << i;
            EXPECT_EQ(liste[i]->Datum, TTMMJJZuDatum("05.01.24"));
        }
    }
    JournalLeserfaeden = true;
}

// A text kept short is put together from the record's date: one whose date is not the
// record's own, an empty one and one too long for the buffer are kept as they are.
TEST(Buchungstext, NurWasZeichengenauZurueckkommtWirdGekuerzt) {
    const tDatumscode datum = TTMMJJZuDatum("05.01.24");
    struct Fall {
        tDatumscode Datum;
        std::string Text;
    };
    const std::vector<Fall> faelle = {
        {datum, "05.01.24 ( 1) Miete"},
        {datum, "06.01.24 ( 1) anderes Datum"},
        {TTMMJJZuDatum("06.01.24"), "05.01.24 ( 1) Datum des Satzes ein anderes"},
        {0, "??.??.?? ( 4) ohne Datum"},
        {0, "05.01.24 ( 4) Satz ohne Datum"},
        {datum, ""},
        {datum, "05.01.24 ( 9) " + std::string(tBuchungstext::Puffergroesse - 14, 'a')},
        {datum, "05.01.24 ( 9) " + std::string(tBuchungstext::Puffergroesse - 13, 'b')},
        {datum, "05.01.24 ( 9) " + std::string(300, 'c')},
    };
    tTextarena texte;
    std::vector<DirGlied> saetze(faelle.size());
    for (std::size_t i = 0; i < faelle.size(); ++i) {
        saetze[i].Datum = faelle[i].Datum;
        saetze[i].TextAblegen(texte, faelle[i].Text);
    }
    // every text read back after all were kept, twice, since the date text is cached
    for (int runde = 0; runde < 2; ++runde)
        for (std::size_t i = 0; i < faelle.size(); ++i) {
            const tBuchungstext t = saetze[i].Text();
            EXPECT_EQ(t.Sicht(), faelle[i].Text) << i;
            EXPECT_EQ(t.size(), faelle[i].Text.size()) << i;
        }
}

// Only a start written exactly as the journal writes it (the date, " (", the number at
// least two wide with a blank before one digit, ") ") is kept short; every other start
// is kept whole and comes back byte for byte all the same.
TEST(Buchungstext, NurDieSchreibweiseDesJournalsWirdGekuerzt) {
    const tDatumscode datum = TTMMJJZuDatum("05.01.24");
    struct Fall {
        std::string Text;
        bool Kurz;
    };
    const std::vector<Fall> faelle = {
        {"05.01.24 ( 0) null", true},
        {"05.01.24 ( 7) sieben", true},
        {"05.01.24 (10) zehn", true},
        {"05.01.24 (1073741822) die groesste Nummer", true},
        {"05.01.24 ( 7) ", true},
        {"05.01.24 (1073741823) zu gross", false},
        {"05.01.24 (12345678901) elf Stellen", false},
        {"05.01.24 (7) ohne Blank davor", false},
        {"05.01.24 (07) mit Null davor", false},
        {"05.01.24 (00) zwei Nullen", false},
        {"05.01.24 ( 12) Blank vor zwei Stellen", false},
        {"05.01.24 (  7) zwei Blanks", false},
        {"05.01.24  ( 7) zwei Blanks nach dem Datum", false},
        {"05.01.24 ( 7)ohne Blank danach", false},
        {"05.01.24 ( 7)", false},
        {"05.01.24 ( x) keine Ziffer", false},
        {"05.01.24 (1x) ", false},
        {"05.01.24 () leer", false},
        {"05.01.24 (-5) Minus", false},
        {"05.01.24 (", false},
        {"05.01.2", false},
        {"05.02.24 ( 7) anderes Datum", false},
    };
    tTextarena texte;
    std::vector<DirGlied> saetze(faelle.size());
    for (std::size_t i = 0; i < faelle.size(); ++i) {
        saetze[i].Datum = datum;
        saetze[i].TextAblegen(texte, faelle[i].Text);
        // a text kept whole starts with a byte 0 in the arena; one kept short with its number
        const char erstes = *static_cast<const char*>(saetze[i].Textablage());
        EXPECT_EQ(erstes != 0, faelle[i].Kurz) << faelle[i].Text;
    }
    for (std::size_t i = 0; i < faelle.size(); ++i) {
        const tBuchungstext t = saetze[i].Text();
        EXPECT_EQ(t.Sicht(), faelle[i].Text) << i;
    }
}

// The texts of a journal block's records lie at the ends of the records' pieces; a
// text that cannot lie there (256 bytes and more, or of a record appended before the
// last one) goes to the block's arena. Every kind of text comes back byte for byte from
// records spread over several pieces, and the lists stay whole around the texts.
TEST(Journalblock, TexteImStueckKommenZeichengenauZurueck) {
    const tDatumscode datum = TTMMJJZuDatum("05.01.24");
    const std::vector<std::pair<tDatumscode, std::string>> arten = {
        {datum, "05.01.24 ( 1) Miete"},
        {datum, "05.01.24 (63) Miete"},
        {datum, "05.01.24 (16384) Miete"},
        {datum, "05.01.24 (1073741822) die groesste Nummer"},
        {datum, "05.01.24 (1073741823) eine zu grosse Nummer"},
        {datum, "05.01.24 ( 7) "},  // nothing after the number
        {datum, "06.01.24 ( 1) ein anderes Datum"},
        {0, "ein Text ohne Datum"},
        {datum, ""},
        {datum, "05.01.24 ( 9) " + std::string(tBuchungstext::Puffergroesse - 14, 'a')},
        {datum, "05.01.24 ( 9) " + std::string(tBuchungstext::Puffergroesse - 13, 'b')},
        {datum, std::string(255, 'c')},  // the longest text a piece keeps
        {datum, std::string(256, 'd')},
        {datum, "05.01.24 ( 9) " + std::string(300, 'e')},
    };
    tJournalblock block;
    std::array<DirGlied*, 2> koepfe{};
    std::vector<const std::string*> erwartet;
    // some 90 bytes of text a record: records and texts fill several large pieces
    constexpr int anzahl = 60000;
    DirGlied* frueherer = nullptr;
    for (int i = 0; i < anzahl; ++i) {
        DirGlied& g = block.Anhaengen(koepfe[i < anzahl / 2 ? 0 : 1]);
        const auto& [d, text] = arten[static_cast<std::size_t>(i) % arten.size()];
        g.Datum = d;
        g.Haben = i;
        block.TextAblegen(g, text);
        erwartet.push_back(&text);
        // now and then the text of a record before the last one is kept anew
        if (frueherer && i % 1000 == 0) {
            const std::string& neu = arten[static_cast<std::size_t>(i / 1000) % arten.size()].second;
            frueherer->Datum = arten[static_cast<std::size_t>(i / 1000) % arten.size()].first;
            block.TextAblegen(*frueherer, neu);
            erwartet[static_cast<std::size_t>(frueherer->Haben)] = &neu;
        }
        if (i % 1000 == 1) frueherer = &g;
    }
    EXPECT_EQ(block.size(), static_cast<std::size_t>(anzahl));
    int i = 0;
    for (DirGlied* kopf : koepfe)
        for (const DirGlied* g = kopf; g && i <= anzahl; g = g->Naechster(), ++i) {
            ASSERT_EQ(g->Haben, i);
            const tBuchungstext t = g->Text();
            ASSERT_EQ(t.Sicht(), *erwartet[static_cast<std::size_t>(i)]) << i;
            if (!t.empty()) {
                EXPECT_NE(g->Textablage(), nullptr) << i;
            }
        }
    EXPECT_EQ(i, anzahl);
}

// A block told how many bytes of records and texts are to come makes the piece for the
// last of them of ordinary pages, of the size still needed. Records and texts come back
// whole from that piece too, whether the estimate was right, fell short (the pieces
// after it are large ones again) or went beyond what came.
TEST(Journalblock, ErwarteterRestImLetztenStueck) {
    const tDatumscode datum = TTMMJJZuDatum("05.01.24");
    constexpr int anzahl = 150000;
    std::vector<std::string> texte;
    std::size_t bytes = 0;
    for (int i = 0; i < anzahl; ++i) {
        // the running number as the journal writes it, at least two places wide
        const std::string nummer = (i + 1 < 10 ? " " : "") + std::to_string(i + 1);
        texte.push_back("05.01.24 (" + nummer + ") Beleg " + std::to_string(i) +
                        std::string(static_cast<std::size_t>(i % 23), 'x'));
        // what a record keeps in its piece: the text after its running number
        bytes += sizeof(DirGlied) + texte.back().size() - texte.back().find(") ") - 2;
    }
    for (const std::size_t erwartet : {bytes, bytes / 2, bytes - GrosseSeite / 3, bytes + 3 * GrosseSeite,
                                       std::size_t{1000}}) {
        SCOPED_TRACE(erwartet);
        tJournalblock block;
        block.Erwarten(erwartet);
        std::array<DirGlied*, 3> koepfe{};
        for (int i = 0; i < anzahl; ++i) {
            DirGlied& g = block.Anhaengen(koepfe[static_cast<std::size_t>(i * 3 / anzahl)]);
            g.Datum = datum;
            g.Haben = i;
            block.TextAblegen(g, texte[static_cast<std::size_t>(i)]);
        }
        int i = 0;
        for (DirGlied* kopf : koepfe)
            for (const DirGlied* g = kopf; g && i <= anzahl; g = g->Naechster(), ++i) {
                ASSERT_EQ(g->Haben, i);
                ASSERT_EQ(g->Text().Sicht(), texte[static_cast<std::size_t>(i)]) << i;
            }
        EXPECT_EQ(i, anzahl);
    }
}

// A journal whose lists cross from the block's first piece into the next, with an empty
// class list between them, kept as the previous year while the next year is loaded:
// both years' lists stay whole and in order.
TEST_F(GeladenesJournal, ListenUeberStueckgrenzenBleibenAlsVorjahrGanz) {
    const int n = static_cast<int>(tJournalblock::ErstePlaetze) - 500;
    std::string buchungen;
    for (int i = 0; i < n; ++i) buchungen += "05.01.24 Miete " + std::to_string(i) + " 4210:1200 1,00\n";
    for (int i = 0; i < n; ++i) buchungen += "06.01.24 Verkauf " + std::to_string(i) + " 1200:8400 2,00\n";
    ASSERT_TRUE(BuchenUndLaden(buchungen));
    const auto pruefen = [n](const std::array<DirGlied*, BuchungsartenAnzahl>& koepfe) {
        EXPECT_EQ(koepfe[KlasseIndex(Buchungsarten::Neutral)], nullptr);
        for (auto [klasse, wort] : {std::pair{Buchungsarten::Aufwand, " Miete "},
                                    std::pair{Buchungsarten::Ertrag, " Verkauf "}}) {
            int i = 0;
            for (const DirGlied* g = koepfe[KlasseIndex(klasse)]; g && i <= n; g = g->Naechster(), ++i)
                ASSERT_TRUE(g->Text().Sicht().ends_with(wort + std::to_string(i)))
                    << wort << i << ": " << g->Text().Sicht();
            EXPECT_EQ(i, n) << wort;
        }
    };
    pruefen(Journaldaten.Journal);
    AneListenAltesJahrMerken();
    ASSERT_TRUE(BuchenUndLaden("07.01.24 Lohn 4100:1000 50,00\n"));
    pruefen(Journaldaten.Vorjahresjournal);
    EXPECT_EQ(Journaldaten.Vorjahresspeicher->size(), static_cast<std::size_t>(2 * n));
    ASSERT_EQ(Liste(Buchungsarten::Aufwand).size(), 1u);
    EXPECT_EQ(Liste(Buchungsarten::Ertrag).size(), 0u);
}

// The class lists of a journal block lie one after the other in its pieces. Walking a
// list gives its own records in order where it crosses into the next piece, where it
// ends in the last slot of a piece, and with empty lists between.
TEST(Journalblock, ListenUeberStueckgrenzen) {
    const int erste = static_cast<int>(tJournalblock::ErstePlaetze);
    const int weitere = static_cast<int>(tJournalblock::Plaetze);
    const std::vector<std::vector<int>> faelle = {
        {erste, 1, 3},                 // the first list fills the first piece exactly
        {erste - 1, 2},                // the second list crosses after one record
        {1, 0, erste + weitere + 1},   // an empty list between; a list over three pieces
        {erste + weitere, 0, 0, 5},    // a list ends in the last slot of a large piece
        {0},
    };
    for (const std::vector<int>& laengen : faelle) {
        SCOPED_TRACE(::testing::PrintToString(laengen));
        tJournalblock block;
        std::vector<DirGlied*> koepfe(laengen.size(), nullptr);
        std::size_t summe = 0;
        for (std::size_t l = 0; l < laengen.size(); ++l)
            for (int i = 0; i < laengen[l]; ++i) {
                DirGlied& g = block.Anhaengen(koepfe[l]);
                g.Soll = static_cast<std::int32_t>(l);
                g.Haben = i;
                ++summe;
            }
        EXPECT_EQ(block.size(), summe);
        for (std::size_t l = 0; l < laengen.size(); ++l) {
            int i = 0;
            for (const DirGlied* g = koepfe[l]; g && i <= laengen[l]; g = g->Naechster(), ++i) {
                ASSERT_EQ(g->Soll, static_cast<std::int32_t>(l)) << i;
                ASSERT_EQ(g->Haben, i);
            }
            EXPECT_EQ(i, laengen[l]) << l;
        }
        // a list that is not the last one appended to cannot grow; the last one can
        const std::size_t voll = static_cast<std::size_t>(
            std::find_if(laengen.begin(), laengen.end(), [](int x) { return x > 0; }) - laengen.begin());
        if (voll + 1 < laengen.size() && koepfe[voll] != koepfe.back()) {
            EXPECT_THROW(block.Anhaengen(koepfe[voll]), std::logic_error);
            EXPECT_EQ(block.size(), summe);
            block.Anhaengen(koepfe.back()).Haben = laengen.back();
            int i = 0;
            for (const DirGlied* g = koepfe.back(); g && i <= laengen.back() + 1; g = g->Naechster(), ++i)
                ASSERT_EQ(g->Haben, i);
            EXPECT_EQ(i, laengen.back() + 1);
        }
    }
    // a record on its own ends its list
    const DirGlied allein;
    EXPECT_EQ(allein.Naechster(), nullptr);
}

}  // namespace
}  // namespace km
