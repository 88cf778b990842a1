/*
 * Carries out one dot command line for the current target. PunktbefehlAusfuehren takes the line
 * from Lauf.Punktpuffer, handles conditions, numbering, comment lines, a pending heading and
 * numbered headings first, then offers the command to one group function after another. A group
 * returns true once it knows the command, which ends the search; a command that no group takes is
 * reported as unknown. Commands either write tags to KonverterDatei at once or set state in Lauf,
 * KonverterAusgabe, Scanner or Schriften for the text that follows, so their order in the source
 * matters.
 */
#include "converter/run/dot_commands.h"

#include "base/text/cp1252_literal.h"
#include "base/files/input_files.h"
#include "converter/run/heading_links.h"
#include "converter/run/auto_links.h"
#include "converter/run/headings.h"
#include "converter/run/help_tables.h"
#include "converter/run/picture_lines.h"
#include "converter/run/messages.h"
#include "converter/run/paragraphs.h"
#include "converter/run/run_state.h"
#include "converter/run/tables.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"
#include "converter/writers/graphics_files.h"
#include "converter/writers/html_pages.h"

namespace km {

namespace {

// Keiner means the argument was neither on nor off; the callers report it and leave their switch
// as it was.
enum class tSchalter { An, Aus, Keiner };

// The dot line without its dot and without trailing blanks.
std::string Zeile() {
    // A copy, so trimming leaves the buffer itself unchanged for the other readers.
    std::string z = Lauf.Punktpuffer;
    while (!z.empty() && z.back() == ' ') z.pop_back();
    return z;
}

// The argument: the rest after the command, one blank directly after it skipped.
std::string Argument() {
    const std::string z = Zeile();
    // Guards z[2] below. ".TIName" and ".TI Name" both give "Name"; a second blank would stay in
    // the argument.
    if (z.size() <= 2) return {};
    return z.substr(z[2] == ' ' ? 3 : 2);
}

bool OhneArgument() {
    return Zeile().size() <= 2;
}

// Decides by the second letter of the argument, which covers both languages: ON and AN have N, OFF
// has F, AUS has U. An argument of one character or none yields '\0' and so Keiner.
tSchalter AnAus() {
    const char c = PunktbefehlArgument(2);
    const char g = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    if (g == 'N') return tSchalter::An;
    if (g == 'F' || g == 'U') return tSchalter::Aus;
    return tSchalter::Keiner;
}

// One or two leading digits; 100 when there is none.
std::int32_t Zahlargument() {
    // Reads at most two digits, so "125" gives 12 and "7 x" gives 7. The result for real digits is
    // at most 99, which keeps 100 free as the mark for a missing number.
    const std::string a = Argument();
    std::int32_t n = 0;
    std::size_t i = 0;
    while (i < a.size() && i < 2 && a[i] >= '0' && a[i] <= '9') n = n * 10 + (a[i++] - '0');
    return i == 0 ? 100 : n;
}

// The range runs straight through from 'A' to 'z', including the six ASCII characters between 'Z'
// and 'a'. The '\0' of a missing argument falls outside it.
bool IstBuchstabenargument(char c) {
    return c >= 'A' && c <= 'z';
}

// Quotes the first two characters of the line; substr copes with a line of just one.
void Unbekannt() {
    const std::string z = Zeile();
    const std::string zeichen = z.substr(0, 2);
    KonverterStelleMelden("Punktbefehl ." + zeichen + " nicht bekannt.", "unknown dot command ." + zeichen, 3);
}

void Inkorrekt() {
    KonverterStelleMelden("Punktbefehl inkorrekt", "dot command erroneous", 0);
}

// Leaves flow mode. HTML ignores the switch altogether; the early return also prevents a second
// :lines. when line mode is already on. While Linienmodus is set the IPF tag is held back, but the
// flag still changes.
void Zeilenmodus() {
    auto& a = KonverterAusgabe;
    if (Ziele().Html || !a.Fliessmodus) return;
    if (Ziele().Ipf && !a.Linienmodus) KonverterDatei().Schreiben(":lines.");
    a.Fliessmodus = false;
}

// Counterpart of Zeilenmodus: closes the IPF :lines. block, or resets the paragraph properties
// with \pard in RTF.
void Fliessmodus() {
    auto& a = KonverterAusgabe;
    if (Ziele().Html || a.Fliessmodus) return;
    if (Ziele().Ipf && !a.Linienmodus) {
        KonverterDatei().Schreiben(":elines.");
        KonverterDatei().Zeilenende();
    } else if (Ziele().Rtf) {
        KonverterDatei().Schreiben("\\pard ");
    }
    a.Fliessmodus = true;
}

void Zentrieren(bool an) {
    auto& a = KonverterAusgabe;
    auto& d = KonverterDatei();
    // A repeated .OC with the same state must write nothing, or the div and :lines. tags would no
    // longer pair up.
    if (an == a.Zentriert) return;
    if (an) {
        if (Ziele().Html) {
            d.Schreiben("<div align=center>");
        } else if (Ziele().Rtf) {
            // RTF alignment belongs to a whole paragraph, so a paragraph is begun before \qc. The
            // count is raised to at least 1 for this, and a larger one is kept.
            if (Lauf.UebergebeneZeilenenden < 1) Lauf.UebergebeneZeilenenden = 1;
            AbsatzBeginnen();
            d.Schreiben("\\qc ");
        } else if (Ziele().Ipf) {
            // In line mode a :lines. block is already open; it is closed before the centred one
            // starts.
            if (!a.Fliessmodus) {
                d.Zeilenende();
                d.Schreiben(":elines.");
            }
            d.Zeilenende();
            d.Schreiben(":lines align=center.");
        }
        a.Zentriert = true;
        return;
    }
    // Must come before the closing tags, and runs while Zentriert is still true.
    FliesszeilenendeSchreiben(d);
    a.Zentriert = false;
    if (Ziele().Html) {
        d.Schreiben("</div>");
    } else if (Ziele().Rtf) {
        if (Lauf.UebergebeneZeilenenden < 1) Lauf.UebergebeneZeilenenden = 1;
        AbsatzBeginnen();
        d.Schreiben("\\ql ");
    } else if (Ziele().Ipf) {
        d.Schreiben(":elines.");
        // Reopens the plain block that was closed when centring began, so the text returns to the
        // line mode that is still set.
        if (!a.Fliessmodus) d.Schreiben(":lines.");
    }
}

// .SA, .AF, .SF, .SN: the font letter of the argument; nothing set when it is no letter.
bool SchriftArgument(char standard, char& buchstabe) {
    // The default is taken as it is, without the check against the settings made below for a given
    // letter.
    if (OhneArgument()) {
        buchstabe = standard;
        return true;
    }
    const char c = PunktbefehlArgument(1);
    if (!IstBuchstabenargument(c)) {
        Inkorrekt();
        return false;
    }
    buchstabe = c;
    // A font missing from the settings only causes a message; the letter is still handed back and
    // used.
    if (IniDaten.Schriften[static_cast<std::size_t>(c - SchriftErster)].empty())
        KonverterStelleMelden(std::string("Schrift ") + c + " nicht in Ini-Datei definiert",
                              std::string("Font ") + c + " not defined in ini file", 0);
    return true;
}

// Returns true even for a bad argument, because the command itself was recognised and Unbekannt
// has already reported it. A false here would send the search on and end in a second message.
bool AnAusBefehl(bool& wert) {
    switch (AnAus()) {
        case tSchalter::An:
            wert = true;
            return true;
        case tSchalter::Aus:
            wert = false;
            return true;
        case tSchalter::Keiner:
            Unbekannt();
            return true;
    }
    return true;
}

// .HF: the bytes of an HTML file go into the page as they are (Ctrl-Z skipped).
void HtmlDateiEinfuegen(const std::string& zeile, const std::string& name) {
    // A line with ".FF" anywhere in it, in either case, is passed over without a message.
    if (InGrossbuchstabenKopie(zeile).find(".FF") != std::string::npos) return;
    std::string inhalt;
    if (name.empty() || !DateiInSpeicherLaden(name, inhalt)) {
        KonverterStelleMelden("HTML-Datei " + name + " nicht gefunden.", "HTML file " + name + " not found.", 0);
        return;
    }
    auto& d = KonverterDatei();
    d.Schreiben("<br>");
    d.Zeilenende();
    for (char c : inhalt)
        if (c != 26) d.Zeichen(c);
}

// Lines of special characters rather than letters: an IPF tag, the IPF control bar,
// a line of HTML of its own. False when the line is none of them.
bool ZeichenzeileAusfuehren(const std::string& befehl, const std::string& zeile) {
    // Needs a line that isn't empty, since it reads zeile[0]; PunktbefehlAusfuehren returns
    // earlier for empty ones.
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    const char erstes = zeile[0];
    if (erstes == ':') {
        if (z.Ipf) {
            FliesszeilenendeSchreiben(d);
            // Lets a line beginning with a dot be passed to IPF: ":.br" is written as ".br", while
            // ":p." stays whole. A line that ends in a dot keeps its colon.
            const bool ohneDoppelpunkt = zeile.size() > 1 && zeile[1] == '.' && zeile.back() != '.';
            d.Schreiben(ohneDoppelpunkt ? zeile.substr(1) : zeile);
            FliesszeilenendeSchreiben(d);
        }
        return true;
    }
    // Has to be tested before the plain '<' case, which would otherwise write "<>" into the page
    // as HTML.
    if (befehl == "<>" || befehl == "><") {
        if (z.Ipf) {
            for (const char* t : {":ctrldef.", ":ctrl ctrlid=new1 controls='ESC SEARCH PRINT INDEX CONTENTS BACK FORWARD' coverpage.",
                                  ":ectrldef."}) {
                d.Schreiben(t);
                d.Zeilenende();
            }
        }
        return true;
    }
    if (erstes == '<') {
        // A line of HTML of its own, written as it stands; other targets drop it.
        if (z.Html) {
            d.Zeilenende();
            d.Schreiben(zeile);
            FliesszeilenendeSchreiben(d);
        }
        return true;
    }
    return false;
}

// Fonts, switches and the flow or line mode of the text.
bool SchriftOderModusbefehl(const std::string& befehl) {
    auto& l = Lauf;
    auto& a = KonverterAusgabe;
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    // Accepted without effect here; returning true keeps them from being reported as unknown.
    if (befehl == "AC" || befehl == "KM" || befehl == "FI") return true;
    if (befehl == "AF" || befehl == "SA") {
        char b = '@';
        // Only records the alternative font, whereas .SF and .SN below switch the font at once.
        if (SchriftArgument('@', b)) Schriften.AlternativSchrift = b;
        return true;
    }
    if (befehl == "SF" || befehl == "SN") {
        // Done before the argument is checked, so it happens even when the font letter turns out
        // to be wrong.
        if (z.Rtf) WinhelpListeBeenden();
        char b = '@';
        if (SchriftArgument(IniDaten.HtmlStandardSchrift, b)) SchriftWechseln(d, b, false);
        return true;
    }
    if (befehl == "AM") return AnAusBefehl(l.AutomatischerRand);
    if (befehl == "HC") return AnAusBefehl(a.HtmlDurchreichen);
    if (befehl == "OH") return AnAusBefehl(l.OhneUeberschrift);
    if (befehl == "SP") return AnAusBefehl(Scanner.Leerzeichenschalter);
    if (befehl == "BA") {
        Zeilenmodus();
        return true;
    }
    if (befehl == "BE") {
        Fliessmodus();
        return true;
    }
    if (befehl == "FM" || befehl == "OC") {
        // .FM ON does the same as .BE, and .FM OFF the same as .BA. For .OC the argument switches
        // centring instead.
        const tSchalter s = AnAus();
        if (s == tSchalter::Keiner)
            Unbekannt();
        else if (befehl == "OC")
            Zentrieren(s == tSchalter::An);
        else if (s == tSchalter::An)
            Fliessmodus();
        else
            Zeilenmodus();
        return true;
    }
    return false;
}

// Pictures, footnotes and HTML files.
bool BildOderFussnotenbefehl(const std::string& befehl, const std::string& zeile, const std::string& arg) {
    auto& l = Lauf;
    const auto& z = Ziele();
    if (befehl == "BD" || befehl == "GD") {
        l.Bildverzeichnis = arg;
        // .BD without a directory, or with TOTAL, also changes to line mode; .GD just sets the
        // directory.
        if (befehl == "BD" && (arg.empty() || InGrossbuchstabenKopie(arg) == "TOTAL")) Zeilenmodus();
        return true;
    }
    if (befehl == "BT") {
        BildzeichenDefinieren(arg);
        return true;
    }
    if (befehl == "BM") {
        BildzeileSchreiben(arg);
        return true;
    }
    if (befehl == "FU") {
        FussnotenEinstellen(arg);
        return true;
    }
    if (befehl == "HF") {
        // Other targets drop the command silently, as the return below still counts it as done.
        if (z.Html) HtmlDateiEinfuegen(zeile, arg);
        return true;
    }
    if (befehl == "FS") {
        const std::int32_t n = Zahlargument();
        // Values above 90 become 15, which also catches the 100 of a missing number: ".FS 12"
        // gives 12, ".FS" and ".FS 95" give 15. The result fits the 8-bit field.
        l.FussnotenHoehe = static_cast<std::uint8_t>(n > 90 ? 15 : n);
        return true;
    }
    if (befehl == "FT") {
        l.Fussnotenmarke = arg;
        return true;
    }
    return false;
}

// The page around the text: how headings look, rules, raw HTML, the margin, the title.
bool SeitenbefehlAusfuehren(const std::string& befehl, const std::string& arg) {
    auto& l = Lauf;
    auto& a = KonverterAusgabe;
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    if (befehl == "DP") {
        // The command is put together again without the blank after it, so "DP x" arrives as
        // "DPx".
        DpPunktbefehl("DP" + arg);
        return true;
    }
    if (befehl == "HS") {
        // Needs exactly six digits from 1 to 6, in any order and with repeats allowed, such as
        // "223344". Anything else is reported and resets the sizes to "123456" rather than keeping
        // the previous ones.
        bool gut = arg.size() == 6;
        for (char c : arg) gut = gut && c >= '1' && c <= '6';
        if (gut) {
            l.Ueberschriftgroessen = arg;
        } else {
            KonverterStelleMelden("Fehlerhafte Verwendung von .HS 123456", "Wrong usage of .HS 123456", 0);
            l.Ueberschriftgroessen = "123456";
        }
        return true;
    }
    if (befehl == "HR") {
        if (!z.Html) {
            Unbekannt();
            return true;
        }
        d.Schreiben("<HR>");
        d.Zeilenende();
        return true;
    }
    if (befehl == "HT") {
        if (z.Html) {
            d.Schreiben("<br>");
            d.Zeilenende();
        }
        // Set for every target, not just HTML, although only HTML gets the line break.
        l.RohBlock = true;
        return true;
    }
    if (befehl == "LM") {
        if (IniDaten.Star4) {
            Unbekannt();
            return true;
        }
        std::int32_t n = Zahlargument();
        // No number means a margin of 1. An explicit 0 is kept in Grundrand, but the IPF tag
        // raises it: ".LM 0" writes ":lm margin=1.".
        if (n == 100) n = 1;
        a.Grundrand = n;
        if (z.Ipf) {
            d.Zeilenende();
            d.Schreiben(":lm margin=" + std::to_string(n == 0 ? 1 : n) + ".");
        }
        if (z.Html) HtmlEinzugSetzen();
        return true;
    }
    if (befehl == "TI") {
        if (arg.empty()) {
            // The next source line is the title; it is not text.
            std::string titel;
            // Reads on to the carriage return or the end of the source. Characters past 255 are
            // still consumed but dropped, so they don't turn up as text; the counter bounds the
            // loop at 100000 characters.
            for (int schutz = 0; !QuelleZuEnde() && schutz < 100000; ++schutz) {
                ZeichenWeiterlesen();
                if (Scanner.Aktuell == '\r') break;
                if (titel.size() < 255) titel += Scanner.Aktuell;
            }
            l.Titel = titel;
        } else {
            l.Titel = arg;
        }
        if (z.Ipf) {
            d.Schreiben(":title." + l.Titel);
            d.Zeilenende();
        }
        return true;
    }
    return false;
}

// The index character, the link modes and the layout of lists.
bool VerweisOderListenbefehl(const std::string& befehl, const std::string& arg) {
    auto& l = Lauf;
    if (befehl == "IC" || befehl == "ST" || befehl == "IZ") {
        // Becomes '\0' when the command has no argument.
        l.Indexzeichen = PunktbefehlArgument(1);
        return true;
    }
    if (befehl == "IU") {
        l.OhneGrossschreibung = true;
        return true;
    }
    if (befehl == "LO") {
        l.UrlModus = l.ExternModus = false;
        return true;
    }
    if (befehl == "EX") {
        // With an argument external mode goes on and the URL mode stays as it is; without one both
        // go off, just as with .LO.
        l.ExternModus = !arg.empty();
        if (arg.empty()) l.UrlModus = false;
        return true;
    }
    if (befehl == "UR") {
        l.UrlModus = true;
        return true;
    }
    if (befehl == "OL" || befehl == "SL" || befehl == "UL") {
        // .UL gives 0; .OL and .SL share the value 1.
        l.Listentyp = befehl == "UL" ? 0 : 1;
        return true;
    }
    if (befehl == "SC") {
        l.UnterkapitelStil = arg;
        return true;
    }
    return false;
}

// How the following tables are laid out.
bool TabellenbefehlAusfuehren(const std::string& befehl, const std::string& arg) {
    auto& l = Lauf;
    if (befehl == "TC") {
        // Only the first character of the argument counts; '+' stands in when there is none.
        l.TabellenFortsetzung = arg.empty() ? '+' : arg[0];
        return true;
    }
    if (befehl == "TE" || befehl == "TW") {
        (befehl == "TE" ? l.TabelleOhneSpannen : l.TabelleMitLeerzeichen) = true;
        return true;
    }
    if (befehl == "TP") {
        // German and English words are taken in either case. An unrecognised word leaves the
        // alignment as it was, without a message.
        const std::string w = KleinKopie(arg);
        if (w == "left" || w == "links")
            l.TabellenAusrichtung = 1;
        else if (w == "right" || w == "rechts")
            l.TabellenAusrichtung = 2;
        else if (w == "center" || w == "centered" || w == "zentriert")
            l.TabellenAusrichtung = 3;
        return true;
    }
    if (befehl == "TT") {
        l.TabellenTags = arg;
        return true;
    }
    return false;
}

// Commands whose output belongs to the writers of help tables, tables, drawings,
// frames and the index.
bool SchreiberbefehlAusfuehren(const std::string& befehl, const std::string& arg) {
    auto& l = Lauf;
    const auto& z = Ziele();
    if (befehl == "RC") {
        HelptableEintragen(arg);
        return true;
    }
    if (befehl == "TA") {
        TabelleSchalten(arg);
        return true;
    }
    if (befehl == "LI") {
        LinienziehenSchalten(arg);
        return true;
    }
    if (befehl == "FA" || befehl == "WA") {
        // Returns before the frame group is requested, so neither the layout nor
        // FenstergruppeAngefordert changes for these runs.
        if (KonverterSchalter.KeineRahmen || z.Winhelp3) return true;
        if (z.Html || z.Ipf) RahmenAufteilungLesen(arg);
        if (z.Html) ++HtmlSeiten.Fensterzeilen;
        // Pass 1 asked for the group whatever the words say; both passes must agree.
        Scanner.FenstergruppeAngefordert = true;
        return true;
    }
    if (befehl == "IN" || befehl == "SW" || befehl == "IT" || befehl == "IV" || befehl == "SV") {
        // In external mode index commands are consumed and write nothing.
        if (l.ExternModus) return true;
        const bool zuletzt = befehl != "IN" && befehl != "SW";
        // .IN and .SW skip an argument that names a picture file. The other three commands aren't
        // checked, and pass on true for zuletzt.
        if (!zuletzt && IstGrafikdatei(arg)) return true;
        IndexwortSchreiben(arg, true, zuletzt, true);
        return true;
    }
    return false;
}

}  // namespace

// Counts from 1 and returns '\0' outside the argument, so callers can test a character without
// checking the length first.
char PunktbefehlArgument(std::size_t n) {
    const std::string a = Argument();
    return n >= 1 && n <= a.size() ? a[n - 1] : '\0';
}

// Returns true once the line is dealt with, including unknown commands. Only the results of
// UeberschriftSchreiben and PanelIdSchreiben are passed through to the caller, along with any
// false they give.
bool PunktbefehlAusfuehren(const std::string& befehl) {
    auto& l = Lauf;
    const auto& z = Ziele();
    const std::string zeile = Zeile();
    Scanner.Punktzeile = zeile;
    // These two come before the heading is ended below, so a line they take leaves a pending
    // heading open.
    if (IfPunktbefehl(befehl, false) || NummerPunktbefehl(befehl, false)) return true;
    // Also keeps zeile[0] below in range, and like the line above it doesn't end a pending
    // heading.
    if (zeile.empty() || zeile[0] == '.') return true;  // a comment line
    // A heading still open is finished before the command can write anything, or its output would
    // land inside the heading. For RTF and the newer IPF compiler the line end counter is cleared
    // first.
    if (l.UeberschriftAusstehend) {
        if ((z.Ipf && KonverterSchalter.NeuerIpfCompiler) || z.Rtf) Scanner.Zeilenendezaehler = 0;
        UeberschriftBeenden(false);
        if (z.Rtf) WinhelpEinzugBeginnen();
    }
    const char erstes = zeile[0];
    // The digit is the heading level, so '3' gives 3. Digits outside 1 to 6 fall through and end
    // up as unknown.
    if (erstes >= '1' && erstes <= '6') return UeberschriftSchreiben(static_cast<std::uint8_t>(erstes - '0'));
    if (ZeichenzeileAusfuehren(befehl, zeile)) return true;

    const std::string arg = Argument();
    if (SchriftOderModusbefehl(befehl)) return true;
    if (BildOderFussnotenbefehl(befehl, zeile, arg)) return true;
    if (SeitenbefehlAusfuehren(befehl, arg)) return true;
    if (VerweisOderListenbefehl(befehl, arg)) return true;
    if (TabellenbefehlAusfuehren(befehl, arg)) return true;
    // For targets other than IPF, RTF and HTML Help the command counts as done and
    // PanelIdSchreiben isn't called.
    if (befehl == "ID") return !(z.Ipf || z.Rtf || z.HtmlHelp) || PanelIdSchreiben(arg);
    if (SchreiberbefehlAusfuehren(befehl, arg)) return true;
    Unbekannt();
    return true;
}

}  // namespace km
