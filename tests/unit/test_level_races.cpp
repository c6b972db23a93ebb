// A few ten-car races with fixed seeds on every shipped level, run as the
// race statistics run them: none of the computer cars is stuck for good and
// every one of them finishes.
#include "race_stats.h"
#include "support/test_race_fixture.h"

namespace {

class LevelRaces : public RaceTest, public testing::WithParamInterface<int> {};

TEST_P(LevelRaces, EveryCarFinishesAndNoneIsStuck)
{
    use_level(GetParam());
    SCOPED_TRACE(current_level->name.chars());
    for (unsigned seed : {1u, 2u, 3u}) {
        const RaceResult r = run_stats_race(seed);
        ASSERT_EQ(r.cars.size(), 10u);
        EXPECT_EQ(r.stuck(), 0) << "race " << seed;
        EXPECT_EQ(r.finished(), 10) << "race " << seed << " after " << r.frames << " frames";
        // Three laps take time: no finish without a race time.
        for (const CarResult& c : r.cars) {
            if (c.finished) {
                EXPECT_GT(c.time, 0) << "race " << seed << " car " << c.car_number;
            }
        }
    }
    // The next race of the game finds player 1 back on the grid.
    xx_new_One_Player_Game();
    EXPECT_EQ(racing_cars.lptr_end, player1_car);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelRaces, testing::Range(0, shipped_level_count()));

}  // namespace
