// Whole races of the computer cars on every shipped level.
#include <cmath>

#include "support/test_race_fixture.h"

namespace {

class RaceLaps : public RaceTest {};

// The length of the polygon through the track nodes: shorter than the
// road's spline, so three of them is less than any car drives in a race.
double chord_length(TrackList* t)
{
    double len = 0;
    for (TrackNode* n = t->begin(); n; n = n->next()) {
        TrackNode* m = n->cyclic_next();
        len += std::hypot(fixtof(m->x - n->x), fixtof(m->y - n->y));
    }
    return len;
}

TEST_F(RaceLaps, EveryComputerCarFinishesThreeLapsOnEveryShippedLevel)
{
    ASSERT_GE(shipped_level_count(), 6);
    for (int n = 0; n < shipped_level_count(); n++) {
        use_level(n);
        SCOPED_TRACE(current_level->name.chars());
        repeatable_race(10, 1);
        // Bound: three laps of the node polygon at an average of one world
        // unit a frame. Cruising, the computer cars cover 3 to 4 units a
        // frame (8 sub-steps of velocity / 4, at speeds about 2); the slowest
        // finisher seen on any shipped level averaged 1.6 along the polygon,
        // hills, bends, crashes and being put back included. A car that is
        // lost for good blows the bound by far.
        const int bound = (int)(3 * chord_length(tracks));
        const int start = frame_counter;
        int finished = 0;
        std::vector<CarNode*> cars = cars_of(racing_cars);
        ASSERT_EQ(cars.size(), 10u);
        while (frame_counter - start < bound && finished < 9) {
            race_frame();
            finished = 0;
            for (CarNode* c : cars)
                if (c->finished) finished++;
        }
        EXPECT_EQ(finished, 9) << "after " << frame_counter - start << " frames, bound " << bound;
        for (CarNode* c : cars) {
            if (c->is_human) {
                // Player 1 holds no key: it stays on the grid, lap 1.
                EXPECT_FALSE(c->finished);
                EXPECT_EQ(c->lap, 1);
                continue;
            }
            EXPECT_EQ(c->lap, 4) << "car " << c->car_number;
            EXPECT_EQ(c->current_checkpoint, nullptr);
            EXPECT_FALSE(c->racing);
            int laps = c->lap_times[0] + c->lap_times[1] + c->lap_times[2];
            EXPECT_GT(c->lap_times[2], 0);
            // The race time is the sum of the laps, less a second for each
            // hog run over before the finish (a finished car still hits hogs).
            EXPECT_LE(c->total_time, laps) << "car " << c->car_number;
            EXPECT_EQ((laps - c->total_time) % 70, 0) << "car " << c->car_number;
            EXPECT_LE(c->total_time, bound);
        }
        // The level's record now belongs to the computer.
        EXPECT_STREQ(current_level->best_player.chars(), "Computer Player");
        EXPECT_GT(current_level->best_time, 0);
        EXPECT_EQ(humans_still_racing, 1);
    }
}

}  // namespace
