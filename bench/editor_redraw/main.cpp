// Times the editors' full repaints (the picture, then the hill markers, or
// the road's dots and the node markers) on the largest levels of a level
// bank, over memory bitmaps standing in for a 640x480 window on a 2048x1024
// virtual screen. Prints the median, the 99th percentile and the worst of
// many repaints, and the median as a share of one 1/70 s frame.
//
//   bench_editor_redraw [bank] [repaints]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/level_build.h"
#include "gui/hill_editor.h"
#include "gui/track_editor.h"
#include "levels/level.h"
#include "support/level_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Times {
    double median, p99, worst;
};

template <class F>
Times time_repaints(int n, F f)
{
    std::vector<double> ms;
    ms.reserve(n);
    for (int i = 0; i < n; i++) {
        const Clock::time_point t0 = Clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return Times{ms[n / 2], ms[(n * 99) / 100], ms.back()};
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string bank = argc > 1 ? argv[1] : std::string(KESTRIX_SOURCE_DIR) + "/data/demo.set";
    const int repaints = argc > 2 ? std::atoi(argv[2]) : 300;
    std::ifstream f(bank, std::ios::binary);
    if (!f || repaints < 1) {
        std::printf("usage: bench_editor_redraw [bank] [repaints]\n");
        return 1;
    }
    std::stringstream text;
    text << f.rdbuf();

    LevelScreen display(2048, 1024);
    static RGB defaults[256];
    default_palette = defaults;
    levels->read(read_list_text(text.str(), "demo.set"));
    exit_if_errors();
    if (chdir(KESTRIX_RUN_DIR) != 0) std::printf("(no run directory: default palettes)\n");

    int largest = 0;
    for (LevelNode* l = levels->begin(); l; l = l->next()) largest = std::max(largest, l->width * l->height);

    const double frame_ms = 1000.0 / 70;
    std::printf("%-22s %9s %6s %6s  %-20s %8s %8s %8s %7s\n", "level", "size", "nodes", "hills", "repaint", "median",
                "p99", "worst", "frame");
    for (LevelNode* l = levels->begin(); l; l = l->next()) {
        if (l->width * l->height != largest) continue;
        current_level = l;
        build_level();
        const Times track = time_repaints(repaints, [] { redraw_track_editor(); });
        const Times hill = time_repaints(repaints, [] { redraw_hill_editor(); });
        for (const auto& row : {std::make_pair("redraw_track_editor", track), std::make_pair("redraw_hill_editor", hill)})
            std::printf("%-22s %4dx%-4d %6d %6d  %-20s %8.3f %8.3f %8.3f %6.1f%%\n", l->name.chars(), l->width,
                        l->height, l->track_list->size(), l->hill_list->size(), row.first, row.second.median,
                        row.second.p99, row.second.worst, 100 * row.second.median / frame_ms);
    }
    current_level = nullptr;
    return 0;
}
