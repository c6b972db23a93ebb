// The switch for the speed-ups, read once: the build option, then the
// environment.
#include "platform/speedups.h"

#include <cstdlib>
#include <cstring>

bool plat_speedups_built()
{
    return KESTRIX_SPEEDUPS;
}

bool plat_speedups_on()
{
    static const bool on = [] {
        const char* v = std::getenv("KESTRIX_NO_SPEEDUPS");
        return KESTRIX_SPEEDUPS && !(v && std::strcmp(v, "1") == 0);
    }();
    return on;
}
