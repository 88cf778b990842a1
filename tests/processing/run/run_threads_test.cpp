// Whole runs of the sample firm under the thread policy: with KM_THREADS=1 and with an
// affinity mask of one processor no helper thread starts, and every output is that of
// the run with all its helpers; a failing allocation on an account-sheet worker stops
// the run with the message of a run out of memory.
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <map>
#include <new>
#include <string>

#include "accounts/chart/string_lists.h"
#include "accounts/year/periods.h"
#include "base/logic/thread_policy.h"
#include "base/text/cp1252_literal.h"
#include "processing/run/run_driver.h"
#include "processing/script/script_lines.h"
#include "processing/sheets/sheet_workers.h"
#include "support/sample_firm.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// What a run leaves: every file of the year directory but the logging folder, and the
// screen's lines.
struct tLaufergebnis {
    bool Ok = false;
    std::map<std::string, std::string> Dateien;
    std::string Schirm;
    std::array<int, static_cast<std::size_t>(tFadenart::Anzahl)> Faeden{};
    std::array<int, static_cast<std::size_t>(tFadenart::Anzahl)> Gestartet{};
};

class LaufMitThreads : public test::Beispielfirma {
protected:
    void SetUp() override {
        Beispielfirma::SetUp();
        Zeitraeume.Jahresbasis = 0;  // the run asks the front end for it
        gesichert_ = Vorlaufeinstellung;
    }
    void TearDown() override {
        Vorlaufeinstellung = gesichert_;
        ::unsetenv("KM_THREADS");
        NutzbareProzessorenFestlegen(0);
        Beispielfirma::TearDown();
    }

    // The sample firm as it is shipped, run with the scripts that write account sheets,
    // balances and VAT returns.
    tLaufergebnis Lauf() {
        fs::current_path(Firma.parent_path());
        fs::remove_all(Firma);
        fs::copy(fs::path(KM_BEISPIELE) / "hinz-kunz", Firma, fs::copy_options::recursive);
        fs::current_path(Firma / "25");
        Schirm.Zeilen.clear();
        Schirm.Fundstellen.clear();
        Skriptzeilen.Skriptdateiliste.clear();
        for (const char* s : {"KONTEN.SKT", "BILANZ.SKT", "GUV.SKT", "UST-MONAT.SKT"})
            StringListeAnhaengen(Skriptzeilen.Skriptdateiliste, s);
        Verarbeitung.DatenNeuLaden = true;
        Verarbeitung.MitSkripten = true;
        FadenHoechststaendeZuruecksetzen();
        tLaufergebnis e;
        e.Ok = Verarbeiten();
        for (std::size_t i = 0; i < e.Faeden.size(); ++i) {
            e.Faeden[i] = FadenHoechststand(static_cast<tFadenart>(i));
            e.Gestartet[i] = FadenGestartet(static_cast<tFadenart>(i));
        }
        for (const auto& d : fs::recursive_directory_iterator(Firma / "25")) {
            const std::string name = fs::relative(d.path(), Firma / "25").string();
            if (name.starts_with("Protok") || !d.is_regular_file()) continue;
            e.Dateien[name] = DateiLesen(d.path());
        }
        e.Schirm = Schirm.AlsText();
        return e;
    }

  private:
    tVorlaufeinstellung gesichert_;
};

int Faeden(const tLaufergebnis& e, tFadenart art) { return e.Faeden[static_cast<std::size_t>(art)]; }

TEST_F(LaufMitThreads, EinProzessorOderKmThreadsEinsStartetKeinenHelferUndAllesBleibtGleich) {
    NutzbareProzessorenFestlegen(8);
    const tLaufergebnis viele = Lauf();
    ASSERT_TRUE(viele.Ok) << viele.Schirm;
    ASSERT_TRUE(viele.Dateien.count("Ausgabe/KONTEN.TXT")) << viele.Schirm;
    // the fixture shows what it is meant to show: the helpers run on eight processors;
    // how many sheet workers overlap depends on the machine's load, how many begin does not
    EXPECT_GT(Faeden(viele, tFadenart::Zeilenleser), 0);
    EXPECT_GT(viele.Gestartet[static_cast<std::size_t>(tFadenart::Blattarbeiter)], 1);
    EXPECT_GT(Faeden(viele, tFadenart::Nebenarbeit), 0);

    // KM_THREADS=1, read from the environment as at the program's start
    ::setenv("KM_THREADS", "1", 1);
    NutzbareProzessorenErmitteln();
    EXPECT_EQ(NutzbareProzessoren(), 1u);
    const tLaufergebnis eins = Lauf();
    ::unsetenv("KM_THREADS");

    // an affinity mask of one processor (this thread's, which the run's threads inherit)
    cpu_set_t vorher;
    ASSERT_EQ(::sched_getaffinity(0, sizeof vorher, &vorher), 0);
    int erste = 0;
    while (erste < CPU_SETSIZE && !CPU_ISSET(erste, &vorher)) ++erste;
    cpu_set_t einer;
    CPU_ZERO(&einer);
    CPU_SET(erste, &einer);
    ASSERT_EQ(::sched_setaffinity(0, sizeof einer, &einer), 0);
    NutzbareProzessorenErmitteln();
    const unsigned mitMaske = NutzbareProzessoren();
    const tLaufergebnis maske = Lauf();
    ASSERT_EQ(::sched_setaffinity(0, sizeof vorher, &vorher), 0);
    EXPECT_EQ(mitMaske, 1u);

    for (const auto* e : {&eins, &maske}) {
        const char* fall = e == &eins ? "KM_THREADS=1" : "one processor";
        EXPECT_TRUE(e->Ok) << fall << e->Schirm;
        for (std::size_t i = 0; i < e->Faeden.size(); ++i) {
            EXPECT_EQ(e->Faeden[i], 0) << fall << " kind " << i;
            EXPECT_EQ(e->Gestartet[i], 0) << fall << " kind " << i;
        }
        EXPECT_EQ(e->Schirm, viele.Schirm) << fall;
        ASSERT_EQ(e->Dateien.size(), viele.Dateien.size()) << fall;
        for (const auto& [name, inhalt] : viele.Dateien) EXPECT_EQ(e->Dateien.at(name), inhalt) << fall << " " << name;
    }
}

// An allocation that fails on a sheet worker outside the sheet it formats (the worker's
// own bookkeeping) stops every worker; the processing thread reports the run as out of
// memory and stops it, as any other thread of the run does, and the next run goes on.
TEST_F(LaufMitThreads, SpeichermangelAufEinemBlattarbeiterBeendetDenLaufMitMeldung) {
    NutzbareProzessorenFestlegen(8);
    std::atomic<int> genommen{0};
    Vorlaufeinstellung.BlattGenommen = [&genommen](std::size_t platz) {
        ++genommen;
        if (platz == 3) throw std::bad_alloc();
    };
    const tLaufergebnis fehlschlag = Lauf();
    EXPECT_GT(genommen.load(), 3);
    EXPECT_FALSE(fehlschlag.Ok);
    EXPECT_NE(fehlschlag.Schirm.find(std::string("Nicht genug Arbeitsspeicher für diesen Lauf. Abbruch."_cp)),
              std::string::npos)
        << fehlschlag.Schirm;
    // the sheets' file is not replaced, and no script after it ran
    EXPECT_EQ(fehlschlag.Dateien.count("Ausgabe/KONTEN.TXT"), 0u);
    EXPECT_EQ(fehlschlag.Dateien.count("Ausgabe/BILANZ.TXT"), 0u);

    Vorlaufeinstellung.BlattGenommen = nullptr;
    const tLaufergebnis danach = Lauf();
    EXPECT_TRUE(danach.Ok) << danach.Schirm;
    EXPECT_EQ(danach.Dateien.count("Ausgabe/KONTEN.TXT"), 1u);
}

}  // namespace
}  // namespace km
