// The bank-transfer form's window ("Form9"): the controls with the form's names,
// mirrored from and into the presenter TForm9 (transfer_form.h). Made on first use,
// kept, and shown modally over the booking-record dialog.
#pragma once

#include "bookeditor/transfer/transfer_form.h"
#include "forms/controls.h"

namespace km {

class tUeberweisungsformular : public tVuvurForm {
  public:
    tUeberweisungsformular(tKomponente* besitzer, TForm9& form);

    TForm9& Form;

    tGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr, *GroupBox4 = nullptr;
    tLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    tComboBox* ComboBox1 = nullptr;
    tEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    tLabel *Label5 = nullptr, *Label6 = nullptr;
    tComboBox* ComboBox2 = nullptr;
    tEdit* Edit6 = nullptr;
    tLabel *Label7 = nullptr, *Label8 = nullptr;
    tEdit *Edit4 = nullptr, *Edit5 = nullptr;
    tLabel *Label9 = nullptr, *Label10 = nullptr;
    tEdit *Edit9 = nullptr, *Edit8 = nullptr;
    tLabel* Label11 = nullptr;  // what is wrong with a field
    tButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;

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
