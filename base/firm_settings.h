// The firm settings of STANDARD.KMU sections "D", "D2" and "D3". Every unit reads
// these records directly; the settings readers fill them and the chart of accounts
// may overwrite many values for a run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/values.h"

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

struct tDaten3 {
    std::array<std::vector<std::string>, 2> Kontenanfang;  // 0: each account sheet, 1: each account file
    bool EditorAutoAktualisieren = true;
    std::uint8_t EditorAutoFrequenz = 1;
    std::array<tMwst, MwstZeitraeume> MwstZeitraum{};
};

inline tDaten Daten;
inline tDaten2 Daten2;
inline tDaten3 Daten3;

}  // namespace km
