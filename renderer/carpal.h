// The cars' half of the palette and the colour map that tints car images.
#ifndef KESTRIX_RENDERER_CARPAL_H
#define KESTRIX_RENDERER_CARPAL_H

#include "platform/plat.h"

extern PALETTE car_palette;
extern COLOR_MAP car_colour_map;

void load_car_palette();
void init_car_colour_map();

#endif
