// The loaded booking journal: the journal files read back into memory, one list of
// bookings per booking class in date order, each booking completed with its accounts,
// its VAT treatment and its gross amount. Account sheets, account values, positions,
// depreciation and the booking suggestions walk these lists. While loading, the
// item bookings of list accounts are handed to the item lists.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/journal/journal_store.h"
#include "base/logic/block_list.h"
#include "base/logic/text_arena.h"
#include "base/text/values.h"

namespace km {

// One booking of the loaded journal. A million of them are loaded and walked again
// and again: 48 bytes, so that fewer fresh pages are touched and more records share a
// cache line. A search over the bookings keeps its hits in a list of its own, not in a
// link of every record.
struct DirGlied {
    tDatumscode Datum = 0;
    std::int32_t Soll = 0;
    std::int32_t Haben = 0;
    char Buchungsart = 'A';                // first letter of the class word: A, N, S or E
    tU Mwstart = tU::Null;                 // VAT kind applied to this booking
    tU Standardmwstart = tU::Null;         // VAT kind the pair has by default
    bool Rappenrundung : 1 = false;        // VAT amounts are rounded to 0.05
    bool AndereMwst : 1 = false;           // the VAT goes to the other VAT account
    double Betrag = 0.0;                   // gross amount
    DirGlied* Naechster = nullptr;         // next booking of the same class list
    // the journal line up to the end of the booking text, in the text arena of the
    // record's journal block
    std::string_view Text;
};
static_assert(sizeof(DirGlied) <= 48);

inline constexpr int BuchungsartenAnzahl = 4;

// The records of one load and their texts. A kept previous-year journal holds its
// block alive, so records handed out stay valid until nobody refers to them any more;
// the block list never moves a record while it grows, the arena never moves a text.
struct tJournalblock : tBlockliste<DirGlied> {
    tTextarena Texte;
};

struct tJournal {
    std::array<DirGlied*, BuchungsartenAnzahl> Journal{};           // list heads per class
    std::array<DirGlied*, BuchungsartenAnzahl> Enden{};             // list tails while loading
    std::array<std::int32_t, BuchungsartenAnzahl> Journalanzahl{};  // lines read per class
    std::array<DirGlied*, BuchungsartenAnzahl> Vorjahresjournal{};
    std::shared_ptr<tJournalblock> Speicher;           // records of the current lists
    std::shared_ptr<tJournalblock> Vorjahresspeicher;  // records the kept lists refer to
    // Records of the earlier loads of this run: item bookings made from them stay
    // valid when ***EINLESEN loads the journal again.
    std::vector<std::shared_ptr<tJournalblock>> FruehereSpeicher;
    std::int32_t GeladeneBuchungen = 0;
    // The booking counts of the accounts are known (journal or anzbuch.txt read).
    bool BuchungsanzahlBekannt = false;
    // Date limit of the graphical program's main window; 0 = none.
    tDatumscode Datumsgrenze = 0;
};

inline tJournal Journaldaten;

void JournalInitialisieren();

// Loads the journal files of Nachladezaehler; false after a fatal error.
bool ANEladen();
// True when any of the four lists holds a booking.
bool AneListenGeladen();
// Keeps the current lists as the previous year's journal; the next load starts new lists.
void AneListenAltesJahrMerken();
// Releases the list of one class; the head becomes empty.
void JournallisteFreigeben(Buchungsarten k);

// Period tests of the current period.
bool DatumVorZeitraum(tDatumscode d);
bool DatumImZeitraum(tDatumscode d, bool anfangstestAus);
// Calendar days of the current period, both ends included, and their share of the year.
double ZeitraumKalendertage();
double ZeitraumJahresanteil();

}  // namespace km
