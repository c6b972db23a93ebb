// The library's X11 screen with its pixels moved to large pages against the
// same screen left where the library put it: after the same drawing, palette
// changes and scrolls, before and after the move, the window shows the same
// pixels and the screen holds the same ones. It reads the window through
// the _xwin of Allegro 4.4.3 (src/x/xwin.c), and skips with the speed-ups off
// or another release.
//
//     screen_pages_check      (the display is $DISPLAY; prints what differs)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "check_skip.h"
#include "window_pixels.h"

#include "platform/large_bitmap.h"
#include "platform/system.h"

#if KESTRIX_ALLEGRO_INTERNALS

namespace {

const int window_w = 320, window_h = 240, virtual_w = 1024, virtual_h = 512;

std::vector<unsigned char> screen_pixels()
{
    std::vector<unsigned char> v;
    for (int y = 0; y < virtual_h; y++)
        for (int x = 0; x < virtual_w; x++) v.push_back((unsigned char)getpixel(screen, x, y));
    return v;
}

struct Outcome {
    bool moved = false;
    std::vector<unsigned long> shown, scrolled, drawn, repainted;
    std::vector<unsigned char> pixels;
};

void palette(PALETTE pal, int a, int b, int c)
{
    for (int i = 0; i < 256; i++) {
        pal[i].r = (unsigned char)((i * a) % 64);
        pal[i].g = (unsigned char)((i * b) % 64);
        pal[i].b = (unsigned char)((i * c) % 64);
    }
}

// A new window with `picture` on its screen; the pixels moved or not; then
// a scroll, drawing of every kind the game does on the screen, and a new
// palette, which the window driver converts the whole screen for.
Outcome outcome(BITMAP* picture, bool move)
{
    Outcome o;
    set_color_depth(8);
    if (set_gfx_mode(GFX_XWINDOWS, window_w, window_h, virtual_w, virtual_h) != 0) {
        std::printf("no window: %s\n", allegro_error);
        std::exit(2);
    }
    PALETTE pal;
    palette(pal, 1, 7, 13);
    set_palette(pal);
    blit(picture, screen, 0, 0, 0, 0, virtual_w, virtual_h);
    const uintptr_t before = (uintptr_t)screen->line[0];
    if (move) plat_move_screen_to_large_pages();
    o.moved = (uintptr_t)screen->line[0] != before && (uintptr_t)screen->line[0] % (2u << 20) == 0;
    o.shown = window_pixels(window_w, window_h);
    scroll_screen(300, 200);
    o.scrolled = window_pixels(window_w, window_h);
    rectfill(screen, 310, 220, 400, 300, 250);
    putpixel(screen, 305, 205, 251);
    hline(screen, 300, 439, 600, 252);
    blit(picture, screen, 0, 0, 500, 250, 64, 48);
    o.drawn = window_pixels(window_w, window_h);
    palette(pal, 5, 3, 11);
    set_palette(pal);
    o.repainted = window_pixels(window_w, window_h);
    o.pixels = screen_pixels();
    return o;
}

}  // namespace

#endif

int main()
{
    if (check_cannot_run()) return check_skipped;
#if KESTRIX_ALLEGRO_INTERNALS
    plat_allegro_init();
    BITMAP* picture = create_bitmap(virtual_w, virtual_h);
    std::srand(5);
    for (int y = 0; y < virtual_h; y++)
        for (int x = 0; x < virtual_w; x++) picture->line[y][x] = (unsigned char)(std::rand() % 250);

    const Outcome want = outcome(picture, false);
    const Outcome got = outcome(picture, true);
    int differing = 0;
    const auto report = [&](const char* what, bool same) {
        if (same) return;
        differing++;
        std::printf("%s differs\n", what);
    };
    report("the window before the scroll", !want.shown.empty() && want.shown == got.shown);
    report("the scrolled window", want.scrolled == got.scrolled);
    report("the window after drawing", want.drawn == got.drawn);
    report("the window after the new palette", want.repainted == got.repainted);
    report("the screen's pixels", want.pixels == got.pixels);
    std::printf("pixels moved: %s\n", got.moved ? "yes" : "no");
    std::printf("%d of 5 views differ\n", differing);
    destroy_bitmap(picture);
    return differing || !got.moved ? 1 : 0;
#endif
}
