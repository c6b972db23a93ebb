// The screen state every drawing layer shares: the virtual screen and the
// level picture's sizes, the shared bitmaps, the datafile's font and
// palette, the palette on the screen and the visible window.
#ifndef KESTRIX_GAME_SCREEN_H
#define KESTRIX_GAME_SCREEN_H

#include "platform/plat.h"

extern int virtual_x_max, virtual_y_max;
extern int picture_w, picture_h;
extern int world_w, world_h;
extern BITMAP* background_bitmap;
extern BITMAP* work_bitmap;
extern BITMAP* shadow_pattern;
extern BITMAP* pattern_bitmap;
extern BITMAP* mouse_cursor_bitmap;
extern DATAFILE* datafile;
extern FONT* gui_font;
extern RGB* default_palette;
extern PALETTE game_palette;

// The virtual screen the game's last mode set asked for: the current
// picture's size then (the library makes it at least the mode's size). A
// larger picture cannot be scrolled over until a mode is set for it. 0 x 0
// while the game has set no mode, on a screen a tool made for itself.
extern int mode_virtual_w, mode_virtual_h;

// Top-left corner of the visible window inside the level picture, pixels.
extern int view_x, view_y;

// The virtual screen that this much video memory (in KB, 512 or more) holds.
void virtual_size_for_video_memory(int kb, int& w, int& h);

// Drawing into b limited to the whole virtual screen.
void clip_to_virtual_screen(BITMAP* b);

#endif
