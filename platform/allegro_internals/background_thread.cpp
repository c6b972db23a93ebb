// The background thread in the library's place. Read against Allegro 4.4.3:
// src/unix/uthreads.c (_bg_man_pthreads, the manager this one stands in for:
// its handlers, their calls every 10 ms, the catching up, the lock that holds
// them off) and src/x/xsystem.c (which starts the manager in allegro_init).
#include "platform/background_thread.h"

#include "platform/allegro_internals/release.h"
#include "platform/speedups.h"

#if KESTRIX_ALLEGRO_INTERNALS && KESTRIX_SPEEDUPS

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>

#include "platform/allegro_base.h"
#include <allegro/platform/aintunix.h>

namespace {

const int max_funcs = 16;
const long period_ns = 10 * 1000 * 1000;
// As the library's thread: once behind by more than this, it catches up
// with one round at most.
const long most_behind_ns = 18 * 1000 * 1000;

bg_func funcs[max_funcs];
int max_func = 0;  // highest used entry plus one

pthread_t thread;
bool thread_running = false;
std::atomic<bool> thread_alive{false};
pthread_mutex_t cli_mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t cli_cond = PTHREAD_COND_INITIALIZER;
int cli_count = 0;

long long now_ns()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

void sleep_until(long long ns)
{
    timespec t{(time_t)(ns / 1000000000LL), (long)(ns % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
    }
}

void* thread_main(void*)
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    long long due = now_ns() + period_ns;
    while (thread_alive.load()) {
        sleep_until(due);
        const long long now = now_ns();
        if (now - due > most_behind_ns) due = now - most_behind_ns;
        due += period_ns;
        pthread_mutex_lock(&cli_mutex);
        // Not while the handlers are held off.
        while (cli_count > 0) pthread_cond_wait(&cli_cond, &cli_mutex);
        for (int n = 0; n < max_func; n++)
            if (funcs[n]) funcs[n](1);
        pthread_mutex_unlock(&cli_mutex);
    }
    return nullptr;
}

void enable_interrupts()
{
    pthread_mutex_lock(&cli_mutex);
    if (--cli_count == 0) pthread_cond_signal(&cli_cond);
    pthread_mutex_unlock(&cli_mutex);
}

void disable_interrupts()
{
    pthread_mutex_lock(&cli_mutex);
    cli_count++;
    pthread_mutex_unlock(&cli_mutex);
}

int interrupts_disabled()
{
    return cli_count;
}

int start()
{
    for (bg_func& f : funcs) f = nullptr;
    max_func = 0;
    cli_count = 0;
    thread_alive = true;
    if (pthread_create(&thread, nullptr, thread_main, nullptr) != 0) {
        thread_alive = false;
        return -1;
    }
    thread_running = true;
    return 0;
}

void stop()
{
    if (!thread_running) return;
    thread_alive = false;
    pthread_join(thread, nullptr);
    thread_running = false;
}

int register_func(bg_func f)
{
    disable_interrupts();
    int i = 0;
    while (i < max_funcs && funcs[i]) i++;
    int r = -1;
    if (i < max_funcs) {
        funcs[i] = f;
        if (i == max_func) max_func++;
        r = 0;
    }
    enable_interrupts();
    return r;
}

int really_unregister(bg_func f)
{
    int i = 0;
    while (i < max_func && funcs[i] != f) i++;
    if (i == max_func) return -1;
    funcs[i] = nullptr;
    if (i + 1 == max_func) {
        do {
            max_func--;
        } while (max_func > 0 && !funcs[max_func - 1]);
    }
    return 0;
}

// A handler may end the program (the library's own close button does):
// the shutdown then unregisters the handlers from inside this thread, which
// already holds the lock.
int unregister_func(bg_func f)
{
    if (thread_running && pthread_equal(pthread_self(), thread)) return really_unregister(f);
    disable_interrupts();
    const int r = really_unregister(f);
    enable_interrupts();
    return r;
}

}  // namespace

void plat_install_background_thread()
{
    // The first use of the internals, so a mismatch is told at the start.
    if (!internal_speedups_on()) return;
    _bg_man_pthreads.multi_threaded = 1;
    _bg_man_pthreads.init = start;
    _bg_man_pthreads.exit = stop;
    _bg_man_pthreads.register_func = register_func;
    _bg_man_pthreads.unregister_func = unregister_func;
    _bg_man_pthreads.enable_interrupts = enable_interrupts;
    _bg_man_pthreads.disable_interrupts = disable_interrupts;
    _bg_man_pthreads.interrupts_disabled = interrupts_disabled;
}

#else

void plat_install_background_thread()
{
    allegro_internals_usable();
}

#endif
