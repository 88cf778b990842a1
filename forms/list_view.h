// A list with columns: rows of cells under a header of column titles, one row chosen at
// a time. It is an outline tree whose nodes are all roots, each node standing for a
// row (its text the first cell); the native side shows the further cells and the
// header beside it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/tree_view.h"

namespace km {

struct tListenspalte {
    std::string Titel;  // UTF-8
    std::int32_t Breite = 50;
};

class tListView : public tTreeView {
  public:
    using tTreeView::tTreeView;

    const std::vector<tListenspalte>& Spalten() const { return spalten_; }
    void SpalteHinzufuegen(std::string_view titel, std::int32_t breite);
    // An invalid index is ignored.
    void SpaltenbreiteSetzen(std::int32_t index, std::int32_t breite);

    // A row of cells (UTF-8) at the end; its position (1 for the first).
    std::int32_t ZeileHinzufuegen(std::vector<std::string> zellen);
    // The cells of the row at the position; an invalid position is ignored.
    void ZeileAendern(std::int32_t position, std::vector<std::string> zellen);
    // The cells of a row; empty for an invalid position.
    const std::vector<std::string>& Zellen(std::int32_t position) const;
    void ZeilenLeeren();

  private:
    void NeuAufbauen();
    std::vector<tListenspalte> spalten_;
    std::vector<std::vector<std::string>> zeilen_;
};

// Factory like those of control_helpers.h: parent (also owner), x, y from the parent's
// bottom-left, width, height.
tListView* ListViewErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h);

}  // namespace km
