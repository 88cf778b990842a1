// Waits until the calling thread is the process's only one. Qt starts its threads
// (the global thread pool's among them) detached: QThread::wait returns when the
// thread's work has finished, while the system thread may still be on its way out.
// LeakSanitizer stops every thread of the process at exit; a thread that vanishes
// under its tracer can crash the check, on a loaded machine now and then. A test
// main therefore waits for those threads after its application object is gone.
// ThreadSanitizer's run-time keeps a thread of its own from the process's first
// thread start to its end; it belongs to no test and is never waited for.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace km::test {

// The names of the process's other threads (from /proc/self/task) that still run
// after `hoechstens`; empty once the caller is the only thread besides the run-time's.
std::vector<std::string> AufAndereThreadsWarten(std::chrono::milliseconds hoechstens);

// The number of the process's threads, the caller's included and the run-time's not.
std::size_t ThreadAnzahl();

}  // namespace km::test
