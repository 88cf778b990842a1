#include "accounts/journal/history_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "accounts/journal/journal.h"
#include "accounts/journal/journal_store.h"
#include "accounts/journal/journal_store_internal.h"
#include "base/files/input_files.h"
#include "base/logic/thread_policy.h"

namespace km {

namespace {

// The running number a history line "+! TT.MM.JJ (A123) ..." or "-! ..." names, with
// its class; false for any other line.
bool HistorienlaufnummerLesen(std::string_view zeile, int& k, std::int32_t& nummer) {
    if (zeile.size() < 16 || (zeile[0] != '+' && zeile[0] != '-') || zeile[1] != '!' ||
        zeile.compare(11, 2, " (") != 0)
        return false;
    k = -1;
    for (Buchungsarten klasse : AlleKlassen)
        if (zeile[13] == Klassenbuchstabe(klasse)) k = KlasseIndex(klasse);
    if (k < 0) return false;
    const std::size_t zu = zeile.find(')', 14);
    if (zu == std::string_view::npos) return false;
    auto [p, ec] = std::from_chars(zeile.data() + 14, zeile.data() + zu, nummer);
    return ec == std::errc() && p == zeile.data() + zu;
}


// The highest running number of each class that the history has seen given out: a
// booking dropped while it held the highest number of its class is no longer in the
// journal, and without this look the next new booking would get its number again. The
// history holds a line for every booking that ever came or went, about a hundred
// megabytes in a year of a million bookings: it is read in blocks of a megabyte and
// its lines are looked at where they lie, not copied one by one. `utf8Name`: the
// history as the file system spells it; `puffer` holds a block (made here when it is
// empty). Reads only the file, so that it can run beside the processing thread;
// `aufhoeren` ends it early (the result is unused then).
tHoechsteNummern LaufnummernDerHistorie(const std::string& utf8Name, std::string& puffer,
                                        const std::atomic<bool>& aufhoeren) {
    tHoechsteNummern hoechste{};
    const int fd = ::open(utf8Name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return hoechste;
    const auto zeileAnsehen = [&hoechste](std::string_view zeile) {
        int k = -1;
        std::int32_t nummer = 0;
        if (HistorienlaufnummerLesen(zeile, k, nummer)) hoechste[k] = std::max(hoechste[k], nummer);
    };
    constexpr std::size_t Block = std::size_t{1} << 20;
    if (puffer.size() < Block) puffer.resize(Block);
    std::size_t rest = 0;  // the start of a line begun in the block before, at the front
    while (!aufhoeren.load(std::memory_order_relaxed)) {
        // a line longer than half a block gets room, however long it is
        if (puffer.size() - rest < Block / 2) puffer.resize(rest + Block);
        const ::ssize_t n = ::read(fd, puffer.data() + rest, puffer.size() - rest);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const char* anfang = puffer.data();
        const char* const ende = puffer.data() + rest + static_cast<std::size_t>(n);
        while (const void* z = std::memchr(anfang, '\n', static_cast<std::size_t>(ende - anfang))) {
            const char* zeilenende = static_cast<const char*>(z);
            zeileAnsehen(std::string_view(anfang, static_cast<std::size_t>(zeilenende - anfang)));
            anfang = zeilenende + 1;
        }
        rest = static_cast<std::size_t>(ende - anfang);
        std::memmove(puffer.data(), anfang, rest);
    }
    // the last line needs no line end
    if (rest > 0) zeileAnsehen(std::string_view(puffer.data(), rest));
    ::close(fd);
    return hoechste;
}

}  // namespace

tHistorienleser::tHistorienleser() {
    name_ = DateinameWieAufPlatteUtf8(HistorieZielname());
    // the block is made here: made on the thread, it would stay with that thread's
    // part of the heap
    if (!NebenherErlaubt()) {
        // read when needed, with a block made then
        std::string().swap(puffer_);
        return;
    }
    // made, not touched: the thread fills it within its capacity, and the first touch of
    // its pages (a fault each, a costly one under a virtual machine) is the thread's,
    // not the processing thread's, which reads the booking files meanwhile
    puffer_.reserve(std::size_t{1} << 20);
    try {
        faden_ = std::thread([this] {
            const tFadenzaehlung zaehlung(tFadenart::Nebenarbeit);
            try {
                ergebnis_ = LaufnummernDerHistorie(name_, puffer_, aufhoeren_);
                gelesen_ = true;
            } catch (...) {
                // out of memory: read again when needed
            }
            // not beside the store at the end of the booking files
            std::string().swap(puffer_);
            const std::lock_guard<std::mutex> sperre(fertigSperre_);
            fertig_ = true;
            fertigSignal_.notify_all();
        });
    } catch (const std::system_error&) {
        // no thread: read when needed, with a block made then
        std::string().swap(puffer_);
    }
}

tHistorienleser::~tHistorienleser() {
    aufhoeren_ = true;
    if (faden_.joinable()) faden_.join();
}

tHoechsteNummern tHistorienleser::Abwarten() {
    if (faden_.joinable()) {
        std::unique_lock<std::mutex> sperre(fertigSperre_);
        fertigSignal_.wait(sperre, [this] { return fertig_; });
        if (gelesen_) return ergebnis_;
    }
    // no thread, or it ran out of memory: read here, with a block of this thread's own
    std::string puffer;
    return LaufnummernDerHistorie(name_, puffer, aufhoeren_);
}

void tHistorienleser::Uebernehmen() {
    if (faden_.joinable()) faden_.join();
    if (!gelesen_) ergebnis_ = LaufnummernDerHistorie(name_, puffer_, aufhoeren_);
    for (std::size_t k = 0; k < ergebnis_.size(); ++k)
        Buchungsspeicher.HoechsteLaufnummer[k] = std::max(Buchungsspeicher.HoechsteLaufnummer[k], ergebnis_[k]);
}

}  // namespace km
