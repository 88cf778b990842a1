// The script commands that reach outside the output file: starting programs, opening
// files with the desktop, waiting, deleting, the editors, reading a written booking file
// back, importing foreign files, and filling, showing and printing dialogs and forms.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "processing/script/script_run.h"

namespace km {

struct tProgrammbefehle {
    // The pause of ***WARTE, in steps that notice a cancel; tests replace it.
    void (*Schlafen)(std::chrono::milliseconds dauer) = nullptr;
};

inline tProgrammbefehle Programmbefehle;

void ProgrammbefehleInitialisieren();

// The name in the year's output directory unless it names a place of its own.
std::string DateinameVervollstaendigen(const std::string& name);
// The file of a booking dialog (kind 0) or form (kind 1).
std::string DialogdateinameBilden(const std::string& name, std::uint8_t art);
// Some line of the file holds "[" or "{" after placeholder replacement.
bool DialogdateiHatVariablen(const std::string& datei);
// The loader name of the console variant: "PE.EXE" becomes "PCE.EXE".
std::string KonsolenladerName(const std::string& name);

bool BefehlStarte(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlStartek(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlOeffne(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlWarte(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlLoesche(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlEingabeeditor(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlAnsieditor(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlAusgabeeditor(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlEinlesen(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlFremdformat(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlEigenformat(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlImportiere(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlDialog(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlFormularende(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);

}  // namespace km
