/*
 * Splits lines into the shared word table, trims and cuts text, takes path names apart and finds
 * files on disk whatever the case of their last component. The two splitters overwrite the same
 * global table, so a caller has to use or copy its words before the next split. File lookup runs
 * in three steps: the name is turned into the file system's UTF-8, its directory is scanned for
 * entries equal in capitals, and the count and second spelling are left in the globals while the
 * first spelling goes back to the caller. The path helpers work on the string alone and know only
 * '/' as separator.
 */
#include "base/text/text_basics.h"

#include "base/files/read_redirect.h"

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

#include "base/text/code_pages.h"

namespace km {

void TextbasisInitialisieren() {
    for (auto& w : Textbasis.Woerter) w.clear();
    Textbasis.SchreibweisenAnzahl = 0;
    Textbasis.ZweiteSchreibweise.clear();
}

// The table is emptied before the text is read, so the text must not be a view into one of the
// table's own words.
void WoerterZerlegen(std::string_view text, std::size_t mindestlaenge) {
    for (auto& w : Woerter) w.clear();
    std::size_t index = 1;
    for (char c : text) {
        if (c != ' ') {
            Woerter[index] += c;
            continue;
        }
        // A word that is too short keeps its slot, which the next line empties for the following
        // word. With a minimum of 1 a run of blanks therefore counts as one: "a  b" gives words 1
        // and 2. With 0 every blank advances, and b lands in word 3 behind an empty word 2.
        if (Woerter[index].size() >= mindestlaenge && index < WoerterAnzahl) ++index;
        Woerter[index].clear();
    }
}

void WoerterZerlegenMitAnfuehrung(std::string_view text) {
    for (auto& w : Woerter) w.clear();
    std::size_t index = 1;
    bool inAnfuehrung = false;
    for (char c : text) {
        // The quotes are stored with the word at first, since they are only removed once the whole
        // text is split. Thus a "b c" d ends as the three words a, b c and d.
        if (c == '"') inAnfuehrung = !inAnfuehrung;
        if (c != ' ' || inAnfuehrung) {
            // words beyond the table are read past, never stored
            if (index <= WoerterAnzahl) Woerter[index] += c;
        } else {
            // The index keeps counting beyond the table, which is why each access to a word checks
            // it first.
            ++index;
            if (index <= WoerterAnzahl) Woerter[index].clear();
        }
    }
    for (std::size_t i = 1; i <= WoerterAnzahl; ++i) {
        std::string& w = Woerter[i];
        if (w.size() > 2 && w.front() == '"' && w.back() == '"') w = w.substr(1, w.size() - 2);
    }
}

std::string InGrossbuchstaben(std::string_view text) {
    std::string s(text);
    // Bytes outside a-z pass unchanged, so multi-byte UTF-8 characters stay intact when directory
    // entries are compared.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

std::string Leerzeichenkette(std::int32_t n) {
    if (n <= 0) return {};
    return std::string(static_cast<std::size_t>(n > 255 ? 255 : n), ' ');
}

bool IstKommentarzeile(std::string_view zeile) {
    return !zeile.empty() && (zeile[0] == '*' || zeile[0] == '.' || zeile.starts_with("//"));
}

void KommentarAbschneiden(std::string& zeile) {
    const std::size_t p = zeile.find("//");
    if (p != std::string::npos) zeile.resize(p);
    while (!zeile.empty() && zeile.back() == ' ') zeile.pop_back();
}

std::string BackslashZuSlash(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string SlashAmEndeEntfernen(std::string_view pfad) {
    // Takes off one slash at most; "/" alone becomes empty.
    if (!pfad.empty() && pfad.back() == '/') pfad.remove_suffix(1);
    return std::string(pfad);
}

std::string NurDateiname(std::string_view pfad) {
    const std::size_t p = pfad.rfind('/');
    return std::string(p == std::string_view::npos ? pfad : pfad.substr(p + 1));
}

std::string NurVerzeichnis(std::string_view pfad) {
    const std::size_t p = pfad.rfind('/');
    // A bare name and a file in the root both give an empty result, so a caller that must tell
    // them apart has to look for the '/' itself.
    return p == std::string_view::npos ? std::string() : std::string(pfad.substr(0, p));
}

void VerzeichnisErgaenzen(std::string& name, std::string_view bezug) {
    if (name.find('/') == std::string::npos && bezug.find('/') != std::string_view::npos)
        name = NurVerzeichnis(bezug) + "/" + name;
}

std::size_t EndungsPunkt(std::string_view name) {
    const std::size_t punkt = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    if (punkt == std::string_view::npos) return punkt;
    // A dot before the last slash belongs to a directory: "a.b/c" has no extension.
    if (slash != std::string_view::npos && punkt < slash) return std::string_view::npos;
    return punkt;
}

// The new extension is given without its dot: "KONTEN.TXT" with "LOG" becomes "KONTEN.LOG", and
// with an empty one "KONTEN".
std::string EndungErsetzen(std::string_view name, std::string_view endung) {
    const std::size_t punkt = EndungsPunkt(name);
    std::string s(punkt == std::string_view::npos ? name : name.substr(0, punkt));
    if (punkt == std::string_view::npos || !endung.empty()) {
        s += '.';
        s += endung;
    }
    return s;
}

std::string DateinameNummerieren(std::string_view name, std::int32_t n) {
    if (n <= 0) return std::string(name);
    const std::string marke = "_" + std::to_string(n);
    const std::size_t punkt = EndungsPunkt(name);
    if (punkt == std::string_view::npos) return std::string(name) + marke;
    std::string s(name);
    // "a.txt" with 2 becomes "a_2.txt"; a dot in a directory name is not taken for the place to
    // insert.
    s.insert(punkt, marke);
    return s;
}

namespace {
// Searches the directory of a name as the file system spells it (UTF-8) for entries
// equal to its last component in capitals; keeps the first two, stops at the third.
struct tSchreibweisen {
    std::uint8_t Anzahl = 0;
    std::string Erste;
    std::string Zweite;
};

tSchreibweisen SchreibweisenSuchen(std::string_view nameAufPlatte) {
    tSchreibweisen t;
    const bool mitVerzeichnis = nameAufPlatte.find('/') != std::string_view::npos;
    const std::string verzeichnis = NurVerzeichnis(nameAufPlatte);
    const std::string gesucht = InGrossbuchstaben(NurDateiname(nameAufPlatte));
    // The directory part is empty for "x" as well as for "/x"; the first is searched in the
    // current directory, the second in the root.
    const std::string suchort =
        !mitVerzeichnis ? std::string(".") : (verzeichnis.empty() ? std::string("/") : verzeichnis);
    // A directory that cannot be opened counts as one without matches.
    if (DIR* d = ::opendir(suchort.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (InGrossbuchstaben(e->d_name) != gesucht) continue;
            ++t.Anzahl;
            // The entry's name is copied because the next readdir may overwrite it. Which spelling
            // comes first depends on the order in which the directory delivers its entries.
            if (t.Anzahl == 1) t.Erste = e->d_name;
            if (t.Anzahl == 2) t.Zweite = e->d_name;
            if (t.Anzahl >= 3) break;
        }
        ::closedir(d);
    }
    return t;
}

// Leaves the counts of a search in the globals (the second spelling as internal text);
// the result is the name with the first spelling found, in the file system's
// spelling, or empty when nothing matched.
std::string SchreibweiseUebernehmen(std::string_view nameAufPlatte, const tSchreibweisen& t) {
    // Both globals are set even without a match, so nothing of an earlier search remains.
    // DateiVorhanden comes through here too and replaces the result of a preceding
    // DateinameSchreibweiseFinden.
    Textbasis.SchreibweisenAnzahl = t.Anzahl;
    Textbasis.ZweiteSchreibweise = DateinameAusUtf8(t.Zweite);
    if (t.Anzahl == 0) return {};
    if (nameAufPlatte.find('/') == std::string_view::npos) return t.Erste;
    return NurVerzeichnis(nameAufPlatte) + "/" + t.Erste;
}
}  // namespace

std::string DateinameSchreibweiseFinden(std::string_view name) {
    // The name is internal text; the directory is read in the file system's spelling.
    const std::string utf8 = DateinameZuUtf8(name);
    const std::string gefunden = SchreibweiseUebernehmen(utf8, SchreibweisenSuchen(utf8));
    if (gefunden.empty()) return std::string(name);
    if (name.find('/') == std::string_view::npos) return DateinameAusUtf8(gefunden);
    // Only the last component takes the spelling found; the directory stays as the caller wrote
    // it, and its case is not corrected.
    return NurVerzeichnis(name) + "/" + DateinameAusUtf8(NurDateiname(gefunden));
}

bool DateiVorhanden(std::string_view name) {
    if (name.empty()) return false;
    // Stays in the file system's spelling throughout, so that a name on disk with a
    // character the internal code page lacks is still found.
    const std::string utf8 = DateinameWieAufPlatteUtf8(name);
    // a file being replaced is there for its readers already, under its final name
    if (Lesename(utf8) != utf8) return true;
    std::string aufPlatte = SchreibweiseUebernehmen(utf8, SchreibweisenSuchen(utf8));
    // Without a match the name is still tried as given, since a directory may refuse to be listed
    // and yet let a known name be reached.
    if (aufPlatte.empty()) aufPlatte = utf8;
    struct stat st {};
    return ::stat(aufPlatte.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}


std::string Zweistellig(std::int32_t n) {
    std::string s = std::to_string(n);
    // Negative numbers get no zero: -5 stays "-5".
    return n >= 0 && n < 10 ? "0" + s : s;
}

void FuehrendeLeerzeichenEntfernen(std::string& text) {
    // In a text of blanks only, the search finds nothing and the minimum becomes the whole length,
    // so the text ends up empty.
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
}

void EndeLeerzeichenEntfernen(std::string& text) {
    const std::size_t ende = text.find_last_not_of(' ');
    text.erase(ende == std::string::npos ? 0 : ende + 1);
}

void LeerzeichenAbschneiden(std::string& text) {
    EndeLeerzeichenEntfernen(text);
    FuehrendeLeerzeichenEntfernen(text);
}

std::string OhneRandblanks(std::string text) {
    LeerzeichenAbschneiden(text);
    return text;
}

}  // namespace km
