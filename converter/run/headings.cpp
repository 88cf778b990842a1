/*
 * Builds the heading tree in a first pass over the source and writes the headings from it in the
 * second. UeberschriftenPruefen links the nodes by first child and next sibling and stores number,
 * page and source position. UeberschriftSchreiben follows those links from the heading before,
 * closes what the old section left open and starts the heading's markup; its text then gathers in
 * Lauf.Ueberschrifttext until UeberschriftBeenden closes the markup. Both passes derive levels
 * with UeberschriftEbene and count with UeberschriftBeginnen, and they have to meet the same
 * headings in the same order, since a mismatch ends the run.
 */
#include "converter/run/headings.h"

#include <string>

#include "base/text/cp1252_literal.h"
#include "converter/run/auto_links.h"
#include "converter/run/heading_links.h"
#include "converter/run/link_table.h"
#include "converter/run/messages.h"
#include "converter/run/picture_lines.h"
#include "converter/run/paragraphs.h"
#include "converter/run/run_state.h"
#include "converter/run/tables.h"
#include "converter/run/winhelp_topics.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"
#include "converter/writers/html_pages.h"
#include "converter/writers/index_page.h"
#include "converter/writers/pictures.h"

namespace km {

namespace {



// The settings string holds one font letter per level, level 1 first. A level beyond its end keeps
// the current font.
char UeberschriftSchrift(std::uint8_t ebene) {
    const std::string& s = IniDaten.Ueberschriftschriften;
    return ebene >= 1 && ebene <= s.size() ? s[ebene - 1u] : KonverterAusgabe.AktuelleSchrift;
}

// The digit N of the HTML heading tag hN for the level (.HS).
std::string Ueberschriftgroesse(std::uint8_t ebene) {
    // With "234" level 1 gives h2 and level 3 gives h4, while level 4 falls back to h1.
    const std::string& g = Lauf.Ueberschriftgroessen;
    return std::string(1, ebene >= 1 && ebene <= g.size() ? g[ebene - 1u] : '1');
}

void ZeilenumbruchOderAbsatz(bool absatz) {
    if (absatz)
        AbsatzSchreiben();
    else
        ZeilenumbruchSchreiben();
}

// The argument of a dot line read by PunktzeileLesen: one blank after the command skipped.
std::string Pass1Argument() {
    std::string z = Scanner.Punktzeile;
    while (!z.empty() && z.back() == ' ') z.pop_back();
    // Two characters or fewer mean a bare command, and the check also guarantees that z[2] exists
    // below.
    if (z.size() <= 2) return {};
    return z.substr(z[2] == ' ' ? 3 : 2);
}

// The dot commands pass 1 honours besides headings, conditions and numbering.
void Pass1Befehl(const std::string& befehl) {
    // These commands take effect on the heading read last or on the page counted last, so their
    // place between the headings matters.
    auto& l = Lauf;
    const std::string arg = Pass1Argument();
    const auto& z = Ziele();
    // The last node in the tree is the heading the command stands under; before the first heading
    // there is none.
    const int aktuell = l.Ueberschriften.empty() ? KeinKnoten : static_cast<int>(l.Ueberschriften.size()) - 1;
    if (befehl == "UR") {
        l.UrlModus = true;
    } else if (befehl == "LO") {
        l.UrlModus = l.ExternModus = false;
    } else if (befehl == "WA" || befehl == "FA") {
        // Only a request is stored here; the next heading picks it up in UeberschriftenPruefen and
        // becomes the first of a window group.
        if (!KonverterSchalter.KeineRahmen && !z.Winhelp3) Scanner.FenstergruppeAngefordert = true;
    } else if (befehl == "<>" || befehl == "><") {
        l.Blaettern = true;
    } else if (befehl == "EX") {
        // Without an argument the command changes nothing, and the URL mode stays as it was.
        if (!arg.empty()) {
            l.ExternModus = true;
            l.UrlModus = false;
        }
    } else if (befehl == "ID") {
        if (z.Html) {
            // The name becomes a page's file name: it must stay inside the output folder.
            if (arg.find('/') != std::string::npos || arg.find("..") != std::string::npos) {
                KonverterStelleMelden("Die ID " + arg + std::string(" enthält \"/\" oder \"..\" und wird übergangen"_cp),
                                      "the ID " + arg + " contains \"/\" or \"..\" and is ignored", 0);
                return;
            }
            // The first ID on a page names it. Comparing with the last entry is enough as long as
            // the page counter only moves forward. Names are cut to 80 characters.
            auto& namen = KonverterNamen.Kapitelnamen;
            const std::int32_t seite = Scanner.Dateizaehler;
            if (!KonverterSchalter.KeineIds && !l.UrlModus && !l.ExternModus &&
                (namen.empty() || namen.back().Seite != seite))
                namen.push_back({seite, arg.substr(0, 80)});
            // Buttons whose function equals the ID in lower case receive the number of the current
            // heading as their target.
            const std::string klein = KleinKopie(arg);
            for (auto& zeile : Buttons.Buttontabelle)
                for (auto& b : zeile)
                    if (b.Art != 0 && b.Funktion == klein && aktuell != KeinKnoten)
                        b.Ueberschrift = l.Ueberschriften[static_cast<std::size_t>(aktuell)].Nummer;
        } else if (z.Rtf && aktuell != KeinKnoten && !l.UrlModus && !l.ExternModus) {
            std::string id = arg;
            // Pass1Argument drops one blank after the command, so a second one would still be part
            // of the topic name here.
            if (!id.empty() && id.front() == ' ') id.erase(0, 1);
            if (!id.empty() && id.back() == ' ') id.pop_back();
            l.Ueberschriften[static_cast<std::size_t>(aktuell)].KontextId = id;
        }
    } else if (befehl == "FU") {
        // Pass 1 needs the footnote characters too, because it marks the pages that get a footnote
        // frame.
        FussnotenEinstellen(arg);
    }
}

// A caption of the settings in its font, each character as running text writes it.
void KapiteltextSchreiben(const tKapitelString& k, bool vorher, bool absatz) {
    auto& a = KonverterAusgabe;
    const char gemerkt = a.AktuelleSchrift;
    // '@' stands for no font of its own; the caption then keeps the running font and nothing is
    // restored afterwards.
    const bool eigeneSchrift = k.Schrift != '@';
    if (eigeneSchrift) SchriftWechseln(KonverterDatei(), k.Schrift, false);
    if (vorher) ZeilenumbruchOderAbsatz(absatz);
    for (char c : SonderzeichenUmsetzen(k.Text)) ZeichenAusgeben(c);
    // Ends the caption's last word while the caption font is still set.
    ZeichenAusgeben(0);
    if (eigeneSchrift) SchriftWechseln(KonverterDatei(), gemerkt, false);
    KonverterDatei().Zeilenende();
    ZeilenumbruchSchreiben();
}

// The links to the children of the heading being left, as .SC lays them out.
void UnterkapitelListeSchreiben(int eltern, bool elternHatteText) {
    // Runs while Lauf.AktuellerKnoten still describes the heading being left. Walks its children
    // from ErstesKind along Naechster and writes one link for each.
    auto& l = Lauf;
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    const tKapitelString& k = IniDaten.TextUnterkapitel;
    // Even without a list the text of the old heading has to be separated from what follows, by a
    // paragraph if there was text and by a line break otherwise.
    if (k.Text == "NO" || z.RtfText || eltern == KeinKnoten) {
        ZeilenumbruchOderAbsatz(elternHatteText);
        return;
    }
    const bool ohneUmbruch = z.Ipf && KonverterSchalter.NeuerIpfCompiler && !elternHatteText;
    KapiteltextSchreiben(k, !ohneUmbruch, elternHatteText);
    std::string stil = InGrossbuchstabenKopie(l.UnterkapitelStil);
    // RTF output gets no list markup, so the style becomes one link per line. The change is stored
    // in Lauf and also holds for later lists.
    if (z.Rtf && stil.find("LIST") != std::string::npos) l.UnterkapitelStil = stil = "RETURN";
    const bool liste = stil.find("LIST") != std::string::npos;
    const tUeb& e = l.Ueberschriften[static_cast<std::size_t>(eltern)];
    // Children of a heading that opens a window group go to the second window, the same number
    // IpfUeberschriftBeginnen gives to relative level 2.
    const auto gruppe = static_cast<std::uint8_t>(e.Rahmen ? Scanner.GruppenBasis + 2 : 0);
    if (liste) d.Schreiben(z.Html ? "<UL>" : ":ul compact.");
    // No chain can be longer than the tree, so the counter ends the loop even if the sibling links
    // formed a ring.
    std::size_t schutz = l.Ueberschriften.size();
    for (int kind = e.ErstesKind; kind != KeinKnoten && schutz-- > 0;
         kind = l.Ueberschriften[static_cast<std::size_t>(kind)].Naechster) {
        const bool erstes = kind == e.ErstesKind;
        // Separators stand between links only, so the first child gets none; in a list the item
        // tags do the separating.
        if (!erstes && !liste) {
            if (stil == "RETURN RETURN" || stil == "PARAGRAPH") {
                AbsatzSchreiben();
            } else if (stil != "RETURN" && stil != "BREAK") {
                // Any other style is literal separator text. It is taken from the setting itself,
                // because the local copy is in upper case.
                for (char c : l.UnterkapitelStil) {
                    if (IstBildzeichen(c))
                        BildzeichenSchreiben(c);
                    else
                        ZeichenAusgeben(c);
                }
                ZeichenAusgeben(0);
            }
        }
        if (liste) d.Schreiben(z.Html ? "<LI>" : ":li.");
        UeberschriftVerweisSchreiben(kind, true, gruppe);
        // These styles break after each link, the last one included, and therefore had no
        // separator above.
        if (liste || stil == "RETURN" || stil == "BREAK") ZeilenumbruchSchreiben();
    }
    if (liste) d.Schreiben(z.Html ? "</UL>" : ":eul compact.");
    ZeilenumbruchSchreiben();
    d.Zeilenende();
}

// The link to the next chapter on the way up from the level being left.
void NaechstesKapitelSchreiben(std::uint8_t vorige) {
    // Looks for a next sibling at the level being left and then one level up at a time. Leaving
    // 1.2.1 without a 1.2.2 gives 1.3, and without that chapter 2. Only the nearest hit is
    // written, and nothing at the end of the document.
    auto& l = Lauf;
    const tKapitelString& k = IniDaten.TextNaechstesKapitel;
    if (k.Text == "NO" || Ziele().RtfText) return;
    for (int e = vorige; e >= 1; --e) {
        const int knoten = l.AktuellerKnoten[static_cast<std::size_t>(e)];
        if (knoten == KeinKnoten) continue;
        const int naechster = l.Ueberschriften[static_cast<std::size_t>(knoten)].Naechster;
        if (naechster == KeinKnoten) continue;
        KapiteltextSchreiben(k, true, false);
        UeberschriftVerweisSchreiben(naechster, false, 0);
        ZeilenumbruchSchreiben();
        return;
    }
}

// What the text before a heading leaves open ends with it: the last word, margin
// blocks, a multi-word link, the words already linked, toggles, IPF's line mode.
void AbschnittAbschliessen() {
    // Has to run before the markup of the new heading is written, or the open word, link or line
    // block would end inside it.
    auto& a = KonverterAusgabe;
    ZeichenAusgeben(0);
    if (Ziele().Html && HtmlSeiten.Randtiefe > 0) {
        // Margin blocks never reach over a heading.
        a.RandAusLeerzeichen = 0;
        a.Grundrand = 1;
        HtmlEinzugSetzen();
    }
    // npos means that no multi-word link is open. Its end text is written early here, since the
    // phrase cannot go on past the heading.
    if (Linkfilter.PhrasenEnde != std::string::npos) {
        KonverterDatei().Schreiben(Linkfilter.PhrasenEndtext);
        Linkfilter.PhrasenEnde = std::string::npos;
    }
    SeitenverweiseLoeschen();
    Schriften.Toggle.fill(false);
    if (Ziele().Ipf && !a.Fliessmodus && !a.Linienmodus) {
        KonverterDatei().Schreiben(":elines.");
        KonverterDatei().Zeilenende();
    }
    if (!(Ziele().Ipf && KonverterSchalter.NeuerIpfCompiler)) KonverterDatei().Zeilenende();
    KonverterSenke().Fortschritt();
}

// The node of the new heading in the tree pass 1 built, found from the level before;
// a step one level down first lists the children of the heading being left.
int UeberschriftKnotenBetreten(std::uint8_t ebene, std::uint8_t vorige, bool elternHatteText) {
    // The node comes from links alone: the first heading takes the root, a deeper one the first
    // child of the heading before, and one at the same or a higher level the next sibling of the
    // node last seen there. After headings of levels 1, 2 and 2, a level 1 takes the sibling of
    // the first. The caller checks the result.
    auto& l = Lauf;
    int knoten = KeinKnoten;
    if (!l.UeberschriftGeschrieben) {
        knoten = l.ErsterKnoten;
    } else if (ebene > vorige) {
        const int eltern = l.AktuellerKnoten[vorige];
        knoten = eltern == KeinKnoten ? KeinKnoten : l.Ueberschriften[static_cast<std::size_t>(eltern)].ErstesKind;
        UnterkapitelListeSchreiben(eltern, elternHatteText);
        NaechstesKapitelSchreiben(vorige);
        KonverterDatei().Zeilenende();
    } else {
        const int bisher = l.AktuellerKnoten[ebene];
        knoten = bisher == KeinKnoten ? KeinKnoten : l.Ueberschriften[static_cast<std::size_t>(bisher)].Naechster;
    }
    return knoten;
}

void HtmlUeberschriftBeginnen(std::uint8_t ebene, const tUeb& u) {
    auto& l = Lauf;
    auto& d = KonverterDatei();
    // Neither the tag nor the anchor is written, and the flag tells UeberschriftBeenden not to
    // close them.
    if (l.OhneUeberschrift) {
        l.UeberschriftUnterdrueckt = true;
    } else {
        if (IniDaten.WinhelpSchriftenFuerHtml) {
            d.Schreiben("<p>");
            d.Zeilenende();
            SchriftWechseln(d, UeberschriftSchrift(ebene), false);
        } else {
            d.Schreiben("<h" + Ueberschriftgroesse(ebene) + ">");
        }
        // Links from other places reach the heading through this name. UeberschriftBeenden closes
        // the anchor.
        d.Schreiben("<a name=\"hd" + std::to_string(u.Nummer) + "\">");
    }
}

void IpfUeberschriftBeginnen(std::uint8_t ebene, int knoten, const tUeb& u) {
    auto& l = Lauf;
    auto& d = KonverterDatei();
    // Links address the heading by this res number, which is the one pass 1 stored in the node.
    d.Schreiben(":h" + std::to_string(ebene) + " res=" + std::to_string(u.Nummer));
    if (l.PanelIdAusgabe) d.Schreiben(" global id=h" + std::to_string(u.Nummer));
    if (Scanner.InFenstergruppe) {
        const std::uint8_t stelle = FensterEbene(ebene);
        d.Schreiben(" group=" + std::to_string(Scanner.GruppenBasis + stelle));
        // All windows of the group but the last are placed by the heading itself; for the last one
        // the position comes from the links that open it.
        if (stelle < l.Rahmenzahl) {
            d.Schreiben(FensterAttribute(knoten, stelle, true));
            d.Zeilenende();
        }
    }
    d.Schreiben(".");
}

// Plain RTF numbers its headings itself unless the settings ask Word to.
void RtfTextUeberschriftBeginnen(std::uint8_t ebene) {
    auto& l = Lauf;
    if (l.UeberschriftGeschrieben) {
        KonverterDatei().Schreiben("\\plain\\par\\par\\pard");
        KonverterDatei().Zeilenende();
        KonverterDatei().Zeilenende();
    }
    SchriftWechseln(KonverterDatei(), UeberschriftSchrift(ebene), false);
    if (ebene >= 1 && ebene <= 6) {
        // Counting a level restarts the deeper ones: after 1.2.3 a heading of level 2 becomes 1.3,
        // and the next one of level 3 is 1.3.1.
        ++l.Ebenenzaehler[ebene];
        for (std::uint8_t e = ebene + 1; e <= 6; ++e) l.Ebenenzaehler[e] = 0;
    }
    if (IniDaten.AutomatischeNummerierung) {
        // The RTF list level counts from 0, so level 2 writes \s11\ilvl1\ls0.
        KonverterDatei().Schreiben("\\s1" + std::to_string(ebene - 1) + "\\ilvl" + std::to_string(ebene - 1) + "\\ls0");
    } else {
        std::string nummer;
        for (std::uint8_t e = 1; e <= ebene && e <= 6; ++e)
            nummer += std::to_string(l.Ebenenzaehler[e]) + (e < ebene ? "." : "");
        KonverterDatei().Schreiben(nummer + "  ");
    }
}

// A help topic of its own; false when its keyword list cannot be written.
bool WinhelpUeberschriftBeginnen(const tUeb& u) {
    auto& l = Lauf;
    auto& d = KonverterDatei();
    // The notes of the topic being left must be out before the page break, because in WinHelp
    // sources a page break ends the topic.
    FussnotenSchreiben();
    if (l.UeberschriftGeschrieben) {
        d.Schreiben("\\plain\\pard\\page");
        d.Zeilenende();
        d.Zeilenende();
    }
    WinhelpThemaBeginnen("h", u.Nummer, u.KontextId);
    if (!KWortlisteSchreiben(u.Nummer)) return false;
    // The "$" footnote holds the topic title. It stays open while the heading text is written, and
    // UeberschriftBeenden adds the closing brace.
    d.Schreiben("${\\footnote ");
    return true;
}

}  // namespace

// Reads the source once without writing headings and fills Lauf.Ueberschriften. Each new node is
// hooked in as the first child or next sibling of an earlier one, which Lauf.AktuellerKnoten finds
// by level. False means that the tree is unusable, with 31 as the result of the run.
bool UeberschriftenPruefen() {
    auto& l = Lauf;
    auto& s = Scanner;
    DurchlaufBeginnen();
    s.ErsterDurchlauf = true;
    l.Ueberschriften.clear();
    l.ErsterKnoten = KeinKnoten;
    l.AktuellerKnoten.fill(KeinKnoten);
    l.HoechsteEbene = 0;
    std::uint8_t vorige = 0;
    bool fehler = false;
    // The modes set by dot commands start afresh, so nothing from before influences this pass.
    l.UrlModus = l.ExternModus = false;
    l.FussnotenAn = false;
    l.Fussrahmenseite.fill(false);
    l.FussnoteOhneRahmen = false;
    while (!QuelleZuEnde()) {
        ZeichenWeiterlesen();
        // A dot begins a command only directly after a line end; elsewhere it is ordinary text.
        if (!(s.Aktuell == '.' && s.Vorher == '\r')) {
            // An opening footnote character puts a footnote frame on the heading's page.
            if (l.FussnotenAn && s.Aktuell == l.FussnoteAuf && s.Aktuell != '\r' && IfTextAktiv(s.IfStatus)) {
                tUeb* u = l.Ueberschriften.empty() ? nullptr : &l.Ueberschriften.back();
                // The table is indexed by page, so the page number has to be checked against its
                // size first.
                const bool tabelle = u != nullptr && u->Seite >= 0 &&
                                     u->Seite < static_cast<std::int32_t>(l.Fussrahmenseite.size());
                if (u != nullptr) u->Fussrahmen = true;
                if (tabelle) {
                    l.Fussrahmenseite[static_cast<std::size_t>(u->Seite)] = true;
                } else {
                    l.FussnoteOhneRahmen = true;
                    if (u != nullptr && Ziele().Html && !l.SeiteOhneFussrahmenGemeldet) {
                        // The table of pages with a footnote frame ends at page 999.
                        l.SeiteOhneFussrahmenGemeldet = true;
                        KonverterStelleMelden(
                            std::string("Fußnotenrahmen gibt es nur auf den Seiten 0 bis 999; Seite "_cp) +
                                std::to_string(u->Seite) + " bekommt keinen",
                            "footnote frames exist only on pages 0 to 999; page " + std::to_string(u->Seite) + " gets none", 1);
                    }
                }
            }
            continue;
        }
        // Marks that a dot line is being handled. Every way out of this block has to clear it
        // again.
        KonverterLauf.PunktzeileAktiv = true;
        PunktzeileLesen();
        const std::string befehl = InGrossbuchstabenKopie(s.Punktzeile.substr(0, 2));
        // Conditions are handled before the test for inactive text, since the command that ends a
        // switched-off part stands inside that part.
        if (IfPunktbefehl(befehl, false) || NummerPunktbefehl(befehl, false)) {
            KonverterLauf.PunktzeileAktiv = false;
            continue;
        }
        const char z = s.Punktzeile.empty() ? '\0' : s.Punktzeile[0];
        if (!IfTextAktiv(s.IfStatus)) {
            KonverterLauf.PunktzeileAktiv = false;
            continue;
        }
        if (z < '1' || z > '6') {
            Pass1Befehl(befehl);
            KonverterLauf.PunktzeileAktiv = false;
            continue;
        }
        const std::uint8_t ebene = UeberschriftEbene(static_cast<std::uint8_t>(z - '0'));
        // Read before UeberschriftBeginnen, so that it shows the request as the dot commands above
        // this heading left it.
        const bool rahmen = s.FenstergruppeAngefordert;
        UeberschriftBeginnen(ebene);
        if (ebene > l.HoechsteEbene) l.HoechsteEbene = ebene;
        tUeb knoten;
        knoten.Ebene = ebene;
        // The index the node will have once it is appended at the end of this block; the links to
        // it are set before that.
        const int neu = static_cast<int>(l.Ueberschriften.size());
        if (l.ErsterKnoten == KeinKnoten) {
            if (ebene != 1) {
                KonverterStelleMelden(std::string("erste Überschrift muss .1 sein"_cp), "first header has to be .1", 0);
                KonverterLauf.KonverterErgebnis = 31;
                KonverterLauf.PunktzeileAktiv = false;
                fehler = true;
                break;
            }
            l.ErsterKnoten = neu;
        } else if (ebene > vorige) {
            if (ebene > vorige + 1)
                KonverterStelleMelden("Sprung in der Gliederungshierarchie von " + std::to_string(vorige) + " auf " +
                                          std::to_string(ebene),
                                      "heading level has jumped from " + std::to_string(vorige) + " to " +
                                          std::to_string(ebene),
                                      0);
            // Only the first deeper heading after a parent arrives here; its later siblings are
            // chained through Naechster.
            const int eltern = l.AktuellerKnoten[vorige];
            if (eltern != KeinKnoten) l.Ueberschriften[static_cast<std::size_t>(eltern)].ErstesKind = neu;
        } else {
            const int geschwister = l.AktuellerKnoten[ebene];
            if (geschwister != KeinKnoten) l.Ueberschriften[static_cast<std::size_t>(geschwister)].Naechster = neu;
        }
        // A jump leaves the levels between without a node; they continue under the new one.
        for (std::uint8_t e = ebene; e <= 6; ++e) l.AktuellerKnoten[e] = KeinKnoten;
        l.AktuellerKnoten[ebene] = neu;
        // The page is counted before it is stored, so a heading that starts a page belongs to the
        // new one.
        if (UeberschriftBeginntSeite(ebene)) DateiZaehlen();
        knoten.Seite = s.Dateizaehler;
        knoten.Zeile = KonverterQuellzeile();
        knoten.Nummer = s.Ueberschriftzaehler;
        // From here QuelltextAusgeben later reads the heading text for links.
        knoten.Position = Quelle.Lesepos;
        knoten.Rahmen = rahmen;
        if (rahmen) l.MitFenstergruppen = true;
        l.Ueberschriften.push_back(knoten);
        vorige = ebene;
        KonverterLauf.PunktzeileAktiv = false;
        KonverterSenke().Fortschritt();
    }
    // Reset before the error return, so the scanner does not stay in first-pass mode after a
    // failure.
    s.ErsterDurchlauf = false;
    if (fehler) return false;
    if (l.Ueberschriften.empty()) {
        KonverterMeldung(std::string("Es muss mindestens eine Überschrift (.1) enthalten sein!"_cp),
                         "You have to write at least one heading (.1) !", true);
        KonverterLauf.KonverterErgebnis = 31;
        return false;
    }
    IfSchachtelungPruefen(s.IfStatus);
    if (Bedingungen.IfFehler) KonverterStelleMelden(Bedingungen.IfFehlertextDeutsch, Bedingungen.IfFehlertextEnglisch, 0);
    return true;
}

// Finishes the section before, finds the node and writes the opening markup; the heading text
// itself follows as running text. False ends the writing pass.
bool UeberschriftSchreiben(std::uint8_t ziffer) {
    auto& l = Lauf;
    auto& a = KonverterAusgabe;
    if ((Ziele().Html || Ziele().Ipf) && a.Listenebene > 0) {
        FliesszeilenendeSchreiben(KonverterDatei());
        ListenSchliessen();
    }
    WinhelpListeBeenden();
    const std::uint8_t ebene = UeberschriftEbene(ziffer);
    // Kept now because Lauf.VorigeEbene is overwritten below, while the search for the node needs
    // the old level.
    const std::uint8_t vorige = l.VorigeEbene;
    OffeneTogglesMelden();
    OffeneBloeckeBeenden();
    // The page or topic left behind counts as almost empty with fewer than three text characters;
    // the same limit decides elternHatteText.
    if (l.GeschriebenerKnoten != KeinKnoten)
        l.Ueberschriften[static_cast<std::size_t>(l.GeschriebenerKnoten)].FastLeer = l.TextzeichenSeitUeberschrift < 3;
    const bool elternHatteText = l.TextzeichenSeitUeberschrift > 2;
    UeberschriftBeginnen(ebene);
    AbschnittAbschliessen();

    // Has to come before Lauf.AktuellerKnoten is updated, since both the search and the links to
    // children and next chapter use the nodes of the old heading.
    const int knoten = UeberschriftKnotenBetreten(ebene, vorige, elternHatteText);
    if (l.UeberschriftGeschrieben) {
        KonverterDatei().Zeilenende();
        if (!(Ziele().Ipf && KonverterSchalter.NeuerIpfCompiler)) ZeilenumbruchSchreiben();
        KonverterDatei().Zeilenende();
    }
    // The level of the node must equal the level just read; otherwise the passes have drifted
    // apart and every later link would point to the wrong heading.
    if (knoten == KeinKnoten || knoten >= static_cast<int>(l.Ueberschriften.size()) ||
        l.Ueberschriften[static_cast<std::size_t>(knoten)].Ebene != ebene) {
        KonverterMeldung(
            "Programmabbruch. Fehler in Reproduktion der Gliederungsebenen, bitte Autor kontaktieren",
            "Program stopped. Error in reproducing the content levels, please contact the author", true);
        KonverterLauf.KonverterErgebnis = 34;
        return false;
    }
    // Deeper levels are cleared as well, so that a heading under this one cannot continue a chain
    // from the branch before.
    for (std::uint8_t e = ebene; e <= 6; ++e) l.AktuellerKnoten[e] = KeinKnoten;
    l.AktuellerKnoten[ebene] = knoten;
    const tUeb& u = l.Ueberschriften[static_cast<std::size_t>(knoten)];

    if (Ziele().Html) {
        // Set ahead of the common assignment below, so the new level already holds while the page
        // is being started.
        l.UeberschriftEbeneAktuell = ebene;
        if (UeberschriftBeginntSeite(ebene)) {
            if (!HtmlSeiteBeginnen(knoten)) return false;
        } else if (ebene <= IniDaten.TrennlinienEbene) {
            KonverterDatei().Schreiben("<br><hr>");
            KonverterDatei().Zeilenende();
        }
    }
    // The font of the running text is saved before a heading font is chosen; UeberschriftBeenden
    // goes back to it.
    l.Textschrift = a.AktuelleSchrift;
    if (Ziele().Html) {
        HtmlUeberschriftBeginnen(ebene, u);
    } else if (Ziele().Ipf) {
        IpfUeberschriftBeginnen(ebene, knoten, u);
    } else if (Ziele().RtfText) {
        RtfTextUeberschriftBeginnen(ebene);
    } else if (Ziele().Winhelp3 || Ziele().Winhelp4) {
        if (!WinhelpUeberschriftBeginnen(u)) return false;
    }
    l.GeschriebenerKnoten = knoten;
    l.UeberschriftGeschrieben = true;
    l.VorigeEbene = ebene;
    l.UeberschriftEbeneAktuell = ebene;
    Scanner.Zeilenendezaehler = 200;
    l.TextzeichenSeitUeberschrift = 0;
    ListenZuruecksetzen();
    // From now on the heading is open, until UeberschriftBeenden clears the flag and the collected
    // text.
    l.UeberschriftAusstehend = true;
    l.Ueberschrifttext.clear();
    return true;
}

// The argument "[]B" makes '[' open and ']' close a footnote and sets font B. Fewer than two
// characters switch footnotes off.
void FussnotenEinstellen(const std::string& arg) {
    auto& l = Lauf;
    l.FussnotenAn = arg.size() >= 2;
    l.FussnoteAuf = l.FussnotenAn ? arg[0] : '\0';
    l.FussnoteZu = l.FussnotenAn ? arg[1] : '\0';
    l.Fussnotenschrift = '@';
    // The last character counts as the font, so blanks between the pair and the letter do no harm;
    // anything but a letter leaves '@'.
    if (arg.size() >= 3) {
        const char b = arg.back();
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) l.Fussnotenschrift = b;
    }
}

// Reads the line character by character after the two command letters. "DP 23B#" sets font B and
// the keyword option for levels 2 and 3 and leaves the other levels alone.
void DpPunktbefehl(const std::string& zeile) {
    tEindop satz;
    std::array<bool, 7> ebenen{};
    bool ebeneGenannt = false;
    bool strich = false;
    bool komma = false;
    const char standard = KonverterEinstellungen.Indexzeichen;
    for (std::size_t i = 2; i < zeile.size(); ++i) {
        const char c = zeile[i];
        if (c == ' ') continue;
        if (c == ',') {
            komma = true;
        } else if (c == '-') {
            strich = true;
        } else if (c >= '1' && c <= '6') {
            ebenen[static_cast<std::size_t>(c - '0')] = true;
            ebeneGenannt = true;
        } else if (c >= 'A' && c <= 'z') {
            satz.Schrift = c;
            satz.SchriftGegeben = true;
        } else if (c == '#' || (c != 0 && (c == Lauf.Indexzeichen || c == standard))) {
            // The first index character asks for the keyword, a second one for the index entry
            // too.
            if (satz.Stichwort)
                satz.Index = true;
            else
                satz.Stichwort = true;
        } else {
            // A wrong character is reported and skipped; the rest of the line still counts.
            KonverterStelleMelden("falsche Angabe hinter .DP", "wrong char in .DP command", 0);
        }
    }
    // A minus clears the options wherever it stands in the line. The comma is set afterwards and
    // therefore survives it.
    if (strich) satz = tEindop{};
    satz.Komma = komma;
    // Without a level digit the options go to all six levels.
    for (std::size_t e = 1; e <= 6; ++e)
        if (!ebeneGenannt || ebenen[e]) Lauf.Eindop[e] = satz;
}

// "Printer, new" becomes "new Printer". Only the first comma counts, so "a, b, c" gives "b, c a".
std::string KommaTeileTauschen(const std::string& text) {
    const std::size_t k = text.find(',');
    if (k == std::string::npos) return text;
    std::size_t hinten = k + 1;
    if (hinten < text.size() && text[hinten] == ' ') ++hinten;
    return text.substr(hinten) + " " + text.substr(0, k);
}

// In WinHelp the heading text has gone into the title footnote, so the visible heading is written
// here from the collected text. Other targets show it already and repeat it only when .DP gave a
// font.
void UeberschriftWiederholen(bool amZeilenende) {
    auto& l = Lauf;
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    const bool winhelp = z.Winhelp3 || z.Winhelp4;
    // The collected text never holds the line end itself, so only a trailing blank goes.
    (void)amZeilenende;
    std::string text = l.Ueberschrifttext;
    if (!text.empty() && text.back() == ' ') text.pop_back();
    const std::uint8_t ebene = l.UeberschriftEbeneAktuell;
    const tEindop optionen = ebene >= 1 && ebene <= 6 ? l.Eindop[ebene] : tEindop{};
    // The index entry is made before the parts are swapped, so it keeps the order with the comma,
    // and before the return below, so it does not depend on a repetition.
    if (optionen.Index) IndexwortSchreiben(text, true, false, true);
    if (optionen.Komma) text = KommaTeileTauschen(text);
    if (!winhelp && !optionen.SchriftGegeben) return;
    if (winhelp) {
        d.Zeilenende();
        // \keepn holds the heading together with the paragraph after it, and the \pard further
        // down ends that property.
        d.Schreiben(IniDaten.UeberschriftHalten ? "\\keepn " : "\\par ");
        SchriftWechseln(d, UeberschriftSchrift(ebene), false);
    } else {
        ZeilenumbruchSchreiben();
        SchriftWechseln(d, optionen.Schrift, false);
    }
    for (char c : winhelp ? text : IndexfilterEntfernen(text)) TextzeichenSchreiben(d, c);
    if (winhelp && IniDaten.UeberschriftHalten) d.Schreiben("\\par\\pard");
    d.Zeilenende();
    SchriftWechseln(d, l.Textschrift, false);
    if (z.Ipf || (winhelp && IniDaten.UeberschriftHalten))
        ZeilenumbruchSchreiben();
    else
        AbsatzSchreiben();
}

// Closes in reverse order what the heading functions opened, then restores the text font and
// clears the collected text.
void UeberschriftBeenden(bool amZeilenende) {
    auto& l = Lauf;
    if (Ziele().RtfText) {
        KonverterDatei().Schreiben("\\par");
        if (IniDaten.AutomatischeNummerierung) KonverterDatei().Schreiben("\\pard");
        SchriftWechseln(KonverterDatei(), l.Textschrift, false);
        KonverterDatei().Schreiben("\\par\\pard");
    }
    if (Ziele().Ipf && Scanner.InFenstergruppe && l.GeschriebenerKnoten != KeinKnoten) {
        // The first child opens beside the heading in the group's next window.
        const tUeb& u = l.Ueberschriften[static_cast<std::size_t>(l.GeschriebenerKnoten)];
        const auto naechste = static_cast<std::uint8_t>(FensterEbene(l.UeberschriftEbeneAktuell) + 1);
        // A child beyond the last window of the group is not opened automatically.
        if (u.ErstesKind != KeinKnoten && naechste <= l.Rahmenzahl) {
            const tUeb& kind = l.Ueberschriften[static_cast<std::size_t>(u.ErstesKind)];
            // "auto" follows the link as soon as the panel is shown, and "dependent" closes the
            // child's window together with it. The attributes are looked up for the child, so a
            // child without children of its own can get entry 4.
            KonverterDatei().Schreiben(":link reftype=hd res=" + std::to_string(kind.Nummer) +
                                       FensterAttribute(u.ErstesKind, naechste, false) + " auto dependent.");
            KonverterDatei().Zeilenende();
        }
    }
    if (Ziele().Html) {
        auto& d = KonverterDatei();
        // A suppressed heading opened neither tag nor anchor, so there is nothing to close; the
        // flag is then reset for the next heading.
        if (!l.UeberschriftUnterdrueckt) {
            d.Schreiben("</a>");
            if (IniDaten.WinhelpSchriftenFuerHtml) {
                SchriftWechseln(d, l.Textschrift, false);
                d.Schreiben("<p>");
                d.Zeilenende();
                d.Zeilenende();
            } else {
                d.Schreiben("</h" + Ueberschriftgroesse(l.UeberschriftEbeneAktuell) + ">");
                d.Zeilenende();
            }
        }
        l.UeberschriftUnterdrueckt = false;
    }
    const bool winhelp = Ziele().Winhelp3 || Ziele().Winhelp4;
    if (winhelp) KonverterDatei().Schreiben("}");  // ends the title footnote
    // Comes after the closing brace, or the visible WinHelp heading would end up in the footnote,
    // and before the text is cleared, because it is written from it.
    if (!Ziele().RtfText) UeberschriftWiederholen(amZeilenende);
    if (Ziele().Html && IniDaten.HtmlStandardSchrift != '@')
        SchriftWechseln(KonverterDatei(), IniDaten.HtmlStandardSchrift, false);
    if (winhelp) SchriftWechseln(KonverterDatei(), l.Textschrift, false);
    l.Ueberschrifttext.clear();
    l.UeberschriftAusstehend = false;
    // The heading's own characters must not count as text of the section, so the counter starts
    // again here.
    l.TextzeichenSeitUeberschrift = 0;
}

}  // namespace km
