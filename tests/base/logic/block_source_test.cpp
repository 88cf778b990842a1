#include "base/logic/block_source.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/logic/block_list.h"
#include "base/logic/huge_pages.h"
#include "base/logic/position_arena.h"
#include "base/logic/thread_policy.h"
#include "support/resident_pages.h"

namespace km {
namespace {

// as large as a record of the booking store, so that its blocks are those of the arena
struct tSatz {
    std::int64_t Wert = 7;
    std::int64_t Nummer = 0;
    std::uint64_t Stelle = 0;
    const tSatz* Selbst = nullptr;
};
static_assert(tBlockliste<tSatz>::Blockbytes == tStellenarena::Blockgroesse);

// Two lists and an arena grow side by side from one source, over several large pages:
// no list writes into a block another one took, every record and text reads back as
// it was stored, and records keep their places. After the source is cleared the lists
// start over from it. The same whether the source gets its pieces ahead or not.
class BlockquelleArt : public ::testing::TestWithParam<bool> {};

TEST_P(BlockquelleArt, GemeinsamGefuellteListenBleibenGetrennt) {
    tBlockquelle quelle(tStellenarena::Blockgroesse, GetParam());
    tBlockliste<tSatz> a(quelle), b(quelle);
    tStellenarena texte(quelle);
    const std::size_t n = 3 * GrosseSeite / sizeof(tSatz) + 17;
    std::vector<std::string> abgelegt;
    const auto text = [](std::size_t i) { return std::string(1 + i % 40, static_cast<char>('a' + i % 26)) + std::to_string(i); };
    for (std::size_t i = 0; i < n; ++i) {
        // the lists grow at different speeds, so that their blocks interleave unevenly
        tBlockliste<tSatz>& liste = i % 3 == 0 ? b : a;
        tSatz& s = liste.emplace_back();
        ASSERT_EQ(s.Wert, 7) << i;
        const std::string t = text(i);
        s = {static_cast<std::int64_t>(i), static_cast<std::int64_t>(liste.size() - 1), texte.Ablegen(t, ""), &s};
    }
    ASSERT_EQ(a.size() + b.size(), n);
    for (const tBlockliste<tSatz>* liste : {&a, &b}) {
        for (std::size_t j = 0; j < liste->size(); ++j) {
            const tSatz& s = (*liste)[j];
            ASSERT_EQ(s.Nummer, static_cast<std::int64_t>(j));
            ASSERT_EQ(s.Selbst, &s);
            ASSERT_EQ((s.Wert % 3 == 0) ? &b : &a, liste);
            const std::string t = text(static_cast<std::size_t>(s.Wert));
            ASSERT_EQ(std::string(texte.Zeiger(s.Stelle), t.size()), t) << s.Wert;
        }
    }
    a.clear();
    b.clear();
    texte.clear();
    quelle.clear();
    tSatz& neu = a.emplace_back();
    EXPECT_EQ(neu.Wert, 7);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(texte.Ablegen("x", "y"), 0u);
    EXPECT_EQ(std::string(texte.Zeiger(0), 2), "xy");
}

// the same with pieces got ahead on another thread
INSTANTIATE_TEST_SUITE_P(Blockquelle, BlockquelleArt, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Voraus" : "Ohne"; });

// What lies behind the last record of each list, the last text and in the rest of the
// last large page goes back to the system (as a rerun does after the previous
// journal): every record and text stored before reads back as it was, and the lists
// and the arena go on growing into the memory given back and beyond it. The lists
// end at different places of their blocks, one of them at a block's end, and the
// rest of the source is part of a large page.
TEST(Blockquelle, ZurueckgegebenerRestLaesstGespeichertesStehen) {
    tBlockquelle quelle(tStellenarena::Blockgroesse);
    tBlockliste<tSatz> a(quelle), b(quelle), c(quelle);
    tStellenarena texte(quelle);
    const auto text = [](std::size_t i) { return std::string(1 + i % 37, static_cast<char>('a' + i % 26)) + std::to_string(i); };
    std::vector<std::string> abgelegt;
    const auto fuellen = [&](tBlockliste<tSatz>& liste, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t nr = abgelegt.size();
            abgelegt.push_back(text(nr));
            tSatz& s = liste.emplace_back();
            ASSERT_EQ(s.Wert, 7) << nr;
            s = {static_cast<std::int64_t>(nr), static_cast<std::int64_t>(liste.size() - 1),
                 texte.Ablegen(abgelegt.back(), ""), &s};
        }
    };
    const auto pruefen = [&] {
        std::size_t gesehen = 0;
        for (const tBlockliste<tSatz>* liste : {&a, &b, &c}) {
            for (std::size_t j = 0; j < liste->size(); ++j, ++gesehen) {
                const tSatz& s = (*liste)[j];
                ASSERT_EQ(s.Nummer, static_cast<std::int64_t>(j));
                ASSERT_EQ(s.Selbst, &s);
                const std::string& t = abgelegt[static_cast<std::size_t>(s.Wert)];
                ASSERT_EQ(std::string(texte.Zeiger(s.Stelle), t.size()), t) << s.Wert;
            }
        }
        ASSERT_EQ(gesehen, abgelegt.size());
    };
    const std::size_t block = tBlockliste<tSatz>::Blocklaenge;
    fuellen(a, 3 * block + 5);  // one record into its last block
    fuellen(b, 2 * block);      // its last block full
    fuellen(c, block - 3);      // all but three records of its block
    pruefen();
    a.UngenutztesZurueckgeben();
    b.UngenutztesZurueckgeben();
    c.UngenutztesZurueckgeben();
    texte.UngenutztesZurueckgeben();
    quelle.RestZurueckgeben();
    pruefen();
    // into what went back, and on into new blocks and a new large page
    fuellen(a, block);
    fuellen(b, 7);
    fuellen(c, GrosseSeite / sizeof(tSatz) + 11);
    pruefen();
    // given back twice in a row, and with nothing behind the last record
    c.UngenutztesZurueckgeben();
    c.UngenutztesZurueckgeben();
    texte.UngenutztesZurueckgeben();
    quelle.RestZurueckgeben();
    quelle.RestZurueckgeben();
    pruefen();
    fuellen(b, block);
    pruefen();
    a.clear();
    b.clear();
    c.clear();
    texte.clear();
    quelle.clear();
}

// A source that gets its pieces ahead hands out the next large page already in memory
// (its first touch, which the kernel pays with clearing the page, was made on another
// thread); one without gets a page the system has not given yet, and so does one that
// would get it ahead where the thread policy allows no thread beside the processing
// thread (KM_THREADS=1). A piece got ahead and not taken goes back with clear() and
// with RestZurueckgeben, and the source goes on from there.
TEST(Blockquelle, VorausGeholteSeiteIstBeimHolenSchonDa) {
    const std::size_t bloecke = GrosseSeite / tStellenarena::Blockgroesse;
    struct tFall {
        bool Voraus;
        unsigned Prozessoren;
    };
    for (const tFall fall : {tFall{false, 4}, tFall{true, 4}, tFall{true, 1}}) {
        const bool voraus = fall.Voraus && fall.Prozessoren > 1;
        SCOPED_TRACE(std::string(fall.Voraus ? "voraus" : "ohne") + ", " + std::to_string(fall.Prozessoren));
        NutzbareProzessorenFestlegen(fall.Prozessoren);
        // no large page kept from before: the next one comes fresh from the system
        BlockvorratLeeren();
        tBlockquelle quelle(tStellenarena::Blockgroesse, fall.Voraus);
        quelle.Holen();  // the first piece: one block
        // the first large page, filled up to its last block
        for (std::size_t i = 0; i + 1 < bloecke; ++i) std::fill_n(quelle.Holen(), 16, char(1));
        const char* letzter = quelle.Holen();
        // the next piece: Holen waits for the one under way, if any
        const char* neu = quelle.Holen();
        ASSERT_NE(neu, letzter + tStellenarena::Blockgroesse) << "a new piece begins";
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(neu) % GrosseSeite, 0u);
        const std::size_t da = SeitenImSpeicher(neu, GrosseSeite);
        if (voraus)
            EXPECT_EQ(da, GrosseSeite / 4096);
        else
            EXPECT_EQ(da, 0u);
        // on into the last quarter again: a piece is got ahead, then given back
        for (std::size_t i = 0; i + 2 < bloecke; ++i) std::fill_n(quelle.Holen(), 16, char(2));
        quelle.RestZurueckgeben();
        for (std::size_t i = 0; i < 2 * bloecke; ++i) std::fill_n(quelle.Holen(), 16, char(3));
        quelle.clear();
        std::fill_n(quelle.Holen(), 16, char(4));
    }
    NutzbareProzessorenFestlegen(0);
    BlockvorratLeeren();
}

// A list or arena on a source of another block size would lay its records across the
// blocks' ends.
TEST(Blockquelle, FremdeBlockgroesseWirdAbgewiesen) {
    tBlockquelle klein(tStellenarena::Blockgroesse / 2);
    EXPECT_THROW(tBlockliste<tSatz>{klein}, std::logic_error);
    EXPECT_THROW(tStellenarena{klein}, std::logic_error);
    EXPECT_THROW(tBlockquelle(0), std::logic_error);
    EXPECT_THROW(tBlockquelle(100), std::logic_error);
}

}  // namespace
}  // namespace km
