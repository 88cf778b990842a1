// Printing a form: the background picture and the captions of its visible elements on
// one printer page, where they lie on screen, scaled from screen pixels to printer dots
// with the bottom of the page as the vertical reference (as in the dialog file). The
// page is first worked out as a plain list of draw operations (FormularseiteBerechnen),
// which the printer's canvas then draws; the window's caption names the printer.
//
// Everything here touches the window and runs on the GUI thread; a job on the
// processing thread prints through a synchronised call (job 106).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/canvas.h"
#include "forms/geometry.h"

namespace km {

class KMForm;

// One thing drawn on the page.
struct tFormulardruckschritt {
    enum class tArt : std::uint8_t { Bild, Text };
    tArt Art = tArt::Text;
    // Bild: the picture file (UTF-8) stretched into Ziel.
    tRechteck Ziel;
    std::string Datei;
    // Text: the caption (internal text) with its upper-left corner at X, Y in the font,
    // inside the element's box of Breite x Hoehe dots from there; a right-aligned
    // element (amounts, FIXTEXTR) ends at the box's right edge.
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Breite = 0;
    std::int32_t Hoehe = 0;
    bool Rechtsbuendig = false;
    std::string Text;
    tSchrift Schrift;
    friend bool operator==(const tFormulardruckschritt&, const tFormulardruckschritt&) = default;
};

struct tFormularseite {
    // Printer dots per screen pixel, and the pen width of 0.5 mm in vertical dots.
    double Massstab = 1.0;
    std::int32_t Stiftbreite = 1;
    std::vector<tFormulardruckschritt> Schritte;
};

// The page of the form for a printer page `seitenhoehe` dots high, at the printer's and
// the screen's resolutions (dots per metre). On a design surface the stored positions
// are first taken from the screen.
tFormularseite FormularseiteBerechnen(KMForm& fenster, std::int32_t seitenhoehe, std::int32_t druckerPunkteProMeterX,
                                      std::int32_t druckerPunkteProMeterY, std::int32_t bildschirmPunkteProMeter);
// One line of a caption as it is drawn: its text (internal) and upper-left corner.
struct tFormularzeile {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::string Text;
    std::int32_t Groesse = 0;  // points; smaller than the element's font where a figure had to shrink
    friend bool operator==(const tFormularzeile&, const tFormularzeile&) = default;
};
// The lines of a text step inside its box, measured with the canvas's font: a text
// wider than its box is wrapped at blanks while the box has room for another line, and
// the last line is cut at the box's right edge; a figure is never cut (a cut amount
// reads as a different amount): one that is wider than its box is set smaller.
std::vector<tFormularzeile> FormulartextSetzen(const tFormulardruckschritt& schritt, tCanvas& canvas);
// Draws the page on the canvas: white solid brush, black pen of the page's width.
void FormularseiteZeichnen(const tFormularseite& seite, tCanvas& canvas);

// Where a PDF file is proposed when none was printed yet: the firm directory, or the
// user-data directory that stands in for it; the home directory where neither may be
// written (the program directory stays as shipped).
std::string PdfStandardverzeichnis();

// The mandatory-field check of the form's run-time behaviour; unset, every form counts
// as complete.
inline std::function<bool(KMForm&)> FormularPflichtfelderPruefen;

// Prints the form on the chosen printer: asks first when mandatory fields are empty,
// refuses without a printer. True when a page was printed.
bool FormularDrucken(KMForm& fenster);
// The same; `pflichtPruefen` false when the user was asked about the mandatory fields.
bool FormularDrucken(KMForm& fenster, bool pflichtPruefen);
// The printer set-up dialog, then the caption with the printer chosen.
void DruckerSetupZeigen(KMForm& fenster);
// The caption: the title, for a form with a print button followed by the printer.
void TitelMitDrucker(KMForm& fenster);
// Whether the form has a button that prints or chooses the printer.
bool HatDruckknopf(const KMForm& fenster);

}  // namespace km
