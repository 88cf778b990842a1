// The editor's find and replace dialogs and the options they exchange with the editor.
// Both are built in code with the window layer's control factories, in German or
// English after the user-interface language; the editor fills them, shows them modally
// and reads them back (editor_find_commands.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control_helpers.h"
#include "forms/dialogs.h"

namespace km {

// Find options, one bit each.
using TFindOptions = std::uint8_t;
inline constexpr TFindOptions foCaseSensitive = 1u << 0;
inline constexpr TFindOptions foWordsOnly = 1u << 1;
enum TFindDirection : std::uint8_t { fdForward, fdBackward };
enum TFindOrigin : std::uint8_t { foEntireScope, foCursor };
enum TFindScope : std::uint8_t { fsGlobal, fsSelection };

// Base of the two dialogs: the layer's dialog form (dialog border, system menu only,
// the form colour, hidden until shown). Enter clicks the default button, Escape cancels.
class TDialog : public TVuvurDialog {
  public:
    explicit TDialog(tKomponente* besitzer) : TVuvurDialog(besitzer) {}
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;
    // The button Enter clicks; null when none.
    tButton* Standardknopf = nullptr;
};

class TFindDialog : public TDialog {
  public:
    explicit TFindDialog(tKomponente* besitzer) : TDialog(besitzer) {}

    tLabel* FindLabel = nullptr;
    tComboBox* FindEdit = nullptr;
    tGroupBox* OptionenBox = nullptr;
    tCheckBox* CaseSensitiveBox = nullptr;
    tCheckBox* WordsOnlyBox = nullptr;
    tRadioGroup* ScopeGroup = nullptr;
    tRadioGroup* OriginGroup = nullptr;
    tRadioGroup* DirectionGroup = nullptr;
    tBitBtn* OKButton = nullptr;
    tBitBtn* CancelButton = nullptr;
    tBitBtn* HelpButton = nullptr;

    void SetupComponent() override;
    void SetupShow() override;

    // The find text in UTF-8, as the combo box holds it.
    std::string FindText() const;
    void FindTextSetzen(std::string_view utf8);
    TFindOptions Options() const;
    void OptionsSetzen(TFindOptions optionen);
    TFindOrigin Origin() const;
    void OriginSetzen(TFindOrigin ursprung);
    TFindScope Scope() const;
    void ScopeSetzen(TFindScope bereich);
    TFindDirection Direction() const;
    void DirectionSetzen(TFindDirection richtung);
    // Copies the history into the find box's list.
    void FindHistorySetzen(const std::vector<std::string>& liste);

  protected:
    // Builds the controls; the replace dialog's extra controls go in where their tab
    // order puts them.
    void SteuerelementeErzeugen(bool ersetzen);

    // Made only by the replace dialog; null in the find dialog.
    tLabel* ReplaceLabel = nullptr;
    tComboBox* ReplaceEdit = nullptr;
    tCheckBox* ConfirmBox = nullptr;
    tBitBtn* AllButton = nullptr;
};

class TReplaceDialog : public TFindDialog {
  public:
    explicit TReplaceDialog(tKomponente* besitzer) : TFindDialog(besitzer) {}

    using TFindDialog::AllButton;
    using TFindDialog::ConfirmBox;
    using TFindDialog::ReplaceEdit;
    using TFindDialog::ReplaceLabel;

    void SetupComponent() override;

    std::string ReplaceText() const;
    void ReplaceTextSetzen(std::string_view utf8);
    bool Confirm() const;
    void ConfirmSetzen(bool bestaetigen);
    void ReplaceHistorySetzen(const std::vector<std::string>& liste);
};

}  // namespace km
