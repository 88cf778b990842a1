/*
 * Stores item bookings per account and folds them into current items. GegenstandsbuchungAnlegen
 * checks a booking, packs it and appends it to its account's list; GegenstandAktuellInDenHeap
 * merges such bookings by base name into one running item with totals, dates and depreciation
 * data. The data lives in the global Gegenstandsdaten, in columns indexed by account number that
 * grow on first write. The catalogue of item definitions must be filled before bookings are
 * created, since accounts with a fixed list are checked against it, and the period must be set
 * before items are merged, since values are weighted by the days left in it.
 */
#include "accounts/items/items.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/text/amounts.h"
#include "accounts/chart/account_tables.h"
#include "accounts/journal/journal.h"
#include "accounts/year/periods.h"
#include "accounts/positions/positions.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"
#include "base/logic/longset.h"
#include "base/files/output_files.h"

namespace km {

namespace {

constexpr std::size_t MaxNamenlaenge = 255;
// Tolerance for quantities and amounts: 0.0004 counts as zero and 0.9997 as one, so rounding left
// over from sums does not change which case applies.
constexpr double Mengengrenze = 0.0005;

const tGegenstandsbuchungsliste LeereBuchungen;
const std::list<tGegenstand> LeereAktuelle;
const std::vector<tGegenstandsdefinition> LeereDefinitionen;

bool KontoImBereich(std::int32_t konto) {
    return KontoindexGueltig(konto);
}

std::string Zahl(std::uint8_t stellen, double wert) {
    std::string s;
    ZahlFormatieren(s, 0, stellen, wert);
    return s;
}

// A percentage as given (12.5 stays 12.5, 25 stays 25), not rounded to a fixed width.
std::string ZahlKurz(double wert) {
    char puffer[32];
    auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, wert);
    if (fehler != std::errc{}) return Zahl(2, wert);
    return std::string(puffer, ende);
}

template <typename T>
T& Spalte(std::vector<T>& spalte, std::int32_t konto) {
    // Write access: the column grows to reach the account, which makes earlier references into the
    // same column invalid. A negative number lands on entry 0, so callers have to check the
    // account where that matters.
    if (konto < 0) konto = 0;
    if (static_cast<std::size_t>(konto) >= spalte.size()) spalte.resize(static_cast<std::size_t>(konto) + 1);
    return spalte[static_cast<std::size_t>(konto)];
}

template <typename T>
const T* SpalteLesen(const std::vector<T>& spalte, std::int32_t konto) {
    if (konto < 0 || static_cast<std::size_t>(konto) >= spalte.size()) return nullptr;
    return &spalte[static_cast<std::size_t>(konto)];
}

bool InMenge(int menge, std::int32_t konto) {
    return KontoImBereich(konto) && KontoInMenge(konto, menge);
}

// Names are compared in capitals when the firm asks for it, otherwise exactly.
std::string Vergleichsform(const std::string& name) {
    return Daten.GegIgnoriereGrossKlein ? InGrossbuchstabenMitUmlauten(name) : name;
}

bool NamenGleich(const std::string& a, const std::string& b) {
    return Vergleichsform(a) == Vergleichsform(b);
}

bool IstEins(double x) {
    return std::fabs(std::fabs(x) - 1.0) < Mengengrenze;
}

// Position of the blank that starts the position part, or npos.
std::size_t PositionsteilAnfang(const std::string& n) {
    if (n.size() < 3) return std::string::npos;
    // The sign needs at least one character after it, hence the i + 2. With x as a position sign,
    // "Pkw x12" gives 3, while "Pkw x" gives npos. The cast keeps bytes above 127 from becoming
    // negative indexes.
    for (std::size_t i = 0; i + 2 < n.size(); ++i)
        if (n[i] == ' ' && Positionen.IstPositionszeichen[static_cast<unsigned char>(n[i + 1])]) return i;
    return std::string::npos;
}

using tFolgeschluessel = tAktuelleGegenstaende::tFolgeschluessel;
using tListenstelle = std::list<tGegenstand>::iterator;

tFolgeschluessel Folgeschluessel(std::int32_t konto, const tGegenstand& g) {
    // Accounts outside DATUMSLISTENKONTEN get date 0, so that names alone decide their order.
    // Capitals are used here even when the firm compares names exactly, so case does not affect
    // the sorting.
    tDatumscode datum = InMenge(Menge::DATUMSLISTENKONTEN, konto) ? g.Datum : 0;
    return {datum, InGrossbuchstabenMitUmlauten(g.Name)};
}

// Enters a new item before the first item whose key follows its key.
tListenstelle FolgeEinfuegen(tAktuelleGegenstaende& akt, tGegenstand&& c, tFolgeschluessel schluessel) {
    // NachFolge is keyed by the highest key seen up to each item, so its order is the list order
    // even where a merged item no longer fits its place. With keys 3, 5, 4 the maxima are 3, 5, 5;
    // a new key 4 goes before the 5, and a new key 5 goes to the end.
    auto nach = akt.NachFolge.upper_bound(schluessel);
    auto ziel = nach == akt.NachFolge.end() ? akt.Liste.end() : nach->second;
    auto it = akt.Liste.insert(ziel, std::move(c));
    // Every item before it has a prefix maximum of at most its key, so its own prefix
    // maximum is its key, and it is the last of the items with that maximum.
    auto eintrag = akt.NachFolge.emplace_hint(nach, schluessel, it);
    // The key is moved only now, after emplace_hint has copied it. Folge is keyed by the node's
    // address, which a std::list keeps for as long as the item exists.
    akt.Folge[&*it] = {std::move(schluessel), eintrag};
    return it;
}

// After a merge changed an item's key: the prefix maxima from that item on, as far as
// they change (usually the item alone).
void FolgeNachfuehren(tAktuelleGegenstaende& akt, tListenstelle it, tFolgeschluessel schluessel) {
    auto& eigen = akt.Folge.at(&*it);
    if (eigen.Schluessel == schluessel) return;
    eigen.Schluessel = std::move(schluessel);
    const tFolgeschluessel* vorher = nullptr;
    if (it != akt.Liste.begin()) vorher = &akt.Folge.at(&*std::prev(it)).Eintrag->first;
    std::vector<std::pair<tListenstelle, tFolgeschluessel>> neu;
    for (auto x = it; x != akt.Liste.end(); ++x) {
        const auto& f = akt.Folge.at(&*x);
        tFolgeschluessel max = (vorher && f.Schluessel < *vorher) ? *vorher : f.Schluessel;
        // Each maximum depends on the one before it and the item's own key, so after the first
        // unchanged one the rest stand as well. With keys 10, 20, 30 and the 20 lowered to 5, the
        // second maximum becomes 10, the third stays 30 and the loop ends.
        if (max == f.Eintrag->first) break;
        neu.emplace_back(x, std::move(max));
        vorher = &neu.back().second;
    }
    if (neu.empty()) return;
    for (const auto& [x, max] : neu) akt.NachFolge.erase(akt.Folge.at(&*x).Eintrag);
    // From the back: each goes right before its list successor, which is in place already.
    for (auto i = neu.rbegin(); i != neu.rend(); ++i) {
        auto nachfolger = std::next(i->first);
        auto hinweis =
            nachfolger == akt.Liste.end() ? akt.NachFolge.end() : akt.Folge.at(&*nachfolger).Eintrag;
        // Among equal maxima the hint decides the place, which keeps the entries in list order; an
        // insertion without it would put the item behind all its equals.
        akt.Folge.at(&*i->first).Eintrag = akt.NachFolge.emplace_hint(hinweis, i->second, i->first);
    }
}

void TypzugangBuchen(std::int32_t konto, tGegenstand& c, const tGegenstandsbuchung& g, bool soll) {
    if (g.Typbuchstabe == 0) return;
    int t = GbtNummer(konto, g.Typbuchstabe);
    if (t == 0) return;
    tGBTzug& z = c.Typzugaenge.Anlegen();
    auto i = static_cast<std::size_t>(t - 1);
    if (soll) {
        z.SollWert[i] += std::fabs(g.Wert);
        z.SollMenge[i] += std::fabs(g.Menge());
    } else {
        z.HabenWert[i] += std::fabs(g.Wert);
        z.HabenMenge[i] += std::fabs(g.Menge());
    }
}

std::string Begrenzt(std::string s) {
    if (s.size() > MaxNamenlaenge) s.resize(MaxNamenlaenge);
    return s;
}

}  // namespace

void GegenstaendeInitialisieren() {
    Gegenstandsdaten = tGegenstandsdaten{};
}

// the record's size is what an account of a hundred thousand item bookings pays a booking
static_assert(sizeof(void*) != 8 || sizeof(tGegenstandsbuchung) == 32);

double tGegenstandsbuchung::Wertlesen(std::uint8_t ablage, int i) const {
    // Without stored numbers the form alone gives the value. Otherwise both doubles lie directly
    // before the length byte that name_ points to, at -16 and -8; memcpy reads them because the
    // pool's bytes need not be aligned for a double.
    if (!werte_) return ablage == WieWert ? Wert : 0.0;
    double w;
    std::memcpy(&w, name_ - 16 + 8 * i, sizeof w);
    return w;
}

double tGegenstandsbuchung::Menge() const {
    // Codes below MengeGespeichert index the table directly, so its order must match PlusNull,
    // MinusNull, PlusEins, MinusEins.
    static constexpr double Haeufige[] = {0.0, -0.0, 1.0, -1.0};
    if (menge_ < MengeGespeichert) return Haeufige[menge_];
    double m;
    std::memcpy(&m, name_ - (werte_ ? 24 : 8), sizeof m);
    return m;
}

void tGegenstandsbuchungsliste::Anhaengen(tGegenstandsbuchung g, double menge, std::string_view name,
                                          double afawert, double realwert) {
    using A = tGegenstandsbuchung;
    // only a number whose bits another form gives back exactly is left out (0 and -0
    // differ in their bits)
    const auto gleich = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    // Returns false when the value needs its own eight bytes. Equality with Wert is refused for
    // zeros, since -0 equals 0 under == and its sign would be lost.
    const auto ablage = [&](double w, std::uint8_t& bits) {
        if (gleich(w, 0.0))
            bits = A::Null;
        else if (w == g.Wert && w != 0.0)
            bits = A::WieWert;
        else
            return false;
        return true;
    };
    std::uint8_t afa = A::Null, real = A::Null;
    // One value without a short form makes both be stored. The forms are not read then, so it does
    // not matter that && skips the second call.
    const bool werte = !(ablage(afawert, afa) && ablage(realwert, real));
    g.afawert_ = afa;
    g.realwert_ = real;
    g.werte_ = werte;
    g.menge_ = gleich(menge, 0.0)    ? A::PlusNull
               : gleich(menge, -0.0) ? A::MinusNull
               : gleich(menge, 1.0)  ? A::PlusEins
               : gleich(menge, -1.0) ? A::MinusEins
                                     : A::MengeGespeichert;
    const bool mengeSpeichern = g.menge_ == A::MengeGespeichert;
    const std::size_t laenge = std::min(name.size(), MaxNamenlaenge);
    // The block holds the optional quantity, the optional pair of values, the length byte and the
    // name. "Pkw" with quantity 1, Wert 500, afawert 500 and realwert 0 takes 4 bytes; with
    // quantity 2.5 it takes 12, and with afawert 400 as well 28.
    char* p = namen_.Platz((mengeSpeichern ? 8 : 0) + (werte ? 16 : 0) + 1 + laenge);
    if (mengeSpeichern) {
        std::memcpy(p, &menge, 8);
        p += 8;
    }
    if (werte) {
        std::memcpy(p, &afawert, 8);
        std::memcpy(p + 8, &realwert, 8);
        p += 16;
    }
    p[0] = static_cast<char>(static_cast<unsigned char>(laenge));
    if (laenge > 0) std::memcpy(p + 1, name.data(), laenge);
    // Points at the length byte, not at the start of the block, because Wertlesen and Menge count
    // backwards from it.
    g.name_ = p;
    liste_.push_back(std::move(g));
}

void tGegenstandsbuchungsliste::clear() {
    // Records point into namen_, so both are emptied together. A record copied out earlier loses
    // its name and stored numbers here.
    liste_.clear();
    namen_.clear();
}

const tGegenstandsbuchungsliste& Gegenstandsbuchungen(std::int32_t konto) {
    const auto* s = SpalteLesen(Gegenstandsdaten.Gegenstandsbuchungen, konto);
    return s ? *s : LeereBuchungen;
}

const std::list<tGegenstand>& AktuelleGegenstaende(std::int32_t konto) {
    const auto* s = SpalteLesen(Gegenstandsdaten.AktuelleGegenstaende, konto);
    return s ? s->Liste : LeereAktuelle;
}

std::int32_t Gegenstandsanzahl(std::int32_t konto) {
    const auto* s = SpalteLesen(Gegenstandsdaten.Gegenstandsanzahl, konto);
    return s ? *s : 0;
}

std::uint8_t Gegenstandsnamenbreite(std::int32_t konto) {
    const auto* s = SpalteLesen(Gegenstandsdaten.Gegenstandsnamenbreite, konto);
    return s ? *s : 0;
}

const std::vector<tGegenstandsdefinition>& Gegenstandsdefinitionen(std::int32_t konto) {
    const auto* s = SpalteLesen(Gegenstandsdaten.Gegenstandsdefinitionen, konto);
    return s ? *s : LeereDefinitionen;
}

void GegenstandsdefinitionAnhaengen(std::int32_t konto, const std::string& text) {
    if (!KontoImBereich(konto)) return;
    auto& liste = Spalte(Gegenstandsdaten.Gegenstandsdefinitionen, konto);
    liste.push_back({false, Begrenzt(text)});
    const std::string& t = liste.back().Text;
    // Indexed by the first word in capitals, whatever the firm's rule on case: "Pkw Lieferwagen
    // rot" goes under PKW. The index stores positions in the list, so entries may be appended but
    // not removed or reordered singly.
    Spalte(Gegenstandsdaten.Definitionsindex, konto)
        .emplace(InGrossbuchstabenMitUmlauten(t.substr(0, t.find(' '))), liste.size() - 1);
}

void AktuelleGegenstaendeFreigeben(std::int32_t konto) {
    auto& d = Gegenstandsdaten;
    if (konto < 0) return;
    // Sizes are checked instead of using Spalte, so that freeing does not grow a column. Count and
    // width are reset with the items, because GegenstandAktuellInDenHeap only counts up and
    // widens.
    if (static_cast<std::size_t>(konto) < d.AktuelleGegenstaende.size())
        d.AktuelleGegenstaende[static_cast<std::size_t>(konto)].Leeren();
    if (static_cast<std::size_t>(konto) < d.Gegenstandsanzahl.size())
        d.Gegenstandsanzahl[static_cast<std::size_t>(konto)] = 0;
    if (static_cast<std::size_t>(konto) < d.Gegenstandsnamenbreite.size())
        d.Gegenstandsnamenbreite[static_cast<std::size_t>(konto)] = 0;
}

void KontoGegenstaendeFreigeben(std::int32_t konto, tGegenstandskette kette) {
    auto& d = Gegenstandsdaten;
    if (konto < 0) return;
    if (kette == tGegenstandskette::Aktuelle) {
        AktuelleGegenstaendeFreigeben(konto);
        return;
    }
    if (static_cast<std::size_t>(konto) < d.Gegenstandsbuchungen.size())
        d.Gegenstandsbuchungen[static_cast<std::size_t>(konto)].clear();
}

void AlleKontoGegenstaendeFreigeben(tGegenstandskette kette) {
    auto& d = Gegenstandsdaten;
    if (kette == tGegenstandskette::Buchungen) {
        d.Gegenstandsbuchungen.clear();
        return;
    }
    d.AktuelleGegenstaende.clear();
    d.Gegenstandsanzahl.clear();
    d.Gegenstandsnamenbreite.clear();
}

void AlleGegenstaendeFreigeben() {
    AlleKontoGegenstaendeFreigeben(tGegenstandskette::Buchungen);
    AlleKontoGegenstaendeFreigeben(tGegenstandskette::Aktuelle);
}

void GegenstandsdefinitionenFreigeben() {
    Gegenstandsdaten.Gegenstandsdefinitionen.clear();
    Gegenstandsdaten.Definitionsindex.clear();
}

// ---------------------------------------------------------------------------
// Item text helpers

std::string TextVorPosition(const std::string& Name) {
    std::size_t p = PositionsteilAnfang(Name);
    return p == std::string::npos ? Name : Name.substr(0, p);
}

std::string PositionsteilAbtrennen(const std::string& Name) {
    std::size_t p = PositionsteilAnfang(Name);
    if (p == std::string::npos) return {};
    return Name.substr(p + 1, 199);
}

void GegenstandMengeAbtrennen(std::string& Text, std::string& Mengentext, double& Menge, bool Melden) {
    Mengentext.clear();
    Menge = 1.0;
    // At most one blank is removed at each end, and only a first word beginning with a digit
    // counts as a quantity. "3 Regale" gives 3 and "Regale"; "2CV" has no blank and keeps quantity
    // 1.
    if (!Text.empty() && Text.back() == ' ') Text.pop_back();
    if (!Text.empty() && Text.front() == ' ') Text.erase(0, 1);
    std::size_t blank = Text.find(' ');
    if (blank == std::string::npos || Text.empty() || !IstZiffer(Text.front())) return;
    Mengentext = Text.substr(0, blank);
    Text.erase(0, blank + 1);
    double wert = 0.0;
    if (!KommazahlLesen(Mengentext, wert)) {
        Menge = 1.0;
        if (Melden) FehlerMelden(1, std::string("Anzahl beim Gegenstandsbezeichner nicht OK"_cp));
        return;
    }
    Menge = wert;
}

void AfaInfoAbtrennen(std::string& Text, std::string& Info) {
    Info.clear();
    std::size_t p = Text.find('@');
    if (p == std::string::npos) return;
    // The part ends at a blank or colon, which is removed with it: "PC @L3 Archiv" becomes "PC
    // Archiv" with Info "@L3". At the end of the text, the blank before the @ goes instead.
    std::size_t q = Text.find_first_of(" :", p + 1);
    if (q != std::string::npos) {
        Info = Text.substr(p, q - p);
        Text.erase(p, q - p + 1);
    } else {
        Info = Text.substr(p);
        Text.erase(p);
        if (!Text.empty() && Text.back() == ' ') Text.pop_back();
    }
}

bool AfaInfoAuswerten(const std::string& Info, char& Buchstabe, std::uint8_t& Jahre) {
    Buchstabe = 0;
    Jahre = 0;
    if (Info.empty()) return false;
    auto istBuchstabe = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto istZiffer = [](char c) { return c >= '0' && c <= '9'; };
    auto jahreLesen = [&](std::size_t von, std::size_t bis, int& j) {
        // Three digits at most keep the number small enough for int; the check below then admits 1
        // to 255, the range of the year byte, so 256 fails.
        if (bis <= von || bis - von > 3) return false;
        j = 0;
        for (std::size_t i = von; i < bis; ++i) {
            if (!istZiffer(Info[i])) return false;
            j = j * 10 + (Info[i] - '0');
        }
        return j >= 1 && j <= 255;
    };
    bool ok = false;
    char b = 0;
    int j = 0;
    // Accepted are a letter of either case before the years, or a capital after them, with L when
    // there is none: "@d5" gives D and 5, "@5D" the same, "@5" gives L and 5, and "@5d" fails.
    if (Info.size() >= 2 && Info[0] == '@') {
        if (istBuchstabe(Info[1])) {
            b = static_cast<char>(Info[1] >= 'a' ? Info[1] - 32 : Info[1]);
            ok = jahreLesen(2, Info.size(), j);
        } else {
            std::size_t ende = Info.size();
            b = 'L';
            if (Info.back() >= 'A' && Info.back() <= 'Z') {
                b = Info.back();
                --ende;
            }
            ok = jahreLesen(1, ende, j);
        }
    }
    if (!ok) {
        FehlerMelden(1, std::string("Afa-Information "_cp) + Info +
                            std::string(" konnte nicht ausgewertet werden."_cp));
        return false;
    }
    Buchstabe = b;
    Jahre = static_cast<std::uint8_t>(j);
    return true;
}

// Writes the letter-first form that AfaInfoAuswerten reads back; information given as "@5" comes
// out as "@L5".
std::string AfaInfoText(const tGegenstand& g) {
    if (g.Afatyp == 0) return {};
    return std::string("@") + g.Afatyp + std::to_string(g.Nutzungsdauer);
}

std::string AfaInfoText(const tGegenstandsbuchung& g) {
    if (g.Afatyp == 0) return {};
    return std::string("@") + g.Afatyp + std::to_string(g.Nutzungsdauer);
}

void AfaTypBeschreibung(std::string& Text, char Buchstabe) {
    Text.clear();
    char x = Buchstabe == 0 ? 'L' : Buchstabe;
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (x < 'A' || x > 'Z') return;
    const tAfatyp& t = Gegenstandsdaten.Afatypen[static_cast<std::size_t>(x - 'A')];
    std::string s(1, x);
    switch (t.Art) {
        case 1:
            if (t.Multiplikator == 0.0)
                s += std::string(" = lineare Afa"_cp);
            else
                s += std::string(" = (geometrisch-)degressive Afa mit Multiplikator "_cp) +
                     Zahl(1, t.Multiplikator) + ", maximal " + ZahlKurz(t.Maximal) + "%";
            break;
        case 2:
            s += std::string(" = arithmetisch-degressive (digitale) Afa"_cp);
            break;
        case 3:
            s += std::string(" = arithmetisch-progressive Afa"_cp);
            break;
        default:
            // Text is assigned only at the end, so an unknown type leaves it empty.
            return;
    }
    if (t.Restwert > 0.0)
        s += "; Restwert " + Zahl(3, t.Restwert);
    else if (t.Restmenge > 0.0)
        s += "; Restmenge " + Zahl(3, t.Restmenge);
    s += "; Monatsrundung " + std::to_string(t.Monatsrundung);
    Text = s;
}

int GbtNummer(std::int32_t Konto, char Buchstabe) {
    // Letter 0 stands for no type and is turned away before the search, where it could match an
    // empty slot. Results run from 1 to 6, so 0 is free for not found.
    if (!KontoImBereich(Konto) || Buchstabe == 0) return 0;
    const tKontoGBT* typen = Konten.Buchungstypen[static_cast<std::size_t>(Konto)].get();
    if (!typen) return 0;
    for (int i = 0; i < 6; ++i)
        if (typen->Buchstaben[static_cast<std::size_t>(i)] == static_cast<std::uint8_t>(Buchstabe))
            return i + 1;
    return 0;
}

void AutoafaPositionenSammeln(std::string& Ergebnis, const std::string& Buchungstext, std::int32_t Konto) {
    // Results follow the order of the signs, not of the text, and just the first place of each
    // sign is used. They are appended to Ergebnis, each with a leading blank.
    for (int m = 1; m <= 7; ++m) {
        char c = Positionszeichen[static_cast<std::size_t>(m)];
        std::size_t p = Buchungstext.find(c);
        if (p == std::string::npos) continue;
        if (Konto != 0 && !(KontoImBereich(Konto) &&
                            LongsetEnthaelt(Konto, Positionen.AutoafaBei[static_cast<std::size_t>(m)])))
            continue;
        std::size_t e = Buchungstext.find(' ', p);
        Ergebnis += " " + Buchungstext.substr(p, e == std::string::npos ? std::string::npos : e - p);
    }
}

// ---------------------------------------------------------------------------
// Item catalogue look-ups

namespace {
std::string DefinitionsName(const tGegenstandsdefinition& d) {
    std::size_t b = d.Text.find(' ');
    return b == std::string::npos ? d.Text : d.Text.substr(0, b);
}

// The first catalogue entry of the account whose name equals the name; the catalogue
// holds its names in capitals when the firm ignores case, so the firm's rule compares.
tGegenstandsdefinition* DefinitionSuchen(std::int32_t konto, const std::string& name) {
    auto& d = Gegenstandsdaten;
    if (konto <= 0 || static_cast<std::size_t>(konto) >= d.Definitionsindex.size() ||
        static_cast<std::size_t>(konto) >= d.Gegenstandsdefinitionen.size())
        return nullptr;
    auto& liste = d.Gegenstandsdefinitionen[static_cast<std::size_t>(konto)];
    // The index ignores case, so "Pkw" and "PKW" share a key here, and NamenGleich then decides by
    // the firm's rule.
    auto [von, bis] = d.Definitionsindex[static_cast<std::size_t>(konto)].equal_range(
        InGrossbuchstabenMitUmlauten(name));
    // The lowest position wins, so with duplicate names the entry added first is used, whatever
    // order the index returns them in.
    std::size_t erste = liste.size();
    for (auto i = von; i != bis; ++i)
        if (i->second < erste && NamenGleich(DefinitionsName(liste[i->second]), name)) erste = i->second;
    // The pointer is valid until the next definition is appended to this account.
    return erste < liste.size() ? &liste[erste] : nullptr;
}
}  // namespace

bool GegenstandDefiniert(std::int32_t Konto, const std::string& Name) {
    return DefinitionSuchen(Konto, Name) != nullptr;
}

void GegenstandErklaerungstextSuchen(std::string& Text, std::int32_t Konto, const std::string& Name) {
    // Text is cleared before Name is read, so the two must not be the same string.
    Text.clear();
    tGegenstandsdefinition* d = DefinitionSuchen(Konto, Name);
    if (!d) return;
    std::size_t b = d->Text.find(' ');
    Text = b == std::string::npos ? std::string() : d->Text.substr(b + 1);
    // A look-up here counts as use even if the entry has no explanation; GegenstandDefiniert
    // leaves the mark alone.
    d->Verwendet = true;
}

void GegenstandErklaerungOderName(std::string& Text, std::int32_t Konto, const std::string& Name) {
    GegenstandErklaerungstextSuchen(Text, Konto, Name);
    if (Text.empty()) Text = Name;
}

// An item of that name has that base name, and one base names at most one current item.
const tGegenstand* GegenstandAktuellSuchen(std::int32_t Konto, const std::string& Name) {
    const auto* akt = SpalteLesen(Gegenstandsdaten.AktuelleGegenstaende, Konto);
    if (!akt) return nullptr;
    auto it = akt->NachBasis.find(Vergleichsform(TextVorPosition(Name)));
    // The base name only finds the candidate. If the current item is held as "Pkw x12", with x a
    // position sign, a search for "Pkw" reaches it but returns nullptr.
    if (it == akt->NachBasis.end() || !NamenGleich(it->second->Name, Name)) return nullptr;
    return &*it->second;
}

void GegenstandVerwendetZuruecksetzen(std::int32_t Konto) {
    if (Konto <= 0 || static_cast<std::size_t>(Konto) >= Gegenstandsdaten.Gegenstandsdefinitionen.size())
        return;
    for (auto& d : Gegenstandsdaten.Gegenstandsdefinitionen[static_cast<std::size_t>(Konto)])
        d.Verwendet = false;
}

// ---------------------------------------------------------------------------
// Item bookings

void GegenstandsbuchungAnlegen(double Menge, double Wert, double Afawert, double Realwert, bool Anfangsposten,
                               bool Sollseite, std::int32_t Konto, char Typbuchstabe, tDatumscode Datum,
                               std::string& Name, const std::string& AfaInfo, const DirGlied* Buchung) {
    if (!Anfangsposten) {
        // The type mark ends the item name as the user wrote it; the position words that
        // the booking line adds for automatic depreciation come after it.
        std::size_t ende = Name.size();
        // With x as a position sign, "Pkw!a x12" has its position part at 5 and the mark just
        // before it, so ende becomes 5, the type becomes A and the caller's Name becomes "Pkw
        // x12".
        if (!(ende >= 2 && Name[ende - 2] == '!')) {
            const std::size_t p = PositionsteilAnfang(Name);
            if (p != std::string::npos && p >= 2 && Name[p - 2] == '!') ende = p;
        }
        if (ende >= 2 && Name[ende - 2] == '!') {
            char x = Name[ende - 1];
            if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
            Typbuchstabe = x;
            Name.erase(ende - 2, 2);
            if (GbtNummer(Konto, x) == 0)
                FehlerMelden(2, std::string("Gegenstandsbezeichner \"") + Name +
                                    std::string("\": unbekannter Gegenstandsbuchungs-Typ !"_cp) + x);
        }
        if (Typbuchstabe == 0 && KontoImBereich(Konto)) {
            const tKontoGBT* typen = Konten.Buchungstypen[static_cast<std::size_t>(Konto)].get();
            if (typen && typen->Verpflichtend)
                FehlerMelden(2, std::string("Bei Gegenstand \"") + Name +
                                    std::string("\" fehlt der Gegenstandsbuchungs-Typ"_cp));
        }
    }
    if (InMenge(Menge::FIXLISTENKONTEN, Konto) && !GegenstandDefiniert(Konto, Name))
        FehlerMelden(2, std::string("Gegenstand \"") + Name +
                            std::string("\" ist nicht in Gegenstandsdatei definiert worden."_cp));

    tGegenstandsbuchung g;
    g.Wert = Wert;
    g.Buchung = Buchung;
    g.Datum = Datum;
    g.Typbuchstabe = Typbuchstabe;
    g.Anfangsposten = Anfangsposten;
    g.Sollseite = Sollseite;
    double afawert = 0.0, realwert = 0.0;

    char buchstabe = 0;
    std::uint8_t jahre = 0;
    if (!AfaInfo.empty() && AfaInfoAuswerten(AfaInfo, buchstabe, jahre)) {
        g.Afatyp = buchstabe;
        g.Nutzungsdauer = jahre;
        afawert = Afawert > 0.0 ? Afawert : 0.0;
        realwert = Realwert > 0.0 ? Realwert : 0.0;
        if (!Anfangsposten && std::fabs(Menge) >= Mengengrenze && !IstEins(Menge))
            FehlerMelden(
                2, Zahl(3, Menge) +
                       std::string(" Eine Korrektur der Afa-Methode ist nur bei Menge 1,000 (neu einbuchen) "
                                   "oder Menge 0,000 (nachträglich korrigieren) zulässig!"_cp));
    } else {
        g.Afatyp = 0;
        g.Nutzungsdauer = 0;
        // Without new depreciation information, the values are kept only for a booking of quantity
        // 0, that is, a correction of value alone. Otherwise both stay 0, whatever was passed in.
        if (!Anfangsposten && std::fabs(Menge) < Mengengrenze && std::fabs(Afawert) > Mengengrenze) {
            afawert = Afawert;
            realwert = Realwert;
        }
    }
    if (!KontoImBereich(Konto)) return;
    Spalte(Gegenstandsdaten.Gegenstandsbuchungen, Konto).Anhaengen(g, Menge, Name, afawert, realwert);
    if (InMenge(Menge::LISTENKONTEN, Konto)) KontoInMengeAufnehmen(Konto, Menge::BENUTZTELISTENKONTEN);
}

// ---------------------------------------------------------------------------
// Current items

void GegenstandAktuellInDenHeap(std::int32_t Konto, const tGegenstandsbuchung& g) {
    const std::string gName(g.Name());
    const double gMenge = g.Menge(), gAfawert = g.Afawert(), gRealwert = g.Realwert();
    LogZeileSchreiben("GegenstandAktuellInDenHeap " + gName);
    if (!InMenge(Menge::LISTENKONTEN, Konto)) return;

    // f is the share of the period still ahead, counting the booking day. With 365 days and a
    // booking on 1 July, 184 days remain until 31 December, so f is 184 / 365, about 0.504.
    // Opening items and earlier bookings keep 1.
    double f = 1.0;
    if (!g.Anfangsposten && g.Datum >= Zeitraeume.ZeitraumAnfang) {
        // Bookings after the period leave no trace, not even in the name width.
        if (g.Datum > Zeitraeume.ZeitraumEnde) return;
        double tage = ZeitraumKalendertage();
        if (tage > 0.0) {
            double bisEnde = static_cast<double>(DatumscodeZuTagnummer(Zeitraeume.ZeitraumEnde) -
                                                 DatumscodeZuTagnummer(g.Datum) + 1);
            f = std::round(bisEnde) / tage;
        }
    }

    auto& breite = Spalte(Gegenstandsdaten.Gegenstandsnamenbreite, Konto);
    if (gName.size() > breite) breite = static_cast<std::uint8_t>(std::min<std::size_t>(gName.size(), 255));

    auto& akt = Spalte(Gegenstandsdaten.AktuelleGegenstaende, Konto);
    auto& anzahl = Spalte(Gegenstandsdaten.Gegenstandsanzahl, Konto);
    const std::string basisG = TextVorPosition(gName);
    const std::string schluessel = Vergleichsform(basisG);
    // An opening item's own side is not used; the account's expected side decides.
    const bool soll = g.Anfangsposten ? (ErwarteteKontoseite(Konto) == 'S') : g.Sollseite;

    // The position part is not in the key, so "Pkw" and "Pkw x12", with x a position sign, meet in
    // the same item.
    auto gefunden = akt.NachBasis.find(schluessel);
    if (gefunden != akt.NachBasis.end()) {
        auto it = gefunden->second;
        tGegenstand& c = *it;
        std::string posG = PositionsteilAbtrennen(gName);
        if (!NamenGleich(gName, c.Name) && !posG.empty()) {
            std::string posR = PositionsteilAbtrennen(c.Name);
            if (posR.empty()) {
                // The base name is unchanged, so the entry in NachBasis still fits; the sort key
                // is renewed at the end of the merge.
                c.Name = gName;
                c.SollZeitwert = std::fabs(c.SollZeitwert);
                c.HabenZeitwert = std::fabs(c.HabenZeitwert);
                c.SollZeitmenge = std::fabs(c.SollZeitmenge);
                c.HabenZeitmenge = std::fabs(c.HabenZeitmenge);
            } else if (!c.PositionGewarnt) {
                if (Bildschirm)
                    Bildschirm->ZeileZeigen(
                        std::string("Warnung: Der Gegenstand "_cp) + basisG +
                            std::string(" wurde mit zwei unterschiedlichen Positionen "_cp) + posG + " und " +
                            posR + " verbucht",
                        true);
                // Set even without a screen, so each item is warned about at most once. The
                // position stored first stays.
                c.PositionGewarnt = true;
            }
        }
        c.Menge += gMenge;
        c.Wert += g.Wert;
        if (g.Datum < c.Datum) c.Datum = g.Datum;
        if (!g.Anfangsposten) {
            if (soll) {
                c.SollZugangWert += std::fabs(g.Wert);
                c.SollZugangMenge += std::fabs(gMenge);
                c.SollZeitwert += std::fabs(g.Wert) * f;
                c.SollZeitmenge += std::fabs(gMenge) * f;
            } else {
                c.HabenZugangWert += std::fabs(g.Wert);
                c.HabenZugangMenge += std::fabs(gMenge);
                c.HabenZeitwert += std::fabs(g.Wert) * f;
                c.HabenZeitmenge += std::fabs(gMenge) * f;
            }
            TypzugangBuchen(Konto, c, g, soll);
        } else {
            c.AnfangMenge = gMenge;
            c.AnfangWert = g.Wert;
        }
        // The booking merged last with a useful life replaces the method; one without leaves it as
        // it is.
        if (g.Nutzungsdauer != 0) {
            c.Nutzungsdauer = g.Nutzungsdauer;
            c.Afatyp = g.Afatyp;
        }
        if (gRealwert != 0.0) c.Realwert += gRealwert;
        const double cMenge = std::fabs(c.Menge);
        if (gAfawert != 0.0) {
            // A correction without quantity is divided among the pieces: 200 on a stock of 4 adds
            // 50. A booking with quantity, an opening item or a stock of one adds the full value,
            // and an empty stock takes no correction.
            if (g.Anfangsposten || std::fabs(gMenge) >= Mengengrenze || IstEins(cMenge))
                c.Afawert += gAfawert;
            else if (cMenge >= Mengengrenze)
                c.Afawert += gAfawert / cMenge;
        } else if (!g.Anfangsposten && g.Wert < 0.0 && std::fabs(gMenge) < Mengengrenze && !IstEins(cMenge) &&
                   cMenge >= Mengengrenze) {
            // A loss of value without quantity and without its own depreciation value lowers the
            // base in the same way: -100 on 4 pieces takes off 25.
            c.Afawert -= std::fabs(g.Wert) / cMenge;
        }
        // Has to come last, once name and date are settled, because both can be part of the key.
        FolgeNachfuehren(akt, it, Folgeschluessel(Konto, c));
        return;
    }

    tGegenstand c;
    c.Menge = gMenge;
    c.Wert = g.Wert;
    c.Name = gName;
    c.Datum = g.Datum;
    c.Afatyp = g.Afatyp;
    c.Nutzungsdauer = g.Nutzungsdauer;
    c.Afawert = gAfawert;
    c.Realwert = gRealwert;
    c.Kennzahl = -1;
    c.PositionGewarnt = false;
    c.AktivSeite = ErwarteteKontoseite(Konto) == 'S';
    if (!g.Anfangsposten) {
        if (soll) {
            c.SollZugangWert = std::fabs(g.Wert);
            c.SollZugangMenge = std::fabs(gMenge);
        } else {
            c.HabenZugangWert = std::fabs(g.Wert);
            c.HabenZugangMenge = std::fabs(gMenge);
        }
        TypzugangBuchen(Konto, c, g, soll);
    } else {
        c.AnfangMenge = gMenge;
        c.AnfangWert = g.Wert;
    }
    // Opening items take part here with f at 1, on the side the account is expected to have.
    if (soll) {
        c.SollZeitwert = std::fabs(g.Wert) * f;
        c.SollZeitmenge = std::fabs(gMenge) * f;
    } else {
        c.HabenZeitwert = std::fabs(g.Wert) * f;
        c.HabenZeitmenge = std::fabs(gMenge) * f;
    }
    LogZeileSchreiben("Neuer Gegenstand " + c.Name + " " + Zahl(4, f) + " " + Zahl(2, c.Wert));

    auto folge = Folgeschluessel(Konto, c);
    auto it = FolgeEinfuegen(akt, std::move(c), std::move(folge));
    // Reached only when the look-up above failed, which keeps one item per base name. List
    // iterators stay valid while other items come and go.
    akt.NachBasis.emplace(schluessel, it);
    ++anzahl;
}

}  // namespace km
