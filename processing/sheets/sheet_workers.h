// The sheets of an account loop formatted ahead on worker threads. A loop whose line is
// a sheet and nothing else ([KONTO], [TKONTO]) writes every account's sheet in turn; the
// sheets of different accounts read nothing the others change, so workers format the
// next sheets from read-only views of the run's state, each into buffers of its own.
// The workers also write the bytes into the output file, each piece at its place in
// the loop's order as soon as the bytes before it are known, while the processing
// thread applies what each sheet leaves for the run (its balance and turnovers, the
// derived sets, its messages) in the loop's order. The bytes and effects are those of
// writing the sheets one after the other; where that cannot be promised (another form
// of output, the program log, a file of each sheet's own, the document converter, a
// file appended to) no worker starts and the sheets are written here as before.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace km {

struct tVorlaufeinstellung {
    // Most worker threads a loop uses (at most as many as the thread policy gives); below
    // 2 the sheets are written one after the other. Tests lower it.
    unsigned Hoechstens = 8;
    // Bytes of one sheet waiting for their place in the file (the bytes before them
    // are not all known) that its worker may hold, and of all sheets: a large sheet
    // keeps the loop waiting while the other workers go on with the sheets after it, as
    // far as this bound lets them. The lines of a large sheet are set by the workers in
    // batches, so that the sheets after it need little room ahead.
    std::size_t Puffergrenze = std::size_t{256} << 10;
    std::size_t Gesamtgrenze = std::size_t{512} << 10;
    // Entries (12 bytes each) the sheets being formatted may hold together; the first
    // sheet not all written is not held back by it.
    std::size_t Eintragsgrenze = std::size_t{1} << 19;
    // The pieces a worker hands on.
    std::size_t Stueckgroesse = std::size_t{64} << 10;
    // A sheet hands its booking lines on in batches of this many, for the workers
    // without a sheet to set (0: each sheet sets its lines itself): a large sheet set
    // by one worker kept the processing thread waiting while the others had no work.
    std::size_t Stapelzeilen = 1024;
    // The loop's accounts in up to Indexteile parts of at least Indexteil bookings, each
    // with an index of its own, built one part ahead of the sheets being formatted and
    // dropped when its last sheet is: the index of all accounts at once took three bytes
    // a booking for the whole loop, and with eight parts the two alive at once still
    // lay beside the loop's largest sheets at the run's peak. Each part is built by
    // walking the whole journal: 32 parts took more time than their memory was worth.
    std::size_t Indexteil = std::size_t{1} << 16;
    std::size_t Indexteile = 16;
    // Called on a worker, under the workers' lock, for each sheet it takes (its place in
    // the loop), before it allocates anything for it; tests make an allocation fail here.
    std::function<void(std::size_t platz)> BlattGenommen;
};

inline tVorlaufeinstellung Vorlaufeinstellung;

// The output file takes a sheet's lines as they are and the sheet's account reads
// nothing that must come from the run's state as it is when the sheet's turn comes.
bool VorlaufMoeglich();

// A line that is one sheet bracket and nothing else: [KONTO] or [TKONTO], optionally
// with " U"; `tkonto` and `umrechnen` as the bracket asks.
bool KontoblattzeileErkennen(const std::string& zeile, bool& tkonto, bool& umrechnen);

class tKontoblattvorlauf;

// While it lives, KontoSchreiben takes the sheets of `konten` (in this order) from the
// workers it started, when VorlaufMoeglich() and there are at least two accounts and
// two threads. Leaving it stops and joins the workers; sheets formatted and not taken
// are dropped, which changes nothing since workers write nothing of the run's.
class tVorlaufbereich {
  public:
    tVorlaufbereich(const std::vector<std::int32_t>& konten, bool tkonto, bool umrechnen);
    ~tVorlaufbereich();
    tVorlaufbereich(const tVorlaufbereich&) = delete;
    tVorlaufbereich& operator=(const tVorlaufbereich&) = delete;
    bool Aktiv() const { return vorlauf_ != nullptr; }

  private:
    std::unique_ptr<tKontoblattvorlauf> vorlauf_;
    tKontoblattvorlauf* vorher_ = nullptr;
};

// For KontoSchreiben: when the running loop's workers formatted the sheet of `konto`
// as the next one, waits for its bytes in the file, applies its effects, sets `ergebnis` as
// KontoSchreiben returns it and gives true. False: the sheet is to be written here (the
// workers are stopped when the loop went otherwise than planned).
bool VorlaufUebernehmen(std::int32_t konto, bool umrechnen, bool& ergebnis);

}  // namespace km
