#include "converter/writers/contents_tree.h"

#include <vector>

#include "base/text/cp1252_literal.h"
#include "converter/run/auto_links.h"
#include "converter/run/messages.h"
#include "converter/run/run_state.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"
#include "converter/writers/graphics_files.h"
#include "converter/writers/html_pages.h"
#include "converter/writers/html_templates.h"

namespace km {

namespace {

tUeb& Knoten(int i) {
    return Lauf.Ueberschriften[static_cast<std::size_t>(i)];
}

bool Gueltig(int i) {
    return i >= 0 && static_cast<std::size_t>(i) < Lauf.Ueberschriften.size();
}

// Depth-first in sibling order over the shown headings (depth up to "content level").
// The visitor gets the node, its depth and the chain of its ancestors (depth 1 first).
// Every node is visited at most once, so a damaged tree cannot make the walk loop.
template <typename F>
void Durchlaufen(F&& besuchen) {
    const std::uint8_t grenze = IniDaten.InhaltEbene;
    std::vector<bool> gesehen(Lauf.Ueberschriften.size(), false);
    std::vector<int> vorfahren;
    struct tStand {
        int knoten;
        std::uint8_t tiefe;
    };
    std::vector<tStand> stapel;
    if (Gueltig(Lauf.ErsterKnoten)) stapel.push_back({Lauf.ErsterKnoten, 1});
    while (!stapel.empty()) {
        const tStand s = stapel.back();
        stapel.pop_back();
        if (!Gueltig(s.knoten) || gesehen[static_cast<std::size_t>(s.knoten)] || s.tiefe > grenze) continue;
        gesehen[static_cast<std::size_t>(s.knoten)] = true;
        vorfahren.resize(s.tiefe - 1u);
        besuchen(s.knoten, s.tiefe, vorfahren);
        vorfahren.push_back(s.knoten);
        const tUeb& u = Knoten(s.knoten);
        // The sibling waits below the children, so the children come first.
        if (Gueltig(u.Naechster)) stapel.push_back({u.Naechster, s.tiefe});
        if (Gueltig(u.ErstesKind)) stapel.push_back({u.ErstesKind, static_cast<std::uint8_t>(s.tiefe + 1)});
    }
}

void Zeile(tTextdatei& d, const std::string& text) {
    d.Schreiben(text);
    d.Zeilenende();
}

// What a writer puts into a file, as text.
template <typename F>
std::string Erfassen(F&& schreiben) {
    tTextdatei puffer;
    puffer.Anlegen({});
    schreiben(puffer);
    return puffer.Inhalt();
}

// A value of an HTML attribute through the character writer, with its quotes as entities.
std::string AttributWert(const std::string& text) {
    const std::string roh = Erfassen([&](tTextdatei& p) { SonderzeichenTextSchreiben(p, text); });
    std::string r;
    for (char c : roh) r += c == '"' ? std::string("&quot;") : std::string(1, c);
    return r;
}

// The link of one heading without its opening "<a href=": address, quote, target, '>' and
// the heading's text. The tree page is no numbered page, so the file is always named:
// as in the contents list, the text part of a page with a footnote frame, which holds
// the heading's anchor.
std::string Knotenverweis(const tUeb& u) {
    std::string t = HtmlAttributText(VerweisSeite(u.Seite));
    if (!u.Rahmen) t += "#hd" + std::to_string(u.Nummer);
    t += "\" target=\"" + HtmlAttributText(IniDaten.StandardRahmen) + "\">";
    t += Erfassen([&](tTextdatei& p) { QuelltextAusgeben(p, u.Position, false, false, false); });
    return t;
}

// The contents page's extra BODY attributes; the whole text is escaped afterwards by
// JsText, so quotes of the settings' own tags cannot end the script string either.
std::string KoerperZusatz() {
    return Erfassen([&](tTextdatei& p) { BodyZusatzSchreiben(p, false, KeinKnoten, SeiteInhalt); });
}

// The opening of the tree's font, written without touching the page's own font state.
std::string BaumschriftAnfang() {
    auto& a = KonverterAusgabe;
    const char schrift = a.AktuelleSchrift;
    const bool zentriert = a.Zentriert;
    const bool unterdruecken = a.LeerzeichenUnterdruecken;
    const bool ohneLinks = Schriften.OhneLinks;
    const bool js = a.JsTextModus;
    a.AktuelleSchrift = '@';
    a.JsTextModus = true;
    const std::string t = Erfassen([&](tTextdatei& p) { SchriftWechseln(p, IniDaten.BaumSchrift, false); });
    a.AktuelleSchrift = schrift;
    a.Zentriert = zentriert;
    a.LeerzeichenUnterdruecken = unterdruecken;
    Schriften.OhneLinks = ohneLinks;
    a.JsTextModus = js;
    return t;
}

}  // namespace

std::string JsText(const std::string& text) {
    std::string r;
    r.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == '"') {
            r += '\\';
            r += c;
        } else if (c == '/' && i > 0 && text[i - 1] == '<') {
            r += "\\/";
        } else if (c == '\r') {
            r += "\\r";
        } else if (c == '\n') {
            r += "\\n";
        } else {
            r += c;
        }
    }
    return r;
}

std::uint16_t JsBaumNummerieren() {
    std::uint16_t m = 0;
    Durchlaufen([&](int k, std::uint8_t, const std::vector<int>&) { Knoten(k).Baumindex = m++; });
    JsBaum.Anzahl = m;
    return m;
}

void JsBaumSchreiben() {
    auto& d = KonverterDatei();
    const std::string leer = DateinameFormen("TREEMPTY.GIF");
    const std::string ohne = DateinameFormen("TREENO.GIF");
    const std::string zu = DateinameFormen("TREECLOS.GIF");
    const std::string auf = DateinameFormen("TREEOPEN.GIF");
    for (const std::string* bild : {&ohne, &zu, &auf, &leer}) GrafikdateiBearbeiten(*bild);
    // Every text of the script is taken as HTML first and then escaped as a whole by
    // JsText, so the character writer's own string mode stays off here.

    const std::uint16_t m = JsBaumNummerieren();
    const std::string M = std::to_string(m);
    const bool schrift = IniDaten.BaumSchrift != '@';

    Zeile(d, "<script language=\"JavaScript\">");
    Zeile(d, "<!--");
    Zeile(d, "/*");
    Zeile(d, "   Javascript program generated by " + JsText(KonverterSenke().Versionstext()) + ",");
    Zeile(d, "   the document converter of the kalmoren bookkeeping system.");
    Zeile(d, "   kalmoren.example");
    Zeile(d, "*/");
    d.Zeilenende();
    Zeile(d, "function markscrn(){}");
    Zeile(d, "function restscrn(){}");
    Zeile(d, "// -->");
    Zeile(d, "</script>");

    Zeile(d, "<script language=\"JavaScript1.2\">");
    Zeile(d, "<!--");
    Zeile(d, "var py;");
    Zeile(d, "function markscrn(){py=self.tree.pageYOffset;}");
    Zeile(d, "function restscrn(){self.tree.scroll(0,py);}");
    Zeile(d, "// -->");
    Zeile(d, "</script>");

    Zeile(d, "<script language=\"JavaScript\">");
    Zeile(d, "<!--");
    d.Zeilenende();
    Zeile(d, "var m=" + M + ",hc=new M_hc(\"NULL\"),hs=new M_hs(-1),hv=new M_hv(0),hl=new M_hl(0);");
    d.Zeilenende();
    for (const char* f : {"M_hc", "M_hs", "M_hv", "M_hl"})
        Zeile(d, std::string("function ") + f + "(S) {this.length=m;for(var I=0;I<m;I++) this[I]=S;}");
    d.Zeilenende();

    // Inside a script element every "</" of a string is written "<\/", so that the HTML
    // parser sees no end tag there.
    Zeile(d, "function writepage(hc,hv,hs) {");
    Zeile(d, " self.tree.document.open();");
    Zeile(d, " self.tree.document.clear();");
    Zeile(d, " self.tree.document.write(\"<BODY" + JsText(KoerperZusatz()) + ">" +
                 (schrift ? JsText(BaumschriftAnfang()) : std::string()) + "\");");
    Zeile(d, " var h=0,i;");
    Zeile(d, " while(h < m) {");
    Zeile(d, "  var St=\"\";");
    Zeile(d, "  i=1;");
    Zeile(d, "  while (i < hl[h]) {");
    Zeile(d, "    St+=\"<IMG SRC=\\\"" + JsText(HtmlAttributText(leer)) + "\\\" BORDER=0>\";");
    Zeile(d, "    i+=1;");
    Zeile(d, "  }");
    Zeile(d, "  if(hs[h] != -1) {");
    Zeile(d, "   St+=\"<a href=\\\"javascript:parent.onclickpage(\"+h+\");\\\">\";");
    Zeile(d, "   if(hv[h]==1) St+=\"<IMG SRC=\\\"" + JsText(HtmlAttributText(auf)) + "\\\" ALT=\\\"" +
                 JsText(AttributWert(IniDaten.BaumAufText)) + "\\\" BORDER=0>\";");
    Zeile(d, "   else St+=\"<IMG SRC=\\\"" + JsText(HtmlAttributText(zu)) + "\\\" ALT=\\\"" +
                 JsText(AttributWert(IniDaten.BaumZuText)) + "\\\" BORDER=0>\";");
    Zeile(d, "   St+=\"<\\/a>\";");
    Zeile(d, "  }");
    Zeile(d, "  else {St+=\"<IMG SRC=\\\"" + JsText(HtmlAttributText(ohne)) + "\\\" BORDER=0>\";}");
    Zeile(d, "  self.tree.document.write(St+\"<a href=\\\"\"+hc[h]+\"<\\/a><br>\");");
    Zeile(d, "  if(hs[h]!=-1 && hv[h]==0) h=hs[h];");
    Zeile(d, "  else h+=1;");
    Zeile(d, " }");
    Zeile(d, std::string("self.tree.document.write(\"") + (schrift ? "<\\/FONT>" : "") +
                 "<\\/BODY>\"); self.tree.document.close();");
    Zeile(d, "}");
    d.Zeilenende();

    Zeile(d, "function onclickpage(nr){");
    Zeile(d, " (hv[nr]==0) ? hv[nr]=1 : hv[nr]=0;");
    Zeile(d, " markscrn(); writepage(hc,hv,hs); restscrn();");
    Zeile(d, "}");
    d.Zeilenende();

    Zeile(d, "function loadvalues(hc){");
    if (Gueltig(Lauf.ErsterKnoten) && !Gueltig(Knoten(Lauf.ErsterKnoten).Naechster)) Zeile(d, " hv[0]=1;");
    const std::uint8_t grenze = IniDaten.InhaltEbene;
    Durchlaufen([&](int k, std::uint8_t tiefe, const std::vector<int>& vorfahren) {
        const tUeb& u = Knoten(k);
        const std::string i = std::to_string(u.Baumindex);
        d.Schreiben("  hl[" + i + "]=" + std::to_string(tiefe) + ";hc[" + i + "]=\"" + JsText(Knotenverweis(u)) + "\";");
        if (Gueltig(u.ErstesKind) && tiefe < grenze) {
            int weiter = u.Naechster;
            for (std::size_t a = vorfahren.size(); !Gueltig(weiter) && a-- > 0;) weiter = Knoten(vorfahren[a]).Naechster;
            const std::uint16_t j = Gueltig(weiter) ? Knoten(weiter).Baumindex : m;
            if (j < u.Baumindex) {
                KonverterMeldung(std::string("Programmfehler bei Javascript-Inhaltsverzeichnis führt zu Endlosschleife!"_cp),
                                 "Bug in Javascript contents tree forces endless loop!", true);
                KonverterMeldung("Verzichten Sie auf das Javascript-Verzeichnis und informieren Sie den Autor.",
                                 "Turn off Javascript contents tree and contact the author!", true);
            }
            d.Schreiben("hs[" + i + "]=" + std::to_string(j) + ";");
        }
        d.Zeilenende();
    });
    Zeile(d, "}");
    d.Zeilenende();
    Zeile(d, "function onloadpage(){loadvalues(hc);writepage(hc,hv,hs);}");
    d.Zeilenende();
    Zeile(d, "// -->");
    Zeile(d, "</script>");

    const std::string& pre = KonverterNamen.Dateipraefix;
    const std::string& endung = KonverterNamen.HtmlEndung;
    Zeile(d, "<frameset onload=\"onloadpage()\" rows=\"16%,84%\">");
    NoFramesBlockSchreiben(d, DateinameFormen(pre + "INDXA" + endung), KeinKnoten, SeiteInhalt);
    Zeile(d, "<frame name=treeinfo src=\"" + HtmlAttributText(DateinameFormen(pre + "INDXI" + endung)) + "\">");
    Zeile(d, "<frame name=tree src=\"" + HtmlAttributText(DateinameFormen(pre + "EMPTY" + endung)) + "\">");
    Zeile(d, "</frameset>");
}

void JsBaumInitialisieren() {
    JsBaum = tJsBaum{};
}

}  // namespace km
