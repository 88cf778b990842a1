/*
 * Places dialog elements relative to each other and works out sizes for pictures and pages.
 * Element positions are first turned into rectangles whose vertical axis runs downwards, and the
 * distance and direction searches compare those. The searches return pointers into the document's
 * own element list, or null. The fields found by type are also marked in the document, while the
 * arrow-key search changes nothing.
 */
#include "dialogs/window/element_geometry.h"

#include <cmath>

namespace km {

// Unten counts upwards, so the sign is turned: Unten 100 with Hoehe 20 gives Oben -120 and a lower
// edge at -100.
tElementrechteck ElementRechteck(const tDialogelement& e) {
    return {e.Eig.Links, -(e.Eig.Unten + e.Eig.Hoehe), e.Eig.Breite, e.Eig.Hoehe};
}

namespace {
// Edges that merely touch count as overlapping.
bool WaagrechtUeberlappend(const tElementrechteck& a, const tElementrechteck& b) {
    return a.Links <= b.Links + b.Breite && b.Links <= a.Links + a.Breite;
}
bool SenkrechtUeberlappend(const tElementrechteck& a, const tElementrechteck& b) {
    return a.Oben <= b.Oben + b.Hoehe && b.Oben <= a.Oben + a.Hoehe;
}

// The order of the types is a ranking: the first type whose nearest element lies within
// NaeheGrenze wins, even if a later type has a closer one.
tDialogelement* InDerNaeheSuchen(tDialogdokument& d, const tDialogelement& e, std::initializer_list<kmpTyp> typen) {
    for (kmpTyp t : typen) {
        std::int32_t abstand = KeinAbstand;
        tDialogelement* f = NaechstesElementSuchen(d, e, t, abstand);
        if (f && abstand <= NaeheGrenze) {
            f->Eig.InDerNaehe = true;
            return f;
        }
    }
    return nullptr;
}
}  // namespace

// The gap is negative when the rectangles intersect: Oben 0 and Hoehe 20 against Oben 15 gives -5.
// Diagonal neighbours and rectangles with the same upper left corner give KeinAbstand, so an
// element has no distance to itself.
std::int32_t ElementabstandErmitteln(const tElementrechteck& a, const tElementrechteck& b) {
    if (a.Oben < b.Oben && WaagrechtUeberlappend(a, b)) return b.Oben - a.Oben - a.Hoehe;
    if (b.Oben < a.Oben && WaagrechtUeberlappend(a, b)) return a.Oben - b.Oben - b.Hoehe;
    if (a.Links < b.Links && SenkrechtUeberlappend(a, b)) return b.Links - a.Links - a.Breite;
    if (b.Links < a.Links && SenkrechtUeberlappend(a, b)) return a.Links - b.Links - b.Breite;
    return KeinAbstand;
}

// The first element of a fitting type is taken whatever its distance, so a result can come with
// KeinAbstand; check abstand as well as the pointer. On a tie the earlier element stays.
tDialogelement* NaechstesElementSuchen(tDialogdokument& d, const tDialogelement& e, kmpTyp typ, std::int32_t& abstand) {
    tDialogelement* best = nullptr;
    abstand = KeinAbstand;
    const auto r = ElementRechteck(e);
    for (auto& f : d.Elemente) {
        const kmpTyp t = f.Eig.Typ;
        if (t == kmpTyp::kmpRechteck || t == kmpTyp::kmpRahmen) continue;
        if (typ != kmpTyp::kmp_no && t != typ) continue;
        const std::int32_t a = ElementabstandErmitteln(r, ElementRechteck(f));
        if (!best || a < abstand) {
            best = &f;
            abstand = a;
        }
    }
    return best;
}

tDialogelement* MengenfeldInDerNaehe(tDialogdokument& d, const tDialogelement& e) {
    return InDerNaeheSuchen(d, e, {kmpTyp::kmpBetragFrei, kmpTyp::kmpFixerBetragFrei});
}
tDialogelement* BetragsfeldInDerNaehe(tDialogdokument& d, const tDialogelement& e) {
    return InDerNaeheSuchen(d, e, {kmpTyp::kmpBetrag, kmpTyp::kmpFixerBetrag});
}
// Edit fields get their turn only when neither amount type is near enough.
tDialogelement* ZahlfeldInDerNaehe(tDialogdokument& d, const tDialogelement& e) {
    return InDerNaeheSuchen(d, e, {kmpTyp::kmpBetragFrei, kmpTyp::kmpFixerBetragFrei, kmpTyp::kmpEingabefeld,
                                   kmpTyp::kmpEingabefeldR});
}

tDialogelement* NachbarelementInRichtung(tDialogdokument& d, const tDialogelement& e, std::int32_t taste) {
    const auto r = ElementRechteck(e);
    const bool waagrecht = taste == PfeilLinks || taste == PfeilRechts;
    tDialogelement* best = nullptr;
    std::int32_t bestWert = 0;
    // Larger is nearer for left and up, smaller for right and down.
    const auto pruefen = [&](tDialogelement& f, std::int32_t wert, bool richtig, bool groesserBesser) {
        if (!richtig) return;
        if (!best || (groesserBesser ? wert > bestWert : wert < bestWert)) {
            best = &f;
            bestWert = wert;
        }
    };
    // First pass: visible elements in the same row or column that lie wholly beyond the edge. For
    // left, with r.Links 100, right edges at 40 and 90 make 90 win.
    for (auto& f : d.Elemente) {
        if (&f == &e || !f.Eig.Sichtbar) continue;
        const auto g = ElementRechteck(f);
        if (waagrecht ? !SenkrechtUeberlappend(r, g) : !WaagrechtUeberlappend(r, g)) continue;
        switch (taste) {
            case PfeilLinks: pruefen(f, g.Links + g.Breite, g.Links + g.Breite <= r.Links, true); break;
            case PfeilRechts: pruefen(f, g.Links, g.Links >= r.Links + r.Breite, false); break;
            case PfeilOben: pruefen(f, g.Oben + g.Hoehe, g.Oben + g.Hoehe <= r.Oben, true); break;
            case PfeilUnten: pruefen(f, g.Oben, g.Oben >= r.Oben + r.Hoehe, false); break;
            default: break;
        }
    }
    if (best) return best;
    // Nothing lay straight ahead, so the overlap is dropped and only left or upper edges are
    // compared. best is still null here, so bestWert starts afresh.
    for (auto& f : d.Elemente) {
        if (&f == &e) continue;
        const auto g = ElementRechteck(f);
        switch (taste) {
            case PfeilLinks: pruefen(f, g.Links, g.Links < r.Links, true); break;
            case PfeilRechts: pruefen(f, g.Links, g.Links > r.Links, false); break;
            case PfeilOben: pruefen(f, g.Oben, g.Oben < r.Oben, true); break;
            case PfeilUnten: pruefen(f, g.Oben, g.Oben > r.Oben, false); break;
            default: break;
        }
    }
    return best;
}

// r is width over height, and only the side that is too long shrinks: 200 x 100 with r 1.5 becomes
// 150 x 100, 100 x 100 with r 2 becomes 100 x 50.
void BildSeitenverhaeltnisHalten(std::int32_t& breite, std::int32_t& hoehe, double r) {
    if (r <= 0) return;
    if (hoehe * r < breite)
        breite = static_cast<std::int32_t>(std::lround(hoehe * r));
    else if (std::lround(breite / r) < hoehe)
        hoehe = static_cast<std::int32_t>(std::lround(breite / r));
}

// Only the product is scaled and rounded; h and the 50 are added as they are. Scale 1 and h 100
// give 3508 + 100 + 50 = 3658.
std::int32_t SeitenhoeheBerechnen(double massstab, std::int32_t h) {
    return static_cast<std::int32_t>(std::lround(300 * 11.692913385826771654 * massstab)) + h + 50;
}
// Scale 1 and x 10 give 10 + 2486 = 2496.
std::int32_t SeitenbreiteBerechnen(double massstab, std::int32_t x) {
    return x + static_cast<std::int32_t>(std::lround(300 * 8.287401574803149606 * massstab));
}

}  // namespace km
