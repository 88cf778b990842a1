// The menus as data: file entries, directory sub-menus, captions, component names,
// check marks, places, the kept entries, the years; and the period field and the
// panel proportions of the main window.
#include <gtest/gtest.h>

#include <set>

#include "base/text/cp1252_literal.h"
#include "gui/mainwin/panel_layout.h"
#include "gui/mainwin/period_field.h"
#include "gui/menus/menu_model.h"

namespace km {
namespace {

// Reads only the direct children of one node, in menu order. Kinder holds indices into Punkte, not
// nodes, so every child takes a second lookup. Node 0 is the root, which makes the default
// argument yield the top level of the menu.
std::vector<std::string> Beschriftungen(const tLaufzeitmenue& m, std::int32_t knoten = 0) {
    std::vector<std::string> r;
    for (std::int32_t k : m.Punkte[static_cast<std::size_t>(knoten)].Kinder) r.push_back(m.Punkte[static_cast<std::size_t>(k)].Beschriftung);
    return r;
}

TEST(Ausgabemenue, ZweimalGemeldetGibtEinenEintragMitDerselbenStelle) {
    tLaufzeitmenues m;
    // The return value is the entry's position counted from 1. The third call differs from the
    // first only in letter case and gets 1 back, so names are matched without regard to case and
    // the list stays at two entries.
    EXPECT_EQ(m.MenuepunktSetzen(MenueAusgabeNr, "AUSG25/BILANZ.TXT", 14, ""), 1);
    EXPECT_EQ(m.MenuepunktSetzen(MenueAusgabeNr, "AUSG25/GUV.TXT", 14, ""), 2);
    EXPECT_EQ(m.MenuepunktSetzen(MenueAusgabeNr, "ausg25/bilanz.txt", 14, ""), 1);
    EXPECT_EQ(m.Menue[MenueAusgabeNr].Eintraege.size(), 2u);
    // Both lie in one directory sub-menu, which shows the directory.
    const tLaufzeitmenue& a = m.Menue[MenueAusgabeNr];
    // ASSERT rather than EXPECT, because the next check indexes Kinder[0] and must not run on an
    // empty root.
    ASSERT_EQ(Beschriftungen(a), std::vector<std::string>{"AUSG25  >>>"});
    EXPECT_EQ(Beschriftungen(a, a.Wurzel().Kinder[0]), (std::vector<std::string>{"BILANZ.TXT", "GUV.TXT"}));
}

TEST(Ausgabemenue, BeschriftungUndKomponentenname) {
    // The limit lies between 33 and 34 characters: 33 stay whole, while 34 shrink to 3 dots plus
    // 28, which is 31. In the last row 40 digits lose their first 12, so the kept part begins with
    // the digit 2.
    struct Fall {
        std::string name, beschriftung;
    } faelle[] = {
        {"KURZ.TXT", "KURZ.TXT"},
        {std::string(33, 'A'), std::string(33, 'A')},
        // 34 characters and more: "..." and the last 28.
        {std::string(6, 'X') + std::string(28, 'B'), "..." + std::string(28, 'B')},
        {"0123456789012345678901234567890123456789", "...2345678901234567890123456789"},
    };
    for (const Fall& f : faelle) {
        tLaufzeitmenues m;
        m.MenuepunktSetzen(MenueAusgabeNr, f.name, 14, "");
        const tLaufzeitmenue& a = m.Menue[MenueAusgabeNr];
        EXPECT_EQ(Beschriftungen(a), std::vector<std::string>{f.beschriftung}) << f.name;
    }
    tLaufzeitmenues m;
    m.MenuepunktSetzen(MenueAusgabeNr, "Bilanz 2025.txt", 14, "");
    // Characters that cannot stand in a component name become an underscore and their three-digit
    // decimal code: the space is 32 and gives _032, the full stop is 46 and gives _046. The digits
    // of 2025 follow _032 directly. Index 1 is the entry itself, since index 0 is the root and a
    // name without a directory makes no sub-menu node.
    EXPECT_EQ(m.Menue[MenueAusgabeNr].Punkte[1].Name, "MENU_Bilanz_0322025_046txt");
}

TEST(Ausgabemenue, UnterverzeichnisseUndGeschwister) {
    tLaufzeitmenues m;
    m.MenuepunktSetzen(MenueAusgabeNr, "A/EINS.TXT", 14, "");
    m.MenuepunktSetzen(MenueAusgabeNr, "B/ZWEI.TXT", 14, "");
    // The A sub-menu exists already and is used again, so the root gains no second A.
    m.MenuepunktSetzen(MenueAusgabeNr, "A/DREI.TXT", 14, "");
    // The announced text not in the name: the file stays in the menu itself.
    m.MenuepunktSetzen(MenueAusgabeNr, "C/VIER.TXT", 14, "ANDERS");
    const tLaufzeitmenue& a = m.Menue[MenueAusgabeNr];
    // A sibling directory goes before the one made last under the same parent; a file
    // outside the grouping keeps its whole name.
    EXPECT_EQ(Beschriftungen(a), (std::vector<std::string>{"B  >>>", "A  >>>", "C/VIER.TXT"}));
    // A is child 1 although it was made first, because B was put in front of it. Inside a sub-menu
    // the files keep the order in which they were announced.
    EXPECT_EQ(Beschriftungen(a, a.Wurzel().Kinder[1]), (std::vector<std::string>{"EINS.TXT", "DREI.TXT"}));
    // Eintraege follows the order of the calls, not the order shown in the menu, and counts from 0
    // here: the fourth call is index 3.
    EXPECT_EQ(m.Menue[MenueAusgabeNr].Eintraege[3].Name, "C/VIER.TXT");
}

TEST(Laufzeitmenues, JournaldateienKommenNieHinein) {
    tLaufzeitmenues m;
    for (std::uint8_t menue = 0; menue < LaufzeitmenueAnzahl; ++menue) {
        // 0 means refused; it cannot be mistaken for an entry, as positions start at 1. The
        // extension is tried in both letter cases and in every runtime menu, and neither the entry
        // list nor the node tree may change.
        EXPECT_EQ(m.MenuepunktSetzen(menue, "AUSG25/BUCH.ANE", 14, ""), 0);
        EXPECT_EQ(m.MenuepunktSetzen(menue, "25/journal.ane", 2, ""), 0);
        EXPECT_TRUE(m.Menue[menue].Eintraege.empty());
        EXPECT_TRUE(m.Menue[menue].Wurzel().Kinder.empty());
    }
}

TEST(Laufzeitmenues, AlteEintraegeBleibenOhneLoeschschalter) {
    tLaufzeitmenues m;
    m.MenuepunktSetzen(MenueAusgabeNr, "AUSG25/ALT.TXT", 14, "");
    // Without the delete switch the call leaves the old entry in place, so the next file joins it
    // as the second.
    m.UnterpunkteLoeschen(MenueAusgabeNr, false);
    m.MenuepunktSetzen(MenueAusgabeNr, "AUSG25/NEU.TXT", 14, "");
    EXPECT_EQ(m.Menue[MenueAusgabeNr].Eintraege.size(), 2u);
    m.UnterpunkteLoeschen(MenueAusgabeNr, true);
    EXPECT_TRUE(m.Menue[MenueAusgabeNr].Eintraege.empty());
    EXPECT_TRUE(m.Menue[MenueAusgabeNr].Wurzel().Kinder.empty());
    // After a real clearing the positions start again at 1, so a position kept from before no
    // longer identifies the same file.
    EXPECT_EQ(m.MenuepunktSetzen(MenueAusgabeNr, "AUSG25/NEU.TXT", 14, ""), 1);
    // The scripts menu keeps its entries for the session.
    m.MenuepunktSetzen(MenueSkripteNr, "A.SKT", 6, "");
    m.UnterpunkteLoeschen(MenueSkripteNr, true);
    EXPECT_EQ(m.Menue[MenueSkripteNr].Eintraege.size(), 1u);
}

TEST(Laufzeitmenues, HakenNurFuerVorhandeneDateienUndGruppierteBuchungsdateien) {
    tLaufzeitmenues m;
    std::set<std::string> vorhanden{"A.SKT", "25/JAN.TXT", "25/FEB.TXT"};
    // The lambda holds vorhanden by reference, so names inserted later count for every menu set
    // that uses this function.
    m.DateiVorhanden = [&](const std::string& n) { return vorhanden.count(n) > 0; };
    m.MenuepunktSetzen(MenueSkripteNr, "A.SKT", 6, "");
    m.MenuepunktSetzen(MenueSkripteNr, "Start.skt", 6, "");
    const tLaufzeitmenue& s = m.Menue[MenueSkripteNr];
    EXPECT_EQ(Beschriftungen(s), (std::vector<std::string>{"A.SKT", "Start.skt"}));
    EXPECT_TRUE(s.Punkte[1].Markiert);
    // A missing file still gets its menu entry; only the check mark is withheld.
    EXPECT_FALSE(s.Punkte[2].Markiert);
    vorhanden.insert("Start.skt");
    // A fresh set of menus, so that Start.skt is entered anew once it exists. The copied function
    // still looks into the same vorhanden.
    tLaufzeitmenues n;
    n.DateiVorhanden = m.DateiVorhanden;
    n.MenuepunktSetzen(MenueSkripteNr, "Start.skt", 6, "");
    EXPECT_TRUE(n.Menue[MenueSkripteNr].Punkte[1].Markiert);

    // Two booking files stand in the input menu itself; more are grouped by directory.
    m.MenuepunktSetzen(MenueEingabeNr, "25/JAN.TXT", 2, "");
    EXPECT_EQ(Beschriftungen(m.Menue[MenueEingabeNr]), std::vector<std::string>{"25/JAN.TXT"});
    // Grouping acts on entries made from now on. JAN.TXT was entered before and keeps its place
    // and whole name, even though a sub-menu for its directory follows.
    m.Menue[MenueEingabeNr].Gruppieren = true;
    m.MenuepunktSetzen(MenueEingabeNr, "25/FEB.TXT", 2, "");
    m.MenuepunktSetzen(MenueEingabeNr, "25/MAR.TXT", 2, "");
    const tLaufzeitmenue& e = m.Menue[MenueEingabeNr];
    ASSERT_EQ(Beschriftungen(e), (std::vector<std::string>{"25/JAN.TXT", "25  >>>"}));
    const std::int32_t unter = e.Wurzel().Kinder[1];
    EXPECT_EQ(Beschriftungen(e, unter), (std::vector<std::string>{"FEB.TXT", "MAR.TXT"}));
    // The existence check uses the full name: vorhanden holds 25/FEB.TXT, not the shortened
    // caption FEB.TXT. MAR.TXT is not in the set and stays unmarked.
    EXPECT_TRUE(e.Punkte[static_cast<std::size_t>(e.Punkte[static_cast<std::size_t>(unter)].Kinder[0])].Markiert);
    EXPECT_FALSE(e.Punkte[static_cast<std::size_t>(e.Punkte[static_cast<std::size_t>(unter)].Kinder[1])].Markiert);
}

TEST(Laufzeitmenues, MerkenErsetztUndMenupunktVonVergleichtGenau) {
    std::vector<tMenuliste> liste;
    MenuepunktMerken(liste, 3, "AUSG", false);
    // The same name replaces both the point and the flag instead of adding a second element.
    // Unlike MenuepunktSetzen, the lookup is case-sensitive and gives a null pointer when nothing
    // matches, so callers must test the result.
    MenuepunktMerken(liste, 7, "AUSG", true);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(MenupunktVon(liste, "AUSG")->Punkt, 7);
    EXPECT_TRUE(MenupunktVon(liste, "AUSG")->NurLetzterTeil);
    EXPECT_EQ(MenupunktVon(liste, "ausg"), nullptr);
}

TEST(Laufzeitmenues, RozedarEintraegeLiegenImRozedarverzeichnis) {
    // The prefix is cut off and the rest is joined to the given directory with a slash; Option
    // reports that this happened. Names without the prefix pass through unchanged and ignore the
    // directory.
    EXPECT_EQ(MenueDateiname("Rozedar: EXPORT.CSV", "/daten/roz").Datei, "/daten/roz/EXPORT.CSV");
    EXPECT_TRUE(MenueDateiname("Rozedar: EXPORT.CSV", "/daten/roz").Option);
    EXPECT_EQ(MenueDateiname("AUSG25/BILANZ.TXT", "/daten/roz").Datei, "AUSG25/BILANZ.TXT");
    EXPECT_FALSE(MenueDateiname("AUSG25/BILANZ.TXT", "/daten/roz").Option);
}

TEST(StatischesMenue, JederNameEinmalUndJederOberpunktVorher) {
    std::set<std::string_view> gesehen;
    for (const tStatischerPunkt& p : StatischeMenues()) {
        // insert reports false in second for a name already present. Since the set holds only the
        // points passed so far, the parent check below also fixes the order: a parent has to come
        // before its children, so the list can be built into a menu in one pass.
        EXPECT_TRUE(gesehen.insert(p.Name).second) << p.Name;
        if (!p.Oberpunkt.empty()) {
            EXPECT_TRUE(gesehen.count(p.Oberpunkt)) << p.Name;
        }
    }
    EXPECT_EQ(Hilfethemenpunkte().size(), 9u);
    EXPECT_EQ(Hilfethemenpunkte()[4].Thema, 226);
}

// ---------------------------------------------------------------------------

ZeitraumArray Zeitraeume2() {
    ZeitraumArray z{};
    z[0].Name = "Q1";
    z[1].Name = "JANUAR";
    return z;
}

TEST(Zeitraumfeld, DatumNameUndFehler) {
    const ZeitraumArray z = Zeitraeume2();
    // Each row gives the field text and the old condition, then the expected result. A date or an
    // empty field takes the word Teil out and leaves no period name; a known period name puts Teil
    // in front. Teil counts only as a whole word, so "A Teil B" becomes "A B" while Teilzahlung
    // stays. Names must match in case, hence q1 fails. A failing text gets the error colour but is
    // still returned in ZeitraumSt.
    struct Fall {
        std::string text, ifVorher;
        tFarbe farbe;
        bool datum;
        std::string ifNachher, zeitraumSt;
    } faelle[] = {
        {"31.12.24", "", ZeitraumGruen, true, "", ""},
        {"31.12.24", "Teil", ZeitraumGruen, true, "", ""},
        {"31.12.24", "Teil MWST", ZeitraumGruen, true, "MWST", ""},
        {"", "Teil", clWindow, false, "", ""},
        {"Q1", "", ZeitraumGruen, false, "Teil", "Q1"},
        {"Q1", "MWST", ZeitraumGruen, false, "Teil MWST", "Q1"},
        // Chosen again: "Teil" stands once.
        {"Q1", "Teil MWST", ZeitraumGruen, false, "Teil MWST", "Q1"},
        {"q1", "", ZeitraumFehlerfarbe, false, "", "q1"},
        {"GIBTSNICHT", "", ZeitraumFehlerfarbe, false, "", "GIBTSNICHT"},
        {"32.13.24", "", ZeitraumFehlerfarbe, false, "", "32.13.24"},
        // A word of the user's own is no "Teil".
        {"31.12.24", "Teilzahlung", ZeitraumGruen, true, "Teilzahlung", ""},
        {"JANUAR", "Teilzahlung", ZeitraumGruen, false, "Teil Teilzahlung", "JANUAR"},
        {"31.12.24", "A Teil B", ZeitraumGruen, true, "A B", ""},
    };
    for (const Fall& f : faelle) {
        const tZeitraumfeld r = ZeitraumfeldBewerten(f.text, f.ifVorher, z);
        EXPECT_EQ(r.Farbe, f.farbe) << f.text << " / " << f.ifVorher;
        EXPECT_EQ(r.Datumsgrenze, f.datum) << f.text;
        EXPECT_EQ(r.Ifbedingungen, f.ifNachher) << f.text << " / " << f.ifVorher;
        EXPECT_EQ(r.ZeitraumSt, f.zeitraumSt) << f.text;
    }
    // A period name is cut to 40 characters, even when it is unknown.
    EXPECT_EQ(ZeitraumfeldBewerten(std::string(50, 'X'), "", z).ZeitraumSt.size(), 40u);
    EXPECT_EQ(ZeitraumGruen, FarbeAusAnteilen(160, 255, 160));
    EXPECT_EQ(ZeitraumFehlerfarbe, FarbeAusAnteilen(255, 160, 160));
}

TEST(Panelmasse, HoehereFensterTeilenDenPlatzNachAnteil) {
    // The strip does not scale; only the space beyond it does. In the first row 56 is 100 - 44,
    // 356 is 400 - 44 and 256 is 300 - 44; 121.875 rounds to 122 and 83.4375 to 83. At height 60
    // the scaled values fall below the minimums 49 and 5, which together still fit. At 50 their
    // sum of 54 does not, and a third, 16.67, is cut down to 16.
    struct Fall {
        std::int32_t hoehe, letzte, oben, unten, leiste, obenNeu, untenNeu;
    } faelle[] = {
        // 44 + 56 * 356 / 256 = 44 + 77.875; 60 * 356 / 256 = 83.4375.
        {400, 300, 100, 60, 44, 122, 83},
        // Unchanged height: the panels stay.
        {300, 300, 100, 60, 44, 100, 60},
        // Much lower: the upper panel keeps the strip plus 5, the lower 5 pixels.
        {60, 300, 100, 60, 44, 49, 5},
        // Too low for both: a third each.
        {50, 300, 100, 60, 44, 16, 16},
    };
    for (const Fall& f : faelle) {
        // Both pairs are ordered upper, lower. They are equal here, so the table covers only the
        // case where the two agree.
        const tPanelmasse r = PanelmasseBerechnen(f.hoehe, f.letzte, {f.oben, f.unten}, {f.oben, f.unten}, f.leiste);
        EXPECT_EQ(r.Oben, f.obenNeu) << f.hoehe;
        EXPECT_EQ(r.Unten, f.untenNeu) << f.hoehe;
    }
}

}  // namespace
}  // namespace km
