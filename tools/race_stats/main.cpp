// Race statistics over the levels of a bank: N ten-car races of computer
// drivers on each level, race i seeded with i (1 to N), with the real race
// loop and no display; prints a table. Levels run side by side in up to J
// processes.
//
//   race_stats [-n N] [-j J] [-level K] [-v] [-pictures DIR] [BANK]
//
// BANK defaults to the shipped data/demo.set. -level runs only the K-th
// level (from 0); -v lists every flip, put-back and stuck car with its race,
// frame and place; -pictures writes each level's picture to DIR, with the
// places of put-backs (colour 4 circles) and stuck cars (filled) drawn on it.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dl2/list_file.h"
#include "dl2/rnode.h"
#include "dl2/tokeniser.h"
#include "game/car.h"
#include "game/level_build.h"
#include "game/palette.h"
#include "game/race.h"
#include "game/sound.h"
#include "game/screen.h"
#include "gui/prefs.h"
#include "levels/level.h"
#include "levels/relief.h"
#include "race_stats.h"
#include "renderer/sprite_table.h"
#include "renderer/carpal.h"

namespace {

struct Options {
    int races = 100;
    int jobs = 1;
    int only_level = -1;
    bool verbose = false;
    std::string pictures;
    std::string bank = std::string(KESTRIX_SOURCE_DIR) + "/data/demo.set";
};

void read_bank(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::printf("cannot read %s\n", path.c_str());
        std::exit(1);
    }
    Tokeniser t(new InputFile(f), "demo.set");
    RList* root = nullptr;
    load_list_file(root, t, ListFileShape::one_outer_list);
    levels->delete_all();
    levels->read(root);
    delete root;
    exit_if_errors();
    std::fclose(f);
}

int no_scroll(int, int) { return 0; }
void no_palette(const RGB*, int, int, int) {}

// The largest virtual screen over a memory bitmap, the game's data, the
// maps and the race objects, as the game has them after its start-up.
void headless_game()
{
    setenv("KESTRIX_NO_RETRACE_WAIT", "1", 1);
    if (chdir(KESTRIX_RUN_DIR) != 0) {
        std::printf("no run directory %s\n", KESTRIX_RUN_DIR);
        std::exit(1);
    }
    const int vw = 2048, vh = 1024;
    virtual_x_max = picture_w = world_w = vw;
    virtual_y_max = picture_h = vh;
    world_h = 2 * vh;
    plat_early_init();
    static GFX_DRIVER driver;
    driver = GFX_DRIVER();
    driver.name = driver.desc = driver.ascii_name = "race statistics";
    driver.scroll = no_scroll;
    driver.set_palette = no_palette;
    driver.w = 640;
    driver.h = 480;
    gfx_driver = &driver;
    screen = create_bitmap(vw, vh);
    clear_to_color(screen, 0);
    datafile = plat_load_datafile("data\\data.dat");
    if (!datafile) {
        std::printf("no data.dat in %s\n", KESTRIX_RUN_DIR);
        std::exit(1);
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
    sound_on = false;
    create_race_objects();
}

LevelNode* level_at(int k)
{
    LevelNode* l = levels->begin();
    while (l && k-- > 0) l = l->next();
    return l;
}

void mark(BITMAP* b, const RaceEvent& e, bool filled)
{
    const FixVector2 p = world_to_screen(FixVector2(fix(e.x), fix(e.y)));
    const int x = p.x.v >> 16, y = p.y.v >> 16;
    if (filled)
        circlefill(b, x, y, 6, 4);
    else
        circle(b, x, y, 6, 4);
}

void save_picture(const Options& o, int k, const std::vector<RaceResult>& races)
{
    BITMAP* b = create_bitmap(picture_w, picture_h);
    blit(background_bitmap, b, 0, 0, 0, 0, picture_w, picture_h);
    for (const RaceResult& r : races)
        for (const CarResult& c : r.cars) {
            for (const RaceEvent& e : c.put_backs) mark(b, e, false);
            if (c.stuck) mark(b, c.stuck_at, true);
        }
    char name[1024];
    std::snprintf(name, sizeof name, "%s/level-%d.bmp", o.pictures.c_str(), k);
    // A host path, not a DOS one.
    save_bitmap(name, b, game_palette);
    destroy_bitmap(b);
}

void describe(std::FILE* out, const RaceResult& r)
{
    for (const CarResult& c : r.cars) {
        for (const RaceEvent& e : c.flips)
            std::fprintf(out, "  race %u car %d flip at %d (%.0f, %.0f)\n", r.seed, c.car_number, e.frame, e.x, e.y);
        for (const RaceEvent& e : c.put_backs)
            std::fprintf(out, "  race %u car %d put back at %d (%.0f, %.0f)\n", r.seed, c.car_number, e.frame, e.x,
                         e.y);
        if (c.stuck)
            std::fprintf(out, "  race %u car %d stuck at %d (%.0f, %.0f)\n", r.seed, c.car_number, c.stuck_at.frame,
                         c.stuck_at.x, c.stuck_at.y);
        if (!c.finished && !c.stuck)
            std::fprintf(out, "  race %u car %d not finished after %d frames\n", r.seed, c.car_number, r.frames);
    }
}

// The row of level k (and its events) to out.
void run_level(const Options& o, int k, std::FILE* out)
{
    LevelNode* l = level_at(k);
    current_level = l;
    build_level();
    std::vector<RaceResult> races;
    for (int i = 1; i <= o.races; i++) races.push_back(run_stats_race((unsigned)i));
    std::fputs(stats_row(summarise(l->name.chars(), l->width, l->height, races)).c_str(), out);
    if (o.verbose)
        for (const RaceResult& r : races) describe(out, r);
    if (!o.pictures.empty()) save_picture(o, k, races);
}

bool parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        const bool more = i + 1 < argc;
        if (!std::strcmp(a, "-n") && more)
            o.races = std::atoi(argv[++i]);
        else if (!std::strcmp(a, "-j") && more)
            o.jobs = std::atoi(argv[++i]);
        else if (!std::strcmp(a, "-level") && more)
            o.only_level = std::atoi(argv[++i]);
        else if (!std::strcmp(a, "-pictures") && more)
            o.pictures = argv[++i];
        else if (!std::strcmp(a, "-v"))
            o.verbose = true;
        else if (a[0] == '-')
            return false;
        else
            o.bank = a;
    }
    return o.races >= 0 && o.jobs > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, o)) {
        std::printf("usage: race_stats [-n N] [-j J] [-level K] [-v] [-pictures DIR] [BANK]\n");
        return 1;
    }
    read_bank(o.bank);
    const int count = levels->size();
    std::vector<int> todo;
    for (int k = 0; k < count; k++)
        if (o.only_level < 0 || o.only_level == k) todo.push_back(k);
    if (todo.empty()) {
        std::printf("no level %d in %s\n", o.only_level, o.bank.c_str());
        return 1;
    }

    std::printf("%d races per level, race i seeded with i; ten computer cars, player 1 out of the race\n", o.races);
    std::fputs(stats_heading().c_str(), stdout);
    std::fflush(stdout);

    // Each level in a process of its own, from a clean start, its output
    // kept in a file of its own until all are printed in order.
    std::vector<std::FILE*> outs(count, nullptr);
    std::vector<pid_t> running;
    for (size_t t = 0; t < todo.size(); t++) {
        const int k = todo[t];
        outs[k] = std::tmpfile();
        if (!outs[k]) return 1;
        while ((int)running.size() >= o.jobs) {
            pid_t p = wait(nullptr);
            for (size_t i = 0; i < running.size(); i++)
                if (running[i] == p) running.erase(running.begin() + i);
        }
        pid_t pid = fork();
        if (pid == 0) {
            headless_game();
            run_level(o, k, outs[k]);
            std::fflush(outs[k]);
            _exit(0);
        }
        if (pid < 0) return 1;
        running.push_back(pid);
    }
    int failed = 0;
    while (!running.empty()) {
        int status = 0;
        pid_t p = wait(&status);
        if (p < 0) break;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed++;
        for (size_t i = 0; i < running.size(); i++)
            if (running[i] == p) running.erase(running.begin() + i);
    }
    for (int k : todo) {
        std::rewind(outs[k]);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, outs[k])) > 0) std::fwrite(buf, 1, n, stdout);
        std::fclose(outs[k]);
    }
    if (failed) std::printf("%d level runs failed\n", failed);
    return failed ? 1 : 0;
}
