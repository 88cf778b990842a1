// The window list's view of a real editor window: a host window (tEditorForm) with a
// bookkeeping editor that tells the list when it has closed and when it has written an
// automatic backup.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/windows/editor_list.h"

namespace km {

class tListeneintragEditor;

// The bookkeeping editor of a listed window: the class itself, with the list's steps
// after its close query and its automatic backup.
class tGelisteterEditor : public tKalmorenEditor {
  public:
    explicit tGelisteterEditor(tKomponente* besitzer);
    ~tGelisteterEditor() override;

    bool DarfSchliessen() override;
    bool SchliessenAbfragen() override;
    bool SicherungskopieSchreiben() override;

    // The list's handle on this window; lives as long as the editor.
    std::unique_ptr<tListeneintragEditor> Eintrag;
    // An automatic backup has been written at least once.
    bool SicherungGeschrieben = false;
};

class tListeneintragEditor : public tListenEditor {
  public:
    explicit tListeneintragEditor(tGelisteterEditor& editor) : K(editor) {}
    tGelisteterEditor& K;

    bool DateiLaden(const std::string& name) override;
    void LeerAnlegen(const std::string& name) override;
    bool VorlageLaden(const std::string& vorlage, const std::string& name) override;
    bool VorlageUebernehmen(const std::string& vorlage) override;
    void NurLesenSetzen(bool nurLesen) override;
    void EditortypSetzen(std::uint8_t typ) override;
    tRechteck Fensterplatz() const override;
    void FensterplatzSetzen(const tRechteck& platz) override;
    void StandardschriftAnwenden() override;
    void DarstellungSetzen(std::uint8_t fontnummer, tFarbe text, tFarbe hintergrund) override;
    std::uint8_t Fontnummer() const override;
    tFarbe Textfarbe() const override;
    tFarbe Hintergrundfarbe() const override;
    std::vector<std::string> Textzeilen() const override;
    void ZeileErsetzen(std::int32_t zeile, const std::string& text) override;
    bool Blockzeilen(std::int32_t& erste, std::int32_t& letzte) const override;
    std::string Dateiname() const override;
    std::uint8_t Editortyp() const override;
    bool NurLesen() const override;
    bool Geaendert() const override;
    std::int32_t Cursorzeile() const override;
    bool Sichern() override;
    bool NeuLaden() override;
    void NeuZeichnen() override;
    void ZeilenzustandErneuern() override;
    void FaerbungErneuern() override;
    void StatusAktualisieren() override;
    void NachVorneBringen() override;
    void ZeileAnsteuern(std::int32_t zeile) override;
    bool Schliessen() override;
    bool SicherungGeschrieben() const override { return K.SicherungGeschrieben; }
    void Aktiviert() override;
    bool DosText() const override { return !K.AnzeigeAnsiLesen(); }
};

// Makes the host window (owned by `besitzer`) with its editor for a new list entry.
tListenEditor* GelistetesEditorfensterErzeugen(tKomponente* besitzer, const tDateiauftrag& auftrag);

}  // namespace km
