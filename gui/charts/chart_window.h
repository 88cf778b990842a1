// Chart windows and the graphical chart hook. The script engine reports a chart block to
// tAbbildungenGrafisch on the processing thread; every ***ABB command is handed to the GUI
// thread by a synchronised call and carried out there by AbbildungsbefehlAusfuehren, which
// picks the window (TAbbild) and gives it the finished chart at ***ABB ENDE. Rows are
// collected on the processing thread into a chart that no window shows yet.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "gui/charts/chart_model.h"
#include "processing/chart_hook.h"

namespace km {

// The custom-drawn control that fills a chart window.
class tAbbZeichnung : public tVuvurControl {
  public:
    explicit tAbbZeichnung(tKomponente* besitzer);
    std::shared_ptr<const tDiagramm> Diagramm;
    void Neuzeichnen(const tRechteck& bereich) override;
};

class TAbbild : public tVuvurForm {
  public:
    explicit TAbbild(tKomponente* besitzer);
    ~TAbbild() override;

    bool Torte = false;
    tAbbZeichnung* DiagrammBild = nullptr;
    std::int32_t Fensterindex = -1;  // 0..19; -1 from the 21st window on
    std::int32_t Programm = 1;       // processing program current at creation

    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    // The user minimised or restored the window: the menu item follows, and a window
    // going down keeps its last normal placement.
    void BeiNativemFensterzustand(tFensterzustand z) override;
    // The chart to show from now on.
    void DiagrammSetzen(std::shared_ptr<const tDiagramm> d);
    // Stores the placement for the window index and program (indices 0-19 only).
    void PlatzierungSichern();
};

// Hook and window state of the program (one set). Everything but the atomics belongs to
// the GUI thread, or to the processing thread while the GUI thread waits on a command.
struct tAbbildungsstand {
    std::string Befehlstext;
    bool Erledigt = true;
    std::vector<std::string> Labels;  // column labels of the last plain line, at most 21
    std::int32_t Zeilen = 0;          // rows committed to the current chart
    bool LabelsAn = true;
    bool Getauscht = false;
    double Minimum = 0.0;
    std::uint8_t Textlaenge = 15;
    std::uint8_t Saeulenbreite = 70;
    std::vector<TAbbild*> Fenster;  // in the order of their first use
    std::int32_t Aktuell = -1;      // index into Fenster; -1 none
    std::int32_t Fensterzaehler = 0;
    std::shared_ptr<tDiagramm> Diagramm;  // the chart being filled; none while drawing is off
    TAbbild* Ziel = nullptr;              // the window that gets it at ENDE
    bool UeberzaehligGemeldet = false;    // one log line per chart for dropped values
    // Set by the processing thread at the end of an output pass.
    std::atomic<bool> LaufBeendet{false};
    // The main window's chart menu item is refreshed on the tick at which this is 1.
    std::atomic<std::int32_t> MenueAuffrischen{0};
};

inline tAbbildungsstand Abbildungsstand;

// Owner of new chart windows (the main window); null: none.
inline tKomponente* AbbildungsfensterBesitzer = nullptr;
// Whether the main window's "Grafiken" switch allows drawing.
bool AbbZeichnenErlaubt();

class tAbbildungenGrafisch : public tAbbildungenAllgemein {
  public:
    // Runs the function on the GUI thread and waits; false when it did not run (the
    // program closes). Empty: runs it directly (tests, or a caller on the GUI thread).
    std::function<bool(const std::function<void()>&)> Uebergabe;

    void AbbBefehl(const std::string& parameter) override;
    void AbbVariablenname(const std::string& text) override;
    void AbbWert(double wert) override;
    void AbbZeileBeginn() override;
    void AbbZeileEnde() override;
    void AbbVorAusgabezeile() override;
    void AbbAusgabezeile(const std::string& zeile) override;
    void AbbAusgabeEnde() override;

  private:
    std::string zeilentext_;
    std::size_t werteanzahl_ = 0;
    bool kopfzeile_ = false;
    std::array<double, AbbWerteHoechstzahl> werte_{};
};

// GUI thread: carries out the pending command text (code 101); nothing when none waits.
void AbbildungsbefehlAusfuehren();
// Every chart window stores its placement and closes; the list is emptied.
void AbbildungenSchliessen();
bool AbbildungMinimiert();
// true: minimised chart windows are restored and brought to the front; false: every
// other chart window is minimised.
void AbbildungenZeigen(bool zeigen);
// The chart menu item's state: 0 disabled (no window), 1 "Abbildungen anzeigen", 2 "Abbildungen schließen".
std::int32_t AbbildungsmenueZustand();

}  // namespace km
