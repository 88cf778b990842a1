// Whole files as bytes, and the renamed copy of the sample firm that kamor's tests start
// in.
#pragma once

#include <filesystem>
#include <string>

namespace km::test {

// The bytes of the file; empty when it cannot be read.
std::string DateiInhalt(const std::filesystem::path& pfad);

// The file holds `inhalt` byte for byte and nothing else; its directory is made when
// missing.
void DateiErsetzen(const std::filesystem::path& pfad, const std::string& inhalt);

// A copy of the sample firm (samples/hinz-kunz) at `ziel` under another firm name: the
// set-up that kamor runs on a fresh copy of the sample firm does not run on it. A fatal
// test failure when the sample's settings name no firm.
void UmbenannteMusterfirmaKopieren(const std::filesystem::path& ziel);

}  // namespace km::test
