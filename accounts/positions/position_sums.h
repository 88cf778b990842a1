// Position sums of a report: the loaded journal of the current period summed into the
// positions of one or two position types (the two dimensions a ***POSLISTE or
// ***POSSUMME registers), the filters that decide which positions a report shows
// (***NURPOS and the dimension word) and which booking classes are read (***POSTYP),
// and the two-dimensional position table of [SPOSTAB] and [HPOSTAB].
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace km {

struct tPositionsbezeichner;

// The twelve ***NURPOS conditions, as indexes of `Nurposfilter`.
namespace Nurpos {
inline constexpr int NICHTNULL = 0;
inline constexpr int SOLLNICHTNULL = 1;
inline constexpr int HABENNICHTNULL = 2;
inline constexpr int STNICHTNULL = 3;
inline constexpr int SOLLSTNICHTNULL = 4;
inline constexpr int HABENSTNICHTNULL = 5;
inline constexpr int DATUMAKTUELLRELEVANT = 6;
inline constexpr int DATUMKUENFTIGRELEVANT = 7;
inline constexpr int AKTUELLBENUTZT = 8;
inline constexpr int JEMALSBENUTZT = 9;
inline constexpr int SOLLBUDGETIERT = 10;
inline constexpr int HABENBUDGETIERT = 11;
inline constexpr int Anzahl = 12;
}  // namespace Nurpos

struct tPositionssummen {
    // The position word of each dimension, in capitals: a wildcard condition whose first
    // character is the marker of the dimension's type; empty = no word.
    std::array<std::string, 2> Dimensionswort;
    // The type list (marker number 1..7) a dimension was summed over; 0 = not summed.
    std::array<int, 2> Dimensionsliste{};
    // Positions of the dimension's type once summed; 1 for a dimension without word and
    // for both dimensions in POSSUMME mode; 0 after a reset.
    std::array<std::int32_t, 2> Dimensionsanzahl{};
    // On after ***POSSUMME, off after ***POSLISTE: the positions are summed as one whole.
    bool Possummenmodus = false;
    // The script engine's sum mode (***SUMME, ***KONTENSUMME): the accounts of the
    // selection count as one, so no single current account limits the sums.
    bool Summenmodus = false;
    // Per position type (marker number 1..7): its positions hold the sums of a summation.
    // Two dimensions of one type share the type's positions, so the second dimension must
    // not add the journal to them a second time.
    std::array<bool, 8> ListeSummiert{};
    // The booking classes whose journal lists are summed, by `Buchungsarten`.
    std::array<bool, 4> Postypfilter{};
    // The ***NURPOS conditions in force.
    std::array<bool, Nurpos::Anzahl> Nurposfilter{};
    // The table: two layers (0 credit, 1 debit) of Tabellenzeilen x Tabellenspalten cells,
    // one row per shown position of dimension 0, one column per shown position of
    // dimension 1 (one each for a dimension that was not summed).
    bool PositionstabelleVorhanden = false;
    std::int32_t Tabellenzeilen = 0;
    std::int32_t Tabellenspalten = 0;
    std::vector<double> Positionstabelle;
    // The opening balances of the positions (ABPOS) have been read for the positions
    // now loaded; reading them again would only store the same values.
    bool AbposGelesen = false;
};

inline tPositionssummen Positionssummen;

void PositionssummenInitialisieren();

void PositionslisteAnmelden(const std::string& woerter);
void PositionsdimensionZuruecksetzen(int d);
// Forgets both dimensions and the table together with the positions they refer to;
// the next summation reads ABPOS again.
void PositionsdimensionenVergessen();
void PositionssummenBerechnen();
void PositionsdimensionSummieren(int d, const std::string& wort);
void NurposFilterZuruecksetzen();
bool NurposFilterErfuellt(const tPositionsbezeichner* pos);
void PostypAlleSetzen();
void PositionstabelleFreigeben();
// Layer 1 ([SPOSTAB]) is the debit side, layer 0 ([HPOSTAB]) the credit side.
void PositionstabelleAusgeben(std::uint8_t schicht);
void PositionstabelleBerechnen();
std::int32_t PositionsindexErmitteln(int d, const std::string& wort);
// One cell of the computed table (rows and columns from 1); 0 outside it.
double PositionstabelleZelle(std::uint8_t schicht, std::int32_t zeile, std::int32_t spalte);

}  // namespace km
