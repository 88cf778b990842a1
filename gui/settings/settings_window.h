// The settings book's window tEinstellungsfenster: a list of its eleven pages beside the page shown,
// the fields of each page bound to the book's logic, "OK" and "Abbrechen" below.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/check_list.h"
#include "forms/controls.h"
#include "gui/settings/settings_book.h"

namespace km {

class tEinstellungsfenster : public tVuvurForm {
  public:
    tEinstellungsfenster(tKomponente* besitzer, tEinstellungsbuchDienste dienste, std::function<void(std::int32_t)> hilfe);
    ~tEinstellungsfenster() override;

    tEinstellungsbuch Buch;
    tListBox* BuchSeiten = nullptr;
    std::array<tGroupBox*, EinstellungsbuchSeiten> TabSheet{};
    tButton* OkKnopf = nullptr;  // "OK"
    tButton* AbbrechenKnopf = nullptr;  // "Abbrechen"
    // Fields that are more than a text, a box or a list choice.
    std::array<std::array<tEdit*, 4>, MwstZeitraeume> MwstTabelle{};
    tComboBox* UmstellungWahl = nullptr;  // change-over
    tComboBox* StandardwerteWahl = nullptr;  // country defaults
    tEdit* EditKurs = nullptr;
    tLabel* LabelAmtlich = nullptr;
    tScrollBar* PrioritaetRegler = nullptr;
    tCheckListBox* ProtokollListe = nullptr;  // logging per file kind
    tLabel* LabelVerzeichnis = nullptr;
    tComboBox* ComboProtokoll = nullptr;
    tListBox* ListBoxGiro = nullptr;
    tEdit *EditIban = nullptr, *EditBic = nullptr;
    tLabel* LabelGiroHinweis = nullptr;
    tListBox* ZeitraumTabelle = nullptr;  // the periods, row by row
    std::array<tEdit*, 3> ZeitraumFeld{};
    tCheckListBox* EditorverhaltenListe = nullptr;  // editor behaviour
    tMemo* MemoAnfangstext = nullptr;
    tComboBox* ComboProgramm = nullptr;
    tMemo* MemoSkripte = nullptr;
    tMemo* MemoBuchungsdateien = nullptr;

    // Shows the page (0..10), as other windows do when they open the book on a page.
    void SeiteSetzen(std::int32_t seite);
    std::int32_t Seite() const { return Buch.Seite; }
    // The controls from the book's fields and back.
    void FelderZeigen();
    void FelderLesen();
    // The bank page's IBAN and BIC coloured by whether they can be stored, and why not.
    void GiroAnzeigen();
    void ZeitraumlisteZeigen();
    // Reads every field into the live settings (before a run and the transfer form).
    void EinstellungenUebernehmen();

    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;

  private:
    struct tText {
        tEdit* Feld;
        std::string* Wert;
    };
    struct tHaken {
        tCheckBox* Feld;
        bool* Wert;
    };
    struct tWahl {
        tComboBox* Feld;
        std::int32_t* Wert;
    };
    std::vector<tText> texte_;
    std::vector<tHaken> haken_;
    std::vector<tWahl> wahlen_;
    std::function<void(std::int32_t)> hilfe_;
    tBuchschluss schluss_ = tBuchschluss::Fenster;
    bool zeigtGerade_ = false;  // the fields are being filled by code

    tEdit* Text(tGroupBox* seite, std::int32_t x, std::int32_t y, std::int32_t lb, std::int32_t fb,
                std::string_view beschriftung, std::string* wert);
    tCheckBox* Haken(tGroupBox* seite, std::int32_t x, std::int32_t y, std::int32_t b, std::string_view beschriftung,
                     bool* wert);
    tComboBox* Wahl(tGroupBox* seite, std::int32_t x, std::int32_t y, std::int32_t lb, std::int32_t fb,
                    std::string_view beschriftung, std::vector<std::string> eintraege, std::int32_t* wert);
    void SeitenAnlegen();
    // One page each, in the order of the pages.
    void MwstSeiteAnlegen();
    void NamenSeiteAnlegen();
    void ProgrammSeiteAnlegen();
    void ComputerSeiteAnlegen();
    void FormateSeiteAnlegen();
    void MehrplatzSeiteAnlegen();
    void ProtokollSeiteAnlegen();
    void GiroSeiteAnlegen();
    void ZeitraumSeiteAnlegen();
    void RozedarSeiteAnlegen();
    void EditorverhaltenSeiteAnlegen();
    void SofortMelden(tEdit* e, void (tEinstellungsbuch::*m)(const std::string&));
    // A file name field with its chooser button; its colour tells whether the file exists.
    void Dateifeld(tEdit* feld, tGroupBox* seite, std::int32_t x, std::int32_t y, std::string_view maske);
    std::vector<tEdit*> dateifelder_;
};

// The background of a file name field: the window colour when empty, light green when
// the file exists (its name compared without regard to case), light blue otherwise.
tFarbe DateifeldFarbe(const std::string& utf8);

// The book while it exists (made on first request, owned by the main window).
inline tEinstellungsfenster* Einstellungsfenster = nullptr;

}  // namespace km
