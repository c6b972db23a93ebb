// The camera's carry of a trailing second player, the time gaps over the
// two players, and the recovery of lost or upturned cars.
#include <cmath>
#include <cstdio>

#include "game/screen.h"
#include "game/view.h"
#include "support/child_process.h"
#include "support/test_race_fixture.h"

namespace {

// Places cars and frame stamps by hand, runs one game step and checks what became of the car. The
// Camera tests call update_view with a leader and a trailer, and check when the trailer is carried
// up and which time gaps are drawn. The Recovery tests start from lost(), change a field or two,
// call check_position and then ask put_back(). Both groups depend on the shared frame_counter,
// which the tests advance themselves, so stamps must be set relative to its current value and
// results read before it moves on.
class Camera : public RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        // The largest shipped level: room to be out of sight.
        use_level(4);
        released_race(2, true);
    }

    // Walks i links on from the first track node, so node(0) is the first. The end of the list is
    // not checked, so i must lie within the track.
    static TrackNode* node(int i)
    {
        TrackNode* n = tracks->begin();
        while (i-- > 0) n = n->next();
        return n;
    }

    // Puts the car in the middle of the screen by taking half the screen size off its picture
    // point. It reads screen_pos, so place the car first.
    static void view_on(CarNode* c)
    {
        ScreenScoll::set_position(c->screen_pos.x - fix(SCREEN_W / 2), c->screen_pos.y - fix(SCREEN_H / 2));
    }
};

TEST_F(Camera, ATrailingPlayerOutOfSightFor51FramesIsCarriedNotAgainWithin70)
{
    CarNode* lead = player1_car;
    CarNode* trail = player2_car;
    lead->set_position(FixVector2(fix(1500), fix(400)));
    lead->lap = 2;
    lead->set_target(node(3));
    trail->set_position(FixVector2(fix(300), fix(1800)));
    trail->lap = 1;
    view_on(lead);
    // An old carry stamp takes the 70-frame pause out of play, leaving only the time out of sight
    // to decide.
    last_whoops_frame = frame_counter - 1000;
    trailer_seen_frame = frame_counter;
    const int seen = frame_counter;
    const int time_before = trail->race_time();
    clear_messages();

    // Covers frames seen + 1 to seen + 50, so the carry must come on exactly the 51st frame and
    // not before.
    while (frame_counter < seen + 50) {
        frame_counter++;
        update_view(lead, trail);
        ASSERT_EQ(trail->whoops_count, 0) << frame_counter - seen;
    }
    frame_counter++;
    update_view(lead, trail);
    EXPECT_EQ(trail->whoops_count, 1);
    EXPECT_EQ(last_whoops_frame, seen + 51);
    EXPECT_EQ(trail->position.x, lead->position.x);
    EXPECT_EQ(trail->position.y, lead->position.y);
    EXPECT_EQ(trail->lap, 2);
    EXPECT_EQ(trail->current_checkpoint, node(3));
    // 51 frames went by while waiting, and the carry itself costs another 210. At 70 frames a
    // second that is three seconds.
    EXPECT_EQ(trail->race_time(), time_before + 51 + 210);
    ASSERT_NE(message_queue, nullptr);
    EXPECT_STREQ(message_queue->text.chars(), "Whoops!");

    // Out of sight again at once, behind the leader: nothing for 70 frames.
    trail->set_position(FixVector2(fix(300), fix(1800)));
    // The carry was at seen + 51, so this runs through seen + 121, the 70th frame after it. The
    // next look, at seen + 122, is the first that may carry again.
    while (frame_counter < seen + 51 + 70) {
        frame_counter++;
        update_view(lead, trail);
        ASSERT_EQ(trail->whoops_count, 1) << frame_counter - seen;
    }
    // The first look after that finds it still lost (it was not seen in
    // between): carried again straight away.
    frame_counter++;
    update_view(lead, trail);
    EXPECT_EQ(trail->whoops_count, 2);
}

TEST_F(Camera, ATrailerInSightIsNotCarried)
{
    CarNode* lead = player1_car;
    CarNode* trail = player2_car;
    lead->set_position(FixVector2(fix(1500), fix(400)));
    lead->lap = 2;
    trail->set_position(FixVector2(fix(1400), fix(450)));
    view_on(lead);
    last_whoops_frame = frame_counter - 1000;
    // Both stamps are long stale, so being in view is the one thing that keeps the trailer from
    // being carried.
    trailer_seen_frame = frame_counter - 1000;
    for (int i = 0; i < 200; i++) {
        frame_counter++;
        update_view(lead, trail);
    }
    EXPECT_EQ(trail->whoops_count, 0);
    // A one-player race passes no second car: nothing to carry.
    trail->set_position(FixVector2(fix(300), fix(1800)));
    for (int i = 0; i < 200; i++) {
        frame_counter++;
        update_view(lead, nullptr);
    }
    EXPECT_EQ(trail->whoops_count, 0);
}

// The colour-4 pixels of a gap text drawn where update_view draws it.
std::vector<bool> text_mask(BITMAP* b, int x, int y)
{
    std::vector<bool> m;
    for (int j = 0; j < 8; j++)
        for (int i = 0; i < 24; i++) m.push_back(getpixel(b, x + i, y + j) == 4);
    return m;
}

// Draws the text on a cleared bitmap of the same box size, so both masks line up pixel for pixel.
// An empty text gives a mask with nothing set, which stands for no gap drawn.
std::vector<bool> expected_mask(const char* text)
{
    BITMAP* b = create_bitmap(24, 8);
    clear_to_color(b, 0);
    plat_textout(b, font, text, 0, 0, 4);
    std::vector<bool> m = text_mask(b, 0, 0);
    destroy_bitmap(b);
    return m;
}

TEST_F(Camera, GapsInWholeSecondsOverEachPlayer)
{
    // Times are in frames, 70 to the second, and the fraction is dropped: 300 / 70 gives 4 and 69
    // / 70 gives 0. At zero whole seconds the leader shows plus and the trailer minus, even though
    // the leader is 69 frames faster.
    struct Case {
        int lead_time, trail_time;
        const char *over_lead, *over_trail;
    } cases[] = {
        {1000, 1300, "-4", "+4"},
        {1000, 1069, "+0", "-0"},  // under a second, but not equal
        {1300, 1000, "+4", "-4"},  // the leader on laps can be slower on time
        {1000, 1000, nullptr, nullptr},
    };
    CarNode* lead = player1_car;
    CarNode* trail = player2_car;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lead_time << " " << c.trail_time);
        lead->set_position(FixVector2(fix(1500), fix(400)));
        trail->set_position(FixVector2(fix(1400), fix(500)));
        lead->lap = 2;
        trail->lap = 1;
        view_on(lead);
        // Fresh stamps rule out a carry, which would move the trailer and change its race time in
        // the middle of the case.
        last_whoops_frame = trailer_seen_frame = frame_counter;
        frame_counter++;
        // Set after the counter has moved, so that the race times are exactly the table's values
        // when update_view reads them.
        lead->start_frame = frame_counter - c.lead_time;
        trail->start_frame = frame_counter - c.trail_time;
        // Wipes the text of the case before; without this the last case, which expects no text,
        // would find old pixels.
        blit(background_bitmap, work_bitmap, 0, 0, 0, 0, picture_w, picture_h);
        update_view(lead, trail);
        // The text starts at the car's picture point, 14 pixels higher. The shift drops the
        // fraction of the 16.16 number instead of rounding it.
        const int lx = lead->screen_pos.x.v >> 16, ly = (lead->screen_pos.y - fix(14)).v >> 16;
        const int tx = trail->screen_pos.x.v >> 16, ty = (trail->screen_pos.y - fix(14)).v >> 16;
        if (c.over_lead) {
            EXPECT_EQ(text_mask(work_bitmap, lx, ly), expected_mask(c.over_lead));
            EXPECT_EQ(text_mask(work_bitmap, tx, ty), expected_mask(c.over_trail));
        } else {
            EXPECT_EQ(text_mask(work_bitmap, lx, ly), expected_mask(""));
            EXPECT_EQ(text_mask(work_bitmap, tx, ty), expected_mask(""));
        }
    }
    blit(background_bitmap, work_bitmap, 0, 0, 0, 0, picture_w, picture_h);
}

class Recovery : public RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        use_level(4);
        released_race(2);
    }

    // A car as the position check finds it: all three stamps stale unless
    // the car qualifies now, on the ground, no input for 100 frames.
    static void lost(CarNode* c, double x, double y, bool on_roof, double speed)
    {
        c->set_position(FixVector2(fix(x), fix(y)));
        c->orientation = fix_identity_matrix;
        if (on_roof) fix_matrix_rotate_x(c->orientation, fix(128));
        // Needs x and y in place first, since the ground height is looked up under them.
        c->position.z = relief_height(c->position.x, c->position.y) + fix(10);
        c->speed = fix(speed);
        c->angular_velocity = FixVector3(fix(0), fix(0), fix(0));
        c->touching_ground = true;
        // Moves the clock well past zero, so that the cleared reposition_frame below cannot equal
        // the current frame and pass for a put-back.
        frame_counter += 100;
        // 71 frames is the youngest age that counts as stale; at 70 the car is still left alone.
        c->last_input_frame = c->last_x_ok_frame = c->last_y_ok_frame = c->last_upright_frame = frame_counter - 71;
        c->reposition_frame = 0;
    }

    // Holds only in the very frame of the put-back, so ask before frame_counter is advanced.
    static bool put_back(const CarNode* c) { return c->reposition_frame == frame_counter; }
};

TEST_F(Recovery, OnItsRoofOnlyAtRest)
{
    // Raw 16.16 values on either side of each limit: 13107 is about 0.2 of speed and 656 about
    // 0.01 of spin.
    struct Case {
        const char* what;
        int32_t speed_raw;
        int32_t spin_raw;
        bool put_back;
    } cases[] = {
        {"at rest", 0, 0, true},
        {"slowest crawl that counts as rest", 13106, 0, true},
        {"sliding", 13107, 0, false},
        {"spin that counts as rest", 0, 655, true},
        {"spinning", 0, 656, false},
    };
    CarNode* c = player1_car;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        lost(c, 1000, 1000, true, 0);
        c->speed = fix::raw(k.speed_raw);
        // Splits the spin over three axes so that the sizes add up to spin_raw: 655 gives 218,
        // -218 and 219. The negative part makes a plain sum come out far smaller than the sum of
        // sizes.
        c->angular_velocity = FixVector3(fix::raw(k.spin_raw / 3), fix::raw(-(k.spin_raw / 3)), fix::raw(k.spin_raw - 2 * (k.spin_raw / 3)));
        FixVector3 spin = c->angular_velocity;
        c->check_position();
        // A car on its roof is either flagged or already righted, and righting clears the flag.
        EXPECT_TRUE(c->upside_down || put_back(c));
        EXPECT_EQ(put_back(c), k.put_back);
        if (k.put_back) {
            EXPECT_FALSE(c->upside_down);
            // 52429 is 0.8 in 16.16. This entry is the upward part of the car's up axis: 1 when
            // level, 0 on its side, negative on its roof.
            EXPECT_GE(c->orientation.m[2][2], fix::raw(52429));
            EXPECT_EQ(c->velocity.x, fix(0));
            EXPECT_EQ(c->position.z, relief_height(c->position.x, c->position.y) + fix(50));
            // It keeps its spin and its place.
            EXPECT_EQ(c->angular_velocity.x, spin.x);
            EXPECT_EQ(c->position.x, fix(1000));
        } else {
            EXPECT_LT(c->orientation.m[2][2], fix(0));
        }
    }
}

TEST_F(Recovery, OffTheTopOrTheSidesEvenWhileMoving)
{
    CarNode* c = player1_car;
    // Off the top: the picture point above 30.0.
    lost(c, 1000, 40, false, 3.0);
    // Height lifts the picture point: on ground of height 0, y 40 and z 10 give (40 - 17.3) / 2,
    // about 11.
    ASSERT_LT((c->position.y - fix_sqrt3 * c->position.z) / 2, fix(30));
    c->check_position();
    ASSERT_TRUE(put_back(c));
    EXPECT_GE((c->position.y - fix_sqrt3 * c->position.z) / 2, fix(50));
    EXPECT_EQ(c->position.x, fix(1000));

    struct Side {
        double x, settled_x, facing_x;
    } sides[] = {{20, 50, 1}, {(double)picture_w - 20, (double)picture_w - 50, -1}};
    for (const Side& s : sides) {
        SCOPED_TRACE(s.x);
        lost(c, s.x, 1000, false, 3.0);
        c->check_position();
        ASSERT_TRUE(put_back(c));
        EXPECT_EQ(c->position.x, fix(s.settled_x));
        // The sign folds both sides into one check: the car must face inwards, +x from the left
        // edge and -x from the right.
        EXPECT_GT(fixtof(c->orientation.m[0][0]) * s.facing_x, 0.9);
    }
}

TEST_F(Recovery, NeverWhileAPlayerDrivesNorInTheAirNorWithinSeventyFrames)
{
    CarNode* c = player1_car;
    lost(c, 1000, 40, false, 0);
    // 35 frames is the oldest input that still counts as driving; the computer car's table below
    // shows 36 being enough.
    c->last_input_frame = frame_counter - 35;
    c->check_position();
    EXPECT_FALSE(put_back(c));

    lost(c, 1000, 40, false, 0);
    c->touching_ground = false;
    c->check_position();
    EXPECT_FALSE(put_back(c));

    lost(c, 1000, 1000, true, 0);
    c->last_upright_frame = frame_counter - 70;
    c->check_position();
    EXPECT_FALSE(put_back(c));
    EXPECT_FALSE(c->upside_down);
    // Same frame and same car, with only the stamp one frame older, which pins the limit between
    // 70 and 71.
    c->last_upright_frame = frame_counter - 71;
    c->check_position();
    EXPECT_TRUE(put_back(c));
}

TEST_F(Recovery, AComputerCarLostOffThePictureIsPutBackThoughItSteersOnceAtRest)
{
    CarNode* c = first_computer_car(racing_cars);
    ASSERT_NE(c, nullptr);
    // Off the picture, a computer car at rest is put back whatever its input; a moving one must
    // also have gone 36 frames without any.
    struct Case {
        const char* what;
        double y;
        bool on_roof;
        double speed;
        int input_frames_ago;
        bool put_back;
    } cases[] = {
        {"off the top, at rest, steering", 40, false, 0, 0, true},
        {"off the top, at the slowest rest, steering", 40, false, 13106.0 / 65536, 0, true},
        {"off the top, driving", 40, false, 3.0, 0, false},
        {"off the top, crawling, input 35 frames ago", 40, false, 0.5, 35, false},
        {"off the top, moving, no input for 36 frames", 40, false, 3.0, 36, true},
        // Inside the picture the input still counts: not at the wheel
        // means on its roof there.
        {"on its roof inside, at rest, steering", 1000, true, 0, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        lost(c, 1000, k.y, k.on_roof, 0);
        // Set after lost(), which would overwrite both the speed and the input stamp.
        c->speed = fix(k.speed);
        c->last_input_frame = frame_counter - k.input_frames_ago;
        c->check_position();
        EXPECT_EQ(put_back(c), k.put_back);
    }
}

TEST_F(Recovery, UpsideDownEndsOnceTheCarIsBackOnItsWheels)
{
    CarNode* c = first_computer_car(racing_cars);
    // Speed 2.0 is well above rest, so the car is flagged as upside down but not put back.
    lost(c, 1000, 1000, true, 2.0);
    c->check_position();
    ASSERT_TRUE(c->upside_down);
    ASSERT_FALSE(put_back(c));
    // It rolled back by itself.
    c->orientation = fix_identity_matrix;
    frame_counter++;
    c->check_position();
    EXPECT_FALSE(c->upside_down);
}

TEST_F(Recovery, ACarOnItsSideIsTurnedUpOrElseSetToTheIdentity)
{
    // The righting turns about the world's x axis. A car lying on its side
    // across that axis comes up still facing its way; one lying along it
    // (its roof towards +x or -x) never does, and is set square instead.
    const FixVector3 x(fix(1), fix(0), fix(0)), y(fix(0), fix(1), fix(0)), z(fix(0), fix(0), fix(1));
    const FixVector3 minus_x(fix(-1), fix(0), fix(0)), minus_y(fix(0), fix(-1), fix(0));
    struct Case {
        const char* what;
        // The up column has no z part in any of the three, so each car starts exactly on its side.
        // Turning about x leaves an up axis along x where it is, so the first two can never reach
        // 0.8.
        FixMatrix side;  // columns: forward, across, up
        bool identity;
    } cases[] = {
        {"facing +y, roof towards +x", FixMatrix(y, z, x), true},
        {"facing -y, roof towards -x", FixMatrix(minus_y, z, minus_x), true},
        {"facing +x, roof towards -y", FixMatrix(x, z, minus_y), false},
    };
    CarNode* c = player1_car;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        lost(c, 1000, 1000, false, 0);
        c->orientation = k.side;
        c->check_position();
        ASSERT_TRUE(put_back(c));
        if (k.identity) {
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++) EXPECT_EQ(c->orientation.m[i][j], fix(i == j ? 1 : 0)) << i << "," << j;
        } else {
            EXPECT_GE(c->orientation.m[2][2], fix::raw(52429));
            // The turning stops once 0.8 is reached, short of level, which also tells this result
            // from the identity.
            EXPECT_LT(c->orientation.m[2][2], fix(1));
            EXPECT_EQ(c->orientation.m[0][0], fix(1));  // still facing +x
        }
    }
}

TEST_F(Recovery, PutBackThatCannotEndIsReported)
{
    // Far above the picture ends in report 1 and far below in report 2. Both values still fit a
    // 16.16 number, which ends just under 32768.
    struct Case {
        double y;
        const char* report;
    } cases[] = {{-30000, "Error: CarNode::sort_out_carpos failed (1)\n"},
                 {30000, "Error: CarNode::sort_out_carpos failed (2)\n"}};
    for (const Case& k : cases) {
        // The failing put-back ends its process with code 1, so it runs in a child to keep the
        // test program alive.
        ChildResult r = run_in_child([&] {
            CarNode* c = player1_car;
            c->position.y = fix(k.y);
            c->sort_out_carpos();
        });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, k.report);
    }
}

}  // namespace
