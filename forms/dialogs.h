// Message boxes and the modal dialog base: the message service every part of the
// graphical program asks its questions through, `TVuvurDialog` and the message-box
// dialog `TVuvurMessageBox`; and the open and save file dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/backend.h"
#include "forms/controls.h"

namespace km {

// Kinds of MeldungsfensterZeigen.
inline constexpr std::int32_t mtWarning = 0;
inline constexpr std::int32_t mtError = 1;
inline constexpr std::int32_t mtInformation = 2;
inline constexpr std::int32_t mtConfirmation = 3;
// Button sets in use.
inline constexpr std::int32_t mbYesNo = 3;
inline constexpr std::int32_t mbOK = 4;
inline constexpr std::int32_t mbYesNoCancel = 11;

// The dialog request MeldungsfensterZeigen hands to the backend (text internal).
tMeldung MeldungBauen(std::string_view text, std::int32_t art, std::int32_t knopfsatz);
// Modal message box; the result of the button pressed (mrOk 1, mrCancel 2, mrYes 6, mrNo 7).
std::int32_t MeldungsfensterZeigen(std::string_view text, std::int32_t art, std::int32_t knopfsatz);

class TVuvurDialog : public tVuvurForm {
  public:
    explicit TVuvurDialog(tKomponente* besitzer);
    void SetupComponent() override;
    // Modal show; true for mrOk and mrYes. The native side is released afterwards.
    virtual bool DialogAusfuehren();
    bool Execute() { return DialogAusfuehren(); }
};

// The buttons of TVuvurMessageBox, in table order (members of Knopfsatz).
enum class tMeldungsknopfNr : std::uint8_t {
    Yes = 0, No, Ok, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help
};
inline constexpr std::uint16_t KnopfBit(tMeldungsknopfNr k) {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(k));
}

class TVuvurMessageBox : public TVuvurDialog {
  public:
    explicit TVuvurMessageBox(tKomponente* besitzer);

    std::string Meldungstext;  // UTF-8, ready to show
    std::int32_t Hilfekontext = 0;
    std::uint16_t Knopfsatz = 0;  // bits of tMeldungsknopfNr
    std::int32_t Meldungsart = 2;  // 0 warning, 1 error, 2 information, 3 confirmation, 4 custom

    tLabel* Textfeld = nullptr;  // made by SetupShow
    tLabel* Symbol = nullptr;    // the kind's symbol (not for kind 4)
    std::vector<tBitBtn*> Knoepfe;

    void SetupComponent() override;
    void SetupShow() override;
};

// The editor's replace question: entry 175, Yes/No/Cancel, a question's title and
// symbol; 6 and 7 stay, all else is 2.
std::int32_t ErsetzenBestaetigen(tKomponente* besitzer);

// Open and save dialogs. Names pass unchanged (as the desktop gives them).
class tDateidialog : public tKomponente {
  public:
    tDateidialog(tKomponente* besitzer, bool speichern, bool verzeichnis = false);
    std::string Title;
    std::string FileName;
    std::string Filter;
    std::int32_t FilterIndex = 1;
    std::string DefaultExt;
    std::string InitialDir;

    virtual std::string DateinameLesen() { return FileName; }
    virtual void DateinameSetzen(std::string_view name) { FileName = std::string(name); }
    // The filter becomes old filter + "|" (when not empty) + name + "|" + MaskeGrossUndKlein(mask).
    void AddFilter(std::string_view name, std::string_view maske);
    // Runs the dialog modally; true when the user confirmed.
    bool Execute();

  private:
    bool speichern_;
    bool verzeichnis_;
};

class tSibOpenDialog : public tDateidialog {
  public:
    explicit tSibOpenDialog(tKomponente* besitzer) : tDateidialog(besitzer, false) {}
    void StartverzeichnisSetzen(std::string_view verzeichnis) { InitialDir = std::string(verzeichnis); }
};

class tSibSaveDialog : public tDateidialog {
  public:
    explicit tSibSaveDialog(tKomponente* besitzer) : tDateidialog(besitzer, true) {}
};

// Chooses a directory; its full name comes back in FileName. A directory typed by name
// that does not exist yet is made after asking.
class tVerzeichnisdialog : public tDateidialog {
  public:
    explicit tVerzeichnisdialog(tKomponente* besitzer) : tDateidialog(besitzer, false, true) {}
};

tSibOpenDialog* DateiOeffnenDialogErzeugen(tKomponente* besitzer);
tSibSaveDialog* DateiSpeichernDialogErzeugen(tKomponente* besitzer);

// The layer's filter "Name|mask;mask|..." in the desktop dialog's form
// "Name (mask mask);;..." (a trailing name without mask is dropped).
std::string FilterFuerDialog(std::string_view filter);

// The font dialog of the editor: fixed-pitch faces only.
class tEditorFontdialog : public tKomponente {
  public:
    explicit tEditorFontdialog(tKomponente* besitzer) : tKomponente(besitzer) {}
    tSchrift Font;
    bool Execute();
};

}  // namespace km
