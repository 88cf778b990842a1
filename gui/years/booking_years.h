// The booking years of a firm: one subdirectory per year, named by the year's last two
// digits. The firm's years are found at start-up, offered in the "&Jahr" menu with the
// current one checked, switched, and a new year is created after the last. What the
// year change touches elsewhere (the settings, the run, the caption, the lock check, the
// positions viewer, the booking lists) goes through the hooks of tJahresdienste, so the
// rules are tested without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace km {

// The year a directory name stands for: a whole decimal name n is n + 2000 below 80,
// n + 1900 below 100, else n; only 1980 to 2079 count. 0 for every other name.
std::int32_t JahrAusVerzeichnisname(std::string_view name);
// The directory name of a year: its decimal text from the third character on.
std::string JahrVerzeichnisname(std::int32_t jahr);

// One entry of the "&Jahr" menu.
struct tJahrmenuepunkt {
    std::int32_t Jahr = 0;     // also the item's tag
    std::string Beschriftung;  // the year's decimal text
    std::string Name;          // component name "Jahr_" + that text
    bool Markiert = false;     // the current year
};

// What a year change and the creation of a year ask of the rest of the program.
// Every hook may stay empty (nothing happens, a question counts as "Nein").
struct tJahresdienste {
    std::function<void(const std::string&)> Log;                 // program-log line
    std::function<void()> SperrenChecken;                        // booking-file lock, at every change
    std::function<void(const std::string& zweistellig)> Laufjahr;  // the run's booking year
    std::function<void(const std::string& aktJahr)> AktJahrEinstellung;  // the setting AktJahr
    std::function<void()> CaptionSetzen;
    std::function<void()> PositionsviewerSchliessen;
    std::function<void()> AneListenMerken;                       // the other year's booking lists
    // Boxes (internal text): an error box (art 1) or an information box (art 2), a
    // question with "Ja" and "Nein".
    std::function<void(const std::string&, std::int32_t art)> Meldung;
    std::function<bool(const std::string&)> Frage;
    // The creation of a year.
    std::function<bool()> JobLaeuft;
    std::function<bool()> NutzerdatenverzeichnisEinrichten;
    std::function<std::int32_t()> HeutigesJahr;
    std::function<bool(const std::string& verzeichnis)> VerzeichnisAnlegen;  // in the firm directory
    std::function<void()> JahrBasisLiefern;  // year folder and output path of the current year
    std::function<void()> MenuepunkteNeuAnlegen;
    std::function<void(std::uint8_t modus)> VerarbeitenStarten;
    std::function<void(int status)> Beenden;  // the program cannot go on
};

// The information box of a firm directory without any year.
inline constexpr std::string_view KeinJahresverzeichnisText =
    "Im angemeldeten Verzeichnis (Verzeichnis in dem sich die Datei mit Endung .KMU befindet) muss sich "
    "wenigstens ein Unterverzeichnis \"08\" \"09\" \"10\" usw. f\xFCr die Daten der Buchungsjahre befinden.";

class tBuchungsjahre {
  public:
    explicit tBuchungsjahre(tJahresdienste dienste = {}) : dienste_(std::move(dienste)) {}

    // The range; empty (last < first) before the search and when no year exists.
    std::int32_t ErstesJahr = 2100;
    std::int32_t LetztesJahr = 1900;
    // The current year (four digits).
    std::int32_t AktJahr = 0;
    // The setting AktJahr: after AktJahrSetzen the current year's directory name.
    std::string AktJahrText;

    bool Leer() const { return LetztesJahr < ErstesJahr; }
    bool EnthaeltJahr(std::int32_t jahr) const { return !Leer() && jahr >= ErstesJahr && jahr <= LetztesJahr; }

    // Finds the range among the names of the firm directory's entries and the current
    // year from the setting `aktJahr`. With no year: the information box and
    // NeuesJahrAnlegen; false when there still is none.
    bool JahreszahlenHolen(const std::vector<std::string>& eintraege, const std::string& aktJahr);
    // Makes a year current (clamped into the range); with menu its item is checked.
    void AktJahrSetzen(std::int32_t jahr, bool mitMenue);
    // Adds the year's item to the menu model (once per year, in year order).
    void MenuepunktJahrErzeugen(std::int32_t jahr);
    // One item per year of the range, in order, then the current year checked: what the
    // main window shows at its first showing.
    void JahrmenueAufbauen();
    // The "&Jahr" menu's year items as the main window shows them.
    const std::vector<tJahrmenuepunkt>& Jahrmenue() const { return menue_; }

    // Creates the directory of the year after the last ("&Neues Jahr anlegen", and the
    // start without any year). False when no year was created.
    bool NeuesJahrAnlegen();

    // "EB nach AB &kopieren": true when the current year has a following year (the
    // caller then posts code 6); otherwise the error box, and false.
    bool EBnachABPruefen();

    tJahresdienste& Dienste() { return dienste_; }

  private:
    void Markieren(std::int32_t jahr, bool an);
    bool JahrErzeugen(std::int32_t jahr, bool ersteAnlage);
    void Log(const std::string& t) const {
        if (dienste_.Log) dienste_.Log(t);
    }
    void Meldung(const std::string& t, std::int32_t art) const {
        if (dienste_.Meldung) dienste_.Meldung(t, art);
    }
    bool Frage(const std::string& t) const { return dienste_.Frage && dienste_.Frage(t); }

    tJahresdienste dienste_;
    std::vector<tJahrmenuepunkt> menue_;
};

}  // namespace km
