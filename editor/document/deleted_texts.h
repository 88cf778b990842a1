// The list of texts removed by the general editor's delete commands (delete line,
// delete to line end, delete word, delete to the end of the sentence), which Ctrl+U puts
// back, cycling through the last series of deletions, newest first; and the sum of a
// marked column of numbers, which the same list offers to Ctrl+U. One list per document
// (kept by its first view). The list is bounded: the oldest entries go first.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace km {

// Entries kept at most; a longer series loses its oldest deletions.
inline constexpr std::size_t MuellHoechstzahl = 100;

struct tMuelleintrag {
    bool Absatz = false;      // the deleted line ended its paragraph
    bool GanzeZeile = false;  // a whole line was deleted
    std::string Text;
};

// Key codes that take part in the series bookkeeping.
inline constexpr std::int32_t TasteStrgU = 597;
inline constexpr std::int32_t TasteStrgAllein = 529;
inline constexpr std::int32_t TasteUmschaltAllein = 1024;

class tMuellliste {
public:
    // Newest first.
    std::deque<tMuelleintrag> Eintraege;
    // Flags for the next entry pushed, and those of the entry taken last.
    bool GanzeZeileFolgt = false;
    bool AbsatzFolgt = false;
    std::int32_t Schiebezaehler = 0;  // pushes of the current series
    std::int32_t Holposition = 0;     // 0 = newest
    std::int32_t Serienlaenge = 0;
    bool AbgelegtDurchLetzten = false;
    bool GeholtDurchLetzten = false;

    // Adds an entry with the pending flags; the first push of a series empties the list.
    void MuellEintragAblegen(std::string_view text);
    // The entry Ctrl+U takes next (its flags become the pending ones); empty when none.
    std::string MuellEintragHolen();
    // The entry MuellEintragHolen would give, without taking it.
    const tMuelleintrag* NaechsterEintrag() const;
    void MuellListeFreigeben();
    // At the start of every key the WordStar map handles, with the key code ORed with
    // the prefix state: a key other than Ctrl+U that does not follow a push or take
    // directly ends the series (Ctrl or Shift alone do not count).
    void TasteBeginnt(std::int32_t code);
};

// Punctuation of the word commands: ! , . : ?
bool IstSatzzeichen(char zeichen);
// Appends a part of a sentence to the collected text of Ctrl+Q T: a blank between
// them unless the text is empty or ends with one; the text never reaches 256 characters
// (it is cut at 252 and "***" marks the cut). False once the text was cut.
bool SatzteilAnhaengen(std::string& text, std::string_view teil);

// Characters that may stand in a number: digits, "-" and the two separators.
std::array<bool, 256> ZahlzeichenBilden(char tausender, char dezimal);
// The sum of the cells of a column block: false (no sum) when a cell holds any other
// character than blanks, the prefix character, control characters, "+" and number
// characters. The sum has as many decimals as the cell with the most, the decimal
// separator of the editor and no thousands separators.
bool SpaltensummeBilden(const std::vector<std::string>& zellen, const std::array<bool, 256>& zahlzeichen,
                        char tausender, char dezimal, char praefixzeichen, std::string& summe);

}  // namespace km
