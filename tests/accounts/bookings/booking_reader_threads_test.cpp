// Reading booking-record files with reader threads: a run with readers leaves the very
// journal, history, messages and reading state that the processing thread alone
// leaves, whatever lines, directives and includes the files hold.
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
#include "accounts/chart/account_tables.h"
#include "accounts/journal/journal_store.h"
#include "accounts/positions/positions.h"
#include "base/files/input_files.h"
#include "base/files/processing_log.h"
#include "base/logic/thread_policy.h"
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "journal_fixture.h"

namespace km {
namespace {

using namespace std::string_literals;
using test::Crlf;

struct tDatei {
    std::string name;
    std::string inhalt;  // as it lies on disk
};

class BuchungsleserFaeden : public test::JournalFirma {
  protected:
    void SetUp() override {
        JournalFirma::SetUp();
        KontenplanLaden();
    }
    void TearDown() override {
        PositionenFreigeben();
        Buchungsleserfaeden = true;
        Daten.Hochkomma = false;
        Daten.MwstAltAlgoTest = false;
        Daten2.WinTrotzdemIBM = false;
        Protokoll.ProtokollAktiv = false;
        Daten.Protokollfunktion = 0;
        JournalFirma::TearDown();
    }

    // Positions with their rules, 4211 as the successor of 4210 and a new VAT rate from
    // 1 July: the checks that take markers, brackets and "(!)" of a line have work.
    void PositionenUndNachfolger() {
        DateiSchreiben("Position.txt", std::string("$ SIND Kostenstellen\n"
                                                   "# SIND Kostenträger\n"
                                                   "$ ZULÄSSIG BEI 4210, 4211, 4930\n"
                                                   "$ VERPFLICHTEND BEI 4930\n"
                                                   "# ZULÄSSIG BEI 8400\n"
                                                   "$LAGER 01.01.24 31.12.24 Lager Nord\n"
                                                   "$BUERO Verwaltung\n"
                                                   "#AUFTRAG Auftrag Meier\n"_cp));
        ASSERT_NO_FATAL_FAILURE(NachfolgerAbJuli());
        PositionsdateiLesen("Position.txt");
    }

    // Everything a run over BUCH.TXT leaves behind: its result, the journal files and
    // the history (without the time of the run), the messages with their files and
    // lines, and what the reading leaves in the state of the run.
    std::string Lauf(bool mitFaeden) {
        Buchungsleserfaeden = mitFaeden;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(Jahr, ec)) {
            const std::string n = e.path().filename().string();
            if (n.ends_with(".ANE") || n.starts_with("BUCHHIST")) std::filesystem::remove(e.path(), ec);
        }
        Schirm.Zeilen.clear();
        Schirm.Fundstellen.clear();
        Schirm.LogZeilen.clear();
        Konten.FehlerGemeldet = false;
        Datumscodes = tDatumscodes{};
        Eingabe.Zeile.clear();
        Buchungsleser.VorgeleseneZeilen = 0;
        Journaldateien.Buchungsdateiliste = {"BUCH.TXT"};

        const bool ok = AneSchreiben("");
        vorgelesen_ = Buchungsleser.VorgeleseneZeilen;
        std::ostringstream o;
        o << "ok " << ok << " Tiefe " << Eingabe.Eingabetiefe << " Fehler " << Konten.FehlerGemeldet
          << " gebucht " << Buchungsleser.Buchungszaehler << " Autor [" << Buchungsleser.Autorenkennung << "]"
          << " Liste " << Buchungsleser.Listenmodus << " Datum " << Buchungsleser.Buchungsdatum << ' '
          << int(Datumscodes.DatumFormfehler) << int(Datumscodes.DatumWertfehler) << ' '
          << Datumscodes.LetztesVierstelligesJahr << " Zeile [" << Eingabe.Zeile << "]\n";
        char betrag[64];
        std::snprintf(betrag, sizeof betrag, "%a %a", Buchungsleser.Buchungsbetrag, Konten.Betragsvorrat);
        o << "Betrag " << betrag << " Paar " << Kontenpaar.Sollkonto << ':' << Kontenpaar.Habenkonto << ' '
          << Kontenpaar.PaarKennbuchstaben << '\n';
        std::vector<std::string> namen;
        for (const auto& e : std::filesystem::directory_iterator(Jahr, ec)) {
            const std::string n = e.path().filename().string();
            if (n.ends_with(".ANE") || n.starts_with("BUCHHIST")) namen.push_back(n);
        }
        std::sort(namen.begin(), namen.end());
        for (const std::string& n : namen) {
            o << "== " << n << '\n';
            std::istringstream ein(DateiLesen(Jahr / n));
            for (std::string z; std::getline(ein, z);)
                if (!z.starts_with("=====") && !z.starts_with("-----")) o << z << '\n';
        }
        for (const auto& f : Schirm.Fundstellen)
            o << "Fundstelle " << f.schwere << ' ' << f.dateiname << ':' << f.zeilennummer << " ["
              << f.zeilentext << "] " << f.meldung << '\n';
        for (const auto& z : Schirm.LogZeilen) o << "Log " << z << '\n';
        o << Schirm.AlsText();
        return o.str();
    }

    std::int64_t vorgelesen_ = 0;
};

// Lines `von` to `bis` - 1 of a run of lines of every form the reader knows.
std::string Buchungszeilen(int von, int bis) {
    std::string s;
    for (int i = von; i < bis; ++i) {
        const std::string tag = (i % 28 + 1 < 10 ? "0" : "") + std::to_string(i % 28 + 1);
        const std::string datum = tag + ".0" + std::to_string(i % 9 + 1) + ".24";
        switch (i % 8) {
            case 0:
                s += "B" + std::to_string(i) + " " + datum + " Miete " + std::to_string(i) + " 4210:1200 1.234,56\n";
                break;
            case 1:
                s += datum + " Verkauf " + std::to_string(i) + " 1200:8400 v " + std::to_string(i) + ",50\n";
                break;
            case 2:
                s += "  " + datum + "   Kasse\tmit Tab  K:B 12,00   \n";
                break;
            case 3:
                s += datum + " netto 1200:8410 n 100,00 // Notiz\n";
                break;
            case 4:
                s += datum + " Einzahlung 1200:1000 1234567890123,45\n";
                break;
            case 5:
                s += datum + " groesster Betrag 4930:1000 " + (i % 2 == 0 ? "9.999.999.999.999,99" : "0,00") + "\n";
                break;
            case 6:
                s += "R-" + std::to_string(i) + "    " + datum + " Beleg mit Blanks 4100:1200 h 7,00\n";
                break;
            default:
                s += datum + std::string(" Lohn Straße "_cp) + std::to_string(i) + " 4100:1000 0,01\n";
                break;
        }
    }
    return s;
}

// Each case's files, read with readers and without: the same outcome. The cases hold
// the lines a reader leaves to the processing thread (errors, comments, directives,
// list blocks, an author code) and the lines at which it hands the file over to the
// input stack (includes, code pages, an over-long line), at the start, in the middle
// and at the end of a file, in files read whole and as includes.
TEST_F(BuchungsleserFaeden, LesenMitFaedenWieOhne) {
    // a few thousand lines: several pieces
    const auto zeilen = Buchungszeilen;
    const std::string viele = zeilen(0, 3000);
    std::string schweiz;
    for (int i = 0; i < 1500; ++i)
        schweiz += "B" + std::to_string(i) + " 10.01.24 Schweiz " + std::to_string(i) + " 4210:1200 1'23" +
                   std::to_string(i % 10) + ".50\n";
    // every pair of the chart's accounts, with and without VAT letters: many pairs,
    // many of them drawing a message
    std::string paare;
    const char* konten[] = {"1571", "1576", "1771", "1776", "1000", "1200", "1400", "1600", "1800", "0420", "0480",
                            "0800", "0860", "3300", "3400", "4100", "4210", "4930", "8300", "8400", "8410", "8900",
                            "K",    "B"};
    for (int runde = 0; runde < 2; ++runde)
        for (const char* soll : konten)
            for (const char* haben : konten)
                for (const char* buchstaben : {"", " v", " h", " o", " n"})
                    paare += "10.01.24 Paar " + std::to_string(runde) + " " + soll + ":" + haben + buchstaben +
                             " 1,00\n";
    const std::string lang = "10.01.24 " + std::string(220, 'x') + " 4210:1200 1,00\n";
    // A year of some thirty-five thousand lines: conditions, includes, an author code and
    // lines that draw messages stand at and around the borders of the readers' pieces
    // (512 lines), in the main file and in the included ones; its store outgrows the
    // first large pages.
    std::string jahrgang;
    int nr = 0;
    for (int abschnitt = 0; abschnitt < 48; ++abschnitt) {
        const int bis = nr + 510 + abschnitt % 4;
        jahrgang += zeilen(nr, bis);
        nr = bis;
        switch (abschnitt % 6) {
            case 0:
                jahrgang += "***IF NICHTGESETZT\n" + zeilen(nr, nr + 3) + "***ELSE\n" + zeilen(nr + 3, nr + 5) +
                            "***END\n";
                nr += 5;
                break;
            case 1:
                jahrgang += ".FI TEILA.TXT\n";
                break;
            case 2:
                jahrgang += "31.02.24 falsches Datum 4210:1200 1,00\nB8 kein Datum 4210:1200 1,00\n";
                break;
            case 3:
                jahrgang += "***AUTORENKENNUNG AB\nB1 10.01.24 mit Autor 4210:1200 1,00\n***AUTORENKENNUNG\n";
                break;
            case 4:
                jahrgang += ".FI TEILB.TXT\n";
                break;
            default:
                jahrgang += "10.01.24 Miete doppelt 4210:1200 1.234,56\n10.01.24 Miete doppelt 4210:1200 1.234,56\n"
                            "10.01.24 Erfolg an Erfolg 4210:8400 5,00\n";
                break;
        }
    }
    const std::string teilA = zeilen(40000, 40300) + "***IF LINUX\n" + zeilen(40300, 40620) + "***END\n";
    const std::string teilB = zeilen(50000, 50300) + "Text ohne Datum\n" + zeilen(50300, 50610);
    struct Fall {
        const char* name;
        std::vector<tDatei> dateien;  // BUCH.TXT first
        std::function<void()> vorher = [] {};
        bool vorgelesen = true;  // the readers delivered lines
    };
    const Fall faelle[] = {
        {"viele Zeilen jeder Form", {{"BUCH.TXT", Crlf(viele)}}},
        {"Warnungen, Kommentare, Leerzeilen",
         {{"BUCH.TXT",
           Crlf(zeilen(0, 1000) +
                "Text ohne Datum\n"
                "* Kommentar mit Stern\n"
                "// ganze Zeile Kommentar\n"
                "\"// Anfuehrung\n"
                "10.01.24 Kurzform :4210 5,00\n"
                "10.01.24 Erfolg an Erfolg 4210:8400 5,00\n"
                "10.01.25 anderes Jahr 4210:1200 5,00\n"
                "10.01.24 [Schrank @10] 0420:1200 v 1.190,00\n"
                "10.01.24 Klammer ohne Liste [x] 4210:1200 1,00\n"
                "10.01.24 Miete doppelt 4210:1200 1.234,56\n"
                "10.01.24 Miete doppelt 4210:1200 1.234,56\n"
                "10.01.24 Steuer unklar 1200:1000 v 5,00\n"
                "10.01.24 Steuer unklar 4210:4930 h 5,00\n"
                "10.01.24 ohne Steuer 4210:1200 o 5,00\n"
                "10.01.24 zwei Buchstaben 4210:1200 vh 5,00\n"
                "10.01.24 brutto 1200:8410 b 5,00\n"
                "\n   \n" +
                lang + zeilen(1000, 3000))}}},
        {"Fehler in der Mitte",
         {{"BUCH.TXT",
           Crlf(zeilen(0, 1000) +
                "31.02.24 falsches Datum 4210:1200 1,00\n"
                "10.01.24 siehe https://bank.de 4210:1200 3,00\n"
                "B7 31.13.24 falsches Datum nach Beleg 4210:1200 1,00\n"
                "B8 kein Datum 4210:1200 1,00\n"
                "1.2.24 kurzes Datum 4210:1200 1,00\n"
                "10.01.24 ohne Paar 4210 1200 1,00\n"
                "10.01.24 unbekanntes Konto 4210:9999 1,00\n"
                "10.01.24 Buchstaben falsch 4210:1200 xq 1,00\n"
                "10.01.24 Betrag falsch 4210:1200 1,0,0\n"
                "10.01.24 Steuer aufs Steuerkonto 1776:1200 v 5,00\n"
                "10.01.24 Betrag mit Hochkomma 4210:1200 1'234,00\n" +
                zeilen(1000, 3000))}}},
        {"Direktiven: Autor, Bedingungen, Kontoblock",
         {{"BUCH.TXT",
           Crlf(zeilen(0, 800) +
                "***AUTORENKENNUNG XY\n"
                "B1 10.01.24 mit Autor 4210:1200 1,00\n"
                "10.01.24 ohne Beleg 4210:1200 2,00\n"
                "***autorenkennung\n"
                "B2 10.01.24 ohne Autor 4210:1200 1,00\n"
                "***IF NICHTGESETZT\n"
                "10.01.24 uebersprungen 4210:1200 1,00\n"
                "B3 kaputt\n"
                "***ELSE\n"
                "B4 10.01.24 im anderen Zweig 4210:1200 4,00\n"
                "***END\n"
                "***KONTO :4930\n"
                "10.01.24\n"
                "Briefmarken 8,50\n"
                "  Papier 2\n"
                "***KONTO\n" +
                zeilen(800, 3000))}}},
        {"Einbindungen: vorn, in der Mitte, doppelt, leer, verschachtelt",
         {{"BUCH.TXT", Crlf("// Kopf\n.FI TEIL1.TXT\n.FI TEIL2.TXT\n.FI TEIL1.TXT\n.FI LEER.TXT\n" +
                            zeilen(0, 100) + ".FI TEIL3.TXT\n")},
          {"TEIL1.TXT", Crlf(zeilen(0, 1300))},
          {"TEIL2.TXT", Crlf(zeilen(0, 1500) + ".FI TEIL3.TXT\n" + zeilen(1500, 2000))},
          {"TEIL3.TXT", Crlf("11.01.24 drei 4210:1200 3,00\n.fi TEIL1.TXT")},
          {"LEER.TXT", ""}}},
        {"Einbindung fehlt", {{"BUCH.TXT", Crlf(zeilen(0, 1300) + ".FI FEHLT.TXT\n" + viele)}},
         [] {},
         true},
        {"zu lange Zeile in einer Einbindung",
         {{"BUCH.TXT", Crlf(".FI TEIL1.TXT\n" + viele)},
          {"TEIL1.TXT", Crlf(zeilen(0, 1800) + "10.01.24 " + std::string(260, 'y') + " 4210:1200 1,00\n" +
                             zeilen(1800, 1830))}}},
        {"Codeseiten",
         {{"BUCH.TXT", Crlf(".FI IBM.TXT\n.FI WIN.TXT\n.FI UTF8.TXT\n")},
          {"IBM.TXT", Crlf(".IBM\n10.01.24 M\x81ller \x84 4210:1200 1,00\n" + zeilen(0, 500))},
          {"WIN.TXT", Crlf(".WIN\n10.01.24 M\xfcller 4210:1200 1,00\n" + zeilen(0, 500))},
          {"UTF8.TXT", Crlf(".UTF8\n10.01.24 M\xc3\xbcller 4210:1200 1,00\n" + zeilen(0, 500))}}},
        {"Umsetzung durch die Eingabetabelle",
         {{"BUCH.TXT", Crlf("10.01.24 M\x81ller \xc4 4210:1200 1,00\n" + zeilen(0, 500))}},
         [] { Daten2.WinTrotzdemIBM = true; }},
        {"andere Mehrwertsteuer-Regel gemeldet",
         {{"BUCH.TXT", Crlf(zeilen(0, 1500) + "10.01.24 Erfolg an Erfolg 4210:8400 5,00\n" + zeilen(1500, 3000))}},
         [] { Daten.MwstAltAlgoTest = true; }},
        {"ein Jahrgang von zehntausenden Zeilen",
         {{"BUCH.TXT", Crlf(jahrgang)}, {"TEILA.TXT", Crlf(teilA)}, {"TEILB.TXT", Crlf(teilB)}}},
        {"alle Kontenpaare", {{"BUCH.TXT", Crlf(paare)}}},
        {"Hochkomma-Schreibweise",
         {{"BUCH.TXT", Crlf(schweiz)}},
         [] { Daten.Hochkomma = true; }},
        {"Zeilenenden und Dateiendezeichen",
         {{"BUCH.TXT",
           "10.01.24 a 4210:1200 1,00\n10.01.24 b 4210:1200 2,00\r10.01.24 c 4210:1200 3,00\n\r"
           "10.01.24 d 4210:1200 4,00\x1a\r\n10.01.24 e 4210:1200 5,00\0\r\n\x1a"s}}},
        {"letzte Zeile ohne Zeilenende", {{"BUCH.TXT", Crlf(zeilen(0, 250)) + "10.01.24 z 4210:1200 9,00"}}},
        {"leere Datei", {{"BUCH.TXT", ""}}, [] {}, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        for (const tDatei& d : f.dateien) DateiSchreiben(d.name, d.inhalt);
        f.vorher();
        const std::string ohne = Lauf(false);
        EXPECT_EQ(vorgelesen_, 0);
        f.vorher();
        const std::string mit = Lauf(true);
        EXPECT_EQ(vorgelesen_ > 0, f.vorgelesen);
        EXPECT_EQ(mit, ohne);
        for (const tDatei& d : f.dateien) std::filesystem::remove(Jahr / d.name);
    }
}


// Every booking-record file is read by the readers, whatever stands in it: with the
// processing log on (which then holds every line once, as the input stack writes it),
// after a first line that names the code page, in UTF-8 (named, marked or found),
// across dot lines of every kind and includes at and around the borders of the
// readers' pieces. The outcome and the log are those of the processing thread alone,
// and the readers deliver all lines but the few the input stack reads itself: each
// include line and the include's first line, a code-page line and the line after it.
TEST_F(BuchungsleserFaeden, JedeDateiWirdVorgelesen) {
    const auto zeilen = Buchungszeilen;
    // a booking line with an umlaut in the code page of its file
    const auto mitUmlaut = [](const std::string& ue) { return "10.01.24 M" + ue + "ller 4210:1200 1,00\n"; };
    // dot lines the input stack delivers as they are, at and around the borders of pieces
    std::string punkte;
    for (int i = 0; i < 2100; ++i) {
        punkte += zeilen(i, i + 1);
        switch (i) {
            case 509: punkte += ".\n"; break;
            case 510: punkte += ".FIX kein Einschub\n"; break;
            case 511: punkte += ".WIN nicht in der ersten Zeile\n"; break;
            case 1021: punkte += ".fi TEIL1.TXT\n"; break;
            case 1022: punkte += ".Kommentar // mit Kommentar\n"; break;
            case 1535: punkte += ".FI TEIL2.TXT\n.FI TEIL1.TXT\n"; break;
            case 2046: punkte += ".FI LEER.TXT\n"; break;
            default: break;
        }
    }
    struct Fall {
        const char* name;
        std::vector<tDatei> dateien;  // BUCH.TXT first
        int eigene;                   // lines the input stack reads itself
        std::function<void()> vorher = [] {};
        int nochmal = 0;  // lines of files included a second time
    };
    const auto protokoll = [] {
        Protokoll.ProtokollAktiv = true;
        Daten.Protokollfunktion = 5;
        Daten.Protokollkommentar = true;
    };
    const Fall faelle[] = {
        {"Protokoll an", {{"BUCH.TXT", Crlf(zeilen(0, 1500) + ".FI TEIL1.TXT\n" + zeilen(1500, 3000))},
                          {"TEIL1.TXT", Crlf(zeilen(5000, 5600))}}, 2, protokoll},
        {"Protokoll an, Punktzeilen und Einbindungen", {{"BUCH.TXT", Crlf(punkte)},
                                                         {"TEIL1.TXT", Crlf(zeilen(5000, 5600))},
                                                         {"TEIL2.TXT", Crlf(".WIN\n" + zeilen(6000, 6700))},
                                                         {"LEER.TXT", ""}},
         // .fi TEIL1; .FI TEIL2 with its two first lines; .FI TEIL1; .FI LEER and the line after it
         2 + 3 + 2 + 2, protokoll, 600},
        {".WIN vorn", {{"BUCH.TXT", Crlf(".WIN\n" + mitUmlaut("\xfc") + zeilen(0, 3000))}}, 2},
        {".WIN vorn, Protokoll an", {{"BUCH.TXT", Crlf(".win\n" + mitUmlaut("\xfc") + zeilen(0, 3000))}}, 2,
         protokoll},
        {".IBM vorn", {{"BUCH.TXT", Crlf(".IBM\n" + mitUmlaut("\x81") + zeilen(0, 3000) + mitUmlaut("\x81"))}}, 2},
        {".UTF8 vorn", {{"BUCH.TXT", Crlf(".UTF8\n" + mitUmlaut("\xc3\xbc") + zeilen(0, 3000) + mitUmlaut("\xc3\xbc"))}},
         2},
        {"UTF-8 erkannt", {{"BUCH.TXT", Crlf(mitUmlaut("\xc3\xbc") + zeilen(0, 3000) + mitUmlaut("\xe2\x82\xac"))}}, 0},
        {"UTF-8 mit Kennung und Einbindung, Protokoll an",
         {{"BUCH.TXT", "\xef\xbb\xbf" + Crlf(zeilen(0, 700) + mitUmlaut("\xc3\xbc") + ".FI TEIL1.TXT\n" +
                                               zeilen(700, 1400) + mitUmlaut("\xc3\xa4"))},
          {"TEIL1.TXT", Crlf(".UTF8\n" + zeilen(5000, 5600) + "10.01.24 " + std::string(120, 'x') + "\xc3\xbc 4210:1200 1,00\n")}},
         1 + 2, protokoll},
        {"Umsetzung durch die Eingabetabelle nach .IBM",
         {{"BUCH.TXT", Crlf(".IBM\n" + mitUmlaut("\x81") + zeilen(0, 2000) + mitUmlaut("\xc4"))}}, 2,
         [] { Daten2.WinTrotzdemIBM = true; }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        int alle = 0;
        for (const tDatei& d : f.dateien) {
            DateiSchreiben(d.name, d.inhalt);
            alle += static_cast<int>(std::count(d.inhalt.begin(), d.inhalt.end(), '\n'));
        }
        const auto log = [&] {
            const auto pfad = Jahr / "Protok";
            std::string inhalt;
            std::error_code ec;
            for (const auto& e : std::filesystem::recursive_directory_iterator(pfad, ec))
                if (e.is_regular_file()) inhalt += e.path().filename().string() + ":\n" + DateiLesen(e.path());
            std::filesystem::remove_all(pfad, ec);
            return inhalt;
        };
        f.vorher();
        const std::string ohne = Lauf(false), ohneLog = log();
        f.vorher();
        const std::string mit = Lauf(true), mitLog = log();
        EXPECT_EQ(mit, ohne);
        EXPECT_EQ(mitLog, ohneLog);
        if (Protokoll.ProtokollAktiv) {
            EXPECT_FALSE(ohneLog.empty());
        }
        EXPECT_EQ(vorgelesen_, alle + f.nochmal - f.eigene) << alle;
        Protokoll.ProtokollAktiv = false;
        Daten.Protokollfunktion = 0;
        Daten2.WinTrotzdemIBM = false;
        for (const tDatei& d : f.dateien) std::filesystem::remove(Jahr / d.name);
    }
}


// A file that only names the month's files: each of them gets its reader, and the file
// itself none again where the input stack's next line is an include (a reader would stop
// before it at once). The outcome is that of a run without readers.
TEST_F(BuchungsleserFaeden, MonatsdateienEinerSammeldateiJeEinLeser) {
    DateiSchreiben("BUCH.TXT", Crlf(".FI JAN.TXT\n.FI FEB.TXT\n.fi MAE.TXT\n.FI APR.TXT\n"));
    const char* monate[] = {"JAN.TXT", "FEB.TXT", "MAE.TXT", "APR.TXT"};
    // months of several pieces of text each, so that each reader gets both its threads
    // that work lines out (a file of a piece or less gets one)
    constexpr int zeilen = 4000;
    for (int m = 0; m < 4; ++m) DateiSchreiben(monate[m], Crlf(Buchungszeilen(m * zeilen, (m + 1) * zeilen)));
    const std::string ohne = Lauf(false);
    // four processors: each reader has its reading thread and two that work lines out
    NutzbareProzessorenFestlegen(4);
    FadenHoechststaendeZuruecksetzen();
    const std::string mit = Lauf(true);
    const int faeden = FadenGestartet(tFadenart::Zeilenleser);
    NutzbareProzessorenFestlegen(0);
    EXPECT_EQ(mit, ohne);
    // the input stack reads the include lines and each month's first line itself
    EXPECT_EQ(vorgelesen_, 4 * zeilen - 4);
    // BUCH.TXT once at its start (nothing of it is in the stack's buffer yet) and
    // perhaps at its end, each month once; not after each month
    EXPECT_GE(faeden, 5 * 3 - 3);
    EXPECT_LE(faeden, 6 * 3) << faeden / 3 << " readers";
}

// The checks that take position markers, item brackets and "(!)" of a line find the
// same with the readers as without, on lines among plain ones across several pieces.
TEST_F(BuchungsleserFaeden, MarkenKlammernUndNachfolgerMitFaedenWieOhne) {
    ASSERT_NO_FATAL_FAILURE(PositionenUndNachfolger());
    // lines with markers, brackets and "(!)" among plain ones, at the borders of pieces
    std::string marken;
    for (int i = 0; i < 2100; ++i) {
        const std::string n = std::to_string(i);
        const std::string datum = i % 3 == 0 ? "30.06.24 " : "01.07.24 ";
        switch (i % 11) {
            case 0: marken += datum + "Porto " + n + " $LAGER 4930:1200 1,00\n"; break;
            case 1: marken += datum + "Porto ohne " + n + " 4930:1200 1,00\n"; break;
            case 2: marken += datum + "Miete " + n + " $BUERO 4210:1200 2,00\n"; break;
            case 3: marken += datum + "Miete (!) " + n + " 4210:1200 3,00\n"; break;
            case 4: marken += datum + "Miete " + n + " $UNBEKANNT 4210:1200 4,00\n"; break;
            case 5: marken += datum + "Auftrag " + n + " #AUFTRAG 4210:1200 5,00\n"; break;
            case 6: marken += datum + "Erloes " + n + " #AUFTRAG $LAGER 1200:8400 6,00\n"; break;
            case 7: marken += datum + "[Schrank " + n + "] 0420:1200 v 1.190,00\n"; break;
            case 8: marken += datum + "[halb " + n + " 0420:1200 v 1,00\n"; break;
            case 9: marken += datum + "Klammer " + n + " [x] 4210:1200 1,00\n"; break;
            default: marken += Buchungszeilen(i, i + 1); break;
        }
    }
    DateiSchreiben("BUCH.TXT", Crlf(marken));
    const std::string ohne = Lauf(false);
    const std::string mit = Lauf(true);
    EXPECT_GT(vorgelesen_, 0);
    EXPECT_EQ(mit, ohne);
    // the lines had work for every one of these checks
    for (const std::string meldung :
         std::initializer_list<std::string>{
             "Positionszeichen $ wird erwartet"s,
             "Position \"$UNBEKANNT\" ist nicht in Positionsdatei enthalten."s,
          "Positionszeichen # weder bei Soll- noch bei Haben-Konto zulässig."_cp,
          "Gegenstands-Klammer [Gegenstandname] unvollständig"_cp,
          "eckige Klammern nur bei Listenkonten für Gegenstandsbezeichner erlaubt"_cp})
        EXPECT_NE(ohne.find(meldung), std::string::npos) << meldung;
    // after 1 July 4210 books to its successor, but not on a line with "(!)"
    const auto paarVon = [&ohne](const std::string& text) {
        const std::size_t z = ohne.find(") " + text + " ");
        const std::size_t k = ohne.find(':', z);
        return z == std::string::npos || k == std::string::npos ? std::string() : ohne.substr(k - 4, 4);
    };
    EXPECT_EQ(paarVon("Miete 13 $BUERO"), "4211");
    EXPECT_EQ(paarVon("Miete (!) 14"), "4210");
    EXPECT_EQ(paarVon("Miete (!) 3"), "4210");
}

}  // namespace
}  // namespace km
