/*
 * Builds the German hint sentences for the chart of accounts from fixed tables, without reading a
 * file or keeping state. A marker number picks its written form from an array and its explanation
 * from a switch, and the two are joined with a colon. A group code goes through a second switch
 * for an explanation that may be missing and through the table of set names, and the parts are put
 * together into one sentence. Both public functions check the range of the number before using it
 * as an index.
 */
#include "dialogs/help/chart_hints.h"

#include "accounts/chart/account_tables.h"
#include "base/text/cp1252_literal.h"

namespace km {

// The position is the marker's number, and the case labels in Markierungstext use the same
// numbers: "(Verrech)" stands at 28 and is explained by case 28. Inserting an entry in the middle
// shifts the later ones away from their explanations, so both have to change together, along with
// the upper limit in KontomarkierungHilfetext.
const std::array<std::string_view, 32> Kontomarkierungen = {
    "",               "(Liste)",     "(DListe)",     "(FixListe)",     "(AfaListe)",  "(Buchungsnr)", "(Belegnr)",
    "(AutoVst)",      "(AutoVstV)",  "(AutoVstH)",   "(AutoVstS)",     "(AutoUst)",   "(AutoUstV)",   "(AutoUstH)",
    "(AutoUstS)",     "(AutoVstN)",  "(AutoVstVN)",  "(AutoVstHN)",    "(AutoVstSN)", "(AutoUstN)",   "(AutoUstVN)",
    "(AutoUstHN)",    "(AutoUstSN)", "(AutoGewinn)", "(AutoVerlust)",  "(AutoGV)",    "(DatevAuto)",  "(DatevAusserEU)",
    "(Verrech)",      "(AutoGegkto)", "(aktiv)",     "(passiv)"};

namespace {

// Returns a view rather than a string, so a new text needs storage that outlives the call; a
// std::string built in here would be gone before the caller reads it. Texts with umlauts carry the
// _cp suffix, the plain ASCII ones do without.
std::string_view Markierungstext(std::int32_t m) {
    switch (m) {
        case 1:
            return "Konto gehört zur Kontenmenge LISTENKONTEN und muss grundsätzlich mit Gegenständen bebucht werden "
                   "(Anlageverwaltung, Mahnwesen usw.). Bei der Liste der Gegenstände wird alphabetisch sortiert"_cp;
        case 2:
            return "wie (Liste), Konto gehört zur Kontenmenge DLISTENKONTEN (Anlageverwaltung, Mahnwesen usw.). Bei der "
                   "Liste der Gegenstände wird nach Datum der Einstellung sortiert"_cp;
        case 3:
            return "wie (Liste), Konto gehört zur Kontenmenge FIXLISTENKONTEN und erwartet eine Definition aller "
                   "verwendeten Gegenstände in der Gegenstandsdatei GEGLISTE.TXT. Die Verwendung anderer Gegenstände "
                   "führt zu Fehlermeldung"_cp;
        case 4:
            return "wie (Liste), Konto gehört zur Kontenmenge AFALISTENKONTEN; Darin enthaltene Gegenstände werden bei "
                   "der automatischen Erzeugung von Afa-Buchungssätzen berücksichtigt."_cp;
        // "(Buchungsnr)" and "(Belegnr)" share one explanation, hence its plural wording.
        case 5:
        case 6:
            return "sind Bestandteil von BELEGNUMMERKONTEN; Aufführung der Belegnummer (in der Buchungssatz-Liste links "
                   "vom Datum) in Konten-Darstellungen"_cp;
        case 7:
            return "ist das Konto, in das automatisch sowohl die \"halben\" als auch die vollen Vorsteuer-Beträge "
                   "automatisch hineingebucht werden"_cp;
        case 8:
            return "ist das Konto, in das die vollen Vorsteuer-Beträge automatisch hineingebucht werden"_cp;
        case 9:
            return "ist das Konto, in das die \"halben\" Vorsteuer-Beträge automatisch hineingebucht werden"_cp;
        case 10:
            return "ist das Konto, in das die Sonder-Vorsteuer-Beträge automatisch hineingebucht werden (Österreich, "
                   "Schweiz...)"_cp;
        case 11:
            return "ist das Konto, in das sowohl die \"halben\" als auch die vollen Umsatzsteuer-Beträge automatisch "
                   "hineingebucht werden"_cp;
        case 12:
            return "ist das Konto, in das die vollen Umsatzsteuer-Beträge automatisch hineingebucht werden"_cp;
        case 13:
            return "ist das Konto, in das die \"halben\" Umsatzsteuer-Beträge automatisch hineingebucht werden"_cp;
        case 14:
            return "ist das Konto, in das die Sonder Umsatzsteuer-Beträge automatisch hineingebucht werden"_cp;
        // The labels jump from 14 to 23: markers 15 to 22, the tax markers ending in N, have no
        // case and reach the default, as do 26 and 27.
        case 23:
            return "teilt KALMOREN mit, dass dieses Konto zur automatischen Verbuchung des Bilanzgewinns genutzt werden "
                   "soll";
        case 24:
            return "teilt KALMOREN mit, dass dieses Konto zur automatischen Verbuchung des Bilanzverlustes genutzt "
                   "werden soll";
        case 25:
            return "teilt KALMOREN mit, dass dieses Konto zur automatischen Verbuchung des Bilanzgewinns bzw. "
                   "-verlustes genutzt werden soll";
        case 28:
            return "sind Bestandteil der Kontenmenge VERRECHNUNGSKONTEN. Ist der Saldo eines solchen Kontos nicht gleich "
                   "Null, so erscheint beim Verarbeiten ein Hinweis im roten Fehlerfenster";
        case 29:
            return "Das Konto wird als Gegenkonto verwendet, wenn im Buchungssatz nur ein Konto angegeben wird (bei "
                   "EÜR). Es entspricht im Regelfall quasi dem Eigenkapital."_cp;
        case 30:
            return "Konto gehört zur Kontenmenge SOLLTEAKTIVKONTEN: Wenn der Saldo ins Passiva rutscht (d.h. negativ "
                   "wird), wird beim Verarbeiten eine Warnung im roten Fehlerfenster ausgegeben"_cp;
        case 31:
            return "Konto gehört zur Kontenmenge SOLLTEPASSIVKONTEN: Wenn der Saldo ins Aktiva rutscht (d.h. negativ "
                   "wird), wird beim Verarbeiten eine Warnung im roten Fehlerfenster ausgegeben"_cp;
        // Marker 15 gives "(AutoVstN): (Keine Hilfe vorhanden)", so a listed marker without a text
        // still yields a visible hint.
        default:
            return "(Keine Hilfe vorhanden)";
    }
}

// The codes are positions in Kontenmengenname, a numbering separate from that of the markers
// above.
std::string_view Gruppenerklaerung(std::int32_t code) {
    switch (code) {
        case 4:
            return "Sie erscheinen immer auf der Aktiv-Seite der Bilanz, ggfs. mit einem Minuszeichen davor, falls der "
                   "Saldo ausnahmsweise im Soll ist";
        case 5:
            return "Sie erscheinen immer auf der Passiv-Seite der Bilanz, ggfs. mit einem Minuszeichen davor, falls der "
                   "Saldo ausnahmsweise im Haben ist";
        case 6:
            return "Ob ein Konto zu Verbindkonten oder zu Umlaufkonten gehört, entscheidet sich erst wenn der Saldo "
                   "berechnet wurde"_cp;
        case 7:
            return "Konten des Anlagevermögens"_cp;
        case 12:
            return "weiterhin gültige KALMOREN 2.XX Schreibweise, in 3.0 ersetzt durch (AutoUst) usw."_cp;
        case 13:
            return "Statistische Konten gehören zur Kontenmenge KONTEN, aber weder zu BESTANDSKONTEN noch zu "
                   "ERFOLGSKONTEN"_cp;
        // The empty view tells KontengruppeHilfetext to leave out the colon and the explanation.
        default:
            return {};
    }
}

}  // namespace

// The range is tested before the cast, since a negative number would turn into a huge index. 0 is
// refused as well, because its entry is blank.
std::string KontomarkierungHilfetext(std::int32_t marker) {
    if (marker < 1 || marker > 31) return {};
    return std::string(Kontomarkierungen[static_cast<std::size_t>(marker)]) + ": " +
           std::string(Markierungstext(marker));
}

std::string KontengruppeHilfetext(std::int32_t code) {
    if (code >= 100)
        return std::string("Zusätzliche Angaben im Kontenplan für die Kommandozeilenversion; in der Fensterversion werden "
                           "diese Informationen hier ignoriert und stattdessen im Einstellungen-Buch gehalten."_cp);
    // The sentence grows from back to front: the explanation, then the group name before it, and
    // the fixed opening last. Code 7 gives the opening, "Hauptkontengruppe ", the name at index 7
    // and ": Konten des Anlagevermögens".
    std::string text;
    const std::string_view erklaerung = Gruppenerklaerung(code);
    if (!erklaerung.empty()) text = ": " + std::string(erklaerung);
    if (code >= 1 && code <= 52) {
        // Being optional does not depend on having an explanation: 16 is optional without one, 7
        // has one without being optional.
        const bool optional = code == 4 || code == 5 || code == 13 || code == 16;
        text = std::string(optional ? "optionalen " : "") + "Hauptkontengruppe " +
               std::string(Kontenmengenname[static_cast<std::size_t>(code)]) + text;
    }
    return std::string("Die darunter aufgeführten Konten gehören zur "_cp) + text;
}

}  // namespace km
