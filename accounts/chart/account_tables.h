// The loaded chart of accounts in memory: one set of parallel columns indexed by the
// account index 1..Kontenanzahl (0 = no account), the predefined and user-defined
// account sets, the letter table and the number index, the display orders, the
// accounts that receive automatic bookings, the cached column sums of sets, the
// error reporter every reader uses, and the amount rounding and formatting rules.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/logic/longset.h"
#include "base/text/text_basics.h"
#include "base/text/values.h"

namespace km {

// The four booking classes, one journal file each.
enum class Buchungsarten : std::uint8_t { Aufwand, Neutral, Sonder, Ertrag };

inline constexpr std::array<Buchungsarten, 4> AlleKlassen{Buchungsarten::Aufwand, Buchungsarten::Neutral,
                                                          Buchungsarten::Sonder, Buchungsarten::Ertrag};

// The letter of a booking class in journal lines and file names.
constexpr char Klassenbuchstabe(Buchungsarten k) {
    switch (k) {
        case Buchungsarten::Aufwand:
            return 'A';
        case Buchungsarten::Neutral:
            return 'N';
        case Buchungsarten::Sonder:
            return 'S';
        case Buchungsarten::Ertrag:
            return 'E';
    }
    return 'A';
}

// The bracket markers of an account line; value k is the k-th marker of the chart grammar.
enum class tKK : std::uint8_t {
    kkNull,
    kkListenkonto,
    kkDListenkonto,
    kkFixListenkonto,
    kkAfaListenkonto,
    kkBelegnummerkonto,
    kkBuchungsnummerkonto,
    kkAutoVst,
    kkAutoVstV,
    kkAutoVstH,
    kkAutoVstS,
    kkAutoUst,
    kkAutoUstV,
    kkAutoUstH,
    kkAutoUstS,
    kkAutoVstN,
    kkAutoVstVN,
    kkAutoVstHN,
    kkAutoVstSN,
    kkAutoUstN,
    kkAutoUstVN,
    kkAutoUstHN,
    kkAutoUstSN,
    kkAutoGewinn,
    kkAutoVerlust,
    kkAutoGV,
    kkDatevAuto,
    kkDatevAusserEU,
    kkVerrechnung,
    kkAutoGegKto,
    kkSollteAktiv,
    kkSolltePassiv
};
inline constexpr int KKAnzahl = 31;  // markers 1..31

enum class tRechenOperator : std::uint8_t {
    roKeiner,
    roGleich,
    roUngleich,
    roGroesser,
    roKleiner,
    roGroessergleich,
    roKleinergleich
};
// The set operators SOWIE, OHNE, UNDZUGLEICH.
enum class tVerknuepfung : std::uint8_t { Und, Ohne, Zugleich };
enum class tGruppentyp : std::uint8_t { gAlle, gRunde, gGeschweifte, gSchema, gTaxonomie };
enum class HartWeich : std::uint8_t { Hart, Weich, GanzWeich };
enum class tSollHabenwert : std::uint8_t { Unbekanntwert, Sollwert, Habenwert };
enum class tDauerAP : std::uint8_t { DauerNichts, DauerAktiv, DauerPassiv };

// Numbers of the predefined account sets (positions in Kontenmengen).
namespace Menge {
inline constexpr int AUFWANDSKONTEN = 1;
inline constexpr int ERTRAGSKONTEN = 2;
inline constexpr int BESTANDSKONTEN = 3;
inline constexpr int IMMERUMLAUFKONTEN = 4;
inline constexpr int IMMERVERBINDKONTEN = 5;
inline constexpr int UMLAUFODERVERBINDKONTEN = 6;
inline constexpr int ANLAGEKONTEN = 7;
inline constexpr int EIGENKAPITALKONTEN = 8;
inline constexpr int HALBEMWSTKONTEN = 9;
inline constexpr int VOLLEMWSTKONTEN = 10;
inline constexpr int ERFOLGSKONTEN = 11;
inline constexpr int UMSATZSTEUERKONTEN = 12;
inline constexpr int STATISTKONTEN = 13;
inline constexpr int SONDERMWSTKONTEN = 14;
inline constexpr int ANDERMWSTKONTEN = 15;
inline constexpr int ZUSATZKOSTENKONTEN = 16;
inline constexpr int KONTEN = 17;
inline constexpr int UMLAUFVERBINDKONTEN = 18;
inline constexpr int UMLAUFKONTEN = 19;
inline constexpr int VERBINDKONTEN = 20;
inline constexpr int AKTIVAKONTEN = 21;
inline constexpr int PASSIVAKONTEN = 22;
inline constexpr int MWSTKONTEN = 23;
inline constexpr int NETTOBUCHUNGSKONTEN = 24;
inline constexpr int LISTENKONTEN = 25;
inline constexpr int SOLLTEAKTIVKONTEN = 26;
inline constexpr int SOLLTEPASSIVKONTEN = 27;
inline constexpr int GEWINNVORTRAGSKONTO = 28;
inline constexpr int BUDGETKONTEN = 29;
inline constexpr int UMSATZSTEUERKONTO = 30;
inline constexpr int UMSATZSTEUERVOLLKONTO = 31;
inline constexpr int UMSATZSTEUERHALBKONTO = 32;
inline constexpr int UMSATZSTEUERSONDERKONTO = 33;
inline constexpr int VORSTEUERKONTO = 34;
inline constexpr int VORSTEUERVOLLKONTO = 35;
inline constexpr int VORSTEUERHALBKONTO = 36;
inline constexpr int VORSTEUERSONDERKONTO = 37;
inline constexpr int BELEGNUMMERKONTEN = 38;
inline constexpr int BEBUCHTEKONTEN = 39;
inline constexpr int RAPPENRUNDUNGSKONTEN = 40;
inline constexpr int DATUMSLISTENKONTEN = 41;
inline constexpr int VERRECHNUNGSKONTEN = 42;
inline constexpr int ERLAUBTEMWSTKONTEN = 43;
inline constexpr int BENUTZTELISTENKONTEN = 44;
inline constexpr int AFALISTENKONTEN = 45;
inline constexpr int SONDERKONTEN = 46;
inline constexpr int FIXLISTENKONTEN = 47;
inline constexpr int RIGIDEMWSTKONTEN = 48;
inline constexpr int DATEVAUTOKONTEN = 49;
inline constexpr int DATEVAUSSEREUKONTEN = 50;
inline constexpr int NEUBEBUCHTEKONTEN = 51;
inline constexpr int OHNEMWSTKONTEN = 52;
// Internal sets, not reachable by name.
inline constexpr int KontenMitKontoblatt = 53;
inline constexpr int Kontenauswahl = 54;
inline constexpr int Sollseite = 55;
inline constexpr int Habenseite = 56;
inline constexpr int Nummernmuster = 58;
inline constexpr int Anzahl = 62;
inline constexpr int Benannte = 52;
}  // namespace Menge

// The names of the predefined sets; entry 0 is "UNDEFINIERT".
extern const std::array<std::string_view, 53> Kontenmengenname;

// Ten cached column sums of a set for one year offset.
struct tKontovariablen {
    std::array<double, 10> Werte{};
};
// One record per year offset 0, 1, 2, ...; a deque keeps handed-out records in place.
using tKontovariablenKette = std::deque<tKontovariablen>;

// The nine value columns of one year for every account, and two sets.
struct tJahreszahlen {
    std::array<std::vector<double>, 9> Spalten;
    std::uint8_t Merker = 0;
    std::array<Longset, 2> Mengen{};
};

// Item-booking types of a list account: six letters, their account sets, mandatory flag.
struct tKontoGBT {
    std::array<std::uint8_t, 6> Buchstaben{};
    std::array<Longset, 6> Mengen{};
    bool Verpflichtend = false;
};
// The account-set texts of those six types, kept only while the chart loads.
struct tKontoStGBT {
    std::array<std::string, 6> Texte;
};

// One named account set of the chart or of a script.
struct tHeapmenge {
    tGruppentyp Art = tGruppentyp::gRunde;
    std::bitset<256> Gruppen;  // chart group codes of the members
    bool Gemischt = false;     // members come from more than one chart group
    std::uint8_t Ebene = 0;    // nesting level of a levelled subgroup, 1 = outermost
    std::string Name;          // at most 120 characters
    Longset Mitglieder{};
    tHeapmenge* Eltern = nullptr;  // enclosing levelled subgroup
    tKontovariablenKette Summen;
    std::string Erklaerung;  // at most 255 characters
};

// The readers that are at work; the error reporter names the file kind from them.
struct tLeseart {
    bool Kontenplan = false;
    bool Positionen = false;
    bool Anfangsbestaende = false;
    bool ABListe = false;
    bool Budget = false;
    bool Skripte = false;
    bool Stueckliste = false;
    bool Importiere = false;
    bool Gegliste = false;
};

// The period an account's current items were built for (both 0 before the first build)
// and how many item bookings the account had then.
struct tGegenstandsstand {
    tDatumscode Anfang = 0;
    tDatumscode Ende = 0;
    std::size_t Buchungsanzahl = 0;
};

// Where an account of the number index stands: the last account with that number and
// how many accounts carry it.
struct tNummerneintrag {
    std::int32_t Letztes = 0;
    std::int32_t Anzahl = 0;
};

// The number index. Every booking line looks up two account numbers, and hashing a
// string for each cost more than the rest of reading the pair: numbers of digits only
// (nearly all) are kept under an integer key - value and length, so "0420" and "420"
// stay apart - in a flat open table; any other text in a map of strings.
class tNummernindex {
  public:
    const tNummerneintrag* Finden(std::string_view nummer) const {
        const std::uint64_t s = Schluessel(nummer);
        if (s == 0) {
            const auto it = andere_.find(std::string(nummer));
            return it == andere_.end() ? nullptr : &it->second;
        }
        if (plaetze_.empty()) return nullptr;
        for (std::size_t i = Platz(s);; i = (i + 1) & (plaetze_.size() - 1)) {
            if (plaetze_[i].Schluessel == s) return &plaetze_[i].Eintrag;
            if (plaetze_[i].Schluessel == 0) return nullptr;
        }
    }
    tNummerneintrag& operator[](std::string_view nummer) {
        const std::uint64_t s = Schluessel(nummer);
        if (s == 0) return andere_[std::string(nummer)];
        if (2 * (belegt_ + 1) > plaetze_.size()) Wachsen();
        std::size_t i = Platz(s);
        while (plaetze_[i].Schluessel != s && plaetze_[i].Schluessel != 0) i = (i + 1) & (plaetze_.size() - 1);
        if (plaetze_[i].Schluessel == 0) {
            plaetze_[i].Schluessel = s;
            ++belegt_;
        }
        return plaetze_[i].Eintrag;
    }
    std::size_t count(std::string_view nummer) const { return Finden(nummer) ? 1 : 0; }
    void clear() {
        plaetze_.clear();
        belegt_ = 0;
        andere_.clear();
    }

  private:
    struct tPlatz {
        std::uint64_t Schluessel = 0;  // 0 = free
        tNummerneintrag Eintrag;
    };
    // value * 16 + length for 1 to 9 digits, else 0
    static std::uint64_t Schluessel(std::string_view n) {
        if (n.empty() || n.size() > 9) return 0;
        std::uint64_t wert = 0;
        for (const char c : n) {
            if (c < '0' || c > '9') return 0;
            wert = wert * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return wert * 16 + n.size();
    }
    // The top bits of the product: its middle bits spread the runs of numbers of a
    // chart less evenly (a thousand accounts in runs from 10000, 40000, 80000 took 1.5
    // probes a look-up, the top bits 1.1).
    std::size_t Platz(std::uint64_t s) const {
        return static_cast<std::size_t>((s * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(plaetze_.size())));
    }
    void Wachsen() {
        std::vector<tPlatz> alt;
        alt.swap(plaetze_);
        plaetze_.assign(std::max<std::size_t>(64, alt.size() * 2), tPlatz{});
        for (const tPlatz& p : alt) {
            if (p.Schluessel == 0) continue;
            std::size_t i = Platz(p.Schluessel);
            while (plaetze_[i].Schluessel != 0) i = (i + 1) & (plaetze_.size() - 1);
            plaetze_[i] = p;
        }
    }
    std::vector<tPlatz> plaetze_;
    std::size_t belegt_ = 0;
    std::unordered_map<std::string, tNummerneintrag> andere_;
};

struct tKontentabellen {
    // --- per-account columns, index 0..Tabellenlaenge ---
    std::vector<std::uint8_t> Buchstaben;
    std::vector<std::string> Nummern;       // at most 9 characters
    std::vector<std::string> Erklaerungen;  // at most 255 characters
    std::vector<std::int32_t> KtoposDatei;
    std::vector<std::int32_t> KtoposZeile;
    std::vector<std::int64_t> Sortierwert;
    std::vector<std::int32_t> Kontenplanzeile;
    std::vector<std::int32_t> Buchungsanzahl;
    std::vector<tGegenstandsstand> Gegenstandsstand;  // the period the current items were built for
    std::vector<std::int32_t> Nachfolgekonto;
    std::vector<std::int32_t> Nummernfolge;
    std::vector<std::int32_t> Buchstabenfolge;
    std::vector<std::int32_t> Haeufigkeitsfolge;
    tJahreszahlen Jahreswerte;
    std::vector<double> Anfangsbestaende;
    std::vector<double> Budgets;
    std::vector<std::int32_t> Kontenplandatei;  // index into KontenplanDateien, -1 = none
    std::vector<std::unique_ptr<tKontoGBT>> Buchungstypen;
    std::vector<std::unique_ptr<tKontoStGBT>> Buchungstyptexte;

    // --- table state ---
    std::int32_t Tabellenlaenge = 0;
    std::int32_t Kontenanzahl = 0;
    bool HaeufigkeitsfolgeVorhanden = false;
    std::vector<std::string> KontenplanDateien;  // chart files in reading order

    // Account index of each letter by character code, 0 = none.
    std::array<std::int32_t, 256> Buchstabenkonto{};
    // Account number -> last account with it and the count; kept while accounts register.
    tNummernindex Nummernindex;

    std::array<Longset, Menge::Anzahl + 1> Kontenmengen{};                      // 1..62
    std::array<tKontovariablenKette, Menge::Benannte + 1> Kontovariablencache;  // 1..52
    std::array<std::unique_ptr<tJahreszahlen>, 100> Jahreszahlentabelle;

    // User-defined sets in order of creation (a list: records stay in place while sets
    // of one kind are freed), and a look-up by name in capitals.
    std::list<tHeapmenge> Heapmengen;
    std::unordered_map<std::string, std::vector<tHeapmenge*>> Heapmengennamen;

    // Slots: direction * 8 + VAT kind * 2 + half; 16..20 the year-result accounts.
    std::array<std::int32_t, 21> Automatikkonten{};
    bool AutomatikGewinnkonten = false;
    std::int32_t Gegenkontoautomatik = 0;

    tLeseart Leseart;

    // Amount format switches of the scripts.
    bool VorrangNummer = false;
    bool AbrundenAktiv = false;
    bool GanzzahlAktiv = false;
    bool Dezimalkomma = true;
    bool OhneTrennzeichen = false;
    bool Tausendertrennung = true;
    bool Mengenformat = false;  // 3 decimals instead of 2

    double Betragsvorrat = 0.0;
    bool FehlerGemeldet = false;
};

inline tKontentabellen Konten;

void KontentabellenInitialisieren();

// --- table life cycle ---
void Initialisieren(std::int32_t n);
void Finalisieren();
void SortierfolgenBilden();
void HaeufigkeitsfolgeBilden();
void JahreszahlenAnlegen(tJahreszahlen& j);
void JahreszahlenFreigeben(tJahreszahlen& j);
// True when i names an account of the tables (1..Tabellenlaenge).
inline bool KontoindexGueltig(std::int32_t i) {
    return i > 0 && i <= Konten.Tabellenlaenge;
}
// Registers an account number in the number index.
void NummerEintragen(std::int32_t konto, const std::string& nummer);

// --- account access; index 0 (or any index outside the tables) gives the empty result ---
std::uint8_t KontoBuchstabe(std::int32_t i);
std::string KontoNummer(std::int32_t i);
std::string KontoErklaerung(std::int32_t i);
std::string KontoVolltext(std::int32_t i);
std::string KontoKurzzeichen(std::int32_t i);
std::int32_t KontoInSortierfolge(std::int32_t p, bool nachHaeufigkeit);
char ErwarteteKontoseite(std::int32_t i);

// --- sets ---
// Inline: asked several times for every booking of a journal and every sheet line.
inline bool KontoInMenge(const tKontentabellen& plan, std::int32_t konto, int menge) {
    if (menge < 1 || menge > Menge::Anzahl || konto < 0) return false;
    return LongsetEnthaelt(konto, plan.Kontenmengen[static_cast<std::size_t>(menge)]);
}
inline bool KontoInMenge(std::int32_t konto, int menge) {
    return KontoInMenge(Konten, konto, menge);
}
void KontoInMengeAufnehmen(std::int32_t konto, int menge);
// Some account of the chart is marked for item lists ("(Liste)").
bool ListenkontenVorhanden();
std::int32_t KontenmengeNummer(std::string_view name);
bool KontenmengeNameVorhanden(const std::string& name);
bool KontenmengeBekannt(const std::string& name, bool mitEndungen);
tHeapmenge* HeapmengeSuchen(const std::string& name);
// Number of the predefined set of that name (in capitals), 0 when there is none; no beep.
int VordefinierteMenge(std::string_view name);
// All user sets whose name equals the name in capitals, in order of creation.
std::vector<tHeapmenge*> HeapmengenMitNamen(const std::string& name);
const Longset& KontenmengeLongset(const std::string& name);
const tKontovariablen* KontenmengeKontovariablen(std::int32_t jahreZurueck, const std::string& name,
                                                 bool nurAktuellesJahr);
const tKontovariablen& KontovariablenSummieren(tKontovariablenKette& kette, const Longset& mitglieder,
                                               std::int32_t jahreZurueck);
std::string KontenmengeErklaerung(int n);
std::string KontenmengeErklaerungNachName(const std::string& name);
tHeapmenge& HeapmengeAnhaengen(const std::string& name);
void HeapmengenFreigeben(tGruppentyp art);

// --- errors ---
class tkml;
void FehlerMelden(std::uint8_t schwere, const std::string& meldung);
void FehlerMeldenInDatei(tkml* datei, std::uint8_t schwere, const std::string& meldung);
bool AbbruchMelden();
void LeseartZuruecksetzen();

// --- amounts and other services ---
bool BetragUebernehmen(const std::string& text);
double BetragAbrunden(double x);
std::string BetragFormatieren(int breite, int dezimalen, double x);
// The same text appended to `ziel`, without a string of its own.
void BetragAnhaengen(std::string& ziel, int breite, int dezimalen, double x);
tEditortyp EdtypErmitteln(const std::string& dateiname);
std::string AneDateiname(Buchungsarten art, std::int32_t n);
bool NeuesMwstDatumErreicht(tDatumscode datum);
std::int32_t VorjahrZweistellig(std::int32_t n);
std::string ZahlVierstellig(std::int64_t n);
bool IstKontobuchstabe(char c);
bool BuchstabeOderUmlaut(char c);
std::string FreieKontobuchstaben();
// The same for a letter table of the chart's form (a copy taken while another owns the chart).
std::string FreieKontobuchstaben(const std::array<std::int32_t, 256>& buchstabenkonto);
inline void VorHeapBelegung() {}

// String-list helpers.
void StringsLeeren(std::vector<std::string>& liste);
bool InStringsVorhanden(const std::string& text, const std::vector<std::string>& liste);
void StringsHinzufuegen(std::vector<std::string>& liste, const std::string& text);

}  // namespace km
