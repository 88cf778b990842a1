// The booking-file lock window on the recording backend: lines from the run's list with
// include depths or from the program, marks from the files' write permission, locking
// after "Ja" only, no unlocking, a refused lock reported and left unchecked, and the
// window offered at a year change or close after a VAT period was closed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "base/files/input_files.h"
#include "base/text/code_pages.h"
#include "dialogs/command_codes.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "gui/lock/lock_window.h"
#include "kamor_fixture.h"
#include "processing/script/commands_values.h"

namespace km {
namespace {

class Sperre : public KamorFixture {
  protected:
    void TearDown() override {
        // Write permission back, so the directory can be removed.
        std::error_code f;
        for (const auto& e : fs::recursive_directory_iterator(Wurzel, f))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, f);
        KamorFixture::TearDown();
    }
    // Shows the window modally; the script acts while it is shown.
    void Zeigen(std::function<void(tSperrfenster&)> skript) {
        Schicht->Modalskripte.push_back([skript](tFormular& f) { skript(static_cast<tSperrfenster&>(f)); });
        SperrdialogAufrufen();
    }
};

TEST_F(Sperre, ZeilenMitEinrueckungUndMarkenAusDemSchreibschutz) {
    Starten();
    DateiSchreiben(Firma / "25" / "BUCH.TXT", "x\r\n");
    DateiSchreiben(Firma / "25" / "TEIL.TXT", "x\r\n");
    DateiSchreiben(Firma / "25" / "TIEF.TXT", "x\r\n");
    ASSERT_TRUE(SchreibschutzSetzen("25/TEIL.TXT", true));
    Eingabe.GeleseneBuchungsdateien = {{1, "BUCH.TXT"}, {2, "TEIL.TXT"}, {3, "TIEF.TXT"}};
    std::vector<std::string> zeilen;
    std::vector<bool> marken;
    std::string titel;
    Zeigen([&](tSperrfenster& f) {
        titel = f.Beschriftung();
        zeilen = f.BuchungsdateienListe->Eintraege;
        for (std::int32_t i = 0; i < f.BuchungsdateienListe->Anzahl(); ++i) marken.push_back(f.BuchungsdateienListe->Markiert(i));
    });
    EXPECT_EQ(titel, "Gesperrte Buchungsdateien 2025");
    EXPECT_EQ(zeilen, (std::vector<std::string>{"BUCH.TXT", "   TEIL.TXT", "      TIEF.TXT"}));
    EXPECT_EQ(marken, (std::vector<bool>{false, true, false}));

    // Without a run's list: the program's booking files, a missing one unchecked.
    Eingabe.GeleseneBuchungsdateien.clear();
    zeilen.clear();
    marken.clear();
    Zeigen([&](tSperrfenster& f) {
        zeilen = f.BuchungsdateienListe->Eintraege;
        for (std::int32_t i = 0; i < f.BuchungsdateienListe->Anzahl(); ++i) marken.push_back(f.BuchungsdateienListe->Markiert(i));
    });
    EXPECT_EQ(zeilen, (std::vector<std::string>{"BUCH.TXT", "ZWEI.TXT"}));
    EXPECT_EQ(marken, (std::vector<bool>{false, false}));
}

// Locking needs "Ja"; a lock is never taken back; an included (indented) line locks its
// own file; a file that cannot be made read-only gives the message and stays unchecked.
TEST_F(Sperre, SperrenNurNachJaUndNieEntsperren) {
    Starten();
    DateiSchreiben(Firma / "25" / "BUCH.TXT", "x\r\n");
    DateiSchreiben(Firma / "25" / "TEIL.TXT", "x\r\n");
    Eingabe.GeleseneBuchungsdateien = {{1, "BUCH.TXT"}, {2, "TEIL.TXT"}, {1, "FEHLT.TXT"}};
    Schicht->Meldungsantworten = {mrNo, mrYes, mrOk, mrYes, mrYes, mrOk};
    std::vector<bool> marken;
    Zeigen([&](tSperrfenster& f) {
        tCheckListBox& l = *f.BuchungsdateienListe;
        l.MarkierungVomBenutzer(0, true);  // "Nein"
        EXPECT_FALSE(l.Markiert(0));
        EXPECT_FALSE(SchreibschutzPruefen("25/BUCH.TXT"));
        l.MarkierungVomBenutzer(0, true);  // "Ja"
        EXPECT_TRUE(l.Markiert(0));
        l.MarkierungVomBenutzer(0, false);  // unlocking is refused
        EXPECT_TRUE(l.Markiert(0));
        l.ItemIndex = 1;
        l.BeiTasteNieder(VK_SPACE, 0);  // the included file, "Ja"
        l.MarkierungVomBenutzer(2, true);  // missing file, "Ja": the lock fails
        for (std::int32_t i = 0; i < l.Anzahl(); ++i) marken.push_back(l.Markiert(i));
        f.OkKnopf->BeiKlick();
    });
    EXPECT_EQ(marken, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(SchreibschutzPruefen("25/BUCH.TXT"));
    EXPECT_TRUE(SchreibschutzPruefen("25/TEIL.TXT"));
    std::vector<std::string> texte;
    for (const tMeldung& m : Schicht->Meldungen) texte.push_back(TextAusUtf8(m.Text));
    ASSERT_EQ(texte.size(), 6u);
    EXPECT_EQ(texte[0], SperrenFrage("BUCH.TXT"));
    EXPECT_EQ(texte[2], EntsperrenVerbotenText);
    EXPECT_EQ(texte[3], SperrenFrage("   TEIL.TXT"));
    EXPECT_EQ(texte[4], SperrenFrage("FEHLT.TXT"));
    EXPECT_EQ(texte[5], SperrenFehlgeschlagenText("25/FEHLT.TXT"));
}

// Escape closes the window as its "OK" does; before, the key went nowhere and the
// window could only be left by Tab and Space.
TEST_F(Sperre, EscapeSchliesstWieOk) {
    Starten();
    DateiSchreiben(Firma / "25" / "BUCH.TXT", "x\r\n");
    Eingabe.GeleseneBuchungsdateien = {{1, "BUCH.TXT"}};
    std::int32_t ergebnis = mrNone;
    tSperrfenster* fenster = nullptr;
    Zeigen([&](tSperrfenster& f) {
        fenster = &f;
        f.BeiTasteNieder(VK_ESCAPE, 0);
        ergebnis = f.ModalResult();
    });
    EXPECT_EQ(ergebnis, mrOk);
    ASSERT_NE(fenster, nullptr);
    EXPECT_FALSE(fenster->Sichtbar());
    EXPECT_FALSE(SchreibschutzPruefen("25/BUCH.TXT"));
}

// The booking files a run read are that run's year's files: after a change of year the
// window lists the new year's booking files, not the files of the year left, whose
// names it would have looked for, and locked, in the new year's directory.
TEST_F(Sperre, NachEinemJahreswechselDieDateienDesNeuenJahres) {
    fs::create_directories(Firma / "26");
    DateiSchreiben(Firma / "26" / "BUCH.TXT", "x\r\n");
    DateiSchreiben(Firma / "26" / "01.TXT", "x\r\n");
    Starten();
    // the run of 2025 read its BUCH.TXT and the month file included there
    Job(4, [] {
        Eingabe.GeleseneBuchungsdateien = {{1, "BUCH.TXT"}, {2, "01.TXT"}};
        return true;
    });
    tMenuepunkt* jahr2026 = nullptr;
    for (tMenuepunkt* u : Fenster->Menuepunkt("JahrMenue")->Unterpunkte())
        if (u->Beschriftung == "2026") jahr2026 = u;
    ASSERT_NE(jahr2026, nullptr);
    LaufFunktion = [] { return false; };
    const std::int64_t vorher = Fenster->BeendeteJobs;
    jahr2026->Klick();
    ASSERT_TRUE(NaechstesJobEndeAbwarten(vorher));
    ASSERT_EQ(Fenster->Jahre.AktJahr, 2026);
    std::string titel;
    std::vector<std::string> zeilen;
    Zeigen([&](tSperrfenster& f) {
        titel = f.Beschriftung();
        zeilen = f.BuchungsdateienListe->Eintraege;
    });
    EXPECT_EQ(titel, "Gesperrte Buchungsdateien 2026");
    EXPECT_EQ(zeilen, (std::vector<std::string>{"BUCH.TXT", "ZWEI.TXT"}));
}

TEST_F(Sperre, FensterNachAbgeschlossenerPeriodeBeimJahreswechselOderSchluss) {
    Starten();
    const struct {
        bool offen, geschlossen, fenster;
    } faelle[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const auto& f : faelle) {
        Wertbefehle.MwstUnausgeglichen = f.offen;
        Wertbefehle.MwstAusgeglichen = f.geschlossen;
        bool gezeigt = false;
        Schicht->Modalskripte.push_back([&](tFormular&) { gezeigt = true; });
        SperrenChecken();
        EXPECT_EQ(gezeigt, f.fenster) << f.offen << f.geschlossen;
        EXPECT_FALSE(Wertbefehle.MwstUnausgeglichen);
        EXPECT_FALSE(Wertbefehle.MwstAusgeglichen);
        Schicht->Modalskripte.clear();
    }
    // The close asks as well.
    Wertbefehle.MwstUnausgeglichen = Wertbefehle.MwstAusgeglichen = true;
    bool gezeigt = false;
    Schicht->Modalskripte.push_back([&](tFormular&) { gezeigt = true; });
    EXPECT_TRUE(Fenster->HauptfensterOnCloseQuery());
    EXPECT_TRUE(gezeigt);
}

TEST_F(Sperre, WaehrendEinesLaufsAbgelehnt) {
    Starten();
    std::atomic<bool> weiter{false};
    LaufFunktion = [&] {
        while (!weiter) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    };
    Fenster->Senden(Botschaft::Verarbeiten, 0);
    bool gezeigt = false;
    Schicht->Modalskripte.push_back([&](tFormular&) { gezeigt = true; });
    SperrdialogAufrufen();
    weiter = true;
    ASSERT_TRUE(JobEndeAbwarten());
    EXPECT_FALSE(gezeigt);
    ASSERT_FALSE(Schicht->Meldungen.empty());
    EXPECT_EQ(TextAusUtf8(Schicht->Meldungen.back().Text), VerarbeitungLaeuftText);
    EXPECT_EQ(Schicht->Meldungen.back().Art, tMeldungsart::mtInformation);
}

}  // namespace
}  // namespace km
