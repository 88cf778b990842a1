// The booking-record files and the booking-line interpreter, seen through the journal
// files they produce.
#include "accounts/bookings/booking_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "accounts/bookings/account_pairs.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/bookings/foreign_formats.h"
#include "accounts/journal/journal_store.h"
#include "accounts/year/periods.h"
#include "base/text/amounts.h"
#include "base/text/code_pages.h"
#include "base/logic/conditions.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/settings/firm_settings.h"
#include "base/files/input_files.h"
#include "journal_fixture.h"
#include "support/file_size_limit.h"

namespace km {
namespace {

using test::Crlf;

class Buchungsleser : public test::JournalFirma {
  protected:
    void SetUp() override {
        JournalFirma::SetUp();
        KontenplanLaden();
    }

    // Writes a booking file and runs the journal over it alone.
    bool Buchen(const std::string& inhalt, const std::string& name = "BUCH.TXT") {
        DateiSchreiben(name, Crlf(inhalt));
        Journaldateien.Buchungsdateiliste = {name};
        return AneSchreiben("");
    }

    std::vector<std::string> Zeilen(const std::string& datei) {
        std::vector<std::string> r;
        std::string inhalt = DateiLesen(Jahr / datei);
        std::size_t a = 0;
        while (a < inhalt.size()) {
            std::size_t e = inhalt.find("\r\n", a);
            if (e == std::string::npos) e = inhalt.size();
            r.push_back(inhalt.substr(a, e - a));
            a = e + 2;
        }
        return r;
    }

    // The booking text of a journal line: after "(n) ", up to the pair.
    static std::string Text(const std::string& zeile) {
        std::size_t a = zeile.find(") ") + 2;
        std::size_t e = zeile.rfind(':');
        while (e > 0 && zeile[e - 1] != ' ') --e;
        std::string t = zeile.substr(a, e - a);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }

    bool Gemeldet(const std::string& meldung) const {
        for (const auto& f : Schirm.Fundstellen)
            if (f.meldung.find(meldung) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Buchungsleser, BelegnummerUndAutorenkennungStehenVorDemText) {
    ASSERT_TRUE(
        Buchen("4711 31.01.24 Miete 4210:1200 500,00\n"
               "***AUTORENKENNUNG AB\n"
               "4712 31.01.24 Miete 4210:1200 510,00\n"
               "31.01.24 Miete ohne Beleg 4210:1200 520,00\n"));
    auto a = Zeilen("AUFWAND.ANE");
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(Text(a[0]), "4711|Miete");
    EXPECT_EQ(Text(a[1]), "AB.4712|Miete");
    EXPECT_EQ(Text(a[2]), "Miete ohne Beleg");
    EXPECT_FALSE(Gemeldet("Belegnummer nicht vorhanden."));
}

TEST_F(Buchungsleser, FehlendeBelegnummerWirdGewarntWennVerpflichtend) {
    Daten2.BelegnummerVerpflichtend = true;
    ASSERT_TRUE(Buchen("31.01.24 Miete 4210:1200 500,00\n"));
    EXPECT_TRUE(Gemeldet("Belegnummer nicht vorhanden."));
    EXPECT_EQ(Zeilen("AUFWAND.ANE").size(), 1u);
    EXPECT_FALSE(Konten.FehlerGemeldet);
}

TEST_F(Buchungsleser, JournalzeileHatDasFesteFormat) {
    ASSERT_TRUE(Buchen("4711 31.01.24 Miete 4210:1200 v 500,00\n"));
    auto a = Zeilen("AUFWAND.ANE");
    ASSERT_EQ(a.size(), 1u);
    std::string erwartet = "31.01.24 ( 1) 4711|Miete";
    erwartet += std::string(80 - 4 - erwartet.size(), ' ');
    erwartet += " 4210:B v         500,00";
    EXPECT_EQ(a[0], erwartet);
}

struct Klassenfall {
    const char* zeile;
    const char* datei;
};

TEST_F(Buchungsleser, BuchungsklassenNachDenKontenarten) {
    const Klassenfall faelle[] = {
        {"01.02.24 Miete 4210:1200 100,00", "AUFWAND.ANE"},
        {"01.02.24 Verkauf 1200:8400 100,00", "ERTRAG.ANE"},
        {"01.02.24 Einzahlung 1200:1000 100,00", "NEUTRAL.ANE"},
        {"01.02.24 Rueckerstattung 1200:4210 100,00", "AUFWAND.ANE"},
        {"01.02.24 Gutschrift Kunde 8400:1200 100,00", "ERTRAG.ANE"},
    };
    for (const auto& f : faelle) {
        std::filesystem::remove(Jahr / "AUFWAND.ANE");
        std::filesystem::remove(Jahr / "ERTRAG.ANE");
        std::filesystem::remove(Jahr / "NEUTRAL.ANE");
        ASSERT_TRUE(Buchen(std::string(f.zeile) + "\n")) << f.zeile;
        EXPECT_EQ(Zeilen(f.datei).size(), 1u) << f.zeile;
    }
    // no SONDERKONTEN: no journal file of that class
    EXPECT_FALSE(std::filesystem::exists(Jahr / "SONDER.ANE"));
}

// A mistyped date is an error of that line, remembered for the run; a line that is
// plainly no booking stays a warning.
TEST_F(Buchungsleser, FalschesDatumIstEinFehlerKeineKommentarzeile) {
    struct Fall {
        const char* zeile;
        const char* schwere;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"31.02.24 Miete 4210:1200 100,00", "Fehler", "Datum nicht OK. Richtige Schreibweise z. B.: 31.12.07"},
        {"R17 01.13.24 Miete 4210:1200 100,00", "Fehler", "Datum nicht OK. Richtige Schreibweise z. B.: 31.12.07"},
        // Written in another form: the message says how to write this date.
        {"1.2.24 Miete 4210:1200 100,00", "Fehler",
         "Datum 1.2.24 falsch geschrieben. Richtige Schreibweise: 01.02.24 (TT.MM.JJ, Tag und Monat zweistellig)"},
        {"01.02.2024 Miete 4210:1200 100,00", "Fehler", "Datum 01.02.2024 falsch geschrieben. Richtige Schreibweise: 01.02.24 "},
        {"R17 3.11.24 Miete 4210:1200 100,00", "Fehler", "Datum 3.11.24 falsch geschrieben. Richtige Schreibweise: 03.11.24 "},
        // No date in any form: the example and the comment-line hint.
        {"1.234 Miete 4210:1200 100,00", "Fehler",
         "Datum 1.234 falsch geschrieben. Richtige Schreibweise z. B.: 31.12.07 (TT.MM.JJ); eine Kommentarzeile"},
        {"1.13.24 Miete 4210:1200 100,00", "Fehler", "Datum 1.13.24 falsch geschrieben. Richtige Schreibweise z. B.: 31.12.07"},
        {"Miete Januar 4210:1200 100,00", "Warnung", "Kommentarzeile?: Miete Januar"},
        {"4711 Miete 4210:1200 100,00", "Warnung", "Kommentarzeile?: 4711 Miete"},
        {"Summe 1.234,56", "Warnung", "Kommentarzeile?: Summe"},
    };
    for (const auto& f : faelle) {
        Schirm.Fundstellen.clear();
        Konten.FehlerGemeldet = false;
        Buchen(std::string(f.zeile) + "\n");
        ASSERT_EQ(Schirm.Fundstellen.size(), 1u) << f.zeile << "\n" << Schirm.AlsText();
        EXPECT_EQ(Schirm.Fundstellen[0].schwere, f.schwere) << f.zeile;
        EXPECT_EQ(Schirm.Fundstellen[0].meldung.rfind(f.meldung, 0), 0u) << f.zeile << ": " << Schirm.Fundstellen[0].meldung;
        EXPECT_EQ(Konten.FehlerGemeldet, std::string(f.schwere) == "Fehler") << f.zeile;
    }
}

TEST_F(Buchungsleser, ErfolgskontoAnErfolgskontoIstNeutralUndWirdGemeldet) {
    ASSERT_TRUE(Buchen("01.02.24 Umgliederung 4210:8900 100,00\n"));
    EXPECT_EQ(Zeilen("NEUTRAL.ANE").size(), 1u);
    EXPECT_TRUE(Gemeldet("Buchungsfehler (Erfolgskonto an Erfolgskonto)"));
    Schirm.Fundstellen.clear();
    ASSERT_TRUE(Buchen("01.02.24 Storno Umgliederung 4210:8900 100,00\n"));
    EXPECT_FALSE(Gemeldet("Buchungsfehler"));
}

TEST_F(Buchungsleser, KommentareUndUnklareZeilen) {
    ASSERT_TRUE(
        Buchen("* Kommentar\n"
               "// auch ein Kommentar\n"
               "Hallo Welt\n"
               "01.02.24 Miete 4210:1200 100,00 // Notiz\n"));
    EXPECT_TRUE(Gemeldet("Kommentarzeile?: Hallo Welt"));
    EXPECT_EQ(Schirm.Fundstellen.size(), 1u) << Schirm.AlsText();
    EXPECT_EQ(Zeilen("AUFWAND.ANE").size(), 1u);
}

TEST_F(Buchungsleser, DirektivenAuchInKleinbuchstaben) {
    ASSERT_TRUE(
        Buchen("***autorenkennung xy\n"
               "1 01.02.24 Miete 4210:1200 100,00\n"));
    EXPECT_EQ(Text(Zeilen("AUFWAND.ANE")[0]), "xy.1|Miete");
}

TEST_F(Buchungsleser, BedingteAbschnitte) {
    ASSERT_TRUE(
        Buchen("***IF LINUX\n"
               "01.02.24 Linux 4210:1200 100,00\n"
               "***ELSE\n"
               "01.02.24 Anderes 4210:1200 200,00\n"
               "***END\n"
               "***IF BUCHUNGSJAHR24 AND BUCHUNGSJAHR2024\n"
               "01.03.24 Jahr 4210:1200 300,00\n"
               "***END\n"));
    auto a = Zeilen("AUFWAND.ANE");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(Text(a[0]), "Linux");
    EXPECT_EQ(Text(a[1]), "Jahr");
    EXPECT_TRUE(Schirm.Enthaelt("Abschnitt \"LINUX\" wird ausgef"));
}

TEST_F(Buchungsleser, DatumAusserhalbDesJahresWirdGewarntUndNachDatumEingeordnet) {
    ASSERT_TRUE(
        Buchen("05.01.25 Vorauszahlung 4210:1200 100,00\n"
               "31.12.24 Silvester 4210:1200 200,00\n"
               "15.06.24 Juni 4210:1200 300,00\n"
               "31.12.23 Altjahr 4210:1200 400,00\n"));
    EXPECT_TRUE(Gemeldet("Datum au"));
    auto a = Zeilen("AUFWAND.ANE");
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(Text(a[0]), "Altjahr");
    EXPECT_EQ(Text(a[1]), "Juni");
    EXPECT_EQ(Text(a[2]), "Silvester");
    EXPECT_EQ(Text(a[3]), "Vorauszahlung");
}

TEST_F(Buchungsleser, FehlerBleibtFuerDenGanzenLesevorgangGemerkt) {
    // the error line comes first; the good lines after it must not clear the flag, or
    // the journal would be written without the booking of that line
    EXPECT_FALSE(
        Buchen("01.02.24 Unbekannt 4210:9999 100,00\n"
               "02.02.24 Miete 4210:1200 100,00\n"
               "03.02.24 Miete 4210:1200 200,00\n"));
    EXPECT_TRUE(Konten.FehlerGemeldet);
    EXPECT_FALSE(std::filesystem::exists(Jahr / "AUFWAND.ANE"));
}

// An unreadable amount is reported at its line and the run writes no journal: the
// line would otherwise be booked with a made-up amount of 0.
TEST_F(Buchungsleser, FehlerInEinerZeileHaeltDasJournalAn) {
    EXPECT_FALSE(
        Buchen("02.02.24 Miete 4210:1200 100,00\n"
               "03.02.24 Falscher Betrag 4210:1200 100,0\n"));
    EXPECT_TRUE(Konten.FehlerGemeldet);
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Fundstellen[0].zeilennummer, 2);
    EXPECT_TRUE(Schirm.Enthaelt("Fehler in den Buchungss")) << Schirm.AlsText();
    EXPECT_FALSE(std::filesystem::exists(Jahr / "AUFWAND.ANE"));
    // the line itself never reaches the store
    Eingabe.Zeile = "03.02.24 Falscher Betrag 4210:1200 100,0";
    ASSERT_TRUE(BuchungssatzInterpreter(false, ""));
    for (const auto& liste : Buchungsspeicher.Klassenlisten) EXPECT_TRUE(liste.empty());
}

struct Stueckfall {
    const char* text;
    bool ok;
    double menge;
    const char* meldung;
};

TEST_F(Buchungsleser, StueckzahlAuswerten) {
    const Stueckfall faelle[] = {
        {"3", true, 3.0, ""},
        {"2,5", true, 2.5, ""},
        {"2.5", true, 2.5, ""},
        {"3'30", true, 3.5, ""},
        {"1.5.0", false, 0.0, "Nur ein Punkt/Komma/Apostroph erlaubt"},
        {"1.000", false, 1.0, "Verwechslungsgefahr mit Tausender-Punkt"},
        {"3'75", false, 0.0,
         "Hinter ' wird eine zweistellige Zahl als Minuten- oder Sekundenwert bis 59 erwartet"},
        {"3'5", false, 0.0, "Hinter ' wird eine zweistellige Zahl"},
        {"12a", false, 0.0, "Es sind nur Ziffern sowie Punkt, Komma und Apostroph erlaubt"},
        {"", false, 0.0, ""},
    };
    for (const auto& f : faelle) {
        Schirm.Fundstellen.clear();
        double menge = -1.0;
        EXPECT_EQ(StueckzahlAuswerten(f.text, menge, true), f.ok) << f.text;
        EXPECT_DOUBLE_EQ(menge, f.menge) << f.text;
        if (!f.ok) {
            ASSERT_EQ(Schirm.Fundstellen.size(), 1u) << f.text;
            EXPECT_NE(Schirm.Fundstellen[0].meldung.find(
                          std::string("Fehlerhafte Schreibweise der Stückzahl \""_cp) + f.text +
                          "\": " + f.meldung),
                      std::string::npos)
                << Schirm.Fundstellen[0].meldung;
        } else {
            EXPECT_TRUE(Schirm.Fundstellen.empty()) << f.text;
        }
    }
}

TEST_F(Buchungsleser, StuecklisteMitDatumszeileUndZusatztext) {
    DateiSchreiben("PAPIER.TXT", Crlf("15.03.24\n"
                                      "Kopierpapier 3\n"
                                      "16.03.24 Toner 1'30\n"
                                      "Ordner 4\n"));
    ASSERT_TRUE(Buchen(std::string("***STÜCKLISTE \"PAPIER.TXT\" Einkauf 4930:1000 0,10\n"_cp)));
    auto a = Zeilen("AUFWAND.ANE");
    ASSERT_EQ(a.size(), 3u) << Schirm.AlsText();
    EXPECT_EQ(a[0].substr(0, 8), "15.03.24");
    EXPECT_EQ(Text(a[0]), "Einkauf Kopierpapier");
    EXPECT_NE(a[0].find("0,30"), std::string::npos);
    EXPECT_EQ(a[1].substr(0, 8), "15.03.24");
    EXPECT_EQ(Text(a[1]), "Einkauf Ordner");
    EXPECT_EQ(a[2].substr(0, 8), "16.03.24");
    EXPECT_NE(a[2].find("0,15"), std::string::npos);
    EXPECT_FALSE(Konten.FehlerGemeldet) << Schirm.AlsText();
}

TEST_F(Buchungsleser, StuecklisteOhneAnfuehrungszeichenUndFehlendeDatei) {
    DateiSchreiben("TEILE.TXT", Crlf("20.04.24 Schraube 10\n"));
    // the missing list's bookings would be dropped: the journal is not written
    EXPECT_FALSE(
        Buchen(std::string("***STÜCKLISTE TEILE.TXT 4930:1200 1,25\n"
                           "***STÜCKLISTE FEHLT.TXT 4930:1200 1,25\n"_cp)));
    EXPECT_FALSE(std::filesystem::exists(Jahr / "AUFWAND.ANE"));
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Fundstellen[0].meldung, "Datei FEHLT.TXT nicht gefunden");
    EXPECT_EQ(std::filesystem::path(Schirm.Fundstellen[0].dateiname).filename(), "BUCH.TXT");
    EXPECT_EQ(Schirm.Fundstellen[0].zeilennummer, 2);

    Schirm.Fundstellen.clear();
    ASSERT_TRUE(Buchen(std::string("***STÜCKLISTE TEILE.TXT 4930:1200 1,25\n"_cp)));
    auto a = Zeilen("AUFWAND.ANE");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(Text(a[0]), "Schraube");
    EXPECT_NE(a[0].find("12,50"), std::string::npos);

    Schirm.Fundstellen.clear();
    EXPECT_FALSE(Buchen(std::string("***STÜCKLISTE \"TEILE.TXT 4930:1200 1,25\n"_cp)));
    ASSERT_GE(Schirm.Fundstellen.size(), 1u) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Fundstellen[0].meldung, std::string("Zweites Gänsefüßchen für Dateiname fehlt"_cp));
    EXPECT_EQ(std::filesystem::path(Schirm.Fundstellen[0].dateiname).filename(), "BUCH.TXT");
}

TEST_F(Buchungsleser, KontoblockMitAutomatischemGegenkonto) {
    ASSERT_TRUE(
        Buchen("***KONTO :4930\n"
               "01.05.24 Briefmarken 8,50\n"
               "01.05.24\n"
               "Kuverts 2,40\n"
               "***KONTO\n"
               "02.05.24 Miete 4210:1200 100,00\n"));
    auto a = Zeilen("AUFWAND.ANE");
    ASSERT_EQ(a.size(), 3u) << Schirm.AlsText();
    EXPECT_NE(a[0].find(" 4930:K "), std::string::npos) << a[0];
    EXPECT_NE(a[0].find("8,50"), std::string::npos);
    EXPECT_EQ(a[1].substr(0, 8), "01.05.24");
    EXPECT_EQ(Text(a[1]), "Kuverts");
    EXPECT_NE(a[2].find(" 4210:B "), std::string::npos);
    EXPECT_FALSE(Konten.FehlerGemeldet) << Schirm.AlsText();
}

TEST_F(Buchungsleser, KontoblockWarntVorBuchungssatz) {
    ASSERT_TRUE(
        Buchen("***KONTO 4930:1000\n"
               "01.05.24 Briefmarken 4210:1200 8,50\n"
               "01.05.24 Etiketten [rot] 1,50\n"));
    EXPECT_TRUE(Gemeldet("darf kein Buchungssatz eingegeben werden"));
    int anzahl = 0;
    for (const auto& f : Schirm.Fundstellen)
        if (f.meldung.find("darf kein Buchungssatz") != std::string::npos) ++anzahl;
    EXPECT_EQ(anzahl, 1);
}

TEST_F(Buchungsleser, ImportEinerFremddatei) {
    DateiSchreiben("BANK.CSV", Crlf("Datum;Betrag;Text\n"
                                    "1.2.2024;12,50;Gebuehr\n"
                                    "\n"
                                    "3.2.2024;100,00;Zinsen\n"));
    ASSERT_TRUE(
        Buchen("***FREMDFORMAT {DATUM};{BETRAG};{TEXT}\n"
               "***EIGENFORMAT {DATUM} {TEXT}                4210:1200 {BETRAG}\n"
               "***IMPORTIERE BANK.CSV AB ZEILE 2\n"));
    auto a = Zeilen("AUFWAND.ANE");
    ASSERT_EQ(a.size(), 2u) << Schirm.AlsText();
    EXPECT_EQ(a[0].substr(0, 8), "01.02.24");
    EXPECT_EQ(Text(a[0]), "Gebuehr");
    EXPECT_NE(a[0].find("12,50"), std::string::npos);
    EXPECT_EQ(Text(a[1]), "Zinsen");
}

TEST_F(Buchungsleser, ImportOhneFormateBrichtAbUndLaesstJournalStehen) {
    ASSERT_TRUE(Buchen("01.02.24 Miete 4210:1200 100,00\n"));
    const std::string vorher = DateiLesen(Jahr / "AUFWAND.ANE");
    EXPECT_FALSE(
        Buchen("01.02.24 Miete 4210:1200 100,00\n"
               "01.03.24 Miete 4210:1200 100,00\n"
               "***IMPORTIERE BANK.CSV\n"
               "01.04.24 Miete 4210:1200 100,00\n"));
    EXPECT_TRUE(Schirm.Enthaelt("Vor ***IMPORTIERE"));
    EXPECT_EQ(DateiLesen(Jahr / "AUFWAND.ANE"), vorher);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

TEST_F(Buchungsleser, FalschesTauscheBrichtAbUndLaesstJournalStehen) {
    ASSERT_TRUE(Buchen("01.02.24 Miete 4210:1200 100,00\n"));
    const std::string vorher = DateiLesen(Jahr / "AUFWAND.ANE");
    EXPECT_FALSE(
        Buchen("01.02.24 Miete 4210:1200 100,00\n"
               "***TAUSCHE bei {TEXT} Zeichen ,\n"
               "01.04.24 Miete 4210:1200 100,00\n"));
    ASSERT_FALSE(Schirm.Fundstellen.empty());
    EXPECT_NE(Schirm.Fundstellen[0].meldung.find("***TAUSCHE bei {XYZ}"), std::string::npos)
        << Schirm.AlsText();
    EXPECT_EQ(DateiLesen(Jahr / "AUFWAND.ANE"), vorher);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

TEST_F(Buchungsleser, FehlendeBuchungsdateiLaesstJournalStehen) {
    ASSERT_TRUE(Buchen("01.02.24 Miete 4210:1200 100,00\n", "01.TXT"));
    DateiSchreiben("02.TXT", Crlf("01.03.24 Miete 4210:1200 100,00\n"));
    Journaldateien.Buchungsdateiliste = {"01.TXT", "02.TXT"};
    ASSERT_TRUE(AneSchreiben(""));
    const std::string vorher = DateiLesen(Jahr / "AUFWAND.ANE");
    std::filesystem::remove(Jahr / "01.TXT");
    EXPECT_FALSE(AneSchreiben(""));
    EXPECT_EQ(DateiLesen(Jahr / "AUFWAND.ANE"), vorher);
    EXPECT_EQ(DateiLesen(Jahr / "BUCHHIST.TXT").find("-! 01"), std::string::npos);
    EXPECT_TRUE(Schirm.Enthaelt("01.TXT"));
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

TEST_F(Buchungsleser, JokerLiestAlleTreffer) {
    DateiSchreiben("M1.TXT", Crlf("01.02.24 Eins 4210:1200 100,00\n"));
    DateiSchreiben("M2.TXT", Crlf("01.03.24 Zwei 4210:1200 100,00\n"));
    DateiSchreiben("X.TXT", Crlf("01.04.24 Drei 4210:1200 100,00\n"));
    Journaldateien.Buchungsdateiliste = {"M*.TXT"};
    ASSERT_TRUE(AneSchreiben(""));
    EXPECT_EQ(Zeilen("AUFWAND.ANE").size(), 2u);
    Journaldateien.Buchungsdateiliste = {"Q*.TXT"};
    EXPECT_FALSE(AneSchreiben(""));
    EXPECT_TRUE(Schirm.Enthaelt("Keine Dateien Q*.TXT gefunden. Programmende."));
}

TEST_F(Buchungsleser, UmschreibenErsetztDieDateiAlsTextdatei) {
    // a DOS file: the rewrite turns it into the Windows code page with a .TXT name
    std::string dos = Crlf(".IBM\n01.02.24 M\x84rz 4210:1200 100,00\n");
    DateiSchreiben("ALT.DOS", dos);
    ASSERT_TRUE(EineDateiEinlesenJoker("ALT.DOS", true));
    EXPECT_TRUE(Schirm.Enthaelt("Es wird eine Datei ALT.TXT neu angelegt.")) << Schirm.AlsText();
    EXPECT_EQ(DateiLesen(Jahr / "ALT.TXT"), Crlf(std::string("01.02.24 März 4210:1200 100,00\n"_cp)));
    EXPECT_EQ(DateiLesen(Jahr / "ALT.DOS"), dos);
    // a file that cannot be read leaves nothing behind
    EXPECT_FALSE(BuchungssatzdateiUmschreiben("GIBTESNICHT.DOS"));
    EXPECT_FALSE(std::filesystem::exists(Jahr / "GIBTESNICHT.TXT"));
}

}  // namespace
}  // namespace km

namespace km {
namespace {

TEST_F(Buchungsleser, EingebundeneDateienWerdenEinmalGelesen) {
    DateiSchreiben("TEIL1.TXT", Crlf("01.02.24 Eins 4210:1200 100,00\n02.02.24 Zwei 4210:1200 100,00\n"));
    DateiSchreiben("TEIL2.TXT", Crlf("03.02.24 Drei 4210:1200 100,00\n"));
    ASSERT_TRUE(Buchen(".FI TEIL1.TXT\n.FI TEIL2.TXT\n04.02.24 Vier 4210:1200 100,00\n"));
    auto a = Zeilen("AUFWAND.ANE");
    ASSERT_EQ(a.size(), 4u) << Schirm.AlsText();
    EXPECT_EQ(Text(a[0]), "Eins");
    EXPECT_EQ(Text(a[3]), "Vier");
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// A web address in an imported line must not turn the rest of its journal line into a comment.
TEST_F(Buchungsleser, ImportierterTextMitDoppelschraegstrichBleibtLesbar) {
    DateiSchreiben("BANK.CSV", Crlf("1.2.2024;12,50;Gebuehr https://bank.de\n"));
    const std::string b =
        "***FREMDFORMAT {DATUM};{BETRAG};{TEXT}\n"
        "***EIGENFORMAT {DATUM} {TEXT}                4210:1200 {BETRAG}\n"
        "***IMPORTIERE BANK.CSV\n";
    ASSERT_TRUE(Buchen(b));
    const std::string journal = DateiLesen(Jahr / "AUFWAND.ANE");
    EXPECT_NE(journal.find("Gebuehr https:/ /bank.de"), std::string::npos) << journal;
    ASSERT_TRUE(Buchen(b));
    EXPECT_EQ(DateiLesen(Jahr / "AUFWAND.ANE"), journal);
    EXPECT_EQ(DateiLesen(Jahr / "BUCHHIST.TXT").find("-! "),
              DateiLesen(Jahr / "BUCHHIST.TXT").find("-! bedeutet"));
}

// Lines of random characters from the alphabet of booking lines: the reader reports
// what it cannot use, never crashes, and the journal it writes reads back in the
// next run without a report.
TEST_F(Buchungsleser, ZufallszeilenBringenDenLeserNichtAusDemTritt) {
    const std::string zeichen = "0123456789.,:;[]@!*#$()/ abcvhnorsKBxyz\"'|-";
    std::uint32_t zustand = 12345;
    auto zufall = [&zustand](std::uint32_t n) {
        zustand = zustand * 1103515245u + 12345u;
        return (zustand >> 8) % n;
    };
    std::string inhalt;
    for (int i = 0; i < 1500; ++i) {
        std::string z;
        if (zufall(2) == 0)
            z = "0" + std::to_string(1 + zufall(9)) + ".0" + std::to_string(1 + zufall(9)) + ".24 ";
        const std::uint32_t laenge = zufall(60);
        for (std::uint32_t k = 0; k < laenge; ++k)
            z += zeichen[zufall(static_cast<std::uint32_t>(zeichen.size()))];
        if (zufall(3) == 0) z += " 4210:1200 " + std::to_string(zufall(1000)) + ",00";
        if (z.rfind("***", 0) == 0 || z.rfind(".", 0) == 0) z = "x" + z;
        inhalt += z + "\n";
    }
    Buchen(inhalt);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
    const std::string aufwand = DateiLesen(Jahr / "AUFWAND.ANE");
    Schirm.Fundstellen.clear();
    Konten.FehlerGemeldet = false;
    // the journal alone, read back: every line is recognised again
    DateiSchreiben("LEER.TXT", "");
    Journaldateien.Buchungsdateiliste = {"LEER.TXT"};
    ASSERT_TRUE(AneSchreiben(""));
    ASSERT_TRUE(AlteAneEinlesen());
    for (const auto& liste : Buchungsspeicher.Klassenlisten)
        for (const auto& b : liste) EXPECT_GT(b.Soll, 0);
    SCOPED_TRACE(aufwand.substr(0, 500));
}

}  // namespace
}  // namespace km

namespace km {
namespace {

TEST_F(Buchungsleser, KontoblockMitFalschemKontoBuchtNichts) {
    EXPECT_FALSE(
        Buchen("***KONTO 4930:9999\n"
               "01.05.24\n"
               "Briefmarken 8,50\n"
               "***KONTO\n"
               "02.05.24 Miete 4210:1200 100,00\n"));
    EXPECT_TRUE(Konten.FehlerGemeldet);
    EXPECT_FALSE(std::filesystem::exists(Jahr / "AUFWAND.ANE"));
    // the list line itself is not booked
    ASSERT_TRUE(EineDateiEinlesen("BUCH.TXT"));
    for (const auto& liste : Buchungsspeicher.Klassenlisten)
        for (const auto& b : liste) EXPECT_EQ(b.Text().find("Briefmarken"), std::string::npos);
}

}  // namespace
}  // namespace km

namespace km {
namespace {

TEST_F(Buchungsleser, UmschreibenBehaeltDieAlteDateiBeiSchreibfehler) {
    std::string inhalt;
    for (int i = 0; i < 200; ++i) inhalt += "***TEXT Zeile " + std::to_string(i) + " eines Skripts\r\n";
    DateiSchreiben("GROSS.SKT", inhalt);
    bool ergebnis;
    {
        test::DateigroessenGrenze grenze(1024);
        ergebnis = BuchungssatzdateiUmschreiben("GROSS.SKT");
    }
    EXPECT_FALSE(ergebnis);
    EXPECT_EQ(DateiLesen(Jahr / "GROSS.SKT"), inhalt);
    for (auto& e : std::filesystem::directory_iterator(Jahr))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// Every journal line of the run, over the class files that exist.
std::size_t Journalzeilen(const std::filesystem::path& jahr) {
    std::size_t n = 0;
    for (const char* k : {"AUFWAND.ANE", "NEUTRAL.ANE", "SONDER.ANE", "ERTRAG.ANE"}) {
        if (!std::filesystem::exists(jahr / k)) continue;
        std::ifstream ein(jahr / k, std::ios::binary);
        std::string z;
        while (std::getline(ein, z)) ++n;
    }
    return n;
}

struct Meldungsfall {
    const char* zeilen;
    const char* meldung;  // the one located report, written readably
    const char* art;      // its kind: "Warnung", "Fehler" or "Fehler?"
    std::size_t gebucht;  // journal lines written
    bool ausfuehrlich = false;
    std::size_t meldungen = 1;  // a surplus ***END is reported where it stands and at the end
};

// The reports of one line, and whether the line is booked: warnings are booked; an
// error anywhere in the line (also after the pair: item brackets, depreciation
// information) stops the run before the journal is written. Errors stay remembered
// for the run.
TEST_F(Buchungsleser, MeldungenDerBuchungszeileUndWasGebuchtWird) {
    const Meldungsfall faelle[] = {
        {"01.02.24 Miete [Tisch] 4210:1200 100,00\n",
         "eckige Klammern nur bei Listenkonten für Gegenstandsbezeichner erlaubt", "Warnung", 1},
        {"01.02.24 Kauf [Tisch 0420:1200 o 100,00\n", "Gegenstands-Klammer [Gegenstandname] unvollständig",
         "Warnung", 1},
        {"01.02.24 Kauf Tisch 0420:1200 o 100,00\n", "Gegenstandsbezeichner fehlt", "Warnung", 1},
        {"01.02.24 Umlagerung [Tisch:Lager @5] 0420:0480 o 100,00\n",
         "Afa-Angaben dürfen immer nur auf der Soll-Seite des Gegenstandsbezeichners erscheinen.", "Fehler",
         0},
        {"01.02.24 Kauf [Kiste @5] 0480:1200 100,00\n",
         "Afa-Angaben dürfen immer nur bei Konten verwendet werden, die im Kontenplan mit (Afaliste) "
         "markiert sind.",
         "Fehler", 0},
        {"01.02.24 Umlagerung [Tisch] 0420:0480 o 100,00\n",
         "Sowohl Soll- als auch Haben-Konto sind Listenkonten, deshalb müssen 2 Gegenstandsbez. [Geg:Geg] "
         "angegeben werden",
         "Warnung", 1, true},
        {"01.02.24 Miete zurueck 1200:4210 100,00\n", "Korrekturbuchung oder Buchungsfehler", "Fehler?", 1},
        {"***STÜCKLISTE 4930:1000 0,10\n01.02.24 Miete 4210:1200 100,00\n",
         "Falsche Schreibweise bei \"***Stückliste\"", "Fehler", 0},
        {"01.02.24 Miete 4210:1200 100,00\n***END\n", nullptr, "Fehler", 0, false, 2},
        {"***IF LINUX\n01.02.24 Miete 4210:1200 100,00\n", nullptr, "Fehler", 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeilen);
        for (const char* k : {"AUFWAND.ANE", "NEUTRAL.ANE", "ERTRAG.ANE"}) std::filesystem::remove(Jahr / k);
        Schirm.Fundstellen.clear();
        Konten.FehlerGemeldet = false;
        Daten.GegAusfuehrlich = f.ausfuehrlich;
        EXPECT_EQ(Buchen(TextAusUtf8(f.zeilen)), std::string(f.art) != "Fehler");
        ASSERT_EQ(Schirm.Fundstellen.size(), f.meldungen) << Schirm.AlsText();
        if (f.meldung) {
            EXPECT_EQ(Schirm.Fundstellen[0].meldung, TextAusUtf8(f.meldung));
        }
        EXPECT_EQ(Schirm.Fundstellen[0].schwere, f.art);
        EXPECT_EQ(Konten.FehlerGemeldet, std::string(f.art) == "Fehler");
        EXPECT_EQ(Journalzeilen(Jahr), f.gebucht);
    }
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// An amount is booked to the cent only up to 15 digits with its cents. Beyond that the
// run used to book some other amount without a word: 99999999999999999999,00 as
// 92.233.720.368.547.758,07, 123456789012345,67 as 123.456.789.012.345,68.
TEST_F(Buchungsleser, BetragUeberFuenfzehnZiffernIstEinFehlerAnSeinerZeile) {
    struct tFall {
        const char* zeilen;
        const char* gebucht;  // the amount as the journal line ends, or nullptr: an error
        const char* datei = "BUCH.TXT";  // where the error is reported
        int zeile = 2;
    };
    const tFall faelle[] = {
        {"01.02.24 Miete 4210:1200 9.999.999.999.999,99\n", "9.999.999.999.999,99"},
        {"01.02.24 Miete 4210:1200 9999999999999,99\n", "9.999.999.999.999,99"},
        {"01.02.24 Miete 4210:1200 10.000.000.000.000,00\n", nullptr},
        {"01.02.24 Miete 4210:1200 123456789012345,67\n", nullptr},
        {"01.02.24 Miete 4210:1200 99999999999999999999,00\n", nullptr},
        // a list: price and quantity in range, their product not (reported at the
        // quantity's line)
        {"***STÜCKLISTE \"TEILE.TXT\" Einkauf 4930:1200 99.999.999.999,00\n", nullptr, "TEILE.TXT", 1},
        {"***STÜCKLISTE \"TEILE.TXT\" Einkauf 4930:1200 9.999.999.999,99\n", "9.999.999.999.990,00"},
    };
    DateiSchreiben("TEILE.TXT", Crlf("20.04.24 Schraube 1000\n"));
    for (const tFall& f : faelle) {
        SCOPED_TRACE(f.zeilen);
        for (const char* k : {"AUFWAND.ANE", "NEUTRAL.ANE", "ERTRAG.ANE"}) std::filesystem::remove(Jahr / k);
        Schirm.Fundstellen.clear();
        Konten.FehlerGemeldet = false;
        EXPECT_EQ(Buchen("01.01.24 Lohn 4100:1000 1,00\n" + TextAusUtf8(f.zeilen)), f.gebucht != nullptr);
        if (f.gebucht) {
            EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
            const auto a = Zeilen("AUFWAND.ANE");
            ASSERT_EQ(a.size(), 2u) << Schirm.AlsText();
            EXPECT_TRUE(a[1].ends_with(std::string(" ") + f.gebucht)) << a[1];
            continue;
        }
        ASSERT_EQ(Schirm.Fundstellen.size(), 1u) << Schirm.AlsText();
        EXPECT_EQ(Schirm.Fundstellen[0].meldung, std::string("Betrag zu groß: höchstens 9.999.999.999.999,99"_cp));
        EXPECT_EQ(Schirm.Fundstellen[0].schwere, "Fehler");
        EXPECT_EQ(std::filesystem::path(Schirm.Fundstellen[0].dateiname).filename(), f.datei);
        EXPECT_EQ(Schirm.Fundstellen[0].zeilennummer, f.zeile);
        EXPECT_FALSE(std::filesystem::exists(Jahr / "AUFWAND.ANE"));
    }
}

TEST_F(Buchungsleser, SonderkontoAnNichtSonderkontoIstEinFehler) {
    KontenplanLaden("KONTPLAN_SONDER");
    ASSERT_TRUE(
        Buchen("01.02.24 Statistik 9000:1200 5,00\n"
               "01.02.24 Storno Statistik 9000:1200 5,00\n"));
    ASSERT_EQ(Schirm.Fundstellen.size(), 1u) << Schirm.AlsText();
    EXPECT_EQ(Schirm.Fundstellen[0].schwere, "Fehler");
    EXPECT_EQ(Schirm.Fundstellen[0].meldung,
              std::string("Buchung Sonderkonto an Nicht-Sonderkonto ist nicht zulässig!"_cp));
    EXPECT_EQ(Schirm.Fundstellen[0].zeilennummer, 1);
}

// "***KONTO" with a balance-sheet account is fatal: the reading stops and the journal
// of the previous run stays.
TEST_F(Buchungsleser, KontoblockMitBestandskontoBrichtAb) {
    ASSERT_TRUE(Buchen("01.02.24 Miete 4210:1200 100,00\n"));
    const std::string vorher = DateiLesen(Jahr / "AUFWAND.ANE");
    EXPECT_FALSE(Buchen("01.02.24 Miete 4210:1200 100,00\n***KONTO 1200\n01.05.24 Porto 8,50\n"));
    ASSERT_FALSE(Schirm.Fundstellen.empty());
    EXPECT_EQ(Schirm.Fundstellen.back().meldung,
              "Falsche Schreibweise hinter \"***Konto\". Es wird ein Erfolgskonto oder ein Buchungssatz "
              "erwartet.");
    EXPECT_EQ(DateiLesen(Jahr / "AUFWAND.ANE"), vorher);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

// An imported line that does not fit the foreign pattern stops the reading fatally;
// the journal stays.
TEST_F(Buchungsleser, ImportzeileMitFalscherFeldzahlBrichtAb) {
    ASSERT_TRUE(Buchen("01.02.24 Miete 4210:1200 100,00\n"));
    const std::string vorher = DateiLesen(Jahr / "AUFWAND.ANE");
    DateiSchreiben("BANK.CSV", Crlf("1.2.2024;12,50;Gebuehr\n3.2.2024;100,00\n5.2.2024;1,00;Rest\n"));
    EXPECT_FALSE(
        Buchen("01.02.24 Miete 4210:1200 100,00\n"
               "***FREMDFORMAT {DATUM};{BETRAG};{TEXT}\n"
               "***EIGENFORMAT {DATUM} {TEXT}                4210:1200 {BETRAG}\n"
               "***IMPORTIERE BANK.CSV\n"));
    EXPECT_TRUE(Schirm.Enthaelt("Die Anzahl der Variablen bei ***FREMDFORMAT stimmt nicht"));
    EXPECT_EQ(DateiLesen(Jahr / "AUFWAND.ANE"), vorher);
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

struct Nachfolgefall {
    const char* zeile;
    const char* paar;  // as written in the journal
};

// After a change of the VAT rate within the year (1 July here) a booking on an account
// with a successor goes to the successor, unless the line holds "(!)".
TEST_F(Buchungsleser, NachfolgekontoAbNeuemSteuersatz) {
    ASSERT_NO_FATAL_FAILURE(NachfolgerAbJuli());
    const Nachfolgefall faelle[] = {
        {"30.06.24 Miete Juni 4210:1200 100,00", " 4210:B "},
        {"01.07.24 Miete Juli 4210:1200 100,00", " 4211:B "},
        {"01.07.24 Miete Juli (!) 4210:1200 100,00", " 4210:B "},
    };
    for (const auto& f : faelle) {
        ASSERT_TRUE(Buchen(std::string(f.zeile) + "\n")) << Schirm.AlsText();
        const auto a = Zeilen("AUFWAND.ANE");
        ASSERT_EQ(a.size(), 1u) << f.zeile;
        EXPECT_NE(a[0].find(f.paar), std::string::npos) << a[0];
    }
}

// The same within one file whose dates go back and forth across the change, and in a
// later reading after the VAT periods changed meanwhile: every line is judged by its
// own date and the periods in force when its file is read.
TEST_F(Buchungsleser, NachfolgekontoJeZeileNachIhremDatum) {
    ASSERT_NO_FATAL_FAILURE(NachfolgerAbJuli());
    // the pair each text's line is booked with
    auto paarVon = [this](const std::string& text) {
        for (const std::string& z : Zeilen("AUFWAND.ANE"))
            if (z.find(" " + text + " ") != std::string::npos) return z.substr(z.find(':') - 5, 8);
        return std::string("fehlt");
    };
    ASSERT_TRUE(Buchen("30.06.24 A1 4210:1200 1,00\n"
                       "01.07.24 B1 4210:1200 2,00\n"
                       "30.06.24 A2 4210:1200 3,00\n"
                       "30.06.24 A3 4210:1200 4,00\n"
                       "01.07.24 B2 (!) 4210:1200 5,00\n"
                       "02.07.24 C1 4210:1200 6,00\n"
                       "01.07.24 B3 4210:1200 7,00\n"))
        << Schirm.AlsText();
    const std::pair<const char*, const char*> erwartet[] = {
        {"A1", " 4210:B "}, {"B1", " 4211:B "}, {"A2", " 4210:B "}, {"A3", " 4210:B "},
        {"B2", " 4210:B "}, {"C1", " 4211:B "}, {"B3", " 4211:B "}};
    for (const auto& [text, paar] : erwartet) EXPECT_EQ(paarVon(text), paar) << text;
    // no change of the rate any more: the same date as the last line before books as ever
    Daten3.MwstZeitraum[1].Beginn = 0;
    ASSERT_TRUE(Buchen("01.07.24 D1 4210:1200 8,00\n")) << Schirm.AlsText();
    EXPECT_EQ(paarVon("D1"), " 4210:B ");
}

// Directive names count in capitals, umlauts included.
TEST_F(Buchungsleser, AlleDirektivenAuchInKleinbuchstaben) {
    DateiSchreiben("LISTE.TXT", Crlf("01.03.24 Klammern 3\n"));
    DateiSchreiben("BANK.CSV", Crlf("1.2.2024;12,50;Gebuehr\n"));
    const std::string datei = std::string(
        "***stückliste LISTE.TXT 4930:1000 0,10\n"
        "***konto :4930\n"
        "01.05.24 Briefmarken 8,50\n"
        "***konto\n"
        "***fremdformat {DATUM};{BETRAG};{TEXT}\n"
        "***eigenformat {DATUM} {TEXT}                4210:1200 {BETRAG}\n"
        "***importiere BANK.CSV\n"_cp);
    ASSERT_TRUE(Buchen(datei)) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Fundstellen.empty()) << Schirm.AlsText();
    const auto a = Zeilen("AUFWAND.ANE");
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(Text(a[0]), "Gebuehr");
    EXPECT_EQ(Text(a[1]), "Klammern");
    EXPECT_EQ(Text(a[2]), "Briefmarken");
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// A list or import file that is missing is reported at the line that names it, also
// when that line is the last one of an included booking file.
TEST_F(Buchungsleser, FehlendeEingebundeneDateiWirdAnIhrerZeileGemeldet) {
    struct Fall {
        const char* zeile;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"***STÜCKLISTE FEHLT.TXT 4930:1200 1,25", "Datei FEHLT.TXT nicht gefunden"},
        {"***FREMDFORMAT {DATUM};{BETRAG};{TEXT}\n"
         "***EIGENFORMAT {DATUM} {TEXT}                4210:1200 {BETRAG}\n"
         "***IMPORTIERE FEHLT.CSV",
         "Datei FEHLT.CSV nicht gefunden"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        Schirm.Fundstellen.clear();
        DateiSchreiben("MONAT.TXT", Crlf("01.02.24 Miete 4210:1200 100,00\n" + TextAusUtf8(f.zeile) + "\n"));
        EXPECT_FALSE(Buchen("01.01.24 Miete 4210:1200 100,00\n.FI MONAT.TXT\n"));
        ASSERT_EQ(Schirm.Fundstellen.size(), 1u) << Schirm.AlsText();
        EXPECT_EQ(Schirm.Fundstellen[0].meldung, f.meldung);
        EXPECT_EQ(std::filesystem::path(Schirm.Fundstellen[0].dateiname).filename(), "MONAT.TXT");
        const std::string z = TextAusUtf8(f.zeile);
        EXPECT_EQ(Schirm.Fundstellen[0].zeilennummer, 2 + std::count(z.begin(), z.end(), '\n'));
        EXPECT_EQ(Eingabe.Eingabetiefe, 0);
    }
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// LAUFENDESJAHR holds while today lies in the booking year; a skipped section is
// announced as such.
TEST_F(Buchungsleser, LaufendesJahrNachHeutigemDatum) {
    struct Fall {
        const char* heute;
        bool laufend;
    };
    for (const Fall& f : {Fall{"15.06.24", true}, Fall{"01.01.25", false}}) {
        SCOPED_TRACE(f.heute);
        Schirm.Zeilen.clear();
        Zeitraeume.HeuteDatumscode = TTMMJJZuDatum(f.heute);
        ASSERT_TRUE(
            Buchen("01.02.24 Immer 4210:1200 100,00\n"
                   "***IF LAUFENDESJAHR\n"
                   "01.03.24 Laufend 4210:1200 100,00\n"
                   "***END\n"));
        EXPECT_EQ(Zeilen("AUFWAND.ANE").size(), f.laufend ? 2u : 1u);
        EXPECT_TRUE(Schirm.Enthaelt(std::string("Abschnitt \"LAUFENDESJAHR\" wird ") +
                                    std::string(f.laufend ? "ausgeführt"_cp : "übersprungen"_cp)))
            << Schirm.AlsText();
    }
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// An import inside an account block books its own lines; the lines of the block after
// it still go to the block's pair.
TEST_F(Buchungsleser, ImportInnerhalbEinesKontoblocksBehaeltDessenPaar) {
    DateiSchreiben("BANK.CSV", Crlf("1.2.2024;12,50;Gebuehr\n"));
    ASSERT_TRUE(
        Buchen("***FREMDFORMAT {DATUM};{BETRAG};{TEXT}\n"
               "***EIGENFORMAT {DATUM} {TEXT}                1200:8400 {BETRAG}\n"
               "***KONTO :4930\n"
               "01.05.24 Briefmarken 8,50\n"
               "***IMPORTIERE BANK.CSV\n"
               "02.05.24 Kuverts 2,40\n"
               "***KONTO\n"))
        << Schirm.AlsText();
    const auto a = Zeilen("AUFWAND.ANE");
    ASSERT_EQ(a.size(), 2u) << Schirm.AlsText();
    EXPECT_NE(a[0].find(" 4930:K "), std::string::npos) << a[0];
    EXPECT_EQ(Text(a[1]), "Kuverts");
    EXPECT_NE(a[1].find(" 4930:K "), std::string::npos) << a[1];
    EXPECT_EQ(Zeilen("ERTRAG.ANE").size(), 1u);
}

// The file read last before a list directive is an include that has just ended; the
// list then opens and releases more than a thousand includes of its own. Going back,
// the reader must not put the long released include back as the file of later
// reports (an unclosed ***IF is reported at the very end).
TEST_F(Buchungsleser, GemerkteEingabedateiBleibtGueltig) {
    DateiSchreiben("INC.TXT", Crlf(std::string("***STÜCKLISTE LISTE.TXT 4930:1200 1,25\n"_cp)));
    DateiSchreiben("EINS.TXT", Crlf("05.01.24 Schraube 1\n"));
    std::string liste;
    for (int i = 0; i < 1100; ++i) liste += ".FI EINS.TXT\n";
    DateiSchreiben("LISTE.TXT", Crlf(liste));
    EXPECT_FALSE(Buchen("***IF LINUX\n.FI INC.TXT\n"));
    bool ifGemeldet = false;
    for (const auto& f : Schirm.Fundstellen) {
        if (f.schwere != "Fehler") continue;
        ifGemeldet = true;
        const std::string datei = std::filesystem::path(f.dateiname).filename().string();
        EXPECT_TRUE(datei == "BUCH.TXT" || datei == "INC.TXT") << datei;
    }
    EXPECT_TRUE(ifGemeldet) << Schirm.AlsText();
    EXPECT_EQ(Eingabe.Eingabetiefe, 0);
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// The quick reading of the usual amounts against the general one: for each text it
// accepts, BetragLesen gives the same number bit for bit; a text in any other form is
// left to BetragLesen.
TEST(GewoehnlicherBetrag, GleichDemAllgemeinenLesen) {
    Daten.Hochkomma = false;
    auto allgemein = [](std::string_view text, double& wert) {
        std::string t(text);
        return BetragLesen(t, wert, false) == Betragfehler::Keiner;
    };
    const std::vector<std::string> texte = {
        "1,00", "0,01", "0,00", "80,19", "1.641,27", "12.345.678,90", "0001,00", "1234567,89", "0.001,00",
        "9.999.999.999.999,99", "99999999999999,99",                             // 16 digits: the general way
        "1,0", "1,000", ",00", "1.00", "1,00 ", "-1,00", "+1,00", "1.2345,00", "12.34,00", "1..234,00",
        ".123,00", "1,234,00", "1,2x", "1a,00", "1'234,00", "", "1", "1,-0"};
    for (const std::string& text : texte) {
        double schnell = -1.0, wert = -1.0;
        const bool gelesen = GewoehnlichenBetragLesen(text, schnell);
        const bool allgemeinGelesen = allgemein(text, wert);
        if (gelesen) {
            EXPECT_TRUE(allgemeinGelesen) << text;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(schnell), std::bit_cast<std::uint64_t>(wert)) << text;
        }
    }
    double unbenutzt = 0.0;
    EXPECT_FALSE(GewoehnlichenBetragLesen("99999999999999,99", unbenutzt));
    // every cent count up to 13 digits in both forms, sampled
    std::uint64_t zustand = 17;
    for (int i = 0; i < 200000; ++i) {
        zustand = zustand * 6364136223846793005ull + 1442695040888963407ull;
        const std::uint64_t cent = (zustand >> 11) % (i % 2 ? 100000ull : 1000000000000000ull);
        std::string ganz = std::to_string(cent / 100), punkte;
        for (std::size_t k = 0; k < ganz.size(); ++k) {
            if (k > 0 && (ganz.size() - k) % 3 == 0) punkte += '.';
            punkte += ganz[k];
        }
        const std::string rest = "," + std::string(1, char('0' + cent % 100 / 10)) + char('0' + cent % 10);
        for (const std::string& text : {ganz + rest, punkte + rest}) {
            double schnell = -1.0, wert = -1.0;
            ASSERT_TRUE(GewoehnlichenBetragLesen(text, schnell)) << text;
            ASSERT_TRUE(allgemein(text, wert)) << text;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(schnell), std::bit_cast<std::uint64_t>(wert)) << text;
            // a booking takes the amount so read without rounding it again
            ASSERT_EQ(std::bit_cast<std::uint64_t>(AufCentRunden(schnell)), std::bit_cast<std::uint64_t>(schnell))
                << text;
        }
    }
    // the largest amounts of the usual form, where the cents are coarsest in a double
    for (const char* text : {"9.999.999.999.999,99", "9999999999999,99", "9999999999999,95", "8796093022207,99",
                             "4503599627370,49", "0,01", "0,00"}) {
        double schnell = -1.0;
        ASSERT_TRUE(GewoehnlichenBetragLesen(text, schnell)) << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(AufCentRunden(schnell)), std::bit_cast<std::uint64_t>(schnell))
            << text;
    }
    // the Swiss notation always goes the general way
    Daten.Hochkomma = true;
    double wert = 0.0;
    EXPECT_FALSE(GewoehnlichenBetragLesen("1,00", wert));
    Daten.Hochkomma = false;
}

}  // namespace
}  // namespace km

namespace km {
namespace {

// Every date a booking line may start with, alone and behind a document number, gets
// the code TTMMJJZuDatum gives its text; the century turns between 79 and 80.
TEST_F(Buchungsleser, JedesGueltigeDatumGibtSeinenCode) {
    km::Buchungsleser.JahresgrenzeIgnorieren = true;
    int geprueft = 0;
    for (int jahr = 0; jahr < 100; ++jahr)
        for (int monat = 1; monat <= 12; ++monat)
            for (int tag = 1; tag <= 31; ++tag) {
                char datum[9];
                std::snprintf(datum, sizeof datum, "%02d.%02d.%02d", tag % 100, monat % 100, jahr % 100);
                if (!DatumPruefen(datum).Gueltig()) continue;
                const std::string d(datum);
                for (const std::string& zeile : {d + " Miete 4210:1200 100,00", "R7 " + d + " Miete 4210:1200 1,00"}) {
                    Eingabe.Zeile = zeile;
                    km::Buchungsleser.Buchungsdatum = -1;
                    ASSERT_TRUE(BuchungssatzInterpreter(false, std::string()));
                    ASSERT_EQ(km::Buchungsleser.Buchungsdatum, TTMMJJZuDatum(datum)) << zeile;
                    ASSERT_EQ(Datumscodes.LetztesVierstelligesJahr, (jahr < 80 ? 2000 : 1900) + jahr);
                }
                ++geprueft;
            }
    EXPECT_EQ(geprueft, 100 * 365 + 25);
    EXPECT_FALSE(Konten.FehlerGemeldet) << Schirm.AlsText();
}

}  // namespace
}  // namespace km
