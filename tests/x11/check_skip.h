// The X11 checks of the speed-ups do not run with the speed-ups off or
// another release of the library; the end-to-end tests report them skipped.
#ifndef KESTRIX_TESTS_X11_CHECK_SKIP_H
#define KESTRIX_TESTS_X11_CHECK_SKIP_H

#include <cstdio>

#include "../support/allegro_internals.h"

// The exit code of a check that did not run.
const int check_skipped = 77;

// Says why the check cannot run, if it cannot.
inline bool check_cannot_run()
{
    const char* why = speedups_off();
    if (why) std::printf("skipped: %s\n", why);
    return why != nullptr;
}

#endif
