// A car's rigid-body step: wheel and body contact with the ground, the forces
// they give, and the integration of motion and turning; and the pushes cars
// give each other when they come close.
#include <cmath>
#include <cstdlib>

#include "dl2/check.h"
#include "dl2/io.h"
#include "game/car.h"
#include "game/car_maths.h"
#include "game/race.h"
#include "game/screen.h"
#include "game/sound.h"
#include "levels/relief.h"

namespace {

const fix wall_push = fix(16);
const fix gravity = fix::raw(-15728);
const int ground_divisor = 50;
const int lower_damping = 4;
const int roof_damping = 80;
const int roof_friction_shift = 4;
const fix spring_rest = fix(1);
const int spring_shift = 6;
const fix spring_limit = fix(12);
const fix impact_threshold = fix(1.6);
const fix push_range = fix(30);

// c loses c >> shift, or one raw unit when that comes out 0, so that small
// values still die out.
void damp(fix& c, int shift)
{
    fix d = c >> shift;
    if (d != 0)
        c -= d;
    else if (c > 0)
        c.v -= 1;
    else if (c < 0)
        c.v += 1;
}

void damp(FixVector3& v, int shift)
{
    damp(v.x, shift);
    damp(v.y, shift);
    damp(v.z, shift);
}

// A shift count that may come out negative (time_shift 0): a negative
// count doubles the value per step instead.
fix shift_signed(fix a, int s) { return s >= 0 ? (a >> s) : (a << -s); }

// Turning a point that lies a whole number of units from one already
// turned: each product with a whole number is exact (the truncation of
// m * (q + k) is that of m * q, plus m * k), so m * (q + k) is m * q plus
// k times the columns of m, to the last bit, as long as no product
// saturates: entries of m below 1024.0 and points within 32.0 of the body's
// origin keep every product below 32768.0.
const int32_t turn_limit = 1 << 26;
const int32_t point_limit = 1 << 21;

bool small_matrix(const FixMatrix& m)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            if ((uint32_t)(m.m[i][j].v + turn_limit) >= 2u * turn_limit) return false;
    return true;
}

inline bool near_origin(const FixVector3& p)
{
    return (uint32_t)(p.x.v + point_limit) < 2u * point_limit && (uint32_t)(p.y.v + point_limit) < 2u * point_limit &&
           (uint32_t)(p.z.v + point_limit) < 2u * point_limit;
}

inline bool whole_units(const FixVector3& d) { return ((d.x.v | d.y.v | d.z.v) & 0xFFFF) == 0; }

// m * (from + d) from turned = m * from, for a whole-unit d.
inline FixVector3 turned_on(const FixMatrix& m, const FixVector3& turned, const FixVector3& d)
{
    const uint32_t kx = (uint32_t)(d.x.v >> 16), ky = (uint32_t)(d.y.v >> 16), kz = (uint32_t)(d.z.v >> 16);
    const auto row = [&](int i, fix t) {
        return fix::raw((int32_t)((uint32_t)t.v + kx * (uint32_t)m.m[i][0].v + ky * (uint32_t)m.m[i][1].v +
                                  kz * (uint32_t)m.m[i][2].v));
    };
    return FixVector3(row(0, turned.x), row(1, turned.y), row(2, turned.z));
}

// The suspension's axis is the same for every wheel of a car in a sub-step:
// the last one worked out is kept.
FixVector3 unit_axis(const FixVector3& d)
{
    static FixVector3 last_d(fix(0), fix(0), fix(0)), last_u(fix(0), fix(0), fix(0));
    if (d.x != last_d.x || d.y != last_d.y || d.z != last_d.z) {
        last_d = d;
        last_u = unit_or_zero(d);
    }
    return last_u;
}

}  // namespace

void CarNode::apply_force(const char* /*label*/, const FixVector3& at, const FixVector3& f)
{
    FixVector3 r = at - position;
    force += f;
    // At the centre (gravity, the world's edge) the torque is zero exactly.
    if (r.x.v | r.y.v | r.z.v) torque += cross(r, f);
}

void CarNode::apply_wheel_force(const char* label, Wheel& wheel, const FixVector3& at, const FixVector3& f)
{
    // The suspension's axis, from the wheel centre down to the contact.
    FixVector3 u = unit_axis(wheel.contact_world - wheel.centre_world);
    fix s = dot(f, u);
    wheel.spring_force += s;
    apply_force(label, at, f - s * u);
}

void CarNode::clear_forces()
{
    force = FixVector3(fix(0), fix(0), fix(0));
    torque = force;
    for (Axle& axle : axles)
        for (Wheel& w : axle.wheels) w.spring_force = fix(0);
}

void CarNode::place_wheels()
{
    clear_forces();
    // The hub lies whole units from the anchor and the contact whole units
    // below the centre.
    const bool small = small_matrix(orientation);
    for (Axle& axle : axles) {
        for (Wheel& w : axle.wheels) {
            const FixVector3 drop(fix(0), fix(0), w.spring_length);
            const FixVector3 centre = w.centre - drop, contact = w.contact - drop;
            const FixVector3 to_hub = w.hub - w.anchor, to_contact = w.contact - w.centre;
            const bool exact = small && whole_units(to_hub) && whole_units(to_contact) && near_origin(w.anchor) &&
                               near_origin(w.hub) && near_origin(centre) && near_origin(contact);
            w.anchor_rotated = orientation * w.anchor;
            w.anchor_world = w.anchor_rotated + position;
            w.hub_rotated = exact ? turned_on(orientation, w.anchor_rotated, to_hub) : orientation * w.hub;
            w.hub_world = w.hub_rotated + position;
            w.centre_rotated = orientation * centre;
            w.centre_world = w.centre_rotated + position;
            w.prev_contact_z = w.contact_world.z;
            w.contact_rotated = exact ? turned_on(orientation, w.centre_rotated, to_contact) : orientation * contact;
            w.contact_world = w.contact_rotated + position;
        }
    }
    speed = fsqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
}

void CarNode::physics_step()
{
    for (Axle& axle : axles) axle.turn_angle -= axle.spin >> time_shift;

    // The world's edge pushes back at the centre, so it adds no torque.
    out_of_bounds = false;
    const fix zero(0);
    if (position.x > fix(world_w) && velocity.x > 0) {
        apply_force("wall", position, FixVector3(-wall_push, zero, zero));
        out_of_bounds = true;
    }
    if (position.x < 0 && velocity.x < 0) {
        apply_force("wall", position, FixVector3(wall_push, zero, zero));
        out_of_bounds = true;
    }
    if (position.y > fix(world_h) && velocity.y > 0) {
        apply_force("wall", position, FixVector3(zero, -wall_push, zero));
        out_of_bounds = true;
    }
    if (position.y < 0 && velocity.y < 0) {
        apply_force("wall", position, FixVector3(zero, wall_push, zero));
        out_of_bounds = true;
    }

    body_ground_contact();
    wheel_ground_contact();
    apply_force("gravity", position, FixVector3(zero, zero, gravity));
    apply_controls();
    tyre_forces();
    integrate();
}

void CarNode::update_corner(int k)
{
    prev_corner_z[k] = world_corners[k].z;
    rotated_corners[k] = orientation * body_corners[k];
    world_corners[k] = rotated_corners[k] + position;
}

void CarNode::update_corners()
{
    for (int k = 0; k < 8; k++) update_corner(k);
}

void CarNode::body_ground_contact()
{
    touching_ground = false;
    for (int i = 0; i < 8; i++) {
        // Corners well above the ground cost one look-up.
        if (world_corners[i].z >= relief_height_coarse(world_corners[i])) continue;

        update_corner(i);

        const FixVector3& p = world_corners[i];
        fix h = relief_height(p);
        if (p.z >= h) continue;

        FixVector3 n = relief_normal(p);
        fix z = p.z, prev = prev_corner_z[i];
        fix depth = h - (z + (z - prev) * (roof_corner[i] ? roof_damping : lower_damping));
        if (depth < 0) depth = fix(0);
        fix k = fix::raw(depth.v / ground_divisor);
        FixVector3 f = n * k;

        if (roof_corner[i]) {
            // The roof slides with friction against its own velocity.
            FixVector3 w = velocity + cross(angular_velocity, rotated_corners[i]);
            fix s = dot(w, n);
            f += shift_right(s * n - w, roof_friction_shift);
        }

        apply_force("car/ground", p, f);
        touching_ground = true;
    }
}

void CarNode::wheel_ground_contact()
{
    for (Axle& axle : axles) {
        for (Wheel& w : axle.wheels) {
            const GroundPoint g = relief_ground(w.contact_world);
            const fix h = g.height;
            w.ground_normal = g.normal;
            if (w.contact_world.z >= h) {
                w.on_ground = false;
                continue;
            }
            w.on_ground = true;
            fix z = w.contact_world.z, prev = w.prev_contact_z;
            // Not bounded below: a contact rising fast pulls towards the
            // ground.
            fix k = fix::raw((h - (z + (z - prev) * lower_damping)).v / ground_divisor);
            apply_wheel_force("wheel/ground", w, w.contact_world, g.normal * k);
            touching_ground = true;
        }
    }
}

void CarNode::integrate()
{
    const fix zero(0);
    for (Axle& axle : axles) {
        for (Wheel& w : axle.wheels) {
            fix a = ((w.spring_length - spring_rest) >> spring_shift) + (w.spring_rate >> spring_shift);
            w.spring_force -= a;
            apply_force("spring reaction", w.hub_world, FixVector3(zero, zero, -a));
            w.spring_rate += shift_signed(w.spring_force, time_shift - 1);
            w.spring_length += w.spring_rate >> time_shift;
            if (w.spring_length < -spring_limit) {
                w.spring_length = -spring_limit;
                w.spring_rate = zero;
            } else if (w.spring_length > spring_limit) {
                w.spring_length = spring_limit;
                w.spring_rate = zero;
            }
        }
    }

    if (sound_on && !out_of_bounds) {
        fix m = fsqrt(force.x * force.x + force.y * force.y + force.z * force.z);
        if (m > impact_threshold) {
            int v = (m * 40).v >> 16;
            if (v <= 0) v = 0;
            if (v >= 128) v = 128;
            if (v > impact_volume) impact_volume = v;
        }
    }

    velocity += shift_right(force, time_shift + 4);
    angular_velocity += shift_right(torque, time_shift + 10);
    damp(angular_velocity, time_shift + 4);
    damp(velocity, time_shift + 10);
    position += shift_right(velocity, time_shift);

    FixMatrix r, turned;
    fix_matrix_small_rotation(r, -shift_right(angular_velocity, time_shift));
    fix_matrix_mul(turned, r, orientation);
    orientation = turned;

    if (frame_counter % 8 == 0) fix_matrix_orthonormalise(orientation);
}

void CarNode::orient_with_direction(const FixVector2& target_direction)
{
    CHECK(mag_by_sums(target_direction) > 0.1);
    FixVector2 t = unit_or_zero(target_direction);

    for (int count = 0;; count++) {
        if (count > 100) {
            message_out.write("CarNode::orient_with_direction() failed\n");
            exit(1);
        }
        FixVector2 c(orientation.m[0][0], orientation.m[1][0]);
        if (mag_by_sums(c) > 0.1) {
            fix l = fsqrt(c.x * c.x + c.y * c.y);
            if ((c.x / l) * t.x + (c.y / l) * t.y > 0.9) return;
        }
        // A little over 4 degrees clockwise on the picture.
        fix_matrix_rotate_z(orientation, fix(3));
    }
}

// Cars do not collide shape against shape: any two whose centres come close
// get a push of 1.0 each, apart along the line through both centres.
void CarList::car_to_car()
{
    for (CarNode* a = begin(); a; a = a->next()) {
        for (CarNode* b = a->next(); b; b = b->next()) {
            const FixVector3 d = a->position - b->position;
            if (abs_fix(d.x) + abs_fix(d.y) + abs_fix(d.z) >= push_range) continue;

            const FixVector3 sum = a->position + b->position;
            const FixVector3 mid(sum.x / 2, sum.y / 2, sum.z / 2);
            const FixVector3 u = unit_or_zero(d);

            a->apply_force("car to car", mid, u);
            b->apply_force("car to car", mid, -u);
        }
    }
}
