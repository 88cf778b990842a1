#include "accounts/journal/journal_format.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "accounts/journal/journal_lines.h"
#include "base/files/input_files.h"
#include "base/settings/firm_settings.h"
#include "base/text/amounts.h"
#include "base/text/date_codes.h"

namespace km {

std::size_t JournalBetragsbreite() {
    // a wider column (the setting is a byte) would push the line past what the
    // reader accepts, and the next run would fail on its own journal
    constexpr std::size_t grenze = 100;
    return std::min<std::size_t>(Daten.DMStellen, grenze);
}

std::size_t MaxBuchungstextlaenge() {
    // date and blank 9, "(" + up to 10 digits + ") " 13, blank + debit:credit + blank +
    // letters 25, a blank before the amount, the amount as wide as the largest cent
    // count prints ("-92.233.720.368.547.758,07")
    const int betragsbreite = std::max<int>(JournalBetragsbreite(), 26);
    const int rest = static_cast<int>(MaxZeilenlaenge) - 9 - 13 - 25 - 1 - betragsbreite;
    return static_cast<std::size_t>(std::max(rest, 0));
}

namespace {

// The amount as JournalbetragFormatieren prints it, without the padding, written at
// `t` (room for 40 characters); its length. No text is allocated.
std::size_t JournalbetragSchreiben(char* t, std::int64_t cent) {
    return FestkommaSchreiben(t, cent, 2, ',', '.');
}

// The length JournalbetragSchreiben gives the amount.
std::size_t JournalbetragLaenge(std::int64_t cent) {
    return FestkommaLaenge(cent, 2, true);
}

std::string_view JournalbetragZiffern(std::int64_t cent, char (&puffer)[48]) {
    return {puffer, JournalbetragSchreiben(puffer, cent)};
}

// A journal or history line built straight onto the end of its text: a million lines
// of a dozen small appends each, every one checking the text's room, cost the writer
// of the history more than half of its time. Nothing of the line is read back while
// it is built (numbers and amounts go to their places, not through a buffer of their
// own): a copy read right after its bytes were stored waits for those stores, and
// that wait had become most of the time of setting a line.
class tZeilenbau {
  public:
    // `laenge`: at most this many characters go into the line; `ziel` holds them
    // meanwhile, and the line alone once the builder is gone
    tZeilenbau(std::string& ziel, std::size_t laenge) : ziel_(ziel), alt_(ziel.size()) {
        ziel_.resize(alt_ + laenge);
        anfang_ = p_ = ziel_.data() + alt_;
    }
    ~tZeilenbau() { ziel_.resize(alt_ + Laenge()); }
    tZeilenbau(const tZeilenbau&) = delete;
    tZeilenbau& operator=(const tZeilenbau&) = delete;

    void Text(std::string_view t) {
        if (t.empty()) return;  // an empty view may have no address
        std::memcpy(p_, t.data(), t.size());
        p_ += t.size();
    }
    void Zeichen(char c) { *p_++ = c; }
    void Leerzeichen(std::size_t n) {
        std::memset(p_, ' ', n);
        p_ += n;
    }
    // Fills the line from `ab` (a length of it) with blanks up to `laenge` characters.
    void Auffuellen(std::size_t ab, std::size_t laenge) {
        if (Laenge() - ab < laenge) Leerzeichen(laenge - (Laenge() - ab));
    }
    void Zahl(std::int32_t zahl, std::size_t mindestbreite) {
        std::size_t laenge = zahl < 0 ? 2 : 1;
        for (std::int64_t rest = zahl < 0 ? -std::int64_t{zahl} : zahl; rest >= 10; rest /= 10) ++laenge;
        if (laenge < mindestbreite) Leerzeichen(mindestbreite - laenge);
        p_ = std::to_chars(p_, p_ + laenge, zahl).ptr;
    }
    // The amount (its length: JournalbetragLaenge).
    void Betrag(std::int64_t cent) { p_ += JournalbetragSchreiben(p_, cent); }
    void Datum(tDatumscode datum) {
        // The date text of the line built last: the lines go out in date order, so
        // most lines take it from here instead of building it anew. One for each
        // thread, since the journal files and the history are formatted side by side.
        thread_local std::int64_t zeilendatum = std::numeric_limits<std::int64_t>::min();  // none yet
        thread_local std::string zeilendatumstext;
        if (zeilendatum != datum) {
            zeilendatumstext = DatumZuTTMMJJ(datum);
            zeilendatum = datum;
        }
        Text(zeilendatumstext);
    }
    std::size_t Laenge() const { return static_cast<std::size_t>(p_ - anfang_); }
    char Letztes() const { return p_[-1]; }

  private:
    std::string& ziel_;
    std::size_t alt_;
    char* anfang_;
    char* p_;
};

// The account as a line shows it: its number, or its letter where it has one and the
// firm does not put numbers first; nothing for no account.
std::string_view KontoText(std::int32_t konto, char& buchstabe, const tZeilenansicht& ansicht) {
    // KontoindexGueltig
    if (konto <= 0 || konto > ansicht.Tabellenlaenge) return {};
    const std::uint8_t b = ansicht.Buchstaben[konto];
    if (b == 0 || (ansicht.VorrangNummer && !ansicht.Nummern[konto].empty())) return ansicht.Nummern[konto];
    buchstabe = static_cast<char>(b);
    return {&buchstabe, 1};
}

// What a line holds at most besides the booking's text, its accounts, its letters and
// its amount column: date, number, brackets, blanks and the padding up to the
// accounts' column.
constexpr std::size_t ZeilenrahmenLaenge = 160;

}  // namespace

const unsigned char* JournalAusgabetabelle() {
    return Daten2.WinTrotzdemIBM ? Eingabe.AusgabeTabelle.data() : nullptr;
}

void JournalzeileBeenden(std::string& ziel, std::size_t anfang, const unsigned char* tabelle) {
    if (tabelle)
        for (std::size_t i = anfang; i < ziel.size(); ++i)
            ziel[i] = static_cast<char>(tabelle[static_cast<unsigned char>(ziel[i])]);
    ziel += "\r\n";
}

tZeilenansicht tZeilenansicht::Jetzt() {
    return {Konten.Buchstaben.data(), Konten.Nummern.data(), Konten.Tabellenlaenge, Konten.VorrangNummer,
            JournalBetragsbreite()};
}

std::string JournalbetragFormatieren(double betrag) {
    char puffer[48];
    const std::string_view ziffern = JournalbetragZiffern(BetragInCent(betrag), puffer);
    const std::size_t breite = JournalBetragsbreite();
    std::string s;
    if (ziffern.size() < breite) s.append(breite - ziffern.size(), ' ');
    s += ziffern;
    return s;
}

void JournalzeileAnhaengen(std::string& s, const DirGlied1& b) {
    JournalzeileAnhaengen(s, b, b.Text(), b.Kennbuchstaben(), tZeilenansicht::Jetzt());
}

void JournalzeileAnhaengen(std::string& s, const DirGlied1& b, std::string_view text, std::string_view buchstaben,
                           const tZeilenansicht& ansicht) {
    char sollBuchstabe, habenBuchstabe;
    const std::string_view soll = KontoText(b.Soll, sollBuchstabe, ansicht),
                           haben = KontoText(b.Haben, habenBuchstabe, ansicht);
    const std::size_t ziffern = JournalbetragLaenge(b.Cent);
    const std::size_t breite = ansicht.Betragsbreite;
    tZeilenbau z(s, ZeilenrahmenLaenge + text.size() + soll.size() + haben.size() + buchstaben.size() + 8 +
                        std::max(breite, ziffern));
    z.Datum(b.Datum);
    z.Text(" (");
    z.Zahl(b.Laufnummer, 2);
    z.Text(") ");
    z.Text(text);
    if (soll.size() < 80) z.Auffuellen(0, 80 - soll.size());
    z.Zeichen(' ');
    z.Text(soll);
    z.Zeichen(':');
    const std::size_t rest = z.Laenge();
    z.Text(haben);
    z.Zeichen(' ');
    z.Text(buchstaben);
    z.Auffuellen(rest, 8);
    const bool aufgefuellt = ziffern < breite;
    // an amount wider than its column must not run into the VAT letters
    if (z.Letztes() != ' ' && !aufgefuellt) z.Zeichen(' ');
    if (aufgefuellt) z.Leerzeichen(breite - ziffern);
    z.Betrag(b.Cent);
}

std::string JournalzeileBilden(const DirGlied1& b) {
    std::string s;
    JournalzeileAnhaengen(s, b);
    return s;
}

void HistorienzeileAnhaengen(std::string& s, const DirGlied1& b, Buchungsarten k, bool neu) {
    HistorienzeileAnhaengen(s, b, k, neu, b.Text(), b.Kennbuchstaben(), tZeilenansicht::Jetzt());
}

void HistorienzeileAnhaengen(std::string& s, const DirGlied1& b, Buchungsarten k, bool neu, std::string_view text,
                             std::string_view buchstaben, const tZeilenansicht& ansicht) {
    char sollBuchstabe, habenBuchstabe;
    const std::string_view soll = KontoText(b.Soll, sollBuchstabe, ansicht),
                           haben = KontoText(b.Haben, habenBuchstabe, ansicht);
    const std::size_t ziffern = JournalbetragLaenge(b.Cent);
    const std::size_t breite = ansicht.Betragsbreite;
    tZeilenbau z(s, ZeilenrahmenLaenge + text.size() + soll.size() + haben.size() + buchstaben.size() + 3 +
                        std::max(breite, ziffern));
    z.Text(neu ? "+! " : "-! ");
    z.Datum(b.Datum);
    z.Text(" (");
    z.Zeichen(Klassenbuchstabe(k));
    z.Zahl(b.Laufnummer, 0);
    z.Text(") ");
    z.Text(text);
    if (soll.size() < 70) z.Auffuellen(0, 70 - soll.size());
    z.Zeichen(' ');
    z.Text(soll);
    z.Zeichen(':');
    z.Text(haben);
    z.Zeichen(' ');
    const std::size_t anfang = z.Laenge();
    z.Text(buchstaben);
    z.Auffuellen(anfang, 3);
    if (ziffern < breite) z.Leerzeichen(breite - ziffern);
    z.Betrag(b.Cent);
}

std::string HistorienzeileBilden(const DirGlied1& b, Buchungsarten k, bool neu) {
    std::string s;
    HistorienzeileAnhaengen(s, b, k, neu);
    return s;
}

}  // namespace km
