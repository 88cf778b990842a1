#include "support/thread_exit.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace km::test {

namespace {

// The other threads' names, each with its system thread number.
std::vector<std::string> AndereThreads() {
    std::vector<std::string> namen;
    const std::string selbst = std::to_string(::syscall(SYS_gettid));
    std::error_code f;
    for (std::filesystem::directory_iterator it("/proc/self/task", f), ende; !f && it != ende; it.increment(f)) {
        const std::string nummer = it->path().filename().string();
        if (nummer == selbst) continue;
        std::string name;
        std::ifstream comm(it->path() / "comm");
        std::getline(comm, name);
        // A thread that ended between the listing and the read has no name left: it is gone.
        if (!comm) continue;
        namen.push_back(nummer + " " + name);
    }
    return namen;
}

}  // namespace

std::vector<std::string> AufAndereThreadsWarten(std::chrono::milliseconds hoechstens) {
    const auto ende = std::chrono::steady_clock::now() + hoechstens;
    while (true) {
        std::vector<std::string> namen = AndereThreads();
        if (namen.empty() || std::chrono::steady_clock::now() >= ende) return namen;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace km::test
