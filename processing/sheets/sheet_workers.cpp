#include "processing/sheets/sheet_workers.h"

#include <malloc.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "accounts/chart/account_tables.h"
#include "base/files/converter_handover.h"
#include "base/files/atomic_file.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/logic/longset.h"
#include "base/logic/thread_policy.h"
#include "base/text/text_basics.h"
#include "processing/chart_hook.h"
#include "processing/sheets/account_sheets.h"
#include "processing/sheets/sheet_helpers.h"

namespace km {

namespace {

// The line end the output file gives every line (ZeilenendeSchreiben).
std::string_view Zeilenende() {
    switch (Ausgabe.Zeilenendemodus) {
        case tZeilenende::ze_Unix: return "\n";
        case tZeilenende::ze_Mac: return "\r";
        case tZeilenende::ze_PC: break;
    }
    return "\r\n";
}

constexpr std::size_t Speichergrenze = std::size_t{1} << 20;

// Thrown on a worker whose loop is stopped while it waits to hand bytes on.
struct tAngehalten {};

// The membership of every account in a set, read once.
std::vector<std::uint8_t> Mitglieder(int menge) {
    const auto n = static_cast<std::size_t>(std::max(Konten.Kontenanzahl, 0)) + 1;
    std::vector<std::uint8_t> m(n, 0);
    const Longset& s = Konten.Kontenmengen[static_cast<std::size_t>(menge)];
    for (std::size_t k = 1; k < n; ++k) m[k] = LongsetEnthaelt(static_cast<std::int64_t>(k), s) ? 1 : 0;
    return m;
}

tKontoblattvorlauf* LaufenderVorlauf = nullptr;

}  // namespace

// Not the common work queue of the readers and the history (base/logic/work_queue.h):
// a sheet is done for the processing thread only once its bytes are placed in the file,
// which the worker of a sheet before it may do; the workers hand batches of lines on
// to each other and hold back under bounds of memory and entries; and all of it is
// decided under the one lock that places the bytes. A queue in front of that would
// add a lock and a hand-over to every sheet without taking one of these away.
class tKontoblattvorlauf {
  public:
    tKontoblattvorlauf(const std::vector<std::int32_t>& konten, bool tkonto, bool umrechnen, unsigned threads)
        : konten_(konten), plaetze_(konten.size()), zeilenende_(Zeilenende()) {
        vorgaben_.TKonto = tkonto;
        vorgaben_.Umrechnen = umrechnen;
        vorgaben_.Zwischenstand = Kontoblaetter.Zwischenstand;
        vorgaben_.ZwischenstandTag = Kontoblaetter.ZwischenstandTag;
        vorgaben_.Kontotextbreite = Kontoblaetter.Kontotextbreite;
        umlauf_ = Mitglieder(Menge::UMLAUFKONTEN);
        verbind_ = Mitglieder(Menge::VERBINDKONTEN);
        vorgaben_.Umlauf = &umlauf_;
        vorgaben_.Verbind = &verbind_;
        TeileBilden();
        if (teile_.empty()) {
            // built here, before any worker reads it
            vorgaben_.Index = &KontoblattindexAktuell(4);
        } else {
            teile_[0].Index = TeilBauen(0, 4);
            teile_[0].Zustand = tTeil::tZustand::Fertig;
        }
        eintragsgrenze_ = Vorlaufeinstellung.Eintragsgrenze;
        grenze_ = std::max<std::size_t>(Vorlaufeinstellung.Puffergrenze, 1);
        stueck_ = Vorlaufeinstellung.Stueckgroesse;
        gesamtgrenze_ = Vorlaufeinstellung.Gesamtgrenze;
        stapelzeilen_ = Vorlaufeinstellung.Stapelzeilen;
        // batches of the first sheet not all placed: half as many as there are workers, at
        // least two; the sheets after it hand theirs on while all sheets hold fewer. The
        // bytes of the batches set ahead wait for those before them, and with one batch a
        // worker they lay beside the largest sheets at a whole run's peak, while the
        // workers mostly waited for room under the limits all the same.
        stapelgrenze_ = std::max<std::size_t>(threads / 2, 2);
        gesamtStapelgrenze_ = stapelgrenze_;
        // The workers write the sheets' bytes into the output file themselves, each piece
        // at its place once the bytes before it are known: the processing thread copied
        // every byte of the loop into the file, woken for each piece.
        tAusgabeabgabe abgabe;
        if (!AusgabedateiAbgeben(abgabe, &AnhaltenFuer, this)) return;
        abgegeben_ = true;
        fd_ = abgabe.Deskriptor;
        ende_ = abgabe.Anfang;
        threads_.reserve(threads + 1);
        try {
            if (teile_.size() > 1) threads_.emplace_back([this] { Absichern([this] { TeileBauen(); }); });
            for (unsigned i = 0; i < threads; ++i)
                threads_.emplace_back([this] {
                    const tFadenzaehlung zaehlung(tFadenart::Blattarbeiter);
                    Absichern([this] { Arbeiten(); });
                });
        } catch (...) {
            Anhalten();
            throw;
        }
    }
    ~tKontoblattvorlauf() { Anhalten(); }
    // False when the output file could not be handed to the workers: none started.
    bool Bereit() const { return abgegeben_; }
    tKontoblattvorlauf(const tKontoblattvorlauf&) = delete;
    tKontoblattvorlauf& operator=(const tKontoblattvorlauf&) = delete;

    bool Uebernehmen(std::int32_t konto, bool umrechnen, bool& ergebnis) {
        if (angehalten_) return false;
        const bool wieGeplant = genommen_ < konten_.size() && konten_[genommen_] == konto &&
                                umrechnen == vorgaben_.Umrechnen && Kontoblaetter.TKontoVerwendet == vorgaben_.TKonto &&
                                Kontoblaetter.Zwischenstand == vorgaben_.Zwischenstand &&
                                Kontoblaetter.ZwischenstandTag == vorgaben_.ZwischenstandTag &&
                                Kontoblaetter.Kontotextbreite == vorgaben_.Kontotextbreite && VorlaufMoeglich() &&
                                Zeilenende() == zeilenende_;
        if (!wieGeplant) {
            // The rest of the loop writes its sheets here.
            Anhalten();
            return false;
        }
        tPlatz& p = plaetze_[genommen_];
        std::unique_lock<std::mutex> sperre(m_);
        wartet_ = true;
        fertig_.wait(sperre, [this, &p] { return (p.Durch && p.Unterwegs == 0) || ausfall_; });
        wartet_ = false;
        if (ausfall_ && !(p.Durch && p.Unterwegs == 0)) {
            // a worker failed outside any sheet (out of memory): the run stops with it
            const std::exception_ptr ausfall = ausfall_;
            sperre.unlock();
            Anhalten();
            std::rethrow_exception(ausfall);
        }
        ++genommen_;
        const std::exception_ptr fehler = p.Fehler ? p.Fehler : p.StapelFehler;
        const tBlattergebnis blatt = std::move(p.Ergebnis);
        const std::int64_t zeilen = p.Zeilen, zeichen = p.Zeichen;
        const bool geschrieben = p.Geschrieben, abgeschlossen = p.Abgeschlossen, schreibfehler = p.Schreibfehler;
        const std::uint64_t laenge = p.Laenge;
        p = tPlatz{};
        sperre.unlock();
        // the sheet's bytes are in the file, after those before it
        AusgabedateiFremdGeschrieben(laenge, schreibfehler);
        if (fehler) std::rethrow_exception(fehler);
        // the counters as the lines written one by one leave them
        if (geschrieben) {
            Ausgabe.AusgabeZeichenzahl = static_cast<std::int32_t>(Ausgabe.AusgabeZeichenzahl + zeichen);
            Ausgabe.AusgabeZeilenzahl = static_cast<std::int32_t>(Ausgabe.AusgabeZeilenzahl + zeilen);
            Ausgabe.ZeileAbgeschlossen = abgeschlossen;
        }
        ergebnis = KontoblattergebnisAnwenden(konto, blatt);
        return true;
    }

    void Anhalten() {
        {
            std::lock_guard<std::mutex> sperre(m_);
            halt_ = true;
        }
        arbeit_.notify_all();
        leer_.notify_all();
        stapelraum_.notify_all();
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
        angehalten_ = true;
        if (abgegeben_) {
            abgegeben_ = false;
            // the bytes of sheets not taken are cut off, and the file is the processing
            // thread's again
            AusgabedateiZuruecknehmen(ende_);
        }
    }

  private:
    // A worker's whole life: what it throws outside the sheets it formats (memory for
    // its own bookkeeping, a lock that fails) stops every worker and goes to the
    // processing thread, which reports it as the run's own failure; on a thread of its
    // own it ended the process.
    template <class F>
    void Absichern(F arbeit) {
        try {
            arbeit();
        } catch (const tAngehalten&) {
        } catch (...) {
            {
                std::lock_guard<std::mutex> sperre(m_);
                if (!ausfall_) ausfall_ = std::current_exception();
                halt_ = true;
            }
            arbeit_.notify_all();
            leer_.notify_all();
            stapelraum_.notify_all();
            fertig_.notify_all();
        }
    }

    // Called by the output file before the processing thread writes into it.
    static void AnhaltenFuer(void* vorlauf) { static_cast<tKontoblattvorlauf*>(vorlauf)->Anhalten(); }

    // A stretch of a sheet's bytes that one worker sets: the sheet's own worker sets
    // what comes before, between and after the batches of lines it hands on, and each
    // batch is a stretch of its own.
    struct tAbschnitt {
        // The pieces handed on before the bytes in front of them were known. A queue of
        // its own per stretch: a deque took half a kilobyte for each account at the
        // start of the loop, before any sheet had a piece.
        std::vector<std::string> Stuecke;
        bool Fertig = false;
        bool Stapel = false;  // a batch of lines
    };
    // One account's sheet: its bytes not yet written, and when finished what it leaves.
    struct tPlatz {
        // Made when a worker takes the sheet; placed in the file from Vorn on.
        std::vector<std::unique_ptr<tAbschnitt>> Abschnitte;
        std::size_t Vorn = 0;
        std::size_t Offen = 0;   // memory of its pieces waiting for their place
        std::size_t Stapel = 0;  // batches of its lines handed on and not yet placed
        std::uint64_t Laenge = 0;     // bytes placed
        std::size_t Unterwegs = 0;    // pieces placed and not yet written
        bool Durch = false;           // all its bytes are placed
        bool Schreibfehler = false;   // a write of its bytes failed
        bool Fertig = false;
        tBlattergebnis Ergebnis;
        std::exception_ptr Fehler;
        std::exception_ptr StapelFehler;  // the first batch that failed
        std::int64_t Zeilen = 0;
        std::int64_t Zeichen = 0;
        bool Geschrieben = false;
        bool Abgeschlossen = true;
    };

    void Arbeiten() {
        std::vector<tKontoblatteintrag> speicher;
        // The string a sheet is set in: a written piece, given back when the sheet is
        // done, so that no worker keeps one while it sets batches or waits.
        std::string vorrat;
        tBlattergebnis ergebnis;
        for (;;) {
            std::size_t i = 0;
            {
                std::unique_lock<std::mutex> sperre(m_);
                // batches of lines first (they belong to sheets taken before); the first
                // sheet not all placed is always taken; later ones while there is room
                leer_.wait(sperre, [this] {
                    return halt_ || !auftraege_.empty() ||
                           (naechster_ < konten_.size() && (naechster_ == vorn_ || gesamt_ < gesamtgrenze_)) ||
                           (naechster_ >= konten_.size() && eigner_ == 0);
                });
                if (halt_) return;
                if (!auftraege_.empty()) {
                    tAuftrag a = AuftragNehmen();
                    sperre.unlock();
                    try {
                        Ausfuehren(a);
                    } catch (const tAngehalten&) {
                        return;
                    }
                    continue;
                }
                if (naechster_ >= konten_.size()) return;
                i = naechster_++;
                ++eigner_;
                if (Vorlaufeinstellung.BlattGenommen) Vorlaufeinstellung.BlattGenommen(i);
                plaetze_[i].Abschnitte.push_back(std::make_unique<tAbschnitt>());
                if (!frei_.empty()) {
                    vorrat.swap(frei_.back());
                    frei_.pop_back();
                }
            }
            // the index of the sheet's part, once it is built
            const tKontoblattindex* index = vorgaben_.Index;
            std::exception_ptr fehler;
            if (!teile_.empty()) {
                std::unique_lock<std::mutex> sperre(m_);
                tTeil& t = teile_[teilVon_[i]];
                if (teilVon_[i] > gebrauchterTeil_) {
                    gebrauchterTeil_ = teilVon_[i];
                    arbeit_.notify_all();
                }
                arbeit_.wait(sperre, [this, &t] { return halt_ || t.Zustand >= tTeil::tZustand::Fertig; });
                if (halt_) return;
                index = t.Index.get();
                fehler = t.Fehler;
            }
            tPlatz& p = plaetze_[i];
            // the stretch this worker sets now: after each batch handed on a new one
            tAbschnitt* eigen = nullptr;
            {
                std::lock_guard<std::mutex> sperre(m_);
                eigen = p.Abschnitte.front().get();
            }
            tBlattpuffer puffer(zeilenende_, stueck_,
                                [this, i, &eigen](std::string& stueck) { Weitergeben(i, *eigen, stueck, true); });
            tBlattvorgaben vorgaben = vorgaben_;
            vorgaben.Index = index;
            std::size_t belegt = 0;
            vorgaben.Eintragsbedarf = [this, i, &belegt](std::size_t n) { EintraegeBelegen(i, n, belegt); };
            // what was written before the last batch handed on
            bool vorherGeschrieben = false;
            vorgaben.Stapelzeilen = stapelzeilen_;
            if (stapelzeilen_ > 0)
                vorgaben.Zeilenabgabe = [this, i, &eigen, &puffer, &vorherGeschrieben](std::vector<tBlattzeile>& zeilen,
                                                                                      std::size_t belegbreite) {
                    StapelAbgeben(i, eigen, zeilen, belegbreite);
                    vorherGeschrieben = true;
                    puffer.Geschrieben = false;
                };
            puffer.Tauschen(vorrat);
            try {
                if (!fehler) KontoblattFormatieren(konten_[i], vorgaben, puffer, ergebnis, speicher);
            } catch (const tAngehalten&) {
                EintraegeFreigeben(belegt);
                return;
            } catch (...) {
                fehler = std::current_exception();
            }
            puffer.Tauschen(vorrat);
            vorrat.clear();
            EintraegeFreigeben(belegt);
            // The entries of a large sheet (a VAT account lists most of a busy year) are
            // not kept on every worker for the sheets after it.
            if (speicher.capacity() * sizeof(tKontoblatteintrag) > Speichergrenze)
                std::vector<tKontoblatteintrag>().swap(speicher);
            std::unique_ptr<tKontoblattindex> verbraucht;
            {
                std::unique_lock<std::mutex> sperre(m_);
                // the part's index goes with its last sheet
                if (!teile_.empty() && --teile_[teilVon_[i]].Offen == 0)
                    verbraucht = std::move(teile_[teilVon_[i]].Index);
                p.Ergebnis = std::move(ergebnis);
                p.Fehler = fehler;
                p.Zeilen += puffer.Zeilen;
                p.Zeichen += puffer.Zeichen;
                // the batches end with whole lines
                p.Geschrieben = vorherGeschrieben || puffer.Geschrieben;
                p.Abgeschlossen = !puffer.Geschrieben || puffer.Abgeschlossen;
                eigen->Fertig = true;
                p.Fertig = true;
                if (vorrat.capacity() > 0) frei_.push_back(std::move(vorrat));
                vorrat = std::string();
                if (--eigner_ == 0) leer_.notify_all();
                Platzieren(sperre);
            }
        }
    }

    // The entries of the sheets formatted at once stay within a bound, except for the
    // first sheet not all placed, which never waits (the VAT accounts of a busy year, next to
    // each other in the chart, would otherwise each hold most of the year at once).
    void EintraegeBelegen(std::size_t i, std::size_t n, std::size_t& belegt) {
        std::unique_lock<std::mutex> sperre(m_);
        arbeit_.wait(sperre, [this, i, n] {
            return halt_ || i == vorn_ || eintraege_ == 0 || eintraege_ + n <= eintragsgrenze_;
        });
        if (halt_) throw tAngehalten{};
        eintraege_ += n;
        belegt += n;
    }
    void EintraegeFreigeben(std::size_t& belegt) {
        if (belegt == 0) return;
        {
            std::lock_guard<std::mutex> sperre(m_);
            eintraege_ -= belegt;
        }
        belegt = 0;
        arbeit_.notify_all();
    }

    // A full piece of a stretch: written at once when the bytes before it are known
    // (the stretch is the first of all not complete), else kept until they are. A
    // sheet's own worker then waits while more than the limit of its sheet is kept, or
    // (unless its sheet is the first not complete) more than the limit of all. A batch
    // of lines never waits: the batches a sheet has handed on and not placed are
    // bounded instead. A sheet's own worker sets the earliest batch waiting (of its
    // sheet or one before) rather than wait, since that one may be the next to place.
    void Weitergeben(std::size_t i, tAbschnitt& a, std::string& stueck, bool eigner) {
        tPlatz& p = plaetze_[i];
        std::unique_lock<std::mutex> sperre(m_);
        if (halt_) throw tAngehalten{};
        if (vorn_ == i && p.Vorn < p.Abschnitte.size() && p.Abschnitte[p.Vorn].get() == &a) {
            const std::uint64_t stelle = ende_;
            ende_ += stueck.size();
            p.Laenge += stueck.size();
            ++p.Unterwegs;
            sperre.unlock();
            const bool ok = StueckSchreibenAn(fd_, stelle, stueck);
            // the string stays this worker's for the next piece
            stueck.clear();
            sperre.lock();
            if (!ok) p.Schreibfehler = true;
            --p.Unterwegs;
            FertigMelden(i);
            return;
        }
        // the memory the piece holds: the last piece of a sheet is seldom full, and the
        // many small sheets of a large chart would otherwise hold many pieces of little
        p.Offen += stueck.capacity();
        gesamt_ += stueck.capacity();
        a.Stuecke.push_back(std::move(stueck));
        stueck.clear();
        if (!frei_.empty()) {
            stueck.swap(frei_.back());
            frei_.pop_back();
        }
        if (!eigner) return;
        auto raum = [this, &p, i] { return p.Offen <= grenze_ && (i == vorn_ || gesamt_ < gesamtgrenze_); };
        for (;;) {
            if (halt_) throw tAngehalten{};
            if (raum()) break;
            if (WartendenStapelSetzen(i, sperre)) continue;
            arbeit_.wait(sperre);
        }
    }

    // --- the bytes' places in the file ---
    struct tSchreibstueck {
        std::size_t Blatt = 0;
        std::uint64_t Stelle = 0;
        std::string Daten;
        bool Ok = true;
    };

    // Places what a completed stretch or sheet lets place: the bytes of the loop go into
    // the file one stretch after the other, and the pieces kept of the stretches now
    // known get their places and are written here. Entered and left under the lock.
    void Platzieren(std::unique_lock<std::mutex>& sperre) {
        std::vector<tSchreibstueck> liste;
        bool weiter = false, stapelFrei = false;
        while (vorn_ < konten_.size()) {
            const std::size_t i = vorn_;
            tPlatz& p = plaetze_[i];
            while (p.Vorn < p.Abschnitte.size()) {
                tAbschnitt& a = *p.Abschnitte[p.Vorn];
                for (std::string& stueck : a.Stuecke) {
                    const std::size_t n = stueck.size();
                    liste.push_back({i, ende_, std::move(stueck), true});
                    ende_ += n;
                    p.Laenge += n;
                    ++p.Unterwegs;
                }
                a.Stuecke.clear();
                // its worker writes what comes next of it
                if (!a.Fertig) break;
                ++p.Vorn;
                if (a.Stapel) {
                    --p.Stapel;
                    --stapel_;
                    stapelFrei = true;
                }
            }
            if (p.Vorn < p.Abschnitte.size() || !p.Fertig) break;
            p.Durch = true;
            FertigMelden(i);
            ++vorn_;
            weiter = true;
        }
        // the next sheet may be taken, and its workers no longer wait for the others
        if (weiter) {
            leer_.notify_all();
            arbeit_.notify_all();
        }
        if (weiter || stapelFrei) stapelraum_.notify_all();
        if (liste.empty()) return;
        sperre.unlock();
        for (tSchreibstueck& t : liste) t.Ok = StueckSchreibenAn(fd_, t.Stelle, t.Daten);
        sperre.lock();
        const bool gesamtVoll = gesamt_ >= gesamtgrenze_;
        bool raum = false;
        for (tSchreibstueck& t : liste) {
            tPlatz& p = plaetze_[t.Blatt];
            const bool blattVoll = p.Offen > grenze_;
            p.Offen -= t.Daten.capacity();
            gesamt_ -= t.Daten.capacity();
            if (blattVoll && p.Offen <= grenze_) raum = true;
            if (!t.Ok) p.Schreibfehler = true;
            --p.Unterwegs;
            FertigMelden(t.Blatt);
            t.Daten.clear();
            // kept, however many: the pieces alive at once are bounded by the limits,
            // and a piece freed here and made anew by another worker came from that
            // worker's memory, so that over the loop every worker's memory held some
            frei_.push_back(std::move(t.Daten));
        }
        // the workers are woken only when room they may wait for is made
        if (gesamtVoll && gesamt_ < gesamtgrenze_) {
            raum = true;
            leer_.notify_all();
        }
        if (raum) arbeit_.notify_all();
    }

    // The processing thread, waiting for sheet `i`, is woken once all of it is written.
    // Under the lock.
    void FertigMelden(std::size_t i) {
        const tPlatz& p = plaetze_[i];
        if (wartet_ && i == genommen_ && p.Durch && p.Unterwegs == 0) fertig_.notify_one();
    }

    // --- batches of a large sheet's lines, set on other workers ---
    struct tAuftrag {
        std::size_t Blatt = 0;
        std::size_t Folge = 0;  // handed on as the how-manieth
        tAbschnitt* Abschnitt = nullptr;
        std::vector<tBlattzeile> Zeilen;
        std::size_t Belegbreite = 0;
    };

    // A sheet's own worker that has to wait sets a batch of its sheet or of one before
    // instead, if one waits: every other worker may be waiting for that batch to be
    // placed. Entered and left under the lock; false when there was none.
    bool WartendenStapelSetzen(std::size_t i, std::unique_lock<std::mutex>& sperre) {
        if (!AuftragDa(i)) return false;
        tAuftrag auftrag = AuftragNehmen(i);
        sperre.unlock();
        Ausfuehren(auftrag);
        sperre.lock();
        return true;
    }

    // Whether a batch of sheet `bis` or one before is waiting (under the lock).
    bool AuftragDa(std::size_t bis) const {
        for (const tAuftrag& a : auftraege_)
            if (a.Blatt <= bis) return true;
        return false;
    }
    // The earliest batch waiting, of sheet `bis` or one before; one must be there.
    // Under the lock.
    tAuftrag AuftragNehmen(std::size_t bis = std::numeric_limits<std::size_t>::max()) {
        std::size_t w = auftraege_.size();
        for (std::size_t k = 0; k < auftraege_.size(); ++k) {
            const tAuftrag& a = auftraege_[k];
            if (a.Blatt > bis) continue;
            if (w == auftraege_.size() || a.Blatt < auftraege_[w].Blatt ||
                (a.Blatt == auftraege_[w].Blatt && a.Folge < auftraege_[w].Folge))
                w = k;
        }
        tAuftrag a = std::move(auftraege_[w]);
        auftraege_[w] = std::move(auftraege_.back());
        auftraege_.pop_back();
        return a;
    }

    // Sets a batch into its stretch, in a written piece when there is one (a piece
    // made anew on each worker left memory on each). tAngehalten goes on to the caller.
    void Ausfuehren(tAuftrag& auftrag) {
        const std::size_t i = auftrag.Blatt;
        tAbschnitt* ziel = auftrag.Abschnitt;
        tBlattpuffer puffer(zeilenende_, stueck_,
                            [this, i, ziel](std::string& stueck) { Weitergeben(i, *ziel, stueck, false); });
        std::string vorrat;
        {
            std::lock_guard<std::mutex> sperre(m_);
            if (!frei_.empty()) {
                vorrat.swap(frei_.back());
                frei_.pop_back();
            }
        }
        puffer.Tauschen(vorrat);
        std::exception_ptr fehler;
        try {
            BlattzeilenFormatieren(konten_[i], vorgaben_, auftrag.Belegbreite, auftrag.Zeilen, puffer);
        } catch (const tAngehalten&) {
            throw;
        } catch (...) {
            fehler = std::current_exception();
        }
        puffer.Tauschen(vorrat);
        vorrat.clear();
        auftrag.Zeilen.clear();
        std::unique_lock<std::mutex> sperre(m_);
        if (vorrat.capacity() > 0) frei_.push_back(std::move(vorrat));
        tPlatz& p = plaetze_[i];
        p.Zeilen += puffer.Zeilen;
        p.Zeichen += puffer.Zeichen;
        if (fehler && !p.StapelFehler) p.StapelFehler = fehler;
        ziel->Fertig = true;
        if (zeilenvorrat_.size() < gesamtStapelgrenze_) zeilenvorrat_.push_back(std::move(auftrag.Zeilen));
        Platzieren(sperre);
    }

    // The sheet's own worker hands on a full batch: what it wrote before ends its
    // stretch, the batch gets the next one and what it writes after the one after.
    // While its sheet, or all sheets, have as many batches not yet placed as they may,
    // it sets one itself or waits.
    void StapelAbgeben(std::size_t i, tAbschnitt*& eigen, std::vector<tBlattzeile>& zeilen, std::size_t belegbreite) {
        tPlatz& p = plaetze_[i];
        std::unique_lock<std::mutex> sperre(m_);
        for (;;) {
            if (halt_) throw tAngehalten{};
            if (p.Stapel < stapelgrenze_ && (i == vorn_ || stapel_ < gesamtStapelgrenze_)) break;
            if (WartendenStapelSetzen(i, sperre)) continue;
            stapelraum_.wait(sperre);
        }
        eigen->Fertig = true;
        p.Abschnitte.push_back(std::make_unique<tAbschnitt>());
        p.Abschnitte.back()->Stapel = true;
        tAuftrag auftrag;
        auftrag.Blatt = i;
        auftrag.Folge = p.Abschnitte.size();
        auftrag.Abschnitt = p.Abschnitte.back().get();
        auftrag.Zeilen.swap(zeilen);
        auftrag.Belegbreite = belegbreite;
        auftraege_.push_back(std::move(auftrag));
        p.Abschnitte.push_back(std::make_unique<tAbschnitt>());
        eigen = p.Abschnitte.back().get();
        ++p.Stapel;
        ++stapel_;
        if (!zeilenvorrat_.empty()) {
            zeilen.swap(zeilenvorrat_.back());
            zeilenvorrat_.pop_back();
        }
        // the stretch ended may have been the first not complete
        Platzieren(sperre);
        sperre.unlock();
        // for a worker without work, or a sheet's own worker waiting, to take
        leer_.notify_one();
        stapelraum_.notify_all();
        zeilen.reserve(stapelzeilen_);
    }

    // --- the index in parts ---
    struct tTeil {
        enum class tZustand : std::uint8_t { Offen, InArbeit, Fertig };
        std::size_t Anfang = 0, Ende = 0;  // its places of the loop
        std::size_t Offen = 0;             // its sheets not yet formatted
        tZustand Zustand = tZustand::Offen;
        std::unique_ptr<tKontoblattindex> Index;
        std::exception_ptr Fehler;  // the index could not be built (its sheets fail with it)
    };

    // Parts of at least Indexteil bookings (as the accounts' booking counts tell), as
    // many as Indexteile at most; none when one part would take all.
    void TeileBilden() {
        const std::size_t n = konten_.size();
        auto gewicht = [](std::int32_t konto) -> std::size_t {
            const auto& a = Konten.Buchungsanzahl;
            const auto k = static_cast<std::size_t>(konto);
            return konto > 0 && k < a.size() && a[k] > 0 ? static_cast<std::size_t>(a[k]) + 1 : 1;
        };
        std::size_t summe = 0;
        for (std::int32_t k : konten_) summe += gewicht(k);
        const std::size_t teile = std::max<std::size_t>(Vorlaufeinstellung.Indexteile, 1);
        const std::size_t teil = std::max({Vorlaufeinstellung.Indexteil, (summe + teile - 1) / teile, std::size_t{1}});
        if (summe <= teil) return;
        teilVon_.resize(n);
        std::size_t gefuellt = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (teile_.empty() || gefuellt >= teil) {
                if (!teile_.empty()) teile_.back().Ende = i;
                teile_.emplace_back();
                teile_.back().Anfang = i;
                gefuellt = 0;
            }
            gefuellt += gewicht(konten_[i]);
            teilVon_[i] = static_cast<std::uint32_t>(teile_.size() - 1);
            ++teile_.back().Offen;
        }
        teile_.back().Ende = n;
        if (teile_.size() < 2) {
            teile_.clear();
            teilVon_.clear();
        }
    }

    std::unique_ptr<tKontoblattindex> TeilBauen(std::size_t teil, unsigned threads) const {
        std::vector<std::uint8_t> auswahl(static_cast<std::size_t>(std::max(Konten.Kontenanzahl, 0)) + 1, 0);
        for (std::size_t i = teile_[teil].Anfang; i < teile_[teil].Ende; ++i) {
            const auto k = static_cast<std::size_t>(konten_[i]);
            if (konten_[i] > 0 && k < auswahl.size()) auswahl[k] = 1;
        }
        auto x = std::make_unique<tKontoblattindex>();
        TeilindexBauen(*x, auswahl, threads);
        return x;
    }

    // The thread that builds each part's index while the workers format the part
    // before it.
    void TeileBauen() {
        for (;;) {
            std::size_t t = 0;
            {
                std::unique_lock<std::mutex> sperre(m_);
                arbeit_.wait(sperre, [this] {
                    return halt_ || naechsterBau_ >= teile_.size() || naechsterBau_ <= gebrauchterTeil_ + 1;
                });
                if (halt_ || naechsterBau_ >= teile_.size()) return;
                t = naechsterBau_++;
                teile_[t].Zustand = tTeil::tZustand::InArbeit;
            }
            std::unique_ptr<tKontoblattindex> x;
            std::exception_ptr fehler;
            try {
                x = TeilBauen(t, 1);
            } catch (...) {
                fehler = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> sperre(m_);
                teile_[t].Index = std::move(x);
                teile_[t].Fehler = fehler;
                teile_[t].Zustand = tTeil::tZustand::Fertig;
            }
            arbeit_.notify_all();
        }
    }

    std::vector<tTeil> teile_;
    std::vector<std::uint32_t> teilVon_;  // the part of each place of the loop
    std::size_t gebrauchterTeil_ = 0;     // the last part a worker took a sheet of
    std::size_t naechsterBau_ = 1;        // the next part to build (the first is built at the start)

    const std::vector<std::int32_t> konten_;
    std::vector<tPlatz> plaetze_;
    const std::string zeilenende_;
    tBlattvorgaben vorgaben_;
    std::vector<std::uint8_t> umlauf_, verbind_;
    std::size_t grenze_ = 0;
    std::size_t stueck_ = 0;
    std::size_t gesamtgrenze_ = 0;

    std::mutex m_;
    std::condition_variable arbeit_;  // for the workers: room to work on
    std::condition_variable fertig_;  // for the processing thread: its sheet written
    std::condition_variable stapelraum_;  // for a sheet's own worker: a batch of its placed
    std::condition_variable leer_;        // for a worker without work: a batch or a sheet to take
    std::size_t naechster_ = 0;      // the next sheet a worker takes
    std::size_t genommen_ = 0;       // the next sheet the processing thread takes
    bool wartet_ = false;            // the processing thread waits for it
    std::size_t vorn_ = 0;           // the first sheet not all placed
    std::uint64_t ende_ = 0;         // the place in the file of the next byte placed
    int fd_ = -1;                    // the output file, handed to the workers
    bool abgegeben_ = false;         // processing thread only
    std::size_t gesamt_ = 0;         // memory of the pieces waiting for their place
    std::size_t eintraege_ = 0;      // entries the sheets being formatted hold
    std::size_t eintragsgrenze_ = 0;
    bool halt_ = false;
    std::exception_ptr ausfall_;  // what stopped the workers outside a sheet
    bool angehalten_ = false;  // processing thread only
    std::vector<std::thread> threads_;
    std::vector<std::string> frei_;  // pieces written, emptied, for the workers to fill again
    std::size_t eigner_ = 0;         // sheets taken whose own worker is not done
    std::vector<tAuftrag> auftraege_;  // batches handed on and not yet taken
    std::vector<std::vector<tBlattzeile>> zeilenvorrat_;  // set batches' storage, for the next ones
    std::size_t stapel_ = 0;           // batches handed on and not yet set, of all sheets
    std::size_t stapelzeilen_ = 0;
    std::size_t stapelgrenze_ = 0;
    std::size_t gesamtStapelgrenze_ = 0;
};

bool VorlaufMoeglich() {
    const tAusgabezustand& a = Ausgabe;
    const bool schlicht = a.AusgabedateiOffen && a.Textausgabe && a.AusgabeErlaubt && !a.AusgabeNUL &&
                          !a.AusgabeKonsole && !a.AusgabeBLAU && !a.AusgabeROT && !a.WordstarDatei && !a.TabDatei &&
                          !a.HtmlTabelle && !a.RozedarDatei && !a.OhneZeilenende && a.AbsatzAnfang.empty() &&
                          a.AbsatzEnde.empty() && !a.AusgabeUTF8 && !a.AusgabeHTML && a.AusgabeRoh;
    return schlicht && Blatthilfen.AusgabeEin && !Konverter.XmlModus && !Konverter.KonverterErfassung &&
           !Konverter.KonverterTabellenliste && !Kontoblaetter.KontoblattDatei && !Programmlog.LogEingeschaltet &&
           !Abbildungszustand.AbbildungAktiv;
}

bool KontoblattzeileErkennen(const std::string& zeile, bool& tkonto, bool& umrechnen) {
    std::string_view t = zeile;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (t.size() < 3 || t.front() != '[' || t.back() != ']') return false;
    const std::string innen = InGrossbuchstaben(std::string(t.substr(1, t.size() - 2)));
    for (const bool t2 : {false, true}) {
        for (const bool u : {false, true}) {
            if (innen == std::string(t2 ? "TKONTO" : "KONTO") + (u ? " U" : "")) {
                tkonto = t2;
                umrechnen = u;
                return true;
            }
        }
    }
    return false;
}

tVorlaufbereich::tVorlaufbereich(const std::vector<std::int32_t>& konten, bool tkonto, bool umrechnen)
    : vorher_(LaufenderVorlauf) {
    const unsigned threads = std::min(Blattarbeiterzahl(), Vorlaufeinstellung.Hoechstens);
    if (threads < 2 || konten.size() < 2 || !VorlaufMoeglich()) return;
    try {
        vorlauf_ = std::make_unique<tKontoblattvorlauf>(konten, tkonto, umrechnen, threads);
    } catch (const std::system_error&) {
        // no threads to be had: the sheets are written one after the other
        return;
    }
    if (!vorlauf_->Bereit()) {
        vorlauf_.reset();
        return;
    }
    LaufenderVorlauf = vorlauf_.get();
}

tVorlaufbereich::~tVorlaufbereich() {
    if (!vorlauf_) return;
    vorlauf_->Anhalten();
    LaufenderVorlauf = vorher_;
    vorlauf_.reset();
    // What the workers set their sheets in went back into each worker's part of the C
    // library's memory, where it stays present until the library hands it to the
    // system: the script's next output (the balance list after the sheets) came on top
    // of some four megabytes no longer used.
    ::malloc_trim(0);
}

bool VorlaufUebernehmen(std::int32_t konto, bool umrechnen, bool& ergebnis) {
    return LaufenderVorlauf && LaufenderVorlauf->Uebernehmen(konto, umrechnen, ergebnis);
}

}  // namespace km
