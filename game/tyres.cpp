// What the tyres do: throttle and steering, grip by terrain, the forces they
// pass to the body and the marks they leave on the picture.
#include <cmath>
#include <cstdlib>

#include "game/car.h"
#include "game/car_maths.h"
#include "game/race.h"
#include "game/screen.h"
#include "game/sound.h"
#include "levels/relief.h"

fix throttle_step = fix(0.1);
fix steering_speed_factor = fix(13);

namespace {

const fix spin_low = fix(-1), spin_high = fix(8);
const fix creep = fix(0.1);
const fix coasting_speed = fix(3);
const fix max_side_force = fix(10);
const fix skid_threshold = fix(0.7);
const fix exchange_limit = fix(5);
const int tinted_countdown = 15000;
const int mark_cost = 100;
const int unpainted_colour = 21;

struct Grip {
    int kind, side_shift, drive_shift;
};

// A larger shift is a weaker grip.
Grip grip_of(int terrain)
{
    switch (terrain) {
    case TERRAIN_DEEP_WATER: return {TERRAIN_DEEP_WATER, 5, 7};
    case TERRAIN_SHALLOW_WATER: return {TERRAIN_SHALLOW_WATER, 4, 5};
    case TERRAIN_GROUND: return {TERRAIN_GROUND, 3, 5};
    case TERRAIN_HIGH_GROUND: return {TERRAIN_HIGH_GROUND, 3, 5};
    default: return {TERRAIN_ROAD, 3, 4};
    }
}

// One skid mark of the wheel into the level picture, at the contact point's
// own place on the picture, jittered by a pixel or two.
void paint_mark(Wheel& w, int kind, int r)
{
    const fix jx = fix((r >> 5) & 3) - fix(1.5);
    const fix jy = fix((r >> 7) & 3) - fix(1.5);

    int colour;
    if (kind == TERRAIN_HIGH_GROUND || kind == TERRAIN_SHALLOW_WATER) {
        w.skid_countdown = tinted_countdown;
        w.skid_colour = kind;
        colour = kind;
    } else if (w.skid_countdown != 0) {
        w.skid_countdown = w.skid_countdown - mark_cost > 0 ? w.skid_countdown - mark_cost : 0;
        colour = w.skid_colour;
    } else {
        colour = TERRAIN_ROAD;
    }

    const FixVector3& c = w.contact_world;
    const int px = (c.x + jx).v >> 16;
    const int py = (projected_y(c.y, c.z) + jy).v >> 16;
    if (background_bitmap && getpixel(background_bitmap, px, py) != unpainted_colour)
        putpixel(background_bitmap, px, py, colour);
}

}  // namespace

void CarNode::apply_controls()
{
    Axle& front = axles[0];
    if (left == right) {
        front.steer_angle = fix(0);
    } else {
        last_input_frame = frame_counter;
        // Unbounded: past 48/13 of speed the wheels turn the other way.
        int a = (fix(48) - steering_speed_factor * speed).v >> 16;
        front.steer_angle = left ? fix(-a) : fix(a);
    }

    if (racing) {
        if (reverse) {
            last_input_frame = frame_counter;
            for (Axle& axle : axles) {
                if (axle.spin > 0)
                    axle.spin = fix(0);
                else
                    axle.spin -= throttle_step;
            }
        } else if (full_throttle) {
            last_input_frame = frame_counter;
            for (Axle& axle : axles) axle.spin += throttle_step;
        } else if (forward) {
            last_input_frame = frame_counter;
            for (Axle& axle : axles) axle.spin += throttle_step * fix(0.75);
        } else if (left == right) {
            if (frame_counter - last_input_frame > 15)
                for (Axle& axle : axles) axle.spin -= axle.spin >> 3;
        } else if (speed > coasting_speed) {
            for (Axle& axle : axles) axle.spin -= axle.spin >> 6;
        }
        for (Axle& axle : axles) axle.spin = clamp_fix(axle.spin, spin_low, spin_high);
    }

    // The wheels always creep, even before the start.
    if (!reverse)
        for (Axle& axle : axles)
            if (abs_fix(axle.spin) < creep) axle.spin += creep;
}

void CarNode::tyre_forces()
{
    const fix zero(0);
    const FixVector3 col0(orientation.m[0][0], orientation.m[1][0], orientation.m[2][0]);
    const FixVector3 col1(orientation.m[0][1], orientation.m[1][1], orientation.m[2][1]);
    for (Axle& axle : axles) {
        // The way the axle's wheels point.
        const fix delta = axle.steer_angle;
        const FixVector3 h = fcos(delta) * col0 + fsin(delta) * col1;
        for (Wheel& w : axle.wheels) {
            if (!w.on_ground) continue;

            const Grip grip = grip_of(terrain_type_at(w.contact_world));
            // The contact has not moved since the ground test of this sub-step.
            const FixVector3& n = w.ground_normal;

            // The rolling direction, laid into the ground plane.
            const FixVector3 p = h - dot(h, n) * n;
            const FixVector3 f = unit_or_zero(p);

            // The car's velocity where the tyre meets the ground.
            const FixVector3 u = velocity + cross(angular_velocity, w.contact_rotated);

            const fix along = dot(u, f);
            FixVector3 side = -(u - along * f);
            side = shift_right(side, grip.side_shift);
            const fix m = fsqrt(dot(side, side));
            if (m > max_side_force) side = side * (max_side_force / m);

            const fix d0 = along - axle.spin;

            if (w.skid_countdown != 0) w.skid_countdown--;

            const fix abs_d0 = abs_fix(d0);
            if (abs_d0 > skid_threshold && grip.kind != TERRAIN_DEEP_WATER) {
                const int r = rand();
                // More likely the harder the tyre slides: always above 6.2.
                if (((r & 31) << 16) < (abs_d0 * 5).v) paint_mark(w, grip.kind, r);
            }

            if (sound_on &&
                (grip.kind == TERRAIN_DEEP_WATER || grip.kind == TERRAIN_SHALLOW_WATER || grip.kind == TERRAIN_HIGH_GROUND))
                if (abs_d0 > axle.skid_amount) axle.skid_amount = abs_d0;

            // A tyre turning faster than the ground under it pushes the car
            // on and slows down; one turning slower brakes the car.
            const fix d = clamp_fix(d0, -exchange_limit, exchange_limit) >> grip.drive_shift;
            const FixVector3 tyre = side - d * f;
            axle.spin += d;

            apply_force("wheel spin-xfer & sideways-friction", w.contact_world, tyre);
        }
    }
}
