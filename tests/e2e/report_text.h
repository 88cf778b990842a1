// File and amount helpers the end-to-end tests share: they read what kalmoren wrote and
// work the figures out again from the booking lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace km::e2e {

inline std::string Lesen(const std::filesystem::path& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    return inhalt.str();
}

inline void Schreiben(const std::filesystem::path& pfad, const std::string& inhalt, bool anhaengen = false) {
    std::ofstream datei(pfad, std::ios::binary | (anhaengen ? std::ios::app : std::ios::trunc));
    datei << inhalt;
}

// The lines of a text without their line ends.
inline std::vector<std::string> Zeilen(const std::string& text) {
    std::vector<std::string> zeilen;
    std::istringstream strom(text);
    for (std::string z; std::getline(strom, z);) {
        if (!z.empty() && z.back() == '\r') z.pop_back();
        zeilen.push_back(z);
    }
    return zeilen;
}

// "-12.345,67" -> cents; nothing when the text is not an amount.
inline std::optional<std::int64_t> Cent(const std::string& text) {
    static const std::regex form(R"(^([-+]?)(\d{1,3}(?:\.\d{3})*),(\d\d)$)");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return std::nullopt;
    std::string ganz = m[2].str();
    ganz.erase(std::remove(ganz.begin(), ganz.end(), '.'), ganz.end());
    const std::int64_t wert = std::stoll(ganz) * 100 + std::stoll(m[3].str());
    return m[1].str() == "-" ? -wert : wert;
}

}  // namespace km::e2e
