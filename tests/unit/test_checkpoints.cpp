// Checkpoints in order, laps, the finish, records and the race time, on the
// first shipped level: nodes 0 (start), 4 and 7 are its checkpoints.
#include <cmath>
#include <string>

#include "game/screen.h"
#include "support/test_race_fixture.h"

namespace {

// Every test drives player 1's car by hand: it writes the position and the frame counter, then
// calls check_checkpoint itself, so the outcome depends on those values alone. SetUp loads level
// 0, releases a race and empties the message queue, so messages() starts from nothing in each
// test.
class Checkpoints : public RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        use_level(0);
        released_race(1);
        clear_messages();
        car = player1_car;
    }

    // Steps i times from the start node, so 0 is the start itself. There is no end test: i has to
    // stay below the number of nodes on the track.
    static TrackNode* node(int i)
    {
        TrackNode* n = tracks->begin();
        while (i-- > 0) n = n->next();
        return n;
    }

    // The car on the ground point, as the pass test sees it.
    void put(double x, double y)
    {
        car->position.x = fix(x);
        car->position.y = fix(y);
    }

    // The centre of a node lies between its two gate points. For node 4 that is 30.0 from each,
    // well inside the pass distance of 80.0.
    void at(int i) { put(fixtof(node(i)->x), fixtof(node(i)->y)); }

    // Every message added since the last clear_messages, oldest first.
    static std::vector<std::string> messages()
    {
        std::vector<std::string> v;
        // The queue runs from the newest message to the oldest, so putting each one in front turns
        // the order round.
        for (Internal_Message* m = message_queue; m; m = m->next) v.insert(v.begin(), m->text.chars());
        return v;
    }

    // Expects node 4 to be the current target. The three nodes have to come in this order, as a
    // call away from the target changes nothing. Crossing node 0 ends the lap and makes node 4 the
    // target again, or finishes the race.
    void lap_round()
    {
        at(4);
        car->check_checkpoint();
        at(7);
        car->check_checkpoint();
        at(0);
        car->check_checkpoint();
    }

    CarNode* car = nullptr;
};

// The car starts on lap 1 with the start line behind it, so reaching node 0 later completes lap 1
// instead of beginning it.
TEST_F(Checkpoints, TheFirstTargetIsTheFirstCheckpointAfterTheStart)
{
    EXPECT_TRUE(node(0)->checkpoint);
    EXPECT_TRUE(node(4)->checkpoint);
    EXPECT_TRUE(node(7)->checkpoint);
    EXPECT_EQ(car->current_checkpoint, node(4));
    EXPECT_EQ(car->lap, 1);
}

TEST_F(Checkpoints, MustBePassedInOrder)
{
    // The later checkpoint and the start line count for nothing yet.
    at(7);
    car->check_checkpoint();
    at(0);
    car->check_checkpoint();
    EXPECT_EQ(car->current_checkpoint, node(4));
    EXPECT_EQ(car->lap, 1);
    at(4);
    car->check_checkpoint();
    EXPECT_EQ(car->current_checkpoint, node(7));
    // Passing the same one again changes nothing.
    car->check_checkpoint();
    EXPECT_EQ(car->current_checkpoint, node(7));
    at(7);
    car->check_checkpoint();
    EXPECT_EQ(car->current_checkpoint, node(0));
    EXPECT_EQ(car->lap, 1);
    // Moves the clock on before the lap ends, so that the lap time checked below includes frames
    // that this test has added itself.
    frame_counter += 1234;
    at(0);
    car->check_checkpoint();
    EXPECT_EQ(car->lap, 2);
    EXPECT_EQ(car->current_checkpoint, node(4));
    // Lap 1 is stored at index 0 and counts from the start of the race. The next lap counts from
    // lap_start_frame, which is set to the present frame.
    EXPECT_EQ(car->lap_times[0], frame_counter - car->start_frame);
    EXPECT_EQ(car->lap_start_frame, frame_counter);
    // Nodes 4 and 7 were passed without a message; the lap change alone adds one.
    EXPECT_EQ(messages(), std::vector<std::string>{"Lap\n#2"});
}

TEST_F(Checkpoints, PassDistanceFromEitherGatePoint)
{
    // Node 4 lies on a straight running towards -x: its gate points are 30.0
    // above and below it, at (520, 770) and (520, 830).
    ASSERT_EQ(car->gate[0].x, fix(520));
    ASSERT_EQ(car->gate[0].y, fix(770));
    ASSERT_EQ(car->gate[1].x, fix(520));
    ASSERT_EQ(car->gate[1].y, fix(830));
    // The distance is |dx| + |dy| and has to be below 80.0 from one of the gates. At 40 and 40
    // from gate 0 the sum is exactly 80 and the car fails, though the straight line is only about
    // 56.6. The last case is 60 + 30 = 90 from both gates.
    struct Case {
        double x, y;
        bool passes;
    } cases[] = {
        {520 + 79.99, 770, true}, {520 + 80, 770, false},    // along the track from gate 0
        {520 - 40, 770 - 39.99, true}, {520 - 40, 770 - 40, false},  // |dx| + |dy|
        {520, 830 + 79.99, true}, {520, 830 + 80, false},    // beyond gate 1
        {520 + 60, 800, false},                              // between them, 90 from each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // A case that passes moves the target on to node 7, so the target is set back for each
        // one.
        car->set_target(node(4));
        put(c.x, c.y);
        car->position.z = fix(500);  // height is ignored
        car->check_checkpoint();
        EXPECT_EQ(car->current_checkpoint, c.passes ? node(7) : node(4));
    }
}

TEST_F(Checkpoints, ThreeLapsFinishTheRace)
{
    // With a record here the last message would be "Record\nTime!" in place of "Race\nOver!".
    best_race_time = 1;  // not to be beaten
    const int humans = humans_still_racing;
    lap_round();
    frame_counter += 100;
    lap_round();
    frame_counter += 100;
    lap_round();
    EXPECT_TRUE(car->finished);
    EXPECT_FALSE(car->racing);
    // The lap number still goes up at the finish, so 4 means that three laps are complete.
    EXPECT_EQ(car->lap, 4);
    EXPECT_EQ(car->current_checkpoint, nullptr);
    EXPECT_EQ(car->total_time, frame_counter - car->start_frame);
    EXPECT_EQ(car->finish_frame, frame_counter);
    // Each lap starts on the frame where the one before ended, so the three times add up to the
    // total with no gap. This holds because no carries or hogs are counted in this race.
    EXPECT_EQ(car->lap_times[0] + car->lap_times[1] + car->lap_times[2], car->total_time);
    EXPECT_EQ(humans_still_racing, humans - 1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Lap\n#2", "Final\n Lap!", "Race\nOver!"}));
    // Frozen from now on.
    const int t = car->race_time();
    frame_counter += 500;
    // On a running car these two changes would move the time by 500 - 70 = 430 frames.
    car->hogs_splatted++;
    EXPECT_EQ(car->race_time(), t);
    // The car still stands on the start line, but without a target the call counts no further lap.
    car->check_checkpoint();
    EXPECT_EQ(car->lap, 4);
}

TEST_F(Checkpoints, RecordTimes)
{
    struct Case {
        const char* what;
        bool human;
        int best_before;
        int time;
        bool record;
    } cases[] = {
        {"human beats it", true, 1000, 999, true},
        {"human equals it", true, 1000, 1000, false},
        {"computer beats it", false, 1000, 999, true},
        {"computer slower", false, 1000, 1001, false},
        {"no record yet", false, 2147483647, 50000, true},
    };
    // The cases overwrite the level's record, which outlives this test, so it is kept here and put
    // back at the end.
    const int level_time = current_level->best_time;
    const String level_player = current_level->best_player;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarNode* who = c.human ? (CarNode*)player1_car : first_computer_car(parked_cars);
        ASSERT_NE(who, nullptr);
        // The same car serves several cases, so it goes back to the grid before its lap, start
        // frame and target are set by hand.
        who->place_on_grid(0);
        current_level->best_time = 777;
        current_level->best_player = String("Somebody");
        best_race_time = c.best_before;
        clear_messages();
        // On lap 3, with the start line as target and the car standing on it, a single call
        // finishes the race.
        who->lap = 3;
        // Starts the race c.time frames ago: at frame 5000 a time of 999 gives a start at 4001,
        // and the total comes out as 999.
        who->start_frame = frame_counter - c.time;
        who->set_target(node(0));
        who->position.x = node(0)->x;
        who->position.y = node(0)->y;
        who->check_checkpoint();
        ASSERT_TRUE(who->finished);
        EXPECT_EQ(who->total_time, c.time);
        // A time has to be lower than the record: 999 beats 1000, but 1000 does not. The largest
        // int stands for no record, so 50000 beats it.
        EXPECT_EQ(best_race_time, c.record ? c.time : c.best_before);
        const std::vector<std::string> m = messages();
        if (c.record) {
            // The record message takes the place of "Race\nOver!"; the two do not appear together.
            EXPECT_EQ(m, std::vector<std::string>{"Record\nTime!"});
        } else if (c.human) {
            EXPECT_EQ(m, std::vector<std::string>{"Race\nOver!"});
        } else {
            // A computer car that sets no record finishes without a message.
            EXPECT_TRUE(m.empty());
        }
        // Only a computer car writes the level's record at once; a human's
        // name is asked for with the results.
        const bool written = c.record && !c.human;
        EXPECT_EQ(current_level->best_time, written ? c.time : 777);
        EXPECT_STREQ(current_level->best_player.chars(), written ? "Computer Player" : "Somebody");
    }
    current_level->best_time = level_time;
    current_level->best_player = level_player;
    released_race(1);
}

// The car is still racing, so its time is worked out from the counters on each call. With 700
// frames, 2 carries and 3 hogs it is 700 + 420 - 210 = 910. The result may fall below zero: 10
// frames and one hog give -60.
TEST_F(Checkpoints, RaceTimeAdds210PerCarryAndTakes70PerHog)
{
    struct Case {
        int frames, whoops, hogs, expected;
    } cases[] = {{0, 0, 0, 0}, {700, 0, 0, 700}, {700, 1, 0, 910}, {700, 0, 1, 630}, {700, 2, 3, 910}, {10, 0, 1, -60}};
    for (const Case& c : cases) {
        car->start_frame = frame_counter - c.frames;
        car->whoops_count = c.whoops;
        car->hogs_splatted = c.hogs;
        EXPECT_EQ(car->race_time(), c.expected) << c.frames << " " << c.whoops << " " << c.hogs;
    }
    car->whoops_count = car->hogs_splatted = 0;
}

// The rules apply in order: a car without a checkpoint leads, then the higher lap, then the later
// checkpoint, then the shorter distance. The first case shows the order, as a leads there in spite
// of its lower lap. Node 0 ranks last on the lap and so counts as furthest on, and b wins a tie.
TEST_F(Checkpoints, WhoLeads)
{
    CarNode* a = player1_car;
    CarNode* b = player2_car;
    b->place_on_grid(1);
    struct Case {
        const char* what;
        int lap_a, lap_b, cp_a, cp_b;
        double da, db;  // distance from the checkpoint along x
        bool a_leads;
    } cases[] = {
        {"a has no checkpoint", 1, 2, -1, 4, 0, 0, true},
        {"b has no checkpoint", 1, 2, 4, -1, 0, 0, true},
        {"higher lap", 1, 2, 0, 4, 0, 0, false},
        {"higher lap a", 3, 2, 4, 0, 0, 0, true},
        {"heading for the start beats the others of its lap", 2, 2, 0, 7, 0, 0, true},
        {"later checkpoint", 2, 2, 4, 7, 0, 0, false},
        {"same checkpoint, nearer", 2, 2, 7, 7, 10, 20, true},
        {"same checkpoint, further", 2, 2, 7, 7, 30, 20, false},
        {"tie goes to b", 2, 2, 7, 7, 20, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a->lap = c.lap_a;
        b->lap = c.lap_b;
        a->current_checkpoint = c.cp_a < 0 ? nullptr : node(c.cp_a);
        b->current_checkpoint = c.cp_b < 0 ? nullptr : node(c.cp_b);
        // The cars stand on opposite sides of node 7, so the comparison has to use the size of the
        // distance and not its sign.
        a->position.x = node(7)->x + fix(c.da);
        a->position.y = node(7)->y;
        b->position.x = node(7)->x - fix(c.db);
        b->position.y = node(7)->y;
        EXPECT_EQ(race_leader(a, b), c.a_leads ? a : b);
    }
}

TEST_F(Checkpoints, MarkerBlinksBesideTheOtherCars)
{
    // Player 1 is car 0: its marker sits 20.0 to one side of the node, and
    // shows while bit 4 of the frame count is set.
    TrackNode* cp = car->current_checkpoint;
    ASSERT_EQ(cp, node(4));
    const int g = ras_generation;
    // Cleared by hand, so that a zone found on afterwards can come from this marker alone.
    car->marker_ras.zone[g].on = false;
    // Frame 111 is 64 + 32 + 15 and has bit 4 clear; frame 112 is 64 + 32 + 16 and has it set. One
    // frame thus separates hidden from shown.
    frame_counter = 16 * 7 - 1;
    car->draw_checkpoint_marker();
    EXPECT_FALSE(car->marker_ras.zone[g].on);
    frame_counter = 16 * 7;
    car->draw_checkpoint_marker();
    ASSERT_TRUE(car->marker_ras.zone[g].on);
    // The tangent at node 4 runs towards -x: u = (-1, 0), so the centre is
    // (marker_x, marker_y + 20).
    const int cx = cp->marker_x.v >> 16, cy = (cp->marker_y + fix(20)).v >> 16;
    EXPECT_EQ(car->marker_ras.zone[g].min_x, cx - 5);
    EXPECT_EQ(car->marker_ras.zone[g].min_y, cy - 5);
    EXPECT_EQ(car->marker_ras.zone[g].max_x, cx + 5);
    EXPECT_EQ(getpixel(work_bitmap, cx, cy), car->colour);
    EXPECT_EQ(getpixel(work_bitmap, cx + 4, cy), 1);
    // Copies the background back over the 11 x 11 pixels of the marker, 5 on each side of the
    // centre, so that later tests find the work bitmap as it was.
    blit(background_bitmap, work_bitmap, cx - 5, cy - 5, cx - 5, cy - 5, 11, 11);
}

TEST_F(Checkpoints, ATrackWithOnlyTheStartAsCheckpointHasNone)
{
    // Three nodes with node 0 as the sole checkpoint: the search from the start comes round
    // without finding another one.
    OwnTrack t(3, {0});
    car->place_on_grid(0);
    EXPECT_EQ(car->current_checkpoint, nullptr);
    EXPECT_EQ(car->position.x, fix(world_w / 2));
    EXPECT_EQ(car->position.y, fix(world_h / 2));
    car->check_checkpoint();
    EXPECT_EQ(car->lap, 1);
    const int g = ras_generation;
    car->marker_ras.zone[g].on = false;
    // Bit 4 is set in 16, so the marker would be in its visible phase. It stays hidden because
    // there is no target.
    frame_counter = 16;
    car->draw_checkpoint_marker();
    EXPECT_FALSE(car->marker_ras.zone[g].on);
}

// The search forward from node 0 gives up at node 101, which becomes the target although it is no
// checkpoint. From there the start is 49 steps away, since 101 + 49 = 150 wraps to 0, and is found
// in the usual way.
TEST_F(Checkpoints, TheHundredAndFirstNodeStandsInForAFarCheckpoint)
{
    OwnTrack t(150, {0});
    car->set_target(t.at(0));
    car->next_checkpoint();
    EXPECT_EQ(car->current_checkpoint, t.at(101));
    car->next_checkpoint();
    EXPECT_EQ(car->current_checkpoint, t.at(0));
}

}  // namespace
