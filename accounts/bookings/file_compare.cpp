/*
 * Compares two versions of a text file in up to two passes over the same pair of readers. The
 * first pass demands equal lines and settles the cases in which the new file repeats the old one
 * completely, with or without further lines. After the first difference both readers go back to
 * the start, and the second pass compares only the significant lines, with blanks and tabs
 * removed.
 */
#include "accounts/bookings/file_compare.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/text/code_pages.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

class tZeilenleser {
  public:
    explicit tZeilenleser(const std::string& name) {
        const std::string pfad = DateinameWieAufPlatteUtf8(name);
        // A directory opens like a file but reads as empty; two directories would then
        // count as identical.
        std::error_code fehler;
        if (std::filesystem::is_regular_file(pfad, fehler)) datei_.open(pfad, std::ios::binary);
    }
    bool Offen() const { return datei_.is_open(); }
    // The pass before may have run into the end of a file; seekg does nothing while the fail state
    // is set, so clear has to come first.
    void VonVorn() {
        datei_.clear();
        datei_.seekg(0);
    }
    // The next line without its line end; false at the end of the file.
    bool Lesen(std::string& zeile) {
        if (!std::getline(datei_, zeile)) return false;
        // Files with CRLF and with LF line ends thus compare as equal.
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        return true;
    }

  private:
    std::ifstream datei_;
};

bool Unbedeutend(const std::string& zeile, bool skript) {
    // This test also guards the accesses to zeile[0] below, since an empty line ends here.
    if (zeile.find_first_not_of(" \t") == std::string::npos) return true;
    if (zeile[0] == '*') return !skript;
    return zeile[0] == '.' || zeile.rfind("//", 0) == 0;
}

std::string OhneLeerraum(const std::string& zeile) {
    std::string s;
    for (char c : zeile)
        if (c != ' ' && c != '\t') s += c;
    return s;
}

bool BedeutendeZeileLesen(tZeilenleser& leser, bool skript, std::string& zeile) {
    while (leser.Lesen(zeile))
        if (!Unbedeutend(zeile, skript)) return true;
    return false;
}

}  // namespace

tDateivergleich DateivergleichErmitteln(const std::string& alteDatei, const std::string& neueDatei) {
    tZeilenleser alt(alteDatei), neu(neueDatei);
    if (!alt.Offen() || !neu.Offen()) return tDateivergleich::tdatfehler;

    std::string a, b;
    for (;;) {
        if (!alt.Lesen(a))
            return neu.Lesen(b) ? tDateivergleich::ergaenzt : tDateivergleich::voelligidentisch;
        if (!neu.Lesen(b) || a != b) break;
    }

    alt.VonVorn();
    neu.VonVorn();
    const std::string gross = InGrossbuchstaben(alteDatei);
    // The old file's name alone decides for both files whether lines starting with '*' count; in a
    // script they do.
    const bool skript = gross.find(".SMA") != std::string::npos || gross.find(".SKT") != std::string::npos;
    for (;;) {
        if (!BedeutendeZeileLesen(alt, skript, a))
            return BedeutendeZeileLesen(neu, skript, b) ? tDateivergleich::ergaenzt
                                                        : tDateivergleich::inhaltlichidentisch;
        if (!BedeutendeZeileLesen(neu, skript, b)) return tDateivergleich::unterschiedlich;
        if (OhneLeerraum(a) != OhneLeerraum(b)) return tDateivergleich::unterschiedlich;
    }
}

}  // namespace km
