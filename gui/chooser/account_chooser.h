// The window "Konto auswählen": on its left the account sets of the loaded chart as a
// tree (the predefined sets in a fixed hierarchy, the chart's round- and curly-bracket
// sets, the sets that scripts define), on its right the accounts of the selected set.
// In look-up use a double click jumps to the place in the run's output where the
// account was written; in choosing use (a booking field asked, code 15) the window is
// modal and returns the chosen account in KontenwahlErgebnis.
//
// The chart is read through KerndatenLesen (dialogs/core_access.h); while a job holds
// it the window shows the snapshot the job published. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/settings_record.h"
#include "forms/controls.h"
#include "forms/panels.h"
#include "forms/tree_view.h"
#include "gui/chooser/chooser_tree.h"

namespace km {

// What the window asks of the rest of the program; each has a default that the
// program's own services give, tests replace them.
struct tKontenwahlDienste {
    // Jumps to the account's place in the run's output.
    std::function<void(std::int32_t konto)> KontoZeigen;
    // Opens a chart file in an editor at a line (editor type 1).
    std::function<void(const std::string& datei, std::int32_t zeile)> KontenplanOeffnen;
    std::function<void(std::int32_t thema)> HilfeZeigen;
    // Posts a code to the main window (131, 154).
    std::function<void(std::int32_t code)> Posten;
    // The snapshot of the core data while a job holds the tables; null when none.
    std::function<std::shared_ptr<const tKontenwahlDaten>()> Schnappschuss;
    // Moves the window below the main window's compact top position.
    std::function<void(tFormular&)> UnterHauptfenster;
    // The window list is to be refreshed.
    std::function<void()> FensterlisteNeu;
};
inline tKontenwahlDienste Kontenwahldienste;

// The placement shared by the account chooser and the taxonomy view.
inline tFormPos KontenwahlPlatz;

// Above this many accounts the list waits for the first click in the tree.
inline constexpr std::int32_t SofortFuellenBis = 2000;

inline constexpr std::string_view KeinKontoGewaehlt = "W\xE4hlen Sie bitte zuerst ein Konto aus!";

class tKontenauswahl : public tVuvurForm {
  public:
    explicit tKontenauswahl(tKomponente* besitzer);

    tPanel* LinkeLeiste = nullptr;  // left panel
    tTreeView* KontenmengenBaum = nullptr;
    tMemo* SummenMemo = nullptr;  // sums, hidden until "Summenkonto" is checked
    tMemo* ErklaerungMemo = nullptr;  // explanation of the selected set
    tLabel* SchnelleingabeBeschriftung = nullptr;
    tEdit* SchnelleingabeFeld = nullptr;  // quick entry
    tCheckBox* SummenkontoKaestchen = nullptr;  // "Summenkonto"
    tBitBtn* OkKnopf = nullptr;      // "OK"
    tBitBtn* HilfeKnopf = nullptr;      // "Hilfe"
    tBitBtn* UebersichtKnopf = nullptr;      // "Übersicht"
    tSplitter* MittlererTrennRand = nullptr;
    tPanel* RechteLeiste = nullptr;  // right panel
    tListBox* KontenListe = nullptr;
    tCheckBox* NurBebuchteKaestchen = nullptr;  // "nur bebuchte Konten anzeigen"
    tBitBtn* KontendarstellungKnopf = nullptr;      // "Kontendarst."
    tBitBtn* KontenplanKnopf = nullptr;      // "Kontenplan"
    tBitBtn* AuswaehlenKnopf = nullptr;      // "Auswählen"
    tBitBtn* EBilanzKnopf = nullptr;      // "E-Bilanz"
    tLabel* FilterBeschriftung = nullptr;        // "Filter"
    tEdit* FilterFeld = nullptr;
    tListBox* NichtZugeordnetListe = nullptr;  // taxonomy view only
    tLabel* NichtZugeordnetBeschriftung = nullptr;      // taxonomy view only

    bool Modus = false;  // false: account chooser
    bool NeuAufbauen = true;
    bool AufBaumklickWarten = true;
    std::string Wahlmuster;  // internal text; empty in look-up use
    std::int32_t WahlStartkonto = 0;
    std::int32_t ZuWaehlendeZeile = -1;
    std::int32_t AktuellesKonto = 0;
    std::string Filter;  // in capitals, internal text
    bool SchnelleingabeSperre = false;
    bool StrgBeiEBilanz = false;
    // One account index per row of the list.
    std::vector<std::int32_t> Zeilenkonten;
    tKontenmengenbaum Baum;
    std::shared_ptr<const tKontenwahlDaten> Daten;

    void KontenmengenbaumAufbauen();
    void KontenlisteFuellen();
    void HaldenmengenAuflisten(tGruppentyp art, bool erstesAlsKind);
    void SelbstDefinierteHaldenmengenLoeschen();
    void KontoUeberschriftSetzen();
    void SummenkontoAnzeigen();
    // Code 131: selects the row to select.
    void ZeileWaehlen();
    // The refresh at the end of a run: the script sets anew, the list again.
    void NachLaufAktualisieren();
    // Code 151: after a chart saved in an editor the tree anew; the list again.
    void Aktualisieren(bool kontenplanGeaendert);

    // Handlers.
    void KontenauswahlOnSetupShow();
    void KontenmengenBaumOnMouseClick();
    void KontenListeDblClick();
    void KontenListeOnItemFocus();
    void SchnelleingabeFeldOnChange();
    void FilterFeldOnChange();
    void AuswaehlenKnopfOnClick();
    void KontendarstellungKnopfOnClick();
    void KontenplanKnopfOnClick();
    void Layout();

    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void GroesseGeaendert() override;
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;
    void BeiMausBewegung(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;

  private:
    void DatenHolen();
    void BaumFuellen();
    void Protokollieren();
    std::int32_t ZeilenKonto() const;
    bool ZeileNoetig();
    void Waehlen(std::int32_t konto);
};

// The caption's closing-balance part: "; Summe EB " and the amount with S or H.
std::string SummeEBText(double summe);
// The caption for an account: "Konto " + number + VAT mark + " aufrufen" and its balance.
std::string KontoUeberschrift(const tKontenwahlDaten& d, std::int32_t konto);
// The lines of the sums memo from the six column sums (AB, ZUG, EB, debit and credit each).
std::vector<std::string> Summentabelle(const std::array<double, 6>& werte, std::int32_t stellen);

}  // namespace km
