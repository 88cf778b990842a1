// Reading an input file on a thread of its own. The reader splits the file into lines
// as the input stack would deliver them (line ends, tabs, the input code table, end-of-
// file marks, the line limit) and hands each line to a function of its user, which
// works out on the reader's thread what of the line depends on the line alone. It
// touches no state of the run; the processing thread takes the lines in file order in
// small pieces and does the rest.
//
// At the first line the input stack treats in a way of its own (an over-long line, a
// read error) or the user's function refuses, the reader stops and names that line:
// the processing thread reads the file on from there through the input stack, so
// every message is the one it always gave.
#pragma once

#include <sys/types.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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
};

// Splits what the open descriptor delivers into lines as ZeileLesen does: `zeile` gets
// each ended line (without trailing end-of-file marks and zeros) with its number and
// returns false to stop. Lines before `ab` are only counted.
tZerlegung ZeilenZerlegen(int fd, bool ohneUmsetzung, const std::array<unsigned char, 256>& tabelle,
                          std::int32_t ab, const std::function<bool(std::string_view, std::int32_t)>& zeile);

// Opens a file for a reader: the descriptor, or -1 when it is no regular file or not
// the file `kennung` names any more (a pipe, a device or a replaced file is left to
// the input stack).
int ReaderdateiOeffnen(const std::string& utf8Name, const tDateikennung& kennung);
void ReaderdateiSchliessen(int fd);

// A piece is handed over at this many lines or bytes of text; a line has at most 254
// characters, so the text never outgrows what was reserved by much.
inline constexpr std::size_t LeserStueckZeilen = 1024;
inline constexpr std::size_t LeserStueckText = std::size_t{112} << 10;
// Full pieces a reader may hold ahead of the processing thread.
inline constexpr std::size_t LeserHoechstensVoraus = 2;

// Reads one file on its own thread. It holds at most a few pieces ahead of the
// processing thread, so the memory it needs does not grow with the file.
template <class E>
class tZeilenfaden {
  public:
    using tStueck = tStueckAus<E>;
    // Runs on the reader's thread for each line from the first one asked for: sets
    // what it makes of the line in `e` and appends the text the line needs to `text`
    // (setting e.Anfang and e.Laenge); false when the processing thread has to read
    // the line itself, and every later one.
    using tAuswertung = std::function<bool(std::string_view zeile, E& e, std::string& text)>;

    tZeilenfaden() = default;
    tZeilenfaden(const tZeilenfaden&) = delete;
    tZeilenfaden& operator=(const tZeilenfaden&) = delete;
    ~tZeilenfaden() { Beenden(); }

    // Starts reading `utf8Name`, which must still be the file `kennung` names, from
    // line `ab` on. `ohneUmsetzung`: the bytes are taken as they are, else mapped
    // through `tabelle`. False when no thread could be made; the processing thread
    // then reads the file itself.
    bool Starten(std::string utf8Name, const tDateikennung& kennung, bool ohneUmsetzung,
                 const std::array<unsigned char, 256>& tabelle, tAuswertung auswertung, std::int32_t ab = 1) {
        Beenden();
        name_ = std::move(utf8Name);
        kennung_ = kennung;
        ohneUmsetzung_ = ohneUmsetzung;
        tabelle_ = tabelle;
        auswertung_ = std::move(auswertung);
        ab_ = ab;
        aufhoeren_ = false;
        fertig_ = false;
        uebergabe_ = 0;
        try {
            faden_ = std::thread(&tZeilenfaden::Lesen, this);
        } catch (const std::system_error&) {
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
        std::unique_lock<std::mutex> l(sperre_);
        if (ausgegeben_) frei_.push_back(std::move(ausgegeben_));
        signal_.wait(l, [this] { return !voll_.empty() || fertig_; });
        if (voll_.empty()) return nullptr;
        ausgegeben_ = std::move(voll_.front());
        voll_.pop_front();
        signal_.notify_all();
        return ausgegeben_.get();
    }
    // Waits until the piece after the one held is there or the reader has ended: true
    // when one follows.
    bool WeiteresStueck() const {
        std::unique_lock<std::mutex> l(sperre_);
        signal_.wait(l, [this] { return !voll_.empty() || fertig_; });
        return !voll_.empty();
    }
    // After the last piece: 0 when the reader delivered every line of the file, else
    // the number of the first line it left to the processing thread.
    std::int32_t Uebergabezeile() const {
        std::lock_guard<std::mutex> l(sperre_);
        return uebergabe_;
    }

    // Stops the reader and waits for its thread.
    void Beenden() {
        {
            std::lock_guard<std::mutex> l(sperre_);
            aufhoeren_ = true;
        }
        signal_.notify_all();
        if (faden_.joinable()) faden_.join();
        // the pieces are not needed any more once the file is read
        voll_.clear();
        frei_.clear();
        ausgegeben_.reset();
    }

  private:
    void Lesen() {
        std::int32_t uebergabe = 1;
        try {
            uebergabe = DateiLesen();
        } catch (const std::exception&) {
            // out of memory: the lines handed over so far are whole; the rest is read the ordinary way
            uebergabe = abgegeben_ + 1;
        }
        std::lock_guard<std::mutex> l(sperre_);
        fertig_ = true;
        uebergabe_ = uebergabe;
        signal_.notify_all();
    }

    // Runs on the reader's thread: reads the file, hands over full pieces; the number
    // of the line the processing thread has to take over, 0 at the end of the file.
    std::int32_t DateiLesen() {
        abgegeben_ = ab_ - 1;
        const int fd = ReaderdateiOeffnen(name_, kennung_);
        if (fd < 0) return ab_;
        const struct tSchliessen {
            int fd;
            ~tSchliessen() { ReaderdateiSchliessen(fd); }
        } schliessen{fd};
        std::unique_ptr<tStueck> stueck = FreiesStueck();
        bool abgebrochen = false;  // by the processing thread: what is returned then is not looked at
        const auto weitergeben = [&]() -> bool {
            if (stueck->Zeilen.empty()) return true;
            const std::int32_t letzte = stueck->Zeilen.back().Zeilennummer;
            if (!Abgeben(stueck)) return false;
            abgegeben_ = letzte;
            stueck = FreiesStueck();
            return true;
        };
        std::int32_t halt = 0;  // the line the function refused
        const tZerlegung z =
            ZeilenZerlegen(fd, ohneUmsetzung_, tabelle_, ab_, [&](std::string_view text, std::int32_t nummer) {
                E e{};
                e.Zeilennummer = nummer;
                if (!auswertung_(text, e, stueck->Text)) {
                    halt = nummer;
                    return false;
                }
                stueck->Zeilen.push_back(e);
                if (stueck->Zeilen.size() >= LeserStueckZeilen || stueck->Text.size() >= LeserStueckText) {
                    if (!weitergeben()) {
                        abgebrochen = true;
                        return false;
                    }
                }
                return true;
            });
        if (abgebrochen || !weitergeben()) return -1;
        switch (z.Art) {
            case tZerlegung::tArt::Ende:
                return 0;
            case tZerlegung::tArt::Angehalten:
                return halt;
            case tZerlegung::tArt::Selbst:
                break;
        }
        return z.Zeile;
    }

    bool Abgeben(std::unique_ptr<tStueck>& stueck) {
        std::unique_lock<std::mutex> l(sperre_);
        signal_.wait(l, [this] { return voll_.size() < LeserHoechstensVoraus || aufhoeren_; });
        if (aufhoeren_) return false;
        voll_.push_back(std::move(stueck));
        signal_.notify_all();
        return true;
    }

    std::unique_ptr<tStueck> FreiesStueck() {
        std::unique_ptr<tStueck> s;
        {
            std::lock_guard<std::mutex> l(sperre_);
            if (!frei_.empty()) {
                s = std::move(frei_.back());
                frei_.pop_back();
            }
        }
        if (!s) {
            s = std::make_unique<tStueck>();
            s->Text.reserve(LeserStueckText + 1024);
            s->Zeilen.reserve(LeserStueckZeilen);
        }
        s->Text.clear();
        s->Zeilen.clear();
        return s;
    }

    std::string name_;
    tDateikennung kennung_;
    bool ohneUmsetzung_ = false;
    std::array<unsigned char, 256> tabelle_{};
    tAuswertung auswertung_;
    std::int32_t ab_ = 1;

    mutable std::mutex sperre_;
    mutable std::condition_variable signal_;
    std::deque<std::unique_ptr<tStueck>> voll_;
    std::vector<std::unique_ptr<tStueck>> frei_;
    std::unique_ptr<tStueck> ausgegeben_;  // the piece the processing thread holds
    bool aufhoeren_ = false;
    bool fertig_ = false;
    std::int32_t uebergabe_ = 0;
    std::int32_t abgegeben_ = 0;  // the reader's own: lines up to abgegeben_ are handed over
    std::thread faden_;
};

}  // namespace km
