// The booking-record dialog's window ("Buchungssatz"): the controls with the dialog's
// names, mirrored from and into the presenter tBuchungssatzDialog (booking_record.h), which holds
// every rule. One window, made on first use and kept; not modal.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "bookeditor/record/booking_record.h"
#include "forms/controls.h"

namespace km {

class tBuchungssatzFormular : public tVuvurForm {
  public:
    tBuchungssatzFormular(tKomponente* besitzer, tBuchungssatzDialog& dialog);

    tBuchungssatzDialog& Dialog;

    tLabel *BelegnummerBeschriftung = nullptr, *DatumBeschriftung = nullptr, *BuchungstextBeschriftung = nullptr;
    tEdit *BelegnummerFeld = nullptr, *DatumFeld = nullptr, *BuchungstextFeld = nullptr, *BetragFeld = nullptr;
    tGroupBox *BuchungsfallGruppe = nullptr, *KontenGruppe = nullptr, *MwstGruppe = nullptr, *BetragsartGruppe = nullptr,
              *GegenstandGruppe = nullptr;
    tRadioButton *AufwandOption = nullptr, *ErtragOption = nullptr, *NeutralOption = nullptr,
                 *SonderOption = nullptr, *KorrekturOption = nullptr;
    tRadioButton *MwstVollOption = nullptr, *MwstHalbOption = nullptr, *MwstOhneOption = nullptr,
                 *MwstSonderOption = nullptr;
    tRadioButton *BruttoOption = nullptr, *NettoOption = nullptr;
    tCheckBox *InEuroKaestchen = nullptr, *BestandskontoKaestchen = nullptr, *RappenRundungKaestchen = nullptr;
    tButton *SollKnopf = nullptr, *HabenKnopf = nullptr, *GegenkontoKnopf = nullptr, *TauschenKnopf = nullptr;
    tComboBox *SollkontoWahl = nullptr, *HabenkontoWahl = nullptr, *GegenstandSollWahl = nullptr, *GegenstandHabenWahl = nullptr;
    tLabel *AnBeschriftung = nullptr, *GegenkontoAnzeige = nullptr, *GegenkontoBeschriftung = nullptr;
    tEdit *MengeSollFeld = nullptr, *GegenkontoFeld = nullptr, *MengeHabenFeld = nullptr, *AfaZeitraumFeld = nullptr;
    tLabel *SollRichtungAnzeige = nullptr, *HabenRichtungAnzeige = nullptr;
    tLabel *BetragBeschriftung = nullptr, *BetragAnzeige = nullptr, *MwstAnzeige = nullptr, *WaehrungAnzeige = nullptr;
    tButton* AfaKnopf = nullptr;  // "Afa"
    tButton *UebertragenKnopf = nullptr, *NaechsterKnopf = nullptr, *AehnlicherKnopf = nullptr, *VerwerfenKnopf = nullptr, *HilfeKnopf = nullptr;
    std::array<tShape*, 5> Lampen{};  // Aufwand, Ertrag, Neutral, Korrektur, Sonder
    tListBox* VorschlagsListe = nullptr;
    tLabel *PositionsrechteAnzeige = nullptr, *PositionswortAnzeige = nullptr;  // position permissions and check
    tButton* PositionKnopf = nullptr;                   // "Positionsbez."
    tButton* UeberweisungKnopf = nullptr;                    // "Überweisungsformular ausdrucken"

    // The window is being closed by one of the dialog's buttons.
    bool DurchKnopf = false;

    // The presenter's state into the controls.
    void Anzeigen();

    // The control of a tab-order number (1 to 7, 11 to 17, 21 to 31); null for others.
    tSteuerelement* Nummernelement(std::uint8_t nummer) const;
    // The control that takes the focus on the first showing.
    tSteuerelement* Startfeld() const;
    // Applies the tab order of the current mode's row of the settings.
    void TabReihenfolgeSetzen();
    // First showing after creation or a close: placement, lamps, focus, VAT buttons.
    void BuchungssatzDialogOnSetupShow();

    void SetupComponent() override;
    bool SchliessenErlaubt() override;
    // A key that reached the window itself.
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;

  private:
    // The captions of the numbered controls, shown again after tab-order editing.
    std::array<std::string, 51> Beschriftungen_{};
    // The row and mode the tab order was last applied from.
    std::array<std::uint8_t, 51> tabZeile_{};
    bool tabProfi_ = false;
    bool Zeigt_ = false;  // Anzeigen runs: the controls' events do nothing
    // An event of a control: the control's value into the presenter, the action, and
    // everything shown again.
    void Ereignis(const std::function<void()>& aktion);
    // The window's controls, group by group in the order Tab takes them.
    void KopfzeileAnlegen();
    void BuchungsfallGruppeAnlegen();
    void MwstGruppeAnlegen();
    void BetragsartGruppeAnlegen();
    void KontenGruppeAnlegen();
    void GegenstandGruppeAnlegen();
    void BetragszeileAnlegen();
    void PositionszeileAnlegen();
    void KnopfzeileAnlegen();
    // Their events.
    void FelderVerbinden();
    void WahlenVerbinden();
    void KnoepfeVerbinden();
    void TabBearbeitungVerbinden();
};

// Makes the window on first use (owned by `besitzer`), connects the presenter's window
// hooks and shows it in its normal state with the focus.
void BuchungssatzFormularZeigen(tKomponente* besitzer);
// The window, when it was made.
tBuchungssatzFormular* BuchungssatzFormular();
// Connects the dialog to the program: showing it (code 16), the editor's questions.
void BuchungssatzFormularAnbinden(tKomponente* besitzer);
// The positions viewer chooses a position for the designator (code 26, sent while the
// dialog waits); the chosen name, empty for none. The main window connects it.
inline std::function<std::string(const std::string&)> BuchungssatzPositionswahl;
// Code 13: the tab order of the normal (false) or expert (true) row is edited in the
// dialog, shown modally; the dialog is made when needed. Nothing happens while the
// dialog is open on a booking line.
void TabReihenfolgeBearbeiten(tKomponente* besitzer, bool profiZeile);
// Lets go of the program: the window is freed and the hooks are emptied.
void BuchungssatzFormularAbbinden();

}  // namespace km
