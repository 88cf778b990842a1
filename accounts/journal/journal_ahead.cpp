#include "accounts/journal/journal_ahead.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <system_error>
#include <utility>

#include "accounts/journal/history_reader.h"
#include "accounts/journal/journal_format.h"
#include "base/files/input_files.h"
#include "base/logic/thread_policy.h"
#include "base/settings/firm_settings.h"

namespace km {

namespace {

// Lines gathered for a file before they go to it (one buffer for the journal files, one
// for the history): small, since they lie beside the whole store at the end of the
// booking files, where a run has its peak of memory. They go to the file past its
// stream, whose buffer, a quarter megabyte each, would be touched there too.
constexpr std::size_t Blockgroesse = std::size_t{1} << 14;

// A file of the writers ahead, written past its stream from where the stream had got
// (the header of the history, which the stream wrote).
class tDirekt {
  public:
    explicit tDirekt(tAtomareDatei& datei) : datei_(datei), fd_(datei.Abgeben(stelle_)) {}
    bool Ok() const { return fd_ >= 0; }
    void Schreiben(std::string& puffer) {
        if (puffer.empty()) return;
        const bool ok = StueckSchreibenAn(fd_, stelle_, puffer);
        stelle_ += puffer.size();
        datei_.FremdGeschrieben(puffer.size(), !ok);
        puffer.clear();
    }

  private:
    tAtomareDatei& datei_;
    std::uint64_t stelle_ = 0;
    int fd_ = -1;
};

// How often a writer that has written all it was given looks for more: a million
// bookings are read in some quarter of a second, a thousand in a millisecond.
constexpr std::chrono::microseconds Nachsehen{500};

}  // namespace

const char* tJournalvorlauf::tStand::Zeiger(std::uint64_t stelle) const {
    // as tStellenarena::Zeiger, from the blocks handed over
    return Texte[static_cast<std::size_t>(stelle / tStellenarena::Blockgroesse)] + stelle % tStellenarena::Blockgroesse;
}

std::string_view tJournalvorlauf::tStand::Text(const DirGlied1& b) const {
    if (b.Textlaenge == 0) return {};
    return {Zeiger(b.Textstelle()), b.Textlaenge};
}

std::string_view tJournalvorlauf::tStand::Buchstaben(const DirGlied1& b) const {
    if (b.Buchstabenlaenge == 0) return {};
    return {Zeiger(b.Textstelle()) + b.Textlaenge, b.Buchstabenlaenge};
}

tJournalvorlauf::tJournalvorlauf(tJournaluebernahme& u, tHistorienleser& historie)
    : u_(u), historie_(historie) {
    for (Buchungsarten klasse : AlleKlassen) {
        const auto k = static_cast<std::size_t>(KlasseIndex(klasse));
        mitDatei_[k] = KlasseHatJournaldatei(klasse);
        if (mitDatei_[k]) utf8_[k] = DateinameWieAufPlatteUtf8(AneZielname(AneDateiname(klasse, 0)));
    }
    angaben_ = HistorienangabenHolen();
    ansicht_ = tZeilenansicht::Jetzt();
    // the output code page, likewise (a copy): Eingabe's fields around it change with
    // every line
    if (const unsigned char* t = JournalAusgabetabelle()) {
        std::copy(t, t + ausgabeTabelle_.size(), ausgabeTabelle_.begin());
        tabelle_ = ausgabeTabelle_.data();
    }
    hoechsteVorher_ = Buchungsspeicher.HoechsteLaufnummer;
    // a year's days, made here once instead of grown (and copied) on the writers
    for (std::size_t k = 0; k < 4; ++k)
        if (mitDatei_[k]) journaltage_[k].reserve(400);
    historientage_.reserve(4 * 400);
    hoechstes_ = std::numeric_limits<tDatumscode>::min();
}

std::unique_ptr<tJournalvorlauf> tJournalvorlauf::Starten(tJournaluebernahme& u, tHistorienleser& historie) {
    if (Vorlaufschreiberzahl() < 2 || Journaldateien.Nachladezaehler != 0) return nullptr;
    for (const auto& liste : Buchungsspeicher.Klassenlisten)
        if (!liste.empty()) return nullptr;
    return std::unique_ptr<tJournalvorlauf>(new tJournalvorlauf(u, historie));
}

void tJournalvorlauf::SchreiberStarten() {
    // at the first handing over: a firm of a few hundred bookings makes no threads
    gestartet_ = true;
    try {
        // each writer, however it ends, lets no handing over wait for it any more
        constexpr std::uint64_t fertig = std::numeric_limits<std::uint64_t>::max();
        schreiber_[0] = std::thread([this] {
            const tFadenzaehlung zaehlung(tFadenart::Nebenarbeit);
            JournalSchreiben();
            Erledigt(0, fertig);
        });
        schreiber_[1] = std::thread([this] {
            const tFadenzaehlung zaehlung(tFadenart::Nebenarbeit);
            HistorieSchreiben();
            Erledigt(1, fertig);
        });
    } catch (const std::system_error&) {
        // without both the files are written after the reading, as before
        Fehler();
        Anhalten();
    }
}

tJournalvorlauf::~tJournalvorlauf() {
    Anhalten();
}

void tJournalvorlauf::Anhalten() {
    {
        const std::lock_guard<std::mutex> sperre(sperre_);
        halt_ = true;
    }
    anhalten_.store(true, std::memory_order_relaxed);
    signal_.notify_all();
    erledigtSignal_.notify_all();
    for (std::thread& t : schreiber_)
        if (t.joinable()) t.join();
}

void tJournalvorlauf::Melden() {
    if (!gestartet_) SchreiberStarten();
    if (fehler_.load(std::memory_order_relaxed)) {
        ungemeldet_ = 0;
        return;
    }
    // a handing over comes after Meldeabstand bookings, so the last Nachlauf are all there
    static_assert(Meldeabstand % Nachlauf == 0 && Meldeabstand >= Nachlauf);
    tDatumscode grenze = hoechstes_;
    for (const tDatumscode d : zuletzt_) grenze = std::min(grenze, d);
    ungemeldet_ = 0;
    std::uint64_t nummer;
    {
        const std::lock_guard<std::mutex> sperre(sperre_);
        for (std::size_t k = 0; k < 4; ++k) {
            const auto& liste = Buchungsspeicher.Klassenlisten[k];
            auto& bloecke = stand_.Bloecke[k];
            while (bloecke.size() < liste.Blockzahl()) bloecke.push_back(liste.Block(bloecke.size()));
            stand_.Anzahl[k] = liste.size();
        }
        const auto& texte = Buchungsspeicher.Texte;
        while (stand_.Texte.size() < texte.Blockzahl())
            stand_.Texte.push_back(texte.Block(stand_.Texte.size()));
        stand_.Grenze = grenze;
        stand_.Tagesklassen = grenze == hoechstes_ ? tagesklassen_ : 0;
        stand_.Tagesbuchungen = grenze == hoechstes_ ? tagesbuchungen_ : 0;
        nummer = ++stand_.Nummer;
    }
    // The writers look for it now and then (Holen): woken from here, each handing
    // over cost the processing thread the system's wake-up of two threads, which
    // under a virtual machine took longer than the bookings in between.
    if (!Schrittweise.load(std::memory_order_relaxed)) return;
    signal_.notify_all();
    std::unique_lock<std::mutex> sperre(sperre_);
    erledigtSignal_.wait(sperre, [&] { return halt_ || (erledigt_[0] >= nummer && erledigt_[1] >= nummer); });
}

bool tJournalvorlauf::Holen(tStand& s) {
    std::unique_lock<std::mutex> sperre(sperre_);
    while (!halt_ && stand_.Nummer == s.Nummer) signal_.wait_for(sperre, Nachsehen);
    if (halt_) return false;
    for (std::size_t k = 0; k < 4; ++k) {
        auto& bloecke = s.Bloecke[k];
        while (bloecke.size() < stand_.Bloecke[k].size())
            bloecke.push_back(stand_.Bloecke[k][bloecke.size()]);
    }
    while (s.Texte.size() < stand_.Texte.size()) s.Texte.push_back(stand_.Texte[s.Texte.size()]);
    s.Anzahl = stand_.Anzahl;
    s.Grenze = stand_.Grenze;
    s.Tagesklassen = stand_.Tagesklassen;
    s.Tagesbuchungen = stand_.Tagesbuchungen;
    s.Nummer = stand_.Nummer;
    return true;
}

void tJournalvorlauf::Erledigt(std::size_t schreiber, std::uint64_t nummer) {
    if (!Schrittweise.load(std::memory_order_relaxed)) return;
    {
        const std::lock_guard<std::mutex> sperre(sperre_);
        erledigt_[schreiber] = nummer;
    }
    erledigtSignal_.notify_all();
}

std::array<std::int32_t, 4> tJournalvorlauf::Basis() {
    const tHoechsteNummern h = historie_.Abwarten();
    std::array<std::int32_t, 4> basis{};
    for (std::size_t k = 0; k < 4; ++k) basis[k] = std::max(hoechsteVorher_[k], h[k]);
    return basis;
}

std::int32_t tJournalvorlauf::Laufnummer(const std::array<std::int32_t, 4>& basis, int k, std::size_t i,
                                         const DirGlied1& b) const {
    // as the writers after the reading number them: the new bookings of each journal
    // file in date order after the highest number given out; a class without a file
    // keeps what its records hold
    if (!mitDatei_[static_cast<std::size_t>(k)]) return b.Laufnummer;
    return basis[static_cast<std::size_t>(k)] + static_cast<std::int32_t>(i) + 1;
}

bool tJournalvorlauf::tKlassenfolge::Spaeter(const tWartend& a, const tWartend& b) {
    return a.Datum > b.Datum || (a.Datum == b.Datum && a.Index > b.Index);
}

void tJournalvorlauf::tKlassenfolge::Auffuellen(const tStand& s, int k) {
    while (warten_.size() < Fenster && genommen_ < s.Anzahl[static_cast<std::size_t>(k)]) {
        warten_.push_back({s.Satz(k, genommen_).Datum, static_cast<std::uint32_t>(genommen_)});
        ++genommen_;
        std::push_heap(warten_.begin(), warten_.end(), Spaeter);
    }
}

void tJournalvorlauf::tKlassenfolge::Entnehmen() {
    letztes_ = warten_.front().Datum;
    std::pop_heap(warten_.begin(), warten_.end(), Spaeter);
    warten_.pop_back();
    ++ausgegeben_;
}

tDatumscode tJournalvorlauf::tKlassenfolge::FruehestesOffen(const tBlockliste<DirGlied1>& liste) const {
    tDatumscode d = std::numeric_limits<tDatumscode>::max();
    for (const tWartend& w : warten_) d = std::min(d, w.Datum);
    for (std::size_t i = genommen_; i < liste.size(); ++i) d = std::min(d, liste[i].Datum);
    return d;
}

void tJournalvorlauf::JournalSchreiben() noexcept {
    try {
        tStand s;
        // one buffer: each class's lines of a handing over go out before the next class's
        std::string puffer;
        puffer.reserve(Blockgroesse + 1024);
        std::array<std::optional<tDirekt>, 4> direkt;
        std::array<bool, 4> gestoppt{};
        const auto leeren = [&](std::size_t k) {
            if (direkt[k]) direkt[k]->Schreiben(puffer);
        };
        bool basisDa = false;
        std::array<std::int32_t, 4> basis{};
        while (!anhalten_.load(std::memory_order_relaxed) && Holen(s)) {
            for (int k = 0; k < 4 && !anhalten_.load(std::memory_order_relaxed); ++k) {
                const auto kk = static_cast<std::size_t>(k);
                if (!mitDatei_[kk] || gestoppt[kk]) continue;
                tAtomareDatei& datei = u_.Neu.Klassendateien[kk];
                tKlassenfolge& folge = journalfolgen_[kk];
                for (;;) {
                    folge.Auffuellen(s, k);
                    if (folge.Leer()) break;
                    const tKlassenfolge::tWartend w = folge.Kleinstes();
                    // held back while it may still be dated ahead of those to come
                    if (!folge.Voll() && w.Datum >= s.Grenze) break;
                    if (folge.ZuSpaet(w)) {
                        gestoppt[kk] = true;
                        break;
                    }
                    if (!basisDa) {
                        basis = Basis();
                        basisDa = true;
                    }
                    if (!direkt[kk]) {
                        if (!ErsatzdateiOeffnenUtf8(datei, utf8_[kk]) || !direkt[kk].emplace(datei).Ok()) {
                            Fehler();
                            return;
                        }
                    }
                    auto& tage = journaltage_[kk];
                    if (tage.empty() || tage.back().Datum != w.Datum)
                        tage.push_back(
                            {w.Datum, static_cast<std::uint32_t>(folge.Ausgegeben()), datei.Laenge() + puffer.size()});
                    const DirGlied1& b = s.Satz(k, w.Index);
                    DirGlied1 zeile = b;
                    zeile.Laufnummer = Laufnummer(basis, k, folge.Ausgegeben(), b);
                    folge.Entnehmen();
                    const std::size_t anfang = puffer.size();
                    JournalzeileAnhaengen(puffer, zeile, s.Text(b), s.Buchstaben(b), ansicht_);
                    JournalzeileBeenden(puffer, anfang, tabelle_);
                    if (puffer.size() >= Blockgroesse) {
                        leeren(kk);
                        if (anhalten_.load(std::memory_order_relaxed)) break;
                    }
                }
                leeren(kk);
            }
            Erledigt(0, s.Nummer);
        }
    } catch (...) {
        // out of memory: the files are written after the reading
        Fehler();
    }
}

void tJournalvorlauf::HistorieSchreiben() noexcept {
    try {
        tStand s;
        std::string puffer;
        std::optional<tDirekt> direkt;
        bool gestoppt = false;
        std::array<std::int32_t, 4> basis{};
        tAtomareDatei& datei = u_.Neu.Historie;
        while (!gestoppt && !anhalten_.load(std::memory_order_relaxed) && Holen(s)) {
            // the four classes merged by date, equal dates in class order, as the
            // history's writer after the reading goes through them; only whole days
            for (;;) {
                int beste = -1;
                for (int k = 0; k < 4; ++k) {
                    tKlassenfolge& f = historienfolgen_[static_cast<std::size_t>(k)];
                    f.Auffuellen(s, k);
                    if (!f.Leer() &&
                        (beste < 0 ||
                         f.Kleinstes().Datum <
                             historienfolgen_[static_cast<std::size_t>(beste)].Kleinstes().Datum))
                        beste = k;
                }
                if (beste < 0) break;
                const auto kk = static_cast<std::size_t>(beste);
                tKlassenfolge& folge = historienfolgen_[kk];
                const tKlassenfolge::tWartend w = folge.Kleinstes();
                // the latest day only where it is large and of this one class so far
                if (w.Datum >= s.Grenze && (s.Tagesklassen != 1u << beste || s.Tagesbuchungen < GrosserTag))
                    break;
                if (folge.ZuSpaet(w) ||
                    (!historientage_.empty() &&
                     std::pair(w.Datum, beste) <
                         std::pair(historientage_.back().Datum, historientage_.back().Klasse))) {
                    gestoppt = true;
                    break;
                }
                if (!direkt) {
                    basis = Basis();
                    tMeldungen melden{.Behalten = true, .Liste = {}};
                    if (!HistorieOeffnen(datei, angaben_, melden) || !direkt.emplace(datei).Ok()) {
                        Fehler();
                        return;
                    }
                    puffer.reserve(Blockgroesse + 1024);
                }
                if (historientage_.empty() || historientage_.back().Datum != w.Datum ||
                    historientage_.back().Klasse != beste) {
                    std::array<std::uint32_t, 4> vorher{};
                    for (std::size_t k = 0; k < 4; ++k)
                        vorher[k] = static_cast<std::uint32_t>(historienfolgen_[k].Ausgegeben());
                    historientage_.push_back({w.Datum, beste, vorher, datei.Laenge() + puffer.size()});
                }
                const DirGlied1& b = s.Satz(beste, w.Index);
                DirGlied1 zeile = b;
                zeile.Laufnummer = Laufnummer(basis, beste, folge.Ausgegeben(), b);
                folge.Entnehmen();
                const std::size_t anfang = puffer.size();
                HistorienzeileAnhaengen(puffer, zeile, AlleKlassen[kk], true, s.Text(b), s.Buchstaben(b),
                                        ansicht_);
                JournalzeileBeenden(puffer, anfang, tabelle_);
                if (puffer.size() >= Blockgroesse) {
                    direkt->Schreiben(puffer);
                    if (anhalten_.load(std::memory_order_relaxed)) break;
                }
            }
            Erledigt(1, s.Nummer);
        }
        if (direkt) direkt->Schreiben(puffer);
    } catch (...) {
        Fehler();
    }
}

tVorausgeschrieben tJournalvorlauf::Beenden() {
    Anhalten();
    tVorausgeschrieben v;
    tNeuesJournal& neu = u_.Neu;
    // the stream goes on where the writers' bytes end
    for (auto& d : neu.Klassendateien) d.Zuruecknehmen(d.Laenge());
    neu.Historie.Zuruecknehmen(neu.Historie.Laenge());
    bool ok = !fehler_.load();
    for (std::size_t k = 0; k < 4; ++k) ok = ok && !neu.Klassendateien[k].Fehler();
    ok = ok && !neu.Historie.Fehler();
    if (!ok) {
        for (auto& d : neu.Klassendateien) d.Verwerfen();
        neu.Historie.Verwerfen();
        neu.MitHistorie = false;
        LetzterVorlauf = {};
        return v;
    }
    // What a writer gave out is held against the earliest date among the bookings of
    // each class it did not give out: a journal file's lines stay up to that date
    // (equal dates keep the order they came in), the history's up to that date and
    // class; what lies behind comes after those bookings and is cut off.
    constexpr tDatumscode keiner = std::numeric_limits<tDatumscode>::max();
    for (std::size_t k = 0; k < 4; ++k) {
        tAtomareDatei& datei = neu.Klassendateien[k];
        if (!datei.Offen()) continue;
        const tKlassenfolge& folge = journalfolgen_[k];
        const tDatumscode bis = folge.FruehestesOffen(Buchungsspeicher.Klassenlisten[k]);
        std::size_t zeilen = folge.Ausgegeben();
        for (const tJournaltag& t : journaltage_[k]) {
            if (t.Datum <= bis) continue;
            zeilen = t.Zeile;
            datei.Kuerzen(t.Byte);
            break;
        }
        if (zeilen == 0)
            datei.Verwerfen();
        else
            v.Zeilen[k] = zeilen;
    }
    if (neu.Historie.Offen()) {
        std::pair<tDatumscode, int> bis{keiner, 0};
        std::array<std::size_t, 4> plaetze{};
        for (std::size_t k = 0; k < 4; ++k) {
            const tDatumscode d = historienfolgen_[k].FruehestesOffen(Buchungsspeicher.Klassenlisten[k]);
            if (d != keiner) bis = std::min(bis, std::pair<tDatumscode, int>{d, static_cast<int>(k)});
            plaetze[k] = historienfolgen_[k].Ausgegeben();
        }
        for (const tHistorientag& t : historientage_) {
            if (std::pair<tDatumscode, int>{t.Datum, t.Klasse} <= bis) continue;
            std::copy(t.Vorher.begin(), t.Vorher.end(), plaetze.begin());
            neu.Historie.Kuerzen(t.Byte);
            break;
        }
        if (plaetze == std::array<std::size_t, 4>{}) {
            neu.Historie.Verwerfen();
        } else {
            neu.MitHistorie = true;
            v.Historie = plaetze;
        }
    }
    LetzterVorlauf = v;
    return v;
}

}  // namespace km
