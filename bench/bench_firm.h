// The generated firm of the run benchmarks: a chart of 1,006 accounts and N bookings put
// straight into the loaded journal. Each benchmark names its own temporary folder.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal.h"
#include "accounts/year/periods.h"
#include "base/frontend.h"
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "cli/initialisation.h"
#include "firm_files.h"
#include "quiet_frontend.h"

namespace bench_firma {

using namespace km;

using km::bench::Schirm;

using bench_dateien::Aufwand;
using bench_dateien::Bestand;
using bench_dateien::Ertrag;

inline std::string Kontenplan() {
    return bench_dateien::Kontengruppen("10000 Bestand 0", false);
}


inline std::filesystem::path& Verzeichnis() {
    static std::filesystem::path p;
    return p;
}

struct tAufraeumen {
    // The folder's name is made first, so that it is destroyed only after this.
    tAufraeumen() { Verzeichnis(); }
    ~tAufraeumen() {
        std::error_code ec;
        if (!Verzeichnis().empty()) std::filesystem::remove_all(Verzeichnis().parent_path(), ec);
    }
};
inline tAufraeumen aufraeumen;

// The chart loaded and N bookings put straight into the loaded journal, each class in
// date order: purchases (class A, 19 %), sales at 19 % and 7 % (class E) and transfers
// between balance accounts (class N), spread over all accounts.
inline void FirmaAnlegen(std::int64_t n, const char* BenchName) {
    BasisInitialisieren();
    Verzeichnis() = std::filesystem::temp_directory_path() /
                    (std::string(BenchName) + "-" + std::to_string(::getpid())) / "24";
    std::filesystem::create_directories(Verzeichnis());
    std::filesystem::current_path(Verzeichnis());
    std::ofstream(Verzeichnis() / "KONTPLAN", std::ios::binary) << Kontenplan();
    Bildschirm = &Schirm();
    Schirm().VerarbeitungOk = true;
    Zeitraeume.Jahresbasis = Schirm().JahrBasiscode();
    BuchungsjahrAusVerzeichnis();
    Daten3.MwstZeitraum[0].Beginn = TTMMJJZuDatum("01.01.24");
    Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.07, 1.19, 1.0};
    if (!KontenLaden()) std::fprintf(stderr, "chart failed\n");
    ZeitraumJahrInit();
    ZeitraumInit();

    tJournal& j = Journaldaten;
    j.Speicher = std::make_shared<tJournalblock>();
    j.Journal = {};
    const auto konto = [](int basis, std::int64_t x) { return KontoFinden(std::to_string(basis + x)); };
    // the class of booking i; a journal block takes each class list whole, so the
    // bookings are generated class by class
    const auto klasse = [](std::int64_t i) { return i % 4 == 0 ? 0 : i % 4 == 2 ? 1 : 3; };
    std::array<std::int32_t, 4> nummer{};
    for (int k = 0; k < 4; ++k) {
        for (std::int64_t i = 0; i < n; ++i) {
            if (klasse(i) != k) continue;
            const std::int64_t tag = i * 360 / n;  // dates rise with i
            const tDatumscode datum =
                124 * 500 + static_cast<int>(1 + tag / 30) * 32 + static_cast<int>(1 + tag % 28);
            DirGlied& b = j.Speicher->Anhaengen(j.Journal[static_cast<std::size_t>(k)]);
            b.Datum = datum;
            b.Betrag = static_cast<double>(100 + (i * 7919) % 250000) / 100.0;
            switch (i % 4) {
                case 0:
                    b.Soll = konto(40000, (i * 7) % Aufwand);
                    b.Haben = konto(10000, (i * 13) % Bestand);
                    b.Mwstart = tU::Voll;
                    break;
                case 1:
                    b.Soll = konto(10000, (i * 17) % Bestand);
                    b.Haben = konto(80000, (i * 11) % Ertrag);
                    b.Mwstart = tU::Voll;
                    break;
                case 2:
                    b.Soll = konto(10000, (i * 19) % Bestand);
                    b.Haben = konto(10000, (i * 23 + 1) % Bestand);
                    break;
                default:
                    b.Soll = konto(10000, (i * 29) % Bestand);
                    b.Haben = konto(80000, (i * 31) % Ertrag);
                    b.Mwstart = tU::Halb;
                    break;
            }
            b.Buchungsart = "ANSE"[k];
            const std::string d = DatumZuTTMMJJ(datum);
            b.TextAblegen(j.Speicher->Texte, d + " (" +
                                                 std::to_string(++nummer[static_cast<std::size_t>(k)]) +
                                                 ") B" + std::to_string(i) + "|Vorgang " + std::to_string(i) +
                                                 " Kunde " + std::to_string(i % 977));
            if (i == n - 1) Zeitraeume.LetztesBuchungsdatum = datum;
        }
    }
    j.GeladeneBuchungen = static_cast<std::int32_t>(n);
}

}  // namespace bench_firma
