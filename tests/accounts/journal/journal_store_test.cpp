// The journal files and the booking history across runs: stable running numbers,
// duplicates, the history lines, and a journal that survives every failed run.
#include "accounts/journal/journal_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <unordered_map>
#include <string>
#include <tuple>
#include <vector>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/bookings/booking_reader.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/items.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_ahead.h"
#include "accounts/journal/journal_format.h"
#include "accounts/year/periods.h"
#include "accounts/positions/positions.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/logic/thread_policy.h"
#include "journal_fixture.h"
#include "support/failing_disk.h"
#include "support/file_size_limit.h"

namespace km {
namespace {

using test::Crlf;

class Journalspeicher : public test::JournalFirma {
  protected:
    void SetUp() override {
        JournalFirma::SetUp();
        Zeitraeume.Uhr = [] { return tZeitpunkt{2024, 3, 5, 14, 7, 0, 0}; };
        Ausgabe.AusgabepfadAktuell = "ausgabe";
        KontenplanLaden("KONTPLAN");
    }

    bool Buchen(const std::string& inhalt) {
        DateiSchreiben("BUCH.TXT", Crlf(inhalt));
        Journaldateien.Buchungsdateiliste = {"BUCH.TXT"};
        if (!Aufgeschoben) return AneSchreiben("");
        // as a run writes it: loaded from the replacements, then put in place
        if (!AneSchreibenAufgeschoben("")) return false;
        const bool geladen = ANEladen();
        return JournaluebernahmeAbschliessen() && geladen;
    }
    // Buchen writes the journal as a run does, its commit after the load.
    bool Aufgeschoben = false;

    std::string Ane(const std::string& klasse) {
        auto pfad = Jahr / "ausgabe" / (klasse + ".ANE");
        return std::filesystem::exists(pfad) ? DateiLesen(pfad) : std::string();
    }
    std::string Historie() {
        auto pfad = Jahr / "BUCHHIST.TXT";
        return std::filesystem::exists(pfad) ? DateiLesen(pfad) : std::string();
    }
    static std::vector<std::string> Zeilen(const std::string& inhalt) {
        std::vector<std::string> r;
        std::size_t a = 0;
        while (a < inhalt.size()) {
            std::size_t e = inhalt.find("\r\n", a);
            if (e == std::string::npos) e = inhalt.size();
            r.push_back(inhalt.substr(a, e - a));
            a = e + 2;
        }
        return r;
    }
    std::vector<std::string> Historienbuchungen() {
        std::vector<std::string> r;
        for (auto& z : Zeilen(Historie()))
            if ((z.rfind("+! ", 0) == 0 || z.rfind("-! ", 0) == 0) &&
                z.find(" bedeutet ") == std::string::npos)
                r.push_back(z);
        return r;
    }
    bool Gemeldet(const std::string& meldung) const {
        for (const auto& f : Schirm.Fundstellen)
            if (f.meldung.find(meldung) != std::string::npos) return true;
        return false;
    }
};

const char* const Grundbuchungen =
    "1 05.01.24 Miete Januar 4210:1200 v 500,00\n"
    "2 10.01.24 Verkauf 1200:8400 v 1.190,00\n"
    "3 12.01.24 Einzahlung 1200:1000 300,00\n"
    "4 20.01.24 Miete Februar 4210:1200 v 500,00\n";

TEST_F(Journalspeicher, UnveraenderterZweiterLaufGibtGleicheDateienUndKeineHistorie) {
    ASSERT_TRUE(Buchen(Grundbuchungen));
    const std::string aufwand = Ane("AUFWAND"), ertrag = Ane("ERTRAG"), neutral = Ane("NEUTRAL");
    const std::string historie = Historie();
    EXPECT_EQ(Zeilen(aufwand).size(), 2u);
    EXPECT_EQ(Historienbuchungen().size(), 4u);
    ASSERT_TRUE(Buchen(Grundbuchungen));
    EXPECT_EQ(Ane("AUFWAND"), aufwand);
    EXPECT_EQ(Ane("ERTRAG"), ertrag);
    EXPECT_EQ(Ane("NEUTRAL"), neutral);
    EXPECT_EQ(Historie(), historie);
}

// A journal file whose bytes do not change stays in place (not written, synced or
// renamed again); one that changes behind its first megabyte gets the equal part from
// the file in place and is, byte for byte, what its lines give.
TEST_F(Journalspeicher, UnveraenderteJournaldateiBleibtGeaenderteWirdGanzGeschrieben) {
    constexpr int anzahl = 15000;
    std::string buchungen;
    for (int i = 0; i < anzahl; ++i) {
        const int monat = 1 + i * 12 / anzahl, tag = 1 + i % 28;
        buchungen += std::to_string(i) + " " + (tag < 10 ? "0" : "") + std::to_string(tag) + "." +
                     (monat < 10 ? "0" : "") + std::to_string(monat) + ".24 Porto " + std::to_string(i) +
                     " 4210:1000 " + std::to_string(1 + i % 500) + ",00\n";
    }
    buchungen += "Z 31.12.24 Letzte 4210:1000 1,00\n";
    const auto pfad = Jahr / "ausgabe" / "AUFWAND.ANE";
    auto knoten = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(pfad.c_str(), &st), 0);
        return st.st_ino;
    };
    ASSERT_TRUE(Buchen(buchungen));
    const std::string alt = Ane("AUFWAND");
    const std::string historie = Historie();
    ASSERT_GT(alt.size(), std::size_t{1} << 20);
    const auto vorher = knoten();

    ASSERT_TRUE(Buchen(buchungen)) << Schirm.AlsText();
    EXPECT_EQ(knoten(), vorher);
    EXPECT_EQ(Ane("AUFWAND"), alt);
    EXPECT_EQ(Historie(), historie);
    for (auto& e : std::filesystem::directory_iterator(Jahr / "ausgabe"))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();

    // the last line changes its amount: it leaves with its number and comes back with the next
    std::string geaendert = buchungen;
    geaendert.replace(geaendert.find("Letzte 4210:1000 1,00"), 21, "Letzte 4210:1000 2,00");
    ASSERT_TRUE(Buchen(geaendert)) << Schirm.AlsText();
    std::string erwartet = alt;
    const std::size_t letzte = erwartet.rfind("\r\n", erwartet.size() - 3) + 2;
    const std::size_t nummer = erwartet.find("(15001)", letzte);
    ASSERT_NE(nummer, std::string::npos) << erwartet.substr(letzte);
    erwartet.replace(nummer, 7, "(15002)");
    ASSERT_EQ(erwartet.compare(erwartet.size() - 6, 6, "1,00\r\n"), 0);
    erwartet.replace(erwartet.size() - 6, 6, "2,00\r\n");
    EXPECT_EQ(Ane("AUFWAND"), erwartet);
    EXPECT_NE(knoten(), vorher);
}

TEST_F(Journalspeicher, HistorieKopfUndTrennzeilen) {
    ASSERT_TRUE(Buchen(Grundbuchungen));
    auto h = Zeilen(Historie());
    ASSERT_GE(h.size(), 8u);
    EXPECT_EQ(h[0],
              std::string("Datei BUCHHIST.TXT: Historie der Buchungssätze des Jahres 2024, Programm "_cp));
    EXPECT_EQ(h[1], "+! bedeutet ein neu eingegebener Buchungssatz");
    EXPECT_EQ(h[2], std::string("-! bedeutet ein gelöschter Buchungsatz"_cp));
    EXPECT_EQ(h[3], "===== 05.03.2024 == 14:07 " + std::string(64, '='));
    std::string erste = "+! 05.01.24 (A1) 1|Miete Januar";
    erste += std::string(70 - 4 - erste.size(), ' ');
    erste += " 4210:B v      500,00";
    EXPECT_EQ(h[4], erste);
    // the classes merge by date
    EXPECT_EQ(h[5].substr(0, 16), "+! 10.01.24 (E1)");
    EXPECT_EQ(h[6].substr(0, 16), "+! 12.01.24 (N1)");
    EXPECT_EQ(h[7].substr(0, 16), "+! 20.01.24 (A2)");
    // a later run of the same day: a short separator
    std::tm tm{};
    tm.tm_year = 124;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    const timeval zeiten[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimes((Jahr / "BUCHHIST.TXT").c_str(), zeiten), 0);
    ASSERT_TRUE(Buchen(std::string(Grundbuchungen) + "5 21.01.24 Miete 4210:1200 10,00\n"));
    auto h2 = Zeilen(Historie());
    ASSERT_EQ(h2.size(), h.size() + 2);
    EXPECT_EQ(h2[h.size()], "----- 14:07 " + std::string(78, '-'));
    EXPECT_EQ(h2[h.size() + 1].substr(0, 16), "+! 21.01.24 (A3)");
}

TEST_F(Journalspeicher, GeaenderterBetragGibtMinusPlusUndNeueNummer) {
    ASSERT_TRUE(Buchen(Grundbuchungen));
    std::string geaendert = Grundbuchungen;
    geaendert.replace(geaendert.find("Miete Januar 4210:1200 v 500,00"), 31,
                      "Miete Januar 4210:1200 v 550,00");
    ASSERT_TRUE(Buchen(geaendert));
    auto a = Zeilen(Ane("AUFWAND"));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].substr(0, 14), "05.01.24 ( 3) ");
    EXPECT_NE(a[0].find("550,00"), std::string::npos);
    EXPECT_EQ(a[1].substr(0, 14), "20.01.24 ( 2) ");
    auto h = Historienbuchungen();
    ASSERT_EQ(h.size(), 6u);
    EXPECT_EQ(h[4].substr(0, 16), "-! 05.01.24 (A1)");
    EXPECT_NE(h[4].find("500,00"), std::string::npos);
    EXPECT_EQ(h[5].substr(0, 16), "+! 05.01.24 (A3)");
    EXPECT_NE(h[5].find("550,00"), std::string::npos);
}

TEST_F(Journalspeicher, GeloeschteZeileVerschwindetUndNummernWerdenNichtWiederverwendet) {
    ASSERT_TRUE(Buchen(Grundbuchungen));
    std::string ohne = Grundbuchungen;
    ohne.erase(0, ohne.find("2 10.01.24"));
    ASSERT_TRUE(Buchen(ohne));
    auto a = Zeilen(Ane("AUFWAND"));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].substr(0, 14), "20.01.24 ( 2) ");
    ASSERT_TRUE(Buchen(ohne + "5 25.01.24 Miete neu 4210:1200 10,00\n"));
    a = Zeilen(Ane("AUFWAND"));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[1].substr(0, 14), "25.01.24 ( 3) ");
}

// The booking with the highest number of its class is deleted; the next new booking
// must not take its number, which the history already gave to the deleted one.
TEST_F(Journalspeicher, NummerDerGeloeschtenLetztenBuchungBleibtVergeben) {
    ASSERT_TRUE(Buchen(Grundbuchungen));
    std::string ohne = Grundbuchungen;
    ohne.erase(ohne.find("4 20.01.24"));
    ASSERT_TRUE(Buchen(ohne));
    ASSERT_EQ(Zeilen(Ane("AUFWAND")).size(), 1u);
    ASSERT_TRUE(Buchen(ohne + "5 25.01.24 Reinigung 4210:1200 v 80,00\n"));
    auto a = Zeilen(Ane("AUFWAND"));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[1].substr(0, 14), "25.01.24 ( 3) ");
    auto h = Historienbuchungen();
    ASSERT_EQ(h.size(), 6u);
    EXPECT_EQ(h[4].substr(0, 16), "-! 20.01.24 (A2)");
    EXPECT_EQ(h[5].substr(0, 16), "+! 25.01.24 (A3)");
}

// The running numbers the history gave out count wherever their lines lie in the file,
// which is read in blocks of a megabyte: in a line across the end of a block, in a
// line longer than a block, in a last line without line end; a line of another form
// counts for nothing.
TEST_F(Journalspeicher, HistorienlaufnummernUeberallImDateiGefunden) {
    constexpr std::size_t Block = std::size_t{1} << 20;
    const std::string kopf = "Datei BUCHHIST.TXT: Historie\r\n===== 05.03.24 == 14:07 =====\r\n";
    // ordinary lines of 100 bytes up to `bis` bytes of the file, numbers 1 and 2 only
    const auto fuellen = [](std::string& h, std::size_t bis) {
        for (int i = 0; h.size() + 100 <= bis; ++i) {
            std::string z = "+! 05.01.24 (A" + std::to_string(1 + i % 2) + ") Fueller";
            h += z + std::string(98 - z.size(), ' ') + "\r\n";
        }
    };
    struct Fall {
        const char* name;
        std::function<std::string()> historie;
        const char* naechste;  // the number of the next new expense booking
    };
    const Fall faelle[] = {
        {"ueber das Ende eines Blocks",
         [&] {
             std::string h = kopf;
             fuellen(h, Block - 200);
             // one more line up to 20 bytes before the end of the first block
             h += "+! 05.01.24 (A1) bis kurz vor die Grenze";
             h += std::string(Block - 20 - 2 - h.size(), ' ') + "\r\n";
             h += "+! 20.01.24 (A650) quer ueber die Blockgrenze 4210:1200 5,00\r\n";
             fuellen(h, Block + 3000);
             return h;
         },
         "(651)"},
        {"laenger als ein Block",
         [&] {
             std::string h = kopf;
             fuellen(h, 5000);
             h += "-! 20.01.24 (A777) " + std::string(Block + Block / 2, 'x') + " 4210:1200 5,00\r\n";
             fuellen(h, 2 * Block + 5000);
             return h;
         },
         "(778)"},
        {"nach einer Zeile laenger als ein Block",
         [&] {
             std::string h = kopf;
             h += "-! 20.01.24 (A5) " + std::string(Block + Block / 2, 'x') + " 4210:1200 5,00\r\n";
             fuellen(h, 2 * Block);
             return h + "+! 20.01.24 (A800) danach 4210:1200 5,00\r\n";
         },
         "(801)"},
        {"letzte Zeile ohne Zeilenende",
         [&] {
             std::string h = kopf;
             fuellen(h, Block + 100);
             return h + "-! 20.01.24 (A888) zuletzt 4210:1200 5,00";
         },
         "(889)"},
        {"Zeilen anderer Form",
         [&] {
             std::string h = kopf;
             fuellen(h, 3000);
             return h + "+! 20.01.24 (X999) fremde Klasse\r\n+! 20.01.24 (A999 ohne Klammer\r\n" +
                    "+  20.01.24 (A998) ohne Ausrufezeichen\r\n+! 20.01.24 (A9x) keine Zahl\r\n" +
                    "+! 20.01.24 (E997) Ertrag\r\n";
         },
         "( 3)"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::filesystem::remove_all(Jahr / "ausgabe");
        std::filesystem::remove(Jahr / "BUCHHIST.TXT");
        ASSERT_TRUE(Buchen(Grundbuchungen));
        DateiSchreiben("BUCHHIST.TXT", f.historie());
        ASSERT_TRUE(Buchen(std::string(Grundbuchungen) + "5 25.01.24 Reinigung 4210:1200 v 80,00\n"));
        const auto a = Zeilen(Ane("AUFWAND"));
        ASSERT_EQ(a.size(), 3u);
        EXPECT_EQ(a[2].substr(0, 9 + std::strlen(f.naechste)), std::string("25.01.24 ") + f.naechste);
    }
}

// A previous journal that cannot be read to its end (here a line edited by hand past
// the line length) must not be rewritten: its unread bookings would come back with
// new numbers.
TEST_F(Journalspeicher, UnlesbaresAltesJournalBleibtStehen) {
    ASSERT_TRUE(Buchen(Grundbuchungen));
    const std::string aufwand =
        Crlf("05.01.24 ( 1) " + std::string(260, 'x') + " 4210:B v 500,00\n") + Ane("AUFWAND");
    DateiSchreiben("ausgabe/AUFWAND.ANE", aufwand);
    const std::string neutral = Ane("NEUTRAL"), historie = Historie();
    EXPECT_FALSE(Buchen(Grundbuchungen));
    EXPECT_EQ(Ane("AUFWAND"), aufwand);
    EXPECT_EQ(Ane("NEUTRAL"), neutral);
    EXPECT_EQ(Historie(), historie);
    EXPECT_TRUE(Schirm.Enthaelt("ANE-Dateien konnten nicht vollst"));
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

// The widest journal line: the longest text the store keeps, a ten-digit running
// number, nine-digit accounts, four letters and the largest amount still fit the
// line length the reader accepts.
TEST_F(Journalspeicher, BreitesteJournalzeilePasstInDieZeilenlaenge) {
    std::string plan = DateiLesen(std::string(KM_TESTDATEN) + "/journal/KONTPLAN");
    plan.insert(plan.find("***Bestandskonten des Anlage"), "123456789 Langes Bestandskonto\r\n");
    plan += "987654321 Langes Aufwandskonto\r\n";
    DateiSchreiben("KONTPLAN", plan);
    ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
    DirGlied1 b;
    b.Datum = TTMMJJZuDatum("31.12.24");
    for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
        if (Konten.Nummern[i] == "987654321") b.Soll = i;
        if (Konten.Nummern[i] == "123456789") b.Haben = i;
    }
    ASSERT_EQ(KontoKurzzeichen(b.Soll).size(), 9u);
    ASSERT_EQ(KontoKurzzeichen(b.Haben).size(), 9u);
    b.Laufnummer = 2147483647;
    const std::string text(MaxBuchungstextlaenge(), 'x');
    BuchungstexteAblegen(b, text, "bnra");
    for (double betrag : {-1e30, 1e30, -92233720368547758.07}) {
        b.Cent = BetragInCent(betrag);
        const std::string zeile = JournalzeileBilden(b);
        EXPECT_LE(zeile.size(), MaxZeilenlaenge) << zeile;
        EXPECT_EQ(zeile.substr(zeile.size() - 26, 26),
                  std::string(betrag < 0 ? "-" : " ") + "92.233.720.368.547.758,07");
    }
}

// Equal lines are matched by count: a line that stands twice keeps both bookings and
// their numbers in every run, and every run names the repeated line.
TEST_F(Journalspeicher, GleicheZeilenBleibenInJedemLauf) {
    const std::string zeile = "1 05.01.24 Miete 4210:1200 500,00\n";
    const std::string buchungen = zeile + "2 06.01.24 Porto 4210:1200 5,00\n" + zeile;
    ASSERT_TRUE(Buchen(buchungen));
    const std::string aufwand = Ane("AUFWAND"), historie = Historie();
    EXPECT_EQ(Zeilen(aufwand).size(), 3u);
    EXPECT_TRUE(Gemeldet("Buchungssatz kommt hier ein weiteres Mal vor"));
    for (int lauf = 2; lauf <= 3; ++lauf) {
        SCOPED_TRACE(lauf);
        Schirm.Fundstellen.clear();
        ASSERT_TRUE(Buchen(buchungen));
        EXPECT_EQ(Ane("AUFWAND"), aufwand);
        EXPECT_EQ(Historie(), historie);
        ASSERT_EQ(Schirm.Fundstellen.size(), 1u) << Schirm.AlsText();
        EXPECT_EQ(Schirm.Fundstellen[0].zeilennummer, 3);
    }
    // the same balance in every run
    ASSERT_TRUE(ANEladen());
    double summe = 0.0;
    for (const DirGlied* g = Journaldaten.Journal[KlasseIndex(Buchungsarten::Aufwand)]; g; g = g->Naechster())
        summe += g->Betrag;
    EXPECT_DOUBLE_EQ(summe, 1005.0);
    // a copy that leaves the file leaves the journal: the later one of the two
    ASSERT_TRUE(Buchen(zeile + "2 06.01.24 Porto 4210:1200 5,00\n"));
    auto h = Historienbuchungen();
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[3].substr(0, 16), "-! 05.01.24 (A2)");
    EXPECT_EQ(Zeilen(Ane("AUFWAND")).size(), 2u);
}

// A journal larger than the store's first block and its index's first table: dates
// go backwards through the month and every fifth line repeats an earlier key with
// another text, so the order by date (equal dates in file order), the chains of
// equal keys and the confirmation of every old booking all cross the growth points.
TEST_F(Journalspeicher, GrossesJournalSortiertUndBestaetigtJedeBuchung) {
    constexpr int anzahl = 5000;
    std::string buchungen;
    std::vector<std::pair<int, int>> erwartet;  // (day, line) in the expected order
    for (int i = 0; i < anzahl; ++i) {
        const int tag = 28 - (i * 28 / anzahl);
        const int cent = 100 + (i % 5 == 4 ? i - 1 : i);  // the key of the line before
        char zeile[96];
        std::snprintf(zeile, sizeof zeile, "%d %02d.01.24 Vorgang %d 4210:1200 %d,%02d\n", i, tag, i, cent / 100,
                      cent % 100);
        buchungen += zeile;
        erwartet.emplace_back(tag, i);
    }
    std::stable_sort(erwartet.begin(), erwartet.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_TRUE(Buchen(buchungen)) << Schirm.AlsText();
    const std::string aufwand = Ane("AUFWAND"), historie = Historie();
    const auto a = Zeilen(aufwand);
    ASSERT_EQ(a.size(), static_cast<std::size_t>(anzahl));
    for (std::size_t k = 0; k < a.size(); ++k) {
        const std::string text = " " + std::to_string(erwartet[k].second) + "|Vorgang ";
        ASSERT_NE(a[k].find(text), std::string::npos) << k << ": " << a[k];
        // numbers are given in the written order
        ASSERT_EQ(a[k].substr(10, a[k].find(')') - 10), (k < 9 ? " " : "") + std::to_string(k + 1)) << a[k];
    }
    ASSERT_TRUE(Buchen(buchungen)) << Schirm.AlsText();
    EXPECT_EQ(Ane("AUFWAND"), aufwand);
    EXPECT_EQ(Historie(), historie);
    // one changed amount: the old booking leaves, the new one comes with the next number
    std::string geaendert = buchungen;
    const std::size_t p = geaendert.find("Vorgang 4321 4210:1200 ");
    ASSERT_NE(p, std::string::npos);
    geaendert.insert(geaendert.find(',', p), "1");
    ASSERT_TRUE(Buchen(geaendert)) << Schirm.AlsText();
    auto h = Historienbuchungen();
    ASSERT_EQ(h.size(), static_cast<std::size_t>(anzahl + 2));
    EXPECT_EQ(h[anzahl].substr(0, 3), "-! ");
    EXPECT_NE(h[anzahl].find("4321|Vorgang 4321"), std::string::npos) << h[anzahl];
    EXPECT_EQ(h[anzahl + 1].substr(0, 3 + 9 + 7), "+! " + h[anzahl].substr(3, 9) + "(A5001)");
}

// A history of thousands of bookings of three classes whose dates interleave, set in
// blocks on several threads: its lines are the bookings merged by date, equal dates in
// class order and within a class in the order of its journal file, each once. After a
// rerun that changes a line here and there only those changes follow, in date order.
TEST_F(Journalspeicher, HistorieVielerBuchungenInDatumsfolgeDerKlassen) {
    constexpr int anzahl = 9000;
    const char* const konten[] = {"4210:1200", "1200:8400", "1200:1000"};
    auto buchungen = [&](int geaendertAlle) {
        std::string r;
        for (int i = 0; i < anzahl; ++i) {
            const int tag = 1 + (i * 7919) % 28;
            const int euro = 1 + i + (geaendertAlle > 0 && i % geaendertAlle == 0 ? 1 : 0);
            char zeile[96];
            std::snprintf(zeile, sizeof zeile, "%d %02d.01.24 Vorgang %d %s %d,00\n", i, tag, i, konten[i % 3], euro);
            r += zeile;
        }
        return r;
    };
    const auto nummer = [](const std::string& z) {
        const std::size_t p = z.find("|Vorgang ");
        if (p == std::string::npos) return -1;
        std::size_t a = p;
        while (a > 0 && z[a - 1] >= '0' && z[a - 1] <= '9') --a;
        return std::stoi(z.substr(a, p - a));
    };
    ASSERT_TRUE(Buchen(buchungen(0))) << Schirm.AlsText();

    // the order worked out from the journal files: day, class, line of the file
    std::vector<std::tuple<int, int, int, int>> folge;
    const std::pair<Buchungsarten, const char*> klassen[] = {
        {Buchungsarten::Aufwand, "AUFWAND"}, {Buchungsarten::Neutral, "NEUTRAL"}, {Buchungsarten::Ertrag, "ERTRAG"}};
    for (const auto& [klasse, datei] : klassen) {
        const auto zeilen = Zeilen(Ane(datei));
        for (std::size_t j = 0; j < zeilen.size(); ++j)
            folge.emplace_back(std::stoi(zeilen[j].substr(0, 2)), KlasseIndex(klasse), static_cast<int>(j),
                               nummer(zeilen[j]));
    }
    ASSERT_EQ(folge.size(), static_cast<std::size_t>(anzahl));
    std::sort(folge.begin(), folge.end());
    const auto h = Historienbuchungen();
    ASSERT_EQ(h.size(), folge.size());
    for (std::size_t i = 0; i < h.size(); ++i) {
        ASSERT_EQ(h[i].substr(0, 3), "+! ") << h[i];
        ASSERT_EQ(nummer(h[i]), std::get<3>(folge[i])) << i << ": " << h[i];
    }

    // every 997th line changed: its old booking leaves, the new one comes
    ASSERT_TRUE(Buchen(buchungen(997))) << Schirm.AlsText();
    const auto danach = Historienbuchungen();
    ASSERT_EQ(danach.size(), h.size() + 2 * ((anzahl + 996) / 997));
    std::map<int, std::string> geaendert;
    int letzterTag = 0;
    for (std::size_t i = h.size(); i < danach.size(); ++i) {
        const int n = nummer(danach[i]);
        EXPECT_EQ(n % 997, 0) << danach[i];
        geaendert[n] += danach[i].substr(0, 2);
        const int tag = std::stoi(danach[i].substr(3, 2));
        EXPECT_GE(tag, letzterTag) << danach[i];
        letzterTag = tag;
    }
    EXPECT_EQ(geaendert.size(), static_cast<std::size_t>((anzahl + 996) / 997));
    for (const auto& [n, art] : geaendert) EXPECT_TRUE(art == "-!+!" || art == "+!-!") << n << " " << art;
}

// Runs of one process with days of hundreds of bookings: the duplicate index outgrows
// its first block, and each later run takes memory that the run before filled (its
// index, its records and texts) and gave back. The lines run from the last day to the
// first, so the journal read back enters them in another order than the booking file
// did. Every booking must be recognised again, and a deleted and a doubled line found.
TEST_F(Journalspeicher, VolleTageInWiederholtenLaeufenWerdenWiedererkannt) {
    constexpr int anzahl = 20000;
    std::vector<std::string> zeilen;
    for (int i = 0; i < anzahl; ++i) {
        const int tag = 28 - (i * 28 / anzahl);
        const int cent = 100 + (i % 5 == 4 ? i - 1 : i);  // the key of the line before, another text
        char zeile[96];
        std::snprintf(zeile, sizeof zeile, "%d %02d.01.24 Vorgang %d 4210:1200 %d,%02d\n", i, tag, i, cent / 100,
                      cent % 100);
        zeilen.emplace_back(zeile);
    }
    std::string buchungen;
    for (const auto& z : zeilen) buchungen += z;
    ASSERT_TRUE(Buchen(buchungen)) << Schirm.AlsText();
    const std::string aufwand = Ane("AUFWAND"), historie = Historie();
    ASSERT_EQ(Zeilen(aufwand).size(), static_cast<std::size_t>(anzahl));
    ASSERT_TRUE(Buchen(buchungen)) << Schirm.AlsText();
    EXPECT_EQ(Ane("AUFWAND"), aufwand);
    EXPECT_EQ(Historie(), historie);
    EXPECT_FALSE(Gemeldet("weiteres Mal"));
    // line 777 goes, line 12345 stands twice
    std::string geaendert;
    for (int i = 0; i < anzahl; ++i) {
        if (i == 777) continue;
        geaendert += zeilen[static_cast<std::size_t>(i)];
        if (i == 12345) geaendert += zeilen[static_cast<std::size_t>(i)];
    }
    ASSERT_TRUE(Buchen(geaendert)) << Schirm.AlsText();
    EXPECT_TRUE(Gemeldet("weiteres Mal"));
    EXPECT_EQ(Zeilen(Ane("AUFWAND")).size(), static_cast<std::size_t>(anzahl));
    const auto h = Historienbuchungen();
    ASSERT_EQ(h.size(), static_cast<std::size_t>(anzahl + 2));
    // by date: the second line 12345 (the 11th) with the next number, then line 777 (the 27th)
    EXPECT_EQ(h[anzahl].substr(0, 21), "+! 11.01.24 (A20001) ") << h[anzahl];
    EXPECT_NE(h[anzahl].find(" 12345|Vorgang 12345 "), std::string::npos) << h[anzahl];
    EXPECT_EQ(h[anzahl + 1].substr(0, 12), "-! 27.01.24 ") << h[anzahl + 1];
    EXPECT_NE(h[anzahl + 1].find(" 777|Vorgang 777 "), std::string::npos) << h[anzahl + 1];
}

// Dates years apart (a journal that was never cut at the year's end) are sorted like
// any others: by date, equal dates in file order.
TEST_F(Journalspeicher, WeitAuseinanderliegendeDatenWerdenGenausoSortiert) {
    ASSERT_TRUE(Buchen("1 05.01.24 Eins 4210:1200 1,00\n2 01.01.99 Zwei 4210:1200 2,00\n"
                       "3 05.01.24 Drei 4210:1200 3,00\n4 31.12.79 Vier 4210:1200 4,00\n"))
        << Schirm.AlsText();
    const auto a = Zeilen(Ane("AUFWAND"));
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].substr(0, 21), "01.01.99 ( 1) 2|Zwei ");
    EXPECT_EQ(a[1].substr(0, 21), "05.01.24 ( 2) 1|Eins ");
    EXPECT_EQ(a[2].substr(0, 21), "05.01.24 ( 3) 3|Drei ");
    EXPECT_EQ(a[3].substr(0, 21), "31.12.79 ( 4) 4|Vier ");
}

// Files in date order, nearly so, or not at all give the same journal: by date, equal
// dates in file order, numbered in that order; the history goes by date through the
// classes. A rerun reads the journal back in order and adds a line dated before it.
TEST_F(Journalspeicher, JournalNachDatumOhneOderMitUmstellung) {
    struct tFall {
        const char* titel;
        std::vector<std::pair<const char*, int>> zeilen;  // (date, line number) in file order
        std::vector<int> erwartet;                         // line numbers in journal order
    };
    const std::vector<tFall> faelle = {
        {"geordnet mit gleichen Tagen", {{"05.01.24", 1}, {"05.01.24", 2}, {"06.01.24", 3}}, {1, 2, 3}},
        {"letzte Zeile zu frueh", {{"05.01.24", 1}, {"06.01.24", 2}, {"04.01.24", 3}}, {3, 1, 2}},
        {"erste Zeile zu spaet", {{"07.01.24", 1}, {"05.01.24", 2}, {"06.01.24", 3}}, {2, 3, 1}},
        {"gleicher Tag nach einem Ruecksprung", {{"06.01.24", 1}, {"05.01.24", 2}, {"06.01.24", 3}}, {2, 1, 3}},
        {"eine Zeile", {{"09.01.24", 1}}, {1}},
    };
    for (const tFall& f : faelle) {
        SCOPED_TRACE(f.titel);
        std::filesystem::remove_all(Jahr / "ausgabe");
        std::filesystem::remove(Jahr / "BUCHHIST.TXT");
        std::string buchungen;
        for (const auto& [datum, nr] : f.zeilen)
            buchungen += std::to_string(nr) + " " + datum + " Vorgang " + std::to_string(nr) + " 4210:1200 " +
                         std::to_string(nr) + ",00\n";
        // an income booking between them in the history, dated 05.01.24
        buchungen += "8 05.01.24 Verkauf 1200:8400 7,00\n";
        ASSERT_TRUE(Buchen(buchungen)) << Schirm.AlsText();
        auto a = Zeilen(Ane("AUFWAND"));
        ASSERT_EQ(a.size(), f.erwartet.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
            const int nr = f.erwartet[k];
            const std::string datum = [&] {
                for (const auto& [d, n] : f.zeilen)
                    if (n == nr) return std::string(d);
                return std::string();
            }();
            const std::string laufnummer = (k < 9 ? " " : "") + std::to_string(k + 1);
            const std::string anfang = datum + " (" + laufnummer + ") " + std::to_string(nr) + "|Vorgang ";
            EXPECT_EQ(a[k].substr(0, anfang.size()), anfang);
        }
        // the history by date; the income booking among the expense bookings of its day
        std::vector<std::string> tage;
        for (const auto& z : Historienbuchungen()) tage.push_back(z.substr(3, 8));
        ASSERT_EQ(tage.size(), f.zeilen.size() + 1);
        EXPECT_TRUE(std::is_sorted(tage.begin(), tage.end(), [](const std::string& x, const std::string& y) {
            return TTMMJJZuDatum(x) < TTMMJJZuDatum(y);
        }));

        // the rerun: the journal read back, one new line before all of it
        ASSERT_TRUE(Buchen(buchungen + "9 02.01.24 Neu 4210:1200 9,00\n")) << Schirm.AlsText();
        a = Zeilen(Ane("AUFWAND"));
        ASSERT_EQ(a.size(), f.erwartet.size() + 1);
        const std::string neu = " (" + std::string(f.erwartet.size() + 1 < 10 ? " " : "") +
                                std::to_string(f.erwartet.size() + 1) + ") 9|Neu";
        EXPECT_EQ(a[0].substr(0, 8 + neu.size()), "02.01.24" + neu);
        for (std::size_t k = 1; k < a.size(); ++k)
            EXPECT_NE(a[k].find(" " + std::to_string(f.erwartet[k - 1]) + "|Vorgang"), std::string::npos) << a[k];
    }
}

// Larger lists of every kind of disorder give the journal of a stable sort by date,
// worked out here: in order; month files that each end with a line of the next month
// (the way a booking firm's files often look); lines typed too early here and there; a
// block of late lines longer than any short look back; a list backwards; random dates;
// dates decades apart in no order.
TEST_F(Journalspeicher, JournalordnungFuerListenJederArt) {
    struct tDatum {
        int tag, monat, jahr;  // jahr two digits: 80..99 are 19xx, the others 20xx
        int Schluessel() const { return ((jahr >= 80 ? 1900 : 2000) + jahr) * 10000 + monat * 100 + tag; }
    };
    std::uint32_t zufall = 12345;
    const auto naechste = [&] {
        zufall = zufall * 1103515245u + 12345u;
        return static_cast<int>((zufall >> 8) % 1000000);
    };
    const auto monatsdateien = [](int i) {
        // 30 lines a month, the last of each dated in the month after it
        const int monat = 1 + i / 30, stelle = i % 30;
        return stelle == 29 && monat < 12 ? tDatum{28, monat + 1, 24} : tDatum{1 + stelle % 28, monat, 24};
    };
    struct tFall {
        const char* titel;
        int anzahl;
        std::function<tDatum(int)> datum;
    };
    const std::vector<tFall> faelle = {
        {"geordnet", 600, [](int i) { return tDatum{1 + i / 25, 3, 24}; }},
        {"Monatsdateien mit einer Zeile des naechsten Monats", 360, monatsdateien},
        {"einzelne Zeilen zu frueh", 600,
         [](int i) { return i % 97 == 50 ? tDatum{1, 1, 24} : tDatum{1 + i / 25, 3, 24}; }},
        {"ein Block von 40 spaeten Zeilen", 600,
         [](int i) { return i >= 100 && i < 140 ? tDatum{28, 12, 24} : tDatum{1 + i / 25, 3, 24}; }},
        {"rueckwaerts", 600, [](int i) { return tDatum{28 - i / 25, 6, 24}; }},
        {"zufaellig", 600, [&](int) { return tDatum{1 + naechste() % 28, 1 + naechste() % 12, 24}; }},
        {"Jahrzehnte auseinander", 300,
         [&](int) { return tDatum{1 + naechste() % 28, 1 + naechste() % 12, (naechste() % 60 + 60) % 100}; }},
    };
    for (const tFall& f : faelle) {
        SCOPED_TRACE(f.titel);
        std::filesystem::remove_all(Jahr / "ausgabe");
        std::filesystem::remove(Jahr / "BUCHHIST.TXT");
        std::string buchungen;
        std::vector<std::pair<int, int>> erwartet;  // (date key, line) in file order, then sorted
        for (int i = 0; i < f.anzahl; ++i) {
            const tDatum d = f.datum(i);
            char zeile[96];
            std::snprintf(zeile, sizeof zeile, "%d %02d.%02d.%02d Vorgang %d 4210:1200 %d,00\n", i, d.tag, d.monat,
                          d.jahr, i, i + 1);
            buchungen += zeile;
            erwartet.emplace_back(d.Schluessel(), i);
        }
        std::stable_sort(erwartet.begin(), erwartet.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        ASSERT_TRUE(Buchen(buchungen)) << Schirm.AlsText();
        const auto a = Zeilen(Ane("AUFWAND"));
        ASSERT_EQ(a.size(), erwartet.size());
        int falsch = 0;
        for (std::size_t k = 0; k < a.size(); ++k) {
            const std::string text = " " + std::to_string(erwartet[k].second) + "|Vorgang ";
            if (a[k].find(text) == std::string::npos && falsch++ < 3) ADD_FAILURE() << k << ": " << a[k];
        }
        EXPECT_EQ(falsch, 0);
        EXPECT_EQ(Historienbuchungen().size(), erwartet.size());
    }
}

// A line typed a second time is a new booking with the next number, and it is named.
TEST_F(Journalspeicher, ZweiteGleicheZeileWirdNeuGebuchtUndGenannt) {
    const std::string zeile = "1 05.01.24 Miete 4210:1200 500,00\n";
    ASSERT_TRUE(Buchen(zeile));
    ASSERT_TRUE(Buchen(zeile + zeile));
    EXPECT_TRUE(Gemeldet("weiteres Mal"));
    auto a = Zeilen(Ane("AUFWAND"));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].substr(0, 14), "05.01.24 ( 1) ");
    EXPECT_EQ(a[1].substr(0, 14), "05.01.24 ( 2) ");
    auto h = Historienbuchungen();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[1].substr(0, 16), "+! 05.01.24 (A2)");
}

// The repeated line is found and named the same way whether reader threads worked the
// lines out ahead (their hash of the key is the store's, and the key is not read back
// from the record just written) or the processing thread reads them itself: with VAT
// letters, the largest amount, a text at the length limit, and a pair of two lines that
// differ in the text's last character alone, which must not be taken for a repeat.
TEST_F(Journalspeicher, WiederholteZeileMitUndOhneLesefaedenGleichGefunden) {
    const std::string langerText(MaxBuchungstextlaenge(), 't');
    struct tFall {
        std::string zeilen;
        std::size_t buchungen;   // journal lines
        std::size_t meldungen;   // lines named as repeated
    } faelle[] = {
        {"05.01.24 Miete 4210:1200 500,00\n05.01.24 Miete 4210:1200 500,00\n", 2, 1},
        {"05.01.24 Miete 4210:1200 v 500,00\n05.01.24 Miete 4210:1200 v 500,00\n"
         "05.01.24 Miete 4210:1200 v 500,00\n",
         3, 2},
        {"06.01.24 Gross 4210:1200 9.999.999.999.999,99\n06.01.24 Gross 4210:1200 9.999.999.999.999,99\n", 2, 1},
        {"07.01.24 " + langerText + " 4210:1200 1,00\n07.01.24 " + langerText + " 4210:1200 1,00\n", 2, 1},
        {"08.01.24 Beleg 17a 4210:1200 1,00\n08.01.24 Beleg 17b 4210:1200 1,00\n", 2, 0},
    };
    std::map<unsigned, std::vector<std::string>> journale;
    for (unsigned prozessoren : {1u, 8u}) {
        NutzbareProzessorenFestlegen(prozessoren);
        for (const tFall& f : faelle) {
            SCOPED_TRACE(std::to_string(prozessoren) + " processors: " + f.zeilen.substr(0, 40));
            // each case a new year's first run: the running numbers start at 1
            std::error_code ec;
            for (const auto& d : std::filesystem::directory_iterator(Jahr / "ausgabe", ec))
                if (d.path().extension() == ".ANE") std::filesystem::remove(d.path());
            std::filesystem::remove(Jahr / "BUCHHIST.TXT");
            const std::size_t vorher = Schirm.Fundstellen.size();
            ASSERT_TRUE(Buchen(f.zeilen)) << Schirm.AlsText();
            std::size_t wiederholt = 0;
            for (std::size_t i = vorher; i < Schirm.Fundstellen.size(); ++i) {
                const auto& m = Schirm.Fundstellen[i];
                EXPECT_NE(m.meldung.find("weiteres Mal"), std::string::npos) << m.meldung;
                // named at the line that repeats, not at the first one
                EXPECT_GE(m.zeilennummer, 2);
                ++wiederholt;
            }
            EXPECT_EQ(wiederholt, f.meldungen);
            const std::string aufwand = Ane("AUFWAND");
            EXPECT_EQ(Zeilen(aufwand).size(), f.buchungen) << aufwand;
            journale[prozessoren].push_back(aufwand);
        }
    }
    NutzbareProzessorenFestlegen(0);
    EXPECT_EQ(journale[1], journale[8]);
}

// The history of many bookings is the same whether one thread sets it (one processor),
// one helper beside the thread that finds each block's place in the merge (three), or
// four (eight). A history that cannot be opened while they run ends the run with its
// message, and nothing waits for ever.
TEST_F(Journalspeicher, HistorieGleichMitJederZahlVonHelfern) {
    constexpr int anzahl = 6000;
    const char* const konten[] = {"4210:1200", "1200:8400", "1200:1000"};
    std::string buchungen;
    for (int i = 0; i < anzahl; ++i) {
        char zeile[96];
        std::snprintf(zeile, sizeof zeile, "%d %02d.%02d.24 Posten %d %s %d,00\n", i, (i * 7) % 28 + 1,
                      (i * 5) % 12 + 1, i, konten[i % 3], 1 + i % 900);
        buchungen += zeile;
    }
    const auto neu = [this] {
        std::error_code ec;
        for (const auto& d : std::filesystem::directory_iterator(Jahr / "ausgabe", ec))
            if (d.path().extension() == ".ANE") std::filesystem::remove(d.path());
        std::filesystem::remove_all(Jahr / "BUCHHIST.TXT");
    };
    std::map<unsigned, std::vector<std::string>> historien;
    for (unsigned prozessoren : {1u, 3u, 8u}) {
        SCOPED_TRACE(std::to_string(prozessoren) + " processors");
        NutzbareProzessorenFestlegen(prozessoren);
        neu();
        ASSERT_TRUE(Buchen(buchungen)) << Schirm.AlsText();
        historien[prozessoren] = Historienbuchungen();
        EXPECT_EQ(historien[prozessoren].size(), static_cast<std::size_t>(anzahl));

        neu();
        std::filesystem::create_directories(Jahr / "BUCHHIST.TXT");
        Schirm.Zeilen.clear();
        EXPECT_FALSE(Buchen(buchungen));
        EXPECT_NE(Schirm.AlsText().find("Ausgabedatei BUCHHIST.TXT kann nicht angelegt werden"), std::string::npos)
            << Schirm.AlsText();
    }
    NutzbareProzessorenFestlegen(0);
    EXPECT_TRUE(historien[3] == historien[1]);
    EXPECT_TRUE(historien[8] == historien[1]);
}

// A first run's journal files and history are written while its booking files are read
// (four processors and more), and what was written then holds only as far as the
// bookings still to come allow: the files are byte for byte those one processor writes
// after the reading, whatever order the lines come in. Each handing over of bookings
// waits here until the writers have written what it allows, so that a few thousand
// lines are written ahead as a year's are; what was written ahead and kept is checked
// against the lines' dates.
TEST_F(Journalspeicher, VorausGeschriebenGleichDemNachDemLesen) {
    Aufgeschoben = true;
    tJournalvorlauf::Schrittweise = true;
    const char* const paare[] = {"4210:1200 v", "1200:8400 v", "1200:1000"};
    // line i of n on day `tag` (1 to 336 of a year of twelve months of 28 days)
    const auto zeile = [&](int i, int tag, const char* paar) {
        char z[128];
        std::snprintf(z, sizeof z, "%d %02d.%02d.24 Posten %d %s %d,%02d\n", i, (tag - 1) % 28 + 1, (tag - 1) / 28 + 1,
                      i, paar, 1 + i % 700, i % 100);
        return std::string(z);
    };
    constexpr int n = 6000;
    const auto jahr = [&](auto&& tagVon) {
        std::string b;
        for (int i = 0; i < n; ++i) b += zeile(i, tagVon(i), paare[i % 3]);
        return b;
    };
    const auto inOrdnung = [](int i) { return 1 + i * 336 / n; };
    struct tFall {
        std::string name;
        std::string buchungen;
        bool historieVorher = false;  // a history of an earlier first run stays in place
        // of the bookings written ahead and kept: at least, and at most this many
        std::size_t journalMindestens = 0, journalHoechstens = n;
        std::size_t historieMindestens = 0, historieHoechstens = n;
        bool dos = false;  // the firm keeps its files in the DOS code page
    };
    std::vector<tFall> faelle;
    faelle.push_back({"in date order", jahr(inOrdnung), false, n / 2, n, n / 2, n});
    {
        // the first line of each month dated its last day, as a line typed ahead
        std::string b;
        for (int i = 0; i < n; ++i) {
            int tag = inOrdnung(i);
            if (i > 0 && (tag - 1) / 28 != (inOrdnung(i - 1) - 1) / 28) tag = (tag - 1) / 28 * 28 + 28;
            b += zeile(i, tag, paare[i % 3]);
        }
        faelle.push_back({"a line dated ahead in every month", b, false, n / 2, n, n / 2, n});
    }
    {
        // a line of the second class dated in the first days of January among the last
        // fifth: of its class's file and of the history only the lines up to its date
        // are kept, a few dozen; the other classes' files keep theirs
        std::string b = jahr(inOrdnung);
        const std::size_t stelle = b.find("\n4800 ") + 1;
        b.insert(stelle, zeile(9999, 3, paare[1]));
        faelle.push_back({"a line typed late", b, false, n / 2, 2 * n / 3 + 60, 0, 60});
    }
    {
        // a payroll: one date, one class, the document numbers in the texts
        std::string b;
        for (int i = 0; i < n; ++i) b += zeile(i, 150, paare[0]);
        faelle.push_back({"one large day of one class", b, false, n / 2, n, n / 2, n});
    }
    {
        // one date, two classes: the history cannot tell the day's order before its end
        std::string b;
        for (int i = 0; i < n; ++i) b += zeile(i, 150, paare[i % 2]);
        faelle.push_back({"one large day of two classes", b, false, n / 2, n, 0, 0});
    }
    faelle.push_back({"a history in place", jahr(inOrdnung), true, n / 2, n, n / 2, n});
    {
        // texts with umlauts, the lines written through the DOS code page
        std::string b = jahr(inOrdnung);
        for (std::size_t p = b.find("Posten"); p != std::string::npos; p = b.find("Posten", p + 1))
            b.replace(p, 6, "P\xF6st\xE4n");
        faelle.push_back({"the DOS code page", b, false, n / 2, n, n / 2, n, true});
    }

    const auto entfernen = [this](bool historieAuch) {
        for (const char* k : {"AUFWAND", "ERTRAG", "NEUTRAL"})
            std::filesystem::remove(Jahr / "ausgabe" / (std::string(k) + ".ANE"));
        if (historieAuch) std::filesystem::remove_all(Jahr / "BUCHHIST.TXT");
    };
    for (const tFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::map<unsigned, std::vector<std::string>> ergebnisse;
        for (unsigned prozessoren : {1u, 8u}) {
            SCOPED_TRACE(std::to_string(prozessoren) + " processors");
            NutzbareProzessorenFestlegen(0);
            entfernen(true);
            if (fall.historieVorher) {
                // the same year booked once before: its numbers go on in the history
                ASSERT_TRUE(Buchen(jahr(inOrdnung))) << Schirm.AlsText();
                entfernen(false);
            }
            NutzbareProzessorenFestlegen(prozessoren);
            LetzterVorlauf = {};
            Schirm.Zeilen.clear();
            Daten2.WinTrotzdemIBM = fall.dos;
            const bool gebucht = Buchen(fall.buchungen);
            Daten2.WinTrotzdemIBM = false;
            ASSERT_TRUE(gebucht) << Schirm.AlsText();
            ergebnisse[prozessoren] = {Ane("AUFWAND"), Ane("ERTRAG"), Ane("NEUTRAL"), Historie(), Schirm.AlsText()};
            std::size_t journal = 0, historie = 0;
            for (int k = 0; k < 4; ++k) {
                journal += LetzterVorlauf.Zeilen[static_cast<std::size_t>(k)];
                historie += LetzterVorlauf.Historie[static_cast<std::size_t>(k)];
            }
            if (prozessoren == 1) {
                EXPECT_EQ(journal + historie, 0u);
                continue;
            }
            EXPECT_GE(journal, fall.journalMindestens);
            EXPECT_LE(journal, fall.journalHoechstens);
            EXPECT_GE(historie, fall.historieMindestens);
            EXPECT_LE(historie, fall.historieHoechstens);
        }
        const auto& eins = ergebnisse[1];
        const auto& acht = ergebnisse[8];
        ASSERT_EQ(eins.size(), 5u);
        ASSERT_EQ(acht.size(), 5u);
        EXPECT_FALSE(eins[0].empty());
        EXPECT_TRUE(eins[0] == acht[0]) << "AUFWAND.ANE";
        EXPECT_TRUE(eins[1] == acht[1]) << "ERTRAG.ANE";
        EXPECT_TRUE(eins[2] == acht[2]) << "NEUTRAL.ANE";
        EXPECT_TRUE(eins[3] == acht[3]) << "BUCHHIST.TXT";
        EXPECT_EQ(eins[4], acht[4]);
    }
    // A file that cannot be written ahead ends the run with the message the writers
    // after the reading give, and nothing is replaced.
    for (const char* datei : {"ausgabe/ERTRAG.ANE", "BUCHHIST.TXT"}) {
        SCOPED_TRACE(datei);
        NutzbareProzessorenFestlegen(8);
        entfernen(true);
        std::filesystem::create_directories(Jahr / datei);
        Schirm.Zeilen.clear();
        EXPECT_FALSE(Buchen(faelle[0].buchungen));
        EXPECT_NE(Schirm.AlsText().find("kann nicht angelegt werden"), std::string::npos) << Schirm.AlsText();
        EXPECT_EQ(Ane("AUFWAND"), "");
        std::filesystem::remove_all(Jahr / datei);
    }
    // The history written ahead fails in its sync before the commit: the message names
    // it as the writers after the reading do.
    entfernen(true);
    Dateisystemaufrufe.DateiSync = [](int fd) {
        char ziel[512] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ::ssize_t n = ::readlink(link.c_str(), ziel, sizeof ziel - 1);
        if (n > 0 && std::string(ziel, static_cast<std::size_t>(n)).find("BUCHHIST") != std::string::npos) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    Schirm.Zeilen.clear();
    EXPECT_FALSE(Buchen(faelle[0].buchungen));
    AtomareDateienInitialisieren();
    EXPECT_GT(LetzterVorlauf.Historie[0], 0u);
    EXPECT_NE(Schirm.AlsText().find("BUCHHIST.TXT konnte nicht geschrieben werden"), std::string::npos)
        << Schirm.AlsText();
    EXPECT_EQ(Ane("AUFWAND"), "");
    NutzbareProzessorenFestlegen(0);
    tJournalvorlauf::Schrittweise = false;
}

// Many bookings equal in date, accounts and amount, as a payroll or a cash register
// writes them: with a document number each (equal but for the text), and one line
// standing many times over. Each run gives the journal, history and messages worked out
// here by hand, and the records the duplicate index compares stay a few for each
// booking and each record of the previous journal, however many equal bookings there
// are (a chain walked for every line grew with the square of them).
TEST_F(Journalspeicher, GleicheBuchungenInLinearerZeit) {
    struct tFall {
        const char* name;
        bool gleicheZeile;  // the one line n times; else with the document numbers 1 to n
    };
    for (const tFall fall : {tFall{"Belegnummern", false}, tFall{"eine Zeile", true}}) {
        SCOPED_TRACE(fall.name);
        for (const int n : {400, 3200}) {
            SCOPED_TRACE(n);
            std::filesystem::remove(Jahr / "BUCHHIST.TXT");
            for (const char* k : {"AUFWAND", "ERTRAG", "NEUTRAL"})
                std::filesystem::remove(Jahr / "ausgabe" / (std::string(k) + ".ANE"));
            const auto buchungen = [&](int anzahl) {
                std::string b;
                for (int i = 1; i <= anzahl; ++i)
                    b += (fall.gleicheZeile ? std::string("G") : "G" + std::to_string(i)) +
                         " 15.01.24 Test Buero 4210:1200 1,00\n";
                return b;
            };
            const auto& index = Buchungsspeicher.Buchungsindex[KlasseIndex(Buchungsarten::Aufwand)];
            const std::size_t vorher = index.Vergleiche();
            // the warning names every line after the first in a file of one line
            const auto warnungen = [&](int anzahl) {
                int w = 0;
                for (const auto& f : Schirm.Fundstellen) {
                    if (f.meldung.find("weiteres Mal") == std::string::npos) continue;
                    ++w;
                    EXPECT_EQ(f.zeilennummer, w + 1);
                }
                EXPECT_EQ(Schirm.Fundstellen.size(), static_cast<std::size_t>(w));
                return w == (fall.gleicheZeile ? anzahl - 1 : 0);
            };
            // first run: every line a new booking, numbered in file order
            Schirm.Fundstellen.clear();
            ASSERT_TRUE(Buchen(buchungen(n)));
            EXPECT_TRUE(warnungen(n));
            const auto a = Zeilen(Ane("AUFWAND"));
            ASSERT_EQ(a.size(), static_cast<std::size_t>(n));
            for (int i = 1; i <= n; i += n / 8) {
                const std::string nr = std::to_string(i);
                EXPECT_EQ(a[i - 1].substr(0, 12 + std::max<std::size_t>(nr.size(), 2)),
                          "15.01.24 (" + std::string(nr.size() < 2 ? " " : "") + nr + ") ");
                EXPECT_NE(a[i - 1].find(fall.gleicheZeile ? ") G|Test Buero " : ") G" + nr + "|Test Buero "),
                          std::string::npos)
                    << a[i - 1];
            }
            EXPECT_EQ(Historienbuchungen().size(), static_cast<std::size_t>(n));
            const std::string aufwand = Ane("AUFWAND"), historie = Historie();
            // the same lines again: each confirms its own, nothing changes
            Schirm.Fundstellen.clear();
            ASSERT_TRUE(Buchen(buchungen(n)));
            EXPECT_TRUE(warnungen(n));
            EXPECT_EQ(Ane("AUFWAND"), aufwand);
            EXPECT_EQ(Historie(), historie);
            // three more: new bookings with the next numbers
            Schirm.Fundstellen.clear();
            ASSERT_TRUE(Buchen(buchungen(n + 3)));
            EXPECT_TRUE(warnungen(n + 3));
            auto h = Historienbuchungen();
            ASSERT_EQ(h.size(), static_cast<std::size_t>(n + 3));
            EXPECT_EQ(h.back().substr(0, 15 + std::to_string(n + 3).size()),
                      "+! 15.01.24 (A" + std::to_string(n + 3) + ")");
            // two fewer than at first: the five last go
            Schirm.Fundstellen.clear();
            ASSERT_TRUE(Buchen(buchungen(n - 2)));
            EXPECT_TRUE(warnungen(n - 2));
            h = Historienbuchungen();
            ASSERT_EQ(h.size(), static_cast<std::size_t>(n + 8));
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(h[static_cast<std::size_t>(n + 3 + i)].substr(0, 15 + std::to_string(n - 1 + i).size()),
                          "-! 15.01.24 (A" + std::to_string(n - 1 + i) + ")");
            EXPECT_EQ(Zeilen(Ane("AUFWAND")).size(), static_cast<std::size_t>(n - 2));
            // the lines of the four runs and the records of the three journals read back
            const std::size_t arbeit = 4 * n + 1 + 3 * n + 3;
            EXPECT_LE(index.Vergleiche() - vorher, 2 * arbeit);
        }
    }
}

// A typing error in an amount stops the run: the journal and history stay as they
// were, and once the error is corrected the booking is there with its old number.
TEST_F(Journalspeicher, FehlerInEinerBuchungszeileLaesstJournalUndHistorieStehen) {
    ASSERT_TRUE(Buchen(Grundbuchungen));
    const std::string aufwand = Ane("AUFWAND"), ertrag = Ane("ERTRAG"), historie = Historie();
    std::string vertippt = Grundbuchungen;
    vertippt.replace(vertippt.find("v 500,00"), 8, "v 500,0");
    Konten.FehlerGemeldet = false;
    EXPECT_FALSE(Buchen(vertippt));
    EXPECT_TRUE(Konten.FehlerGemeldet);
    ASSERT_FALSE(Schirm.Fundstellen.empty());
    EXPECT_EQ(Schirm.Fundstellen[0].zeilennummer, 1);
    EXPECT_EQ(Ane("AUFWAND"), aufwand);
    EXPECT_EQ(Ane("ERTRAG"), ertrag);
    EXPECT_EQ(Historie(), historie);
    Konten.FehlerGemeldet = false;
    ASSERT_TRUE(Buchen(Grundbuchungen));
    EXPECT_EQ(Ane("AUFWAND"), aufwand);
    EXPECT_EQ(Historie(), historie);
}

// The journal files, the history and a rewritten booking file replace through the
// atomic-file unit: the old permissions stay and no temporary file is left.
TEST_F(Journalspeicher, JournalHistorieUndUmschreibenBehaltenRechte) {
    auto rechte = [](const std::filesystem::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 07777;
    };
    ASSERT_TRUE(Buchen(Grundbuchungen));
    ASSERT_EQ(::chmod((Jahr / "ausgabe" / "AUFWAND.ANE").c_str(), 0640), 0);
    ASSERT_EQ(::chmod((Jahr / "BUCHHIST.TXT").c_str(), 0600), 0);
    ASSERT_TRUE(Buchen(std::string(Grundbuchungen) + "5 21.01.24 Miete 4210:1200 10,00\n"));
    EXPECT_EQ(rechte(Jahr / "ausgabe" / "AUFWAND.ANE"), 0640u);
    EXPECT_EQ(rechte(Jahr / "BUCHHIST.TXT"), 0600u);
    DateiSchreiben("ALT.DOS", "05.01.24 Miete 4210:1200 5,00\r\n");
    DateiSchreiben("ALT.TXT", "vorher\r\n");
    ASSERT_EQ(::chmod((Jahr / "ALT.TXT").c_str(), 0604), 0);
    ASSERT_TRUE(BuchungssatzdateiUmschreiben("ALT.DOS"));
    EXPECT_EQ(DateiLesen(Jahr / "ALT.TXT"), "05.01.24 Miete 4210:1200 5,00\r\n");
    EXPECT_EQ(rechte(Jahr / "ALT.TXT"), 0604u);
    for (const auto& verzeichnis : {Jahr, Jahr / "ausgabe"})
        for (auto& e : std::filesystem::directory_iterator(verzeichnis))
            EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

// Umlauts in the firm folder, the output path and a booking file name: the journal
// goes where the reader looks, under names spelled in UTF-8 as the readers open them.
TEST_F(Journalspeicher, UmlauteInFirmaAusgabepfadUndDateiname) {
    const std::filesystem::path firma = Firma / std::filesystem::path(u8"Müller & Söhne");
    const std::filesystem::path jahr = firma / "24";
    std::filesystem::create_directories(jahr);
    std::filesystem::current_path(jahr);
    Ausgabe.AusgabepfadAktuell = std::string("Bücher"_cp);
    std::filesystem::copy_file(Jahr / "KONTPLAN", jahr / "KONTPLAN");
    {
        std::ofstream aus(jahr / std::filesystem::path(u8"MÄRZ.TXT"), std::ios::binary);
        aus << Crlf(Grundbuchungen);
    }
    Journaldateien.Buchungsdateiliste = {std::string("MÄRZ.TXT"_cp)};
    ASSERT_TRUE(AneSchreiben("")) << Schirm.AlsText();
    const std::filesystem::path buecher = jahr / std::filesystem::path(u8"Bücher");
    EXPECT_TRUE(std::filesystem::exists(buecher / "AUFWAND.ANE"));
    EXPECT_TRUE(std::filesystem::exists(jahr / "BUCHHIST.TXT"));
    for (auto& e : std::filesystem::directory_iterator(jahr))
        EXPECT_TRUE(e.path().filename() == "KONTPLAN" || e.path().filename() == "BUCHHIST.TXT" ||
                    e.path().filename() == std::filesystem::path(u8"MÄRZ.TXT") ||
                    e.path().filename() == std::filesystem::path(u8"Bücher") ||
                    e.path().filename() == Sperrdateiname)
            << e.path();
    ASSERT_TRUE(ANEladen()) << Schirm.AlsText();
    EXPECT_EQ(Journaldaten.GeladeneBuchungen, 4);
    // a second run finds the journal and changes nothing
    const std::string aufwand = DateiLesen(buecher / "AUFWAND.ANE");
    const std::string historie = DateiLesen(jahr / "BUCHHIST.TXT");
    ASSERT_TRUE(AneSchreiben(""));
    EXPECT_EQ(DateiLesen(buecher / "AUFWAND.ANE"), aufwand);
    EXPECT_EQ(DateiLesen(jahr / "BUCHHIST.TXT"), historie);
    // /K writes the rewritten file under its UTF-8 name
    {
        std::ofstream aus(jahr / std::filesystem::path(u8"MÄRZ.DOS"), std::ios::binary);
        aus << ".IBM\r\n05.01.24 Miete \x84 4210:1200 5,00\r\n";
    }
    ASSERT_TRUE(BuchungssatzdateiUmschreiben(std::string("MÄRZ.DOS"_cp))) << Schirm.AlsText();
    EXPECT_EQ(DateiLesen(jahr / std::filesystem::path(u8"MÄRZ.TXT")),
              Crlf(std::string("05.01.24 Miete ä 4210:1200 5,00\n"_cp)));
    std::filesystem::current_path(Jahr);
}

TEST_F(Journalspeicher, LaufnummernFormat) {
    DirGlied1 b;
    b.Datum = TTMMJJZuDatum("01.02.24");
    b.Soll = 1;
    b.Haben = 2;
    b.Cent = 150;
    BuchungstexteAblegen(b, "x", "");
    b.Laufnummer = 7;
    EXPECT_EQ(JournalzeileBilden(b).substr(0, 14), "01.02.24 ( 7) ");
    b.Laufnummer = 123;
    EXPECT_EQ(JournalzeileBilden(b).substr(0, 15), "01.02.24 (123) ");
}

// Whole journal and history lines of single records, worked out by hand: the text
// padded to the accounts' column, an account by its letter where it has one, the VAT
// letters padded, the amount right-aligned in its column or, wider than the column,
// kept apart from the letters by a blank; a record with the longest text and the
// widest column, which needs more room than a line usually takes.
TEST_F(Journalspeicher, JournalUndHistorienzeilenZeichengenau) {
    const std::int32_t miete = KontoNachNummer("4210"), bank = KontoNachNummer("1200"),
                       forderungen = KontoNachNummer("1400");
    ASSERT_GT(miete, 0);
    ASSERT_GT(bank, 0);
    ASSERT_GT(forderungen, 0);
    const auto leer = [](std::size_t n) { return std::string(n, ' '); };
    struct tFall {
        const char* titel;
        std::int32_t soll, haben;
        std::string text, buchstaben;
        std::int64_t cent;
        std::int32_t laufnummer;
        int breite;
        std::string journal, historie;  // expected lines, without the line end
    };
    const std::string lang(255, 'x');
    const std::vector<tFall> faelle = {
        {"Konto mit Buchstaben, Betrag in der Spalte", miete, bank, "Miete", "v", 50000, 7, 10,
         "05.01.24 ( 7) Miete" + leer(57) + " 4210:B v     " + leer(4) + "500,00",
         "+! 05.01.24 (A7) Miete" + leer(44) + " 4210:B v  " + leer(4) + "500,00"},
        {"ohne Text und Buchstaben, dreistellige Nummer", miete, forderungen, "", "", 5, 123, 10,
         "05.01.24 (123) " + leer(61) + " 4210:1400    " + leer(6) + "0,05",
         "+! 05.01.24 (A123) " + leer(47) + " 4210:1400    " + leer(6) + "0,05"},
        {"Betrag breiter als seine Spalte nach vier Buchstaben", miete, forderungen, "Anschaffung", "bnra",
         -123456789, 1, 0, "05.01.24 ( 1) Anschaffung" + leer(51) + " 4210:1400 bnra -1.234.567,89",
         "+! 05.01.24 (A1) Anschaffung" + leer(38) + " 4210:1400 bnra-1.234.567,89"},
        {"Betrag breiter als seine Spalte nach drei Buchstaben, die die Spalte fuellen", miete, forderungen,
         "Anschaffung", "bnr", -123456789, 1, 0, "05.01.24 ( 1) Anschaffung" + leer(51) + " 4210:1400 bnr -1.234.567,89",
         "+! 05.01.24 (A1) Anschaffung" + leer(38) + " 4210:1400 bnr-1.234.567,89"},
        {"Betrag breiter als seine Spalte ohne Buchstaben", miete, forderungen, "Anschaffung", "", -123456789, 1, 0,
         "05.01.24 ( 1) Anschaffung" + leer(51) + " 4210:1400    -1.234.567,89",
         "+! 05.01.24 (A1) Anschaffung" + leer(38) + " 4210:1400    -1.234.567,89"},
        {"laengster Text in der breitesten Spalte", miete, forderungen, lang, "", 150, 1, 100,
         "05.01.24 ( 1) " + lang + " 4210:1400    " + leer(96) + "1,50",
         "+! 05.01.24 (A1) " + lang + " 4210:1400    " + leer(96) + "1,50"},
    };
    for (const tFall& f : faelle) {
        SCOPED_TRACE(f.titel);
        Daten.DMStellen = static_cast<std::uint8_t>(f.breite);
        DirGlied1 b;
        b.Datum = TTMMJJZuDatum("05.01.24");
        b.Soll = f.soll;
        b.Haben = f.haben;
        b.Cent = f.cent;
        b.Laufnummer = f.laufnummer;
        BuchungstexteAblegen(b, f.text, f.buchstaben);
        EXPECT_EQ(JournalzeileBilden(b), f.journal);
        EXPECT_EQ(HistorienzeileBilden(b, Buchungsarten::Aufwand, true), f.historie);
        // appended behind what the text holds already, as the writers do
        std::string s = "vorher";
        JournalzeileAnhaengen(s, b);
        EXPECT_EQ(s, "vorher" + f.journal);
        s = "vorher";
        HistorienzeileAnhaengen(s, b, Buchungsarten::Aufwand, true);
        EXPECT_EQ(s, "vorher" + f.historie);
    }
}

TEST_F(Journalspeicher, BetraegeImmerImFestenFormat) {
    Konten.GanzzahlAktiv = true;
    Konten.Dezimalkomma = false;
    Konten.Tausendertrennung = false;
    EXPECT_EQ(JournalbetragFormatieren(1234567.891), "1.234.567,89");
    EXPECT_EQ(JournalbetragFormatieren(0.5), "      0,50");
    EXPECT_EQ(JournalbetragFormatieren(-1234.5), " -1.234,50");
    ASSERT_TRUE(Buchen(Grundbuchungen));
    const std::string aufwand = Ane("AUFWAND");
    EXPECT_NE(aufwand.find("   500,00"), std::string::npos);
    ASSERT_TRUE(Buchen(Grundbuchungen));
    EXPECT_EQ(Ane("AUFWAND"), aufwand);
    EXPECT_EQ(Historienbuchungen().size(), 4u);
}

TEST_F(Journalspeicher, BreiterBetragBleibtLesbar) {
    const std::string b = "1 05.01.24 Grosse Anschaffung 4210:1200 v 12.345.678,90\n";
    ASSERT_TRUE(Buchen(b));
    const std::string aufwand = Ane("AUFWAND");
    EXPECT_NE(aufwand.find(" 4210:B v     12.345.678,90\r\n"), std::string::npos) << aufwand;
    ASSERT_TRUE(Buchen(b));
    EXPECT_EQ(Ane("AUFWAND"), aufwand);
    EXPECT_EQ(Historienbuchungen().size(), 1u);
}

TEST_F(Journalspeicher, MengeMalPreisWirdAufCentGerundetWiedererkannt) {
    DateiSchreiben("LISTE.TXT", Crlf("15.03.24 Klammern 3\n15.03.24 Clips 7\n"));
    const std::string b = "***STÜCKLISTE LISTE.TXT 4930:1000 0,10\n";
    ASSERT_TRUE(Buchen(std::string(std::string_view("***STÜCKLISTE LISTE.TXT 4930:1000 0,10\n"_cp))));
    (void)b;
    const std::string aufwand = Ane("AUFWAND");
    EXPECT_NE(aufwand.find("0,30"), std::string::npos);
    EXPECT_NE(aufwand.find("0,70"), std::string::npos);
    ASSERT_TRUE(Buchen(std::string(std::string_view("***STÜCKLISTE LISTE.TXT 4930:1000 0,10\n"_cp))));
    EXPECT_EQ(Ane("AUFWAND"), aufwand);
    EXPECT_EQ(Historienbuchungen().size(), 2u);
}

TEST_F(Journalspeicher, LangerTextWirdGekapptUndBleibtLesbar) {
    const std::string text(225, 'x');
    const std::string b = "05.01.24 " + text + " 4210:1200 v 5,00\n";
    ASSERT_TRUE(Buchen(b));
    const auto a = Zeilen(Ane("AUFWAND"));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_LE(a[0].size(), MaxZeilenlaenge);
    ASSERT_TRUE(Buchen(b));
    EXPECT_FALSE(Konten.FehlerGemeldet) << Schirm.AlsText();
    EXPECT_EQ(Historienbuchungen().size(), 1u);
}

TEST_F(Journalspeicher, OhneBuchungenUndOhneJournal) {
    Journaldateien.Buchungsdateiliste.clear();
    ASSERT_TRUE(AneSchreiben(""));
    EXPECT_TRUE(
        Schirm.Enthaelt("Keine Buchungssatzlisten angegeben, bisherige ANE-Dateien werden verwendet"));
    EXPECT_FALSE(std::filesystem::exists(Jahr / "ausgabe" / "AUFWAND.ANE"));
}

// Booking files without a booking (a new year) give an empty journal that loads: the
// run stopped at "AUFWAND.ANE nicht gefunden", and after the last booking line was
// deleted it went on with the old journal.
TEST_F(Journalspeicher, BuchungsdateiOhneBuchungGibtLeeresJournal) {
    Aufgeschoben = true;
    ASSERT_TRUE(Buchen("// Buchungssätze 2027\n")) << Schirm.AlsText();
    EXPECT_FALSE(Schirm.Enthaelt("Keine Buchungssatzlisten angegeben")) << Schirm.AlsText();
    EXPECT_TRUE(std::filesystem::exists(Jahr / "ausgabe" / "AUFWAND.ANE")) << Schirm.AlsText();
    EXPECT_EQ(Journaldaten.GeladeneBuchungen, 0);

    ASSERT_TRUE(Buchen("05.01.24 Miete 4210:1200 v 5,00\n"));
    ASSERT_EQ(Zeilen(Ane("AUFWAND")).size(), 1u);
    ASSERT_TRUE(Buchen("// alles storniert\n"));
    EXPECT_TRUE(Zeilen(Ane("AUFWAND")).empty()) << Ane("AUFWAND");
}

TEST_F(Journalspeicher, SonderkontenHabenEigeneDatei) {
    EXPECT_FALSE(KlasseHatJournaldatei(Buchungsarten::Sonder));
    KontenplanLaden("KONTPLAN_SONDER");
    ASSERT_TRUE(KlasseHatJournaldatei(Buchungsarten::Sonder));
    ASSERT_TRUE(Buchen("05.01.24 Statistik 9000:9001 5,00\n"));
    EXPECT_EQ(Zeilen(Ane("SONDER")).size(), 1u);
}

// A front end that asks to cancel as soon as the journal files are being written.
class AbbrechenderSchirm : public test::tBildschirmAufzeichnung {
  public:
    void ZeileZeigen(const std::string& text, bool fehler) override {
        if (text.rfind("schreibe ", 0) == 0 && text.find("NEUTRAL") != std::string::npos)
            AbbruchGewuenscht = true;
        tBildschirmAufzeichnung::ZeileZeigen(text, fehler);
    }
};

TEST_F(Journalspeicher, AbbruchBeimSchreibenLaesstAllesStehen) {
    ASSERT_TRUE(Buchen(Grundbuchungen));
    const std::string aufwand = Ane("AUFWAND"), neutral = Ane("NEUTRAL"), historie = Historie();
    AbbrechenderSchirm schirm;
    Bildschirm = &schirm;
    std::string neu = Grundbuchungen;
    neu.replace(neu.find("500,00"), 6, "501,00");
    neu.replace(neu.find("300,00"), 6, "301,00");
    EXPECT_FALSE(Buchen(neu));
    AbbruchGewuenscht = false;
    Bildschirm = &Schirm;
    EXPECT_EQ(Ane("AUFWAND"), aufwand);
    EXPECT_EQ(Ane("NEUTRAL"), neutral);
    EXPECT_EQ(Historie(), historie);
    for (auto& e : std::filesystem::directory_iterator(Jahr / "ausgabe"))
        EXPECT_EQ(e.path().extension(), ".ANE") << e.path();
}

TEST_F(Journalspeicher, SchreibfehlerLaesstAllesStehen) {
    ASSERT_TRUE(Buchen(Grundbuchungen));
    const std::string aufwand = Ane("AUFWAND"), ertrag = Ane("ERTRAG"), historie = Historie();
    std::string viel = Grundbuchungen;
    for (int i = 0; i < 200; ++i)
        viel += "06.02.24 Verkauf Nummer " + std::to_string(i) + " 1200:8400 v 10,00\n";
    DateiSchreiben("BUCH.TXT", Crlf(viel));
    Journaldateien.Buchungsdateiliste = {"BUCH.TXT"};
    // the files may grow no larger than 4 KiB: writing the journal fails
    bool ergebnis;
    {
        test::DateigroessenGrenze grenze(4096);
        ergebnis = AneSchreiben("");
    }
    EXPECT_FALSE(ergebnis);
    EXPECT_EQ(Ane("AUFWAND"), aufwand);
    EXPECT_EQ(Ane("ERTRAG"), ertrag);
    EXPECT_EQ(Historie(), historie);
    EXPECT_GT(Schirm.Fehlerzeilen(), 0u);
}

TEST_F(Journalspeicher, ZielNichtAnlegbarLaesstAllesStehen) {
    ASSERT_TRUE(Buchen(Grundbuchungen));
    const std::string aufwand = Ane("AUFWAND"), historie = Historie();
    // the ERTRAG file cannot be created where it belongs
    std::filesystem::remove(Jahr / "ausgabe" / "ERTRAG.ANE");
    std::filesystem::create_directories(Jahr / "ausgabe" / "ERTRAG.ANE" / "inhalt");
    std::string neu = Grundbuchungen;
    neu.replace(neu.find("500,00"), 6, "502,00");
    EXPECT_FALSE(Buchen(neu));
    EXPECT_EQ(Ane("AUFWAND"), aufwand);
    EXPECT_EQ(Historie(), historie);
    for (auto& e : std::filesystem::directory_iterator(Jahr / "ausgabe"))
        EXPECT_EQ(e.path().extension(), ".ANE") << e.path();
}

// The journal files and the history are written side by side, but the screen tells of
// them as of files written one after the other: "schreibe" for each file in class
// order, the count of lines written going on from file to file, and after the first
// file that fails nothing more. A run that fails leaves neither a journal file nor a
// history nor a temporary file behind, whichever file failed.
TEST_F(Journalspeicher, SchreibmeldungenInDerReihenfolgeDerDateien) {
    std::string buchungen;
    for (int i = 0; i < 10001; ++i)
        buchungen += std::to_string(i) + " 05.01.24 Miete 4210:1200 " + std::to_string(i + 1) + ",00\n";
    for (int i = 0; i < 10000; ++i)
        buchungen += std::to_string(i) + " 12.01.24 Einzahlung 1200:1000 " + std::to_string(i + 1) + ",00\n";
    buchungen += "x 10.01.24 Verkauf 1200:8400 v 1.190,00\n";
    const std::vector<std::string> schreiben = {"schreibe AUFWAND.ANE", "schreibe NEUTRAL.ANE", "20000",
                                                "schreibe ERTRAG.ANE"};
    struct tFall {
        const char* Name;
        std::filesystem::path Verzeichnis;  // made where a file belongs; empty: none
        std::size_t Meldungen;              // lines of `schreiben` said
        const char* Fehler;                 // end of the error line; empty: none
    };
    const std::vector<tFall> faelle = {
        {"alles geschrieben", {}, 4, ""},
        {"Ertrag nicht anlegbar", Jahr / "ausgabe" / "ERTRAG.ANE", 4, "ERTRAG.ANE kann nicht angelegt werden. Abbruch."},
        {"Neutral nicht anlegbar", Jahr / "ausgabe" / "NEUTRAL.ANE", 2,
         "NEUTRAL.ANE kann nicht angelegt werden. Abbruch."},
        {"Historie nicht anlegbar", Jahr / "BUCHHIST.TXT", 4, "BUCHHIST.TXT kann nicht angelegt werden. Abbruch."},
    };
    for (const tFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        for (const char* k : {"AUFWAND", "NEUTRAL", "ERTRAG"}) std::filesystem::remove_all(Jahr / "ausgabe" / (std::string(k) + ".ANE"));
        std::filesystem::remove_all(Jahr / "BUCHHIST.TXT");
        if (!fall.Verzeichnis.empty()) std::filesystem::create_directories(fall.Verzeichnis / "inhalt");
        Schirm.Zeilen.clear();
        const bool ok = Buchen(buchungen);
        EXPECT_EQ(ok, *fall.Fehler == 0) << Schirm.AlsText();
        std::vector<std::string> gesagt;
        bool fehlerzeile = false;
        for (const auto& z : Schirm.Zeilen) {
            if (z.text.rfind("schreibe ", 0) == 0 || !gesagt.empty()) gesagt.push_back(z.text);
            fehlerzeile = z.fehler;
        }
        const std::vector<std::string> erwartet(schreiben.begin(), schreiben.begin() + fall.Meldungen);
        if (*fall.Fehler == 0) {
            EXPECT_EQ(gesagt, erwartet);
            EXPECT_EQ(Zeilen(Ane("AUFWAND")).size(), 10001u);
            EXPECT_EQ(Zeilen(Ane("NEUTRAL")).size(), 10000u);
            EXPECT_EQ(Historienbuchungen().size(), 20002u);
            continue;
        }
        // the error is the last line said
        ASSERT_EQ(gesagt.size(), erwartet.size() + 1);
        EXPECT_EQ(std::vector<std::string>(gesagt.begin(), gesagt.end() - 1), erwartet);
        EXPECT_TRUE(gesagt.back().ends_with(fall.Fehler)) << gesagt.back();
        EXPECT_TRUE(fehlerzeile);
        for (const auto& verzeichnis : {Jahr, Jahr / "ausgabe"})
            for (const auto& e : std::filesystem::directory_iterator(verzeichnis)) {
                const std::string name = e.path().filename().string();
                EXPECT_FALSE(name.ends_with(".ANE") && !e.is_directory()) << name;
                EXPECT_NE(name.rfind(".", 0), 0u) << name;
            }
        EXPECT_TRUE(Historie().empty() || std::filesystem::is_directory(Jahr / "BUCHHIST.TXT"));
        std::filesystem::remove_all(fall.Verzeichnis);
    }
}

// A file that a booking file names (an include, a list, an import) and that cannot be
// found would drop its bookings from the journal; the journal and history stay.
TEST_F(Journalspeicher, FehlendeEingebundeneDateiLaesstAllesStehen) {
    DateiSchreiben("MONAT.TXT", Crlf("5 25.01.24 Porto 4210:1000 12,50\n"));
    DateiSchreiben("TEILE.TXT", Crlf("20.01.24 Schraube 10\n"));
    const std::string mitAllem = std::string(Grundbuchungen) + ".FI MONAT.TXT\n" +
                                 std::string("***STÜCKLISTE TEILE.TXT 4930:1200 1,25\n"_cp);
    ASSERT_TRUE(Buchen(mitAllem)) << Schirm.AlsText();
    const std::string aufwand = Ane("AUFWAND"), historie = Historie();
    ASSERT_NE(aufwand.find("Porto"), std::string::npos);
    ASSERT_NE(aufwand.find("Schraube"), std::string::npos);

    for (const char* fehlt : {"MONAT.TXT", "TEILE.TXT"}) {
        std::filesystem::rename(Jahr / fehlt, Jahr / "WEG.TXT");
        Konten.FehlerGemeldet = false;
        EXPECT_FALSE(Buchen(mitAllem)) << fehlt;
        EXPECT_EQ(Ane("AUFWAND"), aufwand) << fehlt;
        EXPECT_EQ(Historie(), historie) << fehlt;
        std::filesystem::rename(Jahr / "WEG.TXT", Jahr / fehlt);
    }
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// The sample firm's year: every booking file interprets without a report, the journal
// and the history equal the kept files, and a second run changes nothing.
class Beispieljahr : public test::FirmaTest {
  protected:
    std::filesystem::path Jahr25;

    void SetUp() override {
        FirmaTest::SetUp();
        const std::filesystem::path quelle = std::filesystem::path(KM_BEISPIELE) / "hinz-kunz";
        std::filesystem::copy(
            quelle, Firma,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        Jahr25 = Firma / "25";
        std::filesystem::current_path(Jahr25);
        Schirm.Jahr = "25";
        Zeitraeume.Uhr = [] { return tZeitpunkt{2026, 1, 15, 9, 30, 0, 0}; };
        Zeitraeume.Jahresbasis = Schirm.JahrBasiscode();
        BuchungsjahrAusVerzeichnis();
        Kontenladen.EinstellungenAusKontplan = true;
        ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
        ASSERT_TRUE(ZeitraumJahrInit());
        ASSERT_TRUE(ZeitraumInit());
        ASSERT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
        PositionsdateiLesen("Position.txt");
        ASSERT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
        ASSERT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
        // BUCH.TXT includes the monthly files and the bank import
        Journaldateien.Buchungsdateiliste = {"BUCH.TXT"};
    }

    std::filesystem::path Ausgabeverzeichnis() const {
        const std::string v = AusgabeverzeichnisErmitteln();
        return v.empty() ? Jahr25 : Jahr25 / v;
    }

    void Vergleichen(const std::filesystem::path& datei, const std::string& golden) {
        const std::filesystem::path soll =
            std::filesystem::path(KM_TESTDATEN) / "journal" / "beispiel" / golden;
        const std::string ist = std::filesystem::exists(datei) ? DateiLesen(datei) : std::string();
        if (std::getenv("KM_GOLDEN_SCHREIBEN")) {
            std::filesystem::create_directories(soll.parent_path());
            std::ofstream(soll, std::ios::binary) << ist;
        }
        EXPECT_EQ(ist, DateiLesen(soll)) << golden;
    }
};

TEST_F(Beispieljahr, JournalUndHistorieWieAbgelegt) {
    ASSERT_TRUE(AneSchreiben("")) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
    EXPECT_FALSE(Konten.FehlerGemeldet);
    for (const char* k : {"AUFWAND", "NEUTRAL", "SONDER", "ERTRAG"})
        Vergleichen(Ausgabeverzeichnis() / (std::string(k) + ".ANE"), std::string(k) + ".ANE");
    Vergleichen(Jahr25 / "BUCHHIST.TXT", "BUCHHIST.TXT");

    const std::string aufwand = DateiLesen(Ausgabeverzeichnis() / "AUFWAND.ANE");
    const std::string historie = DateiLesen(Jahr25 / "BUCHHIST.TXT");
    ASSERT_TRUE(AneSchreiben(""));
    EXPECT_EQ(DateiLesen(Ausgabeverzeichnis() / "AUFWAND.ANE"), aufwand);
    EXPECT_EQ(DateiLesen(Jahr25 / "BUCHHIST.TXT"), historie);
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();

    // the journal loads back with its item bookings and without a report
    ASSERT_TRUE(ANEladen()) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Fehlerzeilen(), 0u) << Schirm.AlsText();
    std::int32_t anzahl = 0;
    for (auto n : Journaldaten.Journalanzahl) anzahl += n;
    EXPECT_EQ(anzahl, Journaldaten.GeladeneBuchungen);
    EXPECT_GT(anzahl, 250);
    // gross lines on the net revenue accounts stay gross; net lines become gross
    std::map<std::string, double> ertrag;
    for (const DirGlied* g = Journaldaten.Journal[KlasseIndex(Buchungsarten::Ertrag)]; g; g = g->Naechster())
        ertrag[std::string(g->Text().Sicht().substr(14))] = g->Betrag;
    EXPECT_DOUBLE_EQ(ertrag["VB|Anzahlung Geschirr Hotel am Markt"], 3570.0);
    EXPECT_DOUBLE_EQ(ertrag[std::string("K12-4|Barverkauf Präsentkörbe Lebensmittel 7 %"_cp)], 128.40);
    EXPECT_DOUBLE_EQ(ertrag["AR-2025-005|Rechnung Hotel am Markt #GASTRO [AR-2025-005]"], 3131.49);
    std::int32_t bga = 0;
    for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i)
        if (Konten.Nummern[i] == "0490") bga = i;
    int regale = 0;
    for (const auto& g : Gegenstandsbuchungen(bga)) {
        if (g.Name() != "Regalsystem") continue;
        ++regale;
        EXPECT_DOUBLE_EQ(g.Wert, 7500.0);
        EXPECT_EQ(g.Nutzungsdauer, 13);
        EXPECT_EQ(g.Typbuchstabe, 'Z');
    }
    EXPECT_EQ(regale, 1);
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// Every character a booking text can hold comes back from the journal unchanged, so
// a second run confirms every booking: in the Windows code page and with the firm
// setting that keeps the files in the DOS code page.
TEST_F(Journalspeicher, JedesZeichenDesTextesUeberstehtDenNaechstenLauf) {
    std::string zeichen;
    for (int c = 0x21; c <= 0xFF; ++c)
        if (c != '/') zeichen += static_cast<char>(c);
    std::string inhalt;
    for (std::size_t i = 0; i < zeichen.size(); i += 40)
        inhalt += std::to_string(i) + " 05.01.24 T" + zeichen.substr(i, 40) + " 4210:1200 v 5,00\n";
    for (bool dos : {false, true}) {
        SCOPED_TRACE(dos ? "DOS" : "Windows");
        Daten2.WinTrotzdemIBM = dos;
        std::filesystem::remove(Jahr / "BUCHHIST.TXT");
        std::filesystem::remove(Jahr / "ausgabe" / "AUFWAND.ANE");
        ASSERT_TRUE(Buchen(inhalt)) << Schirm.AlsText();
        const std::string aufwand = Ane("AUFWAND"), historie = Historie();
        EXPECT_EQ(Zeilen(aufwand).size(), (zeichen.size() + 39) / 40);
        ASSERT_TRUE(Buchen(inhalt));
        EXPECT_EQ(Ane("AUFWAND"), aufwand);
        EXPECT_EQ(Historie(), historie);
    }
}

// The note that the previous journal is used stays away with the switch "/K" and after
// a reported error.
TEST_F(Journalspeicher, OhneBuchungenKeinHinweisMitSchalterKOderNachFehler) {
    struct Fall {
        bool schalterK;
        bool fehler;
        bool hinweis;
    };
    const Fall faelle[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto& f : faelle) {
        const char* const argumente[] = {"kalmoren", "/k"};
        ProgrammparameterSetzen(f.schalterK ? 2 : 1, argumente);
        Konten.FehlerGemeldet = f.fehler;
        Schirm.Zeilen.clear();
        Journaldateien.Buchungsdateiliste.clear();
        EXPECT_TRUE(AneSchreiben(""));
        EXPECT_EQ(Schirm.Enthaelt("Keine Buchungssatzlisten angegeben"), f.hinweis)
            << f.schalterK << f.fehler;
    }
    ProgrammparameterSetzen(0, nullptr);
}

// The previous journal is read leniently: lines that do not start with a digit or lack
// a ':' are skipped without a report, an unreadable running number counts as 0.
TEST_F(Journalspeicher, AltesJournalWirdNachsichtigGelesen) {
    DateiSchreiben("ausgabe/AUFWAND.ANE", Crlf("Kopfzeile von Hand\n"
                                               "05.01.24 ( 4) ohne Paar 4210 1200 5,00\n"
                                               "05.01.24 (xy) Miete 4210:B 500,00\n"
                                               "06.01.24 ( 7) Miete 4210:B 510,00\n"));
    ASSERT_TRUE(AlteAneEinlesen());
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    const auto& a = Buchungsspeicher.Klassenlisten[KlasseIndex(Buchungsarten::Aufwand)];
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].Laufnummer, 0);
    EXPECT_EQ(a[0].Text(), "Miete");
    EXPECT_EQ(a[0].Cent, 50000);
    EXPECT_EQ(a[0].Zustand, ZustandAlt);
    EXPECT_EQ(a[1].Laufnummer, 7);
    EXPECT_EQ(Buchungsspeicher.HoechsteLaufnummer[KlasseIndex(Buchungsarten::Aufwand)], 7);
    // the next run confirms both and numbers a new booking after the highest
    ASSERT_TRUE(
        Buchen("05.01.24 Miete 4210:1200 500,00\n06.01.24 Miete 4210:1200 510,00\n"
               "07.01.24 Miete 4210:1200 520,00\n"));
    const auto z = Zeilen(Ane("AUFWAND"));
    ASSERT_EQ(z.size(), 3u);
    EXPECT_EQ(z[0].substr(0, 14), "05.01.24 ( 0) ");
    EXPECT_EQ(z[2].substr(0, 14), "07.01.24 ( 8) ");
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// Whatever amount width the firm sets (a byte, up to 255), the journal lines stay
// within the line length, so the next run and the loader read them back.
TEST_F(Journalspeicher, JedeBetragsbreiteBleibtLesbar) {
    for (int breite : {0, 10, 40, 100, 200, 255}) {
        SCOPED_TRACE(breite);
        Daten.DMStellen = static_cast<std::uint8_t>(breite);
        std::filesystem::remove(Jahr / "BUCHHIST.TXT");
        std::filesystem::remove(Jahr / "ausgabe" / "AUFWAND.ANE");
        const std::string b = "1 05.01.24 " + std::string(200, 'x') + " 4210:1200 v 500,00\n";
        ASSERT_TRUE(Buchen(b)) << Schirm.AlsText();
        const std::string aufwand = Ane("AUFWAND");
        for (const auto& z : Zeilen(aufwand)) EXPECT_LE(z.size(), MaxZeilenlaenge);
        Schirm.Fundstellen.clear();
        ASSERT_TRUE(Buchen(b)) << Schirm.AlsText();
        EXPECT_EQ(Ane("AUFWAND"), aufwand);
        EXPECT_EQ(Historienbuchungen().size(), 1u);
        ASSERT_TRUE(ANEladen()) << Schirm.AlsText();
        EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    }
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// In Swiss notation the booking lines carry "1'234.56"; the journal keeps its one
// fixed form, which the Swiss reader takes as well.
TEST_F(Journalspeicher, SchweizerSchreibweiseKommtUnveraendertZurueck) {
    Daten.Hochkomma = true;
    const std::string b = "1 05.01.24 Miete 4210:1200 v 1'234.56\n2 06.01.24 Porto 4210:1200 v 12.50\n";
    ASSERT_TRUE(Buchen(b)) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    const std::string aufwand = Ane("AUFWAND");
    EXPECT_NE(aufwand.find("  1.234,56\r\n"), std::string::npos) << aufwand;
    ASSERT_TRUE(Buchen(b));
    EXPECT_EQ(Ane("AUFWAND"), aufwand);
    EXPECT_EQ(Historienbuchungen().size(), 2u);
    ASSERT_TRUE(ANEladen()) << Schirm.AlsText();
    const DirGlied* g = Journaldaten.Journal[KlasseIndex(Buchungsarten::Aufwand)];
    ASSERT_NE(g, nullptr);
    EXPECT_DOUBLE_EQ(g->Betrag, 1234.56);
    ASSERT_NE(g->Naechster(), nullptr);
    EXPECT_DOUBLE_EQ(g->Naechster()->Betrag, 12.5);
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// Asks to cancel when a given trace line of the run comes by.
class AbbruchBeiSpur : public test::tBildschirmAufzeichnung {
  public:
    std::string Spur;
    void LogZeile(const std::string& text) override {
        if (text.rfind(Spur, 0) == 0) AbbruchGewuenscht = true;
        tBildschirmAufzeichnung::LogZeile(text);
    }
};

// A cancel in any step before the files are replaced: reading the previous journal,
// reading the booking files, writing the first class file.
TEST_F(Journalspeicher, AbbruchInJedemSchrittLaesstAllesStehen) {
    ASSERT_TRUE(Buchen(Grundbuchungen));
    const std::string aufwand = Ane("AUFWAND"), neutral = Ane("NEUTRAL"), historie = Historie();
    std::string neu = Grundbuchungen;
    neu.replace(neu.find("500,00"), 6, "503,00");
    for (const char* spur :
         {"AlteAneEinlesen Anfang", "EineDateiEinlesen BUCH.TXT", "AneSchreiben 10", "AneSchreiben 30"}) {
        SCOPED_TRACE(spur);
        AbbruchBeiSpur schirm;
        schirm.Spur = spur;
        Bildschirm = &schirm;
        const bool ergebnis = Buchen(neu);
        Bildschirm = &Schirm;
        AbbruchGewuenscht = false;
        EXPECT_FALSE(ergebnis);
        EXPECT_EQ(Ane("AUFWAND"), aufwand);
        EXPECT_EQ(Ane("NEUTRAL"), neutral);
        EXPECT_EQ(Historie(), historie);
        EXPECT_EQ(Eingabe.Eingabetiefe, 0);
        for (auto& e : std::filesystem::directory_iterator(Jahr / "ausgabe"))
            EXPECT_EQ(e.path().extension(), ".ANE") << e.path();
    }
}

// A run killed at each step of the commit: the next run sees the old or the new state
// of every file (never a mix), and after it the journal and history equal those of a
// run that was never stopped: every change is in the history exactly once, and no
// temporary file or commit record is left.
TEST_F(Journalspeicher, KillInJedemSchrittDerUebernahme) {
    ASSERT_TRUE(Buchen(Grundbuchungen));
    const std::vector<std::string> namen = {"ausgabe/AUFWAND.ANE", "ausgabe/NEUTRAL.ANE", "ausgabe/ERTRAG.ANE",
                                            "BUCHHIST.TXT"};
    auto stand = [&] {
        std::vector<std::string> r;
        for (const auto& n : namen) r.push_back(DateiLesen(Jahr / n));
        return r;
    };
    auto setzen = [&](const std::vector<std::string>& inhalte) {
        for (std::size_t i = 0; i < namen.size(); ++i) DateiSchreiben(namen[i], inhalte[i]);
    };
    auto nurEndgueltigeDateien = [&] {
        for (const auto& v : {Jahr, Jahr / "ausgabe"})
            for (auto& e : std::filesystem::directory_iterator(v)) {
                const std::string n = e.path().filename().string();
                EXPECT_NE(n[0], '.') << e.path();
                EXPECT_EQ(n.find("ANEUEBERNAHME"), std::string::npos) << e.path();
            }
    };
    const std::vector<std::string> alt = stand();
    // every class and the history change: amounts, a deleted and a new line
    std::string neu = Grundbuchungen;
    neu.replace(neu.find("v 500,00"), 8, "v 505,00");
    neu.replace(neu.find("300,00"), 6, "310,00");
    neu.replace(neu.find("1.190,00"), 8, "1.200,00");
    neu += "5 25.01.24 Porto 4210:1000 7,00\n";
    ASSERT_TRUE(Buchen(neu));
    const std::vector<std::string> erwartet = stand();
    for (std::size_t i = 0; i < namen.size(); ++i) ASSERT_NE(erwartet[i], alt[i]) << namen[i];

    const char* const schritte[] = {"AUFWAND.ANE geschrieben", "NEUTRAL.ANE geschrieben", "ERTRAG.ANE geschrieben",
                                    "BUCHHIST.TXT geschrieben", "Commitsatz geschrieben", "AUFWAND.ANE eingesetzt",
                                    "NEUTRAL.ANE eingesetzt", "ERTRAG.ANE eingesetzt", "BUCHHIST.TXT eingesetzt",
                                    "Commitsatz entfernt"};
    for (const bool aufgeschoben : {false, true})
    for (const char* schritt : schritte) {
        SCOPED_TRACE(std::string(schritt) + (aufgeschoben ? ", commit after the load" : ""));
        Aufgeschoben = aufgeschoben;
        setzen(alt);
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            Journalcommit.Pruefpunkt = [schritt](const std::string& s) {
                if (s == schritt) ::kill(::getpid(), SIGKILL);
            };
            Buchen(neu);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step not reached";

        // what the next run reads: finished first, then all old or all new
        Schirm.Zeilen.clear();
        ASSERT_TRUE(JournalcommitAbschliessen()) << Schirm.AlsText();
        const auto gesehen = stand();
        EXPECT_TRUE(gesehen == alt || gesehen == erwartet);
        nurEndgueltigeDateien();
        // the run itself: the state of an uninterrupted run
        ASSERT_TRUE(Buchen(neu)) << Schirm.AlsText();
        EXPECT_EQ(stand(), erwartet);
        nurEndgueltigeDateien();
    }
}

// The unfinished commit is reported to the next run, and temporary files of an
// interrupted run are removed by it, while the journal it reads is the new one.
TEST_F(Journalspeicher, UnterbrocheneUebernahmeWirdGemeldetUndAbgeschlossen) {
    ASSERT_TRUE(Buchen(Grundbuchungen));
    std::string neu = Grundbuchungen;
    neu.replace(neu.find("v 500,00"), 8, "v 505,00");
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        Journalcommit.Pruefpunkt = [](const std::string& s) {
            if (s == "AUFWAND.ANE eingesetzt") ::kill(::getpid(), SIGKILL);
        };
        Buchen(neu);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(std::filesystem::exists(Jahr / "ANEUEBERNAHME.TXT"));
    // a left-over of an earlier interrupted write beside the journal
    DateiSchreiben("ausgabe/.NEUTRAL.ANE.~Ab12Cd", "halb");
    Schirm.Zeilen.clear();
    ASSERT_TRUE(ANEladen()) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Enthaelt("Übernahme ist jetzt abgeschlossen"_cp.data())) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Enthaelt("unterbrochenen Laufs")) << Schirm.AlsText();
    EXPECT_NE(Ane("AUFWAND").find("505,00"), std::string::npos);
    EXPECT_NE(Historie().find("505,00"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Jahr / "ANEUEBERNAHME.TXT"));
    EXPECT_FALSE(std::filesystem::exists(Jahr / "ausgabe" / ".NEUTRAL.ANE.~Ab12Cd"));
    EXPECT_EQ(Journaldaten.GeladeneBuchungen, 4);
}

// A run that changes every class file and the history, from a known old state to the
// state an undisturbed run gives: the ground of the tests of failed commits and of two
// runs at once.
class Uebernahme : public Journalspeicher {
  protected:
    const std::vector<std::string> namen = {"ausgabe/AUFWAND.ANE", "ausgabe/NEUTRAL.ANE", "ausgabe/ERTRAG.ANE",
                                            "BUCHHIST.TXT"};
    std::vector<std::string> alt, erwartet;
    std::string neu;

    void SetUp() override {
        Journalspeicher::SetUp();
        ASSERT_TRUE(Buchen(Grundbuchungen));
        alt = Stand();
        neu = Grundbuchungen;
        neu.replace(neu.find("v 500,00"), 8, "v 505,00");
        neu.replace(neu.find("300,00"), 6, "310,00");
        neu.replace(neu.find("1.190,00"), 8, "1.200,00");
        neu += "5 25.01.24 Porto 4210:1000 7,00\n";
        ASSERT_TRUE(Buchen(neu)) << Schirm.AlsText();
        erwartet = Stand();
        for (std::size_t i = 0; i < namen.size(); ++i) ASSERT_NE(erwartet[i], alt[i]) << namen[i];
        Setzen(alt);
        Schirm.Zeilen.clear();
    }
    std::vector<std::string> Stand() {
        std::vector<std::string> r;
        for (const auto& n : namen) r.push_back(DateiLesen(Jahr / n));
        return r;
    }
    void Setzen(const std::vector<std::string>& inhalte) {
        for (std::size_t i = 0; i < namen.size(); ++i) DateiSchreiben(namen[i], inhalte[i]);
    }
    // Temporary files and commit records in the year and the output directory.
    std::vector<std::string> Vorlaeufige() {
        std::vector<std::string> r;
        for (const auto& v : {Jahr, Jahr / "ausgabe"})
            for (auto& e : std::filesystem::directory_iterator(v)) {
                const std::string n = e.path().filename().string();
                if (n[0] == '.' || n.find("ANEUEBERNAHME") != std::string::npos) r.push_back(n);
            }
        std::sort(r.begin(), r.end());
        return r;
    }
    // Every file below the year directory with its bytes.
    std::map<std::string, std::string> AlleDateien() {
        std::map<std::string, std::string> r;
        for (auto& e : std::filesystem::recursive_directory_iterator(Jahr))
            if (e.is_regular_file()) r[e.path().lexically_relative(Jahr).string()] = DateiLesen(e.path());
        return r;
    }
};

// A run loads its new journal while the files reach the disk: from their replacements,
// while the files in place are still the old ones; the commit then puts the new ones in
// place and leaves nothing behind.
TEST_F(Uebernahme, JournalWirdGeladenBevorErEingesetztIst) {
    DateiSchreiben("BUCH.TXT", Crlf(neu));
    Journaldateien.Buchungsdateiliste = {"BUCH.TXT"};
    ASSERT_TRUE(AneSchreibenAufgeschoben("")) << Schirm.AlsText();
    EXPECT_TRUE(JournaluebernahmeAussteht());
    EXPECT_EQ(Stand(), alt);
    EXPECT_FALSE(JournalAusErsatzdateienGelesen());
    ASSERT_TRUE(ANEladen()) << Schirm.AlsText();
    EXPECT_TRUE(JournalAusErsatzdateienGelesen());
    EXPECT_EQ(Journaldaten.GeladeneBuchungen, 5);
    std::vector<double> aufwand;
    for (const DirGlied* g = Journaldaten.Journal[KlasseIndex(Buchungsarten::Aufwand)]; g; g = g->Naechster())
        aufwand.push_back(g->Betrag);
    EXPECT_EQ(std::count(aufwand.begin(), aufwand.end(), 505.0), 1) << ::testing::PrintToString(aufwand);
    EXPECT_EQ(std::count(aufwand.begin(), aufwand.end(), 7.0), 1) << ::testing::PrintToString(aufwand);
    EXPECT_EQ(Stand(), alt);
    ASSERT_TRUE(JournaluebernahmeAbschliessen()) << Schirm.AlsText();
    EXPECT_FALSE(JournaluebernahmeAussteht());
    EXPECT_EQ(Stand(), erwartet);
    EXPECT_TRUE(Vorlaeufige().empty()) << ::testing::PrintToString(Vorlaeufige());
    EXPECT_TRUE(Schirm.VerarbeitungOk) << Schirm.AlsText();
}

// The load reads the replacements at once, while the syncs still run: each holds all
// its bytes by then, not only what its stream had passed to the system. A file this
// small lay whole in its stream's buffer until its sync began, and a load that came
// first read it empty (at a million bookings: cut within its last line).
TEST_F(Uebernahme, ErsatzdateienSindVollstaendigSobaldDerLaufSieLiest) {
    DateiSchreiben("BUCH.TXT", Crlf(neu));
    Journaldateien.Buchungsdateiliste = {"BUCH.TXT"};
    for (int runde = 0; runde < 200; ++runde) {
        SCOPED_TRACE("round " + std::to_string(runde));
        Setzen(alt);
        ASSERT_TRUE(AneSchreibenAufgeschoben("")) << Schirm.AlsText();
        // read first, compared after the commit: nothing between the return and the read
        std::map<std::string, std::string> ersatz;
        for (const auto& v : {Jahr, Jahr / "ausgabe"})
            for (auto& e : std::filesystem::directory_iterator(v)) {
                const std::string n = e.path().filename().string();
                if (n[0] == '.' && n.find(".~") != std::string::npos) ersatz[n] = DateiLesen(e.path());
            }
        ASSERT_TRUE(JournaluebernahmeAbschliessen()) << Schirm.AlsText();
        ASSERT_EQ(ersatz.size(), namen.size()) << ::testing::PrintToString(ersatz);
        for (std::size_t i = 0; i < namen.size(); ++i) {
            const std::string name = std::filesystem::path(namen[i]).filename().string();
            const auto f = std::find_if(ersatz.begin(), ersatz.end(),
                                        [&](const auto& e) { return e.first.rfind("." + name + ".~", 0) == 0; });
            ASSERT_NE(f, ersatz.end()) << name;
            EXPECT_EQ(f->second, erwartet[i]) << name;
        }
    }
}

// Each rename of the commit fails in turn (the record's own first, then the four
// files): the run fails, every temporary file the record names outlives it, and the
// next run restores journal and history exactly as an undisturbed run leaves them.
// The same for a failed sync of the directory after each rename: the file is renamed
// then, but the run must not count on it.
TEST_F(Uebernahme, ScheiternderRenameOderSyncWirdVomNaechstenLaufVollendet) {
    for (const bool aufgeschoben : {false, true})
    for (const bool sync : {false, true}) {
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE(std::string(sync ? "sync " : "rename ") + std::to_string(n) +
                         (aufgeschoben ? ", commit after the load" : ""));
            Aufgeschoben = aufgeschoben;
            Setzen(alt);
            Schirm.Zeilen.clear();
            if (sync) {
                test::SyncsBisFehler = n;
                Dateisystemaufrufe.VerzeichnisSync = test::SyncMitFehler;
            } else {
                test::UmbenennungenBisFehler = n;
                Dateisystemaufrufe.Umbenennen = test::UmbenennenMitFehler;
            }
            EXPECT_FALSE(Buchen(neu));
            AtomareDateienInitialisieren();
            EXPECT_FALSE(Schirm.VerarbeitungOk);
            // what was loaded of the new journal is not the year's
            EXPECT_FALSE(AneListenGeladen());
            EXPECT_FALSE(JournaluebernahmeAussteht());
            const auto uebrig = Vorlaeufige();
            if (n == 1) {
                // the record never counted: the old state, nothing left over
                EXPECT_TRUE(Schirm.Enthaelt("ANEUEBERNAHME.TXT kann nicht angelegt werden")) << Schirm.AlsText();
                EXPECT_EQ(Stand(), alt);
                EXPECT_TRUE(uebrig.empty()) << ::testing::PrintToString(uebrig);
            } else {
                EXPECT_TRUE(Schirm.Enthaelt(std::string("der nächste Lauf schließt die Übernahme ab"_cp)))
                    << Schirm.AlsText();
                // the record and every file not renamed yet; a failed rename leaves its file
                const std::size_t umbenannt = static_cast<std::size_t>(sync ? n - 1 : n - 2);
                EXPECT_EQ(uebrig.size(), 1 + namen.size() - umbenannt) << ::testing::PrintToString(uebrig);
            }
            Schirm.Zeilen.clear();
            Schirm.VerarbeitungOk = true;
            ASSERT_TRUE(Buchen(neu)) << Schirm.AlsText();
            EXPECT_EQ(Stand(), erwartet);
            EXPECT_TRUE(Vorlaeufige().empty()) << ::testing::PrintToString(Vorlaeufige());
        }
    }
}

// A child process that runs until a step of its commit and waits there; killed when the
// test ends, however it ends.
class WartenderLauf {
  public:
    WartenderLauf(const std::function<void()>& lauf, const std::string& schritt) {
        if (::pipe(rohr_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(rohr_[0]);
            const int schreiben = rohr_[1];
            Journalcommit.Pruefpunkt = [schritt, schreiben](const std::string& s) {
                if (s != schritt) return;
                [[maybe_unused]] auto n = ::write(schreiben, "x", 1);
                for (;;) ::pause();
            };
            lauf();
            ::_exit(0);
        }
        ::close(rohr_[1]);
    }
    // True once the child stands at the step.
    bool Angekommen() {
        char c;
        return pid_ > 0 && ::read(rohr_[0], &c, 1) == 1;
    }
    void Toeten() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    ~WartenderLauf() {
        Toeten();
        ::close(rohr_[0]);
    }

  private:
    int rohr_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// Two runs on one year: the second, started while the first stands between writing its
// files and committing them, is refused at once with a message naming the year
// directory and changes nothing (the first run's temporary files are not taken for
// left-overs). After the first is killed, its lock is gone with it and the next run
// gives the state of an undisturbed run.
TEST_F(Uebernahme, ZweiterLaufDesJahresWirdAbgewiesen) {
    WartenderLauf erster([this] { Buchen(neu); }, "BUCHHIST.TXT geschrieben");
    ASSERT_TRUE(erster.Angekommen());
    const auto vorher = AlleDateien();
    ASSERT_EQ(Vorlaeufige().size(), 4u) << ::testing::PrintToString(Vorlaeufige());

    EXPECT_FALSE(Buchen(neu));
    const std::string meldung = "Das Buchungsjahr im Verzeichnis " + std::filesystem::canonical(Jahr).string() +
                                " wird gerade von einem anderen Lauf verarbeitet";
    EXPECT_TRUE(Schirm.Enthaelt(meldung)) << Schirm.AlsText();
    EXPECT_FALSE(Schirm.VerarbeitungOk);
    EXPECT_TRUE(AlleDateien() == vorher);
    // the clean-up of another caller is refused as well
    EXPECT_FALSE(JournalcommitAbschliessen());
    EXPECT_TRUE(AlleDateien() == vorher);

    erster.Toeten();
    Schirm.Zeilen.clear();
    Schirm.VerarbeitungOk = true;
    ASSERT_TRUE(Buchen(neu)) << Schirm.AlsText();
    EXPECT_EQ(Stand(), erwartet);
    EXPECT_TRUE(Vorlaeufige().empty()) << ::testing::PrintToString(Vorlaeufige());
}

// A journal written outside the year directory (an output path shared by two years)
// is locked where it lies: a run of another year that holds it keeps this one out. One
// inside the year directory gets no lock file of its own among the reports.
TEST_F(Journalspeicher, JournalAusserhalbDesJahresWirdEbenfallsGesperrt) {
    ASSERT_TRUE(Buchen(Grundbuchungen));
    EXPECT_FALSE(std::filesystem::exists(Jahr / "ausgabe" / Sperrdateiname));
    const std::filesystem::path gemeinsam = Firma / "gemeinsam";
    std::filesystem::create_directories(gemeinsam);
    Ausgabe.AusgabepfadAktuell = gemeinsam.string();
    WartenderLauf andererJahrgang(
        [&] {
            tJahressperre s;
            std::string meldung;
            if (s.Versuchen(gemeinsam.string(), meldung)) Journalcommit.Pruefpunkt("gesperrt");
        },
        "gesperrt");
    ASSERT_TRUE(andererJahrgang.Angekommen());
    EXPECT_FALSE(Buchen(Grundbuchungen));
    EXPECT_TRUE(Schirm.Enthaelt("Das Buchungsjahr im Verzeichnis " + std::filesystem::canonical(gemeinsam).string()))
        << Schirm.AlsText();
    EXPECT_FALSE(std::filesystem::exists(gemeinsam / "AUFWAND.ANE"));
    andererJahrgang.Toeten();
    Schirm.Zeilen.clear();
    Schirm.VerarbeitungOk = true;
    ASSERT_TRUE(Buchen(Grundbuchungen)) << Schirm.AlsText();
    EXPECT_TRUE(std::filesystem::exists(gemeinsam / "AUFWAND.ANE"));
}

// Writers killed at work leave their temporary files: an output in the output
// directory and in a period's sub-directory, a processing log below the year
// directory, a rewritten booking file in it. The next run removes them all, and
// nothing that merely looks alike, nor the file of a writer still at work (an editor
// of the graphical program saving a booking file while the run starts).
TEST_F(Journalspeicher, VorlaeufigeDateienGetoeteterSchreiberWerdenEntfernt) {
    std::filesystem::create_directories(Jahr / "ausgabe" / "Q1");
    std::filesystem::create_directories(Jahr / "Protok");
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        tAtomareDatei zeitraum, protokoll, buchungen;
        zeitraum.Oeffnen((Jahr / "ausgabe" / "Q1" / "UST.TXT").string());
        zeitraum.Schreiben("halb");
        protokoll.Oeffnen((Jahr / "Protok" / "BUCH.TXT").string());
        buchungen.Oeffnen((Jahr / "BUCH.TXT").string());
        rewritedat("SALDEN.TXT");
        for (int i = 0; i < 1000; ++i) ZeileSchreiben("Konto 1200 Saldo 1.234,56");
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status));
    const auto vorlaeufig = [&] {
        std::vector<std::string> r;
        for (auto& e : std::filesystem::recursive_directory_iterator(Jahr)) {
            const std::string n = e.path().filename().string();
            for (const char* ziel : {"SALDEN.TXT", "UST.TXT", "BUCH.TXT", "AB.TXT"})
                if (IstTemporaereDateiVon(n, ziel)) r.push_back(e.path().lexically_relative(Jahr).string());
        }
        std::sort(r.begin(), r.end());
        return r;
    };
    ASSERT_EQ(vorlaeufig().size(), 4u) << ::testing::PrintToString(vorlaeufig());
    // the user's own files of like names stay
    const std::vector<std::string> eigene = {"ausgabe/.SALDEN.TXT.~alt", "ausgabe/.notiz", "ausgabe/SALDEN.TXT.~abc123",
                                             "ausgabe/Q1/.UST.TXT.~ab_123", ".AB.TXT.~abc1234"};
    for (const auto& e : eigene) DateiSchreiben(e, "meins");
    std::filesystem::create_directories(Jahr / "ausgabe" / ".ORDNER.~abc123");
    // a writer at work
    const std::string ab = DateiSchreiben("AB.TXT", "alt");
    tAtomareDatei editor;
    ASSERT_TRUE(editor.Oeffnen(ab));
    editor.Schreiben("neu");

    ASSERT_TRUE(Buchen(Grundbuchungen)) << Schirm.AlsText();
    EXPECT_EQ(vorlaeufig(), std::vector<std::string>{std::filesystem::path(editor.Temp()).filename().string()});
    EXPECT_TRUE(Schirm.Enthaelt("4 vorl")) << Schirm.AlsText();
    for (const auto& e : eigene) EXPECT_EQ(DateiLesen(Jahr / e), "meins") << e;
    EXPECT_TRUE(std::filesystem::is_directory(Jahr / "ausgabe" / ".ORDNER.~abc123"));
    ASSERT_TRUE(editor.Fertigstellen());
    EXPECT_EQ(DateiLesen(ab), "neu");
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// Appends a record of the key (datum, soll, 7, cent) to `liste` and enters it in
// `index` as the booking store does; its place in the list.
std::int32_t IndexEintragen(tBlockliste<DirGlied1>& liste, tBuchungsindex& index, tDatumscode datum,
                            std::int32_t soll, std::int64_t cent) {
    DirGlied1& b = liste.emplace_back();
    b.Datum = datum;
    b.Soll = soll;
    b.Haben = 7;
    b.Cent = cent;
    const tBuchungsschluessel s{datum, soll, 7, cent};
    tBuchungsindex::tFundstelle f;
    index.Finden(s, liste, f);
    const auto i = static_cast<std::int32_t>(liste.size() - 1);
    index.Einfuegen(s, f, i, liste);
    return i;
}

// The records of key `s` as the index gives them: its first, then each newer one.
std::vector<std::int32_t> Kette(const tBuchungsindex& index, const tBlockliste<DirGlied1>& liste,
                                const tBuchungsschluessel& s) {
    tBuchungsindex::tFundstelle f;
    std::vector<std::int32_t> kette;
    for (std::int32_t i = index.Finden(s, liste, f); i >= 0; i = index.Nachfolger(i)) kette.push_back(i);
    return kette;
}

// The duplicate index on its own: a day far fuller than the day before (its table grows
// several times), keys that repeat (their chain runs from the first record through
// every newer one), dates outside the window of days and the date of none.
TEST(Buchungsindex, FindetJedenSchluesselUndAlleGleichenNachWachsen) {
    tBlockliste<DirGlied1> liste;
    tBuchungsindex index;
    const tDatumscode tag = 20000;
    auto eintragen = [&](tDatumscode datum, std::int32_t soll, std::int64_t cent) {
        IndexEintragen(liste, index, datum, soll, cent);
    };
    eintragen(tag - 1, 1, 100);  // a small day first: the next table starts small
    const std::vector<tDatumscode> daten = {tag, tag + 100000, 0, tag - 100000};
    for (int runde = 0; runde < 3; ++runde)
        for (tDatumscode datum : daten)
            for (std::int32_t soll = 1; soll <= 3000; ++soll) eintragen(datum, soll, soll * 10 + runde % 2);
    EXPECT_EQ(index.Groesse(), 1u + daten.size() * 3000 * 2);
    for (tDatumscode datum : daten)
        for (std::int32_t soll = 1; soll <= 3000; soll += 7) {
            const tBuchungsschluessel s{datum, soll, 7, soll * 10};
            const std::vector<std::int32_t> kette = Kette(index, liste, s);
            tBuchungsindex::tFundstelle f;
            // rounds 0 and 2 entered this key, the first first
            ASSERT_EQ(kette.size(), 2u) << datum << " " << soll;
            EXPECT_LT(kette[0], kette[1]);
            for (std::int32_t i : kette) {
                const DirGlied1& b = liste[static_cast<std::size_t>(i)];
                EXPECT_EQ((tBuchungsschluessel{b.Datum, b.Soll, b.Haben, b.Cent}), s);
            }
            const tBuchungsschluessel fehlt{datum, soll, 8, soll * 10};
            EXPECT_EQ(index.Finden(fehlt, liste, f), -1);
        }
}

// A day's records further apart in the list than a day's slot can say: the new
// bookings of a rerun come after the whole old journal, and a day may be spread over
// the list. Keys of one day are entered, then seventy thousand records of other days,
// then the day again: new keys, newer records of keys entered before, and enough of
// them that the day's table grows several times with slots that stand for keys held
// elsewhere. Every key must still give all its records, the first first, against a
// plain map of what was entered.
TEST(Buchungsindex, TagUeberDieListeVerteiltFindetJedenSchluessel) {
    tBlockliste<DirGlied1> liste;
    tBuchungsindex index;
    std::map<std::tuple<tDatumscode, std::int32_t, std::int64_t>, std::vector<std::int32_t>> erwartet;
    auto eintragen = [&](tDatumscode datum, std::int32_t soll, std::int64_t cent) {
        erwartet[{datum, soll, cent}].push_back(IndexEintragen(liste, index, datum, soll, cent));
    };
    const tDatumscode tag = 12000, anderer = 12001;
    for (std::int32_t soll = 1; soll <= 40; ++soll) eintragen(tag, soll, 100);
    for (std::int32_t n = 0; n < 70000; ++n) eintragen(anderer + n % 3, n, 5);
    // keys entered before, new keys, and the overflowed keys again
    for (int runde = 0; runde < 2; ++runde)
        for (std::int32_t soll = 1; soll <= 3000; soll += runde + 1) eintragen(tag, soll, 100);
    for (std::int32_t soll = 1; soll <= 40; ++soll) eintragen(tag, soll, 100);
    std::size_t schluessel = 0;
    for (const auto& [k, indexe] : erwartet) {
        ++schluessel;
        const auto& [datum, soll, cent] = k;
        const tBuchungsschluessel s{datum, soll, 7, cent};
        ASSERT_EQ(Kette(index, liste, s), indexe) << datum << " " << soll;
        tBuchungsindex::tFundstelle f;
        const tBuchungsschluessel fehlt{datum, soll, 8, cent};
        EXPECT_EQ(index.Finden(fehlt, liste, f), -1);
    }
    EXPECT_EQ(index.Groesse(), schluessel);
}

// Keys of one day whose hashes end in the same four bits, or in 0 and 1 (the mark of
// an empty slot is 0, so both get the same mark): their slots lie side by side with
// equal marks, and the day's table grows with them. Each key must give its own records
// and a key of the same mark that was never entered none.
TEST(Buchungsindex, GleicheMarkenTrennenDieSchluesselNachIhrenBuchungen) {
    const std::vector<std::vector<std::uint32_t>> faelle = {{5}, {0, 1}, {15}};
    for (const auto& enden : faelle) {
        SCOPED_TRACE(enden[0]);
        tBlockliste<DirGlied1> liste;
        tBuchungsindex index;
        const tDatumscode tag = 15000;
        const auto passt = [&](std::int32_t soll, std::int64_t cent) {
            const std::uint32_t ende = BuchungsschluesselHash({tag, soll, 7, cent}) & 0xF;
            return std::find(enden.begin(), enden.end(), ende) != enden.end();
        };
        std::map<std::pair<std::int32_t, std::int64_t>, std::vector<std::int32_t>> erwartet;
        std::vector<std::pair<std::int32_t, std::int64_t>> fehlen;
        for (std::int32_t soll = 1; erwartet.size() < 600; ++soll) {
            if (!passt(soll, 100)) continue;
            erwartet[{soll, 100}].push_back(IndexEintragen(liste, index, tag, soll, 100));
            // every third key twice: its chain has two records
            if (soll % 3 == 0) erwartet[{soll, 100}].push_back(IndexEintragen(liste, index, tag, soll, 100));
            if (passt(soll, 200)) fehlen.emplace_back(soll, 200);
        }
        ASSERT_FALSE(fehlen.empty());
        EXPECT_EQ(index.Groesse(), erwartet.size());
        for (const auto& [k, indexe] : erwartet) {
            const tBuchungsschluessel s{tag, k.first, 7, k.second};
            ASSERT_EQ(Kette(index, liste, s), indexe) << enden[0] << " " << k.first;
        }
        for (const auto& [soll, cent] : fehlen) {
            tBuchungsindex::tFundstelle f;
            EXPECT_EQ(index.Finden({tag, soll, 7, cent}, liste, f), -1) << enden[0] << " " << soll;
        }
    }
}

// A table of wide slots marks a slot with its key's whole hash. Keys of equal hashes
// (found among three hundred thousand) share their mark and their first place; each
// must give its own records, a key of the same hash never entered none, and the
// tables grow with them: the dates outside the window of days (a date after a first
// one far before it) and a day of more keys than slots of 2 bytes reach, so many that
// its table grows twice beyond a large page (where the moved slots' pages go back
// while the new table fills).
TEST(Buchungsindex, GleicherHashTrenntDieSchluesselInBreitenTabellen) {
    const tDatumscode tag = 15000;
    std::unordered_map<std::uint32_t, std::vector<std::int32_t>> nachHash;
    for (std::int32_t soll = 1; soll <= 300000; ++soll)
        nachHash[BuchungsschluesselHash({tag, soll, 7, 100})].push_back(soll);
    std::vector<std::vector<std::int32_t>> gruppen;
    for (auto& [h, solls] : nachHash)
        if (solls.size() >= 2) gruppen.push_back(solls);
    ASSERT_GE(gruppen.size(), 3u);
    for (const bool grosserTag : {false, true}) {
        SCOPED_TRACE(grosserTag);
        tBlockliste<DirGlied1> liste;
        tBuchungsindex index;
        std::map<std::int32_t, std::vector<std::int32_t>> erwartet;
        std::vector<std::int32_t> fehlen;
        if (!grosserTag) IndexEintragen(liste, index, tag - 100000, 1, 1);
        const auto eintragen = [&](std::int32_t soll) {
            erwartet[soll].push_back(IndexEintragen(liste, index, tag, soll, 100));
        };
        // the colliding keys early and late, the last of each group left out
        for (const auto& g : gruppen)
            for (std::size_t i = 0; i + 1 < g.size(); ++i) eintragen(g[i]);
        const std::int32_t weitere = grosserTag ? 400000 : 2000;
        for (std::int32_t n = 0; n < weitere; ++n) {
            const std::int32_t soll = 400000 + n;
            erwartet[soll].push_back(IndexEintragen(liste, index, tag, soll, 100));
        }
        for (const auto& g : gruppen) {
            eintragen(g[0]);
            fehlen.push_back(g.back());
        }
        for (const auto& [soll, indexe] : erwartet) {
            ASSERT_EQ(Kette(index, liste, {tag, soll, 7, 100}), indexe) << soll;
        }
        for (const std::int32_t soll : fehlen) {
            tBuchungsindex::tFundstelle f;
            EXPECT_EQ(index.Finden({tag, soll, 7, 100}, liste, f), -1) << soll;
        }
        EXPECT_EQ(index.Groesse(), erwartet.size() + (grosserTag ? 0 : 1));
    }
}

// A day's slot says distances up to 65,534 from the day's first record; the record at
// that distance stays in the day's table, the one just beyond goes to the overflow
// table. Both, and a newer record of the first key after them, must be found.
TEST(Buchungsindex, TagBisZurGrenzeDesAbstands) {
    tBlockliste<DirGlied1> liste;
    tBuchungsindex index;
    const tDatumscode tag = 18000;
    const std::int32_t erster = IndexEintragen(liste, index, tag, 1, 100);
    while (liste.size() < 65534) IndexEintragen(liste, index, tag + 1, static_cast<std::int32_t>(liste.size()), 5);
    const std::int32_t amRand = IndexEintragen(liste, index, tag, 2, 100);
    const std::int32_t dahinter = IndexEintragen(liste, index, tag, 3, 100);
    const std::int32_t nochmal = IndexEintragen(liste, index, tag, 1, 100);
    ASSERT_EQ(amRand - erster, 65534);
    ASSERT_EQ(dahinter - erster, 65535);
    const std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> faelle = {
        {1, {erster, nochmal}}, {2, {amRand}}, {3, {dahinter}}, {4, {}}};
    for (const auto& [soll, erwartet] : faelle) {
        EXPECT_EQ(Kette(index, liste, {tag, soll, 7, 100}), erwartet) << soll;
    }
    EXPECT_EQ(index.Groesse(), 3u + 65533u);
}

// A day of more keys than slots of 2 bytes reach, as a payroll's lines on one date
// make them: some keys are entered first, then seventy thousand records of other days
// (so the day's later records lie beyond the reach of its slots and first go to the
// overflow table), then so many keys that the day's table grows into wide slots with
// slots standing for overflowed keys, then keys entered before once more. Every key
// must give all its records, the first first, against a plain map of what was entered,
// and matching them must cost a few comparisons a key (the table's marks pass the rest).
// A day that grows through tables of a large page and beyond (all of a payroll's lines
// on one date) keeps only its current table: each one left behind goes back as the day
// grows on, and the keys are all found. Tables kept would hold some eight megabytes
// beside the last one.
TEST(Buchungsindex, GrosserTagGibtZurueckgelasseneTabellenZurueck) {
    tBlockliste<DirGlied1> liste;
    tBuchungsindex index;
    const tDatumscode tag = 16000;
    constexpr std::int32_t schluessel = 400000;
    for (std::int32_t soll = 1; soll <= schluessel; ++soll) IndexEintragen(liste, index, tag, soll, 100);
    // the last table: at most a slot and a half of 8 bytes a key, beside the first block
    // of the small tables it began with
    EXPECT_LE(index.Blockbytes(), std::size_t{schluessel} * 8 * 2 + (std::size_t{1} << 20));
    for (std::int32_t soll = 1; soll <= schluessel; soll += 101) {
        tBuchungsindex::tFundstelle f;
        EXPECT_EQ(index.Finden({tag, soll, 7, 100}, liste, f), soll - 1) << soll;
    }
    EXPECT_EQ(index.Groesse(), std::size_t{schluessel});
}

TEST(Buchungsindex, GrosserTagBekommtBreitePlaetze) {
    tBlockliste<DirGlied1> liste;
    tBuchungsindex index;
    std::map<std::pair<std::int32_t, std::int64_t>, std::vector<std::int32_t>> erwartet;
    const tDatumscode tag = 16000;
    std::size_t andere = 0;
    auto eintragen = [&](std::int32_t soll, std::int64_t cent) {
        erwartet[{soll, cent}].push_back(IndexEintragen(liste, index, tag, soll, cent));
    };
    for (std::int32_t soll = 1; soll <= 40; ++soll) eintragen(soll, 100);
    for (std::int32_t n = 0; n < 70000; ++n, ++andere) IndexEintragen(liste, index, tag + 1 + n % 3, n, 5);
    for (std::int32_t soll = 1; soll <= 3000; ++soll) eintragen(soll, 200);
    for (std::int32_t soll = 1; soll <= 40000; ++soll) eintragen(soll, 300);
    // The table has wide slots by now. A first run's look-ups miss: the marks of a byte
    // pass nearly every foreign slot (those of half a byte, and the second search in
    // the overflow table, made it several comparisons a key).
    const std::size_t vorher = index.Vergleiche();
    for (std::int32_t soll = 40001; soll <= 150000; ++soll) eintragen(soll, 300);
    EXPECT_LE(index.Vergleiche() - vorher, 110000u / 20);
    for (std::int32_t soll = 1; soll <= 40; ++soll) eintragen(soll, 100);
    for (std::int32_t soll = 1; soll <= 150000; soll += 997) eintragen(soll, 300);
    for (std::int32_t soll = 1; soll <= 3000; soll += 7) eintragen(soll, 200);
    for (const auto& [k, indexe] : erwartet) {
        ASSERT_EQ(Kette(index, liste, {tag, k.first, 7, k.second}), indexe) << k.first << " " << k.second;
        tBuchungsindex::tFundstelle f;
        EXPECT_EQ(index.Finden({tag, k.first, 8, k.second}, liste, f), -1);
    }
    EXPECT_EQ(index.Groesse(), erwartet.size() + andere);
}

}  // namespace
}  // namespace km
