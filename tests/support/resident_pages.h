// How much of a stretch of memory lies in memory now (mincore): for tests of memory
// that is touched ahead, or not touched before it is needed.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace km {

// How many of the small pages that [p, p + n) lies on are in memory.
inline std::size_t SeitenImSpeicher(const void* p, std::size_t n) {
    const auto seite = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto anfang = reinterpret_cast<std::uintptr_t>(p) / seite * seite;
    const auto ende = (reinterpret_cast<std::uintptr_t>(p) + n + seite - 1) / seite * seite;
    std::vector<unsigned char> da((ende - anfang) / seite);
    if (::mincore(reinterpret_cast<void*>(anfang), ende - anfang, da.data()) != 0) {
        ADD_FAILURE() << "mincore failed";
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(da.begin(), da.end(), [](unsigned char c) { return c & 1; }));
}

}  // namespace km
