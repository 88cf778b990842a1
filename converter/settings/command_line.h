// The converter's command-line words: `Konvertieren` and the project file hand it
// source names, settings and project file names, target words, switches and
// definitions, one word at a time. Also the lower-case table that makes switches,
// extensions and keywords case-insensitive.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace km {

inline constexpr std::size_t WortlistePlaetze = 30;
inline constexpr std::size_t DefinitionenPlaetze = 99;

struct tKonverterSchalter {
    bool Debug = false;
    bool DebugHauptdatei = false;
    std::int32_t DebugZeile = 0;
    bool SchalterLeise = false;  // "/q"
    bool NeuerIpfCompiler = false;
    bool Zaehlen = false;
    bool KeineRahmen = false;  // "/noframes", kept across conversions
    bool KeineIds = false;
    bool IstText = false;
    bool IstProgramm = false;
    bool Punkte = false;
    bool Beenden = false;
    bool Halten = false;
    bool Vergleichen = false;
    bool UploadVorbereiten = false;
    bool Intern = false;
    bool Fat = false;
    bool Pre = false;
    bool Unterstrich = false;
    double Schriftfaktor = 1.0;
    std::string Meldungsdatei;
    std::string Fehlerdatei;
    char Fu1 = 0;
    char Fu2 = 0;
    std::vector<std::string> Definitionen;  // at most 99, lower case, without '#'
    bool IpfRueckEingabe = false;
    bool RtfRueckEingabe = false;
    std::string RueckEingabename;
    std::string IniDateiname;
    std::string DfpDateiname;
    bool DfpGelesen = false;
    std::string PreDateiname;  // the prefix from the command line
    // Target switches of the command line.
    bool ZielschalterHtml = false;
    bool ZielschalterHtmlHelp = false;
    bool ZielschalterIpf = false;
    bool ZielschalterWinhelp3 = false;
    bool ZielschalterWinhelp4 = false;
    bool ZielschalterRtfText = false;
    bool ZielschalterRtfTextCC = false;
    bool ZielschalterGesetzt = false;
    // Result of the last BefehlszeileZerlegen, index 1..30 (index 0 stays empty).
    std::array<std::string, WortlistePlaetze + 1> Wortliste;
    std::int32_t WortAnzahl = 0;
};

inline tKonverterSchalter KonverterSchalter;

struct tKleinschreibung {
    std::array<std::uint8_t, 256> Kleinschreibtabelle{};
};

inline tKleinschreibung Kleinschreibung;

void KonverterSchalterInitialisieren();

// Builds the lower-case table for code page 850, or for Latin-1 when iso is set.
void KleinschreibtabelleAufbauen(bool iso);
char KleinZeichen(char c);
std::string KleinKopie(const std::string& text);
std::string InGrossbuchstabenKopie(const std::string& text);
std::string SchraegstrichUmsetzen(const std::string& text);

// Splits at blanks outside double quotes into Wortliste; a word beyond the 30th is
// reported and dropped.
void BefehlszeileZerlegen(const std::string& text);
std::int32_t Zielwort(const std::string& wort);
void Befehlszeilenwort(const std::string& wort);
void KonverterInitialisieren();

}  // namespace km
