/*
 * Edits the current level's track list directly: track_editor polls keys and buttons, picks the
 * node or segment nearest to the pointer and hands single nodes to edit_track_node. Node positions
 * are world units, with y twice the picture's y, and screen_x and screen_y hold the projected
 * place. While a node is edited its outline is drawn in exclusive-or, so drawing it again with the
 * same values takes it off. Edits set level_changed, and redraw_track_editor restores the whole
 * picture from the background.
 */
#include "gui/track_editor.h"

#include <cmath>

#include "dl2/check.h"
#include "dl2/fix_maths.h"
#include "game/level_build.h"
#include "game/screen.h"
#include "game/view.h"
#include "gui/editor_tools.h"
#include "levels/level.h"
#include "levels/relief.h"
#include "levels/track.h"
#include "levels/track_spline.h"
#include "platform/plat.h"

namespace {

// Space acts once a press, in the main loop and in the node edit alike.
bool space_flag = false;

const int view_margin = 100;
const int dot_colour = 1;
const int marker_colour = 19;
const int first_disc_colour = 5;
const int disc_colour = 1;
const int marker_radius = 5;
// Half the bar across the road, world units.
const int bar_half = 60;
// Curve points tried per segment when looking for the nearest one.
const int segment_probe_points = 10;

// The picture point of a world point on the ground of the hills being edited.
FixVector2 ground_point(fix x, fix y)
{
    return FixVector2(x, projected_y(y, hill_height_at(x, y)));
}

// A point of the flat marker (world x, twice the picture y) in whole pixels.
void marker_line(const FixVector2& a, const FixVector2& b, int colour)
{
    line(screen, fixtoi(a.x), fixtoi(a.y / 2), fixtoi(b.x), fixtoi(b.y / 2), colour);
}

// The first node is decided by list order alone. add_track_node inserts after an existing node, so
// it changes the first one only on an empty track.
bool is_first(const TrackNode* node)
{
    return tracks->begin() == node;
}

// One unit at a time the angle's wrap acts as a full turn.
void step_angle(TrackNode* node, int d)
{
    // The outline comes off only when drawn with the values that put it there, so the change is
    // handed over as a lambda and not made beforehand.
    change_outlined(node, xor_draw_track_node, [node, d] {
        node->angle += fix(d);
        node->clamp_angle(nullptr);
    });
}

void step_length(TrackNode* node, int d)
{
    change_outlined(node, xor_draw_track_node, [node, d] {
        node->length += fix(d);
        node->clamp_length(nullptr);
    });
}

}  // namespace

void redraw_track_editor()
{
    // Copying the whole background also wipes old markers and any outline still on the screen.
    blit(background_bitmap, screen, 0, 0, 0, 0, picture_w, picture_h);
    for (TrackNode* n = tracks->begin(); n; n = n->next()) {
        TrackNode* m = n->cyclic_next();
        // About one dot per world unit of straight distance: nodes at (100, 200) and (130, 240)
        // are 50 apart and get some 50 dots. A lone node is its own successor at distance 0, so it
        // is skipped below.
        int k = whole(float_length(m->position() - n->position()));
        if (k > spline_maxlen) k = spline_maxlen;
        if (k < 1) continue;
        calc_track_spline(n, k);
        for (int i = 0; i < k; i++) {
            // Spline points are in eighths of a world unit: 804 becomes 100.
            const int px = spline_x[i] / 8, py = spline_y[i] / 8;
            const FixVector2 q = ground_point(fix(px), fix(py));
            putpixel(screen, px, whole(q.y), dot_colour);
        }
    }
    // A second pass, so that the markers lie over the dots. It also refreshes the screen positions
    // that the box deletion and the neighbours' lines in xor_draw_track_node rely on.
    for (TrackNode* n = tracks->begin(); n; n = n->next()) {
        n->calc_screen_pos();
        draw_track_node(n, marker_colour, marker_colour);
    }
}

void draw_track_node(TrackNode* node, int fill, int line_colour)
{
    // The tangent arrow, on the ground's scale and halved in y at the end.
    const FixVector2 t = track_node_tangent(node);
    const FixVector2 p(node->screen_x, node->screen_y * 2);
    const FixVector2 e = p + t;
    // The cosine and sine of 45 degrees. An eighth of the tangent is turned both ways and taken
    // back from the tip: for t = (80, 0), u is (10, 0) and the barbs end about (7, 7) and (7, -7)
    // behind e.
    const fix k(std::sqrt(0.5));
    const FixVector2 u(t.x / 8, t.y / 8);
    const FixVector2 h1 = e - FixVector2(k * (u.x - u.y), k * (u.x + u.y));
    const FixVector2 h2 = e - FixVector2(k * (u.x + u.y), k * (u.y - u.x));
    marker_line(p, e, line_colour);
    marker_line(e, h1, line_colour);
    marker_line(e, h2, line_colour);

    if (is_first(node) || node->checkpoint) {
        const FixVector2 d = node->cyclic_next()->position() - node->cyclic_prev()->position();
        // 64 is a quarter of the 256-step circle, so the line from the previous to the next node
        // is turned to lie across the road. With angle 0 and d = (0, 100), w is (-1, 0) and the
        // bar runs along x. With one or two nodes both neighbours are the same, d is zero and the
        // bar shrinks to a point.
        const fix turn = node->angle + fix(64);
        const fix c = fcos(turn), s = fsin(turn);
        const FixVector2 w = unit_or_zero(FixVector2(d.x * c - d.y * s, d.x * s + d.y * c));
        const FixVector2 pos = node->position();
        const FixVector2 a = ground_point(pos.x - w.x * bar_half, pos.y - w.y * bar_half);
        const FixVector2 b = ground_point(pos.x + w.x * bar_half, pos.y + w.y * bar_half);
        line(screen, fixtoi(a.x), fixtoi(a.y), fixtoi(b.x), fixtoi(b.y), line_colour);
    }

    const int sx = fixtoi(node->screen_x), sy = fixtoi(node->screen_y);
    if (fill != xor_colour) circlefill(screen, sx, sy, marker_radius, is_first(node) ? first_disc_colour : disc_colour);
    circle(screen, sx, sy, marker_radius, fill);
}

void xor_draw_track_node(TrackNode* node)
{
    if (!node) return;
    drawing_mode(DRAW_MODE_XOR, nullptr, 0, 0);
    node->calc_screen_pos();
    TrackNode* next = node->cyclic_next();
    TrackNode* prev = node->cyclic_prev();
    CHECK(next);
    CHECK(prev);
    const int x = fixtoi(node->screen_x), y = fixtoi(node->screen_y);
    line(screen, fixtoi(prev->screen_x), fixtoi(prev->screen_y), x, y, xor_colour);
    // On a track of two nodes both segments are the same line, and a second exclusive-or pass
    // would erase the first.
    if (next != prev) line(screen, fixtoi(next->screen_x), fixtoi(next->screen_y), x, y, xor_colour);
    draw_track_node(node, xor_colour, xor_colour);
    solid_mode();
}

int edit_track_node(TrackNode* node)
{
    if (!node) return 0;
    const int saved_x = whole(node->x), saved_y = whole(node->y);
    const fix saved_angle = node->angle, saved_length = node->length;
    const bool saved_checkpoint = node->checkpoint;
    // Escape and Delete draw the outline once more to take it off; accepting leaves it to the
    // caller's full redraw.
    xor_draw_track_node(node);
    // The loop reads the node's place back from the pointer as x and twice y, so the pointer
    // starts at half the world y: 300 gives 150, and 150 gives 300 again.
    plat_position_mouse(whole(node->x), whole(node->y) / 2);

    for (;;) {
        if (dos_key(KEY_ENTER) || any_mouse_button()) {
            level_changed = true;
            // Otherwise the click that accepts the node could be taken by the editor's main loop
            // as a new one.
            wait_buttons_up();
            return 0;
        }

        plat_vsync();
        keep_in_view(node->screen_x, node->screen_y, view_margin, view_margin);

        if (dos_key(KEY_ESC)) {
            wait_key_up(KEY_ESC);
            // The outline must go before the position is put back, since it has to be drawn where
            // it stands.
            xor_draw_track_node(node);
            node->x = fix(saved_x);
            node->y = fix(saved_y);
            // The turn, length and flag stay, so the level must be built
            // again for the road to match them.
            if (node->angle != saved_angle || node->length != saved_length || node->checkpoint != saved_checkpoint)
                level_changed = true;
            node->calc_screen_pos();
            plat_position_mouse(fixtoi(node->screen_x), fixtoi(node->screen_y));
            ScreenScoll::set_position(node->screen_x - fix(SCREEN_W / 2), node->screen_y - fix(SCREEN_H / 2));
            return 1;
        }
        if (dos_key(KEY_DEL)) {
            wait_key_up(KEY_DEL);
            level_changed = true;
            xor_draw_track_node(node);
            return 83;
        }

        // The world is twice as deep as the picture.
        const PointerPos p = pointer_pos();
        // The outline is touched only when the pointer has moved.
        if (fix(p.x) != node->x || fix(2 * p.y) != node->y) {
            change_outlined(node, xor_draw_track_node, [node, p] {
                node->x = fix(p.x);
                node->y = fix(2 * p.y);
            });
        }

        if (dos_key(KEY_COMMA)) step_angle(node, -1);
        if (dos_key(KEY_STOP)) step_angle(node, 1);
        if (dos_key(KEY_MINUS)) step_length(node, -1);
        if (dos_key(KEY_EQUALS)) step_length(node, 1);
        if (key_once(KEY_SPACE, space_flag))
            change_outlined(node, xor_draw_track_node, [node] { node->checkpoint = !node->checkpoint; });
    }
}

TrackNode* nearest_track_node(int px, int py)
{
    // The squares are summed in double: in 16.16 they overflow beyond 181
    // units.
    TrackNode* best = nullptr;
    int best_distance = 0;
    for (TrackNode* n = tracks->begin(); n; n = n->next()) {
        // Measured in world units, so the picture's y is doubled: from point (100, 50) to a node
        // at (130, 140) the differences are -30 and -40, the distance 50.
        const double dx = px - fixtof(n->x), dy = 2.0 * py - fixtof(n->y);
        const int distance = whole(fix(std::sqrt(dx * dx + dy * dy)));
        if (!best || distance < best_distance) {
            best = n;
            best_distance = distance;
        }
    }
    return best;
}

TrackNode* nearest_track_segment(int px, int py)
{
    TrackNode* best = nullptr;
    int best_distance = 0;
    for (TrackNode* n = tracks->begin(); n; n = n->next()) {
        // Each call refills the shared spline_x and spline_y, so a segment is measured before the
        // next is calculated.
        calc_track_spline(n, segment_probe_points);
        for (int i = 0; i < segment_probe_points; i++) {
            const double dx = spline_x[i] / 8 - px, dy = spline_y[i] / 8 - 2.0 * py;
            const int distance = (int)std::sqrt(dx * dx + dy * dy);
            if (!best || distance < best_distance) {
                best = n;
                best_distance = distance;
            }
        }
    }
    return best;
}

void add_track_node()
{
    const PointerPos p = pointer_pos();
    // Searched before the new node is linked in, so that it cannot find itself.
    TrackNode* s = nearest_track_segment(p.x, p.y);
    TrackNode* node = new TrackNode();
    node->x = fix(p.x);
    node->y = fix(2 * p.y);
    // The new node splits the nearest segment.
    if (s)
        node->insert_after(s);
    else
        node->append_to(tracks);
    // The node must be in the list by now: its outline and tangent need cyclic neighbours, and
    // cyclic_next fails its check on a node without an owner.
    const int e = edit_track_node(node);
    // Escape on a new node discards it, unlike on an existing one. The outline is already off, so
    // no redraw is needed.
    if (e == KEY_DEL || e == 1) {
        node->unlink();
        delete node;
    } else {
        redraw_track_editor();
    }
}

void delete_track_nodes_in_box()
{
    const EditorBox box = rubber_band();
    bool deleted = false;
    for (TrackNode* n = tracks->begin(); n;) {
        // Taken first, because unlink clears the links and the node is then deleted.
        TrackNode* following = n->next();
        if (box.holds(n->screen_x, n->screen_y)) {
            n->unlink();
            delete n;
            deleted = true;
        }
        n = following;
    }
    if (deleted) level_changed = true;
}

int track_editor()
{
    redraw_track_editor();
    enter_editor();

    int r = 0;
    for (;;) {
        if (r != 0) return leave_editor(r);
        // The pass goes on after an ending key; the editor ends at the next.
        r = editor_end_key(KEY_H);

        keep_pointer_in_view(view_margin, view_margin);

        if (left_button()) {
            wait_buttons_up();
            const PointerPos p = pointer_pos();
            // The nearest node is taken however far away it is; only an empty track gives null.
            if (TrackNode* n = nearest_track_node(p.x, p.y)) {
                hide_pointer();
                tint_yellow();
                if (edit_track_node(n) == KEY_DEL) {
                    n->unlink();
                    delete n;
                }
                redraw_track_editor();
                show_pointer();
            }
        }
        if (right_button()) {
            wait_buttons_up();
            hide_pointer();
            tint_magenta();
            add_track_node();
            show_pointer();
        }
        if (dos_key(KEY_K)) {
            hide_pointer();
            tint_red();
            delete_track_nodes_in_box();
            redraw_track_editor();
            show_pointer();
        }
        if (dos_key(KEY_R)) {
            hide_pointer();
            build_level();
            redraw_track_editor();
            show_pointer();
        }
        if (key_once(KEY_SPACE, space_flag)) {
            const PointerPos p = pointer_pos();
            if (TrackNode* n = nearest_track_node(p.x, p.y)) {
                level_changed = true;
                hide_pointer();
                n->checkpoint = !n->checkpoint;
                redraw_track_editor();
                show_pointer();
            }
        }
    }
}
