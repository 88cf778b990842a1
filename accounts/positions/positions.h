// Positions: the cost centres and cost objects a booking carries in its text. A
// position word is a marker character and a name ($WERKSTATT, #AUFTRAG.4711); a number
// right in front of the marker is a quantity, "!" and a letter after the name choose a
// position booking type. Each of the seven markers is a position type of its own. The
// position file (Position.txt) declares the positions with their validity, plan values
// and explanation, and states on which accounts a type is allowed or required, which
// types exclude or require each other and which quantities are wanted; ABPOS holds
// their opening balances. Also here: the checks run on every booking text, and the
// splitting of a stored booking text into its parts.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "base/logic/longset.h"
#include "base/text/values.h"

namespace km {

struct DirGlied;

inline constexpr int Positionsartanzahl = 7;
// The markers, numbered 1..7 (index 0 unused).
inline constexpr std::array<char, Positionsartanzahl + 1> Positionszeichen = {
    '\0', '#', '$', static_cast<char>(0xB5), static_cast<char>(0xB0), '\\', '~', '^'};

enum class tStueckzahlModusEinzeln : std::uint8_t {
    stz_nicht,          // no quantity allowed
    stz_verpflichtend,  // quantity required
    stz_optional0,      // optional, a missing quantity counts 0
    stz_optional1,      // optional, a missing quantity counts 1
    stz_idle,           // no rule
};
// Index 0 the debit side, 1 the credit side.
using tStueckzahlModus = std::array<tStueckzahlModusEinzeln, 2>;

enum class tPositionsfehler : std::uint8_t {
    pf_OK,
    pf_bezFehler,        // name not found
    pf_stzFehler,        // quantity not a number
    pf_stzFehlt,         // required quantity missing
    pf_stzNichtErlaubt,  // quantity not allowed
    pf_pbtFalsch,        // booking type not declared
    pf_pbtFehlt,         // required booking type missing
    pf_undefiniert,
};

// Parts of a stored booking text.
enum class tbText : std::uint8_t {
    bu_TextNur,   // without voucher number, item part and position words
    bu_TextVoll,  // with item part and position words, without voucher number
    bu_TextGeg,   // with the item part, without voucher number and position words
    bu_TextPos,   // with position words, without voucher number and item part
    bu_Geg,       // the item name between '[' and ']'
    bu_Beleg,     // the voucher number
    bu_BuNr,      // the running number between '(' and ')'
    bu_Pos,       // the position word of AktuellesPositionszeichen
    bu_stk,       // the quantity in front of that word, with decimal comma
    bu_stki,      // its whole-number part
};

// Where a change of a position comes from.
enum class tPositionsquelle : std::uint8_t { Deklaration, Buchung, Anfangsbestand };

struct tPositionsbezeichner {
    double SollAB = 0.0;
    double HabenAB = 0.0;
    // The explanation of the declaration, optionally followed by ';' and a unit.
    std::optional<std::string> Text;
    tDatumscode Anfang = 0;          // 0: none
    tDatumscode Ende = DatumUltimo;  // DatumUltimo: none
    bool Bebucht = false;
    bool Ausgewaehlt = false;
    double SollWert = 0.0;
    double HabenWert = 0.0;
    double SollPlan = 0.0;
    double HabenPlan = 0.0;
    tPositionsbezeichner* Naechste = nullptr;  // next of the same type, in name order
    std::int32_t Zeilennummer = 0;
    std::int32_t Datei = -1;  // index into Positionsdateien; -1: not declared in a file
    tStueckzahlModus Stueckzahlmodus{tStueckzahlModusEinzeln::stz_idle, tStueckzahlModusEinzeln::stz_idle};
    double SollMenge = 0.0;
    double HabenMenge = 0.0;
    double SollMengeAB = 0.0;
    double HabenMengeAB = 0.0;
    std::unique_ptr<tGBTzug> Typzuege;  // sums per position booking type
    std::unique_ptr<tKontoGBT> Typen;   // the position booking types
    std::string Name;                   // the word as declared or first used, marker included
};

// The eight amounts PositionVerbuchen takes over.
struct tPositionsbetraege {
    double SollAB = 0.0;        // a0
    double HabenAB = 0.0;       // a1
    double SollPlan = 0.0;      // a2
    double HabenPlan = 0.0;     // a3
    double SollMenge = 0.0;     // a4
    double HabenMenge = 0.0;    // a5
    double SollMengeAB = 0.0;   // a6
    double HabenMengeAB = 0.0;  // a7
};

template <typename T>
using tJePositionsart = std::array<T, Positionsartanzahl + 1>;  // index 1..7

struct tPositionen {
    tJePositionsart<tPositionsbezeichner*> Positionslisten{};
    tJePositionsart<std::int32_t> Positionsanzahl{};
    tJePositionsart<std::string> Positionsartnamen;  // at most 80 characters
    tJePositionsart<bool> PositionsartBenutzt{};
    tJePositionsart<bool> PositionsartAusfuehrlich{};
    tJePositionsart<Longset> ZulaessigBei{};
    tJePositionsart<Longset> VerpflichtendBei{};
    tJePositionsart<tJePositionsart<Longset>> VerpflichtendBeiPaar{};
    tJePositionsart<Longset> AutoafaBei{};
    tJePositionsart<tJePositionsart<bool>> ErlaubtKein{};
    tJePositionsart<tJePositionsart<bool>> Verlangt{};

    std::array<bool, 256> IstPositionszeichen{};
    std::vector<std::string> Positionsdateien;  // the position files read, in order
    tPositionsbezeichner* LetztePosition = nullptr;
    char AktuellesPositionszeichen = '\0';
    // Level of ***POSEBENE: names are cut before their n-th '.'; 0 = none.
    std::int32_t Posebene = 0;
    // The account a position check or an opening balance refers to.
    std::int32_t AktuellesKonto = 0;

    // The records, their look-up by name in capitals, and the name order of each type.
    std::vector<std::unique_ptr<tPositionsbezeichner>> Speicher;
    std::unordered_map<std::string, tPositionsbezeichner*> Namensindex;
    tJePositionsart<std::map<std::string, tPositionsbezeichner*>> Namensfolge;
};

inline tPositionen Positionen;

void PositionenInitialisieren();

// Marker number 1..7 of a character, 0 for no marker.
int Positionsartnummer(char c);

// 0 for an empty name; else the sum of (character in capitals AND 31), plus 128 when the
// last character in capitals is odd, modulo 256.
std::uint8_t Namenspruefsumme(const std::string& name);

void PositionenFreigeben();
void PositionsdateiLesen(const std::string& dateiname);
void AbposLesen();
void AbposVorlageSchreiben(const std::string& dateiname);

// The one way positions are created and changed.
void PositionVerbuchen(tPositionsquelle quelle, std::int32_t konto, std::string wort, const DirGlied* buchung,
                       bool sollseite, bool negativ, const tPositionsbetraege& betraege, tDatumscode anfang,
                       tDatumscode ende, const std::string& text, const tStueckzahlModus& modus,
                       bool stueckzahlGegeben);

// The position of that name (in capitals); null when none.
tPositionsbezeichner* PositionSuchen(const std::string& nameGross);
bool PositionswortPruefen(const std::string& wort, tPositionsbezeichner*& pos);
// The checks of one booking; every finding is a warning.
// `pflichtkonten`: the accounts of all "verpflichtend bei" rules (PflichtkontenVereinigen)
// while the rules stay as they are; a line whose accounts lie outside it is not asked
// about each rule. Without it every rule is asked.
void PositionenPruefen(tDatumscode datum, const std::string& text, std::int32_t soll, std::int32_t haben,
                       const Longset* pflichtkonten = nullptr);
// The same with the markers of `text` found beforehand (PositionsmarkerImText), which a
// reader thread does for a booking line while the processing thread books others.
void PositionenPruefen(tDatumscode datum, const std::string& text, std::int32_t soll, std::int32_t haben,
                       const Longset* pflichtkonten, unsigned marker);
// Bit m set for each kind m of position whose marker `text` holds from `ab` to its end.
// It depends on the text alone and may be asked on any thread.
unsigned PositionsmarkerImText(const std::string& text, std::size_t ab);
// The accounts any "verpflichtend bei" rule names, alone or as a pair.
Longset PflichtkontenVereinigen();
// The check of one position word at the 1-based position of its marker.
tPositionsfehler PositionsangabePruefen(const std::string& text, std::int32_t p, std::uint8_t seite,
                                        std::int32_t& stueckzahlAnfang, std::int32_t& wortEnde,
                                        tPositionsbezeichner*& pos, bool& stueckzahlGegeben);
bool PbtDefiniert(const tPositionsbezeichner* pos, char buchstabe);
bool PbtVerlangt(const tPositionsbezeichner* pos, std::int32_t konto);
bool PositionenVorhanden();

void PosebeneKuerzen(std::string& name);
std::string PositionsnameBisEbene(const std::string& name, std::int32_t n);
std::string PositionszeitraumText(const tPositionsbezeichner* pos);
std::string PositionsBeschreibung(const tPositionsbezeichner* pos, std::uint8_t seite);
std::string PositionstextErmitteln(const std::string& text);
std::string PositionseinheitErmitteln(const std::string& text);
std::string PositionseinheitAnzeigetext(const tPositionsbezeichner* pos, bool mitEinheit);

std::string BuchungstextZerlegen(char fuehrend, const std::string& text, tbText art);
// The word of a booking text that starts at position p (0-based), up to the next blank.
std::string WortAb(std::string_view text, std::size_t p);
std::string BuchungstextTeil(const std::string& text, tbText art);
std::string PositionsangabenEntfernen(const std::string& text);

}  // namespace km
