// The carry-forward of one year's closing files into the next year's opening files, in a
// small firm with a loaded chart: the titles, the -ALT copies, the change-over year,
// failures that keep the old files, and files changed by hand.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/files/atomic_file.h"
#include "base/files/kept_versions.h"
#include "base/files/output_files.h"
#include "base/text/cp1252_literal.h"
#include "gui/years/carry_forward.h"
#include "processing/sheet_chart.h"

namespace km {
namespace {

namespace fs = std::filesystem;

const std::string EB = std::string("Endbestände zum 31.12.2024\r\n"_cp) + "K 1000 100,00 S\r\nB 1200 50,00 S\r\n0800 150,00 H\r\n";
const std::string AB = std::string("Anfangsbestände der Bestandskonten 2025\r\n"_cp) +
                       "K 1000 100,00 S\r\nB 1200 50,00 S\r\n0800 150,00 H\r\n";
const std::string EBLISTE = "Konto F 1400 Forderungen\r\n18.11.24     1,000        100,00   AR-1\r\n";
const std::string EBPOS = "$LAGER     10,00     0,00\r\n";

class Vortrag : public test::Blattfirma {
  protected:
    void SetUp() override {
        test::Blattfirma::SetUp();
        PlanLaden();
        // The carry-forward works from the firm directory, as the program does.
        fs::current_path(Firma);
        Ausgabe.AktJahrVerzeichnis.clear();
        fs::create_directories(Firma / "25");
        Schirm.Zeilen.clear();
    }
    void TearDown() override {
        Dateisystemaufrufe = {};
        test::Blattfirma::TearDown();
    }

    tVortrag Auftrag(bool automatisch) const {
        tVortrag a;
        a.AktJahr = 2024;
        a.Zieljahr = 2025;
        a.Quellverzeichnis = "24/";
        a.Zielverzeichnis = "25/";
        a.Listenkonten = true;
        a.Automatisch = automatisch;
        a.Ersetzen = [this](const std::string& frage) {
            Fragen.push_back(frage);
            return Antwort;
        };
        return a;
    }
    void Schliessbestaende(const std::string& eb = EB) {
        DateiSchreiben("EB.TXT", eb);
        DateiSchreiben("EBLISTE.TXT", EBLISTE);
        DateiSchreiben("EBPOS.TXT", EBPOS);
    }
    std::string Ziel(const std::string& n) const { return DateiLesen(Firma / "25" / n); }
    bool Gibt(const std::string& n) const { return fs::exists(Firma / "25" / n); }
    std::string Rot() const {
        std::string r;
        for (const auto& z : Schirm.Zeilen)
            if (z.fehler) r += z.text + (z.ganzeZeile ? "|" : "");
        return r;
    }

    mutable std::vector<std::string> Fragen;
    bool Antwort = false;
};

TEST_F(Vortrag, ClosingFilesBecomeTheOpeningFiles) {
    Schliessbestaende();
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true))) << Schirm.AlsText();
    EXPECT_EQ(Ziel("AB.TXT"), AB);
    EXPECT_EQ(Ziel("ABLISTE.TXT"), EBLISTE);
    EXPECT_EQ(Ziel("ABPOS.TXT"), EBPOS);
    EXPECT_FALSE(Gibt("AB-ALT.TXT") || Gibt("ABLISTE-ALT.TXT") || Gibt("ABPOS-ALT.TXT"));
    EXPECT_EQ(Rot(), "");
    EXPECT_NE(Schirm.AlsText().find("25/AB.TXT aktualisiert"), std::string::npos) << Schirm.AlsText();
    // A bare line end at the end of the source and a missing one give the same copy.
    std::string ohne = EB;
    ohne.resize(ohne.size() - 2);
    Schliessbestaende(ohne);
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    EXPECT_EQ(Ziel("AB.TXT"), AB);
    // Without list accounts the item list is left alone.
    fs::remove(Firma / "25" / "ABLISTE.TXT");
    tVortrag a = Auftrag(true);
    a.Listenkonten = false;
    ASSERT_TRUE(UebertragInFolgejahr(a));
    EXPECT_FALSE(Gibt("ABLISTE.TXT"));
}

TEST_F(Vortrag, OldOpeningFilesAreKeptWhenTheyDiffer) {
    Schliessbestaende();
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    // A later run writes the same balances under another comment: no AB-ALT.TXT.
    Schliessbestaende(EB + "// Stand nach dem zweiten Lauf\r\n");
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    EXPECT_EQ(Ziel("AB.TXT"), AB + "// Stand nach dem zweiten Lauf\r\n");
    EXPECT_FALSE(Gibt("AB-ALT.TXT"));
    EXPECT_EQ(Rot(), "");

    // Changed balances: the old file is kept, the changed accounts are named.
    const std::string vorher = Ziel("AB.TXT");
    DateiSchreiben("EB.TXT", std::string("Endbestände\r\n"_cp) + "K 1000 100,00 S\r\nB 1200 80,00 S\r\n0800 180,00 H\r\n");
    DateiSchreiben("EBLISTE.TXT", EBLISTE + "02.12.24     1,000         30,00   AR-2\r\n");
    DateiSchreiben("EBPOS.TXT", "$LAGER     12,00     0,00\r\n");
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true))) << Schirm.AlsText();
    EXPECT_EQ(Ziel("AB-ALT.TXT"), vorher);
    EXPECT_EQ(Ziel("ABLISTE-ALT.TXT"), EBLISTE);
    EXPECT_EQ(Ziel("ABPOS-ALT.TXT"), EBPOS);
    EXPECT_EQ(Ziel("ABPOS.TXT"), "$LAGER     12,00     0,00\r\n");
    EXPECT_EQ(Rot(), std::string("Veränderte Endbestände: "_cp) + "B 0800 |");
    // The comparison leaves the run's own opening balances as they were.
    EXPECT_DOUBLE_EQ(Konten.Anfangsbestaende[static_cast<std::size_t>(K("B"))], 0.0);
}

TEST_F(Vortrag, ChangeOverYearCopiesTheEuroClosingFiles) {
    Schliessbestaende();
    DateiSchreiben("EBU.TXT", std::string("Endbestände in Euro\r\n"_cp) + "K 1000 51,13 S\r\n0800 51,13 H\r\n");
    DateiSchreiben("EBULISTE.TXT", "Konto F 1400 Forderungen\r\n");
    tVortrag a = Auftrag(true);
    a.AktJahr = 2001;
    a.EuroUmstellung = 3;
    ASSERT_TRUE(UebertragInFolgejahr(a)) << Schirm.AlsText();
    EXPECT_EQ(Ziel("AB.TXT"), std::string("Anfangsbestände der Bestandskonten 2025\r\n"_cp) +
                                  "K 1000 51,13 S\r\n0800 51,13 H\r\n");
    EXPECT_EQ(Ziel("ABLISTE.TXT"), "Konto F 1400 Forderungen\r\n");
    EXPECT_FALSE(Gibt("ABPOS.TXT"));
}

TEST_F(Vortrag, MissingClosingBalancesFail) {
    DateiSchreiben("EBLISTE.TXT", EBLISTE);
    DateiSchreiben("../25/AB.TXT", "Anfangsbestände\r\nK 1000 1,00 S\r\n"_cp.data());
    EXPECT_FALSE(UebertragInFolgejahr(Auftrag(true)));
    EXPECT_NE(Rot().find("Datei 24/EB.TXT kann nicht gelesen werden!|"), std::string::npos) << Rot();
    EXPECT_EQ(Ziel("AB.TXT"), std::string("Anfangsbestände\r\nK 1000 1,00 S\r\n"_cp));
    EXPECT_FALSE(DateiKopieren("24/FEHLT.TXT", "25/X.TXT", false, 2025));
    EXPECT_FALSE(Gibt("X.TXT"));
}

TEST_F(Vortrag, AFailedWriteKeepsTheOldFile) {
    Schliessbestaende();
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    Schliessbestaende(std::string("Endbestände\r\n"_cp) + "K 1000 999,00 S\r\n0800 999,00 H\r\n");
    // The disk is full when the new AB.TXT is to take the old one's place.
    Dateisystemaufrufe.Umbenennen = [](const char* alt, const char* neu) {
        const std::string ziel = neu;
        if (ziel.size() >= 7 && ziel.compare(ziel.size() - 7, 7, "/AB.TXT") == 0) {
            errno = ENOSPC;
            return -1;
        }
        return std::rename(alt, neu);
    };
    EXPECT_FALSE(UebertragInFolgejahr(Auftrag(true)));
    Dateisystemaufrufe = {};
    EXPECT_EQ(Ziel("AB.TXT"), AB);
    EXPECT_NE(Rot().find("Datei 25/AB.TXT kann nicht geschrieben werden!|"), std::string::npos) << Rot();
    EXPECT_TRUE(UebrigeTemporaereDateien((Firma / "25" / "AB.TXT").string()).empty());
    // The record still knows the old file as the carry-forward's own: the next run
    // replaces it without asking.
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true))) << Schirm.AlsText();
    EXPECT_NE(Ziel("AB.TXT").find("999,00"), std::string::npos);
    EXPECT_TRUE(Fragen.empty());
}

TEST_F(Vortrag, FilesChangedByHandAreNotReplacedSilently) {
    Schliessbestaende();
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    const std::string vonHand = AB + "// von Hand: Korrektur Kasse\r\n";
    const std::string listeVonHand = EBLISTE + "// geprüft\r\n"_cp.data();
    std::ofstream(Firma / "25" / "AB.TXT", std::ios::binary) << vonHand;
    std::ofstream(Firma / "25" / "ABLISTE.TXT", std::ios::binary) << listeVonHand;
    Schliessbestaende(EB + "// zweiter Lauf\r\n");
    DateiSchreiben("EBLISTE.TXT", EBLISTE + "// zweiter Lauf\r\n");
    Schirm.Zeilen.clear();

    // The automatic carry-forward after a run keeps them and says so.
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    EXPECT_EQ(Ziel("AB.TXT"), vonHand);
    EXPECT_EQ(Ziel("ABLISTE.TXT"), listeVonHand);
    EXPECT_TRUE(Fragen.empty());
    const std::string rot = Rot();
    EXPECT_NE(rot.find("Datei 25/AB.TXT wurde von Hand ge\xE4ndert"), std::string::npos) << rot;
    EXPECT_NE(rot.find("Datei 25/ABLISTE.TXT wurde von Hand ge\xE4ndert"), std::string::npos) << rot;
    EXPECT_NE(rot.find("\"EB nach AB kopieren\""), std::string::npos) << rot;

    // The command asks; "Nein" keeps them as well.
    Antwort = false;
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(false)));
    ASSERT_EQ(Fragen.size(), 2u);
    EXPECT_NE(Fragen[0].find("25/AB.TXT"), std::string::npos);
    EXPECT_NE(Fragen[0].find("AB-ALT.TXT"), std::string::npos);
    EXPECT_EQ(Ziel("AB.TXT"), vonHand);

    // "Ja" replaces them and keeps the hand-made versions as -ALT copies, even where the
    // balances are the same.
    Antwort = true;
    Fragen.clear();
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(false)));
    EXPECT_EQ(Fragen.size(), 2u);
    EXPECT_EQ(Ziel("AB.TXT"), AB + "// zweiter Lauf\r\n");
    EXPECT_EQ(Ziel("AB-ALT.TXT"), vonHand);
    EXPECT_EQ(Ziel("ABLISTE-ALT.TXT"), listeVonHand);
    // From now on they are the carry-forward's own again.
    Fragen.clear();
    Schliessbestaende();
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    EXPECT_EQ(Ziel("AB.TXT"), AB);
    EXPECT_TRUE(Fragen.empty());
}

TEST_F(Vortrag, AnOpeningFileWrittenBeforeAnyCarryForwardCountsAsHandMade) {
    Schliessbestaende();
    const std::string eigen = std::string("Anfangsbestände, selbst erfasst\r\n"_cp) + "K 1000 7,00 S\r\n0800 7,00 H\r\n";
    std::ofstream(Firma / "25" / "AB.TXT", std::ios::binary) << eigen;
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    EXPECT_EQ(Ziel("AB.TXT"), eigen);
    // The other targets did not exist and are written.
    EXPECT_EQ(Ziel("ABPOS.TXT"), EBPOS);
    // One that happens to equal the copy is taken over as it is.
    std::ofstream(Firma / "25" / "AB.TXT", std::ios::binary) << AB;
    fs::remove(Firma / "25" / std::string(VortragsprotokollName));
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    Schliessbestaende(EB + "// neu\r\n");
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    EXPECT_EQ(Ziel("AB.TXT"), AB + "// neu\r\n");
    EXPECT_FALSE(Gibt("AB-ALT.TXT"));
}

// A hand-made version kept by "EB nach AB kopieren" survives every later carry-forward:
// the carry-forward's own earlier versions go to the next number and replace only each
// other, the log names the file that holds each, and a kept file the user edits
// becomes theirs. AB-ALT.TXT was overwritten by the next run's copy, and no file held
// the hand version any more; ABLISTE-ALT and ABPOS-ALT the same.
TEST_F(Vortrag, KeptHandVersionsAreNeverOverwritten) {
    Schliessbestaende();
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    const std::string ab = AB;
    const std::string vonHand = AB + "// von Hand\r\n";
    const std::string listeVonHand = EBLISTE + "// von Hand\r\n";
    const std::string posVonHand = EBPOS + "// von Hand\r\n";
    std::ofstream(Firma / "25" / "AB.TXT", std::ios::binary) << vonHand;
    std::ofstream(Firma / "25" / "ABLISTE.TXT", std::ios::binary) << listeVonHand;
    std::ofstream(Firma / "25" / "ABPOS.TXT", std::ios::binary) << posVonHand;
    Schliessbestaende(EB + "// zweiter Lauf\r\n");
    Antwort = true;
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(false))) << Schirm.AlsText();
    ASSERT_EQ(Fragen.size(), 3u);
    EXPECT_NE(Fragen[0].find("als AB-ALT.TXT erhalten"), std::string::npos) << Fragen[0];
    EXPECT_EQ(Ziel("AB-ALT.TXT"), vonHand);
    EXPECT_NE(Schirm.AlsText().find("Die von Hand ge\xE4nderte Fassung von 25/AB.TXT steht in 25/AB-ALT.TXT"),
              std::string::npos)
        << Schirm.AlsText();

    // Two runs with changed balances and items: each earlier copy of its own goes to -ALT2.
    const std::string ebNeu = std::string("Endbestände\r\n"_cp) + "K 1000 100,00 S\r\nB 1200 80,00 S\r\n0800 180,00 H\r\n";
    const std::string abNeu = std::string("Anfangsbestände der Bestandskonten 2025\r\n"_cp) +
                              "K 1000 100,00 S\r\nB 1200 80,00 S\r\n0800 180,00 H\r\n";
    const std::string zweiterLauf = Ziel("AB.TXT");
    Schirm.Zeilen.clear();
    DateiSchreiben("EB.TXT", ebNeu);
    DateiSchreiben("EBLISTE.TXT", EBLISTE + "02.12.24     1,000         30,00   AR-2\r\n");
    DateiSchreiben("EBPOS.TXT", "$LAGER     12,00     0,00\r\n");
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true))) << Schirm.AlsText();
    EXPECT_EQ(Ziel("AB.TXT"), abNeu);
    EXPECT_EQ(Ziel("AB-ALT.TXT"), vonHand);
    EXPECT_EQ(Ziel("ABLISTE-ALT.TXT"), listeVonHand);
    EXPECT_EQ(Ziel("ABPOS-ALT.TXT"), posVonHand);
    EXPECT_EQ(Ziel("AB-ALT2.TXT"), zweiterLauf);
    EXPECT_EQ(Ziel("ABLISTE-ALT2.TXT"), EBLISTE);
    EXPECT_EQ(Ziel("ABPOS-ALT2.TXT"), EBPOS);
    EXPECT_NE(Schirm.AlsText().find("Die bisherige Fassung von 25/AB.TXT steht in 25/AB-ALT2.TXT"),
              std::string::npos)
        << Schirm.AlsText();
    DateiSchreiben("EB.TXT", EB);
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    EXPECT_EQ(Ziel("AB.TXT"), ab);
    EXPECT_EQ(Ziel("AB-ALT.TXT"), vonHand);
    EXPECT_EQ(Ziel("AB-ALT2.TXT"), abNeu);
    EXPECT_FALSE(Gibt("AB-ALT3.TXT"));

    // A second hand version takes the place of the carry-forward's own copy, the question
    // says where; the next own copy goes behind both.
    const std::string zweiteHand = ab + "// noch einmal von Hand\r\n";
    std::ofstream(Firma / "25" / "AB.TXT", std::ios::binary) << zweiteHand;
    Fragen.clear();
    DateiSchreiben("EB.TXT", ebNeu);
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(false)));
    ASSERT_FALSE(Fragen.empty());
    EXPECT_NE(Fragen[0].find("als AB-ALT2.TXT erhalten"), std::string::npos) << Fragen[0];
    EXPECT_EQ(Ziel("AB-ALT2.TXT"), zweiteHand);
    DateiSchreiben("EB.TXT", EB);
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    EXPECT_EQ(Ziel("AB-ALT.TXT"), vonHand);
    EXPECT_EQ(Ziel("AB-ALT2.TXT"), zweiteHand);
    EXPECT_EQ(Ziel("AB-ALT3.TXT"), abNeu);

    // A kept copy the user edits is theirs from then on.
    std::ofstream(Firma / "25" / "AB-ALT3.TXT", std::ios::binary) << abNeu + "// geprüft\r\n"_cp.data();
    DateiSchreiben("EB.TXT", ebNeu);
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    EXPECT_EQ(Ziel("AB-ALT3.TXT"), abNeu + "// geprüft\r\n"_cp.data());
    EXPECT_EQ(Ziel("AB-ALT4.TXT"), ab);
}

// An AB-ALT.TXT the record does not know (kept before it, or written by the user) is
// the user's; when every kept name holds such a version the carry-forward replaces
// nothing and says why.
TEST_F(Vortrag, UnknownKeptFilesAreTheUsers) {
    Schliessbestaende();
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    std::ofstream(Firma / "25" / "AB-ALT.TXT", std::ios::binary) << "aus einer fr\xFChheren Fassung\r\n";
    const std::string ebNeu = std::string("Endbestände\r\n"_cp) + "K 1000 7,00 S\r\n0800 7,00 H\r\n";
    DateiSchreiben("EB.TXT", ebNeu);
    ASSERT_TRUE(UebertragInFolgejahr(Auftrag(true)));
    EXPECT_EQ(Ziel("AB-ALT.TXT"), "aus einer fr\xFChheren Fassung\r\n");
    EXPECT_EQ(Ziel("AB-ALT2.TXT"), AB);

    for (std::int32_t g = 2; g <= AltGenerationen; ++g)
        std::ofstream(Firma / "25" / AltName("AB.TXT", g), std::ios::binary) << "von Hand " << g << "\r\n";
    const std::string vorher = Ziel("AB.TXT");
    Schirm.Zeilen.clear();
    DateiSchreiben("EB.TXT", EB);
    EXPECT_FALSE(UebertragInFolgejahr(Auftrag(true)));
    EXPECT_EQ(Ziel("AB.TXT"), vorher);
    EXPECT_EQ(Ziel("AB-ALT99.TXT"), "von Hand 99\r\n");
    EXPECT_NE(Rot().find("Datei 25/AB.TXT wird nicht ersetzt: AB-ALT.TXT bis AB-ALT99.TXT halten schon fr\xFChere "
                         "Fassungen.|"),
              std::string::npos)
        << Rot();
    // The other targets go on.
    EXPECT_EQ(Ziel("ABPOS.TXT"), EBPOS);
}

}  // namespace
}  // namespace km
