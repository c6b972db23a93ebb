#include "platform/prefetch.h"

#include <cstddef>

#include "platform/speedups.h"

#if KESTRIX_SPEEDUPS

namespace {

// Whether to ask: 1 yes, 0 no, -1 not known yet. Learnt out of line at the
// first call, so that the few hundred calls a frame cost a look at it and
// nothing more: a call inside would need registers saved on every one.
signed char prefetching = -1;

void first_prefetch(BITMAP* b, int x1, int y1, int x2, int y2);

}  // namespace

void plat_prefetch_rect(BITMAP* b, int x1, int y1, int x2, int y2)
{
    if (prefetching < 0) return first_prefetch(b, x1, y1, x2, y2);
    if (!prefetching || !b || !is_linear_bitmap(b)) return;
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

namespace {

__attribute__((noinline)) void first_prefetch(BITMAP* b, int x1, int y1, int x2, int y2)
{
    prefetching = plat_speedups_on();
    plat_prefetch_rect(b, x1, y1, x2, y2);
}

}  // namespace

#else

void plat_prefetch_rect(BITMAP*, int, int, int, int) {}

#endif
