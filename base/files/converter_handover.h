// Hand-over of script output to the document converter: between ***KONVERTER and
// ***KONVERTER ENDE every output line is also written into a converter source
// (.dft) with a line map (.dfz) back to the script lines, and a conversion job is
// queued for after the run. The same unit turns indented "name: value" lines into
// XML (***XML ... ***XML ENDE).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace km {

// One queued conversion job.
struct tKonverterliste {
    std::string Quelldatei;       // the DFT source, relative to the output directory
    std::string Inidatei;         // the converter settings file
    bool Zwischenablage = false;  // copy the RTF result to the clipboard
    bool Html = false;
    bool RtfText = false;
    bool Winhelp3 = false;
    bool Winhelp4 = false;
    bool Ipf = false;
    bool HtmlHelp = false;
};

inline constexpr int XmlMaxEbenen = 20;

struct tKonverterUebergabe {
    std::vector<tKonverterliste> Konverterliste;  // the jobs of the current run, in order
    tKonverterliste KonverterVorlage;
    bool KonverterAktiv = false;      // the user's setting; always off in the command-line program
    bool KonverterGestartet = false;  // a section is open
    bool KonverterErfassung = false;  // output is being captured
    bool DftOffen = false;
    char KonverterMarkierung = 0;  // the converter's marker character; 0 none
    bool KonverterTabellenliste = false;
    bool KontoblattUeberschriftGeschrieben = false;  // an account sheet wrote a converter heading
    std::string LetzteSkriptdatei;

    // The script line being executed (set by the script engine); the map names it.
    std::string AktuelleSkriptdatei;
    std::int32_t AktuelleSkriptzeile = 0;  // 0: no script line is current

    // Capture filter: characters the converter's settings mark as control characters.
    std::array<bool, 256> Filtertabelle{};
    std::int32_t ErfassungSpalte = 0;    // characters of the current output line
    bool ErfassungPunktzeile = false;    // the line starts with '.'
    std::int32_t Ueberschriftebene = 0;  // heading level of the last dot line
    bool UeberschriftebeneGesperrt = false;
    bool ErfassungNachMarkierung = false;  // the last character was the marker
    bool ErfassungImFeld = false;          // inside a marker field opened by ':'
    std::int32_t DftZeilen = 0;            // lines written into the source

    // XML generator
    bool XmlModus = false;
    std::string XmlZeile;  // text written without line end, waiting for its line end
    std::int32_t XmlEbene = 0;
    std::array<std::string, XmlMaxEbenen + 1> XmlNamen;  // index 1..20
};

inline tKonverterUebergabe Konverter;

// Starts a section; `fehler` receives the last problem (empty when all went well).
void KonverterStarten(const std::string& parameter, std::string& fehler);
void KonverterBeenden(bool zwischenablage);
void KonverterZeilennummerSchreiben();
std::string KonverterIniDateiname();
std::string KonverterRtfDateiname();

// The capture step of the output writer while KonverterErfassung is on.
void KonverterAusgabeErfassen(const std::string& text, bool zeilenende);

// The text with '&', '<' and '>' written as XML entities.
std::string XmlText(const std::string& s);

void XmlZeileErzeugen(const std::string& zeile, std::string& warnung);
// ***XML: output lines are converted from here on.
void XmlGeneratorStarten();
void XmlGeneratorBeenden();

// The converter's settings reader, installed by the converter library (the base
// cannot link it directly); without one, starting a section reports the settings
// file as not found.
struct tKonverterEinstellungen {
    bool gelesen = false;
    std::string Steuerzeichen;  // the control characters (at most 20)
    char Markierung = 0;
};
using tKonverterIniLeser = tKonverterEinstellungen (*)(const std::string& inidatei);
inline tKonverterIniLeser KonverterIniLeser = nullptr;

void KonverterUebergabeInitialisieren();

}  // namespace km
