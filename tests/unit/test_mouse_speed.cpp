// The mouse speed of the game's own pointer: the X pointer's motion scaled
// as the DOS driver scaled mickeys, only while the pointer runs on relative
// motion, and never through the X server's acceleration. The motion goes
// through the library's hook as Allegro 4.4.3 has it (src/x/xsystem.c,
// _xwin_mouse_interrupt); skipped with another release.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display.h"
#include "platform/mouse_speed.h"
#include "support/allegro_internals.h"

#if KESTRIX_ALLEGRO_INTERNALS
#include <allegro/platform/aintunix.h>
#endif

namespace {

TEST(MouseSpeed, OneAxisScalesMotionAndCarriesWhatIsLeftOfAPixel)
{
    struct {
        int speed;
        std::vector<int> motion, moved;
    } cases[] = {
        {2, {3, -1, 5}, {3, -1, 5}},
        {1, {3, -2}, {6, -4}},
        {4, {1, 1, 1, 1}, {0, 1, 0, 1}},
        {4, {-1, -1, -3}, {0, -1, -1}},
        {3, {1, 1, 1}, {0, 1, 1}},
        // There and back comes back to where it was.
        {3, {5, -5}, {3, -3}},
        {5, {10, 1, 1, 1}, {4, 0, 0, 1}},
        {0, {2}, {4}},
        {-3, {2}, {4}},
    };
    for (auto& c : cases) {
        MouseAxisSpeed axis;
        axis.set_speed(c.speed);
        std::vector<int> moved;
        for (int m : c.motion) moved.push_back(axis.scale(m));
        EXPECT_EQ(moved, c.moved) << "speed " << c.speed;
    }
    // A new speed starts afresh.
    MouseAxisSpeed axis;
    axis.set_speed(4);
    EXPECT_EQ(axis.scale(1), 0);
    axis.set_speed(3);
    EXPECT_EQ(axis.scale(1), 0);
    EXPECT_EQ(axis.scale(1), 1);
}

#if KESTRIX_ALLEGRO_INTERNALS

struct Motion {
    int x, y, buttons;
};
std::vector<Motion> handed_on;
void library_handler(int x, int y, int, int, int buttons)
{
    handed_on.push_back({x, y, buttons});
}

TEST(MouseSpeed, TheLibrarysHandlerGetsScaledMotionOnlyWhileItIsRelative)
{
    if (const char* why = internals_off()) GTEST_SKIP() << why;
    auto kept = _xwin_mouse_interrupt;
    _xwin_mouse_interrupt = library_handler;
    handed_on.clear();
    plat_set_mouse_speed(4, 1);
    _xwin_mouse_interrupt(4, 4, 0, 0, 1);
    plat_mouse_poll_enable(true);
    _xwin_mouse_interrupt(4, 4, 0, 0, 2);
    _xwin_mouse_interrupt(-1, -1, 0, 0, 0);
    plat_mouse_poll_enable(false);
    _xwin_mouse_interrupt(4, 4, 0, 0, 0);
    // Set again, it stays in front of the library once.
    plat_set_mouse_speed(2, 2);
    plat_mouse_poll_enable(true);
    _xwin_mouse_interrupt(3, -3, 0, 0, 0);
    plat_mouse_poll_enable(false);
    ASSERT_EQ(handed_on.size(), 5u);
    const int expected[5][3] = {{4, 4, 1}, {2, 8, 2}, {0, -2, 0}, {4, 4, 0}, {3, -3, 0}};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(handed_on[i].x, expected[i][0]) << i;
        EXPECT_EQ(handed_on[i].y, expected[i][1]) << i;
        EXPECT_EQ(handed_on[i].buttons, expected[i][2]) << i;
    }
    _xwin_mouse_interrupt = kept;
}

#endif

}  // namespace
