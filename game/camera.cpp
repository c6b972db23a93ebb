// The camera that follows the leading car, the carry of a trailing second
// player to the leader, the time gaps over both players, and the recovery
// of cars that are lost off the picture or lie on their roof.
#include <cstdio>
#include <cstdlib>

#include "dl2/fix_maths.h"
#include "dl2/io.h"
#include "game/camera.h"
#include "game/car.h"
#include "game/console.h"
#include "game/dirty_rect.h"
#include "game/messages.h"
#include "game/race.h"
#include "game/screen.h"
#include "game/sound.h"
#include "game/view.h"
#include "gui/prefs.h"
#include "levels/relief.h"

int last_whoops_frame = 0;
int trailer_seen_frame = 0;

namespace {

const int carry_interval = 70;      // frames between two carries, more than
const int trailer_lost_frames = 50; // frames out of sight before a carry, more than
const int sight_margin_factor = 4;  // times the sprite centre
const fix whoops_left = fix(30), whoops_up = fix(40);
const fix gap_text_up = fix(14);
const int gap_text_colour = 4;

const fix check_margin = fix(30);
const fix upright_z = fix::raw(19661);      // 0.3
const int check_stale_frames = 70;
const int check_no_input_frames = 35;
const fix rest_speed = fix::raw(13106);
const int32_t rest_spin = 655;              // sum of |angular velocity|, raw

const fix put_back_margin = fix(50);
const fix put_back_step = fix(10);
const fix put_back_height = fix(50);
const fix righting_turn = fix(3);
const int righting_steps = 100;
const fix righted_z = fix::raw(52429);      // 0.8
const int put_back_limit = 1000;

fix picture_y(const CarNode* car)
{
    return projected_y(car->position.y, car->position.z);
}

FixVector2 picture_point(const CarNode* car)
{
    return FixVector2(car->position.x, picture_y(car));
}

void carry_to(CarNode* trailer, CarNode* leader)
{
    last_whoops_frame = frame_counter;
    trailer->orientation = leader->orientation;
    trailer->set_position(FixVector2(leader->position.x, leader->position.y));
    trailer->lap = leader->lap;
    trailer->set_target(leader->current_checkpoint);
    trailer->whoops_count++;
    if (sound_on) play_sample_safe(sample_warp, perm_volume, 128, 1000, 0);
    add_blob_message(String("Whoops!"), trailer->screen_pos.x - whoops_left, trailer->screen_pos.y - whoops_up);
}

void draw_gap(CarNode* car, const char* text)
{
    plat_textout(work_bitmap, font, text, car->screen_pos.x.v >> 16, (car->screen_pos.y - gap_text_up).v >> 16,
                 gap_text_colour);
}

void put_back_failed(int which)
{
    message_out.write("Error: CarNode::sort_out_carpos failed (").write(which).write(")\n");
    std::exit(1);
}

}  // namespace

void update_view(CarNode* a, CarNode* b)
{
    CarNode* leader = a;
    if (b) {
        leader = race_leader(a, b);
        CarNode* trailer = leader == a ? b : a;
        if (trailer->racing) {
            if (frame_counter - last_whoops_frame > carry_interval) {
                if (ScreenScoll::is_visible(trailer->screen_pos.x, trailer->screen_pos.y,
                                            trailer->sprite_centre.x * sight_margin_factor,
                                            trailer->sprite_centre.y * sight_margin_factor))
                    trailer_seen_frame = frame_counter;
                if (frame_counter - trailer_seen_frame > trailer_lost_frames) carry_to(trailer, leader);
            }
            int g = leader->race_time() - trailer->race_time();
            if (g != 0) {
                char text[16];
                std::snprintf(text, sizeof text, "%+d", g / 70);
                draw_gap(leader, text);
                text[0] = text[0] == '+' ? '-' : '+';
                draw_gap(trailer, text);
            }
        }
    }
    console.update();
    ScreenScoll::lazy_home_in_on(picture_point(leader));
    Ras::update_all();
}

void CarNode::check_position()
{
    if (picture_y(this) > check_margin) last_y_ok_frame = frame_counter;
    if (position.x > check_margin && position.x < fix(picture_w) - check_margin) last_x_ok_frame = frame_counter;
    if (orientation.m[2][2] > upright_z) last_upright_frame = frame_counter;
    // Cleared again once the car is back on its wheels, however it got there:
    // a computer car that is upside down gives no input, and one that had
    // rolled back by itself would otherwise stand there for ever.
    upside_down = frame_counter - last_upright_frame > check_stale_frames;

    bool stale = frame_counter - last_x_ok_frame > check_stale_frames ||
                 frame_counter - last_y_ok_frame > check_stale_frames ||
                 frame_counter - last_upright_frame > check_stale_frames;
    bool inside = last_x_ok_frame == frame_counter && last_y_ok_frame == frame_counter;
    if (!stale || !touching_ground) return;

    int32_t spin = std::abs(angular_velocity.x.v) + std::abs(angular_velocity.y.v) + std::abs(angular_velocity.z.v);
    bool at_rest = speed <= rest_speed && spin <= rest_spin;
    // The computer driver gives input whenever it can steer, so a computer
    // car standing lost outside the margins would stay there for ever; one
    // that still moves may yet come back by itself.
    bool stranded = !is_human && !inside && at_rest;
    if (!stranded && frame_counter - last_input_frame <= check_no_input_frames) return;
    if (inside && !at_rest) return;
    sort_out_carpos();
}

void CarNode::sort_out_carpos()
{
    upside_down = false;
    last_x_ok_frame = last_y_ok_frame = last_upright_frame = frame_counter;
    if (with_sounds && sound_on) play_sample_safe(sample_bong, perm_volume, 128, 1500, 0);

    int steps = 0;
    while (picture_y(this) < put_back_margin) {
        if (++steps > put_back_limit) put_back_failed(1);
        position.y += put_back_step;
        position.z = relief_height(position.x, position.y) + put_back_height;
    }
    steps = 0;
    while (picture_y(this) > fix(picture_h) - put_back_margin) {
        if (++steps > put_back_limit) put_back_failed(2);
        position.y -= put_back_step;
        position.z = relief_height(position.x, position.y) + put_back_height;
    }

    if (position.x < put_back_margin) {
        position.x = put_back_margin;
        orient_with_direction(FixVector2(fix(1), fix(0)));
    } else if (position.x > fix(picture_w) - put_back_margin) {
        position.x = fix(picture_w) - put_back_margin;
        orient_with_direction(FixVector2(fix(-1), fix(0)));
    }

    for (int i = 0; i < righting_steps && orientation.m[2][2] < righted_z; i++)
        fix_matrix_rotate_x(orientation, righting_turn);
    if (orientation.m[2][2] < righted_z) orientation = fix_identity_matrix;

    velocity = FixVector3(fix(0), fix(0), fix(0));
    position.z = relief_height(position.x, position.y) + put_back_height;
    reposition_frame = frame_counter;
}
