/*
 * Turns tables typed as aligned text into HTML, IPF or RTF tables, and typed corner and branch
 * characters into box lines. While a table is open, TabellenzeichenErfassen notes cell positions
 * and how often each print column is occupied; the closing command then lets TabelleSchreiben
 * derive the columns, join continued cells, compute the spans and write the rows. Cell text is not
 * copied but read back from Quelle.Quellpuffer, which must therefore stay unchanged until the
 * table is written. Line drawing is separate: each character is converted as it comes, from a
 * state kept per column and one kept along the line. Both parts share the global Tabellen.
 */
#include "converter/run/tables.h"

#include <algorithm>
#include <cmath>

#include "base/text/cp1252_literal.h"
#include "converter/run/messages.h"
#include "converter/run/paragraphs.h"
#include "converter/run/run_state.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"

namespace km {

namespace {

constexpr char CR = '\r';

// The hard blank separates cells just as a typed blank does.
bool IstLeer(char c) {
    return c == ' ' || c == Lauf.HartesLeerzeichen;
}

// The box characters by row state x 8 + column state: code page 437 for IPF, ASCII
// for the other targets ('0' where a character stays as typed).
char Boxzeichen(std::int32_t index) {
    static constexpr unsigned char Ipf[64] = {
        '0',  0xB3, 0xB3, 0xB3, '0',  0xBA, 0xBA, 0xBA,  // no horizontal line
        0xC4, 0xDA, 0xC2, 0xBF, 0xC4, 0xD6, 0xD2, 0xB7,  // top edge
        0xC4, 0xC3, 0xC5, 0xB4, 0xC4, 0xC7, 0xD7, 0xB6,  // middle
        0xC4, 0xC0, 0xC1, 0xD9, 0xC4, 0xD3, 0xD0, 0xBD,  // bottom edge
        '0',  0xB3, 0xB3, 0xB3, '0',  0xBA, 0xBA, 0xBA,  //
        0xCD, 0xD5, 0xD1, 0xB8, 0xCD, 0xC9, 0xCB, 0xBB,  // double: top edge
        0xCD, 0xC6, 0xD8, 0xB5, 0xCD, 0xCC, 0xCE, 0xB9,  // middle
        0xCD, 0xD4, 0xCF, 0xBE, 0xCD, 0xC8, 0xCA, 0xBC,  // bottom edge
    };
    // '0' tells the caller that no box character belongs here, which also covers an index outside
    // the table.
    if (index < 0 || index >= 64) return '0';
    const char c = static_cast<char>(Ipf[index]);
    if (Ziele().Ipf) return c;
    const std::int32_t r = index / 8;
    const std::int32_t s = index % 8;
    // This test has to come before the ASCII choice, or a place without a line would turn into
    // '|'. Outside IPF, index 3 (row 0, column 3) gives '|', 8 (1, 0) gives '-' and 9 (1, 1) gives
    // '+'.
    if (c == '0') return '0';
    if (r == 0 || r == 4) return '|';
    if (s == 0 || s == 4) return '-';
    return '+';
}

void Zeile(const std::string& text) {
    KonverterDatei().Schreiben(text);
    KonverterDatei().Zeilenende();
}

// Both columns count as part of the cell: columns 5 to 8 give four characters. A cell still open,
// with LetzteSpalte 0, gives an empty text.
std::string Zellentext(const tTabellenzelle& z) {
    const auto& puffer = Quelle.Quellpuffer;
    if (z.Textanfang >= puffer.size() || z.LetzteSpalte < z.ErsteSpalte) return {};
    return puffer.substr(z.Textanfang, static_cast<std::size_t>(z.LetzteSpalte - z.ErsteSpalte + 1));
}

// A cell part without its hyphen runs (a single hyphen before a continuation stays).
std::string Beschnitten(std::string t, bool mitFortsetzung) {
    // Two or more hyphens in front are filling and go; a text of nothing but hyphens becomes
    // empty, since find_first_not_of then finds no end to the run.
    if (t.size() >= 2 && t[0] == '-' && t[1] == '-') t.erase(0, t.find_first_not_of('-') == std::string::npos ? t.size() : t.find_first_not_of('-'));
    // "Preis--" becomes "Preis" in either case. "Haus-" keeps its hyphen when another part follows
    // and loses it otherwise.
    const bool doppelt = t.size() >= 2 && t[t.size() - 2] == '-';
    if (!t.empty() && t.back() == '-' && (doppelt || !mitFortsetzung))
        while (!t.empty() && t.back() == '-') t.pop_back();
    return t;
}

}  // namespace

// An argument opens a table and gives its caption; an empty argument closes and writes it. Opening
// a second table inside an open one is reported and leaves the first as it is.
void TabelleSchalten(const std::string& argument) {
    auto& t = Tabellen;
    if (!argument.empty()) {
        if (t.Tabellenmodus) {
            KonverterStelleMelden("vorherige Tabelle ist noch nicht geschlossen", "recent table is not closed", 0);
            return;
        }
        t.Tabellenmodus = true;
        t.Ueberschrift = argument;
        t.Zellen.clear();
        t.Zeile = 0;
        t.Spalte = 0;
        t.Belegung.fill(0);
        t.ZuBreitGemeldet = false;
        // These three settings hold for one table, so the commands for them have to come after the
        // opening one.
        Lauf.TabelleOhneSpannen = false;
        Lauf.TabelleMitLeerzeichen = false;
        Lauf.TabellenAusrichtung = 0;
        KonverterAusgabe.RandAusLeerzeichen = 0;
        return;
    }
    if (!t.Tabellenmodus) {
        KonverterStelleMelden(".TA mit nichts dahinter beendet eine Tabelle! An den Beginn der Tabelle .TA Titel oder .TA NO schreiben",
                              ".TA without parameter closes the table! To begin a table, write .TA title or .TA NO", 0);
        return;
    }
    TabelleSchreiben();
    t.Tabellenmodus = false;
}

// Takes the table's source one character at a time. On entry t.Spalte is still the column of the
// character before c, and the occupancy is counted for that one, because only c shows whether a
// blank stands alone. In "ab cd  ef" the blank in column 3 counts as occupied and those in 6 and 7
// do not, so the line yields two cells, columns 1 to 5 and 8 to 9.
void TabellenzeichenErfassen(char c) {
    auto& t = Tabellen;
    const auto& s = Scanner;
    const bool leer = IstLeer(c);
    const bool vorherLeer = IstLeer(s.Vorher);
    const bool vorvorherLeer = IstLeer(s.Vorvorher);
    // The character before this one counts unless it lies in a run of blanks.
    if (!(vorherLeer && (leer || vorvorherLeer)) && t.Spalte >= 1 && t.Spalte <= TabellenSpaltenHoechstens &&
        t.Belegung[static_cast<std::size_t>(t.Spalte)] < 255)
        ++t.Belegung[static_cast<std::size_t>(t.Spalte)];
    // A LetzteSpalte of 0 marks a cell whose end is not known yet. Only the last cell can be open,
    // since a new one is not begun before the open one has its end.
    tTabellenzelle* offen = !t.Zellen.empty() && t.Zellen.back().LetzteSpalte == 0 ? &t.Zellen.back() : nullptr;
    if (c == CR) {
        // t.Spalte has not moved on for the line end, so it is the column of the last character; a
        // single blank there is left out of the cell.
        if (offen != nullptr) offen->LetzteSpalte = vorherLeer ? t.Spalte - 1 : t.Spalte;
        ++t.Zeile;
        t.Spalte = 0;
        return;
    }
    ++t.Spalte;
    if (t.Spalte > TabellenSpaltenHoechstens) {
        // Columns beyond the table's width are dropped, never counted past it.
        if (!t.ZuBreitGemeldet)
            KonverterStelleMelden("Tabellenzeile breiter als " + std::to_string(TabellenSpaltenHoechstens) +
                                      std::string(" Zeichen, der Rest wird übergangen"_cp),
                                  "table line wider than " + std::to_string(TabellenSpaltenHoechstens) +
                                      " characters, the rest is ignored",
                                  0);
        // Set so that the message comes once per table and not once per character.
        t.ZuBreitGemeldet = true;
        if (offen != nullptr) offen->LetzteSpalte = TabellenSpaltenHoechstens;
        return;
    }
    if (leer) {
        // The second blank in a row ends the cell: with blanks in columns 6 and 7 its last column
        // is 7 - 2 = 5. A single blank leaves the cell open, so words one blank apart stay
        // together.
        if (vorherLeer && offen != nullptr) offen->LetzteSpalte = t.Spalte - 2;
        return;
    }
    // A cell begins in column 1, in column 2 behind one blank, or anywhere behind two blanks.
    const bool beginnt = t.Spalte == 1 || (t.Spalte == 2 && vorherLeer) || (vorherLeer && vorvorherLeer);
    if (!beginnt || offen != nullptr) return;
    tTabellenzelle z;
    z.Zeile = t.Zeile;
    z.ErsteSpalte = t.Spalte;
    // The reading position is already one past c.
    z.Textanfang = Quelle.Lesepos == 0 ? 0 : Quelle.Lesepos - 1;
    t.Zellen.push_back(z);
}

namespace {

using tSpaltennummern = std::array<std::int32_t, TabellenSpaltenHoechstens + 1>;

// Positions outside the table's width are taken to its first or last column, so the lookup stays
// within the array.
std::int32_t SpalteVon(const tSpaltennummern& nummer, std::int32_t position) {
    return nummer[static_cast<std::size_t>(std::clamp(position, 1, TabellenSpaltenHoechstens))];
}

// A continuation part writes nothing, nor does a ditto mark in HTML: the cell above spans it.
bool Geschrieben(const tTabellenzelle& z, bool leereWiederholung) {
    return z.Neu || (leereWiederholung && z.Wiederholung);
}

// Table columns from the rises of the occupancy: the column of each position, and
// the start position of each column.
void SpaltenErmitteln(tSpaltennummern& nummer, std::vector<std::int32_t>& anfang) {
    auto& t = Tabellen;
    // Position 1 belongs to column 1 whatever the occupancy says. The caller has already put that
    // start into anfang.
    nummer[1] = 1;
    int letzteAenderung = 0;  // 1 rise, -1 fall
    for (std::int32_t p = 2; p <= TabellenSpaltenHoechstens; ++p) {
        const auto jetzt = t.Belegung[static_cast<std::size_t>(p)];
        const auto davor = t.Belegung[static_cast<std::size_t>(p - 1)];
        if (jetzt > davor) {
            // A column starts where the occupancy rises again after a fall. With 3 3 1 0 0 2 3 the
            // falls are at 3 and 4 and the rise at 6 opens column 2; the rise at 7 follows a rise
            // and opens nothing. A rise before the first fall belongs to column 1, so an indented
            // table gets no empty column in front.
            if (letzteAenderung == -1) anfang.push_back(p);
            letzteAenderung = 1;
        } else if (jetzt < davor) {
            letzteAenderung = -1;
        }
        // anfang[0] is a filler so that column n starts at anfang[n]; the number of columns is
        // therefore the size less one.
        nummer[static_cast<std::size_t>(p)] = static_cast<std::int32_t>(anfang.size()) - 1;
    }
}

// Continuations and ditto marks.
void FortsetzungenVerbinden(const tSpaltennummern& nummer, std::int32_t spaltenzahl) {
    auto& l = Lauf;
    auto& zellen = Tabellen.Zellen;
    // For each column the index of the cell that waits for its continuation, -1 for none.
    std::vector<int> ausstehend(static_cast<std::size_t>(spaltenzahl) + 2, -1);
    for (std::size_t i = 0; i < zellen.size(); ++i) {
        auto& z = zellen[i];
        const auto s = static_cast<std::size_t>(SpalteVon(nummer, z.ErsteSpalte));
        // The next cell in the same column continues the waiting one, but only from a later line;
        // a second cell of the same line that falls into the column does not.
        if (ausstehend[s] >= 0 && zellen[static_cast<std::size_t>(ausstehend[s])].Zeile < z.Zeile) {
            zellen[static_cast<std::size_t>(ausstehend[s])].Fortsetzung = static_cast<int>(i);
            z.Neu = false;
        }
        // The wait ends with the first cell met in the column, whether it was joined or not.
        ausstehend[s] = -1;
        const std::string text = Zellentext(z);
        if (!text.empty() && text.back() == l.TabellenFortsetzung) {
            // The continuation character is a mark and not text; shortening the cell keeps it out
            // of the output.
            --z.LetzteSpalte;
            ausstehend[s] = static_cast<int>(i);
        } else if (text.size() > 1 && text.back() == '-' && text[text.size() - 2] != '-') {
            // A single hyphen at the end also asks for a continuation but stays in the text, as in
            // "Haus-" followed by "tür". A double hyphen or a lone "-" does not.
            ausstehend[s] = static_cast<int>(i);
        }
        // A part already joined to a cell above is no longer new, so a quotation mark in it is
        // kept as text and not taken as a ditto mark.
        if (z.Neu && text == "\"") {
            z.Neu = false;
            z.Wiederholung = true;
        }
    }
}

// The table's head: the caption, the column widths, the cell edges.
void TabellenkopfSchreiben(const tSpaltennummern& nummer, const std::vector<std::int32_t>& anfang,
                           std::int32_t spaltenzahl) {
    auto& t = Tabellen;
    auto& d = KonverterDatei();
    auto& l = Lauf;
    const auto& ziel = Ziele();
    const auto& zellen = t.Zellen;
    // The width of a column is the distance to the start of the next one less one: starts 1 and 6
    // give 4.
    std::vector<std::int32_t> breite(static_cast<std::size_t>(spaltenzahl) + 1, 0);
    for (std::int32_t n = 1; n < spaltenzahl; ++n)
        breite[static_cast<std::size_t>(n)] = anfang[static_cast<std::size_t>(n + 1)] - anfang[static_cast<std::size_t>(n)] - 1;
    // The last column has no next start, so its width comes from the widest cell that begins in
    // it.
    std::int32_t breitesteLetzte = 0;
    for (const auto& z : zellen)
        if (SpalteVon(nummer, z.ErsteSpalte) == spaltenzahl) breitesteLetzte = std::max(breitesteLetzte, z.LetzteSpalte - z.ErsteSpalte);
    breite[static_cast<std::size_t>(spaltenzahl)] = breitesteLetzte;
    if (ziel.Html) {
        d.Zeilenende();
        Zeile("<TABLE " + l.TabellenTags + ">");
        // The word NO, in upper or lower case, asks for a table without a caption.
        if (!t.Ueberschrift.empty() && InGrossbuchstabenKopie(t.Ueberschrift) != "NO") {
            d.Schreiben("<CAPTION>");
            for (char c : t.Ueberschrift) ZeichenAusgeben(c);
            // The caption's last word waits for a possible link; it belongs inside the caption.
            ZeichenAusgeben(0);
            Zeile("</CAPTION>");
        }
    } else if (ziel.Ipf) {
        d.Zeilenende();
        std::string spalten;
        for (std::int32_t n = 1; n <= spaltenzahl; ++n)
            spalten += (n > 1 ? " " : "") + std::to_string(breite[static_cast<std::size_t>(n)]);
        d.Schreiben(":table cols='" + spalten + "'.");
    } else if (ziel.Rtf) {
        d.Zeilenende();
        AbsatzSchreiben();
        // The edges build up from left to right: with starts 1 and 6 and a last width of 4, the
        // first edge is at 5 and the second at 5 + 4 + 4 = 13, before scaling.
        std::int32_t rand = 0;
        for (std::int32_t n = 1; n <= spaltenzahl; ++n) {
            if (n < spaltenzahl)
                rand = std::max(anfang[static_cast<std::size_t>(n + 1)] - 1, 1);
            else
                rand = rand + breitesteLetzte + 4;
            d.Schreiben("\\cellx" + std::to_string(static_cast<long>(std::lround(rand * RtfEinheit * 0.7))));
        }
        d.Zeilenende();
    }
}

// How many columns and rows each written cell spans.
void SpannenBerechnen(const tSpaltennummern& nummer, std::int32_t spaltenzahl, bool leereWiederholung) {
    // Runs after FortsetzungenVerbinden, since it relies on Neu, Wiederholung and the Fortsetzung
    // chain being set.
    auto& l = Lauf;
    auto& zellen = Tabellen.Zellen;
    for (std::size_t i = 0; i < zellen.size(); ++i) {
        auto& z = zellen[i];
        if (!Geschrieben(z, leereWiederholung)) continue;
        // A cell spans the columns its first and last positions fall into: with column 2 starting
        // at 6, a cell from 1 to 8 spans two.
        z.Spaltenbreite = SpalteVon(nummer, z.LetzteSpalte) - SpalteVon(nummer, z.ErsteSpalte) + 1;
        z.Zeilenbreite = 1;
        if (!z.Neu) continue;
        const std::int32_t spalte = SpalteVon(nummer, z.ErsteSpalte);
        // Looks down the column as far as the next new cell. Each ditto mark adds a row to the
        // cell above, and a wider continuation part widens the whole cell.
        for (std::size_t j = i + 1; j < zellen.size(); ++j) {
            const auto& u = zellen[j];
            if (SpalteVon(nummer, u.ErsteSpalte) != spalte) continue;
            if (u.Neu) break;
            if (u.Wiederholung) ++z.Zeilenbreite;
            z.Spaltenbreite = std::max(z.Spaltenbreite, SpalteVon(nummer, u.LetzteSpalte) - spalte + 1);
        }
        // Each continuation part stands on a source line of its own and adds one row. The counter
        // bounds the walk along the chain by the number of cells.
        if (!l.TabelleOhneSpannen)
            for (int f = z.Fortsetzung, schutz = 0; f >= 0 && schutz < static_cast<int>(zellen.size());
                 f = zellen[static_cast<std::size_t>(f)].Fortsetzung, ++schutz)
                ++z.Zeilenbreite;
    }
    // The last new cell seen in each column, -1 where there was none yet.
    std::vector<int> zuletzt(static_cast<std::size_t>(spaltenzahl) + 2, -1);
    // A line that holds only continuation parts gets no row of its own, so spans must not count
    // it. The smallest span of the current cells shows how many rows they share; spans of 3 and 2
    // become 2 and 1. No span falls below 1, because the smallest itself ends there.
    const auto Angleichen = [&] {
        std::int32_t m = INT32_MAX;
        for (int k : zuletzt)
            if (k >= 0) m = std::min(m, zellen[static_cast<std::size_t>(k)].Zeilenbreite);
        // No column has a cell, as in an empty table, so there is nothing to adjust.
        if (m == INT32_MAX) return;
        for (int k : zuletzt)
            if (k >= 0) zellen[static_cast<std::size_t>(k)].Zeilenbreite -= m - 1;
    };
    for (std::size_t i = 0; i < zellen.size(); ++i) {
        if (zellen[i].Neu) zuletzt[static_cast<std::size_t>(SpalteVon(nummer, zellen[i].ErsteSpalte))] = static_cast<int>(i);
        if (i + 1 < zellen.size() && zellen[i + 1].Neu && zellen[i + 1].Zeile != zellen[i].Zeile && zellen[i].Zeile != 0)
            Angleichen();
    }
    // The last line has no cell after it that would trigger the adjustment in the loop.
    Angleichen();
}

// The alignment the parts of a cell ask for: 0 none, 2 right, 3 centre.
int Zellausrichtung(const tTabellenzelle& z, const std::vector<std::string>& teile) {
    // Digits, comma, point and equals sign count as number, the rest as text, blanks included.
    // "1.250 DM" has 5 against 3 and goes to the right.
    auto& l = Lauf;
    std::int32_t zahlen = 0, text = 0;
    for (const auto& teil : teile)
        for (char c : teil) ((c >= '0' && c <= '9') || c == ',' || c == '.' || c == '=' ? zahlen : text)++;
    int ausrichtung = 0;  // 0 none, 2 right, 3 centre
    // Left alignment (1) switches the choice off, and a cell of fewer than two characters gets
    // none. Numbers win over a centre setting (3); text is centred on that setting or when it
    // spans several columns.
    if (l.TabellenAusrichtung != 1 && zahlen + text >= 2) {
        if (zahlen >= text || l.TabellenAusrichtung == 2)
            ausrichtung = 2;
        else if (z.Spaltenbreite > 1 || l.TabellenAusrichtung == 3)
            ausrichtung = 3;
    }
    return ausrichtung;
}

// Cell i with the parts that continue it, from its opening tag to its end.
void ZelleSchreiben(std::size_t i, bool ersteZelleDerZeile) {
    auto& d = KonverterDatei();
    auto& l = Lauf;
    const auto& ziel = Ziele();
    const auto& zellen = Tabellen.Zellen;
    const auto& z = zellen[i];
    // The parts of the cell, trimmed, and the alignment they ask for.
    std::vector<std::string> teile;
    // Tells for each part whether another follows, and so whether a break has to come after it.
    std::vector<bool> weiter;
    for (int k = static_cast<int>(i), schutz = 0; k >= 0 && schutz <= static_cast<int>(zellen.size());
         k = zellen[static_cast<std::size_t>(k)].Fortsetzung, ++schutz) {
        const bool hatFortsetzung = zellen[static_cast<std::size_t>(k)].Fortsetzung >= 0;
        teile.push_back(Beschnitten(Zellentext(zellen[static_cast<std::size_t>(k)]), hatFortsetzung));
        weiter.push_back(hatFortsetzung);
    }
    const int ausrichtung = Zellausrichtung(z, teile);
    if (ziel.Html) {
        d.Schreiben("<TD");
        if (z.Spaltenbreite > 1) d.Schreiben(" colspan=" + std::to_string(z.Spaltenbreite));
        if (z.Zeilenbreite > 1) d.Schreiben(" rowspan=" + std::to_string(z.Zeilenbreite));
        if (ausrichtung == 2) d.Schreiben(" ALIGN=RIGHT");
        if (ausrichtung == 3) d.Schreiben(" ALIGN=CENTER");
        d.Schreiben(">");
    } else if (ziel.Ipf) {
        d.Schreiben(":c.");
    } else if (ziel.Rtf) {
        // \cell ends a cell, so it is written ahead of the next one; TabelleSchreiben ends the
        // last cell of the row together with \row.
        if (!ersteZelleDerZeile) Zeile("\\cell");
        if (l.TabellenAusrichtung != 1) d.Schreiben(ausrichtung == 2 ? "\\qr " : ausrichtung == 3 ? "\\qc " : "\\ql ");
    }
    // Line ends counted while the source was read must not act as paragraph breaks inside the
    // cell.
    Scanner.Zeilenendezaehler = 0;
    for (std::size_t k = 0; k < teile.size(); ++k) {
        // Outside HTML a ditto mark keeps its cell, but the cell stays empty.
        const bool auslassen = !ziel.Html && !teile[k].empty() && teile[k][0] == '"';
        if (!auslassen)
            for (char c : teile[k]) ZeichenAusgeben(c);
        if (!weiter[k]) continue;
        // The last word may still be held back for a possible link; it has to be out before the
        // break, or it would land behind it.
        ZeichenAusgeben(0);
        if (ziel.Html)
            d.Schreiben(l.TabelleMitLeerzeichen ? " " : "<br>");
        else if (ziel.Ipf)
            d.Zeilenende();
        else if (ziel.Rtf)
            d.Schreiben("\\line ");
    }
    // For the same reason the last word goes out before the cell is closed.
    ZeichenAusgeben(0);
    if (ziel.Html) {
        d.Schreiben("</TD>");
    } else {
        if (ziel.Rtf && ausrichtung == 2) d.Schreiben("   ");
        // Without HTML's colspan, each further column covered by the cell is filled with an empty
        // one; a span of 3 adds two.
        for (std::int32_t k = 1; k < z.Spaltenbreite; ++k) d.Schreiben(ziel.Ipf ? ":c." : "\\cell");
    }
}

}  // namespace

void TabelleSchreiben() {
    auto& t = Tabellen;
    auto& d = KonverterDatei();
    const auto& ziel = Ziele();
    auto& zellen = t.Zellen;
    // When the source stops without a line end, the last cell is still open and ends at the last
    // column read.
    if (!zellen.empty() && zellen.back().LetzteSpalte == 0) zellen.back().LetzteSpalte = t.Spalte;

    // 1. Table columns.
    tSpaltennummern nummer{};
    // The 0 in front is the filler that lets columns count from 1.
    std::vector<std::int32_t> anfang{0, 1};  // start position of column n (from 1)
    SpaltenErmitteln(nummer, anfang);
    const auto spaltenzahl = static_cast<std::int32_t>(anfang.size()) - 1;

    // 2. to 4. Continuations and ditto marks, head, spans.
    FortsetzungenVerbinden(nummer, spaltenzahl);
    // Has to follow the joining of continuations, and the spans have to be ready before the first
    // cell is written.
    TabellenkopfSchreiben(nummer, anfang, spaltenzahl);
    const bool leereWiederholung = !ziel.Html;
    SpannenBerechnen(nummer, spaltenzahl, leereWiederholung);

    // 5. and 6. Rows and cells.
    std::int32_t zeile = -1;
    std::int32_t naechste = 1;  // the next column not yet filled in the row
    bool trOffen = false;
    bool ersteZelleDerZeile = true;
    for (std::size_t i = 0; i < zellen.size(); ++i) {
        const auto& z = zellen[i];
        if (!Geschrieben(z, leereWiederholung)) continue;
        // A row opens with the first written cell of a source line, so lines with nothing but
        // continuation parts make no row.
        if (z.Zeile != zeile) {
            if (zeile < 0) {
                if (ziel.Html || ziel.Ipf) d.Zeilenende();
            } else if (ziel.Html && trOffen) {
                Zeile("</TR>");
            } else if (ziel.Rtf) {
                Zeile("\\cell\\row");
            }
            if (ziel.Html) {
                d.Schreiben("<TR>");
                trOffen = true;
            } else if (ziel.Ipf) {
                // The previous IPF row is filled up to the full number of columns before the next
                // one starts.
                if (zeile >= 0)
                    for (; naechste <= spaltenzahl; ++naechste) d.Schreiben(":c.");
                if (zeile >= 0) d.Zeilenende();
                d.Schreiben(":row.");
            } else if (ziel.Rtf) {
                Zeile("\\intbl");
            }
            zeile = z.Zeile;
            naechste = 1;
            ersteZelleDerZeile = true;
        }
        const std::int32_t spalte = SpalteVon(nummer, z.ErsteSpalte);
        // Columns passed over get an empty cell: with naechste at 1 and the cell in column 3, two
        // are written in front of it.
        for (; naechste < spalte; ++naechste) {
            if (ziel.Html)
                d.Schreiben("<TD></TD>");
            else if (ziel.Ipf)
                d.Schreiben(":c.");
            else if (ziel.Rtf)
                d.Schreiben("\\cell");
        }
        ZelleSchreiben(i, ersteZelleDerZeile);
        ersteZelleDerZeile = false;
        // A cell in column 2 that spans two columns makes 4 the next one to fill.
        naechste = spalte + z.Spaltenbreite;
    }

    // 7. End.
    if (ziel.Html) {
        // No row is open when the table had no cell to write.
        if (trOffen) Zeile("</TR>");
        Zeile("</TABLE><BR>");
    } else if (ziel.Ipf) {
        if (zeile >= 0)
            for (; naechste <= spaltenzahl; ++naechste) d.Schreiben(":c.");
        d.Zeilenende();
        Zeile(":etable.");
    } else if (ziel.Rtf) {
        if (zeile >= 0) Zeile("\\cell\\row");
        Zeile("\\pard");
    }
}

// An argument starts line drawing, an empty one ends it; ending without a start does nothing.
void LinienziehenSchalten(const std::string& argument) {
    auto& t = Tabellen;
    auto& a = KonverterAusgabe;
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    if (!argument.empty()) {
        // The first character marks a corner, the second a branch, the third announces a double
        // line. Branch and double line are switched off when their character is absent.
        t.Ecke = argument[0];
        t.Abzweig = argument.size() > 1 ? argument[1] : '\0';
        t.Doppellinie = argument.size() > 2 ? argument[2] : '\0';
        t.Doppelt = false;
        t.R = 0;
        t.C.fill(0);
        t.M = 0;
        t.LinieZuBreitGemeldet = false;
        // Text still held back goes out before the drawing's own tags.
        ZeichenAusgeben(0);
        if (t.Linienziehen) return;  // a new drawing inside one only changes its characters
        t.SchriftVorher = a.AktuelleSchrift;
        if (z.Html) d.Schreiben("<pre>");
        if (z.Rtf) d.Schreiben("\\line\\line");
        if (z.Ipf && a.Fliessmodus) d.Schreiben(":cgraphic.");
        // Saved only after the test above, which needs the mode as it was, and before it is
        // switched off; the end uses it to write the matching closing tag.
        t.FliessmodusVorher = a.Fliessmodus;
        a.Fliessmodus = false;
        if (z.Ipf && Schriften.LinienStandardSchrift == '@')
            d.Schreiben(":font facename=Courier size=12x1.");
        else if (z.Ipf || z.Rtf)
            SchriftWechseln(d, Schriften.LinienStandardSchrift, false);
        t.Linienziehen = true;
        a.Linienmodus = true;
        // Columns count from 1, and each is counted before its character is converted.
        Lauf.Spalte = 0;
        return;
    }
    if (!t.Linienziehen) return;
    if (z.Html) d.Schreiben("</pre>");
    if (z.Ipf && t.FliessmodusVorher) d.Schreiben(":ecgraphic.");
    a.Fliessmodus = t.FliessmodusVorher;
    t.Linienziehen = false;
    a.Linienmodus = false;
    SchriftWechseln(d, t.SchriftVorher, false);
}

// States 3 and 7 are those of a right-hand corner whose vertical line is still open, single and
// double. The result is 0 when no such column is left.
std::int32_t LetzteEckspalte() {
    const auto& t = Tabellen;
    for (std::int32_t x = LinienSpaltenHoechstens; x >= 1; --x) {
        const std::int32_t c = t.C[static_cast<std::size_t>(x)];
        if (c == 3 || c == 7) return x;
    }
    return 0;
}

// Chooses the box character for column Lauf.Spalte, which the caller must have set. c is the state
// of the vertical line in this column and lasts from line to line; r is that of the horizontal
// line and runs along the line: 0 none, 1 start edge, 2 branch or middle, 3 closing edge, plus 4
// when double. A box four wide takes indices 9, 8, 8, 11 at the top, 1 and 3 at the sides, and 25,
// 24, 24, 27 at the bottom.
char LinienzeichenUmsetzen(char ch, bool& umgesetzt) {
    auto& t = Tabellen;
    umgesetzt = false;
    if (ch == CR || IstSteuerzeichen(ch)) return ch;
    if (t.Doppellinie != '\0' && ch == t.Doppellinie) {
        // The mark itself gives a blank and makes the line begun by the next character double.
        t.Doppelt = true;
        return ' ';
    }
    const std::int32_t x = Lauf.Spalte;
    if (x < 1 || x > LinienSpaltenHoechstens) {
        if (!t.LinieZuBreitGemeldet)
            KonverterStelleMelden("Linienziehen nur bis Spalte " + std::to_string(LinienSpaltenHoechstens) +
                                      std::string(", dahinter bleiben die Zeichen unverändert"_cp),
                                  "line drawing only up to column " + std::to_string(LinienSpaltenHoechstens) +
                                      ", characters behind it stay as typed",
                                  0);
        t.LinieZuBreitGemeldet = true;
        return ch;
    }
    std::int32_t& c = t.C[static_cast<std::size_t>(x)];
    std::int32_t& r = t.R;
    const std::int32_t d = t.Doppelt ? 4 : 0;
    const auto In = [](std::int32_t v, std::initializer_list<std::int32_t> werte) {
        return std::find(werte.begin(), werte.end(), v) != werte.end();
    };
    char ergebnis = '0';
    bool berechnet = false;
    const bool ecke = ch == t.Ecke;
    if (ecke) {
        if (In(c, {0, 4}) && In(r, {0, 4})) {
            // Top left: nothing runs here yet, so both lines start.
            c = r = d + 1;
        } else if (In(c, {0, 4}) && In(r, {1, 5})) {
            // Top right: the horizontal line arrives and a vertical one starts, double if the
            // horizontal one is. M keeps the rightmost such column for filling short lines.
            c = (r > 4 ? 4 : 0) + 3;
            t.M = std::max(t.M, x);
        } else if (In(c, {1, 5}) && In(r, {0, 4})) {
            // Bottom left: the vertical line from above ends and the bottom edge starts.
            r = (c > 4 ? 4 : 0) + 3;
        }
    } else if (t.Abzweig != '\0' && ch == t.Abzweig) {
        if (In(c, {0, 4}) && In(r, {1, 2, 5, 6})) {
            c = d + 2;
            // A vertical line starts below a middle line with nothing above it, so the form of the
            // top edge is used: r 2 and c 2 give index 10, not 18. r itself stays at 2.
            ergebnis = In(r, {2, 6}) ? Boxzeichen((r - 1) * 8 + c) : Boxzeichen(r * 8 + c);
            berechnet = true;
        } else if (In(r, {0, 4}) && In(c, {1, 2, 5, 6})) {
            r = d + 2;
            // A middle line starting at an inner vertical has nothing to its left, so the form of
            // the left edge is used: index 17, not 18.
            ergebnis = In(c, {2, 6}) ? Boxzeichen(r * 8 + c - 1) : Boxzeichen(r * 8 + c);
            berechnet = true;
        }
    }
    // The character is chosen before the states are cleared below, because the place where a line
    // ends still has to show it.
    if (!berechnet) ergebnis = Boxzeichen(r * 8 + c);
    if (ecke) {
        if (In(c, {1, 5}) && In(r, {3, 7})) {
            c = 0;
        } else if (In(c, {3, 7})) {
            if (In(r, {1, 5})) {
                r = 0;
            } else if (In(r, {3, 7})) {
                // Bottom right closes the box. If its column was the rightmost one, M falls back
                // to the next open right-hand corner.
                c = r = 0;
                if (x == t.M) t.M = LetzteEckspalte();
            }
        }
    }
    // An inner vertical line ends at the bottom edge, and a middle line ends at the right edge.
    if (In(c, {2, 6}) && In(r, {3, 7})) c = 0;
    if (In(c, {3, 7}) && In(r, {2, 6})) r = 0;
    t.Doppelt = false;
    if (ergebnis == '0') return ch;
    umgesetzt = true;
    return ergebnis;
}

void LinienzeichenAusgeben(char c) {
    auto& l = Lauf;
    auto& d = KonverterDatei();
    const auto Schreiben = [&](char z) {
        bool umgesetzt = false;
        const char r = LinienzeichenUmsetzen(z, umgesetzt);
        if (Tabellen.Doppellinie != '\0' && r == Tabellen.Doppellinie) return;
        // Box characters are code page 437 bytes already; they pass unconverted.
        if (umgesetzt && Ziele().Ipf)
            RohzeichenSchreiben(d, r);
        else
            KonverterZeichenSchreiben(r);
    };
    if (c == CR) {
        // Lines shorter than the drawing are filled with blanks up to its right edge, as a
        // vertical line is drawn only where a character passes through the conversion.
        while (l.Spalte < Tabellen.M && l.Spalte < LinienSpaltenHoechstens) {
            ++l.Spalte;
            Schreiben(' ');
        }
        if (Ziele().Rtf) d.Schreiben("\\line");
        d.Zeilenende();
        l.Spalte = 0;
        return;
    }
    if (c == '\t') {
        // Writes at least one blank and goes on to the next multiple of 8: from column 3 it fills
        // 4 to 8.
        do {
            ++l.Spalte;
            Schreiben(' ');
        } while (l.Spalte % 8 != 0);
        return;
    }
    if (IstSteuerzeichen(c)) {
        // One blank goes with each control character, in front of it or behind it, so that it
        // takes up a column either way. The state is asked before the character goes out.
        const bool an = ToggleIstAn(c);
        if (!an) KonverterZeichenSchreiben(' ');
        KonverterZeichenSchreiben(c);
        if (an) KonverterZeichenSchreiben(' ');
        return;
    }
    Schreiben(c);
}

// Reports drawings and tables left without an end command. A drawing is closed in the usual way,
// with its tags, mode and font.
void OffeneBloeckeBeenden() {
    auto& t = Tabellen;
    if (t.Linienziehen) {
        KonverterStelleMelden("Linienziehen-Ende Punktbefehl fehlt", "line drawing end command missing", 0);
        LinienziehenSchalten("");
    }
    if (t.Tabellenmodus) {
        KonverterStelleMelden("Table-Ende Punktbefehl fehlt", "Tables end command missing", 0);
        // The table is only switched off; the cells collected so far are not written.
        t.Tabellenmodus = false;
    }
}

void TabellenInitialisieren() {
    Tabellen = tTabellenstand{};
}

}  // namespace km
