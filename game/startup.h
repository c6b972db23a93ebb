// Start-up: the command line, the datafile, the graphics mode and the
// pictures and mouse pointer it makes.
#ifndef KESTRIX_GAME_STARTUP_H
#define KESTRIX_GAME_STARTUP_H

#include "platform/plat.h"

extern bool use_sound;
extern int main_argc;
extern char** main_argv;

void parse_options();
void blitz_init();
void setup_graphics();
// The mode perm_screen_mode names, over a virtual screen of the current
// picture's size (kept in mode_virtual_w and mode_virtual_h); the view at
// the origin. Also how the mode changes later.
void setup_graphics_screen();
int select_mode_640x480();
int select_mode_800x600();
int select_mode_1280x1024();
void setup_mouse_cursor();
// At start-up: free_cursor_bitmap becomes an exit hook, which frees the
// editors' pointer picture.
void register_bitmap_cleanup();
void free_cursor_bitmap();
// The pictures start-up makes: the shadows' 2x2 checker, the 4x2 pattern
// that dims the view behind menus, and the editors' 32x32 pointer.
BITMAP* make_shadow_pattern();
BITMAP* make_dimming_pattern();
BITMAP* make_mouse_cursor();
void say_bye();

#endif
