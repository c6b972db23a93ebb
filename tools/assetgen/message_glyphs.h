// The glyphs of the on-screen messages: run-length sprites in the fixed text
// colours, a bold body with a one-pixel outline so they read on any ground.
#ifndef KESTRIX_ASSETGEN_MESSAGE_GLYPHS_H
#define KESTRIX_ASSETGEN_MESSAGE_GLYPHS_H

#include "platform/plat.h"

constexpr int message_glyph_height = 10;

// The glyph of character code c (32..255) as an 8-bit bitmap, colour 0
// transparent. The caller destroys it.
BITMAP* make_message_glyph(int c);

#endif
