// Booking lines from other programs' exports. A line in a foreign layout (bank or
// cash-register exports, fields separated by ';' and the like) is rewritten into a
// booking line by two patterns: ***FREMDFORMAT names the fields of the foreign line
// as variables in braces or brackets with their separators, ***EIGENFORMAT places
// the same variables in the booking line, each taking as many columns as its name is
// long. ***TAUSCHE replaces values of one variable; ***IMPORTIERE names the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace km {

// The arguments of ***IMPORTIERE.
struct tImportParameter {
    std::string Dateiname;        // at most 255 characters
    std::int32_t ErsteZeile = 1;  // lines before it are skipped
    bool Windows = true;          // false: the DOS code page
    bool Utf8 = false;
};

// One replacement of ***TAUSCHE.
struct tTau {
    std::string Variable;  // in capitals, with its brackets
    std::string Vorher;
    std::string Nachher;
    bool Zeichenmodus = false;  // replace single characters instead of whole values
};

struct tFremdformate {
    std::string Fremdformat;       // at most 255 characters
    std::string Eigenformat;       // at most 255 characters
    std::string Importfehlertext;  // the last problem; the caller reports it
    std::vector<tTau> Tauscheliste;
};

inline tFremdformate Fremdformate;

void FremdformateInitialisieren();

// True (with Importfehlertext) when either pattern is missing.
bool ImportFormateFehlen();

// Parses "name [ZEICHENSATZ IBM|WIN|UTF8] [AB ZEILE n]".
bool ImportiereOptionenLesen(tImportParameter& parameter, std::string optionen);

// Rewrites one foreign line into `zeile`; false (with Importfehlertext) when the line
// does not fit the patterns.
bool FremdformatZeileUmwandeln(std::string& zeile, const std::string& fremdzeile);

// Parses "bei {VAR} Wort|Zeichen VORHER gegen NACHHER"; unless only checking, the
// replacement is added to the list.
bool TauscheBefehlAuswerten(const std::string& text, bool nurPruefen);

void TauscheListeFreigeben(std::vector<tTau>& liste);

}  // namespace km
