/*
 * Turns an IPF file into converter source in a single pass over its bytes.
 * IpfRueckwaertsKonvertieren collects entity names and tag names up to their closing dot and hands
 * them to Entitaet and Tag, while other bytes go to Zeichen as running text. The shared state P
 * holds the output, the column, the last three input characters and the pending line ends. Tag
 * sets these pending marks and Zeichen acts on them at the next LF. Index entries wait in P until
 * Zeilenende has ended the output line they were met in.
 */
#include "converter/reverse/ipf_reader.h"

#include "base/files/input_files.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "converter/run/messages.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"

namespace km {

namespace {

// Bound to the one global state object. A reset assigns into that object, so the reference stays
// valid.
auto& P = IpfRueck;

// Limit for entity names, tag texts and the rest of an input line. Characters beyond it are still
// consumed but not kept.
constexpr std::size_t KurzerText = 255;

// A soft break is refused after one of these characters. Zeichen asks this about P.Letztes, which
// at that moment is still the character before the blank.
bool IstSatzende(char c) {
    return c == '.' || c == '!' || c == '?' || c == ':' || c == ';' || static_cast<std::uint8_t>(c) == 227 || c == '\r';
}

// Bypasses Zeichen: nothing is translated, counted in P.Spalte or noted in P.Letztes. Callers that
// write a command this way therefore set the column themselves.
void Direkt(const std::string& text) {
    P.Ausgabe.Schreiben(text);
}

void Zeilenumbruch() {
    P.Ausgabe.Zeilenende();
}

void Zeichen(char c, bool weichUmbrechen = true);

// A line break, then the index entries that waited for it.
void Zeilenende() {
    Zeilenumbruch();
    // The entries are taken out of the shared state before they are written, and the clear gives
    // the moved-from list a defined, empty content. Writing them cannot lead back here, because
    // they hold no LF and soft breaking is off.
    const std::vector<std::string> eintraege = std::move(P.Indexeintraege);
    P.Indexeintraege.clear();
    for (const auto& e : eintraege) {
        // An index line is one dot command: it is never broken.
        for (char c : ".IN " + e) Zeichen(c, false);
        Zeilenumbruch();
    }
    // Zeichen has counted the letters of the index lines, so the column has to be set back for the
    // text that follows.
    P.Spalte = 0;
}

// Writes one character of running text and decides what an input line end becomes. The order
// matters: first the character itself, then the LF rules, then the soft break, and P.Letztes last
// so that the soft break still sees the predecessor.
void Zeichen(char c, bool weichUmbrechen) {
    if (c != 0 && c != '\r' && c != '\n') {
        ++P.Spalte;
        // The index is cast to unsigned first, since a char above 127 may be negative and would
        // reach outside the table.
        P.Ausgabe.Zeichen(IniDaten.IsoCodeseite
                              ? static_cast<char>(KonverterCodeseiten.Codeseitentabelle[static_cast<std::uint8_t>(c)])
                              : c);
    }
    // With "one", CR LF, "two" the LF finds 'e' before the CR and writes a blank, giving "one
    // two". After "one " no second blank is added, and an empty line adds nothing because the
    // character before its CR is the previous LF.
    if (c == '\n') {
        // The character that ended the line, whether the line ends in CR LF or in LF alone.
        const char letztes = P.Vorher == '\r' ? P.Vorvorher : P.Vorher;
        // Set by headings and by the title: the first LF after the tag ends their text and adds an
        // empty line. It takes precedence over the mode that keeps lines as they are.
        if (P.AbsatzAusstehend) {
            Zeilenende();
            Zeilenende();
            P.AbsatzAusstehend = false;
            P.Spalte = 0;
        } else if (P.ZeilenendeAusstehend) {
            Zeilenende();
            P.Spalte = 0;
        } else if (letztes != ' ' && letztes != 0 && letztes != '\n' && P.Spalte > 0) {
            // A blank joins two lines of running text; at a line start it would indent.
            P.Ausgabe.Zeichen(' ');
            ++P.Spalte;
        }
    }
    // The blank is already written and counted here, so the earliest break falls after a blank in
    // column 61. The blank that joins two input lines does not break, as c is then the LF.
    if (weichUmbrechen && IniDaten.Weich && c == ' ' && P.Spalte > 60 && !IstSatzende(P.Letztes)) {
        Zeilenende();
        P.Spalte = 0;
    }
    P.Letztes = c;
}

// Positions count from 1. A position outside the string gives '?', the same answer as an unused
// toggle, so a short toggle list needs no check by the callers.
char Umschalter(std::size_t position) {
    const std::string& s = Quelle.Steuerzeichen;
    return position >= 1 && position <= s.size() ? s[position - 1] : '?';
}

// Toggles are written once and uncounted. A toggle character in running text is written twice
// instead, which keeps the two apart in the result.
void UmschalterDirekt(std::initializer_list<std::size_t> positionen) {
    for (std::size_t p : positionen) {
        const char t = Umschalter(p);
        if (t != '?' && t != 0) P.Ausgabe.Zeichen(t);
    }
}

// The opening and the closing tag of a highlight both come here with the same digit, so the same
// toggles switch it on and off. Digit 3 writes positions 3 and 2; digit 0 writes nothing.
void Hervorhebung(char ziffer) {
    switch (ziffer) {
        case '1': UmschalterDirekt({2}); break;
        case '2': UmschalterDirekt({3}); break;
        case '3': UmschalterDirekt({3, 2}); break;
        case '4': UmschalterDirekt({7}); break;
        case '5': UmschalterDirekt({4}); break;
        case '6': UmschalterDirekt({4, 2}); break;
        case '7': UmschalterDirekt({4, 3}); break;
        case '8': UmschalterDirekt({5}); break;
        case '9': UmschalterDirekt({6}); break;
        default: break;
    }
}

bool BeginntMit(const std::string& t, const char* anfang) {
    return t.rfind(anfang, 0) == 0;
}

// Names are compared with their case, because "Ae" and "ae" are different entries. The character
// goes straight to Zeichen, so "&colon." yields a colon that does not open a tag.
void Entitaet(const std::string& name) {
    static const struct {
        const char* Name;
        std::uint8_t Zeichen;
    } Tabelle[] = {{"per", '.'}, {"colon", ':'}, {"amp", '&'}, {"dot", 250}, {"Ae", 142}, {"ae", 132},
                   {"Oe", 153},  {"oe", 148},    {"Ue", 154},  {"ue", 129},  {"Beta", 225}};
    for (const auto& e : Tabelle)
        if (name == e.Name) {
            Zeichen(static_cast<char>(e.Zeichen));
            return;
        }
    Direkt("??");
    KonverterMeldung("unbekanntes &" + name + ". Text nach \"??\" suchen!", "Unknown &" + name + ". Search \"??\" !", true);
}

// The rest of the input line from position i on, without its line end; i then stands
// on the LF (or at the end).
std::string RestDerZeile(const std::string& ein, std::size_t& i) {
    std::string rest;
    while (i < ein.size() && ein[i] != '\n') {
        if (ein[i] != '\r' && rest.size() < KurzerText) rest += ein[i];
        ++i;
    }
    return rest;
}

// Ends a tag; false when the run must end.
bool Tag(const std::string& t, const std::string& ein, std::size_t& i) {
    // The name arrives without colon and closing dot, in capitals and with its attributes. Tags
    // that may carry attributes are therefore compared by their beginning: "H1 RES=100" is still a
    // level 1 heading.
    if (t == "P") {
        Zeilenende();
        Zeilenende();
        P.Spalte = 0;
    } else if (t.size() >= 2 && t[0] == 'H' && t[1] >= '1' && t[1] <= '6') {
        Zeilenende();
        Zeilenende();
        P.Spalte = 0;
        Direkt(std::string(".") + t[1]);
        Zeilenumbruch();
        // The heading text follows the tag on the same input line. The empty line after it has to
        // wait for that line's LF.
        P.AbsatzAusstehend = true;
        P.Nummeriert = false;  // the converter's lists are bulleted again after each heading
    } else if ((t.size() == 3 && BeginntMit(t, "HP") && t[2] >= '0' && t[2] <= '9') ||
               (t.size() == 4 && BeginntMit(t, "EHP") && t[3] >= '0' && t[3] <= '9')) {
        Hervorhebung(t.back());
    } else if (t == "CGRAPHIC" || t == "XMP") {
        Zeilenende();
        Direkt(".FM OFF");
        Zeilenumbruch();
        P.Spalte = 0;
        // From here on Zeichen turns each LF into a line end instead of a blank, until the
        // matching end tag clears the mark.
        P.ZeilenendeAusstehend = true;
    } else if (t == "ECGRAPHIC" || t == "EXMP") {
        Zeilenende();
        Direkt(".FM ON");
        Zeilenumbruch();
        P.Spalte = 0;
        P.ZeilenendeAusstehend = false;
    } else if (t == "LINES") {
        P.ZeilenendeAusstehend = true;
    } else if (t == "ELINES") {
        P.ZeilenendeAusstehend = false;
    } else if (BeginntMit(t, "OL") || BeginntMit(t, "UL")) {
        // Only the outermost list chooses between numbered and bulleted, and the command is
        // written only when the kind differs from the last one. Inner lists just raise the depth.
        if (P.Listentiefe == 0) {
            Zeilenende();
            P.Spalte = 0;
            const bool nummeriert = t[0] == 'O';
            if (nummeriert != P.Nummeriert) {
                Zeilenende();
                Direkt(nummeriert ? ".OL" : ".UL");
                P.Nummeriert = nummeriert;
            }
        }
        ++P.Listentiefe;
    } else if (BeginntMit(t, "EOL") || BeginntMit(t, "EUL")) {
        // A surplus end tag is ignored, so the depth does not drop below zero.
        if (P.Listentiefe > 0) --P.Listentiefe;
    } else if (t == "LI") {
        // An item outside every list takes the first list character.
        const std::size_t tiefe = P.Listentiefe > 0 ? static_cast<std::size_t>(P.Listentiefe) : 1;
        if (IniDaten.Listenzeichen.size() < tiefe) {
            KonverterMeldung("Problem bei sortierter/unsortierer Liste: nicht genug list chars in der Ini-Datei definiert",
                             "Sorted/unsorted list problem: not enough list chars in ini file defined - edit ini file!",
                             true);
            // The false return ends the main loop. The output written so far is still closed
            // there.
            KonverterLauf.KonverterErgebnis = 31;
            return false;
        }
        Zeilenende();
        // The depth selects the list character: an item in a list within a list takes the second
        // one.
        Direkt(std::string(1, IniDaten.Listenzeichen[tiefe - 1]) + " ");
        P.Spalte = 0;
    } else if (BeginntMit(t, "ARTWORK")) {
        const auto p = t.find("NAME=");
        if (p == std::string::npos) {
            KonverterMeldung("kein Dateiname in Befehl " + t, "no filename in command " + t, true);
        } else {
            // Skips NAME= and the opening quote: in "ARTWORK NAME='PIC.BMP' ALIGN=LEFT" the match
            // is at 8, the name starts at 14 and is cut at the next quote, leaving "PIC.BMP". The
            // min keeps substr within the text when the tag ends right after NAME=.
            std::string name = t.substr(std::min(t.size(), p + 6));
            if (const auto q = name.find('\''); q != std::string::npos)
                name.erase(q);
            else if (const auto d = name.find('"'); d != std::string::npos)
                name.erase(d);
            Zeilenende();
            Direkt(".BM " + name);
            Zeilenumbruch();
            P.Spalte = 0;
        }
    } else if (t == "TITLE") {
        Direkt(".TI");
        Zeilenumbruch();
        P.AbsatzAusstehend = true;
    } else if (BeginntMit(t, "I1")) {
        // i stands on the dot that closed the tag and is moved past it, so the entry is the rest
        // of the line. The min below means that resize can only shorten.
        std::string eintrag = RestDerZeile(ein, ++i);
        eintrag.resize(std::min(eintrag.size(), IpfIndexLaenge));
        // A full list drops the entry but the run goes on, and the message appears once per run.
        if (P.Indexeintraege.size() < IpfIndexPlaetze) {
            P.Indexeintraege.push_back(eintrag);
        } else if (!P.IndexVollGemeldet) {
            P.IndexVollGemeldet = true;
            KonverterMeldung(std::string("Mehr als 50 Indexeinträge ohne Zeilenende dazwischen: weitere werden ausgelassen"_cp),
                             "More than 50 index entries without a line end between them: further ones are left out",
                             true);
        }
        // The line is consumed with its line end; the next one starts afresh.
        P.Vorvorher = P.Vorher;
        P.Vorher = P.Aktuell;
        P.Aktuell = '\n';
    }
    return true;
}

}  // namespace

void IpfRueckInitialisieren() {
    IpfRueck = tIpfRueckstand{};
}

// Result codes are 99 for the unsupported target, 11 for an unreadable input file and 31, set in
// Tag, for missing list characters.
bool IpfRueckwaertsKonvertieren(const std::string& ipfdatei) {
    IpfRueckInitialisieren();
    KonverterLauf.KonvertierungFehlerfrei = true;
    KonverterMeldung(std::string("Rückwärts-Konvertierung IPF nach Docuforge"_cp), "reverse conversion mode IPF to Docuforge",
                     false);
    if (IniDaten.Star4) {
        KonverterMeldung(std::string("IPF nach WordStar wird nicht unterstützt"_cp), "IPF to WordStar not supported", true);
        KonverterLauf.KonverterErgebnis = 99;
        return false;
    }
    std::string ein;
    if (!DateiLesbar(ipfdatei) || !DateiInSpeicherLaden(ipfdatei, ein)) {
        KonverterMeldung("IPF-Datei nicht gefunden.", "IPF file not found.", true);
        KonverterLauf.KonverterErgebnis = 11;
        return false;
    }
    // The table must be built after the control characters are set and before the loop, which asks
    // IstSteuerzeichen about each text character.
    Quelle.Steuerzeichen = IniDaten.Umschaltzeichen.substr(0, 20);
    SteuerzeichenTabelleAufbauen();
    // The result goes beside the IPF file, never over a file of the current directory.
    P.Ausgabe.Anlegen(VerzeichnisteilErmitteln(ipfdatei) + "/DFSOURCE.TXT");
    KonverterSenke().MeldungZeile(ipfdatei + " --> DFSOURCE.TXT", false);

    bool entitaet = false;
    bool tag = false;
    bool inAnfuehrung = false;
    std::string name;
    bool erfolg = true;
    // The start of the file counts as the start of a line.
    P.Aktuell = '\n';
    for (std::size_t i = 0; i < ein.size() && erfolg; ++i) {
        const char c = ein[i];
        P.Vorvorher = P.Vorher;
        P.Vorher = P.Aktuell;
        P.Aktuell = c;
        // An open entity or tag takes each byte until its dot, so '&' and ':' have no special
        // meaning inside it.
        if (entitaet) {
            if (c == '.') {
                entitaet = false;
                Entitaet(name);
            } else if (name.size() < KurzerText) {
                name += c;
            }
        } else if (tag) {
            // Quotes are tracked because a dot within them, as in a file name, must not end the
            // tag.
            if (c == '\'' || c == '"') {
                inAnfuehrung = !inAnfuehrung;
                if (name.size() < KurzerText) name += c;
            } else if (c == '.' && !inAnfuehrung) {
                tag = false;
                erfolg = Tag(name, ein, i);
            } else if (name.size() < KurzerText) {
                name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            }
        } else if (c == '&') {
            entitaet = true;
            name.clear();
        } else if (c == '.' && P.Vorher == '\n') {
            // A dot at a line start makes the whole line a command. Of these only BR has an
            // effect; the others are dropped.
            const std::string zeile = RestDerZeile(ein, ++i);
            if (InGrossbuchstabenKopie(zeile.substr(0, 2)) == "BR") {
                Zeilenende();
                P.Spalte = 0;
            }
            // The line's LF was consumed by RestDerZeile, so the window is moved on by hand.
            // Otherwise a second dot command directly below would not be seen at a line start.
            P.Vorvorher = P.Vorher;
            P.Vorher = P.Aktuell;
            P.Aktuell = '\n';
        } else if (c == ':') {
            tag = true;
            inAnfuehrung = false;
            name.clear();
        } else {
            Zeichen(c);
            // A control character stands for itself only when doubled.
            if (IstSteuerzeichen(c)) Zeichen(c);
        }
    }
    // The file is closed after an early end too, and a failed close makes the run fail whatever
    // the loop reported.
    if (!AusgabedateiSchliessen(P.Ausgabe)) return false;
    return erfolg;
}

bool IpfRueckwaertsStarten() {
    return IpfRueckwaertsKonvertieren(KonverterSchalter.RueckEingabename);
}

}  // namespace km
