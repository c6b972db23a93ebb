// The hogs: where they run in, how they walk and turn at the edges, and how
// a car runs one over.
#include "game/screen.h"
#include "support/test_race_fixture.h"

namespace {

class Hogs : public RaceTest {};

TEST_F(Hogs, RespawnPutsTheHogJustOutsideAnEdge)
{
    HogNode* h = hogs.begin();
    const int w = world_w, ht = world_h;
    int left = 0, top = 0, right = 0, corners = 0;
    for (int i = 0; i < 2000; i++) {
        h->splat_counter = 7;
        h->heading = fix(50);
        h->respawn();
        EXPECT_EQ(h->splat_counter, 0);
        EXPECT_EQ(h->heading, fix(0));
        const int x = fixtoi(h->x), y = fixtoi(h->y);
        if (y == ht + 20) {
            // The bottom edge only ever gets its two corners.
            EXPECT_TRUE(x == -20 || x == w + 20) << x;
            corners++;
        } else if (x == -20) {
            EXPECT_TRUE(y >= 0 && y < ht) << y;
            left++;
        } else if (y == -20) {
            EXPECT_TRUE(x >= 0 && x < w) << x;
            top++;
        } else {
            EXPECT_EQ(x, w + 20);
            EXPECT_TRUE(y >= 0 && y < ht) << y;
            right++;
        }
        EXPECT_EQ(h->point.z, relief_height(h->x, h->y) + fix(5));
        EXPECT_EQ(h->screen_pos.y, (h->y - fix_sqrt3 * h->point.z) / 2);
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(top, 0);
    EXPECT_GT(right, 0);
    EXPECT_GT(corners, 0);
    h->reset();
}

TEST_F(Hogs, StepIsShiftedByTimeShift)
{
    HogNode* h = hogs.begin();
    for (int shift : {0, 2, 9}) {
        time_shift = shift;
        h->x = fix(500);
        h->y = fix(500);
        h->heading = fix(64);
        h->splat_counter = 0;
        fix x0 = h->x, y0 = h->y;
        h->move();
        double step = std::hypot(fixtof(h->x - x0), fixtof(h->y - y0));
        EXPECT_NEAR(step, 1.0 / (1 << shift), 0.0005) << shift;
        // The turn is one of -3.5 .. +3.5 angle units.
        EXPECT_LE(std::fabs(fixtof(h->heading) - 64.0), 3.5);
        EXPECT_EQ(std::fmod(fixtof(h->heading) * 2, 2.0), 1.0);
    }
    time_shift = 2;
}

TEST_F(Hogs, TurnsBackAtTheEdges)
{
    const double w = world_w, ht = world_h;
    struct Case {
        double x, y, heading, expected;
    } cases[] = {
        {99, 500, 128, 0},      // walking left near the left edge
        {101, 500, 128, -1},    // not yet within 100
        {500, 99, 192, 64},     // walking up near the top
        {w - 99, 500, 0, 128},  // walking right near the right edge
        {500, ht - 99, 64, 196},  // 196, not 192: it leaves the edge slightly towards +x
        {99, 99, 160, 64},      // both: the later test wins
        {99, 500, 60, -1},      // near the left edge but walking away from it
    };
    HogNode* h = hogs.begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " heading " << c.heading);
        h->x = fix(c.x);
        h->y = fix(c.y);
        h->heading = fix(c.heading);
        h->splat_counter = 0;
        h->move();
        if (c.expected >= 0) {
            EXPECT_EQ(h->heading, fix(c.expected));
        } else {
            EXPECT_NEAR(fixtof(h->heading), c.heading, 3.5);
        }
    }
    h->reset();
}

TEST_F(Hogs, ASplattedHogLiesStillWithoutShadowThenRunsInAgain)
{
    HogNode* h = hogs.begin();
    h->x = fix(400);
    h->y = fix(400);
    h->update_position();
    h->splat();
    EXPECT_EQ(h->splat_counter, 1);
    for (int i = 0; i < 199; i++) h->move();
    EXPECT_EQ(h->splat_counter, 200);
    EXPECT_EQ(h->x, fix(400));
    EXPECT_EQ(h->y, fix(400));

    const int g = ras_generation;
    h->draw_shadow();
    EXPECT_FALSE(h->shadow_ras.zone[g].on);
    h->draw();
    EXPECT_TRUE(h->sprite_ras.zone[g].on);
    EXPECT_EQ(h->splat_counter, 200);
    // Drawn past its 200th frame, it runs in again from outside the level.
    h->move();
    h->draw();
    EXPECT_EQ(h->splat_counter, 0);
    EXPECT_TRUE(h->x < 0 || h->y < 0 || h->x > fix(world_w) || h->y > fix(world_h));
    h->draw_shadow();
    EXPECT_TRUE(h->shadow_ras.zone[g].on);
}

// data.dat with every hog picture a small block in the colour of its own
// object number, so the colour drawn at a hog says which picture it shows.
class NumberedHogPictures {
public:
    NumberedHogPictures() : kept(datafile)
    {
        for (int n = 0; n < count; n++) {
            objects[n] = DATAFILE{};
            if (n < 3 || n == 15) continue;
            BITMAP* b = create_bitmap(3, 3);
            clear_to_color(b, n);
            objects[n].dat = get_rle_sprite(b);
            destroy_bitmap(b);
        }
        objects[count].type = DAT_END;
        datafile = objects;
    }
    ~NumberedHogPictures()
    {
        datafile = kept;
        for (int n = 0; n < count; n++)
            if (objects[n].dat) destroy_rle_sprite((RLE_SPRITE*)objects[n].dat);
    }

private:
    static const int count = 26;
    DATAFILE objects[count + 1] = {};
    DATAFILE* kept;
};

TEST_F(Hogs, PictureFollowsTheSplatCounterOrTheHeadingAndTheFrame)
{
    NumberedHogPictures pictures;
    HogNode* h = hogs.begin();
    const int kept_frame = frame_counter;
    struct Case {
        int splat_counter;
        double heading;
        int frame;
        int object;
    } cases[] = {
        // The splash spreads every second frame, then the hog lies flat.
        {1, 0, 0, 16}, {2, 0, 0, 17}, {3, 0, 0, 17}, {4, 0, 0, 18}, {9, 0, 0, 20},
        {16, 0, 0, 24}, {17, 0, 0, 24}, {18, 0, 0, 25}, {20, 0, 0, 25}, {200, 0, 0, 25},
        // Walking: towards +x up to 32 and from 228, along y between, towards
        // -x from 96 to 164; the four frames change every 8 frames.
        {0, 0, 0, 11}, {0, 32, 8, 12}, {0, 32.5, 16, 9}, {0, 95.5, 31, 10},
        {0, 96, 32, 3}, {0, 128, 7, 3}, {0, 164, 8, 4}, {0, 164.5, 23, 9},
        {0, 196, 24, 10}, {0, 227.5, 0, 7}, {0, 228, 0, 11}, {0, 255.5, 15, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "counter " << c.splat_counter << ", heading " << c.heading << ", frame "
                                        << c.frame);
        h->x = fix(400);
        h->y = fix(400);
        h->update_position();
        h->heading = fix(c.heading);
        h->splat_counter = c.splat_counter;
        frame_counter = c.frame;
        const int sx = fixtoi(h->screen_pos.x), sy = fixtoi(h->screen_pos.y);
        putpixel(work_bitmap, sx, sy, 0);
        h->draw();
        EXPECT_EQ(getpixel(work_bitmap, sx, sy), c.object);
    }
    frame_counter = kept_frame;
    h->reset();
}

TEST_F(Hogs, ACarRunsAHogOverOnce)
{
    released_race(1);
    frames(2);
    HogNode* h = hogs.begin();
    CarNode* car = player1_car;
    // On the car's spot, as the hog hit test sees it before the physics.
    h->x = car->position.x;
    h->y = car->position.y;
    h->update_position();
    h->point = car->position;
    const int time_before = car->race_time();
    race_frame();
    EXPECT_GE(h->splat_counter, 1);
    EXPECT_EQ(car->hogs_splatted, 1);
    EXPECT_EQ(car->race_time(), time_before + 1 - 70);
    for (const Axle& a : car->axles)
        for (const Wheel& w : a.wheels) {
            EXPECT_GT(w.skid_countdown, 14000);
            EXPECT_EQ(w.skid_colour, 5);
        }
    // It still lies under the car, but a splatted hog is not hit again.
    frames(10);
    EXPECT_EQ(car->hogs_splatted, 1);
    // A new race clears the coloured marks and the bonus, and the hogs run in.
    xx_new_One_Player_Game();
    EXPECT_EQ(car->hogs_splatted, 0);
    EXPECT_EQ(h->splat_counter, 0);
    for (const Axle& a : car->axles)
        for (const Wheel& w : a.wheels) EXPECT_EQ(w.skid_countdown, 0);
}

TEST_F(Hogs, HitDistanceIsTheSumOfTheThreeOffsets)
{
    released_race(1);
    frames(2);
    HogNode* h = hogs.begin();
    CarNode* car = player1_car;
    struct Case {
        double dx, dy, dz;
        bool hit;
    } cases[] = {{10, 10, 4.9, true}, {10, 10, 5, false}, {-24.9, 0, 0, true}, {0, 0, -25, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << "," << c.dz);
        h->reset();
        car->hogs_splatted = 0;
        h->point = FixVector3(car->position.x + fix(c.dx), car->position.y + fix(c.dy), car->position.z + fix(c.dz));
        // The frame's hit test runs before anything moves.
        race_frame();
        EXPECT_EQ(car->hogs_splatted, c.hit ? 1 : 0);
    }
    h->reset();
}

}  // namespace
