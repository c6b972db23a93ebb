/*
 * Draws a character on a scratch bitmap and reads its ink back as a mask.
 */
#include "font_source.h"

#include "platform/plat.h"

namespace {

bool shown_code(int c)
{
    // Space (32) and 127 fail too, so their masks stay clear.
    return (c >= 33 && c <= 126) || c >= 161;
}

}  // namespace

Mask8 builtin_glyph(int c)
{
    Mask8 m{};
    if (!shown_code(c)) return m;
    BITMAP* b = create_bitmap(8, 8);
    clear_to_color(b, 0);
    const char s[2] = {(char)c, 0};  // one byte: the text format is 8-bit ASCII
    // Background -1 leaves unlit pixels at the cleared 0, so nonzero means ink.
    textout_ex(b, font, s, 0, 0, 1, -1);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) m[y][x] = getpixel(b, x, y) != 0;
    destroy_bitmap(b);
    return m;
}

bool has_builtin_glyph(int c)
{
    Mask8 m = builtin_glyph(c);
    for (auto& row : m)
        for (bool p : row)
            if (p) return true;
    return false;
}
