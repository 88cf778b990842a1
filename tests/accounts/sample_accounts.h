// A small chart of accounts built directly in the account tables, for the tests of
// booking pairs and positions: no chart file is read.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "base/logic/longset.h"

namespace km::test {

struct BeispielKonto {
    char buchstabe;  // 0 = none
    const char* nummer;
    std::initializer_list<int> mengen;
};

// Builds the accounts 1..n in the given order; returns nothing, the index of an account
// is its place in the list (from 1).
inline void KontenAnlegen(std::initializer_list<BeispielKonto> konten) {
    const auto n = static_cast<std::int32_t>(konten.size());
    Initialisieren(n);
    Konten.Kontenanzahl = n;
    for (auto& menge : Konten.Kontenmengen) LongsetLeeren(menge);
    std::int32_t i = 0;
    for (const BeispielKonto& k : konten) {
        ++i;
        Konten.Buchstaben[i] = static_cast<std::uint8_t>(k.buchstabe);
        if (k.buchstabe) Konten.Buchstabenkonto[static_cast<unsigned char>(k.buchstabe)] = i;
        Konten.Nummern[i] = k.nummer;
        NummerEintragen(i, k.nummer);
        for (int m : k.mengen) KontoInMengeAufnehmen(i, m);
        KontoInMengeAufnehmen(i, Menge::KONTEN);
    }
}

// Accounts of a small trading firm: index, letter, number and markers.
//  1 K 1000 cash               6    4300 expense (h)
//  2 B 1200 bank               7    4900 expense, unmarked
//  3   4400 expense (v)        8    0400 asset (v), a balance account with VAT
//  4   8400 income (v!)        9    8300 income (h)
//  5   1776 output VAT        10  A 2000 private withdrawals (balance, unmarked)
inline void HandelsfirmaAnlegen() {
    using namespace Menge;
    KontenAnlegen({
        {'K', "1000", {BESTANDSKONTEN, IMMERUMLAUFKONTEN, AKTIVAKONTEN}},
        {'B', "1200", {BESTANDSKONTEN, IMMERUMLAUFKONTEN, AKTIVAKONTEN}},
        {0, "4400", {AUFWANDSKONTEN, ERFOLGSKONTEN, MWSTKONTEN, VOLLEMWSTKONTEN, ERLAUBTEMWSTKONTEN}},
        {0,
         "8400",
         {ERTRAGSKONTEN, ERFOLGSKONTEN, MWSTKONTEN, VOLLEMWSTKONTEN, ERLAUBTEMWSTKONTEN, RIGIDEMWSTKONTEN}},
        {0, "1776", {BESTANDSKONTEN, UMSATZSTEUERKONTEN}},
        {0, "4300", {AUFWANDSKONTEN, ERFOLGSKONTEN, MWSTKONTEN, HALBEMWSTKONTEN, ERLAUBTEMWSTKONTEN}},
        {0, "4900", {AUFWANDSKONTEN, ERFOLGSKONTEN}},
        {0, "0400", {BESTANDSKONTEN, ANLAGEKONTEN, MWSTKONTEN, VOLLEMWSTKONTEN, ERLAUBTEMWSTKONTEN}},
        {0, "8300", {ERTRAGSKONTEN, ERFOLGSKONTEN, MWSTKONTEN, HALBEMWSTKONTEN, ERLAUBTEMWSTKONTEN}},
        {'A', "2000", {BESTANDSKONTEN}},
    });
}

}  // namespace km::test
