#include <gtest/gtest.h>

#include <cmath>

#include "game/screen.h"
#include "levels/hill.h"
#include "levels/level.h"
#include "levels/loading_banner.h"
#include "levels/relief.h"
#include "support/level_fixture.h"

namespace {

int count_cells(BITMAP* map, int value)
{
    int n = 0;
    for (int j = 0; j < world_h / 2; j++)
        for (int i = 0; i < world_w / 2; i++) n += map->line[j][i] == value;
    return n;
}

// A 1024 x 512 level (world 1024 x 1024) over the given hills.
class ReliefTest : public testing::Test {
protected:
    LevelScreen display{1024, 512};
    HillList list;

    void SetUp() override
    {
        LevelScreen::use_size(1024, 512);
        hills = &list;
        tracks = nullptr;
    }
    void TearDown() override { hills = nullptr; }
    void add_hill(int x, int y, int w, int h) { (new HillNode(x, y, w, h))->append_to(&list); }
};

TEST_F(ReliefTest, FlatLevelIsGroundAtTwentyThreeUnits)
{
    calc_relief();
    EXPECT_EQ(count_cells(relief_bitty, 46), 512 * 512);
    EXPECT_EQ(count_cells(ttype_bitty, TERRAIN_GROUND), 512 * 512);
    EXPECT_EQ(relief_height(fix(333.3), fix(77)), fix(23));
    EXPECT_EQ(relief_height_coarse(FixVector3(fix(10), fix(10), fix(0))), fix(25));
    FixVector3 n = relief_normal(fix(500), fix(600));
    EXPECT_EQ(n.x, fix(0));
    EXPECT_EQ(n.y, fix(0));
    EXPECT_EQ(n.z, fix(1));
    FixVector2 p = world_to_screen(FixVector2(fix(100), fix(300)));
    EXPECT_EQ(p.x, fix(100));
    EXPECT_NEAR(fixtof(p.y), 130.08, 0.01);
    EXPECT_NEAR(fixtof(hill_height_at(fix(100), fix(300))), 20 / (56756 / 65536.0), 0.001);
}

TEST_F(ReliefTest, NarrowHollowsMakeOneCellOfWater)
{
    const struct {
        int height;
        int code;
    } cases[] = {{-30, TERRAIN_SHALLOW_WATER}, {-40, TERRAIN_DEEP_WATER}};
    for (const auto& c : cases) {
        list.delete_all();
        add_hill(400, 600, 9, c.height);
        calc_relief();
        EXPECT_EQ(ttype_bitty->line[300][200], c.code);
        EXPECT_EQ(relief_bitty->line[300][200], 0);
        EXPECT_EQ(count_cells(ttype_bitty, TERRAIN_GROUND), 512 * 512 - 1) << c.height;
    }
}

TEST_F(ReliefTest, HollowDepthDecidesGroundShallowOrDeepWater)
{
    // At the hollow's centre the ground is (20 + height) x 2.3094 units:
    // below 0 it is water, and below -40 deep water.
    const struct {
        int height;
        int code;
    } cases[] = {
        {-20, TERRAIN_GROUND},         // 0 exactly: still ground
        {-21, TERRAIN_SHALLOW_WATER},  // -2.3
        {-37, TERRAIN_SHALLOW_WATER},  // -39.3
        {-38, TERRAIN_DEEP_WATER},     // -41.6
    };
    for (const auto& c : cases) {
        list.delete_all();
        add_hill(400, 600, 9, c.height);
        calc_relief();
        EXPECT_EQ(ttype_bitty->line[300][200], c.code) << c.height;
        EXPECT_EQ(relief_bitty->line[300][200], 0) << c.height;
    }
}

TEST_F(ReliefTest, HillBellAtKnownOffsetsFromItsCentre)
{
    // A hill of width 0 and height 127 at (500, 500). A world offset d
    // along x is d / 2 table steps, so the ground there is
    // (20 + 127 e^(-(d/2)^2 / 7281)) x 2.3094 units; the map keeps twice
    // that, cut to a whole number.
    add_hill(500, 500, 0, 127);
    calc_relief();
    const struct {
        int x, y;   // world point of the cell
        int relief; // twice the height there
    } cases[] = {
        {670, 500, 154},  // 85 steps: 2 x 77.46
        {330, 500, 154},  // the same on the other side
        {700, 500, 120},  // 100 steps
        {740, 500, 86},   // 120 steps
        {620, 620, 155},  // 60 steps each way
    };
    for (const auto& c : cases)
        EXPECT_EQ(relief_bitty->line[c.y / 2][c.x / 2], c.relief) << c.x << "," << c.y;
    // The direct sum keeps its fraction: 67.081 height units there.
    EXPECT_NEAR(fixtof(hill_height_at(fix(670), fix(500))), 67.081 / 0.866025, 0.002);
}

TEST_F(ReliefTest, TallHillSaturatesAndKeepsTheRoadButNotTheKerb)
{
    add_hill(500, 500, 0, 127);
    ttype_bitty->line[250][250] = TERRAIN_ROAD;
    ttype_bitty->line[250][251] = TERRAIN_KERB_A;
    ttype_bitty->line[10][10] = TERRAIN_ROAD;  // on low ground it stays road too
    calc_relief();
    EXPECT_EQ(relief_bitty->line[250][252], 255);
    EXPECT_EQ(ttype_bitty->line[250][252], TERRAIN_HIGH_GROUND);
    EXPECT_EQ(ttype_bitty->line[250][250], TERRAIN_ROAD);
    EXPECT_EQ(ttype_bitty->line[250][251], TERRAIN_HIGH_GROUND);
    EXPECT_EQ(ttype_bitty->line[10][10], TERRAIN_ROAD);
    // The maps cap at 127.5 units; the hill list does not.
    EXPECT_EQ(relief_height(fix(504), fix(500)), fix(127.5));
    EXPECT_GT(hill_height_at(fix(500), fix(500)), fix(160));

    // White specks, one cell in sixteen, only where the ground is above
    // 100 units: within about 136 units of the top.
    draw_relief();
    int specks = 0, stray = 0;
    for (int y = 0; y < 512; y++) {
        for (int x = 0; x < 1024; x++) {
            if (getpixel(background_bitmap, x, y) != 4) continue;
            specks++;
            stray += x < 500 - 150 || x > 500 + 150;
        }
    }
    EXPECT_GT(specks, 100);
    EXPECT_EQ(stray, 0);
}

TEST_F(ReliefTest, LookupsOutsideTheLevelReadTheEdgeCells)
{
    add_hill(0, 0, 1, 60);
    add_hill(1024, 1024, 1, -10);
    calc_relief();
    EXPECT_EQ(relief_height(fix(-50), fix(-80)), relief_height(fix(0), fix(0)));
    EXPECT_EQ(relief_height(fix(5000), fix(3000)), fix(relief_bitty->line[511][511]) / 2);
    const FixVector3 far(fix(-9), fix(4000), fix(0));
    EXPECT_EQ(terrain_type_at(far), ttype_bitty->line[511][0]);
    EXPECT_EQ(relief_height_coarse(far), fix(relief_bitty->line[511][0] / 2 + 2));
}

TEST_F(ReliefTest, HeightIsPlanarOverThreeCells)
{
    relief_bitty->line[100][100] = 40;
    relief_bitty->line[100][101] = 60;
    relief_bitty->line[101][100] = 20;
    relief_bitty->line[101][101] = 200;  // not used by the planar rule
    // Cell (100, 100) is world (200, 200); a quarter into it each way.
    EXPECT_EQ(relief_height(fix(200.5), fix(200.5)), fix(20 + 0.25 * 10 - 0.25 * 10));
    EXPECT_EQ(relief_height(fix(201), fix(200)), fix(25));
}

TEST_F(ReliefTest, OneGroundLookupGivesTheHeightAndNormalOfTheTwo)
{
    add_hill(300, 400, 1, 90);
    add_hill(1000, 1000, 2, -40);
    calc_relief();
    // On the slopes, at odd raw values, on the last cells and outside.
    const struct {
        int32_t x, y;
    } points[] = {
        {fix(300).v, fix(430).v},   {fix(287.3).v, fix(401.9).v}, {0x1234567, 0x0ABCDEF},
        {fix(1023).v, fix(1023).v}, {fix(1022.5).v, fix(600).v},  {fix(-3).v, fix(2000).v},
        {fix(4000).v, fix(-1).v},   {-1, -1},
    };
    for (const auto& p : points) {
        const FixVector3 at(fix::raw(p.x), fix::raw(p.y), fix(0));
        const GroundPoint g = relief_ground(at);
        const FixVector3 n = relief_normal(at);
        EXPECT_EQ(g.height, relief_height(at)) << p.x << " " << p.y;
        EXPECT_EQ(g.normal.x, n.x) << p.x << " " << p.y;
        EXPECT_EQ(g.normal.y, n.y) << p.x << " " << p.y;
        EXPECT_EQ(g.normal.z, fix(1));
    }
    // Beyond the hill's top in +y the ground falls away, and the normal
    // leans that way.
    EXPECT_GT(relief_ground(FixVector3(fix(300), fix(430), fix(0))).normal.y, fix(0));
}

TEST_F(ReliefTest, PictureOfFlatGroundIsOneBandLiftedTwentyRows)
{
    calc_relief();
    draw_relief();
    for (int y = 0; y < 512; y++) {
        for (int x = 0; x < 1024; x += 2) {
            int c = getpixel(background_bitmap, x, y);
            EXPECT_EQ(c, getpixel(background_bitmap, x + 1, y));
            if (y < 512 - 20)
                ASSERT_TRUE(c >= 33 && c <= 36) << x << "," << y << " colour " << c;
            else
                ASSERT_EQ(c, 1) << x << "," << y;
        }
    }
}

TEST_F(ReliefTest, WaterIsFlatAndRoadUsesTheRoadGreys)
{
    add_hill(300, 300, 2, -80);
    for (int i = 300; i < 320; i++) ttype_bitty->line[400][i] = TERRAIN_ROAD;
    calc_relief();
    draw_relief();
    EXPECT_EQ(getpixel(background_bitmap, 300, 150), TERRAIN_DEEP_WATER);
    // Road at world y 800 on flat ground shows in picture row 400 - 21; the
    // nearer cell paints over the row below it.
    for (int x = 600; x < 640; x++) {
        int c = getpixel(background_bitmap, x, 379);
        EXPECT_TRUE(c >= 86 && c <= 89) << c;
    }
}

TEST_F(ReliefTest, BannerBarSitsInTheWindowAndGrowsOnTheScreenOnly)
{
    // 640 x 480 gives a bar of 480 x 12 at (80, 240) inside the window.
    const int kept_x = view_x, kept_y = view_y;
    view_x = 100;
    view_y = 40;
    const int left = 180, top = 280;
    start_loading_bar(100, 5);
    draw_loading_banner(50);
    EXPECT_EQ(getpixel(work_bitmap, left - 2, top - 2), 1);
    EXPECT_EQ(getpixel(work_bitmap, left + 482, top + 14), 1);
    EXPECT_EQ(getpixel(work_bitmap, left - 3, top), 0);
    EXPECT_EQ(getpixel(work_bitmap, left + 240, top + 6), 5);
    EXPECT_EQ(getpixel(work_bitmap, left + 241, top + 6), 1);
    EXPECT_EQ(getpixel(screen, left + 100, top + 12), 5);
    int text = 0;
    for (int y = view_y + 150; y < view_y + 210; y++)
        for (int x = view_x; x < view_x + 640; x++) text += getpixel(screen, x, y) == 4;
    EXPECT_GT(text, 20);

    extend_loading_bar(75);
    EXPECT_EQ(getpixel(screen, left + 360, top + 6), 5);
    EXPECT_EQ(getpixel(screen, left + 361, top + 6), 1);
    EXPECT_EQ(getpixel(work_bitmap, left + 300, top + 6), 1);
    view_x = kept_x;
    view_y = kept_y;
}

TEST_F(ReliefTest, ControlEscapeDuringTheReliefLeavesWithCodeZero)
{
    EXPECT_EXIT(
        {
            for (const int* k = dos_key_to_al4(KEY_CONTROL); *k >= 0; k++) key[*k] = 1;
            for (const int* k = dos_key_to_al4(KEY_ESC); *k >= 0; k++) key[*k] = 1;
            calc_relief();
            std::exit(3);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
