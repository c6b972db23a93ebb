// The way into the editors and back: the key that ends them decides between
// a new race on the level and a new game, and a changed level is built
// again.
#include "game/run_editor.h"
#include "support/child_process.h"
#include "support/scripted_machine.h"
#include "support/test_race_fixture.h"

namespace {

class RunEditor : public RaceTest {
protected:
    ScriptedMachine machine;

    std::vector<std::string> queued_messages()
    {
        std::vector<std::string> v;
        for (Internal_Message* m = message_queue; m; m = m->next) v.insert(v.begin(), m->text.chars());
        return v;
    }
};

TEST_F(RunEditor, EscapeSetsUpARaceAndF1OrF2StartANewGame)
{
    const std::string name = current_level->name.chars();
    const struct {
        int key;
        int result;
        bool two_players;
        std::vector<std::string> messages;
    } cases[] = {
        {KEY_ESC, 0, false, {name, "Go!"}},
        {KEY_ESC, 0, true, {name, "Go!"}},  // the mode stays
        {KEY_F1, -999, false, {"New One Player Game", "GO!"}},
        {KEY_F2, -999, true, {"New Two Player Game", "GO!"}},
    };
    for (const auto& c : cases) {
        two_player_mode = c.key == KEY_ESC && c.two_players;
        const FixVector3 p = player1_car->position;
        const int t0 = machine.tick();
        ScriptedMachine::hold(KEY_H);
        machine.key_up(t0 + 2, KEY_H);
        machine.press(t0 + 10, c.key, 10);
        EXPECT_EQ(run_editor(KEY_H), c.result) << c.key;
        EXPECT_EQ(two_player_mode, c.two_players) << c.key;
        EXPECT_EQ(queued_messages(), c.messages) << c.key;
        // In with the pointer on player 1's point of the picture; out once
        // the key is up, with the screen unclipped.
        ASSERT_FALSE(machine.positions.empty());
        EXPECT_EQ(machine.positions.front(), std::make_pair(fixtoi(p.x), fixtoi(projected(p).y)));
        EXPECT_FALSE(dos_key(c.key));
        EXPECT_GE(machine.tick(), t0 + 20);
        EXPECT_EQ(screen->cr, virtual_x_max);
        EXPECT_EQ(screen->cb, virtual_y_max);
        EXPECT_FALSE(racing_cars.is_empty());
        machine.positions.clear();
        machine.run_for(10);
    }
    two_player_mode = false;
}

TEST_F(RunEditor, TAndHSwitchEditorsAndAChangedLevelIsBuiltAgain)
{
    TrackNode* node = tracks->begin()->next();
    const bool was_checkpoint = node->checkpoint;
    for (bool change : {false, true}) {
        // A mark that only a new build of the picture takes away.
        putpixel(background_bitmap, 3, 3, 77);
        const int t0 = machine.tick();
        ScriptedMachine::hold(KEY_T);
        machine.key_up(t0 + 2, KEY_T);
        machine.pointer(t0 + 4, fixtoi(node->x), fixtoi(node->y) / 2);
        if (change) machine.press(t0 + 6, KEY_SPACE);
        machine.press(t0 + 12, KEY_H);
        machine.press(t0 + 30, KEY_ESC);
        EXPECT_EQ(run_editor(KEY_T), 0);
        EXPECT_EQ(node->checkpoint, change ? !was_checkpoint : was_checkpoint);
        EXPECT_EQ(getpixel(background_bitmap, 3, 3) == 77, !change);
        EXPECT_FALSE(level_changed);
        machine.run_for(10);
    }
    node->checkpoint = was_checkpoint;
    build_level();
}

TEST_F(RunEditor, KeyZeroOnlyShowsThePictureAndAnyOtherKeyIsABrokenInvariant)
{
    clear_to_color(screen, 0);
    EXPECT_EQ(run_editor(0), 0);
    EXPECT_EQ(getpixel(screen, 100, 100), getpixel(background_bitmap, 100, 100));
    EXPECT_TRUE(machine.positions.empty());

    const ChildResult r = run_in_child([] { run_editor(KEY_A); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("editor_key == KEY_T"), std::string::npos) << r.out;
}

}  // namespace
