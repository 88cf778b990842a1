#include "accounts/journal/duplicate_index.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "accounts/journal/journal_store.h"
#include "accounts/journal/journal_store_internal.h"
#include "base/text/text_basics.h"

namespace km {

std::uint32_t BuchungsschluesselHash(const tBuchungsschluessel& s) {
    constexpr std::uint64_t faktor = 0x9e3779b97f4a7c15ull;
    std::uint64_t h = static_cast<std::uint32_t>(s.Datum);
    h = (h * faktor) ^ static_cast<std::uint32_t>(s.Soll);
    h = (h * faktor) ^ static_cast<std::uint32_t>(s.Haben);
    h = (h * faktor) ^ static_cast<std::uint64_t>(s.Cent);
    // text and letters eight bytes at a time; the length keeps "ab" + "" apart from "a" + "b"
    const auto bytes = [&h](std::string_view t) {
        h = (h * faktor) ^ t.size();
        std::size_t i = 0;
        for (; i + 8 <= t.size(); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, t.data() + i, sizeof w);
            h = (h ^ w) * faktor;
            h ^= h >> 32;
        }
        const std::uint64_t w = TextwortLesen(t.substr(i));
        h = (h ^ w) * faktor;
        h ^= h >> 32;
    };
    bytes(s.Text);
    bytes(s.Buchstaben);
    // the table takes the low bits: every input bit must reach them
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 29;
    return static_cast<std::uint32_t>(h);
}

std::uint32_t tBuchungsindex::Platz(const tTabelle& t, const tBuchungsschluessel& s, std::uint32_t h,
                                    const tBlockliste<DirGlied1>& liste) const {
    // at most seven eighths of the slots are taken, so the probe meets an empty one
    const std::uint32_t marke = t.MarkeVon(h);
    std::uint32_t i = static_cast<std::uint32_t>((static_cast<std::uint64_t>(h) * t.Groesse) >> 32);
    for (;;) {
        const std::uint32_t m = t.Marke(i);
        if (m == 0) return i;
        if (m == marke) {
            const std::int64_t e = t.Eintrag(i);
            if (e < 0) {
                // A slot that stands for a key of the overflow table: the key's own when
                // the overflow table holds the key. Two such keys of one day with the
                // same mark may swap their slots that way; either slot only stands for
                // its key, whose record the overflow table gives.
                if (UeberlaufFinden(s, h, liste) >= 0) return i;
            } else if (static_cast<std::uint64_t>(e) < liste.size() && Gleich(liste[static_cast<std::size_t>(e)], s)) {
                return i;
            }
        }
        if (++i == t.Groesse) i = 0;
    }
}

bool tBuchungsindex::Gleich(const DirGlied1& b, const tBuchungsschluessel& s) const {
    ++vergleiche_;
    // the numbers first: the text is read only for a key equal in them
    return b.Datum == s.Datum && b.Soll == s.Soll && b.Haben == s.Haben && b.Cent == s.Cent &&
           SchluesselVon(b) == s;
}

std::int64_t tBuchungsindex::UeberlaufFinden(const tBuchungsschluessel& s, std::uint32_t h,
                                             const tBlockliste<DirGlied1>& liste) const {
    if (ueberlauf_.Groesse == 0) return -1;
    const std::uint32_t i = Platz(ueberlauf_, s, h, liste);
    return ueberlauf_.Marke(i) == 0 ? -1 : ueberlauf_.Eintrag(i);
}

void tBuchungsindex::UeberlaufSetzen(const tBuchungsschluessel& s, std::uint32_t h, std::int32_t index,
                                     const tBlockliste<DirGlied1>& liste) {
    tTabelle& t = ueberlauf_;
    if (t.Groesse == 0)
        Anlegen(t, GroesseAnfang);
    else if (static_cast<std::uint64_t>(t.Anzahl + 1) * 8 > static_cast<std::uint64_t>(t.Groesse) * 7)
        Wachsen(t, liste);
    const std::uint32_t i = Platz(t, s, h, liste);
    if (t.Marke(i) == 0) {
        t.MarkeSetzen(i, t.MarkeVon(h));
        ++t.Anzahl;
    }
    t.BreitSetzen(i, static_cast<std::uint32_t>(index));
}

void tBuchungsindex::SlotSetzen(tTabelle& t, std::uint32_t platz, bool neu, const tBuchungsschluessel& s,
                                std::uint32_t h, std::int32_t index, const tBlockliste<DirGlied1>& liste) {
    if (t.Breit) {
        t.BreitSetzen(platz, static_cast<std::uint32_t>(index));
        return;
    }
    tPlatz& p = static_cast<tPlatz*>(t.Plaetze)[platz];
    // a key once in the overflow table stays there
    if (!neu && p == Ueberlauf) {
        UeberlaufSetzen(s, h, index, liste);
        return;
    }
    const std::int64_t abstand = std::int64_t{index} - t.Basis;
    if (abstand >= 0 && abstand < Ueberlauf) {
        p = static_cast<tPlatz>(abstand);
        return;
    }
    p = Ueberlauf;
    UeberlaufSetzen(s, h, index, liste);
}

std::size_t tBuchungsindex::Tabellenbytes(const tTabelle& t) {
    // the marks behind the slots, padded so that the next table's slots begin aligned
    constexpr std::size_t ausrichtung = sizeof(std::uint64_t);
    return (t.Platzbytes() + t.Markenbytes() + ausrichtung - 1) / ausrichtung * ausrichtung;
}

void tBuchungsindex::Anlegen(tTabelle& t, std::uint32_t groesse, bool breit) {
    t.Breit = breit || &t == &rest_ || &t == &ueberlauf_;
    t.Groesse = groesse;
    const std::size_t bytes = Tabellenbytes(t);
    if (EigenerBlock(t)) {
        grosseTabellen_ = true;
        // A large day's table: a block of its own, from the system and untouched, so
        // that it counts in the run's memory only as Wachsen fills it (see there).
        bloecke_.reserve(bloecke_.size() + 1);
        t.Plaetze = NullblockHolen(bytes);
        bloecke_.emplace_back(static_cast<char*>(t.Plaetze), tBlockFreigabe{bytes, true});
        t.Anzahl = 0;
        return;
    }
    if (bytes > WeitererBlock) {
        // A table beyond a block, up to a large page, gets a large page of its own: in
        // ordinary memory the system cleared each of its pages at its first touch, some
        // 400 page faults for a table of a megabyte and a half, and a day that grows
        // through such tables (a payroll on one date) took them on the processing thread
        // at each step. A large page is cleared at one touch. Nothing else is cut from
        // it, so that it goes back whole when the day grows on (TabelleFreigeben).
        bloecke_.reserve(bloecke_.size() + 1);
        char* neu = static_cast<char*>(BlockHolen(GrosseSeite));
        bloecke_.emplace_back(neu, tBlockFreigabe{GrosseSeite});
        t.Plaetze = neu;
    } else {
        if (bytes > restBytes_) {
            const std::size_t block = std::max(bloecke_.empty() ? ErsterBlock : WeitererBlock, bytes);
            bloecke_.reserve(bloecke_.size() + 1);
            char* neu = static_cast<char*>(voraus_.Holen(block));
            bloecke_.emplace_back(neu, tBlockFreigabe{block});
            frei_ = neu;
            restBytes_ = block;
        }
        // tables begin at multiples of 8 bytes, so every slot is aligned
        t.Plaetze = frei_;
        frei_ += bytes;
        restBytes_ -= bytes;
    }
    // the next block is got in the last eighth of a later one: an index that stops
    // growing seldom holds it unused at the run's peak. Not the second: a class of few
    // bookings (the special ones of a year of a million) fills only part of it, and the
    // whole of it touched ahead stood beside the store at the run's peak.
    if (bloecke_.size() > 1 && restBytes_ < WeitererBlock / 8) voraus_.Anstossen(WeitererBlock);
    // a narrow slot is written with its mark, so only the marks start empty
    if (t.Breit)
        std::memset(t.Plaetze, 0, t.Platzbytes());
    else
        std::memset(t.Marken(), 0, t.Markenbytes());
    t.Anzahl = 0;
}

void tBuchungsindex::Wachsen(tTabelle& t, const tBlockliste<DirGlied1>& liste) {
    const tTabelle alt = t;
    // A day of more keys than a slot of 2 bytes can reach records (a payroll or a cash
    // register's export, all on one date) gets slots that hold the record itself: with
    // slots of 2 bytes most of its keys went to the overflow table, every look-up of
    // the day searched both tables, and the two tables with those left behind as they
    // grew took more memory than the wide slots.
    if (alt.Breit)
        Anlegen(t, alt.Groesse + std::max<std::uint32_t>(alt.Groesse / 2, GroesseAnfang), true);
    else
        Anlegen(t, alt.Groesse * 2, std::uint64_t{alt.Groesse} * 2 > Ueberlauf);
    t.Anzahl = alt.Anzahl;
    t.Basis = alt.Basis;
    const auto hinein = [&](std::uint32_t h, std::int64_t e) {
        std::uint32_t i = static_cast<std::uint32_t>((static_cast<std::uint64_t>(h) * t.Groesse) >> 32);
        while (t.Marke(i) != 0)
            if (++i == t.Groesse) i = 0;
        if (t.Breit)
            t.BreitSetzen(i, static_cast<std::uint32_t>(e));
        else
            static_cast<tPlatz*>(t.Plaetze)[i] = e < 0 ? Ueberlauf : static_cast<tPlatz>(e - t.Basis);
        t.MarkeSetzen(i, t.MarkeVon(h));
    };
    if (alt.Breit) {
        // The mark of a wide slot is its key's hash (a hash of 0 marked 1, which finds
        // the same place), so no record is read. The place of a hash grows with it in
        // either table, so the slots, taken in their order, fill the new table from its
        // start to its end: where the new table is untouched memory (see Anlegen), the
        // pages of the old one already moved go back as the new one fills, and the two
        // never lie whole in memory side by side, which was the peak of a run whose
        // bookings all fall on one day.
        // an old table beyond a large page had a block of its own from the system, and
        // so has the larger new one (see Anlegen)
        const bool zurueckgeben = EigenerBlock(alt);
        // the new table's pages are made present ahead of the moved slots
        std::optional<tSeitenVoraus> voraus;
        if (EigenerBlock(t)) voraus.emplace(t.Plaetze, Tabellenbytes(t));
        // The moved slots' pages go back a large page at a time: the table lies on large
        // pages (a block of its own, see Anlegen), and a quarter megabyte given back
        // split its large page, each time with a flush of every processor's address
        // cache; the growth of a day of a million keys took twice as long. Within the
        // old table's last two megabytes they go back a quarter megabyte at a time
        // again: the new table is nearly whole by then, and what is left of the old one
        // lies beside it at the run's peak when the day is the year's largest. The
        // thread that makes the new pages present hears of the progress each quarter
        // megabyte.
        constexpr std::uint32_t stueck = 1u << 15;
        constexpr std::uint32_t seite = static_cast<std::uint32_t>(GrosseSeite / sizeof(std::uint64_t));
        const std::uint32_t schluss = alt.Groesse > seite ? alt.Groesse - seite : 0;
        std::uint32_t zurueck = 0;  // the slots before it went back
        for (std::uint32_t j = 0; j < alt.Groesse; ++j) {
            const std::uint32_t m = alt.Marke(j);
            if (m != 0) hinein(m, alt.Eintrag(j));
            if ((j + 1) % stueck != 0) continue;
            if (zurueckgeben && ((j + 1) % seite == 0 || j + 1 > schluss)) {
                SeitenZurueckgeben(static_cast<std::uint64_t*>(alt.Plaetze) + zurueck,
                                   std::size_t{j + 1 - zurueck} * sizeof(std::uint64_t));
                zurueck = j + 1;
            }
            if (voraus)
                voraus->Erreicht(static_cast<std::size_t>(std::uint64_t{j + 1} * t.Groesse / alt.Groesse) *
                                 sizeof(std::uint64_t));
        }
        TabelleFreigeben(alt);
        return;
    }
    // The slots lie in the order of their hashes, so the records they name lie anywhere
    // in the list, and so do their texts: a large day waited for memory at nearly every
    // key it moved. The record of a slot some way ahead and the text of one nearer are
    // asked for ahead, so that the reads of several keys overlap.
    constexpr std::uint32_t satzVoraus = 16, textVoraus = 8;
    const auto voraus = [&](std::uint32_t j) -> const DirGlied1* {
        if (j >= alt.Groesse || alt.Marke(j) == 0) return nullptr;
        const std::int64_t e = alt.Eintrag(j);
        return e < 0 ? nullptr : &liste[static_cast<std::size_t>(e)];
    };
    bool stellvertreter = false;
    for (std::uint32_t j = 0; j < alt.Groesse; ++j) {
        if (const DirGlied1* b = voraus(j + satzVoraus)) __builtin_prefetch(b);
        if (const DirGlied1* b = voraus(j + textVoraus); b && b->Textlaenge > 0)
            __builtin_prefetch(Buchungsspeicher.Texte.Zeiger(b->Textstelle()));
        if (alt.Marke(j) == 0) continue;
        const std::int64_t e = alt.Eintrag(j);
        if (e < 0) {
            stellvertreter = true;
            continue;
        }
        const std::uint32_t h = BuchungsschluesselHash(SchluesselVon(liste[static_cast<std::size_t>(e)]));
        hinein(h, e);
    }
    if (stellvertreter) {
        // the slots that stand for keys of the overflow table: one for each of its keys
        // of this day, found through their records; wide slots take the record itself
        // (its entry in the overflow table is no longer asked for)
        for (std::uint32_t j = 0; j < ueberlauf_.Groesse; ++j) {
            if (ueberlauf_.Marke(j) == 0) continue;
            const std::int64_t e = ueberlauf_.Eintrag(j);
            const tBuchungsschluessel s = SchluesselVon(liste[static_cast<std::size_t>(e)]);
            if (&TabelleVon(s.Datum) != &t) continue;
            const std::uint32_t h = BuchungsschluesselHash(s);
            hinein(h, t.Breit ? e : -1);
        }
    }
    TabelleFreigeben(alt);
}

void tBuchungsindex::TabelleFreigeben(const tTabelle& t) {
    // A table of a block of its own (one as large as a block or larger: it begins the
    // block it was given, which holds nothing else; see Anlegen) goes back at once: the
    // tables a day left behind as it grew doubled the memory of a large day. Smaller
    // ones share their block with others and stay until Leeren.
    if (Tabellenbytes(t) < WeitererBlock) return;
    for (auto b = bloecke_.begin(); b != bloecke_.end(); ++b) {
        if (b->get() == t.Plaetze) {
            bloecke_.erase(b);
            return;
        }
    }
}

const tBuchungsindex::tTabelle* tBuchungsindex::TabelleVon(tDatumscode d) const {
    const std::int64_t tag = static_cast<std::int64_t>(d) - basis_;
    if (tage_ && tag >= 0 && tag < 2 * Fensterhaelfte) return &tage_[static_cast<std::size_t>(tag)];
    return &rest_;
}

tBuchungsindex::tTabelle& tBuchungsindex::TabelleVon(tDatumscode d) {
    // the window is laid around the first valid date (0 is the code of none)
    if (!tage_ && d > 0) {
        // an aggregate of zeros is an empty table
        tage_.reset(static_cast<tTabelle*>(std::calloc(2 * Fensterhaelfte, sizeof(tTabelle))));
        if (!tage_) throw std::bad_alloc();
        basis_ = static_cast<std::int64_t>(d) - Fensterhaelfte;
    }
    return *const_cast<tTabelle*>(std::as_const(*this).TabelleVon(d));
}

std::int32_t tBuchungsindex::Finden(const tBuchungsschluessel& s, const tBlockliste<DirGlied1>& liste,
                                    tFundstelle& f, const std::uint32_t* hash) const {
    f = {};
    const tTabelle* t = TabelleVon(s.Datum);
    if (t->Groesse == 0) return -1;
    f.Tabelle = t;
    f.Hash = hash ? *hash : BuchungsschluesselHash(s);
    f.Platz = Platz(*t, s, f.Hash, liste);
    if (t->Marke(f.Platz) == 0) return -1;
    const std::int64_t e = t->Eintrag(f.Platz);
    return static_cast<std::int32_t>(e >= 0 ? e : UeberlaufFinden(s, f.Hash, liste));
}

void tBuchungsindex::Einfuegen(const tBuchungsschluessel& s, const tFundstelle& f, std::int32_t index,
                               tBlockliste<DirGlied1>& liste) {
    tTabelle& t = TabelleVon(s.Datum);
    const std::uint32_t h = f.Tabelle ? f.Hash : BuchungsschluesselHash(s);
    std::uint32_t platz = 0;
    if (t.Groesse == 0) {
        // a day has about as many bookings as the day begun before it: its table
        // starts four fifths full at that count instead of growing to it
        std::uint32_t groesse = GroesseAnfang;
        if (letzte_)
            groesse = std::clamp<std::uint32_t>(static_cast<std::uint32_t>(
                                                    std::min<std::size_t>(letzte_->Anzahl, GroesseHoechstens) * 5 / 4 + 1),
                                                GroesseAnfang, GroesseHoechstens);
        Anlegen(t, groesse);
        t.Basis = static_cast<std::uint32_t>(index);
        letzte_ = &t;
        platz = Platz(t, s, h, liste);
    } else if (f.Tabelle == &t && t.Marke(f.Platz) != 0) {
        platz = f.Platz;
    } else if (static_cast<std::uint64_t>(t.Anzahl + 1) * 8 > static_cast<std::uint64_t>(t.Groesse) * 7) {
        Wachsen(t, liste);
        platz = Platz(t, s, h, liste);
    } else {
        platz = f.Tabelle == &t ? f.Platz : Platz(t, s, h, liste);
    }
    if (t.Marke(platz) == 0) {
        t.MarkeSetzen(platz, t.MarkeVon(h));
        ++t.Anzahl;
        ++anzahl_;
        SlotSetzen(t, platz, true, s, h, index, liste);
        return;
    }
    // the slot keeps its record; the new one follows the key's last
    const std::int64_t e = t.Eintrag(platz);
    const auto erster = static_cast<std::int32_t>(e >= 0 ? e : UeberlaufFinden(s, h, liste));
    std::int32_t letzter = enden_.Lesen(erster);
    if (letzter < 0) letzter = erster;
    for (std::int32_t n = nachfolger_.Lesen(letzter); n >= 0; n = nachfolger_.Lesen(letzter)) letzter = n;
    nachfolger_.Setzen(letzter, index);
    enden_.Setzen(erster, index);
}

void tBuchungsindex::Weitersetzen(const tBuchungsschluessel& s, const tFundstelle& f, std::int32_t index,
                                  const tBlockliste<DirGlied1>& liste) {
    tTabelle& t = TabelleVon(s.Datum);
    const bool gefunden = f.Tabelle == &t && t.Marke(f.Platz) != 0;
    const std::uint32_t h = gefunden ? f.Hash : BuchungsschluesselHash(s);
    const std::uint32_t platz = gefunden ? f.Platz : Platz(t, s, h, liste);
    if (t.Groesse == 0 || t.Marke(platz) == 0) return;  // not a key of the index
    SlotSetzen(t, platz, false, s, h, index, liste);
}

void tBuchungsindex::Leeren() {
    tage_.reset();
    rest_ = tTabelle{};
    ueberlauf_ = tTabelle{};
    basis_ = 0;
    letzte_ = nullptr;
    grosseTabellen_ = false;
    anzahl_ = 0;
    voraus_.Verwerfen(false);
    bloecke_.clear();
    bloecke_.shrink_to_fit();
    frei_ = nullptr;
    restBytes_ = 0;
    nachfolger_.Leeren();
    enden_.Leeren();
}

void tBuchungsindex::tVerweise::Setzen(std::int32_t index, std::int32_t wert) {
    if ((anzahl_ + 1) * 2 > glieder_.size()) {
        std::vector<tGlied> alt = std::move(glieder_);
        const std::size_t groesse = std::max<std::size_t>(64, alt.size() * 2);
        glieder_.assign(groesse, tGlied{});
        verschiebung_ = 64 - std::countr_zero(groesse);
        anzahl_ = 0;
        for (const tGlied& g : alt)
            if (g.Index >= 0) Setzen(g.Index, g.Wert);
    }
    std::size_t i = Platz(index);
    while (glieder_[i].Index >= 0 && glieder_[i].Index != index) i = (i + 1) & (glieder_.size() - 1);
    if (glieder_[i].Index < 0) ++anzahl_;
    glieder_[i] = {index, wert};
}

}  // namespace km
