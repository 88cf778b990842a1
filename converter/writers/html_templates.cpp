/*
 * Expands the text templates of HTML pages and writes the page parts built from them.
 * VorlageAusgeben is the core: it copies a template to the file and puts the run title, file name
 * or heading in place of the placeholders. The NOFRAMES block and the status line in the body tag
 * both go through it with quotes dropped. Settings come from the shared IniDaten, Lauf and
 * HtmlSeiten, so these must be filled before a page is written.
 */
#include "converter/writers/html_templates.h"

#include "converter/run/auto_links.h"
#include "converter/run/run_state.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"
#include "converter/writers/graphics_files.h"
#include "converter/writers/html_pages.h"
#include "converter/writers/index_page.h"
#include "converter/writers/pictures.h"

namespace km {

namespace {

bool IstAnfuehrung(char c) {
    return c == '"' || c == '\'';
}

void ErsatzSchreiben(tTextdatei& datei, const std::string& text, bool ohneAnfuehrung) {
    for (char c : text)
        if (!(ohneAnfuehrung && IstAnfuehrung(c))) TextzeichenSchreiben(datei, c);
}

}  // namespace

// Scans the whole button table without stopping, so the last button of that kind wins. Kind 0 or a
// kind without a button gives an empty string.
std::string ButtontextSuchen(std::uint8_t art) {
    std::string text;
    for (const auto& zeile : Buttons.Buttontabelle)
        for (const auto& b : zeile)
            if (b.Art == art && art != 0) text = b.Text;
    return text;
}

void VorlageAusgeben(tTextdatei& datei, int knoten, std::uint8_t art, bool begrenzt, bool ohneAnfuehrung,
                     const std::string& dateiname, const tXtitle& vorlage) {
    const std::string& t = vorlage.Text;
    // The positions count from 1; 0 means the placeholder is absent.
    for (std::size_t i = 0; i < t.size();) {
        // The stored positions are 1-based, the index 0-based. With DocTitle at 1, i goes from 0
        // to 8 and copying resumes at t[8], which is position 9.
        const std::size_t stelle = i + 1;
        if (vorlage.DocTitle != 0 && stelle == vorlage.DocTitle) {
            ErsatzSchreiben(datei, Lauf.Titel, ohneAnfuehrung);
            i += 8;
        } else if (vorlage.Filename != 0 && stelle == vorlage.Filename) {
            ErsatzSchreiben(datei, dateiname, ohneAnfuehrung);
            i += 8;
        } else if (vorlage.Heading != 0 && stelle == vorlage.Heading) {
            // A valid node takes precedence over the page kind. If no case applies, nothing is
            // written, but the placeholder is still skipped.
            if (const tUeb* u = KnotenVon(knoten))
                QuelltextAusgeben(datei, u->Position, begrenzt, false, ohneAnfuehrung);
            else if (art == SeiteNotizen)
                ErsatzSchreiben(datei, SonderzeichenUmsetzen(IniDaten.Notiztext), ohneAnfuehrung);
            else if (art == SeiteInhalt || art == SeiteIndex)
                ErsatzSchreiben(datei, ButtontextSuchen(art), ohneAnfuehrung);
            i += 7;
        } else {
            // Quotes in the template itself are dropped too, not just those in the inserted texts.
            if (!(ohneAnfuehrung && IstAnfuehrung(t[i]))) TextzeichenSchreiben(datei, t[i]);
            ++i;
        }
    }
}

void NoFramesBlockSchreiben(tTextdatei& datei, const std::string& seite, int knoten, std::uint8_t art) {
    // The frame set document type wants the block's content inside a body of its own.
    datei.Schreiben("<NOFRAMES>");
    datei.Zeilenende();
    datei.Schreiben("<BODY>");
    datei.Zeilenende();
    datei.Schreiben("<p>");
    datei.Zeilenende();
    VorlageAusgeben(datei, knoten, art, true, true, std::string(), IniDaten.MetaInhalt);
    datei.Zeilenende();
    datei.Schreiben("<p>");
    datei.Zeilenende();
    const tUeb* u = KnotenVon(knoten);
    // KWortlisteSchreiben is given no file, so the keywords are written only when datei is the
    // very object KonverterDatei() returns.
    if (u != nullptr && &datei == &KonverterDatei() && UeberschriftHatStichworte(u->Nummer)) {
        datei.Schreiben("(Keywords: ");
        KWortlisteSchreiben(u->Nummer);
        datei.Schreiben(")");
        datei.Zeilenende();
        datei.Schreiben("<p>");
        datei.Zeilenende();
    }
    datei.Schreiben("<i>Show without frames: <a href=\"" + HtmlAttributText(seite) + "\"></a></i>");
    datei.Zeilenende();
    for (int i = 0; i < 5; ++i) {
        datei.Schreiben("<p>");
        datei.Zeilenende();
    }
    datei.Schreiben("</BODY>");
    datei.Zeilenende();
    datei.Schreiben("</NOFRAMES>");
    datei.Zeilenende();
}

void BodyZusatzSchreiben(tTextdatei& datei, bool maskieren, int knoten, std::uint8_t art) {
    // The contents page falls back to the general body tags when it has none of its own.
    const std::string& t = art == SeiteInhalt && !IniDaten.InhaltTags.empty() ? IniDaten.InhaltTags : IniDaten.BodyTags;
    if (!t.empty()) {
        datei.Zeichen(' ');
        SonderzeichenTextSchreiben(datei, t);
    }
    if (Ziele().HtmlHelp || IniDaten.StatuszeileStandard.Text.empty()) return;
    // With maskieren, both double quotes around the script get a backslash:
    // onLoad=\"window.defaultStatus='...';return true;\".
    const char* rueck = maskieren ? "\\" : "";
    datei.Schreiben(std::string(" onLoad=") + rueck + "\"window.defaultStatus='");
    // Quotes are dropped: the text stands in a script string inside an attribute.
    VorlageAusgeben(datei, knoten, art, true, true, HtmlSeiten.AktuellerDateiname, IniDaten.StatuszeileStandard);
    datei.Schreiben(std::string("';return true;") + rueck + "\"");
}

void LinkgrafikSchreiben(const std::string& name) {
    // The flag holds for the run state, not per name: only the first call processes the graphics
    // file, while each call inserts the picture.
    if (!HtmlSeiten.LinkgrafikRegistriert) {
        GrafikdateiBearbeiten(name);
        HtmlSeiten.LinkgrafikRegistriert = true;
    }
    BildEinfuegen(name);
}

}  // namespace km
