// Sleeping until a counter moves on: the sleeper returns once the counter
// has been bumped, and sleeps through the wait instead of waking again and
// again to look.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <time.h>

#include <thread>

#include "platform/tick_wait.h"

namespace {

volatile int counter = 0;

void bump()
{
    counter = counter + 1;
    plat_wake_tick_sleepers(&counter);
}

long this_threads_sleeps()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

void pause_ms(long ms)
{
    timespec t{0, ms * 1000 * 1000};
    nanosleep(&t, nullptr);
}

TEST(TickWait, ACounterAlreadyMovedOnReturnsAtOnce)
{
    const int seen = counter;
    bump();
    const long before = this_threads_sleeps();
    plat_sleep_while_unchanged(&counter, seen);
    EXPECT_EQ(this_threads_sleeps(), before);
}

TEST(TickWait, OneSleepUntilTheBump)
{
    // The bump comes long after the sleep began, in 40 ms: a sleeper that
    // polled every millisecond would sleep forty times.
    const int seen = counter;
    std::thread bumper([] {
        pause_ms(40);
        bump();
    });
    const long before = this_threads_sleeps();
    plat_sleep_while_unchanged(&counter, seen);
    const long sleeps = this_threads_sleeps() - before;
    bumper.join();
    EXPECT_NE(counter, seen);
    EXPECT_GE(sleeps, 1);
    EXPECT_LE(sleeps, 2);
}

}  // namespace
