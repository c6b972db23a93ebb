/*
 * Converts the end points to whole pixels, then writes the pixels directly when both ends lie
 * inside a linear bitmap, and leaves other lines to the library's line().
 */
#include "levels/fixed_line.h"

namespace {

void line_pixel_callback(BITMAP* bmp, int x, int y, int colour)
{
    uintptr_t addr = bmp_write_line(bmp, y);
    bmp_write8(addr + x, colour);
}

inline bool inside(BITMAP* bmp, int x, int y)
{
    return x >= 0 && x < bmp->w && y >= 0 && y < bmp->h;
}

}  // namespace

void draw_fixed_line(BITMAP* bmp, const FixVector2* p1, const FixVector2* p2, int colour)
{
    const int x1 = fixtoi(p1->x), y1 = fixtoi(p1->y);
    const int x2 = fixtoi(p2->x), y2 = fixtoi(p2->y);
    if (is_linear_bitmap(bmp) && inside(bmp, x1, y1) && inside(bmp, x2, y2)) {
        // Both ends inside: no clipping and no drawing mode needed.
        if (x1 == x2) {
            // Starts from the smaller y, so the ends may come in either order; equal ends draw one
            // pixel.
            for (int y = y1 < y2 ? y1 : y2, e = y1 < y2 ? y2 : y1; y <= e; y++) line_pixel_callback(bmp, x1, y, colour);
        } else if (y1 == y2) {
            uintptr_t addr = bmp_write_line(bmp, y1);
            for (int x = x1 < x2 ? x1 : x2, e = x1 < x2 ? x2 : x1; x <= e; x++) bmp_write8(addr + x, colour);
        } else {
            do_line(bmp, x1, y1, x2, y2, colour, line_pixel_callback);
        }
        // Must follow the bmp_write_line calls made above, as the library requires.
        bmp_unwrite_line(bmp);
        return;
    }
    line(bmp, x1, y1, x2, y2, colour);
}
