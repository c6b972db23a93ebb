/*
 * Numbers the quantised views of a car and reads or writes the cache of their images. The table
 * set-up fixes the band sizes, on which the conversions between angles, cells and image numbers
 * all rely, as do the cache's name and its expected count. Angles are first folded onto the stored
 * views with two mirror flags, then rounded to a cell, and the cell becomes an image number.
 * Loading checks each record before it enters the table; without a cache file the entries are left
 * as they were.
 */
#include "renderer/sprite_table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "dl2/check.h"
#include "dl2/file_search.h"

int b_size[E_SIZE];
int t_size[E_SIZE];
int bt_integral[E_SIZE];
int r_index_length = 0;
RLE_SPRITE** table_sprites = nullptr;
int* image_to_e = nullptr;
String sprite_file_name;

namespace {

// The single-precision constants the table is quantised with.
const float pi = 3.1415927f;
const float two_pi = 6.2831855f;
const float half_pi = 1.5707964f;
const float sixteen_over_pi = 5.092958f;
const float one_over_pi = 0.31830987f;
const float one_over_two_pi = 0.15915494f;
// One elevation band is pi/16, the inverse of sixteen_over_pi, so index_to_angles and
// angles_to_index agree on the bands.
const float band_step = 0.19634955f;

// After sprite_file_name, so the name is made into a constructed String.
struct TableInit {
    TableInit() { init_bt_tables(); }
} table_init;

// The nearest step, its whole part taken through 16.16; the step just past
// the last one is folded back (the top band, the bearing's end, the twist's
// wrap).
int step_index(float steps, int past_last, int folded)
{
    const int i = ftofix(steps + 0.5f) >> 16;
    return i == past_last ? folded : i;
}

}  // namespace

void init_bt_tables()
{
    // The sprite table doubles as the mark that the set-up is done.
    if (table_sprites) return;
    r_index_length = 0;
    for (int e = 0; e < E_SIZE; e++) {
        // Integer division gives 17, 15, 13, 11, 9, 7, 5 and then 3, which is raised to 5. The
        // counts are all odd, so each band has a step at bearing 0, and the divisor b_size - 1 in
        // index_to_angles is never 0.
        int b = 17 - 17 * e / 8;
        b_size[e] = b < 5 ? 5 : b;
        int t = 32 - 4 * e;
        t_size[e] = t < 4 ? 4 : t;
    }
    bt_integral[0] = 0;
    // Running sums of the band sizes 544, 420, 312 and so on: the bands start at 0, 544, 964,
    // 1276, up to 1764, and the total is 1784.
    for (int e = 1; e < E_SIZE; e++) bt_integral[e] = bt_integral[e - 1] + b_size[e - 1] * t_size[e - 1];
    for (int e = 0; e < E_SIZE; e++) r_index_length += b_size[e] * t_size[e];

    image_to_e = new int[r_index_length];
    for (int n = 0; n < r_index_length; n++) {
        // Stops at the first band that starts beyond n and steps back one: 1000 passes 0, 544 and
        // 964, stops at 1276 and so belongs to band 2.
        int e = 0;
        while (e < E_SIZE && n >= bt_integral[e]) e++;
        image_to_e[n] = e < E_SIZE ? e - 1 : E_SIZE - 1;
    }
    // The trailing parentheses null the entries, which draw_table_sprite tests to see what still
    // has to be rendered.
    table_sprites = new RLE_SPRITE*[r_index_length]();

    sprite_file_name = "b-";
    sprite_file_name.write(r_index_length);
    sprite_file_name.write(".dat");
}

// Relies on normalise_angle giving an angle within one turn from 0. 3pi/2 becomes -pi/2, while pi
// itself stays positive.
float normalise_angle_signed(float x)
{
    float y = normalise_angle(x);
    return y > pi ? y - two_pi : y;
}

// Within a band the bearing runs fastest, then the twist. Band 2, twist 2, bearing 10 is 13 * 2 +
// 964 + 10 = 1000, which image_to_index takes apart again.
BtImage index_to_image(const BtIndex& i)
{
    BtImage n;
    n.image_number = b_size[i.e_index] * i.t_index + bt_integral[i.e_index] + i.b_index;
    n.h_flipped = i.h_flipped;
    n.v_flipped = i.v_flipped;
    return n;
}

BtIndex image_to_index(const BtImage& n)
{
    BtIndex i;
    const int e = image_to_e[n.image_number];
    i.e_index = e;
    i.t_index = (n.image_number - bt_integral[e]) / b_size[e];
    i.b_index = (n.image_number - bt_integral[e]) % b_size[e];
    i.h_flipped = n.h_flipped;
    i.v_flipped = n.v_flipped;
    return i;
}

BtAngles index_to_angles(const BtIndex& i)
{
    const int e = i.e_index;
    BtAngles a;
    // The bearing divides by one step less than the count, as both ends are stored; the twist
    // divides by the full count, as a whole turn equals 0. Image 1000 is seen from bearing pi/3,
    // elevation pi/8 and twist pi/6.
    a.bearing = i.b_index * pi / (b_size[e] - 1) - half_pi;
    a.elevation = e * band_step;
    a.twist = i.t_index * two_pi / t_size[e];
    return a;
}

// The views below the ground plane and behind the viewer are folded onto
// the stored ones; the index of each step is checked before it is used.
BtIndex angles_to_index(const BtAngles& a)
{
    BtIndex ans;
    // Once normalised, the elevation must lie within about pi/2 of level: from 8.5 bands upwards
    // it rounds to 9, which is not folded and trips the CHECK below.
    float e = normalise_angle_signed(a.elevation);
    float b = normalise_angle_signed(a.bearing);
    float t = normalise_angle(a.twist);
    ans.v_flipped = e < 0;
    if (ans.v_flipped) {
        e = -e;
        t = normalise_angle(pi - t);
    }
    ans.h_flipped = b > half_pi || b < -half_pi;
    if (ans.h_flipped) {
        t = normalise_angle(two_pi - t);
        // The signed form is needed for bearings behind on the negative side: -3pi/4 gives 7pi/4,
        // which must come back as -pi/4 to fall in the stored half.
        b = normalise_angle_signed(pi - b);
    }
    // The band must come first, as the number of bearing and twist steps depends on it.
    ans.e_index = step_index(e * sixteen_over_pi, E_SIZE, E_SIZE - 1);
    CHECK(ans.e_index >= 0);
    CHECK(ans.e_index < E_SIZE);
    ans.b_index = step_index((b + half_pi) * (b_size[ans.e_index] - 1) * one_over_pi, b_size[ans.e_index], b_size[ans.e_index] - 1);
    CHECK(ans.b_index >= 0);
    CHECK(ans.b_index < b_size[ans.e_index]);
    ans.t_index = step_index(t * t_size[ans.e_index] * one_over_two_pi, t_size[ans.e_index], 0);
    CHECK(ans.t_index >= 0);
    CHECK(ans.t_index < t_size[ans.e_index]);
    return ans;
}

int fget_int(std::FILE* f)
{
    uint32_t v = 0;
    for (int k = 0; k < 4; k++) v = (v << 8) | (uint32_t)(std::fgetc(f) & 0xFF);
    return (int)v;
}

// The shifts work on the unsigned value, so a negative number is written as its two's complement
// bytes and fget_int gives it back.
void fput_int(int value, std::FILE* f)
{
    const uint32_t v = (uint32_t)value;
    for (int k = 3; k >= 0; k--) std::fputc((int)((v >> (8 * k)) & 0xFF), f);
}

namespace {

// Ends the program, so read_image need not free its sprite or return an error.
[[noreturn]] void bad_cache(const char* path, int image, const char* what)
{
    message_out.write("*** Bad car image cache '").write(path).write("': image ").write(image).write(": ").write(what).write("\n");
    std::exit(1);
}

// The data must be exactly h rows, each ending in a 0 and covering exactly
// w pixels, and nothing more: the sprite drawing trusts it completely.
bool rle_fits(const RLE_SPRITE* s)
{
    if (s->w < 0 || s->h < 0) return false;
    int i = 0;
    for (int row = 0; row < s->h; row++) {
        int covered = 0;
        for (;;) {
            if (i >= s->size) return false;
            const int c = s->dat[i++];
            if (c == 0) break;
            // A positive count is followed by that many pixels, a negative one skips that many
            // transparent ones. For a width of 10, the row -3, 4, four pixels, -3, 0 covers 3 + 4
            // + 3.
            if (c > 0) {
                // Compared with what remains, so that i never passes the end of the data.
                if (c > s->size - i) return false;
                i += c;
                covered += c;
            } else {
                covered -= c;
            }
            if (covered > s->w) return false;
        }
        if (covered != s->w) return false;
    }
    return i == s->size;
}

// One image record up to its data; the sprite is only handed out once its
// size fits what is left of the file and its data is a w x h image.
RLE_SPRITE* read_image(std::FILE* f, const char* path, int image, long file_size)
{
    const int w = fget_int(f), h = fget_int(f), size = fget_int(f);
    const long left = file_size - std::ftell(f);
    char what[200];
    // Tested before the allocation, so a wrong size cannot ask for more memory than the file could
    // fill. A size cut off by the end of the file reads as -1 and is refused here too.
    if (size < 0 || (long)size > left) {
        std::snprintf(what, sizeof what, "%u bytes of data claimed, %ld left in the file", (unsigned)size, left);
        bad_cache(path, image, what);
    }
    RLE_SPRITE* s = (RLE_SPRITE*)std::malloc(sizeof(RLE_SPRITE) + (size_t)size);
    if (!s) bad_cache(path, image, "no memory for its data");
    s->w = w;
    s->h = h;
    s->color_depth = 8;
    s->size = size;
    if (std::fread(s->dat, 1, (size_t)size, f) != (size_t)size) bad_cache(path, image, "the file ends inside its data");
    if (!rle_fits(s)) {
        std::snprintf(what, sizeof what, "its data is not a %d x %d run-length image", w, h);
        bad_cache(path, image, what);
    }
    return s;
}

}  // namespace

bool write_table_sprites(std::FILE* f, RLE_SPRITE* const* sprites)
{
    std::fputs("BIGGIE!", f);
    fput_int(r_index_length, f);
    for (int i = 0; i < r_index_length; i++) {
        const RLE_SPRITE* s = sprites[i];
        fput_int(s->w, f);
        fput_int(s->h, f);
        fput_int(s->size, f);
        std::fwrite(s->dat, 1, (size_t)s->size, f);
        std::fputc(0, f);
    }
    std::fputs("END", f);
    // The stream's error flag stays set once a write fails, so one test at the end covers the
    // writes above. The file is left open for the caller.
    return !std::ferror(f);
}

void load_table_sprites()
{
    char name[261];
    sprite_file_name.to_chars(name, sizeof name);
    char* path = find_file(name, data_path);
    std::FILE* f = path ? plat_fopen(path, "rb") : nullptr;
    // A missing cache is not fatal: draw_table_sprite renders null entries as they are needed.
    if (!f) {
        message_out.write("COULDN'T LOAD '").write(name).write("'\n");
        return;
    }
    std::fseek(f, 0, SEEK_END);
    // read_image measures each record's claimed size against this.
    const long file_size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);

    CHECK(fgetc(f) == 'B');
    CHECK(fgetc(f) == 'I');
    CHECK(fgetc(f) == 'G');
    CHECK(fgetc(f) == 'G');
    CHECK(fgetc(f) == 'I');
    CHECK(fgetc(f) == 'E');
    CHECK(fgetc(f) == '!');

    // The image numbers only mean the same views if the file was made with the same number of
    // cells.
    CHECK(fget_int(f) == r_index_length);

    for (int i = 0; i < r_index_length; i++) {
        table_sprites[i] = read_image(f, path, i, file_size);
        CHECK(fgetc(f) == '\0');
    }

    CHECK(fgetc(f) == 'E');
    CHECK(fgetc(f) == 'N');
    CHECK(fgetc(f) == 'D');
    std::fclose(f);
}
