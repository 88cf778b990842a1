// The test mains wait for threads that leave on their own (Qt's detached ones) before
// the leak check at exit stops every thread; a sanitizer's own thread is none of them.
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>

#include "support/thread_exit.h"

namespace km {
namespace {

std::atomic<bool> Loslassen{false};

void* LangsamEnden(void*) {
    ::usleep(300 * 1000);
    return nullptr;
}

void* BisLoslassen(void*) {
    ::pthread_setname_np(::pthread_self(), "km_bleibt");
    while (!Loslassen) ::usleep(1000);
    return nullptr;
}

void Losgeloest(void* (*f)(void*)) {
    pthread_t t{};
    pthread_attr_t a;
    ::pthread_attr_init(&a);
    ::pthread_attr_setdetachstate(&a, PTHREAD_CREATE_DETACHED);
    ASSERT_EQ(::pthread_create(&t, &a, f, nullptr), 0);
    ::pthread_attr_destroy(&a);
}

TEST(ThreadEnde, WartetBisEinLosgeloesterThreadVerschwundenIst) {
    ASSERT_EQ(test::ThreadAnzahl(), 1U);
    Losgeloest(LangsamEnden);
    ASSERT_EQ(test::ThreadAnzahl(), 2U);
    EXPECT_TRUE(test::AufAndereThreadsWarten(std::chrono::seconds(30)).empty());
    EXPECT_EQ(test::ThreadAnzahl(), 1U);
}

TEST(ThreadEnde, NenntDenThreadDerNachDerFristNochLaeuft) {
    Loslassen = false;
    Losgeloest(BisLoslassen);
    // the name is set by the thread itself: wait until it stands
    std::vector<std::string> noch;
    for (int i = 0; i < 2000; ++i) {
        noch = test::AufAndereThreadsWarten(std::chrono::milliseconds(0));
        if (std::any_of(noch.begin(), noch.end(), [](const std::string& s) { return s.ends_with(" km_bleibt"); }))
            break;
        ::usleep(1000);
    }
    noch = test::AufAndereThreadsWarten(std::chrono::milliseconds(50));
    ASSERT_EQ(noch.size(), 1U);
    EXPECT_TRUE(noch[0].ends_with(" km_bleibt")) << noch[0];
    Loslassen = true;
    EXPECT_TRUE(test::AufAndereThreadsWarten(std::chrono::seconds(30)).empty());
}

}  // namespace
}  // namespace km
