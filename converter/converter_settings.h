// The document converter's settings file ("key = value" lines). For now it is read
// for what the hand-over of script output needs: the toggle characters that mark
// formatting in converter sources, and the index character that marks index words.
// The keys are all recognised; the ones serving the conversion itself are taken
// over when the converter is built.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace km {

enum class tLanguage : std::uint8_t { tLngDefault = 0, tLngGerman = 1 };

struct tIniDaten {
    tLanguage Sprache = tLanguage::tLngDefault;
    bool PascalHilfetabellen = false;
    std::string Listenzeichen;                     // "list chars"
    std::string Umschaltzeichen = "????????????";  // "toggles": 12 positions, '?' unused
    std::string ErweiterteBuchstaben;              // "extended letters"
};

struct tKonverterEinstellungsstand {
    tIniDaten IniDaten;
    std::string IniDateiname;
    char Indexzeichen = 0;  // "index char"
    std::int32_t KonverterErgebnis = 0;
    // The control characters of the run and the table built from them.
    std::string Steuerzeichen;
    std::array<bool, 256> Steuerzeichentabelle{};
    // Problems of the last read, German text with the line they refer to.
    std::vector<std::string> IniFehler;
};

inline tKonverterEinstellungsstand KonverterEinstellungen;

// Reads the settings file without converting anything; false when it cannot be read
// or has faults. On success the toggle characters are the control characters.
bool KonverterIniLesen(const std::string& inidatei);
bool KonverterEinstellungenLesen();
bool IstSteuerzeichen(char c);

void KonverterEinstellungenInitialisieren();

}  // namespace km
