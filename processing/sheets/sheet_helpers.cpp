/*
 * Holds helpers that work mostly on the program's shared state rather than on arguments. The
 * switches in Blatthilfen last until BlatthilfenInitialisieren resets them, and AusgabeAktiv
 * combines them with the state of the output file. The item lists are cached per account, with a
 * stamp in Konten.Gegenstandsstand telling whether they still fit. Comparing two balance files
 * goes through Konten.Anfangsbestaende and leaves the second file's balances there.
 */
#include "processing/sheets/sheet_helpers.h"

#include <cmath>
#include <cstdio>

#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/items.h"
#include "accounts/items/opening_balances.h"
#include "accounts/journal/journal.h"
#include "accounts/year/periods.h"
#include "base/files/converter_handover.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/frontend.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

std::string Zeitraumtext() {
    return " AktVonD " + DatumZuTTMMJJ(Zeitraeume.ZeitraumAnfang) + " AktBisD " +
           DatumZuTTMMJJ(Zeitraeume.ZeitraumEnde);
}

// Letter code 0 means the account has none; a blank then keeps its place in the log line.
std::string Buchstabe(std::int32_t konto) {
    const std::uint8_t b = KontoBuchstabe(konto);
    return b ? std::string(1, static_cast<char>(b)) : std::string(" ");
}

}  // namespace

void BlatthilfenInitialisieren() {
    Blatthilfen = tBlatthilfen{};
}

bool AusgabeAktiv() {
    return Blatthilfen.AusgabeEin && Ausgabe.AusgabeErlaubt;
}

void KontoGegenstaendeInDenHeap(std::int32_t konto) {
    LogdateiSchreiben(Buchstabe(konto) + " KontoGegenstaendeInDenHeap" + Zeitraumtext());
    if (!KontoindexGueltig(konto) || static_cast<std::size_t>(konto) >= Konten.Gegenstandsstand.size()) return;
    tGegenstandsstand& stand = Konten.Gegenstandsstand[static_cast<std::size_t>(konto)];
    // Built for this period from the same item bookings: nothing to do. A journal loaded
    // again (***EINLESEN) or released items make the list stale, so they are built anew.
    const auto& buchungen = Gegenstandsbuchungen(konto);
    // A matching stamp is not enough: the account must also have a place in the item table, or the
    // list is built anew.
    const bool vorhanden = static_cast<std::size_t>(konto) < Gegenstandsdaten.AktuelleGegenstaende.size();
    if (vorhanden && stand.Anfang == Zeitraeume.ZeitraumAnfang && stand.Ende == Zeitraeume.ZeitraumEnde &&
        stand.Buchungsanzahl == buchungen.size())
        return;
    // Released before the test of the set, so an account that is no longer a list account loses
    // its old items as well. It gets no new stamp and comes through here again on the next call.
    KontoGegenstaendeFreigeben(konto, tGegenstandskette::Aktuelle);
    if (!KontoInMenge(konto, Menge::LISTENKONTEN)) return;
    LogdateiSchreiben(Buchstabe(konto) + " KontoGegenstaendeInDenHeap" + Zeitraumtext());
    // Items with a blank in their name first: they carry position parts that the plain
    // names of the same item then merge into.
    for (const bool mitBlank : {true, false}) {
        for (const tGegenstandsbuchung& g : buchungen) {
            if ((g.Name().find(' ') != std::string_view::npos) != mitBlank) continue;
            // Bookings before the period count too, as items may still be open from then: for
            // April to June, one of March is taken and one of July is not.
            if (!(DatumImZeitraum(g.Datum, true) || DatumVorZeitraum(g.Datum))) continue;
            LogdateiSchreiben(std::string(g.Name()) + " " + DatumZuTTMMJJ(g.Datum) + (g.Anfangsposten ? " AB" : " ") +
                              Zeitraumtext());
            GegenstandAktuellInDenHeap(konto, g);
        }
    }
    if (Gegenstandsanzahl(konto) > 0) KontoInMengeAufnehmen(konto, Menge::BENUTZTELISTENKONTEN);
    // Stamped last, once all items are in; the early return above compares against these three
    // values.
    stand = {Zeitraeume.ZeitraumAnfang, Zeitraeume.ZeitraumEnde, buchungen.size()};
}

// Letter K and number 1200 give "K 1200"; if one of them is missing, the other stands alone
// without a blank.
std::string KontoblattBezeichnung(std::int32_t konto) {
    const std::uint8_t b = KontoBuchstabe(konto);
    const std::string nummer = KontoNummer(konto);
    std::string t;
    if (b == 0)
        t = nummer;
    else if (nummer.empty())
        t = std::string(1, static_cast<char>(b));
    else
        t = std::string(1, static_cast<char>(b)) + " " + nummer;
    if (t.size() > 120) t.resize(120);
    return t;
}

// The threshold keeps rounding remainders from getting a side: 0.0003 gives blanks, 0.01 gives "
// S".
std::string SollHabenKennung(double wert) {
    std::string t = "  ";
    if (wert > 0.0005)
        t = " S";
    else if (wert < -0.0005)
        t = " H";
    // Drops the first character in all three cases, so the marks keep a common width of one.
    if (Blatthilfen.SHohneLeerzeichen) t.erase(0, 1);
    return t;
}

std::string KontenanfangZeile(const std::string& zeile) {
    return BuchungszeilenplatzhalterErsetzen(zeile, 0);
}

void TextlisteSchreiben(const std::vector<std::string>& liste, bool mitFirma) {
    if (!AusgabeAktiv()) return;
    for (const std::string& zeile : liste) ZeileSchreiben(KontenanfangZeile(zeile));
    // The firm line does not pass through the placeholders, and it is written even when the list
    // is empty.
    if (mitFirma) ZeileSchreiben(Daten.Firma + "  Tag der Aufstellung: " + Zeitraeume.HeuteText);
}

// With a remembered level of 2 the line written is ".3". The lock is set around the writing so
// that this line does not become the new level, and its former value is put back rather than
// false, in case a caller had locked it already.
void KonverterUeberschrift() {
    if (!Konverter.KonverterErfassung) return;
    const bool gesperrt = Konverter.UeberschriftebeneGesperrt;
    Konverter.UeberschriftebeneGesperrt = true;
    ZeileSchreiben("." + std::to_string(Konverter.Ueberschriftebene + 1));
    Konverter.UeberschriftebeneGesperrt = gesperrt;
    Konverter.KontoblattUeberschriftGeschrieben = true;
}

std::string BisDatumText() {
    return "bis " + DatumZuTTMM(Zeitraeume.LetztesBuchungsdatum) + ".";
}

std::string Leerfeld(std::int32_t n) {
    // The test comes before the cast, which would turn a negative n into an enormous length.
    return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string();
}

bool VeraenderteEndbestaende(const std::string& erste, const std::string& zweite) {
    // Looked for first: if the second file is missing, the function returns before the first one
    // is read over the balances in memory.
    if (std::FILE* f = std::fopen(DateinameWieAufPlatteUtf8(zweite).c_str(), "rb"))
        std::fclose(f);
    else
        return false;
    if (!AbOderBudgetLesen(erste, false, false)) return false;
    // A copy, because the second reading fills the same vector.
    const std::vector<double> vorher = Konten.Anfangsbestaende;
    if (!AbOderBudgetLesen(zweite, true, false)) return false;
    bool veraendert = false;
    const std::int32_t n = Konten.Kontenanzahl;
    for (std::int32_t k = 1; k <= n; ++k) {
        if (!KontoInMenge(k, Menge::BESTANDSKONTEN)) continue;
        const auto i = static_cast<std::size_t>(k);
        // An account beyond the end of either list counts as 0, so one that only the second file
        // reaches is reported when it has a balance there.
        const double alt = i < vorher.size() ? vorher[i] : 0.0;
        const double neu = i < Konten.Anfangsbestaende.size() ? Konten.Anfangsbestaende[i] : 0.0;
        // Compared in whole cents: 100.001 and 100.00 both give 10000 and count as equal.
        if (std::llround(alt * 100.0) == std::llround(neu * 100.0)) continue;
        // The heading appears once, before the first account that differs. Without a screen the
        // comparison still runs and gives the same result.
        if (!veraendert && Bildschirm) Bildschirm->TextZeigen(std::string("Veränderte Endbestände: "_cp), true);
        veraendert = true;
        if (Bildschirm) Bildschirm->TextZeigen(KontoKurzzeichen(k) + " ", true);
    }
    if (veraendert) ZeileMelden("", true);
    return veraendert;
}

}  // namespace km
