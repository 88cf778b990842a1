// Account sheets: the ledger page of one account for the current period, with its
// opening balance, every booking that touches the account in date order, the closing
// balance and the column totals. Writing a sheet also computes what later reports
// read: the account's balance and turnovers in the current year's values and the
// derived sets UMLAUFKONTEN, VERBINDKONTEN, AKTIVAKONTEN and PASSIVAKONTEN. VAT
// accounts collect the VAT share of every booking whose VAT they receive.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/journal/journal.h"
#include "base/logic/uninitialised_vector.h"

namespace km {

struct tGegenstand;

// The places of one account's bookings in a class list, rising, read one after the
// other. Each is kept as its distance from the one before in one to five bytes of
// seven bits (the high bit set in all but the last byte): an account's bookings lie
// close together in a busy class list, so most distances take a byte, where a place
// of its own took four.
class tIndexplaetze {
  public:
    tIndexplaetze() = default;
    tIndexplaetze(const std::uint8_t* anfang, const std::uint8_t* ende) : p_(anfang), ende_(ende) {}
    bool Ende() const { return p_ >= ende_; }
    // The next place; only while not Ende().
    std::uint32_t Naechster() {
        std::uint32_t d = 0;
        for (int schieben = 0;; schieben += 7) {
            const std::uint8_t b = *p_++;
            d |= static_cast<std::uint32_t>(b & 0x7Fu) << schieben;
            if (!(b & 0x80u)) break;
        }
        platz_ += d;
        return platz_;
    }
    // Bytes the distance takes.
    static std::size_t Laenge(std::uint32_t d) {
        std::size_t n = 1;
        while (d >= 0x80u) {
            d >>= 7;
            ++n;
        }
        return n;
    }
    static std::uint8_t* Schreiben(std::uint8_t* p, std::uint32_t d) {
        while (d >= 0x80u) {
            *p++ = static_cast<std::uint8_t>(d | 0x80u);
            d >>= 7;
        }
        *p++ = static_cast<std::uint8_t>(d);
        return p;
    }

  private:
    const std::uint8_t* p_ = nullptr;
    const std::uint8_t* ende_ = nullptr;
    std::uint32_t platz_ = 0;
};

// Each account's journal entries per booking class, in journal order: the bookings
// that name the account on either side. Built once per load of the journal, so that
// the sheets of all accounts cost bookings plus accounts.
struct tKontoblattindex {
    std::weak_ptr<tJournalblock> Speicher;
    std::array<DirGlied*, BuchungsartenAnzahl> Koepfe{};
    std::int32_t GeladeneBuchungen = -1;
    std::int32_t Kontenanzahl = -1;
    std::array<std::int32_t, 21> Automatikkonten{};
    // Per class: the entries of account a are the places kept in Buchungen[Anfang[a] ..
    // Anfang[a + 1]) (see tIndexplaetze), Anzahl[a + 1] - Anzahl[a] of them. Every byte
    // of Buchungen is written when the index is built, so it is not zeroed. An entry is
    // the booking's place in its class list, not an 8-byte pointer: the index holds
    // every booking twice and lives as long as the journal.
    std::array<std::vector<std::uint32_t>, BuchungsartenAnzahl> Anfang;
    std::array<std::vector<std::uint32_t>, BuchungsartenAnzahl> Anzahl;
    std::array<tUngenullterVektor<std::uint8_t>, BuchungsartenAnzahl> Buchungen;
    // The places of the account's entries in class list k; none for an account the
    // index does not know.
    tIndexplaetze Plaetze(std::size_t k, std::int32_t konto) const {
        const auto& a = Anfang[k];
        const auto i = static_cast<std::size_t>(konto);
        if (konto < 0 || i + 1 >= a.size() || a[i + 1] > Buchungen[k].size()) return {};
        return {Buchungen[k].data() + a[i], Buchungen[k].data() + a[i + 1]};
    }
    // How many entries the account has in class list k.
    std::size_t Eintraege(std::size_t k, std::int32_t konto) const {
        const auto& a = Anzahl[k];
        const auto i = static_cast<std::size_t>(konto);
        return konto < 0 || i + 1 >= a.size() ? 0 : a[i + 1] - a[i];
    }
    // Per class: the stretches of the list whose records lie one after the other in the
    // journal block (a piece of the block each), ordered by their first place.
    struct tAbschnitt {
        std::uint32_t Anfang = 0;  // place in the class list of its first record
        const DirGlied* Erster = nullptr;
    };
    std::array<std::vector<tAbschnitt>, BuchungsartenAnzahl> Abschnitte;
    // Per class: every record's date lies in the year (JahrAnfang .. JahrEnde as the
    // index was built) and none is earlier than the one before it. Then the lines of a
    // sheet, which are its bookings of all classes in date order, those of one day in
    // the order of the classes walked, can be taken straight from the class lists one
    // step at a time: a sheet formatted away from the run needs no list of its entries.
    std::array<bool, BuchungsartenAnzahl> Datumsfolge{};
    tDatumscode JahrAnfang = 0;
    tDatumscode JahrEnde = 0;
};

// The records of a class list by their places, asked for in rising order (as an
// account's entries of the index are): each step moves on over the stretches passed.
class tListenplatzzeiger {
  public:
    tListenplatzzeiger() = default;
    explicit tListenplatzzeiger(const std::vector<tKontoblattindex::tAbschnitt>& abschnitte)
        : abschnitte_(&abschnitte) {}
    const DirGlied* operator()(std::uint32_t platz) {
        const auto& abschnitte = *abschnitte_;
        while (s_ + 1 < abschnitte.size() && abschnitte[s_ + 1].Anfang <= platz) ++s_;
        const tKontoblattindex::tAbschnitt& a = abschnitte[s_];
        return a.Erster + (platz - a.Anfang);
    }

  private:
    const std::vector<tKontoblattindex::tAbschnitt>* abschnitte_ = nullptr;
    std::size_t s_ = 0;
};

// One line of a sheet being written: a booking on one side, linked in date order.
// Twelve bytes: a sheet holds one for each of its lines, and the largest sheets list
// a good part of the journal (the item booking of an item sheet's line is kept apart);
// with a pointer, an index and a side byte it took sixteen. The side lies in the
// lowest bit of the booking's address, which a record's alignment leaves free, and the
// address in two halves, so that the entry needs no alignment of eight.
struct tKontoblatteintrag {
    tKontoblatteintrag() = default;
    // `seite`: 0 debit, 1 credit
    tKontoblatteintrag(const DirGlied* buchung, std::int32_t naechster, std::uint8_t seite)
        : Naechster(naechster) {
        const std::uint64_t a = reinterpret_cast<std::uintptr_t>(buchung) | (seite & 1u);
        unten_ = static_cast<std::uint32_t>(a);
        oben_ = static_cast<std::uint32_t>(a >> 32);
    }
    const DirGlied* Buchung() const {
        return reinterpret_cast<const DirGlied*>(static_cast<std::uintptr_t>(Adresse() & ~std::uint64_t{1}));
    }
    std::uint8_t Seite() const { return static_cast<std::uint8_t>(Adresse() & 1u); }

  private:
    std::uint64_t Adresse() const { return std::uint64_t{oben_} << 32 | unten_; }
    std::uint32_t unten_ = 0;
    std::uint32_t oben_ = 0;

  public:
    std::int32_t Naechster = -1;
};
static_assert(sizeof(tKontoblatteintrag) == 12);
static_assert(alignof(DirGlied) >= 2, "the lowest bit of a record's address holds the side");

struct tKontoblaetter {
    // Every sheet goes into a file of its own named after the account (set by the run).
    bool KontoblattDatei = false;
    // T layout: debit entries left, credit entries right.
    bool TKontoVerwendet = false;
    // ***ZWISCHENSTAND: running balance after every line, or (TAG) after every day.
    bool Zwischenstand = false;
    bool ZwischenstandTag = false;
    // ***KONTOTEXT: width the account's explanation is shortened to in the heading.
    std::int32_t Kontotextbreite = 200;
    tKontoblattindex Index;
    // The entries of the sheet being written. Kept from sheet to sheet: memory touched
    // for the first time is dear, and the sheets of all accounts together hold every
    // booking several times, while the largest sheet holds only a part of them.
    std::vector<tKontoblatteintrag> Eintraege;
};

inline tKontoblaetter Kontoblaetter;

void KontoblaetterInitialisieren();

// Writes the sheet of the current account (`Positionen.AktuellesKonto`). With
// `Umrechnen` every printed amount is divided by the currency factor; with an item only
// that item's bookings of a list account are listed. False when the sheet failed or an
// error was reported during the run.
bool KontoSchreiben(bool Umrechnen, const tGegenstand* Blattgegenstand);

// ---------------------------------------------------------------------------------
// Sheets formatted away from the run (on a worker thread of an account loop). Such a
// sheet reads only what stays fixed while the loop runs: the chart, the journal and its
// index, the periods, its own account's opening balance and sets. What it would write
// into the run's state is kept in a tBlattergebnis, which the processing thread applies
// when the sheet's turn comes; its bytes go into a tBlattpuffer.

// One line of a sheet's bookings as its sheet worked it out, for another worker to
// set into bytes: what the line prints that the lines before it decide (its amount,
// the running balance) is worked out in order by the sheet's own worker, while the
// text and the amounts of a large sheet's lines are set on several workers at once.
struct tBlattzeile {
    enum class tArt : std::uint8_t { Bestand, Ust, UstErfolg, Erfolg };
    const DirGlied* Buchung = nullptr;
    double Betrag = 0.0;
    double Stand = 0.0;  // the running balance printed after it, when Zeigen
    std::uint8_t Seite = 0;
    tArt Art = tArt::Bestand;
    bool Zeigen = false;
    bool Satz = false;  // the line names the rate of the booking's VAT factor
};
// a batch of a large sheet's lines is held until it is written
static_assert(sizeof(tBlattzeile) == 32);

// The settings of tKontoblaetter a sheet reads, as they are when the loop starts.
struct tBlattvorgaben {
    bool TKonto = false;
    bool Zwischenstand = false;
    bool ZwischenstandTag = false;
    std::int32_t Kontotextbreite = 200;
    bool Umrechnen = false;
    // Membership of the sheet's account in UMLAUFKONTEN and VERBINDKONTEN, which the
    // processing thread changes for the accounts before while the sheet is formatted.
    const std::vector<std::uint8_t>* Umlauf = nullptr;
    const std::vector<std::uint8_t>* Verbind = nullptr;
    const tKontoblattindex* Index = nullptr;
    // Called with the number of entries the sheet is about to make room for, before it
    // does: the loop's workers share a bound on the entries they hold at once.
    std::function<void(std::size_t)> Eintragsbedarf;
    // With Zeilenabgabe set, a sheet of plain layout hands on its booking lines in
    // batches of Stapelzeilen (a vector of them, swapped for an empty one with room,
    // and the voucher column's width) instead of setting them itself; what it writes
    // before a batch is handed on first. The lines of its first eight batches and the
    // last lines, fewer than a batch, it sets itself.
    std::size_t Stapelzeilen = 0;
    std::function<void(std::vector<tBlattzeile>&, std::size_t)> Zeilenabgabe;
};

// The bytes of a sheet as the output file would get them in its plain form (internal
// code page, no paragraph marks, no table or converter form): lines with the file's line
// end. Full pieces are handed on while the sheet is still being formatted; the one
// handing on gives back an empty string to go on with (one of the pieces written
// before, so that the pieces' memory is touched for the first time only once).
class tBlattpuffer {
  public:
    tBlattpuffer(std::string_view zeilenende, std::size_t stueck, std::function<void(std::string&)> weitergeben)
        : ende_(zeilenende), stueck_(std::max<std::size_t>(stueck, 1)), weitergeben_(std::move(weitergeben)) {}
    void Zeile(std::string_view t) {
        Platz();
        daten_ += t;
        daten_ += ende_;
        Zeichen += static_cast<std::int64_t>(t.size()) + 2;
        ++Zeilen;
        Abgeschlossen = true;
        Geschrieben = true;
        if (daten_.size() >= stueck_) Leeren();
    }
    void Text(std::string_view t) {
        Platz();
        daten_ += t;
        Zeichen += static_cast<std::int64_t>(t.size());
        Abgeschlossen = false;
        Geschrieben = true;
        if (daten_.size() >= stueck_) Leeren();
    }
    // Hands on what is gathered.
    void Leeren() {
        if (!daten_.empty()) weitergeben_(daten_);
    }
    // The string the bytes are gathered in, to be kept for the next sheet.
    void Tauschen(std::string& s) { daten_.swap(s); }
    // What the writes did to the output file's counters.
    std::int64_t Zeilen = 0;
    std::int64_t Zeichen = 0;
    bool Geschrieben = false;   // anything written at all (an empty text counts)
    bool Abgeschlossen = true;  // the last write ended its line

  private:
    // Room for a piece and a line beyond it, made once: grown by doubling, a piece
    // would hold twice the memory it fills.
    void Platz() {
        if (daten_.capacity() < stueck_) daten_.reserve(stueck_ + 4096);
    }
    std::string_view ende_;
    std::size_t stueck_;
    std::function<void(std::string&)> weitergeben_;
    std::string daten_;
};

struct tBlattergebnis {
    bool Ok = true;
    // SOLLZUG, HABENZUG and SALDO of the account, where the sheet set them.
    std::array<bool, 3> Gesetzt{};
    std::array<double, 3> Werte{};
    struct tMengenschritt {
        int Menge = 0;
        bool Einfuegen = false;
    };
    std::vector<tMengenschritt> Mengenschritte;  // the account into or out of a set, in order
    std::array<std::int32_t, 10> AnzahlMwst{};
    enum class tMeldung : std::uint8_t { Log, Fehler, MwstFaktor };
    std::vector<std::pair<tMeldung, std::string>> Meldungen;  // in order
    // The last net amount computed: whether its VAT factor was missing.
    bool NettoGerechnet = false;
    bool FaktorFehlt = false;
};

// Formats the sheet of `konto` (no item sheet) as KontoSchreiben would into `puffer`,
// recording its effects in `ergebnis`. `speicher` is the caller's storage for the
// sheet's entries, kept from sheet to sheet.
void KontoblattFormatieren(std::int32_t konto, const tBlattvorgaben& vorgaben, tBlattpuffer& puffer,
                           tBlattergebnis& ergebnis, std::vector<tKontoblatteintrag>& speicher);

// Sets the lines a sheet of `konto` handed on (see tBlattvorgaben::Zeilenabgabe) into
// `puffer`, as the sheet would have set them; `belegbreite` is the voucher column's.
void BlattzeilenFormatieren(std::int32_t konto, const tBlattvorgaben& vorgaben, std::size_t belegbreite,
                            const std::vector<tBlattzeile>& zeilen, tBlattpuffer& puffer);

// Applies what a formatted sheet left for the run (not its bytes) as KontoSchreiben
// does after writing it; the result KontoSchreiben gives.
bool KontoblattergebnisAnwenden(std::int32_t konto, const tBlattergebnis& ergebnis);

// The voucher number of a booking text: between the blank after the first ')' and the
// first '|'. With `entfernen` it is cut out of the text together with the '|'.
std::string BelegnummerAbtrennen(std::string& text, bool entfernen);

// The index of the journal as loaded now (built when the journal changed, with up to
// `threads` threads).
const tKontoblattindex& KontoblattindexAktuell(unsigned threads = 1);

// An index of the journal as loaded now in which only the accounts with a nonzero byte
// in `auswahl` (by account) have entries: a loop over every account needs the entries
// of a few accounts at a time, and the whole index of a large year is large.
void TeilindexBauen(tKontoblattindex& x, const std::vector<std::uint8_t>& auswahl, unsigned threads = 1);

}  // namespace km
