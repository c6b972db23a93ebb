// Lines between fixed-point end points, fast for the many short strokes
// drawn into memory bitmaps.
#ifndef KESTRIX_LEVELS_FIXED_LINE_H
#define KESTRIX_LEVELS_FIXED_LINE_H

#include "dl2/fix_maths.h"
#include "platform/plat.h"

void draw_fixed_line(BITMAP* bmp, const FixVector2* p1, const FixVector2* p2, int colour);

#endif
