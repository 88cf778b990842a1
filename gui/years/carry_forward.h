// The carry-forward: the closing files a run of one year writes (EB.TXT, EBLISTE.TXT,
// EBPOS.TXT; EBU.TXT and EBULISTE.TXT in the year of the change-over to the euro)
// become the next year's opening files AB.TXT, ABLISTE.TXT and ABPOS.TXT.
//
// Next year's opening files are files a user may also write by hand. Every target is
// replaced whole through the atomic-file unit, and a small record in the target
// directory (VortragsprotokollName) holds a fingerprint of what the carry-forward wrote
// last (kept_versions.h). A target that no longer matches it was changed by hand: the
// automatic carry-forward after a run leaves it alone and says so in red; the command
// "EB nach AB kopieren" asks before it replaces it. The version replaced is kept as
// AB-ALT.TXT, ABLISTE-ALT.TXT or ABPOS-ALT.TXT when it differs from what replaces it
// (for AB.TXT: when its balances differ) or was changed by hand; a kept version of the
// user's is never overwritten: the next copy goes to AB-ALT2.TXT and so on, and the log
// names the file that holds it.
//
// Runs on the processing thread; what it writes reaches the window through the front
// end (`Bildschirm`).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace km {

// The record of what the carry-forward wrote, beside the targets.
inline constexpr std::string_view VortragsprotokollName = ".kalmoren-vortrag";

struct tVortrag {
    std::int32_t AktJahr = 0;   // the current booking year (four digits): the source year
    std::int32_t Zieljahr = 0;  // four digits
    // Relative to the firm directory, each ending in '/': the source year's output
    // directory ("25/Ausgabe/") and the target year's directory ("26/").
    std::string Quellverzeichnis;
    std::string Zielverzeichnis;
    std::int32_t EuroUmstellung = 3;  // the change-over year is 1998 + this
    bool Listenkonten = false;        // the chart has accounts with item lists
    // True for the automatic carry-forward after a run: a file changed by hand is kept.
    bool Automatisch = false;
    // The question before a file changed by hand is replaced (internal text); true for
    // "Ja". Without it such a file is kept.
    std::function<bool(const std::string&)> Ersetzen;
};

// Copies the closing files of the source year into the opening files of the target
// year; true when every copy that was due succeeded (a file changed by hand and kept
// counts as no failure).
bool UebertragInFolgejahr(const tVortrag& auftrag);

// Whether the source year's closing balances (EB.TXT, EBU.TXT in the change-over year)
// are there to be carried forward: a year not yet run has none.
bool EndbestandVorhanden(const tVortrag& auftrag);

// Copies the source into the target (both relative to the firm directory, or full).
// With header the source's first line becomes "Anfangsbestände der Bestandskonten " +
// the target year. The target is replaced whole; a failure leaves it as it was. Error
// lines name a source that cannot be read or a target that cannot be written.
bool DateiKopieren(const std::string& quelle, const std::string& ziel, bool mitKopfzeile, std::int32_t zieljahr);

}  // namespace km
