#include "accounts/journal/journal_store.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <exception>
#include <system_error>
#include <numeric>
#include <thread>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "accounts/bookings/account_pairs.h"
#include "accounts/bookings/booking_reader.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_lines.h"
#include "accounts/journal/year_lock.h"
#include "accounts/year/periods.h"
#include "base/logic/thread_policy.h"
#include "base/text/amounts.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"
#include "base/files/input_files.h"
#include "base/files/read_redirect.h"
#include "base/files/output_files.h"
#include "base/text/text_basics.h"
#include "base/logic/uninitialised_vector.h"

namespace km {

// The places of one class list in date order, by date and equal dates in list order,
// read once from the front. A list in date order already (a journal read back is)
// needs no table: place i comes i-th. Nor does one that is in date order but for a few
// places (a firm's booking files usually are, but for a line typed late or mistyped):
// its order is the other places in list order merged with the few sorted. A table of
// a million places was four megabytes of memory touched for the first time; only a
// list far from date order still takes one.
class tReihenfolge {
  public:
    class const_iterator {
      public:
        const_iterator() = default;
        const_iterator(const tReihenfolge* r, std::size_t i) : r_(r), i_(i) {
            if (i_ < r_->anzahl_) Setzen();
        }
        std::int32_t operator*() const { return aktuell_; }
        const_iterator& operator++() {
            if (ausHaupt_)
                ++haupt_;
            else
                ++nachDatum_;
            if (++i_ < r_->anzahl_) Setzen();
            return *this;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

      private:
        void Setzen() {
            if (!r_->plaetze_.empty()) {
                aktuell_ = r_->plaetze_[i_];
                return;
            }
            const auto& platz = r_->versetztNachPlatz_;
            const auto& datum = r_->versetztNachDatum_;
            while (nachPlatz_ < platz.size() && platz[nachPlatz_] == haupt_) {
                ++nachPlatz_;
                ++haupt_;
            }
            ausHaupt_ = nachDatum_ == datum.size();
            if (!ausHaupt_ && static_cast<std::size_t>(haupt_) < r_->anzahl_) {
                const tDatumscode h = (*r_->liste_)[static_cast<std::size_t>(haupt_)].Datum;
                const std::int32_t v = datum[nachDatum_];
                const tDatumscode d = (*r_->liste_)[static_cast<std::size_t>(v)].Datum;
                ausHaupt_ = h < d || (h == d && haupt_ < v);
            }
            aktuell_ = ausHaupt_ ? haupt_ : datum[nachDatum_];
        }

        const tReihenfolge* r_ = nullptr;
        std::size_t i_ = 0;
        std::int32_t aktuell_ = 0;
        // the next place in list order that is not displaced, and the next displaced place
        std::int32_t haupt_ = 0;
        std::size_t nachPlatz_ = 0, nachDatum_ = 0;
        bool ausHaupt_ = true;
    };

    tReihenfolge() = default;
    // The order of `liste`, in date order but for the places in `versetzt`.
    tReihenfolge(const tBlockliste<DirGlied1>& liste, std::vector<std::int32_t> versetzt)
        : liste_(&liste), anzahl_(liste.size()), versetztNachPlatz_(std::move(versetzt)) {
        std::sort(versetztNachPlatz_.begin(), versetztNachPlatz_.end());
        versetztNachDatum_ = versetztNachPlatz_;
        std::stable_sort(versetztNachDatum_.begin(), versetztNachDatum_.end(),
                         [&](std::int32_t a, std::int32_t b) { return liste[a].Datum < liste[b].Datum; });
    }
    // The order given by a table of all places.
    explicit tReihenfolge(tUngenullterVektor<std::int32_t> plaetze)
        : anzahl_(plaetze.size()), plaetze_(std::move(plaetze)) {}

    std::size_t size() const { return anzahl_; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, anzahl_}; }

  private:
    const tBlockliste<DirGlied1>* liste_ = nullptr;
    std::size_t anzahl_ = 0;
    tUngenullterVektor<std::int32_t> plaetze_;
    std::vector<std::int32_t> versetztNachPlatz_;  // ascending
    std::vector<std::int32_t> versetztNachDatum_;  // by date, equal dates ascending
};

namespace {

std::string_view TextOhneFuehrendeLeerzeichen(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    return t.substr(i);
}

// Full name under which a journal file is written, where the journal reader finds it.
std::string AneZielname(const std::string& name) {
    std::string verzeichnis = AusgabeverzeichnisErmitteln();
    std::string voll = verzeichnis.empty() ? name : verzeichnis + "/" + name;
    if (Bildschirm) voll = Bildschirm->BenutzerdatenPfad(voll, true);
    return voll;
}

// The history lives in the booking-year directory.
std::string HistorieZielname() {
    std::string name = BuchhistDateiname();
    if (!Ausgabe.AktJahrVerzeichnis.empty()) name = Ausgabe.AktJahrVerzeichnis + "/" + name;
    if (Bildschirm) name = Bildschirm->BenutzerdatenPfad(name, true);
    return name;
}

// The running number a history line "+! TT.MM.JJ (A123) ..." or "-! ..." names, with
// its class; false for any other line.
bool HistorienlaufnummerLesen(std::string_view zeile, int& k, std::int32_t& nummer) {
    if (zeile.size() < 16 || (zeile[0] != '+' && zeile[0] != '-') || zeile[1] != '!' ||
        zeile.compare(11, 2, " (") != 0)
        return false;
    k = -1;
    for (Buchungsarten klasse : AlleKlassen)
        if (zeile[13] == Klassenbuchstabe(klasse)) k = KlasseIndex(klasse);
    if (k < 0) return false;
    const std::size_t zu = zeile.find(')', 14);
    if (zu == std::string_view::npos) return false;
    auto [p, ec] = std::from_chars(zeile.data() + 14, zeile.data() + zu, nummer);
    return ec == std::errc() && p == zeile.data() + zu;
}

// The highest running number of each class that the history has seen given out: a
// booking dropped while it held the highest number of its class is no longer in the
// journal, and without this look the next new booking would get its number again. The
// history holds a line for every booking that ever came or went, about a hundred
// megabytes in a year of a million bookings: it is read in blocks of a megabyte and
// its lines are looked at where they lie, not copied one by one. `utf8Name`: the
// history as the file system spells it; `puffer` holds a block (made here when it is
// empty). Reads only the file, so that it can run beside the processing thread;
// `aufhoeren` ends it early (the result is unused then).
using tHoechsteNummern = std::array<std::int32_t, 4>;
tHoechsteNummern LaufnummernDerHistorie(const std::string& utf8Name, std::string& puffer,
                                        const std::atomic<bool>& aufhoeren) {
    tHoechsteNummern hoechste{};
    const int fd = ::open(utf8Name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return hoechste;
    const auto zeileAnsehen = [&hoechste](std::string_view zeile) {
        int k = -1;
        std::int32_t nummer = 0;
        if (HistorienlaufnummerLesen(zeile, k, nummer)) hoechste[k] = std::max(hoechste[k], nummer);
    };
    constexpr std::size_t Block = std::size_t{1} << 20;
    if (puffer.size() < Block) puffer.resize(Block);
    std::size_t rest = 0;  // the start of a line begun in the block before, at the front
    while (!aufhoeren.load(std::memory_order_relaxed)) {
        // a line longer than half a block gets room, however long it is
        if (puffer.size() - rest < Block / 2) puffer.resize(rest + Block);
        const ::ssize_t n = ::read(fd, puffer.data() + rest, puffer.size() - rest);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const char* anfang = puffer.data();
        const char* const ende = puffer.data() + rest + static_cast<std::size_t>(n);
        while (const void* z = std::memchr(anfang, '\n', static_cast<std::size_t>(ende - anfang))) {
            const char* zeilenende = static_cast<const char*>(z);
            zeileAnsehen(std::string_view(anfang, static_cast<std::size_t>(zeilenende - anfang)));
            anfang = zeilenende + 1;
        }
        rest = static_cast<std::size_t>(ende - anfang);
        std::memmove(puffer.data(), anfang, rest);
    }
    // the last line needs no line end
    if (rest > 0) zeileAnsehen(std::string_view(puffer.data(), rest));
    ::close(fd);
    return hoechste;
}

// The history's running numbers, read on a thread of their own while the previous
// journal and the booking files are read: on the processing thread they came after
// both, where new bookings need numbers, and took some twenty to forty milliseconds of
// a rerun of a year of a million bookings. Where no thread can be made, they are read
// when needed.
// The history does not change before the new one is written: the run holds the year's
// lock, and the journal's commit is finished before.
class tHistorienleser {
  public:
    tHistorienleser() {
        name_ = DateinameWieAufPlatteUtf8(HistorieZielname());
        // the block is made here: made on the thread, it would stay with that thread's
        // part of the heap
        if (!NebenherErlaubt()) {
            // read when needed, with a block made then
            std::string().swap(puffer_);
            return;
        }
        puffer_.resize(std::size_t{1} << 20);
        try {
            faden_ = std::thread([this] {
                const tFadenzaehlung zaehlung(tFadenart::Nebenarbeit);
                try {
                    ergebnis_ = LaufnummernDerHistorie(name_, puffer_, aufhoeren_);
                    gelesen_ = true;
                } catch (...) {
                    // out of memory: read again when needed
                }
                // not beside the store at the end of the booking files
                std::string().swap(puffer_);
            });
        } catch (const std::system_error&) {
            // no thread: read when needed, with a block made then
            std::string().swap(puffer_);
        }
    }
    tHistorienleser(const tHistorienleser&) = delete;
    tHistorienleser& operator=(const tHistorienleser&) = delete;
    ~tHistorienleser() {
        aufhoeren_ = true;
        if (faden_.joinable()) faden_.join();
    }
    // Raises the store's highest running numbers to those of the history.
    void Uebernehmen() {
        if (faden_.joinable()) faden_.join();
        if (!gelesen_) ergebnis_ = LaufnummernDerHistorie(name_, puffer_, aufhoeren_);
        for (std::size_t k = 0; k < ergebnis_.size(); ++k)
            Buchungsspeicher.HoechsteLaufnummer[k] = std::max(Buchungsspeicher.HoechsteLaufnummer[k], ergebnis_[k]);
    }

  private:
    std::string name_;
    std::string puffer_;
    std::atomic<bool> aufhoeren_{false};
    bool gelesen_ = false;
    tHoechsteNummern ergebnis_{};
    std::thread faden_;
};

// The places whose removal leaves a list in date order, when they are few; false when
// more than `grenze` would be needed. One pass from the front keeps the places taken so
// far in date order: a place dated before the last taken ones either goes itself, or,
// when only a few taken ones lie after it (a line dated too late), those go. The last
// taken places are known from a small ring, so only as many as it holds can go.
bool VersetztePlaetze(const tBlockliste<DirGlied1>& liste, std::size_t grenze, std::vector<std::int32_t>& versetzt) {
    constexpr std::size_t Ring = 16, HoechstensZurueck = 8;
    std::array<std::int32_t, Ring> ring{};
    std::size_t kopf = 0, imRing = 0;
    bool ringHaeltAlle = true;  // no place taken has left the ring yet
    const auto oben = [&](std::size_t m) { return ring[(kopf + Ring - 1 - m) % Ring]; };
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const tDatumscode d = liste[i].Datum;
        std::size_t spaeter = 0;
        while (spaeter < imRing && spaeter <= HoechstensZurueck && liste[oben(spaeter)].Datum > d) ++spaeter;
        if (spaeter > 0) {
            if (spaeter <= HoechstensZurueck && (spaeter < imRing || ringHaeltAlle)) {
                for (std::size_t m = 0; m < spaeter; ++m) versetzt.push_back(oben(m));
                kopf = (kopf + Ring - spaeter) % Ring;
                imRing -= spaeter;
            } else {
                versetzt.push_back(static_cast<std::int32_t>(i));
                if (versetzt.size() > grenze) return false;
                continue;
            }
            if (versetzt.size() > grenze) return false;
        }
        ring[kopf] = static_cast<std::int32_t>(i);
        kopf = (kopf + 1) % Ring;
        if (imRing < Ring)
            ++imRing;
        else
            ringHaeltAlle = false;
    }
    return true;
}

// The sorted order of one class list: by date, equal dates in insertion order. A list
// in date order already, or but for a few places, is read in place. Otherwise the dates
// of a journal lie within a few years, so a counting sort over the day slots gives the
// order in two passes; a list whose dates spread wider (never in a real journal) takes
// the comparison sort, with the same result. Both ways write every place of the order,
// so it is made without zeroing.
tReihenfolge Reihenfolge(const tBlockliste<DirGlied1>& liste) {
    const std::size_t n = liste.size();
    if (n == 0) return {};
    tDatumscode kleinstes = liste[0].Datum, groesstes = liste[0].Datum, vorher = liste[0].Datum;
    bool geordnet = true;
    for (const DirGlied1& b : liste) {
        kleinstes = std::min(kleinstes, b.Datum);
        groesstes = std::max(groesstes, b.Datum);
        geordnet = geordnet && vorher <= b.Datum;
        vorher = b.Datum;
    }
    if (geordnet) return tReihenfolge(liste, {});
    {
        std::vector<std::int32_t> versetzt;
        if (VersetztePlaetze(liste, n / 64 + 64, versetzt)) return tReihenfolge(liste, std::move(versetzt));
    }
    tUngenullterVektor<std::int32_t> r(n);
    const std::uint64_t spanne =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(groesstes) - kleinstes) + 1;
    if (spanne > 4 * static_cast<std::uint64_t>(n) + 4096) {
        std::iota(r.begin(), r.end(), 0);
        std::stable_sort(r.begin(), r.end(),
                         [&](std::int32_t a, std::int32_t b) { return liste[a].Datum < liste[b].Datum; });
        return tReihenfolge(std::move(r));
    }
    // slot d + 1 counts the date d; the running sums make slot d the first place of d
    std::vector<std::int32_t> platz(static_cast<std::size_t>(spanne) + 1, 0);
    for (const DirGlied1& b : liste) ++platz[static_cast<std::size_t>(b.Datum - kleinstes) + 1];
    for (std::size_t d = 1; d < platz.size(); ++d) platz[d] += platz[d - 1];
    for (std::size_t i = 0; i < n; ++i)
        r[static_cast<std::size_t>(platz[static_cast<std::size_t>(liste[i].Datum - kleinstes)]++)] =
            static_cast<std::int32_t>(i);
    return tReihenfolge(std::move(r));
}

void SpeicherLeeren() {
    for (auto& l : Buchungsspeicher.Klassenlisten) {
        l.clear();
    }
    for (auto& index : Buchungsspeicher.Buchungsindex) index.Leeren();
    Buchungsspeicher.HoechsteLaufnummer.fill(0);
    Buchungsspeicher.Texte.clear();
    Buchungsspeicher.Bloecke.clear();
}

// After the previous journal is read: the booking files of a rerun mostly confirm its
// bookings, and the few new ones fill little of what lies behind the last record of
// each list, the last text and in the rest of the last large page. Those parts go
// back to the system until they are written: a large page counts whole in the run's
// memory from its first use, and they stood empty beside the whole store at a rerun's
// peak, which comes at the end of its booking files.
void SpeicherrestZurueckgeben() {
    for (auto& l : Buchungsspeicher.Klassenlisten) l.UngenutztesZurueckgeben();
    Buchungsspeicher.Texte.UngenutztesZurueckgeben();
    Buchungsspeicher.Bloecke.RestZurueckgeben();
}

bool AlleListenLeer() {
    for (const auto& l : Buchungsspeicher.Klassenlisten)
        if (!l.empty()) return false;
    return true;
}

tBuchungsschluessel SchluesselVon(const DirGlied1& b) {
    return {b.Datum, b.Soll, b.Haben, b.Cent, TextOhneFuehrendeLeerzeichen(b.Text()), b.Kennbuchstaben()};
}

// The cent count a record keeps of an amount of `cent` cents: that of the amount as a
// number of units, which is what its journal line prints (the two differ only beyond
// the cents a double holds exactly).
std::int64_t GespeicherteCent(std::int64_t cent) {
    return BetragInCent(static_cast<double>(cent) / 100.0);
}


}  // namespace

void BuchungstexteAblegen(DirGlied1& b, std::string_view text, std::string_view buchstaben) {
    static_assert(MaxZeilenlaenge < 256, "the text of a journal line must fit the record's length byte");
    b.Textlaenge = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), 255));
    b.Buchstabenlaenge = static_cast<std::uint8_t>(std::min<std::size_t>(buchstaben.size(), 4));
    // text and letters side by side, copied once straight into the arena
    const std::uint64_t stelle =
        Buchungsspeicher.Texte.Ablegen(text.substr(0, b.Textlaenge), buchstaben.substr(0, b.Buchstabenlaenge));
    b.TextstelleUnten = static_cast<std::uint32_t>(stelle);
    b.TextstelleOben = static_cast<std::uint8_t>(stelle >> 32);
}

bool ErsatzdateiOeffnen(tAtomareDatei& datei, const std::string& name) {
    // The name as the readers find it: an existing file in any case, umlauts in UTF-8.
    const std::string utf8 = DateinameWieAufPlatteUtf8(name);
    const std::string verzeichnis = VerzeichnisVon(utf8);
    std::error_code ec;
    if (!verzeichnis.empty()) std::filesystem::create_directories(verzeichnis, ec);
    return datei.Oeffnen(utf8);
}

void JournalzeileSchreiben(tAtomareDatei& datei, const std::string& text) {
    if (Daten2.WinTrotzdemIBM) {
        std::string umgesetzt = text;
        for (auto& c : umgesetzt)
            c = static_cast<char>(Eingabe.AusgabeTabelle[static_cast<unsigned char>(c)]);
        datei.Schreiben(umgesetzt);
    } else {
        datei.Schreiben(text);
    }
    datei.Schreiben("\r\n");
}

std::uint32_t BuchungsschluesselHash(const tBuchungsschluessel& s) {
    constexpr std::uint64_t faktor = 0x9e3779b97f4a7c15ull;
    std::uint64_t h = static_cast<std::uint32_t>(s.Datum);
    h = (h * faktor) ^ static_cast<std::uint32_t>(s.Soll);
    h = (h * faktor) ^ static_cast<std::uint32_t>(s.Haben);
    h = (h * faktor) ^ static_cast<std::uint64_t>(s.Cent);
    // text and letters eight bytes at a time; the length keeps "ab" + "" apart from "a" + "b"
    const auto bytes = [&h](std::string_view t) {
        h = (h * faktor) ^ t.size();
        std::size_t i = 0;
        for (; i + 8 <= t.size(); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, t.data() + i, sizeof w);
            h = (h ^ w) * faktor;
            h ^= h >> 32;
        }
        std::uint64_t w = 0;
        for (std::size_t j = 0; i + j < t.size(); ++j) w |= std::uint64_t{static_cast<unsigned char>(t[i + j])} << (8 * j);
        h = (h ^ w) * faktor;
        h ^= h >> 32;
    };
    bytes(s.Text);
    bytes(s.Buchstaben);
    // the table takes the low bits: every input bit must reach them
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 29;
    return static_cast<std::uint32_t>(h);
}

std::uint32_t tBuchungsindex::Platz(const tTabelle& t, const tBuchungsschluessel& s, std::uint32_t h,
                                    const tBlockliste<DirGlied1>& liste) const {
    // at most seven eighths of the slots are taken, so the probe meets an empty one
    const std::uint8_t marke = t.MarkeVon(h);
    std::uint32_t i = static_cast<std::uint32_t>((static_cast<std::uint64_t>(h) * t.Groesse) >> 32);
    for (;;) {
        const std::uint8_t m = t.Marke(i);
        if (m == 0) return i;
        if (m == marke) {
            const std::int64_t e = t.Eintrag(i);
            if (e < 0) {
                // A slot that stands for a key of the overflow table: the key's own when
                // the overflow table holds the key. Two such keys of one day with the
                // same mark may swap their slots that way; either slot only stands for
                // its key, whose record the overflow table gives.
                if (UeberlaufFinden(s, h, liste) >= 0) return i;
            } else if (static_cast<std::uint64_t>(e) < liste.size() && Gleich(liste[static_cast<std::size_t>(e)], s)) {
                return i;
            }
        }
        if (++i == t.Groesse) i = 0;
    }
}

bool tBuchungsindex::Gleich(const DirGlied1& b, const tBuchungsschluessel& s) const {
    ++vergleiche_;
    // the numbers first: the text is read only for a key equal in them
    return b.Datum == s.Datum && b.Soll == s.Soll && b.Haben == s.Haben && b.Cent == s.Cent &&
           SchluesselVon(b) == s;
}

std::int64_t tBuchungsindex::UeberlaufFinden(const tBuchungsschluessel& s, std::uint32_t h,
                                             const tBlockliste<DirGlied1>& liste) const {
    if (ueberlauf_.Groesse == 0) return -1;
    const std::uint32_t i = Platz(ueberlauf_, s, h, liste);
    return ueberlauf_.Marke(i) == 0 ? -1 : ueberlauf_.Eintrag(i);
}

void tBuchungsindex::UeberlaufSetzen(const tBuchungsschluessel& s, std::uint32_t h, std::int32_t index,
                                     const tBlockliste<DirGlied1>& liste) {
    tTabelle& t = ueberlauf_;
    if (t.Groesse == 0)
        Anlegen(t, GroesseAnfang);
    else if (static_cast<std::uint64_t>(t.Anzahl + 1) * 8 > static_cast<std::uint64_t>(t.Groesse) * 7)
        Wachsen(t, liste);
    const std::uint32_t i = Platz(t, s, h, liste);
    if (t.Marke(i) == 0) {
        t.MarkeSetzen(i, t.MarkeVon(h));
        ++t.Anzahl;
    }
    static_cast<std::uint32_t*>(t.Plaetze)[i] = static_cast<std::uint32_t>(index);
}

void tBuchungsindex::SlotSetzen(tTabelle& t, std::uint32_t platz, bool neu, const tBuchungsschluessel& s,
                                std::uint32_t h, std::int32_t index, const tBlockliste<DirGlied1>& liste) {
    if (t.Breit) {
        static_cast<std::uint32_t*>(t.Plaetze)[platz] = static_cast<std::uint32_t>(index);
        return;
    }
    tPlatz& p = static_cast<tPlatz*>(t.Plaetze)[platz];
    // a key once in the overflow table stays there
    if (!neu && p == Ueberlauf) {
        UeberlaufSetzen(s, h, index, liste);
        return;
    }
    const std::int64_t abstand = std::int64_t{index} - t.Basis;
    if (abstand >= 0 && abstand < Ueberlauf) {
        p = static_cast<tPlatz>(abstand);
        return;
    }
    p = Ueberlauf;
    UeberlaufSetzen(s, h, index, liste);
}

std::size_t tBuchungsindex::Tabellenbytes(const tTabelle& t) {
    // the marks behind the slots, padded so that the next table's slots begin aligned
    constexpr std::size_t ausrichtung = sizeof(std::uint32_t);
    return (t.Platzbytes() + t.Markenbytes() + ausrichtung - 1) / ausrichtung * ausrichtung;
}

void tBuchungsindex::Anlegen(tTabelle& t, std::uint32_t groesse, bool breit) {
    t.Breit = breit || &t == &rest_ || &t == &ueberlauf_;
    t.Groesse = groesse;
    const std::size_t bytes = Tabellenbytes(t);
    if (bytes > restBytes_) {
        const std::size_t block = std::max(bloecke_.empty() ? ErsterBlock : WeitererBlock, bytes);
        bloecke_.reserve(bloecke_.size() + 1);
        char* neu = static_cast<char*>(voraus_.Holen(block));
        bloecke_.emplace_back(neu, tBlockFreigabe{block});
        frei_ = neu;
        restBytes_ = block;
    }
    // tables begin at multiples of 4 bytes, so every slot is aligned
    t.Plaetze = frei_;
    frei_ += bytes;
    restBytes_ -= bytes;
    // the next block is got in the last quarter of a later one: an index that stops
    // growing seldom holds it unused at the run's peak
    if (bloecke_.size() > 1 && restBytes_ < WeitererBlock / 4) voraus_.Anstossen(WeitererBlock);
    // a slot is written with its mark, so only the marks start empty
    std::memset(t.Marken(), 0, t.Markenbytes());
    t.Anzahl = 0;
}

void tBuchungsindex::Wachsen(tTabelle& t, const tBlockliste<DirGlied1>& liste) {
    const tTabelle alt = t;
    // A day of more keys than a slot of 2 bytes can reach records (a payroll or a cash
    // register's export, all on one date) gets slots that hold the record itself: with
    // slots of 2 bytes most of its keys went to the overflow table, every look-up of
    // the day searched both tables, and the two tables with those left behind as they
    // grew took more memory than the wide slots.
    Anlegen(t, alt.Groesse * 2, alt.Breit || std::uint64_t{alt.Groesse} * 2 > Ueberlauf);
    t.Anzahl = alt.Anzahl;
    t.Basis = alt.Basis;
    const auto hinein = [&](std::uint32_t h, std::int64_t e) {
        std::uint32_t i = static_cast<std::uint32_t>((static_cast<std::uint64_t>(h) * t.Groesse) >> 32);
        while (t.Marke(i) != 0)
            if (++i == t.Groesse) i = 0;
        if (t.Breit)
            static_cast<std::uint32_t*>(t.Plaetze)[i] = static_cast<std::uint32_t>(e);
        else
            static_cast<tPlatz*>(t.Plaetze)[i] = e < 0 ? Ueberlauf : static_cast<tPlatz>(e - t.Basis);
        t.MarkeSetzen(i, t.MarkeVon(h));
    };
    // The slots lie in the order of their hashes, so the records they name lie anywhere
    // in the list, and so do their texts: a large day waited for memory at nearly every
    // key it moved. The record of a slot some way ahead and the text of one nearer are
    // asked for ahead, so that the reads of several keys overlap.
    constexpr std::uint32_t satzVoraus = 16, textVoraus = 8;
    const auto voraus = [&](std::uint32_t j) -> const DirGlied1* {
        if (j >= alt.Groesse || alt.Marke(j) == 0) return nullptr;
        const std::int64_t e = alt.Eintrag(j);
        return e < 0 ? nullptr : &liste[static_cast<std::size_t>(e)];
    };
    bool stellvertreter = false;
    for (std::uint32_t j = 0; j < alt.Groesse; ++j) {
        if (const DirGlied1* b = voraus(j + satzVoraus)) __builtin_prefetch(b);
        if (const DirGlied1* b = voraus(j + textVoraus); b && b->Textlaenge > 0)
            __builtin_prefetch(Buchungsspeicher.Texte.Zeiger(b->Textstelle()));
        if (alt.Marke(j) == 0) continue;
        const std::int64_t e = alt.Eintrag(j);
        if (e < 0) {
            stellvertreter = true;
            continue;
        }
        const std::uint32_t h = BuchungsschluesselHash(SchluesselVon(liste[static_cast<std::size_t>(e)]));
        hinein(h, e);
    }
    if (stellvertreter) {
        // the slots that stand for keys of the overflow table: one for each of its keys
        // of this day, found through their records; wide slots take the record itself
        // (its entry in the overflow table is no longer asked for)
        for (std::uint32_t j = 0; j < ueberlauf_.Groesse; ++j) {
            if (ueberlauf_.Marke(j) == 0) continue;
            const std::int64_t e = ueberlauf_.Eintrag(j);
            const tBuchungsschluessel s = SchluesselVon(liste[static_cast<std::size_t>(e)]);
            if (&TabelleVon(s.Datum) != &t) continue;
            const std::uint32_t h = BuchungsschluesselHash(s);
            hinein(h, t.Breit ? e : -1);
        }
    }
    TabelleFreigeben(alt);
}

void tBuchungsindex::TabelleFreigeben(const tTabelle& t) {
    // A table of a block of its own (one as large as a block or larger) goes back at
    // once: the tables a day left behind as it grew doubled the memory of a large day.
    // Smaller ones share their block with others and stay until Leeren.
    const std::size_t bytes = Tabellenbytes(t);
    if (bytes < WeitererBlock) return;
    for (auto b = bloecke_.begin(); b != bloecke_.end(); ++b) {
        if (b->get() == t.Plaetze && b->get_deleter().Groesse == bytes) {
            bloecke_.erase(b);
            return;
        }
    }
}

const tBuchungsindex::tTabelle* tBuchungsindex::TabelleVon(tDatumscode d) const {
    const std::int64_t tag = static_cast<std::int64_t>(d) - basis_;
    if (tage_ && tag >= 0 && tag < 2 * Fensterhaelfte) return &tage_[static_cast<std::size_t>(tag)];
    return &rest_;
}

tBuchungsindex::tTabelle& tBuchungsindex::TabelleVon(tDatumscode d) {
    // the window is laid around the first valid date (0 is the code of none)
    if (!tage_ && d > 0) {
        // an aggregate of zeros is an empty table
        tage_.reset(static_cast<tTabelle*>(std::calloc(2 * Fensterhaelfte, sizeof(tTabelle))));
        if (!tage_) throw std::bad_alloc();
        basis_ = static_cast<std::int64_t>(d) - Fensterhaelfte;
    }
    return *const_cast<tTabelle*>(std::as_const(*this).TabelleVon(d));
}

std::int32_t tBuchungsindex::Finden(const tBuchungsschluessel& s, const tBlockliste<DirGlied1>& liste,
                                    tFundstelle& f) const {
    f = {};
    const tTabelle* t = TabelleVon(s.Datum);
    if (t->Groesse == 0) return -1;
    f.Tabelle = t;
    f.Hash = BuchungsschluesselHash(s);
    f.Platz = Platz(*t, s, f.Hash, liste);
    if (t->Marke(f.Platz) == 0) return -1;
    const std::int64_t e = t->Eintrag(f.Platz);
    return static_cast<std::int32_t>(e >= 0 ? e : UeberlaufFinden(s, f.Hash, liste));
}

void tBuchungsindex::Einfuegen(const tBuchungsschluessel& s, const tFundstelle& f, std::int32_t index,
                               tBlockliste<DirGlied1>& liste) {
    tTabelle& t = TabelleVon(s.Datum);
    const std::uint32_t h = f.Tabelle ? f.Hash : BuchungsschluesselHash(s);
    std::uint32_t platz = 0;
    if (t.Groesse == 0) {
        // a day has about as many bookings as the day begun before it: its table
        // starts four fifths full at that count instead of growing to it
        std::uint32_t groesse = GroesseAnfang;
        if (letzte_)
            groesse = std::clamp<std::uint32_t>(static_cast<std::uint32_t>(
                                                    std::min<std::size_t>(letzte_->Anzahl, GroesseHoechstens) * 5 / 4 + 1),
                                                GroesseAnfang, GroesseHoechstens);
        Anlegen(t, groesse);
        t.Basis = static_cast<std::uint32_t>(index);
        letzte_ = &t;
        platz = Platz(t, s, h, liste);
    } else if (f.Tabelle == &t && t.Marke(f.Platz) != 0) {
        platz = f.Platz;
    } else if (static_cast<std::uint64_t>(t.Anzahl + 1) * 8 > static_cast<std::uint64_t>(t.Groesse) * 7) {
        Wachsen(t, liste);
        platz = Platz(t, s, h, liste);
    } else {
        platz = f.Tabelle == &t ? f.Platz : Platz(t, s, h, liste);
    }
    if (t.Marke(platz) == 0) {
        t.MarkeSetzen(platz, t.MarkeVon(h));
        ++t.Anzahl;
        ++anzahl_;
        SlotSetzen(t, platz, true, s, h, index, liste);
        return;
    }
    // the slot keeps its record; the new one follows the key's last
    const std::int64_t e = t.Eintrag(platz);
    const auto erster = static_cast<std::int32_t>(e >= 0 ? e : UeberlaufFinden(s, h, liste));
    std::int32_t letzter = enden_.Lesen(erster);
    if (letzter < 0) letzter = erster;
    for (std::int32_t n = nachfolger_.Lesen(letzter); n >= 0; n = nachfolger_.Lesen(letzter)) letzter = n;
    nachfolger_.Setzen(letzter, index);
    enden_.Setzen(erster, index);
}

void tBuchungsindex::Weitersetzen(const tBuchungsschluessel& s, const tFundstelle& f, std::int32_t index,
                                  const tBlockliste<DirGlied1>& liste) {
    tTabelle& t = TabelleVon(s.Datum);
    const bool gefunden = f.Tabelle == &t && t.Marke(f.Platz) != 0;
    const std::uint32_t h = gefunden ? f.Hash : BuchungsschluesselHash(s);
    const std::uint32_t platz = gefunden ? f.Platz : Platz(t, s, h, liste);
    if (t.Groesse == 0 || t.Marke(platz) == 0) return;  // not a key of the index
    SlotSetzen(t, platz, false, s, h, index, liste);
}

void tBuchungsindex::Leeren() {
    tage_.reset();
    rest_ = tTabelle{};
    ueberlauf_ = tTabelle{};
    basis_ = 0;
    letzte_ = nullptr;
    anzahl_ = 0;
    voraus_.Verwerfen(false);
    bloecke_.clear();
    bloecke_.shrink_to_fit();
    frei_ = nullptr;
    restBytes_ = 0;
    nachfolger_.Leeren();
    enden_.Leeren();
}

void tBuchungsindex::tVerweise::Setzen(std::int32_t index, std::int32_t wert) {
    if ((anzahl_ + 1) * 2 > glieder_.size()) {
        std::vector<tGlied> alt = std::move(glieder_);
        const std::size_t groesse = std::max<std::size_t>(64, alt.size() * 2);
        glieder_.assign(groesse, tGlied{});
        verschiebung_ = 64 - std::countr_zero(groesse);
        anzahl_ = 0;
        for (const tGlied& g : alt)
            if (g.Index >= 0) Setzen(g.Index, g.Wert);
    }
    std::size_t i = Platz(index);
    while (glieder_[i].Index >= 0 && glieder_[i].Index != index) i = (i + 1) & (glieder_.size() - 1);
    if (glieder_[i].Index < 0) ++anzahl_;
    glieder_[i] = {index, wert};
}

void JournalspeicherInitialisieren() {
    SpeicherLeeren();
    Journaldateien = tJournaldateien{};
    Journalcommit = tJournalcommit{};
}

namespace {
}

std::size_t JournalBetragsbreite() {
    // a wider column (the setting is a byte) would push the line past what the
    // reader accepts, and the next run would fail on its own journal
    constexpr std::size_t grenze = 100;
    return std::min<std::size_t>(Daten.DMStellen, grenze);
}

std::int64_t BetragInCent(double betrag) {
    if (!std::isfinite(betrag)) return 0;
    const double cent = std::round(betrag * 100.0);
    // beyond the range of the cent count the sign at least must stay right
    constexpr double grenze = 9.2e18;
    if (cent >= grenze) return std::numeric_limits<std::int64_t>::max();
    if (cent <= -grenze) return -std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(cent);
}

double AufCentRunden(double betrag) {
    return static_cast<double>(BetragInCent(betrag)) / 100.0;
}

std::size_t MaxBuchungstextlaenge() {
    // date and blank 9, "(" + up to 10 digits + ") " 13, blank + debit:credit + blank +
    // letters 25, a blank before the amount, the amount as wide as the largest cent
    // count prints ("-92.233.720.368.547.758,07")
    const int betragsbreite = std::max<int>(JournalBetragsbreite(), 26);
    const int rest = static_cast<int>(MaxZeilenlaenge) - 9 - 13 - 25 - 1 - betragsbreite;
    return static_cast<std::size_t>(std::max(rest, 0));
}

bool KlasseHatJournaldatei(Buchungsarten k) {
    if (k != Buchungsarten::Sonder) return true;
    return !LongsetIstLeer(Konten.Kontenmengen[Menge::SONDERKONTEN]);
}

namespace {

// The amount as JournalbetragFormatieren prints it, without the padding; no text is
// allocated.
std::string_view JournalbetragZiffern(std::int64_t cent, char (&puffer)[48]) {
    return {puffer, FestkommaSchreiben(puffer, cent, 2, ',', '.')};
}

// A journal or history line built in a buffer of its own and appended to its text in
// one go: a million lines of a dozen small appends each, every one checking the
// text's room, cost the writer of the history more than half of its time.
class tZeilenbau {
  public:
    // `laenge`: at most this many characters go into the line
    explicit tZeilenbau(std::size_t laenge) {
        if (laenge > sizeof eigen_) {
            gross_ = std::make_unique_for_overwrite<char[]>(laenge);
            anfang_ = gross_.get();
        }
        p_ = anfang_;
    }
    tZeilenbau(const tZeilenbau&) = delete;
    tZeilenbau& operator=(const tZeilenbau&) = delete;

    void Text(std::string_view t) {
        if (t.empty()) return;  // an empty view may have no address
        std::memcpy(p_, t.data(), t.size());
        p_ += t.size();
    }
    void Zeichen(char c) { *p_++ = c; }
    void Leerzeichen(std::size_t n) {
        std::memset(p_, ' ', n);
        p_ += n;
    }
    // Fills the line from `ab` (a length of it) with blanks up to `laenge` characters.
    void Auffuellen(std::size_t ab, std::size_t laenge) {
        if (Laenge() - ab < laenge) Leerzeichen(laenge - (Laenge() - ab));
    }
    void Zahl(std::int32_t zahl, std::size_t mindestbreite) {
        char puffer[16];
        const auto [ende, ec] = std::to_chars(puffer, puffer + sizeof puffer, zahl);
        const auto laenge = static_cast<std::size_t>(ende - puffer);
        if (laenge < mindestbreite) Leerzeichen(mindestbreite - laenge);
        Text({puffer, laenge});
    }
    void Datum(tDatumscode datum) {
        // The date text of the line built last: the lines go out in date order, so
        // most lines take it from here instead of building it anew. One for each
        // thread, since the journal files and the history are formatted side by side.
        thread_local std::int64_t zeilendatum = std::numeric_limits<std::int64_t>::min();  // none yet
        thread_local std::string zeilendatumstext;
        if (zeilendatum != datum) {
            zeilendatumstext = DatumZuTTMMJJ(datum);
            zeilendatum = datum;
        }
        Text(zeilendatumstext);
    }
    std::size_t Laenge() const { return static_cast<std::size_t>(p_ - anfang_); }
    char Letztes() const { return p_[-1]; }
    void AnhaengenAn(std::string& s) const { s.append(anfang_, Laenge()); }

  private:
    char eigen_[512];
    std::unique_ptr<char[]> gross_;
    char* anfang_ = eigen_;
    char* p_;
};

// The account as a line shows it: its number, or its letter where it has one and the
// firm does not put numbers first; nothing for no account.
std::string_view KontoText(std::int32_t konto, char& buchstabe) {
    if (!KontoindexGueltig(konto)) return {};
    const std::uint8_t b = Konten.Buchstaben[konto];
    if (b == 0 || (Konten.VorrangNummer && !Konten.Nummern[konto].empty())) return Konten.Nummern[konto];
    buchstabe = static_cast<char>(b);
    return {&buchstabe, 1};
}

// What a line holds at most besides the booking's text, its accounts, its letters and
// its amount column: date, number, brackets, blanks and the padding up to the
// accounts' column.
constexpr std::size_t ZeilenrahmenLaenge = 160;

}  // namespace

std::string JournalbetragFormatieren(double betrag) {
    char puffer[48];
    const std::string_view ziffern = JournalbetragZiffern(BetragInCent(betrag), puffer);
    const std::size_t breite = JournalBetragsbreite();
    std::string s;
    if (ziffern.size() < breite) s.append(breite - ziffern.size(), ' ');
    s += ziffern;
    return s;
}

void JournalzeileAnhaengen(std::string& s, const DirGlied1& b) {
    char sollBuchstabe, habenBuchstabe;
    const std::string_view soll = KontoText(b.Soll, sollBuchstabe), haben = KontoText(b.Haben, habenBuchstabe);
    const std::string_view text = b.Text(), buchstaben = b.Kennbuchstaben();
    char puffer[48];
    const std::string_view ziffern = JournalbetragZiffern(b.Cent, puffer);
    const std::size_t breite = JournalBetragsbreite();
    tZeilenbau z(ZeilenrahmenLaenge + text.size() + soll.size() + haben.size() + buchstaben.size() + 8 +
                 std::max(breite, ziffern.size()));
    z.Datum(b.Datum);
    z.Text(" (");
    z.Zahl(b.Laufnummer, 2);
    z.Text(") ");
    z.Text(text);
    if (soll.size() < 80) z.Auffuellen(0, 80 - soll.size());
    z.Zeichen(' ');
    z.Text(soll);
    z.Zeichen(':');
    const std::size_t rest = z.Laenge();
    z.Text(haben);
    z.Zeichen(' ');
    z.Text(buchstaben);
    z.Auffuellen(rest, 8);
    const bool aufgefuellt = ziffern.size() < breite;
    // an amount wider than its column must not run into the VAT letters
    if (z.Letztes() != ' ' && !aufgefuellt) z.Zeichen(' ');
    if (aufgefuellt) z.Leerzeichen(breite - ziffern.size());
    z.Text(ziffern);
    z.AnhaengenAn(s);
}

std::string JournalzeileBilden(const DirGlied1& b) {
    std::string s;
    JournalzeileAnhaengen(s, b);
    return s;
}

void HistorienzeileAnhaengen(std::string& s, const DirGlied1& b, Buchungsarten k, bool neu) {
    char sollBuchstabe, habenBuchstabe;
    const std::string_view soll = KontoText(b.Soll, sollBuchstabe), haben = KontoText(b.Haben, habenBuchstabe);
    const std::string_view text = b.Text(), buchstaben = b.Kennbuchstaben();
    char puffer[48];
    const std::string_view ziffern = JournalbetragZiffern(b.Cent, puffer);
    const std::size_t breite = JournalBetragsbreite();
    tZeilenbau z(ZeilenrahmenLaenge + text.size() + soll.size() + haben.size() + buchstaben.size() + 3 +
                 std::max(breite, ziffern.size()));
    z.Text(neu ? "+! " : "-! ");
    z.Datum(b.Datum);
    z.Text(" (");
    z.Zeichen(Klassenbuchstabe(k));
    z.Zahl(b.Laufnummer, 0);
    z.Text(") ");
    z.Text(text);
    if (soll.size() < 70) z.Auffuellen(0, 70 - soll.size());
    z.Zeichen(' ');
    z.Text(soll);
    z.Zeichen(':');
    z.Text(haben);
    z.Zeichen(' ');
    const std::size_t anfang = z.Laenge();
    z.Text(buchstaben);
    z.Auffuellen(anfang, 3);
    if (ziffern.size() < breite) z.Leerzeichen(breite - ziffern.size());
    z.Text(ziffern);
    z.AnhaengenAn(s);
}

std::string HistorienzeileBilden(const DirGlied1& b, Buchungsarten k, bool neu) {
    std::string s;
    HistorienzeileAnhaengen(s, b, k, neu);
    return s;
}

std::string BuchhistDateiname() {
    return "BUCHHIST" + (Bildschirm ? Bildschirm->AneZiffer : std::string()) + ".TXT";
}

bool BuchungSpeichern(tDatumscode datum, std::int32_t soll, std::int32_t haben,
                      const std::string& kennbuchstaben, double betrag, Buchungsarten klasse,
                      std::string_view text) {
    const int k = KlasseIndex(klasse);
    const std::string_view buchstaben = std::string_view(kennbuchstaben).substr(0, 4);
    std::string& t = Buchungsspeicher.Buchungstext;
    t.assign(text);
    // "//" would start a comment in the journal line; only imported lines can carry it
    for (std::size_t p = t.find("//"); p != std::string::npos; p = t.find("//", p + 2)) t.insert(p + 1, " ");
    if (t.size() > MaxBuchungstextlaenge()) t.resize(MaxBuchungstextlaenge());
    while (!t.empty() && t.back() == ' ') t.pop_back();
    const std::int64_t cent = BetragInCent(betrag);
    auto& liste = Buchungsspeicher.Klassenlisten[k];
    // Equal bookings are matched by count: each booking confirms at most one equal old
    // booking that is not confirmed yet, the oldest first, so a line that stands twice
    // keeps both of its bookings from run to run. A repeated line is named in every run,
    // in case it was typed twice by mistake.
    // The slot of a key tells at once how its bookings stand, so that a booking costs the
    // same whatever the data: it holds the key's first old booking while none is
    // confirmed, then the one confirmed last, from which the next old one follows; or
    // the key's first new booking. A confirmed or new booking there means the line came
    // before; a new booking also means that no old one is left (old ones are read
    // before any line). Further new bookings of a key need no place in the index.
    const tBuchungsschluessel s{datum, soll, haben, cent, t, buchstaben};
    auto& index = Buchungsspeicher.Buchungsindex[k];
    tBuchungsindex::tFundstelle fundstelle;
    const auto anzahl = static_cast<std::int32_t>(liste.size());
    const std::int32_t stand = index.Finden(s, liste, fundstelle);
    if (stand >= 0 && stand < anzahl) {
        DirGlied1& b = liste[stand];
        std::int32_t unbestaetigt = -1;
        if (b.Zustand == ZustandAlt) {
            unbestaetigt = stand;
        } else {
            FehlerMelden(2, std::string("Buchungssatz kommt hier ein weiteres Mal vor und wird ebenfalls gebucht"_cp));
            if (b.Zustand == ZustandBestaetigt) unbestaetigt = index.Nachfolger(stand);
        }
        if (unbestaetigt >= 0 && unbestaetigt < anzahl) {
            liste[unbestaetigt].Zustand = ZustandBestaetigt;
            if (unbestaetigt != stand) index.Weitersetzen(s, fundstelle, unbestaetigt, liste);
            return true;
        }
    }
    DirGlied1& neu = liste.emplace_back();
    neu.Datum = datum;
    neu.Soll = soll;
    neu.Haben = haben;
    neu.Cent = GespeicherteCent(cent);
    BuchungstexteAblegen(neu, t, buchstaben);
    neu.Zustand = ZustandNeu;
    if (stand >= 0) return true;
    // a second equal line of this run finds it as repeated
    const tBuchungsschluessel eingetragen = SchluesselVon(neu);
    if (eingetragen == s) {
        index.Einfuegen(s, fundstelle, anzahl, liste);
    } else {
        tBuchungsindex::tFundstelle f;
        if (index.Finden(eingetragen, liste, f) < 0) index.Einfuegen(eingetragen, f, anzahl, liste);
    }
    return true;
}

namespace {

// Stores the old journal line in Eingabe.Zeile, its comment cut, a booking line with a
// ':', in class list `k`. `vorbereitet`: a reader thread worked out the line's date,
// pair, amount, running number and text bounds, as they are read here otherwise.
// `gelesen` counts the lines stored, for the count on the screen.
void AltzeileSpeichern(int k, const tJournalzeile* vorbereitet, std::int32_t& gelesen) {
    const std::string& zeile = Eingabe.Zeile;
    DirGlied1 b;
    if (vorbereitet) {
        // as TTMMJJZuDatum leaves it
        Datumscodes.LetztesVierstelligesJahr = vorbereitet->Jahr();
        b.Datum = vorbereitet->Datum;
    } else {
        b.Datum = TTMMJJZuDatum(zeile);
    }
    std::uint8_t paarposition = 1;
    if (vorbereitet) {
        // as KontenpaarLesen leaves them, reading the pair for its accounts alone
        const tVorgelesenesPaar& paar = vorbereitet->Paar;
        Kontenpaar.Sollkonto = paar.Sollkonto;
        Kontenpaar.Habenkonto = paar.Habenkonto;
        Kontenpaar.PaarKennbuchstaben.assign(zeile, paar.BuchstabenAnfang, paar.BuchstabenLaenge);
        paarposition = paar.Paarposition;
    } else {
        KontenpaarLesen(false, true, paarposition, false);
    }
    b.Soll = Kontenpaar.Sollkonto;
    b.Haben = Kontenpaar.Habenkonto;
    if (vorbereitet) {
        // The cents as read: at most 15 digits, so the amount they give differs from
        // them by less than a quarter cent, and rounding it to cents (as
        // GespeicherteCent does twice) gives them back.
        b.Cent = vorbereitet->Cent;
        b.Laufnummer = vorbereitet->Laufnummer;
    } else {
        // amount: after the last blank at position 10 or later
        std::size_t blank = zeile.rfind(' ');
        if (blank != std::string::npos && blank >= 9) {
            tBetrag wert = 0.0;
            if (GewoehnlichenBetragLesen(std::string_view(zeile).substr(blank + 1), wert)) {
                b.Cent = GespeicherteCent(BetragInCent(wert));
            } else {
                std::string betragstext = zeile.substr(blank + 1);
                if (BetragLesen(betragstext, wert, false) == Betragfehler::Keiner)
                    b.Cent = GespeicherteCent(BetragInCent(wert));
            }
        }
        b.Laufnummer = JournalLaufnummer(zeile);
    }
    // text: from the second character after ')' up to the pair, blanks at its end cut
    std::string_view text;
    if (vorbereitet) {
        if (vorbereitet->Textanfang < vorbereitet->Textende)
            text = std::string_view(zeile).substr(vorbereitet->Textanfang,
                                                  vorbereitet->Textende - vorbereitet->Textanfang);
    } else {
        text = AltzeilenText(zeile, paarposition);
    }
    BuchungstexteAblegen(b, text, Kontenpaar.PaarKennbuchstaben);
    BuchungsartBestimmen(false);
    b.Zustand = ZustandAlt;
    auto& liste = Buchungsspeicher.Klassenlisten[k];
    const tBuchungsschluessel schluessel = SchluesselVon(b);
    tBuchungsindex::tFundstelle fundstelle;
    Buchungsspeicher.Buchungsindex[k].Finden(schluessel, liste, fundstelle);
    liste.push_back(std::move(b));
    Buchungsspeicher.Buchungsindex[k].Einfuegen(schluessel, fundstelle, static_cast<std::int32_t>(liste.size() - 1),
                                                liste);
    Buchungsspeicher.HoechsteLaufnummer[k] = std::max(Buchungsspeicher.HoechsteLaufnummer[k], liste.back().Laufnummer);
    ++gelesen;
    if (gelesen % 20000 == 0) {
        if (gelesen == 20000) ZeileMelden("Einlesen alte ANE-Dateien", false);
        ZeileMelden(std::to_string(gelesen), false);
    }
}

// Reads the old journal lines of the file on top of the input stack through the input
// stack into class list `k`. The first `vorgelesen` lines came from a reader thread
// already: they are only read past. False when the reading was aborted.
bool AltzeilenLesen(int k, std::int32_t vorgelesen, std::int32_t& gelesen) {
    while (Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende) {
        ZeileLesen(Eingabe.Eingabestapel);
        if (EingabeAbbruchPruefen()) return false;
        if (vorgelesen > 0) {
            --vorgelesen;
            continue;
        }
        std::string& zeile = Eingabe.Zeile;
        KommentarAbschneiden(zeile);
        if (zeile.size() < 2 || zeile[0] == '.' || !IstZiffer(zeile[0])) continue;
        if (zeile.find(':') == std::string::npos) continue;
        AltzeileSpeichern(k, nullptr, gelesen);
    }
    return true;
}

}  // namespace

bool AlteAneEinlesen() {
    std::int32_t gelesen = 0;
    Buchungsspeicher.VorbereiteteZeilen = 0;
    const tKontenpaarGedaechtnis paare;
    constexpr tOeffnenOptionen optionen{.MitAusgabepfad = true, .Optional = true};
    // The class files are read and split on threads of their own while this thread
    // stores their lines; every file whose reader cannot start is read here. The
    // readers are stopped and waited for on every way out.
    tKlassenleserfeld leser;
    if (JournalLeserfaeden) KlassenleserStarten(leser, 0, optionen, tLesezweck::Abgleich);
    for (Buchungsarten klasse : AlleKlassen) {
        if (!KlasseHatJournaldatei(klasse)) continue;
        const int k = KlasseIndex(klasse);
        const std::int32_t tiefe = Eingabe.Eingabetiefe;
        tkml* datei = tkml::resetdat(Edtyp::Journal, AneDateiname(klasse, 0), optionen);
        // the line from which the input stack reads the file; 0: the reader read it whole
        std::int32_t ab = 1;
        if (LeserPasst(leser[k], datei)) {
            const tUebernahme u = ZeilenUebernehmen(leser[k], datei, tiefe, [&](const tJournalzeile& z) {
                if (!z.Buchung) return true;
                // amounts in the Swiss notation of a script are read the ordinary way
                const bool vorbereitet = z.Ausgewertet && !Daten.Hochkomma;
                Buchungsspeicher.VorbereiteteZeilen += vorbereitet;
                AltzeileSpeichern(k, vorbereitet ? &z : nullptr, gelesen);
                return true;
            });
            if (!u.Weiter) return false;
            ab = u.Uebergabezeile;
        }
        leser[k].Beenden();
        // The reader's pieces went back, but the freed memory stays with the process
        // until the system takes it: the records of the classes read next and the
        // booking files after them would come on top of it, some two megabytes.
        ::malloc_trim(0);
        // the input stack counts the lines again from the start
        if (ab > 1 && Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel == datei) datei->Zeilennummer = 0;
        if (!AltzeilenLesen(k, std::max(ab - 1, 0), gelesen)) return false;
        if (Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel == datei)
            datei->Schliessen(true);
        else if (Eingabe.Eingabetiefe <= tiefe)
            return false;
    }
    return true;
}

namespace {

// Copies the existing history in front of what this run adds.
bool HistorieKopieren(tAtomareDatei& datei, const std::string& utf8Quelle) {
    std::FILE* ein = std::fopen(utf8Quelle.c_str(), "rbe");
    if (!ein) return false;
    char puffer[65536];
    std::size_t n;
    while ((n = std::fread(puffer, 1, sizeof puffer, ein)) > 0) datei.Schreiben(std::string_view(puffer, n));
    const bool ok = !std::ferror(ein);
    std::fclose(ein);
    return ok;
}

// Messages of the writer of one file. A writer on a worker thread keeps them, and the
// processing thread says them once the writers are done, in the order in which the
// files were written one after the other before: the screen shows the same lines.
struct tMeldungen {
    struct tMeldung {
        std::string Text;
        bool Fehler = false;
    };
    bool Behalten = false;  // false: said at once (ZeileMelden)
    std::vector<tMeldung> Liste;
    void operator()(std::string text, bool fehler) {
        if (Behalten)
            Liste.push_back({std::move(text), fehler});
        else
            ZeileMelden(text, fehler);
    }
    void Sagen() {
        for (const tMeldung& m : Liste) ZeileMelden(m.Text, m.Fehler);
        Liste.clear();
    }
};

// What the history's writer needs of the run, taken on the processing thread: the
// target's name goes through the front end, and the clock may be a test's.
struct tHistorienangaben {
    std::string Ziel;  // HistorieZielname()
    tZeitpunkt Jetzt;
};

tHistorienangaben HistorienangabenHolen() {
    return {HistorieZielname(), JetztLesen()};
}

// Opens the history, writes header and separator in front of the lines of this run.
bool HistorieOeffnen(tAtomareDatei& datei, const tHistorienangaben& angaben, tMeldungen& melden) {
    const std::string& ziel = angaben.Ziel;
    const std::string utf8 = DateinameWieAufPlatteUtf8(ziel);
    const tZeitpunkt& jetzt = angaben.Jetzt;
    struct stat st {};
    const bool vorhanden = ::stat(utf8.c_str(), &st) == 0;
    bool heute = false;
    if (vorhanden) {
        std::tm tm{};
        std::time_t t = st.st_mtime;
        if (::localtime_r(&t, &tm)) {
            heute = tm.tm_year + 1900 == jetzt.Jahr && tm.tm_mon + 1 == jetzt.Monat && tm.tm_mday == jetzt.Tag;
        }
    }
    if (!ErsatzdateiOeffnen(datei, ziel) || (vorhanden && !HistorieKopieren(datei, utf8))) {
        datei.Verwerfen();
        melden("Ausgabedatei " + ziel + " kann nicht angelegt werden. Abbruch.", true);
        return false;
    }
    if (!vorhanden) {
        JournalzeileSchreiben(datei, "Datei " + BuchhistDateiname() +
                                         std::string(": Historie der Buchungssätze des Jahres "_cp) +
                                         Zeitraeume.BuchungsjahrText + ", Programm " +
                                         (Bildschirm ? Bildschirm->AneZiffer : std::string()));
        JournalzeileSchreiben(datei, "+! bedeutet ein neu eingegebener Buchungssatz");
        JournalzeileSchreiben(datei, std::string("-! bedeutet ein gelöschter Buchungsatz"_cp));
    }
    const std::string uhrzeit = Zweistellig(jetzt.Stunde) + ":" + Zweistellig(jetzt.Minute);
    if (!vorhanden || !heute) {
        JournalzeileSchreiben(datei, "===== " + Zweistellig(jetzt.Tag) + "." + Zweistellig(jetzt.Monat) + "." +
                                         std::to_string(jetzt.Jahr) + " == " + uhrzeit + " " +
                                         std::string(64, '='));
    } else {
        JournalzeileSchreiben(datei, "----- " + uhrzeit + " " + std::string(78, '-'));
    }
    return true;
}

// Journal and history lines gathered in a buffer that goes to the file in large
// blocks: a million lines were two million writes; the bytes are those of
// JournalzeileSchreiben.
// A buffer given the file in place compares its blocks with that file before it
// writes anything: a journal file whose bytes do not change is neither written nor
// synced nor renamed (an unchanged run wrote and synced a hundred megabytes of
// journal for nothing), and the commit leaves it out. At the first difference the
// replacement is opened, the equal part copied into it from the file in place, and
// the lines go on into the replacement.
class tZeilenpuffer {
  public:
    // `utf8Alt`: the file in place; `oeffnen` opens `datei` when the bytes differ
    // (at once when there is no regular file in place). A failure is told `melden`.
    tZeilenpuffer(tAtomareDatei& datei, const std::string& utf8Alt, std::function<bool()> oeffnen,
                  tMeldungen& melden)
        : datei_(datei), oeffnen_(std::move(oeffnen)), melden_(&melden) {
        puffer_.reserve(Blockgroesse + 1024);
        // a link or a special file is replaced as before
        alt_ = ::open(utf8Alt.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (alt_ >= 0 && (::fstat(alt_, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(alt_);
            alt_ = -1;
        }
        if (alt_ < 0) ok_ = oeffnen_();
    }
    ~tZeilenpuffer() {
        if (alt_ >= 0) ::close(alt_);
    }
    tZeilenpuffer(const tZeilenpuffer&) = delete;
    tZeilenpuffer& operator=(const tZeilenpuffer&) = delete;
    // The buffer to append one line to; ZeileBeenden ends it.
    std::string& Zeile() {
        anfang_ = puffer_.size();
        return puffer_;
    }
    void ZeileBeenden() {
        if (Daten2.WinTrotzdemIBM)
            for (std::size_t i = anfang_; i < puffer_.size(); ++i)
                puffer_[i] = static_cast<char>(Eingabe.AusgabeTabelle[static_cast<unsigned char>(puffer_[i])]);
        puffer_ += "\r\n";
        if (puffer_.size() >= Blockgroesse) Leeren();
    }
    void Leeren() {
        if (alt_ >= 0) {
            if (AltGleich(puffer_)) {
                gleich_ += puffer_.size();
                puffer_.clear();
                return;
            }
            Abweichen();
        }
        datei_.Schreiben(puffer_);
        puffer_.clear();
    }
    // After the last line: true when the file in place holds exactly these bytes
    // already; nothing was written then.
    bool Unveraendert() {
        Leeren();
        if (alt_ < 0) return false;
        char c;
        if (Lesen(&c, 1) == 0) {
            ::close(alt_);
            alt_ = -1;
            return true;
        }
        Abweichen();
        return false;
    }
    // False once the replacement could not be opened or filled; it was reported.
    bool Ok() const { return ok_; }

  private:
    // Up to `n` bytes of the file in place; fewer only at its end, -1 on an error.
    ::ssize_t Lesen(char* ziel, std::size_t n) {
        std::size_t gelesen = 0;
        while (gelesen < n) {
            const ::ssize_t r = ::read(alt_, ziel + gelesen, n - gelesen);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return -1;
            if (r == 0) break;
            gelesen += static_cast<std::size_t>(r);
        }
        return static_cast<::ssize_t>(gelesen);
    }
    bool AltGleich(std::string_view teil) {
        if (teil.empty()) return true;
        vergleich_.resize(teil.size());
        return Lesen(vergleich_.data(), teil.size()) == static_cast<::ssize_t>(teil.size()) &&
               std::memcmp(vergleich_.data(), teil.data(), teil.size()) == 0;
    }
    // The bytes differ: the replacement gets the equal part from the file in place.
    void Abweichen() {
        ok_ = oeffnen_();
        std::uint64_t kopiert = 0;
        vergleich_.resize(Blockgroesse);
        while (ok_ && kopiert < gleich_) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(Blockgroesse, gleich_ - kopiert));
            ::ssize_t r;
            do r = ::pread(alt_, vergleich_.data(), n, static_cast<::off_t>(kopiert));
            while (r < 0 && errno == EINTR);
            if (r <= 0) {
                // what the replacement lacks is not known any more: nothing is replaced
                (*melden_)("Ausgabedatei " + DateinameAusUtf8(datei_.Ziel()) + " konnte nicht geschrieben werden",
                           true);
                datei_.Verwerfen();
                ok_ = false;
                break;
            }
            datei_.Schreiben(std::string_view(vergleich_.data(), static_cast<std::size_t>(r)));
            kopiert += static_cast<std::uint64_t>(r);
        }
        ::close(alt_);
        alt_ = -1;
    }

    // Five files are formatted side by side, each with a buffer and a buffer to compare
    // with, beside the whole booking store: a rerun that changes the journal has its
    // peak of memory here. An eighth of a megabyte each is written with no more cost per
    // byte than a larger block; a quarter megabyte took a megabyte more at that peak.
    static constexpr std::size_t Blockgroesse = 1 << 17;
    tAtomareDatei& datei_;
    std::string puffer_;
    std::size_t anfang_ = 0;
    std::function<bool()> oeffnen_;
    tMeldungen* melden_ = nullptr;
    int alt_ = -1;
    std::uint64_t gleich_ = 0;  // bytes from the start equal to those of the file in place
    std::string vergleich_;
    bool ok_ = true;
};

using tHistorienkoepfe = std::array<tReihenfolge::const_iterator, 4>;

// Goes `anzahl` steps through the four class orders merged into one, from `pos` on (the
// smallest date among the heads; equal dates in class order), and hands `f` each
// booking and its class; `pos` is left after the last one. Fewer steps at the end.
template <class F>
std::size_t HistorieMischen(tHistorienkoepfe& pos, const std::array<tReihenfolge, 4>& folgen, std::size_t anzahl,
                            F&& f) {
    std::size_t schritte = 0;
    for (; schritte < anzahl; ++schritte) {
        int beste = -1;
        tDatumscode datum = 0;
        for (int k = 0; k < 4; ++k) {
            if (pos[k] == folgen[k].end()) continue;
            const tDatumscode d = Buchungsspeicher.Klassenlisten[k][*pos[k]].Datum;
            if (beste < 0 || d < datum) {
                beste = k;
                datum = d;
            }
        }
        if (beste < 0) break;
        f(Buchungsspeicher.Klassenlisten[beste][*pos[beste]], beste);
        ++pos[beste];
    }
    return schritte;
}

// The history lines of `anzahl` merged places from `pos` on, as the file takes them,
// appended to `ziel`; a confirmed booking has none. As HistorieMischen, the places gone
// through, and `pos` after them.
std::size_t HistorienblockSetzen(tHistorienkoepfe& pos, const std::array<tReihenfolge, 4>& folgen,
                                 std::size_t anzahl, std::string& ziel) {
    return HistorieMischen(pos, folgen, anzahl, [&ziel](const DirGlied1& b, int k) {
        if (b.Zustand == ZustandBestaetigt) return;
        const std::size_t anfang = ziel.size();
        HistorienzeileAnhaengen(ziel, b, AlleKlassen[k], b.Zustand == ZustandNeu);
        if (Daten2.WinTrotzdemIBM)
            for (std::size_t i = anfang; i < ziel.size(); ++i)
                ziel[i] = static_cast<char>(Eingabe.AusgabeTabelle[static_cast<unsigned char>(ziel[i])]);
        ziel += "\r\n";
    });
}

// The history of a first run holds every booking of the year, and its lines, set on
// one thread, were the last of the files to be done while the four journal files were
// each written on a thread of their own: helpers set blocks of merged places side by
// side, and the history's own thread writes them in their order. A block's place in
// the merge is found by going through it without setting a line, which costs little
// beside the lines; the blocks waiting to be written are few, so the memory stays
// that of a buffer or two.
class tHistoriensetzer {
  public:
    // Places merged in one block: some 80 kilobytes of lines.
    static constexpr std::size_t Blockplaetze = 1024;

    tHistoriensetzer(const std::array<tReihenfolge, 4>& folgen, unsigned helfer)
        : folgen_(folgen), plaetze_(std::size_t{helfer} + 2) {
        for (int k = 0; k < 4; ++k) gang_[k] = folgen[k].begin();
        helfer_.reserve(helfer);
        try {
            for (unsigned i = 0; i < helfer; ++i) helfer_.emplace_back([this] { Helfen(); });
        } catch (const std::system_error&) {
            // as many helpers as the system gave; with none the blocks are set here
        }
    }
    ~tHistoriensetzer() {
        {
            std::lock_guard<std::mutex> sperre(m_);
            halt_ = true;
        }
        auftrag_.notify_all();
        for (std::thread& t : helfer_) t.join();
    }
    tHistoriensetzer(const tHistoriensetzer&) = delete;
    tHistoriensetzer& operator=(const tHistoriensetzer&) = delete;

    // The next block's lines in order into `ziel` (emptied first); false after the last.
    bool Naechster(std::string& ziel) {
        ziel.clear();
        if (helfer_.empty()) return HistorienblockSetzen(gang_, folgen_, Blockplaetze, ziel) > 0;
        // every free place gets the next block; a free place is this thread's alone
        while (!durch_ && vergeben_ - geschrieben_ < plaetze_.size()) {
            tPlatz& p = plaetze_[vergeben_ % plaetze_.size()];
            p.Anfang = gang_;
            p.Anzahl = HistorieMischen(gang_, folgen_, Blockplaetze, [](const DirGlied1&, int) {});
            if (p.Anzahl == 0) {
                durch_ = true;
                break;
            }
            {
                std::lock_guard<std::mutex> sperre(m_);
                p.Zustand = tPlatz::tZustand::Offen;
                ++vergeben_;
            }
            auftrag_.notify_one();
        }
        if (geschrieben_ == vergeben_) return false;
        tPlatz& p = plaetze_[geschrieben_ % plaetze_.size()];
        std::unique_lock<std::mutex> sperre(m_);
        fertig_.wait(sperre, [&p] { return p.Zustand == tPlatz::tZustand::Fertig; });
        if (p.Fehler) std::rethrow_exception(p.Fehler);
        ziel.swap(p.Text);
        p.Zustand = tPlatz::tZustand::Frei;
        ++geschrieben_;
        return true;
    }

  private:
    struct tPlatz {
        enum class tZustand : std::uint8_t { Frei, Offen, InArbeit, Fertig };
        tZustand Zustand = tZustand::Frei;
        tHistorienkoepfe Anfang;
        std::size_t Anzahl = 0;
        std::string Text;
        std::exception_ptr Fehler;
    };

    void Helfen() {
        const tFadenzaehlung zaehlung(tFadenart::Historienhelfer);
        std::string text;
        for (;;) {
            tPlatz* p = nullptr;
            {
                std::unique_lock<std::mutex> sperre(m_);
                // the earliest block waiting: the writer waits for it first
                auftrag_.wait(sperre, [&] {
                    if (halt_) return true;
                    for (std::size_t n = geschrieben_; n < vergeben_; ++n)
                        if (plaetze_[n % plaetze_.size()].Zustand == tPlatz::tZustand::Offen) {
                            p = &plaetze_[n % plaetze_.size()];
                            return true;
                        }
                    return false;
                });
                if (halt_) return;
                p->Zustand = tPlatz::tZustand::InArbeit;
                text.swap(p->Text);
            }
            text.clear();
            std::exception_ptr fehler;
            try {
                tHistorienkoepfe pos = p->Anfang;
                HistorienblockSetzen(pos, folgen_, p->Anzahl, text);
            } catch (...) {
                fehler = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> sperre(m_);
                p->Text.swap(text);
                p->Fehler = fehler;
                p->Zustand = tPlatz::tZustand::Fertig;
            }
            fertig_.notify_one();
        }
    }

    const std::array<tReihenfolge, 4>& folgen_;
    tHistorienkoepfe gang_;  // where the next block begins (the writer's thread only)
    std::vector<tPlatz> plaetze_;
    std::vector<std::thread> helfer_;
    std::mutex m_;
    std::condition_variable auftrag_, fertig_;
    std::size_t vergeben_ = 0, geschrieben_ = 0;
    bool durch_ = false;
    bool halt_ = false;
};

// Helpers that set the history's blocks: half the processors (the four journal files
// are written beside them), none with one or two.
unsigned Historienhelfer() {
    return Historienhelferzahl();
}

// Writes the history lines of the store into `datei` (opened on the first line only).
// `geoeffnet` tells whether anything was recorded. False when opening failed.
bool HistorieInDatei(tAtomareDatei& datei, bool& geoeffnet, const std::array<tReihenfolge, 4>& folgen,
                     const tHistorienangaben& angaben, tMeldungen& melden) {
    geoeffnet = false;
    std::size_t plaetze = 0;
    for (const tReihenfolge& f : folgen) plaetze += f.size();
    tHistoriensetzer setzer(folgen, plaetze > tHistoriensetzer::Blockplaetze ? Historienhelfer() : 0);
    std::string block;
    while (setzer.Naechster(block)) {
        if (block.empty()) continue;
        if (!geoeffnet) {
            if (!HistorieOeffnen(datei, angaben, melden)) return false;
            geoeffnet = true;
        }
        datei.Schreiben(block);
    }
    return true;
}

std::array<tReihenfolge, 4> AlleReihenfolgen() {
    std::array<tReihenfolge, 4> folgen;
    for (int k = 0; k < 4; ++k) folgen[k] = Reihenfolge(Buchungsspeicher.Klassenlisten[k]);
    return folgen;
}

}  // namespace

bool HistorieSchreiben() {
    tAtomareDatei datei;
    bool geoeffnet = false;
    tMeldungen melden;
    if (!HistorieInDatei(datei, geoeffnet, AlleReihenfolgen(), HistorienangabenHolen(), melden)) return false;
    if (!geoeffnet) return true;
    if (!datei.Fertigstellen()) {
        ZeileMelden("Ausgabedatei " + HistorieZielname() + " konnte nicht geschrieben werden", true);
        return false;
    }
    return true;
}

namespace {

void Pruefpunkt(const std::string& schritt) {
    if (Journalcommit.Pruefpunkt) Journalcommit.Pruefpunkt(schritt);
}

constexpr std::string_view CommitKopf = "kalmoren: Uebernahme der ANE-Dateien und der Historie";
constexpr std::string_view CommitEnde = "ENDE";

// The record in the file system's spelling.
std::string CommitZiel() {
    std::string name = JournalcommitDateiname();
    if (!Ausgabe.AktJahrVerzeichnis.empty()) name = Ausgabe.AktJahrVerzeichnis + "/" + name;
    if (Bildschirm) name = Bildschirm->BenutzerdatenPfad(name, true);
    return DateinameWieAufPlatteUtf8(name);
}

// A name in the record: relative to the record's directory when it lies below it, so
// that the program that finishes the commit may run in the firm or the year directory.
std::string CommitEintrag(const std::string& utf8, const std::string& verzeichnis) {
    if (!utf8.empty() && utf8[0] == '/') return utf8;
    if (verzeichnis.empty()) return utf8;
    if (utf8.size() > verzeichnis.size() && utf8.compare(0, verzeichnis.size(), verzeichnis) == 0 &&
        utf8[verzeichnis.size()] == '/')
        return utf8.substr(verzeichnis.size() + 1);
    std::error_code ec;
    const auto absolut = std::filesystem::absolute(utf8, ec);
    return ec ? utf8 : absolut.string();
}

std::string CommitPfad(const std::string& eintrag, const std::string& verzeichnis) {
    if (eintrag.empty() || eintrag[0] == '/' || verzeichnis.empty()) return eintrag;
    return verzeichnis + "/" + eintrag;
}

bool CommitsatzSchreiben(const std::vector<std::pair<std::string, std::string>>& paare) {
    const std::string ziel = CommitZiel();
    const std::string verzeichnis = VerzeichnisVon(ziel);
    tAtomareDatei satz;
    if (!satz.Oeffnen(ziel)) return false;
    satz.Schreiben(std::string(CommitKopf) + "\n");
    for (const auto& [temp, datei] : paare)
        satz.Schreiben(CommitEintrag(temp, verzeichnis) + "\t" + CommitEintrag(datei, verzeichnis) + "\n");
    satz.Schreiben(std::string(CommitEnde) + "\n");
    return satz.Fertigstellen();
}

// False when the record could not be removed, or its removal not be brought to the
// disk. A record that comes back is completed harmlessly by the next run (its files
// are in place), but the disk failed: the run must say so.
bool CommitsatzEntfernen() {
    const std::string ziel = CommitZiel();
    const bool entfernt = ::unlink(ziel.c_str()) == 0 || errno == ENOENT;
    return VerzeichnisSynchronisieren(VerzeichnisVon(ziel)) && entfernt;
}

void CommitsatzEntfernenFehlgeschlagen() {
    ZeileMelden(std::string("Die ANE-Dateien und die Historie sind übernommen, aber "_cp) + JournalcommitDateiname() +
                    std::string(" kann nicht entfernt oder ihr Verzeichnis nicht auf die Platte geschrieben werden; "
                                "der nächste Lauf entfernt sie. Abbruch."_cp),
                true);
}

// The renames of a record: false when the record is incomplete (it then never
// became the state).
bool CommitsatzLesen(const std::string& ziel, std::vector<std::pair<std::string, std::string>>& paare) {
    std::string inhalt;
    if (!Utf8DateiInSpeicherLaden(ziel, inhalt)) return false;
    const std::string kopf = std::string(CommitKopf) + "\n";
    const std::string ende = std::string(CommitEnde) + "\n";
    if (inhalt.size() < kopf.size() + ende.size() || inhalt.compare(0, kopf.size(), kopf) != 0 ||
        inhalt.compare(inhalt.size() - ende.size(), ende.size(), ende) != 0)
        return false;
    const std::string verzeichnis = VerzeichnisVon(ziel);
    std::size_t a = kopf.size();
    const std::size_t bis = inhalt.size() - ende.size();
    while (a < bis) {
        std::size_t e = inhalt.find('\n', a);
        if (e == std::string::npos || e > bis) e = bis;
        const std::string zeile = inhalt.substr(a, e - a);
        a = e + 1;
        const std::size_t tab = zeile.find('\t');
        if (tab == std::string::npos) return false;
        paare.emplace_back(CommitPfad(zeile.substr(0, tab), verzeichnis),
                           CommitPfad(zeile.substr(tab + 1), verzeichnis));
    }
    return true;
}

bool JedeZieldatei(const std::string&) {
    return true;
}

// Removes what interrupted writers left: the temporary files of every target (journal,
// history, commit record, outputs, processing logs) in the year directory, the output
// directory where the journal lies, and the sub-directories of both (the output
// directory, the periods' directories, Protok). Only names of the atomic writer's own
// pattern, only regular files, and only those no writer holds any more: a writer at
// work (the run's own processing log, an editor of the graphical program saving a
// booking file) keeps its file locked. A pending commit was completed before, so no
// file named by a record is among them.
void UebrigeTemporaereDateienEntfernen() {
    const std::string journalverzeichnis = VerzeichnisVon(DateinameWieAufPlatteUtf8(AneZielname("AUFWAND.ANE")));
    const std::string jahresverzeichnis = VerzeichnisVon(CommitZiel());
    std::vector<std::string> verzeichnisse;
    const auto aufnehmen = [&verzeichnisse](const std::string& v) {
        if (std::find(verzeichnisse.begin(), verzeichnisse.end(), v) == verzeichnisse.end()) verzeichnisse.push_back(v);
    };
    for (const std::string& wurzel : {jahresverzeichnis, journalverzeichnis}) {
        aufnehmen(wurzel);
        std::error_code ec;
        for (std::filesystem::directory_iterator it(wurzel.empty() ? std::string(".") : wurzel, ec), ende;
             !ec && it != ende; it.increment(ec)) {
            std::error_code art;
            if (it->symlink_status(art).type() != std::filesystem::file_type::directory) continue;
            const std::string name = it->path().filename().string();
            aufnehmen(wurzel.empty() ? name : wurzel + "/" + name);
        }
    }
    std::size_t entfernt = 0;
    for (const auto& v : verzeichnisse) {
        bool hier = false;
        for (const auto& t : TemporaereDateienIn(v, JedeZieldatei)) {
            if (!VerlasseneTemporaereDateiEntfernen(t)) continue;
            LogZeileSchreiben("entfernt " + DateinameAusUtf8(t));
            ++entfernt;
            hier = true;
        }
        if (hier) VerzeichnisSynchronisieren(v);
    }
    if (entfernt == 0) return;
    ZeileMelden(std::to_string(entfernt) +
                    std::string(" vorläufige Datei(en) eines unterbrochenen Laufs neben den ANE-Dateien, der "
                                "Historie bzw. den Ausgabedateien entfernt."_cp),
                false);
}

}  // namespace

std::string JahresverzeichnisUtf8() {
    return VerzeichnisVon(CommitZiel());
}

namespace {

// True when `verzeichnis` is `jahr` or lies below it, as the file system resolves both.
bool ImJahresverzeichnis(const std::string& verzeichnis, const std::string& jahr) {
    std::error_code ec;
    const auto aufgeloest = [&ec](const std::string& pfad) {
        // absolute first: a relative directory not made yet would stay relative
        return std::filesystem::weakly_canonical(std::filesystem::absolute(pfad.empty() ? "." : pfad, ec), ec);
    };
    const auto v = aufgeloest(verzeichnis);
    if (ec) return false;
    const auto j = aufgeloest(jahr);
    if (ec) return false;
    const auto [jende, vende] = std::mismatch(j.begin(), j.end(), v.begin(), v.end());
    return jende == j.end();
}

}  // namespace

bool JournalSperren(tJahressperre& sperre) {
    std::string meldung;
    const std::string jahr = JahresverzeichnisUtf8();
    bool ok = sperre.Versuchen(jahr, meldung);
    // a journal written outside the year directory (an output path of its own) is
    // locked where it lies too, or two years sharing that path could write it at once
    const std::string journalverzeichnis = VerzeichnisVon(DateinameWieAufPlatteUtf8(AneZielname("AUFWAND.ANE")));
    if (ok && !ImJahresverzeichnis(journalverzeichnis, jahr)) {
        std::error_code ec;
        std::filesystem::create_directories(journalverzeichnis, ec);
        ok = sperre.Versuchen(journalverzeichnis, meldung);
    }
    if (!ok) ZeileMelden(meldung, true);
    return ok;
}

std::string JournalcommitDateiname() {
    return "ANEUEBERNAHME" + (Bildschirm ? Bildschirm->AneZiffer : std::string()) + ".TXT";
}

bool JournalcommitAbschliessen() {
    // held already by the run that calls this; taken here for any other caller, so
    // that no temporary file is ever judged left over while its writer is at work
    tJahressperre sperre;
    if (!JournalSperren(sperre)) return false;
    const std::string ziel = CommitZiel();
    struct stat st {};
    if (::lstat(ziel.c_str(), &st) == 0) {
        std::vector<std::pair<std::string, std::string>> paare;
        if (!CommitsatzLesen(ziel, paare)) {
            // written only as a whole, so never the state: its files are left-overs
            ZeileMelden("Unvollständige Datei " + JournalcommitDateiname() + std::string(" entfernt."_cp), false);
        } else {
            for (const auto& [temp, datei] : paare) {
                struct stat t {};
                // already renamed when the run was stopped
                if (::lstat(temp.c_str(), &t) != 0) continue;
                const tEinsetzfehler f = DateiEinsetzenMitFehler(temp, datei);
                if (f != tEinsetzfehler::Keiner) {
                    // the record stays: the next run tries again
                    ZeileMelden(std::string("Die unterbrochene Übernahme der ANE-Dateien und der Historie "
                                            "kann nicht abgeschlossen werden: "_cp) +
                                    DateinameAusUtf8(datei) +
                                    (f == tEinsetzfehler::Umbenennen
                                         ? std::string(" kann nicht angelegt werden. Abbruch.")
                                         : std::string(" ist umbenannt, aber ihr Verzeichnis kann nicht auf die "
                                                       "Platte geschrieben werden. Abbruch.")),
                                true);
                    return false;
                }
                LogZeileSchreiben("eingesetzt " + DateinameAusUtf8(datei));
            }
            ZeileMelden(std::string("Der letzte Lauf wurde während der Übernahme der ANE-Dateien und der Historie "
                                    "unterbrochen; die Übernahme ist jetzt abgeschlossen."_cp),
                        false);
        }
        if (!CommitsatzEntfernen()) {
            CommitsatzEntfernenFehlgeschlagen();
            return false;
        }
    }
    UebrigeTemporaereDateienEntfernen();
    return true;
}

namespace {

// Reads the booking-record files of the run into the store; false when the reading
// did not complete or any booking line had an error: the journal must then stay as
// it is, or the bookings of those lines would leave it and come back with new numbers.
bool BuchungsdateienEinlesen(const std::string& dateiname) {
    Buchungsleser.Buchungszaehler = 0;
    Buchungsleser.Autorenkennung.clear();
    // the flag of earlier steps stays; only the errors of the booking lines count here
    const bool fehlerVorher = std::exchange(Konten.FehlerGemeldet, false);
    auto einlesen = [](const std::string& name) {
        if (EineDateiEinlesenJoker(name, false)) return true;
        ZeileMelden("Buchungssatzdatei " + name +
                        std::string(" konnte nicht vollständig eingelesen werden; die bisherigen ANE-Dateien "
                                    "bleiben unverändert."_cp),
                    true);
        return false;
    };
    bool ok = true;
    if (dateiname.empty()) {
        for (const auto& name : Journaldateien.Buchungsdateiliste)
            if (!(ok = einlesen(name))) break;
    } else {
        ok = einlesen(dateiname);
    }
    const bool fehlerInBuchungen = Konten.FehlerGemeldet;
    Konten.FehlerGemeldet = fehlerVorher || fehlerInBuchungen;
    if (ok && fehlerInBuchungen) {
        ZeileMelden(std::string("Fehler in den Buchungssätzen: die bisherigen ANE-Dateien und die Historie "
                                "bleiben unverändert. Abbruch."_cp),
                    true);
        ok = false;
    }
    return ok;
}

// The journal files of the run and the history, complete in their replacements;
// nothing is in place yet.
struct tNeuesJournal {
    std::array<tAtomareDatei, 4> Klassendateien;
    std::array<std::string, 4> Namen;  // internal names, for the messages
    tAtomareDatei Historie;
    bool MitHistorie = false;
};

// Opens the replacement of a file whose name the processing thread has put in the file
// system's spelling already (ErsatzdateiOeffnen on a writer's thread).
bool ErsatzdateiOeffnenUtf8(tAtomareDatei& datei, const std::string& utf8) {
    const std::string verzeichnis = VerzeichnisVon(utf8);
    std::error_code ec;
    if (!verzeichnis.empty()) std::filesystem::create_directories(verzeichnis, ec);
    return datei.Oeffnen(utf8);
}

// One journal file, written on a thread of its own. Everything it needs of the run is
// taken before on the processing thread; while the writers work, the store is only
// read, and each writer formats into its own buffer.
struct tKlassenschreiber {
    bool Aktiv = false;  // the class has a journal file
    std::string Name;    // the bare name, for "schreibe"
    std::string Ziel;    // internal full name, for the messages
    std::string Utf8;    // the name as the file system spells it
    // the lines of the classes written before it: the count on the screen goes on
    std::int64_t ZeilenVorher = 0;
    // results
    tMeldungen Meldungen{.Behalten = true, .Liste = {}};
    bool Geschrieben = false;  // all lines went through (then "AneSchreiben 4" is logged)
    tMeldungen Abschlussmeldungen{.Behalten = true, .Liste = {}};
    bool Ok = false;
    bool Unveraendert = false;
    std::exception_ptr Ausnahme;
};

void KlassendateiSchreiben(tKlassenschreiber& a, tAtomareDatei& datei, const tBlockliste<DirGlied1>& liste,
                           const tReihenfolge& folge) {
    const auto oeffnen = [&] {
        if (ErsatzdateiOeffnenUtf8(datei, a.Utf8)) return true;
        a.Meldungen("Ausgabedatei " + a.Ziel + " kann nicht angelegt werden. Abbruch.", true);
        return false;
    };
    tZeilenpuffer puffer(datei, a.Utf8, oeffnen, a.Meldungen);
    if (!puffer.Ok()) return;
    std::int64_t geschrieben = a.ZeilenVorher;
    for (std::int32_t i : folge) {
        const DirGlied1& b = liste[i];
        if (b.Zustand == ZustandAlt) continue;
        JournalzeileAnhaengen(puffer.Zeile(), b);
        puffer.ZeileBeenden();
        if (!puffer.Ok()) return;
        ++geschrieben;
        if (geschrieben % 20000 == 0) a.Meldungen(std::to_string(geschrieben), false);
        if (AbbruchGewuenscht) return;
    }
    a.Unveraendert = puffer.Unveraendert();
    if (!puffer.Ok()) return;
    // The run loads the new journal from this file as soon as the writers are done,
    // while its sync has barely begun: the stream's last quarter megabyte was not in
    // the file yet, and a small journal was not there at all.
    if (!a.Unveraendert) datei.Weitergeben();
    a.Geschrieben = true;
}

// Completes a journal file written: its bytes reach the disk. The file in place stays
// when the bytes are its own; the commit leaves it out. A file that fails stays until
// the commit is given up: the run may be loading it meanwhile, and must not find it
// gone before the failure is told.
void KlassendateiAbschliessen(tKlassenschreiber& a, tAtomareDatei& datei) {
    if (!a.Unveraendert && !datei.AbschliessenUndBehalten()) {
        a.Abschlussmeldungen("Ausgabedatei " + a.Ziel + " konnte nicht geschrieben werden", true);
        return;
    }
    a.Ok = true;
}

// The history, written on a thread of its own beside the journal files.
struct tHistorienschreiber {
    bool Aktiv = false;
    tHistorienangaben Angaben;
    tMeldungen Meldungen{.Behalten = true, .Liste = {}};
    bool Geschrieben = false;
    tMeldungen Abschlussmeldungen{.Behalten = true, .Liste = {}};
    bool Ok = false;
    std::exception_ptr Ausnahme;
};

void NeueHistorieSchreiben(tHistorienschreiber& h, tNeuesJournal& neu, const std::array<tReihenfolge, 4>& folgen) {
    h.Geschrieben = HistorieInDatei(neu.Historie, neu.MitHistorie, folgen, h.Angaben, h.Meldungen);
    // whole in the file once the writers are done, as the journal files are
    if (h.Geschrieben && neu.MitHistorie) neu.Historie.Weitergeben();
}

void HistorieAbschliessen(tHistorienschreiber& h, tNeuesJournal& neu) {
    if (neu.MitHistorie && !neu.Historie.AbschliessenUndBehalten()) {
        h.Abschlussmeldungen("Ausgabedatei " + h.Angaben.Ziel + " konnte nicht geschrieben werden", true);
        return;
    }
    h.Ok = true;
}

// Runs `arbeit` on a thread of its own; an exception goes to `ausnahme`, to be thrown
// again on the processing thread. Where the system gives no further thread, the work
// is done here and now, one file after the other as before.
void Nebenher(std::vector<std::thread>& schreiber, std::function<void()> arbeit, std::exception_ptr& ausnahme) {
    auto geschuetzt = [arbeit = std::move(arbeit), &ausnahme] {
        try {
            arbeit();
        } catch (...) {
            ausnahme = std::current_exception();
        }
    };
    if (!NebenherErlaubt()) {
        geschuetzt();
        return;
    }
    try {
        schreiber.emplace_back([geschuetzt = std::move(geschuetzt)] {
            const tFadenzaehlung zaehlung(tFadenart::Nebenarbeit);
            geschuetzt();
        });
    } catch (const std::system_error&) {
        geschuetzt();
    }
}

// The journal files and the history of a run, from their writing until they are in
// place. Each is formatted and written on a thread of its own, then synced on one; the
// messages, log lines and checkpoints follow on the processing thread afterwards, in
// the order and with the texts of files written one after the other; after the first
// file that fails nothing more is said, and what the others wrote goes with their
// writers.
struct tJournaluebernahme {
    tNeuesJournal Neu;
    std::array<tKlassenschreiber, 4> Klassen;
    tHistorienschreiber Historie;
    std::vector<std::thread> Syncs;
    // the journal files read from their replacements until the commit
    tLeseumleitung Umleitung;

    tJournaluebernahme() = default;
    tJournaluebernahme(const tJournaluebernahme&) = delete;
    tJournaluebernahme& operator=(const tJournaluebernahme&) = delete;
    ~tJournaluebernahme() { SyncsAbwarten(); }
    void SyncsAbwarten() {
        for (std::thread& t : Syncs)
            if (t.joinable()) t.join();
    }
};

// Formats and writes the journal files and the history (nothing synced yet) and says
// what their writing gave. False when any of them failed or the run was cancelled.
bool JournalUndHistorieSchreiben(tJournaluebernahme& u, const std::array<tReihenfolge, 4>& folgen) {
    tNeuesJournal& neu = u.Neu;
    // the running numbers of the new bookings of each journal file, in date order,
    // before any line is made
    std::array<std::int64_t, 4> zeilen{};
    for (Buchungsarten klasse : AlleKlassen) {
        if (!KlasseHatJournaldatei(klasse)) continue;
        const int k = KlasseIndex(klasse);
        auto& liste = Buchungsspeicher.Klassenlisten[k];
        for (std::int32_t i : folgen[k]) {
            DirGlied1& b = liste[i];
            if (b.Zustand == ZustandAlt) continue;
            if (b.Zustand == ZustandNeu) b.Laufnummer = ++Buchungsspeicher.HoechsteLaufnummer[k];
            ++zeilen[k];
        }
    }
    std::array<tKlassenschreiber, 4>& klassen = u.Klassen;
    std::int64_t vorher = 0;
    for (Buchungsarten klasse : AlleKlassen) {
        if (!KlasseHatJournaldatei(klasse)) continue;
        const int k = KlasseIndex(klasse);
        tKlassenschreiber& a = klassen[k];
        a.Aktiv = true;
        a.Name = AneDateiname(klasse, Journaldateien.Nachladezaehler);
        a.Ziel = AneZielname(a.Name);
        a.Utf8 = DateinameWieAufPlatteUtf8(a.Ziel);
        a.ZeilenVorher = vorher;
        vorher += zeilen[k];
        neu.Namen[k] = a.Ziel;
    }
    // a journal of ***EINLESEN holds only that file's bookings: the run's own bookings
    // it lacks were not deleted, so it records no history
    tHistorienschreiber& historie = u.Historie;
    historie.Aktiv = Journaldateien.Nachladezaehler == 0;
    if (historie.Aktiv) historie.Angaben = HistorienangabenHolen();

    std::vector<std::thread> schreiber;
    schreiber.reserve(klassen.size() + 1);  // no allocation once a thread runs
    for (int k = 0; k < 4; ++k) {
        if (!klassen[k].Aktiv) continue;
        Nebenher(
            schreiber,
            [&, k] {
                KlassendateiSchreiben(klassen[k], neu.Klassendateien[k], Buchungsspeicher.Klassenlisten[k], folgen[k]);
            },
            klassen[k].Ausnahme);
    }
    if (historie.Aktiv) Nebenher(schreiber, [&] { NeueHistorieSchreiben(historie, neu, folgen); }, historie.Ausnahme);
    for (std::thread& t : schreiber) t.join();
    // The writers' buffers lay in memory of their threads' own; what they gave back
    // there stays with the process but serves no later allocation of this thread, and
    // the journal loaded next and the account sheets would take fresh memory beside it.
    ::malloc_trim(0);
    for (const auto& a : klassen)
        if (a.Ausnahme) std::rethrow_exception(a.Ausnahme);
    if (historie.Ausnahme) std::rethrow_exception(historie.Ausnahme);

    for (Buchungsarten klasse : AlleKlassen) {
        const int k = KlasseIndex(klasse);
        tKlassenschreiber& a = klassen[k];
        if (!a.Aktiv) continue;
        LogZeileSchreiben("AneSchreiben 2" + std::to_string(k));
        if (!Eingabe.GrafischesProgramm || Buchungsleser.Buchungszaehler > 10000)
            ZeileMelden("schreibe " + a.Name, false);
        LogZeileSchreiben("AneSchreiben 3" + std::to_string(k) + " " + a.Name);
        a.Meldungen.Sagen();
        if (!a.Geschrieben) return false;
        // a cancel asked for while the file's lines went out, as the front end sees them
        // go out now: the writers were done already, but nothing is in place yet
        if (AbbruchGewuenscht && zeilen[k] > 0) return false;
        LogZeileSchreiben("AneSchreiben 4" + std::to_string(k));
    }
    if (!historie.Aktiv) return true;
    historie.Meldungen.Sagen();
    return historie.Geschrieben;
}

// Syncs the files written, each on a thread of its own: the disk takes them side by
// side while the run goes on.
void SyncsStarten(tJournaluebernahme& u) {
    u.Syncs.reserve(u.Klassen.size() + 1);
    for (int k = 0; k < 4; ++k) {
        tKlassenschreiber& a = u.Klassen[k];
        if (!a.Aktiv) continue;
        tAtomareDatei& datei = u.Neu.Klassendateien[k];
        Nebenher(u.Syncs, [&a, &datei] { KlassendateiAbschliessen(a, datei); }, a.Ausnahme);
    }
    tHistorienschreiber& h = u.Historie;
    if (h.Aktiv) Nebenher(u.Syncs, [&u, &h] { HistorieAbschliessen(h, u.Neu); }, h.Ausnahme);
}

// Waits for the syncs and says what they gave, file after file. False when one failed.
bool SyncsPruefen(tJournaluebernahme& u) {
    u.SyncsAbwarten();
    for (const auto& a : u.Klassen)
        if (a.Ausnahme) std::rethrow_exception(a.Ausnahme);
    if (u.Historie.Ausnahme) std::rethrow_exception(u.Historie.Ausnahme);
    for (Buchungsarten klasse : AlleKlassen) {
        tKlassenschreiber& a = u.Klassen[KlasseIndex(klasse)];
        if (!a.Aktiv) continue;
        a.Abschlussmeldungen.Sagen();
        if (!a.Ok) return false;
        if (!a.Unveraendert) Pruefpunkt(NurDateiname(a.Ziel) + " geschrieben");
    }
    tHistorienschreiber& h = u.Historie;
    if (!h.Aktiv) return true;
    h.Abschlussmeldungen.Sagen();
    if (!h.Ok) return false;
    if (u.Neu.MitHistorie) Pruefpunkt(BuchhistDateiname() + " geschrieben");
    return true;
}

// Commits the complete files: the record naming them is written and synced, then they
// are renamed into place, and the record goes. Before the record nothing has changed;
// after it the new state counts, and a run that is stopped in between is finished by
// the next one.
bool NeuesJournalEinsetzen(tNeuesJournal& neu) {
    struct tEintrag {
        std::string temp;
        std::string ziel;
        std::string name;  // internal name, for the messages and the checkpoints
    };
    std::vector<tEintrag> eintraege;
    // Every temporary file is taken from its writer before the record names it: once
    // the record is on the disk they belong to it, and a failure of any later step
    // must leave all of them for the next run, which finishes the commit. A file
    // handed over only just before its own rename was removed with its writer when
    // an earlier rename failed, and its part of the history was lost for good.
    const auto uebernehmen = [&](tAtomareDatei& datei, const std::string& name) {
        if (datei.Temp().empty()) return;
        std::string ziel = datei.Ziel();
        std::string temp = datei.TempUebergeben();
        eintraege.push_back({std::move(temp), std::move(ziel), name});
    };
    for (int k = 0; k < 4; ++k) uebernehmen(neu.Klassendateien[k], neu.Namen[k]);
    if (neu.MitHistorie) uebernehmen(neu.Historie, HistorieZielname());
    if (eintraege.empty()) return true;
    std::vector<std::pair<std::string, std::string>> paare;
    for (const auto& e : eintraege) paare.emplace_back(e.temp, e.ziel);
    if (!CommitsatzSchreiben(paare)) {
        // No record, or one renamed into place whose directory did not reach the disk:
        // it goes, and nothing has changed; the files are nobody's.
        CommitsatzEntfernen();
        for (const auto& e : eintraege) ::unlink(e.temp.c_str());
        ZeileMelden("Ausgabedatei " + JournalcommitDateiname() + " kann nicht angelegt werden. Abbruch.", true);
        return false;
    }
    Pruefpunkt("Commitsatz geschrieben");
    for (const auto& e : eintraege) {
        const tEinsetzfehler f = DateiEinsetzenMitFehler(e.temp, e.ziel);
        if (f != tEinsetzfehler::Keiner) {
            ZeileMelden("Ausgabedatei " + e.name +
                            (f == tEinsetzfehler::Umbenennen
                                 ? std::string(" kann nicht angelegt werden; der nächste Lauf schließt die "
                                               "Übernahme ab. Abbruch."_cp)
                                 : std::string(" ist umbenannt, aber ihr Verzeichnis kann nicht auf die Platte "
                                               "geschrieben werden; der nächste Lauf schließt die Übernahme ab. "
                                               "Abbruch."_cp)),
                        true);
            return false;
        }
        Pruefpunkt(NurDateiname(e.name) + " eingesetzt");
    }
    if (!CommitsatzEntfernen()) {
        CommitsatzEntfernenFehlgeschlagen();
        return false;
    }
    Pruefpunkt("Commitsatz entfernt");
    return true;
}

// The bookings of the journal files now in place and the bytes of their texts.
void GeschriebenMerken() {
    auto& g = Journaldateien.Geschrieben;
    g = {};
    for (Buchungsarten klasse : AlleKlassen) {
        if (!KlasseHatJournaldatei(klasse)) continue;
        for (const DirGlied1& b : Buchungsspeicher.Klassenlisten[KlasseIndex(klasse)]) {
            if (b.Zustand == ZustandAlt) continue;
            ++g.Buchungen;
            g.Textbytes += b.Textlaenge;
        }
    }
    g.Variante = Journaldateien.Nachladezaehler;
}

bool NeueBuchungenVorhanden() {
    return std::any_of(Buchungsspeicher.Klassenlisten.begin(), Buchungsspeicher.Klassenlisten.end(),
                       [](const auto& liste) {
                           return std::any_of(liste.begin(), liste.end(),
                                              [](const DirGlied1& b) { return b.Zustand == ZustandNeu; });
                       });
}

}  // namespace

namespace {

// The commit of the run's journal that waits for its files to reach the disk.
std::unique_ptr<tJournaluebernahme> Ausstehend;

bool JournalSchreibenUndUebernehmen(const std::string& dateiname, bool aufschieben) {
    LogZeileSchreiben("AneSchreiben Anfang 1");
    LogZeileSchreiben("AneSchreiben Anfang 2");
    SpeicherLeeren();
    Journaldateien.Geschrieben = {};
    // from before the previous journal is read until the new one and the history are
    // in place; a run of the driver holds it already
    tJahressperre sperre;
    if (!JournalSperren(sperre)) return false;
    // the previous journal is read only as committed
    if (!JournalcommitAbschliessen()) return false;
    tHistorienleser historie;
    LogZeileSchreiben("AneSchreiben Anfang 3");
    LogZeileSchreiben("AneSchreiben Anfang 4");
    LogZeileSchreiben("AneSchreiben Anfang 5");
    LogZeileSchreiben("AlteAneEinlesen Anfang");
    if (!AlteAneEinlesen()) {
        // the bookings not read would come back as new ones with new numbers
        ZeileMelden(std::string("Die bisherigen ANE-Dateien konnten nicht vollständig eingelesen werden und "
                                "bleiben unverändert."_cp),
                    true);
        SpeicherLeeren();
        return false;
    }
    LogZeileSchreiben("AlteAneEinlesen Ende");
    if (!AlleListenLeer()) SpeicherrestZurueckgeben();
    if (!BuchungsdateienEinlesen(dateiname)) {
        SpeicherLeeren();
        return false;
    }
    LogZeileSchreiben("AneSchreiben 10");
    // the duplicate check is over: its memory goes before the order and the lines of
    // the files take theirs
    for (auto& index : Buchungsspeicher.Buchungsindex) index.Leeren();

    // Booking files that hold no booking yet (a new year) give an empty journal; only
    // without any booking file is the previous journal used.
    const bool dateienGegeben = !dateiname.empty() || !Journaldateien.Buchungsdateiliste.empty();
    if (AlleListenLeer() && !dateienGegeben) {
        if (!ParameterVorhanden("/K") && !Konten.FehlerGemeldet)
            ZeileMelden("Keine Buchungssatzlisten angegeben, bisherige ANE-Dateien werden verwendet", false);
        SpeicherLeeren();
        return true;
    }
    if (NeueBuchungenVorhanden()) historie.Uebernehmen();

    const auto folgen = AlleReihenfolgen();
    auto u = std::make_unique<tJournaluebernahme>();
    // on any failure nothing is replaced: the previous journal and history stay as they were
    bool ok = JournalUndHistorieSchreiben(*u, folgen);
    if (ok) SyncsStarten(*u);
    // put in place now, or left to reach the disk while the journal is loaded
    const bool warten = ok && aufschieben;
    if (!warten) ok = ok && SyncsPruefen(*u) && NeuesJournalEinsetzen(u->Neu);
    // what the load reads of the store is kept; the store itself goes before the
    // journal is loaded, as after a commit
    if (ok) GeschriebenMerken();
    LogZeileSchreiben("AneSchreiben 5");
    SpeicherLeeren();
    LogZeileSchreiben("AneSchreiben 6");
    if (warten) {
        std::vector<std::pair<std::string, std::string>> umleitungen;
        for (int k = 0; k < 4; ++k) {
            const tAtomareDatei& d = u->Neu.Klassendateien[k];
            if (u->Klassen[k].Aktiv && !u->Klassen[k].Unveraendert && !d.Temp().empty())
                umleitungen.emplace_back(d.Ziel(), d.Temp());
        }
        u->Umleitung.Setzen(umleitungen);
        Ausstehend = std::move(u);
    }
    return ok;
}

}  // namespace

bool AneSchreiben(const std::string& dateiname) {
    // a commit still waiting (of a run cut short) comes first: its files are older
    if (!JournaluebernahmeAbschliessen()) return false;
    return JournalSchreibenUndUebernehmen(dateiname, false);
}

bool AneSchreibenAufgeschoben(const std::string& dateiname) {
    if (!JournaluebernahmeAbschliessen()) return false;
    return JournalSchreibenUndUebernehmen(dateiname, true);
}

bool JournaluebernahmeAussteht() { return Ausstehend != nullptr; }

bool JournalAusErsatzdateienGelesen() { return !Ausstehend || Ausstehend->Umleitung.AlleGeoeffnet(); }

bool JournaluebernahmeAbschliessen() {
    if (!Ausstehend) return true;
    const std::unique_ptr<tJournaluebernahme> u = std::move(Ausstehend);
    // the journal loaded from the replacements is not the year's unless they are put in
    // place: the next run loads what is in place
    const auto verwerfen = [] {
        for (Buchungsarten k : AlleKlassen) JournallisteFreigeben(k);
        Journaldateien.Geschrieben = {};
    };
    bool ok = false;
    try {
        ok = SyncsPruefen(*u);
        // from here the files are read under their own names again
        u->Umleitung.Aufheben();
        ok = ok && NeuesJournalEinsetzen(u->Neu);
    } catch (...) {
        verwerfen();
        throw;
    }
    if (!ok) verwerfen();
    return ok;
}

}  // namespace km
