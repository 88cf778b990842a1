// A minimal editor on the window layer's recording backend, for the tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "forms/fake_backend.h"

namespace km::test {

class TTestEditor : public TEditor {
public:
    using TEditor::TEditor;

    std::int32_t Zustandsaenderungen = 0;
    std::vector<std::pair<std::string, std::string>> Namenswechsel;

    // A new document owned by this editor, with a window of the given size.
    void Einrichten(std::int32_t breite = 80, std::int32_t hoehe = 20) {
        DokumentInitialisieren();
        AnsichtInitialisieren(*this);
        Fensterbreite = breite;
        Fensterhoehe = hoehe;
    }
    // This editor as a further view of `eigentuemer`'s document.
    void AlsWeitereAnsicht(TTestEditor& eigentuemer, std::int32_t breite = 80, std::int32_t hoehe = 20) {
        AnsichtInitialisieren(eigentuemer);
        Fensterbreite = breite;
        Fensterhoehe = hoehe;
    }
    // Lines of the text, read through the line list from the front and from the back.
    std::vector<std::string> Zeilen() const;
    std::vector<std::string> ZeilenRueckwaerts() const;

    void WeitereAnsichtOeffnen() override {}
    // Lines separated by CR LF go in at the cursor, as the wrapping editor puts text
    // in, without its wrapping; the cursor stays, the end position is returned.
    TLineX TextEinfuegen(std::string_view text, bool markieren) override;
    void ZustandGeaendert() override { ++Zustandsaenderungen; }
    void DateinameGeaendert(const std::string& alt, const std::string& neu) override {
        Namenswechsel.emplace_back(alt, neu);
    }
};

// The recording window layer and the editors of one test; the editors go first.
class tUmgebung {
public:
    tUmgebung();
    ~tUmgebung();
    tFensterschichtAttrappe Attrappe;
    // A new editor control with a 600 x 400 window, not yet attached to a document.
    TTestEditor& Control();
    // A new editor that owns a new document.
    TTestEditor& Editor(std::int32_t breite = 80, std::int32_t hoehe = 20);
    // Repaint requests the editor's window received.
    std::size_t Neuzeichnungen(const TTestEditor& e);

private:
    std::vector<std::unique_ptr<TTestEditor>> editoren_;
};

// Replaces the text by the given lines and forgets the history and the modified flag.
void TextSetzen(TTestEditor& editor, const std::vector<std::string>& zeilen);

}  // namespace km::test
