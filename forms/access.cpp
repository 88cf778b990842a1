#include "forms/access.h"

namespace km {

namespace {

bool NimmtEingabe(tElementart art) {
    switch (art) {
        case tElementart::Eigen:
        case tElementart::Button:
        case tElementart::BitBtn:
        case tElementart::Edit:
        case tElementart::Memo:
        case tElementart::ListBox:
        case tElementart::ComboBox:
        case tElementart::CheckBox:
        case tElementart::RadioButton:
        case tElementart::RadioGroup:
        case tElementart::TreeView: return true;
        default: return false;
    }
}

// Controls whose caption names them; the others are named by a label.
bool HatEigeneBeschriftung(tElementart art) {
    switch (art) {
        case tElementart::Formular:
        case tElementart::Label:
        case tElementart::Button:
        case tElementart::BitBtn:
        case tElementart::CheckBox:
        case tElementart::RadioButton:
        case tElementart::GroupBox:
        case tElementart::RadioGroup:
        case tElementart::Image: return true;
        default: return false;
    }
}

}  // namespace

std::string OhneKuerzel(std::string_view utf8) {
    std::string s;
    s.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '&') {
            s += utf8[i];
            continue;
        }
        if (i + 1 < utf8.size() && utf8[i + 1] == '&') {
            s += '&';
            ++i;
        }
    }
    return s;
}

tSteuerelement* LabelPartner(const tSteuerelement& label) {
    // A label that shows '&' as it is (a message text) names no field.
    if (label.Art() != tElementart::Label || !label.Eltern() || !static_cast<const tLabel&>(label).ShowAccelChar)
        return nullptr;
    const auto& geschwister = label.Eltern()->Kinder();
    bool dahinter = false;
    for (tSteuerelement* k : geschwister) {
        if (k == &label) {
            dahinter = true;
            continue;
        }
        if (!dahinter) continue;
        if (NimmtEingabe(k->Art())) return k;
        // A further label or a box with a title of its own names what follows it.
        if (k->Art() == tElementart::Label || k->Art() == tElementart::GroupBox) return nullptr;
    }
    return nullptr;
}

tSteuerelement* LabelVor(const tSteuerelement& element) {
    if (!element.Eltern() || !NimmtEingabe(element.Art())) return nullptr;
    tSteuerelement* vorher = nullptr;
    for (tSteuerelement* k : element.Eltern()->Kinder()) {
        if (k == &element) break;
        if (k->Art() == tElementart::Label) vorher = k;
    }
    return vorher && LabelPartner(*vorher) == &element ? vorher : nullptr;
}

std::string ZugangsName(const tSteuerelement& element) {
    if (HatEigeneBeschriftung(element.Art()))
        return element.Art() == tElementart::Label && !static_cast<const tLabel&>(element).ShowAccelChar
                   ? element.Beschriftung()
                   : OhneKuerzel(element.Beschriftung());
    if (const tSteuerelement* label = LabelVor(element)) return ZugangsName(*label);
    // A tree or a list shows no caption: it may carry the name itself.
    if (element.Art() == tElementart::TreeView || element.Art() == tElementart::ListBox)
        return OhneKuerzel(element.Beschriftung());
    // An edit's caption is its text: it names nothing.
    if (element.Art() == tElementart::Eigen) {
        if (!element.Beschriftung().empty()) return OhneKuerzel(element.Beschriftung());
        for (const tSteuerelement* e = element.Eltern(); e; e = e->Eltern())
            if (e->Art() == tElementart::Formular) return OhneKuerzel(e->Beschriftung());
    }
    return {};
}

}  // namespace km
