// The library's background thread. Under X11 it reads the X events (keys,
// the mouse, the close button) and feeds the sound driver, calling those
// handlers every 10 ms; the library's own thread finds out when 10 ms have
// gone by by looking at the clock every millisecond: a thousand wake-ups a
// second, a third of the processor time a race takes in all. This thread
// sleeps until the next 10 ms are up instead: the same handlers, called the
// same way at the same rate, for a hundred wake-ups a second.
#ifndef KESTRIX_PLATFORM_BACKGROUND_THREAD_H
#define KESTRIX_PLATFORM_BACKGROUND_THREAD_H

// Puts it in the place of the library's threaded background manager; call
// before the library starts. Idempotent. Checks the library's release first
// (allegro_internals/release.h); with another release, or the speed-ups off
// (speedups.h), the library's own thread stays.
void plat_install_background_thread();

#endif
