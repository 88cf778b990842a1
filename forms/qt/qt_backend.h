// The window layer's Qt 6 backend. A program makes its QApplication, then one
// tQtFensterschicht, which installs itself as the layer's backend and as the beeper
// for as long as it lives:
//
//   QApplication anwendung(argc, argv);
//   km::tQtFensterschicht schicht;
//
// It brings the print backend (qt_printer.h) along and reads the printer list.
//
// Custom-drawn controls paint into a backing image at the screen's pixel ratio
// (qt_canvas.h); every canvas call outside a paint event paints there and schedules the
// touched rectangle, and the paint event copies the image, asking the control to paint
// only what has not been drawn since it was last shown. Window messages posted from any thread travel as Qt events to the GUI
// thread and are delivered there through the handle registry.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>

#include <memory>

#include "forms/backend.h"
#include "forms/design_mode.h"
#include "base/beep.h"
#include "forms/key_table.h"
#include "forms/qt/qt_printer.h"

class QKeyEvent;

namespace km {

class tQtFensterschicht : public tFensterschicht, public tPiepser {
  public:
    tQtFensterschicht();
    ~tQtFensterschicht() override;

    std::unique_ptr<tNativ> NativErzeugen(tSteuerelement& element) override;
    std::unique_ptr<tZeitgeberNativ> ZeitgeberErzeugen(tVuvurTimer& zeitgeber) override;
    tPunkt Bildschirmgroesse() override;
    tRechteck Arbeitsbereich() override;
    tRechteck Rahmenbreiten(const tFormular& fenster) override;
    std::int32_t BildschirmDpi() override;
    tPunkt Mausposition() override;
    tUmschaltzustand Umschalttasten() override;
    void Piepton(std::int32_t frequenz, std::int32_t dauer) override;
    std::int32_t TextBreite(const tSchrift& schrift, std::string_view utf8) override;
    std::int32_t TextHoehe(const tSchrift& schrift, std::string_view utf8) override;
    // The style's own measures (qt_layout.cpp).
    tPunkt Wunschgroesse(const tSteuerelement& element) override;
    tRechteck Innenbereich(const tSteuerelement& element) override;
    tPunkt Listengroesse(const tListenelement& liste) override;
    tFormular* AktivesFenster() override;
    std::int32_t MeldungZeigen(const tMeldung& meldung) override;
    bool DateidialogAusfuehren(tDateidialogAuftrag& auftrag) override;
    bool SchriftdialogAusfuehren(tSchrift& schrift, bool nurFesteBreite) override;
    bool FarbdialogAusfuehren(tFarbe& farbe, const std::string& titel) override;
    std::vector<std::string> Schriftfamilien() override;
    bool SchriftHatFesteBreite(const std::string& familie) override;
    std::string FesteSystemschrift() override;
    bool HilfefensterZeigen(const std::string& seite, const std::string& anker, const std::string& inhalt) override;
    void SpracheAnwenden(tLanguage sprache) override;
    void AusstehendesVerarbeiten() override;
    bool NachrichtEinreihen(tHandle fenster, const tNachricht& nachricht) override;
    void ZwischenablageLeeren() override;
    bool ZwischenablageHat(const std::string& mime) override;
    std::optional<std::string> ZwischenablageLesen(const std::string& mime) override;
    void ZwischenablageSetzen(const std::string& mime, const std::string& daten) override;

  private:
    QObject* zusteller_ = nullptr;  // lives in the GUI thread, receives posted messages
    QObject* hinweisfilter_ = nullptr;  // holds back every tooltip while the program's hints are off
    // The printers come with the window layer.
    std::unique_ptr<tQtDruckschicht> druckschicht_;
    tFensterschicht* vorherige_ = nullptr;
    // Design mode of the dialog editor's surface (qt_design.h).
    std::unique_ptr<tEntwurfsschicht> entwurfsschicht_;
    tEntwurfsschicht* vorherigeEntwurfsschicht_ = nullptr;
    tPiepser* vorherigerPiepser_ = nullptr;
};

// The layer's colour as Qt colour; system colours and clDefault from the palette
// (clDefault: the given fallback role's colour).
QColor QtFarbe(tFarbe farbe, bool hintergrund);
QFont QtSchrift(const tSchrift& schrift);
// A Qt key event in the layer's terms (virtual key, shift state, AltGr, dead key, text).
tTastenereignis QtTastenereignis(const QKeyEvent& ereignis);
// The virtual key of a Qt key; 0 for none.
std::uint16_t QtTasteZuVirtuell(int qtTaste, bool ziffernblock);

}  // namespace km
