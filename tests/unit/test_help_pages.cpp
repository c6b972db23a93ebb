// The help pages: rows as the file has them, read once, scrolled half a page
// below the top; and the two pages the game ships.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui/help_pages.h"
#include "support/child_process.h"
#include "support/menu_key_script.h"
#include "support/menu_screen.h"
#include "support/scratch_dir.h"

namespace {

// Walks the menu's own button chain until next() gives null, so the rows come back in list order
// with any line end still in the text.
std::vector<std::string> rows(Menu& m)
{
    std::vector<std::string> v;
    for (Button* b = m.buttons->begin(); b; b = b->next()) v.push_back(b->text.chars());
    return v;
}

class HelpPages : public ::testing::Test {
protected:
    MenuScreen display;
    ScratchDir scratch{"kestrix-help"};
};

TEST_F(HelpPages, RowsAreTheFilesLinesOfAtMost79CharactersWithTheirLineEnds)
{
    const std::string long_line(100, 'x');
    ASSERT_TRUE(write_bytes("readme.txt", "one\r\n" + long_line + "\n\nlast"));
    // The 100 x's are split 79 + 21. Only the second part carries the newline, so a row cut for
    // length has no line end of its own, and "last" gets none because the file has none there.
    TextFileMenu page(String("About the Game"), String("readme.txt"));
    {
        MenuKeyScript script{escape_stroke};
        EXPECT_EQ(page.press(0), 0);
    }
    EXPECT_EQ(rows(page), (std::vector<std::string>{"one\r\n", std::string(79, 'x'), std::string(21, 'x') + "\n",
                                                     "\n", "last"}));
    // Read once: a changed file is not read again.
    ASSERT_TRUE(write_bytes("readme.txt", "other\n"));
    MenuKeyScript script{escape_stroke};
    page.press(0);
    // Five is the count from the first reading. Reading the changed file again would give one row,
    // or six if it were added to the old ones.
    EXPECT_EQ(rows(page).size(), 5u);
}

TEST_F(HelpPages, ALongPageScrollsALineAtATimeOnceTheSelectionIsHalfAPageDown)
{
    std::string text;
    for (int i = 1; i <= 200; i++) text += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(write_bytes("editor.txt", text));
    TextFileMenu page(String("How to use the Editor"), String("editor.txt"));
    struct {
        std::vector<int> keys;
        int top, current;
    } cases[] = {
        // The first draw moves the selection half a page (6 rows) down.
        {{}, 1, 7},
        {{stroke(KEY_DOWN)}, 2, 8},
        {{stroke(KEY_UP)}, 1, 7},
        // Near the start Up leaves the page where it is.
        {{stroke(KEY_UP)}, 1, 7},
        {{stroke(KEY_PGDN), stroke(KEY_PGDN)}, 21, 27},
        {{stroke(KEY_END)}, 194, 200},
    };
    // The cases share one page and run in order, each starting from the top and selection the one
    // before left behind. Down takes 1/7 to 2/8 and the next case's Up brings it back. Two Page
    // Downs move both by 20, and End leaves the top six rows above row 200.
    for (const auto& c : cases) {
        MenuKeyScript script;
        for (int k : c.keys) script.add(k);
        script.add(escape_stroke);
        page.press(0);
        EXPECT_EQ(page.top->index, c.top);
        EXPECT_EQ(page.current->index, c.current);
        EXPECT_EQ(script.dry, 0);
    }
}

TEST_F(HelpPages, LinesDrawOnlyTheirGlyphsOverThePicture)
{
    // Colour 40 is none of the colours counted below, so whatever is counted was put there by the
    // two draw calls.
    clear_to_color(work_bitmap, 40);
    TextLine line(String("ab cd\n"));
    line.draw(100);
    line.draw_selected(200);
    EXPECT_GT(count_colour(work_bitmap, 4, 16, 100, 60, 108), 0);
    EXPECT_GT(count_colour(work_bitmap, 4, 16, 200, 60, 208), 0);
    // No box behind the text, no shadow, no selection mark.
    EXPECT_EQ(count_colour(work_bitmap, 0), 0);
    EXPECT_EQ(count_colour(work_bitmap, 1), 0);
    EXPECT_EQ(count_colour(work_bitmap, 8), 0);
    EXPECT_EQ(line.press(100), 0);
}

TEST_F(HelpPages, AMissingPageIsReportedWithItsDirectoriesAndEndsTheProgram)
{
    // The missing file ends the process, so the page is opened in a child whose exit code and
    // output can still be checked here.
    ChildResult r = run_in_child([] {
        TextFileMenu page(String("About"), String("nothere.txt"));
        MenuKeyScript script;
        page.press(0);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("Unable to find file: 'nothere.txt' in path:\n(0) = .\\\n(1) = ..\\\n(2) = ..\\docs\\\n(3) = \\\n"),
              std::string::npos)
        << r.out;
}

std::string read_file(const std::string& path)
{
    // Binary mode keeps line ends as they are stored. A file that can't be opened gives an empty
    // string, which the caller's size check catches.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ShippedHelpPages, PlainTextThatFitsTheMenuFontBesideTheScrollBarAt640x480)
{
    plat_early_init();
    const std::string data = generated_data_dat();
    ASSERT_FALSE(data.empty());
    DATAFILE* d = load_datafile(data.c_str());
    ASSERT_NE(d, nullptr);
    const FONT* menu_font = (FONT*)d[0].dat;
    for (const char* name : {"readme.txt", "editor.txt"}) {
        const std::string text = read_file(std::string(TEST_SOURCE_DIR) + "/../data/" + name);
        ASSERT_GT(text.size(), 1000u) << name;
        EXPECT_EQ(text, read_file(std::string(KESTRIX_RUN_DIR) + "/" + name)) << name << " in the run directory";
        ASSERT_EQ(text.back(), '\n');
        std::istringstream in(text);
        std::string line;
        int n = 0;
        // getline removes the newline but keeps a carriage return, so a page with CR LF line ends
        // fails the character range check below.
        while (std::getline(in, line)) {
            n++;
            EXPECT_LE(line.size(), 70u) << name << ":" << n;
            for (char c : line) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << name << ":" << n << " byte " << (int)c;
            // From x 16 to the scroll bar at 580.
            EXPECT_LE(text_length(menu_font, line.c_str()), 564) << name << ":" << n;
        }
    }
    // menu_font points into this data file, so it is unloaded only after the last width is
    // measured.
    unload_datafile(d);
}

}  // namespace
