// The library's X11 window read back, for the checks that compare what two
// ways of drawing leave on screen. The window is the one Allegro 4.4.3 keeps
// in _xwin (src/x/xwin.c): against another release's headers this is left
// out (KESTRIX_ALLEGRO_INTERNALS), and the checks skip (check_skip.h).
#ifndef KESTRIX_TESTS_X11_WINDOW_PIXELS_H
#define KESTRIX_TESTS_X11_WINDOW_PIXELS_H

#include <vector>

#include "platform/allegro_base.h"
#include "platform/allegro_internals/release.h"

#if KESTRIX_ALLEGRO_INTERNALS
#include <xalleg.h>

// The top left w x h pixels of the window once the X server has carried out
// every request; empty when the window cannot be read.
inline std::vector<unsigned long> window_pixels(int w, int h)
{
    XSync(_xwin.display, False);
    XImage* im = XGetImage(_xwin.display, _xwin.window, 0, 0, w, h, AllPlanes, ZPixmap);
    std::vector<unsigned long> v;
    if (!im) return v;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) v.push_back(XGetPixel(im, x, y));
    XDestroyImage(im);
    return v;
}
#endif

#endif
