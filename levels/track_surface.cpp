#include "levels/track_surface.h"

#include <cstdint>

#include "dl2/check.h"
#include "game/screen.h"
#include "levels/fixed_line.h"
#include "levels/level.h"
#include "levels/relief.h"
#include "levels/track.h"
#include "levels/track_spline.h"

namespace {

// The road is 60 cells (120 world units) across and a stamp 8 cells long.
const int stamp_w = 8, stamp_h = 60;

// Eighths of a world unit as a fix.
inline fix from_eighths(int e)
{
    return fix::raw((int32_t)((uint32_t)e << 13));
}

// A curve point of the last computed segment, in world units.
inline FixVector2 spline_point(int i)
{
    return FixVector2(from_eighths(spline_x[i]), from_eighths(spline_y[i]));
}

// The step from curve point i to the next, in world units, and its length;
// false for steps too short to give a direction.
inline bool spline_step(int i, FixVector2& d, fix& dist)
{
    d = FixVector2(from_eighths(spline_x[i + 1] - spline_x[i]), from_eighths(spline_y[i + 1] - spline_y[i]));
    dist = fsqrt(d.x * d.x + d.y * d.y);
    return dist > fix::raw(655);
}

// step(i, d, dist) for every curve step of every segment of `tracks` that is
// long enough to give a direction; the segment's points are in spline_x/y.
template <class F>
void for_each_curve_step(F step)
{
    for (TrackNode* n = tracks->begin(); n; n = n->next()) {
        const int count = track_segment_points(n);
        calc_track_spline(n, count);
        for (int i = 0; i < count; i++) {
            FixVector2 d;
            fix dist;
            if (spline_step(i, d, dist)) step(i, d, dist);
        }
    }
}

}  // namespace

void render_track_surface()
{
    CHECK(ttype_bitty);
    clear_to_color(ttype_bitty, TERRAIN_NONE);
    if (!tracks || tracks->is_empty()) return;

    BITMAP* stamp = create_bitmap(stamp_w, stamp_h);
    CHECK(stamp);
    clear_to_color(stamp, TERRAIN_ROAD);

    for_each_curve_step([stamp](int i, const FixVector2& d, fix) {
        // The cell of the curve point; eighths of a unit, two units a cell.
        const int cx = spline_x[i] >> 4, cy = spline_y[i] >> 4;
        const fix turn = fix::raw((fix(64) - fatan2(d.x, d.y)).v & ~0xFFFF);
        rotate_sprite(ttype_bitty, stamp, cx - stamp_w / 2, cy - stamp_h / 2, turn.v);
    });

    // Kerbs: both edges start at the first node, so the first strokes lie
    // across the road there.
    FixVector2 prev_l = tracks->begin()->position();
    FixVector2 prev_r = prev_l;
    for_each_curve_step([&prev_l, &prev_r](int i, const FixVector2& d, fix dist) {
        const fix s = fix(60) / dist;
        const FixVector2 off(-d.y * s, d.x * s);
        const FixVector2 p = spline_point(i);
        const FixVector2 l = p + off, r = p - off;
        const int code = (i & 8) ? TERRAIN_KERB_B : TERRAIN_KERB_A;
        const FixVector2 a1(prev_l.x / 2, prev_l.y / 2), a2(l.x / 2, l.y / 2);
        const FixVector2 b1(prev_r.x / 2, prev_r.y / 2), b2(r.x / 2, r.y / 2);
        draw_fixed_line(ttype_bitty, &a1, &a2, code);
        draw_fixed_line(ttype_bitty, &b1, &b2, code);
        prev_l = l;
        prev_r = r;
    });

    destroy_bitmap(stamp);
}

void draw_track_crossing(TrackNode* n, int colour)
{
    const FixVector2 chord = n->cyclic_next()->position() - n->cyclic_prev()->position();
    const fix turn = n->angle + fix(64);
    const fix c = fcos(turn), s = fsin(turn);
    const FixVector2 u = unit_or_zero(FixVector2(chord.x * c - chord.y * s, chord.x * s + chord.y * c));
    const FixVector2 half(u.x * 60, u.y * 60);
    const FixVector2 start = n->position() - half;

    if (n == tracks->begin()) {
        for (int i = 0; i < 100; i += 2) {
            const FixVector2 p(start.x + half.x * (2 * i) / 100, start.y + half.y * (2 * i) / 100);
            const FixVector2 q = world_to_screen(p);
            const int qx = q.x.v >> 16, qy = q.y.v >> 16;
            circlefill(screen, qx, qy, 2, 4);
            circlefill(background_bitmap, qx, qy, 2, 4);
            circlefill(work_bitmap, qx, qy, 2, 4);
        }
        return;
    }
    for (int k = 0; k < 20; k += 2) {
        const FixVector2 a(start.x + half.x * (2 * k) / 20, start.y + half.y * (2 * k) / 20);
        const FixVector2 b(start.x + half.x * (2 * k + 2) / 20, start.y + half.y * (2 * k + 2) / 20);
        const FixVector2 qa = world_to_screen(a), qb = world_to_screen(b);
        draw_fixed_line(screen, &qa, &qb, colour);
        draw_fixed_line(work_bitmap, &qa, &qb, colour);
        draw_fixed_line(background_bitmap, &qa, &qb, colour);
    }
}

void render_track_crossings()
{
    CHECK(tracks);
    int counter = 0;
    for (TrackNode* n = tracks->begin(); n; n = n->next()) {
        n->index = counter++;
        const FixVector2 marker = world_to_screen(n->position());
        n->marker_x = marker.x;
        n->marker_y = marker.y;

        const FixVector2 a = unit_or_zero(n->cyclic_next()->position() - n->position());
        const FixVector2 b = unit_or_zero(n->cyclic_prev()->position() - n->position());
        const fix d = a.x * b.x + a.y * b.y;
        const fix turn = (d < fix(-1) || d > fix(1)) ? fix(0) : facos(d);
        n->straightness = turn > fix(64) ? (turn - fix(64)) / 64 : fix(0);

        if (n->checkpoint) draw_track_crossing(n, 4);
    }
}
