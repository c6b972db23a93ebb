// A bitmap in large pages is a bitmap like any other: the library draws,
// clips, blits and makes sub-bitmaps in it alike, and destroys it.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/large_bitmap.h"
#include "platform/plat.h"
#include "support/allegro_internals.h"

namespace {

// Draws the same things into both bitmaps and compares the results, so no expected picture is
// needed.
TEST(LargeBitmap, DrawsAndBlitsAsAnOrdinaryBitmap)
{
    if (const char* why = speedups_off()) GTEST_SKIP() << why;
    plat_early_init();
    // The 1 x 1 bitmap makes nearly all of the drawing fall outside, and with 3 rows the blit
    // height 3 / 4 is 0, an empty copy.
    const int sizes[][2] = {{2048, 1024}, {1000, 3}, {1, 1}};
    for (const auto& size : sizes) {
        BITMAP* large = plat_create_large_bitmap(size[0], size[1]);
        BITMAP* plain = create_bitmap(size[0], size[1]);
        ASSERT_NE(large, nullptr);
        EXPECT_EQ(large->w, size[0]);
        EXPECT_EQ(large->h, size[1]);
        for (BITMAP* b : {large, plain}) {
            clear_to_color(b, 7);
            set_clip_rect(b, 3, 1, b->w - 5, b->h - 2);
            rectfill(b, -10, -10, 700, 600, 12);
            circlefill(b, 900, 500, 300, 40);
            putpixel(b, 0, 0, 99);
            BITMAP* sub = create_sub_bitmap(b, 0, 0, b->w / 2 + 1, b->h);
            // Ends one pixel beyond the last column and row, so the sub-bitmap has to clip it.
            line(sub, 0, 0, sub->w, sub->h, 3);
            destroy_bitmap(sub);
            blit(b, b, 0, 0, b->w / 3, b->h / 4, b->w / 2, b->h / 2);
        }
        int differing = 0;
        // Counts differing rows, comparing only the w visible bytes at one byte per pixel.
        for (int y = 0; y < large->h; y++) differing += std::memcmp(large->line[y], plain->line[y], (size_t)large->w) != 0;
        EXPECT_EQ(differing, 0) << size[0] << "x" << size[1];
        destroy_bitmap(large);
        destroy_bitmap(plain);
    }
}

}  // namespace
