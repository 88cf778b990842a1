/*
 * Builds the target paths of journal files and the history, opens their replacements and writes
 * lines into them. Both path functions join directory and name first, then let Bildschirm, if set,
 * map the whole path. Callers open through ErsatzdateiOeffnen before passing the same
 * tAtomareDatei to JournalzeileSchreiben.
 */
#include "accounts/journal/journal_files.h"

#include "accounts/journal/journal_store.h"

#include <filesystem>
#include <system_error>

#include "accounts/journal/journal_store_internal.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/frontend.h"
#include "base/settings/firm_settings.h"

namespace km {

std::string AneZielname(const std::string& name) {
    std::string verzeichnis = AusgabeverzeichnisErmitteln();
    std::string voll = verzeichnis.empty() ? name : verzeichnis + "/" + name;
    if (Bildschirm) voll = Bildschirm->BenutzerdatenPfad(voll, true);
    return voll;
}

std::string HistorieZielname() {
    std::string name = BuchhistDateiname();
    if (!Ausgabe.AktJahrVerzeichnis.empty()) name = Ausgabe.AktJahrVerzeichnis + "/" + name;
    if (Bildschirm) name = Bildschirm->BenutzerdatenPfad(name, true);
    return name;
}

std::string BuchhistDateiname() {
    // With AneZiffer "2" this gives "BUCHHIST2.TXT"; without Bildschirm, "BUCHHIST.TXT".
    return "BUCHHIST" + (Bildschirm ? Bildschirm->AneZiffer : std::string()) + ".TXT";
}

bool ErsatzdateiOeffnen(tAtomareDatei& datei, const std::string& name) {
    // The name as the readers find it: an existing file in any case, umlauts in UTF-8.
    const std::string utf8 = DateinameWieAufPlatteUtf8(name);
    const std::string verzeichnis = VerzeichnisVon(utf8);
    std::error_code ec;
    // Passing ec keeps a failure from throwing; the caller learns only whether Oeffnen succeeded.
    if (!verzeichnis.empty()) std::filesystem::create_directories(verzeichnis, ec);
    return datei.Oeffnen(utf8);
}

void JournalzeileSchreiben(tAtomareDatei& datei, const std::string& text) {
    if (Daten2.WinTrotzdemIBM) {
        std::string umgesetzt = text;
        // The cast to unsigned char keeps characters above 127 from becoming negative indexes
        // where char is signed.
        for (auto& c : umgesetzt)
            c = static_cast<char>(Eingabe.AusgabeTabelle[static_cast<unsigned char>(c)]);
        datei.Schreiben(umgesetzt);
    } else {
        datei.Schreiben(text);
    }
    // Written separately, so the line end bypasses the table.
    datei.Schreiben("\r\n");
}

}  // namespace km
