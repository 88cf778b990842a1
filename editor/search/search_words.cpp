/*
 * Finds a list of words in display text by building, for one line at a time, an array that gives
 * each column the number of the word covering it. Setting the words splits them and converts them
 * to the code page the text is shown in; matching compares bytes, so words and text must agree in
 * that code page. The check of the whole text, the jump and the colouring each rebuild the array
 * for the lines they visit and keep no hits between calls. Two further functions take the word at
 * a position and turn display text into UTF-8.
 */
#include "editor/search/search_words.h"

#include <algorithm>

#include "base/text/code_pages.h"
#include "editor/document/case_conversion.h"

namespace km {

namespace {

// Works byte for byte, so the length stays the same and an index into the result is also an index
// into the original.
std::string Gross(std::string_view text, bool ansi) {
    std::string g(text);
    for (char& c : g) GrossbuchstabeEditor(ansi, c);
    return g;
}

// The marks of line `zeile` (1-based) as the display shows it.
bool MarkenDerZeile(const TEditor& editor, const tWoerterListe& woerter, PLine zeile, tSearchLine& marken) {
    return SuchwortTrefferZeile(woerter, editor.ZeilentextVon(zeile), editor.AnzeigeAnsiLesen(), marken);
}

}  // namespace

void ZeichenketteZerlegen(tWoerterListe& liste, std::string_view text, char trenner) {
    // The entries are appended to below, so words left from an earlier call would end up in front
    // of the new ones.
    for (auto& w : liste) w.clear();
    std::size_t index = 1;
    for (char c : text) {
        if (c == trenner) {
            // Counting goes on past 30, so the text after the 30th separator is dropped and not
            // joined to the last word. "a;;b" fills entries 1 and 3; the search stops at the empty
            // entry 2 and never reaches "b".
            ++index;
        } else if (index <= MaxSuchwoerter) {
            liste[index].push_back(c);
        }
    }
}

void SuchwoerterUebernehmen(tSuchwortzustand& zustand, std::string_view utf8, bool anzeigeAnsi) {
    std::string text = TextAusUtf8(utf8);
    if (!anzeigeAnsi) ZeichensatzWinZuIbm(text);
    ZeichenketteZerlegen(zustand.Suchwoerter, text, ';');
    zustand.SuchtrefferGezeigt = false;
}

bool SuchwortTrefferZeile(const tWoerterListe& woerter, std::string_view zeile, bool anzeigeAnsi,
                          tSearchLine& marken) {
    // Callers reuse one array for line after line, so the marks of the line before must go even
    // when this one has no hit.
    marken.fill(0);
    bool treffer = false;
    // Columns beyond 255 have no mark.
    const std::string text = Gross(zeile.substr(0, 255), anzeigeAnsi);
    // A later word overwrites the marks of an earlier one where they overlap: "ab;bc" in the text
    // "abc" gives the marks 1, 2, 2.
    for (std::size_t k = 1; k <= MaxSuchwoerter && !woerter[k].empty(); ++k) {
        const std::string wort = Gross(woerter[k], anzeigeAnsi);
        // Every start is tried, so a hit that begins inside a failed partial match is
        // found too; hits of one word do not overlap.
        std::size_t p = 0;
        // The word is not empty here, so p grows on each turn and the loop ends. "aa" in "aaa"
        // marks columns 1 and 2; from p = 2 the word no longer fits.
        while (wort.size() <= text.size() && p + wort.size() <= text.size()) {
            if (text.compare(p, wort.size(), wort) != 0) {
                ++p;
                continue;
            }
            // Positions in the string start at 0 and columns at 1; the cut to 255 characters keeps
            // s + 1 inside the array.
            for (std::size_t s = p; s < p + wort.size(); ++s) marken[s + 1] = static_cast<std::uint8_t>(k);
            treffer = true;
            p += wort.size();
        }
    }
    return treffer;
}

bool SuchwortImText(const TEditor& editor, const tWoerterListe& woerter) {
    if (woerter[1].empty()) return false;
    tSearchLine marken;
    for (PLine z = editor.ErsteZeileLesen(); z; z = z->Nachfolger)
        if (MarkenDerZeile(editor, woerter, z, marken)) return true;
    return false;
}

bool SuchwoerterSetzen(const TEditor& editor, tSuchwortzustand& zustand, std::string_view utf8) {
    SuchwoerterUebernehmen(zustand, utf8, editor.AnzeigeAnsiLesen());
    return SuchwortImText(editor, zustand.Suchwoerter);
}

bool SuchwortZielSuchen(const TEditor& editor, const tWoerterListe& woerter, TEditorPos cursor, bool vorwaerts,
                        TEditorPos& ziel) {
    if (woerter[1].empty()) return false;
    PLine zeile = editor.ZeileNachNummer(cursor.Zeile);
    if (!zeile) return false;
    std::int32_t nummer = cursor.Zeile;
    tSearchLine marken;
    // Keeps the index inside the array; a cursor further right counts as standing in column 255.
    const std::int32_t spalte = std::clamp(cursor.Spalte, 1, 255);
    MarkenDerZeile(editor, woerter, zeile, marken);
    if (vorwaerts) {
        std::int32_t s = spalte;
        // The rest of the hit the cursor stands in is no new hit.
        while (s <= 255 && marken[static_cast<std::size_t>(s)] != 0) ++s;
        // Column s is now unmarked or past 255, so the next marked column is the start of a hit.
        for (; s <= 255; ++s) {
            if (marken[static_cast<std::size_t>(s)] != 0) {
                ziel = {nummer, s};
                return true;
            }
        }
        for (zeile = zeile->Nachfolger, ++nummer; zeile; zeile = zeile->Nachfolger, ++nummer) {
            if (!MarkenDerZeile(editor, woerter, zeile, marken)) continue;
            for (std::int32_t t = 1; t <= 255; ++t) {
                if (marken[static_cast<std::size_t>(t)] != 0) {
                    ziel = {nummer, t};
                    return true;
                }
            }
        }
        // The search does not wrap around to the first line; ziel is left as it was.
        return false;
    }
    // Backward: the target is the start of the nearest hit left of the cursor.
    auto anfangVon = [&](std::int32_t s) {
        while (s > 1 && marken[static_cast<std::size_t>(s - 1)] == marken[static_cast<std::size_t>(s)]) --s;
        return s;
    };
    std::int32_t s = spalte - 1;
    // Passes over the part of the cursor's own hit that lies to its left. With a hit on columns 5
    // to 7 and the cursor in 6, s goes from 5 to 4 and the search continues from there.
    while (s >= 1 && marken[static_cast<std::size_t>(s)] != 0 && marken[static_cast<std::size_t>(spalte)] != 0 &&
           marken[static_cast<std::size_t>(s)] == marken[static_cast<std::size_t>(spalte)])
        --s;
    for (; s >= 1; --s) {
        if (marken[static_cast<std::size_t>(s)] != 0) {
            ziel = {nummer, anfangVon(s)};
            return true;
        }
    }
    for (zeile = zeile->Vorgaenger, --nummer; zeile; zeile = zeile->Vorgaenger, --nummer) {
        if (!MarkenDerZeile(editor, woerter, zeile, marken)) continue;
        // Read from the right, so the last hit of an earlier line comes first.
        for (std::int32_t t = 255; t >= 1; --t) {
            if (marken[static_cast<std::size_t>(t)] != 0) {
                ziel = {nummer, anfangVon(t)};
                return true;
            }
        }
    }
    return false;
}

void SuchwoerterFaerben(const TEditor& editor, tSuchwortzustand& zustand, PLine zeile,
                        std::vector<TColorIndex>& farben, std::int32_t erste, std::int32_t letzte) {
    if (!zeile || zustand.Suchwoerter[1].empty()) return;
    tSearchLine marken;
    if (!MarkenDerZeile(editor, zustand.Suchwoerter, zeile, marken)) return;
    const std::int32_t bis = std::min(letzte, 255);
    // The colours are indexed by column, so column bis needs bis + 1 entries. The test for a
    // negative bis comes first because the cast would make it a huge size.
    if (bis >= 0 && farben.size() <= static_cast<std::size_t>(bis)) farben.resize(static_cast<std::size_t>(bis) + 1);
    for (std::int32_t c = std::max(erste, 1); c <= bis; ++c) {
        const std::uint8_t k = marken[static_cast<std::size_t>(c)];
        // Words 1, 2 and 3 get 15, 16 and 14, and word 4 gets 15 again. The other parts of the
        // entry stay untouched.
        if (k != 0) farben[static_cast<std::size_t>(c)].Hintergrund = static_cast<std::uint8_t>(14 + k % 3);
    }
    // Set for a hit anywhere in the line's first 255 columns, even if none lies between erste and
    // letzte.
    zustand.SuchtrefferGezeigt = true;
}

std::string WortAnPosition(const TEditor& editor, PLine zeile, std::int32_t spalte, bool rest) {
    if (!zeile) return {};
    const std::string text = editor.ZeilentextVon(zeile);
    if (text.empty() || spalte < 1) return {};
    const auto laenge = static_cast<std::int32_t>(text.size());
    // Columns outside the text read as blanks, so a position behind the line's end needs no test
    // of its own.
    auto zeichen = [&](std::int32_t s) { return s >= 1 && s <= laenge ? text[static_cast<std::size_t>(s - 1)] : ' '; };
    std::int32_t anfang = std::min(spalte, laenge + 1);
    if (zeichen(anfang) == ' ') {
        ++anfang;
    } else {
        while (anfang > 1 && editor.IstWortzeichen(zeichen(anfang))) --anfang;
        // The walk to the left stops at column 1 or on the first character that is not part of a
        // word; only in the second case does the word start one column further right. In "ab cd"
        // from column 5 it stops at 3 and the word starts at 4.
        if (!editor.IstWortzeichen(zeichen(anfang))) ++anfang;
    }
    if (anfang > laenge) return {};
    std::string wort = text.substr(static_cast<std::size_t>(anfang - 1), 199);
    if (!wort.empty() && wort.back() == ' ') wort.pop_back();
    if (!rest) {
        // The end is set by a blank alone, unlike the start: "ab,cd" taken at column 1 comes back
        // whole.
        const auto blank = wort.find(' ');
        if (blank != std::string::npos) wort.erase(blank);
    }
    return wort;
}

std::string AnzeigetextZuUtf8(std::string text, bool anzeigeAnsi) {
    if (!anzeigeAnsi) ZeichensatzIbmZuWin(text);
    return TextZuUtf8(text);
}

}  // namespace km
