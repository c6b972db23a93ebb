// Headless race statistics: ten computer cars race a level with the real
// race loop, and what happened to each car is counted. Race `seed` seeds the
// random generator with the seed and moves every car's grid place by less
// than 1/256 of a unit, so races of different seeds differ from the first
// frames on; the same seed on the same level is the same race, whatever ran
// before it.
#ifndef KESTRIX_TOOLS_RACE_STATS_H
#define KESTRIX_TOOLS_RACE_STATS_H

#include <string>
#include <vector>

// No progress along the track for this long (20 s) and a car is stuck for good.
constexpr int stuck_frames = 20 * 70;
// A race ends when every car has finished or is stuck, or after this.
constexpr int race_frame_limit = 20 * 60 * 70;

struct RaceEvent {
    int frame;  // since the cars were released
    double x, y;
};

struct CarResult {
    int car_number = 0;
    bool finished = false;
    int time = 0;  // race time at the finish, frames
    bool stuck = false;
    RaceEvent stuck_at{};
    std::vector<RaceEvent> flips;      // turned over: up axis below the ground plane
    std::vector<RaceEvent> put_backs;  // set back on its wheels by the position check
};

struct RaceResult {
    unsigned seed = 0;
    int frames = 0;
    std::vector<CarResult> cars;

    int finished() const;
    int stuck() const;
    int flips() const;
    int put_backs() const;
    // Race times of the first and the last finisher, frames; 0 when none.
    int winner_time() const;
    int last_time() const;
};

// Frames with no car in the race bring the race loop's turn of the position
// check back to its start, so a race does not depend on the one before; the
// frame counter is 1000 afterwards.
void restart_position_check_turns();

// One race of `cars` computer cars on the level that is built (build_level
// has run); player 1 stands out of the race. The cars, hogs and race objects
// must exist (create_race_objects).
RaceResult run_stats_race(unsigned seed, int cars = 10);

struct LevelStats {
    std::string name;
    int width = 0, height = 0;
    int races = 0, cars = 0;
    double median_winner = 0, median_last = 0;  // seconds
    double flips = 0, put_backs = 0;            // per race
    int finished = 0;                           // cars, over all races
    int stuck = 0;                              // cars, over all races
    int races_with_stuck = 0;
};

LevelStats summarise(const std::string& name, int width, int height, const std::vector<RaceResult>& races);

// The table's heading and one row per level, as text.
std::string stats_heading();
std::string stats_row(const LevelStats& s);

#endif
