// The state of one pass of the script engine, handed to every command routine, to the
// template expansion and to the repeats; and the script settings that outlive a pass
// and that other units read while they write (sort order, booking-class filter, the
// formatting words, the complete-file switch).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/logic/conditions.h"
#include "base/logic/longset.h"
#include "processing/templates/counters.h"
#include "processing/values/value_state.h"

namespace km {

struct tAusgabe;
struct tHeapmenge;
struct tGegenstand;
struct tPositionsbezeichner;

// ***MEHRFACHDEFINITION.
enum class tMehrfachdefinition : std::uint8_t { Fehler = 0, Addieren = 1, Ueberschreiben = 2 };

// Which of the two period command families a pass uses; they must not be mixed.
enum class tZeitraummodus : std::uint8_t { Keiner = 0, Buchungszeitraum = 1, Zeitraum = 2 };

// The amounts' share (definitions-pass flag, sign filters, ***NULLEN, ***FORMATIEREN
// ZAHL, the sum and factor slots '0'..'Z', column totals) is the pass state of the
// account values. Every pass starts with a fresh one.
struct tSkriptlauf : tWertlauf {
    bool Ergebnis = true;
    // No ***DATEI (or variant) yet in this pass.
    bool KeineAusgabedatei = true;

    tIfRec IfRec;

    // ***[ opened an account block; its lines have been repeated once.
    bool BlockOffen = false;
    bool BlockGeschrieben = false;

    // ***BUCHFILTER and ***GEGFILTER; "*" means none.
    std::string Buchfilter = "*";
    std::string Gegfilter = "*";
    // ***GEGSORT: items before accounts, items by date.
    bool GegsortGegenstaendeZuerst = false;
    bool GegsortDatum = false;

    // ***FORMATIEREN: values are filled to their bracket's width (the number flag is
    // FormatierenZahl of the amounts).
    bool VariablenFuellen = true;

    // ***KTEXT, ***KNUM, ***KPOSTEXT, ***KBUTEXT.
    std::int32_t KTextBreite = 60;
    std::int32_t KNumBreite = 2;
    std::int32_t KPosTextBreite = 50;
    std::int32_t KBuTextBreite = 40;

    // ***STARTE VIAODIN.
    bool LaderViaOdin = false;

    tMehrfachdefinition Mehrfachdefinition = tMehrfachdefinition::Fehler;
    // The line is a ***SUMME line.
    bool Summenbefehl = false;
    // The accounts summed in sum mode (the mode itself belongs to the amounts' state).
    Longset Summenkonten{};

    // ***UNTERGRUPPEN.
    bool Untergruppen = false;
    std::string Untergruppentext;
    std::int32_t UntergruppenEbene = 1;
    Longset Untergruppenmenge{};

    // ***NULLZEILEN, ***NULLBUCHUNGEN, ***LEERE KONTENMENGEN [NICHT] [FILTER].
    bool NullzeilenZeigen = true;
    bool NullbuchungenZeigen = true;
    bool LeereKontenmengen = false;
    bool LeereKontenmengenFilter = false;

    // The last ***ALLE / ***KONTO line and the name of the set it chose.
    std::string AlleZeile;
    std::string Mengenname;

    std::array<tZaehler, ZaehlerHoechstzahl> Zaehler{};
    std::int32_t Zaehleranzahl = 0;

    // ***FORMELd texts by digit.
    std::array<std::string, 10> Formeln{};

    // ***ZEITRAUM DAVOR carries the values into the next period; closing notes given.
    bool ZeitraumUebertrag = false;
    bool AbschlusshinweiseGegeben = false;
    tZeitraummodus Zeitraummodus = tZeitraummodus::Keiner;

    // Stop of a repeat, the item line and the chart-values flag (the sum line's flag
    // belongs to the amounts' state).
    bool Halt = false;
    bool Gegenstandszeile = false;
    bool Kontenplanwerte = false;

    // Where the current repeat stands; the group record while a group loop repeats.
    std::int32_t Konto = 0;
    const tHeapmenge* Gruppe = nullptr;
    // The group of positions whose sum line a position repeat writes: the name its
    // positions share at the ***POSEBENE level, and whether that name is empty.
    std::string Gruppennametext;
    bool GruppeOhneName = false;
    tGegenstand* Gegenstand = nullptr;
    tPositionsbezeichner* Position = nullptr;

    // The text an expansion hands back when it does not write its line.
    std::string Rueckgabezeile;
};

// Every command routine: the run state, the line node (nullptr for a line the engine
// executes of its own), the line as written (may be rewritten) and its capitals form.
// False ends the pass.
using tBefehlsroutine = bool (*)(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);

// Sort orders of ***SORTIERE.
enum class tSortierung : std::uint8_t { Kontenplan = 0, Buchstaben = 1, Nummern = 2, Haeufigkeit = 3 };

// The eight formatting words of the output commands, in the order of their keywords.
inline constexpr int Formatierwortanzahl = 8;

struct tSkripteinstellungen {
    tSortierung Sortierung = tSortierung::Kontenplan;
    // ***BUCHTYP: the booking classes read, indexed by `Buchungsarten`.
    std::array<bool, 4> Buchtypfilter{true, true, true, true};
    // ***FETTDRUCK, ***UNTERSTREICHEN, ***KURSIV, ***TIEFGESTELLT, ***HOCHGESTELLT,
    // ***COURIER, ***RECHTSBÜNDIG, ***ZENTRIERT.
    std::array<std::string, Formatierwortanzahl> Formatierworte{};
    // ***DATUMSFORMAT, ***TAGESZEITFORMAT.
    std::string Datumsformat;
    std::string Tageszeitformat;
    // ***STÜCKPREIS, ***XML (***ZWISCHENSTAND and ***KONTOTEXT belong to the account sheets).
    bool Stueckpreis = false;
    bool XmlModus = false;
    // ***POSSTÜCKZAHL: per side (0 SOLL, 1 HABEN) the quantity modes listed, and the side.
    std::array<std::array<bool, 5>, 2> Stueckzahlfilter{};
    std::uint8_t Stueckzahlseite = 0;
    // ***POSEBENE.
    std::int32_t Posebene = 0;
    // ***EIN/***AUS as it was when the Rozedar file was opened; restored at its close.
    bool RozedarAusgabeVorher = true;
    // A pass is running.
    bool SkriptlaufAktiv = false;
};

inline tSkripteinstellungen Skripteinstellungen;

// True when `schluessel` stands directly after "***" in the capitals form; its parameter
// is then the line as written from the character after the first blank (empty without a
// blank).
bool BefehlMitParameter(const std::string& gross, const std::string& text, const std::string& schluessel,
                        std::string& parameter);

// --- the engine (script_engine.cpp) ---

// One pass over the whole script line list; false when a command or template line
// failed in a way that ends the run.
bool SkripteAusfuehren(bool definitionslauf);
// Executes one line; `zeile` is nullptr for a line the engine (or a command) executes of
// its own. The text can be rewritten.
bool SkriptzeileAusfuehren(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text);
// A command argument expanded as a general template line without output.
std::string VariablenwertErmitteln(tSkriptlauf& lauf, tAusgabe* zeile, const std::string& text);
// The effect of ***NEUESSKRIPT, and of ***NEU (also after every ***DATEI and variant).
void SkriptEinstellungenZuruecksetzen(tSkriptlauf& lauf);
void AusgabeEinstellungenZuruecksetzen(tSkriptlauf& lauf);
// Closes the script's current output file (a Rozedar file gets its end first).
void SkriptAusgabedateiSchliessen();

}  // namespace km
