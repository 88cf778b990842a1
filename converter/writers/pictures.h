// The navigation button lines of HTML pages as the settings define them, the size
// of a BMP or GIF picture, the inline picture reference of each target, and a few
// character helpers of the converter.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace km {

inline constexpr int ButtonsJeZeile = 15;

struct tButtoneintrag {
    std::uint8_t Art = 0;  // 0 none, 1 back, 2 forward, 3 contents, 4 index, 6 home, 7 max, 8.. user
    std::string Funktion;  // lower case, at most 20 characters
    std::string Text;      // at most 30 characters
    bool BildKopiert = false;
    std::int32_t Ueberschrift = -1;  // heading number an .ID of the button's name bound it to
    std::string Url;                 // the address an .ID in URL mode gave it
};

struct tButtonstand {
    // Line 0 top, line 1 bottom; entries 1..15 (entry 0 stays empty).
    std::array<std::array<tButtoneintrag, ButtonsJeZeile + 1>, 2> Buttontabelle;
    std::uint8_t HoechsteButtonart = 7;
    bool Rahmenmodus = false;
    std::array<bool, 256> Vokale{};
};

inline tButtonstand Buttons;

void ButtonsInitialisieren();
void ButtontabelleLeeren();
void ButtonfunktionenLesen(int zeile, const std::string& text);
void ButtontexteLesen(int zeile, const std::string& text);

// Width and height (pixels x 10) from the file's header; 300 and 300 when unknown.
void BildgroesseErmitteln(const std::string& name, std::uint16_t& breite, std::uint16_t& hoehe);
void BildEinfuegen(const std::string& name);

char Siebenbitzeichen(char c);
bool IstDezimalziffer(char c);
std::uint8_t Ziffernwert(char c);

}  // namespace km
