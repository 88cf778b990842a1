// Loading the chart of accounts: KONTPLAN is read twice, first to count the accounts,
// then to register every account with its sets, automatic-account roles, subgroups
// and item-booking types and to take over the firm settings written in it; the chart
// is then checked as a whole and the composite sets and display orders are derived.
// The unit also builds texts from the firm settings (bracket and period placeholders)
// and presets the VAT rates by country.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "accounts/chart/account_tables.h"

namespace km {

// Deepest nesting of levelled subgroups.
inline constexpr int MaxUntergruppenebenen = 12;
// Entries of the period table a chart may fill (the rest are the system's own).
inline constexpr int FreieZeitraumeintraege = 26;

struct tKontenladen {
    // The chart's setting headers are honoured (the command-line program without a
    // settings file); otherwise only the output path is taken from the chart.
    bool EinstellungenAusKontplan = false;
    bool KontenplanGeladen = false;
    bool BuchungsanzahlenGueltig = false;

    // --- state of one load ---
    std::uint8_t Kopfcode = 255;  // 255 before the first header, 0 after an unknown one
    std::int32_t Registriert = 0;
    std::uint8_t Sollte = 0;   // ***SOLLTE: 0 none, 1 AKTIV, 2 PASSIV
    bool Mwst = false;         // ***MWST EIN
    bool Belegnummer = false;  // ***BELEGNUMMER EIN
    std::int32_t Ebene = 0;    // open subgroup levels
    std::array<tHeapmenge*, MaxUntergruppenebenen + 1> Untergruppen{};
    tKontoGBT GbtVorlage;  // the pending item-booking types
    tKontoStGBT GbtTexte;
    std::int32_t GbtAnzahl = 0;
    // Next input-VAT slot for accounts registered by their text: voll, halb, sonder;
    // UFehler once all three are taken.
    tU NaechsteVorsteuerart = tU::Voll;
    std::bitset<256> GeseheneCodes;
    std::int32_t VorigesKonto = 0;
    bool VorigesKontoAlt = false;  // it carried (A)
    std::int32_t AktuelleKontenplandatei = -1;
    std::int32_t MwstZeile = 0;      // next VAT period of a 202 line
    std::int32_t ZeitraumZeile = 0;  // next period-table entry of a 112 line
    bool ErsteStellenzeile = true;
    bool KontenanfangGeleert = false;
    std::size_t LaengsteNummer = 0;
    std::string Ausgangskorb;  // folder of the out-basket (at most 255 characters)

    // Values of the period placeholders, set by ZeitraumPlatzhalterSetzen.
    std::string TTMMA, TTMME, TTMMW, TTMMV, TTMMN;
    std::string ZR, MON, MONAT, VMON, VMONAT;
};

inline tKontenladen Kontenladen;

void KontenladenInitialisieren();

// Reads KONTPLAN; false when it was not found, reading had to stop or a fatal chart
// error was reported. Line errors are reported and the load goes on.
bool KontenLaden();

// The ten VAT periods of the settings for a country (1 Germany, 2 Austria,
// 3 Switzerland, 4 Luxembourg, 5 the Netherlands; others: none).
void MwstSaetzeVorbelegen(std::uint8_t land);

// Fills settings left unset by a settings file.
void EinstellungenVervollstaendigen();

// Replaces the bracket placeholders ([FIRMA], [JAHR], #, [TTMMA], ...).
std::string PlatzhalterErsetzen(std::string text, std::int32_t nummer, std::int32_t jahr);
// The same for a booking line: '#' stays as it stands. There it is the position marker
// the line was written with, and no number stands for it.
std::string BuchungszeilenplatzhalterErsetzen(const std::string& zeile, std::int32_t jahr);
// Sets the period placeholder values for the months a..b of year y.
void ZeitraumPlatzhalterSetzen(std::int32_t ersterMonat, std::int32_t letzterMonat, std::int32_t jahr);
// Firm directory + "/" + two-digit year [+ "/" + output path].
std::string AusgabeverzeichnisAusFirmenpfad();

// An arithmetic text ("[2+2]" or "2+2") as a number; 0 on an error (the formula
// evaluator's message is left for the caller). `melden` false keeps even the line
// about an unreadable result quiet.
double RechenausdruckAuswerten(std::string text, bool melden = true);

// Condition variables from "#name" program parameters; false after more than 100.
bool DefinitionsparameterSammeln(const std::vector<std::string>& parameter);

// One ***GBT line (chart) or ***PBT line (positions file) into the pending definition.
void BuchungstypenLesen(const std::string& zeile, tKontoGBT& vorlage, tKontoStGBT& texte,
                        std::int32_t& anzahl);

}  // namespace km
