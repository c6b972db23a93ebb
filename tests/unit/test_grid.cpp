// Putting cars on the starting grid or on a ground point, and the depth
// order in which the objects of a race are drawn.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "levels/track.h"
#include "support/car_world.h"
#include "support/child_process.h"

namespace {

// A closed track of nodes, made the current one; all checkpoints unless
// said otherwise.
class Track {
public:
    // Builds the list in the order of the points and makes it the global track. No points give an
    // empty list, not a null one.
    explicit Track(std::vector<std::pair<int, int>> points)
    {
        for (auto& p : points) {
            TrackNode* n = new TrackNode;
            n->x = fix(p.first);
            n->y = fix(p.second);
            n->append_to(&list);
        }
        tracks = &list;
    }
    // The body runs before the member list is destroyed, so the global never points at a list that
    // is gone.
    ~Track() { tracks = nullptr; }

    // Counts from 0 and does no range check, so i must be less than the number of points.
    TrackNode* node(int i)
    {
        TrackNode* n = list.begin();
        while (i-- > 0) n = n->next();
        return n;
    }

    TrackList list;
};

// The first node at (1000, 1000) with its neighbours on a line along +x:
// its tangent is (200, 0), so the first place is at (950, 1000).
std::vector<std::pair<int, int>> along_x() { return {{1000, 1000}, {1400, 1000}, {1400, 1600}, {600, 1600}, {600, 1000}}; }
// The same turned to run along +y.
std::vector<std::pair<int, int>> along_y() { return {{1000, 1000}, {1000, 1400}, {1600, 1400}, {1600, 600}, {1000, 600}}; }

// Makes its own level current, so a test can set the best time that place_on_grid reads.
struct GridWorld : CarWorld {
    LevelNode level;
    GridWorld() : CarWorld(2048, 1024)
    {
        current_level = &level;
        level.best_time = 0;
    }
};

TEST(Grid, PlacesStepBackFromTheFirstNodeAlongTheTrack)
{
    GridWorld world;
    struct {
        bool turned;
        int index;
        // Place 0 is 50 behind the node and each further place 60 behind that: index 9 gives 1000
        // - 50 - 540 = 410, and index 3 on the turned track 1000 - 50 - 180 = 770.
        double x, y;
    } cases[] = {{false, 0, 950, 1000}, {false, 1, 890, 1000}, {false, 9, 410, 1000},
                 {true, 0, 1000, 950},  {true, 3, 1000, 770}};
    for (const auto& c : cases) {
        Track track(c.turned ? along_y() : along_x());
        TestCar car;
        car.place_on_grid(c.index);
        EXPECT_EQ(car.position.x, fix(c.x)) << c.turned << " " << c.index;
        EXPECT_EQ(car.position.y, fix(c.y)) << c.turned << " " << c.index;
        EXPECT_EQ(car.position.z, fix(73));  // 50.0 above the ground
        // Facing along the track.
        const double hx = f(car.orientation.m[0][0]), hy = f(car.orientation.m[1][0]);
        EXPECT_GT(c.turned ? hy : hx, 0.9);
        // Turned only about the vertical axis: the car stands level.
        EXPECT_EQ(car.orientation.m[2][2], fix(1));
        // Heading for the first checkpoint after the start node, lap 1.
        EXPECT_EQ(car.current_checkpoint, track.node(1));
        EXPECT_EQ(car.lap, 1);
    }
}

TEST(Grid, TheConstructorTakesThePlaceOfTheCarNumber)
{
    GridWorld world;
    Track track(along_x());
    // The constructor places the car by this counter, so it is set before the car is made. Place 3
    // is at 1000 - 50 - 180 = 770.
    car_counter = 3;
    TestCar car;
    EXPECT_EQ(car.position.x, fix(770));
    EXPECT_EQ(car.position.y, fix(1000));
}

TEST(Grid, WithoutAUsableCheckpointTheCarsStartAtTheWorldsCentre)
{
    GridWorld world;
    {
        // No track at all: everyone on the same spot, facing +x.
        Track none({});
        // Two different places must give the same point, since without a track there is no
        // direction to spread along.
        for (int index : {0, 4}) {
            TestCar car;
            // Spoils the matrix first, so that the identity found below must have been set by the
            // placing.
            car.orientation.m[0][1] = fix(0.5);
            car.place_on_grid(index);
            EXPECT_EQ(car.position.x, fix(1024));
            // World y is halved on the screen, so a picture 1024 high covers 2048 of the world,
            // with its centre at 1024.
            EXPECT_EQ(car.position.y, fix(1024));
            EXPECT_EQ(car.current_checkpoint, nullptr);
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++) EXPECT_EQ(car.orientation.m[i][j], fix_identity_matrix.m[i][j]);
        }
    }
    {
        // Only the first node is a checkpoint: spread back from the centre
        // along the first node's direction.
        Track single(along_y());
        // The start node itself does not count as a checkpoint to head for, so switching off the
        // other four leaves none.
        for (int i = 1; i < 5; i++) single.node(i)->checkpoint = false;
        TestCar car;
        car.place_on_grid(2);
        EXPECT_EQ(car.current_checkpoint, nullptr);
        EXPECT_EQ(car.position.x, fix(1024));
        // Place 2 is two steps of 60 behind the centre; the extra 50 of the normal grid is not
        // applied here.
        EXPECT_EQ(car.position.y, fix(1024 - 120));
    }
}

TEST(Grid, AFirstNodeWithoutLengthDoesNotStopTheGame)
{
    GridWorld world;
    Track track(along_x());
    // Set after the track is built. With no length there is nothing to divide the tangent by, and
    // the place number has no effect.
    track.node(0)->length = fix(0);
    TestCar car;
    car.place_on_grid(2);
    // No direction: the car stays on the node, facing +x.
    EXPECT_EQ(car.position.x, fix(1000));
    EXPECT_EQ(car.position.y, fix(1000));
    EXPECT_EQ(car.orientation.m[0][0], fix(1));
}

TEST(Grid, PlacingRestartsTheRaceCountersAndTheMotion)
{
    GridWorld world;
    Track track(along_x());
    // A best time of 0 stands for no record and becomes INT_MAX in best_race_time, so that any
    // finished race beats it; a real time is taken over unchanged.
    for (int best : {0, 1234}) {
        world.level.best_time = best;
        TestCar car;
        // Gives the fields values a finished race might leave, so that a reset which misses one is
        // noticed.
        car.hogs_splatted = 3;
        car.whoops_count = 2;
        car.total_time = 99;
        car.finish_frame = 7;
        car.finished = true;
        car.racing = true;
        car.upside_down = true;
        car.lap_times[0] = car.lap_times[1] = car.lap_times[2] = 5;
        car.velocity = FixVector3(fix(1), fix(2), fix(3));
        car.angular_velocity = FixVector3(fix(1), fix(1), fix(1));
        for (Axle& a : car.axles)
            for (Wheel& w : a.wheels) w.skid_countdown = 15000;
        // The frame stamps checked below must all take this value, so it is set before the car is
        // placed.
        frame_counter = 777;
        car.place_on_grid(0);

        EXPECT_EQ(best_race_time, best ? best : INT_MAX);
        EXPECT_EQ(car.hogs_splatted + car.whoops_count + car.total_time + car.finish_frame, 0);
        EXPECT_FALSE(car.finished);
        EXPECT_FALSE(car.racing);
        EXPECT_FALSE(car.upside_down);
        EXPECT_EQ(car.lap_times[0] + car.lap_times[1] + car.lap_times[2], 0);
        EXPECT_EQ(car.start_frame, 777);
        EXPECT_EQ(car.lap_start_frame, 777);
        // Blinks from now; the position check starts afresh.
        EXPECT_EQ(car.reposition_frame, 777);
        EXPECT_EQ(car.last_input_frame, 777);
        EXPECT_EQ(car.last_upright_frame, 777);
        // The OR of the raw fixed-point values is 0 only if all three are exactly 0.
        EXPECT_EQ(car.velocity.x.v | car.velocity.y.v | car.velocity.z.v, 0);
        EXPECT_EQ(car.angular_velocity.x.v | car.angular_velocity.y.v | car.angular_velocity.z.v, 0);
        for (Axle& a : car.axles)
            for (Wheel& w : a.wheels) EXPECT_EQ(w.skid_countdown, 0);
        EXPECT_EQ(car.screen_pos.x, fix(950));
        // Height moves a point up the screen by the square root of 3 and the result is halved:
        // (1000 - 1.732 * 73) / 2 is about 436.8.
        EXPECT_EQ(car.screen_pos.y, (fix(1000) - fix_sqrt3 * fix(73)) / 2);
    }
}

TEST(Grid, SetPositionPutsTheBodyOnThePointAboveTheGround)
{
    CarWorld world;
    TestCar car;
    car.orientation = fix_identity_matrix;
    // Allegro's fixed-point angles divide the circle into 256, so 64 is a quarter turn.
    fix_matrix_rotate_z(car.orientation, fix(64));
    // Relief values are half units, so 100 is a height of 50.0. The body is put 50 above that, at
    // z = 100, and a corner 4 below the centre ends at 96.
    clear_to_color(relief_bitty, 100);  // ground at 50.0
    car.set_position(FixVector2(fix(200.5), fix(300.25)));
    EXPECT_EQ(car.position.x, fix(200.5));
    EXPECT_EQ(car.position.y, fix(300.25));
    EXPECT_EQ(car.position.z, fix(100));
    // The corners follow the turned body: corner 4 (12, -5, -4) turned a
    // quarter clockwise lies at (+5, +12) from the centre.
    EXPECT_NEAR(f(car.world_corners[4].x), 205.5, 0.01);
    EXPECT_NEAR(f(car.world_corners[4].y), 312.25, 0.01);
    EXPECT_NEAR(f(car.world_corners[4].z), 96.0, 0.01);
}

// A list object reduced to its sorting key; the empty draw methods are there only so that it can
// be instantiated.
struct Keyed : ObjectNode {
    int id;
    Keyed(int i, double d) : id(i) { depth = fix(d); }
    void draw_shadow() override {}
    void draw() override {}
};

std::vector<int> ids(ObjectList& list)
{
    std::vector<int> v;
    // The cast is valid because the lists given to this function hold nothing but Keyed objects.
    for (ObjectNode* o = list.begin(); o; o = o->next()) v.push_back(static_cast<Keyed*>(o)->id);
    return v;
}

TEST(DepthOrder, OnePassSinksEachObjectPastSmallerKeys)
{
    ObjectList list;
    // The keys are 5, 4, 3, 2, 1. The first pass carries object 0 past all the others; the second
    // carries object 1 as far as object 0 and stops there, as 4 is less than 5.
    for (int i = 0; i < 5; i++) (new Keyed(i, 5 - i))->append_to(&list);
    // Reverse order: each pass brings one more object to its place.
    sort_objects_by_depth(list);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3, 4, 0}));
    list.check();
    sort_objects_by_depth(list);
    EXPECT_EQ(ids(list), (std::vector<int>{2, 3, 4, 1, 0}));
    sort_objects_by_depth(list);
    sort_objects_by_depth(list);
    EXPECT_EQ(ids(list), (std::vector<int>{4, 3, 2, 1, 0}));
    // A pass over a sorted list changes nothing.
    sort_objects_by_depth(list);
    EXPECT_EQ(ids(list), (std::vector<int>{4, 3, 2, 1, 0}));
    list.check();
}

TEST(DepthOrder, EqualKeysKeepTheirOrderAndSmallKeysMoveOnlyWhenPassed)
{
    ObjectList list;
    const double keys[] = {2, 2, 1, 2, 0};
    // In the first pass 0 stops at 1, whose key is equal; 1 passes 2 and stops at 3; 3 passes 4.
    // The object with key 0 thus moves forward one place a pass and needs four to reach the front.
    for (int i = 0; i < 5; i++) (new Keyed(i, keys[i]))->append_to(&list);
    sort_objects_by_depth(list);
    EXPECT_EQ(ids(list), (std::vector<int>{0, 2, 1, 4, 3}));
    sort_objects_by_depth(list);
    EXPECT_EQ(ids(list), (std::vector<int>{2, 0, 4, 1, 3}));
    sort_objects_by_depth(list);
    EXPECT_EQ(ids(list), (std::vector<int>{2, 4, 0, 1, 3}));
    sort_objects_by_depth(list);
    EXPECT_EQ(ids(list), (std::vector<int>{4, 2, 0, 1, 3}));
    list.check();
}

TEST(DepthOrder, SwapWithNextKeepsTheListsEnds)
{
    ObjectList list;
    Keyed* a = new Keyed(0, 0);
    Keyed* b = new Keyed(1, 0);
    Keyed* c = new Keyed(2, 0);
    for (Keyed* k : {a, b, c}) k->append_to(&list);
    // Swapping the first object must also move the list's begin pointer, and the second swap, with
    // the last object, its end pointer.
    a->swap_with_next();
    EXPECT_EQ(ids(list), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(list.lptr_begin, b);
    a->swap_with_next();
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(list.lptr_end, a);
    a->swap_with_next();  // the last: nothing
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 0}));
    list.check();
}

TEST(DepthOrder, CarsSwapInTheirCarListIndependently)
{
    CarWorld world;
    CarList cars;
    ObjectList objects;
    TestCar* a = new TestCar;
    TestCar* b = new TestCar;
    for (TestCar* c : {a, b}) {
        c->append_to(&cars);
        // A car has separate links for the two lists. The qualified call picks the object list,
        // where the plain one goes to the car list.
        c->ObjectNode::append_to(&objects);
    }
    a->swap_with_next();
    EXPECT_EQ(cars.begin(), b);
    EXPECT_EQ(cars.lptr_end, a);
    // Had the two lists shared links, the swap would have changed the drawing order too.
    EXPECT_EQ(objects.begin(), a);
    cars.check();
    objects.check();
}

TEST(DepthOrder, AListThatNeverSettlesIsABrokenInvariant)
{
    // The broken invariant ends the process, so it happens in a child.
    ChildResult r = run_in_child([] {
        ObjectList list;
        // A pass takes at least one step per object.
        for (int i = 0; i < 1000; i++) (new Keyed(i, i))->append_to(&list);
        sort_objects_by_depth(list);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("++sanity_check < 1000"), std::string::npos) << r.out;
}

}  // namespace
