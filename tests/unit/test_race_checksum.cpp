// The race as it stands, bit for bit: a seeded ten-car race on Grand Tour,
// player 1 driven by the autopilot so that the view scrolls, run for 4000
// frames; checksums of every car's and hog's state and of the view after
// each frame, and of the level picture, the work bitmap and the whole
// screen every 500 frames. Faster code must give the same numbers.
#include <cinttypes>
#include <cstdio>

#include "game/dirty_rect.h"
#include "game/view.h"
#include "race_stats.h"
#include "support/autopilot.h"
#include "support/child_process.h"
#include "support/test_race_fixture.h"

namespace {

// FNV-1a over 32-bit words.
class Checksum {
public:
    void add(uint32_t v)
    {
        h ^= v;
        h *= 0x100000001b3ull;
    }
    void add(fix f) { add((uint32_t)f.v); }
    void add(const FixVector3& v)
    {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add_rows(BITMAP* b, int x, int y, int w, int h)
    {
        for (int j = y; j < y + h; j++) {
            const unsigned char* row = b->line[j] + x;
            for (int i = 0; i + 4 <= w; i += 4)
                add((uint32_t)row[i] | (uint32_t)row[i + 1] << 8 | (uint32_t)row[i + 2] << 16 | (uint32_t)row[i + 3] << 24);
            for (int i = w & ~3; i < w; i++) add(row[i]);
        }
    }
    void add_bitmap(BITMAP* b) { add_rows(b, 0, 0, b->w, b->h); }
    uint64_t value() const { return h; }

private:
    uint64_t h = 0xcbf29ce484222325ull;
};

void add_car(Checksum& c, const CarNode& car)
{
    c.add(car.position);
    c.add(car.velocity);
    c.add(car.angular_velocity);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) c.add(car.orientation.m[i][j]);
    c.add(car.speed);
    for (const Axle& a : car.axles) {
        c.add(a.spin);
        c.add(a.turn_angle);
        c.add(a.steer_angle);
        for (const Wheel& w : a.wheels) {
            c.add(w.contact_world);
            c.add(w.spring_length);
            c.add(w.spring_rate);
            c.add((uint32_t)w.on_ground);
            c.add((uint32_t)w.skid_countdown);
        }
    }
    c.add((uint32_t)car.lap);
    c.add((uint32_t)car.finished);
    c.add((uint32_t)car.total_time);
    c.add((uint32_t)car.reposition_frame);
    c.add((uint32_t)car.hogs_splatted);
    c.add((uint32_t)car.image.image_number);
    c.add((uint32_t)car.image.h_flipped << 8 | car.image.v_flipped);
}

struct RaceSums {
    uint64_t states, view, background, work, screen;
    int laps, views_moved;
};

// The cars and hogs made again as the game makes them at its start, so that
// their numbers (and with them the cars' colours) are the game's whatever
// this program made before.
void fresh_race_objects()
{
    while (CarNode* c = racing_cars.begin()) delete c;
    while (CarNode* c = parked_cars.begin()) delete c;
    while (HogNode* h = hogs.begin()) delete h;
    player1_car = player2_car = nullptr;
    car_counter = 0;
    create_race_objects();
}

class RaceChecksum : public RaceTest {
protected:
    static RaceSums run_race();
};

RaceSums RaceChecksum::run_race()
{
    restart_position_check_turns();
    repeatable_race(10, 1);

    // Pictures and dirty rectangles as after a fresh start of the level.
    for (Ras* r = ras_list; r; r = r->next) r->zone[0].on = r->zone[1].on = false;
    ras_generation = 0;
    blit(background_bitmap, work_bitmap, 0, 0, 0, 0, background_bitmap->w, background_bitmap->h);
    blit(background_bitmap, screen, 0, 0, 0, 0, background_bitmap->w, background_bitmap->h);
    ScreenScoll::set_position(fix(0), fix(0));

    Autopilot pilot;
    pilot.restart();
    Checksum states, view, pictures[3];
    int views_moved = 0, last_x = view_x, last_y = view_y;
    for (int f = 1; f <= 4000; f++) {
        pilot.drive();
        race_frame();
        for (CarNode* c = racing_cars.begin(); c; c = c->next()) add_car(states, *c);
        for (HogNode* h = hogs.begin(); h; h = h->next()) {
            states.add(h->point);
            states.add(h->heading);
            states.add((uint32_t)h->splat_counter);
        }
        view.add((uint32_t)view_x);
        view.add((uint32_t)view_y);
        view.add_rows(screen, view_x, view_y, SCREEN_W, SCREEN_H);
        views_moved += view_x != last_x || view_y != last_y;
        last_x = view_x;
        last_y = view_y;
        if (f % 500 == 0) {
            pictures[0].add_bitmap(background_bitmap);
            pictures[1].add_bitmap(work_bitmap);
            pictures[2].add_bitmap(screen);
        }
    }
    Autopilot::release();
    return RaceSums{states.value(), view.value(), pictures[0].value(), pictures[1].value(), pictures[2].value(),
                    player1_car->lap, views_moved};
}

TEST_F(RaceChecksum, Seeded4000FrameTenCarRaceOnGrandTourKeepsItsCarStatesViewAndPictures)
{
    use_level(4);
    ASSERT_STREQ(current_level->name.chars(), "Grand Tour");
    const ChildResult child = run_in_child([] {
        fresh_race_objects();
        const RaceSums s = run_race();
        std::printf("sums %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %d %d\n",
                    s.states, s.view, s.background, s.work, s.screen, s.laps, s.views_moved);
    });
    ASSERT_TRUE(child.exited && child.exit_code == 0) << child.out;
    RaceSums got{};
    const size_t at = child.out.rfind("sums ");
    ASSERT_NE(at, std::string::npos) << child.out;
    ASSERT_EQ(std::sscanf(child.out.c_str() + at, "sums %" SCNx64 " %" SCNx64 " %" SCNx64 " %" SCNx64 " %" SCNx64 " %d %d",
                          &got.states, &got.view, &got.background, &got.work, &got.screen, &got.laps,
                          &got.views_moved),
              7)
        << child.out;

    // Player 1 got round and the view followed it.
    EXPECT_GT(got.laps, 1);
    EXPECT_GT(got.views_moved, 1000);

    // The race as it stands: any change to it changes these numbers.
    EXPECT_EQ(got.states, 0x7a78756722ee9473u) << "car and hog states";
    EXPECT_EQ(got.view, 0x3e5c47c9b0452ecdu) << "the view on the screen";
    EXPECT_EQ(got.background, 0x2ffe96228a2fbffbu) << "the level picture";
    EXPECT_EQ(got.work, 0xf2c5c16d3dd1ce8fu) << "the work bitmap";
    EXPECT_EQ(got.screen, 0xc817c443c125fcd3u) << "the whole screen";
}

}  // namespace
