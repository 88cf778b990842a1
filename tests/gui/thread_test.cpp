// The processing thread's jobs: the converter jobs after a run, KTOPOS, the search over
// booking and script files, and the print job's log lines.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>

#include "accounts/chart/account_tables.h"
#include "accounts/journal/journal.h"
#include "base/files/converter_handover.h"
#include "base/files/output_files.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/print/print_dialog.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "dialogs/command_codes.h"
#include "forms/fake_backend.h"
#include "forms/printer.h"
#include "gui/editors/editor_connection.h"
#include "kamor_fixture.h"
#include "processing/run/run_driver.h"

namespace km {
namespace {

using Thread = KamorFixture;

TEST_F(Thread, KonverterjobsInReihenfolgeUndEinFehlschlagUeberspringtDenRestDesEintrags) {
    Starten();
    std::vector<std::string> aufrufe;
    KonverterFunktion = [&](const std::string& quelle, const std::string&, const std::string& ziel) {
        aufrufe.push_back(fs::path(quelle).filename().string() + ":" + ziel);
        return !(ziel == "html" && quelle.ends_with("a.dft"));
    };
    Job(4, [] {
        Ausgabe.Ausgabepfadmuster = "Ausgabe";
        Ausgabe.AusgabepfadAktuell = "Ausgabe";
        tKonverterliste a, b;
        a.Quelldatei = "a.dft";
        a.Html = a.RtfText = true;
        b.Quelldatei = "b.dft";
        b.RtfText = b.Html = true;
        b.Zwischenablage = true;
        Konverter.Konverterliste = {a, b};
        return true;
    });
    EXPECT_EQ(aufrufe, (std::vector<std::string>{"a.dft:html", "b.dft:html", "b.dft:rtftext"}));
    EXPECT_NE(Zeilen(Fenster->Fehlermemo()).find("Konvertierung von 25/Ausgabe/a.dft fehlgeschlagen"), std::string::npos)
        << Zeilen(Fenster->Fehlermemo());
    EXPECT_NE(Zeilen(Fenster->Protokollmemo()).find("Kopiere RTF-Datei in Zwischenablage"), std::string::npos);
    // Code 38 copies the RTF file named after the source.
    EXPECT_EQ(Fenster->RtfDatei, "25/Ausgabe/b.rtf");
}

TEST_F(Thread, GescheiterterLaufSchreibtKeinKtoposUndKonvertiertNicht) {
    Starten();
    std::vector<std::string> aufrufe;
    KonverterFunktion = [&](const std::string& q, const std::string&, const std::string&) {
        aufrufe.push_back(q);
        return true;
    };
    Job(4, [] {
        Ausgabe.AusgabepfadAktuell = "Ausgabe";
        tKonverterliste a;
        a.Quelldatei = "a.dft";
        a.Html = true;
        Konverter.Konverterliste = {a};
        return false;
    });
    EXPECT_TRUE(aufrufe.empty());
    EXPECT_FALSE(fs::exists(Firma / "25" / "Ausgabe" / "KTOPOS1.TXT"));
}

// One converter job after the run: a.dft to HTML.
void EinKonverterjob() {
    tKonverterliste a;
    a.Quelldatei = "a.dft";
    a.Html = true;
    Konverter.Konverterliste = {a};
}

// A job that throws (out of memory in the converter after a run, any other exception in
// the middle of writing a report) ends as a job with an error: the line in red, the
// report half written dropped with the file before it kept, and the program takes the
// next job. Before, the exception left the thread and ended kamor.
TEST_F(Thread, EinAuftragDerEineAusnahmeWirftEndetMitFehlerzeileUndDasProgrammLaeuftWeiter) {
    struct tFall {
        const char* name;
        bool imKonverter;
        std::string zeile;
    };
    const tFall faelle[] = {
        {"Speicher im Konverter", true, std::string("Nicht genug Arbeitsspeicher. Abbruch."_cp)},
        {"Ausnahme im Bericht", false, "Interner Fehler: Bericht kaputt. Abbruch."},
    };
    Starten();
    const fs::path bericht = Firma / "25" / "Ausgabe" / "BERICHT.TXT";
    DateiSchreiben(bericht, "voriger Lauf\r\n");
    for (const tFall& f : faelle) {
        SCOPED_TRACE(f.name);
        Fenster->Fehlermemo().Leeren();
        KonverterFunktion = [](const std::string&, const std::string&, const std::string&) -> bool {
            throw std::bad_alloc();
        };
        const bool imKonverter = f.imKonverter;
        Job(4, [imKonverter] {
            Ausgabe.AusgabepfadAktuell = "Ausgabe";
            if (imKonverter) {
                EinKonverterjob();
                return true;
            }
            Konverter.Konverterliste.clear();
            if (!rewritedat("BERICHT.TXT")) return false;
            ZeileSchreiben("halb geschrieben");
            throw std::runtime_error("Bericht kaputt");
        });
        EXPECT_NE(Zeilen(Fenster->Fehlermemo()).find(f.zeile), std::string::npos) << Zeilen(Fenster->Fehlermemo());
        EXPECT_EQ(Fenster->Lampe->Farbe, static_cast<tFarbe>(0x0000FF));
        EXPECT_FALSE(Ausgabe.AusgabedateiOffen);
        EXPECT_EQ(DateiLesen(bericht), "voriger Lauf\r\n");
        for (const auto& e : fs::directory_iterator(bericht.parent_path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
    // the next job runs and ends as usual
    KonverterFunktion = [](const std::string&, const std::string&, const std::string&) { return true; };
    Fenster->Fehlermemo().Leeren();
    Job(4, [] {
        Konverter.Konverterliste.clear();
        return true;
    });
    EXPECT_EQ(Zeilen(Fenster->Fehlermemo()), "");
}

// A step the job hands to the GUI thread that throws there: the exception goes back to
// the job, which ends with the error line as when its own code throws; nothing waits
// for ever, and the next job runs.
TEST_F(Thread, EineAusnahmeImSynchronenAufrufEndetDenAuftragMitFehlerzeile) {
    Starten();
    Job(4, [this] {
        Fenster->Synchron([] { throw std::runtime_error("Fenster kaputt"); });
        return true;
    });
    EXPECT_NE(Zeilen(Fenster->Fehlermemo()).find("Interner Fehler: Fenster kaputt. Abbruch."), std::string::npos)
        << Zeilen(Fenster->Fehlermemo());
    EXPECT_EQ(Fenster->Lampe->Farbe, static_cast<tFarbe>(0x0000FF));
    Fenster->Fehlermemo().Leeren();
    bool lief = false;  // GUI thread
    Job(4, [this, &lief] {
        Konverter.Konverterliste.clear();
        return Fenster->Synchron([&lief] { lief = true; });
    });
    EXPECT_TRUE(lief);
    EXPECT_EQ(Zeilen(Fenster->Fehlermemo()), "");
}

// A job step after a real run that throws (the converter out of memory) leaves the
// journal the run loaded: only a run that throws drops the journal it was loading.
TEST_F(Thread, EineAusnahmeNachDemLaufLaesstDasGeladeneJournal) {
    MusterfirmaKopieren();
    // the real start-up run, which loads the chart and the VAT rates
    Starten([] { return Verarbeiten(); });
    KonverterFunktion = [](const std::string&, const std::string&, const std::string&) -> bool {
        throw std::bad_alloc();
    };
    Job(4, [] {
        const bool ok = Verarbeiten();
        EinKonverterjob();
        return ok;
    });
    EXPECT_NE(Zeilen(Fenster->Fehlermemo()).find(std::string("Nicht genug Arbeitsspeicher. Abbruch."_cp)),
              std::string::npos)
        << Zeilen(Fenster->Fehlermemo());
    EXPECT_TRUE(AneListenGeladen());
}

// Three accounts: K (1000), B (1200) and one without a letter (1400).
void DreiKonten() {
    Konten.Kontenanzahl = 3;
    Konten.Tabellenlaenge = 3;
    Konten.Buchstaben = {0, 'K', 'B', 0};
    Konten.Nummern = {"", "1000", "1200", "1400"};
}

TEST_F(Thread, KtoposNenntDateiUndZeileDerErstenKontozeile) {
    Starten();
    fs::create_directories(Firma / "25" / "Ausgabe");
    DreiKonten();
    Job(4, [] {
        DreiKonten();
        Ausgabe.AusgabepfadAktuell = "Ausgabe";
        // Account 2 is written on line 7 of the first file and again on line 5 of the
        // second, account 1 on line 3 and later on line 9 of the second; account 3 is
        // on no sheet. The first file keeps account 2, though it is the list's first.
        Bildschirm->KontoblattZeileMerken(2, 7);
        Bildschirm->AusgabedateiAnzeigen("EINS.TXT", "");
        Bildschirm->KontoblattZeileMerken(1, 3);
        Bildschirm->KontoblattZeileMerken(2, 5);
        Bildschirm->KontoblattZeileMerken(1, 9);
        Bildschirm->AusgabedateiAnzeigen("ZWEI.TXT", "");
        return true;
    });
    EXPECT_EQ(DateiLesen(Firma / "25" / "Ausgabe" / "KTOPOS1.TXT"),
              "Diese Datei enth\xE4lt interne Angaben, in welchen Ausgabedateien sich Konten befinden. Bitte nicht "
              "editieren.\n"
              "K ZWEI.TXT 3\n"
              "B EINS.TXT 7\n"
              "1400 EINS.TXT 0\n");
    EXPECT_EQ(Fenster->Ausgabemenue, (std::vector<std::string>{"EINS.TXT", "ZWEI.TXT"}));
}

TEST_F(Thread, KtoposOhneAngemeldeteDateiHatLeereNamen) {
    Starten();
    fs::create_directories(Firma / "25" / "Ausgabe");
    Job(4, [] {
        DreiKonten();
        Ausgabe.AusgabepfadAktuell = "Ausgabe";
        return true;
    });
    const std::string t = DateiLesen(Firma / "25" / "Ausgabe" / "KTOPOS1.TXT");
    EXPECT_NE(t.find("\nK  0\nB  0\n1400  0\n"), std::string::npos) << t;
}

TEST_F(Thread, KtoposNichtSchreibbarGibtDieFehlerzeile) {
    Starten();
    Job(4, [] {
        DreiKonten();
        Ausgabe.AusgabepfadAktuell = "fehlt/nirgends";
        return true;
    });
    EXPECT_NE(Zeilen(Fenster->Fehlermemo()).find("Fehler beim Schreiben von 25/fehlt/nirgends/KTOPOS1.TXT"),
              std::string::npos)
        << Zeilen(Fenster->Fehlermemo());
}

TEST_F(Thread, DruckjobFormularAusserhalbDerPlaetze) {
    Starten();
    Job(106, [] { return false; });
    EXPECT_EQ(Zeilen(Fenster->Protokollmemo()), "Ausdrucken l\xE4uft - Ausdrucken beendet - |");
    EXPECT_EQ(Zeilen(Fenster->Fehlermemo()), "Formulardialog Fehler 2 - |");
    Fenster->Fehlermemo().Leeren();
    Fenster->Senden(Botschaft::FormularDrucken, 5);
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ(Zeilen(Fenster->Fehlermemo()), "Formulardialog Fehler 1 - |");
}

// "drucken starten" while a job runs: the job's log stays, a line says that the print
// follows, and once the job has ended the editor's text is printed.
TEST_F(Thread, DruckenWaehrendEinesJobsFolgtNachDemJob) {
    DruckerInitialisieren();
    tDruckschichtAttrappe drucker;
    EditordruckPause = std::chrono::milliseconds(0);
    struct tPauseZurueck {
        ~tPauseZurueck() { EditordruckPause = std::chrono::milliseconds(600); }
    } pauseZurueck;
    DateiSchreiben(Firma / "25" / "NOTIZ.TXT", "Erste Zeile\r\nZweite Zeile\r\n");
    Starten();
    ASSERT_TRUE(HauptfensterAktiviereDatei("25/NOTIZ.TXT", 0, 11, 1));
    auto* eintrag = dynamic_cast<tListeneintragEditor*>(Editorliste.AktuellerEditor);
    ASSERT_NE(eintrag, nullptr);
    DruckdialogOeffnen(eintrag->K, Fenster);
    ASSERT_NE(DruckDial, nullptr);
    std::atomic<int> schritt{0};
    JobHalten(schritt, [] { Bildschirm->ZeileZeigen("Lauf", false); });
    DruckDial->DruckenKnopf->BeiKlick();
    Schicht->NachrichtenVerarbeiten();
    const std::string waehrend = Zeilen(Fenster->Protokollmemo());
    const std::int32_t begonnen = drucker.Begonnen;
    schritt = 2;
    EXPECT_EQ(begonnen, 0);
    EXPECT_NE(waehrend.find("Lauf - "), std::string::npos) << waehrend;
    EXPECT_NE(waehrend.find("Der Ausdruck folgt, sobald die Verarbeitung beendet ist. - "), std::string::npos)
        << waehrend;
    ASSERT_TRUE(JobEndeAbwarten());
    ASSERT_TRUE(Abwarten([&] { return drucker.Begonnen == 1; }));
    ASSERT_FALSE(drucker.Blaetter.empty());
    bool gedruckt = false;
    for (const tTextlauf& t : drucker.Blaetter[0].Textlaeufe) gedruckt = gedruckt || t.Text == "Zweite Zeile";
    EXPECT_TRUE(gedruckt);
    // The run's log stays, and the print that followed it says that it ran and ended.
    const std::string danach = Zeilen(Fenster->Protokollmemo());
    const std::size_t lauf = danach.find("Lauf - ");
    const std::size_t laeuft = danach.find("Ausdrucken l\xE4uft - ");
    const std::size_t beendet = danach.find("Ausdrucken beendet - ");
    ASSERT_NE(lauf, std::string::npos) << danach;
    ASSERT_NE(laeuft, std::string::npos) << danach;
    ASSERT_NE(beendet, std::string::npos) << danach;
    EXPECT_LT(lauf, laeuft);
    EXPECT_LT(laeuft, beendet);
}

// ---------------------------------------------------------------------------
// Search

class Suche : public KamorFixture {
  protected:
    void SetUp() override {
        KamorFixture::SetUp();
        DateiSchreiben(Firma / "24" / "BUCH.TXT", "01.01.24 Miete Lager 4210:1200 100,00\r\n"
                                                  "02.01.24 Porto 4910:1000 5,00\r\n");
        DateiSchreiben(Firma / "25" / "BUCH.TXT", "01.01.25 miete lager 4210:1200 100,00\r\n"
                                                  "03.01.25 Telefon Lager 4920:1200 30,00\r\n");
        DateiSchreiben(Firma / "25" / "ZWEI.TXT", "05.01.25 Porto Miete 4910:1000 7,00\r\n");
        // Marked for the DOS code page: 0x81 is "ü", 0x94 is "ö" there.
        DateiSchreiben(Firma / "24" / "ZWEI.TXT", ".IBM\r\n06.01.24 B\x81ro M\x94" "bel 0420:1200 500,00\r\n");
        DateiSchreiben(Firma / "A.SKT", "***KONTO 1200\r\nMiete\r\n");
    }

    std::vector<std::string> Treffer(const tSuchauftrag& a, std::int32_t argument = 0) {
        Fenster->Suchauftrag = a;
        Fenster->Senden(Botschaft::Suchen, argument);
        EXPECT_TRUE(JobEndeAbwarten());
        std::vector<std::string> r;
        for (const auto& e : Fenster->Fehlerliste()) r.push_back(e.Datei + ":" + std::to_string(e.Zeile));
        EXPECT_EQ(Fenster->Fundliste().Eintraege.size(), r.size());
        return r;
    }
};

TEST_F(Suche, BegriffeVerknuepfungUndGrossschreibung) {
    Starten();
    struct tFall {
        std::string B1, B2;
        std::int32_t Verkn;
        bool Gross;
        std::vector<std::string> Erwartet;
        std::string ErsteZeile = {};  // the first hit as the list shows it (UTF-8), when given
    };
    const std::vector<tFall> faelle = {
        {"miete", "", 1, false, {"24/BUCH.TXT:1", "25/BUCH.TXT:1", "25/ZWEI.TXT:1"}},
        {"miete", "", 1, true, {"25/BUCH.TXT:1"}},
        {"Miete", "Lager", 1, false, {"24/BUCH.TXT:1", "25/BUCH.TXT:1"}},
        {"Porto", "Telefon", 2, false, {"24/BUCH.TXT:2", "25/BUCH.TXT:2", "25/ZWEI.TXT:1"}},
        {"Miete", "Porto", 3, false, {"24/BUCH.TXT:1", "25/BUCH.TXT:1"}},
        // An umlaut in a DOS-page file, in either case; the line number counts the marker.
        {"m\xD6" "bel", "", 1, false, {"24/ZWEI.TXT:2"}, "06.01.24 Büro Möbel 0420:1200 500,00"},
        {"B\xFCro", "", 1, true, {"24/ZWEI.TXT:2"}, "06.01.24 Büro Möbel 0420:1200 500,00"},
        {"b\xFCro", "", 1, true, {}},
    };
    for (const auto& f : faelle) {
        tSuchauftrag a;
        a.Begriff1 = f.B1;
        a.Begriff2 = f.B2;
        a.Verknuepfung = f.Verkn;
        a.GrossKlein = f.Gross;
        a.Jahre = {"24", "25"};
        EXPECT_EQ(Treffer(a), f.Erwartet) << f.B1 << " " << f.B2 << " " << f.Verkn << f.Gross;
        if (f.Erwartet.empty()) continue;
        EXPECT_EQ(Fenster->Fehlerliste().front().Dateiart, 2);
        if (!f.ErsteZeile.empty()) {
            EXPECT_EQ(Fenster->Fundliste().Eintraege.front(), f.ErsteZeile);
        }
    }
    EXPECT_EQ(Zeilen(Fenster->Protokollmemo()).rfind("Buchungssatz suchen: ", 0), 0u);
}

TEST_F(Suche, Skriptsuche) {
    Starten();
    tSuchauftrag a;
    a.Begriff1 = "KONTO";
    const auto s = Treffer(a, 1);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_TRUE(s[0].ends_with("A.SKT:1")) << s[0];
    EXPECT_EQ(Fenster->Fehlerliste().front().Dateiart, 6);
    EXPECT_EQ(Zeilen(Fenster->Protokollmemo()).rfind("Skriptdateien durchsuchen: ", 0), 0u);
}

TEST_F(Suche, NichtGefundenInRot) {
    Starten();
    tSuchauftrag a;
    a.Begriff1 = "Zirkus";
    a.Jahre = {"24", "25"};
    EXPECT_TRUE(Treffer(a).empty());
    EXPECT_EQ(Zeilen(Fenster->Fehlermemo()), "Suchbegriff nicht gefunden|");
}

TEST_F(Suche, AbbruchInnerhalbVon50ZeilenUndKeineWeitereDatei) {
    std::string lang;
    for (int i = 1; i <= 200; ++i) lang += "01.01.24 Miete " + std::to_string(i) + " 4210:1200 1,00\r\n";
    DateiSchreiben(Firma / "24" / "BUCH.TXT", lang);
    Starten();
    tSuchauftrag a;
    a.Begriff1 = "Miete";
    a.Jahre = {"24", "25"};
    Fenster->Suchauftrag = a;
    Fenster->Senden(Botschaft::Suchen, 0);
    // The cancel comes with the third hit on the screen. Each hit is a synchronised
    // call that only a message delivered here lets end, and one delivery runs only the
    // calls that waited when it came: the job stands at its fourth hit at most when the
    // hits are looked at after each message, however fast it runs.
    ASSERT_TRUE(Abwarten([&] { return Fenster->Fundliste().Eintraege.size() >= 3; }, 20000, true));
    EXPECT_EQ(Fenster->Fundliste().Eintraege.size(), 3u);
    AbbruchGewuenscht = true;
    ASSERT_TRUE(JobEndeAbwarten());
    const auto& f = Fenster->Fehlerliste();
    ASSERT_FALSE(f.empty());
    EXPECT_LE(f.back().Zeile, 51);
    for (const auto& e : f) EXPECT_EQ(e.Datei, "24/BUCH.TXT");
    EXPECT_NE(Zeilen(Fenster->Protokollmemo()).find("Benutzerabbruch"), std::string::npos);
}

}  // namespace
}  // namespace km
