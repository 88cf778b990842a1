// Blocks of the source laid out by character columns: tables between two .TA lines,
// whose cells are found from the blank columns of the text, and line drawings between
// .LI lines, in which ASCII box art becomes box-drawing characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace km {

inline constexpr std::int32_t TabellenSpaltenHoechstens = 2000;
inline constexpr std::int32_t LinienSpaltenHoechstens = 255;

struct tTabellenzelle {
    std::int32_t Zeile = 0;
    std::int32_t ErsteSpalte = 0;
    std::int32_t LetzteSpalte = 0;  // 0 while open
    std::size_t Textanfang = 0;     // position in the source buffer
    int Fortsetzung = -1;           // index of the cell that continues it
    bool Neu = true;
    bool Wiederholung = false;  // a ditto mark
    std::int32_t Spaltenbreite = 1;
    std::int32_t Zeilenbreite = 1;
};

struct tTabellenstand {
    bool Tabellenmodus = false;
    std::string Ueberschrift;
    std::vector<tTabellenzelle> Zellen;
    std::int32_t Zeile = 0;
    std::int32_t Spalte = 0;
    std::array<std::uint8_t, TabellenSpaltenHoechstens + 1> Belegung{};
    bool ZuBreitGemeldet = false;
    // Line drawing.
    bool Linienziehen = false;
    char Ecke = 0;
    char Abzweig = 0;
    char Doppellinie = 0;
    bool Doppelt = false;
    std::int32_t R = 0;
    std::array<std::int32_t, LinienSpaltenHoechstens + 1> C{};
    std::int32_t M = 0;
    bool FliessmodusVorher = false;
    char SchriftVorher = '@';
    bool LinieZuBreitGemeldet = false;
};

inline tTabellenstand Tabellen;

void TabellenInitialisieren();

// .TA with its argument (empty: the table ends).
void TabelleSchalten(const std::string& argument);
void TabellenzeichenErfassen(char c);
void TabelleSchreiben();
// .LI with its argument (empty: the drawing ends).
void LinienziehenSchalten(const std::string& argument);
// The character for the drawing; `umgesetzt` tells whether it is a box character.
char LinienzeichenUmsetzen(char c, bool& umgesetzt);
std::int32_t LetzteEckspalte();
// One character of a line drawing on its way out (the column already counted).
void LinienzeichenAusgeben(char c);
// A heading met inside a table or a drawing: reported, and the mode ends.
void OffeneBloeckeBeenden();

}  // namespace km
