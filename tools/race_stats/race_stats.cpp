/*
 * Runs one race of computer cars to its end while watching each car frame by frame, and turns the
 * results of many races into one table row. run_stats_race first brings the shared race state to a
 * fixed point, then seeds, fills the grid, and steps race_frame, comparing each car's state with
 * what its Watch remembers. The RaceResults go to summarise, whose LevelStats stats_row prints
 * under stats_heading. The race lives in globals such as racing_cars and frame_counter, so two
 * races cannot overlap in one process.
 */
#include "race_stats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/car.h"
#include "game/car_maths.h"
#include "game/messages.h"
#include "game/race.h"
#include "gui/prefs.h"
#include "levels/track.h"

namespace {

const fix upright_again = fix::raw(19661);  // 0.3: a turned-over car counts again once this upright
const fix progress_step = fix(1);           // closer to the steering node by this is progress
const int start_frame_count = 1000;

// Holds what must be remembered about one car between frames. Only result outlives the race; the
// other fields are for detecting changes.
struct Watch {
    CarNode* car;
    CarResult result;
    bool upright = true;
    int seen_reposition = 0;
    const TrackNode* node = nullptr;
    const TrackNode* checkpoint = nullptr;
    int lap = 0;
    fix best = fix(0);
    int last_progress = 0;
    RaceEvent before{};  // where the car was before the frame
};

// The cast is unchecked, so the car must be an AiCarNode. The result can still be null when the
// car has no checkpoint either, and callers test for that.
const TrackNode* steering_of(CarNode* c)
{
    const TrackNode* n = static_cast<AiCarNode*>(c)->steering_node;
    return n ? n : c->current_checkpoint;
}

// Sums the two axis distances instead of taking the straight line: 3 across and 4 up gives 7, not
// 5. That is enough here, since values are only compared for the same node.
fix distance_to(const CarNode* c, const TrackNode* n)
{
    return abs_fix(n->x - c->position.x) + abs_fix(n->y - c->position.y);
}

RaceEvent event(const CarNode* c, int frame) { return RaceEvent{frame, fixtof(c->position.x), fixtof(c->position.y)}; }

// A car sits in two lists at once, one for its race status and one for its object status, so both
// are changed together. The race gets fewer cars than asked for when no parked computer car is
// left.
void take_player1_out_and_fill(int cars)
{
    player1_car->insert_at_begin(&parked_cars);
    player1_car->insert_at_begin(&idle_objects);
    while (racing_cars.size() < cars) {
        CarNode* c = first_computer_car(parked_cars);
        if (!c) break;
        c->insert_at_end(&racing_cars);
        c->insert_at_end(&active_objects);
    }
}

}  // namespace

void restart_position_check_turns()
{
    // Ends only because inserting a car elsewhere takes it out of racing_cars.
    while (CarNode* c = racing_cars.begin()) {
        c->insert_at_begin(&parked_cars);
        c->insert_at_begin(&idle_objects);
    }
    humans_still_racing = 1;
    race_over = false;
    frame_counter = start_frame_count - 4;
    for (int i = 0; i < 4; i++) race_frame();
}

int RaceResult::finished() const
{
    return (int)std::count_if(cars.begin(), cars.end(), [](const CarResult& c) { return c.finished; });
}

int RaceResult::stuck() const
{
    return (int)std::count_if(cars.begin(), cars.end(), [](const CarResult& c) { return c.stuck; });
}

int RaceResult::flips() const
{
    int n = 0;
    for (const CarResult& c : cars) n += (int)c.flips.size();
    return n;
}

int RaceResult::put_backs() const
{
    int n = 0;
    for (const CarResult& c : cars) n += (int)c.put_backs.size();
    return n;
}

int RaceResult::winner_time() const
{
    int t = 0;
    for (const CarResult& c : cars)
        if (c.finished && (t == 0 || c.time < t)) t = c.time;
    return t;
}

int RaceResult::last_time() const
{
    int t = 0;
    for (const CarResult& c : cars)
        if (c.finished && c.time > t) t = c.time;
    return t;
}

RaceResult run_stats_race(unsigned seed, int cars)
{
    restart_position_check_turns();

    // Seeded after the idle frames above, so random numbers drawn there cannot shift this race's
    // sequence.
    std::srand(seed);
    // The setting is borrowed for the set-up call and put back, so the caller's value survives.
    const int kept_cars = perm_number_of_cars;
    perm_number_of_cars = cars;
    xx_new_One_Player_Game();
    perm_number_of_cars = kept_cars;
    take_player1_out_and_fill(cars);

    // Every car as new, on its grid place moved by less than 1/256 of a
    // unit: 0 to 180 raw units in x and in y, 181 * sqrt(2) < 256.
    std::vector<Watch> watched;
    int index = 0;
    for (CarNode* c = racing_cars.begin(); c; c = c->next()) {
        set_up_car_body(*c);
        c->engine_rev = fix(0);
        c->place_on_grid(index++);
        c->position.x += fix::raw(std::rand() % 181);
        c->position.y += fix::raw(std::rand() % 181);
        Watch w;
        w.car = c;
        w.result.car_number = c->car_number;
        watched.push_back(w);
    }
    clear_messages();
    start_race();
    const int start = frame_counter;
    for (Watch& w : watched) {
        // Taken as the baseline, so a value left from before the start is not counted as a
        // put-back.
        w.seen_reposition = w.car->reposition_frame;
        w.last_progress = start;
    }

    RaceResult race;
    race.seed = seed;
    int done = 0;
    while (done < (int)watched.size() && frame_counter - start < race_frame_limit) {
        for (Watch& w : watched) w.before = event(w.car, frame_counter - start);
        race_frame();
        const int now = frame_counter - start;
        done = 0;
        for (Watch& w : watched) {
            CarNode* c = w.car;
            CarResult& r = w.result;
            // The first outcome stands: a car already counted as stuck stays so even if it
            // finishes later, which keeps the two totals from sharing a car.
            if (c->finished && !r.finished && !r.stuck) {
                r.finished = true;
                r.time = c->total_time;
            }
            if (c->reposition_frame != w.seen_reposition) {
                w.seen_reposition = c->reposition_frame;
                // Where it was lost, not where it was put.
                if (!r.finished && !r.stuck) r.put_backs.push_back(w.before);
            }
            const fix up = c->orientation.m[2][2];
            // Two thresholds keep a rocking car from counting repeatedly. With up going 0.1, -0.1,
            // 0.2, -0.1, 0.4, one flip is recorded, and only the 0.4 arms the next.
            if (w.upright && up < fix(0)) {
                w.upright = false;
                if (!r.finished && !r.stuck) r.flips.push_back(event(c, now));
            } else if (!w.upright && up > upright_again) {
                w.upright = true;
            }
            // done is recounted from zero each frame, so settled cars must be added again here.
            // Leaving now also keeps a finished car from being marked stuck.
            if (r.finished || r.stuck) {
                done++;
                continue;
            }
            const TrackNode* n = steering_of(c);
            // A new target makes the old best distance meaningless, so it is measured afresh, and
            // the change itself counts as progress.
            if (n != w.node || c->current_checkpoint != w.checkpoint || c->lap != w.lap) {
                w.node = n;
                w.checkpoint = c->current_checkpoint;
                w.lap = c->lap;
                w.best = n ? distance_to(c, n) : fix(0);
                w.last_progress = frame_counter;
            } else if (n && distance_to(c, n) < w.best - progress_step) {
                // best moves only after a gain of more than one unit, so slow creeping adds up:
                // from 10, a distance of 9.2 changes nothing, but 8.9 becomes the new best and
                // restarts the clock.
                w.best = distance_to(c, n);
                w.last_progress = frame_counter;
            }
            if (frame_counter - w.last_progress > stuck_frames) {
                r.stuck = true;
                r.stuck_at = event(c, now);
                done++;
            }
        }
    }
    race.frames = frame_counter - start;
    for (Watch& w : watched) race.cars.push_back(w.result);
    return race;
}

namespace {

// Takes a copy because it sorts. An even count averages the middle pair: 4200 and 4340 frames give
// 4270, or 61 seconds at 70 frames per second. An empty list gives 0.
double median_seconds(std::vector<int> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    const double frames = v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2.0;
    return frames / 70.0;
}

}  // namespace

LevelStats summarise(const std::string& name, int width, int height, const std::vector<RaceResult>& races)
{
    LevelStats s;
    s.name = name;
    s.width = width;
    s.height = height;
    s.races = (int)races.size();
    std::vector<int> winners, lasts;
    int flips = 0, put_backs = 0;
    for (const RaceResult& r : races) {
        s.cars += (int)r.cars.size();
        s.finished += r.finished();
        s.stuck += r.stuck();
        s.races_with_stuck += r.stuck() > 0;
        flips += r.flips();
        put_backs += r.put_backs();
        // Races without a finisher are left out of both medians, since their time of 0 would pull
        // them down. They still count in the per-race averages of flips and put-backs.
        if (r.finished() > 0) {
            winners.push_back(r.winner_time());
            lasts.push_back(r.last_time());
        }
    }
    s.median_winner = median_seconds(winners);
    s.median_last = median_seconds(lasts);
    if (s.races > 0) {
        s.flips = (double)flips / s.races;
        s.put_backs = (double)put_backs / s.races;
    }
    return s;
}

std::string stats_heading()
{
    char line[256];
    // The column widths must match those in stats_row, and each dash run below is two longer than
    // its column to cover the spaces beside it.
    std::snprintf(line, sizeof line, "| %-16s | %-9s | %5s | %8s | %8s | %6s | %9s | %-15s | %-17s |\n", "level", "size",
                  "races", "winner s", "last s", "flips", "put-backs", "cars finished", "stuck for good");
    std::string s = line;
    s += "|------------------|-----------|-------|----------|----------|--------|-----------|-----------------|"
         "-------------------|\n";
    return s;
}

std::string stats_row(const LevelStats& s)
{
    char size[24], finished[32], stuck[48], line[256];
    // Joined values are built first so that each can be padded as a single column.
    std::snprintf(size, sizeof size, "%dx%d", s.width, s.height);
    std::snprintf(finished, sizeof finished, "%d of %d", s.finished, s.cars);
    std::snprintf(stuck, sizeof stuck, "%d cars, %d races", s.stuck, s.races_with_stuck);
    std::snprintf(line, sizeof line, "| %-16s | %-9s | %5d | %8.1f | %8.1f | %6.2f | %9.2f | %-15s | %-17s |\n",
                  s.name.c_str(), size, s.races, s.median_winner, s.median_last, s.flips, s.put_backs, finished,
                  stuck);
    return line;
}
