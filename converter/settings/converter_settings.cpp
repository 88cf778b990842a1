/*
 * Reads the converter's ini file and turns its `key = value` lines into the shared state in
 * IniDaten and KonverterEinstellungen. KonverterIniLesen picks the file name,
 * KonverterEinstellungenLesen presets the defaults, finds and loads the file and hands each
 * relevant line to ZeileAuswerten, which finds the key and stores the value. Errors in single
 * lines are collected through the file-local Lesen, so one pass reports them together and the read
 * fails only at the end. Checks that need several settings at once, and the word-character table,
 * follow after the last line. KonverterEinstellungenInitialisieren has to run first, because it
 * fills that table and registers the reader used for the hand-over.
 */
#include "converter/settings/converter_settings.h"

#include <charconv>
#include <string_view>

#include "base/files/converter_handover.h"
#include "base/text/cp1252_literal.h"
#include "base/files/input_files.h"
#include "base/text/text_basics.h"
#include "converter/settings/command_line.h"
#include "converter/source/file_names.h"
#include "converter/source/source_loading.h"
#include "converter/writers/fonts.h"
#include "converter/writers/pictures.h"

namespace km {

namespace {

// The key names in table order; when several occur before the '=', the last one wins.
constexpr std::string_view Schluessel[] = {"language",
                                           "source format",
                                           "list chars",
                                           "index char",
                                           "no more links in",
                                           "font",
                                           "toggles",
                                           "ending of words",
                                           "text for link to subchapters",
                                           "text for link to next chapter",
                                           "help subtable start id",
                                           "helptable filename",
                                           "panel id filename",
                                           "extended letters",
                                           "index filter",
                                           "target",
                                           "new file level",
                                           "function for first line",
                                           "function for last line",
                                           "text for first line",
                                           "text for last line",
                                           "title in every file",
                                           "horizontal rule level",
                                           "text for link to main chapter",
                                           "beep",
                                           "pre filename",
                                           "buttons",
                                           "body tags",
                                           "entries for extended index",
                                           "source codepage",
                                           "content level",
                                           "filename appearance",
                                           "default frame",
                                           "file title",
                                           "meta content",
                                           "notes text",
                                           "list indention",
                                           "default font size",
                                           "heading fonts",
                                           "contents creation",
                                           "contents general text",
                                           "keep heading",
                                           "printed listchars",
                                           "footnotes",
                                           "url graphics file",
                                           "graphic path",
                                           "search graphic files",
                                           "filenames",
                                           "contents tree",
                                           "statusbar mouseover",
                                           "statusbar default",
                                           "contents frame",
                                           "contents tags",
                                           "create contents",
                                           "create index",
                                           "winhelp fonts for html heading",
                                           "color correction",
                                           "automatic heading enumeration",
                                           "html default font",
                                           "page icon",
                                           "toggle alternate",
                                           "toggle italic",
                                           "toggle bold",
                                           "toggle underlined",
                                           "toggle red",
                                           "toggle cyan",
                                           "toggle blue",
                                           "toggle strike",
                                           "toggle big",
                                           "toggle small",
                                           "toggle subscript",
                                           "toggle superscript"};

// Must follow the table: a key inserted before "toggle alternate" shifts this index. The twelve
// toggle keys have to stay last and in this order, because index minus 60 is the position in
// Umschaltzeichen; "toggle bold" has index 62 and so sets position 2.
constexpr int ToggleErster = 60;  // index of "toggle alternate"

// Position of the read in progress. IniFehlerMelden takes the line number and text from here, so
// the functions that evaluate a value need not pass them along.
struct tLesestand {
    std::int32_t Zeilennummer = 0;
    std::string Zeile;
    bool Fehler = false;
};

// Reset at the start of each read; Fehler then stays set until the last line, whatever later lines
// bring.
tLesestand Lesen;

// Accepts a whole decimal number with optional trailing blanks: "12 " gives 12, while "12a", "+5"
// and a leading blank are refused. The 64-bit result lets callers test their range before they
// narrow it. After a false return wert may already hold the leading digits, so it must not be
// used.
bool Zahl(std::string_view text, std::int64_t& wert) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // A value made only of blanks has been trimmed to nothing by now and counts as no number.
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), wert);
    // The second condition refuses a number followed by other characters, which from_chars alone
    // would accept.
    return ec == std::errc() && p == text.data() + text.size();
}

// Splits off a font suffix: "Next (Font B)" gives the text "Next" and the font 'B'. Whatever
// follows the letter is dropped. Without the exact spelling "(Font " and a letter behind it, the
// whole value is the text and the font is '@', the mark for no font given.
void KapiteltextLesen(const std::string& wert, std::string& text, char& schrift) {
    const std::size_t p = wert.find("(Font ");
    // The length test keeps the access to the letter six places further on inside the string.
    if (p != std::string::npos && p + 6 < wert.size()) {
        const char b = wert[p + 6];
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
            text = wert.substr(0, p);
            // Removes just the one blank that separates the text from the bracket; further blanks
            // stay part of the text.
            if (!text.empty() && text.back() == ' ') text.pop_back();
            schrift = b;
            return;
        }
    }
    text = wert;
    schrift = '@';
}

void KapiteltextLesen(const std::string& wert, tKapitelString& k) {
    KapiteltextLesen(wert, k.Text, k.Schrift);
}

// Stores a title pattern together with the places of its keywords. Places count from 1, so 0 can
// mean absent: "My DOCTITLE" gives DocTitle 4. The largest place that fits the byte is 255, and a
// keyword further back counts as absent. Keywords are matched in capitals only.
void TitelLesen(const std::string& wert, tXtitle& t) {
    // Clears the places of an earlier line first, so that "NO" leaves an empty title without
    // keywords.
    t = tXtitle{};
    if (wert == "NO") return;
    t.Text = wert;
    auto stelle = [&](std::string_view w) {
        const std::size_t p = wert.find(w);
        return static_cast<std::uint8_t>(p == std::string::npos || p >= 255 ? 0 : p + 1);
    };
    t.DocTitle = stelle("DOCTITLE");
    t.Heading = stelle("HEADING");
    t.Filename = stelle("FILENAME");
}

// Heading level from 0 to 6. On failure the field keeps its former value and the caller reports
// the error.
bool Ebene06(const std::string& wert, std::uint8_t& feld) {
    std::int64_t n = 0;
    if (!Zahl(wert, n) || n < 0 || n > 6) return false;
    feld = static_cast<std::uint8_t>(n);
    return true;
}

// Same contract as Ebene06, for the full range of a byte; 256 and -1 are refused instead of
// wrapping round.
bool Byte(const std::string& wert, std::uint8_t& feld) {
    std::int64_t n = 0;
    if (!Zahl(wert, n) || n < 0 || n > 255) return false;
    feld = static_cast<std::uint8_t>(n);
    return true;
}

void ZieleLeeren() {
    KonverterEinstellungen.Ziele = tZiele{};
}

// Presets for settings that a file may leave out. Only what is assigned here is renewed before
// each read; Grafikpfad and GrafikSuchen, for example, are not, which their branches in
// ZeileAuswerten rely on.
void IniVorbelegen() {
    auto& d = IniDaten;
    ButtontabelleLeeren();
    for (auto& s : d.Schriften) s.clear();
    // Without this a second read in the same run would report each font as defined twice.
    KonverterEinstellungen.SchriftDefiniert.fill(false);
    SchriftenZuruecksetzen();
    d.HtmlStandardSchrift = '@';
    d.Seitensymbol.clear();
    d.InhaltTags.clear();
    d.InhaltErstellen = true;
    d.IndexErstellen = true;
    d.AutomatischeNummerierung = true;
    d.WinhelpSchriftenFuerHtml = false;
    d.Farbkorrektur = false;
    d.Feld61 = false;
    // Twelve places, one for each toggle. '?' stands for a toggle without a character, and both
    // the conflict check and the hand-over skip it.
    d.Umschaltzeichen = "????????????";
}

// Evaluates one line: cut the comment, find the key left of the '=', then branch on the key. Keys
// are searched in the lower-case copy, while values are taken from the original so that texts and
// font letters keep their case.
void ZeileAuswerten(const std::string& zeileRoh) {
    auto& k = KonverterEinstellungen;
    auto& d = IniDaten;
    std::string zeile = zeileRoh;
    // Cuts at the first double slash, even when it stands inside a value.
    if (auto c = zeile.find("//"); c != std::string::npos) zeile.erase(c);
    // Positions found in this copy are also used on the original line, so KleinKopie must return a
    // string of the same length.
    const std::string klein = KleinKopie(zeile);
    const std::size_t gleich = klein.find('=');
    // The search goes on after a hit because short keys are contained in longer ones: "heading
    // fonts = ABCDEF" matches "font" (index 5) and then "heading fonts" (index 38), and the later
    // one counts. A new key that contains an existing one must therefore stand behind it in the
    // table.
    int treffer = -1;
    for (int i = 0; i < static_cast<int>(std::size(Schluessel)); ++i) {
        const std::size_t p = klein.find(Schluessel[static_cast<std::size_t>(i)]);
        if (p != std::string::npos && gleich != std::string::npos && p < gleich) treffer = i;
    }
    // Also reached by a line without '=', since a key counts only when it stands before one.
    if (treffer < 0) {
        IniFehlerMelden("unbekannter Schalter", "unknown setting");
        return;
    }
    // Skips the blanks after the '='. Trailing blanks stay in the value, so branches that mind
    // them remove them on their own.
    std::size_t w = gleich + 1;
    while (w < zeile.size() && zeile[w] == ' ') ++w;
    const std::string wert = zeile.substr(w);
    const std::string wertKlein = KleinKopie(wert);
    // Searches the whole line, key included. Where the key itself contains the word, wertHat is
    // needed instead: "no more links in" would otherwise find "no" in every such line.
    auto zeileHat = [&](std::string_view t) { return klein.find(t) != std::string::npos; };
    auto wertHat = [&](std::string_view t) { return wertKlein.find(t) != std::string::npos; };
    const std::string_view s = Schluessel[static_cast<std::size_t>(treffer)];

    if (s == "language") {
        if (zeileHat("engl"))
            d.Sprache = tLanguage::tLngDefault;
        else if (zeileHat("germ"))
            d.Sprache = tLanguage::tLngGerman;
        else
            IniFehlerMelden("unbekannte Sprache", "unknown language");
        d.PascalHilfetabellen = zeileHat("pascal");
        // Issued from the language line, after Sprache has been set; a file without that line
        // gives no such message.
        KonverterMeldung("Lesen der Ini-Datei " + KonverterSchalter.IniDateiname,
                         "Reading ini file " + KonverterSchalter.IniDateiname, false);
    } else if (s == "source format") {
        if (zeileHat("star4")) {
            d.Star4 = true;
            d.Weich = true;
        } else if (zeileHat("hard")) {
            d.Star4 = false;
            d.Weich = false;
        } else if (zeileHat("soft")) {
            d.Star4 = false;
            d.Weich = true;
        } else {
            IniFehlerMelden("unbekanntes Eingabeformat", "unknown source format");
        }
    } else if (s == "list chars") {
        d.Listenzeichen = wert;
    } else if (s == "index char") {
        // Only the first character counts. An empty value gives '\0', which means no index
        // character and is left out of the conflict check after the read.
        k.Indexzeichen = wert.empty() ? '\0' : wert[0];
        // Tests against the word table as it stood before this read, because WortzeichenAufbauen
        // runs again only after the last line. The character is stored even when it is reported.
        if (k.Indexzeichen != '\0' && IstWortzeichen(k.Indexzeichen))
            IniFehlerMelden(std::string("keine Buchstaben für Sonderzeichen"_cp), "do not use letters for special functions");
    } else if (s == "no more links in") {
        d.KeinZweiterLinkImAbsatz = wertHat("para");
        d.JedesVorkommenVerlinken = wertHat("no") || wertHat("always");
    } else if (s == "font") {
        // The font letter stands directly before the '=', with at most one blank between: in "font
        // B = Arial" the '=' is at 7, the blank at 6 is stepped over and 'B' is read from 5.
        std::size_t p = gleich;
        if (p > 0 && zeile[p - 1] == ' ') --p;
        const char b = p > 0 ? zeile[p - 1] : '\0';
        if (b < 'A' || b > 'z') {
            IniFehlerMelden("nur Schrift-Kennbuchstaben verwenden", "only use chars to sign the font");
        } else {
            const auto i = static_cast<std::size_t>(b - SchriftErster);
            // A second definition is reported and so makes the read fail, but its value still
            // replaces the first.
            if (k.SchriftDefiniert[i])
                IniFehlerMelden(std::string("Font ") + b + " wurde zweimal definiert",
                                std::string("Font ") + b + " defined twice.");
            k.SchriftDefiniert[i] = true;
            d.Schriften[i] = wert;
        }
    } else if (s == "toggles") {
        // Replaces all toggles at once, so single "toggle ..." lines take effect only when they
        // come after this one. A wrong length is reported, yet up to 20 characters are kept.
        d.Umschaltzeichen = wert.substr(0, 20);
        if (wert.size() != 12) IniFehlerMelden("falsche Anzahl Sonderzeichen", "wrong number of chars");
    } else if (s == "ending of words") {
        d.Wortendungen = wertKlein;
    } else if (s == "text for link to subchapters") {
        KapiteltextLesen(wert, d.TextUnterkapitel);
    } else if (s == "text for link to next chapter") {
        KapiteltextLesen(wert, d.TextNaechstesKapitel);
    } else if (s == "text for link to main chapter") {
        KapiteltextLesen(wert, d.TextHauptkapitel);
    } else if (s == "help subtable start id") {
        std::int64_t n = 0;
        if (Zahl(wert, n) && n >= 0 && n <= 65535)
            d.HilfeUntertabelleStart = static_cast<std::uint16_t>(n);
        else
            IniFehlerMelden("inkorrekte Help Subtable Start ID", "wrong Help Subtable Start ID");
    } else if (s == "helptable filename") {
        d.Hilfetabellendatei = wert;
    } else if (s == "panel id filename") {
        d.PanelIdDatei = wert;
    } else if (s == "extended letters") {
        d.ErweiterteBuchstaben = wert;
    } else if (s == "index filter") {
        d.Indexfilter = wert;
    } else if (s == "target") {
        // Each target line starts from an empty set, so the last one decides alone and targets do
        // not add up.
        ZieleLeeren();
        auto& z = k.Ziele;
        k.Zieltext = wert.substr(0, 20);
        if (zeileHat("ipf")) {
            z.Ipf = true;
        } else if (zeileHat("html")) {
            z.Html = true;
            // "html help" sets both flags: HtmlHelp comes on top of Html and does not replace it.
            z.HtmlHelp = zeileHat("help");
        } else if (zeileHat("winhelp3")) {
            z.Rtf = z.Winhelp3 = true;
        } else if (zeileHat("winhelp4")) {
            z.Rtf = z.Winhelp4 = true;
        } else if (zeileHat("rtftext")) {
            z.Rtf = z.RtfText = true;
        } else {
            IniFehlerMelden("unbekanntes Zielformat", "unknown target format");
        }
    } else if (s == "new file level") {
        if (!Ebene06(wert, d.NeueDateiEbene))
            IniFehlerMelden("inkorrektes \"new file level\" (erlaubt ist 0 bis 6)", "wrong new file level (enter 0...6)");
    } else if (s == "function for first line") {
        d.FunktionErsteZeile = wert;
    } else if (s == "function for last line") {
        d.FunktionLetzteZeile = wert;
    } else if (s == "text for first line") {
        d.TextErsteZeile = wert;
    } else if (s == "text for last line") {
        d.TextLetzteZeile = wert;
    } else if (s == "title in every file") {
        d.TitelInJederDatei = zeileHat("yes");
        // Only the font letter of this line is kept; the text exists because KapiteltextLesen
        // delivers both.
        std::string text;
        KapiteltextLesen(wert, text, d.TitelSchrift);
    } else if (s == "horizontal rule level") {
        if (!Ebene06(wert, d.TrennlinienEbene))
            IniFehlerMelden("inkorrektes \"horizontal rule level\" (erlaubt ist 0 bis 6)",
                            "wrong horizontal rule level (enter 0...6)");
    } else if (s == "beep") {
        d.Piepen = zeileHat("yes");
    } else if (s == "pre filename") {
        k.PreDateiname = wert.substr(0, 40);
    } else if (s == "buttons") {
        // "2gifs" also contains "gif", so it is tested first; in that case GifButtons keeps its
        // former value.
        d.ZweiGifButtons = zeileHat("2gifs");
        if (!d.ZweiGifButtons) d.GifButtons = zeileHat("yes") || zeileHat("gif");
        d.JavaButtons = zeileHat("java");
        std::string text;
        KapiteltextLesen(wert, text, d.ButtonSchrift);
    } else if (s == "body tags") {
        // "no" counts only as the entire value; anything else is taken as tag text and cut to 254
        // characters.
        d.BodyTags = wertKlein == "no" ? std::string() : wert.substr(0, 254);
    } else if (s == "entries for extended index") {
        std::int64_t n = 0;
        if (Zahl(wert, n) && n >= 0 && n <= INT32_MAX)
            d.ErweiterterIndexEintraege = static_cast<std::int32_t>(n);
        else
            IniFehlerMelden("inkorrektes \"entries for extended index\" (erlaubt sind positive Zahlen",
                            "wrong entries for extended index (enter 0 or more)");
    } else if (s == "source codepage") {
        if (zeileHat("ibm")) {
            d.IsoCodeseite = false;
        } else if (zeileHat("iso")) {
            d.IsoCodeseite = true;
            // Rebuilt at once, so the lines that follow are already lowered by the Latin-1 table.
            // The copies of the current line were made before and stay as they are.
            KleinschreibtabelleAufbauen(true);
        } else {
            IniFehlerMelden("es sind nur Codepages IBM order ISO erlaubt", "only IBM or ISO codepages allowed");
        }
    } else if (s == "content level") {
        if (!Ebene06(wert, d.InhaltEbene))
            IniFehlerMelden("inkorrektes \"content level\" (erlaubt ist 0 bis 6)", "wrong content level (enter 0...6)");
    } else if (s == "filename appearance") {
        const std::size_t punkt = wert.rfind('.');
        // Five characters with a dot are the minimum, which also makes the accesses to the first
        // two characters valid.
        if (wert.size() < 5 || punkt == std::string::npos) {
            IniFehlerMelden(std::string("hinter \"filename appearance =\" muss z. bh. \"Sample.html\" stehen"_cp),
                            "place e.g. \"Sample.html\" behind \"filename appearance =\"");
        } else {
            // The sample name shows the wanted spelling: in "Sample.html" the 'S' is not above
            // 'Z', so names begin with a capital, while the 'a' is, so the rest is in small
            // letters.
            d.DateinameGrossAnfang = wert[0] <= 'Z';
            d.DateinameGrossRest = wert[1] <= 'Z';
            // The length includes the dot. "Sample.htm" has its dot at 6 and 10 characters, 6 + 4
            // reaches the end and gives 4; "Sample.html" has 11 characters and gives 5.
            d.EndungLaenge = punkt + 4 >= wert.size() ? 4 : 5;
        }
    } else if (s == "default frame") {
        d.StandardRahmen = wert;
    } else if (s == "file title") {
        TitelLesen(wert, d.Dateititel);
    } else if (s == "meta content") {
        TitelLesen(wert, d.MetaInhalt);
    } else if (s == "notes text") {
        d.Notiztext = wert;
    } else if (s == "list indention") {
        if (!Byte(wert, d.Listeneinzug)) IniFehlerMelden("Zahl fehlt", "number missing");
    } else if (s == "default font size") {
        if (!Byte(wert, d.StandardSchriftgroesse)) IniFehlerMelden("Zahl fehlt", "number missing");
    } else if (s == "heading fonts") {
        std::string t = wert;
        // One trailing blank is forgiven before the count, since values keep their trailing
        // blanks.
        if (!t.empty() && t.back() == ' ') t.pop_back();
        if (t.size() != 6)
            IniFehlerMelden(std::string("Es müssen 6 Schrift-Buchstaben für jeder der 6 Gliederungsebenen eingegeben werden"_cp),
                            "You have to enter 6 font chars, one for each heading level");
        else
            d.Ueberschriftschriften = t;
    } else if (s == "contents creation") {
        if (zeileHat("cnt")) {
            d.InhaltIntern = false;
            d.InhaltCnt = true;
        } else if (zeileHat("intern")) {
            d.InhaltIntern = true;
            d.InhaltCnt = false;
        } else if (zeileHat("both")) {
            d.InhaltIntern = d.InhaltCnt = true;
        } else if (zeileHat("no")) {
            d.InhaltIntern = d.InhaltCnt = false;
        } else {
            IniFehlerMelden(std::string("ungültiger contents Parameter"_cp), "unknown contents Parameter");
        }
    } else if (s == "contents general text") {
        d.InhaltAllgemeinText = wert;
    } else if (s == "keep heading") {
        d.UeberschriftHalten = zeileHat("yes");
    } else if (s == "printed listchars") {
        d.GedruckteListenzeichen = wert;
    } else if (s == "footnotes") {
        d.FussnotenOhneRahmen = zeileHat("noframes");
        d.JavaFussnoten = zeileHat("java") || zeileHat("activex");
    } else if (s == "url graphics file") {
        d.UrlGrafikdatei = wert;
    } else if (s == "graphic path") {
        // The first path wins: once Grafikpfad is filled, later lines are ignored, and the
        // directory list is read just once for it.
        if (d.Grafikpfad.empty() && wertKlein != "no") {
            d.Grafikpfad = SchraegstrichUmsetzen(wert);
            VerzeichnislisteLesen(d.Grafikpfad, 1);
        }
    } else if (s == "search graphic files") {
        // Can only be switched on here; a "no" does not take back a value that is already set.
        if (!d.GrafikSuchen) d.GrafikSuchen = zeileHat("yes");
    } else if (s == "filenames") {
        d.DosDateinamen = zeileHat("dos") || zeileHat("fat");
    } else if (s == "contents tree") {
        if (wertKlein == "no") {
            d.Inhaltsbaum = false;
        } else {
            // A leading "no/" turns the tree off but still supplies the three texts, whereas a
            // plain "no" leaves texts and font untouched.
            d.Inhaltsbaum = wertKlein.rfind("no/", 0) != 0;
            std::string text;
            KapiteltextLesen(wert, text, d.BaumSchrift);
            std::string rest = d.Inhaltsbaum ? wert : wert.substr(3);
            // Removes the font suffix and the character before it: "Link;+;- (Font B)" becomes
            // "Link;+;-", which splits into "Link", "+" and "-".
            if (auto p = rest.find("(Font "); p != std::string::npos) rest.erase(p > 0 ? p - 1 : p);
            if (!rest.empty() && rest.back() == ';') rest.pop_back();
            const std::size_t a = rest.find(';');
            const std::size_t b = a == std::string::npos ? a : rest.find(';', a + 1);
            // Exactly two semicolons must remain. One at the very end was removed before, so
            // "Link;+;-;" is accepted as well.
            if (b == std::string::npos || rest.find(';', b + 1) != std::string::npos) {
                IniFehlerMelden("Richtige Eingabe: AlternativerLinkText;Aufklapptext;Zuklapptext",
                                "correct input: AlternateLinkText;OpenText;CloseText");
            } else {
                d.BaumLinkText = rest.substr(0, a);
                d.BaumAufText = rest.substr(a + 1, b - a - 1);
                d.BaumZuText = rest.substr(b + 1);
            }
        }
    } else if (s == "statusbar mouseover") {
        TitelLesen(wert, d.StatuszeileMaus);
    } else if (s == "statusbar default") {
        TitelLesen(wert, d.StatuszeileStandard);
    } else if (s == "contents frame") {
        d.InhaltRahmen = wert;
    } else if (s == "contents tags") {
        d.InhaltTags = wertKlein == "no" ? std::string() : wert.substr(0, 254);
    } else if (s == "create contents") {
        // On unless the value contains "no"; an empty or unknown value therefore switches it on
        // without an error. The other switches written this way behave alike.
        d.InhaltErstellen = !wertHat("no");
    } else if (s == "create index") {
        d.IndexErstellen = !wertHat("no");
    } else if (s == "winhelp fonts for html heading") {
        d.WinhelpSchriftenFuerHtml = !wertHat("no");
    } else if (s == "color correction") {
        d.Farbkorrektur = !wertHat("no");
    } else if (s == "automatic heading enumeration") {
        d.AutomatischeNummerierung = !wertHat("no");
    } else if (s == "html default font") {
        // '@' is again the mark for no font, the same as the preset and the result of
        // KapiteltextLesen without a suffix.
        d.HtmlStandardSchrift = wert.empty() ? '@' : wert[0];
    } else if (s == "page icon") {
        d.Seitensymbol = wert;
    } else if (treffer >= ToggleErster) {
        const auto stelle = static_cast<std::size_t>(treffer - ToggleErster);
        // An earlier "toggles" line may have left fewer than 12 characters; filling up with '?'
        // makes each of the twelve positions writable and marks the new ones as unused.
        if (d.Umschaltzeichen.size() < 12) d.Umschaltzeichen.resize(12, '?');
        d.Umschaltzeichen[stelle] = ZeichenAusWert(wert);
    }
}

}  // namespace

// Lets control characters be written in a text file: "^A" gives 1 and "^Z" gives 26. The letter
// must be a capital; "^a" or a lone "^" yields the '^' itself. An empty value gives '\0'.
char ZeichenAusWert(const std::string& wert) {
    if (wert.size() >= 2 && wert[0] == '^' && wert[1] >= 'A' && wert[1] <= 'Z') return static_cast<char>(wert[1] - 'A' + 1);
    return wert.empty() ? '\0' : wert[0];
}

// Builds the table from nothing: digits, the letters A to Z in both cases and the extra letters of
// the ini file. It has to run again whenever ErweiterteBuchstaben changes, as IstWortzeichen looks
// only at the table.
void WortzeichenAufbauen() {
    auto& t = KonverterEinstellungen.Wortzeichen;
    t.fill(false);
    for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = true;
    // Small letters lie 32 above the capitals, so one loop sets both.
    for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = t[static_cast<std::size_t>(c + 32)] = true;
    for (char c : IniDaten.ErweiterteBuchstaben) t[static_cast<unsigned char>(c)] = true;
}

bool IstWortzeichen(char c) {
    // Where char is signed, characters from 128 up are negative; without the cast they would index
    // before the start of the table.
    return KonverterEinstellungen.Wortzeichen[static_cast<unsigned char>(c)];
}

// Meant for use during a read, since number and text of the line come from Lesen. It does not stop
// the read; it only marks it as failed.
void IniFehlerMelden(const std::string& deutsch, const std::string& englisch) {
    KonverterZeilenfehlerMelden("Fehler in Ini-Datei Zeile:", "Error in ini file line:", Lesen.Zeilennummer, Lesen.Zeile,
                                deutsch, englisch);
    Lesen.Fehler = true;
}

// Reads the file named in IniDateiname and returns false with a result code on failure: 11 when no
// file could be read, 12 when a character has two roles, 1 when single lines were wrong. Settings
// stored up to that point stay in place, so after false the state is only partly filled.
bool KonverterEinstellungenLesen() {
    auto& k = KonverterEinstellungen;
    auto& d = IniDaten;
    // A reference on purpose: the name derived or substituted below is written back, and the
    // messages then show the file really used.
    auto& name = KonverterSchalter.IniDateiname;
    IniVorbelegen();
    // Without a given name, the ini file is looked for under the name of the main source file.
    if (name.empty()) name = EndungTauschen(KonverterNamen.Hauptdatei, "ini");
    if (!DateiLesbar(name)) {
        // Keeps the wanted name for the message, because the fallback overwrites it. The fallback
        // is tried for a name from the command line too.
        const std::string gesucht = name;
        name = "dforg.ini";
        if (!DateiLesbar(name)) {
            KonverterMeldung("Ini-Datei " + gesucht + " nicht gefunden.", "ini file " + gesucht + " not found.", true);
            KonverterLauf.KonverterErgebnis = 11;
            return false;
        }
    }
    std::string roh;
    if (!DateiInSpeicherLaden(name, roh)) {
        KonverterMeldung("Ini-Datei " + name + " nicht gefunden.", "ini file " + name + " not found.", true);
        KonverterLauf.KonverterErgebnis = 11;
        return false;
    }
    Lesen = tLesestand{};
    for (const std::string& zeile : TextdateiZeilen(roh)) {
        // Skipped lines count as well, so the number in a message agrees with the line in the
        // file, counted from 1.
        ++Lesen.Zeilennummer;
        Lesen.Zeile = zeile;
        // Sections and comment lines carry no setting and would be reported as unknown. 26 is the
        // end-of-file character that DOS editors leave at the end of a text.
        if (zeile.empty() || zeile[0] == '[' || zeile[0] == ';' || zeile[0] == '/' || zeile[0] == 26) continue;
        ZeileAuswerten(zeile);
    }

    // These checks wait for the last line because the settings may come in any order. '?' is let
    // through, as it marks an unused toggle and not a character.
    auto toggle = [&](char c) { return c != '?' && d.Umschaltzeichen.find(c) != std::string::npos; };
    // Always returns false, so a caller can report and leave in one statement. The first conflict
    // ends the read with code 12, even if wrong lines were reported before.
    auto konflikt = [&](char c, const std::string& deutsch, const std::string& englisch) {
        KonverterMeldung(std::string("Das Zeichen \"") + c +
                             "\" kommt in der Ini-Datei unerlaubterweise sowohl unter \"toggles\"\r\n" + deutsch,
                         std::string("It's not allowed that Char \"") + c +
                             "\" is placed both in ini setting \"toggles\"\r\n" + englisch,
                         true);
        KonverterLauf.KonverterErgebnis = 12;
        return false;
    };
    for (char c : d.ErweiterteBuchstaben)
        if (toggle(c)) return konflikt(c, "als auch unter \"extended letters\" vor.", "and \"extended letters\".");
    for (char c : d.Listenzeichen)
        if (toggle(c)) return konflikt(c, "als auch unter \"list chars\" vor.", "and \"list chars\".");
    if (k.Indexzeichen != '\0' && toggle(k.Indexzeichen))
        return konflikt(k.Indexzeichen, "als auch als \"index char\" vor.", "and \"index char\".");
    // Keeps the targets as the ini file gave them, apart from Ziele.
    k.ZieleAusIni = k.Ziele;
    // Only now are the extended letters known. A read that ended in a conflict never gets here and
    // leaves the former word table in force.
    WortzeichenAufbauen();
    std::erase(d.Indexfilter, ' ');
    if (Lesen.Fehler) {
        KonverterLauf.KonverterErgebnis = 1;
        return false;
    }
    return true;
}

// Entry for a read with a given file name; an empty one leads to the name of the main source file.
// The toggle characters reach Quelle only after a successful read, so a failed one leaves the
// former characters in use.
bool KonverterIniLesen(const std::string& inidatei) {
    KonverterSchalter.IniDateiname = SchraegstrichUmsetzen(inidatei.substr(0, 255));
    if (!KonverterEinstellungenLesen()) return false;
    // Has to be set before the table is built in the next step.
    Quelle.Steuerzeichen = IniDaten.Umschaltzeichen.substr(0, 20);
    SteuerzeichenTabelleAufbauen();
    return true;
}

namespace {

// What the hand-over of script output asks of the converter.
tKonverterEinstellungen FuerUebergabeLesen(const std::string& inidatei) {
    // After a failed read only gelesen is written, and the caller gets the defaults for the rest.
    tKonverterEinstellungen e;
    e.gelesen = KonverterIniLesen(inidatei);
    if (e.gelesen) {
        // Unused toggles are left out, so a place in this list does not tell which toggle the
        // character belongs to.
        for (char c : Quelle.Steuerzeichen)
            if (c != '?') e.Steuerzeichen.push_back(c);
        e.Markierung = KonverterEinstellungen.Indexzeichen;
    }
    return e;
}

}  // namespace

// Call before the first read. Resetting the state also discards the word table, which is why it is
// rebuilt right after; the "index char" check needs it during the read.
void KonverterEinstellungenInitialisieren() {
    KonverterEinstellungen = tKonverterEinstellungsstand{};
    WortzeichenAufbauen();
    // Hands the reader over as a function pointer, so code that uses it needs only the hand-over
    // header and not this module.
    KonverterIniLeser = &FuerUebergabeLesen;
}


}  // namespace km
