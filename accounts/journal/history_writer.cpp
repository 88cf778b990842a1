#include "accounts/journal/journal_store.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <system_error>
#include <thread>

#include "accounts/journal/journal_format.h"
#include "accounts/journal/journal_order.h"
#include "accounts/journal/journal_store_internal.h"
#include "accounts/year/periods.h"
#include "base/files/input_files.h"
#include "base/frontend.h"
#include "base/logic/thread_policy.h"
#include "base/logic/work_queue.h"
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"

namespace km {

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

}  // namespace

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

namespace {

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
        JournalzeileBeenden(ziel, anfang, JournalAusgabetabelle());
    });
}

// The history of a first run holds every booking of the year, and its lines, set on
// one thread, were the last of the files to be done while the four journal files were
// each written on a thread of their own: helpers set blocks of merged places side by
// side, and the history's own thread writes them in their order. A block's place in
// the merge is found by going through it without setting a line, on a thread of its
// own: on the writing thread it was a fourth of that thread's time, and the writing
// thread was the last of the writers to be done. The blocks waiting to be written are
// few, so the memory stays that of a few buffers.
class tHistoriensetzer {
  public:
    // Places merged in one block: some 80 kilobytes of lines.
    static constexpr std::size_t Blockplaetze = 1024;

    // `vorher`: the places of each class order written already (ahead of this writer)
    tHistoriensetzer(const std::array<tReihenfolge, 4>& folgen, unsigned helfer, const std::array<std::size_t, 4>& vorher)
        : folgen_(folgen), bloecke_(2 * std::size_t{helfer} + 2) {
        for (int k = 0; k < 4; ++k) {
            gang_[k] = folgen[k].begin();
            for (std::size_t i = 0; i < vorher[k] && gang_[k] != folgen[k].end(); ++i) ++gang_[k];
        }
        if (helfer == 0) return;
        const std::size_t gestartet = bloecke_.Starten(
            helfer,
            [this](tBlock& b) {
                b.Text.clear();
                tHistorienkoepfe pos = b.Anfang;
                HistorienblockSetzen(pos, folgen_, b.Anzahl, b.Text);
            },
            tFadenart::Historienhelfer);
        if (gestartet == 0) return;
        try {
            teiler_ = std::thread(&tHistoriensetzer::Teilen, this);
        } catch (const std::system_error&) {
            // the writing thread finds the blocks' places itself
        }
    }
    ~tHistoriensetzer() {
        // a writer that stops early leaves blocks unwritten: the thread finding their
        // places ends before what it reads goes
        bloecke_.Abbrechen();
        if (teiler_.joinable()) teiler_.join();
    }
    tHistoriensetzer(const tHistoriensetzer&) = delete;
    tHistoriensetzer& operator=(const tHistoriensetzer&) = delete;

    // The next block's lines in order into `ziel` (emptied first); false after the last.
    bool Naechster(std::string& ziel) {
        ziel.clear();
        // with no helper (none wanted, or none to be had) the blocks are set here, in
        // one pass through the merge
        if (bloecke_.Helferzahl() == 0) return HistorienblockSetzen(gang_, folgen_, Blockplaetze, ziel) > 0;
        // without a thread of their own the places of the blocks are found here: every
        // free place gets the next block
        while (!teiler_.joinable() && !durch_) {
            tBlock* b = bloecke_.PlatzWennFrei();
            if (!b || !BlockAbgrenzen(*b)) break;
        }
        tBlock* b = bloecke_.Naechstes();
        if (!b) return false;
        ziel.swap(b->Text);
        bloecke_.Freigeben();
        return true;
    }

  private:
    struct tBlock {
        tHistorienkoepfe Anfang;
        std::size_t Anzahl = 0;
        std::string Text;
    };

    // Gives `b` the next block's places and puts it in; false after the last (the queue
    // is closed then).
    bool BlockAbgrenzen(tBlock& b) {
        b.Anfang = gang_;
        b.Anzahl = HistorieMischen(gang_, folgen_, Blockplaetze, [](const DirGlied1&, int) {});
        if (b.Anzahl == 0) {
            durch_ = true;
            bloecke_.Schliessen();
            return false;
        }
        return bloecke_.Einstellen();
    }

    // The thread that finds the blocks' places, each as soon as a place is free.
    void Teilen() {
        const tFadenzaehlung zaehlung(tFadenart::Historienhelfer);
        while (tBlock* b = bloecke_.Platz())
            if (!BlockAbgrenzen(*b)) return;
    }

    const std::array<tReihenfolge, 4>& folgen_;
    tHistorienkoepfe gang_;  // where the next block begins (the thread finding the places only)
    bool durch_ = false;
    std::thread teiler_;
    // declared last: its helpers, which read the members above, end first
    tWerkschlange<tBlock> bloecke_;
};

// Helpers that set the history's blocks: half the processors (the four journal files
// are written beside them), none with one or two.
unsigned Historienhelfer() {
    return Historienhelferzahl();
}

}  // namespace

bool HistorieInDatei(tAtomareDatei& datei, bool& geoeffnet, const std::array<tReihenfolge, 4>& folgen,
                     const tHistorienangaben& angaben, tMeldungen& melden, const std::array<std::size_t, 4>& vorher) {
    std::size_t plaetze = 0;
    for (int k = 0; k < 4; ++k) plaetze += folgen[k].size() - std::min(vorher[k], folgen[k].size());
    tHistoriensetzer setzer(folgen, plaetze > tHistoriensetzer::Blockplaetze ? Historienhelfer() : 0, vorher);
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

}  // namespace km
