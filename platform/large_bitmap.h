// Memory bitmaps of the virtual screen's size in 2 MB pages. A race frame
// reads and writes a few rows of each of some thirty rectangles in each of
// the 2 MB bitmaps; in ordinary 4 KB pages each pair of rows is a page of
// its own, and after the retrace wait the processor has forgotten where
// they all are. In 2 MB pages a bitmap is one page.
#ifndef KESTRIX_PLATFORM_LARGE_BITMAP_H
#define KESTRIX_PLATFORM_LARGE_BITMAP_H

#include "platform/allegro_base.h"

// create_bitmap(w, h), its pixels in memory the system is asked to back
// with 2 MB pages; destroy_bitmap frees it as any other. When the system
// has none, the pixels lie in ordinary pages; with the speed-ups off
// (speedups.h) or another release of the library
// (allegro_internals/release.h), it is create_bitmap.
BITMAP* plat_create_large_bitmap(int w, int h);

// Under X11 the library keeps the screen's pixels in a block of its own,
// the same size; this moves them, unchanged, into such memory, and points
// the screen's rows and the window driver's at the new block. For any other
// screen, when no such memory is to be had, and in the cases above, nothing
// changes. Called after each mode set.
void plat_move_screen_to_large_pages();

#endif
