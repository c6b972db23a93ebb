// Cars close to each other are pushed apart by a force of 1.0 along the
// line through their centres.
#include <gtest/gtest.h>

#include <cmath>

#include "support/car_world.h"

namespace {

// Two cars at the given offset, their forces cleared as place_wheels leaves
// them, pushed once.
struct Pair {
    CarList list;
    TestCar* a = new TestCar;
    TestCar* b = new TestCar;

    Pair(double dx, double dy, double dz)
    {
        a->insert_at_end(&list);
        b->insert_at_end(&list);
        b->position = FixVector3(fix(300), fix(400), fix(100));
        a->position = FixVector3(fix(300 + dx), fix(400 + dy), fix(100 + dz));
        a->clear_forces();
        b->clear_forces();
        list.car_to_car();
    }
};

TEST(CarToCar, PushByTheSumOfTheDistances)
{
    CarWorld world;
    struct {
        double dx, dy, dz;
        double fx, fy, fz;  // on a; b gets the opposite
    } cases[] = {
        {10, 0, 0, 1, 0, 0},
        {0, -10, 0, 0, -1, 0},
        {0, 0, 29.9, 0, 0, 1},
        {3, 4, 0, 0.6, 0.8, 0},
        // 30.0 or more by the sum is left alone, though 25.0 in a line.
        {20, 15, 0, 0, 0, 0},
        {30, 0, 0, 0, 0, 0},
        {10, 10, 10, 0, 0, 0},
        // The same spot: no direction, no push.
        {0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Pair p(c.dx, c.dy, c.dz);
        EXPECT_NEAR(f(p.a->force.x), c.fx, 1e-4) << c.dx << "," << c.dy << "," << c.dz;
        EXPECT_NEAR(f(p.a->force.y), c.fy, 1e-4) << c.dx << "," << c.dy << "," << c.dz;
        EXPECT_NEAR(f(p.a->force.z), c.fz, 1e-4) << c.dx << "," << c.dy << "," << c.dz;
        EXPECT_EQ(p.b->force.x, -p.a->force.x);
        EXPECT_EQ(p.b->force.y, -p.a->force.y);
        EXPECT_EQ(p.b->force.z, -p.a->force.z);
    }
}

TEST(CarToCar, ThePushActsAtTheMidpoint)
{
    CarWorld world;
    Pair p(10, 0, 0);
    // Along the line through both centres: no turning.
    for (TestCar* c : {p.a, p.b}) EXPECT_EQ(c->torque.x.v | c->torque.y.v | c->torque.z.v, 0);
    Pair q(6, 8, 0);
    EXPECT_LE(std::abs(q.a->torque.z.v), 2);
}

TEST(CarToCar, EveryPairOnceAndNothingForALoneCar)
{
    CarWorld world;
    CarList list;
    TestCar* cars[3];
    for (int i = 0; i < 3; i++) {
        cars[i] = new TestCar;
        cars[i]->insert_at_end(&list);
        cars[i]->position = FixVector3(fix(300 + 10 * i), fix(400), fix(100));
        cars[i]->clear_forces();
    }
    list.car_to_car();
    // The middle one is pushed both ways; the outer ones once each and
    // away from each other too (20.0 apart).
    EXPECT_EQ(cars[1]->force.x, fix(0));
    EXPECT_NEAR(f(cars[0]->force.x), -2.0, 1e-4);
    EXPECT_NEAR(f(cars[2]->force.x), 2.0, 1e-4);

    CarList alone;
    TestCar* lone = new TestCar;
    lone->insert_at_end(&alone);
    lone->clear_forces();
    alone.car_to_car();
    EXPECT_EQ(lone->force.x.v | lone->force.y.v | lone->force.z.v, 0);
    CarList empty;
    empty.car_to_car();
}

TEST(CarToCar, TwoOverlappingCarsOnTheGroundArePushedApart)
{
    CarWorld world;
    CarList list;
    TestCar* a = new TestCar;
    TestCar* b = new TestCar;
    a->insert_at_end(&list);
    b->insert_at_end(&list);
    // Side by side, overlapping, both held on their brakes.
    place_car(*a, 300, 480);
    place_car(*b, 300, 492);
    a->reverse = b->reverse = true;
    CarWorld::run(list, 150);
    const double gap = std::hypot(f(a->position.x - b->position.x), f(a->position.y - b->position.y));
    EXPECT_GT(gap, 20.0);
    // Apart across their line, a towards -y and b towards +y.
    EXPECT_LT(a->position.y, fix(480));
    EXPECT_GT(b->position.y, fix(492));
    EXPECT_GT(a->orientation.m[2][2], fix(0.9));
    EXPECT_GT(b->orientation.m[2][2], fix(0.9));
}

}  // namespace
