/*
 * Keeps rows of cells and column settings next to an outline tree in which each row is a root node
 * showing its first cell. A new row appends one node, while a changed row, a new column or a
 * changed width refills the tree from the stored rows. Nodes and rows therefore stay in the same
 * order, and a row's position serves both.
 */
#include "forms/list_view.h"

#include "forms/control_helpers.h"

namespace km {

void tListView::SpalteHinzufuegen(std::string_view titel, std::int32_t breite) {
    spalten_.push_back({std::string(titel), breite});
    NeuAufbauen();
}

void tListView::SpaltenbreiteSetzen(std::int32_t index, std::int32_t breite) {
    if (index < 0 || static_cast<std::size_t>(index) >= spalten_.size()) return;
    if (spalten_[static_cast<std::size_t>(index)].Breite == breite) return;
    spalten_[static_cast<std::size_t>(index)].Breite = breite;
    NeuAufbauen();
}

std::int32_t tListView::ZeileHinzufuegen(std::vector<std::string> zellen) {
    // Taken before the move below, which hands the cells over to zeilen_.
    const std::string erste = zellen.empty() ? std::string() : zellen.front();
    zeilen_.push_back(std::move(zellen));
    return KnotenHinzufuegen(0, erste);
}

void tListView::ZeileAendern(std::int32_t position, std::vector<std::string> zellen) {
    if (position < 1 || static_cast<std::size_t>(position) > zeilen_.size()) return;
    // Positions count from 1, so position 1 is zeilen_[0].
    zeilen_[static_cast<std::size_t>(position - 1)] = std::move(zellen);
    NeuAufbauen();
}

const std::vector<std::string>& tListView::Zellen(std::int32_t position) const {
    static const std::vector<std::string> leer;
    if (position < 1 || static_cast<std::size_t>(position) > zeilen_.size()) return leer;
    return zeilen_[static_cast<std::size_t>(position - 1)];
}

void tListView::ZeilenLeeren() {
    zeilen_.clear();
    Leeren();
}

void tListView::NeuAufbauen() {
    // The tree tells its native side once the nodes are there again; the choice stays.
    const std::int32_t auswahl = Auswahl();
    AktualisierungAnhalten();
    // Empties only the tree. The rows in zeilen_ must stay, as the loop below refills the tree
    // from them.
    Leeren();
    for (const auto& z : zeilen_) KnotenHinzufuegen(0, z.empty() ? std::string() : z.front());
    AuswahlSetzen(auswahl);
    AktualisierungFortsetzen();
}

tListView* ListViewErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h) {
    auto* c = Erzeugen<tListView>(eltern);
    const std::int32_t bezug = eltern ? eltern->ClientHoehe() : 0;
    // Turns the distance from the parent's bottom into a top edge: with a client height of 200, y
    // 10 and h 50 the top is 140.
    c->GrenzenSetzen(x, bezug - y - h, b, h);
    c->ElternSetzen(eltern);
    c->SichtbarSetzen(true);
    return c;
}

}  // namespace km
