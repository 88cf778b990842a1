// Helpers of the booking entry fields, shared by the booking-record dialog and the
// user's booking dialogs: date, amount and voucher-number fields checked while the
// user types, the account choice through the account chooser, and the item choice
// lists of list accounts. They keep no state apart from the three variables of the
// account-chooser hand-over. Checks give back a field kind (valid, invalid, empty);
// the colour of a kind is the caller's business (FeldartFarbe gives the usual one).
//
// All control texts are UTF-8 and are examined as internal text. Account sets and
// items are read through KerndatenLesen (dialogs/core_access.h): while a job holds
// them an item list stays as it is and a chosen account is taken unchecked. GUI
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/text/values.h"
#include "forms/colours.h"
#include "forms/controls.h"

namespace km {

// How a checked field is to be shown.
enum class tFeldart : std::uint8_t { Gueltig, Ungueltig, Leer };

// The colours of the kinds: light green, light red, and for an empty field the
// window's own colour (clDefault).
inline constexpr tFarbe FeldfarbeGueltig = 0x00D3FFD3;
inline constexpr tFarbe FeldfarbeUngueltig = 0x00CCD7FF;
tFarbe FeldartFarbe(tFeldart art);

// The account-chooser hand-over: the chooser reads the pattern and the start account
// and leaves its choice (an account index; 0 or less: nothing chosen).
struct tKontenwahl {
    std::string KontenwahlMuster;
    std::int32_t KontenwahlStartkonto = 0;
    std::int32_t KontenwahlErgebnis = 0;
};
inline tKontenwahl Kontenwahl;

// Shows the account chooser modally and returns when it has closed. By default it
// sends command 15 to the main window, whose handler shows the chooser.
inline std::function<void()> KontenwahlZeigen;

// The field's date: every '/', '-' and ',' becomes '.', four characters without a
// '.' are completed as TTMM of the given year (4 or 2 digits), a changed text is
// written back; true and the date code for a valid "TT.MM.JJ", else false and 0.
bool DatumsfeldPruefen(tSteuerelement& feld, tDatumscode& datum, std::int32_t jahr);
// DatumsfeldPruefen, then the field's colour: valid, empty, or invalid.
tFeldart DatumsfeldPruefenFaerben(tSteuerelement& feld, tDatumscode& datum, std::int32_t jahr);

// The amount text without thousands marks and with '.' as its decimal point.
std::string BetragstextNormalisieren(std::string_view text);

struct tBetragsauswertung {
    std::string Ergebnis;  // the formatted amount, or the error text
    bool Ok = false;
    double Wert = 0.0;
};
// A plain amount or a formula. Amounts are formatted right-aligned in the amount
// width with two decimals; quantities with up to five decimals and a decimal comma.
tBetragsauswertung BetragAuswerten(std::string_view text, bool mengenmodus);
// True when a character from the second on is one of "+-*/()".
bool EnthaeltRechenzeichen(std::string_view text);
// A valid amount, or a formula that evaluates.
bool BetragPruefen(std::string_view text);
// Colours the field by BetragPruefen of its text.
tFeldart BetragsfeldFaerben(tSteuerelement& feld);

// A voucher number holds no blanks: when the field has any, the error box says so and
// the blanks are taken out. True when the field was changed.
bool BelegnummerPruefen(tSteuerelement* besitzer, tSteuerelement& feld);
// The same for a voucher number held as text: the blanks are taken out, and the text
// of the error box is returned (empty when there was no blank).
std::string BelegnummerBereinigen(std::string& beleg);
// The voucher number after this one: a last letter before a non-letter counts up
// (12A, 12B), a trailing Z goes, and the trailing digits count up as a decimal number
// of any length, keeping their width (R-2021-009, R-2021-010).
std::string NaechsteBelegnummer(std::string_view beleg);

// Lets the user choose an account of the pattern in the account chooser. The index
// comes back in any case; ok is false when none was chosen or it is not of the pattern
// (the user is told either way).
std::int32_t KontoAuswaehlen(tSteuerelement* besitzer, std::string_view muster, std::int32_t start, bool& ok);

// Fills the item choice list of a list account (other accounts leave it untouched):
// the current items with their quantity and explanation, then, after an empty line,
// the catalogue names no current item uses. The typed text stays.
void GegenstandsauswahlFuellen(std::int32_t konto, tComboBox& liste);
// Splits "name (quantity; explanation)" or "name (quantity)": the text keeps the name,
// the quantity comes back as text and number; 1 and "1" when there is none.
void GegenstandsangabeZerlegen(std::string& text, std::string& mengentext, double& menge);
// The item field keeps the name, the quantity field (when given) gets the quantity.
void GegenstandMengeTrennen(tSteuerelement& gegenstand, tSteuerelement* menge);
// Value and quantity of the item shown at that entry of the account's choice list; 0
// when the entry shows none.
double GegenstandswertZuEintrag(std::int32_t konto, std::int32_t eintrag);
double GegenstandsmengeZuEintrag(std::int32_t konto, std::int32_t eintrag);

}  // namespace km
