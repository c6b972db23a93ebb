// Hints that bring parts of a bitmap into the cache ahead of their use. A
// paced race frame starts with the caches as the rest of the machine left
// them, and then waits on memory row after row of each rectangle it copies
// or draws in the 2 MB bitmaps of the virtual screen; asking for all of
// them first lets the waits overlap. Nothing is read or written, and nothing
// is asked for with the speed-ups off (speedups.h); the window image needs
// the library's release too (allegro_internals/release.h).
#ifndef KESTRIX_PLATFORM_PREFETCH_H
#define KESTRIX_PLATFORM_PREFETCH_H

#include "platform/allegro_base.h"

// The rows of (x1, y1)-(x2, y2), far corner excluded, of a bitmap whose rows
// lie in memory (a memory bitmap, or the library's screen under X11, which
// it keeps in memory and compares the dirty rectangles with); anything
// outside the bitmap and any other kind of bitmap is left alone.
void plat_prefetch_rect(BITMAP* b, int x1, int y1, int x2, int y2);

// The rows that the X11 window driver writes when (x1, y1)-(x2, y2) of the
// screen changes: its copy of the screen in the window's own colours, four
// bytes a pixel, each row of a box in a page of its own. Nothing for any
// other screen.
void plat_prefetch_window_image(int x1, int y1, int x2, int y2);

#endif
