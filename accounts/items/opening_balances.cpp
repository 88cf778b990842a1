/*
 * Fills balances, budgets, item definitions, opening items and booking counts from a year's text
 * files, and keeps the free variables. Four of the readers open their file with Oeffnen and let a
 * Zeilenleser hand the active lines to a lambda, which stores what it parses; AnzbuchLesen runs a
 * plainer loop of its own. Parsed pieces pass through shared globals such as Kontozeile, Woerter
 * and Konten.Betragsvorrat, so each must be used before the next call refills it. The chart of
 * accounts must be loaded first, because lines are resolved against its numbers and letters. A
 * reader's true also covers a file that was not found; false means reading stopped.
 */
#include "accounts/items/opening_balances.h"

#include <charconv>
#include <cmath>
#include <functional>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_file.h"
#include "accounts/items/items.h"
#include "accounts/journal/journal.h"
#include "accounts/positions/positions.h"
#include "base/text/amounts.h"
#include "base/text/code_pages.h"
#include "base/logic/conditions.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/text/text_basics.h"

namespace km {

namespace {


// Sets one reader flag of Leseart for as long as the reader runs, whichever way it ends.
class LeseartSchalter {
  public:
    // The destructor sets the flag to false and does not restore an earlier value, so two switches
    // for the same flag must not be nested: the inner one would end the mode of the outer.
    explicit LeseartSchalter(bool tLeseart::*flag) : flag_(flag) { Konten.Leseart.*flag_ = true; }
    ~LeseartSchalter() { Konten.Leseart.*flag_ = false; }
    // A copy would clear the flag at its own end while the original reader is still running.
    LeseartSchalter(const LeseartSchalter&) = delete;
    LeseartSchalter& operator=(const LeseartSchalter&) = delete;

  private:
    bool tLeseart::*flag_;
};

// The answer of a line handler to Zeilenleser::Lesen: Abbrechen closes the input files still open
// and makes Lesen return false.
enum class Ausgang { Weiter, Abbrechen };

// The conditional-text protocol shared by the readers of this unit. Lines come from the
// input-file stack; each active data line goes to `verarbeiten`, which may ask to stop.
// Returns false when reading stopped (the input files are then closed), true at the
// end of the file (which is closed here).
struct Zeilenleser {
    // Must be the file just opened; Lesen closes it at its end, so the caller does not.
    tkml* datei;
    std::int32_t tiefe;  // the stack depth with this file open
    tIfRec ifZustand{};
    // Leading blanks go before the tests of the conditional text and of comments.
    bool einzugIgnorieren = false;
    // A line the caller wants to see before the comment-line test (header lines that
    // begin like a comment).
    std::function<bool(const std::string&)> vorKommentar;

    // Has to be built straight after Oeffnen: the current stack depth is taken as the depth of
    // this file, and every later test for "still open" compares with it.
    explicit Zeilenleser(tkml* d) : datei(d), tiefe(Eingabe.Eingabetiefe) {
        IfStatusZuruecksetzen(ifZustand);
    }

    // A deeper stack still counts as open, since this file then lies below another one. A smaller
    // depth or an empty stack means that the file has been closed, for instance by an error
    // report.
    bool DateiNochOffen() const { return Eingabe.Eingabetiefe >= tiefe && Eingabe.Eingabestapel != nullptr; }

    // Reads the next line into `zeile`; false at the end of the file or when reading must stop.
    bool Naechste(std::string& zeile, bool& gestoppt) {
        // Only a stop found after reading a line sets gestoppt. A file closed earlier gives false
        // with gestoppt unset, which is why Lesen asks DateiNochOffen again after its loop.
        gestoppt = false;
        if (!DateiNochOffen() || Eingabe.Eingabestapel->Dateiende) return false;
        ZeileLesen(Eingabe.Eingabestapel);
        if (EingabeAbbruchPruefen()) {
            gestoppt = true;
            return false;
        }
        // Copied from the shared input line, so the caller may cut and change it freely.
        zeile = Eingabe.Zeile;
        return true;
    }

    // The order of the steps matters: cut the trailing comment, drop the indent if wanted,
    // evaluate conditional commands, skip inactive text, skip comment lines, and only then call
    // the handler.
    bool Lesen(const std::function<Ausgang(std::string&)>& verarbeiten) {
        std::string zeile;
        bool gestoppt = false;
        while (Naechste(zeile, gestoppt)) {
            KommentarAbschneiden(zeile);
            if (einzugIgnorieren) {
                std::size_t p = zeile.find_first_not_of(' ');
                zeile.erase(0, p == std::string::npos ? zeile.size() : p);
            }
            if (zeile.empty()) continue;
            // Evaluated before the test for active text, so that commands inside a skipped passage
            // still reach the state and its nesting stays right.
            if (IfBefehlAuswerten(zeile, ifZustand)) {
                if (Bedingungen.IfFehler) FehlerMelden(1, Bedingungen.IfFehlertextDeutsch);
                continue;
            }
            if (!IfTextAktiv(ifZustand)) continue;
            // If vorKommentar claims the line, the comment test is not asked at all and the line
            // goes to the handler.
            if (!(vorKommentar && vorKommentar(zeile)) && IstKommentarzeile(zeile)) continue;
            if (verarbeiten(zeile) == Ausgang::Abbrechen) {
                // The handler may have reported an error that closed the input already; closing is
                // only for files still open.
                if (DateiNochOffen()) AlleEingabedateienSchliessen();
                return false;
            }
            if (!DateiNochOffen()) return false;  // a fatal report closed the input
        }
        if (gestoppt || !DateiNochOffen()) return false;
        // Only a file read to its end can be judged for conditions left open; after a stop the
        // state is incomplete by nature.
        IfSchachtelungPruefen(ifZustand);
        if (Bedingungen.IfFehler) FehlerMelden(1, Bedingungen.IfFehlertextDeutsch);
        // The report just above may have closed the input, so the depth is asked once more before
        // this file is closed.
        if (DateiNochOffen()) datei->Schliessen(true);
        return true;
    }
};

// Opens a file; nullptr when it is missing and may be, or when reading must stop
// (then `gestoppt` is set and the input reader has reported why).
tkml* Oeffnen(tEditortyp art, const std::string& name, bool aufwaerts, bool optionalBeiSchalter,
              bool optional, bool ohneJahrespfad, bool& gestoppt, bool imJahresverzeichnis = false) {
    // Callers tell the two kinds of nullptr apart by gestoppt and pass on !gestoppt: a missing
    // file gives true, a stop gives false.
    gestoppt = false;
    tkml* d = tkml::resetdat(art, name,
                             {.Aufwaerts = aufwaerts, .ImJahresverzeichnis = imJahresverzeichnis,
                              .OptionalBeiSchalter = optionalBeiSchalter, .Optional = optional,
                              .OhneJahrespfad = ohneJahrespfad});
    // Asked before d is looked at, because after a stop its state no longer matters.
    if (EingabeAbbruchPruefen()) {
        gestoppt = true;
        return nullptr;
    }
    // Even a file that was not found has a record from resetdat, which must be closed before
    // leaving.
    if (d->NichtGefunden) {
        d->Schliessen(true);
        return nullptr;
    }
    return d;
}

// Reads an amount (or a quantity with three decimals) and reports a wrong one as
// BetragUebernehmen does.
bool BetragHolen(std::string text, bool anzahl, double& wert) {
    // On every failure the value ends as 0.0, so a caller that ignores the result does not go on
    // with half an amount.
    wert = 0.0;
    const std::uint8_t code = BetragLesen(text, wert, anzahl);
    // The size is tested only for a text that could be read; otherwise the reading code itself
    // gives the message.
    const std::string fehler =
        code == Betragfehler::Keiner ? BetragsgroesseFehler(wert, anzahl) : BetragFehlertext(code);
    if (!fehler.empty()) {
        FehlerMelden(1, fehler);
        wert = 0.0;
        return false;
    }
    return true;
}

bool IstPositionsmarke(char c) {
    // Without the cast, a character above 127, such as an umlaut, could be a negative index where
    // char is signed.
    return Positionen.IstPositionszeichen[static_cast<unsigned char>(c)];
}

}  // namespace

void AnfangsdatenInitialisieren() {
    // The map holds pointers into the list, so the two are always emptied together.
    Anfangsdaten.FreieVariablen.clear();
    Anfangsdaten.FreieVariablenNachName.clear();
}

// ---------------------------------------------------------------------------
// Opening balances and budget

bool AbOderBudgetLesen(const std::string& dateiname, bool ohneJahrespfad, bool budget) {
    LeseartSchalter schalter(budget ? &tLeseart::Budget : &tLeseart::Anfangsbestaende);
    bool gestoppt = false;
    tkml* datei = nullptr;
    if (budget) {
        // The switch is global: it is saved, set for this one opening and put back at once, before
        // any return, so that other files keep their own rule.
        bool vorher = Eingabe.OptionaleDateienErlaubt;
        Eingabe.OptionaleDateienErlaubt = true;
        // Looked for from the year directory up, in the graphical program too (which runs
        // in the firm directory): both programs then read the same budget, the year's
        // before the firm's, as they read the chart.
        datei = Oeffnen(Edtyp::Budget, dateiname, true, true, false, ohneJahrespfad, gestoppt, true);
        Eingabe.OptionaleDateienErlaubt = vorher;
        if (!datei) return !gestoppt;
    } else {
        datei = Oeffnen(Edtyp::Anfangsbestaende, dateiname, false, false, false, ohneJahrespfad, gestoppt);
        if (!datei) return !gestoppt;
    }

    Zeilenleser leser(datei);
    // The title line: the first line that is not a dot line.
    std::string titel;
    bool titelGefunden = false;
    // The title is fetched with Naechste directly, so neither comment cutting nor conditional text
    // applies to it. An empty line is not skipped: it counts as the title and fails the test
    // below.
    while (leser.Naechste(titel, gestoppt)) {
        if (!titel.empty() && titel[0] == '.') continue;
        titelGefunden = true;
        break;
    }
    if (gestoppt) return false;
    // At the end of the file titel still holds the last dot line read, which must not pass as a
    // title.
    if (!titelGefunden) titel.clear();
    // Closing balances are accepted as a title too, so a list headed "Endbestände" can serve as
    // the opening one.
    if (!budget && titel.find("Endbest") == std::string::npos &&
        titel.find("Anfangsbest") == std::string::npos) {
        FehlerMelden(0, std::string("In erster Zeile ("_cp) + titel + ") wird Kommentar \"" +
                            std::string("Anfangsbestände...\" verlangt."_cp));
        if (leser.DateiNochOffen()) AlleEingabedateienSchliessen();
        return false;
    }
    // Leaving out the first letter accepts both "Budget" and "budget".
    if (budget && titel.find("udget") == std::string::npos) {
        FehlerMelden(0, std::string("In erster Zeile wird Kommentar \"Budget...\" verlangt."_cp));
        if (leser.DateiNochOffen()) AlleEingabedateienSchliessen();
        return false;
    }

    bool habenGesehen = false;
    bool ok = leser.Lesen([&](std::string& zeile) {
        // Leaves the parts of the line in the global Kontozeile; a line that cannot be split ends
        // the whole reading, unlike an unknown account, which is reported further down.
        if (!KontozeileZerlegen(zeile)) {
            FehlerMelden(0, std::string("Die Reihenfolge der Eingabedaten ist nicht OK. Richtige Anwendung: "
                                        "Kontobuchst. bzw. -Nummer Leertaste Zahl Leertaste S bzw. H"_cp));
            return Ausgang::Abbrechen;
        }
        const tKontozeile& k = Kontozeile;
        std::string text = k.Text;
        std::size_t a = text.find_first_not_of(' ');
        std::string betragstext;
        // The amount is the first word of the text: from "  1250,00 Kasse" only "1250,00" is
        // taken.
        if (a != std::string::npos) {
            std::size_t e = text.find(' ', a);
            betragstext = text.substr(a, e == std::string::npos ? std::string::npos : e - a);
            if (betragstext.size() > 120) betragstext.resize(120);
        }
        std::int32_t konto = 0;
        // Given both a letter and a number, they must name the same account. The check only
        // reports; the account itself is then taken from the letter.
        if (k.Buchstabe != 0 && !k.Nummer.empty()) {
            std::int32_t nachBuchstabe = Konten.Buchstabenkonto[k.Buchstabe];
            std::int32_t nachNummer = KontoNachNummer(k.Nummer);
            if (nachNummer != nachBuchstabe)
                FehlerMelden(1, std::string("Kontobuchstabe und Kontonummer weichen voneinander ab"_cp));
        }
        if (k.Buchstabe == 0) {
            konto = KontoNachNummer(k.Nummer);
            if (konto == 0) FehlerMelden(1, "Kontonummer " + k.Nummer + " unbekannt.");
        } else {
            konto = Konten.Buchstabenkonto[k.Buchstabe];
            if (konto == 0)
                FehlerMelden(1,
                             std::string("Kontobuchstabe ") + static_cast<char>(k.Buchstabe) + " unbekannt.");
        }
        // Delivers its result in Konten.Betragsvorrat, which is therefore read directly
        // afterwards.
        BetragUebernehmen(betragstext);
        double betrag = Konten.Betragsvorrat;
        // After a reported error nothing is stored, and the index is checked before it is used on
        // the tables.
        if (!Konten.FehlerGemeldet && KontoindexGueltig(konto)) {
            auto i = static_cast<std::size_t>(konto);
            if (!budget) {
                // Side 2 is kept as a negative balance: 250.00 becomes -250.00. An amount that is
                // already negative, or no more than 0.005, keeps its sign.
                if (k.Seite == 2 && betrag > 0.005) betrag = -betrag;
                // Assigned, not added: if an account appears twice, its last line counts.
                Konten.Anfangsbestaende[i] = betrag;
                if (betrag < 0.05) habenGesehen = true;
            } else {
                // The side mark is not looked at for a budget; the amount is stored with the sign
                // it was read with.
                Konten.Budgets[i] = betrag;
                KontoInMengeAufnehmen(konto, Menge::BUDGETKONTEN);
            }
        }
        return AbbruchMelden() ? Ausgang::Abbrechen : Ausgang::Weiter;
    });
    if (!ok) return false;
    // A hint only, the result stays true. It appears when no stored balance was below 0.05, which
    // includes a file without any balance lines.
    if (!budget && !habenGesehen && Bildschirm)
        Bildschirm->ZeileZeigen(
            std::string(
                "In der Datei AB.TXT müssen die Soll-Anfangsbestände mit S hinter dem Betrag markiert werden!"_cp),
            true);
    return true;
}

// ---------------------------------------------------------------------------
// Item catalogue

bool GeglisteLesen() {
    LeseartSchalter schalter(&tLeseart::Gegliste);
    // Comes before the opening, so a missing catalogue leaves no old definitions. It also keeps
    // the check for an account listed twice from finding those of an earlier load.
    GegenstandsdefinitionenFreigeben();
    bool gestoppt = false;
    // The search starts in the year directory, as the chart's does: in the graphical
    // program, which runs in the firm directory, a year's own catalogue was not found and
    // its item explanations were missing from the outputs.
    tkml* datei = Oeffnen(Edtyp::Gegenstandskatalog, "GEGLISTE", true, true, true, false, gestoppt, true);
    if (!datei) return !gestoppt;

    std::int32_t konto = 0;
    bool kontoGesetzt = false;
    // A header has the word at its very start or after exactly three other characters, in any case
    // of letters. At any other position the line is an ordinary definition.
    auto istKopf = [](const std::string& zeile) {
        std::string gross = InGrossbuchstabenMitUmlauten(zeile);
        std::size_t p = gross.find("LISTENKONTO ");
        return p == 0 || p == 3;
    };
    Zeilenleser leser(datei);
    leser.einzugIgnorieren = true;
    leser.vorKommentar = istKopf;
    return leser.Lesen([&](std::string& zeile) {
        zeile = OhneRandblanks(zeile);
        // A closing colon is dropped, so "LISTENKONTO 1400:" yields the account "1400". This
        // applies to definition lines as well.
        if (!zeile.empty() && zeile.back() == ':') {
            zeile.pop_back();
            while (!zeile.empty() && zeile.back() == ' ') zeile.pop_back();
        }
        if (istKopf(zeile)) {
            std::string gross = InGrossbuchstabenMitUmlauten(zeile);
            // 12 is the length of "LISTENKONTO " with its blank. The position is found in the
            // capitals but used on the original line, so the conversion must keep every character
            // in its place.
            std::size_t p = gross.find("LISTENKONTO ") + 12;
            std::string rest = zeile.substr(p);
            std::size_t a = rest.find_first_not_of(' ');
            std::string bez;
            if (a != std::string::npos) {
                std::size_t e = rest.find(' ', a);
                bez = rest.substr(a, e == std::string::npos ? std::string::npos : e - a);
            }
            // An unknown account sets konto to 0, and the definitions below it are then refused
            // until the next valid header.
            konto = KontoFinden(bez);
            kontoGesetzt = true;
            if (konto == 0)
                FehlerMelden(
                    1, std::string(
                           "Hinter LISTENKONTO wird eine Kontonummer oder ein Kontobuchstabe erwartet."_cp));
            else if (!KontoInMenge(konto, Menge::LISTENKONTEN))
                FehlerMelden(
                    1, "Das Konto " + KontoKurzzeichen(konto) +
                           std::string(
                               " ist kein Listenkonto bzw. muss im Kontenplan mit (Liste) markiert sein"_cp));
            else if (!Gegenstandsdefinitionen(konto).empty())
                FehlerMelden(1, "Das Konto " + KontoKurzzeichen(konto) +
                                    std::string(" kommt zweimal in der Gegenstandsdatei vor"_cp));
            return Ausgang::Weiter;
        }
        if (!kontoGesetzt || konto == 0) {
            FehlerMelden(1,
                         std::string("Vor einer Zeile mit einer Definition eines Gegenstandes muss eine Zeile "
                                     "LISTENKONTO ... stehen"_cp));
            return Ausgang::Weiter;
        }
        // The first blank ends the name; further blanks before the explanation are skipped. With
        // case ignored, "pkw1   Lieferwagen" is stored as "PKW1 Lieferwagen".
        std::size_t b = zeile.find(' ');
        std::string name = b == std::string::npos ? zeile : zeile.substr(0, b);
        std::string erklaerung;
        if (b != std::string::npos) {
            std::size_t a = zeile.find_first_not_of(' ', b);
            if (a != std::string::npos) erklaerung = zeile.substr(a);
        }
        if (Daten.GegIgnoriereGrossKlein) name = InGrossbuchstabenMitUmlauten(name);
        // The blank is added even without an explanation, so a stored definition always has one
        // after its name.
        GegenstandsdefinitionAnhaengen(konto, name + " " + erklaerung);
        return Ausgang::Weiter;
    });
}

// ---------------------------------------------------------------------------
// Opening items

namespace {

// Splits the text into fields separated by two or more blanks; the last field is the
// rest of the text once `anzahl` - 1 fields are taken.
std::vector<std::string> FelderTrennen(const std::string& text, std::size_t anzahl) {
    // With anzahl 3, "2,000  250,00 S  PKW  rot" gives "2,000", "250,00 S" and "PKW  rot": single
    // blanks stay inside a field, and the last field keeps its double ones. A short text gives
    // fewer fields, so the caller must check the count.
    std::vector<std::string> felder;
    std::size_t p = text.find_first_not_of(' ');
    while (p != std::string::npos && p < text.size()) {
        if (felder.size() + 1 == anzahl) {
            felder.push_back(text.substr(p));
            break;
        }
        std::size_t e = text.find("  ", p);
        felder.push_back(text.substr(p, e == std::string::npos ? std::string::npos : e - p));
        if (e == std::string::npos) break;
        p = text.find_first_not_of(' ', e);
    }
    return felder;
}

// A field ending in " H" is negative; " S" or no mark positive.
bool VorzeichenfeldLesen(std::string feld, bool anzahl, double& wert) {
    bool negativ = false;
    // The mark counts only after a blank: "250,00 H" gives -250.00, whereas "250,00H" goes to the
    // amount reader unchanged.
    if (feld.size() >= 2 && feld[feld.size() - 2] == ' ' && (feld.back() == 'H' || feld.back() == 'S')) {
        negativ = feld.back() == 'H';
        feld.resize(feld.size() - 2);
        while (!feld.empty() && feld.back() == ' ') feld.pop_back();
    }
    bool ok = BetragHolen(feld, anzahl, wert);
    if (negativ) wert = -wert;
    return ok;
}

}  // namespace

bool AblisteLesen() {
    LeseartSchalter schalter(&tLeseart::ABListe);
    // The opening items start the item bookings of a load; whatever an earlier load left
    // belongs to the chart and journal that were replaced.
    AlleGegenstaendeFreigeben();
    bool gestoppt = false;
    // A firm that keeps no items yet has no ABLISTE: it starts the year without any.
    tkml* datei = Oeffnen(Edtyp::Gegenstandsliste, "ABLISTE", false, false, true, false, gestoppt);
    if (!datei) return !gestoppt;

    std::int32_t konto = 0;
    Zeilenleser leser(datei);
    return leser.Lesen([&](std::string& zeile) {
        // An account line opens a section; the item lines after it belong to that account until
        // the next one.
        if (zeile.rfind("Konto ", 0) == 0) {
            WoerterZerlegen(std::string_view(zeile).substr(6), 1);
            std::int32_t k1 = Woerter[1].empty() ? 0 : KontoFinden(Woerter[1]);
            std::int32_t k2 = Woerter[2].empty() ? 0 : KontoFinden(Woerter[2]);
            // One known designation is enough; only if neither leads to an account does the
            // reading end.
            if (k1 == 0 && k2 == 0) {
                FehlerMelden(0, "Kontobezeichnung nicht korrekt");
                return Ausgang::Abbrechen;
            }
            if (k1 != 0 && k2 != 0 && k1 != k2) {
                FehlerMelden(0, std::string("Kontobuchst.- und Nummer weichen voneinander ab"_cp));
                return Ausgang::Abbrechen;
            }
            // Here the two are either equal or one of them is 0, so the choice cannot hide a
            // conflict.
            konto = k2 != 0 ? k2 : k1;
            return AbbruchMelden() ? Ausgang::Abbrechen : Ausgang::Weiter;
        }
        // Item lines are recognised by three blanks in a row. Totals, closing lines and rulers of
        // a printed list are passed over without a message, as is everything before the first
        // account line.
        if (konto != 0 && zeile.find("   ") != std::string::npos &&
            zeile.find("Wert aller") == std::string::npos &&
            zeile.find("Endbestand des") == std::string::npos && zeile.find("====") == std::string::npos) {
            std::string rest = zeile;
            std::size_t a = rest.find_first_not_of(' ');
            rest.erase(0, a == std::string::npos ? rest.size() : a);
            tDatumscode datum = 0;
            // The date is optional. If the first eight characters are no valid date, they stay in
            // the line as part of the first field and datum remains 0.
            if (rest.size() >= 8 && DatumPruefen(std::string_view(rest).substr(0, 8)).Gueltig()) {
                datum = TTMMJJZuDatum(std::string_view(rest).substr(0, 8));
                rest.erase(0, 8);
            }
            std::string afaInfo;
            double afawert = 0.0;
            double realwert = 0.0;
            // The depreciation part is cut off before the fields are split, since the third field
            // takes the rest of the line and would swallow it.
            std::size_t at = rest.find('@');
            if (at != std::string::npos) {
                std::string afateil = rest.substr(at);
                rest.erase(at);
                WoerterZerlegen(afateil, 1);
                afaInfo = Woerter[1];
                std::string w2 = Woerter[2];
                std::string w3 = Woerter[3];
                // Once there is an @, the amount is required: a missing word is treated like an
                // unreadable one.
                std::uint8_t code = w2.empty() ? Betragfehler::KeinBetrag : BetragLesen(w2, afawert, false);
                if (code != Betragfehler::Keiner) {
                    afawert = 0.0;
                    FehlerMelden(
                        1,
                        std::string(
                            "Am Ende der Zeile wird der Einbuchungsbetrag zur Afa-Berechnung erwartet"_cp));
                } else if (const std::string fehler = BetragsgroesseFehler(afawert, false); !fehler.empty()) {
                    afawert = 0.0;
                    FehlerMelden(1, fehler);
                }
                // Without a third word, or with a wrong one, the real value equals the
                // depreciation amount.
                realwert = afawert;
                if (!w3.empty()) {
                    double r = 0.0;
                    if (BetragLesen(w3, r, false) != Betragfehler::Keiner)
                        FehlerMelden(2, std::string("Fehler beim Einlesen von Einbuchungsbetrag (real)"_cp));
                    else if (const std::string fehler = BetragsgroesseFehler(r, false); !fehler.empty())
                        FehlerMelden(1, fehler);
                    else
                        realwert = r;
                }
            }
            // Writing i + 2 < size rather than i < size - 2 matters for texts shorter than two
            // characters, where the unsigned subtraction would wrap round. One report per line is
            // enough, hence the break.
            for (std::size_t i = 0; i + 2 < rest.size(); ++i)
                if (rest[i] == ' ' && rest[i + 1] == ' ' && IstPositionsmarke(rest[i + 2])) {
                    FehlerMelden(
                        1, std::string("Zwischen Gegenstands- und Positionsbezeichner nur ein Leerzeichen "
                                       "zulässig"_cp));
                    break;
                }
            std::vector<std::string> felder = FelderTrennen(rest, 3);
            if (felder.size() < 3) {
                FehlerMelden(1, std::string("Zeile nicht vollständig"_cp));
                return AbbruchMelden() ? Ausgang::Abbrechen : Ausgang::Weiter;
            }
            double menge = 0.0;
            double wert = 0.0;
            // The results may be ignored: a wrong field has been reported by BetragHolen, and the
            // test of FehlerGemeldet below decides on the booking.
            VorzeichenfeldLesen(felder[0], true, menge);
            VorzeichenfeldLesen(felder[1], false, wert);
            std::string name = felder[2];
            while (!name.empty() && name.back() == ' ') name.pop_back();
            // A line with an error ends the reading; it is not booked half-read.
            if (!Konten.FehlerGemeldet)
                GegenstandsbuchungAnlegen(menge, wert, afawert, realwert, true, wert >= 0.0, konto, 0, datum,
                                          name, afaInfo, nullptr);
        }
        return AbbruchMelden() ? Ausgang::Abbrechen : Ausgang::Weiter;
    });
}

// ---------------------------------------------------------------------------
// Booking counts

bool AnzbuchLesen() {
    // Reset first, so that a missing file, a stop or a file without positive counts leaves the
    // counts marked as unknown.
    Journaldaten.BuchungsanzahlBekannt = false;
    bool gestoppt = false;
    bool vorher = Eingabe.OptionaleDateienErlaubt;
    Eingabe.OptionaleDateienErlaubt = true;
    // Without an output directory the file lies in the current one, not in the root.
    std::string verzeichnis = AusgabeverzeichnisErmitteln();
    std::string name = verzeichnis.empty() ? "anzbuch.txt" : verzeichnis + "/anzbuch.txt";
    // The name already carries its directory, so neither the year path nor a search upwards is
    // wanted.
    tkml* datei = Oeffnen(Edtyp::Sonstige, name, false, true, false, true, gestoppt);
    Eingabe.OptionaleDateienErlaubt = vorher;
    if (!datei) return !gestoppt;

    // Done only once the file is open; without one the account sets stay as they were.
    LongsetKopieren(Konten.Kontenmengen[Menge::BEBUCHTEKONTEN],
                    Konten.Kontenmengen[Menge::UMSATZSTEUERKONTEN]);
    const std::int32_t tiefe = Eingabe.Eingabetiefe;
    bool titel = true;
    while (Eingabe.Eingabetiefe >= tiefe && Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende) {
        ZeileLesen(Eingabe.Eingabestapel);
        if (EingabeAbbruchPruefen()) return false;
        std::string zeile = Eingabe.Zeile;
        KommentarAbschneiden(zeile);
        if (zeile.empty()) continue;
        // The first line with content is the heading and is dropped unread.
        if (titel) {
            titel = false;
            continue;
        }
        WoerterZerlegen(zeile, 1);
        if (Woerter[1].empty() || Woerter[2].empty()) continue;
        std::int32_t konto = KontoFinden(Woerter[1]);
        const std::string& z = Woerter[2];
        std::int32_t anzahl = 0;
        auto [ende, fehler] = std::from_chars(z.data(), z.data() + z.size(), anzahl);
        // The whole word must be a number: "12x" and a value too large for 32 bits are skipped.
        // Bad lines in this file are passed over without a message.
        if (fehler != std::errc{} || ende != z.data() + z.size()) continue;
        // Guards the index below; it also drops the 0 of an unknown account.
        if (konto < 1 || konto > Konten.Kontenanzahl) continue;
        Konten.Buchungsanzahl[static_cast<std::size_t>(konto)] = anzahl;
        // A count of zero is stored, but it neither marks the account as booked nor makes the
        // counts known.
        if (anzahl > 0) {
            KontoInMengeAufnehmen(konto, Menge::BEBUCHTEKONTEN);
            Journaldaten.BuchungsanzahlBekannt = true;
        }
    }
    // Needs the counts of all lines, so it runs after the loop.
    HaeufigkeitsfolgeBilden();
    if (Eingabe.Eingabetiefe >= tiefe) datei->Schliessen(true);
    return true;
}

// ---------------------------------------------------------------------------
// ***VAR variables

void FreieVariableSetzen(const std::string& name, const std::string& wert) {
    std::string gross = InGrossbuchstabenMitUmlauten(name);
    // Cut before the search, so names that agree in their first 80 characters share one variable.
    if (gross.size() > 80) gross.resize(80);
    tFreieVariable* v = FreieVariableSuchen(gross);
    if (!v) {
        // The map may keep the address of the new element because a std::list never moves its
        // elements when it grows.
        Anfangsdaten.FreieVariablen.push_back({gross, {}});
        v = &Anfangsdaten.FreieVariablen.back();
        Anfangsdaten.FreieVariablenNachName.emplace(gross, v);
    }
    v->Wert = wert.size() > 255 ? wert.substr(0, 255) : wert;
}

// Searching does not create a variable. The pointer stays valid until the variables are freed or
// initialised again.
tFreieVariable* FreieVariableSuchen(const std::string& name) {
    std::string gross = InGrossbuchstabenMitUmlauten(name);
    auto it = Anfangsdaten.FreieVariablenNachName.find(gross);
    return it == Anfangsdaten.FreieVariablenNachName.end() ? nullptr : it->second;
}

void FreieVariablenFreigeben() {
    // The map goes first, so that it never holds pointers to records already destroyed.
    Anfangsdaten.FreieVariablenNachName.clear();
    Anfangsdaten.FreieVariablen.clear();
}

}  // namespace km
