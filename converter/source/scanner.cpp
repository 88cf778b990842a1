/*
 * Reads the source one character at a time and keeps what follows from it: the last three
 * characters, line ends, dot commands, heading and file numbers. ZeichenWeiterlesen picks the
 * reader for the format and is the step on which PunktzeileLesen and QuelltextAusgeben build.
 * NummerPunktbefehl leaves requested numbers in Scanner, where UeberschriftZaehlen and
 * DateiZaehlen use them up at the next heading or file. DurchlaufBeginnen has to come before each
 * pass, so that numbers and reading position start alike.
 */
#include "converter/source/scanner.h"

#include <charconv>

#include "base/text/cp1252_literal.h"
#include "converter/run/messages.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"

namespace km {

namespace {

constexpr char CR = '\r';

bool IstSatzende(char c) {
    return c == '.' || c == '!' || c == '?' || c == ':' || c == ';' || static_cast<unsigned char>(c) == 0xE3 || c == CR;
}

char Byte() {
    return QuellzeichenHolen();
}

// One byte of a star4 text masked to 7 bits; ESC gives the next byte unmasked and
// drops the one after it.
char Star4Byte(char roh) {
    char c = static_cast<char>(static_cast<unsigned char>(roh) & 0x7F);
    if (c == 0x1B) {
        c = Byte();
        if (!QuelleZuEnde()) Byte();
    }
    return c;
}

// Reads the plain-text form; returns false at the end of the buffer inside a block.
bool KlartextLesen(char& c) {
    auto& s = Scanner;
    c = Byte();
    if (c == CR) {
        ++s.Zeilenendezaehler;
        if (AktuellesQuellzeichen() == '\n') Byte();
        // Vorher already holds the character before this CR. After "abc" the counter goes from 0
        // to 1 and back to 0; a second CR then lifts it to 2. After "abc." the two CRs give 1 and
        // 3.
        if (IniDaten.Weich) {
            if (s.Vorher == CR) {
                if (s.Zeilenendezaehler < 2)
                    s.Zeilenendezaehler = 2;
                else
                    ++s.Zeilenendezaehler;
            } else if (!IstSatzende(s.Vorher)) {
                --s.Zeilenendezaehler;
            }
        }
    } else if (IniDaten.Eigenformat) {
        if (c == s.HartesLeerzeichen) {
            c = s.HartesLeerzeichenCode;
        } else if (c == s.Steuerpraefix && !QuelleZuEnde()) {
            // The prefix and a letter make one control character: 'b' becomes 'B' (66), and 66 &
            // 31 is 2. If no letter follows, the prefix stands for itself and the next character
            // stays unread.
            const char n = AktuellesQuellzeichen();
            const char g = (n >= 'a' && n <= 'z') ? static_cast<char>(n - 32) : n;
            if (g >= 'A' && g <= 'Z') {
                Byte();
                c = static_cast<char>(g & 31);
            }
        }
    }
    return true;
}

bool Star4Lesen(char& c) {
    auto& s = Scanner;
    char roh = Byte();
    // Group-separator blocks: dropped, or one 0x01 when the block starts with 0x12.
    for (int schutz = 0; roh == 0x1D; ++schutz) {
        if (QuelleZuEnde()) return false;
        const char a = Byte();
        if (QuelleZuEnde()) return false;
        const char b = Byte();
        // A block opens with 0x1D and two bytes and closes with the same two bytes and 0x1D. v2
        // and v1 hold the last two bytes read, so that a 0x1D after other content does not end it.
        char v2 = a, v1 = b;
        bool ende = false;
        while (!QuelleZuEnde()) {
            const char x = Byte();
            if (x == 0x1D && v2 == a && v1 == b) {
                ende = true;
                break;
            }
            v2 = v1;
            v1 = x;
        }
        if (!ende) return false;
        if (a == 0x12) {
            c = 0x01;
            return true;
        }
        if (QuelleZuEnde()) return false;
        roh = Byte();
    }
    const auto u = static_cast<unsigned char>(roh);
    // 0x8D is a CR with the high bit set. It counts no line: the byte after it and a run of 0xA0
    // are dropped, and the next byte gives the character. Both tests must precede the masking,
    // which would make an ordinary CR and blank of them.
    if (u == 0x8D) {
        if (!QuelleZuEnde()) Byte();
        char x = Byte();
        while (static_cast<unsigned char>(x) == 0xA0 && !QuelleZuEnde()) x = Byte();
        c = Star4Byte(x);
        return true;
    }
    if (u == 0xA0) {
        c = s.Leerzeichenschalter ? ' ' : s.HartesLeerzeichenCode;
        return true;
    }
    if (u == 0x0F) {
        c = ' ';
        return true;
    }
    c = Star4Byte(roh);
    if (c == CR) {
        ++s.Zeilenendezaehler;
        if (!QuelleZuEnde()) Byte();
    }
    return true;
}

}  // namespace

void ScannerZuruecksetzen() {
    LeseposZuruecksetzen();
    // Standing on a CR makes a dot at the very start of the source count as the start of a dot
    // line.
    Scanner.Aktuell = CR;
    Scanner.Vorher = 0;
    Scanner.Vorvorher = 0;
    Scanner.Sammeln = false;
    Scanner.Sammelzeile.clear();
}

void ZeichenWeiterlesen() {
    auto& s = Scanner;
    // At the end of the source nothing changes, Aktuell included, so loops must test QuelleZuEnde
    // themselves.
    if (QuelleZuEnde()) return;
    s.Vorvorher = s.Vorher;
    s.Vorher = s.Aktuell;
    char c = 0;
    const bool klartext = !IniDaten.Star4 || IniDaten.Eigenformat;
    if (!(klartext ? KlartextLesen(c) : Star4Lesen(c))) return;
    s.Aktuell = c;
    if (c == CR) {
        ++KonverterLauf.Quellzeile;
        if (KonverterSchalter.Zaehlen && KonverterLauf.Quellzeile % 10 == 0)
            KonverterSenke().TextOhneZeilenende(std::to_string(KonverterLauf.Quellzeile) + " ", false);
        // A finished dot line can change the plain-text marks from the next line on: ".PC ^" has
        // 'C' at index 2 and '^' at index 4, which becomes Steuerpraefix; ".SC ~" sets
        // HartesLeerzeichen. If index 4 is a blank, index 5 is taken.
        if (IniDaten.Eigenformat && s.Sammeln && s.Sammelzeile.size() > 3) {
            const std::string& z = s.Sammelzeile;
            if ((z[2] == 'C' || z[2] == 'c') && z.size() > 4) {
                char arg = z[4];
                if (arg == ' ' && z.size() > 5) arg = z[5];
                if (arg != ' ') {
                    if (z[1] == 'P' || z[1] == 'p') s.Steuerpraefix = arg;
                    if (z[1] == 'S' || z[1] == 's') s.HartesLeerzeichen = arg;
                }
            }
        }
        s.Sammelzeile.clear();
        s.Sammeln = false;
    } else if (s.Sammeln) {
        if (s.Sammelzeile.size() < 255) s.Sammelzeile += c;
    }
    if (c == '.' && s.Vorher == CR) {
        s.Sammeln = true;
        s.Sammelzeile = ".";
    }
    if (KonverterSchalter.Debug && KonverterLauf.Quellzeile >= KonverterSchalter.DebugZeile &&
        !(KonverterSchalter.DebugHauptdatei && s.ErsterDurchlauf)) {
        if (c == CR)
            KonverterSenke().MeldungZeile("", false);
        else
            KonverterSenke().TextOhneZeilenende(std::string(1, IfTextAktiv(s.IfStatus) ? InGrossbuchstabenKopie(std::string(1, c))[0] : c), false);
    }
}

// Starts behind Aktuell and stops on the CR or at the end of the source. Leading blanks are only
// noted in PunktzeileLeerzeichen; characters beyond 255 are read but dropped, with one message per
// line.
void PunktzeileLesen() {
    auto& s = Scanner;
    s.Punktzeile.clear();
    s.PunktzeileLeerzeichen = false;
    bool gemeldet = false;
    while (!QuelleZuEnde() && s.Aktuell != CR) {
        ZeichenWeiterlesen();
        if (s.Aktuell == CR) break;
        if (s.Punktzeile.empty() && s.Aktuell == ' ') {
            s.PunktzeileLeerzeichen = true;
            continue;
        }
        if (s.Punktzeile.size() < 255) {
            s.Punktzeile += s.Aktuell;
        } else if (!gemeldet) {
            KonverterMeldung("Punktbefehl zu lang", "dot command exceeds line", true);
            gemeldet = true;
        }
    }
}

// For other commands the result is false and nothing is read, so the caller can try another
// handler. Without restLesen, Punktzeile must already hold the whole line except its dot.
bool IfPunktbefehl(const std::string& befehl, bool restLesen) {
    if (befehl != "IF" && befehl != "EL" && befehl != "EN" && befehl != "EI") return false;
    auto& s = Scanner;
    std::string zeile;
    if (restLesen) {
        PunktzeileLesen();
        zeile = "." + befehl + (s.PunktzeileLeerzeichen ? " " : "") + s.Punktzeile;
    } else {
        zeile = "." + s.Punktzeile;
    }
    IfBefehlAuswerten(zeile, s.IfStatus);
    if (Bedingungen.IfFehler) KonverterStelleMelden(Bedingungen.IfFehlertextDeutsch, Bedingungen.IfFehlertextEnglisch, 0);
    return true;
}

bool NummerPunktbefehl(const std::string& befehl, bool restLesen) {
    if (befehl != "NR" && befehl != "HD" && befehl != "LV") return false;
    auto& s = Scanner;
    if (restLesen) PunktzeileLesen();
    std::string text = restLesen ? s.Punktzeile : (s.Punktzeile.size() > 2 ? s.Punktzeile.substr(2) : std::string());
    const std::size_t a = text.find_first_not_of(' ');
    text = a == std::string::npos ? std::string() : text.substr(a, text.find_last_not_of(' ') - a + 1);
    const bool html = KonverterEinstellungen.Ziele.Html;
    auto lesen = [&](auto& wert) {
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), wert);
        return !text.empty() && ec == std::errc() && p == text.data() + text.size();
    };
    if (befehl == "LV") {
        std::int32_t n = 0;
        if (lesen(n)) {
            s.Ebenenversatz = n;
        } else {
            KonverterStelleMelden(std::string("Hinter .LV muss eine Zahl stehen"_cp), "number behind .LV missing", 0);
            s.Ebenenversatz = 0;
        }
    } else if (html) {
        // The unsigned 16-bit type makes lesen refuse negative numbers and those above 65535. A
        // refused number becomes 0, which means no request.
        std::uint16_t n = 0;
        const bool ok = lesen(n);
        if (!ok)
            KonverterStelleMelden(std::string("Hinter .") + befehl + std::string(" muss eine Zahl stehen"_cp),
                                  "number behind ." + befehl + " missing", 0);
        (befehl == "NR" ? s.NrAnforderung : s.HdAnforderung) = ok ? n : 0;
    }
    return true;
}

std::uint8_t UeberschriftEbene(std::uint8_t ziffer) {
    // The heading tree has six levels; a .LV offset cannot lead past them.
    const std::int64_t e = static_cast<std::int64_t>(ziffer) + Scanner.Ebenenversatz;
    return static_cast<std::uint8_t>(e > 0 ? (e > 6 ? 6 : e) : 1);
}

// A request can raise the number but not lower it. From 4, the automatic number is 5: .HD10 makes
// it 10, .HD3 leaves 5 and brings a warning. Warnings and log entries are held back in the first
// pass, but the counting is done there as well.
void UeberschriftZaehlen() {
    auto& s = Scanner;
    const std::uint16_t automatisch = static_cast<std::uint16_t>(s.Ueberschriftzaehler + 1);
    s.Ueberschriftzaehler = automatisch;
    s.LetzteAutomatische = automatisch;
    const std::uint16_t r = s.HdAnforderung;
    if (r != 0) {
        if (r >= automatisch)
            s.Ueberschriftzaehler = r;
        else if (!s.ErsterDurchlauf)
            KonverterStelleMelden("Warnung: .HD" + std::to_string(r) + " nicht hoch genug gesetzt",
                                  "Warning: .HD" + std::to_string(r) + " value too low", 1);
        if (!s.ErsterDurchlauf)
            s.Numerierungsprotokoll.push_back({automatisch, s.Ueberschriftzaehler, r, KonverterLauf.Quellzeile, false});
    }
    s.HdAnforderung = 0;
}

// Works like UeberschriftZaehlen, but a pass starts it at -1, so the first file is number 0 unless
// .NR asks for more. DateienBegonnen counts the files themselves and is not moved by a request.
void DateiZaehlen() {
    auto& s = Scanner;
    const std::int32_t automatisch = s.Dateizaehler + 1;
    s.Dateizaehler = automatisch;
    ++s.DateienBegonnen;
    const std::uint16_t r = s.NrAnforderung;
    if (r != 0) {
        if (r >= automatisch)
            s.Dateizaehler = r;
        else if (!s.ErsterDurchlauf)
            KonverterStelleMelden("Warnung: .NR" + std::to_string(r) + " nicht hoch genug gesetzt",
                                  "Warning: .NR" + std::to_string(r) + " value too low", 1);
        if (!s.ErsterDurchlauf)
            s.Numerierungsprotokoll.push_back({static_cast<std::uint16_t>(automatisch),
                                               static_cast<std::uint16_t>(s.Dateizaehler), r, KonverterLauf.Quellzeile,
                                               true});
    }
    s.NrAnforderung = 0;
}

void UeberschriftBeginnen(std::uint8_t ebene) {
    auto& s = Scanner;
    // Must come first, since GruppenBasis is taken from the new number; heading 5 gives 15.
    UeberschriftZaehlen();
    if (s.FenstergruppeAngefordert) {
        s.InFenstergruppe = true;
        s.GruppenEbene = ebene;
        s.GruppenBasis = s.Ueberschriftzaehler * 3;
        s.FenstergruppeAngefordert = false;
    } else if (s.InFenstergruppe && s.GruppenEbene >= ebene) {
        // A heading of the group's own level or above closes it: a group of level 2 ends at level
        // 1 or 2, while level 3 stays inside.
        s.InFenstergruppe = false;
    }
}

void NummernZuruecksetzen() {
    auto& s = Scanner;
    s.Ueberschriftzaehler = 0;
    s.NrAnforderung = 0;
    s.HdAnforderung = 0;
    s.Ebenenversatz = 0;
    s.FenstergruppeAngefordert = false;
    s.InFenstergruppe = false;
    s.GruppenEbene = 0;
    s.GruppenBasis = 0;
}

bool UeberschriftBeginntSeite(std::uint8_t ebene) {
    const auto& s = Scanner;
    // For HTML, Dateizaehler below 0 means that no file has begun, so the first heading starts one
    // at any level.
    return ebene <= IniDaten.NeueDateiEbene || s.InFenstergruppe || (Ziele().Html && s.Dateizaehler < 0);
}

void DurchlaufBeginnen() {
    IfStatusZuruecksetzen(Scanner.IfStatus);
    NummernZuruecksetzen();
    Scanner.Dateizaehler = -1;
    Scanner.DateienBegonnen = 0;
    ScannerZuruecksetzen();
}

void LesezustandSichern(tGemerkt& g) {
    g.Aktuell = Scanner.Aktuell;
    g.Vorher = Scanner.Vorher;
    g.Vorvorher = Scanner.Vorvorher;
    g.Zeilenendezaehler = Scanner.Zeilenendezaehler;
    g.Quellzeile = KonverterLauf.Quellzeile;
    g.Lesepos = Quelle.Lesepos;
}

void LesezustandHerstellen(const tGemerkt& g) {
    Scanner.Aktuell = g.Aktuell;
    Scanner.Vorher = g.Vorher;
    Scanner.Vorvorher = g.Vorvorher;
    Scanner.Zeilenendezaehler = g.Zeilenendezaehler;
    KonverterLauf.Quellzeile = g.Quellzeile;
    LeseposSetzen(g.Lesepos);
}

void QuelltextAusgeben(tTextdatei& datei, std::size_t position, bool begrenzt, bool roh, bool ohneAnfuehrung) {
    auto& s = Scanner;
    tGemerkt g;
    LesezustandSichern(g);
    LeseposSetzen(position);
    // From 0, the first line end that counts stops the loop; soft ones leave the counter at 0 and
    // the text goes on.
    s.Zeilenendezaehler = 0;
    int geschrieben = 0;
    while (!QuelleZuEnde() && s.Zeilenendezaehler <= 0) {
        ZeichenWeiterlesen();
        const char c = s.Aktuell;
        if (c == CR) {
            // A soft line end becomes a blank, except before a dot, which ends the text on the
            // next step.
            if (IniDaten.Weich && s.Zeilenendezaehler == 0 && AktuellesQuellzeichen() != '.') datei.Zeichen(' ');
            continue;
        }
        // A dot line ends the text as it ends a heading in the writing pass.
        if (c == '.' && s.Vorher == CR) break;
        if (ohneAnfuehrung && (c == '"' || c == '\'')) continue;
        if (roh)
            datei.Zeichen(IniDaten.IsoCodeseite ? c : static_cast<char>(KonverterCodeseiten.Codeseitentabelle[static_cast<unsigned char>(c)]));
        else
            TextzeichenSchreiben(datei, c);
        // Stops after 51 characters; blanks for soft line ends and left-out quotes are not
        // counted.
        if (begrenzt && ++geschrieben >= 51) break;
    }
    LesezustandHerstellen(g);
}

void ScannerInitialisieren() {
    Scanner = tScanner{};
}


}  // namespace km
