// The index of the journal that the account sheets read: each account's bookings per
// class, built once per load of the journal.
#include "processing/sheets/account_sheets.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/year/periods.h"
#include "base/logic/thread_policy.h"
#include "processing/sheets/account_sheets_internal.h"

namespace km {

namespace {

// ---------------------------------------------------------------------------------
// The index of the journal

// The accounts the index lists the booking under, each once: its two sides. The
// automatic VAT accounts that can receive its VAT share are not among them: they
// would take most bookings of a busy year twice more, and a VAT account's sheet walks
// the class lists itself (KontoBetrifft).
int IndexkontenSammeln(const DirGlied& b, std::array<std::int32_t, 2>& konten) {
    int n = 0;
    auto dazu = [&](std::int32_t k) {
        if (k <= 0 || k > Konten.Kontenanzahl) return;
        if (n == 1 && konten[0] == k) return;
        konten[static_cast<std::size_t>(n++)] = k;
    };
    dazu(b.Soll);
    dazu(b.Haben);
    return n;
}

bool IndexAktuell(const tKontoblattindex& x) {
    return x.Kontenanzahl == Konten.Kontenanzahl && x.GeladeneBuchungen == Journaldaten.GeladeneBuchungen &&
           x.Koepfe == Journaldaten.Journal && x.Automatikkonten == Konten.Automatikkonten &&
           x.Speicher.lock() == Journaldaten.Speicher;
}

// The index of one class; the classes are independent of each other. With `auswahl`
// only the accounts with a nonzero byte there get their entries.
void KlassenindexBauen(tKontoblattindex& x, std::size_t k, const std::vector<std::uint8_t>* auswahl) {
    const std::int32_t n = std::max<std::int32_t>(Konten.Kontenanzahl, 0);
    std::array<std::int32_t, 2> konten{};
    auto& anfang = x.Anfang[k];
    auto& anzahl = x.Anzahl[k];
    auto& buchungen = x.Buchungen[k];
    auto& abschnitte = x.Abschnitte[k];
    anfang.assign(static_cast<std::size_t>(n) + 2, 0);
    anzahl.assign(static_cast<std::size_t>(n) + 2, 0);
    abschnitte.clear();
    // each account's place before, from which the next one's distance is kept
    std::vector<std::uint32_t> vorige(static_cast<std::size_t>(n) + 1, 0);
    const tDatumscode jahrAnfang = Zeitraeume.JahrAnfang, jahrEnde = Zeitraeume.JahrEnde;
    // the day places of a sheet's entries tell the days of such a year apart
    bool folge = jahrAnfang > 0 && jahrEnde >= jahrAnfang && jahrEnde - jahrAnfang < Tagesplaetze;
    tDatumscode vorher = jahrAnfang;
    std::uint32_t platz = 0;
    for (const DirGlied* b = Journaldaten.Journal[k]; b; ++platz) {
        if (platz == 0) abschnitte.push_back({0, b});
        folge = folge && b->Datum >= vorher && b->Datum <= jahrEnde;
        vorher = b->Datum;
        const int m = IndexkontenSammeln(*b, konten);
        for (int i = 0; i < m; ++i) {
            const auto a = static_cast<std::size_t>(konten[static_cast<std::size_t>(i)]);
            if (auswahl && (a >= auswahl->size() || !(*auswahl)[a])) continue;
            ++anzahl[a + 1];
            anfang[a + 1] += static_cast<std::uint32_t>(tIndexplaetze::Laenge(platz - vorige[a]));
            vorige[a] = platz;
        }
        const DirGlied* naechster = b->Naechster();
        if (naechster && naechster != b + 1) abschnitte.push_back({platz + 1, naechster});
        b = naechster;
    }
    x.Datumsfolge[k] = folge;
    for (std::size_t a = 1; a < anfang.size(); ++a) {
        anfang[a] += anfang[a - 1];
        anzahl[a] += anzahl[a - 1];
    }
    // the second pass fills exactly the bytes the first one counted
    buchungen.resize(anfang.back());
    std::vector<std::uint8_t*> stelle(static_cast<std::size_t>(n) + 1);
    for (std::size_t a = 0; a < stelle.size(); ++a) stelle[a] = buchungen.data() + anfang[a];
    std::fill(vorige.begin(), vorige.end(), 0);
    platz = 0;
    for (const DirGlied* b = Journaldaten.Journal[k]; b; b = b->Naechster(), ++platz) {
        const int m = IndexkontenSammeln(*b, konten);
        for (int i = 0; i < m; ++i) {
            const auto a = static_cast<std::size_t>(konten[static_cast<std::size_t>(i)]);
            if (auswahl && (a >= auswahl->size() || !(*auswahl)[a])) continue;
            stelle[a] = tIndexplaetze::Schreiben(stelle[a], platz - vorige[a]);
            vorige[a] = platz;
        }
    }
}

// With `threads` above 1 the classes are indexed side by side; the caller waits.
void IndexBauen(tKontoblattindex& x, unsigned threads, const std::vector<std::uint8_t>* auswahl = nullptr) {
    std::vector<std::thread> helfer;
    std::size_t k = 0;
    threads = std::min(threads, NutzbareProzessoren());
    if (threads > 1) {
        try {
            for (; k + 1 < static_cast<std::size_t>(BuchungsartenAnzahl) && helfer.size() + 1 < threads; ++k)
                helfer.emplace_back([&x, k, auswahl] {
                    const tFadenzaehlung zaehlung(tFadenart::Nebenarbeit);
                    KlassenindexBauen(x, k, auswahl);
                });
        } catch (const std::system_error&) {
            // no thread to be had: the rest is built here
        }
    }
    for (; k < static_cast<std::size_t>(BuchungsartenAnzahl); ++k) KlassenindexBauen(x, k, auswahl);
    for (std::thread& t : helfer) t.join();
    x.Speicher = Journaldaten.Speicher;
    x.Koepfe = Journaldaten.Journal;
    x.GeladeneBuchungen = Journaldaten.GeladeneBuchungen;
    x.Kontenanzahl = Konten.Kontenanzahl;
    x.Automatikkonten = Konten.Automatikkonten;
    x.JahrAnfang = Zeitraeume.JahrAnfang;
    x.JahrEnde = Zeitraeume.JahrEnde;
}

}  // namespace

const tKontoblattindex& KontoblattindexAktuell(unsigned threads) {
    tKontoblattindex& x = Kontoblaetter.Index;
    if (!IndexAktuell(x)) IndexBauen(x, threads);
    return x;
}

void TeilindexBauen(tKontoblattindex& x, const std::vector<std::uint8_t>& auswahl, unsigned threads) {
    IndexBauen(x, threads, &auswahl);
}

}  // namespace km
