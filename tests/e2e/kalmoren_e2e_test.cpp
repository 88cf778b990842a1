// Whole runs of the built kalmoren program on fresh copies of the sample firm. The
// program is started as a user starts it: in the year directory, with its arguments,
// standard input empty. Figures are checked against data/kontensalden.txt, which a
// second computation (data/kontensalden.py) derived from the sample's text files, and
// against the golden files of the yearly scripts (tests/processing/run/golden).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/report_text.h"
#include "../support/file_size_limit.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using km::e2e::Ergebnis;

using km::e2e::Cent;
using km::e2e::Lesen;
using km::e2e::Schreiben;
using km::e2e::Zeilen;

// The amounts of a line with the column where each ends.
std::vector<std::pair<std::int64_t, std::size_t>> Betraege(const std::string& zeile) {
    std::vector<std::pair<std::int64_t, std::size_t>> betraege;
    static const std::regex betrag(R"(-?\d{1,3}(?:\.\d{3})*,\d\d)");
    for (auto it = std::sregex_iterator(zeile.begin(), zeile.end(), betrag); it != std::sregex_iterator(); ++it)
        betraege.emplace_back(*Cent(it->str()), static_cast<std::size_t>(it->position() + it->length()));
    return betraege;
}

// One line of the independent computation.
struct Sollwert {
    std::int64_t soll = 0, haben = 0, saldo = 0;
    bool blatt = false;
};

std::map<std::string, Sollwert> Sollwerte() {
    std::map<std::string, Sollwert> werte;
    for (const auto& z : Zeilen(Lesen(fs::path(KM_E2E_DATEN) / "kontensalden.txt"))) {
        if (z.empty() || z.starts_with("//")) continue;
        std::istringstream w(z);
        std::string konto, soll, haben, saldo, blatt;
        w >> konto >> soll >> haben >> saldo >> blatt;
        werte[konto] = {*Cent(soll), *Cent(haben), *Cent(saldo), blatt == "Blatt"};
    }
    return werte;
}

// What one account sheet shows at its end.
struct Blattende {
    char art = ' ';            // 'B' balance account (VAT accounts too), 'A' expense, 'E' revenue
    std::int64_t saldo = 0;    // debit positive
    std::int64_t summe = 0;    // the column total (both columns of a balance-account sheet)
    std::optional<std::int64_t> letzterZwischenstand;  // debit positive
};

// The sheets of one output, by account number. The columns: 40 characters of text
// (PlatzBuchungstexte), then amount columns 13 wide (DMStellen 12 and a blank).
std::map<std::string, Blattende> BlaetterLesen(const std::vector<std::string>& zeilen, std::string& fehler) {
    static const std::regex kopf(R"(^(Bestandskonto|Aufwandskonto|Ertragskonto) (?:[A-Z] )?(\d{4}) )");
    std::map<std::string, Blattende> blaetter;
    const std::size_t sollSpalteEnde = 40 + 13;
    const std::size_t habenSpalteEnde = sollSpalteEnde + 13;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        std::smatch m;
        if (!std::regex_search(zeilen[i], m, kopf)) continue;
        const std::string konto = m[2].str();
        Blattende b;
        b.art = m[1].str()[0];
        std::size_t j = i + 1;
        for (; j < zeilen.size() && zeilen[j].find("=====") == std::string::npos; ++j) {
            if (std::regex_search(zeilen[j], kopf)) break;
            // Running balance: an amount right of the credit column, then " S", " H" or,
            // for 0,00, two blanks.
            const auto betraege = Betraege(zeilen[j]);
            if (!betraege.empty() && betraege.back().second > habenSpalteEnde)
                b.letzterZwischenstand = zeilen[j].ends_with(" H") ? -betraege.back().first : betraege.back().first;
        }
        if (j + 1 >= zeilen.size() || zeilen[j].find("=====") == std::string::npos) {
            // A balance-account sheet with running balances ends with its closing line.
            if (b.art == 'B' && b.letzterZwischenstand) {
                blaetter[konto] = b;
                continue;
            }
            fehler += "Blatt " + konto + " ohne Summenzeile\n";
            continue;
        }
        const auto summen = Betraege(zeilen[j + 1]);
        if (b.art == 'B') {
            const auto schluss = Betraege(zeilen[j - 1]);
            if (summen.size() != 2 || schluss.size() != 1 || summen[0].first != summen[1].first) {
                fehler += "Blatt " + konto + ": Summen- oder Schlusszeile unlesbar\n";
                continue;
            }
            b.summe = summen[0].first;
            // The closing amount balances the other side: in the credit column it is a debit balance.
            b.saldo = schluss[0].second > sollSpalteEnde ? schluss[0].first : -schluss[0].first;
        } else {
            if (summen.size() != 1) {
                fehler += "Blatt " + konto + ": Summenzeile unlesbar\n";
                continue;
            }
            b.summe = summen[0].first;
            b.saldo = b.art == 'A' ? b.summe : -b.summe;
        }
        if (blaetter.count(konto)) fehler += "Blatt " + konto + " zweimal\n";
        blaetter[konto] = b;
    }
    return blaetter;
}

// The part of a complete file that one script output wrote.
std::vector<std::string> Abschnitt(const std::vector<std::string>& zeilen, const std::string& datei) {
    const std::string anfang = "*****************Datei " + datei + "*******************";
    std::vector<std::string> teil;
    bool drin = false;
    for (const auto& z : zeilen) {
        if (z.starts_with("*****************Datei ")) {
            drin = z == anfang;
            continue;
        }
        if (drin) teil.push_back(z);
    }
    return teil;
}

std::vector<std::string> OhneLeerzeilenAmEnde(std::vector<std::string> zeilen) {
    while (!zeilen.empty() && zeilen.back().empty()) zeilen.pop_back();
    return zeilen;
}

// The last amount of the first line that holds the text.
std::optional<std::int64_t> LetzterBetragNach(const std::vector<std::string>& zeilen, const std::string& text) {
    for (const auto& z : zeilen)
        if (z.find(text) != std::string::npos) {
            const auto betraege = Betraege(z);
            if (betraege.empty()) return std::nullopt;
            return betraege.back().first;
        }
    return std::nullopt;
}

class Kalmoren : public ::testing::Test {
protected:
    fs::path Wurzel;  // temporary directory with the copy of the firm
    fs::path Jahr;    // its year directory "25"

    void SetUp() override {
        std::string muster = (fs::temp_directory_path() / "km_e2e_XXXXXX").string();
        ASSERT_NE(mkdtemp(muster.data()), nullptr);
        Wurzel = muster;
        fs::copy(fs::path(KM_BEISPIELE) / "hinz-kunz", Wurzel / "hinz-kunz", fs::copy_options::recursive);
        Jahr = Wurzel / "hinz-kunz" / "25";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(Wurzel, ec);
    }

    // Starts kalmoren in the year directory, standard input empty, and waits for it.
    // With `dateigrenze` no file of the run may grow beyond that many bytes: a write
    // past it fails, as on a full disk.
    Ergebnis Starten(const std::vector<std::string>& argumente, std::optional<std::size_t> dateigrenze = {}) const {
        // the child takes the limit and the ignored signal from this process, which
        // writes nothing until both are back
        std::optional<km::test::DateigroessenGrenze> grenze;
        if (dateigrenze) grenze.emplace(*dateigrenze);
        return km::e2e::KalmorenStarten(Jahr, Wurzel, argumente, [&grenze] { grenze.reset(); });
    }

    // The sample's scripts, sorted by name. Taxonomie.skt is the E-Bilanz view's own
    // assignment script, which kamor runs alone when the view opens; the year's programs
    // (and `*.SKT` in a shell) do not run it.
    std::vector<std::string> Skripte() const {
        std::vector<std::string> namen;
        for (const auto& e : fs::directory_iterator(Jahr)) {
            std::string gross = e.path().extension().string();
            std::transform(gross.begin(), gross.end(), gross.begin(), ::toupper);
            if (gross == ".SKT" && e.path().filename() != "Taxonomie.skt") namen.push_back(e.path().filename().string());
        }
        std::sort(namen.begin(), namen.end());
        return namen;
    }

    // Every file below the output directory and the booking history, with its content.
    std::map<std::string, std::string> Ergebnisdateien() const {
        std::map<std::string, std::string> dateien;
        for (const auto& e : fs::recursive_directory_iterator(Jahr / "Ausgabe"))
            if (e.is_regular_file()) dateien[fs::relative(e.path(), Jahr).string()] = Lesen(e.path());
        for (const auto& e : fs::directory_iterator(Jahr))
            if (e.path().filename().string().starts_with("BUCHHIST"))
                dateien[e.path().filename().string()] = Lesen(e.path());
        return dateien;
    }

    // The lines of the newest complete file: each pass opens one named by the second it
    // starts in, and the output pass's file is the later one.
    std::vector<std::string> Komplettdatei() const {
        static const std::regex name(R"(komplettdatei\d\d-\d\d-\d{4}--\d\d-\d\d-\d\d\.txt)");
        std::optional<fs::path> neueste;
        for (const auto& d : fs::directory_iterator(Jahr / "Ausgabe")) {
            if (!std::regex_match(d.path().filename().string(), name)) continue;
            if (!neueste || fs::last_write_time(d.path()) > fs::last_write_time(*neueste)) neueste = d.path();
        }
        if (!neueste) return {};
        return Zeilen(Lesen(*neueste));
    }

    std::map<std::string, std::string> Journal() const {
        std::map<std::string, std::string> journal;
        for (const auto& [name, inhalt] : Ergebnisdateien())
            if (name.ends_with(".ANE") || name.starts_with("BUCHHIST")) journal[name] = inhalt;
        return journal;
    }
};

TEST_F(Kalmoren, WholeYearInCompleteFileModeMatchesTheIndependentFigures) {
    std::vector<std::string> argumente{"BUCH.TXT"};
    const auto skripte = Skripte();
    ASSERT_FALSE(skripte.empty());
    argumente.insert(argumente.end(), skripte.begin(), skripte.end());
    argumente.push_back("/KOMPLETTDATEI");
    const Ergebnis e = Starten(argumente);
    ASSERT_EQ(e.status, 0) << e.ausgabe << e.fehler;
    // Standard error holds at most hints (the VAT accounts are not yet closed against
    // the VAT clearing account), no error or warning.
    EXPECT_EQ(e.fehler.find("Fehler"), std::string::npos) << e.fehler;
    EXPECT_EQ(e.fehler.find("Warnung"), std::string::npos) << e.fehler;
    EXPECT_NE(e.ausgabe.find("358 Buchungssätze eingelesen."), std::string::npos) << e.ausgabe;

    // All outputs went into one complete file named with date and time; no script output
    // file of its own was written.
    std::vector<fs::path> komplett;
    static const std::regex name(R"(komplettdatei\d\d-\d\d-\d{4}--\d\d-\d\d-\d\d\.txt)");
    for (const auto& d : fs::directory_iterator(Jahr / "Ausgabe")) {
        const std::string n = d.path().filename().string();
        if (std::regex_match(n, name)) komplett.push_back(d.path());
        EXPECT_NE(n, "KONTEN.TXT");
        EXPECT_NE(n, "ZWISCHENSTAND.TXT");
    }
    // Each pass opens a complete file named by the second it starts in; when the definitions
    // pass and the output pass start in different seconds there are two, and the output
    // pass's file (the later one) holds the outputs.
    ASSERT_GE(komplett.size(), 1u);
    ASSERT_LE(komplett.size(), 2u);
    const fs::path ausgabedatei = *std::max_element(komplett.begin(), komplett.end(), [](const fs::path& a, const fs::path& b) {
        return fs::last_write_time(a) < fs::last_write_time(b);
    });
    const auto zeilen = Zeilen(Lesen(ausgabedatei));

    const auto soll = Sollwerte();
    std::string fehler;
    // KONTEN.TXT: a sheet for every booked account (VAT accounts count as booked) with the
    // totals and the balance of the independent computation, and no other sheet.
    const auto blaetter = BlaetterLesen(Abschnitt(zeilen, "KONTEN.TXT"), fehler);
    EXPECT_EQ(fehler, "");
    std::size_t erwartet = 0;
    for (const auto& [konto, w] : soll) {
        if (!w.blatt) {
            EXPECT_EQ(blaetter.count(konto), 0u) << konto;
            continue;
        }
        ++erwartet;
        const auto it = blaetter.find(konto);
        if (it == blaetter.end()) {
            ADD_FAILURE() << "kein Kontenblatt für " << konto;
            continue;
        }
        const Blattende& b = it->second;
        EXPECT_EQ(b.saldo, w.saldo) << "Saldo " << konto;
        if (b.art == 'B') {
            EXPECT_EQ(b.summe, std::max(w.soll, w.haben)) << "Summen " << konto;
        }
    }
    EXPECT_EQ(blaetter.size(), erwartet);

    // ZWISCHENSTAND.TXT: the balance accounts once more, with the balance after every
    // booking day; the last one is the closing balance.
    const auto stand = BlaetterLesen(Abschnitt(zeilen, "ZWISCHENSTAND.TXT"), fehler);
    EXPECT_EQ(fehler, "");
    EXPECT_FALSE(stand.empty());
    for (const auto& [konto, b] : stand) {
        ASSERT_EQ(soll.count(konto), 1u) << konto;
        EXPECT_EQ(b.art, 'B') << konto;
        if (b.letzterZwischenstand) {
            EXPECT_EQ(*b.letzterZwischenstand, soll.at(konto).saldo) << konto;
        }
    }
    // Every output worked out by hand in data/ (named as its script names the file) stands
    // in the complete file line for line.
    std::size_t vorlagen = 0;
    for (const auto& d : fs::directory_iterator(KM_E2E_DATEN)) {
        if (d.path().extension() != ".TXT") continue;
        ++vorlagen;
        const std::string datei = d.path().filename().string();
        EXPECT_EQ(Abschnitt(zeilen, datei), Zeilen(Lesen(d.path()))) << datei;
    }
    EXPECT_GE(vorlagen, 1u);
    // So do the yearly scripts' outputs (balance sheet, profit and loss, VAT returns, year
    // result), whose golden files were checked by a second computation of their own.
    std::size_t jahresskripte = 0;
    for (const auto& d : fs::directory_iterator(KM_SKRIPT_VORLAGEN)) {
        if (d.path().extension() != ".TXT") continue;
        ++jahresskripte;
        const std::string datei = d.path().filename().string();
        EXPECT_EQ(OhneLeerzeilenAmEnde(Abschnitt(zeilen, datei)), OhneLeerzeilenAmEnde(Zeilen(Lesen(d.path()))))
            << datei;
    }
    EXPECT_GE(jahresskripte, 5u);

    // The balance sheet balances, and the year result it shows is the profit-and-loss
    // statement's and the one of the account sheets checked above.
    const auto bilanz = Abschnitt(zeilen, "BILANZ.TXT");
    const auto guv = Abschnitt(zeilen, "GUV.TXT");
    const auto aktiva = LetzterBetragNach(bilanz, "Summe Aktiva");
    const auto passiva = LetzterBetragNach(bilanz, "Summe Passiva");
    ASSERT_TRUE(aktiva && passiva);
    EXPECT_EQ(*aktiva, *passiva);
    EXPECT_EQ(LetzterBetragNach(bilanz, "Differenz Aktiva - Passiva"), 0);
    std::int64_t erfolg = 0;
    for (const auto& [konto, b] : blaetter)
        if (b.art != 'B') erfolg += b.saldo;
    EXPECT_EQ(LetzterBetragNach(bilanz, "0868  Jahresergebnis"), -erfolg);
    EXPECT_EQ(LetzterBetragNach(guv, "Aufwendungen)"), -erfolg);
    EXPECT_EQ(LetzterBetragNach(guv, "Jahresergebnis laut Bilanz"), -erfolg);

    // Bank and cash are booked on many days: their running balances must be there.
    EXPECT_TRUE(stand.count("1200") && stand.at("1200").letzterZwischenstand);
    EXPECT_TRUE(stand.count("1000") && stand.at("1000").letzterZwischenstand);
}

TEST_F(Kalmoren, TheBooksBalanceAndTheYearResultIsTheProfitAndLossResult) {
    // Checked on the independent figures first (they are the oracle of the other tests),
    // then on the program's sheets: the balance accounts' balances add up to the
    // profit-and-loss accounts' result with the opposite sign.
    const auto soll = Sollwerte();
    std::int64_t summe = 0;
    for (const auto& [konto, w] : soll) summe += w.saldo;
    EXPECT_EQ(summe, 0);

    const Ergebnis e = Starten({"BUCH.TXT", "KONTEN.SKT"});
    ASSERT_EQ(e.status, 0) << e.ausgabe << e.fehler;
    std::string fehler;
    const auto blaetter = BlaetterLesen(Zeilen(Lesen(Jahr / "Ausgabe" / "KONTEN.TXT")), fehler);
    EXPECT_EQ(fehler, "");
    std::int64_t bestand = 0, erfolg = 0;
    for (const auto& [konto, b] : blaetter) (b.art == 'B' ? bestand : erfolg) += b.saldo;
    // Accounts without a sheet: balance accounts with an opening balance only, and the two
    // statistics accounts, which balance each other.
    for (const auto& [konto, w] : soll)
        if (!w.blatt) bestand += w.saldo;
    EXPECT_EQ(bestand + erfolg, 0);
    // The year's profit: revenue 251.790,30 + 4.687,20 + 37,80 = 256.515,30 less the
    // seventeen expense accounts' 234.894,44 of data/kontensalden.txt.
    EXPECT_EQ(erfolg, -2162086);
}

TEST_F(Kalmoren, AnUnchangedSecondRunGivesTheSameOutputsAndJournal) {
    // Every script, each output in a file of its own, as the README's run command does it.
    std::vector<std::string> argumente{"BUCH.TXT"};
    const auto skripte = Skripte();
    argumente.insert(argumente.end(), skripte.begin(), skripte.end());
    const Ergebnis erster = Starten(argumente);
    ASSERT_EQ(erster.status, 0) << erster.ausgabe << erster.fehler;
    const auto vorher = Ergebnisdateien();
    ASSERT_TRUE(vorher.count("Ausgabe/KONTEN.TXT"));
    ASSERT_TRUE(vorher.count("Ausgabe/EBILANZ.TXT"));
    // Outside complete-file mode the E-Bilanz lines are the same as in it.
    EXPECT_EQ(Zeilen(vorher.at("Ausgabe/EBILANZ.TXT")), Zeilen(Lesen(fs::path(KM_E2E_DATEN) / "EBILANZ.TXT")));
    ASSERT_TRUE(vorher.count("Ausgabe/AUFWAND0.ANE"));
    const Ergebnis zweiter = Starten(argumente);
    ASSERT_EQ(zweiter.status, 0) << zweiter.ausgabe << zweiter.fehler;
    const auto nachher = Ergebnisdateien();
    ASSERT_EQ(nachher.size(), vorher.size());
    for (const auto& [name, inhalt] : vorher) {
        ASSERT_TRUE(nachher.count(name)) << name;
        EXPECT_TRUE(nachher.at(name) == inhalt) << name << " hat sich geändert";
    }
}

TEST_F(Kalmoren, ABookingFileWithAnErrorLeavesTheJournalAsItWas) {
    ASSERT_EQ(Starten({"BUCH.TXT", "KONTEN.SKT"}).status, 0);
    const auto journal = Journal();
    const std::string konten = Lesen(Jahr / "Ausgabe" / "KONTEN.TXT");
    // A booking to an account the chart does not know, as line 39 of 12.TXT.
    ASSERT_EQ(Zeilen(Lesen(Jahr / "12.TXT")).size(), 38u);
    Schreiben(Jahr / "12.TXT", "BA12-10 31.12.25 Tippfehler 1200:9999 10,00\r\n", true);
    const Ergebnis e = Starten({"BUCH.TXT", "KONTEN.SKT"});
    EXPECT_EQ(e.status, 1) << e.ausgabe << e.fehler;
    EXPECT_NE(e.fehler.find("12.TXT Zeile 39: Haben-Bezeichnung gibt es nicht"), std::string::npos) << e.fehler;
    EXPECT_TRUE(Journal() == journal);
    // The run stopped before the scripts: the reports of the good run are still there.
    EXPECT_TRUE(Lesen(Jahr / "Ausgabe" / "KONTEN.TXT") == konten);
}

// Two kalmoren on one year: the first stands in its output pass (a script waits there),
// holding the year from before it read the journal. A second one started meanwhile
// stops at once with a message naming the year directory, exit status 1, and changes
// no file. The lock dies with its process: after the first is killed, the next run
// proceeds.
TEST_F(Kalmoren, ASecondRunOnTheSameYearIsRefusedUntilTheFirstIsGone) {
    Schreiben(Jahr / "WARTE.SKT", "***DATEI VOR.TXT\r\nvor dem Warten\r\n***DATEI NUL\r\n***WARTE 120\r\n");
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&aktionen, Jahr.c_str());
    std::vector<std::string> texte{KM_KALMOREN, "BUCH.TXT", "WARTE.SKT"};
    std::vector<char*> argv;
    for (auto& t : texte) argv.push_back(t.data());
    argv.push_back(nullptr);
    pid_t erster = 0;
    ASSERT_EQ(posix_spawn(&erster, KM_KALMOREN, &aktionen, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&aktionen);
    struct Beenden {
        pid_t& pid;
        ~Beenden() {
            if (pid <= 0) return;
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } beenden{erster};

    // the first run has written its journal and stands in its output pass
    bool wartet = false;
    for (int i = 0; i < 1200 && !wartet; ++i) {
        wartet = fs::exists(Jahr / "Ausgabe" / "VOR.TXT");
        if (!wartet) usleep(100000);
    }
    ASSERT_TRUE(wartet) << "the first run did not reach its script";
    auto alleDateien = [&] {
        std::map<std::string, std::string> r;
        for (const auto& e : fs::recursive_directory_iterator(Jahr))
            if (e.is_regular_file()) r[fs::relative(e.path(), Jahr).string()] = Lesen(e.path());
        return r;
    };
    const auto vorher = alleDateien();
    ASSERT_TRUE(vorher.count("Ausgabe/AUFWAND0.ANE"));

    const Ergebnis zweiter = Starten({"BUCH.TXT", "KONTEN.SKT"});
    EXPECT_EQ(zweiter.status, 1) << zweiter.ausgabe << zweiter.fehler;
    EXPECT_NE((zweiter.ausgabe + zweiter.fehler)
                  .find("Das Buchungsjahr im Verzeichnis " + fs::canonical(Jahr).string() +
                        " wird gerade von einem anderen Lauf verarbeitet"),
              std::string::npos)
        << zweiter.ausgabe << zweiter.fehler;
    EXPECT_TRUE(alleDateien() == vorher);
    EXPECT_FALSE(fs::exists(Jahr / "Ausgabe" / "KONTEN.TXT"));

    kill(erster, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(erster, &status, 0), erster);
    erster = 0;
    ASSERT_TRUE(WIFSIGNALED(status));
    const Ergebnis dritter = Starten({"BUCH.TXT", "KONTEN.SKT"});
    EXPECT_EQ(dritter.status, 0) << dritter.ausgabe << dritter.fehler;
    EXPECT_TRUE(fs::exists(Jahr / "Ausgabe" / "KONTEN.TXT"));
}

TEST_F(Kalmoren, SyntaxCheckWritesNoReports) {
    const Ergebnis e = Starten({"BUCH.TXT", "KONTEN.SKT", "/syntax"});
    EXPECT_EQ(e.status, 0) << e.ausgabe << e.fehler;
    EXPECT_NE(e.ausgabe.find("lese KONTEN.SKT"), std::string::npos) << e.ausgabe;
    EXPECT_FALSE(fs::exists(Jahr / "Ausgabe" / "KONTEN.TXT"));
    EXPECT_FALSE(fs::exists(Jahr / "Ausgabe" / "ZWISCHENSTAND.TXT"));
    EXPECT_FALSE(fs::exists(Jahr / "Ausgabe" / "AUFWAND0.ANE"));

    // A script with an unknown command is reported with its place, and the status says so.
    Schreiben(Jahr / "KAPUTT.SKT", "***DATEI X.TXT\r\n***GIBTESNICHT\r\n");
    const Ergebnis f = Starten({"BUCH.TXT", "KAPUTT.SKT", "/SYNTAX"});
    EXPECT_EQ(f.status, 1) << f.ausgabe << f.fehler;
    EXPECT_NE(f.fehler.find("KAPUTT.SKT Zeile 2: "), std::string::npos) << f.fehler;
    EXPECT_FALSE(fs::exists(Jahr / "Ausgabe" / "X.TXT"));
}

TEST_F(Kalmoren, AccountArgumentsWithoutAScriptPrintTheirSheets) {
    const Ergebnis e = Starten({"BUCH.TXT", "V", "1776"});
    ASSERT_EQ(e.status, 0) << e.ausgabe << e.fehler;
    const auto zeilen = Zeilen(e.ausgabe);
    std::string fehler;
    const auto blaetter = BlaetterLesen(zeilen, fehler);
    EXPECT_EQ(fehler, "");
    ASSERT_EQ(blaetter.size(), 2u) << e.ausgabe;
    const auto soll = Sollwerte();
    EXPECT_EQ(blaetter.at("1210").saldo, soll.at("1210").saldo);
    EXPECT_EQ(blaetter.at("1776").saldo, soll.at("1776").saldo);
    EXPECT_NE(e.ausgabe.find("\nKonto V\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(Jahr / "Ausgabe" / "VV.KTO"));

    // With "*.KTO" every sheet is a file of its own, named by the account's letter or number.
    const Ergebnis k = Starten({"BUCH.TXT", "V", "1776", "*.KTO"});
    ASSERT_EQ(k.status, 0) << k.ausgabe << k.fehler;
    EXPECT_EQ(BlaetterLesen(Zeilen(k.ausgabe), fehler).size(), 0u);
    const auto vv = BlaetterLesen(Zeilen(Lesen(Jahr / "Ausgabe" / "VV.KTO")), fehler);
    const auto ust = BlaetterLesen(Zeilen(Lesen(Jahr / "Ausgabe" / "1776.KTO")), fehler);
    EXPECT_EQ(fehler, "");
    ASSERT_EQ(vv.count("1210"), 1u);
    ASSERT_EQ(ust.count("1776"), 1u);
    EXPECT_EQ(vv.at("1210").saldo, soll.at("1210").saldo);
    EXPECT_EQ(ust.at("1776").saldo, soll.at("1776").saldo);
}

// The arguments that end the program before a run, and their exit status.
TEST_F(Kalmoren, ArgumentsThatEndBeforeTheRun) {
    // Without arguments: the banner, and at the end of input the program does not wait.
    Ergebnis e = Starten({});
    EXPECT_EQ(e.status, 0);
    EXPECT_NE(e.ausgabe.find("KALMOREN 4.53 (2/2024) Kommandozeilenversion"), std::string::npos) << e.ausgabe;
    EXPECT_TRUE(e.ausgabe.ends_with("Eingabetaste drücken\n")) << e.ausgabe;

    // "/K" alone: the version line and nothing else; no journal.
    e = Starten({"/K"});
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.ausgabe, "KALMOREN 4.53  \n");
    EXPECT_FALSE(fs::exists(Jahr / "Ausgabe" / "AUFWAND0.ANE"));

    // AUSGANGSKORB as the only argument: one line, the Rozedar outbox, no banner.
    e = Starten({"ausgangskorb"});
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(std::count(e.ausgabe.begin(), e.ausgabe.end(), '\n'), 1) << e.ausgabe;
    EXPECT_EQ(e.ausgabe.find("KALMOREN"), std::string::npos);
    // With another argument it is a booking file like any other name.
    e = Starten({"AUSGANGSKORB", "KONTEN.SKT"});
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.fehler.find("AUSGANGSKORB"), std::string::npos) << e.fehler;

    // A settings file that is missing, or of the old binary format.
    e = Starten({"FEHLT.KMU", "BUCH.TXT", "KONTEN.SKT"});
    EXPECT_EQ(e.status, 2);
    EXPECT_NE(e.ausgabe.find("Datei FEHLT.KMU nicht gefunden! Abbruch"), std::string::npos) << e.ausgabe;
    EXPECT_FALSE(fs::exists(Jahr / "Ausgabe" / "KONTEN.TXT"));
    Schreiben(Jahr / "ALT.KMU", std::string("\x03" "alt", 4));
    e = Starten({"ALT.KMU", "BUCH.TXT", "KONTEN.SKT"});
    EXPECT_EQ(e.status, 2);
    EXPECT_NE(e.fehler.find("Das Dateiformat der KMU-Datei ist sehr alt"), std::string::npos) << e.fehler;
    fs::create_directory(Jahr / "ORDNER.KMU");
    e = Starten({"ORDNER.KMU", "BUCH.TXT", "KONTEN.SKT"});
    EXPECT_EQ(e.status, 2);
    EXPECT_FALSE(fs::exists(Jahr / "Ausgabe" / "KONTEN.TXT"));

    // 100 definitions are allowed, the 101st ends the program.
    std::vector<std::string> argumente{"BUCH.TXT", "KONTEN.SKT"};
    for (int i = 1; i <= 101; ++i) argumente.push_back("#D" + std::to_string(i));
    e = Starten(argumente);
    EXPECT_EQ(e.status, 2);
    EXPECT_NE(e.fehler.find("Zu viele Def-Parameter."), std::string::npos) << e.fehler;
    EXPECT_FALSE(fs::exists(Jahr / "Ausgabe" / "KONTEN.TXT"));
    argumente.pop_back();
    e = Starten(argumente);
    EXPECT_EQ(e.status, 0) << e.fehler;
}

TEST_F(Kalmoren, SlashRInLowerCaseIsABookingFileAndStillAsksAtTheEnd) {
    const Ergebnis e = Starten({"BUCH.TXT", "KONTEN.SKT", "/r"});
    // "/r" is read as a booking file, which does not exist.
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.fehler.find("/r"), std::string::npos) << e.fehler;
    EXPECT_NE(e.ausgabe.find("Angem. Verzeichnis " + Jahr.string()), std::string::npos) << e.ausgabe;
}

TEST_F(Kalmoren, TheChosenPeriodIsTheOneTheScriptsApply) {
    Schreiben(Jahr / "Q.SKT", "***ZEITRAUM AKTUELL\r\n***DATEI Q.TXT\r\n***ALLE 1210\r\n[KONTO]\r\n");
    const Ergebnis e = Starten({"BUCH.TXT", "Q.SKT", "zeitraum:Q1"});
    ASSERT_EQ(e.status, 0) << e.ausgabe << e.fehler;
    std::string fehler;
    // The period's output goes into its own sub-directory.
    const auto blaetter = BlaetterLesen(Zeilen(Lesen(Jahr / "Ausgabe" / "Q1" / "Q.TXT")), fehler);
    EXPECT_EQ(fehler, "");
    ASSERT_EQ(blaetter.count("1210"), 1u);
    // January to March: 12.300,00 - 595,00 (03.02.) + 3.570,00 (14.03.).
    EXPECT_EQ(blaetter.at("1210").saldo, 1527500);
    EXPECT_EQ(blaetter.at("1210").summe, 1587000);
}

TEST_F(Kalmoren, TheSettingsFileOfTheFirmIsRead) {
    const Ergebnis e = Starten({"../STANDARD.KMU", "BUCH.TXT", "KONTEN.SKT"});
    ASSERT_EQ(e.status, 0) << e.ausgabe << e.fehler;
    EXPECT_NE(e.ausgabe.find("Einlesen von ../STANDARD.KMU"), std::string::npos) << e.ausgabe;
    EXPECT_TRUE(fs::exists(Jahr / "Ausgabe" / "KONTEN.TXT"));
}

// With the firm's settings the run knows the firm's named periods as kamor does (the
// chart's period lines count only without a settings file), and the sheets are headed
// by the firm's name through [FIRMA] in the settings' headings.
TEST_F(Kalmoren, TheSettingsFileGivesTheNamedPeriodsAndTheSheetHeadings) {
    std::string kmu = Lesen(Jahr.parent_path() / "STANDARD.KMU");
    const std::string alt = "Firma=HINZ und KUNZ GmbH";
    ASSERT_NE(kmu.find(alt), std::string::npos);
    kmu.replace(kmu.find(alt), alt.size(), "Firma=Sonnenschein GmbH");
    Schreiben(Jahr.parent_path() / "STANDARD.KMU", kmu);
    const Ergebnis e = Starten({"../STANDARD.KMU", "BUCH.TXT", "KONTEN.SKT", "UST-QUARTAL.SKT"});
    ASSERT_EQ(e.status, 0) << e.ausgabe << e.fehler;
    std::vector<std::string> erwartet = Zeilen(Lesen(fs::path(KM_SKRIPT_VORLAGEN) / "UST-Q2.TXT"));
    ASSERT_FALSE(erwartet.empty());
    EXPECT_EQ(erwartet[0].rfind("HINZ und KUNZ GmbH, ", 0), 0u);
    erwartet[0].replace(0, 18, "Sonnenschein GmbH");
    EXPECT_EQ(Zeilen(Lesen(Jahr / "Ausgabe" / "Q2" / "UST-Q2.TXT")), erwartet);
    const std::string konten = Lesen(Jahr / "Ausgabe" / "KONTEN.TXT");
    EXPECT_EQ(konten.find("HINZ"), std::string::npos);
    EXPECT_NE(konten.find("\r\nSonnenschein GmbH\r\n"), std::string::npos);
}

// The exit status tells a complete run with warnings (3) from one an error stopped (1).
TEST_F(Kalmoren, ARunWithWarningsOnlyWritesEverythingAndExitsWithThree) {
    ASSERT_EQ(Starten({"BUCH.TXT", "KONTEN.SKT"}).status, 0);
    const auto journal = Journal();
    // Line 39 of 12.TXT is no booking (a warning, the line is skipped); line 40 is a booking.
    ASSERT_EQ(Zeilen(Lesen(Jahr / "12.TXT")).size(), 38u);
    Schreiben(Jahr / "12.TXT", "Inventur Lager noch offen\r\nBA12-10 31.12.25 Porto Nachtrag 4910:1000 o 5,00\r\n", true);
    const Ergebnis e = Starten({"BUCH.TXT", "KONTEN.SKT"});
    EXPECT_EQ(e.status, 3) << e.ausgabe << e.fehler;
    EXPECT_NE(e.fehler.find("12.TXT Zeile 39: Kommentarzeile?: Inventur Lager noch offen"), std::string::npos)
        << e.fehler;
    EXPECT_EQ(e.fehler.find("Fehler"), std::string::npos) << e.fehler;
    // The journal and the history took the new booking, and the sheets show it: cash
    // 2.080,90 less 5,00.
    EXPECT_FALSE(Journal() == journal);
    bool gebucht = false;
    for (const auto& [name, inhalt] : Journal()) gebucht = gebucht || inhalt.find("Porto Nachtrag") != std::string::npos;
    EXPECT_TRUE(gebucht);
    std::string fehler;
    const auto blaetter = BlaetterLesen(Zeilen(Lesen(Jahr / "Ausgabe" / "KONTEN.TXT")), fehler);
    EXPECT_EQ(fehler, "");
    ASSERT_EQ(blaetter.count("1000"), 1u);
    EXPECT_EQ(blaetter.at("1000").saldo, Sollwerte().at("1000").saldo - 500);
}

// The status follows the worst message: a note alone is a clean run, a warning a run
// with warnings, an error a failed run even when the run went on to write its reports.
TEST_F(Kalmoren, TheExitStatusFollowsTheWorstMessage) {
    const fs::path original = fs::path(KM_BEISPIELE) / "hinz-kunz" / "25";
    Schreiben(Jahr / "P5.SKT", "***DATEI P5.TXT\r\n***ALLE KONTEN OHNE QUATSCH\r\nEnde\r\n");
    const std::string hinweis = "Hinweis Skriptdatei P5.SKT Zeile 2";
    // Line 39 of 12.TXT is no booking: a warning, the line is skipped.
    const std::string kommentarzeile = "Inventur Lager noch offen\r\n";
    std::string ab = Lesen(original / "AB.TXT");
    const std::size_t p = ab.find("0027 3.000,00 S");
    ASSERT_NE(p, std::string::npos);
    // The opening balances are off by 0,01: reported as an error, the run goes on.
    const std::string abFalsch = ab.substr(0, p) + "0027 3.000,01 S" + ab.substr(p + 15);
    struct Fall {
        const char* name;
        bool warnung, fehler;
        std::vector<std::string> argumente;
        int status;
        std::vector<std::string> meldungen;
    };
    const std::vector<Fall> faelle{
        {"Hinweis", false, false, {"BUCH.TXT", "P5.SKT"}, 0, {hinweis}},
        {"Hinweis in der Syntaxpruefung", false, false, {"BUCH.TXT", "P5.SKT", "/SYNTAX"}, 0, {hinweis}},
        {"Hinweis und Warnung", true, false, {"BUCH.TXT", "P5.SKT"}, 3, {hinweis, "Kommentarzeile?"}},
        {"Fehler, der den Lauf nicht anhaelt",
         true,
         true,
         {"BUCH.TXT", "P5.SKT", "KONTEN.SKT"},
         1,
         {hinweis, "Kommentarzeile?", "Die Anfangsbest"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        fs::remove_all(Jahr / "Ausgabe");
        Schreiben(Jahr / "12.TXT", Lesen(original / "12.TXT") + (f.warnung ? kommentarzeile : ""));
        Schreiben(Jahr / "AB.TXT", f.fehler ? abFalsch : ab);
        const Ergebnis e = Starten(f.argumente);
        EXPECT_EQ(e.status, f.status) << e.ausgabe << e.fehler;
        for (const auto& m : f.meldungen) EXPECT_NE(e.fehler.find(m), std::string::npos) << m << "\n" << e.fehler;
        // a run that went on wrote its reports, with an error too
        if (f.fehler) EXPECT_TRUE(fs::exists(Jahr / "Ausgabe" / "KONTEN.TXT"));
    }
}

// Latin-1 bytes (the reports' Windows code page, as far as these tests use it) as UTF-8.
std::string Latin1ZuUtf8(const std::string& text) {
    std::string r;
    for (unsigned char c : text) {
        if (c < 0x80) {
            r += static_cast<char>(c);
        } else {
            r += static_cast<char>(0xC0 | (c >> 6));
            r += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return r;
}

// A booking file saved as UTF-8 (with or without the byte order mark) is read as UTF-8
// and the run says so once; one byte that is no UTF-8 leaves the file in the Windows
// code page. The reports keep their code page.
TEST_F(Kalmoren, ABookingFileSavedAsUtf8IsReadAsUtf8) {
    const std::string original = Lesen(fs::path(KM_BEISPIELE) / "hinz-kunz" / "25" / "BUCH.TXT");
    struct Fall {
        const char* name;
        std::string inhalt;
        bool hinweis;
        std::string text;  // the booking text as the sheet shows it, in UTF-8
    };
    const std::string zeilen = "BA12-10 31.12.25 B\xC3\xBC" "robedarf M\xC3\xBCller 4930:1000 11,90\r\n"
                               "BA12-11 31.12.25 Stra\xC3\x9F" "enkarte 4930:1000 11,90\r\n";
    const std::vector<Fall> faelle{
        {"UTF-8", zeilen, true, "Bürobedarf Müller"},
        {"UTF-8 mit Byte-Order-Mark", "\xEF\xBB\xBF" + zeilen, true, "Bürobedarf Müller"},
        // "ü" in Windows-1252 is no UTF-8: the file stays Windows-1252, and the UTF-8
        // "ü" of the first line reads as two characters, as it always did
        {"ein Byte kein UTF-8", zeilen + "BA12-12 31.12.25 Kaffee f\xFCr G\xE4ste 4930:1000 11,90\r\n", false,
         "BÃ¼robedarf MÃ¼ller"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Schreiben(Jahr / "NACHTRAG.TXT", f.inhalt);
        Schreiben(Jahr / "BUCH.TXT", original + ".FI NACHTRAG.TXT\r\n");
        const Ergebnis e = Starten({"BUCH.TXT", "KONTEN.SKT"});
        EXPECT_EQ(e.status, 0) << e.ausgabe << e.fehler;
        const std::string hinweis = "NACHTRAG.TXT ist in UTF-8 geschrieben und wird als UTF-8 gelesen.";
        const auto erster = e.fehler.find(hinweis);
        EXPECT_EQ(erster != std::string::npos, f.hinweis) << e.fehler;
        if (erster != std::string::npos) EXPECT_EQ(e.fehler.find(hinweis, erster + 1), std::string::npos) << e.fehler;
        EXPECT_EQ(e.fehler.find("Kommentarzeile"), std::string::npos) << e.fehler;
        const std::string konten = Latin1ZuUtf8(Lesen(Jahr / "Ausgabe" / "KONTEN.TXT"));
        EXPECT_NE(konten.find(f.text), std::string::npos) << f.text;
        if (f.hinweis) EXPECT_NE(konten.find("Straßenkarte"), std::string::npos);
    }
}

// An amount in Swiss notation in a firm without it says what is wrong and how to switch
// the notation on; switched on, the same line is booked.
TEST_F(Kalmoren, ASwissAmountInAGermanFirmSaysHowToSwitchTheNotationOn) {
    Schreiben(Jahr / "12.TXT", "BA12-10 31.12.25 Porto Nachtrag 4910:1000 o 1'234.50\r\n", true);
    const Ergebnis e = Starten({"BUCH.TXT", "KONTEN.SKT"});
    EXPECT_EQ(e.status, 1) << e.ausgabe << e.fehler;
    EXPECT_NE(e.fehler.find("12.TXT Zeile 39: Der Betrag ist in Schweizer Schreibweise geschrieben (Punkt vor den "
                            "Rappen, z. B. 1'234.50); hier gilt 1.234,50. Die Schweizer Schreibweise schaltet eine "
                            "Zeile Hochkomma unter ***Schweiz im Kontenplan ein"),
              std::string::npos)
        << e.fehler;
    EXPECT_EQ(e.fehler.find("Fehlercode"), std::string::npos) << e.fehler;

    Schreiben(Jahr / "KONTPLAN", Lesen(Jahr / "KONTPLAN") + "***Schweiz\r\nHochkomma\r\n");
    const Ergebnis s = Starten({"BUCH.TXT", "KONTEN.SKT"});
    EXPECT_EQ(s.status, 0) << s.ausgabe << s.fehler;
    EXPECT_NE(Lesen(Jahr / "Ausgabe" / "KONTEN.TXT").find("Porto Nachtrag"), std::string::npos);
}

// A report that cannot be written (here at a file size limit, as on a full disk) is
// named, the one before it stays, the reports after it are written, and the status is
// 1: the run did not write what it was asked to.
TEST_F(Kalmoren, AReportThatCannotBeWrittenKeepsTheOldOneAndExitsWithOne) {
    ASSERT_EQ(Starten({"BUCH.TXT", "KONTEN.SKT", "BILANZ.SKT"}).status, 0);
    const std::string konten = Lesen(Jahr / "Ausgabe" / "KONTEN.TXT");
    // the sheets outgrow the limit, the journal files, the history and the balance sheet do not
    ASSERT_GT(konten.size(), 50000u);
    Schreiben(Jahr / "12.TXT", "BA12-10 31.12.25 Porto Nachtrag 4910:1000 o 5,00\r\n", true);
    fs::remove(Jahr / "Ausgabe" / "BILANZ.TXT");
    const Ergebnis e = Starten({"BUCH.TXT", "KONTEN.SKT", "BILANZ.SKT"}, 50000);
    EXPECT_EQ(e.status, 1) << e.ausgabe << e.fehler;
    EXPECT_NE(e.fehler.find("Ausgabedatei konnte nicht geschlossen werden: Ausgabe/KONTEN.TXT"), std::string::npos)
        << e.fehler;
    EXPECT_EQ(Lesen(Jahr / "Ausgabe" / "KONTEN.TXT"), konten);
    EXPECT_TRUE(fs::exists(Jahr / "Ausgabe" / "BILANZ.TXT"));
    bool gebucht = false;
    for (const auto& [name, inhalt] : Journal()) gebucht = gebucht || inhalt.find("Porto Nachtrag") != std::string::npos;
    EXPECT_TRUE(gebucht);
    for (const auto& d : fs::directory_iterator(Jahr / "Ausgabe"))
        EXPECT_NE(d.path().filename().string()[0], '.') << d.path();
    // without the limit the same run writes every report again
    EXPECT_EQ(Starten({"BUCH.TXT", "KONTEN.SKT", "BILANZ.SKT"}).status, 0);
    EXPECT_NE(Lesen(Jahr / "Ausgabe" / "KONTEN.TXT"), konten);
}

TEST_F(Kalmoren, AWarningOfTheScriptCheckStopsTheRunAndNamesItsLine) {
    // A value message: the script file, its line 7 and the line's text.
    Schreiben(Jahr / "WERTE.SKT", "***DATEI WERTE.TXT\r\n// 2\r\n// 3\r\n// 4\r\n// 5\r\n// 6\r\nVor=[SUM7]\r\n");
    const Ergebnis e = Starten({"BUCH.TXT", "WERTE.SKT"});
    EXPECT_EQ(e.status, 1) << e.ausgabe << e.fehler;
    EXPECT_NE(e.fehler.find("Warnung Skriptdatei WERTE.SKT Zeile 7: Variable SUM7 ist nicht gesetzt worden.\r\n"
                            "\"Vor=[SUM7]\""),
              std::string::npos)
        << e.fehler;
    EXPECT_FALSE(fs::exists(Jahr / "Ausgabe" / "WERTE.TXT"));
}

// A script prints the same after other scripts as alone: sums, column totals, the sort
// order, the period commands' family and the text widths one script leaves behind do
// not reach the next.
TEST_F(Kalmoren, AScriptPrintsTheSameAfterAnotherScriptAsAlone) {
    const auto golden = [](const std::string& datei) {
        return OhneLeerzeilenAmEnde(Zeilen(Lesen(fs::path(KM_SKRIPT_VORLAGEN) / datei)));
    };
    // The Rozedar return prints its four figures into the first column and has no sum
    // line; March's return after it must still sum only its own two bases (34.882,85).
    const Ergebnis r = Starten({"BUCH.TXT", "UST-ROZEDAR.SMA", "UST-MONAT.SKT", "/KOMPLETTDATEI", "31.03.25"});
    ASSERT_EQ(r.status, 0) << r.ausgabe << r.fehler;
    EXPECT_EQ(OhneLeerzeilenAmEnde(Abschnitt(Komplettdatei(), "UST-03.TXT")), golden("UST-03.TXT"));

    // A script that leaves every kind of state behind, before three of the yearly scripts
    // and the account sheets.
    ASSERT_EQ(Starten({"BUCH.TXT", "KONTEN.SKT"}).status, 0);
    const std::string kontenAllein = Lesen(Jahr / "Ausgabe" / "KONTEN.TXT");
    Schreiben(Jahr / "VORHER.SKT", "***DATEI VORHER.TXT\r\n"
                                   "***BUCHUNGSZEITRAUM IST Q1\r\n"
                                   "***SORTIERE NACH ANZAHL\r\n"
                                   "***KONTOTEXT 8\r\n"
                                   "***KTEXT 5\r\n"
                                   "***SUM7 = 1000\r\n"
                                   "***FAK8 = 3\r\n"
                                   "***KONTO 1000 1200 8400\r\n"
                                   "[KNR] [KTEXT] [SALDO] [SOLLZUG]\r\n");
    const Ergebnis e = Starten({"BUCH.TXT", "VORHER.SKT", "GUV.SKT", "UST-MONAT.SKT", "BILANZ.SKT", "KONTEN.SKT"});
    ASSERT_EQ(e.status, 0) << e.ausgabe << e.fehler;
    EXPECT_EQ(e.fehler.find("gemischte"), std::string::npos) << e.fehler;
    // March's return goes into the sub-directory of its period.
    for (const char* datei : {"GUV.TXT", "SKRIPTAKTUELL/UST-03.TXT", "BILANZ.TXT"})
        EXPECT_EQ(OhneLeerzeilenAmEnde(Zeilen(Lesen(Jahr / "Ausgabe" / datei))),
                  golden(fs::path(datei).filename().string()))
            << datei;
    EXPECT_EQ(Lesen(Jahr / "Ausgabe" / "KONTEN.TXT"), kontenAllein);

    // A sum slot set by an earlier script is not set in the next one.
    Schreiben(Jahr / "WERTE.SKT", "***DATEI WERTE.TXT\r\nVor=[SUM7]\r\n");
    const Ergebnis w = Starten({"BUCH.TXT", "VORHER.SKT", "WERTE.SKT"});
    EXPECT_EQ(w.status, 1) << w.ausgabe << w.fehler;
    EXPECT_NE(w.fehler.find("Warnung Skriptdatei WERTE.SKT Zeile 2: Variable SUM7 ist nicht gesetzt worden."),
              std::string::npos)
        << w.fehler;
}

TEST_F(Kalmoren, TheAssetRegisterListsTheFixedAssetsWithTheirValues) {
    const Ergebnis e = Starten({"BUCH.TXT", "ANLAGEN.SKT"});
    ASSERT_EQ(e.status, 0) << e.ausgabe << e.fehler;
    EXPECT_EQ(Zeilen(Lesen(Jahr / "Ausgabe" / "ANLAGEN.TXT")), Zeilen(Lesen(fs::path(KM_E2E_DATEN) / "ANLAGEN.TXT")));
}

// The two standard charts the chart chooser offers a new firm: each loads without a
// message and runs a small year, whose balances were worked out by hand. The year: an
// opening of cash 2.000,00, bank 20.000,00 and capital 22.000,00; goods bought on
// account 1.190,00 gross (1.000,00 + 190,00 input tax) and paid; a cash sale 2.380,00
// gross (2.000,00 + 380,00 output tax); rent 1.190,00 gross; books in cash 107,00 at
// 7 % (100,00 + 7,00); bank charges 10,00 without tax; a notebook 1.190,00 gross for
// the office equipment (1.000,00 + 190,00). Cash 2.000,00 + 2.380,00 - 107,00 =
// 4.273,00; bank 20.000,00 - 1.190,00 (rent) - 1.190,00 (supplier) - 10,00 - 1.190,00
// (notebook) = 16.420,00; input tax 19 % 3 x 190,00 = 570,00; both sides 24.380,00.
TEST_F(Kalmoren, TheStandardChartsForANewFirmLoadAndRunASmallYear) {
    struct Konten {
        const char* ordner;
        const char *kasse, *bank, *lieferanten, *waren, *miete, *buecher, *gebuehren, *ausstattung, *vorsteuer19,
            *vorsteuer7, *erloese, *umsatzsteuer19, *kapital;
    };
    const std::vector<Konten> plaene{
        {"Prozessgliederung", "1000", "1200", "1600", "3400", "4210", "4940", "4970", "0490", "1576", "1571", "8400",
         "1776", "0800"},
        {"Abschlussgliederung", "1600", "1800", "3300", "5400", "6310", "6820", "6855", "0690", "1406", "1401", "4400",
         "3806", "2900"},
    };
    for (const Konten& k : plaene) {
        SCOPED_TRACE(k.ordner);
        Jahr = Wurzel / k.ordner / "26";
        fs::create_directories(Jahr);
        fs::copy_file(fs::path(KM_PROGRAMMDATEN) / "Weitere_Kontenplaene" / k.ordner / "KONTPLAN.TXT",
                      Jahr / "KONTPLAN");
        Schreiben(Jahr / "AB.TXT", "Anfangsbestaende 01.01.2026\r\n" + std::string(k.kasse) + " 2.000,00 S\r\n" +
                                       k.bank + " 20.000,00 S\r\n" + k.kapital + " 22.000,00 H\r\n");
        const auto buchung = [](const char* beleg, const char* datum, const char* text, const char* soll,
                                const char* haben, const char* betrag) {
            return std::string(beleg) + " " + datum + " " + text + " " + soll + ":" + haben + " " + betrag + "\r\n";
        };
        Schreiben(
            Jahr / "BUCH.TXT",
            // goods and revenue are net accounts (n), as in the sample firm: the
            // gross receipts say so with the letter b
            buchung("ER-1", "05.01.26", "Wareneinkauf", k.waren, k.lieferanten, "b 1.190,00") +
                buchung("K-1", "10.01.26", "Barverkauf", k.kasse, k.erloese, "b 2.380,00") +
                buchung("BA-1", "15.01.26", "Miete Januar", k.miete, k.bank, "1.190,00") +
                buchung("BA-1", "20.01.26", "Zahlung ER-1", k.lieferanten, k.bank, "1.190,00") +
                buchung("K-2", "25.01.26", "Fachbuecher", k.buecher, k.kasse, "107,00") +
                buchung("BA-1", "31.01.26", "Kontofuehrung", k.gebuehren, k.bank, "10,00") +
                buchung("BA-2", "02.02.26", "Notebook [Notebook @3]", k.ausstattung, k.bank, "1.190,00"));
        // the charts keep their fixed assets as list accounts: the year needs its (here
        // empty) list of items, as the starter files give a new firm
        Schreiben(Jahr / "ABLISTE.TXT", "Gegenstaende der Listenkonten zum 01.01.2026\r\n");
        Schreiben(Jahr / "KONTEN.SKT", "***DATEI KONTEN.TXT\r\n***ALLE BEBUCHTEKONTEN\r\n[KONTO]\r\n");
        const Ergebnis e = Starten({"BUCH.TXT", "KONTEN.SKT"});
        EXPECT_EQ(e.status, 0) << e.ausgabe << e.fehler;
        // the chart itself says nothing; the run notes at most that the VAT accounts
        // are not cleared yet
        for (const auto& z : Zeilen(e.fehler))
            EXPECT_TRUE(z.empty() || z.starts_with("Hinweis: Salden von Umsatzsteuerkonten")) << z;
        EXPECT_NE(e.ausgabe.find("7 Buchungssätze eingelesen."), std::string::npos) << e.ausgabe;
        std::string fehler;
        const auto blaetter = BlaetterLesen(Zeilen(Lesen(Jahr / "Ausgabe" / "KONTEN.TXT")), fehler);
        EXPECT_EQ(fehler, "");
        const std::map<std::string, std::int64_t> saldo{
            {k.kasse, 427300},         {k.bank, 1642000},     {k.lieferanten, 0},       {k.waren, 100000},
            {k.miete, 100000},         {k.buecher, 10000},    {k.gebuehren, 1000},      {k.ausstattung, 100000},
            {k.vorsteuer19, 57000},    {k.vorsteuer7, 700},   {k.erloese, -200000},     {k.umsatzsteuer19, -38000},
        };
        for (const auto& [konto, wert] : saldo) {
            ASSERT_EQ(blaetter.count(konto), 1u) << konto << "\n" << e.ausgabe;
            EXPECT_EQ(blaetter.at(konto).saldo, wert) << konto;
        }
    }
}

// A small check of well-formed XML: every tag closed in order, one root element, text
// without a bare '<' or '&' that does not start an entity.
std::string XmlPruefen(const std::vector<std::string>& zeilen) {
    std::string text;
    for (const auto& z : zeilen) text += z + "\n";
    std::vector<std::string> offen;
    int wurzeln = 0;
    for (std::size_t p = 0; p < text.size();) {
        if (text[p] == '&') {
            static const std::regex entitaet(R"(^&(amp|lt|gt|quot|apos|#\d+);)");
            if (!std::regex_search(text.substr(p, 8), entitaet)) return "freies & bei " + std::to_string(p);
            ++p;
            continue;
        }
        if (text[p] != '<') {
            if (text[p] == '>') return "freies > bei " + std::to_string(p);
            ++p;
            continue;
        }
        const std::size_t e = text.find('>', p);
        if (e == std::string::npos) return "offenes < bei " + std::to_string(p);
        const std::string tag = text.substr(p + 1, e - p - 1);
        p = e + 1;
        if (tag.starts_with("?") || tag.starts_with("!--")) continue;
        if (tag.starts_with("/")) {
            if (offen.empty() || offen.back() != tag.substr(1)) return "falsch geschlossen: " + tag;
            offen.pop_back();
            continue;
        }
        if (offen.empty()) ++wurzeln;
        const std::string name = tag.substr(0, tag.find(' '));
        if (!tag.ends_with("/")) offen.push_back(name);
    }
    if (!offen.empty()) return "nicht geschlossen: " + offen.back();
    if (wurzeln != 1) return std::to_string(wurzeln) + " Wurzelelemente";
    return "";
}

// The sample's second year: 2025 runs with every script, its closing files become
// 2026's opening files as kamor copies them after a run (EB.TXT under the title
// "Anfangsbestände der Bestandskonten 2026", EBLISTE.TXT as it is), and 2026 then runs
// every one of its scripts without a warning or an error. Its reports are the golden
// files of processing/run/golden/26, whose figures a second computation and the hand
// sums of its README checked.
TEST_F(Kalmoren, TheSampleYear2026RunsCleanAfterTheCarryForwardOf2025) {
    std::vector<std::string> argumente{"BUCH.TXT"};
    for (const auto& s : Skripte()) argumente.push_back(s);
    const Ergebnis vorjahr = Starten(argumente);
    ASSERT_EQ(vorjahr.status, 0) << vorjahr.ausgabe << vorjahr.fehler;
    // the chart logs daily: the run's chart, bookings and scripts are kept under the day
    std::size_t protokolliert = 0;
    if (fs::is_directory(Jahr / "Protok"))
        for (const auto& tag : fs::directory_iterator(Jahr / "Protok"))
            protokolliert += fs::exists(tag.path() / "KONTPLAN") && fs::exists(tag.path() / "BUCH.TXT");
    EXPECT_EQ(protokolliert, 1u);

    const fs::path folgejahr = Jahr.parent_path() / "26";
    ASSERT_FALSE(fs::exists(folgejahr / "AB.TXT")) << "the sample ships no opening balances of its own for 2026";
    const std::string eb = Lesen(Jahr / "Ausgabe" / "EB.TXT");
    ASSERT_NE(eb.find('\n'), std::string::npos);
    Schreiben(folgejahr / "AB.TXT", "Anfangsbest\xE4nde der Bestandskonten 2026\r\n" + eb.substr(eb.find('\n') + 1));
    Schreiben(folgejahr / "ABLISTE.TXT", Lesen(Jahr / "Ausgabe" / "EBLISTE.TXT"));

    Jahr = folgejahr;
    argumente = {"BUCH.TXT"};
    for (const auto& s : Skripte()) argumente.push_back(s);
    // every script the firm's first program runs in kamor is there
    for (const char* s : {"ANLAGEN.SKT", "BILANZ.SKT", "EBILANZ.SKT", "ERGEBNIS.SKT", "GRAFIK.SKT", "GUV.SKT",
                          "KONTEN.SKT", "UST-MONAT.SKT", "UST-QUARTAL.SKT", "VORTRAG.SKT"})
        EXPECT_NE(std::find(argumente.begin(), argumente.end(), s), argumente.end()) << s;
    const Ergebnis e = Starten(argumente);
    ASSERT_EQ(e.status, 0) << e.ausgabe << e.fehler;
    for (const char* wort : {"Warnung", "Fehler", "Vorsicht", "Abbruch", "nicht gefunden"})
        EXPECT_EQ((e.ausgabe + e.fehler).find(wort), std::string::npos) << wort << "\n" << e.ausgabe << e.fehler;

    const fs::path golden = fs::path(KM_SKRIPT_VORLAGEN) / "26";
    const std::map<std::string, fs::path> berichte{
        {"BILANZ.TXT", "BILANZ.TXT"},     {"GUV.TXT", "GUV.TXT"},
        {"ERGEBNIS.TXT", "ERGEBNIS.TXT"}, {"EB.TXT", "EB.TXT"},
        {"UST-03.TXT", "SKRIPTAKTUELL/UST-03.TXT"}, {"UST-Q1.TXT", "Q1/UST-Q1.TXT"}};
    for (const auto& [datei, bericht] : berichte)
        EXPECT_EQ(Zeilen(Lesen(Jahr / "Ausgabe" / bericht)), Zeilen(Lesen(golden / datei))) << datei;
    // the chart script draws real figures: the revenue accounts of the quarter
    const auto grafik = Zeilen(Lesen(Jahr / "Ausgabe" / "GRAFIK.TXT"));
    EXPECT_EQ(LetzterBetragNach(grafik, "Erl\xF6se 19 % USt"), 4269000) << Lesen(Jahr / "Ausgabe" / "GRAFIK.TXT");
    EXPECT_EQ(LetzterBetragNach(grafik, "Miete"), 600000);

    // The Rozedar return of the last month, March 2026, with the figures of UST-03.TXT.
    const Ergebnis r = Starten({"BUCH.TXT", "UST-ROZEDAR.SMA", "/KOMPLETTDATEI"});
    ASSERT_EQ(r.status, 0) << r.ausgabe << r.fehler;
    const auto xml = OhneLeerzeilenAmEnde(Abschnitt(Komplettdatei(), "U03263231011804711.XML"));
    ASSERT_EQ(xml.size(), 12u) << r.ausgabe;
    EXPECT_EQ(std::vector<std::string>(xml.begin() + 5, xml.end() - 1),
              (std::vector<std::string>{"  <AnmeldeJahr>2026</AnmeldeJahr>", "  <AnmeldeZeitraum>3</AnmeldeZeitraum>",
                                        "  <Kennzahl nr=\"Kz81\">22860,00</Kennzahl>",
                                        "  <Kennzahl nr=\"Kz86\">412,00</Kennzahl>",
                                        "  <Kennzahl nr=\"Kz66\">1397,97</Kennzahl>",
                                        "  <Kennzahl nr=\"Kz83\">2974,27</Kennzahl>"}));
}

TEST_F(Kalmoren, TheRozedarReturnOfTheLastMonthStandsInTheCompleteFile) {
    const Ergebnis e = Starten({"BUCH.TXT", "UST-ROZEDAR.SMA", "/KOMPLETTDATEI"});
    ASSERT_EQ(e.status, 0) << e.ausgabe << e.fehler;
    // The last booking is of 31.12.25 and the return is monthly: December 2025, tax office
    // 3231, tax number 231/118/04711 (the part after the first '/' without '/').
    const std::string datei = "U12253231011804711.XML";
    EXPECT_NE(e.ausgabe.find("schreibe " + datei + " in Komplettdatei"), std::string::npos) << e.ausgabe;
    const auto xml = OhneLeerzeilenAmEnde(Abschnitt(Komplettdatei(), datei));
    ASSERT_FALSE(xml.empty()) << e.ausgabe;
    EXPECT_EQ(XmlPruefen(xml), "");
    // The figures of December, worked out in data/README.md.
    EXPECT_EQ(xml, (std::vector<std::string>{
                       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>",
                       "<!-- Diese Datei bitte nicht veraendern -->",
                       "<RozedarAusgang>",
                       "  <Formular Typ=\"UST\"></Formular>",
                       "  <Ordnungsnummer>3231011804711</Ordnungsnummer>",
                       "  <AnmeldeJahr>2025</AnmeldeJahr>",
                       "  <AnmeldeZeitraum>12</AnmeldeZeitraum>",
                       "  <Kennzahl nr=\"Kz81\">20378,65</Kennzahl>",
                       "  <Kennzahl nr=\"Kz86\">568,80</Kennzahl>",
                       "  <Kennzahl nr=\"Kz66\">1341,49</Kennzahl>",
                       "  <Kennzahl nr=\"Kz83\">2570,28</Kennzahl>",
                       "</RozedarAusgang>",
                   }));

    // A reference date in the year chooses its month: March, whose figures the sample's
    // UST-MONAT.SKT shows (tests/processing/run/golden/UST-03.TXT).
    const Ergebnis m = Starten({"BUCH.TXT", "UST-ROZEDAR.SMA", "/KOMPLETTDATEI", "31.03.25"});
    ASSERT_EQ(m.status, 0) << m.ausgabe << m.fehler;
    const auto maerz = OhneLeerzeilenAmEnde(Abschnitt(Komplettdatei(), "U03253231011804711.XML"));
    EXPECT_EQ(XmlPruefen(maerz), "");
    ASSERT_EQ(maerz.size(), 12u) << m.ausgabe;
    EXPECT_EQ(maerz[6], "  <AnmeldeZeitraum>3</AnmeldeZeitraum>");
    EXPECT_EQ(std::vector<std::string>(maerz.begin() + 7, maerz.end() - 1),
              (std::vector<std::string>{"  <Kennzahl nr=\"Kz81\">34545,65</Kennzahl>",
                                        "  <Kennzahl nr=\"Kz86\">337,20</Kennzahl>",
                                        "  <Kennzahl nr=\"Kz66\">2509,74</Kennzahl>",
                                        "  <Kennzahl nr=\"Kz83\">4077,54</Kennzahl>"}));
}

TEST_F(Kalmoren, TheRozedarReturnEscapesWhatItTakesFromTheSettings) {
    // A tax number typed with an ampersand reaches the Ordnungsnummer as an entity.
    std::string plan = Lesen(Jahr / "KONTPLAN");
    const std::size_t p = plan.find("231/118/04711");
    ASSERT_NE(p, std::string::npos);
    plan.replace(p, 13, "231/118/047&1");
    Schreiben(Jahr / "KONTPLAN", plan);
    const Ergebnis e = Starten({"BUCH.TXT", "UST-ROZEDAR.SMA", "/KOMPLETTDATEI"});
    ASSERT_EQ(e.status, 0) << e.ausgabe << e.fehler;
    const auto xml = OhneLeerzeilenAmEnde(Abschnitt(Komplettdatei(), "U122532310118047&1.XML"));
    ASSERT_FALSE(xml.empty()) << e.ausgabe;
    EXPECT_EQ(XmlPruefen(xml), "");
    EXPECT_NE(std::find(xml.begin(), xml.end(), "  <Ordnungsnummer>32310118047&amp;1</Ordnungsnummer>"), xml.end());
}

}  // namespace
