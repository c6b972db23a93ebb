/*
 * Lays out, draws and runs a list of rows. run() picks a selected row, draws everything once, then
 * waits for keys; a key either moves the selection, changes the selected row's value, presses the
 * row or leaves the menu. Every redraw builds the whole view in work_bitmap and copies it to the
 * screen at the end. The selected row, current, ties the parts together: scrolling, the scroll bar
 * and the keys all start from it.
 */
#include "gui/menu.h"

#include "dl2/check.h"
#include "game/palette.h"
#include "game/race.h"
#include "game/screen.h"
#include "game/sound.h"
#include "gui/menu_keys.h"
#include "gui/menu_text.h"
#include "gui/prefs.h"
#include "platform/plat.h"

namespace {

const int title_box_colour = 1;
const int title_colour = 19;

void play(SAMPLE* sample, int volume)
{
    if (sound_on) play_sample_safe(sample, volume, 128, 1000, 0);
}

int clamp(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

MenuGeometry menu_geometry(int screen_h)
{
    MenuGeometry g;
    g.rows_height = screen_h * 5 / 6;
    g.rows_top = screen_h - g.rows_height;
    g.title_y = g.rows_top / 4;
    // The rows area divided by the row height of 29, in one step: 5/6 / 29 is 5/174. A screen 480
    // high gives an area of 400, a page of 13 rows and a half page of 6. A change to
    // menu_row_height needs both divisors changed.
    g.page = screen_h * 5 / 174;
    g.half_page = screen_h * 5 / 348;
    return g;
}

ScrollbarSpan scrollbar_span(int row, int rows, int half_page, int rows_height)
{
    ScrollbarSpan span;
    // With 20 rows, a half page of 6 and a height of 400, row 1 gives a thumb from 0 to 140 and
    // row 20 one from 280 to 380, where the frame ends too. The clamping shortens the thumb at
    // both ends of the list. rows must not be 0.
    span.thumb_top = clamp(row - half_page, 0, rows - 1) * rows_height / rows;
    span.thumb_bottom = clamp(row + half_page, 0, rows - 1) * rows_height / rows;
    span.frame_bottom = (rows - 1) * rows_height / rows;
    return span;
}

Menu::Menu(String title) : Button(title), buttons(new ButtonList) {}

Menu::~Menu()
{
    delete buttons;
}

int Menu::press(int y)
{
    return run(y);
}

void Menu::centre_top()
{
    top = current;
    const int half_page = menu_geometry(SCREEN_H).half_page;
    // Stops early at the first row, so the selection sits mid-page only once half a page of rows
    // lies above it. Near the end of the list the page is simply not filled.
    for (int i = 0; i < half_page && top && top->prev(); i++) top = top->prev();
}

void Menu::draw_extra() {}

void Menu::idle() {}

void Menu::draw_background()
{
    blit(background_bitmap, work_bitmap, view_x, view_y, view_x, view_y, SCREEN_W, SCREEN_H);
    drawing_mode(DRAW_MODE_MASKED_PATTERN, pattern_bitmap, 0, 0);
    rectfill(work_bitmap, view_x, view_y, view_x + SCREEN_W - 1, view_y + SCREEN_H - 1, 1);
    // Ends the pattern mode, so that the title box, rows and scroll bar are filled solidly.
    solid_mode();
}

int Menu::add(Button* row, bool make_current)
{
    if (make_current) current = row;
    row->insert_at_end(buttons);
    // Indexes count from 1, as scrollbar_span() expects.
    row->index = ++count;
    return count;
}

void Menu::draw()
{
    const MenuGeometry g = menu_geometry(SCREEN_H);
    draw_background();
    const int y0 = view_y + g.title_y;
    if (text.length() > 0) {
        rectfill(work_bitmap, view_x + 50, y0 - 9, view_x + SCREEN_W - 50, y0 + 38, title_box_colour);
        draw_title(work_bitmap, text, y0, title_colour);
    }
    int row_y;
    Button* row;
    int shown;
    if (count < g.page) {
        // Few rows are centred in their area: 5 rows on a screen 480 high start (400 - 145) / 2 =
        // 127 below its top.
        row_y = view_y + g.rows_top + (g.rows_height - count * menu_row_height) / 2;
        row = buttons->begin();
        shown = count;
    } else {
        centre_top();
        row_y = view_y + g.rows_top;
        row = top;
        shown = g.page;
    }
    for (int i = 0; row && i < shown; i++, row = row->next()) {
        // Kept for run(), which hands it to press() so that a row knows where it stands on the
        // screen.
        row->y = row_y;
        if (row == current)
            row->draw_selected(row_y);
        else
            row->draw(row_y);
        row_y += menu_row_height;
    }
    if (count >= g.page && current) draw_scrollbar();
    draw_extra();
    blit(work_bitmap, screen, view_x, view_y, view_x, view_y, SCREEN_W, SCREEN_H);
}

void Menu::draw_scrollbar()
{
    const MenuGeometry g = menu_geometry(SCREEN_H);
    const ScrollbarSpan s = scrollbar_span(current->index, count, g.half_page, g.rows_height);
    const int top_y = view_y + g.rows_top;
    const int x1 = view_x + SCREEN_W - 60, x2 = view_x + SCREEN_W - 41;
    rectfill(work_bitmap, x1, top_y - 2, x2, top_y + s.frame_bottom + 2, 1);
    rect(work_bitmap, x1, top_y - 2, x2, top_y + s.frame_bottom + 2, 9);
    rectfill(work_bitmap, x1 + 2, top_y + s.thumb_top, x2 - 2, top_y + s.thumb_bottom, 19);
}

void Menu::move(int n, bool up)
{
    if (n == 0) n = 9999;
    Button* chosen = current;
    int reached = 0;
    // Inactive rows are passed over without being counted. When the list ends first, the last
    // active row met is chosen: 10 down with 4 active rows left moves by 4. current must not be
    // null, which run() ensures before it calls.
    for (Button* b = current; reached < n;) {
        b = up ? b->prev() : b->next();
        if (!b) break;
        if (b->is_inactive()) continue;
        chosen = b;
        reached++;
    }
    if (chosen != current) play(sample_bounce1, perm_volume / 2);
    current = chosen;
    draw();
}

void Menu::move_up(int n)
{
    move(n, true);
}

void Menu::move_down(int n)
{
    move(n, false);
}

int Menu::run(int)
{
    timing_bars = 0;
    set_border_colour(0, 0, 0);
    if (!current) {
        for (Button* b = buttons->begin(); b; b = b->next())
            if (!b->is_inactive()) {
                // Stays null when every row is inactive; then only Escape, F1 and F2 have an
                // effect.
                current = b;
                break;
            }
    } else {
        bool found = false;
        for (Button* b = buttons->begin(); b; b = b->next())
            if (b == current) found = true;
        // A current row from another list would break the moves and the drawing.
        CHECK(found);
    }
    draw();

    int scancode = 0;
    for (;;) {
        // Escape read below falls through the range test to here, before another retrace is waited
        // for.
        if (scancode == KEY_ESC) {
            play(sample_bounce0, perm_volume / 2);
            return 0;
        }
        plat_vsync();
        idle();
        if (!menu_keys().waiting()) continue;
        scancode = (menu_keys().read() >> 8) & 0xff;
        if (scancode == KEY_F1) return xx_new_One_Player_Game();
        if (scancode == KEY_F2) return xx_new_Two_Player_Game();
        if (!current || scancode < KEY_ENTER || scancode > KEY_PGDN) continue;
        switch (scancode) {
        case KEY_ENTER: {
            play(sample_bounce2, perm_volume);
            const int r = current->press(current->y);
            // The added 1 lets a result count menus: -1 closes this one and gives 0, which keeps
            // an outer menu open.
            if (r < 0) return r + 1;
            draw();
            break;
        }
        case KEY_HOME: move_up(0); break;
        case KEY_UP: move_up(1); break;
        case KEY_PGUP: move_up(10); break;
        case KEY_END: move_down(0); break;
        case KEY_DOWN: move_down(1); break;
        case KEY_PGDN: move_down(10); break;
        case KEY_LEFT:
        case KEY_RIGHT: {
            int step = 1;
            if (dos_key(KEY_LSHIFT) || dos_key(KEY_RSHIFT)) step = 10;
            // Tested after Shift, so Alt or Control wins when both are held.
            if (dos_key(KEY_ALT) || dos_key(KEY_CONTROL)) step = 100;
            if (scancode == KEY_LEFT)
                current->decrease(step);
            else
                current->increase(step);
            draw();
            break;
        }
        default: break;
        }
    }
}
