// The properties editor: the current level's name, palette name and size
// edited in place, the sizes kept to what the screen can show, the palette
// loaded again, and the level built again only when its size changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/properties_editor.h"
#include "levels/level_palette.h"
#include "support/level_reports.h"
#include "support/menu_key_script.h"
#include "support/test_race_fixture.h"

namespace {

class PropertiesEditor : public RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        view_x = view_y = 0;
        level = current_level;
        name = level->name.chars();
        palette = level->palette_name.chars();
        width = level->width;
        height = level->height;
        mark_picture();
    }
    void TearDown() override
    {
        level->name = name.c_str();
        level->palette_name = palette.c_str();
        level->width = width;
        level->height = height;
        use_level(0);
    }
    // A pixel that only a build of the level clears.
    static void mark_picture() { putpixel(background_bitmap, 3, 3, 77); }
    static bool rebuilt() { return getpixel(background_bitmap, 3, 3) != 77; }

    // Runs the editor on a script; what it printed.
    static std::string edit(const std::vector<int>& strokes, int expected_result = 0)
    {
        MenuKeyScript script;
        for (int k : strokes) script.add(k);
        int result = 1;
        Reports r = capture_reports([&] { result = edit_properties(); });
        EXPECT_EQ(result, expected_result);
        EXPECT_EQ(script.dry, expected_result == 0 ? 1 : 0) << "the script ends with the editor";
        return r.text;
    }
    static std::vector<int> typed(const std::string& text)
    {
        std::vector<int> v;
        for (char c : text) v.push_back((unsigned char)c);
        return v;
    }
    // Enter on the row `down` rows below the first, the text typed after
    // `erase` backspaces, Enter.
    static std::vector<int> enter_on(int down, int erase, const std::string& text)
    {
        std::vector<int> v(down, stroke(KEY_DOWN));
        v.push_back(enter_stroke);
        v.insert(v.end(), erase, backspace_stroke);
        for (int c : typed(text)) v.push_back(c);
        v.push_back(enter_stroke);
        return v;
    }

    LevelNode* level = nullptr;
    std::string name, palette;
    int width = 0, height = 0;
};

TEST_F(PropertiesEditor, TheNameIsEditedInPlaceWithoutABuild)
{
    ASSERT_STREQ(level->name.chars(), "Meadow Loop");
    EXPECT_EQ(edit(enter_on(0, 0, " Two")), "");
    EXPECT_STREQ(level->name.chars(), "Meadow Loop Two");
    EXPECT_FALSE(rebuilt());
    // At most 30 characters typed, and a name of 30 keeps 29 when edited.
    edit(enter_on(0, 20, "abcdefghijklmnopqrstuvwxyz0123456789"));
    EXPECT_STREQ(level->name.chars(), "abcdefghijklmnopqrstuvwxyz0123");
    edit({enter_stroke, enter_stroke});
    EXPECT_STREQ(level->name.chars(), "abcdefghijklmnopqrstuvwxyz012");
    EXPECT_FALSE(rebuilt());
}

TEST_F(PropertiesEditor, APaletteNameWithoutAFileWarnsAndTheDefaultPaletteShows)
{
    ASSERT_STREQ(level->palette_name.chars(), "meadow");
    EXPECT_EQ(edit(enter_on(1, 6, "nopalette")), "*** Warning: palette file 'nopalett' not found on disk!\n");
    EXPECT_STREQ(level->palette_name.chars(), "nopalett");
    EXPECT_STREQ(loaded_palette_name.chars(), "nopalett");
    for (int i = 1; i < 256; i++) EXPECT_EQ(game_palette[i].r, default_palette[i].r) << i;
    EXPECT_FALSE(rebuilt());
    // Nothing changed: nothing is loaded again.
    EXPECT_EQ(edit({}), "");
}

TEST_F(PropertiesEditor, SizesAreKeptBetweenTheScreenAndTheVirtualScreen)
{
    struct {
        int row;
        const char* typed;
        int* field;
        int stored;
    } cases[] = {
        {2, "100", &level->width, 640},
        {2, "9999", &level->width, 2048},
        {3, "100", &level->height, 480},
        {3, "9999", &level->height, 1024},
        {3, "600", &level->height, 600},
    };
    for (auto& c : cases) {
        mark_picture();
        edit(enter_on(c.row, 5, c.typed));
        EXPECT_EQ(*c.field, c.stored) << c.typed;
        // A new size is a new picture.
        EXPECT_TRUE(rebuilt()) << c.typed;
        EXPECT_EQ(picture_w, level->width);
        EXPECT_EQ(picture_h, level->height);
    }
}

TEST_F(PropertiesEditor, ASizeChangedAndChangedBackBuildsNothing)
{
    const std::string old = std::to_string(width);
    std::vector<int> strokes = enter_on(2, 5, "700");
    for (int k : enter_on(0, 5, old)) strokes.push_back(k);
    edit(strokes);
    EXPECT_EQ(level->width, width);
    EXPECT_FALSE(rebuilt());
    // Left and Right by 1, 10 with Shift and 100 with Alt, there and back.
    strokes = {stroke(KEY_DOWN), stroke(KEY_DOWN), stroke(KEY_RIGHT), stroke(KEY_LEFT)};
    edit(strokes);
    EXPECT_EQ(level->width, width);
    EXPECT_FALSE(rebuilt());
}

TEST_F(PropertiesEditor, F1AfterASizeChangeStillBuildsTheLevelBeforeEveryMenuCloses)
{
    std::vector<int> strokes = enter_on(2, 5, "800");
    strokes.push_back(stroke(KEY_F1));
    edit(strokes, -999);
    EXPECT_EQ(level->width, 800);
    EXPECT_TRUE(rebuilt());
    EXPECT_EQ(picture_w, 800);
}

TEST_F(PropertiesEditor, AModeLargerThanTheVirtualScreenOffersOnlySizesThatBuild)
{
    // A 1280 x 1024 window over a virtual screen of 1024 x 512, which DOS
    // could not set but X11 can.
    const int kept_w = gfx_driver->w, kept_h = gfx_driver->h;
    const int kept_vx = virtual_x_max, kept_vy = virtual_y_max;
    gfx_driver->w = 1280;
    gfx_driver->h = 1024;
    virtual_x_max = 1024;
    virtual_y_max = 512;
    ASSERT_EQ(level->width, 1024);
    ASSERT_EQ(level->height, 512);
    edit(enter_on(2, 5, "100"));
    edit(enter_on(3, 5, "100"));
    EXPECT_EQ(level->width, 1024);
    EXPECT_EQ(level->height, 512);
    EXPECT_FALSE(rebuilt());
    edit(enter_on(3, 5, "9999"));
    EXPECT_EQ(level->height, 512);
    gfx_driver->w = kept_w;
    gfx_driver->h = kept_h;
    virtual_x_max = kept_vx;
    virtual_y_max = kept_vy;
}

}  // namespace
