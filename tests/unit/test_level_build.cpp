#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

#include "game/level_build.h"
#include "game/screen.h"
#include "levels/level.h"
#include "levels/level_palette.h"
#include "support/level_fixture.h"

namespace {

// One level of the given size, in the bank, with a small track and a hill.
class LevelBuild : public testing::Test {
protected:
    LevelScreen display{1024, 1024};
    RGB defaults[256];
    LevelNode* level = nullptr;

    void SetUp() override
    {
        for (RGB& c : defaults) c.r = c.g = c.b = 30;
        default_palette = defaults;
        loaded_palette_name = "";
        levels->delete_all();
        level = new LevelNode();
        level->append_to(levels);
        level->width = 1024;
        level->height = 1024;
        const int points[][2] = {{300, 500}, {700, 500}, {700, 1500}, {300, 1500}};
        for (auto& p : points) {
            TrackNode* n = new TrackNode();
            n->x = fix(p[0]);
            n->y = fix(p[1]);
            n->checkpoint = false;
            n->append_to(level->track_list);
        }
        (new HillNode(500, 1000, 1, 40))->append_to(level->hill_list);
        current_level = level;
    }
    void TearDown() override
    {
        levels->delete_all();
        default_palette = nullptr;
    }
};

bool same_picture(BITMAP* a, BITMAP* b, int w, int h)
{
    for (int y = 0; y < h; y++)
        if (std::memcmp(a->line[y], b->line[y], w) != 0) return false;
    return true;
}

TEST_F(LevelBuild, TakesTheLevelsSizeAndShowsItsPicture)
{
    level_changed = true;
    build_level();
    EXPECT_EQ(picture_w, 1024);
    EXPECT_EQ(picture_h, 1024);
    EXPECT_EQ(world_w, 1024);
    EXPECT_EQ(world_h, 2048);
    EXPECT_FALSE(level_changed);
    EXPECT_EQ(tracks, level->track_list);
    EXPECT_TRUE(tracks->begin()->checkpoint);  // the start always counts
    EXPECT_TRUE(same_picture(background_bitmap, work_bitmap, 1024, 1024));
    EXPECT_TRUE(same_picture(background_bitmap, screen, 1024, 1024));

    // A second build of the same level paints the same picture.
    BITMAP* first = create_bitmap(1024, 1024);
    blit(background_bitmap, first, 0, 0, 0, 0, 1024, 1024);
    build_level();
    EXPECT_TRUE(same_picture(background_bitmap, first, 1024, 1024));
    destroy_bitmap(first);
}

TEST_F(LevelBuild, ALevelLargerThanTheVirtualScreenIsRefused)
{
    const struct {
        int width, height;
        const char* message;
    } cases[] = {
        {2048, 1024, "Level width too large for video mem:\nvirtual_x_max=1024, width=2048\n"},
        {1024, 1200, "Level height too large for video mem:\nvirtual_y_max=1024, height=1200\n"},
        // A hand-edited size that no picture can have.
        {0, 512, "Level size too small:\nwidth=0, height=512\n"},
        {1024, -3, "Level size too small:\nwidth=1024, height=-3\n"},
    };
    for (const auto& c : cases) {
        level->width = c.width;
        level->height = c.height;
        // The messages go to standard output; the child sends them to the
        // standard error that the death test reads.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                build_level();
            },
            testing::ExitedWithCode(1), std::string(c.message) + "\\*\\*\\* Assertion failed at .*: false");
    }
}

}  // namespace
