/*
 * Writes links that carry a heading's own text in the markup of the current target and works out
 * the window layout of heading groups. The links rely on the tree in Lauf.Ueberschriften, which
 * UeberschriftenPruefen must have filled first: a node supplies number, page and the source
 * position from which its text is read again. RahmenAufteilungLesen turns percentages into the
 * window table Lauf.Rahmen, and FensterAttribute later prints entries of that table for IPF
 * headings and links, with FensterEbene choosing the entry.
 */
#include "converter/run/heading_links.h"

#include <algorithm>

#include "base/text/cp1252_literal.h"
#include "converter/run/messages.h"
#include "converter/run/run_state.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/run/auto_links.h"
#include "converter/run/paragraphs.h"
#include "converter/writers/html_pages.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"
#include "converter/writers/pictures.h"

namespace km {

// WinhelpThemaBeginnen is handed the same letter, number and context id, so a change to this rule
// has to be made on both sides or jumps miss their topics.
std::string PanelName(std::uint16_t nummer, const std::string& kontextId) {
    return kontextId.empty() ? "h" + std::to_string(nummer) : kontextId;
}

// Empty unless pass 1 found a heading with a window request, so documents without window groups
// get plain jump targets.
std::string FensterZiel(bool fensterUeberschrift) {
    if (!Lauf.MitFenstergruppen) return {};
    return fensterUeberschrift ? ">navi" : ">main";
}

// An index outside the tree writes nothing, so callers may pass a missing node.
void UeberschriftVerweisSchreiben(int knoten, bool mitFenster, std::uint8_t gruppe) {
    const auto& liste = Lauf.Ueberschriften;
    if (knoten < 0 || static_cast<std::size_t>(knoten) >= liste.size()) return;
    const tUeb& u = liste[static_cast<std::size_t>(knoten)];
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    if (z.Html) {
        const std::string datei = VerweisSeite(u.Seite);
        const bool andereSeite = datei != HtmlSeiten.AktuellerDateiname;
        d.Schreiben("<a href=\"");
        if (andereSeite) d.Schreiben(HtmlAttributText(datei));
        // The fragment matches the anchor name set by HtmlUeberschriftBeginnen. A heading that
        // opens a window group is addressed by its page alone.
        if (!u.Rahmen) d.Schreiben("#hd" + std::to_string(u.Nummer));
        d.Schreiben("\"");
        // A group number wins over the standard frame, which is used only when the link leaves the
        // current page.
        if (gruppe != 0)
            d.Schreiben(" target=\"group" + std::to_string(gruppe) + "\"");
        else if (andereSeite)
            d.Schreiben(" target=\"" + HtmlAttributText(IniDaten.StandardRahmen) + "\"");
        d.Schreiben(">");
    } else if (z.Ipf) {
        d.Schreiben(":link reftype=hd res=" + std::to_string(u.Nummer));
        const std::uint8_t aktuell = FensterEbene(Lauf.UeberschriftEbeneAktuell);
        // Headings in the last window of a group carry no window attributes themselves, so links
        // written there have to bring them along.
        if (Scanner.InFenstergruppe && mitFenster && aktuell == Lauf.Rahmenzahl)
            d.Schreiben(FensterAttribute(knoten, aktuell, false));
        d.Schreiben(".");
    } else if (z.Rtf) {
        // WinHelp shows double underlined text as a jump and takes the target from the hidden text
        // right behind it, so nothing may come between the two groups.
        d.Schreiben("{\\cf1\\uldb ");
    }
    // The link text is read again from the source at the position saved in pass 1.
    QuelltextAusgeben(d, u.Position, false, false, false);
    if (z.Html) {
        d.Schreiben("</a>");
        d.Zeilenende();
    } else if (z.Ipf) {
        d.Schreiben(":elink.");
        d.Zeilenende();
    } else if (z.Rtf) {
        d.Schreiben("}{\\v " + PanelName(u.Nummer, u.KontextId) + FensterZiel(u.Rahmen) + "}");
    }
}

void HauptkapitelLinkSchreiben() {
    const auto& l = Lauf;
    const tKapitelString& k = IniDaten.TextHauptkapitel;
    if (k.Text == "NO") return;
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    const char gemerkt = KonverterAusgabe.AktuelleSchrift;
    const bool schrift = k.Schrift != '@' || z.Rtf;
    if (schrift) SchriftWechseln(d, k.Schrift, false);
    for (char c : SonderzeichenUmsetzen(k.Text)) KonverterZeichenSchreiben(c);
    KonverterZeichenSchreiben(' ');
    const std::uint8_t ebene = l.UeberschriftEbeneAktuell;
    // Level 1 has no heading above it and gets the caption without a link; level 3 links to the
    // current node of level 2.
    if (ebene >= 2 && ebene <= 6) UeberschriftVerweisSchreiben(l.AktuellerKnoten[ebene - 1u], false, 0);
    ZeichenAusgeben(0);
    if (z.Winhelp3 || z.Winhelp4) {
        d.Schreiben("\\par");
        d.Zeilenende();
    } else {
        ZeilenumbruchSchreiben();
    }
    if (schrift) SchriftWechseln(d, gemerkt, false);
}

// Lauf.Rahmen and Lauf.Rahmenzahl are changed only after the whole line has been accepted, so a
// rejected line keeps the former layout.
bool RahmenAufteilungLesen(const std::string& text) {
    auto& l = Lauf;
    BefehlszeileZerlegen(text);
    const auto& w = KonverterSchalter.Wortliste;
    bool einRahmen = false, dreiRahmen = false, horiZuerst = false;
    std::int32_t h = -1, v = -1;
    enum class tNaechste { Keine, Hori, Verti } naechste = tNaechste::Keine;
    for (std::int32_t i = 1; i <= KonverterSchalter.WortAnzahl; ++i) {
        const std::string& wort = w[static_cast<std::size_t>(i)];
        if (wort.empty()) break;
        const std::string gross = InGrossbuchstabenKopie(wort);
        if (wort == "I") {
            einRahmen = true;
        } else if (wort == "III") {
            dreiRahmen = true;
        } else if (gross == "HORI") {
            naechste = tNaechste::Hori;
            // Remembers that the horizontal split came first: "hori 30 verti 40" sets it, "verti
            // 40 hori 30" does not because v is already 40.
            if (v < 0) horiZuerst = true;
        } else if (gross == "VERTI") {
            naechste = tNaechste::Verti;
        } else {
            std::int32_t zahl = 0;
            // Nine digits at most keep the sum below the limit of a 32-bit integer.
            bool ziffern = wort.size() <= 9;
            for (char c : wort) ziffern = ziffern && c >= '0' && c <= '9';
            if (!ziffern) {
                KonverterStelleMelden("unbekannter Parameter \"" + wort + "\" hinter .FA",
                                      "unknown parameter \"" + wort + "\" in dot command .WA", 0);
                return false;
            }
            for (char c : wort) zahl = zahl * 10 + (c - '0');
            // This only warns; a value such as 95 is still used.
            if (zahl < 10 || zahl > 90)
                KonverterStelleMelden("bei .FA sollten Prozentangaben zwischen 10 und 90 stehen",
                                      "per cent values in dot command .WA should be between 10 and 90", 0);
            // HTML Help takes a number without a keyword and always as h, so its layouts never
            // have more than two windows.
            if (naechste == tNaechste::Hori || Ziele().HtmlHelp) {
                h = zahl;
            } else if (naechste == tNaechste::Verti) {
                v = zahl;
            } else {
                KonverterStelleMelden(std::string("bei .FA sollten muss vor den Prozentangaben \"hori\" oder \"verti\" stehen"_cp),
                                      "in the .WA dot command, per cent values has to be after \"hori\" or \"verti\"", 0);
                return false;
            }
            naechste = tNaechste::Keine;
        }
    }
    if (h < 0 && v < 0) {
        KonverterStelleMelden("Zu wenig Parameter hinter .FA", "more parameters in dot command .WA required", 0);
        return false;
    }
    const bool drei = h >= 0 && v >= 0;
    // An axis without a percentage is not split and counts as 100.
    if (h < 0) h = 100;
    if (v < 0) v = 100;
    const bool vertiZuerst = !horiZuerst;
    const auto B = [](std::int32_t x) { return static_cast<std::uint8_t>(std::clamp(x, 0, 255)); };
    auto& r = l.Rahmen;
    r.fill(tLevelEigenschaften{});
    l.Rahmenzahl = drei ? 3 : 2;
    r[1] = {B(vertiZuerst && einRahmen ? 100 : h), B(horiZuerst && einRahmen ? 100 : v), true, true};
    if (drei) {
        // With "hori 30 verti 40" the second window gets 70 and 40; adding "III" makes it 30 and
        // 60 and widens the last window to 100.
        if (vertiZuerst == dreiRahmen)
            r[2] = {B(100 - h), B(v), true, false};
        else
            r[2] = {B(h), B(100 - v), false, true};
    }
    tLevelEigenschaften& letzter = r[drei ? 3 : 2];
    letzter.Links = false;
    letzter.Oben = false;
    // A value of 100 means no split here, so the window keeps the full width instead of shrinking
    // to 0.
    letzter.Breite = B((horiZuerst && dreiRahmen) || v == 100 ? 100 : 100 - v);
    letzter.Hoehe = B((vertiZuerst && dreiRahmen) || h == 100 ? 100 : 100 - h);
    // Entry 4 is a variant of window 2 that FensterAttribute picks for headings without children.
    r[4] = r[2];
    if (drei && einRahmen) (horiZuerst ? r[4].Breite : r[4].Hoehe) = 100;
    return true;
}

// With a group starting at level 2, level 2 gives 1 and level 3 gives 2.
std::uint8_t FensterEbene(std::uint8_t ebene) {
    const auto& s = Scanner;
    if (!s.InFenstergruppe || ebene < s.GruppenEbene) return 1;
    return static_cast<std::uint8_t>(ebene - s.GruppenEbene + 1);
}

std::string FensterAttribute(int knoten, std::uint8_t k, bool lang) {
    const auto& l = Lauf;
    // In a layout of three windows a heading without children leaves the third one without content
    // of its own, so it takes the variant in entry 4.
    if (l.Rahmenzahl == 3 && k == 2 && knoten >= 0 && static_cast<std::size_t>(knoten) < l.Ueberschriften.size() &&
        l.Ueberschriften[static_cast<std::size_t>(knoten)].ErstesKind == KeinKnoten)
        k = 4;
    if (k < 1 || k > 4) return {};
    const tLevelEigenschaften& r = l.Rahmen[k];
    return std::string(lang ? " x=" : " vpx=") + (r.Links ? "left" : "right") + (lang ? " y=" : " vpy=") +
           (r.Oben ? "top" : "bottom") + (lang ? " width=" : " vpcx=") + std::to_string(r.Breite) + "%" +
           (lang ? " height=" : " vpcy=") + std::to_string(r.Hoehe) + "%";
}

}  // namespace km
