#include "gui/button.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "dl2/check.h"
#include "game/screen.h"
#include "gui/key_names.h"
#include "gui/line_editor.h"
#include "gui/menu_keys.h"
#include "gui/menu_text.h"
#include "platform/plat.h"

namespace {

const int label_colour = 4;
const int value_colour = 19;
const int box_fill = 8;
const int box_edge = 1;

int centre_x()
{
    return view_x + SCREEN_W / 2;
}

// atoi as a 32-bit C library gives it: the leading number of the text, 0
// when there is none, and a number beyond an int the nearest end of the int
// range (the native atoi cuts such a number to 32 bits, so 4294967297 read
// as 1).
int leading_int(const char* text)
{
    const long long v = std::strtoll(text, nullptr, 10);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
}

}  // namespace

void no_action() {}

Button::Button(String text, int colour) : text(text), colour(colour)
{
    init_links();
}

Button::~Button()
{
    unlink();
}

void Button::draw(int y)
{
    draw_text(work_bitmap, text, view_x + (SCREEN_W - text_width(text)) / 2, y, colour);
}

void Button::draw_selected(int y)
{
    const int x1 = left_x(), x2 = right_x();
    rectfill(work_bitmap, x1, y - 2, x2, y + 30, box_fill);
    rect(work_bitmap, x1, y - 2, x2, y + 30, box_edge);
    draw(y);
}

bool Button::is_inactive()
{
    return false;
}

void Button::increase(int) {}

void Button::decrease(int) {}

int Button::left_x()
{
    const int half = ((int)(1.2 * text_width(text)) + 60) / 2;
    return centre_x() - half;
}

int Button::right_x()
{
    const int half = ((int)(1.2 * text_width(text)) + 60) / 2;
    return centre_x() + half;
}

void draw_field_label(const String& text, int y)
{
    draw_text(work_bitmap, text, centre_x() - text_width(text) - 50, y, label_colour);
}

int field_left_x()
{
    return view_x + 5;
}

int field_right_x()
{
    return view_x + SCREEN_W - 85;
}

int KeyButton::press(int y)
{
    // The row shows an empty key name while it waits. The option keeps its
    // key meanwhile: a quit from outside (the close button) ends the program
    // in the wait, and the options file written then must not lose the key.
    const int old = *target;
    *target = 0;
    draw_selected(y);
    *target = old;
    blit(work_bitmap, screen, view_x, view_y, view_x, view_y, SCREEN_W, SCREEN_H);
    menu_keys().clear();
    // A person's Enter that chose the row is still down for some retraces:
    // every key held now is passed over until it has come up.
    bool held_at_start[MAX_KEY];
    for (int code = 0; code < MAX_KEY; code++) held_at_start[code] = dos_key(code);
    const int cx = centre_x();
    for (int turn = 0;; turn++) {
        plat_vsync();
        rectfill(screen, cx - 1, y + 13, cx + 7, y + 21, (turn & 16) ? box_fill : label_colour);
        bool still_held = false;
        for (int code = 0; code < MAX_KEY; code++) {
            if (held_at_start[code] && !dos_key(code)) held_at_start[code] = false;
            still_held = still_held || held_at_start[code];
        }
        if (still_held) continue;
        for (int code = 0; code < MAX_KEY; code++) {
            if (!dos_key(code)) continue;
            *target = code;
            menu_keys().clear();
            return 0;
        }
    }
}

void KeyButton::draw(int y)
{
    draw_field_label(text, y);
    CHECK(*target >= 0);
    CHECK(*target < MAX_KEY);
    draw_text(work_bitmap, String(key_name(*target)), centre_x(), y, value_colour);
}

void NumberButton::set_clamped(int v)
{
    *value = v <= min ? min : v >= max ? max : v;
}

int NumberButton::press(int y)
{
    char buffer[100];
    std::snprintf(buffer, 80, "%d", *value);
    edit_line(y + 14, buffer, 79);
    set_clamped(leading_int(buffer));
    return 0;
}

void NumberButton::draw(int y)
{
    draw_field_label(text, y);
    char number[16];
    std::snprintf(number, sizeof number, "%d", *value);
    draw_small_text(work_bitmap, String(number), centre_x(), y + 14, value_colour);
}

void NumberButton::increase(int step)
{
    set_clamped(*value + step);
}

void NumberButton::decrease(int step)
{
    set_clamped(*value - step);
}

int SliderButton::slider_step() const
{
    const int s = (max - min) / 20;
    return s == 0 ? 1 : s;
}

int SliderButton::press(int)
{
    return 0;
}

void SliderButton::draw(int y)
{
    draw_field_label(text, y);
    const int cx = centre_x();
    const int w = (SCREEN_W / 2) * 3 / 5;
    rectfill(work_bitmap, cx - 2, y + 8, cx + w + 2, y + 20, 1);
    rectfill(work_bitmap, cx, y + 10, cx + w, y + 18, 5);
    rectfill(work_bitmap, cx, y + 10, cx + (*value - min) * w / (max - min), y + 18, 6);
}

void SliderButton::increase(int)
{
    set_clamped(*value + slider_step());
    callback();
}

void SliderButton::decrease(int)
{
    set_clamped(*value - slider_step());
    callback();
}

int StringButton::press(int y)
{
    CHECK(max_len < 100);
    char buffer[100];
    value->to_chars(buffer, max_len > 0 ? max_len : 1);
    edit_line(y + 14, buffer, max_len);
    *value = String(buffer);
    callback();
    return 0;
}

void StringButton::draw(int y)
{
    draw_field_label(text, y);
    draw_small_text(work_bitmap, *value, centre_x(), y + 14, value_colour);
}

CallbackButton::CallbackButton(String text, int (*callback)()) : Button(text), callback(callback)
{
    CHECK(callback);
}

int CallbackButton::press(int)
{
    return callback();
}

int LabelButton::press(int)
{
    return 0;
}

bool LabelButton::is_inactive()
{
    return true;
}

int NoteButton::press(int)
{
    return 0;
}

bool NoteButton::is_inactive()
{
    return true;
}

int ReturnButton::press(int)
{
    return value;
}
