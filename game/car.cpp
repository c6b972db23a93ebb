// The making of a car (its body, wheels, colours, sounds and pictures) and
// of the computer and human cars; and the human driver, whose five keys are
// read straight from the keyboard state.
#include "game/car.h"

#include "game/sound.h"
#include "gui/prefs.h"

int car_counter = 0;

namespace {

// Every point of the body is given in a box frame and moved by this so that
// the body frame's origin lies inside the box.
const int box_shift_x = -18, box_shift_y = -10, box_shift_z = -7;

struct BoxCorner {
    int x, y, z;
    bool roof;
};

// A wedge: 20 wide and 17 high at the back, 10 wide and 7 high at the front.
const BoxCorner box_corners[8] = {
    {0, 0, 3, false},  {0, 20, 3, false}, {0, 18, 20, true}, {0, 2, 20, true},
    {30, 5, 3, false}, {30, 15, 3, false}, {30, 15, 10, true}, {30, 5, 10, true},
};

// Wheel anchors, [axle][wheel]: front at box x 24, rear at 6; wheel 0 on the
// right (+y).
const int anchor_x[2] = {24, 6};
const int anchor_y[2] = {20, 0};

const CarFace box_faces[6] = {
    {3, {4, 5, 6, 7}},   // front
    {-1, {1, 2, 6, 5}},  // right side
    {-1, {4, 7, 3, 0}},  // left side
    {1, {1, 5, 4, 0}},   // bottom, the shadow's outline
    {-2, {2, 3, 7, 6}},  // top
    {2, {3, 2, 1, 0}},   // rear
};
const int side_face_marker = -1, top_face_marker = -2;

struct Shades {
    int side, top;
};
const Shades shades_by_number[5] = {{9, 6}, {13, 18}, {12, 17}, {11, 16}, {9, 6}};
const Shades later_shades = {3, 4};

const FixVector3 zero3(fix(0), fix(0), fix(0));
const FixVector2 zero2(fix(0), fix(0));

FixVector3 box_point(int x, int y, int z)
{
    return FixVector3(fix(x + box_shift_x), fix(y + box_shift_y), fix(z + box_shift_z));
}

}  // namespace

Wheel::Wheel()
    : anchor(zero3), anchor_rotated(zero3), anchor_world(zero3),
      hub(zero3), hub_rotated(zero3), hub_world(zero3),
      centre(zero3), centre_rotated(zero3), centre_world(zero3),
      contact(zero3), contact_rotated(zero3), contact_world(zero3), ground_normal(zero3),
      prev_contact_z(fix(0)), spring_length(fix(0)), spring_rate(fix(0)), spring_force(fix(0)),
      drawn_after_body(false), on_ground(false), skid_countdown(0), skid_colour(0)
{
}

void set_up_car_body(CarNode& car)
{
    for (int i = 0; i < 8; i++) {
        const BoxCorner& c = box_corners[i];
        car.body_corners[i] = box_point(c.x, c.y, c.z);
        car.roof_corner[i] = c.roof;
    }
    for (int a = 0; a < 2; a++) {
        Axle& axle = car.axles[a];
        for (int w = 0; w < 2; w++) {
            Wheel& wheel = axle.wheels[w];
            wheel.anchor = box_point(anchor_x[a], anchor_y[w], 3);
            wheel.hub = wheel.anchor + FixVector3(fix(0), w == 0 ? fix(5) : fix(-5), fix(0));
            wheel.centre = wheel.hub;
            wheel.contact = wheel.centre - FixVector3(fix(0), fix(0), fix(5));
            wheel.spring_length = fix(1);
            wheel.spring_rate = fix(0);
            wheel.skid_countdown = 0;
            wheel.skid_colour = 0;
        }
        axle.spin = fix(0);
        axle.turn_angle = fix(0);
        axle.steer_angle = fix(0);
    }
}

CarNode::CarNode(bool human)
    : position(zero3), velocity(zero3), force(zero3), orientation(fix_identity_matrix),
      angular_velocity(zero3), torque(zero3), colour(0), side_colour(0), top_colour(0),
      speed(fix(0)), screen_pos(zero2), start_frame(0), finish_frame(0), lap_start_frame(0),
      total_time(0), whoops_count(0), hogs_splatted(0), finished(false), image{0, 0, 0},
      sprite_centre(zero2), sprite_pos(zero2), sprite_bitmap(nullptr), sprite_box(PixelBox::none()),
      shadow_pos(zero2), shadow_bitmap(nullptr), shadow_box(PixelBox::none()), last_x_ok_frame(0),
      last_y_ok_frame(0), last_upright_frame(0),
      reposition_frame(0), last_input_frame(0), is_human(human), upside_down(false),
      touching_ground(false), current_checkpoint(nullptr), lap(0), car_number(0),
      engine_rev(fix(0)), impact_volume(0), last_thump_frame(0), with_sounds(false),
      engine_sample(nullptr), skid_sample(nullptr), left(false), right(false), forward(false),
      reverse(false), full_throttle(false), racing(false), out_of_bounds(false)
{
    for (Axle& axle : axles) {
        axle.skid_amount = fix(0);
        axle.spin = fix(0);
        axle.turn_angle = fix(0);
        axle.steer_angle = fix(0);
    }
    for (int i = 0; i < 8; i++) {
        body_corners[i] = rotated_corners[i] = world_corners[i] = zero3;
        prev_corner_z[i] = fix(0);
        roof_corner[i] = false;
    }
    for (int i = 0; i < 3; i++) lap_times[i] = 0;
    gate[0] = gate[1] = zero2;
    init_links();

    car_number = car_counter++;
    place_on_grid(-1);

    with_sounds = human;
    if (with_sounds) {
        engine_sample = load_sample_in_path("engine.wav", sound_path);
        skid_sample = load_iff_sample("skid.iff", sound_path);
    }

    set_up_car_body(*this);

    // The radius of the body box sizes both pictures.
    int r = 0;
    for (const FixVector3& c : body_corners) {
        int len = fsqrt(c.x * c.x + c.y * c.y + c.z * c.z).v >> 16;
        if (len > r) r = len;
    }

    const Shades& shades = car_number < 5 ? shades_by_number[car_number] : later_shades;
    side_colour = shades.side;
    top_colour = shades.top;

    for (int f = 0; f < 6; f++) {
        faces[f] = box_faces[f];
        if (faces[f].colour == side_face_marker) faces[f].colour = side_colour;
        if (faces[f].colour == top_face_marker) faces[f].colour = top_colour;
    }

    speed = fix(0);
    // Off the picture until first drawn.
    if (screen) {
        sprite_pos = FixVector2(fix(screen->w), fix(screen->h));
        shadow_pos = sprite_pos;
    }
    sprite_centre = FixVector2(fix(r), fix(r));
    sprite_bitmap = create_bitmap(2 * r, 2 * r);
    shadow_bitmap = create_bitmap(2 * r, 2 * r);
    // Not yet cleared: the first picture clears them whole.
    sprite_box = PixelBox::all_of(sprite_bitmap);
    shadow_box = PixelBox::all_of(shadow_bitmap);

    engine_rev = fix(0);
    impact_volume = 0;
    last_thump_frame = 0;
    left = right = forward = reverse = full_throttle = false;
}

CarNode::~CarNode()
{
    unlink();
    if (sprite_bitmap) destroy_bitmap(sprite_bitmap);
    if (shadow_bitmap) destroy_bitmap(shadow_bitmap);
    // The Ras records go in reverse order of declaration, then the object
    // part leaves its ObjectList.
}

AiCarNode::AiCarNode(bool odd) : CarNode(false), steering_node(nullptr)
{
    colour = odd ? 18 : 3;
    // Called directly: the constructor's own placement could only reach
    // CarNode's version.
    AiCarNode::set_target(current_checkpoint);
}

HumanCarNode::HumanCarNode(bool first)
    : CarNode(true), forwards_a(0), forwards_b(0), reverse_key(0), left_key(0), right_key(0)
{
    colour = first ? 5 : 6;
}

// The human driver: five keys read straight from the keyboard state.
void HumanCarNode::set_controls()
{
    // No snapshot: each flag reads the keys as they are at that moment.
    left = dos_key(left_key) != 0;
    right = dos_key(right_key) != 0;
    forward = (dos_key(forwards_a) != 0) != (dos_key(forwards_b) != 0);
    reverse = dos_key(reverse_key) != 0;
    full_throttle = dos_key(forwards_a) && dos_key(forwards_b);
}

bool HumanCarNode::keys_held()
{
    return dos_key(left_key) || dos_key(right_key) || dos_key(forwards_a) || dos_key(forwards_b);
}

void HumanCarNode::use_player1_keys()
{
    forwards_a = key_1_forwards_a;
    forwards_b = key_1_forwards_b;
    reverse_key = key_1_reverse;
    left_key = key_1_left;
    right_key = key_1_right;
}

void HumanCarNode::use_player2_keys()
{
    forwards_a = key_2_forwards_a;
    forwards_b = key_2_forwards_b;
    reverse_key = key_2_reverse;
    left_key = key_2_left;
    right_key = key_2_right;
}
