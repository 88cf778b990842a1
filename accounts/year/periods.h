// The booking year and its named periods: the table of 30 periods (four of them
// computed by the system), the whole-year and current period of a run, the session
// period around the latest booking, the booking year taken from the year directory's
// name, and today's date in the forms the outputs use. The clock is replaceable so
// that everything derived from "today" can be reproduced exactly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "base/text/values.h"

namespace km {

// One named period. Codes below 500 are days of the year (month * 32 + day) and get
// the year base added when used; codes of 500 and more are absolute date codes.
struct tZeitraumEintrag {
    std::string Name;  // at most 20 characters; empty = free entry
    std::int32_t Anfang = 0;
    std::int32_t Ende = 0;
};

inline constexpr int ZeitraumAnzahl = 30;
using ZeitraumArray = std::array<tZeitraumEintrag, ZeitraumAnzahl>;

// Entries the system fills itself.
inline constexpr int ZeitraumSkriptaktuell = 26;
inline constexpr int ZeitraumSitzung = 27;
inline constexpr int ZeitraumLstVoranmeldung = 28;
inline constexpr int ZeitraumUstVoranmeldung = 29;

// A calendar date with the time of day.
struct tZeitpunkt {
    std::int32_t Jahr = 1900;  // four digits
    std::int32_t Monat = 1;
    std::int32_t Tag = 1;
    std::int32_t Stunde = 0;
    std::int32_t Minute = 0;
    std::int32_t Sekunde = 0;
    std::int32_t Millisekunde = 0;
};

// Source of "now"; empty means the system clock (local time).
using tUhr = std::function<tZeitpunkt()>;

// Computes the filing period of entry 28 or 29 into the table; installed by the
// tax pre-return output, which lives above this library.
using tVoranmeldungszeitraumRechner = std::function<void(int index)>;

struct tZeitraeume {
    ZeitraumArray Zeitraumtabelle{};

    std::int32_t Jahresbasis = 0;
    tDatumscode JahrAnfang = 0;
    tDatumscode JahrEnde = 0;
    tDatumscode ZeitraumAnfang = 0;
    tDatumscode ZeitraumEnde = 0;
    std::string ZeitraumName;

    std::string SitzungszeitraumName = "SITZUNG";
    std::int32_t SitzungszeitraumIndex = ZeitraumSitzung;

    tDatumscode ErstesBuchungsdatum = 0;
    tDatumscode LetztesBuchungsdatum = 0;

    std::string BuchungsjahrText;
    std::int32_t Buchungsjahr = 0;

    std::string HeuteText;  // "TT.MM.JJJJ"
    std::string HeuteKurz;  // "TT.MM.JJ"
    tDatumscode HeuteDatumscode = 0;
    tDatumscode VormonatsEnde = 0;
    std::int32_t HeuteJahr = 0;

    // While on, today's texts and the time of day show 'X' for every digit, so that
    // the outputs of two runs can be compared line by line.
    bool Komplettdatei = false;

    // Bookings per VAT period, counted by the VAT account sheets.
    std::array<std::int32_t, 10> AnzahlMwst{};

    tUhr Uhr;
    tVoranmeldungszeitraumRechner VoranmeldungszeitraumBerechnen;
};

inline tZeitraeume Zeitraeume;

void ZeitraeumeInitialisieren();

// The names of the session lengths, index 1..7 (index 0 empty).
extern const std::array<std::string, 8> Sitzungsperiodennamen;

// Now, from the installed clock or the system clock.
tZeitpunkt JetztLesen();

// Index of the named period, -1 when unknown; the reserved names compute their entry.
std::int32_t ZeitraumNummer(const std::string& name);

// Makes sure the period "Jahr" exists and sets JahrAnfang/JahrEnde from it. False (after
// an error line) when the table has no free entry left; the run must then stop.
bool ZeitraumJahrInit();

// Makes the whole year the current period and sets up the session period. False when
// ZeitraumJahrInit failed.
bool ZeitraumInit();

void SitzungszeitraumBerechnen();

// Days of the current period, both ends included; 0 when an end is no valid date.
std::int32_t ZeitraumTage();

// Derives BuchungsjahrText and Buchungsjahr from the current directory's name; 0 when
// its last two characters are not digits.
std::int32_t BuchungsjahrAusVerzeichnis();
// Sets the booking year from its two-digit name ("25" -> 2025, "85" -> 1985) and
// returns it.
std::int32_t BuchungsjahrSetzen(const std::string& zweistellig);

// Today as day, separator, month, separator, four-digit year; also sets the today fields.
std::string Datumsstempel(char trenner);

void TagesdatumSetzen();

// Calendar arithmetic on date codes (valid calendar dates only).
std::int64_t DatumscodeZuTagnummer(tDatumscode code);
tDatumscode TagnummerZuDatumscode(std::int64_t tagnummer);

}  // namespace km
