// The prefetch of the X11 window driver's image of the screen. Read against
// Allegro 4.4.3: src/x/xwin.c (_xwin.buffer_line, the rows of the image the
// driver converts the screen's changed boxes into, and the formats and depth
// that decide whether it does).
#include "platform/prefetch.h"

#include "platform/allegro_internals/release.h"
#include "platform/speedups.h"

#if KESTRIX_ALLEGRO_INTERNALS && KESTRIX_SPEEDUPS

#include <xalleg.h>

void plat_prefetch_window_image(int x1, int y1, int x2, int y2)
{
    if (!gfx_driver || gfx_driver->id != GFX_XWINDOWS) return;
    // The switch and the release, decided at the first box of an X11 screen.
    static const bool on = internal_speedups_on();
    if (!on || !_xwin.buffer_line || _xwin.matching_formats || _xwin.fast_visual_depth < 8) return;
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > _xwin.virtual_width) x2 = _xwin.virtual_width;
    if (y2 > _xwin.virtual_height) y2 = _xwin.virtual_height;
    if (x1 >= x2 || y1 >= y2) return;
    const int bytes = _xwin.fast_visual_depth / 8;
    const int width = (x2 - x1) * bytes;
    for (int y = y1; y < y2; y++) {
        const unsigned char* first = _xwin.buffer_line[y] + x1 * bytes;
        for (int x = 0; x < width; x += 64) __builtin_prefetch(first + x, 1);
        __builtin_prefetch(first + width - 1, 1);
    }
}

#else

void plat_prefetch_window_image(int, int, int, int) {}

#endif
