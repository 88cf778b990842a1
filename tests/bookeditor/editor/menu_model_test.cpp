// The menus of an editor window as data: the entries each editor type shows, the
// shortcut texts of the key maps, the booking-dialog menu and its bound.
#include "bookeditor/menus/editor_menu_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace km {
namespace {

// Sets just the editor type and the key map. Everything else keeps the defaults of tMenueLage, so
// a test that needs dialog files, fonts or the popup style fills them in on the returned value.
tMenueLage Lage(std::int32_t typ, std::int32_t tasten = 0) {
    tMenueLage l;
    l.Editortyp = typ;
    l.Tastenbelegung = tasten;
    return l;
}

// Answers presence alone, given the beginning of a label. The text includes the "~" that marks the
// shortcut letter, so "Weiteres" would not do for "~Weiteres Fenster".
bool Hat(const std::vector<tMenueEintrag>& m, std::string_view anfang) {
    return MenueEintragSuchen(m, anfang) != nullptr;
}

TEST(EditorMenue, KurztexteFolgenDerTastenbelegung) {
    // Eintrag is the beginning used for the search, Erwartet the whole label with its shortcut
    // text, compared exactly, down to the two blanks before the bracket.
    struct tFall {
        std::int32_t Tasten;
        const char* Eintrag;
        const char* Erwartet;
    };
    const tFall faelle[] = {
        {0, "~Weiteres Fenster", "~Weiteres Fenster  (Strg-QW)"},
        {1, "~Weiteres Fenster", "~Weiteres Fenster  (Strg-W)"},
        {2, "~Weiteres Fenster", "~Weiteres Fenster  (Strg-W)"},
        {0, "~Sichern ", "~Sichern  (Strg-KS, F2)"},
        {1, "~Sichern ", "~Sichern  (Strg-S, F2)"},
        // One text for every key map.
        {1, "~Importieren", "~Importieren  (Strg-KR)"},
        {0, "A~usschneiden", "A~usschneiden  (Umsch-Entf)"},
        {1, "A~usschneiden", "A~usschneiden  (Umsch-Entf,Strg-X)"},
    };
    for (const tFall& f : faelle) {
        const auto m = EditorHauptmenueModell(Lage(2, f.Tasten));
        const tMenueEintrag* e = MenueEintragSuchen(m, f.Eintrag);
        // Must end the test here, since the next line dereferences e.
        ASSERT_NE(e, nullptr) << f.Eintrag;
        EXPECT_EQ(e->Beschriftung, f.Erwartet) << f.Tasten;
    }
}

TEST(EditorMenue, EintraegeJeEditortyp) {
    struct tFall {
        std::int32_t Typ;
        const char* Eintrag;
        bool Da;
    };
    // Most entries occur with a type that has them and one that has not: "E~inrichten" is there
    // for type 1 and absent for type 2, so neither showing it everywhere nor dropping it passes.
    // "\xD6" stands apart from "ffne" because a hex escape takes in every following hex digit, and
    // f is one.
    const tFall faelle[] = {
        {6, "Skripte durch~suchen", true},
        {6, "Dieses ~Skript starten", true},
        {6, "Buchungssatz ~suchen", false},
        {6, "~Verarbeiten starten", true},
        {2, "Buchungssatz ~suchen", true},
        {2, "Skripte durch~suchen", false},
        {2, "Dieses ~Skript starten", false},
        {2, "~Positionen aufrufen", true},
        {1, "~Positionen aufrufen", false},
        {2, "~Buchungsdialoge", true},
        {1, "~Buchungsdialoge", false},
        {6, "~Buchungsdialoge", false},
        {11, "~Buchungsdialoge", false},
        {1, "E~inrichten", true},
        {2, "E~inrichten", false},
        {2, "\xD6" "ffne ~Vorjahr", true},
        {1, "\xD6" "ffne ~Vorjahr", false},
        {14, "\xD6" "ffne ~Folgejahr", true},
        {11, "~Zeilenumbruch", true},
        {2, "~Zeilenumbruch", false},
        {10, "~Betrag zentrieren", true},
        {6, "~Betrag zentrieren", false},
    };
    for (const tFall& f : faelle)
        EXPECT_EQ(Hat(EditorHauptmenueModell(Lage(f.Typ)), f.Eintrag), f.Da)
            << f.Typ << " " << f.Eintrag;
}

TEST(EditorMenue, BuchungsdialogeMitHakenUndHoechstensFuenfzig) {
    tMenueLage l = Lage(2);
    // One file more than the menu takes, so the bound really cuts something off.
    for (int i = 1; i <= 51; ++i) l.Dialogdateien.push_back("D" + std::to_string(i) + ".dlg");
    auto m = EditorHauptmenueModell(l);
    const tMenueEintrag* menue = MenueEintragSuchen(m, "~Buchungsdialoge");
    ASSERT_NE(menue, nullptr);
    // "~Standard" and the first fifty.
    ASSERT_EQ(menue->Unterpunkte.size(), 51u);
    // The files keep their order and the surplus D51.dlg is dropped. As "~Standard" has index 0,
    // file Di stands at index i.
    EXPECT_EQ(menue->Unterpunkte.back().Beschriftung, "D50.dlg");
    EXPECT_TRUE(menue->Unterpunkte.front().Haken);
    EXPECT_EQ(menue->Unterpunkte.front().Beschriftung, "~Standard  (Doppelklick)");

    // Written in another case than "D3.dlg" on purpose: the match ignores case, and the label
    // shows the spelling of the file list.
    l.Doppelklickdialog = "d3.DLG";
    m = EditorHauptmenueModell(l);
    // The model was replaced, so the entry has to be looked up again before menue is used.
    menue = MenueEintragSuchen(m, "~Buchungsdialoge");
    EXPECT_FALSE(menue->Unterpunkte[0].Haken);
    EXPECT_EQ(menue->Unterpunkte[0].Beschriftung, "~Standard");
    EXPECT_TRUE(menue->Unterpunkte[3].Haken);
    EXPECT_EQ(menue->Unterpunkte[3].Beschriftung, "D3.dlg\tDoppelklick");
    // Argument counts the files from 0 without "~Standard": menu index 3 is Dialogdateien[2].
    EXPECT_EQ(menue->Unterpunkte[3].Argument, 2);
}

TEST(EditorMenue, DialogdateienDesVerzeichnissesHoechstensFuenfzig) {
    // The process id keeps test runs at the same time out of each other's directory.
    const auto verzeichnis = std::filesystem::temp_directory_path() / ("km_dialoge_" + std::to_string(::getpid()));
    std::filesystem::create_directories(verzeichnis);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the directory is read. With Gross.DLG below there are 52 dialog files for 50
    // places.
    for (int i = 1; i <= 51; ++i) std::ofstream(verzeichnis / ("B" + std::to_string(i) + ".dlg")) << "x";
    std::ofstream(verzeichnis / "Vorlage.TXT") << "x";
    std::ofstream(verzeichnis / "Gross.DLG") << "x";
    const auto namen = BuchungsdialogdateienLesen(verzeichnis.string());
    // Removed before the checks, which need only the names already read, so a failed check leaves
    // no directory behind.
    std::filesystem::remove_all(verzeichnis);
    EXPECT_EQ(namen.size(), 50u);
    for (const std::string& n : namen) EXPECT_NE(n, "Vorlage.TXT");
    EXPECT_TRUE(BuchungsdialogdateienLesen("/gibt/es/nicht").empty());
}

TEST(EditorMenue, PopupWindowsLikeBeginntMitDenEditierbefehlen) {
    tMenueLage l = Lage(2);
    l.PopupWindowsLike = true;
    const auto popup = EditorPopupModell(l);
    ASSERT_FALSE(popup.empty());
    // The literal is split after \xFC because the c of "ck" would count as a further hex digit.
    EXPECT_EQ(popup.front().Beschriftung, "~Widerrufen  (Strg-R\xFC"
                                          "ck)");
    EXPECT_EQ(popup.back().Beschriftung, "Hauptmen\xFC");
    // The editing commands already stand at the top level of this popup, so the main menu hung in
    // at its end must not repeat them.
    for (const tMenueEintrag& e : popup.back().Unterpunkte) EXPECT_NE(e.Beschriftung, "~Editieren");
    EXPECT_TRUE(Hat(popup.back().Unterpunkte, "~Buchungsdialoge"));
    l.PopupWindowsLike = false;
    EXPECT_EQ(EditorPopupModell(l).size(), EditorHauptmenueModell(l).size());
}

TEST(EditorMenue, HakenDerSchalterUndTastenbelegung) {
    tMenueLage l = Lage(2, 1);
    // Schrift is an index from 0 into Schriften: 1 means "Mono 12", and only that entry carries
    // the check mark.
    l.Schriften = {"Courier 10", "Mono 12"};
    l.Schrift = 1;
    const auto m = EditorHauptmenueModell(l);
    EXPECT_TRUE(MenueEintragSuchen(m, "~CUA")->Haken);
    EXPECT_FALSE(MenueEintragSuchen(m, "~Wordstar")->Haken);
    // Nothing above sets this switch; it is on by default.
    EXPECT_TRUE(MenueEintragSuchen(m, "~Men\xFCleiste")->Haken);
    EXPECT_TRUE(MenueEintragSuchen(m, "Mono 12")->Haken);
    EXPECT_FALSE(MenueEintragSuchen(m, "Courier 10")->Haken);
}

}  // namespace
}  // namespace km
