// Reading a journal class file on a thread of its own. The reader splits the file into
// lines as the input stack would deliver them to the journal loader (line ends, tabs,
// the input code table, comments, the line limit) and works out what of a booking line
// depends on the line alone: its date, the end of its text, its amount. It touches no
// state of the run; the loader takes the lines in file order and does the rest.
//
// Only plain lines are read here. At the first line the input stack would treat in a
// way of its own (a dot line, an over-long line) or the loader would report (no pair,
// a wrong date or amount), the reader stops and names that line: the loader reads the
// file on from there the ordinary way, so every message is the one it always gave.
#pragma once

#include <sys/types.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/text/values.h"

namespace km {

// The journal's own form of an amount (digits with thousands dots, a comma, two
// decimals) straight to its value; false for any other text.
bool JournalbetragLesen(std::string_view t, double& wert);

// One line of a class file as the loader gets it after cutting the comment.
struct tJournalzeile {
    std::uint32_t Anfang = 0;  // where the line's text lies in its piece's text
    std::uint16_t Laenge = 0;
    std::uint16_t Textende = 0;  // end of the booking text, before the pair
    std::int32_t Zeilennummer = 0;
    bool Buchung = false;  // false: the loader skips the line (empty, no date first)
    tDatumscode Datum = 0;
    std::int32_t Jahr = 0;  // four-digit year of the date, as the date parser leaves it
    double Betrag = 0.0;
};

// A run of consecutive lines with their texts.
struct tZeilenstueck {
    std::string Text;
    std::vector<tJournalzeile> Zeilen;
    std::string_view Zeile(const tJournalzeile& z) const {
        return std::string_view(Text).substr(z.Anfang, z.Laenge);
    }
};

// Where a file lies on disk, to tell later that the loader opened the very same file.
struct tDateikennung {
    dev_t Geraet = 0;
    ino_t Knoten = 0;
    off_t Groesse = -1;
    std::int64_t Geaendert = 0;
    bool operator==(const tDateikennung&) const = default;
};
// False when the name is no regular file.
bool DateikennungLesen(const std::string& utf8Name, tDateikennung& kennung);

// Reads one class file on its own thread. It holds at most a few pieces ahead of the
// loader, so the memory it needs does not grow with the file.
class tKlassenleser {
  public:
    tKlassenleser() = default;
    tKlassenleser(const tKlassenleser&) = delete;
    tKlassenleser& operator=(const tKlassenleser&) = delete;
    ~tKlassenleser() { Beenden(); }

    // Starts reading `utf8Name`, which must still be the file `kennung` names.
    // `ohneUmsetzung`: the bytes are taken as they are, else mapped through `tabelle`.
    // False when no thread could be made; the loader then reads the file itself.
    bool Starten(std::string utf8Name, const tDateikennung& kennung, bool ohneUmsetzung,
                 const std::array<unsigned char, 256>& tabelle);
    bool Gestartet() const { return faden_.joinable(); }
    const std::string& Name() const { return name_; }
    const tDateikennung& Kennung() const { return kennung_; }
    bool OhneUmsetzung() const { return ohneUmsetzung_; }
    const std::array<unsigned char, 256>& Tabelle() const { return tabelle_; }

    // The next piece of lines in file order; nullptr when all are delivered. The piece
    // stays valid until the next call.
    tZeilenstueck* Naechstes();
    // After the last piece: 0 when the reader delivered every line of the file, else
    // the number of the first line it left to the loader.
    std::int32_t Uebergabezeile() const;

    // Stops the reader and waits for its thread.
    void Beenden();

  private:
    void Lesen();
    // Runs on the reader's thread: reads the file, hands over full pieces; the number
    // of the line the loader has to take over, 0 at the end of the file.
    std::int32_t DateiLesen();
    bool Abgeben(std::unique_ptr<tZeilenstueck>& stueck);  // false when the reader must stop
    std::unique_ptr<tZeilenstueck> FreiesStueck();

    std::string name_;
    tDateikennung kennung_;
    bool ohneUmsetzung_ = false;
    std::array<unsigned char, 256> tabelle_{};

    mutable std::mutex sperre_;
    std::condition_variable signal_;
    std::deque<std::unique_ptr<tZeilenstueck>> voll_;
    std::vector<std::unique_ptr<tZeilenstueck>> frei_;
    std::unique_ptr<tZeilenstueck> ausgegeben_;  // the piece the loader holds
    bool aufhoeren_ = false;
    bool fertig_ = false;
    std::int32_t uebergabe_ = 0;
    std::int32_t abgegeben_ = 0;  // the reader's own: lines 1 .. abgegeben_ are handed over
    std::thread faden_;
};

}  // namespace km
