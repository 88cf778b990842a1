/*
 * Tells the program's own output from a user's edits by comparing a file's present fingerprint
 * with the one recorded at its last write. The constructor loads the record into a map, which
 * Eigen and FreieGeneration consult; Aufheben and Ersetzen write the file first and update the map
 * only on success. Those updates reach the disk only through ProtokollSchreiben, so it has to be
 * called after the last change.
 */
#include "base/files/kept_versions.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <utility>

#include "base/files/atomic_file.h"
#include "base/files/input_files.h"

namespace km {

namespace {

// FNV-1a over the bytes: recognises the program's own output, not a safeguard against
// anyone forging it.
std::string Fingerabdruck(std::string_view inhalt) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : inhalt) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // Sixteen hex digits and the closing zero; the padding keeps every fingerprint the same
    // length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

}  // namespace

std::string AltName(const std::string& name, std::int32_t generation) {
    const std::string zusatz = generation <= 1 ? std::string("-ALT") : "-ALT" + std::to_string(generation);
    // The last dot counts: "A.B.TXT" with generation 2 becomes "A.B-ALT2.TXT"; a name without a
    // dot gets the suffix at its end.
    const auto punkt = name.rfind('.');
    return punkt == std::string::npos ? name + zusatz : name.substr(0, punkt) + zusatz + name.substr(punkt);
}

bool DateiGanzErsetzen(const std::string& utf8, std::string_view inhalt, bool verzeichnisAnlegen) {
    std::error_code f;
    const std::filesystem::path verzeichnis = std::filesystem::path(utf8).parent_path();
    if (verzeichnisAnlegen && !verzeichnis.empty()) std::filesystem::create_directories(verzeichnis, f);
    tAtomareDatei datei;
    if (!datei.Oeffnen(utf8)) return false;
    datei.Schreiben(inhalt);
    return datei.Fertigstellen();
}

tFassungen::tFassungen(std::string protokoll, tPfad lesen, tPfad schreiben)
    : protokoll_(std::move(protokoll)), lesen_(std::move(lesen)), schreiben_(std::move(schreiben)) {
    const std::optional<std::string> inhalt = Lesen(protokoll_);
    if (!inhalt) return;
    // One line per file: its name, a blank and the fingerprint.
    std::istringstream s(*inhalt);
    std::string z;
    while (std::getline(s, z)) {
        // ProtokollSchreiben ends lines with CR LF and getline removes only the LF; a CR left on
        // would make every fingerprint differ.
        if (!z.empty() && z.back() == '\r') z.pop_back();
        // Split at the last blank, since a name may itself contain blanks.
        const auto blank = z.rfind(' ');
        if (blank == std::string::npos || blank == 0) continue;
        eintraege_[z.substr(0, blank)] = z.substr(blank + 1);
    }
}

std::optional<std::string> tFassungen::Lesen(const std::string& name) const {
    std::string inhalt;
    if (!Utf8DateiInSpeicherLaden(lesen_(name), inhalt)) return std::nullopt;
    return inhalt;
}

bool tFassungen::Eigen(const std::string& name, std::string_view inhalt) const {
    const auto e = eintraege_.find(name);
    // A file without an entry counts as the user's.
    return e != eintraege_.end() && e->second == Fingerabdruck(inhalt);
}

void tFassungen::Merken(const std::string& name, std::string_view inhalt) {
    const std::string abdruck = Fingerabdruck(inhalt);
    std::string& eintrag = eintraege_[name];
    // A new entry is empty and so differs from any fingerprint: the first recording also marks the
    // record as changed.
    if (eintrag != abdruck) geaendert_ = true;
    eintrag = abdruck;
}

std::int32_t tFassungen::FreieGeneration(const std::string& name) const {
    for (std::int32_t g = 1; g <= AltGenerationen; ++g) {
        const std::string alt = AltName(name, g);
        const std::optional<std::string> inhalt = Lesen(alt);
        // With a user's version in AB-ALT.TXT and the program's own in AB-ALT2.TXT, the answer is
        // 2.
        if (!inhalt || Eigen(alt, *inhalt)) return g;
    }
    return 0;
}

bool tFassungen::Aufheben(const std::string& name, std::int32_t generation, std::string_view inhalt, bool vonHand) {
    if (generation < 1 || generation > AltGenerationen) return false;
    const std::string alt = AltName(name, generation);
    if (!DateiGanzErsetzen(schreiben_(alt), inhalt, VerzeichnisseAnlegen)) return false;
    if (!vonHand) {
        Merken(alt, inhalt);
    } else if (eintraege_.erase(alt) > 0) {
        geaendert_ = true;
    }
    return true;
}

bool tFassungen::Ersetzen(const std::string& name, std::string_view inhalt) {
    if (!DateiGanzErsetzen(schreiben_(name), inhalt, VerzeichnisseAnlegen)) return false;
    Merken(name, inhalt);
    return true;
}

bool tFassungen::ProtokollSchreiben() {
    if (!geaendert_) return true;
    std::string text;
    for (const auto& [name, abdruck] : eintraege_) text += name + " " + abdruck + "\r\n";
    if (!DateiGanzErsetzen(schreiben_(protokoll_), text, VerzeichnisseAnlegen)) return false;
    // Cleared only after a successful write, so a later call tries again.
    geaendert_ = false;
    return true;
}

}  // namespace km
