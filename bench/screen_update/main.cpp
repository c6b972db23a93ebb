// The dirty-rectangle update of a race frame: sprites and their shadows move
// over a 2048x1024 picture; each frame draws them into work_bitmap, records
// their rectangles and runs Ras::update_all. By default a memory bitmap
// stands in for the screen, which measures our own work; with "x11" the
// screen is a real 640x480 window over a 2048x1024 virtual screen (needs a
// display, an Xvfb will do), which adds what the library does per blit.
//
//   bench_screen_update [frames] [sprites] [x11]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "game/dirty_rect.h"
#include "game/screen.h"
#include "platform/plat.h"

namespace {

struct Mover {
    Ras sprite_ras, shadow_ras;
    int x, y, dx, dy;
};

double seconds_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int count = argc > 2 ? std::atoi(argv[2]) : 30;
    const bool x11 = argc > 3 && std::strcmp(argv[3], "x11") == 0;
    std::srand(1);

    const int pw = 2048, ph = 1024, sw = 640, sh = 480;
    picture_w = pw;
    picture_h = ph;
    if (x11) {
        plat_allegro_init();
        if (plat_set_gfx_mode(GFX_AUTODETECT, sw, sh, pw, ph) != 0) {
            std::printf("no graphics mode: %s\n", allegro_error);
            return 1;
        }
    } else {
        plat_early_init();
        screen = create_bitmap(pw, ph);
    }
    work_bitmap = create_bitmap(pw, ph);
    background_bitmap = create_bitmap(pw, ph);
    for (int y = 0; y < ph; y++)
        for (int x = 0; x < pw; x++) putpixel(background_bitmap, x, y, 23 + (x / 7 + y / 5) % 60);
    blit(background_bitmap, work_bitmap, 0, 0, 0, 0, pw, ph);
    blit(background_bitmap, screen, 0, 0, 0, 0, pw, ph);

    // A car-sized sprite with a transparent border and a checkered shadow.
    BITMAP* car = create_bitmap(40, 32);
    clear_to_color(car, 0);
    rectfill(car, 4, 6, 35, 25, 140);
    BITMAP* shadow = create_bitmap(44, 24);
    clear_to_color(shadow, 0);
    for (int y = 0; y < 24; y++)
        for (int x = (y & 1); x < 44; x += 2) putpixel(shadow, x, y, 1);

    // The cars stay near the visible window, as a race does.
    std::vector<std::unique_ptr<Mover>> movers;
    for (int i = 0; i < count; i++) {
        std::unique_ptr<Mover> m(new Mover);
        m->x = 400 + std::rand() % (sw - 80);
        m->y = 200 + std::rand() % (sh - 64);
        m->dx = 1 + std::rand() % 4;
        m->dy = 1 + std::rand() % 3;
        movers.push_back(std::move(m));
    }

    double update_time = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; f++) {
        for (auto& m : movers) {
            m->x += m->dx;
            m->y += m->dy;
            if (m->x < 400 || m->x > 400 + sw - 48) m->dx = -m->dx;
            if (m->y < 200 || m->y > 200 + sh - 40) m->dy = -m->dy;
            draw_sprite(work_bitmap, shadow, m->x - 2, m->y + 12);
            m->shadow_ras.add(m->x - 2, m->y + 12, m->x + 42, m->y + 36);
        }
        for (auto& m : movers) {
            draw_sprite(work_bitmap, car, m->x, m->y);
            m->sprite_ras.add(m->x, m->y, m->x + 40, m->y + 32);
        }
        const auto u0 = std::chrono::steady_clock::now();
        Ras::update_all();
        update_time += seconds_since(u0);
    }
    const double total = seconds_since(t0);

    // For comparison: copying the whole 640x480 window every frame.
    const auto b0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames / 10; f++) blit(work_bitmap, screen, 400, 200, 400, 200, sw, sh);
    const double window = seconds_since(b0) / (frames / 10);

    const double frame_us = 1e6 * total / frames, update_us = 1e6 * update_time / frames;
    std::printf("%d frames, %d sprites with shadows (%d rectangles), screen: %s\n", frames, count, 2 * count,
                x11 ? "X11 window" : "memory bitmap");
    std::printf("draw + update_all: %.2f us a frame (%.3f%% of 1/70 s)\n", frame_us, frame_us / (1e6 / 70) * 100);
    std::printf("update_all alone:  %.2f us a frame\n", update_us);
    std::printf("whole-window blit: %.2f us a frame\n", 1e6 * window);

    movers.clear();
    destroy_bitmap(car);
    destroy_bitmap(shadow);
    destroy_bitmap(work_bitmap);
    destroy_bitmap(background_bitmap);
    if (!x11) {
        destroy_bitmap(screen);
        screen = nullptr;
    }
    return 0;
}
