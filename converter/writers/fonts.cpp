/*
 * Turns the font definitions of the settings into ready strings for HTML, RTF and IPF, and writes
 * font changes and style toggles into the text. SchriftformatBilden fills the entry of one font
 * letter, SchrifttexteUmsetzen converts the finished strings, and SchriftWechseln then only looks
 * them up. Running text goes through TextzeichenSchreiben, which flips toggles and hands ordinary
 * characters to SonderzeichenSchreiben. Formats and toggle state live in Schriften, the current
 * font letter in KonverterAusgabe. In IPF output a toggle only marks the highlighting as due, and
 * IpfHervorhebung writes it.
 */
#include "converter/writers/fonts.h"

#include "base/text/cp1252_literal.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "converter/run/messages.h"
#include "converter/settings/command_line.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"

namespace km {

namespace {

// The position is the colour number written to RTF and is shared with IpfFarben, so entries must
// not be moved.
constexpr std::string_view HtmlFarben[16] = {"Black", "Green", "Silver", "Lime", "Gray",   "Olive",   "White", "Yellow",
                                             "Maroon", "Navy", "Red",    "Blue", "Purple", "Teal", "Fuchsia", "Aqua"};
// Same numbering as HtmlFarben under other names: green is 3 here, the place of Lime, while Green
// is 1 there. Empty places are skipped in the search.
constexpr std::string_view IpfFarben[16] = {"black", "", "", "green", "", "neutral", "white", "yellow",
                                            "",      "", "red", "blue", "", "", "", "cyan"};
// Compared exactly, so a definition must spell them in capitals.
constexpr std::string_view Phrasentags[] = {"EM", "STRONG", "DFN", "CODE", "SAMP", "VAR", "ADDRESS", "CITE", "PRE"};

// An empty text means that the toggle has no tag in that target, and TextzeichenSchreiben then
// writes nothing for it.
struct tToggleTag {
    const char* html;
    const char* rtf;
};
// Position 1..12; the alternate toggle and the colours have no tag.
constexpr tToggleTag ToggleTags[ToggleAnzahl + 1] = {{"", ""},      {"", ""},    {"I", "i"},  {"B", "b"},      {"U", "ul"},
                                                     {"", ""},      {"", ""},    {"", ""},    {"STRIKE", ""},  {"BIG", ""},
                                                     {"SMALL", ""}, {"SUB", "sub"}, {"SUP", "super"}};

constexpr const char* ToggleNamenDeutsch[ToggleAnzahl + 1] = {
    "",  "alternativ", "kursiv (italic)", "fett (bold)", "unterstrichen", "Rot", "Cyan", "Blau", "durchgestrichen",
    "gross (big)", "klein (small)", "tiefgestellt", "hochgestellt"};
constexpr const char* ToggleNamenEnglisch[ToggleAnzahl + 1] = {
    "", "alternate", "italic", "bold", "underlined", "red", "cyan", "blue", "strike", "big", "small", "subscript",
    "superscript"};

// Font letter in use when the alternate toggle went on, to return to when it goes off. It lies
// outside Schriften, so both reset functions have to set it themselves.
char VorAlternativ = '@';

bool IstBuchstabe(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}


// Position 1..12 of an internal toggle character, 0 for any other character.
int TogglePosition(char c) {
    // A question mark is never a toggle, even if Steuerzeichen contains one.
    if (c == '?') return 0;
    const std::string& s = Quelle.Steuerzeichen;
    int gefunden = 0;
    for (int i = 0; i < ToggleAnzahl && i < static_cast<int>(s.size()); ++i)
        if (s[static_cast<std::size_t>(i)] == c) {
            gefunden = i + 1;
            // HTML searches on and takes the last match, the other targets the first. With one
            // character in places 3 and 8, HTML gets 8 (strike) and RTF gets 3 (bold).
            if (!Ziele().Html) break;
        }
    return gefunden;
}

}  // namespace

// A character that is no toggle has position 0 and counts as off.
bool ToggleIstAn(char c) {
    const int t = TogglePosition(c);
    return t != 0 && Schriften.Toggle[static_cast<std::size_t>(t)];
}

// Has to run before formats are built again: SchriftformatBilden appends to several texts, which
// would otherwise hold the old words too.
void SchriftenZuruecksetzen() {
    for (auto& f : Schriften.Schriftformat) f = tSchriftformat{};
    Schriften.AlternativSchrift = '@';
    Schriften.LinienStandardSchrift = '@';
    Schriften.OhneLinks = false;
    Schriften.Textfarbe.clear();
    Schriften.Toggle.fill(false);
    Schriften.LetzterToggle = 0;
    Schriften.IpfEbene = 0;
    Schriften.IpfHervorhebungFaellig = false;
    VorAlternativ = '@';
}

// Letters outside the range share entry 0, so the reference is always valid.
tSchriftformat& SchriftformatVon(char buchstabe) {
    int i = static_cast<unsigned char>(buchstabe) - SchriftErster;
    if (i < 0 || i >= SchriftAnzahl) i = 0;
    return Schriften.Schriftformat[static_cast<std::size_t>(i)];
}

// The first test that fits decides what a word means, so the order of the branches matters. An
// empty definition leaves the entry as it was; after a reset its HtmlSchrift is then empty, which
// tells SchriftWechseln that this font has no tag to close.
void SchriftformatBilden(char buchstabe) {
    const int index = static_cast<unsigned char>(buchstabe) - SchriftErster;
    if (index < 0 || index >= SchriftAnzahl) return;
    const std::string& definition = IniDaten.Schriften[static_cast<std::size_t>(index)];
    if (definition.empty()) return;
    tSchriftformat& f = SchriftformatVon(buchstabe);
    f.Groesse = 0;
    f.Punktgroesse = 0;
    // 255 stands for "not set"; real colour numbers run from 0 to 15.
    f.RtfHintergrund = 255;
    f.RtfVordergrund = 255;
    f.RelativeGroesse = 255;
    f.RtfFamilie = 0;
    std::string html;
    BefehlszeileZerlegen(definition);
    const auto& liste = KonverterSchalter.Wortliste;
    const auto anzahl = static_cast<std::size_t>(KonverterSchalter.WortAnzahl);
    // The split leaves its words in a shared list from index 1 on. The copy lets the loop change
    // words without touching that list.
    std::vector<std::string> woerter(liste.begin() + 1, liste.begin() + 1 + static_cast<std::ptrdiff_t>(anzahl));
    const double faktor = KonverterSchalter.Schriftfaktor;
    for (std::string w : woerter) {
        bool sMarke = false;
        // An S before a digit marks a size on the HTML scale: S3 becomes 3 and is later used as it
        // stands instead of being computed from points.
        if (w.size() > 1 && (w[0] == 'S' || w[0] == 's') && w[1] >= '0' && w[1] <= '9') {
            w.erase(0, 1);
            sMarke = true;
        }
        std::string m = KleinKopie(w);
        int ipfFarbe = -1;
        for (int i = 0; i < 16; ++i)
            if (!IpfFarben[i].empty() && m == IpfFarben[i]) ipfFarbe = i;
        // Case picks the meaning: red is an IPF foreground, RED an IPF background, and Red, a
        // capital followed by a small letter, an HTML colour. All three have number 10.
        const bool gemischt = w.size() > 1 && w[0] >= 'A' && w[0] <= 'Z' && w[1] >= 'a' && w[1] <= 'z';
        int htmlFarbe = -1;
        for (int i = 0; i < 16; ++i)
            if (w == HtmlFarben[i]) htmlFarbe = i;
        bool phrase = false;
        for (auto t : Phrasentags)
            if (w == t) phrase = true;

        if (m == "center") {
            f.Zentriert = true;
        } else if (ipfFarbe >= 0 && !gemischt) {
            if (w[0] >= 'a' && w[0] <= 'z') {
                // For RTF an HTML colour wins in either order: a number already set is kept here,
                // while the HTML branch overwrites it.
                if (f.RtfVordergrund == 255) f.RtfVordergrund = static_cast<std::uint8_t>(ipfFarbe);
                // Shared by all fonts, so the last foreground word read stands.
                Schriften.Textfarbe = w.substr(0, 20);
                f.IpfFarbe += " fc=" + m;
            } else {
                f.RtfHintergrund = static_cast<std::uint8_t>(ipfFarbe);
                f.IpfFarbe += " bc=" + m;
            }
        } else if (htmlFarbe >= 0) {
            html += " color=" + w;
            f.RtfVordergrund = static_cast<std::uint8_t>(htmlFarbe);
        } else if (w.find(',') != std::string::npos) {
            // A comma marks a list of HTML faces; the names in it also choose the RTF family.
            html += " face=" + w;
            if (m.find("arial") != std::string::npos || m.find("helv") != std::string::npos)
                f.RtfFamilie = 1;
            else if (m.find("times") != std::string::npos || m.find("tms") != std::string::npos)
                f.RtfFamilie = 2;
            else if (m.find("courier") != std::string::npos || m.find("system") != std::string::npos)
                f.RtfFamilie = 3;
            f.RtfDefinition += " " + w;
        } else if (phrase) {
            f.HtmlTag = w;
        } else if (m == "omitlinks") {
            f.OhneLinks = true;
        } else if (m == "linestandard") {
            // One value for all fonts; a later font with this word takes over.
            Schriften.LinienStandardSchrift = buchstabe;
        } else if (!w.empty() && IstBuchstabe(w[0])) {
            // Without a colon the word names an IPF face, with underscores standing for blanks:
            // tms_rmn goes into RtfDefinition as Tms_rmn and into IpfSchrift as Tms rmn.
            if (m.find(':') == std::string::npos) {
                if (w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 32);
                f.RtfDefinition += " " + w;
                for (char& c : w)
                    if (c == '_') c = ' ';
                f.IpfSchrift += " facename='" + w + "'";
            } else {
                // With a colon it is an RTF font: fswiss:Arial gives the RtfName "fswiss arial"
                // and family 1, while RtfDefinition keeps the capital.
                for (std::string* t : {&w, &m})
                    for (char& c : *t)
                        if (c == ':' || c == '_') c = ' ';
                f.RtfName = m.substr(0, 40);
                if (m.find("fswiss") != std::string::npos)
                    f.RtfFamilie = 1;
                else if (m.find("froman") != std::string::npos)
                    f.RtfFamilie = 2;
                else if (m.find("fmodern") != std::string::npos)
                    f.RtfFamilie = 3;
                f.RtfDefinition += " " + w;
            }
        } else {
            std::string_view zahl = w;
            // from_chars takes a minus sign but no plus, so the plus is removed and remembered: +2
            // is relative, 2 is not.
            const bool plus = !zahl.empty() && zahl[0] == '+';
            if (plus) zahl.remove_prefix(1);
            std::int32_t n = 0;
            auto [p, ec] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), n);
            // The whole word must be a number. Something like 12pt is reported and skipped, and
            // the words after it still count.
            if (zahl.empty() || ec != std::errc() || p != zahl.data() + zahl.size()) {
                IniFehlerMelden("Zahl erwartet", "number expected");
                continue;
            }
            // Values from 200 on are code pages, 1 to 199 without a plus are point sizes, and what
            // remains, zero and negative numbers included, is relative.
            const bool relativ = plus || n <= 0;
            if (n > 199) {
                f.IpfSchrift += " codepage=" + std::string(w);
                f.Codeseite = static_cast<std::uint16_t>(n > 65535 ? 65535 : n);
            } else if (!relativ) {
                f.Punktgroesse = n;
                const auto h = static_cast<std::int32_t>(std::lround(n * faktor));
                // With a factor of 1, size 10 gives height 10 and width 6, written as 10x6.
                const auto b = static_cast<std::int32_t>(std::lround(static_cast<double>(std::lround(h * faktor)) * 0.6));
                f.IpfSchrift += " size=" + std::to_string(h) + "x" + std::to_string(b);
            }
            if (n < 200) {
                // Brings points to the HTML scale by a square root: 10 gives 2 (the root of 5 is
                // about 2.24), 14 gives 3 and 21 gives 4; 5 points or fewer give 0.
                const std::int32_t s = sMarke ? n : n <= 5 ? 0 : static_cast<std::int32_t>(std::lround(std::sqrt(n - 5.0)));
                // The first size word counts for HTML, while Groesse keeps the last absolute one.
                if (html.find("size=") == std::string::npos) {
                    if (relativ)
                        html += (n >= 0 ? " size=+" : " size=") + std::to_string(n);
                    else
                        html += " size=" + std::to_string(s);
                }
                if (relativ)
                    f.RelativeGroesse = n;
                else
                    f.Groesse = n;
            }
        }
    }
    // Missing IPF attributes are filled with defaults, so a font change states them all and does
    // not depend on the font before.
    if (f.IpfFarbe.find("fc=") == std::string::npos) f.IpfFarbe += " fc=default";
    if (f.IpfFarbe.find("bc=") == std::string::npos) f.IpfFarbe += " bc=default";
    if (f.IpfSchrift.find("size=") == std::string::npos) f.IpfSchrift += " size=0x0";
    if (f.IpfSchrift.find("facename=") == std::string::npos) f.IpfSchrift += " facename=default";
    // Never empty from here on, even when no HTML attribute was given.
    f.HtmlSchrift = "<font" + html + ">";
    if (f.RtfName.empty()) f.RtfName = "fnil";
    if (!f.RtfDefinition.empty() && f.RtfDefinition[0] == ' ') f.RtfDefinition.erase(0, 1);
}

// Belongs after the formats are built, since words added later would stay unconverted.
void SchrifttexteUmsetzen() {
    for (auto& f : Schriften.Schriftformat) {
        f.IpfSchrift = SonderzeichenUmsetzen(f.IpfSchrift);
        f.IpfFarbe = SonderzeichenUmsetzen(f.IpfFarbe);
        f.HtmlSchrift = SonderzeichenUmsetzen(f.HtmlSchrift);
        f.RtfDefinition = SonderzeichenUmsetzen(f.RtfDefinition);
    }
}

// Restates only the colour, leaving face, size and flow alone; a font without colour text writes
// nothing.
void IpfFarbeSchreiben(tTextdatei& datei, char buchstabe) {
    if (!Ziele().Ipf) return;
    const tSchriftformat& f = SchriftformatVon(buchstabe);
    if (!f.IpfFarbe.empty()) datei.Schreiben(":color" + f.IpfFarbe + ".");
}

// With fortsetzend set the change happens in the middle of a paragraph, as for the alternate
// toggle, and neither IPF flow nor HTML centring is touched. The call changes shared state, so a
// caller that only wants the tags as text must save and restore it, as BaumschriftAnfang does.
void SchriftWechseln(tTextdatei& datei, char buchstabe, bool fortsetzend) {
    auto& a = KonverterAusgabe;
    // A line end inside a script string would break the script.
    if (!a.JsTextModus) FliesszeilenendeSchreiben(datei);
    const tSchriftformat& f = SchriftformatVon(buchstabe);
    if (Ziele().Ipf) {
        datei.Schreiben(":font" + (f.IpfSchrift.empty() ? std::string(" facename=default size=0x0") : f.IpfSchrift) +
                        ".:color" + (f.IpfFarbe.empty() ? std::string(" fc=default bc=default") : f.IpfFarbe) + ".");
        if (!fortsetzend) {
            const bool fliessen = f.HtmlTag != "PRE";
            if (fliessen != a.Fliessmodus) {
                a.Fliessmodus = fliessen;
                // With Linienmodus on, only the flag follows the font and no tag is written.
                if (!a.Linienmodus) {
                    datei.Schreiben(fliessen ? ":elines." : ":lines.");
                }
            }
        }
        FliesszeilenendeSchreiben(datei);
    } else if (Ziele().Rtf) {
        const std::int32_t groesse = f.Groesse != 0 ? f.Groesse : a.Standardgroesse;
        // RTF counts font sizes in half points, so 10 is written as 20. The blank written at the
        // end closes the last control word.
        datei.Schreiben("\\f" + std::to_string(f.RtfNummer) + "\\fs" + std::to_string(2 * groesse));
        if (f.RtfVordergrund <= 15) datei.Schreiben("\\cf" + std::to_string(f.RtfVordergrund));
        datei.Zeichen(' ');
    } else {
        // Starts at 2 because the alternate toggle has no tag of its own and works through font
        // changes.
        for (int t = 2; t <= ToggleAnzahl; ++t) {
            if (!Schriften.Toggle[static_cast<std::size_t>(t)]) continue;
            if (*ToggleTags[t].html == '\0')
                KonverterMeldung("falscher toggle", "wrong toggle", true);
            else
                datei.Schreiben(std::string("</") + ToggleTags[t].html + ">");
        }
        const tSchriftformat& vorher = SchriftformatVon(a.AktuelleSchrift);
        // On a fresh page no font tag is open, whatever AktuelleSchrift says. The flag holds for
        // one change only.
        const bool geoeffnet = !a.OhneSchrifttag;
        a.OhneSchrifttag = false;
        if (!vorher.HtmlSchrift.empty() && geoeffnet) {
            datei.Schreiben("</font>");
            // Tags close in the reverse of the order in which they are opened below, font first
            // and phrase second. A PRE is not closed by a change in mid-paragraph.
            if (!vorher.HtmlTag.empty() && (vorher.HtmlTag != "PRE" || !fortsetzend))
                datei.Schreiben("</" + vorher.HtmlTag + ">");
        }
        if (!fortsetzend && f.Zentriert != a.Zentriert) {
            a.Zentriert = f.Zentriert;
            datei.Schreiben(a.Zentriert ? "<center>" : "</center>");
        }
        if (!f.HtmlTag.empty()) datei.Schreiben("<" + f.HtmlTag + ">");
        datei.Schreiben(f.HtmlSchrift);
    }
    Schriften.OhneLinks = f.OhneLinks;
    a.LeerzeichenUnterdruecken = true;
    // Set last, because the HTML branch needs the old letter to find the tags it must close.
    a.AktuelleSchrift = buchstabe;
}

void TextzeichenSchreiben(tTextdatei& datei, char c) {
    auto& a = KonverterAusgabe;
    // Tested before the toggles, so a toggle character inside a passed-through tag is written as
    // it stands. The closing angle bracket still goes out raw and ends the tag.
    if (Ziele().Html && a.HtmlDurchreichen && (a.InHtmlTag || c == '<')) {
        a.InHtmlTag = c != '>';
        datei.Zeichen(c);
        return;
    }
    const int t = TogglePosition(c);
    if (t == 0) {
        SonderzeichenSchreiben(datei, c);
        return;
    }
    auto& an = Schriften.Toggle[static_cast<std::size_t>(t)];
    an = !an;
    Schriften.LetzterToggle = t;
    if (t == 1) {
        if (an) {
            // Must be saved before SchriftWechseln overwrites the current letter.
            VorAlternativ = a.AktuelleSchrift;
            SchriftWechseln(datei, Schriften.AlternativSchrift, true);
        } else {
            SchriftWechseln(datei, VorAlternativ, true);
        }
        return;
    }
    if (Ziele().Html) {
        if (*ToggleTags[t].html != '\0') datei.Schreiben(std::string(an ? "<" : "</") + ToggleTags[t].html + ">");
    } else if (Ziele().Rtf) {
        // Bold goes on with \b and off with \b0; the blank after it ends the control word and does
        // not appear in the text.
        if (*ToggleTags[t].rtf != '\0') datei.Schreiben(std::string("\\") + ToggleTags[t].rtf + (an ? " " : "0 "));
    } else {
        // IPF has one level for a combination of toggles, so the tag waits until IpfHervorhebung
        // sees them together.
        Schriften.IpfHervorhebungFaellig = true;
    }
}

void TextSchreibenMitToggles(tTextdatei& datei, const std::string& text) {
    for (char c : text) TextzeichenSchreiben(datei, c);
}

// Reduces all toggles to one level and closes the old level before opening a new one, so levels
// never nest. Cyan goes before red, then underline, then blue, then bold and italic; only
// underline combines with bold or italic. When bold joins italic, the level goes from 1 to 3: the
// end of 1 is written, then the start of 3.
void IpfHervorhebung(tTextdatei& datei) {
    Schriften.IpfHervorhebungFaellig = false;
    if (!Ziele().Ipf) return;
    const auto& t = Schriften.Toggle;
    int ebene = 0;
    if (t[6])
        ebene = 9;
    else if (t[5])
        ebene = 8;
    else if (t[4])
        ebene = t[3] ? 7 : t[2] ? 6 : 5;
    else if (t[7])
        ebene = 4;
    else if (t[3] && t[2])
        ebene = 3;
    else if (t[3])
        ebene = 2;
    else if (t[2])
        ebene = 1;
    const int alt = Schriften.IpfEbene;
    if (ebene == alt) return;
    if (alt > 0) {
        datei.Schreiben(":ehp" + std::to_string(alt) + ".");
        // These levels come from the colour toggles, so the font's own colour is written again
        // after them.
        if (alt == 4 || alt == 8 || alt == 9) IpfFarbeSchreiben(datei, KonverterAusgabe.AktuelleSchrift);
    }
    if (ebene > 0) datei.Schreiben(":hp" + std::to_string(ebene) + ".");
    Schriften.IpfEbene = ebene;
}

// Clears each flag it reports, so the text that follows starts with the toggle off. No closing tag
// is written here.
void OffeneTogglesMelden() {
    for (int t = 1; t <= ToggleAnzahl; ++t) {
        auto& an = Schriften.Toggle[static_cast<std::size_t>(t)];
        if (!an) continue;
        KonverterStelleMelden(std::string(ToggleNamenDeutsch[t]) + " Umschalter (toggle) noch offen",
                              std::string(ToggleNamenEnglisch[t]) + " Toggle missing", 0);
        an = false;
    }
}

// Only warns; unlike OffeneTogglesMelden it leaves the toggles on.
void OffeneTogglesVorFussnoteMelden() {
    for (int t = 1; t <= ToggleAnzahl; ++t)
        if (Schriften.Toggle[static_cast<std::size_t>(t)])
            KonverterStelleMelden(std::string(ToggleNamenDeutsch[t]) + std::string(" Umschalter (Toggle) vor Fußnote noch ein"_cp),
                                  std::string(ToggleNamenEnglisch[t]) + " toggle on when using footnote", 0);
}

void SchriftenInitialisieren() {
    Schriften = tSchriftstand{};
    VorAlternativ = '@';
}

}  // namespace km
