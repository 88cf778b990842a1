// The window "Einnahmen- und Ausgabenkonten für EÜR": for a cash-basis profit
// calculation a booking line names one income or expense account, optionally with a
// VAT letter. The user picks the account from the chart's income accounts
// (ERTRAGSKONTEN) or expense accounts (AUFWANDSKONTEN) with its VAT treatment; the
// result is the account's short designation, followed by a blank and the VAT letter
// when the treatment differs from the account's default.
//
// The caller sets the VAT choice from the line's letter (o 0, h 1, v 2, s 3, else 4),
// calls Laden, shows the window modally and reads Ergebnis and Ergebniserklaerung.
// The chart is read through KerndatenLesen (dialogs/core_access.h): while a job holds
// it the list stays empty. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "forms/controls.h"

namespace km {

// The VAT choice that presets the account's default.
inline constexpr std::int32_t EuerMwstKeine = 4;

// Shows help topic 91; the program connects its help. Without it the layer's help.
inline std::function<void(std::int32_t thema)> EuerHilfeZeigen;

class tEuerKonten : public tVuvurForm {
  public:
    explicit tEuerKonten(tKomponente* besitzer);

    tRadioGroup* KontenartAuswahl = nullptr;  // "Konten": Einnahmen, Ausgaben
    tListBox* KontenListe = nullptr;
    tRadioGroup* MwstAuswahl = nullptr;  // "Mehrwertsteuer": ohne, halb, voll, sonder
    tBitBtn* UebertragenKnopf = nullptr;          // "Übertragen"
    tBitBtn* AbbrechenKnopf = nullptr;          // "Abbrechen"
    tBitBtn* HilfeKnopf = nullptr;          // "Hilfe"

    bool ErstesZeigen = true;
    bool Laedt = false;
    std::string Ergebnis;            // internal text
    std::string Ergebniserklaerung;  // internal text
    std::int32_t MwstWahl = EuerMwstKeine;

    // Fills the window with the income (or expense) accounts; the given account's row
    // is selected, with the VAT choice unless it is 4.
    void Laden(bool einnahmen, std::int32_t konto);
    // Takes the selected row over into the result and closes the window.
    void Uebertragen();

    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void GroesseGeaendert() override;
    void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) override;

  private:
    void AuswahlGeaendert();
    std::int32_t listeRechts_ = -1, listeUnten_ = 0, knopfUnten_ = 0, hilfeRechts_ = 0;
};

// The account's VAT treatment by default (0 ohne .. 3 sonder): the chart's kind for a
// booking of the account against the automatic counter account, the account on the
// credit side when it is an income account.
std::int32_t EuerStandardMwst(std::int32_t konto);

}  // namespace km
