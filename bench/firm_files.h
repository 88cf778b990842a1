// A generated firm on disk for the run benchmarks: the year directory "24" with a chart
// of 1,010 accounts in all groups the booking classes need, opening balances, cost
// centres, twelve monthly booking files of N lines in all four booking classes (VAT
// letters, list-account items and cost centres on some lines), BUCH.TXT including
// them, and a script writing the account sheets of all accounts into one file and a
// balance list.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench_dateien {

constexpr int Bestand = 500, Aufwand = 250, Ertrag = 250, Statistik = 4, Kostenstellen = 10;

inline void Schreiben(const std::filesystem::path& datei, const std::string& inhalt) {
    std::ofstream(datei, std::ios::binary) << inhalt;
}

// "1.234,56" from a cent count.
inline std::string Betrag(std::int64_t cent) {
    std::string ganz = std::to_string(cent / 100);
    std::string s;
    for (std::size_t i = 0; i < ganz.size(); ++i) {
        if (i > 0 && (ganz.size() - i) % 3 == 0) s += '.';
        s += ganz[i];
    }
    char rest[8];
    std::snprintf(rest, sizeof rest, ",%02d", static_cast<int>(cent % 100));
    return s + rest;
}

// The VAT and equity accounts every generated firm's chart has.
inline constexpr const char* UmsatzsteuerUndEigenkapital =
    "***Bestandskonten Umsatzsteuer\r\n"
    "1571 Vorsteuer 7% (AutoVstH)\r\n"
    "1576 Vorsteuer 19% (AutoVstV)\r\n"
    "1771 Umsatzsteuer 7% (AutoUstH)\r\n"
    "1776 Umsatzsteuer 19% (AutoUstV)\r\n"
    "***Bestandskonten des Eigenkapitals\r\n"
    "0800 Kapital\r\n"
    "0860 Gewinnvortrag (AutoGV)\r\n";

// The groups of balance, VAT, equity, expense and income accounts of the generated
// firms: Bestand accounts 10000 on (the first as given), expense accounts 40000 on and
// income accounts 80000 on, every fifth of those at half VAT when asked.
inline std::string Kontengruppen(const std::string& erstesBestandskonto, bool halbeErtragskonten) {
    std::string t = std::string(UmsatzsteuerUndEigenkapital) +
                    "***Bestandskonten Umlaufverm\xf6gen bzw. Verbindlichkeiten\r\n" + erstesBestandskonto + "\r\n";
    for (int i = 1; i < Bestand; ++i) t += std::to_string(10000 + i) + " Bestand " + std::to_string(i) + "\r\n";
    t += "***Aufwandskonten\r\n";
    for (int i = 0; i < Aufwand; ++i) t += std::to_string(40000 + i) + " Aufwand " + std::to_string(i) + " (v)\r\n";
    t += "***Ertragskonten\r\n";
    for (int i = 0; i < Ertrag; ++i)
        t += std::to_string(80000 + i) + " Ertrag " + std::to_string(i) +
             (halbeErtragskonten && i % 5 == 0 ? " (h)\r\n" : " (v)\r\n");
    return t;
}

inline std::string Kontenplan() {
    // Windows-1252 text: \xe4 is a-umlaut, \xf6 o-umlaut
    std::string t =
        "// Kontenplan der Benchmark-Firma\r\n"
        "***Firma\r\nBenchmark GmbH\r\n"
        "***Mehrwertsteuer [Stichtag TTMMJJ;voll;halb;sonder]\r\n01.01.07;1.07;1.19;1.00\r\n"
        "***Standardwert Mehrwertsteuer\r\nVoll 19 %\r\nHalb 7 %\r\n"
        "***Steuernr\r\n123/456/78901\r\n"
        "***Interpretation Mehrwertsteuer\r\nrelativ\r\n"
        "***Platz f\xfcr die Buchungstexte in den zweiseitigen Konten\r\n40\r\n"
        "***Anzahl der Stellen f\xfcr die Geldbetr\xe4ge\r\n12\r\n"
        "***Anfang der Konten-Dateien\r\nBenchmark GmbH - Kontenbl\xe4tter [JAHR]\r\n"
        "***Anfang der Konten\r\nBenchmark GmbH\r\n"
        "***Ausgabepfad\r\nAusgabe\r\n"
        "***BELEGNUMMER AUS\r\n"
        "***Bestandskonten des Anlageverm\xf6gens\r\n"
        "0420 Technische Anlagen\r\n";
    t += Kontengruppen("F 10000 Forderungen (Liste)", true);
    t += "***Statistische Konten\r\n";
    for (int i = 0; i < Statistik; ++i) t += std::to_string(90000 + i) + " Statistik " + std::to_string(i) + "\r\n";
    return t;
}

inline std::string Anfangsbestaende() {
    std::string t = "Anfangsbest\xe4nde zum 01.01.2024\r\n";
    std::int64_t summe = 0;
    t += "10000 5.950,00 S\r\n";
    summe += 595000;
    for (int i = 1; i < Bestand; i += 7) {
        const std::int64_t cent = 100000 + i * 1234;
        t += std::to_string(10000 + i) + " " + Betrag(cent) + " S\r\n";
        summe += cent;
    }
    t += "0800 " + Betrag(summe) + " H\r\n";
    return t;
}

// The list account holds one item from the year before.
inline std::string Gegenstaende() {
    return "Gegenst\xe4nde der Listenkonten zum 01.01.2024\r\n"
           "Konto F 10000 Forderungen\r\n"
           "18.11.23     1,000      5.950,00   R-VORJAHR\r\n";
}

inline std::string Positionen() {
    std::string t =
        "$ SIND Kostenstellen\r\n"
        "$ ZUL\xc4SSIG BEI AUFWANDSKONTEN\r\n";
    for (int i = 0; i < Kostenstellen; ++i) t += "$KST" + std::to_string(i) + " 0,00 0,00\r\n";
    return t;
}

// Account sheets of all accounts into one file, and a balance list.
inline std::string Skript() {
    return "***DATEI KONTEN.TXT\r\n"
           "***ALLE KONTEN\r\n"
           "[KONTO]\r\n"
           "***DATEI SALDEN.TXT\r\n"
           "***ALLE KONTEN\r\n"
           "[KNUM]   [TEXT]                         [SALDO SH]         \r\n";
}

// One booking line i of n; the dates rise with i through the year.
inline std::string Buchungszeile(std::int64_t i, std::int64_t n, int monat) {
    const int tag = 1 + static_cast<int>((i * 28 * 12 / n) % 28);
    const std::int64_t cent = 100 + (i * 7919) % 250000;
    char datum[16];
    std::snprintf(datum, sizeof datum, "%02d.%02d.24", tag, monat);
    const std::string beleg = "B" + std::to_string(i);
    const std::string text = " Vorgang " + std::to_string(i) + " Kunde " + std::to_string(i % 977);
    std::string paar, zusatz, buchstaben;
    switch (i % 8) {
        case 0:  // purchase, full VAT from the account; some with a cost centre
        case 4:
            paar = std::to_string(40000 + (i * 7) % Aufwand) + ":" + std::to_string(10001 + (i * 13) % (Bestand - 1));
            if (i % 3 == 0) zusatz = " $KST" + std::to_string(i % Kostenstellen);
            break;
        case 1:  // sale, VAT as the account says
            paar = std::to_string(10001 + (i * 17) % (Bestand - 1)) + ":" + std::to_string(80000 + (i * 11) % Ertrag);
            break;
        case 5:  // sale at half VAT by letter
            paar = std::to_string(10001 + (i * 29) % (Bestand - 1)) + ":" + std::to_string(80000 + (i * 31) % Ertrag);
            buchstaben = " h";
            break;
        case 2:  // transfer between balance accounts
        case 6:
            paar = std::to_string(10001 + (i * 19) % (Bestand - 1)) + ":" +
                   std::to_string(10001 + (i * 23 + 1) % (Bestand - 1));
            break;
        case 3:  // sale on account: an item of the list account
            paar = "10000:" + std::to_string(80000 + (i * 37) % Ertrag);
            zusatz = " [R" + std::to_string(i) + "]";
            buchstaben = " b";
            break;
        default:  // statistics
            paar = std::to_string(90000 + i % Statistik) + ":" + std::to_string(90000 + (i + 1) % Statistik);
            break;
    }
    if (paar.size() > 11 && paar.compare(0, 5, paar, 6, 5) == 0) paar = paar.substr(0, 6) + "10002";
    return beleg + " " + datum + text + zusatz + " " + paar + buchstaben + " " + Betrag(cent) + "\r\n";
}

// The twelve monthly booking files with n lines in all, line i of month m from
// zeile(i, n, m), and BUCH.TXT naming them after its comment line.
template <class tZeile>
inline void Monatsdateien(const std::filesystem::path& jahr, std::int64_t n, const std::string& kopf, tZeile zeile) {
    std::string buch = kopf;
    std::int64_t i = 0;
    for (int monat = 1; monat <= 12; ++monat) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.TXT", monat);
        buch += std::string(".FI ") + name + "\r\n";
        std::ofstream aus(jahr / name, std::ios::binary);
        std::string block;
        const std::int64_t ende = n * monat / 12;
        for (; i < ende; ++i) {
            block += zeile(i, n, monat);
            if (block.size() > (1u << 20)) {
                aus << block;
                block.clear();
            }
        }
        aus << block;
    }
    Schreiben(jahr / "BUCH.TXT", buch);
}

// One booking line i of n equal ones, as a payroll or a cash register writes them: the
// same date, accounts, amount and text, only the document number differs.
inline std::string GleicheBuchungszeile(std::int64_t i, std::int64_t, int) {
    return "G" + std::to_string(i) + " 15.06.24 Test Buero 40000:10001 1,00\r\n";
}

// The kinds of the bench firm: its own booking lines; n equal bookings; or its own
// lines with the processing log on and every booking file naming its code page in its
// first line, as a firm that logs daily and writes its files under Windows has them.
enum class tFirmenart { Eigen, Gleich, Protokoll };

// Writes the firm; returns the year directory.
inline std::filesystem::path FirmaSchreiben(const std::filesystem::path& firma, std::int64_t n,
                                            tFirmenart art = tFirmenart::Eigen) {
    const auto jahr = firma / "24";
    std::filesystem::create_directories(jahr);
    std::string kontenplan = Kontenplan();
    if (art == tFirmenart::Protokoll)
        kontenplan += "***Protokoll\r\nt\xe4glich\r\nKommentar mit Dateinamen\r\n"
                      "Protokolliert werden: Kontplan Buchungen AB Skript\r\n";
    Schreiben(jahr / "KONTPLAN", kontenplan);
    Schreiben(jahr / "AB.TXT", Anfangsbestaende());
    Schreiben(jahr / "Position.txt", Positionen());
    Schreiben(jahr / "ABLISTE.TXT", Gegenstaende());
    Schreiben(jahr / "KONTEN.SKT", Skript());
    if (art == tFirmenart::Gleich)
        Monatsdateien(jahr, n, "// gleiche Buchungen\r\n", GleicheBuchungszeile);
    else if (art == tFirmenart::Protokoll)
        Monatsdateien(jahr, n, ".WIN\r\n// Buchungen der Benchmark-Firma\r\n",
                      [](std::int64_t i, std::int64_t n, int monat) {
                          // the code page in the first line of every month's file
                          return (i == n * (monat - 1) / 12 ? std::string(".WIN\r\n") : std::string()) +
                                 Buchungszeile(i, n, monat);
                      });
    else
        Monatsdateien(jahr, n, "// Buchungen der Benchmark-Firma\r\n", Buchungszeile);
    return jahr;
}

}  // namespace bench_dateien
