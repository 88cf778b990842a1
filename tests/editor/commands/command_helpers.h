// Small helpers of the editor command tests: running a command as a keystroke map
// would, placing the window, and checking that cursor and window still agree.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "editor/keys/keystroke_maps.h"
#include "fake_window.h"

namespace km::test {

// Runs the command a keystroke map names; `spalten` as the Alt+Shift keys do.
inline void Befehl(TTestEditor& e, tEditorBefehl befehl, bool spalten = false) {
    if (spalten) e.AuswahlmodusSetzen(smColumnBlock);
    e.BefehlAusfuehren(tTastenaktion{befehl, 0, spalten});
}

// Cursor line, its window row and the top line's number.
struct FensterLage {
    std::int32_t Zeile = 0;
    std::int32_t Fensterzeile = 0;
    std::int32_t Oben = 0;
    bool operator==(const FensterLage&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const FensterLage& l) {
    return os << "{" << l.Zeile << ", " << l.Fensterzeile << ", " << l.Oben << "}";
}

inline FensterLage LageLesen(const TTestEditor& e) {
    return {e.Zeilennummer, e.Fensterzeile, e.ZeilennummerErmitteln(e.ObersteZeile)};
}

// Places cursor and window as given; the column stays.
inline void LageSetzen(TTestEditor& e, FensterLage l) {
    e.ArbeitszeileSichern();
    e.Zeilennummer = l.Zeile;
    e.Fensterzeile = l.Fensterzeile;
    e.Cursorzeile = e.ZeileNachNummer(l.Zeile);
    e.ObersteZeile = e.ZeileNachNummer(l.Oben);
    ASSERT_EQ(l.Zeile - l.Fensterzeile + 1, l.Oben);
}

// Cursor, window and line list agree with each other.
inline void ZustandPruefen(const TTestEditor& e, const std::string& wo) {
    EXPECT_EQ(e.Cursorzeile, e.ZeileNachNummer(e.Zeilennummer)) << wo;
    EXPECT_EQ(e.ObersteZeile, e.ZeileNachNummer(e.Zeilennummer - e.Fensterzeile + 1)) << wo;
    EXPECT_GE(e.Fensterzeile, 1) << wo;
    EXPECT_LE(e.Fensterzeile, std::max(e.Fensterhoehe, 1)) << wo;
    EXPECT_GE(e.Fensterspalte, 1) << wo;
    EXPECT_LE(e.Fensterspalte, std::max(e.Fensterbreite, 1)) << wo;
    EXPECT_LE(e.Fensterspalte, e.Spalte) << wo;
    EXPECT_GE(e.Spalte, 1) << wo;
    EXPECT_LE(e.Spalte, MaxSpalte) << wo;
    EXPECT_EQ(e.Zeilen(), e.ZeilenRueckwaerts()) << wo;
    EXPECT_EQ(static_cast<std::int32_t>(e.Zeilen().size()), e.ZeilenanzahlLesen()) << wo;
}

}  // namespace km::test
