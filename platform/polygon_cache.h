// Patterned polygons drawn from remembered rows. Each car's shadow is a
// patterned polygon, and the library's filler spends far more on setting it
// up and on each row than on its pixels, while a race shows only a few
// thousand different shadow shapes. The library fills a polygon the same
// way wherever it lies, so the rows it filled for one shape, moved by whole
// pixels, are the rows of that shape anywhere: they are kept by shape and
// written straight into the bitmap. A shape not seen before is filled by
// the library once, off screen, to learn its rows. The pixels are always
// those polygon() draws.
#ifndef KESTRIX_PLATFORM_POLYGON_CACHE_H
#define KESTRIX_PLATFORM_POLYGON_CACHE_H

#include "platform/allegro_base.h"

// polygon(bmp, vertices, points, colour) in DRAW_MODE_MASKED_PATTERN with
// `pattern` anchored at (0, 0), called in the solid mode, which is current
// again afterwards.
void plat_polygon_masked_pattern(BITMAP* bmp, int vertices, const int* points, BITMAP* pattern, int colour);

// Shapes filled by the library so far, and polygons drawn from kept rows.
struct PolygonCacheCounts {
    long learnt, reused;
};
PolygonCacheCounts plat_polygon_cache_counts();

#endif
