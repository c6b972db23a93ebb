#include "message_glyphs.h"

#include "font_source.h"
#include "palettes.h"

BITMAP* make_message_glyph(int c)
{
    const Mask8 m = builtin_glyph(c);
    // Bold: an ink pixel also inks its right neighbour, unless that would
    // close a one-pixel gap (W and M would turn into U and N).
    auto ink = [&m](int x, int y) { return x >= 0 && x < 8 && m[y][x]; };
    bool body[8][9] = {};
    int x0 = 9, x1 = -1;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 9; x++) {
            body[y][x] = ink(x, y) || (ink(x - 1, y) && !ink(x + 1, y));
            if (body[y][x]) {
                if (x < x0) x0 = x;
                if (x > x1) x1 = x;
            }
        }
    if (x1 < 0) {
        BITMAP* b = create_bitmap(6, message_glyph_height);  // a blank the width of a narrow letter
        clear_to_color(b, 0);
        return b;
    }
    const int w = x1 - x0 + 1 + 2;
    BITMAP* b = create_bitmap(w, message_glyph_height);
    clear_to_color(b, 0);
    for (int y = 0; y < 8; y++)
        for (int x = x0; x <= x1; x++) {
            if (!body[y][x]) continue;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) putpixel(b, x - x0 + 1 + dx, y + 1 + dy, slot_shadow);
        }
    for (int y = 0; y < 8; y++)
        for (int x = x0; x <= x1; x++)
            if (body[y][x]) putpixel(b, x - x0 + 1, y + 1, slot_yellow);
    return b;
}
