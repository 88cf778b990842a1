// The loaded booking journal: the journal files read back into memory, one list of
// bookings per booking class in date order, each booking completed with its accounts,
// its VAT treatment and its gross amount. Account sheets, account values, positions,
// depreciation and the booking suggestions walk these lists. While loading, the
// item bookings of list accounts are handed to the item lists.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/journal/journal_store.h"
#include "base/logic/huge_pages.h"
#include "base/logic/short_text.h"
#include "base/logic/text_arena.h"
#include "base/text/values.h"

namespace km {

class tJournalblock;
struct DirGlied;

// The text of a loaded booking as its journal line has it, "TT.MM.JJ (nnnnnn)
// voucher|text". A record mostly keeps it without the date and the running number in
// front, which the record's date and a number of a few bytes give back: at a million
// bookings those eighteen characters a line were a fifth of the loaded journal. The
// whole text is put together here, in a buffer of its own; its views live as long as
// it does, so it is kept in a variable and cannot be copied.
class tBuchungstext {
  public:
    using size_type = std::size_t;
    static constexpr size_type npos = std::string_view::npos;
    // Texts up to this length are rebuilt here; a longer one is kept whole in the arena.
    static constexpr std::size_t Puffergroesse = 192;

    explicit tBuchungstext(const DirGlied& g);
    tBuchungstext(const tBuchungstext&) = delete;
    tBuchungstext& operator=(const tBuchungstext&) = delete;

    std::size_t size() const { return n_; }
    std::size_t length() const { return n_; }
    bool empty() const { return n_ == 0; }
    const char* data() const { return p_; }
    std::string_view Sicht() const { return {p_, n_}; }
    operator std::string_view() const& { return Sicht(); }
    // a view of a text that is gone at the end of the statement
    operator std::string_view() const&& = delete;

    char operator[](std::size_t i) const { return p_[i]; }
    const char* begin() const { return p_; }
    const char* end() const { return p_ + n_; }
    std::size_t find(char c, std::size_t ab = 0) const { return Sicht().find(c, ab); }
    std::size_t find(std::string_view s, std::size_t ab = 0) const { return Sicht().find(s, ab); }
    std::size_t rfind(char c, std::size_t ab = npos) const { return Sicht().rfind(c, ab); }
    std::size_t rfind(std::string_view s, std::size_t ab = npos) const { return Sicht().rfind(s, ab); }
    std::string_view substr(std::size_t ab = 0, std::size_t n = npos) const& { return Sicht().substr(ab, n); }
    std::string_view substr(std::size_t ab = 0, std::size_t n = npos) const&& = delete;
    bool starts_with(std::string_view s) const { return Sicht().starts_with(s); }
    friend bool operator==(const tBuchungstext& a, std::string_view b) { return a.Sicht() == b; }

  private:
    const char* p_ = nullptr;
    std::size_t n_ = 0;
    char puffer_[Puffergroesse];
};

// One booking of the loaded journal. A million of them are loaded and walked again
// and again: 32 bytes, so that fewer fresh pages are touched and more records share a
// cache line. The records of one class list lie one after the other in their journal
// block, so the next booking of a list needs no pointer of its own (Naechster). A
// search over the bookings keeps its hits in a list of its own, not in a link of every
// record.
struct DirGlied {
    tDatumscode Datum = 0;
    std::int32_t Soll = 0;
    std::int32_t Haben = 0;
    char Buchungsart = 'A';                // first letter of the class word: A, N, S or E
    tU Mwstart = tU::Null;                 // VAT kind applied to this booking
    tU Standardmwstart = tU::Null;         // VAT kind the pair has by default
    bool Rappenrundung : 1 = false;        // VAT amounts are rounded to 0.05
    bool AndereMwst : 1 = false;           // the VAT goes to the other VAT account

    DirGlied() = default;
    // A record whose text lies in its piece finds the text from its own address: a copy
    // elsewhere would read the bytes of whatever lies at the same place of its page.
    DirGlied(const DirGlied&) = delete;
    DirGlied& operator=(const DirGlied&) = delete;

  private:
    friend class tJournalblock;
    // Set by the journal block only. A record on its own (not in a block) is the end of
    // its list, so that Naechster never looks beyond it.
    bool Listenende : 1 = true;   // last booking of its class list
    bool Stueckende : 1 = false;  // last record of its piece: the link to the next piece follows

  public:
    double Betrag = 0.0;  // gross amount

    // The journal line up to the end of the booking text.
    tBuchungstext Text() const { return tBuchungstext(*this); }
    // Keeps `text` (the journal line up to the end of the booking text) in `texte`, a
    // text arena that lives as long as the record. Datum must be set first: a text that
    // starts with the date and a running number as the journal writes them keeps only
    // the number of its start. A record of a journal block keeps its text through the
    // block (tJournalblock::TextAblegen).
    void TextAblegen(tTextarena& texte, std::string_view text);
    // Where the kept text lies, to fetch it into the cache ahead of its use.
    const void* Textablage() const;

  private:
    friend class tBuchungstext;
    friend class tJournalblock;
    // Where the text lies; 0: no text. With the top bit clear (as in every address of
    // the program's own memory), a tKurztext in a text arena: a first byte 0, then the
    // whole text; otherwise the running number in one to four bytes, then the text
    // after the number's ") ". With the top bit set, the text lies in the record's own
    // piece of its journal block, and these 8 bytes say all the arena's bytes before a
    // text said: where in the piece it starts, its length, and the running number (or,
    // with bit 62, that the text is whole). At a million bookings the length and the
    // number were four bytes a booking.
    std::uint64_t ablage_ = 0;
    static constexpr std::uint64_t ImStueck = std::uint64_t{1} << 63;
    static constexpr std::uint64_t Ganz = std::uint64_t{1} << 62;
    static constexpr int StelleBits = 21;  // a place within one large page
    static constexpr int LaengeBits = 8;
    static constexpr int NummerBits = 30;
    static_assert(GrosseSeite == std::size_t{1} << StelleBits);
    // The first byte of a text kept in the record's piece: pieces lie within one
    // large page of the address space, aligned to their size, so the place counts
    // from the start of the large page the record lies in.
    const char* StueckText() const {
        const auto seite = reinterpret_cast<std::uintptr_t>(this) & ~(std::uintptr_t{GrosseSeite} - 1);
        return reinterpret_cast<const char*>(seite + (ablage_ & ((std::uint64_t{1} << StelleBits) - 1)));
    }
    tKurztext Arenatext() const { return std::bit_cast<tKurztext>(ablage_); }
    // TextAblegen with what KurzAblegbar found for the text already: `kurz`, its
    // `nummer` and where the text after the number starts (`rest`).
    void ArenatextAblegen(tTextarena& texte, std::string_view text, bool kurz, std::uint32_t nummer,
                          std::size_t rest);

  public:
    // The next booking of the same class list; nullptr after the last.
    const DirGlied* Naechster() const {
        if (Listenende) return nullptr;
        if (!Stueckende) return this + 1;
        const DirGlied* n = nullptr;
        std::memcpy(&n, this + 1, sizeof n);
        return n;
    }
    DirGlied* Naechster() { return const_cast<DirGlied*>(std::as_const(*this).Naechster()); }
};
static_assert(sizeof(DirGlied) == 32);
static_assert(std::is_trivially_destructible_v<DirGlied>);

inline constexpr int BuchungsartenAnzahl = 4;

// The records of one load and their texts. A kept previous-year journal holds its
// block alive, so records handed out stay valid until nobody refers to them any more;
// the block never moves a record while it grows, the arena never moves a text.
//
// The records lie in pieces (a small first one, then pieces of one large page), each
// closed by a slot that links to the next piece, with their texts at the pieces' ends.
// A class list is filled whole before the next one starts, so the records of a list
// follow each other in the pieces.
class tJournalblock {
  public:
    tJournalblock() = default;
    tJournalblock(const tJournalblock&) = delete;
    tJournalblock& operator=(const tJournalblock&) = delete;

    // A new record at the end of the list that starts at `kopf`; an empty `kopf` starts
    // a new list and is set to the record. Only the list appended to last can grow:
    // with any other list std::logic_error is thrown, since its records would no
    // longer follow each other.
    DirGlied& Anhaengen(DirGlied*& kopf);
    std::size_t size() const { return anzahl_; }
    bool empty() const { return anzahl_ == 0; }

    // Keeps the text of `g`, the record appended last, as DirGlied::TextAblegen does,
    // but in the record's own piece where it fits: the text then needs no bytes of its
    // own for its length and number, and the records and texts of a load share one
    // partly filled last piece. Other texts go to the block's arena.
    void TextAblegen(DirGlied& g, std::string_view text);

    // The bytes of records and in-piece texts still to come, where the loader knows
    // them (the journal the run has just written). The piece that takes the last of
    // them is then made of ordinary pages, touched only as far as it is filled, and
    // the kept large pages go back, since no later piece takes them: a large page
    // counts whole in the run's memory from its first use, and the mostly empty last
    // one lay beside the loaded journal and its item bookings at the run's peak. An
    // estimate that falls short only means a further piece of a large page. The kept
    // large pages beyond those the pieces before the last one take go back at once,
    // before the load and its item bookings grow beside them.
    void Erwarten(std::size_t bytes);

    // The records fill a piece from its start, their texts from its end. A piece is
    // closed when it has no room for one more record, the link behind it and a text of
    // Textreserve bytes, the longest kept in a piece.
    static constexpr std::size_t Textreserve = 256;
    static constexpr std::size_t ErstesStueck = std::size_t{64} << 10;
    // Records the first piece holds, and each later one, when their texts lie elsewhere.
    static constexpr std::size_t ErstePlaetze = (ErstesStueck - sizeof(DirGlied) - Textreserve) / sizeof(DirGlied);
    static constexpr std::size_t Plaetze = (GrosseSeite - sizeof(DirGlied) - Textreserve) / sizeof(DirGlied);

    tTextarena Texte;

  private:
    void StueckAnlegen();
    std::vector<std::unique_ptr<char, tBlockFreigabe>> stuecke_;
    DirGlied* frei_ = nullptr;         // next free slot of the current piece
    char* textanfang_ = nullptr;       // first byte of the texts at the end of the current piece
    DirGlied* offenerKopf_ = nullptr;  // head of the list appended to last
    DirGlied* letzter_ = nullptr;      // the record appended last
    std::size_t anzahl_ = 0;
    std::size_t erwartet_ = 0;  // bytes still expected; 0: not known, or the last piece is made
};

struct tJournal {
    std::array<DirGlied*, BuchungsartenAnzahl> Journal{};           // list heads per class
    std::array<std::int32_t, BuchungsartenAnzahl> Journalanzahl{};  // lines read per class
    std::array<DirGlied*, BuchungsartenAnzahl> Vorjahresjournal{};
    std::shared_ptr<tJournalblock> Speicher;           // records of the current lists
    std::shared_ptr<tJournalblock> Vorjahresspeicher;  // records the kept lists refer to
    // Records of the earlier loads of this run: item bookings made from them stay
    // valid when ***EINLESEN loads the journal again.
    std::vector<std::shared_ptr<tJournalblock>> FruehereSpeicher;
    std::int32_t GeladeneBuchungen = 0;
    // Lines of the last load that reader threads prepared (the rest were read here).
    std::int32_t VorgeleseneZeilen = 0;
    // The booking counts of the accounts are known (journal or anzbuch.txt read).
    bool BuchungsanzahlBekannt = false;
    // Date limit of the graphical program's main window; 0 = none.
    tDatumscode Datumsgrenze = 0;
};

inline tJournal Journaldaten;

void JournalInitialisieren();

// Loads the journal files of Nachladezaehler; false after a fatal error.
bool ANEladen();
// The class files are read and split on threads of their own while the loading thread
// books their lines, both when the journal is loaded and when a run reads the previous
// journal back. Off: the loading thread reads them itself (the tests compare both).
inline bool JournalLeserfaeden = true;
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
