/*
 * Adapts a window designed for one fixed character width and line height to the font its controls
 * really use. FormularEinpassen runs once for each form: it takes a scale from the font, scales
 * the form and lets Einpassen work down through the nested containers, where controls grow to fit
 * their texts, push later ones aside and enlarge their container in turn. Measurements come from
 * the global Fensterschicht, or from the design's fixed measures when it is null. The same text
 * measures serve as the window layer's own basic sizes, and the last functions place finished
 * windows on the screen.
 */
#include "forms/layout_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "forms/backend.h"

namespace km {

namespace {

// Upper and lower case alike, so the average covers narrow and wide letters; SchriftSkala divides
// by the length of this text.
constexpr std::string_view Buchstaben = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Counts every byte except UTF-8 continuation bytes (10xxxxxx): "Größe" has 7 bytes but gives 5.
std::int32_t Zeichenzahl(std::string_view utf8) {
    std::int32_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Width in pixels from the window layer; without one, each character counts as
// EntwurfZeichenbreite.
std::int32_t Textbreite(const tSchrift& s, std::string_view utf8) {
    if (utf8.empty()) return 0;
    return Fensterschicht ? Fensterschicht->TextBreite(s, utf8) : Zeichenzahl(utf8) * EntwurfZeichenbreite;
}

// The sign is dropped, as callers use the result as a distance.
std::int32_t Zeilenhoehe(const tSchrift& s) {
    return std::abs(Fensterschicht ? Fensterschicht->TextHoehe(s, "X") : EntwurfZeilenhoehe);
}

// Rounds halves away from zero (2.5 gives 3), where a plain cast would cut off and lose a pixel
// here and there.
std::int32_t Runden(double v) {
    return static_cast<std::int32_t>(std::lround(v));
}

bool IstGruppe(const tSteuerelement& e) {
    return e.Art() == tElementart::GroupBox || e.Art() == tElementart::RadioGroup;
}

// Aligned controls follow the edges of their container, so only those without an alignment are
// scaled and moved here.
bool Platziert(const tSteuerelement& e) {
    return e.Ausrichtung() == tAusrichtung::alNone;
}

bool HatPlatzierteKinder(const tSteuerelement& e) {
    return std::any_of(e.Kinder().begin(), e.Kinder().end(), [](const tSteuerelement* k) { return Platziert(*k); });
}

// One placed child during the fit: where the scaled design put it, and where it ends.
struct tPlatz {
    tSteuerelement* Element = nullptr;
    std::int32_t L0 = 0, T0 = 0, B0 = 0, H0 = 0;  // scaled design
    std::int32_t L = 0, T = 0, B = 0, H = 0;      // fitted
};

// Moves the places along one axis: a place lying wholly beyond another (in the scaled
// design) keeps at least the smaller of its old gap and the usual gap to it. `anfang`
// and `mass` pick the axis.
template <class Anfang0, class Mass0, class Anfang, class Mass>
void Schieben(std::vector<tPlatz>& plaetze, std::int32_t ueblicherAbstand, Anfang0 anfang0, Mass0 mass0,
              Anfang anfang, Mass mass) {
    // Pointers are sorted instead of the places, so `plaetze` keeps the order of the children; it
    // must not grow while they are in use.
    std::vector<tPlatz*> ordnung;
    for (auto& p : plaetze) ordnung.push_back(&p);
    std::stable_sort(ordnung.begin(), ordnung.end(),
                     [&](const tPlatz* a, const tPlatz* b) { return anfang0(*a) < anfang0(*b); });
    // Only one axis is looked at. A control that grows therefore pushes everything beyond it, in
    // other rows too, which keeps columns in line.
    for (std::size_t i = 0; i < ordnung.size(); ++i) {
        tPlatz& b = *ordnung[i];
        // Starting from 0 means that a place never moves ahead of its scaled design position.
        std::int32_t verschiebung = 0;
        // Everything wholly before b in the design comes earlier in the order, and has
        // its fitted place already.
        for (std::size_t j = 0; j < i; ++j) {
            tPlatz& a = *ordnung[j];
            const std::int32_t ende0 = anfang0(a) + mass0(a);
            if (ende0 > anfang0(b)) continue;
            const std::int32_t abstand = std::min(anfang0(b) - ende0, ueblicherAbstand);
            // With a at 10, design width 50, fitted width 80, and b at 70, the gap is 10 and the
            // shift 10 + 80 + 10 - 70 = 30, so b goes to 100. Had b stood at 100 already, the
            // shift would be 0: spare room absorbs the growth.
            verschiebung = std::max(verschiebung, anfang(a) + mass(a) + abstand - anfang0(b));
        }
        anfang(b) = anfang0(b) + verschiebung;
    }
}

// Lays out the placed children of a container whose own size is set already (scaled),
// and grows the container to hold them and to what it needs itself.
void Einpassen(tSteuerelement& behaelter, const tSkala& s) {
    // Read after the container got its scaled size, since the inner area depends on it.
    const tRechteck innen = Innenbereich(behaelter);
    const std::int32_t rechterRand = std::max(0, behaelter.Breite() - innen.Right);
    const std::int32_t untererRand = std::max(0, behaelter.Hoehe() - innen.Bottom);

    std::vector<tPlatz> plaetze;
    // A copy: growing a child may reorder nothing, but the list is the container's.
    const std::vector<tSteuerelement*> kinder = behaelter.Kinder();
    for (tSteuerelement* k : kinder) {
        if (!Platziert(*k)) continue;
        tPlatz p;
        p.Element = k;
        // The child still holds its design position, counted from the inner area. The bounds set
        // below replace it, so a second run would scale it twice.
        p.L0 = innen.Left + Runden(k->Links() * s.X);
        p.T0 = innen.Top + Runden(k->Oben() * s.Y);
        p.B0 = Runden(k->Breite() * s.X);
        p.H0 = Runden(k->Hoehe() * s.Y);
        // The scaled size must be set before the two steps below: the nested Einpassen expects it
        // of its container, and a wrapping label computes its height from its width.
        k->GrenzenSetzen(p.L0, p.T0, p.B0, p.H0);
        if (HatPlatzierteKinder(*k)) Einpassen(*k, s);
        const tPunkt wunsch = Wunschgroesse(*k);
        // A wish can only enlarge. An axis with the wish 0 keeps the size it has.
        p.B = std::max(k->Breite(), wunsch.X);
        p.H = std::max(k->Hoehe(), wunsch.Y);
        plaetze.push_back(p);
    }
    if (plaetze.empty()) return;

    // First the horizontal axis, then the vertical one, each on its own. Who lies beyond whom is
    // decided by the scaled design sizes, the shift by the fitted ones.
    Schieben(
        plaetze, Runden(10 * s.X), [](const tPlatz& p) { return p.L0; }, [](const tPlatz& p) { return p.B0; },
        [](tPlatz& p) -> std::int32_t& { return p.L; }, [](const tPlatz& p) { return p.B; });
    Schieben(
        plaetze, Runden(10 * s.Y), [](const tPlatz& p) { return p.T0; }, [](const tPlatz& p) { return p.H0; },
        [](tPlatz& p) -> std::int32_t& { return p.T; }, [](const tPlatz& p) { return p.H; });

    std::int32_t ende0X = 0, ende0Y = 0, endeX = 0, endeY = 0;
    for (const tPlatz& p : plaetze) {
        p.Element->GrenzenSetzen(p.L, p.T, p.B, p.H);
        ende0X = std::max(ende0X, p.L0 + p.B0);
        ende0Y = std::max(ende0Y, p.T0 + p.H0);
        endeX = std::max(endeX, p.L + p.B);
        endeY = std::max(endeY, p.T + p.H);
    }
    // The design's margin stays, and the frame is never covered.
    const std::int32_t randX = std::max(rechterRand, behaelter.Breite() - ende0X);
    const std::int32_t randY = std::max(untererRand, behaelter.Hoehe() - ende0Y);
    const tPunkt wunsch = Wunschgroesse(behaelter);
    // A container 200 wide whose children ended at 180 keeps a margin of 20; if they now end at
    // 210, it becomes 230 wide. It never shrinks.
    const std::int32_t breite = std::max({behaelter.Breite(), endeX + randX, wunsch.X});
    const std::int32_t hoehe = std::max({behaelter.Hoehe(), endeY + randY, wunsch.Y});
    behaelter.GrenzenSetzen(behaelter.Links(), behaelter.Oben(), breite, hoehe);
}

// What the aligned children of a control need: bars at the edges keep their
// thickness, a child filling the rest what its own aligned children need.
tPunkt AusgerichteterBedarf(const tSteuerelement& e) {
    // Bars on the same axis add up, while several filling children share one area, so the largest
    // counts. Bars of 30 and 20 at top and bottom, one of 100 at the left and a filling child
    // needing 200 by 50 give 300 by 100.
    std::int32_t x = 0, y = 0;
    tPunkt fuellung{0, 0};
    for (const tSteuerelement* k : e.Kinder()) {
        switch (k->Ausrichtung()) {
            case tAusrichtung::alTop:
            case tAusrichtung::alBottom: y += k->Hoehe(); break;
            case tAusrichtung::alLeft:
            case tAusrichtung::alRight: x += k->Breite(); break;
            case tAusrichtung::alClient: {
                const tPunkt b = AusgerichteterBedarf(*k);
                fuellung.X = std::max(fuellung.X, b.X);
                fuellung.Y = std::max(fuellung.Y, b.Y);
                break;
            }
            case tAusrichtung::alNone: break;
        }
    }
    return {x + fuellung.X, y + fuellung.Y};
}

// The controls' font sets a form's scale: the form's own may differ (the layer gives
// every control its own font).
const tSchrift& Skalenschrift(const tFormular& f) {
    // The first placed child speaks for all of them; a form without one falls back on its own
    // font.
    for (const tSteuerelement* k : f.Kinder())
        if (Platziert(*k)) return k->Schrift();
    return f.Schrift();
}

}  // namespace

// Width and height are scaled independently: a font twice as wide as EntwurfZeichenbreite gives X
// = 2 whatever its height. A measure of 0 leaves that factor at its default.
tSkala SchriftSkala(const tSchrift& schrift) {
    if (!Fensterschicht) return {};
    const double breite = static_cast<double>(Textbreite(schrift, Buchstaben)) / static_cast<double>(Buchstaben.size());
    const double hoehe = Zeilenhoehe(schrift);
    tSkala s;
    if (breite > 0) s.X = breite / EntwurfZeichenbreite;
    if (hoehe > 0) s.Y = hoehe / EntwurfZeilenhoehe;
    return s;
}

// Drops accelerator marks as they vanish on screen: "&Save && Exit" becomes "Save & Exit". A
// single '&' at the end is dropped as well.
std::string SichtbareBeschriftung(std::string_view utf8) {
    std::string s;
    s.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '&') {
            if (i + 1 < utf8.size() && utf8[i + 1] == '&') {
                s += '&';
                ++i;
            }
            continue;
        }
        s += utf8[i];
    }
    return s;
}

// Fills lines word by word, as a wrapping label does. Five characters wide, "ab cdefghi" takes 3
// lines: "ab", "cdefg" and "hi". An empty text counts as 1 line, and a line break at the end adds
// an empty one.
std::int32_t UmbrocheneZeilen(const tSchrift& s, std::string_view text, std::int32_t breite) {
    std::int32_t zeilen = 0;
    std::size_t p = 0;
    while (true) {
        const std::size_t absatzende = std::min(text.find('\n', p), text.size());
        const std::string_view absatz = text.substr(p, absatzende - p);
        ++zeilen;
        std::string zeile;
        std::size_t i = 0;
        // The `<=` lets an empty paragraph pass once with an empty word; after the last word i is
        // size + 1 and the loop ends.
        while (i <= absatz.size()) {
            const std::size_t wortende = std::min(absatz.find(' ', i), absatz.size());
            const std::string_view wort = absatz.substr(i, wortende - i);
            i = wortende + 1;
            std::string probe = zeile.empty() ? std::string(wort) : zeile + " " + std::string(wort);
            if (Textbreite(s, probe) <= breite) {
                zeile = std::move(probe);
                continue;
            }
            if (!zeile.empty()) {
                ++zeilen;
                zeile.clear();
            }
            // The word starts on a fresh line and is broken inside only where it is wider than
            // that line.
            for (std::size_t k = 0; k < wort.size(); ++k) {
                std::string mit = zeile + wort[k];
                // A character's continuation bytes stay with it.
                const bool folgebyte = (static_cast<unsigned char>(wort[k]) & 0xC0) == 0x80;
                // A line takes at least one character even if that is too wide, so the count stays
                // finite at width 0.
                if (!folgebyte && !zeile.empty() && Textbreite(s, mit) > breite) {
                    ++zeilen;
                    zeile = std::string(1, wort[k]);
                } else {
                    zeile = std::move(mit);
                }
            }
        }
        if (absatzende >= text.size()) break;
        p = absatzende + 1;
    }
    return std::max(zeilen, 1);
}

// Sizes are built from the line height h, so they follow the font. With h = 16 and a text 50 wide,
// a button wants 82 by 24 and a check box 74 by 16.
tPunkt WunschgroesseAusTextmassen(const tSteuerelement& e) {
    const tSchrift& schrift = e.Schrift();
    const std::int32_t h = Zeilenhoehe(schrift);
    const std::string text = SichtbareBeschriftung(e.Beschriftung());
    const std::int32_t b = Textbreite(schrift, text);
    switch (e.Art()) {
        case tElementart::Label: {
            const auto& l = static_cast<const tLabel&>(e);
            // Without accelerators a '&' is shown as it stands, so the raw caption is measured.
            const std::string& gezeigt = l.ShowAccelChar ? text : e.Beschriftung();
            if (gezeigt.empty()) return {0, 0};
            // Width 0 states no wish: the label keeps its width and asks only for the height its
            // lines take there.
            if (l.WordWrap) return {0, h * UmbrocheneZeilen(schrift, gezeigt, e.Breite())};
            return {Textbreite(schrift, gezeigt), h};
        }
        case tElementart::Button:
        case tElementart::BitBtn: return {b + 2 * h, h + h / 2};
        case tElementart::CheckBox:
        case tElementart::RadioButton: return {h + h / 2 + b, h};
        case tElementart::GroupBox: return {b + 2 * h, 2 * h};
        case tElementart::RadioGroup: {
            // Items one a line below the title, each with its round box, filling the
            // group's columns from top to bottom.
            const auto& g = static_cast<const tRadioGroup&>(e);
            std::int32_t eintrag = 0;
            for (const auto& t : g.Eintraege) eintrag = std::max(eintrag, Textbreite(schrift, SichtbareBeschriftung(t)));
            // At least 1, as the next lines divide by it.
            const std::int32_t spalten = std::clamp(g.Spalten, 1, 9);
            const std::int32_t anzahl = static_cast<std::int32_t>(g.Eintraege.size());
            // Rounds up: 7 items in 3 columns take 3 rows.
            const std::int32_t zeilen = (anzahl + spalten - 1) / spalten;
            // With h = 16, a title 40 wide, items up to 60 wide and 5 of them in 2 columns: width
            // 16 + 2 * 84 = 184, height 20 + 3 * 20 + 8 = 88.
            return {std::max(b + 2 * h, h + spalten * (h + h / 2 + eintrag)), h + 4 + zeilen * (h + 4) + h / 2};
        }
        case tElementart::Edit:
        case tElementart::ComboBox: return {0, h + 6};
        default: return {0, 0};
    }
}

// A group keeps its title line and half a line at the other edges free: at h = 16, 200 by 100
// leaves 8, 20, 192, 92. In a group too small for that, the maxima keep right and bottom from
// falling before left and top.
tRechteck InnenbereichAusTextmassen(const tSteuerelement& e) {
    if (!IstGruppe(e)) return e.ClientRechteck();
    const std::int32_t h = Zeilenhoehe(e.Schrift());
    return {h / 2, h + 4, std::max(h / 2, e.Breite() - h / 2), std::max(h + 4, e.Hoehe() - h / 2)};
}

// Goes to the text measures directly; the free function of the same name would lead back here
// through Fensterschicht.
tPunkt tFensterschicht::Wunschgroesse(const tSteuerelement& element) {
    return WunschgroesseAusTextmassen(element);
}

tRechteck tFensterschicht::Innenbereich(const tSteuerelement& element) {
    return InnenbereichAusTextmassen(element);
}

// As wide as the widest entry and as high as all lines together; an empty list gives 0 by 0.
tPunkt tFensterschicht::Listengroesse(const tListenelement& liste) {
    tPunkt g{0, 0};
    for (const std::string& e : liste.Eintraege) g.X = std::max(g.X, TextBreite(liste.Schrift(), e));
    g.Y = TextHoehe(liste.Schrift(), "Wg") * static_cast<std::int32_t>(liste.Eintraege.size());
    return g;
}

tPunkt Wunschgroesse(const tSteuerelement& element) {
    return Fensterschicht ? Fensterschicht->Wunschgroesse(element) : WunschgroesseAusTextmassen(element);
}

tRechteck Innenbereich(const tSteuerelement& element) {
    return Fensterschicht ? Fensterschicht->Innenbereich(element) : InnenbereichAusTextmassen(element);
}

// Until the form has been fitted its controls have design sizes, so the default scale applies.
tSkala Formskala(const tFormular& f) {
    return f.Eingepasst ? SchriftSkala(Skalenschrift(f)) : tSkala{};
}

void FormularEinpassen(tFormular& f) {
    if (f.Eingepasst) return;
    // Set before the work, so that a call arriving while sizes change returns at once.
    f.Eingepasst = true;
    // A window that lays out its controls for any size names its own minimum; the
    // controls' extent at this moment is only its first size.
    const tPunkt vorgegeben = f.Mindestgroesse();
    const bool eigenesMindestmass = vorgegeben.X > 0 || vorgegeben.Y > 0;
    if (Fensterschicht && HatPlatzierteKinder(f)) {
        const tSkala s = SchriftSkala(Skalenschrift(f));
        f.GrenzenSetzen(f.Links(), f.Oben(), Runden(f.Breite() * s.X), Runden(f.Hoehe() * s.Y));
        Einpassen(f, s);
        if (eigenesMindestmass) {
            // Tried at that minimum: a window that lays its controls out anew keeps
            // them inside; one that does not needs the room its controls take there.
            const tPunkt skaliert{Runden(vorgegeben.X * s.X), Runden(vorgegeben.Y * s.Y)};
            // Kept because the trial below overwrites the form's size, which is restored
            // afterwards.
            const std::int32_t breite = f.Breite(), hoehe = f.Hoehe();
            f.MindestgroesseSetzen({0, 0});
            f.GrenzenSetzen(f.Links(), f.Oben(), skaliert.X, skaliert.Y);
            // Measured while the form has the trial size, so it shows what the controls take up
            // there.
            const tPunkt bedarf = MindestgroesseErmitteln(f);
            f.GrenzenSetzen(f.Links(), f.Oben(), breite, hoehe);
            f.MindestgroesseSetzen({std::max(skaliert.X, bedarf.X), std::max(skaliert.Y, bedarf.Y)});
            return;
        }
    }
    // A minimum the form names itself stays as it is when there was nothing to scale.
    if (!eigenesMindestmass) f.MindestgroesseSetzen(MindestgroesseErmitteln(f));
}

// With controls from 10 to 190 the width is 200 in a form 220 wide, but 195 in one 195 wide, where
// only 5 are left at the right. Hidden placed controls do not count.
tPunkt MindestgroesseErmitteln(const tFormular& f) {
    std::int32_t endeX = 0, endeY = 0;
    // -1 means that no visible placed control has been met yet.
    std::int32_t linkerRand = -1, obererRand = -1;
    for (const tSteuerelement* k : f.Kinder()) {
        if (!Platziert(*k) || !k->Sichtbar()) continue;
        endeX = std::max(endeX, k->Links() + k->Breite());
        endeY = std::max(endeY, k->Oben() + k->Hoehe());
        linkerRand = linkerRand < 0 ? k->Links() : std::min(linkerRand, k->Links());
        obererRand = obererRand < 0 ? k->Oben() : std::min(obererRand, k->Oben());
    }
    tPunkt m{0, 0};
    if (linkerRand >= 0) {
        // The right and bottom margins mirror the left and top ones, as far as the
        // form's present size has them.
        m.X = endeX + std::max(0, std::min(linkerRand, f.Breite() - endeX));
        m.Y = endeY + std::max(0, std::min(obererRand, f.Hoehe() - endeY));
    }
    const tPunkt ausgerichtet = AusgerichteterBedarf(f);
    // The larger need wins on each axis; placed and aligned controls are not added up.
    return {std::max(m.X, ausgerichtet.X), std::max(m.Y, ausgerichtet.Y)};
}

// Centres first and then pulls the window onto the screen. The limit 0 is applied last, so a
// window larger than the screen starts at its top left corner and runs over at the right and
// bottom.
tPunkt ZentriertUeber(const tRechteck& besitzer, tPunkt groesse, tPunkt bildschirm) {
    std::int32_t x = besitzer.Left + (besitzer.Breite() - groesse.X) / 2;
    std::int32_t y = besitzer.Top + (besitzer.Hoehe() - groesse.Y) / 2;
    x = std::max(0, std::min(x, bildschirm.X - groesse.X));
    y = std::max(0, std::min(y, bildschirm.Y - groesse.Y));
    return {x, y};
}

tRechteck AufDenSchirmGelegt(const tRechteck& client, const tRechteck& rahmen, const tRechteck& bereich,
                             tPunkt mindestgroesse, bool verkleinern) {
    // `rahmen` holds the frame's thickness at each side, not a position. These limits are for the
    // client area, so that the frame around it still fits into `bereich`.
    const std::int32_t links = bereich.Left + rahmen.Left, oben = bereich.Top + rahmen.Top;
    const std::int32_t rechts = bereich.Right - rahmen.Right, unten = bereich.Bottom - rahmen.Bottom;
    std::int32_t breite = client.Breite(), hoehe = client.Hoehe();
    if (verkleinern) {
        // Shrinks to the room there is, but not below the minimum, and never enlarges: 800 wide
        // with room for 600 and a minimum of 700 gives 700, while 500 stays 500.
        breite = std::max(std::min(breite, rechts - links), std::min(breite, mindestgroesse.X));
        hoehe = std::max(std::min(hoehe, unten - oben), std::min(hoehe, mindestgroesse.Y));
    }
    // The left and top limits win when the window is too large, so its beginning stays visible.
    const std::int32_t x = std::max(links, std::min(client.Left, rechts - breite));
    const std::int32_t y = std::max(oben, std::min(client.Top, unten - hoehe));
    return RechteckAus(x, y, breite, hoehe);
}

}  // namespace km
