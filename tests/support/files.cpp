/*
 * Reads and writes whole files in binary mode, so no line end is converted, and builds on both to
 * give a copied sample firm another name.
 */
#include "support/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace km::test {

namespace fs = std::filesystem;

std::string DateiInhalt(const fs::path& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    std::ostringstream s;
    s << ein.rdbuf();
    return s.str();
}

void DateiErsetzen(const fs::path& pfad, const std::string& inhalt) {
    if (pfad.has_parent_path()) fs::create_directories(pfad.parent_path());
    std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
    aus << inhalt;
}

void UmbenannteMusterfirmaKopieren(const fs::path& ziel) {
    fs::copy(fs::path(KM_BEISPIELE) / "hinz-kunz", ziel, fs::copy_options::recursive);
    std::string kmu = DateiInhalt(ziel / "STANDARD.KMU");
    const std::string muster = "Firma=HINZ und KUNZ GmbH";
    const auto p = kmu.find(muster);
    // ASSERT_NE returns from this function alone: the caller runs on, and the copy stays at `ziel`
    // under its old name unless the caller checks for the failure.
    ASSERT_NE(p, std::string::npos) << (ziel / "STANDARD.KMU").string();
    kmu.replace(p, muster.size(), "Firma=Muster und Partner");
    DateiErsetzen(ziel / "STANDARD.KMU", kmu);
}

}  // namespace km::test
