#include "platform/quit_request.h"

#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/allegro_base.h"
#include "platform/system.h"

namespace {

// Set from a signal handler and from the library's event thread.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "written by a signal handler");

bool watching = false;
void (*quit_action)() = nullptr;
bool acted = false;

void note_signal(int)
{
    requested.store(true);
}

void note_close_button()
{
    requested.store(true);
}

void install_handlers()
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = note_signal;
    sigemptyset(&sa.sa_mask);
    // Restarted, so that a request never breaks off a read or a write (the
    // level bank may be being saved).
    sa.sa_flags = SA_RESTART;
    const int signals[] = {SIGTERM, SIGHUP, SIGINT};
    for (int sig : signals) sigaction(sig, &sa, nullptr);
    if (plat_library_running()) set_close_button_callback(note_close_button);
}

}  // namespace

void plat_watch_quit_requests()
{
    watching = true;
    install_handlers();
}

void plat_rewatch_quit_requests()
{
    if (watching) install_handlers();
}

bool plat_quit_requested()
{
    return requested.load();
}

void plat_set_quit_action(void (*action)())
{
    quit_action = action;
}

void plat_act_on_quit_request()
{
    // Once: the action ends the program, and its exit hooks may wait too.
    if (acted || !quit_action || !requested.load()) return;
    acted = true;
    quit_action();
}
