/*
 * Looks up help texts and topic numbers in three text files, which are read on first use and then
 * kept in the global Hilfetexte. A script word is matched against the script help by its longest
 * common start; the heading and topic line above the match and the first indented line below it
 * give the hint. The topic line is an identifier, which PanelIdNummer turns into a number through
 * the second file. Dialog elements are found by exact keyword instead. The global is changed
 * without a lock, so the calls have to stay on one thread.
 */
#include "dialogs/help/help_texts.h"

#include <fstream>

#include "accounts/chart/account_tables.h"
#include "base/frontend.h"
#include "base/text/code_pages.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

// The trailing slash is taken off before one is added, so the directory may be given with or
// without it.
std::string Hilfedatei(const std::string& relativ) {
    std::string verzeichnis = Hilfetexte.Verzeichnis.empty() ? ProgrammverzeichnisErmitteln() : Hilfetexte.Verzeichnis;
    // The name is matched on disk without regard to case.
    return DateinameSchreibweiseFinden(SlashAmEndeEntfernen(verzeichnis) + "/" + relativ);
}

// The lines of the file with trailing blanks (and a DOS line end) removed; false when
// it cannot be opened.
bool ZeilenLesen(const std::string& relativ, std::vector<std::string>& zeilen) {
    // Lines are appended to `zeilen` without clearing it, so callers pass an empty vector. Binary
    // mode leaves the '\r' of a DOS line end in place, and the loop below strips it. Trailing tabs
    // stay.
    std::ifstream datei(DateinameZuUtf8(Hilfedatei(relativ)), std::ios::binary);
    if (!datei) return false;
    std::string zeile;
    while (std::getline(datei, zeile)) {
        while (!zeile.empty() && (zeile.back() == ' ' || zeile.back() == '\r')) zeile.pop_back();
        zeilen.push_back(zeile);
    }
    return true;
}

bool IstKleinbuchstabe(char c) {
    return c >= 'a' && c <= 'z';
}

// A line of the dialog help that can be a keyword: no lower-case letter as its second
// and third character.
bool KeineKleinbuchstabenBei2und3(const std::string& zeile) {
    return !(zeile.size() > 1 && IstKleinbuchstabe(zeile[1])) && !(zeile.size() > 2 && IstKleinbuchstabe(zeile[2]));
}

std::string VorneLeerEntfernen(const std::string& text) {
    const std::size_t a = text.find_first_not_of(" \t");
    return a == std::string::npos ? std::string() : text.substr(a);
}

// Counts equal bytes from the start: "SOLL:" and "SOLLTE" share 4.
std::size_t GemeinsamerAnfang(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

bool IstBuchstabeFuerMengennamen(unsigned char c) {
    // A-Z, a-z and, in the internal code page, the capitals Ä, Ö, Ü and ß.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0xC4 || c == 0xD6 || c == 0xDC || c == 0xDF;
}

}  // namespace

bool PanelIdZeileLesen(const std::string& zeile, tPanelIdEintrag& eintrag) {
    const std::size_t gleich = zeile.find('=');
    if (gleich == std::string::npos) return false;
    // "  P_INTRO = 1;": the name runs from the third character to the one before the
    // blank in front of '='; the number starts two characters after '=' and loses
    // its last character, the ';'.
    eintrag.Name = gleich > 3 ? zeile.substr(2, gleich - 3) : std::string();
    if (eintrag.Name.size() > 30) eintrag.Name.resize(30);
    eintrag.Nummer = 0;
    // For "  P_INTRO = 1;" the '=' is at index 10: the name is the 7 characters from index 2, and
    // the number text starts at index 12 as "1;".
    std::string zahl = gleich + 2 < zeile.size() ? zeile.substr(gleich + 2) : std::string();
    if (!zahl.empty()) zahl.pop_back();
    // Nine digits at most keep std::stol from overflowing. The mask then keeps the low 16 bits, so
    // 70000 would become 4464. A text that is not a plain number leaves 0, and the line still
    // counts as read.
    if (!zahl.empty() && zahl.size() <= 9 && zahl.find_first_not_of("0123456789") == std::string::npos)
        eintrag.Nummer = static_cast<std::uint16_t>(std::stol(zahl) & 0xFFFF);
    return true;
}

std::int32_t PanelIdNummer(const std::string& name) {
    auto& h = Hilfetexte;
    if (!h.PanelIdsVersucht) {
        // Set before the attempt, so a missing file is reported once and not at each lookup.
        h.PanelIdsVersucht = true;
        std::vector<std::string> zeilen;
        if (!ZeilenLesen("LANG/PANELID.PAS", zeilen)) {
            ZeileMelden("Datei LANG/PANELID.PAS nicht gefunden.", true);
        } else {
            for (const std::string& z : zeilen) {
                tPanelIdEintrag e;
                if (PanelIdZeileLesen(z, e)) h.PanelIds.push_back(e);
            }
        }
    }
    // With duplicate names the first entry wins. Stored names are cut to 30 characters, so a
    // longer `name` finds nothing.
    for (const auto& e : h.PanelIds)
        if (e.Name == name) return e.Nummer;
    return 0;
}

void SkriptHilfetextLesen(const std::string& wort, std::string& text, std::int32_t& thema) {
    text.clear();
    thema = 0;
    auto& h = Hilfetexte;
    if (!h.SkripthilfeGeladen) {
        std::vector<std::string> zeilen;
        // A missing file is looked for again at the next request.
        if (!ZeilenLesen("LANG/GER/SKTHELP.TXT", zeilen)) return;
        // Dropping empty lines here is what allows the loops below to read the first character
        // without a check.
        for (auto& z : zeilen)
            if (!z.empty()) h.Skripthilfe.push_back(std::move(z));
        h.SkripthilfeGeladen = true;
    }
    std::string schluessel = InGrossbuchstabenMitUmlauten(wort);
    const std::size_t punkt = schluessel.find('.');
    // The key ends with its first dot, which is kept: "konto.saldo" is looked up as "KONTO.".
    if (punkt != std::string::npos) schluessel.resize(punkt + 1);
    const std::size_t leer = schluessel.find(' ');
    // The first word has to match in full; `b` is its length and the least a line must share with
    // the key.
    const std::size_t b = leer == std::string::npos ? schluessel.size() : leer;

    const std::string* ueberschrift = nullptr;
    const std::string* themenzeile = nullptr;
    std::size_t bester = 0;
    std::size_t besteZeile = 0;
    const std::string* besteUeberschrift = nullptr;
    const std::string* besteThemenzeile = nullptr;
    bool gefunden = false;
    for (std::size_t i = 0; i < h.Skripthilfe.size(); ++i) {
        const std::string& zeile = h.Skripthilfe[i];
        std::string form = InGrossbuchstabenMitUmlauten(zeile);
        if (form.compare(0, 7, "[SALDO ") == 0) form.erase(0, 7);
        const std::size_t n = GemeinsamerAnfang(schluessel, form);
        // The longest match wins, the earlier line on a tie. For "DRUCKE SALDO" b is 6: "DRUCKEN"
        // shares 6 and qualifies, "DRUCKE TEXT" shares 7 and replaces it. An empty word finds
        // nothing, as n never exceeds 0.
        if (n > bester && n >= b) {
            bester = n;
            besteZeile = i;
            // The heading and topic are those seen above this line, so they are saved now, before
            // later lines move the pointers on. The pointers stay valid because the vector does
            // not change during the scan.
            besteUeberschrift = ueberschrift;
            besteThemenzeile = themenzeile;
            gefunden = true;
        }
        if (n == 0 && zeile[0] != '*' && zeile[0] != '[' && zeile[0] != '{') {
            if (zeile.compare(0, 2, "P_") == 0)
                themenzeile = &zeile;
            else if (zeile[0] != ' ' && zeile[0] != '\t')
                ueberschrift = &zeile;
        }
    }
    if (!gefunden) return;
    std::string erklaerung;
    bool erklaert = false;
    // Lines between the match and the first indented one are passed over, so several keywords in a
    // row can share one explanation.
    for (std::size_t i = besteZeile + 1; i < h.Skripthilfe.size(); ++i) {
        const std::string& z = h.Skripthilfe[i];
        if (z.compare(0, 4, "    ") == 0 || z[0] == '\t') {
            erklaerung = VorneLeerEntfernen(z);
            erklaert = true;
            break;
        }
    }
    if (!erklaert) return;
    if (besteUeberschrift) {
        std::string kopf = *besteUeberschrift;
        // The colon has to go first so that the 's' is last: "Kontos:" becomes "Konto".
        if (!kopf.empty() && kopf.back() == ':') kopf.pop_back();
        if (!kopf.empty() && kopf.back() == 's') kopf.pop_back();
        text = h.Skripthilfe[besteZeile] + " (Thema " + kopf + "): " + erklaerung;
    } else {
        text = erklaerung;
    }
    if (besteThemenzeile) thema = PanelIdNummer(*besteThemenzeile);
}

std::string SkriptHilfetext(const std::string& wort) {
    std::string text;
    std::int32_t thema = 0;
    SkriptHilfetextLesen(wort, text, thema);
    return text;
}

bool KontenmengenZeile(const std::string& wort) {
    // The name is collected leftwards from the first colon, so other text may stand before it. A
    // blank directly before the colon leaves the name empty and the answer false.
    const std::size_t doppelpunkt = wort.find(':');
    if (doppelpunkt == std::string::npos) return false;
    std::size_t anfang = doppelpunkt;
    while (anfang > 0 && IstBuchstabeFuerMengennamen(static_cast<unsigned char>(wort[anfang - 1]))) --anfang;
    const std::string name = wort.substr(anfang, doppelpunkt - anfang);
    return !name.empty() && KontenmengeBekannt(name, true);
}

std::int32_t SkriptHilfethema(const std::string& wort) {
    const std::string gross = InGrossbuchstabenMitUmlauten(wort);
    // Account sets are tested first, so they get their fixed topic even if the script help has a
    // matching line.
    if (KontenmengenZeile(gross)) return 186;
    std::string text;
    std::int32_t thema = 0;
    SkriptHilfetextLesen(gross, text, thema);
    return thema;
}

std::string DialogelementHilfetext(const std::string& schluesselwort) {
    auto& h = Hilfetexte;
    if (!h.DialoghilfeGeladen) {
        std::vector<std::string> zeilen;
        if (!ZeilenLesen("LANG/GER/DLGHELP.TXT", zeilen)) return {};
        for (auto& z : zeilen)
            if (z.size() > 3 && (z[0] == '\t' || KeineKleinbuchstabenBei2und3(z))) h.Dialoghilfe.push_back(std::move(z));
        h.DialoghilfeGeladen = true;
    }
    // The filter during loading puts a keyword directly before its explanation, hence i + 1. A
    // keyword in the last line has none and is not examined; writing the bound as i + 1 also keeps
    // an empty list from wrapping around.
    for (std::size_t i = 0; i + 1 < h.Dialoghilfe.size(); ++i) {
        const std::string& z = h.Dialoghilfe[i];
        if (!KeineKleinbuchstabenBei2und3(z) || z != schluesselwort) continue;
        std::string text = schluesselwort + ": " + VorneLeerEntfernen(h.Dialoghilfe[i + 1]);
        // The file's text goes from the IBM to the Windows character set first and then to UTF-8.
        ZeichensatzIbmZuWin(text);
        return TextZuUtf8(text);
    }
    return {};
}

// Also clears the directory and the flags, so a test has to set Verzeichnis after this call, and
// the next request reads the files again.
void HilfetexteInitialisieren() {
    Hilfetexte = tHilfetexte{};
}

}  // namespace km
