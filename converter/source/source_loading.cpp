/*
 * Loads the named sources, with whatever their .FI lines pull in, into the one buffer
 * Quelle.Quellpuffer and hands it out character by character through Lesepos. QuelleLaden comes
 * first: it empties the buffer, walks Quellliste, reads each file recursively and then writes the
 * structure file from the tree built on the way. SonderzeichenVorbereiten works on the loaded
 * buffer, picking codes that do not occur in it and replacing toggle characters in place, so it
 * belongs between loading and reading. A failed load returns false and leaves a code in
 * KonverterLauf.KonverterErgebnis.
 */
#include "converter/source/source_loading.h"

#include <sys/stat.h>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "converter/run/messages.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/writers/fonts.h"

namespace km {

namespace {

// Every line end becomes CR LF, so that LF-only and CR-only files read like the
// others and a lone CR never takes the following byte for its LF.
std::string ZeilenendenVereinheitlichen(const std::string& roh) {
    std::string r;
    r.reserve(roh.size() + roh.size() / 16 + 2);
    for (std::size_t i = 0; i < roh.size(); ++i) {
        const char c = roh[i];
        if (c == '\r') {
            r += "\r\n";
            // Takes the LF of a CR LF pair along with its CR; without this the pair would count as
            // two line ends. CR CR LF still gives two.
            if (i + 1 < roh.size() && roh[i + 1] == '\n') ++i;
        } else if (c == '\n' && !(i > 0 && static_cast<unsigned char>(roh[i - 1]) == 0x8D)) {
            // (a star4 soft line end, 0x8D LF, is no line end)
            r += "\r\n";
        } else {
            r += c;
        }
    }
    return r;
}

// Matches .FI in either case with at least one character after it, so a bare ".FI" is ordinary
// text. The fourth character is not tested: ".FIa.txt" includes a.txt just as ".FI a.txt" does.
bool IstIncludeZeile(const std::string& zeile) {
    return zeile.size() > 3 && zeile[0] == '.' && (zeile[1] == 'F' || zeile[1] == 'f') &&
           (zeile[2] == 'I' || zeile[2] == 'i');
}

// Reads one file (and its includes) into the buffer; the entry of the include tree
// is given by the caller.
bool QuelldateiEinlesen(const std::string& name, tQuelldatei& eintrag) {
    auto& q = Quelle;
    // A source named in Quellliste is level 1, so level 30 still loads and level 31 fails. The
    // limit also ends the recursion of a file that includes itself.
    if (++q.Verschachtelung > MaxVerschachtelung) {
        KonverterMeldung(std::string("Mehr als 30 verschachtelte .FI Aufrufe sind nicht zulässig!"_cp),
                         "More than 30 nested .FI commands are not allowed!", true);
        KonverterLauf.KonverterErgebnis = 11;
        --q.Verschachtelung;
        return false;
    }
    std::string roh;
    if (!DateiLesbar(name) || !DateiInSpeicherLaden(name, roh)) {
        KonverterMeldung("Quelldatei \"" + name + std::string("\" nicht gefunden oder schon geöffnet."_cp),
                         "Source file \"" + name + "\" not found or open.", true);
        KonverterLauf.KonverterErgebnis = 11;
        --q.Verschachtelung;
        return false;
    }
    const std::string inhalt = ZeilenendenVereinheitlichen(roh);
    std::string zeile;
    for (std::size_t i = 0; i < inhalt.size(); ++i) {
        const char c = inhalt[i];
        q.Quellpuffer += c;
        if (c != '\n') {
            // Only this copy, used for the include test, is cut; the buffer receives the full
            // line.
            if (zeile.size() < 256) zeile += c;  // 255 characters and the CR
            continue;
        }
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        ++q.Zeilenzaehler;
        if (IstIncludeZeile(zeile)) {
            std::string include = zeile.substr(3);
            std::size_t a = include.find_first_not_of(' ');
            include = a == std::string::npos ? std::string() : include.substr(a);
            auto kind = std::make_unique<tQuelldatei>();
            kind->Dateiname = include;
            kind->ErsteZeile = q.Zeilenzaehler;
            // Taken before the move: the pointer changes owner, but the object stays where it is,
            // so the reference holds during the recursive call.
            tQuelldatei& k = *kind;
            eintrag.Includes.push_back(std::move(kind));
            if (!QuelldateiEinlesen(include, k)) {
                // The failed call has already taken back its own level; this takes back the
                // caller's.
                --q.Verschachtelung;
                return false;
            }
        }
        zeile.clear();
    }
    // Closes a last line that has no line end, so that the text that follows in the buffer starts
    // on a line of its own.
    q.Quellpuffer += "\r\n";
    eintrag.LetzteZeile = q.Zeilenzaehler;
    --q.Verschachtelung;
    return true;
}

// Writes an entry before its includes, three spaces deeper per level: depth 1 has no indent, and
// an include at depth 2 gives "   a.txt 5-8".
void StrukturZeilen(const tQuelldatei& d, int tiefe, std::string& aus) {
    for (int i = 1; i < tiefe; ++i) aus += "   ";
    aus += d.Dateiname + " " + std::to_string(d.ErsteZeile) + "-" + std::to_string(d.LetzteZeile) + "\r\n";
    for (const auto& k : d.Includes) StrukturZeilen(*k, tiefe + 1, aus);
}

// The structure file goes beside the first source, where the run's other outputs go.
void StrukturdateiSchreiben() {
    std::string aus;
    for (const auto& d : Quelle.Quellliste) StrukturZeilen(*d, 1, aus);
    const std::string name = KonverterNamen.Projektverzeichnis + "/struktur.txt";
    tSichereDatei datei;
    if (datei.Oeffnen(DateinameZuUtf8(name))) {
        datei.Schreiben(aus);
        // The name is recorded only after a successful close. A structure file that cannot be
        // written does not make loading fail.
        if (datei.Schliessen()) Quelle.Strukturdatei = name;
    }
}

}  // namespace

// Cuts the name at the first " /", so "a.txt /X" tests a.txt. Folders and other non-regular files
// are refused, and opening the file proves the right to read it. GefundeneDateigroesse changes
// only on success.
bool DateiLesbar(const std::string& eingabe) {
    std::string name = eingabe;
    if (auto p = name.find(" /"); p != std::string::npos) name.erase(p);
    struct stat st {};
    if (name.empty() || ::stat(DateinameZuUtf8(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::FILE* f = std::fopen(DateinameZuUtf8(name).c_str(), "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    Quelle.GefundeneDateigroesse = static_cast<std::int64_t>(st.st_size);
    return true;
}

// A line end at the very end of the text adds no empty line, while empty lines in between are
// kept: "a", CR LF, CR LF, "b" gives "a", "" and "b".
std::vector<std::string> TextdateiZeilen(const std::string& inhalt) {
    std::vector<std::string> zeilen;
    std::size_t pos = 0;
    while (pos < inhalt.size()) {
        std::size_t ende = inhalt.find_first_of("\r\n", pos);
        if (ende == std::string::npos) ende = inhalt.size();
        zeilen.push_back(inhalt.substr(pos, std::min<std::size_t>(ende - pos, 255)));
        pos = ende;
        if (pos < inhalt.size() && inhalt[pos] == '\r') ++pos;
        if (pos < inhalt.size() && inhalt[pos] == '\n') ++pos;
    }
    return zeilen;
}

// Can be called again: buffer, counters and each entry's include tree are cleared first, so
// nothing is loaded twice. The first source that fails ends the load.
bool QuelleLaden() {
    auto& q = Quelle;
    QuellpufferFreigeben();
    q.Zeilenzaehler = 0;
    q.Verschachtelung = 0;
    for (auto& d : q.Quellliste) {
        d->Includes.clear();
        // A name starting with '/' may be an absolute path or a mistyped option. If no readable
        // file has that name it is reported as an unknown parameter and skipped, and the load goes
        // on.
        if (!d->Dateiname.empty() && d->Dateiname[0] == '/' && !DateiLesbar(d->Dateiname)) {
            KonverterMeldung("Parameter \"" + d->Dateiname + "\" nicht bekannt.",
                             "Parameter \"" + d->Dateiname + "\" does not exist.", true);
            continue;
        }
        if (!QuelldateiEinlesen(d->Dateiname, *d)) return false;
    }
    if (q.Quellpuffer.empty()) {
        KonverterStelleMelden("Quelldatei ist leer!", "source file is empty!", 0);
        KonverterLauf.KonverterErgebnis = 11;
        return false;
    }
    q.QuelleGeladen = true;
    // The first four bytes of the first loaded source can override the settings. The test is
    // case-sensitive, and with any other start the settings stay as they were.
    const std::string anfang = q.Quellpuffer.substr(0, 4);
    if (anfang == ".IBM" || anfang == ".WIN") {
        IniDaten.IsoCodeseite = anfang == ".WIN";
        IniDaten.Eigenformat = true;
        IniDaten.Star4 = true;
        IniDaten.Weich = false;
    }
    StrukturdateiSchreiben();
    return true;
}

void LeseposZuruecksetzen() {
    Quelle.Lesepos = 0;
    KonverterLauf.Quellzeile = 1;
}

// Leaves Quellzeile alone, so a jump back must restore the line number separately; tGemerkt keeps
// both.
void LeseposSetzen(std::size_t position) {
    Quelle.Lesepos = position;
}

// '\0' is returned past the end but can also stand in the buffer, where SonderzeichenVorbereiten
// puts it for a doubled toggle. Use QuelleZuEnde to test for the end.
char ZeichenAn(std::size_t position) {
    return position < Quelle.Quellpuffer.size() ? Quelle.Quellpuffer[position] : '\0';
}

char AktuellesQuellzeichen() {
    return ZeichenAn(Quelle.Lesepos);
}

char QuellzeichenHolen() {
    const char c = ZeichenAn(Quelle.Lesepos);
    // The position may go one past the size and then stops: with 10 characters it ends at 11, and
    // QuelleZuEnde remains true.
    if (Quelle.Lesepos <= Quelle.Quellpuffer.size()) ++Quelle.Lesepos;
    return c;
}

bool QuelleZuEnde() {
    return Quelle.Lesepos >= Quelle.Quellpuffer.size();
}

void QuellpufferFreigeben() {
    Quelle.Quellpuffer.clear();
    Quelle.Quellpuffer.shrink_to_fit();
    Quelle.Lesepos = 0;
    Quelle.QuelleGeladen = false;
}

void QuelllisteFreigeben() {
    Quelle.Quellliste.clear();
}

void SonderzeichentabelleZuruecksetzen() {
    for (int i = 0; i < 256; ++i) Quelle.Sonderzeichentabelle[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
}

// Needs a loaded buffer and the table as SonderzeichentabelleZuruecksetzen leaves it, since an
// entry that differs from its own code counts as a toggle.
bool SonderzeichenVorbereiten() {
    auto& q = Quelle;
    std::array<bool, 256> vorhanden{};
    for (char c : q.Quellpuffer) vorhanden[static_cast<unsigned char>(c)] = true;
    const std::string toggles = IniDaten.Umschaltzeichen.substr(0, 20);
    q.Steuerzeichen = toggles;
    auto enthalten = [](const std::string& s, int c) { return s.find(static_cast<char>(c)) != std::string::npos; };
    std::string frei;
    // Searches downwards from 255 and skips codes used in the source, as toggles, as list
    // characters or as the index character. If only 255 and 254 are taken, the twelve codes are
    // 253 to 242.
    for (int c = 255; c >= 128 && frei.size() < 12; --c) {
        if (vorhanden[static_cast<std::size_t>(c)] || enthalten(toggles, c) || enthalten(IniDaten.Listenzeichen, c) ||
            enthalten(IniDaten.GedruckteListenzeichen, c) ||
            static_cast<unsigned char>(KonverterEinstellungen.Indexzeichen) == c)
            continue;
        frei += static_cast<char>(c);
    }
    if (frei.size() < 12) {
        if (KonverterSprache() == tLanguage::tLngGerman)
            KonverterSenke().MeldungZeile(
                std::string("Es dürfen nicht alle Zeichen zwischen #128 und #255 im Fließtext verwendet werden, da intern 12 freie Sonderzeichen benötigt werden"_cp),
                true);
        KonverterLauf.KonverterErgebnis = 99;
        return false;
    }
    if (q.Steuerzeichen.size() < 12) q.Steuerzeichen.resize(12, '?');
    // Positions 0 to 11 become the internal codes; later toggles stay as they are. With 15
    // toggles, positions 12 to 14 keep the toggle characters themselves and get no mapping.
    for (std::size_t i = 0; i < 12; ++i) q.Steuerzeichen[i] = frei[i];
    // The n-th toggle character stands for the n-th internal character; an unused
    // position ('?') maps nothing.
    for (std::size_t n = 0; n < toggles.size() && n < 12; ++n)
        if (toggles[n] != '?') q.Sonderzeichentabelle[static_cast<unsigned char>(toggles[n])] = static_cast<std::uint8_t>(frei[n]);
    SteuerzeichenTabelleAufbauen();
    bool fliesstext = true;
    auto& p = q.Quellpuffer;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\r') {
            fliesstext = true;
        } else if (c == '\n') {
            // Dot lines keep their characters unmapped: an LF followed by '.' switches the mapping
            // off, and the next CR switches it on again.
            if (i + 1 < p.size() && p[i + 1] == '.') fliesstext = false;
        } else if (fliesstext) {
            const char m = static_cast<char>(q.Sonderzeichentabelle[static_cast<unsigned char>(c)]);
            if (m != c) {
                // A doubled toggle means the character itself: the first stays and the second
                // becomes '\0', which keeps the buffer length unchanged. A single one becomes its
                // internal code. Of three in a row, the third is mapped.
                if (i + 1 < p.size() && p[i + 1] == c)
                    p[++i] = '\0';
                else
                    p[i] = m;
            }
        }
    }
    SchrifttexteUmsetzen();
    return true;
}

// Maps character by character, without the exceptions for doubled toggles and dot lines that the
// buffer gets.
std::string SonderzeichenUmsetzen(const std::string& text) {
    std::string r(text);
    for (char& c : r) c = static_cast<char>(Quelle.Sonderzeichentabelle[static_cast<unsigned char>(c)]);
    return r;
}

// Must run again whenever Steuerzeichen changes, as IstSteuerzeichen looks only at this table.
void SteuerzeichenTabelleAufbauen() {
    Quelle.Steuerzeichentabelle.fill(false);
    // '?' marks an unused toggle position, not a control character.
    for (char c : Quelle.Steuerzeichen)
        if (c != '?') Quelle.Steuerzeichentabelle[static_cast<unsigned char>(c)] = true;
}

bool IstSteuerzeichen(char c) {
    return Quelle.Steuerzeichentabelle[static_cast<unsigned char>(c)];
}

void QuelleInitialisieren() {
    Quelle = tQuellstand{};
    // A fresh tQuellstand has a table of zeros, which would map every character to '\0'; the reset
    // makes each code stand for itself.
    SonderzeichentabelleZuruecksetzen();
}


}  // namespace km
