// Every test gets a fresh temporary firm directory with a year directory, the core
// state reset, and the recording front end installed as `Bildschirm`.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/recording_frontend.h"

namespace km::test {

class FirmaTest : public ::testing::Test {
protected:
    std::filesystem::path Firma;   // temporary firm directory
    std::filesystem::path Jahr;    // its year directory, named "24"
    tBildschirmAufzeichnung Schirm;

    void SetUp() override;
    void TearDown() override;

    // Writes a file (bytes as given, Windows-1252 unless the test says otherwise) below the
    // year directory and returns its full path with '/' separators.
    std::string DateiSchreiben(const std::string& name, const std::string& inhalt);
    // Reads a file as bytes.
    static std::string DateiLesen(const std::filesystem::path& pfad);
    // Path of a file in the year directory, as text.
    std::string ImJahr(const std::string& name) const { return (Jahr / name).string(); }

private:
    std::filesystem::path alterPfad_;
};

}  // namespace km::test
