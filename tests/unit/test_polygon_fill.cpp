// Filled polygons as the library fills them: whatever the shape (convex or
// not, flat, crossing itself, a point, many vertices on one row) and
// wherever it lies (inside, across any edge, outside, in a clipping
// rectangle), solid and through a masked pattern, the pixels are the
// library's own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/plat.h"
#include "platform/polygon_fill.h"

namespace {

class PolygonFill : public testing::Test {
protected:
    void SetUp() override
    {
        plat_early_init();
        got = create_bitmap(96, 80);
        want = create_bitmap(96, 80);
        pattern = create_bitmap(4, 2);
        clear_to_color(pattern, 0);
        putpixel(pattern, 0, 0, 1);
        putpixel(pattern, 3, 0, 9);
        putpixel(pattern, 1, 1, 1);
        putpixel(pattern, 2, 1, 1);
    }
    void TearDown() override
    {
        destroy_bitmap(got);
        destroy_bitmap(want);
        destroy_bitmap(pattern);
    }

    // Both bitmaps over the same speckled ground, clipped alike.
    void ground(unsigned seed, bool clipped)
    {
        static unsigned char speckle[96 * 80 + 512];
        static bool made = false;
        if (!made) {
            for (unsigned char& c : speckle) c = (unsigned char)(std::rand() % 7);
            made = true;
        }
        std::srand(seed);
        const int from = std::rand() % 512;
        for (int y = 0; y < got->h; y++) {
            std::memcpy(got->line[y], speckle + from + y * got->w, (size_t)got->w);
            std::memcpy(want->line[y], speckle + from + y * got->w, (size_t)got->w);
        }
        if (clipped) {
            const int x1 = std::rand() % 30, y1 = std::rand() % 30, x2 = 50 + std::rand() % 40, y2 = 40 + std::rand() % 35;
            set_clip_rect(got, x1, y1, x2, y2);
            set_clip_rect(want, x1, y1, x2, y2);
        } else {
            set_clip_rect(got, 0, 0, got->w - 1, got->h - 1);
            set_clip_rect(want, 0, 0, want->w - 1, want->h - 1);
        }
    }

    bool alike() const
    {
        for (int y = 0; y < got->h; y++)
            if (std::memcmp(got->line[y], want->line[y], (size_t)got->w) != 0) return false;
        return true;
    }

    // The library's polygon in want, ours in got, solid and patterned.
    bool same(int n, const int* points, int colour)
    {
        polygon(want, n, points, colour);
        plat_polygon(got, n, points, colour);
        if (!alike()) return false;
        drawing_mode(DRAW_MODE_MASKED_PATTERN, pattern, 0, 0);
        polygon(want, n, points, colour + 1);
        solid_mode();
        plat_polygon_masked_pattern(got, n, points, pattern, colour + 1);
        return alike();
    }

    BITMAP *got = nullptr, *want = nullptr, *pattern = nullptr;
};

TEST_F(PolygonFill, AnyShapeAnywhereGivesTheLibrarysPixels)
{
    std::srand(7);
    int differing = 0;
    for (int i = 0; i < 30000; i++) {
        const int n = 1 + std::rand() % 10;
        // Small shapes at every offset, large ones, some across or beyond the
        // bitmap's edges, and some with their vertices on few rows.
        const int reach = i % 3 == 0 ? 60 : i % 3 == 1 ? 12 : 5;
        const int cx = std::rand() % 120 - 20, cy = std::rand() % 100 - 15;
        const int rows = i % 5 == 0 ? 2 : reach;
        int points[20];
        for (int k = 0; k < n; k++) {
            points[2 * k] = cx + std::rand() % reach;
            points[2 * k + 1] = cy + std::rand() % rows;
        }
        ground((unsigned)i, i % 4 == 0);
        if (!same(n, points, 10 + i % 200)) differing++;
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(PolygonFill, WheelHexagonsAtEveryTurnAndSlant)
{
    // Hexagons of radius 5 as the wheels are drawn: turned, squashed by the
    // view and at fractional centres, before rounding.
    int differing = 0, shapes = 0;
    for (int turn = 0; turn < 64; turn++) {
        for (int slant = 0; slant < 12; slant++) {
            for (int shift = 0; shift < 4; shift++) {
                int points[12];
                for (int k = 0; k < 6; k++) {
                    const double a = (turn / 64.0 + k / 6.0) * 6.283185307179586;
                    const double sx = std::cos(slant * 0.26), sy = 0.5 + slant * 0.04;
                    points[2 * k] = (int)std::lround(30 + shift * 0.3 + 5 * std::cos(a) * sx);
                    points[2 * k + 1] = (int)std::lround(20 + shift * 0.45 + 5 * std::sin(a) * sy + 2 * std::cos(a));
                }
                ground((unsigned)(turn * 100 + slant), false);
                if (!same(6, points, 1)) differing++;
                shapes++;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(shapes, 64 * 12 * 4);
}

TEST_F(PolygonFill, ShapesReachingFarOutsideTheBitmap)
{
    // Edges thousands of pixels long, flat ones among them, on both sides of
    // the size beyond which the edges' fixed-point steps would overflow.
    const int shapes[][8] = {
        {-2047, 30, 2047, 30, 2047, 31, -2047, 31},  {-1, 20, 4095, 20, 4095, 60, -1, 60},
        {4095, 10, -1, 10, 30, 70, 30, 70},          {-2047, -2047, 2047, 2047, 2047, -2047, -2047, 2047},
        {-4000, 5, 4000, 6, 4000, 75, -4000, 74},    {50, -3000, 51, 3000, 10, 3000, 9, -3000},
        {-2048, 40, 2047, 41, -2048, 42, 2047, 43},  {0, 0, 4095, 79, 95, 0, -4095, 79},
    };
    int differing = 0;
    for (const auto& points : shapes) {
        for (int clipped = 0; clipped < 2; clipped++) {
            ground((unsigned)(points[0] + clipped), clipped == 1);
            if (!same(4, points, 33)) differing++;
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
