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

// The remembered files to reopen (section "restaurieren", write mode only): the first
// twelve editors carrying the reopen flag, in entry order; the old slots go first.
void RestaurierenSchreiben(TIniFile2& ini);
// Some remembered editor carries the reopen flag.
bool EditorZumRestaurierenVorhanden();

// A text of at most `laenge` characters (longer texts the file holds are cut), in the
// ini object's current section and mode.
void TextAustauschen(TIniFile2& ini, std::string& wert, const std::string& schluessel, const std::string& vorgabe,
                     std::size_t laenge);
// A text of any length kept on the heap: empty holds no storage.
void HeapTextAustauschen(TIniFile2& ini, std::string& wert, const std::string& schluessel,
                         const std::string& vorgabe);
void HeapTextSetzen(std::string& wert, const std::string& text);
std::string HeapTextLesen(const std::string& wert);

// The settings file's name from the program arguments (UTF-8, the program itself not
// included): the first whose capitals contain ".KMU"; when it holds '/', the current
// directory becomes its directory (the firm directory). Without one "standard.kmu".
// Last the name is mapped for reading into the user-data directory (its copy there
// when the firm directory is the program directory and the copy exists).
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
//
// A settings file that exists but cannot be read: "Ja" goes on with defaults and this
// run never writes the file (Einstellungsstand.Schreibsperre); "Nein" ends the program
// (exit status 1). An old-format file is read as far as it goes and kept under a
// backup name before the first write. After reading, the files of older versions are
// migrated by `AlteVersionsnummer`.
tKmuErgebnis KMUlesen(const std::vector<std::string>& argumente);

// Where an old-format settings file is kept before it is first written.
std::string AltesFormatSicherungsname(const std::string& name);

// Writes the settings file by comparison: nothing when the file holds every value
// already (and no restore list must change). True when the file holds the settings
// now; false when writing was refused or failed (the user has been told why).
bool EinstellungenSpeichern();
// Makes sure that the file can be written: moves it into the user-data directory when
// the firm directory is the program directory, refuses a read-only file, a directory
// without write right and a file this run must not overwrite. True: write mode is set.
bool EinstellungenSpeicherbar();
// Opens the ini object on the (new) settings file name and writes everything the
// records hold into it by comparison: the programs 1 to 20, the remembered editors and
// every section. A file not there yet starts as `bisher` (the text of the file it
// stands in for), so that sections this save does not write are kept.
bool EinstellungsdateiNeuAnlegen(const std::string& bisher = {});
// The close's save step: records the version and the current program, then saves.
bool EinstellungenBeimBeendenSpeichern();

}  // namespace km
