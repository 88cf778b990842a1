/*
 * Holds the life cycle and the basic services of the account tables in the global Konten.
 * Initialisieren sizes parallel columns in which one account index, starting at 1, addresses the
 * same account everywhere. NummerEintragen fills the number index, SortierfolgenBilden and
 * HaeufigkeitsfolgeBilden derive the display orders, and Finalisieren empties it all again. Sets
 * are reached by name, either as a predefined set with a fixed number or as a user-defined record,
 * and their yearly totals are summed on demand and cached. Error reports and the formatting of
 * amounts take their settings from the same global state, so results depend on what is loaded at
 * the moment of the call.
 */
#include "accounts/chart/account_tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "accounts/chart/account_sets.h"
#include "accounts/items/items.h"
#include "accounts/year/periods.h"
#include "base/text/amounts.h"
#include "base/beep.h"
#include "base/text/code_pages.h"
#include "base/logic/conditions.h"
#include "base/files/converter_handover.h"
#include "base/text/cp1252_literal.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/text/text_basics.h"

namespace km {

// The position in this array is the set's number: it also indexes Konten.Kontenmengen and the
// cache of totals, and matches the numbers in Erklaerungstexte. A new name therefore belongs at
// the end, and moving one would give a set the members of another. Entry 0 is a placeholder that
// the look-ups skip, which leaves 0 free to mean "not found".
const std::array<std::string_view, 53> Kontenmengenname = {"UNDEFINIERT",
                                                           "AUFWANDSKONTEN",
                                                           "ERTRAGSKONTEN",
                                                           "BESTANDSKONTEN",
                                                           "IMMERUMLAUFKONTEN",
                                                           "IMMERVERBINDKONTEN",
                                                           "UMLAUFODERVERBINDKONTEN",
                                                           "ANLAGEKONTEN",
                                                           "EIGENKAPITALKONTEN",
                                                           "HALBEMWSTKONTEN",
                                                           "VOLLEMWSTKONTEN",
                                                           "ERFOLGSKONTEN",
                                                           "UMSATZSTEUERKONTEN",
                                                           "STATISTKONTEN",
                                                           "SONDERMWSTKONTEN",
                                                           "ANDERMWSTKONTEN",
                                                           "ZUSATZKOSTENKONTEN",
                                                           "KONTEN",
                                                           "UMLAUFVERBINDKONTEN",
                                                           "UMLAUFKONTEN",
                                                           "VERBINDKONTEN",
                                                           "AKTIVAKONTEN",
                                                           "PASSIVAKONTEN",
                                                           "MWSTKONTEN",
                                                           "NETTOBUCHUNGSKONTEN",
                                                           "LISTENKONTEN",
                                                           "SOLLTEAKTIVKONTEN",
                                                           "SOLLTEPASSIVKONTEN",
                                                           "GEWINNVORTRAGSKONTO",
                                                           "BUDGETKONTEN",
                                                           "UMSATZSTEUERKONTO",
                                                           "UMSATZSTEUERVOLLKONTO",
                                                           "UMSATZSTEUERHALBKONTO",
                                                           "UMSATZSTEUERSONDERKONTO",
                                                           "VORSTEUERKONTO",
                                                           "VORSTEUERVOLLKONTO",
                                                           "VORSTEUERHALBKONTO",
                                                           "VORSTEUERSONDERKONTO",
                                                           "BELEGNUMMERKONTEN",
                                                           "BEBUCHTEKONTEN",
                                                           "RAPPENRUNDUNGSKONTEN",
                                                           "DATUMSLISTENKONTEN",
                                                           "VERRECHNUNGSKONTEN",
                                                           "ERLAUBTEMWSTKONTEN",
                                                           "BENUTZTELISTENKONTEN",
                                                           "AFALISTENKONTEN",
                                                           "SONDERKONTEN",
                                                           "FIXLISTENKONTEN",
                                                           "RIGIDEMWSTKONTEN",
                                                           "DATEVAUTOKONTEN",
                                                           "DATEVAUSSEREUKONTEN",
                                                           "NEUBEBUCHTEKONTEN",
                                                           "OHNEMWSTKONTEN"};

namespace {


// KontenmengeLongset returns a reference, so an unknown name needs an empty set that outlives the
// call. A caller can't tell this result from a known set without members.
const Longset LeereMenge{};

// Ties an explanation to a number. Numbers up to 52 are set numbers from Kontenmengenname; those
// from 101 describe whole groups of sets and have no name there.
struct tErklaerung {
    int nummer;
    std::string_view text;
};

// KontenmengeErklaerung searches this by number, not by position, so gaps such as the one between
// 52 and 101 do no harm.
const tErklaerung Erklaerungstexte[] = {
    {1,
     "werden üblicherweise nur auf der linken Seite gebucht und enthalten alle erfolgsrelevanten Aufwendungen, d.h. der Gewinn am Jahresende wird geschmälert bzw. der Verlust erhöht"_cp},
    {2,
     "werden üblicherweise nur auf der rechten Seite gebucht und enthalten alle erfolgsrelevanten Erträge, d.h. der Gewinn am Jahresende wird erhöht bzw. Verlust geschmälert"_cp},
    {3,
     "sind zweiseitige Konten, bestehen also aus einer Soll- und Habenseite. Im Gegensatz zu Erfolgskonten haben sie einen Anfangsbestand zum Anfang des Buchungsjahres."_cp},
    {4,
     "Konten, die im Kontenplan unter der optionalen Gruppe \"***Bestandskonten immer Umlaufvermögen\" stehen; sie erscheinen in der Bilanz immer auf der linken Seite, ggfs. mit einem Minuszeichen davor."_cp},
    {5,
     "Konten, die im Kontenplan unter der optionalen Gruppe \"***Bestandskonten immer Verbindlichkeiten\" stehen; sie erscheinen in der Bilanz immer auf der rechten Seite, ggfs. mit einem Minuszeichen davor."_cp},
    {6,
     "Konten, die im Kontenplan unter der Gruppe \"Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten:\" stehen."_cp},
    {7,
     "Konten des Anlagevermögens, stehen in der Bilanz auf der Aktiv-Seite; sie enthalten Vermögensgegenstände, die dazu bestimmt sind, langfristig dem Geschäftsbetrieb der Unternehmung zu dienen"_cp},
    {8,
     "stehen in der Bilanz auf der Passiv-Seite. enthalten das dem Unternehmen von seinen Eigentümern im Gegensatz zum Fremdkapital ohne zeitliche Begrenzung und ohne feste Verzinsung zur Verfügung gestellte Kapital"_cp},
    {9,
     "alle Konten, die im Kontenplan mit (h) für \"halbe\" Mwst. markiert worden sind. Diese Markierung bestimmt, wie bei einem Buchungssatz ohne weitere Angabe die Mwst. herausgezogen werden soll."_cp},
    {10,
     "alle Konten, die im Kontenplan mit (v) für volle Mehrwertsteuer markiert worden sind. Diese Markierung bestimmt, wie bei einem Buchungssatz ohne weitere Angabe die Mwst. herausgezogen werden soll."_cp},
    {11,
     "(Aufwands- und Ertragskonten) Erfolgskonten werden salopp als \"einseitige\" Konten bezeichnet, es wird jedes Jahr von neuem begonnen."_cp},
    {12,
     "die Konten, in die KALMOREN automatisch Umsatzsteuer- und Vorsteuerbeträge einbucht (ohne Umsatsteuer- Verrechnungskonto)"_cp},
    {13,
     "Konten zur Verrechnung und Statisik, gehören zwar zur Kontenmenge KONTEN, aber weder zu BESTANDSKONTEN noch zu ERFOLGSKONTEN"_cp},
    {14,
     "alle Konten, die im Kontenplan mit (s) für \"Sonder\"-Mwst. markiert worden sind (Nur in bestimmten Ländern wie Schweiz und Österreich gibt es einen dritten Mwst-Satz)"_cp},
    {15,
     "alle Konten, die im Kontenplan mit (a) für \"ander\"-Mwst. markiert worden sind. Statt ins Haben Ust-Konto wird ins Haben Vst-Konto gebucht und statt ins Soll Vst- ins Soll-Ust-Konto (z.B. bei Skontobuchungen)"_cp},
    {16, "Kosten, die kein Aufwand sind (außerhalb der Finanzbuchhaltung, nur für Kostenrechnung)"_cp},
    {17,
     "alle Konten, die im Kontenplan (Kontplan.txt) definiert sind; alle anderen Kontenmengen sind Untermengen von KONTEN"_cp},
    {18, "Konten des Umlaufvermögens und Konten der Verbindlichkeiten"_cp},
    {19,
     "Konten des Umlaufvermögens (wird erst mit dem Verarbeiten definiert). Das Umlaufvermögen steht in der Bilanz auf der Aktiv-Seite und enthält die Vermögensgegenstände, die eine relativ kurzfristige Bindungsdauer aufweisen"_cp},
    {20,
     "alle Konten der Verbindlichkeiten (= Fremdkapital), wird im Gegensatz zum Eigenkapital normalerweise verzinst"_cp},
    {21,
     "alle Bestandskonten, die in der Bilanz auf der linken Seite stehen; diese Kontenmenge wird erst nach dem Verarbeiten mit den korrekten Konten gefüllt."_cp},
    {22,
     "alle Bestandskonten, die in der Bilanz auf der rechten Seite stehen; diese Kontenmenge wird erst nach dem Verarbeiten mit den korrekten Konten gefüllt."_cp},
    {23,
     "alle Konten, die im Kontenplan mit (v) für volle, mit (h) für \"halbe\" oder mit (s) für \"Sonder\"-Mwst. markiert worden sind. Diese Markierung bestimmt, wie bei einem Buchungssatz ohne weitere Angabe die Mwst. herausgezogen wird"_cp},
    {24,
     "alle Konten, die im Kontenplan mit (n) für standardmäßige Buchung mit Nettobeträgen (excl. Mwst) vorgesehen sind"_cp},
    {25,
     "alle Konten, die im Kontenplan mit \"(Liste)\" bzw. \"(DListe)\" markiert sind und somit alle betreffenden Buchungen verpflichtend Gegenstandsbezeichner erfordern"_cp},
    {26,
     "alle Konten, die im Kontenplan mit \"(Aktiv)\" oder mit \"***sollte aktiv\" markiert sind; KALMOREN gibt eine Warnung aus, wenn ein solches Konto ins Passiv - sozusagen ins negative - rutscht"_cp},
    {27,
     "alle Konten, die im Kontenplan mit \"(Passiv)\" oder mit \"***sollte passiv\" markiert sind; KALMOREN gibt eine Warnung aus, wenn ein solches Konto ins Aktiv - sozusagen ins negative - rutscht"_cp},
    {28,
     "das Konto, in das KALMOREN am Ende des Verarbeitens automatisch den Jahresgewinn bzw. Jahresverlust bucht"_cp},
    {29,
     "alle Konten, die in der Datei BUDGET.TXT auftauchen und für die somit ein Jahresbudget vorgesehen ist. Budgets werden lediglich für Auswertungen genutzt und haben keine weitere buchungstechnische Funktion."_cp},
    {30, "das Konto bzw. die Konten, auf die KALMOREN bei Ertragsbuchungen Umsatzsteuerbeträge bucht"_cp},
    {31,
     "das Konto, auf das KALMOREN bei Ertragsbuchungen automatisch die vollen Umsatzsteuerbeträge bucht"_cp},
    {32,
     "das Konto, auf das KALMOREN bei Ertragsbuchungen automatisch die reduzierten (\"halben\") Umsatzsteuerbeträge bucht"_cp},
    {33,
     "das Konto, auf das KALMOREN bei Ertragsbuchungen automatisch die Umsatzsteuerbeträge mit Sonder-Mwstsatz bucht (dritter Mwst-Satz nur bestimmte Länder wie Schweiz, Österreich)"_cp},
    {34, "das Konto bzw. die Konten, auf die KALMOREN bei Aufwandsbuchungen die Vorsteuerbeträge bucht"_cp},
    {35, "das Konto, auf das KALMOREN bei Ertragsbuchungen automatisch die vollen Vorsteuerbeträge bucht"_cp},
    {36,
     "das Konto, auf das KALMOREN bei Ertragsbuchungen automatisch die reduzierten (\"halben\") Vorsteuerbeträge bucht"_cp},
    {37,
     "das Konto, auf das KALMOREN bei Ertragsbuchungen automatisch die Vorsteuerbeträge mit Sonder-Mwstsatz bucht (dritter Mwst-Satz nur bestimmte Länder wie Schweiz, Österreich)"_cp},
    {38,
     "bei allen Konten, die im Kontenplan mit \"(Belegnr)\" markiert sind, erscheinen Belegnummern im Buchungssatz links vom Datum wieder in der Konten-Darstellung; andernfalls erscheinen sie gar nicht."_cp},
    {39, "alle Konten, mit denen im aktuellen Buchungsjahr Buchungen vollzogen worden sind"_cp},
    {40, "Konten, bei denen die Mehrwertsteuer grundsätzlich auf 5 Rappen gerundet wird"_cp},
    {41,
     "Listenkonten, die mit (DListe) statt mit (Liste) im Kontenplan markiert sind; in der Endbestands-Liste werden die Gegenstände nach dem Datum des ersten Einbuchens statt alphabetisch nach dem Bezeichner sortiert"_cp},
    {42,
     "Konten, die mit (Verrech) im Kontenplan markiert sind; wenn der Saldo nicht Null ist, wird ein Hinweis im roten Fehlerfenster ausgegeben"_cp},
    {43,
     "entspricht ERFOLGSKONTEN + ANLAGEKONTEN + IMMERUMLAUFKONTEN; nur für diese Konten ist es zulässig, dass bei der Buchung auf das Konto Mwst herausgebucht wird und somit Nettobeträge verbucht werden."_cp},
    {44,
     "alle Listenkonten, die auch wirklich Gegenstände enthalten. Im Unterschied zu LISTENKONTEN UNDZUGLEICH BEBUCHTEKONTEN sind auch die Konten mit Gegenständen enthalten, die im aktuellen Buchungsjahr nicht bebucht wurden"_cp},
    {45,
     "Listenkonten, die für die automatische Erzeugung von Afa-Buchungssätzen vorbereitet werden sollen. Wird in AFA.SKT verwendet und dient als Kriterium für die Funktionalität des Buchungsdialoges"_cp},
    {46,
     "Alle Konten, die unabhängig von der normalen Finanzbuchhaltung (GuV, Bilanz) existieren, inbes. statistische Konten und Zusatzkosten, die kein Aufwand sind"_cp},
    {47,
     "Listenkonten, die mit (FixListe) statt mit (Liste) im Kontenplan markiert sind; erwartet eine Definition aller verwendeten Gegenstände in der Gegenstandsdatei GEGLISTE.TXT. Verwendung anderer Gegenstände führt zu Fehlermeldung"_cp},
    {48,
     "wird im Kontenplan mit (v!) (o!) (h!) (s!) angegeben. Bei diesen Konten sind auch nicht im Ausnahmefall Buchungen mit anderem Mwst-Betrag durch Angabe von v usw. im Buchungssatz. zulässig. Beispiel: Konto \"Erlöse mit voller Mwst.\""_cp},
    {49,
     "Konten, die im Kontenplan mit (DatevAuto) markiert sind. Beim Datev-Export von Buchungssätzen mit diesen Konten wird kein Datev-Steuerschlüssel übergeben"_cp},
    {50,
     "Konten, die im Kontenplan mit (DatevAusserEU) markiert sind. Für den Datev-Export von Buchungssätzen, die für Umsätze außerhalb der EU stehen (Datev-Steuerschlüssel größer gleich 10)"_cp},
    {51,
     "wie BEBUCHTEKONTEN, enthält aber nach dem Einlesen von Buchungssätzen über Skriptbefehl ***EINLESEN nur die Konten der aktuell eingelesenen Buchungssätze"_cp},
    {52,
     "alle Konten, die im Kontenplan mit (o) für \"ohne\" Mwst. markiert worden sind. Solche Konten dürfen mit Mehrwertsteuerangabe bebucht werden, doch ohne Angabe der Mehrwertsteuerbehandlung hinter dem Buchungssatz wird keine Mwst herausgezogen"_cp},
    {101,
     "enthält die Kontenmengen, deren Konten KALMOREN automatisch Vorsteuer und Umsatzsteuer verbucht, im Kontenplan mit (AutoUstX) bzw. (AutoVstX) markiert; X steht für: V=voll, H=halb, S=sonder."_cp},
    {102,
     "enthält Kontenmengen, die außerhalb der eigentlichen Konten-Hierarchie (Bestandskonten, Erfolgskonten...) im Kontenplan mit einer zusätzlichen Eigenschaft definiert sind oder zur Laufzeit eine Eigenschaft erhalten"_cp},
    {103,
     "enthält Kontenmengen, bei denen die Konten mit Hilfe von {Bezeichnung} mit geschweiften Klammern im Kontenplan zusätzlich zur eigentlichen Konten-Hierarchie definiert worden sind"_cp},
    {104,
     "enthält Kontenmengen, die nicht im Kontenplan, sondern erst in Skriptdateien mit dem Befehl \"***sind\" definiert werden; sie werden erst mit dem Verarbeiten der Skriptdatei definiert."_cp},
    {105,
     "enthält Kontenmengen, die in TAXONOMIE.SKT für die E-Bilanz definiert werden; hierfür muss dieses Skript ausgeführt worden sein."_cp},
};

// Replaces the contents as well as the size. A plain resize would leave values of the previous
// chart in the slots that already existed.
template <typename T>
void Anlegen(std::vector<T>& spalte, std::size_t n) {
    spalte.assign(n, T{});
}

}  // namespace

// One assignment puts the whole record back to its defaults, so a field added to tKontentabellen
// later is covered without a change here. The permission in Bedingungen lies outside that record
// and is set separately.
void KontentabellenInitialisieren() {
    Konten = tKontentabellen{};
    LeseartZuruecksetzen();
    Bedingungen.DreiSterneErlaubt = true;
}

// ---------------------------------------------------------------------------------
// Table life cycle

void JahreszahlenAnlegen(tJahreszahlen& j) {
    // One slot more than the highest index, because accounts count from 1 and slot 0 stays unused.
    // A negative length is taken as 0 and still gives each column one element.
    const auto n = static_cast<std::size_t>(std::max<std::int32_t>(Konten.Tabellenlaenge, 0)) + 1;
    for (auto& spalte : j.Spalten) spalte.assign(n, 0.0);
    j.Merker = 0;
    for (auto& m : j.Mengen) LongsetLeeren(m);
}

// A clear alone would keep the reserved memory, so each column is also asked to shrink.
// JahreszahlenAnlegen has to run again before a column is indexed.
void JahreszahlenFreigeben(tJahreszahlen& j) {
    for (auto& spalte : j.Spalten) {
        spalte.clear();
        spalte.shrink_to_fit();
    }
    for (auto& m : j.Mengen) LongsetFreigeben(m);
}

// Prepares empty columns for account indices 1 to n; with n = 200 each column gets 201 slots. A
// negative n counts as 0. The number of accounts in Kontenanzahl is not touched here, so the
// tables are sized but not yet populated.
void Initialisieren(std::int32_t n) {
    LogZeileSchreiben("Initialisieren Start");
    if (n < 0) n = 0;
    Konten.Tabellenlaenge = n;
    // The sets take their capacity from this shared value, so it is set ahead of the work on the
    // year sets in JahreszahlenAnlegen below.
    Longsets.LongsetKapazitaet = n;
    const auto g = static_cast<std::size_t>(n) + 1;
    Anlegen(Konten.Buchstaben, g);
    Anlegen(Konten.Nummern, g);
    Anlegen(Konten.Erklaerungen, g);
    Anlegen(Konten.KtoposDatei, g);
    Anlegen(Konten.KtoposZeile, g);
    Anlegen(Konten.Sortierwert, g);
    Anlegen(Konten.Kontenplanzeile, g);
    Anlegen(Konten.Buchungsanzahl, g);
    Anlegen(Konten.Gegenstandsstand, g);
    Anlegen(Konten.Nachfolgekonto, g);
    Anlegen(Konten.Nummernfolge, g);
    Anlegen(Konten.Buchstabenfolge, g);
    Anlegen(Konten.Haeufigkeitsfolge, g);
    Anlegen(Konten.Anfangsbestaende, g);
    Anlegen(Konten.Budgets, g);
    // The one column whose blank value is -1. Anlegen would fill it with 0, so it is assigned
    // directly.
    Konten.Kontenplandatei.assign(g, -1);
    // The clear comes before the resize so that every slot starts fresh; resize on its own would
    // keep the entries already there.
    Konten.Buchungstypen.clear();
    Konten.Buchungstypen.resize(g);
    Konten.Buchungstyptexte.clear();
    Konten.Buchungstyptexte.resize(g);
    // NummerEintragen counts how often a number occurs. Entries left from the previous chart would
    // make its numbers look used twice.
    Konten.Nummernindex.clear();
    JahreszahlenAnlegen(Konten.Jahreswerte);
    // Prior-year tables are sized and indexed for the chart they were read with; a new
    // chart reads its years' JAHRESZ files again.
    for (auto& tabelle : Konten.Jahreszahlentabelle) tabelle.reset();
    // The order by frequency has just been overwritten with zeros. Until HaeufigkeitsfolgeBilden
    // runs again, KontoInSortierfolge must answer 0 instead of reading it.
    Konten.HaeufigkeitsfolgeVorhanden = false;
    LogZeileSchreiben("Initialisieren Ende");
}

void Finalisieren() {
    LogZeileSchreiben("Finalisieren Start");
    // A second call in a row ends here. Both tests are needed: after Initialisieren(0) the length
    // is 0, yet each column has one element, and that state still has to be released.
    if (Konten.Tabellenlaenge == 0 && Konten.Buchstaben.empty()) return;
    Konten.KontenplanDateien.clear();
    LogZeileSchreiben("Finalisieren 0");
    Konten.Buchungstypen.clear();
    Konten.Buchungstyptexte.clear();
    // Items and catalogue entries hang from the account indices of this chart; a new
    // chart must not find them under accounts that now mean something else.
    GegenstandsdefinitionenFreigeben();
    LogZeileSchreiben("Finalisieren 1");
    Konten.Buchstaben.clear();
    Konten.Nummern.clear();
    Konten.Erklaerungen.clear();
    Konten.KtoposDatei.clear();
    Konten.KtoposZeile.clear();
    Konten.Sortierwert.clear();
    Konten.Kontenplanzeile.clear();
    Konten.Buchungsanzahl.clear();
    Konten.Gegenstandsstand.clear();
    Konten.Nachfolgekonto.clear();
    Konten.Nummernfolge.clear();
    Konten.Buchstabenfolge.clear();
    Konten.Haeufigkeitsfolge.clear();
    Konten.Anfangsbestaende.clear();
    Konten.Budgets.clear();
    Konten.Kontenplandatei.clear();
    Konten.Nummernindex.clear();
    // The letter table and the automatic accounts hold indices into the columns just
    // freed; a load that fails before registering anew must not leave them pointing there.
    Konten.Buchstabenkonto.fill(0);
    Konten.Automatikkonten.fill(0);
    Konten.AutomatikGewinnkonten = false;
    Konten.Gegenkontoautomatik = 0;
    AlleGegenstaendeFreigeben();
    LogZeileSchreiben("Finalisieren 2");
    JahreszahlenFreigeben(Konten.Jahreswerte);
    LogZeileSchreiben("Finalisieren 3");
    // The release steps above still run with the old length and count. From here on
    // KontoInSortierfolge treats the chart as not loaded.
    Konten.Tabellenlaenge = 0;
    Konten.Kontenanzahl = 0;
    LogZeileSchreiben("Finalisieren 4");
    LogZeileSchreiben("Finalisieren Ende");
}

// Registers an account under its number text. If accounts 5 and 9 both carry 4400, the entry ends
// with Letztes = 9 and Anzahl = 2, so the later account wins and the count reveals the duplicate.
// The key is the text itself: "0400" and "400" are two different entries. Accounts without a
// number are left out.
void NummerEintragen(std::int32_t konto, const std::string& nummer) {
    if (nummer.empty()) return;
    auto& e = Konten.Nummernindex[nummer];
    e.Letztes = konto;
    e.Anzahl += 1;
}

// Rebuilds two orders over positions 1 to n: Nummernfolge by numeric value and Buchstabenfolge by
// letter. Letters and numbers must be registered first. The smaller of count and table length is
// used so that no index leaves the columns, and with no accounts both orders stay as they are.
void SortierfolgenBilden() {
    const std::int32_t n = std::min<std::int32_t>(Konten.Kontenanzahl, Konten.Tabellenlaenge);
    if (n <= 0) return;
    // Accounts without a number sort after all others, however long the numbers are.
    std::vector<std::pair<int, std::int64_t>> schluessel(static_cast<std::size_t>(n) + 1, {1, 0});
    for (std::int32_t i = 1; i <= n; ++i) {
        Konten.Nummernfolge[i] = i;
        const std::string& nr = Konten.Nummern[i];
        if (nr.empty()) {
            // This value does not decide the order. The sort compares the pairs in schluessel,
            // whose first part is 1 only for accounts without a number, so a number such as
            // 12000000 with the pair {0, 12000000} still comes before {1, 0}.
            Konten.Sortierwert[i] = 999999;
            schluessel[i] = {1, 0};
            continue;
        }
        std::int64_t wert = 0;
        auto [ende, fehler] = std::from_chars(nr.data(), nr.data() + nr.size(), wert);
        // Two cases are reported: text that can't be read as a number at all, and text with
        // something left over after the digits. In the second case the leading digits still count,
        // so "44X0" is placed as 44. The account keeps a place in the order either way.
        if (fehler != std::errc() || ende != nr.data() + nr.size()) {
            if (Bildschirm)
                Bildschirm->ZeileZeigen(std::string("Fehler bei Einlesen Kontenplan: Kontonummer \"") + nr +
                                            "\" ist keine richtige Zahl",
                                        true);
            if (fehler != std::errc()) wert = 0;
        }
        Konten.Sortierwert[i] = wert;
        schluessel[i] = {0, wert};
    }
    // The range starts one past begin() because slot 0 is unused. Stability matters: accounts with
    // equal numbers, and those without a number, stay in chart order.
    std::stable_sort(Konten.Nummernfolge.begin() + 1, Konten.Nummernfolge.begin() + n + 1,
                     [&](std::int32_t a, std::int32_t b) { return schluessel[a] < schluessel[b]; });

    std::int32_t p = 0;
    // Walking the character codes upwards gives the letter order directly: digits, capitals, small
    // letters, then umlauts. The tests on k and p keep a table entry beyond n out and stop the
    // writing at the end of the order.
    for (int c = 32; c <= 255; ++c) {
        const std::int32_t k = Konten.Buchstabenkonto[c];
        if (k > 0 && k <= n && p < n) Konten.Buchstabenfolge[++p] = k;
    }
    // Accounts without a letter follow in chart order. With account 1 as B, account 2 without a
    // letter and account 3 as A, the result is 3, 1, 2.
    for (std::int32_t i = 1; i <= n && p < n; ++i)
        if (Konten.Buchstaben[i] == 0) Konten.Buchstabenfolge[++p] = i;
}

// Orders the accounts by falling number of bookings, ties in chart order: counts of 3, 7 and 3
// give 2, 1, 3. The booking counts must be complete beforehand, since later bookings don't change
// the order until this runs again.
void HaeufigkeitsfolgeBilden() {
    const std::int32_t n = std::min<std::int32_t>(Konten.Kontenanzahl, Konten.Tabellenlaenge);
    if (n <= 0) return;
    for (std::int32_t i = 1; i <= n; ++i) {
        // Sortierwert is shared with SortierfolgenBilden, so the number values stored there are
        // gone after this. Nummernfolge is not affected, as it was sorted by keys of its own.
        Konten.Sortierwert[i] = Konten.Buchungsanzahl[i];
        Konten.Haeufigkeitsfolge[i] = i;
    }
    std::stable_sort(
        Konten.Haeufigkeitsfolge.begin() + 1, Konten.Haeufigkeitsfolge.begin() + n + 1,
        [](std::int32_t a, std::int32_t b) { return Konten.Sortierwert[a] > Konten.Sortierwert[b]; });
    Konten.HaeufigkeitsfolgeVorhanden = true;
}

// ---------------------------------------------------------------------------------
// Account access

std::uint8_t KontoBuchstabe(std::int32_t i) {
    // An invalid index gives 0, the same answer as for an account without a letter.
    return KontoindexGueltig(i) ? Konten.Buchstaben[i] : 0;
}

std::string KontoNummer(std::int32_t i) {
    return KontoindexGueltig(i) ? Konten.Nummern[i] : std::string();
}

std::string KontoErklaerung(std::int32_t i) {
    return KontoindexGueltig(i) ? Konten.Erklaerungen[i] : std::string();
}

// Joins letter, number and text, for example "K 4400 Porto". Without a letter the text starts at
// the number; without a number the blank after it remains, giving "K  Porto" with two blanks. An
// invalid index gives an empty text.
std::string KontoVolltext(std::int32_t i) {
    if (!KontoindexGueltig(i)) return {};
    std::string t;
    if (Konten.Buchstaben[i] != 0) {
        t += static_cast<char>(Konten.Buchstaben[i]);
        t += ' ';
    }
    t += Konten.Nummern[i];
    t += ' ';
    t += Konten.Erklaerungen[i];
    return t;
}

// Picks the short form by which an account is shown. The letter is taken unless VorrangNummer is
// set and a number exists: K with 4400 then gives "4400", while K without a number still gives
// "K". An account with neither yields an empty text, as an invalid index does.
std::string KontoKurzzeichen(std::int32_t i) {
    if (!KontoindexGueltig(i)) return {};
    const std::uint8_t b = Konten.Buchstaben[i];
    if (b == 0 || (Konten.VorrangNummer && !Konten.Nummern[i].empty())) return Konten.Nummern[i];
    return std::string(1, static_cast<char>(b));
}

// Translates a display position, counted from 1, into an account index. The result 0 means there
// is no account at that position, so callers must test for it before they use it as an index.
std::int32_t KontoInSortierfolge(std::int32_t p, bool nachHaeufigkeit) {
    // Without tables there is no order to consult, and the position is handed back unchanged.
    if (Konten.Tabellenlaenge == 0) return p;
    if (p < 1 || p > Konten.Kontenanzahl || p > Konten.Tabellenlaenge) return 0;
    // Before the bookings have been counted there is no order by frequency; 0 is returned rather
    // than some other order.
    if (nachHaeufigkeit) return Konten.HaeufigkeitsfolgeVorhanden ? Konten.Haeufigkeitsfolge[p] : 0;
    if (Konten.VorrangNummer) return Konten.Nummernfolge[p];
    return Konten.Buchstabenfolge[p];
}

// Gives 'S' or 'H' for the side on which a balance is expected, and a blank when the chart says
// nothing. The tests run in sequence, so an account that belongs to sets of both kinds gets 'S'.
char ErwarteteKontoseite(std::int32_t i) {
    if (KontoInMenge(i, Menge::SOLLTEAKTIVKONTEN) || KontoInMenge(i, Menge::ANLAGEKONTEN)) return 'S';
    if (KontoInMenge(i, Menge::SOLLTEPASSIVKONTEN) || KontoInMenge(i, Menge::EIGENKAPITALKONTEN)) return 'H';
    return ' ';
}

// ---------------------------------------------------------------------------------
// Sets

void KontoInMengeAufnehmen(std::int32_t konto, int menge) {
    // Set numbers outside 1 to Menge::Anzahl and negative accounts are ignored without a message.
    // Index 0 passes this test.
    if (menge < 1 || menge > Menge::Anzahl || konto < 0) return;
    LongsetEinfuegen(Konten.Kontenmengen[menge], konto);
}

// Stops at the first hit; a chart without list accounts costs one pass over all accounts.
bool ListenkontenVorhanden() {
    for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k)
        if (KontoInMenge(k, Menge::LISTENKONTEN)) return true;
    return false;
}

// Look-up for names that are expected to exist: a miss beeps and returns 0. Where a miss is
// normal, VordefinierteMenge does the same silently. The comparison is exact, so the name must
// already be in capitals.
std::int32_t KontenmengeNummer(std::string_view name) {
    for (int k = 1; k <= Menge::Benannte; ++k)
        if (Kontenmengenname[k] == name) return k;
    Piepton(100, 100);
    return 0;
}

// Silent test for a predefined name, used where a user-defined set may still match. Capitals are
// expected here too; the callers below convert the name first when they accept mixed case.
int VordefinierteMenge(std::string_view name) {
    for (int k = 1; k <= Menge::Benannte; ++k)
        if (Kontenmengenname[k] == name) return k;
    return 0;
}

// Only the search for user-defined sets ignores case by itself. For predefined names the text has
// to arrive in capitals.
bool KontenmengeNameVorhanden(const std::string& name) {
    return VordefinierteMenge(name) > 0 || HeapmengeSuchen(name) != nullptr;
}

// Accepts any case. With mitEndungen a shortened name also counts: "LISTEN" is found as
// LISTENKONTEN, "AUFWAND" as AUFWANDSKONTEN. It only says whether such a name exists, not which
// ending matched.
bool KontenmengeBekannt(const std::string& name, bool mitEndungen) {
    if (name.empty()) return false;
    const std::string g = InGrossbuchstabenMitUmlauten(name);
    if (KontenmengeNameVorhanden(g)) return true;
    if (!mitEndungen) return false;
    return KontenmengeNameVorhanden(g + "KONTEN") || KontenmengeNameVorhanden(g + "SKONTEN");
}

// Several user-defined sets may share a name, and this returns all of them in the order they were
// added. The vector is a copy, but its pointers lead to the live records and become invalid once
// HeapmengenFreigeben removes those.
std::vector<tHeapmenge*> HeapmengenMitNamen(const std::string& name) {
    auto it = Konten.Heapmengennamen.find(InGrossbuchstabenMitUmlauten(name));
    if (it == Konten.Heapmengennamen.end()) return {};
    return it->second;
}

// Where a name was given more than once, the record added first is the one found.
tHeapmenge* HeapmengeSuchen(const std::string& name) {
    auto it = Konten.Heapmengennamen.find(InGrossbuchstabenMitUmlauten(name));
    if (it == Konten.Heapmengennamen.end() || it->second.empty()) return nullptr;
    return it->second.front();
}

// Predefined sets take precedence over user-defined ones of the same name. The result refers to
// the live set, so later changes to its members show through, and it must not be kept past the
// release of a user-defined set.
const Longset& KontenmengeLongset(const std::string& name) {
    const std::string g = InGrossbuchstabenMitUmlauten(name);
    if (int k = VordefinierteMenge(g); k > 0) return Konten.Kontenmengen[k];
    if (tHeapmenge* h = HeapmengeSuchen(g)) return h->Mitglieder;
    return LeereMenge;
}

// Returns the totals of a set for a year so many years back, where position k in the chain belongs
// to k years ago. Each position is summed on the first request and then reused. Whoever changes
// the members or the year values has to empty the chain, or the old totals stay in use.
const tKontovariablen& KontovariablenSummieren(tKontovariablenKette& kette, const Longset& mitglieder,
                                               std::int32_t jahreZurueck) {
    // Year offsets wrap at 100 (two-digit years); the chain never grows beyond that.
    const std::int32_t n = std::clamp<std::int32_t>(jahreZurueck, 0, 99);
    // Fills every missing position up to n, since a gap would shift the years. If only the current
    // year is present and three years back is asked for, positions 1, 2 and 3 are computed now.
    for (std::int32_t k = static_cast<std::int32_t>(kette.size()); k <= n; ++k) {
        tKontovariablen& satz = kette.emplace_back();
        // Offset 0 reads the current values in Jahreswerte; older years are found in a table
        // indexed by their two-digit year.
        const tJahreszahlen* quelle =
            k == 0 ? &Konten.Jahreswerte
                   : Konten.Jahreszahlentabelle[static_cast<std::size_t>(VorjahrZweistellig(k))].get();
        // A year that isn't loaded still keeps its position, with the blank record just appended.
        // That record is cached like the others.
        if (!quelle) continue;
        const std::int32_t anzahl = Konten.Kontenanzahl;
        for (std::int32_t i = 1; i <= anzahl; ++i) {
            if (!LongsetEnthaelt(i, mitglieder)) continue;
            for (std::size_t j = 0; j < 8; ++j) {
                const auto& spalte = quelle->Spalten[j];
                // A prior year's columns can be shorter than the present chart, so accounts beyond
                // their end add nothing.
                if (static_cast<std::size_t>(i) < spalte.size()) satz.Werte[j] += spalte[i];
            }
        }
    }
    return kette[static_cast<std::size_t>(n)];
}

// Finds the totals by name and returns nullptr for an empty or unknown one. Predefined sets use
// the cache at their set number, user-defined sets the chain in their own record. The pointer
// leads into that cache, so the caller neither owns nor frees it.
const tKontovariablen* KontenmengeKontovariablen(std::int32_t jahreZurueck, const std::string& name,
                                                 bool nurAktuellesJahr) {
    // The flag overrides whatever year offset the caller passed.
    if (nurAktuellesJahr) jahreZurueck = 0;
    if (name.empty()) return nullptr;
    const std::string g = InGrossbuchstabenMitUmlauten(name);
    if (int k = VordefinierteMenge(g); k > 0)
        return &KontovariablenSummieren(Konten.Kontovariablencache[k], Konten.Kontenmengen[k], jahreZurueck);
    if (tHeapmenge* h = HeapmengeSuchen(g))
        return &KontovariablenSummieren(h->Summen, h->Mitglieder, jahreZurueck);
    return nullptr;
}

// Builds the explanation for a set number, with its name in front when it has one: 40 starts with
// "RAPPENRUNDUNGSKONTEN: ". A number without a text of its own gets the placeholder.
std::string KontenmengeErklaerung(int n) {
    std::string t(std::string_view("(keine Erklärung verfügbar)"_cp));
    for (const auto& e : Erklaerungstexte)
        if (e.nummer == n) t = std::string(e.text);
    // Group numbers lie outside Kontenmengenname, so their text is returned without a name.
    if (n >= 100) return t;
    if (n >= 0 && n <= Menge::Benannte)
        return std::string(Kontenmengenname[static_cast<std::size_t>(n)]) + ": " + t;
    return t;
}

// An unknown name gives an empty text here, not the placeholder. A user-defined set returns its
// own explanation without the name in front.
std::string KontenmengeErklaerungNachName(const std::string& name) {
    const std::string g = InGrossbuchstabenMitUmlauten(name);
    if (int k = VordefinierteMenge(g); k > 0) return KontenmengeErklaerung(k);
    if (tHeapmenge* h = HeapmengeSuchen(g)) return h->Erklaerung;
    return {};
}

// Adds a new, empty set and never replaces one of the same name. The index keeps pointers to the
// records, as do Eltern and ZuletztGenannteHeapmenge, so Heapmengen must be a container that
// leaves its elements in place while it grows.
tHeapmenge& HeapmengeAnhaengen(const std::string& name) {
    VorHeapBelegung();
    tHeapmenge& h = Konten.Heapmengen.emplace_back();
    h.Name = name.substr(0, 120);
    LongsetLeeren(h.Mitglieder);
    // The key is built from the stored name, which was cut to 120 characters. Rebuilding the index
    // in HeapmengenFreigeben uses the same field and so arrives at the same keys.
    Konten.Heapmengennamen[InGrossbuchstabenMitUmlauten(h.Name)].push_back(&h);
    return h;
}

// Removes the user-defined sets of one kind, or every one with gAlle. References to them are
// dropped while the records still exist, because deciding which ones to drop reads their Art.
void HeapmengenFreigeben(tGruppentyp art) {
    // The set an expression named last must not outlive its record.
    tHeapmenge*& zuletzt = Kontenmengenauswertung.ZuletztGenannteHeapmenge;
    if (zuletzt && (art == tGruppentyp::gAlle || zuletzt->Art == art)) zuletzt = nullptr;
    if (art == tGruppentyp::gAlle) {
        Konten.Heapmengen.clear();
        Konten.Heapmengennamen.clear();
        return;
    }
    // Sets of the kind go; a surviving set never keeps a parent that went with them.
    for (auto& h : Konten.Heapmengen)
        if (h.Eltern && h.Eltern->Art == art && h.Art != art) h.Eltern = nullptr;
    // The parents had to be checked before this: afterwards h.Eltern->Art would read a record that
    // is gone.
    Konten.Heapmengen.remove_if([art](const tHeapmenge& h) { return h.Art == art; });
    // The index still points to removed records, so it is rebuilt in full. The survivors keep
    // their order in the list, and HeapmengeSuchen goes on finding the earliest one of each name.
    Konten.Heapmengennamen.clear();
    for (auto& h : Konten.Heapmengen) Konten.Heapmengennamen[InGrossbuchstabenMitUmlauten(h.Name)].push_back(&h);
}

// ---------------------------------------------------------------------------------
// Errors

void LeseartZuruecksetzen() {
    // With all flags at their defaults, an error is attributed to the booking file, the fallback
    // of DateiartAusLeseart.
    Konten.Leseart = tLeseart{};
}

namespace {
// Turns the flags for what is being read into the file type for the error display, in the same
// numbering as EdtypErmitteln. The first flag set decides, so the order matters when several are
// on; 2 is the type for bookings and applies when none is.
tEditortyp DateiartAusLeseart() {
    const tLeseart& l = Konten.Leseart;
    if (l.Kontenplan) return 1;
    if (l.Positionen) return 8;
    if (l.Anfangsbestaende) return 4;
    if (l.ABListe) return 3;
    if (l.Budget) return 5;
    if (l.Skripte) return 6;
    if (l.Stueckliste) return 10;
    if (l.Importiere) return 11;
    if (l.Gegliste) return 12;
    return 2;
}
}  // namespace

// Reports a message with its place in the input. Severity 2 is a warning and leaves FehlerGemeldet
// alone, the others set it, and 0 also ends the reading. This function returns in every case, so
// after severity 0 the caller has to stop by itself.
void FehlerMeldenInDatei(tkml* datei, std::uint8_t schwere, const std::string& meldung) {
    std::string art;
    if (schwere == 2) {
        art = "Warnung";
    } else {
        art = "Fehler";
        Konten.FehlerGemeldet = true;
    }
    std::string name = "(zuletzt eingelesene Datei)";
    std::int32_t zeile = 0;
    if (datei) {
        name = datei->Dateiname;
        zeile = datei->Zeilennummer;
    }
    if (Bildschirm)
        Bildschirm->FundstelleMelden(DateiartAusLeseart(), art, name, zeile, Eingabe.Zeile, meldung);
    // The closing comes after the report, which still needs the file's name, its line number and
    // the current input line.
    if (schwere == 0) {
        AlleEingabedateienSchliessen();
        AbbruchMelden();
    }
}

// Attributes the message to the file read last. Code that knows a different source calls
// FehlerMeldenInDatei directly.
void FehlerMelden(std::uint8_t schwere, const std::string& meldung) {
    FehlerMeldenInDatei(Eingabe.LetzteEingabe, schwere, meldung);
}

// Tells whether an error has been reported since the flag was last reset, and shows the abort line
// only if so. The flag is not cleared here, so repeated calls give the same answer.
bool AbbruchMelden() {
    if (Konten.FehlerGemeldet && Bildschirm) Bildschirm->ZeileZeigen("Abbruch", false);
    return Konten.FehlerGemeldet;
}

// ---------------------------------------------------------------------------------
// Amounts

bool BetragUebernehmen(const std::string& text) {
    // The amount is not returned but left in Konten.Betragsvorrat; the result only says whether it
    // can be used.
    std::string t = text;
    const std::uint8_t code = BetragLesen(t, Konten.Betragsvorrat, Konten.Mengenformat);
    // The size is checked only after the text was read without error, since otherwise there is no
    // valid amount to judge. Either way an empty text in fehler means success.
    const std::string fehler =
        code == 0 ? BetragsgroesseFehler(Konten.Betragsvorrat, Konten.Mengenformat) : BetragFehlertext(code);
    if (fehler.empty()) return true;
    FehlerMelden(1, fehler);
    // A rejected amount is set to zero so that a caller that carries on doesn't calculate with a
    // half-read or oversized value.
    Konten.Betragsvorrat = 0.0;
    return false;
}

double BetragAbrunden(double x) {
    // Either of the two settings switches the rounding on; without them the amount passes through
    // unchanged.
    if (!Konten.AbrundenAktiv && !Konten.GanzzahlAktiv) return x;
    // Only positive amounts can go up to the next whole number. Zero and negative ones just lose
    // their decimals, so -12.999 becomes -12, whereas 12.999 becomes 13 and 12.99 becomes 12.
    if (!(x > 0.0)) return std::trunc(x);
    const double ganz = std::trunc(x);
    // 12.995 is stored a little below itself; a small allowance keeps it at 13.
    return (x - ganz + 1e-9 >= 0.995) ? ganz + 1.0 : ganz;
}

namespace {

// 10^d, d = 0..15, exactly as pow(10, d) gives them.
constexpr double Zehnerpotenzen[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The digits of an amount without the leading blanks; its length. `t` holds at least
// TextHoechstens characters. An account sheet prints millions of amounts: the text is
// built in place, without a string per step.
constexpr std::size_t TextHoechstens = 600;
// Writes the text of an amount to t and returns its length; no terminating zero is added. The
// width limits only the marker lines, not the digits, and must not be negative, which
// BetragAnhaengen ensures. Even the largest double fits: 309 digits, 102 separators, sign, decimal
// sign and 15 decimals make 428 characters.
std::size_t BetragZiffern(char* t, int breite, int dezimalen, double x) {
    const double betrag = std::fabs(x);
    // This exact amount is a marker that is drawn as a line of '='. Comparing doubles for equality
    // works here because a whole number of this size is stored exactly; the sign is ignored.
    if (betrag == 7777770000000.0) {
        std::size_t n = static_cast<std::size_t>(std::min(breite, 20));
        std::fill(t, t + n, '=');
        if (Konverter.KonverterTabellenliste) {
            // 0.6 of the length, halves to even
            const double soll = 0.6 * static_cast<double>(n);
            // Shortens the line already filled: 20 signs become 12, and 12 become 7, from 7.2.
            n = static_cast<std::size_t>(std::nearbyint(soll));
        }
        return n;
    }
    // A second marker amount, drawn as question marks across the width, 20 at most.
    if (betrag == 8888880000000.0) {
        const auto n = static_cast<std::size_t>(std::min(breite, 20));
        std::fill(t, t + n, '?');
        return n;
    }
    x = BetragAbrunden(x);
    // Number of decimals: the whole-number setting comes first, then the caller's wish, and a
    // negative wish means the default of 3 for quantities and 2 for money. The limit of 15 is also
    // the last index of Zehnerpotenzen.
    int d;
    if (Konten.GanzzahlAktiv)
        d = 0;
    else if (dezimalen >= 0)
        d = std::min(dezimalen, 15);
    else
        d = Konten.Mengenformat ? 3 : 2;
    // Money is rounded half away from zero (0.125 shows as 0.13), not to the nearest
    // even digit of the binary value.
    char puffer[400];
    std::size_t n = 0;
    bool geschrieben = false;
    // Larger amounts skip the decimal rounding and go to the general printing below. So do
    // infinities and values that are not a number, because the comparison is false for them.
    if (std::fabs(x) < 1e15) {
        const double faktor = Zehnerpotenzen[d];
        const double skaliert = std::round(x * faktor);
        const double gerundet = skaliert / faktor;
        if (std::isfinite(gerundet)) x = gerundet == 0.0 ? 0.0 : gerundet;  // never "-0,00"
        // Below 2^52 the printed decimals of `gerundet` are the digits of the whole
        // number `skaliert`: the double nearest to it over 10^d lies far closer to it
        // than half a unit of the last decimal. Writing that whole number directly spares
        // the general double printing, the largest cost of an account sheet's line.
        if (std::fabs(skaliert) < 0x1p52) {
            // The conversion is exact in this range. It also drops the sign of a negative zero:
            // -0.001 with two decimals scales to -0.0 and becomes plain 0.
            const auto r = static_cast<std::int64_t>(skaliert);
            const bool komma = !Daten.Hochkomma && Konten.Dezimalkomma;
            if (Konten.OhneTrennzeichen) {
                // Separators are stripped further down in this mode, so the plain form goes to the
                // buffer and takes the common way from there.
                n = FestkommaSchreiben(puffer, r, d, '.', 0);
                geschrieben = true;
            } else {
                // point and thousands as the steps below would set them, in one go
                const bool tausender = !Ausgabe.RozedarDatei && Konten.Tausendertrennung && Konten.Dezimalkomma;
                // For 1234567.5 with two decimals, r is 123456750 and the text "1.234.567,50", or
                // "1'234'567.50" with Hochkomma. The longer way below must give the same picture,
                // so a change to the separators has to be made in both places.
                return FestkommaSchreiben(t, r, d, komma ? ',' : '.', tausender ? (Daten.Hochkomma ? '\'' : '.') : 0);
            }
        }
    }
    if (!geschrieben) {
        // The buffer of 400 holds any double in this form, as the largest needs 309 digits before
        // the point, plus sign, point and up to 15 decimals.
        auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, x, std::chars_format::fixed, d);
        if (fehler == std::errc()) {
            n = static_cast<std::size_t>(ende - puffer);
        } else {
            puffer[0] = '?';
            n = 1;
        }
    }
    // With Hochkomma the point stays the decimal sign, because the apostrophe separates the
    // thousands.
    if (!Daten.Hochkomma && Konten.Dezimalkomma) std::replace(puffer, puffer + n, '.', ',');
    if (Konten.OhneTrennzeichen) {
        n = static_cast<std::size_t>(
            std::remove_if(puffer, puffer + n, [](char c) { return c == ',' || c == '.' || c == '\''; }) - puffer);
        // Leading zeros go as well: 12.34 becomes "1234" and 0.50, by way of "050", becomes "50".
        // An amount of zero leaves nothing, so BetragAnhaengen then prints only blanks.
        std::size_t erste = 0;
        while (erste < n && puffer[erste] == '0') ++erste;
        std::copy(puffer + erste, puffer + n, t);
        return n - erste;
    }
    if (!Ausgabe.RozedarDatei && Konten.Tausendertrennung && Konten.Dezimalkomma) {
        const char trenner = Daten.Hochkomma ? '\'' : '.';
        // A minus sign is stepped over so that it isn't counted as a digit when the groups are
        // formed.
        const std::size_t anfang = (n > 0 && puffer[0] == '-') ? 1 : 0;
        std::size_t ende2 = anfang;
        while (ende2 < n && puffer[ende2] >= '0' && puffer[ende2] <= '9') ++ende2;
        std::size_t m = 0;
        for (std::size_t k = 0; k < anfang; ++k) t[m++] = puffer[k];
        const std::size_t ziffern = ende2 - anfang;
        for (std::size_t k = 0; k < ziffern; ++k) {
            // Counts from the right: a separator goes in where the digits still to come are a
            // multiple of three. Of the 7 digits in 1234567 that is before the second and the
            // fifth, giving 1.234.567. The test k > 0 prevents a separator at the very start.
            if (k > 0 && (ziffern - k) % 3 == 0) t[m++] = trenner;
            t[m++] = puffer[anfang + k];
        }
        for (std::size_t k = ende2; k < n; ++k) t[m++] = puffer[k];
        return m;
    }
    std::copy(puffer, puffer + n, t);
    return n;
}

}  // namespace

// Appends the amount right-aligned: "1.234,50" in a width of 10 gets two blanks in front. A text
// longer than the width is appended whole, so a column may shift but no digit is lost.
void BetragAnhaengen(std::string& ziel, int breite, int dezimalen, double x) {
    // BetragZiffern converts the width to an unsigned size, where a negative value would turn into
    // a huge one.
    breite = std::clamp(breite, 0, 255);
    char t[TextHoechstens];
    const std::size_t n = BetragZiffern(t, breite, dezimalen, x);
    if (n < static_cast<std::size_t>(breite)) ziel.append(static_cast<std::size_t>(breite) - n, ' ');
    ziel.append(t, n);
}

// For single amounts. In loops over many lines BetragAnhaengen avoids a new string per amount.
std::string BetragFormatieren(int breite, int dezimalen, double x) {
    std::string t;
    BetragAnhaengen(t, breite, dezimalen, x);
    return t;
}

// ---------------------------------------------------------------------------------
// Other services

tEditortyp EdtypErmitteln(const std::string& dateiname) {
    // Only the file name counts, not its folder, and case doesn't matter.
    const std::string n = InGrossbuchstabenMitUmlauten(NurDateiname(dateiname));
    static const std::pair<std::string_view, tEditortyp> regeln[] = {
        {".SKT", 6},     {".SMA", 6}, {".ANE", 7},    {".DLG", 11}, {"KONTPLAN", 1}, {"KALMOREN", 11},
        {"ANZBUCH", 11}, {"BUCH", 2}, {"ABLISTE", 3}, {"AB", 4},    {"BUDGET", 5}};
    // The first word found anywhere in the name decides, so the order of the rules is significant:
    // extensions stand first, ANZBUCH must precede BUCH, and ABLISTE must precede AB, or the
    // shorter word would catch the longer name. BUCH.SKT is therefore a script of type 6, not a
    // booking file.
    for (const auto& [wort, art] : regeln)
        if (n.find(wort) != std::string::npos) return art;
    return 11;
}

// Composes a name such as "ERTRAG" plus the screen's AneZiffer, "_2" and ".ANE". Without a screen
// the AneZiffer part is missing, and for n of 0 or less so is the counter.
std::string AneDateiname(Buchungsarten art, std::int32_t n) {
    static const char* const worte[] = {"AUFWAND", "NEUTRAL", "SONDER", "ERTRAG"};
    // The words stand in the order of the values of Buchungsarten. The mask keeps the index within
    // the four entries.
    std::string t = worte[static_cast<int>(art) & 3];
    if (Bildschirm) t += Bildschirm->AneZiffer;
    if (n > 0) t += "_" + std::to_string(n);
    return t + ".ANE";
}

// Tells whether a rate period that begins during the date's own block of 500 date codes has
// started by then. Entries with Beginn 0 are passed over.
bool NeuesMwstDatumErreicht(tDatumscode datum) {
    for (const tMwst& m : Daten3.MwstZeitraum) {
        if (m.Beginn == 0) continue;
        // With Beginn 10233 the block is 20 and the remainder 233: a date of 10300 meets all three
        // tests, 10200 is too early, and 10700 lies in block 21. A remainder of 33 or less doesn't
        // count as a new beginning.
        if (m.Beginn / 500 == datum / 500 && m.Beginn % 500 > 33 && m.Beginn <= datum) return true;
    }
    return false;
}

// Gives the two-digit year n years before the booking year, in the range 0 to 99, so it can index
// Jahreszahlentabelle directly. If the year text doesn't end in two digits, counting starts from
// 0.
std::int32_t VorjahrZweistellig(std::int32_t n) {
    const std::string& j = Zeitraeume.BuchungsjahrText;
    std::int32_t zwei = 0;
    if (j.size() >= 2) {
        const char a = j[j.size() - 2], b = j[j.size() - 1];
        if (IstZiffer(a) && IstZiffer(b)) zwei = (a - '0') * 10 + (b - '0');
    }
    // The remainder of a negative number is negative or zero in C++, hence the correction: for
    // 2003 and n = 5, 3 - 5 gives -2 and then 98.
    std::int32_t r = (zwei - n) % 100;
    if (r < 0) r += 100;
    return r;
}

// Pads to at least four digits and leaves longer numbers whole. The sign is added after the
// padding, so -7 becomes "-0007".
std::string ZahlVierstellig(std::int64_t n) {
    std::string t = std::to_string(n < 0 ? -n : n);
    if (t.size() < 4) t.insert(0, 4 - t.size(), '0');
    return n < 0 ? "-" + t : t;
}

// Decides which characters may serve as an account's letter: 1 to 9, the letters, and the umlauts
// by their Windows-1252 codes. FreieKontobuchstaben lists the same characters, and the two must
// stay in step. The conversion to unsigned is needed because umlauts can be negative as plain
// char.
bool IstKontobuchstabe(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '1' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == 196 ||
           u == 214 || u == 220 || u == 228 || u == 246 || u == 252;
}

// Folds to a capital first, so one range and the capital umlauts suffice. Unlike IstKontobuchstabe
// it takes ß, code 223, and refuses digits.
bool BuchstabeOderUmlaut(char c) {
    const auto u = static_cast<unsigned char>(GrossbuchstabeMitUmlauten(c));
    return (u >= 'A' && u <= 'Z') || u == 196 || u == 214 || u == 220 || u == 223;
}

std::string FreieKontobuchstaben() { return FreieKontobuchstaben(Konten.Buchstabenkonto); }

// Takes the letter table as a parameter, so it can also be asked about one other than that of the
// loaded chart. Each free character is followed by a blank, the last one too: with only 9 and x
// free the result is "9 x ".
std::string FreieKontobuchstaben(const std::array<std::int32_t, 256>& buchstabenkonto) {
    // Only characters an account can really have as its letter ('0' is none).
    std::string kandidaten;
    for (char c = '1'; c <= '9'; ++c) kandidaten += c;
    for (char c = 'A'; c <= 'Z'; ++c) kandidaten += c;
    kandidaten += std::string_view("ÄÖÜ"_cp);
    for (char c = 'a'; c <= 'z'; ++c) kandidaten += c;
    kandidaten += std::string_view("äöü"_cp);
    std::string t;
    for (char c : kandidaten) {
        if (buchstabenkonto[static_cast<unsigned char>(c)] != 0) continue;
        t += c;
        t += ' ';
    }
    return t.empty() ? std::string("keine ") : t;
}

void StringsLeeren(std::vector<std::string>& liste) {
    liste.clear();
}

// Only the list entries are converted to capitals, so the text searched for must already be in
// capitals.
bool InStringsVorhanden(const std::string& text, const std::vector<std::string>& liste) {
    for (const auto& e : liste)
        if (InGrossbuchstabenMitUmlauten(e) == text) return true;
    return false;
}

// Appends without looking for duplicates; a caller that wants each text once asks
// InStringsVorhanden first.
void StringsHinzufuegen(std::vector<std::string>& liste, const std::string& text) {
    liste.push_back(text);
}

}  // namespace km
