// The small generated firm of the speed table: the chart a new user starts with (19
// accounts: cash, bank, receivables and payables, the VAT accounts, equity, a few
// expense and income accounts), no list accounts, cost centres or statistics, and N
// booking lines in the same twelve monthly files, BUCH.TXT and script as the bench firm.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "firm_files.h"

namespace bench_klein {

inline std::string Kontenplan() {
    // Windows-1252 text: \xe4 is a-umlaut, \xf6 o-umlaut, \xfc u-umlaut
    return std::string("// Kontenplan einer neuen Firma\r\n"
           "***Firma\r\nNeue Firma GmbH\r\n"
           "***Mehrwertsteuer [Stichtag TTMMJJ;voll;halb;sonder]\r\n01.01.07;1.07;1.19;1.00\r\n"
           "***Standardwert Mehrwertsteuer\r\nVoll 19 %\r\nHalb 7 %\r\n"
           "***Steuernr\r\n123/456/78901\r\n"
           "***Interpretation Mehrwertsteuer\r\nrelativ\r\n"
           "***Platz f\xfcr die Buchungstexte in den zweiseitigen Konten\r\n40\r\n"
           "***Anzahl der Stellen f\xfcr die Geldbetr\xe4ge\r\n12\r\n"
           "***Anfang der Konten-Dateien\r\nNeue Firma GmbH - Kontenbl\xe4tter [JAHR]\r\n"
           "***Anfang der Konten\r\nNeue Firma GmbH\r\n"
           "***Ausgabepfad\r\nAusgabe\r\n"
           "***Bestandskonten des Anlageverm\xf6gens\r\n"
           "0420 Technische Anlagen\r\n") +
           bench_dateien::UmsatzsteuerUndEigenkapital +
           "***Bestandskonten Umlaufverm\xf6gen bzw. Verbindlichkeiten\r\n"
           "1000 Kasse\r\n"
           "1200 Bank\r\n"
           "1400 Forderungen\r\n"
           "1600 Verbindlichkeiten\r\n"
           "***Aufwandskonten\r\n"
           "4100 L\xf6hne (v)\r\n"
           "4200 Miete (v)\r\n"
           "4400 B\xfcrobedarf (v)\r\n"
           "4600 Werbung (v)\r\n"
           "4900 Sonstiger Aufwand (v)\r\n"
           "***Ertragskonten\r\n"
           "8100 Erl\xf6se 7% (h)\r\n"
           "8400 Erl\xf6se 19% (v)\r\n"
           "8900 Sonstige Ertr\xe4ge (v)\r\n";
}

inline std::string Anfangsbestaende() {
    return "Anfangsbest\xe4nde zum 01.01.2024\r\n"
           "1000 500,00 S\r\n"
           "1200 10.000,00 S\r\n"
           "0800 10.500,00 H\r\n";
}

constexpr std::array<int, 4> Bestandskonten{1000, 1200, 1400, 1600};
constexpr std::array<int, 5> Aufwandskonten{4100, 4200, 4400, 4600, 4900};
constexpr std::array<int, 3> Ertragskonten{8100, 8400, 8900};

// One booking line i of n: purchases, sales at both VAT rates and transfers between the
// balance accounts; the dates rise with i through the year.
inline std::string Buchungszeile(std::int64_t i, std::int64_t n, int monat) {
    const int tag = 1 + static_cast<int>((i * 28 * 12 / n) % 28);
    const std::int64_t cent = 100 + (i * 7919) % 250000;
    char datum[16];
    std::snprintf(datum, sizeof datum, "%02d.%02d.24", tag, monat);
    const auto b = [](std::int64_t k) { return std::to_string(Bestandskonten[static_cast<std::size_t>(k % 4)]); };
    std::string paar;
    switch (i % 4) {
        case 0:
            paar = std::to_string(Aufwandskonten[static_cast<std::size_t>((i * 7) % 5)]) + ":" + b(i * 13);
            break;
        case 1:
            paar = b(i * 17) + ":" + std::to_string(Ertragskonten[static_cast<std::size_t>((i / 4) % 3)]);
            break;
        case 2:
            paar = b(i * 29) + ":8100";
            break;
        default:  // the second account differs from the first by 1 to 3 places
            paar = b(i) + ":" + b(i + 1 + (i / 4) % 3);
            break;
    }
    return "B" + std::to_string(i) + " " + datum + " Vorgang " + std::to_string(i) + " Kunde " +
           std::to_string(i % 977) + " " + paar + " " + bench_dateien::Betrag(cent) + "\r\n";
}

// Writes the firm; returns the year directory.
inline std::filesystem::path FirmaSchreiben(const std::filesystem::path& firma, std::int64_t n) {
    const auto jahr = firma / "24";
    std::filesystem::create_directories(jahr);
    bench_dateien::Schreiben(jahr / "KONTPLAN", Kontenplan());
    bench_dateien::Schreiben(jahr / "AB.TXT", Anfangsbestaende());
    bench_dateien::Schreiben(jahr / "KONTEN.SKT", bench_dateien::Skript());
    bench_dateien::Monatsdateien(jahr, n, "// Buchungen der neuen Firma\r\n", Buchungszeile);
    return jahr;
}

}  // namespace bench_klein
