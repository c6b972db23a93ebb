// The background thread in the library's place: it calls every registered
// handler from its own thread, none while the handlers are held off, stops
// calling one that is unregistered (from inside a handler too), and sleeps
// once a round instead of waking again and again to look at the clock.
// Through the library's manager as Allegro 4.4.3 has it (src/unix/uthreads.c,
// _bg_man_pthreads); skipped with the speed-ups off or another release.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/background_thread.h"
#include "support/allegro_internals.h"

#if KESTRIX_ALLEGRO_INTERNALS

#include "platform/allegro_base.h"
#include <allegro/platform/aintunix.h>

namespace {

std::atomic<int> calls{0}, other_calls{0}, self_removing_calls{0};
std::atomic<long> handler_thread{0};
std::atomic<bool> called_threaded{true};

void handler(int threaded)
{
    if (!threaded) called_threaded = false;
    handler_thread = syscall(SYS_gettid);
    calls++;
}

void other_handler(int) { other_calls++; }

void self_removing_handler(int)
{
    self_removing_calls++;
    _bg_man_pthreads.unregister_func(self_removing_handler);
}

void pause_ms(long ms)
{
    timespec t{ms / 1000, (ms % 1000) * 1000 * 1000};
    nanosleep(&t, nullptr);
}

// Waits until `counter` has reached `n`, for ten seconds at most.
bool reaches(const std::atomic<int>& counter, int n)
{
    for (int i = 0; i < 10000 && counter.load() < n; i++) pause_ms(1);
    return counter.load() >= n;
}

long sleeps_of(long tid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%ld/status", tid);
    FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    char line[256];
    long n = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "voluntary_ctxt_switches:", 24) == 0) n = std::atol(line + 24);
    std::fclose(f);
    return n;
}

class BackgroundThread : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* why = speedups_off()) GTEST_SKIP() << why;
        plat_install_background_thread();
        ASSERT_EQ(_bg_man_pthreads.init(), 0);
        started = true;
    }
    void TearDown() override
    {
        if (started) _bg_man_pthreads.exit();
    }
    bool started = false;
};

TEST_F(BackgroundThread, CallsEachHandlerFromItsOwnThreadUntilUnregistered)
{
    calls = other_calls = 0;
    ASSERT_EQ(_bg_man_pthreads.register_func(handler), 0);
    ASSERT_EQ(_bg_man_pthreads.register_func(other_handler), 0);
    EXPECT_TRUE(reaches(calls, 5));
    EXPECT_TRUE(reaches(other_calls, 5));
    EXPECT_TRUE(called_threaded.load());
    EXPECT_NE(handler_thread.load(), syscall(SYS_gettid));

    EXPECT_EQ(_bg_man_pthreads.unregister_func(handler), 0);
    EXPECT_EQ(_bg_man_pthreads.unregister_func(handler), -1);
    const int after = calls.load();
    const int others = other_calls.load();
    EXPECT_TRUE(reaches(other_calls, others + 5));
    EXPECT_EQ(calls.load(), after);
    EXPECT_EQ(_bg_man_pthreads.unregister_func(other_handler), 0);
}

TEST_F(BackgroundThread, NoHandlerRunsWhileTheyAreHeldOff)
{
    calls = 0;
    ASSERT_EQ(_bg_man_pthreads.register_func(handler), 0);
    EXPECT_TRUE(reaches(calls, 1));
    _bg_man_pthreads.disable_interrupts();
    _bg_man_pthreads.disable_interrupts();
    EXPECT_EQ(_bg_man_pthreads.interrupts_disabled(), 2);
    const int held = calls.load();
    pause_ms(50);
    _bg_man_pthreads.enable_interrupts();
    pause_ms(50);
    EXPECT_EQ(calls.load(), held);
    _bg_man_pthreads.enable_interrupts();
    EXPECT_EQ(_bg_man_pthreads.interrupts_disabled(), 0);
    EXPECT_TRUE(reaches(calls, held + 3));
    _bg_man_pthreads.unregister_func(handler);
}

TEST_F(BackgroundThread, AHandlerMayUnregisterItself)
{
    self_removing_calls = calls = 0;
    ASSERT_EQ(_bg_man_pthreads.register_func(self_removing_handler), 0);
    ASSERT_EQ(_bg_man_pthreads.register_func(handler), 0);
    EXPECT_TRUE(reaches(calls, 10));
    EXPECT_EQ(self_removing_calls.load(), 1);
    _bg_man_pthreads.unregister_func(handler);
}

TEST_F(BackgroundThread, SleepsOnceARound)
{
    // The library's own thread wakes every millisecond, ten times a round.
    calls = 0;
    ASSERT_EQ(_bg_man_pthreads.register_func(handler), 0);
    ASSERT_TRUE(reaches(calls, 1));
    const long tid = handler_thread.load();
    const int c0 = calls.load();
    const long s0 = sleeps_of(tid);
    ASSERT_TRUE(reaches(calls, c0 + 20));
    const long sleeps = sleeps_of(tid) - s0;
    const int rounds = calls.load() - c0;
    EXPECT_LE(sleeps, 2 * rounds + 2) << rounds << " rounds";
    _bg_man_pthreads.unregister_func(handler);
}

}  // namespace

#endif
