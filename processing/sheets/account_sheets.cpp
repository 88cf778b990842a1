#include "processing/sheets/account_sheets.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <system_error>
#include <thread>

#include "accounts/bookings/account_pairs.h"
#include "accounts/bookings/vat_helpers.h"
#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/positions/positions.h"
#include "accounts/year/periods.h"
#include "base/logic/thread_policy.h"
#include "base/files/converter_handover.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/frontend.h"
#include "base/logic/longset.h"
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/text/label_abbreviation.h"
#include "processing/sheets/prior_year.h"
#include "processing/sheets/sheet_helpers.h"
#include "processing/sheets/sheet_workers.h"

namespace km {

namespace {

constexpr int Tagesplaetze = 500;
constexpr double Nullgrenze = 0.005;
constexpr double Regelwert = 7777770000000.0;  // the amount formatter prints a rule of '='

// Sums of money that stay exact in cents over a million terms: the rounding error of
// each addition is carried along (Neumaier's compensation) instead of being lost.
class tGenaueSumme {
  public:
    void Addieren(double x) {
        const double t = summe_ + x;
        if (std::fabs(summe_) >= std::fabs(x))
            rest_ += (summe_ - t) + x;
        else
            rest_ += (x - t) + summe_;
        summe_ = t;
    }
    double Wert() const { return summe_ + rest_; }

  private:
    double summe_ = 0.0;
    double rest_ = 0.0;
};

bool InMenge(std::int32_t konto, int menge) {
    return KontoindexGueltig(konto) && KontoInMenge(konto, menge);
}

Longset& Mengenlongset(int menge) {
    return Konten.Kontenmengen[static_cast<std::size_t>(menge)];
}

// The account that receives the VAT of a direction (0 output VAT, 1 input VAT), a VAT
// kind and a half of the VAT year; 0 when there is none.
std::int32_t Mwstkonto(int richtung, tU art, int haelfte) {
    const auto k = static_cast<int>(art);
    if (k > static_cast<int>(tU::Sonderm) || richtung < 0 || richtung > 1) return 0;
    return Konten.Automatikkonten[static_cast<std::size_t>(richtung * 8 + k * 2 + haelfte)];
}

int Haelfte(tDatumscode datum) {
    return NeuesMwstDatumErreicht(datum) ? 1 : 0;
}

// Haelfte remembered for the last date asked: the bookings of a sheet or of a class
// come in date order, so nearly every question repeats the one before, and each answer
// walks the table of VAT periods. Lives no longer than one sheet or one index, during
// which the VAT periods do not change.
class tHaelftenmerker {
  public:
    int operator()(tDatumscode datum) {
        if (!gueltig_ || datum != datum_) {
            datum_ = datum;
            haelfte_ = Haelfte(datum);
            gueltig_ = true;
        }
        return haelfte_;
    }

  private:
    bool gueltig_ = false;
    tDatumscode datum_ = 0;
    int haelfte_ = 0;
};

double& Jahreswert(std::size_t spalte, std::int32_t konto) {
    static double leer = 0.0;
    auto& s = Konten.Jahreswerte.Spalten[spalte];
    if (konto <= 0 || static_cast<std::size_t>(konto) >= s.size()) {
        leer = 0.0;
        return leer;
    }
    return s[static_cast<std::size_t>(konto)];
}

std::string Betragstext(int breite, double x) {
    return BetragFormatieren(breite, -1, x);
}

std::string Mengentext(int breite, double x) {
    return BetragFormatieren(breite, 3, x);
}

std::string Regel(int breite) {
    return BetragFormatieren(breite, -1, Regelwert);
}

// Text padded with blanks to n characters (never cut).
std::string Aufgefuellt(std::string text, std::int32_t n) {
    if (static_cast<std::int32_t>(text.size()) < n) text.append(static_cast<std::size_t>(n) - text.size(), ' ');
    return text;
}

std::string Zeitraumtext() {
    return " AktVonD " + DatumZuTTMMJJ(Zeitraeume.ZeitraumAnfang) + " AktBisD " +
           DatumZuTTMMJJ(Zeitraeume.ZeitraumEnde);
}

// ---------------------------------------------------------------------------------
// The index of the journal

// The accounts the index lists the booking under, each once: its two sides. The
// automatic VAT accounts that can receive its VAT share are not among them: they
// would take most bookings of a busy year twice more, and a VAT account's sheet walks
// the class lists itself (KontoBetrifft).
int IndexkontenSammeln(const DirGlied& b, std::array<std::int32_t, 2>& konten) {
    int n = 0;
    auto dazu = [&](std::int32_t k) {
        if (k <= 0 || k > Konten.Kontenanzahl) return;
        if (n == 1 && konten[0] == k) return;
        konten[static_cast<std::size_t>(n++)] = k;
    };
    dazu(b.Soll);
    dazu(b.Haben);
    return n;
}

// The account is an automatic VAT account that can receive the VAT share of a booking
// of the VAT kind in the half of the VAT year.
bool MwstEmpfaenger(std::int32_t konto, tU art, int h) {
    if (art == tU::Null) return false;
    for (int richtung = 0; richtung < 2; ++richtung)
        if (Mwstkonto(richtung, art, h) == konto || Mwstkonto(richtung, tU::Voll, h) == konto) return true;
    return false;
}

// The account is one of the booking's sides or an automatic VAT account that can
// receive its VAT share.
bool KontoBetrifft(const DirGlied& b, std::int32_t konto, tHaelftenmerker& haelfte) {
    if (b.Soll == konto || b.Haben == konto) return true;
    if (b.Mwstart == tU::Null) return false;
    return MwstEmpfaenger(konto, b.Mwstart, haelfte(b.Datum));
}

bool IndexAktuell(const tKontoblattindex& x) {
    return x.Kontenanzahl == Konten.Kontenanzahl && x.GeladeneBuchungen == Journaldaten.GeladeneBuchungen &&
           x.Koepfe == Journaldaten.Journal && x.Automatikkonten == Konten.Automatikkonten &&
           x.Speicher.lock() == Journaldaten.Speicher;
}

// The index of one class; the classes are independent of each other. With `auswahl`
// only the accounts with a nonzero byte there get their entries.
void KlassenindexBauen(tKontoblattindex& x, std::size_t k, const std::vector<std::uint8_t>* auswahl) {
    const std::int32_t n = std::max<std::int32_t>(Konten.Kontenanzahl, 0);
    std::array<std::int32_t, 2> konten{};
    auto& anfang = x.Anfang[k];
    auto& anzahl = x.Anzahl[k];
    auto& buchungen = x.Buchungen[k];
    auto& abschnitte = x.Abschnitte[k];
    anfang.assign(static_cast<std::size_t>(n) + 2, 0);
    anzahl.assign(static_cast<std::size_t>(n) + 2, 0);
    abschnitte.clear();
    // each account's place before, from which the next one's distance is kept
    std::vector<std::uint32_t> vorige(static_cast<std::size_t>(n) + 1, 0);
    const tDatumscode jahrAnfang = Zeitraeume.JahrAnfang, jahrEnde = Zeitraeume.JahrEnde;
    // the day places of a sheet's entries tell the days of such a year apart
    bool folge = jahrAnfang > 0 && jahrEnde >= jahrAnfang && jahrEnde - jahrAnfang < Tagesplaetze;
    tDatumscode vorher = jahrAnfang;
    std::uint32_t platz = 0;
    for (const DirGlied* b = Journaldaten.Journal[k]; b; ++platz) {
        if (platz == 0) abschnitte.push_back({0, b});
        folge = folge && b->Datum >= vorher && b->Datum <= jahrEnde;
        vorher = b->Datum;
        const int m = IndexkontenSammeln(*b, konten);
        for (int i = 0; i < m; ++i) {
            const auto a = static_cast<std::size_t>(konten[static_cast<std::size_t>(i)]);
            if (auswahl && (a >= auswahl->size() || !(*auswahl)[a])) continue;
            ++anzahl[a + 1];
            anfang[a + 1] += static_cast<std::uint32_t>(tIndexplaetze::Laenge(platz - vorige[a]));
            vorige[a] = platz;
        }
        const DirGlied* naechster = b->Naechster();
        if (naechster && naechster != b + 1) abschnitte.push_back({platz + 1, naechster});
        b = naechster;
    }
    x.Datumsfolge[k] = folge;
    for (std::size_t a = 1; a < anfang.size(); ++a) {
        anfang[a] += anfang[a - 1];
        anzahl[a] += anzahl[a - 1];
    }
    // the second pass fills exactly the bytes the first one counted
    buchungen.resize(anfang.back());
    std::vector<std::uint8_t*> stelle(static_cast<std::size_t>(n) + 1);
    for (std::size_t a = 0; a < stelle.size(); ++a) stelle[a] = buchungen.data() + anfang[a];
    std::fill(vorige.begin(), vorige.end(), 0);
    platz = 0;
    for (const DirGlied* b = Journaldaten.Journal[k]; b; b = b->Naechster(), ++platz) {
        const int m = IndexkontenSammeln(*b, konten);
        for (int i = 0; i < m; ++i) {
            const auto a = static_cast<std::size_t>(konten[static_cast<std::size_t>(i)]);
            if (auswahl && (a >= auswahl->size() || !(*auswahl)[a])) continue;
            stelle[a] = tIndexplaetze::Schreiben(stelle[a], platz - vorige[a]);
            vorige[a] = platz;
        }
    }
}

// With `threads` above 1 the classes are indexed side by side; the caller waits.
void IndexBauen(tKontoblattindex& x, unsigned threads, const std::vector<std::uint8_t>* auswahl = nullptr) {
    std::vector<std::thread> helfer;
    std::size_t k = 0;
    threads = std::min(threads, NutzbareProzessoren());
    if (threads > 1) {
        try {
            for (; k + 1 < static_cast<std::size_t>(BuchungsartenAnzahl) && helfer.size() + 1 < threads; ++k)
                helfer.emplace_back([&x, k, auswahl] {
                    const tFadenzaehlung zaehlung(tFadenart::Nebenarbeit);
                    KlassenindexBauen(x, k, auswahl);
                });
        } catch (const std::system_error&) {
            // no thread to be had: the rest is built here
        }
    }
    for (; k < static_cast<std::size_t>(BuchungsartenAnzahl); ++k) KlassenindexBauen(x, k, auswahl);
    for (std::thread& t : helfer) t.join();
    x.Speicher = Journaldaten.Speicher;
    x.Koepfe = Journaldaten.Journal;
    x.GeladeneBuchungen = Journaldaten.GeladeneBuchungen;
    x.Kontenanzahl = Konten.Kontenanzahl;
    x.Automatikkonten = Konten.Automatikkonten;
    x.JahrAnfang = Zeitraeume.JahrAnfang;
    x.JahrEnde = Zeitraeume.JahrEnde;
}

// ---------------------------------------------------------------------------------
// The text of a booking line

// A booking text as a sheet line shows it: the class letter after the first '(', the
// counter-account note before the first ')', the voucher number (between the blank
// after ')' and the first '|') cut out. In the usual shape of a text, with its '('
// before its first ')', the line is the text's own pieces around those two inserts;
// they are appended straight to the line instead of inserting into and erasing from a
// copy of the text, which moved the whole text three times for each line.
struct tTextteile {
    std::string_view VorMarke, VorKlammer, AbKlammer, Rest;
    std::string_view Beleg;  // the voucher number without its leading blank
};

// False when the text has another shape; the general way then gives the line.
// `abtrennen`: the voucher number with its '|' goes out of the text.
bool TextZerlegen(std::string_view t, bool abtrennen, tTextteile& teile) {
    const std::size_t p = t.find('(');
    const std::size_t q = t.find(')');
    if (p == std::string_view::npos || q == std::string_view::npos || q < p) return false;
    teile.VorMarke = t.substr(0, p + 1);
    teile.VorKlammer = t.substr(p + 1, q - p - 1);
    teile.AbKlammer = t.substr(q);
    teile.Rest = {};
    teile.Beleg = {};
    const std::size_t r = t.find('|');
    // a '|' before the ')' or right after it: no voucher number and nothing cut
    if (r == std::string_view::npos || r < q + 2) return true;
    teile.Beleg = t.substr(q + 2, r - q - 2);
    if (!teile.Beleg.empty() && teile.Beleg[0] == ' ') teile.Beleg.remove_prefix(1);
    if (abtrennen) {
        teile.AbKlammer = t.substr(q, 2);
        teile.Rest = t.substr(r + 1);
    }
    return true;
}

// ---------------------------------------------------------------------------------
// One sheet

using tEintrag = tKontoblatteintrag;

class tKontoblatt {
  public:
    // A sheet written into the current output file, on the run's state.
    tKontoblatt(std::int32_t konto, bool umrechnen, const tGegenstand* gegenstand)
        : konto_(konto), gegenstand_(gegenstand), speicher_(&Kontoblaetter.Eintraege) {
        vorgaben_.TKonto = Kontoblaetter.TKontoVerwendet;
        vorgaben_.Zwischenstand = Kontoblaetter.Zwischenstand;
        vorgaben_.ZwischenstandTag = Kontoblaetter.ZwischenstandTag;
        vorgaben_.Kontotextbreite = Kontoblaetter.Kontotextbreite;
        vorgaben_.Umrechnen = umrechnen;
        Einrichten();
    }
    // A sheet formatted away from the run: bytes into `puffer`, effects into `ergebnis`.
    tKontoblatt(std::int32_t konto, const tBlattvorgaben& vorgaben, tBlattpuffer& puffer, tBlattergebnis& ergebnis,
                std::vector<tKontoblatteintrag>& speicher)
        : konto_(konto), gegenstand_(nullptr), vorgaben_(vorgaben), puffer_(&puffer), ergebnis_(&ergebnis),
          speicher_(&speicher) {
        Einrichten();
    }
    ~tKontoblatt() {
        eintraege_.clear();
        if (eintraege_.capacity() > speicher_->capacity()) eintraege_.swap(*speicher_);
    }
    tKontoblatt(const tKontoblatt&) = delete;
    tKontoblatt& operator=(const tKontoblatt&) = delete;

    bool Schreiben() {
        bool ok = true;
        if (InMenge(konto_, Menge::UMSATZSTEUERKONTEN))
            ok = UstKontoSchreiben();
        else if (InMenge(konto_, Menge::BESTANDSKONTEN))
            ok = BestandskontoSchreiben();
        else if (InMenge(konto_, Menge::ERFOLGSKONTEN))
            ok = ErfolgskontoSchreiben();
        // a sheet stopped in the middle still shows the lines before the stop
        StapelLeeren();
        ZeileAusgeben(false);
        return ok;
    }

    // Sets lines another sheet of the account worked out and handed on.
    void ZeilenSetzen(const std::vector<tBlattzeile>& zeilen, std::size_t belegbreite) {
        const double betrag = betrag_;
        const std::size_t breite = belegbreite_;
        belegbreite_ = belegbreite;
        // The records and texts of the lines lie scattered over the journal and were
        // read last on another worker, if at all: the record some lines ahead and the
        // text of a nearer one are fetched while this line is set.
        for (std::size_t n = 0; n < zeilen.size() && n < Vorausabstand; ++n) __builtin_prefetch(zeilen[n].Buchung);
        for (std::size_t n = 0; n < zeilen.size() && n < Textabstand; ++n) TextVorholen(zeilen[n].Buchung);
        for (std::size_t k = 0; k < zeilen.size(); ++k) {
            const tBlattzeile& z = zeilen[k];
            if (k + Vorausabstand < zeilen.size()) __builtin_prefetch(zeilen[k + Vorausabstand].Buchung);
            if (k + Textabstand < zeilen.size()) TextVorholen(zeilen[k + Textabstand].Buchung);
            betrag_ = z.Betrag;
            if (z.Art == tBlattzeile::tArt::Erfolg) {
                ErfolgszeileSchreiben(z.Buchung);
                continue;
            }
            const tEintrag e{z.Buchung, -1, z.Seite};
            if (z.Satz)
                BuchungszeileSchreiben(e, nullptr, SatztextFuer(MwstFaktor(z.Buchung->Datum, z.Buchung->Mwstart)),
                                       z.Art == tBlattzeile::tArt::UstErfolg);
            else
                BuchungszeileSchreiben(e, nullptr, "", z.Art == tBlattzeile::tArt::UstErfolg);
            if (z.Zeigen) ZwischenstandDrucken(z.Seite, z.Stand);
            Zeilenende();
        }
        betrag_ = betrag;
        belegbreite_ = breite;
    }

  private:
    void Einrichten() {
        T_ = vorgaben_.TKonto;
        faktor_ = vorgaben_.Umrechnen ? Daten.EuroUmrechnung : 1.0;
        if (faktor_ == 0.0) faktor_ = 1.0;
        if (T_) trenner_ = std::string(" \xB3 ");
        D_ = Daten.DMStellen;
        P_ = Daten.PlatzBuchungstexte;
        G_ = Daten.Gegenstandsstellen;
        const int t = Konverter.KonverterTabellenliste ? 1 : 0;
        BSB_ = (T_ ? 0 : D_ + 1) + t;
        MSB_ = (T_ ? 0 : G_ + 1) + t;
        for (auto& i : tagesindex_) i.fill(-1);
        // the storage of the sheets before; a sheet written while this one is (none
        // does so now) would simply start with storage of its own
        eintraege_.swap(*speicher_);
        eintraege_.clear();
        stapeln_ = puffer_ && !T_ && !gegenstand_ && vorgaben_.Zeilenabgabe && vorgaben_.Stapelzeilen > 0;
    }

    // --- lines handed on in batches (see tBlattvorgaben::Zeilenabgabe) ---
    // The line being worked out: everything but its end is known.
    void ZeileMerken(const DirGlied* b, std::uint8_t seite, tBlattzeile::tArt art, bool satz) {
        merk_ = tBlattzeile{};
        merk_.Buchung = b;
        merk_.Betrag = betrag_;
        merk_.Seite = seite;
        merk_.Art = art;
        merk_.Satz = satz;
    }
    void ZeileAbgeben() {
        stapel_.push_back(merk_);
        if (stapel_.size() < vorgaben_.Stapelzeilen) return;
        // The first batches are set here: most sheets are set sooner by their own worker
        // than handed around, and the workers set other sheets meanwhile.
        if (selbstGesetzt_ < EigeneStapel) {
            ++selbstGesetzt_;
            StapelLeeren();
            return;
        }
        // what the sheet wrote before goes first
        puffer_->Leeren();
        vorgaben_.Zeilenabgabe(stapel_, belegbreite_);
        stapel_.clear();
    }
    // The lines not handed on are set here, before anything after them.
    void StapelLeeren() {
        if (stapel_.empty()) return;
        ZeilenSetzen(stapel_, belegbreite_);
        stapel_.clear();
    }

    std::int32_t konto_;
    const tGegenstand* gegenstand_;
    tBlattvorgaben vorgaben_;
    // Set for a sheet formatted away from the run; null on the run's state.
    tBlattpuffer* puffer_ = nullptr;
    tBlattergebnis* ergebnis_ = nullptr;
    std::vector<tKontoblatteintrag>* speicher_;
    bool T_ = false;
    double faktor_ = 1.0;
    std::string trenner_;
    int D_ = 10, P_ = 49, G_ = 7, BSB_ = 0, MSB_ = 0;

    bool stapeln_ = false;
    std::vector<tBlattzeile> stapel_;
    tBlattzeile merk_;
    static constexpr int EigeneStapel = 8;
    int selbstGesetzt_ = 0;

    std::vector<tEintrag> eintraege_;
    std::array<std::int32_t, 2> kopf_{-1, -1};
    std::array<std::int32_t, 2> zeiger_{-1, -1};
    // The item bookings of an item sheet's entries, by entry (empty for other sheets).
    std::vector<const tGegenstandsbuchung*> gegenstaende_;
    // The entries whose records, and those whose texts, are fetched ahead while printing.
    std::array<std::int32_t, 2> voraus_{-1, -1};
    std::array<std::int32_t, 2> vorausText_{-1, -1};
    std::array<std::array<std::int32_t, Tagesplaetze>, 2> tagesindex_{};

    // A sheet formatted away from the run whose class lists are in date order takes
    // its lines straight from them (see tKontoblattindex::Datumsfolge): per list of the
    // sheet, one source for each class walked, in the order walked, each holding its
    // next entry; a line is the earliest of them, the first source on a tie. A busy
    // year's VAT account lists most of the year, and its entries (twelve bytes each)
    // were the largest memory the sheets took.
    struct tQuelle {
        const DirGlied* Buchung = nullptr;  // the next entry; none when the source is done
        std::uint8_t Seite = 0;
        Buchungsarten Art = Buchungsarten::Aufwand;
        std::size_t Klasse = 0;  // its index
        // The account's places in the index (a sheet of an account) and the readers
        // running ahead of them, with the booking taken last, whose second side may
        // still follow.
        tIndexplaetze Plaetze, VorausRecord, VorausText;
        tListenplatzzeiger Satz, VorausSatz, VorausTextsatz;
        const DirGlied* Offen = nullptr;
        std::uint8_t Schritt = 0;
        // The next record of the whole class list (a VAT account's walk).
        const DirGlied* Weg = nullptr;
    };
    bool strom_ = false;
    bool ganzerWeg_ = false;  // the sources walk the whole class lists
    bool vst_ = false, ust_ = false;
    // MwstEmpfaenger of the sheet's account by half and VAT kind, for the walk of a VAT
    // account over most of the journal.
    static constexpr std::size_t Mwstarten = 6;
    std::array<std::array<bool, Mwstarten>, 2> empfaenger_{};
    std::array<std::array<tQuelle, BuchungsartenAnzahl>, 2> quellen_{};
    std::array<int, 2> quellenzahl_{};
    std::array<int, 2> wahl_{-1, -1};  // the source of each list's current line

    tGenaueSumme sollSumme_, habenSumme_, zwischenstand_, sollZug_, habenZug_;
    double mengeZu_ = 0.0, mengeAb_ = 0.0;
    double betrag_ = 0.0;
    std::size_t belegbreite_ = 0;
    mutable tHaelftenmerker haelfte_;
    bool satzGemerkt_ = false;
    double satzFaktor_ = 0.0;
    std::string satzText_;
    bool ausgabeGesperrt_ = false;  // the closing of a VAT profit-and-loss account prints nothing
    std::string zeile_;              // the line being written
    // The booking text and the counter-account note being set: kept from line to line,
    // so that a sheet of a hundred thousand lines does not allocate for each.
    std::string text_, gegen_;

    // --- the run's state, or what stands for it away from the run ---
    // The loop that formats sheets away from the run starts only while output is on.
    bool AusgabeAn() const { return puffer_ ? true : AusgabeAktiv(); }
    bool EigeneDatei() const { return !puffer_ && Kontoblaetter.KontoblattDatei; }
    const tKontoblattindex& Index() const { return puffer_ ? *vorgaben_.Index : KontoblattindexAktuell(); }
    void ZeileHinaus(const std::string& t) {
        if (puffer_)
            puffer_->Zeile(t);
        else
            ZeileSchreiben(t);
    }
    void Textliste(const std::vector<std::string>& liste) {
        if (!puffer_) {
            TextlisteSchreiben(liste, false);
            return;
        }
        for (const std::string& z : liste) puffer_->Zeile(KontenanfangZeile(z));
    }
    static std::size_t Zugspalte(std::size_t spalte) {
        return spalte == Jahresspalte::SOLLZUG ? 0 : spalte == Jahresspalte::HABENZUG ? 1 : 2;
    }
    void JahreswertSetzen(std::size_t spalte, double wert) {
        if (!ergebnis_) {
            Jahreswert(spalte, konto_) = wert;
            return;
        }
        const std::size_t i = Zugspalte(spalte);
        ergebnis_->Gesetzt[i] = true;
        ergebnis_->Werte[i] = wert;
    }
    double JahreswertLesen(std::size_t spalte) const {
        if (!ergebnis_) return Jahreswert(spalte, konto_);
        if (spalte != Jahresspalte::AB) {
            const std::size_t i = Zugspalte(spalte);
            if (ergebnis_->Gesetzt[i]) return ergebnis_->Werte[i];
        }
        // the opening balance stays while the loop runs
        const auto& s = Konten.Jahreswerte.Spalten[spalte];
        return konto_ > 0 && static_cast<std::size_t>(konto_) < s.size() ? s[static_cast<std::size_t>(konto_)] : 0.0;
    }
    bool MengeEnthaelt(int menge) const {
        if (!ergebnis_) return LongsetEnthaelt(konto_, Mengenlongset(menge));
        const std::vector<std::uint8_t>* m = menge == Menge::UMLAUFKONTEN ? vorgaben_.Umlauf : vorgaben_.Verbind;
        return m && static_cast<std::size_t>(konto_) < m->size() && (*m)[static_cast<std::size_t>(konto_)] != 0;
    }
    void MengeAendern(int menge, bool einfuegen) {
        if (ergebnis_) {
            ergebnis_->Mengenschritte.push_back({menge, einfuegen});
        } else if (einfuegen) {
            LongsetEinfuegen(Mengenlongset(menge), konto_);
        } else {
            LongsetEntfernen(Mengenlongset(menge), konto_);
        }
    }
    void Melden(tBlattergebnis::tMeldung art, const std::string& text) {
        if (ergebnis_) {
            ergebnis_->Meldungen.emplace_back(art, text);
        } else if (art == tBlattergebnis::tMeldung::Log) {
            LogZeileSchreiben(text);
        } else {
            Fehlerzeile(text);
        }
    }
    double Netto(bool rundung, double brutto, double faktor) {
        if (!ergebnis_) return NettoAusBrutto(rundung, brutto, faktor);
        ergebnis_->NettoGerechnet = true;
        ergebnis_->FaktorFehlt = faktor == 0.0;
        if (faktor != 0.0) return NettoAusBruttoRechnen(rundung, brutto, faktor);
        ergebnis_->Meldungen.emplace_back(tBlattergebnis::tMeldung::MwstFaktor, std::string());
        return brutto;
    }
    bool FaktorFehlt() const { return ergebnis_ ? ergebnis_->FaktorFehlt : MwstHilfen.MwstFaktorFehlt; }
    void MwstZaehlen(tDatumscode datum) {
        const auto i = static_cast<std::size_t>(std::clamp(MwstZeitraumIndex(datum), 0, 9));
        if (ergebnis_)
            ++ergebnis_->AnzahlMwst[i];
        else
            ++Zeitraeume.AnzahlMwst[i];
    }

    // --- output ---
    bool Aktiv() const { return !ausgabeGesperrt_ && AusgabeAn(); }
    void Text(std::string_view t) { zeile_ += t; }
    void Betrag(int breite, double x) { BetragAnhaengen(zeile_, breite, -1, x); }
    void Zeilenende() {
        ZeileHinaus(zeile_);
        zeile_.clear();
    }
    void Zeile(const std::string& t) {
        zeile_ += t;
        Zeilenende();
    }
    // What is left of a line (nothing normally) goes out without a line end.
    void ZeileAusgeben(bool mitEnde) {
        if (mitEnde)
            Zeilenende();
        else if (!zeile_.empty()) {
            if (puffer_)
                puffer_->Text(zeile_);
            else
                TextSchreiben(zeile_);
            zeile_.clear();
        }
    }
    double Gedruckt(double x) const { return x / faktor_; }

    bool Aufwand() const { return InMenge(konto_, Menge::AUFWANDSKONTEN); }
    bool Ertrag() const { return InMenge(konto_, Menge::ERTRAGSKONTEN); }

    // --- the sheet's file and heading ---
    bool EigeneDateiOeffnen(const std::string& name) {
        if (!rewritedat(name)) return false;
        TextlisteSchreiben(Daten3.Kontenanfang[1], true);
        return true;
    }

    bool KontoblattOeffnen() {
        if (!EigeneDatei()) {
            if (Aktiv()) Zeile("");
        } else {
            const std::string kurz = KontoKurzzeichen(konto_);
            const std::string name = (kurz.size() == 1 ? kurz + kurz : KontoNummer(konto_)) + ".KTO";
            if (!EigeneDateiOeffnen(name)) return false;
        }
        Textliste(Daten3.Kontenanfang[0]);
        return true;
    }

    void KontoblattKopf() {
        if (!Aktiv()) return;
        if (!puffer_) KonverterUeberschrift();
        Text(Aufwand() ? "Aufwandskonto" : Ertrag() ? "Ertragskonto" : "Bestandskonto");
        const auto breite = static_cast<std::uint8_t>(std::clamp(vorgaben_.Kontotextbreite, 0, 255));
        Text(" " + KontoblattBezeichnung(konto_) + " " + BezeichnungAbkuerzen(KontoErklaerung(konto_), breite));
        Zeile(Aufwand() ? " (soll)" : Ertrag() ? " (haben)" : "");
        if (gegenstand_) {
            Zeile("Unterkonto Gegenstand " + gegenstand_->Name);
            std::string erklaerung;
            GegenstandErklaerungstextSuchen(erklaerung, konto_, gegenstand_->Name);
            if (!erklaerung.empty()) Zeile("Beschreibung: " + erklaerung);
        }
        if (Konverter.KonverterTabellenliste) Zeile(".TA NO");
    }

    void SpaltenkopfSchreiben() {
        if (!gegenstand_)
            Text(Leerfeld(P_ + D_ - 6));
        else
            Text(Leerfeld(P_ + G_ - 4) + "STK S" + Leerfeld(G_ - 4) + "STK H" + Leerfeld(D_ - 4));
        Zeile("SOLL" + Leerfeld(D_ - 3) + (vorgaben_.Zwischenstand ? "HABEN   ZWISCHENSTAND" : "HABEN"));
    }

    void TKontoLinieSchreiben() {
        const auto n = static_cast<std::size_t>(std::max(P_ + D_ + 1, 0));
        Zeile(std::string(n, '\xC4') + '\xC2' + std::string(n, '\xC4'));
    }

    // A line of 94 characters: two words with their notes at fixed columns (1-based).
    static std::string Kopfzeile(std::initializer_list<std::pair<int, std::string_view>> teile) {
        std::string z;
        for (const auto& [spalte, wort] : teile) {
            z = Aufgefuellt(z, spalte - 1);
            z += wort;
        }
        return z;
    }

    void TKopfBestandskonto() {
        Zeile(Kopfzeile({{26, "SOLL"}, {80, "HABEN"}}));
        TKontoLinieSchreiben();
    }

    void UstSpaltenkopf(bool erfolg) {
        if (erfolg) {
            Zeile("");
        } else if (!T_) {
            SpaltenkopfSchreiben();
        } else {
            if (InMenge(konto_, Menge::VORSTEUERKONTO))
                Zeile(Kopfzeile({{6, "SOLL"}, {12, "(Vorsteuer)"}, {63, "HABEN"}, {69, "(Umbuchung auf Verr.konto)"}}));
            else
                Zeile(Kopfzeile(
                    {{6, "SOLL"}, {12, "(Umbuchung auf Verr.konto)"}, {75, "HABEN"}, {81, "(Umsatzsteuer)"}}));
            TKontoLinieSchreiben();
        }
    }

    void LeereSollSpalte() {
        if (T_) Text(Leerfeld(P_ + D_) + trenner_);
    }

    // --- opening and closing ---
    void AnfangsbestandSchreiben() {
        double ab = JahreswertLesen(Jahresspalte::AB);
        double q = 0.0;
        if (gegenstand_) {
            ab = gegenstand_->AnfangWert;
            q = gegenstand_->AnfangMenge;
            if (ab < -Nullgrenze)
                mengeAb_ = -q;
            else
                mengeZu_ = q;
        }
        if (ab >= -Nullgrenze)
            sollSumme_.Addieren(ab);
        else
            habenSumme_.Addieren(-ab);
        if (!Aktiv()) return;
        const bool haben = ab < -Nullgrenze;
        if (haben) LeereSollSpalte();
        Text(Aufgefuellt("Anfangsbestand", P_));
        if (gegenstand_) {
            if (!haben)
                Text(Mengentext(G_, std::fabs(q)) + " " + Leerfeld(MSB_));
            else
                Text(Mengentext(MSB_ + G_, -q) + " ");
        }
        if (!haben) {
            Text(Betragstext(D_, Gedruckt(std::fabs(ab))));
            if (T_) Text(trenner_);
            Zeilenende();
        } else {
            Zeile(Betragstext(BSB_ + D_, Gedruckt(-ab)));
        }
    }

    void KontoblattAbschluss(bool dateiSchliessen) {
        const double bal = sollSumme_.Wert() - habenSumme_.Wert();
        const double mb = mengeAb_ - mengeZu_;
        const bool uv = InMenge(konto_, Menge::UMLAUFVERBINDKONTEN);
        if (bal < -Nullgrenze) {
            JahreswertSetzen(Jahresspalte::SALDO, bal);
            if (uv && !InMenge(konto_, Menge::IMMERUMLAUFKONTEN)) {
                MengeAendern(Menge::VERBINDKONTEN, true);
                MengeAendern(Menge::UMLAUFKONTEN, false);
            }
            if (InMenge(konto_, Menge::BESTANDSKONTEN)) MengeAendern(Menge::PASSIVAKONTEN, true);
        } else if (bal > Nullgrenze) {
            JahreswertSetzen(Jahresspalte::SALDO, bal);
            if (uv && !MengeEnthaelt(Menge::VERBINDKONTEN)) {
                MengeAendern(Menge::UMLAUFKONTEN, true);
                MengeAendern(Menge::VERBINDKONTEN, false);
            }
            if (InMenge(konto_, Menge::BESTANDSKONTEN) && !InMenge(konto_, Menge::EIGENKAPITALKONTEN))
                MengeAendern(Menge::AKTIVAKONTEN, true);
        } else {
            JahreswertSetzen(Jahresspalte::SALDO, std::fabs(bal));
            if (uv && !MengeEnthaelt(Menge::VERBINDKONTEN) && !MengeEnthaelt(Menge::UMLAUFKONTEN)) {
                if (InMenge(konto_, Menge::IMMERVERBINDKONTEN) || InMenge(konto_, Menge::SOLLTEPASSIVKONTEN))
                    MengeAendern(Menge::VERBINDKONTEN, true);
                else
                    MengeAendern(Menge::UMLAUFKONTEN, true);
            }
        }

        if (Aktiv()) {
            const bool soll = bal >= -Nullgrenze;
            const bool null = std::fabs(bal) <= Nullgrenze;
            std::string marke;
            if (InMenge(konto_, Menge::UMSATZSTEUERKONTO)) {
                if (!soll || null) {
                    marke = "zu verrechnende Umsatzsteuer";
                } else {
                    LeereSollSpalte();
                    marke = "Korrektur (negativ) zu verrechnende Umsatzsteuer";
                }
            } else if (InMenge(konto_, Menge::VORSTEUERKONTO)) {
                if (soll || null) {
                    LeereSollSpalte();
                    marke = "zu verrechnende Vorsteuer";
                } else {
                    marke = "Korrektur (negativ) zu verrechnende Vorsteuer";
                }
            } else if (!soll) {
                marke = uv ? "Endbestand Verbindlichkeit" : "Endbestand";
            } else {
                marke = (uv && bal > Nullgrenze) ? std::string("Endbestand Umlaufvermögen"_cp) : "Endbestand";
                LeereSollSpalte();
            }
            Text(Aufgefuellt(marke, P_));
            if (gegenstand_) {
                if (!soll)
                    Text(Mengentext(G_, std::fabs(mb)) + " " + Leerfeld(MSB_));
                else
                    Text(Mengentext(MSB_ + G_, -mb) + " ");
            }
            if (!soll) {
                Text(Betragstext(D_, Gedruckt(-bal)));
                if (T_) Text(trenner_);
                Zeilenende();
            } else {
                Zeile(Betragstext(BSB_ + D_, Gedruckt(std::fabs(bal))));
            }

            const double s = std::max(sollSumme_.Wert(), habenSumme_.Wert());
            const double mq = std::max(mengeAb_, mengeZu_);
            if (!T_) {
                Text(Leerfeld(P_));
                if (gegenstand_) Text(Regel(G_) + " " + Regel(G_) + " ");
                Zeile(Regel(D_) + " " + Regel(D_));
                Text(Leerfeld(P_));
                if (gegenstand_) Text(Mengentext(G_, mq) + " " + Mengentext(G_, mq) + " ");
                Zeile(Betragstext(D_, Gedruckt(s)) + Betragstext(BSB_, Gedruckt(s)));
            } else {
                Zeile(Regel(P_ + D_) + trenner_ + Regel(P_ + D_));
                Zeile(Betragstext(P_ + D_, Gedruckt(s)) + trenner_ + Betragstext(P_ + BSB_ + D_, Gedruckt(s)));
            }
        }
        if (dateiSchliessen && EigeneDatei()) AusgabedateiSchliessen();
    }

    // --- entries ---
    std::int32_t Tagesplatz(tDatumscode d) const {
        const tDatumscode a = Zeitraeume.JahrAnfang, e = Zeitraeume.JahrEnde;
        if (a > 0 && e >= a) d = std::clamp(d, a, e);
        const std::int32_t s = d % Tagesplaetze;
        return s < 0 ? s + Tagesplaetze : s;
    }

    bool BuchungEinordnen(const DirGlied* b, const tGegenstandsbuchung* g, std::uint8_t seite, int liste) {
        const std::int32_t platz = Tagesplatz(b->Datum);
        auto& index = tagesindex_[static_cast<std::size_t>(liste)];
        auto& kopf = kopf_[static_cast<std::size_t>(liste)];
        const auto neu = static_cast<std::int32_t>(eintraege_.size());
        tEintrag e{b, -1, seite};
        if (gegenstand_) gegenstaende_.push_back(g);
        if (kopf < 0) {
            eintraege_.push_back(e);
            kopf = neu;
            index[static_cast<std::size_t>(platz)] = neu;
            return true;
        }
        const tDatumscode erstes = eintraege_[static_cast<std::size_t>(kopf)].Buchung()->Datum;
        if (b->Datum < erstes) {
            e.Naechster = kopf;
            eintraege_.push_back(e);
            kopf = neu;
            if (platz != Tagesplatz(erstes)) index[static_cast<std::size_t>(platz)] = neu;
            return true;
        }
        std::int32_t anker = -1;
        std::int32_t s = platz;
        for (int n = 0; n < Tagesplaetze; ++n) {
            if (index[static_cast<std::size_t>(s)] >= 0) {
                anker = index[static_cast<std::size_t>(s)];
                break;
            }
            s = s == 0 ? Tagesplaetze - 1 : s - 1;
        }
        if (anker < 0) {
            Melden(tBlattergebnis::tMeldung::Fehler, "Grundlegender Speicherfehler in BuchungssatzInterpreter!");
            return false;
        }
        e.Naechster = eintraege_[static_cast<std::size_t>(anker)].Naechster;
        eintraege_.push_back(e);
        eintraege_[static_cast<std::size_t>(anker)].Naechster = neu;
        index[static_cast<std::size_t>(platz)] = neu;
        return true;
    }

    bool HabenEinordnen(const DirGlied* b, const tGegenstandsbuchung* g = nullptr) {
        return BuchungEinordnen(b, g, 1, T_ ? 1 : 0);
    }
    bool SollEinordnen(const DirGlied* b, const tGegenstandsbuchung* g = nullptr) {
        return BuchungEinordnen(b, g, 0, 0);
    }

    // The width BelegnummerAbtrennen would give, measured in place: every booking of
    // the sheet passes here, and a copy of each text only to measure it cost more than
    // writing the line.
    void BelegMessen(const DirGlied* b) {
        const tBuchungstext text = b->Text();
        const std::size_t p = text.find('|');
        if (p == std::string_view::npos) return;
        const std::size_t q = text.find(')');
        if (q == std::string_view::npos || q >= p || p <= q + 2) return;
        std::size_t n = p - q - 2;
        if (text[q + 2] == ' ') --n;
        if (n > belegbreite_ && n < 20) belegbreite_ = n;
    }

    bool BlattFilter(const DirGlied* b) const {
        if (!DatumImZeitraum(b->Datum, false)) return false;
        const tDatumscode letzter = std::min(Zeitraeume.LetztesBuchungsdatum, Zeitraeume.ZeitraumEnde);
        if (b->Datum == letzter) {
            const tBuchungstext text = b->Text();
            if (text.find("(NLBT)") != std::string::npos) {
                // away from the run the program log is off (the loop starts only then)
                if (!puffer_) LogdateiSchreiben(text);
                return false;
            }
        }
        return true;
    }

    // `texte`: f reads the booking texts (otherwise only the records are fetched ahead).
    template <typename F>
    void KlasseDurchlaufen(Buchungsarten klasse, bool texte, F&& f) {
        const tKontoblattindex& x = Index();
        const auto k = static_cast<std::size_t>(KlasseIndex(klasse));
        tIndexplaetze plaetze = x.Plaetze(k, konto_);
        // The bookings of one account lie scattered over the journal: the record a few
        // steps ahead and the text of the one after it are fetched while this one is
        // worked on, instead of waiting for each in turn.
        tIndexplaetze vorausRecord = plaetze, vorausText = plaetze;
        VorausSetzen(vorausRecord, vorausText);
        tListenplatzzeiger satz(x.Abschnitte[k]), vorausSatz(x.Abschnitte[k]), vorausTextsatz(x.Abschnitte[k]);
        while (!plaetze.Ende()) {
            if (!vorausRecord.Ende()) __builtin_prefetch(vorausSatz(vorausRecord.Naechster()));
            if (!vorausText.Ende()) {
                if (texte)
                    __builtin_prefetch(vorausTextsatz(vorausText.Naechster())->Textablage());
                else
                    vorausText.Naechster();
            }
            const DirGlied* b = satz(plaetze.Naechster());
            if (!BlattFilter(b)) continue;
            if (!f(b)) return;
        }
    }

    // The readers that run ahead of an account's places: the record of the place 32
    // steps ahead, the text of the one 16 steps ahead.
    static void VorausSetzen(tIndexplaetze& record, tIndexplaetze& text) {
        for (int n = 0; n < 32 && !record.Ende(); ++n) record.Naechster();
        for (int n = 0; n < 16 && !text.Ende(); ++n) text.Naechster();
    }

    void Reservieren(std::size_t n) {
        if (puffer_ && vorgaben_.Eintragsbedarf) vorgaben_.Eintragsbedarf(n);
        eintraege_.reserve(n);
    }

    // A VAT account's walk: every booking of the class list that names the account or
    // whose VAT share it can receive, in journal order.
    template <typename F>
    void KlasseGanzDurchlaufen(Buchungsarten klasse, F&& f) {
        const tKontoblattindex& x = Index();
        tHaelftenmerker haelfte;
        for (const DirGlied* b = x.Koepfe[static_cast<std::size_t>(KlasseIndex(klasse))]; b; b = b->Naechster()) {
            if (!KontoBetrifft(*b, konto_, haelfte) || !BlattFilter(b)) continue;
            if (!f(b)) return;
        }
    }

    // Room for every booking the index lists for the account, so that the entries of a
    // large sheet are not moved again and again while they grow.
    void EintraegeVorbereiten() {
        const tKontoblattindex& x = Index();
        std::size_t n = 0;
        for (std::size_t k = 0; k < x.Anzahl.size(); ++k) n += x.Eintraege(k, konto_);
        Reservieren(n);
    }

    // The same for a VAT account, whose bookings the index does not list: counted in
    // the class lists it walks. A list grown by doubling held up to twice its entries,
    // and a VAT account's sheet is among the largest.
    void UstEintraegeVorbereiten(std::initializer_list<Buchungsarten> klassen) {
        const tKontoblattindex& x = Index();
        tHaelftenmerker haelfte;
        std::size_t n = 0;
        for (Buchungsarten klasse : klassen)
            for (const DirGlied* b = x.Koepfe[static_cast<std::size_t>(KlasseIndex(klasse))]; b; b = b->Naechster())
                if (KontoBetrifft(*b, konto_, haelfte)) ++n;
        Reservieren(n);
    }

    // --- lines ---
    bool ListeLeer(int i) const {
        return strom_ ? wahl_[static_cast<std::size_t>(i)] < 0 : zeiger_[static_cast<std::size_t>(i)] < 0;
    }
    tEintrag Aktuell(int i) const {
        if (strom_) {
            const tQuelle& q =
                quellen_[static_cast<std::size_t>(i)][static_cast<std::size_t>(wahl_[static_cast<std::size_t>(i)])];
            return tEintrag{q.Buchung, -1, q.Seite};
        }
        return eintraege_[static_cast<std::size_t>(zeiger_[static_cast<std::size_t>(i)])];
    }
    void Weiter(int i) {
        if (strom_) {
            const auto l = static_cast<std::size_t>(i);
            Vorruecken(quellen_[l][static_cast<std::size_t>(wahl_[l])], i);
            wahl_[l] = Waehlen(i);
            return;
        }
        zeiger_[static_cast<std::size_t>(i)] = Aktuell(i).Naechster;
        VorausHolen(i);
    }
    // The line after the current one of list 0 is of the same day.
    bool NaechsterAmSelbenTag() {
        if (!strom_) {
            const tEintrag& jetzt = eintraege_[static_cast<std::size_t>(zeiger_[0])];
            return jetzt.Naechster >= 0 &&
                   eintraege_[static_cast<std::size_t>(jetzt.Naechster)].Buchung()->Datum == jetzt.Buchung()->Datum;
        }
        // every other source's next entry is of that day or later, and so is the one
        // after the current entry in its own source
        const auto w = static_cast<std::size_t>(wahl_[0]);
        const tDatumscode tag = quellen_[0][w].Buchung->Datum;
        for (int s = 0; s < quellenzahl_[0]; ++s) {
            const tQuelle& q = quellen_[0][static_cast<std::size_t>(s)];
            if (static_cast<std::size_t>(s) != w && q.Buchung && q.Buchung->Datum == tag) return true;
        }
        tQuelle danach = quellen_[0][w];
        Vorruecken(danach, 0);
        return danach.Buchung && danach.Buchung->Datum == tag;
    }

    // --- a sheet's lines straight from the class lists ---
    template <std::size_t N>
    bool StromMoeglich(const std::array<Buchungsarten, N>& klassen) const {
        if (!puffer_) return false;
        const tKontoblattindex& x = Index();
        if (x.JahrAnfang != Zeitraeume.JahrAnfang || x.JahrEnde != Zeitraeume.JahrEnde) return false;
        for (Buchungsarten k : klassen)
            if (!x.Datumsfolge[static_cast<std::size_t>(KlasseIndex(k))]) return false;
        return true;
    }
    // `ganz`: the sources walk the whole class lists (a VAT account), otherwise the
    // account's places of the index.
    template <std::size_t N>
    void StromAnlegen(const std::array<Buchungsarten, N>& klassen, bool ganz) {
        const tKontoblattindex& x = Index();
        strom_ = true;
        ganzerWeg_ = ganz;
        if (ganz)
            for (std::size_t h = 0; h < 2; ++h)
                for (std::size_t art = 0; art < Mwstarten; ++art)
                    empfaenger_[h][art] = MwstEmpfaenger(konto_, static_cast<tU>(art), static_cast<int>(h));
        for (std::size_t l = 0; l < 2; ++l) {
            quellenzahl_[l] = 0;
            if (l == 1 && !T_) continue;
            for (Buchungsarten klasse : klassen) {
                const auto k = static_cast<std::size_t>(KlasseIndex(klasse));
                tQuelle q;
                q.Art = klasse;
                q.Klasse = k;
                if (ganz) {
                    q.Weg = x.Koepfe[k];
                } else {
                    q.Plaetze = q.VorausRecord = q.VorausText = x.Plaetze(k, konto_);
                    VorausSetzen(q.VorausRecord, q.VorausText);
                    q.Satz = q.VorausSatz = q.VorausTextsatz = tListenplatzzeiger(x.Abschnitte[k]);
                }
                quellen_[l][static_cast<std::size_t>(quellenzahl_[l]++)] = q;
            }
        }
    }
    // Whether list `liste` takes an entry of the side: in the T layout each side has
    // a list of its own, otherwise list 0 takes both.
    bool ListeNimmt(int liste, int seite) const { return T_ ? seite == liste : liste == 0; }
    // The source's next entry for the list.
    void Vorruecken(tQuelle& q, int liste) {
        q.Buchung = nullptr;
        if (ganzerWeg_) {
            for (const DirGlied* b = q.Weg; b; b = b->Naechster()) {
                // KontoBetrifft from the table; the sheet's period last, since it filters
                // least (the three tests ask nothing that changes while the loop runs)
                if (b->Soll != konto_ && b->Haben != konto_) {
                    if (b->Mwstart == tU::Null) continue;
                    const auto art = static_cast<std::size_t>(b->Mwstart);
                    const int h = haelfte_(b->Datum);
                    if (!(art < Mwstarten ? empfaenger_[static_cast<std::size_t>(h)][art]
                                          : MwstEmpfaenger(konto_, b->Mwstart, h)))
                        continue;
                }
                const int seite = UstSeite(q.Art, b);
                if (seite < 0 || !ListeNimmt(liste, seite) || !BlattFilter(b)) continue;
                q.Buchung = b;
                q.Seite = static_cast<std::uint8_t>(seite);
                q.Weg = b->Naechster();
                return;
            }
            q.Weg = nullptr;
            return;
        }
        for (;;) {
            // a booking on both sides of the account: its credit entry, then its debit one
            if (q.Offen) {
                const DirGlied* b = q.Offen;
                if (q.Schritt == 0) {
                    q.Schritt = 1;
                    if (b->Haben == konto_ && ListeNimmt(liste, 1)) {
                        q.Buchung = b;
                        q.Seite = 1;
                        return;
                    }
                }
                q.Offen = nullptr;
                if (b->Soll == konto_ && ListeNimmt(liste, 0)) {
                    q.Buchung = b;
                    q.Seite = 0;
                    return;
                }
            }
            if (q.Plaetze.Ende()) return;
            if (!q.VorausRecord.Ende()) __builtin_prefetch(q.VorausSatz(q.VorausRecord.Naechster()));
            if (!q.VorausText.Ende()) __builtin_prefetch(q.VorausTextsatz(q.VorausText.Naechster())->Textablage());
            const DirGlied* b = q.Satz(q.Plaetze.Naechster());
            if (!BlattFilter(b)) continue;
            q.Offen = b;
            q.Schritt = 0;
        }
    }
    // The source with the earliest next entry of the list, the first one on a tie; -1
    // when all are done.
    int Waehlen(int liste) const {
        const auto& quellen = quellen_[static_cast<std::size_t>(liste)];
        int w = -1;
        for (int s = 0; s < quellenzahl_[static_cast<std::size_t>(liste)]; ++s) {
            const DirGlied* b = quellen[static_cast<std::size_t>(s)].Buchung;
            if (b && (w < 0 || b->Datum < quellen[static_cast<std::size_t>(w)].Buchung->Datum)) w = s;
        }
        return w;
    }
    // The records and texts of a large sheet lie scattered over the journal: the
    // record a few lines ahead is fetched while this line is written, and the text of
    // a nearer line through its record, fetched some lines before.
    static constexpr int Vorausabstand = 8;
    static constexpr int Textabstand = 4;
    void VorausHolen(int i) {
        RecordHolen(i);
        TextHolen(i);
    }
    void RecordHolen(int i) {
        std::int32_t& v = voraus_[static_cast<std::size_t>(i)];
        if (v < 0) return;
        const tEintrag& e = eintraege_[static_cast<std::size_t>(v)];
        __builtin_prefetch(e.Buchung());
        v = e.Naechster;
    }
    void TextHolen(int i) {
        std::int32_t& v = vorausText_[static_cast<std::size_t>(i)];
        if (v < 0) return;
        const tEintrag& e = eintraege_[static_cast<std::size_t>(v)];
        TextVorholen(e.Buchung());
        v = e.Naechster;
    }
    static void TextVorholen(const DirGlied* b) {
        const auto text = reinterpret_cast<std::uintptr_t>(b->Textablage());
        __builtin_prefetch(reinterpret_cast<const void*>(text));
        __builtin_prefetch(reinterpret_cast<const void*>(text + 64));
    }
    const tGegenstandsbuchung* EintragGegenstand(std::int32_t eintrag) const {
        return gegenstaende_.empty() ? nullptr : gegenstaende_[static_cast<std::size_t>(eintrag)];
    }

    bool LeereZeile(int i) {
        if (!Aktiv()) return true;
        if (i == 0)
            LeereSollSpalte();
        else if (T_)
            Zeilenende();
        return true;
    }

    static void KlassenmarkeEinfuegen(std::string& text, char marke) {
        const std::size_t p = text.find('(');
        text.insert(p == std::string::npos ? 0 : p + 1, 1, marke);
    }
    static void VorKlammerEinfuegen(std::string& text, const std::string& g) {
        const std::size_t p = text.find(')');
        text.insert(p == std::string::npos ? 0 : p, g);
    }

    std::int32_t Gegenkonto(const DirGlied* b) const { return b->Haben == konto_ ? b->Soll : b->Haben; }

    // The voucher column of an account that shows voucher numbers.
    void BelegspalteSchreiben(std::string_view beleg) {
        if (belegbreite_ == 0 || !InMenge(konto_, Menge::BELEGNUMMERKONTEN)) return;
        zeile_ += beleg;
        if (beleg.size() < belegbreite_) zeile_.append(belegbreite_ - beleg.size(), ' ');
        zeile_ += "  ";
    }

    // The counter-account note: blank, the counter account, the VAT letter or the
    // VAT text.
    void GegenvermerkBilden(const DirGlied* b, std::string_view mwsttext, bool kennbuchstabe) {
        std::string& g = gegen_;
        g.assign(1, ' ');
        g += KontoKurzzeichen(Gegenkonto(b));
        if (!mwsttext.empty())
            g += ' ';
        else if (kennbuchstabe && b->Mwstart != tU::Null) {
            if (const char c = MwstKennbuchstabe(b->Mwstart)) g += c;
        }
        g += mwsttext;
    }

    // The text with the class letter and the counter-account note set in.
    void TeileAnhaengen(const tTextteile& teile, char marke) {
        zeile_ += teile.VorMarke;
        zeile_ += marke;
        zeile_ += teile.VorKlammer;
        zeile_ += gegen_;
        zeile_ += teile.AbKlammer;
        zeile_ += teile.Rest;
    }

    void BuchungszeileSchreiben(const tEintrag& e, const tGegenstandsbuchung* g, std::string_view mwsttext,
                                bool erfolg) {
        if (!Aktiv()) return;
        const DirGlied* b = e.Buchung();
        mwsttext = mwsttext.substr(0, 120);
        // the text column: voucher number first where the account shows it, cut to
        // P_ - 1 characters and filled to P_
        const std::size_t anfang = zeile_.size();
        const tBuchungstext volltext = b->Text();
        tTextteile teile;
        if (!gegenstand_) GegenvermerkBilden(b, mwsttext, Mwstkonto(0, tU::Voll, 0) != 0);
        // The pieces serve where neither the class letter nor the note brings a ')'
        // or '|' of its own, which would change where the voucher number is looked for.
        if (!gegenstand_ && b->Buchungsart != ')' && b->Buchungsart != '|' &&
            gegen_.find_first_of(")|") == std::string::npos && TextZerlegen(volltext, true, teile)) {
            BelegspalteSchreiben(teile.Beleg);
            TeileAnhaengen(teile, b->Buchungsart);
        } else {
            std::string& text = text_;
            text.assign(volltext.Sicht());
            if (!gegenstand_) {
                KlassenmarkeEinfuegen(text, b->Buchungsart);
                VorKlammerEinfuegen(text, gegen_);
            } else {
                const std::size_t a = text.find('['), z = text.find(']');
                if (a != std::string::npos && z != std::string::npos && z > a) text.erase(a, z - a + 1);
            }
            const std::string beleg = BelegnummerAbtrennen(text, true);
            BelegspalteSchreiben(beleg);
            zeile_ += text;
        }
        if (P_ >= 1 && zeile_.size() - anfang > static_cast<std::size_t>(P_ - 1))
            zeile_.resize(anfang + static_cast<std::size_t>(P_ - 1));
        if (static_cast<std::int64_t>(zeile_.size() - anfang) < P_)
            zeile_.append(anfang + static_cast<std::size_t>(P_) - zeile_.size(), ' ');
        const int seite = e.Seite();
        if (erfolg) {
            double a = betrag_;
            if ((Aufwand() && b->Haben == konto_) || (Ertrag() && b->Soll == konto_)) a = -a;
            Betrag(D_, Gedruckt(a));
        } else if (!g) {
            Betrag(D_ + seite * BSB_, Gedruckt(betrag_));
        } else {
            Text(Mengentext(G_ + seite * MSB_, std::fabs(g->Menge())) + " ");
            if (seite == 0) Text(Leerfeld(MSB_));
            Betrag(D_ + seite * BSB_, Gedruckt(betrag_));
        }
    }

    void ZwischenstandSchreiben(int i, int seite) {
        if (!Aktiv() || !vorgaben_.Zwischenstand || T_) return;
        bool zeigen = true;
        if (vorgaben_.ZwischenstandTag && !ListeLeer(0) && NaechsterAmSelbenTag()) zeigen = false;
        (void)i;
        zwischenstand_.Addieren(seite == 0 ? betrag_ : -betrag_);
        if (!zeigen) return;
        const double z = zwischenstand_.Wert();
        if (stapeln_) {
            merk_.Zeigen = true;
            merk_.Stand = z;
            return;
        }
        ZwischenstandDrucken(seite, z);
    }
    void ZwischenstandDrucken(int seite, double z) {
        Betrag((seite == 0 ? D_ + 1 : 0) + D_ + 1, Gedruckt(std::fabs(z)));
        Text(SollHabenKennung(z));
    }

    void ZeileAbschliessen(int seite) {
        if (seite == 0) {
            sollSumme_.Addieren(betrag_);
            sollZug_.Addieren(betrag_);
            JahreswertSetzen(Jahresspalte::SOLLZUG, sollZug_.Wert());
        } else {
            habenSumme_.Addieren(betrag_);
            habenZug_.Addieren(betrag_);
            JahreswertSetzen(Jahresspalte::HABENZUG, habenZug_.Wert());
        }
        if (!Aktiv()) return;
        if (T_ && seite == 0)
            Text(trenner_);
        else if (stapeln_)
            ZeileAbgeben();
        else
            Zeilenende();
    }

    bool BestandszeileSchreiben(int i) {
        if (ListeLeer(i)) return LeereZeile(i);
        const tEintrag& e = Aktuell(i);
        const DirGlied* b = e.Buchung();
        betrag_ = b->Betrag;
        if (InMenge(konto_, Menge::MWSTKONTEN) && Mwstkonto(0, tU::Voll, haelfte_(b->Datum)) != 0) {
            betrag_ = Netto(b->Rappenrundung, b->Betrag, MwstFaktor(b->Datum, b->Mwstart));
            if (FaktorFehlt()) return false;
        }
        const tGegenstandsbuchung* g = EintragGegenstand(zeiger_[static_cast<std::size_t>(i)]);
        if (stapeln_)
            ZeileMerken(b, e.Seite(), tBlattzeile::tArt::Bestand, false);
        else
            BuchungszeileSchreiben(e, g, "", false);
        ZwischenstandSchreiben(i, e.Seite());
        ZeileAbschliessen(e.Seite());
        if (g) {
            const double q = g->Menge();
            if (q >= 0.0005)
                mengeZu_ += q;
            else
                mengeAb_ += std::fabs(q);
        }
        Weiter(i);
        return true;
    }

    static std::string Satztext(double faktor) {
        const double satz = (faktor - 1.0) * 100.0;
        const double ganz = std::trunc(satz);
        const double rest = satz - ganz;
        if (rest > 0.05 && rest < 0.95) {
            const auto zehntel = static_cast<long long>(std::llround(rest * 10.0));
            return std::to_string(static_cast<long long>(ganz)) + "," + std::to_string(zehntel) + "%";
        }
        std::string t = std::to_string(std::llround(satz));
        if (t.size() < 2) t.insert(0, 2 - t.size(), ' ');
        return t + "%";
    }

    // Satztext of the factor of the line before, as long as the factor stays: a VAT
    // account lists every booking of the year at one of a few rates.
    const std::string& SatztextFuer(double faktor) {
        if (!satzGemerkt_ || faktor != satzFaktor_) {
            satzText_ = Satztext(faktor);
            satzFaktor_ = faktor;
            satzGemerkt_ = true;
        }
        return satzText_;
    }

    bool UstZeileSchreiben(int i, bool erfolg) {
        if (ListeLeer(i)) return LeereZeile(i);
        const tEintrag& e = Aktuell(i);
        const DirGlied* b = e.Buchung();
        const auto art = erfolg ? tBlattzeile::tArt::UstErfolg : tBlattzeile::tArt::Ust;
        MwstZaehlen(b->Datum);
        if (!InMenge(b->Soll, Menge::UMSATZSTEUERKONTEN) && !InMenge(b->Haben, Menge::UMSATZSTEUERKONTEN)) {
            const double f = MwstFaktor(b->Datum, b->Mwstart);
            betrag_ = b->Betrag - Netto(b->Rappenrundung, b->Betrag, f);
            if (FaktorFehlt()) return false;
            if (stapeln_)
                ZeileMerken(b, e.Seite(), art, true);
            else
                BuchungszeileSchreiben(e, nullptr, SatztextFuer(f), erfolg);
        } else {
            betrag_ = b->Betrag;
            if (stapeln_)
                ZeileMerken(b, e.Seite(), art, false);
            else
                BuchungszeileSchreiben(e, nullptr, "", erfolg);
        }
        ZwischenstandSchreiben(i, e.Seite());
        ZeileAbschliessen(e.Seite());
        Weiter(i);
        return true;
    }

    template <typename F>
    bool Drucken(F&& zeile) {
        const bool ok = Zeilendurchlauf(zeile);
        StapelLeeren();
        return ok;
    }
    template <typename F>
    bool Zeilendurchlauf(F&& zeile) {
        if (strom_) {
            for (int l = 0; l < 2; ++l) {
                for (int s = 0; s < quellenzahl_[static_cast<std::size_t>(l)]; ++s)
                    Vorruecken(quellen_[static_cast<std::size_t>(l)][static_cast<std::size_t>(s)], l);
                wahl_[static_cast<std::size_t>(l)] = Waehlen(l);
            }
            while (!ListeLeer(0) || !ListeLeer(1)) {
                if (!zeile(0)) return false;
                if (T_ && !zeile(1)) return false;
            }
            return true;
        }
        zeiger_ = kopf_;
        voraus_ = kopf_;
        vorausText_ = kopf_;
        for (int n = 0; n < Vorausabstand; ++n) {
            RecordHolen(0);
            RecordHolen(1);
        }
        for (int n = 0; n < Textabstand; ++n) {
            TextHolen(0);
            TextHolen(1);
        }
        while (!ListeLeer(0) || !ListeLeer(1)) {
            if (!zeile(0)) return false;
            if (T_ && !zeile(1)) return false;
        }
        return true;
    }

    void ZuegeNullen() {
        JahreswertSetzen(Jahresspalte::SOLLZUG, 0.0);
        JahreswertSetzen(Jahresspalte::HABENZUG, 0.0);
    }

    // --- the three writers ---
    bool BestandskontoSchreiben() {
        if (!KontoblattOeffnen()) return false;
        KontoblattKopf();
        if (Aktiv()) {
            if (T_)
                TKopfBestandskonto();
            else
                SpaltenkopfSchreiben();
        }
        ZuegeNullen();
        AnfangsbestandSchreiben();
        zwischenstand_ = {};
        zwischenstand_.Addieren(JahreswertLesen(Jahresspalte::AB));

        bool ok = true;
        if (!gegenstand_ && StromMoeglich(AlleKlassen)) {
            // the voucher column's width is known before the first line
            if (InMenge(konto_, Menge::BELEGNUMMERKONTEN))
                for (Buchungsarten klasse : AlleKlassen) KlasseDurchlaufen(klasse, true, [&](const DirGlied* b) {
                        BelegMessen(b);
                        return true;
                    });
            StromAnlegen(AlleKlassen, false);
        } else if (!gegenstand_) {
            EintraegeVorbereiten();
            // only a sheet that shows the voucher column needs its width
            const bool belege = InMenge(konto_, Menge::BELEGNUMMERKONTEN);
            for (Buchungsarten klasse : AlleKlassen) {
                KlasseDurchlaufen(klasse, belege, [&](const DirGlied* b) {
                    if (b->Haben == konto_) {
                        if (belege) BelegMessen(b);
                        if (!(ok = HabenEinordnen(b))) return false;
                    }
                    if (b->Soll == konto_) {
                        if (belege) BelegMessen(b);
                        if (!(ok = SollEinordnen(b))) return false;
                    }
                    return true;
                });
                if (!ok) return false;
            }
        } else {
            for (const tGegenstandsbuchung& g : Gegenstandsbuchungen(konto_)) {
                if (g.Anfangsposten || g.Name() != gegenstand_->Name || !g.Buchung) continue;
                if (!BlattFilter(g.Buchung)) continue;
                if (g.Buchung->Haben == konto_ && !HabenEinordnen(g.Buchung, &g)) return false;
                if (g.Buchung->Soll == konto_ && !SollEinordnen(g.Buchung, &g)) return false;
            }
        }
        if (!Drucken([&](int i) { return BestandszeileSchreiben(i); })) return false;
        KontoblattAbschluss(true);
        return true;
    }

    bool UstAnteilPruefen(const DirGlied* b) const {
        const int d = vst_ ? 1 : 0;
        const int d2 = b->AndereMwst ? (ust_ ? 1 : 0) : d;
        const int n = haelfte_(b->Datum);
        const tU k = b->Mwstart;
        if (k == tU::Null) return false;
        if (konto_ == Mwstkonto(d, k, n)) return true;
        if (konto_ != Mwstkonto(d, tU::Voll, n)) return false;
        return (k == tU::Halb && Mwstkonto(d2, tU::Halb, n) == 0) ||
               (k == tU::Sonderm && Mwstkonto(d2, tU::Sonderm, n) == 0);
    }

    // The side a VAT account's sheet lists a booking of the class on (0 debit, 1 credit),
    // -1 when it does not list it; the booking names the account or can give it VAT.
    int UstSeite(Buchungsarten klasse, const DirGlied* b) const {
        const int n = haelfte_(b->Datum);
        if (b->Haben == konto_) return 1;
        if (b->Soll == konto_) return 0;
        if (klasse == Buchungsarten::Aufwand) {
            const bool gegen = b->AndereMwst ? vst_ : ust_;
            if (gegen && Mwstkonto(1, tU::Voll, n) != 0) return -1;
            if (InMenge(b->Soll, Menge::AUFWANDSKONTEN) && UstAnteilPruefen(b)) return 0;
            if (InMenge(b->Haben, Menge::AUFWANDSKONTEN) && UstAnteilPruefen(b)) return 1;
        } else if (klasse == Buchungsarten::Ertrag) {
            const bool gegen = b->AndereMwst ? ust_ : vst_;
            if (gegen) return -1;
            if (InMenge(b->Haben, Menge::ERTRAGSKONTEN) && UstAnteilPruefen(b)) return 1;
            if (InMenge(b->Soll, Menge::ERTRAGSKONTEN) && UstAnteilPruefen(b)) return 0;
        } else {
            if (!UstAnteilPruefen(b)) return -1;
            if (!InMenge(b->Haben, Menge::BESTANDSKONTEN) && !InMenge(b->Soll, Menge::BESTANDSKONTEN)) return -1;
            std::int32_t stelle = 0;
            const bool r = KorrekturbuchungErkennen(b->Text().Sicht(), stelle) ? vst_ : ust_;
            if (InMenge(b->Haben, Menge::MWSTKONTEN) && r) return 1;
            if (InMenge(b->Soll, Menge::MWSTKONTEN) && (!r || Mwstkonto(1, tU::Voll, n) == 0)) return 0;
        }
        return -1;
    }

    bool UstKontoSchreiben() {
        Melden(tBlattergebnis::tMeldung::Log, "UstKontoSchreiben " + KontoKurzzeichen(konto_) + Zeitraumtext());
        gegenstand_ = nullptr;
        const bool erfolg = InMenge(konto_, Menge::ERFOLGSKONTEN);
        if (!KontoblattOeffnen()) return false;
        if (Aktiv()) {
            KontoblattKopf();
            UstSpaltenkopf(erfolg);
        }
        ZuegeNullen();
        zwischenstand_ = {};
        zwischenstand_.Addieren(JahreswertLesen(Jahresspalte::AB));
        if (!erfolg) AnfangsbestandSchreiben();

        bool ok = true;
        vst_ = InMenge(konto_, Menge::VORSTEUERKONTO);
        ust_ = InMenge(konto_, Menge::UMSATZSTEUERKONTO);
        constexpr std::array<Buchungsarten, 3> klassen{Buchungsarten::Aufwand, Buchungsarten::Ertrag,
                                                       Buchungsarten::Neutral};
        if (StromMoeglich(klassen)) {
            StromAnlegen(klassen, true);
        } else {
            UstEintraegeVorbereiten({Buchungsarten::Aufwand, Buchungsarten::Ertrag, Buchungsarten::Neutral});
            for (Buchungsarten klasse : klassen) {
                KlasseGanzDurchlaufen(klasse, [&](const DirGlied* b) {
                    const int seite = UstSeite(klasse, b);
                    if (seite == 1) return ok = HabenEinordnen(b);
                    if (seite == 0) return ok = SollEinordnen(b);
                    return true;
                });
                if (!ok) return false;
            }
        }
        if (!Drucken([&](int i) { return UstZeileSchreiben(i, erfolg); })) return false;
        if (!erfolg) {
            KontoblattAbschluss(true);
            return true;
        }
        // The closing computes the balance and the sets without printing; the two summary
        // lines still belong into the sheet's own file, which is closed after them.
        ausgabeGesperrt_ = true;
        KontoblattAbschluss(false);
        ausgabeGesperrt_ = false;
        if (Aktiv()) {
            double s = JahreswertLesen(Jahresspalte::SALDO);
            std::string marke;
            if (Ertrag()) {
                marke = std::string("Abzuführende Umsatzsteuer"_cp);
                s = -s;
            } else if (Aufwand()) {
                marke = "Erstattbare Vorsteuer";
            }
            Zeile(Regel(P_ + D_));
            Zeile(marke + Betragstext(P_ + D_ - static_cast<int>(marke.size()), Gedruckt(s)));
        }
        if (EigeneDatei()) AusgabedateiSchliessen();
        return true;
    }

    void ErfolgszeileSchreiben(const DirGlied* b) {
        if (!Aktiv()) return;
        const bool abtrennen = !InMenge(konto_, Menge::BELEGNUMMERKONTEN);
        GegenvermerkBilden(b, {}, Mwstkonto(0, tU::Voll, haelfte_(b->Datum)) != 0);
        const std::size_t anfang = zeile_.size();
        const tBuchungstext volltext = b->Text();
        tTextteile teile;
        // The voucher number goes before the inserts here, so only a class letter ')'
        // would move what the note is put before.
        if (b->Buchungsart != ')' && TextZerlegen(volltext, abtrennen, teile)) {
            TeileAnhaengen(teile, b->Buchungsart);
        } else {
            std::string& text = text_;
            text.assign(volltext.Sicht());
            if (abtrennen) BelegnummerAbtrennen(text, true);
            KlassenmarkeEinfuegen(text, b->Buchungsart);
            VorKlammerEinfuegen(text, gegen_);
            zeile_ += text;
        }
        if (P_ >= 1 && zeile_.size() - anfang > static_cast<std::size_t>(P_ - 1))
            zeile_.resize(anfang + static_cast<std::size_t>(P_ - 1));
        Betrag(P_ + D_ - static_cast<int>(zeile_.size() - anfang), Gedruckt(betrag_));
        Zeilenende();
    }

    bool ErfolgskontoSchreiben() {
        gegenstand_ = nullptr;
        ZuegeNullen();
        const bool aufwand = Aufwand();
        if (!EigeneDatei()) {
            if (Aktiv()) Zeile("");
        } else {
            std::string name = KontoKurzzeichen(konto_);
            if (name.size() == 1) name = aufwand ? name + "-" : "-" + name;
            if (!EigeneDateiOeffnen(name + ".KTO")) return false;
        }
        Textliste(Daten3.Kontenanfang[0]);
        KontoblattKopf();

        tGenaueSumme summe;
        bool ok = true;
        auto buchen = [&](const DirGlied* b) {
            if (stapeln_) {
                ZeileMerken(b, 0, tBlattzeile::tArt::Erfolg, false);
                ZeileAbgeben();
            } else {
                ErfolgszeileSchreiben(b);
            }
            summe.Addieren(betrag_);
            if (b->Soll == konto_) {
                sollZug_.Addieren(std::fabs(betrag_));
                JahreswertSetzen(Jahresspalte::SOLLZUG, sollZug_.Wert());
            } else if (b->Haben == konto_) {
                habenZug_.Addieren(std::fabs(betrag_));
                JahreswertSetzen(Jahresspalte::HABENZUG, habenZug_.Wert());
            }
        };
        KlasseDurchlaufen(aufwand ? Buchungsarten::Aufwand : Buchungsarten::Ertrag, true, [&](const DirGlied* b) {
            const double f = MwstFaktor(b->Datum, b->Mwstart);
            if ((b->Soll == konto_ && aufwand) || (b->Haben == konto_ && !aufwand))
                betrag_ = Netto(b->Rappenrundung, b->Betrag, f);
            else if ((b->Haben == konto_ && aufwand) || (b->Soll == konto_ && !aufwand))
                betrag_ = -Netto(b->Rappenrundung, b->Betrag, f);
            else
                return true;
            if (FaktorFehlt()) return ok = false;
            buchen(b);
            return true;
        });
        if (!ok) return false;
        KlasseDurchlaufen(Buchungsarten::Neutral, true, [&](const DirGlied* b) {
            if (b->Soll != konto_ && b->Haben != konto_) return true;
            const bool negativ = (b->Soll == konto_ && !aufwand) || (b->Haben == konto_ && aufwand);
            betrag_ = negativ ? -b->Betrag : b->Betrag;
            buchen(b);
            return true;
        });
        StapelLeeren();
        if (Aktiv()) {
            Zeile(Regel(P_ + D_));
            Zeile(Betragstext(P_ + D_, Gedruckt(summe.Wert())));
        }
        JahreswertSetzen(Jahresspalte::SALDO, aufwand ? summe.Wert() : -summe.Wert());
        if (EigeneDatei()) AusgabedateiSchliessen();
        return true;
    }
};

}  // namespace

void KontoblaetterInitialisieren() {
    Kontoblaetter = tKontoblaetter{};
}

const tKontoblattindex& KontoblattindexAktuell(unsigned threads) {
    tKontoblattindex& x = Kontoblaetter.Index;
    if (!IndexAktuell(x)) IndexBauen(x, threads);
    return x;
}

void TeilindexBauen(tKontoblattindex& x, const std::vector<std::uint8_t>& auswahl, unsigned threads) {
    IndexBauen(x, threads, &auswahl);
}

std::string BelegnummerAbtrennen(std::string& text, bool entfernen) {
    std::string beleg;
    const std::size_t p = text.find('|');
    if (p == std::string::npos) return beleg;
    const std::size_t q = text.find(')');
    if (q == std::string::npos || q >= p) return beleg;
    if (p > q + 2) beleg = text.substr(q + 2, p - q - 2);
    if (!beleg.empty() && beleg[0] == ' ') beleg.erase(0, 1);
    if (entfernen && p + 1 > q + 2) text.erase(q + 2, p - q - 1);
    return beleg;
}

bool KontoSchreiben(bool Umrechnen, const tGegenstand* Blattgegenstand) {
    const std::int32_t konto = Positionen.AktuellesKonto;
    const std::uint8_t b = KontoBuchstabe(konto);
    LogdateiSchreiben("KontoSchreiben " + std::string(1, b ? static_cast<char>(b) : ' ') + Zeitraumtext());
    bool ergebnis = true;
    if (KontoindexGueltig(konto) && konto <= Konten.Kontenanzahl) {
        // The sheet formatted ahead by the account loop's workers, when there is one.
        if (!Blattgegenstand && VorlaufUebernehmen(konto, Umrechnen, ergebnis)) return ergebnis;
        // The sheet state (entry lists, day indexes) lives on the heap only for this call.
        auto blatt = std::make_unique<tKontoblatt>(konto, Umrechnen, Blattgegenstand);
        ergebnis = blatt->Schreiben();
        if (Konverter.KonverterTabellenliste && AusgabeAktiv()) ZeileSchreiben(".TA");
        KontoInMengeAufnehmen(konto, Menge::KontenMitKontoblatt);
    }
    return ergebnis && !AbbruchMelden();
}

void KontoblattFormatieren(std::int32_t konto, const tBlattvorgaben& vorgaben, tBlattpuffer& puffer,
                           tBlattergebnis& ergebnis, std::vector<tKontoblatteintrag>& speicher) {
    ergebnis = tBlattergebnis{};
    auto blatt = std::make_unique<tKontoblatt>(konto, vorgaben, puffer, ergebnis, speicher);
    ergebnis.Ok = blatt->Schreiben();
    puffer.Leeren();
}

void BlattzeilenFormatieren(std::int32_t konto, const tBlattvorgaben& vorgaben, std::size_t belegbreite,
                            const std::vector<tBlattzeile>& zeilen, tBlattpuffer& puffer) {
    tBlattvorgaben v = vorgaben;
    v.Zeilenabgabe = nullptr;
    v.Eintragsbedarf = nullptr;
    tBlattergebnis ergebnis;  // setting lines leaves nothing for the run
    std::vector<tKontoblatteintrag> speicher;
    auto blatt = std::make_unique<tKontoblatt>(konto, v, puffer, ergebnis, speicher);
    blatt->ZeilenSetzen(zeilen, belegbreite);
    puffer.Leeren();
}

bool KontoblattergebnisAnwenden(std::int32_t konto, const tBlattergebnis& ergebnis) {
    constexpr std::array<std::size_t, 3> spalten{Jahresspalte::SOLLZUG, Jahresspalte::HABENZUG, Jahresspalte::SALDO};
    for (std::size_t i = 0; i < spalten.size(); ++i)
        if (ergebnis.Gesetzt[i]) Jahreswert(spalten[i], konto) = ergebnis.Werte[i];
    for (const auto& schritt : ergebnis.Mengenschritte) {
        if (schritt.Einfuegen)
            LongsetEinfuegen(Mengenlongset(schritt.Menge), konto);
        else
            LongsetEntfernen(Mengenlongset(schritt.Menge), konto);
    }
    for (std::size_t i = 0; i < ergebnis.AnzahlMwst.size(); ++i) Zeitraeume.AnzahlMwst[i] += ergebnis.AnzahlMwst[i];
    for (const auto& [art, text] : ergebnis.Meldungen) {
        switch (art) {
            case tBlattergebnis::tMeldung::Log: LogZeileSchreiben(text); break;
            case tBlattergebnis::tMeldung::Fehler: Fehlerzeile(text); break;
            case tBlattergebnis::tMeldung::MwstFaktor: MwstFaktorFehltMelden(); break;
        }
    }
    if (ergebnis.NettoGerechnet) MwstHilfen.MwstFaktorFehlt = ergebnis.FaktorFehlt;
    KontoInMengeAufnehmen(konto, Menge::KontenMitKontoblatt);
    return ergebnis.Ok && !AbbruchMelden();
}

}  // namespace km
