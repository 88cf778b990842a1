// The outline tree control: nodes kept in display order and addressed by their
// position (1 for the first), each with its level, text, a payload for its owner and
// whether it is expanded. A tree is filled like an outline, node after node; a node
// becomes the last child of a node above it or a root. The user selects, expands,
// collapses and double-clicks nodes through the native side (mouse or keyboard); a
// selection or a double click raises the handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/controls.h"

namespace km {

struct tBaumknoten {
    std::int32_t Ebene = 1;   // 1 for a root
    std::int32_t Eltern = 0;  // position of the parent node, 0 for a root
    std::string Text;         // UTF-8
    std::intptr_t Daten = 0;  // the owner's payload
    bool Aufgeklappt = false;
};

class tTreeView : public tSteuerelement {
  public:
    explicit tTreeView(tKomponente* besitzer);

    std::int32_t Anzahl() const { return static_cast<std::int32_t>(knoten_.size()); }
    // The node at the position (1 .. Anzahl); an invalid position is a programming error.
    const tBaumknoten& Knoten(std::int32_t position) const;
    bool PositionGueltig(std::int32_t position) const { return position >= 1 && position <= Anzahl(); }

    // Adds a node as the last child of the node at `eltern` (0: as the last root) and
    // returns its position; an invalid parent makes it a root.
    std::int32_t KnotenHinzufuegen(std::int32_t eltern, std::string_view utf8, std::intptr_t daten = 0);
    void Leeren();
    // While the filling holds the tree, its native side is not told of every node;
    // the last Fortsetzen tells it once. Calls nest.
    void AktualisierungAnhalten();
    void AktualisierungFortsetzen();

    // The selected node's position, 0 for none. Setting it expands the nodes above it.
    std::int32_t Auswahl() const { return auswahl_; }
    void AuswahlSetzen(std::int32_t position);
    void AufklappenSetzen(std::int32_t position, bool aufgeklappt);
    void AllesAufklappen(bool aufgeklappt);

    // Raised when the user selects a node, and when he double-clicks one.
    std::function<void(tTreeView&)> OnChange;
    std::function<void(tTreeView&)> OnDblClick;

    // The node set changed (the native side rebuilds then; selection and expansion
    // alone it follows in place).
    std::uint64_t Fassung() const { return fassung_; }

    // Input reported by the native side.
    void AuswahlVomBenutzer(std::int32_t position);
    void AufklappenVomBenutzer(std::int32_t position, bool aufgeklappt);
    void BeiDoppelklick() override;

  private:
    void Melden();
    std::vector<tBaumknoten> knoten_;
    std::int32_t auswahl_ = 0;
    std::int32_t angehalten_ = 0;
    bool ausstehend_ = false;
    std::uint64_t fassung_ = 0;
};

tTreeView* TreeViewErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                            std::string_view hinweis);

}  // namespace km
