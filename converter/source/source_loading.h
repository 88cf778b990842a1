// The converter source in memory: the named source files with their nested .FI
// includes loaded into one buffer (line ends made CR LF), the read position over it,
// the structure file that lists every file with its lines, and the mapping of the
// toggle characters onto free internal characters.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace km {

struct tQuelldatei {
    std::vector<std::unique_ptr<tQuelldatei>> Includes;
    std::int32_t ErsteZeile = 0;
    std::int32_t LetzteZeile = 0;
    std::string Dateiname;
};

inline constexpr std::int32_t MaxVerschachtelung = 30;

// What the scanner needs to read ahead and come back.
struct tGemerkt {
    char Aktuell = 0;
    char Vorher = 0;
    char Vorvorher = 0;
    std::int32_t Zeilenendezaehler = 0;
    std::int32_t Quellzeile = 0;
    std::size_t Lesepos = 0;
};

struct tQuellstand {
    std::vector<std::unique_ptr<tQuelldatei>> Quellliste;
    std::string Quellpuffer;  // every file in reading order, each followed by CR LF
    std::size_t Lesepos = 0;
    bool QuelleGeladen = false;
    std::int32_t Verschachtelung = 0;
    std::int32_t Zeilenzaehler = 0;  // lines loaded so far (copy pass)
    std::int64_t GefundeneDateigroesse = 0;
    // Special-character map of the running text and the run's control characters.
    std::array<std::uint8_t, 256> Sonderzeichentabelle{};
    std::string Steuerzeichen;
    std::array<bool, 256> Steuerzeichentabelle{};
    std::string Strukturdatei;  // where the structure file was written
};

inline tQuellstand Quelle;

void QuelleInitialisieren();

bool QuelleLaden();
void LeseposZuruecksetzen();
void LeseposSetzen(std::size_t position);
char AktuellesQuellzeichen();
char QuellzeichenHolen();
char ZeichenAn(std::size_t position);
bool QuelleZuEnde();
void QuellpufferFreigeben();
void QuelllisteFreigeben();

bool DateiLesbar(const std::string& name);
// The lines of a settings or project file (CR LF, LF or CR ends), each cut to 255 characters.
std::vector<std::string> TextdateiZeilen(const std::string& inhalt);

void SonderzeichentabelleZuruecksetzen();
bool SonderzeichenVorbereiten();
std::string SonderzeichenUmsetzen(const std::string& text);
void SteuerzeichenTabelleAufbauen();
bool IstSteuerzeichen(char c);

}  // namespace km
