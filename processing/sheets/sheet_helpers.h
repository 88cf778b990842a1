// Small services that the account sheets, the item lists and the script commands
// share: whether output is enabled, a list account's current items for the current
// period, the comparison of two balance files, and the text builders of sheet lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace km {

struct tBlatthilfen {
    // ***EIN / ***AUS: the script's output switch; on at the start of a pass.
    bool AusgabeEin = true;
    // ***SHOHNELEERZEICHEN: the side marks " S" and " H" lose their blank.
    bool SHohneLeerzeichen = false;
};

inline tBlatthilfen Blatthilfen;

void BlatthilfenInitialisieren();

// The script's output switch is on and the current output file takes output.
bool AusgabeAktiv();

// Builds the current items of a list account for the current period from its item
// bookings, unless they were built for exactly this period already.
void KontoGegenstaendeInDenHeap(std::int32_t konto);

// Letter and number of the account as a sheet heading names it.
std::string KontoblattBezeichnung(std::int32_t konto);

// " S" above 0.0005, " H" below -0.0005, two blanks otherwise (one character less with
// ***SHOHNELEERZEICHEN).
std::string SollHabenKennung(double wert);

// A line of the texts put at the start of account sheets and their files, with the
// placeholders of the firm's data ([FIRMA], [JAHR], ...) filled in: a new firm made from
// a copy keeps "[FIRMA]" there and shows its own name after a rename. '#' stays.
std::string KontenanfangZeile(const std::string& zeile);
// Writes the lines (as KontenanfangZeile gives them) while output is enabled, with the
// firm line after them when asked.
void TextlisteSchreiben(const std::vector<std::string>& liste, bool mitFirma);

// While output is captured for the document converter: a heading one level below the
// last one seen, without changing the level remembered.
void KonverterUeberschrift();

// "bis " and the last booking date as TT.MM.
std::string BisDatumText();

// n blanks; none for n below 1.
std::string Leerfeld(std::int32_t n);

// Reads both files as opening balances and reports the balance accounts whose opening
// balance differs; true when one does. False also when either file cannot be read.
bool VeraenderteEndbestaende(const std::string& erste, const std::string& zweite);

}  // namespace km
