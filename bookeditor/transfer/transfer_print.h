// The printed bank transfer: the transfer record the form fills, the fixed paper
// layout of the SEPA transfer form (21.0 cm x 10.6 cm with its receipt to the right:
// the payer's bank and BIC, the recipient's name, IBAN and BIC, the amount, two purpose
// lines, the payer's name and IBAN) as a plain list of drawing steps, and the print job that draws that list on
// the printer. The layout is pure so that its positions are tested without a printer;
// the fake printer records what the job drew, the Qt backend prints it or writes a PDF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/canvas.h"

namespace km {

// Filled by the booking-record dialog and the transfer form before job 105 starts;
// texts are internal text, IBAN and BIC without blanks.
struct tUeberweisungsdaten {
    std::string Betrag;  // at most 15 characters
    std::string Zweck1, Zweck2;
    std::string EmpfaengerName, EmpfaengerBank, EmpfaengerIban, EmpfaengerBic;
    std::string ZahlerName, ZahlerBank, ZahlerIban, ZahlerBic;
    std::string Waehrung;  // printed before the amount on the receipt
};
inline tUeberweisungsdaten Ueberweisung;

// A field's text by its kind: 1 unchanged; 2 a blank after every character; 4 like 2
// without the text's own blanks; 3 (amount) like 2 except for '.', ',' and the
// character before either, then blanks in front up to 24 characters; 5 unchanged (its
// shift is the layout's). Then 2 x column blanks in front.
std::string UeberweisungsfeldUmformen(std::string_view text, std::int32_t art, std::int32_t spalte);

// One drawing step. Positions are centimetres from the left edge and above the bottom
// edge of the printer page; a text step gives the start of its base line.
struct tUeberweisungsschritt {
    enum class tArt : std::uint8_t { Schrift, Text, Bild, Rahmen, Linie };
    tArt Art = tArt::Text;
    tSchrift Schrift;                      // Schrift
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // Text: X1/Y1; Bild, Rahmen: corners; Linie: ends
    std::string Text;                      // Text: internal text; Bild: file name
    tFarbe Farbe = clBlack;                // Rahmen, Linie
    std::int32_t Stift = 0;                // Rahmen, Linie: pen width in 0.1 mm
};

struct tUeberweisungslage {
    std::int32_t LinkerRand = 0;  // mm, the printer's correction
    std::int32_t ObererRand = 0;  // mm
    std::string Datum;            // "TT.MM.JJJJ"
    std::string Formularbild;     // the alignment picture, empty when there is none
    std::int32_t FormularNachLinks = 3;
    std::int32_t FormularNachUnten = 8;
};

// Height in cm of one form line (six lines per inch).
inline constexpr double UeberweisungZeilenhoehe = 0.42336;
// Height in cm above the page bottom of the base line of form line n (lines 44 to 64
// land on the form in the page's lowest 10.6 cm, counted down from the top of a
// 66-line page).
double UeberweisungZeileY(std::int32_t obererRand, std::int32_t zeile);

std::vector<tUeberweisungsschritt> UeberweisungslayoutBilden(const tUeberweisungsdaten& daten,
                                                              const tUeberweisungslage& lage);

// Draws the steps on a page canvas of the given height in dots (the printer's
// resolution converts the centimetres). The alignment picture is framed and crossed;
// the canvas has no picture drawing of its own.
void UeberweisungslayoutZeichnen(const std::vector<tUeberweisungsschritt>& schritte, tCanvas& canvas,
                                 std::int32_t seitenhoehe);

// The correction of a printer position (0..49; any other position has none).
struct tRandkorrektur {
    std::int32_t Links = 0, Oben = 0;
};
tRandkorrektur DruckerkorrekturLesen(std::int32_t druckerIndex);
// Stores it in the print settings (the running and the saved record); positions
// outside 0..49 are ignored.
void DruckerkorrekturSchreiben(std::int32_t druckerIndex, tRandkorrektur korrektur);
// The correction of where the next job goes: the output file's (one for every file
// output) while one is set, else the chosen printer's.
tRandkorrektur AusgabekorrekturLesen();
void AusgabekorrekturSchreiben(tRandkorrektur korrektur);

// Job 105: prints the transfer record on the current printer (the first printer when
// none is chosen). Runs where the printer layer may be driven (the GUI thread). False
// when no job could be started or completed.
bool UeberweisungDrucken();

}  // namespace km
