// Reading RTF back into converter source: the RTF of a WinHelp project (footnotes
// for titles, topic IDs and keywords, popup and jump hot spots, embedded picture
// references, the CNT contents file) or, in text mode, plain RTF text with outline
// levels and paragraph numbers. Two passes over the RTF: the first collects titles,
// popup topics, pictures and the characters in use; the second writes the source.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "converter/writers/text_file.h"

namespace km {

inline constexpr std::size_t RtfThemenpufferGroesse = 20000;

// One item of converted text on its way to the source: a character, a line end or a
// column separator; a text character equal to a toggle character is written twice.
struct tRtfZeichen {
    std::int32_t Zeichen = 0;
    bool Doppeln = false;
};

struct tRtfPopup {
    std::string Id;  // in capitals
    std::size_t Anfang = 0;
    std::size_t Ende = 0;
};

struct tRtfBild {
    std::string Name;
    std::uint8_t Zeichen = 0;  // 0: none left for it
};

struct tRtfInhaltszeile {
    char Ebene = '1';
    std::string Text;
};

struct tRtfRueckstand {
    // Where the source goes; empty: "DFSOURCE.TXT" in the RTF file's folder. No
    // operation of the system sets it.
    std::string Quellname;

    int Durchlauf = 0;
    bool Textmodus = false;
    std::string Ordner;  // the RTF file's folder, where the written files go
    // Group stack: own flags of each open group and the union up to it.
    std::vector<std::bitset<13>> Eigene;
    std::vector<std::bitset<13>> Vereinigt;
    std::vector<char> Marken;
    // Run flags.
    bool PopupAusstehend = false;
    bool UeberschriftAusstehend = false;
    bool TabelleOffen = false;
    bool TabellenGesehen = false;
    bool NummerSammeln = false;
    std::string Nummerntext;
    bool TitelGefunden = false;
    bool UeberschriftOderFussnote = false;
    bool FragezeichenGemeldet = false;
    bool FragezeichenGeschrieben = false;
    bool PopupdateiAngelegt = false;
    bool TextfussnotenGesehen = false;
    bool InhaltsdateiGefunden = false;
    bool DollarUeberspringen = false;
    int FaelligeZeilenenden = 0;
    bool PufferVollGemeldet = false;
    // Character writer.
    tRtfZeichen Gehalten;
    bool Zeilenanfang = true;
    int Ziel = 0;  // 0 the source, 1 the popup file
    bool Sammeln = false;
    std::vector<tRtfZeichen> Themenpuffer;
    tTextdatei Quelldatei;
    tTextdatei Popupdatei;
    // Lists.
    std::vector<tRtfInhaltszeile> Inhalt;
    std::string Hilfetitel;
    std::vector<std::string> Titel;
    std::size_t NaechsterTitel = 0;
    std::string TitelSammlung;
    std::vector<tRtfPopup> Popups;
    std::vector<tRtfBild> Bilder;
    std::string ThemenId;
    std::string IdText;
    std::string Stichwort;
    std::string Sprungziel;
    std::array<bool, 256> Benutzt{};
    char FussnoteAuf = '[';
    char FussnoteZu = ']';
};

inline tRtfRueckstand RtfRueck;

void RtfRueckInitialisieren();

// Converts the RTF file into converter source; true when the run came to its end.
bool RtfRueckwaertsKonvertieren(const std::string& rtfdatei);
// Runs it on the RTF name of the converter's command line.
bool RtfRueckwaertsStarten();

}  // namespace km
