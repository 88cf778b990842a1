// The logic of the settings book's page "Programm": a program's script files, booking
// files, template, output directory, switches, if-conditions and name, edited on the page
// and taken back into the program. The page's state is held here, in internal text, so
// that the settings book only shows it; each list keeps one empty line at its end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace km {

struct tProgrammseitenfelder {
    std::array<bool, 3> RadioButton{};  // "1", "2", "3"
    bool WeitereSichtbar = true;        // the "weitere" button beside them
    bool ListeSichtbar = false;         // the list of all programs in their place
    std::vector<std::string> Programmliste;
    std::int32_t ListenIndex = -1;
    std::string Name;
    std::vector<std::string> Skripte;
    std::vector<std::string> Buchungsdateien;
    std::string Vorlage;
    std::string Ausgabepfad;
    bool Meckern = false;
    bool ABnachEBkopieren = false;
    bool JedesDatumZulassen = false;
    std::string Ifbedingungen;
};

class tProgrammseite {
  public:
    tProgrammseitenfelder Felder;
    // The page's program (1 to 20).
    std::int32_t P = 1;
    // Set while the radio buttons are set by code: their events switch nothing.
    bool RadioWirdGesetzt = false;
    // The page has shown a program: only then does it hold data to take over.
    bool Angezeigt = false;

    // Opening a template in an editor: the file, its editor type and the program (the
    // settings book stores them and posts command 21).
    std::function<void(const std::string& datei, std::uint8_t editortyp, std::int32_t programm)> VorlageOeffnen;

    void ProgrammseiteAnzeigen();
    void ProgrammseiteUebernehmen();
    void ProgrammWechseln(std::int32_t n);
    void WeitereProgrammeZeigen();

    // The page's buttons.
    void StandardwerteClick();
    void Buch01bis12Click();
    void BuchIbisIVClick();
    void WeitereSkripteClick();
    void WeitereBuchungsdateienClick();
    void VorlageEditClick();
    // The name typed into the program list's text field.
    void NameInListeGeaendert(const std::string& name, bool listeAufgeklappt);
};

// A list line by line with one empty line at its end.
std::vector<std::string> MitLeerzeileAmEnde(std::vector<std::string> zeilen);

// The name a chosen file is entered under: its file name alone when it lies in the
// directory, else the whole path.
std::string DateinameFuerListe(const std::string& gewaehlt, const std::string& verzeichnis);

}  // namespace km
