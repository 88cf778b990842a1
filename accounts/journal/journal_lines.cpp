#include "accounts/journal/journal_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <system_error>
#include <utility>

#include "accounts/journal/journal_store.h"
#include "base/files/processing_log.h"
#include "base/settings/firm_settings.h"
#include "base/text/date_codes.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

// A piece is handed over at this many lines or bytes of text; a line has at most 254
// characters, so the text never outgrows what was reserved.
constexpr std::size_t StueckZeilen = 1024;
constexpr std::size_t StueckText = std::size_t{112} << 10;
// Full pieces a reader may hold ahead of the loader.
constexpr std::size_t HoechstensVoraus = 2;
constexpr std::size_t Lesepuffer = std::size_t{1} << 16;
// The input stack refuses a line when it reaches this many characters.
constexpr std::size_t Zeilengrenze = 255;

// A word of eight bytes has a zero byte exactly when this is not 0.
constexpr std::uint64_t Eins = 0x0101010101010101ull;
constexpr std::uint64_t Nullbyte(std::uint64_t w) {
    return (w - Eins) & ~w & 0x8080808080808080ull;
}

// Date code and four-digit year of a text DatumBewerten accepts ("TT.MM.JJ"), the
// values TTMMJJZuDatum gives for it.
void DatumLesen(std::string_view z, tDatumscode& datum, std::int32_t& jahr) {
    const auto zwei = [z](std::size_t i) { return (z[i] - '0') * 10 + (z[i + 1] - '0'); };
    std::int32_t jj = zwei(6);
    if (jj < 80) jj += 100;
    jahr = jj + 1900;
    datum = jj * 500 + zwei(3) * 32 + zwei(0);
}

class tDeskriptor {
  public:
    explicit tDeskriptor(int fd) : fd_(fd) {}
    ~tDeskriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    tDeskriptor(const tDeskriptor&) = delete;
    tDeskriptor& operator=(const tDeskriptor&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

bool KennungAus(const struct stat& st, tDateikennung& kennung) {
    if (!S_ISREG(st.st_mode)) return false;
    kennung.Geraet = st.st_dev;
    kennung.Knoten = st.st_ino;
    kennung.Groesse = st.st_size;
    kennung.Geaendert = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

}  // namespace

// The journal writes every amount as digits with thousands dots, a comma and two
// decimals. That form is read here straight to cents, without the copies and the
// general number parser of BetragLesen; any other text goes to BetragLesen and its
// messages. Cents below 2^53 are exact and one division rounds once, so the value is
// the same double that reading the decimal text gives.
bool JournalbetragLesen(std::string_view t, double& wert) {
    const std::size_t n = t.size();
    if (n < 4 || t[n - 3] != ',' || !IstZiffer(t[0])) return false;
    const std::size_t komma = n - 3;
    std::int64_t cent = 0;
    int ziffern = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = t[i];
        if (IstZiffer(c)) {
            if (++ziffern > 15) return false;
            cent = cent * 10 + (c - '0');
        } else if (!(i == komma || (c == '.' && i < komma && (komma - i) % 4 == 0))) {
            return false;
        }
    }
    wert = static_cast<double>(cent) / 100.0;
    return true;
}

std::int32_t JournalLaufnummer(std::string_view zeile) {
    const std::size_t zu = zeile.find(')');
    const std::size_t ende = zu == std::string_view::npos ? zeile.size() : zu;
    if (ende <= 10) return 0;
    std::size_t a = 10;
    while (a < ende && zeile[a] == ' ') ++a;
    std::size_t e = ende;
    while (e > a && zeile[e - 1] == ' ') --e;
    std::int32_t nummer = 0;
    const auto [p, ec] = std::from_chars(zeile.data() + a, zeile.data() + e, nummer);
    return (ec == std::errc() && p == zeile.data() + e) ? nummer : 0;
}

bool DateikennungLesen(const std::string& utf8Name, tDateikennung& kennung) {
    struct stat st {};
    return ::stat(utf8Name.c_str(), &st) == 0 && KennungAus(st, kennung);
}

bool tKlassenleser::Starten(std::string utf8Name, const tDateikennung& kennung, bool ohneUmsetzung,
                            const std::array<unsigned char, 256>& tabelle, tLesezweck zweck) {
    Beenden();
    name_ = std::move(utf8Name);
    kennung_ = kennung;
    zweck_ = zweck;
    ohneUmsetzung_ = ohneUmsetzung;
    tabelle_ = tabelle;
    aufhoeren_ = false;
    fertig_ = false;
    uebergabe_ = 0;
    try {
        faden_ = std::thread(&tKlassenleser::Lesen, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

tZeilenstueck* tKlassenleser::Naechstes() {
    std::unique_lock<std::mutex> l(sperre_);
    if (ausgegeben_) frei_.push_back(std::move(ausgegeben_));
    signal_.wait(l, [this] { return !voll_.empty() || fertig_; });
    if (voll_.empty()) return nullptr;
    ausgegeben_ = std::move(voll_.front());
    voll_.pop_front();
    signal_.notify_all();
    return ausgegeben_.get();
}

std::int32_t tKlassenleser::Uebergabezeile() const {
    std::lock_guard<std::mutex> l(sperre_);
    return uebergabe_;
}

void tKlassenleser::Beenden() {
    {
        std::lock_guard<std::mutex> l(sperre_);
        aufhoeren_ = true;
    }
    signal_.notify_all();
    if (faden_.joinable()) faden_.join();
    // the pieces are not needed any more once the file is read
    voll_.clear();
    frei_.clear();
    ausgegeben_.reset();
}

std::unique_ptr<tZeilenstueck> tKlassenleser::FreiesStueck() {
    std::unique_ptr<tZeilenstueck> s;
    {
        std::lock_guard<std::mutex> l(sperre_);
        if (!frei_.empty()) {
            s = std::move(frei_.back());
            frei_.pop_back();
        }
    }
    if (!s) {
        s = std::make_unique<tZeilenstueck>();
        s->Text.reserve(StueckText + Zeilengrenze + 1);
        s->Zeilen.reserve(StueckZeilen);
    }
    s->Text.clear();
    s->Zeilen.clear();
    return s;
}

bool tKlassenleser::Abgeben(std::unique_ptr<tZeilenstueck>& stueck) {
    std::unique_lock<std::mutex> l(sperre_);
    signal_.wait(l, [this] { return voll_.size() < HoechstensVoraus || aufhoeren_; });
    if (aufhoeren_) return false;
    voll_.push_back(std::move(stueck));
    signal_.notify_all();
    return true;
}

void tKlassenleser::Lesen() {
    std::int32_t uebergabe = 1;
    try {
        uebergabe = DateiLesen();
    } catch (const std::exception&) {
        // out of memory: the lines handed over so far are whole; the loader reads the rest itself
        uebergabe = abgegeben_ + 1;
    }
    std::lock_guard<std::mutex> l(sperre_);
    fertig_ = true;
    uebergabe_ = uebergabe;
    signal_.notify_all();
}

namespace {

// What the journal load works out of a booking line `z`: its date, the end of its
// text and its amount. False when the loader has to read the line itself.
bool LadezeileAuswerten(std::string_view z, tJournalzeile& e) {
    if (!DatumBewerten(z).Gueltig()) return false;
    DatumLesen(z, e.Datum, e.Jahr);
    const std::size_t doppel = z.rfind(':');
    if (doppel == std::string_view::npos) return false;
    // end of the booking text: back to the blank before the debit account, then over blanks
    std::size_t ende = doppel;
    while (ende > 0 && z[ende - 1] != ' ') --ende;
    while (ende > 0 && z[ende - 1] == ' ') --ende;
    e.Textende = static_cast<std::uint16_t>(ende);
    const std::size_t blank = z.rfind(' ');
    const std::string_view betragsteil =
        (blank != std::string_view::npos && blank >= 9) ? z.substr(blank + 1) : std::string_view();
    return JournalbetragLesen(betragsteil, e.Betrag);
}

// What the read-back works out of a line `z` with a ':': its date, as TTMMJJZuDatum
// gives it, its pair, as the pair reader reads it for its accounts alone, the amount
// after the last blank at position 10 or later (none: 0), and the running number. The
// chart stays as it is while the previous journal is read back. False when the loader
// has to work the line out itself: a date the date parser would be asked about, a
// pair the pair reader would complete, not find or report, an amount in another form
// than the journal's.
bool AbgleichzeileAuswerten(std::string_view z, tJournalzeile& e) {
    if (!DatumBewerten(z).Gueltig()) return false;
    DatumLesen(z, e.Datum, e.Jahr);
    if (!KontenpaarVorauslesen(z, e.Paar)) return false;
    const std::size_t blank = z.rfind(' ');
    e.Betrag = 0.0;
    if (blank != std::string_view::npos && blank >= 9 && !JournalbetragLesen(z.substr(blank + 1), e.Betrag))
        return false;
    e.Laufnummer = JournalLaufnummer(z);
    return true;
}

// A line as the loader takes it, from its characters as the input stack collects
// them: `e` gets its length after the cut and what the loader works out of a booking
// line. False when the loader has to read the file itself from this line on.
bool ZeileAuswerten(std::string_view z, tLesezweck zweck, tJournalzeile& e) {
    // as the input stack delivers a line: without trailing end-of-file marks and zeros
    while (!z.empty() && z.back() == 26) z.remove_suffix(1);
    while (!z.empty() && z.back() == 0) z.remove_suffix(1);
    // dot lines (code-page switches, includes) are the input stack's own business
    if (!z.empty() && z[0] == '.') return false;
    // the loader cuts the comment and the blanks before it
    const std::size_t kommentar = z.find("//");
    if (kommentar != std::string_view::npos) z = z.substr(0, kommentar);
    while (!z.empty() && z.back() == ' ') z.remove_suffix(1);
    e.Laenge = static_cast<std::uint16_t>(z.size());
    e.Buchung = !(z.size() < 2 || z[0] == '.' || !IstZiffer(z[0]));
    if (zweck == tLesezweck::Laden) return !e.Buchung || LadezeileAuswerten(z, e);
    // the read-back passes over a line without ':' without a word
    if (e.Buchung && z.find(':') == std::string_view::npos) e.Buchung = false;
    if (e.Buchung) e.Ausgewertet = AbgleichzeileAuswerten(z, e);
    return true;
}

// The end of the run of ordinary bytes from `p`: the next CR, LF or tab, or `ende`.
const char* LaufEnde(const char* p, const char* ende) {
    while (ende - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        if (Nullbyte(w ^ (Eins * '\r')) | Nullbyte(w ^ (Eins * '\n')) | Nullbyte(w ^ (Eins * '\t'))) break;
        p += 8;
    }
    while (p < ende && *p != '\r' && *p != '\n' && *p != '\t') ++p;
    return p;
}

}  // namespace

std::int32_t tKlassenleser::DateiLesen() {
    abgegeben_ = 0;
    const tDeskriptor datei(::open(name_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (datei.fd() < 0) return 1;
    {
        struct stat st {};
        tDateikennung gefunden;
        // a pipe or a device is left to the loader, so is a file changed meanwhile
        if (::fstat(datei.fd(), &st) != 0 || !KennungAus(st, gefunden) || !(gefunden == kennung_)) return 1;
        const int flags = ::fcntl(datei.fd(), F_GETFL);
        if (flags >= 0) ::fcntl(datei.fd(), F_SETFL, flags & ~O_NONBLOCK);
    }
    std::unique_ptr<tZeilenstueck> stueck = FreiesStueck();
    const auto weitergeben = [&]() -> bool {
        if (stueck->Zeilen.empty()) return true;
        const std::int32_t letzte = stueck->Zeilen.back().Zeilennummer;
        if (!Abgeben(stueck)) return false;
        abgegeben_ = letzte;
        stueck = FreiesStueck();
        return true;
    };
    // Aborted by the loader: what is returned then is not looked at.
    constexpr std::int32_t Abgebrochen = -1;
    // hands over the lines before `nummer` and leaves the file to the loader from there
    const auto uebergeben = [&](std::int32_t nummer) { return weitergeben() ? nummer : Abgebrochen; };

    std::unique_ptr<char[]> puffer(new char[Lesepuffer]);
    std::int32_t nummer = 0;  // lines ended so far
    std::string teil;         // the characters of a line begun but not ended, as collected
    teil.reserve(Zeilengrenze + 8);
    bool zeileBegonnen = false;  // a byte of that line was read
    bool nachCr = false;         // the last line ended with CR: an LF right after it belongs to it

    // Takes the ended line `z`; 0 when it was taken, else what DateiLesen returns: the
    // line the loader has to read itself, or Abgebrochen.
    const auto zeileBeenden = [&](std::string_view z) -> std::int32_t {
        ++nummer;
        zeileBegonnen = false;
        tJournalzeile e;
        e.Zeilennummer = nummer;
        if (!ZeileAuswerten(z, zweck_, e)) return uebergeben(nummer);
        e.Anfang = static_cast<std::uint32_t>(stueck->Text.size());
        stueck->Text.append(z.substr(0, e.Laenge));
        stueck->Zeilen.push_back(e);
        if (stueck->Zeilen.size() >= StueckZeilen || stueck->Text.size() >= StueckText)
            return weitergeben() ? 0 : Abgebrochen;
        return 0;
    };

    for (;;) {
        ::ssize_t n = ::read(datei.fd(), puffer.get(), Lesepuffer);
        if (n < 0 && errno == EINTR) continue;
        // after an error the loader reads the file from this line and meets the error itself
        if (n < 0) return uebergeben(nummer + 1);
        if (n == 0) break;
        const char* p = puffer.get();
        const char* const ende = p + n;
        while (p < ende) {
            if (nachCr) {
                nachCr = false;
                if (*p == '\n') {
                    ++p;
                    continue;
                }
            }
            const char* lauf = LaufEnde(p, ende);
            // the common line: whole in the buffer, without tabs, its bytes as they are
            if (!zeileBegonnen && ohneUmsetzung_ && lauf < ende && *lauf != '\t' &&
                static_cast<std::size_t>(lauf - p) < Zeilengrenze) {
                nachCr = *lauf == '\r';
                if (const std::int32_t r =
                        zeileBeenden(std::string_view(p, static_cast<std::size_t>(lauf - p))))
                    return r;
                p = lauf + 1;
                continue;
            }
            if (lauf > p) {
                zeileBegonnen = true;
                const auto laenge = static_cast<std::size_t>(lauf - p);
                // an over-long line is refused by the input stack with its message
                if (teil.size() + laenge >= Zeilengrenze) return uebergeben(nummer + 1);
                if (ohneUmsetzung_) {
                    teil.append(p, laenge);
                } else {
                    for (const char* q = p; q < lauf; ++q)
                        teil.push_back(static_cast<char>(tabelle_[static_cast<unsigned char>(*q)]));
                }
                p = lauf;
                continue;
            }
            const char c = *p++;
            if (c == '\t') {
                zeileBegonnen = true;
                do teil.push_back(' ');
                while (teil.size() % 8 != 0 && teil.size() < Zeilengrenze);
                if (teil.size() >= Zeilengrenze) return uebergeben(nummer + 1);
                continue;
            }
            nachCr = c == '\r';
            const std::int32_t r = zeileBeenden(teil);
            teil.clear();
            if (r) return r;
        }
    }
    // the last line needs no line end
    if (zeileBegonnen)
        if (const std::int32_t r = zeileBeenden(teil)) return r;
    return uebergeben(0);
}

void KlassenleserStarten(tKlassenleserfeld& leser, std::int32_t variante, const tOeffnenOptionen& optionen,
                         tLesezweck zweck) {
    const bool ohneUmsetzung = !Daten2.WinTrotzdemIBM;
    for (Buchungsarten klasse : AlleKlassen) {
        if (!KlasseHatJournaldatei(klasse)) continue;
        std::string name = EingabedateiVoraus(AneDateiname(klasse, variante), optionen);
        tDateikennung kennung;
        if (DateikennungLesen(name, kennung))
            leser[static_cast<std::size_t>(klasse)].Starten(std::move(name), kennung, ohneUmsetzung,
                                                             Eingabe.EingabeTabelle, zweck);
    }
}

bool LeserPasst(const tKlassenleser& leser, const tkml* datei) {
    if (!leser.Gestartet() || !datei->Offen || datei->NameAufPlatte != leser.Name()) return false;
    if (datei->Utf8Modus || datei->WordDokument || datei->OhneUmsetzung != leser.OhneUmsetzung() ||
        datei->Vorgriff >= 0 || datei->Zeilennummer != 0 || datei->Einschub)
        return false;
    if (!leser.OhneUmsetzung() && Eingabe.EingabeTabelle != leser.Tabelle()) return false;
    if (!ProtokollDateiname().empty()) return false;
    tDateikennung kennung;
    return DateikennungLesen(datei->NameAufPlatte, kennung) && kennung == leser.Kennung();
}

}  // namespace km
