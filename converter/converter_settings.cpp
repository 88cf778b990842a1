/*
 * Reads the converter's settings file, lines of key, '=' and value, into the global
 * `KonverterEinstellungen`, and rejects toggle characters that also serve another purpose.
 * `KonverterIniLesen` wraps the parser and, after a successful read, builds the table that
 * `IstSteuerzeichen` looks up, so that lookup answers for the last file read successfully.
 * Failures leave their texts in `IniFehler` and a code in `KonverterErgebnis`: 11 for a file not
 * found or not loaded, 12 for a character conflict, 1 for faulty lines. The initialiser resets
 * this state and registers the reader for the hand-over.
 */
#include "converter/converter_settings.h"

#include <string_view>

#include "base/files/converter_handover.h"
#include "base/text/cp1252_literal.h"
#include "base/files/input_files.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

// The key names in table order; when several occur in a line, the last one wins.
constexpr std::string_view Schluessel[] = {"language",
                                           "source format",
                                           "list chars",
                                           "index char",
                                           "no more links in",
                                           "font",
                                           "toggles",
                                           "ending of words",
                                           "text for link to subchapters",
                                           "text for link to next chapter",
                                           "help subtable start id",
                                           "helptable filename",
                                           "panel id filename",
                                           "extended letters",
                                           "index filter",
                                           "target",
                                           "new file level",
                                           "function for first line",
                                           "function for last line",
                                           "text for first line",
                                           "text for last line",
                                           "title in every file",
                                           "horizontal rule level",
                                           "text for link to main chapter",
                                           "beep",
                                           "pre filename",
                                           "buttons",
                                           "body tags",
                                           "entries for extended index",
                                           "source codepage",
                                           "content level",
                                           "filename appearance",
                                           "default frame",
                                           "file title",
                                           "meta content",
                                           "notes text",
                                           "list indention",
                                           "default font size",
                                           "heading fonts",
                                           "contents creation",
                                           "contents general text",
                                           "keep heading",
                                           "printed listchars",
                                           "footnotes",
                                           "url graphics file",
                                           "graphic path",
                                           "search graphic files",
                                           "filenames",
                                           "contents tree",
                                           "statusbar mouseover",
                                           "statusbar default",
                                           "contents frame",
                                           "contents tags",
                                           "create contents",
                                           "create index",
                                           "winhelp fonts for html heading",
                                           "color correction",
                                           "automatic heading enumeration",
                                           "html default font",
                                           "page icon",
                                           "toggle alternate",
                                           "toggle italic",
                                           "toggle bold",
                                           "toggle underlined",
                                           "toggle red",
                                           "toggle cyan",
                                           "toggle blue",
                                           "toggle strike",
                                           "toggle big",
                                           "toggle small",
                                           "toggle subscript",
                                           "toggle superscript"};

// The twelve toggle keys must stay together at the end of the table, in the order of the positions
// in `Umschaltzeichen`. A key inserted before them moves this index too.
constexpr int ToggleErster = 60;  // index of "toggle alternate"

std::string Klein(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        auto b = static_cast<unsigned char>(c);
        // 0xD7 is the multiplication sign, which has no small form. The length never changes, so a
        // position found in the lowered line is valid in the original line.
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) c = static_cast<char>(b + 32);
    }
    return r;
}

char ZeichenAusWert(const std::string& wert) {
    // A caret with a capital letter names a control code: "^B" gives 'B' - 'A' + 1 = 2. Anything
    // else yields its first character, so "^" alone stands for itself, and an empty value gives
    // '\0'.
    if (wert.size() >= 2 && wert[0] == '^' && wert[1] >= 'A' && wert[1] <= 'Z')
        return static_cast<char>(wert[1] - 'A' + 1);
    return wert.empty() ? '\0' : wert[0];
}

bool IstWortzeichen(char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // The extended letters are taken from the shared settings as they stand at the moment of the
    // call.
    return KonverterEinstellungen.IniDaten.ErweiterteBuchstaben.find(c) != std::string::npos;
}

void IniFehlerMelden(std::int32_t zeile, const std::string& text) {
    KonverterEinstellungen.IniFehler.push_back("Fehler in Ini-Datei Zeile: " + std::to_string(zeile) + " " +
                                               text);
}

bool DateiDa(const std::string& name) {
    return !name.empty() && DateiVorhanden(name);
}

}  // namespace

bool KonverterEinstellungenLesen() {
    auto& k = KonverterEinstellungen;
    auto& d = k.IniDaten;
    // Twelve places, one for each toggle key, with '?' for unused; toggles of an earlier read are
    // thereby dropped.
    d.Umschaltzeichen = "????????????";
    k.IniFehler.clear();
    if (!DateiDa(k.IniDateiname)) {
        // The requested name is kept for the message, because `IniDateiname` is overwritten by the
        // fallback and stays "dforg.ini" if that file exists.
        std::string gesucht = k.IniDateiname;
        k.IniDateiname = "dforg.ini";
        if (!DateiDa(k.IniDateiname)) {
            k.IniFehler.push_back("Ini-Datei " + gesucht + " nicht gefunden.");
            k.KonverterErgebnis = 11;
            return false;
        }
    }
    std::string inhalt;
    if (!DateiInSpeicherLaden(DateinameSchreibweiseFinden(k.IniDateiname), inhalt)) {
        k.IniFehler.push_back("Ini-Datei " + k.IniDateiname + " nicht gefunden.");
        k.KonverterErgebnis = 11;
        return false;
    }

    bool zeilenfehler = false;
    std::int32_t nummer = 0;
    std::size_t pos = 0;
    while (pos < inhalt.size()) {
        std::size_t ende = inhalt.find_first_of("\r\n", pos);
        if (ende == std::string::npos) ende = inhalt.size();
        std::string zeile = inhalt.substr(pos, ende - pos);
        pos = ende;
        // CR LF, a lone CR and a lone LF each end one line. Blank lines are counted as well, so
        // the number in a message is the line's place in the file.
        if (pos < inhalt.size() && inhalt[pos] == '\r') ++pos;
        if (pos < inhalt.size() && inhalt[pos] == '\n') ++pos;
        ++nummer;
        if (zeile.empty() || zeile[0] == '[' || zeile[0] == ';' || zeile[0] == '/' || zeile[0] == 26)
            continue;
        // Cuts at the first double slash wherever it stands, so a value cannot contain one.
        if (auto c = zeile.find("//"); c != std::string::npos) zeile.erase(c);
        std::string klein = Klein(zeile);
        auto gleich = klein.find('=');
        int treffer = -1;
        for (int i = 0; i < static_cast<int>(std::size(Schluessel)); ++i) {
            auto p = klein.find(Schluessel[static_cast<std::size_t>(i)]);
            // The key has to begin before the '='. Overwriting earlier hits lets the longer key
            // win: "default font size=3" matches "font" at index 5 and then "default font size" at
            // 37. A line without '=' gets no hit, which is why `gleich` can be used freely below.
            if (p != std::string::npos && gleich != std::string::npos && p < gleich) treffer = i;
        }
        if (treffer < 0) {
            IniFehlerMelden(nummer, "unbekannter Schalter");
            zeilenfehler = true;
            continue;
        }
        std::size_t w = gleich + 1;
        while (w < zeile.size() && zeile[w] == ' ') ++w;
        // Taken from the original line, not the lowered one, as the case of a toggle or list
        // character matters. Only leading blanks are skipped; trailing ones belong to the value
        // and count towards its length.
        std::string wert = zeile.substr(w);
        std::string_view schluessel = Schluessel[static_cast<std::size_t>(treffer)];
        if (schluessel == "language") {
            if (klein.find("engl") != std::string::npos)
                d.Sprache = tLanguage::tLngDefault;
            else if (klein.find("germ") != std::string::npos)
                d.Sprache = tLanguage::tLngGerman;
            else {
                IniFehlerMelden(nummer, "unbekannte Sprache");
                zeilenfehler = true;
            }
            // An optional extra word on the language line; its absence switches the flag off and
            // is no error.
            d.PascalHilfetabellen = klein.find("pascal") != std::string::npos;
        } else if (schluessel == "list chars") {
            d.Listenzeichen = wert;
        } else if (schluessel == "index char") {
            k.Indexzeichen = wert.empty() ? '\0' : wert[0];
            // '\0' means that no index character is set. A letter or digit is refused, since it
            // could not be told from ordinary text.
            if (k.Indexzeichen != '\0' && IstWortzeichen(k.Indexzeichen)) {
                IniFehlerMelden(nummer, std::string("keine Buchstaben für Sonderzeichen"_cp));
                zeilenfehler = true;
            }
        } else if (schluessel == "toggles") {
            d.Umschaltzeichen = wert;
            // A wrong length is reported but the value is stored all the same; reading goes on so
            // that one pass collects the errors of all lines.
            if (wert.size() != 12) {
                IniFehlerMelden(nummer, "falsche Anzahl Sonderzeichen");
                zeilenfehler = true;
            }
        } else if (schluessel == "extended letters") {
            d.ErweiterteBuchstaben = wert;
        } else if (treffer >= ToggleErster) {
            // "toggle bold=^B" has index 62, so position 62 - 60 = 2 receives code 2. A later
            // "toggles" line replaces the whole string, including single toggles set above it.
            std::size_t stelle = static_cast<std::size_t>(treffer - ToggleErster);
            // A "toggles" value that was too short is filled up with unused places so that the
            // position exists.
            if (d.Umschaltzeichen.size() < 12) d.Umschaltzeichen.resize(12, '?');
            if (stelle < d.Umschaltzeichen.size()) d.Umschaltzeichen[stelle] = ZeichenAusWert(wert);
        }
        // Every other key serves the conversion itself.
    }

    // '?' is exempt because it fills the unused places; otherwise a '?' among the list characters
    // would conflict with every unused toggle.
    auto toggle = [&](char c) { return c != '?' && d.Umschaltzeichen.find(c) != std::string::npos; };
    // Returns false so that the checks below can hand its result straight on. They run before the
    // line errors are judged, so a conflict yields code 12 even when lines were faulty too.
    auto konflikt = [&](char c, const char* wo) {
        k.IniFehler.push_back(std::string("Das Zeichen \"") + c +
                              "\" kommt in der Ini-Datei unerlaubterweise sowohl unter \"toggles\"\r\n" + wo);
        k.KonverterErgebnis = 12;
        return false;
    };
    for (char c : d.ErweiterteBuchstaben)
        if (toggle(c)) return konflikt(c, "als auch unter \"extended letters\" vor.");
    for (char c : d.Listenzeichen)
        if (toggle(c)) return konflikt(c, "als auch unter \"list chars\" vor.");
    if (k.Indexzeichen != '\0' && toggle(k.Indexzeichen))
        return konflikt(k.Indexzeichen, "als auch als \"index char\" vor.");
    if (zeilenfehler) {
        k.KonverterErgebnis = 1;
        return false;
    }
    return true;
}

bool KonverterIniLesen(const std::string& inidatei) {
    auto& k = KonverterEinstellungen;
    k.IniDateiname = inidatei.substr(0, 255);
    // On failure the control characters and their table keep the state of the previous successful
    // read.
    if (!KonverterEinstellungenLesen()) return false;
    k.Steuerzeichen = k.IniDaten.Umschaltzeichen.substr(0, 20);
    // Cleared first, or characters of a file read earlier would still count as control characters.
    k.Steuerzeichentabelle.fill(false);
    // '?' marks an unused toggle position, not a control character.
    for (char c : k.Steuerzeichen)
        if (c != '?') k.Steuerzeichentabelle[static_cast<unsigned char>(c)] = true;
    return true;
}

bool IstSteuerzeichen(char c) {
    // The cast keeps the index within 0 to 255; a signed char above 127 would otherwise index
    // below the table.
    return KonverterEinstellungen.Steuerzeichentabelle[static_cast<unsigned char>(c)];
}

namespace {

// What the hand-over of script output asks of the converter.
tKonverterEinstellungen FuerUebergabeLesen(const std::string& inidatei) {
    tKonverterEinstellungen e;
    // This read also replaces the shared converter settings. If it fails, the caller gets
    // `gelesen` false and the remaining fields at their defaults.
    e.gelesen = KonverterIniLesen(inidatei);
    if (e.gelesen) {
        for (char c : KonverterEinstellungen.Steuerzeichen)
            if (c != '?') e.Steuerzeichen.push_back(c);
        e.Markierung = KonverterEinstellungen.Indexzeichen;
    }
    return e;
}

}  // namespace

void KonverterEinstellungenInitialisieren() {
    KonverterEinstellungen = tKonverterEinstellungsstand{};
    // The pointer makes the reader callable from outside, although the function itself is local to
    // this source.
    KonverterIniLeser = &FuerUebergabeLesen;
}


}  // namespace km
