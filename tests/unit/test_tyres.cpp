// Steering, throttle and brake; the grip of a tyre by terrain; skid marks
// painted into the level picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/screen.h"
#include "support/car_world.h"

namespace {

TEST(Steering, AngleFallsWithSpeedAndCountsAsInput)
{
    CarWorld world;
    TestCar car;
    struct {
        bool left, right;
        double speed;
        int angle;  // angle units; positive points the wheels right
        bool input;
    } cases[] = {
        {false, false, 0, 0, false}, {true, true, 0, 0, false}, {true, false, 0, -48, true},
        {false, true, 0, 48, true},  {true, false, 3, -9, true}, {false, true, 3, 9, true},
        // Past 48/13 the angle changes sign.
        {true, false, 4, 4, true},
    };
    for (const auto& c : cases) {
        car.left = c.left;
        car.right = c.right;
        car.speed = fix(c.speed);
        car.last_input_frame = -100;
        frame_counter = 500;
        car.apply_controls();
        EXPECT_EQ(car.axles[0].steer_angle, fix(c.angle)) << c.left << c.right << c.speed;
        EXPECT_EQ(car.axles[1].steer_angle, fix(0));
        EXPECT_EQ(car.last_input_frame, c.input ? 500 : -100);
    }
}

TEST(Throttle, FlagsActByPrecedenceWhileRacing)
{
    CarWorld world;
    struct {
        bool racing, reverse, full, forward;
        double spin_before;
        int32_t spin_after;  // raw
    } cases[] = {
        {true, true, false, false, 2.0, 0},                   // brake stops at once
        {true, true, false, false, 0.0, -6554},               // then reverses
        {true, true, false, false, -0.95, -65536},            // down to -1.0
        {true, true, true, true, 1.0, 0},                     // reverse beats both
        {true, false, true, true, 1.0, 65536 + 6554},         // full beats three-quarters
        {true, false, false, true, 1.0, 65536 + 4915},
        {true, false, true, false, 7.95, 8 * 65536},          // held at 8.0
        {false, false, true, true, 1.0, 65536},               // not racing: ignored
        {false, false, false, false, 0.05, 3277 + 6554},      // creep
        {false, false, false, false, -0.05, -3277 + 6554},
        {false, true, false, false, 0.05, 3277},              // no creep while braking
        {true, false, false, false, 0.0999, 6547 + 6554},
    };
    for (const auto& c : cases) {
        TestCar car;
        car.racing = c.racing;
        car.reverse = c.reverse;
        car.full_throttle = c.full;
        car.forward = c.forward;
        car.last_input_frame = frame_counter;
        for (Axle& a : car.axles) a.spin = fix(c.spin_before);
        car.apply_controls();
        for (Axle& a : car.axles) EXPECT_EQ(a.spin.v, c.spin_after) << c.racing << c.reverse << c.full << c.forward << " " << c.spin_before;
    }
}

TEST(Throttle, CoastingWaitsFifteenFramesThenLetsTheSpinGo)
{
    CarWorld world;
    TestCar car;
    car.racing = true;
    frame_counter = 100;
    struct {
        int last_input;
        bool steering;
        double speed;
        int32_t after;
    } cases[] = {
        {85, false, 0, 2 * 65536},                       // 15 frames: kept
        {84, false, 0, 2 * 65536 - (2 * 65536 >> 3)},    // 16: an eighth off
        {84, true, 3.5, 2 * 65536 - (2 * 65536 >> 6)},   // steering fast: a 64th
        {84, true, 2.5, 2 * 65536},
    };
    for (const auto& c : cases) {
        car.left = c.steering;
        car.right = false;
        car.speed = fix(c.speed);
        car.last_input_frame = c.last_input;
        for (Axle& a : car.axles) a.spin = fix(2);
        car.apply_controls();
        EXPECT_EQ(car.axles[0].spin.v, c.after) << c.last_input << " " << c.steering;
    }
}

// A car standing level on flat ground with the front right wheel alone on
// the ground, moving as given.
struct OneWheel {
    TestCar car;

    OneWheel(double vx, double vy)
    {
        place_car(car, 300, 400);
        car.position.z = fix(23 + 9);
        car.place_wheels();
        for (Axle& a : car.axles) {
            a.spin = fix(0);
            for (Wheel& w : a.wheels) {
                // As the sub-step's ground test leaves it.
                w.ground_normal = relief_ground(w.contact_world).normal;
                w.on_ground = false;
            }
        }
        wheel().on_ground = true;
        car.velocity = FixVector3(fix(vx), fix(vy), fix(0));
        car.angular_velocity = FixVector3(fix(0), fix(0), fix(0));
    }

    Wheel& wheel() { return car.axles[0].wheels[0]; }

    // Where a mark of this wheel lands on the picture, before jitter.
    int mark_x() { return wheel().contact_world.x.v >> 16; }
    int mark_y() { return ((wheel().contact_world.y - fix_sqrt3 * wheel().contact_world.z) / 2).v >> 16; }

    void tyres()
    {
        car.clear_forces();
        car.tyre_forces();
    }
};

TEST(Tyres, GripBySideAndDriveShiftOfTheTerrain)
{
    struct {
        int terrain;
        int side_shift, drive_shift;
    } cases[] = {
        {TERRAIN_ROAD, 3, 4},         {TERRAIN_KERB_A, 3, 4},      {TERRAIN_KERB_B, 3, 4},
        {TERRAIN_NONE, 3, 4},         {TERRAIN_GROUND, 3, 5},      {TERRAIN_HIGH_GROUND, 3, 5},
        {TERRAIN_SHALLOW_WATER, 4, 5}, {TERRAIN_DEEP_WATER, 5, 7},
    };
    for (const auto& c : cases) {
        CarWorld world(640, 480, c.terrain);
        // Rolling forward at 0.5 on still wheels and sliding sideways at 1.0.
        OneWheel t(0.5, 1.0);
        t.tyres();
        // Sideways: the slide, negated and weakened by the side shift.
        EXPECT_EQ(t.car.force.y.v, -65536 >> c.side_shift) << c.terrain;
        // Along: the wheel brakes the car and is spun up by as much.
        EXPECT_EQ(t.car.force.x.v, -(32768 >> c.drive_shift)) << c.terrain;
        EXPECT_EQ(t.car.axles[0].spin.v, 32768 >> c.drive_shift) << c.terrain;
        EXPECT_EQ(t.car.force.z.v, 0);
    }
}

TEST(Tyres, SidewaysForceIsBoundedAndTheExchangeLimited)
{
    CarWorld world;
    OneWheel t(40.0, 200.0);
    t.tyres();
    EXPECT_NEAR(f(t.car.force.y), -10.0, 0.01);
    // A difference of 40 is taken as 5.0: 5.0 >> 4 on road.
    EXPECT_EQ(t.car.axles[0].spin.v, (5 * 65536) >> 4);
}

TEST(Tyres, BothWheelsOfAnAxleExchangeWithItsSpinInTurn)
{
    CarWorld world;
    // Rolling at 2.0 on locked wheels, both front wheels on the ground.
    OneWheel t(2.0, 0.0);
    t.car.axles[0].wheels[1].on_ground = true;
    t.tyres();
    // The right wheel takes 2.0 >> 4 into the spin, the left one what is
    // left of the difference after that, >> 4.
    const int32_t first = (2 * 65536) >> 4, second = (2 * 65536 - first) >> 4;
    EXPECT_EQ(t.car.axles[0].spin.v, first + second);
    EXPECT_EQ(t.car.force.x.v, -(first + second));
    EXPECT_EQ(t.car.axles[1].spin, fix(0));
}

TEST(Tyres, AWheelOffTheGroundDoesNothing)
{
    CarWorld world;
    OneWheel t(3.0, 1.0);
    t.wheel().on_ground = false;
    t.wheel().skid_countdown = 10;
    clear_to_color(background_bitmap, 50);
    t.tyres();
    EXPECT_EQ(t.car.force.x.v | t.car.force.y.v | t.car.force.z.v, 0);
    EXPECT_EQ(t.car.axles[0].spin, fix(0));
    EXPECT_EQ(t.wheel().skid_countdown, 10);
    EXPECT_EQ(count_colour(background_bitmap, 50), background_bitmap->w * background_bitmap->h);
}

TEST(Tyres, TheSteeredWheelRollsAlongItsOwnDirection)
{
    CarWorld world;
    // Moving straight ahead with the front wheels turned right: the tyre
    // pushes the front of the car to its right and brakes it.
    OneWheel t(1.0, 0.0);
    t.car.axles[0].steer_angle = fix(32);
    t.tyres();
    EXPECT_GT(t.car.force.y, fix(0.02));
    EXPECT_LT(t.car.force.x, fix(-0.05));
    // Turning the nose to the right is clockwise on the picture: +z.
    EXPECT_GT(t.car.torque.z, fix(0));
}

// Pixels of a colour within two of the mark's place.
int marks_near(OneWheel& t, int colour)
{
    return count_colour(background_bitmap, colour, t.mark_x() - 2, t.mark_y() - 2, t.mark_x() + 3, t.mark_y() + 3);
}

TEST(SkidMarks, ColourAndCountdownByTerrain)
{
    struct {
        int terrain;
        int countdown_before, colour_before;
        int painted;  // -1: nothing
        int countdown_after, colour_after;
    } cases[] = {
        {TERRAIN_ROAD, 0, 0, TERRAIN_ROAD, 0, 0},
        {TERRAIN_GROUND, 0, 0, TERRAIN_ROAD, 0, 0},
        {TERRAIN_HIGH_GROUND, 0, 0, 85, 15000, 85},
        {TERRAIN_SHALLOW_WATER, 0, 0, 22, 15000, 22},
        {TERRAIN_DEEP_WATER, 0, 0, -1, 0, 0},
        // After a hog: its colour for a while, 100 off a mark, 1 a sub-step.
        {TERRAIN_ROAD, 15000, 5, 5, 14899, 5},
        {TERRAIN_ROAD, 50, 5, 5, 0, 5},
        {TERRAIN_DEEP_WATER, 15000, 5, -1, 14999, 5},
    };
    for (const auto& c : cases) {
        CarWorld world(640, 480, c.terrain);
        clear_to_color(background_bitmap, 50);
        // A difference above 6.2 paints in every sub-step.
        OneWheel t(7.0, 0.0);
        t.wheel().skid_countdown = c.countdown_before;
        t.wheel().skid_colour = c.colour_before;
        t.tyres();
        if (c.painted < 0) {
            EXPECT_EQ(count_colour(background_bitmap, 50), background_bitmap->w * background_bitmap->h) << c.terrain;
        } else {
            EXPECT_EQ(marks_near(t, c.painted), 1) << c.terrain;
            EXPECT_EQ(count_colour(background_bitmap, 50), background_bitmap->w * background_bitmap->h - 1);
        }
        EXPECT_EQ(t.wheel().skid_countdown, c.countdown_after) << c.terrain << " " << c.countdown_before;
        EXPECT_EQ(t.wheel().skid_colour, c.colour_after);
    }
}

TEST(SkidMarks, ColourTwentyOneIsNeverPaintedOver)
{
    CarWorld world(640, 480, TERRAIN_HIGH_GROUND);
    clear_to_color(background_bitmap, 21);
    OneWheel t(7.0, 0.0);
    t.tyres();
    EXPECT_EQ(count_colour(background_bitmap, 21), background_bitmap->w * background_bitmap->h);
    EXPECT_EQ(t.wheel().skid_countdown, 15000);
}

TEST(SkidMarks, LikelierTheHarderTheTyreSlides)
{
    struct {
        int32_t difference;  // raw
        int lo, hi;          // marks in 400 sub-steps
    } cases[] = {{45875, 0, 0}, {45876, 25, 80}, {3 * 65536, 150, 225}, {406324, 400, 400}};
    for (const auto& c : cases) {
        CarWorld world;
        clear_to_color(background_bitmap, 50);
        OneWheel t(0.0, 0.0);
        int marks = 0;
        for (int i = 0; i < 400; i++) {
            t.car.velocity.x = fix::raw(c.difference);
            t.car.axles[0].spin = fix(0);
            t.tyres();
            marks += marks_near(t, TERRAIN_ROAD);
            rectfill(background_bitmap, t.mark_x() - 2, t.mark_y() - 2, t.mark_x() + 2, t.mark_y() + 2, 50);
        }
        EXPECT_GE(marks, c.lo) << c.difference;
        EXPECT_LE(marks, c.hi) << c.difference;
    }
}

TEST(SkidMarks, FeedTheSkidSoundOnlyInWaterAndHighGround)
{
    struct {
        int terrain;
        bool sound;
        bool fed;
    } cases[] = {{TERRAIN_DEEP_WATER, true, true}, {TERRAIN_SHALLOW_WATER, true, true},
                 {TERRAIN_HIGH_GROUND, true, true}, {TERRAIN_ROAD, true, false},
                 {TERRAIN_GROUND, true, false},     {TERRAIN_DEEP_WATER, false, false}};
    for (const auto& c : cases) {
        CarWorld world(640, 480, c.terrain);
        sound_on = c.sound;
        OneWheel t(2.0, 0.0);
        t.tyres();
        EXPECT_EQ(t.car.axles[0].skid_amount, c.fed ? fix(2) : fix(0)) << c.terrain;
    }
}

TEST(SkidMarks, ABrakingCarLeavesMarksAlongItsPath)
{
    CarWorld world(1024, 512);
    clear_to_color(background_bitmap, 50);
    TestCar car;
    place_car(car, 200, 500);
    CarWorld::run(car, 100);
    car.racing = true;
    car.full_throttle = true;
    const int start_y = fixtoi(world_to_screen(car.position).y);
    CarWorld::run(car, 120);
    const int before = count_colour(background_bitmap, TERRAIN_ROAD);
    car.full_throttle = false;
    car.reverse = true;
    // Locked wheels at speed: marks at once (and soon a car on its nose).
    CarWorld::run(car, 10);
    const int marks = count_colour(background_bitmap, TERRAIN_ROAD);
    EXPECT_GT(marks - before, 20);
    // Along the car's way on the picture, nowhere else.
    const int end_y = fixtoi(world_to_screen(car.position).y);
    const int top = std::min(start_y, end_y) - 15, bottom = std::max(start_y, end_y) + 15;
    EXPECT_EQ(count_colour(background_bitmap, TERRAIN_ROAD, 0, top, background_bitmap->w, bottom), marks);
}

TEST(Tyres, SlidingDiesOutSoonerOnRoadThanOnWater)
{
    double slid[2];
    const int terrains[2] = {TERRAIN_ROAD, TERRAIN_DEEP_WATER};
    for (int i = 0; i < 2; i++) {
        CarWorld world(1024, 512, terrains[i]);
        TestCar car;
        place_car(car, 500, 300);
        CarWorld::run(car, 100);
        const fix y0 = car.position.y;
        car.velocity.y = fix(2);
        CarWorld::run(car, 60);
        slid[i] = f(car.position.y - y0);
    }
    EXPECT_GT(slid[0], 1.0);
    EXPECT_GT(slid[1], 2 * slid[0]);
}

}  // namespace
