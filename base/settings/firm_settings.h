// The firm settings of STANDARD.KMU sections "D", "D2" and "D3". Every unit reads
// these records directly; the settings readers fill them and the chart of accounts
// may overwrite many values for a run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/text/values.h"

namespace km {

struct tDaten {
    std::uint8_t DMStellen = 10;
    std::string Firma;
    std::string Steuerberater;
    std::uint8_t PlatzBuchungstexte = 49;
    std::string NeuesMwstDatumSt;
    double EuroUmrechnung = 1.95583;
    std::uint8_t Gegenstandsstellen = 7;
    std::string SteuerNr = "000/000/00000";  // at most 30 characters
    tDatumscode NeuesMwstDatum = DatumUltimo;
    std::int32_t Ust_Zeitraum = 0;
    std::int32_t Lst_Zeitraum = 0;
    std::int32_t FinanzamtNr = 0;
    std::int32_t AnzahlArbeitnehmer = 0;
    bool Rappenrundung = false;
    bool Hochkomma = false;  // Swiss amount notation 1'234.56
    std::uint8_t Protokollfunktion = 0;
    bool Protokollkommentar = true;
    std::array<bool, 21> ProtokollEdtyp{};  // index 1..20 by tEditortyp; keys 1..16
    std::uint8_t resetdatTrials = 1;
    bool GegIgnoriereGrossKlein = false;
    bool GegAusfuehrlich = false;
    std::uint8_t Sitzungsperiode = 3;
    bool MwstAbsolut = false;
    bool MwstAltAlgoTest = false;
    // Further fields belonging to the settings book are added with it.

    tDaten() {
        ProtokollEdtyp[1] = true;
        ProtokollEdtyp[2] = true;
    }
};

// Factors (1 + rate/100) indexed by tU Null, Halb, Voll, Sonderm.
using tMwstFaktoren = std::array<double, 4>;

struct tDaten2 {
    // Row 0 the standard factors, row 1 the future ones.
    std::array<tMwstFaktoren, 2> tMwstDaten{{{1.0, 1.0, 1.0, 1.0}, {1.0, 1.0, 1.0, 1.0}}};
    bool BelegnummerVerpflichtend = true;
    std::string ZeriBinary;       // at most 99 characters
    std::string DatevBerater;     // at most 19 characters
    std::string DatevMandant;     // at most 19 characters
    std::string Benutzerkennung;  // at most 19 characters
    bool OS2TrotzdemAnsi = false;
    bool WinTrotzdemIBM = false;
};

// One validity period of the VAT table.
struct tMwst {
    tDatumscode Beginn = 0;  // 0: the entry is empty
    tMwstFaktoren Faktoren{1.0, 0.0, 0.0, 0.0};
};

inline constexpr int MwstZeitraeume = 10;

// Starts as Daten3Anlegen leaves it (all zero); the settings file's defaults for the
// editor options are true and 1.
struct tDaten3 {
    std::array<std::vector<std::string>, 2> Kontenanfang;  // 0: each account sheet, 1: each account file
    bool EditorAutoAktualisieren = false;
    std::uint8_t EditorAutoFrequenz = 0;
    std::array<tMwst, MwstZeitraeume> MwstZeitraum{};
};

inline tDaten Daten;
inline tDaten2 Daten2;
inline tDaten3 Daten3;

// The factor table as it was when the settings file was last read: the defaults of the
// "Mwst." keys, so that writing leaves out what the file did not hold. Taken by
// EinstellungenDAustauschen in read mode just before the keys are read.
inline std::array<tMwstFaktoren, 2> MwstDatenVorgabe{{{1.0, 1.0, 1.0, 1.0}, {1.0, 1.0, 1.0, 1.0}}};

class TIniFile2;

// Resets Daten, Daten2 and Daten3 to their defaults.
void FirmeneinstellungenInitialisieren();

// Sections "D" and "D2", and section "D3": read, write or compare by the object's mode.
void EinstellungenDAustauschen(TIniFile2& ini);
void EinstellungenD3Austauschen(TIniFile2& ini);

// Clears Daten3; every period gets the factor 1.0 for Null, both Kontenanfang lists are empty.
void Daten3Anlegen();

// Text form of VAT period n: "TT.MM.JJ;halb;voll;sonder;" with three decimals and '.';
// empty for an empty period or n outside 0..9.
std::string MwstToString(std::int32_t n);
// Parses that form into period n; no first word empties the period's start.
void StringToMwst(std::int32_t n, const std::string& text);

}  // namespace km
