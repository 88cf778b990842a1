// The dialog editor in kamor: the main window's menu entry and code 33 open it with
// its entry in the dialog-editor menu, and the main window's close asks it first.
#include <gtest/gtest.h>

#include "forms/dialogs.h"
#include "gui/dlgeditor/dialog_editor.h"
#include "gui/programs/if_window.h"
#include "../kamor_fixture.h"

namespace km {
namespace {

class DialogeditorImProgramm : public KamorFixture {};

TEST_F(DialogeditorImProgramm, MenueUndCode33OeffnenUndDasSchliessenFragt) {
    Starten();
    tMenuepunkt* neu = Fenster->Menuepunkt("BuchungsdialogEditierenPunkt");
    ASSERT_NE(neu, nullptr);
    Fenstergeschlossen = false;
    Fenster->FensterlisteNeu = false;
    neu->Klick();
    ASSERT_EQ(Dialogeditoren().size(), 1u);
    // The main window's window list follows a tick later.
    EXPECT_TRUE(Fenstergeschlossen);
    Fenster->ProgrammeImTakt();
    EXPECT_TRUE(Fenster->FensterlisteNeu);
    tDialogeditor* f = Dialogeditoren()[0];
    EXPECT_FALSE(f->Formular);
    ASSERT_NE(f->Fenstereintrag, nullptr);
    EXPECT_EQ(f->Fenstereintrag->Beschriftung, "Titel - NeuerDialog.dlg");
    EXPECT_EQ(f->Beschriftung(), "Buchungsdialogeditor NeuerDialog.dlg");

    // Code 33 opens the form named in its exchange field in a form editor.
    DateiSchreiben(fs::current_path() / "Formulare" / "Kasse.DLG",
                   "DIALOG;DIALOG;100;100;300;200;Kassenbericht\r\n"
                   "Tag;DATUM;10;150;90;24;01.01.25;;clDefault;clDefault;;-1;Pflicht;sichtbar;\r\n");
    Fenster->FormulardialogDatei = "Formulare/Kasse.DLG";
    Fenster->FormulardialogEditor();
    ASSERT_EQ(Dialogeditoren().size(), 2u);
    tDialogeditor* g = Dialogeditoren()[1];
    EXPECT_TRUE(g->Formular);
    ASSERT_NE(g->Flaeche, nullptr);
    EXPECT_EQ(g->Flaeche->Dokument.Titel, "Kassenbericht");
    EXPECT_EQ(g->Flaeche->Dokument.Elemente.size(), 1u);
    // The same entry again brings the open editor forward instead of a second one.
    Fenster->FormulardialogEditor();
    EXPECT_EQ(Dialogeditoren().size(), 2u);

    // A changed dialog: "Abbrechen" stops the main window's close.
    f->VeraendertSetzen(true);
    Schicht->Meldungsantworten.push_back(mrCancel);
    ASSERT_TRUE(Fenster->Schliessdienste.DialogeditorenSchliessen);
    EXPECT_FALSE(Fenster->Schliessdienste.DialogeditorenSchliessen());
    EXPECT_NE(f->Flaeche, nullptr);
    // "Nein" lets both go.
    Schicht->Meldungsantworten.push_back(mrNo);
    EXPECT_TRUE(Fenster->Schliessdienste.DialogeditorenSchliessen());
    Schicht->NachrichtenVerarbeiten();
    EXPECT_TRUE(Dialogeditoren().empty());
}

}  // namespace
}  // namespace km
