// The editor that knows the dot-command state of every line: the three control
// characters, the nesting of conditional text, the tint of the lines and the two
// cached points of the walk, kept right while the text changes.
#include "editor/general/notm_editor.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/logic/conditions.h"
#include "fake_window.h"

namespace km {
namespace {

class TNotMTestEditor : public TNotMEditor {
public:
    using TNotMEditor::TNotMEditor;
    void WeitereAnsichtOeffnen() override {}

    std::int32_t AlleNeuGezeichnet = 0;
    void AlleAnsichtenNeuZeichnen(std::int32_t erste, std::int32_t letzte) override {
        ++AlleNeuGezeichnet;
        TNotMEditor::AlleAnsichtenNeuZeichnen(erste, letzte);
    }
    void Tippen(const std::string& text) {
        for (char c : text) ZeichenGetippt(c, 1);
    }
    PLine Z(std::int32_t n) const { return ZeileNachNummer(n); }
    std::int32_t Tiefe(std::int32_t n) { return IfEbene(Z(n)); }
    bool Aktiv(std::int32_t n) { return TextAktivAn(Z(n)); }
};

class NotMEditor : public ::testing::Test {
protected:
    NotMEditor() { BedingungenInitialisieren(); }
    ~NotMEditor() override {
        Bedingungen.AlleBedingungsvariablen.reset();
        while (!editoren_.empty()) editoren_.pop_back();
    }

    // An editor with a window of 80 x 20 on a new text, the window at the first line,
    // commands with the bookkeeping editor's prefix.
    TNotMTestEditor& Editor(const std::vector<std::string>& zeilen, const std::string& praefix = "***") {
        TNotMTestEditor& e = Neu();
        e.DokumentInitialisieren();
        e.AnsichtInitialisieren(e);
        Fenster(e);
        e.ZeilentextSetzen(1, zeilen.empty() ? std::string() : zeilen[0]);
        for (std::size_t i = 1; i < zeilen.size(); ++i) e.ZeileAnhaengen(zeilen[i]);
        e.UndolisteLeeren();
        e.ObersteZeile = e.ErsteZeileLesen();
        e.Befehlspraefix = praefix;
        e.ZustandsspeicherLeeren();
        return e;
    }
    // A further view of e's text.
    TNotMTestEditor& Ansicht(TNotMTestEditor& e) {
        TNotMTestEditor& a = Neu();
        a.AnsichtInitialisieren(e);
        Fenster(a);
        a.Befehlspraefix = e.Befehlspraefix;
        return a;
    }
    test::tUmgebung umgebung_;

private:
    TNotMTestEditor& Neu() {
        editoren_.emplace_back(Erzeugen<TNotMTestEditor>(nullptr));
        TNotMTestEditor& e = *editoren_.back();
        e.GrenzenSetzen(0, 0, 600, 400);
        e.HandleSicherstellen();
        return e;
    }
    static void Fenster(TNotMTestEditor& e) {
        e.Fensterbreite = 80;
        e.Fensterhoehe = 20;
        e.Zeichenbreite = 8;
        e.Zeichenhoehe = 16;
    }
    std::vector<std::unique_ptr<TNotMTestEditor>> editoren_;
};

TEST_F(NotMEditor, OhnePraefixIstKeineZeileEinBefehl) {
    auto& e = Editor({"***IF NIE", ".IF NIE", "Text", "***SC #"}, "");
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(e.Tiefe(n), 0) << n;
        EXPECT_TRUE(e.Aktiv(n)) << n;
        EXPECT_EQ(e.SteuerzeichenAn(1, e.Z(n)), 0) << n;
    }
}

TEST_F(NotMEditor, SteuerzeichenNurMitEinemZeichenPraefix) {
    // With the prefix ".": the fifth character when the fourth is a blank, else the fourth.
    auto& e = Editor({".SC #", ".PC*", ".S", ".iz x", "Text", ".IC", ".SC  !", ".sc#"}, ".");
    EXPECT_EQ(e.SteuerzeichenAn(1, e.Z(1)), '#');
    EXPECT_EQ(e.SteuerzeichenAn(2, e.Z(2)), '*');
    // A dot and S alone is no command.
    EXPECT_EQ(e.ZustandErmitteln(e.Z(3)).Zeichen, (std::array<char, 3>{'#', '*', 0}));
    EXPECT_EQ(e.SteuerzeichenAn(3, e.Z(4)), 'x');
    EXPECT_EQ(e.SteuerzeichenAn(3, e.Z(5)), 'x');
    // Too short to carry a character: the state stays.
    EXPECT_EQ(e.SteuerzeichenAn(3, e.Z(6)), 'x');
    // Two blanks: the fifth character, a blank, is taken.
    EXPECT_EQ(e.SteuerzeichenAn(1, e.Z(7)), ' ');
    // The same command without the blank, in small letters.
    EXPECT_EQ(e.SteuerzeichenAn(1, e.Z(8)), '#');
    EXPECT_EQ(e.SteuerzeichenAn(0, e.Z(8)), 0);
    EXPECT_EQ(e.SteuerzeichenAn(4, e.Z(8)), 0);

    // With "***" the SC, PC and IC lines set nothing.
    auto& f = Editor({"***SC #", "***PC *", "***IC x", "***IZ y"});
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(f.ZustandErmitteln(f.Z(n)).Zeichen, (std::array<char, 3>{}));
}

TEST_F(NotMEditor, VerschachtelteBedingungenMitDreiSternen) {
    struct Fall {
        const char* text;
        std::int32_t tiefe;
        bool aktiv;
    };
    // Depth and activity after each line, worked out by hand.
    const Fall faelle[] = {
        {"vorher", 0, true},
        {"***DF A", 0, true},
        {".IF NIE", 0, true},  // the dot form is no command here
        {"***IF A", 1, true},
        {"in A", 1, true},
        {"***if B", 2, false},
        {"B nicht definiert", 2, false},
        {"***IF A", 3, false},
        {"innen, aussen aus", 3, false},
        {"***END", 2, false},
        {"***EL", 2, true},
        {"sonst-Zweig von B", 2, true},
        {"***DF C", 2, true},
        {"***IF C", 3, true},
        {"C im aktiven Zweig definiert", 3, true},
        {"***ELSE", 3, false},
        {"nicht C", 3, false},
        {"***END", 2, true},
        {"***END", 1, true},
        {"***IF -NOT A", 2, false},
        {"nicht A", 2, false},
        {"***EN", 1, true},
        {"***End", 0, true},
        // One END too many: the depth goes below zero, the text stays active.
        {"***END", -1, true},
        {"zu viele END", -1, true},
        // An IF that only brings the depth back to zero opens no level.
        {"***IF NIE", 0, true},
        {"***IF NIE", 1, false},
        {"aus", 1, false},
        {"***END", 0, true},
        {"nachher", 0, true},
    };
    std::vector<std::string> zeilen;
    for (const auto& f : faelle) zeilen.emplace_back(f.text);
    auto& e = Editor(zeilen);
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        const auto n = static_cast<std::int32_t>(i + 1);
        EXPECT_EQ(e.Tiefe(n), faelle[i].tiefe) << n << ": " << faelle[i].text;
        EXPECT_EQ(e.Aktiv(n), faelle[i].aktiv) << n << ": " << faelle[i].text;
    }
    // Backwards, with the window in the middle: the same answers.
    e.ObersteZeile = e.Z(12);
    e.ZustandsspeicherLeeren();
    for (std::size_t i = std::size(faelle); i-- > 0;) {
        const auto n = static_cast<std::int32_t>(i + 1);
        EXPECT_EQ(e.Tiefe(n), faelle[i].tiefe) << n;
        EXPECT_EQ(e.Aktiv(n), faelle[i].aktiv) << n;
    }
}

TEST_F(NotMEditor, TiefeBisZurGrenzeUndDarueber) {
    // 19 true levels, a false 20th, a 21st that the record cannot hold.
    std::vector<std::string> zeilen = {"***DF A"};
    for (int i = 0; i < 19; ++i) zeilen.push_back("***IF A");
    zeilen.push_back("***IF NIE");  // line 21: level 20, false
    zeilen.push_back("Ebene 20");   // 22
    zeilen.push_back("***IF A");    // 23: level 21
    zeilen.push_back("Ebene 21");   // 24
    zeilen.push_back("***EL");      // 25: no level to invert
    zeilen.push_back("***END");     // 26: back to 20, still false
    zeilen.push_back("***EL");      // 27: level 20 true
    zeilen.push_back("***END");     // 28: 19
    auto& e = Editor(zeilen);
    struct Fall {
        std::int32_t zeile, tiefe;
        bool aktiv;
    };
    const Fall faelle[] = {{20, 19, true},  {22, 20, false}, {24, 21, false}, {25, 21, false},
                           {26, 20, false}, {27, 20, true},  {28, 19, true}};
    for (const auto& f : faelle) {
        EXPECT_EQ(e.Tiefe(f.zeile), f.tiefe) << f.zeile;
        EXPECT_EQ(e.Aktiv(f.zeile), f.aktiv) << f.zeile;
    }
}

TEST_F(NotMEditor, TonungNachTiefeZelleFuerZelle) {
    std::vector<std::string> zeilen = {"***DF A"};
    for (int i = 0; i < 6; ++i) zeilen.push_back("***IF A");  // line k + 1 has depth k
    auto& e = Editor(zeilen);
    // Window white, colour 32 red (0x00BBGGRR): red stays 255, green and blue fall.
    e.FarbeSetzen(1, 0xFFFFFF);
    e.FarbeSetzen(IfZielFarbe, 0x0000FF);
    ASSERT_TRUE(e.NachTiefeSchattieren());
    // 255 - round(255 * t) for t = 0.2, 0.4, 0.6, 0.8, 1.0, 1.0.
    const tFarbe erwartet[] = {0xCCCCFF, 0x9999FF, 0x6666FF, 0x3333FF, 0x0000FF, 0x0000FF};
    for (int tiefe = 1; tiefe <= 6; ++tiefe) {
        std::vector<TColorIndex> zellen(10, TColorIndex{0, 1});
        e.FarbeSetzen(IfTonFarbe, 0x123456);
        e.IfZeileEinfaerben(e.Z(tiefe + 1), zellen, 3, 6);
        EXPECT_EQ(e.FarbeZuIndex(IfTonFarbe), erwartet[tiefe - 1]) << tiefe;
        for (int c = 0; c < 10; ++c) {
            EXPECT_EQ(zellen[static_cast<std::size_t>(c)].Hintergrund, c >= 3 && c <= 6 ? IfTonFarbe : 1) << c;
            EXPECT_EQ(zellen[static_cast<std::size_t>(c)].Vordergrund, 0) << c;
        }
    }
    // No open level, or no line: nothing changes.
    std::vector<TColorIndex> zellen(10, TColorIndex{0, 1});
    e.FarbeSetzen(IfTonFarbe, 0x123456);
    e.IfZeileEinfaerben(e.Z(1), zellen, 0, 9);
    e.IfZeileEinfaerben(nullptr, zellen, 0, 9);
    for (const auto& z : zellen) EXPECT_EQ(z.Hintergrund, 1);
    EXPECT_EQ(e.FarbeZuIndex(IfTonFarbe), 0x123456);
    // Cells beyond the vector are added.
    std::vector<TColorIndex> kurz(2, TColorIndex{0, 1});
    e.IfZeileEinfaerben(e.Z(2), kurz, 1, 4);
    ASSERT_EQ(kurz.size(), 5u);
    EXPECT_EQ(kurz[0].Hintergrund, 1);
    for (std::size_t c = 1; c < 5; ++c) EXPECT_EQ(kurz[c].Hintergrund, IfTonFarbe) << c;
}

TEST_F(NotMEditor, AusgeschalteterTextGrauWaehrendBedingungenGesammeltWerden) {
    auto& e = Editor({"***DF A", "***IF A", "an", "***IF NIE", "aus", "***END", "wieder an"});
    Bedingungen.AlleBedingungsvariablen = std::make_unique<tWoerterListeIf>();
    ASSERT_FALSE(e.NachTiefeSchattieren());
    e.FarbeSetzen(1, 0x204080);
    for (int n : {1, 3, 7}) {
        std::vector<TColorIndex> zellen(8, TColorIndex{0, 1});
        e.FarbeSetzen(IfTonFarbe, 0x123456);
        e.IfZeileEinfaerben(e.Z(n), zellen, 0, 7);
        for (const auto& z : zellen) EXPECT_EQ(z.Hintergrund, 1) << n;  // inside true conditions: unchanged
        EXPECT_EQ(e.FarbeZuIndex(IfTonFarbe), 0x123456) << n;
    }
    std::vector<TColorIndex> zellen(8, TColorIndex{0, 1});
    e.IfZeileEinfaerben(e.Z(5), zellen, 2, 5);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(zellen[static_cast<std::size_t>(c)].Hintergrund, c >= 2 && c <= 5 ? IfTonFarbe : 1) << c;
    // Per channel (E4 + (E4 + w) div 2) div 2: red 80 -> CB, green 40 -> BB, blue 20 -> B3.
    EXPECT_EQ(e.FarbeZuIndex(IfTonFarbe), 0xB3BBCB);
}

TEST_F(NotMEditor, FensteranfangInReichweiteHundertZeilen) {
    std::vector<std::string> zeilen(250, "Text");
    auto& e = Editor(zeilen);
    e.ObersteZeile = e.Z(101);
    EXPECT_TRUE(e.FensteranfangInReichweite(e.Z(1)));  // 100 lines on
    EXPECT_FALSE(e.FensteranfangInReichweite(nullptr));
    e.ObersteZeile = e.Z(102);
    EXPECT_FALSE(e.FensteranfangInReichweite(e.Z(1)));  // 101 lines on
    EXPECT_TRUE(e.FensteranfangInReichweite(e.Z(2)));
    EXPECT_TRUE(e.FensteranfangInReichweite(e.Z(101)));  // the next line
    EXPECT_FALSE(e.FensteranfangInReichweite(e.Z(102)));  // the top line itself
    EXPECT_FALSE(e.FensteranfangInReichweite(e.Z(200)));  // below
    // The text ends before the top line is met.
    e.ObersteZeile = nullptr;
    EXPECT_FALSE(e.FensteranfangInReichweite(e.Z(240)));
}

TEST_F(NotMEditor, StartpunktDesWegs) {
    // Line 10 is changed behind the editor's back, so that a walk from the first line
    // (which meets it) and a walk from the window point (which does not) differ.
    std::vector<std::string> zeilen(600, "Text");
    auto& e = Editor(zeilen);
    e.ObersteZeile = e.Z(50);
    EXPECT_EQ(e.Tiefe(60), 0);
    EXPECT_EQ(e.ZustandFensterZeile, e.Z(50));
    e.Z(10)->Text = "***IF NIE";
    // Down by 70: from the old window point, which moves to the new top line.
    e.ObersteZeile = e.Z(120);
    EXPECT_EQ(e.Tiefe(125), 0);
    EXPECT_EQ(e.ZustandFensterZeile, e.Z(120));
    // Down by exactly 100: still from the window point.
    e.ObersteZeile = e.Z(220);
    EXPECT_EQ(e.Tiefe(230), 0);
    // Down by 101: from the first line.
    e.ObersteZeile = e.Z(321);
    EXPECT_EQ(e.Tiefe(330), 1);
    EXPECT_EQ(e.ZustandFensterZeile, e.Z(321));
    e.Z(10)->Text = "Text";
    // Up: from the first line.
    e.ObersteZeile = e.Z(300);
    EXPECT_EQ(e.Tiefe(305), 0);
    // The line last asked for is answered from its own point.
    e.Z(10)->Text = "***IF NIE";
    EXPECT_EQ(e.Tiefe(305), 0);
    e.Z(10)->Text = "Text";
    // A line above the window (colour printing asks for those) is met by a second walk
    // from the first line.
    e.Z(5)->Text = "***IF NIE";
    EXPECT_EQ(e.Tiefe(7), 1);
    EXPECT_TRUE(e.Aktiv(4));
    EXPECT_EQ(e.Tiefe(4), 0);
    // None: the start state.
    EXPECT_EQ(e.Tiefe(0), 0);
}

TEST_F(NotMEditor, LadenUndLeerenVergessenBeidePunkte) {
    auto& e = Editor({"***IF NIE", "a", "b", "c"});
    e.ObersteZeile = e.Z(2);
    EXPECT_EQ(e.Tiefe(4), 1);
    ASSERT_EQ(e.ZustandFensterZeile, e.Z(2));
    ASSERT_EQ(e.ZustandZeile, e.Z(4));
    e.VorDemLaden("x.txt");
    EXPECT_EQ(e.ZustandFensterZeile, nullptr);
    EXPECT_EQ(e.ZustandZeile, nullptr);

    EXPECT_EQ(e.Tiefe(4), 1);
    const std::int32_t vorher = e.AlleNeuGezeichnet;
    e.ZustandsspeicherLeeren();
    EXPECT_EQ(e.ZustandFensterZeile, nullptr);
    EXPECT_EQ(e.ZustandZeile, nullptr);
    EXPECT_EQ(e.AlleNeuGezeichnet, vorher + 1);
}

TEST_F(NotMEditor, EinfuegenVergisstDenFensterpunkt) {
    auto& e = Editor({"a", "b", "c", "d"});
    e.ObersteZeile = e.Z(2);
    EXPECT_EQ(e.Tiefe(4), 0);
    e.GeheZu({2, 1});
    e.ObersteZeile = e.Z(2);
    e.TextEinfuegen("***IF NIE\r\n", false);
    EXPECT_EQ(e.ZustandFensterZeile, nullptr);
    EXPECT_EQ(e.ZeilentextLesen(2), "***IF NIE");
    EXPECT_EQ(e.Tiefe(5), 1);
    EXPECT_FALSE(e.Aktiv(5));
}

TEST_F(NotMEditor, GeaenderteZeileUeberDenPunktenGibtDenRichtigenZustand) {
    std::vector<std::string> zeilen(80, "Text");
    auto& e = Editor(zeilen);
    e.ObersteZeile = e.Z(30);
    EXPECT_EQ(e.Tiefe(45), 0);
    ASSERT_EQ(e.ZustandFensterZeile, e.Z(30));
    ASSERT_EQ(e.ZustandZeile, e.Z(45));

    // Replaced by number, above both points.
    e.ZeilentextSetzen(10, "***IF NIE");
    EXPECT_EQ(e.Tiefe(45), 1);
    EXPECT_FALSE(e.Aktiv(45));
    EXPECT_EQ(e.Tiefe(31), 1);
    // Deleted again.
    e.ZeileLoeschen(10);
    EXPECT_EQ(e.Tiefe(44), 0);
    EXPECT_TRUE(e.Aktiv(44));
    // Undo brings it back, redo takes it away.
    e.ObersteZeile = e.Z(30);
    EXPECT_EQ(e.Tiefe(44), 0);
    e.Rueckgaengig();
    e.ObersteZeile = e.Z(30);
    EXPECT_EQ(e.ZeilentextLesen(10), "***IF NIE");
    EXPECT_EQ(e.Tiefe(45), 1);
    e.Wiederherstellen();
    e.ObersteZeile = e.Z(30);
    EXPECT_EQ(e.ZeilentextLesen(10), "Text");
    EXPECT_EQ(e.Tiefe(44), 0);
}

TEST_F(NotMEditor, GetippteBefehlszeileImFensterUndInEinerZweitenAnsicht) {
    std::vector<std::string> zeilen(80, "Text");
    auto& e = Editor(zeilen);
    auto& zweite = Ansicht(e);
    e.GeheZu({35, 1});
    e.ObersteZeile = e.Z(30);
    EXPECT_EQ(e.Tiefe(45), 0);
    ASSERT_EQ(e.ZustandZeile, e.Z(45));

    // Typed into line 35, between the window point and the line last asked for.
    std::int32_t vorher = e.AlleNeuGezeichnet;
    e.Tippen("***IF NIE ");
    e.ArbeitszeileSichern();
    ASSERT_EQ(e.ZeilentextLesen(35), "***IF NIE Text");
    EXPECT_GT(e.AlleNeuGezeichnet, vorher);  // an edited IF line repaints all views
    EXPECT_EQ(e.Tiefe(45), 1);
    EXPECT_FALSE(e.Aktiv(45));

    // The second view, scrolled further down, asked once; then the first view edits a
    // line above its window point.
    zweite.ObersteZeile = zweite.Z(60);
    EXPECT_EQ(zweite.Tiefe(70), 1);
    ASSERT_EQ(zweite.ZustandFensterZeile, zweite.Z(60));
    e.GeheZu({35, 1});
    e.ObersteZeile = e.Z(30);
    e.BisZeilenendeLoeschen();
    e.ArbeitszeileSichern();
    ASSERT_EQ(e.ZeilentextLesen(35), "");
    EXPECT_EQ(zweite.Tiefe(70), 0);
    EXPECT_TRUE(zweite.Aktiv(70));
    EXPECT_EQ(e.Tiefe(45), 0);

    // A plain line stored: the points stay, nothing is repainted for it.
    EXPECT_EQ(e.Tiefe(40), 0);
    e.GeheZu({36, 1});
    e.ObersteZeile = e.Z(30);
    EXPECT_EQ(e.Tiefe(40), 0);
    vorher = e.AlleNeuGezeichnet;
    const PLine punkt = e.ZustandFensterZeile;
    e.Tippen("x");
    e.ArbeitszeileSichern();
    EXPECT_EQ(e.ZeilentextLesen(36), "xText");
    EXPECT_EQ(e.ZustandFensterZeile, punkt);
    EXPECT_EQ(e.ZustandZeile, e.Z(40));
    EXPECT_EQ(e.AlleNeuGezeichnet, vorher);
}

TEST_F(NotMEditor, FreigegebeneGespeicherteZeilenWerdenVergessen) {
    auto& e = Editor({"***IF X", "a", "***END", "b", "c"});
    e.ObersteZeile = e.Z(2);
    EXPECT_EQ(e.Tiefe(4), 0);
    EXPECT_EQ(e.ZustandFensterZeile, e.Z(2));
    EXPECT_EQ(e.ZustandZeile, e.Z(4));
    // Deleting the two cached lines leaves no reference behind (the sanitizer sees it).
    e.ObersteZeile = e.ErsteZeileLesen();
    e.ZeileLoeschen(4);
    e.ZeileLoeschen(2);
    EXPECT_EQ(e.ZustandZeile, nullptr);
    EXPECT_EQ(e.ZustandFensterZeile, nullptr);
    EXPECT_EQ(e.Tiefe(3), 0);
    EXPECT_EQ(e.Tiefe(1), 1);
}

}  // namespace
}  // namespace km
