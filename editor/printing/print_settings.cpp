/*
 * Gives print settings their defaults, exchanges them with the settings file and turns them into
 * printer measures and fonts. Reading and writing share one list of exchange calls, and the mode
 * of the file decides the direction. Line height and lines per page come from the record passed
 * in, by way of the centimetre conversion and its rounding. The print fonts and the printer
 * corrections' read flag use the shared Druck record instead, so a separate record has no effect
 * on the fonts until it is stored there.
 */
#include "editor/printing/print_settings.h"

#include <cmath>
#include <limits>

#include "base/settings/ini_file.h"
#include "forms/control_helpers.h"
#include "forms/printer.h"

namespace km {

namespace {

constexpr std::int32_t SchriftgroesseVorgabe = 10;

std::string Nummer(std::int32_t n) { return std::to_string(n); }

// The range is tested before the cast because converting a floating value outside the integer's
// range is undefined in C++. Infinity and NaN give 0, not a limit. Halves go to the even
// neighbour: 2.5 becomes 2, 3.5 becomes 4.
std::int32_t Runden(long double wert) {
    if (!std::isfinite(wert)) return 0;
    constexpr long double hoechstens = std::numeric_limits<std::int32_t>::max();
    constexpr long double mindestens = std::numeric_limits<std::int32_t>::min();
    if (wert >= hoechstens) return std::numeric_limits<std::int32_t>::max();
    if (wert <= mindestens) return std::numeric_limits<std::int32_t>::min();
    // nearbyint rounds in the current mode; halves go to the even neighbour in the
    // default mode, which the program never changes.
    return static_cast<std::int32_t>(std::nearbyintl(wert));
}

}  // namespace

void DruckeinstellungenInitialisieren() { Druck = tDruckeinheit{}; }

void DruckeinstellungenVorbelegen(tPrSettings& e) {
    // The copy count doubles as the mark of an unfilled record. Margins, font names and printer
    // corrections keep their values here.
    if (e.Kopien <= 0) {
        e.Farbig = FarbigVorgabe;
        e.Kopien = 1;
        e.Zeilenschaltung = ZeilenschaltungVorgabe;
        e.ZusammenhaengendeZeilen = 5;
        e.Schriftgroessen[0] = e.Schriftgroessen[1] = e.Schriftgroessen[2] = SchriftgroesseVorgabe;
        e.Kopfzeile.clear();
        e.Fusszeile.clear();
    }
    // This also runs for records that were already filled. Only the body size is tested, but
    // header and footer sizes are replaced with it; sizes 3 to 5 stay as they are.
    if (e.Schriftgroessen[0] <= 3)
        e.Schriftgroessen[0] = e.Schriftgroessen[1] = e.Schriftgroessen[2] = SchriftgroesseVorgabe;
}

void DruckeinstellungenAustauschen(tPrSettings& e, TIniFile2& datei) {
    datei.TextAustauschen(e.Kopfzeile, "Kopfzeile", Druck.Kopfzeilenvorgabe);
    datei.TextAustauschen(e.Fusszeile, "Fusszeile", "");
    datei.LongIntAustauschen(e.ObererRand, "ObererRand", 0);
    datei.LongIntAustauschen(e.UntererRand, "UntererRand", 0);
    datei.LongIntAustauschen(e.LinkerRand, "LinkerRand", 0);
    datei.LongIntAustauschen(e.RechterRand, "RechterRand", 0);
    datei.LongIntAustauschen(e.Kopien, "Kopien", 1);
    datei.LongIntAustauschen(e.Zeilenschaltung, "Zeilenschaltung", 0);
    datei.LongIntAustauschen(e.ZusammenhaengendeZeilen, "ZusammenhaengendeZeilen", 0);
    if (Drucker.DruckerIndex >= 0) {
        // The exchange works on a copy, so a stored index that no longer fits the printer list
        // leaves the current choice alone. With three printers, a stored 5 is ignored and a stored
        // 2 is taken.
        std::int32_t index = Drucker.DruckerIndex;
        datei.IntegerAustauschen(index, "DruckerIndex", Drucker.DruckerIndex);
        if (datei.Modus == tIniMode::imRead && index >= 0 &&
            static_cast<std::size_t>(index) < Drucker.Druckernamen.size())
            Drucker.DruckerIndex = index;
        for (std::int32_t n = 0; n < DruckSchriftAnzahl; ++n) {
            const auto i = static_cast<std::size_t>(n);
            datei.TextAustauschen(e.Schriftnamen[i], "DruckSchriftname." + Nummer(n), "");
            datei.LongIntAustauschen(e.Schriftgroessen[i], "DruckSchriftgroesse." + Nummer(n), SchriftgroesseVorgabe);
        }
        DruckerkorrekturenAustauschen(e, datei);
    }
    datei.BooleanAustauschen(e.Farbig, "Farbig", FarbigVorgabe);
    // A file without the key (or with 0) would give lines of no height: every page
    // count divides by the line height.
    if (datei.Modus == tIniMode::imRead && e.Zeilenschaltung <= 0) e.Zeilenschaltung = ZeilenschaltungVorgabe;
}

void DruckerkorrekturenAustauschen(tPrSettings& e, TIniFile2& datei) {
    for (std::int32_t n = 0; n < DruckerdatenAnzahl; ++n) {
        auto& d = e.Druckerdaten[static_cast<std::size_t>(n)];
        datei.LongIntAustauschen(d.LinkerRand, "Druckerdaten." + Nummer(n) + ".LinkerRand", 0);
        datei.LongIntAustauschen(d.ObererRand, "Druckerdaten." + Nummer(n) + ".ObererRand", 0);
    }
    datei.LongIntAustauschen(e.Dateiausgabe.LinkerRand, "Druckerdaten.Datei.LinkerRand", 0);
    datei.LongIntAustauschen(e.Dateiausgabe.ObererRand, "Druckerdaten.Datei.ObererRand", 0);
    if (datei.Modus == tIniMode::imRead) Druck.KorrekturenGelesen = true;
}

std::int32_t ZentimeterNachDruckerX(double zentimeter) {
    // The resolution is in dots per metre, hence the factor 0.01. At 23622 dots per metre, 2.54 cm
    // give 599.9988 and so 600 dots.
    return Runden(static_cast<long double>(DruckerPunkteProMeterX()) * zentimeter * 0.01L);
}

std::int32_t ZentimeterNachDruckerY(double zentimeter) {
    return Runden(static_cast<long double>(DruckerPunkteProMeterY()) * zentimeter * 0.01L);
}

std::int32_t DruckzeilenhoeheInPunkten(const tPrSettings& e) {
    // The fallback lets an unfilled record be measured too. The default pitch of 8 is 0.42336 cm,
    // which is 100 dots at 23622 dots per metre.
    const std::int32_t schaltung = e.Zeilenschaltung > 0 ? e.Zeilenschaltung : ZeilenschaltungVorgabe;
    const std::int32_t hoehe = ZentimeterNachDruckerY(schaltung * ZeilenschaltungCm);
    return hoehe > 0 ? hoehe : 1;
}

std::int32_t DruckZeilenProSeiteBerechnen(const tPrSettings& e, std::int32_t seitenhoehe) {
    // Margins are in millimetres, so the division by 10 gives centimetres. With 7000 dots of
    // height, margins of 10 and 10 and a line height of 100 at 23622 dots per metre, 6528 dots
    // remain: 65 lines, or 62 with a footer.
    const float nutzbar =
        static_cast<float>(seitenhoehe) - static_cast<float>(ZentimeterNachDruckerY((e.ObererRand + e.UntererRand) / 10.0));
    std::int32_t zeilen = Runden(nutzbar / static_cast<float>(DruckzeilenhoeheInPunkten(e)));
    if (!e.Fusszeile.empty()) zeilen -= 3;
    return zeilen > 0 ? zeilen : 1;
}

void DruckerStiftVorbereiten() {
    if (!Drucker.Canvas) return;
    Drucker.Canvas->Pinselfarbe = clWhite;
    Drucker.Canvas->Stiftbreite = ZentimeterNachDruckerY(0.05);
    Drucker.Canvas->Stiftfarbe = clBlack;
}

tSchrift DruckSchriftErzeugen(std::int32_t n) {
    // An index out of range selects the body font.
    if (n < 0 || n >= DruckSchriftAnzahl) n = 0;
    const auto i = static_cast<std::size_t>(n);
    const std::string& name = Druck.Druckeinstellungen.Schriftnamen[i];
    return SchriftErzeugen(name.empty() ? std::string("Courier") : name, Druck.Druckeinstellungen.Schriftgroessen[i]);
}

void DruckSchriftWaehlen(std::int32_t n) {
    if (n < 0 || n >= DruckSchriftAnzahl) n = 0;
    if (Drucker.Canvas) Drucker.Canvas->Schrift = DruckSchriftErzeugen(n);
    Druck.DruckSchrift = static_cast<std::uint8_t>(n);
}

bool IstSeitenumbruchZeile(std::string_view text) {
    if (text.starts_with("....................")) return true;
    // The length test has to come first, since the next tests read characters 1 and 2. ".PA  "
    // passes, while ".page" fails at its fourth character.
    if (text.size() < 3 || text[0] != '.' || (text[1] != 'p' && text[1] != 'P') || (text[2] != 'a' && text[2] != 'A'))
        return false;
    // Stored lines carry no trailing blanks, but a line read from elsewhere may.
    return text.find_first_not_of(' ', 3) == std::string_view::npos;
}

// Page-break lines pass this test as well, so code that treats them differently has to ask
// IstSeitenumbruchZeile first.
bool IstPunktzeile(std::string_view text) { return !text.empty() && text[0] == '.'; }

}  // namespace km
