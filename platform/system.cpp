#include "platform/system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <X11/Xlib.h>

#include "platform/allegro_base.h"
#include "platform/alsa_errors.h"
#include "platform/background_thread.h"
#include "platform/display.h"
#include "platform/quit_request.h"
#include "platform/tick_wait.h"

namespace {

bool early_done = false;
bool display_missing = false;
char display_problem[ALLEGRO_ERROR_SIZE] = "";
volatile int tick_count = 0;
bool tick_installed = false;
PlatStandIn* stand_in = nullptr;

// The tick the last plat_wait_retrace ended on, until a scroll has been
// excused by it.
bool retrace_waited = false;
bool screen_blank = false;
int retrace_waited_tick = 0;

void tick_handler()
{
    tick_count = tick_count + 1;
    plat_wake_tick_sleepers(&tick_count);
}
END_OF_STATIC_FUNCTION(tick_handler)

bool env_is_one(const char* name)
{
    const char* v = std::getenv(name);
    return v && std::strcmp(v, "1") == 0;
}

// Why the library found no X display. The library itself gives no reason,
// so the display is tried once more here: a display that opens now was
// there, and the library's own start failed on it.
void note_display_problem()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        std::snprintf(display_problem, sizeof display_problem, "Unable to open an X display: DISPLAY is not set");
        return;
    }
    Display* d = XOpenDisplay(name);
    if (!d) {
        std::snprintf(display_problem, sizeof display_problem, "Unable to open the X display \"%s\"", name);
        return;
    }
    XCloseDisplay(d);
    std::snprintf(display_problem, sizeof display_problem, "The X display \"%s\" opens, but the library could not start on it", name);
}

// The library's shutdown as an exit hook. It puts the default signal
// handlers back; ours come back after it, so that a second request during
// the remaining hooks (the level bank's save) is only noted.
void shut_down_library()
{
    allegro_exit();
    plat_rewatch_quit_requests();
}

}  // namespace

void plat_early_init()
{
    if (early_done) return;
    early_done = true;
    set_uformat(U_ASCII);
    install_allegro(SYSTEM_NONE, &errno, nullptr);
    set_color_depth(8);
    plat_quiet_alsa_errors();
}

void plat_allegro_init()
{
    set_uformat(U_ASCII);
    if (early_done) allegro_exit();
    plat_install_background_thread();
    if (allegro_init() != 0) {
        // No X display. A DOS machine always had one: the library starts
        // without it, and the first graphics mode is refused with the reason.
        display_missing = true;
        note_display_problem();
        install_allegro(SYSTEM_NONE, &errno, nullptr);
    }
    // After an earlier install_allegro the library skips its own atexit; on
    // a first start its own hook comes before this one and finds it done.
    std::atexit(shut_down_library);
    set_color_depth(8);
    plat_quiet_alsa_errors();
    plat_rewatch_quit_requests();
}

const char* plat_display_problem()
{
    return display_missing ? display_problem : nullptr;
}

int plat_start_allegro()
{
    set_uformat(U_ASCII);
    if (early_done) allegro_exit();
    plat_install_background_thread();
    if (allegro_init() != 0) {
        if (!allegro_error[0]) {
            note_display_problem();
            std::snprintf(allegro_error, ALLEGRO_ERROR_SIZE, "%s", display_problem);
        }
        return -1;
    }
    std::atexit(shut_down_library);
    set_color_depth(8);
    plat_quiet_alsa_errors();
    plat_rewatch_quit_requests();
    return 0;
}

void plat_install_timer()
{
    // The library has no timer without a display; the program ends at the
    // graphics mode anyway.
    if (display_missing) return;
    install_timer();
    if (!tick_installed) {
        LOCK_VARIABLE(tick_count);
        LOCK_FUNCTION(tick_handler);
        install_int_ex(tick_handler, BPS_TO_TIMER(70));
        tick_installed = true;
    }
}

bool plat_retrace_wait_enabled()
{
    static const bool enabled = !env_is_one("KESTRIX_NO_RETRACE_WAIT");
    return stand_in || (enabled && tick_installed);
}

namespace {

int current_tick()
{
    return stand_in ? stand_in->tick() : tick_count;
}

void pause_once()
{
    if (stand_in)
        stand_in->pause();
    else
        rest(1);
}

// The real tick wakes its waiter when it comes: one wake-up a wait.
void wait_for_next_tick()
{
    const int t = current_tick();
    if (!stand_in) {
        plat_sleep_while_unchanged(&tick_count, t);
        return;
    }
    while (current_tick() == t) pause_once();
}

}  // namespace

void plat_set_screen_blank(bool blank)
{
    screen_blank = blank;
}

void plat_wait_retrace()
{
    plat_act_on_quit_request();
    if (!plat_retrace_wait_enabled() || screen_blank) return;
    wait_for_next_tick();
    retrace_waited = true;
    retrace_waited_tick = current_tick();
}

void plat_wait_retrace_unless_waited()
{
    plat_act_on_quit_request();
    if (!plat_retrace_wait_enabled() || screen_blank) return;
    // One wait excuses one scroll: a loop that goes on scrolling in the same
    // tick must not spin through the rest of it.
    if (retrace_waited && retrace_waited_tick == current_tick()) {
        retrace_waited = false;
        return;
    }
    wait_for_next_tick();
}

void plat_set_stand_in(PlatStandIn* s)
{
    stand_in = s;
    retrace_waited = false;
}

PlatStandIn* plat_get_stand_in()
{
    return stand_in;
}

bool plat_library_running()
{
    return system_driver != nullptr;
}

void plat_idle()
{
    plat_act_on_quit_request();
    plat_mouse_poll();
    pause_once();
}

void plat_assert_fail(const char* expr, const char* file, int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed at %s line %d: %s\n", file, line, expr);
    std::fflush(stderr);
    std::abort();
}
