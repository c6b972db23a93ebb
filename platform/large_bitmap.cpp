#include "platform/large_bitmap.h"

#include <sys/mman.h>

#include <cstdlib>

namespace {

const size_t large_page = 2u << 20;

}  // namespace

BITMAP* plat_create_large_bitmap(int w, int h)
{
    BITMAP* b = create_bitmap(w, h);
    if (!b || !is_memory_bitmap(b) || bitmap_color_depth(b) != 8 || w <= 0 || h <= 0) return b;
    const size_t bytes = (size_t)w * (size_t)h;
    const size_t whole = (bytes + large_page - 1) & ~(large_page - 1);
    void* pixels = nullptr;
    if (posix_memalign(&pixels, large_page, whole) != 0) return b;
    madvise(pixels, whole, MADV_HUGEPAGE);
    // The library allocates a memory bitmap's pixels with malloc and frees
    // them with free, and reaches them only through the row pointers.
    std::free(b->dat);
    b->dat = pixels;
    for (int y = 0; y < h; y++) b->line[y] = (unsigned char*)pixels + (size_t)y * (size_t)w;
    return b;
}
