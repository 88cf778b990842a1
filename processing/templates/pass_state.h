// The state of one pass of the script engine that template lines read: the switches
// the script commands set, counters, formulas, sums, and the account, item or
// position the current repeat stands at. The engine creates one per pass and hands it
// to every expansion.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "processing/templates/counters.h"
#include "processing/values/value_state.h"

namespace km {

struct tHeapmenge;
struct tGegenstand;
struct tPositionsbezeichner;

// The amounts' share (sign filters, ***NULLEN, ***FORMATIEREN ZAHL, sums, factors,
// column totals) comes from the pass state of the account values.
struct tSkriptlauf : tWertlauf {
    bool Ergebnis = true;

    // ***FORMATIEREN: values are filled to their bracket's width.
    bool VariablenFuellen = true;
    // ***NULLZEILEN, ***NULLBUCHUNGEN: zero lines written, zero bookings listed.
    bool NullzeilenZeigen = true;
    bool NullbuchungenZeigen = true;

    // ***KTEXT, ***KNUM, ***KPOSTEXT, ***KBUTEXT.
    std::int32_t KTextBreite = 60;
    std::int32_t KNumBreite = 2;
    std::int32_t KPosTextBreite = 50;
    std::int32_t KBuTextBreite = 40;

    std::array<tZaehler, ZaehlerHoechstzahl> Zaehler{};
    std::int32_t Zaehleranzahl = 0;

    // ***FORMELd texts by digit.
    std::array<std::string, 10> Formeln{};

    // The one line a repeat expands for the sum of its accounts.
    bool Summenzeile = false;

    // Where the current repeat stands; the group record while a group loop repeats.
    std::int32_t Konto = 0;
    const tHeapmenge* Gruppe = nullptr;
    tGegenstand* Gegenstand = nullptr;
    tPositionsbezeichner* Position = nullptr;

    // The text an expansion hands back when it does not write its line.
    std::string Rueckgabezeile;
};

}  // namespace km
