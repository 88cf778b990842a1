/*
 * Recognises the code page that a dot command names and converts texts between line-end forms.
 * PunktFormatErmitteln takes the first line from a file and hands it to PunktFormat, which passes
 * the result of PunktFormatErkennen on to the editor's flags. ZeilenendenLesen brings a block that
 * uses CR or LF alone to CR LF and returns the form it found, which ZeilenendenSchreiben needs to
 * give the text its own ends again. TextUmwandeln does the rebuilding for reading and for
 * ZeilenendenAngleichen.
 */
#include "editor/files/code_page_commands.h"

#include <fstream>

#include "base/text/code_pages.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

bool BeginntMit(std::string_view text, std::string_view anfang) {
    return text.substr(0, anfang.size()) == anfang;
}

}  // namespace

tPunktFormat PunktFormatErkennen(std::string_view zeile) {
    // Five characters are enough for the longest command, ".UTF8". Only the start is compared, so
    // ".ibm" followed by other text counts as well.
    const std::string gross = InGrossbuchstaben(zeile.substr(0, 5));
    if (BeginntMit(gross, ".IBM")) return PunktIBM;
    if (BeginntMit(gross, ".WIN")) return PunktWIN;
    if (BeginntMit(gross, ".UTF8")) return PunktUTF8;
    return PunktNO;
}

tPunktFormat PunktFormat(TEditor& editor, std::string_view zeile) {
    const tPunktFormat format = PunktFormatErkennen(zeile);
    // Each command names the one code page the file is in: the flag of a code page
    // chosen earlier must not outlive a command that names another.
    switch (format) {
        case PunktIBM:
            editor.DateiAnsiSetzen(false);
            editor.DateiUtf8Setzen(false);
            break;
        case PunktWIN:
            editor.DateiAnsiSetzen(true);
            editor.DateiUtf8Setzen(false);
            break;
        case PunktUTF8:
            editor.DateiAnsiSetzen(true);
            editor.DateiUtf8Setzen(true);
            break;
        case PunktNO: break;
    }
    return format;
}

tPunktFormat PunktFormatErmitteln(TEditor& editor, const std::string& name) {
    std::ifstream datei(DateinameZuUtf8(name), std::ios::binary);
    if (!datei) return PunktNO;
    // The command stands in the first few bytes; a longer first line is not needed.
    char anfang[8] = {};
    datei.read(anfang, sizeof anfang);
    // A file shorter than the buffer leaves the stream in a failed state, so the number of bytes
    // read decides, not the stream.
    const auto gelesen = static_cast<std::size_t>(datei.gcount());
    if (gelesen == 0) return PunktNO;
    std::string_view zeile(anfang, gelesen);
    const auto ende = zeile.find_first_of("\r\n");
    if (ende != std::string_view::npos) zeile = zeile.substr(0, ende);
    return PunktFormat(editor, zeile);
}

bool WordZeichen(std::uint8_t zeichen) {
    switch (zeichen) {
        case 9: case 11: case 13: case 14: case 19: case 21: case 30: return true;
        default: return zeichen >= 32;
    }
}

bool TextZeichen(std::uint8_t zeichen) {
    return zeichen == 9 || zeichen >= 32;
}

std::string TextUmwandeln(char trenner, std::string_view quelle, bool vertikalTrennt, bool wordModus) {
    std::string ziel;
    ziel.reserve(quelle.size() + quelle.size() / 8);
    bool imFeld = false;
    for (std::size_t i = 0; i < quelle.size(); ++i) {
        // Unsigned, because where char is signed the byte 160 would compare as -96 and the tests
        // below would miss it.
        auto b = static_cast<std::uint8_t>(quelle[i]);
        // Comes before the separator test, so that with CR as separator these breaks become CR LF
        // too.
        if (wordModus && (b == 11 || b == 14)) b = 13;
        // Tested before the field state, so a separator inside a field still gives a line end
        // while the field's other characters are dropped.
        if (b == static_cast<std::uint8_t>(trenner) || (vertikalTrennt && b == 11)) {
            ziel += "\r\n";
        } else if (wordModus) {
            if (imFeld) {
                // The first end mark closes the field: the bytes "a", 19, "x", 21, "b" give "ab".
                if (b == 21) imFeld = false;
            } else if (b == 19) {
                imFeld = true;
            } else if (WordZeichen(b)) {
                if (b == 30) b = '-';
                else if (b == 160) b = ' ';
                ziel.push_back(static_cast<char>(b));
            }
        } else if (TextZeichen(b) || (b == 0 && i + 1 == quelle.size())) {
            // In plain mode the other half of a CR LF pair is dropped as a control character, so a
            // pair stays one line end whichever half is the separator. The zero is kept only as
            // the last byte, which preserves a block's closing zero.
            ziel.push_back(static_cast<char>(b));
        }
    }
    return ziel;
}

tFileReturnType ZeilenendenErkennen(std::string_view text) {
    std::size_t paare = 0, nurLf = 0, nurCr = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == CR) {
            if (i + 1 < text.size() && text[i + 1] == LF) {
                ++paare;
                ++i;
            } else {
                ++nurCr;
            }
        } else if (text[i] == LF) {
            ++nurLf;
        }
    }
    // A single CR LF, or one lone end of the other kind, is enough for fr_PC: "a\rb" is fr_Mac,
    // "a\rb\nc" is not.
    if (nurCr > 0 && paare == 0 && nurLf == 0) return fr_Mac;
    if (nurLf > 0 && paare == 0 && nurCr == 0) return fr_Unix;
    return fr_PC;
}

tFileReturnType ZeilenendenLesen(tTextblock& block) {
    // The closing zero is no text: a CR right before it is still a lone CR.
    std::string_view text(block);
    if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    const tFileReturnType form = ZeilenendenErkennen(text);
    // The view in text points into the block and must not be used after this assignment; the form
    // is already known by then.
    if (form == fr_Mac) block = TextUmwandeln(CR, block, false, false);
    else if (form == fr_Unix) block = TextUmwandeln(LF, block, false, false);
    return form;
}

void ZeilenendenSchreiben(std::string& text, tFileReturnType form) {
    if (form != fr_Mac && form != fr_Unix) return;
    const char ende = form == fr_Mac ? CR : LF;
    std::string neu;
    neu.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only complete pairs are replaced; a lone CR or LF is copied as it stands. For fr_Unix
        // "a\r\nb\rc" becomes "a\nb\rc".
        if (text[i] == CR && i + 1 < text.size() && text[i + 1] == LF) {
            neu.push_back(ende);
            ++i;
        } else {
            neu.push_back(text[i]);
        }
    }
    text = std::move(neu);
}

// The search stops at the first line end. If that is CR LF the block stays as it is, even when
// lone ends follow; a text without line ends is not changed either.
void ZeilenendenAngleichen(tTextblock& block) {
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (block[i] == CR) {
            if (i + 1 < block.size() && block[i + 1] == LF) return;
            // A CR as the very last byte has no byte after it and says nothing.
            if (i + 1 < block.size()) block = TextUmwandeln(CR, block, false, false);
            return;
        }
        if (block[i] == LF) {
            block = TextUmwandeln(LF, block, false, false);
            return;
        }
    }
}

}  // namespace km
