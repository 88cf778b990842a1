// Items of list accounts: the item bookings of each list account (from ABLISTE and
// from the journal), the current items of a period with their time-weighted
// additions, the item catalogue entries of GEGLISTE, and the helpers that take an
// item text apart (quantity, depreciation information, position part).
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/logic/growing_list.h"
#include "base/logic/text_arena.h"
#include "base/text/values.h"

namespace km {

struct DirGlied;

// Additions per item-booking type; one column per type letter of the account.
struct tGBTzug {
    std::array<double, 6> SollWert{};
    std::array<double, 6> HabenWert{};
    std::array<double, 6> SollMenge{};
    std::array<double, 6> HabenMenge{};
};

// Owns an optional tGBTzug and copies it with the record that holds it.
class tGBTzugZeiger {
public:
    tGBTzugZeiger() = default;
    tGBTzugZeiger(const tGBTzugZeiger& z) : p_(z.p_ ? std::make_unique<tGBTzug>(*z.p_) : nullptr) {}
    tGBTzugZeiger(tGBTzugZeiger&&) noexcept = default;
    tGBTzugZeiger& operator=(const tGBTzugZeiger& z) {
        if (this != &z) p_ = z.p_ ? std::make_unique<tGBTzug>(*z.p_) : nullptr;
        return *this;
    }
    tGBTzugZeiger& operator=(tGBTzugZeiger&&) noexcept = default;

    tGBTzug* get() const { return p_.get(); }
    tGBTzug* operator->() const { return p_.get(); }
    explicit operator bool() const { return p_ != nullptr; }
    // Created zeroed on first use.
    tGBTzug& Anlegen() {
        if (!p_) p_ = std::make_unique<tGBTzug>();
        return *p_;
    }
    void reset() { p_.reset(); }

private:
    std::unique_ptr<tGBTzug> p_;
};

// One current item of a period: the item bookings up to its end merged, with the
// running sums that the item lists, the depreciation and the positions read.
struct tGegenstand {
    double Menge = 0.0;
    double Wert = 0.0;
    double AnfangMenge = 0.0;
    double AnfangWert = 0.0;
    double SollZugangWert = 0.0;
    double HabenZugangWert = 0.0;
    double SollZugangMenge = 0.0;
    double HabenZugangMenge = 0.0;
    double SollZeitwert = 0.0;
    double HabenZeitwert = 0.0;
    double SollZeitmenge = 0.0;
    double HabenZeitmenge = 0.0;
    tGBTzugZeiger Typzugaenge;
    const DirGlied* Buchung = nullptr;
    double Afawert = 0.0;
    double Realwert = 0.0;
    std::int32_t Kennzahl = -1;
    tDatumscode Datum = 0;
    bool AktivSeite = false;
    bool Anfangsposten = false;
    bool Sollseite = false;
    char Afatyp = 0;
    std::uint8_t Nutzungsdauer = 0;
    char Typbuchstabe = 0;
    bool PositionGewarnt = false;
    std::string Name;  // at most 255 characters
};

class tGegenstandsbuchungsliste;

// One item booking of a list account, from ABLISTE or from a journal booking: what the
// booking itself says, in 32 bytes. An account can hold a hundred thousand of them
// while the journal is loaded, and the running sums, which only the current items
// need, made the record four times as large. The name lies in the name store of the
// account's list, and so do, in the rare case that the record cannot say them in a few
// bits, the quantity (almost always 1, -1, 0 or -0) and the depreciation and real
// values (almost always 0 or the booking's value); a record is valid as long as its
// list.
class tGegenstandsbuchung {
  public:
    double Wert = 0.0;
    const DirGlied* Buchung = nullptr;

  private:
    // the name's length byte, its characters after it; when the values are stored,
    // they lie in the 16 bytes before it, and a stored quantity in the 8 bytes before
    // those (or before the name)
    const char* name_ = nullptr;

  public:
    tDatumscode Datum = 0;
    char Typbuchstabe = 0;
    char Afatyp = 0;
    std::uint8_t Nutzungsdauer = 0;
    bool Anfangsposten : 1 = false;
    bool Sollseite : 1 = false;

    std::string_view Name() const {
        return name_ ? std::string_view(name_ + 1, static_cast<unsigned char>(*name_)) : std::string_view();
    }
    double Menge() const;
    double Afawert() const { return Wertlesen(afawert_, 0); }
    double Realwert() const { return Wertlesen(realwert_, 1); }

  private:
    friend class tGegenstandsbuchungsliste;
    // a depreciation or real value that is not stored: 0 or the booking's value
    enum tAblage : std::uint8_t { Null, WieWert };
    // a quantity: one of the four common ones, bit for bit, or stored
    enum tMengenablage : std::uint8_t { PlusNull, MinusNull, PlusEins, MinusEins, MengeGespeichert };
    std::uint8_t afawert_ : 1 = Null;
    std::uint8_t realwert_ : 1 = Null;
    // both values stored (the one store of 16 bytes holds both once either needs it)
    bool werte_ : 1 = false;
    std::uint8_t menge_ : 3 = PlusNull;

    double Wertlesen(std::uint8_t ablage, int i) const;
};

// The item bookings of one account in their order, with the store of their names.
class tGegenstandsbuchungsliste {
  public:
    using const_iterator = tWachsendeListe<tGegenstandsbuchung>::const_iterator;

    tGegenstandsbuchungsliste() = default;

    // Appends `g` with its quantity, its name (cut to 255 characters) and its two values.
    void Anhaengen(tGegenstandsbuchung g, double menge, std::string_view name, double afawert,
                   double realwert);

    const tGegenstandsbuchung& operator[](std::size_t i) const { return liste_[i]; }
    std::size_t size() const { return liste_.size(); }
    bool empty() const { return liste_.empty(); }
    const tGegenstandsbuchung& front() const { return liste_.front(); }
    const tGegenstandsbuchung& back() const { return liste_.back(); }
    const_iterator begin() const { return liste_.begin(); }
    const_iterator end() const { return liste_.end(); }
    // Gives all memory back.
    void clear();

  private:
    tWachsendeListe<tGegenstandsbuchung> liste_;
    // blocks double from 256 bytes: an account with a few items keeps a few hundred
    // bytes, one with a hundred thousand a few large pages
    tTextarena namen_{256};
};

// The current items of one account in their list order, with the look-ups that
// keep merging linear: by base name (the name without its position part) and by sort
// key for the ordered insertion. A new item goes before the first item whose own key
// follows its key. Merging may move an item's date or name, so the list need not stay
// sorted; the first item whose key follows k is the first whose prefix maximum (the
// largest key up to it in list order) exceeds k, and prefix maxima do rise along the
// list. NachFolge holds every item under its prefix maximum, in list order.
struct tAktuelleGegenstaende {
    using tFolgeschluessel = std::pair<tDatumscode, std::string>;
    using tFolge = std::multimap<tFolgeschluessel, std::list<tGegenstand>::iterator>;
    struct tFolgeeintrag {
        tFolgeschluessel Schluessel;  // the item's own sort key
        tFolge::iterator Eintrag;     // its entry in NachFolge, under its prefix maximum
    };

    std::list<tGegenstand> Liste;
    std::unordered_map<std::string, std::list<tGegenstand>::iterator> NachBasis;
    tFolge NachFolge;
    std::unordered_map<const tGegenstand*, tFolgeeintrag> Folge;

    void Leeren() {
        Liste.clear();
        NachBasis.clear();
        NachFolge.clear();
        Folge.clear();
    }
};

// One entry of the item catalogue GEGLISTE: name, one blank, explanation.
struct tGegenstandsdefinition {
    bool Verwendet = false;
    std::string Text;  // at most 255 characters
};

// A depreciation type as the script command ***AFATYP defines it.
struct tAfatyp {
    std::uint8_t Art = 0;  // 1 linear or geometric-degressive, 2 arithmetic-degressive, 3 arithmetic-progressive; 0 undefined
    double Multiplikator = 0.0;
    double Maximal = 0.0;  // maximum percentage
    double Restwert = 0.0;
    double Restmenge = 0.0;
    std::int32_t Monatsrundung = 0;
    double Erinnerungswert = 0.0;
};

struct tGegenstandsdaten {
    // Per account index 0..n; grown on demand, emptied by the release routines below.
    std::vector<tGegenstandsbuchungsliste> Gegenstandsbuchungen;
    std::vector<tAktuelleGegenstaende> AktuelleGegenstaende;
    std::vector<std::vector<tGegenstandsdefinition>> Gegenstandsdefinitionen;
    // Per account the catalogue entries by name in capitals (equal names in either case
    // rule are equal in capitals), as indexes into Gegenstandsdefinitionen.
    std::vector<std::unordered_multimap<std::string, std::size_t>> Definitionsindex;
    std::vector<std::int32_t> Gegenstandsanzahl;
    std::vector<std::uint8_t> Gegenstandsnamenbreite;
    // Indexed by letter 'A'..'Z' as 0..25.
    std::array<tAfatyp, 26> Afatypen{};
};

inline tGegenstandsdaten Gegenstandsdaten;

void GegenstaendeInitialisieren();

// Read access to the per-account lists; an index outside the tables gives an empty list.
const tGegenstandsbuchungsliste& Gegenstandsbuchungen(std::int32_t konto);
const std::list<tGegenstand>& AktuelleGegenstaende(std::int32_t konto);
std::int32_t Gegenstandsanzahl(std::int32_t konto);
std::uint8_t Gegenstandsnamenbreite(std::int32_t konto);
const std::vector<tGegenstandsdefinition>& Gegenstandsdefinitionen(std::int32_t konto);
// Appends one GEGLISTE entry to an account's catalogue (the reader of the file does this).
void GegenstandsdefinitionAnhaengen(std::int32_t konto, const std::string& text);

// The two item chains of an account: its item bookings of the year, and its current
// items of a period (rebuilt from the bookings whenever the period changes).
enum class tGegenstandskette : std::uint8_t { Buchungen, Aktuelle };

// Releasing one chain of one account or of all accounts. Freeing the current items
// before they are rebuilt must leave the item bookings alone, so the chain is always
// named. AktuelleGegenstaendeFreigeben is the current-items form for one account.
void KontoGegenstaendeFreigeben(std::int32_t konto, tGegenstandskette kette);
void AlleKontoGegenstaendeFreigeben(tGegenstandskette kette);
void AktuelleGegenstaendeFreigeben(std::int32_t konto);
// Both chains of every account (a new chart or a new load of the year).
void AlleGegenstaendeFreigeben();
void GegenstandsdefinitionenFreigeben();

// Records one item booking (from ABLISTE or from a journal booking). A journal booking's
// name loses its "!x" type mark: at its end, or before the position words after it.
void GegenstandsbuchungAnlegen(double Menge, double Wert, double Afawert, double Realwert, bool Anfangsposten,
                               bool Sollseite, std::int32_t Konto, char Typbuchstabe, tDatumscode Datum,
                               std::string& Name, const std::string& AfaInfo, const DirGlied* Buchung);

// Merges one item booking into the account's current items of the current period.
void GegenstandAktuellInDenHeap(std::int32_t Konto, const tGegenstandsbuchung& g);

void GegenstandMengeAbtrennen(std::string& Text, std::string& Mengentext, double& Menge, bool Melden);
void AfaInfoAbtrennen(std::string& Text, std::string& Info);
bool AfaInfoAuswerten(const std::string& Info, char& Buchstabe, std::uint8_t& Jahre);
std::string AfaInfoText(const tGegenstand& g);
std::string AfaInfoText(const tGegenstandsbuchung& g);
void AfaTypBeschreibung(std::string& Text, char Buchstabe);
int GbtNummer(std::int32_t Konto, char Buchstabe);
void AutoafaPositionenSammeln(std::string& Ergebnis, const std::string& Buchungstext, std::int32_t Konto);
std::string TextVorPosition(const std::string& Name);
std::string PositionsteilAbtrennen(const std::string& Name);
bool GegenstandDefiniert(std::int32_t Konto, const std::string& Name);
void GegenstandErklaerungstextSuchen(std::string& Text, std::int32_t Konto, const std::string& Name);
void GegenstandErklaerungOderName(std::string& Text, std::int32_t Konto, const std::string& Name);
const tGegenstand* GegenstandAktuellSuchen(std::int32_t Konto, const std::string& Name);
void GegenstandVerwendetZuruecksetzen(std::int32_t Konto);

}  // namespace km
