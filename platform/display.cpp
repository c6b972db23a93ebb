/*
 * Wraps Allegro's display calls and remembers what the palette holds, so that writes which would
 * change nothing are dropped. Palette and border calls compare against the shared record and
 * update it after writing; a mode set or plat_forget_border_colour empties it, which lets the next
 * writes through. The retrace waits poll the mouse first, and that poll does nothing until
 * plat_mouse_poll_enable turns it on. The text calls share one background setting.
 */
#include "platform/display.h"

#include <cstdio>
#include <cstdlib>

#include "platform/large_bitmap.h"
#include "platform/mouse_speed.h"
#include "platform/system.h"
#include "platform/window_scroll.h"

namespace {

int text_background = 0;
bool border_known = false;
int border_r, border_g, border_b;
bool mouse_polling = false;

// What the display's palette holds, entry by entry, as far as it is known.
RGB shown[PAL_SIZE];
// While an entry is false, the colour in shown means nothing and the entry counts as different, so
// it gets written.
bool shown_known[PAL_SIZE];

void forget_shown()
{
    for (bool& k : shown_known) k = false;
}

void remember_shown(const RGB* pal, int from, int to)
{
    for (int i = from; i <= to; i++) {
        shown[i] = pal[i];
        shown_known[i] = true;
    }
}

bool same_colour(const RGB& a, const RGB& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

}  // namespace

int plat_set_gfx_mode(int card, int w, int h, int vw, int vh)
{
    // Text mode is let through even without a display, so a caller can still go back to it.
    if (plat_display_problem() && card != GFX_TEXT) {
        std::snprintf(allegro_error, ALLEGRO_ERROR_SIZE, "%s", plat_display_problem());
        return -1;
    }
    if (card == GFX_AUTODETECT) {
        const char* fs = std::getenv("KESTRIX_FULLSCREEN");
        // Only the exact string "1" selects fullscreen; "10" or an empty value still opens a
        // window.
        card = (fs && fs[0] == '1' && fs[1] == 0) ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED;
    }
    // set_gfx_mode uses the colour depth in force when it is called, so this must come first.
    set_color_depth(8);
    int r = set_gfx_mode(card, w, h, vw, vh);
    if (r == 0) plat_move_screen_to_large_pages();
    // A new mode starts with the library's palette; colour 0 must be written
    // again on the next change.
    border_known = false;
    forget_shown();
    return r;
}

int plat_video_memory()
{
    const char* kb = std::getenv("KESTRIX_VRAM_KB");
    long v = kb && *kb ? std::strtol(kb, nullptr, 10) : 2048;
    if (v < 0) v = 0;
    // The cap keeps the product within an int: 1048576 KB gives 1073741824 bytes. An unset or
    // empty variable gives 2048 KB, while text without a leading number parses as 0.
    if (v > 1024 * 1024) v = 1024 * 1024;
    return (int)v * 1024;
}

int plat_scroll_screen(int x, int y)
{
    int r = plat_window_scroll(x, y);
    plat_mouse_poll();
    plat_wait_retrace_unless_waited();
    return r;
}

void plat_vsync()
{
    plat_mouse_poll();
    plat_wait_retrace();
}

void plat_set_palette(const RGB* pal)
{
    plat_vsync();
    // The library converts and sends the whole virtual screen again for each
    // palette; one the display shows already would change nothing.
    int same = 0;
    while (same < PAL_SIZE && shown_known[same] && same_colour(shown[same], pal[same])) same++;
    // One differing entry sends all 256. FALSE stops the library from waiting for a second retrace
    // after plat_vsync.
    if (same < PAL_SIZE) set_palette_range(const_cast<RGB*>(pal), 0, 255, FALSE);
    border_known = false;
    remember_shown(pal, 0, PAL_SIZE - 1);
}

void plat_set_palette_range(const RGB* pal, int from, int to)
{
    // After clamping, both ends are trimmed to the first and last entries that differ. If only 12
    // and 15 differ in 10..20, then 12..15 is written, 13 and 14 included; if none differ, from
    // passes to and nothing is sent.
    if (from < 0) from = 0;
    if (to > PAL_SIZE - 1) to = PAL_SIZE - 1;
    while (from <= to && shown_known[from] && same_colour(shown[from], pal[from])) from++;
    while (to >= from && shown_known[to] && same_colour(shown[to], pal[to])) to--;
    if (from > to) return;
    set_palette_range(const_cast<RGB*>(pal), from, to, FALSE);
    remember_shown(pal, from, to);
    // from is still 0 only if entry 0 was really rewritten, so the remembered border colour no
    // longer holds.
    if (from == 0) border_known = false;
}

void plat_set_border_colour(int r, int g, int b)
{
    if (border_known && r == border_r && g == border_g && b == border_b) return;
    border_known = true;
    border_r = r;
    border_g = g;
    border_b = b;
    RGB c;
    c.r = (unsigned char)r;
    c.g = (unsigned char)g;
    c.b = (unsigned char)b;
    c.filler = 0;
    set_color(0, &c);
    shown[0] = c;
    shown_known[0] = true;
}

void plat_forget_border_colour()
{
    border_known = false;
    forget_shown();
}

void plat_text_mode(int mode)
{
    text_background = mode < 0 ? -1 : mode;
}

int plat_get_text_mode()
{
    return text_background;
}

void plat_textout(BITMAP* bmp, const FONT* f, const char* s, int x, int y, int colour)
{
    textout_ex(bmp, f, s, x, y, colour, text_background);
}

void plat_textout_centre(BITMAP* bmp, const FONT* f, const char* s, int x, int y, int colour)
{
    textout_centre_ex(bmp, f, s, x, y, colour, text_background);
}

void plat_set_clip(BITMAP* bmp, int x1, int y1, int x2, int y2)
{
    // Four zeros mean no clipping: the rectangle is reset to the whole bitmap and clipping is
    // switched off. A clip of just the top left pixel therefore can't be asked for.
    if (!x1 && !y1 && !x2 && !y2) {
        set_clip_rect(bmp, 0, 0, bmp->w - 1, bmp->h - 1);
        set_clip_state(bmp, FALSE);
        return;
    }
    set_clip_rect(bmp, x1, y1, x2, y2);
    set_clip_state(bmp, TRUE);
}

void plat_mouse_poll_enable(bool on)
{
    mouse_polling = on;
    plat_mouse_speed_relative(on);
}

void plat_mouse_poll()
{
    if (!mouse_polling) return;
    int mx, my;
    // The distances are thrown away; the call is made for its effect on the library's mouse state.
    get_mouse_mickeys(&mx, &my);
}

void plat_position_mouse(int x, int y)
{
    plat_mouse_poll();
    if (PlatStandIn* s = plat_get_stand_in())
        s->position_mouse(x, y);
    else
        position_mouse(x, y);
}
