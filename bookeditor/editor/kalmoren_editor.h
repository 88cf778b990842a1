// The bookkeeping editor: the text editor of the editor library made for this system's
// files. Every editor window of the program is a host window (tEditorForm) holding one
// tKalmorenEditor; the editor type fixed when the window is made decides its colouring,
// its menus and what happens after a save.
#pragma once

#include <cstdint>
#include <string>

#include "bookeditor/colouring/syntax_colouring.h"
#include "editor/general/notm_editor.h"

namespace km {

class tEditorForm;

// Editor types (the input-file kinds of the rest of the system). Types below 10 are
// input files a run reads, 10 and above outputs. The colouring core names those it
// colours; these are the others.
inline constexpr std::int32_t EditortypBudget = 5;
inline constexpr std::int32_t EditortypJournal = 7;
inline constexpr std::int32_t EditortypSonstige = 11;
inline constexpr std::int32_t EditortypGegenstandsdatei = 12;
inline constexpr std::int32_t EditortypAusgabe = 14;
inline constexpr std::int32_t EditortypKontenwahltext = 16;
inline constexpr std::int32_t EditortypSicherungskopie = 17;

inline bool IstEingabedatei(std::int32_t editortyp) { return editortyp < 10; }

class tKalmorenEditor : public TNotMEditor {
public:
    explicit tKalmorenEditor(tKomponente* besitzer);
    ~tKalmorenEditor() override;

    // ---- Replaced operations ----
    void SetupComponent() override;
    void WeitereAnsichtOeffnen() override;

    // ---- Per-document values, set when the window is made ----
    std::int32_t Editortyp = EditortypSonstige;
    // Selects the booking-file template and the per-program settings; never 0.
    std::int32_t Programmnummer = 1;
    // Parts lists only: 0 when the booking line's debit account is an expense or
    // additional-cost account; 1 otherwise and for every other type.
    std::int32_t Unterart = 1;
    // Four-digit booking year of the file (0 until the first show sets it).
    std::int32_t Buchungsjahr = 0;

    // ---- Set-up values ----
    // The line prefix of this system's dot commands; the comment prefix of the block
    // comment command; how the editor names itself in print and questions.
    static constexpr const char* Zeilenpraefix = "***";
    static constexpr const char* Kommentarpraefix = "//";
    static constexpr const char* Druckkennung = "einem Kalmoren Editor";
    static constexpr std::int32_t SicherungIntervallSekunden = 60;
    static constexpr std::int32_t SicherungRuhezeitSekunden = 10;
    static constexpr const char* Sicherungsdateiname = "temp_bk.txt";
    // File-watch level (0, 1, 2) from the settings, applied at set-up.
    static inline std::int32_t Pruefstufe = 1;
    // The behaviour options of the program's settings, shared by all editors; set by the
    // program before the first editor is made.
    static inline pFeeling Verhalten = nullptr;

    // The booking-record dialog is editing this line; 0 for none.
    std::int32_t Buchungsdialogzeile = 0;
    // The chosen double-click booking dialog (file name); empty: the standard dialog.
    std::string Doppelklickdialog;
    // The one-time hint of a script window is still to come.
    bool SkripthinweisAusstehend = true;
    bool SuchwortmarkierungAn = false;
    bool StatusGezeigt = false;
};

// A new editor window: a host window owned by `besitzer` with a bookkeeping editor of
// the given type inside, attached to a new document (or, with `dokumentVon`, as a
// further view of that editor's document). The window is not yet shown.
tKalmorenEditor* EditorfensterErzeugen(tKomponente* besitzer, std::int32_t editortyp,
                                       tKalmorenEditor* dokumentVon = nullptr);

}  // namespace km
