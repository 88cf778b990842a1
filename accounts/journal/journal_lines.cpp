#include "accounts/journal/journal_lines.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "base/logic/thread_policy.h"
#include "accounts/journal/journal_store.h"
#include "base/files/processing_log.h"
#include "base/settings/firm_settings.h"
#include "base/text/date_codes.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

// The date code of a text DatumBewerten accepts ("TT.MM.JJ"), as TTMMJJZuDatum gives
// it; the code's five hundreds are the year after 1900 (tJournalzeile::Jahr).
tDatumscode DatumLesen(std::string_view z) {
    const auto zwei = [z](std::size_t i) { return (z[i] - '0') * 10 + (z[i + 1] - '0'); };
    std::int32_t jj = zwei(6);
    if (jj < 80) jj += 100;
    return jj * 500 + zwei(3) * 32 + zwei(0);
}

// `ende` moved back over the blanks before it, not below `grenze`. The journal writer
// pads a booking text with blanks up to the column of the pair, mostly some fifty of
// them: they are passed eight at a time.
std::size_t LeerzeichenZurueck(std::string_view z, std::size_t ende, std::size_t grenze = 0) {
    constexpr std::uint64_t achtLeerzeichen = 0x2020202020202020ull;
    while (ende >= grenze + 8) {
        std::uint64_t w;
        std::memcpy(&w, z.data() + ende - 8, sizeof w);
        if (w != achtLeerzeichen) break;
        ende -= 8;
    }
    while (ende > grenze && z[ende - 1] == ' ') --ende;
    return ende;
}

}  // namespace

// The journal writes every amount as digits with thousands dots, a comma and two
// decimals. That form is read here straight to cents, without the copies and the
// general number parser of BetragLesen; any other text goes to BetragLesen and its
// messages. Cents below 2^53 are exact and one division rounds once, so the value is
// the same double that reading the decimal text gives.
bool JournalbetragLesen(std::string_view t, double& wert) {
    std::int64_t cent = 0;
    if (!JournalcentLesen(t, cent)) return false;
    wert = static_cast<double>(cent) / 100.0;
    return true;
}

bool JournalcentLesen(std::string_view t, std::int64_t& gelesen) {
    const std::size_t n = t.size();
    if (n < 4 || t[n - 3] != ',' || !IstZiffer(t[0])) return false;
    const std::size_t komma = n - 3;
    std::int64_t cent = 0;
    int ziffern = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = t[i];
        if (IstZiffer(c)) {
            if (++ziffern > 15) return false;
            cent = cent * 10 + (c - '0');
        } else if (!(i == komma || (c == '.' && i < komma && (komma - i) % 4 == 0))) {
            return false;
        }
    }
    gelesen = cent;
    return true;
}

std::int32_t JournalLaufnummer(std::string_view zeile) {
    const std::size_t zu = zeile.find(')');
    const std::size_t ende = zu == std::string_view::npos ? zeile.size() : zu;
    if (ende <= 10) return 0;
    std::size_t a = 10;
    while (a < ende && zeile[a] == ' ') ++a;
    std::size_t e = ende;
    while (e > a && zeile[e - 1] == ' ') --e;
    std::int32_t nummer = 0;
    const auto [p, ec] = std::from_chars(zeile.data() + a, zeile.data() + e, nummer);
    return (ec == std::errc() && p == zeile.data() + e) ? nummer : 0;
}

std::string_view AltzeilenText(std::string_view zeile, std::int32_t paarposition) {
    const std::size_t zu = zeile.find(')');
    if (zu == std::string_view::npos) return {};
    const std::size_t anfang = zu + 2;
    std::size_t bis = paarposition >= 1 ? static_cast<std::size_t>(paarposition - 1) : 0;
    if (bis > zeile.size()) bis = zeile.size();
    if (bis > anfang) bis = LeerzeichenZurueck(zeile, bis, anfang);
    return anfang < bis ? zeile.substr(anfang, bis - anfang) : std::string_view();
}

namespace {

// What the journal load works out of a booking line `z`: its date, the end of its
// text, its amount and, where it can, its pair. False when the loader has to read the
// line itself.
bool LadezeileAuswerten(std::string_view z, tJournalzeile& e, const tPaarsicht& sicht, tPaarvorrat* paare) {
    if (!DatumBewerten(z).Gueltig()) return false;
    e.Datum = DatumLesen(z);
    // the last ':' (a line of the input stack is never empty here: it has a date)
    const void* d = ::memrchr(z.data(), ':', z.size());
    if (!d) return false;
    const auto doppel = static_cast<std::size_t>(static_cast<const char*>(d) - z.data());
    // end of the booking text: back to the blank before the debit account, then over blanks
    std::size_t ende = doppel;
    while (ende > 0 && z[ende - 1] != ' ') --ende;
    ende = LeerzeichenZurueck(z, ende);
    e.Textende = static_cast<std::uint16_t>(ende);
    const std::size_t blank = z.rfind(' ');
    const std::string_view betragsteil =
        (blank != std::string_view::npos && blank >= 9) ? z.substr(blank + 1) : std::string_view();
    if (!JournalcentLesen(betragsteil, e.Cent)) return false;
    // The pair was the loading thread's largest piece of work on a line, while the
    // reader waited for it; the chart and the VAT settings stay as they are while the
    // journal loads, and a journal repeats few pairs over many lines.
    e.PaarVorgelesen = KontenpaarVorlesen(sicht, z, e.Paar, paare);
    return true;
}

// What the read-back works out of a line `z` with a ':': its date, as TTMMJJZuDatum
// gives it, its pair, as the pair reader reads it for its accounts alone, the amount
// after the last blank at position 10 or later (none: 0), and the running number. The
// chart stays as it is while the previous journal is read back. False when the loader
// has to work the line out itself: a date the date parser would be asked about, a
// pair the pair reader would complete, not find or report, an amount in another form
// than the journal's.
bool AbgleichzeileAuswerten(std::string_view z, tJournalzeile& e) {
    if (!DatumBewerten(z).Gueltig()) return false;
    e.Datum = DatumLesen(z);
    tVorausgeleseneKonten paar;
    if (!PaarkontenVorauslesen(z, paar)) return false;
    e.Paar.Sollkonto = paar.Soll;
    e.Paar.Habenkonto = paar.Haben;
    e.Paar.Paarposition = paar.Position;
    e.Paar.BuchstabenAnfang = paar.Buchstabenanfang;
    e.Paar.BuchstabenLaenge = paar.Buchstabenlaenge;
    const std::size_t blank = z.rfind(' ');
    e.Cent = 0;
    if (blank != std::string_view::npos && blank >= 9 && !JournalcentLesen(z.substr(blank + 1), e.Cent))
        return false;
    e.Laufnummer = JournalLaufnummer(z);
    // a line of the input stack is shorter than 255 characters
    if (const std::string_view text = AltzeilenText(z, e.Paar.Paarposition); !text.empty()) {
        e.Textanfang = static_cast<std::uint8_t>(text.data() - z.data());
        e.Textende = static_cast<std::uint16_t>(e.Textanfang + text.size());
    }
    return true;
}

// A line as the loader takes it, from its characters as the input stack collects
// them: `e` gets its length after the cut and what the loader works out of a booking
// line. False when the loader has to read the file itself from this line on.
bool ZeileAuswerten(std::string_view z, tLesezweck zweck, tJournalzeile& e, const tPaarsicht& sicht,
                    tPaarvorrat* paare) {
    // dot lines (code-page switches, includes) are the input stack's own business
    if (!z.empty() && z[0] == '.') return false;
    // the loader cuts the comment and the blanks before it
    const std::size_t kommentar = z.find("//");
    if (kommentar != std::string_view::npos) z = z.substr(0, kommentar);
    while (!z.empty() && z.back() == ' ') z.remove_suffix(1);
    e.Laenge = static_cast<std::uint16_t>(z.size());
    e.Buchung = !(z.size() < 2 || z[0] == '.' || !IstZiffer(z[0]));
    if (zweck == tLesezweck::Laden) return !e.Buchung || LadezeileAuswerten(z, e, sicht, paare);
    // the read-back passes over a line without ':' without a word
    if (e.Buchung && z.find(':') == std::string_view::npos) e.Buchung = false;
    if (e.Buchung) e.Ausgewertet = AbgleichzeileAuswerten(z, e);
    return true;
}

}  // namespace

bool tKlassenleser::Starten(std::string utf8Name, const tDateikennung& kennung, bool ohneUmsetzung,
                            const std::array<unsigned char, 256>& tabelle, tLesezweck zweck) {
    // Each thread that works the load's lines out remembers the pairs it worked out
    // while this file is read (the chart stays as it is meanwhile). Their memory is
    // made here: made on a thread of its own it would stay with that thread's part of
    // the heap after the thread ended, beside the whole loaded journal.
    const int auswerter = Klassenleserauswerter();
    if (auswerter < 0) return false;
    std::shared_ptr<std::vector<tPaarvorrat>> paare;
    if (zweck == tLesezweck::Laden) {
        paare = std::make_shared<std::vector<tPaarvorrat>>(std::max(auswerter, 1));
        for (tPaarvorrat& v : *paare) v.Plaetze.resize(tPaarvorrat::Anzahl);
    }
    auto vergeben = std::make_shared<std::atomic<std::size_t>>(0);
    static std::atomic<std::uint64_t> lesungen{0};
    const std::uint64_t lesung = ++lesungen;
    const tPaarsicht sicht = PaarsichtBilden();
    // a line's text stays where it was read: the loader only cuts its end
    return tZeilenfaden::Starten(
        std::move(utf8Name), kennung, ohneUmsetzung, tabelle,
        [zweck, lesung, paare, vergeben, sicht](std::string_view z, tJournalzeile& e, std::string&) {
            thread_local tPaarvorrat* meine = nullptr;
            thread_local std::uint64_t meineLesung = 0;
            if (meineLesung != lesung) {
                const std::size_t i = vergeben->fetch_add(1);
                meine = paare && i < paare->size() ? &(*paare)[i] : nullptr;
                meineLesung = lesung;
            }
            return ZeileAuswerten(z, zweck, e, sicht, meine);
        },
        1, auswerter, true);
}

void KlassenleserStarten(tKlassenleserfeld& leser, std::int32_t variante, const tOeffnenOptionen& optionen,
                         tLesezweck zweck) {
    const bool ohneUmsetzung = !Daten2.WinTrotzdemIBM;
    for (Buchungsarten klasse : AlleKlassen) {
        if (!KlasseHatJournaldatei(klasse)) continue;
        std::string name = EingabedateiVoraus(AneDateiname(klasse, variante), optionen);
        tDateikennung kennung;
        // an empty file (a class without bookings) is read at once without one
        if (DateikennungLesen(name, kennung) && kennung.Groesse > 0)
            leser[static_cast<std::size_t>(klasse)].Starten(std::move(name), kennung, ohneUmsetzung,
                                                             Eingabe.EingabeTabelle, zweck);
    }
}

bool LeserPasst(const tKlassenleser& leser, const tkml* datei) {
    if (!leser.Gestartet() || !datei->Offen || datei->NameAufPlatte != leser.Name()) return false;
    if (datei->Utf8Modus || datei->WordDokument || datei->OhneUmsetzung != leser.OhneUmsetzung() ||
        datei->Vorgriff >= 0 || datei->Zeilennummer != 0 || datei->Einschub)
        return false;
    if (!leser.OhneUmsetzung() && Eingabe.EingabeTabelle != leser.Tabelle()) return false;
    if (!ProtokollDateiname().empty()) return false;
    tDateikennung kennung;
    return DateikennungLesen(datei->NameAufPlatte, kennung) && kennung == leser.Kennung();
}

}  // namespace km
