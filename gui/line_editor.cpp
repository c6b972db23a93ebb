/*
 * Edits a string in place, drawing straight to the screen and not to work_bitmap, one turn per
 * retrace.
 */
#include "gui/line_editor.h"

#include <cstring>

#include "game/screen.h"
#include "gui/menu_keys.h"
#include "gui/menu_text.h"
#include "platform/plat.h"

namespace {

// The selected row's fill: a typed cell blends with the row being edited.
const int cell_fill = 8;
const int cursor_colour = 4;
const int typed_colour = 19;

void fill_cell(int x, int y, int colour)
{
    // Nine pixels each way: an 8x8 glyph is drawn one pixel up and left of x, y, and its shadow at
    // x, y itself.
    rectfill(screen, x - 1, y - 1, x + 7, y + 7, colour);
}

}  // namespace

void edit_line(int y, char* buffer, int limit)
{
    const int x0 = view_x + SCREEN_W / 2;
    int i = (int)std::strlen(buffer);
    menu_keys().clear();
    for (int turn = 0;; turn++) {
        plat_vsync();
        const int x = x0 + 8 * i;
        int c = 0, scancode = 0;
        const bool typed = menu_keys().waiting();
        if (typed) {
            const int k = menu_keys().read();
            c = k & 0xff;
            scancode = (k >> 8) & 0xff;
        }
        fill_cell(x, y, (turn & 16) ? cell_fill : cursor_colour);
        if (!typed) continue;
        // The buffer is ended with a zero after each change, so the edit can stop here at any
        // time.
        if (c == 27 || c == 10 || c == 13 || scancode == KEY_UP || scancode == KEY_DOWN) return;
        if (c == 8) {
            if (i > 0) {
                // Clears the cursor's cell; the next turn's cursor, 8 pixels to the left, covers
                // the deleted character.
                fill_cell(x, y, cell_fill);
                buffer[--i] = 0;
            }
        } else if (c != 0 && i < limit) {
            fill_cell(x, y, cell_fill);
            draw_small_char(screen, (char)c, x, y, typed_colour);
            buffer[i++] = (char)c;
            buffer[i] = 0;
        }
    }
}
