// Putting game_palette on the screen with the cars' colours, and colour 0,
// the border colour.
#ifndef KESTRIX_GAME_PALETTE_H
#define KESTRIX_GAME_PALETTE_H

#include "platform/plat.h"

extern int timing_bars;

void set_game_palette(bool tint, int r, int g, int b);
void set_border_colour(int r, int g, int b);
void debug_bar_1(int r, int g, int b);

#endif
