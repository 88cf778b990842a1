// Replacing a file as a whole: the guarantees of the one unit every replacing writer
// uses, and that the settings and output writers go through it.
#include "base/files/atomic_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files/output_files.h"
#include "base/settings/ini_file.h"
#include "support/file_size_limit.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

class AtomareDateiTest : public test::FirmaTest {
  protected:
    static mode_t Rechte(const std::string& pfad) {
        struct stat st {};
        ::stat(pfad.c_str(), &st);
        return st.st_mode & 07777;
    }
    std::vector<std::string> Eintraege() const {
        std::vector<std::string> r;
        for (auto& e : std::filesystem::directory_iterator(Jahr)) r.push_back(e.path().filename().string());
        return r;
    }
};

TEST_F(AtomareDateiTest, ErsetztErstNachDemEinsetzen) {
    const std::string ziel = DateiSchreiben("ziel.txt", "alt");
    tAtomareDatei d;
    ASSERT_TRUE(d.Oeffnen(ziel));
    d.Schreiben("neu");
    // the temporary name lies beside the target and is recognised as its
    const std::string temp = d.Temp();
    EXPECT_EQ(std::filesystem::path(temp).parent_path(), Jahr);
    EXPECT_TRUE(IstTemporaereDateiVon(std::filesystem::path(temp).filename().string(), "ziel.txt"));
    EXPECT_FALSE(IstTemporaereDateiVon(std::filesystem::path(temp).filename().string(), "ziel.tx"));
    EXPECT_EQ(UebrigeTemporaereDateien(ziel), std::vector<std::string>{temp});
    ASSERT_TRUE(d.Abschliessen());
    EXPECT_EQ(DateiLesen(ziel), "alt");
    ASSERT_TRUE(d.Einsetzen());
    EXPECT_EQ(DateiLesen(ziel), "neu");
    EXPECT_TRUE(d.Temp().empty());
    EXPECT_EQ(Eintraege(), std::vector<std::string>{"ziel.txt"});
}

// A file of many megabytes is handed to the disk in parts while it is written; the
// parts must join to exactly the bytes written, and the old file stays until the
// rename. Small pieces go through the stream's buffer, large blocks past it, mixed.
TEST_F(AtomareDateiTest, GrosseDateiKommtVollstaendigAn) {
    const std::string ziel = DateiSchreiben("gross.txt", "alt");
    std::string erwartet;
    tAtomareDatei d;
    ASSERT_TRUE(d.Oeffnen(ziel));
    std::string stueck;
    for (int i = 0; erwartet.size() < (std::size_t{20} << 20); ++i) {
        const int laenge = i % 40 == 39 ? 60000 + i * 131 % 300000 : 1000 + i % 7919;
        stueck.assign(static_cast<std::size_t>(laenge), static_cast<char>('a' + i % 26));
        stueck += std::to_string(i) + "\n";
        d.Schreiben(stueck);
        erwartet += stueck;
    }
    ASSERT_TRUE(d.Abschliessen());
    EXPECT_EQ(DateiLesen(ziel), "alt");
    ASSERT_TRUE(d.Einsetzen());
    EXPECT_TRUE(DateiLesen(ziel) == erwartet);
}

// Bytes written past the stream at its end (Abgeben, FremdGeschrieben), then taken back
// (Zuruecknehmen) and cut (Kuerzen), as the journal's writers ahead of the booking files
// leave their files: the stream goes on at the cut, a cut at or past the end changes
// nothing, and the file holds exactly what stayed and what came after.
TEST_F(AtomareDateiTest, GekuerzteDateiGehtAnDerSchnittstelleWeiter) {
    const std::string ziel = ImJahr("gekuerzt.txt");
    tAtomareDatei d;
    ASSERT_TRUE(d.Oeffnen(ziel));
    d.Schreiben("Kopf\n");
    std::uint64_t stelle = 0;
    const int fd = d.Abgeben(stelle);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(stelle, 5u);
    const std::string tage = "01.01. eins\n02.01. zwei\n03.01. drei\n";
    ASSERT_TRUE(StueckSchreibenAn(fd, stelle, tage));
    d.FremdGeschrieben(tage.size(), false);
    d.Zuruecknehmen(d.Laenge());
    EXPECT_EQ(d.Laenge(), 5u + tage.size());
    d.Kuerzen(d.Laenge() + 10);
    EXPECT_EQ(d.Laenge(), 5u + tage.size());
    // the third day goes: a line of the second came late
    d.Kuerzen(5 + 24);
    EXPECT_EQ(d.Laenge(), 29u);
    d.Schreiben("02.01. spaet\n");
    d.Schreiben(std::string(70000, 'x'));
    d.Schreiben("\n03.01. drei\n");
    EXPECT_FALSE(d.Fehler());
    ASSERT_TRUE(d.Fertigstellen());
    EXPECT_EQ(DateiLesen(ziel), "Kopf\n01.01. eins\n02.01. zwei\n02.01. spaet\n" + std::string(70000, 'x') + "\n03.01. drei\n");
}

TEST_F(AtomareDateiTest, ZweiGleichzeitigHabenVerschiedeneNamen) {
    const std::string ziel = ImJahr("ziel.txt");
    tAtomareDatei a, b;
    ASSERT_TRUE(a.Oeffnen(ziel));
    ASSERT_TRUE(b.Oeffnen(ziel));
    EXPECT_NE(a.Temp(), b.Temp());
}

TEST_F(AtomareDateiTest, DescriptorWirdNichtVererbt) {
    tAtomareDatei d;
    ASSERT_TRUE(d.Oeffnen(ImJahr("ziel.txt")));
    const std::string temp = std::filesystem::canonical(d.Temp()).string();
    bool gefunden = false;
    for (auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const auto wohin = std::filesystem::read_symlink(e.path(), ec);
        if (ec || wohin.string() != temp) continue;
        gefunden = true;
        const int fd = std::stoi(e.path().filename().string());
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
    }
    EXPECT_TRUE(gefunden);
}

TEST_F(AtomareDateiTest, RechteDerAltenDateiBleiben) {
    const std::string ziel = DateiSchreiben("ziel.txt", "alt");
    ASSERT_EQ(::chmod(ziel.c_str(), 0640), 0);
    tAtomareDatei d;
    ASSERT_TRUE(d.Oeffnen(ziel));
    d.Schreiben("neu");
    ASSERT_TRUE(d.Fertigstellen());
    EXPECT_EQ(Rechte(ziel), 0640u);
    // a new file gets what the umask allows
    const mode_t maske = ::umask(027);
    tAtomareDatei n;
    ASSERT_TRUE(n.Oeffnen(ImJahr("neu.txt")));
    ASSERT_TRUE(n.Fertigstellen());
    ::umask(maske);
    EXPECT_EQ(Rechte(ImJahr("neu.txt")), static_cast<mode_t>(0666 & ~maske));
}

TEST_F(AtomareDateiTest, FehlschlagLaesstAltesUndKeinenRest) {
    const std::string ziel = DateiSchreiben("ziel.txt", "alt");
    {
        // the failure when what the buffer holds goes out at the end
        tAtomareDatei d;
        ASSERT_TRUE(d.Oeffnen(ziel));
        d.Schreiben(std::string(50000, 'x'));
        test::DateigroessenGrenze grenze(1000);
        EXPECT_FALSE(d.Fertigstellen());
        EXPECT_TRUE(d.Fehler());
    }
    {
        // and when a large block goes to the file at once
        tAtomareDatei d;
        ASSERT_TRUE(d.Oeffnen(ziel));
        d.Schreiben("klein");
        test::DateigroessenGrenze grenze(1000);
        d.Schreiben(std::string(200000, 'x'));
        EXPECT_TRUE(d.Fehler());
        EXPECT_FALSE(d.Fertigstellen());
    }
    {
        // dropped, or given up without a word: the destructor removes it
        tAtomareDatei d;
        ASSERT_TRUE(d.Oeffnen(ziel));
        d.Schreiben("halb");
    }
    EXPECT_EQ(DateiLesen(ziel), "alt");
    EXPECT_EQ(Eintraege(), std::vector<std::string>{"ziel.txt"});
    // a directory is never replaced
    std::filesystem::create_directories(Jahr / "ordner");
    tAtomareDatei o;
    EXPECT_FALSE(o.Oeffnen(ImJahr("ordner")));
}

// The settings writer and the output files replace through the unit: the old file's
// permissions stay and no temporary file is left.
TEST_F(AtomareDateiTest, EinstellungenUndAusgabedateienBehaltenRechte) {
    const std::string ini = DateiSchreiben("STANDARD.KMU", "[D]\nFirma=Alt\n");
    const std::string aus = DateiSchreiben("BERICHT.TXT", "alt\n");
    ASSERT_EQ(::chmod(ini.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(aus.c_str(), 0604), 0);
    {
        tIniDatei datei(ini);
        datei.WertSchreiben("D", "Firma", "Neu");
    }
    ASSERT_TRUE(rewritedat("BERICHT.TXT"));
    ZeileSchreiben("neu");
    AusgabedateiSchliessen();
    EXPECT_EQ(DateiLesen(ini), "[D]\nFirma=Neu\n");
    EXPECT_EQ(DateiLesen(aus), "neu\r\n");
    EXPECT_EQ(Rechte(ini), 0600u);
    EXPECT_EQ(Rechte(aus), 0604u);
    EXPECT_EQ(Eintraege().size(), 2u);
}


// A disk that fails the rename or the sync of the directory after it: the
// replacement reports failure either way, and no temporary file stays. After a failed
// rename the old file is in place; after a failed sync the new one is, but the caller
// must not take it as safe.
int UmbenennenScheitert(const char*, const char*) {
    errno = EIO;
    return -1;
}
int SyncScheitert(int) {
    errno = EIO;
    return -1;
}

TEST_F(AtomareDateiTest, ScheiternderRenameOderSyncIstEinFehlschlag) {
    struct Fall {
        const char* name;
        tDateisystemaufrufe aufrufe;
        const char* inhaltDanach;
    };
    const Fall faelle[] = {
        {"rename", {UmbenennenScheitert, nullptr}, "alt"},
        {"sync des Verzeichnisses", {nullptr, SyncScheitert}, "neu"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string ziel = DateiSchreiben("ziel.txt", "alt");
        tAtomareDatei d;
        ASSERT_TRUE(d.Oeffnen(ziel));
        d.Schreiben("neu");
        ASSERT_TRUE(d.Abschliessen());
        Dateisystemaufrufe = f.aufrufe;
        EXPECT_FALSE(d.Einsetzen());
        AtomareDateienInitialisieren();
        EXPECT_TRUE(d.Fehler());
        EXPECT_TRUE(d.Temp().empty());
        EXPECT_EQ(DateiLesen(ziel), f.inhaltDanach);
        EXPECT_EQ(Eintraege(), std::vector<std::string>{"ziel.txt"});
    }
}

// An output file whose directory cannot be synced after the rename fails the run
// like a failed write, and the message names the file.
TEST_F(AtomareDateiTest, AusgabedateiMitScheiterndemSyncWirdGemeldet) {
    ASSERT_TRUE(rewritedat("BERICHT.TXT"));
    ZeileSchreiben("neu");
    Dateisystemaufrufe.VerzeichnisSync = SyncScheitert;
    AusgabedateiSchliessen();
    AtomareDateienInitialisieren();
    EXPECT_FALSE(Schirm.VerarbeitungOk);
    EXPECT_TRUE(Schirm.Enthaelt("Ausgabedatei konnte nicht geschlossen werden: ")) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.Enthaelt("BERICHT.TXT")) << Schirm.AlsText();
    EXPECT_TRUE(Schirm.AngezeigteDateien.empty());
}

// Only what the unit itself makes counts as its temporary file: six letters or digits
// after ".~", a regular file. A user's file of a similar name, a directory or a link
// named like one is never found (a clean-up would remove what it finds).
TEST_F(AtomareDateiTest, NurEigeneTemporaereDateienWerdenGefunden) {
    struct Fall {
        const char* eintrag;
        bool temporaer;
    };
    const Fall namen[] = {
        {".SALDEN.TXT.~aZ09xy", true},  {".SALDEN.TXT.~abc12", false}, {".SALDEN.TXT.~abc1234", false},
        {".SALDEN.TXT.~ab-12c", false}, {".SALDEN.TXT.~ab 12c", false}, {"SALDEN.TXT.~abc123", false},
        {".SALDEN.TXT~abc123", false},  {"..~abc123", false},
    };
    for (const Fall& f : namen) {
        SCOPED_TRACE(f.eintrag);
        EXPECT_EQ(IstTemporaereDateiVon(f.eintrag, "SALDEN.TXT"), f.temporaer);
        DateiSchreiben(f.eintrag, "x");
    }
    std::filesystem::create_directory(Jahr / ".ORDNER.~abc123");
    std::filesystem::create_symlink(Jahr / ".SALDEN.TXT.~aZ09xy", Jahr / ".LINK.TXT.~abc123");
    const auto alle = [](const std::string&) { return true; };
    EXPECT_EQ(TemporaereDateienIn(Jahr.string(), alle),
              std::vector<std::string>{ImJahr(".SALDEN.TXT.~aZ09xy")});
}

// A clean-up removes a temporary file only when no writer holds it: not while it is
// written, nor between completing and renaming it (a writer in this or another
// process), but once it was handed over to a commit or its writer is gone.
TEST_F(AtomareDateiTest, TemporaereDateiBleibtSolangeIhrSchreiberSieHaelt) {
    const std::string ziel = DateiSchreiben("ziel.txt", "alt");
    tAtomareDatei d;
    ASSERT_TRUE(d.Oeffnen(ziel));
    d.Schreiben("neu");
    EXPECT_FALSE(VerlasseneTemporaereDateiEntfernen(d.Temp()));
    ASSERT_TRUE(d.Abschliessen());
    EXPECT_FALSE(VerlasseneTemporaereDateiEntfernen(d.Temp()));
    ASSERT_TRUE(d.Einsetzen());
    EXPECT_EQ(DateiLesen(ziel), "neu");

    tAtomareDatei uebergeben;
    ASSERT_TRUE(uebergeben.Oeffnen(ziel));
    ASSERT_TRUE(uebergeben.Abschliessen());
    const std::string temp = uebergeben.TempUebergeben();
    EXPECT_TRUE(VerlasseneTemporaereDateiEntfernen(temp));
    EXPECT_EQ(Eintraege(), std::vector<std::string>{"ziel.txt"});
}

// A large file that a replacement drops goes with a descriptor closed on a thread of
// its own: the descriptor must be closed (else the disk space stays taken while the
// program runs), and a FIFO or a link in the target's place must neither keep the
// rename waiting nor be followed.
TEST_F(AtomareDateiTest, ErsetzteDateiWirdLosgelassen) {
    // descriptors of this process that refer to the file with this inode
    const auto gehalten = [](const struct stat& alt) {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
            struct stat st {};
            if (::stat(e.path().c_str(), &st) == 0 && st.st_ino == alt.st_ino && st.st_dev == alt.st_dev) ++n;
        }
        return n;
    };
    const auto einsetzen = [&](const std::string& ziel) {
        tAtomareDatei d;
        EXPECT_TRUE(d.Oeffnen(ziel));
        d.Schreiben("neu");
        EXPECT_TRUE(d.Abschliessen());
        EXPECT_TRUE(d.Einsetzen());
        EXPECT_EQ(DateiLesen(ziel), "neu");
    };

    for (const std::size_t groesse : {std::size_t{100}, std::size_t{3} << 20}) {
        SCOPED_TRACE(groesse);
        const std::string ziel = DateiSchreiben("gross.txt", std::string(groesse, 'a'));
        struct stat alt {};
        ASSERT_EQ(::stat(ziel.c_str(), &alt), 0);
        einsetzen(ziel);
        for (int i = 0; i < 500 && gehalten(alt) > 0; ++i) ::usleep(10000);
        EXPECT_EQ(gehalten(alt), 0);
    }

    const std::string fifo = (Jahr / "fifo.txt").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    einsetzen(fifo);

    const std::string gross = DateiSchreiben("woanders.txt", std::string(std::size_t{3} << 20, 'b'));
    const std::string verweis = (Jahr / "verweis.txt").string();
    ASSERT_EQ(::symlink(gross.c_str(), verweis.c_str()), 0);
    einsetzen(verweis);
    EXPECT_EQ(DateiLesen(gross), std::string(std::size_t{3} << 20, 'b'));
}

}  // namespace
}  // namespace km
