// The font table: reading lines, the file round trip through the atomic writer, the
// bounds of the table, the choice of a font and the font dialog's additions.
#include "editor/general/font_table.h"

#include <gtest/gtest.h>

#include "base/files/atomic_file.h"
#include "unit_helpers.h"

namespace km {
namespace {

using test::DateiInhalt;
using test::DateiSchreiben;
using test::tTestverzeichnis;
using test::tUmgebung;

const tEditorFont& Eintrag(const tSchrifttabelle& t, std::int32_t n) {
    return t.Schriften[static_cast<std::size_t>(n)];
}

TEST(Schrifttabelle, Zeilen) {
    const struct {
        const char* zeile;
        bool aufgenommen;
        const char* anzeige;
        const char* name;
        std::int32_t groesse;
        std::int32_t hoehe;
        bool windows;
        bool dos;
    } faelle[] = {
        {"Courier 10", true, "Courier 10", "Courier", 10, 0, false, false},
        {"Terminal 8*12 (IBM)", true, "Terminal 8*12", "Terminal", 8, 12, false, true},
        {"Lucida Console 9", true, "Lucida Console 9", "Lucida Console", 9, 0, false, false},
        {"DejaVu Sans Mono 11 (WIN)", true, "DejaVu Sans Mono 11", "DejaVu Sans Mono", 11, 0, true, false},
        {"Mono 9 (OEM ANSI)", true, "Mono 9", "Mono", 9, 0, true, true},
        // the "*" must follow the last blank
        {"Fixed 7*x OEM", false, "", "", 0, 0, false, false},
        {"Fixed 6*x", true, "Fixed 6*x", "Fixed", 6, 0, false, false},
        {"Courier", false, "", "", 0, 0, false, false},
        {"Courier 0", false, "", "", 0, 0, false, false},
        {"Courier -3", false, "", "", 0, 0, false, false},
        {"Courier 10pt", false, "", "", 0, 0, false, false},
        {"", false, "", "", 0, 0, false, false},
    };
    for (const auto& f : faelle) {
        tSchrifttabelle t;
        EXPECT_EQ(SchriftzeileLesen(t, f.zeile), f.aufgenommen) << f.zeile;
        if (!f.aufgenommen) {
            EXPECT_EQ(t.SchriftAnzahl, 0);
            continue;
        }
        ASSERT_EQ(t.SchriftAnzahl, 1) << f.zeile;
        const auto& e = Eintrag(t, 1);
        EXPECT_EQ(e.Anzeigetext, f.anzeige);
        EXPECT_EQ(e.Eintragstext, f.anzeige);
        EXPECT_EQ(e.Name, f.name);
        EXPECT_EQ(e.Groesse, f.groesse);
        EXPECT_EQ(e.Hoehe, f.hoehe);
        EXPECT_EQ(e.Windows, f.windows);
        EXPECT_EQ(e.Dos, f.dos);
    }
}

TEST(Schrifttabelle, StandardschriftenUndLaengen) {
    tSchrifttabelle t;
    SchriftzeileLesen(t, "Mono 9 (WIN)");
    SchriftzeileLesen(t, "Terminal 8*12 (IBM)");
    SchriftzeileLesen(t, "Terminal 10*20 (OEM)");
    SchriftzeileLesen(t, "Courier 10");
    EXPECT_EQ(t.StandardSchriftAnsi, 4);  // "Courier 10" overrides the first WIN font
    EXPECT_EQ(t.StandardSchriftOem, 2);
    SchriftzeileLesen(t, std::string(40, 'A') + " " + std::string(30, 'B') + " 12");
    const auto& lang = Eintrag(t, 5);
    EXPECT_EQ(lang.Anzeigetext.size(), 55u);
    EXPECT_EQ(lang.Eintragstext.size(), 35u);
    EXPECT_EQ(lang.Name, std::string(25, 'A'));
    EXPECT_EQ(lang.Groesse, 12);
}

// The default file, a font added by the dialog, and reading both back: written
// through the atomic writer, so no temporary file stays behind.
TEST(Schrifttabelle, DateiRundreise) {
    tTestverzeichnis v;
    tUmgebung u;
    const std::string name = v.Name("edifonts.ini");
    ASSERT_TRUE(SchriftdateiSchreiben(name));
    EXPECT_EQ(DateiInhalt(name), "Courier 10\r\n");

    tSchrifttabelle t;
    SchriftlisteLesen(t, name);
    ASSERT_EQ(t.SchriftAnzahl, 1);
    EXPECT_EQ(Eintrag(t, 1).Name, "Courier");
    EXPECT_EQ(t.StandardSchriftAnsi, 1);

    std::int32_t nummer = 0;
    EXPECT_EQ(SchriftAusDialog(t, name, "Lucida Console", 9, nummer), tSchriftwahl::Neu);
    EXPECT_EQ(nummer, 2);
    EXPECT_EQ(SchriftAusDialog(t, name, "Courier", 10, nummer), tSchriftwahl::Vorhanden);
    EXPECT_EQ(nummer, 1);
    EXPECT_EQ(SchriftAusDialog(t, name, "@Mincho", 10, nummer), tSchriftwahl::Abgelehnt);
    EXPECT_EQ(SchriftAusDialog(t, name, "ESRI Symbols", 10, nummer), tSchriftwahl::Abgelehnt);
    EXPECT_EQ(DateiInhalt(name), "Courier 10\r\nLucida Console 9\r\n");

    tSchrifttabelle wieder;
    wieder.GewaehlteSchrift = 2;
    SchriftlisteLesen(wieder, name);
    ASSERT_EQ(wieder.SchriftAnzahl, 2);
    EXPECT_EQ(Eintrag(wieder, 2).Anzeigetext, "Lucida Console 9");
    EXPECT_EQ(Eintrag(wieder, 2).Name, "Lucida Console");
    EXPECT_EQ(wieder.GewaehlteSchrift, 2);  // the view's choice outlives a reread
    EXPECT_TRUE(UebrigeTemporaereDateien(name).empty());

    // A user's file without a line end at its end gets the new line on a line of its own.
    DateiSchreiben(name, ".. eigene Schriften\nMono 9");
    SchriftzeileAnhaengen(name, "Mono 11");
    EXPECT_EQ(DateiInhalt(name), ".. eigene Schriften\nMono 9\r\nMono 11\r\n");
}

TEST(Schrifttabelle, LeereOderUnbrauchbareDateiGibtDieStandardschrift) {
    tTestverzeichnis v;
    const struct {
        const char* fall;
        const char* inhalt;  // nullptr: no file
    } faelle[] = {
        {"fehlt", nullptr},
        {"leer", ""},
        {"nur Kommentare", ".. Schriften\r\n..\r\n"},
        {"nur Zeilen ohne Groesse", "Courier\r\nTerminal\r\n"},
    };
    for (const auto& f : faelle) {
        const std::string name = v.Name("edifonts.ini");
        std::filesystem::remove(name);
        if (f.inhalt) DateiSchreiben(name, f.inhalt);
        tSchrifttabelle t;
        SchriftlisteLesen(t, name);
        ASSERT_EQ(t.SchriftAnzahl, 1) << f.fall;
        EXPECT_EQ(Eintrag(t, 1).Anzeigetext, "Courier 10") << f.fall;
        bool oem = true;
        const tSchrift s = SchriftWaehlen(t, 0, true, oem);
        EXPECT_EQ(s.Name, "Courier") << f.fall;
        EXPECT_EQ(s.Groesse, 10);
        EXPECT_FALSE(oem);
    }
}

TEST(Schrifttabelle, HoechstensZweihundertSchriften) {
    tTestverzeichnis v;
    tUmgebung u;
    const std::string name = v.Name("edifonts.ini");
    std::string inhalt;
    for (int i = 1; i <= 250; ++i) inhalt += "Mono" + std::to_string(i) + " 10\r\n";
    DateiSchreiben(name, inhalt);
    tSchrifttabelle t;
    SchriftlisteLesen(t, name);
    EXPECT_EQ(t.SchriftAnzahl, MaxSchriften);
    EXPECT_EQ(Eintrag(t, 200).Name, "Mono200");
    EXPECT_FALSE(SchriftzeileLesen(t, "Mono251 10"));
    EXPECT_EQ(t.SchriftAnzahl, MaxSchriften);

    // The dialog finds a font that is there, but has no room for a new one: neither the
    // table nor the file changes.
    std::int32_t nummer = 0;
    EXPECT_EQ(SchriftAusDialog(t, name, "Mono7", 10, nummer), tSchriftwahl::Vorhanden);
    EXPECT_EQ(nummer, 7);
    nummer = 0;
    EXPECT_EQ(SchriftAusDialog(t, name, "Neu Mono", 12, nummer), tSchriftwahl::TabelleVoll);
    EXPECT_EQ(nummer, 0);
    EXPECT_EQ(t.SchriftAnzahl, MaxSchriften);
    EXPECT_EQ(DateiInhalt(name), inhalt);
    EXPECT_FALSE(SchrifttabelleVollMeldung().empty());
}

TEST(Schrifttabelle, WahlUndBlaettern) {
    tSchrifttabelle t;
    SchriftzeileLesen(t, "Mono 9 (WIN)");         // 1
    SchriftzeileLesen(t, "Courier New 10");       // 2
    SchriftzeileLesen(t, "Sans Mono 11 (ANSI)");  // 3
    SchriftzeileLesen(t, "Terminal 12");          // 4
    ASSERT_EQ(t.SchriftAnzahl, 4);
    // 0 picks the default of the code page; without a DOS default the first Courier.
    EXPECT_EQ(SchriftnummerErmitteln(t, 0, true), 1);
    EXPECT_EQ(SchriftnummerErmitteln(t, 0, false), 2);
    EXPECT_EQ(SchriftnummerErmitteln(t, 3, false), 3);
    // A number outside the table counts as no choice.
    EXPECT_EQ(SchriftnummerErmitteln(t, 9, true), 1);
    EXPECT_EQ(SchriftnummerErmitteln(t, -1, false), 2);
    bool oem = false;
    const tSchrift s = SchriftWaehlen(t, 4, false, oem);
    EXPECT_EQ(t.AktuelleSchrift, 4);
    EXPECT_EQ(s.Name, "Terminal");
    EXPECT_EQ(s.Groesse, 12);
    EXPECT_FALSE(oem);
    tSchrifttabelle o;
    SchriftzeileLesen(o, "OEM Fixed 12");
    SchriftWaehlen(o, 1, false, oem);
    EXPECT_TRUE(oem);

    // Windows view: 1 and 3 suit; DOS view: 2 and 4.
    EXPECT_EQ(NaechsteSchrift(t, 1, true), 3);
    EXPECT_EQ(NaechsteSchrift(t, 3, true), 3);  // the last suitable entry stays
    EXPECT_EQ(VorherigeSchrift(t, 3, true), 1);
    EXPECT_EQ(VorherigeSchrift(t, 1, true), 1);
    EXPECT_EQ(NaechsteSchrift(t, 0, false), 2);
    EXPECT_EQ(NaechsteSchrift(t, 2, false), 4);
    EXPECT_EQ(VorherigeSchrift(t, 4, false), 2);
    EXPECT_EQ(VorherigeSchrift(t, 250, false), 4);
}

TEST(Schrifttabelle, DateiWirdEinmalProLaufGeprueft) {
    tTestverzeichnis v;
    tUmgebung u;
    const std::string name = v.Name("edifonts.ini");
    SchriftdateiPruefen(name);
    // Made silently: the first editor opens without a notice in its way.
    EXPECT_TRUE(u.Attrappe.Meldungen.empty());
    EXPECT_EQ(DateiInhalt(name), "Courier 10\r\n");
    // A second editor of the same run does not check again, even when the file is gone.
    std::filesystem::remove(name);
    SchriftdateiPruefen(name);
    EXPECT_TRUE(u.Attrappe.Meldungen.empty());
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(Schrifttabelle, AnsichtNummer) {
    tUmgebung u;
    auto& erste = u.Editor();
    auto& zweite = u.Control();
    EXPECT_EQ(AnsichtNummer(zweite), 0);
    zweite.AlsWeitereAnsicht(erste);
    EXPECT_EQ(AnsichtNummer(erste), 1);
    EXPECT_EQ(AnsichtNummer(zweite), 2);
}

TEST(Schrifttabelle, SchreibfehlerWirdGemeldet) {
    tTestverzeichnis v;
    tUmgebung u;
    const std::string name = v.Name("fehlt/edifonts.ini");
    EXPECT_FALSE(SchriftdateiSchreiben(name));
    ASSERT_EQ(u.Attrappe.Meldungen.size(), 1u);
    EXPECT_EQ(u.Attrappe.Meldungen[0].Text, "Die Schriftdatei " + name + " kann nicht geschrieben werden.");
    EXPECT_EQ(Schriftzeile("Courier", 10), "Courier 10");
}

}  // namespace
}  // namespace km
