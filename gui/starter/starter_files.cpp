/*
 * Builds the text of the input files for a new booking year from a plain description of the chart
 * and writes them to disk. StarterdateiAnlegen chooses the writer by the bare file name, and each
 * writer hands its text builder to Anlegen. Anlegen checks for a run, fetches the data, finds the
 * target name and only then builds and writes. The builders depend on nothing but the
 * tStarterdaten they are given. Dialogs, chart and file mapping are reached through the callbacks
 * of tStarterumgebung, so no state is kept here between calls.
 */
#include "gui/starter/starter_files.h"

#include "base/files/atomic_file.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "gui/bus.h"

namespace km {

namespace {

constexpr std::string_view Zeilenende = "\r\n";

// The comparison comes before the subtraction because a negative difference would turn into a huge
// size_t. A width not above the deduction gives an empty string.
std::string Blanks(std::int32_t breite, std::int32_t abzug) {
    return breite > abzug ? std::string(static_cast<std::size_t>(breite - abzug), ' ') : std::string();
}

// Padding before an amount: the default width of 10 gives 7 blanks.
std::string PadA(const tStarterdaten& d) { return Blanks(d.DMStellen, 3); }
// Padding before a quantity: the default width of 7 gives 2 blanks before "1,000".
std::string PadQ(const tStarterdaten& d) { return Blanks(d.Gegenstandsstellen, 5); }

// Takes exactly one column, so that the account numbers line up whether or not there is a letter;
// Kontokopf drops the column instead.
std::string BuchstabeOderBlank(const tStarterkonto& k) {
    return std::string(1, k.Buchstabe != 0 ? static_cast<char>(k.Buchstabe) : ' ');
}

// Letter and a blank when the account has a letter, then number, blank, explanation.
std::string Kontokopf(const tStarterkonto& k) {
    std::string r;
    if (k.Buchstabe != 0) {
        r += static_cast<char>(k.Buchstabe);
        r += ' ';
    }
    return r + k.Nummer + " " + k.Erklaerung;
}

// "0,00" and the side the account's balance usually stands on (blanks when it has none):
// the user types the amounts, none is made up for him.
std::string Betrag(const tStarterkonto& k) {
    // Both forms are six characters long, "0,00  " and "0,00 S", so the explanation that follows
    // starts in the same column.
    if (k.Seite == ' ' || k.Seite == 0) return "0,00  ";
    return std::string("0,00 ") + k.Seite;
}

void Zeile(std::string& t, std::string_view z) {
    t += z;
    t += Zeilenende;
}

// Every account gets the same sample amount of 500,00, to be changed by the user.
std::string Budgetzeile(const tStarterdaten& d, const tStarterkonto& k) {
    return BuchstabeOderBlank(k) + "   " + k.Nummer + "   " + PadA(d) + "500,00 " + "  " + k.Erklaerung;
}

// Only the file name is converted to UTF-8; the text goes out byte for byte in Windows-1252.
// Success is known only from Fertigstellen, so its answer is the result.
bool Schreiben(const std::string& dateiname, const std::string& text) {
    tAtomareDatei datei;
    if (!datei.Oeffnen(TextZuUtf8(dateiname))) return false;
    datei.Schreiben(text);
    return datei.Fertigstellen();
}

// Common path of the writers. The checks run from cheap to costly, and nothing is written until
// all of them have passed. On failure the user gets a message, if Meldung is set, and the caller
// gets false.
bool Anlegen(const tStarterumgebung& u, const std::string& dateiname, bool mitGegenstaenden,
             std::string (*bilden)(const tStarterdaten&)) {
    if (u.JobLaeuft && u.JobLaeuft()) {
        // The run owns the tables and may be writing its own output: nothing is touched.
        if (u.Meldung) u.Meldung(VerarbeitungLaeuftText, 2);
        return false;
    }
    tStarterdaten d;
    // A run can also hold the tables although the check above let the call through, so a refused
    // read gets the same message.
    if (!u.DatenLesen || !u.DatenLesen(d)) {
        if (u.Meldung) u.Meldung(VerarbeitungLaeuftText, 2);
        return false;
    }
    // Works on the same d that DatenLesen has filled, so the loader must replace the accounts and
    // not append to them.
    if (mitGegenstaenden && (!u.GegenstaendeLaden || !u.GegenstaendeLaden(d))) {
        if (u.Meldung)
            u.Meldung("Fehler beim Laden der Gegenstandsdatei, ABLISTE konnte nicht angelegt werden", 1);
        return false;
    }
    const std::string ziel = u.Schreibname ? u.Schreibname(dateiname) : dateiname;
    // An empty target means that the file may not be written. It is tested first, so the text is
    // not built for nothing, and the message then shows the requested name because there is no
    // mapped one.
    if (ziel.empty() || !Schreiben(ziel, bilden(d))) {
        SchreibfehlerMelden(u, ziel.empty() ? dateiname : ziel);
        return false;
    }
    return true;
}

}  // namespace

std::string AbTxtText(const tStarterdaten& d) {
    std::string t;
    Zeile(t, "Anfangsbestände der Bestandskonten"_cp);
    for (const tStarterkonto& k : d.Konten) {
        // VAT accounts are left out even when they are balance sheet accounts.
        if (!k.Bestand || k.Umsatzsteuer) continue;
        Zeile(t, BuchstabeOderBlank(k) + "   " + k.Nummer + "   " + PadA(d) + Betrag(k) + "  " +
                     k.Erklaerung);
    }
    return t;
}

std::string AbListeText(const tStarterdaten& d) {
    std::string t;
    Zeile(t, "");
    Zeile(t, "");
    Zeile(t, "Anfangsbestände der Gegenstände (Inventar, offene Rechnungen usw.)"_cp);
    Zeile(t, "");
    Zeile(t, "(Einbuchungsdatum), Stückzahl, Gesamtwert, Gegenstandsbezeichner, [ (Position), Afa-Info, "
             "Einbuchungsbetrag virtuell, (real) ]"_cp);
    Zeile(t, "");
    bool beispielGezeigt = false;
    for (const tStarterkonto& k : d.Konten) {
        if (!k.Liste) continue;
        Zeile(t, "Konto " + Kontokopf(k));
        Zeile(t, "");
        // A side of 0 becomes a blank, so that no zero byte gets into the text.
        const std::string seite(1, k.Seite == 0 ? ' ' : k.Seite);
        if (k.Gegenstaende.empty()) {
            // The form of an item line as a comment only: an item that is not there must
            // not enter the opening balances.
            if (!beispielGezeigt) {
                // The example appears once in the whole file, at the first list account without
                // items.
                beispielGezeigt = true;
                Zeile(t, "****Beispiel: je Gegenstand eine Zeile mit Stückzahl, Gesamtwert und Bezeichner, so wie "
                         "die folgende ohne //."_cp);
                Zeile(t, "****optional kann am Zeilenanfang auch das erste Einbuchungsdatum TT.MM.JJ stehen.");
                Zeile(t, "//" + PadQ(d) + "1,000 " + seite + " " + PadA(d) + Betrag(k) + "   Gegenstand1");
            }
        } else {
            for (const std::string& g : k.Gegenstaende) {
                // The first blank parts the name from the explanation: "Auto1 Lieferwagen" gives
                // "Auto1 //Lieferwagen". Without a blank, substr takes the whole text as the name
                // and no comment is added.
                const std::size_t blank = g.find(' ');
                std::string z = PadQ(d) + "0,000 " + seite + " " + PadA(d) + Betrag(k) + "   " +
                                g.substr(0, blank);
                if (blank != std::string::npos) z += " //" + g.substr(blank + 1);
                Zeile(t, z);
            }
        }
        Zeile(t, "");
        Zeile(t, "");
    }
    return t;
}

std::string GegListeText(const tStarterdaten& d) {
    std::string t;
    Zeile(t, "");
    Zeile(t, "// Liste der Gegenstandsbezeichner und -erklärungstexte (Inventar usw.)"_cp);
    Zeile(t, "// Bei mit (Liste) oder (DListe) im Kontenplan markierten Konten sind diese Angaben optional,");
    Zeile(t, "// bei mit (Fixliste) markieren Konten verpflichtend.");
    Zeile(t, "");
    for (const tStarterkonto& k : d.Konten) {
        // Liste decides whether an account appears at all; Fixliste only changes the wording.
        if (!k.Liste) continue;
        Zeile(t, (k.Fixliste ? "Fixlistenkonto " : "Listenkonto ") + Kontokopf(k));
        Zeile(t, k.Fixliste ? "// verpflichtende Angabe aller Gegenstände"_cp
                            : "// optionale Angabe von Gegenständen für Dropdownliste im Buchungsdialog beim "
                              "Einbuchen"_cp);
        Zeile(t, "// Gegenst.bez    Erklärungstext"_cp);
        Zeile(t, "");
        Zeile(t, "");
    }
    return t;
}

std::string BudgetText(const tStarterdaten& d) {
    std::string t;
    Zeile(t, "Budget-Limite der Aufwandskonten, abrufbar über [BUDGET] in Skripten"_cp);
    Zeile(t, "***** überflüssige Zeilen bitte löschen *****"_cp);
    // Expense accounts come first and income accounts in a second pass, each group in chart order.
    for (const tStarterkonto& k : d.Konten)
        if (k.Aufwand) Zeile(t, Budgetzeile(d, k));
    Zeile(t, "");
    Zeile(t, "*****Plansoll-Werte der Ertragskonten (ggfs. löschen)*****"_cp);
    for (const tStarterkonto& k : d.Konten)
        if (k.Ertrag) Zeile(t, Budgetzeile(d, k));
    return t;
}

bool AbTxtAnlegen(const tStarterumgebung& u, const std::string& dateiname) {
    return Anlegen(u, dateiname, false, AbTxtText);
}
bool AbListeAnlegen(const tStarterumgebung& u, const std::string& dateiname) {
    // AbListeText is the builder that reads Gegenstaende, so the item definitions are loaded only
    // here.
    return Anlegen(u, dateiname, true, AbListeText);
}
bool GegListeAnlegen(const tStarterumgebung& u, const std::string& dateiname) {
    return Anlegen(u, dateiname, false, GegListeText);
}
bool BudgetAnlegen(const tStarterumgebung& u, const std::string& dateiname) {
    return Anlegen(u, dateiname, false, BudgetText);
}

void SchreibfehlerMelden(const tStarterumgebung& u, const std::string& dateiname) {
    if (u.Meldung) u.Meldung(" Fehler beim Schreiben der Datei " + dateiname, 1);
}

bool StarterdateiAnlegen(const tStarterumgebung& u, const std::string& dateiname) {
    const std::size_t strich = dateiname.find_last_of('/');
    // The folder is dropped for the comparison only: "26/ab.txt" is recognised as AB.TXT but still
    // written under the name asked for.
    const std::string name = InGrossbuchstaben(strich == std::string::npos ? dateiname : dateiname.substr(strich + 1));
    if (name == "AB.TXT") {
        // The note describes the amounts in the new file, so it must not appear when writing
        // failed.
        if (!AbTxtAnlegen(u, dateiname)) return false;
        if (u.Meldung) u.Meldung(AbHinweis, 2);
        return true;
    }
    if (name == "ABLISTE.TXT") return AbListeAnlegen(u, dateiname);
    if (name == "GEGLISTE.TXT") return GegListeAnlegen(u, dateiname);
    if (name == "BUDGET.TXT") return BudgetAnlegen(u, dateiname);
    // An unknown name is refused without a message.
    return false;
}

}  // namespace km
