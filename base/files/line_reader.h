// Reading an input file on a thread of its own. The reader splits the file into lines
// as the input stack would deliver them (line ends, tabs, the input code table, end-of-
// file marks, the line limit) and hands each line to a function of its user, which
// works out on a reader's thread what of the line depends on the line alone and on
// what stays as it is while the file is read. It touches no state of the run; the
// processing thread takes the lines in file order in small pieces and does the rest.
//
// At the first line the input stack treats in a way of its own (an over-long line, a
// read error) or the user's function refuses, the reader stops and names that line and
// the byte where it begins: the processing thread puts the input stack there and reads
// the file on through it, so every message is the one it always gave, and no line is
// read twice.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/logic/thread_policy.h"
#include "base/logic/work_queue.h"

namespace km {

// Where a file lies on disk, to tell later that the input stack opened the very same file.
struct tDateikennung {
    dev_t Geraet = 0;
    ino_t Knoten = 0;
    off_t Groesse = -1;
    std::int64_t Geaendert = 0;
    bool operator==(const tDateikennung&) const = default;
};
// False when the name is no regular file.
bool DateikennungLesen(const std::string& utf8Name, tDateikennung& kennung);
// The same for an open descriptor.
bool DateikennungLesen(int fd, tDateikennung& kennung);

// A piece of consecutive lines: their texts in one string, and per line what the
// user's function made of it (`E` has at least `Anfang`, `Laenge` and `Zeilennummer`).
template <class E>
struct tStueckAus {
    std::string Text;
    std::vector<E> Zeilen;
    std::string_view Zeile(const E& z) const { return std::string_view(Text).substr(z.Anfang, z.Laenge); }
};

// How the splitting of a file ended.
struct tZerlegung {
    enum class tArt { Ende, Angehalten, Selbst };
    // Ende: every line was given; Angehalten: the function for a line said stop;
    // Selbst: `Zeile` is a line the input stack reads its own way (nothing from it on was given)
    tArt Art = tArt::Ende;
    std::int32_t Zeile = 0;
    // Selbst: the byte where that line begins; Ende: the end of the file
    std::uint64_t Stelle = 0;
};

// Splits what the open descriptor delivers into lines as ZeileLesen does: `zeile` gets
// each ended line (without trailing end-of-file marks and zeros, unless `endenLassen`:
// a UTF-8 line loses them once converted) with its number and the byte where it
// begins, and returns false to stop. The descriptor stands at byte `stelle`, the start
// of line `erste`; lines before `ab` are only counted.
tZerlegung ZeilenZerlegen(int fd, bool ohneUmsetzung, const std::array<unsigned char, 256>& tabelle,
                          std::int32_t ab,
                          const std::function<bool(std::string_view, std::int32_t, std::uint64_t)>& zeile,
                          std::int32_t erste = 1, std::uint64_t stelle = 0, bool endenLassen = false);

// Opens a file for a reader: the descriptor, or -1 when it is no regular file or not
// the file `kennung` names any more (a pipe, a device or a replaced file is left to
// the input stack).
int ReaderdateiOeffnen(const std::string& utf8Name, const tDateikennung& kennung);
void ReaderdateiSchliessen(int fd);

// A piece is handed over at this many lines or bytes of text; a line has at most 254
// characters, so the text never outgrows what was reserved by much. The pieces under
// way lie beside the whole booking store and the loaded journal at a run's peak, so a
// piece is kept as small as it can be without the hand-overs costing time (bench/NOTES.md).
inline constexpr std::size_t LeserStueckZeilen = 512;
inline constexpr std::size_t LeserStueckText = std::size_t{56} << 10;
// Pieces a reader may hold ahead of the processing thread, besides one for each thread
// that works lines out, unless its user asks for more.
inline constexpr std::size_t LeserHoechstensVoraus = 2;

// Reads one file on its own thread. It holds at most a few pieces ahead of the
// processing thread, so the memory it needs does not grow with the file. The lines of
// a piece are worked out by the reading thread itself, or, when the work on a line
// costs more than reading it, by threads of their own, a piece each at a time; the
// pieces reach the processing thread in file order either way.
template <class E>
class tZeilenfaden {
  public:
    using tStueck = tStueckAus<E>;
    // Runs on a reader's thread for each line from the first one asked for: sets what
    // it makes of the line in `e` and appends the text the line needs to `text`
    // (setting e.Anfang and e.Laenge); false when the processing thread has to read
    // the line itself, and every later one. A reader started with `textWieGelesen`
    // keeps each line's text where it was read: e.Anfang and e.Laenge come set to it,
    // the function may only shorten e.Laenge and appends nothing.
    using tAuswertung = std::function<bool(std::string_view zeile, E& e, std::string& text)>;

    // `voraus`: the pieces the reader may hold ahead of the processing thread, besides
    // one for each thread that works lines out.
    explicit tZeilenfaden(std::size_t voraus = LeserHoechstensVoraus) : voraus_(voraus) {}
    tZeilenfaden(const tZeilenfaden&) = delete;
    tZeilenfaden& operator=(const tZeilenfaden&) = delete;
    ~tZeilenfaden() { Beenden(); }

    // Starts reading `utf8Name`, which must still be the file `kennung` names, from
    // line `ab` on, with `auswerter` threads that work the lines out (0: the reading
    // thread does). `ohneUmsetzung`: the bytes are taken as they are, else mapped
    // through `tabelle`. `textWieGelesen`: see tAuswertung; a piece then holds its
    // text once, not as read and again as worked out. `stelle`: the byte where line
    // `ab` begins, read from there (-1: the file is read from its start, the lines
    // before `ab` only counted). `endenLassen`: see ZeilenZerlegen. False when no
    // thread could be made, or none is to be (`auswerter` below 0: the thread policy
    // allows no thread beside the processing thread); the processing thread then reads
    // the file itself.
    bool Starten(std::string utf8Name, const tDateikennung& kennung, bool ohneUmsetzung,
                 const std::array<unsigned char, 256>& tabelle, tAuswertung auswertung, std::int32_t ab = 1,
                 int auswerter = 0, bool textWieGelesen = false, std::int64_t stelle = -1,
                 bool endenLassen = false) {
        Anhalten();
        if (auswerter < 0) return false;
        // a piece made for the other way would keep the buffers it does not need
        if (textWieGelesen != textWieGelesen_) schlange_.Leeren();
        textWieGelesen_ = textWieGelesen;
        name_ = std::move(utf8Name);
        kennung_ = kennung;
        ohneUmsetzung_ = ohneUmsetzung;
        tabelle_ = tabelle;
        auswertung_ = std::move(auswertung);
        ab_ = ab;
        stelle_ = stelle;
        endenLassen_ = endenLassen;
        uebergabe_.store(0, std::memory_order_relaxed);
        uebergabeStelle_.store(0, std::memory_order_relaxed);
        halt_ = 0;
        haltStelle_ = 0;
        // every piece that can be under way, made here: the threads then only fill them,
        // and a reader started again for the next file takes them over. The reader
        // holds at most `voraus_` pieces ahead besides one for each thread
        // that works lines out, the one it fills and the one the processing thread holds.
        std::size_t stuecke = voraus_ + static_cast<std::size_t>(std::max(auswerter, 0)) + 2;
        // A small file's text makes a few pieces (more only of many short lines, which
        // then wait for a place): the places and threads it cannot fill are not made, a
        // few megabytes of buffers and some threads for a file of a few lines.
        if (kennung.Groesse >= 0) {
            const std::uint64_t ab = stelle > 0 ? static_cast<std::uint64_t>(stelle) : 0;
            const std::uint64_t groesse = static_cast<std::uint64_t>(kennung.Groesse);
            const std::size_t textstuecke = static_cast<std::size_t>((groesse > ab ? groesse - ab : 0) / LeserStueckText);
            stuecke = std::min(stuecke, textstuecke + 3);
            if (auswerter > 0) auswerter = static_cast<int>(std::min<std::size_t>(auswerter, stuecke - 2));
        }
        schlange_.Neu(stuecke);
        schlange_.JedenPlatz([textWieGelesen, auswerter](tPosten& p) {
            // the text of a piece worked out holds what the function appends for each line
            if (textWieGelesen) {
                p.Stueck.Text.reserve(LeserStueckText + 256);
                if (auswerter > 0) {
                    p.RohEnden.reserve(LeserStueckZeilen);
                    p.RohStellen.reserve(LeserStueckZeilen);
                }
            } else if (auswerter > 0) {
                p.RohText.reserve(LeserStueckText + 256);
                p.RohEnden.reserve(LeserStueckZeilen);
                p.RohStellen.reserve(LeserStueckZeilen);
                p.Stueck.Text.reserve(2 * LeserStueckText + 1024);
            } else {
                p.Stueck.Text.reserve(LeserStueckText + 1024);
            }
            p.Stueck.Zeilen.reserve(LeserStueckZeilen);
        });
        // the threads that work lines out first: the reading thread knows before its
        // first piece whether it works the lines out itself
        mitAuswertern_ = schlange_.Starten(static_cast<std::size_t>(std::max(auswerter, 0)),
                                           [this](tPosten& p) { Auswerten(p); }, tFadenart::Zeilenleser) > 0;
        try {
            faden_ = std::thread(&tZeilenfaden::Lesen, this);
        } catch (const std::system_error&) {
            Beenden();
            return false;
        }
        return true;
    }
    bool Gestartet() const { return faden_.joinable(); }
    const std::string& Name() const { return name_; }
    const tDateikennung& Kennung() const { return kennung_; }
    bool OhneUmsetzung() const { return ohneUmsetzung_; }
    const std::array<unsigned char, 256>& Tabelle() const { return tabelle_; }

    // The next piece of lines in file order; nullptr when all are delivered. The piece
    // stays valid until the next call.
    const tStueck* Naechstes() {
        if (halt_ != 0) {
            schlange_.Freigeben();
            return nullptr;
        }
        tPosten* p = schlange_.Naechstes();
        if (!p) return nullptr;
        halt_ = p->Halt;
        haltStelle_ = p->HaltStelle;
        return &p->Stueck;
    }
    // Waits until the piece after the one held is read or the reader has ended: true
    // when one follows. Whether it is worked out yet does not matter: asked at the end of
    // every piece, waiting for that held the processing thread up each time.
    bool WeiteresStueck() const {
        if (halt_ != 0) return false;
        return schlange_.WeiteresEingestellt();
    }
    // After the last piece: 0 when the reader delivered every line of the file, else
    // the number of the first line it left to the processing thread.
    std::int32_t Uebergabezeile() const {
        return halt_ != 0 ? halt_ : uebergabe_.load(std::memory_order_acquire);
    }
    // After the last piece: whether the function refused the line Uebergabezeile names.
    bool Abgelehnt() const { return halt_ != 0; }
    // After the last piece of a reader started at a byte: where the line Uebergabezeile
    // names begins, or, when every line was delivered, the end of the file.
    std::uint64_t Uebergabestelle() const {
        return halt_ != 0 ? haltStelle_ : uebergabeStelle_.load(std::memory_order_acquire);
    }

    // Stops the reader and waits for its threads; the pieces are kept for the next file.
    void Anhalten() {
        schlange_.Abbrechen();
        if (faden_.joinable()) faden_.join();
        schlange_.Anhalten();
    }

    // Stops the reader and waits for its threads; the pieces and the function are
    // given back, as they are not needed any more once the file is read.
    void Beenden() {
        Anhalten();
        schlange_.Leeren();
        auswertung_ = nullptr;
    }

  private:
    // A piece on its way: the lines as read, then what was worked out of them.
    struct tPosten {
        std::string RohText;
        std::vector<std::uint32_t> RohEnden;  // where each line ends in RohText
        std::vector<std::uint64_t> RohStellen;  // where each line begins in the file
        std::int32_t ErsteZeile = 0;
        std::uint64_t ErsteStelle = 0;  // where the first line begins in the file
        std::int32_t Halt = 0;  // the line the work refused; it and later lines are not in the piece
        std::uint64_t HaltStelle = 0;  // where that line begins in the file
        tStueck Stueck;
    };

    // Works out the lines of `p` into its piece; stops at the first line refused.
    void Auswerten(tPosten& p) {
        // the lines as read lie in the piece's own text, or beside it
        const std::string& roh = textWieGelesen_ ? p.Stueck.Text : p.RohText;
        if (!textWieGelesen_) p.Stueck.Text.clear();
        p.Stueck.Zeilen.clear();
        p.Halt = 0;
        p.HaltStelle = 0;
        try {
            std::uint32_t anfang = 0;
            for (std::size_t i = 0; i < p.RohEnden.size(); ++i) {
                const std::string_view z = std::string_view(roh).substr(anfang, p.RohEnden[i] - anfang);
                // Worked out in its place in the piece: worked out beside it and copied
                // in, the line's record was read in other pieces than its fields had
                // just been stored in, which the processor cannot serve from its
                // stores, and that wait was most of the time of the threads that work
                // the journal's lines out.
                E& e = p.Stueck.Zeilen.emplace_back();
                e.Zeilennummer = p.ErsteZeile + static_cast<std::int32_t>(i);
                if (textWieGelesen_) {
                    e.Anfang = anfang;
                    e.Laenge = static_cast<decltype(e.Laenge)>(z.size());
                }
                anfang = p.RohEnden[i];
                if (!auswertung_(z, e, p.Stueck.Text)) {
                    p.Halt = e.Zeilennummer;
                    p.HaltStelle = p.RohStellen[i];
                    p.Stueck.Zeilen.pop_back();
                    return;
                }
            }
        } catch (const std::exception&) {
            // out of memory: the piece's lines are read the ordinary way
            p.Stueck.Text.clear();
            p.Stueck.Zeilen.clear();
            p.Halt = p.ErsteZeile;
            p.HaltStelle = p.ErsteStelle;
        }
    }

    void Lesen() {
        const tFadenzaehlung zaehlung(tFadenart::Zeilenleser);
        std::uint64_t stelle = 0;
        std::int32_t uebergabe = 1;
        try {
            uebergabe = DateiLesen(stelle);
        } catch (const std::exception&) {
            // out of memory before a line was split: the file is read the ordinary way
            uebergabe = abgegeben_ + 1;
        }
        uebergabe_.store(uebergabe, std::memory_order_release);
        uebergabeStelle_.store(stelle, std::memory_order_release);
        schlange_.Schliessen();
    }

    static void PostenLeeren(tPosten& p) {
        p.RohText.clear();
        p.RohEnden.clear();
        p.RohStellen.clear();
        p.Stueck.Text.clear();
        p.Stueck.Zeilen.clear();
        p.Halt = 0;
        p.HaltStelle = 0;
    }

    // Runs on the reading thread: reads the file, hands over full pieces; the number
    // of the line the processing thread has to take over, 0 at the end of the file,
    // and in `stelle` where that line begins (the end of the file).
    std::int32_t DateiLesen(std::uint64_t& stelle) {
        abgegeben_ = ab_ - 1;
        const bool abStelle = stelle_ >= 0;
        // where the line after the ones handed over begins, while it is known
        stelle = abStelle ? static_cast<std::uint64_t>(stelle_) : 0;
        const int fd = ReaderdateiOeffnen(name_, kennung_);
        if (fd < 0) return ab_;
        const struct tSchliessen {
            int fd;
            ~tSchliessen() { ReaderdateiSchliessen(fd); }
        } schliessen{fd};
        if (abStelle && ::lseek(fd, static_cast<off_t>(stelle_), SEEK_SET) != stelle_) return ab_;
        const bool selbst = !mitAuswertern_;  // the reading thread works the lines out
        tPosten* p = schlange_.Platz();
        if (!p) return -1;
        PostenLeeren(*p);
        std::uint64_t aktuell = stelle;  // where the line being split begins
        try {
            bool ende = false;  // aborted by the processing thread, or a line refused
            // Hands the piece over (a piece that ends in a refused line also without
            // lines: the processing thread learns that line from it) and takes the next
            // place to fill; false when reading stops.
            const auto weitergeben = [&]() -> bool {
                const std::size_t zeilen = selbst ? p->Stueck.Zeilen.size() : p->RohEnden.size();
                if (zeilen == 0 && p->Halt == 0) return true;
                const bool halt = p->Halt != 0;
                p->ErsteZeile = abgegeben_ + 1;
                const std::int32_t letzte = abgegeben_ + static_cast<std::int32_t>(zeilen);
                if (!schlange_.Einstellen(selbst)) return false;
                abgegeben_ = letzte;
                if (halt) return false;
                p = schlange_.Platz();
                if (!p) return false;
                PostenLeeren(*p);
                return true;
            };
            const tZerlegung z = ZeilenZerlegen(
                fd, ohneUmsetzung_, tabelle_, ab_,
                [&](std::string_view text, std::int32_t nummer, std::uint64_t anfang) {
                    aktuell = anfang;
                    bool voll = false;
                    const bool leer = (selbst ? p->Stueck.Zeilen.size() : p->RohEnden.size()) == 0;
                    if (leer) p->ErsteStelle = anfang;
                    if (selbst) {
                        // the reading thread works the line out at once, in its place
                        // in the piece (see Auswerten)
                        E& e = p->Stueck.Zeilen.emplace_back();
                        e.Zeilennummer = nummer;
                        if (textWieGelesen_) {
                            e.Anfang = static_cast<decltype(e.Anfang)>(p->Stueck.Text.size());
                            e.Laenge = static_cast<decltype(e.Laenge)>(text.size());
                            p->Stueck.Text.append(text);
                        }
                        if (!auswertung_(text, e, p->Stueck.Text)) {
                            p->Stueck.Zeilen.pop_back();
                            p->Halt = nummer;
                            p->HaltStelle = anfang;
                            weitergeben();
                            ende = true;
                            return false;
                        }
                        voll = p->Stueck.Zeilen.size() >= LeserStueckZeilen || p->Stueck.Text.size() >= LeserStueckText;
                    } else {
                        std::string& roh = textWieGelesen_ ? p->Stueck.Text : p->RohText;
                        roh.append(text);
                        p->RohEnden.push_back(static_cast<std::uint32_t>(roh.size()));
                        p->RohStellen.push_back(anfang);
                        voll = p->RohEnden.size() >= LeserStueckZeilen || roh.size() >= LeserStueckText;
                    }
                    if (voll && !weitergeben()) {
                        ende = true;
                        return false;
                    }
                    return true;
                },
                abStelle ? ab_ : 1, stelle, endenLassen_);
            // a line refused or an abort: what is returned is not looked at
            if (ende || !weitergeben()) return -1;
            stelle = z.Stelle;
            return z.Art == tZerlegung::tArt::Selbst ? z.Zeile : 0;
        } catch (const std::exception&) {
            // out of memory: the lines handed over so far are whole; the rest is read the
            // ordinary way, from the first line not handed over
            const bool offen = p && (selbst ? p->Stueck.Zeilen.size() : p->RohEnden.size()) > 0;
            stelle = offen ? p->ErsteStelle : aktuell;
            return abgegeben_ + 1;
        }
    }

    std::size_t voraus_;
    std::string name_;
    tDateikennung kennung_;
    bool ohneUmsetzung_ = false;
    std::array<unsigned char, 256> tabelle_{};
    tAuswertung auswertung_;
    std::int32_t ab_ = 1;
    std::int64_t stelle_ = -1;
    bool endenLassen_ = false;
    bool textWieGelesen_ = false;

    // the pieces in file order, from the reading thread through the threads that work
    // lines out to the processing thread
    mutable tWerkschlange<tPosten> schlange_{1};
    bool mitAuswertern_ = false;  // threads of their own work the lines out (set before the reading thread starts)
    // set by the reading thread before it closes the queue
    std::atomic<std::int32_t> uebergabe_{0};
    std::atomic<std::uint64_t> uebergabeStelle_{0};
    // the processing thread's: the line refused in the last piece delivered
    std::int32_t halt_ = 0;
    std::uint64_t haltStelle_ = 0;
    std::int32_t abgegeben_ = 0;  // the reading thread's own: lines up to abgegeben_ are handed over
    std::thread faden_;
};

}  // namespace km
