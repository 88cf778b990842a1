// The editor control: one view of a document (see document.h). It holds the view's
// cursor and window state, reaches the shared document through Dokument, and offers
// the line, block, bookmark, text-block and undo operations on which every editor
// command is built. Its virtual operations are the contract with the derived editors.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document/document.h"
#include "editor/search/find_dialogs.h"
#include "editor/keys/keystroke_maps.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/services.h"

namespace km {

// A text block: characters with CR LF between lines; a block read from a file or the
// clipboard ends with a zero byte that its size counts. Whoever holds it owns it.
using tTextblock = std::string;

enum class tScrollbar : std::uint8_t { Horizontal, Vertikal };

// Language text "Zeile wäre zu lang", shown wherever an edit would pass 255 characters.
constexpr std::int32_t SprachtextZeileZuLang = 174;

// What the find or the replace dialog last asked for; texts in UTF-8 as typed.
struct TFindReplace {
    std::string Suchtext;
    std::string Ersetzungstext;
    TFindDirection Richtung = fdForward;
    TFindOrigin Ursprung = foCursor;
    TFindScope Bereich = fsGlobal;
    TFindOptions Optionen = 0;
    bool Bestaetigen = true;
    bool AlleErsetzen = false;
    std::vector<std::string> Suchliste;
    std::vector<std::string> Ersetzliste;
};

// Rounds a pixel position to the nearest integer, ties to even, after taking off a hundredth.
std::int32_t PixelRunden(double x);

// The last position at which the pattern occurs (1-based, overlaps count); 0 when none.
std::int32_t LetztesVorkommen(std::string_view muster, std::string_view text);

// The absolute, normalised form of a file name (internal); the name itself when that fails.
std::string VollerName(const std::string& name);

class TEditor : public tEditorControl {
public:
    explicit TEditor(tKomponente* besitzer);
    ~TEditor() override;
    TEditor(const TEditor&) = delete;
    TEditor& operator=(const TEditor&) = delete;

    // ---- Set-up ----
    void SetupComponent() override;
    // Makes this editor the owner of a new document.
    virtual void DokumentInitialisieren();
    // Attaches this view to the document of `eigentuemer` (this editor itself for the owner).
    virtual void AnsichtInitialisieren(TEditor& eigentuemer);
    virtual void WeitereAnsichtOeffnen() = 0;

    // ---- Screen-reader access (editor_access.cpp) ----
    std::string ZugangText() const override;
    tPunkt ZugangCaret() const override;

    // ---- Line list ----
    PLine ZeileNachNummer(std::int32_t n) const;
    std::int32_t ZeilennummerErmitteln(PLine zeile) const;
    std::int32_t Zeilenabstand(PLine p, PLine q) const;
    bool Verketten(PLine a, PLine b);
    virtual PLine ZeileAnlegen(PLine nach);
    virtual PLine ZeileEntfernen(PLine zeile);
    // The line's characters (the work line's while it holds the line); none for nil.
    virtual std::optional<std::string_view> ZeilentextZeiger(PLine zeile) const;
    std::uint8_t Zeilenlaenge(PLine zeile) const;
    virtual void ZeilentextSpeichern(PLine zeile, std::string_view text);
    std::string ZeilentextLesen(std::int32_t n) const;
    PLine LesezeichenzeileSuchen(std::int32_t k) const;
    virtual std::string TeilstueckHolen(PLine zeile, std::int32_t anfang, std::int32_t anzahl) const;

    // ---- Work line ----
    virtual void ArbeitszeileLaden();
    virtual void ArbeitszeileSpeichern();
    void ArbeitszeileSichern();
    void ArbeitszeileSicherstellen();
    bool ArbeitszeileUeberschreiben(std::int32_t spalte, std::string_view text);
    bool ArbeitszeileEinfuegen(std::int32_t spalte, std::string_view text);
    bool ArbeitszeileLoeschen(std::int32_t spalte, std::int32_t anzahl);
    bool HorizontalVerschiebungPruefen();

    bool IstWortzeichen(char zeichen) const;
    std::int32_t TabulatorZielspalte(PLine zeile, std::int32_t spalte);
    bool PositionVor(const TLineX& p, const TLineX& q) const;

    // ---- Document state ----
    std::int32_t ZeilenanzahlLesen() const { return Dokument->Zeilenanzahl; }
    PLine ErsteZeileLesen() const { return Dokument->ErsteZeile; }
    PLine LetzteZeileLesen() const { return Dokument->LetzteZeile; }
    const std::string& DateinameLesen() const { return Dokument->Dateiname; }
    bool GeaendertLesen() const { return Dokument->Geaendert; }
    bool ZeilenumbruchAktiv() const { return Dokument->Wortumbruch; }
    void WortumbruchSetzen(bool an);
    void RechterRandSetzen(std::int32_t rand);
    bool DateiAnsiLesen() const { return Dokument->DateiAnsi; }
    void DateiAnsiSetzen(bool ansi) { Dokument->DateiAnsi = ansi; }
    bool AnzeigeAnsiLesen() const { return Dokument->AnzeigeAnsi; }
    bool DateiUtf8Lesen() const { return Dokument->DateiUtf8; }
    std::vector<std::int32_t>* MakrolisteLesen() const { return Dokument->Makroliste.get(); }
    bool UnbenanntLesen() const { return Dokument->Unbenannt; }
    void UnbenanntSetzen(bool unbenannt) { Dokument->Unbenannt = unbenannt; }
    TSelectMode AuswahlmodusLesen() const { return Dokument->Auswahlmodus; }
    TICB BlockgrenzenLesen() const { return Dokument->Block; }
    void BlockgrenzenSetzen(const TICB& block) { Dokument->Block = block; }
    bool BlockAnzeigeLesen() const { return Dokument->BlockSichtbar; }
    const tUndoliste& UndolisteLesen() const { return Dokument->Undoliste; }
    std::int32_t UndoAnzahl() const { return static_cast<std::int32_t>(Dokument->Undoliste.size()); }
    std::int32_t RedoAnzahl() const { return static_cast<std::int32_t>(Dokument->Redoliste.size()); }
    bool ArbeitszeileGeladenLesen() const { return Dokument->ArbeitszeileGeladen; }
    TEditor* AktiveAnsichtLesen() const { return Dokument->AktiveAnsicht; }
    void UndoGruppierungSetzen(bool an) { UndoGruppierung = an; }
    bool IstDokumenteigentuemer() const { return Dokument && Dokument->Eigentuemer == this; }

    // ---- Properties ----
    TKeystrokeMap KeystrokeMapLesen() const { return Dokument->KeystrokeMap; }
    void KeystrokeMapSetzen(TKeystrokeMap map);
    TEditOpt EditOptionsLesen() const { return Dokument->EditOptions; }
    void EditOptionsSetzen(TEditOpt optionen) { Dokument->EditOptions = optionen; }
    bool OptionGesetzt(TEditOpt option) const { return (Dokument->EditOptions & option) != 0; }
    std::int32_t TabSizeLesen() const { return Dokument->Tabulatorweite; }
    void TabSizeSetzen(std::int32_t weite);
    bool Ctl3DLesen() const { return Ctl3D; }
    void Ctl3DSetzen(bool an);

    // ---- Setting operations ----
    void FontSetzen(const tSchrift* schrift);
    void SchriftSetzen(const tSchrift* schrift);
    void CursorformSetzen(TCursorShape form);
    virtual void EinfuegemodusSetzen(bool einfuegen);
    void EinfuegemodusWechseln();
    virtual void AuswahlmodusSetzen(TSelectMode modus);
    void AuswahlmodusWechseln();
    virtual void FarbeSetzen(std::int32_t nummer, tFarbe farbe);
    virtual tFarbe FarbeZuIndex(std::int32_t index) const;

    // Window geometry: y measured upwards from the bottom of the client area.
    void FensterpositionAusPunkt(std::int32_t x, std::int32_t y, std::int32_t& zeile, std::int32_t& spalte) const;
    void PunktAusFensterposition(std::int32_t zeile, std::int32_t spalte, std::int32_t& x, std::int32_t& y) const;
    void FensterpositionZuZeile(std::int32_t zeile, std::int32_t spalte, PLine& linie, std::int32_t& textspalte) const;

    // ---- Views ----
    std::int32_t WeitereAnsichtenAnzahl() const;
    bool AnsichtAbmelden();
    void WeitereAnsichtenSchliessen();
    // The document tells every view before it frees a line record.
    virtual void ZeileVergessen(PLine zeile);

    // ---- Undo and redo ----
    void UndoCursorMerken(tUndoliste& liste);
    std::int32_t UndoZeilenSichern(PLine p, PLine q);
    std::int32_t UndoZeilenUebernehmen(tUndoliste& liste, PLine p, PLine q);
    void UndoNachzeileSetzen(tUndoliste& liste, std::int32_t n);
    void UndoGruppeSetzen(TUndoGroup gruppe);
    TUndoGroup UndoGruppeLesen() const;
    void UndoEintragAnfuegen(tUndoliste& liste, std::unique_ptr<TUndo> eintrag);
    virtual void Rueckgaengig();
    virtual void Wiederherstellen();
    void UndolisteLeeren();
    void RedolisteLeeren();
    void UndogrenzeSetzen(std::int32_t grenze);
    std::int32_t UndogrenzeLesen() const { return Dokument->Undogrenze; }
    void UndoGesperrtSetzen(bool gesperrt) { Dokument->UndoGesperrt = gesperrt; }

    // ---- Lines by number ----
    std::int32_t ZeileEinfuegen(std::int32_t n, std::string_view text);
    std::int32_t ZeileAnhaengen(std::string_view text);
    std::int32_t ZeileLoeschen(std::int32_t n);
    std::int32_t ZeilentextSetzen(std::int32_t n, std::string_view text);
    std::int32_t ZeileNachNummerErsetzen(std::int32_t n, std::string_view text);
    void ZeileErsetzen(PLine zeile, std::string_view text);

    // ---- Cursor ----
    bool CursorSetzen(TEditorPos pos);
    virtual void GeheZu(TEditorPos pos);
    void GeheZuOhneBlock(TEditorPos pos);
    TEditorPos CursorLesen() const { return {Zeilennummer, Spalte}; }

    // ---- Block ----
    bool BlockMarkiert() const;
    virtual bool BloeckeBleibend() const;
    virtual bool EinfuegungMarkieren() const;
    bool BlockUeberschreiben() const;
    void BlockanfangSetzen(TEditorPos pos);
    void BlockendeSetzen(TEditorPos pos);
    void BlockanfangAnLinie(PLine zeile, std::int32_t spalte);
    void BlockendeAnLinie(PLine zeile, std::int32_t spalte);
    bool BlockanfangLesen(TEditorPos& pos) const;
    bool BlockendeLesen(TEditorPos& pos) const;
    void ZeileMarkieren(std::int32_t n);
    void WortMarkieren(TEditorPos pos);
    void AllesAuswaehlen();
    void BlockAufheben();
    void BlockVerbergen();
    void BlockZeigen();
    void BlockLoeschen();
    virtual void BlockEntfernen();
    bool BlockgrenzenLoeschen();
    virtual bool BlockzeilenSetzen();
    virtual bool BlockzeilenLoeschen();
    virtual void BlockspaltenBegrenzen();
    virtual bool SpaltenblockOrdnen();
    bool BlockgrenzenTauschen();
    TICBPosition BlockpositionErmitteln(PLine zeile, std::int32_t spalte) const;
    bool PositionImBlock(PLine zeile, std::int32_t spalte) const;
    bool ImBlock(TEditorPos pos, bool mitNachbarn) const;
    TLineX CursorFuerBlock() const;
    bool BlockZumCursor();
    bool BlockFensterzeilen(std::int32_t& ersteZeile, std::int32_t& letzteZeile) const;
    bool MarkiertenBlockLoeschen();
    bool BlockbereichLoeschen(TICB bereich);
    virtual void BlockAnzeigeSetzen(bool sichtbar);

    // ---- Bookmarks (0..9) ----
    bool LesezeichenSetzen(std::int32_t k, TEditorPos pos);
    bool LesezeichenLesen(std::int32_t k, TEditorPos& pos) const;
    bool LesezeichenAnspringen(std::int32_t k);
    bool LesezeichenLoeschen(std::int32_t k);
    void AlleLesezeichenLoeschen();

    // ---- Text blocks and the clipboard ----
    virtual bool BlockAlsText(tTextblock& block);
    virtual bool GesamttextHolen(tTextblock& block);
    virtual bool TextHolen(bool nurMarkiert, tTextblock& block);
    virtual TLineX TextEinfuegen(std::string_view text, bool markieren);
    virtual void TextAnCursorEinfuegen(std::string_view text, bool markieren);
    virtual void SpaltentextEinfuegen(std::string_view text);
    virtual bool ZwischenablageSetzen(tTextblock& block);
    virtual bool ZwischenablageHolen(tTextblock& block);

    // ---- State operations, hooks and message boxes ----
    virtual bool NurLesenPruefen();
    virtual bool NurLesenLesen() const;
    virtual void NurLesenSetzen(bool nurLesen);
    virtual void GeaendertSetzen(bool geaendert);
    virtual void AnzeigeAnsiSetzen(bool ansi);
    virtual void DateiUtf8Setzen(bool utf8);
    virtual void ZustandGeaendert() {}
    virtual void StatustextZeigen(const std::string& /*text*/) {}
    virtual void FehlerZeigen(const std::string& text);
    virtual std::int32_t FrageZeigen(const std::string& text, std::int32_t art, std::int32_t knoepfe);
    virtual std::int32_t ErsetzenBestaetigen();
    virtual void DateinameSetzen(const std::string& name);
    virtual void DateinameGeaendert(const std::string& /*alt*/, const std::string& /*neu*/) {}
    virtual std::int32_t ZeileGeaendert(PLine /*zeile*/) { return 0; }
    virtual void ZeilenbereichGeaendert(PLine /*erste*/, PLine /*letzte*/) {}
    virtual void SpaltenfarbenErmitteln(PLine zeile, std::vector<TColorIndex>& farben,
                                        std::vector<std::uint8_t>& attribute, std::int32_t erste,
                                        std::int32_t letzte);
    std::string ZeilentextVon(PLine zeile) const;
    virtual void AutosaveZaehlen();

    // ---- Keys and typed characters ----
    // A key code from the host control; 0 on return when the editor handled it.
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;
    // A typed character; always consumed (0 on return).
    void ZeichenEingabe(char& zeichen, std::int32_t wiederholung) override;
    // The three keystroke maps: true when the map handled the code.
    virtual bool WordStarTaste(tTastencode& code, std::uint32_t& praefix);
    virtual bool CuaTaste(tTastencode& code, std::uint32_t& praefix);
    virtual bool StandardTaste(tTastencode& code, std::uint32_t& praefix);
    // Runs the command a keystroke map named for a key.
    virtual void BefehlAusfuehren(const tTastenaktion& aktion);
    // Keystroke macros: recording on/off, and playing the recorded keys and characters.
    virtual void MakroAufzeichnen();
    virtual void MakroAbspielen();
    // Drops the highlighted search hit, if any, and repaints.
    void SuchtrefferAufheben();

    // ---- Files ----
    // The whole file as a block ending with a zero byte (empty for an empty file),
    // converted to the shown code page.
    virtual bool DateiInPufferLesen(const std::string& name, tTextblock& block);
    // Writes the block (its last byte, the zero, not written) in the file's code page,
    // through a temporary file renamed into place; the earlier file becomes the backup.
    virtual bool PufferSchreiben(const std::string& name, tTextblock& block);
    virtual void NachDateiLesen(tTextblock& /*block*/) {}
    virtual void VorDateiSchreiben(tTextblock& /*block*/) {}
    virtual bool DateiLaden(const std::string& name);
    virtual bool DateiSpeichern(const std::string& name);
    virtual bool Sichern();
    virtual bool SpeichernUnter(const std::string& name);
    virtual std::int32_t UeberschreibenBestaetigen(const std::string& name);
    virtual bool SchliessenAbfragen();
    virtual void SpeichernDialogVorbereiten(tSibSaveDialog& /*dialog*/) {}
    virtual void OeffnenDialogVorbereiten(tSibOpenDialog& /*dialog*/) {}
    bool DarfSchliessen() override;
    // Backup name of a file: name + ".bak" with eoAppendBAK, else the extension replaced.
    std::string BackupnameErmitteln(const std::string& name) const;

    // ---- Search and replace ----
    bool SuchmaschineAusfuehren(std::string text, TFindDirection richtung, TFindOrigin ursprung, TFindScope bereich,
                                TFindOptions optionen, TEditorPos& pos);
    virtual bool TextSuchen(bool ausDialog, std::string text, TFindDirection richtung, TFindOrigin ursprung,
                            TFindScope bereich, TFindOptions optionen);
    virtual bool TextErsetzen(std::string suchtext, std::string ersetzung, TFindDirection richtung,
                              TFindOrigin ursprung, TFindScope bereich, TFindOptions optionen, bool bestaetigen,
                              bool alle);
    virtual void WeiterSuchen();
    // The find and replace commands: ask in their dialog, then search or replace.
    virtual void SuchenDialog();
    virtual void ErsetzenDialog();
    virtual void ErsetzenDialogVorbereiten(TReplaceDialog& /*dialog*/) {}
    void Suchen() { SuchenDialog(); }
    void Austauschen() { ErsetzenDialog(); }
    void SuchenWiederholen() { WeiterSuchen(); }
    virtual void InkrementellSuchen();
    virtual void SuchtitelSetzen(const std::string& text);
    std::string SuchtextGross(std::string text) const;
    char ZeichenGross(char zeichen) const;
    // Whole-word test of the hit at `position` (1-based): negated when it is inside a word.
    void GanzesWortPruefen(PLine zeile, std::int32_t& position, std::string_view muster) const;

    // ---- Layer hooks with their base answers ----
    virtual bool MausauswahlErlaubt() const { return true; }
    virtual void AbsatzendeUebernehmen(PLine /*zeile*/) {}
    virtual void AbsatzendeSetzen(PLine /*zeile*/, bool /*ende*/) {}
    virtual bool IstAbsatzende(PLine /*zeile*/) const { return true; }
    virtual void WorttrennungSetzen(PLine /*zeile*/, bool /*getrennt*/) {}
    virtual bool IstWortgetrennt(PLine /*zeile*/) const { return false; }
    virtual std::int32_t PraefixEntfernen(std::string& /*text*/) { return 0; }
    virtual bool ZeileDurchsuchbar(PLine /*zeile*/) const { return true; }
    virtual bool ZeileSichtbar(PLine /*zeile*/) const { return true; }
    virtual std::int32_t PraefixLaenge(PLine /*zeile*/) const { return 0; }
    virtual void AnzeigetextAnpassen(PLine /*zeile*/, std::string& /*text*/) {}
    virtual bool DateitextAnnehmen(const tTextblock& /*block*/) { return true; }
    virtual void SuchtextVorbereiten(std::string& /*text*/) {}

    // ---- Cursor, scroll, selection, line, block and case commands (editor/commands/) ----
    // Runs the cursor, selection, line, block and case commands a keystroke map names;
    // false for a command that is not one of them.
    bool BearbeitungsbefehlAusfuehren(const tTastenaktion& aktion);
    virtual void CursorAbwaerts();
    virtual void CursorAufwaerts();
    virtual void CursorRechts();
    virtual void CursorLinks();
    virtual void CursorZeilenanfang();
    virtual void CursorZeilenende();
    virtual void SeiteAbwaerts();
    virtual void SeiteAufwaerts();
    virtual void AnsichtZeileAbwaerts();
    virtual void AnsichtZeileAufwaerts();
    virtual void WortRechts();
    virtual void WortLinks();
    virtual void ZumTextanfang();
    virtual void ZumTextende();
    virtual void ZumFensteranfang();
    virtual void ZumFensterende();
    virtual void TabZurueck();
    void ScrollbarBewegt(tScrollBar& sender, std::int32_t code, std::int32_t& position) override;
    std::int32_t HoechstbreiteBerechnen() const;
    void GroesseGeaendert() override;

    virtual void AuswahlLinks();
    virtual void AuswahlRechts();
    virtual void AuswahlAufwaerts();
    virtual void AuswahlAbwaerts();
    virtual void AuswahlSeiteAufwaerts();
    virtual void AuswahlSeiteAbwaerts();
    virtual void AuswahlZeilenanfang();
    virtual void AuswahlZeilenende();
    virtual void AuswahlWortLinks();
    virtual void AuswahlWortRechts();
    virtual void AuswahlTextanfang();
    virtual void AuswahlTextende();
    virtual void AuswahlFensteranfang();
    virtual void AuswahlFensterende();

    virtual void Zeilenumbruch();
    virtual void ZeilenumbruchEinfuegen();
    virtual void Tabulator();
    virtual void Rueckschritt();
    virtual bool RueckschrittAusfuehren();
    virtual void ZeichenLoeschen();
    virtual void AktuelleZeileLoeschen();
    virtual void BisZeilenendeLoeschen();
    virtual void WortRechtsLoeschen();
    virtual void WortLinksLoeschen();
    virtual PLine VorigeZeile();
    // Only the general editor sets it: Ctrl+T then deletes exactly this many characters.
    std::int32_t Loeschlaenge = 0;

    virtual void BlockKopieren();
    virtual void BlockInEditorKopieren(TEditor& ziel);
    virtual void BlockVerschieben();
    virtual void BlockNachRechts();
    virtual void BlockNachLinks();
    virtual void Ausschneiden();
    virtual void Kopieren();
    virtual bool Einfuegen();
    virtual void BlockAusDateiLesen();
    virtual void BlockInDateiSchreiben();
    virtual bool DateiEinfuegen(const std::string& name);

    virtual void BlockGross();
    virtual void BlockKlein();
    virtual void WortGross();
    virtual void WortKlein();
    virtual void ZeichenGrossKleinWechseln();

    // ---- Painting, repaint requests and the caret (painting.cpp) ----
    // Colours of the line's visible columns, with block and search-hit highlighting.
    virtual void AnzeigefarbenErmitteln(PLine zeile, std::vector<TColorIndex>& farben,
                                        std::vector<std::uint8_t>& stile);
    virtual void AlleAnsichtenNeuZeichnen(std::int32_t ersteZeile = 0, std::int32_t letzteZeile = 0);
    virtual void ZeileUeberallNeuZeichnen(PLine zeile);
    virtual void ZeileNeuZeichnen(PLine zeile);
    virtual void FensterzeileUeberallNeuZeichnen(std::int32_t fensterzeile);
    // Paints window columns erste..letzte of the row; the line shown there (nil past the end).
    virtual PLine ZeilenabschnittNeuZeichnen(std::int32_t fensterzeile, std::int32_t ersteSpalte,
                                             std::int32_t letzteSpalte);
    virtual void FensterzeileZeichnen(std::int32_t fensterzeile);
    virtual void CursorzeileNeuZeichnen();
    virtual void CaretAktualisieren();
    void ZeilenNeuZeichnen(std::int32_t ersteZeile, std::int32_t letzteZeile);
    void ZeichnenSperren();
    void ZeichnenFreigeben();
    void Neuzeichnen(const tRechteck& bereich) override;
    // Message 1024 code 2: the repaint held back while the view was busy.
    void Nachricht1024(tNachricht& nachricht) override;
    void TextAusgeben(std::int32_t x, std::int32_t y, std::string_view text);
    // A text of the shown code page (cp850 or cp1252) in UTF-8.
    std::string TextNachUtf8(std::string_view text) const;
    std::int32_t ZeilenhoeheLesen() const { return Zeichenhoehe; }
    tRechteck ZellenrechteckBerechnen(std::int32_t ersteZeile, std::int32_t letzteZeile, std::int32_t ersteSpalte,
                                      std::int32_t letzteSpalte) const;
    virtual void TextfarbeSetzen(tFarbe farbe);
    tFarbe TextfarbeLesen() const { return FarbeZuIndex(0); }
    void CaretZeigenEreignis();
    void CaretVerbergenEreignis();
    std::int32_t WortLinksVomCaret() const;
    std::int32_t WortRechtsVomCaret() const;
    // The caret line's text and the caret's text column; null when there is no line.
    std::optional<std::string_view> CaretText(std::int32_t& spalte) const;
    // Top pixel row of a window row, and the left pixel of a window column (1-based).
    std::int32_t ZeilenOben(std::int32_t fensterzeile) const;
    std::int32_t SpalteLinks(std::int32_t fensterspalte) const;

    // ---- Views of one document (views.cpp) ----
    void SetupShow() override;
    // Makes `neu` a further view of this editor's document and places its host window.
    void WeitereAnsichtEinrichten(TEditor& neu);
    void AnsichtAktivieren();
    // Every mouse press and release makes its view the active one.
    void MausGehalten(bool gehalten) override;
    void Fokussieren() override;
    void AnsichtszustandSichern();
    void AnsichtszustandLaden(TEditor& quelle);
    void ZeilenzeigerPruefen();
    void ZeilenzeigerUebernehmen(const TEditor& quelle);

    // ---- Mouse and focus (mouse.cpp) ----
    void BeiMausNieder(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void BeiMausHoch(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void BeiMausBewegung(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void BeiMausrad(std::int32_t delta, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void BeiFokusErhalt() override;
    void BeiFokusVerlust() override;
    // y measured down from the top of the client area, as the window layer reports it.
    virtual void MausGedrueckt(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y);
    virtual void MausBewegt(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y);
    virtual void MausLosgelassen(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y);
    void Doppelklick(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    // The pause between two autoscroll steps for a pointer at y (measured up from the
    // bottom of the client area); 0 for none.
    std::int32_t AutoscrollPause(std::int32_t yVonUnten) const;
    // The focus arrived (caret on, prefix off) and went (caret off).
    void FokusErhalten();
    void FokusVerloren() override;
    // Scrolls by wheel steps of 120 per `zeilenProRaste` lines; parts of a step are
    // kept for the next turn, so the small steps of a touchpad add up.
    void MausradGedreht(std::int32_t delta, std::int32_t zeilenProRaste);

    // ---- Drag and drop (drag_drop.cpp) ----
    void BeiZiehenUeber(tSteuerelement* quelle, std::int32_t x, std::int32_t y, tZiehstatus status,
                        bool& annehmen) override;
    void BeiAblegen(tSteuerelement* quelle, std::int32_t x, std::int32_t y) override;
    void BeiZiehenEnde(tSteuerelement* ziel, std::int32_t x, std::int32_t y) override;
    void DateiFallengelassen(const std::string& name) override;
    virtual void ZiehenBeginnen();
    virtual void ZiehenUeber(tSteuerelement* quelle, std::int32_t x, std::int32_t y, tZiehstatus status,
                             bool& annehmen);
    virtual void Ablegen(tSteuerelement* quelle, std::int32_t x, std::int32_t y);
    virtual void ZiehenBeenden(tSteuerelement* ziel, std::int32_t x, std::int32_t y);
    // The file name for a dragged text, in the drag's own directory.
    std::string ZiehdateinameBilden(std::string_view text, std::int32_t laenge) const;
    virtual void AbgelegtesEinfuegen(const std::string& text, bool alsName, bool alsText);
    // The text position of a client point (y from the top) while dragging.
    TEditorPos ZiehpositionAusPunkt(std::int32_t x, std::int32_t y, bool spalteVermindern) const;
    virtual void ScrollbarBereicheSetzen();
    void FenstermasseBerechnen();
    void ScrollbarPositionenSetzen();
    void AlleScrollbarsAktualisieren();

    // ---- Document part and view part ----
    std::shared_ptr<tEditorDokument> Dokument;
    std::int32_t Zeilennummer = 1;
    std::int32_t Spalte = 1;
    PLine Cursorzeile = nullptr;
    std::int32_t Fensterbreite = 0;
    std::int32_t Fensterhoehe = 0;
    std::int32_t Fensterzeile = 1;
    std::int32_t Fensterspalte = 1;
    PLine ObersteZeile = nullptr;
    std::int32_t Wiederholung = 1;
    std::int32_t LinkeSpalte = 1;
    bool Einfuegemodus = true;
    bool UndoGruppierung = false;
    bool Sammelaenderung = false;

    double Zeichenbreite = 0;
    std::int32_t Zeichenhoehe = 0;  // height of one character cell in pixels
    std::int32_t LinkerRand = 3;
    std::int32_t ObererRand = 3;
    std::int32_t RechterFensterrand = 3;
    std::int32_t UntererFensterrand = 3;
    std::array<tFarbe, 7> Farben{};
    std::unique_ptr<TCaret> Caret;
    // Edits between automatic saves (-1: off) and edits left; file saving counts them.
    std::int32_t AutosaveIntervall = -1;
    std::int32_t AutosaveZaehler = -1;
    TCursorShape Cursorform = csUnderline;
    TFindAction LetzteSuchaktion = faNothing;
    std::int32_t Randbreite = 0;
    bool Ctl3D = true;
    std::int32_t Zeichensperre = 0;
    std::int32_t CaretGezeigt = 0;
    std::string Dateimaske = "*";
    std::int32_t Zusatzzeilen = 0;
    // Pending prefix key (Ctrl+K 8704, Ctrl+Q 16896, Ctrl+O 33280, Ctrl+U 66048) or 0.
    std::uint32_t Praefix = 0;
    // Shift+Ctrl+letter counts as Ctrl+letter.
    bool ShiftMitStrgIgnorieren = false;
    bool MakroAufzeichnung = false;
    bool MakroLaeuft = false;
    // The line whose found text is shown highlighted; nil when none.
    PLine Suchtreffer = nullptr;
    // Incremental search: the text typed so far and the cursor before each step.
    std::string InkSuchtext;
    std::vector<TEditorPos> InkPositionen;
    TFindReplace Suchzustand;
    TFindReplace Ersetzzustand;
    // The found text (on the line Suchtreffer): first column and the column after it.
    std::int32_t Fundanfang = 0;
    std::int32_t Fundende = 0;
    std::string GemerkterTitel;
    // Set while the view is set up and first shown: repaints wait, siblings are not reached.
    bool Beschaeftigt = false;
    bool NeuzeichnenAusstehend = false;

    // Painting: the partial-repaint range (window columns; 0, 0 = whole row), the
    // painting flag, the x of the margin line last drawn (-1 none) and the caret as
    // last drawn. CaretGezeigt is the caret state: 0 no focus, 1 focused, 2 while
    // the mouse marks text.
    std::int32_t TeilAnfang = 0;
    std::int32_t TeilEnde = 0;
    bool Zeichnet = false;
    std::int32_t RandlinieX = -1;
    bool CaretGezeichnet = false;
    bool CaretUnterdrueckt = false;
    std::int32_t CaretFensterzeile = 0;
    std::int32_t CaretFensterspalte = 0;
    PLine CaretLinie = nullptr;
    std::int32_t CaretZeilennummer = 0;
    std::vector<TColorIndex> Spaltenfarben = std::vector<TColorIndex>(MaxSpalte + 2);
    std::vector<std::uint8_t> Spaltenstile = std::vector<std::uint8_t>(MaxSpalte + 2);

    // Views: the state saved when this view stopped being the active one.
    PLine GesicherteCursorzeile = nullptr;
    std::int32_t GesicherteZeilennummer = 1;
    std::int32_t GesicherteSpalte = 0;
    PLine GesicherteOberzeile = nullptr;
    std::int32_t GesicherteOberzeilennummer = 1;
    bool WirtWirdGezeigt = false;

    // Mouse: a drag armed by the press, the last pointer position (y up from the
    // bottom), the last shift state, the autoscroll timer and the wheel's remainder.
    bool ZiehenAnstehend = false;
    std::int32_t ZiehX = 0;
    std::int32_t MausPunktX = 0;
    std::int32_t MausPunktYUnten = 0;
    tUmschaltzustand LetzteUmschaltung = 0;
    tUmschaltzustand DruckUmschaltung = 0;
    bool ZiehenMitLinks = false;
    std::unique_ptr<tVuvurTimer> Autoscroll;
    std::int32_t MausradRest = 0;

    // Drag and drop: the drag's file and its private directory, the source's
    // read-only state at the start, the drag-over flag, the drop position last shown
    // and a file dropped on the host window.
    std::string Ziehdateiname;
    std::string Ziehverzeichnis;
    bool ZiehquelleNurLesen = false;
    bool GezogenUeber = false;
    TEditorPos Ablageposition{0, 0};
    std::string AbgelegterDateiname;
    std::unique_ptr<tVuvurTimer> Ziehaufraeumer;

protected:
    // Page of the word-character table: 1 while the text is shown in the Windows code page.
    std::size_t Codeseite() const { return Dokument->AnzeigeAnsi ? 1 : 0; }
    // Undo record of the given kind with the present block, cursor and modified flag.
    std::unique_ptr<TUndo> UndoEintragNeu(bool mitZeilen, TUndoGroup gruppe) const;
    // The range now in the text that a line record replaces, handed over to `liste`.
    void UndoAustauschen(TUndo& eintrag, tUndoliste& liste);
    void UndoZustandHerstellen(const TUndo& eintrag);
    // The text now shown has just been written to its file: each step of either history
    // that brings back another text marks the document modified, and only the steps
    // that keep this text (cursor steps next to it) leave it unmodified.
    void UndoGespeichertenStandMerken();

    // What the editor asks of its control and of the window layer (editor_window.cpp).
    bool FensterhandleVorhanden() const { return HatHandle(); }
    void Invalidieren() { Ungueltig(); }
    std::int32_t ClienthoeheLesen() const { return ClientHoehe(); }
    std::int32_t ClientbreiteLesen() const { return ClientBreite(); }
    std::int32_t ScrollbarModusLesen() const { return Scrollbars; }
    void LeisteBereichSetzen(tScrollbar leiste, std::int32_t minimum, std::int32_t maximum, std::int32_t seite);
    void LeistePositionSetzen(tScrollbar leiste, std::int32_t position);
    void CanvasSchriftSetzen(const tSchrift& schrift);
    tSchrift CanvasSchriftLesen() const;
    std::int32_t TextbreiteLesen(std::string_view text) const;
    std::int32_t TexthoeheLesen() const;
    tFarbe ControlfarbeLesen() const { return tSteuerelement::Farbe(); }
    void ControlfarbeSetzen(tFarbe farbe) { tSteuerelement::FarbeSetzen(farbe); }
    void CaretEntfernen();
    void CaretGroesseSetzen(std::int32_t breite, std::int32_t hoehe);
    void CaretZeigen();
    void CaretVerbergen();
    // Client point (y measured down from the top) to screen coordinates.
    void ClientZuBildschirm(std::int32_t& x, std::int32_t& y) const;
    std::int32_t BildschirmbreiteLesen() const;
    std::unique_ptr<TUndo> ZeilenAusTextNehmen(PLine p, PLine q, std::int32_t& anzahl);
    // Brings back the state of `eintrag`; the present state goes into `gegenliste`.
    void UndoSchritt(TUndo& eintrag, tUndoliste& gegenliste);
    void BlockgrenzeAnLinie(bool anfang, PLine zeile, std::int32_t spalte);
    // Stores a text into a line as the work line would: cut at 255, no trailing blanks.
    void TextInZeileSpeichern(PLine zeile, std::string text);
    // One keystroke map's frame: the prefix joins the code, the table names the command.
    // A key while incremental search runs; true when it was used up here.
    bool InkrementelleTaste(tTastencode& code);
    bool TasteUeberKarte(TKeystrokeMap map, tTastencode& code, std::uint32_t& praefix);
    // Breaks the work line at the right margin after a typed character; true when done.
    bool RandUmbruch(std::int32_t rand, bool leerzeichen);
    std::int32_t Fensteroberzeile() const { return Zeilennummer - Fensterzeile + 1; }

    // Movement rules shared by the cursor and the selection commands; each answers
    // whether the window scrolled.
    bool ZeilenAbwaertsBewegen();
    bool ZeilenAufwaertsBewegen();
    bool ZeilenSpringen(std::int32_t anzahl);
    bool SpaltenRechtsBewegen();
    bool SpaltenLinksBewegen();
    bool ZuSpalteEinsBewegen();
    bool ZumZeilenendeBewegen();
    bool ZeilenanfangBewegen();
    bool SeiteAbwaertsBewegen();
    bool SeiteAufwaertsBewegen();
    bool WortRechtsBewegen();
    bool WortLinksBewegen();
    // The column behind the cursor line's last character (255 for a full line).
    std::int32_t Zeilenendspalte() const;
    // The frame of a cursor command: undo step, movement, block removal, repaint.
    template <class Bewegung>
    void Cursorbefehl(Bewegung bewegung, bool blockNurBeiZeilenwechsel = false);
    // The frame of a selection command: the block grows or shrinks with the cursor.
    template <class Bewegung>
    void Auswahlbefehl(Bewegung bewegung, bool alleNeuZeichnen = false);
    // After the block followed the cursor: all views, or the rows between the old and
    // the new cursor row (the whole block in column mode).
    void AuswahlNeuZeichnen(std::int32_t alteZeile, bool gescrollt, bool alle);
    // Block ends on the cursor line right of `spalte` move by `verschiebung` columns
    // (not left of `spalte`); stream blocks only.
    void BlockspaltenVerschieben(PLine zeile, std::int32_t spalte, std::int32_t verschiebung);
    // Indentation column from the nearest non-empty line at or above `zeile`.
    std::int32_t Einrueckspalte(PLine zeile) const;
    // Sets the number of the line after `zeile` as the end of the newest undo record.
    void UndoEndeHinter(PLine zeile);
    // Ctrl+K I and Ctrl+K U: one blank more or less at the block's left edge.
    void BlockzeilenSchieben(bool rechts);
    // Delete and Ctrl+T behind the line's end: the next line joins the cursor line at
    // the cursor, without its leading blanks when asked; refused when too long.
    void FolgezeileAnschliessen(bool ohneFuehrendeLeerzeichen);
    // Column and window column for a horizontal move; true when the window scrolled.
    bool SpalteMitFensterSetzen(std::int32_t ziel, bool linksAnDenRand);
    // Converts the columns von..bis (1-based, inclusive) of a line to capitals or small letters.
    void SpaltenUmwandeln(PLine zeile, std::int32_t von, std::int32_t bis, bool gross);
    void WortUmwandeln(bool gross);
    void BlockUmwandeln(bool gross);
    // Guard of the resize handling: set while the host window is narrowed.
    bool GroesseWirdAngepasst = false;
    std::int32_t GemerkteClienthoehe = -1;
    std::int32_t GemerkteClientbreite = -1;
    // Painting internals (painting.cpp).
    void ZeilenZeichnen(std::int32_t ersteZeile, std::int32_t letzteZeile);
    void CaretwortNeuZeichnen();
    // Mouse internals (mouse.cpp): one step of a mouse selection toward the pointer.
    void MausauswahlSchritt();
    void AutoscrollZeitschritt();
    // Drag internals (drag_drop.cpp).
    void ZiehdateiLoeschen();
};

// The view that was activated or shown last; null when it is gone.
inline TEditor* ZuletztAktiverEditor = nullptr;

}  // namespace km
