// Dirty rectangles: what reaches the screen each frame, the union rule, the
// restore of work_bitmap and the record list.
#include <gtest/gtest.h>

#include "game/dirty_rect.h"
#include "game/screen.h"
#include "support/child_process.h"
#include "support/fake_screen.h"

namespace {

constexpr int DRAWN = 7, CLEAN = 3, OLD = 0;

class DirtyRect : public ::testing::Test {
protected:
    FakeScreen fake{320, 200, 256, 256};

    void SetUp() override
    {
        // Records owned by other units may still hold zones of earlier tests.
        Ras::update_all();
        Ras::update_all();
        pattern_overlay = false;
        clear_to_color(background_bitmap, CLEAN);
        new_frame();
    }

    // A frame's drawing: everything in work_bitmap is new, the screen old.
    static void new_frame()
    {
        clear_to_color(work_bitmap, DRAWN);
        clear_to_color(screen, OLD);
    }

    static int copied() { return count_colour(screen, DRAWN); }
};

TEST_F(DirtyRect, ConstructionNumbersAndLinksAtTheFront)
{
    const int first = ras_count;
    Ras a;
    Ras b;
    EXPECT_EQ(a.num, first);
    EXPECT_EQ(b.num, first + 1);
    EXPECT_EQ(ras_list, &b);
    EXPECT_EQ(b.next, &a);
    EXPECT_EQ(a.prev, &b);
    for (const RasZone& z : a.zone) {
        EXPECT_FALSE(z.on);
        EXPECT_EQ(z.min_x, -999);
    }
    {
        Ras c;
        EXPECT_EQ(ras_list, &c);
    }
    EXPECT_EQ(ras_list, &b);
    EXPECT_EQ(b.prev, nullptr);
}

TEST_F(DirtyRect, DestroyingAMiddleRecordRelinksItsNeighbours)
{
    Ras a;
    Ras* b = new Ras;
    Ras c;
    delete b;
    EXPECT_EQ(c.next, &a);
    EXPECT_EQ(a.prev, &c);
    bool found_b = false;
    for (Ras* r = ras_list; r; r = r->next) found_b = found_b || r == b;
    EXPECT_FALSE(found_b);
}

TEST_F(DirtyRect, ASlowlyMovingThingIsCopiedOnceAsTheUnion)
{
    Ras r;
    r.add(10, 10, 20, 20);
    Ras::update_all();
    new_frame();
    r.add(11, 11, 21, 21);
    Ras::update_all();
    // Two copies would touch 10x10 + 10x10 - 9x9 = 119 pixels; the union 121.
    EXPECT_EQ(copied(), 121);
    EXPECT_EQ(count_colour(screen, DRAWN, 10, 10, 21, 21), 121);
}

TEST_F(DirtyRect, RectanglesFarApartAreCopiedSeparately)
{
    Ras r;
    r.add(10, 10, 20, 20);
    Ras::update_all();
    new_frame();
    r.add(100, 100, 110, 110);
    Ras::update_all();
    EXPECT_EQ(copied(), 200);
    EXPECT_EQ(count_colour(screen, DRAWN, 10, 10, 20, 20), 100);
    EXPECT_EQ(count_colour(screen, DRAWN, 100, 100, 110, 110), 100);
}

TEST_F(DirtyRect, ALaterAddInTheFrameReplacesTheEarlierOne)
{
    Ras r;
    r.add(0, 0, 50, 50);
    r.add(30, 40, 35, 42);
    Ras::update_all();
    EXPECT_EQ(copied(), 10);
    EXPECT_EQ(count_colour(screen, DRAWN, 30, 40, 35, 42), 10);
}

TEST_F(DirtyRect, AThingThatStopsDrawingLeavesNoTraceAfterTwoFrames)
{
    Ras r;
    Ras idle;  // never draws: never copied
    r.add(40, 50, 60, 58);

    // Frame n: shown, and cleaned from work_bitmap.
    Ras::update_all();
    EXPECT_EQ(copied(), 20 * 8);
    EXPECT_EQ(count_colour(work_bitmap, CLEAN), 20 * 8);
    EXPECT_EQ(count_colour(work_bitmap, CLEAN, 40, 50, 60, 58), 20 * 8);

    // Frame n+1, nothing drawn: the old rectangle is copied from the clean
    // work_bitmap, which erases it from the screen.
    clear_to_color(screen, DRAWN);
    Ras::update_all();
    EXPECT_EQ(count_colour(screen, CLEAN), 20 * 8);
    EXPECT_EQ(count_colour(screen, CLEAN, 40, 50, 60, 58), 20 * 8);

    // Frame n+2: no copy at all.
    new_frame();
    Ras::update_all();
    EXPECT_EQ(copied(), 0);
    EXPECT_EQ(count_colour(screen, OLD), screen->w * screen->h);
}

TEST_F(DirtyRect, OnlyThisFramesRectanglesAreRestored)
{
    Ras moving, still;
    moving.add(0, 0, 10, 10);
    still.add(100, 100, 104, 104);
    Ras::update_all();
    new_frame();
    moving.add(20, 0, 30, 10);  // 'still' draws nothing this frame
    Ras::update_all();
    EXPECT_EQ(count_colour(work_bitmap, CLEAN), 100);
    EXPECT_EQ(count_colour(work_bitmap, CLEAN, 20, 0, 30, 10), 100);
    // Both of moving's rectangles and still's old one reached the screen.
    EXPECT_EQ(copied(), 100 + 100 + 16);
}

TEST_F(DirtyRect, PatternOverlayDimsTheRestoredRectangles)
{
    Ras r;
    r.add(8, 8, 16, 12);
    pattern_overlay = true;
    Ras::update_all();
    pattern_overlay = false;
    // Colour 1 through the 4x2 pattern anchored at (0, 0), holes at (2, 0)
    // and (0, 1); both corners of the rectangle are included.
    for (int y = 8; y <= 12; y++)
        for (int x = 8; x <= 16; x++) {
            const bool hole = (x % 4 == 2 && y % 2 == 0) || (x % 4 == 0 && y % 2 == 1);
            const int outside = x == 16 || y == 12;
            const int expected = hole ? (outside ? DRAWN : CLEAN) : 1;
            EXPECT_EQ(getpixel(work_bitmap, x, y), expected) << x << "," << y;
        }
    // Back in the solid mode afterwards.
    rectfill(work_bitmap, 0, 0, 3, 1, 9);
    EXPECT_EQ(count_colour(work_bitmap, 9, 0, 0, 4, 2), 8);
}

TEST_F(DirtyRect, Printers)
{
    Ras r;
    r.add(1, 2, 3, 4);
    String s;
    s << r.zone[ras_generation];
    EXPECT_STREQ(s.chars(), "(on = 1, min_x = 1, min_y = 2, max_x = 3, max_y = 4)");
    String rec;
    rec << r;
    String expected;
    expected.write("(num = ").write(r.num).write(", zone[0] = ");
    if (ras_generation == 0)
        expected.write("(on = 1, min_x = 1, min_y = 2, max_x = 3, max_y = 4), zone[1] = "
                       "(on = 0, min_x = -999, min_y = 0, max_x = 0, max_y = 0))");
    else
        expected.write("(on = 0, min_x = -999, min_y = 0, max_x = 0, max_y = 0), zone[1] = "
                       "(on = 1, min_x = 1, min_y = 2, max_x = 3, max_y = 4))");
    EXPECT_STREQ(rec.chars(), expected.chars());
}

TEST_F(DirtyRect, AZoneMarkedButNeverSetEndsTheProgramWithTheRecordDump)
{
    const int num = ras_count;
    ChildResult res = run_in_child([] {
        Ras r;
        r.zone[ras_generation].on = true;
        Ras::update_all();
    });
    EXPECT_TRUE(res.exited);
    EXPECT_EQ(res.exit_code, 1);
    EXPECT_NE(res.out.find("(on = 1, min_x = -999"), std::string::npos) << res.out;
    String tail;
    tail.write("num = ").write(num).write("i = ").write(ras_generation);
    EXPECT_NE(res.out.find(tail.chars()), std::string::npos) << res.out;
}

}  // namespace
