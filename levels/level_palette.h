// The current level's colours: entries 0 to 127 of the game palette.
#ifndef KESTRIX_LEVELS_LEVEL_PALETTE_H
#define KESTRIX_LEVELS_LEVEL_PALETTE_H

#include "dl2/io.h"

// The palette name now on the screen; "" at start.
extern String loaded_palette_name;

// Loads the current level's palette file (or the default palette) into
// game_palette and onto the screen, unless it is the one shown.
void load_level_palette();

#endif
