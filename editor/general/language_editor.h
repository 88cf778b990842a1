// The language layer of the editor family: the texts and number separators the general
// editor leaves open, in the user-interface language, and the editor's behaviour options.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/general/general_editor.h"

namespace km {

class tIniDatei;

// The behaviour options, one switch per entry; entry n is option n of the options list.
inline constexpr std::int32_t VerhaltenAnzahl = 17;
using tFeeling = std::array<bool, VerhaltenAnzahl>;
using pFeeling = tFeeling*;

// The key of the options' text form in the editor settings file.
inline constexpr std::string_view VerhaltenSchluessel = "FeelingArray";

// What the options exchange needs of a check list: items with a check mark each. The
// options page's list control is wrapped in this, so that the editor library stays free
// of dialogs and the exchange can be tested without a window.
class tCheckliste {
public:
    virtual ~tCheckliste() = default;
    virtual void EintraegeLeeren() = 0;
    // Adds an item (UTF-8) at the end, unchecked.
    virtual void EintragHinzufuegen(std::string_view utf8) = 0;
    virtual std::int32_t EintragAnzahl() const = 0;
    virtual bool Angehakt(std::int32_t n) const = 0;
    virtual void AngehaktSetzen(std::int32_t n, bool angehakt) = 0;
};

struct tSprachebene {
    // The settings file of the options' exchange; the program that reads or writes the
    // options through an editor assigns it, the editor library never creates it.
    tIniDatei* EditorEinstellungen = nullptr;
};
inline tSprachebene Sprachebene;

void SprachebeneInitialisieren();

class TGeneralLanguageEditor : public TGeneralEditor {
public:
    using TGeneralEditor::TGeneralEditor;

    // ---- The operations the general editor leaves open ----
    char Tausendertrennzeichen() const override;
    char Dezimaltrennzeichen() const override;
    void MeldungSpalteEinfuegen(std::string& text) override;
    void MeldungKeineSpalte(std::string& text) override;
    void MeldungDateiGeaendert(std::string& text) override;
    void MeldungKeineTextdatei(std::string& text) override;
    void MeldungNichtVeraendert(std::string& text) override;
    void StrgName(std::string& text) override;
    void MeldungSchreibgeschuetzt(std::string& text) override;
    void MeldungDocNurLesen(std::string& text) override;
    void MeldungDruckfehler(std::string& text) override;

    // The German text when the user-interface language is German, else the English one.
    static std::string SprachText(std::string_view deutsch, std::string_view englisch);

    // ---- The behaviour options in Feeling; each does nothing while Feeling is unset ----
    // Options 0, 2, 3, 4, 5, 6 and 8 on; the others keep their values.
    void VerhaltenVorbelegen();
    // The text form under "FeelingArray" in the section of EditorEinstellungen.
    void VerhaltenSchreiben(const std::string& abschnitt);
    // Reads "FeelingArray" (a missing key switches every option off) and applies it.
    void VerhaltenLesen(const std::string& abschnitt);
    // Caret shape, EditOptions bits, insert mode and the option fields of this editor.
    void VerhaltenAnwenden();

    // Names this editor in the question MeldungDateiGeaendert; set by the subclass.
    std::string EditorBezeichnung;
    // The options this editor applies: shared by all editors of the program and owned by
    // the program's settings, never by the editor.
    pFeeling Feeling = nullptr;
    // Stored by option 4; no operation of the editor reads it.
    bool CursorHinterZeilenende = false;
};

// The hint of the control in the user-interface language (internal text in).
void SprachHinweisSetzen(tSteuerelement& control, std::string_view deutsch, std::string_view englisch);

// The option texts of the language (internal text), in option order.
std::string Verhaltenstext(std::int32_t n);
// Empties the check list and adds the 17 option texts of the language.
void VerhaltenstexteEintragen(tCheckliste& liste);
// Checks item n when option n is on; a list with fewer items takes what it has room for.
void VerhaltenInCheckliste(tCheckliste& liste, const tFeeling& optionen);
// Option n := item n checked; options without an item keep their values.
void VerhaltenAusCheckliste(const tCheckliste& liste, tFeeling& optionen);

// 17 letters, "X" for an option on, "O" for one off.
std::string VerhaltenAlsText(const tFeeling& optionen);
// Option i-1 := (character i is "X" or "x"), for the characters the text has, at most 17;
// options beyond the text's length keep their values.
void VerhaltenAusText(std::string_view text, tFeeling& optionen);

}  // namespace km
