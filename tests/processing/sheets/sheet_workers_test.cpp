// The sheets of an account loop formatted ahead on worker threads: every script of the
// table runs once with the sheets written one after the other and once with workers
// (with the usual bounds and with pieces of a few bytes and room for a few entries, so
// that the hand-over and the waiting for room happen on every line), and the files, the screen, the account lines
// reported, the values and sets the sheets leave and the VAT counts must be the same.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "accounts/bookings/vat_helpers.h"
#include "accounts/chart/account_tables.h"
#include "accounts/positions/positions.h"
#include "accounts/year/periods.h"
#include "base/files/output_files.h"
#include "base/logic/longset.h"
#include "base/settings/firm_settings.h"
#include "processing/script/script_engine.h"
#include "processing/sheets/account_sheets.h"
#include "processing/sheets/prior_year.h"
#include "processing/sheets/sheet_workers.h"
#include "processing/templates/template_line.h"
#include "script/script_fixture.h"
#include "support/file_size_limit.h"

namespace km {
namespace {

// What a run leaves that a sheet can change.
struct tLaufstand {
    std::map<std::string, std::string> Dateien;
    std::string Schirm;
    std::vector<std::pair<std::int32_t, std::int32_t>> Kontozeilen;
    std::vector<double> Werte;  // SALDO, SOLLZUG, HABENZUG of every account
    std::vector<std::string> Mengen;
    std::array<std::int32_t, 10> AnzahlMwst{};
    bool MwstFaktorFehlt = false;
};

// A year with every kind of account of the chart and a few hundred bookings of several
// days, so that sheets have lines of different days and classes to order.
std::string Jahresbuchungen() {
    const char* paare[] = {"W:B", "K:E", "B:K", "K:H", "1776:B", "B:E", "B:H", "L:B", "W:L", "B:4711", "B:0800"};
    std::string t;
    for (int i = 0; i < 330; ++i) {
        const int tag = 1 + (i * 7) % 28, monat = 1 + (i * 5) % 12;
        char datum[16];
        std::snprintf(datum, sizeof datum, "%02d.%02d.24", tag, monat);
        t += "X-" + std::to_string(i) + " " + datum + " Vorgang " + std::to_string(i) + " " + paare[i % 11] + " " +
             std::to_string(10 + (i * 37) % 900) + "," + std::to_string(10 + i % 90) + "\r\n";
    }
    return t;
}

class Blattvorlauf : public test::Skriptfirma {
protected:
    void SetUp() override {
        Skriptfirma::SetUp();
        Vorlagendienste.Zielzeile = [](tSkriptlauf& lauf, const std::string& zeile, bool schreiben) {
            return ZielzeileErzeugen(lauf, zeile, tZeilenart::Allgemein, nullptr, nullptr, schreiben);
        };
        gesichert_ = Vorlaufeinstellung;
    }
    void TearDown() override {
        Vorlaufeinstellung = gesichert_;
        Skriptfirma::TearDown();
    }

    // The year loaded afresh, with the derived sets as the run leaves them before the
    // output pass.
    void JahrLaden() {
        Schirm.Zeilen.clear();
        Schirm.Fundstellen.clear();
        PlanLaden();
        JahrBuchen(Jahresbuchungen(), std::string("Anfangsbestände\r\nK 1000 500,00 S\r\nB 1200 1.000,00 S\r\n"
                                                  "L 1600 300,00 H\r\n0800 1.200,00 H\r\n"_cp));
        auto& m = Konten.Kontenmengen;
        LongsetKopieren(m[Menge::UMLAUFKONTEN], m[Menge::IMMERUMLAUFKONTEN]);
        LongsetKopieren(m[Menge::VERBINDKONTEN], m[Menge::IMMERVERBINDKONTEN]);
        LongsetLeeren(m[Menge::AKTIVAKONTEN]);
        LongsetKopieren(m[Menge::PASSIVAKONTEN], m[Menge::EIGENKAPITALKONTEN]);
        Daten.EuroUmrechnung = 1.95583;
        Skriptmaschine.KontopositionAufzeichnen = true;
    }

    tLaufstand Lauf(const std::string& skript, unsigned threads, std::size_t stueck, std::size_t grenze,
                    const std::array<double, 4>& faktoren = {1.0, 1.07, 1.19, 1.0}) {
        JahrLaden();
        if (NachDemLaden) NachDemLaden();
        Daten3.MwstZeitraum[0].Faktoren = faktoren;
        Vorlaufeinstellung.Hoechstens = threads;
        Vorlaufeinstellung.Stueckgroesse = stueck;
        Vorlaufeinstellung.Puffergrenze = grenze;
        Vorlaufeinstellung.Gesamtgrenze = grenze * 2;
        // with small pieces also few entries at once, so that workers wait for them, and
        // the index in parts of a few accounts, so that they wait for those too
        Vorlaufeinstellung.Eintragsgrenze = stueck < 64 ? 8 : std::size_t{1} << 19;
        Vorlaufeinstellung.Indexteil = stueck < 64 ? 1 : std::size_t{1} << 17;
        Zeitraeume.AnzahlMwst = {};
        MwstHilfen.MwstFaktorFehlt = false;
        Schirm.Kontozeilen.clear();
        for (const auto& e : std::filesystem::directory_iterator(Jahrverzeichnis()))
            if (e.path().extension() == ".TXT" && e.path().filename() != "BUCH.TXT") std::filesystem::remove(e.path());
        Konten.FehlerGemeldet = false;
        // the sets the sheets fill are empty in the definitions pass
        SkriptLaden("***LEERE KONTENMENGEN ERLAUBT\n" + skript);
        {
            std::optional<test::DateigroessenGrenze> grenze;
            if (Dateigrenze > 0) grenze.emplace(Dateigrenze);
            if (SkripteAusfuehren(true)) SkripteAusfuehren(false);
        }

        tLaufstand s;
        for (const auto& e : std::filesystem::directory_iterator(Jahrverzeichnis()))
            if (e.path().extension() == ".TXT" && e.path().filename() != "BUCH.TXT")
                s.Dateien[e.path().filename().string()] = DateiLesen(e.path());
        s.Schirm = Schirm.AlsText();
        s.Kontozeilen = Schirm.Kontozeilen;
        for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k)
            for (std::size_t spalte : {Jahresspalte::SALDO, Jahresspalte::SOLLZUG, Jahresspalte::HABENZUG})
                s.Werte.push_back(JahreswertLesen(Konten.Jahreswerte, spalte, k));
        for (int menge : {Menge::UMLAUFKONTEN, Menge::VERBINDKONTEN, Menge::AKTIVAKONTEN, Menge::PASSIVAKONTEN,
                          Menge::KontenMitKontoblatt}) {
            std::string m;
            for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k) m += KontoInMenge(k, menge) ? '1' : '0';
            s.Mengen.push_back(m);
        }
        s.AnzahlMwst = Zeitraeume.AnzahlMwst;
        s.MwstFaktorFehlt = MwstHilfen.MwstFaktorFehlt;
        return s;
    }

    std::filesystem::path Jahrverzeichnis() const { return Jahr; }

    // Changes the journal after each load, before the script runs.
    std::function<void()> NachDemLaden;
    // Files written by the script may grow to this size only (0: no limit).
    std::size_t Dateigrenze = 0;

    static void Gleich(const tLaufstand& a, const tLaufstand& b, const std::string& fall) {
        EXPECT_EQ(a.Dateien, b.Dateien) << fall;
        EXPECT_EQ(a.Schirm, b.Schirm) << fall;
        EXPECT_EQ(a.Kontozeilen, b.Kontozeilen) << fall;
        EXPECT_EQ(a.Werte, b.Werte) << fall;
        EXPECT_EQ(a.Mengen, b.Mengen) << fall;
        EXPECT_EQ(a.AnzahlMwst, b.AnzahlMwst) << fall;
        EXPECT_EQ(a.MwstFaktorFehlt, b.MwstFaktorFehlt) << fall;
    }

  private:
    tVorlaufeinstellung gesichert_;
};

struct tFall {
    const char* Name;
    std::string Skript;
    std::array<double, 4> Faktoren = {1.0, 1.07, 1.19, 1.0};
};

// The balance list after the sheets reads the values and sets they leave.
const std::string Salden =
    "***DATEI SALDEN.TXT\n***ALLE KONTEN\n[KNUM] [SALDO SH] [SOLLZUG] [HABENZUG]\n***ALLE UMLAUFKONTEN\n"
    "U [KNUM]\n***ALLE VERBINDKONTEN\nV [KNUM]\n***ALLE AKTIVAKONTEN\nA [KNUM]\n***ALLE PASSIVAKONTEN\nP [KNUM]\n";

TEST_F(Blattvorlauf, WorkersWriteWhatTheSheetsOneAfterTheOtherWrite) {
    const std::vector<tFall> faelle = {
        {"all accounts", "***DATEI KONTEN.TXT\n***ALLE KONTEN\n[KONTO]\n" + Salden},
        {"T layout converted", "***DATEI T.TXT\n***ALLE KONTEN\n[TKONTO U]\n" + Salden},
        {"running balance per day, Unix line ends",
         "***DATEI Z.TXT\n***ZEILENENDE UNIX\n***ZWISCHENSTAND TAG\n***ALLE BESTANDSKONTEN\n[KONTO]\n"
         "***ZEILENENDE PC\n" + Salden},
        {"one account", "***DATEI EINS.TXT\n***ALLE AUFWANDSKONTEN\n[KONTO]\n" + Salden},
        {"no account", "***DATEI NULL.TXT\n***ALLE LISTENKONTEN UNDZUGLEICH AUFWANDSKONTEN\n[KONTO]\n" + Salden},
        {"text before and after the loops",
         "***DATEI R.TXT\nAnfang\n***ALLE BEBUCHTEKONTEN\n[KONTO]\nMitte+\n***ALLE KONTEN\n[KONTO]\nEnde\n"},
        // The 19 % factor is missing: the first sheet that needs it stops the loop with
        // the message, after the sheets before it and with the lines it wrote.
        {"a VAT factor missing stops the loop in the middle", "***DATEI F.TXT\n***ALLE KONTEN\n[KONTO]\n" + Salden,
         {1.0, 1.07, 0.0, 1.0}},
    };
    for (const tFall& f : faelle) {
        const tLaufstand einzeln = Lauf(f.Skript, 1, std::size_t{1} << 18, std::size_t{1} << 20, f.Faktoren);
        ASSERT_FALSE(einzeln.Dateien.empty()) << f.Name << einzeln.Schirm;
        Gleich(einzeln, Lauf(f.Skript, 8, std::size_t{1} << 18, std::size_t{1} << 20, f.Faktoren), f.Name);
        Gleich(einzeln, Lauf(f.Skript, 8, 7, 16, f.Faktoren), std::string(f.Name) + ", small pieces");
    }
}

TEST_F(Blattvorlauf, TheFixturesShowWhatTheyAreMeantToShow) {
    // The cases above compare something: sheets of many lines, several accounts, and
    // the stop in the middle.
    const tLaufstand alle = Lauf("***DATEI KONTEN.TXT\n***ALLE KONTEN\n[KONTO]\n", 8, 7, 16);
    const std::string& konten = alle.Dateien.at("KONTEN.TXT");
    EXPECT_GT(konten.size(), 30000u);
    EXPECT_NE(konten.find("Endbestand Umlaufverm"), std::string::npos);
    EXPECT_GE(alle.Kontozeilen.size(), 10u);
    const tLaufstand fehler = Lauf("***DATEI F.TXT\n***ALLE KONTEN\n[KONTO]\n", 8, 7, 16, {1.0, 1.07, 0.0, 1.0});
    EXPECT_TRUE(fehler.MwstFaktorFehlt);
    EXPECT_NE(fehler.Schirm.find("Mehrwertsteuer ist auf 0 gesetzt"), std::string::npos) << fehler.Schirm;
    EXPECT_LT(fehler.Kontozeilen.size(), alle.Kontozeilen.size());
    EXPECT_GE(fehler.Kontozeilen.size(), 5u);
}

// The workers write the sheets into the file: a write of theirs that fails (here at a
// file size limit, as on a full disk) is reported as a failed write of the sheets
// written one after the other, and the file is not replaced.
TEST_F(Blattvorlauf, AFailedWriteOfTheWorkersIsReportedAsWithoutThem) {
    const std::string skript = "***DATEI KONTEN.TXT\n***ALLE KONTEN\n[KONTO]\n";
    Dateigrenze = 20000;
    const tLaufstand einzeln = Lauf(skript, 1, std::size_t{1} << 18, std::size_t{1} << 20);
    EXPECT_NE(einzeln.Schirm.find("Ausgabedatei konnte nicht geschlossen werden"), std::string::npos)
        << einzeln.Schirm;
    EXPECT_EQ(einzeln.Dateien.count("KONTEN.TXT"), 0u);
    Gleich(einzeln, Lauf(skript, 8, std::size_t{1} << 18, std::size_t{1} << 20), "file size limit");
    Gleich(einzeln, Lauf(skript, 8, 7, 16), "file size limit, small pieces");
}

// A large sheet hands its lines on in batches that other workers set, each into bytes
// of its own, while the sheet's worker goes on with the amounts and running balances;
// the bytes are written in the sheet's order. Batches of one line up to a few dozen put
// their boundaries everywhere: between lines of one day whose balance shows only after
// the last of them, at a month's change, after the opening balance and before the
// closing lines, in sheets of one line, in the VAT accounts that walk the whole class
// lists, and at the line where a missing VAT factor stops the loop.
TEST_F(Blattvorlauf, LinesSetInBatchesOnOtherWorkersGiveTheSameBytes) {
    const std::vector<tFall> faelle = {
        {"all accounts", "***DATEI KONTEN.TXT\n***ALLE KONTEN\n[KONTO]\n" + Salden},
        {"running balance after every line, converted",
         "***DATEI Z.TXT\n***ZWISCHENSTAND\n***ALLE KONTEN\n[KONTO U]\n" + Salden},
        {"running balance per day, Unix line ends",
         "***DATEI Z.TXT\n***ZEILENENDE UNIX\n***ZWISCHENSTAND TAG\n***ALLE BESTANDSKONTEN\n[KONTO]\n"
         "***ZEILENENDE PC\n" + Salden},
        {"VAT accounts", "***DATEI U.TXT\n***ALLE UMSATZSTEUERKONTEN\n[KONTO]\n" + Salden},
        {"a VAT factor missing", "***DATEI F.TXT\n***ALLE KONTEN\n[KONTO]\n" + Salden, {1.0, 1.07, 0.0, 1.0}},
    };
    for (const tFall& f : faelle) {
        Vorlaufeinstellung.Stapelzeilen = 0;
        const tLaufstand einzeln = Lauf(f.Skript, 1, std::size_t{1} << 18, std::size_t{1} << 20, f.Faktoren);
        ASSERT_FALSE(einzeln.Dateien.empty()) << f.Name << einzeln.Schirm;
        for (const std::size_t zeilen : {1, 2, 3, 7, 64}) {
            const std::string fall = std::string(f.Name) + ", batches of " + std::to_string(zeilen);
            Vorlaufeinstellung.Stapelzeilen = zeilen;
            Gleich(einzeln, Lauf(f.Skript, 8, std::size_t{1} << 18, std::size_t{1} << 20, f.Faktoren), fall);
            Gleich(einzeln, Lauf(f.Skript, 8, 7, 16, f.Faktoren), fall + ", small pieces");
            Gleich(einzeln, Lauf(f.Skript, 2, 7, 16, f.Faktoren), fall + ", two workers, small pieces");
        }
    }
}

// A journal whose class lists are not in date order (as no run writes one): the workers
// cannot take a sheet's lines from the lists one step at a time, so they collect and
// order the entries as the sheets written here do, and the lines are the same.
TEST_F(Blattvorlauf, AJournalOutOfDateOrderGivesTheSameSheets) {
    NachDemLaden = [] {
        // the first booking of each list gets the latest date of the list
        for (DirGlied* kopf : Journaldaten.Journal) {
            if (!kopf || !kopf->Naechster()) continue;
            tDatumscode spaetestes = kopf->Datum;
            for (const DirGlied* b = kopf; b; b = b->Naechster()) spaetestes = std::max(spaetestes, b->Datum);
            kopf->Datum = spaetestes;
            ASSERT_GT(kopf->Datum, kopf->Naechster()->Datum);
        }
    };
    const std::string skript = "***DATEI K.TXT\n***ALLE KONTEN\n[KONTO]\n***ALLE KONTEN\n[TKONTO]\n" + Salden;
    const tLaufstand einzeln = Lauf(skript, 1, std::size_t{1} << 18, std::size_t{1} << 20);
    ASSERT_FALSE(einzeln.Dateien.empty()) << einzeln.Schirm;
    Gleich(einzeln, Lauf(skript, 8, std::size_t{1} << 18, std::size_t{1} << 20), "out of date order");
    Gleich(einzeln, Lauf(skript, 8, 7, 16), "out of date order, small pieces");
}

// KontoSchreiben asked for another account than the next one planned, or a line
// written into the file between two sheets: the workers stop, what they wrote of the
// sheets after is cut off, and the rest of the loop is written here, as without them.
TEST_F(Blattvorlauf, ALoopThatLeavesThePlanWritesItsSheetsItself) {
    auto schreiben = [this](bool mitVorlauf, const std::vector<std::string>& folge) {
        JahrLaden();
        Vorlaufeinstellung.Hoechstens = 8;
        const std::vector<std::int32_t> plan = {K("K"), K("B"), K("W"), K("E"), K("H")};
        EXPECT_TRUE(rewritedat("PLAN.TXT"));
        ZeileSchreiben("Kopf");
        std::optional<tVorlaufbereich> vorlauf;
        if (mitVorlauf) {
            vorlauf.emplace(plan, false, false);
            EXPECT_TRUE(vorlauf->Aktiv());
        }
        for (const std::string& schritt : folge) {
            if (schritt == "-") {
                ZeileSchreiben(std::string("zwischen den Blättern"_cp));
                continue;
            }
            Positionen.AktuellesKonto = K(schritt);
            EXPECT_TRUE(KontoSchreiben(false, nullptr)) << schritt;
        }
        vorlauf.reset();
        ZeileSchreiben("Fuss");
        AusgabedateiSchliessen();
        return DateiLesen(ImJahr("PLAN.TXT"));
    };
    const std::vector<std::vector<std::string>> folgen = {
        {"K", "W", "E", "B"}, {"K", "B", "-", "W", "E", "H"}, {"-", "K", "B"}, {"K", "B"}};
    for (const auto& folge : folgen) {
        std::string fall;
        for (const std::string& schritt : folge) fall += schritt + " ";
        const std::string einzeln = schreiben(false, folge);
        EXPECT_NE(einzeln.find("Kopf\r\n"), std::string::npos) << fall;
        EXPECT_EQ(schreiben(true, folge), einzeln) << fall;
    }
}

TEST_F(Blattvorlauf, OnlyALineThatIsASheetAndNothingElse) {
    struct tZeile {
        const char* Text;
        bool Erkannt, TKonto, Umrechnen;
    };
    for (const tZeile& z : {tZeile{"[KONTO]", true, false, false}, tZeile{"  [Konto]  ", true, false, false},
                            tZeile{"[TKONTO]", true, true, false}, tZeile{"[KONTO U]", true, false, true},
                            tZeile{"[TKONTO U]", true, true, true}, tZeile{"[KONTO] [SALDO]", false, false, false},
                            tZeile{"Blatt [KONTO]", false, false, false}, tZeile{"[KONTOU]", false, false, false},
                            tZeile{"[LISTE]", false, false, false}, tZeile{"[]", false, false, false}}) {
        bool t = false, u = false;
        EXPECT_EQ(KontoblattzeileErkennen(z.Text, t, u), z.Erkannt) << z.Text;
        if (!z.Erkannt) continue;
        EXPECT_EQ(t, z.TKonto) << z.Text;
        EXPECT_EQ(u, z.Umrechnen) << z.Text;
    }
}

}  // namespace
}  // namespace km
