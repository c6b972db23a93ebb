// The menus' drawing at 1280x1024, the largest mode: a full redraw of the
// main menu with its title picture, and one turn of the results table's
// idle step (four cars drawn at their rows and the changed rectangles sent
// to the screen). By default a memory bitmap stands in for the screen, which
// measures the game's own work; with "x11" the screen is a real 1280x1024
// window over the virtual screen (needs a display; an Xvfb will do).
//
//   bench_menus [turns] [x11]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/car.h"
#include "game/dirty_rect.h"
#include "game/level_build.h"
#include "game/messages.h"
#include "game/palette.h"
#include "game/placings.h"
#include "game/race.h"
#include "game/screen.h"
#include "game/startup.h"
#include "gui/global_menus.h"
#include "gui/prefs.h"
#include "levels/level.h"
#include "levels/relief.h"
#include "renderer/carpal.h"
#include "renderer/sprite_table.h"
#include "support/fake_screen.h"
#include "support/level_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Times {
    std::vector<double> ms;
    void add(Clock::time_point t0) { ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count()); }
    void print(const char* what)
    {
        std::sort(ms.begin(), ms.end());
        double sum = 0;
        for (double t : ms) sum += t;
        std::printf("  %-44s mean %.3f ms  median %.3f ms  99%% %.3f ms\n", what, sum / ms.size(), ms[ms.size() / 2],
                    ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const int turns = argc > 1 ? std::atoi(argv[1]) : 500;
    const bool x11 = argc > 2 && std::strcmp(argv[2], "x11") == 0;
    if (turns < 1) return 1;
    setenv("KESTRIX_NO_RETRACE_WAIT", "1", 1);

    std::ifstream f(std::string(KESTRIX_SOURCE_DIR) + "/data/demo.set", std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    if (chdir(KESTRIX_RUN_DIR) != 0) {
        std::printf("no run directory %s\n", KESTRIX_RUN_DIR);
        return 1;
    }
    // The title picture, as the game loads it before main().
    create_global_menus();

    const int vw = 2048, vh = 1024, sw = 1280, sh = 1024;
    virtual_x_max = picture_w = world_w = vw;
    virtual_y_max = picture_h = vh;
    world_h = 2 * vh;
    FakeScreen* memory = nullptr;
    if (x11) {
        plat_allegro_init();
        install_keyboard();
        if (plat_set_gfx_mode(GFX_AUTODETECT, sw, sh, vw, vh) != 0) {
            std::printf("no graphics mode: %s\n", allegro_error);
            return 1;
        }
        work_bitmap = create_bitmap(vw, vh);
        background_bitmap = create_bitmap(vw, vh);
        pattern_bitmap = make_dimming_pattern();
    } else {
        memory = new FakeScreen(sw, sh, vw, vh);
    }
    datafile = plat_load_datafile("data\\data.dat");
    if (!datafile) {
        std::printf("no data.dat in %s\n", KESTRIX_RUN_DIR);
        return 1;
    }
    gui_font = (FONT*)datafile[0].dat;
    default_palette = (RGB*)datafile[1].dat;
    load_car_palette();
    load_table_sprites();
    shadow_pattern = make_shadow_pattern();
    plat_text_mode(-4);
    init_relief();

    levels->read(read_list_text(text.str(), "demo.set"));
    exit_if_errors();
    LevelNode* largest = nullptr;
    for (LevelNode* l = levels->begin(); l; l = l->next())
        if (!largest || l->width * l->height > largest->width * largest->height) largest = l;
    current_level = largest;
    build_level();
    build_menus();
    create_race_objects();
    perm_number_of_cars = 10;
    xx_new_One_Player_Game();
    clear_messages();
    start_race();
    for (int i = 0; i < 300; i++) race_frame();
    set_game_palette(false, 0, 0, 0);

    std::printf("menus at %dx%d over a %dx%d picture, %s screen, %d turns\n", sw, sh, vw, vh, x11 ? "X11" : "memory",
                turns);

    // Every key in the main menu redraws it whole; its title colours are
    // already on the screen then, and only the first draw writes them.
    Times shown, written;
    for (int i = 0; i < turns; i++) {
        Clock::time_point t0 = Clock::now();
        main_menu->draw();
        shown.add(t0);
    }
    for (int i = 0; i < turns / 10 + 1; i++) {
        plat_forget_border_colour();
        Clock::time_point t0 = Clock::now();
        main_menu->draw();
        written.add(t0);
    }
    shown.print("main menu redraw, title colours on screen");
    written.print("main menu redraw, title colours written");

    // The table of the first four cars, as a finished race shows it.
    for (CarNode* c = racing_cars.begin(); c; c = c->next()) c->total_time = 5000 + 70 * c->car_number;
    current_level->best_time = 5000;
    current_level->best_player = String("Bench");
    RaceStatsMenu stats(String("RACE STATS"), &racing_cars);
    add_race_stats_rows(stats, *current_level);
    stats.draw();
    pattern_overlay = true;
    Times idle;
    for (int i = 0; i < turns; i++) {
        Clock::time_point t0 = Clock::now();
        stats.idle();
        idle.add(t0);
    }
    pattern_overlay = false;
    idle.print("RACE STATS idle turn (four cars)");
    (void)memory;
    std::_Exit(0);
}
