#include "accounts/journal/journal_store_internal.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "accounts/bookings/booking_reader.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_files.h"
#include "accounts/journal/journal_format.h"
#include "accounts/journal/journal_order.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/frontend.h"
#include "base/logic/thread_policy.h"
#include "base/settings/firm_settings.h"

namespace km {

bool ErsatzdateiOeffnenUtf8(tAtomareDatei& datei, const std::string& utf8) {
    const std::string verzeichnis = VerzeichnisVon(utf8);
    std::error_code ec;
    if (!verzeichnis.empty()) std::filesystem::create_directories(verzeichnis, ec);
    return datei.Oeffnen(utf8);
}

namespace {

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
        JournalzeileBeenden(puffer_, anfang_, tabelle_);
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
    const unsigned char* tabelle_ = JournalAusgabetabelle();
    std::function<bool()> oeffnen_;
    tMeldungen* melden_ = nullptr;
    int alt_ = -1;
    std::uint64_t gleich_ = 0;  // bytes from the start equal to those of the file in place
    std::string vergleich_;
    bool ok_ = true;
};

// `vorher`: the lines of the first places of `folge` that `datei` holds already (written
// ahead, the file open); the count on the screen went over them as well.
void KlassendateiSchreiben(tKlassenschreiber& a, tAtomareDatei& datei, const tBlockliste<DirGlied1>& liste,
                           const tReihenfolge& folge, std::size_t vorher) {
    const auto oeffnen = [&] {
        if (vorher > 0 || ErsatzdateiOeffnenUtf8(datei, a.Utf8)) return true;
        a.Meldungen("Ausgabedatei " + a.Ziel + " kann nicht angelegt werden. Abbruch.", true);
        return false;
    };
    // the file written ahead differs from the one in place, which had no booking
    tZeilenpuffer puffer(datei, vorher > 0 ? std::string() : a.Utf8, oeffnen, a.Meldungen);
    if (!puffer.Ok()) return;
    std::int64_t geschrieben = a.ZeilenVorher;
    auto ab = folge.begin();
    for (std::size_t i = 0; i < vorher && ab != folge.end(); ++i) {
        ++ab;
        if (++geschrieben % 20000 == 0) a.Meldungen(std::to_string(geschrieben), false);
    }
    for (auto p = ab; p != folge.end(); ++p) {
        const DirGlied1& b = liste[*p];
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

void NeueHistorieSchreiben(tHistorienschreiber& h, tNeuesJournal& neu, const std::array<tReihenfolge, 4>& folgen,
                           const std::array<std::size_t, 4>& vorher) {
    h.Geschrieben = HistorieInDatei(neu.Historie, neu.MitHistorie, folgen, h.Angaben, h.Meldungen, vorher);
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

}  // namespace

bool JournalUndHistorieSchreiben(tJournaluebernahme& u, const std::array<tReihenfolge, 4>& folgen,
                                 const tVorausgeschrieben& voraus) {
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
    // (a history written ahead has its header already: only its name is taken from here)
    if (historie.Aktiv) historie.Angaben = HistorienangabenHolen();

    std::vector<std::thread> schreiber;
    schreiber.reserve(klassen.size() + 1);  // no allocation once a thread runs
    for (int k = 0; k < 4; ++k) {
        if (!klassen[k].Aktiv) continue;
        Nebenher(
            schreiber,
            [&, k] {
                KlassendateiSchreiben(klassen[k], neu.Klassendateien[k], Buchungsspeicher.Klassenlisten[k], folgen[k],
                                      voraus.Zeilen[k]);
            },
            klassen[k].Ausnahme);
    }
    if (historie.Aktiv)
        Nebenher(schreiber, [&] { NeueHistorieSchreiben(historie, neu, folgen, voraus.Historie); }, historie.Ausnahme);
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

}  // namespace km
