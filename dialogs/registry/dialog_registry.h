// The dialog windows of the program, made in one place: one KMForm per dialog file and
// kind (0 booking dialogs, 1 forms) in two tables of 50 slots. A file asked for again
// gets its window back, re-initialised; a file changed on disk gets a fresh window in
// the same slot. Scripts reach the tables through the processing front end (by slot),
// the bookkeeping editor through its booking-dialog loop.
//
// The tables and windows belong to the GUI thread. A slot, once used, keeps its file
// for the rest of the program; closing a window only hides it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace km {

class KMForm;

inline constexpr std::int32_t DialogplaetzeJeArt = 50;
inline constexpr std::string_view ElementlisteEnde = "!!!ENDE";

struct tDialogregister {
    // [kind][slot]; slot 0 is never used.
    std::array<std::array<KMForm*, DialogplaetzeJeArt + 1>, 2> Fenster{};
    // The booking dialogs scripts activated, each once, in the order of first activation.
    std::vector<std::string> AktivierteBuchungsdialoge;

    // Makes an empty dialog window (owned by the main window in the program). Tests
    // give windows of their own; without a factory the registry makes a KMForm
    // without owner.
    std::function<KMForm*()> Fensterfabrik;
    // Posts a main-window command code (code 30 for a new form); without it the code
    // goes to the front end's main window.
    std::function<void(std::int32_t code, std::int32_t argument)> HauptfensterPosten;
    // Prints a form (with the printer set-up first when asked); without it the request
    // is logged as not available.
    std::function<void(KMForm& formular, bool einrichten)> FormularDrucken;
    // Shows the printer set-up; false when the user cancelled.
    std::function<bool()> DruckerSetupZeigen;
    // The program's current booking year (four digits).
    std::function<std::int32_t()> AktuellesJahr;
};
inline tDialogregister Dialogregister;

// Empties both tables and the list (without freeing windows: AlleDialogeFreigeben does).
void DialogregisterInitialisieren();

// The window of a slot (kind 0 or 1, slot 1..50); null outside or for an empty slot.
KMForm* DialogImPlatz(std::uint8_t art, std::int32_t platz);
// The window of the file (exact name) without touching it; null when none was made.
KMForm* DialogSuchen(std::uint8_t art, const std::string& name);

// Finds, reloads, recreates or creates the window of a file; the slot 1..50, or 0 when
// all 50 slots of the kind hold other files (refused with a message) or the file could
// not be read for a new window. `existierte` tells whether the slot held the file.
std::int32_t NeuerDialogEvtlCreate(std::uint8_t art, const std::string& name, bool& existierte);
std::int32_t AktiviereBuchungsdialog_I(const std::string& name);
std::int32_t AktiviereFormular_I(const std::string& name);

// The definition of the window's next child ("" for the two scroll bars that come
// first), then "!!!ENDE" on every further call.
std::string NaechsteElementdefinition(KMForm& fenster);
// The script's value for the child at the iterator.
void ElementwertSetzen(KMForm& fenster, const std::string& text);

void BelegnummernMerken(KMForm& fenster);
void BelegnummernWeiterzaehlen(KMForm& fenster);

// Computes and shows the form of the slot; with `fortsetzen` closing it lets the
// waiting processing run go on.
void FormularAnzeigen(std::int32_t platz, bool fortsetzen);
void FormularslotDrucken(std::int32_t platz, bool einrichten);

// Destroys every window of both tables and empties the slots (program end).
void AlleDialogeFreigeben();


}  // namespace km
