// Reading a journal class file on a thread of its own. The reader splits the file into
// lines as the input stack would deliver them to the journal's readers (line ends, tabs,
// the input code table, comments, the line limit) and works out what of a booking line
// depends on the line alone. It touches no state of the run; the loading thread takes
// the lines in file order and does the rest.
//
// Two readers of the journal use it: the load (ANEladen) and the read-back of the
// previous journal before a run compares its booking files with it (AlteAneEinlesen).
// Only plain lines are read here. At the first line the input stack would treat in a
// way of its own (a dot line, an over-long line), and for the load at the first line it
// would report (no pair, a wrong date or amount), the reader stops and names that line:
// the loading thread reads the file on from there the ordinary way, so every message is
// the one it always gave. The read-back reports nothing about a line; a line whose
// values the reader is not sure of is handed over unworked, and the loading thread
// works it out itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "accounts/bookings/account_pairs.h"
#include "accounts/chart/account_tables.h"
#include "base/files/input_files.h"
#include "base/files/line_reader.h"
#include "base/text/values.h"

namespace km {

// Which reader a class file is read for; it decides what is worked out of a line.
enum class tLesezweck : std::uint8_t {
    Laden,     // the journal load: date, end of the text, amount, pair
    Abgleich,  // the read-back of the previous journal: date, amount, running number, pair
};

// The journal's own form of an amount (digits with thousands dots, a comma, two
// decimals, at most 15 digits) straight to its value; false for any other text.
bool JournalbetragLesen(std::string_view t, double& wert);
// The same to its count of cents.
bool JournalcentLesen(std::string_view t, std::int64_t& cent);

// The running number of an old journal line: the digits between position 10 and the
// first ')' (or the line's end), blanks around them allowed; 0 for anything else.
std::int32_t JournalLaufnummer(std::string_view zeile);
// The booking text of an old journal line whose pair starts at `paarposition` (1 for
// its first character): from the second character after ')' up to the pair, blanks at
// its end cut; empty without ')'.
std::string_view AltzeilenText(std::string_view zeile, std::int32_t paarposition);

// One line of a class file as the loader gets it after cutting the comment.
struct tJournalzeile {
    std::uint32_t Anfang = 0;  // where the line's text lies in its piece's text
    std::uint16_t Laenge = 0;
    std::uint16_t Textende = 0;  // end of the booking text (the load: before the pair)
    std::int32_t Zeilennummer = 0;
    // false: the loader skips the line (empty, no date first; for the read-back also no ':')
    bool Buchung = false;
    // The read-back: date, amount, running number and pair below are worked out. False
    // for a line the reader is not sure of (an odd date, amount or pair): the loader
    // reads it the ordinary way.
    bool Ausgewertet = false;
    // the read-back: the booking text from the second character after ')' to
    // Textende, blanks at its end cut; Textanfang >= Textende: no text
    std::uint8_t Textanfang = 0;
    // The load: the pair below is worked out. False for a pair that may draw a message
    // or depends on more than the line and the chart: KontenpaarLesen reads it.
    bool PaarVorgelesen = false;
    tDatumscode Datum = 0;
    // the read-back
    std::int32_t Laufnummer = 0;
    // The load: the pair's outcome as KontenpaarLesen gives it. The read-back: its
    // accounts, the place of its letters and its position as KontenpaarLesen reads them
    // for the accounts alone (the VAT kinds stay unset). One record for both keeps the
    // pieces under way small.
    tVorgelesenesPaar Paar;
    std::int64_t Cent = 0;  // the amount in cents; 0 for a read-back line without amount
    // the amount as reading its decimal text gives it
    double Betrag() const { return static_cast<double>(Cent) / 100.0; }
    // four-digit year of the date, as the date parser leaves it
    std::int32_t Jahr() const { return 1900 + Datum / 500; }
};

// A run of consecutive lines with their texts.
using tZeilenstueck = tStueckAus<tJournalzeile>;

// Threads that work the lines of a class file out beside the one that reads it: the
// loader takes a line faster than one thread reads and works it out, and waited for it.
// As many as the thread policy gives (Klassenleserauswerter).

// Pieces a class file's reader may hold ahead of the loader. The loader takes the class
// files one after the other: with the two pieces a booking file's reader holds, it
// waited for the next piece about twice as long as with twelve, while the readers of
// the classes still to come stood idle with their few pieces filled. A first run's
// peak, at the end of the booking files, stays as it was; a rerun's rose by about half
// a megabyte (bench/NOTES.md).
inline constexpr std::size_t KlassenleserVoraus = 12;

// Reads one class file on its own thread, some pieces ahead of the loader.
class tKlassenleser : public tZeilenfaden<tJournalzeile> {
  public:
    tKlassenleser() : tZeilenfaden(KlassenleserVoraus) {}
    // Starts reading `utf8Name`, which must still be the file `kennung` names, for
    // `zweck`. `ohneUmsetzung`: the bytes are taken as they are, else mapped through
    // `tabelle`. False when no thread could be made; the loader then reads the file itself.
    bool Starten(std::string utf8Name, const tDateikennung& kennung, bool ohneUmsetzung,
                 const std::array<unsigned char, 256>& tabelle, tLesezweck zweck = tLesezweck::Laden);
};

// One reader for each booking class.
using tKlassenleserfeld = std::array<tKlassenleser, AlleKlassen.size()>;

// Starts a reader for each class file of journal variant `variante` that the input
// stack finds when it opens the file with `optionen`; a class whose file is missing
// or no regular file gets none.
void KlassenleserStarten(tKlassenleserfeld& leser, std::int32_t variante, const tOeffnenOptionen& optionen,
                         tLesezweck zweck);

// True when the input stack opened the very file the reader reads, and would deliver
// its lines as the reader splits them: no processing log copies them, the same code
// table, no conversion of its own.
bool LeserPasst(const tKlassenleser& leser, const tkml* datei);

// How the lines of a reader were taken.
struct tUebernahme {
    bool Weiter = true;               // false: the reading stops
    std::int32_t Uebergabezeile = 0;  // the first line the reader left; 0: none
};

// Hands the lines the reader of `datei` (on top of the input stack, above `tiefe`)
// prepared to `nehmen` in file order, each as ZeileLesen and the cut of its comment
// leave the run: the input line and its number for messages and the pair reader, and
// the abort test after every line. `nehmen(zeile)` returns false when the reading
// stops. When the reader delivered the whole file, the file stands at its end.
template <class F>
tUebernahme ZeilenUebernehmen(tKlassenleser& leser, tkml* datei, std::int32_t tiefe, F&& nehmen) {
    while (const tZeilenstueck* stueck = leser.Naechstes()) {
        for (const tJournalzeile& z : stueck->Zeilen) {
            if (Eingabe.Eingabetiefe <= tiefe || Eingabe.Eingabestapel != datei) return {};
            // as ZeileLesen leaves them
            datei->Zeilennummer = z.Zeilennummer;
            Eingabe.Zeile.assign(stueck->Zeile(z));
            Eingabe.LetzteEingabe = datei;
            if (EingabeAbbruchPruefen()) return {.Weiter = false};
            if (!nehmen(z)) return {.Weiter = false};
        }
    }
    const std::int32_t uebergabe = leser.Uebergabezeile();
    if (uebergabe == 0 && Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel == datei)
        datei->Dateiende = true;
    return {.Uebergabezeile = uebergabe};
}

}  // namespace km
