#include "support/thread_exit.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace km::test {

namespace {

std::set<std::string> ThreadNummern() {
    std::set<std::string> nummern;
    std::error_code f;
    for (std::filesystem::directory_iterator it("/proc/self/task", f), ende; !f && it != ende; it.increment(f))
        nummern.insert(it->path().filename().string());
    return nummern;
}

// The threads the sanitizer's run-time started for itself. ThreadSanitizer starts its
// background thread at the process's first thread start: one thread started and ended
// here, before any test, brings it into being, and whatever else runs once that thread
// has left is the run-time's. Without such a run-time the set stays empty.
std::set<std::string> LaufzeitThreadsErmitteln() {
#ifndef __SANITIZE_THREAD__
    // Only ThreadSanitizer keeps a thread of its own; elsewhere every thread but the
    // main one is the program's, and the leak check at exit must not meet one leaving.
    return {};
#else
    const std::string selbst = std::to_string(::syscall(SYS_gettid));
    std::atomic<long> kurzer{0};
    std::thread([&kurzer] { kurzer = ::syscall(SYS_gettid); }).join();
    // A joined thread may stand in /proc a moment longer.
    const std::string kurz = std::to_string(kurzer.load());
    for (int i = 0; i < 2000 && ThreadNummern().contains(kurz); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::set<std::string> eigene = ThreadNummern();
    eigene.erase(selbst);
    eigene.erase(kurz);
    return eigene;
#endif
}

const std::set<std::string>& LaufzeitThreads() {
    static const std::set<std::string> eigene = LaufzeitThreadsErmitteln();
    return eigene;
}

// Taken while the program starts, before a test or Qt starts a thread of its own.
[[maybe_unused]] const bool LaufzeitThreadsBekannt = !LaufzeitThreads().empty();

// The other threads' names, each with its system thread number.
std::vector<std::string> AndereThreads() {
    std::vector<std::string> namen;
    const std::string selbst = std::to_string(::syscall(SYS_gettid));
    for (const std::string& nummer : ThreadNummern()) {
        if (nummer == selbst || LaufzeitThreads().contains(nummer)) continue;
        std::string name;
        std::ifstream comm(std::filesystem::path("/proc/self/task") / nummer / "comm");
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

std::size_t ThreadAnzahl() {
    const std::set<std::string> nummern = ThreadNummern();
    return static_cast<std::size_t>(std::count_if(nummern.begin(), nummern.end(), [](const std::string& n) {
        return !LaufzeitThreads().contains(n);
    }));
}

}  // namespace km::test
