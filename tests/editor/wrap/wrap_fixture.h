// A soft-wrapping editor on the recording window layer, with the wrap column set by
// the test, and a temporary directory for files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cli/initialisation.h"
#include "editor/general/wrap_editor.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"

namespace km::test {

// The whole text as the file would hold it.
inline std::string GesamttextVon(TEditor& e) {
    tTextblock block;
    if (!e.GesamttextHolen(block) || block.empty()) return {};
    block.pop_back();
    return block;
}

class TWrapTestEditor : public TWrapEditor {
public:
    using TWrapEditor::TWrapEditor;
    // The wrap column the test wants; the general editor takes the window's here.
    std::uint8_t GewuenschteSpalte = 70;
    void VorUmbruch(PLine) override { Umbruchspalte = GewuenschteSpalte; }
    void WeitereAnsichtOeffnen() override {}

    std::vector<std::string> Zeilen() const {
        std::vector<std::string> zeilen;
        std::int32_t n = 0;
        for (PLine p = ErsteZeileLesen(); p && n <= ZeilenanzahlLesen(); p = p->Nachfolger, ++n)
            zeilen.emplace_back(*ZeilentextZeiger(p));
        return zeilen;
    }
    std::string Gesamttext() { return GesamttextVon(*this); }
};

// A 600 x 400 control with its handle, owning a new document.
inline void SteuerelementEinrichten(TEditor& e, std::int32_t breite = 600) {
    e.GrenzenSetzen(0, 0, breite, 400);
    e.HandleSicherstellen();
    e.DokumentInitialisieren();
    e.AnsichtInitialisieren(e);
}

// The texts and separators the language layer gives, fixed for the tests of the
// general editor and the layers on it.
template <class TBasis>
class TMitSprachtexten : public TBasis {
public:
    using TBasis::TBasis;
    void WeitereAnsichtOeffnen() override {}
    char Tausendertrennzeichen() const override { return '.'; }
    char Dezimaltrennzeichen() const override { return ','; }
    void MeldungSpalteEinfuegen(std::string& t) override { t = "Spalte?"; }
    void MeldungKeineSpalte(std::string& t) override { t = "keine Spalte"; }
    void MeldungDateiGeaendert(std::string& t) override { t = "geaendert"; }
    void MeldungKeineTextdatei(std::string& t) override { t = "keine Textdatei"; }
    void MeldungNichtVeraendert(std::string& t) override { t = "nicht veraendert"; }
    void StrgName(std::string& t) override { t = "Strg"; }
    void MeldungSchreibgeschuetzt(std::string& t) override { t = "schreibgeschuetzt"; }
    void MeldungDocNurLesen(std::string& t) override { t = "nur lesen"; }
    void MeldungDruckfehler(std::string& t) override { t = "Das Ausdrucken ist fehlgeschlagen."; }
};

struct tWrapUmgebung {
    tWrapUmgebung() {
        BasisInitialisieren();
        FensterschichtInitialisieren();
        Pfad = std::filesystem::temp_directory_path() /
               ("km_wrap_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Pfad);
        std::filesystem::create_directories(Pfad);
    }
    ~tWrapUmgebung() {
        editoren.clear();
        std::error_code f;
        std::filesystem::remove_all(Pfad, f);
    }
    TWrapTestEditor& Editor(std::uint8_t spalte = 70) {
        editoren.emplace_back(Erzeugen<TWrapTestEditor>(nullptr));
        TWrapTestEditor& e = *editoren.back();
        SteuerelementEinrichten(e);
        e.Fensterbreite = 80;
        e.Fensterhoehe = 20;
        e.GewuenschteSpalte = spalte;
        return e;
    }
    // An editor that loaded `inhalt` from a file at wrap column `spalte`.
    TWrapTestEditor& Geladen(std::uint8_t spalte, const std::string& inhalt) {
        TWrapTestEditor& e = Editor(spalte);
        Schreiben("a.txt", inhalt);
        EXPECT_TRUE(e.DateiLaden(Name("a.txt")));
        return e;
    }
    std::string Name(const std::string& datei) const { return (Pfad / datei).string(); }
    void Schreiben(const std::string& datei, const std::string& inhalt) const {
        std::ofstream(Name(datei), std::ios::binary) << inhalt;
    }
    std::string Lesen(const std::string& datei) const {
        std::ifstream f(Name(datei), std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

    tFensterschichtAttrappe Attrappe;
    std::filesystem::path Pfad;
    std::vector<std::unique_ptr<TWrapTestEditor>> editoren;
};

// A new editor of class T (a general editor or one above it) in a control `breite` pixels
// wide with 8 x 16 cells, shown once; `editoren` keeps it.
template <class T>
T& ZellenEditorZeigen(std::vector<std::unique_ptr<T>>& editoren, std::int32_t breite = 600) {
    editoren.emplace_back(Erzeugen<T>(nullptr));
    T& e = *editoren.back();
    SteuerelementEinrichten(e, breite);
    e.Zeichenbreite = 8;
    e.Zeichenhoehe = 16;
    e.SetupShowEinmal();
    return e;
}

// A paragraph of numbered words, `woerter` of them.
inline std::string Woerter(int woerter, const std::string& stamm = "wort") {
    std::string text;
    for (int i = 0; i < woerter; ++i) {
        if (i) text += ' ';
        text += stamm + std::to_string(i);
    }
    return text;
}

}  // namespace km::test
