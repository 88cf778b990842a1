// The part of the firm's settings file STANDARD.KMU that a run of kamor needs: the
// current year, the current processing program and each program's booking and script
// files, output directory and switches. Read once when the main window is created.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "accounts/year/periods.h"

namespace km {

struct tProgrammeinstellung {
    std::string Programmname;
    std::vector<std::string> Schemadatei;
    std::vector<std::string> Buchungsdatei;
    bool ABnachEBkopieren = true;
    bool JedesDatumZulassen = false;
    std::string AusgabePfadPrg = "AUSG[JR]";
    bool Meckern = false;
};

inline constexpr std::int32_t Programmanzahl = 20;

struct tKamorEinstellungen {
    std::string AktJahr = "10";
    std::int32_t Programmnummer = 1;
    bool Hints = true;
    bool KeineGrafiken = true;
    bool KonverterAktiv = false;
    bool ImmerOben = false;
    std::int32_t EuroUmstellung = 3;
    std::int32_t ThreadPrioritaet = 3;
    bool NachTOKkopieren = false;
    std::string EingabefeldZeitraumSt;
    ZeitraumArray Zeitraeume{};  // the user's named periods (name, first and last day)
    std::array<tProgrammeinstellung, Programmanzahl + 1> Programme{};  // 1..20
    bool Gelesen = false;  // the file existed and could be read
};

// Reads the sections "D", "D2", "D3" (into the firm settings of the core), "N", "NB" and
// "Prog.1" to "Prog.20". Missing keys take their defaults.
tKamorEinstellungen KamorEinstellungenLesen(const std::string& datei);

}  // namespace km
