/*
 * Builds the four 32-entry car ramps of the palette, at 128, 160, 192 and 224, and the map that
 * moves a pixel of the first ramp to the same step of another. The map is filled before main() and
 * does not depend on the palette, which is filled when load_car_palette reads its file.
 */
#include "renderer/carpal.h"

#include <cstdio>

#include "dl2/check.h"
#include "dl2/file_search.h"

PALETTE car_palette;
COLOR_MAP car_colour_map;

namespace {

int scaled(int r, double k)
{
    int v = (int)(r * k);
    if (v <= 0) return 0;
    if (v >= 63) return 63;
    return v;
}

struct ColourMapInit {
    ColourMapInit() { init_car_colour_map(); }
} colour_map_init;

}  // namespace

void load_car_palette()
{
    char* name = find_file_or_die("car.pal", data_path);
    std::FILE* col256_f = plat_fopen(name, "rb");
    CHECK(col256_f);
    for (int i = 0; i < 32; i++) {
        int look = std::fgetc(col256_f);
        CHECK(look != -1);
        car_palette[128 + i].r = (unsigned char)look;
        look = std::fgetc(col256_f);
        CHECK(look != -1);
        car_palette[128 + i].g = (unsigned char)look;
        look = std::fgetc(col256_f);
        CHECK(look != -1);
        car_palette[128 + i].b = (unsigned char)look;
    }
    std::fclose(col256_f);
    for (int i = 0; i < 32; i++) {
        const int r = car_palette[128 + i].r, g = car_palette[128 + i].g, b = car_palette[128 + i].b;
        car_palette[160 + i].r = (unsigned char)b;
        car_palette[160 + i].g = (unsigned char)scaled(r, 1.2);
        car_palette[160 + i].b = (unsigned char)g;
        car_palette[192 + i].r = (unsigned char)g;
        car_palette[192 + i].g = (unsigned char)scaled(r, 1.2);
        car_palette[192 + i].b = (unsigned char)scaled(r, 1.5);
        car_palette[224 + i].r = (unsigned char)scaled(r, 1.2);
        car_palette[224 + i].g = (unsigned char)scaled(r, 1.2);
        car_palette[224 + i].b = (unsigned char)scaled(r, 1.2);
        // Last, so every ramp above used the red value as read.
        car_palette[128 + i].r = (unsigned char)scaled(r, 1.5);
    }
}

void init_car_colour_map()
{
    // The row is the light colour and the column the image pixel. By default a row leaves the
    // first ramp as it is and sends other pixels to 0.
    for (int c = 0; c < PAL_SIZE; c++)
        for (int p = 0; p < PAL_SIZE; p++) car_colour_map.data[c][p] = (p >= 128 && p < 160) ? (unsigned char)p : 0;
    for (int i = 0; i < 32; i++) {
        car_colour_map.data[5][128 + i] = (unsigned char)(128 + i);
        // Shade 148 is step 20, so it becomes 180 here, 212 in row 18 and 244 in row 3.
        car_colour_map.data[6][128 + i] = (unsigned char)(160 + i);
        car_colour_map.data[18][128 + i] = (unsigned char)(192 + i);
        car_colour_map.data[3][128 + i] = (unsigned char)(224 + i);
    }
}
