// The work of one race frame on the largest shipped level: the real race
// loop's frame with the retrace wait off, player 1 driven by the autopilot
// so that the view scrolls as in a race, timed frame by frame on one core,
// whole and in three parts: physics, drawing and screen update.
//
// Modes: "hot" runs frame after frame; "paced" sleeps 12 ms (most of the
// 1/70 s frame) before each timed frame, as the game does in its retrace
// wait, so the frame starts with the caches and branch predictors as the
// rest of the machine left them. By default a memory bitmap stands in for
// the screen, which measures the game's own work; with -x11 the screen is a
// real 640x480 window over the virtual screen (needs a display; an Xvfb
// will do), which adds what the library does to show it.
//
//   bench_race_frame [-cars 1,2,5,10,20] [-hot | -paced] [-frames N] [-paced-frames N] [-x11]
//
// One row per car count and mode: the whole frame's median and 99th
// percentile in ms and as a share of 1/70 s, the medians of the three
// parts, and physics plus drawing per car.
#include <time.h>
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
#include "game/level_build.h"
#include "game/messages.h"
#include "game/race.h"
#include "game/screen.h"
#include "game/startup.h"
#include "game/view.h"
#include "gui/prefs.h"
#include "levels/level.h"
#include "levels/relief.h"
#include "platform/large_bitmap.h"
#include "renderer/carpal.h"
#include "renderer/sprite_table.h"
#include "support/autopilot.h"
#include "support/level_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

const double frame_ms = 1000.0 / 70;
const int paced_sleep_us = 12000;

double ms_between(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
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
    // In 2 MB pages, as the window driver's own copy of the screen is.
    screen = plat_create_large_bitmap(vw, vh);
    clear_to_color(screen, 0);
}

void pause_before_frame()
{
    timespec t{0, paced_sleep_us * 1000L};
    nanosleep(&t, nullptr);
}

struct Times {
    std::vector<double> whole, physics, drawing, update;
};

// The race frame's own calls mark where its parts begin and end: the
// linker sends the race loop's calls of the car picture step and of the
// view update through these (see CMakeLists.txt).
Clock::time_point frame_start, first_picture, view_start, view_end;
bool picture_seen = false;

}  // namespace

extern "C" void __real__ZN7CarNode13render_spriteEv(CarNode* car);
extern "C" void __real__Z11update_viewP7CarNodeS0_(CarNode* a, CarNode* b);

extern "C" void __wrap__ZN7CarNode13render_spriteEv(CarNode* car)
{
    if (!picture_seen) {
        picture_seen = true;
        first_picture = Clock::now();
    }
    __real__ZN7CarNode13render_spriteEv(car);
}

extern "C" void __wrap__Z11update_viewP7CarNodeS0_(CarNode* a, CarNode* b)
{
    view_start = Clock::now();
    __real__Z11update_viewP7CarNodeS0_(a, b);
    view_end = Clock::now();
}

namespace {

// One race frame, whole and in its parts: physics (with the controls and
// the hogs) up to the first car picture, drawing up to the view update,
// and the screen update.
void timed_frame(Times& t)
{
    picture_seen = false;
    frame_start = Clock::now();
    race_frame();
    const Clock::time_point end = Clock::now();
    t.whole.push_back(ms_between(frame_start, end));
    if (!picture_seen) first_picture = view_start;
    t.physics.push_back(ms_between(frame_start, first_picture));
    t.drawing.push_back(ms_between(first_picture, view_start));
    t.update.push_back(ms_between(view_start, view_end));
}

double percentile(std::vector<double> v, int p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * p / 100)];
}

std::vector<int> parse_counts(const char* s)
{
    std::vector<int> v;
    for (const char* p = s; *p;) {
        char* end;
        long n = std::strtol(p, &end, 10);
        if (end == p) break;
        if (n >= 1 && n <= 21) v.push_back((int)n);
        p = *end == ',' ? end + 1 : end;
        if (end == p && *p) break;
    }
    return v;
}

// A new race of `cars` cars, released and run into the race: the cars
// spread out and the hogs wander.
void new_race(int cars, Autopilot& pilot)
{
    std::srand(1);
    perm_number_of_cars = cars;
    xx_new_One_Player_Game();
    clear_messages();
    start_race();
    ScreenScoll::set_position(fix(0), fix(0));
    pilot.restart();
    for (int i = 0; i < 300; i++) {
        pilot.drive();
        race_frame();
    }
}

// One mode: `frames` timed frames.
Times run_mode(int frames, bool paced, Autopilot& pilot, int& views_moved)
{
    Times t;
    int last_x = view_x, last_y = view_y;
    for (int i = 0; i < frames; i++) {
        pilot.drive();
        if (paced) pause_before_frame();
        timed_frame(t);
        views_moved += view_x != last_x || view_y != last_y;
        last_x = view_x;
        last_y = view_y;
    }
    return t;
}

void print_row(int cars, bool x11, bool paced, const Times& t, int views_moved)
{
    const double med = percentile(t.whole, 50), p99 = percentile(t.whole, 99);
    const double ph = percentile(t.physics, 50), dr = percentile(t.drawing, 50), up = percentile(t.update, 50);
    std::printf("| %4d | %-6s | %-5s | %6.3f | %5.1f %% | %6.3f | %5.1f %% | %7.3f | %7.3f | %6.3f | %7.4f | %4.0f %% |\n",
                cars, x11 ? "X11" : "memory", paced ? "paced" : "hot", med, 100 * med / frame_ms, p99,
                100 * p99 / frame_ms, ph, dr, up, (ph + dr) / cars, 100.0 * views_moved / (double)t.whole.size());
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts = {10};
    bool x11 = false, hot = true, paced = true;
    int frames = 3000, paced_frames = 1000;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "-cars" && more)
            counts = parse_counts(argv[++i]);
        else if (a == "-frames" && more)
            frames = std::atoi(argv[++i]);
        else if (a == "-paced-frames" && more)
            paced_frames = std::atoi(argv[++i]);
        else if (a == "-x11")
            x11 = true;
        else if (a == "-hot")
            paced = false;
        else if (a == "-paced")
            hot = false;
        else {
            std::printf("usage: bench_race_frame [-cars 1,2,5,10,20] [-hot | -paced] [-frames N] [-paced-frames N] [-x11]\n");
            return 1;
        }
    }
    if (counts.empty() || frames < 1 || paced_frames < 1) return 1;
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
    work_bitmap = plat_create_large_bitmap(vw, vh);
    background_bitmap = plat_create_large_bitmap(vw, vh);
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
    // The race objects as the game makes them, freed by its exit hook
    // before the library shuts down.
    use_sound = false;
    start_game();

    std::printf("race frame on \"%s\" (%dx%d), %s screen; hot: %d frames, paced (%d ms sleep before each): %d frames\n",
                current_level->name.chars(), current_level->width, current_level->height, x11 ? "X11" : "memory",
                frames, paced_sleep_us / 1000, paced_frames);
    std::printf("times in ms; share of the 1/70 s frame; parts are medians; per car = (physics + drawing) / cars;\n"
                "view moved = frames whose view scrolled\n");
    std::printf("| cars | screen | mode  | median |  share  |  99 %%  |  share  | physics | drawing | update | per car | view moved |\n");
    std::printf("|------|--------|-------|--------|---------|--------|---------|---------|---------|--------|---------|------------|\n");
    Autopilot pilot;
    for (int cars : counts) {
        for (int m = 0; m < 2; m++) {
            const bool is_paced = m == 1;
            if (is_paced ? !paced : !hot) continue;
            new_race(cars, pilot);
            int moved = 0;
            const Times t = run_mode(is_paced ? paced_frames : frames, is_paced, pilot, moved);
            print_row(cars, x11, is_paced, t, moved);
            std::fflush(stdout);
        }
    }
    Autopilot::release();
    return 0;
}
