// The script commands that select accounts, filter bookings, positions and items,
// define named sets, variables, conditions, counters, sums, factors, formulas and
// depreciation types, post the year result and choose the period.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "processing/script/script_run.h"

namespace km {

// What these commands keep beyond one pass.
struct tWertbefehle {
    // The last posting of the year result, so that a second ***GEWINN (again, in the
    // other pass, or in a later run of the process) replaces it instead of adding to it.
    struct tBuchung {
        std::int32_t Konto = 0;
        std::size_t Spalte = 0;  // 6 debit total, 7 credit total
        double Betrag = 0.0;
        double Stand = 0.0;  // the column's value right after the posting
    };
    std::array<tBuchung, 2> Jahresergebnis{};
    // ***BEDINGUNG ... ÜBERLAPPT etc. have no state; taxonomy set names of ***SIND.
    std::vector<std::string> Taxonomiemengen;
    bool LeereTaxonomiemenge = false;
    // Closing notes: the VAT accounts still hold balances, or all are cleared; read and
    // cleared by the graphical program, on its own thread, while a run may set them.
    std::atomic<bool> MwstUnausgeglichen{false};
    std::atomic<bool> MwstAusgeglichen{false};
};

inline tWertbefehle Wertbefehle;

void WertbefehleInitialisieren();

// The command routines, one per row of the engine's command table.
bool BefehlBuchfilter(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlBuchtyp(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlPosstueckzahl(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlPostyp(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlPosliste(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlPossumme(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlGegfilter(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlGegsort(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlAlleOderSumme(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlMehrfachdefinition(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlKontenmengenLoeschen(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlSind(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlUntergruppen(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlKtext(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlKontotext(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlKnum(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlKpostext(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlKbutext(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlPosebene(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlNurpos(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlSortiere(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlZaehler(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlNur(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlGewinn(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlNullen(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlNullzeilen(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlNullbuchungen(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlLeereKontenmengen(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlKonto(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlWeitere(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlAfakonto(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlAfatyp(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlKontensumme(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlBedingung(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlVar(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlSumFak(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlFormel(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlSitzungszeitraum(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlBuchungszeitraum(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlZeitraum(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlTausche(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);

// Closing notes of the output pass (once after the start of a pass or a ***ZEITRAUM).
void AbschlussHinweiseGeben(tSkriptlauf& lauf);
// The year result into the profit or loss account (and the special profit account).
void JahresergebnisBuchen(const std::string& gross);
// Opening value := stored opening balance, the other period columns 0, VAT counters 0.
void PeriodenwerteZuruecksetzen();
// Applies the named period; false after the error message when it is unknown.
bool ZeitraumBegrenzen(const std::string& name, bool ausgabeZeitraum);
bool ZeitraumDavorSetzen(const std::string& name);

}  // namespace km
