// The depreciation table and the EÜR window reached from the main window: command 12
// opens the table as an information window, and both windows' help buttons open the
// program's help topics.
#include "bookeditor/eur/eur_accounts.h"
#include "dialogs/depreciation/depreciation_table.h"
#include "forms/services.h"
#include "gui/main_window_hooks.h"

namespace km {

namespace {

void Hilfethema(std::int32_t thema) {
    // Through whichever main window is current, so that no window is held past its end.
    if (auto* haupt = dynamic_cast<tHauptfenster*>(Anwendung.Hauptformular)) haupt->HilfethemaZeigen(thema);
}

}  // namespace

void tHauptfenster::AfaInfoAnzeigen() {
    km::AfaInfoAnzeigen();
}

void tHauptfenster::FensterhilfenAnbinden() {
    AfaHilfeZeigen = Hilfethema;
    EuerHilfeZeigen = Hilfethema;
}

}  // namespace km
