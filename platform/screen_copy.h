// Copies of rectangles. The dirty rectangles of a race frame are copied
// from bitmap to bitmap some sixty times a frame, a few dozen short rows
// each. The library shows a window by converting every pixel written into
// the screen to the window's own colours and sending it to the X server;
// most of a dirty rectangle holds on the screen what it held the frame
// before, so there only the part that differs is written.
#ifndef KESTRIX_PLATFORM_SCREEN_COPY_H
#define KESTRIX_PLATFORM_SCREEN_COPY_H

#include "platform/allegro_base.h"

// blit(src, dst, sx, sy, dx, dy, w, h), clipped as the library clips it;
// between two 8-bit memory bitmaps each row is one copy, without the
// library's calls per row.
void plat_blit(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h);

// blit(src, dst, x, y, x, y, w, h), the same pixels left in dst, writing only
// the smallest box of the rectangle in which the two differ.
void plat_blit_changed(BITMAP* src, BITMAP* dst, int x, int y, int w, int h);

// blit(src, screen, x, y, x, y, w, h): by plat_blit_changed where the screen
// is the library's own, by plat_blit into a memory bitmap standing in.
void plat_copy_to_screen(BITMAP* src, int x, int y, int w, int h);

#endif
