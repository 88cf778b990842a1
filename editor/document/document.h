// The document of the text editor: a doubly linked list of lines, the work line that
// holds the line being edited, the block, the bookmarks, the undo histories and the
// options that all views of one text share.
//
// Lines are owned by the document alone. A view keeps line records only in fields that
// the document knows about (cursor line, top line and the like): whenever a line
// record is freed, every view is told first and drops its reference, so no view can
// reach a freed line. The document itself is shared by its views and lives as long as
// any of them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace km {

class TEditor;

// Longest line the editor holds.
inline constexpr int MaxSpalte = 255;

// A file's text as it was read, kept for as long as any line shows a piece of it. A
// loaded line does not copy its characters: it points into this block, and only a
// line that is edited gets characters of its own. Lines are handled on one thread
// only, so the count needs no lock.
class tGeteilterText {
  public:
    explicit tGeteilterText(std::string text) : Inhalt(std::move(text)) {}
    tGeteilterText(const tGeteilterText&) = delete;
    tGeteilterText& operator=(const tGeteilterText&) = delete;

    const std::string& Text() const { return Inhalt; }
    // Whether the characters lie inside this block.
    bool Enthaelt(std::string_view stueck) const {
        const char* anfang = Inhalt.data();
        return stueck.data() >= anfang && stueck.data() + stueck.size() <= anfang + Inhalt.size();
    }
    void Festhalten() { ++Verweise; }
    // Frees the block with its last holder.
    void Loslassen() {
        if (--Verweise == 0) delete this;
    }

  private:
    ~tGeteilterText() = default;
    std::string Inhalt;
    std::size_t Verweise = 0;
};

// The text of one line: nothing (while the line is held in the work line), characters
// of its own, or a piece of a block read from a file.
class tZeilentext {
  public:
    tZeilentext() = default;
    tZeilentext(const tZeilentext& andere) { Uebernehmen(andere); }
    tZeilentext& operator=(const tZeilentext& andere) {
        if (this != &andere) {
            reset();
            Uebernehmen(andere);
        }
        return *this;
    }
    // Characters of its own (at most 255 are kept).
    tZeilentext& operator=(std::string_view text) {
        // Copied before the old characters go: the text may be a piece of them.
        const auto laenge = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), 255));
        char* eigene = laenge > 0 ? new char[laenge] : nullptr;
        std::copy_n(text.data(), laenge, eigene);
        reset();
        Zeichen = eigene;
        Laenge = laenge;
        Vorhanden = true;
        return *this;
    }
    tZeilentext& operator=(const std::string& text) { return *this = std::string_view(text); }
    tZeilentext& operator=(const char* text) { return *this = std::string_view(text); }
    ~tZeilentext() { reset(); }

    // A piece of `block` (at most 255 characters); the block stays while it is shown.
    void Verweisen(tGeteilterText& block, std::string_view stueck) {
        // Held before the old text lets go: it may be the last holder of the same block.
        block.Festhalten();
        reset();
        Block = &block;
        Zeichen = stueck.data();
        Laenge = static_cast<std::uint8_t>(std::min<std::size_t>(stueck.size(), 255));
        Vorhanden = true;
    }
    void reset() {
        if (Block)
            Block->Loslassen();
        else if (Vorhanden && Laenge > 0)
            delete[] Zeichen;
        Block = nullptr;
        Zeichen = nullptr;
        Laenge = 0;
        Vorhanden = false;
    }
    bool has_value() const { return Vorhanden; }
    explicit operator bool() const { return Vorhanden; }
    std::string_view operator*() const { return {Zeichen ? Zeichen : "", Laenge}; }

  private:
    void Uebernehmen(const tZeilentext& andere) {
        if (andere.Block)
            Verweisen(*andere.Block, *andere);
        else if (andere.Vorhanden)
            *this = *andere;
    }

    const char* Zeichen = nullptr;
    tGeteilterText* Block = nullptr;
    std::uint8_t Laenge = 0;
    bool Vorhanden = false;
};

struct TLine {
    TLine* Vorgaenger = nullptr;
    // Nothing while this line is the cursor line held in the work line.
    tZeilentext Text;
    std::uint32_t Flags = 0;
    std::uint32_t Reserve = 0;
    void* Zusatz = nullptr;
    TLine* Nachfolger = nullptr;
};
using PLine = TLine*;

// Bits of TLine::Flags.
inline constexpr std::uint32_t lfLesezeichen = 0xF;  // bookmark number + 1
inline constexpr std::uint32_t lfInBlock = 0x10;
inline constexpr std::uint32_t lfWeicherUmbruch = 0x20000;  // the paragraph continues
inline constexpr std::uint32_t lfWorttrennung = 0x40000;
inline constexpr std::uint32_t lfVerborgen = 0x80000;
// What a line keeps when undo copies or takes it over.
inline constexpr std::uint32_t lfUndoMaske = lfWeicherUmbruch | lfWorttrennung;

struct TEditorPos {
    std::int32_t Zeile = 0;
    std::int32_t Spalte = 0;
    bool operator==(const TEditorPos&) const = default;
};
inline TEditorPos EditorPosBilden(std::int32_t zeile, std::int32_t spalte) {
    return {zeile, spalte};
}

struct TLineX {
    PLine Zeile = nullptr;
    std::int32_t Spalte = 0;
};
inline bool PositionenGleich(const TLineX& a, const TLineX& b) {
    return a.Zeile == b.Zeile && a.Spalte == b.Spalte;
}

struct TICB {
    TLineX Anfang;
    TLineX Ende;
};

using TICBPosition = std::uint8_t;
inline constexpr TICBPosition ipBeforeICBFirst = 1;
inline constexpr TICBPosition ipAfterICBFirst = 2;
inline constexpr TICBPosition ipWithinICB = 4;
inline constexpr TICBPosition ipBeforeICBLast = 8;
inline constexpr TICBPosition ipAfterICBLast = 16;

struct TColorIndex {
    std::uint8_t Vordergrund = 0;
    std::uint8_t Hintergrund = 0;
};

enum TKeystrokeMap : std::uint8_t { kmWordStar, kmCUA, kmDefault };
enum TCursorShape : std::uint8_t { csUnderline, csVertical };
enum TSelectMode : std::uint8_t { smNonInclusiveBlock, smColumnBlock };
enum TFindAction : std::uint8_t { faNothing, faFind, faReplace, faIncSearch };

// Editing options, one bit per element.
using TEditOpt = std::uint32_t;
inline constexpr TEditOpt eoCreateBackups = 1u << 0;
inline constexpr TEditOpt eoAppendBAK = 1u << 1;
inline constexpr TEditOpt eoAutoIndent = 1u << 2;
inline constexpr TEditOpt eoUnindent = 1u << 3;
inline constexpr TEditOpt eoUndoGroups = 1u << 4;
inline constexpr TEditOpt eoCursorClimb = 1u << 5;
inline constexpr TEditOpt eoPersistentBlocks = 1u << 6;
inline constexpr TEditOpt eoOverwriteBlock = 1u << 7;
inline constexpr TEditOpt eoAutoSave = 1u << 8;
inline constexpr TEditOpt eo2ClickLine = 1u << 9;
inline constexpr TEditOpt eoSmartTabs = 1u << 10;
inline constexpr TEditOpt eoHomeFirstWord = 1u << 11;
inline constexpr TEditOpt eoInvertInsOvrCursor = 1u << 12;
inline constexpr TEditOpt eoJumpWordSpace = 1u << 13;
inline constexpr TEditOpt EditOptionsVorgabe = eoCreateBackups | eoAutoIndent | eoUnindent | eoUndoGroups |
                                               eoPersistentBlocks | eoSmartTabs;  // 1117

enum TUndoGroup : std::uint8_t {
    ugNoGroup,
    ugGroup,
    ugCursorMove,
    ugInsertChar,
    ugOverwriteChar,
    ugDeleteChar,
    ugBackspaceChar,
    ugDeleteActLine,
    ugDeleteRightWord,
    ugBlockLeft,
    ugBlockRight,
    ugBreakLine,
    ugEnter,
    ugTabulator,
    ugInsertLine,
    ugDeleteLine,
    ugReplaceLine
};

struct tEditorDokument;

// One undo or redo step. A line record owns the chain of saved lines (walked by
// Anzahl from ErsteZeile) until it hands them back to the text.
struct TUndo {
    explicit TUndo(tEditorDokument& dokument) : Dokument(&dokument) {}
    TUndo(const TUndo&) = delete;
    TUndo& operator=(const TUndo&) = delete;
    ~TUndo();

    bool MitZeilen = false;
    TUndoGroup Gruppe = ugNoGroup;
    bool Geaendert = false;
    std::int32_t Blockanfangszeile = 0;
    std::int32_t Blockanfangsspalte = 0;
    std::int32_t Blockendzeile = 0;
    std::int32_t Blockendspalte = 0;
    TEditorPos Cursor;
    std::int32_t Vorzeile = 0;
    std::int32_t Nachzeile = 0;
    PLine ErsteZeile = nullptr;
    PLine LetzteZeile = nullptr;
    std::int32_t Anzahl = 0;

private:
    tEditorDokument* Dokument;
};

// Oldest record first, newest last.
using tUndoliste = std::deque<std::unique_ptr<TUndo>>;

// The document part: what all views of one text share.
struct tEditorDokument {
    tEditorDokument() = default;
    tEditorDokument(const tEditorDokument&) = delete;
    tEditorDokument& operator=(const tEditorDokument&) = delete;
    ~tEditorDokument();

    std::int32_t Zeilenanzahl = 0;
    PLine ErsteZeile = nullptr;
    PLine LetzteZeile = nullptr;
    std::string Dateiname;
    bool Geaendert = false;
    bool NurLesen = false;
    std::array<std::int32_t, 11> Lesezeichenspalten{};  // index = bookmark number + 1
    bool Wortumbruch = false;
    std::int32_t RechterRand = 0;
    bool DateiAnsi = true;
    bool DateiUtf8 = false;
    bool ArbeitszeileGeladen = true;
    TSelectMode Auswahlmodus = smNonInclusiveBlock;
    bool BlockSichtbar = false;
    std::int32_t Tabulatorweite = 8;
    tUndoliste Undoliste;
    tUndoliste Redoliste;
    std::int32_t Undogrenze = 128;
    bool UndoGesperrt = false;
    TEditor* AktiveAnsicht = nullptr;
    std::unique_ptr<std::vector<std::int32_t>> Makroliste;  // recorded key codes
    std::string Arbeitszeile;
    // The line whose text the work line holds (its Text is empty); nil when none.
    PLine ArbeitszeilenZeile = nullptr;
    TICB Block;
    bool AnzeigeAnsi = true;
    bool Unbenannt = true;
    TEditOpt EditOptions = EditOptionsVorgabe;
    TKeystrokeMap KeystrokeMap = kmWordStar;

    // The view that made the document; nil once it is gone.
    TEditor* Eigentuemer = nullptr;
    // Every view of the document, the owner first.
    std::vector<TEditor*> Ansichten;

    // While a file's text is split into lines: the block it was read into, so that the
    // lines point into it instead of copying their characters.
    tGeteilterText* Ladeblock = nullptr;

    // A new record with no text, not linked.
    PLine ZeileNeu();
    // Frees a record that is no longer linked into the text; the views forget it first.
    void ZeileFreigeben(PLine zeile);
    // Frees n records starting at erste, following Nachfolger.
    void ZeilenketteFreigeben(PLine erste, std::int32_t anzahl);
    // Frees every line of the text and both histories.
    void AllesFreigeben();

    // Lines whose numbers are known, so that finding the number of a line, or the line
    // of a number, walks from the nearest of them and not from the top of the text: a
    // re-wrap asks for the numbers of thousands of neighbouring lines, and the cursor
    // and the window's top line are asked for between them. A change of the line chain
    // either moves the numbers with it (the operations that know where it happens) or
    // drops them all (TEditor::Verketten).
    struct tNummernmarke {
        PLine Zeile = nullptr;
        std::int32_t Nummer = 0;
        std::uint32_t Benutzt = 0;  // for replacing the least recently used
    };
    std::array<tNummernmarke, 4> Nummernmarken{};
    std::uint32_t NummernmarkenUhr = 0;

    void NummerMerken(PLine zeile, std::int32_t nummer);
    void NummernVergessen();
    // The number of the line when it is one of the marks, else 0.
    std::int32_t BekannteNummer(PLine zeile) const;
    // `anzahl` lines came in after line `nach` (0: at the start of the text).
    void NummernNachEinfuegen(std::int32_t nach, std::int32_t anzahl);
    // The lines von..von+anzahl-1 went out of the text.
    void NummernNachEntfernen(std::int32_t von, std::int32_t anzahl);

  private:
    // Line records are cut from large pieces of memory, not taken one by one from the
    // heap: a 10 MB file has some 150,000 lines, and a heap block for each cost more
    // than reading the file. Freed records wait in a chain for reuse; the pieces go
    // with the document.
    struct tStueck {
        void* Anfang = nullptr;
        std::size_t Groesse = 0;
    };
    std::vector<tStueck> Zeilenstuecke;
    PLine FreieZeilen = nullptr;
    char* StueckFrei = nullptr;
    char* StueckEnde = nullptr;
    void StueckAnlegen();
};

}  // namespace km
