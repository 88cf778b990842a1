/*
 * Turns a template line with variables into output lines, one for each chosen account, booking,
 * position or item. An account line enters through KontenWiederholen and goes to EineZielZeile per
 * account, which picks the walk over bookings, positions or items by the variables it contains;
 * lines of their own reach the booking and position walks through Vorlagendienste. The walks hand
 * each record to Erweitern, which reads the current account, item, group and sums from the shared
 * tSkriptlauf, so these must be set before each call. The definitions pass expands a line just
 * once, as a check. In sum mode the records are expanded first, and then the same text once more
 * as the sum line.
 */
#include "processing/script/repeats.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_store.h"
#include "accounts/positions/position_sums.h"
#include "accounts/positions/positions.h"
#include "accounts/year/periods.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/logic/conditions.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/text/text_basics.h"
#include "processing/chart_hook.h"
#include "processing/script/script_engine.h"
#include "processing/script/script_lines.h"
#include "processing/script/script_messages.h"
#include "processing/sheets/account_sheets.h"
#include "processing/sheets/prior_year.h"
#include "processing/sheets/sheet_helpers.h"
#include "processing/sheets/sheet_workers.h"
#include "processing/templates/output_line.h"
#include "processing/templates/template_line.h"

namespace km {

namespace {

// The booking record handed to the check of a booking line in the definitions pass.
const DirGlied LeereBuchung{};

// The hook in Wiederholungszustand, when set, takes the place of ZielzeileErzeugen for all the
// walks here. A false result ends the loops around it and is passed up to the caller.
bool Erweitern(tSkriptlauf& lauf, const std::string& text, tZeilenart art, const DirGlied* buchung = nullptr,
               tPositionsbezeichner* position = nullptr) {
    if (Wiederholungszustand.Erweiterung) return Wiederholungszustand.Erweiterung(lauf, text, art, buchung, position);
    return ZielzeileErzeugen(lauf, text, art, buchung, position, true);
}

// A template line ending in '+' gets one blank line after the whole repeat, not after each record,
// so the walks call this once, after their loop has succeeded.
void LeerzeileNachPlus(const std::string& text) {
    if (!text.empty() && text.back() == '+' && AusgabeAktiv()) AusgabezeileSchreiben("");
}

// The engine and the position sums keep the sum mode each; they change together.
void SummenmodusSetzen(tSkriptlauf& lauf, bool an) {
    lauf.Summenmodus = an;
    Positionssummen.Summenmodus = an;
}

// Sum records, the current group and the summed accounts start afresh.
void SummenZuruecksetzen(tSkriptlauf& lauf) {
    lauf.Summensatz = {};
    lauf.Gruppe = nullptr;
    LongsetLeeren(lauf.Summenkonten);
}

// Brackets of a block line go into capitals as the engine does for the lines it visits.
std::string Blockzeile(const std::string& roh) {
    // The cut to 255 characters comes before the brackets are protected, so a bracket opened
    // before the cut may lack its end.
    std::string z = KlammernSchuetzen(roh.size() > 255 ? roh.substr(0, 255) : roh);
    EndeLeerzeichenEntfernen(z);
    // Holds the opening bracket while inside one. Either closing bracket ends it, so nesting is
    // not tracked: in "[a{b}c]" the a and b become capitals, the c does not.
    char offen = 0;
    for (char& c : z) {
        if (c == '[' || c == '{')
            offen = c;
        else if (c == ']' || c == '}')
            offen = 0;
        else if (offen)
            c = InGrossbuchstabenMitUmlauten(std::string(1, c))[0];
    }
    return z;
}

// Gives the account index at place j of the chosen order. Chart order, a frequency order not yet
// built and a place beyond the end of the table all give j itself, so a loop from 1 to
// Kontenanzahl works with each setting.
std::int32_t KontoAnSortierstelle(std::int32_t j) {
    const auto i = static_cast<std::size_t>(j);
    const std::vector<std::int32_t>* folge = nullptr;
    switch (Skripteinstellungen.Sortierung) {
        case tSortierung::Buchstaben: folge = &Konten.Buchstabenfolge; break;
        case tSortierung::Nummern: folge = &Konten.Nummernfolge; break;
        case tSortierung::Haeufigkeit:
            if (Konten.HaeufigkeitsfolgeVorhanden) folge = &Konten.Haeufigkeitsfolge;
            break;
        case tSortierung::Kontenplan: break;
    }
    if (!folge || i >= folge->size()) return j;
    return (*folge)[i];
}

// Position of every account in the order of ***SORTIERE, by account index (chart order:
// the index itself). Built for each list to be ordered, as the chart may have changed.
std::vector<std::int32_t> Sortierstellen() {
    // Accounts count from 1, so slot 0 is spare and three accounts make four slots. A negative
    // count is taken as 0.
    const auto n = static_cast<std::size_t>(std::max(Konten.Kontenanzahl, 0)) + 1;
    std::vector<std::int32_t> stelle(n);
    for (std::size_t k = 0; k < n; ++k) stelle[k] = static_cast<std::int32_t>(k);
    if (Skripteinstellungen.Sortierung == tSortierung::Kontenplan) return stelle;
    // An account the sort table misses goes after all others, so that no two accounts
    // share a position and the order stays strict.
    for (std::size_t k = 0; k < n; ++k) stelle[k] = static_cast<std::int32_t>(n + k);
    // Turns the sort table round, from place to account into account to place: with the accounts
    // 3, 1, 2 at places 1 to 3, account 3 gets 1, account 1 gets 2 and account 2 gets 3. Entries
    // outside the chart are skipped. With n = 4, an account the table misses keeps 4 + its index
    // and so stands behind place 3.
    for (std::size_t j = 1; j < n; ++j) {
        const std::int32_t k = KontoAnSortierstelle(static_cast<std::int32_t>(j));
        if (k > 0 && static_cast<std::size_t>(k) < n) stelle[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(j);
    }
    return stelle;
}

// An account outside the table keeps its own index as its position, which also keeps a negative
// index from reading outside the vector.
std::int32_t Sortierstelle(const std::vector<std::int32_t>& stellen, std::int32_t konto) {
    const auto i = static_cast<std::size_t>(konto);
    return konto >= 0 && i < stellen.size() ? stellen[i] : konto;
}

// The key leaves out the position part of the name. With GegIgnoriereGrossKlein two names that
// differ only in case give equal keys, and then the account or the collecting order decides.
std::string Gegenstandsschluessel(const tGegenstand& g) {
    std::string t = PositionsangabenEntfernen(g.Name);
    if (Daten.GegIgnoriereGrossKlein) t = InGrossbuchstabenMitUmlauten(t);
    return t;
}

// Appends, so that one call per account builds a common list. The nodes point at the items instead
// of copying them, so the items must stay where they are until the list has been written and
// cleared.
void GegenstaendeSammeln(tSkriptlauf& lauf, std::int32_t konto, std::vector<tGegenstandsknoten>& liste) {
    KontoGegenstaendeInDenHeap(konto);
    const auto& gegenstaende = AktuelleGegenstaende(konto);
    for (const auto& g : gegenstaende)
        // The expansion takes the current item by pointer; it only reads it.
        liste.push_back({const_cast<tGegenstand*>(&g), konto});
    (void)lauf;
}

// What the order of a node depends on, worked out once per node rather than at every
// comparison.
struct tOrdnungsschluessel {
    // Only one of Text and Datum is filled, depending on GegsortDatum; the other keeps its default
    // and is not compared.
    std::string Text;
    tDatumscode Datum = 0;
    // The account's place in the ***SORTIERE order, not its index; the index itself is in Konto.
    std::int32_t Stelle = 0;
    std::int32_t Konto = 0;
};

tOrdnungsschluessel Ordnungsschluessel(const tSkriptlauf& lauf, const std::vector<std::int32_t>& stellen,
                                       const tGegenstandsknoten& k) {
    tOrdnungsschluessel s;
    if (lauf.GegsortDatum)
        s.Datum = k.Gegenstand->Datum;
    else
        s.Text = Gegenstandsschluessel(*k.Gegenstand);
    s.Stelle = Sortierstelle(stellen, k.Konto);
    s.Konto = k.Konto;
    return s;
}

// The relation of `GegenstandVorziehen` on worked-out keys.
bool SchluesselVorziehen(const tSkriptlauf& lauf, const tOrdnungsschluessel& neu, const tOrdnungsschluessel& knoten) {
    // With items first, the key decides and the account's place breaks ties: B in account 2, A in
    // account 5 and A in account 2 come out as A/2, A/5, B/2. Otherwise the account's place
    // decides and the key orders only within one account. Equal nodes give false both ways round,
    // which the stable sort needs.
    const bool kleiner = lauf.GegsortDatum ? neu.Datum < knoten.Datum : neu.Text < knoten.Text;
    if (lauf.GegsortGegenstaendeZuerst) {
        if (kleiner) return true;
        const bool gleich = lauf.GegsortDatum ? neu.Datum == knoten.Datum : neu.Text == knoten.Text;
        return gleich && neu.Stelle < knoten.Stelle;
    }
    if (neu.Stelle < knoten.Stelle) return true;
    // Comparing the account is enough here, since Sortierstellen gives no two accounts the same
    // place; a node of an account placed later gets false.
    return neu.Konto == knoten.Konto && kleiner;
}

void GegenstaendeOrdnen(const tSkriptlauf& lauf, std::vector<tGegenstandsknoten>& liste) {
    // Inserting each node before the first it is to precede, equal keys keeping their
    // order, is a stable sort by that relation: n log n where the inserting was n².
    std::vector<std::pair<tOrdnungsschluessel, tGegenstandsknoten>> paare;
    // Each node is paired with its key so that both move together in the sort. The account order
    // is worked out once for the whole list, and the nodes go back into the caller's list at the
    // end.
    paare.reserve(liste.size());
    const std::vector<std::int32_t> stellen = Sortierstellen();
    for (const auto& k : liste) paare.emplace_back(Ordnungsschluessel(lauf, stellen, k), k);
    std::stable_sort(paare.begin(), paare.end(), [&lauf](const auto& a, const auto& b) {
        return SchluesselVorziehen(lauf, a.first, b.first);
    });
    for (std::size_t i = 0; i < paare.size(); ++i) liste[i] = paare[i].second;
}

// Expands the line for each node in list order. False means that an expansion failed; a Halt also
// ends the loop but counts as success. The list is emptied either way, since its pointers serve
// for this one line only. lauf.Konto keeps the last node's account.
bool GegenstandslisteSchreiben(tSkriptlauf& lauf, std::vector<tGegenstandsknoten>& liste, const std::string& text) {
    const std::string filter = InGrossbuchstabenMitUmlauten(lauf.Gegfilter);
    // A Halt left by an earlier line would otherwise end this list after its first item.
    lauf.Halt = false;
    bool ok = true;
    for (const auto& knoten : liste) {
        lauf.Gegenstand = knoten.Gegenstand;
        lauf.Konto = knoten.Konto;
        // Filter and name are both in capitals, so case does not matter. The filter "*" lets all
        // items through without a comparison.
        if (filter != "*" &&
            !JokerBedingungAuswerten(filter, InGrossbuchstabenMitUmlauten(PositionsangabenEntfernen(knoten.Gegenstand->Name))))
            continue;
        if (!Erweitern(lauf, text, tZeilenart::Gegenstand)) {
            ok = false;
            break;
        }
        if (lauf.Halt) break;
    }
    lauf.Gegenstand = nullptr;
    liste.clear();
    return ok;
}

// The booking lists of the four classes, walked together day by day.
struct tBuchungsquelle {
    // Either the account's places of the per-account index or a class list.
    bool Index = false;
    // The places not yet read. Weiter takes the next one and keeps its record in Platzsatz.
    tIndexplaetze Plaetze;
    const DirGlied* Platzsatz = nullptr;  // the record of the place read last
    // the records of the index's places; it only moves on, as the places do
    tListenplatzzeiger Satz;
    // The current record of a class list; null at its end, and also for a class the booking type
    // filter leaves out, so that such a source takes no part in the merge.
    const DirGlied* Glied = nullptr;
    const DirGlied* Kopf() const { return Index ? Platzsatz : Glied; }
    // An index source has no current record until Weiter has been called once, whereas a class
    // list starts on its first record. At the end Kopf gives null and further calls change
    // nothing.
    void Weiter() {
        if (Index)
            Platzsatz = Plaetze.Ende() ? nullptr : Satz(Plaetze.Naechster());
        else if (Glied)
            Glied = Glied->Naechster();
    }
};

// Merges the sources by day: each round takes the earliest day still waiting, and from each source
// in turn its records up to that day. Sources waiting at days 3 and 4 are thus written as day 3,
// then day 4. Within a day the order is that of the booking classes. The sources have to be in
// date order for the output to be so too.
bool BuchungenMischen(tSkriptlauf& lauf, std::array<tBuchungsquelle, BuchungsartenAnzahl>& quellen,
                      const std::string& text, bool allesWaehlen) {
    const std::string filter = InGrossbuchstabenMitUmlauten(lauf.Buchfilter);
    const std::int32_t konto = lauf.Konto;
    const Longset& menge = Kontenauswahl();
    auto naechsterTag = [&quellen](tDatumscode mindestens, bool& gefunden) {
        tDatumscode tag = 0;
        gefunden = false;
        for (const auto& q : quellen)
            if (const DirGlied* b = q.Kopf(); b && (!gefunden || b->Datum < tag)) {
                tag = b->Datum;
                gefunden = true;
            }
        // The lower bound keeps the day moving forward: a record dated before the day already
        // reached is taken along with the next round instead of turning the walk back.
        return std::max(tag, mindestens);
    };
    bool weiter = false;
    tDatumscode tag = naechsterTag(0, weiter);
    while (weiter) {
        // An end of 0 means no limit; otherwise both ends belong to the period. Records outside it
        // are still stepped over, as the sources would not move on without that.
        const bool imZeitraum =
            Zeitraeume.ZeitraumEnde == 0 || (Zeitraeume.ZeitraumAnfang <= tag && tag <= Zeitraeume.ZeitraumEnde);
        for (auto& q : quellen) {
            for (const DirGlied* b = q.Kopf(); b && b->Datum <= tag; q.Weiter(), b = q.Kopf()) {
                bool gewaehlt;
                // A booking counts when either side hits the account or the set. With both sides
                // in the set it is still written only once.
                if (allesWaehlen)
                    gewaehlt = true;
                else if (konto != 0)
                    gewaehlt = b->Soll == konto || b->Haben == konto;
                else
                    gewaehlt = LongsetEnthaelt(b->Soll, menge) || LongsetEnthaelt(b->Haben, menge);
                if (!gewaehlt || !imZeitraum) continue;
                if (filter != "*" && !JokerBedingungAuswerten(
                                         filter, InGrossbuchstabenMitUmlauten(BuchungstextTeil(
                                                     std::string(b->Text().Sicht()), tbText::bu_TextVoll))))
                    continue;
                // Amounts up to half a cent either way count as zero, which absorbs rounding
                // remainders: 0.004 is left out, -0.01 is written.
                if (!lauf.NullbuchungenZeigen && std::fabs(b->Betrag) <= 0.005) continue;
                if (!Erweitern(lauf, text, tZeilenart::Buchung, b)) return false;
            }
        }
        // Days without bookings change nothing, so the walk goes on at the next booked day.
        tag = naechsterTag(tag + 1, weiter);
    }
    return true;
}

// Expands the text once more as the sum line of the group named in vorher; an empty name sets
// GruppeOhneName. Outside sum mode, or after an item line, there is nothing to close. Sum mode is
// off during the expansion and on again afterwards, so a caller that is leaving the group must
// switch it off itself. The sum record is cleared so that the next group starts from zero.
bool PositionsgruppeAbschliessen(tSkriptlauf& lauf, const std::string& text, const std::string& vorher) {
    if (!lauf.Summenmodus || lauf.Gegenstandszeile) return true;
    lauf.Gruppennametext = vorher;
    lauf.GruppeOhneName = vorher.empty();
    lauf.Summenzeile = true;
    SummenmodusSetzen(lauf, false);
    const bool ok = Erweitern(lauf, text, tZeilenart::Position);
    SummenmodusSetzen(lauf, true);
    lauf.Summenzeile = false;
    lauf.Summensatz = {};
    return ok;
}

// Declared ahead because KontenWiederholen calls it before its definition further down.
bool KontenWiederholenOhneUntergruppen(tSkriptlauf& lauf, tAusgabe* zeile, const std::string& text);

}  // namespace

void WiederholungenInitialisieren() {
    // Puts the whole state back to its defaults, the Erweiterung hook included, so a hook has to
    // be set after this call.
    Wiederholungszustand = tWiederholungszustand{};
    Vorlagendienste.Kontenwiederholung = [](tSkriptlauf& lauf, tAusgabe* zeile, std::string& text) {
        return KontenWiederholen(lauf, zeile, text);
    };
    // A line of its own is not limited to one account.
    Vorlagendienste.Buchungswiederholung = [](tSkriptlauf& lauf, tAusgabe* zeile, std::string& text) {
        lauf.Konto = 0;
        return BuchungenWiederholen(lauf, zeile, text);
    };
    Vorlagendienste.Positionswiederholung = [](tSkriptlauf& lauf, tAusgabe* zeile, std::string& text) {
        lauf.Konto = 0;
        return PositionenWiederholen(lauf, zeile, text);
    };
}

// A set with accounts passes unchanged. For an empty one the definitions pass puts account 1 into
// the selection itself, where it stays, while the output pass leaves it empty. LeereKontenmengen
// silences the warnings in both passes but does not prevent that insertion.
void KontenmengePruefen(tSkriptlauf& lauf) {
    if (!LongsetIstLeer(Kontenauswahl())) return;
    if (lauf.Definitionslauf) {
        if (!lauf.LeereKontenmengen)
            SkriptMeldung(SkriptWarnung, "Aktuelle Kontenmenge leer. Vor einer Zeile mit Konten-Variablen ***alle "
                                         "XXXXXkonten schreiben!");
        // So that the line can still be checked.
        if (Konten.Kontenanzahl > 0) LongsetEinfuegen(Kontenauswahl(), 1);
        return;
    }
    if (lauf.LeereKontenmengen) return;
    if (lauf.AlleZeile.empty())
        SkriptMeldung(SkriptWarnung, "Vorsicht! Kontenmenge ist leer, weil noch undefiniert!");
    else
        SkriptMeldung(SkriptWarnung, "Vorsicht! Kontenmenge ist leer:" + lauf.AlleZeile);
}

// Accepts "[V." and a form with one character between, such as "[V2.", by looking for the dot two
// or three places after the bracket. Which year is meant is settled in VorjahrKontoWaehlen.
bool VorjahresvariableEnthalten(const std::string& text) {
    auto p = text.find("[V");
    if (p == std::string::npos) p = text.find("[v");
    if (p == std::string::npos) return false;
    return (p + 2 < text.size() && text[p + 2] == '.') || (p + 3 < text.size() && text[p + 3] == '.');
}

// Decides whether an account outside the selection still gets a line because it belonged there in
// a prior year the line refers to. This applies only when the selection is exactly UMLAUFKONTEN or
// VERBINDKONTEN, with or without the accounts fixed to the other side, and the account is in
// UMLAUFVERBINDKONTEN. It reads lauf.Konto, so the caller sets that first.
bool VorjahrKontoWaehlen(tSkriptlauf& lauf, const std::string& text) {
    if (!VorjahresvariableEnthalten(text)) return false;
    const std::int32_t konto = lauf.Konto;
    const Longset& menge = Kontenauswahl();
    auto gleich = [&menge](int m) { return LongsetGleich(menge, Konten.Kontenmengen[static_cast<std::size_t>(m)]); };
    // Subtracts on a copy, since Kontenmengen holds the shared sets that other commands read.
    auto ohne = [&menge](int a, int b) {
        Longset x = Konten.Kontenmengen[static_cast<std::size_t>(a)];
        LongsetAbziehen(x, Konten.Kontenmengen[static_cast<std::size_t>(b)]);
        return LongsetGleich(menge, x);
    };
    const bool a = gleich(Menge::UMLAUFKONTEN) || ohne(Menge::UMLAUFKONTEN, Menge::IMMERVERBINDKONTEN);
    const bool b = gleich(Menge::VERBINDKONTEN) || ohne(Menge::VERBINDKONTEN, Menge::IMMERUMLAUFKONTEN);
    if (!(a || b) || !KontoInMenge(konto, Menge::UMLAUFVERBINDKONTEN)) return false;
    const std::string gross = InGrossbuchstabenMitUmlauten(text);
    // "[V." without a digit counts as year 1. One prior year that fits is enough; a year without a
    // table is passed over.
    for (std::int32_t n = 1; n <= 9; ++n) {
        const bool benutzt = Enthaelt(gross, "[V" + std::to_string(n) + ".") || (n == 1 && Enthaelt(gross, "[V."));
        if (!benutzt) continue;
        // Two-digit year that also holds across the turn of a century: a booking year of 1 with n
        // = 3 gives -2, and adding 100 before the second remainder makes it 98.
        const std::int32_t jahr = ((Zeitraeume.Buchungsjahr - n) % 100 + 100) % 100;
        const tJahreszahlen* t = Jahreszahlentabelle(jahr);
        if (!t) continue;
        if (LongsetEnthaelt(konto, t->Mengen[0]) && a && !KontoInMenge(konto, Menge::IMMERVERBINDKONTEN)) return true;
        if (LongsetEnthaelt(konto, t->Mengen[1]) && b && !KontoInMenge(konto, Menge::IMMERUMLAUFKONTEN)) return true;
    }
    return false;
}

// Works out the account order anew for a single comparison, which is costly in a loop;
// GegenstaendeOrdnen does it once for a whole list.
bool GegenstandVorziehen(const tSkriptlauf& lauf, const tGegenstandsknoten& neu, const tGegenstandsknoten& knoten) {
    const std::vector<std::int32_t> stellen = Sortierstellen();
    return SchluesselVorziehen(lauf, Ordnungsschluessel(lauf, stellen, neu), Ordnungsschluessel(lauf, stellen, knoten));
}

// Without Untergruppen this is the plain repeat. Otherwise each gRunde group of the wanted level
// gets a repeat of its own with a sum line, over the accounts it shares with Untergruppenmenge,
// and the accounts in none of the groups follow last.
bool KontenWiederholen(tSkriptlauf& lauf, tAusgabe* zeile, const std::string& text) {
    if (!lauf.Untergruppen) return KontenWiederholenOhneUntergruppen(lauf, zeile, text);
    // Only the rest shrinks; each group is cut from the full set. With accounts 1 to 5 and the
    // groups {1,2} and {2,3}, account 2 is written in both and {4,5} remain.
    Longset rest = lauf.Untergruppenmenge;
    const bool summeVorher = lauf.Summenmodus;
    bool gruppeLief = false;
    for (const tHeapmenge& g : Konten.Heapmengen) {
        if (g.Art != tGruppentyp::gRunde || g.Ebene != lauf.UntergruppenEbene) continue;
        Longset schnitt = lauf.Untergruppenmenge;
        LongsetSchneiden(schnitt, g.Mitglieder);
        if (LongsetIstLeer(schnitt)) continue;
        SummenmodusSetzen(lauf, true);
        // Has to come before the next line, as it also clears lauf.Gruppe.
        SummenZuruecksetzen(lauf);
        lauf.Gruppe = &g;
        lauf.Mengenname = g.Name;
        // The inner repeat takes its accounts from the selection, so the group's share is put
        // there for its run.
        Kontenauswahl() = schnitt;
        LongsetAbziehen(rest, schnitt);
        const bool ok = KontenWiederholenOhneUntergruppen(lauf, zeile, text);
        SummenmodusSetzen(lauf, false);
        gruppeLief = true;
        if (!ok) return false;
    }
    if (!LongsetIstLeer(rest)) {
        Kontenauswahl() = rest;
        lauf.Gruppe = nullptr;
        // After at least one group the remaining accounts are listed without a sum line; if no
        // group matched, they are treated as the line would have been without subgroups.
        SummenmodusSetzen(lauf, gruppeLief ? false : summeVorher);
        if (!KontenWiederholenOhneUntergruppen(lauf, zeile, text)) return false;
    }
    // Otherwise the last group's accounts would stay selected as if a command had chosen them.
    // Further lines under Untergruppen start again from Untergruppenmenge.
    LongsetLeeren(Kontenauswahl());
    return true;
}

namespace {

bool KontenWiederholenOhneUntergruppen(tSkriptlauf& lauf, tAusgabe*, const std::string& text) {
    KontenmengePruefen(lauf);
    lauf.Summenzeile = false;
    if (lauf.Definitionslauf) {
        // Account 1 stands in for the selection, so the check needs no loop.
        lauf.Konto = 1;
        if (Abbildungszustand.AbbildungAktiv) lauf.Kontenplanwerte = true;
        return Erweitern(lauf, text, tZeilenart::Gegenstand);
    }
    lauf.Gegenstandszeile = false;
    lauf.Halt = false;
    LongsetLeeren(lauf.Summenkonten);
    // Each line sums its own amounts.
    lauf.Summensatz = {};
    // Stays set through the whole repeat. There is no return before it is cleared further down,
    // and a new one in between would leave it set.
    Skriptmeldungen.InSchleife = true;
    const Longset& menge = Kontenauswahl();
    bool ok = true;
    // Items first means an order across accounts, so the items of all chosen accounts are
    // collected and sorted before anything is written. Within a block the lines of an account
    // belong together, so there the items are ordered per account.
    if (lauf.GegsortGegenstaendeZuerst && !lauf.BlockOffen && text.find('{') != std::string::npos) {
        auto& liste = Wiederholungszustand.Gegenstandsliste;
        liste.clear();
        for (std::int32_t j = 1; j <= Konten.Kontenanzahl; ++j) {
            const std::int32_t konto = KontoAnSortierstelle(j);
            // Set before the test, because VorjahrKontoWaehlen reads the account from lauf.
            lauf.Konto = konto;
            if (LongsetEnthaelt(konto, menge) || VorjahrKontoWaehlen(lauf, text)) GegenstaendeSammeln(lauf, konto, liste);
        }
        GegenstaendeOrdnen(lauf, liste);
        ok = GegenstandslisteSchreiben(lauf, liste, text);
    } else {
        // The block's lines: from this line up to the next command or comment line.
        std::vector<std::string> zeilen;
        // The first repeat line of a block writes all its lines for each account, so that they
        // alternate per account instead of each line running over all accounts.
        if (lauf.BlockOffen && !lauf.BlockGeschrieben) {
            const auto& liste = Skriptzeilen.Skriptzeilenliste;
            // A negative cursor starts at the end and finds no lines; the text itself is then
            // used. The line at the cursor is taken as handed in, the others are prepared by
            // Blockzeile.
            for (std::size_t i = Skriptzeilen.Cursor < 0 ? liste.size() : static_cast<std::size_t>(Skriptzeilen.Cursor);
                 i < liste.size(); ++i) {
                const std::string& t = liste[i].Text;
                if (t.compare(0, 3, "***") == 0 || t.compare(0, 2, "//") == 0) break;
                zeilen.push_back(i == static_cast<std::size_t>(Skriptzeilen.Cursor) ? text : Blockzeile(t));
            }
            if (zeilen.empty()) zeilen.push_back(text);
        } else {
            zeilen.push_back(text);
        }
        // A line that is a sheet and nothing else: the loop's sheets are formatted
        // ahead on worker threads, and the loop below takes them in its order.
        std::optional<tVorlaufbereich> vorlauf;
        bool tkonto = false, umrechnen = false;
        if (zeilen.size() == 1 && !lauf.BlockOffen && !lauf.Summenmodus && !Wiederholungszustand.Erweiterung &&
            KontoblattzeileErkennen(zeilen[0], tkonto, umrechnen) && VorlaufMoeglich()) {
            // The plan lists the selected accounts in the order of the loop below, as the finished
            // sheets are taken in that order. The optional is declared outside this branch so that
            // the prepared sheets live until the loop is over.
            std::vector<std::int32_t> plan;
            for (std::int32_t j = 1; j <= Konten.Kontenanzahl; ++j) {
                const std::int32_t konto = KontoAnSortierstelle(j);
                if (LongsetEnthaelt(konto, menge)) plan.push_back(konto);
            }
            vorlauf.emplace(plan, tkonto, umrechnen);
        }
        std::int32_t besucht = 0;
        for (std::int32_t j = 1; ok && j <= Konten.Kontenanzahl; ++j) {
            const std::int32_t konto = KontoAnSortierstelle(j);
            lauf.Konto = konto;
            if (!LongsetEnthaelt(konto, menge) && !VorjahrKontoWaehlen(lauf, text)) continue;
            ++besucht;
            // Testing for exactly the second account gives the warning once per line, however many
            // accounts follow.
            if (besucht == 2 && Ausgabe.RozedarDatei && Ausgabe.AusgabedateiOffen && !lauf.Summenmodus)
                SkriptMeldung(SkriptWarnung,
                              std::string("Innerhalb von ***ROZEDARDATEI dürfen Kontenmengen immer nur ein Konto enthalten."_cp));
            for (std::size_t i = 0; i < zeilen.size(); ++i) {
                // Set again for each line, so that a block line starts with this account whatever
                // the line before left there.
                lauf.Konto = konto;
                // The sum line repeats the block's first line: only its amounts are summed.
                const auto satz = lauf.Summensatz;
                if (!EineZielZeile(lauf, nullptr, zeilen[i])) {
                    ok = false;
                    break;
                }
                if (i > 0) lauf.Summensatz = satz;
            }
            if (!ok) break;
            if (lauf.Summenmodus) {
                LongsetEinfuegen(lauf.Summenkonten, konto);
                // Once Gegenstandszeile is set, the sum covers this one account: the loop ends
                // here and the sum line below is left out.
                if (lauf.Gegenstandszeile) break;
            }
            if (lauf.Halt) break;
        }
        // Set after the first repeat line of the block, so that its later lines are not collected
        // a second time.
        if (lauf.BlockOffen) lauf.BlockGeschrieben = true;
    }
    if (ok && lauf.Summenmodus) {
        lauf.Summenzeile = true;
        if (!lauf.Gegenstandszeile) {
            // The sum line is expanded with the mode off, while Summenzeile and the collected
            // Summensatz are still in place. The mode is switched back on for the caller, which
            // may repeat further lines with it.
            SummenmodusSetzen(lauf, false);
            ok = Erweitern(lauf, text, tZeilenart::Gegenstand);
            SummenmodusSetzen(lauf, true);
        }
        lauf.Summenzeile = false;
        lauf.Summensatz = {};
    }
    Skriptmeldungen.InSchleife = false;
    LongsetLeeren(lauf.Summenkonten);
    if (!ok) return false;
    LeerzeileNachPlus(text);
    return true;
}

}  // namespace

// Writes one template line for the current account. Without a brace it is a plain account line;
// otherwise booking variables are tested before position variables, and what remains is taken as
// an item line.
bool EineZielZeile(tSkriptlauf& lauf, tAusgabe* zeile, const std::string& text) {
    if (text.find('{') == std::string::npos) return Erweitern(lauf, text, tZeilenart::Konto);
    if (BuchungsvariablenEnthalten(text)) return BuchungenWiederholen(lauf, zeile, text);
    if (PositionsvariablenEnthalten(text)) {
        if (lauf.BlockOffen) {
            // The block's line lists the positions of this account only.
            Positionen.AktuellesKonto = lauf.Konto;
            // AktuellesKonto already equals lauf.Konto here, so PositionenWiederholen does not
            // reset the dimension again and works with the sums made now.
            PositionsdimensionZuruecksetzen(0);
            PositionsdimensionSummieren(0, Positionssummen.Dimensionswort[0]);
        }
        return PositionenWiederholen(lauf, zeile, text);
    }
    const std::int32_t konto = lauf.Konto;
    // The message does not stop the run: true lets the account loop go on with the next account.
    if (!KontoInMenge(konto, Menge::LISTENKONTEN)) {
        SkriptMeldung(SkriptFehler, "Konto " + KontoKurzzeichen(konto) +
                                        std::string(": Bei {Gegenstandsvariable} dürfen nur Listenkonten (d.h. mit "
                                                    "Gegenstandsbezeichner) verwendet werden."_cp));
        return true;
    }
    LogdateiSchreiben("EineZielZeile AktVonD " + DatumZuTTMMJJ(Zeitraeume.ZeitraumAnfang) + " AktBisD " +
                      DatumZuTTMMJJ(Zeitraeume.ZeitraumEnde));
    auto& liste = Wiederholungszustand.Gegenstandsliste;
    liste.clear();
    GegenstaendeSammeln(lauf, konto, liste);
    GegenstaendeOrdnen(lauf, liste);
    const bool ok = GegenstandslisteSchreiben(lauf, liste, text);
    lauf.Konto = konto;
    return ok;
}

// With an account in lauf.Konto only its bookings are written, otherwise those that touch the
// selection. Callers outside an account loop therefore set it to 0 first.
bool BuchungenWiederholen(tSkriptlauf& lauf, tAusgabe*, const std::string& text) {
    lauf.Summenzeile = false;
    if (lauf.Definitionslauf) {
        lauf.Konto = 1;
        if (Abbildungszustand.AbbildungAktiv) lauf.Kontenplanwerte = true;
        // The empty record gives the expansion something to read, so the line can be checked
        // without any bookings.
        return Erweitern(lauf, text, tZeilenart::Buchung, &LeereBuchung);
    }
    KontenmengePruefen(lauf);
    std::array<tBuchungsquelle, BuchungsartenAnzahl> quellen{};
    const std::int32_t konto = lauf.Konto;
    if (konto != 0) {
        // Inside an account repeat only the account's own bookings are walked, through
        // the per-account index, so that a repeat over all accounts walks each booking a
        // bounded number of times.
        const tKontoblattindex& x = KontoblattindexAktuell();
        for (int k = 0; k < BuchungsartenAnzahl; ++k) {
            const auto ks = static_cast<std::size_t>(k);
            if (!Skripteinstellungen.Buchtypfilter[ks]) continue;
            quellen[ks].Index = true;
            quellen[ks].Plaetze = x.Plaetze(ks, konto);
            quellen[ks].Satz = tListenplatzzeiger(x.Abschnitte[ks]);
            // Loads the first record; without this call Kopf would be null and the source would
            // look empty.
            quellen[ks].Weiter();
        }
    } else {
        for (int k = 0; k < BuchungsartenAnzahl; ++k) {
            const auto ks = static_cast<std::size_t>(k);
            if (Skripteinstellungen.Buchtypfilter[ks]) quellen[ks].Glied = Journaldaten.Journal[ks];
        }
    }
    // All bookings are taken only for a line outside an account loop with an empty selection that
    // LeereKontenmengen allows. Any other empty selection finds no booking there.
    const bool alles = LongsetIstLeer(Kontenauswahl()) && lauf.LeereKontenmengen && konto == 0;
    if (!BuchungenMischen(lauf, quellen, text, alles)) return false;
    LeerzeileNachPlus(text);
    return true;
}

// Lists the positions of the first dimension. With a level from Posebene, neighbouring positions
// that shorten to the same name are summed into one line; in sum mode from the start the whole
// list makes one sum.
bool PositionenWiederholen(tSkriptlauf& lauf, tAusgabe*, const std::string& text) {
    lauf.Summenzeile = false;
    auto& ps = Positionssummen;
    if (lauf.Definitionslauf) {
        // The line needs exactly one dimension: the first must be set and the second empty. Both
        // cases only warn and set Halt; the line is still expanded for its own check.
        if (ps.Dimensionswort[0].empty()) {
            SkriptMeldung(SkriptWarnung, "Vor einer Positions-Wiederholungszeile muss ***POSLISTE oder ***POSSUMME "
                                         "vorhanden sein.");
            lauf.Halt = true;
        } else if (!ps.Dimensionswort[1].empty()) {
            SkriptMeldung(SkriptWarnung, "Positions-Variablen akzeptieren nur eindimensionale Positionsbezeichner (d.h. "
                                         "kein Strichpunkt bei ***POSLISTE oder ***POSSUMME)");
            lauf.Halt = true;
        }
        return Erweitern(lauf, text, tZeilenart::Position);
    }
    if (LongsetIstLeer(Kontenauswahl())) {
        SkriptMeldung(SkriptFehler, "Fehler bei Positionsauflistung: keine Kontenmenge angemeldet oder Kontenmenge leer");
        return true;
    }
    // Sums of another account (a block's line before) do not serve this line.
    if (Positionen.AktuellesKonto != lauf.Konto) {
        Positionen.AktuellesKonto = lauf.Konto;
        PositionsdimensionZuruecksetzen(0);
    }
    PositionssummenBerechnen();
    Skriptmeldungen.InSchleife = true;
    // A kind outside 1 to Positionsartanzahl gives no list and is reported like an empty one,
    // instead of being used as an index.
    const int art = ps.Dimensionsliste[0];
    tPositionsbezeichner* kopf =
        art >= 1 && art <= Positionsartanzahl ? Positionen.Positionslisten[static_cast<std::size_t>(art)] : nullptr;
    if (ps.Dimensionsanzahl[0] <= 0 || !kopf) {
        SkriptMeldung(SkriptHinweis, "Keine Positionen " + ps.Dimensionswort[0] + " gefunden.");
        lauf.Halt = true;
        Skriptmeldungen.InSchleife = false;
        return true;
    }
    const std::int32_t ebene = Skripteinstellungen.Posebene;
    const bool summeAmAnfang = lauf.Summenmodus;
    // A line that is already in sum mode is not grouped as well, since both use the same sum
    // record and mode.
    const bool gruppieren = ebene > 0 && !summeAmAnfang;
    // The script's level applies only during this walk; the former one is put back below, also
    // after a failed expansion.
    const std::int32_t ebeneVorher = Positionen.Posebene;
    Positionen.Posebene = ebene;
    lauf.Summensatz = {};
    const auto seite = static_cast<std::size_t>(Skripteinstellungen.Stueckzahlseite > 1 ? 0 : Skripteinstellungen.Stueckzahlseite);
    // The key of the group being summed; in sum mode without grouping all positions
    // form one group without a name.
    std::string gruppe;
    bool ok = true;
    for (tPositionsbezeichner* p = kopf; p; p = p->Naechste) {
        if (!NurposFilterErfuellt(p)) continue;
        const auto modus = static_cast<std::size_t>(p->Stueckzahlmodus[seite]);
        // Modes of 5 and above have no filter entry and pass; the test also keeps the index within
        // the filter.
        if (modus < 5 && !Skripteinstellungen.Stueckzahlfilter[seite][modus]) continue;
        if (gruppieren) {
            // If A.1 and A.2 both shorten to A and B stays B, A.1 opens group A, A.2 joins it, and
            // B first has the sum line of A written and then appears as a line of its own. Only
            // neighbours are joined, so the list order decides what forms a group.
            std::string schluessel = p->Name;
            PosebeneKuerzen(schluessel);
            // A position whose name is its own group key stands alone: it closes an open
            // group even when the group has its name, and a position after it that cuts
            // to that name begins a group rather than standing alone as well.
            const bool allein = schluessel == p->Name;
            if (lauf.Summenmodus && (allein || schluessel != gruppe)) {
                if (!PositionsgruppeAbschliessen(lauf, text, gruppe)) {
                    ok = false;
                    break;
                }
                SummenmodusSetzen(lauf, false);
            }
            if (!allein && !lauf.Summenmodus) {
                SummenmodusSetzen(lauf, true);
                // The mode is switched on before the position that opens the group is expanded, so
                // that its amounts are part of the sum, which starts from zero.
                SummenZuruecksetzen(lauf);
                gruppe = schluessel;
            }
        }
        if (!Erweitern(lauf, text, tZeilenart::Position, nullptr, p)) {
            ok = false;
            break;
        }
        if (lauf.Halt) break;
    }
    // No position follows the last group to close it, so that happens here. In sum mode without
    // grouping this writes the one sum line, with an empty group name.
    if (ok) ok = PositionsgruppeAbschliessen(lauf, text, gruppe);
    // A group closed above leaves the mode on; without this the next template line would be summed
    // too.
    if (gruppieren) SummenmodusSetzen(lauf, summeAmAnfang);
    Positionen.Posebene = ebeneVorher;
    Skriptmeldungen.InSchleife = false;
    if (!ok) return false;
    LeerzeileNachPlus(text);
    return true;
}

}  // namespace km
