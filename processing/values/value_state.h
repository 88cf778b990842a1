// What the amounts of template lines need from the pass and from the line being
// expanded: the sign filters and zero switch of the pass, the sum and factor slots,
// the running column totals, and per line the variable text, the output built so
// far, the column of the variable's closing bracket and the context (account,
// booking, item or position) the value names refer to.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace km {

struct DirGlied;
struct tGegenstand;
struct tPositionsbezeichner;

// ***NUR POSITIV/NEGATIV and ***ALLE BETRÄGE POSITIV/NEGATIV.
enum class tVorzeichenfilter : std::uint8_t { Keiner, NurPositiv, NurNegativ, AllePositiv, AlleNegativ };

// One slot per character '0'..'Z'.
inline constexpr int Summenplatzanzahl = 'Z' - '0' + 1;

// Amounts a line in sum mode accumulates, by their place k in the line; the sum line
// prints them in the same places.
inline constexpr int Summensatzgroesse = 20;

struct tSummenplatz {
    double Wert = 0.0;
    bool Gesetzt = false;
    tVorzeichenfilter Filter = tVorzeichenfilter::Keiner;  // in force when the slot was stored
};

// The amounts' share of the state of one script pass; every pass starts with a fresh one.
struct tWertlauf {
    bool Definitionslauf = false;
    tVorzeichenfilter Vorzeichenfilter = tVorzeichenfilter::Keiner;
    bool Nullen = true;           // ***NULLEN: zero amounts are shown
    bool FormatierenZahl = true;  // ***FORMATIEREN ZAHL: width and bracket alignment
    bool Gruppenschleife = false; // a group loop repeats its lines
    bool Formelfehler = false;    // an expression could not be evaluated in this pass
    std::array<tSummenplatz, Summenplatzanzahl> Summen{};
    std::array<tSummenplatz, Summenplatzanzahl> Faktoren{};
    // Running total of the k-th amount of a line at index k - 1; the group totals run
    // beside them while a group loop is active.
    std::vector<double> Spaltensummen;
    std::vector<double> Gruppensummen;
    // Sum mode of ***SUMME, ***KONTENSUMME, ***POSSUMME and of the groups of the repeats:
    // the lines of the repeated objects only add their amounts into the sum record; the
    // one sum line a repeat then expands prints the record in their place.
    bool Summenmodus = false;
    bool Summenzeile = false;
    std::array<double, Summensatzgroesse> Summensatz{};

    tWertlauf() {
        for (auto& f : Faktoren) f.Wert = 1.0;
    }
};

// Output flags of the current variable, set by the suffixes after a value name.
struct tAusgabeflags {
    bool SH = false;         // " SH": amount without sign, followed by its S/H text
    bool Soll = false;       // " S": debit view, signed
    bool Haben = false;      // " H": credit view, negated
    bool Umrechnen = false;  // " U": converted by the EUM factor
    bool PlusMinus = false;  // " +-": signed, '+' before positive amounts
    bool MinusPlus = false;  // " -+": negated, '+' before positive amounts
};

// Line kinds of the template expansion.
enum class tZeilenart : std::uint8_t { Allgemein = 0, Konto = 1, Buchung = 2, Gegenstand = 3, Position = 4 };

// The line being expanded, as far as the amounts read and change it.
struct tWertzeile {
    tZeilenart Zeilenart = tZeilenart::Allgemein;
    std::string Ausgabe;           // output text built so far
    std::string Variable;          // text between the brackets of the current variable
    std::int32_t Klammerspalte = 0;  // 1-based column of its closing bracket in the template
    bool Fliesstext = false;       // running text: no width and no column alignment
    bool Gefunden = false;         // the current variable was recognised
    bool Umrechnungswunsch = false;  // a trailing " U" the expansion took off the variable
    bool Mvariante = false;        // value names are looked for with an "M" before them
    std::int32_t Betragszaehler = 0;  // amounts of this line so far (k)
    std::int32_t Summenzaehler = 0;   // [=SUM..] variables of this line so far
    tAusgabeflags Flags;
    // Amounts printed into the line, and whether all of them lay within 0.005 of zero.
    std::int32_t GedruckteBetraege = 0;
    bool NurNullbetraege = true;
    // An account value had no value table (a prior year that could not be loaded).
    bool OhneWertetabelle = false;

    // The context the value names refer to.
    std::int32_t Konto = 0;
    const DirGlied* Buchung = nullptr;
    const tGegenstand* Gegenstand = nullptr;
    const tPositionsbezeichner* Position = nullptr;
};

// Reports a problem of the line being executed (severity 0 error, 1 warning, 2 note).
void Wertmeldung(std::uint8_t schwere, const std::string& meldung);

}  // namespace km
