/*
 * Paints the title screen as 8-bit pixels together with the palette they index. The painters share
 * one Picture and run from back to front, each covering part of what the earlier ones left, so
 * their order decides what is seen. Shading goes through dithered, which turns a position of 0..1
 * into a slot of one colour block, and the same blocks are filled with colours in
 * make_title_picture. The lettering is worked out as a mask first and painted last.
 */
#include "title_picture.h"

#include <algorithm>
#include <cmath>

#include "font_source.h"
#include "rng.h"

namespace {

// The picture's own colours.
const int sky_first = 1, sky_n = 32;
// Each block is a first slot and a length. Blocks must not overlap, and a changed length needs the
// matching ramp calls in make_title_picture changed too.
const int mount_first = 33, mount_n = 8;
const int green_first = 41, green_n = 16;
const int road_first = 57, road_n = 8;
const int kerb_red = 65, kerb_white = 66, centre_line = 67;
const int sun_first = 70, sun_n = 8;
const int letter_first = 80, letter_n = 16;
const int letter_outline = 96, letter_shadow = 97, letter_shine = 98;

const int horizon = 88;

struct Picture {
    std::vector<uint8_t> px = std::vector<uint8_t>((size_t)(title_w * title_h), sky_first);
    // Points outside the picture are dropped, so painters may run past the edges, as the wide road
    // near the bottom can.
    void set(int x, int y, int c)
    {
        if (x >= 0 && y >= 0 && x < title_w && y < title_h) px[(size_t)(y * title_w + x)] = (uint8_t)c;
    }
};

Rgb6 mix(Rgb6 a, Rgb6 b, double t)
{
    auto m = [t](int u, int v) { return (uint8_t)std::lround(u + (v - u) * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Both end colours are hit exactly; a block of one slot gets colour a and avoids dividing by zero.
void ramp(Palette256& pal, int first, int n, Rgb6 a, Rgb6 b)
{
    for (int i = 0; i < n; i++) pal[first + i] = mix(a, b, n > 1 ? (double)i / (n - 1) : 0.0);
}

// Ordered 4x4 dither threshold in 0..1.
double bayer(int x, int y)
{
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

// Picks between two neighbouring slots by comparing the fraction with the threshold of the pixel.
// For the sky at t = 0.5, v is 15.5, so eight of every sixteen pixels get slot 17 and the others
// 16.
int dithered(int first, int n, double t, int x, int y)
{
    double v = t * (n - 1);
    // Callers do pass t a little outside 0..1, such as the hills with their added noise; without
    // the clamps the slot could fall into a neighbouring block.
    if (v < 0) v = 0;
    if (v > n - 1) v = n - 1;
    int i = (int)v;
    if (i < n - 1 && v - i > bayer(x, y)) i++;
    return first + i;
}

using Mask = std::vector<std::vector<bool>>;

// Scale2x: doubles a one-bit picture and rounds its diagonal steps.
Mask scale2x(const Mask& m)
{
    const int h = (int)m.size(), w = (int)m[0].size();
    auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && m[(size_t)y][(size_t)x]; };
    Mask out((size_t)(h * 2), std::vector<bool>((size_t)(w * 2)));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // p is the pixel itself, a above, b right, c left and d below; places outside the mask
            // count as empty. Each output corner takes the value of its two touching neighbours
            // when they agree and both differ from the side opposite them, and p otherwise.
            const bool p = at(x, y), a = at(x, y - 1), b = at(x + 1, y), c = at(x - 1, y), d = at(x, y + 1);
            out[(size_t)(2 * y)][(size_t)(2 * x)] = (c == a && c != d && a != b) ? a : p;
            out[(size_t)(2 * y)][(size_t)(2 * x + 1)] = (a == b && a != c && b != d) ? b : p;
            out[(size_t)(2 * y + 1)][(size_t)(2 * x)] = (d == c && d != b && c != a) ? c : p;
            out[(size_t)(2 * y + 1)][(size_t)(2 * x + 1)] = (b == d && b != a && d != c) ? d : p;
        }
    return out;
}

Mask text_mask(const char* text)
{
    int n = 0;
    while (text[n]) n++;
    Mask m(8, std::vector<bool>((size_t)(n * 8)));
    for (int i = 0; i < n; i++) {
        // The cast keeps codes above 127 from turning negative where char is signed.
        Mask8 g = builtin_glyph((unsigned char)text[i]);
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) m[(size_t)y][(size_t)(i * 8 + x)] = g[y][x];
    }
    return m;
}

void paint_sky(Picture& p)
{
    for (int y = 0; y < horizon; y++)
        for (int x = 0; x < title_w; x++) p.set(x, y, dithered(sky_first, sky_n, (double)y / horizon, x, y));
}

// Skipped rows let the sky show through as gaps that widen downwards: one row at y = 76, then two
// at 83 and 84. The disc is cut off at the horizon.
void paint_sun(Picture& p)
{
    const int cx = 410, cy = 74, r = 30;
    for (int y = cy - r; y <= cy + r && y < horizon; y++) {
        // The banded lower half of a sunset sun.
        if (y > cy - 4 && ((y - cy + 40) % 7) < 1 + (y - cy + 4) / 8) continue;
        for (int x = cx - r; x <= cx + r; x++) {
            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy > r * r) continue;
            p.set(x, y, dithered(sun_first, sun_n, (double)(y - (cy - r)) / (2 * r), x, y));
        }
    }
}

void paint_mountains(Picture& p)
{
    for (int x = 0; x < title_w; x++) {
        const double top = 70 - 12 * std::fabs(std::sin(x * 0.011 + 0.7)) - 5 * std::sin(x * 0.037 + 2.0) -
                           2 * std::sin(x * 0.11);
        // Truncating top can start a column just above the ridge, where t is slightly negative and
        // dithered clamps it. The ridge stays between 51 and 77, above the horizon.
        for (int y = (int)top; y < horizon; y++)
            p.set(x, y, dithered(mount_first, mount_n, (y - top) / (horizon - top + 1), x, y));
    }
}

void paint_hills(Picture& p)
{
    // One number is drawn per pixel, column by column, so changing the loops or their order
    // changes the speckle of the whole picture.
    Rng rng(0x7171Eu);
    for (int x = 0; x < title_w; x++) {
        const double top = horizon - 3 - 4 * std::sin(x * 0.017 + 0.4) - 2 * std::sin(x * 0.051 + 1.3);
        for (int y = (int)top; y < title_h; y++) {
            // Lighter towards the viewer, with grassy speckle.
            double t = (y - top) / (title_h - top);
            t += rng.signed_unit() * 0.06;
            p.set(x, y, dithered(green_first, green_n, t, x, y));
        }
    }
}

void paint_road(Picture& p)
{
    const int depth = title_h - horizon;
    for (int y = horizon; y < title_h; y++) {
        // Starts at 1, so the division for z is never by zero.
        const int d = y - horizon + 1;
        const double z = 240.0 / d;  // distance into the picture
        // Close to 1 at the horizon and 0 on the bottom row, so the road starts about 70 pixels
        // left of x = 256 and curves back to it.
        const double bend = (double)(depth - d) / depth;
        const double cx = 256 - 70 * bend * bend;
        const double hw = d * 3.3;
        const double kerb = std::max(1.0, d * 0.28);
        const double line = std::max(0.6, d * 0.05);
        // Stripes have equal length in z, so they grow on screen towards the viewer. At d = 10, z
        // is 24 and 24 * 0.9 = 21.6 gives 21, which is odd, so the kerb is white there.
        const bool stripe = ((int)(z * 0.9)) % 2 == 0;
        const bool dash = ((int)(z * 0.45)) % 2 == 0;
        for (int x = (int)(cx - hw - 1); x <= (int)(cx + hw + 1); x++) {
            // Measured from the pixel centre. The loop runs a pixel wide on both sides and this
            // distance trims it to the true edge.
            const double a = std::fabs(x + 0.5 - cx);
            if (a > hw) continue;
            int c;
            if (a > hw - kerb) c = stripe ? kerb_red : kerb_white;
            else if (a < line && dash) c = centre_line;
            else c = dithered(road_first, road_n, 0.25 + 0.6 * (double)d / depth, x, y);
            p.set(x, y, c);
        }
    }
}

void paint_name(Picture& p)
{
    // Seven letters give a mask of 56 x 8, and three doublings make it 448 x 64.
    Mask m = scale2x(scale2x(scale2x(text_mask("KESTRIX"))));
    const int lh = (int)m.size(), lw = (int)m[0].size();
    const double skew = 0.25;
    const int ox = (title_w - lw - (int)(lh * skew)) / 2, oy = 7;
    // Where the letters land on the picture, slanted forwards.
    std::vector<bool> ink((size_t)(title_w * title_h));
    // The mask row behind each inked pixel, kept for the vertical shading; -1 where there is no
    // letter.
    std::vector<int> row((size_t)(title_w * title_h), -1);
    for (int y = 0; y < title_h; y++)
        for (int x = 0; x < title_w; x++) {
            const int ly = y - oy;
            if (ly < 0 || ly >= lh) continue;
            // Works back from the picture to the mask, so the slant leaves no holes. The top row
            // moves 64 * 0.25 = 16 pixels to the right, the bottom row hardly at all.
            const int lx = (int)std::floor(x - ox - (lh - ly) * skew);
            if (lx < 0 || lx >= lw || !m[(size_t)ly][(size_t)lx]) continue;
            ink[(size_t)(y * title_w + x)] = true;
            row[(size_t)(y * title_w + x)] = ly;
        }
    auto inked = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < title_w && y < title_h && ink[(size_t)(y * title_w + x)];
    };
    // The + 1 rounds the brush: with r = 2 the limit is 5, so an offset of (1, 2) counts and (2,
    // 2) does not. It reads ink and not the picture, so the shadow and rim do not feed on each
    // other.
    auto near = [&](int x, int y, int r) {
        for (int dy = -r; dy <= r; dy++)
            for (int dx = -r; dx <= r; dx++)
                if (dx * dx + dy * dy <= r * r + 1 && inked(x + dx, y + dy)) return true;
        return false;
    };
    // Drop shadow, then the dark rim, then the fill.
    for (int y = 0; y < title_h; y++)
        for (int x = 0; x < title_w; x++)
            if (near(x - 5, y - 4, 2)) p.set(x, y, letter_shadow);
    // The rim pass also covers the letters themselves, so the fill has to come after it.
    for (int y = 0; y < title_h; y++)
        for (int x = 0; x < title_w; x++)
            if (near(x, y, 2)) p.set(x, y, letter_outline);
    for (int y = 0; y < title_h; y++)
        for (int x = 0; x < title_w; x++) {
            if (!inked(x, y)) continue;
            const int ly = row[(size_t)(y * title_w + x)];
            // Chrome: bright top, a dark waist line, hot colours below.
            double t = (double)ly / (lh - 1);
            int c = dithered(letter_first, letter_n, t, x, y);
            // For 64 rows the waist is rows 28 and 29, drawn in the last and darkest letter slot.
            // The lit edge is tested afterwards and wins where both apply.
            if (ly == lh * 9 / 20 || ly == lh * 9 / 20 + 1) c = letter_first + letter_n - 1;
            if (!inked(x, y - 1) || !inked(x - 1, y)) c = letter_shine;  // lit edge
            p.set(x, y, c);
        }
}

}  // namespace

TitlePicture make_title_picture()
{
    TitlePicture t;
    Palette256& pal = t.palette;
    // Slots that no block uses, such as 0, 68 and 69, stay black.
    pal.fill({0, 0, 0});
    // Night blue at the top to a glowing orange horizon.
    ramp(pal, sky_first, 12, {2, 2, 14}, {16, 6, 30});
    // The three sky ramps cover 12 + 10 + 10 = 32 slots, the whole sky block, so paint_sky can
    // treat them as one gradient.
    ramp(pal, sky_first + 12, 10, {20, 7, 32}, {46, 14, 30});
    ramp(pal, sky_first + 22, 10, {50, 18, 26}, {63, 40, 12});
    ramp(pal, mount_first, mount_n, {14, 6, 26}, {30, 14, 34});
    ramp(pal, green_first, green_n, {4, 14, 10}, {14, 40, 10});
    ramp(pal, road_first, road_n, {10, 10, 14}, {30, 28, 32});
    pal[kerb_red] = {52, 6, 6};
    pal[kerb_white] = {60, 60, 60};
    pal[centre_line] = {62, 58, 40};
    ramp(pal, sun_first, sun_n, {63, 60, 30}, {63, 22, 8});
    ramp(pal, letter_first, 6, {63, 63, 50}, {63, 54, 8});
    // Carries on from the six yellow slots to fill the block of 16. The jump in colour between the
    // two ramps separates the bright top from the hot lower part.
    ramp(pal, letter_first + 6, 10, {63, 40, 4}, {40, 4, 6});
    pal[letter_outline] = {6, 2, 4};
    pal[letter_shadow] = {2, 1, 6};
    pal[letter_shine] = {63, 63, 63};

    Picture p;
    paint_sky(p);
    paint_sun(p);
    paint_mountains(p);
    paint_hills(p);
    paint_road(p);
    paint_name(p);
    t.pixels = std::move(p.px);
    return t;
}
