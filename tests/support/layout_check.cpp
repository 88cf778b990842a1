/*
 * Measures the controls of a form and returns what does not fit as lines of text; an empty list
 * means nothing was found. LayoutPruefen sets the form to one size after another and calls
 * LayoutBefunde for each, which descends through the visible children with KinderPruefen and, when
 * asked, compares accelerators. BeschriftungsBefunde runs the caption check alone at the current
 * size. The helpers append to one list passed down by reference. Text widths and line heights come
 * from the global Fensterschicht and count as zero while it is null.
 */
#include "support/layout_check.h"

#include <algorithm>
#include <cstdlib>

#include "forms/backend.h"
#include "forms/layout_fit.h"

namespace km::test {

namespace {

const char* Artname(tElementart a) {
    switch (a) {
        case tElementart::Eigen: return "Eigen";
        case tElementart::Formular: return "Formular";
        case tElementart::Label: return "Label";
        case tElementart::Button: return "Button";
        case tElementart::BitBtn: return "BitBtn";
        case tElementart::Edit: return "Edit";
        case tElementart::Memo: return "Memo";
        case tElementart::ListBox: return "ListBox";
        case tElementart::ComboBox: return "ComboBox";
        case tElementart::ScrollBar: return "ScrollBar";
        case tElementart::CheckBox: return "CheckBox";
        case tElementart::RadioButton: return "RadioButton";
        case tElementart::GroupBox: return "GroupBox";
        case tElementart::RadioGroup: return "RadioGroup";
        case tElementart::Shape: return "Shape";
        case tElementart::TreeView: return "TreeView";
        case tElementart::Image: return "Image";
    }
    return "?";
}

// Left edge, top edge and size as they stand in a finding: a control at 10,20 that is 100 wide and
// 25 high gives "(10,20 100x25)".
std::string Masse(const tRechteck& r) {
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Breite()) + "x" +
           std::to_string(r.Hoehe()) + ")";
}

tRechteck Grenzen(const tSteuerelement& e) {
    return RechteckAus(e.Links(), e.Oben(), e.Breite(), e.Hoehe());
}

// Shared edges count as inside, so a child may fill its parent's area exactly.
bool Enthalten(const tRechteck& aussen, const tRechteck& innen) {
    return innen.Left >= aussen.Left && innen.Top >= aussen.Top && innen.Right <= aussen.Right &&
           innen.Bottom <= aussen.Bottom;
}

// Without a window layer the result is 0, so the width checks built on it report nothing instead
// of failing.
std::int32_t Textbreite(const tSteuerelement& e, const std::string& text) {
    return Fensterschicht && !text.empty() ? Fensterschicht->TextBreite(e.Schrift(), text) : 0;
}

// The absolute value is taken because a negative height would pass the comparisons below
// unnoticed.
std::int32_t Zeilenhoehe(const tSteuerelement& e) {
    return Fensterschicht ? std::abs(Fensterschicht->TextHoehe(e.Schrift(), "X")) : 0;
}

// The caption by the text metrics alone: its text within the control's width, a line
// of it within its height (a wrapped label: all its lines).
void BeschriftungPruefen(const tSteuerelement& e, std::vector<std::string>& befunde) {
    const std::string name = Steuerelementname(e);
    auto melden = [&](const std::string& was) { befunde.push_back(name + ": " + was); };
    std::vector<std::string> texte;
    switch (e.Art()) {
        case tElementart::Label: {
            const auto& l = static_cast<const tLabel&>(e);
            // When the label does not treat '&' as an accelerator mark, the sign is part of the
            // text and has to count in the measured width.
            const std::string text = l.ShowAccelChar ? SichtbareBeschriftung(e.Beschriftung()) : e.Beschriftung();
            if (text.empty()) return;
            if (l.WordWrap) {
                // A wrapped label is judged by height alone, as its width decides where the lines
                // break: three lines of 16 pixels need 48, so a height of 40 is reported.
                const std::int32_t noetig = UmbrocheneZeilen(e.Schrift(), text, e.Breite()) * Zeilenhoehe(e);
                if (noetig > e.Hoehe())
                    melden("umbrochener Text braucht " + std::to_string(noetig) + " Pixel Höhe, hat " +
                           std::to_string(e.Hoehe()));
                return;
            }
            texte.push_back(text);
            break;
        }
        case tElementart::Button:
        case tElementart::BitBtn:
        case tElementart::CheckBox:
        case tElementart::RadioButton:
        case tElementart::GroupBox: texte.push_back(SichtbareBeschriftung(e.Beschriftung())); break;
        case tElementart::RadioGroup: {
            texte.push_back(SichtbareBeschriftung(e.Beschriftung()));
            // An item has its column's share of the width.
            const auto& g = static_cast<const tRadioGroup&>(e);
            // The lower bound keeps the divisions in the message below from dividing by zero when
            // the group has no column count.
            const std::int32_t spalten = std::clamp(g.Spalten, 1, 9);
            for (const auto& t : g.Eintraege) {
                // The text is scaled up instead of the width being divided: 70 pixels in 3 columns
                // make 210, too much for a group 200 wide. The message divides again and names 70
                // needed and 66 available.
                const std::int32_t b = Textbreite(e, SichtbareBeschriftung(t)) * spalten;
                if (b > e.Breite())
                    melden("Text \"" + SichtbareBeschriftung(t) + "\" braucht " + std::to_string(b / spalten) +
                           " Pixel Breite, hat " + std::to_string(e.Breite() / spalten) + " in einer von " +
                           std::to_string(spalten) + " Spalten");
            }
            break;
        }
        // Other kinds leave here, because the code after the switch calls front() and needs at
        // least one entry in `texte`. An empty caption is still an entry.
        default: return;
    }
    for (const auto& t : texte) {
        const std::int32_t b = Textbreite(e, t);
        if (b > e.Breite())
            melden("Text \"" + t + "\" braucht " + std::to_string(b) + " Pixel Breite, hat " + std::to_string(e.Breite()));
    }
    // One line of the caption is enough to test the height. For a radio group the first entry is
    // its title, so the height that its items need together is not examined here.
    if (!texte.front().empty() && Zeilenhoehe(e) > e.Hoehe())
        melden("Textzeile braucht " + std::to_string(Zeilenhoehe(e)) + " Pixel Höhe, hat " + std::to_string(e.Hoehe()));
}

// Controls are compared by address and in both orders, so a pair may be listed either way round.
// An exception holds for these two controls and not for their children.
bool Erlaubt(const tLayoutpruefung& p, const tSteuerelement* a, const tSteuerelement* b) {
    return std::any_of(p.ErlaubteUeberlappungen.begin(), p.ErlaubteUeberlappungen.end(), [&](const auto& paar) {
        return (paar.first == a && paar.second == b) || (paar.first == b && paar.second == a);
    });
}

// Checks the children of one parent and then, by recursion, theirs. A hidden child is left out
// together with its subtree and cannot overlap anything. Overlaps are sought among siblings, whose
// bounds share one coordinate system; controls under different parents are not compared.
void KinderPruefen(const tSteuerelement& eltern, const tLayoutpruefung& p, std::vector<std::string>& befunde) {
    const tRechteck innen = Innenbereich(eltern);
    const tRechteck client = eltern.ClientRechteck();
    std::vector<const tSteuerelement*> sichtbar;
    for (const tSteuerelement* k : eltern.Kinder())
        if (k->Sichtbar()) sichtbar.push_back(k);
    for (const tSteuerelement* k : sichtbar) {
        const std::string name = Steuerelementname(*k);
        // Aligned children share the whole client area by their alignment.
        const bool platziert = k->Ausrichtung() == tAusrichtung::alNone;
        const tRechteck bereich = platziert ? innen : client;
        if (!Enthalten(bereich, Grenzen(*k)))
            befunde.push_back(name + " " + Masse(Grenzen(*k)) + " liegt nicht in " + Steuerelementname(eltern) + " " +
                              Masse(bereich));
        // Falling short in one direction is enough for a finding, which names both dimensions.
        // This is separate from the caption check below, so one control that is too small can
        // appear twice.
        const tPunkt wunsch = Wunschgroesse(*k);
        if (k->Breite() < wunsch.X || k->Hoehe() < wunsch.Y)
            befunde.push_back(name + " ist " + std::to_string(k->Breite()) + "x" + std::to_string(k->Hoehe()) +
                              ", braucht " + std::to_string(wunsch.X) + "x" + std::to_string(wunsch.Y));
        BeschriftungPruefen(*k, befunde);
        KinderPruefen(*k, p, befunde);
    }
    // Starting at i + 1 meets each pair once and never compares a control with itself: three
    // visible children give the pairs 0-1, 0-2 and 1-2.
    for (std::size_t i = 0; i < sichtbar.size(); ++i)
        for (std::size_t j = i + 1; j < sichtbar.size(); ++j) {
            const tRechteck s = Schnittmenge(Grenzen(*sichtbar[i]), Grenzen(*sichtbar[j]));
            if (s.Leer() || Erlaubt(p, sichtbar[i], sichtbar[j])) continue;
            befunde.push_back(Steuerelementname(*sichtbar[i]) + " und " + Steuerelementname(*sichtbar[j]) +
                              " überlappen " + Masse(s));
        }
}

// The accelerator of a caption: the character after a single '&' ("&&" is a plain '&'),
// ASCII letters in lower case, others as their UTF-8 bytes; empty for none.
std::string Zugriffstaste(const std::string& text) {
    // The bound leaves a character after the '&', so a trailing '&' gives no accelerator. In
    // "A&&B&C" the doubled sign at 1 is skipped as a pair and the '&' at 4 gives "c".
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i + 1]);
        if (c >= 'A' && c <= 'Z') return std::string(1, static_cast<char>(c - 'A' + 'a'));
        // The lead byte tells the length of the UTF-8 sequence: "Ö" starts with 0xC3 and gives 2
        // bytes. Such letters keep their case, so "Ö" and "ö" count as different keys.
        std::size_t laenge = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        return text.substr(i + 1, laenge);
    }
    return {};
}

// Kinds whose caption is searched for an accelerator. For the others, such as an edit field or a
// memo, an '&' in the text claims no key.
bool HatBeschriftungstaste(tElementart a) {
    switch (a) {
        case tElementart::Label:
        case tElementart::Button:
        case tElementart::BitBtn:
        case tElementart::CheckBox:
        case tElementart::RadioButton:
        case tElementart::GroupBox:
        case tElementart::RadioGroup: return true;
        default: return false;
    }
}

// Collects pairs of key and description, parents before their children. A hidden control ends the
// descent, so its children claim no key either.
void TastenSammeln(const tSteuerelement& eltern, std::vector<std::pair<std::string, std::string>>& tasten) {
    for (const tSteuerelement* k : eltern.Kinder()) {
        if (!k->Sichtbar()) continue;
        if (HatBeschriftungstaste(k->Art()))
            if (const std::string c = Zugriffstaste(k->Beschriftung()); !c.empty()) tasten.emplace_back(c, Steuerelementname(*k));
        // The items of a radio group are entries of its list and not child controls, so the
        // recursion would miss their accelerators.
        if (k->Art() == tElementart::RadioGroup)
            for (const std::string& eintrag : static_cast<const tListenelement*>(k)->Eintraege)
                if (const std::string c = Zugriffstaste(eintrag); !c.empty())
                    tasten.emplace_back(c, Steuerelementname(*k) + " \"" + SichtbareBeschriftung(eintrag) + "\"");
        TastenSammeln(*k, tasten);
    }
}

// Alt with a letter must reach one thing of the window: its controls and the titles of
// its menu bar share the letters.
void ZugriffstastenPruefen(const tFormular& f, std::vector<std::string>& befunde) {
    // Menu titles go in first, then the controls, all into one list, so a clash between the two is
    // found like one between two buttons. Entries inside the menus are not collected.
    std::vector<std::pair<std::string, std::string>> tasten;
    if (const tMenuepunkt* menue = f.Menue())
        for (const tMenuepunkt* p : menue->Unterpunkte())
            if (p && p->Sichtbar)
                if (const std::string c = Zugriffstaste(p->Beschriftung); !c.empty())
                    tasten.emplace_back(c, "Menü \"" + SichtbareBeschriftung(p->Beschriftung) + "\"");
    TastenSammeln(f, tasten);
    // Each clashing pair gives its own finding: three controls on the same letter are reported
    // three times.
    for (std::size_t i = 0; i < tasten.size(); ++i)
        for (std::size_t j = i + 1; j < tasten.size(); ++j)
            if (tasten[i].first == tasten[j].first)
                befunde.push_back("Zugriffstaste " + tasten[i].first + " doppelt: " + tasten[i].second +
                                  " und " + tasten[j].second);
}

}  // namespace

// The name wins over the caption, which serves unnamed controls: `Button Ok` for a name, `Button
// "Ok"` for a caption. With neither, the kind stands alone.
std::string Steuerelementname(const tSteuerelement& e) {
    std::string s = Artname(e.Art());
    if (!e.Name.empty()) return s + " " + e.Name;
    const std::string text = SichtbareBeschriftung(e.Beschriftung());
    if (!text.empty()) s += " \"" + text + "\"";
    return s;
}

namespace {
// Starts below the control it is given, so the form's own caption is not measured.
void BeschriftungenDerKinder(const tSteuerelement& eltern, std::vector<std::string>& befunde) {
    for (const tSteuerelement* k : eltern.Kinder()) {
        if (!k->Sichtbar()) continue;
        BeschriftungPruefen(*k, befunde);
        BeschriftungenDerKinder(*k, befunde);
    }
}
}  // namespace

std::vector<std::string> BeschriftungsBefunde(const tFormular& f) {
    std::vector<std::string> befunde;
    BeschriftungenDerKinder(f, befunde);
    return befunde;
}

// Examines the form at the size it has now and does not resize it. A form without children needs
// no minimum size.
std::vector<std::string> LayoutBefunde(const tFormular& f, const tLayoutpruefung& p) {
    std::vector<std::string> befunde;
    const tPunkt m = f.Mindestgroesse();
    if (!f.Kinder().empty() && (m.X <= 0 || m.Y <= 0)) befunde.push_back("das Formular hat keine Mindestgröße");
    KinderPruefen(f, p, befunde);
    if (p.ZugriffstastenPruefen) ZugriffstastenPruefen(f, befunde);
    return befunde;
}

std::vector<std::string> LayoutPruefen(tFormular& f, const tLayoutpruefung& p) {
    std::vector<tPunkt> groessen = p.Groessen;
    if (groessen.empty()) {
        const tPunkt m = f.Mindestgroesse();
        groessen.push_back(m);
        // The second size shows how the layout grows: twice the minimum, but at least 800x600. A
        // minimum of 300x350 gives 800x700.
        groessen.push_back({std::max(2 * m.X, 800), std::max(2 * m.Y, 600)});
    }
    const tRechteck vorher = Grenzen(f);
    std::vector<std::string> alle;
    for (const tPunkt g : groessen) {
        f.GrenzenSetzen(f.Links(), f.Oben(), g.X, g.Y);
        // The size is read back from the form, so a finding names the size that was examined even
        // if the form did not take the requested one.
        const std::string groesse = std::to_string(f.Breite()) + "x" + std::to_string(f.Hoehe()) + ": ";
        for (const auto& b : LayoutBefunde(f, p)) alle.push_back(groesse + b);
    }
    // Puts the form back to the bounds saved before the loop, so that the caller can go on using
    // it.
    f.GrenzenSetzen(vorher.Left, vorher.Top, vorher.Breite(), vorher.Hoehe());
    return alle;
}

}  // namespace km::test
