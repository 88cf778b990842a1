/*
 * Fills the button table from settings text, reads picture sizes from BMP and GIF headers, and
 * writes picture references in the markup of the active target. The functions of a button line
 * have to be read before its texts, because ButtontexteLesen compares its word count with the
 * kinds already stored in the shared Buttons. For a size, up to 2048 bytes of the file go to a
 * header reader, whose verdict decides between the scaled size, the default of 300 and a message.
 */
#include "converter/writers/pictures.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "converter/run/auto_links.h"
#include "converter/run/messages.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/writers/characters.h"

namespace km {

namespace {

constexpr std::uint16_t Unbekannt = 300;

// The words of the last BefehlszeileZerlegen, at most 15; the rest is reported.
std::vector<std::string> Buttonwoerter(const std::string& text) {
    BefehlszeileZerlegen(text);
    std::vector<std::string> r;
    // BefehlszeileZerlegen leaves its words in the shared KonverterSchalter, counted from 1; an
    // empty word ends the list early.
    for (std::int32_t i = 1; i <= KonverterSchalter.WortAnzahl; ++i) {
        const std::string& w = KonverterSchalter.Wortliste[static_cast<std::size_t>(i)];
        if (w.empty()) break;
        if (r.size() >= ButtonsJeZeile) {
            KonverterMeldung(std::string("Mehr als 15 Buttons in einer Zeile, übergangen: "_cp) + w,
                             "More than 15 buttons in one line, ignored: " + w, true);
            continue;
        }
        r.push_back(w);
    }
    return r;
}

// Low byte first: 0x20, 0x03 gives 0x0320 = 800. The caller must have checked that stelle + 1 lies
// inside the buffer.
std::uint16_t Wort16(const std::vector<unsigned char>& b, std::size_t stelle) {
    return static_cast<std::uint16_t>(b[stelle] | (b[stelle + 1] << 8));
}

// Reads the start of a picture file; false when it cannot be opened.
bool Dateianfang(const std::string& name, std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(DateinameZuUtf8(name).c_str(), "rb");
    if (f == nullptr) return false;
    bytes.resize(2048);
    // Shrinks the buffer to the bytes actually read, so size() tells the header readers how far
    // they may look; an empty file leaves 0 and counts as too short.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return true;
}

// Unbekannt quietly keeps the default size, while ZuKurz is reported as a truncated file.
enum class tKopf { Gelesen, Unbekannt, ZuKurz };

tKopf BmpLesen(const std::vector<unsigned char>& b, std::uint16_t& breite, std::uint16_t& hoehe) {
    if (b.size() < 2) return tKopf::ZuKurz;
    const std::uint16_t w0 = Wort16(b, 0);
    if (w0 == 0) {
        if (b.size() < 6) return tKopf::ZuKurz;
        breite = Wort16(b, 2);
        hoehe = Wort16(b, 4);
        return tKopf::Gelesen;
    }
    // 19778 is 0x4D42, the letters BM read low byte first.
    if (w0 != 19778) return tKopf::Unbekannt;
    if (b.size() < 24) return tKopf::ZuKurz;
    breite = static_cast<std::uint16_t>(Wort16(b, 16) * 256 + Wort16(b, 18));
    hoehe = static_cast<std::uint16_t>(Wort16(b, 20) * 256 + Wort16(b, 22));
    // A height stored as negative for top-down rows, such as -100, arrives here as 65436 and is
    // replaced by the width.
    if (hoehe < 2 || hoehe > 8000) hoehe = breite;
    return tKopf::Gelesen;
}

tKopf GifLesen(const std::vector<unsigned char>& b, std::uint16_t& breite, std::uint16_t& hoehe) {
    std::size_t p = 10;
    if (b.size() < p + 3) return tKopf::ZuKurz;
    const unsigned char flags = b[p];
    p += 3;
    // The colour table holds 3 bytes for each of 2^(n+1) colours, n being the low three flag bits:
    // n = 7 gives 768 bytes and moves p from 13 to 781.
    if (flags & 0x80) p += 3u * (1u << ((flags & 7) + 1));
    if (b.size() < p + 3) return tKopf::ZuKurz;
    // Skips a graphic control extension: the three bytes compared here, four of data and a
    // terminator.
    if (b[p] == 33 && b[p + 1] == 249 && b[p + 2] == 4) p += 3 + 5;
    // Passes the image separator and the two-byte left and top positions, leaving p at the width.
    p += 3 + 2;
    if (b.size() < p + 4) return tKopf::ZuKurz;
    breite = Wort16(b, p);
    hoehe = Wort16(b, p + 2);
    return tKopf::Gelesen;
}

}  // namespace

void ButtontabelleLeeren() {
    for (auto& zeile : Buttons.Buttontabelle)
        for (auto& b : zeile) b = tButtoneintrag{};
    Buttons.HoechsteButtonart = 7;
}

// Fixed names get their own kind, other words count up from 8: "back foo homef bar" yields 1, 8,
// 6, 9 and leaves HoechsteButtonart at 9. Entries past the last word keep what they held.
void ButtonfunktionenLesen(int zeile, const std::string& text) {
    if (zeile < 0 || zeile > 1) return;
    auto& z = Buttons.Buttontabelle[static_cast<std::size_t>(zeile)];
    const auto woerter = Buttonwoerter(KleinKopie(text));
    Buttons.HoechsteButtonart = 7;
    std::uint8_t naechste = 8;
    for (std::size_t i = 0; i < woerter.size(); ++i) {
        tButtoneintrag& b = z[i + 1];
        b.Funktion = woerter[i].substr(0, 20);
        b.BildKopiert = false;
        const std::string& f = b.Funktion;
        if (f == "back")
            b.Art = 1;
        else if (f == "forward")
            b.Art = 2;
        else if (f == "content")
            b.Art = 3;
        else if (f == "index")
            b.Art = 4;
        else if (f == "homef")
            b.Art = 6;
        else if (f == "max")
            b.Art = 7;
        else {
            b.Art = naechste;
            Buttons.HoechsteButtonart = naechste++;
        }
        // The flag is set here but not taken back; ButtonsInitialisieren clears it.
        if (b.Art == 6 && IniDaten.InhaltRahmen != IniDaten.StandardRahmen && IniDaten.StandardRahmen != "_top")
            Buttons.Rahmenmodus = true;
    }
}

void ButtontexteLesen(int zeile, const std::string& text) {
    if (zeile < 0 || zeile > 1) return;
    auto& z = Buttons.Buttontabelle[static_cast<std::size_t>(zeile)];
    const auto woerter = Buttonwoerter(text);
    for (std::size_t i = 0; i < woerter.size(); ++i) z[i + 1].Text = woerter[i].substr(0, 30);
    const std::size_t n = woerter.size();
    if (n < 1) return;
    // Looking around the last text is enough: with three functions and two texts, entry 3 has a
    // kind but no text; with the numbers swapped, entry 3 has a text but kind 0. The bound keeps n
    // + 1 inside the table.
    const bool mehrFunktionen = n + 1 <= ButtonsJeZeile && z[n + 1].Art != 0 && z[n + 1].Text.empty();
    const bool mehrTexte = !z[n].Text.empty() && z[n].Art == 0;
    if (mehrFunktionen || mehrTexte)
        KonverterMeldung(
            "Bei erste/letzte Zeile (Text/function for first/last line) weicht die Anzahl von Funktionen und Text voneinander abh.",
            "The number of items differs between Text and function for first/last line.", true);
}

void BildgroesseErmitteln(const std::string& name, std::uint16_t& breite, std::uint16_t& hoehe) {
    breite = hoehe = Unbekannt;
    const std::string gross = InGrossbuchstabenKopie(name);
    const bool bmp = gross.find(".BMP") != std::string::npos;
    const bool gif = !bmp && gross.find(".GIF") != std::string::npos;
    if (!bmp && !gif) return;
    std::vector<unsigned char> bytes;
    if (!Dateianfang(name, bytes)) return;
    std::uint16_t w = 0, h = 0;
    const tKopf kopf = bmp ? BmpLesen(bytes, w, h) : GifLesen(bytes, w, h);
    if (kopf == tKopf::Gelesen) {
        // Ten times the pixels; a picture wider than 6553 pixels keeps the largest size.
        breite = static_cast<std::uint16_t>(std::min(w * 10, 65535));
        hoehe = static_cast<std::uint16_t>(std::min(h * 10, 65535));
    } else if (kopf == tKopf::ZuKurz) {
        KonverterMeldung("Grafikdatei " + name + std::string(" ist unvollständig"_cp),
                         "graphics file " + name + " is truncated", true);
    }
}

void BildEinfuegen(const std::string& name) {
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    if (z.Html) {
        d.Schreiben("<img align=bottom src=\"" + HtmlAttributText(DateinameFormen(name)) + "\">");
    } else if (z.Ipf) {
        d.Schreiben(":artwork runin name='" + name + "'.");
    } else if (z.Winhelp3 || z.Winhelp4) {
        // The escaped braces reach the help compiler as {bmc name}.
        d.Schreiben(" \\{bmc " + name + "\\}");
    } else if (z.RtfText) {
        std::uint16_t w = 0, h = 0;
        BildgroesseErmitteln(name, w, h);
        // This group stays open until the single brace written last.
        d.Schreiben("{\\*\\flyinpara\\pard\\plain\\absw" + std::to_string(w) + "\\absh" + std::to_string(h));
        d.Schreiben("{\\*\\flymaincnt0}{{\\field{\\*\\fldinst{\\\\import " + name + "}}}}");
        d.Schreiben("\\pard");
        d.Schreiben("}");
    }
}

char Siebenbitzeichen(char c) {
    return static_cast<char>(static_cast<unsigned char>(c) & 0x7F);
}

bool IstDezimalziffer(char c) {
    return c >= '0' && c <= '9';
}

// Expects a character that IstDezimalziffer accepts: '7' gives 55 - 48 = 7, while '/' would wrap
// to 255.
std::uint8_t Ziffernwert(char c) {
    return static_cast<std::uint8_t>(static_cast<unsigned char>(c) - '0');
}

// Replaces the whole state, frame mode included, then marks the lower-case vowels by byte value;
// capitals and umlauts stay false.
void ButtonsInitialisieren() {
    Buttons = tButtonstand{};
    for (char v : {'a', 'e', 'i', 'o', 'u', 'y'}) Buttons.Vokale[static_cast<unsigned char>(v)] = true;
}

}  // namespace km
