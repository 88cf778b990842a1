// Fitting a form's coordinates to the font it is shown in. The program's dialog code
// places controls in pixels that assume a design font (6 pixels per average letter,
// 13 per line, the dialog units of the system the layouts were drawn on). Shown in
// another font, the layer keeps the arrangement but makes it fit:
//
//   - every placed control's position and size are scaled by the ratio of the real
//     font's average letter width and line height to the design font's;
//   - a control narrower or lower than its caption (or its items) needs grows, and the
//     controls to its right or below move along as far as the gap between them does not
//     absorb the growth, so rows and columns stay rows and columns;
//   - the contents of a group box begin below its title and inside its frame, as the
//     backend's style draws them (the dialog code gives them from the group's inner
//     corner, as the toolkit the layouts were drawn for did);
//   - the form grows to hold its controls and gets that size as its minimum.
//
// What a control needs is asked of the backend (tFensterschicht::Wunschgroesse and
// Innenbereich), so the fake backend's fixed metrics give the same layout on every
// machine and the Qt backend answers with its style's own measures. Aligned children
// (scroll bars, an editor filling its window) are laid out by their alignment and left
// alone, except that they count for the minimum size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/canvas.h"
#include "forms/controls.h"
#include "forms/geometry.h"

namespace km {

// The design font's average letter width and line height in pixels.
inline constexpr std::int32_t EntwurfZeichenbreite = 6;
inline constexpr std::int32_t EntwurfZeilenhoehe = 13;

// Horizontal and vertical factors from design pixels to the font's pixels.
struct tSkala {
    double X = 1.0;
    double Y = 1.0;
};

// The factors for a font, measured through the backend: the average width of the 52
// letters and the height of a line, each against the design font's. 1 without a backend.
tSkala SchriftSkala(const tSchrift& schrift);

// The caption as the control shows it: "&&" stands for '&', a single '&' marks the
// accelerator and is not shown.
std::string SichtbareBeschriftung(std::string_view utf8);

// Lines the text takes in the font when wrapped at blanks into the width (a word wider
// than the width is broken where it no longer fits); at least 1.
std::int32_t UmbrocheneZeilen(const tSchrift& schrift, std::string_view utf8, std::int32_t breite);

// What a control needs by the backend's metrics, and where a container's children may
// lie (tFensterschicht answers both; these are the answers without a backend-specific
// style, from the text metrics alone, which the fake backend uses).
tPunkt WunschgroesseAusTextmassen(const tSteuerelement& element);
tRechteck InnenbereichAusTextmassen(const tSteuerelement& element);

// The installed backend's answers; the text-metric answers without a backend.
tPunkt Wunschgroesse(const tSteuerelement& element);
tRechteck Innenbereich(const tSteuerelement& element);

// Fits the form once (later calls do nothing): scales and grows its placed controls,
// sizes the form to them and sets its minimum size. tVuvurForm calls it before its
// first showing, after SetupShow has built what it builds, and tEditorForm for its
// minimum; a plain tFormular whose controls are placed in design pixels calls it
// itself. Placed controls inside an aligned child (a panel) are not fitted.
void FormularEinpassen(tFormular& formular);

// The scale the fit gave the form; 1 before it is fitted. Code that places controls in
// design pixels after the first showing (a resize, a second showing) scales them by it.
tSkala Formskala(const tFormular& formular);

// The smallest client size that shows every control of the form: the extent of its
// placed controls with their margins, and what its aligned children need.
tPunkt MindestgroesseErmitteln(const tFormular& formular);

// Where a window of the given size stands centred over the owner's bounds, kept on
// the screen (left and top edges win on a screen too small for it).
tPunkt ZentriertUeber(const tRechteck& besitzer, tPunkt groesse, tPunkt bildschirm);

// Where a top-level window's client rectangle goes so that the window with its frame
// (`rahmen`: the frame's width on each side) lies wholly in the work area `bereich`:
// moved by as little as it takes, and, when `verkleinern` allows, shrunk to the room
// there is, never below `mindestgroesse`. A window larger than the room keeps its
// title bar and left edge on the screen.
tRechteck AufDenSchirmGelegt(const tRechteck& client, const tRechteck& rahmen, const tRechteck& bereich,
                             tPunkt mindestgroesse, bool verkleinern);

}  // namespace km
