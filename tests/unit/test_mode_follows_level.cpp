// The screen mode and the level picture: a mode set asks for the picture's
// virtual screen, and a level larger than that gets a new mode, whichever
// way it becomes current, so that the view reaches all of it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/level_build.h"
#include "game/race.h"
#include "game/screen.h"
#include "game/startup.h"
#include "game/view.h"
#include "gui/level_chooser.h"
#include "gui/level_commands.h"
#include "gui/options_menu.h"
#include "gui/prefs.h"
#include "gui/properties_editor.h"
#include "levels/level.h"
#include "levels/level_palette.h"
#include "support/level_fixture.h"
#include "support/menu_key_script.h"
#include "support/saved_value.h"
#include "support/test_race_fixture.h"

namespace {

using Mode = FakeDisplay::Mode;

bool same_picture(BITMAP* a, BITMAP* b, int w, int h)
{
    for (int y = 0; y < h; y++)
        if (std::memcmp(a->line[y], b->line[y], w) != 0) return false;
    return true;
}

// The view sent as far as it goes: where the window then shows the
// picture, as the display was asked to scroll.
std::pair<int, int> far_corner_shown()
{
    ScreenScoll::set_position(fix(picture_w), fix(picture_h));
    return FakeDisplay::scrolls().back();
}

// A machine with 2 MB of video memory in a 640 x 480 mode; each test makes
// levels without a track or hills of the sizes it needs.
class ModeForPicture : public testing::Test {
protected:
    LevelScreen display{2048, 1024};
    RGB defaults[256];
    SavedValue<int> saved_mode{perm_screen_mode};
    SavedValue<RGB*> saved_palette{default_palette};

    void SetUp() override
    {
        for (RGB& c : defaults) c.r = c.g = c.b = 30;
        default_palette = defaults;
        loaded_palette_name = "";
        levels->delete_all();
        perm_screen_mode = 0;
    }
    void TearDown() override
    {
        levels->delete_all();
        current_level = nullptr;
    }
    static LevelNode* level_of(int w, int h)
    {
        LevelNode* l = new LevelNode();
        l->append_to(levels);
        l->width = w;
        l->height = h;
        return l;
    }
    static void build(LevelNode* l)
    {
        current_level = l;
        build_level();
    }
};

TEST_F(ModeForPicture, AModeSetAsksForThePicturesVirtualScreenWhateverTheLibraryMakes)
{
    const struct {
        int mode, picture_w, picture_h;
        Mode asked;
        int virtual_w, virtual_h;
    } cases[] = {
        {0, 2048, 1024, {640, 480, 2048, 1024}, 2048, 1024},
        {0, 1024, 512, {640, 480, 1024, 512}, 1024, 512},
        {1, 1024, 512, {800, 600, 1024, 512}, 1024, 600},
        {2, 1024, 512, {1280, 1024, 1024, 512}, 1280, 1024},
        {2, 2048, 1024, {1280, 1024, 2048, 1024}, 2048, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.picture_w);
        LevelScreen::use_size(c.picture_w, c.picture_h);
        perm_screen_mode = c.mode;
        view_x = view_y = 7;
        setup_graphics_screen();
        ASSERT_FALSE(FakeDisplay::modes().empty());
        EXPECT_TRUE(FakeDisplay::modes().back() == c.asked);
        EXPECT_EQ(VIRTUAL_W, c.virtual_w);
        EXPECT_EQ(VIRTUAL_H, c.virtual_h);
        // What was asked for, not what the library made.
        EXPECT_EQ(mode_virtual_w, c.picture_w);
        EXPECT_EQ(mode_virtual_h, c.picture_h);
        EXPECT_EQ(view_x, 0);
        EXPECT_EQ(view_y, 0);
    }
}

TEST_F(ModeForPicture, ALevelLargerThanTheModesVirtualScreenGetsANewModeBeforeItIsDrawn)
{
    const struct {
        int w, h;
        std::pair<int, int> far_corner;
    } cases[] = {
        {1025, 512, {225, 0}},
        {2048, 512, {1248, 0}},
        {1024, 601, {224, 1}},
        {1024, 1024, {224, 424}},
        {2048, 1024, {1248, 424}},
    };
    LevelNode* small = level_of(1024, 512);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // F9 on the small level: 800 x 600 over its 1024 x 512.
        build(small);
        select_mode_800x600();
        ASSERT_TRUE(FakeDisplay::modes().back() == (Mode{800, 600, 1024, 512}));
        const size_t modes_before = FakeDisplay::modes().size();
        LevelNode* large = level_of(c.w, c.h);
        build(large);
        ASSERT_EQ(FakeDisplay::modes().size(), modes_before + 1);
        EXPECT_TRUE(FakeDisplay::modes().back() == (Mode{800, 600, c.w, c.h}));
        EXPECT_EQ(perm_screen_mode, 1);
        EXPECT_EQ(mode_virtual_w, c.w);
        EXPECT_EQ(mode_virtual_h, c.h);
        // Drawn after the mode set, which clears the screen.
        EXPECT_TRUE(same_picture(background_bitmap, screen, c.w, c.h));
        EXPECT_EQ(far_corner_shown(), c.far_corner);
        delete large;
    }
}

TEST_F(ModeForPicture, ALevelTheModesVirtualScreenHoldsSetsNoMode)
{
    LevelNode* small = level_of(1024, 512);
    LevelNode* narrow = level_of(640, 512);
    LevelNode* large = level_of(2048, 1024);
    // The start-up's mode holds every level this machine takes.
    for (LevelNode* l : {large, small, narrow, large, small}) build(l);
    EXPECT_TRUE(FakeDisplay::modes().empty());
    EXPECT_EQ(mode_virtual_w, 2048);
    EXPECT_EQ(mode_virtual_h, 1024);
    // The large level's pixels are gone from the rest of the screen.
    EXPECT_EQ(count_colour(screen, 0, 1024, 0, 2048, 1024), 1024 * 1024);
    EXPECT_EQ(count_colour(screen, 0, 0, 512, 1024, 1024), 1024 * 512);

    // F9 on the small level keeps its virtual screen; the same level and a
    // smaller one fit it.
    select_mode_1280x1024();
    ASSERT_EQ(FakeDisplay::modes().size(), 1u);
    EXPECT_TRUE(FakeDisplay::modes().back() == (Mode{1280, 1024, 1024, 512}));
    build(small);
    build(narrow);
    EXPECT_EQ(FakeDisplay::modes().size(), 1u);
    EXPECT_EQ(mode_virtual_w, 1024);
    EXPECT_EQ(mode_virtual_h, 512);
    // The window beyond the picture shows nothing.
    EXPECT_EQ(count_colour(screen, 0, 640, 0, 1280, 1024), 640 * 1024);
    EXPECT_EQ(count_colour(screen, 0, 0, 512, 640, 1024), 640 * 512);
}

// The race, the menus and a bank of a small level between two large ones,
// on a machine with 2 MB of video memory.
class LargerLevelBecomesCurrent : public RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        build_options_menu();
        levels = bank.get();
    }
    void TearDown() override
    {
        back_to_start_up_mode();
        use_level(0);
    }

    // As the game starts: 640 x 480 over the whole virtual screen.
    static void back_to_start_up_mode()
    {
        perm_screen_mode = 0;
        LevelScreen::use_size(virtual_x_max, virtual_y_max);
        setup_graphics_screen();
    }
    // The bank afresh, its small level current and built.
    void start_on_small_level()
    {
        back_to_start_up_mode();
        current_level = nullptr;
        bank->delete_all();
        bank->read(read_list_text("(LevelList"
                                    " (LevelNode (name \"Large\") (width 2048) (height 1024) (TrackList) (HillList))"
                                    " (LevelNode (name \"Small\") (width 1024) (height 512) (TrackList) (HillList))"
                                    " (LevelNode (name \"Last\") (width 2048) (height 1024) (TrackList) (HillList)))"));
        current_level = bank->begin()->next();
        build_level();
    }

    // The race's F9, pressed and let go.
    static void press_f9()
    {
        hold_key(KEY_F9);
        handle_special_keys();
        hold_key(KEY_F9, false);
        handle_special_keys();
    }
    // "Graphics Mode: 1280 x 1024" in the options menu, then back.
    static void mode_row()
    {
        options_menu->current = nullptr;
        MenuKeyScript script;
        for (int i = 0; i < 5; i++) script.add(stroke(KEY_DOWN));
        script.add(enter_stroke);
        script.add(escape_stroke);
        run_options_menu();
    }
    // Down to a size row of the properties editor, the number typed in.
    static std::vector<int> size_row(int down, const char* typed)
    {
        std::vector<int> v(down, stroke(KEY_DOWN));
        v.push_back(enter_stroke);
        v.insert(v.end(), 5, backspace_stroke);
        for (const char* c = typed; *c; c++) v.push_back((unsigned char)*c);
        v.push_back(enter_stroke);
        return v;
    }

    // Freed after the bank of the game is back.
    std::unique_ptr<LevelList> bank{new LevelList};
    SavedValue<LevelList*> saved_levels{levels};
    SavedValue<int> saved_mode{perm_screen_mode};
};

TEST_F(LargerLevelBecomesCurrent, EveryWayGivesAModeWhoseViewReachesAllOfIt)
{
    // How the mode changes on the small level, then how a larger level
    // becomes current.
    const struct {
        const char* what;
        void (*change_mode)();
        std::vector<int> strokes;
        void (*make_current)();
        const char* current;
        int w, h;
    } cases[] = {
        {"F9, the main menu's level chooser", press_f9, {stroke(KEY_DOWN), enter_stroke},
         [] { LevelChooser(true).press(0); }, "Last", 2048, 1024},
        {"F9, the editor menu's level chooser", press_f9, {stroke(KEY_UP), enter_stroke},
         [] { LevelChooser(false).press(0); }, "Large", 2048, 1024},
        {"a mode row, the level chooser", mode_row, {stroke(KEY_DOWN), enter_stroke},
         [] { LevelChooser(true).press(0); }, "Last", 2048, 1024},
        {"F9, a new level", press_f9, {}, [] { NewLevelButton().press(0); }, "<< level with no name >>", 2048, 1024},
        {"F9, the width row", press_f9, size_row(2, "2048"), [] { edit_properties(); }, "Small", 2048, 512},
        {"F9, the height row", press_f9, size_row(3, "1000"), [] { edit_properties(); }, "Small", 1024, 1000},
        {"F9, the small level deleted", press_f9, {enter_stroke}, [] { DeleteLevelButton().press(0); }, "Large",
         2048, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start_on_small_level();
        c.change_mode();
        const int sw = SCREEN_W, sh = SCREEN_H;
        ASSERT_NE(sw, 640);
        ASSERT_TRUE(FakeDisplay::modes().back() == (Mode{sw, sh, 1024, 512}));
        {
            MenuKeyScript script;
            for (int k : c.strokes) script.add(k);
            c.make_current();
        }
        ASSERT_STREQ(current_level->name.chars(), c.current);
        ASSERT_EQ(picture_w, c.w);
        ASSERT_EQ(picture_h, c.h);
        EXPECT_TRUE(FakeDisplay::modes().back() == (Mode{sw, sh, c.w, c.h}));
        const std::pair<int, int> corner(c.w - sw, c.h > sh ? c.h - sh : 0);
        EXPECT_EQ(far_corner_shown(), corner);
        EXPECT_EQ(view_x, corner.first);
        EXPECT_EQ(view_y, corner.second);
    }
}

}  // namespace
