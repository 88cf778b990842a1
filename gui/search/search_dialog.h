// The search dialog tSuchdialog: one or two terms, how they combine, whether case matters,
// whether only files open in editors are searched and, for booking files, which booking
// years. It stores these options in its fields and posts code 3; the search job of the
// processing thread takes them from there. One window serves both modes: booking lines
// (code 7, the years shown) and scripts (code 39, the years hidden).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/check_list.h"
#include "forms/controls.h"
#include "gui/processing_thread.h"

namespace km {

inline constexpr std::int32_t BuchungssucheHilfethema = 93;
inline constexpr std::int32_t SkriptsucheHilfethema = 94;
// The dialog's slot in the settings' table of window placements.
inline constexpr std::int32_t SuchdialogFormpos = 4;

inline constexpr const char* SucheLaeuftText =
    "Der Suchprozess l\xE4uft noch. Bitte Verarbeiten - unterbrechen dr\xFC"
    "cken.";
inline constexpr const char* SuchbegriffFehltText =
    "Es muss mindestens ein Suchbegriff ausgef\xFCllt und ein Jahr markiert sein.";

// Set by the processing thread when a search job starts, cleared when it ends.
inline std::atomic<bool> SucheLaeuft{false};
void SucheBeendet();

// What the dialog needs of the main window.
struct tSuchdialogDienste {
    // The firm's booking years (four digits) and the current one; the years the main
    // window has marked are selected at the first showing.
    std::function<std::int32_t()> ErstesJahr;
    std::function<std::int32_t()> LetztesJahr;
    std::function<std::int32_t()> AktJahr;
    std::function<bool(std::int32_t)> JahrMarkiert;
    std::function<void(const std::string&, std::int32_t)> Meldung;  // text, box kind
    // Posts a main-window code with its argument.
    std::function<void(std::int64_t, std::int64_t)> Posten;
    std::function<void(std::int32_t)> Hilfe;
    // Placement and the main window's compact mode; the search dialog was closed.
    std::function<void(tFormular&)> PlatzSetzen;
    std::function<void(tFormular&)> PlatzSichern;
    std::function<void(tFormular&)> UnterHauptfenster;
    std::function<void()> Geschlossen;
    // A key of the dialog for the main window's function keys; true when taken.
    std::function<bool(tTastencode)> Funktionstaste;
};

class tSuchdialog : public tVuvurForm {
  public:
    tSuchdialog(tKomponente* besitzer, tSuchdialogDienste dienste);
    ~tSuchdialog() override;

    tLabel* JahreBeschriftung = nullptr;
    tCheckListBox* JahreListe = nullptr;  // the years; a mark selects one
    tButton* AlleJahreKnopf = nullptr;         // "alle"
    tButton* NeueJahreKnopf = nullptr;         // "nur " + current year
    tCheckBox* NurGeoeffneteKaestchen = nullptr;
    tCheckBox* GrossKleinKaestchen = nullptr;
    tLabel* ErsterBegriffBeschriftung = nullptr;
    tEdit* ErsterBegriffFeld = nullptr;
    tLabel* ZweiterBegriffBeschriftung = nullptr;
    tEdit* ZweiterBegriffFeld = nullptr;
    tRadioButton* UndZugleichOption = nullptr;
    tRadioButton* OderOption = nullptr;
    tRadioButton* AberNichtOption = nullptr;
    tButton* SuchenKnopf = nullptr;  // "Suchen"
    tButton* SchliessenKnopf = nullptr;  // "Schließen"
    tButton* HilfeKnopf = nullptr;  // "Hilfe"

    // The options of the last started search.
    bool NurGeoeffnete = false;
    bool GrossKleinBeachten = false;
    std::uint8_t Verknuepfung = 1;  // 1 "und zugleich", 2 "oder", 3 "aber nicht"
    std::string Suchbegriff1, Suchbegriff2;  // internal text; capitals unless case matters
    // Entry k: the k-th listed year is chosen; as many entries as the list has years.
    std::vector<bool> JahrGewaehlt;

    bool ErsteAnzeige = true;
    bool Skriptmodus = false;
    std::int32_t ErstesGelistetesJahr = 0;  // the year of list entry 0
    std::int32_t AnzeigeJahr = 0;            // the current year at the first showing

    // Shows the dialog for booking lines (years visible) or scripts (years hidden).
    void ModusSetzen(bool skripte);
    void SucheStarten();
    // The chosen years (four digits), in list order.
    std::vector<std::int32_t> GewaehlteJahre() const;

    void SuchenKnopfOnClick();
    void SchliessenKnopfOnClick();
    void HilfeKnopfOnClick();
    void AlleJahreKnopfOnClick();
    void NeueJahreKnopfOnClick();
    void SuchfensterOnShow();
    void SuchfensterOnResize();
    bool SuchfensterOnClose();
    bool SuchfensterOnKeyDown(std::uint16_t taste, tUmschaltzustand umschalt);
    bool SuchfensterOnScan(tTastencode code);

    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void GroesseGeaendert() override;
    void BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) override;

  private:
    tSuchdialogDienste dienste_;
    std::int32_t listeOben_ = 0;   // the year list's design top, kept on every resize
    std::int32_t listeUnten_ = 0;  // distance of the year list's lower edge from the client bottom
};

// The program's search dialog: made on first use, owned by the main window.
inline tSuchdialog* Suchfenster = nullptr;

// The options a search job takes from the dialog; the years as their directory names.
tSuchauftrag SuchauftragAusDialog(const tSuchdialog& dialog);

}  // namespace km
