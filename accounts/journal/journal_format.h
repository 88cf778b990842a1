// The journal and history lines of stored bookings, in the one fixed form the readers
// of the journal and the history expect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "accounts/journal/journal_store.h"

namespace km {

// The longest booking text a journal line can carry and stay readable (at most 254
// characters a line); longer texts are cut when they enter the store.
std::size_t MaxBuchungstextlaenge();

// Width of the amount column of journal and history lines: DMStellen, at most 100.
std::size_t JournalBetragsbreite();
// Amount in the one fixed form of journal and history: decimal comma, thousands
// dots, two decimals, right-aligned in the width JournalBetragsbreite.
std::string JournalbetragFormatieren(double betrag);
// One journal line of a stored booking.
std::string JournalzeileBilden(const DirGlied1& b);
// One history line; neu: "+! ", else "-! ".
std::string HistorienzeileBilden(const DirGlied1& b, Buchungsarten k, bool neu);
// The same lines appended to `ziel`, which keeps its capacity from line to line.
void JournalzeileAnhaengen(std::string& ziel, const DirGlied1& b);
void HistorienzeileAnhaengen(std::string& ziel, const DirGlied1& b, Buchungsarten k, bool neu);
// The code page journal and history lines are written in: the run's output table where
// the firm writes IBM characters (Daten2.WinTrotzdemIBM), else none.
const unsigned char* JournalAusgabetabelle();
// Ends the line that begins at `anfang` of `ziel` as the files take it: its characters
// through `tabelle` (none: as they are), then CR LF.
void JournalzeileBeenden(std::string& ziel, std::size_t anfang, const unsigned char* tabelle);

// What a line takes of the chart and the settings, taken once: a writer beside the
// processing thread that read them from the chart's tables for every line shared a
// line of the processor's cache with fields the processing thread writes for every
// booking line, and each booking waited for it to come back.
struct tZeilenansicht {
    const std::uint8_t* Buchstaben = nullptr;
    const std::string* Nummern = nullptr;
    std::int32_t Tabellenlaenge = 0;
    bool VorrangNummer = false;
    std::size_t Betragsbreite = 0;  // JournalBetragsbreite
    // the chart and the settings as they stand
    static tZeilenansicht Jetzt();
};
// The same with the record's text and letters given, for a thread that must not look
// them up in the store's arena while the store grows, nor in the chart's tables.
void JournalzeileAnhaengen(std::string& ziel, const DirGlied1& b, std::string_view text, std::string_view buchstaben,
                           const tZeilenansicht& ansicht);
void HistorienzeileAnhaengen(std::string& ziel, const DirGlied1& b, Buchungsarten k, bool neu, std::string_view text,
                             std::string_view buchstaben, const tZeilenansicht& ansicht);

}  // namespace km
