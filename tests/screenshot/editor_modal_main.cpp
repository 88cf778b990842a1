// The general editor in a window of its own on one file, in German, waiting for real
// input: scripts/editor_modal_check.sh runs it under Xvfb and drives it with key presses
// through the window system. Not a test.
//
//   km_editor_modal <file>
#include <QApplication>
#include <cstdio>
#include <memory>

#include "base/initialisation.h"
#include "base/text/code_pages.h"
#include "editor/initialisation.h"
#include "editor/general/language_editor.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_language.h"

namespace {

class tAnzeigeEditor : public km::TGeneralLanguageEditor {
  public:
    using km::TGeneralLanguageEditor::TGeneralLanguageEditor;
    void WeitereAnsichtOeffnen() override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: km_editor_modal <Datei>\n");
        return 2;
    }
    QApplication anwendung(argc, argv);
    km::QtUebersetzungenLaden();
    km::BasiseinheitenInitialisieren();
    km::FensterschichtInitialisieren();
    km::EditorbereichInitialisieren();
    km::SpracheSetzen(km::tLanguage::tLngGerman);
    km::tQtFensterschicht schicht;

    std::unique_ptr<km::tEditorForm> fenster(km::Erzeugen<km::tEditorForm>(nullptr));
    fenster->GrenzenSetzen(40, 40, 700, 420);
    fenster->HandleSicherstellen();
    auto* editor = km::Erzeugen<tAnzeigeEditor>(fenster.get());
    editor->DokumentInitialisieren();
    editor->AnsichtInitialisieren(*editor);
    km::Anwendung.Hauptformular = fenster.get();
    fenster->Show();
    if (!editor->DateiLaden(km::DateinameAusUtf8(argv[1]))) {
        std::fprintf(stderr, "Datei nicht lesbar: %s\n", argv[1]);
        return 1;
    }
    editor->CaptionSetzen(km::DateinameAusUtf8(argv[1]));
    km::tSchrift schrift;
    schrift.Name = "Monospace";
    schrift.FesteBreite = true;
    editor->FontSetzen(&schrift);
    editor->Fokussieren();
    return anwendung.exec();
}
