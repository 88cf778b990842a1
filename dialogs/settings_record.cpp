/*
 * Puts the global settings records back to their member defaults, either all of them together with
 * the ini object or the program record alone, and looks up default editor colours in a fixed
 * table.
 */
#include "dialogs/settings_record.h"

#include "base/settings/ini_file.h"

namespace km {

void EinstellungenInitialisieren() {
    dngemeinsam = tDngemeinsam{};
    Notebookdaten2 = tNeueNotebookdaten2{};
    // Destroys the ini object while the other fields of Einstellungsstand still hold their old
    // values; the next assignment resets those.
    Einstellungsstand.Ini.reset();
    Einstellungsstand = tEinstellungsstand{};
}

void Notebookdaten2Anlegen() {
    // All zero and every list empty: reading the file gives each value its default.
    Notebookdaten2 = tNeueNotebookdaten2{};
}

tFarbe EditorfarbeStandard(std::int32_t index) {
    struct tRgb {
        std::uint8_t r, g, b;
    };
    // Categories 51 (falsch) to 74 (Ifbed).
    static constexpr tRgb standard[LetzteEditorfarbe - ErsteEditorfarbe + 1] = {
        {255, 191, 191}, {0, 0, 255},     {255, 0, 255},   {36, 155, 36},   {0, 0, 255},     {191, 0, 0},
        {0, 0, 0},       {36, 155, 36},   {128, 128, 128}, {255, 0, 0},     {255, 223, 223}, {0, 0, 255},
        {72, 183, 72},   {191, 0, 0},     {214, 230, 230}, {255, 255, 255}, {0, 0, 255},     {0, 191, 255},
        {0, 191, 255},   {159, 0, 0},     {255, 0, 0},     {0, 127, 255},   {0, 223, 0},     {255, 69, 0},
    };
    if (index < ErsteEditorfarbe || index > LetzteEditorfarbe) return 0;
    // The table starts at category 51, so 54 reads entry 3, {36, 155, 36}, and 74 the last, entry
    // 23.
    const tRgb& f = standard[index - ErsteEditorfarbe];
    return FarbeAusAnteilen(f.r, f.g, f.b);
}

}  // namespace km
