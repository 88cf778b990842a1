// Naming groups of accounts: lists of account designations and number patterns
// ("K, 4400 44XX"), expressions over named sets ("ERFOLGSKONTEN OHNE STATISTKONTEN"),
// the look-up of an account by letter or number, and the named comparisons behind
// the chart's ***BEDINGUNG lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "accounts/chart/account_tables.h"
#include "base/logic/longset.h"

namespace km {

struct tKontenmengenauswertung {
    // The operator of the next set name; it persists from word to word.
    tVerknuepfung Mengenoperator = tVerknuepfung::Und;
    // The last user-defined set an expression named.
    tHeapmenge* ZuletztGenannteHeapmenge = nullptr;
    // What the last KontonummerLesen found: the number text (at most 9 characters) and
    // the length of the scanned part.
    std::string GeleseneKontonummer;
    std::size_t GeleseneKontonummerLaenge = 0;
};

inline tKontenmengenauswertung Kontenmengenauswertung;

void KontenmengenauswertungInitialisieren();

// A list, or else an expression; an empty message means all went well.
void KontenmengeAuswerten(Longset& ziel, std::string text, int option, std::string& meldung);
// Designations and patterns separated by ',' or blanks. `behalten` keeps the target's
// members; `still` suppresses the message about unknown accounts.
void KontenlisteAuswerten(Longset& ziel, std::string text, bool still, std::string& meldung, bool behalten);
// Set names, patterns and the operator words SOWIE, OHNE, UNDZUGLEICH, left to right.
void KontenmengenAusdruckAuswerten(Longset& ziel, std::string text, std::string& meldung, int option);
// Matches the pattern against the account numbers and combines the matches into the
// target by the current operator.
void KontonummernmusterAuswerten(Longset& ziel, const std::string& muster, std::string& meldung,
                                 bool& gefunden);
// A range "N...M", or up to 9 digits and 'X'.
bool IstNummernmuster(const std::string& text);
// target := target op source, by the current operator.
void LongsetVerknuepfen(Longset& ziel, const Longset& quelle);

// The evaluators with their message reported against the current input line.
void KontenmengenAusdruckMelden(Longset& ziel, const std::string& text, int option);
void KontenlisteMelden(Longset& ziel, const std::string& text, bool still, bool behalten);
void KontenmengeMelden(Longset& ziel, const std::string& text, int option);

// The last account with this number, 0 when none; reports a number used more than once.
std::int32_t KontoNachNummer(std::string_view nummer);
// One character: the account of that letter; 2 to 9 characters: by number; else 0.
std::int32_t KontoFinden(std::string_view bezeichnung);
bool KontonummerVorhanden(const std::string& nummer);
// True when the text up to the first blank or ':' is 2 to 9 digits.
bool KontonummerLesen(std::string_view text);

// The chart line ***BEDINGUNG name: left operator right (the text after the keyword).
// Without `melden` nothing is reported (the loader's counting pass, which must see
// the same condition variables as the pass that registers the accounts).
void KontplanBedingungAuswerten(const std::string& text, bool melden = true);
bool BedingungZerlegen(std::string text, std::string& name, tRechenOperator& op, std::string& links,
                       std::string& rechts);
bool ZahlenVergleichen(tRechenOperator op, bool fein, double a, double b);
bool TexteVergleichen(std::string a, tRechenOperator op, std::string b);

}  // namespace km
