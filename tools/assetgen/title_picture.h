// The main menu's title picture: the name over a road running into the hills
// at sunset. The menu shows colour p of the picture as colour 128 + p, takes
// 0 as transparent and blacks out 128 and above, so the picture uses only
// colours 1..127 of its own palette. It hangs 5 pixels below the top of the
// view and must end above the first menu row at 640 x 480.
#ifndef KESTRIX_ASSETGEN_TITLE_PICTURE_H
#define KESTRIX_ASSETGEN_TITLE_PICTURE_H

#include <cstdint>
#include <vector>

#include "palettes.h"

constexpr int title_w = 512;
constexpr int title_h = 136;

struct TitlePicture {
    std::vector<uint8_t> pixels;  // title_w x title_h, top row first
    Palette256 palette;           // entries 128..255 unused (black)
};

TitlePicture make_title_picture();

#endif
