// Starting the library, the 70 Hz tick that stands in for the vertical
// retrace, and the reading side's assertion.
#ifndef KESTRIX_PLATFORM_SYSTEM_H
#define KESTRIX_PLATFORM_SYSTEM_H

// Idempotent minimal start (no display), for static initialisers that make
// bitmaps, load pictures or test files before main() runs.
void plat_early_init();

// The real start. It registers the library's shutdown as an exit hook, so
// that it runs in the place of the start in the order of hooks. Without an X
// display the library starts without one (no timer, keyboard or mouse), and
// plat_set_gfx_mode refuses every mode with a reason that says so.
void plat_allegro_init();
// That reason, or null when the library started on the X display.
const char* plat_display_problem();

// The start for a program that reports a failure in its own words (the
// setup utility): 0 when the library runs, else -1 with allegro_error saying
// why. 4.4 gives no reason when it cannot reach the display, and any later
// call then crashes, so nothing else may be called after a failure.
int plat_start_allegro();

// install_timer() plus the 70 Hz tick.
void plat_install_timer();

// Waits for the next tick, as DOS waited for the next retrace. Returns at
// once when KESTRIX_NO_RETRACE_WAIT=1. Acts on a quit request first.
void plat_wait_retrace();
bool plat_retrace_wait_enabled();

// False once the library has shut down: Allegro 4.4 then crashes on freeing
// a bitmap, which static destructors would otherwise do.
bool plat_library_running();

// Gives up the processor in a busy wait (the handlers are a thread here);
// acts on a quit request first.
void plat_idle();

// The C library's assertion as the reading side of the core library reports
// it: "Assertion failed at FILE line N: EXPR" on standard error, then abort.
[[noreturn]] void plat_assert_fail(const char* expr, const char* file, int line);
#define std_assert(e) ((e) ? (void)0 : plat_assert_fail(#e, __FILE_NAME__, __LINE__))

#endif
