#include "platform/prefetch.h"

#include <cstddef>

#include "platform/speedups.h"

#if KESTRIX_SPEEDUPS

void plat_prefetch_rect(BITMAP* b, int x1, int y1, int x2, int y2)
{
    static const bool on = plat_speedups_on();
    if (!on || !b || !is_linear_bitmap(b)) return;
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > b->w) x2 = b->w;
    if (y2 > b->h) y2 = b->h;
    if (x1 >= x2 || y1 >= y2) return;
    // Rows of a memory bitmap follow each other at a fixed distance.
    const unsigned char* first = b->line[y1] + x1;
    const ptrdiff_t pitch = y2 - y1 > 1 ? b->line[y1 + 1] - b->line[y1] : 0;
    const int width = x2 - x1;
    for (int y = y1; y < y2; y++, first += pitch) {
        for (int x = 0; x < width; x += 64) __builtin_prefetch(first + x);
        __builtin_prefetch(first + width - 1);
    }
}

#else

void plat_prefetch_rect(BITMAP*, int, int, int, int) {}

#endif
