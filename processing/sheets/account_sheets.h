// Account sheets: the ledger page of one account for the current period, with its
// opening balance, every booking that touches the account in date order, the closing
// balance and the column totals. Writing a sheet also computes what later reports
// read: the account's balance and turnovers in the current year's values and the
// derived sets UMLAUFKONTEN, VERBINDKONTEN, AKTIVAKONTEN and PASSIVAKONTEN. VAT
// accounts collect the VAT share of every booking whose VAT they receive.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "accounts/journal/journal.h"
#include "base/logic/uninitialised_vector.h"

namespace km {

struct tGegenstand;

// Each account's journal entries per booking class, in journal order: the bookings
// that name the account on either side, and the bookings whose VAT share the account
// may receive as an automatic VAT account. Built once per load of the journal, so that
// the sheets of all accounts cost bookings plus accounts.
struct tKontoblattindex {
    std::weak_ptr<tJournalblock> Speicher;
    std::array<DirGlied*, BuchungsartenAnzahl> Koepfe{};
    std::int32_t GeladeneBuchungen = -1;
    std::int32_t Kontenanzahl = -1;
    std::array<std::int32_t, 21> Automatikkonten{};
    // Per class: the entries of account a are Buchungen[Anfang[a] .. Anfang[a + 1]).
    // Every place of Buchungen is written when the index is built, so it is not zeroed.
    std::array<std::vector<std::uint32_t>, BuchungsartenAnzahl> Anfang;
    std::array<tUngenullterVektor<const DirGlied*>, BuchungsartenAnzahl> Buchungen;
};

// One line of a sheet being written: a booking on one side, linked in date order.
struct tKontoblatteintrag {
    const DirGlied* Buchung = nullptr;
    const tGegenstand* Gegenstand = nullptr;  // the item booking of an item sheet
    // The booking's text, taken while the record is at hand: the lines are written in
    // date order, and the text of a line a few places ahead is fetched from here
    // without waiting for its record first.
    const char* Text = nullptr;
    std::uint8_t Seite = 0;  // 0 debit, 1 credit
    std::int32_t Naechster = -1;
};

struct tKontoblaetter {
    // Every sheet goes into a file of its own named after the account (set by the run).
    bool KontoblattDatei = false;
    // T layout: debit entries left, credit entries right.
    bool TKontoVerwendet = false;
    // ***ZWISCHENSTAND: running balance after every line, or (TAG) after every day.
    bool Zwischenstand = false;
    bool ZwischenstandTag = false;
    // ***KONTOTEXT: width the account's explanation is shortened to in the heading.
    std::int32_t Kontotextbreite = 200;
    tKontoblattindex Index;
    // The entries of the sheet being written. Kept from sheet to sheet: memory touched
    // for the first time is dear, and the sheets of all accounts together hold every
    // booking several times, while the largest sheet holds only a part of them.
    std::vector<tKontoblatteintrag> Eintraege;
};

inline tKontoblaetter Kontoblaetter;

void KontoblaetterInitialisieren();

// Writes the sheet of the current account (`Positionen.AktuellesKonto`). With
// `Umrechnen` every printed amount is divided by the currency factor; with an item only
// that item's bookings of a list account are listed. False when the sheet failed or an
// error was reported during the run.
bool KontoSchreiben(bool Umrechnen, const tGegenstand* Blattgegenstand);

// The voucher number of a booking text: between the blank after the first ')' and the
// first '|'. With `entfernen` it is cut out of the text together with the '|'.
std::string BelegnummerAbtrennen(std::string& text, bool entfernen);

// The index of the journal as loaded now (built when the journal changed).
const tKontoblattindex& KontoblattindexAktuell();

}  // namespace km
