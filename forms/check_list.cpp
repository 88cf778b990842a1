/*
 * Keeps a list box's check marks and enabled states in two vectors parallel to Eintraege, indexed
 * by line. Since Eintraege can be changed without them, methods that use the vectors call
 * Angleichen first; after that a range check against Anzahl covers all three. Mouse and space bar
 * changes meet in MarkierungVomBenutzer, the one place that raises OnStateChanged.
 */
#include "forms/check_list.h"

#include "forms/control_helpers.h"
#include "forms/keys.h"

namespace km {

void tCheckListBox::Angleichen() const {
    // Entries may have been filled directly; marks follow their count.
    markiert_.resize(Eintraege.size(), false);
    aktiviert_.resize(Eintraege.size(), true);
}

// Aligning has to come before the append. With two entries put straight into Eintraege and no
// marks yet, the pushed mark would otherwise land at index 0 instead of 2.
std::int32_t tCheckListBox::EintragHinzufuegen(std::string_view utf8, bool markiert) {
    Angleichen();
    Eintraege.emplace_back(utf8);
    markiert_.push_back(markiert);
    aktiviert_.push_back(true);
    Geaendert();
    return Anzahl() - 1;
}

void tCheckListBox::Leeren() {
    Eintraege.clear();
    markiert_.clear();
    aktiviert_.clear();
    ItemIndex = -1;
    Geaendert();
}

bool tCheckListBox::Markiert(std::int32_t index) const {
    Angleichen();
    return index >= 0 && index < Anzahl() && markiert_[static_cast<std::size_t>(index)];
}

void tCheckListBox::MarkiertSetzen(std::int32_t index, bool markiert) {
    Angleichen();
    if (index < 0 || index >= Anzahl() || markiert_[static_cast<std::size_t>(index)] == markiert) return;
    markiert_[static_cast<std::size_t>(index)] = markiert;
    Geaendert();
}

bool tCheckListBox::EintragAktiviert(std::int32_t index) const {
    Angleichen();
    return index < 0 || index >= Anzahl() || aktiviert_[static_cast<std::size_t>(index)];
}

void tCheckListBox::EintragAktiviertSetzen(std::int32_t index, bool aktiviert) {
    Angleichen();
    if (index < 0 || index >= Anzahl() || aktiviert_[static_cast<std::size_t>(index)] == aktiviert) return;
    aktiviert_[static_cast<std::size_t>(index)] = aktiviert;
    Geaendert();
}

void tCheckListBox::MarkierungVomBenutzer(std::int32_t index, bool markiert) {
    Angleichen();
    if (index < 0 || index >= Anzahl() || !Aktiviert()) return;
    const auto i = static_cast<std::size_t>(index);
    // A refused change still triggers Geaendert, so a native check mark that has already flipped
    // is set back to the stored one.
    if (!aktiviert_[i]) {
        // The native side may have drawn the change already: show the mark as it is.
        Geaendert();
        return;
    }
    if (markiert_[i] == markiert) return;
    markiert_[i] = markiert;
    ItemIndex = index;
    Geaendert();
    if (OnStateChanged) OnStateChanged(*this, index);
}

void tCheckListBox::BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) {
    // Space combined with a shift state, or without a current line, goes on to the list box. On a
    // disabled line it is used up here although no mark changes.
    if (taste == VK_SPACE && umschalt == 0 && ItemIndex >= 0 && ItemIndex < Anzahl()) {
        MarkierungVomBenutzer(ItemIndex, !Markiert(ItemIndex));
        return;
    }
    tListBox::BeiTasteNieder(taste, umschalt);
}

tCheckListBox* CheckListBoxErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b,
                                    std::int32_t h, std::string_view hinweis) {
    auto* c = Erzeugen<tCheckListBox>(eltern);
    // The parent must be set before the position, because LageVonUntenSetzen reads the parent's
    // client height and only beeps for a control without one.
    c->ElternSetzen(eltern);
    LageVonUntenSetzen(*c, x, y, b, h);
    HinweisSetzen(*c, hinweis);
    c->SichtbarSetzen(true);
    return c;
}

}  // namespace km
