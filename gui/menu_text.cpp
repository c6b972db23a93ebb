/*
 * Draws shadowed text one character at a time and measures it for centring. All drawing ends in
 * draw_shadowed(), which differs between callers only in the font and the step to the next
 * character.
 */
#include "gui/menu_text.h"

#include <cstdio>

#include "dl2/check.h"
#include "game/screen.h"

namespace {

const int shadow_colour = 1;

void draw_shadowed(BITMAP* bmp, const FONT* f, char c, int x, int y, int colour)
{
    const char s[2] = {c, 0};
    // The shadow goes first so that the glyph covers it where they overlap. The glyph itself lands
    // one pixel left of and above x, y.
    plat_textout(bmp, f, s, x, y, shadow_colour);
    plat_textout(bmp, f, s, x - 1, y - 1, colour);
}

int char_width(char c)
{
    const char s[2] = {c, 0};
    return text_length(gui_font, s);
}

void draw_chars(BITMAP* bmp, const String& text, int x, int y, int colour)
{
    for (int i = 0; i < text.length(); i++) {
        const char c = text.char_at(i);
        draw_char(bmp, c, x, y, colour);
        x += char_width(c);
    }
}

}  // namespace

void draw_char(BITMAP* bmp, char c, int x, int y, int colour)
{
    CHECK(gui_font);
    draw_shadowed(bmp, gui_font, c, x, y, colour);
}

void draw_small_char(BITMAP* bmp, char c, int x, int y, int colour)
{
    draw_shadowed(bmp, font, c, x, y, colour);
}

int text_width(String text)
{
    char buffer[80];
    text.to_chars(buffer, sizeof buffer);
    return text_length(gui_font, buffer);
}

void draw_text(BITMAP* bmp, String text, int x, int y, int colour)
{
    draw_chars(bmp, text, x, y, colour);
}

void draw_small_text(BITMAP* bmp, String text, int x, int y, int colour)
{
    for (int i = 0; i < text.length(); i++) draw_small_char(bmp, text.char_at(i), x + 8 * i, y, colour);
}

void draw_title(BITMAP* bmp, String text, int y, int colour)
{
    String upper = text.copy();
    for (int i = 0; i < upper.length(); i++) {
        const char c = upper.char_at(i);
        if (c >= 'a' && c <= 'z') upper.set_char_at(i, (char)(c - 'a' + 'A'));
    }
    // Measured after the change to capitals, whose widths can differ from the small letters'. A
    // title 200 wide in a 640 wide view starts 220 from its left edge.
    const int x = view_x + (SCREEN_W - text_width(upper)) / 2;
    draw_chars(bmp, upper, x, y, colour);
}

String text_with(const char* head, const String& tail)
{
    char joined[2000];
    // Never writes past the buffer and always ends it with a zero, keeping at most 1999
    // characters.
    std::snprintf(joined, sizeof joined, "%s%s", head, tail.chars());
    return String(joined);
}
