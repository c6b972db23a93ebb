// The F12 console: dropped text while off, the toggle, line wrapping and
// scrolling, the number formats and where it is drawn.
#include <gtest/gtest.h>

#include "game/console.h"
#include "game/screen.h"
#include "support/fake_screen.h"

namespace {

// The size of the view. Its height decides where the console goes, as that is placed from the
// bottom edge.
constexpr int SW = 640, SH = 480;

// Goes by the size of a, so b has to be of the same size for the answer to cover both.
bool same_pixels(BITMAP* a, BITMAP* b)
{
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y)) return false;
    return true;
}

// The right and bottom edges are exclusive: (0, 0, 8, 8) covers one character cell of 64 pixels.
bool blank(BITMAP* b, int x1, int y1, int x2, int y2)
{
    return count_colour(b, 0, x1, y1, x2, y2) == (x2 - x1) * (y2 - y1);
}

// Each test works on a fake screen and on Console objects of its own. The key table, the text mode
// and the view position are shared with the rest of the program, so SetUp gives them known values,
// and TearDown releases F12 and restores the text mode.
class ConsoleTest : public ::testing::Test {
protected:
    FakeScreen fake{SW, SH, 2048, 1024};
    int old_text_mode = plat_get_text_mode();
    const int f12 = dos_key_to_al4(KEY_F12)[0];

    void SetUp() override
    {
        plat_text_mode(-4);  // as start-up leaves it
        // A view away from the origin shows whether the console is placed relative to the view or
        // to the work bitmap.
        view_x = 100;
        view_y = 50;
    }
    void TearDown() override
    {
        // A test that stops early may leave the key down, which the next one would take for a
        // press.
        key[f12] = 0;
        plat_text_mode(old_text_mode);
    }

    // F12 pressed and released over two frames.
    void tap_f12(Console& c)
    {
        key[f12] = 1;
        c.update();
        // The second update has to see the key up, or the next press would count as the same one
        // still held.
        key[f12] = 0;
        c.update();
    }
    // A console switched on the way the player does it.
    void switch_on(Console& c)
    {
        // F12 is a toggle, so a tap on a console that is already on would switch it off.
        if (!c.on) tap_f12(c);
    }
};

TEST_F(ConsoleTest, StartsOffAndDropsWhatIsWritten)
{
    Console c;
    EXPECT_FALSE(c.on);
    c.write("dropped\n").write(42).write(3.5).write('x');
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_TRUE(blank(c.bitmap, 0, 0, console_w, console_h));
    // A fill of colour 5 makes a single drawn pixel show up in the count below.
    clear_to_color(work_bitmap, 5);
    c.update();
    EXPECT_EQ(count_colour(work_bitmap, 5), work_bitmap->w * work_bitmap->h);
    EXPECT_FALSE(c.ras.zone[ras_generation].on);
}

TEST_F(ConsoleTest, F12TogglesOncePerPressAndStartsEmpty)
{
    Console c, fresh;
    key[f12] = 1;
    c.update();
    EXPECT_TRUE(c.on);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 8);  // "<CONSOLE ON>\n"
    c.update();         // still held
    EXPECT_TRUE(c.on);
    EXPECT_EQ(c.y, 8);
    key[f12] = 0;
    c.update();
    c.write("some text\n");

    tap_f12(c);
    EXPECT_FALSE(c.on);
    c.write("lost while off\n");
    tap_f12(c);
    EXPECT_TRUE(c.on);

    // Switched on directly, so this console holds just the greeting written next. Equal pixels
    // then mean that "some text" was cleared and "lost while off" was dropped.
    fresh.on = true;
    fresh.write("<CONSOLE ON>\n");
    EXPECT_TRUE(same_pixels(c.bitmap, fresh.bitmap));
    EXPECT_EQ(c.y, 8);
}

TEST_F(ConsoleTest, DrawnAtTheBottomLeftOfTheWindowWithZeroTransparent)
{
    Console c;
    switch_on(c);
    clear_to_color(work_bitmap, 5);
    c.update();
    // With the view at (100, 50) this is (110, 440), as 50 + 480 - 90 = 440.
    const int left = view_x + 10, top = view_y + SH - 90;
    const RasZone z = c.ras.zone[ras_generation];
    EXPECT_TRUE(z.on);
    EXPECT_EQ(z.min_x, left);
    EXPECT_EQ(z.min_y, top);
    EXPECT_EQ(z.max_x, left + console_w);
    EXPECT_EQ(z.max_y, top + console_h);
    int wrong = 0;
    for (int y = 0; y < console_h; y++)
        for (int x = 0; x < console_w; x++) {
            const int p = getpixel(c.bitmap, x, y);
            // Where the console holds 0, the fill colour 5 has to show through.
            wrong += getpixel(work_bitmap, left + x, top + y) != (p ? p : 5);
        }
    EXPECT_EQ(wrong, 0);
    // Outside the console nothing may change: the fill loses exactly as many pixels as the console
    // has non-zero ones.
    EXPECT_EQ(count_colour(work_bitmap, 5), work_bitmap->w * work_bitmap->h - (console_w * console_h - count_colour(c.bitmap, 0)));
}

TEST_F(ConsoleTest, TextIsColourFourWithAColourOneShadow)
{
    Console c;
    c.on = true;
    c.x = 16;
    c.y = 16;
    c.write('A');
    EXPECT_EQ(c.x, 24);
    BITMAP* ink = create_bitmap(8, 8);
    clear_to_color(ink, 0);
    // Draws the same glyph alone as a reference, with a background of -1 so that its empty pixels
    // stay 0.
    textout_ex(ink, font, "A", 0, 0, 1, -1);
    int wrong = 0, inked = 0;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            if (!getpixel(ink, x, y)) continue;
            inked++;
            wrong += getpixel(c.bitmap, 15 + x, 15 + y) != 4;  // one up and left
            // The letter is drawn over its shadow and one pixel up and left of it. The shadow of
            // (x, y) is therefore hidden where the glyph also has ink at (x + 1, y + 1), and the
            // colour is not checked there.
            const bool covered = x < 7 && y < 7 && getpixel(ink, x + 1, y + 1);
            if (!covered) wrong += getpixel(c.bitmap, 16 + x, 16 + y) != 1;
        }
    // Without ink the loop would compare nothing and the test would pass for no reason.
    EXPECT_GT(inked, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(count_colour(c.bitmap, 0) + count_colour(c.bitmap, 1) + count_colour(c.bitmap, 4), console_w * console_h);
    destroy_bitmap(ink);
}

TEST_F(ConsoleTest, ALineHoldsSeventyEightCharactersTheLastOneCut)
{
    Console c;
    switch_on(c);
    for (int i = 0; i < 77; i++) c.write('W');
    // 77 characters of 8 pixels end at 616, on the second line because the greeting took the
    // first.
    EXPECT_EQ(c.x, 616);
    EXPECT_EQ(c.y, 8);
    c.write('W');  // the 78th, cut by the edge
    EXPECT_FALSE(blank(c.bitmap, 616, 8, 620, 16));
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 16);
    c.write('W');  // the 79th starts the next line
    EXPECT_EQ(c.x, 8);
    EXPECT_EQ(c.y, 16);
}

TEST_F(ConsoleTest, TheEleventhLineScrollsTheAreaUp)
{
    Console c;
    switch_on(c);  // line 1: "<CONSOLE ON>"
    // Eight short lines follow the greeting, which takes y from 8 to 8 + 8 x 8 = 72, the top of
    // the tenth line.
    for (char d = '2'; d <= '9'; d++) c.write(d).write('\n');
    EXPECT_EQ(c.y, 72);  // ten lines fit
    EXPECT_FALSE(blank(c.bitmap, 16, 0, 100, 8));
    c.write("X\n");  // the end of the tenth line moves the cursor to an eleventh
    // The line end would take y to 80; the scroll moves everything up by 8 and keeps the cursor at
    // 72.
    EXPECT_EQ(c.y, 72);
    EXPECT_EQ(c.x, 0);
    // "<CONSOLE ON>" is gone; the top line is now "2", a single character.
    EXPECT_TRUE(blank(c.bitmap, 16, 0, console_w, 8));
    EXPECT_FALSE(blank(c.bitmap, 0, 0, 8, 8));
    // The line that the scroll frees has to be cleared, or the old "X" would stay under the new
    // text.
    EXPECT_TRUE(blank(c.bitmap, 0, 72, console_w, 80));
    c.write('Z');
    EXPECT_FALSE(blank(c.bitmap, 0, 72, 8, 80));
}

TEST_F(ConsoleTest, NumbersAreWrittenWithPercentDAndPercentF)
{
    struct {
        double d;
        const char* text;
    } doubles[] = {{1.5, "1.500000"}, {-0.25, "-0.250000"}, {1234567.0, "1234567.000000"}};
    for (const auto& t : doubles) {
        Console a, b;
        a.on = b.on = true;
        a.write(t.d);
        b.write(t.text);
        EXPECT_EQ(a.x, b.x) << t.text;
        EXPECT_TRUE(same_pixels(a.bitmap, b.bitmap)) << t.text;
    }
    Console a, b;
    a.on = b.on = true;
    // No space or line end is put between two numbers, so -42 and 7 read as "-427".
    a.write(-42).write(7);
    b.write("-427");
    EXPECT_TRUE(same_pixels(a.bitmap, b.bitmap));
}

}  // namespace
