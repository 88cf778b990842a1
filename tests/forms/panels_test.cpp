// Panels with splitters between them, and the log memo, on the fake backend.
#include <gtest/gtest.h>

#include <memory>

#include "base/text/cp1252_literal.h"
#include "forms/panels.h"
#include "forms_fixture.h"

namespace km::test {
namespace {

class Paneele : public FensterTest {
  protected:
    // A window of 400 x 300 with an upper panel of 100, a lower one of 60 and the log
    // filling the rest, each panel with a splitter of 5 towards the middle.
    void SetUp() override {
        FensterTest::SetUp();
        form.reset(Erzeugen<tFormular>(nullptr));
        form->GrenzenSetzen(0, 0, 400, 300);
        oben = PanelErzeugen(form.get(), 0, 0, 400, 100);
        oben->AusrichtungSetzen(tAusrichtung::alTop);
        teiler1 = SplitterErzeugen(form.get(), tAusrichtung::alTop, 5, 13);
        unten = PanelErzeugen(form.get(), 0, 0, 400, 60);
        unten->AusrichtungSetzen(tAusrichtung::alBottom);
        teiler2 = SplitterErzeugen(form.get(), tAusrichtung::alBottom, 5, 13);
        mitte = ProtokollmemoErzeugen(form.get(), 0, 0, 10, 10, "");
        mitte->AusrichtungSetzen(tAusrichtung::alClient);
        form->Show();
    }
    void TearDown() override {
        form.reset();  // before the backend goes
        FensterTest::TearDown();
    }

    std::unique_ptr<tFormular> form;
    tPanel* oben = nullptr;
    tPanel* unten = nullptr;
    tSplitter* teiler1 = nullptr;
    tSplitter* teiler2 = nullptr;
    tProtokollmemo* mitte = nullptr;
};

TEST_F(Paneele, AusrichtungLegtTeilerZwischenDiePaneele) {
    EXPECT_EQ(teiler1->Nachbar(), oben);
    EXPECT_EQ(teiler2->Nachbar(), unten);
    EXPECT_EQ(teiler1->Oben(), 100);
    EXPECT_EQ(teiler1->Hoehe(), 5);
    EXPECT_EQ(unten->Oben(), 240);
    EXPECT_EQ(teiler2->Oben(), 235);
    EXPECT_EQ(mitte->Oben(), 105);
    EXPECT_EQ(mitte->Hoehe(), 130);
}

TEST_F(Paneele, ZiehenAendertDasAngehaengtePaneelUndMeldetDenVersatz) {
    std::int32_t gemeldet = 0;
    teiler1->OnMoved = [&](tSplitter&, std::int32_t v) { gemeldet = v; };
    // Down by 30: the upper panel grows by 30, the log shrinks.
    teiler1->BeiMausNieder(tMaustaste::mbLeft, 0, 5, 2);
    teiler1->BeiMausBewegung(0, 5, 2 + 30);
    EXPECT_EQ(oben->Hoehe(), 130);
    EXPECT_EQ(teiler1->Oben(), 130);
    // The splitter has moved: the same pointer position is now 30 higher in its own
    // coordinates, and nothing changes.
    teiler1->BeiMausBewegung(0, 5, 2);
    EXPECT_EQ(oben->Hoehe(), 130);
    teiler1->BeiMausHoch(tMaustaste::mbLeft, 0, 5, 2);
    EXPECT_EQ(gemeldet, 30);
    EXPECT_EQ(mitte->Hoehe(), 100);

    // The lower splitter upwards by 20: the lower panel grows.
    teiler2->OnMoved = teiler1->OnMoved;
    teiler2->BeiMausNieder(tMaustaste::mbLeft, 0, 5, 2);
    teiler2->BeiMausBewegung(0, 5, 2 - 20);
    teiler2->BeiMausHoch(tMaustaste::mbLeft, 0, 5, 2 - 20);
    EXPECT_EQ(unten->Hoehe(), 80);
    EXPECT_EQ(gemeldet, 20);
    EXPECT_EQ(mitte->Hoehe(), 80);
}

TEST_F(Paneele, GrenzenDerMindestgroesse) {
    struct Fall {
        const char* was;
        std::int32_t versatz;
        std::int32_t erwartet;
    } faelle[] = {
        // Up beyond the top: the panel keeps 13 pixels.
        {"nach oben", -500, 13},
        // Down beyond the lower splitter: the log keeps 13 pixels
        // (300 - 60 - 5 - 5 - 13 = 217).
        {"nach unten", 500, 217},
    };
    for (const auto& f : faelle) {
        oben->HoeheSetzen(100);
        teiler1->BeiMausNieder(tMaustaste::mbLeft, 0, 5, 2);
        teiler1->BeiMausBewegung(0, 5, 2 + f.versatz);
        teiler1->BeiMausHoch(tMaustaste::mbLeft, 0, 5, 2 + f.versatz);
        EXPECT_EQ(oben->Hoehe(), f.erwartet) << f.was;
        EXPECT_GE(mitte->Hoehe(), 13) << f.was;
    }
}

TEST_F(Paneele, DerHaken_kannDieGroesseAendernOderAblehnen) {
    teiler1->OnCanResize = [](tSplitter&, std::int32_t& neu, bool& erlaubt) {
        if (neu > 150) erlaubt = false;
        neu -= neu % 10;  // in steps of ten
    };
    teiler1->BeiMausNieder(tMaustaste::mbLeft, 0, 5, 0);
    teiler1->BeiMausBewegung(0, 5, 27);
    EXPECT_EQ(oben->Hoehe(), 120);
    teiler1->BeiMausBewegung(0, 5, 80);  // would be 200: refused
    EXPECT_EQ(oben->Hoehe(), 120);
    teiler1->BeiMausHoch(tMaustaste::mbLeft, 0, 5, 0);
}

TEST_F(Paneele, OhneNachbarUndMitRechterTasteGeschiehtNichts) {
    bool gemeldet = false;
    teiler1->OnMoved = [&](tSplitter&, std::int32_t) { gemeldet = true; };
    teiler1->BeiMausNieder(tMaustaste::mbRight, 0, 5, 0);
    teiler1->BeiMausBewegung(0, 5, 40);
    teiler1->BeiMausHoch(tMaustaste::mbRight, 0, 5, 40);
    EXPECT_EQ(oben->Hoehe(), 100);
    oben->Hide();  // the attached panel hidden (compact mode): nothing to resize
    EXPECT_EQ(teiler1->Nachbar(), nullptr);
    teiler1->BeiMausNieder(tMaustaste::mbLeft, 0, 5, 0);
    teiler1->BeiMausBewegung(0, 5, 40);
    teiler1->BeiMausHoch(tMaustaste::mbLeft, 0, 5, 40);
    EXPECT_FALSE(gemeldet);
}

TEST_F(Paneele, SeitlicheTeiler) {
    auto* links = PanelErzeugen(oben, 0, 0, 80, 10);
    links->AusrichtungSetzen(tAusrichtung::alLeft);
    auto* teiler = SplitterErzeugen(oben, tAusrichtung::alLeft, 4, 20);
    EXPECT_EQ(teiler->Nachbar(), links);
    EXPECT_EQ(teiler->Links(), 80);
    teiler->BeiMausNieder(tMaustaste::mbLeft, 0, 1, 5);
    teiler->BeiMausBewegung(0, 1 - 70, 5);
    teiler->BeiMausHoch(tMaustaste::mbLeft, 0, 1 - 70, 5);
    EXPECT_EQ(links->Breite(), 20);
}

TEST_F(Paneele, PaneelUndTeilerZeichnenIhreFarbe) {
    oben->FarbeSetzen(0x00EEEEEE);
    oben->Ungueltig();
    auto* nativ = attrappe->NativVon(*oben);
    ASSERT_NE(nativ, nullptr);
    nativ->Leinwand.Aufrufe.clear();
    oben->BeiZeichnen(oben->ClientRechteck());
    ASSERT_FALSE(nativ->Leinwand.Aufrufe.empty());
    EXPECT_EQ(nativ->Leinwand.Aufrufe[0], "RechteckFuellen 0 0 400 100 $00EEEEEE");
}

// ---------------------------------------------------------------------------
// Log memo

class Protokoll : public FensterTest {
  protected:
    void SetUp() override {
        FensterTest::SetUp();
        form.reset(Erzeugen<tFormular>(nullptr));
        form->GrenzenSetzen(0, 0, 400, 300);
        // 16-pixel lines of the fake backend: 82 - 2 = 80 shows five lines.
        memo = ProtokollmemoErzeugen(form.get(), 0, 0, 300, 82, "");
        form->Show();
    }
    void TearDown() override {
        form.reset();
        FensterTest::TearDown();
    }
    std::unique_ptr<tFormular> form;
    tProtokollmemo* memo = nullptr;

    // The texts the log paints now, in order, with their places and colours.
    std::vector<tTextlauf> Gemalt() {
        auto* nativ = attrappe->NativVon(*memo);
        if (!nativ) return {};
        nativ->Leinwand.Textlaeufe.clear();
        memo->BeiZeichnen(memo->ClientRechteck());
        return nativ->Leinwand.Textlaeufe;
    }
};

TEST_F(Protokoll, AnhaengenUndZeilenumbrueche) {
    struct Fall {
        const char* was;
        std::vector<std::string> texte;
        std::string ergebnis;
        std::int32_t zeilen;
    } faelle[] = {
        {"leer", {}, "", 0},
        {"erste Zeile", {"a"}, "a", 1},
        {"an die letzte Zeile", {"a", " - ", "b"}, "a - b", 1},
        {"Zeilenvorschub am Ende laesst eine leere letzte Zeile", {"x\n"}, "x\n", 2},
        {"CR LF wie LF", {"x\r\ny"}, "x\ny", 2},
        {"mehrere Zeilen in einem Text", {"1\n2\n3"}, "1\n2\n3", 3},
        {"nur ein Zeilenvorschub", {"\n"}, "\n", 2},
    };
    for (const auto& f : faelle) {
        memo->Leeren();
        for (const auto& t : f.texte) memo->Anhaengen(t);
        EXPECT_EQ(memo->Text(), f.ergebnis) << f.was;
        EXPECT_EQ(memo->Zeilenzahl(), f.zeilen) << f.was;
    }
}

TEST_F(Protokoll, FarbigeStueckeInEinerZeile) {
    memo->Anhaengen("Lauf - ");
    memo->Anhaengen("Fehler", clRed);
    memo->Anhaengen(" - ", clRed);
    memo->ZeileHinzufuegen("weiter");
    const auto& z = memo->Zeile(0);
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0].Text, "Lauf - ");
    EXPECT_EQ(z[0].Farbe, clDefault);
    EXPECT_EQ(z[1].Text, "Fehler - ");  // the same colour joins its pieces
    EXPECT_EQ(z[1].Farbe, clRed);
    EXPECT_EQ(memo->ZeilenText(1), "weiter");
    EXPECT_EQ(memo->ZeilenText(7), "");

    // Painting draws each piece in its colour, the default ones in the log's colour,
    // one after the other, converted for the display.
    memo->Textfarbe = clBlue;
    memo->Anhaengen(" Größe"_cp);
    const std::vector<tTextlauf> l = Gemalt();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].Text, "Lauf - ");
    EXPECT_EQ(l[0].Schriftfarbe, clBlue);
    EXPECT_EQ(l[1].Text, "Fehler - ");
    EXPECT_EQ(l[1].Schriftfarbe, clRed);
    EXPECT_EQ(l[1].X, l[0].X + 7 * AttrappeZeichenbreite);
    EXPECT_EQ(l[2].Text, "weiter Größe");
    EXPECT_EQ(l[2].Y, l[0].Y + AttrappeZeichenhoehe);
}

TEST_F(Protokoll, ZurueckgehalteneUpdatesKostenEineNeuzeichnung) {
    const std::int32_t vorher = memo->Neuzeichnungen();
    auto* nativ = attrappe->NativVon(*memo);
    ASSERT_NE(nativ, nullptr);
    nativ->Ungueltige.clear();
    memo->UpdatesZurueckhalten();
    memo->UpdatesZurueckhalten();  // nested
    for (int i = 0; i < 1000; ++i) memo->Anhaengen("Zeile\n");
    memo->UpdatesFreigeben();
    EXPECT_TRUE(memo->UpdatesZurueckgehalten());
    EXPECT_EQ(memo->Neuzeichnungen(), vorher);
    EXPECT_TRUE(nativ->Ungueltige.empty());
    memo->UpdatesFreigeben();
    EXPECT_FALSE(memo->UpdatesZurueckgehalten());
    EXPECT_EQ(memo->Neuzeichnungen(), vorher + 1);
    EXPECT_EQ(nativ->Ungueltige.size(), 1u);
    // The log followed the end: the last five of 1001 lines are shown.
    EXPECT_EQ(memo->Zeilenzahl(), 1001);
    EXPECT_EQ(memo->SichtbareZeilen(), 5);
    EXPECT_EQ(memo->ObersteZeile(), 996);
    EXPECT_EQ(memo->RightScrollbar->Position(), 996);
    // A release too many changes nothing.
    memo->UpdatesFreigeben();
    EXPECT_EQ(memo->Neuzeichnungen(), vorher + 1);
}

TEST_F(Protokoll, FolgtDemEndeNurWennEsZuSehenWar) {
    for (int i = 0; i < 20; ++i) memo->ZeileHinzufuegen("z" + std::to_string(i));
    EXPECT_EQ(memo->ObersteZeile(), 15);
    // The user scrolls up to read: new lines do not pull the view down.
    std::int32_t pos = 0;
    memo->ScrollbarBewegt(*memo->RightScrollbar, scTop, pos);
    EXPECT_EQ(memo->ObersteZeile(), 0);
    memo->ZeileHinzufuegen("neu");
    EXPECT_EQ(memo->ObersteZeile(), 0);
    // Back at the end, the view follows again.
    memo->ScrollbarBewegt(*memo->RightScrollbar, scBottom, pos);
    EXPECT_EQ(memo->ObersteZeile(), 16);
    memo->ZeileHinzufuegen("neu2");
    EXPECT_EQ(memo->ObersteZeile(), 17);
    // The wheel: one notch away from the user is three lines up.
    memo->BeiMausrad(120, 0, 0, 0);
    EXPECT_EQ(memo->ObersteZeile(), 14);
    memo->Leeren();
    EXPECT_EQ(memo->ObersteZeile(), 0);
    EXPECT_EQ(memo->Zeilenzahl(), 0);
}

// The log is read by keyboard too: the keys arrive as the native side reports them
// (key-down with its shift state), from line 15 of 20 with five lines in view.
TEST_F(Protokoll, TastenRollenDasProtokoll) {
    const struct {
        const char* was;
        std::uint16_t taste;
        tUmschaltzustand umschalt;
        std::int32_t oberste;
    } faelle[] = {
        {"eine Zeile hoch", VK_UP, 0, 14},
        {"eine Seite hoch", VK_PRIOR, 0, 9},
        {"Strg+Pos1 an den Anfang", VK_HOME, ssCtrl, 0},
        {"ueber den Anfang hinaus nicht", VK_UP, 0, 0},
        {"eine Zeile runter", VK_DOWN, 0, 1},
        {"eine Seite runter", VK_NEXT, 0, 6},
        {"Strg+Ende ans Ende", VK_END, ssCtrl, 15},
        {"ueber das Ende hinaus nicht", VK_NEXT, 0, 15},
        {"Pos1 ohne Strg nicht", VK_HOME, 0, 15},
    };
    for (int i = 0; i < 20; ++i) memo->ZeileHinzufuegen("z" + std::to_string(i));
    ASSERT_EQ(memo->ObersteZeile(), 15);
    for (const auto& f : faelle) {
        memo->BeiTasteNieder(f.taste, f.umschalt);
        EXPECT_EQ(memo->ObersteZeile(), f.oberste) << f.was;
    }
    // a key the log does not use stays for the window
    tTastencode code = VK_F1 + 8;
    memo->TasteGedrueckt(code, 1);
    EXPECT_EQ(code, VK_F1 + 8);
}

// A run joins its messages into one long line: the log shows it in rows of its width,
// broken after blanks, so that no message lies beyond the right edge. Twenty
// characters of the fake backend fit in a row here.
class ProtokollUmbruch : public Protokoll {
  protected:
    void SetUp() override {
        Protokoll::SetUp();
        Breite(20);
    }
    void Breite(std::int32_t zeichen) {
        memo->GrenzenSetzen(memo->Links(), memo->Oben(), zeichen * AttrappeZeichenbreite + 4 + memo->ScrollbarBreiteLesen(),
                            memo->Hoehe());
    }
    std::vector<std::string> Reihen() {
        std::vector<std::string> r;
        for (std::int32_t i = 0; i < memo->Bildzeilenzahl(); ++i) r.push_back(memo->BildzeilenText(i));
        return r;
    }
};

TEST_F(ProtokollUmbruch, ZeilenWerdenNachBlanksUndLangeWoerterAmRandGebrochen) {
    const struct {
        const char* was;
        std::string text;
        std::vector<std::string> reihen;
    } faelle[] = {
        {"passt", "lese KONTPLAN", {"lese KONTPLAN"}},
        {"genau zwanzig Zeichen", "12345678901234567890", {"12345678901234567890"}},
        {"nach Blanks",
         "Fehler in den Buchungss\xE4tzen: die bisherigen ANE-Dateien bleiben",
         {"Fehler in den ", "Buchungss\xE4tzen: die ", "bisherigen ", "ANE-Dateien bleiben"}},
        {"ein Wort breiter als die Zeile",
         "lese /tmp/s14/m/25/Ausgabe/SKRIPTAKTUELL/UST-03.TXT - fertig",
         {"lese ", "/tmp/s14/m/25/Ausgab", "e/SKRIPTAKTUELL/UST-", "03.TXT - fertig"}},
        {"Blanks am Zeilenende haengen ueber", "abcdefghij abcdefghi    x", {"abcdefghij abcdefghi    ", "x"}},
        {"Zeilenvorschub beginnt eine neue Zeile", "a\nb", {"a", "b"}},
    };
    for (const auto& f : faelle) {
        memo->Leeren();
        memo->Anhaengen(f.text);
        EXPECT_EQ(Reihen(), f.reihen) << f.was;
    }
}

TEST_F(ProtokollUmbruch, StueckweiseAngehaengtWieAufEinmal) {
    // The log breaks only the rows that the appended text changes: the result must be
    // that of breaking the whole line at once, also where a word grows by the text
    // appended or a piece of another colour begins within a row.
    std::vector<std::pair<std::string, tFarbe>> texte;
    const char* woerter[] = {"lese", "KONTPLAN", "-", "Anzahl", "Konten:", "72", "/tmp/s14/m/25/Ausgabe/SKRIPTAKTUELL",
                             "Hinweis:", "Umsatzsteuerkonten", "x", "abcdefghijklmnopqrstuvwxyz0123456789"};
    for (int i = 0; i < 120; ++i) {
        std::string t = woerter[(i * 7) % 11];
        if (i % 3 != 0) t += ' ';
        if (i % 29 == 28) t += '\n';
        texte.emplace_back(t, i % 5 == 0 ? clRed : clDefault);
    }
    for (const auto& [t, farbe] : texte) {
        memo->Anhaengen(t, farbe);
        (void)memo->Bildzeilenzahl();  // broken after every piece
    }
    const std::vector<std::string> stueckweise = Reihen();
    memo->Leeren();
    memo->UpdatesZurueckhalten();
    for (const auto& [t, farbe] : texte) memo->Anhaengen(t, farbe);
    memo->UpdatesFreigeben();
    EXPECT_EQ(stueckweise, Reihen());
    EXPECT_GT(stueckweise.size(), 20u);
    for (const std::string& r : stueckweise) {
        const std::size_t ohneBlanks = r.find_last_not_of(' ') + 1;
        EXPECT_LE(ohneBlanks, 20u) << r;
    }
}

TEST_F(ProtokollUmbruch, ZeichnenUndRollenZaehlenReihen) {
    memo->Anhaengen("Lauf - ");
    memo->Anhaengen("Fehler in den Buchungen - ", clRed);
    ASSERT_EQ(Reihen(), (std::vector<std::string>{"Lauf - Fehler in den ", "Buchungen - "}));
    const std::vector<tTextlauf> l = Gemalt();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].Text, "Lauf - ");
    EXPECT_EQ(l[1].Text, "Fehler in den ");
    EXPECT_EQ(l[1].Schriftfarbe, clRed);
    EXPECT_EQ(l[1].X, l[0].X + 7 * AttrappeZeichenbreite);
    EXPECT_EQ(l[2].Text, "Buchungen - ");
    EXPECT_EQ(l[2].Schriftfarbe, clRed);
    EXPECT_EQ(l[2].X, l[0].X);
    EXPECT_EQ(l[2].Y, l[0].Y + AttrappeZeichenhoehe);

    // One line of twelve rows, five in view: the log follows its last row, and the
    // keys and the scroll bar move by rows.
    memo->Leeren();
    std::string lang;
    for (int i = 0; i < 12; ++i) lang += "zeile" + std::to_string(10 + i) + "-aaaaaaaaa ";
    memo->Anhaengen(lang);
    EXPECT_EQ(memo->Zeilenzahl(), 1);
    EXPECT_EQ(memo->Bildzeilenzahl(), 12);
    EXPECT_EQ(memo->ObersteZeile(), 7);
    EXPECT_EQ(memo->RightScrollbar->Position(), 7);
    memo->BeiTasteNieder(VK_UP, 0);
    EXPECT_EQ(memo->ObersteZeile(), 6);
    memo->BeiTasteNieder(VK_END, ssCtrl);
    EXPECT_EQ(memo->ObersteZeile(), 7);
    EXPECT_EQ(memo->BildzeilenText(7), "zeile17-aaaaaaaaa ");
}

TEST_F(ProtokollUmbruch, NeueBreiteBrichtNeuUndBehaeltDieObersteZeile) {
    for (int i = 0; i < 10; ++i) memo->ZeileHinzufuegen("z" + std::to_string(i) + " aaaaaaaaaa bbbbbbbbbb");
    EXPECT_EQ(memo->Bildzeilenzahl(), 20);
    // the user scrolls to line 3 (its first row) to read it
    memo->ObersteZeileSetzen(6);
    ASSERT_EQ(memo->BildzeilenText(6), "z3 aaaaaaaaaa ");
    Breite(40);
    EXPECT_EQ(memo->Bildzeilenzahl(), 10);
    EXPECT_EQ(memo->ObersteZeile(), 3);
    EXPECT_EQ(memo->BildzeilenText(3), "z3 aaaaaaaaaa bbbbbbbbbb");
    Breite(20);
    EXPECT_EQ(memo->Bildzeilenzahl(), 20);
    EXPECT_EQ(memo->ObersteZeile(), 6);
}

TEST_F(Protokoll, DoppelklickRuftDenHaken) {
    int klicks = 0;
    memo->OnDoppelklick = [&](tProtokollmemo&) { ++klicks; };
    memo->BeiDoppelklick();
    EXPECT_EQ(klicks, 1);
}

}  // namespace
}  // namespace km::test
