// The main window with its editor windows on the recording backend: a run first saves
// the modified booking files it reads, and does not start while one cannot be saved.
#include <gtest/gtest.h>

#include "bookeditor/windows/editor_window.h"
#include "gui/editors/editor_connection.h"
#include "kamor_fixture.h"

namespace km {
namespace {

using EditorenImHauptfenster = KamorFixture;

TEST_F(EditorenImHauptfenster, DerLaufLiestDenGesichertenTextOderStartetNicht) {
    Starten();
    const fs::path unter = Firma / "25" / "unter";
    DateiSchreiben(unter / "BUCH.TXT", "alt\r\n");
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/unter/BUCH.TXT", 0, 2, 1));
    tGelisteterEditor& k = static_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor)->K;
    k.ZeileNachNummerErsetzen(1, "neu");
    ASSERT_TRUE(k.GeaendertLesen());
    // The file's directory is gone: the save fails, the run never starts.
    fs::remove_all(unter);
    bool gelaufen = false;
    Job(4, [&] { return gelaufen = true; });
    EXPECT_FALSE(gelaufen);
    const std::string rot = Zeilen(Fenster->Memo2()) + Zeilen(Fenster->Memo1());
    EXPECT_NE(rot.find("unter/BUCH.TXT konnte nicht gespeichert werden"), std::string::npos) << rot;
    EXPECT_TRUE(k.GeaendertLesen());
    // With the directory back the text is saved first and the run reads it.
    fs::create_directories(unter);
    std::string gelesen;
    Job(4, [&] {
        gelesen = DateiLesen(unter / "BUCH.TXT");
        return gelaufen = true;
    });
    EXPECT_TRUE(gelaufen);
    EXPECT_EQ(gelesen.substr(0, 3), "neu");
    EXPECT_FALSE(k.GeaendertLesen());
}

}  // namespace
}  // namespace km
