// The booking store of one processing run and the journal files it writes: the
// previous journal is read in, every booking of the booking-record files either
// confirms an equal old booking or enters as new, and the four journal files (one per
// booking class, date-sorted, with running numbers that a booking keeps from run to
// run) are written anew together with the booking history BUCHHIST, which records
// every new and every dropped booking.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/journal/duplicate_index.h"
#include "accounts/journal/journal_commit.h"
#include "accounts/journal/year_lock.h"
#include "base/files/atomic_file.h"
#include "base/logic/block_ahead.h"
#include "base/logic/block_list.h"
#include "base/logic/block_source.h"
#include "base/logic/huge_pages.h"
#include "base/logic/position_arena.h"
#include "base/logic/text_arena.h"
#include "base/text/values.h"

namespace km {

inline int KlasseIndex(Buchungsarten k) {
    return static_cast<int>(k);
}

// One booking of the store, 32 bytes: a million of them are first-touched memory
// under a virtual machine and lie beside one another until the last booking line is
// read, so every byte of the record counts in the run's peak of memory. Text and VAT
// letters lie one after the other in the store's text arena (`Buchungsspeicher.Texte`),
// which lives as long as the records; the record keeps the 5-byte position where they
// start and how long each is. The rare older record with the same duplicate key is
// found through the class's duplicate index, not through a link in every record.
struct DirGlied1 {
    // Cent count as the stored amount prints; the amount is rounded to cents on entry.
    std::int64_t Cent = 0;
    tDatumscode Datum = 0;
    std::int32_t Soll = 0;
    std::int32_t Haben = 0;
    std::int32_t Laufnummer = 0;
    std::uint32_t TextstelleUnten = 0;  // low 32 bits of the text's position in the arena
    std::uint8_t TextstelleOben = 0;    // its high 8 bits
    std::uint8_t Textlaenge = 0;        // a journal line's text is shorter than 255 characters
    std::uint8_t Buchstabenlaenge = 0;  // at most 4
    std::uint8_t Zustand = 0;           // 0 old, not seen in this run; 1 new; 2 old and seen

    std::uint64_t Textstelle() const { return std::uint64_t{TextstelleOben} << 32 | TextstelleUnten; }
    // Text and letters in the store's arena (defined below it).
    std::string_view Text() const;
    std::string_view Kennbuchstaben() const;
};
static_assert(sizeof(DirGlied1) == 32);
static_assert(tBlockliste<DirGlied1>::Blockbytes == tStellenarena::Blockgroesse);

inline constexpr std::uint8_t ZustandAlt = 0;
inline constexpr std::uint8_t ZustandNeu = 1;
inline constexpr std::uint8_t ZustandBestaetigt = 2;

struct tBuchungsspeicher {
    // The memory of the class lists and of their texts: they fill its large pages
    // together, so that only the one page filled last is partly empty. Cleared after
    // the lists and the texts. The next large page is touched ahead, off the thread
    // that books.
    tBlockquelle Bloecke{tStellenarena::Blockgroesse, true};
    // Class lists in insertion order: the old journal in file order, then the new
    // bookings; written sorted by date (stable, so equal dates keep this order).
    std::array<tBlockliste<DirGlied1>, 4> Klassenlisten{tBlockliste<DirGlied1>(Bloecke), tBlockliste<DirGlied1>(Bloecke),
                                                        tBlockliste<DirGlied1>(Bloecke), tBlockliste<DirGlied1>(Bloecke)};
    std::array<tBuchungsindex, 4> Buchungsindex;
    std::array<std::int32_t, 4> HoechsteLaufnummer{};
    // booking texts and letters of all class lists
    tStellenarena Texte{Bloecke};
    // where the text of a booking is prepared; it keeps its capacity
    std::string Buchungstext;
    // Lines of the last read-back of the previous journal whose values reader threads
    // worked out (the rest were worked out here).
    std::int32_t VorbereiteteZeilen = 0;
};

inline tBuchungsspeicher Buchungsspeicher;

inline std::string_view DirGlied1::Text() const {
    if (Textlaenge == 0) return {};
    return {Buchungsspeicher.Texte.Zeiger(Textstelle()), Textlaenge};
}

inline std::string_view DirGlied1::Kennbuchstaben() const {
    if (Buchstabenlaenge == 0) return {};
    return {Buchungsspeicher.Texte.Zeiger(Textstelle()) + Textlaenge, Buchstabenlaenge};
}

// Run globals of the booking files.
struct tJournaldateien {
    // Booking-record files of the run, in order; filled by the program before the run.
    std::vector<std::string> Buchungsdateiliste;
    // 0 for the run's own journal; 1, 2, ... for the journals of ***EINLESEN.
    std::int32_t Nachladezaehler = 0;
    // What the journal written last holds, for the load that reads it back next (only
    // a hint for the memory it takes): its variant (-1: none written since), its
    // bookings and the bytes of their texts.
    struct tGeschrieben {
        std::int32_t Variante = -1;
        std::size_t Buchungen = 0;
        std::size_t Textbytes = 0;
    };
    tGeschrieben Geschrieben;
};

inline tJournaldateien Journaldateien;

void JournalspeicherInitialisieren();

// Amounts are stored, written and compared in whole cents.
std::int64_t BetragInCent(double betrag);
double AufCentRunden(double betrag);

// Puts the text (a journal line's text, shorter than 255 characters) and the VAT
// letters (at most 4) of a record into the store's text arena.
void BuchungstexteAblegen(DirGlied1& b, std::string_view text, std::string_view buchstaben);

// Store insertion of one interpreted booking; false on a consistency failure.
// `schluesselhash`: the hash of the key the booking gives, worked out ahead of it from
// the same date, accounts, letters, amount and text (a reader thread's, see
// BuchungsschluesselBilden); the text then holds no "//".
bool BuchungSpeichern(tDatumscode datum, std::int32_t soll, std::int32_t haben,
                      const std::string& kennbuchstaben, double betrag, Buchungsarten klasse,
                      std::string_view text, const std::uint32_t* schluesselhash = nullptr);

// The key BuchungSpeichern looks up for a booking, from what the booking gives it: the
// text (with any "//" already broken) cut to `hoechstens` characters (MaxBuchungstextlaenge)
// and of its trailing blanks, and the first four letters; a view of `text`.
tBuchungsschluessel BuchungsschluesselBilden(tDatumscode datum, std::int32_t soll, std::int32_t haben,
                                            std::string_view kennbuchstaben, double betrag, std::string_view text,
                                            std::size_t hoechstens);
// Asks every class's index ahead for the slot of a key of hash `h` on date `datum` (see
// tBuchungsindex::Vorholen): a reader thread worked the hash out of a line still to come.
inline void BuchungsschluesselVorholen(tDatumscode datum, std::uint32_t h) {
    for (const tBuchungsindex& index : Buchungsspeicher.Buchungsindex) index.Vorholen(datum, h);
}

// The class has a journal file (Sonder only while SONDERKONTEN is not empty).
bool KlasseHatJournaldatei(Buchungsarten k);

// Reads the previous journal (variant 0) into the store.
bool AlteAneEinlesen();
// Reads the booking-record files (empty name: the run's list) and writes the journal
// files and the history; on any failure the previous journal stays as it was.
bool AneSchreiben(const std::string& dateiname);
// The same, but the files are left to reach the disk while the run goes on: the commit
// waits for JournaluebernahmeAbschliessen, and until then ANEladen reads the new
// journal from the replacements. The run loads the journal in the time the disk takes.
bool AneSchreibenAufgeschoben(const std::string& dateiname);
// Whether a commit of AneSchreibenAufgeschoben waits.
bool JournaluebernahmeAussteht();
// While one waits: whether every journal file written was opened from its replacement
// (a load that read any other file read no journal of this run). Else true.
bool JournalAusErsatzdateienGelesen();
// Waits until the files of AneSchreibenAufgeschoben are on the disk and puts them in
// place, with the messages AneSchreiben gives; true when nothing waited. When they
// cannot be put in place, the journal loaded from them is dropped and the previous
// one stays (or the next run finishes the commit, as after a crash).
bool JournaluebernahmeAbschliessen();
// Writes the history lines of the store; used by AneSchreiben.
bool HistorieSchreiben();

}  // namespace km
