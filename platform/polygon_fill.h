// Filled polygons in memory bitmaps, pixel for pixel as the library fills
// them. A race frame fills some fifty small polygons (the wheels' hexagons
// and the cars' shadows), and the library spends far more on each one's
// edge lists and per-row calls than on its few pixels. This is the
// library's own scan conversion (16.16 edges with 18 fraction bits, the
// same rounding, the same rules for the rows where edges begin and end and
// the same order of crossing edges), writing the rows straight into the
// bitmap. Anything else (another kind of bitmap, coordinates beyond 2048)
// goes to the library.
#ifndef KESTRIX_PLATFORM_POLYGON_FILL_H
#define KESTRIX_PLATFORM_POLYGON_FILL_H

#include "platform/allegro_base.h"

// polygon(bmp, vertices, points, colour) in the solid drawing mode, which
// must be the current one.
void plat_polygon(BITMAP* bmp, int vertices, const int* points, int colour);

// polygon() in DRAW_MODE_MASKED_PATTERN with `pattern` anchored at (0, 0),
// called in the solid mode, which is current again afterwards.
void plat_polygon_masked_pattern(BITMAP* bmp, int vertices, const int* points, BITMAP* pattern, int colour);

#endif
