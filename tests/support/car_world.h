// A level for car tests without a display: a memory screen, flat relief and
// terrain of one code everywhere, no track, and a frame stepper that runs
// the physics the way the race loop does.
#ifndef KESTRIX_TESTS_CAR_WORLD_H
#define KESTRIX_TESTS_CAR_WORLD_H

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/car.h"
#include "game/race.h"
#include "game/screen.h"
#include "game/sound.h"
#include "levels/level.h"
#include "levels/relief.h"
#include "support/fake_screen.h"
#include "support/saved_value.h"
#include "support/scratch_dir.h"

// Relief value 46 is the height of a level without hills: 23.0.
constexpr int flat_relief = 46;

// A car with no driver of its own: the test sets its controls.
struct TestCar : CarNode {
    TestCar() : CarNode(false) { colour = 3; }
    void set_controls() override {}
};

class CarWorld {
public:
    explicit CarWorld(int pic_w = 640, int pic_h = 480, int terrain = TERRAIN_ROAD)
        : fake(640, 480, pic_w, pic_h)
    {
        // The checker the start-up makes for the shadows.
        shadow_pattern = create_bitmap(2, 2);
        clear_to_color(shadow_pattern, 0);
        putpixel(shadow_pattern, 0, 0, 1);
        putpixel(shadow_pattern, 1, 1, 1);
        relief_bitty = ttype_bitty = nullptr;
        world_w = pic_w;
        world_h = 2 * pic_h;
        init_relief();
        ground(flat_relief, terrain);
        tracks = nullptr;
        current_level = nullptr;
        frame_counter = 1;
        time_shift = 2;
        sound_on = false;
    }

    // The relief and the checker are freed here, before the saved values
    // come back.
    ~CarWorld()
    {
        free_relief();
        destroy_bitmap(shadow_pattern);
    }

    CarWorld(const CarWorld&) = delete;
    CarWorld& operator=(const CarWorld&) = delete;

    static void ground(int relief, int terrain)
    {
        clear_to_color(relief_bitty, relief);
        clear_to_color(ttype_bitty, terrain);
    }

    // Terrain code of the cells covering world x from x1 to x2 (all y).
    static void terrain_band(int x1, int x2, int terrain)
    {
        rectfill(ttype_bitty, x1 / 2, 0, x2 / 2, ttype_bitty->h - 1, terrain);
    }

    static int sub_steps() { return 1 << (time_shift + 1); }

    // Frames of physics for the cars of a list, in the race loop's order,
    // each ended by the picture step.
    static void run(CarList& cars, int frames)
    {
        for (int f = 0; f < frames; f++) {
            frame_counter++;
            for (int s = 0; s < sub_steps(); s++) {
                for (CarNode* c = cars.begin(); c; c = c->next()) c->place_wheels();
                cars.car_to_car();
                for (CarNode* c = cars.begin(); c; c = c->next()) c->physics_step();
            }
            // As in the race, the picture step refreshes the body corners.
            for (CarNode* c = cars.begin(); c; c = c->next()) c->render_sprite();
        }
    }

    static void run(CarNode& car, int frames)
    {
        for (int f = 0; f < frames; f++) {
            frame_counter++;
            for (int s = 0; s < sub_steps(); s++) {
                car.place_wheels();
                car.physics_step();
            }
            car.render_sprite();
        }
    }

private:
    FakeScreen fake;
    SavedValue<int> saved_world_w{world_w}, saved_world_h{world_h};
    SavedValue<BITMAP*> saved_relief{relief_bitty}, saved_ttype{ttype_bitty}, saved_shadow_pattern{shadow_pattern};
    SavedValue<TrackList*> saved_tracks{tracks};
    SavedValue<LevelNode*> saved_level{current_level};
    SavedValue<int> saved_frame{frame_counter}, saved_shift{time_shift};
    SavedValue<bool> saved_sound{sound_on};
};

// A scratch directory, made current, whose snd/ holds the two samples every
// human car loads when it is made.
class CarSoundFiles {
public:
    CarSoundFiles()
    {
        mkdir("snd", 0755);
        // 16 samples of 8-bit silence.
        const unsigned char wav[] = {'R', 'I', 'F', 'F', 52, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                     16, 0, 0, 0, 1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0,
                                     'd', 'a', 't', 'a', 16, 0, 0, 0, 128, 128, 128, 128, 128, 128, 128, 128,
                                     128, 128, 128, 128, 128, 128, 128, 128};
        const unsigned char iff[] = {'F', 'O', 'R', 'M', 0, 0, 0, 40, '8', 'S', 'V', 'X', 'V', 'H', 'D', 'R',
                                     0, 0, 0, 20, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0x27, 0x10, 1, 0,
                                     0, 1, 0, 0, 'B', 'O', 'D', 'Y', 0, 0, 0, 4, 1, 2, 3, 4};
        write_file("snd/engine.wav", wav, sizeof wav);
        write_file("snd/skid.iff", iff, sizeof iff);
    }

    CarSoundFiles(const CarSoundFiles&) = delete;
    CarSoundFiles& operator=(const CarSoundFiles&) = delete;

private:
    ScratchDir dir{"kestrix_cars"};

    static void write_file(const char* name, const unsigned char* data, size_t n)
    {
        std::FILE* fp = std::fopen(name, "wb");
        if (!fp) std::abort();
        std::fwrite(data, 1, n, fp);
        std::fclose(fp);
    }
};

inline double f(fix v) { return fixtof(v); }

// Column c of an orientation as a vector.
inline FixVector3 axis(const FixMatrix& m, int c) { return FixVector3(m.m[0][c], m.m[1][c], m.m[2][c]); }

inline double dotf(const FixVector3& a, const FixVector3& b)
{
    return f(a.x) * f(b.x) + f(a.y) * f(b.y) + f(a.z) * f(b.z);
}

// The car 50.0 above a ground point, level, its heading turned from +x
// towards +y by the angle (256 a turn).
inline void place_car(CarNode& car, double x, double y, double heading = 0.0)
{
    car.orientation = fix_identity_matrix;
    fix_matrix_rotate_z(car.orientation, fix(heading));
    car.set_position(FixVector2(fix(x), fix(y)));
}

#endif
