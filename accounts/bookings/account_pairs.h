// The debit:credit pair of a booking line with the VAT letters right of it, and the
// decision which VAT treatment the booking gets: the default that follows from the
// VAT markers of the two accounts (the relative or the absolute rule), overridden by
// the letters o, h, s, v, with the checks that protect forced markers, VAT accounts
// and ambiguous pairs. Also the short form ":4400" that books against the chart's
// automatic counter account, and the words that mark a correction booking.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/values.h"

namespace km {

struct tDaten;
struct tKontentabellen;

// The letters allowed right of the pair.
inline constexpr const char* MwstKennbuchstaben = "bravsohn";

struct tKontenpaar {
    std::int32_t Sollkonto = 0;   // 0 = not found
    std::int32_t Habenkonto = 0;  // 0 = not found
    std::string PaarKennbuchstaben;
    tU StandardMwstArtDesPaares = tU::Null;
    tU GewaehlteMwstArt = tU::Null;
    std::uint8_t KennbuchstabenAnzahl = 0;  // how many of o, h, s, v were written
};

inline tKontenpaar Kontenpaar;

void KontenpaarInitialisieren();

// Reads the pair of the current input line (which the short form may rewrite) and
// sets the results of Kontenpaar. `paarposition` receives the 1-based position where
// the pair starts.
void KontenpaarLesen(bool melden, bool nurKonten, std::uint8_t& paarposition, bool warnen);

// While one lives, KontenpaarLesen remembers the outcome of each pair text that gave no
// message, and a later line with the same pair (accounts, letters, and the first
// character of the amount) takes it over without reading it anew: a year repeats few
// pairs over many lines. A reader of booking-record or journal files holds one while
// it reads, for then the chart and the VAT settings the outcome depends on stay as they
// are. A pair that gave a message is read anew each time, so its message comes each
// time. The memory goes with the last one.
class tKontenpaarGedaechtnis {
  public:
    tKontenpaarGedaechtnis();
    ~tKontenpaarGedaechtnis();
    tKontenpaarGedaechtnis(const tKontenpaarGedaechtnis&) = delete;
    tKontenpaarGedaechtnis& operator=(const tKontenpaarGedaechtnis&) = delete;
};

// Reading pairs ahead of the processing thread, on the readers of journal and booking
// files. Two ways, as KontenpaarLesen is asked two ways: for the accounts alone (the
// previous journal read back) and with the VAT treatment (the booking files).
//
// The pair of a line as KontenpaarLesen(false, true, ...) reads it, for its accounts
// alone: the accounts, where its VAT letters lie in the line and the 1-based position
// where the pair starts.
struct tVorausgeleseneKonten {
    std::int32_t Soll = 0;
    std::int32_t Haben = 0;
    std::uint8_t Position = 1;
    std::uint8_t Buchstabenanfang = 0;
    std::uint8_t Buchstabenlaenge = 0;
};
// Reads the pair of `zeile` from the text and the chart alone, touching nothing of the
// run: a reader on another thread may call it while the chart stays as it is. False
// where KontenpaarLesen would do more than read (no pair, a short form to complete, an
// account number that several accounts have, which it reports): such a line goes to
// KontenpaarLesen.
bool PaarkontenVorauslesen(std::string_view zeile, tVorausgeleseneKonten& paar);

// The outcome of a line's pair as KontenpaarLesen(true, false, ..., true) sets it, for a
// pair that draws no message and depends on nothing but the line, the chart and the
// VAT settings (no short form, no number that several accounts have).
struct tVorgelesenesPaar {
    std::int32_t Sollkonto = 0;
    std::int32_t Habenkonto = 0;
    tU StandardMwstArt = tU::Null;
    tU GewaehlteMwstArt = tU::Null;
    std::uint8_t KennbuchstabenAnzahl = 0;
    std::uint8_t Paarposition = 1;      // 1-based, as KontenpaarLesen gives it
    std::uint8_t BuchstabenAnfang = 0;  // the VAT letters in the line
    std::uint8_t BuchstabenLaenge = 0;
};

// The outcomes KontenpaarVorlesen worked out, by the text of the pair that decides
// them: a year repeats few pairs over many lines. One serves one thread while the
// chart and the settings stay as they are.
struct tPaarvorrat {
    static constexpr std::size_t Anzahl = 1024;
    struct tPlatz {
        std::array<char, 32> Text{};
        std::uint8_t Laenge = 0;  // 0: free
        std::uint8_t Doppelpunkt = 0;
        bool Vorgelesen = false;  // false: the pair needs KontenpaarLesen
        tVorgelesenesPaar Paar;
    };
    std::vector<tPlatz> Plaetze;  // made at the first pair
};

// What a reader thread reads of the chart and the VAT settings to work pairs out, made
// by the processing thread when it starts the reader. Only const access: the thread
// cannot change them, and the processing thread, their owner, changes neither until
// the readers it started have stopped.
struct tPaarsicht {
    const tKontentabellen& Plan;
    const tDaten& Einstellungen;  // the VAT rule (MwstAbsolut, MwstAltAlgoTest)
};
// The view of the chart and the settings as they are now.
tPaarsicht PaarsichtBilden();

// That outcome for the line `L`, false when the pair needs KontenpaarLesen. It reads
// nothing but the line and `sicht`.
bool KontenpaarVorlesen(const tPaarsicht& sicht, std::string_view L, tVorgelesenesPaar& paar,
                        tPaarvorrat* vorrat = nullptr);
// Sets Kontenpaar and the pair's position from such an outcome, as KontenpaarLesen
// would for the line `L` it was worked out of.
void VorgelesenesPaarUebernehmen(std::string_view L, const tVorgelesenesPaar& paar, std::uint8_t& paarposition);

tU RelativeMwstRegel(std::int32_t soll, std::int32_t haben);
tU AbsoluteMwstRegel(std::int32_t soll, std::int32_t haben);
// The rule the firm chose (absolute or relative), and the other one.
tU StandardMwstArt(std::int32_t soll, std::int32_t haben, std::string& meldung, bool warnen);
tU AndereMwstArt(std::int32_t soll, std::int32_t haben, std::string& meldung, bool warnen);
// The profit-and-loss account of the pair books net amounts.
bool StandardNettoKonto(std::int32_t soll, std::int32_t haben);
// 'o', 'h', 'v', 's'; character 0 for the other kinds.
char MwstKennbuchstabe(tU art);
// A booking line of the pair with the VAT kind `art` (its letter written when the kind is
// not the pair's default) and the booking text `text` is booked with that kind: the
// reader takes no VAT for a pair in which both or neither account takes VAT, none on a
// VAT account itself, and refuses a kind other than the default of an account marked
// forced, (v!) and the like, unless the text corrects a booking.
bool MwstArtBuchbar(std::int32_t soll, std::int32_t haben, tU art, std::string_view text);

// Rewrites ":4400" at the 1-based position of the ':' into the full pair with the
// automatic counter account; false (line unchanged) when 4400 is no profit-and-loss
// account.
bool AutoGegenkontoEinsetzen(std::string& zeile, std::size_t doppelpunkt);

// True when the text holds a word of a correction (Storno, Korrektur ...); the position
// (1-based) is that of the last word of the list that occurs.
bool KorrekturbuchungErkennen(std::string_view text, std::int32_t& position);

}  // namespace km
