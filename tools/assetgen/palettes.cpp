#include "palettes.h"

#include <cmath>
#include <cstddef>

namespace {

struct Stop {
    int at;  // position in the ramp
    Rgb6 c;
};

// The fixed colours of slots 1..22 (index - 1).
const Rgb6 fixed_colours[22] = {
    {3, 3, 4},     // 1 near black: shadows, text shadows, frames
    {12, 12, 13},  // 2 dark grey
    {28, 28, 30},  // 3 mid grey
    {63, 63, 63},  // 4 white: text, kerb stripe
    {56, 6, 4},    // 5 red: kerb stripe, player 1, splash
    {8, 48, 10},   // 6 green: player 2, labels
    {63, 34, 0},   // 7 orange
    {20, 20, 26},  // 8 selection grey
    {44, 44, 46},  // 9 light grey
    {32, 2, 2},    // 10 dark red
    {2, 24, 4},    // 11 dark green
    {6, 14, 52},   // 12 blue
    {48, 8, 48},   // 13 magenta
    {30, 18, 6},   // 14 brown
    {30, 46, 63},  // 15 pale blue
    {36, 34, 4},   // 16 olive
    {24, 6, 38},   // 17 purple
    {6, 54, 60},   // 18 cyan
    {63, 58, 6},   // 19 yellow
    {7, 7, 8},     // 20 asphalt black: skid marks
    {3, 8, 30},    // 21 deep water
    {10, 26, 46},  // 22 shallow water
};

// Close greys; the painter cycles through them, so neighbours stay close.
const Rgb6 road_colours[4] = {{24, 24, 26}, {26, 26, 28}, {28, 28, 29}, {26, 25, 27}};

const Stop meadow_stops[] = {
    {0, {6, 20, 4}},   {14, {12, 34, 8}},  {28, {26, 40, 10}}, {38, {34, 30, 14}},
    {48, {34, 32, 30}}, {56, {46, 46, 46}}, {62, {63, 63, 63}},
};
const Stop desert_stops[] = {
    {0, {30, 22, 10}}, {15, {44, 34, 16}}, {30, {54, 46, 26}},
    {42, {50, 32, 16}}, {54, {40, 16, 8}},  {62, {30, 10, 6}},
};
const Stop winter_stops[] = {
    {0, {18, 24, 20}}, {14, {34, 38, 38}}, {30, {48, 50, 54}}, {46, {56, 58, 62}}, {62, {63, 63, 63}},
};
const Stop dusk_stops[] = {
    {0, {4, 12, 14}}, {20, {8, 20, 22}}, {36, {14, 22, 30}}, {50, {24, 22, 34}}, {62, {40, 36, 46}},
};

uint8_t lerp(int a, int b, int num, int den)
{
    return (uint8_t)(a + (int)std::lround((double)(b - a) * num / den));
}

Rgb6 lerp(Rgb6 a, Rgb6 b, int num, int den)
{
    return {lerp(a.r, b.r, num, den), lerp(a.g, b.g, num, den), lerp(a.b, b.b, num, den)};
}

// Fills pal[first .. first+len-1] through the stops, which span 0..len-1.
void put_ramp(Palette256& pal, int first, const Stop* stops, size_t n)
{
    for (size_t s = 0; s + 1 < n; s++) {
        const Stop& a = stops[s];
        const Stop& b = stops[s + 1];
        for (int i = a.at; i <= b.at; i++) pal[first + i] = lerp(a.c, b.c, i - a.at, b.at - a.at);
    }
}

// Sprite ramps of 90..127: `len` steps from dark to light.
void put_linear(Palette256& pal, int first, int len, Rgb6 dark, Rgb6 light)
{
    for (int i = 0; i < len; i++) pal[first + i] = lerp(dark, light, i, len - 1);
}

int scaled(int r, double k)
{
    int v = (int)(r * k);
    return v <= 0 ? 0 : v >= 63 ? 63 : v;
}

}  // namespace

const char* theme_name(Theme t)
{
    switch (t) {
    case Theme::meadow: return "meadow";
    case Theme::desert: return "desert";
    case Theme::winter: return "winter";
    case Theme::dusk: return "dusk";
    }
    return "meadow";
}

CarRamp car_base_ramp()
{
    CarRamp ramp;
    for (int i = 0; i < 32; i++) {
        // 1.5 x red reaches 63 only at the top, so the brightest shades stay distinct.
        ramp[i] = {(uint8_t)(8 + 34 * i / 31), (uint8_t)(i / 3), (uint8_t)(i / 4)};
    }
    return ramp;
}

void put_car_ramps(const CarRamp& base, Palette256& pal)
{
    for (int i = 0; i < 32; i++) {
        const int r = base[i].r, g = base[i].g, b = base[i].b;
        pal[160 + i] = {(uint8_t)b, (uint8_t)scaled(r, 1.2), (uint8_t)g};
        pal[192 + i] = {(uint8_t)g, (uint8_t)scaled(r, 1.2), (uint8_t)scaled(r, 1.5)};
        pal[224 + i] = {(uint8_t)scaled(r, 1.2), (uint8_t)scaled(r, 1.2), (uint8_t)scaled(r, 1.2)};
        pal[128 + i] = {(uint8_t)scaled(r, 1.5), (uint8_t)g, (uint8_t)b};
    }
}

Palette256 level_palette(Theme t)
{
    Palette256 pal{};
    pal[0] = {0, 0, 0};
    for (int i = 1; i <= 22; i++) pal[i] = fixed_colours[i - 1];
    switch (t) {
    case Theme::meadow: put_ramp(pal, slot_terrain_first, meadow_stops, std::size(meadow_stops)); break;
    case Theme::desert: put_ramp(pal, slot_terrain_first, desert_stops, std::size(desert_stops)); break;
    case Theme::winter: put_ramp(pal, slot_terrain_first, winter_stops, std::size(winter_stops)); break;
    case Theme::dusk: put_ramp(pal, slot_terrain_first, dusk_stops, std::size(dusk_stops)); break;
    }
    for (int i = 0; i < 4; i++) pal[slot_road_first + i] = road_colours[i];
    put_linear(pal, slot_pink_first, 8, {28, 10, 14}, {63, 46, 50});
    put_linear(pal, slot_blood_first, 6, {20, 0, 0}, {63, 14, 10});
    put_linear(pal, slot_sky_first, 8, {8, 12, 30}, {44, 54, 63});
    put_linear(pal, slot_brown_first, 8, {12, 7, 3}, {50, 36, 20});
    put_linear(pal, slot_grey_first, 8, {6, 6, 6}, {60, 60, 60});
    put_car_ramps(car_base_ramp(), pal);
    return pal;
}
