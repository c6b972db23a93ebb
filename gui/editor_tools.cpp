/*
 * Turns the polled mouse and key state into small questions and waits for an editor's loop, and
 * draws a box directly on the screen. A session runs from enter_editor through repeated calls of
 * editor_end_key to leave_editor, which takes the key that ended it. rubber_band relies on
 * exclusive-or drawing, where a second draw at the same corners erases the first, so the corners
 * may change only between an erase and the next draw.
 */
#include "gui/editor_tools.h"

#include <cstdlib>

#include "game/palette.h"
#include "game/screen.h"
#include "game/view.h"
#include "levels/level.h"

PointerPos pointer_pos()
{
    return PointerPos{mouse_x, mouse_y};
}

bool any_mouse_button()
{
    return mouse_b != 0;
}

bool left_button()
{
    return (mouse_b & 1) != 0;
}

bool right_button()
{
    return (mouse_b & 2) != 0;
}

void show_pointer()
{
    show_mouse(screen);
}

void hide_pointer()
{
    show_mouse(nullptr);
}

void enter_editor()
{
    show_pointer();
    set_mouse_range(0, 0, picture_w - 1, picture_h - 1);
    current_level->best_time = 0;
    current_level->best_player = "";
}

int editor_end_key(int other_editor_key)
{
    int r = 0;
    if (dos_key(KEY_ESC)) {
        if (dos_key(KEY_CONTROL)) std::exit(1);
        r = KEY_ESC;
    }
    if (dos_key(other_editor_key)) r = other_editor_key;
    if (dos_key(KEY_F1)) r = KEY_F1;
    if (dos_key(KEY_F2)) r = KEY_F2;
    return r;
}

int leave_editor(int key)
{
    hide_pointer();
    // Without this wait the same press could still be held when the next loop looks at the keys.
    wait_key_up(key);
    return key;
}

void wait_buttons_up()
{
    while (any_mouse_button()) plat_idle();
}

bool shift_held()
{
    return dos_key(KEY_LSHIFT) || dos_key(KEY_RSHIFT);
}

void keep_in_view(fix x, fix y, int margin_x, int margin_y)
{
    ScreenScoll::home_in_on(x, y, margin_x, margin_y);
}

void keep_pointer_in_view(int margin_x, int margin_y)
{
    const PointerPos p = pointer_pos();
    keep_in_view(fix(p.x), fix(p.y), margin_x, margin_y);
}

void tint_yellow()
{
    set_game_palette(true, 63, 63, 0);
}

void tint_magenta()
{
    set_game_palette(true, 63, 0, 63);
}

void tint_red()
{
    set_game_palette(true, 63, 0, 0);
}

EditorBox rubber_band()
{
    const int band_margin = 30;
    drawing_mode(DRAW_MODE_XOR, nullptr, 0, 0);
    const PointerPos start = pointer_pos();
    const int ax = start.x - 2, ay = start.y - 2;
    int bx = start.x, by = start.y;
    rect(screen, ax, ay, bx, by, xor_colour);
    while (!any_mouse_button()) {
        if (dos_key(KEY_ESC)) std::exit(0);
        plat_vsync();
        keep_pointer_in_view(band_margin, band_margin);
        const PointerPos p = pointer_pos();
        if (p.x != bx || p.y != by) {
            rect(screen, ax, ay, bx, by, xor_colour);
            bx = p.x;
            by = p.y;
            rect(screen, ax, ay, bx, by, xor_colour);
        }
    }
    // The corner no longer follows the pointer here, so the erase below hits exactly the last
    // rectangle drawn.
    wait_buttons_up();
    rect(screen, ax, ay, bx, by, xor_colour);
    solid_mode();
    EditorBox box;
    // The pointer may end left of or above its start: from (100, 50) to (40, 90) the anchor is
    // (98, 48) and the box becomes 40..98 by 48..90.
    box.x1 = ax < bx ? ax : bx;
    box.x2 = ax < bx ? bx : ax;
    box.y1 = ay < by ? ay : by;
    box.y2 = ay < by ? by : ay;
    return box;
}
