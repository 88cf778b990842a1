// Template lines: every script line that is neither a command nor a comment is text
// with variables in square brackets (general, account and sum variables) and curly
// brackets (booking, item and position variables). The expansion fills each value to
// the width its bracket takes in the template and writes the line, or hands it back to
// the engine. Some variables write whole outputs instead of a value: an account sheet,
// an item list, depreciation bookings, a position table.
#pragma once

#include <cstdint>
#include <string>

#include "processing/templates/pass_state.h"
#include "processing/values/value_state.h"

namespace km {

struct DirGlied;
struct tPositionsbezeichner;

enum class tAusrichtung : std::uint8_t { Links, Rechts };

// The state of the line being expanded; the amounts' share (output text, variable,
// context, amount counters) is the line state of the account values.
struct tZeilenzustand : tWertzeile {
    tSkriptlauf* Lauf = nullptr;
    std::string Vorlage;  // the template line

    char Klammer = '[';
    std::size_t Klammeranfang = 0;  // column of the opening bracket in the template
    std::size_t Klammerende = 0;    // column of the closing bracket in the template
    std::int32_t Ueberhang = 0;           // characters the last value ran past its bracket
    bool UeberhangGemeldet = false;
    std::int32_t Aufgeschoben = 0;        // blanks a one-letter variable left for the next blank
    bool FormelErsetzt = false;

    // Whole outputs asked for by the line.
    bool KontoblattVerlangt = false;
    bool TKontoVerlangt = false;
    bool ListeVerlangt = false;
    bool GanzausgabeUmrechnen = false;  // " U" inside the [KONTO] or [LISTE] bracket
    bool AfaVerlangt = false;
    bool AfatestVerlangt = false;
    bool PostabVerlangt = false;
    bool SPostab = false;
};

// Expands one template line; false when an output the line triggered failed. With
// `schreiben` off the text is handed back in lauf.Rueckgabezeile instead of written.
bool ZielzeileErzeugen(tSkriptlauf& lauf, const std::string& zeile, tZeilenart art, const DirGlied* buchung,
                       tPositionsbezeichner* position, bool schreiben);

// When the current variable is `name`: marks it found and appends the value, filled to
// its bracket's width.
bool VariableSetzen(tZeilenzustand& z, tAusrichtung ausrichtung, const std::string& name, const std::string& wert);

// Appends text to the line, which never grows past 255 characters.
void ZeileAnhaengen(tZeilenzustand& z, const std::string& text);

char MwstArtKennbuchstabe(std::int32_t konto);
char NettoBruttoBuchstabe(std::int32_t konto);

// The account number as KNUM shows it: leading zeros up to the pass's width (at most
// 9), or without leading zeros when no width is set.
std::string KontonummerFormatieren(const tSkriptlauf& lauf, const std::string& nummer);

// The line is running text: amounts in it are printed without width or alignment.
bool IstFliesstextzeile(const std::string& zeile);

}  // namespace km
