#include "accounts/journal/journal_store.h"

#include <malloc.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "accounts/bookings/account_pairs.h"
#include "accounts/bookings/booking_reader.h"
#include "accounts/journal/history_reader.h"
#include "accounts/journal/journal_ahead.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_format.h"
#include "accounts/journal/journal_lines.h"
#include "accounts/journal/journal_order.h"
#include "accounts/journal/journal_store_internal.h"
#include "accounts/journal/year_lock.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/frontend.h"
#include "base/settings/firm_settings.h"
#include "base/text/amounts.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

void SpeicherLeeren() {
    for (auto& l : Buchungsspeicher.Klassenlisten) {
        l.clear();
    }
    for (auto& index : Buchungsspeicher.Buchungsindex) index.Leeren();
    Buchungsspeicher.HoechsteLaufnummer.fill(0);
    Buchungsspeicher.Texte.clear();
    Buchungsspeicher.Bloecke.clear();
}

// After the previous journal is read: the booking files of a rerun mostly confirm its
// bookings, and the few new ones fill little of what lies behind the last record of
// each list, the last text and in the rest of the last large page. Those parts go
// back to the system until they are written: a large page counts whole in the run's
// memory from its first use, and they stood empty beside the whole store at a rerun's
// peak, which comes at the end of its booking files.
void SpeicherrestZurueckgeben() {
    for (auto& l : Buchungsspeicher.Klassenlisten) l.UngenutztesZurueckgeben();
    Buchungsspeicher.Texte.UngenutztesZurueckgeben();
    Buchungsspeicher.Bloecke.RestZurueckgeben();
}

bool AlleListenLeer() {
    for (const auto& l : Buchungsspeicher.Klassenlisten)
        if (!l.empty()) return false;
    return true;
}

// The cent count a record keeps of an amount of `cent` cents: that of the amount as a
// number of units, which is what its journal line prints (the two differ only beyond
// the cents a double holds exactly).
std::int64_t GespeicherteCent(std::int64_t cent) {
    return BetragInCent(static_cast<double>(cent) / 100.0);
}

}  // namespace

void BuchungstexteAblegen(DirGlied1& b, std::string_view text, std::string_view buchstaben) {
    static_assert(MaxZeilenlaenge < 256, "the text of a journal line must fit the record's length byte");
    b.Textlaenge = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), 255));
    b.Buchstabenlaenge = static_cast<std::uint8_t>(std::min<std::size_t>(buchstaben.size(), 4));
    // text and letters side by side, copied once straight into the arena
    const std::uint64_t stelle =
        Buchungsspeicher.Texte.Ablegen(text.substr(0, b.Textlaenge), buchstaben.substr(0, b.Buchstabenlaenge));
    b.TextstelleUnten = static_cast<std::uint32_t>(stelle);
    b.TextstelleOben = static_cast<std::uint8_t>(stelle >> 32);
}

void JournalspeicherInitialisieren() {
    SpeicherLeeren();
    Journaldateien = tJournaldateien{};
    Journalcommit = tJournalcommit{};
}

std::int64_t BetragInCent(double betrag) {
    if (!std::isfinite(betrag)) return 0;
    const double cent = std::round(betrag * 100.0);
    // beyond the range of the cent count the sign at least must stay right
    constexpr double grenze = 9.2e18;
    if (cent >= grenze) return std::numeric_limits<std::int64_t>::max();
    if (cent <= -grenze) return -std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(cent);
}

double AufCentRunden(double betrag) {
    return static_cast<double>(BetragInCent(betrag)) / 100.0;
}

bool KlasseHatJournaldatei(Buchungsarten k) {
    if (k != Buchungsarten::Sonder) return true;
    return !LongsetIstLeer(Konten.Kontenmengen[Menge::SONDERKONTEN]);
}

tBuchungsschluessel BuchungsschluesselBilden(tDatumscode datum, std::int32_t soll, std::int32_t haben,
                                            std::string_view kennbuchstaben, double betrag, std::string_view text,
                                            std::size_t hoechstens) {
    text = text.substr(0, hoechstens);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return {datum, soll, haben, BetragInCent(betrag), text, kennbuchstaben.substr(0, 4)};
}

bool BuchungSpeichern(tDatumscode datum, std::int32_t soll, std::int32_t haben,
                      const std::string& kennbuchstaben, double betrag, Buchungsarten klasse,
                      std::string_view text, const std::uint32_t* schluesselhash) {
    const int k = KlasseIndex(klasse);
    std::string_view t = text;
    if (!schluesselhash) {
        // "//" would start a comment in the journal line; only imported lines can carry it
        std::string& eigen = Buchungsspeicher.Buchungstext;
        eigen.assign(text);
        for (std::size_t p = eigen.find("//"); p != std::string::npos; p = eigen.find("//", p + 2))
            eigen.insert(p + 1, " ");
        t = eigen;
    }
    auto& liste = Buchungsspeicher.Klassenlisten[k];
    // Equal bookings are matched by count: each booking confirms at most one equal old
    // booking that is not confirmed yet, the oldest first, so a line that stands twice
    // keeps both of its bookings from run to run. A repeated line is named in every run,
    // in case it was typed twice by mistake.
    // The slot of a key tells at once how its bookings stand, so that a booking costs the
    // same whatever the data: it holds the key's first old booking while none is
    // confirmed, then the one confirmed last, from which the next old one follows; or
    // the key's first new booking. A confirmed or new booking there means the line came
    // before; a new booking also means that no old one is left (old ones are read
    // before any line). Further new bookings of a key need no place in the index.
    const tBuchungsschluessel s =
        BuchungsschluesselBilden(datum, soll, haben, kennbuchstaben, betrag, t, MaxBuchungstextlaenge());
    auto& index = Buchungsspeicher.Buchungsindex[k];
    tBuchungsindex::tFundstelle fundstelle;
    const auto anzahl = static_cast<std::int32_t>(liste.size());
    assert(!schluesselhash ||
           (t.find("//") == std::string_view::npos && *schluesselhash == BuchungsschluesselHash(s)));
    const std::int32_t stand = index.Finden(s, liste, fundstelle, schluesselhash);
    if (stand >= 0 && stand < anzahl) {
        DirGlied1& b = liste[stand];
        std::int32_t unbestaetigt = -1;
        if (b.Zustand == ZustandAlt) {
            unbestaetigt = stand;
        } else {
            FehlerMelden(2, std::string("Buchungssatz kommt hier ein weiteres Mal vor und wird ebenfalls gebucht"_cp));
            if (b.Zustand == ZustandBestaetigt) unbestaetigt = index.Nachfolger(stand);
        }
        if (unbestaetigt >= 0 && unbestaetigt < anzahl) {
            liste[unbestaetigt].Zustand = ZustandBestaetigt;
            if (unbestaetigt != stand) index.Weitersetzen(s, fundstelle, unbestaetigt, liste);
            return true;
        }
    }
    const std::int64_t cent = GespeicherteCent(s.Cent);
    DirGlied1& neu = liste.emplace_back();
    neu.Datum = datum;
    neu.Soll = soll;
    neu.Haben = haben;
    neu.Cent = cent;
    BuchungstexteAblegen(neu, s.Text, s.Buchstaben);
    neu.Zustand = ZustandNeu;
    if (tJournalvorlauf* v = Journalvorlauf) v->Neu(k, datum);
    if (stand >= 0) return true;
    // A second equal line of this run finds it as repeated, by the key the record keeps.
    // That is the key looked up (whose text and letters already fit the record) unless
    // the record keeps another cent count or its key drops leading blanks of the text,
    // which the values tell: the key read back from the record just written waited for
    // the record's fresh memory, on every new booking.
    const bool wieGesucht = cent == s.Cent && TextOhneFuehrendeLeerzeichen(s.Text).size() == s.Text.size();
    const tBuchungsschluessel eingetragen = wieGesucht ? s : SchluesselVon(neu);
    if (eingetragen == s) {
        index.Einfuegen(s, fundstelle, anzahl, liste);
    } else {
        tBuchungsindex::tFundstelle f;
        if (index.Finden(eingetragen, liste, f) < 0) index.Einfuegen(eingetragen, f, anzahl, liste);
    }
    return true;
}

namespace {

// Stores the old journal line in Eingabe.Zeile, its comment cut, a booking line with a
// ':', in class list `k`. `vorbereitet`: a reader thread worked out the line's date,
// pair, amount, running number and text bounds, as they are read here otherwise.
// `gelesen` counts the lines stored, for the count on the screen.
void AltzeileSpeichern(int k, const tJournalzeile* vorbereitet, std::int32_t& gelesen) {
    const std::string& zeile = Eingabe.Zeile;
    DirGlied1 b;
    if (vorbereitet) {
        // as TTMMJJZuDatum leaves it
        Datumscodes.LetztesVierstelligesJahr = vorbereitet->Jahr();
        b.Datum = vorbereitet->Datum;
    } else {
        b.Datum = TTMMJJZuDatum(zeile);
    }
    std::uint8_t paarposition = 1;
    if (vorbereitet) {
        // as KontenpaarLesen leaves them, reading the pair for its accounts alone
        const tVorgelesenesPaar& paar = vorbereitet->Paar;
        Kontenpaar.Sollkonto = paar.Sollkonto;
        Kontenpaar.Habenkonto = paar.Habenkonto;
        Kontenpaar.PaarKennbuchstaben.assign(zeile, paar.BuchstabenAnfang, paar.BuchstabenLaenge);
        paarposition = paar.Paarposition;
    } else {
        KontenpaarLesen(false, true, paarposition, false);
    }
    b.Soll = Kontenpaar.Sollkonto;
    b.Haben = Kontenpaar.Habenkonto;
    if (vorbereitet) {
        // The cents as read: at most 15 digits, so the amount they give differs from
        // them by less than a quarter cent, and rounding it to cents (as
        // GespeicherteCent does twice) gives them back.
        b.Cent = vorbereitet->Cent;
        b.Laufnummer = vorbereitet->Laufnummer;
    } else {
        // amount: after the last blank at position 10 or later
        std::size_t blank = zeile.rfind(' ');
        if (blank != std::string::npos && blank >= 9) {
            tBetrag wert = 0.0;
            if (GewoehnlichenBetragLesen(std::string_view(zeile).substr(blank + 1), wert)) {
                b.Cent = GespeicherteCent(BetragInCent(wert));
            } else {
                std::string betragstext = zeile.substr(blank + 1);
                if (BetragLesen(betragstext, wert, false) == Betragfehler::Keiner)
                    b.Cent = GespeicherteCent(BetragInCent(wert));
            }
        }
        b.Laufnummer = JournalLaufnummer(zeile);
    }
    // text: from the second character after ')' up to the pair, blanks at its end cut
    std::string_view text;
    if (vorbereitet) {
        if (vorbereitet->Textanfang < vorbereitet->Textende)
            text = std::string_view(zeile).substr(vorbereitet->Textanfang,
                                                  vorbereitet->Textende - vorbereitet->Textanfang);
    } else {
        text = AltzeilenText(zeile, paarposition);
    }
    BuchungstexteAblegen(b, text, Kontenpaar.PaarKennbuchstaben);
    BuchungsartBestimmen(false);
    b.Zustand = ZustandAlt;
    auto& liste = Buchungsspeicher.Klassenlisten[k];
    const tBuchungsschluessel schluessel = SchluesselVon(b);
    tBuchungsindex::tFundstelle fundstelle;
    Buchungsspeicher.Buchungsindex[k].Finden(schluessel, liste, fundstelle);
    liste.push_back(std::move(b));
    Buchungsspeicher.Buchungsindex[k].Einfuegen(schluessel, fundstelle, static_cast<std::int32_t>(liste.size() - 1),
                                                liste);
    Buchungsspeicher.HoechsteLaufnummer[k] = std::max(Buchungsspeicher.HoechsteLaufnummer[k], liste.back().Laufnummer);
    ++gelesen;
    if (gelesen % 20000 == 0) {
        if (gelesen == 20000) ZeileMelden("Einlesen alte ANE-Dateien", false);
        ZeileMelden(std::to_string(gelesen), false);
    }
}

// Reads the old journal lines of the file on top of the input stack through the input
// stack into class list `k`. The first `vorgelesen` lines came from a reader thread
// already: they are only read past. False when the reading was aborted.
bool AltzeilenLesen(int k, std::int32_t vorgelesen, std::int32_t& gelesen) {
    while (Eingabe.Eingabestapel && !Eingabe.Eingabestapel->Dateiende) {
        ZeileLesen(Eingabe.Eingabestapel);
        if (EingabeAbbruchPruefen()) return false;
        if (vorgelesen > 0) {
            --vorgelesen;
            continue;
        }
        std::string& zeile = Eingabe.Zeile;
        KommentarAbschneiden(zeile);
        if (zeile.size() < 2 || zeile[0] == '.' || !IstZiffer(zeile[0])) continue;
        if (zeile.find(':') == std::string::npos) continue;
        AltzeileSpeichern(k, nullptr, gelesen);
    }
    return true;
}

}  // namespace

bool AlteAneEinlesen() {
    std::int32_t gelesen = 0;
    Buchungsspeicher.VorbereiteteZeilen = 0;
    const tKontenpaarGedaechtnis paare;
    constexpr tOeffnenOptionen optionen{.MitAusgabepfad = true, .Optional = true};
    // The class files are read and split on threads of their own while this thread
    // stores their lines; every file whose reader cannot start is read here. The
    // readers are stopped and waited for on every way out.
    tKlassenleserfeld leser;
    if (JournalLeserfaeden) KlassenleserStarten(leser, 0, optionen, tLesezweck::Abgleich);
    for (Buchungsarten klasse : AlleKlassen) {
        if (!KlasseHatJournaldatei(klasse)) continue;
        const int k = KlasseIndex(klasse);
        const std::int32_t tiefe = Eingabe.Eingabetiefe;
        tkml* datei = tkml::resetdat(Edtyp::Journal, AneDateiname(klasse, 0), optionen);
        // the line from which the input stack reads the file; 0: the reader read it whole
        std::int32_t ab = 1;
        if (LeserPasst(leser[k], datei)) {
            const tUebernahme u = ZeilenUebernehmen(leser[k], datei, tiefe, [&](const tJournalzeile& z) {
                if (!z.Buchung) return true;
                // amounts in the Swiss notation of a script are read the ordinary way
                const bool vorbereitet = z.Ausgewertet && !Daten.Hochkomma;
                Buchungsspeicher.VorbereiteteZeilen += vorbereitet;
                AltzeileSpeichern(k, vorbereitet ? &z : nullptr, gelesen);
                return true;
            });
            if (!u.Weiter) return false;
            ab = u.Uebergabezeile;
        }
        leser[k].Beenden();
        // The reader's pieces went back, but the freed memory stays with the process
        // until the system takes it: the records of the classes read next and the
        // booking files after them would come on top of it, some two megabytes.
        ::malloc_trim(0);
        // the input stack counts the lines again from the start
        if (ab > 1 && Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel == datei) datei->Zeilennummer = 0;
        if (!AltzeilenLesen(k, std::max(ab - 1, 0), gelesen)) return false;
        if (Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel == datei)
            datei->Schliessen(true);
        else if (Eingabe.Eingabetiefe <= tiefe)
            return false;
    }
    return true;
}

namespace {

// Reads the booking-record files of the run into the store; false when the reading
// did not complete or any booking line had an error: the journal must then stay as
// it is, or the bookings of those lines would leave it and come back with new numbers.
bool BuchungsdateienEinlesen(const std::string& dateiname) {
    Buchungsleser.Buchungszaehler = 0;
    Buchungsleser.Autorenkennung.clear();
    // the flag of earlier steps stays; only the errors of the booking lines count here
    const bool fehlerVorher = std::exchange(Konten.FehlerGemeldet, false);
    auto einlesen = [](const std::string& name) {
        if (EineDateiEinlesenJoker(name, false)) return true;
        ZeileMelden("Buchungssatzdatei " + name +
                        std::string(" konnte nicht vollständig eingelesen werden; die bisherigen ANE-Dateien "
                                    "bleiben unverändert."_cp),
                    true);
        return false;
    };
    bool ok = true;
    if (dateiname.empty()) {
        for (const auto& name : Journaldateien.Buchungsdateiliste)
            if (!(ok = einlesen(name))) break;
    } else {
        ok = einlesen(dateiname);
    }
    const bool fehlerInBuchungen = Konten.FehlerGemeldet;
    Konten.FehlerGemeldet = fehlerVorher || fehlerInBuchungen;
    if (ok && fehlerInBuchungen) {
        ZeileMelden(std::string("Fehler in den Buchungssätzen: die bisherigen ANE-Dateien und die Historie "
                                "bleiben unverändert. Abbruch."_cp),
                    true);
        ok = false;
    }
    return ok;
}

// The bookings of the journal files now in place and the bytes of their texts.
void GeschriebenMerken() {
    auto& g = Journaldateien.Geschrieben;
    g = {};
    for (Buchungsarten klasse : AlleKlassen) {
        if (!KlasseHatJournaldatei(klasse)) continue;
        for (const DirGlied1& b : Buchungsspeicher.Klassenlisten[KlasseIndex(klasse)]) {
            if (b.Zustand == ZustandAlt) continue;
            ++g.Buchungen;
            g.Textbytes += b.Textlaenge;
        }
    }
    g.Variante = Journaldateien.Nachladezaehler;
}

bool NeueBuchungenVorhanden() {
    return std::any_of(Buchungsspeicher.Klassenlisten.begin(), Buchungsspeicher.Klassenlisten.end(),
                       [](const auto& liste) {
                           return std::any_of(liste.begin(), liste.end(),
                                              [](const DirGlied1& b) { return b.Zustand == ZustandNeu; });
                       });
}

}  // namespace

namespace {

// The commit of the run's journal that waits for its files to reach the disk.
std::unique_ptr<tJournaluebernahme> Ausstehend;

bool JournalSchreibenUndUebernehmen(const std::string& dateiname, bool aufschieben) {
    LogZeileSchreiben("AneSchreiben Anfang 1");
    LogZeileSchreiben("AneSchreiben Anfang 2");
    SpeicherLeeren();
    Journaldateien.Geschrieben = {};
    // from before the previous journal is read until the new one and the history are
    // in place; a run of the driver holds it already
    tJahressperre sperre;
    if (!JournalSperren(sperre)) return false;
    // the previous journal is read only as committed
    if (!JournalcommitAbschliessen()) return false;
    tHistorienleser historie;
    LogZeileSchreiben("AneSchreiben Anfang 3");
    LogZeileSchreiben("AneSchreiben Anfang 4");
    LogZeileSchreiben("AneSchreiben Anfang 5");
    LogZeileSchreiben("AlteAneEinlesen Anfang");
    if (!AlteAneEinlesen()) {
        // the bookings not read would come back as new ones with new numbers
        ZeileMelden(std::string("Die bisherigen ANE-Dateien konnten nicht vollständig eingelesen werden und "
                                "bleiben unverändert."_cp),
                    true);
        SpeicherLeeren();
        return false;
    }
    LogZeileSchreiben("AlteAneEinlesen Ende");
    if (!AlleListenLeer()) SpeicherrestZurueckgeben();
    // Declared before the writers ahead: on every way out they stop before their files
    // go with it.
    auto u = std::make_unique<tJournaluebernahme>();
    std::unique_ptr<tJournalvorlauf> vorlauf = tJournalvorlauf::Starten(*u, historie);
    struct tAbmelden {
        ~tAbmelden() { Journalvorlauf = nullptr; }
    } abmelden;
    Journalvorlauf = vorlauf.get();
    if (!BuchungsdateienEinlesen(dateiname)) {
        Journalvorlauf = nullptr;
        vorlauf.reset();
        SpeicherLeeren();
        return false;
    }
    Journalvorlauf = nullptr;
    tVorausgeschrieben voraus;
    if (vorlauf) {
        voraus = vorlauf->Beenden();
        vorlauf.reset();
    }
    LogZeileSchreiben("AneSchreiben 10");
    // the duplicate check is over: its memory goes before the order and the lines of
    // the files take theirs
    for (auto& index : Buchungsspeicher.Buchungsindex) index.Leeren();

    // Booking files that hold no booking yet (a new year) give an empty journal; only
    // without any booking file is the previous journal used.
    const bool dateienGegeben = !dateiname.empty() || !Journaldateien.Buchungsdateiliste.empty();
    if (AlleListenLeer() && !dateienGegeben) {
        if (!ParameterVorhanden("/K") && !Konten.FehlerGemeldet)
            ZeileMelden("Keine Buchungssatzlisten angegeben, bisherige ANE-Dateien werden verwendet", false);
        SpeicherLeeren();
        return true;
    }
    if (NeueBuchungenVorhanden()) historie.Uebernehmen();

    const auto folgen = AlleReihenfolgen();
    // on any failure nothing is replaced: the previous journal and history stay as they were
    bool ok = JournalUndHistorieSchreiben(*u, folgen, voraus);
    if (ok) SyncsStarten(*u);
    // put in place now, or left to reach the disk while the journal is loaded
    const bool warten = ok && aufschieben;
    if (!warten) ok = ok && SyncsPruefen(*u) && NeuesJournalEinsetzen(u->Neu);
    // what the load reads of the store is kept; the store itself goes before the
    // journal is loaded, as after a commit
    if (ok) GeschriebenMerken();
    LogZeileSchreiben("AneSchreiben 5");
    SpeicherLeeren();
    LogZeileSchreiben("AneSchreiben 6");
    if (warten) {
        std::vector<std::pair<std::string, std::string>> umleitungen;
        for (int k = 0; k < 4; ++k) {
            const tAtomareDatei& d = u->Neu.Klassendateien[k];
            if (u->Klassen[k].Aktiv && !u->Klassen[k].Unveraendert && !d.Temp().empty())
                umleitungen.emplace_back(d.Ziel(), d.Temp());
        }
        u->Umleitung.Setzen(umleitungen);
        Ausstehend = std::move(u);
    }
    return ok;
}

}  // namespace

bool AneSchreiben(const std::string& dateiname) {
    // a commit still waiting (of a run cut short) comes first: its files are older
    if (!JournaluebernahmeAbschliessen()) return false;
    return JournalSchreibenUndUebernehmen(dateiname, false);
}

bool AneSchreibenAufgeschoben(const std::string& dateiname) {
    if (!JournaluebernahmeAbschliessen()) return false;
    return JournalSchreibenUndUebernehmen(dateiname, true);
}

bool JournaluebernahmeAussteht() { return Ausstehend != nullptr; }

bool JournalAusErsatzdateienGelesen() { return !Ausstehend || Ausstehend->Umleitung.AlleGeoeffnet(); }

bool JournaluebernahmeAbschliessen() {
    if (!Ausstehend) return true;
    const std::unique_ptr<tJournaluebernahme> u = std::move(Ausstehend);
    // the journal loaded from the replacements is not the year's unless they are put in
    // place: the next run loads what is in place
    const auto verwerfen = [] {
        for (Buchungsarten k : AlleKlassen) JournallisteFreigeben(k);
        Journaldateien.Geschrieben = {};
    };
    bool ok = false;
    try {
        ok = SyncsPruefen(*u);
        // from here the files are read under their own names again
        u->Umleitung.Aufheben();
        ok = ok && NeuesJournalEinsetzen(u->Neu);
    } catch (...) {
        verwerfen();
        throw;
    }
    if (!ok) verwerfen();
    return ok;
}

}  // namespace km
