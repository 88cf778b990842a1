// A converter test: a fresh firm directory as the current directory and a sink that
// keeps every message of the converter.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/run/conversion_run.h"
#include "converter/run/messages.h"
#include "support/firm_fixture.h"

namespace km::test {

// One message that belongs to a place in the source, kept in both languages because this callback
// receives both texts.
struct tStelle {
    std::string deutsch;
    std::string englisch;
    std::uint8_t typ = 0;
    std::int32_t zeile = 0;
};

class tSenkeAufzeichnung : public tBildschirmAllgemeinDF {
  public:
    std::vector<std::string> Zeilen;  // MeldungZeile and TextOhneZeilenende, in order
    // Runs parallel to Zeilen: entry i tells whether line i was reported as an error, so both must
    // be extended together.
    std::vector<bool> Fehler;
    std::vector<tStelle> Stellen;
    int Abgeschlossen = 0;
    int Begonnen = 0;
    int Erfolgreich = 0;

    void TextOhneZeilenende(const std::string& text, bool fehler) override {
        Zeilen.push_back(text);
        Fehler.push_back(fehler);
    }
    void MeldungZeile(const std::string& text, bool fehler) override {
        Zeilen.push_back(text);
        Fehler.push_back(fehler);
    }
    void MeldungMitStelle(const std::string& deutsch, const std::string& englisch, std::uint8_t typ) override {
        // The source line is asked for at the moment of the call, since the run moves on and the
        // number could not be recovered afterwards.
        Stellen.push_back({deutsch, englisch, typ, KonverterQuellzeile()});
    }
    void LaufBeginnt() override { ++Begonnen; }
    void KonvertierungAbgeschlossen() override { ++Abgeschlossen; }
    void LaufErfolgreich() override { ++Erfolgreich; }

    // Finds a part of a message in the plain lines or in either language of the located ones, so a
    // test need not know which way the message came.
    bool Enthaelt(const std::string& teil) const {
        for (const auto& z : Zeilen)
            if (z.find(teil) != std::string::npos) return true;
        for (const auto& s : Stellen)
            if (s.deutsch.find(teil) != std::string::npos || s.englisch.find(teil) != std::string::npos) return true;
        return false;
    }
    std::string AlsText() const {
        std::string t;
        for (const auto& z : Zeilen) t += z + "\n";
        for (const auto& s : Stellen) t += "@" + std::to_string(s.zeile) + " " + s.deutsch + " | " + s.englisch + "\n";
        return t;
    }
};

class KonverterTest : public FirmaTest {
  protected:
    tSenkeAufzeichnung Senke;

    void SetUp() override {
        FirmaTest::SetUp();
        // The converter keeps a plain pointer to this member, so every test that wants messages
        // can rely on it being attached after SetUp.
        KonverterLauf.KonverterBildschirm = &Senke;
    }
    void TearDown() override {
        // Has to be cleared before the fixture is destroyed, otherwise the global pointer would
        // refer to a sink that no longer exists.
        KonverterLauf.KonverterBildschirm = nullptr;
        FirmaTest::TearDown();
    }
    // Writes the settings and the source as <stamm>.ini and <stamm>.txt into the year
    // directory and converts the source to the target.
    bool QuelleUmwandeln(const std::string& stamm, const std::string& stil, const std::string& text, const char* ziel) {
        DateiSchreiben(stamm + ".ini", stil);
        DateiSchreiben(stamm + ".txt", text);
        return Konvertieren(ImJahr(stamm + ".txt"), ImJahr(stamm + ".ini"), ziel);
    }
};

}  // namespace km::test
