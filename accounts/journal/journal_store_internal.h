// What the files of the booking store's journal share among themselves: the store's
// run, the writers of the journal files and the history, and the commit that puts
// them in place.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "accounts/journal/journal_order.h"
#include "accounts/journal/journal_files.h"
#include "accounts/journal/journal_store.h"
#include "accounts/year/periods.h"
#include "base/files/atomic_file.h"
#include "base/files/read_redirect.h"
#include "base/frontend.h"
#include "base/text/code_pages.h"
#include "base/text/date_codes.h"

namespace km {

inline std::string_view TextOhneFuehrendeLeerzeichen(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    return t.substr(i);
}

inline tBuchungsschluessel SchluesselVon(const DirGlied1& b) {
    return {b.Datum, b.Soll, b.Haben, b.Cent, TextOhneFuehrendeLeerzeichen(b.Text()), b.Kennbuchstaben()};
}

// Full name under which a journal file is written, where the journal reader finds it.
std::string AneZielname(const std::string& name);
// The history lives in the booking-year directory.
std::string HistorieZielname();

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

tHistorienangaben HistorienangabenHolen();

// Opens the replacement of a file whose name the processing thread has put in the file
// system's spelling already (ErsatzdateiOeffnen on a writer's thread).
bool ErsatzdateiOeffnenUtf8(tAtomareDatei& datei, const std::string& utf8);

// Opens the history's replacement (the history in place copied into it) and writes the
// header of this run's lines; false, told `melden`, when it cannot be opened.
bool HistorieOeffnen(tAtomareDatei& datei, const tHistorienangaben& angaben, tMeldungen& melden);

// Writes the history lines of the store into `datei` (opened on the first line only).
// `geoeffnet` tells whether anything was recorded. False when opening failed. Where
// the history was written ahead (tJournalvorlauf), `geoeffnet` comes true, `datei`
// holds the header and the lines of the first `vorher` places of each class order,
// and the lines go on from there.
bool HistorieInDatei(tAtomareDatei& datei, bool& geoeffnet, const std::array<tReihenfolge, 4>& folgen,
                     const tHistorienangaben& angaben, tMeldungen& melden,
                     const std::array<std::size_t, 4>& vorher = {});

// Tells the commit's test hook (tJournalcommit::Pruefpunkt) that step `schritt` is done.
void Pruefpunkt(const std::string& schritt);

// The journal files of the run and the history, complete in their replacements;
// nothing is in place yet.
struct tNeuesJournal {
    std::array<tAtomareDatei, 4> Klassendateien;
    std::array<std::string, 4> Namen;  // internal names, for the messages
    tAtomareDatei Historie;
    bool MitHistorie = false;
};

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

// What the writers ahead of the booking files (tJournalvorlauf) left in the files of a
// tJournaluebernahme, from the start of each order: the lines of the first places of
// each class's order in its journal file, and those of the first places of each class
// in the history (whose header is written then, Neu.MitHistorie). None by default.
struct tVorausgeschrieben {
    std::array<std::size_t, 4> Zeilen{};
    std::array<std::size_t, 4> Historie{};
};

// Formats and writes the journal files and the history (nothing synced yet) and says
// what their writing gave. False when any of them failed or the run was cancelled.
bool JournalUndHistorieSchreiben(tJournaluebernahme& u, const std::array<tReihenfolge, 4>& folgen,
                                 const tVorausgeschrieben& voraus = {});
// Syncs the files written, each on a thread of its own: the disk takes them side by
// side while the run goes on.
void SyncsStarten(tJournaluebernahme& u);
// Waits for the syncs and says what they gave, file after file. False when one failed.
bool SyncsPruefen(tJournaluebernahme& u);
// Commits the complete files: the record naming them is written and synced, then they
// are renamed into place, and the record goes. Before the record nothing has changed;
// after it the new state counts, and a run that is stopped in between is finished by
// the next one.
bool NeuesJournalEinsetzen(tNeuesJournal& neu);

}  // namespace km
