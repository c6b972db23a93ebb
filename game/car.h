// A car: a rigid wedge on four sprung wheels, with its race bookkeeping,
// its two small pictures and their screen rectangles. Every car is in one
// CarList (racing or parked) and, as an object, in one ObjectList (active or
// idle) at the same time.
//
// World axes: x right on the level picture, y down it, z up. The body frame
// has x forward, y towards the car's right-hand side and z up; orientation
// holds those three axes, in world terms, as its columns 0, 1 and 2.
#ifndef KESTRIX_GAME_CAR_H
#define KESTRIX_GAME_CAR_H

#include "dl2/car.h"
#include "dl2/fix_maths.h"
#include "game/object.h"
#include "game/dirty_rect.h"
#include "platform/plat.h"
#include "platform/sprite_part.h"
#include "renderer/sprite_table.h"

class TrackNode;

struct Wheel {
    // Each point three times: body frame, turned by the orientation (an
    // offset from the car's position) and in the world.
    FixVector3 anchor, anchor_rotated, anchor_world;    // inner mount on the body
    FixVector3 hub, hub_rotated, hub_world;             // 5.0 outward; the spring pushes here
    FixVector3 centre, centre_rotated, centre_world;    // hangs spring_length below the body point
    FixVector3 contact, contact_rotated, contact_world; // 5.0 below the centre
    FixVector3 ground_normal;  // under the contact at the last ground test; the tyres push along it
    fix prev_contact_z;  // contact_world.z before the last update, for damping
    fix spring_length;   // rest 1.0, within -12.0 .. 12.0
    fix spring_rate;
    fix spring_force;    // along the suspension, gathered during one sub-step
    bool drawn_after_body;
    bool on_ground;
    int skid_countdown;  // while above 0 the marks take skid_colour
    int skid_colour;

    Wheel();
};

struct Axle {
    fix skid_amount;  // largest spin difference since the sounds last read it
    fix spin;         // drive speed of both wheels
    fix turn_angle;   // rolling angle, angle units
    fix steer_angle;  // only the front axle's is ever set
    Wheel wheels[2];  // 0 on the right (+y), 1 on the left (-y)
};

struct CarFace {
    int colour;
    int corners[4];
};

class CarNode : public ObjectNode {
    DL2_SECOND_LINKS(CarNode, CarList, ObjectNode)

public:
    FixVector3 position;          // centre of the car, origin of the body frame
    FixVector3 velocity;          // world units per unit of simulated time
    FixVector3 force;             // gathered during one sub-step
    FixMatrix orientation;        // columns: forward, right, up
    FixVector3 angular_velocity;  // rotation vector, world frame
    FixVector3 torque;            // gathered during one sub-step
    int colour;                   // 5, 6, 18 or 3: the row of car_colour_map
    int side_colour;
    int top_colour;
    fix speed;                    // length of velocity, refreshed every sub-step
    FixVector2 screen_pos;        // the car's point on the level picture
    Axle axles[2];                // 0 front (steered), 1 rear
    int start_frame;
    int finish_frame;
    int lap_start_frame;
    int total_time;               // race time frozen at the finish
    int whoops_count;
    int hogs_splatted;
    bool finished;
    int lap_times[3];
    BtImage image;                // sprite-table view chosen this frame
    FixVector3 body_corners[8];   // body frame, constant after construction
    FixVector3 rotated_corners[8];
    FixVector3 world_corners[8];
    fix prev_corner_z[8];
    bool roof_corner[8];
    FixVector2 sprite_centre;     // (r, r): the hotspot of both bitmaps
    CarFace faces[6];             // face 3 is the bottom, the shadow's outline
    FixVector2 sprite_pos;
    BITMAP* sprite_bitmap;
    PixelBox sprite_box;          // what of sprite_bitmap the picture covers; colour 0 elsewhere
    FixVector2 shadow_pos;
    BITMAP* shadow_bitmap;
    PixelBox shadow_box;          // the same for the shadow's polygon
    int last_x_ok_frame;
    int last_y_ok_frame;
    int last_upright_frame;
    int reposition_frame;         // the pictures blink for 40 frames after it
    int last_input_frame;
    bool is_human;
    bool upside_down;
    bool touching_ground;
    TrackNode* current_checkpoint;
    FixVector2 gate[2];
    int lap;                      // 1 to 3 racing, 4 finished
    int car_number;               // order of creation from 0
    fix engine_rev;               // 0 to 10.0
    int impact_volume;            // 0 to 128, loudest impact not yet played
    int last_thump_frame;
    bool with_sounds;
    SAMPLE* engine_sample;        // own copy of "engine.wav", or null
    SAMPLE* skid_sample;          // own copy of "skid.iff", held, never played
    Ras sprite_ras, shadow_ras, marker_ras;
    bool left, right;             // steering
    bool forward;                 // three-quarter throttle
    bool reverse;                 // brake, then reverse
    bool full_throttle;
    bool racing;                  // throttle and brake act
    bool out_of_bounds;           // pushed back from the world's edge last sub-step

    explicit CarNode(bool human);
    ~CarNode() override;

    void draw_shadow() override;
    void draw() override;
    virtual void set_target(TrackNode* node);
    virtual void set_controls() = 0;

    // Physics of one sub-step.
    void place_wheels();
    void clear_forces();
    void physics_step();
    void body_ground_contact();
    void wheel_ground_contact();
    void integrate();
    void apply_force(const char* label, const FixVector3& at, const FixVector3& f);
    void apply_wheel_force(const char* label, Wheel& wheel, const FixVector3& at, const FixVector3& f);
    void orient_with_direction(const FixVector2& target_direction);

    // Driving and tyres.
    void apply_controls();
    void tyre_forces();

    // Checkpoints, laps and race time.
    void next_checkpoint();
    void reset_checkpoints();
    void check_checkpoint();
    int race_time();
    void draw_checkpoint_marker();

    // Recovery of a lost or upturned car.
    void check_position();
    void sort_out_carpos();

    // Sounds.
    void update_sounds();
    void start_engine();
    void stop_engine();

    // Grid and placement.
    void place_on_grid(int index);
    void set_position(const FixVector2& p);
    void reset_body();
    void swap_with_next();

    // Brings body corner k, or all eight, up to the position and
    // orientation, keeping the corner's height before in prev_corner_z.
    void update_corner(int k);
    void update_corners();

    // Pictures.
    void render_sprite();
};

class AiCarNode : public CarNode {
public:
    TrackNode* steering_node;

    explicit AiCarNode(bool odd);
    void set_target(TrackNode* node) override;
    void set_controls() override;
};

class HumanCarNode : public CarNode {
public:
    int forwards_a;
    int forwards_b;
    int reverse_key;
    int left_key;
    int right_key;

    explicit HumanCarNode(bool first);
    void set_controls() override;
    bool keys_held();
    void use_player1_keys();
    void use_player2_keys();
};

// The next car_number to give out.
extern int car_counter;

// Spin added per sub-step at full throttle (also the brake step), and how
// fast the steering angle falls with speed.
extern fix throttle_step;
extern fix steering_speed_factor;

// The time a finisher must beat for a record, frames.
extern int best_race_time;

void set_up_car_body(CarNode& car);

// The car further ahead of the two.
CarNode* race_leader(CarNode* a, CarNode* b);

// Composing a car's picture. view_image is the table image under which a
// body of that orientation is seen from the slanted view of the level.
BtImage view_image(const FixMatrix& orientation);
void draw_car_image(CarNode& car);
void draw_wheel(CarNode& car, int axle, int wheel, int spoke);
FixVector2 project_sprite_point(const FixVector3& p, const FixVector2& centre, const BtImage& image);

#endif
