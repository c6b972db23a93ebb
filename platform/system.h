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

// Waits for the next tick, as DOS waited for the next retrace (vsync and
// the menus), asleep until the tick wakes it. Returns at once when
// KESTRIX_NO_RETRACE_WAIT=1. Acts on a quit request first.
void plat_wait_retrace();
// The wait of a scroll: the same (the quit request included), but skipped
// once after plat_wait_retrace has waited for the current tick, so that a
// loop that waits for the retrace and then scrolls still takes one tick a
// pass. A scroll's own wait does not count: a loop that only scrolls also
// takes one tick a pass.
void plat_wait_retrace_unless_waited();
bool plat_retrace_wait_enabled();
// While the screen is blank (the game's start, up to its first picture)
// neither wait waits, as there is nothing on the screen that could tear;
// both still act on a quit request.
void plat_set_screen_blank(bool blank);

// False once the library has shut down: Allegro 4.4 then crashes on freeing
// a bitmap, which static destructors would otherwise do.
bool plat_library_running();

// Gives up the processor in a busy wait (the handlers are a thread here);
// acts on a quit request first and polls the mouse while that is switched
// on.
void plat_idle();

// What a headless test stands in for: the tick counter, the pause of a busy
// wait and the mouse driver's positioning, none of which runs without a
// display. While one is set the waits wait on its ticks.
class PlatStandIn {
public:
    virtual ~PlatStandIn() = default;
    virtual int tick() = 0;
    virtual void pause() = 0;
    virtual void position_mouse(int x, int y) = 0;
};
// Null puts the real ones back.
void plat_set_stand_in(PlatStandIn* stand_in);
PlatStandIn* plat_get_stand_in();

// The C library's assertion as the reading side of the core library reports
// it: "Assertion failed at FILE line N: EXPR" on standard error, then abort.
[[noreturn]] void plat_assert_fail(const char* expr, const char* file, int line);
#define std_assert(e) ((e) ? (void)0 : plat_assert_fail(#e, __FILE_NAME__, __LINE__))

#endif
