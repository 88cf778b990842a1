// Editors in host windows, shown on the recording backend with its fixed 8 x 16 font,
// for the tests of painting, views, the mouse and drag and drop.
#pragma once

#include <string>
#include <vector>

#include "fake_window.h"
#include "forms/controls.h"

namespace km::test {

// One host window with its editor; the window is freed by the test (or by Schliessen).
struct tGezeigterEditor {
    tEditorForm* Form = nullptr;
    TTestEditor* Editor = nullptr;

    // A new document (eigentuemer null) or a further view of eigentuemer's document.
    explicit tGezeigterEditor(tGezeigterEditor* eigentuemer = nullptr, std::int32_t links = 0,
                              std::int32_t oben = 0, std::int32_t breite = 600, std::int32_t hoehe = 400) {
        Form = Erzeugen<tEditorForm>(nullptr);
        Form->GrenzenSetzen(links, oben, breite, hoehe);
        Form->HandleSicherstellen();
        Editor = Erzeugen<TTestEditor>(Form);
        Editor->HandleSicherstellen();
        tSchrift schrift;
        schrift.Name = "Monospace";
        if (!eigentuemer) {
            Editor->Einrichten();
            Editor->FontSetzen(&schrift);
            Form->Show();
        } else {
            eigentuemer->Editor->WeitereAnsichtEinrichten(*Editor);
            Editor->FontSetzen(&schrift);
        }
    }
    ~tGezeigterEditor() { delete Form; }
    tGezeigterEditor(const tGezeigterEditor&) = delete;
    tGezeigterEditor& operator=(const tGezeigterEditor&) = delete;
    tNativAttrappe& Nativ(tFensterschichtAttrappe& a) const { return *a.NativVon(*Editor); }
    tAufzeichnungsCanvas& Leinwand(tFensterschichtAttrappe& a) const { return Nativ(a).Leinwand; }
};

// Pixel geometry of a shown editor on the recording backend: border 2, margins 3.
inline std::int32_t ZeilenY(std::int32_t fensterzeile) {
    return 5 + 16 * (fensterzeile - 1);
}
inline std::int32_t SpaltenX(std::int32_t fensterspalte) {
    return 5 + 8 * (fensterspalte - 1);
}

}  // namespace km::test
