/*
 * Writes pictures in two ways: in a line of their own, or in place of a character that was mapped
 * to a picture before. Both ways settle the file name with BilddateiBilden, which also passes it
 * to GrafikdateiBearbeiten, and both wrap the picture in a link when DateiwortSuchen finds that
 * name. The mapping lives in Lauf: Bildzeichen holds a number per character and Bildnamen the
 * names, so a character has to be defined before BildzeichenSchreiben puts out anything for it.
 */
#include "converter/run/picture_lines.h"

#include "base/text/cp1252_literal.h"
#include "converter/run/auto_links.h"
#include "converter/run/link_table.h"
#include "converter/run/messages.h"
#include "converter/run/paragraphs.h"
#include "converter/run/run_state.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/writers/characters.h"
#include "converter/writers/graphics_files.h"
#include "converter/writers/pictures.h"

namespace km {

std::string BilddateiBilden(const std::string& argument) {
    std::string name = Ziele().Html ? Lauf.Bildverzeichnis + argument : argument;
    if (!name.empty() && name.front() == ' ') name.erase(0, 1);
    const std::size_t schraeg = name.rfind('/');
    const std::size_t punkt = name.rfind('.');
    // A dot counts as an extension only behind the last slash: "a.b/bild" has its slash at 3 and
    // its dot at 1, so it still gets the default one.
    if (punkt == std::string::npos || (schraeg != std::string::npos && punkt < schraeg))
        name += Ziele().Html ? ".gif" : ".bmp";
    GrafikdateiBearbeiten(name);
    return name;
}

void BildzeileSchreiben(const std::string& argument) {
    auto& l = Lauf;
    const std::string wort = KleinKopie(argument);
    // The alignment is kept in Lauf and applies to the pictures written after it; the word itself
    // puts nothing out.
    if (wort == "mitte" || wort == "center") {
        l.BildAusrichtung = 1;
        return;
    }
    if (wort == "left" || wort == "links") {
        l.BildAusrichtung = 2;
        return;
    }
    if (wort == "right" || wort == "rechts") {
        l.BildAusrichtung = 3;
        return;
    }
    // The line ends counted so far are handed over first, so that AbsatzBeginnen finds the current
    // count.
    l.UebergebeneZeilenenden = Scanner.Zeilenendezaehler;
    AbsatzBeginnen();
    const std::string datei = BilddateiBilden(argument);
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    const int a = l.BildAusrichtung;
    d.Zeilenende();
    // A picture whose file is a keyword of the link table links to its target.
    const int verweis = DateiwortSuchen(datei);
    if (verweis != KeinEintrag) VerweisAnfangSchreiben(verweis);
    if (z.Html) {
        // A picture the search copies is named as the copy is: with the letter case of
        // every output name. Without the search the file is where its author put it.
        const std::string quelle = GrafiksucheAn() ? DateinameFormen(datei) : datei;
        // The alt text stays open here so that the size in k can still go into it; its closing
        // quote comes with the bracket below.
        d.Schreiben(std::string("<img align=") + (a == 1 ? "bottom" : a == 3 ? "right" : "left") + " src=\"" +
                    HtmlAttributText(quelle) + "\" alt=\"" + HtmlAttributText(datei));
        GrafikGroesseErmitteln(datei);
        if (Grafiken.GrafikGroesseK != -1 && !z.HtmlHelp) d.Schreiben(" (" + std::to_string(Grafiken.GrafikGroesseK) + "k)");
        d.Schreiben("\">");
        d.Zeilenende();
    } else if (z.Ipf) {
        d.Schreiben(std::string(":artwork align=") + (a == 1 ? "center" : a == 3 ? "right" : "left") + " name='" + datei +
                    "'.");
        d.Zeilenende();
    } else if (z.RtfText) {
        std::uint16_t w = 0, h = 0;
        BildgroesseErmitteln(datei, w, h);
        d.Schreiben("{\\pard\\plain\\absw" + std::to_string(w) + "\\absh" + std::to_string(h));
        d.Schreiben(std::string("\\nowrap\\phpg\\posx") + (a == 3 ? 'r' : a == 1 ? 'c' : 'l'));
        d.Schreiben(std::string("{\\*\\flymaincnt0\\flyhorz") + (a == 3 ? '1' : a == 1 ? '2' : '3'));
        d.Schreiben("\\flyanchor0\\flycntnt}{{\\field{\\*\\fldinst{\\\\import " + datei + "}}}}");
        d.Schreiben("\\pard");
        d.Schreiben("}");
    } else if (z.Rtf) {
        // Only left and right are told apart here; a centred picture (1) goes out as left.
        d.Schreiben(std::string("\\{bm") + (a == 3 ? 'r' : 'l') + " " + datei + "\\}");
    }
    if (verweis != KeinEintrag) VerweisEndeSchreiben(verweis, false);
}

void BildzeichenDefinieren(const std::string& argument) {
    auto& l = Lauf;
    if (argument.empty()) return;
    const char c = argument[0];
    if (IstWortzeichen(c)) KonverterStelleMelden("Fehler bei Punktbefehl BT", "Error dot command BT", 0);
    // Where char is signed, a character above 127 would give a negative index without the cast.
    auto& eintrag = l.Bildzeichen[static_cast<unsigned char>(c)];
    // One or two characters hold no file name. The former name stays in Bildnamen, where it still
    // counts towards the limit and keeps the numbers of the other pictures valid.
    if (argument.size() <= 2) {
        eintrag = 0;
        return;
    }
    // The table holds a bounded number of pictures; a further definition is dropped.
    if (l.Bildnamen.size() >= BildzeichenHoechstens) {
        KonverterStelleMelden(std::string("Zu viele Bildzeichen (.BT), höchstens "_cp) +
                                  std::to_string(BildzeichenHoechstens) + std::string("; die Zeile wird übergangen"_cp),
                              "Too many picture characters (.BT), at most " + std::to_string(BildzeichenHoechstens) +
                                  "; the line is ignored",
                              0);
        return;
    }
    // Skips the character and its separator. The number is the size after the push, so the first
    // picture gets 1 and 0 stays free for no picture.
    l.Bildnamen.push_back(BilddateiBilden(argument.substr(2)));
    eintrag = static_cast<std::uint8_t>(l.Bildnamen.size());
}

bool IstBildzeichen(char c) {
    return Lauf.Bildzeichen[static_cast<unsigned char>(c)] != 0;
}

void BildzeichenSchreiben(char c) {
    const std::uint8_t eintrag = Lauf.Bildzeichen[static_cast<unsigned char>(c)];
    if (eintrag == 0 || eintrag > Lauf.Bildnamen.size()) return;
    const bool rtf = Ziele().Rtf;
    if (!rtf) FliesszeilenendeSchreiben(KonverterDatei());
    const std::string& name = Lauf.Bildnamen[eintrag - 1u];
    const int verweis = DateiwortSuchen(name);
    if (verweis != KeinEintrag) VerweisAnfangSchreiben(verweis);
    BildEinfuegen(name);
    if (verweis != KeinEintrag) VerweisEndeSchreiben(verweis, false);
    if (!rtf) FliesszeilenendeSchreiben(KonverterDatei());
    KonverterAusgabe.LeerzeichenUnterdruecken = true;
}

}  // namespace km
