// The design surface of the dialog editor: a dialog window whose elements are put in
// design mode, so that the mouse and the keys place, select, move and resize them
// instead of using them. The interaction itself is the controller of
// design_surface.h; this window feeds it mouse points in page coordinates, keeps the
// element controls where the records say, paints the grid and shows the markers,
// outlines and band on the layer's overlay.
//
// For the dialog editor window (its owner):
// - `Steuerung.AenderungVormerken` is called before the surface changes the document
//   (the undo keeper takes its snapshot there); `Steuerung.VeraendertGeaendert` reports
//   the changed flag (`Steuerung.Veraendert`) going on, or back off after Escape;
// - `Steuerung.AuswahlGeaendert` reports every change of the selection
//   (`Auswahlanzahl`, `MarkiertesElement`), the current element is
//   `AktuellesElement()`; messages 1027 (show the current element) and 1028 with
//   code 0 (show the position) are posted to the owner;
// - `Steuerung.Kopieren`, `Einfuegen`, `Rueckgaengig`, `Wiederherstellen`,
//   `HilfeIndexZeigen` are the keys' requests for what the editor handles;
// - `DarfSchliessen` is the only way to let the window close;
// - `StandardSchriftname`/`StandardSchriftgroesse`: the font new elements get.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/window/kmform.h"
#include "forms/design_mode.h"
#include "gui/dlgeditor/design_surface.h"

namespace km {

inline constexpr std::uint32_t NachrichtAktuellesElement = 1027;
inline constexpr std::uint32_t NachrichtPositionZeigen = 1028;

class TFormEditor : public KMForm, public tEntwurfsempfaenger {
  public:
    explicit TFormEditor(tKomponente* besitzer);
    ~TFormEditor() override;

    tEntwurfssteuerung Steuerung{Dokument};
    bool DarfSchliessen = false;
    bool Zerstoerung = false;
    std::string StandardSchriftname;
    std::int32_t StandardSchriftgroesse = 0;

    void SetupComponent() override;
    void SetupShow() override;
    bool SchliessenErlaubt() override;
    void Neuzeichnen(const tRechteck& bereich) override;
    void ZeichenEingabe(char& zeichen, std::int32_t wiederholung) override;
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;
    void BeiMausNieder(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void BeiMausHoch(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void BeiMausBewegung(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void GroesseGeaendert() override;

    // Reads the dialog file into the surface; every element is put in design mode.
    bool EntwurfLaden(const std::string& name);
    // Edit mode (elements designed) or test mode (elements used as in the dialog).
    void EditiermodusSetzen(bool editieren);
    bool Editiermodus() const { return Steuerung.Editiermodus; }

    void ElementMarkieren(std::optional<std::size_t> e) { Steuerung.ElementMarkieren(e); }
    void MarkierungAufheben() { Steuerung.MarkierungAufheben(); }
    void MarkierungAbgeschlossen() { Steuerung.MarkierungAbgeschlossen(); }
    std::optional<std::size_t> MarkiertesElement(std::size_t i) const { return Steuerung.MarkiertesElement(i); }
    std::size_t Auswahlanzahl() const { return Steuerung.Auswahlanzahl(); }
    std::optional<std::size_t> AktuellesElement() const { return Steuerung.AktuellesElement; }
    void AktuellesElementSetzen(std::optional<std::size_t> e) { Steuerung.AktuellesElementSetzen(e); }
    // After the editor changed positions or sizes of elements.
    void NachAnordnenAktualisieren();
    void LinksAusrichten() { Steuerung.LinksAusrichten(); }
    void RechtsAusrichten() { Steuerung.RechtsAusrichten(); }
    void ObenAusrichten() { Steuerung.ObenAusrichten(); }
    void UntenAusrichten() { Steuerung.UntenAusrichten(); }
    void HorizontalZentrieren() { Steuerung.HorizontalZentrieren(); }
    void VertikalZentrieren() { Steuerung.VertikalZentrieren(); }
    void GruppeHorizontalZentrieren() { Steuerung.GruppeHorizontalZentrieren(); }
    void GruppeVertikalZentrieren() { Steuerung.GruppeVertikalZentrieren(); }

    // The index of an element control, or none.
    std::optional<std::size_t> ElementIndex(const tSteuerelement& c) const;
    // The overlay's marks and the grid dots now (what is shown).
    std::vector<tUeberlagerungsteil> Ueberlagerung() const;

    // Design-mode input of the element controls.
    void EntwurfMausUnten(tSteuerelement& c, tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x,
                          std::int32_t y) override;
    void EntwurfMausBewegt(tSteuerelement& c, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void EntwurfMausOben(tSteuerelement& c, tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x,
                         std::int32_t y) override;
    void EntwurfTaste(std::uint16_t taste, tUmschaltzustand umschalt) override;
    void EntwurfZeichen(std::string_view utf8) override;

  private:
    void ClientAktualisieren();
    void ElementeVerdrahten();
    void AnzeigeZeigen();
    void AnOwnerPosten(std::uint32_t nummer);
    std::int32_t SeiteX(std::int32_t x) const { return x + HorizontalerVersatz; }
    std::int32_t SeiteY(std::int32_t y) const { return ClientHoehe() - y + VertikalerVersatz; }
    std::vector<tUeberlagerungsteil> gezeigt_;
    tCursorform cursor_ = tCursorform::crArrow;
};

}  // namespace km
