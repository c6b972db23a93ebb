// Checkpoints, laps, the finish and the race time of every car.
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "dl2/check.h"
#include "dl2/fix_maths.h"
#include "game/car.h"
#include "game/car_maths.h"
#include "game/messages.h"
#include "game/race.h"
#include "game/screen.h"
#include "game/sound.h"
#include "gui/prefs.h"
#include "levels/level.h"
#include "levels/track.h"

int best_race_time = INT_MAX;

namespace {

// Gate points stand this far either side of the checkpoint node.
const int gate_half_width = 30;
// A car passes within this (sum of the x and y distances) of a gate point.
const fix pass_distance = fix(80);
const int max_nodes_to_next_checkpoint = 101;
const int laps_in_race = 3;
// Race time, frames.
const int whoops_penalty = 210;
const int hog_bonus = 70;

// The tangent's length is taken in floating point: its squares overflow
// 16.16 on a long chord.
FixVector2 unit_tangent(TrackNode* node) { return unit_or_zero(track_node_tangent(node)); }

fix plane_distance(const CarNode* car, const TrackNode* node)
{
    return float_length(FixVector2(car->position.x - node->x, car->position.y - node->y));
}

int effect_volume() { return perm_volume * 255 / 128; }

}  // namespace

void CarNode::set_target(TrackNode* node)
{
    current_checkpoint = node;
    if (!node) return;
    FixVector2 u = unit_tangent(node);
    gate[0] = FixVector2(node->x - u.y * gate_half_width, node->y + u.x * gate_half_width);
    gate[1] = FixVector2(node->x + u.y * gate_half_width, node->y - u.x * gate_half_width);
}

void CarNode::next_checkpoint()
{
    TrackNode* before = current_checkpoint;
    if (!before) return;
    TrackNode* node = before;
    for (int i = 0; i < max_nodes_to_next_checkpoint; i++) {
        node = node->cyclic_next();
        if (node->checkpoint) break;
    }
    set_target(node);
    // A track whose only checkpoint is this one leaves the car without any.
    if (current_checkpoint == before) set_target(nullptr);
}

void CarNode::reset_checkpoints()
{
    set_target(tracks ? tracks->begin() : nullptr);
    next_checkpoint();
    lap = 1;
}

void CarNode::check_checkpoint()
{
    TrackNode* cp = current_checkpoint;
    if (!cp) return;
    fix x = position.x, y = position.y;
    bool near0 = abs_fix(x - gate[0].x) + abs_fix(y - gate[0].y) < pass_distance;
    bool near1 = abs_fix(x - gate[1].x) + abs_fix(y - gate[1].y) < pass_distance;
    if (!near0 && !near1) return;

    if (cp != tracks->begin()) {
        if (with_sounds && sound_on) play_sample_safe(sample_ploop, perm_volume * 2, 128, 700 + std::rand() % 100, 0);
        next_checkpoint();
        return;
    }

    CHECK(lap >= 1 && lap <= laps_in_race);
    lap_times[lap - 1] = frame_counter - lap_start_frame;
    lap_start_frame = frame_counter;
    lap++;

    if (lap == 2) {
        if (is_human) {
            char text[16];
            std::snprintf(text, sizeof text, "Lap\n#%d", lap);
            add_blob_message(String(text), screen_pos.x, screen_pos.y);
        }
    } else if (lap == laps_in_race) {
        if (is_human) add_blob_message(String("Final\n Lap!"), screen_pos.x, screen_pos.y);
    } else if (lap == laps_in_race + 1) {
        total_time = race_time();
        finished = true;
        finish_frame = frame_counter;
        if (is_human) humans_still_racing--;
        racing = false;
        // No checkpoint, and for a computer car no steering node: it
        // coasts without input from here on.
        set_target(nullptr);
        if (total_time < best_race_time) {
            best_race_time = total_time;
            if (!is_human) {
                current_level->best_time = total_time;
                current_level->best_player = String("Computer Player");
            }
            add_blob_message(String("Record\nTime!"), screen_pos.x, screen_pos.y);
            if (sound_on) play_sample_safe(sample_bong, effect_volume(), 128, 1000, 0);
            next_checkpoint();
            return;
        }
        if (is_human) add_blob_message(String("Race\nOver!"), screen_pos.x, screen_pos.y);
    }

    if (with_sounds && sound_on) play_sample_safe(sample_lap, effect_volume(), 128, 1050 - 10 * lap, 0);
    next_checkpoint();
}

int CarNode::race_time()
{
    if (finished) return total_time;
    return frame_counter - start_frame + whoops_penalty * whoops_count - hog_bonus * hogs_splatted;
}

CarNode* race_leader(CarNode* a, CarNode* b)
{
    if (!a->current_checkpoint || !b->current_checkpoint) return a;
    if (a->lap != b->lap) return a->lap > b->lap ? a : b;
    if (a->current_checkpoint != b->current_checkpoint) {
        // The node before the checkpoint ranks a car heading for the start
        // node (index 0) ahead of the others of its lap.
        int ia = a->current_checkpoint->cyclic_prev()->index;
        int ib = b->current_checkpoint->cyclic_prev()->index;
        return ia > ib ? a : b;
    }
    return plane_distance(a, a->current_checkpoint) < plane_distance(b, b->current_checkpoint) ? a : b;
}

void CarNode::draw_checkpoint_marker()
{
    TrackNode* cp = current_checkpoint;
    if (!cp) return;
    if (((frame_counter + 4 * car_number) & 16) == 0) return;
    FixVector2 u = unit_tangent(cp);
    int k = 10 * car_number - 20;
    int cx = (cp->marker_x - u.y * k).v >> 16;
    int cy = (cp->marker_y + u.x * k).v >> 16;
    circlefill(work_bitmap, cx, cy, 4, colour ? colour : top_colour);
    circle(work_bitmap, cx, cy, 4, 1);
    marker_ras.add(cx - 5, cy - 5, cx + 5, cy + 5);
}
