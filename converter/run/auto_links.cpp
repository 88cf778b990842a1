/*
 * Turns words and addresses in the running text into links and index entries for the HTML, IPF and
 * RTF outputs while the text goes out character by character. AutoVerweisZeichen gathers
 * characters into a word in Linkfilter; at its end WortBeenden looks the word up in Verweise and
 * writes it bare or between the start and end of a link. For an entry of several words the end
 * text waits in Linkfilter until LinkendeSchreiben finds that reading has reached the end of the
 * phrase, so that function has to be called as reading goes on. The helper functions escape text
 * for the syntax of each output.
 */
#include "converter/run/auto_links.h"

#include "base/files/converter_handover.h"
#include "base/text/cp1252_literal.h"
#include "converter/run/link_collection.h"
#include "converter/run/link_table.h"
#include "converter/run/messages.h"
#include "converter/run/paragraphs.h"
#include "converter/run/run_state.h"
#include "converter/run/tables.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"
#include "converter/writers/graphics_files.h"
#include "converter/writers/html_pages.h"
#include "converter/writers/html_templates.h"

namespace km {

namespace {

constexpr char CR = '\r';

bool Winhelp() {
    return Ziele().Winhelp3 || Ziele().Winhelp4;
}

void Schreiben(char c) {
    KonverterZeichenSchreiben(c);
}

void WortSchreiben(const std::string& w) {
    for (char c : w) Schreiben(c);
}

bool BeginntMit(const std::string& t, const char* a) {
    return t.rfind(a, 0) == 0;
}

// Lower case and with the colon, as BeginntMit compares exactly: "http:" does not fit "httpx", and
// text in capitals has to go through KleinKopie first.
const char* const Schemata[] = {"http:", "https:", "ftp:", "gopher:", "wais:", "news:", "file:", "mailto:", "javascript:"};

// Number of the heading whose text is being written, or 0 while no valid node has been written.
// The sign is tested before the cast, since a negative node would turn into a huge index.
std::uint16_t AktuelleUeberschrift() {
    const auto& l = Lauf;
    if (l.GeschriebenerKnoten < 0 || static_cast<std::size_t>(l.GeschriebenerKnoten) >= l.Ueberschriften.size()) return 0;
    return l.Ueberschriften[static_cast<std::size_t>(l.GeschriebenerKnoten)].Nummer;
}

// Reads ahead whether the further words of the entry follow in the text; on success
// the end of the phrase is remembered.
bool PhraseVorausPruefen(const tQuer& e, bool ausZeilenende) {
    auto& s = Scanner;
    if (ausZeilenende && s.Zeilenendezaehler > 0) return false;
    // The look-ahead moves the real reading position, so the state is saved here and put back on
    // the single way out after the loop; a return from inside the loop would lose source text.
    tGemerkt g;
    LesezustandSichern(g);
    s.Zeilenendezaehler = 0;
    std::size_t naechstes = 0;
    std::string wort;
    bool erfolg = false;
    for (int schutz = 0; schutz < 10000 && !QuelleZuEnde(); ++schutz) {
        ZeichenWeiterlesen();
        const char c = s.Aktuell;
        if (c == CR && s.Zeilenendezaehler > 0) break;
        // A dot directly after a line end begins a dot line, and a phrase does not reach across
        // it.
        if (c == '.' && s.Vorher == CR) break;
        if (IstWortzeichen(c)) {
            wort += c;
            continue;
        }
        // Blanks and punctuation between words give empty words and are passed over, so "Ring,
        // fast" fits an entry with the words Ring and fast.
        if (wort.empty()) continue;
        const std::string schluessel = Verweise.Kontext.OhneGrossschreibung ? KleinKopie(wort) : wort;
        if (!WortPasst(e.Nachwoerter[naechstes].Wort, schluessel)) break;
        wort.clear();
        if (++naechstes == e.Nachwoerter.size()) {
            // Position of the separator that ended the last word. LinkendeSchreiben compares the
            // same value, Lesepos - 1, so both must count alike.
            Linkfilter.PhrasenEnde = Quelle.Lesepos == 0 ? 0 : Quelle.Lesepos - 1;
            erfolg = true;
            break;
        }
    }
    LesezustandHerstellen(g);
    return erfolg;
}

// Decides whether a found entry becomes a link at this place. An internal entry is refused under
// its own heading. One for a window heading is also refused under the heading with the next
// number: with entry heading 7, no link is written while heading 8 is current. Plain RTF text
// takes external links only, and WinHelp gets no mailto links.
bool DarfVerlinken(int eintrag) {
    const tQuer& e = Verweise.Eintraege[static_cast<std::size_t>(eintrag)];
    const auto& z = Ziele();
    const std::uint16_t aktuell = AktuelleUeberschrift();
    if (!e.Extern && e.Ueberschrift == aktuell) return false;
    if (e.Fensterueberschrift && aktuell == e.Ueberschrift + 1) return false;
    if (Schriften.OhneLinks || SchonVerlinkt(eintrag)) return false;
    if (!e.Extern && z.RtfText) return false;
    if (Winhelp() && e.Extern && BeginntMit(KleinKopie(e.Ziel), "mailto")) return false;
    return true;
}

// Ends the collected word; c is the character that ended it, 0 for a flush, and is not written
// here. A collected address becomes a link without any entry, so its end tag, its record and its
// count are handled here and not by the entry functions.
void WortBeenden(char c) {
    auto& f = Linkfilter;
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    const std::string w = f.Wort;
    if (f.UrlSammeln) {
        ExternVerweisSchreiben(w);
        WortSchreiben(w);
        if (z.Html)
            d.Schreiben("</a>");
        else if (z.Ipf)
            d.Schreiben(":elink.");
        else if (z.RtfText)
            d.Schreiben("}");
        else if (Winhelp()) {
            d.Schreiben("}{\\v !ExecFile(\"" + WinhelpMakroText(w) + "\")}");
            if (Schriften.Toggle[4]) d.Schreiben("\\ul ");
        }
        ExternenVerweisMerken(w);
        ++f.ExterneLinks;
        return;
    }
    int eintrag = VerweisSuchen(w, -1, false);
    // Several entries can share the first word. The search goes on from entry to entry until one
    // has no further words or its further words follow in the text; if none fits, the word stays
    // plain.
    for (int schutz = 0; eintrag != KeinEintrag && schutz < 10000; ++schutz) {
        const tQuer& e = Verweise.Eintraege[static_cast<std::size_t>(eintrag)];
        if (e.Nachwoerter.empty() || PhraseVorausPruefen(e, c == 0)) break;
        eintrag = VerweisSuchen(w, NaechsteFachstelle(eintrag), false);
    }
    if (eintrag == KeinEintrag || !DarfVerlinken(eintrag)) {
        // The look-ahead may have set a phrase end before DarfVerlinken refused the link. Left
        // set, it would make AutoVerweisZeichen write the following words without a lookup.
        f.PhrasenEnde = std::string::npos;
        WortSchreiben(w);
        return;
    }
    VerweisAnfangSchreiben(eintrag);
    SeitenverweisMerken(eintrag);
    WortSchreiben(w);
    if (!KonverterAusgabe.Linienmodus && !Tabellen.Tabellenmodus) Lauf.Spalte += 25;
    // A one-word link is closed at once. With further words still to come the end text is held
    // back, so that the whole phrase lies inside the link.
    VerweisEndeSchreiben(eintrag, !Verweise.Eintraege[static_cast<std::size_t>(eintrag)].Nachwoerter.empty() &&
                                      f.PhrasenEnde != std::string::npos);
}

// The end text of a link for the RTF family.
std::string WinhelpEnde(const tQuer& e) {
    const auto& z = Ziele();
    std::string t;
    if (e.Extern && e.Url) {
        t = z.RtfText ? "}{\\super \\chftn{\\*\\footnote \\chftn\\pard\\plain " + WinhelpMakroText(e.Ziel) + "}}"
                      : "}{\\v !ExecFile(\"" + WinhelpMakroText(e.Ziel) + "\")}";
    } else if (e.Extern && !e.FensterOderPanel.empty()) {
        t = z.RtfText ? "}" : "}{\\v " + WinhelpMakroText(e.FensterOderPanel) + " @" + WinhelpMakroText(e.Ziel) + "}";
    } else if (e.Extern) {
        const std::string k = KleinKopie(e.Ziel);
        // With "view.exe a.txt" p is 4 and the arguments start at p + 5 = 9, so WinHelp 4 gets
        // ExecFile on "a.txt". This needs at least two characters after the blank; otherwise the
        // whole target goes to ExecProgram.
        const std::size_t p = k.find(".exe ");
        if (z.RtfText)
            t = "}";
        else if (z.Winhelp4 && p != std::string::npos && p + 5 + 2 <= e.Ziel.size())
            t = "}{\\v !ExecFile(\"" + WinhelpMakroText(e.Ziel.substr(p + 5)) + "\")}";
        else if (p != std::string::npos || z.Winhelp3)
            t = "}{\\v !ExecProgram(\"" + WinhelpMakroText(e.Ziel) + "\", 0)}";
        else
            t = "}{\\v !ExecFile(\"" + WinhelpMakroText(e.Ziel) + "\")}";
    } else {
        // The hidden text names the jump target: heading 12 without a panel name gives h12,
        // followed by >main or >navi when window headings are in use.
        t = z.RtfText ? "}"
                      : "}{\\v " + (e.FensterOderPanel.empty() ? "h" + std::to_string(e.Ueberschrift) : e.FensterOderPanel) +
                            (Verweise.Fensterueberschriften ? (e.Fensterueberschrift ? ">navi" : ">main") : "") + "}";
    }
    // Switches underlining back on, which WinhelpOeffnung turned off before the link.
    if (Schriften.Toggle[4] && !z.RtfText) t += "\\ul ";
    return t;
}

// Opens the group that WinhelpEnde closes. WinHelp takes double underlined text with hidden text
// straight after it as a hot spot, so ordinary underlining is switched off first. Plain RTF text
// gets the bare group only.
void WinhelpOeffnung() {
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    if (Schriften.Toggle[4] && !z.RtfText) d.Schreiben("\\ul0 ");
    d.Schreiben("{");
    if (Winhelp()) d.Schreiben("\\cf1\\uldb ");
}

}  // namespace

std::string VerweisSeite(std::int32_t seite) {
    // A page with a footnote frame is a frame set; its text is the "T" part.
    const auto& r = Lauf.Fussrahmenseite;
    // The range test comes first, so a negative or too large page number is not used as an index
    // and simply counts as a page without a footnote frame.
    const bool fussrahmen = seite >= 0 && seite < static_cast<std::int32_t>(r.size()) &&
                            r[static_cast<std::size_t>(seite)] && !IniDaten.JavaFussnoten && HtmlRahmenErlaubt();
    return SeitendateiName(seite, false, fussrahmen ? 1 : 0);
}

// For attributes in double quotes. Quotes are replaced in the result of XmlText, so the ampersand
// of the new entity does not pass through XmlText again.
std::string HtmlAttributText(const std::string& text) {
    std::string r;
    for (char c : XmlText(text)) {
        if (c == '"')
            r += "&quot;";
        else
            r += c;
    }
    return r;
}

// For IPF attributes in single quotes; IPF symbols end in a period. One pass over the input keeps
// new ampersands from being replaced again: "R&D's" becomes "R&amp.D&apos.s".
std::string IpfAttributText(const std::string& text) {
    std::string r;
    for (char c : text) {
        if (c == '\'')
            r += "&apos.";
        else if (c == '&')
            r += "&amp.";
        else
            r += c;
    }
    return r;
}

// Escapes for two readers. The RTF reader takes one backslash off, so a quote needs two in the
// file for one to reach the macro; a backslash or brace needs just one for the RTF reader.
std::string WinhelpMakroText(const std::string& text) {
    std::string r;
    for (char c : text) {
        if (c == '\\' || c == '{' || c == '}')
            r += std::string("\\") + c;
        else if (c == '"')
            r += "\\\\\"";  // the macro reads \" inside its string
        else
            r += c;
    }
    return r;
}

void DateiPraefixEntfernen(std::string& text) {
    if (BeginntMit(text, "file:")) text.erase(0, 5);
    for (int i = 0; i < 3 && !text.empty() && text[0] == '/'; ++i) text.erase(0, 1);
}

std::string DateiUrlBilden(const std::string& eingabe) {
    std::string t = eingabe;
    DateiPraefixEntfernen(t);
    for (const char* s : Schemata)
        if (BeginntMit(t, s)) return t;
    return "file:///" + t;
}

// Writes only the opening of the link; the caller has to write the text and the matching end for
// the same output.
void ExternVerweisSchreiben(const std::string& urlRoh) {
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    if (z.Html) {
        std::string url = urlRoh;
        if (z.HtmlHelp)
            url = DateiUrlBilden(url);
        else
            DateiPraefixEntfernen(url);
        // The capitals serve the comparison only; the address itself keeps its case. Addresses
        // containing .ZIP or .EXE open in the standard frame, others in the window "extern".
        const std::string gross = InGrossbuchstabenKopie(url);
        const bool datei = gross.find(".ZIP") != std::string::npos || gross.find(".EXE") != std::string::npos;
        d.Schreiben("<a href=\"" + HtmlAttributText(url) + "\" target=\"" +
                    (datei ? HtmlAttributText(IniDaten.StandardRahmen) : std::string("extern")) + "\">");
    } else if (z.Ipf) {
        d.Schreiben(":link reftype=launch object='/usr/lib/firefox/firefox' data='" + IpfAttributText(DateiUrlBilden(urlRoh)) +
                    "'.");
    } else if (z.Rtf) {
        WinhelpOeffnung();
    }
}

// Writes the opening for an entry, which must be a valid index and not KeinEintrag, and counts the
// link. VerweisEndeSchreiben has to follow with the same entry after the text.
void VerweisAnfangSchreiben(int eintrag) {
    auto& f = Linkfilter;
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    const tQuer& e = Verweise.Eintraege[static_cast<std::size_t>(eintrag)];
    if (e.Extern) {
        ++f.ExterneLinks;
        if (e.Url) {
            const std::string& g = IniDaten.UrlGrafikdatei;
            // A graphic name without a dot gets the extension for the output: "globe" becomes
            // "globe.GIF" for HTML and "globe.bmp" otherwise.
            if (!g.empty() && g != "NO" && !z.RtfText && IstUrl(e.Ziel))
                LinkgrafikSchreiben(g.find('.') != std::string::npos ? g : g + (z.Html ? ".GIF" : ".bmp"));
            ExternVerweisSchreiben(e.Ziel);
        } else if (z.Ipf) {
            if (ProgrammZiel(e.Ziel)) {
                // The first blank parts program and arguments: "epm.exe a.txt" gives the object
                // "epm.exe" and the data "a.txt". Without a blank the whole target is the object.
                const std::size_t b = e.Ziel.find(' ');
                d.Schreiben(":link reftype=launch object='" + IpfAttributText(e.Ziel.substr(0, b)) + "'");
                if (b != std::string::npos && b + 1 < e.Ziel.size())
                    d.Schreiben(" data='" + IpfAttributText(e.Ziel.substr(b + 1)) + "'");
                d.Schreiben(".");
            } else {
                d.Schreiben(":link reftype=hd refid=h" + std::to_string(e.Ueberschrift) + " database='" + IpfAttributText(e.Ziel) +
                            "'.");
            }
        } else if (z.Rtf) {
            WinhelpOeffnung();
        }
        return;
    }
    ++f.InterneLinks;
    if (z.Html) {
        const std::string datei = VerweisSeite(e.Datei);
        const bool andereDatei = datei != HtmlSeiten.AktuellerDateiname;
        d.Schreiben("<a href=\"");
        // A target on the page being written needs only the anchor, such as "#hd12"; the file name
        // is added for another page.
        if (andereDatei) d.Schreiben(HtmlAttributText(datei));
        if (!e.Fensterueberschrift) d.Schreiben("#hd" + std::to_string(e.Ueberschrift));
        d.Schreiben("\"");
        // Within a window group a link to the group numbered one above the base goes to the frame
        // one number higher: base 3 and entry group 4 give "group5".
        if (Scanner.InFenstergruppe && e.Gruppe == Scanner.GruppenBasis + 1 && !e.Fensterueberschrift)
            d.Schreiben(" target=\"group" + std::to_string(e.Gruppe + 1) + "\"");
        else
            d.Schreiben(" target=\"" + HtmlAttributText(IniDaten.StandardRahmen) + "\"");
        if (!z.HtmlHelp && !IniDaten.StatuszeileMaus.Text.empty() && andereDatei) {
            // Both texts stand in a script string inside a single-quoted attribute;
            // the templates are written without quotes so neither can end early.
            auto& a = KonverterAusgabe;
            a.JsTextModus = true;
            d.Schreiben(" onMouseOver='window.status=\"");
            VorlageAusgeben(d, e.Knoten, 0, true, true, datei, IniDaten.StatuszeileMaus);
            d.Schreiben("\";return true;' onMouseOut='window.status=\"");
            // When the mouse leaves the link, the standard text is built for the page being
            // written, not for the link target.
            VorlageAusgeben(d, Lauf.GeschriebenerKnoten, 0, true, true, HtmlSeiten.AktuellerDateiname,
                            IniDaten.StatuszeileStandard);
            d.Schreiben("\";return true;'");
            a.JsTextModus = false;
        }
        d.Schreiben(">");
    } else if (z.Ipf) {
        d.Schreiben(":link reftype=hd res=" + std::to_string(e.Ueberschrift) + ".");
    } else if (z.Rtf) {
        WinhelpOeffnung();
    }
}

// With spaeter set, the end text is only stored for LinkendeSchreiben. One place is enough, as
// AutoVerweisZeichen starts no new link while a phrase end is set.
void VerweisEndeSchreiben(int eintrag, bool spaeter) {
    const auto& z = Ziele();
    const tQuer& e = Verweise.Eintraege[static_cast<std::size_t>(eintrag)];
    const std::string ende = z.Html ? "</a>" : z.Ipf ? ":elink." : WinhelpEnde(e);
    if (spaeter) {
        Linkfilter.PhrasenEndtext = ende;
        return;
    }
    KonverterDatei().Schreiben(ende);
}

// Writes the held end text once reading has reached the phrase end: with PhrasenEnde 40 this
// happens from Lesepos 41 on. Clearing the position also lets AutoVerweisZeichen look words up
// again.
void LinkendeSchreiben() {
    auto& f = Linkfilter;
    if (f.PhrasenEnde == std::string::npos || Quelle.Lesepos == 0 || Quelle.Lesepos - 1 < f.PhrasenEnde) return;
    KonverterDatei().Schreiben(f.PhrasenEndtext);
    f.PhrasenEnde = std::string::npos;
    f.PhrasenEndtext.clear();
}

// Records a marked expression and, for IPF, writes its index tags. A phrase is split into key and
// rest: "Fast Ring" gives the key "Fast" and the rest "Ring", or with letztesZuerst the key "Ring"
// and the rest "Fast".
void IndexwortSchreiben(const std::string& t, bool phrase, bool letztesZuerst, bool ausPunktzeile) {
    auto& l = Lauf;
    auto& d = KonverterDatei();
    if (l.ExternModus || l.UrlModus || t.empty()) return;
    std::string schluessel = t;
    std::string rest;
    if (phrase && t.find(' ') != std::string::npos) {
        if (letztesZuerst) {
            const std::size_t b = t.rfind(' ');
            schluessel = t.substr(b + 1);
            rest = t.substr(0, b);
        } else {
            const std::size_t b = t.find(' ');
            schluessel = t.substr(0, b);
            rest = t.substr(b + 1);
        }
    }
    int eintrag = VerweisSuchen(schluessel, -1, true);
    if (eintrag == KeinEintrag) {
        // An ordinary marker expects its key to be in the table already. Expressions from a dot
        // line or with the last word first are entered now and looked up again to get their index.
        if (!ausPunktzeile && !letztesZuerst) {
            KonverterStelleMelden("Fehler bei Stichwort \"" + t + "\"", "Error in marked expression \"" + t + "\"", 0);
            return;
        }
        VerweisEintragen(false, schluessel, true, letztesZuerst, false);
        eintrag = VerweisSuchen(schluessel, -1, true);
        if (eintrag == KeinEintrag) {
            KonverterStelleMelden("Fehler Stichwort \"" + t + "\"", "Error marked expression \"" + t + "\"", 0);
            return;
        }
    }
    // The other outputs get no tags here; for them the entry in the table is the whole result.
    if (!Ziele().Ipf) return;
    if (!KonverterAusgabe.Fliessmodus || KonverterAusgabe.Zentriert)
        KonverterStelleMelden(std::string("Stichwortmarkierung (\"") + t + std::string("\") bei WIPFC nur im normalen Fließtext erlaubt"_cp),
                              "Marking index expressions (\"" + t + "\") in WIPFC only in normal running text accepted", 0);
    // The reference is taken only now, after VerweisEintragen may have changed the list; until
    // here just the index is kept.
    tQuer& e = Verweise.Eintraege[static_cast<std::size_t>(eintrag)];
    const std::string n = std::to_string(e.Id);
    const auto Text = [&](const std::string& x) { SonderzeichenTextSchreiben(d, IndexfilterEntfernen(x)); };
    if (!rest.empty()) {
        if (e.Geschrieben) {
            // A second-level entry refers to the id of a first-level one, so that has to be in the
            // output before it. Geschrieben records this and keeps the same id from being written
            // twice.
            d.Schreiben(":i2 refid=i" + n + ".");
        } else if (WeitererVerweis(schluessel, eintrag)) {
            d.Schreiben(":i1 id=i" + n + ".");
            Text(schluessel);
            d.Zeilenende();
            e.Geschrieben = true;
            d.Schreiben(":i2 refid=i" + n + ".");
        } else {
            // With no other entry to group under the key, one first-level line holds both parts:
            // "Ring, Fast" or "Fast Ring". It carries no id, so Geschrieben stays unset.
            d.Schreiben(":i1.");
            Text(schluessel);
            d.Schreiben(letztesZuerst ? ", " : " ");
        }
        Text(rest);
        d.Zeilenende();
        return;
    }
    if (e.Geschrieben) {
        d.Schreiben(":i1.");
    } else {
        d.Schreiben(":i1 id=i" + n + ".");
        e.Geschrieben = true;
    }
    Text(schluessel);
    d.Zeilenende();
}

// Takes the next character of the text; 0 stands for a flush and is not written. The steps are
// tried in order: marker, running phrase link, start of an address, collecting, end of the word.
// Ordinary words are held back until they end, because the link start has to come before them.
void AutoVerweisZeichen(char c) {
    auto& f = Linkfilter;
    auto& l = Lauf;
    const char index = l.Indexzeichen;
    // a, b: the index character opens a marker; a ':' right after it makes it a phrase.
    if (c != 0 && index != 0 && c == index && !f.Marke) {
        // Flushes the word before the marker, so that it can still become a link. This must come
        // before Marke is set, or the flush would run into the marker branch.
        if (!f.Wort.empty()) AutoVerweisZeichen(0);
        f.Marke = true;
        f.PhrasenMarke = false;
        f.Markentext.clear();
        f.Vorher = c;
        return;
    }
    if (f.Marke && f.Vorher == index && c == ':' && f.Markentext.empty() && !f.PhrasenMarke) {
        f.PhrasenMarke = true;
        f.Vorher = c;
        return;
    }
    // c: inside a marker the words are written as they are and collected for the index.
    if (f.Marke) {
        const bool wortzeichen = c != 0 && (IstWortzeichen(c) || (f.PhrasenMarke && c == ' '));
        if (wortzeichen) {
            // The limit applies to the index text only; the character still goes to the output.
            if (f.Markentext.size() < 255) f.Markentext += c;
            Schreiben(c);
            f.Vorher = c;
            return;
        }
        // A phrase ends at ':' or ';', and the ';' puts its last word first in the index. A single
        // word ends at the first character that is not part of a word, or at a flush.
        const bool ende = f.PhrasenMarke ? (c == ':' || c == ';') : !f.Markentext.empty() || c == 0;
        if (ende) {
            f.Marke = false;
            IndexwortSchreiben(f.Markentext, f.PhrasenMarke, c == ';', false);
            const bool phrase = f.PhrasenMarke;
            f.PhrasenMarke = false;
            f.Markentext.clear();
            // The closing ':' or ';' of a phrase belongs to the marker and is dropped. The
            // character after a single marked word is ordinary text and goes on through the steps
            // below.
            if (phrase) {
                f.Vorher = c;
                return;
            }
        } else if (f.PhrasenMarke) {
            if (c != 0) Schreiben(c);
            f.Vorher = c;
            return;
        }
    }
    // d: inside a multi-word link the words are written without a lookup.
    if (f.PhrasenEnde != std::string::npos) {
        if (c != 0) Schreiben(c);
        f.Vorher = c;
        return;
    }
    // e: a web address starts with its scheme.
    if (c == ':' && !f.UrlSammeln && UrlVerweiseMoeglich() && !KonverterAusgabe.InHtmlTag && !Schriften.OhneLinks) {
        const std::string w = f.Wort + ":";
        const std::string k = KleinKopie(w);
        bool schema = false;
        for (const char* s : Schemata) schema = schema || BeginntMit(k, s);
        const bool sonder = BeginntMit(k, "mailto:") || BeginntMit(k, "javascript:");
        const char n = AktuellesQuellzeichen();
        if (schema && !(Winhelp() && KleinKopie(f.Wort) == "mailto") && (sonder ? (n != CR && n != ' ') : n == '/'))
            f.UrlSammeln = true;
    }
    // f: the character joins the word.
    const bool sammeln = !l.UeberschriftAusstehend && c != 0 &&
                         (IstWortzeichen(c) || (f.UrlSammeln && c != ' ' && c != ')' && c != ',' && c != ';' && c != CR &&
                                                !IstSteuerzeichen(c)));
    if (sammeln) {
        if (f.Wort.size() < 255) f.Wort += c;
        f.Vorher = c;
        return;
    }
    // g: the word ends.
    if (!f.Wort.empty()) WortBeenden(c);
    f.Wort.clear();
    f.UrlSammeln = false;
    if (c != 0) Schreiben(c);
    f.Vorher = c;
}

// Drops a half-collected word, an open marker and a held link end, so that nothing from earlier
// text reaches the next.
void LinkfilterInitialisieren() {
    Linkfilter = tLinkfilter{};
}

}  // namespace km
