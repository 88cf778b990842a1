// The editor with soft word wrap: a paragraph is a run of lines joined by soft breaks
// (line flags), so only its last line ends with a hard line end. Text coming in is
// broken into lines at the wrap column, text going out (saving, copying, dragging) is
// joined again, and after every edit the paragraph at the cursor is wrapped again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "editor/editor.h"

namespace km {

// The soft hyphen of the DOS code page: dropped when its line is joined with the next.
inline constexpr unsigned char WeichesTrennzeichen = 240;

class TWrapEditor : public TEditor {
public:
    using TEditor::TEditor;

    // ---- Operations this layer adds, in the order of the class table ----
    virtual void ZumAbsatzende();
    virtual char Praefixzeichen(PLine /*zeile*/) const { return 0; }
    // Wraps the paragraph that holds line n again; true when lines were inserted or deleted.
    virtual bool AbsatzUmbrechen(std::int32_t n);
    virtual bool ZeilenendeIstAbsatzende(char /*zeichenVorZeilenende*/) const { return true; }
    virtual void AllesUmbrechen();
    virtual void VorNeuumbruch(tTextblock& /*block*/) {}
    virtual void FensterbreiteBerechnen();
    virtual void ZeileEingelesen(std::string_view /*text*/, bool /*zeilenende*/) {}
    // Called before every re-wrap and insertion; the subclass sets the wrap column here.
    virtual void VorUmbruch(PLine /*zeile*/) {}
    virtual void ScrollbarsAnpassen();
    virtual bool BreiterAlsFenster() const { return Fensterumbruchbreite < Umbruchspalte; }

    // ---- Overrides of the editor ----
    void GroesseGeaendert() override;
    void SetupComponent() override;
    void ZeichenEingabe(char& zeichen, std::int32_t wiederholung) override;
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;
    void AbsatzendeUebernehmen(PLine zeile) override;
    void AbsatzendeSetzen(PLine zeile, bool ende) override;
    bool IstAbsatzende(PLine zeile) const override;
    void WorttrennungSetzen(PLine zeile, bool getrennt) override;
    bool IstWortgetrennt(PLine zeile) const override;
    std::int32_t PraefixEntfernen(std::string& /*text*/) override { return 0; }
    bool BlockAlsText(tTextblock& block) override;
    TLineX TextEinfuegen(std::string_view text, bool markieren) override;
    void ArbeitszeileSpeichern() override;
    std::int32_t PraefixLaenge(PLine /*zeile*/) const override { return 0; }
    void CursorRechts() override;
    void CursorLinks() override;
    void BlockVerschieben() override;
    void BlockEntfernen() override;
    void ZeilenumbruchEinfuegen() override;
    void WortRechtsLoeschen() override;
    void WortLinksLoeschen() override;
    void AktuelleZeileLoeschen() override;
    void ZeichenLoeschen() override;
    void Rueckschritt() override;
    void Zeilenumbruch() override;
    void GeaendertSetzen(bool geaendert) override;
    void TextAnCursorEinfuegen(std::string_view text, bool markieren) override;
    void SpaltentextEinfuegen(std::string_view text) override;
    void Rueckgaengig() override;
    void Wiederherstellen() override;
    void AutosaveZaehlen() override;

    // ---- Paragraphs ----
    bool IstAbsatzendeNr(std::int32_t n) const { return IstAbsatzende(ZeileNachNummer(n)); }
    void AbsatzendeSetzenNr(std::int32_t n, bool ende) { AbsatzendeSetzen(ZeileNachNummer(n), ende); }
    PLine AbsatzanfangSuchen(PLine zeile) const;
    std::int32_t AbsatzNummer(std::int32_t n) const;
    std::int32_t AbsatzanfangZeile(std::int32_t k) const;
    std::int32_t AbsatzOffset(PLine zeile, std::int32_t spalte) const;
    TLineX AbsatzPosition(PLine erste, std::int32_t offset) const;
    TEditorPos PositionAusAbsatz(std::int32_t absatz, std::int32_t offset) const;
    void UmbruchPruefen();
    // Wraps the whole text again when the wrap column now differs from the one the text
    // is wrapped at (a resize, a font or print width); false when nothing was to do.
    bool UmbrechenWennBreiteGeaendert();

    // ---- State ----
    bool TextGeaendert = false;
    bool CursorImText = true;
    std::uint8_t Fensterumbruchbreite = 250;
    // W: lines are broken after this column.
    std::uint8_t Umbruchspalte = 250;
    bool UmbruchUnterdrueckt = false;
    bool FesteBreite = false;
    TLineX BlockanfangVorVerschieben{};
    // Set while a paragraph is wrapped again (its undo records join the edit).
    bool UmbruchLaeuft = false;
    // Set by undo and redo during one key.
    bool UndoLief = false;
    // The wrap column the whole text was last broken at.
    std::uint8_t TextUmbruchspalte = 250;

protected:
    // Writes a re-wrapped line: the separator blank rule, then an undoable replacement
    // that keeps trailing blanks; nothing when the text is unchanged.
    void UmbruchZeileSchreiben(PLine zeile, std::string text);
    // The same without the separator rule.
    void ZeileRohSchreiben(PLine zeile, std::string text);
    // Inserts a line before line n, undoably, keeping trailing blanks; the new record.
    PLine UmbruchZeileEinfuegen(std::int32_t n, const std::string& text);
    // Only blanks from the cursor to the end of a soft-broken line: the cursor passes to
    // the next line; an empty soft-broken line goes. True when the key was used up.
    bool ZeilenendeVerbinden();
    // Delete and Ctrl+T: the paragraph first, then the soft line end, then the plain
    // command; false when the plain command did not run.
    // Undo and redo: run without re-wrapping, bookmarks kept.
    void OhneNeuumbruch(const std::function<void()>& schritt);
    bool LoeschenMitFolgezeile(const std::function<void()>& befehl);
    // Gives a line back the trailing blanks a plain editor command dropped.
    void EndblanksErhalten(PLine zeile, std::size_t anzahl);

private:
    // Positions that a paragraph re-wrap carries along with the text.
    struct tMarke {
        TLineX Pos;
        std::int32_t Lesezeichen = -1;  // 0..9 for a bookmark, -1 cursor or block end
    };
    struct tAbsatzstelle {
        std::int32_t Absatz = 0;
        std::int32_t Offset = 0;
    };
    tAbsatzstelle AbsatzstelleVon(PLine zeile, std::int32_t spalte) const;
    std::vector<std::pair<std::int32_t, tAbsatzstelle>> LesezeichenMerken() const;
    void LesezeichenWiederherstellen(const std::vector<std::pair<std::int32_t, tAbsatzstelle>>& gemerkt,
                                     bool nurFehlende);
    // While a paragraph is wrapped again: its lines' flags before, and the lines that
    // already have their undo copy.
    std::unordered_map<PLine, std::uint32_t> UrspruenglicheFlags;
    std::unordered_set<PLine> GesicherteZeilen;
    bool UmbruchSchleife(std::int32_t& l, PLine erste, std::vector<tMarke>& marken, bool& geaendert,
                         bool& gesperrt);
};

}  // namespace km
