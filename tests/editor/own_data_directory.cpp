// Every general editor reads the font file "edifonts.ini" from the data directory when
// it is set up, and creates it with a message when it is missing. So that no test reads
// or writes the user's data directory, and none sees that message only because it ran
// first on a fresh machine, the whole test program gets a data directory of its own with
// a font file in it. Fixtures that need their own font file set their own directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/text/code_pages.h"

namespace km {
namespace {

class tEigenesDatenverzeichnis : public ::testing::Environment {
public:
    void SetUp() override {
        pfad_ = std::filesystem::temp_directory_path() / ("km_daten_" + std::to_string(::getpid()));
        std::filesystem::create_directories(pfad_);
        ::setenv("XDG_CONFIG_HOME", pfad_.c_str(), 1);
        std::string verzeichnis;
        DatenverzeichnisErmitteln(verzeichnis);
        std::ofstream(verzeichnis + "edifonts.ini", std::ios::binary) << "Courier 10\r\n";
    }
    void TearDown() override {
        std::error_code f;
        std::filesystem::remove_all(pfad_, f);
    }

private:
    std::filesystem::path pfad_;
};

[[maybe_unused]] ::testing::Environment* const eigenesDatenverzeichnis =
    ::testing::AddGlobalTestEnvironment(new tEigenesDatenverzeichnis);

}  // namespace
}  // namespace km
