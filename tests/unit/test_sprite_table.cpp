/*
 * Checks the layout of the sprite table and the conversions between image number, cell and viewing
 * angles. A number is bt_integral[e] + t * b_size[e] + b, so bearing varies fastest, then twist,
 * then elevation band. index_to_angles gives the view a cell is rendered from, and angles_to_index
 * goes the other way, folding views from behind or below into stored cells plus mirror flags. The
 * elevation that no band covers is tried in a child process, because the check ends the program.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "renderer/sprite_table.h"
#include "support/child_process.h"

namespace {

const float PI = 3.1415927f;
const float HALF_PI = 1.5707964f;
const float TWO_PI = 6.2831855f;

BtImage image(int n)
{
    BtImage i;
    i.image_number = n;
    i.h_flipped = i.v_flipped = 0;
    return i;
}

}  // namespace

TEST(SpriteTable, Shape)
{
    const int b[E_SIZE] = {17, 15, 13, 11, 9, 7, 5, 5};
    const int t[E_SIZE] = {32, 28, 24, 20, 16, 12, 8, 4};
    // Each band starts where the previous one's b * t images end: band 0 holds 17 * 32 = 544, band
    // 1 adds 15 * 28 = 420 to reach 964, and the last adds 5 * 4 to 1764, giving the total 1784.
    const int first[E_SIZE] = {0, 544, 964, 1276, 1496, 1640, 1724, 1764};
    for (int e = 0; e < E_SIZE; e++) {
        EXPECT_EQ(b_size[e], b[e]) << e;
        EXPECT_EQ(t_size[e], t[e]) << e;
        EXPECT_EQ(bt_integral[e], first[e]) << e;
    }
    EXPECT_EQ(r_index_length, 1784);
    // The file name carries the image count, so changing a band's size changes the name too.
    EXPECT_STREQ(sprite_file_name.chars(), "b-1784.dat");
}

TEST(SpriteTable, BandOfImagesAtTheBandEdges)
{
    const int cases[][2] = {{0, 0}, {543, 0}, {544, 1}, {963, 1}, {964, 2}, {1723, 5}, {1724, 6}, {1763, 6}, {1764, 7}, {1783, 7}};
    for (const auto& c : cases) EXPECT_EQ(image_to_e[c[0]], c[1]) << "image " << c[0];
}

TEST(SpriteTable, LastImageCell)
{
    // 1783 - 1764 = 19, and with 5 bearings per twist step that is 3 * 5 + 4.
    BtIndex i = image_to_index(image(1783));
    EXPECT_EQ(i.e_index, 7);
    EXPECT_EQ(i.t_index, 3);
    EXPECT_EQ(i.b_index, 4);
}

TEST(SpriteTable, EveryImageNumberRoundTrips)
{
    for (int n = 0; n < r_index_length; n++) {
        for (int flags = 0; flags < 4; flags++) {
            BtImage in = image(n);
            in.h_flipped = flags & 1;
            in.v_flipped = (flags >> 1) & 1;
            BtImage out = index_to_image(image_to_index(in));
            ASSERT_EQ(out.image_number, n);
            ASSERT_EQ(out.h_flipped, in.h_flipped);
            ASSERT_EQ(out.v_flipped, in.v_flipped);
        }
    }
}

// The view an image is rendered from lies in the image's own cell; at the
// end-on bearing -pi/2 it comes back mirrored, with the twist reflected.
TEST(SpriteTable, RenderedViewFallsInItsOwnCell)
{
    for (int n = 0; n < r_index_length; n++) {
        BtIndex cell = image_to_index(image(n));
        BtIndex again = angles_to_index(index_to_angles(cell));
        const int t_steps = t_size[cell.e_index];
        const bool end_on = cell.b_index == 0;
        ASSERT_EQ(again.e_index, cell.e_index) << n;
        ASSERT_EQ(again.b_index, cell.b_index) << n;
        // Mirroring turns step t into t_steps - t, for example 3 into 29 of 32. The remainder
        // keeps step 0 at 0 instead of t_steps, which would be outside the band.
        ASSERT_EQ(again.t_index, end_on ? (t_steps - cell.t_index) % t_steps : cell.t_index) << n;
        ASSERT_EQ((bool)again.h_flipped, end_on) << n;
        ASSERT_FALSE(again.v_flipped) << n;
    }
}

TEST(SpriteTable, SignedNormalisation)
{
    // Pi itself is kept, not turned into -pi.
    EXPECT_EQ(normalise_angle_signed(PI), PI);
    EXPECT_EQ(normalise_angle_signed(-0.5f), -0.5f);
    EXPECT_FLOAT_EQ(normalise_angle_signed(3.2f), 3.2f - TWO_PI);
    EXPECT_EQ(normalise_angle_signed(TWO_PI), 0.0f);
}

TEST(SpriteTable, AnglesToCell)
{
    // With float arguments nextafter moves by one float step; a double step would be lost in
    // rounding back to float.
    const float just_above_half_pi = std::nextafter(HALF_PI, 4.0f);
    const float just_below_two_pi = std::nextafter(TWO_PI, 0.0f);
    struct Case {
        const char* what;
        BtAngles a;
        int e, t, b;
        bool h, v;
        int image;
    } cases[] = {
        {"straight on", {0.0f, 0.0f, 0.0f}, 0, 0, 8, false, false, 8},
        {"bearing exactly pi/2", {HALF_PI, 0.0f, 0.0f}, 0, 0, 16, false, false, 16},
        // -pi/2 comes back from the normalisation a hair below -pi/2 in
        // single precision, so it is served mirrored (the car is seen end on).
        {"bearing -pi/2", {-HALF_PI, 0.0f, 0.0f}, 0, 0, 0, true, false, 0},
        {"bearing just above pi/2", {just_above_half_pi, 0.0f, 0.0f}, 0, 0, 16, true, false, 16},
        {"bearing pi", {PI, 0.0f, 0.0f}, 0, 0, 8, true, false, 8},
        {"elevation pi/2", {0.0f, HALF_PI, 0.0f}, 7, 0, 2, false, false, 1766},
        {"twist just below 2pi", {0.0f, 0.0f, just_below_two_pi}, 0, 0, 8, false, false, 8},
        // t -> pi - t: pi - 0.3 in 28 steps is step 13.
        {"elevation below the ground", {0.0f, -0.2f, 0.3f}, 1, 13, 7, false, true, 544 + 13 * 15 + 7},
        // Both: t -> pi - t -> 2pi - t, b -> pi - b.
        {"both mirrors", {2.0f, -0.3f, 1.0f}, 2, 16, 10, true, true, 964 + 16 * 13 + 10},
        {"bearing behind, twist reflected", {PI, 0.0f, 0.5f}, 0, 29, 8, true, false, 29 * 17 + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // "Both mirrors" traced: bearing 2.0 folds to 1.14, which is 4 steps of pi/12 past the
        // middle step 6, so b = 10. Elevation 0.3 is nearest band 2. Twist 1.0 becomes 2.14, then
        // 4.14, which is nearest step 16 of 24. A twist just below 2pi rounds up to a full turn
        // and must wrap to step 0.
        BtIndex i = angles_to_index(c.a);
        EXPECT_EQ(i.e_index, c.e);
        EXPECT_EQ(i.t_index, c.t);
        EXPECT_EQ(i.b_index, c.b);
        EXPECT_EQ((bool)i.h_flipped, c.h);
        EXPECT_EQ((bool)i.v_flipped, c.v);
        EXPECT_EQ(index_to_image(i).image_number, c.image);
    }
}

TEST(SpriteTable, RenderedViewAngles)
{
    BtIndex i = image_to_index(image(8));
    BtAngles a = index_to_angles(i);
    EXPECT_EQ(a.bearing, 0.0f);
    EXPECT_EQ(a.elevation, 0.0f);
    EXPECT_EQ(a.twist, 0.0f);
    a = index_to_angles(image_to_index(image(1783)));
    EXPECT_FLOAT_EQ(a.bearing, HALF_PI);
    EXPECT_FLOAT_EQ(a.elevation, 7 * 0.19634955f);
    EXPECT_FLOAT_EQ(a.twist, 3 * TWO_PI / 4);
}

// An elevation the table has no band for ends the program at the band check.
TEST(SpriteTable, ElevationOutsideTheBandsIsFatal)
{
    ChildResult r = run_in_child([] { angles_to_index({0.0f, 2.0f, 0.0f}); });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, 1);
    // The line number is left out of the comparison, so edits to sprite_table.cpp do not break the
    // test.
    EXPECT_EQ(r.out.rfind("*** Assertion failed at sprite_table.cpp line ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(": ans.e_index < E_SIZE\n"), std::string::npos) << r.out;
}
