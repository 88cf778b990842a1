// A print editor on the recording window layer and the recording printer: its text is
// loaded from a file, the printer's page is small (lines of 100 dots), and the hooks
// the print calls are kept.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/initialisation.h"
#include "editor/printing/print_editor.h"
#include "editor/printing/print_settings.h"
#include "forms/control_helpers.h"
#include "forms/fake_backend.h"
#include "forms/printer.h"
#include "wrap/wrap_fixture.h"

namespace km::test {

class TDruckTestEditor : public TMitSprachtexten<TGeneralPrintEditor> {
public:
    using TMitSprachtexten::TMitSprachtexten;

    // The page number goes where the header or footer has a '#'.
    std::string KopfFusszeileAufbereiten(const std::string& text, std::int32_t seite, std::int32_t) override {
        std::string t = text;
        const std::size_t p = t.find('#');
        if (p != std::string::npos) t.replace(p, 1, std::to_string(seite));
        return t;
    }
    void SeiteBeginnt(const std::string& text, bool) override { Hooks.push_back("Seite " + text); }
    void KopieBeginnt(const std::string& text, bool) override { Hooks.push_back(text); }
    std::vector<std::string> Hooks;

    using TGeneralPrintEditor::DruckbereichSetzen;
    using TGeneralPrintEditor::SeitenumbruchNach;
    std::string Gesamttext() { return GesamttextVon(*this); }
};

struct tDruckUmgebung : tWrapUmgebung {
    tDruckUmgebung() {
        EditorbereichInitialisieren();
        Druckeraufloesung = tDruckeraufloesung{};
        DruckerlisteAktualisieren();
        tPrSettings& e = Druck.Druckeinstellungen;
        DruckeinstellungenVorbelegen(e);
        e.Farbig = false;
        e.ZusammenhaengendeZeilen = 0;
        // Pitch 8 at 600 dpi: 100 dots a line; 1200 dots are 12 lines.
        Drucker_.Seitenmasse = {4000, 1200, 600.0, 600.0};
    }
    ~tDruckUmgebung() {
        druckeditoren.clear();
        Drucker.Canvas = nullptr;
    }
    // A print editor holding the given lines, 8-pixel cells, shown once.
    TDruckTestEditor& Editor(const std::vector<std::string>& zeilen) {
        TDruckTestEditor& e = ZellenEditorZeigen(druckeditoren);
        std::string text;
        // No line end after the last line: it would give the text an empty last line.
        for (const std::string& z : zeilen) text += (text.empty() ? "" : "\r\n") + z;
        Schreiben("druck.txt", text);
        EXPECT_TRUE(e.DateiLaden(Name("druck.txt")));
        return e;
    }
    // Lines "Zeile 1" to "Zeile n".
    static std::vector<std::string> Nummeriert(int n, int ab = 1) {
        std::vector<std::string> z;
        for (int i = ab; i < ab + n; ++i) z.push_back("Zeile " + std::to_string(i));
        return z;
    }
    tDruckschichtAttrappe Drucker_;
    std::vector<std::unique_ptr<TDruckTestEditor>> druckeditoren;
};

// The texts drawn on a sheet, in order.
inline std::vector<std::string> Texte(const tDruckschichtAttrappe::tBlatt& blatt) {
    std::vector<std::string> t;
    for (const tTextlauf& l : blatt.Textlaeufe) t.push_back(l.Text);
    return t;
}

}  // namespace km::test
