// The platform's scroll of the library's X11 window against the library's
// own: from the same window, scrolled to the same place (in range, past
// either edge, where it already is), the window shows the same pixels, the
// library reports the same result and position, and what is drawn on the
// screen afterwards lands in the same place. It reads the scroll position
// from the _xwin of Allegro 4.4.3 (src/x/xwin.c), and skips with the
// speed-ups off or another release.
//
//     window_scroll_check      (the display is $DISPLAY; prints what differs)
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "check_skip.h"
#include "window_pixels.h"

#include "platform/system.h"
#include "platform/window_scroll.h"

#if KESTRIX_ALLEGRO_INTERNALS

namespace {

const int window_w = 320, window_h = 240, virtual_w = 1024, virtual_h = 512;

struct Outcome {
    int result, scroll_x, scroll_y;
    std::vector<unsigned long> scrolled, drawn;
};

// From (fx, fy), scrolled to (x, y) by `scroll`, then a box drawn across
// the view.
Outcome outcome(int (*scroll)(int, int), int fx, int fy, int x, int y)
{
    scroll_screen(fx, fy);
    window_pixels(window_w, window_h);
    Outcome o;
    o.result = scroll(x, y);
    o.scroll_x = _xwin.scroll_x;
    o.scroll_y = _xwin.scroll_y;
    o.scrolled = window_pixels(window_w, window_h);
    rectfill(screen, x + 20, y + 30, x + 90, y + 70, 250);
    o.drawn = window_pixels(window_w, window_h);
    return o;
}

}  // namespace

#endif

int main()
{
    if (check_cannot_run()) return check_skipped;
#if KESTRIX_ALLEGRO_INTERNALS
    plat_allegro_init();
    set_color_depth(8);
    if (set_gfx_mode(GFX_XWINDOWS, window_w, window_h, virtual_w, virtual_h) != 0) {
        std::printf("no window: %s\n", allegro_error);
        return 2;
    }
    PALETTE pal;
    for (int i = 0; i < 256; i++) {
        pal[i].r = (unsigned char)(i % 64);
        pal[i].g = (unsigned char)((i * 7) % 64);
        pal[i].b = (unsigned char)((i * 13) % 64);
    }
    set_palette(pal);
    BITMAP* picture = create_bitmap(virtual_w, virtual_h);
    std::srand(3);
    for (int y = 0; y < virtual_h; y++)
        for (int x = 0; x < virtual_w; x++) picture->line[y][x] = (unsigned char)(std::rand() % 250);

    const int cases[][4] = {
        {0, 0, 10, 0},     {0, 0, 0, 7},       {100, 50, 37, 200},  {300, 200, 299, 199}, {0, 0, 704, 272},
        {50, 50, 900, 60}, {50, 50, 60, 400},  {50, 50, -5, -9},    {704, 272, 0, 0},     {120, 80, 120, 80},
        {0, 0, 703, 271},  {10, 10, 704, 271}, {400, 100, 2000, -3},
    };
    int differing = 0;
    for (const auto& c : cases) {
        blit(picture, screen, 0, 0, 0, 0, virtual_w, virtual_h);
        const Outcome want = outcome(scroll_screen, c[0], c[1], c[2], c[3]);
        blit(picture, screen, 0, 0, 0, 0, virtual_w, virtual_h);
        const Outcome got = outcome(plat_window_scroll, c[0], c[1], c[2], c[3]);
        const bool same = want.result == got.result && want.scroll_x == got.scroll_x &&
                          want.scroll_y == got.scroll_y && !want.scrolled.empty() && want.scrolled == got.scrolled &&
                          want.drawn == got.drawn;
        if (!same) {
            differing++;
            std::printf("from (%d, %d) to (%d, %d): result %d/%d, position (%d, %d)/(%d, %d), window %s, drawn %s\n",
                        c[0], c[1], c[2], c[3], want.result, got.result, want.scroll_x, want.scroll_y, got.scroll_x,
                        got.scroll_y, want.scrolled == got.scrolled ? "same" : "differs",
                        want.drawn == got.drawn ? "same" : "differs");
        }
    }
    std::printf("%d of %d cases differ\n", differing, (int)(sizeof cases / sizeof cases[0]));
    destroy_bitmap(picture);
    return differing ? 1 : 0;
#endif
}
