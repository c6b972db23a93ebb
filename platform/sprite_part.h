// Drawing the part of a small bitmap that holds anything. A car's picture
// and shadow live in bitmaps of 46 x 46 pixels of which they fill a part;
// the rest is colour 0, which a sprite leaves out. Drawing or clearing only
// that part gives the same pixels for less.
#ifndef KESTRIX_PLATFORM_SPRITE_PART_H
#define KESTRIX_PLATFORM_SPRITE_PART_H

#include "platform/allegro_base.h"

// An inclusive box of pixels; empty while x2 < x1 or y2 < y1.
struct PixelBox {
    int x1, y1, x2, y2;

    static PixelBox none() { return PixelBox{0, 0, -1, -1}; }
    static PixelBox all_of(const BITMAP* b) { return PixelBox{0, 0, b->w - 1, b->h - 1}; }
    bool empty() const { return x2 < x1 || y2 < y1; }
    // Grows to take in (ax1, ay1)-(ax2, ay2), corners in any order.
    void take_in(int ax1, int ay1, int ax2, int ay2);
    // What of the box lies inside b.
    void clip_to(const BITMAP* b);
};

// draw_sprite, draw_sprite_h_flip, draw_sprite_v_flip or draw_sprite_vh_flip
// of src at (x, y), for a src that is colour 0 outside `part`.
void plat_draw_sprite_part(BITMAP* dst, BITMAP* src, int x, int y, const PixelBox& part, bool h_flip, bool v_flip);

// clear_to_color(b, 0) of a bitmap that is colour 0 outside `part`.
void plat_clear_part(BITMAP* b, const PixelBox& part);

#endif
