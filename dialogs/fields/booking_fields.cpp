/*
 * Turns the text of entry fields into dates, amounts, voucher numbers and item names, and builds
 * the item choice lists. Field text is converted from UTF-8 to the internal code page, checked or
 * rewritten there, and converted back when it is stored. Amounts pass through normalising, formula
 * resolution and number reading in that order. Item lists and the lookups by entry number share
 * one filter, so an entry number finds the same item that was listed there. Account sets and items
 * are touched only inside KerndatenLesen callbacks, which do not run while a job holds the data.
 */
#include "dialogs/fields/booking_fields.h"

#include <charconv>
#include <cmath>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/positions/positions.h"
#include "base/frontend.h"
#include "base/logic/formula.h"
#include "base/logic/longset.h"
#include "base/settings/firm_settings.h"
#include "base/text/amounts.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "dialogs/command_codes.h"
#include "dialogs/core_access.h"
#include "dialogs/gui_services.h"
#include "forms/messages.h"

namespace km {

namespace {

// The main window's command message (its codes are the command bus's).
constexpr std::uint32_t Befehlsnachricht = 1025;
constexpr std::intptr_t KontenwahlCode = Botschaft::Kontenwahl;

// Internal text has one byte per character, so the sizes and positions used below count characters
// even with umlauts.
std::string FeldText(const tSteuerelement& feld) {
    return TextAusUtf8(feld.Beschriftung());
}

void FeldTextSetzen(tSteuerelement& feld, const std::string& text) {
    feld.BeschriftungSetzen(TextZuUtf8(text));
}

char Gross(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A number with up to `stellen` decimals, trailing zeros and then a trailing point
// removed, the point written as `punkt`.
std::string ZahlOhneNullen(double x, int stellen, char punkt) {
    // A value too long for the buffer makes to_chars fail and comes back as "0".
    char puffer[64];
    auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, x, std::chars_format::fixed, stellen);
    if (fehler != std::errc()) return "0";
    std::string t(puffer, ende);
    // Zeros are stripped only behind a point: 2.50000 becomes 2.5, while 100 printed without
    // decimals keeps its zeros.
    if (t.find('.') != std::string::npos) {
        while (!t.empty() && t.back() == '0') t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
    }
    // A small negative value rounds to minus zero: -0.0001 with three decimals gives "-0.000",
    // then "-0", and is shown as "0".
    if (t == "-0") t = "0";
    for (char& c : t)
        if (c == '.') c = punkt;
    return t;
}

// The items of a list account in the order their entries stand in the choice list:
// items with neither quantity nor value get none.
bool ErhaeltEintrag(const tGegenstand& g) {
    // The limit is half a unit of the third decimal, the precision in which the list shows
    // quantities.
    return std::fabs(g.Menge) > 0.0005 || std::fabs(g.Wert) > 0.0005;
}

// Counts with the same filter as ListeFuellen; if the two differed, entry numbers would point to
// the wrong items. Entries behind the items (the empty line and the catalogue names) give nullptr.
// Callers copy what they need from the item while still inside KerndatenLesen.
const tGegenstand* GegenstandZuEintrag(std::int32_t konto, std::int32_t eintrag) {
    if (eintrag < 0 || !KontoInMenge(konto, Menge::LISTENKONTEN)) return nullptr;
    std::int32_t n = 0;
    for (const tGegenstand& g : AktuelleGegenstaende(konto)) {
        if (!ErhaeltEintrag(g)) continue;
        if (n == eintrag) return &g;
        ++n;
    }
    return nullptr;
}

// Declared early because GegenstandsauswahlFuellen calls it before its definition in the second
// unnamed namespace.
void ListeFuellen(std::int32_t konto, tComboBox& liste);

}  // namespace

tFarbe FeldartFarbe(tFeldart art) {
    switch (art) {
        case tFeldart::Gueltig: return FeldfarbeGueltig;
        case tFeldart::Ungueltig: return FeldfarbeUngueltig;
        case tFeldart::Leer: break;
    }
    return clDefault;
}

bool DatumsfeldPruefen(tSteuerelement& feld, tDatumscode& datum, std::int32_t jahr) {
    const std::string alt = FeldText(feld);
    std::string t = alt;
    for (char& c : t)
        if (c == '/' || c == '-' || c == ',') c = '.';
    if (t.size() == 4 && t.find('.') == std::string::npos) {
        // Keeps the two digits within 0 to 99 even for a negative year, where % alone gives a
        // negative remainder. With year 2024, "0503" becomes "05.03.24".
        const std::int32_t jj = ((jahr % 100) + 100) % 100;
        t = t.substr(0, 2) + '.' + t.substr(2, 2) + '.' + static_cast<char>('0' + jj / 10) +
            static_cast<char>('0' + jj % 10);
    }
    // Written back before the check, so an invalid date also appears completed: "9999" turns into
    // "99.99.24" and is then rejected.
    if (t != alt) FeldTextSetzen(feld, t);
    // The check that leaves the run's counts alone: a run may be checking dates now.
    if (DatumBewerten(t).Gueltig()) {
        datum = TTMMJJZuDatum(t);
        return true;
    }
    datum = 0;
    return false;
}

tFeldart DatumsfeldPruefenFaerben(tSteuerelement& feld, tDatumscode& datum, std::int32_t jahr) {
    tFeldart art = tFeldart::Gueltig;
    // Emptiness is looked at only after a failed check.
    if (!DatumsfeldPruefen(feld, datum, jahr)) art = feld.Beschriftung().empty() ? tFeldart::Leer : tFeldart::Ungueltig;
    feld.FarbeSetzen(FeldartFarbe(art));
    return art;
}

// Daten.Hochkomma decides which mark groups thousands. When set, "1'234.50" becomes "1234.50";
// otherwise "1.234,50" does. In the second case every point is dropped, so "12.50" reads as 1250.
std::string BetragstextNormalisieren(std::string_view text) {
    std::string t;
    t.reserve(text.size());
    for (char c : text) {
        if (Daten.Hochkomma) {
            if (c != '\'') t += c;
        } else if (c == ',') {
            t += '.';
        } else if (c != '.') {
            t += c;
        }
    }
    return t;
}

tBetragsauswertung BetragAuswerten(std::string_view text, bool mengenmodus) {
    tBetragsauswertung a;
    const std::string aufgeloest = FormelAufloesen(BetragstextNormalisieren(text));
    // The formula step reports failure through the shared Formeln.FormelFehlertext, so it is read
    // before anything else can evaluate a formula.
    if (!Formeln.FormelFehlertext.empty()) {
        a.Ergebnis = Formeln.FormelFehlertext;
        return a;
    }
    double wert = 0.0;
    if (!KommazahlLesen(aufgeloest, wert)) {
        // Quotes the text as typed, not the normalised one. An empty text that cannot be read
        // leaves Ok false without an error text.
        if (!text.empty()) a.Ergebnis = std::string("Fehler bei "_cp) + std::string(text);
        return a;
    }
    a.Wert = wert;
    a.Ergebnis = mengenmodus ? ZahlOhneNullen(wert, 5, ',') : BetragFormatieren(Daten.DMStellen, 2, wert);
    a.Ok = true;
    return a;
}

bool EnthaeltRechenzeichen(std::string_view text) {
    // Starts at the second character because a leading sign belongs to the number: "-12" is no
    // formula, "3-12" is one.
    for (std::size_t i = 1; i < text.size(); ++i)
        if (IstRechenzeichen(text[i])) return true;
    return false;
}

bool BetragPruefen(std::string_view text) {
    const std::size_t a = text.find_first_not_of(' ');
    std::string t(a == std::string_view::npos ? std::string_view() : text.substr(a));
    std::string gelesen = t;
    tBetrag wert = 0.0;
    // The plain reading comes first; the formula evaluation runs only if that fails and an
    // operator is present.
    if (BetragLesen(gelesen, wert, false) == Betragfehler::Keiner) return true;
    if (EnthaeltRechenzeichen(t)) return BetragAuswerten(t, false).Ok;
    return false;
}

tFeldart BetragsfeldFaerben(tSteuerelement& feld) {
    // Leer does not occur here: an empty field is coloured by whatever BetragPruefen says of empty
    // text.
    const tFeldart art = BetragPruefen(FeldText(feld)) ? tFeldart::Gueltig : tFeldart::Ungueltig;
    feld.FarbeSetzen(FeldartFarbe(art));
    return art;
}

std::string BelegnummerBereinigen(std::string& beleg) {
    if (beleg.find(' ') == std::string::npos) return {};
    std::erase(beleg, ' ');
    return std::string("Belegnummern dürfen Zahlen, Buchstaben, aber KEINE Leerzeichen enthalten!"_cp);
}

bool BelegnummerPruefen(tSteuerelement* besitzer, tSteuerelement& feld) {
    std::string t = FeldText(feld);
    const std::string meldung = BelegnummerBereinigen(t);
    if (meldung.empty()) return false;
    MeldungZeigen(besitzer, meldung, 1);
    FeldTextSetzen(feld, t);
    return true;
}

std::string NaechsteBelegnummer(std::string_view beleg) {
    std::string t(beleg);
    if (t.empty()) return t;
    const char c = Gross(t.back());
    // The letter counts up only when it stands alone or follows a character below 'A' in the code
    // table. The unsigned comparison keeps umlauts, which lie above 127, from passing as small
    // values. "12a" gives "12b", but "AB" stays as it is.
    if (c >= 'A' && c <= 'Y' &&
        (t.size() == 1 || static_cast<unsigned char>(t[t.size() - 2]) <= 64)) {
        ++t.back();
        return t;
    }
    // After Z the number itself moves on: "12Z" becomes "12" and then "13".
    if (c == 'Z') t.pop_back();
    std::size_t anfang = t.size();
    while (anfang > 0 && t[anfang - 1] >= '0' && t[anfang - 1] <= '9') --anfang;
    if (anfang == t.size()) return t;
    // Counted as decimal text: a run of any length, keeping its width.
    std::size_t i = t.size();
    // Adds one from the right, turning each 9 into 0 and carrying on: "009" becomes "010".
    while (i > anfang) {
        --i;
        if (t[i] != '9') {
            ++t[i];
            return t;
        }
        t[i] = '0';
    }
    // Reached only when all digits were 9: "R-99" is now "R-00" and grows to "R-100".
    t.insert(anfang, 1, '1');
    return t;
}

std::int32_t KontoAuswaehlen(tSteuerelement* besitzer, std::string_view muster, std::int32_t start, bool& ok) {
    Kontenwahl.KontenwahlStartkonto = start;
    Kontenwahl.KontenwahlMuster = std::string(muster);
    // Cleared first, so that closing the chooser without a choice is not taken for the previous
    // result.
    Kontenwahl.KontenwahlErgebnis = 0;
    if (KontenwahlZeigen)
        KontenwahlZeigen();
    else
        NachrichtSenden(Bildschirm ? Bildschirm->HauptfensterHandle() : 0, Befehlsnachricht, KontenwahlCode, 0);
    const std::int32_t konto = Kontenwahl.KontenwahlErgebnis;
    ok = konto > 0;
    if (ok) {
        // While a job holds the account sets the choice cannot be checked here; the
        // run checks the booking line anyway.
        bool gehoertDazu = true;
        KerndatenLesen([&] {
            Longset menge;
            std::string meldung;
            KontenmengeAuswerten(menge, std::string(muster), 0, meldung);
            gehoertDazu = LongsetEnthaelt(konto, menge);
        });
        if (!gehoertDazu) {
            ok = false;
            MeldungZeigen(besitzer, std::string("Das gewählte Konto gehört nicht zu "_cp) + std::string(muster), 1);
        }
    } else {
        MeldungZeigen(besitzer, "Es wurde kein Konto ausgewählt."_cp, 2);
    }
    if (besitzer) {
        if (tFormular* f = besitzer->Formular()) f->NachVorneHolen();
        besitzer->FokusSetzen();
    }
    return konto;
}

void GegenstandsauswahlFuellen(std::int32_t konto, tComboBox& liste) {
    // While a job holds the items the list stays as it is.
    KerndatenLesen([&] { ListeFuellen(konto, liste); });
}

namespace {

void ListeFuellen(std::int32_t konto, tComboBox& liste) {
    if (!KontoInMenge(konto, Menge::LISTENKONTEN)) return;
    const std::string text = liste.Beschriftung();
    liste.Eintraege.clear();
    liste.ItemIndex = -1;
    // The marks must be cleared before the items are listed, since the catalogue loop below reads
    // them afterwards.
    GegenstandVerwendetZuruecksetzen(konto);
    for (const tGegenstand& g : AktuelleGegenstaende(konto)) {
        if (!ErhaeltEintrag(g)) continue;
        const double m = std::fabs(g.Menge);
        // A quantity of one is left out; GegenstandsangabeZerlegen takes a missing quantity as 1
        // again. Quantity 2.5 with the explanation "Lager" is listed as "Name (2.5; Lager)".
        const std::string mengentext = m > 0.9995 && m < 1.0005 ? std::string() : ZahlOhneNullen(g.Menge, 3, '.');
        const std::string name = PositionsangabenEntfernen(g.Name);
        std::string erklaerung;
        GegenstandErklaerungstextSuchen(erklaerung, konto, name);
        std::string eintrag = name;
        if (!mengentext.empty() || !erklaerung.empty()) {
            eintrag += " (" + mengentext;
            if (!mengentext.empty() && !erklaerung.empty()) eintrag += "; ";
            eintrag += erklaerung + ")";
        }
        liste.Eintraege.push_back(TextZuUtf8(eintrag));
    }
    bool trenner = false;
    for (const tGegenstandsdefinition& d : Gegenstandsdefinitionen(konto)) {
        if (d.Verwendet) continue;
        // The empty line is added only once an unused catalogue name follows. Standing behind all
        // items, it does not shift their entry numbers.
        if (!trenner) {
            liste.Eintraege.emplace_back();
            trenner = true;
        }
        // The first blank separates name and explanation: "Stuhl Holz alt" becomes "Stuhl (Holz
        // alt)", and a lone trailing blank is dropped.
        const std::size_t b = d.Text.find(' ');
        std::string eintrag = d.Text;
        if (b != std::string::npos)
            eintrag = b + 1 == d.Text.size() ? d.Text.substr(0, b)
                                             : d.Text.substr(0, b) + " (" + d.Text.substr(b + 1) + ")";
        liste.Eintraege.push_back(TextZuUtf8(eintrag));
    }
    liste.Geaendert();
    // The typed text goes back last, after the list has been rebuilt and Geaendert() called.
    liste.BeschriftungSetzen(text);
}

}  // namespace

void GegenstandsangabeZerlegen(std::string& text, std::string& mengentext, double& menge) {
    const std::size_t klammer = text.find(" (");
    if (klammer != std::string::npos) {
        const std::size_t anfang = klammer + 2;
        const std::size_t semikolon = text.find(';');
        std::size_t ende = semikolon != std::string::npos ? semikolon : text.find(')');
        // Without a usable end mark the quantity runs to the end of the text, so a half-typed
        // "Aktie (3" still gives 3.
        if (ende == std::string::npos || ende < anfang) ende = text.size();
        mengentext = text.substr(anfang, ende - anfang);
        // The name is cut off here even if the bracket turns out to hold no number, as in "Name
        // (Lager)"; the quantity is then 1.
        text.erase(klammer);
        for (char& c : mengentext)
            if (c == ',') c = '.';
        double wert = 0.0;
        if (!mengentext.empty() && KommazahlLesen(mengentext, wert)) {
            menge = wert;
            return;
        }
    }
    menge = 1.0;
    mengentext = "1";
}

void GegenstandMengeTrennen(tSteuerelement& gegenstand, tSteuerelement* menge) {
    std::string text = FeldText(gegenstand);
    // An empty item field leaves the quantity field untouched instead of setting it to 1.
    if (text.empty()) return;
    std::string mengentext;
    double m = 0.0;
    GegenstandsangabeZerlegen(text, mengentext, m);
    FeldTextSetzen(gegenstand, text);
    if (menge) FeldTextSetzen(*menge, mengentext);
}

double GegenstandswertZuEintrag(std::int32_t konto, std::int32_t eintrag) {
    // Stays 0 also when a job holds the items and the callback does not run.
    double wert = 0.0;
    KerndatenLesen([&] {
        if (const tGegenstand* g = GegenstandZuEintrag(konto, eintrag)) wert = g->Wert;
    });
    return wert;
}

double GegenstandsmengeZuEintrag(std::int32_t konto, std::int32_t eintrag) {
    double menge = 0.0;
    KerndatenLesen([&] {
        if (const tGegenstand* g = GegenstandZuEintrag(konto, eintrag)) menge = g->Menge;
    });
    return menge;
}

}  // namespace km
