// The scrolling view: window placement and clamps, home_in_on, visibility
// and the lazy camera's four states.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/console.h"
#include "game/screen.h"
#include "game/view.h"
#include "support/child_process.h"
#include "support/fake_screen.h"

namespace {

// With these sizes the window's corner can range over 0 to 1408 across and 0 to 544 down, the
// limits that the clamping cases run into.
constexpr int SW = 640, SH = 480, PW = 2048, PH = 1024;

// Each test gets its own fake screen, but the view position and the lazy camera are globals that
// outlast it. SetUp therefore goes through set_position, which puts the window at the corner, the
// camera at the window's centre and the urgency at 0.
class View : public ::testing::Test {
protected:
    FakeScreen fake{SW, SH, PW, PH};

    void SetUp() override { ScreenScoll::set_position(fix(0), fix(0)); }

    // The lazy camera at (cx, cy), in state `urgency`.
    static void camera_at(double cx, double cy, int urgency)
    {
        lazy_current = FixVector2(fix(cx), fix(cy));
        lazy_urgency = urgency;
    }
};

TEST_F(View, SetPositionClampsRoundsAndCalmsTheCamera)
{
    // Near the far edge rounding meets the limits: 1407.5 rounds up to 1408, the limit itself,
    // while 543.25 rounds down to 543, one short of it.
    struct {
        double x, y;
        int vx, vy;
    } cases[] = {
        {0, 0, 0, 0},
        {-5, -0.25, 0, 0},
        {100.5, 200.49, 101, 200},  // halves go up
        {PW - SW - 0.5, PH - SH - 0.75, PW - SW, PH - SH - 1},
        {5000, 5000, PW - SW, PH - SH},
    };
    for (const auto& c : cases) {
        lazy_urgency = 3;
        FakeDisplay::scrolls().clear();
        ScreenScoll::set_position(fix(c.x), fix(c.y));
        EXPECT_EQ(view_x, c.vx) << c.x;
        EXPECT_EQ(view_y, c.vy) << c.y;
        // The camera is centred on the rounded corner, not on the position asked for: 100.5 gives
        // a corner of 101 and a camera at 421.
        EXPECT_EQ(lazy_current.x, fix(c.vx + SW / 2));
        EXPECT_EQ(lazy_current.y, fix(c.vy + SH / 2));
        EXPECT_EQ(lazy_urgency, 0);
        ASSERT_EQ(FakeDisplay::scrolls().size(), 1u);
        EXPECT_EQ(FakeDisplay::scrolls()[0], std::make_pair(c.vx, c.vy));
    }
}

TEST(ViewSmallPicture, PictureSmallerThanTheScreenKeepsTheWindowAtZero)
{
    // 800x600 over a 1024x512 level: the hardware cannot scroll down at all.
    FakeScreen fake(800, 600, 1024, 512);
    // Across, 1024 - 800 leaves 224 to scroll, so 100 stands. Down, 512 - 600 is negative, and the
    // window must stay at 0 instead of taking that as its limit.
    ScreenScoll::set_position(fix(100), fix(100));
    EXPECT_EQ(view_x, 100);
    EXPECT_EQ(view_y, 0);
    lazy_current = FixVector2(fix(512), fix(1000));
    lazy_urgency = 3;
    ScreenScoll::lazy_home_in_on(FixVector2(fix(512), fix(1000)));
    EXPECT_EQ(view_y, 0);
}

TEST_F(View, HomeInOnClampsTheMarginToTheScreen)
{
    // 500 is more than a 640x480 screen allows: 290 and 210 are used.
    fix px(1000), py(500);
    // The largest margins are 30 short of half the screen, 320 - 30 and 240 - 30, which leaves a
    // band for the point to lie in.
    ScreenScoll::home_in_on(px, py, 500, 500);
    EXPECT_EQ(view_x, 1000 - (SW - 290) + 1);
    EXPECT_EQ(view_y, 500 - (SH - 210) + 1);
}

TEST_F(View, HomeInOnMovesJustFarEnough)
{
    // A point must lie strictly inside the margins, which is where the odd pixel comes from: on
    // the left 400 > view_x + 30 last holds at 369, and below 600 < view_y + 430 first holds at
    // 171.
    struct {
        int start_x, start_y;
        double px, py;
        int margin_x, margin_y;
        int vx, vy;
        double out_x, out_y;  // the point as written back
    } cases[] = {
        {100, 100, 400.0, 300.0, 30, 30, 100, 100, 400, 300},        // already inside
        {500, 300, 400.0, 350.0, 30, 30, 369, 300, 400, 350},        // left: px - margin - 1
        {0, 0, 700.0, 100.0, 100, 0, 161, 0, 700, 100},              // right: px < vx + 640 - 100
        {100, 400, 300.0, 300.0, 0, 50, 100, 249, 300, 300},         // above
        {100, 0, 300.0, 600.0, 0, 50, 100, 171, 300, 600},           // below: py < vy + 480 - 50
        {100, 100, 300.4, 300.5, -7, 0, 100, 100, 300, 301},         // rounding, negative margin is 0
        {300, 300, -20.7, 5000.0, 30, 30, 0, PH - SH, 0, PH},        // point clamped to the picture
        {10, 10, 5.0, 5.0, 30, 30, 0, 0, 5, 5},                      // window stops at the edge
    };
    for (const auto& c : cases) {
        ScreenScoll::set_position(fix(c.start_x), fix(c.start_y));
        // The point is passed in variables because home_in_on writes it back, rounded and clamped
        // to the picture: 300.5 returns as 301 and -20.7 as 0.
        fix px(c.px), py(c.py);
        ScreenScoll::home_in_on(px, py, c.margin_x, c.margin_y);
        EXPECT_EQ(view_x, c.vx) << c.px << "," << c.py;
        EXPECT_EQ(view_y, c.vy) << c.px << "," << c.py;
        EXPECT_EQ(px, fix(c.out_x)) << c.px;
        EXPECT_EQ(py, fix(c.out_y)) << c.py;
    }
}

TEST_F(View, HomeInOnReachesAnyPointAcrossThePicture)
{
    // An editor picks the hill or node nearest the pointer, which may lie
    // across the whole picture from the window: far more than a thousand
    // one-pixel steps.
    struct {
        int start_x, start_y;
        double px, py;
        int margin_x, margin_y;
        int vx, vy;
    } cases[] = {
        {0, 0, 2048.0, 100.0, 290, 0, PW - SW, 0},
        {0, PH - SH, 2000.0, 30.0, 290, 192, PW - SW, 0},
        {PW - SW, PH - SH, 0.0, 0.0, 290, 210, 0, 0},
        {0, 0, 999 + SW - 1, 10.0, 0, 0, 999, 0},
    };
    for (const auto& c : cases) {
        // The child changes its own copy of the globals, so the window comes back as printed text.
        // If the call ends the process, the exit code shows it and the remaining rows still run.
        ChildResult r = run_in_child([&c] {
            ScreenScoll::set_position(fix(c.start_x), fix(c.start_y));
            fix px(c.px), py(c.py);
            ScreenScoll::home_in_on(px, py, c.margin_x, c.margin_y);
            std::printf("%d %d", view_x, view_y);
        });
        EXPECT_EQ(r.exit_code, 0) << r.out;
        EXPECT_EQ(r.out, std::to_string(c.vx) + " " + std::to_string(c.vy)) << c.px << "," << c.py;
    }
}

TEST_F(View, IsVisibleIsStrict)
{
    // The window now spans 100 to 740 and 200 to 680, and margins widen it on both sides. With a
    // margin of 40 the left limit is 60, so x = 60 is out and 61 is in.
    ScreenScoll::set_position(fix(100), fix(200));
    struct {
        double x, y, mw, mh;
        bool visible;
    } cases[] = {
        {300, 300, 0, 0, true},
        {100, 300, 0, 0, false},          // on the left edge
        {100 + SW, 300, 0, 0, false},     // on the right edge
        {300, 200, 0, 0, false},          // top edge
        {300, 200 + SH, 0, 0, false},     // bottom edge
        {100.01, 200.01, 0, 0, true},
        {60, 300, 40, 0, false},          // exactly on the grown edge
        {61, 300, 40, 0, true},
        {300, 200 + SH + 9, 0, 10, true},
        {300, 200 - 10, 0, 10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenScoll::is_visible(fix(c.x), fix(c.y), fix(c.mw), fix(c.mh)), c.visible)
            << c.x << "," << c.y << " margins " << c.mw << "," << c.mh;
}

TEST_F(View, LazyCameraStartsOnlyBeyond150)
{
    camera_at(1000, 500, 0);
    // The distance is the sum of both axes, not the straight line: 100 + 50 is exactly 150, which
    // is not yet beyond the limit.
    ScreenScoll::lazy_home_in_on(FixVector2(fix(1100), fix(550)));
    EXPECT_EQ(lazy_urgency, 0);
    EXPECT_EQ(lazy_current.x, fix(1000));

    // 150 plus the smallest step: no move this frame, 2.0 a frame and axis
    // from the next.
    const FixVector2 target(fix::raw(fix(1100).v + 1), fix(550));
    ScreenScoll::lazy_home_in_on(target);
    EXPECT_EQ(lazy_urgency, 1);
    EXPECT_EQ(lazy_current.x, fix(1000));
    EXPECT_EQ(lazy_current.y, fix(500));
    ScreenScoll::lazy_home_in_on(target);
    EXPECT_EQ(lazy_current.x, fix(1002));
    EXPECT_EQ(lazy_current.y, fix(502));
}

// The distance is judged before the step: in state 1, 125.0 stays in 1 though only 123 is left
// afterwards. The limits for going up and down lie apart, 175 and 125 in state 1, so the camera
// does not flip between speeds around one value. A valid state changes by at most one level a
// call, so even a distance of 8 takes state 3 only to 2. An axis moves only when its distance is
// greater than the step.
TEST_F(View, LazyCameraStatesStepsAndThresholds)
{
    // The target lies d to the right of the camera; (state, d) -> step taken
    // and next state.
    struct {
        int state;
        double d;
        double step;
        int next;
    } cases[] = {
        {0, 150.0, 0, 0},   {0, 150.01, 0, 1},  {0, 1000, 0, 1},
        {1, 124.99, 2, 0},  {1, 125.0, 2, 1},   {1, 175.0, 2, 1},  {1, 175.01, 2, 2},
        {2, 149.99, 4, 1},  {2, 150.0, 4, 2},   {2, 200.0, 4, 2},  {2, 200.01, 4, 3},
        {3, 174.99, 8, 2},  {3, 175.0, 8, 3},   {3, 5000, 8, 3},
        {3, 8.0, 0, 2},     // within one step: no overshoot
        {2, 3.0, 0, 1},     {1, 1.5, 0, 0},
        {7, 1000, 0, 0},    {-1, 1000, 0, 0},   // a state that cannot be: calm down
    };
    for (const auto& c : cases) {
        camera_at(1000, 500, c.state);
        ScreenScoll::lazy_home_in_on(FixVector2(fix(1000 + c.d), fix(500)));
        EXPECT_EQ(lazy_current.x, fix(1000 + c.step)) << "state " << c.state << " d " << c.d;
        EXPECT_EQ(lazy_current.y, fix(500)) << "state " << c.state << " d " << c.d;
        EXPECT_EQ(lazy_urgency, c.next) << "state " << c.state << " d " << c.d;
    }
}

TEST_F(View, LazyCameraAcceleratesAndMovesEachAxisOnItsOwn)
{
    camera_at(1000, 500, 0);
    const FixVector2 target(fix(1600), fix(505));  // far on x, close on y
    double steps[6];
    for (double& s : steps) {
        const fix before = lazy_current.x;
        ScreenScoll::lazy_home_in_on(target);
        s = fixtof(lazy_current.x - before);
    }
    const double expected[6] = {0, 2, 4, 8, 8, 8};
    for (int i = 0; i < 6; i++) EXPECT_EQ(steps[i], expected[i]) << "frame " << i;
    EXPECT_EQ(lazy_current.y, fix(502));  // 2.0, then within 4.0 and 8.0 it stays
}

TEST_F(View, LazyCameraWindowStopsAtThePictureCorners)
{
    struct {
        double tx, ty;
        int vx, vy;
    } cases[] = {{0, 0, 0, 0}, {PW, PH, PW - SW, PH - SH}, {PW, 0, PW - SW, 0}};
    for (const auto& c : cases) {
        camera_at(PW / 2, PH / 2, 0);
        const FixVector2 target{fix(c.tx), fix(c.ty)};
        // The longest way, 1024 along x, takes about 128 steps of 8, so 400 frames are ample. The
        // camera calms down once the summed distance is below 125 and so stops short of the
        // target, but the window is already at its limit when the camera is within 320 and 240 of
        // the picture's edges.
        for (int i = 0; i < 400; i++) ScreenScoll::lazy_home_in_on(target);
        EXPECT_EQ(view_x, c.vx) << c.tx;
        EXPECT_EQ(view_y, c.vy) << c.ty;
        EXPECT_EQ(FakeDisplay::scrolls().back(), std::make_pair(c.vx, c.vy));
    }
}

TEST_F(View, LazyCameraWindowIsCentredAndRounded)
{
    camera_at(1000.5, 600.25, 0);
    // With the target on the camera nothing moves, and the window is the camera less half the
    // screen: 680.5 rounds to 681 and 360.25 to 360.
    ScreenScoll::lazy_home_in_on(lazy_current);
    EXPECT_EQ(view_x, 1000 - SW / 2 + 1);
    EXPECT_EQ(view_y, 600 - SH / 2);
}

TEST_F(View, LazyCameraEndsTheFrameColoursWithBlack)
{
    plat_set_border_colour(63, 0, 0);
    // Clearing the list here leaves only what the camera call writes, which it does even on a
    // frame without movement.
    FakeDisplay::palette_writes().clear();
    camera_at(1000, 500, 0);
    ScreenScoll::lazy_home_in_on(lazy_current);
    ASSERT_EQ(FakeDisplay::palette_writes().size(), 1u);
    const auto& w = FakeDisplay::palette_writes()[0];
    EXPECT_EQ(w.from, 0);
    EXPECT_EQ(w.to, 0);
    EXPECT_EQ(w.entries[0].r + w.entries[0].g + w.entries[0].b, 0);
}

TEST_F(View, TabWritesTheCameraToTheConsole)
{
    const bool was_on = console.on;
    console.on = true;
    clear_to_color(console.bitmap, 0);
    console.x = console.y = 0;

    Console expected;
    expected.on = true;
    // The text shows the camera after its step, 1000 + 2, and the new state, 2 because 200 is
    // above 175. Drawing it with a second console lets the bitmaps be compared pixel by pixel.
    expected.write("lazy_current = (1002.000000,500.000000), target = (1200.000000,500.000000)\n"
                   "lazy_urgency = 2\n");

    const int tab = dos_key_to_al4(KEY_TAB)[0];
    key[tab] = 1;
    camera_at(1000, 500, 1);
    ScreenScoll::lazy_home_in_on(FixVector2(fix(1200), fix(500)));
    ScreenScoll::lazy_home_in_on(FixVector2(fix(1200), fix(500)));  // held: once only
    key[tab] = 0;

    EXPECT_EQ(console.y, expected.y);
    EXPECT_EQ(count_colour(console.bitmap, 4), count_colour(expected.bitmap, 4));
    bool same = true;
    for (int y = 0; y < console_h; y++)
        for (int x = 0; x < console_w; x++) same = same && getpixel(console.bitmap, x, y) == getpixel(expected.bitmap, x, y);
    EXPECT_TRUE(same);

    // The console is shared beyond this test, so its switch, picture and cursor are put back.
    console.on = was_on;
    clear_to_color(console.bitmap, 0);
    console.x = console.y = 0;
}

}  // namespace
