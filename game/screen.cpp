/*
 * Holds the display state that the drawing code shares and sizes the virtual screen.
 */
#include "game/screen.h"

int virtual_x_max, virtual_y_max;
int picture_w, picture_h;
int world_w, world_h;
BITMAP* background_bitmap;
BITMAP* work_bitmap;
BITMAP* shadow_pattern;
BITMAP* pattern_bitmap;
BITMAP* mouse_cursor_bitmap;
DATAFILE* datafile;
FONT* gui_font;
RGB* default_palette;
PALETTE game_palette;

int mode_virtual_w = 0, mode_virtual_h = 0;

int view_x = 0, view_y = 0;

void virtual_size_for_video_memory(int kb, int& w, int& h)
{
    // At one byte a pixel, 512 KB hold 1024 x 512, 1024 KB hold 1024 x 1024.
    w = kb < 2048 ? 1024 : 2048;
    h = kb < 1024 ? 512 : 1024;
}

void clip_to_virtual_screen(BITMAP* b)
{
    plat_set_clip(b, 0, 0, virtual_x_max - 1, virtual_y_max - 1);
}
