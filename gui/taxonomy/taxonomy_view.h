// The window "E-Bilanz Taxonomie-Dialog": the account chooser's window class in its
// taxonomy mode. The tree shows the taxonomy's items with their account counts; for the
// selected item the upper list holds the accounts assigned to it, the lower one those
// that may still be assigned, and "zuordnen" moves the checked accounts across. The
// quick-entry field searches items, a memo keeps the item's comment, and closing saves
// Taxonomie.skt and checks the assignment against the chart.
//
// The window reads a copy of the chart and the run's taxonomy names handed over when
// it is made; what it computes is tTaxonomiemodell's. GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/check_list.h"
#include "gui/chooser/account_chooser.h"
#include "gui/taxonomy/taxonomy_model.h"

namespace km {

// What the view asks of the program; the main window fills these, tests replace them.
struct tTaxonomieDienste {
    std::function<bool()> JobLaeuft;
    std::function<void(std::int32_t code)> Posten;
    std::function<void(std::int32_t thema)> HilfeZeigen;
    // A line of the main window's error list (the front end's error flag).
    std::function<void(const std::string& text)> Fehlerzeile;
    // Opens a comment file in an editor window of type 16 at line 0.
    std::function<void(const std::string& datei)> KommentarOeffnen;
    // The directories searched for TAXONOMIE.CSV, in order.
    std::function<std::vector<std::string>()> Tabellenverzeichnisse;
    // The output directory that holds "footnotes-txt".
    std::function<std::string()> Ausgabeverzeichnis;
    // The assignment script's full name.
    std::function<std::string()> Skriptdatei;
    // The directory of the check and listing files.
    std::function<std::string()> Listenverzeichnis;
    // The view closed: its items are gone and the run's taxonomy names are emptied.
    std::function<void()> Geschlossen;
};
inline tTaxonomieDienste Taxonomiedienste;

// Set by Ctrl with the account chooser's "E-Bilanz" button: the next reading of the
// taxonomy writes TAXTEXT.TXT. One-shot.
inline bool TaxtextSchalter = false;

inline constexpr std::int32_t KommentarHoeheGeladen = 100;
inline constexpr std::int32_t KommentarHoeheLeer = 40;

class tTaxonomieauswahl : public tKontenauswahl {
  public:
    // The chart copy and the run's names the taxonomy is built from.
    tTaxonomieauswahl(tKomponente* besitzer, std::shared_ptr<const tKontenwahlDaten> daten, tTaxonomieLauf lauf);

    tCheckListBox* ZugeordnetHakenliste = nullptr;  // upper list (KontenListe): assigned
    tCheckListBox* NichtZugeordnetHakenliste = nullptr;  // lower list (NichtZugeordnetListe): not yet assigned
    tMemo* KommentarMemo = nullptr;           // the item's comment

    tTaxonomiemodell M;
    bool KommentarGeladen = false;
    bool KommentarGeaendert = false;
    bool WarGezeigt = false;
    std::vector<std::int32_t> ObenKonten, UntenKonten;

    void TaxonomieListenFuellen();
    void Zuordnen();  // "zuordnen"
    void EBilanzSuchenVon(std::int32_t start, const std::string& text);
    void Weitersuchen();
    void FussnoteLaden();
    bool FussnoteSpeichern();
    void FussnoteSichern();
    void FussnoteNeuLaden(const std::string& gespeicherteDatei);  // code 153
    std::string FussnotenDateiname() const;
    void TaxonomieLayout();

    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void GroesseGeaendert() override;

  private:
    void Aufbauen();
    void BaumFuellen();
    void KnotentexteAbgleichen();
    void KommentarZeigen();
    // A click on, or the focus in, the memo without a comment: it empties for typing.
    void KommentarBeginnen();
    std::shared_ptr<const tKontenwahlDaten> startdaten_;
    tTaxonomieLauf startlauf_;
    bool kommentarSichtbar_ = false;
    bool layoutLaeuft_ = false;
};

}  // namespace km
