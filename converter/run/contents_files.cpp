/*
 * Walks the heading tree held in Lauf and prints it as a table of contents: an HTML list, sitemap
 * objects, RTF entries or a CNT file. The exported writers start a recursive walk at
 * Lauf.ErsterKnoten with depth 0; a walk follows Naechster to siblings and ErstesKind to children.
 * Its levels share one depth counter and one tWanderung by reference, so a level must put the
 * depth back as it leaves. HTML and RTF go to the current output file, the CNT text to a file of
 * its own. Inhalte carries the outline counters and the open-group state of the RTF walk.
 */
#include "converter/run/contents_files.h"

#include <algorithm>
#include <string>

#include "converter/run/heading_links.h"
#include "converter/run/messages.h"
#include "converter/run/run_state.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"
#include "converter/writers/text_file.h"

namespace km {

namespace {

// A broken tree (a link back to an earlier node) must not make a walk endless: no walk
// visits more nodes than the tree has.
struct tWanderung {
    std::size_t Rest = 0;
    tWanderung() : Rest(Lauf.Ueberschriften.size()) {}
    bool Weiter() { return Rest-- > 0; }
};

// An index outside the vector gives nullptr, on which the walks end that level. The pointer leads
// into Lauf.Ueberschriften and would dangle if the vector grew during a walk.
const tUeb* Knoten(int k) {
    const auto& u = Lauf.Ueberschriften;
    if (k < 0 || static_cast<std::size_t>(k) >= u.size()) return nullptr;
    return &u[static_cast<std::size_t>(k)];
}

// Three blanks per depth, so depth 2 gives six. A negative depth counts as 0, because the cast to
// size_t would turn it into a huge length.
void Einruecken(tTextdatei& d, int tiefe) {
    d.Schreiben(std::string(static_cast<std::size_t>(std::max(tiefe, 0)) * 3, ' '));
}

// A heading's text as the source has it, without the blank that a soft line end at
// its end leaves: in a contents file it would be part of the entry's name.
void UeberschriftRoh(tTextdatei& d, const tUeb& u, bool ohneAnfuehrung) {
    // The heading goes into a scratch tTextdatei first, since trailing blanks can be cut off only
    // once the whole text is there.
    tTextdatei t;
    QuelltextAusgeben(t, u.Position, false, true, ohneAnfuehrung);
    std::string text = t.Inhalt();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    d.Schreiben(text);
}

void Zeile(tTextdatei& d, const std::string& text) {
    d.Schreiben(text);
    d.Zeilenende();
}

void Listenebene(int liste, int& tiefe, tWanderung& w) {
    auto& d = KonverterDatei();
    const bool hilfe = Ziele().HtmlHelp;
    // Returning before the opening tag keeps a heading without children from leaving an empty list
    // behind.
    if (liste == KeinKnoten) return;
    Einruecken(d, tiefe);
    Zeile(d, "<ul>");
    ++tiefe;
    for (int k = liste; k != KeinKnoten && w.Weiter();) {
        const tUeb* u = Knoten(k);
        if (u == nullptr) break;
        // With a content level of 2, an entry at depth 2 still passes this test, but the strict
        // comparison below stops the descent there, so no list opens at depth 3.
        if (tiefe <= IniDaten.InhaltEbene) {
            Einruecken(d, tiefe);
            d.Schreiben("<li>");
            if (hilfe) {
                Zeile(d, " <OBJECT type=\"text/sitemap\">");
                Einruecken(d, tiefe);
                d.Schreiben("        <param name=\"Name\" value=\"");
                UeberschriftRoh(d, *u, true);
                Zeile(d, "\">");
                Einruecken(d, tiefe);
                Zeile(d, "        <param name=\"Local\" value=\"" + SeitendateiName(u->Seite, false, 0) + "\">");
                Einruecken(d, tiefe);
                Zeile(d, "     </OBJECT>");
            } else {
                UeberschriftVerweisSchreiben(k, true, 0);
            }
            // Children deeper than the content level are not visited at all.
            if (tiefe < IniDaten.InhaltEbene) Listenebene(u->ErstesKind, tiefe, w);
        }
        k = u->Naechster;
    }
    // Reached after a break as well, so the caller finds its own depth again and the closing tag
    // lines up with the opening one.
    --tiefe;
    Einruecken(d, tiefe);
    Zeile(d, "</ul>");
}

void RtfWanderung(int liste, int& tiefe, tWanderung& w) {
    auto& d = KonverterDatei();
    auto& i = Inhalte;
    const bool text = Ziele().RtfText;
    ++tiefe;
    for (int k = liste; k != KeinKnoten && w.Weiter();) {
        const tUeb* u = Knoten(k);
        if (u == nullptr) break;
        if (tiefe <= IniDaten.InhaltEbene && tiefe >= 1 && tiefe <= 6) {
            // An entry raises the counter of its depth and clears the deeper ones: after 1, 1.1
            // and 1.2 a new top entry becomes 2 and its first child 2.1. Index 0 of the seven
            // counters is unused, hence the cap at depth 6.
            ++i.Gliederung[static_cast<std::size_t>(tiefe)];
            for (std::size_t t = static_cast<std::size_t>(tiefe) + 1; t < i.Gliederung.size(); ++t) i.Gliederung[t] = 0;
            d.Schreiben(tiefe == 1 && !i.ErsterEintrag && IniDaten.InhaltEbene >= 2 ? "\\par\\par" : "\\par");
            d.Zeilenende();
            if (text) {
                for (int t = 1; t < tiefe; ++t) d.Schreiben(std::to_string(i.Gliederung[static_cast<std::size_t>(t)]) + ".");
                d.Schreiben(std::to_string(i.Gliederung[static_cast<std::size_t>(tiefe)]) + "\\tab ");
                QuelltextAusgeben(d, u->Position, false, false, false);
            } else {
                // The group of an entry stays open until the next entry closes it here, or
                // RtfInhaltSchreiben does after the last one. Groups therefore follow one another
                // and do not nest like the tree.
                if (!i.ErsterEintrag) d.Schreiben("}");
                d.Schreiben("{\\li" + std::to_string((tiefe - 1) * IniDaten.Listeneinzug * RtfEinheit));
                UeberschriftVerweisSchreiben(k, true, 0);
            }
            i.ErsterEintrag = false;
            RtfWanderung(u->ErstesKind, tiefe, w);
        }
        k = u->Naechster;
    }
    --tiefe;
}

void Themenziel(tTextdatei& d, const tUeb& u) {
    Zeile(d, "=" + PanelName(u.Nummer, u.KontextId) + FensterZiel(u.Rahmen));
}

void CntWanderung(tTextdatei& d, int liste, int& tiefe, tWanderung& w) {
    ++tiefe;
    for (int k = liste; k != KeinKnoten && w.Weiter();) {
        const tUeb* u = Knoten(k);
        if (u == nullptr) break;
        d.Schreiben(std::to_string(tiefe) + " ");
        UeberschriftRoh(d, *u, false);
        // A heading with children gets a page entry unless it is FastLeer and has no Rahmen; a
        // childless one gets it only at depth 1 as the last sibling. At depth 1 this writes "1 "
        // with the title, then "2 " with InhaltAllgemeinText and the target.
        const bool eigeneSeite = (u->ErstesKind != KeinKnoten && (!u->FastLeer || u->Rahmen)) ||
                                 (u->ErstesKind == KeinKnoten && tiefe == 1 && u->Naechster == KeinKnoten);
        if (eigeneSeite) {
            // A book with a page of its own: the page is the book's first entry.
            d.Zeilenende();
            d.Schreiben(std::to_string(tiefe + 1) + " " + IniDaten.InhaltAllgemeinText);
            Themenziel(d, *u);
        } else if (u->ErstesKind != KeinKnoten) {
            d.Zeilenende();
        } else {
            Themenziel(d, *u);
        }
        // The called level raises the depth itself, so children get the same number as the page
        // entry above. The content level does not limit this walk.
        CntWanderung(d, u->ErstesKind, tiefe, w);
        k = u->Naechster;
    }
    --tiefe;
}

}  // namespace

void InhaltslisteSchreiben() {
    int tiefe = 0;
    tWanderung w;
    Listenebene(Lauf.ErsterKnoten, tiefe, w);
}

void RtfInhaltSchreiben() {
    auto& d = KonverterDatei();
    auto& a = KonverterAusgabe;
    const auto& z = Ziele();
    Inhalte.Gliederung.fill(0);
    if (z.Winhelp3 || z.Winhelp4) {
        d.Schreiben(KonverterSprache() == tLanguage::tLngGerman ? "${\\footnote Inhaltsverzeichnis}"
                                                                  : "${\\footnote Contents}");
        d.Zeilenende();
    }
    const char aktuell = a.AktuelleSchrift;
    const std::string& schriften = IniDaten.Ueberschriftschriften;
    SchriftWechseln(d, schriften.empty() ? aktuell : schriften[0], false);
    for (char c : Lauf.Titel) TextzeichenSchreiben(d, c);
    d.Schreiben("\\par");
    d.Zeilenende();
    SchriftWechseln(d, aktuell, false);
    if (z.RtfText) {
        // With three levels n is 648: left indent and tab stop lie at 648 and the first line
        // starts 648 further left, so the numbers hang and the heading texts line up.
        const int n = std::min<int>(IniDaten.InhaltEbene, Lauf.HoechsteEbene) * 216;
        Zeile(d, "\\fi-" + std::to_string(n) + "\\li" + std::to_string(n) + "\\tx" + std::to_string(n));
    }
    Inhalte.ErsterEintrag = true;
    int tiefe = 0;
    tWanderung w;
    RtfWanderung(Lauf.ErsterKnoten, tiefe, w);
    Zeile(d, "\\par\\par");
    if (z.RtfText) {
        Zeile(d, "\\li0\\fi0\\tx0\\pard");
    } else {
        // Only an entry opened a group that is still open.
        if (!Inhalte.ErsterEintrag) d.Schreiben("}");
        Zeile(d, "\\plain\\pard\\page");
    }
}

bool CntSchreiben() {
    KonverterMeldung("Schreibe CNT-Datei...", "Writing CNT file...", false);
    const std::string& hauptdatei = KonverterNamen.Hauptdatei;
    tTextdatei d;
    d.Anlegen(EndungTauschen(hauptdatei, "CNT"));
    Zeile(d, ":Base " + EndungTauschen(DateinameOhneVerzeichnis(hauptdatei), "HLP"));
    if (!Lauf.Titel.empty() && Lauf.Titel != "(undefined title)") {
        d.Schreiben(":Title ");
        TextCodiertSchreiben(d, Lauf.Titel, false, false);
        d.Zeilenende();
    }
    int tiefe = 0;
    tWanderung w;
    CntWanderung(d, Lauf.ErsterKnoten, tiefe, w);
    return AusgabedateiSchliessen(d);
}

void InhalteInitialisieren() {
    Inhalte = tInhaltsstand{};
}

}  // namespace km
