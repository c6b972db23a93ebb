// The colour plan shared by every palette the game loads: fixed interface and
// sprite colours, a terrain ramp per theme, road greys and the car ramps.
#ifndef KESTRIX_ASSETGEN_PALETTES_H
#define KESTRIX_ASSETGEN_PALETTES_H

#include <array>
#include <cstdint>

struct Rgb6 {
    uint8_t r, g, b;  // 0..63, as the VGA DAC takes them
};

using Palette256 = std::array<Rgb6, 256>;
using CarRamp = std::array<Rgb6, 32>;

enum class Theme { meadow, desert, winter, dusk };
constexpr int theme_count = 4;
const char* theme_name(Theme t);

// Slots the game and its pictures draw with; the same in every palette.
enum Slot {
    slot_shadow = 1,
    slot_dark_grey = 2,
    slot_mid_grey = 3,
    slot_white = 4,
    slot_red = 5,
    slot_green = 6,
    slot_orange = 7,
    slot_select_grey = 8,
    slot_light_grey = 9,
    slot_cyan = 18,
    slot_yellow = 19,
    slot_asphalt = 20,
    slot_deep_water = 21,
    slot_shallow_water = 22,
    slot_terrain_first = 23,
    slot_terrain_last = 85,
    slot_road_first = 86,
    slot_road_last = 89,
    slot_pink_first = 90,   // 90..97 hog pink, dark to light
    slot_blood_first = 98,  // 98..103 blood red, dark to light
    slot_sky_first = 104,   // 104..111 sky blue, dark to light
    slot_brown_first = 112, // 112..119 brown, dark to light
    slot_grey_first = 120,  // 120..127 grey, dark to light
};

// The 32 base colours of car.pal: red rising and dominant.
CarRamp car_base_ramp();

// Entries 128..255 from the base ramp, derived exactly as the game's car
// palette loader derives them, so a level palette shows no flash of other
// colours before the game puts its own car colours in.
void put_car_ramps(const CarRamp& base, Palette256& pal);

// A whole level palette of a theme: entry 0 black, 1..127 the level's
// colours, 128..255 the car ramps.
Palette256 level_palette(Theme t);

#endif
