// Putting a car on the ground: the starting grid, a new place and a fresh body.
#include <climits>

#include "game/car.h"
#include "game/car_maths.h"
#include "game/race.h"
#include "game/screen.h"
#include "levels/level.h"
#include "levels/relief.h"
#include "levels/track.h"

namespace {

const fix drop_height = fix(50);
const int grid_spacing = 60;

TrackNode* first_track_node() { return tracks ? tracks->begin() : nullptr; }

}  // namespace

void CarNode::reset_body()
{
    upside_down = false;
    screen_pos = projected(position);
    // Blinks for 40 frames; the position check starts afresh.
    reposition_frame = last_input_frame = frame_counter;
    last_x_ok_frame = last_y_ok_frame = last_upright_frame = frame_counter;
    velocity = FixVector3(fix(0), fix(0), fix(0));
    angular_velocity = velocity;
    update_corners();
}

void CarNode::set_position(const FixVector2& p)
{
    position.x = p.x;
    position.y = p.y;
    position.z = relief_height(p.x, p.y) + drop_height;
    reset_body();
}

void CarNode::place_on_grid(int index)
{
    if (index == -1) index = car_number;

    reset_checkpoints();
    TrackNode* first = first_track_node();
    if (!current_checkpoint || !first) {
        set_position(FixVector2(fix(world_w / 2), fix(world_h / 2)));
        orientation = fix_identity_matrix;
    } else {
        const FixVector2 t = track_node_tangent(first);
        set_position(FixVector2(first->x - t.x / 4, first->y - t.y / 4));
        orientation = fix_identity_matrix;
        // A first node without length has no direction to face: the car
        // keeps facing +x rather than stopping the game.
        if (mag_by_sums(t) > 0.1) orient_with_direction(t);
    }
    reset_checkpoints();

    if (first) {
        const FixVector2 u = unit_or_zero(track_node_tangent(first));
        position.x -= (u.x * grid_spacing) * index;
        position.y -= (u.y * grid_spacing) * index;
        position.z = relief_height(position.x, position.y) + drop_height;
    }

    hogs_splatted = whoops_count = total_time = finish_frame = 0;
    const int best = current_level ? current_level->best_time : 0;
    best_race_time = best == 0 ? INT_MAX : best;
    start_frame = lap_start_frame = frame_counter;
    finished = false;
    racing = false;
    for (int& t : lap_times) t = 0;

    // Coloured marks from a hog end with the race.
    for (Axle& axle : axles)
        for (Wheel& w : axle.wheels) w.skid_countdown = 0;
}

void CarNode::swap_with_next()
{
    swap_links_with_next<CarNode, CarList>(this, lptr_owner);
}
