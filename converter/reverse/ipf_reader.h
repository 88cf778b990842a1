// Reading IPF (the tag language of the OS/2 help compiler) back into converter
// source: headings, paragraphs, highlights, lists, pictures and index entries become
// dot commands and toggle characters in "DFSOURCE.TXT".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter/writers/text_file.h"

namespace km {

inline constexpr std::size_t IpfIndexPlaetze = 50;
inline constexpr std::size_t IpfIndexLaenge = 80;

struct tIpfRueckstand {
    tTextdatei Ausgabe;
    std::int32_t Spalte = 0;
    char Letztes = 0;  // the character last handed to the writer
    // The input window: the current character and the two before it.
    char Aktuell = 0;
    char Vorher = 0;
    char Vorvorher = 0;
    bool AbsatzAusstehend = false;
    bool ZeilenendeAusstehend = false;  // lines are kept as they are
    std::int32_t Listentiefe = 0;
    bool Nummeriert = false;  // the list kind the source last asked for
    std::vector<std::string> Indexeintraege;
    bool IndexVollGemeldet = false;
};

inline tIpfRueckstand IpfRueck;

void IpfRueckInitialisieren();

// Converts the IPF file into "DFSOURCE.TXT" beside it; false when the run ended early.
bool IpfRueckwaertsKonvertieren(const std::string& ipfdatei);
// Runs it on the IPF name of the converter's command line.
bool IpfRueckwaertsStarten();

}  // namespace km
