// Editor windows of the window list without a display: a fake window that loads and
// saves real files, remembers what the list asked of it and frees itself when it
// closes, so the sanitizers see any later use; the fixture makes them through the
// list's window maker and answers the message boxes from a script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bookeditor/memory/editor_memory.h"
#include "bookeditor/windows/editor_list.h"
#include "base/files/input_files.h"
#include "base/text/code_pages.h"
#include "dialogs/settings_record.h"
#include "forms/fake_backend.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "support/firm_fixture.h"

namespace km::test {

// Keeps its whole state in public members, which a test sets up beforehand and reads afterwards.
// The loading methods fill zeilen from disk, Sichern writes them back, and the drawing methods do
// nothing. The object must be made by the fixture, because Schliessen needs freigeben to be set.
class tFakeEditor : public tListenEditor {
  public:
    // auftrag stays as the list passed it, while typ may change later through EditortypSetzen. The
    // name is empty until one of the loading methods sets it.
    explicit tFakeEditor(const tDateiauftrag& a) : auftrag(a), typ(a.Editortyp) {}

    tDateiauftrag auftrag;
    std::string name;
    std::uint8_t typ;
    bool geaendert = false, nurLesen = false, sicherung = false;
    // Set to false by a test to make Sichern or Schliessen refuse before they have changed
    // anything.
    bool sichernGelingt = true, schliessenErlaubt = true;
    tRechteck platz{0, 0, 100, 100};
    std::uint8_t font = 0;
    tFarbe text = clBlack, hintergrund = clWhite;
    std::vector<std::string> zeilen;
    // Apart from cursor, which holds the last line asked for, these count calls. gespeichert
    // counts successful saves, neuGeladen every attempt.
    std::int32_t cursor = 0, nachVorne = 0, gespeichert = 0, neuGeladen = 0;
    // Frees the window (the fixture's owner); set by the fixture.
    std::function<void(tFakeEditor*)> freigeben;

    // ok tells whether the file could be opened, so an empty file gives no lines but ok = true.
    // Binary mode leaves a "\r" at the end of each line of a CRLF file.
    static std::vector<std::string> Lesen(const std::string& n, bool& ok) {
        std::ifstream d(TextZuUtf8(n), std::ios::binary);
        ok = static_cast<bool>(d);
        std::vector<std::string> z;
        std::string s;
        while (ok && std::getline(d, s)) z.push_back(s);
        return z;
    }
    bool DateiLaden(const std::string& n) override {
        bool ok = false;
        auto z = Lesen(n, ok);
        // Leaves before anything is assigned: after a failed load the old lines, name and state
        // still stand.
        if (!ok) return false;
        zeilen = z, name = n, geaendert = false;
        return true;
    }
    void LeerAnlegen(const std::string& n) override { zeilen.clear(), name = n, geaendert = false; }
    // The text comes from v, but the window bears the name n. It counts as changed because this
    // text has not been saved under n.
    bool VorlageLaden(const std::string& v, const std::string& n) override {
        bool ok = false;
        auto z = Lesen(v, ok);
        if (!ok) return false;
        zeilen = z, name = n, geaendert = true;
        return true;
    }
    // Replaces the text alone; the window keeps its name.
    bool VorlageUebernehmen(const std::string& v) override {
        bool ok = false;
        auto z = Lesen(v, ok);
        if (!ok) return false;
        zeilen = z, geaendert = true;
        return true;
    }
    void NurLesenSetzen(bool n) override { nurLesen = n; }
    void EditortypSetzen(std::uint8_t t) override { typ = t; }
    tRechteck Fensterplatz() const override { return platz; }
    void FensterplatzSetzen(const tRechteck& p) override { platz = p; }
    void StandardschriftAnwenden() override {}
    void DarstellungSetzen(std::uint8_t f, tFarbe t, tFarbe h) override {
        // Font 0 means "keep the present one"; the colours are taken over in any case.
        if (f != 0) font = f;
        text = t, hintergrund = h;
    }
    std::uint8_t Fontnummer() const override { return font; }
    tFarbe Textfarbe() const override { return text; }
    tFarbe Hintergrundfarbe() const override { return hintergrund; }
    std::vector<std::string> Textzeilen() const override { return zeilen; }
    void ZeileErsetzen(std::int32_t z, const std::string& t) override {
        zeilen.at(static_cast<std::size_t>(z - 1)) = t;
        geaendert = true;
    }
    std::string Dateiname() const override { return name; }
    std::uint8_t Editortyp() const override { return typ; }
    bool NurLesen() const override { return nurLesen; }
    bool Geaendert() const override { return geaendert; }
    std::int32_t Cursorzeile() const override { return cursor; }
    bool Sichern() override {
        // Must come before the stream is opened, since opening it would already empty the file on
        // disk.
        if (!sichernGelingt) return false;
        std::ofstream d(TextZuUtf8(name), std::ios::binary);
        for (const auto& z : zeilen) d << z << "\n";
        if (!d) return false;
        geaendert = false;
        ++gespeichert;
        // Called with geaendert cleared and the save counted, so whoever asks the window from
        // there sees it as saved.
        NachDemSichern(name, typ);
        return true;
    }
    bool SpeichernUnter(const std::string& neu) {
        // Sichern writes to name, so the new name has to be set first.
        name = neu;
        return Sichern();
    }
    bool NeuLaden() override {
        ++neuGeladen;
        return DateiLaden(name);
    }
    void NeuZeichnen() override {}
    void ZeilenzustandErneuern() override {}
    void FaerbungErneuern() override {}
    void StatusAktualisieren() override {}
    void NachVorneBringen() override { ++nachVorne; }
    void ZeileAnsteuern(std::int32_t z) override { cursor = z; }
    bool Schliessen() override {
        if (!schliessenErlaubt) return false;
        // The order matters: the settings are read from the living window, then the list drops its
        // entry, and only then is the object freed, so no list entry outlives its window.
        EditoreinstellungenSichern(*this, Editorliste.SitzungsendeLaeuft);
        DateilisteEintragEntfernen(this);
        freigeben(this);  // `this` is gone from here on
        return true;
    }
    bool SicherungGeschrieben() const override { return sicherung; }
};

class EditorfensterTest : public FirmaTest {
  protected:
    void SetUp() override {
        FirmaTest::SetUp();
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        EinstellungenInitialisieren();
        EditorlisteInitialisieren();
        // kamor runs in the firm directory and names the year's files "24/...".
        Eingabe.GrafischesProgramm = true;
        std::filesystem::current_path(Firma);
        attrappe = std::make_unique<tFensterschichtAttrappe>();
        // The fixture owns the windows and the list gets a bare pointer. The vector holds
        // unique_ptr, so a window keeps its address when the vector grows or another one is
        // erased.
        ListenfensterErzeugen = [this](const tDateiauftrag& a) -> tListenEditor* {
            auto e = std::make_unique<tFakeEditor>(a);
            e->freigeben = [this](tFakeEditor* weg) {
                std::erase_if(fenster, [&](const auto& f) { return f.get() == weg; });
            };
            fenster.push_back(std::move(e));
            ++erzeugt;
            // e is empty after the move, hence the pointer from the vector.
            return fenster.back().get();
        };
        EditorlistenHauptfenster = {};
        // Records the command code only; the second argument is dropped.
        EditorlistenHauptfenster.Posten = [this](std::int64_t c, std::int64_t) { gepostet.push_back(c); };
    }
    void TearDown() override {
        // The list is emptied before the windows are freed, so it never holds pointers to dead
        // ones. The window maker goes next because it captured this fixture.
        Editorliste.Dateiliste.clear();
        fenster.clear();
        ListenfensterErzeugen = nullptr;
        EditorlistenHauptfenster = {};
        EditorlisteInitialisieren();
        Eingabe.GrafischesProgramm = false;
        attrappe.reset();
        EinstellungenInitialisieren();
        FirmaTest::TearDown();
    }
    // The cast holds because the fixture's maker creates nothing but tFakeEditor. With no current
    // editor the result is null.
    tFakeEditor* Aktuell() { return static_cast<tFakeEditor*>(Editorliste.AktuellerEditor); }
    // The full name of a file of the year directory, as the list stores it.
    std::string Voll(const std::string& n) { return TextAusUtf8((Jahr / n).string()); }

    std::unique_ptr<tFensterschichtAttrappe> attrappe;
    std::vector<std::unique_ptr<tFakeEditor>> fenster;
    std::vector<std::int64_t> gepostet;
    // Counts windows made and does not fall when one closes, unlike fenster.size().
    std::int32_t erzeugt = 0;
};

}  // namespace km::test
