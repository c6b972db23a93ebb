// The scroll of the library's X11 window without the wait for the server.
// Read against Allegro 4.4.3: src/graphics.c (scroll_screen: its clipping,
// _screen_split_position), src/dispsw.c (_dispsw_status) and src/x/xwin.c
// (_xwin_scroll_screen: _xwin's scroll position and sizes, the window
// redrawer _xwin_window_redrawer, the lock).
#include "platform/window_scroll.h"

#include "platform/allegro_base.h"
#include "platform/allegro_internals/release.h"
#include "platform/speedups.h"

#if KESTRIX_ALLEGRO_INTERNALS && KESTRIX_SPEEDUPS

#include <xalleg.h>

int plat_window_scroll(int x, int y)
{
    if (!internal_speedups_on() || !gfx_driver || gfx_driver->id != GFX_XWINDOWS || _dispsw_status || !_xwin.display)
        return scroll_screen(x, y);
    // Clipped as scroll_screen clips, which says so.
    int r = 0;
    if (x < 0 || x > VIRTUAL_W - SCREEN_W) {
        x = x < 0 ? 0 : VIRTUAL_W - SCREEN_W;
        r = -1;
    }
    const int h = _screen_split_position > 0 ? _screen_split_position : SCREEN_H;
    if (y < 0 || y > VIRTUAL_H - h) {
        y = y < 0 ? 0 : VIRTUAL_H - h;
        r = -1;
    }
    // And as the window driver clips.
    if (x > _xwin.virtual_width - _xwin.screen_width) x = _xwin.virtual_width - _xwin.screen_width;
    if (y > _xwin.virtual_height - _xwin.screen_height) y = _xwin.virtual_height - _xwin.screen_height;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    XLOCK();
    if (_xwin.scroll_x != x || _xwin.scroll_y != y) {
        _xwin.scroll_x = x;
        _xwin.scroll_y = y;
        (*_xwin_window_redrawer)(0, 0, _xwin.screen_width, _xwin.screen_height);
        XFlush(_xwin.display);
    }
    XUNLOCK();
    return r;
}

#else

int plat_window_scroll(int x, int y)
{
    return scroll_screen(x, y);
}

#endif
