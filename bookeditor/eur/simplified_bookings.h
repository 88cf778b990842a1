// Simplified bookings: below a "***KONTO" line of a booking file each line books against
// one income or expense account and the firm's automatic counter account. A double click
// on such a line (or on an empty line of that block) lets the user choose the account in
// the EÜR window and writes the "***KONTO" line anew, with the account's description and
// its default VAT treatment as a comment.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace km {

class tEuerKonten;
class tKalmorenEditor;

// The account and the VAT choice of the text after "***KONTO ": the first word, then
// after one blank a VAT letter standing alone or before '/' ("v" 2, "h" 1, "o" 0,
// "s" 3); any other letter, or none, leaves the choice at the account's default (4).
struct tKontozeilenangabe {
    std::string Konto;
    std::int32_t MwstWahl = 4;
};
tKontozeilenangabe KontozeileZerlegen(std::string_view text);

// Whether the VAT table holds at least one validity period.
bool MwstTabellenGeladen();
// The VAT note of a pair: empty without VAT tables; "not allowed" when neither account
// may carry VAT; otherwise the pair's default treatment in words.
std::string MwstHinweis(std::int32_t soll, std::int32_t haben);

// Shows the EÜR window modally; replaceable so that tests act as the user.
inline std::function<void(tEuerKonten&)> EuerFensterModalZeigen;

// The double click's action on the editor's line `zeile` of a booking file.
void KontoDialogOeffnen(tKalmorenEditor& editor, std::int32_t zeile);

// The message when the chart marks no account "(AutoGegkto)".
inline constexpr std::string_view KeinAutoGegenkontoText =
    "Vereinfachte Buchungss\xE4tze nicht verf\xFCgbar, weil kein Kapitalkonto im Kontenplan mit (AutoGegkto) "
    "markiert wurde.";

}  // namespace km
