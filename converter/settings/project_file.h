// The converter's project file (.dfp): "function = value" lines naming the sources,
// the settings file, the target, conditions, switches, the graphics search and the
// upload data of one documentation project.
#pragma once

#include <cstdint>
#include <string>

namespace km {

struct tDFPdaten {
    std::string Leer;
    std::string Grafikpfad;
    std::string Parameter;
    std::int32_t Ziel = -1;
    bool GrafikSuchen = false;
    bool Kompilieren = false;
    bool Ansehen = false;
    std::string Inidatei;
    std::string Servername;
    std::string Benutzername;
    std::string Passwort;
    std::string Serververzeichnis;
    std::string Uploadbefehl;
    std::string PreDateiname = "*";  // the project's file prefix; "*" when it gives none
};

inline tDFPdaten DFPdaten;

void ProjektdateiInitialisieren();
bool ProjektdateiLesen();

}  // namespace km
