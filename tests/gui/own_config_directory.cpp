// kamor opens kalmoren.ini in the per-user data directory at every start: the test
// program gets a configuration directory of its own, so that no test reads or writes
// the user's. It is not the user's first start: the editors' font file is there, so
// its one-time notice does not depend on which test opens an editor first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/general/font_table.h"

namespace km {
namespace {

class tEigeneKonfiguration : public ::testing::Environment {
  public:
    void SetUp() override {
        pfad_ = std::filesystem::temp_directory_path() / ("km_gui_konfig_" + std::to_string(::getpid()));
        std::filesystem::create_directories(pfad_);
        ::setenv("XDG_CONFIG_HOME", pfad_.c_str(), 1);
        SchriftdateiSchreiben(SchriftdateiName());
    }
    void TearDown() override {
        std::error_code f;
        std::filesystem::remove_all(pfad_, f);
    }

  private:
    std::filesystem::path pfad_;
};

[[maybe_unused]] ::testing::Environment* const eigeneKonfiguration =
    ::testing::AddGlobalTestEnvironment(new tEigeneKonfiguration);

}  // namespace
}  // namespace km
