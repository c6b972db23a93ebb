/*
 * Draws two banner lines and a progress bar for long computations. start_loading_bar must come
 * first, since it sets the place and scale in loading_bar that both drawing functions use.
 * draw_loading_banner composes the whole picture off screen, while extend_loading_bar adds a strip
 * to the screen itself, starting where `drawn` says the bar ends.
 */
#include "levels/loading_banner.h"

#include <cstdlib>

#include "game/screen.h"
#include "platform/plat.h"

const char* banner_line1 = "www.kestrix.example";
const char* banner_line2 = "presents ...";

namespace {

struct LoadingBar {
    int left, top, width, height;
    int full;    // the progress value that fills the bar
    int colour;
    int drawn;   // pixels of the bar drawn so far
};
LoadingBar loading_bar;

}  // namespace

void start_loading_bar(int full, int colour)
{
    LoadingBar& b = loading_bar;
    b.width = SCREEN_W * 3 / 4;
    b.height = SCREEN_H / 40;
    b.left = view_x + (SCREEN_W - b.width) / 2;
    b.top = view_y + SCREEN_H / 2;
    b.full = full;
    b.colour = colour;
    b.drawn = 0;
}

void draw_loading_banner(int progress)
{
    LoadingBar& b = loading_bar;
    const int x = view_x + SCREEN_W / 2;
    const int y = view_y + SCREEN_H * 3 / 8;
    // Each line is drawn twice, the second time one pixel up and left in another colour, so the
    // first copy shows as a shadow.
    plat_textout_centre(work_bitmap, gui_font, banner_line1, x, y, 1);
    plat_textout_centre(work_bitmap, gui_font, banner_line1, x - 1, y - 1, 4);
    plat_textout_centre(work_bitmap, gui_font, banner_line2, x, y + 24, 1);
    plat_textout_centre(work_bitmap, gui_font, banner_line2, x - 1, y + 23, 4);

    rectfill(work_bitmap, b.left - 2, b.top - 2, b.left + b.width + 2, b.top + b.height + 2, 1);
    if (progress != 0 && b.full != 0) {
        // Multiplying before dividing keeps the integer result exact to a pixel: progress 100 of
        // 400 on a 480-pixel bar gives 48000 / 400 = 120.
        int filled = progress * b.width / b.full;
        rectfill(work_bitmap, b.left, b.top, b.left + filled, b.top + b.height, b.colour);
        b.drawn = filled;
    }
    blit(work_bitmap, screen, view_x, view_y, view_x, view_y, SCREEN_W, SCREEN_H);
}

void extend_loading_bar(int progress)
{
    LoadingBar& b = loading_bar;
    // A zero scale would divide by zero below.
    if (b.full == 0) return;
    int filled = progress * b.width / b.full;
    rectfill(screen, b.left + b.drawn, b.top, b.left + filled, b.top + b.height, b.colour);
    b.drawn = filled;
}

void exit_if_ctrl_esc()
{
    // std::exit still runs the registered exit hooks.
    if (dos_key(KEY_CONTROL) && dos_key(KEY_ESC)) std::exit(0);
}
