// Start-up and the screen state: the graphics mode, the virtual screen, the
// shared bitmaps and the mouse pointer.
#ifndef KESTRIX_GAME_STARTUP_H
#define KESTRIX_GAME_STARTUP_H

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

extern bool use_sound;
extern int main_argc;
extern char** main_argv;

void parse_options();
void blitz_init();
// The virtual screen that this much video memory (in KB, 512 or more) holds.
void virtual_size_for_video_memory(int kb, int& w, int& h);
void setup_graphics();
void setup_graphics_screen();
int select_mode_640x480();
int select_mode_800x600();
int select_mode_1280x1024();
void setup_mouse_cursor();
// The pictures start-up makes: the shadows' 2x2 checker, the 4x2 pattern
// that dims the view behind menus, and the editors' 32x32 pointer.
BITMAP* make_shadow_pattern();
BITMAP* make_dimming_pattern();
BITMAP* make_mouse_cursor();
void say_bye();

#endif
