// The work of one frame of a ten-car race on the largest shipped level: the
// real race loop's frame, with the retrace wait off, timed over many frames
// on one core; then the same frames split into physics, drawing and screen
// update. By default a memory bitmap stands in for the screen, which
// measures the game's own work; with "x11" the screen is a real 640x480
// window over the virtual screen (needs a display; an Xvfb will do).
//
//   bench_race_frame [frames] [x11]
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

#include "game/camera.h"
#include "game/car.h"
#include "game/hogs.h"
#include "game/level_build.h"
#include "game/messages.h"
#include "game/race.h"
#include "game/screen.h"
#include "gui/prefs.h"
#include "levels/level.h"
#include "levels/relief.h"
#include "renderer/carpal.h"
#include "renderer/sprite_table.h"
#include "support/level_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A display that scrolls and sets palettes without doing anything.
int no_scroll(int, int) { return 0; }
void no_palette(const RGB*, int, int, int) {}

void memory_screen(int sw, int sh, int vw, int vh)
{
    static GFX_DRIVER driver;
    driver = GFX_DRIVER();
    driver.name = driver.desc = driver.ascii_name = "bench";
    driver.scroll = no_scroll;
    driver.set_palette = no_palette;
    driver.w = sw;
    driver.h = sh;
    gfx_driver = &driver;
    screen = create_bitmap(vw, vh);
    clear_to_color(screen, 0);
}

struct Phases {
    double physics = 0, drawing = 0, update = 0;
};

// The frame's steps in the race loop's order, timed in three groups.
void split_frame(Phases& p)
{
    Clock::time_point t0 = Clock::now();
    frame_counter++;
    for (CarNode* c = racing_cars.begin(); c; c = c->next()) {
        c->check_checkpoint();
        c->set_controls();
    }
    const int sub_steps = 1 << (time_shift + 1);
    for (int i = 0; i < sub_steps; i++) {
        for (CarNode* c = racing_cars.begin(); c; c = c->next()) c->place_wheels();
        racing_cars.car_to_car();
        for (CarNode* c = racing_cars.begin(); c; c = c->next()) c->physics_step();
    }
    for (HogNode* h = hogs.begin(); h; h = h->next()) h->move();
    Clock::time_point t1 = Clock::now();
    for (CarNode* c = racing_cars.begin(); c; c = c->next()) c->render_sprite();
    for (ObjectNode* o = active_objects.begin(); o; o = o->next()) o->draw_shadow();
    for (CarNode* c = racing_cars.begin(); c; c = c->next())
        if (!c->finished) c->draw_checkpoint_marker();
    for (ObjectNode* o = active_objects.begin(); o; o = o->next()) o->draw();
    update_depth_keys();
    show_messages();
    Clock::time_point t2 = Clock::now();
    update_view(player1_car, nullptr);
    Clock::time_point t3 = Clock::now();
    p.physics += std::chrono::duration<double, std::milli>(t1 - t0).count();
    p.drawing += std::chrono::duration<double, std::milli>(t2 - t1).count();
    p.update += std::chrono::duration<double, std::milli>(t3 - t2).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 3000;
    const bool x11 = argc > 2 && std::strcmp(argv[2], "x11") == 0;
    if (frames < 1) return 1;
    // No timer is installed, so nothing waits for the retrace.
    setenv("KESTRIX_NO_RETRACE_WAIT", "1", 1);

    std::ifstream f(std::string(KESTRIX_SOURCE_DIR) + "/data/demo.set", std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    if (chdir(KESTRIX_RUN_DIR) != 0) {
        std::printf("no run directory %s\n", KESTRIX_RUN_DIR);
        return 1;
    }

    const int vw = 2048, vh = 1024, sw = 640, sh = 480;
    virtual_x_max = picture_w = world_w = vw;
    virtual_y_max = picture_h = vh;
    world_h = 2 * vh;
    if (x11) {
        plat_allegro_init();
        install_keyboard();
        if (plat_set_gfx_mode(GFX_AUTODETECT, sw, sh, vw, vh) != 0) {
            std::printf("no graphics mode: %s\n", allegro_error);
            return 1;
        }
    } else {
        plat_early_init();
        memory_screen(sw, sh, vw, vh);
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
    work_bitmap = create_bitmap(vw, vh);
    background_bitmap = create_bitmap(vw, vh);
    shadow_pattern = create_bitmap(2, 2);
    clear_to_color(shadow_pattern, 0);
    putpixel(shadow_pattern, 0, 0, 1);
    putpixel(shadow_pattern, 1, 1, 1);
    plat_text_mode(-4);
    init_relief();

    levels->read(read_list_text(text.str(), "demo.set"));
    exit_if_errors();
    LevelNode* largest = nullptr;
    for (LevelNode* l = levels->begin(); l; l = l->next())
        if (!largest || l->width * l->height > largest->width * largest->height) largest = l;
    current_level = largest;
    build_level();

    create_race_objects();
    perm_number_of_cars = 10;
    xx_new_One_Player_Game();
    clear_messages();
    start_race();
    // Into the race: the cars spread out and the hogs wander.
    for (int i = 0; i < 300; i++) race_frame();

    std::vector<double> times(frames);
    for (int i = 0; i < frames; i++) {
        Clock::time_point t0 = Clock::now();
        race_frame();
        times[i] = ms_since(t0);
    }
    Phases p;
    for (int i = 0; i < frames; i++) split_frame(p);

    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double t : times) sum += t;
    const double mean = sum / frames, frame_ms = 1000.0 / 70;
    int finished = 0;
    for (CarNode* c = racing_cars.begin(); c; c = c->next()) finished += c->finished;
    std::printf("race frame, %d cars on \"%s\" (%dx%d), %s screen, %d frames\n", racing_cars.size(),
                current_level->name.chars(), current_level->width, current_level->height, x11 ? "X11" : "memory",
                frames);
    std::printf("  whole frame   mean %.3f ms  median %.3f ms  99%% %.3f ms  max %.3f ms\n", mean,
                sorted[frames / 2], sorted[std::min(frames - 1, frames * 99 / 100)], sorted[frames - 1]);
    std::printf("  share of the 1/70 s frame: %.1f %% (mean), %.1f %% (99%%)\n", 100 * mean / frame_ms,
                100 * sorted[std::min(frames - 1, frames * 99 / 100)] / frame_ms);
    std::printf("  split: physics %.3f ms, drawing %.3f ms, screen update %.3f ms\n", p.physics / frames,
                p.drawing / frames, p.update / frames);
    std::printf("  (%d computer cars finished meanwhile)\n", finished);
    return 0;
}
