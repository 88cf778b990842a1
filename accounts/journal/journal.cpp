#include "accounts/journal/journal.h"

#include <malloc.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "accounts/bookings/account_pairs.h"
#include "accounts/bookings/booking_reader.h"
#include "accounts/items/items.h"
#include "accounts/journal/journal_lines.h"
#include "accounts/journal/journal_store.h"
#include "accounts/year/periods.h"
#include "accounts/bookings/vat_helpers.h"
#include "base/text/amounts.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/frontend.h"
#include "base/files/input_files.h"
#include "base/logic/longset.h"
#include "base/files/output_files.h"
#include "base/files/processing_log.h"
#include "base/text/code_pages.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

// Item bookings of one journal booking on its list accounts; false when the VAT
// factor needed for the net value is missing.
bool GegenstaendeBuchen(DirGlied& g, const std::string& zeile) {
    // most bookings touch no list account: two bit tests before two scans of the text
    if (!KontoInMenge(g.Soll, Menge::LISTENKONTEN) && !KontoInMenge(g.Haben, Menge::LISTENKONTEN))
        return true;
    const tBuchungstext text = g.Text();
    const std::size_t a = text.find('[');
    const std::size_t b = text.find(']');
    if (a == std::string::npos || b == std::string::npos) return true;
    std::string gegenstand = b > a ? std::string(text.substr(a + 1, b - a - 1)) : std::string();
    LeerzeichenAbschneiden(gegenstand);
    if (gegenstand == "KORR!") return true;
    const std::size_t doppel = gegenstand.find(':');
    for (int seite = 0; seite < 2; ++seite) {
        const bool sollseite = seite == 0;
        const std::int32_t konto = sollseite ? g.Soll : g.Haben;
        const std::int32_t anderes = sollseite ? g.Haben : g.Soll;
        if (!KontoInMenge(konto, Menge::BESTANDSKONTEN)) continue;
        std::string teil = gegenstand;
        if (doppel != std::string::npos)
            teil = sollseite ? gegenstand.substr(0, doppel) : gegenstand.substr(doppel + 1);
        std::string mengentext;
        double menge = 1.0;
        GegenstandMengeAbtrennen(teil, mengentext, menge, true);
        std::string afainfo;
        AfaInfoAbtrennen(teil, afainfo);
        double wert = g.Betrag;
        if (KontoInMenge(konto, Menge::MWSTKONTEN)) {
            const int haelfte = NeuesMwstDatumErreicht(g.Datum) ? 1 : 0;
            const int slot = 0 * 8 + static_cast<int>(tU::Voll) * 2 + haelfte;
            if (Konten.Automatikkonten[slot] != 0) {
                const double faktor = MwstFaktor(g.Datum, g.Mwstart);
                wert = NettoAusBrutto(g.Rappenrundung, g.Betrag, faktor);
                if (faktor == 0.0) return false;
            }
        }
        if (!KontoInMenge(konto, Menge::LISTENKONTEN)) continue;
        char typ = 0;
        if (KontoindexGueltig(konto) && static_cast<std::size_t>(konto) < Konten.Buchungstypen.size() &&
            Konten.Buchungstypen[konto]) {
            const tKontoGBT& gbt = *Konten.Buchungstypen[konto];
            for (int i = 0; i < 6; ++i) {
                if (gbt.Buchstaben[i] != 0 && anderes > 0 && LongsetEnthaelt(anderes, gbt.Mengen[i])) {
                    typ = static_cast<char>(gbt.Buchstaben[i]);
                    break;
                }
            }
        }
        std::string positionen;
        AutoafaPositionenSammeln(positionen, zeile, konto);
        std::string name = teil + positionen;
        if (!sollseite) {
            menge = -menge;
            wert = -wert;
        }
        GegenstandsbuchungAnlegen(menge, wert, wert, wert, false, sollseite, konto, typ, g.Datum, name,
                                  afainfo, &g);
    }
    return true;
}

}  // namespace

namespace {

// The start of a journal line as the journal writer puts it before the booking text:
// the date, the running number at least two wide in brackets, a blank; into `ziel`
// (room for 32 characters), its length returned. The same for keeping a text short and
// for putting it together again, so that a text is only kept short when it comes back
// byte for byte.
// The date text of a line's start, at most 16 characters of it.
std::string_view Kopfdatum(tDatumscode datum) {
    // The lines of a list go by in date order: most take the date text built last. One
    // for each thread, since sheets are formatted on several.
    thread_local tDatumscode kopfdatum = 0;
    thread_local std::string kopfdatumstext = DatumZuTTMMJJ(0);
    if (kopfdatum != datum) {
        kopfdatumstext = DatumZuTTMMJJ(datum);
        kopfdatum = datum;
    }
    return std::string_view(kopfdatumstext).substr(0, 16);
}

std::size_t Zeilenkopf(char* ziel, tDatumscode datum, std::uint32_t nummer) {
    const std::string_view datumstext = Kopfdatum(datum);
    const std::size_t d = datumstext.size();
    std::memcpy(ziel, datumstext.data(), d);
    char* z = ziel + d;
    *z++ = ' ';
    *z++ = '(';
    if (nummer < 10) *z++ = ' ';
    z = std::to_chars(z, z + 10, nummer).ptr;
    *z++ = ')';
    *z++ = ' ';
    return static_cast<std::size_t>(z - ziel);
}

}  // namespace

namespace {

// Whether `text` (of a record dated `datum`) starts with the date and the running
// number as the journal writes them, so that they can be built again from the date and
// the number: then its number and where the text after the number's ") " starts.
bool KurzAblegbar(tDatumscode datum, std::string_view text, std::uint32_t& nummer, std::size_t& rest) {
    constexpr std::uint32_t zahlgrenze = (std::uint32_t{1} << 30) - 1;
    if (text.size() > tBuchungstext::Puffergroesse) return false;
    // The start exactly as Zeilenkopf writes it, read in place: building it to compare
    // was about a fifth of the loading thread's work on a journal line (bench/NOTES.md).
    // The date text holds neither " (" nor ") ", so these are the first of each in the
    // text.
    const std::string_view datumstext = Kopfdatum(datum);
    const std::size_t d = datumstext.size();
    const auto ziffer = [&text](std::size_t i) { return i < text.size() && IstZiffer(text[i]); };
    if (text.size() < d + 2 || text.compare(0, d, datumstext) != 0 || text[d] != ' ' || text[d + 1] != '(')
        return false;
    std::size_t z = d + 2;
    if (z < text.size() && text[z] == ' ') {
        // one digit, a blank before it
        if (!ziffer(z + 1)) return false;
        nummer = static_cast<std::uint32_t>(text[z + 1] - '0');
        z += 2;
    } else {
        // two digits or more, without a leading zero
        std::size_t e = z;
        std::uint64_t n = 0;
        while (ziffer(e) && e - z < 11) n = n * 10 + static_cast<std::uint64_t>(text[e++] - '0');
        if (e - z < 2 || text[z] == '0' || n >= zahlgrenze) return false;
        nummer = static_cast<std::uint32_t>(n);
        z = e;
    }
    if (z + 1 >= text.size() || text[z] != ')' || text[z + 1] != ' ') return false;
    rest = z + 2;
    return true;
}

}  // namespace

tBuchungstext::tBuchungstext(const DirGlied& g) {
    if (g.ablage_ & DirGlied::ImStueck) {
        const char* text = g.StueckText();
        const auto laenge =
            static_cast<std::size_t>((g.ablage_ >> DirGlied::StelleBits) & ((1u << DirGlied::LaengeBits) - 1));
        if (g.ablage_ & DirGlied::Ganz) {
            p_ = text;
            n_ = laenge;
            return;
        }
        const auto nummer = static_cast<std::uint32_t>((g.ablage_ >> (DirGlied::StelleBits + DirGlied::LaengeBits)) &
                                                       ((std::uint64_t{1} << DirGlied::NummerBits) - 1));
        const std::size_t kopf = Zeilenkopf(puffer_, g.Datum, nummer);
        // only a text that fits was kept short; the bound guards the buffer all the same
        const std::size_t r = std::min(laenge, Puffergroesse - kopf);
        if (r > 0) std::memcpy(puffer_ + kopf, text, r);
        p_ = puffer_;
        n_ = kopf + r;
        return;
    }
    const std::string_view a = g.Arenatext().Sicht();
    if (a.empty()) return;
    const auto erstes = static_cast<unsigned char>(a[0]);
    if (erstes == 0) {
        p_ = a.data() + 1;
        n_ = a.size() - 1;
        return;
    }
    const std::size_t stellen = (erstes >> 6) + 1u;
    std::uint32_t m = erstes & 0x3Fu;
    for (std::size_t i = 1; i < stellen && i < a.size(); ++i)
        m |= static_cast<std::uint32_t>(static_cast<unsigned char>(a[i])) << (6 + 8 * (i - 1));
    const std::string_view rest = a.substr(std::min(stellen, a.size()));
    const std::size_t kopf = Zeilenkopf(puffer_, g.Datum, m - 1);
    // only a text that fits was kept short; the bound guards the buffer all the same
    const std::size_t r = std::min(rest.size(), Puffergroesse - kopf);
    if (r > 0) std::memcpy(puffer_ + kopf, rest.data(), r);
    p_ = puffer_;
    n_ = kopf + r;
}

const void* DirGlied::Textablage() const {
    return (ablage_ & ImStueck) ? StueckText() : Arenatext().data();
}

void DirGlied::TextAblegen(tTextarena& texte, std::string_view text) {
    std::uint32_t nummer = 0;
    std::size_t rest = 0;
    const bool kurz = !text.empty() && KurzAblegbar(Datum, text, nummer, rest);
    ArenatextAblegen(texte, text, kurz, nummer, rest);
}

void DirGlied::ArenatextAblegen(tTextarena& texte, std::string_view text, bool kurz, std::uint32_t nummer,
                                std::size_t rest) {
    if (text.empty()) {
        ablage_ = 0;
        return;
    }
    tKurztext k;
    if (!kurz) {
        k = texte.KurztextAblegen(std::string_view("\0", 1), text);
    } else {
        // The number is kept plus one (so that its first byte is never 0) in one to
        // four bytes: their count less one in the top two bits of the first byte, which
        // holds the lowest six bits of the number; the other bytes follow, lowest first.
        const std::uint32_t m = nummer + 1;
        std::size_t stellen = 1;
        while (stellen < 4 && (m >> (6 + 8 * (stellen - 1))) != 0) ++stellen;
        char vorspann[4];
        vorspann[0] = static_cast<char>(((stellen - 1) << 6) | (m & 0x3Fu));
        for (std::size_t i = 1; i < stellen; ++i) vorspann[i] = static_cast<char>((m >> (6 + 8 * (i - 1))) & 0xFFu);
        k = texte.KurztextAblegen(std::string_view(vorspann, stellen), text.substr(rest));
    }
    ablage_ = std::bit_cast<std::uint64_t>(k);
}

void tJournalblock::StueckAnlegen() {
    // A piece lies within one large page of the address space, aligned to its size, so
    // that a record finds the texts of its piece from its own address. The first piece
    // is made aligned here; the large ones are aligned as blocks of one large page.
    std::size_t groesse = stuecke_.empty() ? ErstesStueck : GrosseSeite;
    static_assert(GrosseSeite % ErstesStueck == 0);
    stuecke_.reserve(stuecke_.size() + 1);
    char* p = nullptr;
    if (groesse == GrosseSeite && erwartet_ > 0) {
        // what is still expected, with room for the link that closes a piece and a
        // text, in whole small pages
        constexpr std::size_t seite = 4096;
        const std::size_t rest = (erwartet_ + 2 * sizeof(DirGlied) + Textreserve + seite - 1) / seite * seite;
        if (rest < GrosseSeite) {
            // aligned to a power of two, so that it lies within one large page
            groesse = rest;
            void* v = nullptr;
            if (::posix_memalign(&v, std::bit_ceil(groesse), groesse) != 0) throw std::bad_alloc();
            p = static_cast<char*>(v);
            erwartet_ = 0;
            BlockvorratLeeren();
        }
    }
    if (!p) {
        p = groesse == GrosseSeite ? static_cast<char*>(BlockHolen(groesse))
                                   : static_cast<char*>(std::aligned_alloc(groesse, groesse));
    }
    if (!p) throw std::bad_alloc();
    // a small block goes back through free, which takes aligned memory as well
    stuecke_.emplace_back(p, tBlockFreigabe{groesse});
    frei_ = reinterpret_cast<DirGlied*>(p);
    textanfang_ = p + groesse;
}

void tJournalblock::Erwarten(std::size_t bytes) {
    erwartet_ = bytes;
    // what a piece holds at least before it is closed
    constexpr std::size_t erstes = ErstesStueck - 2 * sizeof(DirGlied) - Textreserve;
    constexpr std::size_t grosses = GrosseSeite - 2 * sizeof(DirGlied) - Textreserve;
    const std::size_t nachErstem = stuecke_.empty() && bytes > erstes ? bytes - erstes : bytes;
    BlockvorratBegrenzen(nachErstem / grosses);
}

DirGlied& tJournalblock::Anhaengen(DirGlied*& kopf) {
    if (kopf && kopf != offenerKopf_)
        throw std::logic_error("tJournalblock::Anhaengen: only the list appended to last can grow");
    // room for the record, the link behind it and its text
    if (!frei_ || textanfang_ - reinterpret_cast<char*>(frei_) <
                      static_cast<std::ptrdiff_t>(2 * sizeof(DirGlied) + Textreserve)) {
        // the record appended last lies in the current piece: its link slot is free
        if (letzter_) letzter_->Stueckende = true;
        StueckAnlegen();
    }
    DirGlied* neu = ::new (static_cast<void*>(frei_)) DirGlied();
    ++frei_;
    erwartet_ -= std::min(erwartet_, sizeof(DirGlied));
    if (kopf) {
        letzter_->Listenende = false;
        if (letzter_->Stueckende) std::memcpy(static_cast<void*>(letzter_ + 1), &neu, sizeof neu);
    } else {
        kopf = neu;
    }
    offenerKopf_ = kopf;
    letzter_ = neu;
    ++anzahl_;
    return *neu;
}

void tJournalblock::TextAblegen(DirGlied& g, std::string_view text) {
    std::uint32_t nummer = 0;
    std::size_t rest = 0;
    const bool kurz = KurzAblegbar(g.Datum, text, nummer, rest);
    const std::string_view teil = kurz ? text.substr(rest) : text;
    // Only the record appended last lies in the current piece; its text must leave
    // the slot behind it free for the link to the next piece. An empty text is kept
    // as the arena keeps it: as none.
    if (&g != letzter_ || text.empty() || teil.size() >= (std::size_t{1} << DirGlied::LaengeBits) ||
        textanfang_ - reinterpret_cast<char*>(frei_) <
            static_cast<std::ptrdiff_t>(teil.size() + sizeof(DirGlied))) {
        g.ArenatextAblegen(Texte, text, kurz, nummer, rest);
        return;
    }
    textanfang_ -= teil.size();
    erwartet_ -= std::min(erwartet_, teil.size());
    if (!teil.empty()) std::memcpy(textanfang_, teil.data(), teil.size());
    // a text of no bytes may stand at the very end of the large page; it reads nothing
    const auto seite = reinterpret_cast<std::uintptr_t>(&g) & ~(std::uintptr_t{GrosseSeite} - 1);
    const auto stelle =
        teil.empty() ? 0 : static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(textanfang_) - seite);
    g.ablage_ = DirGlied::ImStueck | stelle | (std::uint64_t{teil.size()} << DirGlied::StelleBits) |
                (kurz ? std::uint64_t{nummer} << (DirGlied::StelleBits + DirGlied::LaengeBits) : DirGlied::Ganz);
}

void JournalInitialisieren() {
    Journaldaten = tJournal{};
    Journaldaten.Speicher = std::make_shared<tJournalblock>();
}

bool AneListenGeladen() {
    for (auto* kopf : Journaldaten.Journal)
        if (kopf) return true;
    return false;
}

void JournallisteFreigeben(Buchungsarten k) {
    const int i = KlasseIndex(k);
    Journaldaten.Journal[i] = nullptr;
    // the block goes when no list refers to it any more
    if (!AneListenGeladen()) Journaldaten.Speicher = std::make_shared<tJournalblock>();
}

void AneListenAltesJahrMerken() {
    Journaldaten.Vorjahresjournal = Journaldaten.Journal;
    Journaldaten.Vorjahresspeicher = Journaldaten.Speicher;
    Journaldaten.Speicher = std::make_shared<tJournalblock>();
    Journaldaten.Journal.fill(nullptr);
}

namespace {

// The record of the booking line in Eingabe.Zeile from its pair, its accounts and its
// text up to `textende`; `netto`: its amount is net and has to be grossed up. `paar`:
// the pair's outcome a class reader worked out, as KontenpaarLesen would give it.
DirGlied& BuchungAnlegen(Buchungsarten klasse, std::size_t textende, tDatumscode datum, bool& netto,
                         const tVorgelesenesPaar* paar = nullptr) {
    auto& j = Journaldaten;
    auto& mengen = Konten.Kontenmengen;
    const std::string& zeile = Eingabe.Zeile;
    DirGlied& g = j.Speicher->Anhaengen(j.Journal[KlasseIndex(klasse)]);

    std::uint8_t paarposition = 1;
    if (paar)
        VorgelesenesPaarUebernehmen(zeile, *paar, paarposition);
    else
        KontenpaarLesen(false, false, paarposition, false);
    const std::string& buchstaben = Kontenpaar.PaarKennbuchstaben;
    ++j.GeladeneBuchungen;
    if (j.GeladeneBuchungen % 20000 == 0) ZeileMelden(std::to_string(j.GeladeneBuchungen), false);

    g.Soll = Kontenpaar.Sollkonto;
    g.Haben = Kontenpaar.Habenkonto;
    for (std::int32_t konto : {g.Soll, g.Haben}) {
        if (!KontoindexGueltig(konto)) continue;
        // an account is booked by many lines: asking the set costs less than a call that changes it
        for (const int menge : {Menge::BEBUCHTEKONTEN, Menge::NEUBEBUCHTEKONTEN})
            if (!LongsetEnthaelt(konto, mengen[menge])) LongsetEinfuegen(mengen[menge], konto);
        if (static_cast<std::size_t>(konto) < Konten.Buchungsanzahl.size()) ++Konten.Buchungsanzahl[konto];
        j.BuchungsanzahlBekannt = true;
    }
    g.Mwstart = Kontenpaar.GewaehlteMwstArt;
    g.Standardmwstart = Kontenpaar.StandardMwstArtDesPaares;
    g.Buchungsart = Klassenbuchstabe(klasse);
    // the letters that decide the record, in one pass over the few letters there are
    bool r = false, a = false, b = false, n = false;
    for (const char c : buchstaben) {
        r = r || c == 'r';
        a = a || c == 'a';
        b = b || c == 'b';
        n = n || c == 'n';
    }
    auto eines = [&g](int menge) { return KontoInMenge(g.Soll, menge) || KontoInMenge(g.Haben, menge); };
    g.Rappenrundung = r || Daten.Rappenrundung || eines(Menge::RAPPENRUNDUNGSKONTEN);
    g.AndereMwst = a || eines(Menge::ANDERMWSTKONTEN);
    netto = g.Mwstart != tU::Null && !b && (n || eines(Menge::NETTOBUCHUNGSKONTEN));
    g.Datum = datum;
    j.Speicher->TextAblegen(g, std::string_view(zeile).substr(0, textende));
    return g;
}

// The record completed with its amount: the gross amount, the item bookings, the first
// and last booking date. False when the load stops.
bool BuchungAbschliessen(DirGlied& g, tBetrag betrag, bool netto, bool mitGegenstaenden) {
    g.Betrag = betrag;
    if (netto) {
        const double faktor = MwstFaktor(g.Datum, g.Mwstart);
        if (faktor == 0.0) {
            // without a rate the gross amount would come out as 0: the report of
            // the missing rate, and the load stops as on the way from gross to net
            NettoAusBrutto(g.Rappenrundung, g.Betrag, faktor);
            AlleEingabedateienSchliessen();
            return false;
        }
        g.Betrag = BruttoAusNetto(g.Rappenrundung, g.Betrag, faktor);
    }
    if (mitGegenstaenden && !GegenstaendeBuchen(g, Eingabe.Zeile)) {
        AlleEingabedateienSchliessen();
        return false;
    }
    Zeitraeume.ErstesBuchungsdatum = std::min(Zeitraeume.ErstesBuchungsdatum, g.Datum);
    Zeitraeume.LetztesBuchungsdatum = std::max(Zeitraeume.LetztesBuchungsdatum, g.Datum);
    return true;
}

// Reads the lines of the class file `datei` (on top of the input stack, above `tiefe`)
// through the input stack and books them. The first `gebucht` lines were booked from a
// reader thread already: they are only read past. False when the load stops.
bool ZeilenLesen(Buchungsarten klasse, std::int32_t tiefe, bool mitGegenstaenden, std::int32_t gebucht) {
    auto& j = Journaldaten;
    const int k = KlasseIndex(klasse);
    while (Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende) {
        ZeileLesen(Eingabe.Eingabestapel);
        if (EingabeAbbruchPruefen()) return false;
        if (gebucht > 0) {
            --gebucht;
            continue;
        }
        std::string& zeile = Eingabe.Zeile;
        KommentarAbschneiden(zeile);
        if (zeile.size() < 2 || zeile[0] == '.' || !IstZiffer(zeile[0])) continue;
        const tDatumPruefung pruefung = DatumPruefen(zeile);
        const tDatumscode datum = TTMMJJZuDatum(zeile);
        ++j.Journalanzahl[k];
        const std::size_t doppel = zeile.rfind(':');
        if (doppel == std::string::npos) {
            FehlerMelden(
                1, std::string("Buchungssatz fehlt! Sie sollten ANE-Dateien nicht von Hand ändern."_cp));
            continue;
        }
        // end of the booking text: back to the blank before the debit account, then over blanks
        std::size_t t = doppel;
        while (t > 0 && zeile[t - 1] != ' ') --t;
        while (t > 0 && zeile[t - 1] == ' ') --t;

        bool netto = false;
        DirGlied& g = BuchungAnlegen(klasse, t, datum, netto);
        if (!pruefung.Gueltig()) {
            FehlerMelden(
                0, std::string("Falsches Datum. Sie haben vermutlich ANE-Dateien von Hand geändert."_cp));
            return false;
        }
        // journal amounts always have two decimals, whatever a script switched on
        const std::size_t blank = zeile.rfind(' ');
        const std::string_view betragsteil = (blank != std::string::npos && blank >= 9)
                                                 ? std::string_view(zeile).substr(blank + 1)
                                                 : std::string_view();
        tBetrag betrag = 0.0;
        std::string betragstext;
        if (!JournalbetragLesen(betragsteil, betrag) &&
            BetragLesen(betragstext.assign(betragsteil), betrag, false) != Betragfehler::Keiner) {
            FehlerMelden(0,
                         std::string("Falsche Schreibweise Betrag. Sie haben vermutlich ANE-Dateien von Hand "
                                     "geändert."_cp));
            return false;
        }
        if (!BuchungAbschliessen(g, betrag, netto, mitGegenstaenden)) return false;
    }
    return true;
}

}  // namespace

bool ANEladen() {
    LogZeileSchreiben("ANEladen");
    // only committed files are read, or the run's own that wait for their commit
    if (!JournaluebernahmeAussteht() && !JournalcommitAbschliessen()) {
        Konten.FehlerGemeldet = true;
        return false;
    }
    auto& j = Journaldaten;
    auto& mengen = Konten.Kontenmengen;
    if (Journaldateien.Nachladezaehler == 0)
        LongsetKopieren(mengen[Menge::BEBUCHTEKONTEN], mengen[Menge::UMSATZSTEUERKONTEN]);
    LongsetLeeren(mengen[Menge::NEUBEBUCHTEKONTEN]);
    j.GeladeneBuchungen = 0;
    j.VorgeleseneZeilen = 0;
    const bool mitGegenstaenden = !LongsetIstLeer(mengen[Menge::LISTENKONTEN]);
    if (Journaldateien.Nachladezaehler == 0)
        j.FruehereSpeicher.clear();
    else if (j.Speicher && !j.Speicher->empty())
        j.FruehereSpeicher.push_back(j.Speicher);
    for (Buchungsarten k : AlleKlassen) JournallisteFreigeben(k);
    j.Speicher = std::make_shared<tJournalblock>();
    auto& geschrieben = Journaldateien.Geschrieben;
    if (geschrieben.Variante == Journaldateien.Nachladezaehler)
        j.Speicher->Erwarten(geschrieben.Buchungen * sizeof(DirGlied) + geschrieben.Textbytes);
    geschrieben = {};

    // The class files are read and split on threads of their own while this thread
    // books; every file whose reader cannot start is read here. The readers are
    // stopped and waited for on every way out.
    tKlassenleserfeld leser;
    if (JournalLeserfaeden)
        KlassenleserStarten(leser, Journaldateien.Nachladezaehler, {.MitAusgabepfad = true}, tLesezweck::Laden);

    // the chart and the VAT settings stay as they are while the journal loads: a pair
    // read once serves every later line with the same pair
    const tKontenpaarGedaechtnis paare;
    for (Buchungsarten klasse : AlleKlassen) {
        if (!KlasseHatJournaldatei(klasse)) continue;
        const int k = KlasseIndex(klasse);
        const std::int32_t tiefe = Eingabe.Eingabetiefe;
        tkml* datei = tkml::resetdat(Edtyp::Journal, AneDateiname(klasse, Journaldateien.Nachladezaehler),
                                     {.MitAusgabepfad = true});
        if (datei->Fatal) {
            // the input reader has reported the missing file; a partial journal would
            // give every balance without that class's bookings
            AlleEingabedateienSchliessen();
            Konten.FehlerGemeldet = true;
            return false;
        }
        // the line from which the input stack reads the file; 0: the reader read it whole
        std::int32_t ab = 1;
        if (LeserPasst(leser[k], datei)) {
            // every step of ZeilenLesen that touches the run, with the work on the line done
            const tUebernahme u = ZeilenUebernehmen(leser[k], datei, tiefe, [&](const tJournalzeile& z) {
                ++j.VorgeleseneZeilen;
                if (!z.Buchung) return true;
                // as DatumPruefen and TTMMJJZuDatum leave them for a valid date
                Datumscodes.DatumFormfehler = 0;
                Datumscodes.DatumWertfehler = 0;
                Datumscodes.LetztesVierstelligesJahr = z.Jahr();
                ++j.Journalanzahl[k];
                bool netto = false;
                DirGlied& g = BuchungAnlegen(klasse, z.Textende, z.Datum, netto,
                                             z.PaarVorgelesen ? &z.Paar : nullptr);
                return BuchungAbschliessen(g, z.Betrag(), netto, mitGegenstaenden);
            });
            if (!u.Weiter) return false;
            ab = u.Uebergabezeile;
        }
        leser[k].Beenden();
        // The reader's pieces went back, but the freed memory stays with the process
        // until the system takes it: the records of the classes loaded next would come
        // on top of the pieces of every class loaded before, some two megabytes.
        ::malloc_trim(0);
        if (ab > 0 && Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel == datei) {
            // the input stack counts the lines again from the start
            datei->Zeilennummer = 0;
            if (!ZeilenLesen(klasse, tiefe, mitGegenstaenden, ab - 1)) return false;
        }
        if (Eingabe.Eingabetiefe <= tiefe) return false;
        if (Eingabe.Eingabestapel == datei) datei->Schliessen(true);
    }
    ZeileMelden(std::to_string(j.GeladeneBuchungen) + std::string(" Buchungssätze eingelesen."_cp), false);
    HaeufigkeitsfolgeBilden();
    return true;
}

bool DatumVorZeitraum(tDatumscode d) {
    return d < Zeitraeume.ZeitraumAnfang;
}

bool DatumImZeitraum(tDatumscode d, bool anfangstestAus) {
    const tDatumscode grenze = Journaldaten.Datumsgrenze;
    if (grenze != 0 && d > grenze) return false;
    if (Buchungsleser.JahresgrenzeIgnorieren && Ausgabe.GanzesJahr) return true;
    return (anfangstestAus || d >= Zeitraeume.ZeitraumAnfang) && d <= Zeitraeume.ZeitraumEnde;
}

double ZeitraumKalendertage() {
    return static_cast<double>(ZeitraumTage());
}

double ZeitraumJahresanteil() {
    const double tage = TageImJahr();
    return tage > 0.0 ? ZeitraumKalendertage() / tage : 0.0;
}

}  // namespace km
