// The booking-record dialog's presenter: one line of a booking-record file edited field
// by field. It holds the dialog's whole state and every rule (loading a line, the kind
// of booking and the account lists, VAT and gross/net, the amount display, the item
// fields, expert mode, composing the line at the file's columns, the outcome); the form
// (booking_record_form.h) only mirrors its fields into controls and forwards events.
//
// Texts are internal (Windows-1252) text. Account sets are read through KerndatenLesen:
// while a job holds the core tables the lists stay as they are. GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/values.h"
#include "forms/colours.h"

namespace km {

// The parsed amount field and its error flag; also used by the editor's typing aids.
inline double BetragsfeldWert = 0.0;
inline bool BetragsfeldFehler = false;
// A plain amount or a formula into BetragsfeldWert / BetragsfeldFehler.
void BetragsfeldAuswerten(std::string_view text);

// Appends text so that it starts at the 1-based column when there is room, else three
// blanks after what the line holds.
void SpalteAnhaengen(std::string& zeile, std::string_view text, std::int32_t spalte);

// Columns of the line: voucher number, date, text, the ':' of the pair, line end.
using tSpalten = std::array<std::uint8_t, 5>;

// Kind of booking.
namespace Buchungsfaelle {
inline constexpr std::uint8_t Aufwand = 1;
inline constexpr std::uint8_t Ertrag = 2;
inline constexpr std::uint8_t Neutral = 3;
inline constexpr std::uint8_t Sonder = 4;
inline constexpr std::uint8_t Korrektur = 9;
}  // namespace Buchungsfaelle

// The expert mode's lamps.
enum class tLampe : std::uint8_t { Keine, Aufwand, Ertrag, Neutral, Sonder, Korrektur };

// One account list: the shown texts and the account of each entry.
struct tKontoliste {
    std::vector<std::string> Texte;
    std::vector<std::int32_t> Konten;
    std::int32_t Auswahl = -1;  // selected entry, -1 none
    std::string Text;           // the list control's edit text
    void Leeren() {
        Texte.clear();
        Konten.clear();
        Auswahl = -1;
    }
    std::int32_t Eintrag(std::int32_t konto) const;
    std::int32_t GewaehltesKonto() const { return Auswahl >= 0 ? Konten[static_cast<std::size_t>(Auswahl)] : 0; }
};

// The remembered state across openings.
inline bool ProfimodusMerken = false;
inline std::int32_t LetztesBestandskonto = 0;

class tBuchungssatzDialog {
  public:
    // --- state ---
    std::int32_t Sollkonto = 0;
    std::int32_t Habenkonto = 0;
    std::uint8_t Buchungsfall = Buchungsfaelle::Aufwand;
    std::string Kennbuchstaben;
    tDatumscode Datumscode = 0;
    std::int32_t Buchungsjahr = 0;
    tSpalten Spalten{};
    // The editor found no column layout in the file: the composition uses its own.
    bool SpaltenFehlen = false;
    std::string Buchungszeile;
    bool ZeileUebernehmen = false;
    bool Naechster = false;
    bool Aehnlicher = false;
    bool ZeileVorhanden = false;
    bool Afamodus = false;
    double Betragswert = 0.0;
    bool Profimodus = false;
    bool TabBearbeitung = false;
    bool ErsteAnzeige = true;
    bool Laedt = false;

    // --- control contents (named after the dialog's controls) ---
    std::string BelegnummerFeld;  // voucher number
    std::string DatumFeld;  // date
    std::string BuchungstextFeld;  // booking text
    std::string BetragFeld;  // amount
    std::string MengeSollFeld;  // debit quantity
    std::string GegenkontoFeld;  // counter account (expert mode)
    std::string MengeHabenFeld;  // credit quantity
    std::string AfaZeitraumFeld;  // depreciation period
    std::string GegenstandSollWahl;  // debit item
    std::string GegenstandHabenWahl;  // credit item
    tKontoliste SollkontoWahl;  // debit account / balance account
    tKontoliste HabenkontoWahl;  // credit account
    tKontoliste VorschlagsListe;   // pop-up list of account numbers
    bool VorschlagsListeSichtbar = false;
    tKontoliste* VorschlagsListeZiel = nullptr;  // the list the pop-up belongs to
    bool InEuroKaestchen = false;  // "in Euro"
    bool BestandskontoKaestchen = false;  // "Bestands-" (expert mode)
    bool RappenRundungKaestchen = false;  // "5 Rappen Rund."
    tU Mwstart = tU::Voll;   // MwstVollOption/MwstHalbOption/MwstOhneOption/MwstSonderOption
    bool BruttoOption = true;  // "Bruttobetrag" (else NettoOption "Nettobetrag")
    // The user chose gross or net in this dialog: a change of accounts keeps the choice.
    bool BetragsartGewaehlt = false;
    // The amount field holds an amount the dialog can read (an empty one counts too).
    bool BetragGueltig = true;
    std::string BetragBeschriftung = "Betrag", BetragAnzeige, MwstAnzeige, WaehrungAnzeige;
    tFarbe BetragAnzeigeFarbe = 0;
    std::string SollRichtungAnzeige, HabenRichtungAnzeige, GegenkontoAnzeige;
    std::string Kontengruppe = "Konten Soll:Haben";
    // The window title; the form's own caption until a booking line is loaded (as while
    // the tab order is edited).
    std::string Titel = "Buchungssatz";
    tLampe Lampe = tLampe::Keine;
    bool TauschenKnopfAktiv = false;
    tFarbe BetragFeldSchriftfarbe = 0;
    // Item sides: enabled, and the side's caption.
    bool GegSollAktiv = false, GegHabenAktiv = false;
    // The transfer-form button is enabled (an invoice or a giro payment).
    bool UeberweisungKnopfAktiv = false;
    // The gross amount handed to the transfer form.
    std::string UeberweisungsBetrag;
    // The transfer buttons are enabled (the editor is not read-only).
    bool UebertragenErlaubt = true;
    // Asked for when a list is rebuilt: whether the form's lists need new contents.
    bool ListenGeaendert = false;

    // --- positions ---
    std::string PositionsrechteAnzeige;   // position permissions of the pair
    tFarbe PositionsrechteAnzeigeFarbe = 0;
    std::string PositionswortAnzeige;  // the check of the first position word in the text
    tFarbe PositionswortAnzeigeFarbe = 0;
    // VorschlagsListe offers position names (not account numbers); the name goes in after the
    // marker at this 0-based place of BuchungstextFeld.
    bool PositionsModus = false;
    std::size_t PositionsStelle = 0;

    // --- tab order ---
    // The row of the tab-order table being edited (null outside editing) and its counter.
    std::array<std::uint8_t, 51>* TabZeile = nullptr;
    std::uint8_t TabZaehler = 0;
    // The number each control shows during editing (0 = none), by control number.
    std::array<std::uint8_t, 51> TabNummern{};
    // The position of each control number in the row of the current mode, read when the
    // window applies the order.
    const std::array<std::uint8_t, 51>& TabZeileAktuell() const;

    // --- outside world (the form connects them) ---
    std::function<void(const std::string&)> FehlerZeigen;      // error box
    std::function<void(const std::string&)> HinweisZeigen;     // information box
    std::function<bool(const std::string&)> Nachfragen;        // Yes/No, true = Yes
    std::function<void()> FensterSchliessen;                   // hides the window
    std::function<void()> Uebergeben;                          // posts code 17
    std::function<void()> ProfiAnzeigeSetzen;                  // expert controls shown/hidden
    // The positions viewer chooses a position for the designator (code 26); the chosen
    // name, empty for none.
    std::function<std::string(const std::string&)> PositionswahlFragen;
    // Program-log lines.
    std::function<void(const std::string&)> Protokoll;

    // --- loading and composing ---
    void Laden(const std::string& beleg, const std::string& datum, const std::string& text, std::int32_t soll,
               std::int32_t haben, const std::string& kennbuchstaben, const std::string& betrag,
               const tSpalten& spalten);
    void Uebertragen(bool& ok);
    void TitelzeileAktualisieren();
    void UebertragenKnopfOnClick();
    void NaechsterKnopfOnClick();
    void AehnlicherKnopfOnClick();
    void VerwerfenKnopfOnClick();
    void BuchungssatzDialogOnClose();

    // --- accounts, amounts, expert mode ---
    void RadiobuttonsAktualisieren();
    void BuchungsfallWaehlen(std::uint8_t fall);  // a click on a kind radio button
    void ComboboxenLaden(bool behalten, bool sollListe, bool habenListe, const std::string& praefix);
    void SollkontoWaehlen(std::int32_t konto);
    void HabenkontoWaehlen(std::int32_t konto);
    // The account a list's text names: an entry's text, a letter or a number (a trailing
    // blank ignored); 0 for none.
    std::int32_t KontoAusText(const tKontoliste& liste, std::string text) const;
    bool ComboBoxAutoANE(tKontoliste& liste, tKontoliste& andere);
    void ComboBoxChange(tKontoliste& liste);
    void ComboBoxTippen(tKontoliste& liste);   // change of SollkontoWahl/HabenkontoWahl
    void ComboBoxWaehlen(tKontoliste& liste, std::int32_t eintrag);  // select of SollkontoWahl/HabenkontoWahl
    void VorschlagsListeWaehlen(std::int32_t eintrag);
    void MwstSetzen(bool behalten);
    // A click on "Bruttobetrag" (true) or "Nettobetrag" (false).
    void BetragsartWaehlen(bool brutto);
    tU StandardMwst() const;
    // The VAT kind can be chosen for the pair and the text: the run books a line with it
    // as the dialog shows it (a forced marker such as (v!) allows no other kind).
    bool MwstWaehlbar(tU art) const;
    bool StandardNetto() const;
    void WertAktualisieren();
    void GegSollAktivieren(std::int32_t konto);
    void GegHabenAktivieren(std::int32_t konto);
    bool AfaModusBedingung(std::int32_t soll, std::int32_t haben) const;
    void SetzeAfaModus(bool an) { Afamodus = an; }
    void BelegnummerFeldChange();  // voucher number typed: blanks taken out with a message, title
    void DatumFeldChange();  // date typed: checked, TTMM completed, its colour from the result
    void BetragFeldChange();
    void GegenkontoFeldChange();
    void ProfiWechseln();
    void ProfiAktivieren(bool an);
    void ProfifelderLaden();
    void LeseProfiKonten();
    void GegenkontoLaden(std::int32_t konto);
    void ComboboxLaden(std::int32_t konto);
    void Minuszeichen(bool negativ);
    void Tauschen();  // TauschenKnopf
    bool BuchungstextKorr() const;
    // The account chooser's pattern of the debit or credit list for the kind.
    std::string KontenwahlMuster(bool soll) const;
    // The account GegenkontoFeld names; 0 for none.
    std::int32_t Gegenkonto() const;

    // --- positions ---
    void PositionserlaubnisSetzen();
    void BuchungstextFeldChange();  // booking text changed: permissions, the position pop-up
    void PositionVonPositionsdialog(std::string& ergebnis, const std::string& aktuell);
    void PositionKnopfOnClick();  // "Positionsbez."

    // --- tab order ---
    void TabReihenfolge_Vorbereiten(bool profiZeile);
    void TabmodusBearbeiten(std::uint8_t nummer);
    void TabReihenfolge_Beenden();
    // A key code that reached the window itself: Tab beeps, every code goes on to the
    // main window's function keys; true when one of them took it.
    bool BuchungssatzDialogOnScan(std::int32_t code);

  private:
    bool PositionEinfuegen_ = false;  // the dialog itself puts a name into BuchungstextFeld
    // The list whose text the dialog replaced by the entry the typed characters chose,
    // and those characters.
    struct {
        tKontoliste* Liste = nullptr;
        std::string Text;
    } Getippt_;
    bool ListenGuard_ = false;
    bool ProfiGuard_ = false;
    std::vector<std::string> fehlend_;  // the fields the last transfer found empty
    void Listenfuellen(tKontoliste& liste, int menge, std::int32_t aktuell, const std::string& praefix);
    int SollMenge() const;
    int HabenMenge() const;
};

}  // namespace km
