// Where the game finds its objects in data.dat: it goes by index.
#ifndef KESTRIX_ASSETGEN_DATA_LAYOUT_H
#define KESTRIX_ASSETGEN_DATA_LAYOUT_H

constexpr int obj_menu_font = 0;
constexpr int obj_palette = 1;
constexpr int obj_unused_a = 2;
constexpr int obj_hog_left = 3;   // 3..6, heading towards -x
constexpr int obj_hog_front = 7;  // 7..10, along +-y
constexpr int obj_hog_right = 11; // 11..14, towards +x
constexpr int obj_unused_b = 15;
constexpr int obj_splat = 16;     // 16..24
constexpr int obj_flattened = 25;
constexpr int obj_glyph_offset = -6;  // the glyph of code c is object c - 6
constexpr int first_glyph_code = 32;
constexpr int last_glyph_code = 255;
constexpr int data_object_count = last_glyph_code + obj_glyph_offset + 1;

#endif
