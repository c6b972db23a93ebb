// The level picture: the ground seen from above at a slant, painted at half
// width column by column from the far edge towards the viewer, then
// stretched to full width.
#include <cstdint>

#include "dl2/check.h"
#include "game/screen.h"
#include "levels/loading_banner.h"
#include "levels/relief.h"

namespace {

// vline on a memory bitmap without the call per cell: the ends in any
// order, clipped to the bitmap's clip rectangle.
inline void column_fill(BITMAP* b, int x, int y1, int y2, int colour)
{
    if (y1 > y2) {
        int t = y1;
        y1 = y2;
        y2 = t;
    }
    int left = 0, top = 0, right = b->w, bottom = b->h;
    if (b->clip) {
        left = b->cl;
        top = b->ct;
        right = b->cr;
        bottom = b->cb;
    }
    if (x < left || x >= right) return;
    if (y1 < top) y1 = top;
    if (y2 >= bottom) y2 = bottom - 1;
    for (int y = y1; y <= y2; y++) b->line[y][x] = (unsigned char)colour;
}

// The texture's own generator: quick, and started afresh for every picture,
// so that a level is painted alike on every build and every run.
class TextureRandom {
public:
    int next()
    {
        state = state * 1103515245u + 12345u;
        return (int)((state >> 16) & 0x7FFF);
    }

private:
    uint32_t state = 1;
};

}  // namespace

void draw_relief()
{
    CHECK(relief_bitty);
    CHECK(ttype_bitty);
    CHECK(is_memory_bitmap(background_bitmap));

    TextureRandom random;
    start_loading_bar(world_w, 19);
    draw_loading_banner(0);

    const int rows = world_h / 2;
    for (int x = 0; x < world_w; x += 2) {
        const int c = x / 2;
        if (x % 32 == 0) {
            extend_loading_bar(x);
            exit_if_ctrl_esc();
        }
        if (x % 128 == 0) {
            // Show what is painted so far inside the window.
            if (x > view_x) {
                int w = x - view_x;
                if (w > SCREEN_W) w = SCREEN_W;
                if (w / 2 > 0)
                    stretch_blit(background_bitmap, work_bitmap, view_x / 2, view_y, w / 2, SCREEN_H, view_x, view_y,
                                 w, SCREEN_H);
                vline(work_bitmap, x + 1, view_y, view_y + SCREEN_H - 1, 4);
            }
            draw_loading_banner(x);
        }

        int prev = 0;
        for (int j = 0; j < rows; j++) {
            const int y = 2 * j;
            const int r = relief_bitty->line[j][c];
            const int t = ttype_bitty->line[j][c];
            int colour, shift;
            if (t == TERRAIN_DEEP_WATER || t == TERRAIN_SHALLOW_WATER) {
                colour = t;
                shift = 0;
            } else {
                const int v = r / 2;
                const int band = (int)(v * 0.46875);
                if (v > 100 && random.next() % 16 == 0)
                    colour = 4;
                else if (t == TERRAIN_ROAD)
                    colour = 86 + (random.next() % 2 + band) % 4;
                else if (t == TERRAIN_KERB_A)
                    colour = 4;
                else if (t == TERRAIN_KERB_B)
                    colour = 5;
                else
                    colour = 23 + band + random.next() % 4;
                shift = fixtoi(fix(v) * fix_cos30);
            }
            column_fill(background_bitmap, c, y / 2 - shift, (y - 2) / 2 - prev, colour);
            prev = shift;
        }
        column_fill(background_bitmap, c, world_h / 2 - prev, picture_h - 1, 1);
    }

    stretch_blit(background_bitmap, work_bitmap, 0, 0, picture_w / 2, picture_h, 0, 0, picture_w, picture_h);
    blit(work_bitmap, background_bitmap, 0, 0, 0, 0, picture_w, picture_h);
}
