// The menu font: the built-in glyphs doubled in height (8 x 16), trimmed to
// their ink plus one column of spacing, so the font is proportional.
#ifndef KESTRIX_ASSETGEN_MENU_FONT_H
#define KESTRIX_ASSETGEN_MENU_FONT_H

#include <vector>

#include "datafile_writer.h"

constexpr int menu_font_height = 16;

// Ranges 9..13 (blank, one pixel wide: help lines keep their line ends, and
// an empty glyph would break the text drawer) and 32..255.
std::vector<FontRange> make_menu_font();

#endif
