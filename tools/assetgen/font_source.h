// Reads the library's built-in 8x8 font into pixel masks: the source of the
// menu font and the message glyphs, so no font package is needed.
#ifndef KESTRIX_ASSETGEN_FONT_SOURCE_H
#define KESTRIX_ASSETGEN_FONT_SOURCE_H

#include <array>

// Row-major 8x8 mask of character code c; all clear where the built-in font
// has no glyph of its own (the C1 controls 128..159, the no-break space).
using Mask8 = std::array<std::array<bool, 8>, 8>;
Mask8 builtin_glyph(int c);

// True when the code has a glyph to show (not blank, not a control code).
bool has_builtin_glyph(int c);

#endif
