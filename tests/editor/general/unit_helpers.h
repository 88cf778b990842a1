// Helpers of the general editor's unit tests: a temporary directory, whole-file
// reading and writing, and a test editor that reads paragraph ends and word splits
// from the line flags as the wrapping editor does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fake_window.h"

namespace km::test {

struct tTestverzeichnis {
    tTestverzeichnis() {
        Pfad = std::filesystem::temp_directory_path() /
               ("km_editor_einheiten_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Pfad);
        std::filesystem::create_directories(Pfad);
    }
    ~tTestverzeichnis() {
        std::error_code f;
        std::filesystem::remove_all(Pfad, f);
    }
    std::string Name(const std::string& datei) const { return (Pfad / datei).string(); }
    std::filesystem::path Pfad;
};

inline void DateiSchreiben(const std::string& name, const std::string& inhalt) {
    std::ofstream(name, std::ios::binary) << inhalt;
}

inline std::string DateiInhalt(const std::string& name) {
    std::ifstream datei(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

// Paragraph ends and word splits as the line flags say.
class TAbsatzEditor : public TTestEditor {
public:
    using TTestEditor::TTestEditor;
    bool IstAbsatzende(PLine zeile) const override { return (zeile->Flags & lfWeicherUmbruch) == 0; }
    bool IstWortgetrennt(PLine zeile) const override { return (zeile->Flags & lfWorttrennung) != 0; }
};

}  // namespace km::test
