/*
 * Turns the text of a variable into an amount and hands it on for printing. KontovariableBerechnen
 * walks the text token by token, replaces each value name by a number taken from the account,
 * posting, item or position of the line, and lets the formula evaluator work out the resulting
 * expression. FormelVariableAuswerten does the same for formulas over account sets through
 * KontenmengenWertBerechnen. Both paths share KontenmengenWertEinsetzen for "set:value" names and
 * report through the line's Gefunden and Flags. Evaluator errors sit in the global Formeln, so
 * they have to be read right after each evaluation.
 */
#include "processing/values/account_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <span>

#include "accounts/bookings/vat_helpers.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/items.h"
#include "accounts/journal/journal.h"
#include "accounts/positions/positions.h"
#include "accounts/year/periods.h"
#include "base/frontend.h"
#include "base/logic/formula.h"
#include "base/logic/longset.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "processing/sheets/prior_year.h"
#include "processing/values/amount_printing.h"

namespace km {

namespace {

// The amount that marks "no data" (shown as a line of '?').
constexpr double Keinedaten = 8888880000000.0;

// These characters end a token. '.', ':', '!' and ',' are not among them, so "V2.Bank:SALDO" and
// "SZUG!a" each stay one token.
bool IstTrenner(char c) {
    return c == '+' || c == '-' || c == '/' || c == '*' || c == '(' || c == ')' || c == ' ';
}
bool IstZifferZeichen(char c) { return c >= '0' && c <= '9'; }
bool IstBuchstabe(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Bytes from 0xC0 up count as letters, so a name followed by an umlaut is not taken for a whole
// word.
bool IstWortzeichen(char c) { return IstBuchstabe(c) || IstZifferZeichen(c) || static_cast<unsigned char>(c) >= 0xC0; }

bool InListe(std::string_view name, std::span<const std::string_view> liste) {
    return std::find(liste.begin(), liste.end(), name) != liste.end();
}

// AB and SALDO are missing here because KontovariableBerechnen tests them apart: they also decide
// the `bilanz` argument of the printing.
constexpr std::string_view Kontonamen[] = {
    "SOLLAB", "HABENAB", "SOLLSAL", "HABENSAL", "SOLLZUG", "HABENZUG", "SOLLD",     "HABEND",    "DWERT",
    "DMENGE", "JDWERT",  "JDMENGE", "SZUG",     "HZUG",     "EINBUCHV", "EINBUCHR", "SOLLDIFF", "HABENDIFF"};
// These names let KontovariableBerechnen go on only without an item context.
constexpr std::string_view Zaehlnamen[] = {"BUDPROZ", "ANZBUCH", "ANZGEG", "BUDGET", "KNZ"};
constexpr std::string_view Gegenstandsnamen[] = {"AFAJ", "BEZEICH", "GEGBEZ", "GEGERKL",
                                                                      "GEGBOE"};
// Serves twice: as a gate in KontovariableBerechnen and as the list of names a sum line may use
// without a position.
constexpr std::string_view Positionsnamen[] = {
    "SPOSEB",   "HPOSEB",    "SPOSWERT",  "HPOSWERT", "SPOSSAL", "HPOSSAL", "SPOSPLAN", "HPOSPLAN",
    "SPOSSTEB", "HPOSSTEB",  "SPOSSTAB",  "HPOSSTAB", "SPOSSTZUG", "HPOSSTZUG", "SPSZ", "HPSZ",
    "POSE",     "SPOSAB",    "HPOSAB",    "SPOSZUG",  "HPOSZUG", "SPZ",     "HPZ"};
// For accounts and items, a type letter ("!c") changes the value of these names only; with other
// names it is ignored.
constexpr std::string_view Zugangsnamen[] = {"SOLLZUG", "HABENZUG", "SZUG", "HZUG", "SOLLDIFF", "HABENDIFF"};
// Has to hold the same names as StandardwerteSetzen: the definitions pass accepts a name by this
// list alone, while the output pass also needs the branch there.
constexpr std::string_view Satzwertnamen[] = {
    "AB", "SOLLAB", "HABENAB", "SALDO", "SOLLSAL", "HABENSAL", "SOLLZUG", "HABENZUG", "SZUG", "HZUG",
    "SOLLDIFF", "HABENDIFF"};

// Finds the name as a whole word only: "AB" is not found in "SOLLAB", because 'L' stands before
// it, but it is found in "V.AB", because '.' may precede a name.
bool NameImText(std::string_view text, std::string_view name) {
    for (std::size_t p = text.find(name); p != std::string_view::npos; p = text.find(name, p + 1)) {
        const bool davor = p == 0 || std::string_view(".(+-/*: ").find(text[p - 1]) != std::string_view::npos;
        const std::size_t e = p + name.size();
        const bool danach = e >= text.size() || !IstWortzeichen(text[e]);
        if (davor && danach) return true;
    }
    return false;
}

// True as soon as one name of the list stands in the variable, the "M" forms of WertnameSuchen
// included.
bool EinerDerNamen(const tWertzeile& zeile, std::span<const std::string_view> liste) {
    for (auto n : liste)
        if (WertnameSuchen(zeile, n)) return true;
    return false;
}

// The eight value columns of one account, item or set.
struct tStandardwerte {
    // KontenmengenWertEinsetzen fills these from an array of eight in this same order.
    double AB = 0, SOLLAB = 0, HABENAB = 0, SALDO = 0, SOLLSAL = 0, HABENSAL = 0, SOLLZUG = 0, HABENZUG = 0;

    // Sides are added after each account was split, so they do not cancel out: balances of 30 and
    // -50 give SALDO -20, SOLLSAL 30 and HABENSAL 50.
    void Addieren(const tStandardwerte& w) {
        AB += w.AB, SOLLAB += w.SOLLAB, HABENAB += w.HABENAB, SALDO += w.SALDO;
        SOLLSAL += w.SOLLSAL, HABENSAL += w.HABENSAL, SOLLZUG += w.SOLLZUG, HABENZUG += w.HABENZUG;
    }
    // Opening value and balance split by sides, as the current year keeps only the signed values.
    static tStandardwerte AusSalden(double ab, double saldo, double sollzug, double habenzug) {
        // A positive value goes to the debit side, a negative one without its sign to the credit
        // side: ab = -50 gives SOLLAB 0 and HABENAB 50. Zero leaves both sides at 0.
        tStandardwerte w;
        w.AB = ab, w.SOLLAB = ab > 0 ? ab : 0.0, w.HABENAB = ab < 0 ? -ab : 0.0;
        w.SALDO = saldo, w.SOLLSAL = saldo > 0 ? saldo : 0.0, w.HABENSAL = saldo < 0 ? -saldo : 0.0;
        w.SOLLZUG = sollzug, w.HABENZUG = habenzug;
        return w;
    }
};

// The standard values by name: AB ... HABENDIFF.
bool StandardwerteSetzen(const tStandardwerte& w, std::string_view name, double& wert) {
    // An unknown name returns false and leaves `wert` as it was. The differences keep their sign:
    // additions of 100 debit and 30 credit give SOLLDIFF 70 and HABENDIFF -70.
    if (name == "AB") wert = w.AB;
    else if (name == "SOLLAB") wert = w.SOLLAB;
    else if (name == "HABENAB") wert = w.HABENAB;
    else if (name == "SALDO") wert = w.SALDO;
    else if (name == "SOLLSAL") wert = w.SOLLSAL;
    else if (name == "HABENSAL") wert = w.HABENSAL;
    else if (name == "SOLLZUG" || name == "SZUG") wert = w.SOLLZUG;
    else if (name == "HABENZUG" || name == "HZUG") wert = w.HABENZUG;
    else if (name == "SOLLDIFF") wert = w.SOLLZUG - w.HABENZUG;
    else if (name == "HABENDIFF") wert = w.HABENZUG - w.SOLLZUG;
    else return false;
    return true;
}


// An account's values from the current columns or from a prior year's table.
tStandardwerte KontoStandardwerte(const tJahreszahlen& t, bool aktuell, std::int32_t konto, double faktor) {
    // The current year's sides are derived from the signed values; a prior year's table has
    // columns for the sides, which are read as stored.
    tStandardwerte w;
    if (aktuell) {
        w = tStandardwerte::AusSalden(JahreswertLesen(t, Jahresspalte::AB, konto), JahreswertLesen(t, Jahresspalte::SALDO, konto), JahreswertLesen(t, Jahresspalte::SOLLZUG, konto),
                                      JahreswertLesen(t, Jahresspalte::HABENZUG, konto));
    } else {
        w.AB = JahreswertLesen(t, Jahresspalte::AB, konto), w.SOLLAB = JahreswertLesen(t, Jahresspalte::SOLLAB, konto), w.HABENAB = JahreswertLesen(t, Jahresspalte::HABENAB, konto);
        w.SALDO = JahreswertLesen(t, Jahresspalte::SALDO, konto), w.SOLLSAL = JahreswertLesen(t, Jahresspalte::SOLLSAL, konto);
        w.HABENSAL = JahreswertLesen(t, Jahresspalte::HABENSAL, konto), w.SOLLZUG = JahreswertLesen(t, Jahresspalte::SOLLZUG, konto);
        w.HABENZUG = JahreswertLesen(t, Jahresspalte::HABENZUG, konto);
    }
    // The factor goes to all eight columns alike, so the sides still match the signed values after
    // a conversion.
    if (faktor != 1.0)
        for (double* x : {&w.AB, &w.SOLLAB, &w.HABENAB, &w.SALDO, &w.SOLLSAL, &w.HABENSAL, &w.SOLLZUG, &w.HABENZUG})
            *x *= faktor;
    return w;
}

// The prior year's table `jahreZurueck` years back; null when it cannot be had.
const tJahreszahlen* Vorjahrestabelle(std::int32_t jahreZurueck) {
    // The load's outcome is not looked at here; the lookup after it decides, so callers have to
    // test the pointer for null.
    const std::int32_t jahr = VorjahrZweistellig(jahreZurueck);
    JahreszahlenLaden(jahr, static_cast<std::uint8_t>(jahreZurueck), true);
    return Jahreszahlentabelle(jahr);
}

// Converts prior-year amounts by the front end's currency factor. The current year, and a run
// without a front end, keep their amounts unchanged.
double Vorjahresfaktor(std::int32_t jahreZurueck) {
    if (jahreZurueck == 0 || !Bildschirm) return 1.0;
    return Bildschirm->Waehrungsfaktor(static_cast<std::uint8_t>(VorjahrZweistellig(jahreZurueck)));
}

// A prior-year prefix at the start of the token: "V.", "V" + one or two digits + ".",
// or a two-digit year + "." before a letter. Its length, 0 when there is none.
std::size_t VorjahrAbtrennen(std::string_view t, std::int32_t& jahreZurueck) {
    // Set first, so that a return of 0 also means "current year" to callers.
    jahreZurueck = 0;
    if (t.size() >= 2 && t[0] == 'V') {
        std::size_t p = 1;
        // Reads at most two digits: "V12.SALDO" gives 12 and length 4, while "V123." fails at the
        // third digit and counts as no prefix.
        std::int32_t n = 0;
        while (p < t.size() && p <= 2 && IstZifferZeichen(t[p])) n = n * 10 + (t[p++] - '0');
        if (p < t.size() && t[p] == '.') {
            // No digit between 'V' and '.' means one year back: "V.SALDO" gives 1 and length 2.
            jahreZurueck = p == 1 ? 1 : n;
            return p + 1;
        }
        return 0;
    }
    // The letter after the point tells a year from a number: "22.SALDO" has a prefix, "22.50" has
    // none.
    if (t.size() >= 4 && IstZifferZeichen(t[0]) && IstZifferZeichen(t[1]) && t[2] == '.' && IstBuchstabe(t[3])) {
        const std::int32_t jahr = (t[0] - '0') * 10 + (t[1] - '0');
        // The remainder is kept between 0 and 99 across the turn of a century: with 03 as the
        // current year, "98." gives (3 - 98) % 100 = -95, plus 100 = 5 years back.
        jahreZurueck = ((VorjahrZweistellig(0) - jahr) % 100 + 100) % 100;
        return 3;
    }
    return 0;
}

// Per item-booking type: the additions of all current items of an account, or of one item.
void Typzugaenge(const tGegenstand& g, int typ, double& soll, double& haben, bool menge) {
    // Types count from 1, the arrays from 0. The amounts are added to `soll` and `haben`, so the
    // caller has to start them at 0; an item without a type table adds nothing.
    if (typ < 1 || !g.Typzugaenge) return;
    const auto i = static_cast<std::size_t>(typ - 1);
    soll += menge ? g.Typzugaenge->SollMenge[i] : g.Typzugaenge->SollWert[i];
    haben += menge ? g.Typzugaenge->HabenMenge[i] : g.Typzugaenge->HabenWert[i];
}

// The state of one walk over a variable text.
struct tAusdruckbau {
    // Members are filled by position in KontovariableBerechnen, so their order matters. `text` is
    // a reference and has to stay unchanged while the walk holds positions in it.
    tWertlauf& lauf;
    tWertzeile& zeile;
    // False means that names are read as account values; true picks the posting, item or position
    // of the line.
    bool mitGegenstand;
    const std::string& text;
    std::size_t pos = 0;
    // The arithmetic for the evaluator: operators and numbers are copied, value names are replaced
    // by their numbers.
    std::string ausdruck;
    bool menge = false;         // a quantity was used: print with three decimals
    bool keineTabelle = false;  // no value table: the no-data marker is printed
    // Set when a posting's VAT factor is missing; KontovariableBerechnen then returns false
    // without printing.
    bool fehlgeschlagen = false;
};

// Returns `p` itself on a separator, so callers deal with separators first; otherwise they would
// get an empty token and not move on.
std::size_t TokenEnde(const std::string& t, std::size_t p) {
    while (p < t.size() && !IstTrenner(t[p])) ++p;
    return p;
}

// The suffixes after a value name: " -+", " +-", " SH", " S", " H", " U", each followed
// by the end of the text or a separator; then "!" + letter.
void SuffixeNehmen(tAusdruckbau& b) {
    const std::string& t = b.text;
    // The end test tells a suffix from the start of a word or an operator: " S" is taken in "SALDO
    // S", but not in "AB SOLLAB".
    auto endetDort = [&](std::size_t p) { return p >= t.size() || IstTrenner(t[p]); };
    // Suffixes may follow one another in any order, up to six of them. The first blank that starts
    // none ends the loop and stays in the text for the caller.
    for (int runde = 0; runde < 6 && b.pos < t.size() && t[b.pos] == ' '; ++runde) {
        const std::string_view rest = std::string_view(t).substr(b.pos);
        tAusgabeflags& f = b.zeile.Flags;
        if (rest.starts_with(" -+") && endetDort(b.pos + 3)) f.MinusPlus = true, b.pos += 3;
        else if (rest.starts_with(" +-") && endetDort(b.pos + 3)) f.PlusMinus = true, b.pos += 3;
        else if (rest.starts_with(" SH") && endetDort(b.pos + 3)) f.SH = true, b.pos += 3;
        else if (rest.starts_with(" S") && endetDort(b.pos + 2)) f.Soll = true, b.pos += 2;
        else if (rest.starts_with(" H") && endetDort(b.pos + 2)) f.Haben = true, b.pos += 2;
        else if (rest.starts_with(" U") && endetDort(b.pos + 2)) f.Umrechnen = true, b.pos += 2;
        else break;
    }
    if (b.pos + 1 < t.size() && t[b.pos] == '!' && IstWortzeichen(t[b.pos + 1])) b.pos += 2;
}

// Appends the value of the name that stands at the walk's position and consumes it
// with its suffixes.
void WertEinsetzen(tAusdruckbau& b, std::size_t laenge, std::string_view name, double wert, int dezimalen) {
    // `laenge` is the length of the whole token with prefix and type letter, while `name` is the
    // bare name.
    b.zeile.Gefunden = true;
    if (name.find("MWST") != std::string_view::npos) MwstWechselPruefen(b.lauf);
    // Flags are cleared for each value, so in a formula the suffixes of the last value decide how
    // the result is printed.
    b.zeile.Flags = {};
    b.pos += laenge;
    SuffixeNehmen(b);
    b.ausdruck += ZahlImAusdruck(wert, dezimalen);
}

// Special constants and the period's days, in every context.
bool AllgemeinerWert(std::string_view name, double& wert, int& dezimalen) {
    // The names sit at 1 to 11 of the table. Five decimals keep VAT factors exact in the
    // expression.
    for (int i = 1; i <= 11; ++i)
        if (name == Sondersummennamen[i]) {
            wert = SondersummeWert(i);
            dezimalen = 5;
            return true;
        }
    if (name == "TAGE") {
        wert = ZeitraumTage();
        dezimalen = 0;
        return true;
    }
    return false;
}

// Reports a type letter the account does not have; callers carry on with 0 as the value.
void Typfehler(tAusdruckbau& b) {
    // The definitions pass expands a line once for a stand-in (account 1, an empty
    // item): whether the type letter belongs to the account is known in the output pass.
    if (b.lauf.Definitionslauf) return;
    Wertmeldung(1, std::string("Den Gegenstandsbuchungs-Typ bei \"") + b.zeile.Variable +
                       "\" gibt es bei diesem Konto nicht.");
    b.lauf.Formelfehler = true;
}

// Returns false only for a name it does not know. `dezimalen` is the precision of the number in
// the expression.
bool KontoWert(tAusdruckbau& b, std::string_view name, char typ, const tJahreszahlen& t, bool aktuell,
               double faktor, double& wert, int& dezimalen) {
    const std::int32_t konto = b.zeile.Konto;
    dezimalen = 2;
    // With a type letter the additions are summed over the account's current items instead of
    // being read from the year table.
    if (typ != 0 && InListe(name, Zugangsnamen)) {
        const int nr = GbtNummer(konto, typ);
        // The name itself is valid, so true is returned with 0; false would make the evaluator
        // complain about the name as well.
        if (nr == 0) {
            Typfehler(b);
            wert = 0.0;
            return true;
        }
        double soll = 0.0, haben = 0.0;
        for (const tGegenstand& g : AktuelleGegenstaende(konto)) Typzugaenge(g, nr, soll, haben, false);
        // Opening value and balance can be 0 here, because the names let in by Zugangsnamen read
        // additions only.
        return StandardwerteSetzen(tStandardwerte::AusSalden(0, 0, soll * faktor, haben * faktor), name, wert);
    }
    if (StandardwerteSetzen(KontoStandardwerte(t, aktuell, konto, faktor), name, wert)) return true;
    if (name == "EINBUCHV" || name == "EINBUCHR") {
        wert = 0.0;
        for (const tGegenstand& g : AktuelleGegenstaende(konto)) wert += name == "EINBUCHV" ? g.Afawert : g.Realwert;
        return true;
    }
    if (name == "BUDGET") {
        // An account index outside the table gives 0 instead of reading past the array.
        wert = KontoindexGueltig(konto) ? Konten.Budgets[static_cast<std::size_t>(konto)] * faktor : 0.0;
        return true;
    }
    dezimalen = 0;
    if (name == "BUDPROZ") wert = JahreswertLesen(t, Jahresspalte::BUDPROZ, konto);
    else if (name == "ANZBUCH")
        wert = KontoindexGueltig(konto) ? Konten.Buchungsanzahl[static_cast<std::size_t>(konto)] : 0;
    else if (name == "ANZGEG") wert = Gegenstandsanzahl(konto);
    else if (name == "KNZ") {
        // The account number as a value: "0123" gives 123. A number with anything but digits in
        // it, such as "100a", gives 0, because the whole text has to be consumed.
        const std::string nr = KontoNummer(konto);
        std::int64_t n = 0;
        auto [ende, fehler] = std::from_chars(nr.data(), nr.data() + nr.size(), n);
        wert = (fehler == std::errc() && ende == nr.data() + nr.size()) ? static_cast<double>(n) : 0.0;
    } else return false;
    return true;
}

// The caller makes sure that the line has a posting.
bool BuchungsWert(tAusdruckbau& b, std::string_view name, double& wert, int& dezimalen) {
    const DirGlied& d = *b.zeile.Buchung;
    dezimalen = 2;
    if (name == "BBETRAG") {
        wert = d.Betrag;
        return true;
    }
    if (name == "NBETRAG") {
        // Net amount from the gross amount, with the factor that applies to the posting's date and
        // VAT kind.
        wert = NettoAusBrutto(d.Rappenrundung, d.Betrag, MwstFaktor(d.Datum, d.Mwstart));
        // Has to be read straight after MwstFaktor. True is still returned, so the walk goes on to
        // its end and the failure is acted on there.
        if (MwstHilfen.MwstFaktorFehlt) b.fehlgeschlagen = true;
        return true;
    }
    return false;
}

// The caller makes sure that the line has an item.
bool GegenstandsWert(tAusdruckbau& b, std::string_view name, char typ, double& wert, int& dezimalen) {
    const tGegenstand& g = *b.zeile.Gegenstand;
    dezimalen = 2;
    if (name == "AFAJ" || name == "EINBUCHV" || name == "EINBUCHR") {
        wert = name == "AFAJ" ? g.Nutzungsdauer : name == "EINBUCHV" ? g.Afawert : g.Realwert;
        dezimalen = 0;
        return true;
    }
    // A leading 'M' asks for the quantity instead of the value: "MSALDO" becomes "SALDO" with
    // three decimals. "MWST" is a name of its own and is exempt.
    const bool mengen = name.size() > 1 && name[0] == 'M' && name != "MWST";
    const std::string_view n = mengen ? name.substr(1) : name;
    if (mengen) dezimalen = 3;
    if (n == "SOLLD") wert = mengen ? g.SollZeitmenge : g.SollZeitwert;
    else if (n == "HABEND") wert = mengen ? g.HabenZeitmenge : g.HabenZeitwert;
    else if (!mengen && (name == "DWERT" || name == "JDWERT")) {
        // The value is the distance between the sides, without a sign: 200 debit and 500 credit
        // give 300.
        wert = std::fabs(g.SollZeitwert - g.HabenZeitwert);
        if (name == "JDWERT") wert *= ZeitraumJahresanteil();
    } else if (!mengen && (name == "DMENGE" || name == "JDMENGE")) {
        // The quantity keeps a sign, seen from the item's side: 2 debit and 5 credit give -3 for
        // an item on the asset side and 3 otherwise.
        wert = g.AktivSeite ? g.SollZeitmenge - g.HabenZeitmenge : g.HabenZeitmenge - g.SollZeitmenge;
        if (name == "JDMENGE") wert *= ZeitraumJahresanteil();
        dezimalen = 3;
    } else {
        // Without a type letter the item's total additions are used; with one they are replaced by
        // those of that type.
        double soll = mengen ? g.SollZugangMenge : g.SollZugangWert;
        double haben = mengen ? g.HabenZugangMenge : g.HabenZugangWert;
        if (typ != 0 && InListe(n, Zugangsnamen)) {
            const int nr = GbtNummer(b.zeile.Konto, typ);
            // Reset before the call because Typzugaenge only adds. An unknown type leaves 0.
            soll = haben = 0.0;
            if (nr == 0) Typfehler(b);
            else Typzugaenge(g, nr, soll, haben, mengen);
        }
        const tStandardwerte w = tStandardwerte::AusSalden(mengen ? g.AnfangMenge : g.AnfangWert,
                                                            mengen ? g.Menge : g.Wert, soll, haben);
        return StandardwerteSetzen(w, n, wert);
    }
    return true;
}

// The first letter picks the side, 'S' for debit, and is cut off, so "SPOSWERT" and "HPOSWERT"
// share the branch "POSWERT". The caller makes sure that the line has a position.
bool PositionsWert(tAusdruckbau& b, std::string_view name, char typ, double& wert, int& dezimalen) {
    const tPositionsbezeichner& p = *b.zeile.Position;
    dezimalen = 2;
    const bool soll = name[0] == 'S';
    std::string_view n = name;
    if (name.size() > 1 && (name[0] == 'S' || name[0] == 'H')) n = name.substr(1);
    const double ab = soll ? p.SollAB : p.HabenAB;
    double zug = soll ? p.SollWert : p.HabenWert;
    double mengeZug = soll ? p.SollMenge : p.HabenMenge;
    // A matching type replaces the additions only, so POSWERT becomes the opening value plus the
    // additions of that type.
    if (typ != 0 && p.Typen && p.Typzuege) {
        for (std::size_t i = 0; i < 6; ++i)
            if (p.Typen->Buchstaben[i] == static_cast<std::uint8_t>(typ)) {
                zug = soll ? p.Typzuege->SollWert[i] : p.Typzuege->HabenWert[i];
                mengeZug = soll ? p.Typzuege->SollMenge[i] : p.Typzuege->HabenMenge[i];
            }
    }
    const double mengeAb = soll ? p.SollMengeAB : p.HabenMengeAB;
    if (n == "POSWERT" || n == "POSEB") wert = ab + zug;
    else if (n == "POSAB") wert = ab;
    else if (n == "POSZUG" || n == "PZ") wert = zug;
    else if (n == "POSPLAN") wert = soll ? p.SollPlan : p.HabenPlan;
    else if (n == "POSSAL") {
        // Only one side shows the balance: debit 100 + 50 against credit 0 + 200 gives d = -50, so
        // SPOSSAL is 0 and HPOSSAL is 50.
        const double d = (p.SollAB + p.SollWert) - (p.HabenAB + p.HabenWert);
        wert = soll ? std::max(d, 0.0) : std::max(-d, 0.0);
    } else {
        // The names left are quantities, hence three decimals.
        dezimalen = 3;
        if (n == "POSSTAB") wert = mengeAb;
        else if (n == "POSSTZUG" || n == "PSZ") wert = mengeZug;
        else if (n == "POSSTEB") wert = mengeAb + mengeZug;
        else return false;
    }
    return true;
}

// The sum line of a group of positions has no position of its own: its position values
// are known by name and print the sum record in their places. The definitions pass
// checks a position line without a position in the same way.
bool PositionsnameOhnePosition(std::string_view name, int& dezimalen) {
    if (std::find(std::begin(Positionsnamen), std::end(Positionsnamen), name) == std::end(Positionsnamen) ||
        name == "POSE")
        return false;
    // Quantities need three decimals, as in PositionsWert: SPOSSTEB contains "POSST", SPSZ ends in
    // "PSZ", while SPZ is an amount with two.
    const bool menge = name.find("POSST") != std::string_view::npos || name.ends_with("PSZ");
    dezimalen = menge ? 3 : 2;
    return true;
}

// "set:value name" at the walk's position, `laenge` characters with the prefix.
void KontowertBerechnen(tAusdruckbau& b, std::int32_t jahreZurueck, std::string_view token, std::size_t laenge) {
    // The caller passes a token that contains ':' and has already lost its year prefix.
    const std::size_t dp = token.find(':');
    const std::string name(token.substr(0, dp));
    const std::string wertname(token.substr(dp + 1));
    double wert = 0.0;
    if (!KontenmengenWertEinsetzen(b.lauf, name, wertname, jahreZurueck, wert)) {
        // unknown value name: left for the evaluator, which names it
        b.ausdruck.append(b.text, b.pos, laenge);
        b.pos += laenge;
        return;
    }
    b.zeile.Gefunden = true;
    b.zeile.Flags = {};
    b.pos += laenge;
    const std::string_view rest = std::string_view(b.text).substr(b.pos);
    auto endetDort = [&](std::size_t p) { return p >= b.text.size() || IstTrenner(b.text[p]); };
    // The side suffix is consumed here, ahead of SuffixeNehmen, so it sets no print flag but acts
    // on the number: a SALDO of -50 with " H" becomes 50. Names other than SALDO and AB keep their
    // sign.
    if ((rest.starts_with(" S") || rest.starts_with(" H")) && endetDort(b.pos + 2)) {
        if (rest[1] == 'H' && (wertname == "SALDO" || wertname == "AB")) wert = -wert;
        b.pos += 2;
    }
    SuffixeNehmen(b);
    b.ausdruck += ZahlImAusdruck(wert, 2);
}

// One value name (with prefix and "!c") at the walk's position.
void WertnameAuswerten(tAusdruckbau& b, std::size_t ende) {
    // Handles the whole token up to `ende`. On return the position has moved past it, or
    // `keineTabelle` is set, which ends the caller's loop.
    const std::string_view token = std::string_view(b.text).substr(b.pos, ende - b.pos);
    std::int32_t jahre = 0;
    const std::size_t praefix = VorjahrAbtrennen(token, jahre);
    std::string_view name = token.substr(praefix);
    if (name.find(':') != std::string_view::npos) {
        KontowertBerechnen(b, jahre, name, token.size());
        return;
    }
    char typ = 0;
    // "SZUG!a" is split into the name "SZUG" and the type 'a'. The length test keeps at least one
    // character for the name.
    if (name.size() > 2 && name[name.size() - 2] == '!') {
        typ = name.back();
        name.remove_suffix(2);
    }
    const bool konto = !b.mitGegenstand;
    double wert = 0.0;
    int dezimalen = 2;
    // Tried first, so these names work in every context and need no year table.
    bool gefunden = AllgemeinerWert(name, wert, dezimalen);
    if (!gefunden) {
        if (jahre != 0 && !konto) {
            Wertmeldung(0, std::string("Diese KALMOREN Version kann noch nicht auf Gegenstände der Vorjahre zugreifen."_cp));
            // The position has not moved, so this flag is what stops the walk.
            b.keineTabelle = true;
            return;
        }
        // An empty current table counts as "no data" for items and positions too, not only for
        // accounts.
        const tJahreszahlen* tabelle = jahre == 0 ? &Konten.Jahreswerte : Vorjahrestabelle(jahre);
        if (!tabelle || (jahre == 0 && Konten.Tabellenlaenge == 0)) {
            b.keineTabelle = true;
            return;
        }
        // The first context that applies decides alone: on a line with both a posting and an item,
        // only the posting's names are known.
        if (konto)
            gefunden = KontoWert(b, name, typ, *tabelle, jahre == 0, Vorjahresfaktor(jahre), wert, dezimalen);
        else if (b.zeile.Buchung)
            gefunden = BuchungsWert(b, name, wert, dezimalen);
        else if (b.zeile.Gegenstand)
            gefunden = GegenstandsWert(b, name, typ, wert, dezimalen);
        else if (b.zeile.Position)
            gefunden = PositionsWert(b, name, typ, wert, dezimalen);
        else if ((b.lauf.Summenzeile || b.lauf.Definitionslauf) && b.zeile.Zeilenart == tZeilenart::Position)
            gefunden = PositionsnameOhnePosition(name, dezimalen);
    }
    if (!gefunden) {
        // not a value name: left for the evaluator, which names it
        b.ausdruck.append(token);
        b.pos = ende;
        return;
    }
    // One quantity anywhere in the formula makes the whole result print with three decimals.
    if (dezimalen == 3) b.menge = true;
    WertEinsetzen(b, token.size(), name, wert, dezimalen);
}

// The whole text has to be a number with '.' as its decimal point; rest characters or an empty
// text give false.
bool Zahltext(const std::string& text, double& wert) {
    const std::string t = OhneRandblanks(text);
    if (t.empty()) return false;
    auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), wert);
    return fehler == std::errc() && ende == t.data() + t.size();
}

// The evaluator's message as a warning of the output pass.
void Formelmeldung(tWertlauf& lauf) {
    // Reads the global error text of the latest evaluation, so call it before the next one. The
    // definitions pass records the error but shows no message.
    if (Formeln.FormelFehlertext.empty()) return;
    lauf.Formelfehler = true;
    if (!lauf.Definitionslauf) Wertmeldung(1, Formeln.FormelFehlertext);
}

}  // namespace

bool WertnameSuchen(const tWertzeile& zeile, std::string_view name) {
    if (NameImText(zeile.Variable, name)) return true;
    // An item's quantities are its values with "M" before the name.
    const bool mvariante = zeile.Mvariante || zeile.Gegenstand != nullptr;
    return mvariante && NameImText(zeile.Variable, "M" + std::string(name));
}

// Returns false only for an unknown value name, which the caller then leaves to the evaluator. An
// unknown set is reported here and still returns true.
bool KontenmengenWertEinsetzen(const tWertlauf& lauf, const std::string& name, const std::string& wertname,
                               std::int32_t jahreZurueck, double& wert) {
    wert = 0.0;
    if (!InListe(wertname, Satzwertnamen)) return false;
    const std::string gross = InGrossbuchstabenMitUmlauten(name);
    std::string menge;
    // "Bank" is looked up as BANK, BANKKONTEN and BANKSKONTEN; the first hit wins. Only when no
    // set is found is the name tried as an account.
    for (const std::string& kandidat : {gross, gross + "KONTEN", gross + "SKONTEN"})
        if (KontenmengeNameVorhanden(kandidat)) {
            menge = kandidat;
            break;
        }
    const std::int32_t konto = menge.empty() ? KontoFinden(name) : 0;
    if (menge.empty() && konto <= 0) {
        Wertmeldung(1, "Die bei " + name + " angegebene Kontenmenge gibt es nicht.");
        wert = lauf.Definitionslauf ? 1.0 : 0.0;
        return true;
    }
    // The definitions pass needs no real amount. With 1 in its place, a formula that divides by
    // the value can still be evaluated.
    if (lauf.Definitionslauf) {
        wert = 1.0;
        return true;
    }
    if (jahreZurueck == 0) {
        // The current year is summed at every use: balances change with every sheet,
        // posting and period, and a cached sum would go stale.
        tStandardwerte summe;
        if (konto > 0) {
            summe = KontoStandardwerte(Konten.Jahreswerte, true, konto, 1.0);
        } else {
            const Longset& mitglieder = KontenmengeLongset(menge);
            // Accounts count from 1, and the smaller of the two lengths keeps the loop inside both
            // the chart and the value table.
            const std::int32_t n = std::min(Konten.Kontenanzahl, Konten.Tabellenlaenge);
            for (std::int32_t i = 1; i <= n; ++i)
                if (LongsetEnthaelt(i, mitglieder)) summe.Addieren(KontoStandardwerte(Konten.Jahreswerte, true, i, 1.0));
        }
        return StandardwerteSetzen(summe, wertname, wert);
    }
    const double faktor = Vorjahresfaktor(jahreZurueck);
    if (konto > 0) {
        const tJahreszahlen* t = Vorjahrestabelle(jahreZurueck);
        // A year that cannot be had counts as zero throughout, and the name still counts as known.
        if (!t) return StandardwerteSetzen({}, wertname, wert);
        return StandardwerteSetzen(KontoStandardwerte(*t, false, konto, faktor), wertname, wert);
    }
    // All years from the last one back to the wanted one are loaded before the set's sums are
    // asked for: three years back loads 1, 2 and 3.
    for (std::int32_t k = 1; k <= jahreZurueck; ++k) Vorjahrestabelle(k);
    const tKontovariablen* s = KontenmengeKontovariablen(jahreZurueck, menge, false);
    tStandardwerte w;
    // Without sums for the set the values stay 0. The array follows the order of the fields in
    // tStandardwerte.
    if (s) {
        const auto& x = s->Werte;
        w.AB = x[0] * faktor, w.SOLLAB = x[1] * faktor, w.HABENAB = x[2] * faktor, w.SALDO = x[3] * faktor;
        w.SOLLSAL = x[4] * faktor, w.HABENSAL = x[5] * faktor, w.SOLLZUG = x[6] * faktor, w.HABENZUG = x[7] * faktor;
    }
    return StandardwerteSetzen(w, wertname, wert);
}

double KontenmengenWertBerechnen(tWertlauf& lauf, std::string text) {
    // Blanks go, except before an S or H suffix; a '.' before no letter is a thousands mark.
    std::string t;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char n = i + 1 < text.size() ? text[i + 1] : '\0';
        const char nn = i + 2 < text.size() ? text[i + 2] : '\0';
        // "Bank:SALDO H + 1.250,50" becomes "Bank:SALDO H+1250.50": the blank before H stays
        // because no letter follows the H, the thousands point goes and the comma turns into a
        // point. The point in "V2.Bank" stays, as a letter follows it.
        if (c == ' ' && !((n == 'S' || n == 'H') && !IstBuchstabe(nn))) continue;
        if (c == '.' && !IstBuchstabe(n)) continue;
        t += c == ',' ? '.' : c;
    }
    // Has to come after the clean-up, which would drop the decimal point of an inserted number.
    SummenverweiseErsetzen(lauf, t);
    std::string ergebnis;
    for (std::size_t p = 0; p < t.size();) {
        if (IstTrenner(t[p])) {
            if (t[p] != ' ') ergebnis += t[p];
            ++p;
            continue;
        }
        const std::size_t ende = TokenEnde(t, p);
        const std::string token = t.substr(p, ende - p);
        p = ende;
        bool sonder = false;
        for (int i = 1; i <= 11; ++i)
            if (token == Sondersummennamen[i]) {
                if (token == "VMWST" || token == "HMWST") MwstWechselPruefen(lauf);
                // Five decimals for every constant: a VAT factor such as 1.077 must not lose its last digit.
                ergebnis += ZahlImAusdruck(SondersummeWert(i), 5);
                sonder = true;
            }
        if (sonder) continue;
        // Without ':' the token is a plain number or an unknown name; either way the evaluator
        // gets it unchanged.
        const std::size_t dp = token.find(':');
        if (dp == std::string::npos) {
            ergebnis += token;
            continue;
        }
        std::int32_t jahre = 0;
        const std::size_t praefix = VorjahrAbtrennen(token, jahre);
        // For "V2.Bank:SALDO" the prefix is 3 long and ':' is at 7, so the name is the 4
        // characters "Bank".
        const std::string name = token.substr(praefix, dp - praefix);
        const std::string wertname = token.substr(dp + 1);
        bool haben = false;
        // TokenEnde stopped at the blank, so the suffix is taken here. " H" turns the sign of the
        // value, " S" is merely consumed.
        if (p + 1 < t.size() && t[p] == ' ' && (t[p + 1] == 'S' || t[p + 1] == 'H')) {
            haben = t[p + 1] == 'H';
            p += 2;
        }
        double wert = 0.0;
        if (!KontenmengenWertEinsetzen(lauf, name, wertname, jahre, wert)) {
            ergebnis += token;
            continue;
        }
        ergebnis += ZahlImAusdruck(haben ? -wert : wert, 2);
    }
    const double wert = RechenausdruckAuswerten(ergebnis, false);
    Formelmeldung(lauf);
    return wert;
}

// Returns false only when a posting's VAT factor is missing. True does not mean that something was
// printed: zeile.Gefunden tells whether the variable belonged here.
bool KontovariableBerechnen(tWertlauf& lauf, tWertzeile& zeile, bool mitGegenstand) {
    const bool bilanz = WertnameSuchen(zeile, "SALDO") || WertnameSuchen(zeile, "AB");
    const bool kontonamen = EinerDerNamen(zeile, Kontonamen);
    // Leaves early when the variable holds no name that fits the context, before any message or
    // print. Posting lines skip this test, as their names are in none of the lists.
    if (zeile.Zeilenart != tZeilenart::Buchung && !bilanz && !kontonamen) {
        if (!mitGegenstand && !EinerDerNamen(zeile, Zaehlnamen)) return true;
        if (mitGegenstand && !EinerDerNamen(zeile, Gegenstandsnamen) && !EinerDerNamen(zeile, Positionsnamen))
            return true;
    }
    zeile.Flags = {};
    std::string text = PlatzhalterErsetzen(zeile.Variable, 0, 0);
    SummenverweiseErsetzen(lauf, text);

    tAusdruckbau b{lauf, zeile, mitGegenstand, text, 0, {}, false, false, false};
    // Each round moves the position on or sets `keineTabelle`, so the loop ends.
    while (b.pos < text.size() && !b.keineTabelle) {
        const char c = text[b.pos];
        if (IstTrenner(c)) {
            b.ausdruck += c;
            ++b.pos;
            continue;
        }
        const std::size_t ende = TokenEnde(text, b.pos);
        const std::string_view token = std::string_view(text).substr(b.pos, ende - b.pos);
        std::int32_t jahre = 0;
        // Numbers are copied character by character, with ',' as '.'. Two tokens may start with a
        // digit and still be names: a year prefix as in "22.SALDO", and an account number before
        // ':' as in "1000:SALDO".
        const bool zahl = IstZifferZeichen(c) || c == '.' || c == ',';
        if (zahl && VorjahrAbtrennen(token, jahre) == 0 && token.find(':') == std::string_view::npos) {
            b.ausdruck += c == ',' ? '.' : c;
            ++b.pos;
            continue;
        }
        WertnameAuswerten(b, ende);
    }
    if (b.fehlgeschlagen) return false;
    // One value without a table spoils the whole formula, so the no-data marker is printed instead
    // of a partial result.
    if (b.keineTabelle) {
        zeile.OhneWertetabelle = true;
        zeile.Gefunden = true;
        BetragAusgeben(lauf, zeile, Keinedaten, false, 2);
        return true;
    }
    // No value name was recognised: nothing is evaluated or printed, and the caller sees that
    // Gefunden is still false.
    if (!zeile.Gefunden) return true;

    const std::string ergebnis = FormelAufloesen(b.ausdruck);
    // Remembered so that the general message below does not follow the evaluator's own one.
    const bool gemeldet = !Formeln.FormelFehlertext.empty() && !lauf.Definitionslauf;
    Formelmeldung(lauf);
    double wert = 0.0;
    // A division by zero prints 0 instead of leaving the bracket without a value.
    if (Formeln.FormelDivisionDurchNull) {
        BetragAusgeben(lauf, zeile, 0.0, bilanz, b.menge ? 3 : 2);
    } else if (!b.ausdruck.empty() && Zahltext(ergebnis, wert)) {
        BetragAusgeben(lauf, zeile, wert, bilanz, b.menge ? 3 : 2);
    } else if (!gemeldet) {
        Wertmeldung(1, "Fehler in Berechnung bei " + zeile.Variable);
    }
    return true;
}

void FormelVariableAuswerten(tWertlauf& lauf, tWertzeile& zeile) {
    zeile.Gefunden = true;
    // Counted before the evaluation and kept in `k`, so the amount goes to the column total of its
    // own place in the line.
    const std::int32_t k = ++zeile.Betragszaehler;
    zeile.Flags = {};
    std::string text = zeile.Variable;
    // The suffixes have to go before the evaluation, where '+' and '-' would be read as operators.
    // Each occurrence is removed, wherever it stands in the text.
    for (auto [suffix, flag] : {std::pair<std::string_view, bool tAusgabeflags::*>{" SH", &tAusgabeflags::SH},
                                {" +-", &tAusgabeflags::PlusMinus},
                                {" -+", &tAusgabeflags::MinusPlus}}) {
        for (std::size_t p; (p = text.find(suffix)) != std::string::npos;) {
            text.erase(p, suffix.size());
            zeile.Flags.*flag = true;
        }
    }
    // A reference to a factor is printed with five decimals, an amount with two.
    const int dezimalen = FaktorVerwiesen(text) ? 5 : 2;
    // The text is passed as a copy, so NurSummenverweis below still sees it with its references in
    // place.
    const double wert = KontenmengenWertBerechnen(lauf, text);
    const tDruckergebnis e = BetragDrucken(lauf, zeile, wert, true, dezimalen);
    // A sum shown with its sign is still a sum: the column totals take it no more than
    // the same sum shown without a suffix.
    if (e.Gedruckt && e.Gezaehlt && !NurSummenverweis(text))
        SpaltensummeAddieren(lauf, k, BetragAbrunden(e.Wert));
}

}  // namespace km
