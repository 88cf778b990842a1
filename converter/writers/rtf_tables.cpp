/*
 * Writes the opening tables that later RTF text refers to by number, so the order of the entries
 * fixes those numbers. RtfFonttabelle also stores the number it gives in the font's RtfNummer,
 * while the other two functions just append to the file.
 */
#include "converter/writers/rtf_tables.h"

#include <cstdint>
#include <string>

#include "converter/settings/converter_settings.h"
#include "converter/writers/fonts.h"

namespace km {

namespace {

constexpr std::uint8_t Farben[16][3] = {{0, 0, 0},     {0, 128, 0},   {198, 198, 198}, {0, 255, 0},
                                        {128, 128, 128}, {128, 128, 0}, {255, 255, 255}, {255, 255, 0},
                                        {128, 0, 0},   {0, 0, 128},   {255, 0, 0},     {0, 0, 255},
                                        {128, 0, 128}, {0, 128, 128}, {255, 0, 255},   {0, 255, 255}};

// Each level text starts with its length, and the level numbers give the places of the
// placeholders in it: the second level has 4 characters with placeholders at 1 and 3. The last
// brace closes the \listlevel group that RtfFormatvorlagen opens.
constexpr const char* Listenebenen[6] = {
    "\\'02\\'00.;}{\\levelnumbers\\'01;}}",
    "\\'04\\'00.\\'01.;}{\\levelnumbers\\'01\\'03;}}",
    "\\'06\\'00.\\'01.\\'02.;}{\\levelnumbers\\'01\\'03\\'05;}}",
    "\\'08\\'00.\\'01.\\'02.\\'03.;}{\\levelnumbers\\'01\\'03\\'05\\'07;}}",
    "\\'0a\\'00.\\'01.\\'02.\\'03.\\'04.;}{\\levelnumbers\\'01\\'03\\'05\\'07\\'09;}}",
    "\\'0c\\'00.\\'01.\\'02.\\'03.\\'04.\\'05.;}{\\levelnumbers\\'01\\'03\\'05\\'07\\'09\\'0b;}}"};

}  // namespace

void RtfFarbtabelle(tTextdatei& datei) {
    datei.Schreiben("{\\colortbl;");
    // The semicolon already written is entry 0, so Farben[i] gets number i + 1; leaving out black
    // makes that i, and {0, 128, 0} moves from 2 to 1.
    const int erster = (IniDaten.Farbkorrektur && KonverterEinstellungen.Ziele.RtfText) ? 1 : 0;
    for (int i = erster; i < 16; ++i) {
        datei.Schreiben("\\red" + std::to_string(Farben[i][0]) + "\\green" + std::to_string(Farben[i][1]) + "\\blue" +
                        std::to_string(Farben[i][2]));
        if (i == 0) datei.Zeichen('\\');
        datei.Zeichen(';');
    }
    datei.Zeichen('}');
    datei.Zeilenende();
}

void RtfFonttabelle(tTextdatei& datei) {
    datei.Schreiben("{\\fonttbl{\\f0\\fnil;}");
    int n = 0;
    for (int b = SchriftErster; b <= SchriftLetzter; ++b) {
        tSchriftformat& f = SchriftformatVon(static_cast<char>(b));
        const std::string& t = f.RtfDefinition;
        if (t.empty()) continue;
        // Number 0 belongs to the fixed \fnil entry; a font without a definition uses up no
        // number.
        f.RtfNummer = static_cast<std::uint8_t>(++n);
        // A definition may lack the leading f: "swiss Arial" and "fswiss Arial" both give \fswiss
        // Arial.
        datei.Schreiben("{\\f" + std::to_string(n) + "\\" + ((t[0] == 'F' || t[0] == 'f') ? "" : "f") + t + ";}");
    }
    datei.Zeichen('}');
    datei.Zeilenende();
}

void RtfFormatvorlagen(tTextdatei& datei) {
    datei.Schreiben("{\\stylesheet");
    datei.Zeilenende();
    for (int k = 0; k <= 5; ++k) {
        // Style \s10 carries outline level 0 and heading number 1, and so on up to \s15 for
        // heading 6.
        datei.Schreiben("{\\s1" + std::to_string(k) + "{\\*\\soutlvl" + std::to_string(k) + "} \\'dcberschrift " +
                        std::to_string(k + 1) + ";}");
        datei.Zeilenende();
    }
    datei.Zeichen('}');
    datei.Zeilenende();
    datei.Schreiben("{\\*\\listtable{\\list\\listtemplateid1");
    datei.Zeilenende();
    for (const char* text : Listenebenen) {
        datei.Schreiben("{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1\\levelfollow2{\\leveltext");
        datei.Schreiben(text);
        datei.Zeilenende();
    }
    datei.Schreiben("{\\listname RTF_Num 2;}\\listid1}");
    datei.Zeilenende();
    datei.Schreiben("}{\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls0}}");
    datei.Zeilenende();
}

}  // namespace km
