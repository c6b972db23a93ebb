/*
 * Turns the built-in 8 x 8 glyphs into the two ranges of one-bit glyphs that make up the font.
 * Each glyph starts as an empty one from blank, which sets its size, and menu_glyph then inks
 * those that have a shape.
 */
#include "menu_font.h"

#include "font_source.h"

namespace {

MonoGlyph blank(int w)
{
    MonoGlyph g;
    g.w = w;
    g.h = menu_font_height;
    g.ink.assign((size_t)(g.w * g.h), false);
    return g;
}

MonoGlyph menu_glyph(int c)
{
    const Mask8 m = builtin_glyph(c);
    int x0 = 8, x1 = -1;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            if (m[y][x]) {
                if (x < x0) x0 = x;
                if (x > x1) x1 = x;
            }
    if (x1 < 0) return blank(4);  // space and codes without a glyph
    // Ink in columns 1..5 gives width 5 - 1 + 2 = 6: five inked columns and an empty one on the
    // right.
    MonoGlyph g = blank(x1 - x0 + 2);
    for (int y = 0; y < menu_font_height; y++)
        for (int x = x0; x <= x1; x++) g.ink[(size_t)(y * g.w + x - x0)] = m[y / 2][x];
    return g;
}

}  // namespace

std::vector<FontRange> make_menu_font()
{
    std::vector<FontRange> ranges(2);
    ranges[0].first = 9;
    for (int c = 9; c <= 13; c++) ranges[0].glyphs.push_back(blank(1));
    ranges[1].first = 32;
    for (int c = 32; c <= 255; c++) ranges[1].glyphs.push_back(menu_glyph(c));
    return ranges;
}
