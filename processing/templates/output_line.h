// The last step of every template line: the ***TAUSCHE replacements of the output
// file, the protected brackets turned back into brackets, and the write itself.
#pragma once

#include <string>
#include <vector>

#include "accounts/bookings/foreign_formats.h"

namespace km {

struct tAusgabezeilen {
    // The replacements of ***TAUSCHE for output lines, in order of definition (no
    // variable, no character mode).
    std::vector<tTau> Tauscheliste;
};

inline tAusgabezeilen Ausgabezeilen;

void AusgabezeilenInitialisieren();

// A bracket written between double quotes ("[", "]", "{", "}", "<", ">") becomes a
// two-byte marker, so that no later step takes it for a variable or a tag; done twice,
// so that neighbouring quoted brackets sharing a quote are both caught.
std::string KlammernSchuetzen(std::string text);
// The markers become their brackets again.
std::string GeschuetzteKlammernAufloesen(std::string text);

// Applies the replacements in order, then decodes the protected brackets.
std::string TauscheAnwenden(std::string text);

// Replacements, then the write.
void AusgabezeileSchreiben(const std::string& text);
// The write to the current output file; a warning of the XML conversion is reported at
// the script line.
void AusgabezeileDirektSchreiben(const std::string& text);

}  // namespace km
