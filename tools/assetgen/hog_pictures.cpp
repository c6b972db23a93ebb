#include "hog_pictures.h"

#include <algorithm>
#include <cmath>

#include "palettes.h"
#include "rng.h"

namespace {

const int pink_dark = slot_pink_first;       // outline
const int pink_shade = slot_pink_first + 2;  // belly, far legs
const int pink_mid = slot_pink_first + 4;    // body
const int pink_light = slot_pink_first + 6;  // back highlight
const int pink_snout = slot_pink_first + 3;
const int eye = slot_shadow;

BITMAP* canvas(int w, int h)
{
    BITMAP* b = create_bitmap(w, h);
    clear_to_color(b, 0);
    return b;
}

// Rings every inked pixel's empty 4-neighbours in `colour`, so the small
// shape stays readable on light and dark ground alike.
void outline(BITMAP* b, int colour)
{
    BITMAP* copy = create_bitmap(b->w, b->h);
    blit(b, copy, 0, 0, 0, 0, b->w, b->h);
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            if (getpixel(copy, x, y) != 0) continue;
            const int n[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (auto& p : n) {
                if (p[0] < 0 || p[1] < 0 || p[0] >= b->w || p[1] >= b->h) continue;
                int v = getpixel(copy, p[0], p[1]);
                if (v != 0 && v != colour) {
                    putpixel(b, x, y, colour);
                    break;
                }
            }
        }
    destroy_bitmap(copy);
}

// Leg swing of the four-phase trot, for the two diagonal leg pairs.
int swing(int f, int pair)
{
    static const int s[4] = {1, 0, -1, 0};
    return pair == 0 ? s[f & 3] : -s[f & 3];
}

}  // namespace

BITMAP* make_hog_walking_right(int f)
{
    BITMAP* b = canvas(18, 13);
    const int bob = (f & 1) ? 1 : 0;  // the body dips between strides
    // Legs first, so the body covers their tops: far pair darker.
    const int ground = 11;
    const int legs[4][3] = {{5, 1, pink_shade}, {12, 0, pink_shade}, {4, 0, pink_mid}, {11, 1, pink_mid}};
    for (auto& l : legs) {
        int x = l[0] + swing(f, l[1]);
        vline(b, x, 7 + bob, ground, l[2]);
        vline(b, x + 1, 7 + bob, ground, l[2]);
    }
    // Body, belly shade and back highlight.
    ellipsefill(b, 8, 6 + bob, 6, 3, pink_mid);
    hline(b, 4, 9 + bob, 11, pink_shade);
    hline(b, 5, 3 + bob, 10, pink_light);
    // Head, ear, snout, eye.
    circlefill(b, 13, 5 + bob, 3, pink_mid);
    triangle(b, 11, 2 + bob, 13, 2 + bob, 12, 0 + bob, pink_shade);
    rectfill(b, 16, 5 + bob, 16, 7 + bob, pink_snout);
    putpixel(b, 16, 6 + bob, pink_dark);
    putpixel(b, 14, 4 + bob, eye);
    // Curly tail.
    putpixel(b, 2, 4 + bob, pink_shade);
    putpixel(b, 1, 3 + bob, pink_shade);
    putpixel(b, 1, 5 + bob, pink_shade);
    outline(b, pink_dark);
    return b;
}

BITMAP* make_hog_walking_left(int f)
{
    BITMAP* right = make_hog_walking_right(f);
    BITMAP* b = canvas(right->w, right->h);
    draw_sprite_h_flip(b, right, 0, 0);
    destroy_bitmap(right);
    return b;
}

BITMAP* make_hog_walking_front(int f)
{
    BITMAP* b = canvas(16, 13);
    const int bob = (f & 1) ? 1 : 0;
    // Front legs lift in turn, back legs peek out between them.
    const int lift_l = f == 0 ? 1 : 0, lift_r = f == 2 ? 1 : 0;
    rectfill(b, 5, 8, 6, 11 - lift_l, pink_mid);
    rectfill(b, 9, 8, 10, 11 - lift_r, pink_mid);
    rectfill(b, 3, 8, 3, 10, pink_shade);
    rectfill(b, 12, 8, 12, 10, pink_shade);
    ellipsefill(b, 8, 7 + bob, 6, 3, pink_shade);  // the body behind the head
    circlefill(b, 8, 5 + bob, 4, pink_mid);
    hline(b, 6, 2 + bob, 10, pink_light);
    // Ears.
    triangle(b, 3, 1 + bob, 5, 3 + bob, 6, 1 + bob, pink_shade);
    triangle(b, 13, 1 + bob, 11, 3 + bob, 10, 1 + bob, pink_shade);
    // Eyes and snout with nostrils.
    putpixel(b, 6, 4 + bob, eye);
    putpixel(b, 10, 4 + bob, eye);
    ellipsefill(b, 8, 7 + bob, 2, 1, pink_snout);
    putpixel(b, 7, 7 + bob, pink_dark);
    putpixel(b, 9, 7 + bob, pink_dark);
    outline(b, pink_dark);
    return b;
}

BITMAP* make_hog_splat(int k)
{
    BITMAP* b = canvas(24, 14);
    const int cx = 12, cy = 8;
    // The splash on the ground in front of the hog: a red pool, squashed by
    // the slanted view, a little wider every frame.
    const int r = std::min(3 + k, 10), ry = r / 3 + 1;
    ellipsefill(b, cx, cy, r + 1, ry + 1, slot_blood_first + 1);
    ellipsefill(b, cx, cy, r, ry, slot_red);
    // Drops thrown outwards, further each frame.
    Rng rng(0x5A1A7u);
    for (int i = 0; i < 10; i++) {
        const double a = i * 2.0 * M_PI / 10 + rng.signed_unit() * 0.3;
        const double d = r + 1.5 + rng.below(3) * 0.5 * (k + 1) / 3.0;
        const int x = cx + (int)std::lround(std::cos(a) * d);
        const int y = cy + (int)std::lround(std::sin(a) * d * 0.4);
        putpixel(b, x, y, slot_blood_first + 3 + (i & 1));
    }
    // The body squashing down onto the pool: from a hog's height to a thin
    // pink pancake, its lower edge on the pool's middle line.
    const int body_h = 4 - (k * 3) / 8;
    const int body_w = 5 + k / 2;
    const int by = cy - body_h;
    ellipsefill(b, cx, by, body_w, body_h, pink_mid);
    ellipse(b, cx, by, body_w, body_h, pink_dark);
    if (k < 3) {
        // Ears still up in the first frames.
        putpixel(b, cx - 3, by - body_h - 1, pink_shade);
        putpixel(b, cx + 3, by - body_h - 1, pink_shade);
    }
    if (body_h >= 2) hline(b, cx - body_w + 2, by - body_h + 1, cx + body_w - 2, pink_light);
    if (k < 4) {
        putpixel(b, cx + 3, by - 1, eye);  // eyes screwed shut: two dark marks
        putpixel(b, cx - 3, by - 1, eye);
    } else {
        putpixel(b, cx + 3, by, pink_dark);
        putpixel(b, cx - 3, by, pink_dark);
    }
    return b;
}

BITMAP* make_hog_flattened()
{
    BITMAP* b = canvas(22, 8);
    ellipsefill(b, 10, 4, 10, 3, slot_blood_first + 1);
    ellipsefill(b, 10, 4, 9, 3, slot_red);
    // Four trotters splayed out of the pancake.
    line(b, 3, 1, 5, 2, pink_shade);
    line(b, 3, 7, 5, 6, pink_shade);
    line(b, 13, 1, 12, 2, pink_shade);
    line(b, 13, 7, 12, 6, pink_shade);
    ellipsefill(b, 10, 4, 7, 2, pink_mid);
    ellipse(b, 10, 4, 7, 2, pink_dark);
    hline(b, 6, 3, 13, pink_light);
    // The head at the +x end: an ear, a shut eye and the snout.
    putpixel(b, 15, 2, pink_shade);
    putpixel(b, 15, 4, eye);
    putpixel(b, 16, 3, eye);
    rectfill(b, 18, 3, 19, 5, pink_snout);
    putpixel(b, 19, 4, pink_dark);
    return b;
}
