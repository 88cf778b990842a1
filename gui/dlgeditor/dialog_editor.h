// The dialog editor: one window per dialog file being designed, a booking dialog
// (kind 0) or a form (kind 1). Beside it stands its design surface (TFormEditor); the
// editor window holds the title, the switch between designing and testing, the
// property panel of the selected elements, a help text, the list of element names and
// the menus for files, views, element choice and the grid.
//
// The window reaches the bookkeeping editors and form printing only through
// `Dialogeditordienste`, which the program fills
// (dialog_editor_wiring.cpp) and tests replace. Every entry may stay empty.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dialogs/clipboard/element_clipboard.h"
#include "editor/files/file_watch.h"
#include "forms/colour_grid.h"
#include "forms/controls.h"
#include "forms/keys.h"
#include "forms/services.h"
#include "gui/dlgeditor/form_editor.h"

namespace km {

inline constexpr std::int32_t DialogeditorHilfethema = 270;
inline constexpr std::int32_t DialogelementeHilfethema = 285;
inline constexpr std::string_view NeuerDialogName = "NeuerDialog.dlg";
inline constexpr std::string_view TestbuchungName = "Testbuchung.txt";
inline constexpr std::string_view DialoganalyseName = "DialogAnalyse.txt";
// Grey of the name field, and red when the name is refused.
inline constexpr tFarbe NamenfeldGrau = 0xD3D3D3;
inline constexpr tFarbe NamenfeldRot = 0x0000FF;
inline constexpr tFarbe HilfetextFarbe = 16777196;

struct tDialogeditorDienste {
    // Opens a file in a bookkeeping editor (name, line, editor type) with the main
    // window's current program number; false when it could not be opened.
    std::function<bool(const std::string&, std::int32_t, std::uint8_t)> DateiOeffnen;
    // A bookkeeping editor has the file open.
    std::function<bool(const std::string&)> EditorOffen;
    // Types the text into that file's editor at its cursor.
    std::function<void(const std::string&, const std::string&)> Eintippen;
    // The editor of the old name takes the new name, saves itself with its own rules
    // and refreshes its status line (its list entry follows the editor).
    std::function<void(const std::string& alt, const std::string& neu)> EditorUmbenennen;
    std::function<void(const std::string&)> EditorNeuLaden;
    // Closes that file's editor window with its own close query.
    std::function<void(const std::string&)> EditorSchliessen;
    // Tells the template's editor which surface it belongs to (or none) and repaints it.
    std::function<void(const std::string&, TFormEditor*)> SchablonenflaecheSetzen;
    // Form printing and the printer choice, built apart.
    std::function<void(TFormEditor&)> FormularDrucken;
    // The surface's caption: its title, for a form with a print button the printer.
    std::function<std::string(TFormEditor&)> Flaechentitel;
    std::function<void(std::int32_t)> Hilfe;
    // The main window refreshes its window list at its next tick.
    std::function<void()> FensterGeschlossen;
    // The main window's function keys from this window; true when the key was one.
    std::function<bool(tTastencode)> Funktionstaste;
    // The undo list's diagnostic beep (3 at the oldest, 4 at the newest state).
    std::function<void(std::int32_t)> Diagnoseton;
};
inline tDialogeditorDienste Dialogeditordienste;

// The up-down companions of the panel's number fields: range and position.
struct tAufAb {
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    std::int32_t Position = 0;
    void PositionSetzen(std::int32_t p) { Position = p < Min ? Min : (p > Max ? Max : p); }
};

// An edit field whose double click the window handles, and a memo that reports a press.
class tKlickEdit : public tEdit {
  public:
    using tEdit::tEdit;
    std::function<void()> OnDoppelklick;
    void BeiDoppelklick() override {
        if (OnDoppelklick) OnDoppelklick();
    }
};
class tKlickMemo : public tMemo {
  public:
    using tMemo::tMemo;
    std::function<void()> OnKlick;
    void BeiMausNieder(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override {
        tMemo::BeiMausNieder(taste, umschalt, x, y);
        if (OnKlick) OnKlick();
    }
};

class tDialogeditor : public tVuvurForm {
  public:
    explicit tDialogeditor(tKomponente* besitzer);
    ~tDialogeditor() override;

    // ---- Controls ----
    tLabel* TitelBeschriftung = nullptr;
    tEdit* TitelFeld = nullptr;  // the dialog title
    tRadioGroup* ModusAuswahl = nullptr;
    tGroupBox* EigenschaftenGruppe = nullptr;
    tLabel* NameBeschriftung = nullptr;
    tKlickEdit* NameFeld = nullptr;  // the element name
    tCheckBox* PflichtfeldKaestchen = nullptr;  // "Pflichtfeld"
    tCheckBox* SichtbarKaestchen = nullptr;  // "sichtbar"
    tButton* SchriftgroesseZaehlerAuf = nullptr;   // font one point larger
    tButton* SchriftgroesseZaehlerAb = nullptr;    // one point smaller
    tAufAb SchriftgroesseZaehler{3, 36, 10};
    tButton* SchriftKnopf = nullptr;  // "Schrift"
    tLabel* SchriftAnzeige = nullptr;    // font name and size
    tColorGrid* Farbpalette = nullptr;
    tButton* VordergrundKnopf = nullptr;  // "VG"
    tButton* HintergrundKnopf = nullptr;  // "HG"
    tEdit* HoeheFeld = nullptr;      // height
    tEdit* BreiteFeld = nullptr;      // width
    tEdit* LinksFeld = nullptr;      // left
    tEdit* UntenFeld = nullptr;      // distance to the bottom
    tAufAb HoeheZaehler{10, 9999, 10}, BreiteZaehler{10, 9999, 10}, LinksZaehler{0, 9999, 0}, UntenZaehler{0, 9999, 0};
    tLabel* DefinitionBeschriftung = nullptr;
    tKlickEdit* DefinitionFeld = nullptr;  // the definition
    tKlickMemo* HilfeMemo = nullptr;
    tListBox* ElementListe = nullptr;
    tVuvurTimer* FokusZeitgeber = nullptr;

    // ---- Menus ----
    tMenuepunkt* Hauptmenue = nullptr;
    tMenuepunkt *MenuDialog = nullptr, *MenuNeu = nullptr, *MenuOeffnen = nullptr, *MenuSpeichern = nullptr,
                *MenuSpeichernUnter = nullptr, *MenuTextdatei = nullptr, *MenuSchliessen = nullptr;
    tMenuepunkt *MenuAnsicht = nullptr, *MenuSchablone = nullptr, *MenuTestausgabe = nullptr,
                *MenuDialoganalyse = nullptr;
    tMenuepunkt* MenuElement = nullptr;
    tMenuepunkt *MenuOptionen = nullptr, *MenuGitterSichtbar = nullptr, *MenuGitterAktiv = nullptr;
    tMenuepunkt* MenuHilfe = nullptr;
    // "Bearbeiten": undo, the clipboard, deleting and the arrange commands, each the
    // command of a key of the surface (its code, tTastencode).
    tMenuepunkt* MenuBearbeiten = nullptr;
    std::vector<std::pair<tMenuepunkt*, tTastencode>> Bearbeitungsbefehle;
    // By element type number; none for a type the menu does not offer.
    std::array<tMenuepunkt*, ElementtypAnzahl + 1> Elementmenue{};

    // ---- Fields ----
    bool Formular = false;  // kind 1; set by the creator before the first show
    std::string Dateiname;
    tMenuepunkt* Fenstereintrag = nullptr;  // the main window's menu entry
    TFormEditor* Flaeche = nullptr;
    std::unique_ptr<tElementfenster> Elementfenster;
    bool ErstesZeigen = true;
    bool Schliessend = false;
    bool PanelAktualisierung = false;
    bool PositionAktualisierung = false;
    bool Editiermodus = true;
    std::optional<std::size_t> IterElement;
    std::int32_t IterIndex = -1;
    bool FensterHatteFokus = true, FlaecheHatteFokus = true;
    tPunkt Mindestmass{600, 350};
    std::int32_t RandEigenschaftenGruppe = 0, RandDefinitionFeld = 0, RandTitelFeld = 0, RandModusAuswahl = 0;

    // ---- Window ----
    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void GroesseGeaendert() override;
    void BeiNachricht(tNachricht& nachricht) override;
    void BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) override;
    void DialogeditorOnSetupShow();
    void DialogeditorOnWindowStateChange();
    void FokusZeitgeberTimer();

    // ---- Files ----
    void DateinameSetzen(const std::string& name);
    void DateinameLaden();
    void Speichern();
    void SpeichernUnter();
    bool DialogVeraendert() const;
    bool CloseOK();
    void DialogLoeschen();
    void ComponentEditLoeschen();
    std::string DialogverzeichnisVorbereiten();
    // Where the chooser for opening a file of the dialog folder starts: the user's folder
    // once it holds such a file (`endung`, upper case, with the dot), else the shipped one.
    std::string DialogverzeichnisZumOeffnen(const std::string& endung);
    void VeraendertSetzen(bool v);
    void AenderungVormerken();
    void Neu();
    void Oeffnen();
    void TextdateiOeffnen();
    // The companion template of the dialog file (extension replaced by "TXT").
    std::string Schablonendatei() const;

    // ---- Mode and element menu ----
    void Editieren();
    void Testen();
    void SteuerformEditierenTesten(bool editieren);
    void ElementmenuErzeugen();
    tMenuepunkt* MenuEintrag(tMenuepunkt& oberpunkt, tMenuepunkt** platz, std::string_view beschriftung);
    void MenuEvent(tMenuepunkt& sender);
    void ElementartWaehlen(kmpTyp typ);
    void HilfeMemoClick();
    void Platzierhinweis();
    void FlaechentitelAktualisieren();

    // ---- Views ----
    void SchablonendateiZeigen();
    void Testausgabe();
    void Hintergrundbild();
    void Testdruck();
    void NachBildwechsel();
    void AnalyseeditorStarten();
    void GitterSichtbarKlick();
    void GitterAktivKlick();
    // A command of the "Bearbeiten" menu, or its key outside a text field: the surface
    // carries it out as the key pressed on it, in edit mode.
    void Bearbeiten(tTastencode code);
    // The key is one of the surface's editing keys.
    static bool IstBearbeitungstaste(tTastencode code);
    // After a command of the menus (saving, a question box) the keyboard goes back to
    // the surface in edit mode, so that Ctrl+Z acts on the design, not on a text field.
    void FlaecheFokussieren();

    // ---- Property panel ----
    void ResMessageText();
    void ResMessagePos();
    bool NaechstesMarkiertesElement();
    void ElementListeAktualisieren(const std::string& neu, const std::string& alt);
    void DefinitionFeldChange();
    void NameFeldChange();
    void TitelFeldChange();
    void PflichtfeldKaestchenClick();
    void SichtbarKaestchenClick();
    void FarbpaletteChange(tFarbe farbe, tUmschaltzustand umschalt);
    void SchriftKnopfClick();
    void VordergrundKnopfClick();
    void HintergrundKnopfClick();
    void SchriftgroesseZaehlerClick(bool auf);
    void PositionsfeldChange(tEdit& feld);
    void DefinitionFeldDblClick();
    void NameFeldDblClick();
    void ElementListeClick();

  private:
    void PanelAufbauen();
    void MenueAufbauen();
    // Writes the dialog under the name with the surface's place and size; on success the
    // changed flag is cleared and the main window's entry names that file.
    bool DialogSchreiben(const std::string& name);
    // The file was changed elsewhere since this window read or wrote it (by hand in a text
    // editor, say): writing it needs a "Ja". True when the dialog may be written.
    bool UeberschreibenErlaubt();
    // Size and time of the file as this window last read or wrote it.
    void StempelMerken(const std::string& name);
    void FenstereintragBenennen(const std::string& name);
    void FarbknopfKlick(bool hintergrund);
    void FlaecheAnbinden();
    void Verdrahten(bool editieren);
    // The clash signal of a refused text: the field turns red and a beep sounds.
    void Zusammenstoss(tEdit& feld);
    // Takes a ';' out of a typed text (and out of the field) and says why; true.
    bool TextErlaubt(tEdit& feld, std::string& text);
    // The names of the surface's elements into the element list, in the surface's order.
    void ElementlisteAktualisieren();
    tDateistempel stempel_;
};

// Every dialog editor that exists, in the order they were made.
std::vector<tDialogeditor*> Dialogeditoren();
// Creates and shows a dialog editor of the kind for the main window's menu entry and
// loads the file when a name is given.
tDialogeditor* DialogeditorErzeugen(tKomponente* besitzer, bool formular, tMenuepunkt* eintrag, const std::string& datei);
// At the main window's close: closes every dialog editor; false when one stayed open.
bool DialogeditorenSchliessen();

}  // namespace km
