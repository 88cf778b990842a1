// The font table of the general editor: the fixed-pitch fonts the user may choose,
// kept one a line in "edifonts.ini" in the program's data directory. A line such as
// "Courier 10" or "Terminal 8*12 (IBM)" names a face and a size (or a width and a
// height); "WIN"/"ANSI" and "IBM"/"OEM" anywhere in the line mark the font for the
// Windows or the DOS code page. The table holds at most 200 fonts and never stays
// empty: without a usable line it holds "Courier 10".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "editor/editor.h"
#include "forms/canvas.h"

namespace km {

inline constexpr std::int32_t MaxSchriften = 200;
inline constexpr std::string_view StandardSchriftzeile = "Courier 10";

struct tEditorFont {
    std::string Anzeigetext;   // at most 55 characters
    std::string Name;          // face name, at most 25
    std::string Eintragstext;  // at most 35
    std::int32_t Hoehe = 0;
    std::int32_t Groesse = 0;
    bool Windows = false;
    bool Dos = false;
    // The font made when the entry is chosen (the first is not used by this editor).
    std::array<std::shared_ptr<tSchrift>, 2> Schriftobjekte{};
};

// One editor's table: entries 1..SchriftAnzahl in use (index 0 unused).
struct tSchrifttabelle {
    std::array<tEditorFont, MaxSchriften + 1> Schriften;
    std::int32_t SchriftAnzahl = 0;
    std::int32_t GewaehlteSchrift = 0;
    std::int32_t AktuelleSchrift = 0;
    std::int32_t StandardSchriftAnsi = 0;
    std::int32_t StandardSchriftOem = 0;
};

// The program-wide part: whether the font file was checked in this run.
struct tSchriftdateiZustand {
    bool SchriftdateiGeprueft = false;
};
inline tSchriftdateiZustand Schriftdatei;
void SchriftdateiInitialisieren();

// Data directory + "edifonts.ini".
std::string SchriftdateiName();
// Writes the default file (one line "Courier 10") in place of `name`; a failure is
// reported with the file's name.
bool SchriftdateiSchreiben(const std::string& name);
// Once per program run: a missing file is announced and written with the default.
void SchriftdateiPruefen(const std::string& name);
// Fills the table from the file (at most 200 fonts; ".." lines are comments).
void SchriftlisteLesen(tSchrifttabelle& tabelle, const std::string& name);
// Adds the font of one line; false when the line names no positive size or the
// table is full.
bool SchriftzeileLesen(tSchrifttabelle& tabelle, std::string_view zeile);
// Adds a line at the end of the file, replacing the file as a whole.
bool SchriftzeileAnhaengen(const std::string& name, std::string_view zeile);
// The first entry whose display text equals `text`.
bool SchriftSuchen(const tSchrifttabelle& tabelle, std::string_view text, std::int32_t& nummer);
// Face name + " " + size.
std::string Schriftzeile(std::string_view name, std::int32_t groesse);
// Faces with an at sign or "ESRI" in their name are no text fonts.
bool SchriftnameZulaessig(std::string_view name);

// The entry that selecting number n gives: 0 (or a number not in the table) means the
// default of the shown code page, else the first Courier, else entry 1.
std::int32_t SchriftnummerErmitteln(const tSchrifttabelle& tabelle, std::int32_t n, bool anzeigeAnsi);
// Selects entry n (as above) as the current one and gives its font; `oem` tells
// whether the face is an OEM face.
tSchrift SchriftWaehlen(tSchrifttabelle& tabelle, std::int32_t n, bool anzeigeAnsi, bool& oem);
// A font suits the display when its Windows mark matches the shown code page.
bool SchriftPasst(const tEditorFont& schrift, bool anzeigeAnsi);
// The nearest suitable entry below or above n; n itself when there is none.
std::int32_t VorherigeSchrift(const tSchrifttabelle& tabelle, std::int32_t n, bool anzeigeAnsi);
std::int32_t NaechsteSchrift(const tSchrifttabelle& tabelle, std::int32_t n, bool anzeigeAnsi);

enum class tSchriftwahl : std::uint8_t {
    Abgelehnt,    // no text font: nothing changes
    Vorhanden,    // the font is in the table already
    Neu,          // added to the file and the table
    TabelleVoll,  // the table has no room: neither file nor table changed
};
// What the font dialog's choice does to the table and the file; `nummer` is the
// entry to select for Vorhanden and Neu.
tSchriftwahl SchriftAusDialog(tSchrifttabelle& tabelle, const std::string& datei, std::string_view name,
                              std::int32_t groesse, std::int32_t& nummer);
// The 1-based place of the view in its document's list of views; 0 when it has none.
std::int32_t AnsichtNummer(const TEditor& editor);

// The message for a full table.
std::string SchrifttabelleVollMeldung();

}  // namespace km
