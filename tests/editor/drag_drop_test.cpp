// Drag and drop: the drag's file in its own directory, moving and copying inside a
// view, copying into another editor, drops on other controls and cancelled drags,
// and files dropped on the host window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/text/code_pages.h"
#include "shown_editor.h"

namespace km {
namespace {

using test::SpaltenX;
using test::tGezeigterEditor;
using test::TextSetzen;
using test::tUmgebung;
using test::ZeilenY;

namespace fs = std::filesystem;

// The point at which a drop lands on text column `spalte` of window row `zeile`.
std::int32_t AblageX(std::int32_t spalte) {
    return SpaltenX(spalte + 1);
}
std::int32_t AblageY(std::int32_t zeile) {
    return ZeilenY(zeile) + 4;
}

void Markieren(TEditor& e, TEditorPos anfang, TEditorPos ende) {
    e.BlockanfangSetzen(anfang);
    e.BlockendeSetzen(ende);
    e.BlockZeigen();
}

// Starts a drag in `quelle` and lets it go over `ziel` at the point.
void Ziehen(TEditor& quelle, tSteuerelement* ziel, std::int32_t x, std::int32_t y) {
    quelle.ZiehenBeginnen();
    ZiehenBewegen(&quelle, SpaltenX(1), AblageY(1));
    ZiehenBewegen(ziel, x, y);
    ZiehenLoslassen(ziel, x, y);
}

TEST(Ziehen, DateinamenAusDemText) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    e.Ziehverzeichnis = "/tmp/ziehen";
    struct tFall {
        std::string Dokument, Text, Name;
    };
    const tFall faelle[] = {
        {"brief.doc", "Guten Tag Welt", "/tmp/ziehen/Guten_Tag_Welt.doc"},
        {"", "Die Buchungen vom Januar 2024", "/tmp/ziehen/Die_Buchungen_vom^Januar_2.txt"},
        {"", "!?.,; -", "/tmp/ziehen/.txt"},
        {"/x/Konten.skt", "  \xC4nderung  der \xDC" "bersicht (neu)", "/tmp/ziehen/\xC4nderung_der_\xDC" "bersicht^neu.skt"},
    };
    for (const auto& f : faelle) {
        e.DateinameSetzen(f.Dokument);
        EXPECT_EQ(e.ZiehdateinameBilden(f.Text, static_cast<std::int32_t>(f.Text.size()) + 1), f.Name) << f.Text;
    }
    const std::string leer = e.ZiehdateinameBilden("", 0);
    EXPECT_EQ(leer.rfind("/tmp/ziehen/d", 0), 0u);
    EXPECT_EQ(leer.substr(leer.size() - 4), ".tmp");
}

TEST(Ziehen, VerschiebenUndKopierenInDerAnsicht) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    TextSetzen(e, {"Kasse an Bank", "Miete"});
    Markieren(e, {1, 10}, {1, 14});
    e.ZiehenBeginnen();
    // The block lies in a file of its own, in a directory made for this drag.
    ASSERT_FALSE(e.Ziehdateiname.empty());
    const std::string datei = DateinameZuUtf8(e.Ziehdateiname);
    const std::string verzeichnis = DateinameZuUtf8(e.Ziehverzeichnis);
    EXPECT_EQ(fs::path(datei).filename(), "Bank.txt");
    EXPECT_EQ(fs::path(datei).parent_path(), fs::path(verzeichnis));
    EXPECT_NE(verzeichnis.find("kalmoren-ziehen-"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(verzeichnis.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::ifstream ein(datei);
    std::string inhalt((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
    EXPECT_EQ(inhalt, "Bank");
    // Over row 2, behind "Miete": the cursor follows; the drop moves the block there.
    ZiehenBewegen(&e, AblageX(6), AblageY(2));
    EXPECT_EQ(e.CursorLesen(), (TEditorPos{2, 6}));
    EXPECT_EQ(Ziehvorgang.Cursor, tZiehcursor::Einzeln);
    ZiehenLoslassen(&e, AblageX(6), AblageY(2));
    EXPECT_EQ(e.Zeilen(), (std::vector<std::string>{"Kasse an", "MieteBank"}));
    // The file and its directory go 100 ms later.
    EXPECT_TRUE(fs::exists(datei));
    u.Attrappe.ZeitVergehen(100);
    EXPECT_FALSE(fs::exists(datei));
    EXPECT_FALSE(fs::exists(verzeichnis));
    EXPECT_TRUE(e.Ziehdateiname.empty());
    // With Ctrl held the block is copied.
    u.Attrappe.Tastatur = ssCtrl;
    Ziehen(e, &e, AblageX(1), AblageY(1));
    EXPECT_EQ(e.Zeilen(), (std::vector<std::string>{"BankKasse an", "MieteBank"}));
}

TEST(Ziehen, MittlereBlockzeileTutNichts) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    TextSetzen(e, {"eins", "zwei", "drei", "vier"});
    Markieren(e, {1, 2}, {3, 3});
    Ziehen(e, &e, AblageX(2), AblageY(2));
    EXPECT_EQ(e.Zeilen(), (std::vector<std::string>{"eins", "zwei", "drei", "vier"}));
    // The file stays until the next drag or the view goes.
    const std::string datei = DateinameZuUtf8(e.Ziehdateiname);
    EXPECT_TRUE(fs::exists(datei));
    // A drop on the block's last line does move it.
    Ziehen(e, &e, AblageX(5), AblageY(4));
    EXPECT_FALSE(fs::exists(datei));
    EXPECT_EQ(e.Zeilen(), (std::vector<std::string>{"eei", "vierins", "zwei", "dr"}));
}

TEST(Ziehen, InAndereAnsichtUndAndereSteuerelemente) {
    tUmgebung u;
    tGezeigterEditor a;
    tGezeigterEditor b;
    TextSetzen(*a.Editor, {"Soll Haben"});
    TextSetzen(*b.Editor, {"Saldo"});
    Markieren(*a.Editor, {1, 1}, {1, 5});
    Ziehen(*a.Editor, b.Editor, AblageX(6), AblageY(1));
    EXPECT_EQ(b.Editor->Zeilen(), (std::vector<std::string>{"SaldoSoll"}));
    EXPECT_EQ(a.Editor->Zeilen(), (std::vector<std::string>{"Soll Haben"}));
    // A control of another kind that takes the drop: the block stays, the file goes.
    auto* feld = Erzeugen<tEdit>(b.Form);
    feld->ElternSetzen(b.Form);
    feld->GrenzenSetzen(0, 0, 50, 20);
    feld->HandleSicherstellen();
    bool abgelegt = false;
    feld->OnZiehenUeber = [](tSteuerelement&, tSteuerelement*, std::int32_t, std::int32_t, tZiehstatus,
                             bool& annehmen) { annehmen = true; };
    feld->OnAblegen = [&](tSteuerelement&, tSteuerelement* quelle, std::int32_t, std::int32_t) {
        abgelegt = quelle == a.Editor;
    };
    Ziehen(*a.Editor, feld, 10, 10);
    EXPECT_TRUE(abgelegt);
    const std::string datei = DateinameZuUtf8(a.Editor->Ziehdateiname);
    EXPECT_TRUE(fs::exists(datei));
    u.Attrappe.ZeitVergehen(100);
    EXPECT_FALSE(fs::exists(datei));
    EXPECT_EQ(a.Editor->Zeilen(), (std::vector<std::string>{"Soll Haben"}));
    // A read-only text takes nothing.
    b.Editor->NurLesenSetzen(true);
    Ziehen(*a.Editor, b.Editor, AblageX(1), AblageY(1));
    EXPECT_EQ(b.Editor->Zeilen(), (std::vector<std::string>{"SaldoSoll"}));
    // A cancelled drag leaves its file until the view goes.
    a.Editor->ZiehenBeginnen();
    const std::string rest = DateinameZuUtf8(a.Editor->Ziehdateiname);
    ZiehenAbbrechen();
    EXPECT_TRUE(fs::exists(rest));
    delete a.Form;
    a.Form = nullptr;
    EXPECT_FALSE(fs::exists(rest));
    EXPECT_FALSE(ZiehenLaeuft());
}

TEST(Ziehen, DateiAufDemWirtsfenster) {
    tUmgebung u;
    tGezeigterEditor g;
    auto& e = *g.Editor;
    TextSetzen(e, {"Anfang", "Ende"});
    const fs::path ordner = fs::temp_directory_path() / ("km_ablage_" + std::to_string(::getpid()));
    fs::create_directories(ordner);
    const fs::path datei = ordner / "konto.txt";
    std::ofstream(datei) << "Bank 1200\r\n";
    e.GeheZu({2, 1});
    // No modifier: the file's contents at the cursor.
    g.Form->BeiDateienFallengelassen({datei.string()});
    EXPECT_EQ(e.ZeilentextLesen(2), "Bank 1200");
    // Shift: only its name; Shift and Ctrl: the whole path.
    e.GeheZu({1, 7});
    u.Attrappe.Tastatur = ssShift;
    g.Form->BeiDateienFallengelassen({datei.string()});
    EXPECT_EQ(e.ZeilentextLesen(1), "Anfangkonto.txt");
    e.GeheZu({1, 1});
    u.Attrappe.Tastatur = ssShift | ssCtrl;
    g.Form->BeiDateienFallengelassen({datei.string()});
    EXPECT_EQ(e.ZeilentextLesen(1), datei.string() + "Anfangkonto.txt");
    // A read-only text refuses the drop.
    e.NurLesenSetzen(true);
    const auto vorher = e.Zeilen();
    g.Form->BeiDateienFallengelassen({datei.string()});
    EXPECT_EQ(e.Zeilen(), vorher);
    fs::remove_all(ordner);
}

}  // namespace
}  // namespace km
