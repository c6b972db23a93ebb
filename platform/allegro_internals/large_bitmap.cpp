// Bitmaps and the X11 screen in large pages. Read against Allegro 4.4.3:
// src/graphics.c (create_bitmap_ex and destroy_bitmap: a memory bitmap's
// pixels are one block from _al_malloc, which is malloc (src/allegro.c),
// freed with free and reached only through the row pointers) and src/x/xwin.c
// (the window driver's screen block _xwin.screen_data, allocated and freed
// the same way, its rows _xwin.screen_line, and the lock).
#include "platform/large_bitmap.h"

#include "platform/allegro_internals/release.h"
#include "platform/speedups.h"

#if KESTRIX_ALLEGRO_INTERNALS && KESTRIX_SPEEDUPS

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

#include <xalleg.h>

namespace {

const size_t large_page = 2u << 20;

// `bytes` rounded up to whole large pages, aligned to one; null if none.
void* large_block(size_t bytes, size_t& whole)
{
    whole = (bytes + large_page - 1) & ~(large_page - 1);
    void* p = nullptr;
    if (posix_memalign(&p, large_page, whole) != 0) return nullptr;
    madvise(p, whole, MADV_HUGEPAGE);
    return p;
}

}  // namespace

BITMAP* plat_create_large_bitmap(int w, int h)
{
    BITMAP* b = create_bitmap(w, h);
    if (!internal_speedups_on() || !b || !is_memory_bitmap(b) || bitmap_color_depth(b) != 8 || w <= 0 || h <= 0) return b;
    size_t whole;
    void* pixels = large_block((size_t)w * (size_t)h, whole);
    if (!pixels) return b;
    std::free(b->dat);
    b->dat = pixels;
    for (int y = 0; y < h; y++) b->line[y] = (unsigned char*)pixels + (size_t)y * (size_t)w;
    return b;
}

void plat_move_screen_to_large_pages()
{
    if (!internal_speedups_on() || !screen || !gfx_driver || gfx_driver->id != GFX_XWINDOWS || !_xwin.screen_data ||
        !_xwin.screen_line || screen->h != _xwin.virtual_height || _xwin.virtual_height < 2 ||
        screen->line[0] != _xwin.screen_data || _xwin.screen_line[0] != _xwin.screen_data)
        return;
    // The two sets of row pointers, the screen's and the driver's, were made
    // at a fixed distance from each other.
    const size_t pitch = (size_t)(_xwin.screen_line[1] - _xwin.screen_line[0]);
    const size_t bytes = pitch * (size_t)_xwin.virtual_height;
    size_t whole;
    unsigned char* pixels = (unsigned char*)large_block(bytes, whole);
    if (!pixels) return;
    XLOCK();
    unsigned char* old = _xwin.screen_data;
    std::memcpy(pixels, old, bytes);
    for (int y = 0; y < _xwin.virtual_height; y++) {
        _xwin.screen_line[y] = pixels + (size_t)y * pitch;
        screen->line[y] = _xwin.screen_line[y];
    }
    _xwin.screen_data = pixels;
    XUNLOCK();
    std::free(old);
}

#else

BITMAP* plat_create_large_bitmap(int w, int h)
{
    return create_bitmap(w, h);
}

void plat_move_screen_to_large_pages() {}

#endif
