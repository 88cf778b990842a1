/*
 * Converts text files into a simple HTML page or an RTF text. DateienKonvertieren resolves
 * wildcards, DateiKonvertieren loads one file and picks the writer by the target's name, and both
 * writers bring line ends to CR LF, then walk the text character by character with flags for the
 * open formats. The result is built in memory before it goes to the file. The codes to look for
 * come from the global HtmlRtf; a failed open or close sets Ausgabe.AusgabeFehlgeschlagen, reports
 * the file and returns false.
 */
#include "base/files/html_rtf.h"

#include <fnmatch.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/frontend.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

// The character is unsigned because entries reach above 127, where a plain char can be negative
// and would not match.
struct tEntitaet {
    unsigned char zeichen;
    const char* name;
};

// The named HTML 4 entities written for characters of the internal code page.
constexpr tEntitaet Entitaeten[] = {
    {'&', "&amp;"},     {'<', "&lt;"},      {'>', "&gt;"},      {0xA1, "&iexcl;"},  {0xA3, "&pound;"},
    {0xA9, "&copy;"},   {0xAE, "&reg;"},    {0xB0, "&deg;"},    {0xB1, "&plusmn;"}, {0xB2, "&sup2;"},
    {0xB3, "&sup3;"},   {0xB5, "&micro;"},  {0xB7, "&middot;"}, {0xB9, "&sup1;"},   {0xBC, "&frac14;"},
    {0xBD, "&frac12;"}, {0xBE, "&frac34;"}, {0xBF, "&iquest;"}, {0xC1, "&Aacute;"}, {0xC4, "&Auml;"},
    {0xC5, "&Aring;"},  {0xC6, "&AElig;"},  {0xC7, "&Ccedil;"}, {0xC9, "&Eacute;"}, {0xD1, "&Ntilde;"},
    {0xD5, "&Otilde;"}, {0xD6, "&Ouml;"},   {0xD8, "&Oslash;"}, {0xDA, "&Uacute;"}, {0xDB, "&Ucirc;"},
    {0xDC, "&Uuml;"},   {0xDF, "&szlig;"},  {0xE0, "&agrave;"}, {0xE1, "&aacute;"}, {0xE2, "&acirc;"},
    {0xE4, "&auml;"},   {0xE5, "&aring;"},  {0xE6, "&aelig;"},  {0xE7, "&ccedil;"}, {0xE8, "&egrave;"},
    {0xE9, "&eacute;"}, {0xEA, "&ecirc;"},  {0xEB, "&euml;"},   {0xEC, "&igrave;"}, {0xED, "&iacute;"},
    {0xEE, "&icirc;"},  {0xEF, "&iuml;"},   {0xF1, "&ntilde;"}, {0xF2, "&ograve;"}, {0xF3, "&oacute;"},
    {0xF4, "&ocirc;"},  {0xF5, "&otilde;"}, {0xF6, "&ouml;"},   {0xF8, "&oslash;"}, {0xF9, "&ugrave;"},
    {0xFA, "&uacute;"}, {0xFB, "&ucirc;"},  {0xFC, "&uuml;"},   {0xFF, "&yuml;"},
};

// HTML elements of the formatting codes; the last three have no element of their own
// in running text ("tt" is the typewriter face).
constexpr const char* HtmlTags[8] = {"sub", "sup", "b", "u", "i", "tt", nullptr, nullptr};

// Without a front end the message is dropped, so callers also signal a failure through their
// return value.
void Zeile(const std::string& text, bool fehler) {
    if (Bildschirm) Bildschirm->ZeileZeigen(text, fehler);
}

// Index of the formatting code that matches at position i, or -1. A two-character
// code matches at its second character when its first stands just before.
int FormatcodeBei(const std::string& t, std::size_t i, std::initializer_list<int> reihenfolge) {
    // The first match in the given order wins, so the caller's list sets the priority when two
    // codes share a character.
    for (int k : reihenfolge) {
        const std::string& code = HtmlRtf.Formatcodes[static_cast<std::size_t>(k)];
        if (code.size() == 1) {
            if (t[i] == code[0]) return k;
        } else if (code.size() == 2) {
            if (i > 0 && t[i] == code[1] && t[i - 1] == code[0]) return k;
        }
    }
    return -1;
}

// Both writers find their line ends by CR LF. A source written with LF or CR alone
// (a script output with Unix or Mac line ends, a file edited elsewhere) gets CR LF
// first, so its lines still end paragraphs and headings, and a dot line does not
// swallow the rest of the text.
std::string MitCrLf(const std::string& text) {
    std::string s;
    s.reserve(text.size() + text.size() / 16 + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            s += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            s += "\r\n";
        } else {
            s.push_back(c);
        }
    }
    return s;
}

}  // namespace

std::string HtmlEntitaetenErsetzen(char c) {
    auto b = static_cast<unsigned char>(c);
    for (const auto& e : Entitaeten)
        if (e.zeichen == b) return e.name;
    return {};
}

// The start of a line decides its kind: "..<" begins a raw line, another '.' a dot line, and
// everything else is text that ends in a br tag. The flags carry the kind through the loop until
// the line end clears them.
bool HtmlSeiteSchreiben(const std::string& ziel, const std::string& quelltext) {
    const std::string text = MitCrLf(quelltext);
    tSichereDatei datei;
    if (!datei.Oeffnen(DateinameZuUtf8(ziel))) {
        Ausgabe.AusgabeFehlgeschlagen = true;
        Zeile("Datei " + ziel + std::string(" kann nicht zum Schreiben geöffnet werden."_cp), true);
        return false;
    }
    std::string aus = "<HTML>\r\n";
    int zaehler[7] = {0, 0, 0, 0, 0, 0, 0};
    int offeneUeberschrift = 0;
    bool aktiv[8] = {};
    bool punktzeile = false;
    bool rohzeile = false;
    char vorher = '\n';
    // Closes the formats and the heading a line left open, inner elements first.
    auto zeileBeenden = [&] {
        for (int f = 5; f >= 0; --f)
            if (aktiv[f]) {
                aktiv[f] = false;
                if (HtmlTags[f]) aus += std::string("</") + HtmlTags[f] + ">";
            }
        if (offeneUeberschrift > 0) {
            aus += "</h" + std::to_string(offeneUeberschrift) + ">";
            offeneUeberschrift = 0;
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (vorher == '\n' && c == '.') {
            // "..<hr>" becomes "<hr>" without a br tag. In such a line only the angle brackets
            // bypass the entity table; format codes and other characters are treated as usual.
            if (i + 1 < text.size() && text[i + 1] == '.' && i + 2 < text.size() && text[i + 2] == '<') {
                rohzeile = true;
                ++i;  // both dots go
                vorher = text[i];
                continue;
            }
            punktzeile = true;
            // The heading's text is the next line: the dot line writes only the opening tag and
            // the number, and the CR of the following line closes the heading. ".1" followed by
            // "Titel" gives "<h1>1. Titel</h1>".
            if (i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '6') {
                int n = text[i + 1] - '0';
                ++zaehler[n];
                // Deeper counters restart below a new heading: levels 1, 2, 2, 1 are numbered 1.,
                // 1.1., 1.2. and 2.
                for (int k = n + 1; k <= 6; ++k) zaehler[k] = 0;
                aus += "<h" + std::to_string(n) + ">";
                for (int k = 1; k <= n; ++k) aus += std::to_string(zaehler[k]) + ".";
                aus += " ";
                offeneUeberschrift = n;
            }
            vorher = c;
            continue;
        }
        vorher = c;
        // Skips the rest of the dot line including its CR LF, so it leaves no br tag and does not
        // close the heading just opened. vorher is updated above, which lets the next line be seen
        // as a line start.
        if (punktzeile) {
            if (c == '\n') punktzeile = false;
            continue;
        }
        // Codes are tested before line ends and entities, so a character defined as a code
        // switches its format and is not written as text.
        int k = FormatcodeBei(text, i, {0, 1, 2, 3, 4, 5, 6, 7});
        if (k >= 0) {
            aktiv[k] = !aktiv[k];
            if (HtmlTags[k]) aus += std::string(aktiv[k] ? "<" : "</") + HtmlTags[k] + ">";
            continue;
        }
        if (c == '\r') {
            // Formats end with their line. The LF that follows the CR is copied as ordinary text.
            zeileBeenden();
            if (!rohzeile) aus += "<br>";
            aus += '\r';
            rohzeile = false;
            continue;
        }
        if (rohzeile && (c == '<' || c == '>')) {
            aus += c;
            continue;
        }
        std::string e = HtmlEntitaetenErsetzen(c);
        if (e.empty())
            aus += c;
        else
            aus += e;
    }
    // A last line without line end leaves nothing open in the page either.
    zeileBeenden();
    aus += "</HTML>\r\n";
    datei.Schreiben(aus);
    if (!datei.Schliessen()) {
        Ausgabe.AusgabeFehlgeschlagen = true;
        Zeile("Datei " + ziel + " kann nicht geschrieben werden.", true);
        return false;
    }
    return true;
}

// Dot lines, headings included, are left out, and the line end of any other line ends a paragraph.
// Bytes above 127 go out unchanged under the ansi header.
std::string RtfErzeugen(const std::string& quelltext) {
    const std::string text = MitCrLf(quelltext);
    std::string aus = "{\\rtf1\\ansi\\pard\\plain ";
    aus.reserve(text.size() * 2 + 64);
    bool fett = false, unter = false, kursiv = false, hoch = false, tief = false;
    std::size_t spalte = 1;
    bool punktzeile = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // MitCrLf has put a CR before each LF: the CR does the work of the line end, the LF only
        // resets the column.
        if (c == '\n') {
            spalte = 1;
            continue;
        }
        if (spalte == 1 && c == '.') punktzeile = true;
        ++spalte;
        if (c == '\r') {
            if (!punktzeile) {
                aus += "\\par\\pard ";
                fett = unter = kursiv = hoch = tief = false;
            }
            punktzeile = false;
            continue;
        }
        if (punktzeile) continue;
        // Character 2 switches bold by itself, ahead of the table and without a look at
        // Formatcodes.
        if (c == 2) {
            fett = !fett;
            aus += fett ? "\\b " : "\\b0 ";
            continue;
        }
        int k = FormatcodeBei(text, i, {3, 4, 1, 0, 7, 6});
        // Each continue moves on to the next character of the outer loop; only the default case
        // leaves the switch and writes the character.
        switch (k) {
            case Formatcode::Unterstreichen:
                unter = !unter;
                aus += unter ? "\\ul " : "\\ul0 ";
                continue;
            case Formatcode::Kursiv:
                kursiv = !kursiv;
                aus += kursiv ? "\\i " : "\\i0 ";
                continue;
            case Formatcode::Hochgestellt:
                hoch = !hoch;
                aus += hoch ? "\\super " : "\\nosupersub ";
                continue;
            case Formatcode::Tiefgestellt:
                tief = !tief;
                aus += tief ? "\\sub " : "\\nosupersub ";
                continue;
            // Alignment belongs to the paragraph and is not toggled; the \pard written at the line
            // end takes it back.
            case Formatcode::Rechtsbuendig:
                aus += "\\qr ";
                continue;
            case Formatcode::Zentriert:
                aus += "\\qc ";
                continue;
            default:
                break;
        }
        // Text is data: the three characters RTF reads as syntax are escaped.
        if (c == '\\' || c == '{' || c == '}') aus += '\\';
        aus += c;
    }
    aus += "}";
    return aus;
}

bool RtfDateiSchreiben(const std::string& ziel, const std::string& text) {
    tSichereDatei datei;
    if (!datei.Oeffnen(DateinameZuUtf8(ziel))) {
        Ausgabe.AusgabeFehlgeschlagen = true;
        Zeile("Datei " + ziel + std::string(" kann nicht zum Schreiben geöffnet werden."_cp), true);
        return false;
    }
    datei.Schreiben(RtfErzeugen(text));
    if (!datei.Schliessen()) {
        Ausgabe.AusgabeFehlgeschlagen = true;
        Zeile("Datei " + ziel + " kann nicht geschrieben werden.", true);
        return false;
    }
    return true;
}

bool DateiKonvertieren(const std::string& quelle, const std::string& ziel) {
    Zeile("Konvertiere " + NurDateiname(quelle) + " nach " + NurDateiname(ziel), false);
    std::string inhalt;
    // An empty source is refused like an unreadable one, before the target is opened, so an
    // existing target is not touched.
    if (!DateiInSpeicherLaden(quelle, inhalt) || inhalt.empty()) return false;
    // Covers .htm and .html in upper or lower case; other target names give RTF.
    if (InGrossbuchstaben(ziel).find(".HTM") != std::string::npos) return HtmlSeiteSchreiben(ziel, inhalt);
    return RtfDateiSchreiben(ziel, inhalt);
}

bool DateienKonvertieren(const std::string& quelle, const std::string& ziel) {
    std::string qv = NurVerzeichnis(quelle);
    if (!qv.empty()) qv += "/";
    std::string zv = NurVerzeichnis(ziel);
    if (!zv.empty()) zv += "/";
    if (ziel.find_first_of("*?") == std::string::npos) return DateiKonvertieren(quelle, ziel);
    auto punkt = ziel.rfind('.');
    if (punkt == std::string::npos) return false;
    std::string endung = ziel.substr(punkt + 1);

    // The matches in the order the directory lists them.
    std::vector<std::string> treffer;
    // The names are collected before the first conversion, so files written into the same
    // directory cannot turn up as matches.
    tDateisuche suche;
    if (DateisucheAnfangen(quelle, Dateiattribut::Alle, suche) == 0) {
        do {
            if (!(suche.Attribute & Dateiattribut::Verzeichnis)) treffer.push_back(suche.Name);
        } while (DateisucheWeiter(suche) == 0 && treffer.size() < 100000);
    }
    DateisucheBeenden(suche);
    if (treffer.empty()) {
        Zeile("Hinweis: Keine Dateien " + quelle + " zum Konvertieren gefunden.", false);
        return true;
    }
    // The source and target directories are put in front of each name again. The first failure
    // ends the run; files already converted stay.
    for (const auto& name : treffer)
        if (!DateiKonvertieren(qv + name, zv + EndungErsetzen(name, endung))) return false;
    return true;
}

// Leaves all format codes empty, and FormatcodeBei never matches an empty code.
void HtmlRtfInitialisieren() {
    HtmlRtf = tHtmlRtf{};
}


}  // namespace km
