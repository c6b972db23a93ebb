#include "platform/tick_wait.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <climits>

namespace {

// Threads asleep on any counter; the bumping side makes no call while there
// are none.
std::atomic<int> sleepers{0};

int* as_word(volatile int* counter)
{
    return const_cast<int*>(counter);
}

}  // namespace

void plat_wake_tick_sleepers(volatile int* counter)
{
    // The bump must be seen before the count of sleepers is read, as a
    // sleeper counts itself before it reads the counter: one of the two
    // then sees the other.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (sleepers.load() > 0) syscall(SYS_futex, as_word(counter), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

void plat_sleep_while_unchanged(volatile int* counter, int seen)
{
    // The kernel compares the counter with `seen` as it puts the thread to
    // sleep, so a bump between the test here and the sleep is not missed.
    // Each sleep is bounded all the same: a counter that stops moving costs
    // a wake-up now and then, not a thread that never looks again.
    const timespec bound{1, 0};
    sleepers.fetch_add(1);
    while (*counter == seen) syscall(SYS_futex, as_word(counter), FUTEX_WAIT_PRIVATE, seen, &bound, nullptr, 0);
    sleepers.fetch_sub(1);
}
