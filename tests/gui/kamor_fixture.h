// kamor without a display: the start routine on the recording backend in a small firm
// of its own, the run and the converter replaced by the test, the message queue and the
// timer driven by the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "accounts/chart/chart_loader.h"
#include "base/frontend.h"
#include "base/settings/ini_file.h"
#include "base/text/code_pages.h"
#include "dialogs/command_codes.h"
#include "dialogs/user_data.h"
#include "forms/fake_backend.h"
#include "gui/main_window.h"
#include "gui/processing_thread.h"
#include "gui/start.h"
#include "support/files.h"

namespace km {

namespace fs = std::filesystem;

inline std::string DateiLesen(const fs::path& p) { return test::DateiInhalt(p); }
inline void DateiSchreiben(const fs::path& p, const std::string& inhalt) { test::DateiErsetzen(p, inhalt); }

class KamorFixture : public ::testing::Test {
  protected:
    fs::path Vorher, Wurzel, Firma, Programm;
    std::unique_ptr<tFensterschichtAttrappe> Schicht;
    tKamorHauptfenster* Fenster = nullptr;
    int Endstatus = -1;

    void SetUp() override {
        Vorher = fs::current_path();
        std::string muster = (fs::temp_directory_path() / "km_gui_XXXXXX").string();
        ASSERT_NE(mkdtemp(muster.data()), nullptr);
        Wurzel = muster;
        Firma = Wurzel / "firma";
        Programm = Wurzel / "programm";
        fs::create_directories(Firma / "25");
        fs::create_directories(Programm);
        DateiSchreiben(Firma / "STANDARD.KMU",
                       "[D]\r\nFirma=Probe GmbH\r\nSteuerberater=Kanzlei\r\n[D3]\r\nMwst_0=01.01.07;1.070;1.190;1.000;\r\n"
                       "[N]\r\nAktJahr=25\r\n"
                       "[Prog.1]\r\nBuchungsdatei_Anz=2\r\nBuchungsdatei_0=BUCH.TXT\r\nBuchungsdatei_1=ZWEI.TXT\r\n"
                       "Schemadatei_Anz=2\r\nSchemadatei_0=A.SKT\r\nSchemadatei_1=B.SKT\r\n");
        Schicht = std::make_unique<tFensterschichtAttrappe>();
        SofortBeenden = [this](int status) { Endstatus = status; };
        KonverterFunktion = [](const std::string&, const std::string&, const std::string&) { return true; };
    }

    void TearDown() override {
        if (Fenster) KamorBeenden(Fenster);
        Fenster = nullptr;
        // A user-data directory a test chose is no other test's.
        if (NutzerverzeichnisGewaehlt) {
            std::error_code f;
            fs::remove(DateinameZuUtf8(KalmorenIniName()), f);
            NutzerverzeichnisGewaehlt = false;
        }
        Schicht.reset();
        LaufFunktion = nullptr;
        KonverterFunktion = nullptr;
        SofortBeenden = nullptr;
        AbbruchGewuenscht = false;
        fs::current_path(Vorher);
        std::error_code f;
        fs::remove_all(Wurzel, f);
    }

    // The firm becomes a copy of the sample firm, renamed: the set-up that runs on
    // copies of the sample firm does not run on it.
    void MusterfirmaKopieren() {
        fs::remove_all(Firma);
        test::UmbenannteMusterfirmaKopieren(Firma);
    }

    // Starts kamor in the firm; the start-up job runs `startlauf` and is waited for.
    void Starten(std::function<bool()> startlauf = [] { return false; }) {
        LaufFunktion = std::move(startlauf);
        fs::current_path(Firma);
        tKamorStart s;
        s.Programmpfad = (Programm / "kamor").string();
        Fenster = KamorStarten(s);
        ASSERT_NE(Fenster, nullptr);
        ASSERT_TRUE(JobEndeAbwarten());
    }

    // Starts kamor with the firm directory as its program directory, as scripts/kamor.sh
    // does; with `nutzer` the user chose that user-data directory at an earlier start.
    // `startlauf` is the start-up job's run.
    void ImProgrammverzeichnisStarten(const fs::path& nutzer = {},
                                      std::function<bool()> startlauf = [] { return false; }) {
        if (!nutzer.empty()) NutzerverzeichnisVorgeben(Firma, nutzer);
        LaufFunktion = std::move(startlauf);
        fs::current_path(Firma);
        tKamorStart s;
        s.Programmpfad = (Firma / "kamor").string();
        Fenster = KamorStarten(s);
        ASSERT_NE(Fenster, nullptr);
        ASSERT_TRUE(JobEndeAbwarten());
    }
    // kalmoren.ini names `nutzer` as the user-data directory of the program directory.
    void NutzerverzeichnisVorgeben(const fs::path& programm, const fs::path& nutzer) {
        tIniDatei ini(DateinameZuUtf8(KalmorenIniName()));
        ini.WertSchreiben("Verzeichnisse", NutzerdatenSchluessel(TextAusUtf8(programm.string()) + "/"),
                          TextAusUtf8(nutzer.string()));
        NutzerverzeichnisGewaehlt = true;
    }
    bool NutzerverzeichnisGewaehlt = false;

    // `plan` becomes the chart of the firm and of the year 25, and kamor starts with a
    // start-up job that loads it.
    void MitKontenplanStarten(const std::string& plan) {
        for (const fs::path& d : {Firma, Firma / "25"}) DateiSchreiben(d / "KONTPLAN.TXT", plan);
        Starten([] {
            const bool ok = KontenLaden();
            Bildschirm->DatenGeladen();
            return ok;
        });
    }
    // A chart of two accounts with letters, a balance-sheet and an expense account.
    static constexpr const char* KleinerKontenplan =
        "***Bestandskonten Umlaufverm\xF6gen bzw. Verbindlichkeiten\r\n"
        "K 1000 Kasse (AutoGegKto)\r\n"
        "***Aufwandskonten\r\n"
        "W 4400 Wareneinkauf (v)\r\n";

    // Delivers posted messages until the condition holds; false after the time limit.
    // Waits until `bedingung` holds, delivering the posted messages in between;
    // `einzeln`: it is asked after every message, not only when none waits any more.
    bool Abwarten(const std::function<bool()>& bedingung, int ms = 20000, bool einzeln = false) {
        const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (true) {
            Schicht->NachrichtenVerarbeiten(einzeln ? 1 : SIZE_MAX);
            if (bedingung()) return true;
            if (std::chrono::steady_clock::now() > ende) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    bool JobEndeAbwarten() {
        return Abwarten([this] { return !Fenster->JobLaeuft() && !Fenster->Thread; });
    }
    // Waits for the end of a job asked for when `vorher` jobs had ended: one more has
    // ended, and the thread is gone. A short job starts and ends within one delivery of
    // the messages, so seeing it run is no sign to wait for.
    bool NaechstesJobEndeAbwarten(std::int64_t vorher, int ms = 20000) {
        return Abwarten([this, vorher] { return Fenster->BeendeteJobs > vorher; }, ms) && JobEndeAbwarten();
    }

    // Starts a job through the bus (code 4) that runs `vorher`, then holds until the test
    // sets `schritt` past 1; returns once the job holds.
    void JobHalten(std::atomic<int>& schritt, std::function<void()> vorher = [] {}) {
        LaufFunktion = [&schritt, vorher = std::move(vorher)] {
            vorher();
            schritt = 1;
            while (schritt == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        };
        Fenster->Senden(Botschaft::Verarbeiten, 0);
        ASSERT_TRUE(Abwarten([&] { return schritt == 1; }));
    }

    // Starts a job through the bus with the given run and waits for its end.
    void Job(std::int64_t code, std::function<bool()> lauf) {
        LaufFunktion = std::move(lauf);
        Fenster->Senden(code, 0);
        ASSERT_TRUE(JobEndeAbwarten());
    }

    // The memo's lines (internal text), each followed by '|'.
    static std::string Zeilen(const tProtokollmemo& m) {
        std::string t;
        for (std::int32_t i = 0; i < m.Zeilenzahl(); ++i) t += m.ZeilenText(i) + "|";
        return t;
    }
    static std::string LetzteZeile(const tProtokollmemo& m) {
        return m.Zeilenzahl() == 0 ? std::string() : m.ZeilenText(m.Zeilenzahl() - 1);
    }
};

}  // namespace km
