// The user's options: plain globals with their initial values.
#ifndef KESTRIX_GUI_PREFS_H
#define KESTRIX_GUI_PREFS_H

#include "dl2/io.h"

extern int perm_screen_mode;
// 0 to 255 on the menu's slider.
extern int perm_volume;
// 1 to 5 in the menu.
extern int perm_mouse_slowness;
// 1 to 10 in the menu.
extern int perm_number_of_cars;
extern String perm_selected_level;

// A changed key counts once OptionsMenu::draw_extra has called assign_player_keys.
extern int key_1_forwards_a;
extern int key_1_forwards_b;
extern int key_1_reverse;
extern int key_1_left;
extern int key_1_right;
extern int key_2_forwards_a;
extern int key_2_forwards_b;
extern int key_2_reverse;
extern int key_2_left;
extern int key_2_right;

#endif
