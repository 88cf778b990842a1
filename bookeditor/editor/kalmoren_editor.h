// The bookkeeping editor: the text editor of the editor library made for this system's
// files. Every editor window of the program is a host window (tEditorForm) holding one
// tKalmorenEditor; the editor type fixed when the window is made decides its colouring,
// its menus and what happens after a save.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bookeditor/colouring/syntax_colouring.h"
#include "bookeditor/keywords/editor_hints.h"
#include "bookeditor/menus/editor_menu_model.h"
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
// The help page F1 opens in an editor window.
inline constexpr std::int32_t EditorHilfethema = 65;

// Program-wide switches of the editors' menus (the last choice in any editor holds for
// all; the program sets them from its settings).
struct tEditorschalter {
    bool Menueleiste = true;
    bool PopupWindowsLike = false;
    bool BetragZentrieren = false;
    bool BuchungssatzZentrieren = false;
    bool AutoBuchungsauswahl = false;
    // The key map new documents take: the last one chosen in any editor.
    TKeystrokeMap Tastenbelegung = kmWordStar;
    // Taken from the settings (by the first editor made).
    bool Geladen = false;
};
inline tEditorschalter Editorschalter;

// The switches from the settings record, and back into it after the user changed one.
void EditorschalterLaden();
void EditorschalterSichern();

class tKalmorenEditor : public TNotMEditor {
public:
    explicit tKalmorenEditor(tKomponente* besitzer);
    ~tKalmorenEditor() override;

    // ---- Replaced operations ----
    void SetupComponent() override;
    void SetupShow() override;
    void WeitereAnsichtOeffnen() override;
    bool DateisperreVerwenden() override { return true; }
    std::string SicherungsdateinameErmitteln() override;
    void Zeittakt() override;
    void GroesseGeaendert() override;
    bool DateiNeuLaden() override;
    bool WordstarZusatztaste(tTastencode& code) override;
    bool CuaZusatztaste(tTastencode code, bool rest) override;
    void MenuepunkteAktualisieren(tMenuepunkt* punkt) override;
    bool DateiLaden(const std::string& name) override;
    bool DateiSpeichern(const std::string& name) override;
    std::int32_t IfEbene(PLine zeile) override;
    void Nachricht1028(tNachricht& nachricht) override;
    // "Suchwortmarkierung": the search-word box, linked to this editor
    // (bookeditor/search_word/search_word_box.cpp).
    void BefehlOF() override;
    // A font chosen or added: the font menu shows it (checked).
    void SchriftGewechselt(std::int32_t nummer) override;
    void SchriftEintragNeu(std::int32_t nummer, bool zweiter) override;
    // The new document takes the program's key map.
    void DokumentInitialisieren() override;
    // The host window's caption as the status line: the file, the cursor position, the
    // modified mark and the state words.
    bool StatusAktualisieren(bool erzwingen) override;
    // Printing: the page and copy texts go to the processing front end's display; the
    // header and footer have their placeholders filled, with the page number.
    void SeiteBeginnt(const std::string& text, bool zweites) override;
    void KopieBeginnt(const std::string& text, bool zweites) override;
    std::string KopfFusszeileAufbereiten(const std::string& text, std::int32_t seite, std::int32_t reserve) override;
    // The colouring of the editor type, after the base's and under the marker and
    // search-word passes; the base's control characters stay on top.
    void SteuerzeichenFaerben(PLine zeile, std::vector<TColorIndex>& farben, std::int32_t erste,
                              std::int32_t letzte) override;
    // Every change of the text tells the colouring where its remembered states end.
    PLine ZeileAnlegen(PLine nach) override;
    PLine ZeileEntfernen(PLine zeile) override;
    void ZeilentextSpeichern(PLine zeile, std::string_view text) override;
    std::int32_t ZeileGeaendert(PLine zeile) override;
    void Rueckgaengig() override;
    void Wiederherstellen() override;
    // A double click acts on the cursor line (DoppelklickAuswerten): a keyword line opens
    // what it names, a booking line its booking dialog.
    void Doppelklick(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void DoppelklickAuswerten();
    // The mouse on another character cell: the hint of the word there (HinweisZeigen;
    // y measured down from the top).
    void MausBewegt(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void HinweisZeigen(std::int32_t x, std::int32_t y);
    using tSteuerelement::HinweisZeigen;
    // A file name of a keyword line: the internal text, with the year for '*' and the
    // placeholders filled; a name without a directory in this file's directory.
    std::string SchluesselwortDateiname(std::string_view text, bool sternDurchJahr) const;
    std::string ImDateiverzeichnis(const std::string& name) const;
    // Refused while the booking-record dialog edits a line of this editor.
    bool DarfSchliessen() override;
    // Read-only only because a booking dialog edits one of its lines: the file may be
    // written all the same, so the window keeps its colour.
    void NurLesenSetzen(bool nurLesen) override;
    bool NurLesenDurchDialog() const;
    // The window's colour as a whole: the text's colours set with NormalfarbeSetzen do
    // not set the control's own, which shows around and below the text.
    void FensterfarbeSetzen(tFarbe farbe) {
        NormalfarbeSetzen(farbe);
        ControlfarbeSetzen(farbe);
    }

    // ---- Typing aids of booking lines (bookeditor/typing/) ----
    // The typed character: the field or amount lined up before it lands, four digits
    // completed to a date after it.
    void ZeichenEingabe(char& zeichen, std::int32_t wiederholung) override;
    bool VorZeichenAusrichten(char zeichen);
    bool DatumVervollstaendigen(char zeichen);
    // The cursor line's text replaced in one undoable step, the cursor put at `spalte`.
    void CursorzeileErsetzen(std::string_view text, std::int32_t spalte);
    // The suggestion list (booking files): made at the first show, offered for the
    // cursor line, shown or hidden by Ctrl+F11, its keys while shown, the tick's part.
    void VorschlaglisteAnlegen();
    bool VorschlaegeAnbieten();
    void VorschlaglistePlatzieren();
    void VorschlaegeVerbergen();
    bool VorschlaegeSichtbar() const;
    void VorschlagUebernehmen(std::int32_t eintrag);
    void BuchungsauswahlUmschalten();
    bool VorschlagstasteAuswerten(tTastencode code);
    void VorschlaegeImTakt();
    tListBox* Vorschlagsliste = nullptr;
    std::string Vorschlagstext;
    std::int32_t Vorschlagsspalte = 0;
    bool Vorgeschlagen = false;
    std::int32_t LetzteRuhetakte = 0;
    std::int32_t VorschlagOberzeile = 0;

    // ---- The menus, commands and keys of the editor window ----
    // MenueBefehlAusfuehren: the base's handling, then the item's command.
    void MenueBefehl(tMenuepunkt& punkt) override;
    // TasteAuswerten: F2, Ctrl+F5, the script keys, the main window's function keys,
    // then the base's key handling.
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;
    // What the menus of this window depend on now.
    tMenueLage MenueLage() const;
    // Carries out a menu command (argument: help topic, font or dialog entry).
    void BefehlAusfuehren(tEditorbefehl befehl, std::int32_t argument);
    // Feeds the text through the typed-character operation, character by character.
    void TextEintippen(std::string_view text);
    // Saves under the document's name; false when refused or failed.
    bool Speichern();
    // "Sichern unter": the save dialog, then the save under the new name.
    bool SichernUnterDialog();
    // "Öffne Vorjahr" (-1) and "Öffne Folgejahr" (+1).
    void JahrOeffnen(std::int32_t richtung);
    // Ctrl+F5: the colour dialog for the class under the cursor; true when changed.
    bool SyntaxfarbeAendern();
    // The colour dialog for the text (false) or background colour (true).
    void FarbeWaehlen(bool hintergrund);

    // ---- Colouring ----
    tSyntaxfaerber& Faerber();
    // The class of the foreground at the cursor column (found by colouring the line).
    std::uint8_t KlasseAmCursor();
    // The element names of the dialog a template belongs to.
    void ElementnamenSetzen(std::vector<std::string> namen);
    // The chart was read anew: every view of the text colours its lines afresh. The
    // colouring remembers line states that follow from the accounts, and a window
    // painted before the chart was read shows no account colours until it is painted
    // again.
    void FaerbungErneuern();

    // The menu objects of the window: the main menu (when the bar is on) and the popup;
    // each item's Tag is the index of its model entry in `Menuebefehle`.
    tMenuepunkt* Hauptmenue = nullptr;
    struct tMenuebefehl {
        tEditorbefehl Befehl = tEditorbefehl::Keiner;
        std::int32_t Argument = 0;
    };
    std::vector<tMenuebefehl> Menuebefehle;
    std::vector<std::string> Buchungsdialogliste;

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
    static constexpr const char* Druckkennung = "einem KALMOREN-Editor";
    static constexpr std::int32_t SicherungIntervallSekunden = 60;
    static constexpr std::int32_t SicherungRuhezeitSekunden = 10;
    static constexpr const char* Sicherungsdateiname = "temp_bk.txt";
    // File-watch level (0, 1, 2), applied at set-up.
    static inline std::int32_t Pruefstufe = 1;
    // Set by the program once its settings are loaded: from then on the watch and its
    // level follow the settings ("Autom. Aktualisieren ..." and its frequency) instead
    // of the defaults above.
    static inline bool DateiwacheAusEinstellungen = false;
    // Takes the file watch's switch and level from the settings when the program asked
    // for it; an open editor calls it again after the settings changed.
    void DateiwacheEinstellen();
    // The behaviour options of the program's settings, shared by all editors; set by the
    // program before the first editor is made.
    static inline pFeeling Verhalten = nullptr;

    // The booking-record dialog is editing this line; 0 for none.
    std::int32_t Buchungsdialogzeile = 0;
    // The chosen double-click booking dialog (file name); empty: the standard dialog.
    std::string Doppelklickdialog;
    // The cell of the last hint (line, column; 0 before the first) and what a script
    // window keeps between hints.
    std::int32_t HinweisZeile = 0;
    std::int32_t HinweisSpalte = 0;
    tSkripthinweise Skripthinweise;
    bool SuchwortmarkierungAn = false;
    bool StatusGezeigt = false;

private:
    // The text as the colouring reads it.
    class tZeilenadapter : public tZeilenquelle {
      public:
        explicit tZeilenadapter(const TEditor& editor) : Editor(editor) {}
        std::int32_t ZeilenanzahlLesen() const override { return Editor.ZeilenanzahlLesen(); }
        std::string ZeilentextLesen(std::int32_t n) const override { return Editor.ZeilentextLesen(n); }

      private:
        const TEditor& Editor;
    };
    tZeilenadapter Zeilen_{*this};
    // The remembered line states of every view of the text from line n on are void.
    void FaerbungVergessenAb(std::int32_t n);
    void FaerbungVergessenAb(PLine zeile);
    std::unique_ptr<tSyntaxfaerber> Faerber_;
    std::int32_t FaerberTyp_ = -1;
    // The position and modified flag the caption shows.
    std::int32_t GezeigteZeile = -1;
    std::int32_t GezeigteSpalte = -1;
    bool GezeigtGeaendert = false;
    // While a file is read in, no line change is reported one by one.
    bool Laedt = false;
};

// Builds the window's menus from the models: the main menu (when the bar is on) into
// the host window, the popup into the editor.
void EditorMenueAufbauen(tKalmorenEditor& editor);
// Posts 1028 code 131 to the window: its handler builds the menus again.
void EditorMenueNeuAufbauen(tKalmorenEditor& editor);
inline constexpr std::intptr_t MenueNeuAufbauenCode = 131;

// The name of the other year's file: every two-digit directory "NN/" becomes NN + richtung
// ("00" before "01", "99" after "98" stay unchanged); the name itself when it has none.
std::string JahresdateiName(const std::string& name, std::int32_t richtung);
// The booking year of a file: 2000 + NN of the first two-digit directory "NN/" of a name
// longer than 3 characters, at position 3 or later; else `jahr`.
std::int32_t BuchungsjahrAusName(const std::string& name, std::int32_t jahr);

// A new editor window: a host window owned by `besitzer` with a bookkeeping editor of
// the given type inside, attached to a new document (or, with `dokumentVon`, as a
// further view of that editor's document). The window is not yet shown.
tKalmorenEditor* EditorfensterErzeugen(tKomponente* besitzer, std::int32_t editortyp,
                                       tKalmorenEditor* dokumentVon = nullptr);

}  // namespace km
