// Services every window of the graphical program uses: the message boxes with German
// buttons, the function keys that command the main window from any window, saving and
// restoring window placements, the hand-over of a file argument to a running
// instance, and small helpers of the booking and account windows.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/settings_record.h"
#include "forms/controls.h"
#include "forms/keys.h"

namespace km {

// The complete-file switch the user toggles with Ctrl+Alt+F9. The processing thread
// reads its own copy: each job copies this into the core's switch
// (`Zeitraeume.Komplettdatei`) when it starts, so a key pressed during a run changes
// the next run, never the running one.
inline std::atomic<bool> KomplettdateiAktiv{false};
// Toggles the switch, has the main window show the state (code 41) and says it in the
// progress list. Ctrl+Alt+F9 and the menu item "Verarbeiten – Komplettdatei" call it:
// on an X desktop the key switches consoles and never reaches the program.
void KomplettdateiUmschalten();
// F1: the help topic of the focused control or its window (the contents page when they
// have none).
void HilfeZumAktivenFenster();

// Modal box with the single button "OK"; the owner is not used (the box is modal to
// the whole program). Kind 1 for errors, 2 for information. Text internal.
std::int32_t MeldungZeigen(tSteuerelement* besitzer, std::string_view text, std::int32_t art);
std::int32_t MeldungAnzeigen(tFormular* besitzer, std::string_view text, std::int32_t art);
// Question with "Ja" and "Nein"; true exactly for "Ja".
bool JaNeinFragen(tSteuerelement* besitzer, std::string_view frage);
bool JaNeinAbfragen(tFormular* besitzer, std::string_view frage);

// Carries out the command of a function key for the main window (F9 full run, F11
// data only, F12 scripts only, F3, F4, F5, F7, F8, Esc, Ctrl+Alt+F9 the complete-file
// switch); true when the key is one of them, and the caller then treats it as used.
// The main window is the front end's (`Bildschirm->HauptfensterHandle()`). Esc is left
// to the window while one of ours is modal.
bool FunktionstasteAuswerten(tTastencode taste);

// The window's placement into the record; nothing for a missing, minimised or
// maximised window (the record keeps the last normal placement).
void FormPosSichern(tFormular* fenster, tFormPos& pos);
// Applies a saved placement when it is plausible (0 < Width, Height < 10000, Bottom and
// Left inside the screen, not on its edge); a dialog-style window is only moved. Shown
// and brought to the front when it was showing and nichtZeigen is false. False when the
// record was not applied (a window that has none then chooses its own place).
bool FormPosSetzen(tFormular* fenster, bool nichtZeigen, const tFormPos& pos);

// Looks for the main window of a running instance of the program; 0 when there is
// none. The search finds none on this platform; tests replace it.
inline std::function<tHandle()> LaufendesHauptfensterSuchen = [] { return tHandle{0}; };
// A window title of this program's main window: "Buchungsjahr ... - KALMOREN ...".
bool IstHauptfenstertitel(std::string_view titel);
// Hands the first chart or script argument (UTF-8; the program itself not included)
// to a running instance: code 801, one code 802 per character, code 803. True when it
// was handed over, and the program then ends without a window of its own.
bool ParameterUebergeben(const std::vector<std::string>& argumente);

// Whether the VAT table carries a special rate (not: special factor 1.0 in the first
// period and 0.0 in the second).
bool SondermwstsatzVorhanden();

// The text under which an account is listed in choice lists: number, two blanks,
// explanation; with a letter, letter, blank, number (or number, blank, letter when
// account numbers take precedence), two blanks, explanation.
std::string KontoAuswahltext(std::int32_t konto);

// Sets or clears the file's read-only attribute (no write permission for anyone, or
// write permission for the owner again, the other bits unchanged). True when the
// attribute now is as asked; false for a missing file or a refused change.
bool SchreibschutzSetzen(const std::string& dateiname, bool an);
// True when the file exists and is read-only.
bool SchreibschutzPruefen(const std::string& dateiname);

}  // namespace km
