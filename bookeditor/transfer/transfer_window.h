// The bank-transfer form's window ("Form9"): the controls with the form's names,
// mirrored from and into the presenter tUeberweisungsdialog (transfer_form.h). Made on first use,
// kept, and shown modally over the booking-record dialog.
#pragma once

#include "bookeditor/transfer/transfer_form.h"
#include "forms/controls.h"

namespace km {

class tUeberweisungsformular : public tVuvurForm {
  public:
    tUeberweisungsformular(tKomponente* besitzer, tUeberweisungsdialog& form);

    tUeberweisungsdialog& Form;

    tGroupBox *EmpfaengerGruppe = nullptr, *AufKontoGruppe = nullptr, *VerwendungszweckGruppe = nullptr, *DruckerkorrekturGruppe = nullptr;
    tLabel *EmpfaengerBeschriftung = nullptr, *BicBeschriftung = nullptr, *IbanBeschriftung = nullptr, *BankOrtBeschriftung = nullptr;
    tComboBox* EmpfaengerWahl = nullptr;
    tEdit *BankOrtFeld = nullptr, *BicFeld = nullptr, *IbanFeld = nullptr;
    tLabel *FirmenkontoBeschriftung = nullptr, *KundennameBeschriftung = nullptr;
    tComboBox* FirmenkontoWahl = nullptr;
    tEdit* KundennameFeld = nullptr;
    tLabel *ReferenzBeschriftung = nullptr, *VerwendungszweckBeschriftung = nullptr;
    tEdit *ReferenzFeld = nullptr, *VerwendungszweckFeld = nullptr;
    tLabel *LinkerRandBeschriftung = nullptr, *ObererRandBeschriftung = nullptr;
    tEdit *LinkerRandFeld = nullptr, *ObererRandFeld = nullptr;
    tLabel* HinweisAnzeige = nullptr;  // what is wrong with a field
    tButton *DruckenKnopf = nullptr, *DruckerKnopf = nullptr, *AbbrechenKnopf = nullptr, *HilfeKnopf = nullptr;

    // The presenter's state into the controls.
    void Anzeigen();

    void SetupComponent() override;
    void SetupShow() override;
    bool SchliessenErlaubt() override;
    // F1 opens the form's help page. The other function keys stay out: they would start
    // runs and open windows behind the modal form.
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;

  private:
    bool zeigt_ = false;  // Anzeigen runs: the controls' events do nothing
    void Ereignis(const std::function<void()>& aktion);
};

// Shows the window modally (made on first use, owned by `besitzer`).
void UeberweisungsformularZeigenModal(tKomponente* besitzer);
tUeberweisungsformular* Ueberweisungsformular();
// The transfer button of the booking-record dialog opens the window; its hooks reach
// the main window's bus and the help.
void UeberweisungsformularAnbinden(tKomponente* besitzer);
void UeberweisungsformularAbbinden();

}  // namespace km
