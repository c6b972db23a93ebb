// The library's X11 window read back, for the checks that compare what two
// ways of drawing leave on screen.
#ifndef KESTRIX_TESTS_X11_WINDOW_PIXELS_H
#define KESTRIX_TESTS_X11_WINDOW_PIXELS_H

#include <vector>

#include "platform/allegro_base.h"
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
