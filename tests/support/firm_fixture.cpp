#include "support/firm_fixture.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "base/files/input_files.h"
#include "cli/initialisation.h"
#include "support/files.h"

namespace km::test {

namespace {
std::atomic<int> zaehler{0};
}

void FirmaTest::SetUp() {
    // Initialisation keeps which program runs; a test starts as kalmoren unless it says
    // otherwise, whatever the test before it in the same process set.
    Eingabe.GrafischesProgramm = false;
    BasisInitialisieren();
    Firma = std::filesystem::temp_directory_path() /
            ("kmtest-" + std::to_string(::getpid()) + "-" + std::to_string(zaehler++));
    std::filesystem::remove_all(Firma);
    Jahr = Firma / "24";
    std::filesystem::create_directories(Jahr);
    alterPfad_ = std::filesystem::current_path();
    std::filesystem::current_path(Jahr);
    Bildschirm = &Schirm;
    Schirm.VerarbeitungOk = true;
}

void FirmaTest::TearDown() {
    Bildschirm = nullptr;
    std::filesystem::current_path(alterPfad_);
    std::error_code ec;
    std::filesystem::remove_all(Firma, ec);
}

std::string FirmaTest::DateiSchreiben(const std::string& name, const std::string& inhalt) {
    const auto pfad = Jahr / name;
    DateiErsetzen(pfad, inhalt);
    return pfad.string();
}

std::string FirmaTest::DateiLesen(const std::filesystem::path& pfad) { return DateiInhalt(pfad); }

}  // namespace km::test
