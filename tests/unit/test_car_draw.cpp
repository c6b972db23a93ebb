// A car's picture and shadow: composed once a frame into the car's own
// bitmaps, then drawn into the back buffer at the car's place, mirrored as
// its view asks, blinking after it was placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "game/dirty_rect.h"
#include "game/screen.h"
#include "renderer/car_model.h"
#include "support/car_world.h"

namespace {

// Pixels of the colours lo..hi in the bitmap.
int count_range(BITMAP* b, int lo, int hi)
{
    int n = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            int c = getpixel(b, x, y);
            if (c >= lo && c <= hi) n++;
        }
    return n;
}

// Sprite pixels missing from the back buffer at (x, y), the sprite mirrored
// as the car's image says.
int pixels_not_drawn(CarNode& car, int x, int y)
{
    int differing = 0;
    for (int j = 0; j < 46; j++)
        for (int i = 0; i < 46; i++) {
            int p = getpixel(car.sprite_bitmap, car.image.h_flipped ? 45 - i : i, car.image.v_flipped ? 45 - j : j);
            if (p && getpixel(work_bitmap, x + i, y + j) != p) differing++;
        }
    return differing;
}

// A car settled level on flat ground, the level picture in colour 30.
struct Scene : CarWorld {
    TestCar car;

    explicit Scene(double heading = 0, int colour = 5)
    {
        clear_to_color(background_bitmap, 30);
        blit(background_bitmap, work_bitmap, 0, 0, 0, 0, work_bitmap->w, work_bitmap->h);
        car.colour = colour;
        place_car(car, 320, 600, heading);
        car.reverse = true;
        CarWorld::run(car, 150);
        frame_counter = 1000;  // long after the placing: no blinking
    }

    void draw_all()
    {
        car.render_sprite();
        car.draw_shadow();
        car.draw();
    }
};

TEST(CarDraw, BodyInTheRampOfItsColourWheelsAndShadowBelow)
{
    struct {
        int colour, ramp;
    } cases[] = {{5, 128}, {6, 160}, {18, 192}, {3, 224}};
    for (const auto& c : cases) {
        Scene s(0, c.colour);
        s.draw_all();
        TestCar& car = s.car;
        // The body comes out of the image in the car's own ramp only.
        EXPECT_GT(count_range(car.sprite_bitmap, c.ramp, c.ramp + 31), 250) << c.colour;
        EXPECT_EQ(count_range(car.sprite_bitmap, 128, 255), count_range(car.sprite_bitmap, c.ramp, c.ramp + 31));
        // Four hexagon wheels of radius 5 and their struts.
        EXPECT_GT(count_colour(car.sprite_bitmap, 1), 40);
        // Spokes on the two wheels in front of the body.
        EXPECT_GT(count_colour(car.sprite_bitmap, 3), 2);

        // The sprite lands centred on the car's picture point.
        const int x = fixtoi(car.sprite_pos.x), y = fixtoi(car.sprite_pos.y);
        EXPECT_EQ(x, fixtoi(car.position.x) - 23);
        EXPECT_EQ(y, fixtoi((car.position.y - fix_sqrt3 * car.position.z) / 2) - 23);
        EXPECT_EQ(pixels_not_drawn(car, x, y), 0);
        const RasZone& z = car.sprite_ras.zone[ras_generation];
        EXPECT_TRUE(z.on);
        EXPECT_EQ(z.min_x, x);
        EXPECT_EQ(z.min_y, y);
        EXPECT_EQ(z.max_x, x + 46);
        EXPECT_EQ(z.max_y, y + 46);
        EXPECT_TRUE(car.shadow_ras.zone[ras_generation].on);
    }
}

TEST(CarDraw, TheShadowIsTheBottomFaceOnTheGroundThroughTheChecker)
{
    Scene s;
    s.draw_all();
    BITMAP* sh = s.car.shadow_bitmap;
    int min_x = 99, max_x = -1, min_y = 99, max_y = -1, pixels = 0, off_pattern = 0, other = 0;
    for (int y = 0; y < sh->h; y++)
        for (int x = 0; x < sh->w; x++) {
            int c = getpixel(sh, x, y);
            if (!c) continue;
            if (c != 1) other++;
            if ((x + y) % 2) off_pattern++;
            pixels++;
            min_x = std::min(min_x, x);
            max_x = std::max(max_x, x);
            min_y = std::min(min_y, y);
            max_y = std::max(max_y, y);
        }
    EXPECT_EQ(other, 0);
    EXPECT_EQ(off_pattern, 0);
    EXPECT_GT(pixels, 100);
    // Body x -18..12 and y -10..10 (halved on the picture), 6 pixels lower
    // than the ground under the car, around the hotspot (23, 23).
    EXPECT_NEAR(min_x, 23 - 18, 1);
    EXPECT_NEAR(max_x, 23 + 12, 1);
    EXPECT_NEAR(min_y, 23 + 6 - 5, 1);
    EXPECT_NEAR(max_y, 23 + 6 + 5, 1);

    // In the back buffer at the ground point under the car.
    const FixVector2 g = world_to_screen(s.car.position);
    const int x0 = fixtoi(g.x) - 23, y0 = fixtoi(g.y) - 23;
    EXPECT_EQ(fixtoi(s.car.shadow_pos.x), x0);
    EXPECT_EQ(fixtoi(s.car.shadow_pos.y), y0);
    int drawn = 0;
    for (int y = 0; y < sh->h; y++)
        for (int x = 0; x < sh->w; x++)
            if (getpixel(sh, x, y) && getpixel(work_bitmap, x0 + x, y0 + y) != 30) drawn++;
    EXPECT_EQ(drawn, pixels);
}

// Rows of two bitmaps of one size that differ.
int rows_differing(BITMAP* a, BITMAP* b)
{
    int n = 0;
    for (int y = 0; y < a->h; y++) n += std::memcmp(a->line[y], b->line[y], (size_t)a->w) != 0;
    return n;
}

// Pixels of b that are not colour 0 outside the box.
int outside(BITMAP* b, const PixelBox& box)
{
    int n = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            if (getpixel(b, x, y) && (x < box.x1 || x > box.x2 || y < box.y1 || y > box.y2)) n++;
    return n;
}

TEST(CarDraw, TheBoxesHoldAllOfBothPicturesAndDrawWhatTheWholeBitmapsWould)
{
    Scene s;
    TestCar& car = s.car;
    BITMAP* want = create_bitmap(work_bitmap->w, work_bitmap->h);
    BITMAP* sprite = create_bitmap(46, 46);
    BITMAP* shadow = create_bitmap(46, 46);
    int checked = 0;
    // Every way up, at the middle and across each edge of the picture, one
    // picture after the other in the same bitmaps.
    const double places[][2] = {{320, 600}, {5, 600}, {635, 600}, {320, 10}, {320, 955}};
    for (const auto& at : places) {
        for (int heading = 0; heading < 256; heading += 16) {
            for (int roll : {0, 20, 64, 100, 128, 200}) {
                for (int pitch : {0, 30, -40}) {
                    SCOPED_TRACE(testing::Message() << at[0] << " " << at[1] << " " << heading << " " << roll
                                                    << " " << pitch);
                    car.orientation = fix_identity_matrix;
                    fix_matrix_rotate_x(car.orientation, fix(roll));
                    fix_matrix_rotate_y(car.orientation, fix(pitch));
                    fix_matrix_rotate_z(car.orientation, fix(heading));
                    car.position.x = fix(at[0]);
                    car.position.y = fix(at[1]);
                    car.axles[0].steer_angle = fix(heading % 48 - 24);
                    car.render_sprite();
                    EXPECT_EQ(outside(car.sprite_bitmap, car.sprite_box), 0);
                    EXPECT_EQ(outside(car.shadow_bitmap, car.shadow_box), 0);
                    // As drawn into bitmaps cleared whole.
                    blit(car.sprite_bitmap, sprite, 0, 0, 0, 0, 46, 46);
                    blit(car.shadow_bitmap, shadow, 0, 0, 0, 0, 46, 46);
                    clear_to_color(car.sprite_bitmap, 0);
                    clear_to_color(car.shadow_bitmap, 0);
                    car.render_sprite();
                    EXPECT_EQ(rows_differing(car.sprite_bitmap, sprite), 0);
                    EXPECT_EQ(rows_differing(car.shadow_bitmap, shadow), 0);

                    blit(background_bitmap, work_bitmap, 0, 0, 0, 0, work_bitmap->w, work_bitmap->h);
                    blit(background_bitmap, want, 0, 0, 0, 0, want->w, want->h);
                    car.draw_shadow();
                    car.draw();
                    draw_sprite(want, car.shadow_bitmap, fixtoi(car.shadow_pos.x), fixtoi(car.shadow_pos.y));
                    draw_sprite_mirrored(want, car.sprite_bitmap, fixtoi(car.sprite_pos.x), fixtoi(car.sprite_pos.y),
                                         car.image);
                    EXPECT_EQ(rows_differing(work_bitmap, want), 0);
                    checked += count_colour(car.shadow_bitmap, 1) > 0 && car.image.h_flipped + car.image.v_flipped > 0;
                }
            }
        }
    }
    destroy_bitmap(want);
    destroy_bitmap(sprite);
    destroy_bitmap(shadow);
    EXPECT_GT(checked, 500);
}

TEST(CarDraw, WheelsOnTheViewersSideAreDrawnOverTheBody)
{
    // The viewer looks from +y: facing +x the right-hand wheels (0) are near
    // side, facing -x the left-hand ones (1); facing +y anchor and hub are
    // equally near, and every wheel goes behind the body.
    struct {
        double heading;
        bool right_in_front, left_in_front;
    } cases[] = {{0, true, false}, {128, false, true}, {64, false, false}};
    for (const auto& c : cases) {
        CarWorld world;
        TestCar car;
        place_car(car, 320, 600, c.heading);
        car.place_wheels();
        car.render_sprite();
        for (int a = 0; a < 2; a++) {
            EXPECT_EQ(car.axles[a].wheels[0].drawn_after_body, c.right_in_front) << c.heading;
            EXPECT_EQ(car.axles[a].wheels[1].drawn_after_body, c.left_in_front) << c.heading;
        }
        // Spokes only on the wheels drawn over the body.
        EXPECT_EQ(count_colour(car.sprite_bitmap, 3) > 0, c.right_in_front || c.left_in_front) << c.heading;
    }
}

TEST(CarDraw, BlinksForFortyFramesAfterBeingPlaced)
{
    struct {
        int frame;
        bool shown;
    } cases[] = {{1000, true}, {1003, true}, {1004, false}, {1007, false}, {1008, true},
                 {1036, false}, {1040, true}, {1041, true}, {1044, true}, {1047, true}};
    Scene s;
    s.car.render_sprite();
    for (const auto& c : cases) {
        s.car.reposition_frame = 1000;
        frame_counter = c.frame;
        blit(background_bitmap, work_bitmap, 0, 0, 0, 0, work_bitmap->w, work_bitmap->h);
        for (Ras* r = ras_list; r; r = r->next) r->zone[0].on = r->zone[1].on = false;
        s.car.draw_shadow();
        s.car.draw();
        const bool drawn = count_colour(work_bitmap, 30) != work_bitmap->w * work_bitmap->h;
        EXPECT_EQ(drawn, c.shown) << c.frame;
        EXPECT_EQ(s.car.sprite_ras.zone[ras_generation].on, c.shown) << c.frame;
        EXPECT_EQ(s.car.shadow_ras.zone[ras_generation].on, c.shown) << c.frame;
    }
}

TEST(CarDraw, ProjectionPreMirrorsByTheImageFlags)
{
    const FixVector3 p(fix(4), fix(10), fix(2));
    const FixVector2 centre(fix(23), fix(23));
    const fix y = (fix(10) - fix_sqrt3 * fix(2)) / 2;
    struct {
        unsigned char h, v;
        fix x, y;
    } cases[] = {{0, 0, fix(27), fix(23) + y}, {1, 0, fix(19), fix(23) + y},
                 {0, 1, fix(27), fix(23) - y}, {1, 1, fix(19), fix(23) - y}};
    for (const auto& c : cases) {
        BtImage image{8, c.h, c.v};
        const FixVector2 q = project_sprite_point(p, centre, image);
        EXPECT_EQ(q.x, c.x) << (int)c.h << (int)c.v;
        EXPECT_EQ(q.y, c.y) << (int)c.h << (int)c.v;
    }
}

TEST(CarDraw, AViewNeedingBothMirrorsIsDrawnFlippedBothWays)
{
    Scene s;
    TestCar& car = s.car;
    // Nose down and facing -x: both mirrors.
    car.orientation = fix_identity_matrix;
    fix_matrix_rotate_y(car.orientation, fix(20));
    fix_matrix_rotate_z(car.orientation, fix(128));
    car.render_sprite();
    ASSERT_TRUE(car.image.h_flipped);
    ASSERT_TRUE(car.image.v_flipped);
    car.draw();
    const int x = fixtoi(car.sprite_pos.x), y = fixtoi(car.sprite_pos.y);
    EXPECT_GT(count_range(car.sprite_bitmap, 1, 255), 200);
    EXPECT_EQ(pixels_not_drawn(car, x, y), 0);
    // And not as it would be unmirrored.
    car.image.h_flipped = car.image.v_flipped = 0;
    EXPECT_GT(pixels_not_drawn(car, x, y), 100);
}

TEST(CarDraw, RenderingBringsTheBodyCornersUpToDate)
{
    Scene s;
    TestCar& car = s.car;
    const fix old_z = car.world_corners[2].z;
    car.position.z += fix(3);
    car.render_sprite();
    EXPECT_EQ(car.prev_corner_z[2], old_z);
    EXPECT_EQ(car.world_corners[2].z, car.rotated_corners[2].z + car.position.z);
    EXPECT_EQ(car.world_corners[2].z, old_z + fix(3));
}

// Beside the test program, whatever the working directory.
std::string beside_program(const char* name)
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string dir = n > 0 ? std::string(buf, (size_t)n) : std::string("./x");
    return dir.substr(0, dir.rfind('/') + 1) + name;
}

// A picture of cars of all four colours at several headings on a level,
// car_draw.png (and .bmp) beside the test program, to be looked at.
TEST(CarDraw, ScreenshotOfCarsOnTheLevel)
{
    CarWorld world(640, 480, TERRAIN_GROUND);
    for (int y = 0; y < background_bitmap->h; y++)
        for (int x = 0; x < background_bitmap->w; x++) putpixel(background_bitmap, x, y, 40 + ((x / 16 + y / 16) & 1));
    blit(background_bitmap, work_bitmap, 0, 0, 0, 0, work_bitmap->w, work_bitmap->h);

    const int colours[4] = {5, 6, 18, 3};
    TestCar* cars[12];
    for (int i = 0; i < 12; i++) {
        cars[i] = new TestCar;
        cars[i]->colour = colours[i % 4];
        place_car(*cars[i], 80 + 160 * (i % 4), 200 + 250 * (i / 4), 32 * i);
        cars[i]->reverse = true;
        CarWorld::run(*cars[i], 120);
    }
    frame_counter = 100000;
    for (TestCar* c : cars) c->render_sprite();
    for (TestCar* c : cars) c->draw_shadow();
    for (TestCar* c : cars) c->draw();

    PALETTE pal;
    for (int i = 0; i < 256; i++) pal[i].r = pal[i].g = pal[i].b = 0;
    pal[1].r = pal[1].g = pal[1].b = 8;
    pal[3].r = pal[3].g = pal[3].b = 40;
    pal[40] = RGB{20, 40, 16, 0};
    pal[41] = RGB{22, 44, 18, 0};
    for (int i = 0; i < 32; i++) {
        int v = 16 + i * 3 / 2;
        pal[128 + i] = RGB{(unsigned char)v, (unsigned char)(v / 4), (unsigned char)(v / 4), 0};
        pal[160 + i] = RGB{(unsigned char)(v / 4), (unsigned char)(v / 3), (unsigned char)v, 0};
        pal[192 + i] = RGB{(unsigned char)v, (unsigned char)v, (unsigned char)(v / 5), 0};
        pal[224 + i] = RGB{(unsigned char)v, (unsigned char)v, (unsigned char)v, 0};
    }
    BITMAP* shot = create_sub_bitmap(work_bitmap, 0, 0, 640, 480);
    // Made under names of this process and then renamed into place: the
    // test runs twice side by side (with and without the speed-ups).
    const std::string own = "car_draw." + std::to_string(getpid());
    const std::string bmp = beside_program("car_draw.bmp"), png = beside_program("car_draw.png");
    const std::string own_bmp = beside_program((own + ".bmp").c_str()), own_png = beside_program((own + ".png").c_str());
    ASSERT_EQ(save_bitmap(own_bmp.c_str(), shot, pal), 0);
    destroy_bitmap(shot);
    if (std::system("command -v convert >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("convert '" + own_bmp + "' '" + own_png + "'").c_str()), 0);
        EXPECT_EQ(std::rename(own_png.c_str(), png.c_str()), 0);
    }
    EXPECT_EQ(std::rename(own_bmp.c_str(), bmp.c_str()), 0);

    // Every car left its colours in the picture.
    for (TestCar* c : cars) {
        const int x = fixtoi(c->sprite_pos.x), y = fixtoi(c->sprite_pos.y);
        BITMAP* part = create_sub_bitmap(work_bitmap, x, y, 46, 46);
        EXPECT_GT(count_range(part, 128, 255), 100);
        destroy_bitmap(part);
    }
    for (TestCar* c : cars) delete c;
}

}  // namespace
