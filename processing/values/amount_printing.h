// Printing the amounts of template lines: the sign filters, the zero switch, the S/H
// and sign suffixes, the conversion, the width and the alignment at the variable's
// closing bracket; the column totals with the sum and factor slots ([=SUMc], SUMc,
// FAKc); and the special constants EUM ... SMWST.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "processing/values/value_state.h"

namespace km {

// The special constants, index 1..11 in this order.
inline constexpr std::string_view Sondersummennamen[12] = {
    "", "EUM", "TFAK", "VMWSTA", "HMWSTA", "SMWSTA", "VMWSTN", "HMWSTN", "SMWSTN", "VMWST", "HMWST", "SMWST"};

// The value of special constant i (1..11); 0 for any other index.
double SondersummeWert(int i);
// Output pass only: the note when both the old and the new VAT rates were booked in the
// current period.
void MwstWechselPruefen(const tWertlauf& lauf);

// The number as the formula evaluator reads it: '.' as decimal point, a negative
// number in parentheses.
std::string ZahlImAusdruck(double wert, int dezimalen);

// Slot of a sum or factor character, -1 outside '0'..'Z'.
int Summenplatz(char c);

// Replaces every SUMc and FAKc of the expression by its slot's amount (2 decimals for
// SUM, 5 for FAK; "~SUMc" with the last two digits zeroed). False when a slot was
// referenced that had not been set (after the warning); the expression is complete
// either way.
bool SummenverweiseErsetzen(tWertlauf& lauf, std::string& ausdruck);
// True when the text references a factor slot.
bool FaktorVerwiesen(std::string_view ausdruck);
// True when the text is nothing but one sum or factor reference, such as SUM3 or ~FAK1.
bool NurSummenverweis(std::string_view text);

struct tDruckergebnis {
    bool Gedruckt = false;  // the amount was printed (not blanked out)
    bool Gezaehlt = false;  // it passed the sign filters and may go into the column totals
    double Wert = 0.0;      // the value as printed (sign rule and conversion applied)
};

// Appends one amount to the line's output by the printing rules. A column total
// (`summe`) is not blanked out by the sign filters that shaped it.
tDruckergebnis BetragDrucken(tWertlauf& lauf, tWertzeile& zeile, double wert, bool absolut, int dezimalen,
                             bool summe = false);
// Adds an amount to column total k (1-based) and, in a group loop, to group total k.
void SpaltensummeAddieren(tWertlauf& lauf, std::int32_t k, double wert);
// The next amount of the line: printed, and counted into column total k (and the
// group total k) unless the variable is a plain sum reference.
void BetragAusgeben(tWertlauf& lauf, tWertzeile& zeile, double wert, bool absolut, int dezimalen);
// [=SUMc]: stores and prints the column total of its column and starts that total anew.
void SummeAusgeben(tWertlauf& lauf, tWertzeile& zeile, char c);

}  // namespace km
