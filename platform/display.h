// The display as the game expects a VGA card to behave: a window by default,
// a reported amount of video memory, scrolling and vsync that wait for the
// retrace, the palette, colour 0 as the border colour, and the 2.2 text calls.
#ifndef KESTRIX_PLATFORM_DISPLAY_H
#define KESTRIX_PLATFORM_DISPLAY_H

#include "platform/allegro_base.h"

// set_gfx_mode, with GFX_AUTODETECT opening a window unless
// KESTRIX_FULLSCREEN=1. Without an X display every mode is refused, with
// allegro_error naming the display.
int plat_set_gfx_mode(int card, int w, int h, int vw, int vh);

// Video memory in bytes: KESTRIX_VRAM_KB (default 2048) times 1024.
int plat_video_memory();

// Both wait for the next retrace; a scroll right after a vsync in the same
// tick does not wait again.
int plat_scroll_screen(int x, int y);
void plat_vsync();

// set_pallete: waits for the retrace, then sets all 256 entries, unless the
// display shows that palette already.
void plat_set_palette(const RGB* pal);

// Entries from..to (inclusive) of pal, written in one call and only where
// they differ from what the display holds: under X11 every palette write
// re-converts the whole window, so 128 set_color calls take a sixth of a
// second where one range write takes about a millisecond.
void plat_set_palette_range(const RGB* pal, int from, int to);

// The DAC's colour 0. Only a changed value is written: each write re-converts
// the whole window.
void plat_set_border_colour(int r, int g, int b);
// Forgets colour 0 and every entry the display is known to hold, so the next
// writes go through (a stand-in display was put in place).
void plat_forget_border_colour();

// text_mode(): a negative mode draws text without a background.
void plat_text_mode(int mode);
int plat_get_text_mode();
void plat_textout(BITMAP* bmp, const FONT* f, const char* s, int x, int y, int colour);
void plat_textout_centre(BITMAP* bmp, const FONT* f, const char* s, int x, int y, int colour);

// set_clip with inclusive corners.
void plat_set_clip(BITMAP* bmp, int x1, int y1, int x2, int y2);

// While the editors run, the mouse is polled with the retrace and in busy
// waits. That keeps the library's warped mode on under X11, so that relative
// motion keeps coming past the window's edge and a pointer put somewhere
// stays there.
void plat_mouse_poll_enable(bool on);
void plat_mouse_poll();
// position_mouse. The mouse is polled first: without warped mode the next
// motion would put the pointer back where the X pointer is.
void plat_position_mouse(int x, int y);

#endif
