// The race loop: grid order, the release of the cars, the end of a race, the
// object lists and the keys of a frame.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include <signal.h>
#include <unistd.h>

#include "game/palette.h"
#include "game/placings.h"
#include "support/child_process.h"
#include "support/menu_key_script.h"
#include "support/scratch_dir.h"
#include "support/test_race_fixture.h"

namespace {

class RaceLoop : public RaceTest {
protected:
    static void SetUpTestSuite()
    {
        RaceTest::SetUpTestSuite();
        make_global_menus();
    }
    // A race ended by a test may set a record on a shipped level.
    void SetUp() override
    {
        RaceTest::SetUp();
        level = current_level;
        best_time = level->best_time;
        best_player = level->best_player;
    }
    void TearDown() override
    {
        level->best_time = best_time;
        level->best_player = best_player;
        last_player_name = String("");
    }
    LevelNode* level = nullptr;
    int best_time = 0;
    String best_player;
};

bool in_list(const ObjectList& l, const ObjectNode* o)
{
    for (ObjectNode* n = l.begin(); n; n = n->next())
        if (n == o) return true;
    return false;
}

// Holds a key from another thread after a pause, the way the keyboard
// handler changes the key table while the game busy-waits.
class KeyScript {
public:
    struct Step {
        int ms;
        int scancode;
        bool down;
    };
    explicit KeyScript(std::vector<Step> steps)
        : t([steps] {
              for (const Step& s : steps) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(s.ms));
                  hold_key(s.scancode, s.down);
              }
          })
    {
    }
    ~KeyScript() { t.join(); }

private:
    std::thread t;
};

TEST_F(RaceLoop, GridOrderForOneAndTwoPlayers)
{
    struct Case {
        bool two_players;
        int cars;
        int computer_cars;
    } cases[] = {
        {false, 1, 0}, {false, 2, 1}, {false, 10, 9}, {true, 1, 0}, {true, 2, 0}, {true, 10, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.two_players ? "two players, " : "one player, ") << c.cars << " cars");
        perm_number_of_cars = c.cars;
        if (c.two_players)
            xx_new_Two_Player_Game();
        else
            xx_new_One_Player_Game();
        std::vector<CarNode*> grid = cars_of(racing_cars);
        const int humans = c.two_players ? 2 : 1;
        ASSERT_EQ((int)grid.size(), c.computer_cars + humans);
        for (int i = 0; i < c.computer_cars; i++) EXPECT_FALSE(grid[i]->is_human) << i;
        if (c.two_players) {
            EXPECT_EQ(grid[grid.size() - 2], player2_car);
        }
        EXPECT_EQ(grid.back(), player1_car);
        EXPECT_EQ(humans_still_racing, humans);
        EXPECT_EQ(two_player_mode, c.two_players);
        EXPECT_FALSE(race_over);

        // Racing cars are drawn, the others are not; every car is in one
        // list of each kind.
        EXPECT_EQ(racing_cars.size() + parked_cars.size(), 22);
        EXPECT_EQ(active_objects.size(), racing_cars.size() + 5);
        EXPECT_EQ(idle_objects.size(), parked_cars.size());
        for (CarNode* car : grid) EXPECT_TRUE(in_list(active_objects, car));
        for (CarNode* car : cars_of(parked_cars)) EXPECT_TRUE(in_list(idle_objects, car));

        // Place i stands 60.0 further back along the start direction.
        TrackNode* first = tracks->begin();
        FixVector2 t = track_node_tangent(first);
        double len = std::hypot(fixtof(t.x), fixtof(t.y));
        for (size_t i = 0; i < grid.size(); i++) {
            double back = ((fixtof(grid[0]->position.x) - fixtof(grid[i]->position.x)) * fixtof(t.x) +
                           (fixtof(grid[0]->position.y) - fixtof(grid[i]->position.y)) * fixtof(t.y)) /
                          len;
            EXPECT_NEAR(back, 60.0 * i, 0.01) << "place " << i;
            EXPECT_FALSE(grid[i]->racing);
            EXPECT_EQ(grid[i]->lap, 1);
        }
    }
}

TEST_F(RaceLoop, ComputerCarsComeBackInTheReverseOrderOfTheLastGrid)
{
    perm_number_of_cars = 4;
    xx_new_One_Player_Game();
    std::vector<CarNode*> first = cars_of(racing_cars);
    xx_new_One_Player_Game();
    std::vector<CarNode*> second = cars_of(racing_cars);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0], first[2]);
    EXPECT_EQ(second[1], first[1]);
    EXPECT_EQ(second[2], first[0]);
    EXPECT_EQ(second[3], player1_car);
}

TEST_F(RaceLoop, CarsAreReleasedOnTheFiftiethFrameOfGo)
{
    perm_number_of_cars = 3;
    xx_new_One_Player_Game();
    const int set_up_frame = frame_counter;
    // "New One Player Game" is taken on the first frame and shown for 200,
    // then "GO!" is shown; its callback fires on its 51st frame.
    frames(251);
    for (CarNode* c : cars_of(racing_cars)) EXPECT_FALSE(c->racing);
    race_frame();
    for (CarNode* c : cars_of(racing_cars)) {
        EXPECT_TRUE(c->racing);
        EXPECT_EQ(c->start_frame, set_up_frame + 252);
        EXPECT_EQ(c->lap_start_frame, set_up_frame + 252);
    }
    // Parked cars get the flag as well.
    for (CarNode* c : cars_of(parked_cars)) EXPECT_TRUE(c->racing);
}

TEST_F(RaceLoop, TheGameStartsWithTheTitlesAndAOnePlayerRace)
{
    // In a child: the game makes its own cars and hogs.
    ChildResult r = run_in_child([] {
        use_sound = false;
        perm_number_of_cars = 3;
        time_shift = 5;
        const int cars_before = racing_cars.size() + parked_cars.size(), hogs_before = hogs.size();
        start_game();
        std::vector<std::string> queued;
        for (Internal_Message* m = message_queue; m; m = m->next) queued.insert(queued.begin(), m->text.chars());
        std::printf("messages:");
        for (const std::string& t : queued) std::printf(" [%s]", t.c_str());
        std::printf("\nracing %d, new cars %d, new hogs %d, drawn %d\n", racing_cars.size(),
                    racing_cars.size() + parked_cars.size() - cars_before, hogs.size() - hogs_before,
                    active_objects.size() - hogs.size());
        std::printf("last is player 1 %d, two players %d, time_shift %d, frame %d\n",
                    racing_cars.lptr_end == player1_car, two_player_mode, time_shift, frame_counter);
        // The cars start on the second title's 51st frame.
        for (int i = 0; i < 201 + 1 + 50; i++) race_frame();
        std::printf("racing %d\n", player1_car->racing);
    });
    ASSERT_TRUE(r.exited) << r.out;
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("messages: [K e s t r i x   I I] [by Tobin Marsh]\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("racing 3, new cars 22, new hogs 5, drawn 3\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("last is player 1 1, two players 0, time_shift 2, frame 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("racing 1\n"), std::string::npos) << r.out;
}

TEST_F(RaceLoop, OneCarRacesPlayerOneAlone)
{
    released_race(1);
    ASSERT_EQ(cars_of(racing_cars), std::vector<CarNode*>{player1_car});
    FixVector3 start = player1_car->position;
    hold_key(key_1_forwards_a);
    frames(100);
    release_all_keys();
    EXPECT_GT(std::hypot(fixtof(player1_car->position.x - start.x), fixtof(player1_car->position.y - start.y)), 50.0);
    EXPECT_EQ(active_objects.size(), 6);
}

void paused_frame(std::vector<KeyScript::Step> steps)
{
    // A frame with every key up first, so that P counts as a new press.
    release_all_keys();
    race_frame();
    hold_key(KEY_P);
    {
        KeyScript keys(std::move(steps));
        race_frame();
    }
    release_all_keys();
}

TEST_F(RaceLoop, PauseWithSSavesTheScreenUnderTheFirstFreeNumber)
{
    released_race(1);
    ScratchDir dir("kestrix-race");
    for (const char* n : {"pic001.pcx", "pic002.pcx"}) std::fclose(std::fopen(n, "wb"));
    paused_frame({{20, KEY_P, false}, {20, KEY_S, true}});
    EXPECT_TRUE(plat_file_exists("pic003.pcx"));
    EXPECT_FALSE(plat_file_exists("pic004.pcx"));
    bool said = false;
    for (Internal_Message* m = message_queue; m; m = m->next)
        if (std::string(m->text.chars()) == "Dumped graphic to 'pic003.pcx'") said = true;
    EXPECT_TRUE(said);
}

TEST_F(RaceLoop, AQuitRequestEndsThePauseThroughTheExitHooks)
{
    released_race(1);
    ChildResult r = run_in_child([] {
        alarm(10);  // a pause that ignores the request must not hang the tests
        std::atexit([] { std::printf("exit hooks ran\n"); });
        plat_watch_quit_requests();
        plat_set_quit_action([] { std::exit(0); });
        release_all_keys();
        race_frame();
        hold_key(KEY_P);
        // P comes up and the pause waits for a key; a termination signal
        // comes instead.
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            hold_key(KEY_P, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            kill(getpid(), SIGTERM);
        }).detach();
        race_frame();
        std::printf("still running\n");
        std::_Exit(3);
    });
    ASSERT_TRUE(r.exited) << r.out;
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "exit hooks ran\n");
}

TEST_F(RaceLoop, PauseEndedByEscapeOrPTakesNoPicture)
{
    released_race(1);
    ScratchDir dir("kestrix-race");
    // S held with Escape, then with P: both win over S.
    paused_frame({{20, KEY_P, false}, {20, KEY_S, true}, {0, KEY_ESC, true}});
    paused_frame({{20, KEY_P, false}, {20, KEY_S, true}, {0, KEY_P, true}});
    EXPECT_FALSE(plat_file_exists("pic001.pcx"));
}

TEST_F(RaceLoop, TimeShiftSetsTheSubStepsAndOnlyAOnePlayerGameRestoresIt)
{
    released_race(1);
    // P pauses; 0 chooses two sub-steps a frame; P ends the pause.
    paused_frame({{20, KEY_P, false}, {20, KEY_0, true}, {20, KEY_0, false}, {20, KEY_P, true}});
    EXPECT_EQ(time_shift, 0);
    xx_new_Two_Player_Game();
    EXPECT_EQ(time_shift, 0);
    xx_new_One_Player_Game();
    EXPECT_EQ(time_shift, 2);
}

TEST_F(RaceLoop, EscapeOpensTheMainMenuWhoseQuitRowLeavesThroughTheExitHooksWithCodeZero)
{
    released_race(1);
    ChildResult r = run_in_child([] {
        std::atexit([] { std::printf("exit hooks ran\n"); });
        hold_key(KEY_ESC);
        // The race is suspended and waits for Escape to come up.
        std::thread up([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            hold_key(KEY_ESC, false);
        });
        up.detach();
        // End: the last row, "Quit to Dos".
        MenuKeyScript script{stroke(KEY_END), enter_stroke};
        race_frame();
        std::printf("still running\n");
        std::_Exit(3);
    });
    ASSERT_TRUE(r.exited) << r.out;
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("exit hooks ran\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("still running"), std::string::npos) << r.out;
}

TEST_F(RaceLoop, EscapeInTheMainMenuGoesBackToTheRace)
{
    released_race(3);
    player1_car->speed = fix(0);
    const int frame = frame_counter;
    hold_key(KEY_ESC);
    std::thread up([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        hold_key(KEY_ESC, false);
    });
    MenuKeyScript script{escape_stroke};
    race_frame();
    up.join();
    EXPECT_EQ(script.dry, 0);
    EXPECT_EQ(frame_counter, frame + 1);
    EXPECT_EQ(humans_still_racing, 1);
    EXPECT_TRUE(player1_car->racing);
    // The race's own palette is back and the picture restored.
    EXPECT_EQ(getpixel(work_bitmap, 700, 700), getpixel(background_bitmap, 700, 700));
}

// The hook that frees the race objects runs inside exit, where a failed
// list check would call exit again: a corrupted list changes nothing about
// how the program ends.
TEST_F(RaceLoop, FreeingTheRaceObjectsAtExitNeverEndsTheProgramAgain)
{
    struct Case {
        const char* name;
        void (*spoil)();
    };
    const Case cases[] = {
        {"lists that agree", [] {}},
        {"racing cars without an end", [] { racing_cars.lptr_end = nullptr; }},
        {"a hog that names another list", [] { hogs.begin()->lptr_owner = nullptr; }},
        {"an object list that loops", [] { active_objects.lptr_end->lptr_next = active_objects.begin(); }},
    };
    for (const Case& c : cases) {
        ChildResult r = run_in_child([&] {
            alarm(10);
            use_sound = false;
            perm_number_of_cars = 3;
            // Runs after the game's own hook.
            std::atexit([] {
                std::printf("left: %d %d %d %d %d\n", racing_cars.lptr_begin != nullptr, parked_cars.lptr_begin != nullptr,
                            hogs.lptr_begin != nullptr, active_objects.lptr_begin != nullptr,
                            idle_objects.lptr_begin != nullptr);
            });
            start_game();
            c.spoil();
            std::exit(0);
        });
        EXPECT_TRUE(r.exited) << c.name << r.out;
        EXPECT_EQ(r.exit_code, 0) << c.name << r.out;
        EXPECT_EQ(r.out, "left: 0 0 0 0 0\n") << c.name;
    }
}

// Player 1 over the line: as the finish leaves it.
void finish(CarNode* car, int total)
{
    car->finished = true;
    car->total_time = total;
    car->racing = false;
    car->current_checkpoint = nullptr;
    car->lap = 4;
    humans_still_racing--;
}

// The results of a race and then the main menu, until a race is started:
// Enter ends a record name entry if there is one (and does nothing in the
// table), the keys that follow leave the table and act in the main menu.
void leave_results_by(MenuKeyScript& script, std::initializer_list<int> strokes)
{
    script.add(enter_stroke);
    for (int k : strokes) script.add(k);
}

TEST_F(RaceLoop, TheEndOfARaceShowsTheResultsAndTheMainMenuUntilARaceStarts)
{
    released_race(3);
    LevelNode* level = current_level;
    finish(player1_car, 500);
    player1_car->speed = fix(0);
    MenuKeyScript script;
    // The table, then the main menu twice (Escape leaves it but no race
    // has started), then its first row: a new one-player game.
    leave_results_by(script, {escape_stroke, escape_stroke, stroke(KEY_HOME), enter_stroke});
    race_frame();
    EXPECT_EQ(script.dry, 0);
    EXPECT_TRUE(script.keys.empty());
    EXPECT_FALSE(race_over);
    EXPECT_EQ(current_level, level);
    EXPECT_EQ(humans_still_racing, 1);
    EXPECT_FALSE(two_player_mode);
    EXPECT_FALSE(player1_car->finished);
    EXPECT_FALSE(player1_car->racing);
    EXPECT_EQ(racing_cars.size(), 3);
    ASSERT_NE(current_message, nullptr);
    EXPECT_STREQ(current_message->text.chars(), "New One Player Game");
}

TEST_F(RaceLoop, F2InTheResultsStartsATwoPlayerGameWithoutTheMainMenu)
{
    released_race(3);
    finish(player1_car, 500);
    player1_car->speed = fix(0);
    MenuKeyScript script;
    leave_results_by(script, {stroke(KEY_F2)});
    race_frame();
    EXPECT_EQ(script.dry, 0);
    EXPECT_TRUE(script.keys.empty());
    EXPECT_TRUE(two_player_mode);
    EXPECT_EQ(humans_still_racing, 2);
    two_player_mode = false;
}

TEST_F(RaceLoop, ResultsWaitUntilThePlayersHaveSettled)
{
    struct Case {
        const char* what;
        double p1_speed;
        int key;
        bool restarts;
    } cases[] = {
        {"still", 0.0, 0, true},
        {"rolling at 1.0", 1.0, 0, false},
        {"just below 1.0", 0.99, 0, true},
        {"holding forward", 0.0, -1, false},
        {"holding only reverse", 0.0, -2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        released_race(2);
        finish(player1_car, 500);
        player1_car->speed = fix(c.p1_speed);
        if (c.key == -1) hold_key(key_1_forwards_b);
        if (c.key == -2) hold_key(key_1_reverse);
        MenuKeyScript script;
        leave_results_by(script, {stroke(KEY_F1)});
        race_frame();
        release_all_keys();
        EXPECT_EQ(!player1_car->finished, c.restarts);
    }
}

TEST_F(RaceLoop, AParkedSecondPlayerDoesNotHoldUpTheResults)
{
    // Parked while still moving (a new one-player game in the middle of a
    // two-player race): a parked car is never simulated again.
    released_race(2);
    player2_car->speed = fix(5);
    finish(player1_car, 500);
    player1_car->speed = fix(0);
    MenuKeyScript script;
    leave_results_by(script, {stroke(KEY_F1)});
    race_frame();
    EXPECT_FALSE(player1_car->finished);
}

TEST_F(RaceLoop, TwoPlayersRaceIsOverOnceTheSecondIsSlowerThanTheFirst)
{
    released_race(2, true);
    finish(player1_car, 400);
    // The frame counts itself first: player 2's race time is then 301.
    player1_car->speed = player2_car->speed = fix(0);
    player2_car->start_frame = frame_counter - 300;
    race_frame();
    EXPECT_TRUE(player1_car->finished);
    // 421 frames less two hogs: 281, still faster than 400.
    player1_car->speed = player2_car->speed = fix(0);
    player2_car->start_frame = frame_counter - 420;
    player2_car->hogs_splatted = 2;
    race_frame();
    EXPECT_TRUE(player1_car->finished);
    // 401 is slower: the race is over before player 2 finishes.
    player1_car->speed = player2_car->speed = fix(0);
    player2_car->hogs_splatted = 0;
    player2_car->start_frame = frame_counter - 400;
    MenuKeyScript script;
    leave_results_by(script, {stroke(KEY_F2)});
    race_frame();
    EXPECT_FALSE(player1_car->finished);
    EXPECT_TRUE(two_player_mode);
    EXPECT_EQ(humans_still_racing, 2);
}

TEST_F(RaceLoop, NewGameKeysActOncePerPress)
{
    released_race(3);
    hold_key(KEY_F2);
    race_frame();
    EXPECT_TRUE(two_player_mode);
    EXPECT_EQ(humans_still_racing, 2);
    // Still held: no new game, so the race that just started goes on.
    finish(player1_car, 100);
    race_frame();
    EXPECT_TRUE(player1_car->finished);
    hold_key(KEY_F2, false);
    hold_key(KEY_F1);
    race_frame();
    EXPECT_FALSE(two_player_mode);
    EXPECT_FALSE(player1_car->finished);
    release_all_keys();
}

TEST_F(RaceLoop, F11AndInsertToggleTheTimingBars)
{
    released_race(1);
    timing_bars = 0;
    hold_key(KEY_INSERT);
    race_frame();
    EXPECT_EQ(timing_bars, 0);
    hold_key(KEY_INSERT, false);
    hold_key(KEY_F11);
    hold_key(KEY_INSERT);
    race_frame();
    EXPECT_EQ(timing_bars, 1);
    race_frame();
    EXPECT_EQ(timing_bars, 1);
    hold_key(KEY_INSERT, false);
    race_frame();
    hold_key(KEY_INSERT);
    race_frame();
    EXPECT_EQ(timing_bars, 0);
    release_all_keys();
}

TEST_F(RaceLoop, DepthKeysOrderTheDrawing)
{
    released_race(3);
    frames(3);
    for (CarNode* c : cars_of(racing_cars))
        EXPECT_EQ(c->depth, (c->position.z + fix_sqrt3 * c->position.y) / 2);
    HogNode* h = hogs.begin();
    h->splat_counter = 18;
    update_depth_keys();
    EXPECT_EQ(h->depth, fix(9999));
    // Sorted after enough passes: nearer objects later.
    for (int i = 0; i < 20; i++) update_depth_keys();
    for (ObjectNode* o = active_objects.begin(); o && o->next(); o = o->next()) EXPECT_LE(o->depth, o->next()->depth);
    EXPECT_EQ(active_objects.lptr_end, h);
    h->reset();
}

}  // namespace
