// The bookkeeping editor's colouring of one painted line by the kind of file it shows:
// booking lines by what their accounts mean and where date, amount and VAT letters are
// wrong, charts of accounts by their group lines and nesting, dialog templates by the
// element names of their dialog. The engine sees the text only through a line source
// and the chart only through an account source, so that a window can hand it the
// chart a run has published instead of the tables the run is loading.
//
// Two line states follow from the lines above a line: the booking-line mode set by
// ***KONTO lines and the bracket nesting of a chart's sub-group lines. Painting asks for
// them for every visible line, so the engine remembers the state at the start of every
// `Merkabstand`-th line it passes and each request scans forward from the nearest
// remembered state above; scrolling never rescans from the first line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document/document.h"

namespace km {

// Colour classes of the bookkeeping editor; below 51 the classes belong to the base
// editor (0 normal text, 1 normal background).
namespace Syntaxfarbe {
inline constexpr std::uint8_t falsch = 51;
inline constexpr std::uint8_t Korr = 52;
inline constexpr std::uint8_t Kommentar = 53;
inline constexpr std::uint8_t Sternkommando = 54;
inline constexpr std::uint8_t ZeileProKonto = 55;
inline constexpr std::uint8_t OK_Aufwand = 56;
inline constexpr std::uint8_t OK_Neutral = 57;
inline constexpr std::uint8_t OK_Ertrag = 58;
inline constexpr std::uint8_t OK_Sonder = 59;
inline constexpr std::uint8_t OK_Zusatzkosten = 60;
inline constexpr std::uint8_t falschzeile = 61;
inline constexpr std::uint8_t Hauptkontenmenge = 62;
inline constexpr std::uint8_t Unterkontenmenge = 63;
inline constexpr std::uint8_t Pubef = 64;
inline constexpr std::uint8_t Pubefbk = 65;
inline constexpr std::uint8_t BuchungsdialogzeileF = 66;
inline constexpr std::uint8_t BuchungsdialogzeileB = 67;
inline constexpr std::uint8_t KontenEigenschaften = 68;
inline constexpr std::uint8_t ZeileProGegenstand = 69;
inline constexpr std::uint8_t ZeileProBuchung = 70;
inline constexpr std::uint8_t ZeileProPosition = 71;
inline constexpr std::uint8_t Positionsbezeichner = 72;
inline constexpr std::uint8_t SkriptKontenmenge = 73;
inline constexpr std::uint8_t Ifbed = 74;
inline constexpr std::uint8_t Erste = 51;
inline constexpr std::uint8_t Letzte = 74;
}  // namespace Syntaxfarbe

// The name shown to the user and keying the stored colour; empty outside 51..74.
std::string_view SyntaxfarbenName(std::uint8_t klasse);

// Editor types whose lines this engine colours beyond the base colouring.
inline constexpr std::int32_t EditortypKontenplan = 1;
inline constexpr std::int32_t EditortypBuchungen = 2;
inline constexpr std::int32_t EditortypGegenstaende = 3;
inline constexpr std::int32_t EditortypAnfangsbestaende = 4;
inline constexpr std::int32_t EditortypSkript = 6;
inline constexpr std::int32_t EditortypPositionen = 8;
inline constexpr std::int32_t EditortypPositionsbestaende = 9;
inline constexpr std::int32_t EditortypStueckliste = 10;
inline constexpr std::int32_t EditortypDialogvorlage = 13;

// The booking-line mode in force at a line of a booking file.
enum class tBuchungszeilentyp : std::uint8_t { bzNormal, bzKontoAufwand, bzKontoErtrag };

// The chart of accounts as the colouring reads it.
class tKontenquelle {
  public:
    virtual ~tKontenquelle() = default;
    // One character: the account of that letter; 2 to 9 characters: by number; else 0.
    virtual std::int32_t KontoFinden(std::string_view bezeichnung) const = 0;
    // Membership in a predefined set (the numbers of Menge).
    virtual bool KontoInMenge(std::int32_t konto, int menge) const = 0;
    // Rewrites ":4400" at the 1-based position of the ':' into the pair with the
    // automatic counter account; false when there is none for it.
    virtual bool AutoGegenkontoEinsetzen(std::string& zeile, std::size_t doppelpunkt) const = 0;
    // A predefined or defined account set of that name, also with "KONTEN" or
    // "SKONTEN" added.
    virtual bool KontenmengeBekannt(const std::string& name) const = 0;
    // A character that starts a position word.
    virtual bool IstPositionszeichen(char c) const = 0;
};

// The live tables of the chart. Only for the GUI thread while no job runs.
class tTabellenKontenquelle : public tKontenquelle {
  public:
    std::int32_t KontoFinden(std::string_view bezeichnung) const override;
    bool KontoInMenge(std::int32_t konto, int menge) const override;
    bool AutoGegenkontoEinsetzen(std::string& zeile, std::size_t doppelpunkt) const override;
    bool KontenmengeBekannt(const std::string& name) const override;
    bool IstPositionszeichen(char c) const override;
};

// The editor's text: lines 1..ZeilenanzahlLesen().
class tZeilenquelle {
  public:
    virtual ~tZeilenquelle() = default;
    virtual std::int32_t ZeilenanzahlLesen() const = 0;
    virtual std::string ZeilentextLesen(std::int32_t n) const = 0;
};

// Applies the base editor's nesting or inactive-branch tint to the painted columns.
using tToenung = std::function<void(std::vector<TColorIndex>& farben)>;

class tSyntaxfaerber {
  public:
    // A line state is remembered at the start of every Merkabstand-th line.
    static constexpr std::int32_t Merkabstand = 64;

    tSyntaxfaerber(std::int32_t editortyp, const tZeilenquelle& zeilen) : Typ(editortyp), Zeilen(zeilen) {}

    // Null: account fields are left in the base colours. The source must outlive its use.
    // The modes below ***KONTO lines follow from the chart, so another source drops the
    // remembered states; a chart reloaded behind the same source needs AllesVergessen.
    void KontenquelleSetzen(const tKontenquelle* quelle) {
        if (quelle != Konten) AllesVergessen();
        Konten = quelle;
    }
    // The element names of a template's dialog (compared in capitals); without them the
    // names of a template are not checked.
    void ElementnamenSetzen(std::vector<std::string> namen);
    // The line the booking-record dialog is editing; 0 for none.
    void BuchungsdialogzeileSetzen(std::int32_t n) { Dialogzeile = n; }

    // Colours line n into farben[spalte] for the 1-based text columns erste..letzte; the
    // buffer holds the base colouring when it is called (it is grown when short).
    // `toenen`, when given, tints the line where the line's kind asks for the tint.
    void ZeileFaerben(std::int32_t n, std::vector<TColorIndex>& farben, std::int32_t erste,
                      std::int32_t letzte, const tToenung& toenen = nullptr);

    // Booking-line mode at line n of a booking file.
    tBuchungszeilentyp BuchungszeilentypAn(std::int32_t n);
    // Bracket nesting of a chart of accounts at line n (set by the lines above it).
    std::int32_t KontplanEbeneAn(std::int32_t n);

    // The text changed from line n on (edited, inserted or deleted lines): states
    // remembered below it are dropped.
    void AbZeileVergessen(std::int32_t n);
    void AllesVergessen();

    // The account field text[anfang..ende] (1-based columns): its classes into farben
    // when `faerben`; true for a valid pair that is not an expense or additional-cost
    // booking.
    bool KontenfeldPruefen(std::string_view text, std::int32_t anfang, std::int32_t ende, bool faerben,
                           std::vector<TColorIndex>& farben, std::int32_t erste, std::int32_t letzte) const;

    // The booking-line mode at the start of line n (booking files).
    tBuchungszeilentyp BuchungsmodusAn(std::int32_t n) { return ZustandAn(n).Modus; }

    // Lines read to find line states since construction: what a paint costs.
    std::int64_t GescannteZeilen() const { return Gescannt; }

  private:
    struct tZustand {
        tBuchungszeilentyp Modus = tBuchungszeilentyp::bzNormal;
        std::int32_t Ebene = 0;
        // Scripts: the nearest *** line above is "***[".
        bool ProKonto = false;
    };
    // The state at the start of line n.
    tZustand ZustandAn(std::int32_t n);
    void ZustandFortschreiben(const std::string& zeile, tZustand& z) const;

    void BuchungszeileFaerben(std::int32_t n, const std::string& text, std::vector<TColorIndex>& farben,
                              std::int32_t erste, std::int32_t letzte, const tToenung& toenen);
    void KontplanzeileFaerben(const std::string& text, std::vector<TColorIndex>& farben, std::int32_t erste,
                              std::int32_t letzte, const tToenung& toenen) const;
    void SkriptzeileFaerben(std::int32_t n, const std::string& text, std::vector<TColorIndex>& farben,
                            std::int32_t erste, std::int32_t letzte, const tToenung& toenen);
    void PositionszeileFaerben(const std::string& text, std::vector<TColorIndex>& farben, std::int32_t erste,
                               std::int32_t letzte, const tToenung& toenen) const;
    void MengennamenFaerben(const std::string& text, std::vector<TColorIndex>& farben, std::int32_t erste,
                            std::int32_t letzte) const;
    void PositionswoerterFaerben(const std::string& text, std::vector<TColorIndex>& farben,
                                 std::int32_t erste, std::int32_t letzte) const;
    void VorlagenzeileFaerben(const std::string& text, std::vector<TColorIndex>& farben, std::int32_t erste,
                              std::int32_t letzte) const;
    void NormaleBuchungPruefen(const std::string& text, std::vector<TColorIndex>& farben, std::int32_t erste,
                               std::int32_t letzte) const;
    void VereinfachtPruefen(const std::string& text, std::vector<TColorIndex>& farben, std::int32_t erste,
                            std::int32_t letzte) const;
    void DatumPruefenUndMarkieren(const std::string& text, bool nachsichtig, std::vector<TColorIndex>& farben,
                                  std::int32_t erste, std::int32_t letzte) const;

    std::int32_t Typ;
    const tZeilenquelle& Zeilen;
    const tKontenquelle* Konten = nullptr;
    std::vector<std::string> Elementnamen;
    bool DialogBekannt = false;
    std::int32_t Dialogzeile = 0;
    // Merkpunkte[k]: the state at the start of line k * Merkabstand + 1; valid for k below
    // its size.
    std::vector<tZustand> Merkpunkte;
    // The line last asked for and the line after it, with their states: a paint asks
    // line after line, and asks a line more than once.
    std::int32_t AnfrageZeile = 0;
    tZustand AnfrageZustand;
    std::int32_t FolgeZeile = 0;
    tZustand FolgeZustand;
    std::int64_t Gescannt = 0;
};

}  // namespace km
