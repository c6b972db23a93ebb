// Ten cars driving on rolling ground without a display: the physics of a
// frame (eight sub-steps of wheels, pushes between cars and the step) and
// the pictures of a frame (composing, shadow and sprite into the back
// buffer), each in milliseconds per frame and as a share of the 1/70 s
// frame, the best of several runs on one core.
//
//   bench_car_physics [frames] [runs]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "support/car_world.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    CarWorld world(2048, 1024);
    for (int j = 0; j < relief_bitty->h; j++)
        for (int i = 0; i < relief_bitty->w; i++)
            putpixel(relief_bitty, i, j, 60 + (int)(30 * std::sin(i / 40.0) * std::cos(j / 55.0)));

    CarList cars;
    for (int i = 0; i < 10; i++) {
        TestCar* c = new TestCar;
        c->append_to(&cars);
        place_car(*c, 400 + 60 * (i % 5), 800 + 200 * (i / 5), 0);
    }
    CarWorld::run(cars, 50);
    int i = 0;
    for (CarNode* c = cars.begin(); c; c = c->next(), i++) {
        c->racing = true;
        c->forward = true;
        c->left = i % 3 == 0;
        c->right = i % 3 == 1;
    }

    double best_physics = 1e9, best_pictures = 1e9;
    for (int r = 0; r < runs; r++) {
        Clock::time_point t0 = Clock::now();
        for (int f = 0; f < frames; f++) {
            frame_counter++;
            for (int s = 0; s < CarWorld::sub_steps(); s++) {
                for (CarNode* c = cars.begin(); c; c = c->next()) c->place_wheels();
                cars.car_to_car();
                for (CarNode* c = cars.begin(); c; c = c->next()) c->physics_step();
            }
        }
        best_physics = std::fmin(best_physics, ms_since(t0) / frames);

        t0 = Clock::now();
        for (int f = 0; f < frames; f++) {
            for (CarNode* c = cars.begin(); c; c = c->next()) c->render_sprite();
            for (CarNode* c = cars.begin(); c; c = c->next()) c->draw_shadow();
            for (CarNode* c = cars.begin(); c; c = c->next()) c->draw();
        }
        best_pictures = std::fmin(best_pictures, ms_since(t0) / frames);
    }
    const double frame_ms = 1000.0 / 70;
    std::printf("ten cars, %d sub-steps a frame, best of %d runs of %d frames\n", CarWorld::sub_steps(), runs, frames);
    std::printf("physics:  %.4f ms a frame (%.2f%% of a frame)\n", best_physics, 100 * best_physics / frame_ms);
    std::printf("pictures: %.4f ms a frame (%.2f%% of a frame)\n", best_pictures, 100 * best_pictures / frame_ms);
    return 0;
}
