// Printing the editor's text or block with the print settings, and the page view that
// shades each page's lines so that page ends show on screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/general/language_editor.h"

namespace km {

class TGeneralPrintEditor : public TGeneralLanguageEditor {
public:
    using TGeneralLanguageEditor::TGeneralLanguageEditor;

    // ---- Operations this layer adds, in the order of the class table ----
    virtual void SeitenansichtSetzen(bool an);
    // Prints the text, or the marked block only; a failure is reported, never left open.
    virtual void Drucken(bool nurBlock);
    // Hooks: a page to print begins (its number and a blank); a copy begins ("Kopie " n).
    virtual void SeiteBeginnt(const std::string& /*text*/, bool /*zweites*/) {}
    virtual void KopieBeginnt(const std::string& /*text*/, bool /*zweites*/) {}
    // The header or footer text of a page; the bookkeeping editor fills placeholders.
    virtual std::string KopfFusszeileAufbereiten(const std::string& text, std::int32_t /*seite*/,
                                                 std::int32_t /*reserve*/) {
        return text;
    }

    // ---- Replaced operations ----
    void SetupComponent() override;
    void SpaltenfarbenErmitteln(PLine zeile, std::vector<TColorIndex>& farben, std::vector<std::uint8_t>& attribute,
                                std::int32_t erste, std::int32_t letzte) override;
    bool ZwischenablageSetzen(tTextblock& block) override;
    bool ZwischenablageHolen(tTextblock& block) override;

    // Counts pages and lines as a print would lay them out, without a print job and
    // without changing the text: afterwards DruckSeite - 1 full pages, DruckZeile lines
    // on the last one, DruckZeilenProSeite lines per page (unit print state).
    void SeitenZaehlen(bool nurBlock);
    // Page of a line in page view, and its position on that page; 0 without pages.
    std::int32_t SeiteVonZeile(PLine zeile) const;
    std::int32_t ZeileAufSeite(PLine zeile) const;

    // ---- Fields ----
    bool Seitenansicht = false;
    std::int32_t ErsteDruckzeile = 0;
    std::int32_t LetzteDruckzeile = 0;
    bool DruckdialogAktiv = false;
    // Lines per page of the page-view shading (0: none); the print dialog sets it.
    std::int32_t ZeilenProSeite = 0;
    // Printable characters per line from the last print width.
    std::int32_t DruckZeichenProZeile = 0;

protected:
    void DruckbreiteEinstellen();
    void DruckbereichSetzen(bool nurBlock);
    // Whether the page ends after line n, printed at DruckZeile; lines outside erste to
    // letzte are not looked at (a counted block is paginated on its own).
    bool SeitenumbruchNach(std::int32_t n, std::int32_t erste, std::int32_t letzte);
    // False when the printer failed.
    bool DruckZeileVerarbeiten(std::int32_t n);
    void KopfzeileDrucken();
    void FusszeileDrucken();
    void KopfFusszeileAusgeben(const std::string& text);
    void DruckFarbzeile(std::int32_t n);
};

// Page colours of page view in the shared colour table: top, bottom, working colour.
inline constexpr std::int32_t FarbeSeitenanfang = 30;
inline constexpr std::int32_t FarbeSeitenende = 31;
inline constexpr std::int32_t FarbeSeitenzeile = 32;

// ---- Unit routines of the print ----
bool SeiteImDruckbereich();
// Page 1, line 0, lines per page from the page measured and the settings.
void DruckBeginnen();
// A text line (internal text) at the current line position, on pages in range.
void DruckTextzeile(std::string_view text);
// A rule across the printable width, `zeilen` lines below the top margin.
void DruckLinieZiehen(double zeilen);
// Dots from the top edge of the printable area to line position `zeilen`.
std::int32_t DruckzeilenY(double zeilen);

}  // namespace km
