/*
 * Decides when an automatic backup is due, forms its file name and writes it. Zeittakt only counts
 * ticks and answers whether to write; it touches no file. SicherungsdateinameErmitteln supplies a
 * name that may be empty, and SicherungskopieSchreiben then writes nothing. Write failures come
 * back as a message in the result and are not shown here.
 */
#include "editor/files/auto_backup.h"

#include <sys/stat.h>

#include <cerrno>

#include "base/files/atomic_file.h"
#include "base/text/code_pages.h"
#include "forms/language.h"

namespace km {

namespace {

constexpr std::int32_t TakteProSekunde = 4;

bool HatBuchstaben(std::string_view text) {
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

std::string Schreibfehler(const std::string& name) {
    return (SpracheLesen() == tLanguage::tLngGerman ? "Schreibfehler" : "Error writing") + std::string(": ") + name;
}

}  // namespace

bool tAutoSicherung::Zeittakt(bool dokumentGeaendert) {
    ++RuheTakte;
    ++TakteSeitSicherung;
    // With the default settings the limits are 4 * 180 = 720 and 4 * 5 = 20 ticks. Both must be
    // exceeded, so a backup is due on the 721st tick at the earliest, and a key within the last 20
    // ticks delays it.
    if (!dokumentGeaendert || !GetipptSeitSicherung || TakteSeitSicherung <= TakteProSekunde * SicherungIntervall ||
        RuheTakte <= TakteProSekunde * SicherungRuhezeit)
        return false;
    TakteSeitSicherung = 0;
    GetipptSeitSicherung = false;
    return SicherungAktiv;
}

std::string SicherungsdateinameErmitteln(const std::string& sicherungsdatei, const std::string& dokumentname,
                                         bool unbenannt, const std::string& datenverzeichnis) {
    if (sicherungsdatei.empty() || sicherungsdatei.find('/') != std::string::npos) return sicherungsdatei;
    const auto schnitt = dokumentname.find_last_of('/');
    std::string name = schnitt == std::string::npos ? dokumentname : dokumentname.substr(schnitt + 1);
    if (name.empty()) name = "unbenannt";
    if (unbenannt || schnitt == std::string::npos) return datenverzeichnis + name + "." + sicherungsdatei;
    // For "/a/brief.txt" and "temp_bk.txt" this gives "/a/brief.txt.temp_bk.txt".
    return dokumentname.substr(0, schnitt + 1) + name + "." + sicherungsdatei;
}

bool VerzeichnisseAnlegen(const std::string& dateiname) {
    const auto schnitt = dateiname.find_last_of('/');
    if (schnitt == std::string::npos || schnitt == 0) return true;
    const std::string verzeichnis = DateinameZuUtf8(dateiname.substr(0, schnitt + 1));
    // The slash kept at the end lets the loop reach the last directory too: "/a/b/c.txt" makes
    // "/a", then "/a/b". Starting at 1 skips the root.
    for (std::size_t p = verzeichnis.find('/', 1); p != std::string::npos; p = verzeichnis.find('/', p + 1)) {
        const std::string teil = verzeichnis.substr(0, p);
        if (::mkdir(teil.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
}

tSicherungsergebnis SicherungskopieSchreiben(const std::string& name, std::string_view text) {
    if (name.empty()) return {};
    if (text.size() < 100 && !HatBuchstaben(text)) return {};
    tAtomareDatei datei;
    const std::string ziel = DateinameZuUtf8(name);
    // Directories are made only after a first attempt to open has failed.
    if (!datei.Oeffnen(ziel) && !(VerzeichnisseAnlegen(name) && datei.Oeffnen(ziel)))
        return {false, Schreibfehler(name)};
    datei.Schreiben(text);
    if (!datei.Fertigstellen()) return {false, Schreibfehler(name)};
    return {true, {}};
}

}  // namespace km
