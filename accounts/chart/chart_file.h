// The chart-of-accounts file KONTPLAN: what kind each line is, which group or setting
// a header line opens, and what an account line says (letter, number, text, VAT
// kind and the bracket markers). The opening-balance and budget readers parse their
// account designations with the same account-line parser.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "accounts/chart/account_tables.h"
#include "base/text/values.h"

namespace km {

// What KontozeileZerlegen found in the last account line.
struct tKontozeile {
    std::uint8_t Buchstabe = 0;               // 0 = none
    std::string Nummer;                       // at most 9 characters
    std::string Text;                         // at most 255 characters
    tU Mwstart = tU::Verboten;                // no VAT marker: Verboten
    bool Zwingend = false;                    // (v!) (h!) (o!) (s!)
    bool Netto = false;                       // (n)
    bool Rappen = false;                      // (r)
    bool AnderMwst = false;                   // (a)
    bool AltZwilling = false;                 // (A)
    bool NeuZwilling = false;                 // (N)
    std::uint8_t Seite = 0;                   // expected side: 0 none, 1 S, 2 H
    std::string Klammergruppen;               // brace groups "name:explanation", separated by '|'
    std::array<bool, KKAnzahl + 1> Marker{};  // indexed by tKK
};

inline tKontozeile Kontozeile;

void KontozeileInitialisieren();

// What a chart line is, after comment and trailing blanks are gone.
enum class tKontplanZeilenart : std::uint8_t { Leer, Kommentar, Kopfzeile, Inhalt };

// Line classes; both passes of the loader use this one rule, so they always agree on
// which lines can be account lines.
tKontplanZeilenart KontplanZeileEinordnen(const std::string& zeile);

// Header lines that are commands rather than group or setting headers (the line in
// capitals): ***GBT, subgroup openings and closings, ***SOLLTE, ***MWST, ***BEDINGUNG,
// ***BELEGNUMMER, ***BUCHUNGSNUMMER.
bool IstKontplanBefehl(const std::string& zeile);
bool IstUntergruppenAnfang(const std::string& zeile);
bool IstUntergruppenEnde(const std::string& zeile);
bool IstSollteZeile(const std::string& zeile);
bool KlammerAufUeberzaehlig(const std::string& text);
bool KlammerZuUeberzaehlig(const std::string& text);

// Group code 1..52, setting code 101..127, 201, 202, or 0 (not recognised).
std::uint8_t KontplanGruppeErkennen(const std::string& zeile);

// Codes that open account groups.
bool IstKontengruppe(std::uint8_t code);

// Parses one account line into Kontozeile; false only for a rejected designation.
bool KontozeileZerlegen(std::string zeile);

}  // namespace km
