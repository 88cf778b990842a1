#include "cli/arguments.h"

#include <algorithm>
#include <cstdio>

#include "accounts/bookings/booking_reader.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/year/periods.h"
#include "base/frontend.h"
#include "base/settings/firm_settings.h"
#include "base/settings/ini_file.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

// "one character, or 2 to 9 characters that are all digits": an account number.
bool IstKontoargument(const std::string& text) {
    return text.size() == 1 ||
           (text.size() >= 2 && text.size() <= 9 && std::all_of(text.begin(), text.end(), IstZiffer));
}

}  // namespace

bool SchalterVorhanden(const std::vector<std::string>& argumente, const std::string& schalter) {
    for (const auto& a : argumente)
        if (InGrossbuchstabenMitUmlauten(TextAusUtf8(a)) == schalter) return true;
    return false;
}

bool KmuLesen(const std::string& dateiname) {
    const std::string aufPlatte = DateinameWieAufPlatteUtf8(dateiname);
    std::FILE* datei = std::fopen(aufPlatte.c_str(), "rb");
    if (!datei) return false;
    const int erstesByte = std::fgetc(datei);
    std::fclose(datei);
    // The settings file of old versions was binary and starts with a length byte.
    if (erstesByte != EOF && erstesByte < 32) {
        Fehlerzeile(std::string("Das Dateiformat der KMU-Datei ist sehr alt und kann nicht mehr gelesen werden. Abbruch"_cp));
        return false;
    }
    ZeileMelden("Einlesen von " + dateiname, false);
    TIniFile2 ini(aufPlatte);
    // A settings file that opens but cannot be read (a directory, say) must not run the
    // year with default settings: that leaves out bookings and reports success.
    if (ini.Lesefehler()) return false;
    ini.ModusSetzen(tIniMode::imRead);
    MwstSaetzeVorbelegen(1);
    EinstellungenDAustauschen(ini);
    EinstellungenD3Austauschen(ini);
    EinstellungenVervollstaendigen();
    // The firm's named periods (Q1, H2, ...) stand in section "NB", where kamor's settings
    // book keeps them and where kamor takes them from for every run. With a settings file
    // the chart's own period lines do not count, so without these a run with the firm's
    // settings knew no Q1 at all.
    ini.Abschnitt = "NB";
    for (int i = 0; i < ZeitraumAnzahl; ++i) {
        auto& z = Zeitraeume.Zeitraumtabelle[static_cast<std::size_t>(i)];
        const std::string k = "Zeitraum." + std::to_string(i) + ".";
        ini.TextAustauschen(z.Name, k + "Name", "");
        if (z.Name.size() > 20) z.Name.resize(20);
        ini.IntegerAustauschen(z.Anfang, k + "VonD", 0);
        ini.IntegerAustauschen(z.Ende, k + "BisD", 0);
    }
    return true;
}

tKommandozeile KommandozeileAuswerten(const std::vector<std::string>& argumente) {
    tKommandozeile k;
    const bool kopieren = SchalterVorhanden(argumente, "/K");
    for (const auto& roh : argumente) {
        const std::string arg = TextAusUtf8(roh);
        const std::string gross = InGrossbuchstabenMitUmlauten(arg);
        if (arg == "/R") continue;
        if (gross == "/IBM") {
            Daten2.WinTrotzdemIBM = true;
        } else if (IstKontoargument(arg)) {
            k.Kontoblattmodus = true;
        } else if (gross == "/KOMPLETTDATEI") {
            k.Komplettdatei = true;
        } else if (Enthaelt(gross, ".SMA") || Enthaelt(gross, ".SKT")) {
            k.Skripte.push_back(arg);
        } else if (Enthaelt(gross, ".KMU")) {
            if (!KmuLesen(arg)) {
                ZeileMelden("Datei " + arg + " nicht gefunden! Abbruch", false);
                k.Schritt = tProgrammschritt::VorDemLaufFehler;
                return k;
            }
            k.EinstellungenAusKontplan = false;
        } else if (Enthaelt(gross, "ZEITRAUM:")) {
            k.Zeitraumname = arg.size() > 9 ? arg.substr(9, 40) : std::string();
        } else if (gross.starts_with("PROGRAMM:")) {
            k.AneZiffer = arg.size() > 9 ? arg.substr(9, 10) : std::string();
        } else if (arg.starts_with("#")) {
            // collected as a definition after the loop
        } else if (DatumPruefen(arg).Gueltig()) {
            k.Stichtag = TTMMJJZuDatum(arg);
        } else if (kopieren && gross != "/K") {
            ZeileMelden("EineDateiEinlesenJoker " + arg, false);
            if (!EineDateiEinlesenJoker(arg, true)) {
                k.Schritt = tProgrammschritt::VorDemLaufFehler;
                return k;
            }
        } else if (gross != "/SYNTAX" && gross != "*.KTO") {
            // "*.KTO" asks the account-sheet mode for a file per sheet; as a booking file
            // it would make the run read sheets, or fail on finding none.
            k.Buchungsdateien.push_back(arg);
        }
    }
    if (kopieren) {
        k.Schritt = tProgrammschritt::Beenden;
        return k;
    }
    k.Syntaxpruefung = SchalterVorhanden(argumente, "/SYNTAX");
    k.EingabeAmEnde = SchalterVorhanden(argumente, "/R");
    return k;
}

}  // namespace km
