/*
 * Builds small closed tracks, runs the curve, terrain and crossing code over them, and reads the
 * results back from the maps. The fixture points the globals hills and tracks at its own lists, so
 * a test only has to append nodes in track order. Three scales meet here: nodes are in world
 * units, curve points in eighths of a unit, and a terrain cell covers two units each way.
 * calc_track_spline() leaves its points in the shared arrays spline_x and spline_y, which the next
 * call overwrites.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/screen.h"
#include "levels/fixed_line.h"
#include "levels/hill.h"
#include "levels/level.h"
#include "levels/relief.h"
#include "levels/track.h"
#include "levels/track_spline.h"
#include "levels/track_surface.h"
#include "support/level_fixture.h"

namespace {

// A 1024 x 512 level on flat ground with the given closed track.
class SurfaceTest : public testing::Test {
protected:
    LevelScreen display{1024, 512};
    HillList no_hills;
    TrackList list;

    void SetUp() override
    {
        LevelScreen::use_size(1024, 512);
        hills = &no_hills;
        tracks = &list;
    }
    // The lists are members and are destroyed after this runs; without the reset the globals would
    // go on pointing at them.
    void TearDown() override
    {
        tracks = nullptr;
        hills = nullptr;
    }
    TrackNode* add(int x, int y, bool checkpoint = false)
    {
        TrackNode* n = new TrackNode();
        n->x = fix(x);
        n->y = fix(y);
        n->checkpoint = checkpoint;
        n->append_to(&list);
        return n;
    }
    // Takes world units: (500, 500) reads column 250 of row 250.
    int cell(int wx, int wy) { return ttype_bitty->line[wy / 2][wx / 2]; }
    // Copies the points out of the shared arrays, so that two curves can be compared. It reads
    // count + 1 entries, because calc_track_spline() also fills the one at count.
    std::vector<int> points(TrackNode* n, int count)
    {
        calc_track_spline(n, count);
        std::vector<int> v;
        for (int i = 0; i <= count; i++) {
            v.push_back(spline_x[i]);
            v.push_back(spline_y[i]);
        }
        return v;
    }
};

TEST_F(SurfaceTest, NoTrackLeavesTheTerrainMapEmpty)
{
    // Filled with another value first, so that the test sees the map being cleared and not merely
    // left alone.
    clear_to_color(ttype_bitty, 7);
    render_track_surface();
    for (int j = 0; j < ttype_bitty->h; j++)
        for (int i = 0; i < ttype_bitty->w; i++) ASSERT_EQ(ttype_bitty->line[j][i], 0);
}

TEST_F(SurfaceTest, SquareGivesAClosedRoadWithKerbsAtItsEdges)
{
    TrackNode* first = add(300, 300);
    add(700, 300);
    add(700, 700);
    add(300, 700);
    render_track_surface();
    // Every curve point of every segment lies on road or kerb.
    for (TrackNode* n = first; n; n = n->next()) {
        const int count = track_segment_points(n);
        EXPECT_EQ(count, 100);
        calc_track_spline(n, count);
        for (int i = 0; i < count; i++) {
            // Eighths of a unit to cells of two units is a division by 16: x = 300 is stored as
            // 2400 and lands in cell 150.
            int t = ttype_bitty->line[spline_y[i] >> 4][spline_x[i] >> 4];
            ASSERT_TRUE(t == TERRAIN_ROAD || t == TERRAIN_KERB_A || t == TERRAIN_KERB_B) << i << ": " << t;
        }
    }
    // Across the middle of the first side: road, kerb 60 units out, then
    // nothing; the inside of the square stays untouched.
    calc_track_spline(first, 100);
    const double mx = spline_x[50] / 8.0, my = spline_y[50] / 8.0;
    const double dx = spline_x[51] / 8.0 - mx, dy = spline_y[51] / 8.0 - my, dl = std::hypot(dx, dy);
    // Steps d units from the middle of the side at right angles to the curve, whose direction
    // comes from points 50 and 51. The sign of d picks the side.
    auto across = [&](double d) { return cell((int)(mx - dy / dl * d), (int)(my + dx / dl * d)); };
    EXPECT_EQ(across(0), TERRAIN_ROAD);
    EXPECT_EQ(across(40), TERRAIN_ROAD);
    EXPECT_EQ(across(-40), TERRAIN_ROAD);
    for (int side : {1, -1}) {
        bool kerb = false;
        // Looks through a band around 60, since rounding to cells of two units can shift the kerb
        // a little.
        for (int d = 56; d <= 66; d++) {
            const int t = across(side * d);
            kerb = kerb || t == TERRAIN_KERB_A || t == TERRAIN_KERB_B;
        }
        EXPECT_TRUE(kerb) << side;
    }
    EXPECT_EQ(across(80), TERRAIN_NONE);
    EXPECT_EQ(across(-80), TERRAIN_NONE);
    EXPECT_EQ(cell(500, 500), TERRAIN_NONE);
    // Both kerb lines start at the first node: a line of code 4 across it.
    const FixVector2 tangent = track_node_tangent(first);
    const double len = std::hypot(fixtof(tangent.x), fixtof(tangent.y));
    const double ax = -fixtof(tangent.y) / len, ay = fixtof(tangent.x) / len;
    for (int d = 6; d <= 50; d += 4) {
        EXPECT_EQ(cell((int)std::lround(300 + ax * d), (int)std::lround(300 + ay * d)), TERRAIN_KERB_A) << d;
        EXPECT_EQ(cell((int)std::lround(300 - ax * d), (int)std::lround(300 - ay * d)), TERRAIN_KERB_A) << d;
    }
}

TEST_F(SurfaceTest, SplineEndsAtBothNodesAndShortSegmentsGetNoPoints)
{
    TrackNode* a = add(100, 100);
    TrackNode* b = add(102, 101);
    add(400, 400);
    EXPECT_EQ(track_segment_points(a), 0);
    calc_track_spline(a, 0);
    // With no points to spread, entry 0 holds the end of the segment and not its start.
    EXPECT_EQ(spline_x[0], 102 * 8);
    EXPECT_EQ(spline_y[0], 101 * 8);
    const int count = track_segment_points(b);
    calc_track_spline(b, count);
    EXPECT_EQ(spline_x[0], 102 * 8);
    EXPECT_EQ(spline_y[0], 101 * 8);
    // Points 0 to count - 1 run from node to node, and the entry at count repeats the end. With a
    // count of 1 there is no step between the two ends, which is why that case is tested on its
    // own below.
    EXPECT_EQ(spline_x[count - 1], 400 * 8);
    EXPECT_EQ(spline_y[count - 1], 400 * 8);
    EXPECT_EQ(spline_x[count], 400 * 8);
    // A single point cannot be spread along the curve: the first node.
    calc_track_spline(b, 1);
    EXPECT_EQ(spline_x[0], 102 * 8);
    EXPECT_EQ(spline_x[1], 400 * 8);
}

TEST_F(SurfaceTest, TurningANodeChangesBothSegmentsThatMeetThere)
{
    TrackNode* n0 = add(200, 200);
    TrackNode* n1 = add(600, 200);
    TrackNode* n2 = add(600, 600);
    TrackNode* n3 = add(200, 600);
    const std::vector<int> before0 = points(n0, 50), before1 = points(n1, 50), before2 = points(n2, 50),
                           before3 = points(n3, 50);
    // Turning n1 changes its tangent, which shapes the segment arriving from n0 and the one
    // leaving for n2. The other two do not touch n1 and must stay the same to the last eighth.
    n1->angle = fix(10);
    EXPECT_NE(points(n0, 50), before0);
    EXPECT_NE(points(n1, 50), before1);
    EXPECT_EQ(points(n2, 50), before2);
    EXPECT_EQ(points(n3, 50), before3);
}

TEST_F(SurfaceTest, TwoNodesGiveAStraightRoad)
{
    TrackNode* a = add(100, 200);
    add(900, 600);
    calc_track_spline(a, 200);
    for (int i = 0; i <= 200; i++) {
        // On the line y = 200 + (x - 100) / 2, to within the eighths.
        const double x = spline_x[i] / 8.0, y = spline_y[i] / 8.0;
        ASSERT_NEAR(y, 200 + (x - 100) / 2, 0.3) << i;
    }
}

TEST_F(SurfaceTest, TooManyCurvePointsIsABrokenInvariant)
{
    TrackNode* a = add(100, 200);
    add(900, 600);
    // The call ends the process with code 1, so it runs in a child of its own.
    EXPECT_EXIT(calc_track_spline(a, spline_maxlen + 1), testing::ExitedWithCode(1), "");
}

TEST_F(SurfaceTest, StartLineIsDotsAndCheckpointsAreDashes)
{
    // The start's neighbours lie straight below and to its right, so its
    // line runs along x; the checkpoint's along y.
    add(300, 300, true);
    TrackNode* cp = add(500, 300, true);
    add(700, 300);
    add(500, 800);
    // The crossings are drawn at the height of the ground, so the relief has to be worked out
    // before them.
    calc_relief();
    const double lift = std::sqrt(3.0) * 23.0;
    draw_track_crossing(list.begin(), 17);
    // The lift is about 39.8, so the row is (300 - 39.8) / 2, cut to 130. The line reaches 60
    // units either way, from 240 to 360; the pixels next to its ends are left unchecked.
    const int row = (int)((300 - lift) / 2);
    for (BITMAP* b : {screen, work_bitmap, background_bitmap})
        for (int x = 242; x <= 356; x++) ASSERT_EQ(getpixel(b, x, row), 4) << x;
    EXPECT_EQ(getpixel(background_bitmap, 236, row), 0);
    EXPECT_EQ(getpixel(background_bitmap, 362, row), 0);

    // Dashes at 0-6, 12-18, ... units from the line's top, halved.
    clear_to_color(background_bitmap, 0);
    draw_track_crossing(cp, 9);
    const double top = 300 - 60;
    for (int k = 0; k < 10; k++) {
        // Samples the middle of a dash and of the gap after it. For k = 0 these are (243 - 39.8) /
        // 2, rounded to 102, and (249 - 39.8) / 2, rounded to 105.
        const int dash = (int)std::lround((top + 12 * k + 3 - lift) / 2);
        const int gap = (int)std::lround((top + 12 * k + 9 - lift) / 2);
        EXPECT_EQ(getpixel(background_bitmap, 500, dash), 9) << k;
        EXPECT_EQ(getpixel(background_bitmap, 500, gap), 0) << k;
    }

    // Plain nodes draw nothing.
    clear_to_color(background_bitmap, 0);
    for (TrackNode* n = list.begin(); n; n = n->next()) n->checkpoint = false;
    render_track_crossings();
    int n = 0;
    for (int y = 0; y < 512; y++)
        for (int x = 0; x < 1024; x++) n += getpixel(background_bitmap, x, y) != 0;
    EXPECT_EQ(n, 0);
}

TEST(DrawFixedLine, DrawsSolidInsideAndClipsOutside)
{
    plat_early_init();
    BITMAP* b = create_bitmap(20, 10);
    clear_to_color(b, 0);
    const FixVector2 a(fix(2.4), fix(2.5)), c(fix(8.6), fix(2.2));
    draw_fixed_line(b, &a, &c, 5);  // rounds to (2, 3)-(9, 2)
    EXPECT_EQ(getpixel(b, 2, 3), 5);
    EXPECT_EQ(getpixel(b, 9, 2), 5);
    clear_to_color(b, 0);
    // The line starts ten pixels left of the bitmap; what remains is x = 0 to 10, its end point
    // included.
    const FixVector2 out(fix(-10), fix(5)), in(fix(10), fix(5));
    draw_fixed_line(b, &out, &in, 3);
    for (int x = 0; x < 20; x++) EXPECT_EQ(getpixel(b, x, 5), x <= 10 ? 3 : 0) << x;
    destroy_bitmap(b);
}

}  // namespace
