// The settings record of the graphical program: what the firm's settings file
// STANDARD.KMU keeps besides the firm data of sections "D", "D2" and "D3" (those are
// base's `Daten`, `Daten2` and `Daten3`, firm_settings.h, which the core reads): the
// main window's and the editors' choices (sections "N" and "NB"), the twenty
// processing programs ("Prog.1" to "Prog.20"), the remembered editor windows ("E.1"
// to "E.200") and the window placements. One live instance of each part; the
// settings book edits them directly.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/settings/firm_settings.h"
#include "base/settings/ini_file.h"
#include "accounts/year/periods.h"
#include "editor/general/language_editor.h"
#include "editor/printing/print_settings.h"
#include "forms/colours.h"

namespace km {

// The version number the program writes as `AlteVersionsnummer`, and its text.
inline constexpr std::int32_t Versionsnummer = 4530;
inline constexpr std::string_view Versionstext = "4.53";

// A saved window placement. Bottom is the distance of the window's lower edge above
// the bottom of the screen (or of the parent's client area).
struct tFormPos {
    std::int32_t Left = 0;
    std::int32_t Bottom = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Show = false;
    friend bool operator==(const tFormPos&, const tFormPos&) = default;
};

inline constexpr std::int32_t FormposAnzahl = 24;    // Formpos1 .. Formpos24
inline constexpr std::int32_t GirokontenAnzahl = 6;  // Girodaten.0 .. Girodaten.5
inline constexpr std::int32_t SmaAnzahl = 15;        // SMAdatum.1 .. SMAdatum.15
inline constexpr std::int32_t TabEintraege = 50;     // TabReihenfolge.<a>.1 .. .50
inline constexpr std::int32_t ProgrammAnzahl = 20;   // Prog.1 .. Prog.20
inline constexpr std::int32_t AbbFensterAnzahl = 20; // Abbpos.0 .. Abbpos.19
inline constexpr std::int32_t EditorenAnzahl = 200;  // E.1 .. E.200
inline constexpr std::int32_t RestaurierenAnzahl = 12;
inline constexpr std::int32_t ErsteEditorfarbe = 51;
inline constexpr std::int32_t LetzteEditorfarbe = 74;

// One bank account of the firm (texts cut to 5, 34, 40 and 36 characters, the BIC to 11).
struct tGirodaten {
    std::string BuchstOderZahl;
    std::string Kontonummer;  // the IBAN, as the key has always called it
    std::string Bankname;
    std::string Kontoeigner;
    // The chart account the entry stands for; not stored in the file.
    std::int32_t Kontoindex = 0;
    std::string Bic;
};


// A shipped script as the script version check recorded it.
struct tSmaDatum {
    std::string Dateiname;  // at most 15 characters
    std::int32_t Time = 0;
};

// Every value of sections "N" and "NB" except those kept in tNeueNotebookdaten2; the
// members start with the defaults a missing key gives.
struct tNeueNotebookdaten {
    // Section "N".
    std::string AktJahr = "10";  // at most 5 characters
    std::int32_t AlteVersionsnummer = Versionsnummer;
    bool Hints = true;
    // [a][b]: row a 0 (debit-credit mode) or 1 (account-contra mode), entry b 1..50.
    std::array<std::array<std::uint8_t, TabEintraege + 1>, 2> TabReihenfolge{};
    std::int32_t Toolbar1Height = 0;
    std::int32_t Toolbar2Height = 0;
    std::array<tFormPos, FormposAnzahl + 1> Formpos{};  // 1..24
    std::int32_t GespeicherteJahreszahl = 0;
    bool Menubar = true;
    bool WindowslikePopup = true;
    bool KeineGrafiken = true;
    bool KonverterAktiv = false;
    std::array<tSmaDatum, SmaAnzahl + 1> SMAdatum{};  // 1..15
    std::int32_t FormularNachLinks = 3;
    std::int32_t FormularNachUnten = 8;
    bool KarteireiterhinweisErledigt = false;
    bool BetragNichtZentrieren = false;
    bool BuchungssatzNichtZentrieren = false;
    bool KeinBuchungsauswahlfenster = false;
    // Section "NB".
    std::uint8_t ThreadPrioritaet = 3;
    std::uint8_t EuroUmstellung = 3;  // change-over year 1998 + this
    std::uint8_t CuaWordstar = 2;
    bool AlteUnterpunkteLoeschen = false;
    std::array<tGirodaten, GirokontenAnzahl> Girodaten{};
    // The user periods (Zeitraum.0 .. Zeitraum.29), in the chart's own period entry.
    km::ZeitraumArray ZeitraumArray{};
    bool KontonummernBevorzugen = false;
    std::string RozedarPfad;  // default: RozedarAusgangspfad
    bool UstAuchVorStichtag = false;
    bool LstAuchVorStichtag = false;
    bool Buchungsdialog_SortiereAnzbuch = false;
    bool Buchungsdialog_NurBebuchteKonten = false;
    std::int32_t Buchungsdialog_AnzahlKonten = 0;
    bool EditorWorkgroups = false;
    tFeeling Feeling{};
    std::string Dateivergleichsprogramm;
    bool VergleichViaZeri = false;
    std::uint8_t BuchungsdialogKTextlen = 60;
    // The print settings (section "Pr").
    tPrSettings PrSettings;
};

// One processing program: its script files and booking-record files in order, and
// its switches. The template name, the output directory and the if-condition text
// are empty when absent.
struct tProgrammdaten {
    std::string Name;
    std::vector<std::string> Schemadatei;
    std::vector<std::string> Buchungsdatei;
    std::string BuchungsdateiVorlage;
    std::string AusgabePfadPrg;
    bool Meckern = false;
    bool ABnachEBkopieren = false;
    bool JedesDatumZulassen = false;
    std::string Ifbedingungen;
};

struct tNeueNotebookdaten2 {
    std::array<tProgrammdaten, ProgrammAnzahl + 1> Programm{};  // 1..20
    std::uint8_t Programmnummer = 0;
    bool NachTOKkopieren = false;
    std::string AutoBackupVerzeichnis;
    // [a][b]: chart window a (0..19) of processing program b (1..20).
    std::array<std::array<tFormPos, ProgrammAnzahl + 1>, AbbFensterAnzahl> Abbpos{};
    bool ImmerOben = false;
};

// One remembered editor window. The file name is the full name while the program
// runs and only its file-name part in the settings file; empty: the entry is free.
struct EditorenRecord {
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    std::int32_t Top = 0;
    std::int32_t Left = 0;
    std::int32_t Zeilennummer = 0;
    std::uint8_t Fontnummer = 0;
    std::uint8_t Editortyp = 0;
    bool Restaurieren = false;
    tFarbe PenColor = 0;
    tFarbe Color = clWhite;  // a missing "Color" key reads as white
    std::string Dateiname;
};
using tEditorenArray = std::array<EditorenRecord, EditorenAnzahl + 1>;  // 1..200

// The settings-book record. Its firm-data parts `tDaten` and `tDaten2` are base's
// live `Daten` and `Daten2`; this holds the parts the graphical program owns.
struct tDngemeinsam {
    tNeueNotebookdaten NeueNotebookdaten;
    tEditorenArray Editoren{};
};

inline tDngemeinsam dngemeinsam;
inline tNeueNotebookdaten2 Notebookdaten2;

// What the program keeps beside the records while it runs.
struct tEinstellungsstand {
    // The main window's period field (at most 40 characters); not stored.
    std::string EingabefeldZeitraumSt;
    // The working copy of the print settings that the print dialog and the editors use
    // is the editor library's `Druck.Druckeinstellungen`.
    // The account lists' copy of KontonummernBevorzugen.
    bool KontonummernBevorzugen = false;
    // The main window's current processing program (1..20).
    std::int32_t AktuellesProgramm = 1;
    // The settings file's name, relative to the firm directory unless absolute.
    std::string Einstellungsdateiname = "standard.kmu";
    // The one ini object on the settings file; none until it is read.
    std::unique_ptr<TIniFile2> Ini;
    // Reopening the editors left open by the last run has begun and no file reopened yet.
    bool RestaurierenAusstehend = false;
    // Why this run must not write the settings file (empty: it may): the file exists
    // but could not be read, and the user chose to go on with defaults, which must not
    // replace what the file holds.
    std::string Schreibsperre;
    // The file as found on the disk when it had the old binary format; it is kept under
    // a backup name before it is first written (empty: nothing to keep).
    std::string AltesFormatDatei;
};

inline tEinstellungsstand Einstellungsstand;

// The records as a program start finds them, no ini object.
void EinstellungenInitialisieren();

// Zeroes tNeueNotebookdaten2 and gives every program its two empty lists.
void Notebookdaten2Anlegen();

// The default colour of editor colour category 51..74; 0 for any other index.
tFarbe EditorfarbeStandard(std::int32_t index);

}  // namespace km
