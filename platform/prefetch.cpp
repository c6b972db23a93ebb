#include "platform/prefetch.h"

void plat_prefetch_rect(BITMAP* b, int x1, int y1, int x2, int y2)
{
    if (!b || !is_memory_bitmap(b)) return;
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > b->w) x2 = b->w;
    if (y2 > b->h) y2 = b->h;
    if (x1 >= x2 || y1 >= y2) return;
    for (int y = y1; y < y2; y++) {
        const unsigned char* row = b->line[y];
        for (int x = x1; x < x2; x += 64) __builtin_prefetch(row + x);
        __builtin_prefetch(row + x2 - 1);
    }
}
