// Font letters and toggles of the converter source: each font definition of the
// settings becomes the markup of HTML, RTF and IPF, and font changes and toggle
// characters are written into the current output.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "converter/settings/converter_settings.h"
#include "converter/writers/text_file.h"

namespace km {

struct tSchriftformat {
    std::string IpfSchrift;
    std::string IpfFarbe;
    std::uint8_t RtfHintergrund = 255;
    std::string HtmlSchrift;
    std::string HtmlTag;
    std::int32_t RelativeGroesse = 255;
    bool Zentriert = false;
    std::uint8_t RtfFamilie = 0;
    std::string RtfName;
    std::uint16_t Codeseite = 0;
    std::uint8_t RtfVordergrund = 255;
    std::uint8_t RtfNummer = 0;
    std::int32_t Groesse = 0;
    std::int32_t Punktgroesse = 0;
    std::string RtfDefinition;  // font words for the RTF font table
    bool OhneLinks = false;
};

inline constexpr int ToggleAnzahl = 12;

struct tSchriftstand {
    std::array<tSchriftformat, SchriftAnzahl> Schriftformat;
    char AlternativSchrift = '@';
    char LinienStandardSchrift = '@';
    bool OhneLinks = false;  // the current font omits automatic links
    std::string Textfarbe;
    std::array<bool, ToggleAnzahl + 1> Toggle{};  // 1..12
    int LetzterToggle = 0;
    int IpfEbene = 0;  // open IPF highlight level
    bool IpfHervorhebungFaellig = false;
};

inline tSchriftstand Schriften;

void SchriftenInitialisieren();
void SchriftenZuruecksetzen();
tSchriftformat& SchriftformatVon(char buchstabe);
void SchriftformatBilden(char buchstabe);
// Passes the font texts through the run's special-character map.
void SchrifttexteUmsetzen();
void SchriftWechseln(tTextdatei& datei, char buchstabe, bool fortsetzend);
void TextzeichenSchreiben(tTextdatei& datei, char c);
void TextSchreibenMitToggles(tTextdatei& datei, const std::string& text);
void OffeneTogglesMelden();
// Reports every toggle still on where a footnote begins; they stay on.
void OffeneTogglesVorFussnoteMelden();
// The toggle of that internal character is switched on (false for other characters).
bool ToggleIstAn(char c);
void IpfHervorhebung(tTextdatei& datei);
void IpfFarbeSchreiben(tTextdatei& datei, char buchstabe);

}  // namespace km
