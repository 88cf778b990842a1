// Every character of running text that reaches a converter output passes here: it is
// escaped for the target (HTML, the RTF family, IPF), converted between the two
// source code pages (code page 850 and Latin-1), and written. Also the line break and
// paragraph mark of each target and the flow line end that keeps output lines short.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "converter/writers/text_file.h"

namespace km {

inline constexpr std::int32_t RtfEinheit = 144;

struct tCodeseitentabellen {
    std::array<std::uint8_t, 256> Codeseitentabelle{};  // 850 -> Latin-1
    std::array<std::uint8_t, 256> Rueckcodetabelle{};   // Latin-1 -> 850
};

inline tCodeseitentabellen KonverterCodeseiten;

// Writing state of a run, shared by the writers.
struct tAusgabestand {
    tTextdatei Datei;  // the current output file
    bool LeerzeichenUnterdruecken = false;
    bool PopupModus = false;
    bool JsTextModus = false;
    bool RtfGruppeOffen = false;
    bool HtmlDurchreichen = false;  // characters from '<' to '>' pass unchanged
    bool InHtmlTag = false;
    bool Fliessmodus = true;
    bool Zentriert = false;
    bool Linienmodus = false;
    std::int32_t Listenebene = 0;
    std::int32_t RandAusLeerzeichen = 0;
    std::int32_t Grundrand = 0;
    char AktuelleSchrift = '@';
    bool OhneSchrifttag = false;  // a new HTML page: the next font change closes no tag
    std::int32_t Standardgroesse = 10;
};

inline tAusgabestand KonverterAusgabe;

inline tTextdatei& KonverterDatei() {
    return KonverterAusgabe.Datei;
}

void CodeseitentabellenAufbauen();
void KonverterAusgabeInitialisieren();

std::string HtmlZeichen(char c, bool iso);
void SonderzeichenSchreiben(tTextdatei& datei, char c);
void SonderzeichenTextSchreiben(tTextdatei& datei, const std::string& text);
void TextCodiertSchreiben(tTextdatei& datei, const std::string& text, bool anfuehrung, bool entitaeten);
void RohzeichenSchreiben(tTextdatei& datei, char c);
void EinfachzeichenSchreiben(tTextdatei& datei, char c);
void FliesszeilenendeSchreiben(tTextdatei& datei);
void ZeilenumbruchSchreiben();
void AbsatzSchreiben();
std::string IndexfilterEntfernen(const std::string& text);

}  // namespace km
