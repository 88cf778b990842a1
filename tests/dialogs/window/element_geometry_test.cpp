// Nearness of dialog elements, the arrow-key neighbour and the picture rules.
#include <gtest/gtest.h>

#include "dialogs/window/element_geometry.h"
#include "dlgfile/dialog_model.h"

namespace km::test {
namespace {

// Positions are measured from the bottom, so the top edge is unten + hoehe and a larger unten lies
// higher. The gaps in the tests below rely on the default size of 80 by 20.
tDialogelement Bei(const std::string& name, kmpTyp typ, int links, int unten, int breite = 80, int hoehe = 20) {
    tDialogelement e = Element(name, typ, "");
    e.Eig.Links = links;
    e.Eig.Unten = unten;
    e.Eig.Breite = breite;
    e.Eig.Hoehe = hoehe;
    return e;
}

TEST(Elementgeometrie, MengenfeldBisAchtzigPunkte) {
    for (int abstand : {80, 81}) {
        tDialogdokument d;
        // The item choice at 10..90 horizontally; the quantity field to its right.
        d.Elemente = {Bei("Geg", kmpTyp::kmpGegAuswahl, 10, 100), Bei("Menge", kmpTyp::kmpBetragFrei, 90 + abstand, 100)};
        // The gap runs from the choice's right edge at 90 to the field's left edge: 170 is still
        // near, 171 is not. The call also records the result in the field's own InDerNaehe, so the
        // flag is read only afterwards.
        tDialogelement* m = MengenfeldInDerNaehe(d, d.Elemente[0]);
        EXPECT_EQ(m != nullptr, abstand == 80) << abstand;
        EXPECT_EQ(d.Elemente[1].Eig.InDerNaehe, abstand == 80) << abstand;
    }
}

// The type outranks the distance: in the first case F3 wins at a gap of 70 although F0 is only 5
// away. A preferred type that is too far, as at 90, gives way to the next type in range.
TEST(Elementgeometrie, ZahlfeldFolgeZahlFixzahlEingabeEingaber) {
    struct Fall {
        std::vector<std::pair<kmpTyp, int>> felder;  // type and gap below the choice
        const char* erwartet;
    } faelle[] = {
        {{{kmpTyp::kmpEingabefeldR, 5}, {kmpTyp::kmpEingabefeld, 5}, {kmpTyp::kmpFixerBetragFrei, 60}, {kmpTyp::kmpBetragFrei, 70}}, "F3"},
        {{{kmpTyp::kmpEingabefeldR, 5}, {kmpTyp::kmpEingabefeld, 5}, {kmpTyp::kmpFixerBetragFrei, 60}, {kmpTyp::kmpBetragFrei, 90}}, "F2"},
        {{{kmpTyp::kmpEingabefeldR, 5}, {kmpTyp::kmpEingabefeld, 50}}, "F1"},
        {{{kmpTyp::kmpEingabefeldR, 5}, {kmpTyp::kmpEingabefeld, 90}}, "F0"},
        {{{kmpTyp::kmpEingabefeldR, 85}}, ""},
    };
    for (const auto& f : faelle) {
        tDialogdokument d;
        d.Elemente.push_back(Bei("Geg", kmpTyp::kmpGegAuswahl, 10, 500));
        // Subtracting the field's height of 20 makes the gap count from its top edge: a gap of 70
        // gives unten 410 and a top at 430, 70 below the choice's bottom at 500.
        for (std::size_t i = 0; i < f.felder.size(); ++i)
            d.Elemente.push_back(Bei("F" + std::to_string(i), f.felder[i].first, 10, 500 - 20 - f.felder[i].second));
        tDialogelement* z = ZahlfeldInDerNaehe(d, d.Elemente[0]);
        EXPECT_EQ(z ? z->Eig.Name : std::string(), f.erwartet);
    }
}

TEST(Elementgeometrie, PfeiltastenAuchOhneUeberlappung) {
    tDialogdokument d;
    // "Mitte" covers 100 to 180 across and 100 to 120 in height. Only "GanzOben" lies to its left,
    // far higher up, yet it is still the left neighbour.
    d.Elemente = {Bei("Mitte", kmpTyp::kmpEingabefeld, 100, 100), Bei("Unten", kmpTyp::kmpEingabefeld, 300, 20),
                  Bei("Oben", kmpTyp::kmpEingabefeld, 300, 200), Bei("GanzOben", kmpTyp::kmpEingabefeld, 0, 300),
                  Bei("Rechts", kmpTyp::kmpEingabefeld, 200, 100)};
    EXPECT_EQ(NachbarelementInRichtung(d, d.Elemente[0], PfeilUnten)->Eig.Name, "Unten");
    EXPECT_EQ(NachbarelementInRichtung(d, d.Elemente[0], PfeilOben)->Eig.Name, "Oben");
    EXPECT_EQ(NachbarelementInRichtung(d, d.Elemente[0], PfeilRechts)->Eig.Name, "Rechts");
    EXPECT_EQ(NachbarelementInRichtung(d, d.Elemente[0], PfeilLinks)->Eig.Name, "GanzOben");
    // With overlap the overlapping one is taken although another is nearer in height.
    d.Elemente.push_back(Bei("Drunter", kmpTyp::kmpEingabefeld, 150, 10));
    // "Drunter" starts at 150 and so overlaps "Mitte" across; its top at 30 is 70 below, while
    // "Unten" is only 60 below.
    EXPECT_EQ(NachbarelementInRichtung(d, d.Elemente[0], PfeilUnten)->Eig.Name, "Drunter");
}

TEST(Elementgeometrie, BildSeitenverhaeltnisUndSeite) {
    struct Fall {
        int b, h;
        double r;
        int eb, eh;
    } faelle[] = {{200, 100, 1.0, 100, 100}, {100, 200, 1.0, 100, 100}, {150, 100, 1.5, 150, 100}, {300, 100, 2.0, 200, 100}};
    for (const auto& f : faelle) {
        int b = f.b, h = f.h;
        // Both sides are changed in place, and only the side too long for the ratio shrinks: 300
        // by 100 at 2.0 becomes 200 by 100.
        BildSeitenverhaeltnisHalten(b, h, f.r);
        EXPECT_EQ(b, f.eb);
        EXPECT_EQ(h, f.eh);
    }
    // 96 pixels per inch: A4 is 1122.5 by 795.6 pixels.
    EXPECT_EQ(SeitenhoeheBerechnen(96.0 / 300, 10), 1123 + 10 + 50);
    EXPECT_EQ(SeitenbreiteBerechnen(96.0 / 300, 1), 1 + 796);
}

}  // namespace
}  // namespace km::test
