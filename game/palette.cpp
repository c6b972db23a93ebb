/*
 * Builds the race palette from the cars' colours, optionally tinted, and sends it and the border
 * colour to the platform layer.
 */
#include "game/palette.h"

#include "game/screen.h"
#include "renderer/carpal.h"

int timing_bars = 0;

namespace {

// Keeps components within 0 to 63.
unsigned char clamp63(int v)
{
    return (unsigned char)(v < 0 ? 0 : v > 63 ? 63 : v);
}

}  // namespace

void set_game_palette(bool tint, int r, int g, int b)
{
    game_palette[0].r = game_palette[0].g = game_palette[0].b = 0;
    for (int i = 128; i < 256; i++) game_palette[i] = car_palette[i];
    if (tint) {
        // Entry 255 keeps its car colour, since the tint stops at 254.
        for (int i = 128; i < 255; i++) {
            game_palette[i].r = clamp63(r);
            game_palette[i].g = clamp63(g);
            game_palette[i].b = clamp63(b);
        }
    }
    plat_set_palette(game_palette);
}

void set_border_colour(int r, int g, int b)
{
    plat_set_border_colour(r, g, b);
}

void debug_bar_1(int r, int g, int b)
{
    if (timing_bars == 1) set_border_colour(r, g, b);
}
