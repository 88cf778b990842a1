// The hints of the bookkeeping editor: what the word under the mouse means in the file
// the editor shows (account groups and markers in the chart of accounts, the kind of
// booking and the VAT rule of an account pair in a booking file, opening balances,
// budget lines, script commands and account sets). The hint is chosen from the line,
// the column and the editor type; the editor shows it when the mouse moves to another
// character cell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace km {

// What becomes of the editor's hint.
enum class tHinweisart : std::uint8_t {
    Unveraendert,  // the hint stays as it is
    Aus,           // empty hint, hints off
    Text,          // this text, hints on
};
struct tHinweis {
    tHinweisart Art = tHinweisart::Unveraendert;
    std::string Text;  // internal text
};

// What a script window remembers between two hints.
struct tSkripthinweise {
    bool AllgemeinerHinweisAusstehend = true;  // the general hint, once per window
    std::string LetztesWort;                   // the last bracketed word ...
    std::string LetzterHinweis;                // ... and its hint
};

// The hint for the mouse on column `spalte` (1-based) of the line in an editor of the
// type. Reads the chart of accounts; the caller makes sure no job holds it.
tHinweis HinweisErmitteln(std::int32_t editortyp, std::string_view zeile, std::int32_t spalte,
                          tSkripthinweise& skript);

// How a pair of accounts books: whether both exist, the kind of booking and the two
// accounts' designations ("... "4400 Miete" an "1000 Kasse". ").
std::string Buchungsbeschreibung(std::int32_t soll, std::int32_t haben);

// The parts-list command "***STÜCKLISTE name soll:haben" (any code page for the Ü).
bool IstStuecklistenzeile(std::string_view zeile);

}  // namespace km
