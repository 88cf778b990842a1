/*
 * Carries out the script commands that set filters, choose and define account sets, fix widths and
 * counters, compute sums, formulas and conditions, and limit the period. A handler gets the
 * command line as written and in capitals, cuts its parameters by position or after the first
 * blank, and stores the outcome in the run `lauf` or in shared globals, among them the value
 * columns `Konten.Jahreswerte.Spalten`. Bad parameters are reported and the handler still returns
 * true; false comes only from period commands, when ZeitraumInit or a nested line fails. Balances
 * carry into a period only if ***ZEITRAUM DAVOR ran before BEGRENZT.
 */
#include "processing/script/commands_values.h"

#include <charconv>
#include <cmath>

#include "accounts/bookings/foreign_formats.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/items/opening_balances.h"
#include "accounts/positions/position_sums.h"
#include "accounts/year/periods.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/frontend.h"
#include "base/logic/conditions.h"
#include "base/text/amounts.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/text/text_basics.h"
#include "processing/export/ebilanz.h"
#include "processing/script/script_engine.h"
#include "processing/script/script_lines.h"
#include "processing/script/script_messages.h"
#include "processing/sheets/account_sheets.h"
#include "processing/templates/output_line.h"
#include "processing/values/account_values.h"
#include "processing/values/depreciation.h"

namespace km {

namespace {

const std::string Q = "\"";

// The text from the 1-based position on; empty when the text is shorter.
std::string Ab(const std::string& text, std::size_t position) {
    // Callers pass fixed positions: in "***BUCHFILTER x" the name fills 13 characters and the
    // blank one more, so the parameter starts at 15. The length test keeps substr from throwing
    // when a command comes without parameters.
    return position >= 1 && position - 1 < text.size() ? text.substr(position - 1) : std::string();
}

// Strips outer blanks and then demands that the whole text is a number, so "12a", "+5" and an
// empty text fail. `wert` is written only on success, so callers can keep their default. Parsing
// in 64 bits lets the range test refuse what does not fit into 32.
bool GanzzahlLesen(std::string text, std::int32_t& wert) {
    text = OhneRandblanks(text);
    if (text.empty()) return false;
    std::int64_t w = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), w);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    if (w < INT32_MIN || w > INT32_MAX) return false;
    wert = static_cast<std::int32_t>(w);
    return true;
}

// A decimal number with '.' as decimal point, nothing else.
bool DezimalzahlLesen(const std::string& text, double& wert) {
    if (text.empty()) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), wert);
    // from_chars also accepts "inf" and "nan", hence the test for a finite value. A leftover
    // character, as in "1.5x", makes the whole text invalid.
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(wert);
}

void Warnung(const std::string& text) { SkriptMeldung(SkriptWarnung, text); }
void Fehler(const std::string& text) { SkriptMeldung(SkriptFehler, text); }
void Hinweis(const std::string& text) { SkriptMeldung(SkriptHinweis, text); }

// A booking-class word sets its flag (in `Buchungsarten` order); false for any other word.
bool KlassenwortSetzen(const std::string& wort, std::array<bool, 4>& flags) {
    // The index is the flag number: AUFWAND 0, NEUTRAL 1, SONDER 2, ERTRAG 3. BefehlPostyp also
    // writes to these numbers directly, so the order must stay.
    static const char* const worte[] = {"AUFWAND", "NEUTRAL", "SONDER", "ERTRAG"};
    for (std::size_t k = 0; k < 4; ++k)
        if (wort == worte[k]) {
            flags[k] = true;
            return true;
        }
    return false;
}

void AlleKlassenEin() { Skripteinstellungen.Buchtypfilter.fill(true); }

// A switch in either direction empties Summenkonten and drops the current group. A command that
// sums an account set must therefore fill Summenkonten after this call, as BefehlAlleOderSumme and
// BefehlKontensumme do. The mode is held in two places that have to agree.
void SummenmodusSetzen(tSkriptlauf& lauf, bool an) {
    lauf.Summenmodus = an;
    Positionssummen.Summenmodus = an;
    LongsetLeeren(lauf.Summenkonten);
    lauf.Gruppe = nullptr;
}

// The definition run gives no closing notes. In the output run they come once, until ***ZEITRAUM
// clears the flag; the flag is set by AbschlussHinweiseGeben itself, so an attempt made too early
// is repeated with the next account command.
void Abschlusshinweise(tSkriptlauf& lauf) {
    if (!lauf.Definitionslauf && !lauf.AbschlusshinweiseGegeben) AbschlussHinweiseGeben(lauf);
}

// A width command: an integer parameter, only its low byte kept; otherwise the old width.
bool Breite(const std::string& parameter, std::int32_t& breite, const std::string& warnung) {
    std::int32_t n = 0;
    if (!GanzzahlLesen(parameter, n)) {
        Warnung(warnung);
        return true;
    }
    // Values outside 0 to 255 wrap around: 300 becomes 44 and -1 becomes 255.
    breite = n & 0xFF;
    return true;
}

// Takes what follows the first blank, so the length of the command name does not matter. Further
// blanks stay in front of the result; callers that need a bare word strip them.
std::string Parameter(const std::string& text) {
    const auto blank = text.find(' ');
    return blank == std::string::npos ? std::string() : text.substr(blank + 1);
}

// Spreads a signed balance column over the two columns behind it: positive (debit) amounts go to
// quelle + 1, negative (credit) ones to quelle + 2 without their sign. A balance of -250 in column
// 3 gives 0 in column 4 and 250 in column 5. Anything within half a cent of zero leaves both sides
// 0. It has to run again after each change to the source column.
void KontospalteSplitten(std::int32_t konto, std::size_t quelle) {
    auto& sp = Konten.Jahreswerte.Spalten;
    // A negative account number turns into a huge index here and is caught by the size test.
    const auto k = static_cast<std::size_t>(konto);
    if (k >= sp[quelle].size() || k >= sp[quelle + 2].size()) return;
    const double v = sp[quelle][k];
    sp[quelle + 1][k] = v > 0.005 ? v : 0.0;
    sp[quelle + 2][k] = v < -0.005 ? -v : 0.0;
}

// Account 0 and accounts beyond the column read as 0.0, so sums and checks can ask for an index
// without testing it first.
double Spalte(std::size_t spalte, std::int32_t konto) {
    const auto& s = Konten.Jahreswerte.Spalten[spalte];
    return konto > 0 && static_cast<std::size_t>(konto) < s.size() ? s[static_cast<std::size_t>(konto)] : 0.0;
}

}  // namespace

void WertbefehleInitialisieren() {
    // Once these records are gone, a result that ***GEWINN has already posted can no longer be
    // taken back from the columns.
    Wertbefehle.Jahresergebnis = {};
    Wertbefehle.Taxonomiemengen.clear();
    Wertbefehle.LeereTaxonomiemenge = false;
    Wertbefehle.MwstUnausgeglichen = false;
    Wertbefehle.MwstAusgeglichen = false;
}

// ---------------------------------------------------------------- filters and sets

bool BefehlBuchfilter(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    // The parameter is kept as written. ***ALLE, ***SUMME and ***KONTO set the filter back to "*",
    // so this command has to come after them to have an effect.
    lauf.Buchfilter = Ab(text, 15);
    return true;
}

bool BefehlBuchtyp(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    auto& f = Skripteinstellungen.Buchtypfilter;
    // The flags start from none, so a command without a valid word leaves every booking class
    // switched off. Valid words add up: "AUFWAND ERTRAG" sets flags 0 and 3.
    f.fill(false);
    WoerterZerlegen(Ab(gross, 12), 1);
    for (std::size_t i = 1; i <= WoerterAnzahl && !Woerter[i].empty(); ++i) {
        if (Woerter[i] == "ALLE") f.fill(true);
        else if (!KlassenwortSetzen(Woerter[i], f)) Warnung("falsche Parameter hinter ***BUCHTYP");
    }
    return true;
}

bool BefehlPostyp(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    auto& f = Positionssummen.Postypfilter;
    f.fill(false);
    WoerterZerlegen(Ab(gross, 11), 1);
    for (std::size_t i = 1; i <= WoerterAnzahl && !Woerter[i].empty(); ++i) {
        const auto& w = Woerter[i];
        if (KlassenwortSetzen(w, f)) continue;
        // KOSTEN joins the flags of AUFWAND and SONDER, and ERLÖS is another word for ERTRAG.
        if (w == "KOSTEN") f[0] = f[2] = true;
        else if (w == std::string("ERLÖS"_cp)) f[3] = true;
        else if (w == "ALLE") PostypAlleSetzen();
        else Warnung("falsche Parameter hinter ***POSTYP");
    }
    // Both position dimensions are reset after the flags are complete, because the class filter
    // they depend on has changed.
    PositionsdimensionZuruecksetzen(0);
    PositionsdimensionZuruecksetzen(1);
    return true;
}

bool BefehlPosstueckzahl(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    auto& e = Skripteinstellungen;
    // Side 1 (HABEN) is the default, so a line that names neither side still works on HABEN after
    // the hint.
    std::uint8_t seite = 1;
    if (gross.compare(3, 4, "SOLL") == 0) seite = 0;
    else if (gross.compare(3, 5, "HABEN") != 0) Hinweis(std::string("Bei ***...STÜCKZAHL wurde weder SOLL noch HABEN angegeben!"_cp));
    e.Stueckzahlseite = seite;
    // Only the named side is restricted; the other side is opened completely, which also undoes an
    // earlier restriction there.
    e.Stueckzahlfilter[seite].fill(false);
    e.Stueckzahlfilter[1 - seite].fill(true);
    auto& f = e.Stueckzahlfilter[seite];
    bool getroffen = false;
    // The cut is at a fixed position, so a longer spelling of the command can leave a piece of its
    // own name as the first word. Unknown words are therefore passed over silently, and the
    // warning comes only if no word at all was recognised.
    WoerterZerlegen(Ab(gross, 17), 1);
    for (std::size_t i = 1; i <= WoerterAnzahl && !Woerter[i].empty(); ++i) {
        const auto& w = Woerter[i];
        if (w == "ALLE") f.fill(true);
        else if (w == "VERPFLICHTEND") f[1] = true;
        else if (w == "OPTIONAL0") f[2] = true;
        else if (w == "OPTIONAL1") f[3] = true;
        else if (w == "OPTIONAL") f[2] = f[3] = true;
        else if (w == "NICHT") f[0] = f[4] = true;
        else continue;
        getroffen = true;
    }
    if (!getroffen) Warnung(std::string("falsche oder fehlende Parameter hinter ***POSSTÜCKZAHL"_cp));
    return true;
}

bool BefehlPosliste(tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string& gross) {
    PositionslisteAnmelden(Ab(gross, 13));
    // The only differences from BefehlPossumme are this flag and the sum mode. Both commands
    // register the position list first and then clear the summed accounts.
    Positionssummen.Possummenmodus = false;
    SummenmodusSetzen(lauf, false);
    return true;
}

bool BefehlPossumme(tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string& gross) {
    PositionslisteAnmelden(Ab(gross, 13));
    Positionssummen.Possummenmodus = true;
    SummenmodusSetzen(lauf, true);
    return true;
}

bool BefehlGegfilter(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    lauf.Gegfilter = Parameter(text);
    return true;
}

bool BefehlGegsort(tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string& gross) {
    // The search runs on the parameters alone, because the command name itself contains "GEG" and
    // would make the first test true for each line.
    const std::string p = Ab(gross, 12);
    // Two independent choices are made: items or accounts first, and date or alphabetical order.
    // Each has a default that applies when its word is missing, namely accounts first and
    // alphabetical, and the warning does not change that. If both words of a pair are given, GEG
    // and DATUM win.
    lauf.GegsortGegenstaendeZuerst = Enthaelt(p, "GEG");
    lauf.GegsortDatum = Enthaelt(p, "DATUM");
    if ((!Enthaelt(p, "GEG") && !Enthaelt(p, "KONT")) || (!Enthaelt(p, "DATUM") && !Enthaelt(p, "ALPHA")))
        Warnung("falsche Parameter hinter ***GEGSORT");
    return true;
}

bool BefehlAlleOderSumme(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string& gross) {
    // The whole line is remembered and the booking, counter-account and class filters are opened
    // before the set is chosen, so filters from an earlier block do not leak into this one. Filter
    // commands for the new set must follow it.
    lauf.AlleZeile = text;
    lauf.Buchfilter = "*";
    lauf.Gegfilter = "*";
    AlleKlassenEin();
    Abschlusshinweise(lauf);
    const bool summe = lauf.Summenbefehl;
    SummenmodusSetzen(lauf, summe);
    // Only the sign filter is chosen here. The return comes before any change to the account
    // selection, but the filters above have been reset by then.
    if (!summe && Enthaelt(gross, std::string("BETRÄGE"_cp))) {
        // ***ALLE BETRÄGE POSITIV/NEGATIV keeps the current set.
        if (Enthaelt(gross, "POSITIV")) lauf.Vorzeichenfilter = tVorzeichenfilter::AllePositiv;
        else if (Enthaelt(gross, "NEGATIV")) lauf.Vorzeichenfilter = tVorzeichenfilter::AlleNegativ;
        else lauf.Vorzeichenfilter = tVorzeichenfilter::Keiner;
        return true;
    }
    lauf.Untergruppen = false;
    LongsetLeeren(lauf.Untergruppenmenge);
    // "***SUMME " takes nine characters and "***ALLE " eight, hence the two starting positions.
    std::string name = Ab(text, summe ? 10 : 9);
    if (name.size() > 199) name.resize(199);
    lauf.Mengenname = name;
    // The option is set before the name is evaluated and follows the last ***LEERE KONTENMENGEN
    // command.
    Skriptmeldungen.Mengenoption = lauf.LeereKontenmengen ? 1 : 0;
    KontenauswahlSetzen(InGrossbuchstabenMitUmlauten(name));
    // A copy is needed because the shared selection is overwritten by the next command that
    // chooses accounts, while the summed set has to last. It must come after SummenmodusSetzen,
    // which empties Summenkonten.
    if (summe) LongsetKopieren(lauf.Summenkonten, Kontenauswahl());
    return true;
}

bool BefehlKonto(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    lauf.AlleZeile = text;
    lauf.Buchfilter = "*";
    lauf.Gegfilter = "*";
    AlleKlassenEin();
    Abschlusshinweise(lauf);
    // The accounts are listed directly instead of through a set name. The text passed on still
    // begins with the blank after "***KONTO".
    KontenlisteSetzen(Kontenauswahl(), Ab(text, 9), false, false);
    return true;
}

bool BefehlWeitere(tSkriptlauf&, tAusgabe*, std::string& text, const std::string&) {
    // Works on the selection as it stands and passes true as the last argument, where BefehlKonto
    // passes false. The remembered line, the filters and the class flags are left alone.
    KontenlisteSetzen(Kontenauswahl(), Ab(text, 11), false, true);
    return true;
}

bool BefehlKontensumme(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    // Must run first: it empties Summenkonten, which the copy at the end fills with the listed
    // accounts.
    SummenmodusSetzen(lauf, true);
    lauf.AlleZeile = text;
    Abschlusshinweise(lauf);
    KontenlisteSetzen(Kontenauswahl(), Ab(text, 15), false, false);
    LongsetKopieren(lauf.Summenkonten, Kontenauswahl());
    return true;
}

bool BefehlUntergruppen(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string& gross) {
    if (gross.compare(3, 19, "UNTERGRUPPEN EBENE ") == 0) {
        // The level is the last character of the line, from 1 to 9; with anything else the old
        // level stays.
        const char d = gross.back();
        if (d >= '1' && d <= '9') lauf.UntergruppenEbene = d - '0';
        else Warnung("Hinter " + Q + "***Untermengen Ebene" + Q + std::string(" gehört eine Ziffer von 1 bis 9!"_cp));
        return true;
    }
    lauf.Untergruppen = true;
    std::string t = Ab(text, 17);
    if (t.size() > 199) t.resize(199);
    lauf.Untergruppentext = t;
    Skriptmeldungen.Mengenoption = lauf.LeereKontenmengen ? 1 : 0;
    // The shared account selection serves as the work area, so it is replaced by the subgroup set.
    // The copy behind it is what the run keeps as Untergruppenmenge.
    KontenauswahlSetzen(InGrossbuchstabenMitUmlauten(t));
    LongsetKopieren(lauf.Untergruppenmenge, Kontenauswahl());
    return true;
}

bool BefehlMehrfachdefinition(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    // The mode decides in BefehlSind what happens to a set name that already exists. An unknown
    // word leaves the previous mode in force.
    const std::string w = InGrossbuchstabenMitUmlauten(OhneRandblanks(Parameter(text)));
    if (w == "FEHLER") lauf.Mehrfachdefinition = tMehrfachdefinition::Fehler;
    else if (w == std::string("ÜBERSCHREIBEN"_cp) || w == "UEBERSCHREIBEN") lauf.Mehrfachdefinition = tMehrfachdefinition::Ueberschreiben;
    else if (w == "ADDIEREN") lauf.Mehrfachdefinition = tMehrfachdefinition::Addieren;
    else Warnung(std::string("falscher Parameter hinter ***MEHRFACHDEFINITION, erwartet werden: FEHLER ÜBERSCHREIBEN ADDIEREN"_cp));
    return true;
}

bool BefehlKontenmengenLoeschen(tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string&) {
    // Sets are defined and removed in the definition run only. In the output run this line does
    // nothing, so the definitions collected before stay available.
    if (!lauf.Definitionslauf) return true;
    HeapmengenFreigeben(tGruppentyp::gSchema);
    HeapmengenFreigeben(tGruppentyp::gTaxonomie);
    return true;
}

bool BefehlSind(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    // Gives the current account selection a name, in the definition run only. An existing name is
    // handled by lauf.Mehrfachdefinition: Fehler keeps the first definition, Addieren adds the
    // members, Ueberschreiben falls through and replaces them.
    if (!lauf.Definitionslauf) return true;
    std::string name = OhneRandblanks(Parameter(text));
    if (name.size() > 255) name.resize(255);
    tHeapmenge* menge = HeapmengeSuchen(name);
    if (menge && lauf.Mehrfachdefinition == tMehrfachdefinition::Fehler) {
        Warnung("selbst definierte Kontenmenge Bezeichner " + name + " wurde ein zweites Mal verwendet, Definition wird ignoriert.");
        return true;
    }
    // The union returns before the filter for empty sets, so adding an empty selection leaves the
    // set unchanged. Its kind is not determined again.
    if (menge && lauf.Mehrfachdefinition == tMehrfachdefinition::Addieren) {
        LongsetVereinigen(menge->Mitglieder, Kontenauswahl());
        return true;
    }
    const bool taxonomie = TaxonomieArtBestimmen(name) != tezk::ezkNull;
    // With the filter on, an empty selection creates or changes no set. A taxonomy name is still
    // recorded, together with a flag that an empty one occurred.
    if (lauf.LeereKontenmengenFilter && LongsetIstLeer(Kontenauswahl())) {
        if (taxonomie) {
            Wertbefehle.Taxonomiemengen.push_back(name);
            Wertbefehle.LeereTaxonomiemenge = true;
        }
        return true;
    }
    if (!menge) {
        std::string kurz = name;
        if (kurz.size() > 120) {
            Fehler("Mengenbezeichner ist zu lang!");
            kurz.resize(120);
        }
        // The set is stored under at most 120 characters, while Erklaerung keeps the longer text.
        menge = &HeapmengeAnhaengen(kurz);
        menge->Erklaerung = name;
    }
    menge->Art = taxonomie ? tGruppentyp::gTaxonomie : tGruppentyp::gSchema;
    if (taxonomie) Wertbefehle.Taxonomiemengen.push_back(name);
    // Sums held from an earlier definition belong to the old members and must go before the new
    // members are copied in.
    menge->Summen.clear();
    LongsetKopieren(menge->Mitglieder, Kontenauswahl());
    return true;
}

bool BefehlLeereKontenmengen(tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string& gross) {
    const std::string rest = Ab(gross, 22);
    // NICHT switches both settings off, even if FILTER is also present, because the filter depends
    // on the first flag.
    lauf.LeereKontenmengen = !Enthaelt(rest, "NICHT");
    lauf.LeereKontenmengenFilter = lauf.LeereKontenmengen && Enthaelt(rest, "FILTER");
    return true;
}

// ---------------------------------------------------------------- widths and switches

bool BefehlKtext(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    return Breite(Parameter(text), lauf.KTextBreite,
                  "Hinter " + Q + "***KTEXT" + Q + std::string(" gehört eine Zahl für die max. Länge von [KTEXT]"_cp));
}
bool BefehlKontotext(tSkriptlauf&, tAusgabe*, std::string& text, const std::string&) {
    return Breite(Parameter(text), Kontoblaetter.Kontotextbreite,
                  "Hinter " + Q + "***KTEXT" + Q +
                      std::string(" gehört eine Zahl für die max. Länge von Konto-Erlärungstexten bei [KONTO]"_cp));
}
bool BefehlKnum(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    return Breite(Parameter(text), lauf.KNumBreite,
                  "Hinter " + Q + "***KNUM" + Q + std::string(" gehört eine Zahl für die minimale Anzahl von Stellen für [KNUM]"_cp));
}
bool BefehlKpostext(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    return Breite(Parameter(text), lauf.KPosTextBreite,
                  "Hinter " + Q + "***KPOSTEXT" + Q + std::string(" gehört eine Zahl für die max. Länge von [KPOSTEXT]"_cp));
}
bool BefehlKbutext(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    return Breite(Parameter(text), lauf.KBuTextBreite,
                  "Hinter " + Q + "***KBUTEXT" + Q + std::string(" gehört eine Zahl für die max. Länge von [KBUTEXT]"_cp));
}

bool BefehlPosebene(tSkriptlauf&, tAusgabe*, std::string& text, const std::string&) {
    const std::string p = OhneRandblanks(Parameter(text));
    // Exactly one digit is accepted, so "12" warns and keeps the old level.
    if (p.size() == 1 && IstZiffer(p[0])) Skripteinstellungen.Posebene = p[0] - '0';
    else Warnung("Hinter " + Q + "***Posebene" + Q + std::string(" gehört eine Ziffer von 0 bis 9!"_cp));
    return true;
}

bool BefehlNurpos(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    static const char* const namen[] = {"NICHTNULL",   "SOLLNICHTNULL",         "HABENNICHTNULL",
                                        "STNICHTNULL", "SOLLSTNICHTNULL",       "HABENSTNICHTNULL",
                                        "DATUMAKTUELLRELEVANT", "DATUMKÜNFTIGRELEVANT", "AKTUELLBENUTZT",
                                        "JEMALSBENUTZT", "SOLLBUDGETIERT",     "HABENBUDGETIERT"};
    // All flags off means no restriction, which is why ALLE has nothing to set. Several words add
    // up, and slot numbers follow the order of `namen`.
    auto& f = Positionssummen.Nurposfilter;
    f.fill(false);
    WoerterZerlegen(Ab(gross, 11), 1);
    for (std::size_t i = 1; i <= WoerterAnzahl && !Woerter[i].empty(); ++i) {
        const std::string& w = Woerter[i];
        if (w == "ALLE") continue;
        bool gefunden = false;
        // Script words are in code page 1252, while the table holds the Ü of slot 7 as the source
        // file encodes it. The extra comparison makes that word match; moving the entry means
        // changing the 7 as well.
        for (std::size_t k = 0; k < std::size(namen) && k < f.size(); ++k)
            if (w == std::string(namen[k]) || (k == 7 && w == std::string("DATUMKÜNFTIGRELEVANT"_cp))) {
                f[k] = true;
                gefunden = true;
            }
        if (!gefunden) Warnung("Falscher Parameter " + Q + w + Q + " hinter ***NURPOS");
    }
    return true;
}

bool BefehlSortiere(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    auto& s = Skripteinstellungen.Sortierung;
    // The first match wins, in the order of these tests. "UFIGKEIT" leaves out the umlaut, so both
    // HÄUFIGKEIT and HAEUFIGKEIT are found. An unknown word keeps the previous order.
    if (Enthaelt(gross, "NUM")) s = tSortierung::Nummern;
    else if (Enthaelt(gross, "BUCHST")) s = tSortierung::Buchstaben;
    else if (Enthaelt(gross, "KONT")) s = tSortierung::Kontenplan;
    else if (Enthaelt(gross, "ANZ") || Enthaelt(gross, "UFIGKEIT")) s = tSortierung::Haeufigkeit;
    else
        Warnung("hinter " + Q + "***Sortiere nach" + Q + std::string(" gehört "_cp) + Q + "Kontenplan" + Q + ", " + Q + "Nummern" + Q +
                ", " + Q + "Buchstaben" + Q + " oder " + Q + std::string("Häufigkeit"_cp) + Q);
    return true;
}

bool BefehlNur(tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string& gross) {
    // A line with neither word removes the sign filter, including one set by ***ALLE BETRÄGE.
    if (Enthaelt(gross, "NEGATIV")) lauf.Vorzeichenfilter = tVorzeichenfilter::NurNegativ;
    else if (Enthaelt(gross, "POSITIV")) lauf.Vorzeichenfilter = tVorzeichenfilter::NurPositiv;
    else lauf.Vorzeichenfilter = tVorzeichenfilter::Keiner;
    return true;
}

bool BefehlNullen(tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string& gross) {
    // Showing is the default: only the word NICHT switches it off. The commands for zero lines and
    // zero bookings follow the same pattern.
    lauf.Nullen = !Enthaelt(Ab(gross, 10), "NICHT");
    return true;
}
bool BefehlNullzeilen(tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string& gross) {
    lauf.NullzeilenZeigen = !Enthaelt(Ab(gross, 14), "NICHT");
    return true;
}
bool BefehlNullbuchungen(tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string& gross) {
    lauf.NullbuchungenZeigen = !Enthaelt(Ab(gross, 17), "NICHT");
    return true;
}

// ---------------------------------------------------------------- counters

bool BefehlZaehler(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    // Defines or redefines one counter, for example "***ZÄHLER A ZAHLEN AB 5": word 1 is its
    // character, word 2 the kind, and words 3 and 4 the start value.
    WoerterZerlegen(Ab(text, 11), 1);
    const std::string w1 = InGrossbuchstabenMitUmlauten(Woerter[1]);
    // NEU and ENDE remove all counters at once. They are tested before the length check, which
    // would otherwise refuse them as longer than one character.
    if (w1 == "NEU" || w1 == "ENDE") {
        lauf.Zaehler.fill(tZaehler{});
        lauf.Zaehleranzahl = 0;
        return true;
    }
    if (Woerter[1].size() != 1) {
        Warnung(std::string("Hinter ***ZÄHLER muss ein einzelnes Zeichen folgen"_cp));
        return true;
    }
    const char c = Woerter[1][0];
    // Places count from 1 here and from 0 in the array. The first guess is the place behind the
    // last counter; if the character is already in use, its own place is taken instead, so a
    // redefinition works even when all places are full.
    std::int32_t platz = lauf.Zaehleranzahl + 1;
    for (std::int32_t i = 0; i < lauf.Zaehleranzahl && i < ZaehlerHoechstzahl; ++i)
        if (lauf.Zaehler[static_cast<std::size_t>(i)].Zeichen == c) platz = i + 1;
    if (platz > ZaehlerHoechstzahl) {
        Warnung(std::string("Es dürfen nur max. "_cp) + std::to_string(ZaehlerHoechstzahl) +
                std::string(" Zähler definiert werden. Mit ***ZÄHLER NEU bitte vorher Zähler zurücksetzen!"_cp));
        return true;
    }
    if (platz > lauf.Zaehleranzahl) lauf.Zaehleranzahl = platz;
    auto& z = lauf.Zaehler[static_cast<std::size_t>(platz - 1)];
    z.Zeichen = c;
    const std::string art = InGrossbuchstabenMitUmlauten(Woerter[2]);
    if (art == "ZAHLEN" || art == "NUMERISCH") z.Art = tZaehlerart::Zahlen;
    else if (Enthaelt(art, "GROSSB") || Enthaelt(art, std::string("GROßB"_cp))) z.Art = tZaehlerart::Grossbuchstaben;
    else if (Enthaelt(art, "KLEINB")) z.Art = tZaehlerart::Kleinbuchstaben;
    else if (art == std::string("RÖMISCH"_cp)) z.Art = tZaehlerart::Roemisch;
    else {
        // A missing or unknown kind falls back to plain numbers, with a hint.
        z.Art = tZaehlerart::Zahlen;
        Hinweis(std::string("Unbekannter Typ bei ***ZÄHLER: Zulässig sind ZAHLEN, GROSSB, KLEINB, RÖMISCH"_cp));
    }
    // A redefined counter also starts again at 1 unless AB gives another value.
    z.Wert = 1;
    if (InGrossbuchstabenMitUmlauten(Woerter[3]) == "AB") {
        std::int32_t n = 0;
        if (GanzzahlLesen(Woerter[4], n)) z.Wert = n;
        else Hinweis("Hinter " + Q + "AB" + Q + " wird eine Zahl erwartet");
    }
    return true;
}

// ---------------------------------------------------------------- values

bool BefehlSumFak(tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string& gross) {
    const bool faktor = gross.compare(3, 3, "FAK") == 0;
    // In "***SUM1 = ..." the slot character is at index 6. The expression is cut from index 8, so
    // both "***SUM1 = x" and "***SUM1=x" lead to x: the first loses its "=" in the next step, the
    // second already in the cut.
    const char x = gross.size() > 6 ? gross[6] : '\0';
    std::string formel = Ab(gross, 9);
    FuehrendeLeerzeichenEntfernen(formel);
    if (!formel.empty() && formel[0] == '=') formel.erase(0, 1);
    std::string rein;
    for (char c : formel)
        if (c != '[' && c != ']') rein += c;
    if (x < '0' || x > 'Z') {
        // Only the 43 slots '0'..'Z' exist; another character must not reach any data.
        Warnung(std::string("Hinter ***SUM und ***FAK muss eine Ziffer oder ein Großbuchstabe folgen"_cp));
        return true;
    }
    const double wert = KontenmengenWertBerechnen(lauf, rein);
    // Digits take slots 0 to 9 and capitals 17 to 42, so "A" is 65 - 48 = 17. ***SUM and ***FAK
    // have separate arrays and do not overwrite each other.
    auto& platz = (faktor ? lauf.Faktoren : lauf.Summen)[static_cast<std::size_t>(x - '0')];
    platz.Wert = wert;
    platz.Gesetzt = true;
    // The sign filter in force now is stored with the value, so a later ***NUR does not change
    // what belongs to this slot.
    platz.Filter = lauf.Vorzeichenfilter;
    return true;
}

bool BefehlFormel(tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string& gross) {
    const char d = gross.size() > 9 ? gross[9] : '\0';
    if (!IstZiffer(d)) {
        Warnung(std::string("Für Formeln sind nur Ziffern zulässig: FORMEL0, FORMEL1..."_cp));
        return true;
    }
    // Index 10 is skipped as blank or equals sign, so "***FORMEL1 = x" and "***FORMEL1=x" give the
    // same text.
    std::string t = Ab(gross, 12);
    FuehrendeLeerzeichenEntfernen(t);
    if (!t.empty() && t[0] == '=') t.erase(0, 1);
    // Each replacement consumes one FORMELk; the bound stops a formula that names itself.
    for (int runde = 0; runde < 10 && t.size() < 4096; ++runde) {
        const auto p = t.find("FORMEL");
        if (p == std::string::npos || p + 6 >= t.size() || !IstZiffer(t[p + 6])) break;
        const auto k = static_cast<std::size_t>(t[p + 6] - '0');
        // The parentheses keep the inserted formula together: with FORMEL1 as A+B, 2*FORMEL1
        // becomes 2*(A+B). The text stored at this moment is inserted, so FORMEL1 must be defined
        // earlier, and a later change to it does not reach this formula.
        t.replace(p, 7, "(" + lauf.Formeln[k] + ")");
    }
    FuehrendeLeerzeichenEntfernen(t);
    std::string rein;
    for (char c : t)
        if (c != '[' && c != ']' && c != '{' && c != '}') rein += c;
    if (rein.size() > 255) rein.resize(255);
    lauf.Formeln[static_cast<std::size_t>(d - '0')] = rein;
    return true;
}

bool BefehlVar(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string&) {
    const std::string p = Parameter(text);
    // The first equals sign separates name and value, so the value may contain further ones.
    const auto gleich = p.find('=');
    if (gleich == std::string::npos) {
        Warnung("Hinter ***VAR wird VARNAME = WERT erwartet");
        return true;
    }
    const std::string name = OhneRandblanks(p.substr(0, gleich));
    std::string wert = OhneRandblanks(p.substr(gleich + 1));
    // The definition run stores the text unevaluated. Only the output run, where `zeile` and the
    // account values can be used, works out the value.
    if (!lauf.Definitionslauf) wert = VariablenwertErmitteln(lauf, zeile, wert);
    if (!name.empty()) FreieVariableSetzen(name, wert);
    return true;
}

bool BefehlBedingung(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    const std::string p = Parameter(text);
    if (p.find(':') == std::string::npos) {
        Warnung("Doppelpunkt fehlt bei ***BEDINGUNG");
        return true;
    }
    std::string name, links, rechts;
    tRechenOperator op = tRechenOperator::roKeiner;
    // Two forms share the command. A comparison such as "name: left < right" is settled here by
    // computing both sides as numbers. Whatever does not split that way is read below as a
    // statement about account sets.
    if (BedingungZerlegen(p, name, op, links, rechts) && op != tRechenOperator::roKeiner) {
        const double l = KontenmengenWertBerechnen(lauf, InGrossbuchstabenMitUmlauten(links));
        const double r = KontenmengenWertBerechnen(lauf, InGrossbuchstabenMitUmlauten(rechts));
        BedingungsvariableSetzen(name, ZahlenVergleichen(op, false, l, r), false);
        return true;
    }
    const auto doppelpunkt = p.find(':');
    name = OhneRandblanks(p.substr(0, doppelpunkt));
    WoerterZerlegen(p.substr(doppelpunkt + 1), 1);
    // The words are copied out because the shared word array may be refilled by later calls, while
    // the lambdas below need the names until the end.
    const std::string a = Woerter[1], b = Woerter[3];
    const std::string praedikat = InGrossbuchstabenMitUmlauten(Woerter[2]);
    const bool aBekannt = KontenmengeBekannt(a, false);
    const bool bBekannt = KontenmengeBekannt(b, false);
    // The sets are fetched only on demand, so an unknown name is never looked up.
    auto mengeA = [&]() -> const Longset& { return KontenmengeLongset(a); };
    auto mengeB = [&]() -> const Longset& { return KontenmengeLongset(b); };
    auto zaehlen = [](const Longset& m) {
        std::int32_t n = 0;
        // Counting stops at two, since the callers only tell apart none, one and more than one.
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl && n < 2; ++i)
            if (LongsetEnthaelt(i, m)) ++n;
        return n;
    };
    bool ergebnis = false;
    bool gueltig = true;
    // ISTDEFINIERT is the one predicate that accepts an unknown set and simply yields false; for
    // the others an unknown name is an error. A known but empty set counts as not defined.
    if (praedikat == "ISTDEFINIERT") {
        ergebnis = aBekannt && mengeA().Anzahl() > 0;
    } else if (!aBekannt) {
        gueltig = false;
    } else if (praedikat == "ISTLEER") {
        ergebnis = zaehlen(mengeA()) == 0;
    } else if (praedikat == "ISTSINGLE") {
        ergebnis = zaehlen(mengeA()) == 1;
    } else if (!bBekannt) {
        gueltig = false;
    } else if (praedikat == std::string("ENTHÄLT"_cp) || praedikat == "ENTSPRICHT" || praedikat == std::string("ÜBERLAPPT"_cp)) {
        // One pass over all accounts answers the three questions. With A = {1, 2, 3} and B = {2,
        // 3}, ENTHÄLT is true, ENTSPRICHT false and ÜBERLAPPT true. An empty B is contained in any
        // A but overlaps none.
        bool alleBinA = true, alleAinB = true, gemeinsam = false;
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
            const bool inA = LongsetEnthaelt(i, mengeA()), inB = LongsetEnthaelt(i, mengeB());
            if (inB && !inA) alleBinA = false;
            if (inA && !inB) alleAinB = false;
            if (inA && inB) gemeinsam = true;
        }
        ergebnis = praedikat == std::string("ENTHÄLT"_cp) ? alleBinA : praedikat == "ENTSPRICHT" ? (alleBinA && alleAinB) : gemeinsam;
    } else {
        gueltig = false;
    }
    // On an error the condition variable is not set, so a value from an earlier definition
    // remains.
    if (!gueltig) {
        Warnung("Fehler bei ***BEDINGUNG : Vergleichsrechnung. Entweder unbekannter Operator oder unbekannte Kontenmenge.");
        return true;
    }
    BedingungsvariableSetzen(name, ergebnis, false);
    return true;
}

// ---------------------------------------------------------------- depreciation

bool BefehlAfakonto(tSkriptlauf&, tAusgabe*, std::string& text, const std::string&) {
    const std::int32_t konto = KontoFinden(OhneRandblanks(Parameter(text)));
    // The account is stored before the check, so a wrong entry replaces the previous account and
    // is reported as well.
    Abschreibung.Afakonto = konto;
    if (konto == 0 || !KontoInMenge(konto, Menge::AUFWANDSKONTEN))
        Warnung(std::string("Hinter ***AFAKONTO muss ein gültiges Aufwandskonto angegeben werden."_cp));
    return true;
}

bool BefehlAfatyp(tSkriptlauf&, tAusgabe*, std::string& text, const std::string&) {
    WoerterZerlegen(Parameter(text), 1);
    // A private copy of the words, because the loop calls other text functions while it still
    // needs word i and the one before it.
    std::array<std::string, WoerterAnzahl + 1> w;
    for (std::size_t i = 0; i <= WoerterAnzahl; ++i) w[i] = Woerter[i];
    const std::string buchstabe = InGrossbuchstaben(w[1]);
    if (buchstabe.size() != 1 || buchstabe[0] < 'A' || buchstabe[0] > 'Z') {
        Fehler("Hinter ***Afatyp muss ein Buchstabe als Afatyp-Kennung angegeben werden");
        return true;
    }
    // The letter is the index, A = 0 to Z = 25. An Art other than 0 marks the type as already
    // defined.
    auto& typ = Gegenstandsdaten.Afatypen[static_cast<std::size_t>(buchstabe[0] - 'A')];
    if (typ.Art != 0) Hinweis("Afatyp " + buchstabe + " ist mehrfach definiert");
    typ.Art = 1;
    typ.Maximal = 100;
    typ.Monatsrundung = 1;
    typ.Erinnerungswert = 1.0;
    // Each word is read together with the word before it: if that one is a keyword, this one is
    // tried as its value. In "B RESTWERT 1,00" the round for RESTWERT finds no key before it and
    // passes, and the next round stores the amount.
    for (std::size_t i = 2; i <= WoerterAnzahl; ++i) {
        if (w[i].empty()) continue;
        const std::string k = InGrossbuchstabenMitUmlauten(w[i - 1]);
        const bool schluessel = k == "RESTWERT" || k == "ERINNERUNGSWERT" || k == "MULTIPLIKATOR" ||
                                k == "MONATSRUNDUNG" || k == "MAXIMAL" || k == "RESTMENGE";
        // The amount reader gets a copy, so the word is intact for the second attempt as a decimal
        // number.
        std::string kopie = w[i];
        tBetrag betrag = 0.0;
        bool erledigt = false;
        if (schluessel && kopie.size() >= 4 && IstZiffer(kopie[0]) && BetragLesen(kopie, betrag, false) == 0) {
            if (k == "RESTWERT") typ.Restwert = betrag;
            else if (k == "ERINNERUNGSWERT") typ.Erinnerungswert = betrag;
            erledigt = true;
        } else if (schluessel) {
            // Numbers may be written with a comma, but DezimalzahlLesen knows only the point:
            // "1,5" is read as 1.5.
            std::string punkt = w[i];
            for (char& c : punkt)
                if (c == ',') c = '.';
            double zahl = 0.0;
            if (DezimalzahlLesen(punkt, zahl)) {
                if (k == "MULTIPLIKATOR") typ.Multiplikator = zahl;
                else if (k == "MONATSRUNDUNG") typ.Monatsrundung = static_cast<std::int32_t>(std::lround(zahl));
                else if (k == "MAXIMAL") typ.Maximal = static_cast<double>(std::lround(zahl));
                else if (k == "RESTMENGE") typ.Restmenge = zahl;
                // RESTWERT and ERINNERUNGSWERT take amounts only.
                if (k != "RESTWERT" && k != "ERINNERUNGSWERT") erledigt = true;
            }
        }
        // What was not consumed as a value must be a method word or a keyword whose value follows.
        // DIGITAL sets kind 2 and PROGRESSIV kind 3 in place of the default 1; the empty branch
        // lets keywords pass without a warning.
        if (!erledigt) {
            const std::string g = InGrossbuchstabenMitUmlauten(w[i]);
            if (g == "DIGITAL") typ.Art = 2;
            else if (g == "PROGRESSIV") typ.Art = 3;
            else if (g == "RESTMENGE" || g == "RESTWERT" || g == "MULTIPLIKATOR" || g == "MONATSRUNDUNG" ||
                     g == "MAXIMAL" || g == "ERINNERUNGSWERT") {
            } else
                Warnung("Der Ausdruck " + Q + w[i - 1] + " " + w[i] + Q + " ist fehlerhaft.");
        }
        if (typ.Restwert > 0 && typ.Restmenge > 0)
            Hinweis("Es sollte immer nur entweder " + Q + "Restwert" + Q + " oder " + Q + "Restmenge" + Q +
                    std::string(" größer Null sein!"_cp));
    }
    return true;
}

// ---------------------------------------------------------------- year result

void JahresergebnisBuchen(const std::string& gross) {
    // Computes income minus expense and posts it to the result accounts. In the columns used here,
    // 6 holds debit and 7 credit turnover, 3 the balance with debit positive, 4 and 5 its two
    // sides, and 8 the share of the budget in percent.
    auto& sp = Konten.Jahreswerte.Spalten;
    std::int32_t gewinnkonto = 0, verlustkonto = 0;
    const auto p = gross.find("KONTO");
    if (p != std::string::npos) {
        // p is 0-based and Ab counts from 1, so p + 7 skips "KONTO" and one blank. The number ends
        // at the next blank, and the same account then serves for profit and loss.
        std::string nummer = OhneRandblanks(Ab(gross, p + 7));
        if (nummer.size() > 199) nummer.resize(199);
        const auto blank = nummer.find(' ');
        if (blank != std::string::npos) nummer.resize(blank);
        const std::int32_t k = nummer.empty() ? 0 : KontoNachNummer(nummer);
        gewinnkonto = verlustkonto = k;
    }
    const auto& auto_ = Konten.Automatikkonten;
    // Without a usable account in the command, the automatic accounts are taken: places 19 and 17
    // for profit and loss if AutomatikGewinnkonten is set, otherwise 18 and 16.
    if (gewinnkonto == 0) {
        gewinnkonto = Konten.AutomatikGewinnkonten ? auto_[19] : auto_[18];
        verlustkonto = Konten.AutomatikGewinnkonten ? auto_[17] : auto_[16];
    }
    if (gewinnkonto != 0 && verlustkonto != 0) {
        // A posting of an earlier ***GEWINN that is still in its column is taken back, so
        // that the result is in the accounts once however often the command runs.
        for (auto& b : Wertbefehle.Jahresergebnis) {
            if (b.Konto == 0) continue;
            const auto k = static_cast<std::size_t>(b.Konto);
            // Stand is the column value right after the posting. If the column has since been
            // reset or refilled, the posting is no longer in it, and subtracting would falsify the
            // new value; then only the record is dropped.
            if (k < sp[b.Spalte].size() && std::fabs(sp[b.Spalte][k] - b.Stand) < 1e-9) {
                sp[b.Spalte][k] -= b.Betrag;
                // Mirrors the posting: a profit had lowered the balance in column 3, so its amount
                // is added back, and a loss is subtracted.
                sp[3][k] += b.Spalte == 7 ? b.Betrag : -b.Betrag;
                KontospalteSplitten(b.Konto, 3);
            }
            b = {};
        }
        double aufwand = 0.0, ertrag = 0.0;
        // Runs after the old posting is taken back, so a posting to an expense or income account
        // would not be counted twice.
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
            if (KontoInMenge(i, Menge::AUFWANDSKONTEN)) aufwand += Spalte(6, i) - Spalte(7, i);
            if (KontoInMenge(i, Menge::ERTRAGSKONTEN)) ertrag += Spalte(7, i) - Spalte(6, i);
        }
        const double d = ertrag - aufwand;
        auto buchen = [&](std::int32_t gewinn, std::int32_t verlust, tWertbefehle::tBuchung& merker) {
            // A result within half a cent of zero selects account 0, and then nothing is posted.
            const std::int32_t konto = d > 0.005 ? gewinn : d < -0.005 ? verlust : 0;
            if (!KontoindexGueltig(konto)) return;
            const std::size_t spalte = d > 0 ? 7 : 6;
            const auto k = static_cast<std::size_t>(konto);
            if (k >= sp[spalte].size()) return;
            const double betrag = std::fabs(d);
            // With income of 1000 and expense of 700, the profit account gets 300 in column 7 and
            // -300 in column 3, which the split shows as 300 in column 5. A loss goes to column 6
            // and raises the balance instead.
            sp[spalte][k] += betrag;
            sp[3][k] += spalte == 7 ? -betrag : betrag;
            KontospalteSplitten(konto, 3);
            merker = {konto, spalte, betrag, sp[spalte][k]};
        };
        buchen(gewinnkonto, verlustkonto, Wertbefehle.Jahresergebnis[0]);
        // If automatic account 20 is set, it receives the same amount in addition, whatever the
        // sign. It has its own record, so both postings can be undone.
        if (auto_[20] != 0) buchen(auto_[20], auto_[20], Wertbefehle.Jahresergebnis[1]);
    }
    for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
        if (!KontoInMenge(i, Menge::BUDGETKONTEN)) continue;
        const auto k = static_cast<std::size_t>(i);
        if (k >= sp[8].size()) continue;
        const double budget = k < Konten.Budgets.size() ? Konten.Budgets[k] : 0.0;
        // A balance of -450 against a budget of 600 gives 75. Without a budget the column is 0,
        // which avoids a division by zero. This part runs even if no result account was found.
        sp[8][k] = budget != 0.0 ? std::fabs(Spalte(3, i)) / budget * 100.0 : 0.0;
    }
}

bool BefehlGewinn(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    JahresergebnisBuchen(gross);
    return true;
}

// ---------------------------------------------------------------- closing notes

void AbschlussHinweiseGeben(tSkriptlauf& lauf) {
    // The balances are judged only when every account has its account sheet. Otherwise the
    // function leaves without setting the flag, so a later call tries again.
    for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i)
        if (KontoInMenge(i, Menge::KONTEN) && !KontoInMenge(i, Menge::KontenMitKontoblatt)) return;
    bool mwstOffen = false;
    for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
        if (!KontoInMenge(i, Menge::KONTEN)) continue;
        // The debit and credit sides of the opening and current balances are refreshed on the way,
        // before the balance is judged.
        KontospalteSplitten(i, 0);
        KontospalteSplitten(i, 3);
        const double b = Spalte(3, i);
        const std::string z = KontoKurzzeichen(i);
        // Column 3 is positive for debit, so an asset account below zero stands in credit and a
        // liability account above zero in debit. Differences of up to half a cent are ignored.
        if (KontoInMenge(i, Menge::ANLAGEKONTEN) && b < -0.005)
            WarnungZeile(std::string("Vorsicht! Konto des Anlagevermögens "_cp) + z + " ist im Haben");
        if (KontoInMenge(i, Menge::Sollseite) && b < -0.005) WarnungZeile("Vorsicht! Aktiva-Konto " + z + " ist im Haben");
        if (KontoInMenge(i, Menge::Habenseite) && b > 0.005) WarnungZeile("Vorsicht! Passiva-Konto " + z + " ist im Soll");
        if (KontoInMenge(i, Menge::UMSATZSTEUERKONTEN) && std::fabs(b) > 0.005) mwstOffen = true;
    }
    if (mwstOffen) {
        HinweisZeile("Hinweis: Salden von Umsatzsteuerkonten noch nicht auf Verrechnungskonto gebucht ");
        Wertbefehle.MwstUnausgeglichen = true;
        Wertbefehle.MwstAusgeglichen = false;
    } else {
        Wertbefehle.MwstAusgeglichen = true;
    }
    bool erstes = true;
    for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
        if (!KontoInMenge(i, Menge::VERRECHNUNGSKONTEN) || std::fabs(Spalte(3, i)) <= 0.005) continue;
        // The clearing accounts are written on one line, the first with the heading and the rest
        // after a comma. The empty hint after the loop ends that line. Without a front end the
        // loop only notes that there was one.
        if (Bildschirm)
            Bildschirm->TextZeigen(erstes ? "Hinweis: unausgeglichenes Verrechnungskonto " + KontoKurzzeichen(i)
                                          : ", " + KontoKurzzeichen(i),
                                   true);
        erstes = false;
    }
    if (!erstes) HinweisZeile("");
    lauf.AbschlusshinweiseGegeben = true;
}

// ---------------------------------------------------------------- periods

void PeriodenwerteZuruecksetzen() {
    // Puts the accounts back to the start of the year: column 0 gets the opening balance, or 0 if
    // there is none, and columns 1 to 7 are cleared. Column 8 is not touched.
    auto& sp = Konten.Jahreswerte.Spalten;
    for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (k < sp[0].size()) sp[0][k] = k < Konten.Anfangsbestaende.size() ? Konten.Anfangsbestaende[k] : 0.0;
        for (std::size_t s = 1; s <= 7; ++s)
            if (k < sp[s].size()) sp[s][k] = 0.0;
    }
    Zeitraeume.AnzahlMwst.fill(0);
    if (Bildschirm) Bildschirm->LogZeile(std::string("AnzahlMwst zurücksetzen 2"_cp));
}

namespace {

// Dates in the period table may lack a year: month * 32 + day stays below 500, the step from one
// year to the next. If the year begins on 01.04 (129), 31.01 (63) would lie before the start and
// is moved up by 500 into the following year. Codes from 500 on already carry their year.
tDatumscode TabellendatumAbsolut(std::int32_t d) {
    if (d >= 500) return d;
    tDatumscode a = d + Zeitraeume.Jahresbasis;
    if (a < Zeitraeume.JahrAnfang) a += 500;
    return a;
}

void GanzesJahrSetzen(const std::string& name) {
    const std::string g = InGrossbuchstabenMitUmlauten(name);
    Ausgabe.GanzesJahr = g == "JAHR" || g.empty();
}

}  // namespace

// Sets the period bounds from the table. On an empty or unknown name it reports an error and
// leaves the old bounds in force. ***ZEITRAUM also sets the name used in the output;
// ***BUCHUNGSZEITRAUM passes false and leaves that name alone.
bool ZeitraumBegrenzen(const std::string& name, bool ausgabeZeitraum) {
    const std::int32_t n = name.empty() ? -1 : ZeitraumNummer(name);
    if (n < 0 || n >= ZeitraumAnzahl) {
        Fehler(name.empty() ? std::string("Es muss ein Zeitraum angegeben werden!")
                            : "Der Zeitraum " + Q + name + Q + " wurde nicht definiert!");
        return false;
    }
    const auto& e = Zeitraeume.Zeitraumtabelle[static_cast<std::size_t>(n)];
    Zeitraeume.ZeitraumAnfang = TabellendatumAbsolut(e.Anfang);
    Zeitraeume.ZeitraumEnde = TabellendatumAbsolut(e.Ende);
    Zeitraeume.ZeitraumName = name;
    if (ausgabeZeitraum) Ausgabe.AusgabeZeitraumName = name;
    GanzesJahrSetzen(name);
    return true;
}

// Limits the run to the part of the year before the named period, so that BefehlZeitraum can later
// take the balances reached there as the period's opening balances.
bool ZeitraumDavorSetzen(const std::string& name) {
    const std::int32_t n = name.empty() ? -1 : ZeitraumNummer(name);
    if (n < 0 || n >= ZeitraumAnzahl) {
        Fehler(name.empty() ? std::string("für "_cp) + Q + "***Zeitraum davor" + Q + " muss ein Zeitraum angegeben werden!"
                            : "der Zeitraum " + Q + name + Q + " wurde nicht definiert!");
        return false;
    }
    const auto& e = Zeitraeume.Zeitraumtabelle[static_cast<std::size_t>(n)];
    // With a start on 01.04, code 4 * 32 + 1 = 129, the end becomes 128, which is still above
    // 31.03 with 3 * 32 + 31 = 127.
    const std::int32_t anfang = e.Anfang >= 500 ? e.Anfang : e.Anfang + Zeitraeume.Jahresbasis;
    // For a period that begins with the year, the end falls before the start, so the range is
    // empty.
    Zeitraeume.ZeitraumAnfang = Zeitraeume.JahrAnfang;
    // One code below the start: day 0 of the start's month lies after every day before it.
    Zeitraeume.ZeitraumEnde = anfang - 1;
    Zeitraeume.ZeitraumName = name;
    Ausgabe.AusgabeZeitraumName = name;
    GanzesJahrSetzen(name);
    return true;
}

namespace {

// Mixing the two period commands is reported, but the new mode is taken and the script continues.
// The word JAHR in either command sets the mode back to Keiner, after which the other may be used.
bool ModusSetzen(tSkriptlauf& lauf, tZeitraummodus modus) {
    if (lauf.Zeitraummodus != tZeitraummodus::Keiner && lauf.Zeitraummodus != modus)
        Fehler("Keine gemischte Verwendung von " + Q + "***Zeitraum" + Q + " und " + Q + "***Buchungszeitraum" + Q +
               std::string(" zulässig!"_cp));
    lauf.Zeitraummodus = modus;
    return true;
}

std::string Kurz40(std::string s) {
    if (s.size() > 40) s.resize(40);
    return s;
}

}  // namespace

bool BefehlZeitraum(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string& gross) {
    const bool abschluss = gross.compare(3, 17, "ABSCHLUSSZEITRAUM") == 0;
    ModusSetzen(lauf, tZeitraummodus::Zeitraum);
    const std::string rest = Ab(text, abschluss ? 22 : 13);
    const std::string g = InGrossbuchstabenMitUmlauten(rest);
    if (Enthaelt(g, "AKTUELL")) {
        // AKTUELL is a shorthand that runs these lines one by one. DAVOR comes first and BEGRENZT
        // last, with the accounts run through in between, so the balances before the period exist
        // when BEGRENZT carries them over. The first and last line come back into this function by
        // its other branches.
        static const char* const folge[] = {"***Zeitraum davor", "***aus",  "***Datei LEER.TXT", "***alle Konten",
                                            "[Konto]",           "***ein", "***Zeitraum begrenzt"};
        for (const char* z : folge) {
            std::string zeile = z;
            if (!SkriptzeileAusfuehren(lauf, nullptr, zeile)) return false;
        }
        return true;
    }
    if (g.compare(0, 4, "IST ") == 0) {
        // IST only remembers the name; the bounds change when BEGRENZT or DAVOR is executed later.
        Skriptmaschine.AnzuwendenderZeitraum = Kurz40(rest.substr(4));
        return true;
    }
    if (g.compare(0, 4, "VON ") == 0) {
        const auto bis = g.find(" BIS ");
        if (bis == std::string::npos) {
            Warnung("Hinter ***ZEITRAUM VON fehlt zwischen dem Anfangs- und Endedatum das Wort BIS.");
            return true;
        }
        WoerterZerlegen(g.substr(4, bis - 4), 1);
        // Must be copied before the second split, which overwrites the shared words.
        const std::string von = Woerter[1];
        WoerterZerlegen(g.substr(bis + 5), 1);
        const std::string bisText = Woerter[1];
        auto lesen = [](const std::string& t) -> std::int32_t {
            // Day and month are checked here: a code of month * 32 + day cannot tell 41.04 from 09.05.
            if (t.size() < 5 || !IstZiffer(t[0]) || !IstZiffer(t[1]) || t[2] != '.' || !IstZiffer(t[3]) ||
                !IstZiffer(t[4]))
                return 0;
            // Without this check 41.04 would give 4 * 32 + 41 = 169, the same code as 09.05 with 5
            // * 32 + 9.
            const int tag = (t[0] - '0') * 10 + (t[1] - '0'), monat = (t[3] - '0') * 10 + (t[4] - '0');
            if (tag < 1 || tag > 31 || monat < 1 || monat > 12) return 0;
            const std::int32_t code = t.size() < 6 ? TTMMZuTagescode(t) : TTMMJJZuDatum(t);
            if (code <= 0) return 0;
            // A date without a year is checked within the current year base but returned in its
            // short form; TabellendatumAbsolut adds the year when the table entry is used.
            return DatumscodeGueltig(code < 500 ? code + Zeitraeume.Jahresbasis : code) ? code : 0;
        };
        const std::int32_t a = lesen(von), e = lesen(bisText);
        if (a <= 0 || e <= 0) {
            Warnung("Falsche Datumsangabe hinter ***ZEITRAUM VON TT.MM BIS TT.MM bzw. von TT.MM.JJ bis TT.MM.JJ");
            return true;
        }
        // The script's own period lives in a reserved table entry, which the next VON ... BIS
        // overwrites. It is also made the period to apply.
        auto& eintrag = Zeitraeume.Zeitraumtabelle[ZeitraumSkriptaktuell];
        eintrag.Name = "SKRIPTAKTUELL";
        eintrag.Anfang = a;
        eintrag.Ende = e;
        Skriptmaschine.AnzuwendenderZeitraum = "SKRIPTAKTUELL";
        return true;
    }
    LogdateiSchreiben("ZEITRAUM OOPS Zeile: " + text);
    if (!ZeitraumInit()) return false;
    // A change of period makes the closing notes due again, and emptying the set of accounts with
    // a sheet makes them wait until all sheets have been produced for the new period.
    lauf.AbschlusshinweiseGegeben = false;
    LongsetLeeren(Konten.Kontenmengen[Menge::KontenMitKontoblatt]);
    if (Enthaelt(g, "JAHR")) {
        lauf.ZeitraumUebertrag = false;
        PeriodenwerteZuruecksetzen();
        lauf.Zeitraummodus = tZeitraummodus::Keiner;
    } else if (Enthaelt(g, "BEGRENZT")) {
        // After DAVOR, columns 3 to 5 hold the balances up to the period and become its opening
        // balances in 0 to 2; columns 3 to 7 then start at zero. An account that opened with 100
        // and gained 50 before the period starts it with 150. Without a preceding DAVOR the
        // columns stay as they are.
        if (!lauf.Definitionslauf && lauf.ZeitraumUebertrag) {
            auto& sp = Konten.Jahreswerte.Spalten;
            for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
                const auto k = static_cast<std::size_t>(i);
                for (std::size_t s = 0; s < 3; ++s)
                    if (k < sp[s].size() && k < sp[s + 3].size()) sp[s][k] = sp[s + 3][k];
                for (std::size_t s = 3; s < 8; ++s)
                    if (k < sp[s].size()) sp[s][k] = 0.0;
            }
        }
        const std::string name = Skriptmaschine.AnzuwendenderZeitraum;
        ZeitraumBegrenzen(name, true);
        // Cleared after use, so a second BEGRENZT does not carry the balances over again.
        lauf.ZeitraumUebertrag = false;
        if (!lauf.Definitionslauf)
            ZeileMelden("Zeitraum " + Q + name + Q + " von " + DatumZuTTMM(Zeitraeume.ZeitraumAnfang) + ". bis " +
                            DatumZuTTMM(Zeitraeume.ZeitraumEnde) + ".",
                        false);
    } else if (Enthaelt(g, "DAVOR")) {
        // The year's opening balances are restored before the earlier bookings are run, and the
        // flag set below tells the next BEGRENZT to carry the result over.
        PeriodenwerteZuruecksetzen();
        ZeitraumDavorSetzen(Skriptmaschine.AnzuwendenderZeitraum);
        lauf.ZeitraumUebertrag = true;
    } else {
        Warnung("Falsche Verwendung von ***Zeitraum");
    }
    return true;
}

bool BefehlBuchungszeitraum(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string& gross) {
    ModusSetzen(lauf, tZeitraummodus::Buchungszeitraum);
    const std::string rest = Ab(text, 21);
    const std::string g = Ab(gross, 21);
    if (g.compare(0, 4, "IST ") == 0) {
        Skriptmaschine.AnzuwendenderZeitraum = Kurz40(rest.substr(4));
    } else if (Enthaelt(g, "BEGRENZT") || Enthaelt(g, "AKTUELL")) {
        // Unlike ***ZEITRAUM BEGRENZT, nothing is carried over: the columns restart from the
        // year's opening balances, and only bookings within the period are to follow.
        ZeitraumBegrenzen(Skriptmaschine.AnzuwendenderZeitraum, false);
        PeriodenwerteZuruecksetzen();
    } else if (Enthaelt(g, "JAHR")) {
        if (!ZeitraumInit()) return false;
        lauf.Zeitraummodus = tZeitraummodus::Keiner;
    } else if (lauf.Definitionslauf) {
        Warnung(std::string("Hinter ***BUCHUNGSZEITRAUM sind lediglich die Wörter "_cp) + Q + "IST" + Q + ", " + Q + "BEGRENZT" + Q +
                "/" + Q + "AKTUELL" + Q + " und " + Q + "JAHR" + Q + std::string(" zulässig."_cp));
    }
    return true;
}

bool BefehlSitzungszeitraum(tSkriptlauf&, tAusgabe*, std::string& text, const std::string& gross) {
    if (Ab(gross, 21).compare(0, 4, "IST ") != 0) {
        Warnung("Hinter ***SITZUNGSZEITRAUM muss IST geschrieben werden");
        return true;
    }
    const std::string name = Kurz40(Ab(text, 25));
    Zeitraeume.SitzungszeitraumName = name;
    const std::int32_t n = ZeitraumNummer(name);
    if (n < 0) {
        Fehler("Zeitraum-Name unbekannt");
        // An unknown name falls back to the whole year as index, while the name is kept as
        // entered.
        Zeitraeume.SitzungszeitraumIndex = ZeitraumNummer("JAHR");
    } else {
        Zeitraeume.SitzungszeitraumIndex = n;
    }
    return true;
}

// ---------------------------------------------------------------- replacements

bool BefehlTausche(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string& gross) {
    // The form "BEI ..." is handed to TauscheBefehlAuswerten as a whole. Its error text is shown
    // only in the definition run.
    if (gross.compare(11, 4, "BEI ") == 0 && gross.size() >= 15) {
        if (!TauscheBefehlAuswerten(Ab(text, 12), lauf.Definitionslauf) && lauf.Definitionslauf)
            Warnung(Fremdformate.Importfehlertext);
        return true;
    }
    // Quotation marks allow texts with blanks. Exactly three words are accepted, the old text,
    // GEGEN and the new text; a filled fourth word makes the line invalid.
    WoerterZerlegenMitAnfuehrung(Ab(text, 12));
    const bool richtig = InGrossbuchstabenMitUmlauten(Woerter[2]) == "GEGEN" && !Woerter[3].empty() &&
                         Woerter[4].empty();
    if (!richtig) {
        Fremdformate.Importfehlertext = "Falsche Schreibweise. Richtig ist: ***TAUSCHE VORHER gegen NACHHER";
        if (lauf.Definitionslauf) Warnung(Fremdformate.Importfehlertext);
        return true;
    }
    // The definition run only checks the spelling. Replacements are added in the output run, in
    // the order of the script, so no entry is listed twice because of the two runs.
    if (lauf.Definitionslauf) return true;
    tTau tau;
    tau.Vorher = Woerter[1];
    // NICHTS stands for an empty new text, so the old text is deleted where it is found.
    tau.Nachher = InGrossbuchstabenMitUmlauten(Woerter[3]) == "NICHTS" ? std::string() : Woerter[3];
    if (tau.Nachher.find(tau.Vorher) != std::string::npos)
        Warnung(std::string("Bei ***TAUSCHE enthält der neue Text den alten; jede Fundstelle wird nur einmal ersetzt"_cp));
    Ausgabezeilen.Tauscheliste.push_back(std::move(tau));
    return true;
}

}  // namespace km
