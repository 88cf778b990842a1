/*
 * Turns the footnote marks in running text into the note form of the current target and writes the
 * header of WinHelp topics. Outgoing characters pass one by one through
 * FussnotenzeichenVerarbeiten, which starts or ends a note at the two marks. Plain HTML notes are
 * read and written on the spot. IPF and WinHelp notes are queued as source position and number,
 * and FussnotenSchreiben later jumps back to read them. Popup and RTF text notes are left to the
 * caller's normal output between an opening and a closing piece of markup. Lauf.FussnotenOffen
 * tells whether a note is open; the counter, the queue and the blank flag live in Fussnoten.
 */
#include "converter/run/winhelp_topics.h"

#include <string>

#include "base/text/cp1252_literal.h"
#include "converter/run/auto_links.h"
#include "converter/run/messages.h"
#include "converter/run/run_state.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"
#include "converter/writers/html_pages.h"
#include "converter/writers/pictures.h"

namespace km {

namespace {

constexpr char CR = '\r';

bool Winhelp() {
    return Ziele().Winhelp3 || Ziele().Winhelp4;
}

// Popup notes in both HTML targets: the page writer then opens neither frames nor a
// notes page for them.
bool Popup() {
    return Ziele().Html && Popupfussnoten();
}

void EndemarkeFehlt() {
    KonverterStelleMelden(std::string("Fußnotenendemarkierung fehlt"_cp), "Footnote end marker missing", 0);
}

// The mark's picture when its first character is a picture character, else empty.
std::string Markenbild() {
    const std::string& m = Lauf.Fussnotenmarke;
    if (m.empty()) return {};
    // The entry counts from 1, with 0 for no picture: entry 3 takes Bildnamen[2]. An entry beyond
    // the list also yields an empty name, so the caller falls back to the mark's text.
    const std::uint8_t e = Lauf.Bildzeichen[static_cast<unsigned char>(m[0])];
    if (e == 0 || e > Lauf.Bildnamen.size()) return {};
    return Lauf.Bildnamen[e - 1u];
}

void MarkentextSchreiben(tTextdatei& d) {
    for (char c : Lauf.Fussnotenmarke) TextzeichenSchreiben(d, c);
}

bool IstZeilenanfangsblank(char c) {
    return c == ' ' || (IniDaten.Star4 && c == 28);
}

// Reads the footnote's text from the scanner's position up to the closing character
// and writes it; at a line end the next line's leading blanks are skipped. A line end
// that is no break still separates two words: the source's lines would otherwise run
// into one word.
void FussnotentextSchreiben(tTextdatei& d, bool html) {
    // Reads through the shared scanner, so on return the source stands behind the closing
    // character. A caller that must go on elsewhere has to save and restore the reading state
    // itself.
    auto& s = Scanner;
    bool zeilenanfang = false;
    s.Zeilenendezaehler = 0;
    // Bounds the loop by the size of the source buffer, so that it ends even if the reading
    // position stops advancing.
    std::size_t schutz = Quelle.Quellpuffer.size() + 1;
    while (!QuelleZuEnde() && schutz-- > 0) {
        ZeichenWeiterlesen();
        const char c = s.Aktuell;
        if (c == Lauf.FussnoteZu) break;
        if (c == CR) {
            // In HTML a nonzero counter makes this line end a real break. Otherwise a blank
            // replaces it, unless the character before was already one.
            if (html && s.Zeilenendezaehler != 0) {
                d.Schreiben("<br>");
                d.Zeilenende();
            } else if (s.Vorher != ' ') {
                TextzeichenSchreiben(d, ' ');
            }
            // Reset at each line end, so that a break counts for one line end only.
            s.Zeilenendezaehler = 0;
            zeilenanfang = true;
            continue;
        }
        // The flag stays set over a whole run of leading blanks and falls at the first other
        // character; blanks inside the line are therefore kept.
        if (zeilenanfang && IstZeilenanfangsblank(c)) continue;
        zeilenanfang = false;
        // Notes do not nest: an opening character inside a note is reported and dropped, and the
        // text after it still belongs to the same note.
        if (c == Lauf.FussnoteAuf) {
            EndemarkeFehlt();
            continue;
        }
        TextzeichenSchreiben(d, c);
    }
}

// HTML: the footnote's text goes at once into the notes page or the footnote frame;
// the main text goes on after the closing character.
void HtmlFussnoteVerschieben(std::int32_t n) {
    // An open frame takes precedence over the notes page. Only the notes page gets the visible
    // number, such as "3) ", while the anchor "ft3" is written in both cases and must match the
    // link made in FussnoteBeginnen.
    const bool rahmen = Fussnoten.Rahmen != nullptr;
    tTextdatei* zweit = rahmen ? Fussnoten.Rahmen : Fussnoten.Notizseite;
    // Only a run that opened no notes page reaches here without one; the text is still
    // read past, so that it does not run into the page.
    tTextdatei verworfen;
    tTextdatei& d = zweit != nullptr ? *zweit : verworfen;
    const std::string nr = std::to_string(n);
    d.Schreiben("<a name=\"ft" + nr + "\">");
    if (!rahmen) d.Schreiben(nr + ") ");
    FussnotentextSchreiben(d, true);
    d.Schreiben("</a><p>");
    d.Zeilenende();
    // The closing character has been consumed by the reader and never gets to FussnoteBeenden, so
    // the flag for the following blank has to be set here.
    Fussnoten.LeerzeichenDanach = true;
}

void FussnoteBeginnen() {
    auto& f = Fussnoten;
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    // A note begun while another is still open is reported, but it is begun all the same and gets
    // its own number.
    if ((z.Ipf || z.Rtf) && Lauf.FussnotenOffen)
        KonverterStelleMelden(std::string("Fußnotenanfangsmarkierung fehlt"_cp), "Footnote begin marker missing", 0);
    AutoVerweisZeichen(0);
    const std::int32_t n = ++f.Zaehler;
    const std::string nr = std::to_string(n);
    OffeneTogglesVorFussnoteMelden();
    const std::string bild = Markenbild();
    // Leaves the script's string literal open: the note text follows as ordinary output, and
    // FussnoteBeenden closes the string, the call and the tag. This must come before the general
    // HTML branch, which would read the text at once.
    if (z.Html && Popup()) {
        d.Schreiben("<A HREF=");
        d.Zeilenende();
        d.Schreiben("JavaScript:hhctrl.TextPopup(\"");
        KonverterAusgabe.PopupModus = true;
        f.PopupOffen = true;
        Lauf.FussnotenOffen = true;
        return;
    }
    if (z.Html) {
        if (f.Rahmen == nullptr) {
            d.Schreiben("<a href =\"" + DateinameFormen(KonverterNamen.Dateipraefix + "NOTES" + KonverterNamen.HtmlEndung) +
                        "#ft" + nr + "\">[" + nr + "]</a> ");
        } else {
            d.Schreiben("<a href=\"" + f.Rahmenseite + "#ft" + nr + "\" target=\"grFoot" +
                        std::to_string(Scanner.Dateizaehler) + "\">");
            if (!bild.empty()) {
                d.Schreiben("<IMG SRC=\"" + bild + "\" ALT=\"*\" BORDER=0></a> ");
            } else {
                MarkentextSchreiben(d);
                d.Schreiben("</a> ");
            }
        }
        // Reads the note to its end, so FussnotenOffen stays unset on this path and the main text
        // continues normally.
        HtmlFussnoteVerschieben(n);
        return;
    }
    if (z.Ipf) {
        FliesszeilenendeSchreiben(d);
        if (!bild.empty()) {
            d.Schreiben(":artwork runin name='" + bild + "'.");
            FliesszeilenendeSchreiben(d);
            d.Schreiben(":artlink.");
            FliesszeilenendeSchreiben(d);
        }
        d.Schreiben(":link refid=fn" + nr + " reftype=fn.");
        if (!bild.empty()) {
            d.Schreiben(":eartlink.");
        } else {
            MarkentextSchreiben(d);
            d.Schreiben(":elink.");
        }
        FliesszeilenendeSchreiben(d);
        // The opening character has already been read, so the reading position is that of the
        // note's first character. The text itself is swallowed by FussnotenzeichenVerarbeiten
        // until the closing character.
        FussnoteMerken(Quelle.Lesepos, n);
    } else if (z.RtfText) {
        // Tested before Rtf, so that a target with both flags set gets a real footnote. The two
        // groups opened here are closed by the "}}" in FussnoteBeenden.
        d.Schreiben("{\\super \\chftn{\\*\\footnote \\chftn\\pard\\plain ");
    } else if (z.Rtf) {
        if (!bild.empty()) {
            d.Schreiben("{\\ul");
            BildEinfuegen(bild);
        } else {
            d.Schreiben("{\\cf1\\ul ");
            MarkentextSchreiben(d);
        }
        // WinHelp takes the hidden text after the underlined mark as the jump target. Note 7 gives
        // "fn7", the same name its topic gets in WinhelpThemaBeginnen.
        d.Schreiben("}{\\v fn" + nr + "}");
        FussnoteMerken(Quelle.Lesepos, n);
    }
    Lauf.FussnotenOffen = true;
}

void FussnoteBeenden() {
    auto& f = Fussnoten;
    auto& d = KonverterDatei();
    AutoVerweisZeichen(0);
    // With no note open, nothing is written and the blank flag stays unset, but the caller still
    // swallows the character.
    if (!Lauf.FussnotenOffen) {
        EndemarkeFehlt();
        return;
    }
    if (f.PopupOffen) {
        d.Schreiben("\",\"Arial,9\",9,9,-1,-1)>");
        const std::string bild = Markenbild();
        if (!bild.empty()) {
            d.Schreiben("<IMG SRC=\"" + bild + "\" ALT=\"*\" BORDER=0></a> ");
        } else {
            MarkentextSchreiben(d);
            d.Schreiben("</a> ");
        }
        KonverterAusgabe.PopupModus = false;
        f.PopupOffen = false;
    } else if (Ziele().RtfText) {
        d.Schreiben("}}");
    }
    Lauf.FussnotenOffen = false;
    f.LeerzeichenDanach = true;
}

}  // namespace

bool FussnotenzeichenVerarbeiten(char c) {
    auto& f = Fussnoten;
    const auto& l = Lauf;
    // The flag holds for one character only: of two blanks after a note the first is dropped and
    // the second is written.
    if (f.LeerzeichenDanach) {
        f.LeerzeichenDanach = false;
        if (c == ' ') return true;
    }
    if (l.FussnotenAn && c != 0) {
        if (c == l.FussnoteAuf) {
            FussnoteBeginnen();
            return true;
        }
        if (c == l.FussnoteZu) {
            FussnoteBeenden();
            return true;
        }
    }
    // IPF and WinHelp write the footnote's text later, from its source position.
    return Lauf.FussnotenOffen && (Ziele().Ipf || Winhelp());
}

void FussnoteMerken(std::size_t position, std::int32_t nummer) {
    Fussnoten.Ausstehend.push_back({position, nummer});
}

void FussnotenSchreiben() {
    auto& f = Fussnoten;
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    if (f.Ausstehend.empty()) return;
    // The texts lie at earlier places in the source, so the reading state is saved before the
    // first jump and restored after the last one; otherwise the main text would go on behind the
    // last note.
    tGemerkt gemerkt;
    LesezustandSichern(gemerkt);
    const char schrift = KonverterAusgabe.AktuelleSchrift;
    for (const tFussnote& n : f.Ausstehend) {
        if (z.Ipf) {
            d.Schreiben(":fn id=fn" + std::to_string(n.Nummer) + ".:p.");
            FliesszeilenendeSchreiben(d);
        } else {
            // A page break separates WinHelp topics, so each note starts with one and becomes a
            // topic of its own.
            d.Schreiben("\\plain\\pard\\page");
            d.Zeilenende();
            WinhelpThemaBeginnen("fn", n.Nummer, {});
            SchriftWechseln(d, Lauf.Fussnotenschrift, false);
        }
        LeseposSetzen(n.Position);
        // The reader handles the marks itself and does not call FussnoteBeginnen, so a mark inside
        // a pending note adds nothing to the queue being walked here.
        FussnotentextSchreiben(d, false);
        if (z.Ipf) {
            FliesszeilenendeSchreiben(d);
            d.Schreiben(":efn.");
            d.Zeilenende();
        }
    }
    LesezustandHerstellen(gemerkt);
    // The WinHelp topics switched to the footnote font; the font in force before them is set again
    // for the text that follows.
    if (!z.Ipf) SchriftWechseln(d, schrift, false);
    f.Ausstehend.clear();
}

void WinhelpThemaBeginnen(const std::string& name, std::int32_t nummer, const std::string& kontext) {
    auto& f = Fussnoten;
    auto& d = KonverterDatei();
    ++f.Themenzaehler;
    d.Schreiben("{\\ThisIsTopic" + std::to_string(f.Themenzaehler) + "}");
    d.Zeilenende();
    if (!kontext.empty())
        d.Schreiben("#{\\footnote # " + kontext + "}");
    else
        d.Schreiben("#{\\footnote " + name + (nummer != 0 ? std::to_string(nummer) : std::string()) + "}");
    d.Zeilenende();
    if (Lauf.Blaettern) {
        // WinHelp orders browse sequences as text, hence the leading zeros: 7 becomes "0007" and
        // sorts before "0012". Numbers of more than four digits are left as they are. Notes and
        // other topics form two separate sequences.
        std::string zahl = std::to_string(nummer);
        if (zahl.size() < 4) zahl.insert(0, 4 - zahl.size(), '0');
        d.Schreiben(std::string("+{\\footnote ") + (name == "fn" ? "FOOT:" : "NORM:") + zahl + "}");
        d.Zeilenende();
    }
}

// Also clears the pointers to the frame and the notes page, so it must run before the page writer
// sets them. Lauf.FussnotenOffen is not part of this state.
void FussnotenInitialisieren() {
    Fussnoten = tFussnotenstand{};
}

}  // namespace km
