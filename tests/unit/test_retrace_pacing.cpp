// The retrace waits: every loop takes one 70 Hz tick a pass, whether it
// waits with vsync (menus), scrolls (the race) or does both (the editors).
#include <gtest/gtest.h>

#include "support/fake_screen.h"
#include "support/scripted_machine.h"

namespace {

enum Wait { VSYNC, SCROLL };

TEST(RetracePacing, TicksAPassOfEachKindOfLoop)
{
    const struct {
        const char* loop;
        std::vector<Wait> pass;
        int ticks_per_pass;
    } cases[] = {
        {"race frame: one scroll", {SCROLL}, 1},
        {"menu turn: one vsync", {VSYNC}, 1},
        {"editor edit pass: vsync, then the scroll that keeps the point in view", {VSYNC, SCROLL}, 1},
        {"a second scroll after the vsync waits again", {VSYNC, SCROLL, SCROLL}, 2},
        {"two vsyncs wait twice", {VSYNC, VSYNC}, 2},
    };
    FakeScreen fake(640, 480, 2048, 1024);
    for (const auto& c : cases) {
        ScriptedMachine m;
        const int passes = 140;
        const int start = m.tick();
        for (int i = 0; i < passes; i++)
            for (Wait w : c.pass) w == VSYNC ? plat_vsync() : (void)plat_scroll_screen(0, 0);
        EXPECT_EQ(m.tick() - start, passes * c.ticks_per_pass) << c.loop;
    }
}

TEST(RetracePacing, AScrollInALaterTickThanTheVsyncWaitsAgain)
{
    // Work that outlasts the tick the vsync waited for: the scroll ends on
    // the next retrace, as on the card.
    FakeScreen fake(640, 480, 2048, 1024);
    ScriptedMachine m;
    plat_vsync();
    const int after_vsync = m.tick();
    while (m.tick() == after_vsync) m.pause();
    const int busy_until = m.tick();
    plat_scroll_screen(0, 0);
    EXPECT_EQ(m.tick(), busy_until + 1);
}

TEST(RetracePacing, NoTickIsWaitedForWhileTheScreenIsBlank)
{
    // The start, before the first picture: palettes set and the view put in
    // place without waiting; then every wait waits again.
    FakeScreen fake(640, 480, 2048, 1024);
    ScriptedMachine m;
    plat_set_screen_blank(true);
    const int start = m.tick();
    for (int i = 0; i < 10; i++) {
        plat_vsync();
        plat_scroll_screen(0, 0);
    }
    EXPECT_EQ(m.tick(), start);
    plat_set_screen_blank(false);
    for (int i = 0; i < 10; i++) plat_vsync();
    EXPECT_EQ(m.tick(), start + 10);
}

}  // namespace
