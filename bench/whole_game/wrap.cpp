// Wrapped around the game's own functions by the linker: the game starts
// with ten cars in the race; the first race frame prints the
// monotonic clock, so that whoever started the program can tell how long it
// took to get there; before every frame the autopilot sets player 1's keys.
#include <time.h>

#include <cstdio>

#include "gui/prefs.h"
#include "support/autopilot.h"

extern "C" void __real__Z10race_framev();
extern "C" void __real__Z10start_gamev();

namespace {

Autopilot pilot;
bool first_frame_seen = false;

}  // namespace

extern "C" void __wrap__Z10start_gamev()
{
    perm_number_of_cars = 10;
    __real__Z10start_gamev();
}

extern "C" void __wrap__Z10race_framev()
{
    if (!first_frame_seen) {
        first_frame_seen = true;
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        std::printf("first race frame at %lld ns\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
        std::fflush(stdout);
    }
    pilot.drive();
    __real__Z10race_framev();
}
