// The computer driver on the first shipped level: nodes 0, 4 and 7 are
// checkpoints; node 1 is an ordinary node on the bend after the start.
#include <cmath>

#include "game/ai_driver.h"
#include "game/console.h"
#include "support/test_race_fixture.h"

namespace {

class AiDriver : public RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        use_level(0);
        released_race(2);
        ai = static_cast<AiCarNode*>(first_computer_car(racing_cars));
        ASSERT_NE(ai, nullptr);
    }

    static TrackNode* node(int i)
    {
        TrackNode* n = tracks->begin();
        while (i-- > 0) n = n->next();
        return n;
    }

    // The car standing still and level, its nose along (hx, hy).
    void stand(double x, double y, double hx, double hy)
    {
        double l = std::hypot(hx, hy);
        FixVector3 fwd(fix(hx / l), fix(hy / l), fix(0));
        FixVector3 right(-fwd.y, fwd.x, fix(0));
        ai->orientation = FixMatrix(fwd, right, FixVector3(fix(0), fix(0), fix(1)));
        ai->position = FixVector3(fix(x), fix(y), relief_height(fix(x), fix(y)) + fix(10));
        ai->velocity = FixVector3(fix(0), fix(0), fix(0));
        ai->upside_down = false;
    }

    bool no_input() const { return !ai->left && !ai->right && !ai->forward && !ai->reverse && !ai->full_throttle; }

    AiCarNode* ai = nullptr;
};

TEST_F(AiDriver, SteersFromJustAfterThePreviousCheckpoint)
{
    struct Case {
        int checkpoint, steering;
    } cases[] = {{4, 1}, {7, 5}, {0, 8}};
    for (const Case& c : cases) {
        ai->set_target(node(c.checkpoint));
        EXPECT_EQ(ai->current_checkpoint, node(c.checkpoint));
        EXPECT_EQ(ai->steering_node, node(c.steering)) << c.checkpoint;
    }
    ai->set_target(nullptr);
    EXPECT_EQ(ai->steering_node, nullptr);
    EXPECT_EQ(ai->current_checkpoint, nullptr);
    stand(600, 600, 1, 0);
    ai->set_controls();
    EXPECT_TRUE(no_input());
}

TEST_F(AiDriver, ACheckpointRightAfterAnotherIsSteeredForAtOnce)
{
    OwnTrack t(6, {0, 2, 3});
    ai->set_target(t.at(3));
    EXPECT_EQ(ai->steering_node, t.at(3));
    ai->set_target(t.at(2));
    EXPECT_EQ(ai->steering_node, t.at(1));
}

TEST_F(AiDriver, NoInputUpsideDownOrWithTheNoseStraightUp)
{
    ai->set_target(node(4));
    stand(600, 600, 1, 0);
    ai->upside_down = true;
    ai->set_controls();
    EXPECT_TRUE(no_input());
    stand(600, 600, 1, 0);
    // Nose up: the forward axis on the ground is below 0.1 long.
    ai->orientation = FixMatrix(FixVector3(fix(0.09), fix(0), fix(0.99)), FixVector3(fix(0), fix(1), fix(0)),
                                FixVector3(fix(-0.99), fix(0), fix(0.09)));
    ai->set_controls();
    EXPECT_TRUE(no_input());
    ai->orientation.m[0][0] = fix(0.11);
    ai->set_controls();
    EXPECT_FALSE(no_input());
}

TEST_F(AiDriver, SteeringAndThrottleByWhereTheNodeLies)
{
    // The car 150.0 behind node 1 along the track there, so the node lies
    // straight along the track's direction ut from it; n is the normal.
    TrackNode* target = node(1);
    FixVector2 t = track_node_tangent(target);
    double tl = std::hypot(fixtof(t.x), fixtof(t.y));
    double ux = fixtof(t.x) / tl, uy = fixtof(t.y) / tl;
    double nx = -uy, ny = ux;
    double x = fixtof(target->x) - 150 * ux, y = fixtof(target->y) - 150 * uy;
    struct Case {
        const char* what;
        double hx, hy;
        int frame;
        bool left, right, forward;
    } cases[] = {
        {"pointing at it", ux, uy, 1001, false, false, true},
        {"facing away: always right", -ux, -uy, 1002, false, true, true},
        {"facing away, odd frame", -ux, -uy, 1001, false, true, false},
        {"node on the left", nx, ny, 1004, true, false, true},
        {"node on the left, not a fourth frame", nx, ny, 1002, true, false, false},
        {"node on the right", -nx, -ny, 1000, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ai->set_target(node(4));
        ASSERT_EQ(ai->steering_node, target);
        stand(x, y, c.hx, c.hy);
        frame_counter = c.frame;
        ai->set_controls();
        EXPECT_EQ(ai->left, c.left);
        EXPECT_EQ(ai->right, c.right);
        EXPECT_EQ(ai->forward, c.forward);
        EXPECT_FALSE(ai->reverse);
        EXPECT_FALSE(ai->full_throttle);
    }
}

TEST_F(AiDriver, StepsOnOneNodeAtATimeButNeverPastTheCheckpoint)
{
    ai->set_target(node(4));
    ASSERT_EQ(ai->steering_node, node(1));
    // Between nodes 1 and 2, within 200.0 of both.
    stand((fixtof(node(1)->x) + fixtof(node(2)->x)) / 2, (fixtof(node(1)->y) + fixtof(node(2)->y)) / 2 - 20, 1, 0);
    ai->set_controls();
    EXPECT_EQ(ai->steering_node, node(2));
    // Node 2 is also within 200.0 now: one node more on the next frame,
    // and then node 3 is further away than that.
    ai->set_controls();
    EXPECT_EQ(ai->steering_node, node(3));
    ai->set_controls();
    EXPECT_EQ(ai->steering_node, node(3));
    stand(fixtof(node(3)->x), fixtof(node(3)->y), 1, 0);
    ai->set_controls();
    EXPECT_EQ(ai->steering_node, node(4));
    // On the checkpoint itself: the gate decides, not the node rule.
    stand(fixtof(node(4)->x), fixtof(node(4)->y), 1, 0);
    ai->set_controls();
    ai->set_controls();
    EXPECT_EQ(ai->steering_node, node(4));
}

TEST_F(AiDriver, StepsOnWithinTwoHundredBySumOfTheDistances)
{
    struct Case {
        double dx, dy;
        bool steps;
    } cases[] = {
        {199.99, 0, true},   {200, 0, false},     // along x
        {0, -199.99, true},  {0, -200, false},    // along y
        {-120, 79.99, true}, {-120, 80, false},   // |dx| + |dy|, not the straight distance
        {141, 141, false},                        // 199.4 away in a straight line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        ai->set_target(node(4));
        ASSERT_EQ(ai->steering_node, node(1));
        stand(fixtof(node(1)->x) + c.dx, fixtof(node(1)->y) + c.dy, 1, 0);
        ai->set_controls();
        EXPECT_EQ(ai->steering_node, c.steps ? node(2) : node(1));
    }
}

TEST_F(AiDriver, AFinishedCarHasNoSteeringNodeAndCoasts)
{
    ai->lap = 3;
    ai->set_target(node(0));
    ASSERT_NE(ai->steering_node, nullptr);
    ai->position.x = node(0)->x;
    ai->position.y = node(0)->y;
    ai->check_checkpoint();
    ASSERT_TRUE(ai->finished);
    EXPECT_EQ(ai->current_checkpoint, nullptr);
    EXPECT_EQ(ai->steering_node, nullptr);
    // Facing away from where the track goes: no steering, no throttle.
    stand(fixtof(node(0)->x), fixtof(node(0)->y), 0, 1);
    ai->set_controls();
    EXPECT_TRUE(no_input());
}

TEST_F(AiDriver, NeverFullThrottleNorReverseInARace)
{
    released_race(10);
    for (int f = 0; f < 700; f++) {
        race_frame();
        for (CarNode* c : cars_of(racing_cars)) {
            if (c->is_human) continue;
            ASSERT_TRUE(!c->full_throttle && !c->reverse) << "car " << c->car_number << " frame " << f;
        }
    }
}

// Whether anything was written on the console since it was last wiped.
bool console_written()
{
    for (int y = 0; y < console_h; y++)
        for (int x = 0; x < console_w; x++)
            if (getpixel(console.bitmap, x, y) != 0) return true;
    return false;
}

void wipe_console()
{
    clear_to_color(console.bitmap, 0);
    console.x = console.y = 0;
}

TEST_F(AiDriver, F4PrintsTheValuesOfOneCarOncePerPress)
{
    released_race(3);
    ai = static_cast<AiCarNode*>(first_computer_car(racing_cars));
    console.on = true;
    wipe_console();
    ai->set_target(node(4));
    stand(600, 600, 1, 0);
    CarNode* other = ai->next();
    ASSERT_NE(other, nullptr);
    ASSERT_FALSE(other->is_human);

    hold_key(KEY_F4);
    ai->set_controls();
    EXPECT_TRUE(console_written());
    // The first line starts with the steering direction (the next letter
    // and the next line shade the last column and row).
    Console expected;
    expected.on = true;
    expected.write("unit_target = (");
    for (int y = 0; y < 7; y++)
        for (int x = 0; x < 15 * 8 - 1; x++) ASSERT_EQ(getpixel(console.bitmap, x, y), getpixel(expected.bitmap, x, y)) << x << "," << y;

    // Still held: neither this car nor the next one prints again.
    wipe_console();
    other->set_controls();
    ai->set_controls();
    EXPECT_FALSE(console_written());
    hold_key(KEY_F4, false);
    ai->set_controls();
    EXPECT_FALSE(console_written());
    hold_key(KEY_F4);
    other->set_controls();
    EXPECT_TRUE(console_written());

    release_all_keys();
    ai->set_controls();
    wipe_console();
    console.on = false;
}

TEST_F(AiDriver, VectorLengthInFloatingPoint)
{
    EXPECT_EQ(vector_length(FixVector2(fix(3), fix(4))), fix(5));
    // The squares would overflow 16.16; the length does not.
    EXPECT_EQ(vector_length(FixVector2(fix(3000), fix(4000))), fix(5000));
    EXPECT_EQ(vector_length(FixVector2(fix(0), fix(0))), fix(0));
    EXPECT_EQ(vector_length(FixVector2(fix(30000), fix(30000))).v, 0x7FFFFFFF);
}

}  // namespace
