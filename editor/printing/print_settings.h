// The one set of print settings of the program: header and footer, margins, copies,
// line pitch, the page-break rule, the print fonts, per-printer corrections and the
// colour switch; their exchange with the settings file (section "Pr"), the conversion
// of centimetres into printer dots, the pen for rules and the print fonts. The editor's
// print and the other print jobs of the program read them; the settings book and the
// print dialog fill them.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "forms/canvas.h"

namespace km {

class TIniFile2;

inline constexpr std::int32_t DruckSchriftAnzahl = 6;
inline constexpr std::int32_t DruckerdatenAnzahl = 50;
// Line pitch in units of 0.05292 cm: six lines per inch.
inline constexpr std::int32_t ZeilenschaltungVorgabe = 8;
inline constexpr double ZeilenschaltungCm = 0.05292;
// One value for a fresh record and for a missing key, so that a record never written
// and one read from a file without the key print alike.
inline constexpr bool FarbigVorgabe = true;

struct tDruckerkorrektur {
    std::int32_t LinkerRand = 0;
    std::int32_t ObererRand = 0;
};

struct tPrSettings {
    std::string Kopfzeile;  // empty: no header
    std::string Fusszeile;  // empty: no footer
    // Millimetres from the edges of the printable area.
    std::int32_t ObererRand = 0;
    std::int32_t UntererRand = 0;
    std::int32_t LinkerRand = 0;
    std::int32_t RechterRand = 0;
    // Printing turns 0 into 1; a negative value prints nothing.
    std::int32_t Kopien = 0;
    std::int32_t Zeilenschaltung = 0;
    // Below 2 the page-break rule that keeps paragraphs together is off.
    std::int32_t ZusammenhaengendeZeilen = 0;
    std::int32_t Reserve = 0;
    // Font faces (empty: "Courier") and point sizes: 0 body, 1 header, 2 footer.
    std::array<std::string, DruckSchriftAnzahl> Schriftnamen{};
    std::array<std::int32_t, DruckSchriftAnzahl> Schriftgroessen{};
    // Per printer, by its index in the printer list.
    std::array<tDruckerkorrektur, DruckerdatenAnzahl> Druckerdaten{};
    // For output into a file (PDF), which has no place in the printer list: a form
    // printed from the file later needs the same correction every time.
    tDruckerkorrektur Dateiausgabe{};
    bool Farbig = false;
};

struct tDruckeinheit {
    tPrSettings Druckeinstellungen;
    // Default of the key "Kopfzeile".
    std::string Kopfzeilenvorgabe;
    // Print font in use: 0 body, 1 header, 2 footer.
    std::uint8_t DruckSchrift = 0;
    // The running print, or the last one: page being printed (1 = first), line position
    // on it in lines below the top margin, and lines per page.
    std::int32_t DruckSeite = 0;
    std::int32_t DruckZeile = 0;
    std::int32_t DruckZeilenProSeite = 0;
    // Pages to print; the print dialog sets them, all pages until then.
    std::int32_t VonSeite = 1;
    std::int32_t BisSeite = std::numeric_limits<std::int32_t>::max();
    // The per-printer corrections were read from the settings file: only then may they
    // be written back (before, the record holds nothing but zeros).
    bool KorrekturenGelesen = false;
};

inline tDruckeinheit Druck;

void DruckeinstellungenInitialisieren();

// Defaults for a record that was never filled (copies 0 or less); font sizes of 3 or
// less become 10.
void DruckeinstellungenVorbelegen(tPrSettings& einstellungen);
// Exchanges the record with the settings file in the file's mode; the caller has set
// the mode and the section. Fonts, printer choice and printer corrections only while
// a printer is chosen.
void DruckeinstellungenAustauschen(tPrSettings& einstellungen, TIniFile2& datei);
// Only the per-printer corrections, whatever printer is chosen; the caller has set the
// mode and the section. Reading them sets KorrekturenGelesen.
void DruckerkorrekturenAustauschen(tPrSettings& einstellungen, TIniFile2& datei);

// Centimetres to printer dots at the printer's resolution, nearest, halves to even.
std::int32_t ZentimeterNachDruckerX(double zentimeter);
std::int32_t ZentimeterNachDruckerY(double zentimeter);
inline std::int32_t ZentimeterNachDruckerHoehe(double zentimeter) { return ZentimeterNachDruckerY(zentimeter); }

// Height of one printed line in dots; never 0, so that lines per page can be divided out.
std::int32_t DruckzeilenhoeheInPunkten(const tPrSettings& einstellungen);
// Lines on a page of the given height in dots with the settings' margins and pitch;
// three fewer with a footer. Never below 1.
std::int32_t DruckZeilenProSeiteBerechnen(const tPrSettings& einstellungen, std::int32_t seitenhoehe);

// White brush, black pen of 0.05 cm on the printer's canvas, for the rules.
void DruckerStiftVorbereiten();
// Print font n (0..5) from the settings; "Courier" when no face is set.
tSchrift DruckSchriftErzeugen(std::int32_t n);
// The printer canvas takes print font n; DruckSchrift := n.
void DruckSchriftWaehlen(std::int32_t n);

// ".pa" in any case, alone or followed by blanks only, or a line that begins with 20 dots.
bool IstSeitenumbruchZeile(std::string_view text);
// A dot-command line: never printed, though it counts for the page rules.
bool IstPunktzeile(std::string_view text);

}  // namespace km
