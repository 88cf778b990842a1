// The booking-record dialog's window ("Buchungssatz"): the controls with the dialog's
// names, mirrored from and into the presenter TForm3 (booking_record.h), which holds
// every rule. One window, made on first use and kept; not modal.
#pragma once

#include <array>

#include "bookeditor/record/booking_record.h"
#include "forms/controls.h"

namespace km {

class tBuchungssatzFormular : public tVuvurForm {
  public:
    tBuchungssatzFormular(tKomponente* besitzer, TForm3& dialog);

    TForm3& Dialog;

    tLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    tEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    tGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr, *GroupBox4 = nullptr,
              *GroupBox5 = nullptr;
    tRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr,
                 *RadioButtonS0 = nullptr, *RadioButton9 = nullptr;
    tRadioButton *RadioButton4 = nullptr, *RadioButton5 = nullptr, *RadioButton6 = nullptr,
                 *RadioButton10 = nullptr;
    tRadioButton *RadioButton7 = nullptr, *RadioButton8 = nullptr;
    tCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr;
    tButton *Button7 = nullptr, *Button8 = nullptr, *Button9 = nullptr, *SpeedButton1 = nullptr;
    tComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr, *ComboBox4 = nullptr;
    tLabel *Label6 = nullptr, *Label22 = nullptr, *Label23 = nullptr;
    tEdit *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr;
    tLabel *Label15 = nullptr, *Label16 = nullptr;
    tLabel *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr;
    tButton* Button10 = nullptr;  // "Afa"
    tButton *Button1 = nullptr, *Button4 = nullptr, *Button5 = nullptr, *Button2 = nullptr, *Button3 = nullptr;
    std::array<tShape*, 5> Lampen{};  // Led1 .. Led4, LedS0
    tListBox* ListBox0 = nullptr;

    // The window is being closed by one of the dialog's buttons.
    bool DurchKnopf = false;

    // The presenter's state into the controls.
    void Anzeigen();

    void SetupComponent() override;
    bool SchliessenErlaubt() override;

  private:
    bool Zeigt_ = false;  // Anzeigen runs: the controls' events do nothing
    // An event of a control: the control's value into the presenter, the action, and
    // everything shown again.
    void Ereignis(const std::function<void()>& aktion);
};

// Makes the window on first use (owned by `besitzer`), connects the presenter's window
// hooks and shows it in its normal state with the focus.
void BuchungssatzFormularZeigen(tKomponente* besitzer);
// The window, when it was made.
tBuchungssatzFormular* BuchungssatzFormular();
// Connects the dialog to the program: showing it (code 16), the editor's questions.
void BuchungssatzFormularAnbinden(tKomponente* besitzer);
// Lets go of the program: the window is freed and the hooks are emptied.
void BuchungssatzFormularAbbinden();

}  // namespace km
