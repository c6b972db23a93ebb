// The scroll of the library's X11 window. The library repaints the whole
// window on every scroll and then waits until the X server has drawn it; a
// race frame scrolls on most frames. Here the repaint is the same and goes
// out at once, but the frame does not wait for the server to finish it:
// the requests of one connection are carried out in order, so everything
// drawn later lands after it, as before. (The picture is shared memory: a
// repaint the server carries out late may show pixels drawn after it was
// sent, which the requests for those pixels then show again.) A window
// cannot show a scrolled view for less than a whole repaint: copying the
// part still in view inside the window would take as long in the server and
// would copy garbage from any part of the window that is covered.
#ifndef KESTRIX_PLATFORM_WINDOW_SCROLL_H
#define KESTRIX_PLATFORM_WINDOW_SCROLL_H

// scroll_screen(x, y), with the same result and the same window contents;
// scroll_screen itself with the speed-ups off (speedups.h) or another
// release of the library (allegro_internals/release.h).
int plat_window_scroll(int x, int y);

#endif
