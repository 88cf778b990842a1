/*
 * Keeps an outline tree as one flat vector in display order, where each node names its parent by
 * position. Inserting a node therefore renumbers the parent references and the selection behind
 * it. Changes made by the program pass through Melden, which gathers them into one report while
 * updates are held; user input changes the state without that report.
 */
#include "forms/tree_view.h"

#include <cassert>

#include "forms/control_helpers.h"

namespace km {

tTreeView::tTreeView(tKomponente* besitzer) : tSteuerelement(besitzer, tElementart::TreeView) {
    TabStop = true;
}

const tBaumknoten& tTreeView::Knoten(std::int32_t position) const {
    assert(PositionGueltig(position));
    return knoten_[static_cast<std::size_t>(position - 1)];
}

std::int32_t tTreeView::KnotenHinzufuegen(std::int32_t eltern, std::string_view utf8, std::intptr_t daten) {
    if (!PositionGueltig(eltern)) eltern = 0;
    tBaumknoten neu;
    neu.Eltern = eltern;
    neu.Ebene = eltern ? knoten_[static_cast<std::size_t>(eltern - 1)].Ebene + 1 : 1;
    neu.Text = std::string(utf8);
    neu.Daten = daten;
    // The new node goes behind the parent's last descendant. Filled as an outline, the
    // parent lies on the way up from the last node, and that place is the end.
    std::int32_t ziel = Anzahl() + 1;
    bool amEnde = eltern == 0;
    // Climbs from the last node to its root. Meeting the parent on the way means its descendants
    // reach the end, so no scan is needed.
    for (std::int32_t p = Anzahl(); p > 0 && !amEnde; p = knoten_[static_cast<std::size_t>(p - 1)].Eltern)
        amEnde = p == eltern;
    if (!amEnde) {
        // With A, its child B, root C and C's child D at 1 to 4, a new child of A passes B (level
        // 2) and stops at C (level 1): ziel is 3.
        ziel = eltern + 1;
        while (ziel <= Anzahl() && knoten_[static_cast<std::size_t>(ziel - 1)].Ebene > neu.Ebene - 1) ++ziel;
    }
    knoten_.insert(knoten_.begin() + (ziel - 1), std::move(neu));
    // The nodes behind have moved by one, so parent references from ziel on must follow: D's
    // parent C goes from 3 to 4.
    for (std::size_t i = static_cast<std::size_t>(ziel); i < knoten_.size(); ++i)
        if (knoten_[i].Eltern >= ziel) ++knoten_[i].Eltern;
    if (auswahl_ >= ziel) ++auswahl_;
    ++fassung_;
    Melden();
    return ziel;
}

void tTreeView::Leeren() {
    knoten_.clear();
    auswahl_ = 0;
    ++fassung_;
    Melden();
}

void tTreeView::AktualisierungAnhalten() {
    ++angehalten_;
}

void tTreeView::AktualisierungFortsetzen() {
    // Surplus calls are ignored, and a hold without changes ends without a report.
    if (angehalten_ > 0 && --angehalten_ == 0 && ausstehend_) Melden();
}

void tTreeView::Melden() {
    if (angehalten_ > 0) {
        ausstehend_ = true;
        return;
    }
    ausstehend_ = false;
    tSteuerelement::Melden(tAenderung::Inhalt);
}

// Does not raise OnChange, unlike a selection by the user.
void tTreeView::AuswahlSetzen(std::int32_t position) {
    if (!PositionGueltig(position)) position = 0;
    auswahl_ = position;
    for (std::int32_t p = position ? Knoten(position).Eltern : 0; p > 0; p = Knoten(p).Eltern)
        knoten_[static_cast<std::size_t>(p - 1)].Aufgeklappt = true;
    Melden();
}

void tTreeView::AufklappenSetzen(std::int32_t position, bool aufgeklappt) {
    if (!PositionGueltig(position)) return;
    knoten_[static_cast<std::size_t>(position - 1)].Aufgeklappt = aufgeklappt;
    Melden();
}

void tTreeView::AllesAufklappen(bool aufgeklappt) {
    for (tBaumknoten& k : knoten_) k.Aufgeklappt = aufgeklappt;
    Melden();
}

void tTreeView::AuswahlVomBenutzer(std::int32_t position) {
    auswahl_ = PositionGueltig(position) ? position : 0;
    if (OnChange) OnChange(*this);
}

void tTreeView::AufklappenVomBenutzer(std::int32_t position, bool aufgeklappt) {
    if (PositionGueltig(position)) knoten_[static_cast<std::size_t>(position - 1)].Aufgeklappt = aufgeklappt;
}

void tTreeView::BeiDoppelklick() {
    if (OnDblClick) OnDblClick(*this);
}

tTreeView* TreeViewErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                            std::string_view hinweis) {
    auto* c = Erzeugen<tTreeView>(eltern);
    const std::int32_t bezug = eltern ? eltern->ClientHoehe() : 0;
    // y counts up from the parent's lower edge: client height 400, y 10 and h 100 give 290.
    c->GrenzenSetzen(x, bezug - y - h, b, h);
    HinweisSetzen(*c, hinweis);
    c->ElternSetzen(eltern);
    c->SichtbarSetzen(true);
    return c;
}

}  // namespace km
