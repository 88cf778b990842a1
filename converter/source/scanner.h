// The converter's scanner: every pass reads the loaded source one character at a time
// through a window of three characters, with line ends, soft breaks and the control
// bytes of the source format turned into one plain stream. Also the shared parts of
// dot commands: reading the rest of a dot line, conditional text (.IF/.EL/.EN/.EI) and
// the numbering commands (.NR/.HD/.LV) with their counters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/logic/conditions.h"
#include "converter/source/source_loading.h"
#include "converter/writers/text_file.h"

namespace km {

struct tNumerierungListe {
    std::uint16_t Automatisch = 0;
    std::uint16_t Ergebnis = 0;
    std::uint16_t Angefordert = 0;
    std::int32_t Quellzeile = 0;
    bool IstNr = false;
};

struct tScanner {
    char Aktuell = '\r';
    char Vorher = 0;
    char Vorvorher = 0;
    std::int32_t Zeilenendezaehler = 0;
    std::string Punktzeile;
    bool PunktzeileLeerzeichen = false;
    // Own-editor format: hard space, control prefix and the code standing for a hard space.
    char HartesLeerzeichen = '~';
    char Steuerpraefix = '^';
    char HartesLeerzeichenCode = 28;
    bool Leerzeichenschalter = false;  // .SP ON
    std::string Sammelzeile;
    bool Sammeln = false;
    tIfRec IfStatus;
    bool ErsterDurchlauf = false;
    // Numbering.
    std::uint16_t Ueberschriftzaehler = 0;
    std::int32_t Dateizaehler = -1;
    std::int32_t DateienBegonnen = 0;
    std::uint16_t NrAnforderung = 0;
    std::uint16_t HdAnforderung = 0;
    std::int32_t Ebenenversatz = 0;
    std::uint16_t LetzteAutomatische = 0;
    bool FenstergruppeAngefordert = false;
    bool InFenstergruppe = false;
    std::uint8_t GruppenEbene = 0;
    std::int32_t GruppenBasis = 0;
    std::vector<tNumerierungListe> Numerierungsprotokoll;
};

inline tScanner Scanner;

void ScannerInitialisieren();

// Back to the start of the buffer with CR as the current character.
void ScannerZuruecksetzen();
void ZeichenWeiterlesen();
void PunktzeileLesen();
bool IfPunktbefehl(const std::string& befehl, bool restLesen);
bool NummerPunktbefehl(const std::string& befehl, bool restLesen);
std::uint8_t UeberschriftEbene(std::uint8_t ziffer);
void UeberschriftBeginnen(std::uint8_t ebene);
void UeberschriftZaehlen();
void DateiZaehlen();
// Whether a heading of that level starts a new page: up to the "new file level", in a
// window group, and in HTML the first heading always, so that the headings' links have
// a page to go to even where the settings name no level.
bool UeberschriftBeginntSeite(std::uint8_t ebene);
void NummernZuruecksetzen();
// Every pass starts at the top: conditions, numbering and file counter reset.
void DurchlaufBeginnen();
void LesezustandSichern(tGemerkt& gemerkt);
void LesezustandHerstellen(const tGemerkt& gemerkt);
void QuelltextAusgeben(tTextdatei& datei, std::size_t position, bool begrenzt, bool roh, bool ohneAnfuehrung);

}  // namespace km
