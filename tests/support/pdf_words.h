// The words of a PDF file with their boxes, read back through poppler's pdftotext -bbox
// (poppler-utils, installed by scripts/setup.sh): what a printout says and where, in
// points from the top-left corner of its page.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "converter/script_check.h"

namespace km::test {

struct tPdfWort {
    // Zero-based index into tPdfText::Seiten, whose entry gives the size of the word's page.
    std::size_t Seite = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    std::string Text;  // UTF-8
};

// A run of words and the box around them.
struct tPdfStelle {
    // While this is false, page and box are plain zeros and say nothing about a position.
    bool Gefunden = false;
    std::size_t Seite = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct tPdfText {
    // Tells a failed conversion from a PDF without words: Woerter is empty in both cases.
    bool Gelesen = false;
    std::vector<std::pair<double, double>> Seiten;  // width, height
    std::vector<tPdfWort> Woerter;

    // The first run of words that reads as `text` (words joined by one blank).
    tPdfStelle Suchen(std::string_view text) const {
        // Splits at blanks and drops empty pieces, so leading, trailing or doubled blanks do not
        // matter; a text of blanks alone is not found.
        std::vector<std::string> teile;
        std::string t;
        for (const char c : text) {
            if (c == ' ') {
                if (!t.empty()) teile.push_back(std::move(t));
                t.clear();
            } else {
                t += c;
            }
        }
        if (!t.empty()) teile.push_back(std::move(t));
        tPdfStelle s;
        if (teile.empty()) return s;
        // The sum on the left keeps the unsigned count from wrapping when the search has more
        // words than the document. Words must match whole, and a run may not cross a page break.
        for (std::size_t i = 0; i + teile.size() <= Woerter.size(); ++i) {
            bool gleich = true;
            for (std::size_t k = 0; gleich && k < teile.size(); ++k)
                gleich = Woerter[i + k].Text == teile[k] && Woerter[i + k].Seite == Woerter[i].Seite;
            if (!gleich) continue;
            s = {true, Woerter[i].Seite, Woerter[i].X1, Woerter[i].Y1, Woerter[i].X2, Woerter[i].Y2};
            // Widens the box to cover the whole run: words at (10,20)-(30,32) and (33,19)-(50,32)
            // give (10,19)-(50,32).
            for (std::size_t k = 1; k < teile.size(); ++k) {
                const tPdfWort& w = Woerter[i + k];
                s.X1 = std::min(s.X1, w.X1), s.Y1 = std::min(s.Y1, w.Y1);
                s.X2 = std::max(s.X2, w.X2), s.Y2 = std::max(s.Y2, w.Y2);
            }
            return s;
        }
        return s;
    }

    // The words whose top lies between oben and unten (points), on the page.
    std::vector<tPdfWort> ZeilenZwischen(double oben, double unten, std::size_t seite = 0) const {
        // Both bounds are inclusive and only the top edge counts, so a word may reach below unten.
        // The words keep the order of Woerter.
        std::vector<tPdfWort> r;
        for (const tPdfWort& w : Woerter)
            if (w.Seite == seite && w.Y1 >= oben && w.Y1 <= unten) r.push_back(w);
        return r;
    }
};

namespace pdf_detail {

inline std::string Attribut(const std::string& zeile, const std::string& name) {
    // The leading blank keeps a name from matching the tail of a longer one. The value starts
    // three characters past the name's length, for the blank, the equals sign and the quote: 8
    // past p for "width". A missing attribute gives an empty string.
    const std::size_t p = zeile.find(" " + name + "=\"");
    if (p == std::string::npos) return {};
    const std::size_t a = p + name.size() + 3;
    return zeile.substr(a, zeile.find('"', a) - a);
}

inline std::string Entschluesseln(std::string t) {
    // The ampersand comes last, so that "&amp;lt;" ends as "&lt;" and is not decoded twice.
    // Searching on from p + 1 likewise leaves the new character alone.
    const std::pair<const char*, const char*> ersatz[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [von, nach] : ersatz)
        for (std::size_t p = t.find(von); p != std::string::npos; p = t.find(von, p + 1)) t.replace(p, std::strlen(von), nach);
    return t;
}

}  // namespace pdf_detail

inline tPdfText PdfTextLesen(const std::filesystem::path& pdf) {
    tPdfText ergebnis;
    const std::string pdftotext = ProgrammImPfad("pdftotext");
    if (pdftotext.empty()) return ergebnis;
    // The converter's output goes beside the PDF and stays there, so the directory must be
    // writable.
    const std::filesystem::path html = pdf.string() + ".bbox.html";
    if (ProgrammAusfuehren(pdftotext, {"-bbox", pdf.string(), html.string()}) != 0) return ergebnis;
    std::ifstream ein(html);
    std::string zeile;
    while (std::getline(ein, zeile)) {
        // Works line by line, taking one page or one word from each. A page line must come before
        // its words, as they take the index of the page added last.
        if (zeile.find("<page ") != std::string::npos) {
            ergebnis.Seiten.emplace_back(std::stod(pdf_detail::Attribut(zeile, "width")),
                                         std::stod(pdf_detail::Attribut(zeile, "height")));
        } else if (const std::size_t w = zeile.find("<word "); w != std::string::npos && !ergebnis.Seiten.empty()) {
            tPdfWort wort;
            wort.Seite = ergebnis.Seiten.size() - 1;
            wort.X1 = std::stod(pdf_detail::Attribut(zeile, "xMin"));
            wort.Y1 = std::stod(pdf_detail::Attribut(zeile, "yMin"));
            wort.X2 = std::stod(pdf_detail::Attribut(zeile, "xMax"));
            wort.Y2 = std::stod(pdf_detail::Attribut(zeile, "yMax"));
            // Skips to the end of the start tag, so the attributes do not become part of the text.
            const std::size_t a = zeile.find('>', w) + 1;
            wort.Text = pdf_detail::Entschluesseln(zeile.substr(a, zeile.find("</word>", a) - a));
            ergebnis.Woerter.push_back(std::move(wort));
        }
    }
    ergebnis.Gelesen = true;
    return ergebnis;
}

}  // namespace km::test
