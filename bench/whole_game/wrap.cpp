// Wrapped around the game's own functions by the linker (see
// CMakeLists.txt): the game starts with ten cars in the race, and before
// every frame the autopilot sets player 1's keys. Up to the first race
// frame each step of the start prints when it began and ended on the
// monotonic clock, so that whoever started the program can tell where the
// time went; the retrace waits are summed.
#include <time.h>

#include <cstdio>

#include "gui/prefs.h"
#include "support/autopilot.h"

namespace {

Autopilot pilot;
bool first_frame_seen = false;
long long waited_ns = 0;
int waits = 0;

long long now_ns()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

void report(const char* step, long long begin, long long end)
{
    if (first_frame_seen) return;
    std::printf("step %s %lld %lld\n", step, begin, end);
    std::fflush(stdout);
}

}  // namespace

// A step of the start: NAME its name, SYMBOL its mangled name.
#define TIMED_STEP(NAME, SYMBOL)                  \
    extern "C" void __real_##SYMBOL();            \
    extern "C" void __wrap_##SYMBOL()             \
    {                                             \
        const long long begin = now_ns();         \
        __real_##SYMBOL();                        \
        report(NAME, begin, now_ns());            \
    }

TIMED_STEP("parse_options", _Z13parse_optionsv)
TIMED_STEP("load_table_sprites", _Z18load_table_spritesv)
TIMED_STEP("load_config", _Z11load_configv)
TIMED_STEP("load_level_bank", _Z15load_level_bankv)
TIMED_STEP("blitz_init", _Z10blitz_initv)
TIMED_STEP("plat_allegro_init", _Z17plat_allegro_initv)
TIMED_STEP("plat_install_timer", _Z18plat_install_timerv)
TIMED_STEP("init_relief", _Z11init_reliefv)
TIMED_STEP("build_level", _Z11build_levelv)
TIMED_STEP("build_menus", _Z11build_menusv)
TIMED_STEP("create_race_objects", _Z19create_race_objectsv)
TIMED_STEP("load_sounds", _Z11load_soundsv)

extern "C" int __real_install_keyboard();
extern "C" int __wrap_install_keyboard()
{
    const long long begin = now_ns();
    const int r = __real_install_keyboard();
    report("install_keyboard", begin, now_ns());
    return r;
}

extern "C" int __real__Z17plat_set_gfx_modeiiiii(int card, int w, int h, int vw, int vh);
extern "C" int __wrap__Z17plat_set_gfx_modeiiiii(int card, int w, int h, int vw, int vh)
{
    const long long begin = now_ns();
    const int r = __real__Z17plat_set_gfx_modeiiiii(card, w, h, vw, vh);
    report("plat_set_gfx_mode", begin, now_ns());
    return r;
}

// Both retrace waits: the one of vsync and the menus, and the one of a
// scroll.
#define TIMED_WAIT(SYMBOL)                           \
    extern "C" void __real_##SYMBOL();               \
    extern "C" void __wrap_##SYMBOL()                \
    {                                                \
        const long long begin = now_ns();            \
        __real_##SYMBOL();                           \
        if (!first_frame_seen) {                     \
            waited_ns += now_ns() - begin;           \
            waits++;                                 \
        }                                            \
    }

TIMED_WAIT(_Z17plat_wait_retracev)
TIMED_WAIT(_Z31plat_wait_retrace_unless_waitedv)

extern "C" void __real__Z10start_gamev();
extern "C" void __wrap__Z10start_gamev()
{
    perm_number_of_cars = 10;
    const long long begin = now_ns();
    __real__Z10start_gamev();
    report("start_game", begin, now_ns());
}

extern "C" void __real__Z10race_framev();
extern "C" void __wrap__Z10race_framev()
{
    if (!first_frame_seen) {
        std::printf("retrace waits before the first race frame: %d, %lld ns\n", waits, waited_ns);
        std::printf("first race frame at %lld ns\n", now_ns());
        std::fflush(stdout);
        first_frame_seen = true;
    }
    pilot.drive();
    __real__Z10race_framev();
}
