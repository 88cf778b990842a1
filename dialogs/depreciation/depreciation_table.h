// The table of useful lives for depreciation: the window that shows the tables
// AFAINFO*.TXT of the program directory as a tree (groups of asset kinds, each asset
// with its number of years), one table per edition chosen under "Gültigkeit", beside
// the depreciation methods the scripts defined. It serves as an information window
// and as a modal chooser that fills a field with a method letter and a number of years.
//
// A table file: comment lines are empty or begin with '*'; the first line beginning
// with '!' holds the table's title; every other line is an entry whose leading blanks
// give its level (two blanks a level) and whose last word, when it is one or two
// digits, is the number of years. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "forms/controls.h"
#include "forms/tree_view.h"

namespace km {

// The tree holds this many levels; deeper entries are shown at the deepest level.
inline constexpr std::int32_t AfaEbenen = 10;

// One entry line taken apart: level (1 for no leading blank, not limited here), the
// text as shown ("Büromöbel (13)"), the years (0 for a heading).
struct tAfaEintrag {
    std::int32_t Ebene = 1;
    std::string Text;
    std::int32_t Jahre = 0;
};
tAfaEintrag AfaEintragZerlegen(std::string_view zeile);

// The window caption for an entry of y years: "Zeitraum 8 Jahre, 12% lin. Afa pro Jahr";
// 0 years give the table's caption.
std::string AfaZeitraumText(std::int32_t jahre);

// Shows a help topic (96 the table, 242 the methods); the program connects its help.
// Without it the layer's help is asked.
inline std::function<void(std::int32_t thema)> AfaHilfeZeigen;

class tAfaTabelle : public tVuvurForm {
  public:
    explicit tAfaTabelle(tKomponente* besitzer);

    tBitBtn* OkKnopf = nullptr;  // "OK", in the chooser "Auswählen"
    tGroupBox* ZeitraumGruppe = nullptr;
    tRadioGroup* GueltigkeitAuswahl = nullptr;  // "Gültigkeit": one entry per table file
    tTreeView* NutzungsdauernBaum = nullptr;
    tLabel* JahreBeschriftung = nullptr;
    tEdit* JahreFeld = nullptr;  // "Jahre"
    tButton* JahreHilfeKnopf = nullptr;
    tGroupBox* MethodeGruppe = nullptr;
    tListBox* MethodenListe = nullptr;  // the depreciation methods
    tButton* MethodeHilfeKnopf = nullptr;

    std::int32_t Dateizaehler = -1;  // number of the last table file found, from 0
    std::string Tabellendatei;       // the current table file (internal text)
    std::int32_t GewaehlteJahre = 0;
    char Methodenbuchstabe = 0;  // 0: none
    bool MethodenVorhanden = false;
    bool NeuLaden = true;  // the next showing prepares the window
    bool Fuellt = false;   // the window fills itself; its controls' events do nothing
    bool Auswahlmodus = false;
    bool NachSchliessenFreigeben = false;  // the information window goes when closed

    // Shows the table chosen under "Gültigkeit".
    void Aktualisieren();
    // Finds the table files of the directory (internal text) whose names match the mask:
    // every file's title when tabelle is -1, else reads table number `tabelle`.
    void SearchPathWild(const std::string& verzeichnis, const std::string& maske, std::int32_t tabelle);
    // Reads the current table file: its title only when tabelle is -1, else its entries.
    void OutlineAktualisieren(std::int32_t tabelle);
    // Shows the selected entry's years.
    void AfaAnzeigen();

    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void GroesseGeaendert() override;
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;
    // Closing, whichever way: the method letter from the selected method line.
    void Schliessbehandlung();

  private:
    void ErstesZeigen();
    void Auswaehlen();
    std::int32_t randRechts_ = -1, randUnten_ = 0, baumRechts_ = 0, baumUnten_ = 0, knopfRechts_ = 0,
                 knopfUnten_ = 0, listeRechts_ = 0, knopfAbstand_ = 0;
};

// The information window: a new window shown non-modally; "OK" closes it.
tAfaTabelle* AfaInfoAnzeigen();
// The modal chooser for a field whose text holds an optional method letter and a
// number of years ("L10"); the choice is written back into the field.
void AfaZeitraumAuswaehlen(tSteuerelement& feld);

}  // namespace km
