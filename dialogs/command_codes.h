// The codes of the main window's command message (UserMessage) by what they ask for.
// The numbers are what the message carries between windows and threads, so they never
// change; code that posts or dispatches one names it here instead of writing the number.
// A code the bus table does not hold starts a processing job whose mode is the code's
// low byte; those codes are named here by the job they start.
#pragma once

#include <cstdint>

namespace km::Botschaft {

// Handled by the main window itself.
inline constexpr std::int32_t MenuepunkteNeuAnlegen = 0;
inline constexpr std::int32_t LayoutNeu = 1;
inline constexpr std::int32_t Editordruck = 5;  // argument: 1 only the marked block
inline constexpr std::int32_t BuchungssatzSuchenDialog = 7;
inline constexpr std::int32_t KontosuchenDialog = 8;
inline constexpr std::int32_t HinweiseUmschalten = 9;
inline constexpr std::int32_t HauptfensterZeigen = 10;
inline constexpr std::int32_t KontoInAusgabedateiZeigen = 11;
inline constexpr std::int32_t AfaInfoAnzeigen = 12;
inline constexpr std::int32_t TabReihenfolgeBearbeiten = 13;  // argument: the settings book's mode
inline constexpr std::int32_t Unbenutzt = 14;                 // taken and dropped
inline constexpr std::int32_t Kontenwahl = 15;
inline constexpr std::int32_t BuchungsdialogSchleife = 16;
inline constexpr std::int32_t BuchungsdialogGeschlossen = 17;
inline constexpr std::int32_t AlleEditorenVerhaltenAktualisieren = 18;
inline constexpr std::int32_t ZeitraumcomboLaden = 19;
inline constexpr std::int32_t PositionsDialog = 20;
inline constexpr std::int32_t GespeicherteDateiOeffnen = 21;
inline constexpr std::int32_t PositionsDialogLoeschen = 23;
inline constexpr std::int32_t PositionsDialogAktualisieren = 24;
inline constexpr std::int32_t AktiviereEditor = 25;
inline constexpr std::int32_t Positionswahl = 26;
inline constexpr std::int32_t AusgabedateiInMenue = 27;
inline constexpr std::int32_t FormularZeigen = 28;  // argument: the form's slot
inline constexpr std::int32_t AlleEditorenMenuesAktualisieren = 29;
inline constexpr std::int32_t NeuesFormularInMenu = 30;  // argument: the form's slot
inline constexpr std::int32_t FormularModalZeigen = 31;  // argument: the form's slot
inline constexpr std::int32_t ThreadFortsetzen = 32;
inline constexpr std::int32_t FormulardialogEditor = 33;
inline constexpr std::int32_t LampenfarbeSetzen = 34;  // argument: 0 red, 1 green, 2 yellow
inline constexpr std::int32_t ProgrammwahlErneuern = 35;
inline constexpr std::int32_t LetztesJahrAnmelden = 36;
inline constexpr std::int32_t SkriptAufruf = 37;  // argument: 0 the taxonomy view's script, else one the user picks
inline constexpr std::int32_t RtfInZwischenablage = 38;
inline constexpr std::int32_t SkriptSuchenDialog = 39;
inline constexpr std::int32_t TaxonomieDialogOeffnen = 40;
inline constexpr std::int32_t CaptionSetzen = 41;
inline constexpr std::int32_t HauptfensterNormal = 42;
inline constexpr std::int32_t HauptfensterObenKlein = 43;
inline constexpr std::int32_t AbbildungsbefehlAusfuehren = 101;
inline constexpr std::int32_t IfbedingungenZeigen = 126;
inline constexpr std::int32_t KontenwahlIndexWaehlen = 131;
inline constexpr std::int32_t KontenplanWaehlen = 140;
inline constexpr std::int32_t KontoAufrufenAktualisieren = 151;
inline constexpr std::int32_t FormularskriptAusfuehren = 152;  // argument: the form's slot
inline constexpr std::int32_t TaxonomieAktualisieren = 153;
inline constexpr std::int32_t TaxonomieDialogStarten = 154;
inline constexpr std::int32_t FensterlisteZeigen = 155;
inline constexpr std::int32_t ExternerNameLeeren = 801;
inline constexpr std::int32_t ExternerNameAnhaengen = 802;  // argument: one character
inline constexpr std::int32_t ExternenNamenOeffnen = 803;
inline constexpr std::int32_t PositionsBitButtonAktualisieren = 804;
inline constexpr std::int32_t ThreadVergessen = 999;  // the processing thread has ended

// Processing jobs (the default rule).
inline constexpr std::int32_t Startlauf = 2;        // definitions only, as at start-up
inline constexpr std::int32_t Suchen = 3;           // argument: 0 booking records, 1 scripts
inline constexpr std::int32_t Verarbeiten = 4;      // the full run (F9)
inline constexpr std::int32_t EBnachABkopieren = 6;  // closing balances into next year's opening
inline constexpr std::int32_t NurDatenEinlesen = 211;      // F11
inline constexpr std::int32_t NurSkripteAusfuehren = 212;  // F12
inline constexpr std::int32_t EinSkriptAusfuehren = 213;   // the scripts listed beforehand
inline constexpr std::int32_t FormularDrucken = 106;       // argument: the form's slot

}  // namespace km::Botschaft
