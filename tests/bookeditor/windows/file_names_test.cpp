// Booking year and template period from a file's name, for relative and full names,
// and the account lines of KTOPOS<n>.TXT.
#include "bookeditor/windows/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace km {
namespace {

// A two-digit directory directly above the file gives the year: 24 becomes 2024 and 98 becomes
// 1998. "/srv/2024" has four digits and "/srv/24/x" has a level in between, so both leave Jahr at
// 0 and the booking year falls back to the 2030 passed in.
TEST(Dateinamen, VorlagenzeitraumUndBuchungsjahr) {
    struct Fall {
        const char* name;
        bool zeitraum;
        std::int32_t jahr, erster, letzter, buchungsjahr;
    };
    // Roman numerals stand for quarters, so BUCHIV covers months 10 to 12, while BUCH3 and BUCH07
    // name a single month.
    const Fall faelle[] = {
        {"24/BUCH12.TXT", true, 2024, 12, 12, 2024},
        {"/home/firma/24/BUCH12.TXT", true, 2024, 12, 12, 2024},
        {"24/BUCHIV.TXT", true, 2024, 10, 12, 2024},
        {"/srv/f.x/24/buchiv.txt", true, 2024, 10, 12, 2024},
        {"/srv/firma/25/BUCHIII.TXT", true, 2025, 7, 9, 2025},
        {"25/BUCHII.TXT", true, 2025, 4, 6, 2025},
        {"25/BUCHI.TXT", true, 2025, 1, 3, 2025},
        {"/srv/firma/98/BUCH3.TXT", true, 1998, 3, 3, 1998},
        {"BUCH07.TXT", true, 0, 7, 7, 2030},
        {"/srv/2024/BUCH01.TXT", true, 0, 1, 1, 2030},
        {"/srv/24/x/BUCH01.TXT", true, 0, 1, 1, 2030},
        {"24/BUCH.TXT", false, 0, 0, 0, 2024},
        {"24/BUCH99.TXT", false, 0, 0, 0, 2024},
        {"24/BUCH", false, 0, 0, 0, 2024},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto z = VorlagenzeitraumErmitteln(f.name);
        ASSERT_EQ(z.has_value(), f.zeitraum);
        if (z) {
            EXPECT_EQ(z->Jahr, f.jahr);
            EXPECT_EQ(z->ErsterMonat, f.erster);
            EXPECT_EQ(z->LetzterMonat, f.letzter);
        }
        // Checked outside the if because the two functions are independent: "24/BUCH99.TXT" has no
        // valid period but still belongs to 2024.
        EXPECT_EQ(EditorBuchungsjahr(f.name, 2030), f.buchungsjahr);
    }
}

TEST(Dateinamen, VergleichUndArten) {
    // The bytes E4 and C4 are the small and capital a umlaut in code page 1252, so the comparison
    // must fold more than ASCII letters.
    EXPECT_TRUE(DateinamenGleich("/a/Buch\xE4.txt", "/A/BUCH\xC4.TXT"));
    EXPECT_FALSE(DateinamenGleich("/a/BUCH.TXT", "/a/BUCH.TXT2"));
    EXPECT_TRUE(IstJournaldatei("/x/buch1.ane"));
    EXPECT_FALSE(IstJournaldatei("/x/ane.txt"));
    EXPECT_TRUE(IstMarkupdatei("bericht.html", 14));
    EXPECT_TRUE(IstMarkupdatei("daten.XML", 11));
    EXPECT_FALSE(IstMarkupdatei("daten.XML", 2));
    // The firm directory is cut off whatever its case; a path outside it stays whole.
    EXPECT_EQ(EditorlistenZeile("/f/Firma/24/BUCH.TXT", "/f/firma"), "24/BUCH.TXT");
    EXPECT_EQ(EditorlistenZeile("/f/andere/BUCH.TXT", "/f/firma/"), "/f/andere/BUCH.TXT");
}

TEST(Dateinamen, KontopositionLiestKontoPlusEineZeile) {
    const auto pfad = std::filesystem::temp_directory_path() / ("ktopos-" + std::to_string(::getpid()) + ".txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // first read. "Kopf" takes the first line, which puts account 1 on the second.
    std::ofstream(pfad) << "Kopf\r\nA KONTEN.TXT 5\r\n1200 MIT BLANK.TXT 12\r\nC K.TXT 1x\r\nD  0\r\n";
    const auto zwei = KontopositionLesen(pfad.string(), 2);
    ASSERT_TRUE(zwei);
    // The name lies between the first blank and the last, so blanks inside it survive.
    EXPECT_EQ(zwei->Ausgabedatei, "MIT BLANK.TXT");
    EXPECT_EQ(zwei->Zeile, 12);
    EXPECT_EQ(KontopositionLesen(pfad.string(), 1)->Zeile, 5);
    EXPECT_FALSE(KontopositionLesen(pfad.string(), 3));  // unreadable line number
    EXPECT_EQ(KontopositionLesen(pfad.string(), 4)->Ausgabedatei, "");
    EXPECT_FALSE(KontopositionLesen(pfad.string(), 5));  // the file ends first
    EXPECT_FALSE(KontopositionLesen(pfad.string(), 0));
    std::filesystem::remove(pfad);
}

}  // namespace
}  // namespace km
