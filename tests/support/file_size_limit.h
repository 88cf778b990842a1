// Simulates a full disk for the lifetime of the object: files this process writes may
// grow to the given size only, and a write beyond it fails instead of raising SIGXFSZ.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace km::test {

class DateigroessenGrenze {
public:
    explicit DateigroessenGrenze(std::size_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &alt_);
        alterHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit eng = alt_;
        eng.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &eng);
    }
    ~DateigroessenGrenze() {
        ::setrlimit(RLIMIT_FSIZE, &alt_);
        std::signal(SIGXFSZ, alterHandler_);
    }
    DateigroessenGrenze(const DateigroessenGrenze&) = delete;
    DateigroessenGrenze& operator=(const DateigroessenGrenze&) = delete;

private:
    rlimit alt_{};
    void (*alterHandler_)(int) = nullptr;
};

}  // namespace km::test
