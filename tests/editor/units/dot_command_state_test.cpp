// The state of dot-command lines: the three control characters, the nesting of
// conditional text, the tint of the lines and the two cached points of the walk.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "base/logic/conditions.h"
#include "editor/dot_command_state.h"
#include "editor/initialisation.h"
#include "fake_window.h"

namespace km {
namespace {

using test::TextSetzen;

// An editor with a colour table beyond index 6 and the dot-command state wired as the
// editor class wires it: lines the document frees are forgotten first.
class tZustandsEditor : public test::TTestEditor {
public:
    using TTestEditor::TTestEditor;
    tPunktbefehlZustand Punkt;
    std::map<std::int32_t, tFarbe> Zusatzfarben;
    void FarbeSetzen(std::int32_t nummer, tFarbe farbe) override {
        if (nummer >= 7) Zusatzfarben[nummer] = farbe;
        else TTestEditor::FarbeSetzen(nummer, farbe);
    }
    tFarbe FarbeZuIndex(std::int32_t index) const override {
        if (index >= 7) {
            const auto f = Zusatzfarben.find(index);
            return f == Zusatzfarben.end() ? 0 : f->second;
        }
        return TTestEditor::FarbeZuIndex(index);
    }
    void ZeileVergessen(PLine zeile) override {
        Punkt.ZeileVergessen(zeile);
        TTestEditor::ZeileVergessen(zeile);
    }
};

class Punktbefehle : public ::testing::Test {
protected:
    Punktbefehle() { EditorbereichInitialisieren(); }
    tZustandsEditor& Editor(const std::vector<std::string>& zeilen) {
        editor_.reset(Erzeugen<tZustandsEditor>(nullptr));
        editor_->GrenzenSetzen(0, 0, 600, 400);
        editor_->HandleSicherstellen();
        editor_->Einrichten();
        TextSetzen(*editor_, zeilen);
        editor_->ObersteZeile = editor_->ErsteZeileLesen();
        return *editor_;
    }
    test::tUmgebung umgebung_;
    std::unique_ptr<tZustandsEditor> editor_;
};

TEST_F(Punktbefehle, SteuerzeichenMitPunkt) {
    auto& e = Editor({".SC #", ".PC*", ".S", ".iz x", "Text", ".IC", ".SC  !"});
    auto& p = e.Punkt;
    p.Befehlspraefix = ".";
    EXPECT_EQ(p.SteuerzeichenAn(e, 1, e.ZeileNachNummer(1)), '#');
    EXPECT_EQ(p.SteuerzeichenAn(e, 2, e.ZeileNachNummer(2)), '*');
    // A dot and S alone is no command.
    EXPECT_EQ(p.ZustandErmitteln(e, e.ZeileNachNummer(3)).Zeichen, (std::array<char, 3>{'#', '*', 0}));
    EXPECT_EQ(p.SteuerzeichenAn(e, 3, e.ZeileNachNummer(4)), 'x');
    EXPECT_EQ(p.SteuerzeichenAn(e, 3, e.ZeileNachNummer(5)), 'x');
    // Too short to carry a character: the state stays.
    EXPECT_EQ(p.SteuerzeichenAn(e, 3, e.ZeileNachNummer(6)), 'x');
    // Two blanks: the fifth character, a blank, is taken.
    EXPECT_EQ(p.SteuerzeichenAn(e, 1, e.ZeileNachNummer(7)), ' ');
    EXPECT_EQ(p.SteuerzeichenAn(e, 4, e.ZeileNachNummer(7)), 0);
    // The same line without the blank: '#' too.
    auto& f = Editor({".SC#"});
    f.Punkt.Befehlspraefix = ".";
    EXPECT_EQ(f.Punkt.SteuerzeichenAn(f, 1, f.ErsteZeileLesen()), '#');
}

TEST_F(Punktbefehle, OhnePraefixKeinBefehlUndDreiSterne) {
    auto& e = Editor({".IF X", "***SC #", "***IF NIE", "aus", "***END", "an"});
    auto& p = e.Punkt;
    EXPECT_EQ(p.IfEbene(e, e.ZeileNachNummer(1)), 0);  // empty prefix: nothing is a command
    p.Befehlspraefix = "***";
    p.Vergessen();
    EXPECT_EQ(p.SteuerzeichenAn(e, 1, e.ZeileNachNummer(2)), 0);
    EXPECT_EQ(p.IfEbene(e, e.ZeileNachNummer(1)), 0);  // the dot form is no command here
    EXPECT_EQ(p.IfEbene(e, e.ZeileNachNummer(3)), 1);
    EXPECT_FALSE(p.TextAktivAn(e, e.ZeileNachNummer(4)));
    EXPECT_EQ(p.IfEbene(e, e.ZeileNachNummer(5)), 0);
    EXPECT_TRUE(p.TextAktivAn(e, e.ZeileNachNummer(6)));
    EXPECT_TRUE(p.ZeileAendertZustand("***IF A"));
    EXPECT_TRUE(p.ZeileAendertZustand("***el"));
    EXPECT_TRUE(p.ZeileAendertZustand("***END"));
    EXPECT_FALSE(p.ZeileAendertZustand("***SC #"));
    EXPECT_FALSE(p.ZeileAendertZustand("Text"));
    p.Befehlspraefix = ".";
    EXPECT_TRUE(p.ZeileAendertZustand(".SC #"));
    EXPECT_TRUE(p.ZeileAendertZustand(".iz"));
    EXPECT_FALSE(p.ZeileAendertZustand(".DF A"));
}

TEST_F(Punktbefehle, VerschachtelteBedingungen) {
    struct Fall {
        const char* text;
        std::int32_t tiefe;
        bool aktiv;
    };
    // Depth and activity after each line, worked out by hand.
    const Fall faelle[] = {
        {"vorher", 0, true},
        {".DF A", 0, true},
        {".IF A", 1, true},
        {"in A", 1, true},
        {".IF B", 2, false},
        {"B nicht definiert", 2, false},
        {".IF A", 3, false},
        {"innen, aussen aus", 3, false},
        {".END", 2, false},
        {".EL", 2, true},
        {"sonst-Zweig von B", 2, true},
        {".DF C", 2, true},
        {".IF C", 3, true},
        {"C im aktiven Zweig definiert", 3, true},
        {".EL", 3, false},
        {"nicht C", 3, false},
        {".END", 2, true},
        {".END", 1, true},
        {".IF -NOT A", 2, false},
        {"nicht A", 2, false},
        {".EN", 1, true},
        {".END", 0, true},
        {"nachher", 0, true},
    };
    std::vector<std::string> zeilen;
    for (const auto& f : faelle) zeilen.emplace_back(f.text);
    auto& e = Editor(zeilen);
    auto& p = e.Punkt;
    p.Befehlspraefix = ".";
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        PLine z = e.ZeileNachNummer(static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(p.IfEbene(e, z), faelle[i].tiefe) << i + 1 << ": " << faelle[i].text;
        EXPECT_EQ(p.TextAktivAn(e, z), faelle[i].aktiv) << i + 1 << ": " << faelle[i].text;
    }
    // Backwards, with the window in the middle: the same answers.
    e.ObersteZeile = e.ZeileNachNummer(10);
    p.Vergessen();
    for (std::size_t i = std::size(faelle); i-- > 0;) {
        PLine z = e.ZeileNachNummer(static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(p.IfEbene(e, z), faelle[i].tiefe) << i + 1;
        EXPECT_EQ(p.TextAktivAn(e, z), faelle[i].aktiv) << i + 1;
    }
}

TEST_F(Punktbefehle, FensterpunktUndReichweite) {
    // Line k (1-based): ".IF X" when k % 3 == 1, a text when k % 3 == 2, ".END" when
    // k % 3 == 0; the depth after line k is 1 unless k is a multiple of 3.
    std::vector<std::string> zeilen;
    for (int k = 1; k <= 600; ++k) zeilen.push_back(k % 3 == 1 ? ".IF X" : k % 3 == 2 ? "Text" : ".END");
    auto& e = Editor(zeilen);
    auto& p = e.Punkt;
    p.Befehlspraefix = ".";
    const auto erwartet = [](int k) { return k % 3 == 0 ? 0 : 1; };

    const auto fenster = [&](int oben) {
        e.ObersteZeile = e.ZeileNachNummer(oben);
        for (int k = oben; k < oben + 20; ++k)
            ASSERT_EQ(p.IfEbene(e, e.ZeileNachNummer(k)), erwartet(k)) << "oben " << oben << " Zeile " << k;
        // Painting passed the top line: the window point sits there.
        EXPECT_EQ(p.ZustandFensterZeile, e.ZeileNachNummer(oben));
    };
    fenster(1);
    fenster(50);   // down by 49: walks on from the old window point
    fenster(150);  // down by 100
    fenster(400);  // down by more than 100: from the first line
    fenster(120);  // up: from the first line
    EXPECT_TRUE(p.FensteranfangInReichweite(e, e.ZeileNachNummer(20)));
    EXPECT_TRUE(p.FensteranfangInReichweite(e, e.ZeileNachNummer(119)));
    EXPECT_FALSE(p.FensteranfangInReichweite(e, e.ZeileNachNummer(19)));
    EXPECT_FALSE(p.FensteranfangInReichweite(e, e.ZeileNachNummer(120)));
    EXPECT_FALSE(p.FensteranfangInReichweite(e, e.ZeileNachNummer(121)));
    EXPECT_FALSE(p.FensteranfangInReichweite(e, nullptr));

    // A line above the window (colour printing asks for those): still right.
    e.ObersteZeile = e.ZeileNachNummer(500);
    EXPECT_EQ(p.IfEbene(e, e.ZeileNachNummer(520)), erwartet(520));
    for (int k : {1, 2, 3, 299, 301, 499})
        EXPECT_EQ(p.IfEbene(e, e.ZeileNachNummer(k)), erwartet(k)) << k;
}

TEST_F(Punktbefehle, FreigegebeneZeilenWerdenVergessen) {
    auto& e = Editor({".IF X", "a", ".END", "b", "c"});
    auto& p = e.Punkt;
    p.Befehlspraefix = ".";
    e.ObersteZeile = e.ZeileNachNummer(2);
    EXPECT_EQ(p.IfEbene(e, e.ZeileNachNummer(4)), 0);
    EXPECT_EQ(p.ZustandFensterZeile, e.ZeileNachNummer(2));
    EXPECT_EQ(p.ZustandZeile, e.ZeileNachNummer(4));
    // Deleting the two cached lines must leave no reference behind (ASan would see it).
    e.ObersteZeile = e.ErsteZeileLesen();
    e.ZeileLoeschen(4);
    e.ZeileLoeschen(2);
    EXPECT_EQ(p.ZustandZeile, nullptr);
    EXPECT_EQ(p.ZustandFensterZeile, nullptr);
    EXPECT_EQ(p.IfEbene(e, e.ZeileNachNummer(3)), 0);
    EXPECT_EQ(p.IfEbene(e, e.ZeileNachNummer(1)), 1);
}

TEST_F(Punktbefehle, TonungNachTiefeUndAusgeschalteterText) {
    std::vector<std::string> zeilen = {".DF A"};
    for (int i = 0; i < 6; ++i) zeilen.push_back(".IF A");
    zeilen.push_back(".IF NIE");
    zeilen.push_back("aus");
    auto& e = Editor(zeilen);
    auto& p = e.Punkt;
    p.Befehlspraefix = ".";
    e.FarbeSetzen(1, 0xFFFFFF);
    e.FarbeSetzen(IfZielFarbe, 0x000000);
    std::vector<TColorIndex> zellen(10, TColorIndex{0, 1});

    ASSERT_TRUE(NachTiefeSchattieren());
    // No open level: nothing changes.
    p.IfZeileEinfaerben(e, e.ZeileNachNummer(1), zellen, 1, 5, true, p.IfEbene(e, e.ZeileNachNummer(1)));
    EXPECT_EQ(zellen[1].Hintergrund, 1);
    // Three levels: 60 % of the way from white to black (255 - round(255 * 0.6) = 102).
    p.IfZeileEinfaerben(e, e.ZeileNachNummer(4), zellen, 2, 4, true, p.IfEbene(e, e.ZeileNachNummer(4)));
    EXPECT_EQ(e.FarbeZuIndex(IfTonFarbe), 0x666666);
    EXPECT_EQ(zellen[1].Hintergrund, 1);
    EXPECT_EQ(zellen[2].Hintergrund, IfTonFarbe);
    EXPECT_EQ(zellen[4].Hintergrund, IfTonFarbe);
    EXPECT_EQ(zellen[5].Hintergrund, 1);
    // Five and more: colour 32 itself.
    for (int n : {6, 7}) {
        p.IfZeileEinfaerben(e, e.ZeileNachNummer(n), zellen, 1, 1, true, p.IfEbene(e, e.ZeileNachNummer(n)));
        EXPECT_EQ(e.FarbeZuIndex(IfTonFarbe), 0x000000) << n;
    }

    // While condition variables are collected: grey for switched-off text only.
    Bedingungen.AlleBedingungsvariablen = std::make_unique<tWoerterListeIf>();
    ASSERT_FALSE(NachTiefeSchattieren());
    std::vector<TColorIndex> grau(10, TColorIndex{0, 1});
    e.FarbeSetzen(IfTonFarbe, 0x123456);
    p.IfZeileEinfaerben(e, e.ZeileNachNummer(7), grau, 1, 3, false, 0);
    EXPECT_EQ(grau[1].Hintergrund, 1);  // inside true conditions: unchanged
    EXPECT_EQ(e.FarbeZuIndex(IfTonFarbe), 0x123456);
    p.IfZeileEinfaerben(e, e.ZeileNachNummer(9), grau, 1, 3, false, 0);
    EXPECT_EQ(grau[3].Hintergrund, IfTonFarbe);
    // Three quarters of E4 and one quarter of FF per channel: (E4 + (E4 + FF) / 2) / 2 = EA.
    EXPECT_EQ(e.FarbeZuIndex(IfTonFarbe), 0xEAEAEA);
}

}  // namespace
}  // namespace km
