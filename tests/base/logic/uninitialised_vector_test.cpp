#include "base/logic/uninitialised_vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>

namespace km {
namespace {

// The vector crosses the size from which its storage lies on large pages in both
// directions: every element written survives each move between small and large
// storage, and each storage goes back the way it was taken (the sanitizer build reports
// a block freed the wrong way).
TEST(UngenullterVektor, InhaltBleibtBeimWechselZwischenKleinerUndGrosserAblage) {
    constexpr std::size_t gross = GrosseSeite / sizeof(std::int32_t) + 12345;
    tUngenullterVektor<std::int32_t> v(100);
    std::iota(v.begin(), v.end(), 0);
    v.resize(gross);
    std::iota(v.begin() + 100, v.end(), 100);
    v.resize(3 * gross);  // large to larger
    for (std::size_t i = gross; i < v.size(); ++i) v[i] = static_cast<std::int32_t>(i);
    for (std::size_t i = 0; i < v.size(); i += 997) ASSERT_EQ(v[i], static_cast<std::int32_t>(i));
    EXPECT_EQ(v.back(), static_cast<std::int32_t>(v.size() - 1));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % GrosseSeite, 0u);
    v.resize(50);
    v.shrink_to_fit();  // large back to small
    for (std::size_t i = 0; i < v.size(); ++i) ASSERT_EQ(v[i], static_cast<std::int32_t>(i));
}

// Only growth by size leaves elements as they are: a value given is written, and
// elements that are not trivial are still constructed.
TEST(UngenullterVektor, WerteUndNichtTrivialeElementeWerdenAngelegt) {
    tUngenullterVektor<std::int32_t> zahlen;
    zahlen.assign(1000, 0);
    zahlen.resize(2000, 7);
    zahlen.push_back(0);
    EXPECT_EQ(std::accumulate(zahlen.begin(), zahlen.end(), 0), 7000);
    tUngenullterVektor<std::string> texte(3);
    texte.resize(5);
    for (const std::string& t : texte) EXPECT_TRUE(t.empty());
}

}  // namespace
}  // namespace km
