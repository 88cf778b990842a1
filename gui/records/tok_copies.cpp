/*
 * Writes a write-protected TOK copy for the booking files of a job. The overload with a year
 * directory fills the job from the files the input layer has read and from the settings, then
 * passes it to the other overload, which handles the files one after another. For each file the
 * source is checked first, then the earlier copy, and only then is anything written. The write
 * protection of an earlier copy is lifted for the replacement and put back if the copying fails
 * after that.
 */
#include "gui/records/tok_copies.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "base/files/atomic_file.h"
#include "base/files/input_files.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "dialogs/gui_services.h"
#include "dialogs/user_data.h"

namespace km {

namespace fs = std::filesystem;

namespace {

void Kopieren(tBildschirmAllgemein& frontend, const tTokAuftrag& auftrag, const std::string& name) {
    const std::string logisch = PfadIstAbsolut(name) ? name : auftrag.Jahrverzeichnis + "/" + name;
    // Quellname redirects only the reading. The copy's name is derived from logisch, so a source
    // read elsewhere still gives a copy named after the booking file.
    const std::string quelle = auftrag.Quellname ? auftrag.Quellname(logisch) : logisch;
    std::string ziel = EndungErsetzen(logisch, "TOK");
    if (auftrag.Zielname) ziel = auftrag.Zielname(ziel);
    // A write-locked booking file is closed for good: its copy stays as it is.
    if (SchreibschutzPruefen(quelle)) return;
    const std::string quellpfad = DateinameWieAufPlatteUtf8(quelle);
    std::ifstream ein(quellpfad, std::ios::binary);
    if (!ein) {
        frontend.ZeileZeigen("Fehler 1 beim Kopieren der Datei " + quelle, true);
        return;
    }
    const std::string zielpfad = DateinameWieAufPlatteUtf8(ziel);
    std::error_code f;
    bool warGeschuetzt = false;
    if (fs::exists(zielpfad, f)) {
        if (!std::ifstream(zielpfad, std::ios::binary)) {
            frontend.ZeileZeigen("Fehler 2 beim Kopieren der Datei " + quelle, true);
            return;
        }
        // Equal times do not count as newer: with both at 10:00:05 the file is copied again. It is
        // also copied when the source's time cannot be read.
        const auto zielzeit = fs::last_write_time(zielpfad, f);
        const auto quellzeit = fs::last_write_time(quellpfad, f);
        if (!f && zielzeit > quellzeit) return;  // the copy is newer
        warGeschuetzt = SchreibschutzPruefen(ziel);
        if (warGeschuetzt) SchreibschutzSetzen(ziel, false);
    }
    const auto schreibfehler = [&] {
        frontend.ZeileZeigen(" Fehler beim Schreiben der Datei " + ziel, true);
        // The earlier copy is still there and keeps its protection.
        if (warGeschuetzt) SchreibschutzSetzen(ziel, true);
    };
    tAtomareDatei kopie;
    const std::int32_t versuche = std::max<std::int32_t>(1, auftrag.Versuche);
    bool offen = false;
    // With Versuche at 3 there are up to three opens with two pauses between them; 0 or less still
    // gives one open.
    for (std::int32_t v = 1; v <= versuche && !offen; ++v) {
        if (v > 1) {
            if (auftrag.Warten) auftrag.Warten();
            else std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        offen = kopie.Oeffnen(zielpfad);
    }
    if (!offen) {
        schreibfehler();
        return;
    }
    const std::string inhalt{std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
    if (ein.bad()) {
        kopie.Verwerfen();
        frontend.ZeileZeigen("Fehler 1 beim Kopieren der Datei " + quelle, true);
        if (warGeschuetzt) SchreibschutzSetzen(ziel, true);
        return;
    }
    kopie.Schreiben(inhalt);
    // Success is shown and the protection set only once this call has succeeded; a failure here
    // ends like a failed open.
    if (!kopie.Fertigstellen()) {
        schreibfehler();
        return;
    }
    frontend.ZeileZeigen("Erzeuge " + NurDateiname(ziel), false);
    SchreibschutzSetzen(ziel, true);
}

}  // namespace

void TokKopienErzeugen(tBildschirmAllgemein& frontend, const tTokAuftrag& auftrag) {
    for (const std::string& name : auftrag.Dateien) Kopieren(frontend, auftrag, name);
}

void TokKopienErzeugen(tBildschirmAllgemein& frontend, const std::string& jahrverzeichnis,
                       std::function<std::string(const std::string&)> zielname,
                       std::function<std::string(const std::string&)> quellname) {
    // Warten stays empty, so repeated opens use the built-in pause.
    tTokAuftrag a;
    a.Jahrverzeichnis = jahrverzeichnis;
    for (const tGeleseneBuchungsdatei& d : Eingabe.GeleseneBuchungsdateien) a.Dateien.push_back(d.Name);
    a.Versuche = Daten.resetdatTrials;
    a.Zielname = std::move(zielname);
    a.Quellname = std::move(quellname);
    TokKopienErzeugen(frontend, a);
}

}  // namespace km
