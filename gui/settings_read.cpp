/*
 * Reads the firm's settings file into a tKamorEinstellungen, and its firm-wide sections into the
 * core's own settings. The ini object is put into read mode, and each exchange call then names a
 * field, its key and a default. Keys belong to the section set last in Abschnitt, so a moved line
 * can end up reading from another section.
 */
#include "gui/settings_read.h"

#include "base/settings/firm_settings.h"
#include "base/settings/ini_file.h"
#include "base/text/text_basics.h"

namespace km {

tKamorEinstellungen KamorEinstellungenLesen(const std::string& datei) {
    tKamorEinstellungen e;
    // Set before the file is looked at, so the programs have the names "Prog 1" to "Prog 20" even
    // when there is no file. Slot 0 stays unused.
    for (std::int32_t p = 1; p <= Programmanzahl; ++p)
        e.Programme[static_cast<std::size_t>(p)].Programmname = "Prog " + std::to_string(p);
    // Without a file the defaults go back with Gelesen still false, and the core's firm settings
    // are not touched.
    if (!DateiVorhanden(datei)) return e;
    TIniFile2 ini(datei);
    ini.ModusSetzen(tIniMode::imRead);
    Daten3Anlegen();
    EinstellungenDAustauschen(ini);
    EinstellungenD3Austauschen(ini);
    ini.Abschnitt = "N";
    ini.TextAustauschen(e.AktJahr, "AktJahr", "10");
    // Longer texts are cut, not refused: the year keeps 5 characters, a period name below 20.
    if (e.AktJahr.size() > 5) e.AktJahr.resize(5);
    ini.IntegerAustauschen(e.Programmnummer, "Programmnummer", 1);
    ini.BooleanAustauschen(e.Hints, "Hints", true);
    ini.BooleanAustauschen(e.KeineGrafiken, "KeineGrafiken", true);
    ini.BooleanAustauschen(e.KonverterAktiv, "KonverterAktiv", false);
    ini.BooleanAustauschen(e.ImmerOben, "ImmerOben", false);
    ini.BooleanAustauschen(e.NachTOKkopieren, "NachTOKkopieren", false);
    ini.TextAustauschen(e.EingabefeldZeitraumSt, "EingabefeldZeitraumSt", "");
    // Periods count from 0, unlike the programs: the first one has the keys "Zeitraum.0.Name",
    // "Zeitraum.0.VonD" and "Zeitraum.0.BisD".
    for (std::size_t i = 0; i < e.Zeitraeume.size(); ++i) {
        auto& z = e.Zeitraeume[i];
        const std::string k = "Zeitraum." + std::to_string(i);
        ini.TextAustauschen(z.Name, k + ".Name", "");
        if (z.Name.size() > 20) z.Name.resize(20);
        ini.IntegerAustauschen(z.Anfang, k + ".VonD", 0);
        ini.IntegerAustauschen(z.Ende, k + ".BisD", 0);
    }
    ini.Abschnitt = "NB";
    ini.IntegerAustauschen(e.ThreadPrioritaet, "ThreadPrioritaet", 3);
    ini.IntegerAustauschen(e.EuroUmstellung, "EuroUmstellung", 3);
    for (std::int32_t p = 1; p <= Programmanzahl; ++p) {
        auto& prg = e.Programme[static_cast<std::size_t>(p)];
        ini.Abschnitt = "Prog." + std::to_string(p);
        ini.TextAustauschen(prg.Programmname, "Programmname", "Prog " + std::to_string(p));
        ini.ListeAustauschen(prg.Schemadatei, "Schemadatei", {});
        ini.ListeAustauschen(prg.Buchungsdatei, "Buchungsdatei", {});
        ini.BooleanAustauschen(prg.ABnachEBkopieren, "ABnachEBkopieren", true);
        ini.BooleanAustauschen(prg.JedesDatumZulassen, "JedesDatumZulassen", false);
        ini.TextAustauschen(prg.AusgabePfadPrg, "AusgabePfadPrg", "AUSG[JR]");
        ini.BooleanAustauschen(prg.Meckern, "Meckern", false);
    }
    // Asked after the last key, so an error in any section counts. The struct is returned either
    // way, and Gelesen is what tells the caller.
    e.Gelesen = !ini.Lesefehler();
    return e;
}

}  // namespace km
