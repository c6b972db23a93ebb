// bench_car_images [RUN_DIR]: what the car images cost. Rendering all 1784
// views from the model (what a start without the cache pays, spread over
// the first frames), loading the cache at start-up, and drawing ten cars a
// frame from the table (body image, tint and mirrored blit).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "dl2/fix_maths.h"
#include "renderer/sprite_table.h"
#include "renderer/car_model.h"

namespace {

double now_ms()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void empty_table()
{
    for (int n = 0; n < r_index_length; n++) {
        if (table_sprites[n]) destroy_rle_sprite(table_sprites[n]);
        table_sprites[n] = nullptr;
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }

    std::vector<double> render;
    long bytes = 0;
    for (int rep = 0; rep < 5; rep++) {
        bytes = 0;
        const double t0 = now_ms();
        for (int n = 0; n < r_index_length; n++) {
            RLE_SPRITE* s = render_table_image(n);
            bytes += s->size;
            destroy_rle_sprite(s);
        }
        render.push_back(now_ms() - t0);
    }
    std::printf("render all %d views: %.1f ms median of 5 (%.1f us a view, %ld bytes of run-length data)\n",
                r_index_length, median(render), median(render) * 1000.0 / r_index_length, bytes);

    std::vector<double> load;
    for (int rep = 0; rep < 20; rep++) {
        empty_table();
        const double t0 = now_ms();
        load_table_sprites();
        load.push_back(now_ms() - t0);
        if (!table_sprites[r_index_length - 1]) {
            std::printf("no cache file found: run from build/run or give it as the argument\n");
            return 1;
        }
    }
    std::printf("load the cache: %.2f ms median of 20, %.2f ms slowest\n", median(load),
                *std::max_element(load.begin(), load.end()));

    // Ten cars, each seen from a different view every frame, mirrors
    // included, drawn into a 640 x 480 back buffer.
    BITMAP* work = create_bitmap(640, 480);
    BITMAP* sprite[10];
    for (BITMAP*& s : sprite) s = create_bitmap(46, 46);
    const int lights[4] = {5, 6, 18, 3};
    const int frames = 2000;
    const double t0 = now_ms();
    for (int f = 0; f < frames; f++) {
        for (int c = 0; c < 10; c++) {
            BtImage image;
            image.image_number = (f * 37 + c * 181) % r_index_length;
            image.h_flipped = (f + c) & 1;
            image.v_flipped = ((f + c) >> 3) & 1;
            clear_to_color(sprite[c], 0);
            draw_table_sprite(sprite[c], image, TOP_COLOUR_CODE, SIDE_COLOUR_CODE, lights[c % 4]);
            draw_sprite_mirrored(work, sprite[c], 40 + 56 * c, 200 + (c % 3) * 60, image);
        }
    }
    const double per_frame_us = (now_ms() - t0) * 1000.0 / frames;
    std::printf("ten cars a frame: %.1f us (%.2f%% of a 1/70 s frame)\n", per_frame_us, per_frame_us / (1e6 / 70) * 100);
    for (BITMAP* s : sprite) destroy_bitmap(s);
    destroy_bitmap(work);
    return 0;
}
