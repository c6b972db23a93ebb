// The menus' text: shadows, titles, widths, and the key names.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "gui/key_names.h"
#include "gui/menu_text.h"
#include "support/child_process.h"
#include "support/menu_screen.h"

namespace {

// Checks the key names against a full written table, and the menu text by comparing pixels. The
// drawing tests paint one bitmap through the menu functions and a second by a simpler or more
// direct route, then require the two to be equal everywhere. Colour counts back this up where two
// blank bitmaps would also match.
TEST(KeyNames, EveryRowAsTheKeyboardSetUpShowsIt)
{
    const char* table =
        "|Esc|1 |2 |3|4|5|6|7|8|9|0|Minus  -|Equals  =|Backspace|Tab|Q|W|E|R|T|Y|U|I|O|P|"
        "Open Brace  [|Close Brace  ]|Enter|Control|A|S|D|F|G|H|J|K|L|Colon  :|Quote  '|Tilde  ~|"
        "Left Shift|Backslash  \\|Z|X|C|V|B|N|M|Comma  ,|Full Stop  .|Slash  /|Right Shift|"
        "Asterisk  *|Alt|Space|Caps Lock|F1|F2|F3|F4|F5|F6|F7|F8|F9|F10|Numlock|Scrlock|Home|"
        "Cursor Up|Pgup|Minus Pad|Cursor Left|5 Pad|Cursor Right|Plus Pad|End|Cursor Down|Pgdn|"
        "Insert|Del|F11|F12";
    std::istringstream in(table);
    std::string name;
    int code = 0;
    // The table begins with a separator, so the first name is empty and belongs to code 0; after
    // that each name's place is its scan code.
    while (std::getline(in, name, '|')) {
        ASSERT_LT(code, 86);
        ASSERT_NE(key_names[code], nullptr) << code;
        EXPECT_EQ(std::string(key_names[code]), name) << "code " << code;
        EXPECT_EQ(std::string(key_name(code)), name) << "code " << code;
        code++;
    }
    // A shorter table would pass the loop, so the count is checked as well.
    EXPECT_EQ(code, 86);
    // Rows 86 and 87 have no text; F11's own code (87) shows an empty name.
    EXPECT_EQ(key_names[86], nullptr);
    EXPECT_EQ(key_names[87], nullptr);
    EXPECT_STREQ(key_name(86), "");
    EXPECT_STREQ(key_name(KEY_F11), "");
    EXPECT_STREQ(key_name(KEY_F12), "");
    EXPECT_STREQ(key_name(-1), "");
}

class MenuText : public ::testing::Test {
protected:
    MenuScreen display;
    BITMAP* b = create_bitmap(900, 60);
    BITMAP* expected = create_bitmap(900, 60);
    void SetUp() override
    {
        // create_bitmap does not clear its memory, so leftover pixels could make equal drawings
        // differ.
        clear_to_color(b, 0);
        clear_to_color(expected, 0);
    }
    void TearDown() override
    {
        destroy_bitmap(b);
        destroy_bitmap(expected);
    }
    // Compares whole bitmaps, so a stray pixel far from the text fails too.
    bool same_pixels()
    {
        for (int y = 0; y < b->h; y++)
            for (int x = 0; x < b->w; x++)
                if (getpixel(b, x, y) != getpixel(expected, x, y)) return false;
        return true;
    }
};

TEST_F(MenuText, EveryGlyphHasItsShadowOnePixelRightAndBelow)
{
    for (auto draw : {draw_char, draw_small_char}) {
        clear_to_color(b, 0);
        clear_to_color(expected, 0);
        draw(b, 'A', 20, 20, 19);
        // The shadow goes first because the glyph must cover it where they overlap. The position
        // asked for is the shadow's; the glyph lies one pixel up and left, at 19,19.
        textout_ex(expected, font, "A", 20, 20, 1, -1);
        textout_ex(expected, font, "A", 19, 19, 19, -1);
        EXPECT_TRUE(same_pixels());
        EXPECT_GT(count_colour(b, 1), 0);
        EXPECT_GT(count_colour(b, 19), 0);
    }
}

TEST_F(MenuText, TitlesAreCapitalsCentredOnTheViewAndLeaveTheCallersTextAlone)
{
    view_x = 100;
    String title("Editor Menu: 2 rows");
    String shared = title;
    draw_title(b, shared, 10, 19);
    // The title is drawn in capitals from a copy, and that must not reach the caller's string.
    EXPECT_TRUE(title.equals("Editor Menu: 2 rows"));
    const String upper("EDITOR MENU: 2 ROWS");
    // The 19 characters are 152 pixels wide, so in a 640-pixel view starting at 100 the text
    // begins at 344.
    draw_text(expected, upper, 100 + (640 - text_width(upper)) / 2, 10, 19);
    EXPECT_TRUE(same_pixels());
}

TEST_F(MenuText, LongTextsAreMeasuredByTheirFirst79CharactersButDrawnWhole)
{
    EXPECT_EQ(text_width(String("")), 0);
    const String long_text(std::string(100, 'x').c_str());
    EXPECT_EQ(text_width(long_text), 79 * 8);
    draw_text(b, long_text, 0, 10, 19);
    // The hundredth character's cell is x 792 to 799; the count starts one pixel earlier because
    // glyphs sit one left of their position.
    EXPECT_GT(count_colour(b, 19, 99 * 8 - 1, 0, 100 * 8, 60), 0);
    draw_small_text(expected, long_text, 0, 10, 19);
    EXPECT_TRUE(same_pixels());

    clear_to_color(b, 0);
    draw_text(b, String(""), 10, 10, 19);
    draw_title(b, String(""), 10, 19);
    EXPECT_EQ(count_colour(b, 0), b->w * b->h);
}

TEST(MenuTextFont, WithoutTheMenuFontDrawingStopsTheProgram)
{
    ChildResult r = run_in_child([] {
        MenuScreen display;
        // Done in the child, so the other tests keep their font.
        gui_font = nullptr;
        draw_text(screen, String("x"), 0, 0, 4);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("*** Assertion failed at menu_text.cpp line "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(": gui_font"), std::string::npos) << r.out;
}

}  // namespace
