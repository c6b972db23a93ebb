// The fence around the library's internals: only the release they were read
// against passes the run-time check; another is told once on standard error
// and nothing is hooked into it; and KESTRIX_NO_SPEEDUPS=1 leaves the
// library's own ways while the mouse hook, which is no speed-up, stays.
// The hooks are looked at where Allegro 4.4.3 keeps them: src/unix/uthreads.c
// (_bg_man_pthreads) and src/x/xsystem.c (_xwin_mouse_interrupt).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/background_thread.h"
#include "platform/large_bitmap.h"
#include "platform/mouse_speed.h"
#include "platform/plat.h"
#include "platform/speedups.h"
#include "support/another_release.h"

#if KESTRIX_ALLEGRO_INTERNALS
#include <allegro/platform/aintunix.h>
#endif

namespace {

TEST(AllegroRelease, OnlyTheReleaseReadAgainstMatches)
{
    const struct {
        const char* id;
        bool matches;
    } cases[] = {
        {"Allegro 4.4.3, Unix", true},   {"Allegro 4.4.3", true},         {"Allegro 4.4.2, Unix", false},
        {"Allegro 4.4.30, Unix", false}, {"Allegro 4.4.3.1, Unix", false}, {"Allegro 5.2.9, Unix", false},
        {"Allegro 4.4, Unix", false},    {"4.4.3, Unix", false},          {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(allegro_release_matches(c.id), c.matches) << '"' << c.id << '"';
}

#if KESTRIX_ALLEGRO_INTERNALS

void library_mouse_handler(int, int, int, int, int) {}

bool same_manager(const bg_manager& a, const bg_manager& b)
{
    return a.multi_threaded == b.multi_threaded && a.init == b.init && a.exit == b.exit &&
           a.register_func == b.register_func && a.unregister_func == b.unregister_func &&
           a.enable_interrupts == b.enable_interrupts && a.disable_interrupts == b.disable_interrupts &&
           a.interrupts_disabled == b.interrupts_disabled;
}

// The program's start as far as it can go without a display, then what
// became of each hook: the background thread, a bitmap's pages, the mouse.
std::string hooks_after_start()
{
    plat_early_init();
    const bg_manager library_thread = _bg_man_pthreads;
    _xwin_mouse_interrupt = library_mouse_handler;
    plat_install_background_thread();
    plat_set_mouse_speed(4, 4);
    plat_install_background_thread();
    BITMAP* b = plat_create_large_bitmap(1024, 1024);
    const bool large = (uintptr_t)b->line[0] % (2u << 20) == 0;
    destroy_bitmap(b);
    std::string s = same_manager(library_thread, _bg_man_pthreads) ? "the library's thread" : "the thread replaced";
    s += large ? ", the bitmap in large pages" : ", the bitmap in ordinary pages";
    s += _xwin_mouse_interrupt == library_mouse_handler ? ", the mouse left alone" : ", the mouse hooked";
    return s;
}

TEST(AllegroRelease, AnotherReleaseIsToldOnceAndNothingIsHooked)
{
    if (const char* why = not_the_release_read_against()) GTEST_SKIP() << why;
    FreshProcess fresh;
    EXPECT_EXIT(
        {
            play_another_release();
            const std::string hooks = hooks_after_start();
            const bool alone = hooks == "the library's thread, the bitmap in ordinary pages, the mouse left alone";
            if (!alone) std::fprintf(stderr, "%s\n", hooks.c_str());
            std::exit(alone ? 0 : 1);
        },
        testing::ExitedWithCode(0), testing::MatchesRegex(another_release_told));
}

TEST(Speedups, KestrixNoSpeedupsLeavesTheLibrarysOwnWaysButTheMouseHook)
{
    if (const char* why = not_the_release_read_against()) GTEST_SKIP() << why;
    const char* outer = std::getenv("KESTRIX_NO_SPEEDUPS");
    const std::string kept = outer ? outer : "";
    const struct {
        const char* value;  // null: not set
        bool speedups;
    } cases[] = {{nullptr, true}, {"1", false}, {"0", true}, {"", true}, {"yes", true}};
    FreshProcess fresh;
    for (const auto& c : cases) {
        if (c.value)
            setenv("KESTRIX_NO_SPEEDUPS", c.value, 1);
        else
            unsetenv("KESTRIX_NO_SPEEDUPS");
        const bool on = c.speedups && plat_speedups_built();
        const std::string want = on ? "on: the thread replaced, the bitmap in large pages, the mouse hooked\n"
                                    : "off: the library's thread, the bitmap in ordinary pages, the mouse hooked\n";
        EXPECT_EXIT(
            {
                const std::string hooks = hooks_after_start();
                std::fprintf(stderr, "%s: %s\n", plat_speedups_on() ? "on" : "off", hooks.c_str());
                std::exit(0);
            },
            testing::ExitedWithCode(0), testing::Eq(want))
            << "KESTRIX_NO_SPEEDUPS " << (c.value ? c.value : "not set");
    }
    if (outer)
        setenv("KESTRIX_NO_SPEEDUPS", kept.c_str(), 1);
    else
        unsetenv("KESTRIX_NO_SPEEDUPS");
}

#endif

}  // namespace
