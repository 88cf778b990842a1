// Tests of the user-data directory: the firm directory may be made the program
// directory, kalmoren.ini lives below a temporary configuration directory, and the
// directory chooser answers from the test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "base/files/input_files.h"
#include "dialogs/user_data.h"
#include "dialogs_fixture.h"

namespace km::test {

class NutzerdatenTest : public DialogeTest {
  protected:
    void SetUp() override {
        DialogeTest::SetUp();
        if (const char* alt = std::getenv("XDG_CONFIG_HOME")) altesXdg_ = alt;
        Konfiguration = Firma / "xdg";
        std::filesystem::create_directories(Konfiguration);
        ::setenv("XDG_CONFIG_HOME", Konfiguration.c_str(), 1);
        Eingabe.GrafischesProgramm = true;
        // Another directory is the program directory until a test says otherwise.
        Programmverzeichnis = (Firma / "programm").string() + "/";
        ProgrammverzeichnisLiefern = [this] { return Programmverzeichnis; };
        VerzeichnisAuswaehlen = [this](const std::string& titel, std::string& verzeichnis) {
            Auswahltitel = titel;
            Auswahlthread = std::this_thread::get_id();
            if (!Auswahl) return false;
            verzeichnis = *Auswahl;
            return true;
        };
        KalmorenIniInit();
    }
    void TearDown() override {
        KalmorenIniFreigeben();
        ProgrammverzeichnisLiefern = nullptr;
        VerzeichnisAuswaehlen = nullptr;
        Hauptformular = nullptr;
        HauptformularKompakt = false;
        Eingabe.GrafischesProgramm = false;
        if (altesXdg_)
            ::setenv("XDG_CONFIG_HOME", altesXdg_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        DialogeTest::TearDown();
    }
    // Makes the firm directory the program directory.
    void FirmaIstProgrammverzeichnis() {
        Programmverzeichnis = Firma.string() + "/";
        std::filesystem::current_path(Firma);
    }
    // Stores a user-data directory for the program directory, as an earlier choice did.
    void NutzerverzeichnisSpeichern(const std::string& verzeichnis) {
        TIniFile2& ini = *KalmorenIni();
        ini.WertSchreiben("Verzeichnisse", NutzerdatenSchluessel(Programmverzeichnis), verzeichnis);
    }

    std::filesystem::path Konfiguration;
    std::string Programmverzeichnis;
    std::optional<std::string> Auswahl;  // the chooser's answer; none: cancelled
    std::string Auswahltitel;
    std::thread::id Auswahlthread;

  private:
    std::optional<std::string> altesXdg_;
};

}  // namespace km::test
