// The main window's period field: a date "TT.MM.JJ" that limits the run, or the name
// of one of the named periods, which the run processes as a part of the year and
// which puts the condition word "Teil" into the if-condition field. Display-free.
#pragma once

#include <string>
#include <string_view>

#include "accounts/year/periods.h"
#include "forms/colours.h"

namespace km {

inline constexpr tFarbe ZeitraumGruen = FarbeAusAnteilen(160, 255, 160);
inline constexpr tFarbe ZeitraumFehlerfarbe = FarbeAusAnteilen(255, 160, 160);

// The condition word a named period puts into the if-condition field.
inline constexpr std::string_view TeilWort = "Teil";

struct tZeitraumfeld {
    tFarbe Farbe = clWindow;
    bool Datumsgrenze = false;       // the text is a date that limits the run
    bool BenannterZeitraum = false;  // the text names a defined period
    std::string ZeitraumSt;          // the stored period text (at most 40 characters)
    std::string Ifbedingungen;       // the if-condition field afterwards
};

// Removes "Teil" from the if-condition field, only as the whole word that the field
// itself put there (a user's "Teilzahlung" stays), and the blank it leaves.
std::string TeilEntfernen(std::string_view ifbedingungen);

// The field's text judged: its colour, the date limit, the stored period text and the
// if-condition field with "Teil" removed and, for a named period, put in front again.
tZeitraumfeld ZeitraumfeldBewerten(std::string_view text, std::string_view ifbedingungen,
                                   const ZeitraumArray& zeitraeume);

// The reference date the field gives the tax returns (USTVORANMELDUNG, USTMONAT,
// USTQUARTAL and the Rozedar file): a date is that date, a named period its last day in
// the booking year `jahr` (four digits); 0 (the latest booking) for an empty field and
// any other text.
tDatumscode StichtagAusZeitraumfeld(std::string_view text, const ZeitraumArray& zeitraeume, std::int32_t jahr);

}  // namespace km
