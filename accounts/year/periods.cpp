/*
 * Keeps the date ranges of a run and converts between packed date codes and day numbers. Periods
 * are found by name in one shared table; looking up a reserved name such as SITZUNG first
 * recomputes its entry from the current state. ZeitraumInit settles the business year before it
 * takes over that range as the selected period. The booking year and the texts and codes for today
 * are stored in the same shared state, with the current time coming from one replaceable clock.
 */
#include "accounts/year/periods.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "accounts/year/filing_period_kind.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"
#include "base/files/output_files.h"
#include "base/text/text_basics.h"

namespace km {

// Indexed by Daten.Sitzungsperiode, so the order has to match the cases 1 to 7 in
// SitzungszeitraumBerechnen.
const std::array<std::string, 8> Sitzungsperiodennamen = {
    std::string(),
    std::string("wöchentlich"_cp),
    std::string("zweiwöchentlich"_cp),
    std::string("monatlich"_cp),
    std::string("zweimonatlich"_cp),
    std::string("vierteljährlich"_cp),
    std::string("halbjährlich"_cp),
    std::string("jährlich"_cp),
};

void ZeitraeumeInitialisieren() {
    Zeitraeume = tZeitraeume{};
    // Every real date code is smaller than this start value, so a search for the earliest date can
    // begin with it.
    Zeitraeume.ErstesBuchungsdatum = std::numeric_limits<std::int32_t>::max();
}

namespace {


void ZiffernVerbergen(std::string& text) {
    for (char& c : text)
        if (c >= '0' && c <= '9') c = 'X';
}

}  // namespace

tZeitpunkt JetztLesen() {
    // A clock set here replaces the system time for everything that reads the time through this
    // function.
    if (Zeitraeume.Uhr) return Zeitraeume.Uhr();
    using namespace std::chrono;
    const auto jetzt = system_clock::now();
    const std::time_t sekunden = system_clock::to_time_t(jetzt);
    std::tm ortszeit{};
    localtime_r(&sekunden, &ortszeit);
    const auto ms = duration_cast<milliseconds>(jetzt.time_since_epoch()).count() % 1000;
    tZeitpunkt z;
    z.Jahr = ortszeit.tm_year + 1900;
    z.Monat = ortszeit.tm_mon + 1;
    z.Tag = ortszeit.tm_mday;
    z.Stunde = ortszeit.tm_hour;
    z.Minute = ortszeit.tm_min;
    z.Sekunde = ortszeit.tm_sec;
    // The remainder is negative for times before 1970: -1 ms becomes 999.
    z.Millisekunde = static_cast<std::int32_t>(ms < 0 ? ms + 1000 : ms);
    return z;
}

// Counts days from 1 January 1970, so code 35033 gives 0. The code has to be a real date, since
// nothing is checked here; the callers test it with DatumscodeGueltig or pass 1 January.
std::int64_t DatumscodeZuTagnummer(tDatumscode code) {
    using namespace std::chrono;
    const int jahr = 1900 + code / 500;
    const unsigned monat = static_cast<unsigned>((code % 500) / 32);
    const unsigned tag = static_cast<unsigned>(code % 500 % 32);
    return sys_days(year{jahr} / month{monat} / day{tag}).time_since_epoch().count();
}

// The inverse of DatumscodeZuTagnummer: day 31 gives 1 February 1970, 70 * 500 + 2 * 32 + 1 =
// 35065. Date codes have gaps between months, so adding days is done on day numbers.
tDatumscode TagnummerZuDatumscode(std::int64_t tagnummer) {
    using namespace std::chrono;
    const year_month_day d{sys_days(days(tagnummer))};
    return (static_cast<int>(d.year()) - 1900) * 500 +
           static_cast<int>(static_cast<unsigned>(d.month())) * 32 +
           static_cast<int>(static_cast<unsigned>(d.day()));
}

std::int32_t ZeitraumNummer(const std::string& name) {
    // Free table entries have an empty name, so an empty search name would otherwise match one of
    // them.
    if (name.empty()) return -1;
    const std::string gross = InGrossbuchstaben(name);
    // USTMONAT and USTQUARTAL: the month and the quarter of the VAT return whatever the
    // firm files, so that a monthly and a quarterly script both follow the period
    // chosen for the run.
    if (gross == "USTVORANMELDUNG" || gross == "USTMONAT" || gross == "USTQUARTAL") {
        // The kind has to be set before the callback runs and goes back to -1 afterwards, so that
        // a later computation without such a request does not inherit month or quarter.
        UstZeitraumartAngefragt = gross == "USTMONAT" ? 0 : gross == "USTQUARTAL" ? 1 : -1;
        if (Zeitraeume.VoranmeldungszeitraumBerechnen)
            Zeitraeume.VoranmeldungszeitraumBerechnen(ZeitraumUstVoranmeldung);
        UstZeitraumartAngefragt = -1;
        return ZeitraumUstVoranmeldung;
    }
    if (gross == "LSTVORANMELDUNG") {
        if (Zeitraeume.VoranmeldungszeitraumBerechnen)
            Zeitraeume.VoranmeldungszeitraumBerechnen(ZeitraumLstVoranmeldung);
        return ZeitraumLstVoranmeldung;
    }
    if (gross == "SITZUNG") {
        SitzungszeitraumBerechnen();
        return ZeitraumSitzung;
    }
    if (gross == "SKRIPTAKTUELL") return ZeitraumSkriptaktuell;
    // Reserved names above are matched in any case, but table names only exactly as written.
    for (int i = 0; i <= ZeitraumSitzung; ++i)
        if (Zeitraeume.Zeitraumtabelle[i].Name == name) return i;
    return -1;
}

bool ZeitraumJahrInit() {
    LogZeileSchreiben("ZeitraumJahrInit");
    auto& tabelle = Zeitraeume.Zeitraumtabelle;
    std::int32_t i = ZeitraumNummer("Jahr");
    if (i < 0) {
        // Only the user's entries are free to take: an entry among the reserved ones
        // would be overwritten by the system and could not be found again by name, so
        // every run would use up a further entry.
        for (int k = ZeitraumSkriptaktuell - 1; k >= 1; --k) {
            if (tabelle[k].Name.empty()) {
                tabelle[k].Name = "Jahr";
                // 33 is 1 January (1 * 32 + 1) and 415 is 31 December (12 * 32 + 31), both without
                // a year.
                tabelle[k].Anfang = 33;
                tabelle[k].Ende = 415;
                i = k;
                break;
            }
        }
    }
    if (i < 0) {
        if (Bildschirm)
            Bildschirm->ZeileZeigen(std::string("Fehler: zu viele Zeiträume definiert."_cp), true);
        return false;
    }
    // Days of the year get the year base; an entry that already holds absolute dates
    // keeps them.
    auto absolut = [](std::int32_t code) { return code < 500 ? code + Zeitraeume.Jahresbasis : code; };
    Zeitraeume.JahrAnfang = absolut(tabelle[i].Anfang);
    Zeitraeume.JahrEnde = absolut(tabelle[i].Ende);
    // A business year may cross the turn of the year. With a base of 62000, 1 July (225) to 30
    // June (222) gives 62225 and 62222; adding 500 moves the end to 62722, 30 June of the next
    // year.
    if (Zeitraeume.JahrEnde < Zeitraeume.JahrAnfang) Zeitraeume.JahrEnde += 500;
    return true;
}

bool ZeitraumInit() {
    LogZeileSchreiben("ZeitraumInit");
    if (!ZeitraumJahrInit()) return false;
    Zeitraeume.ZeitraumAnfang = Zeitraeume.JahrAnfang;
    Zeitraeume.ZeitraumEnde = Zeitraeume.JahrEnde;
    Zeitraeume.ZeitraumName = "Jahr";
    Ausgabe.AusgabeZeitraumName.clear();
    Ausgabe.GanzesJahr = true;
    Zeitraeume.AnzahlMwst.fill(0);
    LogZeileSchreiben(std::string("AnzahlMwst zurücksetzen 1"_cp));
    Zeitraeume.SitzungszeitraumName = "SITZUNG";
    // The look-up also computes the session entry from the last booking date known at this moment;
    // a later look-up by name computes it again.
    Zeitraeume.SitzungszeitraumIndex = ZeitraumNummer(Zeitraeume.SitzungszeitraumName);
    return true;
}

void SitzungszeitraumBerechnen() {
    auto& eintrag = Zeitraeume.Zeitraumtabelle[ZeitraumSitzung];
    eintrag.Name = "SITZUNG";
    const tDatumscode d = Zeitraeume.LetztesBuchungsdatum;
    // Without a last booking date the entry is emptied, so that no range from an earlier call
    // remains.
    if (d == 0) {
        eintrag.Anfang = 0;
        eintrag.Ende = 0;
        return;
    }
    const std::int32_t y = d / 500;
    const std::int32_t m = (d % 500) / 32;
    const std::int32_t t = d % 500 % 32;
    const std::int32_t jahr = 1900 + y;
    const int periode = Daten.Sitzungsperiode;
    switch (periode) {
        case 1:
        case 2: {
            // An invalid date leaves the entry's previous range in place, as does a period setting
            // outside 1 to 7.
            if (!DatumscodeGueltig(d)) return;
            using namespace std::chrono;
            const std::int32_t n = periode;
            const weekday w{
                sys_days(year{jahr} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(t)})};
            std::int32_t rest = 0;
            std::int32_t k =
                KalenderwocheBerechnen(jahr, m, t, static_cast<std::int32_t>(w.iso_encoding()), rest);
            if (rest < 0) {
                // A day before the year's first Monday: it belongs to the week that ends
                // on the Sunday before that Monday, counted as week 0.
                rest += 7;
                k = 0;
            }
            // Rounds towards minus infinity, which week 0 needs. For two-week periods, k = 0 gives
            // p = 0 and weeks -1 to 0; plain division would give p = 1 and put the day into weeks
            // 1 to 2. Week 5 gives p = 3, weeks 5 to 6.
            auto abgerundet = [](std::int32_t a, std::int32_t b) {
                return a >= 0 ? a / b : -((-a + b - 1) / b);
            };
            const std::int32_t p = abgerundet(k - 1, n) + 1;
            const std::int32_t erste = (p - 1) * n + 1;
            const std::int32_t letzte = p * n;
            // Code y * 500 + 33 is 1 January, and rest days later comes the Monday of week 1.
            // Working in day numbers lets the range run into the neighbouring year.
            const std::int64_t montag = DatumscodeZuTagnummer(y * 500 + 33) + rest;
            eintrag.Anfang = TagnummerZuDatumscode(montag + 7 * (erste - 1));
            eintrag.Ende = TagnummerZuDatumscode(montag + 7 * (letzte - 1) + 6);
            break;
        }
        case 3:
        case 4:
        case 5:
        case 6: {
            static constexpr std::int32_t laengen[] = {1, 2, 3, 6};
            const std::int32_t n = laengen[periode - 3];
            // b is the last month of the block that contains m. For August and quarters, 3 * (7 /
            // 3) + 3 = 9, so the period runs from 1 July to 30 September.
            const std::int32_t b = n * ((m - 1) / n) + n;
            eintrag.Anfang = y * 500 + (b - n + 1) * 32 + 1;
            eintrag.Ende = y * 500 + b * 32 + TageImMonat(b, jahr);
            break;
        }
        case 7:
            eintrag.Anfang = y * 500 + 33;
            eintrag.Ende = y * 500 + 415;
            break;
        default:
            break;
    }
}

std::int32_t ZeitraumTage() {
    const tDatumscode a = Zeitraeume.ZeitraumAnfang;
    const tDatumscode e = Zeitraeume.ZeitraumEnde;
    if (!DatumscodeGueltig(a) || !DatumscodeGueltig(e)) return 0;
    // Both ends count: 1 to 31 January is a difference of 30 and gives 31 days.
    return static_cast<std::int32_t>(DatumscodeZuTagnummer(e) - DatumscodeZuTagnummer(a) + 1);
}

std::int32_t BuchungsjahrAusVerzeichnis() {
    std::string verzeichnis = AktuellesVerzeichnisErmitteln();
    if (!verzeichnis.empty() && verzeichnis.back() == '/') verzeichnis.pop_back();
    // Only the last two characters count, so directories ending in "24" and in "2024" both lead to
    // 2024.
    const std::string letzte =
        verzeichnis.size() >= 2 ? verzeichnis.substr(verzeichnis.size() - 2) : verzeichnis;
    if (letzte.size() != 2 || !IstZiffer(letzte[0]) || !IstZiffer(letzte[1])) {
        // No two-digit year: leave no year rather than invent one.
        Zeitraeume.BuchungsjahrText.clear();
        Zeitraeume.Buchungsjahr = 0;
        return 0;
    }
    return BuchungsjahrSetzen(letzte);
}

std::int32_t BuchungsjahrSetzen(const std::string& zweistellig) {
    // Compares as text, which orders correctly only for exactly two digits: "80" becomes 1980,
    // "79" becomes 2079.
    Zeitraeume.BuchungsjahrText = (zweistellig > "79" ? "19" : "20") + zweistellig;
    Zeitraeume.Buchungsjahr = std::atoi(Zeitraeume.BuchungsjahrText.c_str());
    return Zeitraeume.Buchungsjahr;
}

// Besides returning the stamp, refreshes today's year, short date, date code and the end of the
// previous month. The separator passed in therefore also shapes HeuteKurz.
std::string Datumsstempel(char trenner) {
    const tZeitpunkt jetzt = JetztLesen();
    const std::int32_t j = jetzt.Jahr, m = jetzt.Monat, t = jetzt.Tag;
    Zeitraeume.HeuteJahr = j;
    std::string jahr = std::to_string(j);
    while (jahr.size() < 4) jahr.insert(jahr.begin(), '0');
    std::string text = Zweistellig(t) + trenner + Zweistellig(m) + trenner + jahr;
    Zeitraeume.HeuteKurz = Zweistellig(t) + trenner + Zweistellig(m) + trenner + jahr.substr(jahr.size() - 2);
    Zeitraeume.HeuteDatumscode = (j - 1900) * 500 + m * 32 + t;
    // In March 2024 this is 62000 + 2 * 32 + 29 = 62093; in January it is 31 December of the year
    // before, hence 1901.
    Zeitraeume.VormonatsEnde =
        m > 1 ? (j - 1900) * 500 + (m - 1) * 32 + TageImMonat(m - 1, j) : (j - 1901) * 500 + 415;
    // Only the two texts are masked; the date codes keep their real values for calculations.
    if (Zeitraeume.Komplettdatei) {
        ZiffernVerbergen(text);
        ZiffernVerbergen(Zeitraeume.HeuteKurz);
    }
    return text;
}

void TagesdatumSetzen() {
    Zeitraeume.HeuteText = Datumsstempel('.');
}

}  // namespace km
