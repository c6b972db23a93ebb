#include "platform/system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/allegro_base.h"

namespace {

bool early_done = false;
volatile int tick_count = 0;
bool tick_installed = false;

void tick_handler()
{
    tick_count = tick_count + 1;
}
END_OF_STATIC_FUNCTION(tick_handler)

bool env_is_one(const char* name)
{
    const char* v = std::getenv(name);
    return v && std::strcmp(v, "1") == 0;
}

}  // namespace

void plat_early_init()
{
    if (early_done) return;
    early_done = true;
    set_uformat(U_ASCII);
    install_allegro(SYSTEM_NONE, &errno, nullptr);
    set_color_depth(8);
}

void plat_allegro_init()
{
    set_uformat(U_ASCII);
    if (early_done) allegro_exit();
    if (allegro_init() != 0) {
        std::fprintf(stdout, "*** Unable to initialise Allegro: %s\n", allegro_error);
        std::fflush(stdout);
        std::exit(1);
    }
    // After an earlier install_allegro the library skips its own atexit.
    if (early_done) std::atexit(allegro_exit);
    set_color_depth(8);
}

void plat_install_timer()
{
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
    return enabled && tick_installed;
}

void plat_wait_retrace()
{
    if (!plat_retrace_wait_enabled()) return;
    int t = tick_count;
    while (tick_count == t) rest(1);
}

bool plat_library_running()
{
    return system_driver != nullptr;
}

void plat_idle()
{
    rest(1);
}

void plat_assert_fail(const char* expr, const char* file, int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed at %s line %d: %s\n", file, line, expr);
    std::fflush(stderr);
    std::abort();
}
