// The program's printer as the editor's print code sees it: the installed printers by
// name, the one chosen, the page of the chosen printer in dots, and the canvas of the
// page being printed. A print backend (tDruckschicht) fills the list, measures the page
// and runs the jobs; without one the list is empty, there is no page and no canvas,
// and everything that draws does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/canvas.h"

namespace km {

// The printable area of a page and the printer's resolution.
struct tDruckerseite {
    std::int32_t Breite = 0;  // dots
    std::int32_t Hoehe = 0;   // dots
    double DpiX = 600.0;
    double DpiY = 600.0;
};

// What a print backend offers. Names and file names are UTF-8. `ausgabedatei` empty
// means the printer of that name; otherwise the pages go to that file (PDF).
class tDruckschicht {
  public:
    virtual ~tDruckschicht() = default;
    virtual std::vector<std::string> DruckerListe() = 0;
    // The page as a job with these settings would have it; starts no job.
    virtual tDruckerseite Seite(const std::string& drucker, const std::string& ausgabedatei) = 0;
    // Text metrics at the printer's resolution, without a job.
    virtual std::int32_t TextBreite(const std::string& drucker, const std::string& ausgabedatei,
                                    const tSchrift& schrift, std::string_view utf8) = 0;
    // Starts a job on its first page; the page canvas, null when the job could not start.
    virtual tCanvas* Beginnen(const std::string& drucker, const std::string& ausgabedatei,
                              const std::string& titel) = 0;
    // A new sheet; the canvas stays the same object. False when the printer failed.
    virtual bool NeueSeite() = 0;
    // Completes the job; false when its output could not be completed.
    virtual bool Beenden() = 0;
    // Gives the job up: nothing of it is kept (a file output is removed).
    virtual void Abbrechen() = 0;
    // The printer set-up dialog, preset with the chosen printer or output file; true
    // with the user's choice (an output file empty for a printer). A backend without
    // one shows nothing.
    virtual bool EinrichtungZeigen(std::string& /*drucker*/, std::string& /*ausgabedatei*/) { return false; }
};

// The installed print backend, or null.
inline tDruckschicht* Druckschicht = nullptr;

struct tDrucker {
    std::vector<std::string> Druckernamen;
    // Index of the chosen printer in Druckernamen; -1 when none is chosen.
    std::int32_t DruckerIndex = -1;
    // Output file (UTF-8); empty: the chosen printer.
    std::string Ausgabedatei;
    // Printable area of the last page measured (DruckerseiteErmitteln), in dots.
    std::int32_t Seitenbreite = 0;
    std::int32_t Seitenhoehe = 0;
    // The page canvas of the running job; null outside a job. Not owned.
    tCanvas* Canvas = nullptr;
    // The last job did not start because the user would not have its output file
    // replaced: nothing failed, and nothing more is to be said.
    bool Abgelehnt = false;
    // The output file is the user's own choice for the next job (set-up dialog, file
    // dialog). Once a job has used it, each further job proposes a name of its own
    // beside it: its document and the day (PdfVorschlag).
    bool AusgabedateiFest = true;
    // The output file the last job printed into; an output file set to anything else
    // since is a new choice, as the set-up dialog's.
    std::string LetzteJobdatei;
    // The file the last completed job wrote (UTF-8); empty after a job on a printer.
    std::string GeschriebeneDatei;
    // The printer the last completed job went to; empty after a file.
    std::string BenutzterDrucker;
};

inline tDrucker Drucker;

void DruckerInitialisieren();

// Reads the printer list again from the backend; the chosen printer stays chosen when
// it is still there, else the first one is chosen (none without printers).
void DruckerlisteAktualisieren();
// True when a job has somewhere to go: a printer is chosen or an output file is set.
bool DruckerVorhanden();
// Measures the page of the chosen printer or output file: sets Seitenbreite,
// Seitenhoehe and the printer's resolution. False without a backend or a page.
bool DruckerseiteErmitteln();
// Width of a text (UTF-8) in dots: on the running job's canvas, else by the backend.
std::int32_t DruckerTextBreite(const tSchrift& schrift, std::string_view utf8);

// The file name a document proposes for PDF output: the document's name (a form's or
// file's name without its extension, UTF-8), a hyphen and the day as JJJJ-MM-TT, then
// ".pdf". Characters a file name cannot hold become '_'.
std::string PdfVorschlag(std::string_view dokument, std::string_view tag);
// Today as JJJJ-MM-TT (local time).
std::string HeuteIso();

// A job: begun on its first page with the canvas set, new sheets, ended or aborted.
// Every failure leaves no job running; the canvas is null again after the end. With a
// file output that is not the user's fixed choice, the job writes PdfVorschlag(dokument)
// in the output file's directory. An output file that exists already is replaced only
// after asking (Yes); No prints into the next free name beside it, counted up from the
// name the job meant ("Name-2.pdf", "Name-3.pdf"); Cancel starts no job and sets
// Abgelehnt. `dokument` empty: the title names the document.
bool DruckauftragBeginnen(const std::string& titel, const std::string& dokument = {});
bool DruckerNeueSeite();
bool DruckauftragBeenden();
void DruckauftragAbbrechen();

// The printer set-up dialog; the printer or output file chosen there becomes the
// chosen one. False when the user cancelled or there is no backend.
bool DruckereinrichtungZeigen();
// The name of the chosen printer, or the output file's name; empty when none.
std::string GewaehlterDruckername();

inline constexpr const char* KeineDruckerText = "Auf Ihrem Computer wurden gar keine Drucker installiert!";
inline constexpr const char* KeineDruckerPdfFrage = "Soll in eine PDF-Datei gedruckt werden?";

// Where no printer is installed and no output file chosen: asks whether to print into
// a PDF file and lets the user choose it, proposed as PdfVorschlag(dokument) in the
// directory of the last output file or else `verzeichnis`. True with a file chosen
// (it becomes the fixed output file).
bool PdfDateiAnbieten(class tKomponente* besitzer, const std::string& dokument, const std::string& verzeichnis);
// The line that tells where the last completed job went (its file or its printer);
// empty when none completed since Drucker.GeschriebeneDatei and BenutzterDrucker were
// cleared.
std::string GeschriebeneDateiMeldung();
// Forgets where the last job went, before a print whose outcome is to be told.
void DruckzielVergessen();

}  // namespace km
