// Names the converter derives from the first source file (project directory, base
// name, file stem), extension replacement, the configured appearance of output file
// names, HTML page names, URL tests and the two graphics directory lists.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace km {

struct tKapitelID {
    std::int32_t Seite = 0;
    std::string Name;  // at most 80 characters
};

struct tKonverterNamen {
    std::string Hauptdatei;
    std::string Projektverzeichnis;
    std::string Basisname;
    std::string Dateistamm;
    std::string LetzterSeitenname;
    std::string HtmlEndung = ".html";
    std::string Dateipraefix;  // "pre filename" of the run
    std::vector<tKapitelID> Kapitelnamen;
    std::array<std::vector<std::string>, 2> Verzeichnislisten;
};

inline tKonverterNamen KonverterNamen;

void KonverterNamenInitialisieren();

// Appends a source file to the run's list; the first one also sets the derived names.
void QuelldateiHinzufuegen(const std::string& name);
// Sets Hauptdatei and the names derived from it.
void HauptdateiSetzen(const std::string& name);
std::string EndungTauschen(const std::string& name, const std::string& endung);
bool IstUrl(const std::string& text);
bool IstSonderadresse(const std::string& text);
std::string DateinameFormen(const std::string& name);
std::string SeitendateiName(std::int32_t seite, bool rahmen, std::uint8_t art);
std::string InhaltsseiteName();
std::string InhaltsdateiName();
std::string IndexdateiName();
std::string DateinameOhneVerzeichnis(const std::string& name);
void VerzeichnislisteLesen(const std::string& text, int liste);
void VerzeichnisAnhaengen(const std::string& verzeichnis, int liste);
std::string Programmverzeichnis();
std::string VollerDateiname(const std::string& name);

}  // namespace km
