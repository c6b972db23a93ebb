// The copies of rectangles leave what the library's blit leaves: a copy row
// by row clipped alike wherever the rectangles lie, and a copy of only what
// differs the rectangle equal to the source and everything around it
// untouched, however little or much differs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/plat.h"
#include "platform/screen_copy.h"

namespace {

TEST(ScreenCopy, RowByRowIsClippedAsTheLibraryClips)
{
    plat_early_init();
    BITMAP* src = create_bitmap(70, 50);
    BITMAP* got = create_bitmap(90, 60);
    BITMAP* want = create_bitmap(90, 60);
    std::srand(9);
    for (int y = 0; y < src->h; y++)
        for (int x = 0; x < src->w; x++) src->line[y][x] = (unsigned char)(1 + std::rand() % 250);
    int differing = 0;
    for (int i = 0; i < 20000; i++) {
        clear_to_color(got, 0);
        clear_to_color(want, 0);
        if (i % 2) {
            const int x1 = std::rand() % 40, y1 = std::rand() % 30;
            set_clip_rect(got, x1, y1, x1 + std::rand() % 50, y1 + std::rand() % 30);
        } else {
            set_clip_rect(got, 0, 0, got->w - 1, got->h - 1);
        }
        want->cl = got->cl, want->cr = got->cr, want->ct = got->ct, want->cb = got->cb;
        const int sx = std::rand() % 100 - 15, sy = std::rand() % 80 - 15;
        const int dx = std::rand() % 120 - 15, dy = std::rand() % 90 - 15;
        const int w = std::rand() % 90 - 5, h = std::rand() % 70 - 5;
        blit(src, want, sx, sy, dx, dy, w, h);
        plat_blit(src, got, sx, sy, dx, dy, w, h);
        for (int r = 0; r < got->h; r++) differing += std::memcmp(got->line[r], want->line[r], (size_t)got->w) != 0;
    }
    EXPECT_EQ(differing, 0);
    destroy_bitmap(src);
    destroy_bitmap(got);
    destroy_bitmap(want);
}

TEST(ScreenCopy, ChangedPartsLeaveWhatAWholeBlitLeaves)
{
    plat_early_init();
    BITMAP* src = create_bitmap(120, 90);
    BITMAP* got = create_bitmap(120, 90);
    BITMAP* want = create_bitmap(120, 90);
    std::srand(5);
    int differing = 0;
    for (int i = 0; i < 3000; i++) {
        for (int y = 0; y < src->h; y++)
            for (int x = 0; x < src->w; x++) src->line[y][x] = want->line[y][x] = (unsigned char)(std::rand() % 3);
        // The destination differs from the source in none, a few or many places.
        const int changes = i % 3 == 0 ? 0 : i % 3 == 1 ? 1 + std::rand() % 4 : 500;
        for (int k = 0; k < changes; k++) want->line[std::rand() % want->h][std::rand() % want->w] ^= 8;
        blit(want, got, 0, 0, 0, 0, want->w, want->h);
        const int x = std::rand() % 150 - 20, y = std::rand() % 110 - 15;
        const int w = std::rand() % 80, h = std::rand() % 70;
        blit(src, want, x, y, x, y, w, h);
        plat_blit_changed(src, got, x, y, w, h);
        for (int r = 0; r < got->h; r++) differing += std::memcmp(got->line[r], want->line[r], (size_t)got->w) != 0;
    }
    EXPECT_EQ(differing, 0);
    destroy_bitmap(src);
    destroy_bitmap(got);
    destroy_bitmap(want);
}

}  // namespace
