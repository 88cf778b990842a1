// A bookkeeper's own firm, made as a new user makes it: a copy of the sample firm, a
// chart of the chooser taken over with the scripts and year files that come with it (the
// chooser's own file step, KontenplanDateienUebernehmen), the firm renamed in STANDARD.KMU, opening
// balances and two months of bookings typed, and the built kalmoren run after each
// month with every script of the year. Every figure of the balance sheet, the
// profit-and-loss statement and both VAT returns is checked against a computation of
// this test from the booking lines and the chart's marks; a quarter with revenue on
// every kind of revenue account checks each Kennzahl's tax against its rate, and a
// freelancer's year checks the EÜR result.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/report_text.h"
#include "gui/starter/chart_chooser.h"

namespace {

namespace fs = std::filesystem;

using Lauf = km::e2e::Ergebnis;

using km::e2e::Cent;
using km::e2e::Lesen;
using km::e2e::Schreiben;
using km::e2e::Zeilen;

std::string Betragstext(std::int64_t cent) {
    const bool minus = cent < 0;
    if (minus) cent = -cent;
    std::string ganz = std::to_string(cent / 100);
    for (int p = static_cast<int>(ganz.size()) - 3; p > 0; p -= 3)
        ganz.insert(static_cast<std::size_t>(p), ".");
    const std::string rest = std::to_string(cent % 100);
    return (minus ? "-" : "") + ganz + "," + (rest.size() < 2 ? "0" : "") + rest;
}

// The last amount of a line; nothing when it holds none.
std::optional<std::int64_t> LetzterBetrag(const std::string& zeile) {
    static const std::regex betrag(R"([-+]?\d{1,3}(?:\.\d{3})*,\d\d)");
    std::optional<std::int64_t> letzter;
    for (auto it = std::sregex_iterator(zeile.begin(), zeile.end(), betrag); it != std::sregex_iterator();
         ++it)
        letzter = Cent(it->str());
    return letzter;
}

// The last amount of the first line that begins with the text (after blanks).
std::optional<std::int64_t> BetragDerZeile(const std::vector<std::string>& zeilen, const std::string& text) {
    for (const auto& z : zeilen) {
        const auto a = z.find_first_not_of(' ');
        if (a != std::string::npos && z.compare(a, text.size(), text) == 0) return LetzterBetrag(z);
    }
    return std::nullopt;
}

// The account lines of a report ("    1200  Bank   16.797,50"), by number, each with the
// heading of its section ("AKTIVA", "PASSIVA", "Erträge", ...) that stands above it.
struct Kontozeile {
    std::string abschnitt;
    std::int64_t betrag = 0;
};
std::map<std::string, Kontozeile> Kontozeilen(const std::vector<std::string>& zeilen,
                                              const std::set<std::string>& abschnitte) {
    std::map<std::string, Kontozeile> konten;
    static const std::regex zeile(R"(^ +(\d{4}) .*$)");
    std::string abschnitt;
    for (const auto& z : zeilen) {
        if (abschnitte.count(z)) abschnitt = z;
        std::smatch m;
        if (std::regex_match(z, m, zeile)) {
            const auto b = LetzterBetrag(z);
            if (b) konten[m[1].str()] = {abschnitt, *b};
        }
    }
    return konten;
}

// ---------------------------------------------------------------------------------
// The test's own bookkeeping: the chart's VAT marks, read from the chart file, and
// booking lines split into net and VAT by the rules the help page on booking lines
// gives (the P&L account of the pair decides; (n) or the letter n: the amount is net,
// the letter b: gross; gross amounts split as net = gross / (1 + rate) to the cent).

struct Kontenmerkmale {
    std::map<std::string, int> satz;  // account -> 19, 7 or 0; missing: no VAT mark
    std::set<std::string> netto, ertrag, aufwand, eigenkapital;
    std::set<std::string> liste;                     // (Liste), (DListe): a booking names its item
    std::map<std::string, std::string> steuerkonto;  // "UV", "UH", "VV", "VH" -> account
    std::string ergebniskonto;                       // (AutoGV)
};

Kontenmerkmale MerkmaleLesen(const fs::path& kontenplan) {
    Kontenmerkmale k;
    static const std::regex konto(R"(^(?:[A-Z] )?(\d{4}) (.*)$)");
    int gruppe = 0;  // 1 expense, 2 revenue, 3 equity, 0 other
    for (const auto& z : Zeilen(Lesen(kontenplan))) {
        if (z.starts_with("***Aufwandskonten"))
            gruppe = 1;
        else if (z.starts_with("***Ertragskonten"))
            gruppe = 2;
        else if (z.starts_with("***Bestandskonten des Eigenkapitals"))
            gruppe = 3;
        else if (z.starts_with("***") && !z.starts_with("***  ") && !z.starts_with("***    )"))
            gruppe = 0;
        std::smatch m;
        if (!std::regex_match(z, m, konto)) continue;
        const std::string nr = m[1].str(), rest = m[2].str();
        if (rest.find("(v") != std::string::npos)
            k.satz[nr] = 19;
        else if (rest.find("(h") != std::string::npos)
            k.satz[nr] = 7;
        else if (rest.find("(o") != std::string::npos)
            k.satz[nr] = 0;
        if (rest.find("(n)") != std::string::npos) k.netto.insert(nr);
        if (rest.find("Liste)") != std::string::npos && rest.find("(AfaListe)") == std::string::npos)
            k.liste.insert(nr);
        if (gruppe == 1) k.aufwand.insert(nr);
        if (gruppe == 2) k.ertrag.insert(nr);
        if (gruppe == 3) k.eigenkapital.insert(nr);
        for (const char* s : {"AutoUstV", "AutoUstH", "AutoVstV", "AutoVstH"})
            if (rest.find(std::string("(") + s + ")") != std::string::npos)
                k.steuerkonto[std::string(1, s[4]) + s[7]] = nr;
        if (rest.find("(AutoGV)") != std::string::npos) k.ergebniskonto = nr;
    }
    return k;
}

struct Buchung {
    int monat = 0;
    std::string soll, haben;
    std::int64_t betrag = 0;  // as written
    std::string buchstaben;
};

// Net, VAT and the VAT account of a booking; no VAT account when it carries none.
struct Aufteilung {
    std::int64_t netto = 0, steuer = 0;
    std::string steuerkonto;
    std::string erfolgskonto;
    int satz = 0;
};

Aufteilung Aufteilen(const Kontenmerkmale& k, const Buchung& b) {
    Aufteilung a;
    a.netto = b.betrag;
    const bool sollErfolg = k.ertrag.count(b.soll) || k.aufwand.count(b.soll);
    const std::string erfolg = sollErfolg ? b.soll : b.haben;
    a.erfolgskonto = erfolg;
    const auto s = k.satz.find(erfolg);
    if (s == k.satz.end() || s->second == 0) return a;
    a.satz = s->second;
    const bool netto = b.buchstaben.find('b') == std::string::npos &&
                       (b.buchstaben.find('n') != std::string::npos || k.netto.count(erfolg));
    if (netto) {
        a.steuer = (b.betrag * a.satz + 50) / 100;
    } else {
        a.netto = (b.betrag * 100 + (100 + a.satz) / 2) / (100 + a.satz);
        a.steuer = b.betrag - a.netto;
    }
    a.steuerkonto =
        k.steuerkonto.at(std::string(k.ertrag.count(erfolg) ? "U" : "V") + (a.satz == 19 ? "V" : "H"));
    return a;
}

// Balances (debit positive) after the bookings of the months up to `bis`.
std::map<std::string, std::int64_t> Salden(const Kontenmerkmale& k,
                                           const std::map<std::string, std::int64_t>& ab,
                                           const std::vector<Buchung>& buchungen, int von, int bis) {
    std::map<std::string, std::int64_t> s = ab;
    for (const Buchung& b : buchungen) {
        if (b.monat < von || b.monat > bis) continue;
        const Aufteilung a = Aufteilen(k, b);
        const bool erfolgImSoll = a.erfolgskonto == b.soll;
        // the money account takes the whole amount (net + VAT), the P&L account the net
        const std::int64_t ganz = a.netto + a.steuer;
        s[b.soll] += erfolgImSoll ? a.netto : ganz;
        s[b.haben] -= erfolgImSoll ? ganz : a.netto;
        if (!a.steuerkonto.empty()) s[a.steuerkonto] += erfolgImSoll ? a.steuer : -a.steuer;
    }
    return s;
}

// ---------------------------------------------------------------------------------

struct Plan {
    const char* name;  // the chooser's entry below Weitere_Kontenplaene, "" the sample's own
    const char *kasse, *bank, *forderungen, *lieferanten, *kapital, *erloese19, *erloese7, *waren19, *waren7,
        *miete, *loehne, *gebuehren;
};

const std::vector<Plan>& Plaene() {
    static const std::vector<Plan> p{
        {"Prozessgliederung/KONTPLAN.TXT", "1000", "1200", "1400", "1600", "0800", "8400", "8300", "3400",
         "3300", "4210", "4110", "4970"},
        {"Abschlussgliederung/KONTPLAN.TXT", "1600", "1800", "1200", "3300", "2900", "4400", "4300", "5400",
         "5300", "6310", "6010", "6855"},
        {"", "1000", "1200", "1400", "1600", "0800", "8400", "8300", "3400", "3300", "4210", "4100", "4970"},
    };
    return p;
}

class NeueFirma : public ::testing::Test {
  protected:
    fs::path Wurzel, Firma, Jahr;

    void SetUp() override {
        std::string muster = (fs::temp_directory_path() / "km_neu_XXXXXX").string();
        ASSERT_NE(mkdtemp(muster.data()), nullptr);
        Wurzel = muster;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(Wurzel, ec);
    }

    Lauf Starten(const std::vector<std::string>& argumente) const {
        std::vector<std::string> texte = argumente;
        // the firm's settings, as kamor runs with them (not the chart's header)
        texte.push_back("../STANDARD.KMU");
        return km::e2e::KalmorenStarten(Jahr, Wurzel, texte);
    }

    // Every script of the year as the firm's first program runs them (Taxonomie.skt is
    // the E-Bilanz view's own).
    std::vector<std::string> Jahreslauf() const {
        std::vector<std::string> a{"BUCH.TXT"};
        for (const auto& e : fs::directory_iterator(Jahr)) {
            const std::string n = e.path().filename().string();
            if (n.size() > 4 && n.substr(n.size() - 4) == ".SKT" && n != "Taxonomie.skt") a.push_back(n);
        }
        std::sort(a.begin() + 1, a.end());
        return a;
    }

    void SauberLaufen(const std::vector<std::string>& argumente) const {
        const Lauf e = Starten(argumente);
        ASSERT_EQ(e.status, 0) << e.ausgabe << e.fehler;
        for (const char* wort :
             {"Warnung", "Fehler", "Vorsicht", "Abbruch", "nicht gefunden", "gibt es nicht"})
            EXPECT_EQ((e.ausgabe + e.fehler).find(wort), std::string::npos) << wort << "\n"
                                                                            << e.ausgabe << e.fehler;
    }

    // The new firm as the chooser leaves it: a copy of the sample whose year 26 took the
    // sample chart over (the editor saves the chart under the year's name KONTPLAN) with
    // the scripts that belong to it, renamed, with its own opening balances and without
    // the sample's booking files.
    fs::path Anlegen(const Plan& p, const std::string& ab) {
        Firma = Wurzel / "baeckerei";
        fs::copy(fs::path(KM_BEISPIELE) / "hinz-kunz", Firma, fs::copy_options::recursive);
        Jahr = Firma / "26";
        if (*p.name) {
            const std::string vorlage =
                (fs::path(KM_PROGRAMMDATEN) / "Weitere_Kontenplaene" / p.name).string();
            const auto dateien = km::KontenplanDateien(vorlage);
            EXPECT_GE(dateien.size(), 14u);
            const auto fehler = km::KontenplanDateienUebernehmen(
                vorlage, "26", [this](const std::string& n) { return (Firma / n).string(); },
                [this](const std::string& n) { return (Firma / n).string(); });
            EXPECT_TRUE(fehler.empty());
            // the sample's own scripts are kept beside the new ones
            EXPECT_TRUE(fs::exists(Jahr / "BILANZ.SKT.bak"));
            fs::copy_file(vorlage, Jahr / "KONTPLAN", fs::copy_options::overwrite_existing);
        }
        std::string kmu = Lesen(Firma / "STANDARD.KMU");
        const std::string alt = "Firma=HINZ und KUNZ GmbH";
        EXPECT_NE(kmu.find(alt), std::string::npos);
        kmu.replace(kmu.find(alt), alt.size(),
                    "Firma=B\xE4"
                    "ckerei Sonnenschein GmbH");
        const std::string steuernummer = "SteuerNr=231/118/04711";
        EXPECT_NE(kmu.find(steuernummer), std::string::npos);
        kmu.replace(kmu.find(steuernummer), steuernummer.size(), "SteuerNr=231/555/12345");
        Schreiben(Firma / "STANDARD.KMU", kmu);
        // The sample's bookings go, as the README says. Its budget, positions and item
        // definitions name the sample's accounts: an offered chart brings its own in
        // their place (with another numbering the sample's stopped the run).
        for (const char* n : {"01.TXT", "02.TXT", "03.TXT"}) fs::remove(Jahr / n);
        if (*p.name) {
            for (const char* n : {"BUDGET.TXT", "Position.txt", "ABPOS.TXT", "GEGLISTE.TXT"}) {
                const fs::path vorlage = fs::path(KM_PROGRAMMDATEN) / "Weitere_Kontenplaene" / p.name;
                EXPECT_EQ(Lesen(Jahr / n), Lesen(vorlage.parent_path() / n)) << n;
                EXPECT_TRUE(fs::exists(Jahr / (std::string(n) + ".bak"))) << n;
            }
        }
        Schreiben(Jahr / "AB.TXT", "Anfangsbest\xE4nde 01.01.2026\r\n" + ab);
        Schreiben(Jahr / "ABLISTE.TXT", "Gegenst\xE4nde der Listenkonten zum 01.01.2026\r\n");
        Schreiben(Jahr / "BUCH.TXT", "// Buchungen 2026\r\n.FI 01.TXT\r\n.FI 02.TXT\r\n");
        Schreiben(Jahr / "01.TXT", "");
        Schreiben(Jahr / "02.TXT", "");
        return Jahr / "KONTPLAN";
    }
};

// A booking line; on a list account (the sample's customers and suppliers) it names its
// item, the invoice it belongs to, as the sample's lines do.
std::string Zeile(const Kontenmerkmale& k, const std::string& beleg, const std::string& datum,
                  const std::string& text, const Buchung& b, const std::string& posten) {
    const bool mitPosten = k.liste.count(b.soll) || k.liste.count(b.haben);
    return beleg + " " + datum + " " + text + (mitPosten ? " [" + posten + "]" : "") + " " + b.soll + ":" +
           b.haben + (b.buchstaben.empty() ? "" : " ") + b.buchstaben + " " + Betragstext(b.betrag) + "\r\n";
}

TEST_F(NeueFirma, TwoMonthsOfEveryOfferedChartGiveTheFiguresOfTheBookingLines) {
    for (const Plan& p : Plaene()) {
        SCOPED_TRACE(*p.name ? p.name : "Musterfirma");
        if (fs::exists(Wurzel / "baeckerei")) fs::remove_all(Wurzel / "baeckerei");
        const std::map<std::string, std::int64_t> ab{
            {p.kasse, 150000}, {p.bank, 2500000}, {p.kapital, -2650000}};
        std::string abtext;
        for (const auto& [konto, wert] : ab)
            abtext += konto + " " + Betragstext(wert < 0 ? -wert : wert) + (wert < 0 ? " H" : " S") + "\r\n";
        const fs::path kontenplan = Anlegen(p, abtext);
        const Kontenmerkmale k = MerkmaleLesen(kontenplan);
        ASSERT_FALSE(k.ergebniskonto.empty());
        // the same line means the same in every chart: revenue and goods are net
        for (const char* konto : {p.erloese19, p.erloese7, p.waren19, p.waren7})
            EXPECT_EQ(k.netto.count(konto), 1u) << konto;

        // The months as a bakery books them; the supplier's credit note names its
        // correction word as the help page on booking lines says.
        std::vector<std::pair<std::string, std::string>> texte;
        std::vector<Buchung> buchungen;
        auto buchen = [&](int monat, const std::string& beleg, const std::string& tag,
                          const std::string& text, const char* soll, const char* haben,
                          const std::string& buchstaben, std::int64_t betrag,
                          const std::string& posten = "") {
            buchungen.push_back({monat, soll, haben, betrag, buchstaben});
            texte.emplace_back(monat == 1 ? "01.TXT" : "02.TXT",
                               Zeile(k, beleg, tag + (monat == 1 ? ".01.26" : ".02.26"), text,
                                     buchungen.back(), posten.empty() ? beleg : posten));
        };
        for (int m = 1; m <= 2; ++m) {
            buchen(m, "AR-" + std::to_string(m) + "1", "05", "Rechnung Hotel Linde", p.forderungen,
                   p.erloese19, "", 100000 * m);
            buchen(m, "AR-" + std::to_string(m) + "2", "06", "Rechnung Brot Kita", p.forderungen, p.erloese7,
                   "", 50000);
            buchen(m, "K-" + std::to_string(m) + "1", "07", "Barverkauf Torten", p.kasse, p.erloese19, "b",
                   23800 * m);
            buchen(m, "K-" + std::to_string(m) + "2", "07", "Barverkauf Br\xF6tchen", p.kasse, p.erloese7,
                   "b", 10700);
            buchen(m, "ER-" + std::to_string(m) + "1", "08", "Verpackung Papier", p.waren19, p.lieferanten,
                   "", 80000);
            buchen(m, "ER-" + std::to_string(m) + "2", "09", "M\xFChle Korn Mehl", p.waren7, p.lieferanten,
                   "", 30000);
            buchen(m, "BA-" + std::to_string(m) + "1", "10", "Miete Backstube", p.miete, p.bank, "", 119000);
            buchen(m, "BA-" + std::to_string(m) + "2", "28", "L\xF6hne", p.loehne, p.bank, "", 250000);
            buchen(m, "BA-" + std::to_string(m) + "3", "28", "Kontof\xFChrung", p.gebuehren, p.bank, "",
                   1250);
            buchen(m, "BA-" + std::to_string(m) + "4", "20", "Zahlung AR", p.bank, p.forderungen, "", 119000,
                   "AR-" + std::to_string(m) + "1");
        }
        buchen(1, "GS-001", "22",
               "Gutschrift M\xFChle Korn Reklamation R\xFC"
               "cknahme",
               p.lieferanten, p.waren7, "b", 10700, "ER-12");

        for (int monat = 1; monat <= 2; ++monat) {
            SCOPED_TRACE(monat);
            for (const char* datei : {"01.TXT", "02.TXT"}) {
                std::string inhalt;
                for (const auto& [d, z] : texte)
                    if (d == datei && (d == "01.TXT" || monat == 2)) inhalt += z;
                Schreiben(Jahr / datei, inhalt);
            }
            fs::remove_all(Jahr / "Ausgabe");
            ASSERT_NO_FATAL_FAILURE(SauberLaufen(Jahreslauf()));

            // Balances of the test's own computation, with the year result on (AutoGV).
            auto saldo = Salden(k, ab, buchungen, 1, monat);
            std::int64_t ertraege = 0, aufwand = 0;
            for (const auto& [konto, wert] : saldo) {
                if (k.ertrag.count(konto)) ertraege -= wert;
                if (k.aufwand.count(konto)) aufwand += wert;
            }
            const std::int64_t ergebnis = ertraege - aufwand;

            // Profit and loss: every account with its turnover, the sums and the result.
            const auto guv = Zeilen(Lesen(Jahr / "Ausgabe" / "GUV.TXT"));
            const auto guvkonten = Kontozeilen(guv, {"Ertr\xE4ge", "Aufwendungen"});
            std::size_t erfolgskonten = 0;
            for (const auto& [konto, wert] : saldo) {
                if (!k.ertrag.count(konto) && !k.aufwand.count(konto)) continue;
                if (wert == 0) continue;
                ++erfolgskonten;
                ASSERT_EQ(guvkonten.count(konto), 1u) << konto << "\n" << Lesen(Jahr / "Ausgabe" / "GUV.TXT");
                EXPECT_EQ(guvkonten.at(konto).betrag, k.ertrag.count(konto) ? -wert : wert) << konto;
            }
            EXPECT_EQ(guvkonten.size(), erfolgskonten);
            EXPECT_EQ(BetragDerZeile(guv, "Summe Ertr\xE4ge"), ertraege);
            EXPECT_EQ(BetragDerZeile(guv, "Summe Aufwendungen"), aufwand);
            EXPECT_EQ(BetragDerZeile(guv,
                                     "Jahres\xFC"
                                     "berschuss"),
                      ergebnis);
            EXPECT_EQ(BetragDerZeile(guv, "Jahresergebnis laut Bilanz"), ergebnis);

            // Balance sheet: every balance account on the side of its balance.
            std::map<std::string, std::int64_t> bestand;
            for (const auto& [konto, wert] : saldo)
                if (!k.ertrag.count(konto) && !k.aufwand.count(konto) && wert != 0) bestand[konto] = wert;
            bestand[k.ergebniskonto] -= ergebnis;
            const auto bilanz = Zeilen(Lesen(Jahr / "Ausgabe" / "BILANZ.TXT"));
            const auto bilanzkonten = Kontozeilen(bilanz, {"AKTIVA", "PASSIVA"});
            std::int64_t aktiva = 0, passiva = 0;
            for (const auto& [konto, wert] : bestand) {
                ASSERT_EQ(bilanzkonten.count(konto), 1u) << konto << "\n"
                                                         << Lesen(Jahr / "Ausgabe" / "BILANZ.TXT");
                const Kontozeile& z = bilanzkonten.at(konto);
                if (z.abschnitt == "AKTIVA") {
                    EXPECT_EQ(z.betrag, wert) << konto;
                    aktiva += wert;
                } else {
                    EXPECT_EQ(z.betrag, -wert) << konto;
                    passiva -= wert;
                }
                // only equity (a loss, drawings) and the VAT accounts (input VAT among
                // the liabilities, as the sample shows it) may stand against their balance
                const bool steuer = konto == k.steuerkonto.at("VV") || konto == k.steuerkonto.at("VH") ||
                                    konto == k.steuerkonto.at("UV") || konto == k.steuerkonto.at("UH");
                if (!steuer && !k.eigenkapital.count(konto)) {
                    EXPECT_EQ(z.abschnitt == "AKTIVA", wert > 0) << konto;
                }
            }
            EXPECT_EQ(bilanzkonten.size(), bestand.size());
            EXPECT_EQ(BetragDerZeile(bilanz, "Summe Aktiva"), aktiva);
            EXPECT_EQ(BetragDerZeile(bilanz, "Summe Passiva"), passiva);
            EXPECT_EQ(aktiva, passiva);
            EXPECT_EQ(BetragDerZeile(bilanz, "Differenz Aktiva - Passiva"), 0);
            // the firm's own name heads the reports and the account sheets
            EXPECT_EQ(bilanz.at(0),
                      "B\xE4"
                      "ckerei Sonnenschein GmbH");
            const std::string konten = Lesen(Jahr / "Ausgabe" / "KONTEN.TXT");
            EXPECT_EQ(konten.find("HINZ"), std::string::npos);
            EXPECT_NE(konten.find("\r\nB\xE4"
                                  "ckerei Sonnenschein GmbH\r\n"),
                      std::string::npos);

            // VAT returns: the base of each rate is the net revenue at that rate, the
            // tax is that rate of it (the amounts are chosen so that no booking rounds).
            auto pruefeUst = [&](const std::vector<std::string>& ust, int von, int bis,
                                 const std::string& datei) {
                SCOPED_TRACE(datei);
                std::int64_t basis19 = 0, basis7 = 0, vst = 0;
                for (const Buchung& b : buchungen) {
                    if (b.monat < von || b.monat > bis) continue;
                    const Aufteilung a = Aufteilen(k, b);
                    const std::int64_t vz = a.erfolgskonto == b.haben ? 1 : -1;
                    if (k.ertrag.count(a.erfolgskonto))
                        (a.satz == 19 ? basis19 : basis7) += vz * a.netto;
                    else
                        vst -= vz * a.steuer;
                }
                const std::int64_t ust19 = basis19 * 19 / 100, ust7 = basis7 * 7 / 100;
                ASSERT_EQ(basis19 * 19 % 100, 0);
                ASSERT_EQ(basis7 * 7 % 100, 0);
                // a Kennzahl without turnover is left out
                const auto wert = [&](const std::string& text) {
                    return BetragDerZeile(ust, text).value_or(0);
                };
                if (*p.name) {
                    EXPECT_EQ(BetragDerZeile(ust, "Kz 81"), basis19);
                    EXPECT_EQ(BetragDerZeile(ust, "Kz 86"), basis7);
                    const auto steuer = [&](const std::string& kz) -> std::optional<std::int64_t> {
                        for (std::size_t i = 0; i + 1 < ust.size(); ++i)
                            if (ust[i].starts_with(kz)) return LetzterBetrag(ust[i + 1]);
                        return std::nullopt;
                    };
                    EXPECT_EQ(steuer("Kz 81"), ust19);
                    EXPECT_EQ(steuer("Kz 86"), ust7);
                    EXPECT_EQ(BetragDerZeile(ust, "Umsatzsteuer  "), ust19 + ust7);
                    EXPECT_EQ(wert("Kz 66"), vst);
                } else {
                    EXPECT_EQ(wert("Kz 81"), basis19);
                    EXPECT_EQ(wert("Kz 86"), basis7);
                    EXPECT_EQ(wert(k.steuerkonto.at("UV")), ust19);
                    EXPECT_EQ(wert(k.steuerkonto.at("UH")), ust7);
                    EXPECT_EQ(wert("Summe Vorsteuer"), vst);
                }
                EXPECT_EQ(wert("Kz 83"), ust19 + ust7 - vst);
            };
            if (*p.name) {
                // without a chosen period the month and the quarter of the latest booking
                const std::string name = "UST-0" + std::to_string(monat) + ".TXT";
                pruefeUst(Zeilen(Lesen(Jahr / "Ausgabe" / "USTMONAT" / name)), monat, monat, name);
                pruefeUst(Zeilen(Lesen(Jahr / "Ausgabe" / "USTQUARTAL" / "UST-Jan-Mrz.TXT")), 1, monat,
                          "UST-Jan-Mrz");
            } else {
                // the sample's own scripts stay the returns for March and the first quarter
                pruefeUst(Zeilen(Lesen(Jahr / "Ausgabe" / "SKRIPTAKTUELL" / "UST-03.TXT")), 3, 3, "UST-03");
                pruefeUst(Zeilen(Lesen(Jahr / "Ausgabe" / "Q1" / "UST-Q1.TXT")), 1, monat, "UST-Q1");
            }
        }
    }
}

// The accounts of the chart's VAT Kennzahl sets ({Kz21}, {Kz41}, {Kz43}, {Kz48}).
std::map<std::string, std::string> KennzahlKonten(const fs::path& kontenplan) {
    std::map<std::string, std::string> kz;
    static const std::regex konto(R"(^(?:[A-Z] )?(\d{4}) .*\{Kz(\d\d)[:}].*$)");
    for (const auto& z : Zeilen(Lesen(kontenplan))) {
        std::smatch m;
        if (std::regex_match(z, m, konto)) kz[m[1].str()] = m[2].str();
    }
    return kz;
}

// A quarter with revenue on every revenue account the chart marks with a rate (the
// skonto accounts with (a) aside) or with a Kennzahl set, from private use to EU
// services, spread over the three months: every Kennzahl's base is the sum of its
// accounts, and the tax of 81 and 86 is 19 and 7 per cent of that base, in the
// quarter's return and in the Rozedar return of March.
TEST_F(NeueFirma, EveryKennzahlOfAQuarterTakesEveryMarkedAccountAndItsRate) {
    for (const Plan& p : Plaene()) {
        SCOPED_TRACE(*p.name ? p.name : "Musterfirma");
        if (fs::exists(Wurzel / "baeckerei")) fs::remove_all(Wurzel / "baeckerei");
        const fs::path kontenplan =
            Anlegen(p, std::string(p.bank) + " 10.000,00 S\r\n" + p.kapital + " 10.000,00 H\r\n");
        const Kontenmerkmale k = MerkmaleLesen(kontenplan);
        const auto kz = KennzahlKonten(kontenplan);
        std::set<std::string> anders;  // (a): skonto accounts
        for (const auto& z : Zeilen(Lesen(kontenplan))) {
            static const std::regex konto(R"(^(?:[A-Z] )?(\d{4}) .*\(a\).*$)");
            std::smatch m;
            if (std::regex_match(z, m, konto)) anders.insert(m[1].str());
        }
        std::vector<Buchung> buchungen;
        std::string zeilen[3];
        int n = 0;
        std::map<std::string, std::int64_t> basis, basisMaerz;  // by Kennzahl
        std::int64_t ust19 = 0, ust7 = 0;
        for (const std::string& konto : k.ertrag) {
            const auto satz = k.satz.find(konto);
            const bool kennzahl = kz.count(konto) > 0;
            if (anders.count(konto) || (!kennzahl && (satz == k.satz.end() || satz->second == 0))) continue;
            ++n;
            const int monat = n % 3 + 1;
            const int s = satz == k.satz.end() ? 0 : satz->second;
            // net amounts whose tax needs no rounding; gross ones that split evenly
            std::int64_t betrag = 10000 * n;
            if (s > 0 && !k.netto.count(konto)) betrag = 100 * (100 + s) * n;
            Buchung b{monat, p.forderungen, konto, betrag, ""};
            buchungen.push_back(b);
            const Aufteilung a = Aufteilen(k, b);
            const std::string nr = kennzahl ? kz.at(konto) : s == 19 ? "81" : "86";
            basis[nr] += a.netto;
            if (monat == 3) basisMaerz[nr] += a.netto;
            (s == 19 ? ust19 : ust7) += a.steuer;
            zeilen[monat - 1] += Zeile(k, "AR-" + std::to_string(n),
                                       "1" + std::to_string(n % 9) + ".0" + std::to_string(monat) + ".26",
                                       "Umsatz", b, "AR-" + std::to_string(n));
        }
        ASSERT_GE(n, *p.name ? 10 : 3);
        if (*p.name) {
            // the offered charts mark private use and EU services
            EXPECT_GT(basis["21"], 0);
            EXPECT_GT(basis["41"], 0);
        }
        Schreiben(Jahr / "BUCH.TXT", "// Buchungen 2026\r\n.FI 01.TXT\r\n.FI 02.TXT\r\n.FI 03.TXT\r\n");
        for (int m = 0; m < 3; ++m) Schreiben(Jahr / ("0" + std::to_string(m + 1) + ".TXT"), zeilen[m]);
        ASSERT_NO_FATAL_FAILURE(SauberLaufen({"BUCH.TXT", "UST-QUARTAL.SKT"}));
        // the offered charts' return is that of the quarter of the latest booking, the
        // sample's of the first quarter
        const fs::path datei = *p.name ? Jahr / "Ausgabe" / "USTQUARTAL" / "UST-Jan-Mrz.TXT"
                                       : Jahr / "Ausgabe" / "Q1" / "UST-Q1.TXT";
        const std::string text = Lesen(datei);
        const auto ust = Zeilen(text);
        EXPECT_EQ(basis["81"] * 19 / 100, ust19);
        EXPECT_EQ(basis["86"] * 7 / 100, ust7);
        if (*p.name) {
            for (const auto& [nr, wert] : basis)
                EXPECT_EQ(BetragDerZeile(ust, "Kz " + nr), wert) << nr << "\n" << text;
            for (std::size_t i = 0; i + 1 < ust.size(); ++i) {
                if (ust[i].starts_with("Kz 81")) {
                    EXPECT_EQ(LetzterBetrag(ust[i + 1]), basis["81"] * 19 / 100);
                }
                if (ust[i].starts_with("Kz 86")) {
                    EXPECT_EQ(LetzterBetrag(ust[i + 1]), basis["86"] * 7 / 100);
                }
            }
        } else {
            // the sample's return lists the accounts of each Kennzahl
            std::map<std::string, std::int64_t> summe;
            for (const auto& z : ust)
                if (z.starts_with("Kz ") && z.size() > 5)
                    summe[z.substr(3, 2)] += LetzterBetrag(z).value_or(0);
            for (const auto& [nr, wert] : basis) EXPECT_EQ(summe[nr], wert) << nr << "\n" << text;
            EXPECT_EQ(BetragDerZeile(ust, k.steuerkonto.at("UV")), basis["81"] * 19 / 100);
            EXPECT_EQ(BetragDerZeile(ust, k.steuerkonto.at("UH")), basis["86"] * 7 / 100);
        }

        // The Rozedar return of the last month, March, in the complete file.
        const Lauf r = Starten({"BUCH.TXT", "UST-ROZEDAR.SMA", "/KOMPLETTDATEI"});
        ASSERT_EQ(r.status, 0) << r.ausgabe << r.fehler;
        std::map<std::string, std::int64_t> xml;
        for (const auto& e : fs::directory_iterator(Jahr / "Ausgabe")) {
            if (!e.path().filename().string().starts_with("komplettdatei")) continue;
            static const std::regex kennzahl(R"re(^  <Kennzahl nr="Kz(\d\d)">(-?\d+),(\d\d)</Kennzahl>$)re");
            for (const auto& z : Zeilen(Lesen(e.path()))) {
                std::smatch m;
                if (std::regex_match(z, m, kennzahl))
                    xml[m[1].str()] = std::stoll(m[2].str()) * 100 + std::stoll(m[3].str());
            }
        }
        for (const auto& [nr, wert] : basisMaerz) EXPECT_EQ(xml[nr], wert) << nr;
        for (const auto& [nr, wert] : xml)
            if (nr != "66" && nr != "83") {
                EXPECT_EQ(basisMaerz[nr], wert) << "Kz " << nr << " without turnover";
            }
        EXPECT_EQ(xml["83"], basisMaerz["81"] * 19 / 100 + basisMaerz["86"] * 7 / 100);
    }
}

// A freelancer keeps no balance sheet: each booking line names only the income or
// expense account and the money account marked (AutoGegkto) takes the other side. The
// E�R result is what came in less what went out, as the test sums the amounts of the
// lines: fees and private use with their VAT, expenses with their input VAT and the VAT
// paid to the tax office.
TEST_F(NeueFirma, TheEuerResultIsTheReceiptsLessTheExpenses) {
    for (const Plan& p : Plaene()) {
        if (!*p.name) continue;  // the sample firm keeps a balance sheet
        SCOPED_TRACE(p.name);
        if (fs::exists(Wurzel / "baeckerei")) fs::remove_all(Wurzel / "baeckerei");
        const fs::path kontenplan =
            Anlegen(p, std::string(p.bank) + " 5.000,00 S\r\n" + p.kapital + " 5.000,00 H\r\n");
        const Kontenmerkmale k = MerkmaleLesen(kontenplan);
        const bool prozess = std::string(p.name).starts_with("Prozess");
        const std::string privat = prozess ? "1800" : "2100", nutzung = prozess ? "8920" : "4640",
                          eu = prozess ? "8950" : "4690", telefon = prozess ? "4920" : "6805",
                          vorauszahlung = prozess ? "1780" : "3820";
        std::string zeilen;
        std::int64_t einnahmen = 0, ausgaben = 0;
        auto kurz = [&](const std::string& tag, const std::string& text, const std::string& konto,
                        std::int64_t betrag, bool einnahme) {
            zeilen += "EB " + tag + ".01.26 " + text + " :" + konto + " " + Betragstext(betrag) + "\r\n";
            // what the line moves on the bank, as the freelancer's bank statement shows it
            Buchung b{1, einnahme ? p.bank : konto, einnahme ? konto : p.bank, betrag, ""};
            const Aufteilung a = Aufteilen(k, b);
            (einnahme ? einnahmen : ausgaben) += a.netto + a.steuer;
        };
        kurz("05", "Honorar Webseite", p.erloese19, 730000, true);
        kurz("12", "Beratung EU-Kunde", eu, 400000, true);
        kurz("15",
             "Fachb\xFC"
             "cher",
             prozess ? "4940" : "6820", 10700, false);
        kurz("20",
             "Miete B\xFC"
             "ro",
             p.miete, 59500, false);
        kurz("28",
             "Kontof\xFC"
             "hrung",
             p.gebuehren, 1500, false);
        kurz("30", "Telefon", telefon, 5950, false);
        // private use of the phone: no money moves, the withdrawal is a receipt with VAT
        zeilen += "PN 31.01.26 Private Telefonnutzung " + privat + ":" + nutzung + " 30,00\r\n";
        const Aufteilung entnahme = Aufteilen(k, Buchung{1, privat, nutzung, 3000, ""});
        EXPECT_EQ(entnahme.steuer, 570);
        einnahmen += entnahme.netto + entnahme.steuer;
        // the VAT of December paid to the tax office
        zeilen += "BA 10.01.26 Umsatzsteuer Dezember " + vorauszahlung + ":" + p.bank + " 250,00\r\n";
        ausgaben += 25000;
        Schreiben(Jahr / "01.TXT", zeilen);
        ASSERT_NO_FATAL_FAILURE(SauberLaufen({"BUCH.TXT", "EUER.SKT", "GUV.SKT"}));
        const auto euer = Zeilen(Lesen(Jahr / "Ausgabe" / "EUER.TXT"));
        EXPECT_EQ(BetragDerZeile(euer, "Summe Betriebseinnahmen"), einnahmen)
            << Lesen(Jahr / "Ausgabe" / "EUER.TXT");
        EXPECT_EQ(BetragDerZeile(euer,
                                 "\xDC"
                                 "berschuss"),
                  einnahmen - ausgaben);
        // the P&L's accrual result leaves the VAT out and so differs from it
        const auto guv = Zeilen(Lesen(Jahr / "Ausgabe" / "GUV.TXT"));
        EXPECT_NE(BetragDerZeile(guv,
                                 "Jahres\xFC"
                                 "berschuss"),
                  einnahmen - ausgaben);
    }
}

}  // namespace
