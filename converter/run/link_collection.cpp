/*
 * Goes through the source once and gathers keywords and link targets into the table Verweise
 * before anything is written. VerweiseSammeln drives the scanner: a dot at a line start leads to
 * UeberschriftSammeln or PunktbefehlSammeln, an index character in running text to StichwortLesen.
 * Verweise.Kontext carries what earlier lines have set, such as the current heading node and the
 * internal, external or URL mode, so the order of the source lines decides what a keyword refers
 * to. A false from one of these helpers is a fatal error and ends the pass.
 */
#include "converter/run/link_collection.h"

#include <functional>

#include "base/text/cp1252_literal.h"
#include "converter/run/headings.h"
#include "converter/run/help_tables.h"
#include "converter/run/link_table.h"
#include "converter/run/messages.h"
#include "converter/run/run_state.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter/writers/graphics_files.h"
#include "converter/writers/pictures.h"

namespace km {

namespace {

constexpr char CR = '\r';

// Characters for the keyword reader: the rest of a dot line, or the running text.
struct tLeser {
    // Aktuell and Vorher only look; Weiter alone moves on. The keyword reader can therefore stop
    // on a character and still ask for the one before it.
    std::function<char()> Aktuell;
    std::function<char()> Vorher;
    std::function<bool()> Weiter;  // false at the end
};

// The text is copied into shared memory, so the lambdas do not depend on the caller's string. The
// position is held by reference, however, and the caller's variable must outlive the reader.
tLeser Zeilenleser(const std::string& text, std::size_t& stelle) {
    const std::string zeile = text + CR;
    auto z = std::make_shared<std::string>(zeile);
    return {[z, &stelle] { return stelle < z->size() ? (*z)[stelle] : CR; },
            [z, &stelle] { return stelle > 0 && stelle <= z->size() ? (*z)[stelle - 1] : '\0'; },
            [z, &stelle] {
                // Stops on the CR appended above: "AB" is held as three characters, and at
                // position 2 there is no further step while Aktuell keeps returning CR.
                if (stelle + 1 >= z->size()) return false;
                ++stelle;
                return true;
            }};
}

// Has no position of its own but moves the shared Scanner, so characters taken here are gone for
// the main loop.
tLeser Quellleser() {
    return {[] { return Scanner.Aktuell; }, [] { return Scanner.Vorher; },
            [] {
                if (QuelleZuEnde()) return false;
                ZeichenWeiterlesen();
                return true;
            }};
}

// Reads one keyword of one or more words and enters it in the link table. With punktzeile it runs
// to the CR, with phrase to a colon or semicolon, otherwise to the first character that does not
// belong to a word. It returns false only when the end of the expression is missing.
bool StichwortLesen(tLeser leser, bool punktzeile, bool letztesZuerst, bool kommaTeilt, bool nichtGelistet, bool phrase) {
    auto& v = Verweise;
    std::string wort;
    bool erstes = true;
    bool semikolon = letztesZuerst;
    bool komma = false;
    bool ersterTeilAusstehend = true;
    std::string ersterTeil;
    int eintrag = KeinEintrag;
    // The first word creates the table entry and later words are appended to it as parts. With
    // semikolon set, the last part also gets an entry of its own: "print file;" enters "print"
    // with the part "file", and then "file" separately.
    const auto Eintragen = [&](bool letztes, bool ungelistet) {
        if (erstes) {
            eintrag = VerweisEintragen(false, wort, false, semikolon, ungelistet);
            erstes = false;
        } else {
            // In a phrase the semicolon is seen only at the very end, long after the first entry
            // was made, so its Mehrwort flag is brought up to date with each further word. The
            // entry is addressed by index, which stays valid when the table grows.
            if (eintrag != KeinEintrag) v.Eintraege[static_cast<std::size_t>(eintrag)].Mehrwort = semikolon;
            TeilwortAnhaengen(wort);
            if (semikolon && letztes) VerweisEintragen(false, wort, true, true, true);
        }
        wort.clear();
    };
    int anzahl = 0;
    bool weiter = true;
    for (int schutz = 0; weiter && schutz < 100000; ++schutz) {
        const char c = leser.Aktuell();
        if (punktzeile && c == CR) break;
        if (!punktzeile && !phrase && !IstWortzeichen(c) && !wort.empty()) break;
        if (phrase && (c == ':' || c == ';')) {
            semikolon = c == ';';
            break;
        }
        // A limit of 150 characters, a new index character or a dot at a line start shows that the
        // end marker was forgotten. Without this stop the phrase would swallow the text that
        // follows.
        if (++anzahl > 150 || (phrase && (c == Lauf.Indexzeichen || (c == '.' && leser.Vorher() == CR)))) {
            KonverterStelleMelden(std::string("Ende-Markierung \":\" für Stichwort im Fließtext vergessen oder Indexzeichen in Punktbefehl"_cp),
                                  "end marker \":\" for index expression in running text missing or index char in dot command",
                                  0);
            KonverterLauf.KonverterErgebnis = 31;
            return false;
        }
        // On a dot line everything except blanks belongs to the word. In a phrase, characters that
        // are neither word characters nor blanks are dropped.
        if (IstWortzeichen(c) || (punktzeile && c != ' ')) {
            if (kommaTeilt && c == ',')
                komma = true;
            else if (wort.size() < 255)
                wort += c;
        } else if (c == ' ') {
            // Holds back the part before the comma: "Meier, Hans" keeps "Meier" aside, enters
            // "Hans" first and appends "Meier" at the end, which gives the order "Hans Meier".
            // This happens for the first blank after a comma only.
            if (komma && ersterTeilAusstehend) {
                ersterTeil = wort;
                wort.clear();
                ersterTeilAusstehend = false;
            } else {
                Eintragen(false, nichtGelistet);
            }
        }
        weiter = leser.Weiter();
    }
    if (punktzeile && IstGrafikdatei(wort)) {
        VerweisEintragen(true, wort, false, false, true);
        return true;
    }
    // A blank before the CR has already closed the last word, so an empty one would follow. This
    // gets a message where the last word matters most: when it gets its own entry, or when the
    // line names an external target.
    if (punktzeile && leser.Vorher() == ' ') {
        if (letztesZuerst)
            KonverterStelleMelden("Am Ende von .IV darf kein Leerzeichen stehen", "at the end of the line .IT space is not allowed", 0);
        else if (v.Kontext.ExternModus)
            KonverterStelleMelden("Am Ende von .IN darf kein Leerzeichen stehen, wenn Programme gestartet werden sollen",
                                  "at the end of the line .IN space is not allowed when launching programs", 0);
    }
    Eintragen(true, letztesZuerst || nichtGelistet);
    if (komma && !ersterTeilAusstehend) {
        wort = ersterTeil;
        Eintragen(true, nichtGelistet);
    }
    // Must come last, because the entry has all its parts only now.
    LaengerenVerweisVorziehen(eintrag);
    return true;
}

// The argument of the dot line PunktzeileLesen read: one blank after the command skipped.
std::string Argument() {
    // Both "IN text" and "INtext" give "text". Only one blank is skipped, so a second one stays in
    // the argument.
    const std::string& z = Scanner.Punktzeile;
    if (z.size() <= 2) return {};
    return z.substr(z[2] == ' ' ? 3 : 2);
}

// A heading of pass 1: its node in the tree found from the level before, and the
// keywords the level's .DP asks to take from the heading line. False on a fatal error.
bool UeberschriftSammeln(char erstes, std::array<int, 7>& knoten, std::uint8_t& vorige, bool& ueberschriftGesehen) {
    auto& l = Lauf;
    auto& s = Scanner;
    auto& k = Verweise.Kontext;
    // Read before UeberschriftBeginnen is called, so that a request made ahead of this heading is
    // what gets noted for it.
    const bool fenster = s.FenstergruppeAngefordert;
    const std::uint8_t ebene = UeberschriftEbene(static_cast<std::uint8_t>(erstes - '0'));
    UeberschriftBeginnen(ebene);
    int neu = -1;
    // The first heading takes the first node, a deeper one the first child of the heading before,
    // any other the next sibling of the last node on its level. For the levels 1, 2, 2, 1 that is
    // ErsterKnoten, its child, that child's sibling and the sibling of the first node. Where the
    // tree has no such node, the result is -1.
    if (!ueberschriftGesehen) {
        neu = l.ErsterKnoten;
    } else if (ebene > vorige) {
        const int eltern = knoten[vorige];
        neu = eltern < 0 ? -1 : l.Ueberschriften[static_cast<std::size_t>(eltern)].ErstesKind;
    } else {
        const int bisher = knoten[ebene];
        neu = bisher < 0 ? -1 : l.Ueberschriften[static_cast<std::size_t>(bisher)].Naechster;
    }
    ueberschriftGesehen = true;
    // Forgets the nodes of this and deeper levels. Otherwise, with the levels 1, 2, 1, 3, 2, the
    // last heading would continue from the level 2 node below the first chapter.
    for (std::uint8_t e = ebene; e <= 6; ++e) knoten[e] = -1;
    knoten[ebene] = neu;
    vorige = ebene;
    k.AktuellerKnoten = neu;
    k.FensterueberschriftAktuell = fenster;
    if (UeberschriftBeginntSeite(ebene)) DateiZaehlen();
    KonverterSenke().Fortschritt();
    const tEindop& dp = l.Eindop[ebene];
    // The keyword comes from the source itself, up to the CR of the heading text, so the scanner
    // first steps onto its first character. Without the Index option the entry is made unlisted.
    if (dp.Stichwort && !QuelleZuEnde()) {
        ZeichenWeiterlesen();
        if (!StichwortLesen(Quellleser(), true, false, dp.Komma, !dp.Index, false)) return false;
    }
    return true;
}

// .URL: the links that follow go to the address of the line.
void UrlZielSetzen() {
    auto& s = Scanner;
    auto& k = Verweise.Kontext;
    // Internal links end here even for WinHelp 3, which takes no URL links, so the keywords that
    // follow do not turn into links within this help.
    k.InterneVerweise = false;
    if (UrlVerweiseMoeglich()) {
        std::string ziel = s.Punktzeile.substr(2);
        // The command is recognised by its first two letters, so the L of "URL" is still at the
        // front and has to go before the blank.
        if (!ziel.empty() && (ziel[0] == 'L' || ziel[0] == 'l')) ziel.erase(0, 1);
        if (ziel.empty()) KonverterStelleMelden("URL hinter .URL Punktbefehl fehlt", "URL in .URL command missing", 0);
        if (!ziel.empty() && ziel[0] == ' ') ziel.erase(0, 1);
        k.ExternModus = k.UrlModus = true;
        for (char& c : ziel)
            if (c == '\\') c = '/';
        // Only the part before the first colon is put in lower case, so "HTTP:" becomes "http:"
        // while the rest, where case can matter, stays as typed.
        const std::size_t p = ziel.find(':');
        if (p != std::string::npos) ziel = KleinKopie(ziel.substr(0, p)) + ziel.substr(p);
        k.ExternesZiel = ziel;
    }
}

// .EX: the links that follow start a program or open another help file; without an
// argument they are internal again. False on a fatal error.
bool ExternesZielSetzen(const std::string& arg) {
    auto& k = Verweise.Kontext;
    const auto& z = Ziele();
    k.ThemaId.clear();
    k.UrlModus = false;
    if (arg.empty()) {
        k.ExternModus = false;
        k.InterneVerweise = true;
    } else {
        const bool p = ProgrammZiel(arg);
        const bool h = HilfedateiZiel(arg);
        if ((z.Ipf || z.Winhelp3 || z.Winhelp4) && (h || p)) {
            k.ExternModus = true;
            k.InterneVerweise = false;
            k.ExternesZiel = arg;
            // WinHelp targets get forward slashes; IPF keeps the path as written.
            if (!z.Ipf)
                for (char& c : k.ExternesZiel)
                    if (c == '\\') c = '/';
            if (!p) {
                // The panel-ID file of the other help is found by exchanging the extension:
                // "other.hlp" and "*.PAN" lead to "other.PAN". A fixed file name in the setting
                // cannot express that. IPF reads the file at once, since its links need the
                // numbers.
                if (IniDaten.PanelIdDatei.rfind("*.", 0) != 0) {
                    KonverterStelleMelden(
                        std::string("In der Ini-Datei muss unter Panel ID filename z.bh. *.PAN mit Jokerzeichen eingetragen werden"_cp),
                        "in the ini file line \"Panel ID filename\", enter a filename with wildcard like *.PAN", 0);
                    KonverterLauf.KonverterErgebnis = 21;
                    return false;
                }
                if (z.Ipf && !PanelIdDateiLesen(EndungTauschen(arg, IniDaten.PanelIdDatei.substr(2)))) return false;
            }
        } else {
            // With both modes off, PunktbefehlSammeln passes over the keyword lines until .LOCAL,
            // an empty .EX or a new usable target.
            k.InterneVerweise = false;
            k.ExternModus = false;
        }
        if (!h && !p) KonverterStelleMelden("Falsche Verwendung des .EX Punktbefehls", "wrong usage of .EX command", 0);
    }
    return true;
}

// .ID: the panel or topic the external links go to, or the buttons a URL belongs to.
void PanelIdVermerken(const std::string& arg) {
    auto& l = Lauf;
    auto& k = Verweise.Kontext;
    const auto& z = Ziele();
    if (!k.UrlModus && (z.Ipf || z.Winhelp3 || z.Winhelp4)) {
        // After .EX the line selects the target in the other help: by number for IPF, looked up in
        // the list .EX has loaded, and by name for WinHelp. Without .EX it marks a panel of this
        // help, and a wildcard setting then switches the ID output on.
        if (k.ExternModus) {
            std::string name = arg;
            if (!name.empty() && name.back() == ' ') name.pop_back();
            if (z.Ipf) {
                if (const tPanelIdEintrag* e = PanelIdSuchen(name))
                    k.PanelId = e->Nummer;
                else
                    KonverterStelleMelden("Panel ID \"" + name + "\" nicht gefunden", "Panel ID \"" + name + "\" not found", 0);
            } else {
                k.ThemaId = name.substr(0, 100);
            }
        } else if (IniDaten.PanelIdDatei.rfind("*.", 0) == 0) {
            l.PanelIdAusgabe = true;
        }
    } else if (k.UrlModus && UrlVerweiseMoeglich()) {
        // The argument is put in lower case but the button's Funktion is compared as it stands, so
        // a function name with capitals never matches. Several buttons with the same function all
        // receive the address.
        const std::string name = KleinKopie(arg);
        for (auto& zeile : Buttons.Buttontabelle)
            for (auto& b : zeile)
                if (b.Art != 0 && b.Funktion == name) b.Url = k.ExternesZiel;
    }
}

// A dot command of pass 1 other than a heading. False on a fatal error.
bool PunktbefehlSammeln(const std::string& befehl, const std::string& arg, bool ueberschriftGesehen, bool rahmenAus) {
    auto& l = Lauf;
    auto& s = Scanner;
    auto& k = Verweise.Kontext;
    if (befehl == "WA" || befehl == "FA") {
        if (!rahmenAus) s.FenstergruppeAngefordert = true;
    } else if (befehl == "DP") {
        // DpPunktbefehl expects the command letters in front of the arguments, so they are put
        // back.
        DpPunktbefehl("DP" + arg);
    } else if (befehl == "TI") {
        if (!arg.empty()) l.Titel = arg;
    } else if (befehl == "UR") {
        UrlZielSetzen();
    } else if (befehl == "LO") {
        k.ExternModus = k.UrlModus = false;
        k.InterneVerweise = true;
    } else if (befehl == "EX") {
        if (!ExternesZielSetzen(arg)) return false;
    } else if (befehl == "ID") {
        PanelIdVermerken(arg);
    } else if (befehl == "ST" || befehl == "IC" || befehl == "IZ") {
        // "IC #" and "IC#" both select "#". Without any character the result is '\0', which
        // switches the index character off in VerweiseSammeln.
        const std::string& p = s.Punktzeile;
        char c = p.size() > 2 ? p[2] : '\0';
        if (c == ' ' && p.size() > 3) c = p[3];
        l.Indexzeichen = c;
    } else if (befehl == "IU") {
        k.OhneGrossschreibung = true;
        l.OhneGrossschreibung = true;
    } else if (befehl == "BD") {
        Grafiken.BildverzeichnisGesetzt = true;
    } else if (befehl == "SW" || befehl == "IN" || befehl == "SV" || befehl == "IT" || befehl == "IV") {
        const bool zuletzt = befehl != "SW" && befehl != "IN";
        if (k.InterneVerweise || k.ExternModus) {
            // A keyword for an internal link needs a heading to lead to. External targets do not,
            // and neither the .SV, .IT and .IV lines are held back here.
            if (!zuletzt && k.InterneVerweise && !ueberschriftGesehen) {
                KonverterStelleMelden(std::string("Stichwort vor erster Überschrift nicht erlaubt"_cp),
                                      "Index entry before first heading not allowed", 0);
            } else {
                // Declared outside the reader because Zeilenleser keeps a reference to it for the
                // whole call.
                std::size_t stelle = 0;
                if (!StichwortLesen(Zeilenleser(arg, stelle), true, zuletzt, false, false, false)) return false;
            }
        }
    } else if (!NummerPunktbefehl(befehl, false)) {
        IfPunktbefehl(befehl, false);
    }
    return true;
}

}  // namespace

bool UrlVerweiseMoeglich() {
    return !Ziele().Winhelp3;
}

void IndexzeichenZuruecksetzen() {
    // Needed at the start of a pass because .ST, .IC and .IZ change the character while the source
    // is read.
    Lauf.Indexzeichen = KonverterEinstellungen.Indexzeichen;
}

// Runs the collecting pass from a clean start: the .DP options, the link table and the index
// character are reset, so nothing is left of an earlier run. False means a fatal error, and the
// table is then incomplete.
bool VerweiseSammeln() {
    auto& l = Lauf;
    auto& s = Scanner;
    auto& v = Verweise;
    const auto& z = Ziele();
    for (auto& e : l.Eindop) e = tEindop{};
    VerweistabelleLeeren();
    auto& k = v.Kontext;
    DurchlaufBeginnen();
    IndexzeichenZuruecksetzen();
    std::array<int, 7> knoten{-1, -1, -1, -1, -1, -1, -1};
    std::uint8_t vorige = 0;
    bool ueberschriftGesehen = false;
    const bool rahmenAus = KonverterSchalter.KeineRahmen || z.Winhelp3;
    while (!QuelleZuEnde()) {
        ZeichenWeiterlesen();
        const bool aktiv = IfTextAktiv(s.IfStatus);
        if (s.Aktuell == '.' && s.Vorher == CR) {
            KonverterLauf.PunktzeileAktiv = true;
            PunktzeileLesen();
            KonverterLauf.PunktzeileAktiv = false;
            const std::string befehl = InGrossbuchstabenKopie(s.Punktzeile.substr(0, 2));
            // In switched-off text only the conditional commands are still looked at; without them
            // the text could never be switched on again.
            if (!aktiv) {
                IfPunktbefehl(befehl, false);
                continue;
            }
            const std::string arg = Argument();
            const char erstes = s.Punktzeile.empty() ? '\0' : s.Punktzeile[0];
            if (erstes >= '1' && erstes <= '6') {
                if (!UeberschriftSammeln(erstes, knoten, vorige, ueberschriftGesehen)) return false;
                continue;
            }
            if (!PunktbefehlSammeln(befehl, arg, ueberschriftGesehen, rahmenAus)) return false;
            continue;
        }
        if (aktiv && s.Aktuell == l.Indexzeichen && l.Indexzeichen != '\0') {
            if (QuelleZuEnde()) break;
            ZeichenWeiterlesen();
            bool phrase = false;
            // With "#" as index character, "#print" takes a single word, while "#:print file:"
            // takes everything up to the closing colon or semicolon.
            if (s.Aktuell == ':') {
                phrase = true;
                if (QuelleZuEnde()) break;
                ZeichenWeiterlesen();
            }
            if (!StichwortLesen(Quellleser(), false, false, false, false, phrase)) return false;
        }
    }
    // .URL sets the same flag as .EX, so an unclosed one of either kind is reported here. The flag
    // is cleared so that it does not outlast the pass.
    if (k.ExternModus) {
        KonverterStelleMelden(".EX ohne weitere Parameter oder .LOCAL fehlt", ".EX without parameters or .LOCAL missing", 0);
        k.ExternModus = false;
    }
    IfSchachtelungPruefen(s.IfStatus);
    return true;
}

}  // namespace km
