// The editor's requests to its control and the window layer: scroll bars, canvas font
// and metrics, the caret, and screen positions.
#include "editor/editor.h"
#include "forms/backend.h"

namespace km {

// The bar can be absent, and the request is then dropped. Every value other than Horizontal goes
// to the right bar.
void TEditor::LeisteBereichSetzen(tScrollbar leiste, std::int32_t minimum, std::int32_t maximum, std::int32_t seite) {
    tScrollBar* balken = leiste == tScrollbar::Horizontal ? BottomScrollbar : RightScrollbar;
    if (balken) ScrollbarBereichSetzen(*balken, minimum, maximum, seite);
}

void TEditor::LeistePositionSetzen(tScrollbar leiste, std::int32_t position) {
    tScrollBar* balken = leiste == tScrollbar::Horizontal ? BottomScrollbar : RightScrollbar;
    if (balken) balken->PositionSetzen(position);
}

// The control keeps the font as well as the canvas, so measuring and reading still give the same
// font while there is no canvas.
void TEditor::CanvasSchriftSetzen(const tSchrift& schrift) {
    tSteuerelement::SchriftSetzen(schrift);
    if (tCanvas* canvas = Canvas()) canvas->Schrift = schrift;
}

tSchrift TEditor::CanvasSchriftLesen() const {
    if (tCanvas* canvas = Canvas()) return canvas->Schrift;
    return tSteuerelement::Schrift();
}

// Without a canvas the window layer measures with the control's own font. With neither the result
// is 0, so a caller that divides by a width must check it first.
std::int32_t TEditor::TextbreiteLesen(std::string_view text) const {
    if (tCanvas* canvas = Canvas()) return canvas->TextBreite(text);
    return Fensterschicht ? Fensterschicht->TextBreite(tSteuerelement::Schrift(), text) : 0;
}

// The sample pairs a tall capital with a letter that reaches below the baseline.
std::int32_t TEditor::TexthoeheLesen() const {
    if (tCanvas* canvas = Canvas()) return canvas->TextHoehe("Wg");
    return Fensterschicht ? Fensterschicht->TextHoehe(tSteuerelement::Schrift(), "Wg") : 0;
}

void TEditor::CaretEntfernen() {
    if (Caret) Caret->Entfernen();
}

void TEditor::CaretGroesseSetzen(std::int32_t breite, std::int32_t hoehe) {
    if (Caret) Caret->GroesseSetzen(breite, hoehe);
}

void TEditor::CaretZeigen() {
    if (Caret) Caret->Zeigen();
}

void TEditor::CaretVerbergen() {
    if (Caret) Caret->Verbergen();
}

// Turns a client point into a screen point in place by adding the offset of this control and of
// each parent. A view at 10, 20 in a form at 100, 50 turns 5, 5 into 115, 75.
void TEditor::ClientZuBildschirm(std::int32_t& x, std::int32_t& y) const {
    // Bounds are relative to the parent's client area; a form's are on the screen.
    for (const tSteuerelement* e = this; e; e = e->Eltern()) {
        x += e->Links();
        y += e->Oben();
    }
}

std::int32_t TEditor::BildschirmbreiteLesen() const {
    return Fensterschicht ? Fensterschicht->Bildschirmgroesse().X : 0;
}

}  // namespace km
