// The front end and the main window with a fake run: the memos, the lamp, the cancel,
// the modal-form wait, the close during a job, the job flags and lists per mode, the
// currency factor and the converter's line map.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "accounts/bookings/booking_reader.h"
#include "accounts/journal/journal_store.h"
#include "accounts/year/periods.h"
#include "dialogs/command_codes.h"
#include "gui/mainwin/period_field.h"
#include "base/files/output_files.h"
#include "base/logic/conditions.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "forms/keys.h"
#include "kamor_fixture.h"
#include "processing/run/run_driver.h"
#include "processing/script/script_lines.h"

namespace km {
namespace {

constexpr tFarbe Gruen = 0x008000, Rot = 0x0000FF, Gelb = 0x00FFFF;

tMenuepunkt* MenuepunktSuchen(tMenuepunkt* p, const std::string& name) {
    if (!p) return nullptr;
    if (p->Name == name) return p;
    for (tMenuepunkt* u : p->Unterpunkte())
        if (tMenuepunkt* t = MenuepunktSuchen(u, name)) return t;
    return nullptr;
}

using Frontend = KamorFixture;

TEST_F(Frontend, ZweiFehlerzeilenStehenAufEinerZeileUndFaerbenDieLampeRot) {
    Starten();
    bool okNachLauf = true;
    Job(4, [&] {
        Bildschirm->ZeileZeigen("a", true);
        Bildschirm->ZeileZeigen("b", true);
        okNachLauf = Bildschirm->VerarbeitungOk;
        return false;
    });
    EXPECT_EQ(Zeilen(Fenster->Fehlermemo()), "a - b - |");
    EXPECT_FALSE(okNachLauf);
    EXPECT_EQ(Fenster->Lampe->Farbe, Rot);
    EXPECT_FALSE(Fenster->Lampe->An);
}

TEST_F(Frontend, OhneFehlerBleibtDieLampeGruenUndGehtAmEndeAus) {
    Starten();
    std::atomic<bool> weiter{false};
    LaufFunktion = [&] {
        Bildschirm->ZeileZeigen("ok", false);
        while (!weiter) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return false;
    };
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    ASSERT_TRUE(Abwarten([&] { return Zeilen(Fenster->Protokollmemo()) == "ok - |"; }));
    EXPECT_TRUE(Fenster->Lampe->An);
    EXPECT_EQ(Fenster->Lampe->Farbe, Gruen);
    weiter = true;
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_FALSE(Fenster->Lampe->An);
    EXPECT_EQ(Fenster->Lampe->Farbe, Gruen);
}

TEST_F(Frontend, ZeilenendeImTextLaesstEineLeereLetzteZeile) {
    Starten();
    Fenster->Protokollmemo().Leeren();
    Bildschirm->TextZeigen("w", false);
    Bildschirm->TextZeigen("x\n", false);
    EXPECT_EQ(Zeilen(Fenster->Protokollmemo()), "wx||");
    Bildschirm->TextZeigen("y", false);
    EXPECT_EQ(Zeilen(Fenster->Protokollmemo()), "wx|y|");
}

TEST_F(Frontend, FehlerzeileAusserhalbEinesJobsLaesstLampeUndOkFlag) {
    Starten();
    Fenster->Lampe->FarbeSetzen(Gruen);
    Bildschirm->VerarbeitungOk = true;
    Bildschirm->ZeileZeigen("f", true);
    Schicht->NachrichtenVerarbeiten();
    EXPECT_EQ(Fenster->Lampe->Farbe, Gruen);
    EXPECT_TRUE(Bildschirm->VerarbeitungOk);
    EXPECT_EQ(LetzteZeile(Fenster->Fehlermemo()), "f - ");
}

TEST_F(Frontend, UnterbrechenHaeltDenLaufBeimNaechstenAbfragen) {
    Starten();
    std::atomic<int> runden{0};
    LaufFunktion = [&] {
        while (!AbbruchGewuenscht) {
            ++runden;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Bildschirm->ZeileZeigen("danach", false);
        return false;
    };
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    ASSERT_TRUE(Abwarten([&] { return runden > 2; }));
    MenuepunktSuchen(Fenster->Hauptmenue, "UnterbrechenPunkt")->Klick();
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_NE(Zeilen(Fenster->Protokollmemo()).find("Benutzerabbruch - danach - "), std::string::npos);
    // The end of the job clears the cancel for the next one, which runs on a fresh thread.
    EXPECT_FALSE(AbbruchGewuenscht);
    bool zweiterLauf = false;
    Job(4, [&] { return zweiterLauf = true; });
    EXPECT_TRUE(zweiterLauf);
}

TEST_F(Frontend, F9ZweimalZeigtDieAblehnungUndStoertDenLaufNicht) {
    Starten();
    std::atomic<bool> weiter{false};
    std::atomic<int> laeufe{0};
    LaufFunktion = [&] {
        ++laeufe;
        while (!weiter) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return false;
    };
    Fenster->BeiTasteNieder(VK_F1 + 8, 0);
    ASSERT_TRUE(Abwarten([&] { return laeufe == 1; }));
    Fenster->BeiTasteNieder(VK_F1 + 8, 0);
    ASSERT_TRUE(Abwarten([&] { return !Schicht->Meldungen.empty(); }));
    EXPECT_EQ(Schicht->Meldungen.back().Text, TextZuUtf8(VerarbeitungLaeuftText));
    // A refusal, not an error: nothing went wrong, the user waits for the run.
    EXPECT_EQ(Schicht->Meldungen.back().Art, tMeldungsart::mtInformation);
    EXPECT_TRUE(Fenster->JobLaeuft());
    weiter = true;
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ(laeufe, 1);
}

TEST_F(Frontend, F9WirktAuchAufDemLogUndDenLeisten) {
    Starten();
    // Counted on the job thread. A job may start and end within one delivery of the
    // messages, so the wait is for its run, not for a glimpse of it running.
    std::atomic<int> laeufe{0};
    LaufFunktion = [&] {
        ++laeufe;
        return false;
    };
    int erwartet = 0;
    for (tSteuerelement* c : std::initializer_list<tSteuerelement*>{Fenster->Protokollmemo_, Fenster->Fehlermemo_, Fenster->ObereLeiste,
                                                                   Fenster->UntereLeiste, Fenster}) {
        c->BeiTasteNieder(VK_F1 + 8, 0);
        ++erwartet;
        ASSERT_TRUE(Abwarten([&] { return laeufe == erwartet; })) << c->Name;
        ASSERT_TRUE(JobEndeAbwarten());
        EXPECT_EQ(laeufe, erwartet) << c->Name;
    }
    // A double click on the log starts the run as well.
    Fenster->ProtokollmemoOnDblClick();
    ASSERT_TRUE(Abwarten([&] { return laeufe == 6; }));
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ(laeufe, 6);
}

TEST_F(Frontend, Code34Mit3Und152OhneFormularAendernNichts) {
    Starten();
    Fenster->Lampe->FarbeSetzen(Gelb);
    Fenster->Senden(Botschaft::LampenfarbeSetzen, 3);
    EXPECT_EQ(Fenster->Lampe->Farbe, Gelb);
    bool gelaufen = false;
    LaufFunktion = [&] { return gelaufen = true; };
    Fenster->Senden(Botschaft::FormularskriptAusfuehren, 7);
    Schicht->NachrichtenVerarbeiten();
    EXPECT_FALSE(Fenster->JobLaeuft());
    EXPECT_FALSE(gelaufen);
}

TEST_F(Frontend, SucheOhneSuchtextTutNichts) {
    Starten();
    Fenster->Protokollmemo().Leeren();
    Fenster->Protokollmemo().Anhaengen("bleibt");
    Fenster->Senden(Botschaft::Suchen, 0);
    Fenster->Senden(Botschaft::Suchen, 1);
    EXPECT_FALSE(Fenster->JobLaeuft());
    EXPECT_EQ(Fenster->Thread, nullptr);
    EXPECT_EQ(Zeilen(Fenster->Protokollmemo()), "bleibt|");
}

struct tModusfall {
    std::int64_t Code;
    bool Startlauf, Daten, Skripte;
};

TEST_F(Frontend, JobflagsUndListenJeModus) {
    Starten();
    const tModusfall faelle[] = {{2, true, true, true},   {4, false, true, true},   {211, false, true, false},
                                 {212, false, false, true}, {22, false, true, true}, {257, false, true, true}};
    for (const auto& f : faelle) {
        tVerarbeitung gesehen;
        std::vector<std::string> buchungen, skripte;
        // Left over from the last run: the new job must not take it for its own reading.
        Buchungsleser.BuchungsdateiGelesen = true;
        bool gelesen = true;
        Job(f.Code, [&] {
            gesehen = Verarbeitung;
            gelesen = Buchungsleser.BuchungsdateiGelesen;
            buchungen = Journaldateien.Buchungsdateiliste;
            for (const auto& s : Skriptzeilen.Skriptdateiliste) skripte.push_back(s.Text);
            return false;
        });
        EXPECT_FALSE(gelesen) << f.Code;
        EXPECT_EQ(gesehen.Startlauf, f.Startlauf) << f.Code;
        EXPECT_EQ(gesehen.DatenNeuLaden, f.Daten) << f.Code;
        EXPECT_EQ(gesehen.MitSkripten, f.Skripte) << f.Code;
        EXPECT_EQ(buchungen, (std::vector<std::string>{"BUCH.TXT", "ZWEI.TXT"})) << f.Code;
        EXPECT_EQ(skripte, (std::vector<std::string>{"A.SKT", "B.SKT"})) << f.Code;
    }
    // One script: the list holds only that script.
    // Filled on the job thread, read here once it has ended.
    std::vector<std::string> skripte;
    std::atomic<bool> gelaufen{false};
    LaufFunktion = [&] {
        for (const auto& s : Skriptzeilen.Skriptdateiliste) skripte.push_back(s.Text);
        gelaufen = true;
        return false;
    };
    Fenster->EinSkriptAusfuehren("EINS.SKT");
    ASSERT_TRUE(Abwarten([&] { return gelaufen.load(); }));
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ(skripte, std::vector<std::string>{"EINS.SKT"});
}

// The list of every condition variable a run meets exists from the window's creation,
// with its hundred places; before a run it holds only the built-in variables (in
// brackets, which the user cannot choose), and a run's .IF lines are recorded in it.
TEST_F(Frontend, AlleBedingungsvariablenVonAnfangAn) {
    Starten();
    ASSERT_NE(Bedingungen.AlleBedingungsvariablen, nullptr);
    EXPECT_EQ(Bedingungen.AlleBedingungsvariablen->size(), 100u);
    for (const auto& n : *Bedingungen.AlleBedingungsvariablen) EXPECT_TRUE(n.empty() || n.front() == '(') << n;
    Job(4, [] {
        BedingungsvariableDefiniert("quartal");
        return false;
    });
    EXPECT_TRUE(BedingungsvariableVorhanden("QUARTAL", *Bedingungen.AlleBedingungsvariablen));
}

TEST_F(Frontend, FalscherZeitraumStartetKeinenDatumslauf) {
    Starten();
    Fenster->ZeitraumWahl->FarbeSetzen(ZeitraumFehlerfarbe);
    bool gelaufen = false;
    LaufFunktion = [&] { return gelaufen = true; };
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    Schicht->NachrichtenVerarbeiten();
    EXPECT_FALSE(gelaufen);
    EXPECT_FALSE(Fenster->JobLaeuft());
    EXPECT_FALSE(Fenster->Lampe->An);
    EXPECT_NE(Zeilen(Fenster->Fehlermemo()).find("Datumsbegrenzer-Editierfeld"), std::string::npos);
    // The start-up kind of run is no date-limited run: it starts.
    Job(2, [&] { return gelaufen = true; });
    EXPECT_TRUE(gelaufen);
}

TEST_F(Frontend, ModalesFormularWartetAufCode32AuchWennErFrueherKommt) {
    Starten();
    // Code 32 before the job waits: the wait ends at once.
    std::atomic<int> schritt{0};
    LaufFunktion = [&] {
        schritt = 1;
        while (schritt != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Bildschirm->FormularZeigen(3, true);
        schritt = 3;
        return false;
    };
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    ASSERT_TRUE(Abwarten([&] { return schritt == 1; }));
    Fenster->Senden(Botschaft::ThreadFortsetzen, 0);
    schritt = 2;
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ(schritt, 3);

    // Code 32 after the wait began: the lamp is yellow meanwhile, and the job goes on.
    schritt = 0;
    LaufFunktion = [&] {
        Bildschirm->FormularZeigen(3, true);
        schritt = 3;
        return false;
    };
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    ASSERT_TRUE(Abwarten([&] { return Fenster->Lampe->Farbe == Gelb; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(schritt, 0);
    Fenster->Senden(Botschaft::ThreadFortsetzen, 0);
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_EQ(schritt, 3);
}

TEST_F(Frontend, SchliessenWaehrendEinesWartendenJobs) {
    Starten();
    std::atomic<bool> wartet{false};
    LaufFunktion = [&] {
        wartet = true;
        Bildschirm->FormularZeigen(3, true);
        Bildschirm->ZeileZeigen("nach dem Formular", false);
        return false;
    };
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    ASSERT_TRUE(Abwarten([&] { return wartet && Fenster->Lampe->Farbe == Gelb; }));
    // "Nein": the close waits until the job has ended, then goes on.
    Schicht->Meldungsantworten.push_back(mrNo);
    EXPECT_TRUE(Fenster->HauptfensterOnCloseQuery());
    EXPECT_EQ(Fenster->Thread, nullptr);
    ASSERT_EQ(Schicht->Meldungen.size(), 1u);
    EXPECT_NE(Schicht->Meldungen[0].Text.find("sofort abgebrochen"), std::string::npos);
    // It names the buttons the box has, a question's, and no "OK" it lacks.
    EXPECT_EQ(Schicht->Meldungen[0].Text.find("OK"), std::string::npos);
    EXPECT_NE(Schicht->Meldungen[0].Text.find("Bei \xE2\x80\x9EJa\xE2\x80\x9C endet"), std::string::npos);
    EXPECT_EQ(Schicht->Meldungen[0].Art, tMeldungsart::mtConfirmation);
    EXPECT_EQ(Endstatus, -1);
}

// The close's steps for the windows of later parts, in their order, with the save
// question answered each way; an editor or dialog editor that stays open stops it.
TEST_F(Frontend, SchliessschritteUndSpeicherfrage) {
    struct tFall {
        std::int32_t Antwort;      // to the save question; 0: no editor changed
        bool EditorBleibtOffen;
        bool Geschlossen;
        std::string Schritte;
    };
    const tFall faelle[] = {
        {0, false, true, "EdSch DlgEd Prog Abb Dlg Dlg Kmu Sperren "},
        {mrYes, false, true, "Speichern EdSch DlgEd Prog Abb Dlg Dlg Kmu Sperren "},
        {mrNo, false, true, "EdSchOhneFrage DlgEd Prog Abb Dlg Dlg Kmu Sperren "},
        {mrCancel, false, false, ""},
        {mrNo, true, false, "EdSchOhneFrage "},
    };
    for (const tFall& f : faelle) {
        Starten();
        std::string schritte;
        auto schritt = [&](const char* n) { schritte += std::string(n) + " "; };
        tSchliessdienste& d = Fenster->Schliessdienste;
        d.EditorenGeaendert = [&] { return f.Antwort != 0; };
        d.AlleEditorenSpeichern = [&] { schritt("Speichern"); };
        d.AlleEditorenSchliessen = [&](bool ohneFrage) {
            schritt(ohneFrage ? "EdSchOhneFrage" : "EdSch");
            return !f.EditorBleibtOffen;
        };
        d.DialogeditorenSchliessen = [&] {
            schritt("DlgEd");
            return true;
        };
        d.ProgrammSichern = [&] { schritt("Prog"); };
        d.AbbildungenSchliessen = [&] { schritt("Abb"); };
        d.DialogeSchliessen = [&] { schritt("Dlg"); };
        d.EinstellungenSchreiben = [&] { schritt("Kmu"); };
        d.SperrenChecken = [&] { schritt("Sperren"); };
        Schicht->Meldungen.clear();
        if (f.Antwort != 0) Schicht->Meldungsantworten.push_back(f.Antwort);
        EXPECT_EQ(Fenster->HauptfensterOnCloseQuery(), f.Geschlossen) << f.Antwort;
        EXPECT_EQ(schritte, f.Schritte) << f.Antwort;
        ASSERT_EQ(Schicht->Meldungen.size(), f.Antwort != 0 ? 1u : 0u);
        if (f.Antwort != 0) {
            EXPECT_EQ(Schicht->Meldungen[0].Text, TextZuUtf8(TextdateienGeaendertFrage));
        }
        KamorBeenden(Fenster);
        Fenster = nullptr;
    }
}

// A close during a run: "Nein" lets the job stop, waits for its thread, and only then
// asks about the changed editors; "Abbrechen" there keeps the program open.
TEST_F(Frontend, SchliessenMitNeinWartetUndErreichtDieSpeicherfrage) {
    Starten();
    std::atomic<bool> laeuft{false};
    LaufFunktion = [&] {
        laeuft = true;
        while (!AbbruchGewuenscht) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return false;
    };
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    ASSERT_TRUE(Abwarten([&] { return laeuft.load(); }));
    bool threadBeendet = false;
    Fenster->Schliessdienste.EditorenGeaendert = [&] {
        threadBeendet = Fenster->Thread == nullptr || Fenster->Thread->Fertig();
        return true;
    };
    Schicht->Meldungsantworten.push_back(mrNo);
    Schicht->Meldungsantworten.push_back(mrCancel);
    EXPECT_FALSE(Fenster->HauptfensterOnCloseQuery());
    EXPECT_TRUE(threadBeendet);
    ASSERT_EQ(Schicht->Meldungen.size(), 2u);
    EXPECT_NE(Schicht->Meldungen[0].Text.find("sofort abgebrochen"), std::string::npos);
    EXPECT_EQ(Schicht->Meldungen[1].Text, TextZuUtf8(TextdateienGeaendertFrage));
    EXPECT_FALSE(Fenster->Schliesst());
    EXPECT_EQ(Endstatus, -1);
    AbbruchGewuenscht = false;
}

TEST_F(Frontend, SchliessenMitJaEndetSofortMitStatusNull) {
    Starten();
    std::atomic<bool> laeuft{false};
    LaufFunktion = [&] {
        laeuft = true;
        while (!AbbruchGewuenscht) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return false;
    };
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    ASSERT_TRUE(Abwarten([&] { return laeuft.load(); }));
    Schicht->Meldungsantworten.push_back(mrYes);
    EXPECT_FALSE(Fenster->HauptfensterOnCloseQuery());
    EXPECT_EQ(Endstatus, 0);
}

TEST_F(Frontend, WaehrungsfaktorUmDasUmstellungsjahr) {
    Starten();
    // The change-over year is 1998 + 3 = 2001, the last year kept in DM.
    const double kurs = Daten.EuroUmrechnung;
    struct tFall {
        std::int32_t Buchungsjahr;
        std::uint8_t Jahr;
        double Erwartet;
    };
    const tFall faelle[] = {{2002, 1, 1.0 / kurs}, {2001, 2, kurs}, {2002, 2, 1.0},   {2001, 1, 1.0},
                            {2002, 85, 1.0 / kurs}, {2001, 79, kurs}, {2000, 99, 1.0}};
    for (const auto& f : faelle) {
        Zeitraeume.Buchungsjahr = f.Buchungsjahr;
        EXPECT_DOUBLE_EQ(Bildschirm->Waehrungsfaktor(f.Jahr), f.Erwartet) << f.Buchungsjahr << " " << int(f.Jahr);
    }
}

TEST_F(Frontend, JahrBasiscodeUndAusgabepfadDesProgramms) {
    Starten();
    auto* b = Fenster->Frontend.get();
    Ausgabe.Ausgabepfadmuster.clear();
    b->AktJahrName = "25";
    EXPECT_EQ(b->JahrBasiscode(), 125 * 500);
    EXPECT_EQ(Ausgabe.AusgabepfadAktuell, "AUSG25");
    Ausgabe.Ausgabepfadmuster.clear();
    b->AktJahrName = "98";
    EXPECT_EQ(b->JahrBasiscode(), 98 * 500);
    Ausgabe.Ausgabepfadmuster.clear();
    b->AktJahrName = "xy";
    EXPECT_EQ(b->JahrBasiscode(), 100 * 500);
    // A chart that named its own directory keeps it.
    Ausgabe.Ausgabepfadmuster = "Ausgabe";
    b->AktJahrName = "25";
    b->JahrBasiscode();
    EXPECT_EQ(Ausgabe.AusgabepfadAktuell, "Ausgabe");
}

TEST_F(Frontend, ZeilenkarteDesKonverters) {
    Starten();
    const fs::path quelle = Wurzel / "aus" / "quelle.dft";
    std::string karte = "Kopfzeile\n";
    for (int k = 1; k <= 20; ++k) karte += (k <= 8 ? "A.SKT " : "mit Blank.SKT ") + std::to_string(100 + k) + "\n";
    DateiSchreiben(Wurzel / "aus" / "quelle.dfz", karte);
    auto& senke = *Fenster->Konvertersenke;
    const std::string q = quelle.string();
    struct tFall {
        std::int32_t Zeile;
        std::string Datei;
        std::int32_t Skriptzeile;
    };
    // Forward (12 after 5), backward (3 after 12), line 0, beyond the end.
    const tFall faelle[] = {{5, "A.SKT", 105}, {12, "mit Blank.SKT", 112}, {3, "A.SKT", 103},
                            {0, "(unbekannte SKT-Datei)", 0}, {25, "mit Blank.SKT", 120}, {20, "mit Blank.SKT", 120},
                            {8, "A.SKT", 108}};
    for (const auto& f : faelle) {
        senke.ZeilennummerUmrechnen(q, f.Zeile);
        EXPECT_EQ(senke.SkriptdateiGemappt, f.Datei) << f.Zeile;
        EXPECT_EQ(senke.SkriptzeileGemappt, f.Skriptzeile) << f.Zeile;
    }
    // A missing map: the error line and the unknown script.
    senke.ZeilennummerUmrechnen((Wurzel / "aus" / "fehlt.dft").string(), 4);
    EXPECT_EQ(senke.SkriptdateiGemappt, "(unbekannte SKT-Datei)");
    EXPECT_EQ(senke.SkriptzeileGemappt, 0);
    EXPECT_NE(Zeilen(Fenster->Fehlermemo()).find("Datei fehlt.dfz nicht gefunden."), std::string::npos);
}

TEST_F(Frontend, KonverterMeldungMitStelleNurWaehrendEinesKonverterjobs) {
    Starten();
    auto& senke = *Fenster->Konvertersenke;
    EXPECT_EQ(senke.Versionstext().rfind("KALMOREN 4.53/", 0), 0u);
    Bildschirm->TextZeigen("", false);
    senke.MeldungZeile("Hallo", false);
    EXPECT_EQ(LetzteZeile(Fenster->Protokollmemo()), "(Konverter) Hallo - ");
    senke.MeldungMitStelle("Fehler", "error", 2);
    EXPECT_TRUE(Fenster->Fundliste().Eintraege.empty());
}

}  // namespace
}  // namespace km
