/*
 * Splits the command line into words and turns each word into a setting in the shared
 * KonverterSchalter, a source file or a main file. BefehlszeileZerlegen fills the word list;
 * Befehlszeilenwort interprets one word by a fixed sequence of tests in which the first match
 * wins. Switches are compared through the lower-case table in Kleinschreibung, so
 * KonverterSchalterInitialisieren, which builds it, has to run before words are interpreted.
 * KonverterInitialisieren sets most switches back to their defaults and therefore belongs before
 * the interpretation too.
 */
#include "converter/settings/command_line.h"

#include <charconv>
#include <string_view>

#include "base/text/cp1252_literal.h"
#include "converter/run/messages.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/source_loading.h"

namespace km {

namespace {

// Capitals of code page 850 and their small letters.
constexpr std::uint8_t Ibm850Paare[][2] = {
    {142, 132}, {143, 134}, {144, 130}, {146, 145}, {153, 148}, {154, 129}, {157, 155}, {165, 164}, {181, 160},
    {182, 131}, {183, 133}, {199, 198}, {210, 136}, {211, 137}, {212, 138}, {214, 161}, {215, 140}, {216, 139},
    {224, 162}, {226, 147}, {227, 149}, {229, 228}, {233, 163}, {234, 150}, {235, 151}, {237, 236}};

bool BeginntMit(std::string_view text, std::string_view anfang) {
    // substr cuts the length down to what is there, so a text shorter than the prefix simply
    // compares unequal.
    return text.substr(0, anfang.size()) == anfang;
}

bool EndetMit(std::string_view text, std::string_view ende) {
    // The length is tested first because the unsigned subtraction would wrap around for a text
    // shorter than the ending.
    return text.size() >= ende.size() && text.substr(text.size() - ende.size()) == ende;
}

// An empty text counts as digits only; DebugSchalterAuswerten relies on this for a switch without
// a line number.
bool NurZiffern(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// "/debug", "/debugmain", each optionally followed by the start line.
bool DebugSchalterAuswerten(const std::string& klein) {
    auto& s = KonverterSchalter;
    if (!BeginntMit(klein, "/debug")) return false;
    std::string_view rest = std::string_view(klein).substr(6);
    bool haupt = BeginntMit(rest, "main");
    if (haupt) rest.remove_prefix(4);
    if (!NurZiffern(rest)) return false;
    s.Debug = true;
    s.DebugZeile = 1;
    s.DebugHauptdatei = haupt;
    if (!rest.empty()) {
        std::int32_t n = 0;
        auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
        // A number too large for 32 bits fails to convert, and the start line stays at 1.
        if (ec == std::errc() && p == rest.data() + rest.size()) s.DebugZeile = n;
    }
    return true;
}

}  // namespace

void KleinschreibtabelleAufbauen(bool iso) {
    auto& t = Kleinschreibung.Kleinschreibtabelle;
    // Every byte first maps to itself, so characters without an entry below pass through
    // unchanged, and no entry survives from an earlier call with the other code page.
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c + 32);
    if (iso) {
        for (int c = 192; c <= 222; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c + 32);
    } else {
        // Code page 850 has no fixed distance between capital and small letters, as 142 to 132 and
        // 143 to 134 show, so the pairs are listed one by one.
        for (const auto& p : Ibm850Paare) t[p[0]] = p[1];
    }
}

char KleinZeichen(char c) {
    // The cast keeps the index within 0 to 255 where plain char is signed; characters above 127
    // would otherwise give a negative index.
    return static_cast<char>(Kleinschreibung.Kleinschreibtabelle[static_cast<unsigned char>(c)]);
}

std::string KleinKopie(const std::string& text) {
    std::string r(text);
    for (char& c : r) c = KleinZeichen(c);
    return r;
}

// Changes a to z only and does not use the table, so the result is the same for either code page;
// umlauts stay as they are.
std::string InGrossbuchstabenKopie(const std::string& text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

std::string SchraegstrichUmsetzen(const std::string& text) {
    std::string r(text);
    for (char& c : r)
        if (c == '\\') c = '/';
    return r;
}

// Words are separated by blanks outside quotation marks. The marks are not stored, and they do not
// end a word: a "b c"d gives the two words a and b cd.
void BefehlszeileZerlegen(const std::string& text) {
    auto& s = KonverterSchalter;
    for (auto& w : s.Wortliste) w.clear();
    s.WortAnzahl = 0;
    std::string wort;
    bool inWort = false;
    bool inAnfuehrung = false;
    auto abschliessen = [&] {
        if (!inWort) return;
        if (s.WortAnzahl < static_cast<std::int32_t>(WortlistePlaetze)) {
            // The counter is raised before it is used, so the words stand at 1 to WortAnzahl and
            // place 0 stays empty. The list needs one place more than WortlistePlaetze.
            s.Wortliste[static_cast<std::size_t>(++s.WortAnzahl)] = wort;
        } else {
            // Each word beyond the limit is reported and dropped; the words already stored remain.
            KonverterMeldung(std::string("Mehr als 30 Wörter, übergangen: "_cp) + wort, "More than 30 words, ignored: " + wort, true);
        }
        wort.clear();
        inWort = false;
    };
    for (char c : text) {
        if (c == '"') {
            inAnfuehrung = !inAnfuehrung;
            // Set at the mark itself, so that an empty pair of quotation marks still produces an
            // empty word.
            inWort = true;
        } else if (c == ' ' && !inAnfuehrung) {
            abschliessen();
        } else {
            wort.push_back(c);
            inWort = true;
        }
    }
    // The last word has no blank after it and is stored here, even when its quotation mark was
    // never closed.
    abschliessen();
}

// Returns the index of the target in the list of display names, or -1 if the word names none. The
// flags are only ever set, so several target words add up.
std::int32_t Zielwort(const std::string& wort) {
    static constexpr std::string_view Anzeigenamen[] = {"HTML", "WINHELP3", "WINHELP4", "IBM IPF", "HTML-HELP", "RTF-TEXT"};
    const std::string gross = InGrossbuchstabenKopie(wort);
    int index = -1;
    for (int i = 0; i < 6; ++i)
        if (gross == Anzeigenamen[i]) index = i;
    auto& s = KonverterSchalter;
    // Display names match in upper or lower case; the short names match only in small letters,
    // with or without a leading slash.
    auto ist = [&](int i, std::string_view a) { return index == i || wort == a || (wort.size() > 1 && wort[0] == '/' && std::string_view(wort).substr(1) == a); };
    std::int32_t ergebnis = -1;
    if (ist(3, "ipf")) {
        s.ZielschalterIpf = true;
        ergebnis = 3;
    } else if (ist(0, "html")) {
        s.ZielschalterHtml = true;
        ergebnis = 0;
    } else if (ist(4, "htmlhelp")) {
        s.ZielschalterHtmlHelp = true;
        ergebnis = 4;
    } else if (ist(1, "winhelp3")) {
        s.ZielschalterWinhelp3 = true;
        ergebnis = 1;
    } else if (ist(2, "winhelp4")) {
        s.ZielschalterWinhelp4 = true;
        ergebnis = 2;
    } else if (ist(-2, "rtftextcc")) {
        s.ZielschalterRtfTextCC = true;
        ergebnis = 5;
    } else if (ist(5, "rtftext")) {
        s.ZielschalterRtfText = true;
        ergebnis = 5;
    }
    if (ergebnis >= 0) s.ZielschalterGesetzt = true;
    return ergebnis;
}

void Befehlszeilenwort(const std::string& eingabe) {
    auto& s = KonverterSchalter;
    std::string wort = eingabe;
    if (!wort.empty() && wort.front() == '"') wort.erase(0, 1);
    if (!wort.empty() && wort.back() == '"') wort.pop_back();
    // Comparisons use the lower-case copy, while file names and the /fu characters are taken from
    // the original word.
    const std::string klein = KleinKopie(wort);

    if (DebugSchalterAuswerten(klein)) return;
    // Both words are accepted without effect; without this test they would end up as source files.
    if (klein == "-wdsibylide" || klein == "-log") return;

    struct Schalter {
        std::string_view wort;
        bool tKonverterSchalter::*feld;
    };
    // Each row ties a word to the boolean member it sets. The whole word has to match, so "/quit"
    // is not taken for "/q".
    static constexpr Schalter Tabelle[] = {
        {"/newipfc", &tKonverterSchalter::NeuerIpfCompiler}, {"/count", &tKonverterSchalter::Zaehlen},
        {"/q", &tKonverterSchalter::SchalterLeise},          {"/noframes", &tKonverterSchalter::KeineRahmen},
        {"/noid", &tKonverterSchalter::KeineIds},            {"/istext", &tKonverterSchalter::IstText},
        {"/isprog", &tKonverterSchalter::IstProgramm},       {"/dots", &tKonverterSchalter::Punkte},
        {"/quit", &tKonverterSchalter::Beenden},             {"/hold", &tKonverterSchalter::Halten},
        {"/compare", &tKonverterSchalter::Vergleichen},      {"/prepareupload", &tKonverterSchalter::UploadVorbereiten}};
    for (const auto& t : Tabelle)
        if (klein == t.wort) {
            s.*(t.feld) = true;
            return;
        }
    if (klein == "/bigfont") {
        s.Schriftfaktor = 1.33;
        return;
    }
    if (klein == "/smallfont") {
        s.Schriftfaktor = 0.8;
        return;
    }
    if (BeginntMit(klein, "/messages:") || BeginntMit(klein, "/errors:")) {
        // 10 and 8 are the lengths of the two prefixes, and the rest is the file name. The message
        // sink is told only after the new name is stored.
        if (BeginntMit(klein, "/messages:"))
            s.Meldungsdatei = wort.substr(10);
        else
            s.Fehlerdatei = wort.substr(8);
        KonverterSenke().MeldungsdateienGeaendert();
        return;
    }
    if (BeginntMit(klein, "/fu")) {
        // Exactly two characters must follow the prefix: "/fu[]" sets Fu1 to '[' and Fu2 to ']'.
        // Any other length is reported and leaves both unchanged.
        if (wort.size() == 5) {
            s.Fu1 = wort[3];
            s.Fu2 = wort[4];
        } else {
            KonverterMeldung("Falsche Verwendung des Schalters /fu[]", "Wrong usage of parameter /fu[]", true);
        }
        return;
    }
    if (Zielwort(wort) >= 0) return;
    if (klein == "/internal") {
        s.Intern = true;
        return;
    }
    if (klein == "/fat") {
        s.Fat = true;
        return;
    }
    if (klein == "/pre") {
        s.Pre = true;
        return;
    }
    if (klein == "/_") {
        s.Unterstrich = true;
        return;
    }
    if (klein.size() > 1 && klein[0] == '#') {
        if (s.Definitionen.size() >= DefinitionenPlaetze) {
            KonverterMeldung("Zu viele Def-Parameter: " + wort, "Too much define parameters" + wort, true);
        } else {
            // Stored in small letters without the '#' and cut to 99 characters. A '#' standing
            // alone does not get here and runs on to the tests below.
            s.Definitionen.push_back(klein.substr(1, 99));
        }
        return;
    }
    // Names keep their case: the file system distinguishes it.
    if (EndetMit(klein, ".ini")) {
        s.IniDateiname = SchraegstrichUmsetzen(wort);
        return;
    }
    if (EndetMit(klein, ".dfp")) {
        s.DfpDateiname = VollerDateiname(SchraegstrichUmsetzen(wort));
        return;
    }
    if (EndetMit(klein, ".ipf")) {
        s.IpfRueckEingabe = true;
        s.RueckEingabename = wort;
        // Input for the backward conversion becomes the main file directly and is not added to the
        // source list.
        HauptdateiSetzen(wort);
        return;
    }
    if (EndetMit(klein, ".rtf")) {
        s.RtfRueckEingabe = true;
        s.RueckEingabename = wort.substr(0, 140);
        HauptdateiSetzen(wort);
        return;
    }
    // Whatever no test has claimed is taken as a source file, so a new switch needs its test above
    // this line.
    QuelldateiHinzufuegen(wort);
}

void KonverterInitialisieren() {
    auto& s = KonverterSchalter;
    // Starts from a default object and carries over five settings. Everything else returns to its
    // default, including the word list and the definitions.
    tKonverterSchalter neu;
    neu.KeineRahmen = s.KeineRahmen;
    neu.Meldungsdatei = s.Meldungsdatei;
    neu.Fehlerdatei = s.Fehlerdatei;
    neu.Fu1 = s.Fu1;
    neu.Fu2 = s.Fu2;
    s = neu;
    KonverterNamen.Hauptdatei.clear();
    IniDaten.Star4 = true;
    IniDaten.Eigenformat = false;
    IniDaten.Weich = true;
    IniDaten.InhaltEbene = 6;
    QuelllisteFreigeben();
}

// Unlike KonverterInitialisieren this keeps no setting at all, and it builds the lower-case table
// for code page 850.
void KonverterSchalterInitialisieren() {
    KonverterSchalter = tKonverterSchalter{};
    KleinschreibtabelleAufbauen(false);
}


}  // namespace km
