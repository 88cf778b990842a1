/*
 * Sums journal bookings onto the positions named in their texts and builds a two-dimensional table
 * from bookings that name a position of both chosen types. PositionslisteAnmelden stores one
 * pattern word per dimension, and PositionssummenBerechnen then walks the journal, adds to the
 * position records and marks those that match the pattern. PositionstabelleBerechnen makes its own
 * pass over the journal and needs the dimensions and marks set by that summation;
 * PositionstabelleAusgeben calls it and prints one layer. The words, filters, summed-list flags
 * and table live in the shared Positionssummen, while turnovers and marks sit on the position
 * records themselves. Results are kept between calls, so a changed selection shows only after the
 * matching reset or release.
 */
#include "accounts/positions/position_sums.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "base/text/amounts.h"
#include "accounts/chart/account_tables.h"
#include "accounts/journal/journal.h"
#include "accounts/year/periods.h"
#include "accounts/positions/positions.h"
#include "accounts/bookings/vat_helpers.h"
#include "base/text/code_pages.h"
#include "base/logic/conditions.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"
#include "base/files/output_files.h"

namespace km {

namespace {


// Both journal passes walk the booking classes in this order, which also fixes the order in which
// their error lines appear.
constexpr Buchungsarten Klassenfolge[] = {Buchungsarten::Aufwand, Buchungsarten::Neutral,
                                          Buchungsarten::Sonder, Buchungsarten::Ertrag};

// Amounts are sums of doubles, so a tiny remainder must count as zero: 0.004 is zero, 0.005 and
// -0.005 are not.
bool NichtNull(double x) {
    return std::fabs(x) >= 0.005;
}

// The word at p: up to the character before the next blank, or to the end.
int Markernummer(const std::string& wort) {
    // The first character of a word decides the position type; 0 stands for no type, which callers
    // must check before using the number as a list index.
    return wort.empty() ? 0 : Positionsartnummer(wort[0]);
}

// In Summenmodus the current account is ignored even when one is set, and the account selection
// decides which side of a booking counts.
bool MitAktuellemKonto() {
    return Positionen.AktuellesKonto != 0 && !Positionssummen.Summenmodus;
}

// Shown positions of a dimension in list order, with their rank; the ranks by name (in
// capitals) for the table's look-ups, 0 for a position that is not shown.
struct tDimensionsindex {
    std::vector<const tPositionsbezeichner*> Gezeigt;
    std::unordered_map<std::string, std::int32_t> Rang;
};

// Ranks start at 1 and count shown positions only: with A shown, B hidden and C shown, the ranks
// are 1, 0 and 2. The result depends on the Ausgewaehlt marks and the Nurpos filter at the time of
// the call, and its pointers refer to the live position list. A dimension without a list gives an
// empty index.
tDimensionsindex IndexAufbauen(int d) {
    tDimensionsindex index;
    int m = Positionssummen.Dimensionsliste[static_cast<std::size_t>(d)];
    if (m == 0) return index;
    for (const tPositionsbezeichner* p = Positionen.Positionslisten[static_cast<std::size_t>(m)]; p;
         p = p->Naechste) {
        // Hidden positions are entered too, with rank 0, so that a look-up can tell them from
        // names that do not exist.
        std::int32_t rang = 0;
        if (NurposFilterErfuellt(p)) {
            index.Gezeigt.push_back(p);
            rang = static_cast<std::int32_t>(index.Gezeigt.size());
        }
        // emplace keeps the first entry, so of two names equal in capitals the earlier one in the
        // list determines the rank.
        index.Rang.emplace(InGrossbuchstabenMitUmlauten(p->Name), rang);
    }
    return index;
}

// The word as the table compares it with position names.
std::string Indexwort(std::string wort) {
    // A '!' in the last place but one is cut off together with the character after it: "AB!X"
    // becomes "AB".
    if (wort.size() >= 2 && wort[wort.size() - 2] == '!') wort.resize(wort.size() - 2);
    PosebeneKuerzen(wort);
    return InGrossbuchstabenMitUmlauten(wort);
}

// Returns 0 for a hidden position. An unknown name is reported and gives 1, so the caller goes on
// with the first row or column and must still check that the table has one.
std::int32_t IndexNachschlagen(const tDimensionsindex& index, const std::string& wort) {
    auto it = index.Rang.find(Indexwort(wort));
    if (it != index.Rang.end()) return it->second;
    Fehlerzeile(
        "Programminterner Fehler bei Indizierung von Positionen im Positionsfeld! Bitte beim Hersteller "
        "melden.");
    return 1;
}

// Rows and columns count from 1, layers from 0. With 3 rows and 4 columns, layer 1, row 2, column
// 3 gives (1*3+1)*4+2 = 18 of 24 cells. The factors are widened before multiplying so that large
// tables do not overflow 32 bits. The caller checks the bounds.
std::size_t Zellindex(std::uint8_t schicht, std::int32_t zeile, std::int32_t spalte) {
    const auto& s = Positionssummen;
    return (static_cast<std::size_t>(schicht) * static_cast<std::size_t>(s.Tabellenzeilen) +
            static_cast<std::size_t>(zeile - 1)) *
               static_cast<std::size_t>(s.Tabellenspalten) +
           static_cast<std::size_t>(spalte - 1);
}

}  // namespace

// Replaces the whole state at once, so words, filters, flags and a finished table all return to
// their defaults.
void PositionssummenInitialisieren() {
    Positionssummen = tPositionssummen{};
}

// Splits at the first ';' only: "A;B;C" gives "A" and "B;C", and without a ';' the second word is
// empty. The words are stored in capitals because they are later matched against names in
// capitals. Resetting both dimensions makes the next PositionssummenBerechnen sum again.
void PositionslisteAnmelden(const std::string& woerter) {
    auto& s = Positionssummen;
    std::size_t p = woerter.find(';');
    std::string w0 = p == std::string::npos ? woerter : woerter.substr(0, p);
    std::string w1 = p == std::string::npos ? std::string() : woerter.substr(p + 1);
    s.Dimensionswort[0] = InGrossbuchstabenMitUmlauten(w0).substr(0, 255);
    s.Dimensionswort[1] = InGrossbuchstabenMitUmlauten(w1).substr(0, 255);
    PositionsdimensionZuruecksetzen(0);
    PositionsdimensionZuruecksetzen(1);
}

// Clears period turnovers, quantities, type movements and marks of the dimension's list. The
// opening values stay, because AbposGelesen remains set and they would not be read again.
void PositionsdimensionZuruecksetzen(int d) {
    if (d < 0 || d > 1) return;
    auto& s = Positionssummen;
    int m = s.Dimensionsliste[static_cast<std::size_t>(d)];
    if (m != 0) {
        for (tPositionsbezeichner* p = Positionen.Positionslisten[static_cast<std::size_t>(m)]; p;
             p = p->Naechste) {
            p->SollWert = 0.0;
            p->HabenWert = 0.0;
            p->SollMenge = 0.0;
            p->HabenMenge = 0.0;
            if (p->Typzuege) *p->Typzuege = tGBTzug{};
            p->Bebucht = false;
            p->Ausgewaehlt = false;
        }
        // Without clearing this flag the next summation would skip the journal and leave the
        // positions at zero.
        s.ListeSummiert[static_cast<std::size_t>(m)] = false;
    }
    s.Dimensionsliste[static_cast<std::size_t>(d)] = 0;
    s.Dimensionsanzahl[static_cast<std::size_t>(d)] = 0;
}

// Unlike PositionsdimensionZuruecksetzen this does not touch the position records, so it does not
// depend on the lists still being there. Opening balances are read again at the next summation,
// and the table is dropped.
void PositionsdimensionenVergessen() {
    auto& s = Positionssummen;
    s.Dimensionsliste = {};
    s.Dimensionsanzahl = {};
    s.ListeSummiert = {};
    s.AbposGelesen = false;
    PositionstabelleFreigeben();
}

void PositionssummenBerechnen() {
    auto& s = Positionssummen;
    // A list in dimension 0 marks the sums as done; to get new ones, reset that dimension first.
    if (s.Dimensionsliste[0] != 0) return;
    // The opening balances of the positions are stored, not added, so one reading per
    // load of the positions serves every report of the run.
    if (!s.AbposGelesen && PositionenVorhanden()) {
        AbposLesen();
        s.AbposGelesen = true;
    }
    for (int d = 0; d < 2; ++d) {
        const auto i = static_cast<std::size_t>(d);
        // Without a summation the dimension keeps list 0 and counts as a single unnamed row or
        // column.
        if (s.Possummenmodus || s.Dimensionswort[i].empty())
            s.Dimensionsanzahl[i] = 1;
        else
            PositionsdimensionSummieren(d, s.Dimensionswort[i]);
    }
}

// Two steps: post the period's bookings to the positions of the word's type, then mark the
// positions whose names match the word. Posting does not look at the pattern, so positions outside
// it receive turnovers as well. A word without a known type leaves the dimension unsummed.
void PositionsdimensionSummieren(int d, const std::string& wort) {
    if (d < 0 || d > 1) return;
    auto& s = Positionssummen;
    const int m = Markernummer(wort);
    if (m == 0) return;
    const char c = wort[0];
    // Has to come before ListeSummiert is read: the reset clears that flag, otherwise this
    // dimension's own earlier sums would pass for those of the other one.
    if (s.Dimensionsliste[static_cast<std::size_t>(d)] != 0) PositionsdimensionZuruecksetzen(d);

    const bool mitKonto = MitAktuellemKonto();
    const std::int32_t aktuell = Positionen.AktuellesKonto;
    // The other dimension of the same type has summed these positions already.
    const bool schonSummiert = s.ListeSummiert[static_cast<std::size_t>(m)];
    // When both dimensions have the same type, the second finds this flag set and skips the
    // journal; a second pass would double every turnover.
    s.ListeSummiert[static_cast<std::size_t>(m)] = true;
    for (Buchungsarten k : Klassenfolge) {
        if (schonSummiert) break;
        if (!s.Postypfilter[static_cast<std::size_t>(k)]) continue;
        for (DirGlied* b = Journaldaten.Journal[static_cast<std::size_t>(KlasseIndex(k))]; b;
             b = b->Naechster()) {
            if (!DatumImZeitraum(b->Datum, false)) continue;
            const tBuchungstext text = b->Text();
            const std::size_t p = text.find(c);
            if (p == std::string::npos) continue;
            bool sd, sc;
            // With a current account, only the side booked on it counts. Otherwise a side counts
            // when its account is both in the selection and admitted for this position type.
            if (mitKonto) {
                sd = b->Soll == aktuell;
                sc = b->Haben == aktuell;
            } else {
                const Longset& zulaessig = Positionen.ZulaessigBei[static_cast<std::size_t>(m)];
                sd = KontoInMenge(b->Soll, Menge::Kontenauswahl) && LongsetEnthaelt(b->Soll, zulaessig);
                sc = KontoInMenge(b->Haben, Menge::Kontenauswahl) && LongsetEnthaelt(b->Haben, zulaessig);
            }
            const std::string w = WortAb(text, p);
            if (!sd && !sc) continue;
            // One position word cannot be assigned to two sides, so such a booking is reported and
            // left out of the sums.
            if (sd && sc) {
                Fehlerzeile("Position " + w + " Buchungssatz " + KontoKurzzeichen(b->Soll) + ":" +
                            KontoKurzzeichen(b->Haben) + "Datum " + DatumZuTTMMJJ(b->Datum) +
                            ": Position bezieht sich sowohl auf die Soll- als auch auf Haben-Seite");
                continue;
            }
            const bool negativ =
                KontoInMenge(b->Soll, Menge::ERTRAGSKONTEN) || KontoInMenge(b->Haben, Menge::AUFWANDSKONTEN);
            double sollMenge = 0.0, habenMenge = 0.0;
            bool mengeAngegeben = false;
            // A quantity stands directly before the marker without a blank. If the marker were
            // '#', the text "ab 12,5#x" has p = 7 and the last blank before it at 2, so characters
            // 3 to 6, "12,5", are read.
            if (p > 0 && text[p - 1] != ' ') {
                mengeAngegeben = true;
                std::size_t blank = text.rfind(' ', p - 1);
                std::size_t a = blank == std::string::npos ? 0 : blank + 1;
                double menge = 0.0;
                // A quantity that is no number counts 0; the booking check has warned about it.
                if (!KommazahlLesen(std::string_view(text).substr(a, p - a), menge)) menge = 0.0;
                (sd ? sollMenge : habenMenge) = menge;
            }
            // The account of the side that carries the position: the current account when
            // there is one, else the one the selection admits. With no account at all the
            // position booking types of the account could never be found.
            const std::int32_t konto = sd ? b->Soll : b->Haben;
            // mengeAngegeben is passed separately because a quantity of 0 may mean none was
            // written, a written 0 or an unreadable one; it is true in the last two cases.
            PositionVerbuchen(tPositionsquelle::Buchung, konto, w, b, sd, negativ,
                              {0.0, 0.0, 0.0, 0.0, sollMenge, habenMenge, 0.0, 0.0}, 0, 0, "",
                              {tStueckzahlModusEinzeln::stz_idle, tStueckzahlModusEinzeln::stz_idle},
                              mengeAngegeben);
        }
    }
    // Setting the list marks this dimension as summed, for the guard in PositionssummenBerechnen
    // as well as for later resets and the table index.
    s.Dimensionsliste[static_cast<std::size_t>(d)] = m;
    s.Dimensionsanzahl[static_cast<std::size_t>(d)] = Positionen.Positionsanzahl[static_cast<std::size_t>(m)];
    for (tPositionsbezeichner* p = Positionen.Positionslisten[static_cast<std::size_t>(m)]; p;
         p = p->Naechste) {
        // The error state is shared, so it is cleared for each position; otherwise one failed
        // evaluation would be reported again for those that follow.
        Bedingungen.IfFehler = false;
        Bedingungen.IfFehlertextDeutsch.clear();
        p->Ausgewaehlt = JokerBedingungAuswerten(wort, InGrossbuchstabenMitUmlauten(p->Name));
        if (!Bedingungen.IfFehlertextDeutsch.empty())
            Fehlerzeile("Fehler in " + wort + ": " + Bedingungen.IfFehlertextDeutsch);
    }
}

void NurposFilterZuruecksetzen() {
    Positionssummen.Nurposfilter = {};
}

// The conditions that are set must all hold; with none set, the Ausgewaehlt mark alone decides.
// Amounts and quantities are tested as opening value plus period turnover.
bool NurposFilterErfuellt(const tPositionsbezeichner* pos) {
    if (!pos || !pos->Ausgewaehlt) return false;
    const auto& f = Positionssummen.Nurposfilter;
    const auto& p = *pos;
    // Debit and credit are tested separately, not as a balance: 100 on both sides still counts as
    // not zero.
    if (f[Nurpos::NICHTNULL] && !(NichtNull(p.SollAB + p.SollWert) || NichtNull(p.HabenAB + p.HabenWert)))
        return false;
    if (f[Nurpos::SOLLNICHTNULL] && !NichtNull(p.SollAB + p.SollWert)) return false;
    if (f[Nurpos::HABENNICHTNULL] && !NichtNull(p.HabenAB + p.HabenWert)) return false;
    if (f[Nurpos::STNICHTNULL] &&
        !(NichtNull(p.SollMengeAB + p.SollMenge) || NichtNull(p.HabenMengeAB + p.HabenMenge)))
        return false;
    if (f[Nurpos::SOLLSTNICHTNULL] && !NichtNull(p.SollMengeAB + p.SollMenge)) return false;
    if (f[Nurpos::HABENSTNICHTNULL] && !NichtNull(p.HabenMengeAB + p.HabenMenge)) return false;
    // An end date of 0 means no end and passes both date conditions. A position ending on the
    // first day of the period is still current, while one ending on its last day is no longer
    // relevant for the future.
    if (f[Nurpos::DATUMAKTUELLRELEVANT] && p.Ende > 0 && !(p.Ende >= Zeitraeume.ZeitraumAnfang)) return false;
    if (f[Nurpos::DATUMKUENFTIGRELEVANT] && p.Ende > 0 && !(p.Ende > Zeitraeume.ZeitraumEnde)) return false;
    if (f[Nurpos::AKTUELLBENUTZT] && !p.Bebucht) return false;
    if (f[Nurpos::JEMALSBENUTZT] && !(p.Bebucht || NichtNull(p.SollAB) || NichtNull(p.HabenAB))) return false;
    if (f[Nurpos::SOLLBUDGETIERT] && !NichtNull(p.SollPlan)) return false;
    if (f[Nurpos::HABENBUDGETIERT] && !NichtNull(p.HabenPlan)) return false;
    return true;
}

// Only switches classes on: the entry for Neutral keeps its value.
void PostypAlleSetzen() {
    auto& f = Positionssummen.Postypfilter;
    f[static_cast<std::size_t>(Buchungsarten::Aufwand)] = true;
    f[static_cast<std::size_t>(Buchungsarten::Sonder)] = true;
    f[static_cast<std::size_t>(Buchungsarten::Ertrag)] = true;
}

// Also needed before a recalculation, since PositionstabelleBerechnen returns at once while a
// table exists. shrink_to_fit asks for the memory back, which clear alone would keep.
void PositionstabelleFreigeben() {
    auto& s = Positionssummen;
    s.PositionstabelleVorhanden = false;
    s.Tabellenzeilen = 0;
    s.Tabellenspalten = 0;
    s.Positionstabelle.clear();
    s.Positionstabelle.shrink_to_fit();
}

// Builds the whole index anew on each call, so a loop over many words is better served by one
// index, as in PositionstabelleBerechnen.
std::int32_t PositionsindexErmitteln(int d, const std::string& wort) {
    if (d < 0 || d > 1) return 1;
    return IndexNachschlagen(IndexAufbauen(d), wort);
}

// Reads only and never starts the calculation: without a table, or outside its bounds, the answer
// is 0.
double PositionstabelleZelle(std::uint8_t schicht, std::int32_t zeile, std::int32_t spalte) {
    const auto& s = Positionssummen;
    if (!s.PositionstabelleVorhanden || schicht > 1 || zeile < 1 || spalte < 1 || zeile > s.Tabellenzeilen ||
        spalte > s.Tabellenspalten)
        return 0.0;
    return s.Positionstabelle[Zellindex(schicht, zeile, spalte)];
}

namespace {

// Rows (d 0) or columns (d 1) of the table: the shown positions of a summed dimension,
// one unnamed row or column for a dimension that was not summed.
std::int32_t Tabellenbreite(int d, const tDimensionsindex& index) {
    if (Positionssummen.Dimensionsliste[static_cast<std::size_t>(d)] == 0) return 1;
    // May be 0 when the filter hides every position; the table then has no cells.
    return static_cast<std::int32_t>(index.Gezeigt.size());
}

}  // namespace

// Fills both layers in one journal pass and keeps the table until it is released. The sums must
// have been calculated before, because they set the dimension lists and the marks that determine
// rows and columns.
void PositionstabelleBerechnen() {
    auto& s = Positionssummen;
    if (s.PositionstabelleVorhanden) return;
    // Sized for the positions the table shows, not for every position of both types.
    const tDimensionsindex index0 = IndexAufbauen(0);
    const tDimensionsindex index1 = IndexAufbauen(1);
    s.Tabellenzeilen = Tabellenbreite(0, index0);
    s.Tabellenspalten = Tabellenbreite(1, index1);
    s.Positionstabelle.assign(
        2 * static_cast<std::size_t>(s.Tabellenzeilen) * static_cast<std::size_t>(s.Tabellenspalten), 0.0);
    // Set before the early return below, so a table of zeros for a missing word also counts as
    // calculated.
    s.PositionstabelleVorhanden = true;

    const std::string& wort0 = s.Dimensionswort[0];
    const std::string& wort1 = s.Dimensionswort[1];
    if (wort0.empty() || wort1.empty()) return;
    const char c0 = wort0[0], c1 = wort1[0];
    const int m0 = Markernummer(wort0), m1 = Markernummer(wort1);
    const bool mitKonto = MitAktuellemKonto();
    const std::int32_t aktuell = Positionen.AktuellesKonto;
    // An account counts only if it is selected, admitted for both position types and in neither
    // type's AutoafaBei set. An unknown type rejects every account.
    auto kontoZaehlt = [&](std::int32_t konto) {
        if (!KontoInMenge(konto, Menge::Kontenauswahl)) return false;
        for (int m : {m0, m1}) {
            if (m == 0) return false;
            if (!LongsetEnthaelt(konto, Positionen.ZulaessigBei[static_cast<std::size_t>(m)])) return false;
            if (LongsetEnthaelt(konto, Positionen.AutoafaBei[static_cast<std::size_t>(m)])) return false;
        }
        return true;
    };

    for (Buchungsarten k : Klassenfolge) {
        if (!s.Postypfilter[static_cast<std::size_t>(k)]) continue;
        for (DirGlied* b = Journaldaten.Journal[static_cast<std::size_t>(KlasseIndex(k))]; b;
             b = b->Naechster()) {
            if (!DatumImZeitraum(b->Datum, false)) continue;
            const tBuchungstext text = b->Text();
            const std::size_t p0 = text.find(c0);
            if (p0 == std::string::npos) continue;
            const std::size_t p1 = text.find(c1);
            if (p1 == std::string::npos) continue;
            bool sd, sc;
            if (mitKonto) {
                sd = b->Soll == aktuell;
                sc = b->Haben == aktuell;
            } else {
                sd = kontoZaehlt(b->Soll);
                sc = kontoZaehlt(b->Haben);
            }
            if (!sd && !sc) continue;
            if (sd && sc) {
                Fehlerzeile(std::string(text.Sicht()) +
                            ": Position bezieht sich sowohl auf die Soll- als auch auf Haben-Seite");
                continue;
            }
            const std::string w0 = InGrossbuchstabenMitUmlauten(WortAb(text, p0));
            const std::string w1 = InGrossbuchstabenMitUmlauten(WortAb(text, p1));
            // Bookings outside the patterns are dropped before the look-up, which reports names it
            // does not find.
            if (!JokerBedingungAuswerten(wort0, w0) || !JokerBedingungAuswerten(wort1, w1)) continue;
            std::int32_t zeile = 1, spalte = 1;
            // In Possummenmodus no lists are summed and there is nothing to look up, so matching
            // bookings add up in row 1, column 1.
            if (!s.Possummenmodus) {
                zeile = IndexNachschlagen(index0, w0);
                spalte = IndexNachschlagen(index1, w1);
                if (zeile == 0 || spalte == 0) continue;
            }
            // Catches the fallback rank 1 of a failed look-up when the table has no row or column
            // at all.
            if (zeile > s.Tabellenzeilen || spalte > s.Tabellenspalten) continue;
            // Layer 1 collects debit bookings, layer 0 credit bookings; both hold net amounts,
            // using the VAT factor for the booking's date and tax type.
            const std::uint8_t schicht = sd ? 1 : 0;
            s.Positionstabelle[Zellindex(schicht, zeile, spalte)] +=
                NettoAusBrutto(b->Rappenrundung, b->Betrag, MwstFaktor(b->Datum, b->Mwstart));
        }
    }
}

void PositionstabelleAusgeben(std::uint8_t schicht) {
    if (schicht > 1) return;
    PositionstabelleBerechnen();
    const auto& s = Positionssummen;
    // The index is rebuilt for the labels. They fit the stored cells only as long as marks and
    // filter are the same as when the table was calculated.
    const tDimensionsindex index0 = IndexAufbauen(0);
    const tDimensionsindex index1 = IndexAufbauen(1);
    const std::size_t D = Daten.DMStellen;

    // The label column is as wide as the longest name of the whole list, hidden positions
    // included, and at least as wide as the corner heading.
    std::size_t L = 0;
    if (s.Dimensionsliste[0] != 0)
        for (const tPositionsbezeichner* p =
                 Positionen.Positionslisten[static_cast<std::size_t>(s.Dimensionsliste[0])];
             p; p = p->Naechste)
            L = std::max(L, p->Name.size());
    std::string h;
    if (!s.Dimensionswort[0].empty()) h += s.Dimensionswort[0][0];
    h += '/';
    if (!s.Dimensionswort[1].empty()) h += s.Dimensionswort[1][0];
    L = std::max(L, h.size());

    auto aufgefuellt = [](std::string t, std::size_t breite) {
        if (t.size() < breite) t.append(breite - t.size(), ' ');
        return t;
    };

    std::string kopf = aufgefuellt(h, L + 2);
    if (s.Dimensionsliste[1] != 0)
        for (const tPositionsbezeichner* p : index1.Gezeigt) {
            // Column names are cut or padded on the left to D + 2 characters: with D = 8, "ABC"
            // gets seven blanks in front.
            std::string name = p->Name.substr(0, D + 2);
            if (name.size() < D + 2) name.insert(0, D + 2 - name.size(), ' ');
            kopf += name + " ";
        }
    ZeileSchreiben(kopf);

    auto zellen = [&](std::int32_t zeile) {
        std::string t;
        for (std::int32_t spalte = 1; spalte <= s.Tabellenspalten; ++spalte)
            t += BetragFormatieren(static_cast<int>(D), -1, PositionstabelleZelle(schicht, zeile, spalte)) +
                 "   ";
        return t;
    };
    if (s.Dimensionsliste[0] == 0) {
        ZeileSchreiben(zellen(1));
    } else {
        std::int32_t zeile = 0;
        // Gezeigt is in rank order, so counting along gives the row each position has in the
        // table.
        for (const tPositionsbezeichner* p : index0.Gezeigt) {
            ++zeile;
            ZeileSchreiben(aufgefuellt(p->Name, L + 2) + zellen(zeile));
        }
    }
    ZeileSchreiben("");
}

}  // namespace km
