// What the editor tests share: a level of its own over the stand-in display
// with the relief maps, a scripted machine for keys, mouse and ticks, and
// helpers to lay out hills and track nodes.
#ifndef KESTRIX_TESTS_EDITOR_FIXTURE_H
#define KESTRIX_TESTS_EDITOR_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/level_build.h"
#include "game/screen.h"
#include "game/view.h"
#include "gui/editor_tools.h"
#include "levels/level.h"
#include "levels/level_bank.h"
#include "support/level_fixture.h"
#include "support/scripted_machine.h"

class EditorTest : public ::testing::Test {
protected:
    // A 1024 x 1024 level shown in 640 x 480.
    static constexpr int picture = 1024;
    static constexpr int background_colour = 40;

    LevelScreen display{picture, picture};
    ScriptedMachine machine;
    LevelNode* level = nullptr;

    void SetUp() override
    {
        level = new LevelNode();
        level->width = level->height = picture;
        level->best_time = 1234;
        level->best_player = "Ann";
        current_level = level;
        use_level_lists();
        LevelScreen::use_size(picture, picture);
        clear_to_color(background_bitmap, background_colour);
        blit(background_bitmap, screen, 0, 0, 0, 0, picture, picture);
        level_changed = false;
        ScreenScoll::set_position(fix(0), fix(0));
        mouse_x = mouse_y = 0;
    }

    void TearDown() override
    {
        current_level = nullptr;
        delete level;
        tracks = nullptr;
        hills = nullptr;
    }

    HillNode* add_hill_at(int x, int y, int width, int height)
    {
        HillNode* h = new HillNode(x, y, width, height);
        h->append_to(hills);
        h->calc_screen_pos();
        return h;
    }

    TrackNode* add_node_at(int x, int y, bool checkpoint = false)
    {
        TrackNode* n = new TrackNode();
        n->x = fix(x);
        n->y = fix(y);
        n->checkpoint = checkpoint;
        n->append_to(tracks);
        return n;
    }

    std::vector<TrackNode*> nodes() const
    {
        std::vector<TrackNode*> v;
        for (TrackNode* n = tracks->begin(); n; n = n->next()) v.push_back(n);
        return v;
    }

    std::vector<HillNode*> all_hills() const
    {
        std::vector<HillNode*> v;
        for (HillNode* h = hills->begin(); h; h = h->next()) v.push_back(h);
        return v;
    }

    // Each case: keys pressed together, and what the editor returns (0: the
    // keys end nothing, and an Escape afterwards does). Either way the editor
    // returns only once the keys are up, and the record is cleared.
    struct EndingKeys {
        std::vector<int> keys;
        int expected;
    };
    void check_ending_keys(int (*editor)(), const std::vector<EndingKeys>& cases)
    {
        for (const auto& c : cases) {
            level->best_time = 1234;
            level->best_player = "Ann";
            const int t0 = machine.tick();
            for (int k : c.keys) machine.press(t0 + 3, k, 10);
            if (c.expected == 0) machine.press(t0 + 20, KEY_ESC);
            EXPECT_EQ(editor(), c.expected == 0 ? KEY_ESC : c.expected);
            for (int k : c.keys) EXPECT_FALSE(dos_key(k));
            EXPECT_GE(machine.tick(), t0 + 13);
            EXPECT_EQ(level->best_time, 0);
            EXPECT_TRUE(level->best_player.equals(""));
            machine.run_for(10);
        }
    }

    // Ctrl+Escape in the editor's loop ends the program at once with code 1,
    // and Escape while its box is drawn (for deleting what the box holds)
    // with code 0.
    static void check_abrupt_endings(int (*editor)(), void (*delete_in_box)())
    {
        EXPECT_EXIT(
            {
                ScriptedMachine::hold(KEY_CONTROL);
                ScriptedMachine::hold(KEY_ESC);
                editor();
                std::exit(3);
            },
            testing::ExitedWithCode(1), "");
        EXPECT_EXIT(
            {
                ScriptedMachine::hold(KEY_ESC);
                delete_in_box();
                std::exit(3);
            },
            testing::ExitedWithCode(0), "");
    }

    // The screen's picture, to compare before and after drawing.
    static std::vector<unsigned char> screen_pixels()
    {
        std::vector<unsigned char> v;
        v.reserve(picture * picture);
        for (int y = 0; y < picture; y++) v.insert(v.end(), screen->line[y], screen->line[y] + picture);
        return v;
    }
};

#endif
