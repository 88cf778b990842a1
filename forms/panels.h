// Panels, the splitters between them, and the log memo of the main window.
//
// All three are custom-drawn controls of the layer (they paint themselves through the
// canvas and take the mouse through the `Bei...` operations), so every backend that
// gives custom-drawn controls a surface shows them, and the fake backend tests them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/controls.h"

namespace km {

// A plain container filled with its colour (the button face unless set).
class tPanel : public tVuvurControl {
  public:
    explicit tPanel(tKomponente* besitzer);
    void Neuzeichnen(const tRechteck& bereich) override;
};

// A bar aligned between two controls: dragging it with the left button resizes the
// control it is attached to, the visible sibling with the same alignment whose edge
// touches the splitter (for a top splitter the control above it, for a bottom
// splitter the control below it, and so on). Neither that control nor the space left
// for the rest (the client fill) becomes smaller than MinSize.
class tSplitter : public tVuvurControl {
  public:
    explicit tSplitter(tKomponente* besitzer);

    std::int32_t MinSize = 30;
    // Asked before each change: the proposed new size of the attached control may be
    // changed, or the change refused.
    std::function<void(tSplitter&, std::int32_t& neueGroesse, bool& erlaubt)> OnCanResize;
    // After a drag that changed the size; the offset is the size change of the
    // attached control.
    std::function<void(tSplitter&, std::int32_t versatz)> OnMoved;

    // The control the splitter resizes; null when none touches it.
    tSteuerelement* Nachbar() const;

    void BeiMausNieder(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void BeiMausBewegung(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void BeiMausHoch(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void Neuzeichnen(const tRechteck& bereich) override;

  private:
    bool Senkrecht() const;  // resizes heights (top and bottom splitters)
    std::int32_t Elternposition(std::int32_t x, std::int32_t y) const;
    std::int32_t GroesseVon(const tSteuerelement& c) const;
    std::int32_t HoechsteGroesse(const tSteuerelement& nachbar) const;
    bool zieht_ = false;
    std::int32_t start_ = 0;
    std::int32_t startGroesse_ = 0;
    tSteuerelement* gezogen_ = nullptr;
};

// The log: lines of internal text, each made of pieces with their own colour (a red
// error message within a line of the log), and a vertical scroll bar. A run joins its
// messages into one long line, so a line is shown in as many rows as it needs at the
// log's width, broken after blanks (a word wider than the log is broken where the row
// ends): nothing of a message lies beyond the right edge, where no one could read it.
// While the log's updates are held back (UpdatesZurueckhalten ... UpdatesFreigeben,
// nested), texts are only collected: no rows, no scroll range, no repaint; the release
// brings them all at once, so a run that writes many lines quickly costs one repaint
// per batch. A log that showed its last row keeps following the end as lines come in.
class tProtokollmemo : public tVuvurScrollControl {
  public:
    struct tStueck {
        std::string Text;  // internal text
        tFarbe Farbe = clDefault;  // clDefault: the log's text colour
    };
    using tZeile = std::vector<tStueck>;

    explicit tProtokollmemo(tKomponente* besitzer);

    tFarbe Textfarbe = clWindowText;
    std::function<void(tProtokollmemo&)> OnDoppelklick;

    // Appends the text to the last line (the first line of an empty log); each line
    // feed in it starts a new line (a carriage return before it is dropped).
    void Anhaengen(std::string_view text, tFarbe farbe = clDefault);
    // Adds the text as a new line.
    void ZeileHinzufuegen(std::string_view text, tFarbe farbe = clDefault);
    void Leeren();

    void UpdatesZurueckhalten();
    void UpdatesFreigeben();
    bool UpdatesZurueckgehalten() const { return zurueckgehalten_ > 0; }

    std::int32_t Zeilenzahl() const { return static_cast<std::int32_t>(zeilen_.size()); }
    // The line's text (internal) without colours; empty outside the lines.
    std::string ZeilenText(std::int32_t i) const;
    const tZeile& Zeile(std::int32_t i) const;
    // All lines joined with line feeds.
    std::string Text() const;

    // The rows the lines are shown in at the log's width; the first row shown and the
    // number of rows that fit. Scrolling counts in rows.
    std::int32_t Bildzeilenzahl();
    // The text of a row (internal, without colours); empty outside the rows.
    std::string BildzeilenText(std::int32_t reihe);
    std::int32_t ObersteZeile() const { return oberste_; }
    std::int32_t SichtbareZeilen() const;
    void ObersteZeileSetzen(std::int32_t zeile);
    std::int32_t Zeilenhoehe() const;
    // The number of repaints requested so far (the held-back updates save them).
    std::int32_t Neuzeichnungen() const { return neuzeichnungen_; }

    void SetupComponent() override;
    void Neuzeichnen(const tRechteck& bereich) override;
    void ScrollbarBewegt(tScrollBar& sender, std::int32_t code, std::int32_t& position) override;
    void BeiMausrad(std::int32_t delta, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void Doppelklick(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void GroesseGeaendert() override;
    // Read by keyboard as by the mouse: the cursor keys, page keys and Ctrl+Home/End
    // scroll it; any other key goes on to the window.
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;
    // A log with the focus shows a frame, so that a Tab into it can be seen.
    void BeiFokusErhalt() override;
    void BeiFokusVerlust() override;

  private:
    // The first line a scroll code (scLineUp ... scBottom) asks for; `sonst` for others.
    std::int32_t Rollziel(std::int32_t rollcode, std::int32_t sonst);
    void Geaendert();
    void Auffrischen();
    bool ZeigteEnde();
    // The part of piece `stueck` of a line from byte `von` on, `laenge` bytes long.
    struct tAbschnitt {
        std::uint32_t Stueck = 0;
        std::uint32_t Von = 0;
        std::uint32_t Laenge = 0;
    };
    struct tBildzeile {
        std::int32_t Zeile = 0;
        std::vector<tAbschnitt> Abschnitte;
    };
    // The width the rows are broken at; 0: no breaking (no window layer to measure).
    std::int32_t Umbruchbreite() const;
    // Brings the rows up to the lines: a new width breaks every line again, new text
    // only the rows from the last row of the first line that changed.
    void Umbrechen();
    // Breaks line `zeile` into rows from piece `stueck`, byte `von` on.
    void ZeileUmbrechen(std::int32_t zeile, std::uint32_t stueck, std::uint32_t von, std::int32_t breite);
    std::vector<tZeile> zeilen_;
    std::vector<tBildzeile> bild_;
    std::vector<std::int32_t> ersteBildzeile_;  // per line broken so far: its first row
    std::int32_t umbruchbreite_ = -1;            // the width bild_ was broken at
    std::int32_t geaendertAb_ = 0;               // the first line whose rows are out of date
    std::int32_t oberste_ = 0;
    std::int32_t zurueckgehalten_ = 0;
    bool geaendert_ = false;
    bool folgtEnde_ = true;  // the last line was in view at the last refresh
    std::int32_t neuzeichnungen_ = 0;
};

// Factories in the manner of control_helpers.h: parent (also owner), bounds from the
// parent's bottom-left corner.
tPanel* PanelErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h);
// A splitter aligned to the given edge, with its thickness (height or width).
tSplitter* SplitterErzeugen(tSteuerelement* eltern, tAusrichtung ausrichtung, std::int32_t staerke,
                            std::int32_t minSize);
tProtokollmemo* ProtokollmemoErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b,
                                      std::int32_t h, std::string_view hinweis);

}  // namespace km
