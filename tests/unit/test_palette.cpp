// The game palette: the car half, the editors' tints, colour 0 and the
// timing bars.
#include <gtest/gtest.h>

#include <cstring>

#include "game/palette.h"
#include "game/screen.h"
#include "renderer/carpal.h"
#include "support/fake_screen.h"
#include "support/scripted_machine.h"

namespace {

// Builds a colour from ints. The palette's channels run from 0 to 63, and the filler byte is set
// so that no part of the struct is left undefined.
RGB rgb(int r, int g, int b)
{
    RGB c;
    c.r = (unsigned char)r;
    c.g = (unsigned char)g;
    c.b = (unsigned char)b;
    c.filler = 0;
    return c;
}

// Compares the three channels only. The filler byte carries no colour and may differ.
bool same(const RGB& a, const RGB& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class Palette : public ::testing::Test {
protected:
    FakeScreen fake{640, 480, 1024, 512};
    PALETTE saved_game, saved_car;
    // Read when the fixture is created, before SetUp sets the global to 0.
    int saved_bars = timing_bars;

    void SetUp() override
    {
        std::memcpy(saved_game, game_palette, sizeof(PALETTE));
        std::memcpy(saved_car, car_palette, sizeof(PALETTE));
        // The blue channel is 2 throughout the game palette and 5 throughout the car palette, so
        // no entry of one can pass for the other. Entry 200, for example, is (8, 1, 2) in the
        // first and (55, 50, 5) in the second.
        for (int i = 0; i < 256; i++) {
            game_palette[i] = rgb(i % 64, 1, 2);
            car_palette[i] = rgb(63 - i % 64, (i / 4) % 64, 5);
        }
        timing_bars = 0;
    }
    void TearDown() override
    {
        std::memcpy(game_palette, saved_game, sizeof(PALETTE));
        std::memcpy(car_palette, saved_car, sizeof(PALETTE));
        timing_bars = saved_bars;
    }

    // Needs at least one recorded write, because back() on an empty vector is undefined.
    static const FakeDisplay::PaletteWrite& last_write() { return FakeDisplay::palette_writes().back(); }
};

TEST_F(Palette, WithoutTintTheUpperHalfIsTheCarPaletteAndColourZeroBlack)
{
    // With the tint off the three colour values are ignored: this yellow must not appear anywhere.
    set_game_palette(false, 63, 63, 0);
    // SetUp left (0, 1, 2) in this entry, so the black comes from the call.
    EXPECT_TRUE(same(game_palette[0], rgb(0, 0, 0)));
    for (int i = 1; i < 128; i++) EXPECT_TRUE(same(game_palette[i], rgb(i % 64, 1, 2))) << i;
    for (int i = 128; i < 256; i++) EXPECT_TRUE(same(game_palette[i], car_palette[i])) << i;
    // The whole palette goes to the display in one write. Its entries are indexed by colour
    // number, whatever range was written.
    ASSERT_EQ(FakeDisplay::palette_writes().size(), 1u);
    EXPECT_EQ(last_write().from, 0);
    EXPECT_EQ(last_write().to, 255);
    for (int i = 0; i < 256; i++) EXPECT_TRUE(same(last_write().entries[i], game_palette[i])) << i;
}

TEST_F(Palette, TintsAreClampedAndLeaveEntry255)
{
    // Each channel is limited to 0 to 63 on its own: 70, 64 and 1000 become 63, and -5 and -100
    // become 0.
    struct {
        int r, g, b;
        RGB expected;
    } tints[] = {
        {70, -5, 63, rgb(63, 0, 63)},
        {63, 63, 0, rgb(63, 63, 0)},  // the editors' yellow, magenta and red
        {63, 0, 63, rgb(63, 0, 63)},
        {63, 0, 0, rgb(63, 0, 0)},
        {-100, 64, 1000, rgb(0, 63, 63)},
    };
    for (const auto& t : tints) {
        set_game_palette(true, t.r, t.g, t.b);
        EXPECT_TRUE(same(game_palette[0], rgb(0, 0, 0)));
        for (int i = 1; i < 128; i++) EXPECT_TRUE(same(game_palette[i], rgb(i % 64, 1, 2))) << i;
        // The tint fills entries 128 to 254 with a single colour. Entry 255 is checked apart, as
        // it keeps its car colour.
        for (int i = 128; i < 255; i++)
            EXPECT_TRUE(same(game_palette[i], t.expected)) << i << " tint " << t.r << "," << t.g << "," << t.b;
        EXPECT_TRUE(same(game_palette[255], car_palette[255]));
        EXPECT_TRUE(same(last_write().entries[200], t.expected));
    }
    // Without tint again, the car colours come back.
    set_game_palette(false, 0, 0, 0);
    // This works only if the tints went into game_palette alone and left car_palette as it was.
    for (int i = 128; i < 256; i++) EXPECT_TRUE(same(game_palette[i], car_palette[i])) << i;
}

TEST_F(Palette, BorderColourSetsOnlyTheScreensColourZero)
{
    set_game_palette(false, 0, 0, 0);
    // Drops the write of the whole palette above, so the count that follows covers the border
    // colour only.
    FakeDisplay::palette_writes().clear();
    set_border_colour(10, 20, 30);
    ASSERT_EQ(FakeDisplay::palette_writes().size(), 1u);
    EXPECT_EQ(last_write().from, 0);
    EXPECT_EQ(last_write().to, 0);
    EXPECT_TRUE(same(last_write().entries[0], rgb(10, 20, 30)));
    RGB now;
    get_color(0, &now);
    EXPECT_TRUE(same(now, rgb(10, 20, 30)));  // the library's copy follows
    // The border colour does not enter game_palette, which is why setting the whole palette below
    // brings black back.
    EXPECT_TRUE(same(game_palette[0], rgb(0, 0, 0)));

    set_game_palette(false, 0, 0, 0);
    EXPECT_TRUE(same(last_write().entries[0], rgb(0, 0, 0)));
}

TEST_F(Palette, ColourZeroIsWrittenOnlyWhenItChanges)
{
    set_game_palette(false, 0, 0, 0);
    FakeDisplay::palette_writes().clear();
    set_border_colour(10, 20, 30);
    set_border_colour(10, 20, 30);
    EXPECT_EQ(FakeDisplay::palette_writes().size(), 1u);
    // One step in a single channel is enough to count as a change.
    set_border_colour(10, 20, 31);
    EXPECT_EQ(FakeDisplay::palette_writes().size(), 2u);
    // A whole palette puts black back in entry 0: the same colour again is a
    // change once more.
    set_game_palette(false, 0, 0, 0);
    FakeDisplay::palette_writes().clear();
    set_border_colour(10, 20, 31);
    ASSERT_EQ(FakeDisplay::palette_writes().size(), 1u);
    EXPECT_TRUE(same(last_write().entries[0], rgb(10, 20, 31)));
}

TEST_F(Palette, DebugBarTouchesTheHardwareOnlyWithTimingBarsOn)
{
    FakeDisplay::palette_writes().clear();
    // Only the value 1 turns the bars on. Other values, even nonzero ones, must cause no write.
    for (int bars : {0, 2, -1}) {
        timing_bars = bars;
        debug_bar_1(63, 0, 0);
        debug_bar_1(0, 63, 0);
    }
    EXPECT_TRUE(FakeDisplay::palette_writes().empty());

    timing_bars = 1;
    debug_bar_1(63, 0, 0);
    debug_bar_1(0, 0, 63);
    // Each call sets colour 0 at once, so both colours are recorded in the order of the calls.
    ASSERT_EQ(FakeDisplay::palette_writes().size(), 2u);
    EXPECT_TRUE(same(FakeDisplay::palette_writes()[0].entries[0], rgb(63, 0, 0)));
    EXPECT_TRUE(same(FakeDisplay::palette_writes()[1].entries[0], rgb(0, 0, 63)));
}

TEST_F(Palette, ARangeIsWrittenInOneCallAndOnlyWhereTheScreenDiffers)
{
    PALETTE title;
    for (int i = 0; i < 256; i++) title[i] = rgb(i % 64, 40, 50);
    // Nothing is known of a fresh display: the whole range goes.
    FakeDisplay::palette_writes().clear();
    // Both ends of the range are included, so this covers the 128 entries of the upper half.
    plat_set_palette_range(title, 128, 255);
    ASSERT_EQ(FakeDisplay::palette_writes().size(), 1u);
    EXPECT_EQ(last_write().from, 128);
    EXPECT_EQ(last_write().to, 255);
    for (int i = 128; i < 256; i++) EXPECT_TRUE(same(last_write().entries[i], title[i])) << i;
    RGB now;
    // Reads the library's own copy of the palette, which has to follow what the display was given.
    get_color(200, &now);
    EXPECT_TRUE(same(now, title[200]));

    // The same colours again: no write at all.
    plat_set_palette_range(title, 128, 255);
    EXPECT_EQ(FakeDisplay::palette_writes().size(), 1u);

    // Two changed entries: one write from the first to the last of them.
    title[140] = rgb(1, 2, 3);
    // The nine entries between 140 and 150 have not changed but go along in the same write, which
    // covers eleven in all.
    title[150] = rgb(4, 5, 6);
    plat_set_palette_range(title, 128, 255);
    ASSERT_EQ(FakeDisplay::palette_writes().size(), 2u);
    EXPECT_EQ(last_write().from, 140);
    EXPECT_EQ(last_write().to, 150);

    // A whole palette replaces what is known: the car colours are back, so
    // the title's colours go again.
    set_game_palette(false, 0, 0, 0);
    FakeDisplay::palette_writes().clear();
    plat_set_palette_range(title, 128, 255);
    ASSERT_EQ(FakeDisplay::palette_writes().size(), 1u);
    EXPECT_EQ(last_write().from, 128);
    EXPECT_EQ(last_write().to, 255);
}

TEST_F(Palette, AWholePaletteTheDisplayShowsAlreadyIsNotWrittenAgainButStillWaits)
{
    ScriptedMachine m;
    PALETTE p;
    for (int i = 0; i < 256; i++) p[i] = rgb(i % 64, 7, 9);
    FakeDisplay::palette_writes().clear();
    const int start = m.tick();
    // The first call writes, and the second finds the same colours on the display and does not.
    plat_set_palette(p);
    plat_set_palette(p);
    EXPECT_EQ(FakeDisplay::palette_writes().size(), 1u);
    // One entry differs: the whole palette goes again.
    p[255] = rgb(1, 1, 1);
    plat_set_palette(p);
    ASSERT_EQ(FakeDisplay::palette_writes().size(), 2u);
    EXPECT_EQ(last_write().from, 0);
    EXPECT_EQ(last_write().to, 255);
    EXPECT_TRUE(same(last_write().entries[255], rgb(1, 1, 1)));
    // Each of the three calls takes one tick, including the one that wrote nothing. Code that
    // paces itself by this call would otherwise run faster whenever the palette stayed the same.
    EXPECT_EQ(m.tick(), start + 3);
}

}  // namespace
