// The switch for the speed-ups over the library's own ways: the background
// thread that sleeps between its rounds, the scroll that does not wait for
// the X server, bitmaps and the X11 screen in large pages, and the prefetch
// hints of the race frame. Each has the library's plain way beside it, used
// when the build leaves them out (CMake's KESTRIX_SPEEDUPS=OFF) or the
// environment says KESTRIX_NO_SPEEDUPS=1. Those that reach into the library's
// internals also need its release (allegro_internals/release.h).
#ifndef KESTRIX_PLATFORM_SPEEDUPS_H
#define KESTRIX_PLATFORM_SPEEDUPS_H

// CMake's option; on in a build without it.
#ifndef KESTRIX_SPEEDUPS
#define KESTRIX_SPEEDUPS 1
#endif

// Whether this build has them.
bool plat_speedups_built();

// Whether they are in use: built, and KESTRIX_NO_SPEEDUPS=1 not set at the
// first call (the background thread asks before allegro_init).
bool plat_speedups_on();

#endif
