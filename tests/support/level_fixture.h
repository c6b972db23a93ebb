// What the level tests and benchmarks share: list-file text read the way the
// level bank is read, and the stand-in display with the shared bitmaps and
// the maps.
#ifndef KESTRIX_TESTS_LEVEL_FIXTURE_H
#define KESTRIX_TESTS_LEVEL_FIXTURE_H

#include <string>

#include "dl2/io.h"
#include "dl2/list_file.h"
#include "dl2/rnode.h"
#include "dl2/tokeniser.h"
#include "game/screen.h"
#include "levels/relief.h"
#include "platform/plat.h"

#include "support/fake_screen.h"
#include "support/text_input.h"

// "( ... )" read as the level bank's outer list; the root holds what is
// between the parentheses. The caller deletes the root.
inline RList* read_list_text(const std::string& text, const char* file_name = "test.set")
{
    Tokeniser t(new TextInput(text), file_name);
    RList* root = nullptr;
    return load_list_file(root, t, ListFileShape::one_outer_list);
}

// The screen state of a machine with a virtual screen of vw x vh shown in a
// sw x sh mode, with the relief and terrain maps made for it.
class LevelScreen {
public:
    LevelScreen(int vw = 2048, int vh = 1024, int sw = 640, int sh = 480) : display(sw, sh, vw, vh)
    {
        gui_font = font;
        virtual_x_max = world_w = vw;
        virtual_y_max = vh;
        world_h = 2 * vh;
        init_relief();
    }

    // The picture and world of a level of w x h.
    static void use_size(int w, int h)
    {
        picture_w = world_w = w;
        picture_h = h;
        world_h = 2 * h;
    }

    ~LevelScreen() { free_relief(); }

    LevelScreen(const LevelScreen&) = delete;
    LevelScreen& operator=(const LevelScreen&) = delete;

private:
    FakeScreen display;
};

#endif
