// The computer driver: steers for a node that walks along the track ahead of
// the car, and pulses the throttle by how well the car points at it.
#include "dl2/check.h"
#include "game/ai_driver.h"
#include "game/car.h"
#include "game/car_maths.h"
#include "game/console.h"
#include "game/race.h"
#include "levels/track.h"

namespace {

const int steering_look_ahead = 60;  // frames of velocity
const int sideways_gain = 4;
// Raw values are 16.16: 6554 is about 0.1, -52429 about -0.8, 58982 about 0.9, 32768 exactly 0.5.
const fix shortest_heading = fix::raw(6554);
const fix steer_right_below = fix::raw(-52429);
const fix no_steering_above = fix::raw(58982);
const fix steady_throttle_above = fix::raw(32768);
const fix even_frames_at_or_below = fix::raw(-32768);
const int corner_look_ahead_max = 250;
const fix corner_along_above = fix(-100);
const fix corner_across_above = fix(40);
const fix node_passed_within = fix(200);

// Shared by the computer cars, so one press of F4 prints for a single car.
bool f4_was_down = false;

fix dot2(const FixVector2& a, const FixVector2& b) { return a.x * b.x + a.y * b.y; }

void print_vector(const FixVector2& v)
{
    console.write("(").write(fixtof(v.x)).write(",").write(fixtof(v.y)).write(")");
}

}  // namespace

fix vector_length(const FixVector2& v) { return float_length(v); }

void AiCarNode::set_target(TrackNode* node)
{
    CarNode::set_target(node);
    steering_node = node;
    if (!node) return;
    // Back to the node just after the previous checkpoint.
    int sanity_check = 0;
    while (!steering_node->cyclic_prev()->checkpoint) {
        // The track is closed: with no checkpoint on it the walk would circle for ever.
        CHECK(++sanity_check < 1000);
        steering_node = steering_node->cyclic_prev();
    }
}

void AiCarNode::set_controls()
{
    // Cleared first, so the early return below leaves the car without input.
    left = right = forward = reverse = full_throttle = false;

    fix hx = orientation.m[0][0], hy = orientation.m[1][0];
    fix len = fsqrt(hx * hx + hy * hy);
    // A car pointing almost straight up or down has no usable flat heading to divide by.
    if (len < shortest_heading || !steering_node || upside_down) return;
    TrackNode* node = steering_node;

    FixVector2 unit_heading(hx / len, hy / len);
    FixVector2 predicted(position.x + velocity.x * steering_look_ahead, position.y + velocity.y * steering_look_ahead);

    FixVector2 ut = unit_or_zero(track_node_tangent(node));
    FixVector2 n(-ut.y, ut.x);

    FixVector2 d(predicted.x - node->x, predicted.y - node->y);
    fix along = dot2(d, ut);
    fix across = dot2(d, n) * sideways_gain;
    // Points from the predicted place back to the node, the sideways error counted four times.
    // With the track and heading along +x, 100 short and 20 to the +y side gives (100, -80):
    // cos_angle is about 0.78 and left_cpt about 0.62, so the car steers left at steady throttle.
    FixVector2 back(-(along * ut.x + across * n.x), -(along * ut.y + across * n.y));
    fix back_len = vector_length(back);
    // With nothing to steer by (a zero tangent, or the predicted point on
    // the node) the car holds its heading and drives on.
    FixVector2 unit_target = back_len == 0 ? unit_heading : FixVector2(back.x / back_len, back.y / back_len);

    fix cos_angle = dot2(unit_target, unit_heading);
    fix left_cpt = unit_target.x * unit_heading.y - unit_target.y * unit_heading.x;

    // Almost straight behind, left_cpt changes sign with a slight turn, so one side is fixed.
    if (cos_angle < steer_right_below)
        right = true;
    else if (cos_angle <= no_steering_above) {
        if (left_cpt > 0)
            left = true;
        else
            right = true;
    }

    if (cos_angle > steady_throttle_above)
        forward = true;
    else if (cos_angle <= even_frames_at_or_below)
        forward = frame_counter % 2 == 0;
    else
        forward = frame_counter % 4 == 0;

    // Off the line coming into a corner: ease off.
    int k = (int)(((int64_t)(fix(1) - node->straightness).v * corner_look_ahead_max) >> 16);
    // The look-ahead grows as straightness falls: 0 frames at 1, 125 at 0.5.
    FixVector2 e(position.x + velocity.x * k - node->x, position.y + velocity.y * k - node->y);
    if (dot2(e, ut) > corner_along_above && abs_fix(dot2(e, n)) > corner_across_above)
        forward = frame_counter % 2 == 0;

    if (dos_key(KEY_F4)) {
        if (!f4_was_down) {
            f4_was_down = true;
            console.write("unit_target = ");
            print_vector(unit_target);
            console.write(", unit_heading = ");
            print_vector(unit_heading);
            console.write("\ncos_angle = ").write(fixtof(cos_angle)).write(", left_cpt = ").write(fixtof(left_cpt)).write("\n");
            if (left) console.write("[going left]");
            if (right) console.write("[going right]");
            if (forward) console.write("[going forwards]");
            console.write("\n");
        }
    } else {
        f4_was_down = false;
    }

    // A checkpoint is held until set_target gives a new target; other nodes are passed by the sum
    // of both distances, so 120 and 70 away (190) moves on.
    if (!node->checkpoint && abs_fix(node->x - position.x) + abs_fix(node->y - position.y) < node_passed_within)
        steering_node = node->cyclic_next();
}
