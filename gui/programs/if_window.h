// The window tBedingungsfenster in its two uses: the if-conditions window, whose check list holds
// the condition words met in the scripts and lets the user choose the ones to define,
// and the window list, which lists every visible window of the program and brings the
// one clicked to the front.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/logic/conditions.h"
#include "dialogs/settings_record.h"
#include "forms/check_list.h"
#include "forms/controls.h"

namespace km {

// Set by auxiliary windows when they are shown or closed: the main window's timer then
// refreshes the window list one tick later.
inline bool Fenstergeschlossen = false;

// The words checked in the if-conditions window (up to 100), defined with the field's.
struct tSkriptbedingungen {
    tWoerterListeIf Woerter{};
    bool IfFensterOffen = false;  // the if-conditions window is open
};
inline tSkriptbedingungen Skriptbedingungen;

// A program start: no script conditions chosen, no window closed.
inline void SkriptbedingungenInitialisieren() {
    Skriptbedingungen = tSkriptbedingungen{};
    Fenstergeschlossen = false;
}

// The window's slot in the settings' table of placements.
inline constexpr std::int32_t IfFensterFormpos = 7;
inline constexpr std::int32_t IfFensterHilfethema = 156;

inline constexpr const char* IfFensterHinweis =
    "Wenn in den Skript-Dateien If-Bedingungen mit ***IF ***ELSE ***END gesetzt sind, k\xF6nnen Sie hier "
    "Bedingungen ausw\xE4hlen";
inline constexpr const char* FensterlisteHilfetext = "Einfachklick auf Zeile wechselt zu gew\xFCnschtem KALMOREN-Fenster";

class tBedingungsfenster : public tVuvurForm {
  public:
    // fensterliste: the window-list instance.
    tBedingungsfenster(tKomponente* besitzer, bool fensterliste);

    tLabel* ListeBeschriftung = nullptr;      // names the list for the keyboard and screen readers
    tCheckListBox* BedingungenListe = nullptr;
    tListBox* FensterListe = nullptr;  // the window list's lines
    tButton* OkKnopf = nullptr;    // "OK"
    tButton* HilfeKnopf = nullptr;    // "Hilfe"

    const bool Fensterlistenmodus;
    bool NeuLaden = true;
    std::int32_t LetzterIndex = -1;
    // The windows of the window list's lines.
    std::vector<tFormular*> Fensterliste;

    // What the window asks of the main window: a bus command, a help topic.
    std::function<void(std::int64_t code)> Befehl;
    std::function<void(std::int32_t thema)> Hilfe;

    // Refills the window list from the visible windows (window-list mode only).
    void FensterlisteAktualisieren();
    // The list no longer shows the open windows: one was closed or shown (or renamed)
    // since it was filled, whoever closed it.
    bool FensterlisteVeraltet() const;
    // Copies the checked words, in list order, into the script-file conditions.
    void SMAifbedlisteLaden();
    // Brings the windows of the selected lines to the front.
    void ShowSelectedForm();

    void BedingungsfensterOnSetupShow();
    bool BedingungsfensterOnClose();
    void BedingungsfensterOnResize();
    void OkKnopfOnClick();
    void HilfeKnopfOnClick();
    void BedingungenListeOnStateChanged(std::int32_t index);
    void FensterListeOnClick();

    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void GroesseGeaendert() override { BedingungsfensterOnResize(); }

  private:
    void Melden(std::int64_t code) {
        if (Befehl) Befehl(code);
    }
};

// Fills the if-conditions window's check list: every word of the if-condition buffer
// (up to 100), sorted; checked when it occurs as a whole word in the field's text
// (compared in capitals) or is defined; disabled when it begins with '('. Then the
// checked words become the script-file conditions; with an empty buffer the list shows
// the hint instead. Reads the buffer the runs fill: call it when no job runs.
void IfbedingungslisteFuellen(tBedingungsfenster& fenster, const std::string& feldtext);

}  // namespace km
