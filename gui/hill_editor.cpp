/*
 * Runs the hill editor as a polling loop that draws straight to the screen. The loop in
 * hill_editor picks the hill nearest the pointer and hands it to edit_hill, or adds, deletes and
 * rebuilds, until an ending key is seen. During an edit the hill is shown as an exclusive-or
 * outline, so its shape may change only while that outline is erased. Edits that are kept set
 * level_changed, and redraw_hill_editor repaints the background and the markers afterwards.
 */
#include "gui/hill_editor.h"

#include <cmath>

#include "game/level_build.h"
#include "game/palette.h"
#include "game/sound.h"
#include "game/screen.h"
#include "game/view.h"
#include "gui/editor_tools.h"
#include "levels/hill.h"
#include "levels/level.h"
#include "levels/relief.h"
#include "platform/plat.h"

namespace {

// ',' and '.' act once a press.
bool narrower_flag = false;
bool wider_flag = false;

const int view_margin = 30;
const int orch5_volume = 64;

const int marker_colour = 1;
const int hollow_colour = 18;
const int flagged_colour = 5;
const int centre_colour = 4;

int at_least(int v, int lo)
{
    return v < lo ? lo : v;
}

int clamp_int(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// The pointer on the hill's foot, kept on the picture.
void pointer_to_hill(const HillNode* h)
{
    plat_position_mouse(clamp_int(whole(h->screen_x), 0, picture_w), clamp_int(whole(h->screen_y), 0, picture_h));
}

void step_height(HillNode* h, int d)
{
    change_outlined(h, xor_draw_hill, [h, d] {
        h->height += d;
        // Clamped inside the change, so that the outline drawn next shows the final height and the
        // following erase matches it.
        h->clamp_height(nullptr);
    });
}

// A larger width makes a narrower hill.
void step_width(HillNode* h, int d)
{
    change_outlined(h, xor_draw_hill, [h, d] {
        h->width += d;
        h->clamp_width(nullptr);
    });
}

void play_orch5()
{
    if (sound_on) play_sample_safe(sample_orch5, orch5_volume, 128, 1000, 0);
}

}  // namespace

void redraw_hill_editor()
{
    blit(background_bitmap, screen, 0, 0, 0, 0, picture_w, picture_h);
    for (HillNode* h = hills->begin(); h; h = h->next()) {
        h->calc_screen_pos();
        const int cx = h->x, cy = whole(h->screen_y);
        const int r = (256 >> h->width) / 5;
        // The flag wins over the sign of the height: a flagged hollow gets the flagged colour.
        const int colour = h->flag ? flagged_colour : h->height < 0 ? hollow_colour : marker_colour;
        line(screen, cx, cy, cx, cy - h->height, colour);
        line(screen, cx - r, cy, cx + r, cy, colour);
        putpixel(screen, cx, cy, centre_colour);
    }
}

void xor_draw_hill(HillNode* h)
{
    if (!h) return;
    h->calc_screen_pos();
    drawing_mode(DRAW_MODE_XOR, nullptr, 0, 0);
    // Each step of width halves the base: width 2 gives s = 128, a = 64 and b = 32, a base
    // reaching 64 pixels to each side and 32 up and down.
    const int s = 512 >> h->width, a = s / 2, b = a / 2;
    const int cx = h->x, cy = whole(h->screen_y);
    const int tx = cx, ty = cy - h->height;
    rect(screen, cx - a, cy - b, cx + a, cy + b, xor_colour);
    line(screen, cx - a, cy - b, tx, ty, xor_colour);
    line(screen, cx + a, cy - b, tx, ty, xor_colour);
    line(screen, cx - a, cy + b, tx, ty, xor_colour);
    line(screen, cx + a, cy + b, tx, ty, xor_colour);
    line(screen, cx, cy, tx, ty, xor_colour);
    solid_mode();
}

// Moves and reshapes one hill until it is accepted (0), cancelled with Escape (1) or given up with
// Delete (83); a null hill returns 0 at once. Accepting leaves the outline on the screen, so the
// caller must redraw; the other two ways erase it. Deleting the node is left to the caller.
int edit_hill(HillNode* h)
{
    if (!h) return 0;
    const int saved_x = h->x, saved_y = h->y, saved_width = h->width, saved_height = h->height;
    xor_draw_hill(h);
    // The click that opened the edit must be over first, or the loop below would take it as the
    // one that accepts.
    wait_buttons_up();

    // The pointer is put back in the middle every pass, so its motion is
    // measured without ever reaching the edge of its range.
    const int mid_x = picture_w / 2, mid_y = picture_h / 2;
    plat_position_mouse(mid_x, mid_y);
    const PointerPos start = pointer_pos();
    // Chosen so that mid_x - offset_x is the hill's present x, which keeps the hill from jumping
    // on the first pass.
    int offset_x = start.x - h->x, offset_y = start.y - h->y;

    for (;;) {
        if (dos_key(KEY_ENTER) || any_mouse_button()) {
            wait_buttons_up();
            pointer_to_hill(h);
            level_changed = true;
            h->flag = true;
            return 0;
        }

        plat_vsync();
        const int reach = 256 >> h->width;
        // Width 1 gives reach 128 and margins 192 and 96; width 3 gives reach 32, whose 48 and 24
        // are both raised to 80.
        keep_in_view(h->screen_x, h->screen_y, at_least((int)(1.5 * reach), 80), at_least((int)(0.75 * reach), 80));

        if (dos_key(KEY_ESC)) {
            // Waiting here keeps this Escape from also ending the whole editor through
            // editor_end_key on the next pass.
            wait_key_up(KEY_ESC);
            // Must come before the old values return, since only the current shape erases the
            // outline.
            xor_draw_hill(h);
            h->x = saved_x;
            h->y = saved_y;
            h->width = saved_width;
            h->height = saved_height;
            h->calc_screen_pos();
            plat_position_mouse(whole(h->screen_x), whole(h->screen_y));
            ScreenScoll::set_position(h->screen_x - fix(SCREEN_W / 2), h->screen_y - fix(SCREEN_H / 2));
            return 1;
        }
        if (dos_key(KEY_DEL)) {
            wait_key_up(KEY_DEL);
            level_changed = true;
            xor_draw_hill(h);
            pointer_to_hill(h);
            return 83;
        }

        // Motion beyond a limit stays in the offset: the hill leaves the
        // limit only once the pointer has come back as far.
        const PointerPos p = pointer_pos();
        // With mid_x 400 and the hill at 150 the offset is 250; a pointer read at 410 makes it
        // 240, and the hill goes to 160.
        offset_x += mid_x - p.x;
        offset_y += mid_y - p.y;
        plat_position_mouse(mid_x, mid_y);
        const int new_x = clamp_int(mid_x - offset_x, hill_x_min, hill_x_max);
        const int new_y = clamp_int(mid_y - offset_y, hill_y_min, hill_y_max);
        if (new_x != h->x || new_y != h->y) {
            change_outlined(h, xor_draw_hill, [h, new_x, new_y] {
                h->x = new_x;
                h->y = new_y;
            });
        }

        if (dos_key(KEY_MINUS)) step_height(h, -1);
        if (dos_key(KEY_EQUALS)) step_height(h, 1);
        if (key_once(KEY_COMMA, narrower_flag)) step_width(h, 1);
        if (key_once(KEY_STOP, wider_flag)) step_width(h, -1);
    }
}

// Compares distances in whole pixels, so hills 10.2 and 10.9 away tie and the one earlier in the
// list wins. Null when there are no hills.
HillNode* nearest_hill(int px, int py)
{
    // The squares are summed in double: in 16.16 they overflow beyond 181
    // pixels.
    HillNode* best = nullptr;
    int best_distance = 0;
    for (HillNode* h = hills->begin(); h; h = h->next()) {
        const double dx = px - fixtof(h->screen_x), dy = py - fixtof(h->screen_y);
        const int distance = whole(fix(std::sqrt(dx * dx + dy * dy)));
        if (!best || distance < best_distance) {
            best = h;
            best_distance = distance;
        }
    }
    return best;
}

void delete_hills_in_box()
{
    tint_red();
    const EditorBox box = rubber_band();
    tint_yellow();
    bool deleted = false;
    for (HillNode* h = hills->begin(); h;) {
        // Read before the delete, after which h can no longer be asked for its neighbour.
        HillNode* following = h->next();
        if (box.holds(h->screen_x, h->screen_y)) {
            delete h;
            deleted = true;
        }
        h = following;
    }
    if (deleted) level_changed = true;
}

void add_hill()
{
    tint_magenta();
    const PointerPos p = pointer_pos();
    // Looked up before the new hill joins the list, or the search could find the new hill itself.
    // Its width and height serve as the starting shape.
    HillNode* n = nearest_hill(p.x, p.y);
    // The world is twice as deep as the picture.
    HillNode* h = new HillNode(p.x, 2 * p.y, n ? n->width : 1, n ? n->height : 50);
    h->append_to(hills);
    // Cancelling discards a new hill just as Delete does; edit_hill has already erased the outline
    // in both cases, so only an accepted hill needs the redraw.
    const int e = edit_hill(h);
    if (e == KEY_DEL || e == 1)
        delete h;
    else
        redraw_hill_editor();
}

int hill_editor()
{
    redraw_hill_editor();
    enter_editor();

    int r = 0;
    for (;;) {
        if (r != 0) return leave_editor(r);
        // The pass goes on after an ending key; the editor ends at the next.
        r = editor_end_key(KEY_T);

        keep_pointer_in_view(view_margin, view_margin);

        if (left_button()) {
            // The pointer is hidden while the screen is drawn on, so that its image and the
            // drawing do not spoil each other.
            hide_pointer();
            tint_yellow();
            const PointerPos p = pointer_pos();
            HillNode* h = nearest_hill(p.x, p.y);
            const int e = edit_hill(h);
            if (e == KEY_DEL) {
                delete h;
                redraw_hill_editor();
            } else if (e == 0) {
                redraw_hill_editor();
            }
            show_pointer();
            // A button still down here would start another edit on the next pass.
            wait_buttons_up();
        }
        if (right_button()) {
            hide_pointer();
            add_hill();
            show_pointer();
        }
        if (dos_key(KEY_K)) {
            hide_pointer();
            delete_hills_in_box();
            redraw_hill_editor();
            show_pointer();
        }
        if (dos_key(KEY_R) && !shift_held()) {
            hide_pointer();
            build_level();
            redraw_hill_editor();
            show_pointer();
        }
        if (dos_key(KEY_S)) play_orch5();
        if (dos_key(KEY_R) && shift_held()) {
            play_orch5();
            hide_pointer();
            // Shift with R renews only the relief, where plain R runs build_level; the redraw
            // comes last so that the markers lie over the picture.
            calc_relief();
            draw_relief();
            level_changed = false;
            redraw_hill_editor();
            show_pointer();
        }
    }
}
