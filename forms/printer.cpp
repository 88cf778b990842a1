/*
 * Keeps one global printer state, Drucker, and runs print jobs through the installed backend.
 * DruckauftragBeginnen settles the output file, measures the page and takes the canvas from the
 * backend; DruckerNeueSeite then adds sheets until DruckauftragBeenden or DruckauftragAbbrechen
 * closes the job. A non-null Drucker.Canvas marks a running job: while it is set, neither a second
 * job nor the set-up dialog starts, and without it there is nothing to continue or end. The
 * printer's name and the output file are handed to the backend together, and a non-empty file
 * decides where the pages go.
 */
#include "forms/printer.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "forms/control_helpers.h"
#include "forms/dialogs.h"

namespace km {

namespace {

// An index outside the list, such as -1, gives an empty name, which the callers take as "no
// printer chosen".
std::string GewaehlterDrucker() {
    if (Drucker.DruckerIndex < 0 || static_cast<std::size_t>(Drucker.DruckerIndex) >= Drucker.Druckernamen.size())
        return {};
    return Drucker.Druckernamen[static_cast<std::size_t>(Drucker.DruckerIndex)];
}

// The first name beside an existing output file that is free: "Name-2.pdf", "Name-3.pdf"
// and so on; empty when none of the first thousand is.
std::string FreierAusgabename(const std::string& utf8) {
    namespace fs = std::filesystem;
    const fs::path p(utf8);
    // Only the last extension is split off: "a/Liste.alt.pdf" gives "a/Liste.alt" and ".pdf", so
    // the first name tried is "a/Liste.alt-2.pdf".
    const std::string stamm = (p.parent_path() / p.stem()).string();
    const std::string endung = p.extension().string();
    std::error_code f;
    for (int n = 2; n < 1000; ++n) {
        std::string name = stamm + "-" + std::to_string(n) + endung;
        // A name counts as free only when the check itself succeeded; after an error the next
        // number is tried.
        if (!fs::exists(fs::path(name), f) && !f) return name;
    }
    return {};
}

// An output file that is there already is replaced only when the user says so: the
// PDF of the last print would otherwise be lost without a word. "Nein" prints into a
// free name beside it, which becomes the output file; false when nothing is to be
// printed.
bool AusgabedateiFreigeben() {
    namespace fs = std::filesystem;
    std::error_code f;
    if (!fs::exists(fs::path(Drucker.Ausgabedatei), f)) return true;
    const std::string neu = FreierAusgabename(Drucker.Ausgabedatei);
    std::string text = "Die Datei " + TextAusUtf8(Drucker.Ausgabedatei) + " gibt es schon. Soll sie " +
                       std::string("überschrieben werden?"_cp);
    if (!neu.empty()) text += std::string("\n\n\"Nein\" druckt in die neue Datei "_cp) + TextAusUtf8(neu) + ".";
    // Without a free name there is nothing "Nein" could print into, so it then simply means not
    // printing and no Cancel button is needed.
    const std::int32_t antwort = MeldungsfensterZeigen(text, mtConfirmation, neu.empty() ? mbYesNo : mbYesNoCancel);
    if (antwort == mrYes) return true;
    if (antwort == mrNo && !neu.empty()) {
        Drucker.Ausgabedatei = neu;
        return true;
    }
    return false;
}

}  // namespace

// Back to the defaults: no printer, no output file, and AusgabedateiFest true, so the first file
// set is used under its own name.
void DruckerInitialisieren() { Drucker = tDrucker{}; }

void DruckerlisteAktualisieren() {
    // The name must be read before the list is replaced, since the index only fits the old list.
    const std::string vorher = GewaehlterDrucker();
    Drucker.Druckernamen = Druckschicht ? Druckschicht->DruckerListe() : std::vector<std::string>{};
    Drucker.DruckerIndex = Drucker.Druckernamen.empty() ? -1 : 0;
    // The choice is followed by name because its place may shift: with "B" chosen in {A, B}, a new
    // list {B, C} moves the index from 1 to 0.
    for (std::size_t i = 0; i < Drucker.Druckernamen.size(); ++i)
        if (Drucker.Druckernamen[i] == vorher) Drucker.DruckerIndex = static_cast<std::int32_t>(i);
}

bool DruckerVorhanden() { return !GewaehlterDrucker().empty() || !Drucker.Ausgabedatei.empty(); }

bool DruckerseiteErmitteln() {
    // Cleared first, so that a failed measurement does not leave the size of an earlier page; the
    // resolution keeps its last value.
    Drucker.Seitenbreite = Drucker.Seitenhoehe = 0;
    if (!Druckschicht || !DruckerVorhanden()) return false;
    const tDruckerseite seite = Druckschicht->Seite(GewaehlterDrucker(), Drucker.Ausgabedatei);
    // Written as !(x > 0) so that a NaN resolution is refused too.
    if (seite.Breite <= 0 || seite.Hoehe <= 0 || !(seite.DpiX > 0) || !(seite.DpiY > 0)) return false;
    Drucker.Seitenbreite = seite.Breite;
    Drucker.Seitenhoehe = seite.Hoehe;
    Druckeraufloesung.DpiX = seite.DpiX;
    Druckeraufloesung.DpiY = seite.DpiY;
    return true;
}

// During a job the font is set on the job's canvas only for measuring and then put back, so the
// drawing code keeps its own. With neither a job nor a print target the width is 0.
std::int32_t DruckerTextBreite(const tSchrift& schrift, std::string_view utf8) {
    if (Drucker.Canvas) {
        const tSchrift vorher = Drucker.Canvas->Schrift;
        Drucker.Canvas->Schrift = schrift;
        const std::int32_t breite = Drucker.Canvas->TextBreite(utf8);
        Drucker.Canvas->Schrift = vorher;
        return breite;
    }
    if (!Druckschicht || !DruckerVorhanden()) return 0;
    return Druckschicht->TextBreite(GewaehlterDrucker(), Drucker.Ausgabedatei, schrift, utf8);
}

std::string HeuteIso() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char puffer[40];
    // tm_year counts from 1900 and tm_mon from 0, so January, month 0, is written "01".
    std::snprintf(puffer, sizeof puffer, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return puffer;
}

// Works byte by byte: "Konto 1/2" becomes "Konto_1_2". Leading dots and hyphens are dropped, and a
// name with nothing left, such as "...", becomes "Ausdruck".
std::string PdfVorschlag(std::string_view dokument, std::string_view tag) {
    std::string name;
    for (const char c : dokument) {
        // Plain char may be signed; without the cast UTF-8 bytes would be negative and fail the
        // test for 0x80.
        const auto b = static_cast<unsigned char>(c);
        // UTF-8 letters (umlauts) stay; what a file name cannot hold or a shell would
        // read otherwise does not.
        const bool gut = b >= 0x80 || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                         c == '-' || c == '_' || c == '.';
        name += gut ? c : '_';
    }
    while (!name.empty() && (name.front() == '.' || name.front() == '-')) name.erase(0, 1);
    if (name.empty()) name = "Ausdruck";
    return name + "-" + std::string(tag) + ".pdf";
}

bool DruckauftragBeginnen(const std::string& titel, const std::string& dokument) {
    namespace fs = std::filesystem;
    Drucker.Abgelehnt = false;
    if (Drucker.Canvas || !Druckschicht || !DruckerVorhanden()) return false;
    // Only a file that is not fixed and is still the last job's gets a new name; a path set to
    // something else since then counts as a new choice and is kept.
    if (!Drucker.Ausgabedatei.empty() && !Drucker.AusgabedateiFest && Drucker.Ausgabedatei == Drucker.LetzteJobdatei) {
        // Each document gets a file of its own, beside the last one: printed into the
        // last name used, a reminder would meet the account sheets' file.
        std::string name = dokument;
        if (name.empty()) name = fs::path(titel).stem().string();
        Drucker.Ausgabedatei = (fs::path(Drucker.Ausgabedatei).parent_path() / PdfVorschlag(name, HeuteIso())).string();
        // The name is the job's own, also when the user then prints nothing.
        Drucker.LetzteJobdatei = Drucker.Ausgabedatei;
    }
    if (!Drucker.Ausgabedatei.empty() && !AusgabedateiFreigeben()) {
        Drucker.Abgelehnt = true;
        return false;
    }
    // Forgotten before the steps that can still fail, so that a failed start does not report the
    // previous job's target.
    DruckzielVergessen();
    if (!DruckerseiteErmitteln()) return false;
    Drucker.Canvas = Druckschicht->Beginnen(GewaehlterDrucker(), Drucker.Ausgabedatei, titel);
    if (Drucker.Canvas && !Drucker.Ausgabedatei.empty()) {
        // The fixed choice is used up only once a job has really started; after a failed start it
        // still holds for the next attempt.
        Drucker.AusgabedateiFest = false;
        Drucker.LetzteJobdatei = Drucker.Ausgabedatei;
    }
    return Drucker.Canvas != nullptr;
}

bool DruckerNeueSeite() {
    if (!Drucker.Canvas || !Druckschicht) return false;
    return Druckschicht->NeueSeite();
}

bool DruckauftragBeenden() {
    if (!Drucker.Canvas || !Druckschicht) return false;
    // Cleared before the backend finishes, so that no job counts as running even when finishing
    // fails.
    Drucker.Canvas = nullptr;
    const bool ok = Druckschicht->Beenden();
    if (ok) {
        Drucker.GeschriebeneDatei = Drucker.Ausgabedatei;
        // Left empty for a file job even if a printer is selected, because
        // GeschriebeneDateiMeldung looks at the printer first.
        Drucker.BenutzterDrucker = Drucker.Ausgabedatei.empty() ? GewaehlterDrucker() : std::string();
    }
    return ok;
}

void DruckauftragAbbrechen() {
    if (!Drucker.Canvas || !Druckschicht) return;
    Drucker.Canvas = nullptr;
    Druckschicht->Abbrechen();
}

bool DruckereinrichtungZeigen() {
    if (!Druckschicht || Drucker.Canvas) return false;
    // The dialog works on copies, so cancelling leaves the chosen printer and file untouched.
    std::string name = GewaehlterDrucker();
    std::string datei = Drucker.Ausgabedatei;
    if (!Druckschicht->EinrichtungZeigen(name, datei)) return false;
    // Must come before the search below, whose index has to fit the new list. If the chosen name
    // is not in it, the refresh's own choice stands.
    DruckerlisteAktualisieren();
    Drucker.Ausgabedatei = datei;
    Drucker.AusgabedateiFest = true;
    for (std::size_t i = 0; i < Drucker.Druckernamen.size(); ++i)
        if (Drucker.Druckernamen[i] == name) Drucker.DruckerIndex = static_cast<std::int32_t>(i);
    return true;
}

std::string GewaehlterDruckername() {
    const std::string name = GewaehlterDrucker();
    return name.empty() ? Drucker.Ausgabedatei : name;
}

bool PdfDateiAnbieten(tKomponente* besitzer, const std::string& dokument, const std::string& verzeichnis) {
    namespace fs = std::filesystem;
    const std::string frage = std::string(KeineDruckerText) + " " + KeineDruckerPdfFrage;
    if (MeldungsfensterZeigen(frage, mtConfirmation, mbYesNo) != mrYes) return false;
    tSibSaveDialog wahl(besitzer);
    wahl.Title = "In eine PDF-Datei drucken";
    wahl.AddFilter("PDF-Dateien", "*.pdf");
    wahl.DefaultExt = "pdf";
    const fs::path ordner =
        Drucker.Ausgabedatei.empty() ? fs::path(verzeichnis) : fs::path(Drucker.Ausgabedatei).parent_path();
    std::error_code f;
    // Made absolute because the output file may have no directory part; an empty folder means the
    // current one.
    wahl.InitialDir = fs::absolute(ordner.empty() ? fs::path(".") : ordner, f).lexically_normal().string();
    wahl.FileName = (fs::path(wahl.InitialDir) / PdfVorschlag(dokument, HeuteIso())).string();
    if (!wahl.Execute() || wahl.FileName.empty()) return false;
    std::string name = wahl.FileName;
    // The ending is compared without regard to case: "liste.Pdf" stays as it is, while "liste.txt"
    // becomes "liste.txt.pdf".
    if (!InGrossbuchstaben(name).ends_with(".PDF")) name += ".pdf";
    Drucker.Ausgabedatei = name;
    Drucker.AusgabedateiFest = true;
    return true;
}

void DruckzielVergessen() {
    Drucker.GeschriebeneDatei.clear();
    Drucker.BenutzterDrucker.clear();
}

std::string GeschriebeneDateiMeldung() {
    if (!Drucker.BenutzterDrucker.empty()) return "Gedruckt auf " + TextAusUtf8(Drucker.BenutzterDrucker);
    if (Drucker.GeschriebeneDatei.empty()) return {};
    return "Gedruckt in die Datei " + TextAusUtf8(Drucker.GeschriebeneDatei);
}

}  // namespace km
