/*
 * Turns a text or a finished line into the bytes of the active output format and passes them to
 * AusgabedateiBytesSchreiben. A line goes through the line function into the text function, which
 * tests the targets in a fixed order: console, BLAU/ROT, WordStar, TAB, HTML table, plain text.
 * Except for WordStar, file text then reaches the character set step. The shared state is in
 * Ausgabe: ZeileAbgeschlossen and ImAbsatz carry over between calls, so several text calls can
 * build a line that one line call ends.
 */
#include "base/files/output_formats.h"

#include "base/text/code_pages.h"
#include "base/frontend.h"
#include "base/files/html_rtf.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"

namespace km {

namespace {

void Roh(std::string_view s) {
    AusgabedateiBytesSchreiben(s.data(), s.size());
}

bool Gesperrt() {
    return !Ausgabe.Textausgabe || !Ausgabe.AusgabeErlaubt || Ausgabe.AusgabeNUL;
}

// The shortcut must match the order of tests in ZeichenSchreiben, where UTF-8 and HTML both win
// over AusgabeRoh.
void ZeichenkettenSchreiben(const std::string& s) {
    // In the internal code page every character goes out as it is: one write for
    // the whole text instead of one per character.
    if (!Ausgabe.AusgabeUTF8 && !Ausgabe.AusgabeHTML && Ausgabe.AusgabeRoh) {
        Roh(s);
        return;
    }
    for (char c : s) ZeichenSchreiben(c);
}

// Cells and TAB columns are separated by runs of two or more blanks.
bool IstTrennlauf(const std::string& t, std::size_t i) {
    return i + 1 < t.size() && t[i] == ' ' && t[i + 1] == ' ';
}

}  // namespace

// The unsigned copy is needed as a table index: a char above 127 may be negative.
void ZeichenSchreiben(char c) {
    auto b = static_cast<unsigned char>(c);
    if (Ausgabe.AusgabeUTF8) {
        Roh(ZeichenZuUtf8(b));
    } else if (Ausgabe.AusgabeHTML) {
        std::string e = HtmlEntitaetenErsetzen(c);
        // An empty replacement means the character has no entity and goes out unchanged.
        if (e.empty())
            Roh(std::string_view(&c, 1));
        else
            Roh(e);
    } else if (Ausgabe.AusgabeRoh) {
        Roh(std::string_view(&c, 1));
    } else {
        char d = static_cast<char>(Eingabe.AusgabeTabelle[b]);
        Roh(std::string_view(&d, 1));
    }
}

// Both counters advance even when output is not allowed, and the character count grows by 2 even
// where the line end is a single byte.
void ZeilenendeSchreiben() {
    if (Ausgabe.AusgabeErlaubt) {
        if (Ausgabe.RozedarDatei || Ausgabe.Zeilenendemodus == tZeilenende::ze_Unix)
            Roh("\n");
        else if (Ausgabe.Zeilenendemodus == tZeilenende::ze_Mac)
            Roh("\r");
        else
            Roh("\r\n");
    }
    Ausgabe.AusgabeZeichenzahl += 2;
    Ausgabe.AusgabeZeilenzahl += 1;
}

// Aligns a cell right when it holds only digits, blanks, punctuation of numbers, H or S: "1.250,00
// S" goes right, "Summe" left because of its "u". An empty cell counts as a number.
void TabellenzelleSchreiben(const std::string& zelle) {
    bool zahl = true;
    for (char c : zelle)
        if (!(c == ' ' || c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 'H' ||
              c == 'S')) {
            zahl = false;
            break;
        }
    Roh(zahl ? "<TD align=\"right\">" : "<TD align=\"left\">");
    // Cell text is data, never markup: the three markup characters are always escaped.
    for (char c : zelle) {
        if (c == '&')
            Roh("&amp;");
        else if (c == '<')
            Roh("&lt;");
        else if (c == '>')
            Roh("&gt;");
        else
            ZeichenSchreiben(c);
    }
    Roh("</TD>");
    ZeilenendeSchreiben();
}

void TextImAusgabeformatSchreiben(const std::string& t) {
    if (Gesperrt()) return;
    if (Ausgabe.AusgabeKonsole) {
        Ausgabe.Konsolenzeile += t;
        Ausgabe.ZeileAbgeschlossen = false;
        return;
    }
    if (Ausgabe.AusgabeBLAU || Ausgabe.AusgabeROT) {
        if (Bildschirm) Bildschirm->TextZeigen(t, Ausgabe.AusgabeROT);
        Ausgabe.ZeileAbgeschlossen = false;
        return;
    }
    if (Ausgabe.WordstarDatei) {
        for (char c : t) {
            if (static_cast<unsigned char>(c) < 128) {
                Roh(std::string_view(&c, 1));
            } else {
                // Byte 132, for example, goes out as 27, 132, 28, without any character set
                // conversion.
                const char folge[3] = {27, c, 28};
                Roh(std::string_view(folge, 3));
            }
        }
    } else if (Ausgabe.TabDatei) {
        // Trailing blanks go first, otherwise a run at the end would become a separator with no
        // column after it.
        std::size_t ende = t.size();
        while (ende > 0 && t[ende - 1] == ' ') --ende;
        std::string s = t.substr(0, ende);
        for (std::size_t i = 0; i < s.size();) {
            if (s[i] == ' ') {
                std::size_t j = i;
                while (j < s.size() && s[j] == ' ') ++j;
                if (j - i >= 2)
                    Roh(std::string_view(&Ausgabe.Trennzeichen, 1));
                else
                    Roh(" ");
                // Skipping the whole run makes two blanks and ten blanks give the same single
                // separator.
                i = j;
                continue;
            }
            if (s[i] != '~') ZeichenSchreiben(s[i]);
            ++i;
        }
    } else if (Ausgabe.HtmlTabelle) {
        Roh("<TR>");
        ZeilenendeSchreiben();
        std::string zelle;
        for (std::size_t i = 0; i < t.size();) {
            // A run at the start yields an empty first cell, and one at the end an empty last
            // cell.
            if (IstTrennlauf(t, i)) {
                TabellenzelleSchreiben(zelle);
                zelle.clear();
                while (i < t.size() && t[i] == ' ') ++i;
                continue;
            }
            // The tilde is dropped only after the run test, so "A ~ B" stays one cell although two
            // blanks remain in it.
            if (t[i] != '~') zelle.push_back(t[i]);
            ++i;
        }
        TabellenzelleSchreiben(zelle);
        Roh("</TR>");
        ZeilenendeSchreiben();
    } else {
        if (!Ausgabe.ImAbsatz && !Ausgabe.AbsatzAnfang.empty() && !t.empty()) {
            ZeichenkettenSchreiben(Ausgabe.AbsatzAnfang);
            Ausgabe.ImAbsatz = true;
        }
        ZeichenkettenSchreiben(t);
    }
    // Counts the characters of the text passed in, not the bytes written for markup, entities or
    // UTF-8.
    Ausgabe.AusgabeZeichenzahl += static_cast<std::int32_t>(t.size());
    Ausgabe.ZeileAbgeschlossen = false;
}

void ZeileImAusgabeformatSchreiben(const std::string& t) {
    if (Gesperrt()) return;
    if (Ausgabe.AusgabeKonsole) {
        std::string zeile;
        zeile.swap(Ausgabe.Konsolenzeile);
        zeile += t;
        if (Bildschirm) Bildschirm->ZeileZeigen(zeile, false);
        Ausgabe.ZeileAbgeschlossen = true;
        return;
    }
    if (Ausgabe.AusgabeBLAU || Ausgabe.AusgabeROT) {
        if (Bildschirm) Bildschirm->TextZeigen(t + " - ", Ausgabe.AusgabeROT);
        Ausgabe.ZeileAbgeschlossen = true;
        return;
    }
    // An empty line ends the paragraph only if the line before was finished; otherwise it merely
    // ends that line. This must come before the text call, which resets ZeileAbgeschlossen.
    if (t.empty() && Ausgabe.ZeileAbgeschlossen && !Ausgabe.AbsatzEnde.empty() && Ausgabe.ImAbsatz) {
        ZeichenkettenSchreiben(Ausgabe.AbsatzEnde);
        Ausgabe.ImAbsatz = false;
    }
    TextImAusgabeformatSchreiben(t);
    if (!Ausgabe.OhneZeilenende) ZeilenendeSchreiben();
    Ausgabe.ZeileAbgeschlossen = true;
}

void ZeileAusUtf8Schreiben(const std::string& text) {
    ZeileSchreiben(TextAusUtf8(text));
}

}  // namespace km
