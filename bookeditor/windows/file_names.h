// How the editor windows see a file name: the one comparison of names that every walk
// of the window list uses, the booking year and the month range a booking file's name
// stands for, the kind of view a name asks for, the line of KTOPOS<n>.TXT that tells
// where the last run wrote an account, and the names of the editor-list file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace km {

// A file name in capitals as the window list compares names: a-z and the Latin-1
// letters 224-255 raised.
std::string DateinameInGrossbuchstaben(std::string_view name);
// Two names of the same file: the whole names, case ignored.
bool DateinamenGleich(std::string_view a, std::string_view b);

// The two-digit year of the directory directly above the file ("24/BUCH.TXT",
// "/home/firma/24/BUCH.TXT"); none when that directory's name is not two digits.
std::optional<std::int32_t> ZweistelligesJahrDesVerzeichnisses(std::string_view name);

// The booking year of an editor: the year of its two-digit directory by the year rule
// of the booking years (below 80 the 2000s), else the main window's current year.
std::int32_t EditorBuchungsjahr(std::string_view name, std::int32_t aktuellesJahr);

// The period a booking file made from the template stands for.
struct tVorlagenzeitraum {
    std::int32_t Jahr = 0;  // four digits; 0: the name gives none
    std::int32_t ErsterMonat = 0;
    std::int32_t LetzterMonat = 0;
};
// From the file's own name: the month number before its first '.' ("BUCH12.TXT" 12,
// "BUCH3.TXT" 3), else the quarter it names ("IV." 10-12, "III." 7-9, "II." 4-6,
// "I." 1-3); the year from the directory above. None when the name has no '.' or names
// no month from 1 to 12.
std::optional<tVorlagenzeitraum> VorlagenzeitraumErmitteln(std::string_view name);

// A name that holds ".ANE" is a booking journal: shown read-only as type 7.
bool IstJournaldatei(std::string_view name);
// Type 11 and 14 files whose name holds ".XML" or ".HTM" are shown as markup.
bool IstMarkupdatei(std::string_view name, std::uint8_t editortyp);

// One account line of KTOPOS<n>.TXT: "<short designation> <output file> <line>".
struct tKontoposition {
    std::string Ausgabedatei;
    std::int32_t Zeile = 0;
};
// Reads lines 1 to konto + 1 of the file (line 1 is the header) and splits the last;
// none when the file ends first, the account index is below 1 or the line number is
// unreadable.
std::optional<tKontoposition> KontopositionLesen(const std::string& utf8Datei, std::int32_t konto);

// The line of editorliste.txt for a file: relative to the firm directory when it lies
// inside it (compared in capitals), else the full name.
std::string EditorlistenZeile(std::string_view name, std::string_view firmenverzeichnis);

}  // namespace km
