#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "renderer/sprite_table.h"
#include "renderer/car_model.h"
#include "renderer/carpal.h"

namespace {

const float DEG = 3.1415927f / 180.0f;

// A memory bitmap that frees itself.
struct Bitmap {
    BITMAP* b;
    Bitmap(int w, int h) : b(create_bitmap(w, h)) { clear_to_color(b, 0); }
    ~Bitmap() { destroy_bitmap(b); }
    std::map<int, int> colours() const
    {
        std::map<int, int> n;
        for (int y = 0; y < b->h; y++)
            for (int x = 0; x < b->w; x++) n[b->line[y][x]]++;
        return n;
    }
};

FloatMatrix tilted_about_x(float degrees)
{
    FloatMatrix m = float_identity_matrix;
    float_matrix_rotate_x(m, degrees * DEG);
    return m;
}

BtImage image(int n)
{
    BtImage i;
    i.image_number = n;
    i.h_flipped = i.v_flipped = 0;
    return i;
}

// Tests that draw from the table start from an empty one and leave it as
// they found it.
class CarImages : public testing::Test {
protected:
    std::vector<RLE_SPRITE*> saved;
    void SetUp() override
    {
        saved.assign(table_sprites, table_sprites + r_index_length);
        for (int n = 0; n < r_index_length; n++) table_sprites[n] = nullptr;
    }
    void TearDown() override
    {
        for (int n = 0; n < r_index_length; n++) {
            if (table_sprites[n]) destroy_rle_sprite(table_sprites[n]);
            table_sprites[n] = saved[n];
        }
    }
};

enum { FRONT, RIGHT, LEFT, BOTTOM, ROOF, BACK };

}  // namespace

TEST(CarModel, ShiftedWedge)
{
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const FloatVector3& v : car_model_vertices) {
        const float c[3] = {v.x, v.y, v.z};
        for (int k = 0; k < 3; k++) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
    EXPECT_EQ(lo[0], -18.0f);
    EXPECT_EQ(hi[0], 12.0f);
    EXPECT_EQ(lo[1], -10.0f);
    EXPECT_EQ(hi[1], 10.0f);
    EXPECT_EQ(lo[2], -4.0f);
    EXPECT_EQ(hi[2], 13.0f);
    ASSERT_NE(scratch_bitmap, nullptr);
    EXPECT_EQ(scratch_bitmap->w, 100);
    EXPECT_EQ(scratch_bitmap->h, 100);
}

TEST(CarModel, CullingSeenSideOn)
{
    const FloatMatrix m = float_identity_matrix;
    EXPECT_GT(car_model_face_cross(m, RIGHT, 100, 100), fix(0));
    EXPECT_LT(car_model_face_cross(m, LEFT, 100, 100), fix(0));
    for (int f : {FRONT, BOTTOM, ROOF, BACK}) EXPECT_EQ(car_model_face_cross(m, f, 100, 100).v, 0) << "face " << f;
}

// The view of a level car facing +x from the slanted camera.
TEST(CarModel, CullingSeenFromAbove)
{
    const FloatMatrix m = tilted_about_x(-30.0f);
    EXPECT_GT(car_model_face_cross(m, RIGHT, 100, 100), fix(0));
    EXPECT_GT(car_model_face_cross(m, ROOF, 100, 100), fix(0));
    EXPECT_LT(car_model_face_cross(m, LEFT, 100, 100), fix(0));
    EXPECT_LT(car_model_face_cross(m, BOTTOM, 100, 100), fix(0));
}

TEST(CarModel, RenderDrawsTheFacesInTheirColours)
{
    {
        // Side on: the right side filled, the edge-on faces drawn as lines.
        Bitmap b(100, 100);
        render_car_model(b.b, float_identity_matrix, 6, 9);
        std::map<int, int> n = b.colours();
        EXPECT_GT(n[9], 250);  // the side's area is about 30 x 12
        EXPECT_GT(n[6], 0);
        EXPECT_LT(n[6], 60);  // the roof edge on is a line
        // Centred: the back end at x = -18 + 50, the bottom at y = 4 + 50.
        EXPECT_EQ(getpixel(b.b, 40, 50), 9);
        EXPECT_EQ(getpixel(b.b, 20, 50), 0);
    }
    {
        Bitmap b(100, 100);
        render_car_model(b.b, tilted_about_x(-30.0f), 6, 9);
        std::map<int, int> n = b.colours();
        EXPECT_GT(n[6], 200);
        EXPECT_GT(n[9], 200);
        EXPECT_EQ(n.count(1), 0u);  // the bottom is culled
    }
}

// Every image holds only colour 0 and the shades of the first car ramp, so
// the tinted draw gives it any car's colours.
TEST(CarModel, TableImagesHoldFirstRampShades)
{
    std::set<int> seen;
    Bitmap b(100, 100);
    for (int n = 0; n < r_index_length; n += 7) {
        RLE_SPRITE* s = render_table_image(n);
        ASSERT_EQ(s->w, 100);
        ASSERT_EQ(s->h, 100);
        clear_to_color(b.b, 0);
        draw_rle_sprite(b.b, s, 0, 0);
        for (auto& c : b.colours()) {
            if (c.first == 0) continue;
            ASSERT_GE(c.first, 128) << "image " << n;
            ASSERT_LE(c.first, 159) << "image " << n;
            seen.insert(c.first);
        }
        destroy_rle_sprite(s);
    }
    // Roof, sides, both ends and the bottom each have a shade of their own.
    EXPECT_EQ(seen, (std::set<int>{132, 138, 142, 148, 156}));
}

TEST_F(CarImages, MissingImageIsRenderedOnceAndKept)
{
    ASSERT_EQ(table_sprites[8], nullptr);
    Bitmap first(46, 46), second(46, 46);
    draw_table_sprite(first.b, image(8), 6, 9, 5);
    RLE_SPRITE* kept = table_sprites[8];
    ASSERT_NE(kept, nullptr);
    // Another car with other shades shares the image made for the first.
    draw_table_sprite(second.b, image(8), 4, 3, 5);
    EXPECT_EQ(table_sprites[8], kept);
    for (int y = 0; y < 46; y++)
        for (int x = 0; x < 46; x++) ASSERT_EQ(getpixel(first.b, x, y), getpixel(second.b, x, y));
}

// A car's 46 x 46 sprite bitmap gets the 100 x 100 image clipped, centre on
// centre: pixel (x, y) shows image pixel (x + 27, y + 27).
TEST_F(CarImages, SmallBitmapGetsTheImageCentred)
{
    const int n = 500;
    Bitmap big(100, 100), small(46, 46);
    draw_table_sprite(big.b, image(n), 6, 9, 5);
    draw_table_sprite(small.b, image(n), 6, 9, 5);
    int drawn = 0;
    for (int y = 0; y < 46; y++)
        for (int x = 0; x < 46; x++) {
            ASSERT_EQ(getpixel(small.b, x, y), getpixel(big.b, x + 27, y + 27)) << x << "," << y;
            drawn += getpixel(small.b, x, y) != 0;
        }
    EXPECT_GT(drawn, 200);
}

// The light colour picks the ramp: 5 and any colour without an override
// leave the image as it is, 6, 18 and 3 move it to the other three ramps.
TEST_F(CarImages, LightColourPicksTheRamp)
{
    const int n = 8;
    Bitmap plain(100, 100);
    draw_table_sprite(plain.b, image(n), 6, 9, 5);
    const struct {
        int light, shift;
    } ramps[] = {{5, 0}, {7, 0}, {6, 32}, {18, 64}, {3, 96}};
    for (auto r : ramps) {
        Bitmap b(100, 100);
        draw_table_sprite(b.b, image(n), 6, 9, r.light);
        for (int y = 0; y < 100; y++)
            for (int x = 0; x < 100; x++) {
                const int p = getpixel(plain.b, x, y);
                ASSERT_EQ(getpixel(b.b, x, y), p ? p + r.shift : 0) << "light " << r.light;
            }
    }
}
