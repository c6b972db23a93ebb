/*
 * Moves the visible window over the level picture, at once through set_position and home_in_on or
 * gradually through lazy_home_in_on. The window's corner is view_x, view_y, whereas the gradual
 * scroll follows a centre point of its own, lazy_current. set_position puts that point back at the
 * window's centre, so a later gradual scroll starts from what is on the screen.
 */
#include "game/view.h"

#include "dl2/check.h"
#include "dl2/io.h"
#include "game/console.h"
#include "game/palette.h"
#include "game/screen.h"

FixVector2 lazy_current(fix(0), fix(0));
// Runs from 0, at rest, to 3, the fastest scroll.
int lazy_urgency = 0;

namespace {

// Remembers that Tab is held, so one press writes one report.
bool tab_flag = false;

// A window coordinate kept inside the picture. When the picture is smaller
// than the screen on that axis the hardware cannot scroll at all, so the
// window stays at 0 rather than going negative.
int clamp_window(fix v, int picture, int screen_size)
{
    // A 2048 wide picture on a 640 wide screen gives 1408, the last position that still fills the
    // screen.
    const int top = picture - screen_size;
    if (v <= fix(0) || top <= 0) return 0;
    if (v >= fix(top)) return top;
    return fixtoi(v);
}

// Moves only if the step stays short of the target, so it never overshoots or swings around it.
// From 100 towards 103 in steps of 2 it reaches 102 and rests there.
void step_towards(fix& cur, fix target, fix s)
{
    if (cur + s < target)
        cur += s;
    else if (target < cur - s)
        cur -= s;
}

}  // namespace

void ScreenScoll::set_position(fix x, fix y)
{
    view_x = clamp_window(x, picture_w, SCREEN_W);
    view_y = clamp_window(y, picture_h, SCREEN_H);
    lazy_current = FixVector2(fix(view_x + SCREEN_W / 2), fix(view_y + SCREEN_H / 2));
    lazy_urgency = 0;
    plat_scroll_screen(view_x, view_y);
}

void ScreenScoll::home_in_on(fix& px, fix& py, int margin_x, int margin_y)
{
    // The point is passed by reference: the caller gets it back limited to the picture and cut to
    // whole pixels.
    if (px < fix(0)) px = fix(0);
    if (px > fix(picture_w)) px = fix(picture_w);
    px = fix(fixtoi(px));
    if (py < fix(0)) py = fix(0);
    if (py > fix(picture_h)) py = fix(picture_h);
    py = fix(fixtoi(py));
    const int ix = fixtoi(px), iy = fixtoi(py);

    // Leaves a band of at least 60 pixels between the margins. Without it the left and right tests
    // could contradict each other and the loop below would never settle.
    if (margin_x > SCREEN_W / 2 - 30) margin_x = SCREEN_W / 2 - 30;
    if (margin_x < 1) margin_x = 0;
    if (margin_y > SCREEN_H / 2 - 30) margin_y = SCREEN_H / 2 - 30;
    if (margin_y < 1) margin_y = 0;

    int vx = view_x, vy = view_y;
    // A point anywhere on the picture is reached from any window within
    // this many one-pixel steps. (A bound of 1000 ended the program when an
    // editor picked a hill or node far across a large picture.)
    const int most_steps = picture_w + picture_h + SCREEN_W + SCREEN_H;
    int steps = 0;
    // Each pass shifts the window by at most one pixel per axis until the point lies strictly
    // inside the margins. With a 640 wide screen, a margin of 100 and the window at 0, a point at
    // x = 700 takes it to 161. Near an edge the result may lie off the picture; set_position
    // corrects that.
    for (;;) {
        if (++steps > most_steps) {
            message_out.write("ScreenScoll::home_in_on() failed with: ")
                .write("px = ").write(fixtof(px))
                .write(" py = ").write(fixtof(py))
                .write(" margin_x = ").write(margin_x)
                .write(" margin_y = ").write(margin_y)
                .write("\n\n");
            CHECK(false);
        }
        const int x0 = vx, y0 = vy;
        const bool left_ok = margin_x + x0 < ix;
        if (!left_ok) vx -= 1;
        const bool right_ok = ix < x0 + SCREEN_W - margin_x;
        if (!right_ok) vx += 1;
        const bool top_ok = margin_y + y0 < iy;
        if (!top_ok) vy -= 1;
        if (iy < y0 + SCREEN_H - margin_y) {
            if (left_ok && right_ok && top_ok) break;
        } else {
            vy += 1;
        }
    }
    set_position(fix(vx), fix(vy));
}

bool ScreenScoll::is_visible(fix x, fix y, fix margin_w, fix margin_h)
{
    // A positive margin widens the test, so points slightly outside the window still count as
    // visible.
    return fix(view_x) - margin_w < x && x < fix(view_x + SCREEN_W) + margin_w &&
           fix(view_y) - margin_h < y && y < fix(view_y + SCREEN_H) + margin_h;
}

void ScreenScoll::lazy_home_in_on(const FixVector2& target)
{
    set_border_colour(0, 0, 0);

    const fix d = abs_fix(lazy_current.x - target.x) + abs_fix(lazy_current.y - target.y);
    int next = 0;
    fix s(0);
    // Each level is left for a lower one 25 pixels below the distance that led into it, which
    // stops the speed from flickering at a boundary: level 1 starts above 150 and ends below 125.
    // The step belongs to the old level, so the first frame beyond 150 does not move yet.
    switch (lazy_urgency) {
    case 0:
        next = d > fix(150) ? 1 : 0;
        break;
    case 1:
        s = fix(2);
        next = d > fix(175) ? 2 : d < fix(125) ? 0 : 1;
        break;
    case 2:
        s = fix(4);
        next = d > fix(200) ? 3 : d < fix(150) ? 1 : 2;
        break;
    case 3:
        s = fix(8);
        next = d < fix(175) ? 2 : 3;
        break;
    default:
        next = 0;
        break;
    }
    if (s > fix(0)) {
        step_towards(lazy_current.x, target.x, s);
        step_towards(lazy_current.y, target.y, s);
    }
    lazy_urgency = next;

    if (dos_key(KEY_TAB)) {
        if (!tab_flag) {
            tab_flag = true;
            console.write("lazy_current = ").write("(").write(fixtof(lazy_current.x)).write(",")
                .write(fixtof(lazy_current.y)).write(")").write(", target = ").write("(")
                .write(fixtof(target.x)).write(",").write(fixtof(target.y)).write(")").write("\n");
            console.write("lazy_urgency = ").write(lazy_urgency).write("\n");
        }
    } else {
        tab_flag = false;
    }

    // Only the window is clamped; lazy_current may go on towards a target too near an edge to be
    // centred.
    view_x = clamp_window(lazy_current.x - fix(SCREEN_W / 2), picture_w, SCREEN_W);
    view_y = clamp_window(lazy_current.y - fix(SCREEN_H / 2), picture_h, SCREEN_H);
    plat_scroll_screen(view_x, view_y);
}
