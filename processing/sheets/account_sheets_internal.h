// What the files of the account sheets share among themselves: the sheet being
// written (tKontoblatt) with its state and the small steps every line takes, and the
// helpers of its figures and VAT accounts. The sheet's frame, its entries, its lines
// and its three writers each have a file of their own; the index of the journal it
// reads has sheet_index.cpp.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "accounts/bookings/account_pairs.h"
#include "accounts/bookings/vat_helpers.h"
#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/year/periods.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/frontend.h"
#include "base/logic/longset.h"
#include "base/settings/firm_settings.h"
#include "base/text/date_codes.h"
#include "processing/sheets/account_sheets.h"
#include "processing/sheets/prior_year.h"
#include "processing/sheets/sheet_helpers.h"
#include "processing/sheets/sheet_workers.h"

namespace km {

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

inline bool InMenge(std::int32_t konto, int menge) {
    return KontoindexGueltig(konto) && KontoInMenge(konto, menge);
}

inline Longset& Mengenlongset(int menge) {
    return Konten.Kontenmengen[static_cast<std::size_t>(menge)];
}

// The account that receives the VAT of a direction (0 output VAT, 1 input VAT), a VAT
// kind and a half of the VAT year; 0 when there is none.
inline std::int32_t Mwstkonto(int richtung, tU art, int haelfte) {
    const auto k = static_cast<int>(art);
    if (k > static_cast<int>(tU::Sonderm) || richtung < 0 || richtung > 1) return 0;
    return Konten.Automatikkonten[static_cast<std::size_t>(richtung * 8 + k * 2 + haelfte)];
}

inline int Haelfte(tDatumscode datum) {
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

inline double& Jahreswert(std::size_t spalte, std::int32_t konto) {
    static double leer = 0.0;
    auto& s = Konten.Jahreswerte.Spalten[spalte];
    if (konto <= 0 || static_cast<std::size_t>(konto) >= s.size()) {
        leer = 0.0;
        return leer;
    }
    return s[static_cast<std::size_t>(konto)];
}

inline std::string Betragstext(int breite, double x) {
    return BetragFormatieren(breite, -1, x);
}

inline std::string Mengentext(int breite, double x) {
    return BetragFormatieren(breite, 3, x);
}

inline std::string Regel(int breite) {
    return BetragFormatieren(breite, -1, Regelwert);
}

// Text padded with blanks to n characters (never cut).
inline std::string Aufgefuellt(std::string text, std::int32_t n) {
    if (static_cast<std::int32_t>(text.size()) < n) text.append(static_cast<std::size_t>(n) - text.size(), ' ');
    return text;
}

inline std::string Zeitraumtext() {
    return " AktVonD " + DatumZuTTMMJJ(Zeitraeume.ZeitraumAnfang) + " AktBisD " +
           DatumZuTTMMJJ(Zeitraeume.ZeitraumEnde);
}

// The account is an automatic VAT account that can receive the VAT share of a booking
// of the VAT kind in the half of the VAT year.
inline bool MwstEmpfaenger(std::int32_t konto, tU art, int h) {
    if (art == tU::Null) return false;
    for (int richtung = 0; richtung < 2; ++richtung)
        if (Mwstkonto(richtung, art, h) == konto || Mwstkonto(richtung, tU::Voll, h) == konto) return true;
    return false;
}

// The account is one of the booking's sides or an automatic VAT account that can
// receive its VAT share.
inline bool KontoBetrifft(const DirGlied& b, std::int32_t konto, tHaelftenmerker& haelfte) {
    if (b.Soll == konto || b.Haben == konto) return true;
    if (b.Mwstart == tU::Null) return false;
    return MwstEmpfaenger(konto, b.Mwstart, haelfte(b.Datum));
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

    bool Schreiben();
    void ZeilenSetzen(const std::vector<tBlattzeile>& zeilen, std::size_t belegbreite);

  private:
    void Einrichten();

    // --- lines handed on in batches (see tBlattvorgaben::Zeilenabgabe) ---
    void ZeileMerken(const DirGlied* b, std::uint8_t seite, tBlattzeile::tArt art, bool satz);
    void ZeileAbgeben();
    void StapelLeeren();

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
    bool EigeneDateiOeffnen(const std::string& name);
    bool KontoblattOeffnen();
    void KontoblattKopf();
    void SpaltenkopfSchreiben();
    void TKontoLinieSchreiben();
    static std::string Kopfzeile(std::initializer_list<std::pair<int, std::string_view>> teile);
    void TKopfBestandskonto();
    void UstSpaltenkopf(bool erfolg);

    void LeereSollSpalte() {
        if (T_) Text(Leerfeld(P_ + D_) + trenner_);
    }

    // --- opening and closing ---
    void AnfangsbestandSchreiben();
    void KontoblattAbschluss(bool dateiSchliessen);

    // --- entries ---
    std::int32_t Tagesplatz(tDatumscode d) const;
    bool BuchungEinordnen(const DirGlied* b, const tGegenstandsbuchung* g, std::uint8_t seite, int liste);

    bool HabenEinordnen(const DirGlied* b, const tGegenstandsbuchung* g = nullptr) {
        return BuchungEinordnen(b, g, 1, T_ ? 1 : 0);
    }
    bool SollEinordnen(const DirGlied* b, const tGegenstandsbuchung* g = nullptr) {
        return BuchungEinordnen(b, g, 0, 0);
    }

    void BelegMessen(const DirGlied* b);
    bool BlattFilter(const DirGlied* b) const;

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

    void Reservieren(std::size_t n);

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

    void EintraegeVorbereiten();
    void UstEintraegeVorbereiten(std::initializer_list<Buchungsarten> klassen);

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
    void Weiter(int i);
    bool NaechsterAmSelbenTag();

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
    void Vorruecken(tQuelle& q, int liste);
    int Waehlen(int liste) const;
    // The records and texts of a large sheet lie scattered over the journal: the
    // record a few lines ahead is fetched while this line is written, and the text of
    // a nearer line through its record, fetched some lines before.
    static constexpr int Vorausabstand = 8;
    static constexpr int Textabstand = 4;
    void VorausHolen(int i);
    void RecordHolen(int i);
    void TextHolen(int i);
    static void TextVorholen(const DirGlied* b) {
        const auto text = reinterpret_cast<std::uintptr_t>(b->Textablage());
        __builtin_prefetch(reinterpret_cast<const void*>(text));
        __builtin_prefetch(reinterpret_cast<const void*>(text + 64));
    }
    const tGegenstandsbuchung* EintragGegenstand(std::int32_t eintrag) const {
        return gegenstaende_.empty() ? nullptr : gegenstaende_[static_cast<std::size_t>(eintrag)];
    }

    bool LeereZeile(int i);
    static void KlassenmarkeEinfuegen(std::string& text, char marke);
    static void VorKlammerEinfuegen(std::string& text, const std::string& g);

    std::int32_t Gegenkonto(const DirGlied* b) const { return b->Haben == konto_ ? b->Soll : b->Haben; }

    void BelegspalteSchreiben(std::string_view beleg);
    void GegenvermerkBilden(const DirGlied* b, std::string_view mwsttext, bool kennbuchstabe);
    void TeileAnhaengen(const tTextteile& teile, char marke);

    void BuchungszeileSchreiben(const tEintrag& e, const tGegenstandsbuchung* g, std::string_view mwsttext,
                                bool erfolg);
    void ZwischenstandSchreiben(int i, int seite);
    void ZwischenstandDrucken(int seite, double z);
    void ZeileAbschliessen(int seite);
    bool BestandszeileSchreiben(int i);
    static std::string Satztext(double faktor);
    const std::string& SatztextFuer(double faktor);
    bool UstZeileSchreiben(int i, bool erfolg);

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

    void ZuegeNullen();

    // --- the three writers ---
    bool BestandskontoSchreiben();
    bool UstAnteilPruefen(const DirGlied* b) const;
    int UstSeite(Buchungsarten klasse, const DirGlied* b) const;
    bool UstKontoSchreiben();
    void ErfolgszeileSchreiben(const DirGlied* b);
    bool ErfolgskontoSchreiben();
};

}  // namespace km
