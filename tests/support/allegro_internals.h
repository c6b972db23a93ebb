// Why a test of what reaches into the library's internals, or of a speed-up,
// does not run here; null when it does. Such a test skips, saying why.
#ifndef KESTRIX_TESTS_ALLEGRO_INTERNALS_H
#define KESTRIX_TESTS_ALLEGRO_INTERNALS_H

#include "platform/allegro_internals/release.h"
#include "platform/speedups.h"

inline const char* internals_off()
{
    return allegro_internals_usable() ? nullptr
                                      : "the library is not Allegro " KESTRIX_ALLEGRO_RELEASE ", whose internals this needs";
}

inline const char* speedups_off()
{
    if (!plat_speedups_built()) return "the speed-ups are not built (KESTRIX_SPEEDUPS=OFF)";
    if (!plat_speedups_on()) return "the speed-ups are off (KESTRIX_NO_SPEEDUPS=1)";
    return internals_off();
}

#endif
