// Reading the settings file STANDARD.KMU into the settings record. Every section is
// described once, by its exchange routine, which reads, writes or compares it by the
// mode of the ini object; sections "D", "D2" and "D3" are base's
// (firm_settings.h), "Pr" the editor library's print settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/settings_record.h"

namespace km {

class TIniFile2;

// The five keys of a placement: the prefix followed by ".Left", ".Bottom", ".Width",
// ".Height" and ".Show", in the ini object's current section.
void FormPosAustauschen(TIniFile2& ini, tFormPos& pos, const std::string& praefix);

// Section "N", then (through EinstellungenNBAustauschen) "NB" and the twenty program
// sections. `AktJahr`, `Programmnummer` and `AlteVersionsnummer` are written even when
// they equal their defaults.
void EinstellungenNAustauschen(TIniFile2& ini);
void EinstellungenNBAustauschen(TIniFile2& ini);
// Section "Prog." + nummer (1..20); other numbers do nothing.
void ProgrammAbschnittAustauschen(TIniFile2& ini, std::int32_t nummer);
// Sections "E.1" to "E.200", the remembered editor windows.
void EditorlisteAustauschen(TIniFile2& ini);
// Section "EditorColors": the editor colour categories 51..74.
void EditorfarbenAustauschen(TIniFile2& ini);

// The settings file's name from the program arguments (UTF-8, the program itself not
// included): the first whose capitals contain ".KMU"; when it holds '/', the current
// directory becomes its directory (the firm directory). Without one "standard.kmu".
void EinstellungsdateiWaehlen(const std::vector<std::string>& argumente);

enum class tKmuErgebnis : std::uint8_t {
    Gelesen,       // the file was read
    Vorgaben,      // the file could not be opened; the user chose to go on with defaults
    Beenden,       // the file could not be opened; the user chose to end the program
};

// Chooses the settings file and reads it into the records, in the order of the
// sections: "D" and "D2" (the VAT table filled with Germany's rates first), "D3",
// "N" with "NB" and the programs, "Pr", the editor list and "EditorColors". Leaves
// the ini object in read mode.
tKmuErgebnis KMUlesen(const std::vector<std::string>& argumente);

}  // namespace km
