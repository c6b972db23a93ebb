// What the level tests and the level benchmark share: list-file text read
// the way the level bank is read, captured reports, text written into a
// std::string, and a stand-in display with the shared bitmaps and maps.
#ifndef KESTRIX_TESTS_LEVEL_FIXTURE_H
#define KESTRIX_TESTS_LEVEL_FIXTURE_H

#include <cstdio>
#include <string>

#include "dl2/io.h"
#include "dl2/list_file.h"
#include "dl2/rnode.h"
#include "dl2/tokeniser.h"
#include "game/startup.h"
#include "levels/relief.h"
#include "platform/plat.h"

class TextInput : public Input {
public:
    explicit TextInput(std::string text) : s(std::move(text)) {}
    int read_char() override { return pos < s.size() ? (unsigned char)s[pos++] : -1; }

private:
    std::string s;
    size_t pos = 0;
};

// "( ... )" read as the level bank's outer list; the root holds what is
// between the parentheses. The caller deletes the root.
inline RList* read_list_text(const std::string& text, const char* file_name = "test.set")
{
    Tokeniser t(new TextInput(text), file_name);
    RList* root = nullptr;
    return load_list_file(root, t, ListFileShape::one_outer_list);
}

class TextOutput : public Output {
public:
    std::string text;
    Output& write(const char* t) override { text += t; return *this; }
    Output& write(char c) override { text += c; return *this; }
    Output& write(int i) override { return write(std::to_string(i).c_str()); }
    Output& write(double d) override
    {
        char b[64];
        std::snprintf(b, sizeof b, "%f", d);
        return write(static_cast<const char*>(b));
    }
};

// A display that only counts palette writes, over memory bitmaps.
struct LevelDisplay {
    static int& palette_writes()
    {
        static int n = 0;
        return n;
    }
    static void set_palette(const RGB*, int, int, int) { palette_writes()++; }
    static int scroll(int, int) { return 0; }
};

// The screen state of a machine with a virtual screen of vw x vh shown in a
// sw x sh mode, with the relief and terrain maps made for it.
class LevelScreen {
public:
    LevelScreen(int vw = 2048, int vh = 1024, int sw = 640, int sh = 480)
    {
        plat_early_init();
        old_driver = gfx_driver;
        old_screen = screen;
        driver = GFX_DRIVER();
        driver.name = driver.desc = driver.ascii_name = "levels";
        driver.set_palette = LevelDisplay::set_palette;
        driver.scroll = LevelDisplay::scroll;
        driver.w = sw;
        driver.h = sh;
        gfx_driver = &driver;
        screen = create_bitmap(vw, vh);
        work_bitmap = create_bitmap(vw, vh);
        background_bitmap = create_bitmap(vw, vh);
        clear_to_color(screen, 0);
        clear_to_color(work_bitmap, 0);
        clear_to_color(background_bitmap, 0);
        gui_font = font;
        virtual_x_max = picture_w = world_w = vw;
        virtual_y_max = picture_h = vh;
        world_h = 2 * vh;
        init_relief();
        LevelDisplay::palette_writes() = 0;
    }

    // The picture and world of a level of w x h.
    static void use_size(int w, int h)
    {
        picture_w = world_w = w;
        picture_h = h;
        world_h = 2 * h;
    }

    ~LevelScreen()
    {
        free_relief();
        destroy_bitmap(screen);
        destroy_bitmap(work_bitmap);
        destroy_bitmap(background_bitmap);
        work_bitmap = background_bitmap = nullptr;
        screen = old_screen;
        gfx_driver = old_driver;
    }

    LevelScreen(const LevelScreen&) = delete;
    LevelScreen& operator=(const LevelScreen&) = delete;

private:
    GFX_DRIVER driver;
    GFX_DRIVER* old_driver;
    BITMAP* old_screen;
};

#endif
