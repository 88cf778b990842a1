// A list whose lines each carry a check mark: the lines are the list box's entries, the
// marks and the lines that may be changed are kept beside them. The user changes a mark
// with the mouse or with the space bar on the current line; the control then raises
// OnStateChanged with the line's index, after the mark has changed, so that a handler
// may put it back. Marks set by the program raise nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/controls.h"

namespace km {

class tCheckListBox : public tListBox {
  public:
    explicit tCheckListBox(tKomponente* besitzer) : tListBox(besitzer) { TabStop = true; }

    // A line (UTF-8) at the end, with its mark; its index.
    std::int32_t EintragHinzufuegen(std::string_view utf8, bool markiert = false);
    // Every line and mark gone, no current line.
    void Leeren();
    std::int32_t Anzahl() const { return static_cast<std::int32_t>(Eintraege.size()); }

    // Out-of-range indices read as unchecked and enabled, and are not set.
    bool Markiert(std::int32_t index) const;
    void MarkiertSetzen(std::int32_t index, bool markiert);
    // A disabled line is shown but its mark cannot be changed by the user.
    bool EintragAktiviert(std::int32_t index) const;
    void EintragAktiviertSetzen(std::int32_t index, bool aktiviert);

    std::function<void(tCheckListBox&, std::int32_t index)> OnStateChanged;

    // The user set the line's mark (native side, or the space bar): ignored for a
    // disabled or missing line and when nothing changes; else the mark changes and
    // OnStateChanged runs.
    void MarkierungVomBenutzer(std::int32_t index, bool markiert);
    // The space bar toggles the current line.
    void BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) override;

  private:
    void Angleichen() const;
    mutable std::vector<bool> markiert_;
    mutable std::vector<bool> aktiviert_;
};

// Factory like those of control_helpers.h: parent (also owner), x, y from the parent's
// bottom-left, width, height, hint (internal text).
tCheckListBox* CheckListBoxErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b,
                                    std::int32_t h, std::string_view hinweis);

}  // namespace km
