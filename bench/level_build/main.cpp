// Builds every level of a level bank as the game does (terrain, relief,
// palette, picture, crossings) over memory bitmaps standing in for a 640x480
// window on a 2048x1024 virtual screen, and prints the time per level and
// per million picture pixels, the best of several runs on one core.
//
//   bench_level_build [bank] [runs] [--pictures DIR]
//
// The bank defaults to the shipped data/demo.set; palettes are read from the
// run directory. --pictures saves each level's picture as DIR/<n>.pcx.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "game/level_build.h"
#include "game/screen.h"
#include "levels/level.h"
#include "levels/level_palette.h"
#include "levels/relief.h"
#include "levels/track.h"
#include "levels/track_surface.h"
#include "support/level_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

template <class F>
double time_ms(F f)
{
    Clock::time_point t0 = Clock::now();
    f();
    return ms_since(t0);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string bank = std::string(KESTRIX_SOURCE_DIR) + "/data/demo.set";
    std::string pictures;
    int runs = 5;
    int positional = 0;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc)
            pictures = argv[++i];
        else if (positional++ == 0)
            bank = argv[i];
        else
            runs = std::atoi(argv[i]);
    }
    std::ifstream f(bank, std::ios::binary);
    if (!f) {
        std::printf("cannot read %s\n", bank.c_str());
        return 1;
    }
    std::stringstream text;
    text << f.rdbuf();

    LevelScreen display(2048, 1024);
    static RGB defaults[256];
    default_palette = defaults;
    RList* root = read_list_text(text.str(), "demo.set");
    levels->read(root);
    exit_if_errors();
    // The palette files are found the way the game finds them.
    if (chdir(KESTRIX_RUN_DIR) != 0) std::printf("(no run directory: default palettes)\n");

    std::printf("%-22s %9s %10s %8s %8s %8s %8s %8s %10s\n", "level", "size", "build ms", "surface", "relief",
                "palette", "picture", "marks", "ms/Mpixel");
    int n = 0;
    for (LevelNode* l = levels->begin(); l; l = l->next(), n++) {
        double best = 1e9, surface = 1e9, relief = 1e9, palette = 1e9, picture = 1e9, marks = 1e9;
        for (int r = 0; r < runs; r++) {
            current_level = l;
            loaded_palette_name = "";
            best = std::min(best, time_ms([] { build_level(); }));
            loaded_palette_name = "";
            surface = std::min(surface, time_ms([] { render_track_surface(); }));
            relief = std::min(relief, time_ms([] { calc_relief(); }));
            palette = std::min(palette, time_ms([] { load_level_palette(); }));
            picture = std::min(picture, time_ms([] { draw_relief(); }));
            marks = std::min(marks, time_ms([] { render_track_crossings(); }));
        }
        const double mpixels = l->width * (double)l->height / 1e6;
        std::printf("%-22s %4dx%-4d %10.2f %8.2f %8.2f %8.2f %8.2f %8.2f %10.2f\n", l->name.chars(), l->width,
                    l->height, best, surface, relief, palette, picture, marks, best / mpixels);
        if (!pictures.empty()) {
            char path[512];
            std::snprintf(path, sizeof path, "%s/%d.pcx", pictures.c_str(), n);
            BITMAP* sub = create_sub_bitmap(background_bitmap, 0, 0, l->width, l->height);
            save_bitmap(path, sub, game_palette);
            destroy_bitmap(sub);
        }
    }
    current_level = nullptr;
    return 0;
}
