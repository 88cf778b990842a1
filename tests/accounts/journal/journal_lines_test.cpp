// Reading the journal with reader threads: a reader splits a class file exactly as the
// input stack delivers it, a load with readers leaves the very lists, counts, sets, item
// bookings and messages that the loading thread alone leaves, and so does the read-back
// of the previous journal before a run with the store of old bookings.
#include "accounts/journal/journal_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/bookings/account_pairs.h"
#include "accounts/bookings/booking_reader.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_store.h"
#include "accounts/year/periods.h"
#include "base/files/input_files.h"
#include "base/logic/longset.h"
#include "base/settings/firm_settings.h"
#include "base/text/amounts.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/text/text_basics.h"
#include "journal_fixture.h"

namespace km {
namespace {

using namespace std::string_literals;
using test::Crlf;

struct tGeleseneZeile {
    std::int32_t nummer = 0;
    std::string text;
};

class Leserfaeden : public test::JournalFirma {
  protected:
    void SetUp() override {
        JournalFirma::SetUp();
        KontenplanLaden();
    }
    void TearDown() override {
        JournalLeserfaeden = true;
        JournalFirma::TearDown();
    }

    // The lines the input stack delivers to the loader, up to a fatal one.
    std::vector<tGeleseneZeile> StapelLesen(const std::string& name) {
        std::vector<tGeleseneZeile> r;
        tkml* d = tkml::resetdat(Edtyp::Journal, name, {.MitAusgabepfad = true});
        while (!d->Fatal && Eingabe.Eingabestapel == d && !d->Dateiende) {
            ZeileLesen(d);
            if (d->Fatal) break;
            std::string z = Eingabe.Zeile;
            KommentarAbschneiden(z);
            r.push_back({d->Zeilennummer, z});
        }
        AlleEingabedateienSchliessen();
        return r;
    }

    static std::string ZeileErsetzen(const std::string& inhalt, int nummer, const std::string& neu) {
        std::string r;
        std::istringstream ein(inhalt);
        std::string z;
        for (int i = 1; std::getline(ein, z); ++i)
            r += (i == nummer ? neu : z.substr(0, z.size() - 1)) + "\r\n";
        return r;
    }

    // "" for equal texts, else the first line where they differ, with its number.
    static std::string ErsterUnterschied(const std::string& a, const std::string& b) {
        std::istringstream ea(a), eb(b);
        std::string za, zb;
        for (int i = 1;; ++i) {
            const bool ha = static_cast<bool>(std::getline(ea, za)), hb = static_cast<bool>(std::getline(eb, zb));
            if (!ha && !hb) return "";
            if (ha != hb || za != zb)
                return "Zeile " + std::to_string(i) + ":\n" + (ha ? za : "(Ende)") + "\n" + (hb ? zb : "(Ende)");
        }
    }

    // A step that rewrites the file `datei` of the year directory with `f`.
    std::function<void()> Aendern(const std::string& datei, const std::function<std::string(std::string)>& f) {
        return [this, datei, f] { DateiSchreiben(datei, f(DateiLesen(Jahr / datei))); };
    }
    // A step that puts `zeile` in place of line `nummer` of the file `datei`.
    std::function<void()> Ersetzen(const std::string& datei, int nummer, const std::string& zeile) {
        return Aendern(datei, [nummer, zeile](std::string s) { return ZeileErsetzen(s, nummer, zeile); });
    }

    // The journal files a run of the booking file `buchungen` writes, in a year without
    // a journal before.
    void JournalSchreiben(const std::string& buchungen) {
        for (const auto& e : std::filesystem::directory_iterator(Jahr)) {
            const std::string n = e.path().filename().string();
            if (n.ends_with(".ANE") || n.starts_with("BUCHHIST")) std::filesystem::remove(e.path());
        }
        DateiSchreiben("BUCH.TXT", Crlf(buchungen));
        Journaldateien.Buchungsdateiliste = {"BUCH.TXT"};
        ASSERT_TRUE(AneSchreiben(""));
    }

    // Everything the read-back of the previous journal leaves behind: its result, the
    // class lists with every field and the duplicate chains, the highest running
    // numbers, what the pair reader, the class test and the date parser leave of the
    // last line, the input line and the messages.
    std::string Zuruecklesen(bool mitFaeden) {
        JournalLeserfaeden = mitFaeden;
        JournalspeicherInitialisieren();
        Schirm.Zeilen.clear();
        Schirm.Fundstellen.clear();
        Datumscodes = tDatumscodes{};
        Eingabe.Zeile.clear();
        Kontenpaar = tKontenpaar{};
        Buchungsleser.Buchungsart = Buchungsarten::Sonder;

        const bool ok = AlteAneEinlesen();
        std::ostringstream o;
        o << "ok " << ok << " Tiefe " << Eingabe.Eingabetiefe << "\n";
        for (int k = 0; k < BuchungsartenAnzahl; ++k) {
            const auto& liste = Buchungsspeicher.Klassenlisten[k];
            const auto& index = Buchungsspeicher.Buchungsindex[k];
            o << "Klasse " << k << " hoechste " << Buchungsspeicher.HoechsteLaufnummer[k] << " Index "
              << index.Groesse() << "\n";
            for (std::size_t i = 0; i < liste.size(); ++i) {
                const DirGlied1& b = liste[i];
                o << b.Datum << ' ' << b.Soll << ' ' << b.Haben << ' ' << b.Cent << " (" << b.Laufnummer << ") "
                  << int(b.Zustand) << " [" << b.Text() << "] [" << b.Kennbuchstaben() << "] -> "
                  << index.Nachfolger(static_cast<std::int32_t>(i)) << "\n";
            }
        }
        o << "Art " << int(Buchungsleser.Buchungsart) << " Paar " << Kontenpaar.Sollkonto << ':'
          << Kontenpaar.Habenkonto << " [" << Kontenpaar.PaarKennbuchstaben << "] Datum "
          << int(Datumscodes.DatumFormfehler) << int(Datumscodes.DatumWertfehler) << ' '
          << Datumscodes.LetztesVierstelligesJahr << " Zeile [" << Eingabe.Zeile << "]\n";
        for (const auto& f : Schirm.Fundstellen)
            o << "Fundstelle " << f.schwere << ' ' << f.dateiname << ':' << f.zeilennummer << " ["
              << f.zeilentext << "] " << f.meldung << '\n';
        o << Schirm.AlsText();
        AlleEingabedateienSchliessen();
        return o.str();
    }

    // Everything a load leaves behind: its result, the lists with every field, the
    // counts and sets, the period's first and last date, the date parser's counts,
    // the input line, the messages and the item bookings it made.
    std::string Laden(bool mitFaeden) {
        JournalLeserfaeden = mitFaeden;
        Schirm.Zeilen.clear();
        Schirm.Fundstellen.clear();
        Konten.FehlerGemeldet = false;
        Zeitraeume.ErstesBuchungsdatum = DatumUltimo;
        Zeitraeume.LetztesBuchungsdatum = 0;
        // what the last line leaves behind must come from this load
        Datumscodes = tDatumscodes{};
        Eingabe.Zeile.clear();
        Kontenpaar = tKontenpaar{};
        const auto anzahlVorher = Journaldaten.Journalanzahl;
        const std::vector<std::int32_t> buchungenVorher = Konten.Buchungsanzahl;
        std::vector<std::size_t> gegenstaendeVorher;
        for (std::int32_t konto = 0; konto <= Konten.Kontenanzahl; ++konto)
            gegenstaendeVorher.push_back(Gegenstandsbuchungen(konto).size());

        const bool ok = ANEladen();
        std::ostringstream o;
        o << "ok " << ok << " Tiefe " << Eingabe.Eingabetiefe << " Fehler " << Konten.FehlerGemeldet
          << " geladen " << Journaldaten.GeladeneBuchungen << "\n";
        for (int k = 0; k < BuchungsartenAnzahl; ++k) {
            o << "Klasse " << k << " Zeilen " << Journaldaten.Journalanzahl[k] - anzahlVorher[k] << "\n";
            for (const DirGlied* g = Journaldaten.Journal[k]; g; g = g->Naechster()) {
                char betrag[64];
                std::snprintf(betrag, sizeof betrag, "%a", g->Betrag);
                o << g->Datum << ' ' << g->Soll << ' ' << g->Haben << ' ' << g->Buchungsart << ' '
                  << static_cast<int>(g->Mwstart) << ' ' << static_cast<int>(g->Standardmwstart) << ' '
                  << g->Rappenrundung << g->AndereMwst << ' ' << betrag << " [" << g->Text().Sicht() << "]\n";
            }
        }
        for (std::int32_t konto = 1; konto <= Konten.Kontenanzahl; ++konto) {
            const std::size_t i = static_cast<std::size_t>(konto);
            o << konto << ':' << KontoInMenge(konto, Menge::BEBUCHTEKONTEN)
              << KontoInMenge(konto, Menge::NEUBEBUCHTEKONTEN) << ' '
              << (i < Konten.Buchungsanzahl.size() ? Konten.Buchungsanzahl[i] : 0) -
                     (i < buchungenVorher.size() ? buchungenVorher[i] : 0);
            const auto& gegenstaende = Gegenstandsbuchungen(konto);
            for (std::size_t n = gegenstaendeVorher[i]; n < gegenstaende.size(); ++n) {
                const tGegenstandsbuchung& g = gegenstaende[n];
                o << " {" << g.Name() << ' ' << g.Menge() << ' ' << g.Wert << ' ' << g.Sollseite << ' '
                  << g.Datum << ' ' << (g.Buchung ? g.Buchung->Text().Sicht() : std::string_view("-")) << '}';
            }
            o << '\n';
        }
        o << "Zeitraum " << Zeitraeume.ErstesBuchungsdatum << ' ' << Zeitraeume.LetztesBuchungsdatum
          << " Datum " << int(Datumscodes.DatumFormfehler) << int(Datumscodes.DatumWertfehler) << ' '
          << Datumscodes.LetztesVierstelligesJahr << " Zeile [" << Eingabe.Zeile << "]\n";
        const tKontenpaar& kp = Kontenpaar;
        o << "Paar " << kp.Sollkonto << ':' << kp.Habenkonto << " [" << kp.PaarKennbuchstaben << "] "
          << int(kp.StandardMwstArtDesPaares) << ' ' << int(kp.GewaehlteMwstArt) << ' '
          << int(kp.KennbuchstabenAnzahl) << '\n';
        for (const auto& f : Schirm.Fundstellen)
            o << "Fundstelle " << f.schwere << ' ' << f.dateiname << ':' << f.zeilennummer << " ["
              << f.zeilentext << "] " << f.meldung << '\n';
        o << Schirm.AlsText();
        return o.str();
    }
};

// Every case's lines against the input stack's: the text after the comment is cut, the
// line numbers, and for a booking line its date, text end and amount as the loader
// works them out. At the first line the loader must read itself the reader stops.
TEST_F(Leserfaeden, LeserTeiltZeilenWieDerEingabestapel) {
    const std::string gut = "05.01.24 ( 1) Miete 4210:1200 500,00";
    std::string viele;
    for (int i = 1; i <= 5000; ++i)
        viele += "06.01.24 (" + std::to_string(i) + ") Lohn 4100:1000 1.234,56\r\n";
    struct Fall {
        const char* name;
        std::string inhalt;
        std::int32_t uebergabe;  // 0: the reader reads the whole file
        bool umsetzen = false;
    };
    const std::string lang = "05.01.24 " + std::string(230, 'x') + " 4210:1200 1,00";
    const Fall faelle[] = {
        {"CR LF", gut + "\r\n" + gut + "\r\n", 0},
        {"LF, CR, LF CR, kein Ende", gut + "\n" + gut + "\r" + gut + "\n\r" + gut, 0},
        {"CR am Schluss", gut + "\r", 0},
        {"Tabulatoren", "05.01.24\t( 1)\tMiete 4210:1200\t500,00\r\n\t\r\n", 0},
        {"Kommentare und Leerzeilen",
         "// Kopf\r\n\r\n" + gut + " // Notiz  \r\n  \r\nText ohne Datum\r\n" + gut, 0},
        {"Dateiendezeichen und Nullen", gut + "\x1a\x1a\r\n"s + gut + "\0\0\r\n"s + gut + "\0\x1a\0\r\n\x1a"s,
         3},
        {"254 Zeichen",
         lang.substr(0, 9) + std::string(254 - lang.size(), 'y') + lang.substr(9) + "\r\n" + gut, 0},
        {"255 Zeichen",
         gut + "\r\n" + lang.substr(0, 9) + std::string(255 - lang.size(), 'y') + lang.substr(9), 2},
        {"Tabulator bis zur Grenze", gut + "\r\n" + std::string(250, 'z') + "\t1\r\n", 2},
        {"Umlaute roh", "05.01.24 ( 1) M\xfcller \x81 4210:1200 1,00\r\n", 0},
        {"Umlaute umgesetzt", "05.01.24 ( 1) M\x81ller \xc4 4210:1200 1,00\r\n", 0, true},
        {"leer", "", 0},
        {"nur Zeilenende", "\r\n", 0},
        {"Punktzeile", gut + "\r\n.FI X.TXT\r\n" + gut, 2},
        {"Codeseite in der ersten Zeile", ".WIN\r\n" + gut, 1},
        {"falsches Datum", gut + "\r\n31.02.24 ( 2) x 4210:1200 1,00\r\n" + gut, 2},
        {"Datum ohne Punkte", gut + "\r\n05-01-24 ( 2) x 4210:1200 1,00\r\n", 2},
        {"ohne Paar", gut + "\r\n" + gut + "\r\n05.01.24 ( 3) x 4210 1200 1,00\r\n" + gut, 3},
        {"Betrag", "05.01.24 ( 1) x 4210:1200 1,0\r\n", 1},
        {"Adresse im Text", gut + "\r\n05.01.24 y ://z 4210:1200 1,00\r\n", 2},
        {"viele Zeilen", viele, 0},
        {"viele Zeilen, Fehler spaet", ZeileErsetzen(viele, 4321, "06.01.24 ( 1) kaputt 4100 1000 1,00"),
         4321},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Daten2.WinTrotzdemIBM = f.umsetzen;
        DateiSchreiben("PROBE.ANE", f.inhalt);
        const std::vector<tGeleseneZeile> stapel = StapelLesen("PROBE.ANE");
        Schirm.Zeilen.clear();

        const std::string name = (Jahr / "PROBE.ANE").string();
        tDateikennung kennung;
        ASSERT_TRUE(DateikennungLesen(name, kennung));
        tKlassenleser leser;
        ASSERT_TRUE(leser.Starten(name, kennung, !Daten2.WinTrotzdemIBM, Eingabe.EingabeTabelle));
        std::size_t i = 0;
        while (const tZeilenstueck* s = leser.Naechstes()) {
            for (const tJournalzeile& z : s->Zeilen) {
                ASSERT_LT(i, stapel.size());
                const tGeleseneZeile& erwartet = stapel[i++];
                ASSERT_EQ(z.Zeilennummer, erwartet.nummer);
                const std::string text(s->Zeile(z));
                ASSERT_EQ(text, erwartet.text) << z.Zeilennummer;
                ASSERT_EQ(z.Buchung, text.size() >= 2 && IstZiffer(text[0])) << text;
                if (!z.Buchung) continue;
                EXPECT_TRUE(DatumPruefen(text).Gueltig());
                EXPECT_EQ(z.Datum, TTMMJJZuDatum(text)) << text;
                EXPECT_EQ(z.Jahr(), Datumscodes.LetztesVierstelligesJahr);
                const std::size_t blank = text.rfind(' ');
                std::string betragstext = text.substr(blank + 1);
                tBetrag betrag = 0;
                ASSERT_EQ(BetragLesen(betragstext, betrag, false), Betragfehler::Keiner);
                EXPECT_EQ(z.Betrag(), betrag);
                std::size_t ende = text.rfind(':');
                while (ende > 0 && text[ende - 1] != ' ') --ende;
                while (ende > 0 && text[ende - 1] == ' ') --ende;
                EXPECT_EQ(z.Textende, ende);
            }
        }
        EXPECT_EQ(leser.Uebergabezeile(), f.uebergabe);
        // the reader gives every line before the one it leaves to the loader
        const std::size_t bis = f.uebergabe == 0 ? stapel.size() : static_cast<std::size_t>(f.uebergabe - 1);
        EXPECT_EQ(i, bis);
        leser.Beenden();
    }
}

// The same journal loaded by the loading thread alone and with reader threads, for
// journals the readers read whole and journals where they leave a line to the loader
// or the input stack reports an error: the same lists, counts, sets, items and messages.
TEST_F(Leserfaeden, LadenMitLesernWieOhne) {
    std::string buchungen;
    // list accounts with item bookings, VAT and net bookings, all four classes
    buchungen += "05.02.24 Umlagerung [2 Stühle @5L:Lager] 0420:0480 o 300,00\n"_cp;
    buchungen += "06.02.24 Kauf [Schrank @10] 0420:1200 v 1.190,00\n";
    buchungen += "10.01.24 Verkauf netto Müller 1200:8400 n 100,00\n"_cp;
    buchungen += "13.01.24 Verkauf netto gerundet 1200:8400 nr 100,16\n";
    buchungen += "12.01.24 Einzahlung 1200:1000 300,00\n";
    for (int i = 0; i < 1500; ++i)
        buchungen += std::string("05.01.24 Miete Straße "_cp) + std::to_string(i) + " 4210:1200 " +
                     std::to_string(i + 1) + ",00\n";
    for (int i = 0; i < 1500; ++i)
        buchungen += "07.03.24 Verkauf " + std::to_string(i) + " 1200:8400 1." +
                     std::to_string(100 + i % 900) + ",50\n";
    std::string nurAufwand;
    for (int i = 0; i < 3000; ++i) nurAufwand += "05.01.24 Lohn " + std::to_string(i) + " 4100:1000 50,00\n";

    struct Fall {
        const char* name;
        const std::string* buchungen;
        std::function<void()> vorher;
        std::string meldung;     // a report the load must give; empty: none
        std::int32_t zeile = 0;  // its line; -1: a screen line
        bool nachladen = false;
    };
    const Fall faelle[] = {
        {"alle Klassen, mehr Zeilen als ein Stueck", &buchungen, [] {}, ""},
        {"Kommentare und Leerzeilen", &buchungen,
         Aendern("AUFWAND.ANE",
                 [](std::string s) {
                     return "// Kopf\r\n\r\n" + ZeileErsetzen(s, 7, "05.01.24 ( 7) Miete // von Hand   ") +
                            "  // Schluss\r\n\t\r\n";
                 }),
         ""},
        {"leere Klassendateien", &nurAufwand, [] {}, ""},
        // the class file between two others: the first is loaded, then the load stops
        {"fehlende Neutraldatei", &buchungen, [this] { std::filesystem::remove(Jahr / "NEUTRAL.ANE"); },
         "NEUTRAL.ANE nicht gefunden", -1},
        {"Umlaute ueber die Codetabelle", &buchungen, [] { Daten2.WinTrotzdemIBM = true; }, ""},
        {"Zeile ohne Paar mitten in der Datei", &nurAufwand,
         Ersetzen("AUFWAND.ANE", 2500, "05.01.24 ( 1) kaputt 4100 1000 5,00"),
         std::string("Buchungssatz fehlt! Sie sollten ANE-Dateien nicht von Hand ändern."_cp), 2500},
        {"falscher Betrag mitten in der Datei", &buchungen,
         Ersetzen("ERTRAG.ANE", 1200, "07.03.24 ( 1) Verkauf 1200:8400 1,0"),
         std::string("Falsche Schreibweise Betrag. Sie haben vermutlich ANE-Dateien von Hand geändert."_cp),
         1200},
        {"falsches Datum mitten in der Datei", &nurAufwand,
         Ersetzen("AUFWAND.ANE", 2222, "31.02.24 ( 1) Lohn 4100:1000 5,00"),
         std::string("Falsches Datum. Sie haben vermutlich ANE-Dateien von Hand geändert."_cp), 2222},
        {"zu lange Zeile", &nurAufwand, Ersetzen("AUFWAND.ANE", 2100, "05.01.24 " + std::string(300, 'x')),
         ""},
        {"Codeseite in der ersten Zeile", &buchungen,
         Aendern("AUFWAND.ANE", [](std::string s) { return ".WIN\r\n" + s; }), ""},
        {"Nachladen", &buchungen, [] {}, "", 0, true},
        // pairs a reader works out itself (account letters, a VAT letter against the
        // account's own) and pairs it leaves to the loading thread: letters that are
        // no VAT letters, an account that does not exist (reported), a VAT letter on a
        // pair that allows none or on a VAT account, the short form; the last line of
        // the last class file decides what the pair reader leaves behind
        {"Paare von Hand", &buchungen,
         [this] {
             Aendern("AUFWAND.ANE", [](std::string s) {
                 s = ZeileErsetzen(s, 20, "05.01.24 (20) Miete K:B 7,00");
                 s = ZeileErsetzen(s, 21, "05.01.24 (21) Miete 4210:1200 h 7,00");
                 s = ZeileErsetzen(s, 22, "05.01.24 (22) Miete 4210:1200 xq 7,00");
                 s = ZeileErsetzen(s, 23, "05.01.24 (23) Miete 4299:1200 7,00");
                 s = ZeileErsetzen(s, 24, "05.01.24 (24) Miete 1000:1200 v 7,00");
                 s = ZeileErsetzen(s, 25, "05.01.24 (25) Miete 1776:1200 v 7,00");
                 s = ZeileErsetzen(s, 26, "05.01.24 (26) Miete :1200 7,00");
                 return ZeileErsetzen(s, 700, "05.01.24 (700) Miete 4210:1200 h 7,00");
             })();
             Aendern("ERTRAG.ANE",
                     [](std::string s) { return s + "07.03.24 (1501) Verkauf B:8400 h 5,00\r\n"; })();
         },
         std::string("Soll-Bezeichnung gibt es nicht"), 23},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Daten2.WinTrotzdemIBM = false;
        Journaldateien.Nachladezaehler = 0;
        // each case starts without a journal
        JournalSchreiben(*f.buchungen);
        if (f.nachladen) {
            ASSERT_TRUE(ANEladen());
            DateiSchreiben("NACH.TXT", Crlf("06.01.24 Lohn nach 4100:1000 50,00\n" + buchungen));
            Journaldateien.Nachladezaehler = 1;
            ASSERT_TRUE(AneSchreiben("NACH.TXT"));
        }
        f.vorher();
        const std::string ohne = Laden(false);
        EXPECT_EQ(Journaldaten.VorgeleseneZeilen, 0);
        const std::string mit = Laden(true);
        EXPECT_GT(Journaldaten.VorgeleseneZeilen, 0);
        EXPECT_EQ(mit, ohne);
        if (f.zeile < 0) {
            EXPECT_TRUE(Schirm.Enthaelt(f.meldung)) << mit.substr(0, 2000);
        } else if (!f.meldung.empty()) {
            const auto& fs = Schirm.Fundstellen;
            const auto it =
                std::find_if(fs.begin(), fs.end(), [&f](const auto& x) { return x.meldung == f.meldung; });
            ASSERT_NE(it, fs.end()) << mit.substr(0, 2000);
            EXPECT_EQ(it->zeilennummer, f.zeile);
        }
    }
}

// The previous journal read back by this thread alone and with reader threads, for
// journals as a run writes them and as a hand or another program may leave them: the
// same store, the same state of the last line, the same messages and result. Only the
// lines whose values a reader is not sure of are worked out the ordinary way.
TEST_F(Leserfaeden, AltesJournalMitLesernWieOhne) {
    std::string buchungen;
    buchungen += "05.02.24 Umlagerung [2 Stühle @5L:Lager] 0420:0480 o 300,00\n"_cp;
    buchungen += "10.01.24 Verkauf netto Müller 1200:8400 n 100,00\n"_cp;
    buchungen += "12.01.24 Einzahlung 1200:1000 300,00\n";
    // the same line twice: both stay, chained in the duplicate index
    buchungen += "05.01.24 Miete doppelt 4210:1200 v 5,00\n05.01.24 Miete doppelt 4210:1200 v 5,00\n";
    for (int i = 0; i < 1500; ++i)
        buchungen += "05.01.24 Miete " + std::to_string(i) + " 4210:1200 v " + std::to_string(i % 40 + 1) + ",00\n";
    for (int i = 0; i < 1500; ++i)
        buchungen += "07.03.24 Verkauf " + std::to_string(i) + " 1200:8400 1." + std::to_string(100 + i % 900) +
                     ",50\n";

    // lines of AUFWAND.ANE changed by hand, each odd in one way
    const std::string langerText = "05.01.24 (22) " + std::string(200, 'L');
    const std::string lang = langerText + std::string(254 - langerText.size() - 16, 'M') + " 4210:1200 22,00";
    const std::vector<std::string> vonHand = {
        "31.02.24 ( 3) Miete falsches Datum 4210:1200 3,00",
        "5.01.24 ( 4) Miete 4210:1200 4,00",
        "05.01.24 (xy) Miete 4210:1200 5,00",
        "05.01.24 ( -6) Miete 4210:1200 6,00",
        "05.01.24 (99999999999) Miete 4210:1200 7,00",
        "05.01.24   8  Miete ohne Klammer 4210:1200 8,00",
        "05.01.24 ( 9) Miete 4210:1200 9,0",
        "05.01.24 (10) Miete 4210:1200 -10,00",
        "05.01.24 (11) Miete 4210:1200 1.0,00",
        "05.01.24 (12) Miete 4210:1200 123456789012345,00",
        "05.01.24 (13) Miete ohne Betrag 4210:1200",
        "05.01.24 1:2",
        "05.01.24 (15) Miete Kurzform  :8400 15,00",
        "05.01.24 (16) Miete 4210:1200 16,00 Ende:",
        "05.01.24 (17) Zeit 10:30 Miete 4210:1200 17,00",
        "05.01.24 (18) Miete 9999:1200 18,00",
        "05.01.24 (19) Miete 4210:1200 xy 19,00",
        "05.01.24 (20) Miete 4210:1200 20,00 // Notiz: von Hand",
        "05.01.24\t(21)\tMiete\t4210:1200\t21,00",
        lang,
        "Kopfzeile ohne Datum",
        "05.01.24 (24) ohne Paar 4210 1200 24,00",
        "",
        "05.01.24 (26) Miete 4210:1200 1.234,56",
        "05.01.24 (27) Miete 4210:1200 v 1.000.000.000.000,00",
        "05.01.24 (28) Miete 4210:1200 v 10.000.000.000.000,00",
        "05.01.24 (29)Miete 4210:1200 29,00",
        "05.01.24 (30) Miete 4210:1200 v 1,00",
        "05.01.24 (30) Miete 4210:1200 v 1,00",
        // texts of blanks only, or none between the number and the pair, and the
        // largest amount the journal's own form is read for
        "05.01.24 (31)      4210:1200 31,00",
        "05.01.24 (32) 4210:1200 32,00",
        "05.01.24 (33)4210:1200 33,00",
        "05.01.24 (34) Miete 4210:1200 v 9.999.999.999.999,99",
    };
    const auto vonHandGeaendert = [&] {
        // the short form ":8400" is completed with the automatic counter account
        Konten.Gegenkontoautomatik = KontoFinden("1200");
        Aendern("AUFWAND.ANE", [&](std::string s) {
            for (std::size_t i = 0; i < vonHand.size(); ++i)
                s = ZeileErsetzen(s, static_cast<int>(i) + 3, vonHand[i]);
            return s;
        })();
        // the last line of the last file read has another year: the date parser keeps it
        Aendern("ERTRAG.ANE", [](std::string s) { return s + "07.03.23 (9999) Verkauf Vorjahr 1200:8400 1,00\r\n"; })();
    };
    const auto ohneDatei = [this](const char* datei) {
        return [this, datei] { std::filesystem::remove(Jahr / datei); };
    };
    struct Fall {
        const char* name;
        std::function<void()> vorher;
        bool ok = true;
        bool vorbereitet = true;  // the readers work out lines
    };
    const Fall faelle[] = {
        {"wie geschrieben, mehr Zeilen als ein Stueck", [] {}},
        {"von Hand geaenderte Zeilen", vonHandGeaendert},
        {"Kommentare, Leerzeilen, Dateiendezeichen",
         Aendern("AUFWAND.ANE",
                 [](std::string s) { return "// Kopf\r\n\r\n" + s + "  // Schluss\r\n\t\r\n\x1a\x1a"; })},
        {"fehlende Neutraldatei", ohneDatei("NEUTRAL.ANE")},
        {"kein Journal",
         [&] {
             for (const char* d : {"AUFWAND.ANE", "NEUTRAL.ANE", "SONDER.ANE", "ERTRAG.ANE"})
                 std::filesystem::remove(Jahr / d);
         },
         true, false},
        {"zu lange Zeile", Ersetzen("AUFWAND.ANE", 1200, "05.01.24 " + std::string(300, 'x')), false},
        {"Codeseite in der ersten Zeile", Aendern("AUFWAND.ANE", [](std::string s) { return ".WIN\r\n" + s; })},
        {"Einschub mitten in der Datei",
         [&] {
             DateiSchreiben("EINSCHUB.TXT", "05.01.24 (77) eingeschoben 4210:1200 77,00\r\n");
             Ersetzen("AUFWAND.ANE", 1000, ".FI EINSCHUB.TXT")();
         }},
        {"Umlaute ueber die Codetabelle", [] { Daten2.WinTrotzdemIBM = true; }},
        {"Betraege in Schweizer Schreibweise", [] { Daten.Hochkomma = true; }, true, false},
        // the pair reader names the number of every line that carries it
        {"Kontonummer zweimal im Kontenplan",
         [this] {
             std::string plan = DateiLesen(Jahr / "KONTPLAN");
             plan.insert(plan.find("4210 Miete"), "4210 Miete doppelt\r\n");
             DateiSchreiben("KONTPLAN", plan);
             ASSERT_TRUE(KontenLaden());
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Daten2.WinTrotzdemIBM = false;
        Daten.Hochkomma = false;
        Konten.Gegenkontoautomatik = 0;
        Schirm.Zeilen.clear();
        KontenplanLaden();
        JournalSchreiben(buchungen);
        f.vorher();
        const std::string ohne = Zuruecklesen(false);
        EXPECT_EQ(Buchungsspeicher.VorbereiteteZeilen, 0);
        const std::string mit = Zuruecklesen(true);
        EXPECT_EQ(Buchungsspeicher.VorbereiteteZeilen > 0, f.vorbereitet);
        EXPECT_EQ(ErsterUnterschied(mit, ohne), "");
        EXPECT_EQ(mit.starts_with("ok 1 "), f.ok) << mit.substr(0, 200);
    }
    Daten.Hochkomma = false;
    Konten.Gegenkontoautomatik = 0;
}

}  // namespace
}  // namespace km
