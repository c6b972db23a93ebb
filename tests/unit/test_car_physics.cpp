// The car as a body: construction and geometry, settling on the springs,
// driving and steering, the world's edge, the integration's shifts, the
// re-orthonormalisation and turning a car to face a direction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dl2/object.h"
#include "support/car_world.h"
#include "support/child_process.h"

namespace {

double length(const FixVector3& v) { return std::sqrt(dotf(v, v)); }

// The largest error of the orientation's columns from an orthonormal set.
double orthonormal_error(const FixMatrix& m)
{
    double e = 0;
    for (int i = 0; i < 3; i++) {
        e = std::fmax(e, std::fabs(length(axis(m, i)) - 1.0));
        for (int j = i + 1; j < 3; j++) e = std::fmax(e, std::fabs(dotf(axis(m, i), axis(m, j))));
    }
    return e;
}

TEST(CarConstruction, ShadesFollowTheCarNumber)
{
    CarWorld world;
    struct {
        int number, side, top;
    } cases[] = {{0, 9, 6}, {1, 13, 18}, {2, 12, 17}, {3, 11, 16}, {4, 9, 6}, {5, 3, 4}, {21, 3, 4}};
    for (const auto& c : cases) {
        car_counter = c.number;
        TestCar car;
        EXPECT_EQ(car.car_number, c.number);
        EXPECT_EQ(car_counter, c.number + 1);
        EXPECT_EQ(car.side_colour, c.side) << c.number;
        EXPECT_EQ(car.top_colour, c.top) << c.number;
        // Faces 1 and 2 are the sides, 4 the roof; the others are fixed shades.
        const int colours[6] = {3, c.side, c.side, 1, c.top, 2};
        for (int i = 0; i < 6; i++) EXPECT_EQ(car.faces[i].colour, colours[i]) << c.number << " face " << i;
    }
}

TEST(CarConstruction, ColoursByKind)
{
    CarWorld world;
    CarSoundFiles sounds;
    AiCarNode odd(true), even(false);
    HumanCarNode first(true), second(false);
    EXPECT_EQ(odd.colour, 18);
    EXPECT_EQ(even.colour, 3);
    EXPECT_EQ(first.colour, 5);
    EXPECT_EQ(second.colour, 6);
    EXPECT_FALSE(odd.is_human);
    EXPECT_TRUE(first.is_human);
    EXPECT_TRUE(first.with_sounds);
    EXPECT_FALSE(odd.with_sounds);
    EXPECT_NE(first.engine_sample, nullptr);
    EXPECT_EQ(odd.engine_sample, nullptr);
    EXPECT_EQ(first.forwards_a + first.forwards_b + first.reverse_key + first.left_key + first.right_key, 0);
}

TEST(CarConstruction, BodyWheelsAndPictures)
{
    CarWorld world(1024, 512);
    TestCar car;
    // The wedge in the body frame: tall at the back, low at the front.
    const int corners[8][3] = {{-18, -10, -4}, {-18, 10, -4}, {-18, 8, 13}, {-18, -8, 13},
                               {12, -5, -4},   {12, 5, -4},   {12, 5, 3},   {12, -5, 3}};
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(car.body_corners[i].x, fix(corners[i][0])) << i;
        EXPECT_EQ(car.body_corners[i].y, fix(corners[i][1])) << i;
        EXPECT_EQ(car.body_corners[i].z, fix(corners[i][2])) << i;
        EXPECT_EQ(car.roof_corner[i], corners[i][2] > 0) << i;
    }
    const int bottom[4] = {1, 5, 4, 0};
    for (int k = 0; k < 4; k++) EXPECT_EQ(car.faces[3].corners[k], bottom[k]);

    for (int a = 0; a < 2; a++) {
        for (int w = 0; w < 2; w++) {
            const Wheel& wh = car.axles[a].wheels[w];
            const fix x = fix(a == 0 ? 6 : -12);
            const fix side = fix(w == 0 ? 1 : -1);
            EXPECT_EQ(wh.anchor.x, x);
            EXPECT_EQ(wh.anchor.y, side * fix(10));
            EXPECT_EQ(wh.hub.y, side * fix(15));
            EXPECT_EQ(wh.centre.z, fix(-4));
            EXPECT_EQ(wh.contact.z, fix(-9));
            EXPECT_EQ(wh.contact.x, x);
            EXPECT_EQ(wh.spring_length, fix(1));
        }
    }

    EXPECT_EQ(car.sprite_bitmap->w, 46);
    EXPECT_EQ(car.sprite_bitmap->h, 46);
    EXPECT_EQ(car.shadow_bitmap->w, 46);
    EXPECT_EQ(car.shadow_bitmap->h, 46);
    EXPECT_EQ(car.sprite_centre.x, fix(23));
    EXPECT_EQ(car.sprite_centre.y, fix(23));
    // Off the screen until first drawn: the corner of the whole virtual
    // screen, not of the visible window.
    EXPECT_EQ(car.sprite_pos.x, fix(1024));
    EXPECT_EQ(car.sprite_pos.y, fix(512));
    EXPECT_EQ(car.shadow_pos.x, fix(1024));
    EXPECT_EQ(car.shadow_pos.y, fix(512));

    // The spring's rest length lowers the wheel one more unit.
    place_car(car, 300, 400);
    car.place_wheels();
    const Wheel& fr = car.axles[0].wheels[0];
    EXPECT_EQ(fr.contact_world.x, car.position.x + fix(6));
    EXPECT_EQ(fr.contact_world.y, car.position.y + fix(15));
    EXPECT_EQ(fr.contact_world.z, car.position.z - fix(10));
    EXPECT_EQ(fr.hub_world.z, car.position.z - fix(4));
}

bool same(const FixVector3& a, const FixVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST(CarConstruction, WheelPointsAreTheOrientationTimesTheBodyPoints)
{
    // Every wheel point is orientation * point to the last bit, whatever the
    // orientation: turned, skewed as between two re-orthonormalisations,
    // or with entries so large that the products saturate; and whatever the
    // geometry, the body's own or points moved by fractions of a unit.
    CarWorld world;
    TestCar car;
    place_car(car, 300, 400);
    std::srand(3);
    int checked = 0;
    for (int i = 0; i < 3000; i++) {
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++) {
                const int kind = i % 4;
                const int32_t span = kind == 0 ? 0x20000 : kind == 1 ? 0x4000000 : kind == 2 ? 0x7FFFFFFF : 0x200;
                car.orientation.m[r][c] = fix::raw((int32_t)(((int64_t)std::rand() << 16 ^ std::rand()) % span));
            }
        set_up_car_body(car);
        if (i % 5 == 4) car.axles[1].wheels[0].hub.y += fix::raw(std::rand() % 3000);
        if (i % 7 == 6) car.axles[0].wheels[1].contact.x -= fix(std::rand() % 40);
        for (Axle& a : car.axles)
            for (Wheel& w : a.wheels) w.spring_length = fix::raw(std::rand() % (24 << 16) - (12 << 16));
        car.place_wheels();
        for (const Axle& a : car.axles)
            for (const Wheel& w : a.wheels) {
                const FixVector3 drop(fix(0), fix(0), w.spring_length);
                EXPECT_TRUE(same(w.anchor_rotated, car.orientation * w.anchor)) << i;
                EXPECT_TRUE(same(w.hub_rotated, car.orientation * w.hub)) << i;
                EXPECT_TRUE(same(w.centre_rotated, car.orientation * (w.centre - drop))) << i;
                EXPECT_TRUE(same(w.contact_rotated, car.orientation * (w.contact - drop))) << i;
                EXPECT_TRUE(same(w.contact_world, w.contact_rotated + car.position)) << i;
                EXPECT_TRUE(same(w.hub_world, w.hub_rotated + car.position)) << i;
                checked++;
            }
    }
    EXPECT_EQ(checked, 12000);
}

TEST(CarConstruction, DestroyingLeavesBothListsValid)
{
    CarWorld world;
    CarList cars;
    ObjectList objects;
    TestCar* a = new TestCar;
    TestCar* b = new TestCar;
    TestCar* c = new TestCar;
    for (TestCar* car : {a, b, c}) {
        car->insert_at_end(&cars);
        car->insert_at_end(&objects);
    }
    delete b;
    cars.check();
    objects.check();
    EXPECT_EQ(cars.size(), 2);
    EXPECT_EQ(objects.size(), 2);
    EXPECT_EQ(a->next(), c);
    EXPECT_EQ(a->ObjectNode::next(), c);
    // In no list at all.
    delete new TestCar;
}

TEST(CarPhysics, DroppedOnFlatGroundSettlesOnItsSpringsAndStays)
{
    CarWorld world;
    TestCar car;
    place_car(car, 320, 480);
    EXPECT_EQ(car.position.z, fix(73));  // 50.0 above the ground at 23.0

    CarWorld::run(car, 300);
    const FixVector3 settled = car.position;
    EXPECT_TRUE(car.touching_ground);
    for (const Axle& a : car.axles) {
        for (const Wheel& w : a.wheels) {
            EXPECT_TRUE(w.on_ground);
            // Compressed by the weight, well inside the travel.
            EXPECT_LT(w.spring_length, fix(1));
            EXPECT_GT(w.spring_length, fix(-8));
        }
    }
    EXPECT_GT(settled.z, fix(23));
    EXPECT_LT(settled.z, fix(35));
    EXPECT_GT(car.orientation.m[2][2], fix(0.99));

    // It stays: no bounce, no sinking, no tipping; the wheels' creep before
    // the start only rolls it slowly forward.
    CarWorld::run(car, 300);
    EXPECT_NEAR(f(car.position.z), f(settled.z), 0.01);
    EXPECT_NEAR(f(car.velocity.z), 0.0, 0.001);
    EXPECT_NEAR(f(car.position.y), f(settled.y), 0.05);
    EXPECT_GT(car.position.x, settled.x);
    EXPECT_LT(car.speed, fix(0.2));
    EXPECT_GT(car.orientation.m[2][2], fix(0.99));
    EXPECT_LT(orthonormal_error(car.orientation), 0.001);
}

TEST(CarPhysics, ThrottleAcceleratesAlongTheHeading)
{
    struct {
        double heading;  // angle units from +x towards +y
        double dx, dy;
    } cases[] = {{0, 1, 0}, {64, 0, 1}, {128, -1, 0}, {192, 0, -1}, {32, M_SQRT1_2, M_SQRT1_2}};
    for (const auto& c : cases) {
        CarWorld world(2048, 1024);
        TestCar car;
        place_car(car, 1024, 1024, c.heading);
        CarWorld::run(car, 100);
        const FixVector3 start = car.position;
        car.racing = true;
        car.forward = true;
        CarWorld::run(car, 60);
        const fix speed_early = car.speed;
        CarWorld::run(car, 60);
        EXPECT_GT(car.speed, speed_early) << c.heading;

        const double mx = f(car.position.x - start.x), my = f(car.position.y - start.y);
        const double along = mx * c.dx + my * c.dy;
        const double across = -mx * c.dy + my * c.dx;
        EXPECT_GT(along, 150.0) << c.heading;
        EXPECT_LT(std::fabs(across), 0.1 * along) << c.heading;
    }
}

TEST(CarPhysics, FullThrottleOutrunsThreeQuarters)
{
    double reached[2];
    for (int full = 0; full < 2; full++) {
        CarWorld world(2048, 1024);
        TestCar car;
        place_car(car, 400, 1024);
        CarWorld::run(car, 100);
        car.racing = true;
        car.forward = !full;
        car.full_throttle = full;
        CarWorld::run(car, 100);
        reached[full] = f(car.position.x);
    }
    EXPECT_GT(reached[1], reached[0] + 20);
}

TEST(CarPhysics, SteeringTurnsTheWayHeld)
{
    // Left is anticlockwise on the picture (towards -y from +x), right
    // clockwise.
    for (int right = 0; right < 2; right++) {
        CarWorld world(2048, 1024);
        TestCar car;
        place_car(car, 1024, 1024);
        CarWorld::run(car, 100);
        car.racing = true;
        car.forward = true;
        car.left = !right;
        car.right = right;
        CarWorld::run(car, 80);
        const double hx = f(car.orientation.m[0][0]), hy = f(car.orientation.m[1][0]);
        const double turned = std::atan2(hy, hx);
        if (right) {
            EXPECT_GT(turned, 0.5);
            EXPECT_GT(car.position.y, fix(1030));
        } else {
            EXPECT_LT(turned, -0.5);
            EXPECT_LT(car.position.y, fix(1018));
        }
        EXPECT_GT(car.orientation.m[2][2], fix(0.95));
    }
}

// One sub-step of a car high in the air, where only gravity, the world's
// edge and the springs act.
void one_sub_step(CarNode& car)
{
    car.place_wheels();
    car.physics_step();
}

TEST(CarPhysics, TheWorldsEdgePushesBackOnlyWhileMovingOut)
{
    CarWorld world;
    struct {
        double x, y, vx, vy;
        double fx, fy;
    } cases[] = {
        {700, 500, 1, 0, -16, 0},  {700, 500, -1, 0, 0, 0},  // beyond the right edge (640)
        {-5, 500, -1, 0, 16, 0},   {-5, 500, 1, 0, 0, 0},    // beyond the left
        {300, 1000, 0, 1, 0, -16}, {300, 1000, 0, -1, 0, 0}, // beyond the bottom (960)
        {300, -3, 0, -1, 0, 16},   {300, -3, 0, 1, 0, 0},    // beyond the top
        {-5, -3, -1, -1, 16, 16},  {300, 500, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        TestCar car;
        car.position = FixVector3(fix(c.x), fix(c.y), fix(500));
        car.velocity = FixVector3(fix(c.vx), fix(c.vy), fix(0));
        one_sub_step(car);
        EXPECT_EQ(car.force.x, fix(c.fx)) << c.x << "," << c.y;
        EXPECT_EQ(car.force.y, fix(c.fy)) << c.x << "," << c.y;
        // Nothing bounds the height: gravity alone acts upwards or down.
        EXPECT_EQ(car.force.z.v, -15728);
        EXPECT_EQ(car.out_of_bounds, c.fx != 0 || c.fy != 0);
        EXPECT_EQ(car.torque.x.v | car.torque.y.v | car.torque.z.v, 0);
    }
}

TEST(CarPhysics, IntegrationShiftsByTheTimeShift)
{
    CarWorld world;
    TestCar car;
    car.position = FixVector3(fix(300), fix(400), fix(500));
    car.velocity = FixVector3(fix(0), fix(0), fix(0));
    car.angular_velocity = FixVector3(fix::raw(5), fix(0), fix(0));
    one_sub_step(car);
    // Gravity / 64 = -245.75 (down to -246), less its damping of one unit;
    // the position moves by a quarter of that, rounded down.
    EXPECT_EQ(car.velocity.z.v, -245);
    EXPECT_EQ(car.position.z.v, fix(500).v - 62);
    // A component below the damping shift loses one unit a sub-step.
    int expected = 4;
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(car.angular_velocity.x.v, expected);
        if (expected > 0) expected--;
        one_sub_step(car);
    }

    // Two sub-steps a frame at time_shift 0, each moving by the whole velocity.
    time_shift = 0;
    TestCar slow;
    slow.position = FixVector3(fix(300), fix(400), fix(500));
    slow.velocity = FixVector3(fix(1), fix(0), fix(0));
    one_sub_step(slow);
    EXPECT_EQ(slow.velocity.x.v, 65536 - 64);  // damping shift 10
    EXPECT_EQ(slow.position.x, fix(300) + slow.velocity.x);
}

TEST(CarPhysics, AtRestLengthTheWheelsLoadOnlyTheSprings)
{
    // Level, every contact point 1.0 below the ground at 23.0, having moved
    // by the given height since the sub-step before.
    struct {
        double moved;
        int32_t spring_force;  // raw: minus the ground's push along the suspension
    } cases[] = {
        {0, -(65536 / 50)},
        // Four times the change is the damping term.
        {-0.1, -((65536 + 4 * 6554) / 50)},
        // Rising faster than a quarter of the depth: a pull towards the ground.
        {0.5, -((65536 - 4 * 32768) / 50)},
    };
    for (const auto& c : cases) {
        CarWorld world;
        TestCar car;
        car.position = FixVector3(fix(300), fix(400), fix(32 - c.moved));
        car.velocity = FixVector3(fix(0), fix(0), fix(0));
        car.place_wheels();
        car.position.z = fix(32);
        one_sub_step(car);
        for (const Axle& a : car.axles) {
            for (const Wheel& w : a.wheels) {
                EXPECT_TRUE(w.on_ground);
                // Along the suspension, nothing back yet.
                EXPECT_EQ(w.spring_force.v, c.spring_force) << c.moved;
                EXPECT_EQ(w.spring_length.v, 65536 + ((c.spring_force >> 1) >> 2)) << c.moved;
            }
        }
        // The body feels only gravity in that sub-step.
        EXPECT_EQ(car.force.z.v, -15728);
        EXPECT_TRUE(car.touching_ground);
    }
}

TEST(CarPhysics, SpringsStopAtTheirTravel)
{
    CarWorld world;
    for (int sign = -1; sign <= 1; sign += 2) {
        TestCar car;
        car.position = FixVector3(fix(300), fix(400), fix(500));
        for (Axle& a : car.axles)
            for (Wheel& w : a.wheels) {
                w.spring_length = fix(11.99 * sign);
                w.spring_rate = fix(4 * sign);
            }
        one_sub_step(car);
        for (Axle& a : car.axles)
            for (Wheel& w : a.wheels) {
                EXPECT_EQ(w.spring_length, fix(12 * sign));
                EXPECT_EQ(w.spring_rate, fix(0));
            }
    }
}

TEST(CarPhysics, ReorthonormalisedOnlyInEveryEighthFrame)
{
    CarWorld world;
    for (int frame : {9, 15, 16, 24}) {
        TestCar car;
        car.position = FixVector3(fix(300), fix(400), fix(500));
        car.velocity = FixVector3(fix(0), fix(0), fix(0));
        car.orientation.m[0][0] = fix(1.05);
        frame_counter = frame;
        one_sub_step(car);
        if (frame % 8 == 0)
            EXPECT_LT(orthonormal_error(car.orientation), 0.0005) << frame;
        else
            EXPECT_NEAR(length(axis(car.orientation, 0)), 1.05, 0.001) << frame;
    }
}

TEST(CarPhysics, OrientationStaysOrthonormalOverALongRun)
{
    CarWorld world(2048, 1024);
    // Rolling hills, relief values 30 to 90.
    for (int j = 0; j < relief_bitty->h; j++)
        for (int i = 0; i < relief_bitty->w; i++)
            putpixel(relief_bitty, i, j, 60 + (int)(30 * std::sin(i / 9.0) * std::cos(j / 13.0)));
    TestCar car;
    place_car(car, 1024, 1024);
    car.racing = true;
    frame_counter = 0;
    double drift = 0;
    for (int lap = 0; lap < 30; lap++) {
        // Circles in both directions with bursts of full throttle and braking.
        car.left = lap % 3 == 0;
        car.right = lap % 3 == 1;
        car.forward = lap % 2 == 0;
        car.full_throttle = lap % 5 == 1;
        car.reverse = lap % 7 == 6;
        // Ends on a frame that re-orthonormalised.
        CarWorld::run(car, 96);
        ASSERT_EQ(frame_counter % 8, 0);
        EXPECT_LT(orthonormal_error(car.orientation), 0.001) << frame_counter;
        // Seven frames of small rotations drift only a little.
        CarWorld::run(car, 7);
        drift = std::fmax(drift, orthonormal_error(car.orientation));
        CarWorld::run(car, 1);
    }
    EXPECT_LT(drift, 0.02);
}

// The body of a car standing still or moving down or up against flat ground
// (23.0) since its corners were last brought up to date.
TEST(CarPhysics, BodyCornersBelowTheGroundPushBackByDepthAndDamping)
{
    struct {
        const char* what;
        bool upside_down;  // then only corners 2 and 3, of the roof, touch
        double depth;      // of the touching corners
        double dz;         // move since the corners' last update
        double vx;
        int32_t fx, fz;    // raw, the whole body
    } cases[] = {
        {"lower corners at rest", false, 0.5, 0, 0, 0, 4 * (32768 / 50)},
        // The damping term is four times the change of height.
        {"lower corners sinking", false, 0.5, -0.1, 0, 0, 4 * ((32768 + 4 * 6554) / 50)},
        {"lower corners rising fast", false, 0.5, 0.2, 0, 0, 0},
        {"roof at rest", true, 0.5, 0, 0, 0, 2 * (32768 / 50)},
        // Eighty times the change for the roof; a negative depth counts as 0.
        {"roof sinking", true, 0.5, -0.1, 0, 0, 2 * ((32768 + 80 * 6554) / 50)},
        {"roof rising", true, 0.5, 0.005, 0, 0, 2 * ((32768 - 80 * 328) / 50)},
        {"roof rising fast", true, 0.5, 0.1, 0, 0, 0},
        // The roof slides with a sixteenth of its velocity against it.
        {"roof sliding", true, 0.5, 0, 1.0, 2 * -(65536 >> 4), 2 * (32768 / 50)},
    };
    for (const auto& c : cases) {
        CarWorld world;
        TestCar car;
        car.orientation = fix_identity_matrix;
        if (c.upside_down) fix_matrix_rotate_x(car.orientation, fix(128));
        const double lowest = c.upside_down ? 13 : 4;
        car.position = FixVector3(fix(300), fix(400), fix(23 + lowest - c.depth - c.dz));
        car.reset_body();
        car.position.z += fix(c.dz);
        car.velocity = FixVector3(fix(c.vx), fix(0), fix(0));
        car.clear_forces();
        car.body_ground_contact();
        EXPECT_TRUE(car.touching_ground) << c.what;
        EXPECT_EQ(car.force.x.v, c.fx) << c.what;
        EXPECT_EQ(car.force.y.v, 0) << c.what;
        EXPECT_EQ(car.force.z.v, c.fz) << c.what;
        // Every touching corner was brought up to date, with its old height kept.
        const int corner = c.upside_down ? 2 : 0;
        EXPECT_EQ(car.world_corners[corner].z, car.position.z + car.rotated_corners[corner].z) << c.what;
        EXPECT_EQ(car.prev_corner_z[corner], car.world_corners[corner].z - fix(c.dz)) << c.what;
    }

    // Corners well above the ground are neither moved nor felt.
    CarWorld world;
    TestCar car;
    car.position = FixVector3(fix(300), fix(400), fix(40));
    car.reset_body();
    const FixVector3 kept = car.world_corners[0];
    car.position.z -= fix(10);
    car.clear_forces();
    car.body_ground_contact();
    EXPECT_FALSE(car.touching_ground);
    EXPECT_EQ(car.force.z.v, 0);
    EXPECT_EQ(car.world_corners[0].z, kept.z);
}

// One integration of the four springs of a car high in the air.
TEST(CarPhysics, SpringsMoveByTheirLengthAndRate)
{
    struct {
        int shift;
        double length, rate;
        int32_t reaction, rate_after, length_after;  // raw; reaction is each wheel's push on the body, up
    } cases[] = {
        // a = (3.0 - 1.0) >> 6 plus 0.5 >> 6 = 2560; the rate gains -a >> 1, the length a quarter of the rate.
        {2, 3.0, 0.5, -2560, 32768 - 1280, 196608 + ((32768 - 1280) >> 2)},
        {2, -2.0, -1.0, 4096, -65536 + 2048, -131072 + ((-65536 + 2048) >> 2)},
        {3, 3.0, 0.5, -2560, 32768 - 640, 196608 + ((32768 - 640) >> 3)},
    };
    for (const auto& c : cases) {
        CarWorld world;
        time_shift = c.shift;
        TestCar car;
        car.position = FixVector3(fix(300), fix(400), fix(500));
        for (Axle& a : car.axles)
            for (Wheel& w : a.wheels) {
                w.spring_length = fix(c.length);
                w.spring_rate = fix(c.rate);
            }
        car.place_wheels();
        car.integrate();
        for (Axle& a : car.axles)
            for (Wheel& w : a.wheels) {
                EXPECT_EQ(w.spring_force.v, c.reaction) << c.length;
                EXPECT_EQ(w.spring_rate.v, c.rate_after) << c.length;
                EXPECT_EQ(w.spring_length.v, c.length_after) << c.length;
            }
        // The reactions act straight along world z at the hubs.
        EXPECT_EQ(car.force.x.v | car.force.y.v, 0);
        EXPECT_EQ(car.force.z.v, 4 * c.reaction);
    }
}

TEST(CarPhysics, TheOrientationTurnsByTheAngularVelocity)
{
    CarWorld world;
    TestCar car;
    car.position = FixVector3(fix(300), fix(400), fix(500));
    car.velocity = FixVector3(fix(0), fix(0), fix(0));
    // About z: the nose turns from +x towards +y, clockwise on the picture;
    // about x: the right-hand side rises. Each by the damped value >> time_shift.
    car.angular_velocity = FixVector3(fix(0.5), fix(0), fix(1));
    car.place_wheels();
    car.integrate();
    EXPECT_EQ(car.angular_velocity.z.v, 65536 - 1024);
    EXPECT_EQ(car.angular_velocity.x.v, 32768 - 512);
    EXPECT_EQ(car.orientation.m[1][0].v, (65536 - 1024) >> 2);
    EXPECT_EQ(car.orientation.m[2][1].v, (32768 - 512) >> 2);
    EXPECT_EQ(car.orientation.m[0][0], fix(1));

    // A torque enters the angular velocity shifted by time_shift + 10.
    TestCar pushed;
    pushed.position = FixVector3(fix(300), fix(400), fix(500));
    pushed.place_wheels();
    pushed.torque = FixVector3(fix(0), fix(0), fix(64));
    pushed.integrate();
    EXPECT_EQ(pushed.angular_velocity.z.v, 1024 - 16);
}

TEST(CarPhysics, ImpactVolumeIsFortyTimesTheForce)
{
    struct {
        double fx, fy, fz;
        int before, after;
    } cases[] = {
        {0, 0, 2.0, 0, 80}, {0, 0, -3.0, 0, 120}, {1.5, 0, 0, 0, 0},
        {3, 4, 0, 0, 128}, {0, 0, 2.0, 100, 100}, {0, 2.5, 0, 90, 100},
    };
    for (const auto& c : cases) {
        CarWorld world;
        sound_on = true;
        TestCar car;
        car.position = FixVector3(fix(300), fix(400), fix(500));
        car.place_wheels();
        car.force = FixVector3(fix(c.fx), fix(c.fy), fix(c.fz));
        car.impact_volume = c.before;
        car.integrate();
        EXPECT_EQ(car.impact_volume, c.after) << c.fx << "," << c.fy << "," << c.fz;
    }
}

// Locked wheels brake with about an eighth of the speed an axle in every
// sub-step: from the top of third gear that is several times the car's
// weight, far past what its short wheelbase holds, and the car goes over
// its nose; from a moderate speed it dips and comes back onto its wheels.
TEST(CarPhysics, BrakingHardFromSpeedPitchesTheCarOverItsNose)
{
    struct {
        int throttle_frames;
        bool overturns;
    } cases[] = {{40, false}, {80, false}, {120, true}};
    for (const auto& c : cases) {
        CarWorld world(4096, 512);
        TestCar car;
        place_car(car, 200, 500);
        CarWorld::run(car, 100);
        car.racing = true;
        car.full_throttle = true;
        CarWorld::run(car, c.throttle_frames);
        car.full_throttle = false;
        car.reverse = true;
        double lowest_nose = 1, lowest_roof = 1;
        for (int i = 0; i < 200; i++) {
            CarWorld::run(car, 1);
            lowest_nose = std::min(lowest_nose, f(car.orientation.m[2][0]));
            lowest_roof = std::min(lowest_roof, f(car.orientation.m[2][2]));
        }
        EXPECT_LT(lowest_nose, -0.25) << c.throttle_frames;
        if (c.overturns) {
            EXPECT_LT(lowest_roof, -0.5) << c.throttle_frames;
        } else {
            EXPECT_GT(lowest_roof, 0.8) << c.throttle_frames;
            EXPECT_GT(car.orientation.m[2][2], fix(0.99)) << c.throttle_frames;
        }
    }
}

TEST(OrientWithDirection, TurnsClockwiseStepsUntilFacingTheTarget)
{
    CarWorld world;
    TestCar car;
    struct {
        double x, y;
    } targets[] = {{1, 0}, {0.95, 0.3}, {0, 1}, {-1, 0}, {0, -1}, {3, -3}, {-0.2, 0.05}};
    for (const auto& t : targets) {
        car.orientation = fix_identity_matrix;
        car.orient_with_direction(FixVector2(fix(t.x), fix(t.y)));
        const double hx = f(car.orientation.m[0][0]), hy = f(car.orientation.m[1][0]);
        const double l = std::hypot(t.x, t.y);
        EXPECT_GT((hx * t.x + hy * t.y) / l, 0.9) << t.x << "," << t.y;
        // Turned about the vertical only.
        EXPECT_EQ(car.orientation.m[2][2], fix(1));
    }
    // Within about 25 degrees already: not turned at all.
    car.orientation = fix_identity_matrix;
    car.orient_with_direction(FixVector2(fix(0.95), fix(-0.3)));
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) EXPECT_EQ(car.orientation.m[i][j], fix_identity_matrix.m[i][j]);
}

TEST(OrientWithDirection, FailsWhenItCannotTurnOrHasNoDirection)
{
    CarWorld world;
    ChildResult upright = run_in_child([] {
        TestCar car;
        // Nose straight up: turning about the vertical never helps.
        car.orientation = fix_identity_matrix;
        fix_matrix_rotate_y(car.orientation, fix(-64));
        car.orient_with_direction(FixVector2(fix(1), fix(0)));
    });
    EXPECT_TRUE(upright.exited);
    EXPECT_EQ(upright.exit_code, 1);
    EXPECT_NE(upright.out.find("CarNode::orient_with_direction() failed\n"), std::string::npos) << upright.out;

    ChildResult tiny = run_in_child([] {
        TestCar car;
        car.orient_with_direction(FixVector2(fix(0.05), fix(-0.05)));
    });
    EXPECT_EQ(tiny.exit_code, 1);
    EXPECT_NE(tiny.out.find("mag_by_sums(target_direction) > 0.1"), std::string::npos) << tiny.out;
}

TEST(CarPhysics, ImpactsAreHeardOnlyWithSoundAndInsideTheWorld)
{
    struct {
        bool sound;
        bool outside;
        bool heard;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : cases) {
        CarWorld world;
        sound_on = c.sound;
        TestCar car;
        place_car(car, c.outside ? 700 : 320, 480);
        // Moving on out of the world while it lands.
        if (c.outside) car.velocity.x = fix(5);
        int loudest = 0;
        for (int i = 0; i < 60; i++) {
            CarWorld::run(car, 1);
            if (c.outside) car.velocity.x = fix(5);
            loudest = std::max(loudest, car.impact_volume);
        }
        if (c.heard) {
            EXPECT_GT(loudest, 0);
            EXPECT_LE(loudest, 128);
        } else {
            EXPECT_EQ(loudest, 0);
        }
    }
}

}  // namespace
