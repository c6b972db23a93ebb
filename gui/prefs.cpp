/*
 * Defines the options with their starting values; the options menu edits these same variables in
 * place through their addresses.
 */
#include "gui/prefs.h"

int perm_screen_mode = 0;
int perm_volume = 255;
int perm_mouse_slowness = 2;
int perm_number_of_cars = 3;
String perm_selected_level;

int key_1_forwards_a = 58;
int key_1_forwards_b = 42;
int key_1_reverse = 15;
int key_1_left = 45;
int key_1_right = 46;
int key_2_forwards_a = 51;
int key_2_forwards_b = 52;
int key_2_reverse = 72;
int key_2_left = 75;
int key_2_right = 80;
