// The parts of start-up that need no display: the command line, the
// patterns and the mouse pointer (and its freeing at exit), and the text
// format the library is started with.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/screen.h"
#include "game/startup.h"
#include "support/child_process.h"

namespace {

TEST(StartUp, CommandLine)
{
    struct {
        std::vector<const char*> args;
        int exit_code;
        const char* out;
        bool sound;
    } cases[] = {
        {{}, 0, "", true},
        {{"-paranoid", "-no-paranoid"}, 0, "", true},
        {{"-no-sound"}, 0, "", false},
        {{"-no-sound", "-sound"}, 0, "", true},
        {{"-no-sound", "fast", "-Sound"}, 1, "Unrecognized option: fast\nUnrecognized option: -Sound\n", false},
        {{"-no"}, 1, "Unrecognized option: -no\n", true},  // no abbreviations
    };
    for (const auto& c : cases) {
        ChildResult r = run_in_child([&c] {
            std::vector<char*> argv{const_cast<char*>("kestrix")};
            for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
            main_argc = (int)argv.size();
            main_argv = argv.data();
            use_sound = true;
            parse_options();
            std::printf("sound %d\n", use_sound ? 1 : 0);
        });
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
        std::string expected = c.out;
        if (c.exit_code == 0) expected += c.sound ? "sound 1\n" : "sound 0\n";
        EXPECT_EQ(r.out, expected);
    }
}

std::vector<std::string> rows(BITMAP* b)
{
    std::vector<std::string> out;
    for (int y = 0; y < b->h; y++) {
        std::string row;
        for (int x = 0; x < b->w; x++) row += (char)('0' + getpixel(b, x, y));
        out.push_back(row);
    }
    return out;
}

TEST(StartUp, Patterns)
{
    plat_early_init();
    BITMAP* shadow = make_shadow_pattern();
    BITMAP* dim = make_dimming_pattern();
    EXPECT_EQ(rows(shadow), (std::vector<std::string>{"10", "01"}));
    EXPECT_EQ(rows(dim), (std::vector<std::string>{"1101", "0111"}));
    destroy_bitmap(shadow);
    destroy_bitmap(dim);
}

TEST(StartUp, MousePointer)
{
    plat_early_init();
    BITMAP* b = make_mouse_cursor();
    ASSERT_EQ(b->w, 32);
    ASSERT_EQ(b->h, 32);
    // The ticks alternate 1, 4, 1, 4, 1 from each edge towards the middle;
    // those at 32 fall outside and are clipped.
    const int tick[5] = {1, 4, 1, 4, 1};
    for (int i = 0; i <= 4; i++) {
        EXPECT_EQ(getpixel(b, 16, i), tick[i]) << i;
        EXPECT_EQ(getpixel(b, i, 16), tick[i]) << i;
        if (i > 0) {
            EXPECT_EQ(getpixel(b, 16, 32 - i), tick[i]) << i;
            EXPECT_EQ(getpixel(b, 32 - i, 16), tick[i]) << i;
        }
    }
    // Apart from the ticks, only a ring of radius 15 in colour 1.
    int ring = 0, stray = 0;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            const bool on_tick = (x == 16 && (y <= 4 || y >= 28)) || (y == 16 && (x <= 4 || x >= 28));
            const int c = getpixel(b, x, y);
            if (on_tick || c == 0) continue;
            const int d2 = (x - 16) * (x - 16) + (y - 16) * (y - 16);
            if (c == 1 && d2 >= 14 * 14 && d2 <= 16 * 16)
                ring++;
            else
                stray++;
        }
    EXPECT_GT(ring, 60);
    EXPECT_EQ(stray, 0);
    destroy_bitmap(b);
}

TEST(CursorBitmap, IsFreedBeforeTheHooksRegisteredEarlier)
{
    const ChildResult r = run_in_child([] {
        plat_early_init();
        mouse_cursor_bitmap = create_bitmap(32, 32);
        // Registered before it, so run after it.
        std::atexit([] { std::printf("cursor %s\n", mouse_cursor_bitmap ? "kept" : "freed"); });
        register_bitmap_cleanup();
        std::exit(0);
    });
    EXPECT_EQ(r.out, "cursor freed\n");
}

TEST(StartUp, TextIsReadByteForByte)
{
    plat_early_init();
    EXPECT_EQ(get_uformat(), U_ASCII);
    // Two bytes above 127 that UTF-8 would read as one character.
    EXPECT_EQ(text_length(font, "\xC3\xA9"), 16);
}

}  // namespace
