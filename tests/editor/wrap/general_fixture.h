// A general editor on the recording window layer with fixed answers for the texts
// the language layer gives, and its environment: a temporary directory for files and
// a data directory of its own (holding the font file "edifonts.ini"), so that no test
// reads or writes the user's.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/text/code_pages.h"
#include "editor/general/general_editor.h"
#include "editor/initialisation.h"
#include "wrap/wrap_fixture.h"

namespace km::test {

class TGeneralTestEditor : public TMitSprachtexten<TGeneralEditor> {
public:
    using TMitSprachtexten::TMitSprachtexten;
    void Zeittakt() override {
        TGeneralEditor::Zeittakt();
        if (BeimTakt) BeimTakt();
    }
    std::function<void()> BeimTakt;
    std::string Gesamttext() { return test::GesamttextVon(*this); }
    // The bookkeeping editor locks its files; the plain general editor does not.
    using TGeneralEditor::ControlfarbeLesen;
    bool MitSperre = false;
    bool DateisperreVerwenden() override { return MitSperre; }
    std::vector<std::string> Statustexte;
    void StatustextZeigen(const std::string& text) override { Statustexte.push_back(text); }
    void Taste(tTastencode code) { TasteGedrueckt(code, 1); }
    void Tippen(const std::string& text) {
        for (char c : text) ZeichenGetippt(c, 1);
    }
    // What the hooks of the services were told.
    std::int32_t NeuLadungen = 0;
    bool DateiNeuLaden() override {
        ++NeuLadungen;
        return TGeneralEditor::DateiNeuLaden();
    }
    std::int32_t SuchwortMeldungen = 0;
    void SuchwortGefunden() override { ++SuchwortMeldungen; }
    tSteuerelement* Suchwortfeld = nullptr;
    tSteuerelement* SuchwortEingabefeld() override { return Suchwortfeld; }
    std::vector<std::int32_t> Schriftwechsel;
    void SchriftGewechselt(std::int32_t nummer) override { Schriftwechsel.push_back(nummer); }
    std::vector<std::pair<std::int32_t, bool>> NeueSchrifteintraege;
    void SchriftEintragNeu(std::int32_t nummer, bool zweiter) override {
        NeueSchrifteintraege.emplace_back(nummer, zweiter);
    }
    std::int32_t Statusaufrufe = 0;
    bool StatusAktualisieren(bool) override {
        ++Statusaufrufe;
        return false;
    }
};

struct tAllgemeineUmgebung : tWrapUmgebung {
    // `schriftdatei`: the content of edifonts.ini in the test's data directory; none
    // when not given.
    explicit tAllgemeineUmgebung(std::optional<std::string> schriftdatei = std::string("Courier 10\r\n")) {
        EditorbereichInitialisieren();
        if (const char* bisher = std::getenv("XDG_CONFIG_HOME")) xdgBisher_ = bisher;
        const std::filesystem::path konfig = Pfad / "konfig";
        std::filesystem::create_directories(konfig);
        ::setenv("XDG_CONFIG_HOME", konfig.c_str(), 1);
        DatenverzeichnisErmitteln(Datenverzeichnis);
        if (schriftdatei) std::ofstream(Schriftdatei(), std::ios::binary) << *schriftdatei;
    }
    ~tAllgemeineUmgebung() {
        allgemeine.clear();
        if (xdgBisher_) ::setenv("XDG_CONFIG_HOME", xdgBisher_->c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
    }
    // An editor with 8-pixel cells in a control `breite` pixels wide, shown once.
    TGeneralTestEditor& Allgemein(std::int32_t breite = 600) { return ZellenEditorZeigen(allgemeine, breite); }
    // A shown editor that loaded `inhalt` from the file `datei` of the test directory.
    TGeneralTestEditor& Geladen(const std::string& datei, const std::string& inhalt) {
        TGeneralTestEditor& e = Allgemein();
        Schreiben(datei, inhalt);
        EXPECT_TRUE(e.DateiLaden(Name(datei)));
        return e;
    }
    std::string Schriftdatei() const { return Datenverzeichnis + "edifonts.ini"; }
    std::vector<std::unique_ptr<TGeneralTestEditor>> allgemeine;
    std::string Datenverzeichnis;

private:
    std::optional<std::string> xdgBisher_;
};

}  // namespace km::test
