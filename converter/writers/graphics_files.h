// The pictures and web addresses a conversion refers to: every picture the text uses
// is copied from the picture directories into the output place (or an older copy
// there is updated), and the run reports the pictures it could not find.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace km {

struct tGrafikdatei {
    bool Vorhanden = false;
    std::int32_t Groesse = -1;
    bool Merker = false;
    std::string Name;  // without its directory part
};

inline constexpr std::size_t GrafikenHoechstens = 65535;

struct tGrafikstand {
    std::vector<tGrafikdatei> Grafikliste;
    std::vector<std::string> URLListe;
    std::uint16_t GrafikAnzahl = 0;
    std::int32_t GrafikGroesseK = -1;
    bool BildverzeichnisGesetzt = false;
    bool GrafikFehlt = false;  // the end-of-run report named a missing picture
};

inline tGrafikstand Grafiken;

void GrafikenInitialisieren();
void HintergrundbildUebernehmen(const std::string& tagtext);
void ExternenVerweisMerken(const std::string& url);
void GrafikdateiBearbeiten(const std::string& name);
// Whether the run copies its pictures into the output place (picture search is on).
bool GrafiksucheAn();
bool IstGrafikdatei(const std::string& name);
void GrafikGroesseErmitteln(const std::string& name);
void KonverterErgebnisLoeschen();
void FehlendeGrafikenMelden();

}  // namespace km
