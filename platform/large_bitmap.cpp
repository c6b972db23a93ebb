#include "platform/large_bitmap.h"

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
    if (!b || !is_memory_bitmap(b) || bitmap_color_depth(b) != 8 || w <= 0 || h <= 0) return b;
    size_t whole;
    void* pixels = large_block((size_t)w * (size_t)h, whole);
    if (!pixels) return b;
    // The library allocates a memory bitmap's pixels with malloc and frees
    // them with free, and reaches them only through the row pointers.
    std::free(b->dat);
    b->dat = pixels;
    for (int y = 0; y < h; y++) b->line[y] = (unsigned char*)pixels + (size_t)y * (size_t)w;
    return b;
}

void plat_move_screen_to_large_pages()
{
    if (!screen || !gfx_driver || gfx_driver->id != GFX_XWINDOWS || !_xwin.screen_data || !_xwin.screen_line ||
        screen->h != _xwin.virtual_height || _xwin.virtual_height < 2 ||
        screen->line[0] != _xwin.screen_data || _xwin.screen_line[0] != _xwin.screen_data)
        return;
    // The window driver allocates the block with malloc, frees it with free
    // and reaches it through these two sets of row pointers, which it made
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
