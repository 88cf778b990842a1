#include "base/files/line_reader.h"

#include "base/files/read_redirect.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cerrno>
#include <cstring>

namespace km {

namespace {

constexpr std::size_t Lesepuffer = std::size_t{1} << 16;
// The input stack refuses a line when it reaches this many characters.
constexpr std::size_t Zeilengrenze = 255;

// A word of eight bytes has a zero byte exactly when this is not 0.
constexpr std::uint64_t Eins = 0x0101010101010101ull;
constexpr std::uint64_t Nullbyte(std::uint64_t w) {
    return (w - Eins) & ~w & 0x8080808080808080ull;
}

bool KennungAus(const struct stat& st, tDateikennung& kennung) {
    if (!S_ISREG(st.st_mode)) return false;
    kennung.Geraet = st.st_dev;
    kennung.Knoten = st.st_ino;
    kennung.Groesse = st.st_size;
    kennung.Geaendert = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// The end of the run of ordinary bytes from `p`: the next CR, LF or tab, or `ende`.
const char* LaufEnde(const char* p, const char* ende) {
#if defined(__SSE2__)
    // sixteen bytes a step: a journal line is over a hundred characters, and the one
    // reading thread splits every line of a file before any piece is worked out; this
    // halved its work (bench/NOTES.md)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), tab = _mm_set1_epi8('\t');
    while (ende - p >= 16) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i treffer =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, cr), _mm_cmpeq_epi8(w, lf)), _mm_cmpeq_epi8(w, tab));
        if (const int maske = _mm_movemask_epi8(treffer); maske != 0)
            return p + std::countr_zero(static_cast<unsigned>(maske));
        p += 16;
    }
#endif
    while (ende - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        if (Nullbyte(w ^ (Eins * '\r')) | Nullbyte(w ^ (Eins * '\n')) | Nullbyte(w ^ (Eins * '\t'))) break;
        p += 8;
    }
    while (p < ende && *p != '\r' && *p != '\n' && *p != '\t') ++p;
    return p;
}

}  // namespace

bool DateikennungLesen(const std::string& utf8Name, tDateikennung& kennung) {
    struct stat st {};
    return ::stat(Lesename(utf8Name).c_str(), &st) == 0 && KennungAus(st, kennung);
}

bool DateikennungLesen(int fd, tDateikennung& kennung) {
    struct stat st {};
    return fd >= 0 && ::fstat(fd, &st) == 0 && KennungAus(st, kennung);
}

int ReaderdateiOeffnen(const std::string& utf8Name, const tDateikennung& kennung) {
    const int fd = ::open(Lesename(utf8Name, true).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    tDateikennung gefunden;
    if (!DateikennungLesen(fd, gefunden) || !(gefunden == kennung)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

void ReaderdateiSchliessen(int fd) {
    if (fd >= 0) ::close(fd);
}

tZerlegung ZeilenZerlegen(int fd, bool ohneUmsetzung, const std::array<unsigned char, 256>& tabelle,
                          std::int32_t ab,
                          const std::function<bool(std::string_view, std::int32_t, std::uint64_t)>& zeile,
                          std::int32_t erste, std::uint64_t stelle, bool endenLassen) {
    using tArt = tZerlegung::tArt;
    std::unique_ptr<char[]> puffer(new char[Lesepuffer]);
    std::int32_t nummer = erste - 1;  // lines ended so far
    std::uint64_t pufferStelle = stelle;  // where the buffer's first byte lies in the file
    std::uint64_t anfang = stelle;        // where the line being split begins
    std::string teil;         // the characters of a line begun but not ended, as collected
    teil.reserve(Zeilengrenze + 8);
    bool zeileBegonnen = false;  // a byte of that line was read
    bool nachCr = false;         // the last line ended with CR: an LF right after it belongs to it

    // Takes the ended line `z`; false when the function said stop.
    // `naechste`: where the line after it begins (an LF after its CR moves it on)
    const auto zeileBeenden = [&](std::string_view z, std::uint64_t naechste) -> bool {
        ++nummer;
        zeileBegonnen = false;
        const std::uint64_t hier = anfang;
        anfang = naechste;
        if (nummer < ab) return true;
        // as the input stack delivers a line: without trailing end-of-file marks and zeros
        if (!endenLassen) {
            while (!z.empty() && z.back() == 26) z.remove_suffix(1);
            while (!z.empty() && z.back() == 0) z.remove_suffix(1);
        }
        return zeile(z, nummer, hier);
    };

    for (;;) {
        ::ssize_t n = ::read(fd, puffer.get(), Lesepuffer);
        if (n < 0 && errno == EINTR) continue;
        // after an error the input stack reads the file from this line and meets the error itself
        if (n < 0) return {tArt::Selbst, nummer + 1, anfang};
        if (n == 0) break;
        const char* p = puffer.get();
        const char* const ende = p + n;
        const std::uint64_t basis = pufferStelle;
        pufferStelle += static_cast<std::uint64_t>(n);
        const auto stelleVon = [&](const char* q) { return basis + static_cast<std::uint64_t>(q - puffer.get()); };
        while (p < ende) {
            if (nachCr) {
                nachCr = false;
                if (*p == '\n') {
                    ++p;
                    anfang = stelleVon(p);
                    continue;
                }
            }
            const char* lauf = LaufEnde(p, ende);
            // the common line: whole in the buffer, without tabs, its bytes as they are
            if (!zeileBegonnen && ohneUmsetzung && lauf < ende && *lauf != '\t' &&
                static_cast<std::size_t>(lauf - p) < Zeilengrenze) {
                nachCr = *lauf == '\r';
                if (!zeileBeenden(std::string_view(p, static_cast<std::size_t>(lauf - p)), stelleVon(lauf + 1)))
                    return {tArt::Angehalten, nummer};
                p = lauf + 1;
                continue;
            }
            if (lauf > p) {
                zeileBegonnen = true;
                const auto laenge = static_cast<std::size_t>(lauf - p);
                // an over-long line is refused by the input stack with its message
                if (teil.size() + laenge >= Zeilengrenze) return {tArt::Selbst, nummer + 1, anfang};
                if (ohneUmsetzung) {
                    teil.append(p, laenge);
                } else {
                    for (const char* q = p; q < lauf; ++q)
                        teil.push_back(static_cast<char>(tabelle[static_cast<unsigned char>(*q)]));
                }
                p = lauf;
                continue;
            }
            const char c = *p++;
            if (c == '\t') {
                zeileBegonnen = true;
                do teil.push_back(' ');
                while (teil.size() % 8 != 0 && teil.size() < Zeilengrenze);
                if (teil.size() >= Zeilengrenze) return {tArt::Selbst, nummer + 1, anfang};
                continue;
            }
            nachCr = c == '\r';
            const bool weiter = zeileBeenden(teil, stelleVon(p));
            teil.clear();
            if (!weiter) return {tArt::Angehalten, nummer};
        }
    }
    // the last line needs no line end
    if (zeileBegonnen && !zeileBeenden(teil, pufferStelle)) return {tArt::Angehalten, nummer};
    return {tArt::Ende, 0, pufferStelle};
}

}  // namespace km
