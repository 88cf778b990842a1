/*
 * Turns source characters into paragraphs, margins and list items for the HTML, IPF and RTF
 * targets. At the start of a line ZeichenVerarbeiten collects hard blanks and a possible list
 * character; the first other character decides between a list item and a text line, and later ones
 * go straight on to ZeichenAusgeben. Lauf carries what is known of the source line,
 * KonverterAusgabe what is open in the output, such as list level, margin and RTF group. Both must
 * agree with the tags already written, so levels are opened and closed step by step.
 */
#include "converter/run/paragraphs.h"

#include "converter/run/auto_links.h"
#include "converter/run/link_table.h"
#include "converter/run/picture_lines.h"
#include <algorithm>

#include "converter/run/messages.h"
#include "converter/run/run_state.h"
#include "converter/run/tables.h"
#include "converter/run/winhelp_topics.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/scanner.h"
#include "converter/writers/characters.h"
#include "base/text/cp1252_literal.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter/writers/fonts.h"
#include "converter/writers/html_pages.h"

namespace km {

namespace {



// Preformatted text shows line ends as they are, so a break tag on top of one would double it.
bool PreSchrift() {
    return SchriftformatVon(KonverterAusgabe.AktuelleSchrift).HtmlTag == "PRE";
}

}  // namespace

// Writes the separation before a line according to the number of line ends handed over: none joins
// it to the text before, one gives a line break, two or more a new paragraph. While a heading is
// pending nothing is written.
void AbsatzBeginnen() {
    auto& l = Lauf;
    auto& a = KonverterAusgabe;
    if (l.UeberschriftAusstehend) return;
    // True where a bare line end in the output would not show as a break and a command is needed.
    const bool umbruchfall = (a.Fliessmodus && !(a.Zentriert && Ziele().Ipf)) || (Ziele().Html && !a.Fliessmodus) ||
                             Ziele().Rtf;
    const std::int32_t n = l.UebergebeneZeilenenden;
    // Inside HTML margin blocks a line starts as a definition of the innermost block.
    const bool randblock = Ziele().Html && HtmlSeiten.Randtiefe > 0;
    if (n <= 0) {
        if (!PreSchrift()) {
            // RTF readers ignore line ends, so two source lines would run into one
            // word without the blank.
            if (Ziele().Rtf && l.WeicherUmbruch && Scanner.Vorvorher != ' ') KonverterDatei().Zeichen(' ');
            KonverterDatei().Zeilenende();
        }
    } else if (n == 1) {
        KonverterDatei().Zeilenende();
        if (umbruchfall && randblock)
            KonverterDatei().Schreiben("<dd>");
        else if (umbruchfall && !PreSchrift())
            ZeilenumbruchSchreiben();
    } else if (umbruchfall) {
        if (randblock)
            KonverterDatei().Schreiben("<dd>");
        else
            KonverterDatei().Zeilenende();
        AbsatzSchreiben();
    } else {
        KonverterDatei().Zeilenende();
        // Here line ends show as they are, so the second one produces the empty line between
        // paragraphs.
        KonverterDatei().Zeilenende();
    }
    // With one link per word and paragraph, a new paragraph lets words be linked again; a mere
    // line break does not.
    if (IniDaten.KeinZweiterLinkImAbsatz && !Ziele().RtfText && n >= 2) SeitenverweiseLoeschen();
    l.Spalte = 0;
    a.LeerzeichenUnterdruecken = false;
}

// Decides what the indentation of a line without a list character means: in star4 sources it
// selects an open list level, in others an open list simply goes on, and outside lists it sets a
// margin or is written as blanks.
void EinrueckungAuswerten() {
    auto& l = Lauf;
    auto& a = KonverterAusgabe;
    if (a.Listenebene > 0 && IniDaten.Star4) {
        // The level whose item text starts at this indent; a single blank leaves every list.
        std::int32_t ebene = 0;
        const std::int32_t offen = std::clamp(a.Listenebene, 0, 10);
        // An item stores its count plus one, its list character included. An item that counted 4
        // stores 5, and a text line with 4 blanks belongs to it. Without a match the level stays 0
        // and the lists are closed.
        if (l.Leerzeichen > 1)
            for (std::int32_t k = 1; k <= offen; ++k)
                if (l.Star4Einzug[static_cast<std::size_t>(k)] == l.Leerzeichen + 1) ebene = k;
        // Comes before the lists are closed, so the separation still stands inside the old level.
        AbsatzBeginnen();
        if (!l.FussnotenOffen && !Ziele().Rtf)
            for (int schutz = 0; a.Listenebene > ebene && schutz < 20; ++schutz) ListeSchliessen();
        if (a.Listenebene == 0 && l.Leerzeichen > 1)
            KonverterStelleMelden(std::string("nicht definierte Einrückung (falsche Anzahl Leerzeichen)"_cp),
                                  "incorrect list level (wrong number of spaces)", 0);
        // With no list open, the characters remembered for levels are forgotten, so the next list
        // can assign them anew.
        if (a.Listenebene == 0) ListenZuruecksetzen();
        return;
    }
    if (a.Listenebene > 0 && !IniDaten.Star4) {
        // The line continues the current item.
        KonverterDatei().Zeilenende();
        if (!IniDaten.Weich) ZeilenumbruchSchreiben();
        return;
    }
    if ((l.AutomatischerRand && a.Fliessmodus) || IniDaten.Star4) {
        // One leading blank counts as no margin: 5 blanks give 4, and 1 or 0 give 0.
        const std::int32_t rand = l.Leerzeichen > 0 ? l.Leerzeichen - 1 : 0;
        // The margin is written only when it changes, and before AbsatzBeginnen, so the new
        // paragraph already starts with it.
        if (l.Leerzeichen != l.RandInKraft && !l.UeberschriftAusstehend && rand != a.RandAusLeerzeichen) {
            a.RandAusLeerzeichen = rand;
            if (Ziele().Html) {
                HtmlEinzugSetzen();
            } else if (Ziele().Ipf) {
                KonverterDatei().Zeilenende();
                KonverterDatei().Schreiben(":lm margin=" + std::to_string(a.RandAusLeerzeichen + a.Grundrand + 1) + ".");
            } else if (Ziele().Rtf) {
                SchriftWechseln(KonverterDatei(), a.AktuelleSchrift, false);
            }
        }
        l.RandInKraft = l.Leerzeichen;
        AbsatzBeginnen();
    } else {
        AbsatzBeginnen();
        // ZeichenVerarbeiten counted the leading blanks without writing them, so they are put out
        // here.
        for (std::int32_t i = 0; i < l.Leerzeichen; ++i) ZeichenAusgeben(' ');
    }
}

bool IstListenzeichen(char c) {
    // Zero stands for "no list character" in Lauf and must not pass as one.
    if (c == 0) return false;
    if (IniDaten.Star4) {
        // A list character of star4 sources stands at the start of the line or after hard
        // blanks and is followed by a hard blank of the source.
        const char vorher = Scanner.Vorher;
        return c != ' ' && c != 28 && c != '.' && static_cast<unsigned char>(AktuellesQuellzeichen()) == 160 &&
               (vorher == 28 || vorher == '\r');
    }
    return IniDaten.Listenzeichen.find(c) != std::string::npos;
}

// Closes one level. Other than for HTML it writes IPF tags, so the callers here keep RTF away from
// it. A list type other than 0 or 1 had no opening tag and gets no closing one, but its level is
// still counted down.
void ListeSchliessen() {
    auto& a = KonverterAusgabe;
    auto& d = KonverterDatei();
    if (a.Listenebene <= 0) return;
    const bool html = Ziele().Html;
    if (Lauf.ListentypGeoeffnet == 1) {
        d.Schreiben(html ? "</ol>" : ":eol.");
        d.Zeilenende();
    } else if (Lauf.ListentypGeoeffnet == 0) {
        d.Schreiben(html ? "</ul>" : ":eul.");
        d.Zeilenende();
    }
    --a.Listenebene;
}

bool ListenSchliessen() {
    // Remembered before closing, so the caller learns whether there was a list and a new paragraph
    // is due.
    const bool offen = KonverterAusgabe.Listenebene > 0;
    for (int schutz = 0; KonverterAusgabe.Listenebene > 0 && schutz < 20; ++schutz) ListeSchliessen();
    return offen;
}

// Forgets levels, counters and characters without writing closing tags.
void ListenZuruecksetzen() {
    auto& l = Lauf;
    l.Listenzaehler.fill(0);
    l.Star4Zeichen.fill(0);
    l.Star4Spalte.fill(0);
    l.Star4Einzug.fill(0);
    l.Listenzeichen = 0;
    KonverterAusgabe.Listenebene = 0;
}

namespace {

// The level of a star4 list item: the level its character opened, or a new level one
// deeper than the open ones.
std::int32_t Star4Ebene() {
    auto& l = Lauf;
    const std::int32_t offen = std::clamp(KonverterAusgabe.Listenebene, 0, 10);
    for (std::int32_t k = 1; k <= offen; ++k)
        if (l.Star4Zeichen[static_cast<std::size_t>(k)] == l.Listenzeichen) {
            // An item brings its own line start, so one line end is used up; otherwise
            // AbsatzBeginnen would add a break before it.
            if (l.UebergebeneZeilenenden > 0) --l.UebergebeneZeilenenden;
            return k;
        }
    const std::int32_t neu = std::min(offen + 1, 10);
    // A new character should stand further right than the one of the level above it. If not, this
    // is reported and the level is opened all the same.
    if (offen > 0 && l.ListenzeichenSpalte <= l.Star4Spalte[static_cast<std::size_t>(offen)])
        KonverterStelleMelden(std::string("Fehler bei Einrückungsebene"_cp), "Error heading level", 0);
    l.Star4Zeichen[static_cast<std::size_t>(neu)] = l.Listenzeichen;
    l.Star4Spalte[static_cast<std::size_t>(neu)] = l.ListenzeichenSpalte;
    l.Star4Einzug[static_cast<std::size_t>(neu)] = l.Leerzeichen + 1;
    if (l.UebergebeneZeilenenden > 0) --l.UebergebeneZeilenenden;
    return neu;
}

// A line that starts with a list character: a new item at the character's level.
void ListenpunktBeginnen() {
    auto& l = Lauf;
    auto& a = KonverterAusgabe;
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    // Outside star4 the place of the character in the setting is its level: with "*-+" a '-' means
    // level 2. IstListenzeichen has already made sure that it is there.
    const std::int32_t ebene = IniDaten.Star4 ? Star4Ebene() : static_cast<std::int32_t>(std::min<std::size_t>(
                                                                     IniDaten.Listenzeichen.find(l.Listenzeichen) + 1, 10));
    if (IniDaten.KeinZweiterLinkImAbsatz && !z.RtfText) SeitenverweiseLoeschen();
    const std::int32_t vorher = a.Listenebene;
    if (ebene == vorher) {
        if (!z.Rtf) AbsatzBeginnen();
    } else {
        // Flushes the word still held for automatic linking, so that it lands before the list
        // tags.
        ZeichenAusgeben(0);
        d.Zeilenende();
    }
    ++l.Listenzaehler[static_cast<std::size_t>(ebene)];
    // Deeper levels start again at 1 under a new item, as in 1, a, b, 2, a.
    for (std::size_t e = static_cast<std::size_t>(ebene) + 1; e < l.Listenzaehler.size(); ++e) l.Listenzaehler[e] = 0;
    if (z.Rtf) {
        if (a.RtfGruppeOffen) {
            d.Schreiben("}");
            a.RtfGruppeOffen = false;
            // The closing brace ends the formatting set inside the group, so the current font has
            // to be set again.
            SchriftWechseln(d, a.AktuelleSchrift, false);
        }
        d.Schreiben("\\par");
        d.Zeilenende();
        // Every item sets its indentation: a paragraph mark in between resets it.
        const std::int32_t einzug = IniDaten.Listeneinzug;
        // The negative first-line indent hangs the marker out to the left. At level 2 with a list
        // indent of 3 and a base margin of 1, the text stands at (2 * 3 + 1) = 7 units and the
        // marker at 4; the tab leads from one to the other.
        const std::int32_t links = (ebene * einzug + a.Grundrand) * RtfEinheit;
        d.Schreiben("\\par\\fi" + std::to_string(-einzug * RtfEinheit) + " \\li" + std::to_string(links) + " \\tx" +
                    std::to_string(links) + " ");
        if (l.Listentyp == 1) {
            const std::int32_t n = l.Listenzaehler[static_cast<std::size_t>(ebene)];
            // Odd levels are numbered, even ones lettered: the third item is "3." at level 1 and
            // "c." at level 2.
            d.Schreiben(ebene % 2 == 1 ? std::to_string(n) : std::string(1, static_cast<char>('a' + n - 1)));
            d.Schreiben(".");
        } else {
            const std::string& zeichen = IniDaten.GedruckteListenzeichen;
            // A level beyond the configured characters is printed with 'o'.
            KonverterZeichenSchreiben(static_cast<std::size_t>(ebene) <= zeichen.size() ? zeichen[static_cast<std::size_t>(ebene - 1)] : 'o');
        }
        d.Schreiben("\\tab ");
        // RTF has no list tags to nest here, so the level can be set directly.
        a.Listenebene = ebene;
        return;
    }
    if (ebene > vorher) {
        if (ebene > vorher + 1) {
            if (IniDaten.Star4)
                KonverterStelleMelden(std::string("Fehlerhafte Einrückungsebene"_cp), "Wrong heading level", 0);
            else
                KonverterStelleMelden("falsche Listen-Ebene (falsches list char verwendet)", "wrong list level (wrong list char used)", 0);
        }
        // Opens the skipped levels too: going from 1 to 3 writes two opening tags, so that closing
        // finds one for each.
        for (std::int32_t e = vorher; e < ebene; ++e) {
            if (l.Listentyp == 0 || l.Listentyp == 1) {
                d.Schreiben(l.Listentyp == 1 ? (z.Html ? "<ol>" : ":ol compact.") : (z.Html ? "<ul>" : ":ul compact."));
                d.Zeilenende();
            }
            l.ListentypGeoeffnet = l.Listentyp;
            ++a.Listenebene;
        }
    } else {
        for (int schutz = 0; a.Listenebene > ebene && schutz < 20; ++schutz) ListeSchliessen();
    }
    d.Schreiben(z.Html ? "<li>" : ":li.");
    d.Zeilenende();
}

}  // namespace

// Takes characters one at a time. At the start of a line it holds back blanks and list character
// until it is clear what the line is; in line mode they pass straight through.
void ZeichenVerarbeiten(char c) {
    auto& l = Lauf;
    if (l.Absatzstart && !KonverterAusgabe.Linienmodus) {
        if (c == l.HartesLeerzeichen) {
            ++l.Leerzeichen;
            return;
        }
        if (l.Listenzeichen == 0 && IstListenzeichen(c) && !l.UeberschriftAusstehend) {
            l.Listenzeichen = c;
            // The character counts as a blank as well: after 2 blanks its column is 3 and the
            // indentation becomes 3, which is where the item text is measured from.
            l.ListenzeichenSpalte = l.Leerzeichen + 1;
            ++l.Leerzeichen;
            return;
        }
        l.Absatzstart = false;
        if (l.Listenzeichen != 0 && !l.FussnotenOffen) {
            ListenpunktBeginnen();
        } else {
            // With footnotes open the character does not begin an item and is written as ordinary
            // text.
            if (l.Listenzeichen != 0) ZeichenAusgeben(l.Listenzeichen);
            EinrueckungAuswerten();
            // A line with less than two blanks can end the list. RTF ends it at once; the other
            // targets need more than one line end before it, as a single one merely continues the
            // item.
            if (l.Leerzeichen < 2 && KonverterAusgabe.Listenebene > 0) {
                if (Ziele().Rtf) {
                    if (!l.UeberschriftAusstehend) WinhelpListeBeenden();
                } else if (l.ZeilenendenAmZeilenanfang > 1 && ListenSchliessen()) {
                    AbsatzBeginnen();
                }
            }
        }
    }
    // The character that ended the start of the line is itself text and must not be lost.
    ZeichenAusgeben(c);
}

// Sends one character through line mode, footnotes, pictures and automatic links, in that order.
// Zero is no character but a flush of the held word and a due IPF highlight.
void ZeichenAusgeben(char c) {
    auto& l = Lauf;
    auto& a = KonverterAusgabe;
    if (l.UeberschriftUnterdrueckt) return;
    if (c == 0) {
        AutoVerweisZeichen(0);
        if (Schriften.IpfHervorhebungFaellig) IpfHervorhebung(KonverterDatei());
        return;
    }
    if (c != '\r' && c != '\t') ++l.Spalte;
    if (a.Linienmodus && c != 26) {
        LinienzeichenAusgeben(c);
        return;
    }
    if (IniDaten.Star4 && c == 28) c = ' ';
    if (c == '\t') {
        // Writes at least one blank and stops at the next multiple of 8: from column 5 three
        // blanks, from column 8 eight.
        do {
            KonverterZeichenSchreiben(' ');
            ++l.Spalte;
        } while (l.Spalte % 8 != 0);
        return;
    }
    if (c == '\r') {
        l.Spalte = 0;
        return;
    }
    if (c != ' ') ++l.TextzeichenSeitUeberschrift;
    if (FussnotenzeichenVerarbeiten(c)) return;
    if (IstBildzeichen(c)) {
        // The held word has to come out before the picture character, or the two would change
        // order.
        AutoVerweisZeichen(0);
        BildzeichenSchreiben(c);
        return;
    }
    AutoVerweisZeichen(c);
    if (c == ' ' && a.Fliessmodus && l.Spalte > 80) {
        FliesszeilenendeSchreiben(KonverterDatei());
        // Keeps the tab positions when a long line is broken: column 83 becomes 3, and from either
        // the next tab stop is 5 blanks away.
        l.Spalte %= 8;
    }
}

void KonverterZeichenSchreiben(char c) {
    // A due highlight waits for the first visible character; control characters do not set it off.
    if (Schriften.IpfHervorhebungFaellig && !IstSteuerzeichen(c)) IpfHervorhebung(KonverterDatei());
    TextzeichenSchreiben(KonverterDatei(), c);
}

// Closes the open RTF group, if any, and opens one at the base margin. The font is set again
// because the earlier setting ended with the old group.
void WinhelpEinzugBeginnen() {
    auto& a = KonverterAusgabe;
    if (a.RtfGruppeOffen) KonverterDatei().Schreiben("}");
    if (KonverterEinstellungen.Ziele.RtfText) KonverterDatei().Schreiben("\\fi0\\tx0");
    KonverterDatei().Schreiben("\\li" + std::to_string(RtfEinheit * a.Grundrand) + "{");
    a.RtfGruppeOffen = true;
    SchriftWechseln(KonverterDatei(), a.AktuelleSchrift, false);
}

void WinhelpListeBeenden() {
    auto& a = KonverterAusgabe;
    if (a.Listenebene == 0) return;
    KonverterDatei().Zeilenende();
    // Takes back the hanging first line and the tab stop of the items; WinhelpEinzugBeginnen then
    // restores the left margin.
    KonverterDatei().Schreiben("\\par\\fi0\\tx0");
    WinhelpEinzugBeginnen();
    a.Listenebene = 0;
}

}  // namespace km
