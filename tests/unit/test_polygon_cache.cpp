// Patterned polygons from kept rows: whatever the shape (convex or not,
// flat, crossing itself, a point) and wherever it lies (inside, across an
// edge, outside), the pixels are the library's own, the first time and when
// the rows are reused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/plat.h"
#include "platform/polygon_cache.h"

namespace {

class PolygonCache : public testing::Test {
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

    // Both bitmaps over the same speckled ground.
    void ground(unsigned seed)
    {
        std::srand(seed);
        for (int y = 0; y < got->h; y++)
            for (int x = 0; x < got->w; x++) got->line[y][x] = want->line[y][x] = (unsigned char)(std::rand() % 7);
    }

    // The library's polygon in want, the kept one in got; true when alike.
    bool same(int n, const int* points, int colour)
    {
        drawing_mode(DRAW_MODE_MASKED_PATTERN, pattern, 0, 0);
        polygon(want, n, points, colour);
        solid_mode();
        plat_polygon_masked_pattern(got, n, points, pattern, colour);
        for (int y = 0; y < got->h; y++)
            if (std::memcmp(got->line[y], want->line[y], (size_t)got->w) != 0) return false;
        return true;
    }

    BITMAP *got = nullptr, *want = nullptr, *pattern = nullptr;
};

TEST_F(PolygonCache, EveryShapeAnywhereGivesTheLibrarysPixels)
{
    std::srand(7);
    int differing = 0;
    for (int i = 0; i < 4000; i++) {
        const int n = 1 + std::rand() % 8;
        // Small shapes at every offset, large ones, and some across or
        // beyond the bitmap's edges.
        const int reach = i % 3 == 0 ? 40 : 9;
        const int cx = std::rand() % 110 - 7, cy = std::rand() % 94 - 7;
        int points[16];
        for (int k = 0; k < n; k++) {
            points[2 * k] = cx + std::rand() % reach;
            points[2 * k + 1] = cy + std::rand() % reach;
        }
        ground((unsigned)i);
        const int colour = 10 + i % 200;
        if (!same(n, points, colour)) differing++;
        // Once more: now from the kept rows, moved by whole pixels.
        for (int k = 0; k < n; k++) {
            points[2 * k] += 3;
            points[2 * k + 1] -= 2;
        }
        if (!same(n, points, colour)) differing++;
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(PolygonCache, AShapeSeenBeforeIsDrawnFromItsKeptRows)
{
    const int a[8] = {20, 20, 35, 24, 31, 40, 18, 33};
    const int b[8] = {41, 11, 56, 15, 52, 31, 39, 24};  // a moved by (21, -9)
    ground(1);
    const PolygonCacheCounts before = plat_polygon_cache_counts();
    EXPECT_TRUE(same(4, a, 1));
    EXPECT_TRUE(same(4, b, 1));
    const PolygonCacheCounts after = plat_polygon_cache_counts();
    EXPECT_LE(after.learnt - before.learnt, 1);
    EXPECT_GE(after.reused - before.reused, 1);
}

}  // namespace
